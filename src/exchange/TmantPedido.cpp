/*
 * Drives the web-shop order page. It logs in on two shared PostgreSQL sessions, one on the shop
 * directory schema and one on the shop's own schema, then lists, deletes, prints and transfers the
 * shop's orders. loginZorvWebShop must succeed before create, which builds the transfer object,
 * loads the shop's directory row into oMemDatosemp_ and writes its logo into this controller's
 * temporary folder, where printPedido later reads it. The static counter nVeces_ tracks how many
 * controllers are logged in, and cerrarConexiones disconnects the shared sessions only when it is
 * zero. The stored login is a JSON array of three libsodium secretbox values in an INI file,
 * sealed with a random key kept in a file of its own.
 */
#include "exchange/TmantPedido.h"

#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TCatalogo.h"
#include "db/TConexionBD.h"
#include "db/TPGconnection.h"
#include "db/TMySQLquery.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "exchange/TIniEmpresaWebShop.h"
#include "exchange/TtraspasaVantora.h"
#include "shell/TPublic.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

namespace {

// The stored login sits under key "login" of this section, as one compact JSON array.
const QString kSeccionLogin = QStringLiteral("EXPORT");
const QString kClaveLogin = QStringLiteral("login");

// An empty folder means the data folder, so guardarLogin, leerLogin and the key file always
// resolve to the same place.
QString carpetaLogin(const QString& c) { return c.isEmpty() ? RUTADATOS() : c; }

// This installation's key for the stored login: 32 random bytes in a file
// of mode 0600, made on first use.
QByteArray claveInstalacion(const QString& cCarpeta, bool lCrear)
{
    const QString cRuta = QDir(carpetaLogin(cCarpeta)).filePath(TmantPedido::FICHERO_CLAVE);
    QFile f(cRuta);
    if (f.open(QIODevice::ReadOnly)) {
        // Reading one byte past the key size makes a longer file fail the size test too. An
        // existing file of any size other than crypto_secretbox_KEYBYTES (32) gives an empty key
        // and is not replaced.
        const QByteArray k = f.read(crypto_secretbox_KEYBYTES + 1);
        if (k.size() == crypto_secretbox_KEYBYTES)
            return k;
        return {};
    }
    // Readers pass lCrear false, so a login file whose key file is gone reads as no login instead
    // of getting a fresh key that could not open it.
    if (!lCrear || sodium_init() < 0)
        return {};
    QByteArray k(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(k.data(), size_t(k.size()));
    // O_EXCL makes creation fail if the file appeared since the read attempt, so an existing key
    // is never overwritten. The 0600 mode applies only at creation.
    const int fd = ::open(QFile::encodeName(cRuta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    // A short write returns an empty key, and the partial file then fails the size test on later
    // reads.
    const bool lOk = ::write(fd, k.constData(), size_t(k.size())) == k.size();
    ::close(fd);
    return lOk ? k : QByteArray();
}

// Seals with a fresh random nonce on each call and returns base64 of nonce, MAC and ciphertext.
// For "abc" that is 24 + 16 + 3 = 43 bytes, or 60 base64 characters. Callers must have run
// sodium_init.
QString cifrar(const QString& c, const QByteArray& k)
{
    const QByteArray claro = c.toUtf8();
    QByteArray nonce(crypto_secretbox_NONCEBYTES, '\0');
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    QByteArray caja(int(crypto_secretbox_MACBYTES) + claro.size(), '\0');
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(caja.data()),
                          reinterpret_cast<const unsigned char*>(claro.constData()), quint64(claro.size()),
                          reinterpret_cast<const unsigned char*>(nonce.constData()),
                          reinterpret_cast<const unsigned char*>(k.constData()));
    return QString::fromLatin1((nonce + caja).toBase64());
}

bool descifrar(const QString& c, const QByteArray& k, QString& cClaro)
{
    const QByteArray b = QByteArray::fromBase64(c.toLatin1());
    // Anything shorter than nonce plus MAC (40 bytes) cannot be a sealed value.
    if (b.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return false;
    // The plaintext is what remains after the 24-byte nonce and the 16-byte MAC. A wrong key or
    // altered text fails the MAC check and leaves cClaro untouched.
    QByteArray claro(b.size() - int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES), '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(claro.data()),
                                   reinterpret_cast<const unsigned char*>(b.constData()) + crypto_secretbox_NONCEBYTES,
                                   quint64(b.size()) - crypto_secretbox_NONCEBYTES,
                                   reinterpret_cast<const unsigned char*>(b.constData()),
                                   reinterpret_cast<const unsigned char*>(k.constData()))
        != 0)
        return false;
    cClaro = QString::fromUtf8(claro);
    return true;
}

TFilasWeb filasWeb(const TQuery& q)
{
    TFilasWeb f;
    // Column names are lowercased so that TFilasWeb::valor lookups with lowercase names match
    // whatever case the query returned.
    for (const auto& c : q.aStruct())
        f.aColumnas << c.cNombre.toLower();
    f.aFilas = q.aRes();
    return f;
}

} // namespace

// cUrlWebShop is read once, from the data folder, when the controller is built.
TmantPedido::TmantPedido(TPublic* p) : cUrlWebShop(urlWebShop()), p_(p) {}

TmantPedido::~TmantPedido() { end(); }

// Both shared sessions live in TPublic; with no TPublic, every caller gets null.
TPGconnection* TmantPedido::conTienda() const { return p_ ? p_->oMySQLtienda.get() : nullptr; }
TPGconnection* TmantPedido::conDirectorio() const { return p_ ? p_->oMySQLconfigtienda.get() : nullptr; }

// ---------------------------------------------------------------- stored login

bool TmantPedido::guardarLogin(const QString& cUsuario, const QString& cClave, const QString& cIdPC,
                               const QString& cCarpeta)
{
    // The random bytes for the key and the nonces need libsodium initialised; repeated calls do no
    // harm.
    if (sodium_init() < 0)
        return false;
    const QByteArray k = claveInstalacion(cCarpeta, true);
    if (k.isEmpty())
        return false;
    // Each value gets its own nonce, so equal user and password still store different strings.
    QJsonArray a{cifrar(cUsuario, k), cifrar(cClave, k), cifrar(cIdPC, k)};
    TIni ini;
    ini.escribirTexto(kSeccionLogin, kClaveLogin, QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)));
    return ini.guardar(QDir(carpetaLogin(cCarpeta)).filePath(FICHERO_LOGIN), true);
}

bool TmantPedido::leerLogin(QString& cUsuario, QString& cClave, QString& cIdPC, const QString& cCarpeta)
{
    const QString cRuta = QDir(carpetaLogin(cCarpeta)).filePath(FICHERO_LOGIN);
    // sodium_init is still needed here because descifrar calls the library.
    if (!QFile::exists(cRuta) || sodium_init() < 0)
        return false;
    const QByteArray k = claveInstalacion(cCarpeta, false);
    if (k.isEmpty())
        return false;
    TIni ini(cRuta);
    const QJsonArray a = QJsonDocument::fromJson(ini.leerTexto(kSeccionLogin, kClaveLogin).toUtf8()).array();
    // Anything but a three-element array reads as no stored login, including a missing key or
    // malformed JSON.
    if (a.size() != 3)
        return false;
    return descifrar(a.at(0).toString(), k, cUsuario) && descifrar(a.at(1).toString(), k, cClave)
           && descifrar(a.at(2).toString(), k, cIdPC);
}

void TmantPedido::configurarConexiones(TPublic& p, const QString& cCarpeta)
{
    TConexionBD c(FICHERO_SERVIDOR, DATABASE_TIENDA);
    if (!cCarpeta.isEmpty())
        c.setCarpeta(cCarpeta);
    // A missing or unreadable file leaves both connections as they are.
    if (!QFile::exists(c.rutaIni()) || !c.loadIni(false))
        return;
    for (TPGconnection* oCon : {p.oMySQLconfigtienda.get(), p.oMySQLtienda.get()}) {
        // Connections set up by a connection string are left untouched.
        if (!oCon || !oCon->cConninfo.isEmpty())
            continue;
        oCon->cHost = c.cHost1;
        oCon->nPort = c.nPort1;
        oCon->cUser = c.cUser;
        oCon->cPassword = c.cPassWord;
        oCon->cBaseDeDatos = c.cDatabase.isEmpty() ? DATABASE_TIENDA : c.cDatabase;
    }
}

QString TmantPedido::urlWebShop(const QString& cCarpeta)
{
    TConexionBD c(FICHERO_SERVIDOR, DATABASE_TIENDA);
    if (!cCarpeta.isEmpty())
        c.setCarpeta(cCarpeta);
    const QString cUrl = TIni(c.rutaIni()).leerTexto(SECCION_WEB, CLAVE_URL).trimmed();
    return cUrl.isEmpty() ? URL_WEBSHOP_DEFECTO : cUrl;
}

// ---------------------------------------------------------------- login

bool TmantPedido::checkDateStyle(TPGconnection* oCon)
{
    if (!oCon)
        return false;
    // Example: a session reporting "ISO, DMY" fails the comparison and gets the SET. A null result
    // also falls through to the SET.
    const TValor v = oCon->valor(QStringLiteral("SHOW datestyle"));
    if (!v.esNulo() && v.toTexto().trimmed() == DATESTYLE)
        return true;
    // This session only: the server and its databases are left as they are.
    return oCon->exec(QStringLiteral("SET datestyle TO 'ISO, MDY'"));
}

void TmantPedido::cerrarConexiones()
{
    // nVeces_ counts the controllers logged in, so the shared sessions stay open while any other
    // page still works on them.
    if (nVeces_ > 0)
        return; // another page still works on them
    for (TPGconnection* c : {conTienda(), conDirectorio()}) {
        if (c && c->lConnect())
            c->Disconnect();
    }
}

bool TmantPedido::loginZorvWebShop(const QString& cUsuario, const QString& cClave)
{
    // This controller's count is released first. A re-login then cannot count it twice, and a
    // failed login can close the sessions when no other page holds them.
    if (lContado_) {
        lContado_ = false;
        --nVeces_;
    }
    lLogueado_ = false;
    if (!p_ || !conTienda() || !conDirectorio())
        return false;
    const QString cIdTerminal = p_->oHardware ? p_->oHardware->idUniqueTerminal : QString();
    QString u = cUsuario, c = cClave, id = cIdTerminal;
    // The stored login is used only when both values are empty. Its terminal must match this one
    // after trimming; otherwise the login fails with no message.
    if (u.isEmpty() && c.isEmpty()) {
        if (!leerLogin(u, c, id, cCarpetaLogin) || id.trimmed() != cIdTerminal.trimmed())
            return false;
    }
    TPGconnection* oTienda = conTienda();
    TPGconnection* oDir = conDirectorio();
    // Every opening of either session, the reconnections too, speaks "ISO, MDY".
    for (TPGconnection* oCon : {oTienda, oDir})
        oCon->bAlConectar = [](TPGconnection& c) { checkDateStyle(&c); };
    // The wait message covers only the connects. The directory session is not tried when the shop
    // session fails, and it must also switch to schema "tienda".
    const bool lConectado = [&] {
        WAITON(MSG_CONECTANDO);
        bool l = oTienda->Connect(false) && checkDateStyle(oTienda);
        if (l) {
            l = oDir->Connect(false) && oDir->SelectDatabase(ESQUEMA_DIRECTORIO) && checkDateStyle(oDir);
        }
        WAITOFF();
        return l;
    }();
    if (!lConectado) {
        cerrarConexiones();
        // The message names the host, or the first space-separated word of the connection string
        // when no host is set.
        MSGSTOP(MSG_ERROR_CONEXION + (oTienda->cHost.isEmpty() ? oTienda->cConninfo.section(u' ', 0, 0)
                                                               : oTienda->cHost),
                TITULO_ATENCION);
        return false;
    }
    TQuery q(oDir);
    // Credentials are trimmed and bound as parameters. Zero matching rows and several matching
    // rows both count as a wrong login.
    if (!q.Query(QStringLiteral("SELECT id, cdatabase, pathvantora, seriepedido, almpedido FROM tienda.empresas "
                                "WHERE cloginempresa = $1 AND cloginpassword = $2"),
                 {TValor(u.trimmed()), TValor(c.trimmed())})
        || q.nRows() != 1) {
        cerrarConexiones();
        MSGALERT(MSG_LOGIN_ERRONEO, TITULO_PERMISO);
        return false;
    }
    const int nId = q.valor(0, QStringLiteral("id")).toDecimal().toInt();
    const QString cTienda = q.valor(0, QStringLiteral("cdatabase")).toTexto().trimmed();
    QString cVinculada = q.valor(0, QStringLiteral("pathvantora")).toTexto().trimmed();
    // The shop's settings are written into TPublic here, before the company check below.
    p_->nIdEmpresa = nId;
    p_->cTienda = cTienda;
    p_->cPathEmpDom = cVinculada;
    p_->cSerieDom = q.valor(0, QStringLiteral("seriepedido")).toTexto().trimmed();
    p_->cAlmDom = q.valor(0, QStringLiteral("almpedido")).toTexto().trimmed();
    p_->cLoginEmpresa = u.trimmed();

    const QString cEsquemaActual = p_->oMySQL ? p_->oMySQL->cDatabase() : QString();
    // Example: with the current schema named PREFIJO_EMPRESA plus "emp01", the shop is bound to
    // "EMP01". isEmpresaActual later rebuilds that into the same schema name.
    if (cVinculada.isEmpty()) {
        // The first login binds the shop to the current company.
        cVinculada = cEsquemaActual.startsWith(TCatalogo::PREFIJO_EMPRESA)
                         ? cEsquemaActual.mid(TCatalogo::PREFIJO_EMPRESA.size()).toUpper()
                         : cEsquemaActual.toUpper();
        if (!oDir->exec(QStringLiteral("UPDATE tienda.empresas SET pathvantora = $1 WHERE id = $2"),
                        {TValor(cVinculada), TValor(nId)})) {
            cerrarConexiones();
            return false;
        }
        p_->cPathEmpDom = cVinculada;
    } else if (!isEmpresaActual(cVinculada)) {
        cerrarConexiones();
        MSGSTOP(MSG_OTRA_EMPRESA_1 + cVinculada + MSG_OTRA_EMPRESA_2, TITULO_PERMISO);
        return false;
    }
    // The shop's schema must be named, registered on the server and selectable on the shop
    // session.
    if (cTienda.isEmpty() || !TIniEmpresaWebShop::existe(oTienda, cTienda) || !oTienda->SelectDatabase(cTienda)) {
        cerrarConexiones();
        MSGSTOP(MSG_SIN_TIENDA + cTienda, TITULO_ATENCION);
        return false;
    }
    usuario_ = u.trimmed();
    clave_ = c.trimmed();
    cIdPC_ = id;
    lLogueado_ = true;
    if (!lContado_) {
        lContado_ = true;
        ++nVeces_;
    }
    return true;
}

bool TmantPedido::isEmpresaActual(const QString& cCodigo) const
{
    const QString cEsquema = p_ && p_->oMySQL ? p_->oMySQL->cDatabase() : QString();
    // The code is trimmed, lowercased and prefixed, so "EMP01" and " emp01 " both match a schema
    // named PREFIJO_EMPRESA plus "emp01".
    return cEsquema == TCatalogo::PREFIJO_EMPRESA + cCodigo.trimmed().toLower();
}

bool TmantPedido::pideUsuPass()
{
    QVariantMap d;
    // The dialog is given this terminal's id, and the id it hands back is the one stored with the
    // login.
    d.insert(QStringLiteral("terminal"), p_ && p_->oHardware ? p_->oHardware->idUniqueTerminal : QString());
    if (UI().dialogo(DLG_USUPASS, d) != 1)
        return false;
    const QString u = d.value(QStringLiteral("usuario")).toString().trimmed();
    const QString c = d.value(QStringLiteral("clave")).toString().trimmed();
    // An empty user is refused before any connection. The login is stored only after it succeeds,
    // and a failure to store it does not change the result.
    if (u.isEmpty() || !loginZorvWebShop(u, c))
        return false;
    guardarLogin(u, c, d.value(QStringLiteral("terminal")).toString(), cCarpetaLogin);
    return true;
}

bool TmantPedido::create()
{
    if (!lLogueado_)
        return false;
    WAITON(MSG_RECUPERANDO);
    // The transfer captures the series and warehouse at this point; traspasaPedidos rebuilds it
    // when they change.
    oTraspaso_ = std::make_unique<TtraspasaVantora>(p_->oMySQL.get(), conTienda(), p_->cSerieDom, p_->cAlmDom);
    oMemDatosemp_.clear();
    TQuery q(conDirectorio());
    if (q.Query(QStringLiteral("SELECT * FROM tienda.empresas WHERE id = $1"), {TValor(p_->nIdEmpresa)})
        && q.nRows() == 1) {
        // Every other column is kept under its lowercase name as trimmed text, and printPedido
        // reads the company fields from here.
        for (int j = 0; j < q.nFields(); ++j) {
            const QString c = q.aStruct().at(j).cNombre.toLower();
            // The shop's secrets stay out of the page's memory.
            if (c == u"cloginpassword" || c == u"tpvclave")
                continue;
            if (c == u"logoempresa") {
                // The logo the order print shows, in the page's temporary
                // folder; a shop without one has no file.
                const QByteArray cLogo = q.valor(0, j).toBytes();
                if (!oTemporal_)
                    oTemporal_ = std::make_unique<QTemporaryDir>();
                const QString cRuta = oTemporal_->filePath(FICHERO_LOGO);
                // Any logo from an earlier create is removed first, so a shop without one leaves
                // no file and rutaLogo returns empty.
                QFile::remove(cRuta);
                QFile f(cRuta);
                if (!cLogo.isEmpty() && oTemporal_->isValid() && f.open(QIODevice::WriteOnly)
                    && f.write(cLogo) != cLogo.size()) {
                    f.close();
                    QFile::remove(cRuta);
                }
                continue;
            }
            oMemDatosemp_.insert(c, q.valor(0, j).toTexto().trimmed());
        }
    }
    WAITOFF();
    // A failed query leaves the map empty but still returns true, since the login was checked at
    // the top.
    return lLogueado_;
}

void TmantPedido::end()
{
    // Resetting the temporary folder deletes the logo and layout. The count is released before
    // cerrarConexiones, so the end of the last controller disconnects.
    oTraspaso_.reset();
    oTemporal_.reset(); // the layout and logo files go with it
    if (lContado_) {
        lContado_ = false;
        --nVeces_;
    }
    cerrarConexiones();
    lLogueado_ = false;
}

// ---------------------------------------------------------------- orders

TFilasWeb TmantPedido::loadCabPedidos()
{
    TQuery q(conTienda());
    // The pedido table holds one row per line with the header columns repeated, so grouping by the
    // trimmed number gives one row per order. totalped adds the lines, the shipping and its tax,
    // with missing shipping counted as 0.
    q.Query(QStringLiteral(
        "SELECT btrim(p.numped) AS numped, p.fpedido, p.codigoc, c.rsocialc, sum(p.tlinea) AS tlineas, "
        "COALESCE(p.importeportes, 0) AS importeportes, "
        "COALESCE(p.importeportes, 0) + COALESCE(p.importeivaportes, 0) AS portesii, "
        "COALESCE(p.importeportes, 0) + COALESCE(p.importeivaportes, 0) + sum(p.tlinea) AS totalped, p.enviado "
        "FROM pedido AS p LEFT JOIN cliente AS c ON c.codigoc = p.codigoc "
        "GROUP BY btrim(p.numped), p.fpedido, p.codigoc, c.rsocialc, p.enviado, p.importeportes, "
        "p.importeivaportes ORDER BY btrim(p.numped) DESC"));
    return filasWeb(q);
}

TFilasWeb TmantPedido::loadLinPedidos(const QString& cNumPedido)
{
    // Lines whose article the shop lacks are shown too, without a description.
    TQuery q(conTienda());
    q.Query(QStringLiteral("SELECT p.id, p.codart, a.descart, p.cantidad, p.dto, p.precio, p.iva, p.tlinea "
                           "FROM pedido AS p LEFT JOIN articu AS a ON a.codart = p.codart "
                           "WHERE btrim(p.numped) = $1 ORDER BY p.linea, p.id"),
            {TValor(cNumPedido.trimmed())});
    return filasWeb(q);
}

bool TmantPedido::delLinea(qint64 nId)
{
    // Ids of 0 or below are refused without asking.
    if (!hayPedido() || nId <= 0 || !MSGNOYES(MSG_BORRA_LINEA, TITULO_ELIJA))
        return false;
    return conTienda()->exec(QStringLiteral("DELETE FROM pedido WHERE id = $1"), {TValor(nId)});
}

bool TmantPedido::delPedido()
{
    if (!hayPedido() || !MSGNOYES(MSG_BORRA_PEDIDO, TITULO_ELIJA))
        return false;
    const bool l = conTienda()->exec(QStringLiteral("DELETE FROM pedido WHERE btrim(numped) = $1"),
                                     {TValor(numPedido_)});
    // The selection is reset to "0" whatever the delete returned, so hayPedido is false
    // afterwards.
    numPedido_ = QStringLiteral("0");
    return l;
}

bool TmantPedido::delPedidosEnviados()
{
    if (!hayPedido() || !MSGNOYES(MSG_BORRA_ENVIADOS, TITULO_ELIJA))
        return false;
    const bool l = conTienda()->exec(QStringLiteral("DELETE FROM pedido WHERE enviado = TRUE"));
    numPedido_ = QStringLiteral("0");
    return l;
}

int TmantPedido::traspasaPedidos()
{
    // Returns zero when create has not run.
    if (!oTraspaso_)
        return 0;
    // The shop's settings may have changed the orders' series or warehouse
    // since the page opened.
    if (oTraspaso_->cSerie() != p_->cSerieDom.trimmed() || oTraspaso_->cAlmacen() != p_->cAlmDom.trimmed())
        oTraspaso_ = std::make_unique<TtraspasaVantora>(p_->oMySQL.get(), conTienda(), p_->cSerieDom, p_->cAlmDom);
    // The technician flag is copied on every call, so a change in TPublic applies to the next
    // transfer.
    oTraspaso_->lTecnico = p_ && p_->lTecnico;
    WAITON(MSG_TRASPASANDO);
    const int n = oTraspaso_->traspasar();
    WAITOFF();
    return n;
}

QString TmantPedido::rutaLogo() const
{
    if (!oTemporal_ || !oTemporal_->isValid())
        return {};
    const QString c = oTemporal_->filePath(FICHERO_LOGO);
    return QFile::exists(c) ? c : QString();
}

QString TmantPedido::urlLogin() const
{
    // Only the path and query are replaced; scheme and host come from cUrlWebShop. Example: user
    // "a b&c" gives "editusuario=a%20b%26c&editclave=".
    QUrl url(cUrlWebShop);
    url.setPath(QStringLiteral("/checklogin.php"));
    // The password key goes empty, as the shop's page expects it.
    url.setQuery(QStringLiteral("editusuario=") + QString::fromLatin1(QUrl::toPercentEncoding(usuario_))
                     + QStringLiteral("&editclave="),
                 QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

bool TmantPedido::limpiarTienda()
{
    if (!lLogueado_ || !MSGNOYES(MSG_LIMPIAR, TITULO_ATENCION))
        return false;
    WAITON(MSG_LIMPIANDO);
    TIniEmpresaWebShop oIni(conTienda(), p_->cTienda);
    bool lOk = oIni.checkStruct();
    // VACUUM cannot run inside a transaction; one table at a time.
    if (lOk) {
        for (const TDefTabla& t : TCatalogo::tablasWebshop())
            lOk = conTienda()->exec(QStringLiteral("VACUUM FULL ANALYZE ") + t.nombreSQL()) && lOk;
    }
    WAITOFF();
    if (lOk)
        MSGINFO(MSG_FIN_LIMPIAR, TITULO_ATENCION);
    return lOk;
}

// ---------------------------------------------------------------- printing

QString TmantPedido::prepararInforme()
{
    QByteArray cLayout;
    TQuery q(conDirectorio());
    if (q.Query(QStringLiteral("SELECT informe FROM tienda.informes WHERE nombreinf = $1"), {TValor(NOMBRE_INFORME)})
        && q.nRows() > 0)
        cLayout = q.valor(0, 0).toBytes().isEmpty() ? q.valor(0, 0).toTexto().toUtf8() : q.valor(0, 0).toBytes();
    if (cLayout.trimmed().isEmpty() && p_ && p_->oZorvConexion) {
        // Our own starter layout, installed with the others.
        TQuery c(p_->oZorvConexion.get());
        // The lowest id wins when several starter layouts share the class name.
        if (c.Query(QStringLiteral("SELECT informe FROM informes WHERE nombre = $1 ORDER BY id LIMIT 1"),
                    {TValor(CLASE_INFORME)})
            && c.nRows() > 0)
            cLayout = c.valor(0, 0).toBytes();
    }
    if (cLayout.trimmed().isEmpty())
        return {};
    if (!oTemporal_)
        oTemporal_ = std::make_unique<QTemporaryDir>();
    const QString cRuta = oTemporal_->filePath(NOMBRE_INFORME);
    QFile f(cRuta);
    // Truncate drops any longer layout left in the folder by an earlier call.
    if (!oTemporal_->isValid() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(cLayout) != cLayout.size())
        return {};
    return cRuta;
}

// The CTE updates the shop's row and returns its id. The insert runs only when no row was updated,
// so an existing layout is replaced and a missing one is inserted with letiqueta false.
bool TmantPedido::guardarInforme(const QByteArray& cLayout)
{
    // A shop printing with the starter layout has no row yet: it gets one.
    return conDirectorio()->exec(
        QStringLiteral("WITH u AS (UPDATE tienda.informes SET informe = $1 WHERE nombreinf = $2 RETURNING id) "
                       "INSERT INTO tienda.informes (nombreinf, titulo, letiqueta, informe) "
                       "SELECT $2, $3, false, $1 WHERE NOT EXISTS (SELECT 1 FROM u)"),
        {TValor(QString::fromUtf8(cLayout)), TValor(NOMBRE_INFORME), TValor(TITULO_INFORME)});
}

QString TmantPedido::sqlImpresion()
{
    // The inner join to cliente yields no rows for an order whose customer row is missing; the
    // left join to articu keeps lines without an article.
    return QStringLiteral("SELECT p.*, c.rsocialc, c.direccic, c.poblacic, c.cpostalc, c.provincc, c.cifc, "
                          "c.tfno1c, c.tfno2c, c.contactc, c.emailc, a.descart FROM pedido AS p "
                          "JOIN cliente AS c ON c.codigoc = p.codigoc "
                          "LEFT JOIN articu AS a ON a.codart = p.codart "
                          "WHERE btrim(p.numped) = $1 ORDER BY p.linea, p.id");
}

bool TmantPedido::printPedido(int nDestino)
{
    if (!lLogueado_ || !hayPedido())
        return false;
    const QString cRuta = prepararInforme();
    if (cRuta.isEmpty()) {
        MSGSTOP(MSG_SIN_INFORME + NOMBRE_INFORME, TITULO_ATENCION);
        return false;
    }
    // Only technicians are asked, and only when not already designing; answering Yes switches to
    // design.
    if (nDestino != 1 && p_ && p_->lTecnico && MSGYESNO(MSG_MODIFICAR_INFORME, TITULO_ATENCION))
        nDestino = 1;
    TMySQLquery q(conTienda());
    q.cSelect = sqlImpresion();
    q.aParams = {TValor(numPedido_)};
    q.RunQuery();
    QList<TValor> aFila;
    QStringList aNombres;
    // Missing keys in oMemDatosemp_ become empty strings, so the layout always sees all nine
    // company columns plus the logo path.
    for (const char* c : {"crsocial", "dirempresa", "pobempresa", "cpempresa", "provempresa", "cifempresa",
                          "tfno1empresa", "faxempresa", "mailempresa"}) {
        aNombres << QString::fromLatin1(c);
        aFila << TValor(oMemDatosemp_.value(QString::fromLatin1(c)).toString());
    }
    aNombres << QStringLiteral("logoempresa");
    aFila << TValor(rutaLogo());
    const TMarrayDataSet oEmpresa(QStringLiteral("DatosEmpresa"), {aFila}, aNombres);
    // The dataset is a local and q holds only its address, so it must outlive Imprimir below.
    q.oMemPublics[0] = &oEmpresa;
    QFile fAntes(cRuta);
    // The layout is read before printing so that a design session can be told apart from one that
    // changed nothing.
    const QByteArray cAntes = fAntes.open(QIODevice::ReadOnly) ? fAntes.readAll() : QByteArray();
    fAntes.close();
    q.Imprimir(cRuta, TITULO_INFORME, nDestino);
    if (nDestino == 1) {
        QFile f(cRuta);
        const QByteArray cDespues = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // Only a non-empty, changed layout is written back; otherwise the print counts as done.
        if (!cDespues.isEmpty() && cDespues != cAntes)
            return guardarInforme(cDespues);
    }
    return true;
}
