/*
 * Validates a Spanish tax identifier or an EU VAT number held in TCif::cif, collecting warnings
 * and errors in cMsg. checkCifNifNie looks for a country prefix first. An 11-character ES number
 * loses its prefix. A listed state's prefix is matched against that state's pattern, and that
 * match alone decides the result. Otherwise clearCif normalises the text and checks its shape,
 * getTipoCif picks CIF, NIF or NIE from the first and last characters, and the matching check
 * compares the control character. The checks rewrite cif as they go, so after a call it holds the
 * cleaned form.
 */
#include "base/TCif.h"

#include <QRegularExpression>

namespace {

// The form of the VAT number of each other member state of the EU after its
// two-letter prefix (Greece writes EL, Northern Ireland XI).
struct TFormaIva {
    const char* cPais;
    const char* cNombre;
    const char* cForma;
};
const TFormaIva aFormasIva[] = {
    {"AT", "Austria", "U\\d{8}"},
    {"BE", "Bélgica", "[01]\\d{9}"},
    {"BG", "Bulgaria", "\\d{9,10}"},
    {"CY", "Chipre", "\\d{8}[A-Z]"},
    {"CZ", "Chequia", "\\d{8,10}"},
    {"DE", "Alemania", "\\d{9}"},
    {"DK", "Dinamarca", "\\d{8}"},
    {"EE", "Estonia", "\\d{9}"},
    {"EL", "Grecia", "\\d{9}"},
    {"FI", "Finlandia", "\\d{8}"},
    {"FR", "Francia", "[0-9A-HJ-NP-Z]{2}\\d{9}"},
    {"HR", "Croacia", "\\d{11}"},
    {"HU", "Hungría", "\\d{8}"},
    {"IE", "Irlanda", "\\d{7}[A-W][A-I]?|\\d[A-Z]\\d{5}[A-W]"},
    {"IT", "Italia", "\\d{11}"},
    {"LT", "Lituania", "\\d{9}|\\d{12}"},
    {"LU", "Luxemburgo", "\\d{8}"},
    {"LV", "Letonia", "\\d{11}"},
    {"MT", "Malta", "\\d{8}"},
    {"NL", "Países Bajos", "\\d{9}B\\d{2}"},
    {"PL", "Polonia", "\\d{10}"},
    {"PT", "Portugal", "\\d{9}"},
    {"RO", "Rumanía", "[1-9]\\d{1,9}"},
    {"SE", "Suecia", "\\d{10}01"},
    {"SI", "Eslovenia", "\\d{8}"},
    {"SK", "Eslovaquia", "\\d{10}"},
    {"XI", "Irlanda del Norte", "\\d{9}|\\d{12}|GD\\d{3}|HA\\d{3}"},
};

const QString cPermitidos = QStringLiteral("0123456789ABCDEFGHIJKLMNÑOPQRSTUVWXYZ");
const QString cLetrasOrganizacion = QStringLiteral("ABCDEFGHJKLMNPQRSUVW");
// Organisations whose control character is a letter.
const QString cLetrasControlLetra = QStringLiteral("NPQRSW");
const QString cLetrasNif = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");

bool esLetra(QChar c)
{
    return (c >= u'A' && c <= u'Z') || c == u'Ñ';
}

bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int nDigito(QChar c)
{
    // A non-digit counts as 0 in the control sums.
    return esDigito(c) ? c.unicode() - u'0' : 0;
}

// Value of the leading digits of a text (0 when it does not start with one).
qint64 nValor(const QString& cTexto)
{
    // Callers pass at most eight characters, so the value stays far inside range.
    qint64 n = 0;
    for (QChar c : cTexto) {
        if (!esDigito(c))
            break;
        n = n * 10 + nDigito(c);
    }
    return n;
}

QString cId(const QString& cif)
{
    return QStringLiteral("ERROR:  [ ") + cif + QStringLiteral(" ] ");
}

} // namespace

TCif::TCif(const QString& cTexto) : cif(cTexto) {}

QChar TCif::letraControl(qint64 nNumero)
{
    // nNumero is never negative here. 12345678 % 23 is 14, which selects "Z", so 12345678Z is a
    // valid NIF.
    return cLetrasNif.at(static_cast<qsizetype>(nNumero % 23));
}

void TCif::addMsg(const QString& cTexto)
{
    cMsg += cTexto + QStringLiteral("\r\n");
}

QChar TCif::caracter(int nPosicion) const
{
    // Positions start at 1. Outside the text the result is a null QChar, which counts as neither a
    // letter nor a digit.
    return nPosicion >= 1 && nPosicion <= cif.size() ? cif.at(nPosicion - 1) : QChar();
}

bool TCif::checkCifNifNie()
{
    // A VAT number of the EU: a Spanish one is its NIF, CIF or NIE after
    // "ES"; another state's is taken when it has that state's form.
    QString cLimpio;
    // Only allowed characters are kept, upper-cased: "es-12345678z" becomes "ES12345678Z".
    for (QChar c : cif)
        if (cPermitidos.contains(c.toUpper()))
            cLimpio += c.toUpper();
    // Eleven characters means "ES" followed by the nine of a Spanish identifier; ES at any other
    // length goes on to the Spanish checks as is.
    if (cLimpio.size() == 11 && cLimpio.startsWith(u"ES")) {
        cif = cLimpio.mid(2);
    } else if (cLimpio.size() > 2 && esLetra(cLimpio.at(0)) && esLetra(cLimpio.at(1))) {
        // The first listed prefix that matches decides; a two-letter prefix that is not listed
        // falls through to the Spanish checks.
        for (const TFormaIva& f : aFormasIva) {
            if (!cLimpio.startsWith(QLatin1String(f.cPais)))
                continue;
            // The pattern is anchored, so the whole rest of the text must match: "DE123456789"
            // passes, "DE1234567890" fails.
            const QRegularExpression r(QStringLiteral("\\A(?:") + QLatin1String(f.cForma) + QStringLiteral(")\\z"));
            if (r.match(cLimpio.mid(2)).hasMatch()) {
                cif = cLimpio;
                return true;
            }
            addMsg(cId(cLimpio) + QStringLiteral("No tiene la forma de un NIF-IVA de ") + QString::fromUtf8(f.cNombre) +
                   QStringLiteral(" (") + QLatin1String(f.cPais) + QStringLiteral(")"));
            return false;
        }
    }
    if (!clearCif())
        return false;
    switch (getTipoCif()) {
    case Cif:
        return checkCif();
    case Nif:
        return checkNif();
    case Nie:
        return checkNie();
    default:
        addMsg(QStringLiteral("ERROR:  Imposible identificar si es un CIF, NIF o NIE"));
        return false;
    }
}

bool TCif::clearCif()
{
    // The warning flag is reset for each call.
    lAviso = false;
    QString cLimpio;
    for (QChar c : cif) {
        const QChar cMayus = c.toUpper();
        if (cPermitidos.contains(cMayus))
            cLimpio += cMayus;
    }
    // A cleaned text gives only a warning; the checks go on with the cleaned form.
    if (cLimpio != cif) {
        addMsg(QStringLiteral("AVISO:  [ ") + cif + QStringLiteral(" ] ")
               + QStringLiteral(" CIF/NIF/NIE con caracteres no permitidos por hacienda. Se ha rectificado como: ")
               + cLimpio);
        lAviso = true;
        cif = cLimpio;
    }
    if (cif.size() != 9) {
        addMsg(cId(cif) + QStringLiteral("Longitud Incorrecta, deben ser 9 digitos en total"));
        return false;
    }
    if (!esLetra(caracter(1)) && !esLetra(caracter(9))) {
        addMsg(cId(cif) + QStringLiteral("Necesita empezar o terminar con una letra."));
        return false;
    }
    // Letters are ruled out in positions 2 to 8. Anything other than letters was removed above, so
    // these positions hold digits.
    for (int i = 2; i <= 8; ++i) {
        if (esLetra(caracter(i))) {
            addMsg(cId(cif) + QStringLiteral("No puede haber una letra en la posición ") + QString::number(i));
            return false;
        }
    }
    return true;
}

int TCif::getTipoCif() const
{
    const QChar cPrimero = caracter(1);
    // X, Y and Z are not organisation letters, so a NIE is never taken for a CIF.
    if (cPrimero == u'X' || cPrimero == u'Y' || cPrimero == u'Z')
        return Nie;
    if (!cPrimero.isNull() && cLetrasOrganizacion.contains(cPrimero))
        return Cif;
    // A personal number is eight digits and a letter: an id that starts with
    // any other letter is nothing we know.
    if (esLetra(caracter(9)) && !esLetra(cPrimero))
        return Nif;
    return NoIdentificado;
}

bool TCif::checkCif()
{
    const QChar cPrimero = caracter(1);
    if (cPrimero.isNull() || !cLetrasOrganizacion.contains(cPrimero)) {
        addMsg(cId(cif)
               + QStringLiteral("Primera letra del tipo de organización debe ser una de estas: ABCDEFGHJKLMNPQRSUVW"));
        return false;
    }
    // For B12345674: nA = 2+4+6 = 12. The even positions 1, 3, 5, 7 doubled give 2, 6, 10 (counted
    // as 1) and 14 (counted as 5), so nB = 14. The total is 26, nD = 4, and the control is "4".
    const int nA = nDigito(caracter(3)) + nDigito(caracter(5)) + nDigito(caracter(7));
    int nB = 0;
    for (int i = 2; i <= 8; i += 2) {
        const int nDoble = nDigito(caracter(i)) * 2;
        nB += nDoble > 9 ? nDoble / 10 + nDoble % 10 : nDoble;
    }
    // A total ending in 0 gives 10, which becomes the digit 0 or the letter J.
    const int nD = 10 - (nA + nB) % 10; // 1 .. 10
    QChar cEsperado;
    if (cLetrasControlLetra.contains(cPrimero))
        cEsperado = QChar(u'A' + (nD - 1)); // 10 gives "J"
    else
        cEsperado = QChar(u'0' + nD % 10);
    if (caracter(9) != cEsperado) {
        addMsg(cId(cif) + QStringLiteral("Último dígito del CIF es [ ") + cif.mid(8, 1)
               + QStringLiteral(" ]  Y debería ser [ ") + cEsperado + QStringLiteral(" ]"));
        return false;
    }
    return true;
}

bool TCif::checkNif()
{
    // The letter comes from the value of the first eight characters, read as digits.
    const QChar cEsperado = letraControl(nValor(cif.left(8)));
    if (caracter(9) != cEsperado) {
        addMsg(cId(cif) + QStringLiteral("Último dígito del NIF es [ ") + cif.mid(8, 1)
               + QStringLiteral(" ]  Y debería ser [ ") + cEsperado + QStringLiteral(" ]"));
        return false;
    }
    return true;
}

bool TCif::checkNie()
{
    QChar cCifra;
    switch (caracter(1).unicode()) {
    case u'X':
        cCifra = u'0';
        break;
    case u'Y':
        cCifra = u'1';
        break;
    case u'Z':
        cCifra = u'2';
        break;
    default:
        addMsg(QStringLiteral("ERROR:  NIE [ ") + cif + QStringLiteral(" ]  Debería empezar por X,Y o Z"));
        return false;
    }
    // The prefix letter is replaced by its digit: X1234567 becomes 01234567. 1234567 % 23 is 19,
    // which selects "L", so X1234567L is valid.
    const QChar cEsperado = letraControl(nValor(QString(cCifra) + cif.mid(1, 7)));
    if (caracter(9) != cEsperado) {
        addMsg(cId(cif) + QStringLiteral("Último dígito del NIE es [ ") + cif.mid(8, 1)
               + QStringLiteral(" ]  Y debería ser [ ") + cEsperado + QStringLiteral(" ]"));
        return false;
    }
    return true;
}
