#pragma once
// The customer display: the published projects in turn, one every nSeg
// seconds, on the second monitor when there is one. Each project is drawn
// once and its capture kept as a PNG beside it; afterwards the capture is
// shown. The preview of the list ("Ver") draws one project the same way.
#include "publicity/forms/TMantPubli.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QLabel;
class QTimer;

class TFormVisorFilesPubli : public QWidget {
    Q_OBJECT
public:
    // cBase: the folder holding "publi-zorv" (the data folder when empty).
    explicit TFormVisorFilesPubli(QWidget* oPadre = nullptr, const QString& cBase = QString());
    ~TFormVisorFilesPubli() override;

    TLienzoPubli* oLienzo = nullptr;
    std::unique_ptr<TMantPubli> oMant;
    QLabel* oImagen = nullptr;   // the capture of a project already drawn
    QLabel* oSinPubli = nullptr; // "SIN PUBLICIDAD" on the display itself
    QTimer* oTimer = nullptr;
    QStringList aPubli;          // the published projects, read once
    int nImagen = 0;             // the project shown (from 1), 0 before the first
    int nSeg = 5;
    int nIntervaloMs = 0;        // the turn in ms; 0: nSeg seconds (a test sets a short one)
    int nEsperaCapturaMs = 2000; // what a drawn project is left to settle before its capture
    QString cPathVisor;

    // Shows the window and returns; the first project comes at the first
    // pass of the event loop, then the turn.
    void iniciar();
    // Stops the turn and hides the window (before it is deleted).
    void terminar();
    // One turn: the next project, then the timer again (nothing once ended).
    void tick();
    // False when the window was deleted while it let a drawn project settle.
    bool showNextImage();
    bool lCapturando() const { return lCapturando_; }
    // What is on the display now: the capture ("png"), a drawn project
    // ("publi"), or nothing ("").
    QString cMostrando;

    inline static const QString SIN_PUBLICIDAD = QStringLiteral("SIN PUBLICIDAD");
    inline static const QString MSG_CAPTURA_NO_GRABADA =
        QStringLiteral("Publicidad: no se pudo grabar la captura del visor ");

private:
    void capturar(const QString& cPng);
    int intervalo() const { return nIntervaloMs > 0 ? nIntervaloMs : nSeg * 1000; }
    bool lCapturando_ = false;
    bool lTerminado_ = false;
    QStringList aCapturasFallidas_; // told once in the log, not at every turn
};

// The preview of one project: "Visualización publicidad: " + its name.
class TFormVerPubli : public QWidget {
    Q_OBJECT
public:
    explicit TFormVerPubli(QWidget* oPadre = nullptr, const QString& cBase = QString());
    ~TFormVerPubli() override;

    TLienzoPubli* oLienzo = nullptr;
    std::unique_ptr<TMantPubli> oMant;

    // cFichero: the project's file name in the projects folder.
    bool ver(const QString& cFichero);

    inline static const QString TITULO = QStringLiteral("Visualización publicidad:");
};
