// The packed-product label against the real PostgreSQL and the scale
// service's fake: the article read, what the scale's display is sent, the
// weighing and the price for one label, the checks before printing, and the
// label printed through the report engine with the starter layout, its
// texts read back by pdftotext and its barcode by zbarimg.
#include "EtiquetaPrueba.h"
#include "devices/TPesadaBascula.h"
#include "pos/TMantEtiquetaTACTIL.h"

#include <QProcess>

namespace {

QString ejecutar(const QString& cPrograma, const QStringList& aArgs)
{
    QProcess p;
    p.start(cPrograma, aArgs);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The barcodes zbarimg reads in the first page of a PDF.
QString barrasDelPdf(const QString& cPdf)
{
    const QString cPng = cPdf.chopped(4);
    ejecutar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), cPdf, cPng});
    return ejecutar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), cPng + ".png"});
}

// The label weighing dialog answered; it is given the label's scale when there is one.
void pesada(GuionPrueba& ui, const char* cPeso, const char* cTara, bool lOk = true, bool lConBascula = true)
{
    ui.responderDialogo(TPesadaBascula::DIALOGO_ETIQUETA, [=](QVariantMap& d) {
        EXPECT_EQ(d.contains(QStringLiteral("oBascula")), lConBascula);
        d[QStringLiteral("lPesadaOk")] = lOk;
        d[QStringLiteral("nPeso")] = QVariant::fromValue(D(cPeso));
        d[QStringLiteral("nTara")] = QVariant::fromValue(D(cTara));
        return lOk ? 1 : 2;
    });
}

} // namespace

TEST(EtiquetaEnvasado, UnPrecioAlCentimoPorElPesoAlCentimo)
{
    // The label, the scale's display and a sale that reads the label's
    // barcode (price at cents, weight in grams) come to the same amount.
    const struct {
        const char *precio, *peso, *etiqueta;
    } casos[] = {
        {"12", "0.750", "9.00"},     {"12.345", "0.750", "9.26"}, // 12.35 x 0.750 = 9.2625
        {"2.01", "0.5", "1.01"},     // 1.005: half away from zero
        {"10.004", "2.5", "25.00"},  // 10.00 x 2.5; never 25.01
        {"1.5", "1", "1.50"},        {"3.99", "0", "0.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.precio);
        EXPECT_EQ(TMantEtiquetaTACTIL::precioEtiqueta(D(c.precio), D(c.peso)).toString(2), QString::fromLatin1(c.etiqueta));
    }
    EXPECT_EQ(TMantEtiquetaTACTIL::lote(QDate(2024, 3, 5)), QStringLiteral("240305"));
    EXPECT_EQ(TMantEtiquetaTACTIL::lote(QDate(2031, 12, 9)), QStringLiteral("311209"));
}

TEST(EtiquetaEnvasado, ArticuloInexistente)
{
    TerminalEtiqueta t;
    REQUIERE_TERMINAL(t);
    GuionPrueba ui;
    TMantEtiquetaTACTIL m(QStringLiteral("99999"), nullptr, nullptr);
    EXPECT_FALSE(m.cargar());
    EXPECT_EQ(ui.textos(), QStringList{TMantEtiquetaTACTIL::MSG_NO_ENCONTRADO + "99999"});
    EXPECT_EQ(ui.vistos().front().titulo, TMantEtiquetaTACTIL::TITULO_ERROR);
    EXPECT_FALSE(m.imprimir()); // nothing more to do with it
    EXPECT_EQ(ui.vistos().size(), 1u);
}

TEST(EtiquetaEnvasado, ArticuloPorUnidadesSinPesar)
{
    TerminalEtiqueta t;
    REQUIERE_TERMINAL(t);
    GuionPrueba ui;
    Dibal d;
    TMantEtiquetaTACTIL m(QStringLiteral("00457"), nullptr, &d.b);
    ASSERT_TRUE(m.cargar());
    EXPECT_TRUE(m.lUnitario);
    EXPECT_EQ(m.nPeso, TDecimal(1));
    EXPECT_EQ(m.nPvpEtiq, D("1.5"));
    EXPECT_EQ(m.cLote, QStringLiteral("240305"));
    EXPECT_EQ(m.cIngredientes, QString());
    // A unit line on the scale's display.
    EXPECT_EQ(d.s.codigos(), (QStringList{"WU", "WQ", "IP", "IN"}));
    EXPECT_TRUE(d.s.textos().last().contains(QStringLiteral("Pan de pueblo")));
    EXPECT_FALSE(m.pesar()); // no weighing for units: no dialog opens

    // A price for this label only: the display is sent the new unit line.
    d.s.olvidar();
    ui.responderEdit(QVariant::fromValue(D("1.804")));
    EXPECT_TRUE(m.cambiarPrecio());
    EXPECT_EQ(m.nPvp, D("1.80"));
    EXPECT_EQ(m.nPvpEtiq, D("1.80"));
    EXPECT_EQ(d.s.codigos(), (QStringList{"WU", "WQ", "IP", "IN"}));

    const TMarrayDataSet o = m.datos();
    EXPECT_EQ(o.cName(), QStringLiteral("oMem_KUBRIX"));
    QStringList aCampos;
    for (int i = 1; i <= o.FieldCount(); ++i)
        aCampos << o.FieldName(i).toLower();
    EXPECT_EQ(aCampos, (QStringList{"codart", "descart", "pvp", "fechaenvasado", "clote", "diascad", "pvpetiq", "peso",
                                    ",lunitario", "numseriebalanza"}));
    EXPECT_EQ(o.get("peso").toDecimal(), TDecimal(1));
    EXPECT_EQ(o.get("pvpEtiq").toDecimal(), D("1.80"));
    EXPECT_TRUE(o.get(",lUnitario").toLogico());
    EXPECT_EQ(o.get("fechaEnvasado").toFecha(), QDate(2024, 3, 5));
    EXPECT_TRUE(MENSAJES(ui).isEmpty()) << MENSAJES(ui).join(u'|').toStdString();
}

TEST(EtiquetaEnvasado, PesadaYPrecioDeEstaEtiqueta)
{
    TerminalEtiqueta t;
    REQUIERE_TERMINAL(t);
    GuionPrueba ui;
    Dibal d;
    TMantEtiquetaTACTIL m(QStringLiteral("00456"), nullptr, &d.b);
    ASSERT_TRUE(m.cargar());
    EXPECT_FALSE(m.lUnitario);
    EXPECT_EQ(d.s.codigos(), (QStringList{"WW", "IP", "IN"}));
    EXPECT_EQ(m.cIngredientes, QStringLiteral("<p>Ingredientes: lomo de cerdo, pimentón, sal</p>"));
    EXPECT_TRUE(m.nPvpEtiq.isZero()); // nothing weighed yet

    // A cancelled weighing leaves everything as it was.
    pesada(ui, "0.500", "0", false);
    EXPECT_FALSE(m.pesar());
    EXPECT_TRUE(m.nPvpEtiq.isZero());
    EXPECT_FALSE(m.lPesado);

    // Before the weighing the price may change; the display follows.
    d.s.olvidar();
    ui.responderEdit(QVariant::fromValue(D("12.00")));
    EXPECT_TRUE(m.cambiarPrecio());
    EXPECT_EQ(d.s.codigos(), (QStringList{"WW", "IP", "IN"}));

    pesada(ui, "0.750", "0.025");
    EXPECT_TRUE(m.pesar());
    EXPECT_EQ(m.nPeso, D("0.750"));
    EXPECT_EQ(m.nTara, D("0.025"));
    EXPECT_EQ(m.nPvpEtiq.toString(2), QStringLiteral("9.00"));
    EXPECT_EQ(m.textoPeso(m.nPeso), QStringLiteral("0.750 Kg")); // the company's three quantity decimals
    EXPECT_EQ(TMantEtiquetaTACTIL::textoPrecio(m.nPvpEtiq), QStringLiteral("9,00"));
    // Once weighed the price stays: no price dialog opens.
    EXPECT_FALSE(m.cambiarPrecio());
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    EXPECT_TRUE(MENSAJES(ui).isEmpty()) << MENSAJES(ui).join(u'|').toStdString();
}

TEST(EtiquetaEnvasado, NoSeImprimeSinDiasDeCaducidadNiImporte)
{
    TerminalEtiqueta t;
    REQUIERE_TERMINAL(t);
    GuionPrueba ui;
    TMantEtiquetaTACTIL m(QStringLiteral("00456"), nullptr, nullptr);
    ASSERT_TRUE(m.cargar());
    pesada(ui, "0.750", "0", true, false);
    ASSERT_TRUE(m.pesar());
    const struct {
        const char* dias;
        bool imprime;
    } casos[] = {{"0", false}, {"", false}, {"a1", false}, {"-3", false}, {"1000", false}, {"007", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dias);
        ui.olvidar();
        m.cDiasCad = QString::fromLatin1(c.dias);
        EXPECT_EQ(m.comprobar(), c.imprime);
        if (!c.imprime) {
            EXPECT_EQ(ui.textos(), QStringList{TMantEtiquetaTACTIL::MSG_DIAS});
            EXPECT_EQ(ui.vistos().front().titulo, TITULO_ATENCION);
        }
    }
    EXPECT_EQ(m.diasCaducidad(), 7);
    // A weighed article not yet weighed has no amount to print.
    TMantEtiquetaTACTIL n(QStringLiteral("00458"), nullptr, nullptr);
    ASSERT_TRUE(n.cargar());
    n.cDiasCad = QStringLiteral("5");
    ui.olvidar();
    EXPECT_FALSE(n.imprimir());
    EXPECT_EQ(ui.textos(), QStringList{TMantEtiquetaTACTIL::MSG_SIN_PRECIO});
    EXPECT_TRUE(t.e.backend.aImpresos.isEmpty());
}

TEST(EtiquetaEnvasado, EtiquetaImpresaYSuCodigoLeido)
{
    TerminalEtiqueta t;
    REQUIERE_TERMINAL(t);
    GuionPrueba ui;
    Dibal d; // its currency symbol is "€"
    const struct {
        const char *codigo, *peso, *barras;
        QStringList textos;
    } casos[] = {
        // 99, weighed, article, 750 g, 12.00 a kilo.
        {"00456", "0.750", "991004560075001200",
         {"Lomo adobado", "Lote: 240305", "Envasado: 05/03/2024", "Consumir antes de: 12/03/2024",
          "Peso neto: 0,750 kg", "Precio/kg: 12,00", "9,00 €"}},
        // 12.345 is 12.35 everywhere: 1.234 kg come to 15.24 (15.2399).
        {"00458", "1.234", "991004580123401235", {"Chorizo picante", "Precio/kg: 12,35", "15,24 €"}},
        // Units: no weight, the unit price.
        {"00457", nullptr, "990004570000000150", {"Pan de pueblo", "Unidades: 1", "Precio/ud: 1,50", "1,50 €"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        TMantEtiquetaTACTIL m(QString::fromLatin1(c.codigo), nullptr, &d.b);
        ASSERT_TRUE(m.cargar());
        if (c.peso) {
            pesada(ui, c.peso, "0");
            ASSERT_TRUE(m.pesar());
        }
        m.cDiasCad = QStringLiteral("7");
        const qsizetype n = t.e.backend.aImpresos.size();
        ASSERT_TRUE(m.imprimir()) << ui.textos().join(u'|').toStdString();
        ASSERT_EQ(t.e.backend.aImpresos.size(), n + 1);
        const QString cPdf = t.e.backend.aImpresos.last();
        const QString cTexto = PDFTEXTO(cPdf);
        for (const QString& s : c.textos)
            EXPECT_TRUE(cTexto.contains(s)) << s.toStdString() << "\n" << cTexto.toStdString();
        EXPECT_EQ(barrasDelPdf(cPdf), QString::fromLatin1(c.barras));
        // The scale's symbol only for the print.
        EXPECT_EQ(t.p.oDatosEmp->cDivisa, QStringLiteral("Euro"));
    }
    EXPECT_TRUE(MENSAJES(ui).isEmpty()) << MENSAJES(ui).join(u'|').toStdString();
}
