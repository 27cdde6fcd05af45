#include "shell/forms/TFormAcercaDeTesmora.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

namespace {
constexpr int kAncho = 560;
constexpr int kAlto = 320;
constexpr int kPasos = 10;
} // namespace

QPixmap IMAGENVANTORA(const QString& cNombre, const QSize& tamano)
{
    const QString cRecurso = QStringLiteral(":/imagenes/") + cNombre + QStringLiteral(".png");
    if (QFile::exists(cRecurso))
        return QPixmap(cRecurso).scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The new pixmap has undefined contents until the gradient fill below covers it completely.
    QPixmap p(tamano);
    QPainter g(&p);
    QLinearGradient fondo(0, 0, 0, tamano.height());
    fondo.setColorAt(0, QColor(32, 64, 112));
    fondo.setColorAt(1, QColor(12, 24, 48));
    g.fillRect(p.rect(), fondo);
    g.setPen(Qt::white);
    QFont f = g.font();
    // Fonts follow the height. At 320 pixels the title is 35 points (minimum 8) and the subtitle
    // 11 points (minimum 6).
    f.setPointSize(qMax(8, tamano.height() / 9));
    f.setBold(true);
    g.setFont(f);
    // The title's box loses a fifth at the bottom, so it centres above the middle. The subtitle's
    // box starts a quarter down, so it centres below.
    g.drawText(p.rect().adjusted(0, 0, 0, -tamano.height() / 5), Qt::AlignCenter, QStringLiteral("Vantora PRO"));
    f.setPointSize(qMax(6, tamano.height() / 28));
    f.setBold(false);
    g.setFont(f);
    g.setPen(QColor(180, 200, 230));
    g.drawText(p.rect().adjusted(0, tamano.height() / 4, 0, 0), Qt::AlignCenter,
               QStringLiteral("Gestión y punto de venta"));
    return p;
}

TFormAcercaDeTesmora::TFormAcercaDeTesmora(QWidget* oParent) : TForm(oParent, QStringLiteral("Vantora PRO"), kAncho, kAlto)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    oFondo = Colocar(new QLabel, 0, 0, kAncho, kAlto);
    oFondo->setScaledContents(true);
    oFondo->setPixmap(IMAGENVANTORA(FONDO_INICIAL, QSize(kAncho, kAlto)));
    oTexto = Colocar(new QLabel(TEXTO), 10, kAlto - 34, 300, 24);
    oTexto->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    oLabelF2 = Colocar(new QLabel(QStringLiteral("F2")), kAncho - 80, kAlto - 34, 70, 24);
    oLabelF2->setObjectName(QStringLiteral("oLabelF2"));
    oLabelF2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oLabelF2->setStyleSheet(QStringLiteral("color: white;"));
    oLabelF2->setCursor(Qt::PointingHandCursor);
    oLabelF2->installEventFilter(this);
    // Two-pixel meter on the bottom edge with steps from 0 to kPasos, which is 10.
    oMeter = Colocar(new QProgressBar, 0, kAlto - 2, kAncho, 2);
    oMeter->setObjectName(QStringLiteral("oMeter"));
    oMeter->setRange(0, kPasos);
    oMeter->setValue(0);
    oMeter->setTextVisible(false);
}

void TFormAcercaDeTesmora::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    // A later show, such as after the F2 settings or mostrar(), finds the timer already there and
    // does not restart the countdown.
    if (oTimer || lExeIsRun)
        return;
    oTimer = new QTimer(this);
    oTimer->setInterval(nIntervalSeg * 1000);
    nContador_ = 0;
    connect(oTimer, &QTimer::timeout, this, &TFormAcercaDeTesmora::tic);
    refrescarF2();
    oTimer->start();
}

void TFormAcercaDeTesmora::refrescarF2()
{
    // Remaining ticks. With nSegs 3 the label reads "F2 [3]", then 2, 1 and 0.
    oLabelF2->setText(QStringLiteral("F2 [") + QString::number(nSegs - nContador_) + u']');
}

void TFormAcercaDeTesmora::tic()
{
    // The timer is stopped while a tick is handled and restarted afterwards, so ticks never
    // overlap.
    oTimer->stop();
    ++nContador_;
    // Start-up comes on the tick after the label shows 0. That makes nSegs + 1 ticks, so with the
    // default nSegs 0 it comes one interval after showing.
    if (nContador_ > nSegs) {
        oTimer->deleteLater();
        oTimer = nullptr;
        if (!lExeIsRun)
            initAplicacion();
        return;
    }
    refrescarF2();
    oTimer->start();
}

void TFormAcercaDeTesmora::initAplicacion()
{
    lExeIsRun = true;
    incMeter();
    oLabelF2->hide();
    if (bInicio)
        bInicio(*this);
    // bInicio may already have closed the splash, for example after a cancelled login. In that
    // case the meter is left alone.
    if (!lCerrado_)
        endMeter();
}

void TFormAcercaDeTesmora::configServidor()
{
    // Once the start-up has begun, F2 does nothing.
    if (lExeIsRun)
        return;
    if (oTimer)
        oTimer->stop();
    // The countdown pauses while the settings are open and resumes from the same count.
    hide();
    if (bConfigServidor)
        bConfigServidor();
    show();
    if (oTimer)
        oTimer->start();
}

void TFormAcercaDeTesmora::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        configServidor();
        return;
    }
    TForm::keyPressEvent(e);
}

bool TFormAcercaDeTesmora::eventFilter(QObject* o, QEvent* e)
{
    if (o == oLabelF2 && e->type() == QEvent::MouseButtonRelease) {
        configServidor();
        return true;
    }
    return TForm::eventFilter(o, e);
}

void TFormAcercaDeTesmora::incMeter()
{
    // The meter stops at its maximum.
    oMeter->setValue(qMin(oMeter->maximum(), oMeter->value() + 1));
}

void TFormAcercaDeTesmora::endMeter()
{
    if (lCerrado_)
        return;
    lCerrado_ = true;
    oMeter->setValue(oMeter->maximum());
    // Closing with IDOK ends the modal loop of whoever showed the splash.
    done(IDOK);
}

void TFormAcercaDeTesmora::setFondo(const QString& cImagen)
{
    oFondo->setPixmap(IMAGENVANTORA(cImagen, QSize(kAncho, kAlto)));
}
