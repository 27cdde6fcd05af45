// The customer document controllers on the real PostgreSQL: a new note
// saved while another connection holds its series, an order served in
// parts by notes made from it, the stock of a note's batches, and the
// delete of an invoice made from notes, whole or not at all.
#include "PruebaVentas.h"

#include "db/TNumerador.h"
#include "documents/TMantPartesAuto.h"
#include "reports/ApoyoInformes.h"
#include "reports/TEntornoInformes.h"
#include "reports/TInformeSQL.h"
#include "sales/TEnlacesAlbaran.h"
#include "sales/TGenFaccli.h"
#include "sales/TMantAlbcli.h"
#include "sales/TMantFaccli.h"
#include "sales/TMantPrecli.h"
#include "documents/TVieneasi.h"
#include "support/TrazaPG.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

template <class M>
std::unique_ptr<FormDocPrueba> FORMULARIO(const QString& cConninfo, const QString& cTabla, bool lVtos = false)
{
    auto f = std::make_unique<FormDocPrueba>(
        cConninfo, lVtos,
        [](FormDocPrueba* o) {
            auto m = std::make_unique<M>(o);
            m->lImprimirAlGrabar = false;
            return m;
        },
        cTabla);
    return f;
}

TMantAlbcli& ALB(FormDocPrueba& f)
{
    return static_cast<TMantAlbcli&>(*f.mant);
}

// A new note of customer C1 in the series with one line of A2.
bool NOTANUEVA(FormDocPrueba& f, const QString& cSerie)
{
    if (!f.mant->nuevo())
        return false;
    f.mant->setCab("seriealb", cSerie);
    f.mant->setCab("numalb", TValor(f.mant->SigNumDoc()));
    f.mant->setCab("codigoc", QString("C1"));
    return f.linea("A2", TDecimal(1));
}

// A new invoice F of customer C2 with two lines and no due dates of its own.
bool FACTURANUEVA(FormDocPrueba& f)
{
    if (!f.mant->nuevo())
        return false;
    f.mant->setCab("seriefac", QString("F"));
    f.mant->setCab("numfac", TValor(f.mant->SigNumDoc()));
    f.mant->setCab("codigoc", QString("C2"));
    if (!f.linea("A2", TDecimal(2)) || !f.linea("A1", TDecimal(1)))
        return false;
    f.gVto->zap();
    return true;
}

} // namespace

// Another terminal holds the series while a note is saved: the save is
// refused with the message naming "ALBARANES VENTA" and nothing is stored;
// saved again once the other note is in, it takes the next number. The
// same for the empty series, which has no row to lock.
TEST(TMantAlbcli, DosConexionesGrabanUnAlbaranEnLaMismaSerie)
{
    for (const char* cSerie : {"A", ""}) {
        SCOPED_TRACE(cSerie);
        PREPARA(bd);
        auto f = FORMULARIO<TMantAlbcli>(bd.conninfo(), "albcli");
        ASSERT_TRUE(f->lOk);
        f->mant->nMsEsperaSerie = 200;
        ASSERT_TRUE(NOTANUEVA(*f, cSerie));
        EXPECT_EQ(f->mant->cab("numalb").toDecimal(), TDecimal(1));

        // The other terminal: its save transaction holds the series.
        TPGconnection otra(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        ASSERT_TRUE(otra.Connect());
        otra.BeginTrans();
        TSerieNumeros s;
        s.cTabla = "albcli";
        s.cCampo = "numalb";
        s.aClave = {{"tipodoc", TValor(QString("SV"))}, {"seriealb", TValor(QString(cSerie))}};
        ASSERT_EQ(TNumerador(&otra, s).bloquear(), TNumerador::TResultado::Asignado);
        ASSERT_TRUE(otra.exec("INSERT INTO albcli (tipodoc, seriealb, numalb, codigoc, marcafac) VALUES ('SV', $1, 1, "
                              "'C2', 'P')",
                              {TValor(QString(cSerie))}));

        ui.olvidar();
        EXPECT_FALSE(f->mant->grabar());
        EXPECT_EQ(f->mant->resultadoNumero(), TNumerador::TResultado::Ocupado);
        EXPECT_TRUE(ui.vio(TPublic::textoLockFile(FICHERO_ALBCLI))) << S(ui.textos().join('|'));
        EXPECT_EQ(S(ui.vistos().back().titulo), "Atención");
        EXPECT_EQ(f->valor("SELECT count(*) FROM lineasdoc").toDecimal(), TDecimal(0));

        ASSERT_TRUE(otra.EndTrans());
        ASSERT_TRUE(f->mant->grabar()) << S(ui.textos().join('|'));
        EXPECT_EQ(f->valor("SELECT string_agg(numalb || codigoc, ',' ORDER BY numalb) FROM albcli WHERE seriealb = $1",
                           {TValor(QString(cSerie))})
                      .toTexto(),
                  "1C2,2C1");
        EXPECT_EQ(f->valor("SELECT numalb || '/' || linea || '/' || codigoclipro FROM lineasdoc").toTexto(), "2/1/C1");
    }
}

// An order of two lines (10 and 5) served by notes made from it (F9): the
// first serves line 1 whole and 2 units of line 2 (order T), the second
// loads what is left (0 and 3) and serves it (L); deleting the second note
// gives T again and the served quantities of before.
TEST(TMantAlbcli, PedidoServidoEnPartesYBorrado)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, codigoc, ffaccl, tcantcl, tfaccl) "
                             "VALUES ('PC', 'P', 7, 'T', 'C1', '2026-03-01', 15, 100);"
                             "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, concepto, cantidad, "
                             "precio, iva) VALUES ('PC', 'P', 7, 1, 'A1', 'Manzanas', 10, 2, 10), "
                             "('PC', 'P', 7, 2, 'A2', 'Vino tinto', 5, 10, 21)"));
    ctx.p.reset(); // the form makes its own global context
    auto f = FORMULARIO<TMantAlbcli>(bd.conninfo(), "albcli");
    ASSERT_TRUE(f->lOk);
    auto estado = [&] { return f->valor("SELECT marcapre FROM precli").toTexto(); };
    auto servido = [&] {
        return f->valor("SELECT string_agg(servido::float8::text, ',' ORDER BY linea) FROM lineasdoc WHERE tipodoc = 'PC'")
            .toTexto();
    };
    auto nota = [&](const QString& cSegunda) {
        if (!f->mant->nuevo())
            return false;
        f->mant->setCab("seriealb", QString("A"));
        f->mant->setCab("codigoc", QString("C1"));
        ui.responderDialogo(DLG_PEDIDOSDOC, [](QVariantMap& d) {
            EXPECT_EQ(S(d.value("titulo").toString()), "Pedidos Pendientes de Servir");
            EXPECT_EQ(d.value("filas").toList().size(), 1);
            d["fila"] = 1;
            d["valor"] = d.value("filas").toList().first().toList().first();
            return 1;
        });
        if (!ALB(*f).servirPedido())
            return false;
        if (!cSegunda.isEmpty())
            f->edita(2, "cantidad", D(cSegunda.toStdString().c_str()));
        return f->mant->grabar();
    };

    ASSERT_TRUE(nota("2")) << S(ui.textos().join('|'));
    EXPECT_EQ(S(servido()), "10,2");
    EXPECT_EQ(S(estado()), "T");
    EXPECT_EQ(f->valor("SELECT string_agg(lineapre || ':' || numpre, ',' ORDER BY linea) FROM lineasdoc WHERE "
                       "tipodoc = 'SV'")
                  .toTexto(),
              "1:7,2:7");

    // What is still to serve: nothing of line 1, 3 of line 2.
    ASSERT_TRUE(nota(QString()));
    EXPECT_EQ(S(servido()), "10,5");
    EXPECT_EQ(S(estado()), "L");
    EXPECT_EQ(S(f->valor("SELECT string_agg(cantidad::float8::text, ',' ORDER BY linea) FROM lineasdoc WHERE "
                         "tipodoc = 'SV' AND numalb = 2")
                    .toTexto()),
              "0,3");

    // The second note goes: the order is pending again.
    ASSERT_EQ(f->mant->cab("numalb").toDecimal(), TDecimal(2));
    EXPECT_TRUE(f->mant->borrar()) << S(ui.textos().join('|'));
    EXPECT_EQ(S(servido()), "10,2");
    EXPECT_EQ(S(estado()), "T");
}

// The order's own guards and its state combo.
TEST(TMantPrecli, GuardasDelPedido)
{
    PREPARA(bd);
    auto f = FORMULARIO<TMantPrecli>(bd.conninfo(), "precli");
    ASSERT_TRUE(f->lOk);
    auto& m = static_cast<TMantPrecli&>(*f->mant);
    ASSERT_TRUE(m.nuevo());
    EXPECT_EQ(m.cab("numpre").toDecimal(), TDecimal(1));
    m.setCab("codigoc", QString("C2"));
    ASSERT_TRUE(f->linea("A2", TDecimal(2)));
    m.setCab("marcapre", QString("T"));
    ASSERT_TRUE(m.grabar()) << S(ui.textos().join('|'));
    EXPECT_EQ(f->valor("SELECT tipodoc || numpre || marcapre || tcantcl::float8 FROM precli").toTexto(), "PC1T2");
    EXPECT_EQ(f->valor("SELECT tipodoc || numpre || '/' || linea FROM lineasdoc").toTexto(), "PC1/1");

    // L is only for the notes to set.
    EXPECT_FALSE(m.validMarcaPre("L. Albaranado (Entregado)"));
    EXPECT_TRUE(ui.vio(MSG_MARCAR_ALBARANADO));
    EXPECT_TRUE(m.validMarcaPre("T. Terminado y Pedido"));

    const struct {
        const char* cEstado;
        bool lNota;
        const char* cEditar;
        const char* cBorrar;
    } aCasos[] = {
        {"O", false, "No puede modificar un pedido OCUPADO SIRVIENDO", "No puede borrar un pedido OCUPADO SIRVIENDO"},
        {"L", true, "No puede modificar un pedido ya albaranado, borre el ALBARAN primero",
         "No puede borrar un pedido ya albaranado, borre el ALBARAN primero"},
        {"L", false, "", "No puede borrar un pedido ya albaranado, borre el ALBARAN primero"},
        {"T", false, "", ""},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(std::string(c.cEstado) + (c.lNota ? " con albarán" : ""));
        f->p->oMySQL->exec("DELETE FROM lineasdoc WHERE tipodoc = 'SV'");
        if (c.lNota)
            f->p->oMySQL->exec("INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, seriepre, numpre, lineapre, "
                               "codart, cantidad) SELECT 'SV', 'A', 1, 1, seriepre, 1, 1, 'A2', 2 FROM precli");
        f->p->oMySQL->exec(QString("UPDATE precli SET marcapre = '%1'").arg(c.cEstado));
        f->cab->LoadReg(f->cab->Recno());
        ui.olvidar();
        EXPECT_EQ(m.editar(), QString(c.cEditar).isEmpty());
        EXPECT_EQ(S(ui.textos().join('|')), c.cEditar);
        if (f->cab->lEdit)
            m.cancelar();
        ui.olvidar();
        if (QString(c.cBorrar).isEmpty())
            continue;
        EXPECT_FALSE(m.borrar());
        EXPECT_EQ(S(ui.textos().join('|')), c.cBorrar);
    }
    // Number 999999 becomes 1, refused; a used number becomes the next one.
    ASSERT_TRUE(m.nuevo());
    EXPECT_FALSE(m.validNumPre(999999));
    EXPECT_EQ(m.cab("numpre").toDecimal(), TDecimal(1));
    ui.olvidar();
    EXPECT_FALSE(m.validNumPre(1));
    EXPECT_TRUE(ui.vio(MSG_NUMERO_PEDIDO_EXISTE));
    EXPECT_EQ(m.cab("numpre").toDecimal(), TDecimal(2));
    m.cancelar();
}

// The duplicate of an order: a new number, today, state P, its lines with
// nothing served; the source stays on screen.
TEST(TMantPrecli, DuplicarPedido)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa;"
                            "INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, codigoc, ffaccl, estadofab, nseriepc, "
                            "acuenta) VALUES ('PC', 'P', 4, 'L', 'C1', '2026-01-05', 'B', 'TERM9', 12.5);"
                            "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, cantidad, servido, seriealb, "
                            "numalb) VALUES ('PC', 'P', 4, 1, 'A1', 3, 3, 'A', 8), ('PC', 'P', 4, 2, 'A2', 1, 1, 'A', 8)"));
    auto f = FORMULARIO<TMantPrecli>(bd.conninfo(), "precli");
    ASSERT_TRUE(f->lOk);
    auto& m = static_cast<TMantPrecli&>(*f->mant);
    f->cab->GoTop();
    bool lConsulta = false;
    m.bEnConsulta = [&] { return lConsulta; };
    EXPECT_FALSE(m.duplicarPrecli());
    EXPECT_TRUE(ui.vio(MSG_DUPLICAR_SIN_CONSULTA));
    lConsulta = true;
    ui.responder(false);
    EXPECT_FALSE(m.duplicarPrecli());
    ui.responder(true);
    ui.olvidar();
    ASSERT_TRUE(m.duplicarPrecli()) << S(ui.textos().join('|'));
    EXPECT_TRUE(ui.vio(MSG_DUPLICADO + "P/5"));
    EXPECT_EQ(f->valor("SELECT numpre || marcapre || ffaccl || '[' || coalesce(estadofab, '') || coalesce(nseriepc, '') "
                       "|| ']' FROM precli WHERE "
                       "numpre = 5")
                  .toTexto(),
              "5P2026-03-10[]");
    // What was paid on account of the source is not paid on account of the copy.
    EXPECT_EQ(f->valor("SELECT acuenta::float8 FROM precli WHERE numpre = 5").toTexto(), "0");
    EXPECT_EQ(f->valor("SELECT string_agg(linea || ':' || cantidad::float8 || ':' || servido::float8 || ':' || numalb, "
                       "',' ORDER BY linea) FROM lineasdoc WHERE numpre = 5")
                  .toTexto(),
              "1:3:0:0,2:1:0:0");
    EXPECT_EQ(m.cab("numpre").toDecimal(), TDecimal(4));
}

// The batch check of a note: the batch L1 of A1 took in 6 units; note A/1
// holds 5 of them, so 1 is left. Rows of the same article, batch and
// expiry add up; what the note already holds counts in its favour.
TEST(TMantAlbcli, ComprobacionDeLotes)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar(
        "SET search_path TO empresa_empresa;"
        "INSERT INTO albpro (tipodoc, seriealb, numalb, codigop) VALUES ('EC', 'A', 1, 'P1');"
        "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, codart, cantidad, numlotei, fcaduca, fechamov) VALUES "
        "('EC', 'A', 1, 1, 'A1', 6, 'L1', '2027-01-31', '2026-01-02');"
        "INSERT INTO albcli (tipodoc, seriealb, numalb, codigoc, marcafac) VALUES ('SV', 'A', 1, 'C2', 'P');"
        "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, codart, concepto, cantidad, numlotei, fcaduca, "
        "fechamov) VALUES ('SV', 'A', 1, 1, 'A1', 'Manzanas', 5, 'L1', '2027-01-31', '2026-02-01')"));
    const struct {
        bool lExistente;
        std::vector<const char*> aCantidades; // rows of A1, batch L1
        const char* cLoteOtra;                // a further row of another batch ("" none)
        bool lOk;
        const char* cFalta;
    } aCasos[] = {
        {true, {"6"}, "", true, ""},          // 1 - 6 + 5 = 0
        {true, {"7"}, "", false, "1"},        // 1 - 7 + 5 = -1
        {true, {"3", "3"}, "", true, ""},     // two rows add up to 6
        {true, {"4", "4"}, "", false, "2"},
        {false, {"1"}, "", true, ""},         // a new note holds nothing
        {false, {"2"}, "", false, "1"},
        {false, {"1"}, "LOTE PENDIENTE", true, ""}, // the temporary batch is not checked
        {false, {"1"}, "L9", false, "1"},          // a batch without stock
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(::testing::Message() << c.lExistente << " " << c.aCantidades.size() << " " << c.cLoteOtra);
        auto f = FORMULARIO<TMantAlbcli>(bd.conninfo(), "albcli");
        ASSERT_TRUE(f->lOk);
        TZorvLineas& g = *f->gLin;
        if (c.lExistente) {
            f->cab->GoTop();
            ASSERT_EQ(g.getNumFilas(), 1);
            ASSERT_TRUE(f->mant->editar());
        } else {
            ASSERT_TRUE(f->mant->nuevo());
        }
        g.zap();
        auto fila = [&](const char* cCant, const char* cLote) {
            g.addLinInValid();
            const int n = g.getNumFilas();
            g.ponerCelda(n, g.nCampo("codart"), TValor(QString("A1")));
            g.ponerCelda(n, g.nCampo("concepto"), TValor(QString("Manzanas")));
            g.ponerCelda(n, g.nCampo("cantidad"), TValor(D(cCant)));
            g.ponerCelda(n, g.nCampo("numlotei"), TValor(QString(cLote)));
            g.ponerCelda(n, g.nCampo("fcaduca"), TValor(QDate(2027, 1, 31)));
        };
        for (const char* q : c.aCantidades)
            fila(q, "L1");
        if (QString(c.cLoteOtra).size())
            fila("1", c.cLoteOtra);
        ui.olvidar();
        EXPECT_EQ(ALB(*f).checkLoteLinea(), c.lOk);
        if (!c.lOk) {
            ASSERT_EQ(ui.vistos().size(), 1u);
            EXPECT_EQ(S(ui.vistos().back().titulo), "Corrija la línea");
            EXPECT_EQ(S(ui.vistos().back().texto),
                      S(MSG_FALTA_STOCK_LOTE + "A1-Manzanas\r\n" + MSG_LE_FALTA_STOCK +
                        TRANSFORMNUM(D(c.cFalta), EMPRESADOC().DevMasc(1)).trimmed()));
        } else {
            EXPECT_TRUE(ui.vistos().empty()) << S(ui.textos().join('|'));
        }
        f->mant->cancelar();
    }
}

// An invoice made from three notes, deleted from the invoice form: with the
// posting removal failing nothing changes (notes invoiced, comment lines,
// invoice, due dates); then the whole delete in one transaction, the
// postings removed once.
TEST(TMantFaccli, BorrarFacturaDeAlbaranes)
{
    PREPARA_VENTAS(bd);
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"A", n, "C1", QDate(2026, 3, n)}));
    {
        TGenFaccli g(ctx.con());
        g.o.dDesde = QDate(2026, 3, 1);
        g.o.dFactura = QDate(2026, 3, 31);
        g.o.cSerieDestino = "F";
        QList<TClaveAlb> aSel;
        for (const auto& a : g.setFilter())
            aSel << TClaveAlb{a.seriealb, a.numalb};
        ASSERT_TRUE(g.facturar(aSel).lCommit);
    }
    ctx.p.reset();
    auto f = FORMULARIO<TMantFaccli>(bd.conninfo(), "faccli", true);
    ASSERT_TRUE(f->lOk);
    auto& m = static_cast<TMantFaccli&>(*f->mant);
    QStringList aBorrados;
    bool lFalla = true;
    f->p->bContaFraVenta = [&](const QString& s, int n, bool lBorrar) {
        if (!lBorrar)
            return true;
        if (lFalla) {
            oP->oMySQL->AddError(0, "No se puede borrar el asiento");
            return false;
        }
        aBorrados << s + QString::number(n);
        return true;
    };
    f->cab->GoTop();
    ASSERT_EQ(m.cab("numfac").toDecimal(), TDecimal(1));
    auto foto = [&] {
        return f->valor("SELECT (SELECT string_agg(marcafac, '' ORDER BY numalb) FROM albcli) || '|' || "
                        "(SELECT count(*) FROM lineasdoc WHERE linea = -999) || '|' || (SELECT count(*) FROM faccli) || "
                        "'|' || (SELECT count(*) FROM vencimientos) || '|' || (SELECT count(*) FROM lineasdoc WHERE "
                        "numfac <> 0)")
            .toTexto();
    };
    const QString cAntes = foto();
    EXPECT_EQ(S(cAntes).substr(0, 6), "FFF|3|");

    // The user says no: nothing happens.
    ui.responder(false);
    EXPECT_FALSE(m.borrar());
    EXPECT_TRUE(ui.vio(MSG_BORRAR_FRA_ALBARANES));
    // The posting removal fails: the whole delete is rolled back.
    ui.responder(true);
    ui.olvidar();
    EXPECT_FALSE(m.borrar());
    EXPECT_TRUE(ui.vio("No se puede borrar el asiento")) << S(ui.textos().join('|'));
    EXPECT_EQ(foto(), cAntes);

    lFalla = false;
    ui.responder(true);
    ASSERT_TRUE(m.borrar()) << S(ui.textos().join('|'));
    EXPECT_EQ(aBorrados, QStringList{"F1"});
    EXPECT_EQ(S(foto()), "PPP|0|0|0|0");
    EXPECT_EQ(f->valor("SELECT count(*) FROM lineasdoc WHERE seriealb = 'A' AND numalb > 0 AND seriefac = '' AND "
                       "lineafra = 0")
                  .toDecimal(),
              TDecimal(3));
}

// The invoice's guards: a ticket, a declared invoice and one made from
// notes refuse the ordinary user; the technician may edit (the message is
// still shown).
TEST(TMantFaccli, GuardasDeLaFactura)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa;"
                            "INSERT INTO faccli (tipodoc, seriefac, numfac, codigoc, modulo, csv, tfaccl) VALUES "
                            "('SV', 'F', 1, 'C2', 'TPV', '', 0), ('SV', 'F', 2, 'C2', '', 'ABC123', 0), "
                            "('SV', 'F', 3, 'C2', '', '', 0), ('SV', 'F', 4, 'C2', '', '', 0);"
                            "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, seriefac, numfac, codart, cantidad) VALUES "
                            "('SV', 'A', 1, 'F', 3, 'A2', 1)"));
    auto f = FORMULARIO<TMantFaccli>(bd.conninfo(), "faccli", true);
    ASSERT_TRUE(f->lOk);
    auto& m = static_cast<TMantFaccli&>(*f->mant);
    f->p->bContaFraVenta = [](const QString&, int, bool) { return true; };
    const char* aEditar[] = {"No puede modificar una factura simplificada que se hizo en el TPV",
                             "No puede modificar una factura que está declarada en Hacienda por el SII",
                             "No puede modificar una factura que proviene de un albarán", ""};
    for (bool lTecnico : {false, true}) {
        f->p->lTecnico = lTecnico;
        f->cab->GoTop();
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(::testing::Message() << lTecnico << " " << n);
            ASSERT_EQ(m.cab("numfac").toDecimal(), TDecimal(n));
            ui.olvidar();
            EXPECT_EQ(m.editar(), lTecnico || n == 4);
            EXPECT_EQ(S(ui.textos().join('|')), aEditar[n - 1]);
            if (f->cab->lEdit)
                m.cancelar();
            f->cab->Skip(1);
        }
    }
    // A declared invoice is not deleted by an ordinary user.
    f->p->lTecnico = false;
    f->cab->GoTop();
    f->cab->Skip(1);
    ui.olvidar();
    EXPECT_FALSE(m.borrar());
    EXPECT_EQ(S(ui.textos().join('|')), "No puede eliminar una factura que está declarada en Hacienda por el SII");
}

// An invoice made from a note is saved again with its lines changed (by the
// technician): its own typed lines make their stock parts again, the note's
// line keeps the parts its note made, never a second set.
TEST(TMantFaccli, GrabarDeNuevoNoRehaceLosPartesDelAlbaran)
{
    PREPARA(bd);
    INSTALARPARTESAUTO();
    QString cError;
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa;"
                            "INSERT INTO articu (codart, descart, iva, fabri, umedida, pmpini, stockini) VALUES "
                            "('HAMB', 'Hamburguesa', 10, 'S', 'KG', 0, 0), ('CARNE', 'Carne', 10, 'N', 'KG', 5, 100);"
                            "INSERT INTO escanda (escanda, ficha, descart, tkilos) VALUES ('HAMB', 1, 'H', 10);"
                            "INSERT INTO linesc (escanda, ficha, linea, codart, descart, cantidad) VALUES "
                            "('HAMB', 1, 1, 'CARNE', 'Carne', 6);"
                            "INSERT INTO albcli (tipodoc, seriealb, numalb, codigoc, marcafac, ffaccl) VALUES "
                            "('SV', 'A', 1, 'C2', 'F', '2026-03-01');"
                            "INSERT INTO faccli (tipodoc, seriefac, numfac, codigoc, modulo, tfaccl, ffaccl, fpago) "
                            "VALUES ('SV', 'F', 1, 'C2', '', 27.5, '2026-03-02', '1');"
                            "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, seriefac, numfac, lineafra, "
                            "codart, cantidad, precio, iva, tlinea, sacogranel, fechamov) VALUES "
                            "('SV', 'A', 1, 1, 'F', 1, 1, 'HAMB', 2.5, 10, 10, 25, 'K', '2026-03-01');"
                            "INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, tipodoc, seriealb, numalb, "
                            "seriefac, numfac, linea, codart, cantidad) VALUES "
                            "('E', 'FAB', 1, 1, 'SV', 'A', 1, 'F', 1, 1, 'HAMB', 2.5), "
                            "('S', 'FAB', 2, 1, 'SV', 'A', 1, 'F', 1, 1, 'CARNE', 1.5)",
                            &cError))
        << S(cError);
    auto f = FORMULARIO<TMantFaccli>(bd.conninfo(), "faccli", true);
    ASSERT_TRUE(f->lOk);
    auto& m = static_cast<TMantFaccli&>(*f->mant);
    f->p->bContaFraVenta = [](const QString&, int, bool) { return true; };
    f->p->lTecnico = true;
    f->cab->GoTop();
    ASSERT_TRUE(m.editar());
    ASSERT_TRUE(f->linea("HAMB", TDecimal(1)));
    ui.responder(false); // the due dates are made again
    ASSERT_TRUE(m.grabar()) << S(ui.textos().join('|'));
    EXPECT_EQ(S(f->valor("SELECT string_agg(e_s || ':' || trim(codart) || ':' || cantidad::float8, ',' "
                         "ORDER BY e_s, codart) FROM linmovstock WHERE numalb = 1")
                    .toTexto()),
              "E:HAMB:2.5,S:CARNE:1.5");
    EXPECT_EQ(S(f->valor("SELECT string_agg(e_s || ':' || trim(codart) || ':' || cantidad::float8, ',' "
                         "ORDER BY e_s, codart) FROM linmovstock WHERE numalb = 0 AND seriefac = 'F' AND "
                         "numfac = 1")
                    .toTexto())
                  .substr(0, 17),
              "E:HAMB:1,S:CARNE:");
}

// The final check of an invoice: a new one whose due dates do not add up
// is refused; with none they are made; changing only the notes of a saved
// one asks nothing, changing its payment kind asks and, on No, rebuilds the
// due dates.
TEST(TMantFaccli, ComprobacionFinal)
{
    PREPARA(bd);
    auto f = FORMULARIO<TMantFaccli>(bd.conninfo(), "faccli", true);
    ASSERT_TRUE(f->lOk);
    auto& m = static_cast<TMantFaccli&>(*f->mant);
    f->p->bContaFraVenta = [](const QString&, int, bool) { return true; };
    ASSERT_TRUE(m.nuevo());
    m.setCab("seriefac", QString("F"));
    m.setCab("numfac", TValor(m.SigNumDoc()));
    m.setCab("codigoc", QString("C2"));
    m.setCab("fpago", QString("3"));
    m.setCab("nvenci", 2);
    m.setCab("dias1", 30);
    m.setCab("dias2", 30);
    ASSERT_TRUE(f->linea("A2", TDecimal(2)));
    f->gVto->addLinInValid();
    f->gVto->ponerCelda(1, f->gVto->nCampo("ptsvto"), TValor(D("10")));
    ui.olvidar();
    EXPECT_FALSE(m.grabar());
    EXPECT_EQ(S(ui.vistos().back().texto), S(MSG_VTOS_DISTINTO_ALTA));
    EXPECT_EQ(S(ui.vistos().back().titulo), "Imposible guardar factura");
    f->gVto->zap();
    ASSERT_TRUE(m.grabar()) << S(ui.textos().join('|'));
    EXPECT_EQ(f->valor("SELECT count(*) || ' ' || sum(ptsvto)::float8 FROM vencimientos").toTexto(), "2 24.2");

    // Only the notes: nothing asked, the due dates kept.
    ASSERT_TRUE(m.editar());
    m.setCab("observa", QString("Entregar por la tarde"));
    ui.olvidar();
    ASSERT_TRUE(m.grabar()) << S(ui.textos().join('|'));
    EXPECT_TRUE(ui.vistos().empty()) << S(ui.textos().join('|'));
    EXPECT_EQ(f->valor("SELECT count(*) FROM vencimientos").toDecimal(), TDecimal(2));

    // The payment kind: asked; Yes goes back to the invoice, No rebuilds.
    ASSERT_TRUE(m.editar());
    m.setCab("fpago", QString("1"));
    ui.responder(true);
    EXPECT_FALSE(m.grabar());
    EXPECT_TRUE(ui.vio(TMantFaccli::msg_aviso1()));
    ui.responder(false);
    ASSERT_TRUE(m.grabar()) << S(ui.textos().join('|'));
    EXPECT_EQ(f->valor("SELECT count(*) || ' ' || sum(ptsvto)::float8 FROM vencimientos").toTexto(), "1 24.2");
}

// An exempt invoice charges no VAT: its lines, whatever their rate, go to
// one base at 0 % and the total is the net; made subject again it charges it.
TEST(TMantFaccli, FacturaExentaNoCargaIva)
{
    PREPARA(bd);
    auto f = FORMULARIO<TMantFaccli>(bd.conninfo(), "faccli", true);
    ASSERT_TRUE(f->lOk);
    auto& m = static_cast<TMantFaccli&>(*f->mant);
    f->p->bContaFraVenta = [](const QString&, int, bool) { return true; };
    ASSERT_TRUE(FACTURANUEVA(*f));
    const TDecimal nNeto = m.cab("netofcli").toDecimal();
    const TDecimal nIva = m.cab("tptsiva").toDecimal();
    ASSERT_FALSE(nIva.isZero());
    m.setCab("tipofcl", QString("E"));
    m.calcDocumento();
    EXPECT_EQ(m.cab("netofcli").toDecimal(), nNeto);
    EXPECT_TRUE(m.cab("tptsiva").toDecimal().isZero());
    EXPECT_EQ(m.cab("tfaccl").toDecimal(), nNeto);
    // A line added to it is exempt as well.
    ASSERT_TRUE(f->linea("A2", TDecimal(1)));
    EXPECT_TRUE(m.cab("tptsiva").toDecimal().isZero());
    EXPECT_EQ(m.cab("tfaccl").toDecimal(), m.cab("netofcli").toDecimal());
    ASSERT_TRUE(m.grabar()) << S(ui.textos().join('|'));
    EXPECT_EQ(f->valor("SELECT tipofcl || '|' || (tptsiva = 0) || '|' || (tfaccl = netofcli) || '|' || (base1 = netofcli) "
                       "|| '|' || iva1::float8 || '|' || base2::float8 FROM faccli").toTexto(),
              "E|true|true|true|0|0");
    // Subject again: the VAT is back.
    ASSERT_TRUE(m.editar());
    m.setCab("tipofcl", QString("S"));
    m.calcDocumento();
    EXPECT_FALSE(m.cab("tptsiva").toDecimal().isZero());
    EXPECT_EQ(m.cab("tfaccl").toDecimal(), m.cab("netofcli").toDecimal() + m.cab("tptsiva").toDecimal());
    m.cancelar();
}

// Each document prints through the report runner with its starter layout
// (kinds "precli", "albcli", "faccli"), the current document only.
TEST(DocumentosCliente, ImprimenConSusFormatosIniciales)
{
    PREPARA(bd);
    TEntornoPrueba e;
    ASSERT_TRUE(bd.ejecutar(
        "SET search_path TO empresa_empresa;"
        "INSERT INTO precli (tipodoc, seriepre, numpre, codigoc, rsocialc, ffaccl, tfaccl) VALUES "
        "('PC', 'P', 3, 'C1', 'Cliente Uno', '2026-03-02', 24.2), ('PC', 'P', 4, 'C2', 'Cliente Dos', '2026-03-02', 1);"
        "INSERT INTO albcli (tipodoc, seriealb, numalb, codigoc, rsocialc, ffaccl, tfaccl, marcafac) VALUES "
        "('SV', 'A', 5, 'C1', 'Cliente Uno', '2026-03-03', 24.2, 'P');"
        "INSERT INTO faccli (tipodoc, seriefac, numfac, codigoc, rsocialc, ffaccl, tfaccl) VALUES "
        "('SV', 'F', 6, 'C1', 'Cliente Uno', '2026-03-04', 24.2);"
        "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, seriealb, numalb, seriefac, numfac, linea, codart, concepto, "
        "cantidad, precio, tlinea) VALUES ('PC', 'P', 3, '', 0, '', 0, 1, 'A2', 'Vino tinto', 2, 10, 20), "
        "('PC', 'P', 4, '', 0, '', 0, 1, 'A3', 'Pan', 1, 1, 1), "
        "('SV', '', 0, 'A', 5, '', 0, 1, 'A2', 'Vino del albarán', 2, 10, 20), "
        "('SV', '', 0, '', 0, 'F', 6, 1, 'A2', 'Vino de la factura', 2, 10, 20)"));
    const struct {
        const char* cTabla;
        const char* cLayout;
        std::function<void(TMantTPV&)> bImprimir;
        QStringList aTextos;
    } aCasos[] = {
        {"precli", "precli_Presupuesto o pedido.lst", [](TMantTPV& m) { static_cast<TMantPrecli&>(m).imprimirPre(); },
         {"PRESUPUESTO / PEDIDO", "Número: P/000003", "Vino tinto"}},
        {"albcli", "albcli_Albaran.lst", [](TMantTPV& m) { static_cast<TMantAlbcli&>(m).imprimirAlb(); },
         {"ALBARÁN", "Número: A/000005", "Vino del albarán"}},
        {"faccli", "faccli_Factura.lst", [](TMantTPV& m) { static_cast<TMantFaccli&>(m).imprimirFra(); },
         {"FACTURA", "Número: F/000006", "Vino de la factura"}},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cTabla);
        std::unique_ptr<FormDocPrueba> f;
        if (QString(c.cTabla) == u"precli")
            f = FORMULARIO<TMantPrecli>(bd.conninfo(), c.cTabla);
        else if (QString(c.cTabla) == u"albcli")
            f = FORMULARIO<TMantAlbcli>(bd.conninfo(), c.cTabla);
        else
            f = FORMULARIO<TMantFaccli>(bd.conninfo(), c.cTabla, true);
        ASSERT_TRUE(f->lOk);
        TEntornoInformes& r = ENTORNOINFORMES();
        r = TEntornoInformes();
        r.oConfig = f->p->oZorvConexion.get();
        r.oEmpresa = f->p->oMySQL.get();
        QFile l(DISENOSINICIALES(QString::fromUtf8(c.cLayout)));
        ASSERT_TRUE(l.open(QIODevice::ReadOnly));
        f->p->oZorvConexion->exec("DELETE FROM informes");
        ASSERT_TRUE(f->p->oZorvConexion->exec(
            "INSERT INTO informes (nombre, letiqueta, titulo, informe) VALUES ($1, false, $2, $3)",
            {QString(c.cTabla), QString::fromUtf8(c.cLayout).section('_', 1).section('.', 0, 0), TValor(l.readAll())}));
        f->cab->GoTop();
        ui.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
            d["accion"] = "pantalla";
            return 1;
        });
        e.backend.aVistas.clear();
        c.bImprimir(*f->mant);
        ASSERT_EQ(e.backend.aVistas.size(), 1) << S(ui.textos().join('|'));
        QStringList aTextos;
        for (const TPaginaInforme& p : e.backend.aVistas.first())
            for (const TElementoPagina& el : p.aElementos)
                aTextos << el.cTexto;
        for (const QString& t : c.aTextos)
            EXPECT_TRUE(aTextos.contains(t)) << S(t) << "\n" << S(aTextos.join('|'));
        // Only the document on screen.
        EXPECT_FALSE(aTextos.contains("Pan")) << S(aTextos.join('|'));
        // The runner's connections go with this context.
        r = TEntornoInformes();
    }
}

// An invoice made from two delivery notes prints its lines as stored
// (lineafra): each note's comment line, only its text, then that note's
// lines; and every number in Spanish form.
TEST(DocumentosCliente, FacturaDeAlbaranesImpresaEnSuOrden)
{
    PREPARA(bd);
    TEntornoPrueba e;
    ASSERT_TRUE(bd.ejecutar(
        "SET search_path TO empresa_empresa;"
        "INSERT INTO faccli (tipodoc, seriefac, numfac, codigoc, rsocialc, ffaccl, base1, iva1, re1, tptsiva, tfaccl) "
        "VALUES ('SV', 'F', 7, 'C1', 'Cliente Uno', '2026-03-04', 1234.5, 21, 5.2, 259.25, 1493.75);"
        "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, seriefac, numfac, linea, lineafra, codart, concepto, "
        "cantidad, precio, dto, tlinea) VALUES "
        "('SV', 'A', 2, 'F', 7, 1, 5, 'A1', 'Aceite', 1, 1000, 0, 1000),"
        "('SV', '', 0, 'F', 7, -999, 4, '', 'Albarán Nº:A/2     Fecha: 03/03/2026', 0, 0, 0, 0),"
        "('SV', 'A', 1, 'F', 7, 2, 3, 'A3', 'Vino', 3, 50, 12.5, 131.25),"
        "('SV', 'A', 1, 'F', 7, 1, 2, 'A2', 'Pan', 2, 51.625, 0, 103.25),"
        "('SV', '', 0, 'F', 7, -999, 1, '', 'Albarán Nº:A/1     Fecha: 02/03/2026', 0, 0, 0, 0)"));
    auto f = FORMULARIO<TMantFaccli>(bd.conninfo(), "faccli", true);
    ASSERT_TRUE(f->lOk);
    TEntornoInformes& r = ENTORNOINFORMES();
    r = TEntornoInformes();
    r.oConfig = f->p->oZorvConexion.get();
    r.oEmpresa = f->p->oMySQL.get();
    QFile l(DISENOSINICIALES(QStringLiteral("faccli_Factura.lst")));
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    f->p->oZorvConexion->exec("DELETE FROM informes");
    ASSERT_TRUE(f->p->oZorvConexion->exec(
        "INSERT INTO informes (nombre, letiqueta, titulo, informe) VALUES ('faccli', false, 'Factura', $1)",
        {TValor(l.readAll())}));
    f->cab->GoTop();
    ui.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
        d["accion"] = "pantalla";
        return 1;
    });
    static_cast<TMantFaccli&>(*f->mant).imprimirFra();
    ASSERT_EQ(e.backend.aVistas.size(), 1) << S(ui.textos().join('|'));
    QStringList aTextos;
    for (const TPaginaInforme& p : e.backend.aVistas.first())
        for (const TElementoPagina& el : p.aElementos)
            aTextos << el.cTexto.trimmed();
    const QString cTodo = aTextos.join('|');
    // The lines in the invoice's order, under their notes.
    QList<qsizetype> aPos;
    for (const char* c : {"Albarán Nº:A/1", "Pan", "Vino", "Albarán Nº:A/2", "Aceite"}) {
        aPos << cTodo.indexOf(QString::fromUtf8(c));
        EXPECT_GE(aPos.last(), 0) << c << "\n" << S(cTodo);
    }
    EXPECT_TRUE(std::is_sorted(aPos.begin(), aPos.end())) << S(cTodo);
    // A comment line shows its text only.
    EXPECT_FALSE(aTextos.contains("0,000")) << S(cTodo);
    EXPECT_FALSE(aTextos.contains("0,00")) << S(cTodo);
    // Spanish numbers: quantities, prices, discount, VAT and surcharge rates, totals.
    for (const char* c : {"3,000", "51,63", "12,5", "1.000,00", "1.234,50", "21,0", "5,20", "1.493,75 €"})
        EXPECT_TRUE(aTextos.contains(QString::fromUtf8(c))) << c << "\n" << S(cTodo);
    for (const QString& t : aTextos)
        EXPECT_FALSE(QRegularExpression(QStringLiteral("^-?[0-9]+\\.[0-9]+$")).match(t).hasMatch()) << S(t);
    r = TEntornoInformes();
}

// The entries view of an invoice: its own entries only (invoice 1 of
// series F, not 10 nor series "F1"), each with its heading, lines, totals
// and a blank row.
TEST(TMantFaccli, AsientosDeLaFactura)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar(
        "SET search_path TO empresa_empresa;"
        "INSERT INTO cuentas (cconta, desconta) VALUES ('430000001', 'Cliente Uno'), ('700000000', 'Ventas');"
        "INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, docasi, vieneasi) VALUES "
        "('26', '1', 7, '2026-03-04', '26', 'FCF 000001'), ('26', '1', 8, '2026-03-04', '26', 'FCF 000001V1'),"
        "('26', '1', 9, '2026-03-04', '26', 'FCF 000010'), ('26', '1', 10, '2026-03-04', '26', 'FCF1000001');"
        "INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, cconta, concepto, impd, imph) VALUES "
        "('26', '1', 7, 1, '430000001', 'Fra. F/1', 24.2, 0), ('26', '1', 7, 2, '700000000', 'Fra. F/1', 0, 24.2),"
        "('26', '1', 8, 1, '430000001', 'Vto 1', 0, 5), ('26', '1', 9, 1, '430000001', 'Otra', 1, 0),"
        "('26', '1', 10, 1, '430000001', 'Otra serie', 1, 0)"));
    auto f = FORMULARIO<TMantFaccli>(bd.conninfo(), "faccli", true);
    ASSERT_TRUE(f->lOk);
    const QList<TFilaAsiento> a = static_cast<TMantFaccli&>(*f->mant).getAsientos("F", 1);
    QStringList aFilas;
    for (const TFilaAsiento& r : a)
        aFilas << QString::number(int(r.eTipo)) + u':' + r.cTexto + u':' + r.cCuenta + u':' + r.cNombre + u':' +
                      r.nDebe.toString(2) + u':' + r.nHaber.toString(2);
    EXPECT_EQ(S(aFilas.join('|')),
              "0:Asiento: 7 Fecha: 04/03/2026 Proc:FCF 000001 Doc:26:::0.00:0.00|"
              "1:Fra. F/1:430000001:Cliente Uno:24.20:0.00|1:Fra. F/1:700000000:Ventas:0.00:24.20|"
              "2::::24.20:24.20|3::::0.00:0.00|"
              "0:Asiento: 8 Fecha: 04/03/2026 Proc:FCF 000001V1 Doc:26:::0.00:0.00|"
              "1:Vto 1:430000001:Cliente Uno:0.00:5.00|2::::0.00:5.00|3::::0.00:0.00");
}

// After a save the invoice page is read back once, after the posting, in
// one wait on the server: header, lines, due dates, payments, whether it
// came from delivery notes and its entries (the one the posting just made
// among them). The invoice screen shows no photo, so none is read.
TEST(TMantFaccli, GrabarLeeLaPaginaUnaVezTrasContabilizar)
{
    PREPARA(bd);
    auto f = FORMULARIO<TMantFaccli>(bd.conninfo(), "faccli", true);
    ASSERT_TRUE(f->lOk);
    f->lConFoto = false;
    auto& m = static_cast<TMantFaccli&>(*f->mant);
    QList<QList<TFilaAsiento>> aAsientos;
    m.bMostrarAsientos = [&](const QList<TFilaAsiento>& a) { aAsientos << a; };
    // The posting writes the invoice's entry on the program's session.
    TPGconnection* con = f->p->oMySQL.get();
    f->p->bContaFraVenta = [con](const QString& cSerie, int nNumero, bool) {
        return con->exec(QStringLiteral("WITH a AS (INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, docasi, vieneasi) "
                                        "VALUES ('26', '1', 1, '2026-03-10', '26', $1) RETURNING ejercicio, tipoasi, nasi) "
                                        "INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, cconta, concepto, impd, imph) "
                                        "SELECT ejercicio, tipoasi, nasi, 1, '430000002', 'Fra.', 1, 0 FROM a"),
                         {TVieneasi::fraVenta(cSerie, nNumero)});
    };
    ASSERT_TRUE(FACTURANUEVA(*f));
    aAsientos.clear();
    TrazaPG traza(con->hCon());
    ASSERT_TRUE(m.grabar()) << S(ui.textos().join('|'));
    const TrazaPG::Cuenta c = traza.cuenta();
    // The save up to its COMMIT, the posting's one statement, the page.
    EXPECT_EQ(c.nViajes - c.nViajesHastaCommit, 2);
    long nLecturasLineas = 0, nFotos = 0;
    for (const std::string& t : c.aTextos) {
        nLecturasLineas += t.rfind("SELECT * FROM lineasdoc", 0) == 0;
        nFotos += t.find("numfoto") != std::string::npos;
    }
    EXPECT_EQ(nLecturasLineas, 1);
    EXPECT_EQ(nFotos, 0);
    // The page shows the stored invoice with the posting's entry.
    EXPECT_EQ(f->gLin->getNumFilas(), 2);
    EXPECT_EQ(m.cab("numfac").toDecimal(), TDecimal(1));
    ASSERT_FALSE(aAsientos.isEmpty());
    ASSERT_FALSE(aAsientos.last().isEmpty());
    EXPECT_TRUE(aAsientos.last().first().cTexto.startsWith(QStringLiteral("Asiento: 1 "))) << S(aAsientos.last().first().cTexto);
    EXPECT_FALSE(f->vista.aPendientes.isEmpty());
    EXPECT_TRUE(ui.vistos().empty()) << S(ui.textos().join('|'));
}

// The session ended by the server after the invoice was committed, before
// its page is read back: the save is a save (no message), and the page
// shows the stored invoice, lines and total to the cent, read on the new
// session the program opens quietly.
TEST(TMantFaccli, SesionPerdidaAntesDeReleerMuestraLaFacturaGrabada)
{
    PREPARA(bd);
    auto f = FORMULARIO<TMantFaccli>(bd.conninfo(), "faccli", true);
    ASSERT_TRUE(f->lOk);
    f->lConFoto = false;
    auto& m = static_cast<TMantFaccli&>(*f->mant);
    m.bMostrarAsientos = [](const QList<TFilaAsiento>&) {};
    TPGconnection* con = f->p->oMySQL.get();
    int nPid = 0;
    f->p->bContaFraVenta = [&](const QString&, int, bool) {
        nPid = con->getTerminal();
        bd.terminarSesion(nPid);
        return true;
    };
    ASSERT_TRUE(FACTURANUEVA(*f));
    ASSERT_TRUE(m.grabar()) << S(ui.textos().join('|'));
    ASSERT_NE(nPid, 0);
    EXPECT_NE(con->getTerminal(), nPid);
    EXPECT_EQ(PQpipelineStatus(con->hCon()), PQ_PIPELINE_OFF);
    EXPECT_EQ(f->gLin->getNumFilas(), 2);
    EXPECT_EQ(m.cab("numfac").toDecimal(), TDecimal(1));
    const QString cTotal = bd.valor("SELECT tfaccl FROM empresa_empresa.faccli WHERE seriefac = 'F' AND numfac = 1");
    ASSERT_FALSE(cTotal.isEmpty());
    EXPECT_EQ(m.cab("tfaccl").toDecimal(), TDecimal::val(cTotal));
    EXPECT_FALSE(m.cab("tfaccl").toDecimal().isZero());
    EXPECT_TRUE(ui.vistos().empty()) << S(ui.textos().join('|'));
}
