// The three bank-file writers of the remittances: golden files of one
// receipt of 12.34 (with an "ñ" in the name), record lengths in bytes, the
// fields at their positions, totals and record counts over random
// remittances, the XML against the public pain.008.001.02 schema (xmllint),
// escaping, unknown BICs, large and negative amounts, and every IBAN, BIC and
// creditor identifier inside the files checked by python-stdnum. The flat
// layouts have no public schema: their positions are checked against our own
// record layouts only.
#include "base/TCodec1252.h"
#include "base/TFechas.h"
#include "base/TProcesoHijo.h"
#include "treasury/Trecibo.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct ReciboPrueba {
    QString cCodigo, cNombre, cCuenta;
    TDecimal nImporte;
    QString cObserva;
    QDate fVto;
    QString cDireccion, cPoblacion, cPostal;
};

const QString kCuentaCliente = QStringLiteral("21000418450200051332");
const QString kCuentaPresentador = QStringLiteral("00491800161234567890");

ReciboPrueba reciboUno(const QString& cNombre = QString::fromUtf8("Peña Hijos S.L."))
{
    return {QStringLiteral("C1"),        cNombre,           kCuentaCliente, TDecimal::val(QStringLiteral("12.34")),
            QStringLiteral("Fra. A/7"),  QDate(2026, 4, 30), QStringLiteral("Calle Mayor 1"), QStringLiteral("Madrid"),
            QStringLiteral("28.001")};
}

class RelojRemesa {
public:
    RelojRemesa() { TReloj::fijar(QDateTime(QDate(2026, 3, 10), QTime(10, 15, 30))); }
    ~RelojRemesa() { TReloj::fijar(QDateTime()); }
};

// The writer of a kind (1 Cuaderno 19, 2 Cuaderno 19-14, 3 XML CORE, 4 XML B2B)
// with the receipts written, its file content and whether End succeeded.
QByteArray escribirRemesa(int nTipo, const QList<ReciboPrueba>& a, bool* lOk = nullptr, QString* cError = nullptr,
                    const QString& cCuentaPresentador = kCuentaPresentador)
{
    std::unique_ptr<Trecibo> w;
    if (nTipo == 1)
        w = std::make_unique<Trecibo>(1);
    else if (nTipo == 2)
        w = std::make_unique<TreciboSEPA19>(1);
    else {
        auto x = std::make_unique<TSepaXML>(1);
        x->setB2B(nTipo == 4);
        w = std::move(x);
    }
    w->nRemesa = 1;
    w->cIdent = QStringLiteral("B12345678");
    w->cSufijo = QStringLiteral("000");
    w->cRSocial = QStringLiteral("Carnes Vantora S.L.");
    w->dFecha = QDate(2026, 3, 10);
    w->dFcargo = QDate(2026, 3, 20);
    w->cEntidadr = Trecibo::entidadDe(cCuentaPresentador);
    w->cOficina = cCuentaPresentador.mid(4, 4);
    w->cCCord = cCuentaPresentador;
    for (const ReciboPrueba& r : a) {
        w->nTotalPrevisto += r.nImporte.round(2);
        ++w->nRecibosPrevisto;
    }
    w->Cab1();
    w->Cab2();
    for (const ReciboPrueba& r : a) {
        w->IndObl(r.cCodigo, r.cNombre, r.cCuenta, r.nImporte, r.cObserva, r.fVto, r.cCodigo, QDate(2026, 2, 1));
        w->IndOpc(r.cCodigo, r.cNombre, r.cDireccion, r.cPoblacion, r.cPostal);
    }
    const bool l = w->End();
    if (lOk)
        *lOk = l;
    if (cError)
        *cError = w->cError;
    return w->contenido();
}

QList<QByteArray> registrosRemesa(const QByteArray& b)
{
    return b.split('\n');
}

// The 1-based inclusive field of a record, as text.
QString posRemesa(const QByteArray& r, int nDesde, int nHasta)
{
    return DE1252(r.mid(nDesde - 1, nHasta - nDesde + 1));
}

QString rutaDatosRemesa(const QString& c)
{
    return QStringLiteral(VANTORA_TESTS_DIR "/treasury/datos/") + c;
}

QString grabarRemesa(const QTemporaryDir& d, const QString& cNombre, const QByteArray& b)
{
    const QString f = d.filePath(cNombre);
    QFile x(f);
    EXPECT_TRUE(x.open(QIODevice::WriteOnly));
    x.write(b);
    return f;
}

// xmllint against the public schema: empty when valid, else what it said.
QString xmllintRemesa(const QString& cFichero, bool* lHay)
{
    TProcesoHijo p(QStringLiteral("/usr/bin/xmllint"),
                   {QStringLiteral("--noout"), QStringLiteral("--schema"), rutaDatosRemesa(QStringLiteral("pain.008.001.02.xsd")),
                    cFichero});
    *lHay = QFile::exists(QStringLiteral("/usr/bin/xmllint"));
    if (!p.ejecutar())
        return QStringLiteral("no se pudo ejecutar xmllint");
    return p.nCodigo == 0 ? QString() : QString::fromUtf8(p.cSalida + p.cErrores);
}

// python-stdnum over the identifiers of the files: "OK n" when all pass.
QString stdnumFicheros(const QStringList& aFicheros, bool* lHay)
{
    TProcesoHijo p(QStringLiteral("/usr/bin/python3"), QStringList{rutaDatosRemesa(QStringLiteral("comprueba_remesa.py"))} + aFicheros);
    TProcesoHijo m(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import stdnum")});
    *lHay = m.ejecutar() && m.nCodigo == 0;
    if (!p.ejecutar())
        return QStringLiteral("no se pudo ejecutar python3");
    return QString::fromUtf8(p.cSalida + p.cErrores).trimmed();
}

// Compares with the golden file; VANTORA_GRABAR_DORADOS=1 writes it instead.
void doradoRemesa(const QString& cNombre, const QByteArray& b)
{
    const QString f = rutaDatosRemesa(cNombre);
    if (qEnvironmentVariableIsSet("VANTORA_GRABAR_DORADOS")) {
        QFile x(f);
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        x.write(b);
        return;
    }
    QFile x(f);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly)) << f.toStdString();
    EXPECT_EQ(x.readAll(), b) << cNombre.toStdString();
}

} // namespace

// One receipt of 12.34 in each format: the golden files, and every record
// exactly its length in bytes with CR LF between records and none at the end.
TEST(FicherosRemesa, GoldenFilesOfOneReceipt)
{
    RelojRemesa oReloj;
    struct Caso {
        int nTipo;
        const char* cDorado;
        int nLargo;
        QStringList aTipos;
    };
    const QList<Caso> aCasos{
        {1, "remesa_1234.q19", 162, {"5180", "5380", "5680", "5686", "5880", "5980"}},
        {2, "remesa_1234_sepa.q19", 600, {"01", "02", "03", "04", "05", "99"}},
        {3, "remesa_1234_core.xml", 0, {}},
        {4, "remesa_1234_b2b.xml", 0, {}},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cDorado);
        bool lOk = false;
        const QByteArray b = escribirRemesa(c.nTipo, {reciboUno()}, &lOk);
        ASSERT_TRUE(lOk);
        doradoRemesa(QString::fromLatin1(c.cDorado), b);
        EXPECT_FALSE(b.endsWith('\n'));
        if (c.nLargo == 0)
            continue;
        EXPECT_EQ(b.count("\r\n"), c.aTipos.size() - 1);
        const QList<QByteArray> r = registrosRemesa(b);
        ASSERT_EQ(r.size(), c.aTipos.size());
        for (int i = 0; i < r.size(); ++i) {
            const QByteArray x = i + 1 < r.size() ? r.at(i).chopped(1) : r.at(i);
            EXPECT_EQ(x.size(), c.nLargo) << i;
            EXPECT_TRUE(x.startsWith(c.aTipos.at(i).toLatin1())) << i;
        }
    }
}

// The fields of the Cuaderno 19 records at their positions.
TEST(FicherosRemesa, Cuaderno19FieldsAtTheirPositions)
{
    RelojRemesa oReloj;
    const QList<QByteArray> r = registrosRemesa(escribirRemesa(1, {reciboUno()}));
    ASSERT_EQ(r.size(), 6);
    struct Campo {
        int nRegistro, nDesde, nHasta;
        QString cValor;
    };
    const QList<Campo> aCampos{
        {0, 5, 13, "B12345678"},  {0, 14, 16, "000"},       {0, 17, 22, "100326"},     {0, 89, 92, "0049"},
        {0, 93, 96, "1800"},      {1, 23, 28, "200326"},    {1, 69, 88, kCuentaPresentador},
        {1, 97, 98, "01"},        {2, 17, 28, "C1          "},
        {2, 29, 68, QString::fromUtf8("Peña Hijos S.L.").leftJustified(40)},
        {2, 69, 88, kCuentaCliente}, {2, 89, 98, "0000001234"}, {2, 115, 154, QStringLiteral("Fra. A/7").leftJustified(40)},
        {3, 69, 108, QStringLiteral("Calle Mayor 1").leftJustified(40)}, {3, 109, 143, QString(35, u' ')},
        {3, 144, 148, "28001"},   {4, 89, 98, "0000001234"}, {4, 105, 114, "0000000001"}, {4, 115, 124, "0000000004"},
        {5, 69, 72, "0001"},      {5, 89, 98, "0000001234"}, {5, 105, 114, "0000000001"}, {5, 115, 124, "0000000006"},
    };
    for (const Campo& c : aCampos)
        EXPECT_EQ(posRemesa(r.at(c.nRegistro), c.nDesde, c.nHasta), c.cValor) << c.nRegistro << " " << c.nDesde;
}

// The fields of the Cuaderno 19-14 records at their positions.
TEST(FicherosRemesa, Cuaderno1914FieldsAtTheirPositions)
{
    RelojRemesa oReloj;
    const QList<QByteArray> r = registrosRemesa(escribirRemesa(2, {reciboUno()}));
    ASSERT_EQ(r.size(), 6);
    const QString cId = QStringLiteral("ES97000B12345678").leftJustified(35);
    struct Campo {
        int nRegistro, nDesde, nHasta;
        QString cValor;
    };
    const QList<Campo> aCampos{
        {0, 3, 7, "19143"},      {0, 8, 10, "001"},       {0, 11, 45, cId},         {0, 116, 123, "20260310"},
        {0, 124, 131, "PRE20260"}, {0, 159, 162, "0049"}, {1, 46, 53, "20260320"},
        {1, 266, 299, QStringLiteral("ES8600491800161234567890").leftJustified(34)},
        {2, 11, 45, QStringLiteral("RECIBO00000010001").leftJustified(35)}, {2, 46, 80, QStringLiteral("C1").leftJustified(35)},
        {2, 81, 84, "RCUR"},     {2, 89, 99, "00000001234"}, {2, 100, 107, "20260201"},
        {2, 108, 118, "CAIXESBBXXX"}, {2, 403, 403, "A"},
        {2, 404, 437, QStringLiteral("ES9121000418450200051332").leftJustified(34)},
        {2, 442, 581, QStringLiteral("Fra. A/7").leftJustified(140)},
        {3, 3, 37, cId},         {3, 46, 62, "00000000000001234"}, {3, 63, 70, "00000001"}, {3, 71, 80, "0000000003"},
        {4, 38, 54, "00000000000001234"}, {4, 63, 72, "0000000004"}, {5, 3, 19, "00000000000001234"},
        {5, 20, 27, "00000001"}, {5, 28, 37, "0000000006"},
    };
    for (const Campo& c : aCampos)
        EXPECT_EQ(posRemesa(r.at(c.nRegistro), c.nDesde, c.nHasta), c.cValor) << c.nRegistro << " " << c.nDesde;
}

// The XML of 1 and 50 receipts, CORE and B2B, is valid against the public
// schema; B2B differs from CORE only in the local instrument.
TEST(FicherosRemesa, XmlValidatesAgainstTheSchema)
{
    RelojRemesa oReloj;
    QTemporaryDir d;
    QList<ReciboPrueba> a50;
    for (int i = 0; i < 50; ++i) {
        ReciboPrueba r = reciboUno(QStringLiteral("Cliente %1 & Cía").arg(i));
        r.cCodigo = QStringLiteral("C%1").arg(i);
        r.nImporte = TDecimal(i + 1) + TDecimal::val(QStringLiteral("0.005"));
        a50 << r;
    }
    bool lHay = true;
    for (int nTipo : {3, 4})
        for (const auto& a : {QList<ReciboPrueba>{reciboUno()}, a50}) {
            const QByteArray b = escribirRemesa(nTipo, a);
            const QString f = grabarRemesa(d, QStringLiteral("r%1_%2.xml").arg(nTipo).arg(a.size()), b);
            const QString e = xmllintRemesa(f, &lHay);
            if (!lHay)
                GTEST_SKIP() << "xmllint no está instalado";
            EXPECT_TRUE(e.isEmpty()) << e.toStdString();
            EXPECT_TRUE(b.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
            EXPECT_TRUE(b.contains(QStringLiteral("<NbOfTxs>%1</NbOfTxs>").arg(a.size()).toLatin1()));
        }
    QByteArray c = escribirRemesa(3, a50), b2b = escribirRemesa(4, a50);
    EXPECT_NE(c, b2b);
    EXPECT_EQ(c.replace("<Cd>CORE</Cd>", "<Cd>B2B</Cd>"), b2b);
    // The sum of 50 amounts ending in .005, each rounded before adding.
    EXPECT_TRUE(escribirRemesa(3, a50).contains("<CtrlSum>1275.50</CtrlSum>"));
}

// A name full of markup stays well-formed and readable; accents and "ñ"
// are reduced, the rest escaped once.
TEST(FicherosRemesa, XmlEscapesEveryText)
{
    RelojRemesa oReloj;
    QTemporaryDir d;
    ReciboPrueba r = reciboUno(QString::fromUtf8("Peña & Hijos & Cía <x>"));
    r.cObserva = QStringLiteral("Fra. \"A\"/7 & 'B'");
    const QByteArray b = escribirRemesa(3, {r});
    EXPECT_TRUE(b.contains("<Nm>Pena &amp; Hijos &amp; Cia &lt;x&gt;</Nm>")) << b.toStdString();
    EXPECT_FALSE(b.contains("&amp;amp;"));
    bool lHay = true;
    const QString e = xmllintRemesa(grabarRemesa(d, QStringLiteral("esc.xml"), b), &lHay);
    if (!lHay)
        GTEST_SKIP() << "xmllint no está instalado";
    EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    EXPECT_EQ(TSepaXML::GETTEXTOPERMITIDO(QString::fromUtf8("ªÁrbol ºÑu\tx"), 70), QStringLiteral("Arbol Nu x"));
}

// A bank the BIC table does not know: no blank BIC anywhere. The XML says
// "NOTPROVIDED" and stays valid; the 19-14 debit record leaves its BIC blank.
TEST(FicherosRemesa, UnknownBankCodeNeverWritesABlankBic)
{
    RelojRemesa oReloj;
    QTemporaryDir d;
    ReciboPrueba r = reciboUno();
    r.cCuenta = QStringLiteral("99990001450000000001");
    const QString cPresentador = QStringLiteral("99990001450000000001");
    const QByteArray x = escribirRemesa(3, {r}, nullptr, nullptr, cPresentador);
    EXPECT_TRUE(x.contains("<Id>NOTPROVIDED</Id>")) << x.toStdString();
    EXPECT_FALSE(x.contains("<BIC>"));
    bool lHay = true;
    const QString e = xmllintRemesa(grabarRemesa(d, QStringLiteral("sinbic.xml"), x), &lHay);
    if (lHay) {
        EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    }
    const QList<QByteArray> s = registrosRemesa(escribirRemesa(2, {r}, nullptr, nullptr, cPresentador));
    EXPECT_EQ(posRemesa(s.at(2), 108, 118), QString(11, u' '));
}

// Amounts of any size reach the XML in full; a flat field that cannot hold
// an amount, or a negative amount, refuses the file with its reason.
TEST(FicherosRemesa, LargeAndNegativeAmounts)
{
    RelojRemesa oReloj;
    QTemporaryDir d;
    ReciboPrueba r = reciboUno();
    r.nImporte = TDecimal::val(QStringLiteral("123456789.125"));
    bool lOk = false;
    QString cError;
    const QByteArray x = escribirRemesa(3, {r}, &lOk, &cError);
    EXPECT_TRUE(lOk) << cError.toStdString();
    EXPECT_TRUE(x.contains("<InstdAmt Ccy=\"EUR\">123456789.13</InstdAmt>"));
    EXPECT_TRUE(x.contains("<CtrlSum>123456789.13</CtrlSum>"));
    bool lHay = true;
    const QString e = xmllintRemesa(grabarRemesa(d, QStringLiteral("grande.xml"), x), &lHay);
    if (lHay) {
        EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    }
    // 19-14 has room for it; Cuaderno 19 (10 digits of cents) has not.
    escribirRemesa(2, {r}, &lOk, &cError);
    EXPECT_TRUE(lOk);
    escribirRemesa(1, {r}, &lOk, &cError);
    EXPECT_FALSE(lOk);
    EXPECT_EQ(cError, Trecibo::MSG_NO_CABE.arg(QStringLiteral("123456789.13")));
    r.nImporte = TDecimal::val(QStringLiteral("99999999.99"));
    escribirRemesa(1, {r}, &lOk, &cError);
    EXPECT_TRUE(lOk);
    r.nImporte = TDecimal::val(QStringLiteral("-5"));
    for (int nTipo : {1, 2, 3}) {
        escribirRemesa(nTipo, {r}, &lOk, &cError);
        EXPECT_FALSE(lOk) << nTipo;
    }
}

// Random remittances: the totals of every format equal the sum of the
// rounded amounts, the counts follow the number of receipts, and every
// record keeps its length whatever the names hold.
TEST(FicherosRemesa, TotalsAndCountsOverRandomRemittances)
{
    RelojRemesa oReloj;
    QRandomGenerator g(13105);
    const QString cLetras = QString::fromUtf8("abcñÑáé&<>'\" xyzºª€");
    for (int nCaso = 0; nCaso < 30; ++nCaso) {
        const int n = 1 + g.bounded(60);
        QList<ReciboPrueba> a;
        TDecimal nSuma;
        for (int i = 0; i < n; ++i) {
            ReciboPrueba r = reciboUno();
            r.cNombre.clear();
            for (int k = 0, m = 1 + g.bounded(90); k < m; ++k)
                r.cNombre += cLetras.at(g.bounded(int(cLetras.size())));
            r.cNombre = u'N' + r.cNombre;
            r.nImporte = TDecimal(g.bounded(10000000)) / TDecimal(1000);
            nSuma += r.nImporte.round(2);
            a << r;
        }
        SCOPED_TRACE(n);
        const QString cCent = (nSuma * TDecimal(100)).toString(0);
        const QList<QByteArray> c19 = registrosRemesa(escribirRemesa(1, a));
        ASSERT_EQ(c19.size(), 4 + 2 * n);
        for (const QByteArray& r : c19)
            EXPECT_EQ(r.endsWith('\r') ? r.size() - 1 : r.size(), 162);
        EXPECT_EQ(posRemesa(c19.at(c19.size() - 2), 89, 98), cCent.rightJustified(10, u'0'));
        EXPECT_EQ(posRemesa(c19.at(c19.size() - 2), 115, 124).toInt(), 2 + 2 * n);
        EXPECT_EQ(posRemesa(c19.last(), 89, 98), cCent.rightJustified(10, u'0'));
        EXPECT_EQ(posRemesa(c19.last(), 105, 114).toInt(), n);
        EXPECT_EQ(posRemesa(c19.last(), 115, 124).toInt(), 4 + 2 * n);

        const QList<QByteArray> s = registrosRemesa(escribirRemesa(2, a));
        ASSERT_EQ(s.size(), n + 5);
        for (const QByteArray& r : s)
            EXPECT_EQ(r.endsWith('\r') ? r.size() - 1 : r.size(), 600);
        TDecimal nSuma03;
        for (int i = 2; i < 2 + n; ++i)
            nSuma03 += TDecimal::val(posRemesa(s.at(i), 89, 99)) / TDecimal(100);
        EXPECT_EQ(nSuma03, nSuma);
        EXPECT_EQ(posRemesa(s.at(n + 2), 46, 62), cCent.rightJustified(17, u'0'));
        EXPECT_EQ(posRemesa(s.at(n + 2), 71, 80).toInt(), n + 2);
        EXPECT_EQ(posRemesa(s.at(n + 3), 63, 72).toInt(), n + 3);
        EXPECT_EQ(posRemesa(s.last(), 3, 19), cCent.rightJustified(17, u'0'));
        EXPECT_EQ(posRemesa(s.last(), 28, 37).toInt(), n + 5);

        const QString x = QString::fromUtf8(escribirRemesa(3, a));
        const QString cSuma = nSuma.toString(2);
        EXPECT_EQ(x.count(QStringLiteral("<CtrlSum>") + cSuma + QStringLiteral("</CtrlSum>")), 2);
        EXPECT_EQ(x.count(QStringLiteral("<NbOfTxs>%1</NbOfTxs>").arg(n)), 2);
        EXPECT_EQ(x.count(QStringLiteral("<DrctDbtTxInf>")), n);
        TDecimal nSumaXml;
        const QRegularExpression re(QStringLiteral("<InstdAmt Ccy=\"EUR\">([0-9.]+)</InstdAmt>"));
        for (auto it = re.globalMatch(x); it.hasNext();)
            nSumaXml += TDecimal::val(it.next().captured(1));
        EXPECT_EQ(nSumaXml, nSuma);
    }
}

// Every IBAN, BIC and creditor identifier inside the files passes python-stdnum.
TEST(FicherosRemesa, IdentifiersInsideTheFilesPassStdnum)
{
    RelojRemesa oReloj;
    QTemporaryDir d;
    QList<ReciboPrueba> a;
    const QStringList aCuentas{kCuentaCliente, QStringLiteral("20385800566000123456"),
                               QStringLiteral("ES86 0049 1800 1612 3456 7890"), QStringLiteral("99990001450000000001")};
    for (int i = 0; i < 12; ++i) {
        ReciboPrueba r = reciboUno();
        r.cCodigo = QStringLiteral("C%1").arg(i);
        r.cCuenta = aCuentas.at(i % aCuentas.size());
        a << r;
    }
    QStringList aFicheros{grabarRemesa(d, QStringLiteral("a.q19"), escribirRemesa(1, {reciboUno()})),
                          grabarRemesa(d, QStringLiteral("b.q19"), escribirRemesa(2, a)),
                          grabarRemesa(d, QStringLiteral("c.xml"), escribirRemesa(3, a)),
                          grabarRemesa(d, QStringLiteral("d.xml"), escribirRemesa(4, {reciboUno()}))};
    bool lHay = true;
    const QString cSalida = stdnumFicheros(aFicheros, &lHay);
    if (!lHay)
        GTEST_SKIP() << "python3-stdnum no está instalado";
    EXPECT_TRUE(cSalida.startsWith(QStringLiteral("OK "))) << cSalida.toStdString();
    EXPECT_GT(cSalida.mid(3).toInt(), 40);
}

// The accounts checked before a file is written.
TEST(FicherosRemesa, AccountValidation)
{
    struct Caso {
        const char* cCuenta;
        bool lValida;
    };
    const QList<Caso> aCasos{
        {"21000418450200051332", true},        {"21000418460200051332", false},
        {"ES9121000418450200051332", true},    {"ES91 2100 0418 4502 0005 1332", true},
        {"ES9221000418450200051332", false},   {"DE89370400440532013000", true},
        {"DE89370400440532013001", false},     {"", false},
        {"2100041845020005133", false},        {"ES9121000418460200051332", false},
    };
    for (const Caso& c : aCasos)
        EXPECT_EQ(Trecibo::cuentaValida(QString::fromLatin1(c.cCuenta)), c.lValida) << c.cCuenta;
    EXPECT_EQ(Trecibo::ibanDe(kCuentaCliente), QStringLiteral("ES9121000418450200051332"));
    EXPECT_EQ(Trecibo::entidadDe(QStringLiteral("ES9121000418450200051332")), QStringLiteral("2100"));
}
