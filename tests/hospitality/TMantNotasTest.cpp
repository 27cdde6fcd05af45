// Preparation notes on the real PostgreSQL: the note lists (a rename moves
// every article that used the list, in one transaction, names with quotes
// included), the notes dialog's annotation of some units of a comanda row,
// and the cancellation dialog's counters.
#include "HosteleriaPrueba.h"

#include "hospitality/TMantComanda.h"
#include "hospitality/TMantComandaBorra.h"
#include "hospitality/TMantNotas.h"
#include "db/TSQLlock.h"

namespace {

class NotasPG : public ::testing::Test {
protected:
    BaseDatosPrueba bd;
    GuionPrueba ui;
    std::unique_ptr<TPGconnection> c;
    void SetUp() override
    {
        REQUIERE_BD(bd);
        ASSERT_TRUE(bd.ejecutar(QString::fromUtf8(SQL_HOSTELERIA)));
        c = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        ASSERT_TRUE(c->Connect());
    }
    QString listaDe(const char* cCodart)
    {
        TQuery q(c.get());
        return q.Query("SELECT nombrenota FROM articu WHERE codart=$1", {TValor(QString::fromLatin1(cCodart))}) && q.nRows()
                   ? q.valor(0, 0).toTexto().trimmed()
                   : QStringLiteral("?");
    }
};

} // namespace

TEST_F(NotasPG, RenombrarUnaListaMueveSusArticulos)
{
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa; INSERT INTO articu (codart, descart, nombrenota) "
                            "VALUES ('CHULETA', 'Chuletón', 'CARNES')"));
    TMantNotas m(c.get());
    EXPECT_EQ(m.nombres(), (QStringList{"CAFES", "CARNES"}));
    ASSERT_TRUE(m.guardar("CARNES", "CARNE", m.notas("CARNES")));
    EXPECT_EQ(listaDe("CARNE"), "CARNE");
    EXPECT_EQ(listaDe("CHULETA"), "CARNE");
    EXPECT_EQ(listaDe("CAFE"), "CAFES");
    EXPECT_EQ(m.nombres(), (QStringList{"CAFES", "CARNE"}));
    // A name with a quote is a name like any other.
    ASSERT_TRUE(m.guardar("CARNE", "PAN D'ALL", m.notas("CARNE")));
    EXPECT_EQ(listaDe("CHULETA"), "PAN D'ALL");
    EXPECT_EQ(TMantNotas::instrucciones(m.notas("PAN D'ALL")), (QStringList{"POCO HECHO", "AL PUNTO", "MUY HECHO"}));
}

TEST_F(NotasPG, GuardarQuitaLineasVaciasYRechazaNombresMalos)
{
    TMantNotas m(c.get());
    ASSERT_TRUE(m.guardar(QString(), "  TES ", "CON LIMON\n\n  \nSIN AZUCAR\r\n\r\n"));
    EXPECT_EQ(m.notas("TES"), "CON LIMON\r\nSIN AZUCAR");
    const struct {
        const char* cAntes;
        const char* cNombre;
        QString cMensaje;
    } aCasos[] = {{"", "  ", MSG_NOTA_EN_BLANCO}, {"", "CAFES", MSG_NOTA_EXISTE}, {"TES", " CARNES", MSG_NOTA_EXISTE}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cNombre);
        ui.olvidar();
        EXPECT_FALSE(m.guardar(QString::fromLatin1(k.cAntes), QString::fromLatin1(k.cNombre), "X"));
        EXPECT_TRUE(ui.vio(k.cMensaje));
    }
    EXPECT_EQ(m.nombres(), (QStringList{"CAFES", "CARNES", "TES"}));
    // Another user deleted it meanwhile.
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa; DELETE FROM notas WHERE nombre='TES'"));
    ui.olvidar();
    EXPECT_FALSE(m.guardar("TES", "TE", "X"));
    EXPECT_TRUE(ui.vio(MSG_NOTA_ELIMINADA));
    ui.responder(true);
    EXPECT_TRUE(m.eliminar("CAFES"));
    EXPECT_TRUE(ui.vio(TMantNotas::preguntaEliminar("CAFES")));
    EXPECT_EQ(m.nombres(), QStringList{"CARNES"});
}

// Another user changing the lists holds them: a rename or a delete waits a
// moment, then says so and changes nothing; a list deleted meanwhile is
// said, and a delete that cannot be done is never silent.
TEST_F(NotasPG, OtroUsuarioModificandoLasNotasLasRetiene)
{
    const int nEsperaAntes = TSQLlock::nMsEspera;
    TSQLlock::nMsEspera = 200;
    TPGconnection otro(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
    ASSERT_TRUE(otro.Connect());
    TMantNotas m(c.get());
    const struct {
        const char* cCaso;
        const char* cOtro; // what the other session holds
    } aCasos[] = {
        {"otro terminal guardando", nullptr},
        {"fila retenida", "SELECT id FROM notas WHERE nombre='CARNES' FOR UPDATE"},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cCaso);
        otro.BeginTrans();
        if (k.cOtro) {
            TQuery q(&otro);
            ASSERT_TRUE(q.Query(QString::fromLatin1(k.cOtro)));
        } else {
            ASSERT_TRUE(otro.bloquearClave(QStringLiteral("notas|") + otro.cDatabase()));
        }
        ui.olvidar();
        EXPECT_FALSE(m.guardar("CARNES", "CARNE", "POCO HECHO"));
        ui.responder(true);
        EXPECT_FALSE(m.eliminar("CARNES"));
        EXPECT_EQ(ui.textos().count(MSG_NOTA_BLOQUEADA), 2) << ui.textos().join(u'|').toStdString();
        otro.TerminarTrans(false, otro.aErrores().size());
        EXPECT_EQ(m.nombres(), (QStringList{"CAFES", "CARNES"}));
        EXPECT_EQ(listaDe("CARNE"), "CARNES");
    }
    // Gone meanwhile: said, for a change and for a delete.
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa; DELETE FROM notas WHERE nombre='CAFES'"));
    ui.olvidar();
    EXPECT_FALSE(m.guardar("CAFES", "CAFE", "SACARINA"));
    ui.responder(true);
    EXPECT_FALSE(m.eliminar("CAFES"));
    EXPECT_EQ(ui.textos().count(MSG_NOTA_ELIMINADA), 2) << ui.textos().join(u'|').toStdString();
    // Free again: the delete goes through.
    ui.responder(true);
    EXPECT_TRUE(m.eliminar("CARNES"));
    EXPECT_TRUE(m.nombres().isEmpty());
    TSQLlock::nMsEspera = nEsperaAntes;
}

TEST(NotasComanda, AnotarUnasUnidadesDeUnaFilaDeLaComanda)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    HosteleriaPrueba h(bd);
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(h.mesa(5));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(h.m->ClickBtnImage("CAFE"));
    TMantComanda n(*h.c, "CAFE");
    ASSERT_TRUE(n.iniciar());
    EXPECT_EQ(n.aInstrucciones, (QStringList{"CON LECHE FRIA", "SACARINA"}));
    EXPECT_EQ(n.aCantidades, (QList<int>{1, 2, 3}));
    n.marcar(0);
    n.nCantidad = 2;
    ASSERT_TRUE(n.saveNotas());
    EXPECT_EQ(h.filas(), (QStringList{"1|CAFE||BARRA", "2|CAFE|CON LECHE FRIA *|BARRA"}));
    // The row of 2 starts with its instruction ticked.
    n.seleccionar(2);
    EXPECT_EQ(n.aMarcadas, (QList<bool>{true, false}));
    EXPECT_EQ(n.notasMarcadas(), "CON LECHE FRIA * ");

    // An article without a list: said, and the dialog does not open.
    ASSERT_TRUE(h.m->ClickBtnImage("BOCATA"));
    TMantComanda b(*h.c, "BOCATA");
    EXPECT_FALSE(b.iniciar());
    EXPECT_TRUE(ui.vio(MSG_SIN_NOTAS_PRODUCTO));
}

TEST(NotasComanda, AnularUnidadesExigeAsignarlasTodas)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    HosteleriaPrueba h(bd);
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(h.mesa(5));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(h.m->ClickBtnImage("CARNE"));
    h.c->addNota("CARNE", "Entrecot", TDecimal(1), "POCO HECHO * ");
    ASSERT_EQ(h.filas(), (QStringList{"2|CARNE||COCINA", "1|CARNE|POCO HECHO *|COCINA"}));
    TMantComandaBorra b(*h.c, "CARNE", "Entrecot", TDecimal(-2), 5, "COCINA");
    EXPECT_EQ(b.titulo(), TXT_UNIDADES_ANULAR + QStringLiteral("         2"));
    EXPECT_FALSE(b.puedeAceptar());
    b.nFila = 2;
    EXPECT_TRUE(b.decrementa());
    EXPECT_FALSE(b.decrementa()); // the rare row has no unit left
    EXPECT_FALSE(b.puedeAceptar());
    b.nFila = 1;
    EXPECT_FALSE(b.incrementa()); // nothing was taken from the plain row
    EXPECT_TRUE(b.decrementa());
    EXPECT_TRUE(b.puedeAceptar());
    b.nFila = 2;
    EXPECT_TRUE(b.incrementa()); // changed his mind: the rare one stays
    EXPECT_FALSE(b.puedeAceptar());
    b.nFila = 1;
    EXPECT_TRUE(b.decrementa());
    EXPECT_TRUE(b.puedeAceptar());
    h.c->agruparComanda();
    EXPECT_EQ(h.filas(), (QStringList{"1|CARNE|POCO HECHO *|COCINA"}));
}
