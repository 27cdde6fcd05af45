// A terminal killed (SIGKILL) while a table shows lines it has not stored:
// started again, it offers them back, once; lines its last save did store
// are not offered again, nor charged twice. Each terminal is a process of
// its own (the child program), the database the real one.
#include "ConcurrenciaMesa.h"
#include "RestauracionPrueba.h"

#include "pos/TDiarioMesa.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

// "codart×units" of every line of open table n, in article order.
QString lineasDeMesa(const BaseDatosPrueba& bd, int n)
{
    return bd.valor(QStringLiteral("SELECT string_agg(trim(codart) || '×' || cantidad::float8, ',' ORDER BY codart, "
                                   "cantidad) FROM empresa_empresa.lineasdoc WHERE tipodoc='TA' AND seriefac='' AND "
                                   "numfac=%1")
                        .arg(n));
}

// The child program run to its end; its output lines.
QStringList hijo(const BaseDatosPrueba& bd, const QStringList& aArgs, int* nSalida = nullptr)
{
    QProcess p;
    p.start(rutas::hijoTpv(), QStringList{bd.nombre()} + aArgs);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    if (nSalida)
        *nSalida = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts) +
           QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
}

// The terminal rings up nLineas lines on table nMesa and is killed.
QString sonarYMatar(const BaseDatosPrueba& bd, const QString& cTerminal, int nMesa, int nLineas)
{
    QProcess p;
    p.start(rutas::hijoTpv(), {bd.nombre(), cTerminal, "sonar", QString::number(nMesa), QString::number(nLineas)});
    QString cSalida;
    while (!cSalida.contains(u"LISTO") && !cSalida.contains(u"FALLO") && p.waitForReadyRead(60000))
        cSalida += QString::fromUtf8(p.readAllStandardOutput());
    p.kill();
    p.waitForFinished(10000);
    return cSalida.trimmed();
}

QStringList preguntas(const QStringList& aSalida)
{
    QStringList a;
    for (const QString& l : aSalida)
        if (l.startsWith(u"VISTO pregunta "))
            a << l.mid(15);
    return a;
}

} // namespace

TEST(MesaSinGuardar, TerminalMatadoOfreceSusLineasAlArrancar)
{
    enum class TAntes { Nada, OtroAnade, GuardadaAlMorir, CobradaAlMorir };
    const struct {
        const char* nombre;
        TAntes eAntes;
        const char* cRespuesta;
        const char* cPregunta; // the start of the question, or none
        const char* cMesa;     // table 3 afterwards
    } aCasos[] = {
        {"sonadas y muerto, sí", TAntes::Nada, "si", "La mesa 3 tenía 3 líneas sin guardar", "A2×1,A2×1,A3×1"},
        {"sonadas y muerto, no", TAntes::Nada, "no", "La mesa 3 tenía 3 líneas sin guardar", ""},
        {"otro terminal la cambia", TAntes::OtroAnade, "si", "La mesa 3 tenía 3 líneas sin guardar",
         "A2×1,A2×1,A3×1,A3×4"},
        {"muerto con la mesa ya guardada", TAntes::GuardadaAlMorir, "si", nullptr, "A2×1,A2×1,A3×1"},
        {"muerto con la mesa ya cobrada", TAntes::CobradaAlMorir, "si", nullptr, ""},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        PREPARA(bd);
        ASSERT_TRUE(bd.ejecutar("INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc, nmodotrabajo) VALUES "
                                "('MUERE', 3, 'Muere', 1), ('OTRO', 2, 'Otro', 1)"));
        if (k.eAntes == TAntes::GuardadaAlMorir || k.eAntes == TAntes::CobradaAlMorir) {
            int nSalida = 0;
            const QStringList a = hijo(
                bd, {"MUERE", k.eAntes == TAntes::CobradaAlMorir ? "sonarycobrar" : "sonarydejar", "3", "3"}, &nSalida);
            ASSERT_EQ(nSalida, 9) << a.join('|').toStdString();
        } else {
            ASSERT_EQ(sonarYMatar(bd, "MUERE", 3, 3), "LISTO");
        }
        if (k.eAntes == TAntes::OtroAnade) {
            const QStringList a = hijo(bd, {"OTRO", "dejar", "3", "4"});
            ASSERT_EQ(a.value(0), "GUARDADO") << a.join('|').toStdString();
        }
        const QStringList a = hijo(bd, {"MUERE", "arrancar", k.cRespuesta});
        ASSERT_EQ(a.last(), "FIN") << a.join('|').toStdString();
        const QStringList q = preguntas(a);
        if (k.cPregunta) {
            ASSERT_EQ(q.size(), 1) << a.join('|').toStdString();
            EXPECT_TRUE(q.first().startsWith(QString::fromUtf8(k.cPregunta))) << q.first().toStdString();
            EXPECT_FALSE(q.first().contains(MSG_DIARIO_DUDA.trimmed())) << q.first().toStdString();
        } else {
            EXPECT_TRUE(q.isEmpty()) << a.join('|').toStdString();
        }
        // One message at most: the question (nothing else was said).
        EXPECT_EQ(a.size(), 1 + q.size()) << a.join('|').toStdString();
        EXPECT_EQ(lineasDeMesa(bd, 3), QString::fromUtf8(k.cMesa));
        // The lines are charged once, when they were.
        EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.lineasdoc WHERE tipodoc='SV'"),
                  k.eAntes == TAntes::CobradaAlMorir ? "3" : "0");
        // Nothing is offered a second time.
        const QStringList b = hijo(bd, {"MUERE", "arrancar", "si"});
        EXPECT_EQ(b, QStringList{"FIN"}) << b.join('|').toStdString();
        EXPECT_EQ(lineasDeMesa(bd, 3), QString::fromUtf8(k.cMesa));
    }
}

// The file of unstored lines follows the screen: written as lines are rung
// up, gone once the table's save is stored, left when the save is refused.
TEST(MesaSinGuardar, FicheroSigueALaPantalla)
{
    PREPARA(bd);
    TPVPrueba t(bd, "Ninguna");
    ASSERT_TRUE(t.ok());
    const QString cFichero = t.m->ficheroDiario(4);
    ASSERT_FALSE(cFichero.isEmpty());
    const TDiarioMesa d(cFichero);
    ASSERT_TRUE(t.mesa(4));
    EXPECT_FALSE(d.existe());
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    ASSERT_TRUE(t.m->ClickBtnImage("A2")); // the same line grows
    ASSERT_TRUE(t.m->ClickBtnImage("A3"));
    std::optional<TDiarioMesa::TContenido> c = d.leer();
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->nMesa, 4);
    ASSERT_EQ(c->aLineas.size(), 2);
    EXPECT_EQ(c->aLineas.at(0).value("codart").toTexto().trimmed(), "A2");
    EXPECT_EQ(c->aLineas.at(0).value("cantidad").toDecimal(), D("2"));
    EXPECT_EQ(c->aLineas.at(1).value("codart").toTexto().trimmed(), "A3");
    ASSERT_TRUE(t.mesa(4)); // stored, open again
    EXPECT_FALSE(d.existe());
    // A stored line that grows: only what it grew by is unstored.
    t.teclas("2");
    ASSERT_TRUE(t.m->ClickBtnImage("A3"));
    c = d.leer();
    ASSERT_TRUE(c.has_value());
    ASSERT_EQ(c->aLineas.size(), 1);
    EXPECT_EQ(c->aLineas.at(0).value("codart").toTexto().trimmed(), "A3");
    EXPECT_EQ(c->aLineas.at(0).value("cantidad").toDecimal(), D("2"));
    // Its line deleted, nothing is left unstored.
    t.teclas("0");
    ASSERT_TRUE(t.m->ClickBtnCantidad());
    EXPECT_FALSE(d.existe());
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    EXPECT_TRUE(d.existe());
    cobroEnEfectivo(ui, D("50"), false);
    ASSERT_TRUE(t.m->ClickBtnCobros()) << ui.textos().join('|').toStdString();
    EXPECT_FALSE(d.existe());
}

// The program started a second time as the same terminal, while the first
// is alive with lines on a table: the second offers nothing of the first's.
TEST(MesaSinGuardar, SegundoProgramaDelMismoTerminalNoTocaLasDelPrimero)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc, nmodotrabajo) VALUES "
                            "('DOBLE', 3, 'Doble', 1)"));
    QProcess p;
    p.start(rutas::hijoTpv(), {bd.nombre(), "DOBLE", "sonar", "3", "2"});
    QString cSalida;
    while (!cSalida.contains(u"LISTO") && !cSalida.contains(u"FALLO") && p.waitForReadyRead(60000))
        cSalida += QString::fromUtf8(p.readAllStandardOutput());
    ASSERT_EQ(cSalida.trimmed(), "LISTO");
    const QStringList a = hijo(bd, {"DOBLE", "arrancar", "si"});
    EXPECT_EQ(a, QStringList{"FIN"}) << a.join('|').toStdString();
    EXPECT_EQ(lineasDeMesa(bd, 3), "");
    p.kill();
    p.waitForFinished(10000);
    // Once it is gone, its lines are offered.
    const QStringList b = hijo(bd, {"DOBLE", "arrancar", "si"});
    EXPECT_EQ(preguntas(b).size(), 1) << b.join('|').toStdString();
    EXPECT_EQ(lineasDeMesa(bd, 3), "A2×1,A3×1");
}

// Every kind of value a line holds reads back from the file as it was
// written; a file that is not one (cut, edited by hand) reads as none.
TEST(MesaSinGuardar, FicheroGuardaCadaValorConSuTipo)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TDiarioMesa d(dir.filePath("sub/mesa.json"));
    TDiarioMesa::TContenido c;
    c.nMesa = 7;
    c.nId = 123456789012;
    c.cTestigo = "abc";
    c.aTestigos = {"t1", "t2"};
    const QHash<QString, TValor> h{{"concepto", TValor("Caña «doble» ñ")},
                                   {"cantidad", TValor(D("-1.250000"))},
                                   {"precio", TValor(D("0.333333"))},
                                   {"fechamov", TValor(QDate(2026, 2, 28))},
                                   {"fcaduca", TValor(QDate())},
                                   {"comandacerrada", TValor(true)},
                                   {"notas", TValor::memo("línea 1\r\nlínea 2")},
                                   {"foto", TValor(QByteArray("\x00\xff\x10", 3))},
                                   {"numlotei", TValor()}};
    c.aLineas = {h, {{"codart", TValor("A2")}}};
    ASSERT_TRUE(d.escribir(c));
    const std::optional<TDiarioMesa::TContenido> r = d.leer();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->nMesa, 7);
    EXPECT_EQ(r->nId, 123456789012);
    EXPECT_EQ(r->cTestigo, "abc");
    EXPECT_EQ(r->aTestigos, QStringList({"t1", "t2"}));
    ASSERT_EQ(r->aLineas.size(), 2);
    for (auto it = h.cbegin(); it != h.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_TRUE(r->aLineas.at(0).value(it.key()) == it.value()) << r->aLineas.at(0).value(it.key()).toString().toStdString();
    }
    for (const QByteArray& cMalo : {QByteArray("{\"mesa\": 7, \"lin"), QByteArray("no es json"), QByteArray()}) {
        QFile f(d.cFichero());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cMalo);
        f.close();
        EXPECT_FALSE(d.leer().has_value()) << cMalo.toStdString();
    }
}
