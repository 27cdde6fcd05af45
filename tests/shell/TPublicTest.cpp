// The global context: bank check digits against python-stdnum, ledger
// accounts, treasury lists, the lookups on the company tables, the code
// prompts and the cache purge.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "base/TProcesoHijo.h"
#include "db/TInstaladorSQL.h"
#include "db/TPGconnection.h"
#include "shell/TClaveHash.h"
#include "shell/TAjustesLocales.h"
#include "shell/TDatosemp.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A global context on the test database's company.
struct Contexto {
    BaseDatosPrueba bd;
    TPublic p;
    Contexto()
    {
        // The company connection works on schema empresa_empresa and the configuration one on
        // vantora_config, both in the test database.
        p.oMySQL = std::make_unique<TPGconnection>(bd.conninfo(), "empresa_empresa");
        p.oMySQL->Connect();
        p.oZorvConexion = std::make_unique<TPGconnection>(bd.conninfo(), "vantora_config");
        p.oZorvConexion->Connect();
        // Makes this context the global one, so code that reaches the context through oP works on
        // these connections.
        oP = &p;
    }
};

} // namespace

TEST(TPublic, DigitosDeControlBancariosComoPythonStdnum)
{
    // Fixed accounts plus deterministic random ones; the check digits of
    // the random ones are whatever they come out (10 and 11 included).
    QStringList aCuentas{"21000418450200051332", "00491500051234567892", "20770024003102575766",
                         "00000000000000000000", "99999999009999999999"};
    // Fixed seed: the 40 random accounts are the same on every run, so a failing one can be
    // reproduced from its trace.
    QRandomGenerator g(20240501);
    for (int i = 0; i < 40; ++i) {
        QString c;
        for (int k = 0; k < 20; ++k)
            c += QChar('0' + g.bounded(10));
        aCuentas << c;
    }
    // For each account: its control digits, the IBAN digits of it as it is,
    // and the IBAN digits of it with its right control digits in place.
    TProcesoHijo py("/usr/bin/python3",
                    {"-c", "import sys\nfrom stdnum.es import ccc\nfrom stdnum import iban\n"
                           "for l in sys.stdin.read().split():\n"
                           "    d = ccc.calc_check_digits(l)\n"
                           "    print(d, iban.calc_check_digits('ES00' + l), "
                           "iban.calc_check_digits('ES00' + l[:8] + d + l[10:]))\n"});
    // One account per line on standard input; the script splits on any whitespace and prints one
    // line per account in the same order.
    py.cEntrada = aCuentas.join('\n').toLatin1();
    ASSERT_TRUE(py.ejecutar()) << py.cError.toStdString();
    // A non-zero exit after a successful start is taken as the stdnum module missing, so the test
    // is skipped rather than failed.
    if (py.nCodigo != 0)
        GTEST_SKIP() << "python3-stdnum no está instalado: " << py.cErrores.toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, so the line count matches the
    // account count.
    const QStringList aLineas = QString::fromLatin1(py.cSalida).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(aLineas.size(), aCuentas.size());
    for (int i = 0; i < aCuentas.size(); ++i) {
        SCOPED_TRACE(aCuentas[i].toStdString());
        const QStringList o = aLineas[i].split(' ');
        ASSERT_EQ(o.size(), 3);
        EXPECT_EQ(TPublic::DCbanco(aCuentas[i]), o[0]);
        EXPECT_EQ(TPublic::DCbancoIBAN(aCuentas[i]), o[1]);
        QString cBuena = aCuentas[i];
        // Puts the stdnum control digits in place (the first fixed account keeps its own 45), so
        // the third value checks DCbancoIBAN on an account whose control digits are valid.
        cBuena.replace(8, 2, o[0]);
        EXPECT_EQ(TPublic::DCbancoIBAN(cBuena), o[2]);
    }
    // Entity, office and account given apart.
    EXPECT_EQ(TPublic::DCbanco("", "2100", "0418", "0200051332"), "45");
}

TEST(TPublic, CuentasContablesYFechas)
{
    const struct {
        const char* sufijo;
        const char* prefijo;
        int nivel;
        const char* cuenta;
    } cc[] = {
        {"1", "572", 9, "572000001"},
        {"12345", "4300", 9, "430012345"}, // lengths add up to the level: no zeros
        {"7", "", 9, "000000007"},
        {"123456", "43000", 9, "43000123456"}, // too long: nothing cut
        {"1", "43", 6, "430001"},
    };
    // BuildCC puts zeros between prefix and suffix until the code has nivel digits: 572 + 00000 +
    // 1 = 572000001. With no prefix the suffix is padded on the left, and when the two already
    // exceed nivel (5 + 6 = 11 > 9) they are joined whole.
    for (const auto& c : cc)
        EXPECT_EQ(TPublic::BuildCC(c.sufijo, c.prefijo, c.nivel), c.cuenta) << c.cuenta;

    const struct {
        int mes, anio, dia;
    } ud[] = {{2, 1900, 28}, {2, 2000, 29}, {2, 2024, 29}, {2, 2023, 28}, {4, 2024, 30}, {12, 2024, 31}, {13, 2024, 0}};
    // Leap years follow the Gregorian rule: 1900 is divisible by 100 but not by 400, so its
    // February has 28 days, while 2000 has 29; month 13 gives 0.
    for (const auto& u : ud)
        EXPECT_EQ(ULTDIA(u.mes, u.anio), u.dia) << u.mes << "/" << u.anio;
}

TEST(TPublic, ListasFijasYConceptos)
{
    GuionPrueba ui;
    QTemporaryDir dir;
    // Points VANTORA_HOME at an empty temporary folder, so the settings this TPublic reads start
    // empty; the saved value is put back once the edition checks are done.
    const QByteArray ant = qgetenv("VANTORA_HOME");
    qputenv("VANTORA_HOME", dir.path().toUtf8());
    TPublic::bAnchoPantalla = [] { return 1920; }; // the grid fonts follow the screen from the start
    TPublic p;
    // Cleared right after construction so later TPublic objects do not see the fixed width.
    TPublic::bAnchoPantalla = nullptr;
    EXPECT_EQ(p.nSizeFont, 9);
    // The edition: the installation's until the menu exists, then the menu's.
    EXPECT_EQ(p.getModulo(), TAjustesLocales::MODULO_DEFECTO);
    p.oModulos = std::make_shared<TModulos>(nullptr, QStringLiteral("zerezu"));
    // Once oModulos exists, getModulo returns its name upper-cased.
    EXPECT_EQ(p.getModulo(), "ZEREZU");
    // setModulo trims and upper-cases the name before storing it in oModulos.
    p.setModulo(" ferti ");
    EXPECT_EQ(p.oModulos->getNombreModulo(), "FERTI");
    p.oModulos.reset();
    qputenv("VANTORA_HOME", ant);
    const struct {
        const char* letra;
        const char* texto;
    } casos[] = {{"R", "Recibo sin aceptar"}, {"E", "Efectivo"}, {"P", "Pagaré"}, {"X", ""}, {"", ""}, {"Ef", ""}};
    // Only a single known letter matches: an unknown letter, the empty string and a two-letter
    // code all give an empty text.
    for (const auto& c : casos)
        EXPECT_EQ(p.getConceptoCobPag(c.letra), c.texto) << c.letra;
    EXPECT_EQ(p.aIVA.first(), "21.0");
    EXPECT_EQ(p.getTiposCobPagBrw().size(), 6);
    EXPECT_EQ(TPublic::MODO_TIENDA, 3);
    // Font sizes step with the screen size: 768 gives 7, 1080 gives 8 for the bold grid-line font,
    // and 1920 gives 9 for the semibold one.
    p.createFontApp(768);
    EXPECT_EQ(p.nSizeFont, 7);
    p.createFontApp(1080);
    EXPECT_EQ(p.oFontLineasBold.nSize, 8);
    p.createFontApp(1920);
    EXPECT_EQ(p.oFontLineasSemiBold.nSize, 9);
    // isDecimal is true for 2.5 and false for the whole value -3.
    EXPECT_TRUE(TPublic::isDecimal(TDecimal::val("2.5")));
    EXPECT_FALSE(TPublic::isDecimal(TDecimal(-3)));
    // isCeroNumDecimal treats 0.0000004 as zero and 0.0000005 as not, so the cut lies between the
    // two.
    EXPECT_TRUE(TPublic::isCeroNumDecimal(TDecimal::val("0.0000004")));
    EXPECT_FALSE(TPublic::isCeroNumDecimal(TDecimal::val("0.0000005")));
    p.msgLockFile("FACTURAS COMPRA");
    EXPECT_TRUE(ui.vio("El fichero [FACTURAS COMPRA] está ocupado por otro usuario.\r\n\r\nVuelva a intentar"));
}

TEST(TPublic, CuentasDeTesoreria)
{
    Contexto c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    // Two banks are added to the company; the lists below show the cash account 570000000 as the
    // only other treasury entry.
    ASSERT_TRUE(c.bd.ejecutar("INSERT INTO empresa_empresa.banco (cbanco, nbanco) VALUES "
                              "('572000000', 'Banco del pueblo'), ('572000001', 'Caja rural')"));
    // Each entry reads "code - name", with the cash account first and then the banks by code.
    EXPECT_EQ(c.p.getAcuentasTesoreriaBancosTexto(),
              QStringList({"570000000 - Caja general efectivo", "572000000 - Banco del pueblo", "572000001 - Caja rural"}));
    // With true only the bank rows come back, and the cash account is left out.
    const auto soloBancos = c.p.getAcuentasTesoreriaBancos(true);
    ASSERT_EQ(soloBancos.size(), 2);
    EXPECT_EQ(soloBancos[0], qMakePair(QString("572000000"), QString("Banco del pueblo")));
    // A bank row coded as the cash account renames it even when banks only leaves it out.
    EXPECT_EQ(TPublic::mezclaCuentasTesoreria({{"570000000", "Caja fuerte"}}, false).first().second, "Caja fuerte");
    EXPECT_EQ(TPublic::mezclaCuentasTesoreria({{"570000000", "Caja fuerte"}}, true).size(), 1);
}

TEST(TPublic, ConsultasDeArticulosYFacturas)
{
    Contexto c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    // The quote inside article code A'1 checks that every lookup below passes codes to its query
    // quoted or bound.
    ASSERT_TRUE(c.bd.ejecutar(
        "INSERT INTO empresa_empresa.lineasdoc (tipodoc, codart, codigoclipro, fechamov, cantidad, tlinea) VALUES "
        "('EC', 'A''1', 'P1', '2024-03-01', 2, 5),"
        "('EC', 'A''1', 'P2', '2024-03-05', 4, 10),"
        "('EC', 'A''1', 'P2', '2024-03-05', 0, 10),"   // same date, later id, no quantity
        "('SV', 'A''1', 'P1', '2024-04-01', 1, 99),"
        "('EC', 'B', 'P1', '2024-01-01', 3, 3);"
        "INSERT INTO empresa_empresa.articu (codart, pvp1, pvp2, pvp3, pmpini, captura) VALUES "
        "('A''1', 1.5, 2.5, 3.5, 0.75, 's'), ('B', 1, 2, 3, 0, 'N');"
        "INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac, modulo) VALUES "
        "('SV', 'A', 7, 'tpv'), ('SV', 'A', 8, ''), ('PC', 'A', 9, 'TPV')"));

    // With no supplier, the last EC line wins. Of the two lines on the latest date, the later one
    // has quantity 0, and its price comes out as 0 instead of 10 / 0. The SV line is not taken,
    // although it is later.
    auto u = c.p.getUltPrecioFechaCompra("A'1");
    EXPECT_EQ(u.first, TDecimal(0));
    EXPECT_EQ(u.second, QDate(2024, 3, 5));
    // For supplier P1 only its single EC line counts: 5 / 2 = 2.5.
    u = c.p.getUltPrecioFechaCompra("A'1", "P1");
    EXPECT_EQ(u.first, TDecimal::val("2.5"));
    EXPECT_EQ(u.second, QDate(2024, 3, 1));
    u = c.p.getUltPrecioFechaCompra("NUNCA");
    EXPECT_EQ(u.first, TDecimal(0));
    EXPECT_EQ(u.second, QDate(2000, 1, 1)); // long ago, never in the future

    const struct {
        int n;
        const char* pvp;
    } pvps[] = {{1, "1.5"}, {2, "2.5"}, {3, "3.5"}, {0, "0"}, {4, "0"}};
    // Price levels 1 to 3 read pvp1 to pvp3; 0 and 4 fall outside that range and give 0.
    for (const auto& p : pvps)
        EXPECT_EQ(c.p.getArticuPVP("A'1", p.n), TDecimal::val(p.pvp)) << p.n;
    // The captura flag counts in lower case too: 's' is capturable, while 'N' is not.
    EXPECT_TRUE(c.p.isCapturable("A'1"));
    EXPECT_FALSE(c.p.isCapturable("B"));
    // A code made of SQL text is only an unknown article; the unchanged row count shows it never
    // ran as a statement.
    EXPECT_FALSE(c.p.isCapturable("'; DROP TABLE articu; --"));
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM empresa_empresa.articu"), "2");
    EXPECT_FALSE(c.p.isFabricado("A'1"));

    const auto ds = c.p.createSQLDataset("articu");
    ASSERT_TRUE(ds);
    EXPECT_TRUE(ds->lOpen());
    EXPECT_TRUE(ds->FieldExist("pvp3"));
    // Blank SQL text is refused with MSG_SIN_TABLA; olvidar then clears the recorded messages, so
    // later checks see only new ones.
    EXPECT_FALSE(c.p.openSQL("  "));
    EXPECT_TRUE(ui.vio(TPublic::MSG_SIN_TABLA));
    ui.olvidar();
    // $1 is bound to 1, and only A'1 has pvp1 above it (1.5; B has exactly 1), so the memory table
    // named oMemQuery holds one record.
    const auto m = c.p.getOmemFromQuery("SELECT codart, pvp1 FROM articu WHERE pvp1 > $1 ORDER BY codart",
                                        nullptr, {TValor(TDecimal(1))});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->cName(), "oMemQuery");
    EXPECT_EQ(m->RecCount(), 1);
    EXPECT_EQ(m->fieldGetByName("codart").toTexto().trimmed(), "A'1");
    // A query with no rows gives a null pointer, not an empty table.
    EXPECT_FALSE(c.p.getOmemFromQuery("SELECT codart FROM articu WHERE false"));

    // Manual average cost comes from the article.
    c.p.oDatosEmp = std::make_unique<TDatosemp>();
    c.p.oDatosEmp->manualPMP = true;
    EXPECT_EQ(c.p.getArticuPMP("A'1", QDate(2024, 5, 1)), TDecimal::val("0.75"));
    // Otherwise the company's stored function, with the date bound as a date.
    c.p.oDatosEmp->manualPMP = false;
    PGconn* h = c.bd.conectar();
    QStringList aErrores;
    // Installs the company's stored functions into empresa_empresa so that func_vpmpgeneral
    // exists; the expected value comes from calling it directly with the date written as a date
    // literal.
    ASSERT_TRUE(TInstaladorSQL::instalar(h, "empresa_empresa", &aErrores)) << aErrores.join("\n").toStdString();
    PQfinish(h);
    EXPECT_EQ(c.p.getArticuPMP("A'1", QDate(2024, 5, 1)),
              TDecimal::val(c.bd.valor("SELECT empresa_empresa.func_vpmpgeneral('A''1', '2024-05-01')")));

    // Invoice 7 of series A is an SV row marked tpv, so it is reported with MSG_FRA_TPV. Number 8
    // has no module, and 9 is marked TPV but is of type PC; both give false without any message.
    EXPECT_TRUE(c.p.checkIsFraTPV("A", 7));
    EXPECT_TRUE(ui.vio(TPublic::MSG_FRA_TPV));
    ui.olvidar();
    EXPECT_FALSE(c.p.checkIsFraTPV("A", 8));
    EXPECT_FALSE(c.p.checkIsFraTPV("A", 9));
    EXPECT_TRUE(ui.vistos().empty());
}

TEST(TPublic, SeriesConUnaSolaSerieSeOfrecenDosVeces)
{
    GuionPrueba ui;
    TPublic p;
    // bLoadSeries stands in for the loading, and loadSeries runs it; with a single series,
    // getAseries lists that series twice.
    p.bLoadSeries = [](TPublic& o) {
        o.serieDEFECTO = "A";
        o.aSeries = {"A"};
    };
    p.loadSeries();
    EXPECT_EQ(p.getAseries(), QStringList({"A", "A"}));
    p.bLoadSeries = [](TPublic& o) { o.aSeries = {"A", "B"}; };
    p.loadSeries();
    EXPECT_EQ(p.getAseries(), QStringList({"A", "B"}));
}

TEST(TPublic, ClavesDelAdministradorYDelTecnico)
{
    QTemporaryDir dir;
    const QByteArray ant = qgetenv("VANTORA_HOME");
    qputenv("VANTORA_HOME", dir.path().toUtf8());
    // The administrator code is stored as its hash, so checkClave must hash the typed text before
    // comparing.
    const QString cHash = CLAVEHASH("4321");
    struct Caso {
        const char* nombre;
        QString clave;     // code given to checkClave ("" = administrator's)
        QString admin;     // codigoadmin of the terminal row
        QVariant tecleado;
        bool acepta;
        bool ok;
    };
    const QList<Caso> casos{
        {"código dado", "777", "", " 777 ", true, true},
        {"código dado erróneo", "777", "", "7777", true, false},
        {"administrador con hash", "", cHash, "4321", true, true},
        {"administrador con hash erróneo", "", cHash, "432", true, false},
        {"administrador en claro (datos antiguos)", "", "4321", "4321", true, true},
        {"sin código de administrador", "", "", "", true, false},
        {"cancelado", "777", "", "777", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        GuionPrueba ui;
        TPublic p;
        p.oConfiTPV.insert("codigoadmin", c.admin);
        // Scripts the reply to the next input dialog: the typed value and whether it is accepted.
        ui.responderEdit(c.tecleado, c.acepta);
        EXPECT_EQ(p.checkClave(c.clave), c.ok);
        // The prompt titled TITULO_CLAVE is shown in every case, the cancelled one included.
        EXPECT_EQ(ui.vistos().back().titulo, TPublic::TITULO_CLAVE);
    }
    GuionPrueba ui;
    TPublic p;
    // checkClaveTecnico accepts one fixed code and refuses another six-digit one.
    ui.responderEdit("513094");
    EXPECT_TRUE(p.checkClaveTecnico());
    ui.responderEdit("000000");
    EXPECT_FALSE(p.checkClaveTecnico());
    qputenv("VANTORA_HOME", ant);
}

TEST(TPublic, LaCacheGuardaSoloLosLogosDeLaEmpresaActual)
{
    GuionPrueba ui;
    QTemporaryDir dir;
    const QByteArray ant = qgetenv("VANTORA_HOME");
    qputenv("VANTORA_HOME", dir.path().toUtf8());
    TPublic p;
    p.oDatosEmp = std::make_unique<TDatosemp>();
    // TIENDA1 is the current company; logo names are matched against it in any letter case.
    p.oDatosEmp->p_empact = "TIENDA1";
    const QDir cache(TDatosemp::carpetaCache());
    QDir().mkpath(cache.path());
    // "logo.jpg" is the clinic's, shown by the waiting-room kiosk: the
    // article card emptying the pictures took it away.
    const QStringList aFicheros{"LOGO_tienda1.JPG", "logoapaisado_tienda1.jpg", "logo_tienda2.jpg", "foto.jpg",
                                "factura.lst", "etiqueta.lbl", "otro.lx", "notas.txt", "logo.jpg"};
    auto crear = [&] {
        for (const QString& f : aFicheros) {
            QFile o(cache.filePath(f));
            ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        }
    };
    crear();
    // Removing pictures only: the other company's logo and the plain photo go. The current
    // company's two logos and logo.jpg stay, and layouts and other files are untouched.
    p.delCache(false, true);
    // QDir::Name without IgnoreCase sorts upper case before lower case, which sets the order of
    // the expected lists.
    QStringList quedan = cache.entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(quedan, QStringList({"LOGO_tienda1.JPG", "etiqueta.lbl", "factura.lst", "logo.jpg",
                                   "logoapaisado_tienda1.jpg", "notas.txt", "otro.lx"}));
    // Removing layouts only: the .lst and .lbl files go, while notas.txt and otro.lx are neither
    // and stay.
    p.delCache(true, false);
    quedan = cache.entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(quedan, QStringList({"LOGO_tienda1.JPG", "logo.jpg", "logoapaisado_tienda1.jpg", "notas.txt", "otro.lx"}));
    qputenv("VANTORA_HOME", ant);
}

TEST(TPublic, ChecknifAvisaYPregunta)
{
    GuionPrueba ui;
    // Blank input passes but warns that the field is empty.
    EXPECT_TRUE(CHECKNIF("  "));
    EXPECT_TRUE(ui.vio("El CIF, NIF, NIE está vacío"));
    // A NIF whose letter matches its number passes without a question.
    EXPECT_TRUE(CHECKNIF("12345678Z"));
    // For a wrong letter the user is asked, and the scripted answer becomes the result.
    ui.responder(true);
    EXPECT_TRUE(CHECKNIF("12345678A"));
    ui.responder(false);
    EXPECT_FALSE(CHECKNIF("12345678A"));
    EXPECT_TRUE(ui.vio("¿Desea considerar correcto el CIF introducido de todas formas?"));
}

TEST(TPublic, ColumnasDelBrowsePorSuCampo)
{
    GuionPrueba ui;
    TPublic p;
    TBrowse b;
    b.AddColumn("Código", "codart", 80);
    b.AddColumn("Descripción", "descart", 200);
    b.AddColumn("Calculada", "", 50);
    b.setArray({"codart", "descart"}, {{"A1", "Uno"}, {"B2", "Dos"}});
    // The second row becomes current; getValueColBrowse reads it when no row is given.
    b.GoTo(2);
    // Field names are matched trimmed and in any case; columns count from 1, and 0 means not
    // found.
    EXPECT_EQ(p.getNumColumna(&b, " CODART"), 1);
    EXPECT_EQ(p.getNumColumna(&b, " DescArt "), 2);
    EXPECT_EQ(p.getNumColumna(&b, "precio"), 0);
    EXPECT_EQ(p.getValueColBrowse(&b, "descart").toString(), "Dos");
    EXPECT_EQ(p.getValueColBrowse(&b, "descart", 1).toString(), "Uno");
    EXPECT_TRUE(ui.vistos().empty());
    EXPECT_EQ(p.getValueColBrowse(&b, "precio").toString(), "");
    EXPECT_TRUE(ui.vio("Columna cargo: precio no encontrada"));
    // Row numbers here count from 1, while valorCelda takes row and column from 0, so row 1 in
    // field descart is cell (0, 1).
    EXPECT_TRUE(p.setValueColBrowse(&b, "DESCART", "Cambiada", 1));
    EXPECT_EQ(b.valorCelda(0, 1).toString(), "Cambiada");
    EXPECT_FALSE(p.setValueColBrowse(&b, "precio", 1));
    // Copies the browse's rows into a memory table named oMemBrowse, whose fields are also found
    // by their upper-case names.
    const auto m = p.getOmemFromBrowse(&b);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->cName(), "oMemBrowse");
    EXPECT_EQ(m->RecCount(), 2);
    EXPECT_EQ(m->fieldGetFromRecno(2, 2).toTexto(), "Dos");
    EXPECT_TRUE(m->FieldExist("DESCART"));
    // setFontSemiBold applies the 9-point semibold font that createFontApp(1920) has just built.
    p.createFontApp(1920);
    p.setFontSemiBold(&b, false);
    EXPECT_EQ(b.font().pointSize(), 9);
}
