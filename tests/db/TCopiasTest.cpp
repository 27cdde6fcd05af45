// Company backups and restores in both formats: the tables come back as they
// were (EXCEPT ALL), a table empty at backup time is emptied, "syslock" is
// neither saved nor restored, indexes and the trigger are made again; an
// archive with a name that leaves the work folder or a table that is not the
// catalogue's is refused with nothing changed; a restore that fails rolls
// every table back and says so; a backup taken while another terminal commits
// holds all of its transaction or none of it.
#include "CopiasPrueba.h"
#include "support/FicherosPrueba.h"
#include "base/TProcesoHijo.h"
#include "base/TRutas.h"
#include "base/TZip.h"
#include "db/TCopias.h"
#include "db/TMySQLExport.h"

#include <QDir>
#include <QFile>

namespace {

// The tables the round trip fills; "series" is left empty at backup time.
const QStringList kTablas{"articu", "cliente", "faccli", "lineasdoc", "vencimientos", "histcobpag", "familias"};

class Copias : public CopiasPG {
protected:
    void SetUp() override
    {
        CopiasPG::SetUp();
        if (HasFatalFailure())
            return;
        destino = ruta("destino");
        ASSERT_TRUE(QDir().mkpath(destino));
        // A data folder of its own: other tests running beside this one
        // make their work folders in theirs.
        ASSERT_TRUE(QDir().mkpath(ruta("datos")));
        qputenv("VANTORA_HOME", ruta("datos").toUtf8());
    }
    void TearDown() override
    {
        qputenv("VANTORA_HOME", cHomeAnterior);
        CopiasPG::TearDown();
    }
    QByteArray cHomeAnterior = qgetenv("VANTORA_HOME");
    // Fills the tables with awkward rows and keeps a copy of them in schema "antes".
    void rellenar(bool lSolo1252)
    {
        ASSERT_TRUE(sql("CREATE SCHEMA antes"));
        for (const QString& t : kTablas) {
            QString e;
            ASSERT_TRUE(copias::insertarRaros(h, "empresa_empresa", *TCatalogo::tabla(t), 3, &e, lSolo1252))
                << e.toStdString();
        }
        for (const QString& t : kTablas)
            ASSERT_TRUE(sql(QStringLiteral("CREATE TABLE antes.%1 AS SELECT * FROM empresa_empresa.%1").arg(t)));
    }
    int indices() const { return valor("SELECT count(*) FROM pg_indexes WHERE schemaname = 'empresa_empresa'").toInt(); }
    bool disparador() const
    {
        return valor("SELECT count(*) FROM pg_trigger WHERE tgname = 'act_histcobpag' AND NOT tgisinternal") == u"1";
    }
    QString estado() const
    {
        QString c;
        for (const QString& t : kTablas + QStringList{"series"})
            c += t + u'=' + valor(QStringLiteral("SELECT count(*) FROM empresa_empresa.") + t) + u' ';
        return c;
    }
    std::unique_ptr<TCopias> copias(int nVersion)
    {
        auto c = std::make_unique<TCopias>(con.get());
        c->version = nVersion;
        c->setPath(destino);
        return c;
    }
    QString destino;
};

} // namespace

TEST_F(Copias, IdaYVueltaEnAmbosFormatos)
{
    for (int nVersion : {2, 1}) {
        SCOPED_TRACE(nVersion);
        // A fresh company each time round.
        if (nVersion == 1) {
            ASSERT_TRUE(sql("DROP SCHEMA antes CASCADE"));
            for (const QString& t : kTablas + QStringList{"series", "syslock"})
                ASSERT_TRUE(sql(QStringLiteral("TRUNCATE empresa_empresa.%1").arg(t)));
        }
        rellenar(nVersion == 1);
        ASSERT_TRUE(sql("CREATE TABLE IF NOT EXISTS empresa_empresa.syslock (id SERIAL PRIMARY KEY, fecha DATE, "
                        "terminal DECIMAL(10,0), tabla VARCHAR(20), recno DECIMAL(32,0));"
                        "INSERT INTO empresa_empresa.syslock (tabla, recno, terminal) VALUES ('articu', 1, 99)"));
        const int nIndices = indices();
        ASSERT_TRUE(disparador());

        auto c = copias(nVersion);
        EXPECT_FALSE(c->aTables.contains("syslock"));
        ASSERT_TRUE(c->Backup());
        const QString cArchivo = QDir(destino).filePath(nVersion == 1 ? "empresa_empresa.pkz" : "empresa_empresa.pkz2");
        ASSERT_TRUE(QFile::exists(cArchivo));
        // The archive as another reader sees it: files at the root, an empty table kept, no syslock.
        QList<TEntradaZip> aEntradas;
        ASSERT_TRUE(TZip::entradas(cArchivo, aEntradas));
        QStringList aNombres;
        for (const TEntradaZip& e : aEntradas)
            aNombres << e.cNombre;
        EXPECT_TRUE(aNombres.contains(nVersion == 1 ? "series.bck" : "series.bck2"));
        EXPECT_FALSE(aNombres.join(' ').contains("syslock"));
        TProcesoHijo z(QStringLiteral("python3"),
                       {"-c", "import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                              "assert z.testzip() is None; print(all('/' not in n for n in z.namelist()))",
                        cArchivo});
        ASSERT_TRUE(z.ejecutar());
        EXPECT_EQ(z.cSalida.trimmed(), "True") << z.cErrores.toStdString();

        // Changes after the backup: rows deleted, changed and added, a table that was empty filled.
        ASSERT_TRUE(sql("DELETE FROM empresa_empresa.articu WHERE id = (SELECT min(id) FROM empresa_empresa.articu);"
                        "UPDATE empresa_empresa.lineasdoc SET cantidad = 1;"
                        "INSERT INTO empresa_empresa.series (serie) VALUES ('Z');"
                        "INSERT INTO empresa_empresa.familias (familia) VALUES ('NUEVA')"));
        ui.olvidar();
        ASSERT_TRUE(c->Restore());
        for (const QString& t : kTablas)
            EXPECT_EQ(copias::diferencias(h, "antes." + t, "empresa_empresa." + t, *TCatalogo::tabla(t)), "0") << t.toStdString();
        EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.series"), "0");
        EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.syslock"), "1");
        EXPECT_EQ(indices(), nIndices);
        EXPECT_TRUE(disparador());
        ASSERT_FALSE(ui.vistos().empty());
        EXPECT_EQ(ui.vistos().back().texto, TCopias::MSG_RESTORE_OK);
        EXPECT_EQ(ui.vistos().back().titulo, "Resultado");
        // The work folder is gone.
        EXPECT_TRUE(QDir(RUTADATOS()).entryList({"tmpcopiabkz-*"}, QDir::Dirs).isEmpty());
    }
}

TEST_F(Copias, ArchivoAjenoSeRechazaSinTocarNada)
{
    rellenar(false);
    auto c = copias(2);
    ASSERT_TRUE(c->Backup());
    const QString cArchivo = QDir(destino).filePath("empresa_empresa.pkz2");
    const QString cAntes = estado();
    const int nIndices = indices();
    // Archives forged with Python's zipfile: the good entries plus one bad one.
    const struct {
        const char* cEntrada;
    } aCasos[] = {{"../fuera.bck2"}, {"sub/articu.bck2"}, {"/tmp/abs.bck2"}, {"no;existe.bck2"},
                  {"articu.sh"},     {"articu.bck2.str2"}, {"..\\fuera.bck2"}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cEntrada);
        const QString cMalo = ruta("malo/empresa_empresa.pkz2");
        QDir().mkpath(ruta("malo"));
        TProcesoHijo z(QStringLiteral("python3"),
                       {"-c",
                        "import zipfile,sys,shutil; shutil.copy(sys.argv[1], sys.argv[2]); "
                        "z=zipfile.ZipFile(sys.argv[2], 'a'); z.writestr(sys.argv[3], '[]'); z.close()",
                        cArchivo, cMalo, QString::fromUtf8(k.cEntrada)});
        ASSERT_TRUE(z.ejecutar());
        ASSERT_EQ(z.nCodigo, 0) << z.cErrores.toStdString();
        ASSERT_TRUE(sql("TRUNCATE empresa_empresa.articu"));
        const QString cVaciado = estado();
        ui.olvidar();
        auto r = copias(2);
        r->setPath(ruta("malo"));
        EXPECT_FALSE(r->Restore());
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_TRUE(ui.vistos().front().texto.contains(QString::fromUtf8(k.cEntrada).section('/', -1).section('\\', -1)))
            << ui.vistos().front().texto.toStdString();
        EXPECT_EQ(ui.vistos().front().titulo, TCopias::TITULO_NO_DESCOMPRIME);
        EXPECT_EQ(estado(), cVaciado);
        EXPECT_EQ(indices(), nIndices);
        EXPECT_FALSE(QFile::exists(ruta("fuera.bck2")));
        EXPECT_FALSE(QFile::exists("/tmp/abs.bck2"));
    }
    Q_UNUSED(cAntes);
    // No archive at all.
    ui.olvidar();
    auto r = copias(2);
    r->setPath(ruta("vacia"));
    EXPECT_FALSE(r->Restore());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_TRUE(ui.vistos().front().texto.startsWith(TCopias::MSG_NO_ENCUENTRA));
    EXPECT_EQ(ui.vistos().front().titulo, TCopias::TITULO_NO_DESCOMPRIME);
}

// An older backup may hold tables this version no longer has: they are left
// out and the rest of the archive is restored.
TEST_F(Copias, TablaQueYaNoExisteSeSaltaYElRestoSeRestaura)
{
    rellenar(true);
    const QString cArticu = valor("SELECT count(*) FROM empresa_empresa.articu");
    for (int nVersion : {2, 1}) {
        SCOPED_TRACE(nVersion);
        auto c = copias(nVersion);
        ASSERT_TRUE(c->Backup());
        const QString cArchivo = QDir(destino).filePath(c->cArchivo());
        const QStringList aExtras = nVersion == 1 ? QStringList{"vieja.bck", "vieja.len", "vieja.str", "vieja.ind"}
                                                  : QStringList{"vieja.bck2", "vieja.str2"};
        TProcesoHijo z(QStringLiteral("python3"),
                       QStringList{"-c",
                                   "import zipfile,sys; z=zipfile.ZipFile(sys.argv[1], 'a'); "
                                   "[z.writestr(n, 'x') for n in sys.argv[2:]]; z.close()",
                                   cArchivo} +
                           aExtras);
        ASSERT_TRUE(z.ejecutar());
        ASSERT_EQ(z.nCodigo, 0) << z.cErrores.toStdString();
        ASSERT_TRUE(sql("TRUNCATE empresa_empresa.articu"));
        ui.olvidar();
        EXPECT_TRUE(c->Restore());
        EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.articu"), cArticu);
        EXPECT_EQ(copias::diferencias(h, "antes.articu", "empresa_empresa.articu", *TCatalogo::tabla("articu")), "0");
        EXPECT_EQ(valor("SELECT count(*) FROM pg_tables WHERE tablename = 'vieja'"), "0");
        ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
        EXPECT_EQ(ui.vistos().back().texto, TCopias::MSG_RESTORE_OK);
    }
}

TEST_F(Copias, RestauracionQueFallaDejaTodoComoEstaba)
{
    rellenar(false);
    auto c = copias(2);
    ASSERT_TRUE(c->Backup());
    // The last table of the archive refuses its rows (a value too long for it).
    const QString cArchivo = QDir(destino).filePath("empresa_empresa.pkz2");
    TProcesoHijo z(QStringLiteral("python3"),
                   {"-c",
                    "import zipfile,sys,json\n"
                    "src=zipfile.ZipFile(sys.argv[1]); items={n: src.read(n) for n in src.namelist()}; src.close()\n"
                    "cols=json.loads(items['vencimientos.str2'])\n"
                    "k=[i for i,c in enumerate(cols) if c[1]=='N' and c[2]<20][0]\n"
                    "rows=json.loads(items['vencimientos.bck2'].decode('latin-1'))\n"
                    "rows[-1][k]=10**30\n"
                    "items['vencimientos.bck2']=json.dumps(rows, ensure_ascii=False).encode('latin-1')\n"
                    "z=zipfile.ZipFile(sys.argv[1], 'w')\n"
                    "for n,b in items.items(): z.writestr(n, b)\n",
                    cArchivo});
    ASSERT_TRUE(z.ejecutar());
    ASSERT_EQ(z.nCodigo, 0) << z.cErrores.toStdString();
    ASSERT_TRUE(sql("UPDATE empresa_empresa.articu SET codart = 'CAMBIADO' || id; TRUNCATE empresa_empresa.familias"));
    const QString cAntes = estado();
    const int nIndices = indices();
    ui.olvidar();
    EXPECT_FALSE(c->Restore());
    EXPECT_EQ(estado(), cAntes);
    EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.articu WHERE codart NOT LIKE 'CAMBIADO%'"), "0");
    EXPECT_EQ(indices(), nIndices);
    EXPECT_TRUE(disparador());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_TRUE(ui.vistos().front().texto.startsWith(TCopias::MSG_RESTORE_MAL));
    EXPECT_FALSE(ui.vio(TCopias::MSG_RESTORE_OK));
    EXPECT_FALSE(con->enTransaccion());
}

TEST_F(Copias, CopiaMientrasOtroTerminalGraba)
{
    // Another terminal saves an invoice (header and line in one transaction)
    // while the backup is between the two tables.
    auto c = copias(2);
    const int nFaccli = static_cast<int>(c->aTables.indexOf("faccli"));
    const int nLineas = static_cast<int>(c->aTables.indexOf("lineasdoc"));
    ASSERT_GE(nFaccli, 0);
    ASSERT_GE(nLineas, 0);
    const QString cPrimera = c->aTables.at(qMin(nFaccli, nLineas));
    PGconn* otro = bd.conectar();
    bool lHecho = false;
    c->bLabel = [&](const QString& t) {
        if (!lHecho && t.contains(QStringLiteral(" ") + cPrimera + QStringLiteral(" "))) {
            lHecho = true;
            PGresult* r = PQexec(otro, "BEGIN; INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac) VALUES "
                                       "('SV', 'Q', 77); INSERT INTO empresa_empresa.lineasdoc (tipodoc, seriefac, "
                                       "numfac, concepto) VALUES ('SV', 'Q', 77, 'concurrente'); COMMIT");
            EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
            PQclear(r);
        }
    };
    ASSERT_TRUE(c->Backup());
    PQfinish(otro);
    EXPECT_TRUE(lHecho);
    EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.lineasdoc WHERE concepto = 'concurrente'"), "1");
    c->bLabel = nullptr;
    ASSERT_TRUE(c->Restore());
    // The archive holds the state before that transaction: neither the header nor the line.
    EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.faccli WHERE numfac = 77"), "0");
    EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.lineasdoc WHERE concepto = 'concurrente'"), "0");
}

TEST_F(Copias, ElTecnicoEligeLasTablas)
{
    rellenar(false);
    auto c = copias(2);
    ASSERT_TRUE(c->Backup());
    ASSERT_TRUE(sql("TRUNCATE empresa_empresa.articu, empresa_empresa.cliente"));
    c->lTecnico = true;
    ui.responder(true); // choose
    // Every data file is asked, in name order: only "articu" is restored.
    QStringList aOrden = c->aTables;
    aOrden.sort();
    for (const QString& t : aOrden)
        ui.responder(t == u"articu");
    ASSERT_TRUE(c->Restore());
    EXPECT_EQ(c->aTablesTXT, QStringList{"articu"});
    EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.articu"), "3");
    EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.cliente"), "0");
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST(MySQLExport, FormatoAntiguoLineaALinea)
{
    // A .len cell "12" and 13 blanks is a field of 12 bytes.
    EXPECT_EQ(TMySQLExport::LoadLenFields("12             3              ", 2), (QList<int>{12, 3}));
    EXPECT_TRUE(TMySQLExport::LoadLenFields("12             x              ", 2).isEmpty());
    EXPECT_TRUE(TMySQLExport::LoadLenFields("12   ", 2).isEmpty());
    const struct {
        const char* cValor;
        bool lNulo;
        const char* cTipo;
        int nLen, nDec;
        QByteArray cTexto;
    } aCasos[] = {
        {"ñu", false, "C", 5, 0, "\xF1u   "},
        {"abcdefg", false, "C", 3, 0, "abc"},
        {"12.500000", false, "N", 19, 6, "000000000012.500000"},
        {"-3.5", false, "N", 6, 1, "-003.5"},
        {"7", false, "N", 32, 0, QByteArray(31, '0') + '7'},
        {"", true, "N", 4, 1, "00.0"},
        {"2024-02-29", false, "D", 8, 0, "20240229"},
        {"", true, "D", 8, 0, "        "},
        {"t", false, "L", 1, 0, "T"},
        {"f", false, "L", 1, 0, "F"},
        {"\\001\\000", false, "B", 0, 0, QByteArray("\x01\x00", 2)},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cValor);
        TCampoSQL c;
        c.cTipo = QString::fromLatin1(k.cTipo);
        c.nLen = k.nLen;
        c.nDec = k.nDec;
        const QByteArray v(k.cValor);
        EXPECT_EQ(TMySQLExport::FIELDTOTXT(v.constData(), static_cast<int>(v.size()), k.lNulo, c), k.cTexto);
    }
}

TEST_F(CopiasPG, FormatoAntiguoCasaColumnasPorNombre)
{
    // Files of another installation whose table had its columns in another
    // order (and one column this table lacks).
    ASSERT_TRUE(sql("INSERT INTO empresa_empresa.series (serie, nombre) VALUES ('X', 'se borra')"));
    const QByteArray cStr = "id                            N03200\r\n"
                            "nombre                        C04000\r\n"
                            "vieja                         C00500\r\n"
                            "serie                         C00200\r\n"
                            "pordefecto                    L00100\r\n";
    // Windows-1252: "ñ" is one byte, so the name fills its 40 bytes with 26 blanks.
    const QByteArray cBck = QByteArray(31, '0') + "7" + "Ventas del a\xF1o" + QByteArray(26, ' ') + "viejaA T\r\n";
    const QByteArray cLen = "32             40             5              2              1              \r\n";
    for (const auto& [cExt, c] : {std::pair{".str", cStr}, {".bck", cBck}, {".len", cLen}, {".ind", QByteArray()}}) {
        QFile f(ruta(QStringLiteral("series") + QString::fromLatin1(cExt)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c);
    }
    TMySQLExport e(con.get(), "series");
    e.cPath = dir.path();
    ASSERT_TRUE(e.Import(true)) << e.cError().toStdString();
    EXPECT_EQ(valor("SELECT string_agg(id || '|' || serie || '|' || nombre || '|' || pordefecto || '|' || "
                    "coalesce(document, '-'), ';') FROM empresa_empresa.series")
                  .toStdString(),
              "1|A|Ventas del año|true|");
    // A .len line that does not match the data: refused, nothing changed.
    QFile fl(ruta("series.len"));
    ASSERT_TRUE(fl.open(QIODevice::WriteOnly));
    fl.write("32             41             5              2              1              \r\n");
    fl.close();
    EXPECT_FALSE(e.Import(true));
    EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.series"), "1");
}
