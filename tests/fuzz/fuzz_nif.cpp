// Spanish tax ids as typed or read from files: every step of the check.
// A valid id is nine plain letters and digits.
#include "Fuzz.h"

#include "base/TCif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString cTexto = QString::fromUtf8(FUZZBYTES(data, size));
    TCif oCif(cTexto);
    const bool lValido = oCif.checkCifNifNie();
    if (lValido) {
        FUZZCOMPRUEBA(oCif.cif.size() == 9, "un id válido que no tiene 9 caracteres");
        for (const QChar c : oCif.cif)
            FUZZCOMPRUEBA((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'), "un id válido con otro carácter");
    } else {
        FUZZCOMPRUEBA(!oCif.getMsg().isEmpty(), "un id rechazado sin mensaje");
    }
    TCif oPasos(cTexto);
    if (oPasos.clearCif()) {
        oPasos.getTipoCif();
        oPasos.checkCif();
        oPasos.checkNif();
        oPasos.checkNie();
    }
    return 0;
}
