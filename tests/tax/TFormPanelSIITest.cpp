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
#include "ui/TFuentes.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Gives a test its own data folder and database and points the global TPublic at it: the
// company-schema and configuration-schema connections both use this database. Members build in
// declaration order, so antes reads VANTORA_HOME before the constructor changes it, and they are
// destroyed in reverse, so p's connections close before bd drops the database.
struct ContextoSII {
    ContextoSII()
    {
        // Set before the database check, so the destructor's restore always has something to undo.
        qputenv("VANTORA_HOME", dir.path().toUtf8());
        if (!bd.ok())
            return;
        // The global pointer is set only with a working database; the destructor clears it only
        // while it still points at this p.
        oP = &p;
        p.oMySQL = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        p.oZorvConexion = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::ESQUEMA_CONFIG);
        // lOk needs both connections; tests assert it after REQUIERE_BD.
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
    // The helpers' connection returns to a new session's state after every call, so the
    // search_path must travel in the same call as the statement. A failure is a non-fatal test
    // failure carrying the server's message, and is also returned.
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

// Builds the modules of one edition for one login, installs them as p.oModulos, and opens a menu
// window at 1024 x 768.
struct VentanaSII {
    std::shared_ptr<TModulos> m;
    TFormMenuGestion w;
    VentanaSII(TPublic& p, const QString& cEdicion, const QString& cUsuario = QStringLiteral("ADMIN"))
    {
        INSTALARSIIQT();
        m = std::make_shared<TModulos>(p.oZorvConexion.get(), cEdicion);
        m->cUsuarioLogin = cUsuario;
        // EXPECT rather than ASSERT: a constructor cannot return early from the test, so the
        // window is still built.
        EXPECT_TRUE(m->Create());
        p.oModulos = m;
        w.setMenu(m);
        w.resize(1024, 768);
        // The folder's screen height matches the window's, so the layout is the one a 768-pixel
        // screen gets.
        w.oFolderResize->nAltoPantalla = 768;
        ACTIVAR(&w);
    }
    // Runs the menu action and takes the current process tab; qobject_cast yields null when that
    // tab is not the panel, which callers assert against.
    TFormPanelSIIsql* abrir()
    {
        EXPECT_TRUE(w.ejecutar(QStringLiteral("util_sii")));
        return qobject_cast<TFormPanelSIIsql*>(w.oFolderProcesos->currentWidget());
    }
};

// The invoices of every series between two days, as the button selects them.
void selecciona(TFormPanelSIIsql* f, const QDate& dDesde, const QDate& dHasta)
{
    f->oDesde->setFecha(dDesde);
    f->oHasta->setFecha(dHasta);
    f->oSerie->setText(QString());
    f->oBtnSeleccionar->click();
}

} // namespace

// First part: every edition whose menu lists util_sii opens the panel. Second part: the access
// letter of a restricted user decides which buttons show and work.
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
        // Clears earlier messages so the MSG_NO_DISPONIBLE check covers only this opening.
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
    // A floor on the editions opened, so the test cannot pass when the loop skips every edition.
    EXPECT_GE(nAbiertas, 10);

    // Under the letter "C" the panel consults and sends nothing.
    for (const char* cLetra : {"C", "M", "N"}) {
        SCOPED_TRACE(cLetra);
        QString e;
        // User PEPE in group SII gets one access row for option (10-18-1) with this pass's letter.
        // The NOT EXISTS guards let the second and third passes reuse the group and user, and the
        // DELETE leaves only the current letter.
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
        // "C" hides send and copy; "N" shows them but disables sending; "M" has everything.
        const bool lConsulta = QString::fromLatin1(cLetra) == u"C";
        const bool lSinCambios = QString::fromLatin1(cLetra) == u"N";
        EXPECT_EQ(f->oBtnEnviar->isVisibleTo(f), !lConsulta);
        EXPECT_EQ(f->oBtnCopiar->isVisibleTo(f), !lConsulta);
        EXPECT_TRUE(f->oBtnSeleccionar->isVisibleTo(f));
        // Sending and copying store CSVs in the invoices: not under "N".
        EXPECT_EQ(f->oBtnEnviar->isEnabled(), !lSinCambios);
        EXPECT_TRUE(f->oBtnEnviarCobros->isEnabled());
        // Under "N" one invoice is selected so that send and copy would have work to do; calling
        // them directly must still show no message at all.
        if (lSinCambios) {
            c.sql("DELETE FROM faccli; INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, cifc, rsocialc, tfaccl, "
                  "base1, iva1) VALUES ('SV', '26', 1, '2026-03-02', '12345678Z', 'Cliente Uno', 121, 100, 21)");
            selecciona(f, QDate(2026, 3, 2), QDate(2026, 3, 2));
            ASSERT_EQ(f->oBrwEmitidas->nLen(), 1);
            EXPECT_FALSE(f->oBtnCopiar->isEnabled());
            // Even reached some other way, nothing is asked nor sent.
            ui.olvidar();
            f->enviar();
            f->copiar();
            EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('\n').toStdString();
        }
    }
}

TEST(FormPanelSII, SeleccionEnvioNifYPantalla)
{
    ContextoSII c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.lOk);
    GuionPrueba ui;
    // The agency answers requests in queue order: "correcto" for the send, then "identificado" for
    // the tax id check.
    AeatFalsa aeat({{"cola", QJsonArray{"correcto", "identificado"}}});
    ASSERT_TRUE(aeat.ok());
    aeat.prepara(c.dir.path() + "/Certificados");
    // Invoice 2 has no tax id and a zero total; the send reports it as 26000002, the series "26"
    // followed by the number padded to six digits.
    c.sql("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, cifc, rsocialc, tfaccl, base1, iva1) VALUES "
          "('SV', '26', 1, '2026-03-02', '12345678Z', 'Cliente Uno', 121, 100, 21),"
          "('SV', '26', 2, '2026-03-03', '', 'Contado (ticket)', 0, 0, 21),"
          "('SV', '26', 3, '2026-03-04', 'B20000002', 'Bar «Pepe»', 110, 100, 10)");
    VentanaSII v(c.p, QStringLiteral("REDARURIZU"));
    TFormPanelSIIsql* f = v.abrir();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('\n').toStdString();
    EXPECT_EQ(f->oEntorno->text(), TMantPanelSIISQL::ETIQUETA_PRUEBAS);
    EXPECT_EQ(f->oBanner->text(), TFormPanelSIIsql::BANNER_EMITIDAS);
    EXPECT_FALSE(f->oBtnConsultar->isEnabled());
    EXPECT_FALSE(f->oBtnCopiar->isEnabled());

    selecciona(f, QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_EQ(f->oBrwEmitidas->nLen(), 3);
    // 231.00 is 121 + 0 + 110, the three totals.
    EXPECT_TRUE(f->oPieEmitidas->text().contains(QStringLiteral("231.00€"))) << f->oPieEmitidas->text().toStdString();
    EXPECT_TRUE(f->oBtnConsultar->isEnabled());
    EXPECT_FALSE(f->oBtnCopiar->isEnabled()); // only after a query the agency answered

    // Answers yes to the send's confirmation.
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
    // The signal is emitted directly, as a view emits it on a real double click.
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
    // Every scripted answer was used, so no confirmation went unasked.
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    EXPECT_EQ(aeat.fueraDeEsquema(), QStringList());
}

namespace {

QString celda(TBrowse* b, int nFila, const char* cCargo, int nRol = Qt::DisplayRole)
{
    const int nCol = b->nColumnaPorCargo(QString::fromLatin1(cCargo));
    return b->model()->data(b->model()->index(nFila, nCol), nRol).toString().trimmed();
}

// Every column in sight: the last one ends inside the grid's viewport.
void enVista(TBrowse* b, const char* cNombre)
{
    SCOPED_TRACE(cNombre);
    QHeaderView* h = b->horizontalHeader();
    const int nUltima = int(b->aCols().size()) - 1;
    EXPECT_LE(h->sectionPosition(nUltima) + h->sectionSize(nUltima), b->viewport()->width());
    EXPECT_GE(h->sectionSize(nUltima), 60);
}

} // namespace

// The grids fit their tab with the money column in semibold; a header click
// orders the rows (and a double click takes the row the user sees); a zero
// total reads 0.00 in its warning colours; a day the agency has nothing for
// clears what an earlier query put in the AEAT columns.
TEST(FormPanelSII, RejillasOrdenYConsultaSinDatos)
{
    ContextoSII c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.lOk);
    GuionPrueba ui;
    // Queue: the first query gets data for invoice 26000001 (tax id B20000002, total 121.00,
    // matching invoice 1), and the second gets nothing.
    AeatFalsa aeat({{"cola", QJsonArray{"condatos", "sindatos"}},
                    {"consulta", QJsonArray{QJsonObject{
                                     {"num", "26000001"}, {"nif", "B20000002"}, {"total", "121.00"}, {"csv", "AEAT-1"}}}}});
    ASSERT_TRUE(aeat.ok());
    aeat.prepara(c.dir.path() + "/Certificados");
    c.sql("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, cifc, rsocialc, tfaccl, base1, iva1) VALUES "
          "('SV', '26', 1, '2026-03-07', 'B20000002', 'Zeta Carnes', 121, 100, 21),"
          "('SV', '26', 2, '2026-03-07', '', 'Contado', 0, 0, 21),"
          "('SV', '26', 3, '2026-03-07', '12345678Z', 'Alfa Bar', 110, 100, 10);"
          "INSERT INTO facpro (tipodoc, seriefac, numfac, freg, ffacpr, nfacpr, cifp, rsocialp, tfacpro, base1, iva1, "
          "refer) VALUES ('EC', '26', 1, '2026-03-07', '2026-03-01', 'R-000123', 'B11111111', "
          "'Proveedor de Carnes del Norte', 121, 100, 21, 'SII-12')");
    VentanaSII v(c.p, QStringLiteral("REDARURIZU"));
    TFormPanelSIIsql* f = v.abrir();
    ASSERT_NE(f, nullptr);
    TBrowse* b = f->oBrwEmitidas;
    const int nTotal = b->nColumnaPorCargo(QStringLiteral("tfaccl"));
    const TFuenteLineas& semi = c.p.oFontLineasSemiBold;
    EXPECT_EQ(b->font().family(), FUENTE(semi.cFamilia, semi.nSize).family());
    EXPECT_EQ(b->font().weight(), QFont::Weight(semi.nPeso));
    // The status column is kept to an icon's width.
    EXPECT_LE(b->aCols()[b->nColumnaPorCargo(QStringLiteral("estado"))].nWidth, 30);
    selecciona(f, QDate(2026, 3, 7), QDate(2026, 3, 7));
    ASSERT_EQ(b->nLen(), 3);
    enVista(b, "emitidas");

    // The ticket without a total: 0.00, white on olive.
    EXPECT_EQ(celda(b, 1, "tfaccl"), QStringLiteral("0.00"));
    // All three rows share the day, so row 1 is the ticket; only the zero total gets a background,
    // and row 0's role data is empty.
    EXPECT_EQ(b->model()->data(b->model()->index(1, nTotal), Qt::BackgroundRole).value<QColor>(), QColor(128, 128, 0));
    EXPECT_FALSE(b->model()->data(b->model()->index(0, nTotal), Qt::BackgroundRole).isValid());

    f->oBtnConsultar->click();
    EXPECT_EQ(celda(b, 0, "aeatcsv"), QStringLiteral("AEAT-1"));
    EXPECT_EQ(celda(b, 0, "aeattotal"), QStringLiteral("121.00"));
    EXPECT_TRUE(f->oPieEmitidas->text().contains(QStringLiteral("AEAT Total: 121.00€"))) << f->oPieEmitidas->text().toStdString();
    ui.olvidar();
    // The second query returns no data; the previous AEAT values must not survive it.
    f->oBtnConsultar->click();
    EXPECT_TRUE(ui.vio(TMantPanelSIISQL::SIN_DATOS));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(celda(b, i, "aeatcsv"), QString());
        // An empty AEAT total reads 0.00 rather than blank.
        EXPECT_EQ(celda(b, i, "aeattotal"), QStringLiteral("0.00"));
    }
    EXPECT_TRUE(f->oPieEmitidas->text().contains(QStringLiteral("AEAT Total: 0.00€"))) << f->oPieEmitidas->text().toStdString();
    // Exactly the two queries reached the agency; selecting sends nothing.
    EXPECT_EQ(aeat.peticiones().size(), 2);
    EXPECT_EQ(aeat.fueraDeEsquema(), QStringList());

    // Ordered by name, then the other way round.
    const int nNombre = b->nColumnaPorCargo(QStringLiteral("rsocialc"));
    struct Orden {
        const char* primera;
        const char* ultima;
    };
    // The first click on the name column sorts ascending; the second reverses it.
    for (const Orden& o : {Orden{"Alfa Bar", "Zeta Carnes"}, Orden{"Zeta Carnes", "Alfa Bar"}}) {
        emit b->horizontalHeader()->sectionClicked(nNombre);
        EXPECT_EQ(celda(b, 0, "rsocialc"), QString::fromUtf8(o.primera));
        EXPECT_EQ(celda(b, 2, "rsocialc"), QString::fromUtf8(o.ultima));
    }
    const int nNumero = b->nColumnaPorCargo(QStringLiteral("numfac"));
    // As with the name, the second click on the number reverses the order, so number 3 ("Alfa
    // Bar") comes first.
    emit b->horizontalHeader()->sectionClicked(nNumero);
    emit b->horizontalHeader()->sectionClicked(nNumero);
    EXPECT_EQ(celda(b, 0, "rsocialc"), QStringLiteral("Alfa Bar")); // number 3 first
    // Row 0 of the sorted view is Alfa Bar, not the first row inserted (Zeta Carnes, B20000002),
    // so the tax id shows that the double click follows the view's order.
    emit b->doubleClicked(b->model()->index(0, 0));
    EXPECT_EQ(f->oNif->text(), QStringLiteral("12345678Z"));

    // The received invoices' grid: every column in sight.
    f->oCapas->setCurrentIndex(TFormPanelSIIsql::RECIBIDAS);
    TBrowse* r = f->oBrwRecibidas;
    // On the received tab the same button selects received invoices.
    f->oBtnSeleccionar->click();
    ASSERT_EQ(r->nLen(), 1);
    enVista(r, "recibidas");
    EXPECT_EQ(r->font().weight(), QFont::Weight(semi.nPeso));
    for (const char* cTope : {"refer", "estado"})
        EXPECT_LE(r->aCols()[r->nColumnaPorCargo(QString::fromLatin1(cTope))].nWidth, 30) << cTope;
    // The stored reference "SII-12" is shown as its regime key alone.
    EXPECT_EQ(celda(r, 0, "refer"), QStringLiteral("12"));
    CAPTURAR(v.w, QStringLiteral("panel_sii_recibidas"));
    f->oCapas->setCurrentIndex(TFormPanelSIIsql::COBROS);
    enVista(f->oBrwCobros, "cobros");
    // No confirmation was scripted and left unasked.
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}
