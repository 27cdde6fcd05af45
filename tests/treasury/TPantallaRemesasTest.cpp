// The remittances page: every menu entry of "FRemesasCobro" opens it in
// every edition whose menu has it, with the option's letter honoured; a
// remittance made through the page (due selection, a due taken out with the
// Delete key, save, the chooser writing the XML file), found again through
// the search and liquidated; the page and its dialogs at 1024 x 768 with
// nothing cut off; the receipts summary through its starter layout.
#include "ImpresionPrueba.h"
#include "TesoreriaPrueba.h"

#include "app/TAplicacion.h"
#include "masterdata/TDialogosMaestros.h"
#include "menus/MenusPrueba.h"
#include "shell/TCatalogoMenu.h"
#include "shell/forms/TFormMenuGestion.h"
#include "treasury/forms/TFormRemesasCobro.h"
#include "ui/AyudaUI.h"
#include "ui/TBrowse.h"
#include "ui/TDateEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

TFormRemesasCobro* panelRemesas(TFormMenuGestion& w)
{
    auto* p = qobject_cast<TfrmPadreFicha2*>(w.oFolderProcesos->currentWidget());
    return p ? qobject_cast<TFormRemesasCobro*>(p->oPanel) : nullptr;
}

} // namespace

TEST(PantallaRemesas, EveryEntryOpensInEveryEditionWithItsLetter)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.p.oDatosEmp = std::make_unique<TDatosemp>();
    c.p.oDatosEmp->Load(c.p.oMySQL.get());
    INSTALARMODULOSQT();
    QList<std::pair<QString, QString>> a;
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> g;
        GRUPOSEDICION(e.cCodigo, false, &g);
        for (const TGrupoMenu& grupo : g)
            for (const TEntradaMenu& x : grupo)
                if (x.cAccion.compare(QStringLiteral("FRemesasCobro"), Qt::CaseInsensitive) == 0)
                    a << std::pair{e.cCodigo, x.cId};
    }
    ASSERT_GE(a.size(), 4);
    c.usuario("PEPE", "CAJA");
    for (const auto& [cEdicion, cId] : a) {
        SCOPED_TRACE((cEdicion + u' ' + cId).toStdString());
        for (const char* cLetra : {"", "C", "M", "N"}) {
            const QString cPermiso = QString::fromLatin1(cLetra);
            c.sql("DELETE FROM accesos");
            if (!cPermiso.isEmpty())
                c.restringir("PEPE", false, "B", cId, cLetra);
            TFormMenuGestion w;
            w.setMenu(c.modulos(cEdicion, cPermiso.isEmpty() ? QStringLiteral("ADMIN") : QStringLiteral("PEPE")));
            w.resize(1024, 768);
            w.oFolderResize->nAltoPantalla = 768;
            const int n = w.oFolderProcesos->count();
            ui.olvidar();
            w.ejecutar(QStringLiteral("FRemesasCobro"));
            EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
            ASSERT_EQ(w.oFolderProcesos->count(), n + 1);
            EXPECT_EQ(w.oFolderProcesos->tabText(w.oFolderProcesos->currentIndex()), TMantRemesasCobro::PESTANA);
            auto* p = qobject_cast<TfrmPadreFicha2*>(w.oFolderProcesos->currentWidget());
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->cPermiso, cPermiso);
            ASSERT_NE(panelRemesas(w), nullptr);
            // A new remittance only where the letter allows it.
            ui.olvidar();
            p->OpcionNueva();
            EXPECT_EQ(p->lEditando(), cPermiso != u"C" && cPermiso != u"M") << cLetra;
        }
    }
}

// A remittance made through the page, its files, its search, its
// liquidation; the page and the dialogs at 1024 x 768.
TEST(PantallaRemesas, RemittanceThroughThePageAt1024x768)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(sqlFraCli("A", 1, "C1", 100) + sqlFraCli("A", 2, "C2", 100) + sqlFraCli("A", 3, "C1", 50) +
                      sqlVtoT("SV", "A", 1, 1, 100, "C1", "L", "123", 0, "2026-04-30") +
                      sqlVtoT("SV", "A", 2, 1, 100, "C2", "L", "124", 0, "2026-05-31") +
                      sqlVtoT("SV", "A", 3, 1, 50, "C1", "L", "125", 0, "2026-05-31") +
                      "UPDATE cliente SET ncuentac = '21000418450200051332' WHERE codigoc IN ('C1', 'C2');"
                      "UPDATE datosemp SET prenif = 'B12345678', presufij = '000', prenom = 'Carnes Vantora S.L.', "
                      "prencuen = '00491800161234567890';"));
    c.p.oDatosEmp = std::make_unique<TDatosemp>();
    c.p.oDatosEmp->Load(c.p.oMySQL.get());
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(c.conta().fraVenta("A", n, false));
    INSTALARMODULOSQT();
    auto m = std::make_shared<TModulos>(c.p.oZorvConexion.get(), QStringLiteral("REDARURIZU"));
    m->cUsuarioLogin = QStringLiteral("ADMIN");
    ASSERT_TRUE(m->Create());
    c.p.oModulos = m;
    TFormMenuGestion w;
    w.setMenu(m);
    w.resize(1024, 768);
    w.oFolderResize->nAltoPantalla = 768;
    ACTIVAR(&w);
    ASSERT_TRUE(w.ejecutar(QStringLiteral("FRemesasCobro")));
    auto* p = qobject_cast<TfrmPadreFicha2*>(w.oFolderProcesos->currentWidget());
    TFormRemesasCobro* f = panelRemesas(w);
    ASSERT_NE(f, nullptr);

    // Files only while a saved remittance is consulted.
    ui.olvidar();
    f->oBtnF4->click();
    EXPECT_EQ(ui.textos(), QStringList{TMantRemesasCobro::MSG_NO_CONSULTANDO});

    p->OpcionNueva();
    ASSERT_TRUE(p->lEditando());
    EXPECT_EQ(f->oNumero->text(), "1");
    EXPECT_EQ(f->oNif->text(), "B12345678");
    f->oFecha->setFecha(QDate(2026, 3, 15));
    f->oTipo->setCurrentIndex(1); // L
    f->oSituacion->setCurrentIndex(1); // D
    const auto todasLasFechas = [](QVariantMap& d) {
        d[QStringLiteral("todasfechas")] = true;
        return 1;
    };
    ui.responderDialogo(TMantRemesasCobro::DLG_SELEC, todasLasFechas);
    f->oBtnBuscar->click();
    ASSERT_EQ(f->oBrw->nLen(), 3);
    EXPECT_EQ(f->oTotal->text(), "250.00");
    // Another kind: the bills leave the grid, with one message; back to
    // bills, the grid stays empty until the selection fills it again.
    ui.olvidar();
    f->oTipo->setCurrentIndex(0); // R
    EXPECT_EQ(f->oBrw->nLen(), 0);
    EXPECT_EQ(f->oTotal->text(), "0.00");
    EXPECT_EQ(ui.textos(), QStringList{TMantRemesasCobro::MSG_TIPO_CAMBIADO});
    ui.olvidar();
    f->oTipo->setCurrentIndex(1); // L
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join('|').toStdString();
    ui.responderDialogo(TMantRemesasCobro::DLG_SELEC, todasLasFechas);
    f->oBtnBuscar->click();
    ASSERT_EQ(f->oBrw->nLen(), 3);
    // The Delete key takes the current due out.
    f->oBrw->GoTo(3);
    QKeyEvent k(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(f->oBrw, &k);
    EXPECT_EQ(f->oBrw->nLen(), 2);
    EXPECT_EQ(f->oTotal->text(), "200.00");
    QCoreApplication::processEvents();
    {
        const QStringList e = CAPTURA1024X768(p, QStringLiteral("remesas_edicion_1024x768"));
        EXPECT_TRUE(e.isEmpty()) << e.join(" | ").toStdString();
    }

    // Save: the chooser writes the XML (CORE) and is then cancelled.
    QTemporaryDir d;
    const QString cXml = d.filePath(QStringLiteral("remesa.xml"));
    ui.responder(true); // "¿Desea Grabar?"
    ui.responderDialogo(TMantRemesasCobro::DLG_ELIGE, [](QVariantMap& x) {
        EXPECT_EQ(x.value(QStringLiteral("acciones")).toStringList(), TMantRemesasCobro::ACCIONES);
        x[QStringLiteral("posicion")] = 4;
        return 1;
    });
    ui.responder(false); // not B2B
    ui.responderFichero(cXml);
    ui.responderDialogo(TMantRemesasCobro::DLG_ELIGE, [](QVariantMap&) { return 2; });
    p->OpcionGrabar();
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    EXPECT_TRUE(ui.vio(TMantRemesasCobro::MSG_FIN)) << ui.textos().join('|').toStdString();
    QFile x(cXml);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    const QByteArray b = x.readAll();
    EXPECT_TRUE(b.contains("<Cd>CORE</Cd>"));
    EXPECT_TRUE(b.contains("<CtrlSum>200.00</CtrlSum>"));
    EXPECT_EQ(c.valor("SELECT string_agg(concat_ws(',', numfac, sitvto, nremesa), ';' ORDER BY numfac) FROM "
                      "vencimientos"),
              "1,D,1;2,D,1;3,P,0");
    // A new one started at once; leave it.
    ASSERT_TRUE(p->lEditando());
    p->OpcionCancelar(); // untouched: left without a question

    // Found again through the search, then liquidated.
    ui.responderDialogo(TMantRemesasCobro::DLG_SCAN, [](QVariantMap& s) {
        s[QStringLiteral("nremesa")] = 1;
        return 1;
    });
    p->OpcionBuscar();
    ASSERT_TRUE(p->lConsulta());
    EXPECT_EQ(f->oBrw->nLen(), 2);
    EXPECT_TRUE(f->oBtnLiquidar->isEnabled());
    QCoreApplication::processEvents();
    {
        const QStringList e = CAPTURA1024X768(p, QStringLiteral("remesas_consulta_1024x768"));
        EXPECT_TRUE(e.isEmpty()) << e.join(" | ").toStdString();
    }
    // Letters C and N never liquidate, by the button nor by the call.
    for (const char* cLetra : {"C", "N"}) {
        p->cPermiso = QString::fromLatin1(cLetra);
        f->actualizarBotones();
        EXPECT_FALSE(f->oBtnLiquidar->isEnabled()) << cLetra;
        f->liquidar();
        EXPECT_EQ(c.valor("SELECT string_agg(sitvto, ',' ORDER BY numfac) FROM vencimientos WHERE nremesa = 1"), "D,D")
            << cLetra;
    }
    p->cPermiso.clear();
    f->actualizarBotones();
    ASSERT_TRUE(f->oBtnLiquidar->isEnabled());
    ui.olvidar();
    f->oBtnLiquidar->click();
    EXPECT_TRUE(ui.vio(TMantRemesasCobro::MSG_LIQUIDADA));
    EXPECT_FALSE(f->oBtnLiquidar->isEnabled());
    EXPECT_EQ(c.valor("SELECT string_agg(sitvto, ',' ORDER BY numfac) FROM vencimientos WHERE nremesa = 1"), "L,L");

    // Every heading of the dues' grid fits its column, also on a 1280 x 1024
    // screen, where the page grows by 1280 / 1022 with its fonts and the
    // grid is laid out again.
    for (const double k : {1.0, 1280.0 / 1022}) {
        SCOPED_TRACE(k);
        TBrowse* b = f->oBrw;
        const QFont oFuente = b->font();
        const QSize oTamano = b->size();
        QFont x = oFuente;
        x.setPointSizeF(oFuente.pointSizeF() * k);
        b->setFont(x);
        b->resize(qRound(oTamano.width() * k), qRound(oTamano.height() * k));
        b->ajustarColumnas();
        const QHeaderView* h = b->horizontalHeader();
        const int nMargen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            const QString cTitulo = b->model()->headerData(i, Qt::Horizontal).toString();
            EXPECT_LE(h->fontMetrics().horizontalAdvance(cTitulo) + nMargen, h->sectionSize(i)) << cTitulo.toStdString();
        }
        b->setFont(oFuente);
        b->resize(oTamano);
        b->ajustarColumnas();
    }

    // The dialogs.
    {
        TFormSelecVtosRemesa s(QStringList{"A", "B"});
        {
        const QStringList e = CAPTURA1024X768(&s, QStringLiteral("remesas_seleccion_1024x768"));
        EXPECT_TRUE(e.isEmpty()) << e.join(" | ").toStdString();
    }
        EXPECT_EQ(s.filtro().dDesde, QDate(2026, 1, 1));
        // The customer search fills the range and makes it apply; a
        // cancelled search leaves it as it was.
        ui.responderDialogo(DIALOGO_SCANCLI, [](QVariantMap& x) {
            x[QStringLiteral("codigoc")] = QStringLiteral("C2");
            return 1;
        });
        s.oBtnBuscaCodigo->click();
        ui.responderDialogo(DIALOGO_SCANCLI, [](QVariantMap&) { return 2; });
        s.oBtnBuscaCodigo->click();
        EXPECT_TRUE(ui.sinRespuestasPendientes());
        const TMantRemesasCobro::TFiltro x = s.filtro();
        EXPECT_FALSE(x.lTodosCodigos);
        EXPECT_EQ(x.cCodigo1, "C2");
        EXPECT_EQ(x.cCodigo2, "C2");
    }
    {
        TFormScanRemesas s(c.con());
        EXPECT_EQ(s.oBrw->nLen(), 1);
        s.oSituacion->setCurrentIndex(1); // remitted: none
        EXPECT_EQ(s.oBrw->nLen(), 0);
        s.oSituacion->setCurrentIndex(2);
        EXPECT_EQ(s.oBrw->nLen(), 1);
        // One remittance of each other kind; red for remitted.
        ASSERT_TRUE(c.sql("INSERT INTO remesa (nremesa, fechar, tipodoc, sitrem, cbanco, totalrem) VALUES "
                          "(2, '2026-03-16', 'H', 'R', '572000000', 0), (3, '2026-03-16', 'R', 'R', '572000000', 0), "
                          "(4, '2026-03-16', 'P', 'D', '572000000', 0);"));
        s.oSituacion->setCurrentIndex(0);
        ASSERT_EQ(s.oBrw->nLen(), 4);
        const int nTipo = s.oBrw->nColumnaPorCargo(QStringLiteral("tipo"));
        const int nSit = s.oBrw->nColumnaPorCargo(QStringLiteral("sitrem"));
        const QColor kRojo(255, 0, 0), kVerde(0, 128, 0);
        const struct {
            const char* cTipo;
            QColor oTipo;
            const char* cSituacion;
            QColor oSituacion;
        } aFilas[] = {{"Let/Rec aceptados", QColor(0, 0, 0), "Descontada", kVerde},
                      {"Cheque", kRojo, "Remesada", kRojo},
                      {"Recibo sin aceptar", kVerde, "Remesada", kRojo},
                      {"Pagaré", QColor(255, 128, 0), "Descontada", kVerde}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const QAbstractItemModel* m = s.oBrw->model();
            EXPECT_EQ(m->index(i, nTipo).data().toString(), QString::fromUtf8(aFilas[i].cTipo));
            EXPECT_EQ(m->index(i, nTipo).data(Qt::BackgroundRole).value<QColor>(), aFilas[i].oTipo);
            EXPECT_EQ(m->index(i, nTipo).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 255, 255));
            EXPECT_EQ(m->index(i, nSit).data().toString(), QString::fromUtf8(aFilas[i].cSituacion));
            EXPECT_EQ(m->index(i, nSit).data(Qt::ForegroundRole).value<QColor>(), aFilas[i].oSituacion);
        }
        s.show(); // the grid paints only in a shown window
        QCoreApplication::processEvents();
        {
        const QStringList e = CAPTURA1024X768(&s, QStringLiteral("remesas_busqueda_1024x768"));
        EXPECT_TRUE(e.isEmpty()) << e.join(" | ").toStdString();
    }
    }
    {
        TFormEligeRemesaGenera s(TMantRemesasCobro::ACCIONES);
        EXPECT_EQ(s.oBrw->nLen(), 4);
        s.show(); // the grid paints only in a shown window
        QCoreApplication::processEvents();
        {
        const QStringList e = CAPTURA1024X768(&s, QStringLiteral("remesas_elige_1024x768"));
        EXPECT_TRUE(e.isEmpty()) << e.join(" | ").toStdString();
    }
    }
}

// The receipts summary through its starter layout: receipts, the header
// and the total in the PDF read back by pdftotext.
TEST(PantallaRemesas, ReceiptsSummaryPrintsThroughItsStarterLayout)
{
    const TCamposInforme aCabecera{{"fechar", TValor(QDate(2026, 3, 15))},
                                   {"prenif", TValor("B12345678")},
                                   {"presufij", TValor("000")},
                                   {"agrupac", TValor("S")},
                                   {"nremesa", TValor(7)}};
    TReciboRemesa a, b;
    a.nRemesa = b.nRemesa = 7;
    a.codigoc = "C1";
    a.rsocialc = "Cliente Uno";
    a.ncuentac = "21000418450200051332";
    a.totalimp = TDecimal(55);
    a.observa = "Fra. A/3 , A/4";
    a.fvto = QDate(2026, 4, 1);
    b = a;
    b.codigoc = "C2";
    b.rsocialc = "Cliente Dos";
    b.totalimp = TDecimal::val("7.5");
    b.observa = "Fra. B/5";
    TMarrayDataSet d = TMantRemesasCobro::datasetRecibos({a, b});
    QList<TCamposInforme> aFilas;
    for (int i = 1; i <= d.RecCount(); ++i) {
        d.goTo(i);
        TCamposInforme f;
        for (int k = 0; k < d.FieldCount(); ++k)
            f.append({d.FieldName(k + 1).toLower(), d.fieldGet(k + 1)});
        aFilas << f;
    }
    QString cTexto;
    ASSERT_NO_FATAL_FAILURE(imprimirConDiseno(QStringLiteral("remesa_Resumen de recibos de la remesa.lst"),
                                              QStringLiteral("oMemCabeceraRemesa"), aCabecera, aFilas, cTexto));
    for (const char* t : {"Resumen de recibos de la remesa 7", "B12345678-000", "Cliente Uno", "Fra. A/3 , A/4", "55,00",
                          "7,50", "62,50", "2 recibos"})
        EXPECT_TRUE(cTexto.contains(QString::fromUtf8(t))) << t << "\n" << cTexto.toStdString();
}
