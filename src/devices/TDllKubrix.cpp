/*
 * Loads the Kubrix connector library through QLibrary and resolves its C functions into the public
 * pointers that callers invoke. load() refuses anything unconfigured or relative, hashes the
 * opened file with SHA-256, compares the digest with the configured one, loads that same open
 * descriptor, resolves every function and checks the interface version. The file stays open in
 * oFichero for as long as the library is loaded. unLoad() clears everything, and both the
 * constructor and load() rely on it to begin from a clean state.
 */
#include "devices/TDllKubrix.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Reads the whole file through QCryptographicHash; an unopenable file or a failed read gives "",
// and toHex gives lower-case digits.
QString huella(const QString& cFichero, QCryptographicHash::Algorithm a)
{
    QFile f(cFichero);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(a);
    if (!h.addData(&f))
        return QString();
    return QString::fromLatin1(h.result().toHex());
}

} // namespace

TDllKubrix::TDllKubrix(const QString& cRuta_, const QString& cSha256_)
    : cRuta(cRuta_), cSha256(cSha256_.trimmed().toLower())
{
    load();
}

TDllKubrix::~TDllKubrix()
{
    unLoad();
}

QString TDllKubrix::sha256(const QString& cFichero)
{
    return huella(cFichero, QCryptographicHash::Sha256);
}

QString TDllKubrix::checkSum() const
{
    return huella(cRuta, QCryptographicHash::Md5);
}

QString TDllKubrix::getNameDLL() const
{
    return QFileInfo(cRuta).fileName();
}

QString TDllKubrix::getVersion() const
{
    // Empty after unLoad, because the pointer is cleared together with lCargado.
    return lCargado && kbx_version ? QString::fromUtf8(kbx_version()) : QString();
}

bool TDllKubrix::load()
{
    unLoad();
    cError.clear();
    // Relative paths are refused, so the loaded file never depends on the working directory.
    if (cRuta.isEmpty() || !QDir::isAbsolutePath(cRuta) || cSha256.isEmpty()) {
        cError = MSG_SIN_CONFIGURAR;
        return false;
    }
    // The member is used rather than a local because the descriptor must outlive this call.
    QFile& f = oFichero;
    f.setFileName(cRuta);
    if (!QFileInfo(cRuta).isFile() || !f.open(QIODevice::ReadOnly)) {
        cError = MSG_NO_EXISTE + cRuta;
        return false;
    }
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    if (QString::fromLatin1(h.result().toHex()) != cSha256) {
        cError = MSG_HUELLA;
        f.close();
        return false;
    }
    // The open file itself is loaded, so a file swapped after the check is
    // never the one that runs. It stays open while loaded: its descriptor's
    // name must not come to stand for another file meanwhile.
    oLib.setFileName(QStringLiteral("/proc/self/fd/%1").arg(f.handle()));
    oLib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!oLib.load()) {
        cError = MSG_NO_CARGA + oLib.errorString();
        f.close();
        return false;
    }
    // Only the first missing function is reported, because later misses find cError already set.
    const auto resolver = [this](auto& p, const char* cNombre) {
        p = reinterpret_cast<std::remove_reference_t<decltype(p)>>(oLib.resolve(cNombre));
        if (!p && cError.isEmpty())
            cError = MSG_FALTA_FUNCION + QString::fromLatin1(cNombre);
    };
    resolver(kbx_abi_version, "kbx_abi_version");
    resolver(kbx_version, "kbx_version");
    resolver(kbx_create, "kbx_create");
    resolver(kbx_connect, "kbx_connect");
    resolver(kbx_send, "kbx_send");
    resolver(kbx_received, "kbx_received");
    resolver(kbx_response, "kbx_response");
    resolver(kbx_last_error, "kbx_last_error");
    resolver(kbx_destroy, "kbx_destroy");
    // Reached only when every pointer resolved, so kbx_abi_version is never called through a null
    // pointer.
    if (cError.isEmpty() && kbx_abi_version() != KBX_ABI_VERSION)
        cError = MSG_VERSION + QString::number(kbx_abi_version());
    if (!cError.isEmpty()) {
        oLib.unload();
        f.close();
        return false;
    }
    lCargado = true;
    return true;
}

void TDllKubrix::unLoad()
{
    // Unloads before closing, so the library never outlives the descriptor it was loaded from.
    if (oLib.isLoaded())
        oLib.unload();
    oFichero.close();
    lCargado = false;
    kbx_abi_version = nullptr;
    kbx_version = nullptr;
    kbx_create = nullptr;
    kbx_connect = nullptr;
    kbx_send = nullptr;
    kbx_received = nullptr;
    kbx_response = nullptr;
    kbx_last_error = nullptr;
    kbx_destroy = nullptr;
}
