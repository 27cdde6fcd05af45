#pragma once
// The rich-text editor of article characteristics and task comments: a
// banner, a tool bar of fonts, sizes, undo/redo, bold, italic, underline
// styles, alignments, colours, print and find, the rich-text box, and
// "&Guardar" / "&Cancelar". The caller puts its RTF in the box before showing
// it and takes cTextRTF on 1.
#include "ui/TForm.h"

#include <QTextCharFormat>

class QComboBox;
class QFontComboBox;
class QToolButton;
class TRichEdit;
class XBanner;

class TFormRTF : public TForm {
    Q_OBJECT
public:
    explicit TFormRTF(QWidget* oPadre = nullptr);

    QByteArray cTextRTF; // the saved document, RTF
    QString aTextoTitulo = QStringLiteral("Editor de características de productos");
    const QStringList aLines{QStringLiteral("1,0"), QStringLiteral("1,5"), QStringLiteral("2,0")};
    const QStringList aZoom{QStringLiteral("5:1"), QStringLiteral("2:1"), QStringLiteral("3:2"), QStringLiteral("1:1"),
                            QStringLiteral("3:4"), QStringLiteral("1:2"), QStringLiteral("1:4"), QStringLiteral("1:10")};

    XBanner* oBanner = nullptr;
    TRichEdit* oRich = nullptr;
    QFontComboBox* oFuentes = nullptr;
    QComboBox* oTamanos = nullptr;
    QToolButton *oBtnDeshacer = nullptr, *oBtnRehacer = nullptr, *oBtnNegrita = nullptr, *oBtnCursiva = nullptr,
                *oBtnSubrayado = nullptr, *oBtnIzquierda = nullptr, *oBtnCentro = nullptr, *oBtnDerecha = nullptr,
                *oBtnJustificado = nullptr, *oBtnColor = nullptr, *oBtnResaltar = nullptr, *oBtnImprimir = nullptr,
                *oBtnBuscar = nullptr;
    QPushButton* oBtnGuardar = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    // The RTF the box starts with.
    void setRtf(const QByteArray& cRtf);
    void inicializar(); // size 10, tool bar in step, focus on the text
    int Activate();
    void accept() override; // "&Guardar": the whole document as RTF

    // Underline by style: the current style toggles underlining, another
    // style switches to it and underlines.
    void subrayar(QTextCharFormat::UnderlineStyle nEstilo);
    // The tool bar shows the format at the cursor.
    void sincronizar();
    static const QList<int>& tamanos();
    static QStringList nombresSubrayado();

private:
    void aplicar(const QTextCharFormat& f);
    QTextCharFormat::UnderlineStyle nEstiloSub_ = QTextCharFormat::SingleUnderline;
};
