// Manufacturing orders on the real PostgreSQL: numbering of a new order in
// its series, the number typed, the guards of each state, deleting a made
// order with its stock parts (and only its own), changed lines dropping
// the parts, and the print of the order with its parts.
#include "PruebaFabrica.h"

#include "production/TMantOrdenFab.h"
#include "reports/ApoyoInformes.h"
#include "reports/TEntornoInformes.h"
#include "reports/TInformeSQL.h"

#include <QFile>

namespace {

std::unique_ptr<FormDocPrueba> ORDENES(const QString& cConninfo)
{
    auto f = std::make_unique<FormDocPrueba>(
        cConninfo, false, [](FormDocPrueba* o) { return std::make_unique<TMantOrdenFab>(o); },
        QStringLiteral("precli"));
    if (f->lOk) {
        f->cab->cViewExpLocal = QStringLiteral("tipodoc='OF'");
        f->cab->SetView();
    }
    return f;
}

QString PARTES(FormDocPrueba& f)
{
    return f.valor("SELECT string_agg(e_s || ':' || tipodoc || seriepre || numpre || '/' || numalb, ',' ORDER BY "
                   "numalb, e_s) FROM linmovstock")
        .toTexto();
}

} // namespace

TEST(TMantOrdenFab, NumeracionYNumeroTecleado)
{
    PREPARA(bd);
    auto f = ORDENES(bd.conninfo());
    ASSERT_TRUE(f->lOk);
    auto& m = static_cast<TMantOrdenFab&>(*f->mant);
    EXPECT_EQ(S(m.getTitleMant()), "Orden Fab.");
    EXPECT_EQ(S(m.getTipoDoc()), "OF");
    // The first of an empty table is 1, and it is saved as an order to make.
    ASSERT_TRUE(m.nuevo());
    EXPECT_EQ(m.cab("numpre").toDecimal(), TDecimal(1));
    ASSERT_TRUE(f->linea("A2", TDecimal(5)));
    ASSERT_TRUE(m.grabar()) << S(ui.textos().join('|'));
    EXPECT_EQ(f->valor("SELECT tipodoc || numpre || marcapre FROM precli").toTexto(), "OF1F");
    EXPECT_EQ(f->valor("SELECT tipodoc || numpre || '/' || linea || '/' || fechamov FROM lineasdoc").toTexto(),
        "OF1/1/2026-03-10");
    // Orders 1 to 7 in series A (and customer orders beyond them): the next is 8.
    ASSERT_TRUE(f->p->oMySQL->exec("DELETE FROM lineasdoc; DELETE FROM precli;"
                                   "INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, ffaccl) SELECT 'OF', 'A', n, "
                                   "'F', '2026-03-01' FROM generate_series(1, 7) n;"
                                   "INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, ffaccl) VALUES "
                                   "('PC', 'A', 30, 'F', '2026-03-01')"));
    f->cab->SetView();
    ASSERT_TRUE(m.nuevo());
    m.setCab("seriepre", QString("A"));
    EXPECT_EQ(m.SigNumDoc(), 8);
    // Typed: 0 and 1000000 put 1 back (then a used one gives its message and the next).
    for (qint64 n : {qint64(0), qint64(1000000)}) {
        SCOPED_TRACE(n);
        ui.olvidar();
        EXPECT_FALSE(m.validNumPre(n));
        EXPECT_EQ(m.cab("numpre").toDecimal(), TDecimal(1));
    }
    ui.olvidar();
    EXPECT_FALSE(m.validNumPre(3));
    EXPECT_TRUE(ui.vio(MSG_ORDEN_NUMERO_EXISTE));
    EXPECT_EQ(m.cab("numpre").toDecimal(), TDecimal(8));
    EXPECT_TRUE(m.validNumPre(9));
    m.cancelar();
}

// Each state with editing and deleting; a made order deleted after the
// question takes its parts with it, never those of the customer order of
// the same series and number (stamped "OF" too, with a delivery note).
TEST(TMantOrdenFab, EstadosYPartes)
{
    PREPARA(bd);
    auto f = ORDENES(bd.conninfo());
    ASSERT_TRUE(f->lOk);
    auto& m = static_cast<TMantOrdenFab&>(*f->mant);
    ASSERT_TRUE(f->p->oMySQL->exec(
        "INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, ffaccl) VALUES ('OF', 'A', 5, 'F', '2026-03-01');"
        "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, cantidad) VALUES ('OF', 'A', 5, 1, 'A2', 4);"
        "INSERT INTO linmovstock (tipomov, tipodoc, e_s, numparte, lineaparte, seriepre, numpre, seriealb, numalb, "
        "codart, cantidad) VALUES ('FAB', 'OF', 'E', 1, 1, 'A', 5, '', 0, 'A2', 4), "
        "('FAB', 'OF', 'S', 2, 1, 'A', 5, '', 0, 'A3', 1), ('FAB', 'OF', 'E', 3, 1, 'A', 5, 'A', 9, 'A2', 2)"));
    f->cab->SetView();
    f->cab->GoTop();
    const struct {
        const char* cEstado;
        const char* cEditar;
        const char* cBorrar;
    } aCasos[] = {
        {"O", "No puede modificar una orden de fabricación OCUPADO FABRICANDO",
            "No puede borrar una orden de fabricación OCUPADO SIRVIENDO"},
        {"T", "No puede modificar una orden ya fabricada.\n\nSólo puede borrarla para deshacer la fabricación.",
            "Tenga en cuenta que se van a borrar los partes de fabricación.\n\n¿ Está usted seguro ?"},
        {"F", "", ""},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cEstado);
        f->p->oMySQL->exec(QString("UPDATE precli SET marcapre = '%1'").arg(c.cEstado));
        f->cab->LoadReg(f->cab->Recno());
        ui.olvidar();
        EXPECT_EQ(m.editar(), QString(c.cEditar).isEmpty());
        EXPECT_EQ(S(ui.textos().join('|')), c.cEditar);
        if (f->cab->lEdit)
            m.cancelar();
        if (QString(c.cBorrar).isEmpty())
            continue;
        ui.olvidar();
        if (QString(c.cEstado) == "T")
            ui.responder(false);
        EXPECT_FALSE(m.borrar());
        EXPECT_EQ(S(ui.textos().join('|')), c.cBorrar);
        for (const TMensajeVisto& v : ui.vistos())
            EXPECT_EQ(S(v.titulo), "Atención");
    }
    EXPECT_EQ(S(PARTES(*f)), "E:OFA5/0,S:OFA5/0,E:OFA5/9");
    // Editing the lines of an order to make drops its parts.
    ASSERT_TRUE(m.editar());
    ASSERT_TRUE(f->linea("A3", TDecimal(1)));
    ASSERT_TRUE(m.grabar()) << S(ui.textos().join('|'));
    EXPECT_EQ(S(PARTES(*f)), "E:OFA5/9");
    // A made order deleted after yes: the order and its parts, nothing else.
    f->p->oMySQL->exec("INSERT INTO linmovstock (tipomov, tipodoc, e_s, numparte, lineaparte, seriepre, numpre, "
                       "seriealb, numalb, codart, cantidad) VALUES ('FAB', 'OF', 'E', 4, 1, 'A', 5, '', 0, 'A2', 4);"
                       "UPDATE precli SET marcapre = 'T'");
    f->cab->LoadReg(f->cab->Recno());
    ui.responder(true);
    ASSERT_TRUE(m.borrar()) << S(ui.textos().join('|'));
    EXPECT_EQ(f->valor("SELECT count(*) FROM precli").toDecimal(), TDecimal(0));
    EXPECT_EQ(S(PARTES(*f)), "E:OFA5/9");
}

TEST(TMantOrdenFab, ImprimeLaOrdenConSusPartes)
{
    PREPARA(bd);
    TEntornoPrueba e;
    auto f = ORDENES(bd.conninfo());
    ASSERT_TRUE(f->lOk);
    ASSERT_TRUE(f->p->oMySQL->exec(
        "INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, ffaccl, observa) VALUES "
        "('OF', 'A', 5, 'T', '2026-03-01', 'Para el lunes'), ('OF', 'A', 6, 'F', '2026-03-01', '');"
        "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, concepto, cantidad) VALUES "
        "('OF', 'A', 5, 1, 'A2', 'Hamburguesa de la orden', 4), ('OF', 'A', 6, 1, 'A3', 'Otra orden', 1);"
        "INSERT INTO linmovstock (tipomov, tipodoc, e_s, numparte, lineaparte, seriepre, numpre, seriealb, numalb, "
        "codart, concepto, cantidad, numlotei) VALUES ('FAB', 'OF', 'S', 2, 1, 'A', 5, '', 0, 'A3', 'Carne picada', "
        "2.4, 'LC9')"));
    f->cab->SetView();
    f->cab->GoTop();
    TEntornoInformes& r = ENTORNOINFORMES();
    r = TEntornoInformes();
    r.oConfig = f->p->oZorvConexion.get();
    r.oEmpresa = f->p->oMySQL.get();
    QFile l(DISENOSINICIALES(QStringLiteral("ordenfabextracto_Orden de fabricacion y partes.lst")));
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    f->p->oZorvConexion->exec("DELETE FROM informes");
    ASSERT_TRUE(f->p->oZorvConexion->exec(
        "INSERT INTO informes (nombre, letiqueta, titulo, informe) VALUES ($1, false, $2, $3)",
        {INFORME_ORDENFAB, QStringLiteral("Orden de fabricacion y partes"), TValor(l.readAll())}));
    ui.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
        d["accion"] = "pantalla";
        return 1;
    });
    static_cast<TMantOrdenFab&>(*f->mant).imprimirOrdenPartes();
    ASSERT_EQ(e.backend.aVistas.size(), 1) << S(ui.textos().join('|'));
    QStringList aTextos;
    for (const TPaginaInforme& p : e.backend.aVistas.first())
        for (const TElementoPagina& el : p.aElementos)
            aTextos << el.cTexto;
    for (const char* t : {"ORDEN DE FABRICACIÓN", "Número: A/000005", "Hamburguesa de la orden", "Carne picada", "Salida",
             "LC9", "Notas: Para el lunes"})
        EXPECT_TRUE(aTextos.contains(t)) << t << "\n" << S(aTextos.join('|'));
    EXPECT_FALSE(aTextos.contains("Otra orden"));
    r = TEntornoInformes();
}

// The states as the scale terminals leave them in the database, not as the
// screen loaded them: the guards read the row again, and a save or delete
// reads it once more under its lock, so a terminal that takes the order
// while it is being edited wins and nothing is changed.
TEST(TMantOrdenFab, EstadosComoEstanGuardados)
{
    PREPARA(bd);
    auto f = ORDENES(bd.conninfo());
    ASSERT_TRUE(f->lOk);
    auto& m = static_cast<TMantOrdenFab&>(*f->mant);
    ASSERT_TRUE(f->p->oMySQL->exec(
        "INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, ffaccl) VALUES ('OF', 'A', 5, 'F', '2026-03-01');"
        "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, cantidad) VALUES ('OF', 'A', 5, 1, 'A2', 4)"));
    f->cab->SetView();
    f->cab->GoTop();
    auto estado = [&](const char* c) {
        ASSERT_TRUE(f->p->oMySQL->exec(QString("UPDATE precli SET marcapre = '%1'").arg(c)));
    };
    const struct {
        const char *cCargado, *cGuardado;
        bool lEditar;
        const char* cMensaje;
    } aCasos[] = {
        {"F", "O", false, "No puede modificar una orden de fabricación OCUPADO FABRICANDO"},
        {"F", "T", false, "No puede modificar una orden ya fabricada.\n\nSólo puede borrarla para deshacer la fabricación."},
        {"O", "F", true, ""},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(std::string(k.cCargado) + " -> " + k.cGuardado);
        estado(k.cCargado);
        f->cab->LoadReg(f->cab->Recno());
        estado(k.cGuardado);
        ui.olvidar();
        EXPECT_EQ(m.editar(), k.lEditar);
        EXPECT_EQ(S(ui.textos().join('|')), k.cMensaje);
        if (f->cab->lEdit)
            m.cancelar();
    }
    // Loaded free, taken by a terminal before the delete: refused.
    estado("F");
    f->cab->LoadReg(f->cab->Recno());
    estado("O");
    ui.olvidar();
    EXPECT_FALSE(m.borrar());
    EXPECT_EQ(S(ui.textos().join('|')), "No puede borrar una orden de fabricación OCUPADO SIRVIENDO");
    // Edited while free; a terminal takes it before the save: the save is
    // refused and the stored lines stay.
    estado("F");
    f->cab->LoadReg(f->cab->Recno());
    ASSERT_TRUE(m.editar());
    ASSERT_TRUE(f->linea("A3", TDecimal(1)));
    estado("O");
    ui.olvidar();
    EXPECT_FALSE(m.grabar());
    EXPECT_TRUE(ui.vio(MSG_ORDEN_MODI_OCUPADA)) << S(ui.textos().join('|'));
    EXPECT_EQ(f->valor("SELECT count(*) FROM lineasdoc").toDecimal(), TDecimal(1));
    EXPECT_EQ(f->valor("SELECT marcapre FROM precli").toTexto().trimmed(), "O");
    m.cancelar();
    EXPECT_EQ(f->valor("SELECT count(*) FROM precli").toDecimal(), TDecimal(1));
}
