/*
 * Holds the typed helpers and the function table of the expression language. The helpers are value
 * tests, conversions that refuse a wrong type through fallar, and the ordering used by
 * comparisons, MAX and MIN. One table maps each upper-case function name to two argument counts
 * and a lambda. The table is built on the first call and afterwards only read. Each lambda
 * receives the already evaluated arguments and the context pointer, which only PAGINA and VAR use.
 */
#include "reports/TFuncionesExpresion.h"

#include "base/TCadenas.h"
#include "base/TDecimal.h"
#include "base/TFechas.h"
#include "reports/TFuncionesDef.h"

namespace expresion {

// ---------------------------------------------------------------------------
// Values

bool esTexto(const TValor& v)
{
    // Memo counts as text in every helper built on this test, so the text functions accept memo
    // fields.
    return v.tipo() == TValor::Tipo::Texto || v.tipo() == TValor::Tipo::Memo;
}
bool esNumero(const TValor& v) { return v.tipo() == TValor::Tipo::Decimal; }
bool esFecha(const TValor& v) { return v.tipo() == TValor::Tipo::Fecha; }
bool esLogico(const TValor& v) { return v.tipo() == TValor::Tipo::Logico; }

// Names a value's type for error messages; Nulo leaves the switch and gets "nulo".
QString nombreTipo(const TValor& v)
{
    switch (v.tipo()) {
    case TValor::Tipo::Texto:
    case TValor::Tipo::Memo: return QStringLiteral("texto");
    case TValor::Tipo::Decimal: return QStringLiteral("número");
    case TValor::Tipo::Fecha: return QStringLiteral("fecha");
    case TValor::Tipo::Logico: return QStringLiteral("lógico");
    case TValor::Tipo::Bytes: return QStringLiteral("bytes");
    case TValor::Tipo::Nulo: break;
    }
    return QStringLiteral("nulo");
}

QString texto(const TValor& v)
{
    // Nulo becomes the empty text, and any other type goes through TValor's own text form. So
    // entries that use texto instead of cadena accept numbers or dates without error.
    return v.esNulo() ? QString() : v.toTexto();
}

TDecimal numero(const TValor& v, const char* cFuncion)
{
    // Nulo passes the check too, so a missing value reaches the numeric functions as whatever
    // toDecimal gives for it, not as an error; cadena and fecha below do the same.
    if (esNumero(v) || v.esNulo())
        return v.toDecimal();
    fallar(QStringLiteral("%1: se esperaba un número y llegó %2").arg(QLatin1String(cFuncion), nombreTipo(v)));
}

QString cadena(const TValor& v, const char* cFuncion)
{
    if (esTexto(v) || v.esNulo())
        return texto(v);
    fallar(QStringLiteral("%1: se esperaba un texto y llegó %2").arg(QLatin1String(cFuncion), nombreTipo(v)));
}

QDate fecha(const TValor& v, const char* cFuncion)
{
    if (esFecha(v) || v.esNulo())
        return v.toFecha();
    fallar(QStringLiteral("%1: se esperaba una fecha y llegó %2").arg(QLatin1String(cFuncion), nombreTipo(v)));
}

int entero(const TValor& v, const char* cFuncion)
{
    // For example, SPACE(250000) gets 100001 here, which largoSeguro then refuses, while LEFT(c,
    // 250000) simply keeps all of c.
    const long long n = numero(v, cFuncion).toLongLong();
    // Past the limit by one, so that the text functions refuse it rather than cut it.
    return int(qBound<long long>(-(long long)TExpresion::MAX_TEXTO - 1, n, (long long)TExpresion::MAX_TEXTO + 1));
}

TValor largoSeguro(QString c)
{
    // Checks the finished text, so it serves entries whose length is only known after building,
    // such as STRTRAN and SPACE.
    if (c.size() > TExpresion::MAX_TEXTO)
        fallar(QStringLiteral("Texto demasiado largo en la expresión"));
    return TValor(c);
}

bool vacio(const TValor& v)
{
    switch (v.tipo()) {
    case TValor::Tipo::Texto:
    // A text made only of blanks is empty; Nulo leaves the switch and also counts as empty.
    case TValor::Tipo::Memo: return v.toTexto().trimmed().isEmpty();
    case TValor::Tipo::Decimal: return v.toDecimal().isZero();
    case TValor::Tipo::Fecha: return v.toFecha().isNull();
    case TValor::Tipo::Logico: return !v.toLogico();
    case TValor::Tipo::Bytes: return v.toBytes().isEmpty();
    case TValor::Tipo::Nulo: break;
    }
    return true;
}

// -1, 0, 1; equality only for logicals and bytes.
int comparar(const TValor& a, const TValor& b, bool lExacto)
{
    // Nulo compares by emptiness: Nulo against "" or 0 gives 0, Nulo against 5 gives -1, and 5
    // against Nulo gives 1.
    if (a.esNulo() || b.esNulo()) {
        const bool va = a.esNulo() || vacio(a);
        const bool vb = b.esNulo() || vacio(b);
        return va && vb ? 0 : (va ? -1 : 1);
    }
    if (esTexto(a) && esTexto(b)) {
        // Outside exact mode trailing blanks are ignored, so "ab  " equals "ab". QString::compare
        // is case-sensitive here.
        const QString x = lExacto ? a.toTexto() : sinBlancosFinales(a.toTexto());
        const QString y = lExacto ? b.toTexto() : sinBlancosFinales(b.toTexto());
        const int c = x.compare(y);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (esNumero(a) && esNumero(b)) {
        const auto c = a.toDecimal() <=> b.toDecimal();
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (esFecha(a) && esFecha(b)) {
        const QDate x = a.toFecha(), y = b.toFecha();
        if (x == y)
            return 0;
        // The empty date sorts before every real date.
        if (x.isNull())
            return -1;
        if (y.isNull())
            return 1;
        return x < y ? -1 : 1;
    }
    if (a.tipo() == b.tipo())
        return a == b ? 0 : 1;
    // Values of different types, such as a text against a number, are refused here.
    fallar(QStringLiteral("No se puede comparar %1 con %2").arg(nombreTipo(a), nombreTipo(b)));
}

// ---------------------------------------------------------------------------
// Functions

namespace {

TValor validadorTexto(bool (*f)(const QString&), const TArgs& a)
{
    // A non-text argument is converted by texto rather than refused by cadena.
    return TValor(f(texto(a[0])));
}

TValor validadorNumero(bool (*f)(const TDecimal&), const TArgs& a)
{
    // The number is read straight from toDecimal, without numero's type check.
    return TValor(f(a[0].toDecimal()));
}

QString relleno(const TArgs& a, int n)
{
    // n is the index of the optional pad argument. An empty pad text falls back to a blank, and a
    // longer one gives only its first character.
    if (int(a.size()) > n) {
        const QString c = cadena(a[size_t(n)], "PAD");
        return c.isEmpty() ? QStringLiteral(" ") : c.left(1);
    }
    return QStringLiteral(" ");
}

QString texto1(const TArgs& a, const char* f) { return cadena(a[0], f); }

} // namespace

const QHash<QString, TFuncion>& tablaFunciones()
{
    // Built by a lambda that is called at once, the first time any caller asks for the table.
    static const QHash<QString, TFuncion> t = [] {
        QHash<QString, TFuncion> m;
        // Layout definition functions.
        m[QStringLiteral("NADA")] = {0, 1, [](const TArgs&, auto) { return TValor(true); }};
        const std::pair<const char*, bool (*)(const QString&)> aLetras[] = {
            {"SIONO", SIONO},     {"PENDFAC", PENDFAC}, {"PTSEURO", PTSEURO}, {"TPRECLI", TPRECLI},
            {"FPAG", FPAG},       {"FTARIFA", FTARIFA}, {"EXTART", EXTART},   {"LIQVEN", LIQVEN},
            {"TIPFACC", TIPFACC}, {"TIPFACP", TIPFACP}, {"TINVFAB", TINVFAB}, {"TIPODOC", TIPODOC},
            {"TIPOMOD", TIPOMOD}, {"INGREIN", INGREIN}, {"FUNOODOS", FUNOODOS},
        };
        for (const auto& [n, f] : aLetras) {
            // The pointer is copied into a plain variable for the capture, because a structured
            // binding can be captured only from C++20.
            auto fn = f;
            m[QLatin1String(n)] = {1, 1, [fn](const TArgs& a, auto) { return validadorTexto(fn, a); }};
        }
        const std::pair<const char*, bool (*)(const TDecimal&)> aNumeros[] = {
            {"NUMES", NUMES}, {"DESGLOSEL", DESGLOSEL}, {"FNPOSIT", FNPOSIT}};
        for (const auto& [n, f] : aNumeros) {
            auto fn = f;
            m[QLatin1String(n)] = {1, 1, [fn](const TArgs& a, auto) { return validadorNumero(fn, a); }};
        }
        m[QStringLiteral("DPRIMERDIA")] = {1, 1, [](const TArgs& a, auto) { return TValor(DPRIMERDIA(fecha(a[0], "DPRIMERDIA"))); }};
        m[QStringLiteral("FMLETRAS")] = {0, 1, [](const TArgs& a, auto) {
            return TValor(a.empty() ? FMLETRAS() : FMLETRAS(fecha(a[0], "FMLETRAS")));
        }};
        m[QStringLiteral("FLETRAS")] = {0, 1, [](const TArgs& a, auto) {
            return TValor(a.empty() ? FLETRAS() : FLETRAS(fecha(a[0], "FLETRAS")));
        }};
        m[QStringLiteral("OLNUMLET")] = {1, 1, [](const TArgs& a, auto) { return TValor(OLNUMLET(numero(a[0], "OLNUMLET"))); }};

        // Texts.
        m[QStringLiteral("UPPER")] = {1, 1, [](const TArgs& a, auto) { return TValor(texto1(a, "UPPER").toUpper()); }};
        m[QStringLiteral("LOWER")] = {1, 1, [](const TArgs& a, auto) { return TValor(texto1(a, "LOWER").toLower()); }};
        m[QStringLiteral("TRIM")] = {1, 1, [](const TArgs& a, auto) { return TValor(sinBlancosFinales(texto1(a, "TRIM"))); }};
        // RTRIM gets a copy of the TRIM entry, so both names behave alike.
        m[QStringLiteral("RTRIM")] = m[QStringLiteral("TRIM")];
        m[QStringLiteral("LTRIM")] = {1, 1, [](const TArgs& a, auto) {
            QString c = texto1(a, "LTRIM");
            qsizetype i = 0;
            // Only the space character is stripped. ALLTRIM uses trimmed(), which also removes
            // tabs and line breaks.
            while (i < c.size() && c.at(i) == u' ')
                ++i;
            return TValor(c.mid(i));
        }};
        m[QStringLiteral("ALLTRIM")] = {1, 1, [](const TArgs& a, auto) { return TValor(texto1(a, "ALLTRIM").trimmed()); }};
        m[QStringLiteral("LEN")] = {1, 1, [](const TArgs& a, auto) { return TValor(int(texto1(a, "LEN").size())); }};
        m[QStringLiteral("LEFT")] = {2, 2, [](const TArgs& a, auto) {
            return TValor(texto1(a, "LEFT").left(qMax(0, entero(a[1], "LEFT"))));
        }};
        m[QStringLiteral("RIGHT")] = {2, 2, [](const TArgs& a, auto) {
            return TValor(texto1(a, "RIGHT").right(qMax(0, entero(a[1], "RIGHT"))));
        }};
        m[QStringLiteral("SUBSTR")] = {2, 3, [](const TArgs& a, auto) {
            const QString c = texto1(a, "SUBSTR");
            int nDesde = entero(a[1], "SUBSTR");
            // A negative start counts from the end: for "abcdef", SUBSTR(c, -2) gives start 5 and
            // "ef". A start of 0 becomes 1, and without a length, -1 makes mid take the rest.
            if (nDesde < 0)
                nDesde = int(c.size()) + nDesde + 1;
            nDesde = qMax(1, nDesde);
            const int nLen = a.size() > 2 ? qMax(0, entero(a[2], "SUBSTR")) : -1;
            return TValor(c.mid(nDesde - 1, nLen));
        }};
        m[QStringLiteral("AT")] = {2, 2, [](const TArgs& a, auto) {
            const QString s = cadena(a[0], "AT");
            // indexOf gives -1 when the text is absent, and the +1 turns that into 0. The position
            // counts from 1, and an empty search text gives 0.
            return TValor(s.isEmpty() ? 0 : int(cadena(a[1], "AT").indexOf(s) + 1));
        }};
        m[QStringLiteral("STRTRAN")] = {2, 3, [](const TArgs& a, auto) {
            QString c = texto1(a, "STRTRAN");
            const QString de = cadena(a[1], "STRTRAN");
            const QString por = a.size() > 2 ? cadena(a[2], "STRTRAN") : QString();
            // An empty search text leaves the text as it is; any other replacement has its result
            // length-checked.
            if (de.isEmpty())
                return TValor(c);
            return largoSeguro(c.replace(de, por));
        }};
        m[QStringLiteral("SPACE")] = {1, 1, [](const TArgs& a, auto) {
            return largoSeguro(QString(qMax(0, entero(a[0], "SPACE")), u' '));
        }};
        m[QStringLiteral("REPLICATE")] = {2, 2, [](const TArgs& a, auto) {
            const QString c = texto1(a, "REPLICATE");
            const int n = qMax(0, entero(a[1], "REPLICATE"));
            // The size is checked as a 64-bit product before any text is built: "ab" repeated
            // 60000 times would be 120000 and is refused.
            if (qint64(c.size()) * n > TExpresion::MAX_TEXTO)
                fallar(QStringLiteral("Texto demasiado largo en la expresión"));
            return TValor(c.repeated(n));
        }};
        m[QStringLiteral("PADR")] = {2, 3, [](const TArgs& a, auto) {
            return TValor(PADR(texto(a[0]), qMax(0, entero(a[1], "PADR")), relleno(a, 2).at(0)));
        }};
        m[QStringLiteral("PADL")] = {2, 3, [](const TArgs& a, auto) {
            return TValor(PADL(texto(a[0]), qMax(0, entero(a[1], "PADL")), relleno(a, 2).at(0)));
        }};
        m[QStringLiteral("PADC")] = {2, 3, [](const TArgs& a, auto) {
            const QString c = texto(a[0]);
            const int n = qMax(0, entero(a[1], "PADC"));
            // A text at least n long is cut from the left. Otherwise an odd pad goes right: "ab"
            // in a width of 5 gets one pad on the left and two on the right.
            if (c.size() >= n)
                return TValor(c.left(n));
            const int izq = int(n - c.size()) / 2;
            const QChar r = relleno(a, 2).at(0);
            return TValor(QString(izq, r) + c + QString(n - izq - int(c.size()), r));
        }};
        m[QStringLiteral("CHR")] = {1, 1, [](const TArgs& a, auto) {
            const int n = entero(a[0], "CHR");
            // Zero, values above one UTF-16 unit and lone surrogate halves are refused, since a
            // lone half is not a character by itself.
            if (n <= 0 || n > 0xFFFF || QChar(char16_t(n)).isSurrogate())
                fallar(QStringLiteral("CHR: carácter no válido"));
            return TValor(QString(QChar(char16_t(n))));
        }};
        m[QStringLiteral("STR")] = {1, 3, [](const TArgs& a, auto) {
            const TDecimal n = numero(a[0], "STR");
            // Length defaults to 10 within 1..100, and decimals default to 0 within 0..20. A
            // number that does not fit becomes asterisks, so STR(123456, 3) gives "***".
            const int nLen = a.size() > 1 ? qBound(1, entero(a[1], "STR"), 100) : 10;
            const int nDec = a.size() > 2 ? qBound(0, entero(a[2], "STR"), 20) : 0;
            const QString c = n.toString(nDec);
            return TValor(c.size() > nLen ? QString(nLen, u'*') : PADL(c, nLen));
        }};
        m[QStringLiteral("STRZERO")] = {2, 2, [](const TArgs& a, auto) {
            // The number is rounded to a whole first, and the width is kept within 1..100.
            return TValor(STRZERO(numero(a[0], "STRZERO").round(0).toLongLong(), qBound(1, entero(a[1], "STRZERO"), 100)));
        }};
        m[QStringLiteral("VAL")] = {1, 1, [](const TArgs& a, auto) { return TValor(TDecimal::val(texto1(a, "VAL").trimmed())); }};
        m[QStringLiteral("TRANSFORM")] = {2, 2, [](const TArgs& a, auto) {
            return TValor(TRANSFORMVALOR(a[0], cadena(a[1], "TRANSFORM")));
        }};
        m[QStringLiteral("EMPTY")] = {1, 1, [](const TArgs& a, auto) { return TValor(vacio(a[0])); }};

        // Numbers.
        m[QStringLiteral("ROUND")] = {2, 2, [](const TArgs& a, auto) {
            // Places outside -20..20 are clamped to that range.
            return TValor(numero(a[0], "ROUND").round(qBound(-20, entero(a[1], "ROUND"), 20)));
        }};
        m[QStringLiteral("INT")] = {1, 1, [](const TArgs& a, auto) { return TValor(numero(a[0], "INT").trunc(0)); }};
        m[QStringLiteral("ABS")] = {1, 1, [](const TArgs& a, auto) { return TValor(numero(a[0], "ABS").abs()); }};
        // Both use comparar without exact mode. On a tie, MAX and MIN return the first argument,
        // and mixed types are refused.
        m[QStringLiteral("MAX")] = {2, 2, [](const TArgs& a, auto) { return comparar(a[0], a[1], false) >= 0 ? a[0] : a[1]; }};
        m[QStringLiteral("MIN")] = {2, 2, [](const TArgs& a, auto) { return comparar(a[0], a[1], false) <= 0 ? a[0] : a[1]; }};

        // Dates.
        m[QStringLiteral("DATE")] = {0, 0, [](const TArgs&, auto) { return TValor(TReloj::hoy()); }};
        m[QStringLiteral("TIME")] = {0, 0, [](const TArgs&, auto) {
            return TValor(TReloj::ahora().time().toString(QStringLiteral("hh:mm:ss")));
        }};
        m[QStringLiteral("CTOD")] = {1, 1, [](const TArgs& a, auto) { return TValor(CTOD(texto1(a, "CTOD"))); }};
        m[QStringLiteral("DTOC")] = {1, 1, [](const TArgs& a, auto) { return TValor(DTOC(fecha(a[0], "DTOC"))); }};
        // The empty date gives eight blanks, the same width as yyyyMMdd.
        m[QStringLiteral("DTOS")] = {1, 1, [](const TArgs& a, auto) {
            const QDate d = fecha(a[0], "DTOS");
            return TValor(d.isNull() ? QString(8, u' ') : d.toString(QStringLiteral("yyyyMMdd")));
        }};
        // The empty date gives 0 rather than an error.
        m[QStringLiteral("DAY")] = {1, 1, [](const TArgs& a, auto) { const QDate d = fecha(a[0], "DAY"); return TValor(d.isNull() ? 0 : d.day()); }};
        m[QStringLiteral("MONTH")] = {1, 1, [](const TArgs& a, auto) { const QDate d = fecha(a[0], "MONTH"); return TValor(d.isNull() ? 0 : d.month()); }};
        m[QStringLiteral("YEAR")] = {1, 1, [](const TArgs& a, auto) { const QDate d = fecha(a[0], "YEAR"); return TValor(d.isNull() ? 0 : d.year()); }};
        m[QStringLiteral("CDOW")] = {1, 1, [](const TArgs& a, auto) { const QDate d = fecha(a[0], "CDOW"); return TValor(d.isNull() ? QString() : DIASEMANA(d)); }};
        m[QStringLiteral("CMONTH")] = {1, 1, [](const TArgs& a, auto) { const QDate d = fecha(a[0], "CMONTH"); return TValor(d.isNull() ? QString() : NOMBREMES(d.month())); }};

        // Report helpers.
        m[QStringLiteral("PAGINA")] = {0, 0, [](const TArgs&, const TContextoExpresion* c) { return TValor(c ? c->pagina() : 0); }};
        m[QStringLiteral("VAR")] = {1, 1, [](const TArgs& a, const TContextoExpresion* c) {
            TValor v;
            // The name is put in canonical form first, so VAR("oMemQuery.CodArt") asks the context
            // for OMEMQUERY.codart. A missing context or an unknown name fails with that canonical
            // name.
            const QString n = NOMBRECANONICO(texto1(a, "VAR"));
            if (!c || !c->variable(n, v))
                fallar(ERROR_VARIABLE_DESCONOCIDA + n);
            return v;
        }};
        return m;
    }();
    return t;
}


} // namespace expresion
