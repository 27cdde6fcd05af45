#pragma once
// "Listado de Publicidad": every project as a touch card, a tick on those
// published to the customer display; the switch publishes or withdraws the
// selected one, "Ver" previews it, "Modificar" edits its texts, "Reiniciar"
// drops the display's captures after a price change.
#include "publicity/TPubliGestionProyectos.h"
#include "publicity/TPubliLista.h"
#include "ui/TForm.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TFormVerPubli;

class TFormListaPubli : public TForm {
    Q_OBJECT
public:
    // cBase: the folder holding "publi-zorv" (the data folder when empty).
    explicit TFormListaPubli(QWidget* oPadre = nullptr, const QString& cBase = QString());

    TPubliGestionProyectos oProyecto;
    TPubliLista oLista;
    QLabel* oCabecera = nullptr;
    QListWidget* oCardBox1 = nullptr;
    QCheckBox* oSwitch = nullptr;
    QToolButton* oBtnArriba = nullptr;
    QToolButton* oBtnAbajo = nullptr;
    QToolButton* oBtnVer = nullptr;
    QToolButton* oBtnReiniciar = nullptr;
    QToolButton* oBtnModificar = nullptr;
    QPushButton* oBtnSalir = nullptr;
    QPointer<TFormVerPubli> oVer;

    void FormInitialize();
    void loadCards();
    void setSwitch();
    void switchClick(bool lOn);
    void PaginaArriba();
    void PaginaAbajo();
    void verPubli();
    void reiniciar();
    void modificar();
    int nSeleccionada() const;

    inline static const QString TITULO = QStringLiteral("Listado de Publicidad");
    inline static const QString TEXTO_ON = QStringLiteral("Publicidad Visor ON");
    inline static const QString TEXTO_OFF = QStringLiteral("Publicidad  Visor OFF");
    inline static const QString MSG_ESPERE = QStringLiteral("Espere...");
    inline static const QString MSG_NO_PUBLICADO =
        QStringLiteral("No se ha podido copiar la publicidad a la carpeta del visor");
    inline static const QString MSG_NO_RETIRADO =
        QStringLiteral("No se ha podido borrar la publicidad de la carpeta del visor");

private:
    int porPagina() const;
    void pintarCards();
    QString cBase_;
};
