/*
 * Implements the definition functions: letter and range validators for prompt values, dates turned
 * into words, and whole amounts spelled out in Spanish. OLNUMLET splits the amount into millions,
 * thousands and units. It hands each group to CONVIERTE, joins the groups and completes a final
 * "un".
 */
#include "reports/TFuncionesDef.h"

#include "base/TFechas.h"

#include <QStringList>

namespace {

// contains tests x as a substring of the list. So the empty text passes, and a two-letter value
// passes when it appears there as written; this is how TIPOMOD's two-letter codes are matched.
bool ocurreEn(const QString& x, const QString& cLetras)
{
    return cLetras.contains(x.toUpper());
}

const char* const aUnidades[] = {"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
const char* const aDecenas[] = {"",          "diez",    "veinte",  "treinta", "cuarenta",
                                "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
const char* const aCentenas[] = {"",           "cien",         "doscientos", "trescientos", "cuatrocientos",
                                 "quinientos", "seiscientos",  "setecientos", "ochocientos", "novecientos"};
const char* const aOnceQuince[] = {"once", "doce", "trece", "catorce", "quince"};

} // namespace

bool NADA(const QVariant&)
{
    return true;
}

bool SIONO(const QString& x) { return ocurreEn(x, QStringLiteral("SN")); }
bool PENDFAC(const QString& x) { return ocurreEn(x, QStringLiteral("PFT")); }
bool NUMES(const TDecimal& n) { return n >= TDecimal(1) && n <= TDecimal(12); }
bool DESGLOSEL(const TDecimal& n) { return n >= TDecimal(1) && n <= TDecimal(3); }
// PTSEURO alone skips the upper-casing, so "p" is refused while "P" and "E" pass.
bool PTSEURO(const QString& x) { return QStringLiteral("PE").contains(x); }
bool TPRECLI(const QString& x) { return ocurreEn(x, QStringLiteral("PTAL?")); }
bool FPAG(const QString& x) { return ocurreEn(x, QStringLiteral("123")); }
bool FTARIFA(const QString& x) { return ocurreEn(x, QStringLiteral("123")); }
bool EXTART(const QString& x) { return ocurreEn(x, QStringLiteral("TES")); }
bool LIQVEN(const QString& x) { return ocurreEn(x, QStringLiteral("ICT")); }
bool TIPFACC(const QString& x) { return ocurreEn(x, QStringLiteral("SEA?")); }
bool TIPFACP(const QString& x) { return ocurreEn(x, QStringLiteral("SEAIGV?")); }
bool TINVFAB(const QString& x) { return ocurreEn(x, QStringLiteral("SNT")); }
bool TIPODOC(const QString& x) { return ocurreEn(x, QStringLiteral("EHTRLP?")); }
bool TIPOMOD(const QString& x) { return ocurreEn(x, QStringLiteral("DCEBECEPEVSBSPSV??")); }
bool INGREIN(const QString& x) { return ocurreEn(x, QStringLiteral("IRT")); }
bool FNPOSIT(const TDecimal& n) { return n > TDecimal(0); }
bool FUNOODOS(const QString& x) { return ocurreEn(x, QStringLiteral("12")); }

QDate DPRIMERDIA(const QDate& d)
{
    // The full year: going through two digits and the century pivot would
    // send a date twenty or more years old into the next century.
    if (!d.isValid())
        return QDate();
    return QDate(d.year(), 1, 1);
}

QString FMLETRAS()
{
    // Without a date, the month of today's date from TReloj is given.
    return FMLETRAS(TReloj::hoy());
}

QString FMLETRAS(const QDate& d)
{
    return d.isValid() ? NOMBREMES(d.month()) : QString();
}

QString FLETRAS()
{
    return FLETRAS(TReloj::hoy());
}

QString FLETRAS(const QDate& d)
{
    if (!d.isValid())
        return QString();
    QString cAnio = QString::number(d.year());
    // A dot goes every three digits counted from the right, so 2024 becomes 2.024; a three-digit
    // year gets none.
    for (qsizetype i = cAnio.size() - 3; i > 0; i -= 3)
        cAnio.insert(i, u'.');
    // The day is right-aligned in two places, so the 5th shows as " 5".
    return DIASEMANA(d) + u' ' + QStringLiteral("%1").arg(d.day(), 2) + QStringLiteral(" de ")
           + NOMBREMES(d.month()) + QStringLiteral(" del ") + cAnio;
}

QString CONVIERTE(int nGrupo)
{
    if (nGrupo < 0 || nGrupo > 999)
        return QString();
    const int c = nGrupo / 100;
    const int d = (nGrupo / 10) % 10;
    const int u = nGrupo % 10;
    QString cTexto;
    // Exactly 100 is "cien"; 101 to 199 start with "ciento ".
    if (c == 1)
        cTexto += (d == 0 && u == 0) ? QStringLiteral("cien") : QStringLiteral("ciento ");
    else if (c > 1)
        cTexto += QString::fromUtf8(aCentenas[c]) + u' ';

    // Ten is "diez", and 16 to 19 build "diez y " plus the unit word. 11 to 15 add nothing here
    // because they take their own word below.
    if (d == 1) {
        if (u == 0)
            cTexto += QStringLiteral("diez ");
        else if (u >= 6)
            cTexto += QStringLiteral("diez y ");
    } else if (d == 2) {
        // The twenties join the unit without a blank: 21 gives "Veinti" plus "un".
        cTexto += u == 0 ? QStringLiteral("veinte") : QStringLiteral("Veinti");
    } else if (d >= 3) {
        cTexto += QString::fromUtf8(aDecenas[d]);
        if (u != 0)
            cTexto += QStringLiteral(" y ");
    }

    if (d == 1 && u >= 1 && u <= 5)
        cTexto += QString::fromUtf8(aOnceQuince[u - 1]);
    else if (u != 0)
        cTexto += QString::fromUtf8(aUnidades[u]);
    return cTexto;
}

QString OLNUMLET(const TDecimal& n)
{
    // The whole amount, as a nine-digit mask would show it.
    const TDecimal nEntero = n.abs().round(0);
    // The check comes after rounding: 999999999.4 is still read, while 999999999.6 rounds past the
    // limit and is refused.
    if (nEntero > TDecimal(999999999))
        return QStringLiteral("Número irreconocible");
    const long long nValor = nEntero.toLongLong();
    // Amounts that round to zero, such as 0.4, read "Cero".
    if (nValor == 0)
        return QStringLiteral("Cero");

    // For example, 2021000 splits into 2 millions, 21 thousands and 0 units, and reads "dos
    // millones Veintiun mil".
    const int nMillones = static_cast<int>(nValor / 1000000);
    const int nMiles = static_cast<int>((nValor / 1000) % 1000);
    const int nUnidades = static_cast<int>(nValor % 1000);
    // Groups joined by one blank: "un millon uno", "doscientos mil".
    QStringList aPartes;
    if (nMillones != 0)
        aPartes << CONVIERTE(nMillones).trimmed() + (nMillones == 1 ? QStringLiteral(" millon") : QStringLiteral(" millones"));
    if (nMiles != 0)
        aPartes << (nMiles == 1 ? QStringLiteral("mil") : CONVIERTE(nMiles).trimmed() + QStringLiteral(" mil"));
    if (nUnidades != 0)
        aPartes << CONVIERTE(nUnidades).trimmed();
    QString cTexto = aPartes.join(u' ');
    // Only the last word is completed. 1000001 gives "un millon un" and then "un millon uno",
    // while an inner "un" before "mil" or "millon" stays as it is.
    if (cTexto.endsWith(QStringLiteral("un")))
        cTexto += u'o';
    return cTexto;
}
