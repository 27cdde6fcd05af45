/*
 * Validates a bank account value as either a 20-digit Spanish account code or an IBAN, and works
 * out IBAN check digits. restoIban does the remainder-97 arithmetic one character at a time, so
 * the long number never has to fit in an int. DIGITOSIBAN feeds it the account with "00" as check
 * digits. VALIDACUENTABANCO checks the shape first. For a Spanish IBAN it then checks the account
 * code's control digits through TPublic::DCbanco, and last the IBAN's own remainder.
 */
#include "clinic/TCuentaBanco.h"

#include "shell/TPublic.h"

#include <QRegularExpression>

namespace {

bool soloDigitos(const QString& c)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(c).hasMatch();
}

// Remainder 97 of an IBAN moved to its end, letters as 10..35.
int restoIban(const QString& cIban)
{
    const QString c = cIban.mid(4) + cIban.left(4);
    int nResto = 0;
    for (QChar ch : c) {
        const int v = ch.isDigit() ? ch.digitValue() : ch.unicode() - u'A' + 10;
        // A letter is worth two decimal digits ("E" is 14), so the running remainder shifts by 100
        // instead of 10. Keeping it below 97 lets nResto * 100 + 35 fit easily in an int.
        nResto = (v >= 10 ? nResto * 100 + v : nResto * 10 + v) % 97;
    }
    return nResto;
}

} // namespace

QString DIGITOSIBAN(const QString& cIban)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z]{2}[0-9A-Z]{2,}$"));
    const QString c = cIban.toUpper();
    if (!re.match(c).hasMatch())
        return QString();
    // The check digits are 98 minus the remainder taken with "00" in their place. A remainder of
    // 91 gives 7, which is padded to "07".
    return QString::number(98 - restoIban(c.left(2) + QStringLiteral("00") + c.mid(4))).rightJustified(2, u'0');
}

TCuentaBanco VALIDACUENTABANCO(const QString& cValor)
{
    QString c = cValor.toUpper();
    c.remove(u' ');
    if (c.isEmpty())
        return {};
    TCuentaBanco r;
    if (c.at(0).isLetter()) {
        static const QRegularExpression reIban(QStringLiteral("^[A-Z]{2}[0-9]{2}[0-9A-Z]{11,30}$"));
        // Computed before the shape test, but returned only when the final remainder check fails.
        const QString cDigitosIban = DIGITOSIBAN(c);
        if (!reIban.match(c).hasMatch()) {
            r.lOk = false;
            return r;
        }
        // A Spanish IBAN holds a whole account code, whose own digits come first.
        if (c.startsWith(QStringLiteral("ES"))) {
            const QString cCcc = c.mid(4);
            if (cCcc.size() != 20 || !soloDigitos(cCcc)) {
                r.lOk = false;
                return r;
            }
            const QString cDc = TPublic::DCbanco(cCcc);
            // The account code's control digits sit at indexes 8 and 9, after the 4-digit bank and
            // the 4-digit branch.
            if (cCcc.mid(8, 2) != cDc) {
                r.lOk = false;
                r.cDigitos = cDc;
                return r;
            }
        }
        // A correct IBAN, with its check digits moved to the end, leaves remainder 1.
        if (restoIban(c) != 1) {
            r.lOk = false;
            r.cDigitos = cDigitosIban;
        }
        return r;
    }
    if (c.size() != 20 || !soloDigitos(c)) {
        r.lOk = false;
        return r;
    }
    const QString cDc = TPublic::DCbanco(c);
    if (c.mid(8, 2) != cDc) {
        r.lOk = false;
        r.cDigitos = cDc;
    }
    return r;
}
