/*
 * Works out a stable decimal identity for this terminal and lists the MAC addresses of its network
 * adapters. calcular tries three sources in turn: an override file holding a valid identity, then
 * the machine-id files, then a new random identity that it writes to the override file. A machine
 * id becomes an identity in two steps. idEspecifico computes an HMAC of the application id keyed
 * by the machine id, and decimal30 turns the first 16 bytes of that result into at most 30 decimal
 * digits. tarjetas reads each adapter's address file and normalises it with formatoMac.
 */
#include "devices/THardwareIdentidad.h"

#include "base/TLog.h"
#include "base/TRutas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// Returns the first line of the file, trimmed and limited in length, or an empty string when the
// file cannot be opened, so a missing file and an empty one look the same to callers.
QString leerPrimeraLinea(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readLine(256)).trimmed();
}

// The number of the first 16 bytes (big-endian) modulo 10^30, in decimal.
QString decimal30(const QByteArray& b)
{
    // 128 bits hold every intermediate value: n stays below 10^30 (about 2^100), so n shifted left
    // by 8 stays below 2^108. The 30-digit cap matches identidadValida. Leading zeros are not
    // kept, so 16 bytes that reduce to 42 give "42".
    unsigned __int128 n = 0;
    unsigned __int128 limite = 1;
    for (int i = 0; i < THardwareIdentidad::MAX_DIGITOS; ++i)
        limite *= 10;
    for (int i = 0; i < 16 && i < b.size(); ++i) {
        n = (n << 8) | static_cast<unsigned char>(b[i]);
        n %= limite; // (a*256 + c) mod m step by step: no overflow, same result
    }
    if (n == 0)
        return QStringLiteral("0");
    QString r;
    while (n > 0) {
        r.prepend(QChar(u'0' + static_cast<int>(n % 10)));
        n /= 10;
    }
    return r;
}

// Truncates the file first, so any earlier invalid content is replaced. Success depends only on
// opening and flushing the file.
bool guardarOverride(const QString& ruta, const QString& id)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(id.toLatin1() + '\n');
    return f.flush();
}

} // namespace

QString THardwareIdentidad::idEspecifico(const QString& cMachineId)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{32}$"));
    const QString m = cMachineId.trimmed();
    if (!hex.match(m).hasMatch())
        return QString();
    // The machine id's bytes are the HMAC key and the application id's bytes are the message. Only
    // the first 16 of the 32 SHA-256 bytes are kept, the size of a UUID.
    QByteArray h = QMessageAuthenticationCode::hash(QByteArray::fromHex(ID_APLICACION),
                                                    QByteArray::fromHex(m.toLatin1()), QCryptographicHash::Sha256)
                       .left(16);
    // Marked as a version 4 UUID, as systemd does.
    h[6] = static_cast<char>((static_cast<unsigned char>(h[6]) & 0x0F) | 0x40);
    // Forces the top two bits of byte 8 to binary 10, the RFC 4122 variant, after the version
    // nibble has been set in byte 6.
    h[8] = static_cast<char>((static_cast<unsigned char>(h[8]) & 0x3F) | 0x80);
    return QString::fromLatin1(h.toHex());
}

QString THardwareIdentidad::identidadDe(const QString& cMachineId)
{
    const QString e = idEspecifico(cMachineId);
    if (e.isEmpty())
        return QString();
    return decimal30(QByteArray::fromHex(e.toLatin1()));
}

bool THardwareIdentidad::identidadValida(const QString& c)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,30}$"));
    return re.match(c).hasMatch();
}

QString THardwareIdentidad::calcular(QString* cOrigen)
{
    return calcular(RUTADATOS(FICHERO_OVERRIDE),
                    {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")}, cOrigen);
}

QString THardwareIdentidad::calcular(const QString& cFicheroOverride, const QStringList& aMachineIds, QString* cOrigen)
{
    // An override file that exists but holds no valid identity is logged and skipped, not
    // overwritten, unless every machine-id source also fails.
    const QString o = leerPrimeraLinea(cFicheroOverride);
    if (identidadValida(o)) {
        if (cOrigen)
            *cOrigen = FICHERO_OVERRIDE;
        return o;
    }
    if (!o.isEmpty())
        LOGTXT(QStringLiteral("Identidad de terminal no válida en ") + cFicheroOverride + QStringLiteral(": se ignora"));
    // The first machine-id file that yields an identity wins. An unreadable file or one that is
    // not 32 hex digits gives an empty string and the next path is tried.
    for (const QString& ruta : aMachineIds) {
        const QString id = identidadDe(leerPrimeraLinea(ruta));
        if (!id.isEmpty()) {
            if (cOrigen)
                *cOrigen = QStringLiteral("machine-id");
            return id;
        }
    }
    // No machine id: a random identity, kept so that the next run finds it.
    QString nuevo = QString::number(QRandomGenerator::system()->bounded(1, 10));
    for (int i = 1; i < 29; ++i)
        nuevo += QString::number(QRandomGenerator::system()->bounded(10));
    if (!guardarOverride(cFicheroOverride, nuevo))
        LOGTXT(QStringLiteral("No se ha podido guardar la identidad del terminal en ") + cFicheroOverride);
    if (cOrigen)
        *cOrigen = QStringLiteral("nuevo");
    return nuevo;
}

QString THardwareIdentidad::formatoMac(const QString& cMac)
{
    // Each separator is checked on its own, so mixed forms such as "aa:bb-cc:dd-ee:ff" are
    // accepted; all become "-".
    static const QRegularExpression re(QStringLiteral("^([0-9a-fA-F]{2})([:-][0-9a-fA-F]{2}){5}$"));
    const QString m = cMac.trimmed();
    if (!re.match(m).hasMatch())
        return QString();
    QString r = m.toUpper();
    r.replace(u':', u'-');
    return r;
}

QStringList THardwareIdentidad::tarjetas(const QString& cCarpetaNet)
{
    QStringList a;
    const QDir d(cCarpetaNet);
    const QStringList nombres = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& n : nombres) {
        // The loopback interface is skipped by name before its address is read.
        if (n == u"lo")
            continue;
        const QString mac = formatoMac(leerPrimeraLinea(d.filePath(n) + QStringLiteral("/address")));
        if (mac.isEmpty() || mac == u"00-00-00-00-00-00")
            continue;
        a << mac;
    }
    return a;
}
