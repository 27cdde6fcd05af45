/*
 * Parses an edit picture into upper-case function letters and a template, and decides whether the
 * template is a number picture with counts of integer and decimal digit positions. The number
 * helpers and TValidadorNumero use those counts and the picture's decimal separator.
 * TValidadorTexto checks typed text against the template one position at a time and inserts
 * literals as the user types. For "@R" text pictures, quitarLiterales strips the literals from the
 * stored value and ponerLiterales puts them back for display.
 */
#include "ui/TMascara.h"

// Example "@E 999,999.99": "E" is the function, the template "999,999.99" gives nEnteros 6 and
// nDecimales 2, and the picture is numeric. "@R 9999-9999" counts its digits too, but "R" makes it
// text, so both counts go back to 0. "!!!!" or "XX" have no digit position, so the whole template
// lies outside the digit run and its letters or "!" make it text.
TMascara TMascara::analizar(const QString& cPicture)
{
    TMascara m;
    QString c = cPicture;
    // Functions: "@E", "@EZ", "@Z @E 999" ... every "@word" before the template.
    while (c.trimmed().startsWith(u'@')) {
        c = c.trimmed();
        int nFin = c.indexOf(u' ');
        // "@EZ" with no blank gives nFin -1, so mid(1, -1) takes "EZ" whole and the remaining
        // template is empty.
        const QString cFun = c.mid(1, nFin < 0 ? -1 : nFin - 1);
        m.cFunciones += cFun.toUpper();
        c = nFin < 0 ? QString() : c.mid(nFin + 1);
    }
    m.cPlantilla = c.trimmed();
    bool lHayDigito = false;
    bool lSoloNumero = !m.cPlantilla.isEmpty();
    bool lDecimales = false;
    // A number picture may carry a text before or after its digits
    // ("999,999.99 €"): the digits run from the first digit position to the
    // last, and around them nothing that a text picture would fill.
    const QString cDigitos = m.cPlantilla.contains(u'&') ? QStringLiteral("9#&-") : QStringLiteral("9#&");
    qsizetype nPrimero = -1, nUltimo = -1;
    for (qsizetype i = 0; i < m.cPlantilla.size(); ++i)
        if (cDigitos.contains(m.cPlantilla.at(i))) {
            if (nPrimero < 0)
                nPrimero = i;
            nUltimo = i;
        }
    for (qsizetype i = 0; i < m.cPlantilla.size(); ++i) {
        const QChar ch = m.cPlantilla.at(i);
        if (nPrimero < 0 || i < nPrimero || i > nUltimo) {
            // Before or after the digits: a literal, or a sign or separator.
            if (ch.isLetterOrNumber() || ch == u'!')
                lSoloNumero = false;
            continue;
        }
        if (ch == u'9' || ch == u'#' || ch == u'&' || (ch == u'-' && m.cPlantilla.contains(u'&'))) {
            lHayDigito = true;
            (lDecimales ? m.nDecimales : m.nEnteros)++;
        } else if (ch == u'.') {
            lDecimales = true;
        } else if (ch != u',' && ch != u'-') {
            lSoloNumero = false;
        }
    }
    // With "@R" the template is text with literals ("9999-9999-99-9999999999").
    m.lNumerica = lSoloNumero && lHayDigito && !m.tiene(u'R');
    if (!m.lNumerica) {
        m.nEnteros = 0;
        m.nDecimales = 0;
    }
    return m;
}

QChar TMascara::separadorDecimal() const
{
    return (tiene(u'E') || cPlantilla.contains(u'&')) ? QChar(u',') : QChar(u'.');
}

QString TEXTOEDICIONNUM(const TDecimal& nValor, const TMascara& m)
{
    const int nDec = m.lNumerica ? m.nDecimales : -1;
    // With "@Z", the edit is empty when the value rounds to zero at the picture's decimals, so
    // 0.004 with two decimals also gives empty. Pictures that are not numeric use toSQL instead of
    // a fixed number of decimals.
    if (nDec >= 0 && m.tiene(u'Z') && nValor.round(nDec).isZero())
        return QString();
    QString c = nDec >= 0 ? nValor.toString(nDec) : nValor.toSQL();
    c.replace(u'.', m.separadorDecimal());
    return c;
}

TDecimal VALOREDICIONNUM(const QString& cTexto)
{
    QString c = cTexto.trimmed();
    c.replace(u',', u'.');
    // A lone "-" is a half-typed negative number and reads as 0 instead of going to TDecimal::val.
    if (c.isEmpty() || c == u'-')
        return TDecimal(0);
    return TDecimal::val(c);
}

QValidator::State TValidadorNumero::validate(QString& cTexto, int& nPos) const
{
    const QChar cSep = oMascara.separadorDecimal();
    // The decimal key: both "." (numeric keypad) and "," mean the separator.
    for (qsizetype i = 0; i < cTexto.size(); ++i) {
        if (cTexto[i] == u'.' || cTexto[i] == u',')
            cTexto[i] = cSep;
    }
    QString c = cTexto;
    const bool lMenos = c.startsWith(u'-');
    if (lMenos)
        c.remove(0, 1);
    const qsizetype nSep = c.indexOf(cSep);
    // With "@E 999,999.99" (6 and 2): "-1234,5" is Acceptable; "1234567" and "1,234" are Invalid;
    // ",5" and "-" are Intermediate. A picture with no decimals, which includes any picture that
    // is not numeric, refuses a separator, and a picture that is not numeric skips the length
    // check.
    if (nSep >= 0 && (oMascara.nDecimales == 0 || c.indexOf(cSep, nSep + 1) >= 0))
        return Invalid;
    const QString cEnt = nSep >= 0 ? c.left(nSep) : c;
    const QString cDec = nSep >= 0 ? c.mid(nSep + 1) : QString();
    for (QChar ch : cEnt + cDec) {
        if (!ch.isDigit())
            return Invalid;
    }
    if (oMascara.lNumerica && (cEnt.size() > oMascara.nEnteros || cDec.size() > oMascara.nDecimales))
        return Invalid;
    Q_UNUSED(nPos);
    return (c.isEmpty() || cEnt.isEmpty()) ? Intermediate : Acceptable;
}

namespace {

// Whether ch may stand at a template position; ch may be changed (upper case).
bool admite(QChar cPlantilla, QChar& ch)
{
    switch (cPlantilla.unicode()) {
    case u'9':
        return ch.isDigit();
    case u'#':
        return ch.isDigit() || ch == u' ' || ch == u'-' || ch == u'+';
    case u'A':
        return ch.isLetter();
    case u'N':
        return ch.isLetterOrNumber();
    case u'!':
        ch = ch.toUpper();
        return true;
    case u'X':
        return true;
    default:
        return ch == cPlantilla;
    }
}

bool esLiteral(QChar cPlantilla)
{
    return !QStringLiteral("9#AN!X").contains(cPlantilla);
}

} // namespace

QValidator::State TValidadorTexto::validate(QString& cTexto, int& nPos) const
{
    if (oMascara.tiene(u'!'))
        cTexto = cTexto.toUpper();
    const QString& cPl = oMascara.cPlantilla;
    if (cPl.isEmpty())
        return Acceptable;
    QString cSalida;
    int nNuevaPos = nPos;
    // Literal positions that the typed character does not match are filled first. Example:
    // "9999-9999" with "12345" typed gives "1234-5", and a cursor at 5 moves to 6. More characters
    // than the template holds are Invalid.
    for (qsizetype i = 0; i < cTexto.size(); ++i) {
        QChar ch = cTexto[i];
        if (cSalida.size() >= cPl.size())
            return Invalid;
        // Literals of the template are put in place of the user.
        while (cSalida.size() < cPl.size() && esLiteral(cPl[cSalida.size()]) && ch != cPl[cSalida.size()]) {
            cSalida += cPl[cSalida.size()];
            if (i < nPos)
                ++nNuevaPos;
        }
        if (cSalida.size() >= cPl.size() || !admite(cPl[cSalida.size()], ch))
            return Invalid;
        cSalida += ch;
    }
    cTexto = cSalida;
    nPos = std::min<int>(nNuevaPos, cTexto.size());
    return Acceptable;
}

QString TMascara::quitarLiterales(const QString& cTexto) const
{
    if (!lSinLiterales())
        return cTexto;
    QString c;
    for (qsizetype i = 0; i < cTexto.size(); ++i) {
        if (i < cPlantilla.size() && esLiteral(cPlantilla[i]) && cTexto[i] == cPlantilla[i])
            continue;
        c += cTexto[i];
    }
    return c;
}

// With "9999-9999": "12345678" gives "1234-5678", "123" stays "123" because the loop stops when
// the value runs out, and "1234567890" gives "1234-567890".
QString TMascara::ponerLiterales(const QString& cValor) const
{
    if (!lSinLiterales() || cValor.isEmpty())
        return cValor;
    QString c;
    qsizetype j = 0;
    for (qsizetype i = 0; i < cPlantilla.size() && j < cValor.size(); ++i)
        c += esLiteral(cPlantilla[i]) ? cPlantilla[i] : cValor[j++];
    // What does not fit the template is kept, never lost.
    return c + cValor.mid(j);
}
