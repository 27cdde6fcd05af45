// The last purchase and sale prices of an article with the progress chart,
// and the substitute raw materials of a manufactured article.
#include "MaestrosPrueba.h"
#include "PantallasPrueba.h"

#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TUltimosPrecios.h"
#include "masterdata/forms/TFormMantSustitutos.h"
#include "masterdata/forms/TFormUltimosPreciosC.h"
#include "reports/forms/TXgrafica.h"

#include <QTableWidget>

// Only the 30 newest movements come back, newest first: 45 purchases from P1 give the last 30, i =
// 45 down to 16.
TEST_F(MaestrosPG, UltimosPreciosLosTreintaMasRecientes)
{
    ejecutar("INSERT INTO provee (codigop, rsocialp) VALUES ('P1', 'Harinas del Sur'), ('P2', 'Otro')");
    // 45 purchases of one article over 45 days (the quantity is 0 on the 40th), one of another supplier.
    for (int i = 1; i <= 45; ++i)
        ejecutar(QString("INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriealb, numalb, codart, cantidad, "
                         "precio, tlinea, tlineaii, iva) VALUES ('EC', 'P1', DATE '2026-01-01' + %1, 'A', %1, '00001', "
                         "%2, %1, %1 * 2, %1 * 2.42, 21)")
                     .arg(i)
                     .arg(i == 40 ? 0 : 2));
    // The P2 purchase with invoice B/9 is the newest of all suppliers. The SV line is the only
    // sale.
    ejecutar("INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriefac, numfac, codart, cantidad, tlinea) "
             "VALUES ('EC', 'P2', '2026-03-01', 'B', 9, '00001', 1, 100), ('SV', 'P1', '2026-03-01', '', 0, '00001', 1, 5)");
    const auto a = ULTIMOSPRECIOS(p.oMySQL.get(), "00001", "P1", true);
    ASSERT_EQ(a.size(), 30);
    // 2026-01-01 + 45 = 2026-02-15, and + 16 = 2026-01-17.
    EXPECT_EQ(a.first().fecha, QDate(2026, 2, 15));
    EXPECT_EQ(a.last().fecha, QDate(2026, 1, 17));
    EXPECT_EQ(a.first().cAlbaran, "A/45");
    EXPECT_EQ(a.first().cFactura, "");
    EXPECT_EQ(a.first().nPUnidad, DEC("45"));
    // 45 × 2.42 = 108.9, divided by quantity 2, gives 54.45.
    EXPECT_EQ(a.first().nPUnidad2, DEC("54.45"));
    EXPECT_EQ(a.first().cTercero, "P1 - Harinas del Sur");
    // Quantity 0: unit prices 0.
    EXPECT_EQ(a[5].cantidad, DEC("0"));
    EXPECT_EQ(a[5].nPUnidad, DEC("0"));
    EXPECT_EQ(a[5].nPUnidad2, DEC("0"));
    // All suppliers; sales apart; no article, nothing.
    EXPECT_EQ(ULTIMOSPRECIOS(p.oMySQL.get(), "00001", "", true).first().cFactura, "B/9");
    EXPECT_EQ(ULTIMOSPRECIOS(p.oMySQL.get(), "00001", "", false).size(), 1);
    EXPECT_TRUE(ULTIMOSPRECIOS(p.oMySQL.get(), "", "", true).isEmpty());
    // The dialog: the chart from the 30th newest to the newest.
    TFormUltimosPreciosC f(p.oMySQL.get(), "00001", "", "P1");
    EXPECT_EQ(f.oBrw->rowCount(), 30);
    const TModeloGrafica& m = f.oGrafica->modelo();
    EXPECT_EQ(m.nTypeGraf, TModeloGrafica::LINEAS);
    EXPECT_EQ(m.cTitulo, TIT_PROGRESO_PRECIO);
    ASSERT_EQ(m.nElemY(), 30);
    // The chart runs from oldest to newest, so it starts at i = 16 (unit price 16) and ends at 45.
    EXPECT_EQ(m.aNvaly().first(), DEC("16"));
    EXPECT_EQ(m.aNvaly().last(), DEC("45"));
    EXPECT_EQ(m.aCtxtx().first(), "E");
    EXPECT_EQ(m.aCtxtx().last(), "F");
    CAPTURAR(f, "TFormUltimosPreciosC");
}

TEST_F(MaestrosPG, SustitutosSinElMismoNiRepetidos)
{
    ejecutar("INSERT INTO articu (codart, descart) VALUES ('00010', 'Chorizo'), ('00020', 'Pimentón'), "
             "('00021', 'Pimentón picante')");
    TMantSustitutos m(p.oMySQL.get(), "00010");
    struct Caso {
        const char* cCodigo;
        bool lOk;
        QString cMensaje;
    };
    // Cases run in order: the fourth repeats the second's code once that code is stored, and the
    // third is the article itself.
    for (const Caso& c : {Caso{"00021", true, ""}, Caso{"00020", true, ""}, Caso{"00010", false, MSG_SUSTITUTO_MISMO},
                          Caso{"00020", false, MSG_SUSTITUTO_EXISTE}}) {
        SCOPED_TRACE(c.cCodigo);
        ui.olvidar();
        // The search dialog is answered with the case's code and accepted (return 1).
        ui.responderDialogo(DIALOGO_SCANART, [&](QVariantMap& d) {
            d.insert("codart", c.cCodigo);
            return 1;
        });
        EXPECT_EQ(m.nuevo(), c.lOk);
        if (!c.lOk) {
            EXPECT_TRUE(ui.vio(c.cMensaje));
        }
    }
    // The list is ordered by code, 00020 before 00021.
    const auto a = m.lista();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].codart, "00020");
    EXPECT_EQ(a[1].descart, "Pimentón picante");
    TFormMantSustitutos f(p.oMySQL.get(), "00010");
    EXPECT_EQ(f.oBrw->rowCount(), 2);
    CAPTURAR(f, "TFormMantSustitutos");
    // This answers yes to the deletion question that borrar asks.
    ui.responder(true);
    EXPECT_TRUE(m.borrar("00020"));
    EXPECT_TRUE(ui.vio(MSG_BORRAR_SUSTITUTO.arg("00020")));
    // After the deletion only 00021 is left for 00010.
    EXPECT_EQ(sql("SELECT string_agg(codart, ',') FROM escandasust WHERE escanda = '00010'"), "00021");
}
