// Bank identifiers against python-stdnum: IBANs made from random valid
// account numbers pass its IBAN check and every single-digit change fails;
// the creditor identifier, BICs, and the date and time texts.
#include "base/TFechas.h"
#include "base/TProcesoHijo.h"
#include "shell/TPublic.h"
#include "treasury/TIdentificadoresBanco.h"
#include "treasury/TMantBancos.h"
#include "treasury/Trecibo.h"
#include "support/GuionPrueba.h"
#include "RutasPrueba.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// One answer per line of input, "1" valid or "0" not, from python-stdnum.
QStringList stdnum(const QString& cModulo, const QStringList& aNumeros, bool* lHay)
{
    TProcesoHijo py("/usr/bin/python3", {"-c", "import sys, importlib\nm = importlib.import_module('stdnum." + cModulo +
                                                   "')\nfor l in sys.stdin.read().split():\n"
                                                   "    print(1 if m.is_valid(l) else 0)\n"});
    py.cEntrada = aNumeros.join('\n').toLatin1();
    *lHay = py.ejecutar() && py.nCodigo == 0;
    return QString::fromLatin1(py.cSalida).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(IdentificadoresBanco, IbanOfValidAccountsPassesStdnumAndDigitChangesFail)
{
    QRandomGenerator g(13103);
    QStringList aIban, aMal;
    for (int i = 0; i < 200; ++i) {
        QString e, o, c;
        for (int k = 0; k < 4; ++k)
            e += QChar('0' + g.bounded(10));
        for (int k = 0; k < 4; ++k)
            o += QChar('0' + g.bounded(10));
        for (int k = 0; k < 10; ++k)
            c += QChar('0' + g.bounded(10));
        const QString cCcc = e + o + TPublic::DCbanco(QString(), e, o, c) + c;
        const QString cIban = QStringLiteral("ES") + DCBANCOIBAN(cCcc) + cCcc;
        EXPECT_EQ(IBANDECCC(cCcc), cIban);
        aIban << cIban;
        // One digit of the IBAN changed (check digits or account).
        QString m = cIban;
        const int nPos = 2 + g.bounded(22);
        m[nPos] = QChar('0' + (m[nPos].digitValue() + 1 + g.bounded(9)) % 10);
        aMal << m;
    }
    bool lHay = false;
    const QStringList aBien = stdnum("iban", aIban, &lHay);
    if (!lHay)
        GTEST_SKIP() << "python3-stdnum no está instalado";
    const QStringList aFallan = stdnum("iban", aMal, &lHay);
    ASSERT_EQ(aBien.size(), aIban.size());
    ASSERT_EQ(aFallan.size(), aMal.size());
    for (int i = 0; i < aIban.size(); ++i) {
        EXPECT_EQ(aBien.at(i), "1") << aIban.at(i).toStdString();
        EXPECT_EQ(aFallan.at(i), "0") << aMal.at(i).toStdString();
    }
}

TEST(IdentificadoresBanco, KnownAccountsAndSmallRemainders)
{
    EXPECT_EQ(TPublic::DCbanco("12345678010123456789"), "01");
    EXPECT_NE(TPublic::DCbanco("12345678020123456789"), "02");
    EXPECT_EQ(DCBANCOIBAN("12345678010123456789"), "58");
    // Remainders that fall below 10 on the way: the piece-wise result equals
    // the result over the whole number (a mod 97 of the full digits here).
    for (const char* c : {"00000000000000000000", "00000097000000000097", "00000001000000000001", "97979797979797979797"}) {
        const QString cCcc = QString::fromLatin1(c);
        int n = 0;
        for (const QChar ch : cCcc + QStringLiteral("142800"))
            n = (n * 10 + ch.digitValue()) % 97;
        EXPECT_EQ(DCBANCOIBAN(cCcc), QString::number(98 - n).rightJustified(2, u'0')) << c;
    }
}

TEST(IdentificadoresBanco, CreditorIdentifierBicAndDates)
{
    const QString cId = ID_NAME("ES", "000", "B12345678");
    EXPECT_EQ(cId, QStringLiteral("ES97000B12345678").leftJustified(35, u' '));
    EXPECT_EQ(cId.size(), 35);
    bool lHay = false;
    const QStringList a = stdnum("eu.at_02", {cId.trimmed(), ID_NAME("ES", "001", "A58818501").trimmed(),
                                              ID_NAME("ES", "000", "12345678Z").trimmed()},
                                 &lHay);
    if (lHay) {
        EXPECT_EQ(a, (QStringList{"1", "1", "1"}));
    }
    for (const auto& [cCodigo, cBic] : {std::pair{"0003", "BDEPESM1XXX"}, std::pair{"0019", "DEUTESBBXXX"},
                                        std::pair{"0024", "BALEES22XXX"}, std::pair{"9000", "ESPBESMMXXX"},
                                        std::pair{"2100", "CAIXESBBXXX"}})
        EXPECT_EQ(GETBIC(QString::fromLatin1(cCodigo)), QString::fromLatin1(cBic));
    // An unknown code has no BIC: nothing, never blanks.
    EXPECT_EQ(GETBIC("0001"), QString());
    EXPECT_EQ(GETBIC(""), QString());

    TReloj::fijar(QDateTime(QDate(2026, 3, 9), QTime(8, 5, 6)));
    ID_FILE("X"); // another instant: the count of the next one starts again
    TReloj::fijar(QDateTime(QDate(2026, 3, 9), QTime(8, 5, 7, 250)));
    const QLocale antes;
    EXPECT_EQ(FDATE(), "20260309");
    EXPECT_EQ(SDATE(), "2026-03-09");
    EXPECT_EQ(FDATE(QDate(2025, 12, 31)), "20251231");
    EXPECT_EQ(SDATE(QDate(2025, 1, 2)), "2025-01-02");
    EXPECT_EQ(CTIME(), "080507");
    // Identifications of one instant still differ: milliseconds and a count.
    EXPECT_EQ(ID_FILE("REM1"), QStringLiteral("PRE20260309080507") + "25000" + QStringLiteral("REM1").leftJustified(13));
    EXPECT_EQ(ID_FILE("REM1"), QStringLiteral("PRE20260309080507") + "25001" + QStringLiteral("REM1").leftJustified(13));
    EXPECT_EQ(ID_FILE("REM1").size(), 35);
    EXPECT_EQ(QLocale().name(), antes.name());
    TReloj::fijar(QDateTime());
}

// Every bank of the Bank of Spain's register gives its BIC of 11 characters
// (an 8-character one ends in "XXX"), so that the remittance files carry it
// whatever the customer's bank. Code 0024 keeps the BIC the files have always
// sent for it.
TEST(IdentificadoresBanco, CadaBancoDelRegistroTieneSuBic)
{
    QFile f(rutas::pruebas() + QStringLiteral("/treasury/datos/bic-es.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    int nCodigos = 0;
    while (!f.atEnd()) {
        const QString l = QString::fromUtf8(f.readLine()).trimmed();
        if (l.isEmpty() || l.startsWith(u'#'))
            continue;
        const QStringList a = l.split(u'\t');
        ASSERT_EQ(a.size(), 2) << l.toStdString();
        ++nCodigos;
        if (a[0] == u"0024")
            continue;
        EXPECT_EQ(GETBIC(a[0]), a[1].leftJustified(11, u'X')) << a[0].toStdString();
    }
    EXPECT_EQ(nCodigos, 384);
    EXPECT_EQ(GETBIC("0024"), QStringLiteral("BALEES22XXX"));
    EXPECT_EQ(GETBIC("9000"), QStringLiteral("ESPBESMMXXX"));
}

// Digits of other scripts are digits to Unicode, not to a bank: an IBAN or
// an account written in Arabic-Indic or full-width digits never passes, even
// when the same digits in ASCII would.
TEST(IdentificadoresBanco, SoloCifrasAscii)
{
    const auto escritura = [](const QString& c, char16_t cero) {
        QString r;
        for (const QChar ch : c)
            r += ch.unicode() >= u'0' && ch.unicode() <= u'9' ? QChar(char16_t(cero + (ch.unicode() - u'0'))) : ch;
        return r;
    };
    const QString cIban = QStringLiteral("ES9121000418450200051332");
    const QString cCcc = QStringLiteral("21000418450200051332");
    ASSERT_EQ(resto97(cIban.mid(4) + cIban.left(4), false), 1);
    ASSERT_TRUE(Trecibo::cuentaValida(cIban));
    GuionPrueba ui;
    for (const char16_t cero : {u'\u0660', u'\u06F0', u'\uFF10', u'\u0966'}) {
        SCOPED_TRACE(int(cero));
        const QString cOtra = escritura(cIban, cero);
        EXPECT_EQ(resto97(cOtra.mid(4) + cOtra.left(4), false), -1);
        // Skipping what is not a digit or a letter leaves only the country.
        EXPECT_EQ(resto97(cOtra.mid(4) + cOtra.left(4)), resto97(QStringLiteral("ES")));
        EXPECT_FALSE(Trecibo::cuentaValida(cOtra));
        EXPECT_FALSE(Trecibo::cuentaValida(escritura(cCcc, cero)));
        ui.olvidar();
        EXPECT_FALSE(TMantBancos::validCuenta(escritura(cCcc, cero)));
        EXPECT_TRUE(ui.vio(TMantBancos::MSG_ERRONEA));
    }
}
