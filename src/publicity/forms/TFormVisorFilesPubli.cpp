#include "publicity/forms/TFormVisorFilesPubli.h"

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
    showNextImage();
    oTimer->start(nSeg * 1000);
}

void TFormVisorFilesPubli::tick()
{
    oTimer->stop();
    showNextImage();
    // A project being drawn starts the timer again once it is captured.
    if (!lCapturando_)
        oTimer->start(nSeg * 1000);
}

void TFormVisorFilesPubli::showNextImage()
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
        return;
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
        return;
    }
    oImagen->hide();
    oMant->loadPubliToForm(cPubli);
    cMostrando = QStringLiteral("publi");
    QApplication::processEvents();
    lCapturando_ = true;
    QPointer<TFormVisorFilesPubli> oYo(this);
    QTimer::singleShot(nEsperaCapturaMs, this, [oYo, cPng] {
        if (oYo)
            oYo->capturar(cPng);
    });
}

void TFormVisorFilesPubli::capturar(const QString& cPng)
{
    const int nLeft = int(oMant->nLeft);
    const int nTop = int(oMant->nTop);
    const QPixmap p = grab(QRect(nLeft, nTop, width() - nLeft, height() - nTop));
    p.save(cPng, "PNG");
    lCapturando_ = false;
    oTimer->start(nSeg * 1000);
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

bool TFormVerPubli::ver(const QString& cNombre)
{
    show();
    oMant->borrarControles();
    const bool lOk = oMant->loadPubliToForm(
        QDir(oMant->oProyecto.getDirProyectos()).filePath(cNombre + TPubliGestionProyectos::EXTENSION));
    setWindowTitle(TITULO + u' ' + cNombre);
    return lOk;
}
