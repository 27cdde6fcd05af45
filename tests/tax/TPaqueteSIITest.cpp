// Requests to the tax agency: what each record writes, how names travel,
// which records are left out, and the confirmation summary.
#include "XmlPrueba.h"
#include "tax/TPaqueteSII.h"

#include <gtest/gtest.h>

namespace {

TDecimal D(const char* c)
{
    return TDecimal::val(QString::fromLatin1(c));
}

std::unique_ptr<TFraEmitidaSII> emitida(const QString& nif, const QDate& f, const char* base, const char* tipo,
                                        const char* cuota, const char* tipoRE = "0", const char* cuotaRE = "0")
{
    auto r = std::make_unique<TFraEmitidaSII>(nullptr);
    r->cliente_nif = nif;
    r->cliente_rsocial = QStringLiteral("  Cliente Uno  ");
    r->fra_numero = QStringLiteral("A 000012");
    r->fra_fecha = f;
    r->addIvaRec(D(tipo), D(base), D(cuota), D(tipoRE), D(cuotaRE));
    r->create();
    return r;
}

std::unique_ptr<TFraRecibidaSII> recibida(const QString& clave, const QDate& fReg)
{
    auto r = std::make_unique<TFraRecibidaSII>(nullptr);
    r->provee_nif = QStringLiteral("B87654321");
    r->provee_rsocial = QStringLiteral("Proveedor");
    r->fra_numero = QStringLiteral("FP-77");
    r->fra_fecha = fReg.addDays(-3);
    r->fra_fregistro = fReg;
    r->ClaveRegimenEspecialOTrascendencia = clave;
    r->addIvaRec(D("21"), D("0"), D("0"));
    r->addIvaRec(D("10"), D("50"), D("5"));
    r->create();
    return r;
}

QByteArray solo(std::unique_ptr<TFraEmitidaSII> r, TipoPaqueteSII tipo = TipoPaqueteSII::AltaFrasEmitidas)
{
    TPaqueteSII p(tipo, QStringLiteral("B12345678"), QStringLiteral("Titular"));
    p.add(std::move(r));
    return p.toXML();
}

} // namespace

// Each kind of record, checked where it differs, and every request well formed.
TEST(PaqueteSII, TablaDeRegistros)
{
    const QDate hoy(2026, 3, 10);
    struct Caso {
        const char* nombre;
        QByteArray xml;
        QList<QPair<QString, QStringList>> esperado; // path suffix -> texts (empty list: absent)
    };
    auto r02 = recibida(QStringLiteral("02"), hoy);
    r02->baseImponibleREAGYP = D("1000");
    r02->PorcentCompensacionREAGYP = D("12");
    r02->ImporteCompensacionREAGYP = D("120");
    auto grande = emitida(QStringLiteral("B1"), hoy, "1234567.891", "21", "259259.257");
    const QList<Caso> casos = {
        {"recargo 5.2 %", solo(emitida(QStringLiteral("12345678Z"), hoy, "100", "21", "21", "5.2", "5.20")),
         {{"sii:ImporteTotal", {"126.20"}},
          {"sii:TipoRecargoEquivalencia", {"5.20"}},
          {"sii:CuotaRecargoEquivalencia", {"5.20"}},
          {"sii:TipoImpositivo", {"21.00"}},
          {"sii:TipoFactura", {"F1"}},
          {"sii:Contraparte/sii:NIF", {"12345678Z"}},
          {"sii:Contraparte/sii:NombreRazon", {"Cliente Uno"}},
          {"sii:Periodo", {"03"}},
          {"sii:FechaExpedicionFacturaEmisor", {"10-03-2026"}},
          {"sii:ClaveRegimenEspecialOTrascendencia", {"01"}},
          {"sii:Cabecera/sii:TipoComunicacion", {"A0"}},
          {"sii:Cabecera/sii:IDVersionSii", {"1.1"}}}},
        {"recargo de cuota cero", solo(emitida(QStringLiteral("12345678Z"), hoy, "100", "21", "21", "5.2", "0")),
         {{"sii:ImporteTotal", {"121.00"}}, {"sii:TipoRecargoEquivalencia", {}}, {"sii:CuotaRecargoEquivalencia", {}}}},
        {"F2 sin contraparte", solo(emitida(QStringLiteral("  "), hoy, "10", "10", "1")),
         {{"sii:TipoFactura", {"F2"}}, {"sii:Contraparte/sii:NIF", {}}}},
        {"emitida del primer semestre de 2017", solo(emitida(QStringLiteral("B1"), QDate(2017, 6, 30), "10", "10", "1")),
         {{"sii:ClaveRegimenEspecialOTrascendencia", {"16"}}}},
        {"emitida de julio de 2017", solo(emitida(QStringLiteral("B1"), QDate(2017, 7, 1), "10", "10", "1")),
         {{"sii:ClaveRegimenEspecialOTrascendencia", {"01"}}}},
        {"importe de millones", solo(std::move(grande)),
         {{"sii:BaseImponible", {"1234567.89"}}, {"sii:ImporteTotal", {"1493827.15"}}}},
        {"recibida del primer semestre de 2017",
         solo(recibida(QStringLiteral("01"), QDate(2017, 1, 1)), TipoPaqueteSII::AltaFrasRecibidas),
         {{"sii:ClaveRegimenEspecialOTrascendencia", {"14"}},
          {"sii:DescripcionOperacion", {"Compras a proveedores"}},
          {"sii:FechaRegContable", {"01-01-2017"}},
          {"sii:Periodo", {"01"}}}},
        {"recibida: solo la línea con base",
         solo(recibida(QStringLiteral("01"), hoy), TipoPaqueteSII::AltaFrasRecibidas),
         {{"sii:DetalleIVA/sii:TipoImpositivo", {"10.00"}},
          {"sii:DetalleIVA/sii:CuotaSoportada", {"5.00"}},
          {"sii:CuotaDeducible", {"5.00"}},
          {"siiLR:IDFactura/sii:IDEmisorFactura/sii:NIF", {"B87654321"}}}},
        {"recibida de alquiler", solo(recibida(QStringLiteral("12"), hoy), TipoPaqueteSII::AltaFrasRecibidas),
         {{"sii:DescripcionOperacion", {"Alquiler sin retencion"}}, {"sii:ClaveRegimenEspecialOTrascendencia", {"12"}}}},
        {"recibida con clave 02", solo(std::move(r02), TipoPaqueteSII::AltaFrasRecibidas),
         {{"sii:DetalleIVA/sii:BaseImponible", {"1000.00"}},
          {"sii:DetalleIVA/sii:PorcentCompensacionREAGYP", {"12.00"}},
          {"sii:DetalleIVA/sii:ImporteCompensacionREAGYP", {"120.00"}},
          {"sii:DetalleIVA/sii:TipoImpositivo", {}},
          {"sii:CuotaDeducible", {"120.00"}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(XMLLINT(c.xml), QString());
        QString e;
        LEEXML(c.xml, &e);
        EXPECT_EQ(e, QString());
        for (const auto& [ruta, textos] : c.esperado)
            EXPECT_EQ(VALORESXML(c.xml, ruta), textos) << ruta.toStdString();
    }
}

TEST(PaqueteSII, CobroEnMetalicoYConsultas)
{
    TPaqueteSII_AltaCobrosMetalico p(QStringLiteral("B12345678"), QStringLiteral("Titular"));
    auto c = std::make_unique<TCobroMetalicoSII>(nullptr);
    c->cliente_nif = QStringLiteral(" 12345678Z ");
    c->cliente_rsocial = QStringLiteral("Cliente");
    c->nEjercicioCobro = 2025;
    c->nTotalCobro = D("6500.5");
    c->create();
    p.add(std::move(c));
    const QByteArray x = p.toXML();
    EXPECT_EQ(XMLLINT(x), QString());
    const QString reg = QStringLiteral("siiLR:SuministroLRCobrosMetalico/siiLR:RegistroLRCobrosMetalico/");
    EXPECT_EQ(VALORESXML(x, reg + "sii:PeriodoLiquidacion/sii:Periodo"), QStringList{"0A"});
    EXPECT_EQ(VALORESXML(x, reg + "sii:PeriodoLiquidacion/sii:Ejercicio"), QStringList{"2025"});
    EXPECT_EQ(VALORESXML(x, reg + "siiLR:Contraparte/sii:NIF"), QStringList{"12345678Z"});
    EXPECT_EQ(VALORESXML(x, reg + "siiLR:ImporteTotal"), QStringList{"6500.50"});
    EXPECT_EQ(p.rutaServicio(), QStringLiteral("/wlpl/SSII-FACT/ws/pm/SiiFactCMV1SOAP"));

    TPaqueteSII_ConsFrasEmitidas q(QStringLiteral("B12345678"), QStringLiteral("Titular"), QString(), 2026, 3);
    q.consultaDia = QDate(2026, 3, 7);
    const QByteArray xq = q.toXML();
    EXPECT_EQ(XMLLINT(xq), QString());
    EXPECT_TRUE(xq.contains(sii::NS_CONSULTA_LR.toUtf8()));
    EXPECT_EQ(VALORESXML(xq, "siiLR:ConsultaLRFacturasEmitidas/siiLR:FiltroConsulta/siiLR:IDFactura/"
                             "sii:FechaExpedicionFacturaEmisor"),
              QStringList{"07-03-2026"});
    EXPECT_EQ(VALORESXML(xq, "sii:TipoComunicacion"), QStringList());
    EXPECT_EQ(VALORESXML(xq, "siiLR:FiltroConsulta/sii:PeriodoLiquidacion/sii:Periodo"), QStringList{"03"});

    TPaqueteSII_ConsFrasRecibidas r(QStringLiteral("B12345678"), QStringLiteral("Titular"), QString(), 2026, 11);
    r.consultaFra = QStringLiteral("FP-'7");
    EXPECT_EQ(VALORESXML(r.toXML(), "siiLR:IDFactura/sii:NumSerieFacturaEmisor"), QStringList{"FP-'7"});
    EXPECT_EQ(r.mensajeFin(), QString());
}

// Names reach the agency exactly as typed: the writer escapes what XML needs
// and writes the rest as UTF-8, with no HTML entities.
TEST(PaqueteSII, TablaDeEscapes)
{
    const QStringList nombres = {QStringLiteral("José Pérez"), QStringLiteral("Ruiz & Hijos"),
                                 QStringLiteral("Bar \"El Rincón\""), QStringLiteral("Menos <de> 5"),
                                 QStringLiteral("Nº 1 y 2º piso"), QStringLiteral("Cafetería à la carte"),
                                 QStringLiteral("O'Donnell ]]> fin")};
    for (const QString& n : nombres) {
        SCOPED_TRACE(n.toStdString());
        TPaqueteSII p(TipoPaqueteSII::AltaFrasEmitidas, QStringLiteral("B12345678"), n);
        auto r = std::make_unique<TFraEmitidaSII>(nullptr);
        r->cliente_nif = QStringLiteral("B1");
        r->cliente_rsocial = n;
        r->fra_numero = n; // invoice numbers travel the same way
        r->fra_fecha = QDate(2026, 1, 2);
        r->addIvaRec(D("21"), D("1"), D("0.21"));
        r->create();
        p.add(std::move(r));
        const QByteArray x = p.toXML();
        EXPECT_EQ(XMLLINT(x), QString());
        EXPECT_EQ(VALORESXML(x, "sii:Titular/sii:NombreRazon"), QStringList{n});
        EXPECT_EQ(VALORESXML(x, "sii:Contraparte/sii:NombreRazon"), QStringList{n});
        EXPECT_EQ(VALORESXML(x, "sii:NumSerieFacturaEmisor"), QStringList{n});
        EXPECT_FALSE(x.contains("&ordm;") || x.contains("&ordf;") || x.contains("&aacute;"));
        EXPECT_TRUE(x.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    }
}

// A record with nothing to declare is left out and said; the rest still go.
TEST(PaqueteSII, RegistroSinIvaSeQuedaFuera)
{
    TPaqueteSII_AltaFrasEmitidas p(QStringLiteral("B12345678"), QStringLiteral("Titular"));
    p.add(emitida(QStringLiteral("B1"), QDate(2026, 2, 1), "100", "21", "21"));
    auto vacia = emitida(QStringLiteral("B2"), QDate(2026, 2, 1), "0.01", "21", "0");
    vacia->fra_numero = QStringLiteral("A 000013");
    vacia->create();
    p.add(std::move(vacia));
    EXPECT_EQ(p.getNroFrasEnviar(), 2);
    EXPECT_EQ(p.aEnviables().size(), 1);
    EXPECT_EQ(p.aRechazadas(), QStringList{QStringLiteral("Error Factura Emitida: A 000013\r\nNo tiene ningún IVA")});
    EXPECT_EQ(VALORESXML(p.toXML(), "sii:NumSerieFacturaEmisor"), QStringList{"A 000012"});
}

TEST(PaqueteSII, ResumenDeIvaPorTipos)
{
    TPaqueteSII_AltaFrasEmitidas p(QStringLiteral("B12345678"), QStringLiteral("Titular"));
    auto r = std::make_unique<TFraEmitidaSII>(nullptr);
    r->fra_fecha = QDate(2026, 2, 1);
    r->addIvaRec(D("21"), D("100"), D("21"), D("5.2"), D("5.2"));
    r->addIvaRec(D("8"), D("100"), D("8")); // no such rate: written, not summed
    r->addIvaRec(D("10"), D("1000"), D("100"));
    r->create();
    p.add(std::move(r));
    EXPECT_EQ(VALORESXML(p.toXML(), "sii:DetalleIVA/sii:TipoImpositivo"), (QStringList{"21.00", "8.00", "10.00"}));
    const QString s = p.ivaToString();
    const QStringList bloques = s.split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(bloques.size(), 2) << s.toStdString();
    // The 21 % bucket with its surcharge after a second tab; the 10 % one without.
    const QString b21 = bloques[0].simplified(), b10 = bloques[1].simplified();
    EXPECT_EQ(b21, QStringLiteral("Base al 21.00 %IVA: 100.00€ Importe IVA: 21.00€ 5.20 %REQ Importe: 5.20€"));
    EXPECT_TRUE(bloques[0].contains(QStringLiteral("€\t\t"))) << bloques[0].toStdString();
    EXPECT_EQ(b10, QStringLiteral("Base al 10.00 %IVA: 1,000.00€ Importe IVA: 100.00€"));
    EXPECT_FALSE(s.contains(QStringLiteral("Base al  8"))) << s.toStdString();
}

TEST(PaqueteSII, ClaveDeRegimenDeLaReferencia)
{
    const QList<QPair<QString, QString>> casos = {
        {"SII-12", "12"}, {"sii-12", "12"}, {"Sii-05xx", "05"}, {"X", "01"}, {"", "01"}, {"SII-", "01"}, {"SIIX12", "01"},
    };
    for (const auto& [ref, clave] : casos)
        EXPECT_EQ(sii::claveDeReferencia(ref), clave) << ref.toStdString();
}
