// Articles on the real server: the code when it is left and at save time,
// the date of the last price change, the composition (shares, excluded
// raw materials, "Capturar", the header only with a quantity), supplier
// codes and further barcodes refused when repeated, the stock extract, and
// both article pages opened from their actions, filled, saved and found again.
#include "MaestrosPrueba.h"
#include "PantallasPrueba.h"

#include "db/TMySQLdataset.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TMantArticuTienda.h"
#include "masterdata/forms/TAccionesMaestrosQt.h"
#include "masterdata/forms/TFormArticu.h"
#include "masterdata/forms/TFormArticuTienda.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// A cell typed as the grid does: the cell chosen, the edit begun and ended.
bool teclear(TZorvLineas& g, int nFila, const QString& cCampo, const TValor& v)
{
    g.goCelda(nFila, g.nColByNameField(cCampo));
    if (!g.iniciaEdicion())
        return false;
    return g.terminaEdicion(v);
}

} // namespace

TEST_F(MaestrosPG, CodigoDeArticuloAlSalirYAlGrabar)
{
    ejecutar(QStringLiteral("INSERT INTO articu (codart, descart) VALUES ('00007', 'Siete'), ('A0100', 'Letra')"));
    TMySQLdataset ds(p.oMySQL.get(), QStringLiteral("articu"));
    ASSERT_TRUE(ds.Open());
    TMantArticuTienda m(&ds);
    ds.bPreSaveRelations = [&m](TMySQLdataset&) { return m.OnPresave(); };
    // Text order makes A0100 the greatest: its number is 0, so 00001.
    EXPECT_EQ(m.sigNumArticu(), QStringLiteral("00001"));
    ds.AddNew();
    ASSERT_TRUE(m.OnPostNew());
    EXPECT_EQ(ds.get("codart").toTexto(), QStringLiteral("00001"));
    // Numeric codes: a code that exists gives way to the next free one.
    QString c = QStringLiteral("00007");
    EXPECT_TRUE(m.validCodigo(c));
    EXPECT_EQ(c, QStringLiteral("00001"));
    // Another terminal takes 00001 meanwhile: the save takes the next.
    ejecutar(QStringLiteral("INSERT INTO articu (codart, descart) VALUES ('00001', 'Otro terminal')"));
    ds.set("descart", TValor("Nuevo"));
    ASSERT_TRUE(ds.Save());
    EXPECT_EQ(sql("SELECT codart FROM articu WHERE descart = 'Nuevo'"), QStringLiteral("00002"));
    // Codes of letters: a new record's code that exists is refused, at exit and at save.
    m.lCodartNUMERIC = false;
    ds.AddNew();
    c = QStringLiteral("A0100");
    EXPECT_FALSE(m.validCodigo(c));
    EXPECT_TRUE(ui.vio(MSG_CODART_EXISTE));
    ds.set("codart", TValor("A0100"));
    ui.olvidar();
    EXPECT_FALSE(ds.Save());
    EXPECT_TRUE(ui.vio(MSG_CODART_EXISTE));
    ds.Cancel();
}

TEST_F(MaestrosPG, FechaDelUltimoCambioDePrecioUnaVezAlDia)
{
    ejecutar(QStringLiteral("INSERT INTO articu (codart, descart, pvp1, fultmod) VALUES ('00001', 'Pan', 1, '2026-03-01')"));
    TMySQLdataset ds(p.oMySQL.get(), QStringLiteral("articu"));
    ASSERT_TRUE(ds.Open());
    TMantArticuTienda m(&ds);
    ds.bPreSaveRelations = [&m](TMySQLdataset&) { return m.OnPresave(); };
    ASSERT_TRUE(ds.GoTop());
    struct Paso {
        QDate dHoy;
        const char* cCampo;
        TValor v;
        QDate dEsperada;
    } const aPasos[] = {
        {QDate(2026, 3, 10), "min", TValor(TDecimal(4)), QDate(2026, 3, 1)},    // not a price
        {QDate(2026, 3, 10), "pvp1", TValor(DEC("1.10")), QDate(2026, 3, 10)},
        {QDate(2026, 3, 10), "pvp1", TValor(DEC("1.20")), QDate(2026, 3, 10)},  // twice the same day
        {QDate(2026, 3, 11), "descart", TValor("Pan de leña"), QDate(2026, 3, 11)},
    };
    for (const Paso& s : aPasos) {
        SCOPED_TRACE(s.cCampo);
        TReloj::fijar(QDateTime(s.dHoy, QTime(9, 0)));
        ASSERT_TRUE(ds.Edit());
        ds.set(QString::fromLatin1(s.cCampo), s.v);
        ASSERT_TRUE(ds.Save());
        EXPECT_EQ(FECHADESDETEXTO(sql("SELECT fultmod FROM articu")), s.dEsperada);
    }
}

TEST_F(MaestrosPG, ExtractoDeStockConSaldoAcumulado)
{
    ejecutar(QStringLiteral(
        "INSERT INTO articu (codart, descart, stockini, pmpini) VALUES ('00001', 'Jamón', 2, 10);"
        "INSERT INTO linmovstock (codart, alm, e_s, cantidad, tipomov, tipodoc, fecha, numparte) VALUES"
        " ('00001', '01', 'S', 5, 'INV', 'CI', '2026-02-03', 2), ('00001', '01', 'E', 1.5, 'INV', 'CI', '2026-02-05', 3),"
        " ('00001', '01', 'E', 9, 'MOV', 'AL', '2026-02-04', 1)"));
    TMySQLdataset ds(p.oMySQL.get(), QStringLiteral("articu"));
    ASSERT_TRUE(ds.Open());
    TMantArticuTienda m(&ds);
    const TMarrayDataSet e = m.extractoStock(QStringLiteral("00001"));
    // Transfers between warehouses ("AL") are not movements of the article's stock.
    ASSERT_EQ(e.RecCount(), 3);
    QStringList aSaldos;
    for (int f = 1; f <= e.RecCount(); ++f)
        aSaldos << e.fieldGetFromRecno(e.fieldPos("saldo"), f).toDecimal().toSQL();
    EXPECT_EQ(aSaldos, (QStringList{QStringLiteral("2"), QStringLiteral("-3"), QStringLiteral("-1.5")}));
}

TEST_F(MaestrosPG, FichaDeArticuloConComposicionCodigosYBarras)
{
    ejecutar(QStringLiteral(
        "INSERT INTO articu (codart, descart, pvp1, lnomprima) VALUES ('C0001', 'Harina', 2, false),"
        " ('C0002', 'Bolsa', 1.5, true), ('C0003', 'Aceite', 4, false), ('C0004', 'Otro', 1, false);"
        "INSERT INTO cbarras (codart, linea, codart2) VALUES ('C0004', 1, '8410000000099');"
        "INSERT INTO provee (codigop, rsocialp) VALUES ('00001', 'Harinas del Sur');"
        "INSERT INTO familias (familia, familia1, familia2) VALUES ('01', 'Panadería', ''), ('0101', 'Panadería', 'Pan')"));
    VentanaGestion v(p, QStringLiteral("ZEDUDIDIZA"));
    auto* f = v.abrir<TFormArticuTienda>(QStringLiteral("FArticuMini"));
    ASSERT_NE(f, nullptr);
    TfrmPadreFicha2* pg = f->oPadre;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    EXPECT_EQ(f->texto("codart"), QStringLiteral("00001"));
    f->edit("descart")->setText(QStringLiteral("Pan de aceite"));
    f->edit("umedida")->setText(QStringLiteral("U"));
    // The family from the picker, with its names.
    ui.responderDialogo(DIALOGO_SELECFAM, [](QVariantMap& d) {
        d.insert("familia", QStringLiteral("0101"));
        d.insert("nombre", QStringLiteral("Panadería/Pan"));
        return 1;
    });
    f->oBtnFamilia->click();
    EXPECT_EQ(f->texto("familia"), QStringLiteral("0101"));
    EXPECT_EQ(f->oNombresFamilia->text(), QStringLiteral("Panadería/Pan"));
    // Only the active driver's fields take typing: the price, by default.
    EXPECT_TRUE(f->edit("pvp1")->isEnabled());
    EXPECT_FALSE(f->edit("porgana1")->isEnabled());
    f->aBolas[1]->click();
    EXPECT_TRUE(f->edit("porgana1")->isEnabled());
    EXPECT_FALSE(f->edit("pvp1")->isEnabled());
    f->aBolas[3]->click();

    // The composition: components priced by their tariff 1 ("Capturar").
    f->findChild<QCheckBox*>("ARTICU_captura")->setChecked(true);
    TZorvLineas& g = *f->oComposicion->oLineas;
    ASSERT_TRUE(teclear(g, 1, "codart", TValor("C0001")));
    ASSERT_TRUE(teclear(g, 1, "cantidad", TValor(DEC("3"))));
    g.add();
    ASSERT_TRUE(teclear(g, 2, "codart", TValor("C0002"))); // excluded raw material
    ASSERT_TRUE(teclear(g, 2, "cantidad", TValor(DEC("2"))));
    g.add();
    ASSERT_TRUE(teclear(g, 3, "codart", TValor("C0003")));
    ASSERT_TRUE(teclear(g, 3, "cantidad", TValor(DEC("1"))));
    g.add();
    EXPECT_FALSE(teclear(g, 4, "codart", TValor("00001"))); // the article itself
    EXPECT_TRUE(ui.vio(MSG_MISMO_PRODUCTO));
    EXPECT_FALSE(teclear(g, 4, "codart", TValor("ZZZ")));
    EXPECT_EQ(f->oMant.oTotales.nCantidad, DEC("4"));
    EXPECT_EQ(f->oMant.oTotales.nImporte, DEC("10"));
    QStringList aCuotas;
    for (int r = 1; r <= 3; ++r)
        aCuotas << g.getValueColByFila("compone", r).toDecimal().toSQL();
    EXPECT_EQ(aCuotas, (QStringList{QStringLiteral("75"), QStringLiteral("0"), QStringLiteral("25")}));
    // Sold by units: tariff 1 is the composition's amount; by weight its value per kilo.
    f->oMant.refrescarComposicion();
    EXPECT_EQ(f->oDs->get("pvp1").toDecimal(), DEC("10"));
    f->edit("umedida")->setText(QStringLiteral("KG"));
    f->oMant.refrescarComposicion();
    EXPECT_EQ(f->oDs->get("pvp1").toDecimal(), DEC("2.5"));
    EXPECT_EQ(f->oTotalImporte->text().isEmpty(), false);

    // Codes at suppliers and further barcodes.
    TZorvLineas& k = *f->oCodigop->oLineas;
    ASSERT_TRUE(teclear(k, 1, "codigop", TValor("00001")));
    EXPECT_EQ(k.get("rsocialp").toTexto().trimmed(), QStringLiteral("Harinas del Sur"));
    ASSERT_TRUE(teclear(k, 1, "sucod", TValor("H-25")));
    k.add();
    ASSERT_TRUE(teclear(k, 2, "codigop", TValor("00001")));
    EXPECT_FALSE(teclear(k, 2, "sucod", TValor("H-25")));
    EXPECT_TRUE(ui.vio(MSG_PROVEEDOR_CODIGO_REPETIDO));
    EXPECT_FALSE(teclear(k, 2, "codigop", TValor("99999")));
    TZorvLineas& b = *f->oCbarras->oLineas;
    EXPECT_FALSE(teclear(b, 1, "codart2", TValor("8410000000099")));
    EXPECT_TRUE(ui.vio(MSG_BARRAS_EN_OTRO + QStringLiteral("C0004")));
    ASSERT_TRUE(teclear(b, 1, "codart2", TValor("8410000000105")));
    b.add();
    EXPECT_FALSE(teclear(b, 2, "codart2", TValor("8410000000105")));
    EXPECT_TRUE(ui.vio(MSG_BARRAS_REPETIDO));
    CAPTURAR(v.w, QStringLiteral("ficha_articulo"));
    f->oPaginas->setCurrentIndex(1);
    g.goCelda(1, g.nColByNameField("cantidad")); // the cell button of the code column is the grid's own
    CAPTURAR(v.w, QStringLiteral("ficha_articulo_composicion"));

    // A new article saved with its composition: its substitutes are asked next.
    QStringList aDialogos;
    ui.responderDialogo(DLG_SUSTITUTOS, [&aDialogos](QVariantMap& d) {
        aDialogos << DLG_SUSTITUTOS + u':' + d.value("codart").toString();
        return 1;
    });
    ui.responder(true);
    TECLA(pg, Qt::Key_F10);
    EXPECT_EQ(aDialogos, QStringList{DLG_SUSTITUTOS + QStringLiteral(":00001")});
    EXPECT_EQ(sql("SELECT codart || '|' || descart || '|' || familia || '|' || pvp1::numeric(10,2) || '|' || fultmod FROM articu "
                  "WHERE codart = '00001'"),
              QStringLiteral("00001|Pan de aceite|0101|2.50|2026-03-10"));
    EXPECT_EQ(sql("SELECT string_agg(escanda || ':' || ficha || ':' || linea || ':' || codart || ':' || compone, ' ' "
                  "ORDER BY linea) FROM linesc"),
              QStringLiteral("00001:1:1:C0001:75.00 00001:1:2:C0002:0.00 00001:1:3:C0003:25.00"));
    EXPECT_EQ(sql("SELECT tesc || '|' || tkilos || '|' || valorkg FROM escanda WHERE escanda = '00001'"),
              QStringLiteral("10.000|4.000|2.500"));
    EXPECT_EQ(sql("SELECT string_agg(codigop || ':' || sucod || ':' || codart, ' ') FROM codigop"), QStringLiteral("00001:H-25:00001"));
    EXPECT_EQ(sql("SELECT codart || ':' || linea FROM cbarras WHERE codart2 = '8410000000105'"), QStringLiteral("00001:1"));
    TECLA(pg, Qt::Key_Escape); // the next new record, untouched: no question

    // Found again by the search, its composition with it; deleted with it.
    const long long nId = sql("SELECT id FROM articu WHERE codart = '00001'").toLongLong();
    ui.responderDialogo(DIALOGO_SCANART, [nId](QVariantMap& d) {
        d.insert("id", nId);
        d.insert("codart", QStringLiteral("00001"));
        return 1;
    });
    TECLA(pg, Qt::Key_B);
    ASSERT_TRUE(pg->lConsulta());
    EXPECT_EQ(f->texto("descart"), QStringLiteral("Pan de aceite"));
    EXPECT_EQ(f->oComposicion->oLineas->getNumFilas(), 3);
    // A saved article's substitutes and last prices open for it.
    aDialogos.clear();
    for (const QString& cDlg : {DLG_SUSTITUTOS, DLG_ULTPRECIOS})
        ui.responderDialogo(cDlg, [&aDialogos, cDlg](QVariantMap& d) {
            aDialogos << cDlg + u':' + d.value("codart").toString();
            return 1;
        });
    f->oBtnSustitutos->click();
    f->oBtnUltPrecios->click();
    EXPECT_EQ(aDialogos, (QStringList{DLG_SUSTITUTOS + QStringLiteral(":00001"), DLG_ULTPRECIOS + QStringLiteral(":00001")}));
    ejecutar(QStringLiteral("INSERT INTO escandasust (escanda, codart) VALUES ('00001', 'C0004')"));
    ui.responder(true);
    TECLA(pg, Qt::Key_E);
    EXPECT_EQ(sql("SELECT (SELECT count(*) FROM articu WHERE codart = '00001') + (SELECT count(*) FROM linesc) + "
                  "(SELECT count(*) FROM escanda) + (SELECT count(*) FROM escandasust) + (SELECT count(*) FROM codigop)"),
              QStringLiteral("0"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST_F(MaestrosPG, FichaDeArticuloCompleto)
{
    ejecutar(QStringLiteral("INSERT INTO provee (codigop, rsocialp) VALUES ('00003', 'Bebidas Norte')"));
    VentanaGestion v(p, QStringLiteral("ZEDUDIDIZA"));
    auto* f = v.abrir<TFormArticu>(QStringLiteral("FArticu"));
    ASSERT_NE(f, nullptr);
    TfrmPadreFicha2* pg = f->oPadre;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    EXPECT_EQ(f->texto("codart"), QStringLiteral("00001"));
    EXPECT_EQ(f->texto("ccventas"), QStringLiteral("700000001"));
    EXPECT_EQ(f->texto("cccompras"), QStringLiteral("600000001"));
    f->edit("descart")->setText(QStringLiteral("Agua mineral 1,5 l"));
    ui.responderDialogo(DIALOGO_SCANPRO, [](QVariantMap& d) {
        d.insert("codigop", QStringLiteral("00003"));
        return 1;
    });
    f->aBtnProv[1]->click();
    EXPECT_EQ(f->texto("prov2"), QStringLiteral("00003"));
    EXPECT_EQ(f->aNombresProv[1]->text(), QStringLiteral("Bebidas Norte"));
    f->findChild<QCheckBox*>("ARTICU_controls")->setChecked(true);
    EXPECT_FALSE(f->oBloqueStock->isHidden());
    f->oPaginas->setCurrentIndex(1);
    CAPTURAR(v.w, QStringLiteral("ficha_articulo_completo"));
    ui.responder(true);
    TECLA(pg, Qt::Key_F10);
    EXPECT_EQ(sql("SELECT codart || '|' || prov2 || '|' || ufventa || '|' || controls FROM articu"),
              QStringLiteral("00001|00003|2026-03-10|S"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST_F(MaestrosPG, DuplicarArticulosCongelados)
{
    ejecutar(QStringLiteral(
        "INSERT INTO articu (codart, descart, familia, pvp1, numtexto, numfoto) VALUES ('10002', 'Merluza', '14', 9.5, 3, 7),"
        " ('10051', 'Gamba', '14', 20, 0, 0), ('10052', 'Fuera', '14', 1, 0, 0), ('11002', 'Vieja', '99', 1, 4, 8);"
        "INSERT INTO textos (numtexto, texto) VALUES (3, 'rtf de merluza'), (4, 'rtf viejo');"
        "INSERT INTO fotos (numfoto, foto, file) VALUES (7, 'jpg merluza', 'merluza.jpg'), (8, 'jpg vieja', 'vieja.jpg');"
        "INSERT INTO escanda (escanda, ficha, tesc, tkilos) VALUES ('10002', 1, 5, 2), ('11002', 1, 1, 1);"
        "INSERT INTO linesc (escanda, ficha, linea, codart, cantidad) VALUES ('10002', 1, 1, 'X', 2), ('11002', 1, 1, 'Y', 1)"));
    TMySQLdataset ds(p.oMySQL.get(), QStringLiteral("articu"));
    ASSERT_TRUE(ds.Open());
    TMantArticuTienda m(&ds);
    EXPECT_EQ(m.duplicarCongelados(), 2);
    EXPECT_TRUE(ui.vio(MSG_DUPLICADOS.arg(2)));
    EXPECT_EQ(sql("SELECT string_agg(codart || '|' || descart || '|' || familia || '|' || pvp1::numeric(6,2), ' ' ORDER BY codart) "
                  "FROM articu WHERE codart LIKE '11%'"),
              QStringLiteral("11002|Merluza CONGELADO|1402|9.50 11051|Gamba CONGELADO|1402|20.00"));
    // The text copied under a new number, the old target's text gone; the composition copied.
    EXPECT_EQ(sql("SELECT convert_from(t.texto, 'UTF8') FROM articu a JOIN textos t ON t.numtexto = a.numtexto "
                  "WHERE a.codart = '11002' AND a.numtexto <> 3"),
              QStringLiteral("rtf de merluza"));
    EXPECT_EQ(sql("SELECT string_agg(convert_from(texto, 'UTF8'), '|' ORDER BY numtexto) FROM textos"),
              QStringLiteral("rtf de merluza|rtf de merluza"));
    EXPECT_EQ(sql("SELECT string_agg(codart || ':' || cantidad::numeric(6,0), ' ') FROM linesc WHERE escanda = '11002'"),
              QStringLiteral("X:2"));
    EXPECT_EQ(sql("SELECT tesc::numeric(6,0) FROM escanda WHERE escanda = '11002'"), QStringLiteral("5"));
    // The photo copied under a number of its own (deleting one article must
    // not take the other's picture), the old target's photo gone.
    EXPECT_EQ(sql("SELECT (a.numfoto NOT IN (0, 7))::text || '|' || convert_from(f.foto, 'UTF8') || '|' || f.file "
                  "FROM articu a JOIN fotos f ON f.numfoto = a.numfoto WHERE a.codart = '11002'"),
              QStringLiteral("true|jpg merluza|merluza.jpg"));
    EXPECT_EQ(sql("SELECT string_agg(file, '|' ORDER BY numfoto) FROM fotos"), QStringLiteral("merluza.jpg|merluza.jpg"));
    EXPECT_EQ(sql("SELECT numfoto FROM articu WHERE codart = '11051'"), QStringLiteral("0"));
}

// F10 inside the main window saves once: the key is not handed back to the
// page, which would ask at once to save the next new record.
TEST_F(MaestrosPG, F10GuardaUnaSolaVez)
{
    VentanaGestion v(p, QStringLiteral("ZEDUDIDIZA"));
    auto* f = v.abrir<TFormArticu>(QStringLiteral("FArticu"));
    ASSERT_NE(f, nullptr);
    TfrmPadreFicha2* pg = f->oPadre;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    f->edit("descart")->setText(QStringLiteral("Agua mineral"));
    ui.olvidar();
    ui.responder(true);
    // Typed in an edit, as a user does: the key goes up from there.
    f->edit("descart")->setFocus();
    TECLA(f->edit("descart"), Qt::Key_F10);
    EXPECT_EQ(sql("SELECT count(*) FROM articu"), QStringLiteral("1"));
    EXPECT_EQ(ui.vistos().size(), 1u); // the one "¿Desea Grabar?"
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// Back at the start menu, or on a new card, nothing of the article shown
// before stays: its family's names, its costs, its composition and totals.
TEST_F(MaestrosPG, FichaEnBlancoSinElArticuloAnterior)
{
    ejecutar(QStringLiteral(
        "INSERT INTO familias (familia, familia1, familia2) VALUES ('01', 'Panadería', ''), ('0101', 'Panadería', 'Pan');"
        "INSERT INTO articu (codart, descart, pvp1, familia, pmpini, stockini) VALUES ('00001', 'Pan de aceite', 2.5, '0101', 1.25, 4),"
        " ('C0001', 'Harina', 2, '', 0, 0);"
        "INSERT INTO escanda (escanda, tesc, tkilos) VALUES ('00001', 6, 3);"
        "INSERT INTO linesc (escanda, ficha, linea, codart, cantidad, compone) VALUES ('00001', 1, 1, 'C0001', 3, 100);"
        "UPDATE articu SET ufventa = '2020-01-01', ufcompra = '2020-01-01' WHERE codart = '00001';"
        "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, codart, cantidad, precio, tlinea, fechamov) VALUES "
        "('SV', 'T1', 7, 1, '00001', 1, 2.5, 2.5, '2026-03-05'), ('EC', 'A', 1, 1, '00001', 4, 1, 4, '2026-02-01')"));
    VentanaGestion v(p, QStringLiteral("ZEDUDIDIZA"));
    auto* f = v.abrir<TFormArticuTienda>(QStringLiteral("FArticuMini"));
    ASSERT_NE(f, nullptr);
    TfrmPadreFicha2* pg = f->oPadre;
    const long long nId = sql("SELECT id FROM articu WHERE codart = '00001'").toLongLong();
    auto buscar = [&] {
        ui.responderDialogo(DIALOGO_SCANART, [nId](QVariantMap& d) {
            d.insert("id", nId);
            d.insert("codart", QStringLiteral("00001"));
            return 1;
        });
        TECLA(pg, Qt::Key_B);
        ASSERT_TRUE(pg->lConsulta());
        ASSERT_EQ(f->oNombresFamilia->text(), QStringLiteral("Panadería/Pan"));
        ASSERT_EQ(f->oComposicion->oLineas->getNumFilas(), 1);
        ASSERT_FALSE(f->oPmp->text().trimmed().isEmpty());
        // The last sale and purchase of the documents, a counter ticket's
        // included (the stored column keeps the day the article was made).
        EXPECT_EQ(f->edit("ufventa")->value().toDate(), QDate(2026, 3, 5));
        EXPECT_EQ(f->edit("ufcompra")->value().toDate(), QDate(2026, 2, 1));
    };
    auto enBlanco = [&](const char* cCuando) {
        SCOPED_TRACE(cCuando);
        EXPECT_TRUE(f->texto("descart").trimmed().isEmpty());
        EXPECT_TRUE(f->oNombresFamilia->text().isEmpty()) << f->oNombresFamilia->text().toStdString();
        EXPECT_EQ(f->oPmp->valor(), TDecimal(0));
        EXPECT_LE(f->oComposicion->oLineas->getNumFilas(), 1);
        EXPECT_TRUE(f->oComposicion->oLineas->getValueColByFila("codart", 1).toTexto().trimmed().isEmpty());
        EXPECT_TRUE(f->oTotalImporte->text().trimmed().isEmpty() || f->oTotalImporte->text().trimmed() == u"0,00" ||
                    f->oTotalImporte->text().trimmed() == u"0.00")
            << f->oTotalImporte->text().toStdString();
    };
    buscar();
    TECLA(pg, Qt::Key_Escape); // back to the start menu
    ASSERT_TRUE(pg->lMenuInicio());
    enBlanco("menú inicio");
    CAPTURAR(v.w, QStringLiteral("ficha_articulo_en_blanco"));
    buscar();
    TECLA(pg, Qt::Key_Escape);
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    enBlanco("nuevo");
    ui.responder(true);
    TECLA(pg, Qt::Key_Escape);
}
