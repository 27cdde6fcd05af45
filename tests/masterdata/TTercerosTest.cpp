// Customers and suppliers on the real server: a new record's code, ledger
// account and web-shop key; two terminals creating customers at once; the
// bank account's check digits (python-stdnum's accounts); the special
// conditions whose values exclude one another differently for customers
// and suppliers; the salesman; and each page opened from its menu entry,
// filled, saved and found again through its search dialog.
#include "MaestrosPrueba.h"
#include "PantallasPrueba.h"

#include "db/TMySQLdataset.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TmantCliente.h"
#include "masterdata/TmantProveedor.h"
#include "masterdata/forms/TAccionesMaestrosQt.h"
#include "masterdata/forms/TFormCliente.h"
#include "masterdata/forms/TFormNewCliTACTIL.h"
#include "masterdata/forms/TFormProvee.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/forms/TFormMenuGestion.h"
#include "shell/forms/TTecladoPantalla.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

std::unique_ptr<TMySQLdataset> abrir(TPGconnection* c, const QString& cTabla)
{
    auto d = std::make_unique<TMySQLdataset>(c, cTabla);
    EXPECT_TRUE(d->Open());
    return d;
}

} // namespace

TEST_F(MaestrosPG, ClienteNuevoConCodigoCuentaYClaveWeb)
{
    ejecutar(QStringLiteral("INSERT INTO cliente (codigoc) VALUES ('00001'), ('00002')"));
    auto ds = abrir(p.oMySQL.get(), QStringLiteral("cliente"));
    TmantCliente m(ds.get());
    ds->AddNew();
    ASSERT_TRUE(m.OnPreNew());
    EXPECT_EQ(ds->get("codigoc").toTexto(), QStringLiteral("00003"));
    EXPECT_EQ(ds->get("cuentac").toTexto(), QStringLiteral("430000003"));
    const QString cClave = ds->get("claveweb").toTexto();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z2-9]{10}$")).match(cClave).hasMatch()) << cClave.toStdString();
    EXPECT_FALSE(cClave.contains(QStringLiteral("00003")));
    // The key's source can be set: every draw comes from it.
    quint32 n = 0;
    TmantCliente::bRandom = [&n] { return n++; };
    EXPECT_EQ(TmantCliente::getClaveWeb(), QStringLiteral("abcdefghij"));
    TmantCliente::bRandom = nullptr;
    EXPECT_NE(TmantCliente::getClaveWeb(), TmantCliente::getClaveWeb());
}

TEST_F(MaestrosPG, DosTerminalesCreanClientesALaVez)
{
    auto c2 = conexion();
    auto d1 = abrir(p.oMySQL.get(), QStringLiteral("cliente"));
    auto d2 = abrir(c2.get(), QStringLiteral("cliente"));
    TmantCliente m1(d1.get()), m2(d2.get());
    for (auto* x : {d1.get(), d2.get()}) {
        x->bPreSaveRelations = [&m1, &m2, x, &d1](TMySQLdataset&) {
            return x == d1.get() ? m1.OnPresaveRelations() : m2.OnPresaveRelations();
        };
    }
    // Both show the same next code.
    d1->AddNew();
    m1.OnPreNew();
    d2->AddNew();
    m2.OnPreNew();
    d1->set("rsocialc", TValor("Primero"));
    d2->set("rsocialc", TValor("Segundo"));
    EXPECT_EQ(d1->get("codigoc").toTexto(), QStringLiteral("00001"));
    EXPECT_EQ(d2->get("codigoc").toTexto(), QStringLiteral("00001"));
    const QString cClave2 = d2->get("claveweb").toTexto();
    ASSERT_TRUE(d1->Save());
    // The second save takes the next free code, its account and a new key.
    ASSERT_TRUE(d2->Save());
    EXPECT_EQ(sql("SELECT string_agg(codigoc || ':' || rsocialc || ':' || cuentac, ' ' ORDER BY codigoc) FROM cliente"),
              QStringLiteral("00001:Primero:430000001 00002:Segundo:430000002"));
    EXPECT_NE(sql("SELECT claveweb FROM cliente WHERE codigoc = '00002'"), cClave2);
    EXPECT_NE(sql("SELECT claveweb FROM cliente WHERE codigoc = '00002'"),
              sql("SELECT claveweb FROM cliente WHERE codigoc = '00001'"));
}

TEST_F(MaestrosPG, CuentaDeBancoDeClientesYProveedores)
{
    auto dc = abrir(p.oMySQL.get(), QStringLiteral("cliente"));
    auto dp = abrir(p.oMySQL.get(), QStringLiteral("provee"));
    TmantCliente c(dc.get());
    TmantProveedor pr(dp.get());
    // Accounts checked with python-stdnum (stdnum.es.ccc).
    struct Caso {
        const char* cCuenta;
        bool lCorrecta;
    } const aCasos[] = {
        {"21000418450200051332", true}, {"00491500051234567892", true}, {"21000418460200051332", false}, {"", true},
        {"   ", true},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cCuenta);
        ui.olvidar();
        EXPECT_EQ(c.checkCuentaBanco(QString::fromLatin1(k.cCuenta)), k.lCorrecta);
        EXPECT_TRUE(pr.checkCuentaBanco(QString::fromLatin1(k.cCuenta))); // reported, never refused
        EXPECT_EQ(ui.vistos().size(), k.lCorrecta ? 0u : 2u);
        if (!k.lCorrecta) {
            EXPECT_EQ(ui.vistos().front().texto, MSG_CUENTA_ERRONEA + QStringLiteral("45"));
        }
    }
}

TEST_F(MaestrosPG, CondicionesEspecialesSeExcluyen)
{
    ejecutar(QStringLiteral("INSERT INTO familias (familia, familia1, familia2, familia3) VALUES ('0102', 'Carnes', 'Cerdo', NULL);"
                            "INSERT INTO articu (codart, descart) VALUES ('00001', 'Jamón')"));
    auto dc = abrir(p.oMySQL.get(), QStringLiteral("cliente"));
    auto dp = abrir(p.oMySQL.get(), QStringLiteral("provee"));
    TmantCliente c(dc.get());
    TmantProveedor pr(dp.get());
    // What remains of a row with every value set after entering one of them.
    struct Caso {
        const char* cCampo;
        const char* cCliente;   // dtofam/ptsfam/pvpfam left
        const char* cProveedor;
    } const aCasos[] = {
        {"dtofam", "5/0/0", "5/0/3"},
        {"ptsfam", "0/5/0", "0/5/3"},
        {"pvpfam", "0/0/5", "0/0/5"},
    };
    for (TMantTercero* m : {static_cast<TMantTercero*>(&c), static_cast<TMantTercero*>(&pr)}) {
        TEstructura s = abrir(p.oMySQL.get(), m == &c ? QStringLiteral("ldtofam") : QStringLiteral("pdtofam"))->aFieldsInfo();
        s << TCampoSQL{QStringLiteral("descripcion"), QStringLiteral("C"), 100, 0};
        TZorvLineas g(s);
        g.aPropColumns = TMantTercero::propiedadesCondiciones(2);
        g.setCargosBrowse({QStringLiteral("familia"), QStringLiteral("codart"), QStringLiteral("descripcion"),
                           QStringLiteral("dtofam"), QStringLiteral("ptsfam"), QStringLiteral("pvpfam")});
        m->conectarCondiciones(g);
        g.Create();
        g.enableEdit();
        for (const Caso& k : aCasos) {
            SCOPED_TRACE(k.cCampo);
            g.set("dtofam", TValor(DEC("1")));
            g.set("ptsfam", TValor(DEC("2")));
            g.set("pvpfam", TValor(DEC("3")));
            TColLineas& col = *g.getColByNameField(QString::fromLatin1(k.cCampo));
            TValor v(DEC("5"));
            ASSERT_TRUE(col.execValid(v));
            g.set(QString::fromLatin1(k.cCampo), v);
            const QString r = QStringLiteral("%1/%2/%3").arg(g.get("dtofam").toDecimal().toString(0),
                                                             g.get("ptsfam").toDecimal().toString(0),
                                                             g.get("pvpfam").toDecimal().toString(0));
            EXPECT_EQ(r, QString::fromLatin1(m == &c ? k.cCliente : k.cProveedor));
        }
        // A family shows its names and empties the article; an article the other way round.
        g.set("codart", TValor("00001"));
        TValor f("0102");
        EXPECT_TRUE(g.getColByNameField("familia")->execValid(f));
        EXPECT_EQ(g.get("descripcion").toTexto().trimmed(), QStringLiteral("Carnes : Cerdo :  :"));
        EXPECT_EQ(g.get("codart").toTexto(), QString());
        g.set("familia", f);
        TValor a("00001");
        EXPECT_TRUE(g.getColByNameField("codart")->execValid(a));
        EXPECT_EQ(g.get("descripcion").toTexto().trimmed(), QStringLiteral("Jamón"));
        EXPECT_EQ(g.get("familia").toTexto(), QString());
        // Unknown codes empty the row's values and are refused.
        TValor x("99");
        EXPECT_FALSE(g.getColByNameField("familia")->execValid(x));
        EXPECT_EQ(g.get("descripcion").toTexto().trimmed(), QString());
        EXPECT_TRUE(g.get("pvpfam").toDecimal().isZero());
        TValor y("X'1");
        EXPECT_FALSE(g.getColByNameField("codart")->execValid(y));
    }
}

TEST_F(MaestrosPG, VendedorDelCliente)
{
    ejecutar(QStringLiteral("INSERT INTO vende (vende, nomvende) VALUES ('01', 'Ana'), ('02', 'Luis')"));
    auto dc = abrir(p.oMySQL.get(), QStringLiteral("cliente"));
    TmantCliente m(dc.get());
    QString c = QStringLiteral("01"), n;
    EXPECT_TRUE(m.CheckVende(c, n));
    EXPECT_EQ(n, QStringLiteral("Ana"));
    ui.responderDialogo(TmantCliente::DIALOGO_LISTA, [](QVariantMap& d) {
        EXPECT_EQ(d.value("titulo").toString(), TITULO_VENDEDORES);
        d.insert("fila", 2);
        return 1;
    });
    c = QStringLiteral("7");
    EXPECT_TRUE(m.CheckVende(c, n));
    EXPECT_EQ(c + u'/' + n, QStringLiteral("02/Luis"));
    ui.responderDialogo(TmantCliente::DIALOGO_LISTA, [](QVariantMap&) { return 2; });
    c = QStringLiteral("7");
    EXPECT_TRUE(m.CheckVende(c, n));
    EXPECT_EQ(c + u'/' + n, QStringLiteral("/"));
}

TEST_F(MaestrosPG, FichaDeClienteDesdeElMenuGrabadaYEncontrada)
{
    ejecutar(QStringLiteral("INSERT INTO familias (familia, familia1) VALUES ('01', 'Carnes')"));
    VentanaGestion v(p);
    auto* f = v.abrir<TFormCliente>(QStringLiteral("FClientes"));
    ASSERT_NE(f, nullptr);
    TfrmPadreFicha2* pg = f->oPadre;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    EXPECT_EQ(f->texto("codigoc"), QStringLiteral("00001"));
    f->edit("rsocialc")->setText(QStringLiteral("Bar O'Neill, S.L."));
    f->edit("direccic")->setText(QStringLiteral("Calle Mayor 1"));
    f->edit("ncuentac")->setText(QStringLiteral("21000418450200051332"));
    TZorvLineas& g = *f->oCondiciones->oLineas;
    g.set("familia", TValor("01"));
    g.set("dtofam", TValor(DEC("7.5")));
    g.add();
    g.set("codart", TValor(QString())); // an empty row is not written
    f->oContactos->oLineas->set("nombre", TValor("Rosa"));
    f->oContactos->oLineas->set("email", TValor("rosa@example.org"));
    CAPTURAR(v.w, QStringLiteral("ficha_cliente"));
    ui.responder(true); // "¿Desea Grabar?"
    TECLA(pg, Qt::Key_F10);
    EXPECT_EQ(sql("SELECT codigoc || '|' || rsocialc || '|' || cuentac FROM cliente"),
              QStringLiteral("00001|Bar O'Neill, S.L.|430000001"));
    // The new customer's web key, shown once as stored.
    EXPECT_TRUE(ui.vio(TmantCliente::MSG_CLAVE_WEB.arg(QStringLiteral("00001"), sql("SELECT claveweb FROM cliente"))));
    EXPECT_EQ(sql("SELECT string_agg(codigoc || ':' || linea || ':' || familia || ':' || dtofam, ' ') FROM ldtofam"),
              QStringLiteral("00001:1:01:7.5"));
    EXPECT_EQ(sql("SELECT codigoc || ':' || linea || ':' || nombre FROM contactosc"), QStringLiteral("00001:1:Rosa"));
    TECLA(pg, Qt::Key_Escape); // the next new record, untouched: no question
    ASSERT_TRUE(pg->lMenuInicio());

    // Found again through the search dialog.
    const long long nId = sql("SELECT id FROM cliente WHERE codigoc = '00001'").toLongLong();
    ui.responderDialogo(DIALOGO_SCANCLI, [nId](QVariantMap& d) {
        d.insert("id", nId);
        d.insert("ids", QVariantList{nId});
        d.insert("codigoc", QStringLiteral("00001"));
        return 1;
    });
    TECLA(pg, Qt::Key_B);
    ASSERT_TRUE(pg->lConsulta());
    EXPECT_EQ(f->texto("rsocialc"), QStringLiteral("Bar O'Neill, S.L."));
    EXPECT_EQ(f->oCondiciones->oLineas->getNumFilas(), 1);
    EXPECT_EQ(f->oCondiciones->oLineas->getValueColByFila("descripcion", 1).toTexto().trimmed(), QStringLiteral("Carnes :  :  :"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The web-shop key is the customer's password: the card shows it hidden, as
// loaded and after "Crear Clave", and stores it as the shop reads it.
TEST_F(MaestrosPG, ClaveWebOcultaEnLaFicha)
{
    ejecutar(QStringLiteral("INSERT INTO cliente (codigoc, rsocialc, claveweb) VALUES ('00001', 'Bar Pepe', 'Kq7mZt3xWp')"));
    VentanaGestion v(p);
    auto* f = v.abrir<TFormCliente>(QStringLiteral("FClientes"));
    ASSERT_NE(f, nullptr);
    TfrmPadreFicha2* pg = f->oPadre;
    TEdit* e = f->edit("claveweb");
    ASSERT_NE(e, nullptr);
    auto oculta = [e](const QString& cClave) {
        EXPECT_EQ(e->text(), cClave);
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(e->displayText().contains(QRegularExpression(QStringLiteral("[A-Za-z0-9]"))))
            << e->displayText().toStdString();
    };
    const long long nId = sql("SELECT id FROM cliente").toLongLong();
    ui.responderDialogo(DIALOGO_SCANCLI, [nId](QVariantMap& d) {
        d.insert("id", nId);
        return 1;
    });
    TECLA(pg, Qt::Key_B);
    ASSERT_TRUE(pg->lConsulta());
    oculta(QStringLiteral("Kq7mZt3xWp"));
    CAPTURAR(v.w, QStringLiteral("ficha_cliente_clave_web"));

    TECLA(pg, Qt::Key_M);
    ASSERT_TRUE(pg->lEditando());
    f->oBtnClave->click();
    const QString cNueva = e->text();
    EXPECT_NE(cNueva, QStringLiteral("Kq7mZt3xWp"));
    oculta(cNueva);
    ui.responder(true); // "¿Desea Grabar?"
    ui.olvidar();
    TECLA(pg, Qt::Key_F10);
    EXPECT_EQ(sql("SELECT claveweb FROM cliente"), cNueva);
    // The new key is shown once, as saved, so that the shop can hand it over.
    const QString cAviso = TmantCliente::MSG_CLAVE_WEB.arg(QStringLiteral("00001"), cNueva);
    EXPECT_EQ(ui.textos().count(cAviso), 1) << ui.textos().join(" | ").toStdString();
    // Saved again without a new key: nothing is shown.
    ASSERT_TRUE(pg->lConsulta());
    TECLA(pg, Qt::Key_M);
    ASSERT_TRUE(pg->lEditando());
    f->edit("rsocialc")->setText(QStringLiteral("Bar Pepe e Hijos"));
    ui.responder(true);
    ui.olvidar();
    TECLA(pg, Qt::Key_F10);
    EXPECT_EQ(sql("SELECT rsocialc FROM cliente"), QStringLiteral("Bar Pepe e Hijos"));
    EXPECT_FALSE(ui.vio(cNueva)) << ui.textos().join(" | ").toStdString();
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// A tax id that fails the check and that the user did not accept ("No" to
// the question when leaving the field) is not saved by F10: the save asks
// again; once accepted it is saved and not asked about when the record is
// changed later.
TEST_F(MaestrosPG, CifIncorrectoNoSeGrabaSinAceptarlo)
{
    ui.onFallo = [this](const QString& m) { ADD_FAILURE() << m.toStdString() << " tras: " << ui.textos().join(u'|').toStdString(); };
    VentanaGestion v(p);
    auto* f = v.abrir<TFormCliente>(QStringLiteral("FClientes"));
    ASSERT_NE(f, nullptr);
    TfrmPadreFicha2* pg = f->oPadre;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    f->edit("rsocialc")->setText(QStringLiteral("Bar Pepe"));
    TEdit* oCif = f->edit("cifc");
    ASSERT_NE(oCif, nullptr);
    oCif->setFocus();
    oCif->setText(QStringLiteral("B12345678")); // the check wants 4
    ui.responder(false); // "¿Desea considerar correcto el CIF ...?"
    f->edit("rsocialc")->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(ui.vio(QStringLiteral("considerar correcto")));
    ui.olvidar();
    ui.responder(true);  // "¿Desea Grabar?"
    ui.responder(false); // the tax id, asked again
    TECLA(pg, Qt::Key_F10);
    EXPECT_TRUE(ui.vio(QStringLiteral("considerar correcto")));
    EXPECT_TRUE(pg->lEditando());
    EXPECT_EQ(sql("SELECT count(*) FROM cliente"), QStringLiteral("0"));
    // Accepted this time: saved as typed.
    ui.responder(true);
    ui.responder(true);
    TECLA(pg, Qt::Key_F10);
    EXPECT_EQ(sql("SELECT cifc FROM cliente"), QStringLiteral("B12345678"));
    ASSERT_EQ(sql("SELECT count(*) FROM cliente"), QStringLiteral("1")) << ui.textos().join(u'|').toStdString();
    TECLA(pg, Qt::Key_Escape); // the next new record, untouched: no question
    // Changed later, the stored id is not asked about again.
    const long long nId = sql("SELECT id FROM cliente").toLongLong();
    ui.responderDialogo(DIALOGO_SCANCLI, [nId](QVariantMap& d) {
        d.insert("id", nId);
        return 1;
    });
    TECLA(pg, Qt::Key_B);
    ASSERT_TRUE(pg->lConsulta());
    TECLA(pg, Qt::Key_M);
    ASSERT_TRUE(pg->lEditando());
    f->edit("rsocialc")->setText(QStringLiteral("Bar Pepe e Hijos"));
    ui.olvidar();
    ui.responder(true);
    TECLA(pg, Qt::Key_F10);
    EXPECT_FALSE(ui.vio(QStringLiteral("considerar correcto")));
    EXPECT_EQ(sql("SELECT rsocialc FROM cliente"), QStringLiteral("Bar Pepe e Hijos"));
    EXPECT_TRUE(ui.sinRespuestasPendientes()) << ui.textos().join(u'|').toStdString();
}

TEST_F(MaestrosPG, FichaDeProveedorDesdeElMenuGrabadaYEncontrada)
{
    VentanaGestion v(p);
    auto* f = v.abrir<TFormProvee>(QStringLiteral("FProveedores"));
    ASSERT_NE(f, nullptr);
    TfrmPadreFicha2* pg = f->oPadre;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    EXPECT_EQ(f->texto("codigop"), QStringLiteral("00001"));
    f->edit("rsocialp")->setText(QStringLiteral("Harinas del Sur"));
    CAPTURAR(v.w, QStringLiteral("ficha_proveedor"));
    ui.responder(true);
    TECLA(pg, Qt::Key_F10);
    EXPECT_EQ(sql("SELECT codigop || '|' || rsocialp || '|' || cuentap FROM provee"),
              QStringLiteral("00001|Harinas del Sur|400000001"));
    TECLA(pg, Qt::Key_Escape); // the next new record, untouched: no question
    const long long nId = sql("SELECT id FROM provee").toLongLong();
    ui.responderDialogo(DIALOGO_SCANPRO, [nId](QVariantMap& d) {
        d.insert("id", nId);
        return 1;
    });
    TECLA(pg, Qt::Key_B);
    ASSERT_TRUE(pg->lConsulta());
    EXPECT_EQ(f->texto("rsocialp"), QStringLiteral("Harinas del Sur"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST_F(MaestrosPG, AltaModificacionYBajaTactilDeClientes)
{
    ejecutar(QStringLiteral("INSERT INTO cliente (codigoc, rsocialc) VALUES ('00001', 'Antiguo');"
                            "INSERT INTO ldtofam (codigoc, linea, familia, dtofam) VALUES ('00001', 1, '01', 5);"
                            "INSERT INTO contactosc (codigoc, linea, nombre) VALUES ('00001', 1, 'Rosa')"));
    // New: the next code; another terminal takes it meanwhile, so the save takes the one after.
    {
        TFormNewCliTACTIL f(p.oMySQL.get());
        QVariantMap d;
        ALABRIRMODAL([&](QWidget*) {
            EXPECT_EQ(f.oCodigo->text().trimmed(), QStringLiteral("00002"));
            f.oNombre->setText(QStringLiteral("Mesa 4 - Juan"));
            EXPECT_TRUE(ISTECLADOVISIBLE());
            ENDTECLADO(); // a window of its own: the picture is the dialog's
            CAPTURAR(f, QStringLiteral("cliente_tactil"));
            ejecutar(QStringLiteral("INSERT INTO cliente (codigoc, rsocialc) VALUES ('00002', 'Otro terminal')"));
            f.accept();
        });
        ASSERT_EQ(f.ejecutar(d), IDOK);
        EXPECT_EQ(d.value("codigoc").toString(), QStringLiteral("00003"));
        EXPECT_EQ(sql("SELECT rsocialc FROM cliente WHERE codigoc = '00003'"), QStringLiteral("Mesa 4 - Juan"));
    }
    // Modify the one of the list.
    const qint64 nId = sql("SELECT id FROM cliente WHERE codigoc = '00001'").toLongLong();
    {
        TFormNewCliTACTIL f(p.oMySQL.get());
        QVariantMap d{{"id", nId}};
        ALABRIRMODAL([&](QWidget*) {
            EXPECT_EQ(f.oNombre->text(), QStringLiteral("Antiguo"));
            f.oNombre->setText(QStringLiteral("Renovado"));
            f.accept();
        });
        ASSERT_EQ(f.ejecutar(d), IDOK);
        EXPECT_EQ(sql(QStringLiteral("SELECT rsocialc FROM cliente WHERE id = %1").arg(nId)), QStringLiteral("Renovado"));
    }
    // Delete: asked by the list's name; its conditions and contacts go with it.
    {
        TFormNewCliTACTIL f(p.oMySQL.get());
        QVariantMap d{{"id", nId}, {"borrar", true}, {"nombre", QStringLiteral("Renovado")}};
        ui.responder(false);
        EXPECT_EQ(f.ejecutar(d), IDCANCEL);
        ui.responder(true);
        EXPECT_EQ(f.ejecutar(d), IDOK);
        EXPECT_TRUE(ui.vio(MSG_ELIMINAR_CLIENTE + QStringLiteral("Renovado")));
    }
    EXPECT_EQ(sql("SELECT count(*) FROM cliente WHERE codigoc = '00001'"), QStringLiteral("0"));
    EXPECT_EQ(sql("SELECT count(*) FROM ldtofam") + sql("SELECT count(*) FROM contactosc"), QStringLiteral("00"));
}
