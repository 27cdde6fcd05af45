/*
 * Dialog that shows the webcam picture on a black panel and the captured photo in a label beside
 * it. The camera connects from abrir, which runs after the first show; if it cannot connect, the
 * dialog ends as cancelled. capturarFoto saves the frame as a BMP, reloads it, writes it as a
 * JPEG, deletes the BMP and keeps the JPEG's path for getFoto. The destructor stops the camera.
 */
#include "devices/forms/TFormCapFoto.h"

#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "devices/forms/TCapture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

TFormCapFoto::TFormCapFoto(QWidget* oPadre) : TForm(oPadre, CAPTION, 820, 420)
{
    oPanel = Colocar(new QWidget, 10, 10, 480, 360);
    // The panel fills black wherever the picture does not cover it.
    oPanel->setAutoFillBackground(true);
    QPalette p = oPanel->palette();
    p.setColor(QPalette::Window, Qt::black);
    oPanel->setPalette(p);
    oFoto = Colocar(new QLabel, 500, 10, 310, 232);
    oFoto->setFrameShape(QFrame::StyledPanel);
    oFoto->setAlignment(Qt::AlignCenter);
    oBtnCapturar = Colocar(new QPushButton(QStringLiteral("Capturar Foto")), 500, 252, 310, 36);
    oBtnAceptar = Colocar(new QPushButton(QStringLiteral("Aceptar Foto")), 500, 294, 310, 36);
    oBtnCancelar = Colocar(new QPushButton(QStringLiteral("Cancelar")), 500, 336, 310, 36);
    connect(oBtnCapturar, &QPushButton::clicked, this, &TFormCapFoto::capturarFoto);
    connect(oBtnAceptar, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    // Over the panel at its final size (the form lays its controls out in proportion).
    oCapture = new TCapture(oPanel);
    // A photo of an earlier dialog is never taken for this one's.
    QFile::remove(ficheroJpg());
}

TFormCapFoto::~TFormCapFoto()
{
    // The capture object is a child of the panel and goes with it; here only the camera is
    // stopped.
    if (oCapture)
        oCapture->End();
}

QString TFormCapFoto::ficheroBmp()
{
    return RUTADATOS(QStringLiteral("temp/")) + FICHERO_BMP;
}

QString TFormCapFoto::ficheroJpg()
{
    return RUTADATOS(QStringLiteral("temp/")) + FICHERO_JPG;
}

void TFormCapFoto::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    // showEvent fires on every show; the camera is connected only the first time.
    if (!lAbierto) {
        lAbierto = true;
        // abrir runs from the event loop once the show event has returned, so the error box and
        // done() never run inside it.
        QTimer::singleShot(0, this, &TFormCapFoto::abrir);
    }
}

void TFormCapFoto::abrir()
{
    if (!oCapture->Conect()) {
        MSGSTOP(MSG_SIN_CAMARA, TITULO_ERROR);
        done(IDCANCEL);
        return;
    }
    oCapture->SetupCapture();
    // 66 ms per frame, about 15 frames per second.
    oCapture->PreviewRate(66);
    oCapture->PreViewScale(true);
    oCapture->Preview(true);
}

bool TFormCapFoto::capturarFoto()
{
    // Creates the temp folder when missing, so that the saves below can succeed.
    QDir().mkpath(RUTADATOS(QStringLiteral("temp")));
    const QString cBmp = ficheroBmp();
    const QString cJpg = ficheroJpg();
    // Only this frame may end up as the photo.
    QFile::remove(cJpg);
    // Cleared first, so a failed capture leaves getFoto returning "".
    cFoto.clear();
    oFoto->clear();
    QImage i;
    // Each step runs only if the one before succeeded; the JPEG is written at quality 90 from the
    // image reloaded from the BMP.
    const bool ok = oCapture->saveFoto(cBmp) && i.load(cBmp, "BMP") && i.save(cJpg, "JPG", 90);
    // The BMP is deleted either way; only the JPEG outlives the capture.
    QFile::remove(cBmp);
    if (!ok) {
        // Removes a JPEG the chain may have left behind.
        QFile::remove(cJpg);
        MSGSTOP(MSG_FORMATO + FICHERO_BMP);
        return false;
    }
    cFoto = cJpg;
    // Four pixels smaller than the label, so the picture fits inside its frame.
    oFoto->setPixmap(QPixmap::fromImage(i.scaled(oFoto->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation)));
    return true;
}
