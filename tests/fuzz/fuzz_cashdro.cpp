// The smart cash machine's JSON replies: the body, its code, and the
// operation a poll reports with the amounts the payment window shows.
#include "Fuzz.h"

#include "pos/TCajonCashDro.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray cJson = FUZZBYTES(data, size);
    QVariantMap r;
    if (!TCajonCashDro::leerRespuesta(cJson, r)) {
        FUZZCOMPRUEBA(r.isEmpty(), "una respuesta rechazada deja datos");
        return 0;
    }
    TCajonCashDro::codigoRespuesta(r);
    const TEstadoOperacionCashDro op = TCajonCashDro::leerOperacion(r);
    // What the payment window shows of it.
    const TDecimal nTotal = TDecimal::val(op.cTotal), nIn = TDecimal::val(op.cIn), nOut = TDecimal::val(op.cOut);
    ((nTotal - nIn - nOut) / TDecimal(100)).toString(2);
    ((nIn - nOut.abs()) / TDecimal(100)).toString(2);
    r.value(QStringLiteral("data")).toString().trimmed();
    return 0;
}
