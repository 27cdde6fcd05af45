#pragma once
// Per-screen field settings: the user switches fields of a screen off and
// gives them default values (Shift + click on a bound control opens the menu);
// the settings are kept in the configuration table "configlineas", one row
// per screen, as JSON [[field, enabled, default or null], ...]. The table is
// shared by every terminal, so only an administrator may change it.
#include "db/TMySQLcontrols.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class QMenu;
class TPGconnection;

inline const QString MSG_DESACTIVAR_CAMPO = QStringLiteral("¿ Desea desactivar el campo ?");
inline const QString MSG_ACTIVAR_CAMPO = QStringLiteral("¿ Desea ACTIVAR el campo ?");
inline const QString TIT_ELIJA = QStringLiteral("Elija...");
inline const QString MSG_VALOR_DEFECTO = QStringLiteral("¿ Desea poner este valor por defecto en el campo ");
inline const QString MSG_CONFIG_GUARDADA = QStringLiteral("Guardada nueva configuración");
inline const QString MSG_RESET_FABRICA =
    QStringLiteral("Debe salir de esta pantalla y volver a entrar para que se restablezcan los valores de fábrica");
inline const QString MSG_SOLO_ADMINISTRADOR =
    QStringLiteral("Sólo un administrador puede cambiar la configuración de los campos de las pantallas");
inline const QString OPC_ACTIVAR_DESACTIVAR = QStringLiteral("Activar/Desactivar");
inline const QString OPC_VALOR_DEFECTO = QStringLiteral("Valor por defecto");
inline const QString OPC_RESET_FABRICA = QStringLiteral("Reset completo ficha de Fábrica");

class TMySQLcontrolsConfig : public QObject {
    Q_OBJECT
public:
    enum class Accion { ActivarDesactivar, ValorDefecto, Reset };
    struct TEntrada {
        QString cCampo;
        bool lActivo = true;
        QVariant uDefecto; // invalid: none
    };

    // oCon: the configuration connection (schema of "configlineas").
    TMySQLcontrolsConfig(TMySQLcontrols* oControls, TPGconnection* oCon, const QString& cNamePant = QString());

    // Whether the current user may change shared settings; the shell sets it
    // (an administrator). Without it nobody may.
    static inline std::function<bool()> bEsAdministrador;

    TMySQLcontrols* oControls;
    TPGconnection* oCon;
    QString cNamePant;
    QList<TEntrada> aCtrlsConfigurados;
    QMenu* oMenuConfig = nullptr;
    TControlEnlazable* oControlSeleccionado = nullptr;

    void ClickConfig(TControlEnlazable* oControl, const QPoint& pGlobal);
    bool ConfigControl(Accion nAccion);
    bool resetFabricaCtrls(const QString& cPantalla);
    QList<TEntrada> getValuesConfCTRLS(const QString& cPantalla) const;
    bool saveStateCtrls(const QString& cPantalla);
    void restoreStateCtrls(const QString& cPantalla);
    void restoreSetDefaultCtrls(const QString& cPantalla);
    void disableCtrl(TControlEnlazable* c);
    void enableCtrl(TControlEnlazable* c);
    void setDefaultValue(TControlEnlazable* c, const TValor& u);
    TValor getDefaultValue(TControlEnlazable* c) const;

    static QByteArray aJson(const QList<TEntrada>& a);
    static QList<TEntrada> deJson(const QByteArray& c);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool permitido() const;
    void apuntar(const TEntrada& e);
    TValor valorParaCampo(const QVariant& u, const QString& cCampo) const;
};
