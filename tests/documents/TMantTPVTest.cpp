// The ticket controller against the real PostgreSQL: a ticket and an
// invoice made, saved, read again, changed and deleted with their lines,
// VAT bases, due dates and payment rows; the code slots; the guards of
// declared invoices; numbering in a series.
#include "DatosDocPrueba.h"
#include "FormDocPrueba.h"

#include "base/TInterfaz.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "support/TrazaPG.h"

#include <gtest/gtest.h>

// A ticket of two lines, a due date and its payment: numbered 1 in the
// terminal's default series, written with its totals, bases and copies,
// read again, changed and deleted.
TEST(TMantTPV, TicketCreadoLeidoModificadoYBorrado)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    EXPECT_EQ(f.vista.aTitulos, QStringList{"TPV"});
    ASSERT_TRUE(f.mant->nuevo());
    EXPECT_EQ(S(f.mant->cab("seriefac").toTexto().trimmed()), "26");
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(1));
    EXPECT_EQ(S(f.mant->cab("tipodoc").toTexto()), "SV");
    EXPECT_EQ(S(f.mant->cab("hora").toTexto()), "10:15");
    ASSERT_TRUE(f.linea("A1", D("2")));
    ASSERT_TRUE(f.linea("VINO", D("1")));
    EXPECT_EQ(f.mant->cab("tfaccl").toDecimal(), D("16.5"));
    f.vencimiento(1, D("16.5"), QDate(2026, 3, 10), D("16.5"));
    f.pago(1, D("16.5"));
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();

    EXPECT_EQ(f.valor("SELECT count(*) FROM faccli").toDecimal(), TDecimal(1));
    EXPECT_EQ(f.valor("SELECT tfaccl FROM faccli WHERE seriefac='26' AND numfac=1").toDecimal(), D("16.5"));
    EXPECT_EQ(f.valor("SELECT netofcli FROM faccli").toDecimal(), D("14"));
    EXPECT_EQ(f.valor("SELECT tptsiva FROM faccli").toDecimal(), D("2.5"));
    EXPECT_EQ(S(f.valor("SELECT base1 || '/' || iva1 || '/' || base2 || '/' || iva2 FROM faccli").toTexto()),
              "10.000000/21.0/4.000000/10.0");
    EXPECT_EQ(S(f.valor("SELECT modulo || document || hora || tcantcl FROM faccli").toTexto()), "TPV2610:153.000000");
    EXPECT_EQ(S(f.valor("SELECT string_agg(codart || ':' || lineafra || ':' || fechamov, ',' ORDER BY lineafra) "
                      "FROM lineasdoc WHERE tipodoc='SV' AND seriefac='26' AND numfac=1").toTexto()),
              "A1:1:2026-03-10,A2:2:2026-03-10");
    // The trigger of the payment rows settled the due date.
    EXPECT_EQ(S(f.valor("SELECT ptscobra || '/' || ptspend || '/' || sitvto FROM vencimientos "
                      "WHERE seriefac='26' AND numfac=1 AND nvto=1").toTexto()),
              "16.500000/0.000000/L");
    EXPECT_EQ(S(f.valor("SELECT document || hora FROM histcobpag WHERE seriefac='26' AND numfac=1").toTexto()), "2610:15");

    // Read again: the header, the lines and the engine's state.
    ASSERT_TRUE(f.cab->GoTop());
    EXPECT_EQ(f.gLin->getNumFilas(), 2);
    EXPECT_EQ(S(f.gLin->getValueColByFila("concepto", 2).toTexto().trimmed()), "Vino tinto");
    EXPECT_EQ(f.his->oMemDataReg.RecCount(), 1);

    // Changed: a third unit of wine.
    ASSERT_TRUE(f.mant->editar());
    ASSERT_TRUE(f.edita(2, "cantidad", D("3")));
    EXPECT_EQ(f.mant->cab("tfaccl").toDecimal(), D("40.7"));
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(f.valor("SELECT tfaccl FROM faccli").toDecimal(), D("40.7"));
    EXPECT_EQ(f.valor("SELECT sum(cantidad) FROM lineasdoc").toDecimal(), D("5"));
    EXPECT_EQ(f.valor("SELECT count(*) FROM lineasdoc").toDecimal(), TDecimal(2));
    EXPECT_EQ(f.valor("SELECT count(*) FROM histcobpag").toDecimal(), TDecimal(1));

    ASSERT_TRUE(f.mant->borrar()) << ui.textos().join('|').toStdString();
    for (const char* t : {"faccli", "lineasdoc", "vencimientos", "histcobpag"})
        EXPECT_EQ(f.valor(QString("SELECT count(*) FROM %1").arg(t)).toDecimal(), TDecimal(0)) << t;
}

namespace {

// Records, with each message, whether the company connection was still
// inside a transaction when it appeared.
class GuionTransaccion : public GuionPrueba {
public:
    QList<bool> aEnTransaccion;
    void mensaje(TipoMensaje t, const QString& texto, const QString& titulo) override
    {
        aEnTransaccion << (oP && oP->oMySQL && oP->oMySQL->enTransaccion());
        GuionPrueba::mensaje(t, texto, titulo);
    }
};

// The invoice screens' controller as far as this engine goes: the ticket
// controller without the counter's module.
class TMantFacturaPrueba : public TMantTPV {
public:
    using TMantTPV::TMantTPV;
    QString getModulo() const override { return QString(); }
};

// A ticket of one line saved on its own.
bool grabarTicket(FormDocPrueba& f, const QString& cCodigo = QStringLiteral("A1"))
{
    return f.mant->nuevo() && f.linea(cCodigo, TDecimal(1)) && f.mant->grabar();
}

} // namespace

// Numbers are taken per kind and series: 1 in an empty series, the highest
// plus one otherwise whatever other series hold; a number typed on a new
// ticket is kept while it is free, and the next free one is taken when
// another terminal took it meanwhile.
TEST(TMantTPV, NumeracionPorSerie)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(grabarTicket(f));
    EXPECT_EQ(f.valor("SELECT numfac FROM faccli").toDecimal(), TDecimal(1));
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac) VALUES "
                            "('SV', '26', 41), ('SV', '27', 90), ('TA', '26', 999999), ('TA', '26', 300)"));
    ASSERT_TRUE(f.mant->nuevo());
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(42));
    EXPECT_EQ(S(f.mant->cab("document").toTexto().trimmed()), "26");

    // The number cell: a used number and one out of range are replaced.
    EXPECT_FALSE(f.mant->validNumTicket(41));
    EXPECT_EQ(S(ui.vistos().back().texto), "Número de Ticket/Factura simplificada, ya existe");
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(42));
    EXPECT_FALSE(f.mant->validNumTicket(999999));
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(1));
    EXPECT_TRUE(f.mant->validNumTicket(30));

    // A free number typed by the user stays.
    f.mant->setCab("numfac", 30);
    ASSERT_TRUE(f.linea("A1", TDecimal(1)));
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(30));

    // Proposed 42, taken by another terminal before the save: 43.
    ASSERT_TRUE(f.mant->nuevo());
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(42));
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac) VALUES ('SV', '26', 42)"));
    ASSERT_TRUE(f.linea("A2", TDecimal(1)));
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(43));
    EXPECT_EQ(f.valor("SELECT count(*) FROM lineasdoc WHERE numfac=43 AND seriefac='26'").toDecimal(), TDecimal(1));

    // A series that reached the last number takes no more documents.
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac) VALUES ('SV', '26', 999998)"));
    ASSERT_TRUE(f.mant->nuevo());
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(0));
    ASSERT_TRUE(f.linea("A1", TDecimal(1)));
    EXPECT_FALSE(f.mant->grabar());
    EXPECT_EQ(S(ui.vistos().back().texto), "La serie [26] ha llegado al último número (999998): no admite más documentos.");
    EXPECT_EQ(f.valor("SELECT count(*) FROM faccli WHERE tipodoc='SV'").toDecimal(), TDecimal(7));
}

// Another terminal holds the series: the save waits a moment, is rolled
// back, and only then says so; nothing is written and the series is free
// again at once. In technician mode the traces come after the transaction too.
TEST(TMantTPV, SerieOcupadaPorOtroTerminal)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ASSERT_TRUE(DATOSDOCUMENTOS(bd));
    RelojFijo oReloj;
    GuionTransaccion ui;
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    f.mant->nMsEsperaSerie = 300;
    f.p->lTecnico = true;
    TPGconnection otra(bd.conninfo(), "empresa_empresa");
    ASSERT_TRUE(otra.Connect());
    TSerieNumeros s{"faccli", "numfac", {{"tipodoc", TValor("SV")}, {"seriefac", TValor("26")}}};
    ASSERT_TRUE(otra.BeginTrans());
    ASSERT_EQ(TNumerador(&otra, s).bloquear(), TNumerador::TResultado::Asignado);

    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.linea("A1", TDecimal(2)));
    EXPECT_FALSE(f.mant->grabar());
    ASSERT_EQ(ui.vistos().size(), 2u);
    EXPECT_EQ(S(ui.vistos()[0].tipo), "info");
    EXPECT_TRUE(ui.vistos()[0].texto.contains("Resultado reclockFaccli"));
    EXPECT_EQ(S(ui.vistos()[1].texto),
              "El fichero [TICKETS-FACTURAS] está ocupado por otro usuario.\r\n\r\nVuelva a intentar grabarlo de nuevo.");
    EXPECT_EQ(S(ui.vistos()[1].titulo), "Atención");
    EXPECT_FALSE(f.p->oMySQL->enTransaccion());
    for (bool l : ui.aEnTransaccion)
        EXPECT_FALSE(l);
    EXPECT_EQ(f.valor("SELECT count(*) FROM faccli").toDecimal(), TDecimal(0));
    EXPECT_EQ(f.valor("SELECT count(*) FROM lineasdoc").toDecimal(), TDecimal(0));

    // Released by the other terminal: the same document saves.
    otra.EndTrans();
    ui.olvidar();
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_EQ(f.valor("SELECT numfac FROM faccli").toDecimal(), TDecimal(1));
    ASSERT_EQ(ui.vistos().size(), 2u);
    EXPECT_TRUE(ui.vistos()[1].texto.contains("Número fra. conseguido"));
    EXPECT_TRUE(ui.vistos()[1].texto.contains("1"));
    for (bool l : ui.aEnTransaccion)
        EXPECT_FALSE(l);
}

// A "pre" slot that says no saves nothing: before the transaction (the
// controller's slot) or in the middle of it (a dataset's pre-save hook).
TEST(TMantTPV, VetoAntesDeGrabar)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.linea("A1", TDecimal(2)));
    f.vencimiento(1, TDecimal::val("4.4"), QDate(2026, 3, 10));
    int nLlamadas = 0;
    f.mant->bPreSave = [&](TMantDoc&) {
        ++nLlamadas;
        return false;
    };
    EXPECT_FALSE(f.mant->grabar());
    EXPECT_EQ(nLlamadas, 1);
    EXPECT_TRUE(f.cab->lAppend);

    f.mant->bPreSave = nullptr;
    f.vto->bPreSave = [](TMySQLdataset&) { return false; };
    EXPECT_FALSE(f.mant->grabar());
    for (const char* t : {"faccli", "lineasdoc", "vencimientos", "histcobpag"})
        EXPECT_EQ(f.valor(QString("SELECT count(*) FROM %1").arg(t)).toDecimal(), TDecimal(0)) << t;
    EXPECT_TRUE(f.cab->lAppend);
    EXPECT_EQ(f.gLin->getNumFilas(), 1);

    // Without the veto the same document saves, with the number it had.
    f.vto->bPreSave = nullptr;
    bool lPost = false;
    f.mant->bPostSave = [&](TMantDoc& m) {
        lPost = m.cab("id").toDecimal() > TDecimal(0);
        return true;
    };
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_TRUE(lPost);
    EXPECT_EQ(f.valor("SELECT numfac FROM faccli").toDecimal(), TDecimal(1));
    EXPECT_EQ(f.valor("SELECT count(*) FROM vencimientos").toDecimal(), TDecimal(1));
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
}

// A row the server refuses in the middle of the save (the header, a line,
// the due date or the payment): the save ends there with one message, shown
// after the rollback, nothing of the document is stored, and once the cause
// is gone the same document saves with the number it would have had.
TEST(TMantTPV, FilaRechazadaPorElServidor)
{
    for (const char* cTabla : {"faccli", "lineasdoc", "vencimientos", "histcobpag"}) {
        SCOPED_TRACE(cTabla);
        BaseDatosPrueba bd;
        REQUIERE_BD(bd);
        ASSERT_TRUE(DATOSDOCUMENTOS(bd));
        RelojFijo oReloj;
        GuionTransaccion ui;
        FormDocPrueba f(bd.conninfo());
        ASSERT_TRUE(f.lOk);
        ASSERT_TRUE(bd.ejecutar(QString("ALTER TABLE empresa_empresa.%1 ADD CONSTRAINT rechazo CHECK (id < 0) NOT VALID")
                                    .arg(cTabla)));
        ASSERT_TRUE(f.mant->nuevo());
        ASSERT_TRUE(f.linea("A1", TDecimal(2)));
        const TDecimal nTotal = f.mant->cab("tfaccl").toDecimal();
        f.vencimiento(1, nTotal, QDate(2026, 3, 10), nTotal);
        f.pago(1, nTotal);
        EXPECT_FALSE(f.mant->grabar());
        ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join('|').toStdString();
        EXPECT_TRUE(ui.vistos()[0].texto.contains("rechazo")) << S(ui.vistos()[0].texto);
        EXPECT_FALSE(ui.aEnTransaccion.value(0, true));
        EXPECT_FALSE(f.p->oMySQL->enTransaccion());
        for (const char* t : {"faccli", "lineasdoc", "vencimientos", "histcobpag"})
            EXPECT_EQ(f.valor(QString("SELECT count(*) FROM %1").arg(t)).toDecimal(), TDecimal(0)) << t;
        EXPECT_TRUE(f.cab->lAppend);

        ASSERT_TRUE(bd.ejecutar(QString("ALTER TABLE empresa_empresa.%1 DROP CONSTRAINT rechazo").arg(cTabla)));
        ui.olvidar();
        ASSERT_TRUE(f.mant->grabar()) << ui.textos().join('|').toStdString();
        EXPECT_EQ(f.valor("SELECT numfac FROM faccli").toDecimal(), TDecimal(1));
        for (const char* t : {"lineasdoc", "vencimientos", "histcobpag"})
            EXPECT_EQ(f.valor(QString("SELECT count(*) FROM %1").arg(t)).toDecimal(), TDecimal(1)) << t;
    }
}

// What a save waits on the server for does not grow with the document: the
// start, the table locks and the series lock go in one trip, the header in
// one, and the lines, due date, payment and COMMIT in one; then the page
// reads the document back (header, lines, due dates, payments and the
// photo of the line it stands on) in one more. Every row is written as
// before, and the page shows what a plain read of the document shows.
TEST(TMantTPV, GrabarEnPocosViajesAlServidor)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.fotos (numfoto, foto) VALUES (7, '\\x0102'::bytea)"));
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    std::vector<TrazaPG::Cuenta> aCuentas;
    for (const int nLineas : {1, 30}) {
        ASSERT_TRUE(f.mant->nuevo());
        for (int i = 0; i < nLineas; ++i)
            ASSERT_TRUE(f.linea(i % 2 ? "A1" : "A2", TDecimal(i % 3 + 1)));
        const TDecimal nTotal = f.mant->cab("tfaccl").toDecimal();
        f.vencimiento(1, nTotal, QDate(2026, 3, 10), nTotal);
        f.pago(1, nTotal);
        f.vista.aFotos.clear();
        f.vista.aImagenes.clear();
        TrazaPG traza(f.p->oMySQL->hCon());
        ASSERT_TRUE(f.mant->grabar()) << ui.textos().join('|').toStdString();
        aCuentas.push_back(traza.cuenta());
    }
    for (const TrazaPG::Cuenta& c : aCuentas) {
        EXPECT_EQ(c.nViajesHastaCommit, 3);
        EXPECT_EQ(c.nViajes, 4);
    }
    EXPECT_EQ(aCuentas[0].nSentencias, aCuentas[1].nSentencias);
    EXPECT_EQ(f.valor("SELECT string_agg(numfac::text, ',' ORDER BY numfac) FROM faccli").toTexto(), "1,2");
    EXPECT_EQ(f.valor("SELECT count(*) FROM lineasdoc WHERE numfac=2").toDecimal(), TDecimal(30));
    EXPECT_EQ(f.valor("SELECT count(*) FROM lineasdoc WHERE numfac=1").toDecimal(), TDecimal(1));
    EXPECT_EQ(f.valor("SELECT count(*) FROM vencimientos WHERE numfac=2").toDecimal(), TDecimal(1));
    EXPECT_EQ(f.valor("SELECT count(*) FROM histcobpag WHERE numfac=2").toDecimal(), TDecimal(1));
    // The page shows what was stored, as a plain read of it shows it.
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(2));
    EXPECT_EQ(f.gLin->getNumFilas(), 30);
    EXPECT_EQ(f.vista.aFotos, QList<int>{7}); // the first line's article, with its picture
    EXPECT_EQ(f.vista.aImagenes, QList<QByteArray>{QByteArray("\x01\x02", 2)});
    const TFila aCab = f.cab->oMemDataReg.aData().value(0);
    const QList<TFila> aLineas = f.gLin->aFilas(), aVtos = f.vto->oMemDataReg.aData(), aPagos = f.his->oMemDataReg.aData();
    ASSERT_TRUE(f.cab->LoadReg(f.cab->Recno()));
    EXPECT_EQ(f.cab->oMemDataReg.aData().value(0), aCab);
    EXPECT_EQ(f.gLin->aFilas(), aLineas);
    EXPECT_EQ(f.vto->oMemDataReg.aData(), aVtos);
    EXPECT_EQ(f.his->oMemDataReg.aData(), aPagos);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
}

// An invoice declared to the tax agency is neither changed nor deleted,
// also when it was declared while it was open on screen; technician mode
// may do both after the message.
TEST(TMantTPV, FacturaDeclaradaEnHacienda)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(grabarTicket(f));
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.faccli SET csv='ABC123'"));
    ASSERT_TRUE(f.cab->LoadReg(f.cab->Recno()));
    EXPECT_FALSE(f.mant->editar());
    EXPECT_EQ(S(ui.vistos().back().texto), "No puede modificar una factura simplificada que está declarada en Hacienda por el SII");
    EXPECT_FALSE(f.cab->lEdit);
    EXPECT_FALSE(f.mant->borrar());
    EXPECT_EQ(S(ui.vistos().back().texto), "No puede eliminar una factura simplificada que está declarada en Hacienda por el SII");
    EXPECT_EQ(f.valor("SELECT count(*) FROM faccli").toDecimal(), TDecimal(1));
    EXPECT_EQ(f.valor("SELECT count(*) FROM lineasdoc").toDecimal(), TDecimal(1));

    // Declared by the tax panel while this screen was editing it.
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.faccli SET csv=''"));
    ASSERT_TRUE(f.cab->LoadReg(f.cab->Recno()));
    ASSERT_TRUE(f.mant->editar());
    ASSERT_TRUE(f.edita(1, "cantidad", TDecimal(5)));
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.faccli SET csv='XYZ'"));
    ui.olvidar();
    EXPECT_FALSE(f.mant->grabar());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(S(ui.vistos().back().texto), "No puede modificar una factura simplificada que está declarada en Hacienda por el SII");
    EXPECT_EQ(f.valor("SELECT cantidad FROM lineasdoc").toDecimal(), TDecimal(1));
    f.mant->cancelar();

    // Technician mode: allowed after the message.
    f.p->lTecnico = true;
    ASSERT_TRUE(f.cab->LoadReg(f.cab->Recno()));
    ui.olvidar();
    ASSERT_TRUE(f.mant->editar());
    EXPECT_EQ(ui.vistos().size(), 1u);
    ASSERT_TRUE(f.edita(1, "cantidad", TDecimal(5)));
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_EQ(f.valor("SELECT cantidad FROM lineasdoc").toDecimal(), TDecimal(5));
    ASSERT_TRUE(f.mant->borrar());
    EXPECT_EQ(f.valor("SELECT count(*) FROM faccli").toDecimal(), TDecimal(0));
}

// An invoice whose lines came from delivery notes is not changed; in
// technician mode it is, after the message.
TEST(TMantTPV, FacturaDeAlbaranes)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(grabarTicket(f));
    ASSERT_TRUE(f.mant->editar());
    f.mant->cancelar();
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.lineasdoc SET seriealb='26', numalb=4"));
    ASSERT_TRUE(f.cab->LoadReg(f.cab->Recno()));
    ui.olvidar();
    EXPECT_FALSE(f.mant->editar());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(S(ui.vistos().back().texto), "No puede modificar una factura que proviene de un albarán");
    EXPECT_EQ(S(ui.vistos().back().titulo), "Atención");
    EXPECT_TRUE(f.mant->lFacturado);
    EXPECT_FALSE(f.cab->lEdit);

    f.p->lTecnico = true;
    ui.olvidar();
    EXPECT_TRUE(f.mant->editar());
    EXPECT_EQ(ui.vistos().size(), 1u);
    EXPECT_TRUE(f.cab->lEdit);
    f.mant->cancelar();
}

// The series typed in the header: an existing one is taken; one that does
// not exist, or is not one of the terminal's own when it has some, opens the
// pick list of the terminal's series. A new ticket takes the terminal's own
// series and is numbered in it.
TEST(TMantTPV, SerieDeLaCabecera)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.series (serie, nombre, document) VALUES "
                            "('AB', 'Tienda', 'AB'), ('CD', 'Bar', 'CD')"));
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    QString cSerie = "CD";
    EXPECT_TRUE(f.mant->checkExitSerie(cSerie));
    EXPECT_TRUE(ui.vistos().empty());

    QVariantMap vistos;
    ui.responderDialogo("scanmini", [&](QVariantMap& d) {
        vistos = d;
        return 2;
    });
    cSerie = "ZZ";
    EXPECT_FALSE(f.mant->checkExitSerie(cSerie));
    EXPECT_EQ(S(cSerie), "ZZ");
    EXPECT_EQ(S(vistos["titulo"].toString()), "Series de documentos");
    EXPECT_EQ(vistos["filas"].toList().size(), 3); // 26, AB and CD

    // The terminal works in AB only.
    ASSERT_TRUE(bd.ejecutar("DELETE FROM vantora_config.confitpv WHERE nidpc='TERMINAL-PRUEBA';"
                            "INSERT INTO vantora_config.confitpv (nidpc, cserie1, cserie2) VALUES ('TERMINAL-PRUEBA', 'AB', '')"));
    ui.responderDialogo("scanmini", [&](QVariantMap& d) {
        vistos = d;
        d["valor"] = "AB";
        return 1;
    });
    cSerie = "CD";
    EXPECT_TRUE(f.mant->checkExitSerie(cSerie));
    EXPECT_EQ(S(cSerie), "AB");
    ASSERT_EQ(vistos["filas"].toList().size(), 1);
    EXPECT_EQ(S(vistos["filas"].toList().first().toList().value(0).toString()), "AB");

    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac) VALUES ('SV', 'AB', 7)"));
    ASSERT_TRUE(f.mant->nuevo());
    EXPECT_EQ(S(f.mant->cab("seriefac").toTexto().trimmed()), "AB");
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(8));
    ASSERT_TRUE(f.linea("A1", TDecimal(1)));
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(S(f.valor("SELECT document FROM faccli WHERE seriefac='AB' AND numfac=8").toTexto().trimmed()), "AB");
}

// An invoice: the customer's conditions, two VAT bases, due dates from the
// customer's payment terms in the due-date grid, a partial collection, the
// postings of the invoice after its save and its delete.
TEST(TMantTPV, FacturaConVencimientosYCobros)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo(), true,
                    [](FormDocPrueba* o) { return std::make_unique<TMantFacturaPrueba>(o); });
    ASSERT_TRUE(f.lOk);
    QList<QString> aAsientos;
    f.p->bContaFraVenta = [&](const QString& cSerie, int n, bool lBorrar) {
        aAsientos << QString("%1/%2/%3").arg(cSerie).arg(n).arg(lBorrar ? "borrar" : "contabilizar");
        return true;
    };
    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.mant->validCliente("C1"));
    EXPECT_EQ(S(ui.vistos().back().texto), "Este cliente tiene las siguientes observaciones\r\n\r\n\r\nPAGA TARDE");
    EXPECT_EQ(S(ui.vistos().back().titulo), "ATENCIÓN");
    EXPECT_EQ(S(f.mant->cab("rsocialc").toTexto().trimmed()), "Cliente Uno");
    EXPECT_EQ(S(f.mant->cab("tfnor").toTexto().trimmed()), "600000001");
    EXPECT_EQ(f.mant->cab("nvenci").toDecimal(), TDecimal(2));
    ASSERT_TRUE(f.linea("A2", TDecimal(2)));   // 24.20 at 21 %
    ASSERT_TRUE(f.linea("A1", TDecimal(5)));   // 11.00 at 10 %
    EXPECT_EQ(f.mant->cab("tfaccl").toDecimal(), TDecimal::val("35.2"));
    f.mant->generaVtos();
    ASSERT_EQ(f.gVto->getNumFilas(), 2);
    // 10 March + 30 days is 9 April, moved to the payment day 5 of May; then 30 days more.
    EXPECT_EQ(f.gVto->getValueColByFila("fvto", 1).toFecha(), QDate(2026, 5, 5));
    EXPECT_EQ(f.gVto->getValueColByFila("fvto", 2).toFecha(), QDate(2026, 6, 5));
    EXPECT_EQ(f.gVto->getValueColByFila("ptsvto", 1).toDecimal(), TDecimal::val("17.6"));
    EXPECT_EQ(S(f.gVto->getValueColByFila("descobro", 2).toTexto().trimmed()), "Transferencia");
    f.pago(1, TDecimal(10), "Transferencia");
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(aAsientos, QList<QString>{"26/1/contabilizar"});

    EXPECT_EQ(S(f.valor("SELECT modulo || '|' || codigoc || '|' || base1 || '/' || iva1 || '|' || base2 || '/' || iva2 "
                        "FROM faccli").toTexto()),
              "|C1|20.000000/21.0|10.000000/10.0");
    EXPECT_EQ(S(f.valor("SELECT string_agg(nvto || ':' || fvto || ':' || ptsvto || ':' || ptscobra || ':' || ptspend || "
                        "':' || sitvto || ':' || ccclipro, ',' ORDER BY nvto) FROM vencimientos").toTexto()),
              "1:2026-05-05:17.600000:10.000000:7.600000:P:C1,2:2026-06-05:17.600000:0.000000:17.600000:P:C1");
    EXPECT_EQ(S(f.valor("SELECT string_agg(codigoclipro || fechamov, ',') FROM lineasdoc").toTexto()),
              "C12026-03-10,C12026-03-10");

    // Read again: lines, due dates in their grid and the payment row.
    f.cab->Blank();
    ASSERT_TRUE(f.cab->GoTop());
    EXPECT_EQ(f.gLin->getNumFilas(), 2);
    EXPECT_EQ(f.gVto->getNumFilas(), 2);
    EXPECT_EQ(f.gVto->getValueColByFila("ptspend", 1).toDecimal(), TDecimal::val("7.6"));
    EXPECT_EQ(f.his->oMemDataReg.RecCount(), 1);

    // A change keeps the payment rows and posts the invoice again.
    ASSERT_TRUE(f.mant->editar());
    ASSERT_TRUE(f.edita(1, "cantidad", TDecimal(3)));
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_EQ(f.valor("SELECT tfaccl FROM faccli").toDecimal(), TDecimal::val("47.3"));
    EXPECT_EQ(f.valor("SELECT sum(ptscobra) FROM histcobpag").toDecimal(), TDecimal(10));
    EXPECT_EQ(aAsientos.size(), 2);

    ASSERT_TRUE(f.mant->borrar());
    EXPECT_EQ(aAsientos.last(), "26/1/borrar");
    for (const char* t : {"faccli", "lineasdoc", "vencimientos", "histcobpag"})
        EXPECT_EQ(f.valor(QString("SELECT count(*) FROM %1").arg(t)).toDecimal(), TDecimal(0)) << t;
    EXPECT_EQ(f.gLin->getNumFilas(), 0);
}

namespace {

// The stock-parts calls of the controller, recorded while it lives.
struct PartesGrabadas {
    QStringList a;
    PartesGrabadas()
    {
        TMantDoc::bBorraFabricacionFra = [this](TPGconnection& c, const QString& cSerie, qint64 n) {
            a << QString("borra %1/%2%3").arg(cSerie).arg(n).arg(c.enTransaccion() ? "" : " fuera");
            return true;
        };
        TMantDoc::bGeneraFabricacionLinea = [this](TPGconnection& c, const TMySQLdataset& l) {
            a << QString("genera %1/%2%3")
                     .arg(l.get("codart").toTexto().trimmed())
                     .arg(l.get("numfac").toDecimal().toLongLong())
                     .arg(c.enTransaccion() ? "" : " fuera");
            return true;
        };
    }
    ~PartesGrabadas()
    {
        TMantDoc::bBorraFabricacionFra = nullptr;
        TMantDoc::bGeneraFabricacionLinea = nullptr;
    }
};

} // namespace

// The code slots of the controller ("pre" false cancels) and its calls to
// the automatic stock parts, inside the transaction of each save or delete:
// a new ticket writes the parts of its lines; changed lines first lose the
// document's parts; unchanged lines keep them; a delete takes them away,
// except a technician's delete of a declared invoice.
TEST(TMantTPV, GanchosYPartesDeStock)
{
    PREPARA(bd);
    PartesGrabadas partes;
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    QStringList aSlots;
    bool lDeja = false;
    auto pre = [&](const char* c) {
        return [&, c](TMantDoc&) {
            aSlots << c;
            return lDeja;
        };
    };
    f.mant->bPreNew = pre("bPreNew");
    f.mant->bPreEdit = pre("bPreEdit");
    f.mant->bPreDelete = pre("bPreDelete");
    f.mant->bPostNew = [&](TMantDoc&) {
        aSlots << "bPostNew";
        return true;
    };
    f.mant->bPostDelete = [&](TMantDoc&) {
        aSlots << "bPostDelete";
        return true;
    };
    EXPECT_FALSE(f.mant->nuevo());
    EXPECT_FALSE(f.cab->lAppend);
    lDeja = true;
    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.linea("A1", TDecimal(1)));
    ASSERT_TRUE(f.linea("A2", TDecimal(2)));
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_EQ(partes.a, (QStringList{"genera A1/1", "genera A2/1"}));

    partes.a.clear();
    lDeja = false;
    EXPECT_FALSE(f.mant->editar());
    EXPECT_FALSE(f.cab->lEdit);
    lDeja = true;
    ASSERT_TRUE(f.mant->editar());
    f.mant->setCab("observa", QString("sin cambiar las líneas"));
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_TRUE(partes.a.isEmpty()) << S(partes.a.join('|'));
    ASSERT_TRUE(f.mant->editar());
    ASSERT_TRUE(f.edita(2, "cantidad", TDecimal(3)));
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_EQ(partes.a, (QStringList{"borra 26/1", "genera A1/1", "genera A2/1"}));

    partes.a.clear();
    lDeja = false;
    EXPECT_FALSE(f.mant->borrar());
    EXPECT_EQ(f.valor("SELECT count(*) FROM faccli").toDecimal(), TDecimal(1));
    lDeja = true;
    ASSERT_TRUE(f.mant->borrar());
    EXPECT_EQ(partes.a, QStringList{"borra 26/1"});
    EXPECT_EQ(aSlots, (QStringList{"bPreNew", "bPreNew", "bPostNew", "bPreEdit", "bPreEdit", "bPreEdit", "bPreDelete",
                                   "bPreDelete", "bPostDelete"}));

    // Declared: a technician deletes it and its parts stay.
    partes.a.clear();
    ASSERT_TRUE(grabarTicket(f));
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.faccli SET csv='ABC'"));
    ASSERT_TRUE(f.cab->LoadReg(f.cab->Recno()));
    f.p->lTecnico = true;
    partes.a.clear();
    ASSERT_TRUE(f.mant->borrar());
    EXPECT_TRUE(partes.a.isEmpty()) << S(partes.a.join('|'));
    EXPECT_EQ(f.valor("SELECT count(*) FROM faccli").toDecimal(), TDecimal(0));
}
