// The supplier's article file (".eur"): every line read or refused with its
// number; a cost read is never negative.
#include "Fuzz.h"

#include "masterdata/TImportArticuTxt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString cFichero = FUZZFICHERO(QStringLiteral("articulos.eur"), FUZZBYTES(data, size));
    QStringList aErrores;
    const QList<TRegArticuTxt> a = LOADFILETXTREC(cFichero, &aErrores);
    for (const TRegArticuTxt& r : a) {
        FUZZCOMPRUEBA(r.nCoste.sign() >= 0, "un coste negativo");
        FUZZCOMPRUEBA(!r.cCodigo.isEmpty(), "un artículo sin código");
        FUZZCOMPRUEBA(r.nLinea > 0, "un artículo sin número de línea");
    }
    for (const QString& e : aErrores)
        FUZZCOMPRUEBA(e.startsWith(QStringLiteral("Línea ")), "un error sin su línea");
    FUZZLIMPIA();
    return 0;
}
