// DBF tables of the older editions (imports, the link with the older
// edition, which also writes into them): the header, every field of every
// record in each code page, and the writer on a table it did not make.
// The input carries the table and its memo file (see FUZZPARTE).
#include "Fuzz.h"

#include "exchange/TDbf.h"

namespace {

void leerTodo(TDbf& t)
{
    for (int r = 1; r <= t.numRegistros() && t.ir(r); ++r) {
        t.borrado();
        for (int i = 0; i < t.campos().size(); ++i) {
            const TValor v = t.valor(i);
            v.toTexto();
            t.fechaHora(i);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray cTabla, cMemo;
    FUZZPARTE(FUZZBYTES(data, size), cTabla, cMemo);
    const QString cRuta = FUZZFICHERO(QStringLiteral("tabla.dbf"), cTabla);
    if (!cMemo.isEmpty()) {
        const unsigned char v = cTabla.isEmpty() ? 0 : static_cast<unsigned char>(cTabla[0]);
        FUZZFICHERO(v == 0x83 || v == 0x8B ? QStringLiteral("tabla.dbt") : QStringLiteral("tabla.fpt"), cMemo);
    }
    for (const int nCodePage : {0, 850, 437}) {
        TDbf t;
        if (!t.abrir(cRuta, TDbf::Modo::Lectura, nCodePage)) {
            FUZZCOMPRUEBA(!t.error().isEmpty(), "una tabla rechazada sin mensaje");
            break;
        }
        leerTodo(t);
    }
    // Writing: a new record, a change in place, a delete mark.
    TDbf t;
    if (t.abrir(cRuta, TDbf::Modo::Escritura)) {
        t.blanco();
        for (int i = 0; i < t.campos().size(); ++i)
            t.poner(i, TValor(QStringLiteral("12")));
        if (t.anadir() && t.ir(t.numRegistros())) {
            for (int i = 0; i < t.campos().size(); ++i)
                t.poner(i, TValor());
            t.grabar();
            t.borrar();
        }
        leerTodo(t);
    }
    t.cerrar();
    FUZZLIMPIA();
    return 0;
}
