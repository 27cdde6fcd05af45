// Sizes and colours: the value lists of the properties, the grid of an
// article's variants with their codes and stock, the sub-articles it
// creates (once), the purchase entry by cells and the property list.
#include "MaestrosPrueba.h"
#include "PantallasPrueba.h"

#include "masterdata/TTallas.h"
#include "masterdata/forms/TFormMantTallas.h"
#include "masterdata/forms/TPanelTablaTallas.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

class Tallas : public MaestrosPG {
protected:
    void SetUp() override
    {
        MaestrosPG::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The stored lists mix CRLF and LF line ends, blank lines and padded values. The first
        // list must still yield S, M and L.
        ejecutar("INSERT INTO tallas (nombre, valores) VALUES ('Tallas', E'S\\r\\n M \\r\\n\\r\\nL'), "
                 "('Colores', E'Blanco\\nVerde')");
        ejecutar("INSERT INTO articu (codart, descart, pvp1, familia, propiedad1, propiedad2) "
                 "VALUES ('325', 'Camiseta', 9.95, '01', 'Tallas', 'Colores')");
    }
};

} // namespace

TEST_F(Tallas, LaRejillaTieneLosCodigosYElStockDeCadaCelda)
{
    // Values are trimmed, empty lines dropped, and the rest numbered in order from 01.
    EXPECT_EQ(TTablaTallas::valoresDeTexto("S\r\n M \r\n\r\nL"),
              (TValoresPropiedad{{"01", "S"}, {"02", "M"}, {"03", "L"}}));
    EXPECT_TRUE(TTablaTallas::getArrayFromPropiedad(p.oMySQL.get(), "No existe").isEmpty());
    // Stock of (M, Verde) through a stock part.
    ejecutar("INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, tipodoc, codart, cantidad, fecha) "
             "VALUES ('E', 'INV', 1, 1, 'CI', '3250202', 7, '2026-03-01')");
    // A cell's code is the base code, then the size number, then the colour number. So 3250202 is
    // 325 with M (02) and Verde (02).
    TTablaTallas t(p.oMySQL.get());
    ASSERT_TRUE(t.loadBrowse("325"));
    ASSERT_EQ(t.numTallas(), 3);
    ASSERT_EQ(t.numColores(), 2);
    // Cells are zero-based, size first: (1, 1) is M and Verde, and (0, 1) is S and Verde.
    EXPECT_EQ(t.celda(1, 1).cCodigo, "3250202");
    EXPECT_EQ(t.getDescripcionNueva(1, 1), "Camiseta M Verde");
    EXPECT_TRUE(t.celda(1, 1).lMovimientos);
    EXPECT_EQ(t.celda(1, 1).nStock, DEC("7"));
    // (0, 0), S and Blanco, has no stock part, so it shows no movements.
    EXPECT_FALSE(t.celda(0, 0).lMovimientos);
    EXPECT_EQ(t.nStockTotal, DEC("7"));
    // With true, the text adds the marker for a cell without movements.
    EXPECT_EQ(t.textoCelda(0, 1, true), "3250102 - Camiseta S Verde * SIN movimientos *");
    // The cell's article is created once, a copy of the base.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(t.creaSubArticulo(1, 1));
    // One row only, copying the base's description, price and family, marked istallacolor, and
    // left with an empty propiedad1.
    EXPECT_EQ(sql("SELECT count(*) || '|' || max(descart) || '|' || max(pvp1) || '|' || max(familia) || '|' || "
                  "bool_and(istallacolor) || '|' || max(propiedad1) FROM articu WHERE codart = '3250202'"),
              "1|Camiseta M Verde|9.950000|01|true|");
    // No grid without both lists.
    ejecutar("INSERT INTO articu (codart, descart, propiedad1) VALUES ('400', 'Gorra', 'Tallas')");
    // Gorra has only a size list: no grid, no codes, and no message.
    EXPECT_FALSE(t.loadBrowse("400"));
    EXPECT_TRUE(t.aCodigos.isEmpty());
    EXPECT_TRUE(ui.vistos().empty());
}

TEST_F(Tallas, UnCodigoBaseLargoSeRechazaEnVezDeCortarse)
{
    // 10 characters and four digits would not fit the 13 of a code: two
    // cells would share one article.
    ejecutar("INSERT INTO articu (codart, descart, propiedad1, propiedad2) "
             "VALUES ('1234567890', 'Largo', 'Tallas', 'Colores'), ('123456789', 'Justo', 'Tallas', 'Colores')");
    TTablaTallas t(p.oMySQL.get());
    // A code has 13 characters and the two numbers take 4, so the base may have at most 9. The
    // ten-character base is refused with that limit in the message.
    EXPECT_FALSE(t.loadBrowse("1234567890"));
    EXPECT_TRUE(ui.vio(MSG_CODIGO_BASE_LARGO.arg("1234567890").arg(9)));
    EXPECT_TRUE(t.aCodigos.isEmpty());
    ui.olvidar();
    // Nine characters fit exactly: base, L (03) and Verde (02) make the 13 characters.
    ASSERT_TRUE(t.loadBrowse("123456789"));
    EXPECT_EQ(t.celda(2, 1).cCodigo, "1234567890302");
    EXPECT_TRUE(ui.vistos().empty());
}

TEST_F(Tallas, LaCompraDevuelveLasCeldasConCantidadColumnaAColumna)
{
    TFormTallasCompra f(p.oMySQL.get(), "325");
    TPanelTablaTallas* g = f.oPanel;
    // The purchase grid puts sizes in columns and colours in rows, so item(row, column) is
    // (colour, size).
    ASSERT_EQ(g->oBrw->columnCount(), 3);
    ASSERT_EQ(g->oBrw->rowCount(), 2);
    // Typed in the cells: (L, Blanco) 2, (S, Verde) 5, (M, Blanco) 0.
    g->oBrw->item(0, 2)->setText("2");
    g->oBrw->item(1, 0)->setText("5");
    g->oBrw->item(0, 1)->setText("0");
    // Row 1, column 0 is Verde and S. The label adds the 5 typed there.
    g->ClickCelda(1, 0);
    EXPECT_EQ(g->oLabel->text(), "3250102 - Camiseta S Verde  ( Unidades Compra: 5 ) * SIN movimientos *");
    CAPTURAR(f, "TFormTallasCompra");
    // Only cells with a quantity are returned, column by column: S before L, so 3250102 comes
    // before 3250301. The zero in (M, Blanco) is dropped. Only those two sub-articles are created.
    f.comprar();
    EXPECT_EQ(f.aDev, (QList<QPair<QString, TDecimal>>{{"3250102", DEC("5")}, {"3250301", DEC("2")}}));
    EXPECT_EQ(sql("SELECT string_agg(codart, ',' ORDER BY codart) FROM articu WHERE istallacolor"), "3250102,3250301");
    // The touch choice creates the chosen one.
    TFormTallasTactil t(p.oMySQL.get(), "325");
    // Row 1, column 1 is Verde and M. aceptar returns its code and creates that article.
    t.oPanel->ClickCelda(1, 1);
    EXPECT_EQ(t.aceptar(), "3250202");
    EXPECT_EQ(sql("SELECT count(*) FROM articu WHERE codart = '3250202'"), "1");
    CAPTURAR(t, "TFormTallasTactil");
}

TEST_F(Tallas, MantenimientoDePropiedades)
{
    // Both properties of 325 now name Tallas, so a rename must reach both columns.
    ejecutar("UPDATE articu SET propiedad2 = 'Tallas' WHERE codart = '325'");
    TMantTallas m(p.oMySQL.get());
    EXPECT_EQ(m.nombres(), (QStringList{"Colores", "Tallas"}));
    struct Caso {
        const char* cAnterior;
        const char* cNombre;
        bool lOk;
        QString cMensaje;
    };
    // The cases cover a blank name, a new name that is already taken, a rename onto an existing
    // name, a valid new name, a valid rename, and a rename of a property that does not exist.
    const QList<Caso> aCasos{
        {"", "  ", false, MSG_NOMBRE_PROPIEDAD_BLANCO},
        {"", "Colores", false, MSG_PROPIEDAD_EXISTE},
        {"Tallas", "Colores", false, MSG_PROPIEDAD_EXISTE},
        {"", "Mangas", true, ""},
        {"Tallas", "Medidas", true, ""},
        {"Borrada", "Otra", false, MSG_PROPIEDAD_ELIMINADA},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        ui.olvidar();
        // The values are stored trimmed line by line with blank lines dropped, as the check on
        // Mangas below shows.
        EXPECT_EQ(m.guardar(c.cAnterior, c.cNombre, "Corta\r\n\r\n Larga "), c.lOk);
        if (c.cMensaje.isEmpty())
            EXPECT_TRUE(ui.vistos().empty());
        else
            EXPECT_TRUE(ui.vio(c.cMensaje));
    }
    EXPECT_EQ(m.valores("Mangas"), "Corta\r\nLarga");
    // The rename reached both property columns of the articles.
    EXPECT_EQ(sql("SELECT propiedad1 || '/' || propiedad2 FROM articu WHERE codart = '325'"), "Medidas/Medidas");
    // eliminar asks before deleting, and the answer given is yes.
    ui.responder(true);
    EXPECT_TRUE(m.eliminar("Mangas"));
    EXPECT_TRUE(ui.vio(MSG_ELIMINAR_PROPIEDAD.arg("Mangas")));
    EXPECT_EQ(m.nombres(), (QStringList{"Colores", "Medidas"}));
    // The screens.
    TFormMantTallas f(p.oMySQL.get());
    // Two properties remain, Colores and Medidas. The values shown are those of Colores, the first
    // in name order.
    ASSERT_EQ(f.oLista->count(), 2);
    EXPECT_EQ(f.oValores->toPlainText(), "Blanco\nVerde");
    CAPTURAR(f, "TFormMantTallas");
    // The edit dialog opened for Colores shows its name.
    TFormEditTallas e(&f.oMant, "Colores", &f);
    EXPECT_EQ(e.oNombre->text(), "Colores");
    CAPTURAR(e, "TFormEditTallas");
}
