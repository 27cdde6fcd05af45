#pragma once
// The photo and the rich text of a master record on its page: the image
// control shows the row of "fotos" that the record's "numfoto" keys, a
// picture loaded from disk (retouched if the user wants) is stored as a
// JPEG thumbnail when the record is saved; likewise the rich-edit box with
// "textos" and "numtexto" (the RTF with an HTML copy).
#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QString>

#include "ui/TForm.h"

class QLabel;
class QSlider;
class TMySQLdataset;
class TPGconnection;
class TRichEdit;

inline const QString TIT_RETOCA_FOTO = QStringLiteral("Retoque de Imágenes");

// The JPEG data of a thumbnail of a picture file fitted into nAncho x nAlto
// (only shrunk, proportions kept); empty with its message when the file is
// of an unknown type or cannot be read. Nothing is written to disk.
QByteArray RESIZEIMGFROMDISK(const QString& cFichero, int nAncho = 200, int nAlto = 200);
// The same from a picture already in memory.
QByteArray RESIZEIMAGEN(const QImage& oImg, int nAncho, int nAlto);

class TgestionFoto {
public:
    TgestionFoto(QLabel* oImg, TMySQLdataset* oSQLpadre, TPGconnection* oCon);

    QLabel* oImg;
    TMySQLdataset* oSQLpadre;
    TPGconnection* oCon;
    QString cPathFile, cFile;
    bool lFotoLoaded = false;
    QImage oRetocada; // the retouched picture, stored instead of the file
    // Opens the retouch dialog on a loaded picture (tests turn it off).
    bool lRetocar = true;

    qint64 numero() const;
    void locate(qint64 nNumero = -1);
    void show() { locate(); }
    void showBlank();
    qint64 nextNumeroFotoSQL();
    // Shows the picture and marks it to be stored with the record.
    bool loadFotoDisk(const QString& cPathFile, const QString& cFile);
    // Inside the record's save: stores a loaded picture and gives the record its number.
    bool SaveToSQL();
    bool delFoto(qint64 nNumero);
    void reset();
    static QByteArray resizeImgDisk(const QString& cFichero, int nAncho, int nAlto)
    {
        return RESIZEIMGFROMDISK(cFichero, nAncho, nAlto);
    }
};

class TgestionRTF {
public:
    TgestionRTF(TRichEdit* oRTF, TMySQLdataset* oSQLpadre, TPGconnection* oCon);

    TRichEdit* oRTF;
    TMySQLdataset* oSQLpadre;
    TPGconnection* oCon;
    bool lTextoLoaded = false;

    qint64 numero() const;
    void locate(qint64 nNumero = -1);
    void show() { locate(); }
    void showBlank();
    qint64 nextNumeroTextoSQL();
    // The editor dialog on the box's text, only while the record is edited.
    bool openEditorRTF();
    void loadTexFromEditor(const QByteArray& cRtf);
    bool SaveToSQL();
    bool delTexto(qint64 nNumero);
    void reset() { lTextoLoaded = false; }
    // The HTML copy of an RTF text.
    static QString rtfAHtml(const QByteArray& cRtf);
};

// "Retoque de Imágenes": brightness and contrast, and the negative, sepia,
// black and white, RGB to BGR and polaroid filters.
class TFormRetocaFoto : public TForm {
    Q_OBJECT
public:
    explicit TFormRetocaFoto(const QImage& oImg, QWidget* oPadre = nullptr);

    QImage oOriginal, oFiltrada, oResultado;
    QLabel* oVista = nullptr;
    QSlider* oBrillo = nullptr;
    QSlider* oContraste = nullptr;

    void negativo();
    void sepia();
    void blancoNegro();
    void rgbABgr();
    void polaroid();
    void deshacer();
    // The filtered picture with the levels of the bars.
    QImage imagen() const;
    void accept() override;

private:
    void refrescar();
};
