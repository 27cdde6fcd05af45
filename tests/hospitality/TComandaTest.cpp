// The comanda of a table on a bar terminal against the real PostgreSQL: the
// buffer as lines change, where each row prints for each print option, the
// bytes the comanda printers receive (a picture job, then their own buzzer
// codes; the drawer's printer never hears a thing), lines marked as sent
// only once printed, and quick sale without comandas.
#include "HosteleriaPrueba.h"

#include "devices/THardware.h"
#include "devices/THardwareImpresoras.h"
#include "hospitality/TMantComandaBorra.h"
#include "devices/TRasterEscPos.h"
#include "fakes/ImpresoraFalsa.h"
#include "reports/TBackendInformes.h"
#include "reports/TLL.h"
#include "reports/forms/TBackendInformesQt.h"

#include <QProcess>

namespace {

class ComandaPG : public ::testing::Test {
protected:
    BaseDatosPrueba bd;
    GuionPrueba ui;
    std::unique_ptr<HosteleriaPrueba> h;
    void SetUp() override
    {
        REQUIERE_BD(bd);
        h = std::make_unique<HosteleriaPrueba>(bd);
        ASSERT_TRUE(h->ok());
    }
    void TearDown() override { h.reset(); }
    // Messages shown (dialogs left out).
    QStringList mensajes() const
    {
        QStringList a;
        for (const TMensajeVisto& v : ui.vistos())
            if (v.tipo != u"dialogo")
                a << v.texto;
        return a;
    }
    int nSinEnviar(qint64 nMesa) const
    {
        return h->valor(QStringLiteral("SELECT count(*) FROM lineasdoc WHERE tipodoc='TA' AND seriefac='' AND numfac=$1 "
                                       "AND NOT COALESCE(comandacerrada, false)"),
                        {TValor(nMesa)})
            .toDecimal()
            .toInt();
    }
};

} // namespace

TEST_F(ComandaPG, ElBufferSigueALasLineasYSeAgrupaPorArticuloYNotas)
{
    ASSERT_TRUE(h->mesa(5));
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    EXPECT_EQ(h->filas(), QStringList{"2|CAFE||BARRA"});
    EXPECT_TRUE(h->vista.aTeclas.value(TECLA_COMANDA));
    EXPECT_FALSE(h->vista.aTeclas.value(TECLA_MESAS, true));
    // One taken off: one row of 1.
    ASSERT_TRUE(h->m->addCantidad(TDecimal(1)));
    EXPECT_EQ(h->filas(), QStringList{"1|CAFE||BARRA"});
    // The last one: no row, the comanda key off and the others back.
    ASSERT_TRUE(h->m->addCantidad(TDecimal(0)));
    EXPECT_TRUE(h->filas().isEmpty());
    EXPECT_FALSE(h->c->pendiente());
    EXPECT_FALSE(h->vista.aTeclas.value(TECLA_COMANDA, true));
    EXPECT_TRUE(h->vista.aTeclas.value(TECLA_MESAS));

    // A noted row and a plain row of one article stay apart, by description then notes.
    ASSERT_TRUE(h->m->ClickBtnImage("CARNE"));
    ASSERT_TRUE(h->m->ClickBtnImage("CARNE"));
    ASSERT_TRUE(h->m->ClickBtnImage("BOCATA"));
    h->c->addNota("CARNE", "Entrecot", TDecimal(1), "POCO HECHO * ");
    EXPECT_EQ(h->filas(), (QStringList{"1|BOCATA||cocina", "1|CARNE||COCINA", "1|CARNE|POCO HECHO *|COCINA"}));
    EXPECT_EQ(TComanda::getNotasSinCRLF("POCO HECHO\r\nSIN SAL"), "POCO HECHO * SIN SAL");
    EXPECT_TRUE(h->c->isTieneNotas("carne"));
    EXPECT_FALSE(h->c->isTieneNotas("BOCATA"));
}

TEST_F(ComandaPG, AnularUnidadesAnotadas)
{
    ASSERT_TRUE(h->mesa(5));
    ASSERT_TRUE(h->m->ClickBtnImage("CARNE"));
    ASSERT_TRUE(h->m->ClickBtnImage("CARNE"));
    ASSERT_TRUE(h->m->ClickBtnImage("CARNE"));
    h->c->addNota("CARNE", "Entrecot", TDecimal(1), "POCO HECHO * ");
    ASSERT_EQ(h->filas(), (QStringList{"2|CARNE||COCINA", "1|CARNE|POCO HECHO *|COCINA"}));
    // One of three goes: the waiter says it is the rare one.
    ui.responderDialogo(DLG_COMANDA_BORRA, [&](QVariantMap& d) {
        EXPECT_EQ(d.value("cantidad").value<TDecimal>(), TDecimal(-1));
        EXPECT_EQ(d.value("mesa").toLongLong(), 5);
        EXPECT_EQ(d.value("lugar").toString(), "COCINA");
        TMantComandaBorra b(*h->c, d.value("codart").toString(), d.value("concepto").toString(),
                            d.value("cantidad").value<TDecimal>(), d.value("mesa").toLongLong(), d.value("lugar").toString());
        EXPECT_EQ(b.oFilas.RecCount(), 2);
        b.nFila = 2; // the rare one
        EXPECT_FALSE(b.puedeAceptar());
        EXPECT_FALSE(b.incrementa()); // nothing taken from it yet
        EXPECT_TRUE(b.decrementa());
        EXPECT_TRUE(b.puedeAceptar());
        EXPECT_FALSE(b.decrementa()); // no unit left to assign
        d.insert("quedan", QVariant::fromValue(b.nQuedan));
        return 1;
    });
    ASSERT_TRUE(h->m->addCantidad(TDecimal(2)));
    EXPECT_EQ(h->filas(), QStringList{"2|CARNE||COCINA"});
    // The whole line goes and the rows add up to it: each is cancelled without asking.
    h->c->addNota("CARNE", "Entrecot", TDecimal(1), "MUY HECHO * ");
    ASSERT_TRUE(h->m->addCantidad(TDecimal(0)));
    EXPECT_TRUE(h->filas().isEmpty());
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    // A dialog that did not place the units (it cannot be left so; still):
    // the kitchen hears of them without notes.
    ASSERT_TRUE(h->m->ClickBtnImage("CARNE"));
    ASSERT_TRUE(h->m->ClickBtnImage("CARNE"));
    h->c->addNota("CARNE", "Entrecot", TDecimal(1), "AL PUNTO * ");
    ui.responderDialogo(DLG_COMANDA_BORRA, [](QVariantMap&) { return 2; });
    ASSERT_TRUE(h->m->addCantidad(TDecimal(1)));
    EXPECT_EQ(h->filas(), (QStringList{"1|CARNE|AL PUNTO *|COCINA"}));
    // Half a unit cannot be placed on the noted rows (nor can more units
    // than they hold): it goes without notes and no dialog opens, which
    // could never be closed.
    ASSERT_TRUE(h->m->addCantidad(TDecimal::val("0.5")));
    EXPECT_EQ(h->filas().size(), 2) << h->filas().join(',').toStdString();
}

TEST_F(ComandaPG, CadaFilaSaleSoloEnLasImpresorasDeSuLugarYOpcion)
{
    THardware& w = h->hw();
    const char* aLugares[] = {"BARRA", "COCINA", "BARRA2", "barra "};
    for (int n = 1; n <= 4; ++n) {
        w.setImpComanda(n, QStringLiteral("IMP%1").arg(n));
        w.setLugarPrepImp(n, QString::fromLatin1(aLugares[n - 1]));
    }
    ASSERT_TRUE(h->mesa(5));
    for (const char* a : {"CAFE", "BOCATA", "TARTA"})
        ASSERT_TRUE(h->m->ClickBtnImage(QString::fromLatin1(a)));
    const struct {
        const char* cOpcion;
        QStringList aTrabajos; // "printer:articles"
    } aCasos[] = {
        {"1", {"1:CAFE", "2:BOCATA", "4:CAFE"}},
        {"2", {"1:CAFE", "4:CAFE"}},
        {"3", {"2:BOCATA"}},
        {"4", {}}, // the answer "NO Imprimir"
        {"", {}},
        {"9", {}},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cOpcion);
        QStringList a;
        for (const TTrabajoComanda& t : h->c->planImpresion(QString::fromLatin1(k.cOpcion))) {
            QStringList aArt;
            for (int i = 1; i <= t.oFilas.RecCount(); ++i) {
                aArt << t.oFilas.fieldGetFromRecno(t.oFilas.fieldPos("codart"), i).toTexto().trimmed();
                EXPECT_EQ(t.oFilas.fieldGetFromRecno(t.oFilas.fieldPos("numfac"), i).toDecimal(), TDecimal(5));
            }
            EXPECT_EQ(t.cImpresora, QStringLiteral("IMP%1").arg(t.nImpresora));
            a << QString::number(t.nImpresora) + u':' + aArt.join(u',');
        }
        EXPECT_EQ(a, k.aTrabajos);
    }
}

TEST_F(ComandaPG, AlDejarLaMesaCadaImpresoraRecibeSuComandaYSuAvisoYLasLineasQuedanEnviadas)
{
    TBackendInformesQt oBackend;
    setBackendInformes(&oBackend);
    ImpresoraFalsa oBarra, oCajon;
    const QString cCocina = h->dir.filePath("cocina.prn");
    THardware& w = h->hw();
    w.setImpComanda(1, oBarra.nombre());
    w.setLugarPrepImp(1, "BARRA");
    w.setCodEscBuzzer(1, "7");
    w.setImpComanda(2, cCocina);
    w.setLugarPrepImp(2, "COCINA");
    w.setCodEscBuzzer(2, "");
    w.setOpcionPC("1");
    // The till's drawer hangs on another printer of the tests: it stays shut.
    w.setImpCajon(oCajon.nombre());
    w.setEscCajon("27,112,0,100,250");

    ASSERT_TRUE(h->mesa(5));
    for (const char* a : {"CAFE", "CAFE", "BOCATA", "TARTA"})
        ASSERT_TRUE(h->m->ClickBtnImage(QString::fromLatin1(a)));
    ASSERT_TRUE(h->m->cerrarMesas());
    setBackendInformes(nullptr);

    const QList<QByteArray> aBarra = oBarra.trabajos(2);
    ASSERT_EQ(aBarra.size(), 2);
    EXPECT_TRUE(aBarra[0].startsWith(TRasterEscPos::INICIO + TRasterEscPos::RASTER));
    EXPECT_TRUE(aBarra[0].endsWith(TRasterEscPos::CORTE));
    EXPECT_GT(aBarra[0].size(), 200);
    EXPECT_EQ(aBarra[1], QByteArray("\x07", 1));
    QFile f(cCocina);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray cCocinaBytes = f.readAll();
    EXPECT_TRUE(cCocinaBytes.startsWith(TRasterEscPos::INICIO + TRasterEscPos::RASTER));
    EXPECT_TRUE(cCocinaBytes.endsWith(TRasterEscPos::CORTE)); // no buzzer after it
    EXPECT_EQ(oCajon.conexiones(), 0);
    EXPECT_EQ(nSinEnviar(5), 0);
    EXPECT_FALSE(h->c->pendiente());
    // Sent lines feed no comanda when the table is opened again: a new coffee is a new line.
    ASSERT_TRUE(h->mesa(5));
    EXPECT_FALSE(h->c->pendiente());
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    EXPECT_EQ(h->filas(), QStringList{"1|CAFE||BARRA"});
}

TEST_F(ComandaPG, UnaImpresoraQueNoRespondeDejaLasLineasPendientes)
{
    TBackendInformesQt oBackend;
    setBackendInformes(&oBackend);
    THardware& w = h->hw();
    // A port nobody listens on.
    int nPuerto = 0;
    {
        ImpresoraFalsa t;
        nPuerto = t.puerto();
    }
    w.setImpComanda(1, QStringLiteral("socket://127.0.0.1:%1").arg(nPuerto));
    w.setLugarPrepImp(1, "BARRA");
    w.setOpcionPC("2");
    ASSERT_TRUE(h->mesa(5));
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    ASSERT_TRUE(h->m->cerrarMesas()); // the ticket is saved all the same
    setBackendInformes(nullptr);
    int nMensajes = 0;
    for (const TMensajeVisto& v : ui.vistos())
        nMensajes += v.tipo != u"dialogo";
    EXPECT_EQ(nMensajes, 1);
    EXPECT_TRUE(ui.vio(QStringLiteral("No se ha podido imprimir la comanda en la impresora 1")));
    EXPECT_EQ(nSinEnviar(5), 1);
    // Nothing is open: the keys to open a table, sell at the bar and leave are back.
    EXPECT_FALSE(h->vista.aTeclas.value(TECLA_COMANDA, true));
    for (const QString& t : {TECLA_MESAS, TECLA_BARRA, TECLA_OTROS})
        EXPECT_TRUE(h->vista.aTeclas.value(t, false)) << t.toStdString();
    // Opened again, the unsent coffee is waiting to go.
    ASSERT_TRUE(h->mesa(5));
    EXPECT_TRUE(h->c->pendiente());
    EXPECT_EQ(h->filas(), QStringList{"1|CAFE||BARRA"});
}

// A printer that takes the connection and drops it without reading the
// job did not get the comanda: its line stays to be sent, said once.
TEST_F(ComandaPG, UnaImpresoraQueCortaSinLeerDejaLaLineaPendiente)
{
    TBackendInformesQt oBackend;
    setBackendInformes(&oBackend);
    ImpresoraFalsa oCorta{ImpresoraFalsa::CerrarSinLeer{}};
    THardware& w = h->hw();
    w.setImpComanda(1, oCorta.nombre());
    w.setLugarPrepImp(1, "BARRA");
    w.setOpcionPC("1");
    ASSERT_TRUE(h->mesa(5));
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    ASSERT_TRUE(h->m->cerrarMesas());
    setBackendInformes(nullptr);
    EXPECT_GE(oCorta.conexiones(), 1);
    const QStringList a = mensajes();
    ASSERT_EQ(a.size(), 1) << a.join(u'|').toStdString();
    EXPECT_TRUE(a[0].startsWith(MSG_IMPRESORA_COMANDA.arg(1).section(u'(', 0, 0))) << a[0].toStdString();
    EXPECT_EQ(nSinEnviar(5), 1);
}

// The terminal's lists offer the report engine's built-in PDF printer for
// comandas as for tickets: the comanda goes to a PDF file where the user
// says, with its place, table and lines, and the lines are sent.
TEST_F(ComandaPG, LaImpresoraPDFDeLaListaRecibeLaComanda)
{
    TBackendInformesQt oBackend;
    setBackendInformes(&oBackend);
    THardware& w = h->hw();
    w.setImpComanda(1, IMPRESORA_PDF);
    w.setLugarPrepImp(1, "BARRA");
    w.setOpcionPC("1");
    const QString cPdf = h->dir.filePath("comanda.pdf");
    ui.responderFichero(cPdf);
    ASSERT_TRUE(h->mesa(5));
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    ASSERT_TRUE(h->m->cerrarMesas());
    setBackendInformes(nullptr);
    // Only the choice of the file, as for a ticket.
    EXPECT_EQ(mensajes(), QStringList{TLL::TITULO_IMPRIMIR_PDF});
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    // The kitchen or bar reads what to make and for which table: the place,
    // the table and each product with its quantity.
    const QString cTexto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    EXPECT_TRUE(cTexto.contains(QStringLiteral("COMANDA BARRA"))) << cTexto.toStdString();
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Mesa 5"))) << cTexto.toStdString();
    EXPECT_TRUE(cTexto.contains(QStringLiteral("1,000 Café"))) << cTexto.toStdString();
    EXPECT_EQ(nSinEnviar(5), 0);
}

// A terminal whose print option was never chosen prints its comandas on
// the printers set up for them; the explicit "NO Imprimir" prints nothing
// and says nothing, and its lines count as dealt with.
TEST_F(ComandaPG, SinComportamientoElegidoLaComandaSaleEnSusImpresoras)
{
    TBackendInformesQt oBackend;
    setBackendInformes(&oBackend);
    const struct {
        const char* cOpcion;
        bool lImprime;
    } aCasos[] = {{"", true}, {"5", false}};
    qint64 nMesa = 10;
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cOpcion);
        ++nMesa;
        ImpresoraFalsa oBarra;
        const QString cCocina = h->dir.filePath(QStringLiteral("cocina%1.prn").arg(nMesa));
        THardware& w = h->hw();
        w.setImpComanda(1, oBarra.nombre());
        w.setLugarPrepImp(1, "BARRA");
        w.setImpComanda(2, cCocina);
        w.setLugarPrepImp(2, "COCINA");
        w.setOpcionPC(QString::fromLatin1(k.cOpcion));
        ui.olvidar();
        ASSERT_TRUE(h->mesa(nMesa));
        ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
        ASSERT_TRUE(h->m->ClickBtnImage("BOCATA"));
        ASSERT_TRUE(h->m->cerrarMesas());
        EXPECT_EQ(oBarra.trabajos(k.lImprime ? 1 : 0).size(), k.lImprime ? 1 : 0);
        EXPECT_EQ(QFile::exists(cCocina), k.lImprime);
        EXPECT_EQ(nSinEnviar(nMesa), 0);
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
    }
    setBackendInformes(nullptr);
}

// The built-in PDF printer whose file dialog is left without a file wrote
// nothing: the comanda did not go, its line stays to be sent and the
// terminal says so once.
TEST_F(ComandaPG, ElPDFSinFicheroDejaLaComandaPendiente)
{
    TBackendInformesQt oBackend;
    setBackendInformes(&oBackend);
    THardware& w = h->hw();
    w.setImpComanda(1, IMPRESORA_PDF);
    w.setLugarPrepImp(1, "BARRA");
    w.setOpcionPC("1");
    ui.responderFichero(QString());
    ASSERT_TRUE(h->mesa(5));
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    ASSERT_TRUE(h->m->cerrarMesas());
    setBackendInformes(nullptr);
    const QStringList a = mensajes();
    ASSERT_EQ(a.size(), 2) << a.join(u'|').toStdString();
    EXPECT_EQ(a[0], TLL::TITULO_IMPRIMIR_PDF);
    EXPECT_TRUE(a[1].startsWith(MSG_IMPRESORA_COMANDA_SIN.arg(1))) << a[1].toStdString();
    EXPECT_TRUE(a[1].contains(MSG_COMANDA_PENDIENTE));
    EXPECT_EQ(nSinEnviar(5), 1);
    ASSERT_TRUE(h->mesa(5));
    EXPECT_EQ(h->filas(), QStringList{"1|CAFE||BARRA"});
}

namespace {

// A printer queue of the system that jams at the first page.
class TSalidaAtascada : public TSalidaPaginas {
public:
    bool pagina(const TPaginaInforme&) override { return false; }
    bool terminar(bool) override { return false; }
    QString cError() const override { return QStringLiteral("Atasco de papel"); }
};

class TBackendCocinaAtascada : public TBackendInformesQt {
public:
    QStringList impresoras() override { return {QStringLiteral("COCINA_COLA")}; }
    std::unique_ptr<TSalidaPaginas> salida(const TDestinoInforme& d, QString* cError) override
    {
        if (d.tipo == TDestinoInforme::Tipo::Impresora && d.cImpresora == u"COCINA_COLA")
            return std::make_unique<TSalidaAtascada>();
        return TBackendInformesQt::salida(d, cError);
    }
};

} // namespace

// The job fails inside the report engine on the kitchen's queue: the
// kitchen's lines stay to be sent, with the reason and what stays pending
// said (once each), and the bar's go.
TEST_F(ComandaPG, UnTrabajoQueFallaDejaPendientesSusLineas)
{
    TBackendCocinaAtascada oBackend;
    setBackendInformes(&oBackend);
    THardwareImpresoras::bListaImpresoras = [] { return QStringList{QStringLiteral("COCINA_COLA")}; };
    ImpresoraFalsa oBarra;
    THardware& w = h->hw();
    w.setImpComanda(1, oBarra.nombre());
    w.setLugarPrepImp(1, "BARRA");
    w.setImpComanda(2, QStringLiteral("cocina_cola"));
    w.setLugarPrepImp(2, "COCINA");
    w.setOpcionPC("1");
    ASSERT_TRUE(h->mesa(5));
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    ASSERT_TRUE(h->m->ClickBtnImage("BOCATA"));
    ASSERT_TRUE(h->m->cerrarMesas());
    THardwareImpresoras::bListaImpresoras = nullptr;
    setBackendInformes(nullptr);
    EXPECT_EQ(oBarra.trabajos(1).size(), 1);
    const QStringList a = mensajes();
    ASSERT_EQ(a.size(), 2) << a.join(u'|').toStdString();
    EXPECT_EQ(a[0], QStringLiteral("Atasco de papel"));
    EXPECT_TRUE(a[1].startsWith(MSG_IMPRESORA_COMANDA_SIN.arg(2))) << a[1].toStdString();
    EXPECT_TRUE(a[1].contains(MSG_COMANDA_PENDIENTE));
    EXPECT_EQ(nSinEnviar(5), 1);
    EXPECT_EQ(h->valor("SELECT count(*) FROM lineasdoc WHERE tipodoc='TA' AND numfac=5 AND codart='BOCATA' "
                       "AND NOT comandacerrada").toDecimal().toInt(), 1);
}

// The kitchen's printer is off, the bar's is not: the bar's lines are done
// and never print again; the kitchen's wait, and go alone once it is back.
TEST_F(ComandaPG, UnaImpresoraCaidaSoloDejaPendientesLasLineasDeSuLugar)
{
    TBackendInformesQt oBackend;
    setBackendInformes(&oBackend);
    ImpresoraFalsa oBarra;
    int nPuerto = 0;
    {
        ImpresoraFalsa t;
        nPuerto = t.puerto();
    }
    THardware& w = h->hw();
    w.setImpComanda(1, oBarra.nombre());
    w.setLugarPrepImp(1, "BARRA");
    w.setImpComanda(2, QStringLiteral("socket://127.0.0.1:%1").arg(nPuerto));
    w.setLugarPrepImp(2, "COCINA");
    w.setOpcionPC("1");
    ASSERT_TRUE(h->mesa(5));
    for (const char* a : {"CAFE", "BOCATA", "CARNE"})
        ASSERT_TRUE(h->m->ClickBtnImage(QString::fromLatin1(a)));
    ASSERT_TRUE(h->m->cerrarMesas());
    EXPECT_EQ(oBarra.trabajos(1).size(), 1);
    EXPECT_TRUE(ui.vio(QStringLiteral("No se ha podido imprimir la comanda en la impresora 2")));
    EXPECT_EQ(nSinEnviar(5), 2);
    EXPECT_EQ(h->valor("SELECT count(*) FROM lineasdoc WHERE tipodoc='TA' AND numfac=5 AND codart='CAFE' "
                       "AND comandacerrada").toDecimal().toInt(), 1);

    // Opened again: only the kitchen's lines wait; with its printer back they go alone.
    ASSERT_TRUE(h->mesa(5));
    EXPECT_EQ(h->filas(), (QStringList{"1|BOCATA||cocina", "1|CARNE||COCINA"}));
    const QString cCocina = h->dir.filePath("cocina.prn");
    w.setImpComanda(2, cCocina);
    ui.olvidar();
    ASSERT_TRUE(h->m->cerrarMesas());
    setBackendInformes(nullptr);
    EXPECT_TRUE(QFile::exists(cCocina));
    EXPECT_EQ(oBarra.conexiones(), 1) << "the bar's comanda is not printed twice";
    EXPECT_EQ(nSinEnviar(5), 0);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
}

// A buzzer that cannot be reached after its comanda printed is said once.
TEST_F(ComandaPG, UnAvisoQueNoLlegaSeDiceUnaVez)
{
    TBackendInformesQt oBackend;
    setBackendInformes(&oBackend);
    THardware& w = h->hw();
    w.setImpComanda(1, h->dir.filePath("barra.prn"));
    w.setLugarPrepImp(1, "BARRA");
    w.setCodEscBuzzer(1, "7,999"); // not bytes: nothing can be sent
    w.setImpComanda(2, h->dir.filePath("barra2.prn"));
    w.setLugarPrepImp(2, "BARRA");
    w.setCodEscBuzzer(2, "7,300");
    w.setOpcionPC("2");
    ASSERT_TRUE(h->mesa(5));
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    ASSERT_TRUE(h->m->cerrarMesas());
    setBackendInformes(nullptr);
    const QStringList a = mensajes();
    ASSERT_EQ(a.size(), 1) << a.join(u'|').toStdString();
    EXPECT_TRUE(a.front().startsWith(MSG_AVISO_COMANDA.arg(1).arg(THardwareImpresoras::ERROR_CODIGOS + "7,999")))
        << a.front().toStdString();
    EXPECT_TRUE(a.front().contains(MSG_AVISO_COMANDA.arg(2).arg(THardwareImpresoras::ERROR_CODIGOS + "7,300")));
    // The comanda itself is on paper: its line is sent.
    EXPECT_EQ(nSinEnviar(5), 0);
}

TEST_F(ComandaPG, PreguntaDondeImprimirYLaVentaRapidaNoTieneComandas)
{
    h->hw().setOpcionPC("4");
    h->hw().setImpComanda(1, h->dir.filePath("barra.prn"));
    h->hw().setLugarPrepImp(1, "BARRA");
    ui.responderDialogo(DLG_PREGUNTA_IMP, [](QVariantMap& d) {
        d.insert("opcion", QStringLiteral("3")); // kitchen only: the bar prints nothing
        return 1;
    });
    ASSERT_TRUE(h->mesa(6));
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    ASSERT_TRUE(h->m->cerrarMesas());
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    EXPECT_FALSE(QFile::exists(h->dir.filePath("barra.prn")));
    EXPECT_EQ(nSinEnviar(6), 0);

    // Quick sale: nothing buffered, nothing asked, no line marked.
    ASSERT_TRUE(h->m->ClickBtnBarra());
    ASSERT_FALSE(h->m->lMesas);
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    EXPECT_TRUE(h->filas().isEmpty());
    EXPECT_TRUE(h->c->cerrarComanda());
    EXPECT_FALSE(h->f->gLin->getValueColByFila("comandacerrada", 1).toLogico());
}

// The question closed by its close box decided nothing: nothing is sent,
// the lines stay to be sent and the terminal says so once.
TEST_F(ComandaPG, LaPreguntaSinRespuestaNoEnviaNada)
{
    TBackendInformesQt oBackend;
    setBackendInformes(&oBackend);
    h->hw().setOpcionPC("4");
    h->hw().setImpComanda(1, h->dir.filePath("barra.prn"));
    h->hw().setLugarPrepImp(1, "BARRA");
    ui.responderDialogo(DLG_PREGUNTA_IMP, [](QVariantMap&) { return 2; });
    ASSERT_TRUE(h->mesa(6));
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    ASSERT_TRUE(h->m->ClickBtnImage("TARTA"));
    ASSERT_TRUE(h->m->cerrarMesas());
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    EXPECT_FALSE(QFile::exists(h->dir.filePath("barra.prn")));
    EXPECT_EQ(mensajes(), QStringList{MSG_COMANDA_SIN_ENVIAR + QStringLiteral("\r\n") + MSG_COMANDA_PENDIENTE});
    EXPECT_EQ(nSinEnviar(6), 2);
    // Answered the next time, it goes.
    ui.responderDialogo(DLG_PREGUNTA_IMP, [](QVariantMap& d) {
        d.insert("opcion", QStringLiteral("1"));
        return 1;
    });
    ASSERT_TRUE(h->mesa(6));
    ASSERT_TRUE(h->m->cerrarMesas());
    setBackendInformes(nullptr);
    EXPECT_TRUE(QFile::exists(h->dir.filePath("barra.prn")));
    EXPECT_EQ(nSinEnviar(6), 0);
}

// The comanda goes to the kitchen when the table is left, but its lines are
// shown as sent only once the save has stored them: with the server away
// they stay "to be sent", on screen and in the database.
TEST_F(ComandaPG, LasLineasQuedanEnviadasSoloSiLaMesaSeGuarda)
{
    h->hw().setOpcionPC("1");
    ASSERT_TRUE(h->mesa(5));
    ASSERT_TRUE(h->m->ClickBtnImage("CAFE"));
    ASSERT_TRUE(h->m->ClickBtnImage("BOCATA"));
    TZorvLineas* g = h->f->gLin.get();
    const int nCerrada = g->nCampo(QStringLiteral("comandacerrada"));
    // The save fails inside its transaction (a line the server refuses).
    ASSERT_TRUE(bd.ejecutar("CREATE FUNCTION empresa_empresa.no_bocata() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "IF NEW.codart = 'BOCATA' THEN RAISE EXCEPTION 'no'; END IF; RETURN NEW; END $$;"
                            "CREATE TRIGGER no_bocata BEFORE INSERT ON empresa_empresa.lineasdoc FOR EACH ROW "
                            "EXECUTE FUNCTION empresa_empresa.no_bocata();"));
    EXPECT_FALSE(h->m->cerrarMesas());
    ASSERT_EQ(g->getNumFilas(), 2);
    for (int i = 1; i <= 2; ++i)
        EXPECT_FALSE(g->celda(i, nCerrada).toLogico()) << i;
    ASSERT_TRUE(bd.ejecutar("DROP TRIGGER no_bocata ON empresa_empresa.lineasdoc"));
    ui.olvidar();
    ASSERT_TRUE(h->m->cerrarMesas()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(nSinEnviar(5), 0);
}
