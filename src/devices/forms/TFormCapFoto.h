#pragma once
// "Captura foto desde una webcam": the live picture of the webcam, a frame
// captured as a JPEG on "Capturar Foto" and handed to the caller on
// "Aceptar Foto" (result 1; "Cancelar" ends with 2). The pictures live in
// the data folder's "temp/": the frame as "fotowebcam.bmp" until it is
// converted, the photo as "fotowebcam.jpg".
#include "ui/TForm.h"

class QLabel;
class QPushButton;
class TCapture;

class TFormCapFoto : public TForm {
    Q_OBJECT
public:
    explicit TFormCapFoto(QWidget* oPadre = nullptr);
    ~TFormCapFoto() override;

    TCapture* oCapture = nullptr;
    QWidget* oPanel = nullptr;
    QLabel* oFoto = nullptr;
    QPushButton* oBtnCapturar = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    // "Capturar Foto": true when the photo was taken and converted.
    bool capturarFoto();
    // The photo taken in this dialog ("" when none was).
    QString getFoto() const { return cFoto; }

    static QString ficheroBmp();
    static QString ficheroJpg();

    inline static const QString CAPTION = QStringLiteral("Captura foto desde una webcam");
    inline static const QString MSG_SIN_CAMARA =
        QStringLiteral(" No hay una cámara conectada\r\nConecte una y vuelva a entrar en la aplicación");
    inline static const QString TITULO_ERROR = QStringLiteral("¡Error!");
    inline static const QString MSG_FORMATO = QStringLiteral("No se ha encontrado un formato valido en: ");
    inline static const QString FICHERO_BMP = QStringLiteral("fotowebcam.bmp");
    inline static const QString FICHERO_JPG = QStringLiteral("fotowebcam.jpg");
    // The dialog by name, for the article pages: on "Aceptar Foto" datos
    // "cFichero" is the photo taken ("" when none was).
    inline static const QString DIALOGO = QStringLiteral("TFormCapFoto");

protected:
    void showEvent(QShowEvent* e) override;

private:
    void abrir();
    bool lAbierto = false;
    QString cFoto;
};
