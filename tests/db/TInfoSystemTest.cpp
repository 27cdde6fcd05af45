// The system information and the lock monitor: sessions idle in a
// transaction listed oldest first, and the forced end of one, allowed to the
// operator too but only for a session of this program on this database; the
// server panel; the dialog at 1024x768 and its buttons under the option's letter.
#include "CopiasPrueba.h"
#include "db/TInfoSystem.h"
#include "db/TMySQLquery.h"
#include "db/forms/TFormInfoSystem.h"
#include "ui/AyudaUI.h"
#include "ui/TBrowse.h"

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QPushButton>
#include <QThread>

namespace {

// The rows a query gives its grid, kept as text by field.
class RejillaPrueba : public TRejillaConsulta {
public:
    QList<QMap<QString, QString>> aFilas;
    void mostrarPorCargo(const TMarrayDataSet& oMem) override
    {
        aFilas.clear();
        const QStringList aCampos = oMem.FieldNames();
        for (const TFila& f : oMem.aData()) {
            QMap<QString, QString> m;
            for (int i = 0; i < aCampos.size(); ++i)
                m.insert(aCampos.at(i).toLower(), f.value(i).toTexto().trimmed());
            aFilas << m;
        }
    }
    void reiniciar(const TMarrayDataSet& oMem) override { mostrarPorCargo(oMem); }
    void mostrar(const TMarrayDataSet& oMem) override { mostrarPorCargo(oMem); }
    void vaciar() override { aFilas.clear(); }
    int posicion(int nPid) const
    {
        for (int i = 0; i < aFilas.size(); ++i)
            if (aFilas.at(i).value("pid").toInt() == nPid)
                return i;
        return -1;
    }
};

// A session of its own, with the program name it says.
struct Sesion {
    PGconn* h = nullptr;
    int nPid = 0;
    Sesion(const BaseDatosPrueba& bd, const char* cPrograma)
    {
        h = PQconnectdb((bd.conninfo() + QStringLiteral(" application_name=") + QString::fromLatin1(cPrograma))
                            .toUtf8()
                            .constData());
        nPid = PQbackendPID(h);
    }
    ~Sesion() { PQfinish(h); }
    void sql(const char* c) const { PQclear(PQexec(h, c)); }
};

bool viva(const BaseDatosPrueba& bd, int nPid)
{
    return bd.valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(nPid)) == u"1";
}

void esperarFin(const BaseDatosPrueba& bd, int nPid)
{
    for (int i = 0; i < 200 && viva(bd, nPid); ++i)
        QThread::msleep(20);
}

} // namespace

class InfoSystem : public CopiasPG {
protected:
    void SetUp() override
    {
        CopiasPG::SetUp();
        TInfoSystem::nMsEsperaDesbloqueo = 0;
    }
};

TEST_F(InfoSystem, ListaLasSesionesOciosasEnTransaccionLaMasViejaPrimero)
{
    Sesion a(bd, "vantora"), b(bd, "vantora"), c(bd, "vantora");
    a.sql("BEGIN; SELECT 1");
    QThread::msleep(600);
    b.sql("BEGIN; SELECT 2");
    c.sql("SELECT 3"); // no transaction open
    QThread::msleep(200);
    TInfoSystem i(con.get());
    RejillaPrueba g;
    EXPECT_TRUE(i.getBlocks(&g, true));
    const int pa = g.posicion(a.nPid), pb = g.posicion(b.nPid);
    ASSERT_GE(pa, 0);
    ASSERT_GE(pb, 0);
    EXPECT_LT(pa, pb);
    EXPECT_EQ(g.posicion(c.nPid), -1);
    EXPECT_EQ(g.aFilas.at(pa).value("query"), "BEGIN; SELECT 1");
    EXPECT_GT(g.aFilas.at(pa).value("tseg").toDouble(), 0.5);
    // Every session, with its state before the statement.
    EXPECT_TRUE(i.getBlocks(&g, false));
    ASSERT_GE(g.posicion(c.nPid), 0);
    EXPECT_EQ(g.aFilas.at(g.posicion(c.nPid)).value("query"), "idle -SELECT 3");
    EXPECT_EQ(g.aFilas.at(g.posicion(a.nPid)).value("query"), "idle in transaction -BEGIN; SELECT 1");
}

TEST_F(InfoSystem, DesbloquearSoloSesionesDelProgramaEnEstaBase)
{
    BaseDatosPrueba otra;
    REQUIERE_BD(otra);
    Sesion nuestra(bd, "vantora"), ajena(bd, "psql"), deOtraBase(otra, "vantora");
    for (const Sesion* s : {&nuestra, &ajena, &deOtraBase})
        s->sql("BEGIN; SELECT 1");
    TInfoSystem i(con.get());
    const struct {
        int nPid;
        QString cMensaje;
    } aRechazos[] = {
        {0, TInfoSystem::MSG_NADA},
        {ajena.nPid, TInfoSystem::MSG_AJENA},
        {deOtraBase.nPid, TInfoSystem::MSG_AJENA},
        {con->getClientID(), TInfoSystem::MSG_AJENA}, // this very session
    };
    for (const auto& k : aRechazos) {
        SCOPED_TRACE(k.cMensaje.toStdString());
        ui.olvidar();
        EXPECT_FALSE(i.desbloquear(k.nPid, "10.0.0.1"));
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos().front().texto, k.cMensaje);
    }
    for (const Sesion* s : {&nuestra, &ajena, &deOtraBase})
        EXPECT_TRUE(viva(bd, s->nPid));
    // Declined: nothing happens.
    ui.olvidar();
    ui.responder(false);
    EXPECT_FALSE(i.desbloquear(nuestra.nPid, "10.0.0.1"));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto, TInfoSystem::MSG_CONFIRMA + "10.0.0.1\r\n\r\n¿ Está seguro ?");
    EXPECT_EQ(ui.vistos().front().titulo, "Decida...");
    EXPECT_TRUE(viva(bd, nuestra.nPid));
    // Confirmed: the session ends and leaves the list.
    ui.responder(true);
    EXPECT_TRUE(i.desbloquear(nuestra.nPid, "10.0.0.1"));
    esperarFin(bd, nuestra.nPid);
    EXPECT_FALSE(viva(bd, nuestra.nPid));
    RejillaPrueba g;
    i.getBlocks(&g, true);
    EXPECT_EQ(g.posicion(nuestra.nPid), -1);
    EXPECT_GE(g.posicion(ajena.nPid), 0);
}

// A scripted user who does something else while a question waits for the answer.
class GuionAlPreguntar : public GuionPrueba {
public:
    std::function<void()> bMientras;
    bool pregunta(const QString& texto, const QString& titulo, bool porDefectoSi) override
    {
        if (bMientras)
            bMientras();
        return GuionPrueba::pregunta(texto, titulo, porDefectoSi);
    }
};

// While the user confirms, the session may stop being this program's, or be
// ended from another terminal: the check holds at the moment of ending it.
TEST_F(InfoSystem, DesbloquearCompruebaLaSesionAlTerminarla)
{
    // Each scripted user below takes the port while it lives; the fixture's gets it back.
    const std::unique_ptr<void, std::function<void(void*)>> oVuelta(this, [this](void*) { setUI(&ui); });
    Sesion otro(bd, "vantora");
    {
        Sesion objetivo(bd, "vantora");
        objetivo.sql("BEGIN; SELECT 1");
        GuionAlPreguntar g;
        g.bMientras = [&] { objetivo.sql("SET application_name = 'psql'"); };
        g.responder(true);
        TInfoSystem i(con.get());
        EXPECT_FALSE(i.desbloquear(objetivo.nPid, "10.0.0.1"));
        EXPECT_EQ(g.vistos().size(), 2u);
        EXPECT_EQ(g.vistos().back().texto, TInfoSystem::MSG_AJENA);
        QThread::msleep(100);
        EXPECT_TRUE(viva(bd, objetivo.nPid));
    }
    {
        Sesion objetivo(bd, "vantora");
        objetivo.sql("BEGIN; SELECT 1");
        GuionAlPreguntar g;
        g.bMientras = [&] {
            otro.sql(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(objetivo.nPid).toUtf8().constData());
            esperarFin(bd, objetivo.nPid);
        };
        g.responder(true);
        TInfoSystem i(con.get());
        // Already gone: done, with nothing to report but the question.
        EXPECT_TRUE(i.desbloquear(objetivo.nPid, "10.0.0.1"));
        EXPECT_EQ(g.vistos().size(), 1u);
    }
}

TEST_F(InfoSystem, DatosDelServidorYSetEscape)
{
    TInfoSystem i(con.get());
    const TDatosServidor d = i.datosServidor("203.0.113.7");
    EXPECT_TRUE(d.cVersion.startsWith("PostgreSQL")) << d.cVersion.toStdString();
    EXPECT_EQ(d.cHost, bd.servidor().host + u':' + QString::number(bd.servidor().port));
    EXPECT_TRUE(d.cClientIP.endsWith(QStringLiteral(" - %1 [203.0.113.7 ]").arg(con->getClientID())))
        << d.cClientIP.toStdString();
    EXPECT_EQ(d.cBytea, "escape");
    EXPECT_GE(d.cConexiones.toInt(), 1);
    EXPECT_EQ(d.cEncoding, "UTF8 - UTF8");
    EXPECT_EQ(i.setEscape(), "escape");
    EXPECT_EQ(valor(QStringLiteral("SELECT array_to_string(setconfig, ',') FROM pg_db_role_setting s JOIN "
                                   "pg_database d ON d.oid = s.setdatabase WHERE d.datname = '%1'")
                        .arg(bd.nombre())),
              "bytea_output=escape");
    EXPECT_TRUE(ui.vistos().empty());
}

TEST_F(InfoSystem, DialogoEn1024x768ConLaLetraDeLaOpcion)
{
    ASSERT_TRUE(sql("INSERT INTO empresa_empresa.series (serie) VALUES ('A'), ('B')"));
    for (bool lTecnico : {false, true}) {
        SCOPED_TRACE(lTecnico);
        TFormInfoSystem f(con.get(), lTecnico, [] { return QStringLiteral("203.0.113.7"); });
        EXPECT_EQ(f.windowTitle(), "Información del Sistema");
        EXPECT_EQ(f.oChkSoloBloqueos->isVisibleTo(&f), lTecnico);
        // The operator ends a blocking session too; only the list of every session is the technician's.
        EXPECT_TRUE(f.oBtnDesbloquear->isEnabled());
        EXPECT_TRUE(f.oSayClientIP->text().endsWith("[203.0.113.7 ]"));
        // Nobody blocks: the tables with rows are listed, with their total.
        bool lSeries = false;
        for (int n = 0; n < f.oBrwTablas->nLen(); ++n)
            lSeries = lSeries || f.oBrwTablas->valorCelda(n, 0).toString() == u"series";
        EXPECT_TRUE(lSeries);
        EXPECT_TRUE(f.oSayTotal->text().endsWith(" MB"));
        f.setPermiso("C");
        EXPECT_FALSE(f.oBtnEscape->isEnabled());
        EXPECT_FALSE(f.oBtnDesbloquear->isEnabled());
        f.setPermiso("M");
        EXPECT_TRUE(f.oBtnEscape->isEnabled());
        if (!lTecnico)
            continue;
        ACTIVAR(&f);
        QApplication::processEvents();
        const QStringList aErrores = CAPTURA1024X768(&f, "infosystem_1024x768");
        EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();
        // With every session listed, a double click shows the statement.
        f.oChkSoloBloqueos->setChecked(false);
        ASSERT_GT(f.oBrwBloqueos->nLen(), 0);
        ui.olvidar();
        f.verSentencia(1);
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos().front().texto, u'\n' + f.oBrwBloqueos->valorCelda(0, 2).toString());
        f.reject();
    }
}
