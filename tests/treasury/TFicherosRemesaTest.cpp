// The three bank-file writers of the remittances: golden files of one
// receipt of 12.34 (with an "ñ" in the name), record lengths in bytes, the
// fields at their positions, totals and record counts over random
// remittances, the XML against the public pain.008.001.02 schema (xmllint),
// escaping, unknown BICs, large and negative amounts, and every IBAN, BIC and
// creditor identifier inside the files checked by python-stdnum. The flat
// layouts have no public schema: their positions are checked against our own
// record layouts only.
#include "FicherosBancoPrueba.h"
#include "base/TCodec1252.h"
#include "base/TFechas.h"
#include "base/TProcesoHijo.h"
#include "treasury/Trecibo.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include "RutasPrueba.h"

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
    return (rutas::pruebas() + QStringLiteral("/treasury/datos/")) + c;
}

QString grabarRemesa(const QTemporaryDir& d, const QString& cNombre, const QByteArray& b)
{
    const QString f = d.filePath(cNombre);
    QFile x(f);
    EXPECT_TRUE(x.open(QIODevice::WriteOnly));
    x.write(b);
    return f;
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

// The file identification with its five digits of the instant (which tell
// files of the same second apart) as "#####", so golden files compare.
QByteArray sinInstante(QByteArray b)
{
    static const QRegularExpression re(QStringLiteral("(PRE[0-9]{14})[0-9]{5}(REMESA)"));
    return QString::fromLatin1(b).replace(re, QStringLiteral("\\1#####\\2")).toLatin1();
}

// Compares with the golden file; VANTORA_GRABAR_DORADOS=1 writes it instead.
void doradoRemesa(const QString& cNombre, const QByteArray& b)
{
    const QString f = rutaDatosRemesa(cNombre);
    if (qEnvironmentVariableIsSet("VANTORA_GRABAR_DORADOS")) {
        QFile x(f);
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        x.write(sinInstante(b));
        return;
    }
    QFile x(f);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly)) << f.toStdString();
    EXPECT_EQ(x.readAll(), sinInstante(b)) << cNombre.toStdString();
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
            const QString e = FALLOSXMLREMESA(b, &lHay);
            if (!lHay)
                GTEST_SKIP() << "xmllint no está instalado";
            EXPECT_TRUE(e.isEmpty()) << e.toStdString();
            EXPECT_TRUE(b.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
            EXPECT_TRUE(b.contains(QStringLiteral("<NbOfTxs>%1</NbOfTxs>").arg(a.size()).toLatin1()));
        }
    QByteArray c = sinInstante(escribirRemesa(3, a50)), b2b = sinInstante(escribirRemesa(4, a50));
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
    ReciboPrueba r = reciboUno(QString::fromUtf8("Peña & Hijos & Cía <x>"));
    r.cObserva = QStringLiteral("Fra. \"A\"/7 & 'B'");
    const QByteArray b = escribirRemesa(3, {r});
    EXPECT_TRUE(b.contains("<Nm>Pena &amp; Hijos &amp; Cia &lt;x&gt;</Nm>")) << b.toStdString();
    EXPECT_FALSE(b.contains("&amp;amp;"));
    bool lHay = true;
    const QString e = FALLOSXMLREMESA(b, &lHay);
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
    ReciboPrueba r = reciboUno();
    r.cCuenta = QStringLiteral("99990001450000000001");
    const QString cPresentador = QStringLiteral("99990001450000000001");
    const QByteArray x = escribirRemesa(3, {r}, nullptr, nullptr, cPresentador);
    EXPECT_TRUE(x.contains("<Id>NOTPROVIDED</Id>")) << x.toStdString();
    EXPECT_FALSE(x.contains("<BIC>"));
    bool lHay = true;
    const QString e = FALLOSXMLREMESA(x, &lHay);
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
    ReciboPrueba r = reciboUno();
    r.nImporte = TDecimal::val(QStringLiteral("123456789.125"));
    bool lOk = false;
    QString cError;
    const QByteArray x = escribirRemesa(3, {r}, &lOk, &cError);
    EXPECT_TRUE(lOk) << cError.toStdString();
    EXPECT_TRUE(x.contains("<InstdAmt Ccy=\"EUR\">123456789.13</InstdAmt>"));
    EXPECT_TRUE(x.contains("<CtrlSum>123456789.13</CtrlSum>"));
    bool lHay = true;
    const QString e = FALLOSXMLREMESA(x, &lHay);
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
// record keeps its length and the allowed characters whatever the names hold
// (line breaks, tabs, emoji and halves of them among them); every fifth XML
// goes through the schema.
TEST(FicherosRemesa, TotalsAndCountsOverRandomRemittances)
{
    RelojRemesa oReloj;
    QRandomGenerator g(13105);
    const QString cLetras = QString::fromUtf8("abcñÑáé&<>'\" xyzºª€\t\r\n😀çÇ_@");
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
        EXPECT_EQ(FALLOSFICHEROPLANO(escribirRemesa(1, a), 162), QStringList());
        EXPECT_EQ(posRemesa(c19.at(c19.size() - 2), 89, 98), cCent.rightJustified(10, u'0'));
        EXPECT_EQ(posRemesa(c19.at(c19.size() - 2), 115, 124).toInt(), 2 + 2 * n);
        EXPECT_EQ(posRemesa(c19.last(), 89, 98), cCent.rightJustified(10, u'0'));
        EXPECT_EQ(posRemesa(c19.last(), 105, 114).toInt(), n);
        EXPECT_EQ(posRemesa(c19.last(), 115, 124).toInt(), 4 + 2 * n);

        const QList<QByteArray> s = registrosRemesa(escribirRemesa(2, a));
        ASSERT_EQ(s.size(), n + 5);
        EXPECT_EQ(FALLOSFICHEROPLANO(escribirRemesa(2, a), 600), QStringList());
        TDecimal nSuma03;
        for (int i = 2; i < 2 + n; ++i)
            nSuma03 += TDecimal::val(posRemesa(s.at(i), 89, 99)) / TDecimal(100);
        EXPECT_EQ(nSuma03, nSuma);
        EXPECT_EQ(posRemesa(s.at(n + 2), 46, 62), cCent.rightJustified(17, u'0'));
        EXPECT_EQ(posRemesa(s.at(n + 2), 71, 80).toInt(), n + 2);
        EXPECT_EQ(posRemesa(s.at(n + 3), 63, 72).toInt(), n + 3);
        EXPECT_EQ(posRemesa(s.last(), 3, 19), cCent.rightJustified(17, u'0'));
        EXPECT_EQ(posRemesa(s.last(), 28, 37).toInt(), n + 5);

        const QByteArray bXml = escribirRemesa(3, a);
        if (nCaso % 5 == 0) {
            EXPECT_EQ(FALLOSXMLREMESA(bXml), QString());
        }
        const QString x = QString::fromUtf8(bXml);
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

// What the bank files may hold: the SEPA basic Latin set, with Ñ ñ Ç ç in the
// flat files; accents reduced, control characters and line breaks blanks,
// what has no plain form left out.
TEST(FicherosRemesa, CharactersTheBankAllows)
{
    struct Caso {
        QString cTexto, cPlano, cXml;
    };
    const QList<Caso> aCasos{
        {QString::fromUtf8("Peña\r\nHijos,\tS.L."), QString::fromUtf8("Peña Hijos, S.L."), "Pena Hijos, S.L."},
        {QString::fromUtf8("Ærø Ünïcödé Çà ß ﬁn"), QString::fromUtf8("AEro Unicode Ça ss fin"), "AEro Unicode Ca ss fin"},
        {QString::fromUtf8("Ruiz & Hijos <x> \"y\" 'z'"), "Ruiz Hijos x y 'z'", "Ruiz & Hijos <x> \"y\" 'z'"},
        {QString::fromUtf8("Nº 1, 2ª planta"), "N 1, 2 planta", "N 1, 2 planta"},
        {QString::fromUtf8("Café 😀 Bar"), "Cafe Bar", "Cafe Bar"},
        {QString::fromUtf8("“Cita” — 10 € …"), "'Cita' - 10 EUR ...", "'Cita' - 10 EUR ..."},
        {QStringLiteral("a\x01\x7f") + QChar(0x2028) + QChar(0x00A0) + QChar(0xD800) + "b", "a b", "a b"},
        {QStringLiteral("x@y_z#1;2=3*4"), "x y z 1 2 3 4", "x y z 1 2 3 4"},
    };
    for (const Caso& c : aCasos) {
        EXPECT_EQ(Trecibo::textoPermitido(c.cTexto, false), c.cPlano) << c.cTexto.toStdString();
        EXPECT_EQ(Trecibo::textoPermitido(c.cTexto, true), c.cXml) << c.cTexto.toStdString();
    }
    // Cut by characters: an emoji at the cut point is gone, never halved.
    const QString cLargo = QString(69, u'a') + QString::fromUtf8("😀b");
    EXPECT_EQ(TSepaXML::GETTEXTOPERMITIDO(cLargo, 70), QString(69, u'a') + u'b');
    EXPECT_EQ(Trecibo::campo(QString(39, u'a') + QString::fromUtf8("😀ñ"), 40), QByteArray(39, 'a') + "\xf1");
}

// Hostile customer data (line breaks, tabs, emoji at the cut points, control
// characters, very long names, accents and symbols) in names, addresses and
// remarks: every file is still sound. The flat files keep one record per
// line, each its length and only allowed bytes; the XML validates against
// the schema with every text in the character set.
TEST(FicherosRemesa, HostileTextsKeepEveryFileSound)
{
    RelojRemesa oReloj;
    const QStringList aTextos{
        QString::fromUtf8("Peña\r\nHijos, S.L."),
        QStringLiteral("Tab\tSeparado\tpor\ttabuladores"),
        QStringLiteral("Linea\nrota\rdos veces"),
        QString(69, u'a') + QString::fromUtf8("😀b"),
        QString(39, u'b') + QString::fromUtf8("😀c"),
        QString(139, u'c') + QString::fromUtf8("😀d"),
        QString::fromUtf8("Ñandú ").repeated(90),
        QString::fromUtf8("Ærøskøbing Ünïcödé Çà ß ﬁ"),
        QStringLiteral("\x01\x02\x7f control"),
        QStringLiteral("roto ") + QChar(0xD800) + QStringLiteral(" y ") + QChar(0xDC00),
        QStringLiteral("sep") + QChar(0x2028) + QStringLiteral("linea") + QChar(0x2029),
        QString::fromUtf8("& < > \" ' ª º € “”"),
        QString::fromUtf8("😀 Bar 😀"),
    };
    QList<ReciboPrueba> a;
    for (int i = 0; i < aTextos.size(); ++i) {
        ReciboPrueba r = reciboUno(aTextos.at(i));
        r.cCodigo = QStringLiteral("C%1").arg(i);
        r.cDireccion = aTextos.at((i + 1) % aTextos.size());
        r.cPoblacion = aTextos.at((i + 2) % aTextos.size());
        r.cObserva = aTextos.at((i + 3) % aTextos.size());
        a << r;
    }
    // A remark of no allowed character: the XML leaves the optional
    // remittance information out.
    a[1].cObserva = QString::fromUtf8("😀😀");
    const int n = int(a.size());
    struct Formato {
        int nTipo, nLargo, nRegistros;
    };
    for (const Formato& f : {Formato{1, 162, 4 + 2 * n}, Formato{2, 600, n + 5}}) {
        SCOPED_TRACE(f.nTipo);
        bool lOk = false;
        QString cError;
        const QByteArray b = escribirRemesa(f.nTipo, a, &lOk, &cError);
        ASSERT_TRUE(lOk) << cError.toStdString();
        EXPECT_EQ(FALLOSFICHEROPLANO(b, f.nLargo), QStringList());
        EXPECT_EQ(int(b.count("\r\n")) + 1, f.nRegistros);
    }
    // The name of the first receipt, whole and on its line.
    const QList<QByteArray> c19 = registrosRemesa(escribirRemesa(1, a));
    EXPECT_EQ(posRemesa(c19.at(2), 29, 68), QString::fromUtf8("Peña Hijos, S.L.").leftJustified(40));
    for (int nTipo : {3, 4}) {
        SCOPED_TRACE(nTipo);
        bool lOk = false;
        QString cError;
        const QByteArray b = escribirRemesa(nTipo, a, &lOk, &cError);
        ASSERT_TRUE(lOk) << cError.toStdString();
        EXPECT_EQ(FALLOSXMLREMESA(b), QString());
        EXPECT_EQ(b.count("<DrctDbtTxInf>"), n);
        EXPECT_TRUE(b.contains("<Nm>Pena Hijos, S.L.</Nm>"));
        EXPECT_TRUE(b.contains("<Nm>" + QByteArray(69, 'a') + "b</Nm>"));
    }
}

// A text the XML writer cannot write fails the file, with a message naming
// the receipt, and leaves no file: neither a new one nor a changed old one.
TEST(FicherosRemesa, XmlWriterErrorFailsTheFileAndLeavesNone)
{
    RelojRemesa oReloj;
    QTemporaryDir d;
    const QString cNuevo = d.filePath(QStringLiteral("nuevo.xml"));
    const QString cViejo = d.filePath(QStringLiteral("viejo.xml"));
    QFile v(cViejo);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("ANTERIOR");
    v.close();
    for (const QString& f : {cNuevo, cViejo}) {
        SCOPED_TRACE(f.toStdString());
        TSepaXML w(1);
        w.cFilecli = f;
        w.nRemesa = 1;
        w.cIdent = QStringLiteral("B12345678");
        w.cSufijo = QStringLiteral("000");
        w.cRSocial = QStringLiteral("Carnes Vantora S.L.");
        w.cCCord = kCuentaPresentador;
        w.nTotalPrevisto = TDecimal(1);
        w.nRecibosPrevisto = 1;
        w.Cab1();
        // An account that holds half a character: the writer cannot write it.
        w.IndObl(QStringLiteral("C7"), QStringLiteral("Cliente"), QStringLiteral("ES91") + QChar(0xD800),
                 TDecimal(1), QStringLiteral("Fra. A/1"), QDate(2026, 4, 1));
        EXPECT_FALSE(w.End());
        EXPECT_EQ(w.cError, Trecibo::MSG_XML_RECIBO.arg(QStringLiteral("C7")));
    }
    EXPECT_FALSE(QFile::exists(cNuevo));
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("ANTERIOR"));
    // Nor is a message without its header taken for a file.
    TSepaXML w(1);
    w.cFilecli = cNuevo;
    EXPECT_FALSE(w.End());
    EXPECT_EQ(w.cError, Trecibo::MSG_XML_CABECERA);
    EXPECT_FALSE(QFile::exists(cNuevo));
    // A name of no character the bank admits is no name: the file fails.
    bool lOk = true;
    QString cError;
    escribirRemesa(3, {reciboUno(QString::fromUtf8("😀😀😀"))}, &lOk, &cError);
    EXPECT_FALSE(lOk);
    EXPECT_EQ(cError, Trecibo::MSG_XML_SIN_NOMBRE.arg(QStringLiteral("del recibo de C1")));
}

// Three files of one remittance made in a row, within one second and even at
// one fixed instant, carry three different message identifications; so do
// the file identifications of the 19-14 files.
TEST(FicherosRemesa, FilesMadeInARowHaveTheirOwnIdentification)
{
    for (const bool lFijo : {true, false}) {
        SCOPED_TRACE(lFijo ? "reloj fijo" : "reloj real");
        std::unique_ptr<RelojRemesa> oReloj;
        if (lFijo)
            oReloj = std::make_unique<RelojRemesa>();
        QSet<QString> aMsgId, aIdFichero;
        const QRegularExpression re(QStringLiteral("<MsgId>([^<]*)</MsgId>"));
        for (int i = 0; i < 3; ++i) {
            const QString x = QString::fromUtf8(escribirRemesa(3, {reciboUno()}));
            const QString cId = re.match(x).captured(1);
            EXPECT_EQ(cId.size(), 35) << cId.toStdString();
            EXPECT_TRUE(x.contains(QStringLiteral("<PmtInfId>") + cId + QStringLiteral("</PmtInfId>")));
            aMsgId << cId;
            aIdFichero << posRemesa(registrosRemesa(escribirRemesa(2, {reciboUno()})).at(0), 124, 158);
        }
        EXPECT_EQ(aMsgId.size(), 3);
        EXPECT_EQ(aIdFichero.size(), 3);
    }
}

// Every transaction names the debtor's bank: the BIC of its Spanish bank
// code, or "NOTPROVIDED" for a code the table does not know or a foreign
// account; never an empty agent.
TEST(FicherosRemesa, DebtorAgentInEveryTransaction)
{
    RelojRemesa oReloj;
    struct Caso {
        QString cCuenta, cAgente;
    };
    const QList<Caso> aCasos{
        {kCuentaCliente, QStringLiteral("BIC:CAIXESBBXXX")},
        {QStringLiteral("ES91 2100 0418 4502 0005 1332"), QStringLiteral("BIC:CAIXESBBXXX")},
        {QStringLiteral("00491800161234567890"), QStringLiteral("BIC:BSCHESMMXXX")},
        {QStringLiteral("99990001450000000001"), QStringLiteral("Othr:NOTPROVIDED")},
        {QStringLiteral("DE89370400440532013000"), QStringLiteral("Othr:NOTPROVIDED")},
    };
    QList<ReciboPrueba> a;
    for (const Caso& c : aCasos) {
        ReciboPrueba r = reciboUno();
        r.cCodigo = QStringLiteral("C%1").arg(a.size());
        r.cCuenta = c.cCuenta;
        a << r;
    }
    const QByteArray b = escribirRemesa(3, a);
    EXPECT_EQ(FALLOSXMLREMESA(b), QString());
    // "BIC:x" or "Othr:x" of each transaction's agent, in order; an agent of
    // any other shape (an empty one) is not matched and the lists differ.
    QStringList aAgentes;
    const QRegularExpression re(QStringLiteral("<DbtrAgt>\\s*<FinInstnId>\\s*(?:<BIC>([^<]*)</BIC>|<Othr>\\s*<Id>([^<]*)"
                                               "</Id>\\s*</Othr>)\\s*</FinInstnId>\\s*</DbtrAgt>"));
    for (auto it = re.globalMatch(QString::fromUtf8(b)); it.hasNext();) {
        const auto m = it.next();
        aAgentes << (m.captured(1).isEmpty() ? QStringLiteral("Othr:") + m.captured(2) : QStringLiteral("BIC:") + m.captured(1));
    }
    EXPECT_EQ(b.count("<DbtrAgt>"), aCasos.size());
    QStringList aEsperados;
    for (const Caso& c : aCasos)
        aEsperados << c.cAgente;
    EXPECT_EQ(aAgentes, aEsperados);
}

// A presenter or debtor name of no character the banks allow (only emoji,
// only Chinese) is no name: each writer refuses the file with the same
// message, and writes nothing.
TEST(FicherosRemesa, NombreSinCaracteresAdmitidosRechazaElFichero)
{
    RelojRemesa oReloj;
    struct Caso {
        const char* cPresentador;
        const char* cDeudor;
        QString cError;
    };
    const Caso aCasos[] = {
        {"😀😀", "Bar Pepe", Trecibo::MSG_XML_SIN_NOMBRE.arg(QStringLiteral("del presentador"))},
        {"Carnes Vantora S.L.", "北京烤鸭", Trecibo::MSG_XML_SIN_NOMBRE.arg(QStringLiteral("del recibo de C1"))},
    };
    for (const Caso& k : aCasos) {
        for (int nTipo : {1, 2, 3}) {
            SCOPED_TRACE(std::string(k.cDeudor) + " " + std::to_string(nTipo));
            QTemporaryDir d;
            std::unique_ptr<Trecibo> w;
            if (nTipo == 1)
                w = std::make_unique<Trecibo>(1);
            else if (nTipo == 2)
                w = std::make_unique<TreciboSEPA19>(1);
            else
                w = std::make_unique<TSepaXML>(1);
            w->cFilecli = d.filePath(QStringLiteral("remesa"));
            w->nRemesa = 1;
            w->cIdent = QStringLiteral("B12345678");
            w->cSufijo = QStringLiteral("000");
            w->cRSocial = QString::fromUtf8(k.cPresentador);
            w->dFecha = QDate(2026, 3, 10);
            w->dFcargo = QDate(2026, 3, 20);
            w->cCCord = kCuentaPresentador;
            w->cEntidadr = Trecibo::entidadDe(kCuentaPresentador);
            w->nTotalPrevisto = TDecimal(1);
            w->nRecibosPrevisto = 1;
            w->Cab1();
            w->Cab2();
            w->IndObl(QStringLiteral("C1"), QString::fromUtf8(k.cDeudor), kCuentaCliente, TDecimal(1),
                      QStringLiteral("Fra. A/1"), QDate(2026, 4, 30));
            w->IndOpc(QStringLiteral("C1"), QString::fromUtf8(k.cDeudor), QString(), QString(), QString());
            EXPECT_FALSE(w->End());
            EXPECT_EQ(w->cError, k.cError);
            EXPECT_FALSE(QFile::exists(w->cFilecli));
        }
    }
}

// A receipt without a mandate date is signed on the earliest of its due
// date, the file's date and the collection date: never after the bank
// collects it.
TEST(FicherosRemesa, SinFechaDeMandatoLaFirmaNoEsPosteriorAlCobro)
{
    RelojRemesa oReloj;
    const struct {
        QDate fVto;
        const char* cFirma;
    } aCasos[] = {
        {QDate(2026, 4, 30), "20260310"}, // due after the collection
        {QDate(2026, 3, 1), "20260301"},  // due before the file
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cFirma);
        for (int nTipo : {2, 3}) {
            std::unique_ptr<Trecibo> w;
            if (nTipo == 2)
                w = std::make_unique<TreciboSEPA19>(1);
            else
                w = std::make_unique<TSepaXML>(1);
            w->nRemesa = 1;
            w->cIdent = QStringLiteral("B12345678");
            w->cSufijo = QStringLiteral("000");
            w->cRSocial = QStringLiteral("Carnes Vantora S.L.");
            w->dFecha = QDate(2026, 3, 10);
            w->dFcargo = QDate(2026, 3, 20);
            w->cCCord = kCuentaPresentador;
            w->nTotalPrevisto = TDecimal(1);
            w->nRecibosPrevisto = 1;
            w->Cab1();
            w->Cab2();
            w->IndObl(QStringLiteral("C1"), QStringLiteral("Bar Pepe"), kCuentaCliente, TDecimal(1),
                      QStringLiteral("Fra. A/1"), k.fVto);
            ASSERT_TRUE(w->End()) << w->cError.toStdString();
            const QByteArray b = w->contenido();
            if (nTipo == 2) {
                EXPECT_EQ(posRemesa(registrosRemesa(b).at(2), 100, 107), QString::fromLatin1(k.cFirma));
            } else {
                const QString f = QString::fromLatin1(k.cFirma);
                const QString cIso = f.left(4) + u'-' + f.mid(4, 2) + u'-' + f.mid(6, 2);
                EXPECT_TRUE(b.contains(("<DtOfSgntr>" + cIso + "</DtOfSgntr>").toUtf8())) << b.toStdString();
            }
        }
    }
}
