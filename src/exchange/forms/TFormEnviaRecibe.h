#pragma once
// "Módulo Envía/Recibe": sends the chosen groups (articles, customers,
// tickets and closes) to the destinations of this location, or receives
// the groups not chosen, by the exchange folder or through the exchange
// server. The choices are locked until the administrator code unlocks them.
#include "exchange/TConfigEnviaRecibe.h"
#include "ui/TForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TDateEdit;
class TPGconnection;
class TPadreEnviaRecibe;

class TFormEnviaRecibe : public TForm {
    Q_OBJECT
public:
    // cAjustes: the settings file (empty: the data folder's).
    TFormEnviaRecibe(TPGconnection* oCon, TPGconnection* oConConfig, const QString& cIdTerminal,
                     bool lBascula, bool lTecnico, const QString& cAjustes = QString(), QWidget* oParent = nullptr);
    ~TFormEnviaRecibe() override;

    TPGconnection* oCon;
    TPGconnection* oConConfig;
    QString cIdTerminal;
    bool lTecnico;
    TConfigEnviaRecibe oConfig;

    QLabel* oTitulo;
    QCheckBox* oBloqueo;
    QCheckBox *oSwArticulos, *oSwClientes, *oSwTickets;
    QLabel *oLabArticulos, *oLabClientes, *oLabTickets, *oBannerTickets;
    QProgressBar *oMeterArticulos, *oMeterClientes, *oMeterTickets;
    TDateEdit *oDesde, *oHasta;
    QPushButton* oBanner;
    QLabel* oPista;
    QGroupBox* oGrupoFtp;
    QLabel* oLabFtp;
    QProgressBar* oMeterFtp;
    QPushButton *oBtnConfigurar, *oBtnEnviar, *oBtnRecibir, *oBtnSalir;

    bool lBloqueado() const;
    // The option's letter: receiving writes the company's tables, so any
    // letter (C, M, N) leaves only sending; C and N also keep the set-up closed.
    void setPermiso(const QString& cLetra);
    QString cPermiso;
    // The lock switch turned on: unlocked in technician mode or with the
    // administrator code; refused, it goes back to off.
    void cambiarBloqueo(bool lAbrir);
    // A click on the transport banner.
    void cambiarTransporte();
    bool enviar();
    bool recibir();
    void leerUbicacion();

    inline static const QString MSG_BLOQUEADA = QStringLiteral("Acción bloqueada...");
    inline static const QString MSG_SIN_CLAVE_ADMIN = QStringLiteral(
        "Este terminal no tiene código de administrador, que es el que desbloquea la modificación.\r\n\r\n"
        "Póngalo en la Configuración del Terminal y vuelva a intentarlo.");
    inline static const QString MSG_CLAVE_NO_VALE =
        QStringLiteral("La clave no es el código de administrador de este terminal: la modificación sigue BLOQUEADA.");
    inline static const QString MSG_PAQUETES_EN = QStringLiteral("Paquetes dejados en la carpeta de intercambio:\r\n");
    inline static const QString TITULO_CLAVE = QStringLiteral("Clave para desbloquear");

protected:
    void done(int r) override;

private:
    void pintar();
    void activar(bool lSi);
    void progresos(TPadreEnviaRecibe& o);
    void grupo(TPadreEnviaRecibe& o, QLabel* l, QProgressBar* b);
    QString cAjustes_;
    bool lGuardado_ = false;
};

// The menu action "util_envrec", the review list and the set-up dialog.
void INSTALARENVIARECIBEQT();
