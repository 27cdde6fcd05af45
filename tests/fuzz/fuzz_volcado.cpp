// JSON table dumps (exchange packages, backups): the chunked reader, the
// row reader, the values as every kind of column takes them, and the
// structure file. A value put into COPY's text form never carries a raw
// tab or line break (it would shift the columns or rows of the COPY).
#include "Fuzz.h"

#include "db/TCopyTabla.h"
#include "db/TJsonFilas.h"
#include "db/TReadFileJson.h"

namespace {

// Every row of the dump, read in chunks of nTrozo (fixed) or of the size
// the reader chooses; -1 when the reading failed.
qint64 leer(const QString& cFichero, qint64 nTrozo, bool lFijo)
{
    static const QList<TCampoSQL> aTipos = {
        {QStringLiteral("c"), QStringLiteral("C"), 8, 0, 0},  {QStringLiteral("n"), QStringLiteral("N"), 12, 2, 0},
        {QStringLiteral("d"), QStringLiteral("D"), 8, 0, 0},  {QStringLiteral("l"), QStringLiteral("L"), 1, 0, 0},
        {QStringLiteral("b"), QStringLiteral("B"), 0, 0, 0},  {QStringLiteral("m"), QStringLiteral("M"), 0, 0, 0},
        {QStringLiteral("t"), QStringLiteral("T"), 0, 0, 0},
    };
    TReadFileJson oLector(cFichero, nTrozo, lFijo);
    if (!oLector.lOpen)
        return -1;
    qint64 nFilas = 0;
    std::vector<TTokenJson> aFila;
    QByteArray out, tmp, b;
    for (;;) {
        const QByteArray cTrozo = oLector.leeTrozo();
        if (cTrozo.isEmpty())
            return oLector.cError.isEmpty() ? nFilas : -1;
        FUZZCOMPRUEBA(cTrozo.startsWith('[') && cTrozo.endsWith(']'), "un trozo que no es un array");
        TFilasJson f;
        const bool lEntero = PARSEFILASJSON(cTrozo, f);
        TLectorFilasJson oFilas(cTrozo);
        qint64 nEnTrozo = 0;
        while (oFilas.siguiente(aFila)) {
            ++nEnTrozo;
            for (const TTokenJson& t : aFila) {
                FUZZCOMPRUEBA(t.nIni >= 0 && t.nLen >= 0 && t.nIni + t.nLen <= cTrozo.size(),
                              "un valor fuera de su trozo");
                const char* p = cTrozo.constData() + t.nIni;
                if (t.tipo == TTokenJson::Tipo::Cadena) {
                    JSONCADENAUTF8(p, t.nLen, b);
                    JSONCADENABYTES(p, t.nLen, b);
                } else if (t.tipo == TTokenJson::Tipo::Numero) {
                    JSONNUMERO(p, t.nLen);
                }
                for (const TCampoSQL& k : aTipos) {
                    out.clear();
                    if (TCopyTabla::valorCopy(out, t, cTrozo.constData(), k, tmp))
                        FUZZCOMPRUEBA(!out.contains('\t') && !out.contains('\n') && !out.contains('\r'),
                                      "un valor rompe la fila de COPY");
                }
            }
        }
        if (!oFilas.cError.isEmpty())
            return -1;
        FUZZCOMPRUEBA(!lEntero || f.nFilas() == nEnTrozo, "las dos lecturas de un trozo no dan las mismas filas");
        nFilas += nEnTrozo;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString cFichero = FUZZFICHERO(QStringLiteral("tabla.zorvDAT"), FUZZBYTES(data, size));
    // Two sizes of chunk, so that rows cross chunk ends at different places;
    // both small (the reading does not depend on the size, and chunks of
    // megabytes would make every input slow under the sanitizers).
    const qint64 nPequeno = leer(cFichero, 4096, true);
    const qint64 nMayor = leer(cFichero, 8192 + 13, true);
    FUZZCOMPRUEBA(nPequeno == nMayor, "el tamaño del trozo cambia las filas leídas");
    TReadFileJson::contarFilas(cFichero);
    QList<TCampoSQL> aCampos;
    TCopyTabla::leerEstructura(cFichero, aCampos);
    FUZZLIMPIA();
    return 0;
}
