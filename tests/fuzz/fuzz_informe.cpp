// Report layouts (stored by technicians, imported from files): the layout
// text, its definition (the [UserSection] with its prompts and default
// values, some of them expressions), and a print of a few records through
// the engine into memory. A printing never loops on a full page.
#include "Fuzz.h"

#include "base/TIni.h"
#include "reports/TDefinicionInforme.h"
#include "reports/TDisenoInforme.h"
#include "reports/TLlabel.h"
#include "reports/TMotorInforme.h"
#include "reports/TPaginaInforme.h"

#include <memory>

namespace {

class TSalidaNula : public TSalidaPaginas {
public:
    int nPaginas = 0;
    bool pagina(const TPaginaInforme&) override { return ++nPaginas < 200; }
    bool terminar(bool) override { return true; }
};

// The job's protocol (as TLL drives it): a full page closes the page and
// the same line goes again on the next one.
void imprimir(const std::shared_ptr<const TDisenoInforme>& d)
{
    TMotorInforme m(d);
    TSalidaNula s;
    TMedidorAproximado medidor;
    m.empezar(&s, &medidor);
    const auto repetir = [&](const std::function<int()>& f) {
        int r = f();
        for (int n = 0; r == TMotorInforme::PAGINA_LLENA; ++n) {
            FUZZCOMPRUEBA(n < 100, "una línea que nunca cabe en una página nueva");
            r = m.imprimir();
            if (r == TMotorInforme::OK)
                r = f();
        }
        return r;
    };
    int r = TMotorInforme::OK;
    for (int i = 1; i <= 3 && r == TMotorInforme::OK; ++i) {
        m.definir(QStringLiteral("OMEMQUERY.linea"), TValor(QStringLiteral("Línea %1").arg(i)));
        m.definir(QStringLiteral("OMEMQUERY.n"), TValor(i));
        m.definir(QStringLiteral("OMEMQUERY.importe"), TValor(TDecimal(i * 125) / TDecimal(100)));
        r = repetir([&] { return d->lEtiqueta ? m.imprimir() : m.imprimirCampos(); });
    }
    if (r == TMotorInforme::OK && !d->lEtiqueta)
        repetir([&] { return m.finCampos(); });
    m.terminar();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FUZZBYTES(data, size);
    QString cError;
    if (auto d = TDisenoInforme::leer(bytes, &cError))
        imprimir(std::make_shared<const TDisenoInforme>(*d));
    else
        FUZZCOMPRUEBA(!cError.isEmpty(), "un diseño rechazado sin mensaje");

    const QString cFichero = FUZZFICHERO(QStringLiteral("fuzz.lst"), bytes);
    TDefinicionInforme def;
    def.leer(cFichero);
    TLlabel oLL;
    oLL.setPath(FUZZCARPETA());
    oLL.setName(QStringLiteral("fuzz"));
    oLL.LeeDef();
    FUZZLIMPIA();
    return 0;
}
