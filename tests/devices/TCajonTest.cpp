// The drawers: printer codes as exactly one raw job on a printer of the
// tests (TCP 9100 style), the codes' parse, printer names in any case, the
// scale drawer without a device context and the smart machine's base.
#include "devices/TCajon.h"
#include "devices/THardware.h"
#include "devices/THardwareImpresoras.h"
#include "fakes/ImpresoraFalsa.h"
#include "support/FicherosPrueba.h"
#include "support/GuionPrueba.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CarpetaDatos {
public:
    CarpetaDatos() : cAntes_(qgetenv("VANTORA_HOME")) { qputenv("VANTORA_HOME", dir_.path().toUtf8()); }
    ~CarpetaDatos() { qputenv("VANTORA_HOME", cAntes_); }
    QString log() const { return QString::fromUtf8(LEERFICHERO(dir_.filePath("Log.txt"))); }

private:
    QTemporaryDir dir_;
    QByteArray cAntes_;
};

} // namespace

// Each opening is one raw job holding exactly the codes' bytes; blanks after
// the commas change nothing; empty codes send nothing; codes that are not
// bytes send nothing and leave a line in the log. A printer drawer never
// says the money goes through a machine.
TEST(TCajon, CodigosDelCajonEnUnTrabajo)
{
    GuionPrueba ui;
    CarpetaDatos datos;
    const struct {
        const char* cCodigos;
        QByteArray bytes; // empty: no job
        bool lLog;
    } aCasos[] = {
        {"27,112,0,100,250", QByteArray("\x1b\x70\x00\x64\xfa", 5), false},
        {"27, 112, 0, 100, 250", QByteArray("\x1b\x70\x00\x64\xfa", 5), false},
        {"7", QByteArray("\x07", 1), false},
        {"", QByteArray(), false},
        {"  ", QByteArray(), false},
        {"27,300", QByteArray(), true},
        {"27,-1", QByteArray(), true},
        {"ESC,p", QByteArray(), true},
    };
    ImpresoraFalsa p;
    int nTrabajos = 0;
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cCodigos);
        TCajonImp oCajon(p.nombre(), c.cCodigos, "1");
        EXPECT_FALSE(oCajon.abreCajon());
        if (!c.bytes.isEmpty()) {
            ++nTrabajos;
            const QList<QByteArray> t = p.trabajos(nTrabajos);
            ASSERT_EQ(t.size(), nTrabajos);
            EXPECT_EQ(t.last(), c.bytes);
        }
        EXPECT_EQ(datos.log().contains(QString("Cajón: ") + THardwareImpresoras::ERROR_CODIGOS + c.cCodigos), c.lLog);
    }
    EXPECT_EQ(p.trabajos().size(), nTrabajos);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
}

// Queue names are the system's whatever their case or blanks; a printer the
// system does not have receives nothing and nothing is shown.
TEST(TCajon, ImpresoraPorNombreEnCualquierCaso)
{
    GuionPrueba ui;
    CarpetaDatos datos;
    THardwareImpresoras::bListaImpresoras = [] { return QStringList{"Laser", "TICKET"}; };
    EXPECT_EQ(THardwareImpresoras::resolver(" ticket "), "TICKET");
    EXPECT_EQ(THardwareImpresoras::resolver("laser"), "Laser");
    EXPECT_EQ(THardwareImpresoras::resolver("otra"), "");
    EXPECT_EQ(THardwareImpresoras::resolver(" /dev/usb/lp0 "), "/dev/usb/lp0");
    EXPECT_EQ(TCajonImp::getNumImpresora("ticket"), 2);
    EXPECT_EQ(TCajonImp::getNumImpresora("otra"), 0);
    TCajonImp oCajon("otra", "7", "1");
    EXPECT_FALSE(oCajon.abreCajon());
    QString cError;
    EXPECT_FALSE(THardwareImpresoras::enviar("otra", "\x07", &cError));
    EXPECT_EQ(cError, THardwareImpresoras::ERROR_NO_EXISTE + "otra");
    THardwareImpresoras::bListaImpresoras = nullptr;
    EXPECT_TRUE(ui.vistos().empty());
    EXPECT_EQ(datos.log(), "");
}

// The four-line description, and the messages of what a drawer kind does not know.
TEST(TCajon, DescripcionYOperacionesNoDefinidas)
{
    GuionPrueba ui;
    TCajonImp oImp(" TICKET ", "27,112", "123");
    EXPECT_EQ(oImp.toString(), "ClassName: TCAJONIMP\r\nCajón Inteligente : NO\r\nImpresora Cajón: TICKET\r\n"
                               "CodEscape Cajón: 27,112\r\nNº de Serie POS: 123");
    TCajonInteligente oMaquina("9");
    EXPECT_EQ(oMaquina.toString(), "ClassName: TCAJONINTELIGENTE\r\nCajón Inteligente : SI\r\nImpresora Cajón:  Ninguna \r\n"
                                   "CodEscape Cajón:  Ninguno \r\nNº de Serie POS: 9");
    // The money goes through the machine: its key opens nothing.
    EXPECT_TRUE(oMaquina.abreCajon());
    EXPECT_TRUE(ui.vistos().empty());
    oMaquina.totalCobrado = TDecimal(5);
    EXPECT_FALSE(oMaquina.cobrarVenta(TDecimal(3)));
    EXPECT_EQ(oMaquina.totalCobrado, TDecimal(0));
    TCajon oBase("1");
    EXPECT_FALSE(oBase.abreCajon());
    EXPECT_EQ(ui.textos(), QStringList({"No definido: METHOD cobrarVenta( nImporte )", "No definido: METHOD abreCajon()"}));

    ui.olvidar();
    TCajonZadivid oSinContexto(nullptr);
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, MSG_CAJON_ZADIVID);
    EXPECT_EQ(ui.vistos()[0].titulo, TIT_CAJON_ZADIVID);
    EXPECT_FALSE(oSinContexto.abreCajon());
}

// A terminal whose money goes through a smart machine: its drawer key opens
// nothing physical, even with printer codes configured.
TEST(TCajon, MaquinaInteligenteNoAbreNadaFisico)
{
    GuionPrueba ui;
    ImpresoraFalsa p;
    THardware::bCajonInteligenteActivo = [](const QString&) { return true; };
    THardware::bCrearCajonInteligente = [](THardware& h) { return std::make_unique<TCajonInteligente>(h.idUniqueTerminal); };
    THardware h("5", {});
    h.setTPV({{"lcajoninteligente", true}, {"cimpcajon", p.nombre()}, {"ccodesccajon", "7"}});
    THardware::bCajonInteligenteActivo = nullptr;
    THardware::bCrearCajonInteligente = nullptr;
    ASSERT_NE(h.oCajon, nullptr);
    EXPECT_EQ(h.oCajon->tipo(), TCajon::Tipo::Inteligente);
    EXPECT_TRUE(h.abreCajon());
    EXPECT_EQ(p.conexiones(), 0);
    EXPECT_TRUE(ui.vistos().empty());
}
