// The record lock of an edited document is a lease that its save checks,
// inside the save's transaction, against the real PostgreSQL: a save whose
// lock was lost never writes over what another terminal saved, and says so;
// an edit starts from what is stored when its lock is taken.
#include "DatosDocPrueba.h"
#include "FormDocPrueba.h"

#include "db/TSQLlock.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString lineas(const BaseDatosPrueba& bd)
{
    return bd.valor(QStringLiteral("SELECT string_agg(trim(codart) || '×' || cantidad::float8, ',' ORDER BY codart) "
                                   "FROM empresa_empresa.lineasdoc"));
}

// A stored ticket with one line of A1, shown on the form.
bool ticketGuardado(FormDocPrueba& f)
{
    return f.mant->nuevo() && f.linea(QStringLiteral("A1"), TDecimal(2)) && f.mant->grabar();
}

} // namespace

// A ticket in edit, a line added on screen, and its session ended. Then
// another terminal saves it, or holds it, or nobody touches it.
TEST(BloqueoGrabacion, EdicionConElBloqueoPerdido)
{
    enum class TOtro { Guarda, LoTiene, Nadie };
    const struct {
        const char* nombre;
        TOtro eOtro;
    } aCasos[] = {{"otro terminal lo guarda", TOtro::Guarda},
                  {"otro terminal lo tiene", TOtro::LoTiene},
                  {"nadie lo toca", TOtro::Nadie}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        PREPARA(bd);
        FormDocPrueba f(bd.conninfo());
        ASSERT_TRUE(f.lOk);
        ASSERT_TRUE(ticketGuardado(f)) << ui.textos().join('|').toStdString();
        ASSERT_TRUE(f.mant->editar());
        ASSERT_TRUE(f.linea(QStringLiteral("A2"), TDecimal(1)));
        const QString cDoc = QStringLiteral("TICKETS-FACTURAS 26/1");
        bd.terminarSesion(f.p->oMySQL->getTerminal());
        PGconn* otra = nullptr;
        if (k.eOtro == TOtro::Guarda) {
            // What another terminal's save leaves: other lines and a new token.
            ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.lineasdoc SET cantidad=7;"
                                    "UPDATE empresa_empresa.faccli SET testigo='otro terminal'"));
        } else if (k.eOtro == TOtro::LoTiene) {
            otra = bd.conectar();
            PQclear(PQexec(otra, "DELETE FROM empresa_empresa.syslock WHERE tabla='faccli';"
                                 "INSERT INTO empresa_empresa.syslock (fecha, terminal, tabla, recno) SELECT "
                                 "current_date, pg_backend_pid(), 'faccli', id FROM empresa_empresa.faccli"));
        }
        const QString cAntes = lineas(bd);
        ui.olvidar();
        ui.nuevaAccion();
        const bool lGrabado = f.mant->grabar();
        if (otra)
            PQfinish(otra);
        if (k.eOtro == TOtro::Nadie) {
            EXPECT_TRUE(lGrabado) << ui.textos().join('|').toStdString();
            EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
            EXPECT_EQ(lineas(bd), "A1×2,A2×1");
            // Its lock is let go with the save, as any other.
            EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.syslock"), "0");
            continue;
        }
        EXPECT_FALSE(lGrabado);
        ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join('|').toStdString();
        EXPECT_EQ(ui.vistos()[0].texto,
                  (k.eOtro == TOtro::Guarda ? MSG_DOC_CAMBIADO : MSG_DOC_EN_OTRO_TERMINAL).arg(cDoc));
        EXPECT_EQ(ui.vistos()[0].titulo, TIT_CONCURRENCIA_DOC);
        EXPECT_EQ(lineas(bd), cAntes);
        // The user's lines are still there to retry.
        EXPECT_TRUE(f.cab->lEdit);
        EXPECT_EQ(f.gLin->getNumFilas(), 2);
    }
}

// Read before its lock was taken (another terminal saved it in between):
// the edit starts from what is stored, and its save keeps that work.
TEST(BloqueoGrabacion, EditarLeeDeNuevoLoGuardadoEntreTanto)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(ticketGuardado(f)) << ui.textos().join('|').toStdString();
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.lineasdoc SET cantidad=7;"
                            "UPDATE empresa_empresa.faccli SET testigo='otro terminal'"));
    ASSERT_TRUE(f.mant->editar());
    EXPECT_EQ(f.gLin->getValueColByFila(QStringLiteral("cantidad"), 1).toDecimal(), TDecimal(7));
    ASSERT_TRUE(f.linea(QStringLiteral("A2"), TDecimal(1)));
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(lineas(bd), "A1×7,A2×1");
    // Deleted meanwhile: said, and not edited.
    ASSERT_TRUE(bd.ejecutar("DELETE FROM empresa_empresa.faccli"));
    ui.olvidar();
    EXPECT_FALSE(f.mant->editar());
    ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join('|').toStdString();
    EXPECT_EQ(ui.vistos()[0].texto, TMySQLdataset::MSG_MODI_BORRADO);
    EXPECT_FALSE(f.cab->lEdit);
    EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.syslock"), "0");
}
