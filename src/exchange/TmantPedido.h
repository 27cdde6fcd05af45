#pragma once
// The web shop's orders: the login to the web-shop server (the directory
// schema "tienda" of database "tienda", and the shop's own schema), the
// order list and its lines, deletions, and the transfer into customer
// orders. The page TFormMantPedido shows it.
//
// The stored login lives in "configLoginWebshop.zrv" of the data folder
// (mode 0600), each value enciphered with this installation's own key,
// kept in a second 0600 file; it is used only on the terminal it names.
// The server's address and login are the settings file "zorvwebshop.zrv"
// ([HOSTMASTER], as the other connection files); its [WEBSHOP] URL is the
// address of the shop's pages.
#include "base/TValor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class TPGconnection;
class TPublic;
class TtraspasaVantora;
class QTemporaryDir;

// One query's rows for a grid: column names and values.
struct TFilasWeb {
    QStringList aColumnas;
    QList<QList<TValor>> aFilas;
    TValor valor(int nFila, const QString& cCol) const
    {
        const int n = aColumnas.indexOf(cCol);
        return n >= 0 && nFila >= 0 && nFila < aFilas.size() ? aFilas[nFila].value(n) : TValor();
    }
};

class TmantPedido {
public:
    explicit TmantPedido(TPublic* p);
    ~TmantPedido();
    TmantPedido(const TmantPedido&) = delete;
    TmantPedido& operator=(const TmantPedido&) = delete;

    // Both empty: the stored login of this terminal (silently false when
    // there is none). True when logged in and bound to the current company.
    bool loginZorvWebShop(const QString& cUsuario = QString(), const QString& cClave = QString());
    // The login dialog; on a successful login the values are stored.
    bool pideUsuPass();
    // The stored login, then the dialog.
    bool login() { return loginZorvWebShop() || pideUsuPass(); }
    // After the login: the transfer and the shop's row. Returns isLogueado.
    bool create();
    // Ends this controller's session; the last live one closes both
    // web-shop connections (errors ignored), which the pages share.
    void end();
    static int getNVeces() { return nVeces_; }
    bool isLogueado() const { return lLogueado_; }

    // The shop session's date style must be "ISO, MDY": set on the session
    // when it is not (never on the server or a database). False when it
    // cannot be set.
    static bool checkDateStyle(TPGconnection* oCon);

    TFilasWeb loadCabPedidos();
    TFilasWeb loadLinPedidos(const QString& cNumPedido);
    // Each asks first (default No); true when something was deleted.
    bool delLinea(qint64 nId);
    bool delPedido();
    bool delPedidosEnviados();
    int traspasaPedidos();
    // The selected order with the shop's layout "pedidoweb.lst" (our own
    // starter layout when the shop has none), as a preview; in technician
    // mode, on request, the layout designer instead, and the changed layout
    // is written back to the shop. nDestino: 1 design, 2 preview, 3 printer.
    bool printPedido(int nDestino = 2);
    // The print's rows for the order bound as $1: its lines with the
    // article's description and the customer's name, address and contact
    // columns (never the customer's web password).
    static QString sqlImpresion();
    // The layout written to the temporary folder; empty when there is none.
    QString prepararInforme();
    bool guardarInforme(const QByteArray& cLayout);
    // The shop's logo written for the print by create(); empty when the
    // shop has none.
    QString rutaLogo() const;
    // The shop's login page in the browser (the password is not sent).
    QString urlLogin() const;
    // Shop cleaning: the structure checked and the tables vacuumed.
    bool limpiarTienda();

    QString getNumPedido() const { return numPedido_; }
    void setNumPedido(const QString& c) { numPedido_ = c.trimmed(); }
    // Web order numbers are the text of a number above 0.
    bool hayPedido() const { return numPedido_.toLongLong() > 0; }
    bool isEmpresaActual(const QString& cCodigo) const;
    const QVariantMap& datosEmpresa() const { return oMemDatosemp_; }

    // The stored login (usuario, clave, terminal) in the folder (the data
    // folder when empty).
    static bool guardarLogin(const QString& cUsuario, const QString& cClave, const QString& cIdPC,
                             const QString& cCarpeta = QString());
    static bool leerLogin(QString& cUsuario, QString& cClave, QString& cIdPC, const QString& cCarpeta = QString());
    // Points both web-shop connections at the server of "zorvwebshop.zrv"
    // (kept as they are when the file is missing).
    static void configurarConexiones(TPublic& p, const QString& cCarpeta = QString());

    // Where the stored login is kept; tests use their own folder.
    QString cCarpetaLogin;
    // The shop's address ([WEBSHOP] URL of "zorvWebshop.zrv"), the usual one
    // when the file has none.
    QString cUrlWebShop;
    static QString urlWebShop(const QString& cCarpeta = QString());
    inline static const QString URL_WEBSHOP_DEFECTO = QStringLiteral("https://tienda.vantora.es");
    inline static const QString SECCION_WEB = QStringLiteral("WEBSHOP");
    inline static const QString CLAVE_URL = QStringLiteral("URL");

    inline static const QString FICHERO_LOGIN = QStringLiteral("configLoginWebshop.zrv");
    inline static const QString FICHERO_CLAVE = QStringLiteral("configLoginWebshop.key");
    inline static const QString FICHERO_SERVIDOR = QStringLiteral("zorvWebshop");
    inline static const QString DATABASE_TIENDA = QStringLiteral("tienda");
    inline static const QString ESQUEMA_DIRECTORIO = QStringLiteral("tienda");
    inline static const QString DATESTYLE = QStringLiteral("ISO, MDY");
    inline static const QString DLG_USUPASS = QStringLiteral("webshopusupass"); // out "usuario", "clave"

    inline static const QString FICHERO_LOGO = QStringLiteral("logoemp.jpg");
    inline static const QString NOMBRE_INFORME = QStringLiteral("pedidoweb.lst");
    inline static const QString CLASE_INFORME = QStringLiteral("pedidoweb");
    inline static const QString TITULO_INFORME = QStringLiteral("Impresión formato pedido");
    inline static const QString MSG_MODIFICAR_INFORME = QStringLiteral("Desea modificar el informe");
    inline static const QString MSG_SIN_INFORME = QStringLiteral("No encontrado el informe ");
    inline static const QString MSG_CONECTANDO = QStringLiteral("Conectando con ZorvWebshop en Internet...");
    inline static const QString MSG_ERROR_CONEXION = QStringLiteral("Error conectando con el servidor ");
    inline static const QString MSG_LOGIN_ERRONEO = QStringLiteral("Usuario o clave incorrecta");
    inline static const QString TITULO_PERMISO = QStringLiteral("Permiso denegado");
    inline static const QString MSG_OTRA_EMPRESA_1 = QStringLiteral("La empresa actual debe ser ");
    inline static const QString MSG_OTRA_EMPRESA_2 =
        QStringLiteral("\r\nque es la sincronizada con ZorvWebShop\r\n\r\nCAMBIE DE EMPRESA");
    inline static const QString MSG_SIN_TIENDA = QStringLiteral("No existe la tienda en el servidor: ");
    inline static const QString MSG_RECUPERANDO = QStringLiteral("Recuperando pedidos de Internet...");
    inline static const QString MSG_TRASPASANDO = QStringLiteral("Traspasando pedidos.");
    inline static const QString TITULO_ELIJA = QStringLiteral("Elija opción...");
    inline static const QString MSG_BORRA_LINEA = QStringLiteral("¿ Está seguro de borrar la línea del pedido ?");
    inline static const QString MSG_BORRA_PEDIDO = QStringLiteral("¿ Está seguro de borrar el pedido ?");
    inline static const QString MSG_BORRA_ENVIADOS =
        QStringLiteral("¿ Está seguro de borrar todos los pedidos marcados como enviádos ?");
    inline static const QString MSG_LIMPIAR = QStringLiteral(
        "Este proceso puede ser largo, según la cantidad de datos\r\n\r\n"
        "¿Está seguro que desea realizar el proceso en este momento?");
    inline static const QString MSG_LIMPIANDO = QStringLiteral("Limpiando Bases de datos de ZorvWebShop...");
    inline static const QString MSG_FIN_LIMPIAR =
        QStringLiteral("Proceso finalizado correctamente.\r\nYa puede continuar trabajando normalmente");

private:
    TPGconnection* conTienda() const;
    TPGconnection* conDirectorio() const;
    void cerrarConexiones();

    TPublic* p_;
    QString usuario_, clave_, cIdPC_;
    QString numPedido_;
    QVariantMap oMemDatosemp_;
    std::unique_ptr<TtraspasaVantora> oTraspaso_;
    std::unique_ptr<QTemporaryDir> oTemporal_;
    bool lLogueado_ = false;
    bool lContado_ = false;
    inline static int nVeces_ = 0; // controllers logged in
};
