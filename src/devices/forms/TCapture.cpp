/*
 * Shows a camera's live picture in a QVideoWidget laid over a host panel, and takes its current
 * frame. The constructor lists the cameras and, when there is one and a host, makes the picture
 * and follows the panel's resizes. Conect builds the camera and capture session for nIndex and
 * starts them; End stops and releases them. fotograma reads the frame from the picture's video
 * sink, or from the test camera when one is set, and saveFoto writes it as BMP. Nothing comes out
 * before Conect succeeds.
 */
#include "devices/forms/TCapture.h"

#include <QCamera>
#include <QEvent>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QWidget>
#include <cmath>

TCapture::TCapture(QWidget* oWnd_) : QObject(oWnd_), oWnd(oWnd_)
{
    // ListDrivers must run first to set lNoExistenDrivers; without cameras or host, hWndC stays
    // null, which every later method checks.
    ListDrivers();
    if (lNoExistenDrivers || !oWnd)
        return;
    hWndC = new QVideoWidget(oWnd);
    hWndC->setObjectName(TITULO_VENTANA);
    hWndC->setGeometry(oWnd->contentsRect());
    hWndC->show();
    // The panel's resize events now pass through eventFilter.
    oWnd->installEventFilter(this);
}

bool TCapture::eventFilter(QObject* o, QEvent* e)
{
    if (o == oWnd && e->type() == QEvent::Resize && hWndC)
        hWndC->setGeometry(oWnd->contentsRect());
    // The event is passed on, not consumed, so the panel still handles its own resize.
    return QObject::eventFilter(o, e);
}

TCapture::~TCapture()
{
    End();
}

int TCapture::ListDrivers()
{
    aDrivers.clear();
    if (oCamaraPrueba) {
        // The test camera replaces the real list with exactly one entry.
        aDrivers.append({oCamaraPrueba->cNombre.left(80), QStringLiteral("prueba")});
    } else {
        for (const QCameraDevice& d : QMediaDevices::videoInputs()) {
            if (aDrivers.size() >= MAX_DRIVERS)
                break;
            aDrivers.append({d.description().left(80), QString::fromUtf8(d.id()).left(80)});
        }
    }
    lNoExistenDrivers = aDrivers.isEmpty();
    return int(aDrivers.size());
}

bool TCapture::Conect()
{
    // Only a listed camera at nIndex can be connected.
    if (lNoExistenDrivers || nIndex < 0 || nIndex >= aDrivers.size())
        return false;
    // A second call keeps the running camera instead of making another.
    if (lConnect)
        return true;
    if (oCamaraPrueba) {
        lConnect = true;
        return true;
    }
    // The devices are read again because the list may have changed since ListDrivers; an index
    // past the current list fails.
    const QList<QCameraDevice> a = QMediaDevices::videoInputs();
    if (nIndex >= a.size())
        return false;
    oCamara = std::make_unique<QCamera>(a.at(nIndex));
    oSesion = std::make_unique<QMediaCaptureSession>();
    oSesion->setCamera(oCamara.get());
    if (hWndC)
        oSesion->setVideoOutput(hWndC);
    oCamara->start();
    // When the camera is unavailable or reports an error right after starting, both objects are
    // released, so End finds nothing to stop.
    lConnect = oCamara->isAvailable() && oCamara->error() == QCamera::NoError;
    if (!lConnect) {
        oSesion.reset();
        oCamara.reset();
    }
    return lConnect;
}

void TCapture::End()
{
    if (!lConnect)
        return;
    if (oCamara)
        oCamara->stop();
    // The session, which holds a pointer to the camera, is released before the camera.
    oSesion.reset();
    oCamara.reset();
    lConnect = false;
}

void TCapture::PreviewRate(int nMs)
{
    // The floor of 1 keeps the division below from being by zero. With 66 ms the wanted rate is
    // about 15.15 fps, so a 15 fps format (distance 0.15) wins over a 30 fps one.
    nRateMs = qMax(1, nMs);
    if (!oCamara)
        return;
    // The format whose frame rate is nearest to the one asked.
    const double nFps = 1000.0 / nRateMs;
    QCameraFormat oMejor;
    double nDistancia = 1e9;
    for (const QCameraFormat& f : oCamara->cameraDevice().videoFormats()) {
        const double d = std::abs(f.maxFrameRate() - nFps);
        if (d < nDistancia) {
            nDistancia = d;
            oMejor = f;
        }
    }
    // A device that lists no formats leaves the camera's format unchanged.
    if (!oMejor.isNull())
        oCamara->setCameraFormat(oMejor);
}

void TCapture::PreViewScale(bool lOn)
{
    if (hWndC)
        hWndC->setAspectRatioMode(lOn ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
}

void TCapture::Preview(bool lOn)
{
    if (hWndC)
        hWndC->setVisible(lOn);
    if (oCamara)
        lOn ? oCamara->start() : oCamara->stop();
}

QImage TCapture::fotograma() const
{
    if (!lConnect)
        return {};
    if (oCamaraPrueba)
        return oCamaraPrueba->bFotograma ? oCamaraPrueba->bFotograma() : QImage();
    return hWndC && hWndC->videoSink() ? hWndC->videoSink()->videoFrame().toImage() : QImage();
}

bool TCapture::saveFoto(const QString& cFichero)
{
    const QImage i = fotograma();
    // Saved as BMP whatever the file's extension; an empty frame writes nothing.
    return !i.isNull() && i.save(cFichero, "BMP");
}
