// Printing a query's rows through the report engine: the rows, the extra
// variable sets, and the break action that sees the record being printed,
// from the memory dataset and from the row reader.
#include "BusquedaPrueba.h"

#include "db/TMySQLquery.h"
#include "reports/ApoyoInformes.h"
#include "reports/TLL.h"

namespace {

// The layout for the list report: one line band, five units high, with two text fields. The first
// reads codigo from the query's own dataset (OMEMQUERY). The second reads rsocial from the extra
// set that the test registers as oMem_Publicas. The test expects both names to resolve despite the
// upper case.
const char* kLista = "[Informe]\nFormato=vantora-informe 1\nTipo=lista\n"
                     "[Banda Linea]\nAlto=5\n"
                     "Texto=pos=0,0,40,5 valor=\"OMEMQUERY.codigo\"\n"
                     "Texto=pos=40,0,60,5 valor=\"OMEM_PUBLICAS.rsocial\"\n";

// Returns a new list with each string trimmed, so padded field texts compare equal to plain codes.
// The input list is not changed.
QStringList recortados(const QStringList& a)
{
    QStringList r;
    for (const QString& c : a)
        r << c.trimmed();
    return r;
}

} // namespace

TEST_F(BusquedaPG, ImprimirListaConRupturasYVariables)
{
    // The same checks run twice. With false, RunQuery fills the memory dataset. With true,
    // RunQueryRS reads the rows, and lRS is also set on the query so that Imprimir takes the
    // row-reader path.
    for (bool lRS : {false, true}) {
        TEntornoPrueba e;
        const QString cLayout = ESCRIBIRDISENO(e.ruta(QStringLiteral("lista.lst")), QString::fromUtf8(kLista));
        TMySQLquery q(con.get());
        q.cSelect = QStringLiteral("SELECT familia, codigo FROM clientes WHERE codigo LIKE 'C%' ORDER BY familia, codigo");
        if (lRS)
            ASSERT_TRUE(q.RunQueryRS());
        else
            q.RunQuery();
        q.lRS = lRS;
        TMarrayDataSet oPublicas(QStringLiteral("oMem_Publicas"), {TFila{TValor(QStringLiteral("Mi Empresa"))}},
                                 {QStringLiteral("rsocial")});
        // Slot 0 holds the address of a local dataset, so that dataset must outlive the Imprimir
        // call below.
        q.oMemPublics[0] = &oPublicas;
        q.cClaveRuptura = QStringLiteral("familia");
        QStringList aRupturas;
        // The action reads oQ.oMem, so in both modes oMem must already hold the record about to be
        // printed when the break fires. That record is the first of each family: A/C001, B/C003
        // and C/C008.
        q.bRuptura = [&aRupturas](TMySQLquery& oQ, TLL&) {
            aRupturas << oQ.oMem->get(QStringLiteral("familia")).toTexto().trimmed() + u'/'
                             + oQ.oMem->get(QStringLiteral("codigo")).toTexto().trimmed();
        };
        int nPre = 0;
        // The expectation of one call below means the hook runs once per Imprimir, not once per
        // row.
        q.bPreImprimir = [&nPre](TLL&) { ++nPre; };

        EXPECT_EQ(q.Imprimir(cLayout, QStringLiteral("Clientes"), 2), 0) << lRS;
        EXPECT_EQ(nPre, 1);
        // The first record of each family when its break comes.
        EXPECT_EQ(aRupturas, (QStringList{QStringLiteral("A/C001"), QStringLiteral("B/C003"), QStringLiteral("C/C008")}))
            << lRS;
        // The test backend records exactly one preview for the whole report.
        ASSERT_EQ(e.backend.aVistas.size(), 1);
        QStringList aTextos;
        for (const TPaginaInforme& p : e.backend.aVistas.first())
            for (const TElementoPagina& el : p.aElementos)
                aTextos << el.cTexto;
        // From the breaks, family A holds C001 and C002, B holds C003 to C005, and C holds C008
        // and C009. Keeping only the texts that contain "C00" leaves these seven codes in ORDER BY
        // order.
        EXPECT_EQ(recortados(aTextos).filter(QStringLiteral("C00")),
                  (QStringList{QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("C003"),
                               QStringLiteral("C004"), QStringLiteral("C005"), QStringLiteral("C008"),
                               QStringLiteral("C009")}))
            << lRS;
        // The extra set has a single row, and its value prints on every record: seven records give
        // seven untrimmed "Mi Empresa" texts.
        EXPECT_EQ(aTextos.count(QStringLiteral("Mi Empresa")), 7) << lRS;
    }
}
