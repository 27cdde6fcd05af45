// Control breaks over the rows of a query: the break action at the start and
// whenever any key field changes between consecutive records.
#include "BusquedaPrueba.h"

#include "db/TMySQLquery.h"
#include "reports/TFilasInforme.h"
#include "reports/TImprimirConsulta.h"
#include "reports/TLL.h"

TEST_F(BusquedaPG, RupturasDeControlSobreUnaConsulta)
{
    TMySQLquery q(con.get());
    // poblacion is trimmed in SQL, so values compare and sort without padding.
    q.cSelect = QStringLiteral("SELECT familia, trim(poblacion) AS poblacion, codigo FROM clientes"
                               " ORDER BY familia, poblacion");
    q.RunQuery();
    ASSERT_TRUE(q.oMem.has_value());

    struct Caso {
        const char* clave;
        QStringList llamadas; // the record (familia/poblacion) at each call
    };
    // Using both keys gives a call whenever either field changes. Using familia gives one call per
    // family. DOCUMENTO is not among the selected fields, so only the starting call happens. An
    // empty key gives no calls at all, not even at the start.
    const QList<Caso> casos{
        {"familia+poblacion",
         {QStringLiteral("A/Cork"), QStringLiteral("A/Dublín"), QStringLiteral("B/Galway"), QStringLiteral("B/Madrid"),
          QStringLiteral("C/Cuenca"), QStringLiteral("C/Toledo")}},
        {"familia", {QStringLiteral("A/Cork"), QStringLiteral("B/Galway"), QStringLiteral("C/Cuenca")}},
        {"DOCUMENTO", {QStringLiteral("A/Cork")}},
        {"", {}},
    };
    for (const Caso& c : casos) {
        // Each case gets a fresh TFilasMemoria over the same dataset, so the cursor starts again
        // from the first record.
        TFilasMemoria filas(*q.oMem);
        TImprimirConsulta imp;
        imp.oFilas = &filas;
        QStringList llamadas;
        imp.bRuptura = [&llamadas](TImprimirConsulta& ic, TLL&) {
            llamadas << ic.oFilas->campo(QStringLiteral("familia")).toTexto().trimmed() + u'/'
                            + ic.oFilas->campo(QStringLiteral("poblacion")).toTexto().trimmed();
        };
        TLL ll;
        TRuptura r(&imp, &ll, QString::fromLatin1(c.clave));
        // inicio is called before any siguiente, and checkRuptura after each advance. The expected
        // lists show the first call carrying the first record, A/Cork.
        r.inicio();
        while (filas.siguiente())
            r.checkRuptura();
        EXPECT_EQ(llamadas, c.llamadas) << c.clave;
    }
}
