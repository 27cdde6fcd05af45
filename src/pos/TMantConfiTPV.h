#pragma once
// The terminal's configuration row (table confitpv of the configuration
// schema, keyed by the terminal's identity): its defaults, the edit of the
// dialog "Configuración TPV", the copy from another terminal, the seller
// security and the tests of the drawer and the comanda buzzers.
//
// The administrator code is kept as a salted hash: the dialog never shows
// the stored one, a code typed in it replaces it, and an empty field keeps it.
// Security cannot be switched on while there is no administrator code (the
// terminal would lock itself out), and another terminal's row is deleted
// only in technician mode or after this terminal's administrator code.
#include "db/TMySQLdataset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TPGconnection;

inline const QString TIT_CONFITPV = QStringLiteral("Configuración TPV");
inline const QString TIT_COPIA_TERMINALES = QStringLiteral("Configuraciones de terminales registrados en la aplicación");
inline const QString IMPRESORA_NINGUNA = QStringLiteral("Ninguna");
inline const QString MSG_PROBLEMA_CARGA = QStringLiteral("Ha habido un problema al cargar la configuración");
inline const QString MSG_TERMINAL_NO_EXISTE = QStringLiteral("Terminal no existe, borrado por otro usuario en el sistema");
inline const QString MSG_COPIAR_TERMINAL = QStringLiteral("¿Está seguro de copiar el terminal? ");
inline const QString MSG_BORRAR_TERMINAL = QStringLiteral("¿Está seguro de borrar del sistema el terminal? ");
inline const QString TIT_DECIDA_QUE_HACER = QStringLiteral("Decida qué hacer");
inline const QString MSG_SEGURIDAD_SIN_CODIGO =
    QStringLiteral("No se puede activar la seguridad sin un código de administrador:\r\nintroduzca primero el código "
                   "en la página \"Seguridad\".");
inline const QString MSG_BORRAR_TERMINAL_PROPIO =
    QStringLiteral("Este es el terminal que está usando: su configuración no se puede borrar desde aquí.");
inline const QString MSG_CODIGOS_NO_VALIDOS =
    QStringLiteral("Códigos no válidos en \"%1\": %2\r\nEscriba valores de 0 a 255 separados por comas.");
inline const QString MSG_TRANSACCION_CORTA =
    QStringLiteral("El número de la transacción introducida, debe tener un mínimo de 8 caracteres.");
inline const QString TIT_RESULTADO_BUSQUEDA = QStringLiteral("Resultado de la búsqueda");
inline const QString MSG_SEGURIDAD_ON = QStringLiteral("Seguridad ON");
inline const QString MSG_SEGURIDAD_OFF = QStringLiteral("Seguridad OFF");
// Comanda printing on PC and PDA: the leading digit is stored.
inline const QStringList OPCIONES_COMANDA{"1.- Imprimir Barra y Cocina", "2.- Imprimir sólo Barra",
                                          "3.- Imprimir sólo Cocina", "4.- Preguntar", "5.- NO Imprimir"};
inline const QStringList LUGARES_PREPARACION{"BARRA", "BARRA2", "COCINA", "COCINA2"};
inline const QStringList MODOS_TRABAJO{"Bares", "Comida Rápida", "Estándar"};

class TMantConfiTPV {
public:
    // The configuration connection and the terminal (the global context's
    // when not given).
    explicit TMantConfiTPV(TPGconnection* oConfig = nullptr, const QString& cIdTerminal = QString());
    ~TMantConfiTPV();

    std::unique_ptr<TMySQLdataset> oSQLconfig;
    bool lSeguridadON = true;
    QString cIdTerminal;
    // The code typed in the dialog (empty: the stored one stays).
    QString cCodigoAdminNuevo;
    // The Kubrix scale models offered by the dialog.
    static const QStringList aModelosKubrix;

    // This terminal's row in edit, or the defaults in a new row (not saved yet).
    bool Create();
    bool isNuevo() const { return oSQLconfig && oSQLconfig->lAppend; }
    // The defaults of a new row; n numbers its description (0: the
    // terminal's number, the highest one plus one).
    void LoadDEFAULT(int n = 0);
    // The row of a terminal that has none yet, with its defaults, saved now;
    // true when it exists afterwards.
    static bool crearSiFalta(TPGconnection* oConfig, const QString& cIdTerminal);

    // "Ninguna" and the system's printers.
    // "Ninguna" and the printers a list offers: the system's, and the
    // built-in "PDF" one for what prints through the report engine.
    static QStringList LoadImpresoras(bool lInformes = true);
    // Titles of a report kind's layouts ("ticket", "etiartbal"); says so when none.
    static QStringList getATitulosinformes(const QString& cTipo);
    QStringList getArrayFormatosTicket() const { return getATitulosinformes(QStringLiteral("ticket")); }
    QStringList getArrayFormatosEtiqueta() const { return getATitulosinformes(QStringLiteral("etiartbal")); }

    TValor get(const QString& cCampo) const;
    void set(const QString& cCampo, const TValor& v);

    // Checks and saves the row in its own transaction, then the global context
    // loads the configuration again and the main window is told.
    bool Grabar();
    void Cancelar();
    // The other terminal's configuration onto this one, keeping this
    // terminal's number, description and identity.
    bool Duplicar(const QString& cIdOtro);
    // Rows of every terminal: {id, description}, by description.
    QList<QStringList> terminales() const;
    // Deletes a terminal's row after asking; another terminal's needs
    // technician mode or the administrator code.
    bool borrarTerminal(const QString& cIdOtro, const QString& cDescripcion);

    // Seller security of the touch sale screens.
    void seguridad(bool l);
    void seguridadON() { seguridad(true); }
    void seguridadOFF() { seguridad(false); }
    bool isSeguridadON() const { return lSeguridadON; }
    // Toggles it; switching it on needs an administrator code (stored or typed).
    bool conmutaSeguridad();
    bool hayCodigoAdmin() const;
    // The dialog opens only after the access code while security is on.
    static bool puedeAbrir();

    // The drawer codes to the drawer printer; a buzzer's codes to its printer.
    bool pruebaCajon(const QString& cImpresora, const QString& cCodigos);
    bool pruebaBuzzer(int n, const QString& cImpresora, const QString& cCodigos);

    // "Probar Zadivid": a Dibal driver on the address and port typed, its
    // scale test, the weight accepted shown; true when one was accepted.
    bool pruebaBasculaDibalCS1100(const QString& cIP, int nPuerto);
    // The Kubrix scale's serial number: the number in its terminal file (in
    // the scale program's folder unless given), eight digits; "00000000"
    // without one.
    static QString getNumSerieKubrixFromFile(const QString& cFichero = QString());
    // The sale line of a Kubrix transaction, in a box.
    void buscaTransKubrix(const QString& cTransaccion);
    void buscaTransKubrixPorTicket();

    // The main window's refresh after a save (its sale-screen button).
    static std::function<void()> bRefrescarVentana;

private:
    bool validarCodigos();
    bool probarCodigos(const QString& cCampo, const QString& cImpresora, const QString& cCodigos);
    TPGconnection* oCon_;
};
