// The professional's kiosk PIN: required, kept only as a salted hash, and a
// PIN another professional has is "not accepted" without saying why, also
// when two terminals choose it at the same time.
#include "ClinicaPrueba.h"

#include "base/TClaveAcceso.h"
#include "clinic/TTextosClinica.h"
#include "clinic/TmantProfesional.h"
#include "db/TMySQLdataset.h"

using namespace clinica;

namespace {

// A new professional saved with the PIN; true when it was.
bool alta(TmantProfesional& m, const QString& cNombre, const QString& cPin)
{
    m.OnPreNew();
    m.oSQL->AddNew();
    m.oSQL->set(QStringLiteral("nombreprof"), TValor(cNombre));
    m.cPin = cPin;
    return m.OnPreSave() && m.oSQL->Save();
}

bool ningunTextoDice(const GuionPrueba& ui, const QString& c)
{
    for (const TMensajeVisto& v : ui.vistos())
        if (v.texto.contains(c, Qt::CaseInsensitive))
            return false;
    return true;
}

} // namespace

TEST(PinProfesional, SeGuardaComoHashYNoSeRepite)
{
    ClinicaPrueba c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    TmantProfesional m(c.con());
    ASSERT_TRUE(m.New());

    // A new professional needs a PIN.
    EXPECT_FALSE(alta(m, QStringLiteral("Dra. Pérez"), QString()));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto, MSG_PIN_VACIO);
    EXPECT_EQ(ui.vistos().front().titulo, TIT_ATENCION);
    m.oSQL->Cancel();

    ui.olvidar();
    ASSERT_TRUE(alta(m, QStringLiteral("Dra. Pérez"), QStringLiteral("12345678")));
    const QString cGuardada = c.valor(QStringLiteral("SELECT claveprof FROM profesional WHERE codigoprof = '00001'"));
    EXPECT_TRUE(cGuardada.startsWith(QStringLiteral("$argon2id$"))) << cGuardada.toStdString();
    EXPECT_FALSE(cGuardada.contains(QStringLiteral("12345678")));
    EXPECT_TRUE(CLAVEACEPTADA(QStringLiteral("12345678"), cGuardada));
    EXPECT_TRUE(ui.vistos().empty());

    // The same PIN for another professional: not accepted, on leaving the
    // field and on saving, and no text tells that someone has it.
    ui.olvidar();
    m.OnPreNew();
    m.oSQL->AddNew();
    EXPECT_EQ(m.checkPin(QStringLiteral("12345678")), TmantProfesional::TCheckPin::NoAceptado);
    EXPECT_EQ(m.checkPin(QStringLiteral("1234x")), TmantProfesional::TCheckPin::NoAceptado);
    EXPECT_EQ(m.checkPin(QStringLiteral("123456789")), TmantProfesional::TCheckPin::NoAceptado);
    EXPECT_EQ(m.checkPin(QString()), TmantProfesional::TCheckPin::Vacio);
    EXPECT_EQ(m.checkPin(QStringLiteral("87654321")), TmantProfesional::TCheckPin::Valido);
    ASSERT_EQ(ui.vistos().size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ui.vistos().at(i).texto, MSG_PIN_NO_ACEPTADO);
        EXPECT_EQ(ui.vistos().at(i).titulo, TIT_ATENCION);
    }
    m.oSQL->Cancel();
    ui.olvidar();
    EXPECT_FALSE(alta(m, QStringLiteral("Dr. Ruiz"), QStringLiteral("12345678")));
    EXPECT_TRUE(ui.vio(MSG_PIN_NO_ACEPTADO));
    EXPECT_TRUE(ningunTextoDice(ui, QStringLiteral("existe")));
    EXPECT_TRUE(ningunTextoDice(ui, QStringLiteral("Pérez")));
    EXPECT_EQ(c.valor(QStringLiteral("SELECT count(*) FROM profesional")), QStringLiteral("1"));
    m.oSQL->Cancel();

    // Editing keeps the PIN when none is typed; its own PIN is no clash.
    ui.olvidar();
    ASSERT_TRUE(m.oSQL->Locate(QStringLiteral("*"), QStringLiteral("codigoprof = '00001'")));
    ASSERT_TRUE(m.oSQL->Edit());
    EXPECT_EQ(m.checkPin(QString()), TmantProfesional::TCheckPin::Valido);
    EXPECT_EQ(m.checkPin(QStringLiteral("12345678")), TmantProfesional::TCheckPin::Valido);
    m.cPin.clear();
    m.oSQL->set(QStringLiteral("tfno1prof"), TValor(QStringLiteral("600111222")));
    ASSERT_TRUE(m.OnPreSave() && m.oSQL->Save());
    EXPECT_EQ(c.valor(QStringLiteral("SELECT claveprof FROM profesional WHERE codigoprof = '00001'")), cGuardada);
    EXPECT_TRUE(ui.vistos().empty());

    // A new PIN replaces it (a new salt: another hash).
    ASSERT_TRUE(m.oSQL->Edit());
    m.cPin = QStringLiteral("4321");
    ASSERT_TRUE(m.OnPreSave() && m.oSQL->Save());
    const QString cNueva = c.valor(QStringLiteral("SELECT claveprof FROM profesional WHERE codigoprof = '00001'"));
    EXPECT_NE(cNueva, cGuardada);
    EXPECT_TRUE(CLAVEACEPTADA(QStringLiteral("4321"), cNueva));
    EXPECT_FALSE(CLAVEACEPTADA(QStringLiteral("12345678"), cNueva));
    // The kiosk finds the professional by the PIN alone.
    EXPECT_EQ(m.buscaProfesionalPorPin(QStringLiteral("4321")), QStringLiteral("00001"));
    EXPECT_TRUE(m.buscaProfesionalPorPin(QStringLiteral("12345678")).isEmpty());
    // The old PIN is free again.
    m.cPin.clear();
    ASSERT_TRUE(alta(m, QStringLiteral("Dr. Ruiz"), QStringLiteral("12345678")));
    EXPECT_EQ(m.buscaProfesionalPorPin(QStringLiteral("12345678")), QStringLiteral("00002"));
}

TEST(PinProfesional, DosTerminalesNoTomanElMismoPin)
{
    ClinicaPrueba c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    TmantProfesional m(c.con());
    ASSERT_TRUE(m.New());
    m.OnPreNew();
    m.oSQL->AddNew();
    m.oSQL->set(QStringLiteral("nombreprof"), TValor(QStringLiteral("Dra. Pérez")));
    m.cPin = QStringLiteral("2468");
    // Both checked it free; the other terminal saves first.
    ASSERT_EQ(m.checkPin(m.cPin), TmantProfesional::TCheckPin::Valido);
    ASSERT_TRUE(m.OnPreSave());
    TmantProfesional otro(c.oOtra.get());
    ASSERT_TRUE(otro.New());
    ASSERT_TRUE(alta(otro, QStringLiteral("Dr. Ruiz"), QStringLiteral("2468")));
    EXPECT_FALSE(m.oSQL->Save());
    EXPECT_TRUE(ui.vio(MSG_PIN_NO_ACEPTADO));
    EXPECT_EQ(c.valor(QStringLiteral("SELECT count(*) FROM profesional")), QStringLiteral("1"));
}
