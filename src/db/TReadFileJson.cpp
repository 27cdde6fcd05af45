/*
 * Streams a JSON array dump and hands it out in chunks, each of which is itself a valid JSON array
 * of whole rows. Bytes read but not yet returned wait in pend_. The tokenizer state (depth, inside
 * a string, after an escape) survives further reads, so a row is cut only where its bracket depth
 * returns to zero outside strings. The first chunk consumes the opening bracket. Each later chunk
 * consumes the comma left by the one before, and the last call checks that only blanks follow the
 * closing bracket. contarFilas counts rows with the same tokenizer in a separate pass.
 */
#include "db/TReadFileJson.h"

#include "db/TJsonFilas.h"

namespace {

// The four whitespace characters that JSON allows between tokens.
bool blanco(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

TReadFileJson::TReadFileJson(const QString& c, qint64 nLen, bool lTrozoFijo)
    : cFile(c)
    , nBufferLen(nLen)
    , f_(c)
    , lTrozoFijo_(lTrozoFijo)
{
    // When opening fails, nBytesTotales stays 0 and leeTrozo returns empty at once.
    lOpen = f_.open(QIODevice::ReadOnly);
    if (lOpen)
        nBytesTotales = f_.size();
    calcBufferLen();
}

void TReadFileJson::calcBufferLen()
{
    if (lTrozoFijo_) {
        // Example: a 10 MiB file read in 256 KiB pieces gives 40 chunks.
        nBufferLen = qMax<qint64>(4096, nBufferLen > 0 ? nBufferLen : NBUFFER_FLUJO);
        nTrozosTotales = nBytesTotales > 0 ? (nBytesTotales + nBufferLen - 1) / nBufferLen : 0;
        return;
    }
    qint64 n = qMin(nBufferLen > 0 ? nBufferLen : nBufferLenMax, nBufferLenMax);
    // Example: for a 50 MiB file with a 10 MiB limit, 50/10 < 10, so n becomes 5 MiB and there are
    // 10 chunks. A 5 MiB file is smaller than n, so it becomes a single chunk.
    if (n > nBytesTotales)
        n = nBytesTotales;
    else if (nBytesTotales / n < 10)
        n = nBytesTotales / 10;
    nBufferLen = qBound(nBufferLenMin, n, nBufferLenMax);
    nTrozosTotales = nBytesTotales > 0 ? (nBytesTotales + nBufferLen - 1) / nBufferLen : 0;
}

void TReadFileJson::close()
{
    f_.close();
    lOpen = false;
    pend_.clear();
}

bool TReadFileJson::leerMas(qint64 n)
{
    if (lFinFichero_ || !lOpen)
        return false;
    const QByteArray b = f_.read(n);
    // A short read also marks the end of the file, so no further reads are tried.
    if (b.size() < n || f_.atEnd())
        lFinFichero_ = true;
    pend_ += b;
    return !b.isEmpty();
}

bool TReadFileJson::fallo()
{
    // Keeps the first error set, and empties pend_ so that no later call returns data.
    if (cError.isEmpty())
        cError = ERROR_NO_JSON;
    lFin_ = true;
    pend_.clear();
    return false;
}

QByteArray TReadFileJson::leeTrozo()
{
    if (lFin_ || !lOpen)
        return {};
    if (lInicio_) {
        for (;;) {
            int i = 0;
            while (i < pend_.size() && blanco(pend_.at(i)))
                ++i;
            pend_.remove(0, i);
            nConsumidos_ += i;
            if (!pend_.isEmpty() || !leerMas(nBufferLen))
                break;
        }
        if (pend_.isEmpty()) {
            // An empty file ends the reading like an empty chunk.
            lFin_ = true;
            return {};
        }
        if (pend_.at(0) != '[') {
            fallo();
            return {};
        }
        pend_.remove(0, 1);
        nConsumidos_ += 1;
        lInicio_ = false;
    }

    for (;;) {
        // A ']' is left in pend_ so the scan below meets it at depth 0 as the array's close.
        // Running out of file here fails, because a dump must end with its bracket.
        if (lSeparador_) {
            // The "," between the last row returned and the next one.
            int k = 0;
            while (k < pend_.size() && blanco(pend_.at(k)))
                ++k;
            if (k == pend_.size()) {
                pend_.clear();
                nConsumidos_ += k;
                if (!leerMas(nBufferLen)) {
                    fallo();
                    return {};
                }
                continue;
            }
            if (pend_.at(k) == ',')
                ++k;
            else if (pend_.at(k) != ']') {
                fallo();
                return {};
            }
            pend_.remove(0, k);
            nConsumidos_ += k;
            lSeparador_ = false;
        }
        // Scan what was read and not yet scanned.
        const char* p = pend_.constData();
        const int n = static_cast<int>(pend_.size());
        // The scan resumes where it stopped, so each byte is scanned once even as pend_ grows
        // across reads.
        int i = nScan_;
        for (; i < n && !lCierre_; ++i) {
            const char c = p[i];
            if (lCadena_) {
                if (lEscape_)
                    lEscape_ = false;
                else if (c == '\\')
                    lEscape_ = true;
                else if (c == '"')
                    lCadena_ = false;
                continue;
            }
            if (c == '"') {
                lCadena_ = true;
            } else if (c == '[') {
                ++nProf_;
            } else if (c == ']') {
                if (nProf_ == 0) {
                    lCierre_ = true;
                    nCierre_ = i;
                } else if (--nProf_ == 0) {
                    nUltimaFila_ = i + 1;
                }
            }
        }
        nScan_ = i;
        // Keeps reading until at least one whole row, the array's close, or the end of the file is
        // found.
        const bool lSeguir = !lCierre_ && !lFinFichero_ && nUltimaFila_ == 0;
        if (lSeguir) {
            leerMas(nBufferLen);
            continue;
        }
        if (nUltimaFila_ == 0) {
            // No whole row left: the array must end here.
            int k = 0;
            while (k < n && blanco(p[k]))
                ++k;
            // With no whole row left, only blanks may come before the closing bracket; anything
            // else is a cut row or stray text.
            if (!lCierre_ || k != nCierre_) {
                fallo();
                return {};
            }
            for (int j = nCierre_ + 1; j < n; ++j)
                if (!blanco(p[j])) {
                    fallo();
                    return {};
                }
            if (!lFinFichero_) {
                // Only blanks may follow the array.
                while (leerMas(nBufferLen))
                    ;
                for (char c : pend_.mid(nCierre_ + 1))
                    if (!blanco(c)) {
                        fallo();
                        return {};
                    }
            }
            nConsumidos_ += pend_.size();
            pend_.clear();
            lFin_ = true;
            return {};
        }
        // Cut after the last whole row; the rest (and its leading comma) waits.
        QByteArray t;
        // Example: with pend_ holding [1,"a"],[2,"b"],[3, nUltimaFila_ is 15. The chunk is
        // [[1,"a"],[2,"b"]], the comma is consumed, and [3 waits.
        t.reserve(nUltimaFila_ + 2);
        t.append('[');
        t.append(p, nUltimaFila_);
        t.append(']');
        int k = nUltimaFila_;
        while (k < n && blanco(p[k]))
            ++k;
        if (k < n && p[k] == ',')
            ++k;
        else
            lSeparador_ = true; // not read yet (or the closing "]")
        nConsumidos_ += k;
        pend_.remove(0, k);
        // The cut shifts pend_, so the scan state is reset and the rest is scanned again from its
        // start.
        nScan_ = 0;
        nProf_ = 0;
        lCadena_ = false;
        lEscape_ = false;
        nUltimaFila_ = 0;
        lCierre_ = false;
        nCierre_ = 0;
        ++nTrozo_;
        return t;
    }
}

qint64 TReadFileJson::contarFilas(const QString& cFile)
{
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    qint64 nFilas = 0;
    int nProf = 0;
    bool lCadena = false;
    bool lEscape = false;
    QByteArray b;
    // The string state carries across the 1 MiB reads, so a quote split between two reads is still
    // handled.
    while (!(b = f.read(NBUFFER_MIN)).isEmpty()) {
        for (char c : std::as_const(b)) {
            if (lCadena) {
                if (lEscape)
                    lEscape = false;
                else if (c == '\\')
                    lEscape = true;
                else if (c == '"')
                    lCadena = false;
            } else if (c == '"') {
                lCadena = true;
            } else if (c == '[') {
                ++nProf;
            } else if (c == ']') {
                // Only a bracket that brings the depth back to 1 closes a row: [[1],[2,[3]]]
                // counts 2. The file is not otherwise checked.
                if (--nProf == 1)
                    ++nFilas;
            }
        }
    }
    return nFilas;
}
