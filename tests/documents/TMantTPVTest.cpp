// The ticket controller against the real PostgreSQL: a ticket and an
// invoice made, saved, read again, changed and deleted with their lines,
// VAT bases, due dates and payment rows; the code slots; the guards of
// declared invoices; numbering in a series.
#include "DatosDocPrueba.h"
#include "FormDocPrueba.h"

#include "base/TInterfaz.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"

#include <gtest/gtest.h>

namespace {

TDecimal D(const char* c)
{
    return TDecimal::val(QString::fromLatin1(c));
}

// The clock fixed on a working day of 2026 for the whole test.
class RelojFijo {
public:
    RelojFijo() { TReloj::fijar(QDateTime(QDate(2026, 3, 10), QTime(10, 15, 30))); }
    ~RelojFijo() { TReloj::fijar(QDateTime()); }
};

#define PREPARA(bd)                                                                                                  \
    BaseDatosPrueba bd;                                                                                              \
    REQUIERE_BD(bd);                                                                                                 \
    {                                                                                                                \
        QString cError;                                                                                              \
        ASSERT_TRUE(DATOSDOCUMENTOS(bd, &cError)) << cError.toStdString();                                          \
    }                                                                                                                \
    RelojFijo oReloj;                                                                                                \
    GuionPrueba ui

} // namespace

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
    EXPECT_EQ(f.mant->cab("seriefac").toTexto().trimmed(), "26");
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(1));
    EXPECT_EQ(f.mant->cab("tipodoc").toTexto(), "SV");
    EXPECT_EQ(f.mant->cab("hora").toTexto(), "10:15");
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
    EXPECT_EQ(f.valor("SELECT base1 || '/' || iva1 || '/' || base2 || '/' || iva2 FROM faccli").toTexto(),
              "10.000000/21.0/4.000000/10.0");
    EXPECT_EQ(f.valor("SELECT modulo || document || hora || tcantcl FROM faccli").toTexto(), "TPV2610:153.000000");
    EXPECT_EQ(f.valor("SELECT string_agg(codart || ':' || lineafra || ':' || fechamov, ',' ORDER BY lineafra) "
                      "FROM lineasdoc WHERE tipodoc='SV' AND seriefac='26' AND numfac=1").toTexto(),
              "A1:1:2026-03-10,A2:2:2026-03-10");
    // The trigger of the payment rows settled the due date.
    EXPECT_EQ(f.valor("SELECT ptscobra || '/' || ptspend || '/' || sitvto FROM vencimientos "
                      "WHERE seriefac='26' AND numfac=1 AND nvto=1").toTexto(),
              "16.500000/0.000000/L");
    EXPECT_EQ(f.valor("SELECT document || hora FROM histcobpag WHERE seriefac='26' AND numfac=1").toTexto(), "2610:15");

    // Read again: the header, the lines and the engine's state.
    ASSERT_TRUE(f.cab->GoTop());
    EXPECT_EQ(f.gLin->getNumFilas(), 2);
    EXPECT_EQ(f.gLin->getValueColByFila("concepto", 2).toTexto().trimmed(), "Vino tinto");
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
