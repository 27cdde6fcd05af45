#include "publicity/forms/TFormVisorFilesPubli.h"

#include "base/TLog.h"
#include "ui/TFuentes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

TFormVisorFilesPubli::TFormVisorFilesPubli(QWidget* oPadre, const QString& cBase)
    : QWidget(oPadre, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    oLienzo = new TLienzoPubli(this);
    oImagen = new QLabel(this);
    oImagen->setScaledContents(true);
    oImagen->hide();
    oSinPubli = new QLabel(SIN_PUBLICIDAD, this);
    oSinPubli->setAlignment(Qt::AlignCenter);
    oSinPubli->setFont(FUENTE(QStringLiteral("Arial"), 36, true));
    oSinPubli->setStyleSheet(QStringLiteral("color: rgb(120,120,120); background: white;"));
    oSinPubli->hide();
    oTimer = new QTimer(this);
    connect(oTimer, &QTimer::timeout, this, &TFormVisorFilesPubli::tick);

    oMant = std::make_unique<TMantPubli>(oLienzo, cBase);
    oMant->lModoShow = true;
    oMant->setResolucionShow(QSize(1280, 960));
    oMant->create(); // left 0, below the band
    cPathVisor = oMant->oProyecto.getDirVisor();
    aPubli = FICHEROSPUBLI(cPathVisor);
    const QList<QScreen*> aPantallas = QGuiApplication::screens();
    if (aPantallas.size() >= 2)
        move(aPantallas.at(0)->geometry().width(), y());
}

TFormVisorFilesPubli::~TFormVisorFilesPubli()
{
    oTimer->stop();
}

void TFormVisorFilesPubli::iniciar()
{
    show();
    // The first turn may draw a project and let it settle (an event pass):
    // it comes from the event loop, once the caller holds the viewer and
    // can end it. A capture under way starts the turn itself.
    if (!lCapturando_ && !lTerminado_)
        oTimer->start(0);
}

void TFormVisorFilesPubli::terminar()
{
    lTerminado_ = true;
    oTimer->stop();
    hide();
}

void TFormVisorFilesPubli::tick()
{
    if (lTerminado_)
        return;
    oTimer->stop();
    // A project being drawn starts the timer again once it is captured.
    if (showNextImage() && !lCapturando_ && !lTerminado_)
        oTimer->start(intervalo());
}

bool TFormVisorFilesPubli::showNextImage()
{
    oMant->resetForm();
    oSinPubli->hide();
    cMostrando.clear();
    if (aPubli.isEmpty()) {
        // Said on the display itself: a message box here would stop the sale screens.
        oImagen->hide();
        oSinPubli->setGeometry(rect());
        oSinPubli->show();
        oSinPubli->raise();
        return true;
    }
    nImagen = SIGUIENTEPUBLI(nImagen, int(aPubli.size()));
    const QString cPubli = QDir(cPathVisor).filePath(aPubli.at(nImagen - 1));
    const QString cPng = CAPTURAPUBLI(cPubli);
    QPixmap p;
    if (QFileInfo(cPng).isFile() && p.load(cPng)) {
        oImagen->setGeometry(0, 0, width(), height());
        oImagen->setPixmap(p);
        oImagen->show();
        oImagen->raise();
        cMostrando = QStringLiteral("png");
        return true;
    }
    oImagen->hide();
    oMant->loadPubliToForm(cPubli);
    cMostrando = QStringLiteral("publi");
    // The pass may switch the viewer off, and delete it.
    QPointer<TFormVisorFilesPubli> oYo(this);
    QApplication::processEvents();
    if (!oYo)
        return false;
    if (lTerminado_)
        return true;
    lCapturando_ = true;
    QTimer::singleShot(nEsperaCapturaMs, this, [oYo, cPng] {
        if (oYo)
            oYo->capturar(cPng);
    });
    return true;
}

void TFormVisorFilesPubli::capturar(const QString& cPng)
{
    const int nLeft = int(oMant->nLeft);
    const int nTop = int(oMant->nTop);
    const QPixmap p = grab(QRect(nLeft, nTop, width() - nLeft, height() - nTop));
    if (!p.save(cPng, "PNG") && !aCapturasFallidas_.contains(cPng)) {
        // The project is drawn again at its next turn; the log says it once.
        aCapturasFallidas_ << cPng;
        LOGTXT(MSG_CAPTURA_NO_GRABADA + cPng);
    }
    lCapturando_ = false;
    if (!lTerminado_)
        oTimer->start(intervalo());
}

// ------------------------------------------------------------------ preview

TFormVerPubli::TFormVerPubli(QWidget* oPadre, const QString& cBase) : QWidget(oPadre, Qt::Window)
{
    setWindowTitle(TITULO);
    resize(392, 261);
    oLienzo = new TLienzoPubli(this);
    oLienzo->setGeometry(rect());
    oMant = std::make_unique<TMantPubli>(oLienzo, cBase);
    oMant->lModoShow = true;
    oMant->oProyecto.checkPaths();
    oMant->setResolucionShow(QSize(1280, 768), 0);
}

TFormVerPubli::~TFormVerPubli() = default;

bool TFormVerPubli::ver(const QString& cFichero)
{
    show();
    // Nothing of the project seen before stays, its background neither.
    oMant->resetForm();
    const bool lOk = oMant->loadPubliToForm(QDir(oMant->oProyecto.getDirProyectos()).filePath(cFichero));
    setWindowTitle(TITULO + u' ' + QFileInfo(cFichero).completeBaseName());
    return lOk;
}
