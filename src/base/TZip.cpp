#include "base/TZip.h"

#include "base/TRutas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <limits>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace {

constexpr int kBloque = 1 << 20;
// Below this an entry needs no zip64 fields, which older readers lack.
constexpr qint64 kLimiteZip32 = 0xFFFFFFFFLL - 1;
// The longest file name the file systems we write to accept, in bytes.
constexpr qsizetype kNombreMax = 255;

void poner(QString* cError, const QString& c)
{
    if (cError)
        *cError = c;
}

// The current entry's details and its whole name. The name is read at the
// length the archive declares (up to 65535 bytes) and never as a C string:
// minizip does not terminate a name that fills the buffer, and a NUL inside
// a forged name must not hide what follows it.
bool entradaActual(unzFile u, unz_file_info64& info, QString& cNombre)
{
    if (unzGetCurrentFileInfo64(u, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    QByteArray c(static_cast<qsizetype>(info.size_filename), Qt::Uninitialized);
    if (!c.isEmpty() &&
        unzGetCurrentFileInfo64(u, &info, c.data(), static_cast<uLong>(c.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // Bit 11: the name is UTF-8; otherwise the archive's code page, read as Latin-1.
    cNombre = (info.flag & (1u << 11)) ? QString::fromUtf8(c) : QString::fromLatin1(c);
    return true;
}

// An entry name as a message shows it: control characters as "?" and a
// forged name of thousands of characters cut short.
QString nombreMensaje(const QString& c)
{
    constexpr qsizetype nMax = 80;
    QString r = c.left(nMax);
    for (QChar& ch : r)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = u'?';
    return c.size() > nMax ? r + QStringLiteral("...") : r;
}

} // namespace

bool TZip::nombrePlano(const QString& c)
{
    if (c.isEmpty() || c.startsWith(u'.') || c.contains(u'/') || c.contains(u'\\') || c.contains(u':') ||
        c.contains(QStringLiteral("..")) || QFile::encodeName(c).size() > kNombreMax)
        return false;
    for (QChar ch : c)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return false;
    return true;
}

bool TZip::comprimir(const QString& cArchivo, const QStringList& aFicheros, QString* cError)
{
    const QByteArray cRuta = QFile::encodeName(cArchivo);
    zipFile z = zipOpen64(cRuta.constData(), APPEND_STATUS_CREATE);
    if (!z) {
        poner(cError, QStringLiteral("No se ha podido crear el fichero ") + cArchivo);
        return false;
    }
    bool lOk = true;
    QByteArray buf(kBloque, Qt::Uninitialized);
    for (const QString& f : aFicheros) {
        QFile in(f);
        if (!in.open(QIODevice::ReadOnly)) {
            poner(cError, QStringLiteral("No se puede leer ") + f);
            lOk = false;
            break;
        }
        const QFileInfo fi(f);
        zip_fileinfo zi{};
        const QDateTime t = fi.lastModified();
        zi.tmz_date.tm_sec = static_cast<uInt>(t.time().second());
        zi.tmz_date.tm_min = static_cast<uInt>(t.time().minute());
        zi.tmz_date.tm_hour = static_cast<uInt>(t.time().hour());
        zi.tmz_date.tm_mday = static_cast<uInt>(t.date().day());
        zi.tmz_date.tm_mon = static_cast<uInt>(t.date().month() - 1);
        zi.tmz_date.tm_year = static_cast<uInt>(t.date().year());
        const QByteArray cNombre = fi.fileName().toUtf8();
        const int nZip64 = fi.size() >= kLimiteZip32 ? 1 : 0;
        if (zipOpenNewFileInZip3_64(z, cNombre.constData(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                    0, nZip64) != ZIP_OK) {
            poner(cError, QStringLiteral("No se ha podido crear el fichero ") + cArchivo);
            lOk = false;
            break;
        }
        qint64 n = 0;
        while ((n = in.read(buf.data(), buf.size())) > 0)
            if (zipWriteInFileInZip(z, buf.constData(), static_cast<unsigned>(n)) != ZIP_OK) {
                lOk = false;
                break;
            }
        if (zipCloseFileInZip(z) != ZIP_OK || n < 0)
            lOk = false;
        if (!lOk) {
            poner(cError, QStringLiteral("No se ha podido escribir ") + fi.fileName() + QStringLiteral(" en ") +
                              cArchivo);
            break;
        }
    }
    if (zipClose(z, nullptr) != ZIP_OK)
        lOk = false;
    if (!lOk)
        QFile::remove(cArchivo);
    return lOk;
}

bool TZip::entradas(const QString& cArchivo, QList<TEntradaZip>& aEntradas, QString* cError)
{
    aEntradas.clear();
    const QByteArray cRuta = QFile::encodeName(cArchivo);
    unzFile u = unzOpen64(cRuta.constData());
    if (!u) {
        poner(cError, ERROR_DANADO + QFileInfo(cArchivo).fileName());
        return false;
    }
    bool lOk = true;
    int r = unzGoToFirstFile(u);
    while (r == UNZ_OK) {
        unz_file_info64 info{};
        QString cNombre;
        if (!entradaActual(u, info, cNombre)) {
            lOk = false;
            break;
        }
        aEntradas << TEntradaZip{cNombre, static_cast<qint64>(info.uncompressed_size)};
        r = unzGoToNextFile(u);
    }
    if (r != UNZ_END_OF_LIST_OF_FILE)
        lOk = false;
    unzClose(u);
    if (!lOk)
        poner(cError, ERROR_DANADO + QFileInfo(cArchivo).fileName());
    return lOk;
}

bool TZip::extraer(const QString& cArchivo, const QString& cCarpeta, QString* cError,
                   const std::function<bool(const QString&, QString*)>& bAdmite)
{
    QList<TEntradaZip> aEntradas;
    if (!entradas(cArchivo, aEntradas, cError))
        return false;
    // Every name and the total size are checked before the first byte is written.
    QSet<QString> aVistos;
    qint64 nTotal = 0;
    for (const TEntradaZip& e : aEntradas) {
        if (!nombrePlano(e.cNombre) || !DENTRODE(cCarpeta, e.cNombre)) {
            poner(cError, ERROR_NOMBRE + nombreMensaje(e.cNombre));
            return false;
        }
        if (aVistos.contains(e.cNombre.toLower())) {
            poner(cError, ERROR_REPETIDO + nombreMensaje(e.cNombre));
            return false;
        }
        aVistos.insert(e.cNombre.toLower());
        QString cMotivo;
        if (bAdmite && !bAdmite(e.cNombre, &cMotivo)) {
            poner(cError, cMotivo.isEmpty() ? ERROR_NOMBRE + nombreMensaje(e.cNombre) : cMotivo);
            return false;
        }
        // A size beyond any disk (a forged header) saturates the sum rather than wrapping it.
        if (e.nBytes < 0) {
            poner(cError, ERROR_DANADO + QFileInfo(cArchivo).fileName());
            return false;
        }
        nTotal = e.nBytes > std::numeric_limits<qint64>::max() - nTotal ? std::numeric_limits<qint64>::max()
                                                                        : nTotal + e.nBytes;
    }
    const QStorageInfo disco(cCarpeta);
    if (disco.isValid() && disco.bytesAvailable() >= 0 && nTotal > disco.bytesAvailable()) {
        poner(cError, ERROR_ESPACIO + QFileInfo(cArchivo).fileName());
        return false;
    }

    const QByteArray cRuta = QFile::encodeName(cArchivo);
    unzFile u = unzOpen64(cRuta.constData());
    if (!u) {
        poner(cError, ERROR_DANADO + QFileInfo(cArchivo).fileName());
        return false;
    }
    QStringList aEscritos;
    bool lOk = true;
    QByteArray buf(kBloque, Qt::Uninitialized);
    int r = unzGoToFirstFile(u);
    for (int i = 0; r == UNZ_OK && lOk; ++i, r = unzGoToNextFile(u)) {
        unz_file_info64 info{};
        QString cNombre;
        if (i >= aEntradas.size() || !entradaActual(u, info, cNombre) || cNombre != aEntradas.at(i).cNombre ||
            unzOpenCurrentFile(u) != UNZ_OK) {
            lOk = false;
            break;
        }
        const QString cDestino = QDir(cCarpeta).filePath(aEntradas.at(i).cNombre);
        QFile out(cDestino);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            unzCloseCurrentFile(u);
            lOk = false;
            break;
        }
        aEscritos << cDestino;
        qint64 nLeidos = 0;
        int n = 0;
        while ((n = unzReadCurrentFile(u, buf.data(), static_cast<unsigned>(buf.size()))) > 0) {
            nLeidos += n;
            // An entry longer than it declared is a forged archive.
            if (nLeidos > aEntradas.at(i).nBytes || out.write(buf.constData(), n) != n) {
                n = -1;
                break;
            }
        }
        // A bad checksum is reported when the entry is closed.
        if (unzCloseCurrentFile(u) != UNZ_OK || n < 0 || nLeidos != aEntradas.at(i).nBytes)
            lOk = false;
    }
    unzClose(u);
    if (!lOk) {
        for (const QString& f : aEscritos)
            QFile::remove(f);
        poner(cError, ERROR_DANADO + QFileInfo(cArchivo).fileName());
    }
    return lOk;
}
