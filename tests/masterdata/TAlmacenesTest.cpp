// Warehouses on the real server: the terminal's warehouse created when the
// company has none (or when the terminal names one that is missing), the
// central warehouse of two blanks that cannot be deleted, the pick list,
// the list dialog's buttons with the option's letter, and the stock of an
// article per warehouse with its totals.
#include "MaestrosPrueba.h"
#include "PantallasPrueba.h"

#include "masterdata/TAlmacenes.h"
#include "masterdata/TMantAlmacenes.h"
#include "masterdata/forms/TAccionesMaestrosQt.h"
#include "masterdata/forms/TFormMantAlmacenes.h"
#include "masterdata/forms/TFormStockAlmacenes.h"
#include "ui/TBrowse.h"

#include <QLabel>
#include <QPushButton>

class AlmacenesPG : public MaestrosPG {
protected:
    void terminal(const QString& cAlm)
    {
        ejecutarConfig(QStringLiteral("INSERT INTO confitpv (nidpc, calm) VALUES ('%1', '%2')").arg(TERMINAL_PRUEBA, cAlm));
    }
    QString lista() const
    {
        return sql(QStringLiteral("SELECT string_agg('[' || alm || ']' || nombre, ',' ORDER BY alm) FROM almacenes"));
    }
};

TEST_F(AlmacenesPG, ElAlmacenDelTerminalSeCreaCuandoFalta)
{
    ejecutar(QStringLiteral("DELETE FROM almacenes"));
    {
        // No terminal row: the central warehouse.
        TAlmacenes a;
        EXPECT_EQ(lista(), QStringLiteral("[  ]Almacén CENTRAL"));
        EXPECT_EQ(a.geTAlmacenesTerminal(), CODIGO_CENTRAL);
        EXPECT_EQ(a.oMem.RecCount(), 1);
    }
    ejecutar(QStringLiteral("DELETE FROM almacenes"));
    terminal(QStringLiteral("03"));
    TAlmacenes a;
    EXPECT_EQ(lista(), QStringLiteral("[03]Nuevo Almacen [ 03 ]"));
    // The terminal is moved to a warehouse that does not exist: the first
    // getDefault creates it, once.
    ejecutarConfig(QStringLiteral("UPDATE confitpv SET calm = 'B1'"));
    EXPECT_EQ(a.getDefault(), QStringLiteral("B1"));
    EXPECT_EQ(a.getDefault(), QStringLiteral("B1"));
    EXPECT_EQ(lista(), QStringLiteral("[03]Nuevo Almacen [ 03 ],[B1]Nuevo Almacen [ B1 ]"));
    EXPECT_EQ(a.getNombreAlmacen(), QStringLiteral("Nuevo Almacen [ B1 ]"));
    EXPECT_EQ(a.getNombreAlmacen(QStringLiteral("ZZ")), QString());
    EXPECT_EQ(a.getAalmacenes(), (QStringList{QStringLiteral("03"), QStringLiteral("B1")}));
}

TEST_F(AlmacenesPG, ExisteAltaBajaYElCentral)
{
    ejecutar(QStringLiteral("DELETE FROM almacenes; INSERT INTO almacenes (alm, nombre) VALUES ('01', 'Tienda')"));
    terminal(QStringLiteral("01"));
    TAlmacenes a;
    struct Caso {
        const char* cCodigo;
        bool lExiste;
    } const aCasos[] = {{"", false}, {"  ", false}, {"01", true}, {" 01 ", true}, {"02", false}, {"0'", false}};
    for (const Caso& c : aCasos)
        EXPECT_EQ(a.isExist(QString::fromLatin1(c.cCodigo)), c.lExiste) << c.cCodigo;
    EXPECT_TRUE(a.add(CODIGO_CENTRAL));
    EXPECT_TRUE(a.isExist(QStringLiteral("  ")));
    EXPECT_FALSE(a.isExist(QString()));
    EXPECT_TRUE(a.add(QStringLiteral("0'"), QStringLiteral("Con comilla")));
    EXPECT_TRUE(a.isExist(QStringLiteral("0'")));
    EXPECT_TRUE(a.modi(QStringLiteral("0'"), QStringLiteral("Almacén de O'Brien")));
    EXPECT_FALSE(a.modi(QStringLiteral("99"), QStringLiteral("Nadie")));
    EXPECT_EQ(lista(), QStringLiteral("[  ]Almacén CENTRAL,[0']Almacén de O'Brien,[01]Tienda"));

    // The central warehouse stays, whatever is asked.
    EXPECT_FALSE(a.del(QStringLiteral("  ")));
    EXPECT_TRUE(ui.vio(MSG_NO_BORRAR_CENTRAL));
    // Deleting takes the code from this terminal; another terminal, which may
    // work in another company with a warehouse of the same code, keeps it.
    ejecutarConfig(QStringLiteral("INSERT INTO confitpv (nidpc, calm) VALUES ('OTRO', '01')"));
    EXPECT_TRUE(a.del(QStringLiteral("01")));
    EXPECT_EQ(bd.valor(QStringLiteral("SELECT string_agg(nidpc, ',') FROM vantora_config.confitpv "
                                      "WHERE trim(calm) = '01'")),
              QStringLiteral("OTRO"));
    EXPECT_EQ(a.geTAlmacenesTerminal(), CODIGO_CENTRAL);
    EXPECT_FALSE(a.del(QStringLiteral("01")));
}

TEST_F(AlmacenesPG, ListaDeEleccionYSalidaDelCampo)
{
    ejecutar(QStringLiteral("DELETE FROM almacenes; INSERT INTO almacenes (alm, nombre) VALUES ('  ', 'Almacén CENTRAL'),"
                            " ('01', 'Tienda')"));
    TAlmacenes a;
    // The central warehouse is chosen by its row: its code is blanks.
    ui.responderDialogo(TAlmacenes::DIALOGO_LISTA, [](QVariantMap& d) {
        EXPECT_EQ(d.value("titulo").toString(), TITULO_ALMACENES);
        EXPECT_EQ(d.value("cabeceras").toStringList(), (QStringList{QStringLiteral("ALMACEN"), QStringLiteral("Descripción")}));
        EXPECT_EQ(d.value("filas").toList().size(), 2);
        d.insert("valor", QString());
        d.insert("fila", 1);
        return 1;
    });
    EXPECT_EQ(a.selectAlmacen(), CODIGO_CENTRAL);

    struct Caso {
        const char* cTecleado;
        int nEleccion; // 0: no list expected; -1: cancelled; n: row n
        bool lAceptado;
        const char* cQueda;
    } const aCasos[] = {
        {"", 0, true, ""}, {"01", 0, true, "01"}, {"  ", 0, true, "  "}, {"77", 2, true, "01"}, {"77", -1, false, "77"},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cTecleado);
        if (c.nEleccion != 0)
            ui.responderDialogo(TAlmacenes::DIALOGO_LISTA, [n = c.nEleccion](QVariantMap& d) {
                if (n < 0)
                    return 2;
                d.insert("fila", n);
                return 1;
            });
        QString cEdit = QString::fromLatin1(c.cTecleado);
        EXPECT_EQ(a.onExitEdit(cEdit), c.lAceptado);
        EXPECT_EQ(cEdit, QString::fromLatin1(c.cQueda));
    }
    EXPECT_TRUE(ui.sinRespuestasPendientes());

    ejecutar(QStringLiteral("DELETE FROM almacenes"));
    a.load();
    EXPECT_EQ(a.selectAlmacen(), QString());
    EXPECT_TRUE(ui.vio(MSG_SIN_ALMACENES));
}

TEST_F(AlmacenesPG, DialogoDeAlmacenesConLaLetraDeLaOpcion)
{
    ejecutar(QStringLiteral("DELETE FROM almacenes; INSERT INTO almacenes (alm, nombre) VALUES ('  ', 'Almacén CENTRAL'),"
                            " ('01', 'Tienda del centro')"));
    TAlmacenes a;
    TFormMantAlmacenes f(&a);
    ASSERT_EQ(f.oBrw->nLen(), 2);
    // New: a code of one character, an existing one, then a good one.
    ui.responderEdit(QStringLiteral("1"));
    f.oBtnNueva->click();
    EXPECT_TRUE(ui.vio(MSG_ALMACEN_DOS));
    ui.responderEdit(QStringLiteral("01"));
    f.oBtnNueva->click();
    EXPECT_TRUE(ui.vio(MSG_ALMACEN_EXISTE));
    ui.responderEdit(QStringLiteral("02"));
    ui.responderEdit(QStringLiteral("Nave de Getafe"));
    f.oBtnNueva->click();
    EXPECT_TRUE(ui.vio(MSG_DESCRIPCION_ALMACEN.arg(QStringLiteral("02"))));
    EXPECT_EQ(f.oBrw->nLen(), 3);
    // Rename the selected row.
    f.oBrw->GoTo(3);
    ui.responderEdit(QStringLiteral("Nave de Leganés"));
    f.oBtnModificar->click();
    EXPECT_EQ(sql("SELECT nombre FROM almacenes WHERE alm = '02'"), QStringLiteral("Nave de Leganés"));
    // Delete: two questions; a "no" to the second keeps it.
    f.oBrw->GoTo(3);
    ui.responder(true);
    ui.responder(false);
    f.oBtnBorrar->click();
    EXPECT_EQ(sql("SELECT count(*) FROM almacenes WHERE alm = '02'"), QStringLiteral("1"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    f.oBrw->GoTo(3);
    ui.responder(true);
    ui.responder(true);
    f.oBtnBorrar->click();
    EXPECT_EQ(sql("SELECT count(*) FROM almacenes WHERE alm = '02'"), QStringLiteral("0"));
    EXPECT_TRUE(ui.vio(MSG_QUITAR_ALMACEN_TERMINALES.arg(QStringLiteral("02"))));
    // The central warehouse: refused before any question.
    f.oBrw->GoTo(1);
    ui.olvidar();
    f.oBtnBorrar->click();
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto, MSG_NO_BORRAR_CENTRAL);
    CAPTURAR(f, QStringLiteral("almacenes"));

    struct Letra {
        const char* c;
        bool lNueva, lModi;
    } const aLetras[] = {{"", true, true}, {"C", false, false}, {"M", false, true}, {"N", true, false}};
    for (const Letra& l : aLetras) {
        TFormMantAlmacenes g(&a, QString::fromLatin1(l.c));
        EXPECT_EQ(g.oBtnNueva->isEnabled(), l.lNueva) << l.c;
        EXPECT_EQ(g.oBtnModificar->isEnabled(), l.lModi) << l.c;
        EXPECT_EQ(g.oBtnBorrar->isEnabled(), l.lModi) << l.c;
    }
}

// Two terminals delete the same warehouse: the second is told it is gone,
// once, and its list no longer shows it.
TEST_F(AlmacenesPG, BorradoDesdeOtroTerminalMientrasSeDecide)
{
    ejecutar(QStringLiteral("DELETE FROM almacenes; INSERT INTO almacenes (alm, nombre) VALUES ('  ', 'Almacén CENTRAL'),"
                            " ('02', 'Nave')"));
    TAlmacenes a;
    TFormMantAlmacenes f(&a);
    ASSERT_EQ(f.oBrw->nLen(), 2);
    ejecutar(QStringLiteral("DELETE FROM almacenes WHERE alm = '02'"));
    f.oBrw->GoTo(2);
    ui.responder(true);
    ui.responder(true);
    ui.olvidar();
    f.oBtnBorrar->click();
    ASSERT_EQ(ui.vistos().size(), 3u);
    EXPECT_EQ(ui.vistos().back().texto, MSG_ALMACEN_YA_NO_EXISTE.arg(QStringLiteral("02")));
    EXPECT_EQ(f.oBrw->nLen(), 1);
    EXPECT_FALSE(a.isExist(QStringLiteral("02")));
}

TEST_F(AlmacenesPG, StockPorAlmacenesConSusTotales)
{
    ejecutar(QStringLiteral(
        "DELETE FROM almacenes; INSERT INTO almacenes (alm, nombre) VALUES ('  ', 'Almacén CENTRAL'), ('01', 'Tienda');"
        "INSERT INTO articu (codart, descart, stockini) VALUES ('00001', 'Jamón', 10), ('00002', 'Sin movimientos', 0);"
        "INSERT INTO linmovstock (codart, alm, e_s, cantidad, unidades, tipomov, tipodoc, fecha, numparte) VALUES"
        " ('00001', '01', 'E', 5.5, 2, 'MOV', 'AL', '2026-02-01', 1), ('00001', '  ', 'S', 5.5, 2, 'MOV', 'AL', '2026-02-01', 1),"
        " ('00001', '01', 'S', 1.25, 1, 'INV', 'CI', '2026-02-03', 2)"));
    TAlmacenes a;
    TFormStockAlmacenes f(&a, QStringLiteral("00001"));
    ASSERT_TRUE(f.hayMovimientos());
    EXPECT_EQ(f.oTitulo->text(), QStringLiteral("00001 - Jamón"));
    ASSERT_EQ(f.aFilas.size(), 2);
    // Each warehouse's row as the view sums it, and the totals of every row.
    EXPECT_EQ(f.aFilas[1].value(1).toTexto(), QStringLiteral("Tienda"));
    EXPECT_EQ(f.aFilas[1].value(4).toDecimal(), DEC("4.25"));
    EXPECT_EQ(f.aTotales.value(0).toDecimal(), DEC(qPrintable(sql("SELECT sum(tentradas) FROM vstockalmacenes WHERE codart='00001'"))));
    EXPECT_EQ(f.aTotales.value(2).toDecimal(), DEC("8.75"));
    EXPECT_EQ(f.aTotales.value(5).toDecimal(), DEC("-1"));
    CAPTURAR(f, QStringLiteral("stock_almacenes"));

    TFormStockAlmacenes g(&a, QStringLiteral("00002"));
    EXPECT_FALSE(g.hayMovimientos());
    EXPECT_EQ(g.mostrar(), IDCANCEL);
    EXPECT_TRUE(ui.vio(MSG_SIN_MOVIMIENTOS));
}

TEST_F(AlmacenesPG, ElContextoGlobalTieneSusAlmacenes)
{
    INSTALARMAESTROSQT();
    terminal(QStringLiteral("07"));
    p.loadAlmacenes();
    ASSERT_NE(p.oAlmacenes, nullptr);
    EXPECT_EQ(p.oAlmacenes->getDefault(), QStringLiteral("07"));
    EXPECT_EQ(sql("SELECT nombre FROM almacenes WHERE alm = '07'"), QStringLiteral("Nuevo Almacen [ 07 ]"));
}
