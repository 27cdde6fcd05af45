// The terminal's configuration row on the real server: its defaults, the
// administrator code kept as a hash, the security that cannot lock the
// terminal out, the copy from another terminal, deleting another terminal's
// row, the drawer and buzzer tests on a printer of the tests.
#include "ContextoTPV.h"

#include "base/TClaveAcceso.h"
#include "fakes/ImpresoraFalsa.h"
#include "pos/TMantConfiTPV.h"
#include "shell/TAjustesLocales.h"
#include "shell/TClaveHash.h"
#include "support/GuionPrueba.h"

#include <gtest/gtest.h>

namespace {

QString campo(const ContextoTPV& c, const QString& cCampo, const QString& cId = TERMINAL_TPV)
{
    return c.bd.valor(QStringLiteral("SELECT %1 FROM vantora_config.confitpv WHERE nidpc = '%2'").arg(cCampo, cId));
}

} // namespace

// A terminal without a row gets one with the next terminal number, the
// standard work mode, every seller permission but the charge key, security
// off and the drawer code 7; the global context loads it.
TEST(TMantConfiTPV, TerminalSinFilaRecibeLosValoresPorDefecto)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    GuionPrueba ui;
    ASSERT_TRUE(c.config("INSERT INTO confitpv (nidpc, codigo, descripc) VALUES ('OTRO', 4, 'Caja 4')"));
    ASSERT_TRUE(TMantConfiTPV::crearSiFalta(nullptr, QString()));
    EXPECT_EQ(campo(c, "codigo"), "5");
    EXPECT_EQ(campo(c, "descripc"), "Terminal Nº 5");
    EXPECT_EQ(campo(c, "nmodotrabajo"), "3");
    EXPECT_EQ(campo(c, "ccodesccajon"), "7");
    EXPECT_EQ(campo(c, "cimpcajon") + "|" + campo(c, "cprint") + "|" + campo(c, "cpie2"), "Ninguna|Ninguna|Gracias por su compra");
    EXPECT_EQ(campo(c, "lseguridadtpvon"), "f");
    EXPECT_EQ(campo(c, "concat_ws(',', lborrarlineas, lbotonotros, lbotonotrosmovcaja, lbotonotrosx, lbotonotrosz, "
                       "lbotonotrossalir, lbotonotrosinformes, lbotoncantidad, lbotonprecio, lbotoncajon, lbotoncobros)"),
              "t,t,t,t,t,t,t,t,t,t,f");
    EXPECT_EQ(campo(c, "nbasculaport") + "|" + campo(c, "cbasculaip"), "1000|127.0.0.1");
    // Once there, nothing is created again.
    ASSERT_TRUE(TMantConfiTPV::crearSiFalta(nullptr, QString()));
    EXPECT_EQ(c.valorConfig("SELECT count(*) FROM confitpv"), "2");
    ASSERT_TRUE(c.p->loadConfiTPV());
    EXPECT_EQ(TValor::fromVariant(c.p->oConfiTPV.value("nmodotrabajo")).toDecimal(), TDecimal(3));
    EXPECT_EQ(c.p->oHardware->tipoCajon(), TCajon::Tipo::CodigosImpresora);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
}

// A new terminal of the bar edition serves tables from the start: bar mode
// (tables moved and merged from the grid) and comandas to bar and kitchen.
TEST(TMantConfiTPV, TerminalNuevoDeLaEdicionBarEnModoBares)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    GuionPrueba ui;
    ASSERT_TRUE(TAjustesLocales().setModulo(QStringLiteral("ZIVUZE")));
    ASSERT_TRUE(TMantConfiTPV::crearSiFalta(nullptr, QString()));
    EXPECT_EQ(campo(c, "nmodotrabajo") + "|" + campo(c, "copcionpc") + "|" + campo(c, "copcionpda"), "1|1|1");
    ASSERT_TRUE(c.p->loadConfiTPV());
    EXPECT_EQ(c.p->oHardware->getOpcionPC(), QStringLiteral("1"));
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
}

// Security cannot be switched on without an administrator code; the code
// typed is stored only as a hash, an empty field keeps the stored one, and
// the dialog asks it before opening while security is on.
TEST(TMantConfiTPV, SeguridadYCodigoDelAdministrador)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    GuionPrueba ui;
    TMantConfiTPV m;
    ASSERT_TRUE(m.Create());
    EXPECT_TRUE(m.isNuevo());
    EXPECT_FALSE(m.conmutaSeguridad());
    EXPECT_FALSE(m.isSeguridadON());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, MSG_SEGURIDAD_SIN_CODIGO);

    m.cCodigoAdminNuevo = "4321";
    EXPECT_TRUE(m.conmutaSeguridad());
    EXPECT_TRUE(m.isSeguridadON());
    ASSERT_TRUE(m.Grabar()) << ui.textos().join('|').toStdString();
    const QString cGuardado = campo(c, "codigoadmin");
    EXPECT_TRUE(ESCLAVEHASH(cGuardado)) << cGuardado.toStdString();
    EXPECT_FALSE(cGuardado.contains("4321"));
    EXPECT_TRUE(CLAVEVERIFICA("4321", cGuardado));
    EXPECT_EQ(campo(c, "lseguridadtpvon"), "t");
    EXPECT_TRUE(c.p->lLoadedConfiTPV);

    // Edited again with the field empty: the hash stays.
    TMantConfiTPV m2;
    ASSERT_TRUE(m2.Create());
    EXPECT_FALSE(m2.isNuevo());
    EXPECT_TRUE(m2.isSeguridadON());
    m2.set("cPie1", "OTRO PIE");
    ASSERT_TRUE(m2.Grabar()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(campo(c, "codigoadmin"), cGuardado);
    EXPECT_EQ(campo(c, "cpie1"), "OTRO PIE");

    // The dialog: a wrong code keeps it shut, the right one opens it.
    ui.olvidar();
    ui.responderEdit("1111");
    EXPECT_FALSE(TMantConfiTPV::puedeAbrir());
    ui.responderEdit("4321");
    EXPECT_TRUE(TMantConfiTPV::puedeAbrir());
    // Security off opens it without asking.
    ASSERT_TRUE(m2.Create());
    m2.seguridadOFF();
    ASSERT_TRUE(m2.Grabar());
    EXPECT_TRUE(TMantConfiTPV::puedeAbrir());
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// Drawer and buzzer codes that are not bytes are refused with a message and
// nothing is saved; the tests send exactly the codes to the printer.
TEST(TMantConfiTPV, CodigosDeCajonYZumbador)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    GuionPrueba ui;
    TMantConfiTPV m;
    ASSERT_TRUE(m.Create());
    m.set("cCodEscBuzzer3", "7,256");
    EXPECT_FALSE(m.Grabar());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, MSG_CODIGOS_NO_VALIDOS.arg("ESC Buzzer3:", "7,256"));
    EXPECT_EQ(c.valorConfig("SELECT count(*) FROM confitpv"), "0");

    ImpresoraFalsa p;
    ui.olvidar();
    EXPECT_TRUE(m.pruebaCajon(p.nombre(), "27, 112, 0, 100, 250"));
    EXPECT_FALSE(m.pruebaCajon(IMPRESORA_NINGUNA, "7"));
    EXPECT_FALSE(m.pruebaBuzzer(2, p.nombre(), " "));
    EXPECT_TRUE(m.pruebaBuzzer(2, p.nombre(), "7,7"));
    EXPECT_EQ(p.trabajos(2), QList<QByteArray>({QByteArray("\x1b\x70\x00\x64\xfa", 5), QByteArray("\x07\x07")}));
    EXPECT_TRUE(ui.vistos().empty());
    // A printer that does not answer is said so at the test.
    EXPECT_FALSE(m.pruebaCajon(QString("socket://127.0.0.1:%1").arg(PUERTOCERRADO()), "7"));
    EXPECT_EQ(ui.vistos().size(), 1u);
}

// Copying terminal B onto this one keeps this terminal's number,
// description and identity and takes everything else from B; a B deleted
// meanwhile is said so.
TEST(TMantConfiTPV, CopiaDesdeOtroTerminal)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    GuionPrueba ui;
    ASSERT_TRUE(c.config("INSERT INTO confitpv (nidpc, codigo, descripc, cprint, nmodotrabajo, cserie1, cpie1, lbasculacajon) "
                         "VALUES ('B', 2, 'Barra', 'TICKETB', 1, '27', 'PIE B', true),"
                         " ('" + TERMINAL_TPV + "', 1, 'Caja', 'TICKETA', 3, '26', 'PIE A', false)"));
    TMantConfiTPV m;
    ASSERT_TRUE(m.Create());
    ASSERT_TRUE(m.Duplicar("B")) << ui.textos().join('|').toStdString();
    EXPECT_EQ(campo(c, "codigo || '|' || descripc || '|' || cprint || '|' || nmodotrabajo || '|' || cserie1 || '|' || "
                       "cpie1 || '|' || lbasculacajon"),
              "1|Caja|TICKETB|1|27|PIE B|true");
    EXPECT_EQ(campo(c, "cprint", "B"), "TICKETB");
    EXPECT_EQ(c.valorConfig("SELECT count(*) FROM confitpv"), "2");
    // The row is in edit again.
    EXPECT_FALSE(m.isNuevo());
    EXPECT_EQ(m.get("cpie1").toTexto().trimmed(), "PIE B");

    ASSERT_TRUE(c.config("DELETE FROM confitpv WHERE nidpc = 'B'"));
    EXPECT_FALSE(m.Duplicar("B"));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, MSG_TERMINAL_NO_EXISTE);
    EXPECT_EQ(campo(c, "cprint"), "TICKETB");
}

// Another terminal's row goes only after the question and with the
// administrator code or in technician mode; the terminal in use is not
// deleted from here.
TEST(TMantConfiTPV, BorrarOtroTerminal)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    GuionPrueba ui;
    ASSERT_TRUE(c.config("INSERT INTO confitpv (nidpc, codigo, descripc, codigoadmin) VALUES ('B', 2, 'Barra', ''),"
                         " ('" + TERMINAL_TPV + "', 1, 'Caja', '" + CLAVEHASH("77") + "')"));
    ASSERT_TRUE(c.p->loadConfiTPV());
    TMantConfiTPV m;
    ASSERT_TRUE(m.Create());
    const auto aTerminales = m.terminales();
    ASSERT_EQ(aTerminales.size(), 2);
    EXPECT_EQ(aTerminales[0], QStringList({"B", "Barra"}));

    // Declined; then a wrong code.
    ui.responder(false);
    EXPECT_FALSE(m.borrarTerminal("B", "Barra"));
    ui.responder(true);
    ui.responderEdit("12");
    EXPECT_FALSE(m.borrarTerminal("B", "Barra"));
    EXPECT_EQ(c.valorConfig("SELECT count(*) FROM confitpv"), "2");
    EXPECT_EQ(ui.vistos()[0].texto, MSG_BORRAR_TERMINAL + "\r\n\r\n[B - Barra]");
    EXPECT_EQ(ui.vistos()[0].titulo, TIT_DECIDA_QUE_HACER);
    // The right code.
    ui.responder(true);
    ui.responderEdit("77");
    EXPECT_TRUE(m.borrarTerminal("B", "Barra"));
    EXPECT_EQ(c.valorConfig("SELECT count(*) FROM confitpv WHERE nidpc = 'B'"), "0");
    // In technician mode no code is asked.
    ASSERT_TRUE(c.config("INSERT INTO confitpv (nidpc, codigo, descripc) VALUES ('C', 3, 'Cocina')"));
    c.p->lTecnico = true;
    ui.responder(true);
    EXPECT_TRUE(m.borrarTerminal("C", "Cocina"));
    // Its own row stays.
    ui.olvidar();
    EXPECT_FALSE(m.borrarTerminal(TERMINAL_TPV, "Caja"));
    EXPECT_EQ(ui.textos(), QStringList({MSG_BORRAR_TERMINAL_PROPIO}));
    EXPECT_EQ(c.valorConfig("SELECT count(*) FROM confitpv"), "1");
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The Kubrix serial number from its terminal file, and a transaction looked up.
TEST(TMantConfiTPV, KubrixNumeroDeSerieYTransaccion)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    GuionPrueba ui;
    EXPECT_EQ(TMantConfiTPV::getNumSerieKubrixFromFile(c.datos.ruta("no-existe.cfg")), "00000000");
    {
        QFile f(c.datos.ruta("nterminal.cfg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("4711\r\n");
    }
    EXPECT_EQ(TMantConfiTPV::getNumSerieKubrixFromFile(c.datos.ruta("nterminal.cfg")), "00004711");
    ASSERT_TRUE(c.bd.ejecutar("INSERT INTO empresa_empresa.lineasdoc (tipodoc, seriefac, numfac, concepto, cantidad, "
                              "precioii, tlineaii, tipotara, pesotara, transaccion) VALUES "
                              "('SV', '26', 1, 'Lomo', 0.512, 12.9, 6.6048, 'P', 0.015, 'TR000123')"));
    TMantConfiTPV m;
    m.buscaTransKubrix("TR0001");
    m.buscaTransKubrix("TR000123");
    m.buscaTransKubrix("TR999999");
    EXPECT_EQ(ui.textos(), QStringList({MSG_TRANSACCION_CORTA,
                                        "Transacción buscada: TR000123\r\n\r\nProducto: Lomo\r\nPeso: 0.512\r\n"
                                        "Precio: 12.90\r\nTotal: 6.60\r\nTipo Tara: P\r\nPeso Tara: 0.015",
                                        "Transacción buscada: TR999999\r\n\r\n¡ No encontrada !"}));
}
