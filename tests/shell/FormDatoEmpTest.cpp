// The company settings form: the digit limits of the up-downs, the first row
// made with the defaults, edits saved and the settings object reloaded, the
// stored logo kept byte for byte unless a new one is picked (and a huge one
// refused), a failed save that keeps the form open, a consult-only letter,
// and its three pages at 1024x768 without clipping.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "db/TPGconnection.h"
#include "shell/TDatosemp.h"
#include "shell/TMantDatosemp.h"
#include "shell/TPublic.h"
#include "shell/forms/FormDatoEmp.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QImage>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Empresa {
    BaseDatosPrueba bd;
    TPGconnection con;
    QTemporaryDir dir;
    QByteArray cAnterior = qgetenv("VANTORA_HOME");
    Empresa() : con(bd.conninfo(), "empresa_empresa")
    {
        // The logo cache of a data folder of its own.
        qputenv("VANTORA_HOME", dir.path().toUtf8());
        con.Connect();
    }
    ~Empresa() { qputenv("VANTORA_HOME", cAnterior); }
    QString valor(const QString& c) const { return bd.valor("SET search_path TO empresa_empresa; " + c); }
};

TEdit* edit(FormDatoEmp& f, const char* c)
{
    return qobject_cast<TEdit*>(f.control(QString::fromLatin1(c)));
}

QByteArray imagen(int w, int h, bool lRuido, const char* cFormato)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(QColor(200, 30, 30));
    if (lRuido)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                i.setPixel(x, y, QRandomGenerator::global()->generate());
    QByteArray b;
    QBuffer oB(&b);
    oB.open(QIODevice::WriteOnly);
    i.save(&oB, cFormato);
    return b;
}

} // namespace

TEST(FormDatoEmp, LimitesDeLosDigitos)
{
    using L = TLimitesDigitos;
    const struct {
        const char* cEnteros;
        const char* cDecimales;
        int nMax;
        std::optional<L> oEsperado;
    } aCasos[] = {
        {"8", "2", TMantDatosemp::nCMax, L{8, 2}},
        {"9", "2", TMantDatosemp::nCMax, L{8, 1}},  // more integer digits, fewer decimals
        {"3", "2", TMantDatosemp::nPMax, L{10, 6}}, // 12 - 3 = 9, never above 6
        {" 5", "0 ", TMantDatosemp::nACMax, L{16, 6}},
        {"x", "2", TMantDatosemp::nCMax, std::nullopt}, // not a number: the limits stay
        {"8", "", TMantDatosemp::nCMax, std::nullopt},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(std::string(k.cEnteros) + "/" + k.cDecimales);
        EXPECT_EQ(TMantDatosemp::CalcRango(k.cEnteros, k.cDecimales, k.nMax), k.oEsperado);
    }
}

TEST(FormDatoEmp, TablaVaciaGuardaLaFilaConLosValoresPorDefecto)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    {
        FormDatoEmp f(&e.con, nullptr);
        EXPECT_TRUE(f.oMant.lNuevo);
        EXPECT_FALSE(f.lSoloConsulta);
        EXPECT_EQ(edit(f, "ventas")->text().trimmed(), "700000000");
        edit(f, "nomemp")->setText("Carnicería O'Hara");
        ASSERT_TRUE(f.BtnAceptaClick());
        EXPECT_EQ(f.result(), IDOK);
    }
    EXPECT_EQ(e.valor("SELECT count(*) || '|' || max(nomemp) || '|' || max(nivelc) || '|' || max(mesini) || '|' || "
                      "max(caja) || '|' || max(bancoc) || '|' || max(compras) FROM datosemp")
                  .toStdString(),
              "1|Carnicería O'Hara|9|1|570000000|572000000|600000000");
    EXPECT_EQ(e.valor("SELECT anioej FROM datosemp"),
              QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0'));
}

TEST(FormDatoEmp, GuardaYRecargaLosDatosDeEmpresa)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    TDatosemp d;
    ASSERT_TRUE(d.Load(&e.con)); // the default row
    FormDatoEmp f(&e.con, &d);
    EXPECT_FALSE(f.oMant.lNuevo);
    edit(f, "nomemp")->setText("Nueva razón");
    edit(f, "prencuen")->setText("2100-0418-45-0200051332");
    auto* oTarifa = f.findChild<TComboBox*>("DATOSEMP_tarifa_1");
    ASSERT_NE(oTarifa, nullptr);
    ASSERT_TRUE(oTarifa->Change(2)); // "Beneficio": its first letter is stored
    f.findChild<QCheckBox*>("DATOSEMP_manualpmp")->setChecked(true);
    edit(f, "nvecant")->setValue(QVariant::fromValue(TDecimal(8)));
    ASSERT_TRUE(f.BtnAceptaClick());
    EXPECT_EQ(e.valor("SELECT nomemp || '|' || prencuen || '|' || tarifa || '|' || manualpmp || '|' || nvecant "
                      "FROM datosemp")
                  .toStdString(),
              "Nueva razón|21000418450200051332|B|true|8");
    EXPECT_EQ(d.p_nomemp.trimmed(), "Nueva razón"); // every other screen sees it at once
    EXPECT_EQ(d.aEnt[1], 8);
}

// The ledger level read at start-up follows a save at once: account codes
// (a bank chosen on due dates) are built with the new length.
TEST(FormDatoEmp, ElNivelContableGuardadoRigeSinReiniciar)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    TPublic p;
    p.oDatosEmp = std::make_unique<TDatosemp>();
    ASSERT_TRUE(p.oDatosEmp->Load(&e.con));
    p.tomarNivelContable();
    TPublic* oAnterior = oP;
    oP = &p;
    {
        FormDatoEmp f(&e.con, p.oDatosEmp.get());
        edit(f, "nivelc")->setText("6");
        EXPECT_TRUE(f.BtnAceptaClick());
    }
    oP = oAnterior;
    EXPECT_EQ(e.valor("SELECT nivelc FROM datosemp"), "6");
    EXPECT_EQ(p.nivelc, 6);
    EXPECT_EQ(p.BuildCC("5", "572"), "572005");
}

// "&Aceptar" is the only way out: Esc saves what was typed as it does.
TEST(FormDatoEmp, EscGuardaComoAceptar)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    TDatosemp d;
    ASSERT_TRUE(d.Load(&e.con));
    FormDatoEmp f(&e.con, &d);
    edit(f, "nomemp")->setText("Tecleado antes de Esc");
    f.reject();
    EXPECT_EQ(f.result(), 1);
    EXPECT_EQ(e.valor("SELECT nomemp FROM datosemp").trimmed(), "Tecleado antes de Esc");
}

TEST(FormDatoEmp, ElLogoGuardadoNoSeTocaSinoSeEligeOtro)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    TDatosemp d;
    ASSERT_TRUE(d.Load(&e.con));
    // A PNG stored by an earlier version: leaving the form keeps its bytes.
    const QByteArray cPng = imagen(60, 40, false, "PNG");
    TPGconnection& c = e.con;
    ASSERT_TRUE(c.exec("UPDATE datosemp SET logo = $1", {TValor(cPng)}));
    {
        FormDatoEmp f(&e.con, &d);
        EXPECT_FALSE(f.oLogo->pixmap().isNull());
        ASSERT_TRUE(f.BtnAceptaClick());
    }
    EXPECT_EQ(e.valor("SELECT md5(logo) FROM datosemp"),
              QString::fromLatin1(QCryptographicHash::hash(cPng, QCryptographicHash::Md5).toHex()));
    // A company without logo stays without.
    ASSERT_TRUE(c.exec("UPDATE datosemp SET logo = NULL"));
    {
        FormDatoEmp f(&e.con, &d);
        EXPECT_TRUE(f.oLogo->pixmap().isNull());
        ASSERT_TRUE(f.BtnAceptaClick());
    }
    EXPECT_EQ(e.valor("SELECT logo IS NULL FROM datosemp"), "t");
    // A picked picture is stored (as JPEG); a huge one is refused and the earlier pick stays.
    const QString cBueno = e.dir.filePath("logo.png"), cEnorme = e.dir.filePath("enorme.png");
    for (const auto& [cFichero, b] : {std::pair{cBueno, imagen(300, 200, false, "PNG")},
                                      std::pair{cEnorme, imagen(1000, 1000, true, "PNG")}}) {
        QFile x(cFichero);
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        x.write(b);
    }
    {
        FormDatoEmp f(&e.con, &d);
        ui.responderFichero(cBueno);
        f.oBtnLogo->click();
        const QByteArray cElegido = f.oImagenLogo;
        EXPECT_TRUE(cElegido.startsWith("\xFF\xD8")) << "JPEG";
        ui.responderFichero(cEnorme);
        f.oBtnLogo->click();
        EXPECT_TRUE(ui.vio(TMantDatosemp::MSG_LOGO_GRANDE));
        EXPECT_EQ(f.oImagenLogo, cElegido);
        ASSERT_TRUE(f.BtnAceptaClick());
        EXPECT_EQ(e.valor("SELECT md5(logo) FROM datosemp"),
                  QString::fromLatin1(QCryptographicHash::hash(cElegido, QCryptographicHash::Md5).toHex()));
    }
    // The cached logo file of the reports follows the stored logo.
    EXPECT_TRUE(QFile::exists(TDatosemp::carpetaCache() + d.getNameLogo()));
}

TEST(FormDatoEmp, SiNoSeGuardaElFormularioSigueAbierto)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    TDatosemp d;
    ASSERT_TRUE(d.Load(&e.con));
    ASSERT_TRUE(e.con.exec("ALTER TABLE datosemp ADD CONSTRAINT sin_x CHECK (nomemp <> 'X')"));
    FormDatoEmp f(&e.con, &d);
    ACTIVAR(&f);
    edit(f, "nomemp")->setText("X");
    EXPECT_FALSE(f.BtnAceptaClick());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(ui.vistos().empty()); // the failure was reported
    // Still editing: corrected, it saves.
    edit(f, "nomemp")->setText("Bien");
    EXPECT_TRUE(edit(f, "nomemp")->isEnabled());
    EXPECT_TRUE(f.BtnAceptaClick());
    EXPECT_EQ(e.valor("SELECT nomemp FROM datosemp"), "Bien");
}

TEST(FormDatoEmp, SoloConsultaNoGuarda)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    TDatosemp d;
    ASSERT_TRUE(d.Load(&e.con));
    for (const char* c : {"C", "N"}) {
        FormDatoEmp f(&e.con, &d, QString::fromLatin1(c));
        EXPECT_TRUE(f.lSoloConsulta);
        EXPECT_FALSE(edit(f, "nomemp")->isEnabled());
        EXPECT_FALSE(f.oBtnLogo->isEnabled());
        edit(f, "nomemp")->setText("No se guarda");
        EXPECT_TRUE(f.BtnAceptaClick());
        EXPECT_EQ(f.result(), IDOK);
    }
    EXPECT_NE(e.valor("SELECT nomemp FROM datosemp"), "No se guarda");
}

TEST(FormDatoEmp, UpDownsYPaginasEn1024x768)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    TDatosemp d;
    ASSERT_TRUE(d.Load(&e.con));
    FormDatoEmp f(&e.con, &d);
    EXPECT_EQ(f.windowTitle(), "Datos de Empresa");
    ASSERT_EQ(f.aDigitos.size(), 8);
    ASSERT_EQ(f.oFolder->count(), 3);
    // Quantities 8 and 2: at most 8 and 2; 9 integer digits leave one decimal.
    const FormDatoEmp::TDigitos& q = f.aDigitos.at(0);
    q.oEnteros->setText("8");
    q.oDecimales->setText("2");
    EXPECT_EQ(q.oUpEnteros->nMax, 8);
    EXPECT_EQ(q.oUpDecimales->nMax, 2);
    q.oUpEnteros->paso(1);
    EXPECT_EQ(q.oEnteros->text().trimmed(), "8"); // the up-down stops at its limit
    q.oEnteros->setText("9");
    EXPECT_EQ(q.oUpDecimales->nMax, 1);
    // Prices with 3 integer digits: the decimals stay at 6.
    const FormDatoEmp::TDigitos& p = f.aDigitos.at(1);
    p.oEnteros->setText("3");
    EXPECT_EQ(p.oUpDecimales->nMax, 6);
    p.oDecimales->setText("5");
    p.oUpDecimales->paso(1);
    p.oUpDecimales->paso(1);
    EXPECT_EQ(p.oDecimales->text().trimmed(), "6");

    ACTIVAR(&f);
    for (int n = 0; n < f.oFolder->count(); ++n) {
        SCOPED_TRACE(n);
        f.oFolder->setCurrentIndex(n);
        QApplication::processEvents();
        const QStringList aErrores = CAPTURA1024X768(&f, QStringLiteral("datosemp_%1_1024x768").arg(n + 1));
        EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();
    }
    f.reject();
}

// Every column the three pages edit has its control, and a value typed in each
// one reaches its own column (a control bound to the wrong column, or to
// none, shows here).
TEST(FormDatoEmp, CadaCampoLlegaASuColumna)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    TDatosemp d;
    ASSERT_TRUE(d.Load(&e.con));
    // Texts by column (digits where the picture admits only digits).
    QList<QPair<QString, QString>> aTextos{
        {"nomemp", "Razón"},   {"diremp", "Calle Mayor 1"}, {"pobemp", "Teruel"},    {"cpemp", "44001"},
        {"provemp", "Teruel"}, {"cifemp", "B44000001"},     {"tfno", "978000001"},   {"fax", "978000002"},
        {"email", "a@b.es"},   {"pagweb", "www.b.es"},      {"prenif", "B4400001"},  {"prenom", "Presentador"},
        {"predom", "Plaza 2"}, {"preplaza", "Alcañiz"},     {"preposta", "44600"},   {"presufij", "001"},
        {"preine", "440010"},  {"nivelc", "8"},             {"anioej", "27"},        {"mesini", "3"},
        {"letrapro", "401"},   {"pagarepr", "402"},         {"letracli", "431"},     {"pagarecl", "432"},
        {"efdescon", "4311"},  {"dtosv", "DTOV"},           {"dtosc", "DTOC"},
    };
    int k = 0;
    for (const char* c : {"ventas", "caja", "dtoppv", "portesv", "compras", "bancoc", "dtoppc", "retenc", "retenv",
                          "deudasef", "gastocom", "otrosgas"})
        aTextos.append({QString::fromLatin1(c), QString::number(100000000 + ++k)});
    for (int i = 1; i <= 6; ++i) {
        aTextos.append({QStringLiteral("cviva%1").arg(i), QString::number(477000000 + i)});
        aTextos.append({QStringLiteral("cciva%1").arg(i), QString::number(472000000 + i)});
    }
    QList<QPair<QString, TDecimal>> aNumeros;
    for (int i = 1; i <= 6; ++i) {
        aNumeros.append({QStringLiteral("iva%1emp").arg(i), TDecimal::val(QStringLiteral("%1.5").arg(i))});
        aNumeros.append(
            {QStringLiteral("rec%1emp").arg(i), TDecimal::val(QStringLiteral("0.") + QString::number(i) + u'5')});
    }
    k = 0;
    for (const char* c : {"nvecant", "nvdcant", "nveprec", "nvdprec", "nvetlin", "nvdtlin", "ncecant", "ncdcant",
                          "nceprec", "ncdprec", "ncetlin", "ncdtlin", "netdocvto", "ndtdocvto", "neacumula",
                          "ndacumula"})
        aNumeros.append({QString::fromLatin1(c), TDecimal(++k % 2 ? 5 : 2)});

    const QString cConLogo = e.valor("SELECT conlogo FROM datosemp").trimmed();
    const QString cLogicos = e.valor("SELECT coalesce(configlcodartnum, false)::text || '|' || "
                                     "coalesce(manualpmp, false)::text FROM datosemp");
    const auto vuelta = [](const QString& c) { return c == u"true" ? QStringLiteral("false") : QStringLiteral("true"); };
    FormDatoEmp f(&e.con, &d);
    for (const auto& [c, v] : aTextos) {
        TEdit* x = edit(f, c.toLatin1().constData());
        ASSERT_NE(x, nullptr) << c.toStdString();
        x->setValue(v);
    }
    for (const auto& [c, v] : aNumeros) {
        TEdit* x = edit(f, c.toLatin1().constData());
        ASSERT_NE(x, nullptr) << c.toStdString();
        x->setValue(QVariant::fromValue(v));
    }
    edit(f, "prencuen")->setText("2100-0418-45-0200051332");
    for (const char* c : {"DATOSEMP_conlogo", "DATOSEMP_configlcodartnum", "DATOSEMP_manualpmp"}) {
        auto* x = f.findChild<QCheckBox*>(c);
        ASSERT_NE(x, nullptr) << c;
        x->setChecked(!x->isChecked());
    }
    ASSERT_TRUE(f.findChild<TComboBox*>("DATOSEMP_tarifa_1")->Change(3)); // "PVP"
    ASSERT_TRUE(f.BtnAceptaClick());

    for (const auto& [c, v] : aTextos)
        EXPECT_EQ(e.valor("SELECT trim(" + c + ") FROM datosemp"), v) << c.toStdString();
    for (const auto& [c, v] : aNumeros)
        EXPECT_EQ(TDecimal::val(e.valor("SELECT " + c + " FROM datosemp")), v) << c.toStdString();
    // The check boxes turned over from what the row held.
    EXPECT_EQ(e.valor("SELECT prencuen || '|' || tarifa FROM datosemp").toStdString(), "21000418450200051332|P");
    EXPECT_EQ(e.valor("SELECT conlogo FROM datosemp"), cConLogo == u"S" ? "N" : "S");
    EXPECT_EQ(e.valor("SELECT configlcodartnum::text || '|' || manualpmp::text FROM datosemp"),
              vuelta(cLogicos.section(u'|', 0, 0)) + u'|' + vuelta(cLogicos.section(u'|', 1, 1)));
}
