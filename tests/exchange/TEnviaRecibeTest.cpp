// Exchange between locations against the real PostgreSQL, the real files
// and the FTP server of the tests: package names and location names,
// packages made by another program received, failures that change nothing
// and keep the package, signatures, the ticket selection, three
// destinations by disk and the round trip through FTP and FTPS.
#include "EntornoEnvRec.h"

#include "exchange/TConfigEnviaRecibe.h"
#include "exchange/TFtpEnvRec.h"
#include "exchange/TPaqueteEnvRec.h"
#include "exchange/TenviarTPVtoCENTRAL.h"
#include "exchange/TrecibirTPVinCENTRAL.h"
#include "fakes/ProxyPG.h"
#include "support/FicherosPrueba.h"

#include "base/TZip.h"
#include "db/TPGconnection.h"
#include "db/TReadFileJson.h"

#include <QFileInfo>
#include "RutasPrueba.h"

namespace {

QJsonArray AJ(std::initializer_list<QJsonValue> l)
{
    return QJsonArray(l);
}

// Articles, customers, two tickets of series "1"/"12" with their lines and
// a close, as a shop would send them.
QJsonObject RECETATIENDA(const QString& cClave = CLAVE_PRUEBA)
{
    QJsonObject t;
    t["articu"] = QJsonObject{
        {"estructura", AJ({AJ({"codart", "C", 13, 0}), AJ({"descart", "C", 50, 0}), AJ({"pvp1", "N", 19, 6})})},
        {"filas", AJ({AJ({"PY1", "Ñandú € asado", 12.5}), AJ({"PY2", "Café", 1.1}), AJ({"PY3", "Tarta", 3})})}};
    t["cliente"] = QJsonObject{{"estructura", AJ({AJ({"codigoc", "C", 9, 0}), AJ({"rsocialc", "C", 40, 0})})},
                               {"filas", AJ({AJ({"C7", "Peñas y Cía"})})}};
    t["faccli"] = QJsonObject{
        {"estructura", AJ({AJ({"tipodoc", "C", 2, 0}), AJ({"seriefac", "C", 2, 0}), AJ({"numfac", "N", 6, 0}),
                          AJ({"ffaccl", "D", 8, 0}), AJ({"modulo", "C", 3, 0}), AJ({"tfaccl", "N", 19, 6})})},
        {"filas", AJ({AJ({"SV", "1", 23, "20260301", "TPV", 10}), AJ({"SV", "12", 3, "20260301", "TPV", 20})})}};
    t["lineasdoc"] = QJsonObject{
        {"estructura", AJ({AJ({"tipodoc", "C", 2, 0}), AJ({"seriefac", "C", 2, 0}), AJ({"numfac", "N", 6, 0}),
                          AJ({"linea", "N", 4, 0}), AJ({"codart", "C", 13, 0}), AJ({"tlinea", "N", 19, 6})})},
        {"filas", AJ({AJ({"SV", "1", 23, 1, "PY1", 10}), AJ({"SV", "12", 3, 1, "PY2", 15}),
                     AJ({"SV", "12", 3, 2, "PY3", 5})})}};
    t["cierrac"] = QJsonObject{
        {"estructura", AJ({AJ({"caja", "C", 2, 0}), AJ({"ncierre", "N", 6, 0}), AJ({"fechac", "D", 8, 0})})},
        {"filas", AJ({AJ({"01", 4, "20260301"})})}};
    QJsonObject o{{"tablas", t}};
    if (!cClave.isEmpty())
        o["clave"] = cClave;
    return o;
}

} // namespace

TEST(TPaqueteEnvRec, NombreDeUbicacion)
{
    struct Caso {
        const char* tecleado;
        const char* guardado; // "" refused
        bool lVacio;
    } casos[] = {
        {"tienda1", "TIENDA1", false},      {"  central ", "CENTRAL", false}, {"TIENDA-1", "", false},
        {"MI TIENDA", "", false},           {"", "", true},                   {"   ", "", true},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", false},
        {"ABCDEFGHIJKLMNOPQRSTU", "", false}, {"ÑANDÚ", "", false},            {"../X", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        QString cError;
        EXPECT_EQ(S(TPaqueteEnvRec::checkNombreUbicacion(QString::fromUtf8(c.tecleado), &cError)), c.guardado);
        if (*c.guardado == 0) {
            EXPECT_EQ(cError, c.lVacio ? TPaqueteEnvRec::MSG_NOMBRE_VACIO : TPaqueteEnvRec::MSG_NOMBRE_MAL);
        }
    }
}

TEST(TPaqueteEnvRec, NombresDePaquetes)
{
    const QString n = TPaqueteEnvRec::nombrePaquete(" TIENDA1 ", "CENTRAL", "20260301093005");
    EXPECT_EQ(S(n), "TIENDA1-CENTRAL-20260301093005.pkzer");
    EXPECT_EQ(S(TPaqueteEnvRec::getNombreOrigenDelEnvio(n)), "TIENDA1");
    EXPECT_EQ(TPaqueteEnvRec::getFechaDelEnvio(n), QDate(2026, 3, 1));
    EXPECT_EQ(S(TPaqueteEnvRec::getHoraDelEnvio(n)), "09:30:05");
    EXPECT_EQ(S(TPaqueteEnvRec::getNombreOrigenDelEnvio("")), "");
    EXPECT_FALSE(TPaqueteEnvRec::getFechaDelEnvio("").isValid());
    EXPECT_EQ(S(TPaqueteEnvRec::getHoraDelEnvio("")), "00:00:00");

    // Only this location's packages, by the stamp of the name; anything of
    // another shape (a path, a half upload, a bad date) is never listed.
    const QStringList a = {"T2-CENTRAL-20260302080000.pkzer", "T1-CENTRAL-20260301235959.pkzer",
                           "T1-OTRA-20260301000000.pkzer",    "../CENTRAL-20260301000000.pkzer",
                           "T1-CENTRAL-20260301000000.pkzer/../x", "subiendo_T3-CENTRAL-20260301000000.pkzer",
                           "T1-CENTRAL-20261301000000.pkzer", "T1-CENTRAL-2026030100000.pkzer",
                           "t1-central-20260301000000.pkzer", "T9-CENTRAL-20260228120000.pkzer"};
    EXPECT_EQ(TPaqueteEnvRec::paquetesPara(a, " central "),
              QStringList({"T9-CENTRAL-20260228120000.pkzer", "T1-CENTRAL-20260301235959.pkzer",
                           "T2-CENTRAL-20260302080000.pkzer"}));
    for (const char* e : {"envRec_articu.zorvDAT", "envRec_linesc.zorvSTR", "envRec_firma.zorvSIG"})
        EXPECT_TRUE(TPaqueteEnvRec::entradaAdmitida(e)) << e;
    for (const char* e : {"../envRec_articu.zorvDAT", "x/envRec_articu.zorvDAT", "envRec_articu.zorvDAT.sh",
                          "envRec_ART.zorvDAT", "autorun.inf"})
        EXPECT_FALSE(TPaqueteEnvRec::entradaAdmitida(e)) << e;
}

// A package made by another program: masters become exact copies (new
// ids), tickets and closes replace the same ones, and twice is as once.
TEST(TrecibirTPVinCENTRAL, PaqueteDeOtroProgramaSeAplica)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.sql("INSERT INTO articu (codart, descart) VALUES ('LOCAL1', 'se va'), ('PY1', 'viejo');"
                      "INSERT INTO cliente (codigoc, rsocialc) VALUES ('C1', 'se va');"
                      "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, modulo, tfaccl) VALUES "
                      "('SV', '12', 3, '2026-03-01', 'TPV', 99), ('SV', '1', 2, '2026-03-01', 'TPV', 7);"
                      "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, codart, tlinea) VALUES "
                      "('SV', '12', 3, 1, 'VIEJA', 99), ('SV', '1', 2, 1, 'OTRA', 7);"
                      "INSERT INTO cierrac (caja, ncierre, fechac) VALUES ('01', 4, '2026-02-01'), ('01', 5, '2026-03-02')"));
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {"TIENDA1"});

    // The same data twice, the second time in a newer package.
    for (int nVez = 1; nVez <= 2; ++nVez) {
        SCOPED_TRACE(nVez);
        const QString cNombre = QString("TIENDA1-CENTRAL-2026030121000%1.pkzer").arg(nVez);
        const QString cPaquete = e.carpeta() + cNombre;
        ASSERT_TRUE(PAQUETEPYTHON(RECETATIENDA(), cPaquete));
        auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
        ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [&](QVariantMap& d) {
            EXPECT_EQ(d.value("ficheros").toStringList(), QStringList({cNombre}));
            return 1;
        });
        const QStringList a = r->getFilesDisk();
        ASSERT_EQ(a.size(), 1);
        EXPECT_EQ(r->recibirTodos(a, false), 1) << S(r->cError);
        // Applied: it leaves the folder.
        EXPECT_FALSE(QFile::exists(cPaquete));

        EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codart) || ':' || trim(descart) || ':' || pvp1::numeric(9,2), "
                            "',' ORDER BY id) FROM articu")),
                  "PY1:Ñandú € asado:12.50,PY2:Café:1.10,PY3:Tarta:3.00");
        EXPECT_EQ(e.numero("SELECT min(id) FROM articu"), 1); // emptied with its identity restarted
        EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codigoc) || ':' || trim(rsocialc), ',') FROM cliente")),
                  "C7:Peñas y Cía");
        EXPECT_EQ(S(e.texto("SELECT string_agg(trim(seriefac) || '/' || numfac::int || '=' || tfaccl::int, ',' "
                            "ORDER BY seriefac, numfac) FROM faccli")),
                  "1/2=7,1/23=10,12/3=20");
        EXPECT_EQ(S(e.texto("SELECT string_agg(trim(seriefac) || '/' || numfac::int || ':' || trim(codart), ',' "
                            "ORDER BY seriefac, numfac, linea) FROM lineasdoc")),
                  "1/2:OTRA,1/23:PY1,12/3:PY2,12/3:PY3");
        EXPECT_EQ(S(e.texto("SELECT string_agg(ncierre::int || ':' || to_char(fechac, 'YYYYMMDD'), ',' ORDER BY "
                            "ncierre) FROM cierrac")),
                  "4:20260301,5:20260302");
    }
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// A bad row in the middle: nothing of the package stays (not even the
// tables before it), and the package is kept aside with its error.
TEST(TrecibirTPVinCENTRAL, FilaMalaNoCambiaNadaYSeGuardaElPaquete)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.sql("INSERT INTO articu (codart, descart) VALUES ('LOCAL1', 'sigue');"
                      "INSERT INTO cliente (codigoc, rsocialc) VALUES ('C1', 'sigue')"));
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {"TIENDA1"});
    QJsonObject o = RECETATIENDA();
    QJsonObject t = o["tablas"].toObject();
    QJsonObject c = t["cliente"].toObject();
    c["estructura"] = AJ({AJ({"codigoc", "C", 9, 0}), AJ({"rsocialc", "C", 40, 0}), AJ({"dtogral", "N", 4, 1})});
    c["filas"] = AJ({AJ({"C7", "bien", 1}), AJ({"C8", "mal", "no es un número"}), AJ({"C9", "bien", 2})});
    t["cliente"] = c;
    o["tablas"] = t;
    const QString cNombre = "TIENDA1-CENTRAL-20260301210000.pkzer";
    ASSERT_TRUE(PAQUETEPYTHON(o, e.carpeta() + cNombre));
    auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
    ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [](QVariantMap&) { return 1; });
    EXPECT_EQ(r->recibirTodos(r->getFilesDisk(), false), 0);
    EXPECT_TRUE(ui.vio("No se ha podido recibir el envío " + cNombre));
    EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codart), ',') FROM articu")), "LOCAL1");
    EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codigoc), ',') FROM cliente")), "C1");
    EXPECT_EQ(e.numero("SELECT count(*) FROM faccli"), 0);
    EXPECT_FALSE(QFile::exists(e.carpeta() + cNombre));
    EXPECT_TRUE(QFile::exists(r->carpetaRechazados() + cNombre));
    EXPECT_FALSE(LEERFICHERO(r->carpetaRechazados() + cNombre + ".error.txt").trimmed().isEmpty());
    EXPECT_FALSE(e.con()->enTransaccion());
}

// The tickets group failing after the local tickets were deleted (a bad
// line) brings them back: the local ticket is as it was, with its lines.
TEST(TrecibirTPVinCENTRAL, GrupoDeTicketsFallidoRestauraElTicketLocal)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.sql("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, modulo, tfaccl) VALUES "
                      "('SV', '12', 3, '2026-03-01', 'TPV', 99);"
                      "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, codart, tlinea) VALUES "
                      "('SV', '12', 3, 1, 'VIEJA', 99);"
                      "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, ptsvto) VALUES ('SV', '12', 3, 1, 99)"));
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {"TIENDA1"});
    QJsonObject o = RECETATIENDA();
    QJsonObject t = o["tablas"].toObject();
    QJsonObject l = t["lineasdoc"].toObject();
    l["filas"] = AJ({AJ({"SV", "12", 3, 1, "PY2", 15}), AJ({"SV", "12", 3, 2, "PY3", "no es un número"})});
    t["lineasdoc"] = l;
    o["tablas"] = t;
    const QString cNombre = "TIENDA1-CENTRAL-20260301210000.pkzer";
    auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
    ASSERT_TRUE(PAQUETEPYTHON(o, r->cPathTemp + cNombre));
    EXPECT_FALSE(r->aplicarPaquete(r->cPathTemp + cNombre));
    EXPECT_FALSE(r->cError.isEmpty());
    EXPECT_FALSE(r->lReintentar);
    EXPECT_FALSE(e.con()->enTransaccion());
    EXPECT_EQ(S(e.texto("SELECT string_agg(trim(seriefac) || '/' || numfac::int || '=' || tfaccl::int, ',') FROM faccli")),
              "12/3=99");
    EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codart), ',') FROM lineasdoc")), "VIEJA");
    EXPECT_EQ(e.numero("SELECT count(*) FROM vencimientos"), 1);
    // Nothing of the package stays, not its stamp either: the mended package goes in.
    EXPECT_EQ(e.numero("SELECT count(*) FROM envrecsellos WHERE trim(sello) <> ''"), 0);
    EXPECT_EQ(e.numero("SELECT count(*) FROM articu"), 0);
    ASSERT_TRUE(PAQUETEPYTHON(RECETATIENDA(), r->cPathTemp + cNombre));
    EXPECT_TRUE(r->aplicarPaquete(r->cPathTemp + cNombre)) << S(r->cError);
    EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codart), ',' ORDER BY seriefac, numfac, linea) FROM lineasdoc")),
              "PY1,PY2,PY3");
}

// A ticket already declared to the tax agency here stays as it is: its rows
// of the package are skipped, the rest of the package goes in, and the kept
// tickets are told once; the next package with it does the same.
TEST(TrecibirTPVinCENTRAL, TicketDeclaradoSeConservaYElRestoSeAplica)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.sql("INSERT INTO articu (codart, descart) VALUES ('LOCAL1', 'se va');"
                      "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, modulo, tfaccl, csv) VALUES "
                      "('SV', '12', 3, '2026-03-01', 'TPV', 99, 'CSV-DECLARADO'), ('SV', '1', 23, '2026-03-01', 'TPV', 7, '');"
                      "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, codart, tlinea) VALUES "
                      "('SV', '12', 3, 1, 'DECLARADA', 99), ('SV', '1', 23, 1, 'VIEJA', 7)"));
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {"TIENDA1"});
    for (const char* cSello : {"20260301210000", "20260302210000"}) {
        SCOPED_TRACE(cSello);
        const QString cNombre = QString("TIENDA1-CENTRAL-%1.pkzer").arg(cSello);
        ASSERT_TRUE(PAQUETEPYTHON(RECETATIENDA(), e.carpeta() + cNombre));
        auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
        ui.olvidar();
        ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [](QVariantMap&) { return 1; });
        EXPECT_EQ(r->recibirTodos(r->getFilesDisk(), false), 1) << S(ui.textos().join('|'));
        EXPECT_FALSE(QFile::exists(e.carpeta() + cNombre));
        const QStringList aAvisos = AVISOS(ui);
        ASSERT_EQ(aAvisos.size(), 1) << S(ui.textos().join('|'));
        EXPECT_TRUE(aAvisos.first().contains("declarados a la AEAT")) << S(aAvisos.first());
        EXPECT_TRUE(aAvisos.first().contains("12/3")) << S(aAvisos.first());
        EXPECT_FALSE(aAvisos.first().contains("1/23")) << S(aAvisos.first());
        EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codart), ',' ORDER BY codart) FROM articu")), "PY1,PY2,PY3");
        EXPECT_EQ(S(e.texto("SELECT string_agg(trim(seriefac) || '/' || numfac::int || '=' || tfaccl::int || ':' || "
                            "trim(coalesce(csv, '')), ',' ORDER BY seriefac, numfac) FROM faccli")),
                  "1/23=10:,12/3=99:CSV-DECLARADO");
        EXPECT_EQ(S(e.texto("SELECT string_agg(trim(seriefac) || '/' || numfac::int || ':' || trim(codart), ',' "
                            "ORDER BY seriefac, numfac, linea) FROM lineasdoc")),
                  "1/23:PY1,12/3:DECLARADA");
    }
}

// Packages of older senders (no header) are judged by the stamp of their
// name: one older than the last applied from its origin would roll the
// masters back, so it is refused and kept aside; one of a name already
// applied is passed over as a repetition. Each origin has its own last stamp.
TEST(TrecibirTPVinCENTRAL, PaqueteNoPosteriorSeRechaza)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {"TIENDA1", "TIENDA2"});
    const auto articulos = [](const char* cDescripcion) {
        QJsonObject o = RECETATIENDA();
        QJsonObject t;
        t["articu"] = QJsonObject{{"estructura", AJ({AJ({"codart", "C", 13, 0}), AJ({"descart", "C", 50, 0})})},
                                  {"filas", AJ({AJ({"A1", cDescripcion})})}};
        o["tablas"] = t;
        return o;
    };
    const auto recibir = [&](const QString& cNombre, const char* cDescripcion) {
        EXPECT_TRUE(PAQUETEPYTHON(articulos(cDescripcion), e.carpeta() + cNombre));
        auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
        ui.olvidar();
        ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [](QVariantMap&) { return 1; });
        const int n = r->recibirTodos(r->getFilesDisk(), false);
        EXPECT_FALSE(QFile::exists(e.carpeta() + cNombre));
        return std::make_pair(n, QFile::exists(r->carpetaRechazados() + cNombre));
    };
    ASSERT_EQ(recibir("TIENDA1-CENTRAL-20260301210000.pkzer", "marzo").first, 1);
    struct Caso {
        const char* cNombre;
        const char* cDescripcion;
        bool lAplicado;
        bool lApartado;
        const char* cQueda;
        const char* cMensaje; // "" none
    } casos[] = {
        {"TIENDA1-CENTRAL-20260301210000.pkzer", "marzo otra vez", false, false, "marzo",
         "TIENDA1-CENTRAL-20260301210000.pkzer ya se había recibido"},
        {"TIENDA1-CENTRAL-20260201210000.pkzer", "febrero", false, true, "marzo",
         "no es posterior al último recibido de TIENDA1 (01/03/2026 21:00:00)"},
        // Another origin's stamps are its own.
        {"TIENDA2-CENTRAL-20260101210000.pkzer", "enero de la otra", true, false, "enero de la otra", ""},
        {"TIENDA1-CENTRAL-20260301210001.pkzer", "un segundo después", true, false, "un segundo después", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cNombre);
        const auto [nAplicados, lApartado] = recibir(c.cNombre, c.cDescripcion);
        EXPECT_EQ(nAplicados, c.lAplicado ? 1 : 0);
        EXPECT_EQ(lApartado, c.lApartado);
        EXPECT_EQ(S(e.texto("SELECT string_agg(trim(descart), ',') FROM articu")), c.cQueda);
        const QStringList aAvisos = AVISOS(ui);
        EXPECT_EQ(aAvisos.size(), *c.cMensaje ? 1 : 0) << S(aAvisos.join('|'));
        if (*c.cMensaje) {
            EXPECT_EQ(aAvisos.filter(QString::fromUtf8(c.cMensaje)).size(), 1) << S(aAvisos.join('|'));
        }
    }
    EXPECT_EQ(S(e.texto("SELECT string_agg(trim(origen) || '=' || trim(sello), ',' ORDER BY origen) FROM envrecsellos")),
              "TIENDA1=20260301210001,TIENDA2=20260101210000");
}

// A failed package leaves the folder or the server only once it is kept
// aside: when the folder of rejected packages cannot take it, it stays
// where it came from, with one message saying so.
TEST(TrecibirTPVinCENTRAL, PaqueteFallidoNoSePierde)
{
    GuionPrueba ui;
    FtpFalso ftp;
    ASSERT_TRUE(ftp.ok());
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {"TIENDA1"});
    ftp.configura(e.ajustes("T-CENTRAL"));
    // A package that fails in the middle of the apply: a bad customer row.
    QJsonObject oFilaMala = RECETATIENDA();
    {
        QJsonObject t = oFilaMala["tablas"].toObject();
        t["cliente"] = QJsonObject{
            {"estructura", AJ({AJ({"codigoc", "C", 9, 0}), AJ({"dtogral", "N", 4, 1})})},
            {"filas", AJ({AJ({"C7", 1}), AJ({"C8", "no es un número"})})}};
        oFilaMala["tablas"] = t;
    }
    struct Caso {
        const char* que;
        bool lFtp;
        bool lBloqueado; // a file where the folder of rejected packages goes
        QJsonObject receta;
    } casos[] = {
        {"disco, apartado", false, false, RECETATIENDA("")},
        {"disco, no se puede apartar", false, true, RECETATIENDA("")},
        {"servidor, apartado", true, false, RECETATIENDA("")},
        {"servidor, no se puede apartar", true, true, RECETATIENDA("")},
        {"servidor, fila mala, apartado", true, false, oFilaMala},
        {"servidor, fila mala, no se puede apartar", true, true, oFilaMala},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
        QDir(r->carpetaRechazados()).removeRecursively();
        QFile::remove(e.carpeta() + "rechazados");
        if (c.lBloqueado) {
            QFile f(e.carpeta() + "rechazados");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const QString cNombre = "TIENDA1-CENTRAL-20260301210000.pkzer";
        const QString cOrigen = c.lFtp ? ftp.home.filePath(cNombre) : e.carpeta() + cNombre;
        ASSERT_TRUE(PAQUETEPYTHON(c.receta, cOrigen));
        ui.olvidar();
        ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [](QVariantMap&) { return 1; });
        const QStringList a = c.lFtp ? r->downloadZipFromFtp() : r->getFilesDisk();
        ASSERT_EQ(a, QStringList{cNombre});
        EXPECT_EQ(r->recibirTodos(a, c.lFtp), 0);
        EXPECT_EQ(ui.textos().filter("No se ha podido recibir el envío " + cNombre).size(), 1) << S(ui.textos().join('|'));
        EXPECT_EQ(QFile::exists(cOrigen), c.lBloqueado);
        EXPECT_EQ(QFile::exists(r->carpetaRechazados() + cNombre), !c.lBloqueado);
        if (c.lBloqueado) {
            EXPECT_TRUE(ui.vio(c.lFtp ? QString("sigue en el servidor") : "sigue en " + r->cPath));
        }
        EXPECT_FALSE(QFile::exists(r->cPathTemp + cNombre));
        EXPECT_EQ(e.numero("SELECT count(*) FROM articu"), 0);
        QFile::remove(cOrigen);
    }
}

// A table held by another session makes the receive give up after its wait
// with one message, changing nothing and refusing nothing: the package and
// the ones after it stay in the folder, and the next receive applies them.
TEST(TrecibirTPVinCENTRAL, TablaOcupadaDejaLosEnviosParaLaProxima)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.sql("INSERT INTO articu (codart, descart) VALUES ('LOCAL1', 'sigue')"));
    // Without a wait of its own the receive would hang: the session's wait
    // ends it, with the server's text only.
    ASSERT_TRUE(e.sql("SET lock_timeout = '20s'"));
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {"TIENDA1"});
    const QStringList aNombres = {"TIENDA1-CENTRAL-20260301210000.pkzer", "TIENDA1-CENTRAL-20260302210000.pkzer"};
    for (const QString& n : aNombres)
        ASSERT_TRUE(PAQUETEPYTHON(RECETATIENDA(), e.carpeta() + n));
    auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
    r->nMsEsperaBloqueo = 300;

    TPGconnection otra(e.bd.conninfo(), e.texto("SELECT current_schema()"));
    ASSERT_TRUE(otra.Connect());
    otra.BeginTrans();
    ASSERT_TRUE(otra.exec("LOCK TABLE articu IN ACCESS SHARE MODE"));
    ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [](QVariantMap&) { return 1; });
    EXPECT_EQ(r->recibirTodos(r->getFilesDisk(), false), 0);
    const QStringList aAvisos = AVISOS(ui);
    ASSERT_EQ(aAvisos.size(), 1) << S(ui.textos().join('|'));
    EXPECT_TRUE(aAvisos.first().contains(TrecibirTPVinCENTRAL::MSG_TABLAS_BLOQUEADAS));
    EXPECT_TRUE(aAvisos.first().contains("próxima recepción"));
    EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codart), ',') FROM articu")), "LOCAL1");
    EXPECT_FALSE(e.con()->enTransaccion());
    EXPECT_EQ(QDir(e.carpeta()).entryList({"*.pkzer"}, QDir::Files, QDir::Name), aNombres);
    EXPECT_FALSE(QDir(r->carpetaRechazados()).exists());
    otra.TerminarTrans(false, 0);

    ui.olvidar();
    ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [](QVariantMap&) { return 1; });
    EXPECT_EQ(r->recibirTodos(r->getFilesDisk(), false), 2) << S(ui.textos().join('|'));
    EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codart), ',' ORDER BY codart) FROM articu")), "PY1,PY2,PY3");
    EXPECT_TRUE(QDir(e.carpeta()).entryList({"*.pkzer"}, QDir::Files).isEmpty());
}

// The connection lost at the commit (nothing stored): no refusal either;
// the package stays in the folder with one message, and the next receive,
// once the server answers again, applies it.
TEST(TrecibirTPVinCENTRAL, ConexionPerdidaDejaElEnvioParaLaProxima)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ProxyPG proxy(e.bd.servidor().host, e.bd.servidor().port);
    ASSERT_TRUE(proxy.ok());
    const ServidorPrueba& sv = e.bd.servidor();
    TPGconnection c(QStringLiteral("host=127.0.0.1 port=%1 user=%2 password=%3 dbname=%4")
                        .arg(proxy.puerto())
                        .arg(sv.user, sv.password, e.bd.nombre()),
                    e.texto("SELECT current_schema()"));
    ASSERT_TRUE(c.Connect());
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {"TIENDA1"});
    const QString cNombre = "TIENDA1-CENTRAL-20260301210000.pkzer";
    ASSERT_TRUE(PAQUETEPYTHON(RECETATIENDA(), e.carpeta() + cNombre));
    TrecibirTPVinCENTRAL r(&c, e.p->oZorvConexion.get(), "T-CENTRAL");
    r.oConfig = TConfigEnviaRecibe::leer(e.ajustes("T-CENTRAL"));
    ASSERT_TRUE(r.New());
    ASSERT_TRUE(r.create());
    proxy.cortarEnCommit(ProxyPG::TCorte::AntesDelCommit);
    ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [](QVariantMap&) { return 1; });
    EXPECT_EQ(r.recibirTodos(r.getFilesDisk(), false), 0);
    EXPECT_EQ(proxy.commitsCortados(), 1);
    const QStringList aAvisos = AVISOS(ui);
    ASSERT_EQ(aAvisos.size(), 1) << S(ui.textos().join('|'));
    EXPECT_TRUE(aAvisos.first().contains("perdido la conexión")) << S(aAvisos.first());
    EXPECT_TRUE(aAvisos.first().contains("próxima recepción"));
    EXPECT_TRUE(QFile::exists(e.carpeta() + cNombre));
    EXPECT_FALSE(QDir(r.carpetaRechazados()).exists());
    EXPECT_EQ(e.numero("SELECT count(*) FROM articu"), 0);

    ui.olvidar();
    ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [](QVariantMap&) { return 1; });
    EXPECT_EQ(r.recibirTodos(r.getFilesDisk(), false), 1) << S(ui.textos().join('|'));
    EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codart), ',' ORDER BY codart) FROM articu")), "PY1,PY2,PY3");
    EXPECT_FALSE(QFile::exists(e.carpeta() + cNombre));
}

// Packages that must not be applied: unsigned, signed with another key,
// altered after signing, with an entry that leaves the folder.
TEST(TrecibirTPVinCENTRAL, PaquetesRechazados)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.sql("INSERT INTO articu (codart, descart) VALUES ('LOCAL1', 'sigue')"));
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {"TIENDA1"});
    auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
    QJsonObject oSalida = RECETATIENDA();
    oSalida["extra"] = QJsonObject{{"../envRec_fuera.zorvDAT", "[]"}};
    struct Caso {
        const char* que;
        QJsonObject receta;
        bool lAlterar;
        QString cMensaje;
        QString cFirmadoComo; // signed under this name, then renamed (empty: its own)
    } casos[] = {
        {"sin firma", RECETATIENDA(""), false, TPaqueteEnvRec::MSG_SIN_FIRMA, {}},
        {"otra clave", RECETATIENDA("otra clave"), false, TPaqueteEnvRec::MSG_FIRMA_MAL, {}},
        {"alterado", RECETATIENDA(), true, TPaqueteEnvRec::MSG_FIRMA_MAL, {}},
        {"fuera de la carpeta", oSalida, false, QString(), {}},
        // An old package given a newer stamp would roll the masters back.
        {"renombrado con otro sello", RECETATIENDA(), false, TPaqueteEnvRec::MSG_FIRMA_MAL,
         "TIENDA1-CENTRAL-20260201210000.pkzer"},
        // One addressed to another shop (same key) redirected here.
        {"renombrado a otro destino", RECETATIENDA(), false, TPaqueteEnvRec::MSG_FIRMA_MAL,
         "TIENDA1-TIENDA2-20260301210000.pkzer"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QString cPaquete = r->cPathTemp + "TIENDA1-CENTRAL-20260301210000.pkzer";
        if (c.cFirmadoComo.isEmpty()) {
            ASSERT_TRUE(PAQUETEPYTHON(c.receta, cPaquete));
        } else {
            ASSERT_TRUE(PAQUETEPYTHON(c.receta, r->cPathTemp + c.cFirmadoComo));
            ASSERT_TRUE(QFile::rename(r->cPathTemp + c.cFirmadoComo, cPaquete));
        }
        if (c.lAlterar) {
            // Another price, same length, in a package signed before: rebuilt by our zip.
            QTemporaryDir d;
            ASSERT_TRUE(TZip::extraer(cPaquete, d.path()));
            QFile f(d.filePath("envRec_articu.zorvDAT"));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray b = f.readAll().replace("12.5", "02.5");
            f.seek(0);
            f.write(b);
            f.close();
            QStringList aF;
            for (const QString& n : QDir(d.path()).entryList(QDir::Files))
                aF << d.filePath(n);
            QFile::remove(cPaquete);
            ASSERT_TRUE(TZip::comprimir(cPaquete, aF));
        }
        EXPECT_FALSE(r->aplicarPaquete(cPaquete));
        if (!c.cMensaje.isEmpty()) {
            EXPECT_TRUE(r->cError.startsWith(c.cMensaje)) << S(r->cError);
        }
        EXPECT_FALSE(QFile::exists(r->cPathTemp + "envRec_articu.zorvDAT"));
        EXPECT_FALSE(QFile::exists(QDir(r->cPathTemp).filePath("../envRec_fuera.zorvDAT")));
        EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codart), ',') FROM articu")), "LOCAL1");
        QFile::remove(cPaquete);
    }
    // No key for the origin: refused too.
    const QString cOtro = r->cPathTemp + "OTRA-CENTRAL-20260301210000.pkzer";
    ASSERT_TRUE(PAQUETEPYTHON(RECETATIENDA(), cOtro));
    EXPECT_FALSE(r->aplicarPaquete(cOtro));
    EXPECT_TRUE(r->cError.startsWith(TPaqueteEnvRec::MSG_SIN_CLAVE)) << S(r->cError);
}

// The ticket selection pairs series and number: "1"/23 and "12"/3 read
// alike when joined as text, and only the first is in the range.
TEST(TenviarTPVtoCENTRAL, LineasPorSerieYNumero)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.sql("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, modulo) VALUES "
                      "('SV', '1', 23, '2026-03-01', 'TPV'), ('SV', '12', 3, '2026-02-01', 'TPV'),"
                      "('SV', '1', 24, '2026-03-01', '');"
                      "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, codart) VALUES "
                      "('SV', '1', 23, 1, 'BUENA'), ('SV', '12', 3, 1, 'AJENA'), ('SV', '1', 24, 1, 'FACTURA');"
                      "INSERT INTO cierrac (caja, ncierre, fechac) VALUES ('01', 1, '2026-03-01'), ('01', 2, '2026-03-05')"));
    e.ubicacion("T-TIENDA", "TIENDA1", {"CENTRAL"}, {"CENTRAL"});
    auto s = e.hacer<TenviarTPVtoCENTRAL>("T-TIENDA");
    ASSERT_TRUE(s->creaFilesEnviaTickets(QDate(2026, 3, 1)));
    const QByteArray cLineas = LEERFICHERO(s->cPathTemp + "envRec_lineasdoc.zorvDAT");
    EXPECT_TRUE(cLineas.contains("BUENA"));
    EXPECT_FALSE(cLineas.contains("AJENA"));
    EXPECT_FALSE(cLineas.contains("FACTURA"));
    EXPECT_EQ(TReadFileJson::contarFilas(s->cPathTemp + "envRec_faccli.zorvDAT"), 1);
    EXPECT_EQ(TReadFileJson::contarFilas(s->cPathTemp + "envRec_cierrac.zorvDAT"), 1);
    // Days without tickets: no ticket files at all.
    TPadreEnviaRecibe::delFiles(s->cPathTemp, "*");
    ASSERT_TRUE(s->creaFilesEnviaTickets(QDate(2026, 4, 1), QDate(2026, 4, 30)));
    EXPECT_TRUE(QDir(s->cPathTemp).entryList(QDir::Files).isEmpty());
}

// What our sender writes, read back by another program with nothing but
// Python's library: Windows-1252 text (ñ, €, á, è) in rows described by
// their structure, and a signature it can check with the shared key.
TEST(TenviarTPVtoCENTRAL, PaqueteLeidoPorOtroPrograma)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.sql("INSERT INTO articu (codart, descart) VALUES ('A1', 'Ñandú € asado'), ('A2', 'Café á la crème');"
                      "INSERT INTO cliente (codigoc, rsocialc) VALUES ('C1', 'Peñas y Cía')"));
    e.ubicacion("T-TIENDA", "TIENDA1", {"CENTRAL"}, {"CENTRAL"});
    auto s = e.hacer<TenviarTPVtoCENTRAL>("T-TIENDA");
    ASSERT_TRUE(s->creaFilesEnviaArticulos());
    ASSERT_TRUE(s->creaFilesEnviaClientes());
    ASSERT_TRUE(s->creaZipEnvia());
    ASSERT_EQ(s->aPaquetes.size(), 1);
    const auto leer = [&](const QString& cClave) {
        QProcess pr;
        pr.start("/usr/bin/python3", {rutas::pruebas() + QStringLiteral("/exchange/leer_paquete.py"), s->aPaquetes.first(), cClave});
        EXPECT_TRUE(pr.waitForFinished(30000));
        EXPECT_EQ(pr.exitCode(), 0) << pr.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(pr.readAllStandardOutput()).object();
    };
    const QJsonObject o = leer(CLAVE_PRUEBA);
    EXPECT_TRUE(o["firma_ok"].toBool());
    const QJsonObject t = o["tablas"].toObject();
    // A column read by its name in the structure.
    const auto columna = [&](const QString& cTabla, const QString& cCampo) {
        const QJsonObject x = t[cTabla].toObject();
        const QJsonArray aEstructura = x["estructura"].toArray();
        qsizetype n = -1;
        for (qsizetype i = 0; i < aEstructura.size(); ++i)
            if (aEstructura[i].toArray()[0].toString().trimmed().toLower() == cCampo)
                n = i;
        QStringList a;
        for (const QJsonValue& f : x["filas"].toArray())
            a << (n < 0 ? QStringLiteral("?") : f.toArray()[n].toString().trimmed());
        return a;
    };
    EXPECT_EQ(columna("articu", "descart"), QStringList({"Ñandú € asado", "Café á la crème"}));
    EXPECT_EQ(columna("articu", "codart"), QStringList({"A1", "A2"}));
    EXPECT_EQ(columna("cliente", "rsocialc"), QStringList({"Peñas y Cía"}));
    EXPECT_FALSE(leer("otra clave")["firma_ok"].toBool());
}

// Three destinations by disk: three packages of one stamp side by side in
// the shared folder; each receiver takes its own and leaves the others.
TEST(TenviarTPVtoCENTRAL, TresDestinosPorDisco)
{
    GuionPrueba ui;
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.sql("INSERT INTO articu (codart, descart) VALUES ('A1', 'Uno'), ('A2', 'Dos');"
                      "INSERT INTO cliente (codigoc, rsocialc) VALUES ('C1', 'Cliente')"));
    e.ubicacion("T-TIENDA", "TIENDA1", {"CENTRAL", "TIENDA2", "TIENDA3"}, {"CENTRAL", "TIENDA2", "TIENDA3"});
    e.ubicacion("T-DOS", "TIENDA2", {}, {"TIENDA1"});
    auto s = e.hacer<TenviarTPVtoCENTRAL>("T-TIENDA");
    ASSERT_TRUE(s->creaFilesEnviaArticulos());
    ASSERT_TRUE(s->creaFilesEnviaClientes());
    ASSERT_TRUE(s->creaZipEnvia());
    const QString st = s->envioTimeStamp;
    ASSERT_EQ(st.size(), 14);
    const QStringList aDejados = s->copyZipToDiskMultiUbica();
    const QStringList aEsperados = {"TIENDA1-CENTRAL-" + st + ".pkzer", "TIENDA1-TIENDA2-" + st + ".pkzer",
                                    "TIENDA1-TIENDA3-" + st + ".pkzer"};
    EXPECT_EQ(aDejados, aEsperados);
    EXPECT_EQ(QDir(e.carpeta()).entryList(QDir::Files, QDir::Name), aEsperados);
    // The dumps are gone from the temporary folder.
    EXPECT_TRUE(QDir(s->cPathTemp).entryList({"*.zorvDAT"}, QDir::Files).isEmpty());
    // What another program sees in one: the dumps, in Windows-1252, and the signature.
    QList<TEntradaZip> aEntradas;
    ASSERT_TRUE(TZip::entradas(e.carpeta() + aEsperados[1], aEntradas));
    QStringList aNombres;
    for (const TEntradaZip& z : aEntradas)
        aNombres << z.cNombre;
    aNombres.sort();
    EXPECT_EQ(aNombres, QStringList({"envRec_articu.zorvDAT", "envRec_articu.zorvSTR", "envRec_cabecera.zorvDAT",
                                     "envRec_cabecera.zorvSTR", "envRec_cliente.zorvDAT", "envRec_cliente.zorvSTR",
                                     "envRec_firma.zorvSIG"}));

    ASSERT_TRUE(e.sql("DELETE FROM articu; DELETE FROM cliente"));
    auto r = e.hacer<TrecibirTPVinCENTRAL>("T-DOS");
    ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [&](QVariantMap& d) {
        EXPECT_EQ(d.value("ficheros").toStringList(), QStringList({aEsperados[1]}));
        return 1;
    });
    r->lRecibeTickets = false;
    EXPECT_EQ(r->recibirTodos(r->getFilesDisk(), false), 1) << S(r->cError);
    EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codart) || ':' || trim(descart), ',' ORDER BY codart) FROM articu")),
              "A1:Uno,A2:Dos");
    EXPECT_EQ(QDir(e.carpeta()).entryList(QDir::Files, QDir::Name), QStringList({aEsperados[0], aEsperados[2]}));

    // A destination without a key gets nothing and it is said once.
    e.ubicacion("T-SOLA", "TIENDA4", {"SINCLAVE"}, {});
    auto s2 = e.hacer<TenviarTPVtoCENTRAL>("T-SOLA");
    ASSERT_TRUE(s2->creaFilesEnviaArticulos());
    ui.olvidar();
    ASSERT_TRUE(s2->creaZipEnvia());
    EXPECT_TRUE(s2->aPaquetes.isEmpty());
    EXPECT_EQ(ui.textos().filter(TPaqueteEnvRec::MSG_SIN_CLAVE).size(), 1);
}

// The settings keep the secrets: mode 0600, and a password left in the
// shared table moves into them.
TEST(TConfigEnviaRecibe, SecretosFueraDeLaTablaCompartida)
{
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.p->oZorvConexion->exec("INSERT INTO mantdestinos (nidpc, nombreubica, pathdatos, adestinos, userftp, "
                                         "passftp) VALUES ('T-VIEJO', 'TIENDA1', '/tmp/', '[\"CENTRAL\"]', 'u', 'vieja')"));
    TConfigEnviaRecibe c = TConfigEnviaRecibe::leer(e.ajustes("T-VIEJO"));
    TUbicacionEnvRec u;
    ASSERT_TRUE(TUbicacionEnvRec::cargar(e.p->oZorvConexion.get(), "T-VIEJO", u, &c));
    EXPECT_EQ(u.aDestinos, QStringList({"CENTRAL"}));
    EXPECT_EQ(S(TConfigEnviaRecibe::leer(e.ajustes("T-VIEJO")).cPassFtp), "vieja");
    EXPECT_EQ(MODOFICHERO(e.ajustes("T-VIEJO")), 0600);
    EXPECT_EQ(S(e.p->oZorvConexion->valor("SELECT passftp FROM mantdestinos WHERE nidpc = 'T-VIEJO'").toTexto().trimmed()),
              "");
    // A new terminal gets its row with the defaults.
    ASSERT_TRUE(TUbicacionEnvRec::cargar(e.p->oZorvConexion.get(), "T-NUEVO", u));
    EXPECT_EQ(S(e.p->oZorvConexion->valor("SELECT nombreubica || '|' || trim(pathdatos) || '|' || adestinos FROM "
                                          "mantdestinos WHERE nidpc = 'T-NUEVO'")
                    .toTexto()),
              "UBICACION|c:\\|[]");
}

// The round trip through the exchange server, plain and with TLS: upload
// to a temporary name then the real one, only this location's packages
// listed, each deleted from the server once applied.
class EnvRecFtp : public ::testing::TestWithParam<bool> {};

TEST_P(EnvRecFtp, IdaYVuelta)
{
    GuionPrueba ui;
    FtpFalso ftp(GetParam());
    ASSERT_TRUE(ftp.ok());
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    ASSERT_TRUE(e.sql("INSERT INTO articu (codart, descart) VALUES ('A1', 'Uno')"));
    e.ubicacion("T-TIENDA", "TIENDA1", {"CENTRAL", "TIENDA2"}, {"CENTRAL", "TIENDA2"});
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {"TIENDA1"});
    ftp.configura(e.ajustes("T-TIENDA"));
    ftp.configura(e.ajustes("T-CENTRAL"));
    // An older package of another program is already there, and a half upload.
    ASSERT_TRUE(PAQUETEPYTHON(RECETATIENDA(), ftp.home.filePath("TIENDA1-CENTRAL-20200101000000.pkzer")));
    QFile(ftp.home.filePath("subiendo_TIENDA9-CENTRAL-20200101000000.pkzer")).open(QIODevice::WriteOnly);

    auto s = e.hacer<TenviarTPVtoCENTRAL>("T-TIENDA");
    ASSERT_TRUE(s->creaFilesEnviaArticulos());
    ASSERT_TRUE(s->creaZipEnvia());
    // The uploads show on the transfer bar, each file with its size; the
    // bar of the group dumped last is left alone.
    int nMeterGrupo = 0;
    s->oMeter.bMeter = [&](qint64, qint64) { ++nMeterGrupo; };
    QStringList aTextosFtp;
    qint64 nMaximoFtp = 0;
    s->oMeterFtp.bTexto = [&](const QString& c) { aTextosFtp << c; };
    s->oMeterFtp.bMeter = [&](qint64, qint64 m) { nMaximoFtp = qMax(nMaximoFtp, m); };
    QStringList aSubidos;
    qint64 nTotal = 0;
    for (const QString& p : s->aPaquetes) {
        aSubidos << "Bytes de " + p + " " + MILESENVREC(QFileInfo(p).size());
        nTotal += QFileInfo(p).size();
    }
    ASSERT_TRUE(s->copyZipToFtpMultiUbica());
    EXPECT_EQ(nMeterGrupo, 0);
    for (const QString& c : aSubidos)
        EXPECT_TRUE(aTextosFtp.contains(c)) << S(c) << " | " << S(aTextosFtp.join('|'));
    EXPECT_EQ(nMaximoFtp, nTotal);
    EXPECT_TRUE(ui.vio(TenviarTPVtoCENTRAL::MSG_FIN_ENVIO));
    const QString st = s->envioTimeStamp;
    EXPECT_EQ(ftp.ficheros(),
              QStringList({"TIENDA1-CENTRAL-20200101000000.pkzer", "TIENDA1-CENTRAL-" + st + ".pkzer",
                           "TIENDA1-TIENDA2-" + st + ".pkzer", "subiendo_TIENDA9-CENTRAL-20200101000000.pkzer"}));

    auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
    ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [&](QVariantMap& d) {
        EXPECT_EQ(d.value("ficheros").toStringList(),
                  QStringList({"TIENDA1-CENTRAL-20200101000000.pkzer", "TIENDA1-CENTRAL-" + st + ".pkzer"}));
        return 1;
    });
    // Each download says its size as the server gives it.
    QStringList aBajados;
    for (const QString& n : {QString("TIENDA1-CENTRAL-20200101000000.pkzer"), "TIENDA1-CENTRAL-" + st + ".pkzer"})
        aBajados << "Bytes de " + r->cPathTemp + n + " " + MILESENVREC(QFileInfo(ftp.home.filePath(n)).size());
    QStringList aTextosBajada;
    r->oMeterFtp.bTexto = [&](const QString& c) { aTextosBajada << c; };
    const QStringList a = r->downloadZipFromFtp();
    ASSERT_EQ(a.size(), 2);
    for (const QString& c : aBajados)
        EXPECT_TRUE(aTextosBajada.contains(c)) << S(c) << " | " << S(aTextosBajada.join('|'));
    // Downloaded, still on the server until applied.
    EXPECT_EQ(ftp.ficheros().size(), 4);
    EXPECT_EQ(r->recibirTodos(a, true), 2) << S(r->cError);
    // Oldest first: the newer package's articles are the ones that stay.
    EXPECT_EQ(S(e.texto("SELECT string_agg(trim(codart), ',') FROM articu")), "A1");
    EXPECT_EQ(ftp.ficheros(), QStringList({"TIENDA1-TIENDA2-" + st + ".pkzer",
                                           "subiendo_TIENDA9-CENTRAL-20200101000000.pkzer"}));
}

INSTANTIATE_TEST_SUITE_P(PlanoYTls, EnvRecFtp, ::testing::Values(false, true));

TEST(EnvRecFtpFallos, ClaveMalaYServidorCaido)
{
    GuionPrueba ui;
    FtpFalso ftp;
    ASSERT_TRUE(ftp.ok());
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {"TIENDA1"});
    ASSERT_TRUE(PAQUETEPYTHON(RECETATIENDA(), ftp.home.filePath("TIENDA1-CENTRAL-20200101000000.pkzer")));
    for (int nCaso = 0; nCaso < 2; ++nCaso) {
        SCOPED_TRACE(nCaso);
        ftp.configura(e.ajustes("T-CENTRAL"), false);
        if (nCaso == 1) {
            TConfigEnviaRecibe c = TConfigEnviaRecibe::leer(e.ajustes("T-CENTRAL"));
            c.nPuerto = PUERTOCERRADO();
            c.guardar();
        }
        auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
        ui.olvidar();
        EXPECT_TRUE(r->downloadZipFromFtp().isEmpty());
        EXPECT_EQ(ui.textos().filter("Error conectando").size(), 1);
        EXPECT_EQ(ftp.ficheros().size(), 1);
    }
}

// A location that asks for FTPS never logs in in the clear: a server
// without TLS is refused before the user and password are sent.
TEST(EnvRecFtpFallos, FtpsNoCaeEnTextoClaro)
{
    GuionPrueba ui;
    FtpFalso ftp;
    ASSERT_TRUE(ftp.ok());
    QTemporaryDir d;
    ftp.configura(d.filePath("a.zrv"));
    TConfigEnviaRecibe c = TConfigEnviaRecibe::leer(d.filePath("a.zrv"));
    TFtpEnvRec oPlano(c, FtpFalso::USUARIO);
    EXPECT_TRUE(oPlano.conectar()) << S(oPlano.cError);
    c.lFtps = true;
    TFtpEnvRec oSeguro(c, FtpFalso::USUARIO);
    EXPECT_FALSE(oSeguro.conectar());
    EXPECT_FALSE(oSeguro.cError.isEmpty());
}

// The exchange settings with an over-long value: the value is refused (its
// default stands) and the reader says which file and key; the rest is read.
TEST(TConfigEnviaRecibe, ValorDemasiadoLargoSeRechaza)
{
    QTemporaryDir d;
    const QString cRuta = d.filePath(TConfigEnviaRecibe::FICHERO);
    QFile f(cRuta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SERVIDOR]\r\nHOST=" + QByteArray(1024 * 1024, 'h') + "\r\nPUERTO=2121\r\nPASSFTP=secreta\r\n");
    f.close();
    const TConfigEnviaRecibe c = TConfigEnviaRecibe::leer(cRuta);
    EXPECT_EQ(c.cErrorIni, QStringLiteral("El fichero configEnviaRecibe.zrv tiene un valor demasiado largo en la "
                                          "clave [SERVIDOR] HOST (más de 1024 caracteres)"));
    EXPECT_EQ(c.cHost, TConfigEnviaRecibe::HOST_DEFECTO);
    EXPECT_EQ(c.nPuerto, 2121);
    EXPECT_EQ(c.cPassFtp, QStringLiteral("secreta"));
    // Saved again, the good values stay and the bad one is gone.
    ASSERT_TRUE(c.guardar());
    EXPECT_TRUE(TConfigEnviaRecibe::leer(cRuta).cErrorIni.isEmpty());
    EXPECT_EQ(TConfigEnviaRecibe::leer(cRuta).cPassFtp, QStringLiteral("secreta"));
}
