#pragma once
// "Configuración de Destinos": this terminal's location (name, exchange
// folder, FTP user and password) and the locations it sends to, each with
// the key shared with it that signs the packages. The password and the
// keys stay in this terminal's protected settings, never in the shared
// table. A location that only sends here (this one never sends to it) has
// its key listed apart, under "Orígenes".
#include "exchange/TConfigEnviaRecibe.h"
#include "exchange/TPadreEnviaRecibe.h"
#include "ui/TForm.h"

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TEdit;
class TPGconnection;
class TProceso;

class TFormMantDestinos : public TForm {
    Q_OBJECT
public:
    // oConEmpresa: the company connection, which gets a process of its own
    // while the dialog is open.
    TFormMantDestinos(TPGconnection* oConConfig, const QString& cIdTerminal, const QString& cAjustes = QString(),
                      QWidget* oParent = nullptr, TPGconnection* oConEmpresa = nullptr);
    ~TFormMantDestinos() override;

    TPGconnection* oConConfig;
    TPGconnection* oConEmpresa;
    std::shared_ptr<TProceso> oProceso;
    QString cIdTerminal;
    TUbicacionEnvRec oUbicacion;
    TConfigEnviaRecibe oConfig;

    TEdit *oNombre, *oCarpeta, *oUsuario, *oClave;
    // The folder of this system the typed one stands for ("c:\\" is the
    // data folder).
    QLabel* oCarpetaReal = nullptr;
    QToolButton* oBtnCarpeta;
    QPushButton *oBtnProbar, *oBtnMas, *oBtnMenos, *oBtnClaveDestino, *oBtnSalir;
    QPushButton *oBtnMasOrigen, *oBtnMenosOrigen;
    QListWidget* oLista;
    QListWidget* oListaOrigenes; // locations with a key that are not destinations

    // The name check when leaving the field; false keeps the focus there.
    bool validarNombre();
    // A folder chosen: with a trailing separator; one that does not exist
    // gives the message and "C:\".
    void ponerCarpeta(const QString& cCarpeta);
    bool probar();
    // A location's name asked and checked (empty when cancelled or refused);
    // a location's key asked, masked (false when cancelled).
    QString pedirUbicacion(const QString& cMensaje);
    bool pedirClave(const QString& cUbicacion, QString& cClave);
    // "+": a new destination asked by name; "-": the selected one removed.
    bool anadirDestino();
    bool quitarDestino();
    // The key shared with the selected destination.
    bool claveDestino();
    // An origin that is not a destination: its name and the key shared with
    // it asked and saved; "-" removes the selected one's key.
    bool anadirOrigen();
    bool quitarOrigen();
    // "Salir": folder checked, everything saved.
    bool salir();

    inline static const QString MSG_NO_CARPETA = QStringLiteral("No existe la carpeta para Enviar/Recibir");
    inline static const QString MSG_NUEVO_DESTINO = QStringLiteral("Escriba el nombre para la nueva ubicación");
    // The prompt's one line holds the name; the rest goes in the title.
    inline static const QString MSG_CLAVE_DESTINO = QStringLiteral("Clave de firma compartida con %1:");
    inline static const QString TITULO_CLAVE_DESTINO =
        QStringLiteral("Clave de firma (la misma en las dos ubicaciones)");

    inline static const QString MSG_NUEVO_ORIGEN =
        QStringLiteral("Escriba el nombre de la ubicación que envía a ésta");
    inline static const QString MSG_ORIGEN_ES_DESTINO =
        QStringLiteral("Esa ubicación ya es un destino: su clave se pone con \"Clave de firma\"");

private:
    void guardarDestinos();
    void llenarOrigenes();
};
