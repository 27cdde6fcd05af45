// The tax agency's replies (SII registrations and queries, the tax-id
// census): read as each kind of request's reply, with any HTTP status.
// A reply that is no answer says what it was.
#include "Fuzz.h"

#include "tax/TRespuestaSII.h"
#include "tax/TnifSII.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml = FUZZBYTES(data, size);
    for (const TipoPaqueteSII t : {TipoPaqueteSII::AltaFrasEmitidas, TipoPaqueteSII::ConsFrasEmitidas,
                                   TipoPaqueteSII::AltaFrasRecibidas, TipoPaqueteSII::ConsFrasRecibidas,
                                   TipoPaqueteSII::AltaCobrosMetalico}) {
        for (const long nHttp : {200L, 500L}) {
            const TRespuestaSII r(t, xml, nHttp);
            r.textoDepuracion();
            r.getErroresTxt();
            if (!r.esValida())
                FUZZCOMPRUEBA(!r.cErrorRespuesta.isEmpty(), "una respuesta no válida sin explicación");
        }
    }
    TnifSII::getMsgRespuesta(xml);
    return 0;
}
