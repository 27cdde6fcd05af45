/*
 * Builds the strip shown across the top of the screen while the scale link weighs, and wraps it in
 * a TVisorZadivid adapter for the link. CREARVISORZADIVID makes a TVisorQt, which creates and
 * shows the strip and forwards the product text and the version text to it. The adapter holds the
 * strip through a QPointer, so once the widget is gone every forwarded call does nothing and
 * altura reports 0. The logo button opens the scale's information dialog, but only when a link is
 * attached and its isKubrix check passes.
 */
#include "pos/forms/TFormVisorZadividPesar.h"

#include "devices/TBascula.h"
#include "pos/forms/TFormAcercaDeKubrix.h"
#include "shell/forms/TImagenesMenu.h"
#include "ui/TFuentes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

TFormVisorZadividPesar::TFormVisorZadividPesar(TZadividPesar* oZadivid_, QWidget* oPadre)
    : QWidget(oPadre, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      oZadivid(oZadivid_)
{
    // Together with the tool, frameless and no-focus window flags, showing the strip never takes
    // the focus away from the sale screen underneath it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(64, 64, 64));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    // Across the top of the main window's screen.
    QWidget* w = QApplication::activeWindow();
    // Falls back to the primary screen when there is no active window or it has no screen; with no
    // screen at all, a 1024x768 area is used instead.
    QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect r = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    // The strip takes the full available width and is nHeightVisor tall, taken from
    // TZadividPesar::ALTO_VISOR.
    setGeometry(r.left(), r.top(), r.width(), nHeightVisor);

    oLogo = new QPushButton(this);
    oLogo->setFlat(true);
    oLogo->setFocusPolicy(Qt::NoFocus);
    oLogo->setGeometry(8, 8, 240, nHeightVisor - 16);
    // The icon is 8 px narrower and 8 px shorter than its button, so it sits inside the flat
    // button's edge.
    oLogo->setIcon(IMAGENMENU(LOGO, QSize(232, nHeightVisor - 24)));
    oLogo->setIconSize(QSize(232, nHeightVisor - 24));
    connect(oLogo, &QPushButton::clicked, this, &TFormVisorZadividPesar::clickLogo);

    oLblDescripcion = new QLabel(TZadividPesar::SIN_PRODUCTO, this);
    // Spans from x=260 to 12 px short of the right edge; its height stops 40 px above the bottom,
    // leaving room for the version line placed at nHeightVisor-30.
    oLblDescripcion->setGeometry(260, 8, width() - 272, nHeightVisor - 40);
    oLblDescripcion->setFont(FUENTE(QStringLiteral("Swis721 BT"), 26, true));
    oLblDescripcion->setAlignment(Qt::AlignCenter);

    oLblVersion = new QLabel(TZadividPesar::VERSION_DIBAL, this);
    oLblVersion->setGeometry(260, nHeightVisor - 30, width() - 272, 24);
    oLblVersion->setFont(FUENTE(QStringLiteral("Swis721 BT"), 9));
    oLblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TFormVisorZadividPesar::setDescripcion(const QString& c)
{
    oLblDescripcion->setText(c);
}

void TFormVisorZadividPesar::setVersionKubrix()
{
    oLblVersion->setText(TZadividPesar::VERSION_KUBRIX);
}

void TFormVisorZadividPesar::clickLogo()
{
    if (!oZadivid || !oZadivid->isKubrix())
        return;
    TFormAcercaDeKubrix f(oZadivid->bascula(), window());
    f.Activate();
}

namespace {

class TVisorQt : public TVisorZadivid {
public:
    // The strip is created without a parent and shown at once, so the adapter alone decides when
    // it goes away.
    explicit TVisorQt(TZadividPesar& z) : f_(new TFormVisorZadividPesar(&z)) { f_->show(); }
    ~TVisorQt() override
    {
        // deleteLater defers the deletion to the event loop; the QPointer is null if the widget
        // was already destroyed elsewhere.
        if (f_)
            f_->deleteLater();
    }
    void setDescripcion(const QString& c) override
    {
        if (f_)
            f_->setDescripcion(c);
    }
    void setVersionKubrix() override
    {
        if (f_)
            f_->setVersionKubrix();
    }
    int altura() const override { return f_ ? f_->nHeightVisor : 0; }

private:
    QPointer<TFormVisorZadividPesar> f_;
};

} // namespace

std::unique_ptr<TVisorZadivid> CREARVISORZADIVID(TZadividPesar& oZadivid)
{
    return std::make_unique<TVisorQt>(oZadivid);
}
