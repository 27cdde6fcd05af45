#pragma once
// The one global context of the process (oP): the connections, the objects
// that describe the terminal, the company, the edition and the current user,
// the fixed Spanish business lists, the work modes and a set of small shared
// operations. Start-up creates it before any connection is opened; tests make
// their own on a test connection.
//
// Modules that come later plug in through the function slots at the end
// (series, warehouses, accounting postings, the menu dispatcher, the code
// prompt); a slot left empty makes its operation a no-op with a safe result.
#include "base/TDecimal.h"
#include "base/TValor.h"
#include "db/TMarrayDataSet.h"
#include "db/TMySQLdataset.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class TPGconnection;
class THardware;
class TDatosemp;
class TIniEmpresa;
class TRunInicioVantora;
class TBrowse;
// Provided by their own modules; kept here by pointer only.
class TModulos;
class TSeries;
class TAlmacenes;
class TContabilizador;

// A font of the line grids, as the screens build it.
struct TFuenteLineas {
    QString cFamilia;
    int nPeso = 400;
    int nSize = 8;
};

class TPublic {
public:
    TPublic();
    ~TPublic();
    TPublic(const TPublic&) = delete;
    TPublic& operator=(const TPublic&) = delete;

    void Create() {}
    // Ends the company connection (errors ignored); called once at exit.
    void End();

    // Connections: company schema, configuration schema, web-shop directory
    // and current shop. Created unconnected; start-up replaces the first two.
    std::unique_ptr<TPGconnection> oMySQL;
    std::unique_ptr<TPGconnection> oZorvConexion;
    std::unique_ptr<TPGconnection> oMySQLconfigtienda;
    std::unique_ptr<TPGconnection> oMySQLtienda;
    // Web-shop values of the current shop (subsystem 16).
    QString cTienda;
    int nIdEmpresa = 0;
    QString cPathEmpDom, cSerieDom, cAlmDom, cLoginEmpresa;

    static constexpr int MODO_BAR = 1;
    static constexpr int MODO_COMIDA_RAPIDA = 2;
    static constexpr int MODO_TIENDA = 3;
    int pda_width_original = 240;
    int pda_width_nuevo = 240;
    int pda_height_original = 320;
    int pda_height_nuevo = 320;
    int pda_modelo = 0;

    TRunInicioVantora* oRunInicioVantora = nullptr;
    std::unique_ptr<THardware> oHardware;
    std::unique_ptr<TDatosemp> oDatosEmp;
    std::unique_ptr<TIniEmpresa> oIniEmpresa;
    // This terminal's row of confitpv (column names in lower case).
    QVariantMap oConfiTPV;
    bool lLoadedConfiTPV = false;
    std::shared_ptr<TModulos> oModulos;
    std::shared_ptr<TSeries> oSeries;
    QString serieDEFECTO;
    QStringList aSeries;
    std::shared_ptr<TAlmacenes> oAlmacenes;
    QVariantList aTreeFamilias;

    const QStringList aIVA{"21.0", "10.0", "5.0", "4.0", "7.5", "2.0", "0.0"};
    const QStringList aFpago{"1. Pendiente de concretar", "2. Contado y Cobrado", "3. Aplazado"};
    const QStringList aTipoArt{"1. Mercadería", "2. Gastos", "3. Servicios a otros", "4. Alquiler", "5.", "6.",
                               "7.", "8.", "9."};
    inline static const QStringList TIPOSCOBPAG{"E. Efectivo",           "H. Cheque",           "T. Transferencia",
                                                "R. Recibo sin aceptar", "L. Let/Rec.aceptados", "P. Pagaré"};
    const QStringList aTipoCobPag = TIPOSCOBPAG;
    const QStringList aTipoAsi{"0. Apertura", "1. General", "2. Regularización", "3. Cierre"};
    int nivelc = 9;
    bool lCalcPMP = true;
    int nColPVP = 4;
    bool lTecnico = false;
    bool lFichaConsulta = false;
    QString cWhereConsulta;
    QString nameTablaConsulta;
    QList<TValor> aParamsConsulta; // values bound to cWhereConsulta's $1, $2 ...
    int nMaxIVASempresa = 6;

    TFuenteLineas oFontLineas, oFontLineasSemiBold, oFontLineasBold;
    int nSizeFont = 8;
    // Grid fonts for a screen of that width: 7 up to 768 pixels, 8 up to 1080, else 9.
    void createFontApp(int nAnchoPantalla);
    // The screen's width in pixels (the screens set it; empty: 1024).
    static std::function<int()> bAnchoPantalla;

    // Forwarding.
    QStringList getAseries() const { return aSeries; }
    QStringList getFpagos() const { return aFpago; }
    QStringList getTiposCobPag() const { return aTipoCobPag; }
    QStringList getTipoAsientos() const { return aTipoAsi; }
    // The edition code of oModulos (the installation's before the menu exists).
    QString getModulo() const;
    void setModulo(const QString& cModulo);
    QString getPicture(const QString& cCampo) const;
    bool isCero(const TDecimal& n) const;
    static bool isDecimal(const TDecimal& n) { return !(n - n.trunc(0)).isZero(); }
    static bool isCeroNumDecimal(const TDecimal& n) { return n.round(6).isZero(); }
    // Text of the collection/payment kind that begins with the letter and "."
    // without its first three characters; "" when none.
    QString getConceptoCobPag(const QString& cLetra) const { return conceptoCobPag(aTipoCobPag, cLetra); }
    static QString conceptoCobPag(const QStringList& aTipos, const QString& cLetra);
    QList<QStringList> getTiposCobPagBrw() const;
    static QString textoLockFile(const QString& cNombre);
    void msgLockFile(const QString& cNombre) const;

    // Accounting of invoices (full re-posting and removal): the context's
    // own slots when set, else the program's postings (on the given
    // connection, the company's when none is given).
    bool contaFraVenta(const QString& cSerie, int nNumero);
    bool contaDelFraVenta(const QString& cSerie, int nNumero, TPGconnection* oCon = nullptr);
    bool contaFraCompra(const QString& cSerie, int nNumero);
    bool contaDelFraCompra(const QString& cSerie, int nNumero);
    // The accounting postings the accounting module installs when the
    // program starts (shell/TContabilizador.h); none: nothing is posted.
    inline static std::shared_ptr<TContabilizador> oContabilizadorPrograma;
    static TContabilizador* contabilizador() { return oContabilizadorPrograma.get(); }

    // A table dataset on the connection (the company's unless given), open;
    // without a table name the stop box MSG_SIN_TABLA and nothing.
    std::unique_ptr<TMySQLdataset> createSQLDataset(const QString& cTabla, TPGconnection* oCon = nullptr);
    std::unique_ptr<TMySQLdataset> openSQL(const QString& cTabla, TPGconnection* oCon = nullptr)
    {
        return createSQLDataset(cTabla, oCon);
    }
    // A memory dataset "oMemQuery" over the rows of the statement (the
    // company connection unless given); empty when it returns no rows.
    std::unique_ptr<TMarrayDataSet> getOmemFromQuery(const QString& cSql, TPGconnection* oCon = nullptr,
                                                      const QList<TValor>& aParams = {});

    // Browse columns by the field they show (their cargo, trimmed, any case).
    // These work on screens and live with them (shell/forms/TPublicBrowse.cpp).
    int getNumColumna(const TBrowse* oBrw, const QString& cCampo) const; // from 1; 0 when none
    // The column's value in the row (from 1; 0 = the current row); "" and a
    // message when no column shows the field.
    QVariant getValueColBrowse(const TBrowse* oBrw, const QString& cCampo, int nFila = 0) const;
    // Writes the value in a browse over an array of rows; false when no column shows the field.
    bool setValueColBrowse(TBrowse* oBrw, const QString& cCampo, const QVariant& uValor, int nFila = 0) const;
    // A memory dataset "oMemBrowse" over a copy of the browse's rows, its
    // fields named after the columns' cargo.
    std::unique_ptr<TMarrayDataSet> getOmemFromBrowse(const TBrowse* oBrw) const;
    // Grid fonts on a browse: every column follows the browse's font, the
    // header takes the semibold one (or the same when lCabeceraSemiBold is false).
    void setFontBrw(TBrowse* oBrw, bool lCabeceraSemiBold, const TFuenteLineas& oFuente) const;
    void setFontNormal(TBrowse* oBrw, bool lCabeceraSemiBold = true) const;
    void setFontSemiBold(TBrowse* oBrw, bool lCabeceraSemiBold = true) const;
    inline static const QString MSG_SIN_COLUMNA = QStringLiteral("Columna cargo: %1 no encontrada");

    // Lookups on the company connection; each value is bound, and a result
    // counts only when exactly one row comes back.
    QList<QPair<QString, QString>> getAvende(bool lPorNombre = false);
    // (unit price, date) of the article's last purchase, of that supplier when
    // one is given; (0, 01/01/2000) when there is none.
    QPair<TDecimal, QDate> getUltPrecioFechaCompra(const QString& cArticulo, const QString& cProveedor = QString());
    QDate getUfventa(const QString& cArticulo);
    QDate getUfcompra(const QString& cArticulo);
    // Sale price of tariff n (1 to 3; 0 for any other n).
    TDecimal getArticuPVP(const QString& cArticulo, int n = 1);
    // Average cost at the date (today when not given).
    TDecimal getArticuPMP(const QString& cArticulo, std::optional<QDate> dFecha = std::nullopt);
    bool isFabricado(const QString& cArticulo);
    bool isCapturable(const QString& cArticulo);
    // True (after its stop box) when the invoice was issued at a point of sale.
    bool checkIsFraTPV(const QString& cSerie, int nNumero);

    // Treasury accounts: cash 570000000 (left out with lSoloBancos) and bank
    // 572000000, then every bank row; a bank with one of those two codes
    // renames the fixed entry instead of adding a row.
    QStringList getAcuentasTesoreriaBancosTexto(bool lSoloBancos = false);
    QList<QPair<QString, QString>> getAcuentasTesoreriaBancos(bool lSoloBancos = false);
    static QList<QPair<QString, QString>> mezclaCuentasTesoreria(const QList<QPair<QString, QString>>& aBancos,
                                                                  bool lSoloBancos);

    // A ledger account of nivelc characters: prefix, zeros, suffix.
    QString BuildCC(const QString& cSufijo, const QString& cPrefijo = QString()) const;
    static QString BuildCC(const QString& cSufijo, const QString& cPrefijo, int nNivel);
    // The two control digits of a Spanish 20-digit account (from ccc, or
    // from entity, office and account when ccc is blank).
    static QString DCbanco(const QString& cCcc, const QString& cEntidad = QString(), const QString& cOficina = QString(),
                           const QString& cCuenta = QString());
    // The two IBAN check digits of a Spanish 20-digit account.
    static QString DCbancoIBAN(const QString& cCcc);

    // Opens the record card of the action on the row of the table that
    // satisfies the condition (values bound as $1, $2 ...). The table must be
    // one of the catalogue's.
    bool consultaFicha(const QString& cTabla, const QString& cWhere, const QString& cAccion,
                       const QList<TValor>& aParams = {});

    // This terminal's configuration row; whether it was found.
    bool loadConfiTPV();
    QString getDefaultAlmacenTerminal() const;

    void loadSeries();
    // The ledger level of the company settings (kept when they give none).
    void tomarNivelContable();
    void loadAlmacenes();
    void showStockAlmacenes(const QString& cArticulo);

    // The access-code prompt: true when the typed code (trimmed) is the one
    // given, or, without one, the terminal's administrator code.
    bool checkClave(const QString& cClave = QString(), const QString& cTitulo = QString());
    // The terminal's administrator code: hashed by the terminal form, in the
    // clear in rows of older data.
    QString getClaveAdmin() const;
    // The technician code (a setting of this installation, kept as a hash).
    bool checkClaveTecnico(const QString& cTitulo = QString());
    // The logged-in user is the administrator: the user ADMIN or a user of
    // the default group.
    bool isAdministrador() const;

    // Layout and logo cache: deletes the layouts and/or the pictures, except
    // the current company's two logo files.
    void delCache(bool lInformes = true, bool lImagenes = true);
    QString getNameLogo() const;
    QString getNameLogoApaisado() const;
    QString getEmpresaActual() const; // code of the current company, lower case

    // Slots of other modules.
    std::function<void(TPublic&)> bLoadSeries;       // fills oSeries, serieDEFECTO and aSeries
    // The series module's loader for every context that sets none of its
    // own (the module installs it when the program starts).
    inline static std::function<void(TPublic&)> bLoadSeriesPrograma;
    std::function<void(TPublic&)> bLoadAlmacenes;    // fills oAlmacenes
    std::function<void(const QString&)> bShowStockAlmacenes;
    // The warehouse module's loader and stock dialog for every context that
    // sets none of its own (the module installs them when the program starts).
    inline static std::function<void(TPublic&)> bLoadAlmacenesPrograma;
    inline static std::function<void(const QString&)> bShowStockAlmacenesPrograma;
    std::function<bool(const QString& cSerie, int nNumero, bool lBorrar)> bContaFraVenta;
    std::function<bool(const QString& cSerie, int nNumero, bool lBorrar)> bContaFraCompra;
    std::function<void(const QString& cAccion)> bEjecutarAccion; // the menu dispatcher
    // The code prompt: true when the code typed matched cEsperada (a stored
    // hash or a code in the clear). The screens set it; empty: a masked
    // prompt of the user-interface port.
    static std::function<bool(const QString& cTitulo, const QString& cEsperada)> bPideClave;

    inline static const QString TITULO_CLAVE = QStringLiteral("Introduzca clave del administrador");
    inline static const QString TITULO_CLAVE_TECNICO = QStringLiteral("Introduzca clave del servicio técnico");
    inline static const QString MSG_SIN_TABLA = QStringLiteral("Error técnico en createSQLDataset sin nombre tabla");
    inline static const QString MSG_FICHA_NO_ENCONTRADA = QStringLiteral("La ficha no se encuentra");
    inline static const QString MSG_FRA_TPV = QStringLiteral(
        "No se pueden realizar acciones de cobro en un vencimiento del TPV de ventas.\r\n\r\n"
        "           *** Utilice la opción del Menú [ TPV -> Gestión de cobros TPV ] ***");
    inline static const QString TITULO_FRA_TPV = QStringLiteral("¡ Atención !");

private:
    TPGconnection* conEmpresa() const { return oMySQL.get(); }
    static bool pideClave(const QString& cTitulo, const QString& cEsperada);
};

// The global context of the program (set by start-up, or by a test).
extern TPublic* oP;

// Last day of the month: the highest of 31, 30, 29, 28, 27 that makes a valid date.
int ULTDIA(int nMes, int nAnio);
// Checks a Spanish tax id, with the messages of the tax-id check; a blank id
// is accepted after an alert, an invalid one when the user says so.
bool CHECKNIF(const QString& cNif);
