/*
 * Implements the program-wide object reached through oP. It owns the hardware object and the
 * database connections: the company connection, the configuration schema, and two for the shop. It
 * also sets the grid fonts from the screen width. Its helpers read articles, sellers, banks and
 * invoices from the company connection, compute Spanish account control digits and IBAN check
 * digits, and ask for passwords. Many operations first call an optional function slot and fall
 * back to the built-in path only when that slot is empty. Queries go through filas and unaFila, so
 * a missing connection or a failed statement gives zero, an invalid date or false rather than an
 * error.
 */
#include "shell/TPublic.h"

#include "base/TCadenas.h"
#include "base/TCif.h"
#include "base/TClaveAcceso.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TCatalogo.h"
#include "db/TConexionBD.h"
#include "db/TIniEmpresa.h"
#include "db/TMarrayDataSet.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "shell/TAjustesLocales.h"
#include "shell/TContabilizador.h"
#include "shell/TDatosemp.h"
#include "shell/TModulos.h"
#include "shell/TUsuarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The destructor clears this pointer only when the object being destroyed is the one it points to.
TPublic* oP = nullptr;
std::function<bool(const QString&, const QString&)> TPublic::bPideClave;
// The constructor reads this slot, so it only has an effect when it is set before the TPublic
// object is built.
std::function<int()> TPublic::bAnchoPantalla;

namespace {

// These are the fixed nine-character treasury codes that mezclaCuentasTesoreria puts before the
// bank rows and compares padded bank codes against.
const QString kCaja = QStringLiteral("570000000");
const QString kBanco = QStringLiteral("572000000");

// The rows of a statement on a connection, or an empty list when it failed.
QList<QList<TValor>> filas(TPGconnection* oCon, const QString& cSql, const QList<TValor>& aParams)
{
    // A null or disconnected connection returns the same empty list as a failed statement or an
    // empty result, so callers cannot tell these cases apart.
    if (!oCon || !oCon->lConnect())
        return {};
    TQuery q(oCon);
    if (!q.Query(cSql, aParams))
        return {};
    return q.aRes();
}

// The single row of a statement; nullopt unless exactly one came back.
std::optional<QList<TValor>> unaFila(TPGconnection* oCon, const QString& cSql, const QList<TValor>& aParams)
{
    const QList<QList<TValor>> a = filas(oCon, cSql, aParams);
    // Two or more rows are rejected just like none, so a duplicated key makes every getter below
    // return its default value.
    if (a.size() != 1)
        return std::nullopt;
    return a.first();
}

} // namespace

TPublic::TPublic()
{
    oHardware = std::make_unique<THardware>();
    oMySQL = std::make_unique<TPGconnection>();
    // The configuration schema and the shop database are set up on the local server here; oMySQL
    // and oMySQLtienda are built without settings.
    oZorvConexion = std::make_unique<TPGconnection>(TConexionBD::HOST_LOCAL, 5432, QStringLiteral("postgres"),
                                                    TPGconnection::PASSWORD_DEFECTO, QStringLiteral("postgres"),
                                                    TCatalogo::ESQUEMA_CONFIG);
    oMySQLconfigtienda = std::make_unique<TPGconnection>(TConexionBD::HOST_LOCAL, 5432, QStringLiteral("postgres"),
                                                         TPGconnection::PASSWORD_DEFECTO, QStringLiteral("tienda"));
    oMySQLtienda = std::make_unique<TPGconnection>();
    // When the slot is empty, a width of 1024 is used, which gives font size 8.
    createFontApp(bAnchoPantalla ? bAnchoPantalla() : 1024);
}

TPublic::~TPublic()
{
    if (oP == this)
        oP = nullptr;
}

void TPublic::End()
{
    // Only the company connection is ended here.
    if (oMySQL)
        oMySQL->End();
}

void TPublic::createFontApp(int nAnchoPantalla)
{
    // For example, a width of 768 gives 7, 1024 gives 8 and 1920 gives 9. Only the weight (400,
    // 700 or 900) and the family differ between the three fonts.
    nSizeFont = nAnchoPantalla <= 768 ? 7 : nAnchoPantalla <= 1080 ? 8 : 9;
    oFontLineas = {QStringLiteral("Segoe UI"), 400, nSizeFont};
    oFontLineasSemiBold = {QStringLiteral("Segoe UI Semibold"), 700, nSizeFont};
    oFontLineasBold = {QStringLiteral("Segoe UI"), 900, nSizeFont};
}

QString TPublic::getModulo() const
{
    // Before the menu object exists, the edition comes from the local settings and is not
    // upper-cased here.
    return oModulos ? oModulos->getNombreModulo().toUpper() : TAjustesLocales().getModulo();
}

void TPublic::setModulo(const QString& cModulo)
{
    // This does nothing until oModulos exists.
    if (oModulos)
        oModulos->setNombreModulo(cModulo.trimmed().toUpper());
}

QString TPublic::getPicture(const QString& cCampo) const
{
    return oDatosEmp ? oDatosEmp->oListaPicture.getPict(cCampo) : QString();
}

bool TPublic::isCero(const TDecimal& n) const
{
    // Without company data, a value counts as zero when it rounds to zero at two decimals, so
    // 0.004 is zero.
    return oDatosEmp ? oDatosEmp->isCero(TValor(n)) : n.round(2).isZero();
}

QString TPublic::conceptoCobPag(const QStringList& aTipos, const QString& cLetra)
{
    // The letter is trimmed and matched case-sensitively against the text before the dot. For
    // example, the entry "T. Talón" with letter " T " matches on "T." and returns the text from
    // index 3, which is "Talón".
    const QString c = cLetra.trimmed();
    if (c.isEmpty())
        return QString();
    for (const QString& t : aTipos)
        if (t.startsWith(c + u'.'))
            return t.mid(3);
    return QString();
}

QList<QStringList> TPublic::getTiposCobPagBrw() const
{
    QList<QStringList> a;
    // Each type becomes a one-column row for a browse.
    for (const QString& t : aTipoCobPag)
        a << QStringList{t};
    return a;
}

QString TPublic::textoLockFile(const QString& cNombre)
{
    return QStringLiteral("El fichero [") + cNombre + QStringLiteral("] está ocupado por otro usuario.\r\n\r\n") +
           QStringLiteral("Vuelva a intentar grabarlo de nuevo.");
}

void TPublic::msgLockFile(const QString& cNombre) const
{
    MSGSTOP(textoLockFile(cNombre), TITULO_ATENCION);
}

bool TPublic::contaFraVenta(const QString& cSerie, int nNumero)
{
    // A filled slot takes precedence over the contabilizador; its third argument is false to post
    // the invoice and true to remove its entry. With neither available, the result is false.
    if (bContaFraVenta)
        return bContaFraVenta(cSerie, nNumero, false);
    return contabilizador() && contabilizador()->fraVenta(cSerie, nNumero, false);
}

bool TPublic::contaDelFraVenta(const QString& cSerie, int nNumero, TPGconnection* oCon)
{
    if (bContaFraVenta)
        return bContaFraVenta(cSerie, nNumero, true);
    // Only this built-in path passes oCon on; the slot never receives the connection.
    return contabilizador() && contabilizador()->fraVenta(cSerie, nNumero, true, oCon);
}

bool TPublic::contaFraCompra(const QString& cSerie, int nNumero)
{
    if (bContaFraCompra)
        return bContaFraCompra(cSerie, nNumero, false);
    return contabilizador() && contabilizador()->fraCompra(cSerie, nNumero, false);
}

bool TPublic::contaDelFraCompra(const QString& cSerie, int nNumero)
{
    if (bContaFraCompra)
        return bContaFraCompra(cSerie, nNumero, true);
    return contabilizador() && contabilizador()->fraCompra(cSerie, nNumero, true);
}

std::unique_ptr<TMySQLdataset> TPublic::createSQLDataset(const QString& cTabla, TPGconnection* oCon)
{
    // A blank table name shows an alert and returns null. Otherwise the name is trimmed, the
    // company connection is used by default, and the dataset is opened before it is returned.
    if (cTabla.trimmed().isEmpty()) {
        MSGSTOP(MSG_SIN_TABLA, TITULO_ATENCION);
        return nullptr;
    }
    auto o = std::make_unique<TMySQLdataset>(oCon ? oCon : conEmpresa(), cTabla.trimmed());
    o->Open();
    return o;
}

std::unique_ptr<TMarrayDataSet> TPublic::getOmemFromQuery(const QString& cSql, TPGconnection* oCon,
                                                          const QList<TValor>& aParams)
{
    TPGconnection* c = oCon ? oCon : conEmpresa();
    // Null is returned for no connection, a failed statement or zero rows. Otherwise the column
    // names come from the result structure and each row is wrapped as a TFila.
    if (!c || !c->lConnect())
        return nullptr;
    TQuery q(c);
    if (!q.Query(cSql, aParams) || q.nRows() == 0)
        return nullptr;
    QStringList aNombres;
    for (const TCampoSQL& f : q.aStruct())
        aNombres << f.cNombre;
    QList<TFila> aFilas;
    for (const QList<TValor>& f : q.aRes())
        aFilas << TFila(f);
    return std::make_unique<TMarrayDataSet>(QStringLiteral("oMemQuery"), aFilas, aNombres);
}

QList<QPair<QString, QString>> TPublic::getAvende(bool lPorNombre)
{
    QList<QPair<QString, QString>> a;
    // The ORDER BY column is always one of two fixed literals and is never taken from input.
    const QString cSql = QStringLiteral("SELECT vende,nomvende FROM vende ORDER BY ") +
                         (lPorNombre ? QStringLiteral("nomvende") : QStringLiteral("vende"));
    for (const QList<TValor>& f : filas(conEmpresa(), cSql, {}))
        a << qMakePair(f.value(0).toTexto(), f.value(1).toTexto());
    return a;
}

QPair<TDecimal, QDate> TPublic::getUltPrecioFechaCompra(const QString& cArticulo, const QString& cProveedor)
{
    // An article never bought: nothing, dated long ago (never in the future).
    QPair<TDecimal, QDate> r{TDecimal(0), QDate(2000, 1, 1)};
    // Only 'EC' lines are read; the newest by date and then by id wins. The unit price is the line
    // total divided by the quantity, for example 30 / 4 = 7.5, and it is 0 when either value is 0.
    QString cSql = QStringLiteral(
        "SELECT fechamov, CASE WHEN tlinea = 0 OR cantidad = 0 THEN 0 ELSE tlinea / cantidad END AS preciounitario "
        "FROM lineasdoc WHERE tipodoc = 'EC' AND codart = $1");
    QList<TValor> aParams{TValor(cArticulo.trimmed())};
    // The supplier filter is added, with $2, only when a supplier is given.
    if (!cProveedor.trimmed().isEmpty()) {
        cSql += QStringLiteral(" AND codigoclipro = $2");
        aParams << TValor(cProveedor.trimmed());
    }
    cSql += QStringLiteral(" ORDER BY fechamov DESC, id DESC LIMIT 1");
    if (const auto f = unaFila(conEmpresa(), cSql, aParams)) {
        r.first = f->value(1).toDecimal();
        r.second = f->value(0).toFecha();
    }
    return r;
}

QDate TPublic::getUfventa(const QString& cArticulo)
{
    const auto f = unaFila(conEmpresa(), QStringLiteral("SELECT ufventa FROM varticu WHERE codart = $1"),
                           {TValor(cArticulo.trimmed())});
    // No row, or more than one row, gives an invalid QDate.
    return f ? f->value(0).toFecha() : QDate();
}

QDate TPublic::getUfcompra(const QString& cArticulo)
{
    const auto f = unaFila(conEmpresa(), QStringLiteral("SELECT ufcompra FROM varticu WHERE codart = $1"),
                           {TValor(cArticulo.trimmed())});
    return f ? f->value(0).toFecha() : QDate();
}

TDecimal TPublic::getArticuPVP(const QString& cArticulo, int n)
{
    if (n < 1 || n > 3) // only three tariffs exist: pvp1 .. pvp3
        return TDecimal(0);
    // The column number is placed in the SQL only after the range check above, so it is always
    // pvp1, pvp2 or pvp3.
    const auto f = unaFila(conEmpresa(), QStringLiteral("SELECT pvp%1 FROM articu WHERE codart = $1").arg(n),
                           {TValor(cArticulo.trimmed())});
    return f ? f->value(0).toDecimal() : TDecimal(0);
}

TDecimal TPublic::getArticuPMP(const QString& cArticulo, std::optional<QDate> dFecha)
{
    const QDate d = dFecha ? *dFecha : TReloj::hoy();
    std::optional<QList<TValor>> f;
    // When manualPMP is set, the stored pmpini is returned; otherwise the database function is
    // called for the date, which defaults to today. An invalid date is sent as a null parameter.
    if (oDatosEmp && oDatosEmp->manualPMP)
        f = unaFila(conEmpresa(), QStringLiteral("SELECT pmpini FROM articu WHERE codart = $1"),
                    {TValor(cArticulo.trimmed())});
    else
        f = unaFila(conEmpresa(), QStringLiteral("SELECT func_vpmpgeneral($1::varchar, $2::date)"),
                    {TValor(cArticulo.trimmed()), d.isValid() ? TValor(d) : TValor()});
    return f ? f->value(0).toDecimal() : TDecimal(0);
}

bool TPublic::isFabricado(const QString& cArticulo)
{
    // An article counts as manufactured when exactly one row with its code exists in escanda.
    return unaFila(conEmpresa(), QStringLiteral("SELECT escanda FROM escanda WHERE escanda = $1"),
                   {TValor(cArticulo.trimmed())})
        .has_value();
}

bool TPublic::isCapturable(const QString& cArticulo)
{
    const auto f = unaFila(conEmpresa(), QStringLiteral("SELECT captura FROM articu WHERE codart = $1"),
                           {TValor(cArticulo.trimmed())});
    // The trimmed, upper-cased captura text must start with S, so " si" counts as true.
    return f && TRIMUPPER(f->value(0).toTexto()).startsWith(u'S');
}

bool TPublic::checkIsFraTPV(const QString& cSerie, int nNumero)
{
    const auto f = unaFila(
        conEmpresa(),
        QStringLiteral("SELECT modulo FROM faccli WHERE seriefac = $1 AND numfac = $2 AND tipodoc = 'SV'"),
        {TValor(cSerie.trimmed()), TValor(nNumero)});
    // True means the invoice is an SV invoice whose modulo starts with TPV; the stop message has
    // already been shown when true is returned.
    if (!f || !TRIMUPPER(f->value(0).toTexto()).startsWith(QStringLiteral("TPV")))
        return false;
    MSGSTOP(MSG_FRA_TPV, TITULO_FRA_TPV);
    return true;
}

QList<QPair<QString, QString>> TPublic::mezclaCuentasTesoreria(const QList<QPair<QString, QString>>& aBancos,
                                                               bool lSoloBancos)
{
    QList<QPair<QString, QString>> a;
    // The order is cash (unless only banks were asked for), then the general bank, then the bank
    // rows in the order given.
    if (!lSoloBancos)
        a << qMakePair(kCaja, QStringLiteral("Caja general efectivo"));
    a << qMakePair(kBanco, QStringLiteral("Banco general"));
    for (const auto& b : aBancos) {
        const QString cCodigo = PADR(b.first.trimmed(), 9);
        // A bank row whose padded code equals a fixed code only renames that fixed entry. When
        // lSoloBancos drops the cash entry, a row with the cash code finds nothing to rename and
        // is dropped as well.
        if (cCodigo == kCaja || cCodigo == kBanco) {
            for (auto& fijo : a)
                if (fijo.first == cCodigo)
                    fijo.second = b.second.trimmed();
            continue;
        }
        a << qMakePair(b.first.trimmed(), b.second.trimmed());
    }
    return a;
}

QList<QPair<QString, QString>> TPublic::getAcuentasTesoreriaBancos(bool lSoloBancos)
{
    QList<QPair<QString, QString>> aBancos;
    for (const QList<TValor>& f : filas(conEmpresa(), QStringLiteral("SELECT cbanco, nbanco FROM banco ORDER BY id"), {}))
        aBancos << qMakePair(f.value(0).toTexto(), f.value(1).toTexto());
    return mezclaCuentasTesoreria(aBancos, lSoloBancos);
}

QStringList TPublic::getAcuentasTesoreriaBancosTexto(bool lSoloBancos)
{
    QStringList a;
    for (const auto& c : getAcuentasTesoreriaBancos(lSoloBancos))
        a << PADR(c.first, 9) + QStringLiteral(" - ") + c.second;
    return a;
}

QString TPublic::BuildCC(const QString& cSufijo, const QString& cPrefijo, int nNivel)
{
    // For example, suffix "15", prefix "430" and level 9 leave 4 zeros, giving "430000015". When
    // the prefix and suffix are already longer than the level, no zeros are added and nothing is
    // cut.
    const int nCeros = nNivel - static_cast<int>(cPrefijo.size() + cSufijo.size());
    return cPrefijo + QString(qMax(0, nCeros), u'0') + cSufijo;
}

QString TPublic::BuildCC(const QString& cSufijo, const QString& cPrefijo) const
{
    // nivelc is the level that tomarNivelContable takes from the company data.
    return BuildCC(cSufijo, cPrefijo, nivelc);
}

namespace {

// One control digit over a string of digits, weights from the right.
QChar digitoControl(const QString& cDigitos)
{
    // Weights are applied from the rightmost digit, and at most ten digits are used. For example,
    // "1" sums to 6, 11 - 6 = 5, so the digit is '5'. A result of 10 maps to '1' and 11 maps to
    // '0'.
    static const int aPesos[] = {6, 3, 7, 9, 10, 5, 8, 4, 2, 1};
    int nSuma = 0;
    int p = 0;
    for (qsizetype i = cDigitos.size() - 1; i >= 0 && p < 10; --i, ++p)
        nSuma += cDigitos[i].digitValue() * aPesos[p];
    const int d = 11 - nSuma % 11;
    return d == 10 ? u'1' : d == 11 ? u'0' : QChar(u'0' + d);
}

} // namespace

QString TPublic::DCbanco(const QString& cCcc, const QString& cEntidad, const QString& cOficina, const QString& cCuenta)
{
    QString e = cEntidad, o = cOficina, c = cCuenta;
    // A 20-digit account overrides the separate parts: entity is characters 0-3, office 4-7, and
    // the account 10-19; positions 8-9 hold the control digits and are skipped.
    if (!cCcc.trimmed().isEmpty()) {
        const QString t = cCcc.trimmed();
        e = t.mid(0, 4);
        o = t.mid(4, 4);
        c = t.mid(10, 10);
    }
    // The first digit covers the entity and office, and the second covers the account number.
    return QString(digitoControl(e + o)) + digitoControl(c);
}

QString TPublic::DCbancoIBAN(const QString& cCcc)
{
    const QString t = cCcc.trimmed();
    // Remainder modulo 97 carried in pieces: ISO 13616 with "ES" as 1428 and "00".
    const QString aTrozos[] = {t.mid(0, 8), t.mid(8, 6), t.mid(14, 6), QStringLiteral("142800")};
    long long nResto = 0;
    for (const QString& trozo : aTrozos) {
        // The previous remainder is always below 97, so it fits in two digits. With the next piece
        // of at most 8 digits, each number stays within 10 digits, well inside a long long.
        const QString cNumero = (nResto == 0 ? QString() : QString::number(nResto).rightJustified(2, u'0')) + trozo;
        nResto = cNumero.toLongLong() % 97;
    }
    // For example, a final remainder of 96 gives "02".
    return QString::number(98 - nResto).rightJustified(2, u'0');
}

bool TPublic::consultaFicha(const QString& cTabla, const QString& cWhere, const QString& cAccion,
                            const QList<TValor>& aParams)
{
    // The table must be in the catalogue. The where text is inserted as given, and aParams are
    // bound to it for the LIMIT 1 existence check.
    const TDefTabla* def = TCatalogo::tabla(cTabla.trimmed());
    if (!def) {
        MSGALERT(MSG_FICHA_NO_ENCONTRADA, TITULO_ATENCION);
        return false;
    }
    const QString cSql = QStringLiteral("SELECT 1 FROM ") + def->nombreSQL() +
                         (cWhere.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + cWhere) +
                         QStringLiteral(" LIMIT 1");
    if (filas(conEmpresa(), cSql, aParams).isEmpty()) {
        MSGALERT(MSG_FICHA_NO_ENCONTRADA, TITULO_ATENCION);
        return false;
    }
    // These fields describe the record to show and stay set only while bEjecutarAccion runs. They
    // are cleared afterwards even when the slot is empty, and true is still returned in that case.
    lFichaConsulta = true;
    cWhereConsulta = cWhere;
    nameTablaConsulta = def->nombreSQL();
    aParamsConsulta = aParams;
    if (bEjecutarAccion)
        bEjecutarAccion(cAccion);
    lFichaConsulta = false;
    cWhereConsulta.clear();
    nameTablaConsulta.clear();
    aParamsConsulta.clear();
    return true;
}

bool TPublic::loadConfiTPV()
{
    // The settings and the flag are reset first, so a failed load never leaves the previous
    // terminal's settings behind.
    oConfiTPV.clear();
    lLoadedConfiTPV = false;
    if (!oHardware || !oZorvConexion || !oZorvConexion->lConnect())
        return false;
    TQuery q(oZorvConexion.get());
    // The row is matched by this terminal's id, taking the lowest id first; the column names
    // become lower-case keys.
    if (!q.Query(QStringLiteral("SELECT * FROM confitpv WHERE nidpc = $1 ORDER BY id LIMIT 1"),
                 {TValor(oHardware->idUniqueTerminal)}) ||
        q.nRows() == 0)
        return false;
    for (int c = 0; c < q.nFields(); ++c)
        oConfiTPV.insert(q.aStruct()[c].cNombre.toLower(), q.valor(0, c).toVariant());
    lLoadedConfiTPV = true;
    oHardware->setTPV(oConfiTPV);
    return true;
}

QString TPublic::getDefaultAlmacenTerminal() const
{
    // Two spaces are returned before a successful load; afterwards it is the last two characters
    // of calm, so "001" gives "01".
    if (!lLoadedConfiTPV)
        return QStringLiteral("  ");
    return oConfiTPV.value(QStringLiteral("calm")).toString().right(2);
}

void TPublic::tomarNivelContable()
{
    // Only a positive level replaces the current one.
    if (oDatosEmp && oDatosEmp->p_nivelc > 0)
        nivelc = oDatosEmp->p_nivelc;
}

void TPublic::loadSeries()
{
    // The edition's slot takes precedence over the program's slot.
    if (bLoadSeries)
        bLoadSeries(*this);
    else if (bLoadSeriesPrograma)
        bLoadSeriesPrograma(*this);
    if (aSeries.size() == 1) // a list of one is shown as a choice of two equal codes
        aSeries << aSeries.first();
}

void TPublic::loadAlmacenes()
{
    if (bLoadAlmacenes)
        bLoadAlmacenes(*this);
    else if (bLoadAlmacenesPrograma)
        bLoadAlmacenesPrograma(*this);
}

void TPublic::showStockAlmacenes(const QString& cArticulo)
{
    if (bShowStockAlmacenes)
        bShowStockAlmacenes(cArticulo);
    else if (bShowStockAlmacenesPrograma)
        bShowStockAlmacenesPrograma(cArticulo);
}

bool TPublic::pideClave(const QString& cTitulo, const QString& cEsperada)
{
    if (bPideClave)
        return bPideClave(cTitulo, cEsperada);
    // The fallback is a password edit dialog: cancelling returns false, and the entry is compared
    // through CLAVEACEPTADA.
    QVariant v = QString();
    if (!MSGEDIT(cTitulo, cTitulo, v, {{QStringLiteral("password"), true}}))
        return false;
    return CLAVEACEPTADA(v.toString(), cEsperada);
}

QString TPublic::getClaveAdmin() const
{
    return oConfiTPV.value(QStringLiteral("codigoadmin")).toString().trimmed();
}

bool TPublic::checkClave(const QString& cClave, const QString& cTitulo)
{
    // An empty key means the administrator code from the terminal settings, which is empty until
    // loadConfiTPV succeeds.
    const QString cEsperada = cClave.isEmpty() ? getClaveAdmin() : cClave.trimmed();
    return pideClave(cTitulo.isEmpty() ? TITULO_CLAVE : cTitulo, cEsperada);
}

bool TPublic::checkClaveTecnico(const QString& cTitulo)
{
    TAjustesLocales ajustes;
    // The expected value is the technician hash kept in the local settings.
    return pideClave(cTitulo.isEmpty() ? TITULO_CLAVE_TECNICO : cTitulo, ajustes.hashClaveTecnicoAsegurado());
}

bool TPublic::isAdministrador() const
{
    // Without the menu object, nobody is an administrator.
    if (!oModulos)
        return false;
    const QString cUsuario = oModulos->cUsuarioLogin;
    // A login that isPermitido rejects counts as an administrator straight away. Otherwise the
    // user list is loaded from the configuration schema, and the user must exist and belong to a
    // group that isGrupoPermitido rejects.
    if (!TModulos::isUsuPermitido(cUsuario))
        return true;
    TUsuarios u(oZorvConexion.get());
    u.loadDatosUsuarios();
    return u.isExistUsuario(cUsuario) && !TModulos::isGrupoPermitido(u.getGrupo(cUsuario));
}

QString TPublic::getEmpresaActual() const
{
    // The company data's code wins, lower-cased. Otherwise the database name is used, with the
    // company prefix removed when present.
    if (oDatosEmp && !oDatosEmp->p_empact.isEmpty())
        return oDatosEmp->p_empact.toLower();
    QString e = oMySQL ? oMySQL->cDatabase() : QString();
    return e.startsWith(TCatalogo::PREFIJO_EMPRESA) ? e.mid(TCatalogo::PREFIJO_EMPRESA.size()) : e;
}

QString TPublic::getNameLogo() const
{
    return QStringLiteral("logo_") + getEmpresaActual() + QStringLiteral(".jpg");
}

QString TPublic::getNameLogoApaisado() const
{
    return QStringLiteral("logoapaisado_") + getEmpresaActual() + QStringLiteral(".jpg");
}

void TPublic::delCache(bool lInformes, bool lImagenes)
{
    const QDir d(TDatosemp::carpetaCache());
    // Names are compared in lower case, so the logo names match whatever their case on disk.
    const QString cLogo = getNameLogo().toLower();
    const QString cApaisado = getNameLogoApaisado().toLower();
    const QFileInfoList aFicheros = d.entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& f : aFicheros) {
        const QString cNombre = f.fileName().toLower();
        const QString cExt = f.suffix().toLower();
        bool lBorrar = false;
        // The clinic's logo of the waiting-room kiosk ("logo.jpg") stays with
        // the company's two: nothing would put it back.
        if (lImagenes && cExt == u"jpg")
            lBorrar = cNombre != cLogo && cNombre != cApaisado && cNombre != u"logo.jpg";
        // Report files are any three-letter extension starting with "l". With both flags set, a
        // file is removed when either rule marks it.
        if (lInformes && cExt.size() == 3 && cExt.startsWith(u'l'))
            lBorrar = true;
        if (lBorrar)
            QFile::remove(f.absoluteFilePath());
    }
}

int ULTDIA(int nMes, int nAnio)
{
    // Days are tried from 31 downwards, so February 2024 gives 29. An invalid month gives 0.
    for (int d : {31, 30, 29, 28, 27})
        if (QDate(nAnio, nMes, d).isValid())
            return d;
    return 0;
}

bool CHECKNIF(const QString& cNif)
{
    // An empty document is reported but still accepted, so the result is true.
    if (cNif.trimmed().isEmpty()) {
        MSGALERT(QStringLiteral("El CIF, NIF, NIE está vacío"), TITULO_ATENCION);
        return true;
    }
    TCif oCif(cNif);
    if (!oCif.checkCifNifNie()) {
        MSGSTOP(oCif.getMsg(), QStringLiteral("Error en el documento"));
        // The user decides whether an invalid document is accepted anyway.
        return MSGNOYES(QStringLiteral("¿Desea considerar correcto el CIF introducido de todas formas?"),
                        QStringLiteral("Decida qué hacer..."));
    }
    // A valid document can still carry a warning, which is shown without rejecting it.
    if (oCif.lAviso)
        MSGALERT(oCif.getMsg(), TITULO_ATENCION);
    return true;
}
