/*
 * Holds the terminal's printer roles, comanda printer slots, scale flags and cash drawer, filled
 * by setTPV from a configuration row. setTPV reads the row with lower-cased keys and then chooses
 * one drawer kind in a fixed order. The smart cash machine and scale-PC tests go through static
 * hooks that another module sets; an unset hook means not available. Printer code sending, the
 * drawer, the scale drawer through oDibal and the public-address check are independent operations.
 */
#include "devices/THardware.h"

#include "base/TLog.h"
#include "base/TRutas.h"
#include "devices/TBascula.h"
#include "devices/THardwareIdentidad.h"
#include "devices/THardwareImpresoras.h"

#include <QRegularExpression>
#include <curl/curl.h>

// Empty until another module assigns them; every use checks them before calling.
std::function<std::unique_ptr<TCajonInteligente>(THardware&)> THardware::bCrearCajonInteligente;
std::function<bool(const QString&)> THardware::bCajonInteligenteActivo;
std::function<bool()> THardware::bIsBasculaPC;

namespace {

// The name is lower-cased to match the keys made by minusculas; a missing column gives "".
QString texto(const QVariantMap& f, const QString& campo)
{
    return f.value(campo.toLower()).toString();
}

// A real bool is used as is; text is trimmed and upper-cased, so "s", "1" or " .t. " are true and
// "N", "0" or a missing column are false.
bool logico(const QVariantMap& f, const QString& campo)
{
    const QVariant v = f.value(campo.toLower());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = v.toString().trimmed().toUpper();
    return t == u"T" || t == u"S" || t == u"1" || t == u"TRUE" || t == u".T." || t == u"Y";
}

// Keys of the row in lower case, so that the catalogue's spelling
// (cImpComanda1, lBasculaKubrix ...) does not matter.
QVariantMap minusculas(const QVariantMap& f)
{
    QVariantMap r;
    for (auto it = f.begin(); it != f.end(); ++it)
        r.insert(it.key().toLower(), it.value());
    return r;
}

// libcurl write callback: returning anything but n*m aborts the transfer, which happens once the
// body would pass 262144 bytes.
size_t recibir(char* p, size_t n, size_t m, void* destino)
{
    auto* b = static_cast<QByteArray*>(destino);
    const size_t total = n * m;
    if (b->size() + static_cast<qsizetype>(total) > 65536 * 4)
        return 0; // a check page is a few hundred bytes: stop a runaway answer
    b->append(p, static_cast<qsizetype>(total));
    return total;
}

} // namespace

THardware::THardware() : THardware(THardwareIdentidad::calcular(), THardwareIdentidad::tarjetas()) {}

THardware::THardware(const QString& cIdentidad, const QStringList& aTarjetas_)
    : idUniqueTerminal(cIdentidad), aTarjetas(aTarjetas_)
{
    // The first adapter is the MAC; with no adapters it stays empty and isExistAnyTarjeta is
    // false.
    cMac = aTarjetas.isEmpty() ? QString() : aTarjetas.first();
    cPathForWallPaper = RUTADATOS(QStringLiteral("images\\"));
}

THardware::~THardware() = default;

void THardware::setImpComanda(int n, const QString& c)
{
    // Slots are numbered 1 to 4; other numbers are ignored.
    if (n >= 1 && n <= 4)
        aImpComanda[n - 1] = c;
}

QString THardware::getImpComanda(int n) const
{
    return n >= 1 && n <= 4 ? aImpComanda[n - 1] : QString();
}

void THardware::setCodEscBuzzer(int n, const QString& c)
{
    if (n >= 1 && n <= 4)
        aCodEscBuzzer[n - 1] = c;
}

QString THardware::getCodEscBuzzer(int n) const
{
    return n >= 1 && n <= 4 ? aCodEscBuzzer[n - 1] : QString();
}

void THardware::setLugarPrepImp(int n, const QString& c)
{
    if (n >= 1 && n <= 4)
        aLugarPrepImp[n - 1] = c;
}

QString THardware::getLugarPrepImp(int n) const
{
    return n >= 1 && n <= 4 ? aLugarPrepImp[n - 1] : QString();
}

void THardware::setTPV(const QVariantMap& aFilaOriginal)
{
    const QVariantMap f = minusculas(aFilaOriginal);
    cCodEscCajon = texto(f, QStringLiteral("cCodEscCajon"));
    cImpCajon = texto(f, QStringLiteral("cImpCajon"));
    // The ticket and invoice printers come from the columns "cPrinT" and "cPrinF".
    cImpTicket = texto(f, QStringLiteral("cPrinT"));
    cImpFras = texto(f, QStringLiteral("cPrinF"));
    for (int n = 1; n <= 4; ++n) {
        aImpComanda[n - 1] = texto(f, QStringLiteral("cImpComanda%1").arg(n));
        aCodEscBuzzer[n - 1] = texto(f, QStringLiteral("cCodEscBuzzer%1").arg(n));
        aLugarPrepImp[n - 1] = texto(f, QStringLiteral("cLugarPrepImp%1").arg(n));
    }
    cOpcionPC = texto(f, QStringLiteral("cOpcionPC"));
    cOpcionPDA = texto(f, QStringLiteral("cOpcionPDA"));

    const bool lKubrix = logico(f, QStringLiteral("lBasculaKubrix"));
    // A Kubrix scale counts as a Dibal scale too, so it also gets the formats below and the scale
    // drawer.
    lDibal = logico(f, QStringLiteral("lBasculaDibalCS1100")) || lKubrix;
    lDibalCajon = logico(f, QStringLiteral("lBasculaCajon"));
    if (lDibal) {
        // Without a scale these three keep whatever they held before.
        cFormatoTicket = texto(f, QStringLiteral("cFormatoTicket"));
        cFormatoEtiq = texto(f, QStringLiteral("cFormatoEti"));
        cImpEtiqueta = texto(f, QStringLiteral("cPrinEti"));
    }
    if (lKubrix)
        setDeskWallpaperKubrix();
    cModeloKubrix = texto(f, QStringLiteral("cModeloKubrix")).trimmed();
    lCajonInteligente = logico(f, QStringLiteral("lCajonInteligente"));

    // Drawer: first match wins.
    oCajon.reset();
    if (lCajonInteligente && bCajonInteligenteActivo && bCajonInteligenteActivo(idUniqueTerminal)) {
        eTipoCajon = TCajon::Tipo::Inteligente;
        // Without the factory the type is still Inteligente but no drawer exists, so abreCajon
        // returns false.
        if (bCrearCajonInteligente)
            oCajon = bCrearCajonInteligente(*this);
    } else {
        // Cleared so that isCajonInteligente reports only a smart drawer actually chosen.
        lCajonInteligente = false;
        if (lDibal && lDibalCajon) {
            eTipoCajon = TCajon::Tipo::Bascula;
            oCajon = std::make_unique<TCajonZadivid>(this);
        } else if (!cImpCajon.trimmed().isEmpty() && !cCodEscCajon.trimmed().isEmpty()) {
            eTipoCajon = TCajon::Tipo::CodigosImpresora;
            oCajon = std::make_unique<TCajonImp>(cImpCajon, cCodEscCajon, idUniqueTerminal);
        } else {
            eTipoCajon = TCajon::Tipo::Ninguno;
        }
    }
    // Every drawer that was made gets the back pointer, whichever branch made it.
    if (oCajon)
        oCajon->oHardware = this;
}

bool THardware::abreCajon()
{
    if (!oCajon)
        return false;
    // True only says a drawer exists and was asked to open.
    oCajon->abreCajon();
    return true;
}

bool THardware::abreCajonBascula()
{
    // Requires a driver, a live connection and the drawer capability before asking.
    if (!oDibal || !oDibal->isConnect() || !oDibal->tiene(TBascula::CapCajon))
        return false;
    return oDibal->f_abrirCajon();
}

bool THardware::enviaCodigos(const QString& cImpresora, const QString& cCodigos, QString* cError)
{
    QByteArray bytes;
    if (cImpresora.trimmed().isEmpty() || cCodigos.trimmed().isEmpty())
        return false;
    // Codes that fail to convert, or convert to no bytes, are reported in cError when given and
    // nothing is sent.
    if (!THardwareImpresoras::codigosABytes(cCodigos, bytes) || bytes.isEmpty()) {
        if (cError)
            *cError = THardwareImpresoras::ERROR_CODIGOS + cCodigos;
        return false;
    }
    return THardwareImpresoras::enviar(cImpresora, bytes, cError);
}

int THardware::getNumImpresora(const QString& cNombre) const
{
    if (cNombre.trimmed().isEmpty())
        return 0;
    return THardwareImpresoras::posicion(cNombre, THardwareImpresoras::nombres());
}

QString THardware::getPathFotoModeloZadividKubrix() const
{
    return QStringLiteral(".\\images\\") + cModeloKubrix + QStringLiteral("_256px.bmp");
}

bool THardware::isBasculaPC() const
{
    // False while the hook is unset.
    return bIsBasculaPC && bIsBasculaPC();
}

bool THardware::isConnectRDP() const
{
    // Any SSH or xrdp session variable, or the VNC platform plugin, counts as remote.
    return !qEnvironmentVariableIsEmpty("SSH_CONNECTION") || !qEnvironmentVariableIsEmpty("XRDP_SESSION") ||
           qEnvironmentVariable("QT_QPA_PLATFORM") == u"vnc";
}

QString THardware::extraeIPpublica(const QByteArray& cRespuesta)
{
    const QString r = QString::fromLatin1(cRespuesta);
    // The last "<body>" is used, found case-insensitively.
    const qsizetype nBody = r.lastIndexOf(QStringLiteral("<body>"), -1, Qt::CaseInsensitive);
    if (nBody < 0)
        return QString();
    // Reading starts 26 characters past the start of "<body>": at index 100 it begins at 126, and
    // an answer ending before that gives "".
    const qsizetype nDesde = nBody + 26;
    if (nDesde >= r.size())
        return QString();
    qsizetype nHasta = r.indexOf(u'<', nDesde);
    if (nHasta < 0)
        nHasta = r.size();
    // The answer comes from outside: only the leading run of what an address
    // is made of is taken.
    static const QRegularExpression direccion(QStringLiteral("^[0-9A-Fa-f.:]{1,45}"));
    const QRegularExpressionMatch m = direccion.match(r.mid(nDesde, nHasta - nDesde).trimmed());
    return m.hasMatch() ? m.captured(0) : QString();
}

QString THardware::getIPpublica() const
{
    CURL* h = curl_easy_init();
    if (!h)
        return QString();
    QByteArray respuesta;
    const QByteArray url = cUrlIPpublica.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // A 3-second connect and 5-second total limit keep a slow check page from blocking longer.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 5000L);
    // NOSIGNAL keeps libcurl from using signals for its timeouts, as libcurl advises for threaded
    // programs.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Redirects are not followed, so only the configured page is read.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &recibir);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &respuesta);
    const CURLcode rc = curl_easy_perform(h);
    curl_easy_cleanup(h);
    // A failed transfer, including one stopped by the size limit in recibir, or an empty body
    // gives "".
    if (rc != CURLE_OK || respuesta.isEmpty())
        return QString();
    return extraeIPpublica(respuesta);
}
