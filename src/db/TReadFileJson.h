#pragma once
// Reads a dump file ("[" + row + "," + row ... + "]") in chunks of whole
// rows, so that a dump never has to fit in memory. Rows are cut by a
// tokenizer that knows when it is inside a string: a value holding "],["
// never splits a row, and a row longer than the chunk size makes the chunk
// grow until the row is whole.
#include <QByteArray>
#include <QFile>
#include <QString>

class TReadFileJson {
public:
    static constexpr qint64 NBUFFER_MAX = 10485760;
    static constexpr qint64 NBUFFER_MIN = 1048576;
    // The piece of a reading that streams: the same whatever the file size.
    static constexpr qint64 NBUFFER_FLUJO = 256 << 10;

    // lTrozoFijo: chunks of nBufferLen bytes (or one row when longer),
    // whatever the file size; otherwise the size follows the file (below).
    explicit TReadFileJson(const QString& cFile, qint64 nBufferLen = NBUFFER_MAX, bool lTrozoFijo = false);

    QString cFile;
    bool lOpen = false;
    qint64 nBytesTotales = 0;
    qint64 nBufferLen = NBUFFER_MAX;
    qint64 nBufferLenMax = NBUFFER_MAX;
    qint64 nBufferLenMin = NBUFFER_MIN;
    qint64 nTrozosTotales = 0;
    QString cError; // set when the file is not a dump (the reading ends)

    // Chunk size from nBufferLen, the limits and the file size (about ten
    // chunks for files under a hundred MiB) unless the chunks are fixed; sets
    // nTrozosTotales.
    void calcBufferLen();
    // The next chunk as a complete JSON array of whole rows; an empty text at
    // the end of the file or when the file is not a dump (cError).
    QByteArray leeTrozo();
    // Bytes of the file taken by the chunks returned so far.
    qint64 nTotalBytesLeidos() const { return nConsumidos_; }
    int getNumTrozoActual() const { return nTrozo_; }
    bool lEof() const { return lFin_; }
    void close();
    // The rows of a dump file, counted by one pass of the tokenizer; -1 when
    // the file cannot be read.
    static qint64 contarFilas(const QString& cFile);

private:
    bool leerMas(qint64 n);
    bool fallo();

    QFile f_;
    bool lTrozoFijo_ = false;
    QByteArray pend_;      // read, not yet returned
    bool lInicio_ = true;  // the opening "[" is still to be read
    bool lFin_ = false;    // the closing "]" was met (or the reading failed)
    bool lFinFichero_ = false;
    bool lSeparador_ = false; // the "," after the last row returned is still to come
    int nTrozo_ = 0;
    qint64 nConsumidos_ = 0;
    // Scan state over pend_, kept while the chunk grows.
    int nScan_ = 0;
    int nProf_ = 0;
    bool lCadena_ = false;
    bool lEscape_ = false;
    int nUltimaFila_ = 0; // end of the last whole row found in pend_
    bool lCierre_ = false; // the array's "]" found in pend_ at nCierre_
    int nCierre_ = 0;
};
