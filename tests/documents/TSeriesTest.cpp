// Document series against the real server: the default series of a new
// company and of a terminal, the pick list, deleting a series from every
// terminal, the maintenance dialog's buttons and the dialog itself.
#include "FormDocPrueba.h"

#include "db/TCatalogo.h"
#include "documents/TMantSeries.h"
#include "documents/TSeries.h"
#include "documents/forms/TAccionesDocumentosQt.h"
#include "documents/forms/TFormMantSeries.h"
#include "shell/TFmenus.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/TBrowse.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct Mundo {
    BaseDatosPrueba bd;
    TPGconnection emp{bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO)};
    TPGconnection cfg{bd.conninfo(), TCatalogo::ESQUEMA_CONFIG};
    bool lOk = false;
    Mundo()
    {
        TReloj::fijar(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        lOk = bd.ok() && emp.Connect() && cfg.Connect();
    }
    ~Mundo() { TReloj::fijar(QDateTime()); }
    QString series() const
    {
        return bd.valor("SELECT string_agg(serie || '=' || trim(nombre) || '/' || trim(document), ',' ORDER BY serie) "
                        "FROM empresa_empresa.series");
    }
};

#define REQUIERE_MUNDO(m)   \
    REQUIERE_BD((m).bd);    \
    ASSERT_TRUE((m).lOk)

} // namespace

TEST(TSeries, SerieDelAnioYSeriesDelTerminal)
{
    Mundo m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    // A company without series gets the current year's at once.
    TSeries s(&m.emp, &m.cfg, "T1");
    EXPECT_EQ(S(m.series()), "26=Nueva serie [ 26 ]/26");
    EXPECT_EQ(S(s.getDefault()), "26");
    EXPECT_FALSE(s.isExistDEFAULTseries());
    EXPECT_EQ(s.getAseries(), QStringList{"26"});
    EXPECT_EQ(s.oMem.RecCount(), 1);

    // A terminal with a series of its own that does not exist yet.
    ASSERT_TRUE(m.bd.ejecutar("INSERT INTO vantora_config.confitpv (nidpc, cserie1, cserie2) VALUES "
                              "('T1', 'B1', ''), ('T2', '', 'T2'), ('T3', 'T2', 'B1')"));
    EXPECT_EQ(S(s.getDefault()), "B1");
    EXPECT_TRUE(s.isExist("B1"));
    EXPECT_TRUE(s.isExistDEFAULTseries());
    EXPECT_EQ(S(TSeries(&m.emp, &m.cfg, "T2").getDefault()), "T2");
    EXPECT_EQ(S(m.series()), "26=Nueva serie [ 26 ]/26,B1=Nueva serie [ B1 ]/B1,T2=Nueva serie [ T2 ]/T2");
    EXPECT_EQ(TSeries(&m.emp, &m.cfg, "T3").getAseries(), (QStringList{"T2", "B1"}));
    EXPECT_TRUE(s.isExistPorDefectoInTerminal("B1"));
    EXPECT_FALSE(s.isExistPorDefectoInTerminal("T2"));
    EXPECT_FALSE(s.isExist("  "));

    // Two terminals creating the same series at once make one.
    TSeries otra(&m.emp, &m.cfg, "T9");
    EXPECT_TRUE(otra.add("ZZ"));
    EXPECT_TRUE(s.add("ZZ", "otra descripción"));
    EXPECT_EQ(m.bd.valor("SELECT nombre FROM empresa_empresa.series WHERE serie='ZZ'").trimmed(), "Nueva serie [ ZZ ]");
    EXPECT_TRUE(s.modi("ZZ", "Tienda"));
    EXPECT_FALSE(s.modi("QQ", "no existe"));

    // Deleting T2 takes it from every terminal, not only this one.
    EXPECT_TRUE(s.del("T2"));
    EXPECT_FALSE(s.del("T2"));
    EXPECT_EQ(m.bd.valor("SELECT string_agg(nidpc || ':' || cserie1 || ':' || cserie2, ',' ORDER BY nidpc) "
                         "FROM vantora_config.confitpv"),
              "T1:B1:,T2::,T3::B1");
}

TEST(TSeries, ListaParaElegir)
{
    Mundo m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    ASSERT_TRUE(m.bd.ejecutar("INSERT INTO empresa_empresa.series (serie, nombre) VALUES ('A', 'Serie A'), "
                              "('B1', 'Serie B1'), ('C', 'Serie C');"
                              "INSERT INTO vantora_config.confitpv (nidpc, cserie1, cserie2) VALUES ('T1', 'C', 'A')"));
    TSeries s(&m.emp, &m.cfg, "T1");
    QVariantMap vistos;
    ui.responderDialogo("scanmini", [&](QVariantMap& d) {
        vistos = d;
        d["valor"] = "A";
        return 1;
    });
    EXPECT_EQ(S(s.selectSerie()), "A ");
    EXPECT_EQ(S(vistos["titulo"].toString()), "Series de documentos");
    EXPECT_EQ(vistos["cabeceras"].toStringList(), (QStringList{"Serie", "Descripción"}));
    ASSERT_EQ(vistos["filas"].toList().size(), 2); // the terminal's own
    EXPECT_EQ(vistos["filas"].toList().at(1).toList().value(1).toString(), "Serie C");

    // The whole company with lAllSeries; a cancelled pick leaves the edit.
    s.lAllSeries = true;
    ui.responderDialogo("scanmini", [&](QVariantMap& d) {
        vistos = d;
        return 2;
    });
    QString cEdit = "XX";
    EXPECT_FALSE(s.onExitEdit(cEdit));
    EXPECT_EQ(S(cEdit), "XX");
    EXPECT_EQ(vistos["filas"].toList().size(), 3);
    cEdit = "B1";
    EXPECT_TRUE(s.onExitEdit(cEdit));

    // No series for the terminal: said, and nothing chosen.
    ASSERT_TRUE(m.bd.ejecutar("UPDATE vantora_config.confitpv SET cserie1='', cserie2=''; "
                              "DELETE FROM empresa_empresa.series"));
    s.lAllSeries = false;
    EXPECT_EQ(S(s.selectSerie()), "");
    EXPECT_EQ(S(ui.vistos().back().texto), "Debe crear una serie por lo menos, para este terminal");
}

// The global context's series: the default one and the list (one series
// is listed twice, as the choices of two).
TEST(TSeries, CargaEnElContextoGlobal)
{
    Mundo m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    TPublic p;
    p.oMySQL = std::make_unique<TPGconnection>(m.bd.conninfo(), "empresa_empresa");
    p.oZorvConexion = std::make_unique<TPGconnection>(m.bd.conninfo(), "vantora_config");
    p.oHardware = std::make_unique<THardware>("T1", QStringList());
    ASSERT_TRUE(p.oMySQL->Connect() && p.oZorvConexion->Connect());
    INSTALARDOCUMENTOSQT();
    p.loadSeries();
    ASSERT_TRUE(p.oSeries);
    EXPECT_EQ(S(p.serieDEFECTO), "26");
    EXPECT_EQ(p.aSeries, (QStringList{"26", "26"}));
    EXPECT_TRUE(TFmenus::registrada("FSeries"));
}

TEST(TMantSeries, BotonesDelMantenimiento)
{
    Mundo m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    ASSERT_TRUE(m.bd.ejecutar("INSERT INTO empresa_empresa.series (serie, nombre, document) VALUES ('AB', 'Tienda', 'AB');"
                              "INSERT INTO vantora_config.confitpv (nidpc, cserie1) VALUES ('T1', 'AB'), ('T2', 'AB')"));
    TSeries s(&m.emp, &m.cfg, "T1");
    TMantSeries o(&s);

    // " A" is trimmed to "A": not two characters.
    ui.responderEdit(" A");
    EXPECT_EQ(S(o.nueva()), "");
    EXPECT_EQ(S(ui.vistos().back().texto), "Debe introducir una serie de 2 caracteres");
    ui.responderEdit("AB");
    EXPECT_EQ(S(o.nueva()), "");
    EXPECT_EQ(S(ui.vistos().back().texto), "SERIE ya existe en el sistema");
    ui.responderEdit("CD");
    ui.responderEdit("Mostrador");
    EXPECT_EQ(S(o.nueva()), "CD");
    EXPECT_EQ(S(ui.vistos().back().texto), "Escriba una descripción de 40 caracteres para la serie [CD]");
    EXPECT_EQ(S(m.series()), "AB=Tienda/AB,CD=Mostrador/CD");

    ui.responderEdit("Mostrador 2");
    EXPECT_TRUE(o.modificar("CD", "Mostrador"));
    EXPECT_EQ(S(ui.vistos().back().texto), "Modifique la descripción de la SERIE: CD");
    EXPECT_EQ(o.filas().value(1), (QStringList{"CD", "Mostrador 2"}));

    // A series of this terminal: warned, asked again, then taken from every terminal.
    ui.responder(true);
    ui.responder(false);
    EXPECT_FALSE(o.borrar("AB"));
    EXPECT_EQ(S(ui.vistos().back().texto), "¿ Desea borrar la serie: [AB] y quitarla de los terminales ?");
    EXPECT_TRUE(ui.vio("Serie [AB] existe para ser usada en uno o varios terminales"));
    ui.responder(true);
    ui.responder(true);
    EXPECT_TRUE(o.borrar("AB"));
    EXPECT_EQ(m.bd.valor("SELECT string_agg(nidpc || ':' || cserie1, ',' ORDER BY nidpc) FROM vantora_config.confitpv"),
              "T1:,T2:");
    ui.responder(false);
    EXPECT_FALSE(o.borrar("CD"));
    EXPECT_EQ(S(ui.vistos().back().texto), "¿Está seguro de borrar la serie: [CD] del sistema?");
    EXPECT_EQ(S(ui.vistos().back().titulo), "Decida qué hacer");
    EXPECT_EQ(S(m.series()), "CD=Mostrador 2/CD");

    // Not one of this terminal's series: no warning, but the second question
    // all the same (other terminals may have it), and "no" keeps it.
    ui.olvidar();
    ui.responder(true);
    ui.responder(false);
    EXPECT_FALSE(o.borrar("CD"));
    ASSERT_EQ(ui.vistos().size(), 2u) << S(ui.textos().join('|'));
    EXPECT_EQ(S(ui.vistos().back().texto), "¿ Desea borrar la serie: [CD] y quitarla de los terminales ?");
    EXPECT_EQ(S(ui.vistos().back().titulo), "Decida qué hacer");
    EXPECT_EQ(S(m.series()), "CD=Mostrador 2/CD");
    ui.responder(true);
    ui.responder(true);
    EXPECT_TRUE(o.borrar("CD"));
    EXPECT_EQ(S(m.series()), "");
}

// The dialog: its list, its buttons by the option's letter, and the list
// refreshed after a button.
TEST(TFormMantSeries, ListaYBotones)
{
    Mundo m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    ASSERT_TRUE(m.bd.ejecutar("INSERT INTO empresa_empresa.series (serie, nombre) VALUES ('AB', 'Tienda'), ('CD', 'Bar')"));
    TSeries s(&m.emp, &m.cfg, "T1");
    TFormMantSeries f(&s);
    EXPECT_EQ(S(f.windowTitle()), "Mantenimiento de Series de la aplicación");
    ASSERT_EQ(f.oBrw->nLen(), 2);
    EXPECT_EQ(f.oBrw->valorCelda(1, 1).toString(), "Bar");
    ui.responderEdit("EF");
    ui.responderEdit("Almacén");
    f.oBtnNueva->click();
    EXPECT_EQ(f.oBrw->nLen(), 3);
    EXPECT_TRUE(f.oBtnBorrar->isEnabled());

    TFormMantSeries c(&s, "C");
    EXPECT_FALSE(c.oBtnNueva->isEnabled());
    EXPECT_FALSE(c.oBtnModificar->isEnabled());
    TFormMantSeries n(&s, "N");
    EXPECT_TRUE(n.oBtnNueva->isEnabled());
    EXPECT_FALSE(n.oBtnBorrar->isEnabled());
}
