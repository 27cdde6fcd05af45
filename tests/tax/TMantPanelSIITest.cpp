// The SII panel's work against the company's database and the fake agency:
// what is selected, what is sent, and what is stored for every kind of reply.
#include "AeatFalsa.h"
#include "XmlPrueba.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "support/BaseDatosPrueba.h"
#include "support/FicherosPrueba.h"
#include "shell/TPublic.h"
#include "support/GuionPrueba.h"
#include "tax/TMantPanelSIISQL.h"

#include <QJsonArray>

#include <QDir>
#include <gtest/gtest.h>

namespace {

class PanelSII : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_BD(bd);
        ASSERT_TRUE(aeat.ok()) << "la AEAT falsa no arrancó";
        qputenv("VANTORA_HOME", dir.path().toUtf8());
        con = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        ASSERT_TRUE(con->Connect());
        aeat.prepara(dir.path() + "/Certificados");
        panel = std::make_unique<TMantPanelSIISQL>(con.get(), dir.path() + "/Certificados");
        panel->leeConfig();
        ASSERT_TRUE(ui.vistos().empty());
        panel->dDesde = QDate(2026, 3, 1);
        panel->dHasta = QDate(2026, 3, 31);
        panel->cSerie = QString();
    }
    void TearDown() override
    {
        qputenv("VANTORA_HOME", antes);
        // Every request the panel made passed the agency's schemas.
        EXPECT_EQ(aeat.fueraDeEsquema(), QStringList());
    }

    bool sql(const QString& c)
    {
        QString e;
        const bool l = bd.ejecutar(QStringLiteral("SET search_path TO empresa_empresa;") + c, &e);
        EXPECT_TRUE(l) << e.toStdString();
        return l;
    }
    QString valor(const QString& c) { return bd.valor(QStringLiteral("SET search_path TO empresa_empresa;") + c); }
    // "numfac:csv" of each invoice of the table, in number order.
    QString csvPorNumero(const QString& cTabla)
    {
        return valor("SELECT string_agg(numfac::text || ':' || coalesce(csv, ''), ',' ORDER BY numfac) FROM " +
                     cTabla);
    }
    int enviadas() { return valor("SELECT count(*) FROM faccli WHERE trim(coalesce(csv, '')) <> ''").toInt(); }

    // n issued invoices of March, base 100 at 21 %.
    void emitidas(int n, const QString& serie = QStringLiteral("A"), int desde = 1)
    {
        QStringList v;
        for (int i = desde; i < desde + n; ++i)
            v << QStringLiteral("('SV', '%1', %2, '2026-03-%3', 'B%4', 'Cliente %2', 121, 100, 21, 0, 0)")
                     .arg(serie)
                     .arg(i)
                     .arg(1 + i % 28, 2, 10, QChar(u'0'))
                     .arg(i, 8, 10, QChar(u'0'));
        sql("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, cifc, rsocialc, tfaccl, base1, iva1, re1, tptsre) "
            "VALUES " +
            v.join(','));
    }
    // Records of every request the agency got, by request.
    QList<QStringList> numerosEnviados()
    {
        QList<QStringList> l;
        for (const auto& p : aeat.peticiones())
            l << VALORESXML(p.value("cuerpo").toString().toUtf8(), "sii:NumSerieFacturaEmisor");
        return l;
    }

    QByteArray antes = qgetenv("VANTORA_HOME");
    BaseDatosPrueba bd;
    QTemporaryDir dir;
    GuionPrueba ui;
    AeatFalsa aeat;
    std::unique_ptr<TPGconnection> con;
    std::unique_ptr<TMantPanelSIISQL> panel;
};

} // namespace

// In the test environment 250 unsent invoices go 100 at a time; open
// tables, other months and invoices already sent are never offered, a NULL
// CSV counts as not sent.
TEST_F(PanelSII, DoscientasCincuentaDeCienEnCien)
{
    emitidas(250);
    sql("UPDATE faccli SET csv = NULL WHERE numfac = 1;"
        "UPDATE faccli SET csv = '   ' WHERE numfac = 2;"
        "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, cifc, tfaccl, base1, iva1, csv) VALUES "
        "('SV', 'A', 900, '2026-03-05', 'B9', 121, 100, 21, 'YA-ENVIADA'),"
        "('TA', 'A', 901, '2026-03-05', 'B9', 121, 100, 21, ''),"
        "('SV', 'A', 902, '2026-04-01', 'B9', 121, 100, 21, '')");
    ASSERT_TRUE(panel->seleccionaEmitidas());
    EXPECT_EQ(panel->aEmitidas.size(), 251);
    EXPECT_EQ(panel->totalEmitidas(), TDecimal(251 * 121));
    EXPECT_FALSE(panel->aEmitidas[0].estado); // NULL
    EXPECT_FALSE(panel->aEmitidas[1].estado); // blanks
    for (int nEsperadas : {100, 200, 250}) {
        ui.responder(true);
        ui.olvidar();
        panel->enviaEmitidas();
        EXPECT_EQ(enviadas(), nEsperadas + 1);
        EXPECT_TRUE(ui.vio(QStringLiteral("Fin transmisión Alta de Facturas Emitidas")));
        EXPECT_TRUE(ui.vio(QStringLiteral("Se van a enviar a Hacienda las facturas emitidas de la SERIE: ")));
    }
    const auto lotes = numerosEnviados();
    ASSERT_EQ(lotes.size(), 3);
    EXPECT_EQ(lotes[0].size(), 100);
    EXPECT_EQ(lotes[0].first(), QStringLiteral("A 000001"));
    EXPECT_EQ(lotes[1].first(), QStringLiteral("A 000101"));
    EXPECT_EQ(lotes[2].size(), 50);
    EXPECT_EQ(valor("SELECT count(*) FROM faccli WHERE numfac IN (901, 902) AND csv <> ''"), QStringLiteral("0"));
    EXPECT_EQ(valor("SELECT csv FROM faccli WHERE numfac = 900"), QStringLiteral("YA-ENVIADA"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// Every kind of reply stores exactly what it should, and says so once.
TEST_F(PanelSII, CadaRespuestaGuardaLoSuyo)
{
    emitidas(3);
    struct Caso {
        const char* escenario;
        int nGuardadas;
        bool lFin; // the reply answered the request
        const char* mensaje;
    } casos[] = {
        {"correcto", 3, true, "Fin transmisión Alta de Facturas Emitidas"},
        {"parcial", 2, true, "Fin transmisión Alta de Facturas Emitidas"},
        {"incorrecto", 0, true, "Error en el envío total, no se ha enviado ninguna factura"},
        {"fault", 0, false, "La AEAT ha devuelto un error:\r\nError en la estructura del mensaje"},
        {"html", 0, false, "La respuesta de la AEAT no es un mensaje SOAP (HTTP 503)"},
        {"mudo", 0, false, "No se ha recibido el fichero respuesta:"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escenario);
        sql("UPDATE faccli SET csv = ''");
        aeat.escenario({{"defecto", c.escenario}, {"aceptados_con_errores", QJsonArray{"A 000002"}},
                        {"csv", "CSV-" + QString::fromLatin1(c.escenario)}});
        ASSERT_TRUE(panel->seleccionaEmitidas());
        ui.olvidar();
        ui.responder(true);
        panel->enviaEmitidas();
        EXPECT_EQ(enviadas(), c.nGuardadas);
        if (c.nGuardadas) {
            EXPECT_EQ(valor("SELECT min(csv) FROM faccli WHERE csv <> ''"), "CSV-" + QString::fromLatin1(c.escenario));
        }
        EXPECT_TRUE(ui.vio(QString::fromUtf8(c.mensaje)));
        // Only a reply that answered ends with the closing message.
        EXPECT_EQ(ui.vio(QStringLiteral("Fin transmisión")), c.lFin);
    }
    // The record accepted with errors was stored and its error told.
    aeat.escenario({{"defecto", "correcto"}, {"aceptados_con_errores", QJsonArray{"A 000002"}}});
    sql("UPDATE faccli SET csv = ''");
    panel->seleccionaEmitidas();
    ui.olvidar();
    ui.responder(true);
    panel->enviaEmitidas();
    EXPECT_EQ(enviadas(), 3);
    EXPECT_TRUE(ui.vio(QStringLiteral("Nº Fra: A 000002")));
    EXPECT_TRUE(LEERFICHERO(dir.path() + "/Errores.txt").contains("2011"));
}

// An invoice with nothing to declare is flagged and left out; the rest go.
TEST_F(PanelSII, FacturaSinIvaSeSeñalaYSeQuedaFuera)
{
    emitidas(2);
    sql("UPDATE faccli SET base1 = 0 WHERE numfac = 1");
    panel->seleccionaEmitidas();
    ui.responder(true);
    panel->enviaEmitidas();
    EXPECT_TRUE(ui.vio(QStringLiteral("Error Factura Emitida: A 000001")));
    EXPECT_EQ(numerosEnviados(), (QList<QStringList>{{"A 000002"}}));
    EXPECT_EQ(enviadas(), 1);
    ASSERT_EQ(panel->aEmitidas.size(), 2);
    EXPECT_EQ(panel->aEmitidas[0].error, TMantPanelSIISQL::SIN_IVA_FILA);

    // Declining the confirmation sends nothing.
    sql("UPDATE faccli SET csv = ''");
    panel->seleccionaEmitidas();
    ui.olvidar();
    ui.responder(false);
    panel->enviaEmitidas();
    EXPECT_TRUE(ui.vio(TMantPanelSIISQL::ANULADO));
    EXPECT_EQ(aeat.peticiones().size(), 1);
}

// Received invoices: each answer goes to the invoice it was sent for, even
// when two suppliers use the same number, and a number with an apostrophe
// survives the round trip.
TEST_F(PanelSII, RecibidasPorSuPropiaClave)
{
    sql("INSERT INTO facpro (tipodoc, seriefac, numfac, freg, ffacpr, nfacpr, cifp, rsocialp, tfacpro, base1, iva1, "
        "refer) VALUES "
        "('EC', 'A', 1, '2026-03-04', '2026-03-01', 'F''O 7', 'B11111111', 'O''Brien S.L.', 121, 100, 21, 'sii-12'),"
        "('EC', 'A', 2, '2026-03-05', '2026-03-01', 'F''O 7', 'B22222222', 'Otro', 110, 100, 10, ''),"
        "('EC', 'A', 3, '2026-03-06', '2026-03-01', 'X-1', 'B33333333', 'Sin IVA', 0, 0, 21, '')");
    aeat.escenario({{"defecto", "parcial"}});
    ASSERT_TRUE(panel->seleccionaRecibidas());
    ASSERT_EQ(panel->aRecibidas.size(), 3);
    EXPECT_EQ(panel->aRecibidas[0].refer, QStringLiteral("12"));
    EXPECT_EQ(panel->aRecibidas[1].refer, QStringLiteral("01"));
    ui.responder(true);
    panel->enviaRecibidas();
    // The first record was refused; the second, of the other supplier, stored.
    EXPECT_EQ(valor("SELECT string_agg(numfac::text || ':' || coalesce(csv, ''), ',' ORDER BY numfac) FROM facpro"),
              QStringLiteral("1:,2:CSVCAB0001,3:"));
    const auto pet = aeat.peticiones();
    ASSERT_EQ(pet.size(), 1);
    const QByteArray x = pet[0].value("cuerpo").toString().toUtf8();
    EXPECT_EQ(VALORESXML(x, "sii:NumSerieFacturaEmisor"), (QStringList{"F'O 7", "F'O 7"}));
    EXPECT_EQ(VALORESXML(x, "sii:ClaveRegimenEspecialOTrascendencia"), (QStringList{"12", "01"}));
    EXPECT_EQ(VALORESXML(x, "sii:Contraparte/sii:NombreRazon"), (QStringList{"O'Brien S.L.", "Otro"}));
    EXPECT_TRUE(ui.vio(QStringLiteral("Error Factura Recibida: X-1")));
}

// The agency's CSV is copied only after a query it answered: what it holds
// is copied, what it does not hold is cleared (to be sent again), and a
// failed query changes nothing.
TEST_F(PanelSII, ConsultaYCopiaDelCsv)
{
    emitidas(2);
    sql("UPDATE faccli SET ffaccl = '2026-03-07', csv = 'PROPIO'");
    panel->dDesde = panel->dHasta = QDate(2026, 3, 7);
    panel->seleccionaEmitidas();

    // Dates that differ are refused before any request.
    panel->dDesde = QDate(2026, 3, 6);
    panel->consultaEmitidas();
    EXPECT_TRUE(ui.vio(QStringLiteral("Sólo se permite consultar un día cada vez")));
    panel->dDesde = panel->dHasta;

    aeat.escenario({{"cola", QJsonArray{"fault", "condatos"}},
                    {"consulta", QJsonArray{QJsonObject{
                                     {"num", "A 000001"}, {"nif", "B00000001"}, {"total", "121.00"}, {"csv", "AEAT-1"}}}}});
    panel->consultaEmitidas();
    EXPECT_FALSE(panel->puedeCopiarEmitidas());
    panel->copiaCSVEmitidas();
    EXPECT_EQ(valor("SELECT string_agg(csv, ',' ORDER BY numfac) FROM faccli"), QStringLiteral("PROPIO,PROPIO"));

    panel->consultaEmitidas();
    ASSERT_TRUE(panel->puedeCopiarEmitidas());
    EXPECT_EQ(panel->aEmitidas[0].aeatcsv, QStringLiteral("AEAT-1"));
    EXPECT_EQ(panel->aEmitidas[0].aeattotal, TDecimal(121));
    EXPECT_EQ(panel->totalAeatEmitidas(), TDecimal(121));
    const QByteArray x = aeat.peticiones().last().value("cuerpo").toString().toUtf8();
    EXPECT_EQ(VALORESXML(x, "siiLR:FiltroConsulta/siiLR:IDFactura/sii:FechaExpedicionFacturaEmisor"),
              QStringList{"07-03-2026"});
    panel->copiaCSVEmitidas();
    EXPECT_EQ(csvPorNumero("faccli"), QStringLiteral("1:AEAT-1,2:"));

    // The grid still holds day 7's rows: a query of day 8 answers nothing
    // for them, and a copy afterwards leaves their stored CSVs alone.
    panel->dDesde = panel->dHasta = QDate(2026, 3, 8);
    aeat.escenario({{"defecto", "sindatos"}});
    panel->consultaEmitidas();
    EXPECT_EQ(aeat.peticiones().size(), 3);
    panel->copiaCSVEmitidas();
    EXPECT_EQ(csvPorNumero("faccli"), QStringLiteral("1:AEAT-1,2:"));
}

TEST_F(PanelSII, ConsultaDeRecibidasFilaAFila)
{
    sql("INSERT INTO facpro (tipodoc, seriefac, numfac, freg, ffacpr, nfacpr, cifp, rsocialp, tfacpro, base1, iva1, "
        "csv) VALUES "
        "('EC', 'A', 1, '2026-03-04', '2026-03-01', 'R-1', 'B11111111', 'Uno', 121, 100, 21, 'VIEJO'),"
        "('EC', 'A', 2, '2026-03-04', '2026-03-01', 'R-2', 'B22222222', 'Dos', 121, 100, 21, 'VIEJO')");
    panel->dDesde = panel->dHasta = QDate(2026, 3, 4);
    panel->seleccionaRecibidas();
    aeat.escenario({{"defecto", "condatos"},
                    {"consulta", QJsonArray{QJsonObject{{"num", "R-2"},
                                                        {"nif", "B22222222"},
                                                        {"base", "100.00"},
                                                        {"cuota", "21.00"},
                                                        {"csv", "AEAT-R2"}}}}});
    panel->consultaRecibidas();
    EXPECT_EQ(aeat.peticiones().size(), 2);
    EXPECT_TRUE(ui.vio(TMantPanelSIISQL::FIN_CONSULTA_RECIBIDAS));
    EXPECT_EQ(panel->aRecibidas[1].aeattotal, TDecimal(121));
    ASSERT_TRUE(panel->puedeCopiarRecibidas());
    panel->copiaCSVRecibidas();
    EXPECT_EQ(csvPorNumero("facpro"), QStringLiteral("1:,2:AEAT-R2"));

    // A day of another month with March's rows still in the grid: they are
    // not asked for April's period, and nothing can be copied over them.
    panel->dDesde = panel->dHasta = QDate(2026, 4, 4);
    aeat.escenario({{"defecto", "sindatos"}});
    panel->consultaRecibidas();
    EXPECT_EQ(aeat.peticiones().size(), 2);
    EXPECT_FALSE(panel->puedeCopiarRecibidas());
    panel->copiaCSVRecibidas();
    EXPECT_EQ(csvPorNumero("facpro"), QStringLiteral("1:,2:AEAT-R2"));
}

TEST_F(PanelSII, CobrosEnMetalicoDelAnio)
{
    sql("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, cifc, rsocialc, tfaccl) VALUES "
        "('SV', 'A', 1, '2025-02-01', '12345678Z', 'Grande', 7000), ('SV', 'A', 2, '2025-03-01', '12345678Z', "
        "'Grande', 500), ('SV', 'A', 3, '2025-03-01', 'B2', 'Pequeño', 5000), ('SV', 'A', 4, '2025-03-01', '', "
        "'Sin NIF', 9000);"
        "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, ptsvto, tipocobr) VALUES "
        "('SV', 'A', 2, 1, 500, 'E');"
        "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra, fechacob, fpagotpv) VALUES "
        "('SV', 'A', 1, 1, 5800, '2025-02-01', 'Efectivo'), ('SV', 'A', 2, 1, 500, '2025-03-01', ''),"
        "('SV', 'A', 1, 2, 1200, '2025-02-02', 'Tarjeta'), ('SV', 'A', 3, 1, 5000, '2025-03-01', 'Efectivo'),"
        "('SV', 'A', 4, 1, 9000, '2025-03-01', 'Efectivo'), ('SV', 'A', 1, 3, 9000, '2024-12-31', 'Efectivo')");
    panel->nEjercicioCobros = 2025;
    // Only a technician finds the statement in Log.txt.
    TPublic p;
    oP = &p;
    for (const bool lTecnico : {false, true}) {
        SCOPED_TRACE(lTecnico ? "técnico" : "usuario");
        QFile::remove(dir.filePath("Log.txt"));
        p.lTecnico = lTecnico;
        EXPECT_TRUE(panel->seleccionaCobros());
        const QString cLog = QString::fromUtf8(LEERFICHERO(dir.filePath("Log.txt")));
        EXPECT_EQ(cLog.contains(QStringLiteral("FROM histcobpag h")), lTecnico) << cLog.toStdString();
        EXPECT_EQ(cLog.contains(QStringLiteral("$1=20250101 $2=20251231")), lTecnico) << cLog.toStdString();
    }
    oP = nullptr;
    ASSERT_EQ(panel->aCobros.size(), 1);
    EXPECT_EQ(panel->aCobros[0].cifc, QStringLiteral("12345678Z"));
    EXPECT_EQ(panel->aCobros[0].efectivo, TDecimal(6300));
    aeat.escenario({{"defecto", "parcial"}});
    ui.responder(true);
    panel->enviaCobros();
    EXPECT_TRUE(ui.vio(QStringLiteral("Existen errores en el envío, algunos cobros no se han enviado")));
    const QByteArray x = aeat.peticiones().value(0).value("cuerpo").toString().toUtf8();
    EXPECT_EQ(VALORESXML(x, "siiLR:RegistroLRCobrosMetalico/siiLR:ImporteTotal"), QStringList{"6300.00"});
    EXPECT_EQ(aeat.peticiones().value(0).value("ruta").toString(), QStringLiteral("/wlpl/SSII-FACT/ws/pm/SiiFactCMV1SOAP"));
}

// Settings that are missing or empty are said once; the panel goes on.
TEST_F(PanelSII, AjustesDeCertificado)
{
    QTemporaryDir otra;
    TMantPanelSIISQL p(con.get(), otra.path());
    ui.olvidar();
    p.leeConfig();
    EXPECT_TRUE(ui.vio(TMantPanelSIISQL::NO_EXISTE_CONFIG));
    // The message names the file and what it must hold.
    EXPECT_TRUE(ui.vio(QStringLiteral("Fichero: ") + QDir::toNativeSeparators(otra.path() + "/certempresa.ini")));
    EXPECT_TRUE(ui.vio(TMantPanelSIISQL::FORMA_CONFIG));
    EXPECT_EQ(MODOFICHERO(otra.path() + "/certempresa.ini"), 0600);
    ui.olvidar();
    p.leeConfig();
    EXPECT_TRUE(ui.vio(TMantPanelSIISQL::CONFIG_VACIA));
    EXPECT_EQ(ui.vistos().size(), 1u);
}

// An invoice the agency refuses as a duplicate of one it holds keeps that
// record's CSV, so it is not sent again and refused again; one it holds
// only as cancelled stays pending. Also when every record of a send is a
// duplicate (the send is "Incorrecto"), and for received invoices, whose
// supplier's tax id was stored with its country prefix.
TEST_F(PanelSII, DuplicadasGuardanElCsvQueTieneLaAgencia)
{
    emitidas(3);
    aeat.escenario({{"defecto", "correcto"},
                    {"csv", "CSV-NUEVO"},
                    {"duplicados", QJsonObject{{"A 000002", QJsonObject{{"csv", "CSV-VIEJO"}, {"estado", "Correcta"}}},
                                               {"A 000003", QJsonObject{{"csv", "CSV-BAJA"}, {"estado", "Anulada"}}}}}});
    ASSERT_TRUE(panel->seleccionaEmitidas());
    ui.responder(true);
    panel->enviaEmitidas();
    EXPECT_EQ(csvPorNumero("faccli"), QStringLiteral("1:CSV-NUEVO,2:CSV-VIEJO,3:"));
    EXPECT_TRUE(ui.vio(QStringLiteral("Nº Fra: A 000002")));
    // The second send takes only the one still pending; the agency now holds
    // it (accepted with errors) and refuses it as a duplicate: kept too.
    aeat.escenario({{"defecto", "correcto"},
                    {"duplicados",
                     QJsonObject{{"A 000003", QJsonObject{{"csv", "CSV-OTRO"}, {"estado", "AceptadaConErrores"}}}}}});
    ui.olvidar();
    ui.responder(true);
    panel->enviaEmitidas();
    EXPECT_TRUE(ui.vio(TMantPanelSIISQL::ERROR_TOTAL));
    EXPECT_EQ(csvPorNumero("faccli"), QStringLiteral("1:CSV-NUEVO,2:CSV-VIEJO,3:CSV-OTRO"));
    EXPECT_EQ(numerosEnviados(), (QList<QStringList>{{"A 000001", "A 000002", "A 000003"}, {"A 000003"}}));
    ui.olvidar();
    panel->enviaEmitidas();
    EXPECT_TRUE(ui.vio(TMantPanelSIISQL::NADA_QUE_ENVIAR));
    EXPECT_EQ(aeat.peticiones().size(), 2);

    sql("INSERT INTO facpro (tipodoc, seriefac, numfac, freg, ffacpr, nfacpr, cifp, rsocialp, tfacpro, base1, iva1) "
        "VALUES ('EC', 'A', 1, '2026-03-04', '2026-03-01', 'F-9', 'ES-B11111111', 'Uno', 121, 100, 21)");
    aeat.escenario({{"defecto", "correcto"},
                    {"duplicados", QJsonObject{{"F-9", QJsonObject{{"csv", "CSV-R"}, {"estado", "Correcta"}}}}}});
    ASSERT_TRUE(panel->seleccionaRecibidas());
    ui.responder(true);
    panel->enviaRecibidas();
    EXPECT_EQ(csvPorNumero("facpro"), QStringLiteral("1:CSV-R"));
    const QByteArray x = aeat.peticiones().last().value("cuerpo").toString().toUtf8();
    EXPECT_EQ(VALORESXML(x, "sii:IDEmisorFactura/sii:NIF"), QStringList{"B11111111"});
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// An invoice the agency holds only as cancelled ("Anulada") has no live
// record there: a query gives its row no CSV, so copying clears the one
// stored and the next send declares it again. Issued and received alike.
TEST_F(PanelSII, AnuladaSeVuelveADeclarar)
{
    emitidas(2);
    sql("UPDATE faccli SET ffaccl = '2026-03-07', csv = 'PROPIO';"
        "INSERT INTO facpro (tipodoc, seriefac, numfac, freg, ffacpr, nfacpr, cifp, rsocialp, tfacpro, base1, iva1, "
        "csv) VALUES ('EC', 'A', 1, '2026-03-07', '2026-03-01', 'R-1', 'B11111111', 'Uno', 121, 100, 21, 'PROPIO')");
    panel->dDesde = panel->dHasta = QDate(2026, 3, 7);
    aeat.escenario({{"defecto", "condatos"},
                    {"consulta",
                     QJsonArray{QJsonObject{{"num", "A 000001"}, {"nif", "B00000001"}, {"total", "121.00"},
                                            {"csv", "AEAT-1"}},
                                QJsonObject{{"num", "A 000002"}, {"nif", "B00000002"}, {"total", "121.00"},
                                            {"csv", "AEAT-2"}, {"estado", "Anulada"}}}}});
    ASSERT_TRUE(panel->seleccionaEmitidas());
    panel->consultaEmitidas();
    ASSERT_TRUE(panel->puedeCopiarEmitidas());
    EXPECT_EQ(panel->aEmitidas[0].aeatcsv, QStringLiteral("AEAT-1"));
    EXPECT_EQ(panel->aEmitidas[1].aeatcsv, QString());
    panel->copiaCSVEmitidas();
    EXPECT_EQ(csvPorNumero("faccli"), QStringLiteral("1:AEAT-1,2:"));
    aeat.escenario({{"defecto", "condatos"},
                    {"consulta", QJsonArray{QJsonObject{{"num", "R-1"}, {"nif", "B11111111"}, {"base", "100.00"},
                                                        {"cuota", "21.00"}, {"csv", "AEAT-R1"},
                                                        {"estado", "Anulada"}}}}});
    ASSERT_TRUE(panel->seleccionaRecibidas());
    panel->consultaRecibidas();
    ASSERT_TRUE(panel->puedeCopiarRecibidas());
    panel->copiaCSVRecibidas();
    EXPECT_EQ(valor("SELECT '[' || csv || ']' FROM facpro"), QStringLiteral("[]"));

    aeat.escenario({{"defecto", "correcto"}, {"csv", "CSV-NUEVO"}});
    ui.responder(true);
    panel->enviaEmitidas();
    EXPECT_EQ(csvPorNumero("faccli"), QStringLiteral("1:AEAT-1,2:CSV-NUEVO"));
    EXPECT_EQ(numerosEnviados().last(), QStringList{"A 000002"});
    ui.responder(true);
    panel->enviaRecibidas();
    EXPECT_EQ(csvPorNumero("facpro"), QStringLiteral("1:CSV-NUEVO"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// Tax ids as they are stored: Spanish ones with their country prefix or
// separators go cleaned, an EU VAT number as IDOtro; an invoice that
// cannot be declared (a tax id the agency does not take, a received invoice
// without the supplier's, a regime key the schemas do not have) is named in
// the confirmation and left out, and the rest of the request is accepted.
TEST_F(PanelSII, NifsQueLaAgenciaNoAdmite)
{
    sql("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, cifc, rsocialc, tfaccl, base1, iva1) VALUES "
        "('SV', 'A', 1, '2026-03-02', 'ESA58818501', E'Uno\\nS.A.', 121, 100, 21),"
        "('SV', 'A', 2, '2026-03-02', 'B-12345678', 'Dos', 121, 100, 21),"
        "('SV', 'A', 3, '2026-03-02', 'DE123456789', 'Drei GmbH', 121, 100, 21),"
        "('SV', 'A', 4, '2026-03-02', '123', 'Cuatro', 121, 100, 21),"
        "('SV', 'A', 5, '2026-03-02', '', 'Contado', 121, 100, 21);"
        "INSERT INTO facpro (tipodoc, seriefac, numfac, freg, ffacpr, nfacpr, cifp, rsocialp, tfacpro, base1, iva1, "
        "refer) VALUES "
        "('EC', 'A', 1, '2026-03-04', '2026-03-01', 'P-1', 'es-b11111111', 'Uno', 121, 100, 21, ''),"
        "('EC', 'A', 2, '2026-03-04', '2026-03-01', 'P-2', '', 'Sin NIF', 121, 100, 21, ''),"
        "('EC', 'A', 3, '2026-03-04', '2026-03-01', 'P-3', 'B33333333', 'Clave rara', 121, 100, 21, 'SII-XX'),"
        "('EC', 'A', 4, '2026-03-04', '2026-03-01', 'P-4', 'PT123456789', 'Quatro Lda', 121, 100, 21, '')");
    aeat.escenario({{"defecto", "correcto"}, {"csv", "CSV-OK"}});
    ASSERT_TRUE(panel->seleccionaEmitidas());
    ui.responder(true);
    panel->enviaEmitidas();
    ASSERT_EQ(ui.vistos().size(), 2u) << ui.textos().join('|').toStdString(); // the confirmation and the end
    EXPECT_TRUE(ui.vistos()[0].texto.contains(TMantPanelSIISQL::NO_SE_ENVIAN + QStringLiteral("\r\n") +
                                             QStringLiteral("Error Factura Emitida: A 000004\r\n") +
                                             sii::NIF_NO_VALIDO.arg("123")));
    EXPECT_EQ(csvPorNumero("faccli"), QStringLiteral("1:CSV-OK,2:CSV-OK,3:CSV-OK,4:,5:CSV-OK"));
    const QByteArray x = aeat.peticiones().last().value("cuerpo").toString().toUtf8();
    EXPECT_EQ(VALORESXML(x, "sii:Contraparte/sii:NIF"), (QStringList{"A58818501", "B12345678"}));
    EXPECT_EQ(VALORESXML(x, "sii:Contraparte/sii:IDOtro/sii:ID"), QStringList{"DE123456789"});
    EXPECT_EQ(VALORESXML(x, "sii:Contraparte/sii:NombreRazon").value(0), QStringLiteral("Uno S.A."));
    EXPECT_EQ(panel->aEmitidas[3].error, sii::NIF_NO_VALIDO.arg("123") + QStringLiteral(": no se envía"));

    ASSERT_TRUE(panel->seleccionaRecibidas());
    ui.olvidar();
    ui.responder(true);
    panel->enviaRecibidas();
    const QString cConfirma = ui.vistos().at(0).texto;
    EXPECT_TRUE(cConfirma.contains(QStringLiteral("Error Factura Recibida: P-2\r\n") + sii::FALTA_NIF_PROVEEDOR));
    EXPECT_TRUE(cConfirma.contains(QStringLiteral("Error Factura Recibida: P-3\r\n") + sii::CLAVE_NO_VALIDA.arg("XX")));
    EXPECT_EQ(csvPorNumero("facpro"), QStringLiteral("1:CSV-OK,2:,3:,4:CSV-OK"));
    const QByteArray y = aeat.peticiones().last().value("cuerpo").toString().toUtf8();
    EXPECT_EQ(VALORESXML(y, "sii:NumSerieFacturaEmisor"), (QStringList{"P-1", "P-4"}));
    EXPECT_EQ(VALORESXML(y, "sii:IDEmisorFactura/sii:IDOtro/sii:CodigoPais"), QStringList{"PT"});

    // A holder's tax id the agency does not take: said once, nothing sent.
    panel->oConfig.cCif = QStringLiteral("B-1");
    const qsizetype nAntes = aeat.peticiones().size();
    sql("UPDATE faccli SET csv = ''");
    ASSERT_TRUE(panel->seleccionaEmitidas());
    ui.olvidar();
    panel->enviaEmitidas();
    EXPECT_EQ(ui.textos(), QStringList{sii::NIF_TITULAR_NO_VALIDO.arg("B-1")});
    panel->dDesde = panel->dHasta;
    ui.olvidar();
    panel->consultaEmitidas();
    EXPECT_EQ(ui.textos(), QStringList{sii::NIF_TITULAR_NO_VALIDO.arg("B-1")});
    EXPECT_EQ(aeat.peticiones().size(), nAntes);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}
