// The SII panel as the user meets it: opened from the menu of every edition
// that has it, with the option's letter; its four tabs; a selection sent to
// the fake agency through its buttons; a tax id checked after a double
// click; and its picture at 1024 x 768 with nothing cut off.
#include "AeatFalsa.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "masterdata/PantallasPrueba.h"
#include "shell/TCatalogoMenu.h"
#include "shell/TDatosemp.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "shell/forms/TFormMenuGestion.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "tax/TnifSII.h"
#include "tax/forms/TFormPanelSIIsql.h"
#include "ui/TBrowse.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

struct ContextoSII {
    ContextoSII()
    {
        qputenv("VANTORA_HOME", dir.path().toUtf8());
        if (!bd.ok())
            return;
        oP = &p;
        p.oMySQL = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        p.oZorvConexion = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::ESQUEMA_CONFIG);
        lOk = p.oMySQL->Connect() && p.oZorvConexion->Connect();
        p.oDatosEmp = std::make_unique<TDatosemp>();
        p.oDatosEmp->Load(p.oMySQL.get());
    }
    ~ContextoSII()
    {
        if (oP == &p)
            oP = nullptr;
        qputenv("VANTORA_HOME", antes);
    }
    bool sql(const QString& c)
    {
        QString e;
        const bool l = bd.ejecutar(QStringLiteral("SET search_path TO empresa_empresa;") + c, &e);
        EXPECT_TRUE(l) << e.toStdString();
        return l;
    }
    QByteArray antes = qgetenv("VANTORA_HOME");
    QTemporaryDir dir;
    BaseDatosPrueba bd;
    TPublic p;
    bool lOk = false;
};

struct VentanaSII {
    std::shared_ptr<TModulos> m;
    TFormMenuGestion w;
    VentanaSII(TPublic& p, const QString& cEdicion, const QString& cUsuario = QStringLiteral("ADMIN"))
    {
        INSTALARSIIQT();
        m = std::make_shared<TModulos>(p.oZorvConexion.get(), cEdicion);
        m->cUsuarioLogin = cUsuario;
        EXPECT_TRUE(m->Create());
        p.oModulos = m;
        w.setMenu(m);
        w.resize(1024, 768);
        w.oFolderResize->nAltoPantalla = 768;
        ACTIVAR(&w);
    }
    TFormPanelSIIsql* abrir()
    {
        EXPECT_TRUE(w.ejecutar(QStringLiteral("util_sii")));
        return qobject_cast<TFormPanelSIIsql*>(w.oFolderProcesos->currentWidget());
    }
};

} // namespace

TEST(FormPanelSII, CadaEdicionLoAbreDesdeSuMenu)
{
    ContextoSII c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.lOk);
    GuionPrueba ui;
    int nAbiertas = 0;
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        if (!GRUPOSEDICION(e.cCodigo, false, &aGrupos))
            continue;
        bool lEsta = false;
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                lEsta = lEsta || x.cAccion == u"util_sii";
        if (!lEsta)
            continue;
        SCOPED_TRACE(e.cCodigo.toStdString());
        VentanaSII v(c.p, e.cCodigo);
        ui.olvidar();
        const int nAntes = v.w.oFolderProcesos->count();
        TFormPanelSIIsql* f = v.abrir();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(v.w.oFolderProcesos->count(), nAntes + 1);
        EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
        EXPECT_EQ(f->oCapas->count(), 4);
        EXPECT_TRUE(f->oBtnEnviar->isVisibleTo(f));
        ++nAbiertas;
    }
    EXPECT_GE(nAbiertas, 10);

    // Under the letter "C" the panel consults and sends nothing.
    for (const char* cLetra : {"C", "M", "N"}) {
        SCOPED_TRACE(cLetra);
        QString e;
        ASSERT_TRUE(c.bd.ejecutar(QStringLiteral(
                                      "SET search_path TO vantora_config; DELETE FROM accesos WHERE usuario = 'PEPE';"
                                      "INSERT INTO grupos (grupo, empresa) SELECT 'SII', 'EMPRESA' WHERE NOT EXISTS "
                                      "(SELECT 1 FROM grupos WHERE grupo = 'SII');"
                                      "INSERT INTO usuario (usuario, grupo, empresa, clave) SELECT 'PEPE', 'SII', "
                                      "'EMPRESA', '' WHERE NOT EXISTS (SELECT 1 FROM usuario WHERE usuario = 'PEPE');"
                                      "INSERT INTO accesos (grupo, usuario, tipoacceso, opcion, tipoboton) VALUES "
                                      "('', 'PEPE', 'B', '(10-18-1)', '%1')")
                                      .arg(QString::fromLatin1(cLetra)),
                                  &e))
            << e.toStdString();
        VentanaSII v(c.p, QStringLiteral("ZEREZU"), QStringLiteral("PEPE"));
        TFormPanelSIIsql* f = v.abrir();
        ASSERT_NE(f, nullptr);
        const bool lConsulta = QString::fromLatin1(cLetra) == u"C";
        EXPECT_EQ(f->oBtnEnviar->isVisibleTo(f), !lConsulta);
        EXPECT_EQ(f->oBtnCopiar->isVisibleTo(f), !lConsulta);
        EXPECT_TRUE(f->oBtnSeleccionar->isVisibleTo(f));
    }
}

TEST(FormPanelSII, SeleccionEnvioNifYPantalla)
{
    ContextoSII c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.lOk);
    GuionPrueba ui;
    AeatFalsa aeat({{"cola", QJsonArray{"correcto", "identificado"}}});
    ASSERT_TRUE(aeat.ok());
    aeat.prepara(c.dir.path() + "/Certificados");
    c.sql("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, cifc, rsocialc, tfaccl, base1, iva1) VALUES "
          "('SV', '26', 1, '2026-03-02', '12345678Z', 'Cliente Uno', 121, 100, 21),"
          "('SV', '26', 2, '2026-03-03', '', 'Contado (ticket)', 0, 0, 21),"
          "('SV', '26', 3, '2026-03-04', 'B2', 'Bar «Pepe»', 110, 100, 10)");
    VentanaSII v(c.p, QStringLiteral("REDARURIZU"));
    TFormPanelSIIsql* f = v.abrir();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(f->oEntorno->text(), TMantPanelSIISQL::ETIQUETA_PRUEBAS);
    EXPECT_EQ(f->oBanner->text(), TFormPanelSIIsql::BANNER_EMITIDAS);
    EXPECT_FALSE(f->oBtnConsultar->isEnabled());
    EXPECT_FALSE(f->oBtnCopiar->isEnabled());

    f->oDesde->setFecha(QDate(2026, 3, 1));
    f->oHasta->setFecha(QDate(2026, 3, 31));
    f->oSerie->setText(QString());
    f->oBtnSeleccionar->click();
    ASSERT_EQ(f->oBrwEmitidas->nLen(), 3);
    EXPECT_TRUE(f->oPieEmitidas->text().contains(QStringLiteral("231.00€"))) << f->oPieEmitidas->text().toStdString();
    EXPECT_TRUE(f->oBtnConsultar->isEnabled());
    EXPECT_FALSE(f->oBtnCopiar->isEnabled()); // only after a query the agency answered

    ui.responder(true);
    f->oBtnEnviar->click();
    EXPECT_TRUE(ui.vio(QStringLiteral("Error Factura Emitida: 26000002")));
    EXPECT_TRUE(ui.vio(QStringLiteral("Fin transmisión Alta de Facturas Emitidas")));
    ASSERT_EQ(f->oMant.aEmitidas.size(), 3);
    EXPECT_TRUE(f->oMant.aEmitidas[0].estado);
    EXPECT_FALSE(f->oMant.aEmitidas[1].estado);
    EXPECT_TRUE(f->oMant.aEmitidas[2].estado);

    // A double click on a row takes its tax id and name to the check tab.
    f->oBrwEmitidas->GoTo(0);
    emit f->oBrwEmitidas->doubleClicked(f->oBrwEmitidas->model()->index(0, 0));
    EXPECT_EQ(f->oCapas->currentIndex(), TFormPanelSIIsql::NIF);
    EXPECT_EQ(f->oNif->text(), QStringLiteral("12345678Z"));
    EXPECT_EQ(f->oNombre->text(), QStringLiteral("Cliente Uno"));
    f->oBtnConsultarNif->click();
    EXPECT_EQ(f->oResultadoNif->text(), TnifSII::CORRECTO);
    CAPTURAR(v.w, QStringLiteral("panel_sii_nif"));

    f->oCapas->setCurrentIndex(TFormPanelSIIsql::RECIBIDAS);
    EXPECT_EQ(f->oBanner->text(), TFormPanelSIIsql::BANNER_RECIBIDAS);
    f->oCapas->setCurrentIndex(TFormPanelSIIsql::COBROS);
    EXPECT_FALSE(f->oGrupoSII->isVisibleTo(f));
    CAPTURAR(v.w, QStringLiteral("panel_sii_cobros"));
    f->oCapas->setCurrentIndex(TFormPanelSIIsql::EMITIDAS);
    EXPECT_TRUE(f->oGrupoSII->isVisibleTo(f));
    CAPTURAR(v.w, QStringLiteral("panel_sii_emitidas"));

    // The environment label switches to the real one, which is announced.
    ui.olvidar();
    f->oEntorno->click();
    EXPECT_EQ(f->oEntorno->text(), TMantPanelSIISQL::ETIQUETA_REAL);
    EXPECT_FALSE(f->oMant.lPruebas);
    EXPECT_TRUE(ui.vio(QStringLiteral("En modo Real, todo lo que envíe")));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}
