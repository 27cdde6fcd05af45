// The webcam photo dialog: without a camera (the machines that run the
// tests have none) it says so and ends; with a test camera each capture
// leaves one JPEG of the last frame in the data folder's temp folder, a
// frame that cannot be saved says so, and a cancelled dialog hands nothing
// to its caller.
#include "devices/BasculaPrueba.h"
#include "pos/CapturaPantalla.h"
#include "devices/forms/TCapture.h"
#include "devices/THardware.h"
#include "devices/forms/TFormCapFoto.h"
#include "pos/forms/TBasculasQt.h"
#include "ui/TInterfazQt.h"

#include <QFile>
#include <QFileInfo>
#include <QCameraDevice>
#include <QImageReader>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>

namespace {

// A camera that gives one colour after another, or nothing.
struct CamaraPrueba {
    QList<QColor> aColores;
    int nFoto = 0;
    CamaraPrueba(QList<QColor> a) : aColores(std::move(a))
    {
        TCapture::oCamaraPrueba = TCapture::TCamaraPrueba{QStringLiteral("Cámara de prueba"), [this]() {
                                                              if (nFoto >= aColores.size())
                                                                  return QImage();
                                                              QImage i(320, 240, QImage::Format_RGB32);
                                                              i.fill(aColores[nFoto++]);
                                                              return i;
                                                          }};
    }
    ~CamaraPrueba() { TCapture::oCamaraPrueba.reset(); }
};

QColor colorDe(const QString& cFichero)
{
    QImage i(cFichero);
    return i.isNull() ? QColor() : i.pixelColor(i.width() / 2, i.height() / 2);
}

} // namespace

TEST(FormCapFoto, SinCamaraLoDiceYTermina)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    CarpetaDatos d;
    GuionPrueba ui;
    ESCRIBIR(d.ruta("temp/fotowebcam.jpg"), "una foto de antes");
    TFormCapFoto f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Captura foto desde una webcam"));
    EXPECT_TRUE(f.oCapture->lNoExistenDrivers);
    EXPECT_EQ(f.Activate(), IDCANCEL);
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto,
              QStringLiteral(" No hay una cámara conectada\r\nConecte una y vuelva a entrar en la aplicación"));
    EXPECT_EQ(ui.vistos().front().titulo, QStringLiteral("¡Error!"));
    EXPECT_EQ(f.getFoto(), QString());
    // An earlier dialog's photo is never handed out as this one's.
    EXPECT_FALSE(QFile::exists(d.ruta("temp/fotowebcam.jpg")));
}

TEST(FormCapFoto, CadaCapturaDejaSoloElUltimoFotograma)
{
    CarpetaDatos d;
    GuionPrueba ui;
    CamaraPrueba c({Qt::red, Qt::blue});
    TFormCapFoto f;
    abrir(f);
    ASSERT_TRUE(f.oCapture->lConnect);
    EXPECT_EQ(f.oCapture->aDrivers.value(0).first, QStringLiteral("Cámara de prueba"));
    const QString cJpg = d.ruta("temp/fotowebcam.jpg");
    for (const QColor& esperado : {QColor(Qt::red), QColor(Qt::blue)}) {
        SCOPED_TRACE(esperado.name().toStdString());
        CLIC(f.oBtnCapturar);
        EXPECT_EQ(f.getFoto(), cJpg);
        QImageReader r(cJpg);
        EXPECT_EQ(r.format(), QByteArray("jpeg"));
        const QColor k = colorDe(cJpg);
        EXPECT_LT(qAbs(k.red() - esperado.red()) + qAbs(k.blue() - esperado.blue()), 40) << k.name().toStdString();
        EXPECT_FALSE(QFile::exists(d.ruta("temp/fotowebcam.bmp")));
        EXPECT_FALSE(f.oFoto->pixmap().isNull());
    }
    captura(f, QStringLiteral("captura_foto"));
    // The camera gives no frame: said once, and no photo is left.
    ui.olvidar();
    EXPECT_FALSE(f.capturarFoto());
    EXPECT_EQ(ui.textos(), QStringList{"No se ha encontrado un formato valido en: fotowebcam.bmp"});
    EXPECT_EQ(f.getFoto(), QString());
    EXPECT_FALSE(QFile::exists(cJpg));
    CLIC(f.oBtnAceptar);
    EXPECT_EQ(f.result(), IDOK);
}

TEST(FormCapFoto, ElLlamadorSoloRecibeLaFotoAceptada)
{
    CarpetaDatos d;
    GuionPrueba ui;
    CamaraPrueba c({Qt::green, Qt::green});
    INSTALARBASCULASQT();
    TInterfazQt oQt;
    for (const bool lAceptar : {false, true}) {
        SCOPED_TRACE(lAceptar);
        auto lHecho = ALABRIRMODAL([lAceptar](QWidget* w) {
            auto* f = qobject_cast<TFormCapFoto*>(w);
            ASSERT_NE(f, nullptr);
            esperar(30);
            CLIC(f->oBtnCapturar);
            CLIC(lAceptar ? f->oBtnAceptar : f->oBtnCancelar);
        });
        QVariantMap datos;
        EXPECT_EQ(oQt.dialogo(TFormCapFoto::DIALOGO, datos), lAceptar ? IDOK : IDCANCEL);
        EXPECT_TRUE(*lHecho);
        // Cancelled: the photo stays on disk, but the caller gets none.
        EXPECT_TRUE(QFile::exists(d.ruta("temp/fotowebcam.jpg")));
        EXPECT_EQ(datos.value(QStringLiteral("cFichero")).toString(),
                  lAceptar ? d.ruta("temp/fotowebcam.jpg") : QString());
    }
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(u'|').toStdString();
    TBascula::bAdoptarDecimales = nullptr;
    THardware::bIsBasculaPC = nullptr;
}
