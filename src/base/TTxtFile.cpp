/*
 * Gives line-by-line text access over a raw POSIX descriptor. TFile opens, reads at offsets,
 * appends and searches in chunks; TTxtFile keeps the byte offset of the current line and finds CR
 * LF pairs with find. New counts the pairs once and loads the first line, Advance moves past the
 * next CR LF and reloads cLine, and Add appends through append. The cached nLen is the only length
 * readAt, find and contarLineas consult, and append keeps it up to date.
 */
#include "base/TTxtFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray cCRLF("\r\n");

int abrir(const QString& cRuta, int nFlags)
{
    const QByteArray cNombre = QFile::encodeName(cRuta);
    int h;
    do {
        // Retries only when a signal interrupted the call; 0666 applies to a newly created file,
        // reduced by the umask, and O_CLOEXEC keeps the descriptor out of child processes.
        h = ::open(cNombre.constData(), nFlags | O_CLOEXEC, 0666);
    } while (h < 0 && errno == EINTR);
    if (h < 0)
        return -1;
    // A folder opens read-only at best, but be sure we hold a regular file.
    struct stat st;
    if (::fstat(h, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(h);
        return -1;
    }
    return h;
}

} // namespace

TFile::~TFile()
{
    close();
}

bool TFile::open(const QString& cRuta)
{
    close();
    cName = cRuta;
    nMode = O_RDWR | O_CREAT;
    hFile = abrir(cRuta, nMode);
    if (hFile < 0)
        return false;
    // The descriptor's offset is left at the end; reads use pread with explicit offsets and append
    // seeks again, so nothing depends on it.
    const off_t nFin = ::lseek(hFile, 0, SEEK_END);
    if (nFin < 0) {
        close();
        return false;
    }
    nLen = nFin;
    return true;
}

bool TFile::create(const QString& cRuta)
{
    close();
    cName = cRuta;
    nMode = O_RDWR | O_CREAT | O_TRUNC;
    const QByteArray cNombre = QFile::encodeName(cRuta);
    // Unlinking instead of truncating in place leaves another holder of the old file with its
    // contents; ENOENT only means there was nothing to remove.
    if (::unlink(cNombre.constData()) != 0 && errno != ENOENT)
        return false;
    hFile = abrir(cRuta, nMode);
    nLen = 0;
    return hFile >= 0;
}

void TFile::close()
{
    if (hFile >= 0)
        ::close(hFile);
    // Resetting to -1 lets a second close, or the destructor after End, pass without closing the
    // number again.
    hFile = -1;
}

QByteArray TFile::readAt(qint64 nPos, qint64 nCuantos) const
{
    if (hFile < 0 || nPos < 0 || nCuantos <= 0 || nPos >= nLen)
        return QByteArray();
    // Clamped to the cached length: with nLen 10, nPos 8 and nCuantos 5, only 2 bytes are read.
    nCuantos = std::min(nCuantos, nLen - nPos);
    QByteArray aBuf(static_cast<qsizetype>(nCuantos), '\0');
    qint64 nLeidos = 0;
    while (nLeidos < nCuantos) {
        const ssize_t n = ::pread(hFile, aBuf.data() + nLeidos, static_cast<size_t>(nCuantos - nLeidos),
                                  static_cast<off_t>(nPos + nLeidos));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is end of file and a negative value an error; the buffer is then cut to what was
        // actually read.
        if (n <= 0)
            break;
        nLeidos += n;
    }
    aBuf.truncate(static_cast<qsizetype>(nLeidos));
    return aBuf;
}

bool TFile::append(const QByteArray& aBytes)
{
    if (hFile < 0)
        return false;
    // The descriptor has no O_APPEND, so writes land at its offset; seeking first places them at
    // the current end.
    const off_t nFin = ::lseek(hFile, 0, SEEK_END);
    if (nFin < 0)
        return false;
    qint64 nEscritos = 0;
    while (nEscritos < aBytes.size()) {
        const ssize_t n = ::write(hFile, aBytes.constData() + nEscritos, static_cast<size_t>(aBytes.size() - nEscritos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        nEscritos += n;
    }
    // After a partial write nLen still counts the bytes that reached the file, so the cache
    // matches the file even when false is returned.
    nLen = nFin + nEscritos;
    return nEscritos == aBytes.size();
}

qint64 TFile::find(const QByteArray& cPatron, qint64 nDesde) const
{
    if (cPatron.isEmpty() || nDesde < 0)
        return -1;
    // Consecutive chunks overlap by the pattern's length minus one, so a
    // pattern split across two chunks is still found.
    const qint64 nSolape = cPatron.size() - 1;
    const qint64 nTrozo = std::max<qint64>(nBufferLen, cPatron.size());
    qint64 nPos = nDesde;
    while (nPos + cPatron.size() <= nLen) {
        const QByteArray aTrozo = readAt(nPos, nTrozo);
        if (aTrozo.size() < cPatron.size())
            return -1;
        const qsizetype i = aTrozo.indexOf(cPatron);
        if (i >= 0)
            return nPos + i;
        // With nBufferLen 2048 and CR LF (overlap 1), chunks start at 0, 2047 and 4094, so a CR at
        // byte 2047 and an LF at 2048 fall in the same chunk.
        nPos += aTrozo.size() - nSolape;
    }
    return -1;
}

std::unique_ptr<TTxtFile> TTxtFile::New(const QString& cRuta)
{
    auto f = std::make_unique<TTxtFile>();
    if (!f->open(cRuta))
        return nullptr;
    f->nTLines = f->contarLineas();
    f->leerLinea();
    return f;
}

std::unique_ptr<TTxtFile> TTxtFile::Create(const QString& cRuta)
{
    auto f = std::make_unique<TTxtFile>();
    if (!f->create(cRuta))
        return nullptr;
    return f;
}

bool TTxtFile::Advance()
{
    if (lEoF())
        return false;
    const qint64 nFinLinea = find(cCRLF, nOffset);
    // No CR LF after the offset means this was the last line: the offset jumps to nLen so lEoF
    // turns true, and nLine stays as it was.
    if (nFinLinea < 0) {
        nOffset = nLen;
        cLine.clear();
        return false;
    }
    nOffset = nFinLinea + cCRLF.size();
    ++nLine;
    leerLinea();
    return true;
}

bool TTxtFile::Add(const QString& cLinea)
{
    QByteArray aBytes;
    // Adding "uno" then "dos" to an empty file writes "uno", CR LF, "dos", so the file never ends
    // with CR LF.
    if (nLen > 0)
        aBytes = cCRLF;
    aBytes += cLinea.toUtf8();
    if (!append(aBytes))
        return false;
    ++nTLines;
    return true;
}

void TTxtFile::leerLinea()
{
    // A UTF-8 character takes at most 4 bytes, so this window always holds
    // nMaxLineLength whole characters when the line is that long.
    QByteArray aBytes = readAt(nOffset, qint64(nMaxLineLength) * 4);
    const qsizetype i = aBytes.indexOf(cCRLF);
    if (i >= 0)
        aBytes.truncate(i);
    cLine = QString::fromUtf8(aBytes);
    // The cut counts UTF-16 units; a high surrogate left without its low half is dropped, so 1024
    // becomes 1023.
    if (cLine.size() > nMaxLineLength) {
        qsizetype nCorte = nMaxLineLength;
        if (cLine.at(nCorte - 1).isHighSurrogate())
            --nCorte;
        cLine.truncate(nCorte);
    }
}

qint64 TTxtFile::contarLineas() const
{
    // One pass in chunks; a CR at the end of a chunk pairs with an LF at the
    // start of the next one.
    qint64 nCuenta = 0;
    bool lCRPendiente = false;
    for (qint64 nPos = 0; nPos < nLen;) {
        const QByteArray aTrozo = readAt(nPos, nBufferLen);
        if (aTrozo.isEmpty())
            break;
        for (char c : aTrozo) {
            // Only an LF right after a CR counts, so a file holding "a", CR LF, "b" counts 1, and
            // lone CR or LF endings count nothing.
            if (c == '\n' && lCRPendiente)
                ++nCuenta;
            lCRPendiente = (c == '\r');
        }
        nPos += aTrozo.size();
    }
    return nCuenta;
}
