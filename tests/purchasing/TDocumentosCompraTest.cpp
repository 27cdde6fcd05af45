// Supplier orders, received notes and supplier invoices through their
// controllers on a real database: the supplier's invoice number, the
// order's state as notes receive it, a deleted note's meat labels, the capture below minimum stock, the
// duplicate of an order, and the purchase pricing with the supplier's
// conditions.
#include "ComprasPrueba.h"

#include "documents/TVieneasi.h"
#include "purchasing/TCalculoCompras.h"

namespace {

using FormFacpro = FormCompra<TMantFacpro>;
using FormAlbpro = FormCompra<TMantAlbpro>;
using FormPedpro = FormCompra<TMantPedpro>;

// A new invoice of the supplier with one line, saved without questions.
bool grabaFactura(FormFacpro& f, const QString& cProv, const QString& cNfacpr)
{
    if (!f.mant->nuevo())
        return false;
    f.mant->setCab("codigop", cProv);
    f.mant->validProvee(cProv);
    f.mant->setCab("nfacpr", cNfacpr);
    f.linea("X3", "2", "10", "21");
    f.mant->lShowAsk = false;
    const bool lOk = f.mant->grabar();
    f.mant->lShowAsk = true;
    if (!lOk)
        f.mant->cancelar();
    return lOk;
}

} // namespace

TEST(DocumentosCompra, NumeroDeFacturaDelProveedor)
{
    PREPARACOMPRAS(bd);
    FormFacpro f(bd.conninfo(), "facpro", "tipodoc,seriefac,numfac", true);
    ASSERT_TRUE(f.lOk);
    const struct {
        const char* cProv;
        const char* cNumero;
        bool lGraba;
        const char* cGuardado; // the supplier number as stored ("" = not saved)
    } aCasos[] = {
        {"P1", "F-100", true, "F-100"},
        {"P1", "F-100", false, ""},        // the same supplier: refused
        {"P2", "F-100", true, "F-100"},    // another supplier: accepted
        {"P1", "O'Brien 7", true, "O'Brien 7"}, // an apostrophe is just a character
        {"P1", "O'Brien 7", false, ""},
        {"P1", "", true, "/4"},            // empty: series/number
        // The supplier's number whole, as the tax agency takes it (it was cut to ten).
        {"P1", "F-2026-0451", true, "F-2026-0451"},
        {"P1", "FRA-00000000000000000000000000000000000000000000000000000001", true,
         "FRA-00000000000000000000000000000000000000000000000000000001"},
    };
    int nGrabadas = 0;
    for (const auto& c : aCasos) {
        SCOPED_TRACE(std::string(c.cProv) + " " + c.cNumero);
        ui.olvidar();
        EXPECT_EQ(grabaFactura(f, c.cProv, QString::fromUtf8(c.cNumero)), c.lGraba);
        if (!c.lGraba) {
            EXPECT_TRUE(ui.vio(MSG_NFACPR_EXISTE));
            continue;
        }
        ++nGrabadas;
        EXPECT_EQ(S(f.texto("SELECT nfacpr FROM facpro WHERE numfac = $1", {TValor(qint64(nGrabadas))})),
                  QString::fromUtf8(c.cGuardado).startsWith(u'/')
                      ? S(f.texto("SELECT seriefac FROM facpro WHERE numfac = $1", {TValor(qint64(nGrabadas))}) +
                          QString::fromUtf8(c.cGuardado))
                      : std::string(c.cGuardado));
    }
    EXPECT_EQ(f.valor("SELECT count(*) FROM facpro").toDecimal(), TDecimal(6));
    // Each save posted its invoice and made its due dates.
    EXPECT_EQ(f.aConta.size(), 6);
    EXPECT_EQ(f.valor("SELECT count(*) FROM vencimientos WHERE tipodoc = 'EC'").toDecimal(), TDecimal(6));
    // The split proposed for a subject invoice: the purchases account, the base, its rate.
    EXPECT_EQ(S(f.texto("SELECT cgasto1 || ' ' || impg1::float8 || ' ' || ivacgasto1::float8 FROM facpro WHERE "
                        "numfac = 1")),
              "600000000 20 21");
}

TEST(DocumentosCompra, PedidoRecibidoEnDosAlbaranes)
{
    PREPARACOMPRAS(bd);
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa;"
                            "INSERT INTO pedpro (tipodoc, seriepre, numpre, ffacpr, codigop, marcapre, tfacpro) VALUES "
                            "('PP', 'A', 7, '2026-03-01', 'P1', 'P', 50);"
                            "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, cantidad, precio, iva, "
                            "tlinea, servido, seriealb, numalb, seriefac, numfac, lineafra, lineapre) VALUES "
                            "('PP', 'A', 7, 1, 'X3', 10, 5, 21, 50, 0, '', 0, '', 0, 0, 0)"));
    FormAlbpro f(bd.conninfo(), "albpro", "tipodoc,seriealb,numalb");
    ASSERT_TRUE(f.lOk);
    auto estado = [&] { return S(f.texto("SELECT marcapre FROM pedpro WHERE seriepre = 'A' AND numpre = 7")); };
    auto servido = [&] {
        return f.valor("SELECT servido FROM lineasdoc WHERE tipodoc = 'PP' AND numpre = 7").toDecimal();
    };
    // Two notes: 6, then what is left (4).
    for (const char* cCantidad : {"6", ""}) {
        SCOPED_TRACE(cCantidad);
        ASSERT_TRUE(f.mant->nuevo());
        f.mant->setCab("codigop", QStringLiteral("P1"));
        ASSERT_TRUE(f.mant->loadLineasPedido("A", "7"));
        ASSERT_EQ(f.gLin->getNumFilas(), 1);
        EXPECT_EQ(f.gLin->get("lineapre").toDecimal(), TDecimal(1));
        if (*cCantidad)
            f.gLin->set("cantidad", D(cCantidad));
        else
            EXPECT_EQ(f.gLin->get("cantidad").toDecimal(), TDecimal(4));
        f.mant->calcDocumento();
        ASSERT_TRUE(f.mant->grabar());
        EXPECT_EQ(estado(), *cCantidad ? "P" : "A");
    }
    EXPECT_EQ(servido(), TDecimal(10));
    const QString cSerie = f.mant->cab("seriealb").toTexto().trimmed();
    EXPECT_EQ(f.aImpresos, QStringList({"albpro " + cSerie + "/1", "albpro " + cSerie + "/2"}));
    // The second note goes and the order is short again.
    ASSERT_TRUE(f.mant->borrar());
    EXPECT_EQ(servido(), TDecimal(6));
    EXPECT_EQ(estado(), "P");
    // A note from an order asks before it is changed.
    f.cab->LoadReg(f.valor("SELECT id FROM albpro WHERE numalb = 1").toDecimal().toLongLong());
    f.mant->OnSkip();
    ui.responder(false);
    EXPECT_FALSE(f.mant->editar());
    EXPECT_TRUE(ui.vio(MSG_ALB_DE_PEDIDO));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// Deleting a received note deletes the meat labels stored for its lines in
// the same transaction; the labels of other notes stay.
TEST(DocumentosCompra, AlbaranBorradoSeLlevaSusEtiquetas)
{
    PREPARACOMPRAS(bd);
    ASSERT_TRUE(ESCRIBEALBPRO(bd, "A", 5, "P1", "0", {{"X1", "2", "10", "10"}, {"X2", "1", "8", "10"}}));
    ASSERT_TRUE(ESCRIBEALBPRO(bd, "A", 6, "P1", "0", {{"X1", "3", "10", "10"}}));
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa;"
                            "UPDATE lineasdoc SET numetiq = 30 + linea, tipoetiq = 'T' WHERE numalb = 5;"
                            "UPDATE lineasdoc SET numetiq = 40, tipoetiq = 'C' WHERE numalb = 6;"
                            "INSERT INTO etiqtesmora (numetiq, tcrotal) VALUES (31, 'ES-31'), (32, 'ES-32'), "
                            "(40, 'ES-40')"));
    FormAlbpro f(bd.conninfo(), "albpro", "tipodoc,seriealb,numalb");
    ASSERT_TRUE(f.lOk);
    f.cab->LoadReg(f.valor("SELECT id FROM albpro WHERE numalb = 5").toDecimal().toLongLong());
    f.mant->OnSkip();
    ASSERT_TRUE(f.mant->borrar());
    EXPECT_EQ(S(f.texto("SELECT string_agg(numetiq::text, ',' ORDER BY numetiq) FROM etiqtesmora")), "40");
    EXPECT_EQ(S(f.texto("SELECT count(*) FROM lineasdoc WHERE numalb = 5")), "0");
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST(DocumentosCompra, GuardasDelPedido)
{
    PREPARACOMPRAS(bd);
    FormPedpro f(bd.conninfo(), "pedpro", "tipodoc,seriepre,numpre");
    ASSERT_TRUE(f.lOk);
    // "A" is never chosen by hand.
    EXPECT_FALSE(f.mant->validMarcapre(ESTADOS_PEDPRO[1]));
    EXPECT_TRUE(ui.vio(MSG_MARCAR_ALBARANADO));
    EXPECT_TRUE(f.mant->validMarcapre(ESTADOS_PEDPRO[0]));
    ASSERT_TRUE(f.mant->nuevo());
    f.mant->setCab("codigop", QStringLiteral("P1"));
    f.linea("X3", "3", "2", "21");
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_EQ(S(f.texto("SELECT tipodoc || marcapre || numpre FROM pedpro")), "PPP1");
    EXPECT_EQ(S(f.texto("SELECT tipodoc || linea || codigoclipro FROM lineasdoc")), "PP1P1");
    EXPECT_EQ(f.aImpresos, QStringList({"pedpro " + f.mant->cab("seriepre").toTexto().trimmed() + "/1"}));

    // Duplicate: only from consultation, one transaction, the next number, nothing received.
    f.mant->editar();
    f.mant->duplicarPedpro();
    EXPECT_TRUE(ui.vio(MSG_NO_DUPLICAR_EDITANDO));
    f.mant->cancelar();
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.lineasdoc SET servido = 3;"
                            "UPDATE empresa_empresa.pedpro SET acuenta = 12.5"));
    ui.responder(true);
    ASSERT_TRUE(f.mant->duplicarPedpro());
    // What was paid on account of the source is not paid on account of the copy.
    EXPECT_EQ(S(f.texto("SELECT acuenta::float8 FROM pedpro WHERE numpre = 2")), "0");
    EXPECT_TRUE(ui.vio(MSG_DUPLICADO + f.mant->cab("seriepre").toTexto().trimmed() + "/2"));
    EXPECT_EQ(S(f.texto("SELECT marcapre || ffacpr::text FROM pedpro WHERE numpre = 2")), "P2026-03-10");
    EXPECT_EQ(S(f.texto("SELECT codart || cantidad::float8 || servido::float8 FROM lineasdoc WHERE numpre = 2")),
              "X330");

    // An order fully received cannot be deleted.
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.pedpro SET marcapre = 'A' WHERE numpre = 1"));
    f.cab->LoadReg(f.valor("SELECT id FROM pedpro WHERE numpre = 1").toDecimal().toLongLong());
    EXPECT_FALSE(f.mant->borrar());
    EXPECT_TRUE(ui.vio(MSG_BORRAR_PEDIDO_ALBARANADO));
}

TEST(DocumentosCompra, CapturaBajoMinimos)
{
    PREPARACOMPRAS(bd);
    // P1 was paid 13 / 4 = 3.25 for L1 and is its last supplier, P2 was paid more
    // before; a sale of 5 leaves its stock at 2.
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa;"
                            "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, seriefac, numfac, codart, cantidad, "
                            "tlinea, fechamov, codigoclipro) VALUES "
                            "('EC', 'Z', 90, '', 0, 'L1', 4, 13, '2026-01-01', 'P1'),"
                            "('EC', 'Z', 91, '', 0, 'L1', 1, 4, '2025-12-01', 'P2'),"
                            "('SV', '', 0, 'Z', 92, 'L1', 5, 20, '2026-02-02', 'C1')"));
    FormPedpro f(bd.conninfo(), "pedpro", "tipodoc,seriepre,numpre");
    ASSERT_TRUE(f.lOk);
    // Not while consulting; a supplier is needed.
    EXPECT_FALSE(f.mant->CapturaBajoMinimos());
    ASSERT_TRUE(f.mant->nuevo());
    EXPECT_FALSE(f.mant->CapturaBajoMinimos());
    EXPECT_TRUE(ui.vio(MSG_NECESITA_PROVEEDOR));
    f.mant->setCab("codigop", QStringLiteral("P1"));
    f.linea("X3", "1", "1", "21");
    ui.responder(true); // the lines there go
    ASSERT_TRUE(f.mant->CapturaBajoMinimos()) << S(ui.textos().join(" | "));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    // L1 only (L2 is above its minimum), 20 - 2 = 18 units at 3.25, then an empty line.
    ASSERT_EQ(f.gLin->getNumFilas(), 2);
    EXPECT_EQ(S(f.gLin->getValueColByFila("codart", 1).toTexto().trimmed()), "L1");
    EXPECT_EQ(f.gLin->getValueColByFila("cantidad", 1).toDecimal(), TDecimal(18));
    EXPECT_EQ(f.gLin->getValueColByFila("precio", 1).toDecimal(), D("3.25"));
    EXPECT_EQ(f.gLin->getValueColByFila("iva", 1).toDecimal(), TDecimal(21));
    EXPECT_TRUE(f.gLin->getValueColByFila("codart", 2).toTexto().trimmed().isEmpty());
    // 58.50 and its VAT, 12.285, at the cent.
    EXPECT_EQ(f.cab->get("tfacpro").toDecimal(), D("70.79"));
    // A supplier with nothing below its minimum.
    f.mant->setCab("codigop", QStringLiteral("P2"));
    ui.responder(false);
    EXPECT_FALSE(f.mant->CapturaBajoMinimos());
    EXPECT_TRUE(ui.vio(MSG_SIN_BAJO_MINIMOS));
}

// ------------------------------------------------------------------ pricing

TEST(PreciosCompra, PrefijosDeFamilia)
{
    const struct {
        const char* cFamilia;
        QStringList aPrefijos;
    } aCasos[] = {{"010203", {"01", "0102", "010203"}},
                  {"01020", {"01", "0102"}},
                  {"0", {}},
                  {"", {}},
                  {"0102  ", {"01", "0102"}}};
    for (const auto& c : aCasos)
        EXPECT_EQ(TCalculoCompras::prefijosFamilia(QString::fromLatin1(c.cFamilia)), c.aPrefijos) << c.cFamilia;
}

TEST(PreciosCompra, PrecioYDescuentoDeLaCondicion)
{
    const struct {
        const char *pvp, *pts, *dto;
        const char *cPrecio, *cDto; // from 8.00 with no discount
    } aCasos[] = {{"5", "0.5", "0", "4.5", "0"}, {"5", "0", "10", "5", "10"}, {"0", "1", "10", "7", "0"},
                  {"0", "0", "15", "8", "15"},   {"5", "0.5", "10", "4.5", "0"}};
    for (const auto& c : aCasos) {
        TCondicionCompra o{true, D(c.dto), D(c.pts), D(c.pvp)};
        TDecimal nPrecio = D("8"), nDto;
        TCalculoCompras::aplicar(o, nPrecio, nDto);
        EXPECT_EQ(nPrecio, D(c.cPrecio)) << c.pvp << " " << c.pts << " " << c.dto;
        EXPECT_EQ(nDto, D(c.cDto)) << c.pvp << " " << c.pts << " " << c.dto;
    }
    TDecimal nPrecio = D("8"), nDto = D("3");
    TCalculoCompras::aplicar(TCondicionCompra{}, nPrecio, nDto);
    EXPECT_EQ(nPrecio, D("8"));
    EXPECT_EQ(nDto, D("3"));
}

TEST(PreciosCompra, PrecedenciaDeLasCondiciones)
{
    PREPARACOMPRAS(bd);
    FormPedpro f(bd.conninfo(), "pedpro", "tipodoc,seriepre,numpre");
    ASSERT_TRUE(f.lOk);
    TPGconnection* c = f.p->oMySQL.get();
    const struct {
        const char* cFilas; // rows of P1 (familia, codart, pvpfam); NULL for a code left unset
        const char* cArticulo;
        const char* cPvp; // the special price taken; "" none
    } aCasos[] = {
        {"('0102', '', 7), ('', 'X1', 9)", "X1", "7"},        // a family rule beats the article's own
        {"('', 'X1', 9), ('01', '', 6), ('0102', '', 7)", "X1", "6"}, // the shortest prefix first
        {"('', 'X1', 9)", "X1", "9"},                          // the article's own rule without family rules
        {"(NULL, 'X1', 9), ('0102', NULL, 7)", "X1", "7"},     // NULL codes count as blank
        {"('0103', '', 7)", "X1", ""},                         // another family
        {"('010203', '', 4)", "X2", ""},                       // a longer family than the article's
        {"('0102', '', 3)", "X2", "3"},
        {"('', 'X2', 3)", "X3", ""},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(std::string(k.cFilas) + " " + k.cArticulo);
        ASSERT_TRUE(bd.ejecutar(QString("SET search_path TO empresa_empresa; DELETE FROM pdtofam; "
                                        "INSERT INTO pdtofam (familia, codart, pvpfam, codigop) SELECT f, a, p, 'P1' "
                                        "FROM (VALUES %1) AS v(f, a, p);"
                                        "INSERT INTO pdtofam (familia, codart, pvpfam, codigop) VALUES ('', '', 1, 'P2')")
                                    .arg(k.cFilas)));
        const TCondicionCompra o = TCalculoCompras::condicion(c, "P1", k.cArticulo);
        EXPECT_EQ(o.lHay, *k.cPvp != 0);
        if (o.lHay) {
            EXPECT_EQ(o.pvpfam, D(k.cPvp));
        }
    }
}

TEST(PreciosCompra, LineaNuevaAlUltimoPrecioConLaCondicion)
{
    PREPARACOMPRAS(bd);
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa;"
                            "INSERT INTO pdtofam (codigop, familia, codart, dtofam, ptsfam, pvpfam) VALUES "
                            "('P1', '01', '', 10, 0, 0), ('P1', '', 'X3', 0, 0.5, 0)"));
    FormPedpro f(bd.conninfo(), "pedpro", "tipodoc,seriepre,numpre");
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    f.mant->setCab("codigop", QStringLiteral("P1"));
    auto* oCalc = dynamic_cast<TCalculoCompras*>(f.mant->oCalculo.get());
    ASSERT_NE(oCalc, nullptr);
    // Never bought: the last price is 0 and the family discount still applies.
    f.linea("X1", "2", "0", "10");
    EXPECT_EQ(oCalc->calcPrecio().toDecimal(), TDecimal(0));
    EXPECT_EQ(f.gLin->get("dto").toDecimal(), TDecimal(10));
    // Bought before at 6 (any supplier): 6 less the 0.50 of its own rule.
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.lineasdoc (tipodoc, seriealb, numalb, codart, cantidad, "
                            "tlinea, fechamov, codigoclipro) VALUES ('EC', 'Z', 1, 'X3', 2, 12, '2026-02-01', 'P2')"));
    f.linea("X3", "4", "0", "21");
    EXPECT_EQ(oCalc->calcPrecio().toDecimal(), D("5.5"));
    EXPECT_EQ(f.gLin->get("dto").toDecimal(), TDecimal(0));
    EXPECT_EQ(f.gLin->get("tlinea").toDecimal(), D("22"));
}

// The "5. Asientos" tab of a supplier invoice: the entries posted under its
// origin key (the invoice's own, 10 characters, and its dues'), not those
// of invoice 10 of the same series nor of the same number in another one.
TEST(DocumentosCompra, AsientosDeLaFacturaRecibida)
{
    PREPARACOMPRAS(bd);
    FormFacpro f(bd.conninfo(), "facpro", "tipodoc,seriefac,numfac", true);
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(grabaFactura(f, "P1", "F-7"));
    const QString cSerie = f.mant->cab("seriefac").toTexto().trimmed();
    const qint64 nNumero = f.mant->cab("numfac").toDecimal().toLongLong();
    ASSERT_GT(nNumero, 0);
    const QString cClave = TVieneasi::fraCompra(cSerie, nNumero);
    ASSERT_EQ(cClave.size(), 10);
    const QString cOtroNumero = TVieneasi::fraCompra(cSerie, nNumero * 10);
    const QString cOtraSerie = TVieneasi::fraCompra(cSerie == u"ZZ" ? QStringLiteral("ZY") : QStringLiteral("ZZ"), nNumero);
    ASSERT_TRUE(bd.ejecutar(
        QStringLiteral("SET search_path TO empresa_empresa;"
                       "INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, vieneasi) VALUES "
                       "('26', '1', 7, '2026-03-04', '%1'), ('26', '1', 8, '2026-03-04', '%2'),"
                       "('26', '1', 9, '2026-03-04', '%3'), ('26', '1', 10, '2026-03-04', '%4');"
                       "INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, fasi, cconta, concepto, impd, imph) VALUES "
                       "('26', '1', 7, 1, '2026-03-04', '600000000', 'Fra.', 20, 0),"
                       "('26', '1', 7, 2, '2026-03-04', '400000001', 'Fra.', 0, 20),"
                       "('26', '1', 8, 1, '2026-03-04', '400000001', 'Pago', 20, 0),"
                       "('26', '1', 9, 1, '2026-03-04', '400000001', 'Otra', 1, 0),"
                       "('26', '1', 10, 1, '2026-03-04', '400000001', 'Otra serie', 1, 0)")
            .arg(cClave, TVieneasi::vto(cClave, u'H', 1), cOtroNumero, cOtraSerie)));
    QStringList aFilas;
    QString cAsiento;
    for (const TFilaAsiento& r : f.mant->asientos()) {
        if (r.eTipo == TFilaAsiento::Tipo::Cabecera)
            cAsiento = r.cTexto.section(u' ', 1, 1);
        else if (r.eTipo == TFilaAsiento::Tipo::Apunte)
            aFilas << cAsiento + u':' + r.cCuenta;
    }
    EXPECT_EQ(aFilas.join(u' ').toStdString(), "7:600000000 7:400000001 8:400000001");
}
