// The scale link of the screens that weigh outside the sale screen, against
// the scale fakes: no scale configured, a Dibal and a Kubrix that connect
// and become the terminal's scale with a strip, scales that cannot be
// reached and are switched off for the session, and the information box's
// lines (the connector's MD5 checked by md5sum).
#include "devices/BasculaPrueba.h"
#include "fakes/BasculasFalsas.h"
#include "support/FicherosPrueba.h"
#include "devices/TBascula.h"
#include "devices/TConfigBasculas.h"
#include "devices/THardware.h"
#include "pos/TZadividPesar.h"
#include "shell/TPublic.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include "RutasPrueba.h"

namespace {

// A strip that notes what it was told.
struct VisorPrueba : TVisorZadivid {
    QStringList* aLog;
    explicit VisorPrueba(QStringList* l) : aLog(l) { *aLog << "creada"; }
    ~VisorPrueba() override { *aLog << "cerrada"; }
    void setDescripcion(const QString& c) override { *aLog << "texto " + c; }
    void setVersionKubrix() override { *aLog << "kubrix"; }
    int altura() const override { return TZadividPesar::ALTO_VISOR; }
};

// A terminal whose configuration names a scale; the scale settings of a test.
struct Terminal {
    CarpetaDatos d;
    GuionPrueba ui;
    GanchosBascula g;
    TPublic p;
    QStringList aVisor;
    explicit Terminal(const QVariantMap& aConfig, const TConfigBasculas& cfg = TConfigBasculas())
    {
        oP = &p;
        p.oConfiTPV = aConfig;
        TConfigBasculas::setActual(cfg);
        TZadividPesar::bCrearVisor = [this](TZadividPesar&) { return std::make_unique<VisorPrueba>(&aVisor); };
    }
    ~Terminal()
    {
        TZadividPesar::bCrearVisor = nullptr;
        TConfigBasculas::olvidar();
        oP = nullptr;
    }
    bool flag(const char* c) const { return p.oConfiTPV.value(QString::fromLatin1(c)).toBool(); }
};

QVariantMap config(bool lDibal, bool lKubrix, int nPuerto)
{
    return {{"lbasculadibalcs1100", lDibal},
            {"lbasculakubrix", lKubrix},
            {"cbasculaip", "127.0.0.1"},
            {"nbasculaport", QVariant::fromValue(TDecimal(nPuerto))}};
}

} // namespace

TEST(ZadividPesar, SinBasculaConfiguradaNoHaceNada)
{
    Terminal t(config(false, false, 1000));
    TZadividPesar z;
    EXPECT_FALSE(z.isZadividActivada());
    EXPECT_EQ(z.bascula(), nullptr);
    EXPECT_EQ(z.getHeightVisor(), 0);
    z.setDescripcion(QStringLiteral("Lomo")); // no strip, no harm
    EXPECT_TRUE(t.aVisor.isEmpty());
    EXPECT_EQ(t.p.oHardware->oDibal, nullptr);
    EXPECT_TRUE(t.ui.vistos().empty());
    EXPECT_TRUE(t.ui.waitTextos().isEmpty());
}

TEST(ZadividPesar, DibalConectadaEsLaBasculaDelTerminal)
{
    ScaleConnectorFalso s;
    Terminal t(config(true, false, s.puerto()));
    {
        TZadividPesar z;
        ASSERT_NE(z.bascula(), nullptr);
        EXPECT_FALSE(z.isKubrix());
        EXPECT_EQ(t.p.oHardware->oDibal, z.bascula());
        EXPECT_EQ(s.codigos().value(0), QStringLiteral("I")); // opened
        EXPECT_EQ(z.getHeightVisor(), 131);
        z.setDescripcion(QStringLiteral("Lomo adobado   "));
        EXPECT_EQ(t.aVisor, (QStringList{"creada", "texto Lomo adobado"}));
        EXPECT_TRUE(t.flag("lbasculadibalcs1100"));
        s.olvidar();
    }
    // Ended: closed, no longer the terminal's scale, no strip.
    EXPECT_EQ(s.codigos(), QStringList{"C"});
    EXPECT_EQ(t.p.oHardware->oDibal, nullptr);
    EXPECT_EQ(t.aVisor.last(), QStringLiteral("cerrada"));
    EXPECT_TRUE(t.ui.vistos().empty()) << t.ui.textos().join(u'|').toStdString();
}

TEST(ZadividPesar, KubrixConectadaConSuVersionYSuInformacion)
{
    KubrixFalso s;
    InstalacionKubrix k;
    Terminal t(config(false, true, s.puerto()), k.cfg);
    TZadividPesar z;
    ASSERT_NE(z.bascula(), nullptr);
    EXPECT_TRUE(z.isKubrix());
    EXPECT_EQ(t.p.oHardware->oDibal, z.bascula());
    EXPECT_EQ(t.aVisor, (QStringList{"creada", "kubrix"}));

    QProcess p;
    p.start(QStringLiteral("md5sum"), {k.cfg.cKubrixConector});
    ASSERT_TRUE(p.waitForFinished());
    const QString cMd5 = QString::fromLatin1(p.readAllStandardOutput()).section(u' ', 0, 0);
    ASSERT_EQ(cMd5.size(), 32);
    const QString cNombre = QFileInfo(k.cfg.cKubrixConector).fileName();
    const QStringList aEsperado{"Fabricante: Kubrix", "DLL: " + cNombre + "   Versión kbxfake 1.0",
                                "DLL MD5: " + cMd5,
                                "Control Exe: " + QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
    EXPECT_EQ(TZadividPesar::infoBascula(z.bascula()), aEsperado);
    EXPECT_EQ(TZadividPesar::infoBascula(nullptr), aEsperado); // the terminal's scale
    // Without a scale the settings name the connector: its file and digest.
    z.end();
    const QStringList aSin = TZadividPesar::infoBascula(nullptr);
    EXPECT_EQ(aSin.value(1), "DLL: " + cNombre + "   Versión ");
    EXPECT_EQ(aSin.value(2), "DLL MD5: " + cMd5);
    EXPECT_TRUE(t.ui.vistos().empty()) << t.ui.textos().join(u'|').toStdString();
}

TEST(ZadividPesar, BasculaInalcanzableSeApagaParaLaSesion)
{
    InstalacionKubrix k;
    TConfigBasculas sinKubrix;
    const struct {
        const char* nombre;
        bool dibal, kubrix;
        bool conKubrix;          // the scale program's settings exist
        int mensajes;            // the driver says why
        const char* espera;
    } casos[] = {
        {"dibal", true, false, false, 1, "Configurando báscula Dibal CS1100 ..."},
        {"kubrix sin programa", false, true, false, 0, "Configurando báscula Kubrix Grammeta ..."},
        {"kubrix sin respuesta", false, true, true, 1, "Configurando báscula Kubrix Grammeta ..."},
        {"las dos marcadas, kubrix manda", true, true, true, 1, "Configurando báscula Kubrix Grammeta ..."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Terminal t(config(c.dibal, c.kubrix, PUERTOCERRADO()), c.conKubrix ? k.cfg : sinKubrix);
        TBascula* oAnterior = reinterpret_cast<TBascula*>(&t); // any earlier scale is forgotten
        t.p.oHardware->oDibal = oAnterior;
        TZadividPesar z;
        EXPECT_EQ(z.bascula(), nullptr);
        EXPECT_EQ(z.getHeightVisor(), 0);
        EXPECT_TRUE(t.aVisor.isEmpty());
        EXPECT_EQ(t.p.oHardware->oDibal, nullptr);
        EXPECT_FALSE(t.flag("lbasculadibalcs1100"));
        EXPECT_FALSE(t.flag("lbasculakubrix"));
        EXPECT_FALSE(z.isZadividActivada());
        EXPECT_EQ(int(t.ui.vistos().size()), c.mensajes) << t.ui.textos().join(u'|').toStdString();
        EXPECT_EQ(t.ui.waitTextos(), QStringList{QString::fromUtf8(c.espera)});
        EXPECT_EQ(t.ui.waitAbiertos(), 0); // closed again
        // A second link in the same session does not try again.
        t.ui.olvidar();
        TZadividPesar z2;
        EXPECT_EQ(z2.bascula(), nullptr);
        EXPECT_TRUE(t.ui.vistos().empty());
    }
}
