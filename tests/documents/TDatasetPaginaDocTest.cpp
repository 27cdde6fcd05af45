// A record page drives the whole document through its dataset: new,
// modify, save, cancel and delete reach the document controller.
#include "DatosDocPrueba.h"
#include "FormDocPrueba.h"

#include "documents/forms/TDatasetPaginaDoc.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"

#include <gtest/gtest.h>

TEST(TDatasetPaginaDoc, LaPaginaLlevaElDocumentoEntero)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ASSERT_TRUE(DATOSDOCUMENTOS(bd));
    GuionPrueba ui;
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    // The page gets a raw pointer to the controller owned by f, so it must be declared after f and
    // destroyed first; it reports the header table faccli.
    TDatasetPaginaDoc d(f.mant.get());
    EXPECT_EQ(S(d.tabla()), "faccli");
    EXPECT_FALSE(d.hayRegistros());
    d.addNew();
    EXPECT_TRUE(f.cab->lAppend);
    // With no document stored yet, the proposed number is 1.
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(1));
    ASSERT_TRUE(f.linea("A1", TDecimal(3)));
    ASSERT_TRUE(d.save());
    EXPECT_TRUE(d.hayRegistros());
    EXPECT_EQ(f.valor("SELECT count(*) FROM lineasdoc").toDecimal(), TDecimal(1));
    ASSERT_TRUE(d.edit());
    ASSERT_TRUE(f.edita(1, "cantidad", TDecimal(5)));
    // Cancelling drops the unsaved quantity 5: the grid row and the header's quantity total
    // tcantcl both return to the stored 3.
    d.cancel();
    EXPECT_FALSE(f.cab->lEdit);
    EXPECT_EQ(f.gLin->getValueColByFila("cantidad", 1).toDecimal(), TDecimal(3));
    EXPECT_EQ(f.mant->cab("tcantcl").toDecimal(), TDecimal(3));
    // Deleting takes the lines with the header, so the page has no records left.
    ASSERT_TRUE(d.borrar());
    EXPECT_EQ(f.valor("SELECT count(*) FROM lineasdoc").toDecimal(), TDecimal(0));
    EXPECT_FALSE(d.hayRegistros());
}
