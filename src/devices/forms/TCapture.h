#pragma once
// The webcam control: the live picture of the machine's first video camera
// in a panel, and its current frame saved on request. Qt Multimedia stands
// in for the capture window of the other platform.
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QCamera;
class QMediaCaptureSession;
class QVideoWidget;
class QWidget;

class TCapture : public QObject {
    Q_OBJECT
public:
    // Lists the cameras; with one, makes the picture over the panel's client area.
    explicit TCapture(QWidget* oWnd);
    ~TCapture() override;

    QWidget* oWnd = nullptr;       // the panel that hosts the picture
    QVideoWidget* hWndC = nullptr; // the live picture
    bool lConnect = false;
    int nIndex = 0;
    QList<QPair<QString, QString>> aDrivers; // name and identifier of each camera, at most 10
    bool lNoExistenDrivers = true;

    // Connects camera nIndex; false without cameras or when it cannot start.
    bool Conect();
    // Disconnects the camera when connected.
    void End();
    // Nothing to set: the camera keeps its own capture settings.
    void SetupCapture() {}
    // Frames of the picture: the camera format nearest to one frame every nMs.
    void PreviewRate(int nMs);
    // The picture fills the panel keeping its proportions (on) or as it is.
    void PreViewScale(bool lOn);
    void Preview(bool lOn);
    // The current frame as a bitmap file; false when there is none.
    bool saveFoto(const QString& cFichero);
    int ListDrivers();
    QImage fotograma() const;

    static constexpr int MAX_DRIVERS = 10;
    inline static const QString TITULO_VENTANA = QStringLiteral("Capturando cámara web");

    // A camera for tests (the machines that run them have none): its name
    // and the frame it gives at each moment.
    struct TCamaraPrueba {
        QString cNombre;
        std::function<QImage()> bFotograma;
    };
    static inline std::optional<TCamaraPrueba> oCamaraPrueba;

protected:
    // The picture follows the panel's size.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<QCamera> oCamara;
    std::unique_ptr<QMediaCaptureSession> oSesion;
    int nRateMs = 66;
};
