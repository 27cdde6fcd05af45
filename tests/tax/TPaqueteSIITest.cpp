// Requests to the tax agency: what each record writes, how names travel,
// which records are left out, and the confirmation summary.
#include "XmlPrueba.h"
#include "tax/TPaqueteSII.h"
#include "tax/TTransporteSII.h"

#include <QFile>
#include <QTemporaryDir>

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Tests how requests to the tax agency are built and checked. Helper builders make issued and
// received invoice records, a package takes ownership of each record through add(), and toXML()
// writes the request. The tests then check that request with XMLLINT, LEEXML, VALORESXML path
// queries and VALIDASII schema validation. Records the agency cannot take are held back by the
// package and listed by aRechazadas() with a reason, and ivaToString() gives the per-rate summary
// the user confirms. Each record is filled field by field and create() is called before add(), and
// again after any later change; tax id cleaning, regime keys, the census request and the settings
// reader are tested on their own.
TDecimal D(const char* c)
{
    return TDecimal::val(QString::fromLatin1(c));
}

// Builds an issued invoice with a single VAT line, with the surcharge rate and amount defaulting
// to "0". The customer name is padded with spaces so the cases can expect it written trimmed, as
// "Cliente Uno".
std::unique_ptr<TFraEmitidaSII> emitida(const QString& nif, const QDate& f, const char* base, const char* tipo,
                                        const char* cuota, const char* tipoRE = "0", const char* cuotaRE = "0")
{
    // The record is created with a null parent; its unique_ptr owns it until add() moves it into a
    // package.
    auto r = std::make_unique<TFraEmitidaSII>(nullptr);
    r->cliente_nif = nif;
    r->cliente_rsocial = QStringLiteral("  Cliente Uno  ");
    r->fra_numero = QStringLiteral("A 000012");
    r->fra_fecha = f;
    r->addIvaRec(D(tipo), D(base), D(cuota), D(tipoRE), D(cuotaRE));
    // create() runs after every field is set; tests that change a field later call it again before
    // add().
    r->create();
    return r;
}

// Builds a received invoice with two VAT lines. The first is 21 % with base and amount 0, and the
// cases expect it left out; the second is 10 % on a base of 50 with 5 of VAT.
std::unique_ptr<TFraRecibidaSII> recibida(const QString& clave, const QDate& fReg)
{
    auto r = std::make_unique<TFraRecibidaSII>(nullptr);
    r->provee_nif = QStringLiteral("B87654321");
    r->provee_rsocial = QStringLiteral("Proveedor");
    r->fra_numero = QStringLiteral("FP-77");
    // The issue date is three days before the registration date, so both dates are valid and
    // distinct.
    r->fra_fecha = fReg.addDays(-3);
    r->fra_fregistro = fReg;
    r->ClaveRegimenEspecialOTrascendencia = clave;
    r->addIvaRec(D("21"), D("0"), D("0"));
    r->addIvaRec(D("10"), D("50"), D("5"));
    r->create();
    return r;
}

// Wraps one record in a fresh package for the holder B12345678 and returns its request, issued
// invoices unless another kind is given.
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
    // With key 02 the cases expect the compensation base 1000 as BaseImponible, no TipoImpositivo,
    // and the 120 compensation as CuotaDeducible.
    auto r02 = recibida(QStringLiteral("02"), hoy);
    r02->baseImponibleREAGYP = D("1000");
    r02->PorcentCompensacionREAGYP = D("12");
    r02->ImporteCompensacionREAGYP = D("120");
    // Checks cent rounding on large amounts: 1234567.891 is written as 1234567.89, and the total
    // is 1234567.89 + 259259.26 = 1493827.15.
    auto grande = emitida(QStringLiteral("B10000001"), hoy, "1234567.891", "21", "259259.257");
    // An exempt invoice: its base at 0 %, declared as exempt with its cause.
    auto exenta = std::make_unique<TFraEmitidaSII>(nullptr);
    exenta->cliente_nif = QStringLiteral("12345678Z");
    exenta->cliente_rsocial = QStringLiteral("Cliente Uno");
    exenta->fra_numero = QStringLiteral("A 000013");
    exenta->fra_fecha = hoy;
    exenta->lExenta = true;
    // The exempt base at 0 %: the case expects it under Exenta with cause E1, with no NoExenta
    // block and no CuotaRepercutida.
    exenta->addIvaRec(D("0"), D("24.70"), D("0"));
    exenta->create();
    // A till ticket with an identified customer is still a simplified invoice.
    auto ticket = std::make_unique<TFraEmitidaSII>(nullptr);
    ticket->cliente_nif = QStringLiteral("12345678Z");
    ticket->cliente_rsocial = QStringLiteral("Cliente Uno");
    ticket->fra_numero = QStringLiteral("T 000041");
    ticket->fra_fecha = hoy;
    // Even with a valid customer tax id, the case expects type F2 with no Contraparte NIF, S1, and
    // a total of 19.61 + 4.12 = 23.73.
    ticket->lTicket = true;
    ticket->addIvaRec(D("21"), D("19.61"), D("4.12"));
    ticket->create();
    // Each case is a request plus the texts expected at path suffixes. With a 5.2 % surcharge the
    // total is 100 + 21 + 5.20 = 126.20. If the surcharge amount is 0, the total stays 121.00 and
    // both surcharge elements are absent. A blank customer id gives F2 with no Contraparte. Issued
    // invoices dated up to the end of the first half of 2017 expect key 16, and later ones 01;
    // received ones from that half expect key 14.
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
        {"emitida del primer semestre de 2017",
         solo(emitida(QStringLiteral("B10000001"), QDate(2017, 6, 30), "10", "10", "1")),
         {{"sii:ClaveRegimenEspecialOTrascendencia", {"16"}}}},
        {"emitida de julio de 2017", solo(emitida(QStringLiteral("B10000001"), QDate(2017, 7, 1), "10", "10", "1")),
         {{"sii:ClaveRegimenEspecialOTrascendencia", {"01"}}}},
        {"exenta", solo(std::move(exenta)),
         {{"sii:ImporteTotal", {"24.70"}},
          {"sii:Sujeta/sii:Exenta/sii:DetalleExenta/sii:CausaExencion", {"E1"}},
          {"sii:Sujeta/sii:Exenta/sii:DetalleExenta/sii:BaseImponible", {"24.70"}},
          {"sii:NoExenta", {}},
          {"sii:TipoNoExenta", {}},
          {"sii:CuotaRepercutida", {}},
          {"sii:TipoFactura", {"F1"}}}},
        {"ticket con cliente", solo(std::move(ticket)),
         {{"sii:TipoFactura", {"F2"}},
          {"sii:Contraparte/sii:NIF", {}},
          {"sii:TipoNoExenta", {"S1"}},
          {"sii:ImporteTotal", {"23.73"}}}},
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
    // All requests are gathered so the schemas are checked in one VALIDASII call.
    QList<QByteArray> aXml;
    for (const Caso& c : casos)
        aXml << c.xml;
    // VALIDASII returns one message per request, in the order given, so index i matches casos[i];
    // an empty message means the request passed.
    const QStringList aEsquema = VALIDASII(aXml);
    for (int i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        // Labels every failure below with the case name, since all cases share one loop.
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(aEsquema.value(i), QString());
        EXPECT_EQ(XMLLINT(c.xml), QString());
        QString e;
        // LEEXML reports any parse error through e, which must stay empty.
        LEEXML(c.xml, &e);
        EXPECT_EQ(e, QString());
        // VALORESXML returns every text at that path, in document order, so an empty expected list
        // asserts the element is missing.
        for (const auto& [ruta, textos] : c.esperado)
            EXPECT_EQ(VALORESXML(c.xml, ruta), textos) << ruta.toStdString();
    }
}

TEST(PaqueteSII, CobroEnMetalicoYConsultas)
{
    // A cash-payment request with one record whose customer id has spaces around it.
    TPaqueteSII_AltaCobrosMetalico p(QStringLiteral("B12345678"), QStringLiteral("Titular"));
    auto c = std::make_unique<TCobroMetalicoSII>(nullptr);
    c->cliente_nif = QStringLiteral(" 12345678Z ");
    c->cliente_rsocial = QStringLiteral("Cliente");
    c->nEjercicioCobro = 2025;
    // Written with two decimals as "6500.50"; the period is expected to be "0A" together with the
    // year 2025.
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
    // Each package kind has its own service path on the agency's server.
    EXPECT_EQ(p.rutaServicio(), QStringLiteral("/wlpl/SSII-FACT/ws/pm/SiiFactCMV1SOAP"));

    // A query of issued invoices for month 3 of 2026; consultaDia narrows it to one issue date.
    TPaqueteSII_ConsFrasEmitidas q(QStringLiteral("B12345678"), QStringLiteral("Titular"), QString(), 2026, 3);
    q.consultaDia = QDate(2026, 3, 7);
    const QByteArray xq = q.toXML();
    EXPECT_EQ(XMLLINT(xq), QString());
    EXPECT_TRUE(xq.contains(sii::NS_CONSULTA_LR.toUtf8()));
    EXPECT_EQ(VALORESXML(xq, "siiLR:ConsultaLRFacturasEmitidas/siiLR:FiltroConsulta/siiLR:IDFactura/"
                             "sii:FechaExpedicionFacturaEmisor"),
              QStringList{"07-03-2026"});
    // Queries carry no communication type, unlike the submission requests.
    EXPECT_EQ(VALORESXML(xq, "sii:TipoComunicacion"), QStringList());
    EXPECT_EQ(VALORESXML(xq, "siiLR:FiltroConsulta/sii:PeriodoLiquidacion/sii:Periodo"), QStringList{"03"});

    TPaqueteSII_ConsFrasRecibidas r(QStringLiteral("B12345678"), QStringLiteral("Titular"), QString(), 2026, 11);
    // The apostrophe must come back unchanged in the invoice number filter.
    r.consultaFra = QStringLiteral("FP-'7");
    EXPECT_EQ(VALORESXML(r.toXML(), "siiLR:IDFactura/sii:NumSerieFacturaEmisor"), QStringList{"FP-'7"});
    // mensajeFin() is expected to be empty for a received-invoice query.
    EXPECT_EQ(r.mensajeFin(), QString());
    // Every kind validates against the agency's schemas.
    EXPECT_EQ(VALIDASII({x, xq, r.toXML()}), (QStringList{QString(), QString(), QString()}));
}

// Names reach the agency exactly as typed: the writer escapes what XML needs
// and writes the rest as UTF-8, with no HTML entities.
TEST(PaqueteSII, TablaDeEscapes)
{
    // The names cover accents, the ampersand, quotes, angle brackets, ordinal signs, a non-Spanish
    // accent and a CDATA closing sequence. Each one must come back identical as holder, customer
    // and invoice number.
    const QStringList nombres = {QStringLiteral("José Pérez"), QStringLiteral("Ruiz & Hijos"),
                                 QStringLiteral("Bar \"El Rincón\""), QStringLiteral("Menos <de> 5"),
                                 QStringLiteral("Nº 1 y 2º piso"), QStringLiteral("Cafetería à la carte"),
                                 QStringLiteral("O'Donnell ]]> fin")};
    for (const QString& n : nombres) {
        SCOPED_TRACE(n.toStdString());
        // The name is used as the holder too, so the header escapes it just as the record does.
        TPaqueteSII p(TipoPaqueteSII::AltaFrasEmitidas, QStringLiteral("B12345678"), n);
        auto r = std::make_unique<TFraEmitidaSII>(nullptr);
        r->cliente_nif = QStringLiteral("B10000001");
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
        // Checks that no HTML named entity is used for ordinals or accents; they travel as UTF-8
        // bytes.
        EXPECT_FALSE(x.contains("&ordm;") || x.contains("&ordf;") || x.contains("&aacute;"));
        EXPECT_TRUE(x.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    }
}

// A record with nothing to declare is left out and said; the rest still go.
TEST(PaqueteSII, RegistroSinIvaSeQuedaFuera)
{
    TPaqueteSII_AltaFrasEmitidas p(QStringLiteral("B12345678"), QStringLiteral("Titular"));
    // The first invoice declares 21 on a base of 100 and goes.
    p.add(emitida(QStringLiteral("B10000001"), QDate(2026, 2, 1), "100", "21", "21"));
    // A base of 0.004 is zero at the cent, and with a zero amount the record has nothing to
    // declare.
    auto vacia = emitida(QStringLiteral("B10000002"), QDate(2026, 2, 1), "0.004", "21", "0");
    vacia->fra_numero = QStringLiteral("A 000013");
    // create() again, since fra_numero changed after emitida() built the record.
    vacia->create();
    p.add(std::move(vacia));
    // getNroFrasEnviar() counts both added records, while aEnviables() holds only the one that can
    // go.
    EXPECT_EQ(p.getNroFrasEnviar(), 2);
    EXPECT_EQ(p.aEnviables().size(), 1);
    // The rejection names the record kind and number on the first line and the reason after
    // "\r\n".
    EXPECT_EQ(p.aRechazadas(), QStringList{QStringLiteral("Error Factura Emitida: A 000013\r\nNo tiene ningún IVA")});
    EXPECT_EQ(VALORESXML(p.toXML(), "sii:NumSerieFacturaEmisor"), QStringList{"A 000012"});
}

TEST(PaqueteSII, ResumenDeIvaPorTipos)
{
    TPaqueteSII_AltaFrasEmitidas p(QStringLiteral("B12345678"), QStringLiteral("Titular"));
    auto r = std::make_unique<TFraEmitidaSII>(nullptr);
    r->fra_numero = QStringLiteral("A 000001");
    r->fra_fecha = QDate(2026, 2, 1);
    // Three VAT lines: 21 % with 5.2 % surcharge, 8 %, and 10 % on a base of 1000.
    r->addIvaRec(D("21"), D("100"), D("21"), D("5.2"), D("5.2"));
    r->addIvaRec(D("8"), D("100"), D("8")); // no such rate: written, not summed
    r->addIvaRec(D("10"), D("1000"), D("100"));
    r->create();
    p.add(std::move(r));
    // All three rates appear in the request, in the order added, including the 8 % that the
    // summary leaves out.
    EXPECT_EQ(VALORESXML(p.toXML(), "sii:DetalleIVA/sii:TipoImpositivo"), (QStringList{"21.00", "8.00", "10.00"}));
    const QString s = p.ivaToString();
    // Blocks in the summary are separated by a blank line (two "\r\n"); the expected 2 blocks are
    // 21 % and 10 %.
    const QStringList bloques = s.split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(bloques.size(), 2) << s.toStdString();
    // The 21 % bucket with its surcharge after a second tab; the 10 % one without.
    const QString b21 = bloques[0].simplified(), b10 = bloques[1].simplified();
    // simplified() folds the tabs and line breaks to single spaces so the text can be compared
    // whole.
    EXPECT_EQ(b21, QStringLiteral("Base al 21.00 %IVA: 100.00€ Importe IVA: 21.00€ 5.20 %REQ Importe: 5.20€"));
    EXPECT_TRUE(bloques[0].contains(QStringLiteral("€\t\t"))) << bloques[0].toStdString();
    // Amounts in the summary carry a thousands separator: 1000 is shown as 1,000.00.
    EXPECT_EQ(b10, QStringLiteral("Base al 10.00 %IVA: 1,000.00€ Importe IVA: 100.00€"));
    EXPECT_FALSE(s.contains(QStringLiteral("Base al  8"))) << s.toStdString();
}

TEST(PaqueteSII, ClaveDeRegimenDeLaReferencia)
{
    // A reference starting with "SII-" in any letter case gives the two characters that follow, so
    // "Sii-05xx" gives 05. Anything else gives 01, including "SII-" with nothing after it and
    // "SIIX12" without the hyphen.
    const QList<QPair<QString, QString>> casos = {
        {"SII-12", "12"}, {"sii-12", "12"}, {"Sii-05xx", "05"}, {"X", "01"}, {"", "01"}, {"SII-", "01"}, {"SIIX12", "01"},
    };
    for (const auto& [ref, clave] : casos)
        EXPECT_EQ(sii::claveDeReferencia(ref), clave) << ref.toStdString();
}

// Tax ids as the agency takes them: Spanish ones cleaned to their 9
// characters, EU VAT numbers as IDOtro with their country, the rest refused.
TEST(PaqueteSII, IdentificacionesFiscales)
{
    struct Caso {
        // The text as typed.
        const char* cTexto;
        // The class the text is expected to fall in.
        TIdFiscalSII::Clase clase;
        const char* cEnviado; // NIF or IDOtro's ID
        // The country for IDOtro, empty for a Spanish id.
        const char* cPais;
    };
    // Spanish ids lose an ES prefix, spaces, dots, hyphens, tabs and line breaks, and are
    // upper-cased. An EU VAT number keeps its prefix as the ID; the EL prefix gives country GR.
    // Blank text or a lone hyphen is Vacio. Nine digits, eight characters, an ES prefix on eight,
    // a non-EU prefix or a leading Ñ is NoValido.
    const Caso aCasos[] = {
        {"B12345678", TIdFiscalSII::Nif, "B12345678", ""},
        {"ESA58818501", TIdFiscalSII::Nif, "A58818501", ""},
        {" es a-58818501 ", TIdFiscalSII::Nif, "A58818501", ""},
        {"B-12345678", TIdFiscalSII::Nif, "B12345678", ""},
        {"12.345.678-z", TIdFiscalSII::Nif, "12345678Z", ""},
        {"X1234567L", TIdFiscalSII::Nif, "X1234567L", ""},
        {"FR12345678901", TIdFiscalSII::Otro, "FR12345678901", "FR"},
        {"DE 123 456 789", TIdFiscalSII::Otro, "DE123456789", "DE"},
        {"EL123456789", TIdFiscalSII::Otro, "EL123456789", "GR"},
        {"", TIdFiscalSII::Vacio, "", ""},
        {"  ", TIdFiscalSII::Vacio, "", ""},
        {"-", TIdFiscalSII::Vacio, "", ""},
        {"123456789", TIdFiscalSII::NoValido, "", ""},
        {"B1234567", TIdFiscalSII::NoValido, "", ""},
        {"ESB1234567", TIdFiscalSII::NoValido, "", ""},
        {"US123456789", TIdFiscalSII::NoValido, "", ""},
        {"Ñ1234567A", TIdFiscalSII::NoValido, "", ""},
        {"B12345678\t", TIdFiscalSII::Nif, "B12345678", ""},
        {"B1234\n5678", TIdFiscalSII::Nif, "B12345678", ""},
    };
    for (const Caso& c : aCasos) {
        const TIdFiscalSII id = sii::idFiscal(QString::fromUtf8(c.cTexto));
        EXPECT_EQ(id.clase, c.clase) << c.cTexto;
        EXPECT_EQ(id.enviado(), QString::fromUtf8(c.cEnviado)) << c.cTexto;
        EXPECT_EQ(id.cPais, QString::fromUtf8(c.cPais)) << c.cTexto;
        if (c.clase == TIdFiscalSII::Otro) {
            // Every EU VAT id is expected to go with IDType 02.
            EXPECT_EQ(id.cIdType, QStringLiteral("02")) << c.cTexto;
        }
    }
    // Keys count as valid from 01 through 17 in these cases; 00, 18, letters, a single digit and
    // non-ASCII digits do not.
    const QList<QPair<QString, bool>> aClaves = {{"01", true}, {"12", true}, {"17", true}, {"00", false},
                                                 {"18", false}, {"XX", false}, {"1", false}, {"٠١", false}};
    for (const auto& [k, l] : aClaves)
        EXPECT_EQ(sii::claveValida(k), l) << k.toStdString();
}

// Records the agency cannot take are held back, each named once with its
// reason; every other record goes in a request the schemas accept, foreign
// tax ids as IDOtro and Spanish ones cleaned.
TEST(PaqueteSII, RegistrosQueNoSePuedenDeclarar)
{
    const QDate hoy(2026, 3, 10);
    // The holder id is typed with spaces, an ES prefix and a hyphen, and is expected cleaned to
    // B12345678 in the header and in every issuer id.
    TPaqueteSII_AltaFrasEmitidas e(QStringLiteral(" esb-12345678 "), QStringLiteral("Titular"));
    // The five customers are plain Spanish, ES-prefixed, French, invalid, and empty; only the
    // invalid one is held back.
    const QList<QPair<const char*, const char*>> aClientes = {
        {"A 000001", "B10000001"}, {"A 000002", "ESA58818501"}, {"A 000003", "FR12345678901"},
        {"A 000004", "123"},       {"A 000005", ""},
    };
    for (const auto& [num, nif] : aClientes) {
        auto r = emitida(QString::fromLatin1(nif), hoy, "100", "21", "21");
        r->fra_numero = QString::fromLatin1(num);
        // create() again, since fra_numero was set after emitida() had already built the record.
        r->create();
        e.add(std::move(r));
    }
    EXPECT_EQ(e.aRechazadas(),
              QStringList{QStringLiteral("Error Factura Emitida: A 000004\r\n") + sii::NIF_NO_VALIDO.arg("123")});
    const QByteArray xe = e.toXML();
    EXPECT_EQ(VALORESXML(xe, "sii:NumSerieFacturaEmisor"),
              (QStringList{"A 000001", "A 000002", "A 000003", "A 000005"}));
    EXPECT_EQ(VALORESXML(xe, "sii:Titular/sii:NIF"), QStringList{"B12345678"});
    EXPECT_EQ(VALORESXML(xe, "sii:IDEmisorFactura/sii:NIF"), QStringList(4, "B12345678"));
    // Of the four invoices that go, two carry a Contraparte NIF, the French one an IDOtro, and the
    // one with an empty id has no Contraparte.
    EXPECT_EQ(VALORESXML(xe, "sii:Contraparte/sii:NIF"), (QStringList{"B10000001", "A58818501"}));
    EXPECT_EQ(VALORESXML(xe, "sii:Contraparte/sii:IDOtro/sii:CodigoPais"), QStringList{"FR"});
    EXPECT_EQ(VALORESXML(xe, "sii:Contraparte/sii:IDOtro/sii:IDType"), QStringList{"02"});
    EXPECT_EQ(VALORESXML(xe, "sii:Contraparte/sii:IDOtro/sii:ID"), QStringList{"FR12345678901"});
    // The empty id makes the fourth invoice F2, and the others stay F1.
    EXPECT_EQ(VALORESXML(xe, "sii:TipoFactura"), (QStringList{"F1", "F1", "F1", "F2"}));
    // The held-back record's VAT is not in the summary the user confirms.
    EXPECT_TRUE(e.ivaToString().contains(QStringLiteral("400.00"))) << e.ivaToString().toStdString();

    TPaqueteSII_AltaFrasRecibidas rc(QStringLiteral("B12345678"), QStringLiteral("Titular"));
    struct Recibida {
        // Invoice number as typed.
        const char* num;
        // Supplier id as typed.
        const char* nif;
        // Regime key as typed.
        const char* clave;
        // False clears the issue date to an invalid QDate.
        bool lFecha;
        QString cMotivo; // empty: it goes
    };
    // Each rejected case tests one reason: missing supplier id, invalid key, empty number, number
    // with a tab or a line break, a number too long, missing date, or a malformed supplier id.
    const Recibida aRecibidas[] = {
        {"R-1", "B20000001", "01", true, {}},
        {"R-2", "", "01", true, sii::FALTA_NIF_PROVEEDOR},
        {"R-3", "B20000001", "XX", true, sii::CLAVE_NO_VALIDA.arg("XX")},
        {"R-4", "DE123456789", "01", true, {}},
        {"", "B20000001", "01", true, sii::NUMERO_NO_VALIDO},
        {"R\t6", "B20000001", "01", true, sii::NUMERO_NO_VALIDO},
        {"R\n6", "B20000001", "01", true, sii::NUMERO_NO_VALIDO},
        // 61 characters: one more than the agency takes.
        {"F-00000000000000000000000000000000000000000000000000000000061", "B20000001", "01", true,
         sii::NUMERO_NO_VALIDO},
        {"R-7", "B20000001", "01", false, sii::FECHA_NO_VALIDA},
        {"R-8", "B-2000000", "01", true, sii::NIF_NO_VALIDO.arg("B-2000000")},
    };
    QStringList aEsperadas;
    for (const Recibida& x : aRecibidas) {
        auto r = recibida(QString::fromLatin1(x.clave), hoy);
        r->provee_nif = QString::fromLatin1(x.nif);
        r->fra_numero = QString::fromLatin1(x.num);
        if (!x.lFecha)
            r->fra_fecha = QDate();
        r->create();
        // The expected rejection lines are built in the order the records are added, since
        // aRechazadas() is compared as an ordered list.
        if (!x.cMotivo.isEmpty())
            aEsperadas << QStringLiteral("Error Factura Recibida: ") + QString::fromLatin1(x.num) + "\r\n" + x.cMotivo;
        rc.add(std::move(r));
    }
    EXPECT_EQ(rc.aRechazadas(), aEsperadas);
    const QByteArray xr = rc.toXML();
    EXPECT_EQ(VALORESXML(xr, "sii:NumSerieFacturaEmisor"), (QStringList{"R-1", "R-4"}));
    // The German supplier goes as IDOtro both as the invoice's issuer and as counterpart.
    EXPECT_EQ(VALORESXML(xr, "sii:IDEmisorFactura/sii:IDOtro/sii:ID"), QStringList{"DE123456789"});
    EXPECT_EQ(VALORESXML(xr, "sii:Contraparte/sii:IDOtro/sii:ID"), QStringList{"DE123456789"});

    TPaqueteSII_AltaCobrosMetalico cm(QStringLiteral("B12345678"), QStringLiteral("Titular"));
    // The three customers are Spanish, Portuguese VAT, and invalid; the rejection names the
    // invalid record by its customer name, "Cliente X".
    for (const char* nif : {"12345678Z", "PT123456789", "X"}) {
        auto c = std::make_unique<TCobroMetalicoSII>(nullptr);
        c->cliente_nif = QString::fromLatin1(nif);
        c->cliente_rsocial = QStringLiteral("Cliente ") + QString::fromLatin1(nif);
        c->nEjercicioCobro = 2025;
        c->nTotalCobro = D("7000");
        c->create();
        cm.add(std::move(c));
    }
    EXPECT_EQ(cm.aRechazadas(), QStringList{QStringLiteral("Error Cobro en Metálico: Cliente X\r\n") +
                                            sii::NIF_NO_VALIDO.arg("X")});
    const QByteArray xc = cm.toXML();
    EXPECT_EQ(VALORESXML(xc, "siiLR:Contraparte/sii:IDOtro/sii:CodigoPais"), QStringList{"PT"});

    // All three kinds, with their held-back records removed, must pass the schemas.
    EXPECT_EQ(VALIDASII({xe, xr, xc}), (QStringList{QString(), QString(), QString()}));
}

// A holder whose tax id the agency does not take sinks every request: none
// is written, and the reason says so.
TEST(PaqueteSII, TitularNoValido)
{
    // "B-1234" cannot be cleaned to a valid id, so toXML() returns nothing and sets cError.
    TPaqueteSII_ConsFrasEmitidas p(QStringLiteral("B-1234"), QStringLiteral("Titular"), QString(), 2026, 3);
    p.consultaDia = QDate(2026, 3, 1);
    QString cError;
    EXPECT_TRUE(p.toXML(&cError).isEmpty());
    EXPECT_EQ(cError, sii::NIF_TITULAR_NO_VALIDO.arg("B-1234"));
    // An ES prefix on the holder is accepted and stripped, and cError is reset to empty.
    TPaqueteSII_ConsFrasEmitidas q(QStringLiteral("ESB12345678"), QStringLiteral("Titular"), QString(), 2026, 3);
    q.consultaDia = QDate(2026, 3, 1);
    const QByteArray x = q.toXML(&cError);
    EXPECT_EQ(cError, QString());
    EXPECT_EQ(VALORESXML(x, "sii:Titular/sii:NIF"), QStringList{"B12345678"});
}

// A base of one cent, either sign, is declared, and the total is the sum of
// what is declared; a base that is zero at the cent is neither.
TEST(PaqueteSII, BaseDeUnCentimo)
{
    auto r = std::make_unique<TFraEmitidaSII>(nullptr);
    r->cliente_nif = QStringLiteral("B10000001");
    r->fra_numero = QStringLiteral("A 000001");
    r->fra_fecha = QDate(2026, 3, 1);
    // The lines are 100 at 21 %, +0.01, -0.01, and 0.004, which rounds to 0.00 and is left out
    // even though it carries 0.01 of VAT.
    r->addIvaRec(D("21"), D("100"), D("21"));
    r->addIvaRec(D("10"), D("0.01"), D("0"));
    r->addIvaRec(D("4"), D("-0.01"), D("0"));
    r->addIvaRec(D("5"), D("0.004"), D("0.01"));
    r->create();
    const QByteArray x = solo(std::move(r));
    EXPECT_EQ(VALORESXML(x, "sii:DetalleIVA/sii:BaseImponible"), (QStringList{"100.00", "0.01", "-0.01"}));
    // The total counts only the declared lines: 100 + 21 + 0.01 - 0.01 = 121.00, without the 0.01
    // of the dropped line.
    EXPECT_EQ(VALORESXML(x, "sii:ImporteTotal"), QStringList{"121.00"});
    auto rc = recibida(QStringLiteral("01"), QDate(2026, 3, 1));
    rc->addIvaRec(D("21"), D("0.01"), D("0"));
    // A base of 0.001 is zero at the cent, so this line and its amount of 7 are left out, and the
    // deductible amount stays at the 5.00 of the 10 % line.
    rc->addIvaRec(D("21"), D("0.001"), D("7"));
    rc->create();
    const QByteArray y = solo(std::move(rc), TipoPaqueteSII::AltaFrasRecibidas);
    // The helper's 21 % line with base 0 is dropped too, leaving 50.00 and 0.01.
    EXPECT_EQ(VALORESXML(y, "sii:DetalleIVA/sii:BaseImponible"), (QStringList{"50.00", "0.01"}));
    EXPECT_EQ(VALORESXML(y, "sii:CuotaDeducible"), QStringList{"5.00"});
    EXPECT_EQ(VALIDASII({x, y}), (QStringList{QString(), QString()}));
}

// Requests of every kind built from hostile data (line breaks, tabs, emoji,
// control characters, half characters, very long names, accents and odd tax
// ids) are accepted by the agency's schemas; names go as one line of at most
// 120 characters.
TEST(PaqueteSII, DatosHostilesValidanContraLosEsquemas)
{
    // A fixed seed, so each run builds the same hostile data and any failure can be repeated.
    QRandomGenerator g(15102);
    // Pieces include CR LF, a tab, an emoji, a control character, a lone high surrogate, the
    // noncharacter U+FFFE, XML specials, 150 x's and a space.
    const QStringList aTrozos{QStringLiteral("Peña"), QStringLiteral("\r\n"), QStringLiteral("\t"),
                              QString::fromUtf8("😀"), QStringLiteral("\x01"), QString(QChar(0xD800)),
                              QString(QChar(0xFFFE)), QString::fromUtf8("Ærø"), QStringLiteral("&<>\"'"),
                              QString::fromUtf8("ª º €"), QString(150, u'x'), QStringLiteral(" ")};
    const QStringList aNifs{QStringLiteral("B10000001"), QStringLiteral("ESA58818501"), QStringLiteral("b-1000000-1"),
                            QStringLiteral("FR12345678901"), QStringLiteral("1"), QString(), QStringLiteral("\t")};
    // Joins from one to eight random pieces, so names can be empty of letters, too long, or made
    // only of characters that must be dropped.
    auto nombre = [&]() {
        QString n;
        for (int i = 0, m = 1 + g.bounded(8); i < m; ++i)
            n += aTrozos.at(g.bounded(int(aTrozos.size())));
        return n;
    };
    QList<QByteArray> aXml;
    QStringList aNombres;
    // Four rounds, each with its own random holder name and three submission packages of 20
    // records each, plus one query.
    for (int k = 0; k < 4; ++k) {
        const QString cTitular = nombre();
        TPaqueteSII_AltaFrasEmitidas e(QStringLiteral("B12345678"), cTitular);
        TPaqueteSII_AltaFrasRecibidas rc(QStringLiteral("B12345678"), cTitular);
        TPaqueteSII_AltaCobrosMetalico cm(QStringLiteral("B12345678"), cTitular);
        for (int i = 0; i < 20; ++i) {
            const QString cNif = aNifs.at(g.bounded(int(aNifs.size())));
            // The day is 1 + i, so the dates run from day 1 through day 20, all valid.
            auto r = emitida(cNif, QDate(2026, 3, 1 + i), "100", "21", "21");
            r->cliente_rsocial = nombre();
            r->fra_numero = QStringLiteral("A %1").arg(i, 6, 10, QChar(u'0'));
            r->create();
            aNombres << r->cliente_rsocial;
            e.add(std::move(r));
            auto f = recibida(QStringLiteral("01"), QDate(2026, 3, 1 + i));
            f->provee_nif = cNif;
            f->provee_rsocial = nombre();
            // The invoice number is cut to 20 characters.
            f->fra_numero = nombre().left(20);
            f->create();
            rc.add(std::move(f));
            auto c = std::make_unique<TCobroMetalicoSII>(nullptr);
            c->cliente_nif = cNif;
            c->cliente_rsocial = nombre();
            c->nEjercicioCobro = 2025;
            c->nTotalCobro = D("6000.01");
            c->create();
            cm.add(std::move(c));
        }
        // Each package is checked through the base class, since toXML() is called through a
        // TPaqueteSII pointer.
        for (const TPaqueteSII* p : {static_cast<const TPaqueteSII*>(&e), static_cast<const TPaqueteSII*>(&rc),
                                     static_cast<const TPaqueteSII*>(&cm)}) {
            QString cError;
            const QByteArray x = p->toXML(&cError);
            EXPECT_EQ(cError, QString());
            EXPECT_FALSE(x.isEmpty());
            EXPECT_EQ(XMLLINT(x), QString());
            for (const QString& n : VALORESXML(x, "sii:NombreRazon")) {
                // toUcs4() counts code points, so an emoji counts as one character toward the
                // limit of 120.
                EXPECT_LE(n.toUcs4().size(), 120);
                EXPECT_FALSE(n.contains(u'\n') || n.contains(u'\t') || n.startsWith(u' ') || n.endsWith(u' '));
            }
            aXml << x;
        }
        TPaqueteSII_ConsFrasRecibidas q(QStringLiteral("B12345678"), cTitular, QString(), 2026, 3);
        // A query number with XML specials must still give a request the schemas accept.
        q.consultaFra = QStringLiteral("R&<1>");
        aXml << q.toXML();
    }
    const QStringList aEsquema = VALIDASII(aXml);
    for (int i = 0; i < aEsquema.size(); ++i)
        EXPECT_EQ(aEsquema.at(i), QString()) << i;
}

// The census request carries what was typed as one line.
TEST(PaqueteSII, ConsultaDeNifEnUnaLinea)
{
    // The id carries a space before and a newline after; the name carries a tab, a lone surrogate
    // and a control character.
    const TnifSII n(QStringLiteral(" B12345678\n"), QStringLiteral("Bar\t\"Pepe\" ") + QChar(0xD800) + u'\x01');
    const QByteArray x = n.toXML();
    EXPECT_EQ(XMLLINT(x), QString());
    // The tab becomes a space, the surrogate and control character are dropped, and the trailing
    // space is trimmed.
    EXPECT_EQ(VALORESXML(x, "vnif:Nombre"), QStringList{QStringLiteral("Bar \"Pepe\"")});
}

// The tax-agency settings with an over-long value: refused, named, and the
// other values read.
TEST(TConfigSII, ValorDemasiadoLargoSeRechaza)
{
    QTemporaryDir d;
    const QString cCarpeta = d.path() + u'/';
    QFile f(cCarpeta + TConfigSII::FICHERO);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A CLAVE value of 1024 * 1024 characters, far over the limit of 1024, placed after a valid
    // CIF in the same section.
    f.write("[CertificadoEmpresa]\r\nCIF=B12345678\r\nCLAVE=" + QByteArray(1024 * 1024, 'k') + "\r\n");
    f.close();
    const TConfigSII c = TConfigSII::leer(cCarpeta);
    // The error names the file, the section and the key.
    EXPECT_EQ(c.cErrorIni, QStringLiteral("El fichero %1 tiene un valor demasiado largo en la clave "
                                          "[CertificadoEmpresa] CLAVE (más de 1024 caracteres)")
                               .arg(TConfigSII::FICHERO));
    // The other key is still read, while the over-long one is left empty.
    EXPECT_EQ(c.cCif, QStringLiteral("B12345678"));
    EXPECT_TRUE(c.cClave.isEmpty());
}
