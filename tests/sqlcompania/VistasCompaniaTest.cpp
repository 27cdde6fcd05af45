// The views of a company schema over a small company written in plain SQL:
// stock, costs, batches, pending documents, served orders and treasury.
#include "EmpresaPruebaSQL.h"

#include "db/sqlcompania/TSQLCompania.h"

#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Articles: P1 (10 at 2 of initial stock), P2, raw materials MP1 and MP2 (5
// at 2 initially) and FAB, made of 6 of MP1 and 4 of MP2 per 10 kg.
// Purchases (supplier PR1): delivery note A/1 with 10 of P1 (batch L1) and
// 10 of MP1, not invoiced; invoice F/1 with 5 of P2 bought directly.
// Sales (customer C1): delivery note B/1 with 3 of P1 (batch L1) and 2 of FAB
// serving order P/1, invoiced as F/1; a counter ticket "  "/1 with 2 of P1,
// next to an open table "TA" with the same series and number.
// Stock parts: +1 of P1 (inventory), 2 of P1 moved from 01 to 02, +4 of P2
// in batch L2 without expiry date, and manufacturing order O/1 that used 6 of
// MP1 and 4 of MP2 to make 10 of FAB. One kg of P1 (batch L1) is being served
// at the scale. Treasury: invoice F/1 has two due dates of 30.25 (the second
// one a promissory note D1), F/2 one of 50 in remittance 3, the ticket one of
// 18 paid cash, by card and through the bank; the supplier invoice F/1 (121)
// is paid 21; a loose collection of 7 and 100 taken from drawer 01 to a bank.
const char* const EMPRESA = R"SQL(
INSERT INTO cliente (codigoc, rsocialc, cifc) VALUES ('C1', 'Cliente Uno', 'B00000001');
INSERT INTO provee (codigop, rsocialp, cifp) VALUES ('PR1', 'Proveedor Uno', 'B00000002');
INSERT INTO articu (codart, descart, umedida, stockini, pmpini) VALUES
  ('P1', 'Pienso', 'KG', 10, 2), ('P2', 'Abono', 'KG', 0, 0), ('MP1', 'Maíz', 'KG', 0, 0),
  ('MP2', 'Soja', 'KG', 5, 2), ('FAB', 'Mezcla', 'KG', 0, 0);
INSERT INTO escanda (escanda, ficha, descart, tkilos) VALUES ('FAB', 1, 'Mezcla', 10);
INSERT INTO linesc (escanda, ficha, linea, codart, descart, cantidad, lnomprima) VALUES
  ('FAB', 1, 1, 'MP1', 'Maíz', 6, false), ('FAB', 1, 2, 'MP2', 'Soja', 4, false);

INSERT INTO albpro (tipodoc, seriealb, numalb, codigop, rsocialp, cifp) VALUES
  ('EC', 'A', 1, 'PR1', 'Proveedor Uno', 'B00000002');
INSERT INTO facpro (tipodoc, seriefac, numfac, codigop, rsocialp, cifp, tfacpro, nfacpr) VALUES
  ('EC', 'F', 1, 'PR1', 'Proveedor Uno', 'B00000002', 121, 'FX-1');
INSERT INTO albcli (tipodoc, seriealb, numalb, codigoc, rsocialc, cifc) VALUES
  ('SV', 'B', 1, 'C1', 'Cliente Uno', 'B00000001');
INSERT INTO faccli (tipodoc, seriefac, numfac, codigoc, rsocialc, cifc, tfaccl, modulo) VALUES
  ('SV', 'F', 1, 'C1', 'Cliente Uno', 'B00000001', 60.5, ''),
  ('SV', 'F', 2, 'C1', 'Cliente Uno', 'B00000001', 50, ''),
  ('SV', '  ', 1, '', 'Contado', '', 18, 'TPV'),
  ('TA', '  ', 1, '', 'Mesa 1', '', 0, 'TPV');
INSERT INTO precli (tipodoc, seriepre, numpre, marcapre) VALUES ('PC', 'P', 1, 'F'), ('OF', 'O', 1, 'O');

INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriepre, numpre, lineapre, seriealb, numalb, seriefac,
                       numfac, linea, codart, alm, cantidad, precio, tlinea, unidades, numlotei, fcaduca, servido) VALUES
  ('EC', 'PR1', '2024-01-10', '', 0, 0, 'A', 1, NULL, 0, 1, 'P1', '01', 10, 4, 40, 10, 'L1', '2024-12-31', 0),
  ('EC', 'PR1', '2024-01-15', '', 0, 0, 'A', 1, NULL, 0, 2, 'MP1', '01', 10, 1, 10, 10, '', NULL, 0),
  ('EC', 'PR1', '2024-01-12', '', 0, 0, '', 0, 'F', 1, 1, 'P2', '01', 5, 3, 15, 5, '', NULL, 0),
  ('PC', 'C1', '2024-01-30', 'P', 1, 0, '', 0, '', 0, 1, 'FAB', '01', 5, 10, 50, 5, '', NULL, 0),
  ('OF', '', '2024-01-31', 'O', 1, 0, '', 0, '', 0, 1, 'FAB', '01', 10, 0, 0, 10, '', NULL, 0),
  ('SV', 'C1', '2024-02-05', '', 0, 0, 'B', 1, 'F', 1, 1, 'P1', '01', 3, 10, 30, 3, 'L1', '2024-12-31', 0),
  ('SV', 'C1', '2024-02-05', 'P', 1, 1, 'B', 1, 'F', 1, 2, 'FAB', '01', 2, 10, 20, 2, '', NULL, 0),
  ('SV', '', '2024-02-06', '', 0, 0, '', 0, '  ', 1, 1, 'P1', '01', 2, 9, 18, 2, '', NULL, 0),
  ('TA', '', '2024-02-06', '', 0, 0, '', 0, '  ', 1, 1, 'P1', '01', 1, 9, 9, 1, '', NULL, 0);

INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, fecha, tipodoc, seriepre, numpre, linea, numalb, numfac,
                         codart, alm, cantidad, unidades, numlotei, numlotep, fcaduca) VALUES
  ('E', 'INV', 1, 1, '2024-01-20', 'CI', '', 0, 0, 0, 0, 'P1', '01', 1, 1, '', '', NULL),
  ('S', 'MOV', 2, 1, '2024-01-21', 'AL', '', 0, 0, 0, 0, 'P1', '01', 2, 2, '', '', NULL),
  ('E', 'MOV', 2, 2, '2024-01-21', 'AL', '', 0, 0, 0, 0, 'P1', '02', 2, 2, '', '', NULL),
  ('E', 'INV', 3, 1, '2024-01-22', 'CI', '', 0, 0, 0, 0, 'P2', '01', 4, 4, 'L2', 'L2', NULL),
  ('S', 'FAB', 4, 1, '2024-02-01', 'OF', 'O', 1, 1, 0, 0, 'MP1', '01', 6, 6, '', 'LP1', NULL),
  ('S', 'FAB', 4, 2, '2024-02-01', 'OF', 'O', 1, 1, 0, 0, 'MP2', '01', 4, 4, '', 'LP2', NULL),
  ('E', 'FAB', 4, 3, '2024-02-01', 'OF', 'O', 1, 1, 0, 0, 'FAB', '01', 10, 10, 'LF1', 'LF1', '2024-06-30');
INSERT INTO lineasdocfabricatemp (tipodoc, tipomov, codart, numlotei, fcaduca, servido) VALUES
  ('SV', 'FAB', 'P1', 'L1', '2024-12-31', 1);

INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, tipocobr, numdoc, nremesa,
                          sitvto, ccaja, observa) VALUES
  ('SV', 'F', 1, 1, '2024-03-01', 30.25, 0, 30.25, 'E', '', 0, '', '570000000', ''),
  ('SV', 'F', 1, 2, '2024-04-15', 30.25, 0, 30.25, 'P', 'D1', 0, '', '570000000', ''),
  ('SV', 'F', 2, 1, '2024-05-10', 50, 0, 50, 'R', '', 3, 'R', '572000001', ''),
  ('SV', '  ', 1, 1, '2024-02-06', 18, 0, 18, 'E', '', 0, '', '570000000', ''),
  ('EC', 'F', 1, 1, '2024-03-10', 121, 0, 121, 'E', '', 0, '', '570000000', '');
INSERT INTO remesa (nremesa, fechar) VALUES (3, '2024-05-01');
INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra, fechacob, ccaja, modulo, fpagotpv, observa) VALUES
  ('SV', 'F', 1, 1, 30.25, '2024-03-01', '570000000', '', '', 'Cobro F1'),
  ('SV', 'F', 1, 2, 10, '2024-04-15', '570000000', '', '', 'Pagaré F1'),
  ('SV', 'F', 2, 1, 50, '2024-05-10', '572000001', '', '', 'Remesa'),
  ('SV', '  ', 1, 1, 10, '2024-02-06', '570000000', 'TPV', 'Efectivo', ''),
  ('SV', '  ', 1, 1, 5, '2024-02-06', '572000001', 'TPV', 'Efectivo', ''),
  ('SV', '  ', 1, 1, 3, '2024-02-06', '572000000', 'TPV', 'Tarjeta', ''),
  ('SV', '', 0, 0, 7, '2024-02-07', '570000000', '', '', 'Cobro suelto'),
  ('EC', 'F', 1, 1, 21, '2024-03-10', '570000000', '', '', 'Pago'),
  ('EB', '01', 0, 0, 100, '2024-02-08', '572000001', 'TPV', '', '');

INSERT INTO cuentas (cconta, desconta) VALUES
  ('570000000', 'Caja'), ('430000001', 'Cliente Uno'), ('700000000', 'Ventas');
INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, cconta, impd, imph) VALUES
  ('24', '1', 1, 1, '570000000', 100, 0), ('24', '1', 1, 2, '430000001', 0, 100),
  ('24', '1', 2, 1, '570000000', 0, 30);
)SQL";

struct CasoVista {
    const char* cVista;
    const char* cConsulta; // over the view; each row's columns are joined by "|"
    std::vector<const char*> aFilas;
};

// Numbers are read through trim_scale so that 3.000000 reads "3".
const CasoVista CASOS[] = {
    // Stock.
    {"vstockarticu",
     "SELECT codart, trim_scale(tentradas), trim_scale(tsalidas), trim_scale(stock) FROM vstockarticu ORDER BY codart",
     {"FAB|10|2|8", "MP1|10|6|4", "MP2|5|4|1", "P1|23|7|16", "P2|9|0|9"}},
    {"vstockalmacenes",
     "SELECT codart, alm, trim_scale(stock), trim_scale(stockuds) FROM vstockalmacenes ORDER BY codart, alm",
     {"FAB|01|8|8", "MP1|01|4|4", "MP2||5|0", "MP2|01|-4|-4", "P1||10|0", "P1|01|4|4", "P1|02|2|2", "P2|01|9|9"}},
    {"vstockalmaceneslote",
     "SELECT codart, alm, numlotei, coalesce(fcaduca::text, '-'), trim_scale(stock) FROM vstockalmaceneslote "
     "ORDER BY codart",
     {"FAB|01|LF1|2024-06-30|10", "P1|01|L1|2024-12-31|7", "P2|01|L2|-|4"}},
    // What is being served at the scale leaves the batch already.
    {"vstocklote",
     "SELECT codart, numlotei, coalesce(fcaduca::text, '-'), trim_scale(stock), cuentent FROM vstocklote ORDER BY codart",
     {"FAB|LF1|2024-06-30|10|1", "P1|L1|2024-12-31|6|3", "P2|L2|-|4|1"}},
    // The ticket line appears once although an open table has its number.
    {"vextractoarticu",
     "SELECT codart, alm, concepto, trim_scale(entradas), trim_scale(salidas) FROM vextractoarticu "
     "WHERE codart = 'P1' ORDER BY fecha, e_s, alm",
     {"P1||Stock INICIAL|10|0", "P1|01|Su Albarán A / 1 [PR1 - Proveedor Uno]|10|0",
      "P1|01|Corrección Inventario Parte 1|1|0", "P1|02|Movimiento Almacén Parte 2|2|0",
      "P1|01|Movimiento Almacén Parte 2|0|2", "P1|01|Ntro. Albarán B / 1 [C1 - Cliente Uno]|0|3",
      "P1|01|Ntra. Factura    / 1 [ - Contado]|0|2"}},
    // A batch without expiry date keeps its stock in the ledger.
    {"vextractolote",
     "SELECT codart, numlotei, coalesce(trim_scale(stock)::text, 'NULL'), descart FROM vextractolote "
     "WHERE numlotei <> '' ORDER BY codart, fecha",
     {"FAB|LF1|10|Mezcla", "P1|L1|6|Pienso", "P1|L1|6|Pienso", "P2|L2|4|Abono"}},
    {"vextractotraza",
     "SELECT codart, tipodoc, codclipro, rsocial FROM vextractotraza ORDER BY codart, fecha, tipodoc, e_s",
     // The counter ticket and the supplier invoice without a note are movements of their batches too.
     {"FAB|OF||", "FAB|SV|C1|Cliente Uno", "MP1|EC|PR1|Proveedor Uno", "MP1|OF||", "MP2|CI||", "MP2|OF||", "P1|CI||",
      "P1|EC|PR1|Proveedor Uno", "P1|CI||", "P1|SV|C1|Cliente Uno", "P1|SV||Contado", "P2|EC|PR1|Proveedor Uno",
      "P2|CI||"}},
    // Costs.
    {"vpmp", "SELECT codart, trim_scale(round(pmp, 6)) FROM vpmp ORDER BY codart",
     {"FAB|0", "MP1|1", "MP2|2", "P1|3", "P2|3"}},
    {"varticu",
     "SELECT codart, descart, trim_scale(round(pmp, 6)), coalesce(ufcompra::text, '-'), coalesce(ufventa::text, '-'), "
     "coalesce(ultprov, '-') FROM varticu ORDER BY codart",
     {"FAB|Mezcla|0|-|2024-02-05|-", "MP1|Maíz|1|2024-01-15|-|PR1", "MP2|Soja|2|-|-|-",
      "P1|Pienso|3|2024-01-10|2024-02-06|PR1", "P2|Abono|3|2024-01-12|-|PR1"}},
    {"vescandallo",
     "SELECT escanda, codart, trim_scale(round(precio, 6)), trim_scale(round(tlinea, 6)), trim_scale(tkilos) "
     "FROM vescandallo ORDER BY linea",
     {"FAB|MP1|1|6|10", "FAB|MP2|2|8|10"}},
    {"vextractopmp", "SELECT count(*), trim_scale(sum(entradas)), trim_scale(sum(salidas)) FROM vextractopmp "
                     "WHERE codart = 'P1'",
     {"7|23|7"}},
    {"vlotesprodfab", "SELECT codart, trim_scale(cantidad), numlotep FROM vlotesprodfab", {"FAB|10|LF1"}},
    {"vlotesmprimafab",
     "SELECT codart, trim_scale(round(pmp, 6)), trim_scale(round(tlinea, 6)), numlotep FROM vlotesmprimafab "
     "ORDER BY codart",
     {"MP1|1|6|LP1", "MP2|2|8|LP2"}},
    // FAB is valued through its composition: (6 x 1 + 4 x 2) / 10.
    {"vlineasdocpmp",
     "SELECT codart, tipodoc, trim_scale(round(pmpcalc, 6)) FROM vlineasdocpmp WHERE tipodoc = 'SV' "
     "ORDER BY fechamov, linea",
     {"P1|SV|3", "FAB|SV|1.4", "P1|SV|3"}},
    {"vlineasfracion", "SELECT seriealb, numalb, linea, codart FROM vlineasfracion WHERE tipodoc = 'SV' AND numalb <> 0",
     {"B|1|1|P1", "B|1|2|FAB"}},
    // Needs of open orders.
    {"vstocknecesitafabricar",
     "SELECT codart, descart, trim_scale(stock), trim_scale(stocknecesita), trim_scale(stockteorico), "
     "trim_scale(cantidadfalta) FROM vstocknecesitafabricar",
     {"FAB|Mezcla|8|15|-7|7"}},
    {"vstockmprimanecesitafabricar",
     "SELECT codart, trim_scale(stock), trim_scale(stocknecesita), trim_scale(stockteorico), trim_scale(cantidadfalta) "
     "FROM vstockmprimanecesitafabricar ORDER BY codart",
     {"MP1|4|9|-5|5", "MP2|1|6|-5|5"}},
    {"vstockmprimatotalnecesitafabricar",
     "SELECT codart, trim_scale(stock), trim_scale(stocknecesita), trim_scale(stockteorico), trim_scale(cantidadfalta) "
     "FROM vstockmprimatotalnecesitafabricar ORDER BY codart",
     {"FAB|8|15|-7|7", "MP1|4|9|-5|5", "MP2|1|6|-5|5"}},
    // Served orders (the triggers keep the order lines with the same sums).
    {"vservidoalbcli", "SELECT seriepre, numpre, lineapre, trim_scale(servidoalb) FROM vservidoalbcli", {"P|1|1|2"}},
    {"vservidoalbpro", "SELECT count(*) FROM vservidoalbpro", {"0"}},
    {"vservidoordenfab", "SELECT seriepre, numpre, linea, trim_scale(servidoorden) FROM vservidoordenfab",
     {"O|1|1|10"}},
    {"vordenfabextracto",
     "SELECT codartpedido, trim_scale(cantidadpedida), codart, e_s, descart FROM vordenfabextracto ORDER BY e_s, codart",
     {"FAB|10|FAB|E|Mezcla", "FAB|10|MP1|S|Maíz", "FAB|10|MP2|S|Soja"}},
    {"visfacturadoventas", "SELECT lfacturado, seriefac, numfac, seriealb, numalb FROM visfacturadoventas",
     {"t|F|1|B|1"}},
    {"visfacturadocompras",
     "SELECT lfacturado, coalesce(seriefac, '-'), numfac, seriealb, numalb FROM visfacturadocompras", {"f|-|0|A|1"}},
    // Pending documents.
    {"vvtospendcli",
     "SELECT codigoc, seriefac, numfac, nvto, trim_scale(ptscobra), trim_scale(ptspend) FROM vvtospendcli "
     "ORDER BY seriefac, numfac, nvto",
     {"|  |1|1|18|0", "C1|F|1|1|30.25|0", "C1|F|1|2|10|20.25", "C1|F|2|1|50|0"}},
    {"vvtospendpro",
     "SELECT codigop, rsocialp, nfacpr, trim_scale(ptscobra), trim_scale(ptspend) FROM vvtospendpro",
     {"PR1|Proveedor Uno|FX-1|21|100"}},
    {"vfraspendcli",
     "SELECT seriefac, numfac, trim_scale(tfaccl), trim_scale(cobradofra), trim_scale(ptspendfra) FROM vfraspendcli "
     "ORDER BY seriefac, numfac",
     {"  |1|18|18|0", "F|1|60.5|40.25|20.25", "F|2|50|50|0"}},
    {"vfraspendpro", "SELECT seriefac, numfac, trim_scale(cobradofra), trim_scale(ptspendfra) FROM vfraspendpro",
     {"F|1|21|100"}},
    {"vcobrosdoc",
     "SELECT ccclipro, numdoc, trim_scale(importedoc), trim_scale(importependoc), cuentavtos, seriefac, numfac, nvto "
     "FROM vcobrosdoc",
     {"C1|D1|30.25|20.25|1|F|1|2"}},
    {"vpagosdoc", "SELECT count(*) FROM vpagosdoc", {"0"}},
    // Counter ticket payments: a cash payment into a 572 account is bank; a
    // card payment is card, on whichever account it was booked.
    {"vfpagotpv", "SELECT seriefac, numfac, trim_scale(efectivo), trim_scale(tarjeta), trim_scale(banco) FROM vfpagotpv",
     {"  |1|10|3|5"}},
    {"vcontasaldocuenta",
     "SELECT cconta, trim_scale(tdebe), trim_scale(thaber), trim_scale(tsaldo), coalesce(ejercicio, '-') "
     "FROM vcontasaldocuenta",
     {"430000001|0|100|-100|24", "570000000|100|30|70|24", "700000000|0|0|0|-"}},
    // Treasury panel.
    {"vtesoesbancotpv", "SELECT trim_scale(ptscobra), trim_scale(ptspaga), observa FROM vtesoesbancotpv",
     {"0|100|Salida efectivo al TPV caja 01"}},
    {"vtesohistcob",
     "SELECT coalesce(ccclipro, '-'), seriefac, numfac, nvto, trim_scale(ptscobra), coalesce(numdoc, '-') "
     "FROM vtesohistcob "
     "ORDER BY seriefac, numfac, nvto, ptscobra",
     {"-||0|0|7|-", "|  |1|1|3|", "|  |1|1|5|", "|  |1|1|10|", "C1|F|1|1|30.25|", "C1|F|1|2|10|D1",
      "C1|F|2|1|50|"}},
    {"vtesocobpordoc",
     "SELECT seriefac, numfac, trim_scale(ptscobra), cuentavtos, numdoc FROM vtesocobpordoc "
     "ORDER BY seriefac, numfac, ptscobra",
     {"  |1|3|1|", "  |1|5|1|", "  |1|10|1|", "F|1|10|1|D1", "F|1|30.25|1|"}},
    {"vtesocobremesas", "SELECT nremesa, trim_scale(ptscobra), cuentavtos FROM vtesocobremesas", {"3|50|1"}},
    {"vtesocobmanual", "SELECT trim_scale(ptscobra), tipocobr, observa FROM vtesocobmanual", {"7|E|Cobro suelto"}},
    {"vtesosincomppordoc",
     "SELECT ccclipro, rsocial, fechacob, trim_scale(ptscobra), numdoc, cuentavtos FROM vtesosincomppordoc",
     {"C1|Cliente Uno|2024-04-15|20.25|D1|1"}},
    {"vtesosincompremesas", "SELECT nremesa, fechacob, trim_scale(ptscobra), cuentavtos FROM vtesosincompremesas",
     {"3|2024-05-01|50|1"}},
    {"vtesohistpag", "SELECT ccclipro, rsocial, trim_scale(ptspaga) FROM vtesohistpag", {"PR1|Proveedor Uno|21"}},
    {"vtesopagpordoc", "SELECT ccclipro, trim_scale(ptspaga), cuentavtos FROM vtesopagpordoc", {"PR1|21|1"}},
    {"vtesopagmanual", "SELECT count(*) FROM vtesopagmanual", {"0"}},
    {"vtesopagosincomppordoc", "SELECT ccclipro, rsocial, fechacob, trim_scale(ptspaga) FROM vtesopagosincomppordoc",
     {"PR1|Proveedor Uno|2024-03-10|100"}},
};

class VistasCompania : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        bd = new BaseDatosPrueba;
        if (!bd->ok())
            return;
        empresa = new EmpresaPruebaSQL(*bd);
        if (empresa->ok() && !empresa->sql(QString::fromUtf8(EMPRESA)))
            cError = empresa->ultimoError();
    }
    static void TearDownTestSuite()
    {
        delete empresa;
        delete bd;
        empresa = nullptr;
        bd = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(bd->ok()) << bd->error().toStdString();
        ASSERT_TRUE(empresa->ok()) << empresa->error().toStdString();
        ASSERT_TRUE(cError.isEmpty()) << cError.toStdString();
    }

    static inline BaseDatosPrueba* bd = nullptr;
    static inline EmpresaPruebaSQL* empresa = nullptr;
    static inline QString cError;
};

TEST_F(VistasCompania, CadaVistaDevuelveLoEsperado)
{
    for (const CasoVista& c : CASOS) {
        SCOPED_TRACE(c.cVista);
        QStringList obtenidas;
        for (const QStringList& f : empresa->filas(QLatin1String(c.cConsulta)))
            obtenidas << f.join(QLatin1Char('|'));
        EXPECT_TRUE(empresa->ultimoError().isEmpty()) << empresa->ultimoError().toStdString();
        QStringList esperadas;
        for (const char* f : c.aFilas)
            esperadas << QString::fromUtf8(f);
        EXPECT_EQ(obtenidas, esperadas);
    }
}

// Every view of the set has its case above.
TEST_F(VistasCompania, TodasLasVistasTienenCaso)
{
    QSet<QString> probadas;
    for (const CasoVista& c : CASOS)
        probadas.insert(QLatin1String(c.cVista));
    for (const TVistaSQL& v : TSQLCompania::vistas())
        EXPECT_TRUE(probadas.contains(v.cNombre)) << v.cNombre.toStdString();
}

// The triggers left the order lines with what the views sum.
TEST_F(VistasCompania, PedidosServidosComoLasVistas)
{
    EXPECT_EQ(empresa->valor(QStringLiteral("SELECT string_agg(tipodoc || ':' || trim_scale(servido), ',' ORDER BY "
                                            "tipodoc) FROM lineasdoc WHERE tipodoc IN ('PC', 'OF')")),
              QStringLiteral("OF:10,PC:2"));
}

} // namespace
