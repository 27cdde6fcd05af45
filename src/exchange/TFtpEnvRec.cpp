/*
 * FTP transfers of the exchange through libcurl, and the local move of a received file. Each
 * transfer or command builds its own CurlEnvRec handle, which preparar fills with the URL, login,
 * timeouts and TLS; the caller then sets its own options and performs once. The callbacks ftpLee,
 * ftpEscribe and ftpProgreso reach the file, the memory buffer and the progress window through the
 * TransferenciaEnvRec given to libcurl as user data. Uploads go to PREFIJO_TEMPORAL plus the name
 * and are renamed by POSTQUOTE commands once complete. MOVEFILE never replaces an existing target.
 */
#include "exchange/TFtpEnvRec.h"

#include "base/TInterfaz.h"
#include "exchange/TConfigEnviaRecibe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <curl/curl.h>

#include <cerrno>
#include <unistd.h>

namespace {

// State shared by one transfer and its callbacks: a listing sets buffer, a download sets f and
// counts nHechos, an upload reads f. lDemasiado tells bajar that the size limit, not the
// connection, stopped the transfer.
struct TransferenciaEnvRec {
    QFile* f = nullptr;
    QByteArray* buffer = nullptr;
    const TProgresoEnvRec* p = nullptr;
    qint64 nTotal = 0;
    qint64 nHechos = 0;
    QString cNombre;
    bool lSubida = false;
    bool lDemasiado = false;
};

// Upload read callback: 0 bytes at the end of the file ends the upload, and a read error aborts
// it.
size_t ftpLee(char* buf, size_t n, size_t m, void* d)
{
    auto* t = static_cast<TransferenciaEnvRec*>(d);
    const qint64 r = t->f->read(buf, static_cast<qint64>(n * m));
    return r < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(r);
}

// Download write callback; returning fewer bytes than libcurl passed makes it stop the transfer
// with a write error.
size_t ftpEscribe(char* buf, size_t n, size_t m, void* d)
{
    auto* t = static_cast<TransferenciaEnvRec*>(d);
    const qint64 k = static_cast<qint64>(n * m);
    if (t->buffer) {
        // A listing in memory is capped at 64 << 20 = 67,108,864 bytes.
        if (t->buffer->size() + k > (64 << 20)) {
            t->lDemasiado = true;
            return 0;
        }
        t->buffer->append(buf, k);
        return n * m;
    }
    // A file is capped at NMAX_BYTES even when the server announced no size, which MAXFILESIZE
    // alone cannot catch.
    if (t->nHechos + k > TFtpEnvRec::NMAX_BYTES) {
        t->lDemasiado = true;
        return 0;
    }
    t->nHechos += k;
    // A short disk write returns 0, so the transfer fails instead of leaving a truncated file
    // reported as complete.
    return t->f->write(buf, k) == k ? n * m : 0;
}

int ftpProgreso(void* d, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t ulNow)
{
    auto* t = static_cast<TransferenciaEnvRec*>(d);
    if (t->p) {
        const qint64 nHecho = t->lSubida ? ulNow : dlNow;
        // bajar leaves nTotal at 0, so downloads measure against the size libcurl learnt from the
        // server; uploads use the local file size.
        const qint64 nTotal = t->nTotal > 0 ? t->nTotal : dlTotal;
        t->p->meter(nHecho, nTotal);
        t->p->texto(QStringLiteral("Bytes copiados: ") + MILESENVREC(nHecho) + QStringLiteral(" de ") +
                    MILESENVREC(nTotal));
    }
    // Lets the window repaint during the blocking curl_easy_perform; returning 0 lets the transfer
    // go on.
    UI().procesarEventos();
    return 0;
}

// Owns one easy handle and its command lists; the lists must outlive curl_easy_perform, as libcurl
// keeps only pointers to them.
struct CurlEnvRec {
    CURL* h = curl_easy_init();
    curl_slist* antes = nullptr;
    curl_slist* despues = nullptr;
    ~CurlEnvRec()
    {
        curl_slist_free_all(antes);
        curl_slist_free_all(despues);
        if (h)
            curl_easy_cleanup(h);
    }
};

} // namespace

// Commas every three digits from the right: for -1234567, c is "1234567", commas go in at 4 then
// 1, giving "-1,234,567"; 123 gets none, as i starts at 0.
QString MILESENVREC(qint64 n)
{
    QString c = QString::number(n < 0 ? -n : n);
    for (qsizetype i = c.size() - 3; i > 0; i -= 3)
        c.insert(i, u',');
    return n < 0 ? u'-' + c : c;
}

TFtpEnvRec::TFtpEnvRec(const TConfigEnviaRecibe& c, const QString& cUsuario)
    : TFtpEnvRec(c.cHost, c.nPuerto, cUsuario, c.cPassFtp, c.cCarpetaFtp, c.lFtps, c.cCA)
{
}

TFtpEnvRec::TFtpEnvRec(const QString& cHost, int nPuerto, const QString& cUsuario, const QString& cClave,
                       const QString& cCarpeta, bool lFtps, const QString& cCA)
    : cHost_(cHost.trimmed())
    , cUsuario_(cUsuario.trimmed())
    , cClave_(cClave)
    , cCA_(cCA)
    , nPuerto_(nPuerto > 0 ? nPuerto : 21)
    , lFtps_(lFtps)
{
    // Relative to the login directory, without the leading "/", with a trailing one.
    QString c = cCarpeta.trimmed();
    // "/envios" becomes "envios/", and "/" becomes empty, so URLs then point at the login
    // directory.
    while (c.startsWith(u'/'))
        c.remove(0, 1);
    if (!c.isEmpty() && !c.endsWith(u'/'))
        c.append(u'/');
    cCarpeta_ = c;
}

QString TFtpEnvRec::url(const QString& cNombre) const
{
    return QStringLiteral("ftp://%1:%2/").arg(cHost_).arg(nPuerto_) + cCarpeta_ + cNombre;
}

namespace {

QString errorCurlEnvRec(CURLcode r)
{
    return QString::fromUtf8(curl_easy_strerror(r));
}

// Progress of a transfer to its window, through t.
void seguirProgresoEnvRec(CURL* h, TransferenciaEnvRec* t)
{
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &ftpProgreso);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, t);
}

} // namespace

bool TFtpEnvRec::preparar(void* h, const QString& cNombre) const
{
    if (!h)
        return false;
    const QByteArray u = url(cNombre).toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, u.constData());
    // Only ftp is allowed; FTPS is explicit TLS on this same scheme, asked for below.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    const QByteArray us = cUsuario_.toUtf8();
    const QByteArray pw = cClave_.toUtf8();
    curl_easy_setopt(h, CURLOPT_USERNAME, us.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, pw.constData());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(nSegConexion));
    // Timeouts then work without signals, which libcurl would otherwise raise in a program that
    // may run other threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
    if (lFtps_) {
        // CURLUSESSL_ALL makes the transfer fail unless both the control and the data connection
        // are encrypted.
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        // Without a CA file libcurl checks the server against its default certificate bundle.
        if (!cCA_.isEmpty()) {
            const QByteArray ca = QFile::encodeName(cCA_);
            curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
        }
    }
    return true;
}

bool TFtpEnvRec::orden(const QByteArray& cOrden, QString* cMotivo) const
{
    CurlEnvRec c;
    if (!preparar(c.h))
        return false;
    // QUOTE commands run before the change of folder.
    c.antes = curl_slist_append(c.antes, cOrden.constData());
    curl_easy_setopt(c.h, CURLOPT_QUOTE, c.antes);
    // No body: the command runs with no transfer, and the URL is only the remote folder.
    curl_easy_setopt(c.h, CURLOPT_NOBODY, 1L);
    const CURLcode r = curl_easy_perform(c.h);
    if (r != CURLE_OK && cMotivo)
        *cMotivo = errorCurlEnvRec(r);
    return r == CURLE_OK;
}

bool TFtpEnvRec::listar(QStringList& aNombres)
{
    aNombres.clear();
    CurlEnvRec c;
    QByteArray buf;
    TransferenciaEnvRec t;
    t.buffer = &buf;
    if (!preparar(c.h))
        return false;
    // NLST: bare names, no sizes or dates, one per line.
    curl_easy_setopt(c.h, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c.h, CURLOPT_WRITEFUNCTION, &ftpEscribe);
    curl_easy_setopt(c.h, CURLOPT_WRITEDATA, &t);
    // A listing may take three times the connection timeout before it is abandoned.
    curl_easy_setopt(c.h, CURLOPT_TIMEOUT, long(nSegConexion * 3));
    const CURLcode r = curl_easy_perform(c.h);
    if (r != CURLE_OK) {
        cError = errorCurlEnvRec(r);
        // A failed listing also marks the connection as lost, as conectar relies on this method.
        lConectado_ = false;
        return false;
    }
    for (QByteArray l : buf.split('\n')) {
        // trimmed() also drops the "\r" of servers that end lines with CRLF.
        l = l.trimmed();
        // Some servers give the folder with the name.
        const qsizetype k = l.lastIndexOf('/');
        // "envios/a.zip" becomes "a.zip".
        if (k >= 0)
            l = l.mid(k + 1);
        if (!l.isEmpty())
            aNombres << QString::fromUtf8(l);
    }
    lConectado_ = true;
    return true;
}

bool TFtpEnvRec::conectar()
{
    QStringList a;
    // Logging in is proved by listing the remote folder.
    return listar(a);
}

qint64 TFtpEnvRec::subir(const QString& cLocal, const QString& cRemoto, const TProgresoEnvRec& oProgreso)
{
    QFile f(cLocal);
    if (!f.open(QIODevice::ReadOnly)) {
        cError = MSG_ORIGEN_NO_EXISTE;
        return -1;
    }
    const QString cTemporal = PREFIJO_TEMPORAL + cRemoto;
    CurlEnvRec c;
    TransferenciaEnvRec t;
    t.f = &f;
    t.p = &oProgreso;
    // The local size, read before sending, is what the progress shows and what subir returns.
    t.nTotal = f.size();
    t.lSubida = true;
    if (!preparar(c.h, cTemporal))
        return -1;
    // After the upload, in the remote folder: the complete file takes its name.
    c.despues = curl_slist_append(c.despues, QByteArray("RNFR " + cTemporal.toUtf8()).constData());
    c.despues = curl_slist_append(c.despues, QByteArray("RNTO " + cRemoto.toUtf8()).constData());
    curl_easy_setopt(c.h, CURLOPT_UPLOAD, 1L);
    // Tells the server the size in advance, so libcurl need not guess the end of the upload.
    curl_easy_setopt(c.h, CURLOPT_INFILESIZE_LARGE, curl_off_t(f.size()));
    curl_easy_setopt(c.h, CURLOPT_READFUNCTION, &ftpLee);
    curl_easy_setopt(c.h, CURLOPT_READDATA, &t);
    curl_easy_setopt(c.h, CURLOPT_POSTQUOTE, c.despues);
    seguirProgresoEnvRec(c.h, &t);
    const CURLcode r = curl_easy_perform(c.h);
    if (r != CURLE_OK) {
        // The "*" prefix makes libcurl ignore a failing DELE, and the path carries cCarpeta_
        // because QUOTE commands run from the login directory; cError keeps the upload's reason.
        cError = errorCurlEnvRec(r);
        // The partial upload would only take room; its name is never listed as a package.
        orden("*DELE " + (cCarpeta_ + cTemporal).toUtf8());
        return -1;
    }
    oProgreso.meter(t.nTotal, t.nTotal);
    return t.nTotal;
}

qint64 TFtpEnvRec::bajar(const QString& cRemoto, const QString& cLocal, const TProgresoEnvRec& oProgreso)
{
    QFile f(cLocal);
    // An existing local file of that name is truncated.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        cError = QStringLiteral("No se puede crear el fichero ") + cLocal;
        return -1;
    }
    CurlEnvRec c;
    TransferenciaEnvRec t;
    t.f = &f;
    t.p = &oProgreso;
    if (!preparar(c.h, cRemoto))
        return -1;
    curl_easy_setopt(c.h, CURLOPT_WRITEFUNCTION, &ftpEscribe);
    curl_easy_setopt(c.h, CURLOPT_WRITEDATA, &t);
    // A server that announces a larger size is refused before any byte is written.
    curl_easy_setopt(c.h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(NMAX_BYTES));
    seguirProgresoEnvRec(c.h, &t);
    const CURLcode r = curl_easy_perform(c.h);
    // Closed before the removal below, so the file is not still open when it is deleted.
    f.close();
    if (r != CURLE_OK || t.lDemasiado) {
        cError = t.lDemasiado ? QStringLiteral("El fichero recibido es demasiado grande: ") + cRemoto : errorCurlEnvRec(r);
        QFile::remove(cLocal);
        return -1;
    }
    oProgreso.meter(t.nHechos, t.nHechos);
    return t.nHechos;
}

qint64 TFtpEnvRec::tamano(const QString& cRemoto)
{
    CurlEnvRec c;
    if (!preparar(c.h, cRemoto))
        return -1;
    // Without a body libcurl asks the server with SIZE.
    curl_easy_setopt(c.h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c.h, CURLOPT_TIMEOUT, long(nSegConexion * 3));
    curl_off_t n = -1;
    if (curl_easy_perform(c.h) != CURLE_OK ||
        curl_easy_getinfo(c.h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &n) != CURLE_OK)
        return -1;
    // libcurl gives -1 here when the server did not tell the size.
    return n;
}

bool TFtpEnvRec::borrar(const QString& cRemoto)
{
    // DELE runs from the login directory, so the remote folder goes before the name; libcurl's
    // reason lands in cError.
    return orden("DELE " + (cCarpeta_ + cRemoto).toUtf8(), &cError);
}

qint64 COPYDISKTOFTP(TFtpEnvRec& oFtp, const QString& cLocal, const QString& cRemoto, const TProgresoEnvRec& oProgreso)
{
    if (!QFile::exists(cLocal)) {
        MSGSTOP(MSG_ORIGEN_NO_EXISTE, cLocal);
        // A missing source gives 0, unlike the -1 of a failed upload, after the user is shown the
        // message.
        return 0;
    }
    const qint64 nBytes = QFileInfo(cLocal).size();
    oProgreso.meter(0, nBytes);
    oProgreso.texto(QStringLiteral("Bytes de ") + cLocal + u' ' + MILESENVREC(nBytes));
    return oFtp.subir(cLocal, cRemoto, oProgreso) < 0 ? -1 : nBytes;
}

qint64 COPYFTPTODISK(TFtpEnvRec& oFtp, const QString& cRemoto, const QString& cLocal, const TProgresoEnvRec& oProgreso)
{
    const qint64 nBytes = oFtp.tamano(cRemoto);
    // An unknown size (-1) is shown as 0 until the download's own progress replaces it.
    oProgreso.meter(0, qMax<qint64>(0, nBytes));
    oProgreso.texto(QStringLiteral("Bytes de ") + cLocal + u' ' + MILESENVREC(qMax<qint64>(0, nBytes)));
    return oFtp.bajar(cRemoto, cLocal, oProgreso);
}

namespace {

// cDesde under the name cHasta, failing when cHasta exists: a hard link is
// refused atomically by the system when the name is taken; where the file
// system has no links, the rename checks first.
bool ENLAZARSINREEMPLAZAR(const QString& cDesde, const QString& cHasta)
{
    const QByteArray a = QFile::encodeName(cDesde);
    const QByteArray b = QFile::encodeName(cHasta);
    if (::link(a.constData(), b.constData()) == 0) {
        if (::unlink(a.constData()) == 0)
            return true;
        QFile::remove(cHasta); // the file stays where it was
        return false;
    }
    // EEXIST: the target is taken, and a rename would replace it, so it is not tried.
    if (errno == EEXIST)
        return false;
    return QFile::rename(cDesde, cHasta); // refuses an existing target
}

} // namespace

bool MOVEFILE(const QString& cDesde, const QString& cHasta)
{
    // The same file under two spellings counts as moved when it exists.
    if (QFileInfo(cDesde).absoluteFilePath() == QFileInfo(cHasta).absoluteFilePath())
        return QFile::exists(cDesde);
    if (!QFile::exists(cDesde) || QFile::exists(cHasta))
        return false;
    if (ENLAZARSINREEMPLAZAR(cDesde, cHasta))
        return true;
    // The target that appeared meanwhile is someone else's; otherwise the link and rename failed,
    // as across file systems.
    if (QFile::exists(cHasta))
        return false;
    // Another file system: copy under a temporary name beside the target, then give it its name.
    const QString cTmp = cHasta + QStringLiteral(".tmpcopia");
    // A leftover from an earlier interrupted copy would make QFile::copy fail.
    QFile::remove(cTmp);
    if (!QFile::copy(cDesde, cTmp))
        return false;
    // The copy takes its name under the same no-replace rule, so a target made during the copy
    // survives.
    if (!ENLAZARSINREEMPLAZAR(cTmp, cHasta)) {
        QFile::remove(cTmp);
        return false;
    }
    return QFile::remove(cDesde);
}
