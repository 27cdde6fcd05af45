/*
 * Compiles a filter expression over a list of field names into a tree, then evaluates that tree
 * against rows of TValor. trocear() splits the text into tokens, always ending in a Fin token.
 * Lector parses those tokens by recursive descent with this precedence, loosest first: OR, AND,
 * NOT, one comparison, + and -, unary minus, then a primary. Field names are resolved to row
 * positions at compile time, but types are checked only during evaluation. Internal errors are
 * thrown as Fallo. Only compilar() and evaluar() catch them, storing the code and text in the same
 * members, which even the const evaluar() writes.
 */
#include "db/TExpresionFiltro.h"
#include "base/TCadenas.h"

#include "base/TDecimal.h"

#include <QDate>
#include <vector>

namespace {

// Verdadero, Falso, And, Or and Not can come either from dotted words (.T.) or from bare words
// (TRUE). Op covers every comparison operator as well as + and -.
enum class TipoToken { Fin, Numero, Texto, Ident, Op, AbreP, CierraP, Coma, Verdadero, Falso, And, Or, Not };

struct Token {
    TipoToken tipo = TipoToken::Fin;
    QString texto;
};

// isLetter() accepts any Unicode letter, so accented field names tokenise. Digits are allowed only
// after the first character.
bool esLetra(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Splits the expression into tokens; false with the position of the fault.
bool trocear(const QString& c, std::vector<Token>& aTokens, QString& cError)
{
    qsizetype i = 0;
    const qsizetype n = c.size();
    while (i < n) {
        const QChar ch = c.at(i);
        if (ch.isSpace()) {
            ++i;
            continue;
        }
        // There is no escape sequence: a text ends at the next quote of the same kind. It can
        // therefore hold the other kind of quote but never its own.
        if (ch == u'\'' || ch == u'"') {
            const qsizetype fin = c.indexOf(ch, i + 1);
            if (fin < 0) {
                // Positions in error messages are 1-based.
                cError = QStringLiteral("Texto sin cerrar en la posición %1").arg(i + 1);
                return false;
            }
            aTokens.push_back({TipoToken::Texto, c.mid(i + 1, fin - i - 1)});
            i = fin + 1;
            continue;
        }
        // A dot is taken only when a digit follows it, and at most once. "12.50" is one number,
        // and in "X=3.AND.Y=4" the 3 stops before ".AND.".
        if (ch.isDigit() || (ch == u'.' && i + 1 < n && c.at(i + 1).isDigit())) {
            qsizetype j = i;
            bool lPunto = false;
            while (j < n && (c.at(j).isDigit() || (c.at(j) == u'.' && !lPunto && j + 1 < n && c.at(j + 1).isDigit()))) {
                if (c.at(j) == u'.')
                    lPunto = true;
                ++j;
            }
            aTokens.push_back({TipoToken::Numero, c.mid(i, j - i)});
            i = j;
            continue;
        }
        if (ch == u'.') {
            // .T. .F. .AND. .OR. .NOT.
            const qsizetype fin = c.indexOf(u'.', i + 1);
            // When there is no closing dot, fin is -1 and the word stays empty, which leads to the
            // error below.
            const QString palabra = fin > i ? c.mid(i + 1, fin - i - 1).toUpper() : QString();
            TipoToken t = TipoToken::Fin;
            if (palabra == u"T" || palabra == u"Y")
                t = TipoToken::Verdadero;
            else if (palabra == u"F" || palabra == u"N")
                t = TipoToken::Falso;
            else if (palabra == u"AND")
                t = TipoToken::And;
            else if (palabra == u"OR")
                t = TipoToken::Or;
            else if (palabra == u"NOT")
                t = TipoToken::Not;
            if (t == TipoToken::Fin) {
                cError = QStringLiteral("Símbolo no válido en la posición %1").arg(i + 1);
                return false;
            }
            aTokens.push_back({t, palabra});
            i = fin + 1;
            continue;
        }
        if (esLetra(ch)) {
            qsizetype j = i;
            while (j < n && (esLetra(c.at(j)) || c.at(j).isDigit()))
                ++j;
            const QString palabra = c.mid(i, j - i);
            const QString may = palabra.toUpper();
            // Keywords match in any case. Identifiers keep their spelling and are matched
            // case-insensitively later.
            if (may == u"AND")
                aTokens.push_back({TipoToken::And, may});
            else if (may == u"OR")
                aTokens.push_back({TipoToken::Or, may});
            else if (may == u"NOT")
                aTokens.push_back({TipoToken::Not, may});
            else if (may == u"TRUE")
                aTokens.push_back({TipoToken::Verdadero, may});
            else if (may == u"FALSE")
                aTokens.push_back({TipoToken::Falso, may});
            else
                aTokens.push_back({TipoToken::Ident, palabra});
            i = j;
            continue;
        }
        if (ch == u'(') {
            aTokens.push_back({TipoToken::AbreP, QStringLiteral("(")});
            ++i;
            continue;
        }
        if (ch == u')') {
            aTokens.push_back({TipoToken::CierraP, QStringLiteral(")")});
            ++i;
            continue;
        }
        if (ch == u',') {
            aTokens.push_back({TipoToken::Coma, QStringLiteral(",")});
            ++i;
            continue;
        }
        static const QStringList aDobles = {QStringLiteral("=="), QStringLiteral("<>"), QStringLiteral("!="),
                                            QStringLiteral("<="), QStringLiteral(">=")};
        // Two-character operators are tried first so that "<=" is not split into "<" and "=". At
        // the end of the input, mid() returns a single character, which matches none of them.
        const QString dos = c.mid(i, 2);
        if (aDobles.contains(dos)) {
            aTokens.push_back({TipoToken::Op, dos});
            i += 2;
            continue;
        }
        // '#' means not-equal, '$' means containment.
        if (QStringLiteral("=<>#$+-").contains(ch)) {
            aTokens.push_back({TipoToken::Op, QString(ch)});
            ++i;
            continue;
        }
        if (ch == u'!') {
            aTokens.push_back({TipoToken::Not, QStringLiteral("!")});
            ++i;
            continue;
        }
        cError = QStringLiteral("Símbolo no válido '%1' en la posición %2").arg(ch).arg(i + 1);
        return false;
    }
    // Sentinel token: the parser can always look at the current token without a bounds check.
    aTokens.push_back({TipoToken::Fin, QString()});
    return true;
}

bool esTextual(const TValor& v)
{
    // Memo and Bytes values count as text both for comparison and for concatenation.
    return v.tipo() == TValor::Tipo::Texto || v.tipo() == TValor::Tipo::Memo || v.tipo() == TValor::Tipo::Bytes;
}

// The empty value of the other operand's kind stands for a missing value.
TValor vacioComo(const TValor& modelo)
{
    switch (modelo.tipo()) {
    case TValor::Tipo::Decimal: return TValor(TDecimal(0));
    case TValor::Tipo::Fecha: return TValor(QDate());
    case TValor::Tipo::Logico: return TValor(false);
    default: return TValor(QString());
    }
}

// Thrown from tokens, parsing and evaluation, and caught only by compilar() and evaluar().
struct Fallo {
    int nCodigo;
    QString cTexto;
};

} // namespace

struct TExpresionFiltro::Nodo {
    enum class Clase { Constante, Campo, Funcion, Binario, Not, Negativo, And, Or };
    Clase clase = Clase::Constante;
    TValor valor;        // Constante
    int nCampo = -1;     // Campo
    QString cOp;         // Funcion (name) / Binario (operator)
    // Not and Negativo have one child; And, Or and Binario have two; Funcion has one child per
    // argument.
    std::vector<std::unique_ptr<Nodo>> aHijos;

    TValor evaluar(const QList<TValor>& fila) const;
};

namespace {

using Nodo = TExpresionFiltro::Nodo;

int comparar(const TValor& a0, const TValor& b0, bool lExacto)
{
    // For example, a null compared with Decimal 5 becomes 0 against 5. Two nulls both become ""
    // and so compare equal.
    TValor a = a0.esNulo() ? vacioComo(b0) : a0;
    TValor b = b0.esNulo() ? vacioComo(a0) : b0;
    if (esTextual(a) && esTextual(b)) {
        // Only "==" is exact. With "=", "ABC  " equals "ABC", but with "==" it does not. The
        // comparison is case-sensitive.
        const QString x = lExacto ? a.toString() : sinBlancosFinales(a.toString());
        const QString y = lExacto ? b.toString() : sinBlancosFinales(b.toString());
        return x.compare(y);
    }
    if (a.tipo() != b.tipo())
        throw Fallo{TExpresionFiltro::Tipos, QStringLiteral("Comparación de tipos distintos (%1 y %2)")
                                                 .arg(a.letra())
                                                 .arg(b.letra())};
    switch (a.tipo()) {
    case TValor::Tipo::Decimal: {
        const auto c = a.toDecimal() <=> b.toDecimal();
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    case TValor::Tipo::Fecha: {
        const QDate x = a.toFecha(), y = b.toFecha();
        // An invalid or empty date maps to -1, so it sorts before every real date.
        const qint64 nx = x.isValid() ? x.toJulianDay() : -1;
        const qint64 ny = y.isValid() ? y.toJulianDay() : -1;
        return nx < ny ? -1 : nx > ny ? 1 : 0;
    }
    // false sorts before true.
    case TValor::Tipo::Logico: return int(a.toLogico()) - int(b.toLogico());
    default: return 0;
    }
}

QString texto(const TValor& v, const QString& cFuncion)
{
    // A null argument reads as "", so string functions accept missing values.
    if (v.esNulo())
        return QString();
    if (!esTextual(v))
        throw Fallo{TExpresionFiltro::Tipos, QStringLiteral("%1() necesita un texto").arg(cFuncion)};
    return v.toString();
}

int entero(const TValor& v, const QString& cFuncion)
{
    // A null argument is not a Decimal, so it throws here.
    if (v.tipo() != TValor::Tipo::Decimal)
        throw Fallo{TExpresionFiltro::Tipos, QStringLiteral("%1() necesita un número").arg(cFuncion)};
    return v.toDecimal().toInt();
}

bool logico(const TValor& v)
{
    // This test runs on every AND, OR and NOT operand and on the final result. A filter made only
    // of a text field therefore compiles, but fails with NoLogica when evaluated.
    if (v.tipo() != TValor::Tipo::Logico)
        throw Fallo{TExpresionFiltro::NoLogica, QStringLiteral("Se esperaba un valor lógico")};
    return v.toLogico();
}

struct DefFuncion {
    const char16_t* cNombre;
    int nMin;
    int nMax;
};

// Argument counts are checked at compile time against these bounds, so llamar() can index its
// arguments directly. SUBSTR takes two or three arguments.
const DefFuncion kFunciones[] = {
    {u"UPPER", 1, 1}, {u"LOWER", 1, 1}, {u"ALLTRIM", 1, 1}, {u"TRIM", 1, 1}, {u"RTRIM", 1, 1},
    {u"LTRIM", 1, 1}, {u"LEFT", 2, 2},  {u"RIGHT", 2, 2},   {u"SUBSTR", 2, 3}, {u"LEN", 1, 1},
    {u"EMPTY", 1, 1}, {u"DTOS", 1, 1},  {u"VAL", 1, 1},
};

const DefFuncion* buscarFuncion(const QString& cNombre)
{
    // Names are compared exactly, so callers pass them upper-cased.
    for (const DefFuncion& f : kFunciones)
        if (cNombre == QStringView(f.cNombre))
            return &f;
    return nullptr;
}

// A name in kFunciones with no branch here falls through to the final throw.
TValor llamar(const QString& f, const std::vector<TValor>& a)
{
    if (f == u"UPPER")
        return TValor(texto(a[0], f).toUpper());
    if (f == u"LOWER")
        return TValor(texto(a[0], f).toLower());
    if (f == u"ALLTRIM")
        return TValor(texto(a[0], f).trimmed());
    if (f == u"TRIM" || f == u"RTRIM")
        return TValor(sinBlancosFinales(texto(a[0], f)));
    if (f == u"LTRIM") {
        const QString c = texto(a[0], f);
        qsizetype i = 0;
        // Only spaces are stripped here, whereas ALLTRIM uses trimmed(), which removes any
        // whitespace.
        while (i < c.size() && c.at(i) == u' ')
            ++i;
        return TValor(c.mid(i));
    }
    if (f == u"LEFT")
        return TValor(texto(a[0], f).left(qMax(0, entero(a[1], f))));
    if (f == u"RIGHT")
        return TValor(texto(a[0], f).right(qMax(0, entero(a[1], f))));
    if (f == u"SUBSTR") {
        const QString c = texto(a[0], f);
        // Positions are 1-based, and a start below 1 counts as 1. SUBSTR("ABCDEF", 2, 3) gives
        // mid(1, 3), which is "BCD". Without a count, the rest of the text is returned.
        const int nDesde = qMax(1, entero(a[1], f));
        const int nCuantos = a.size() > 2 ? qMax(0, entero(a[2], f)) : int(c.size());
        return TValor(c.mid(nDesde - 1, nCuantos));
    }
    // Trailing blanks are counted.
    if (f == u"LEN")
        return TValor(static_cast<long long>(texto(a[0], f).size()));
    if (f == u"EMPTY") {
        const TValor& v = a[0];
        switch (v.tipo()) {
        case TValor::Tipo::Nulo: return TValor(true);
        case TValor::Tipo::Decimal: return TValor(v.toDecimal().isZero());
        case TValor::Tipo::Fecha: return TValor(!v.toFecha().isValid());
        case TValor::Tipo::Logico: return TValor(!v.toLogico());
        default: return TValor(v.toString().trimmed().isEmpty());
        }
    }
    if (f == u"DTOS") {
        if (a[0].tipo() != TValor::Tipo::Fecha && !a[0].esNulo())
            throw Fallo{TExpresionFiltro::Tipos, QStringLiteral("DTOS() necesita una fecha")};
        const QDate d = a[0].toFecha();
        // A missing date gives eight blanks, so the result keeps the width of "yyyyMMdd" and sorts
        // before any real date.
        return TValor(d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' '));
    }
    if (f == u"VAL")
        return TValor(TDecimal::val(texto(a[0], f)));
    throw Fallo{TExpresionFiltro::FuncionDesconocida, QStringLiteral("Función desconocida: %1").arg(f)};
}

// Holds references to the token list and the field names, so it must not outlive them; compilar()
// uses it only as a temporary.
class Lector {
public:
    Lector(const std::vector<Token>& t, const QStringList& campos) : t_(t), campos_(campos) {}

    std::unique_ptr<Nodo> leer()
    {
        auto n = expresion();
        // The whole input must be consumed. In "A = 1 B", parsing stops at B and fails with "Sobra
        // 'B'".
        if (actual().tipo != TipoToken::Fin)
            throw Fallo{TExpresionFiltro::Sintaxis, QStringLiteral("Sobra '%1'").arg(actual().texto)};
        return n;
    }

private:
    const Token& actual() const { return t_[i_]; }
    const Token& tomar() { return t_[i_++]; }
    bool esOp(const char16_t* op) const { return actual().tipo == TipoToken::Op && actual().texto == QStringView(op); }

    std::unique_ptr<Nodo> expresion()
    {
        auto izq = conjuncion();
        // Left-associative: "A .OR. B .OR. C" becomes Or(Or(A,B),C).
        while (actual().tipo == TipoToken::Or) {
            tomar();
            auto n = std::make_unique<Nodo>();
            n->clase = Nodo::Clase::Or;
            n->aHijos.push_back(std::move(izq));
            n->aHijos.push_back(conjuncion());
            izq = std::move(n);
        }
        return izq;
    }

    std::unique_ptr<Nodo> conjuncion()
    {
        auto izq = negacion();
        while (actual().tipo == TipoToken::And) {
            tomar();
            auto n = std::make_unique<Nodo>();
            n->clase = Nodo::Clase::And;
            n->aHijos.push_back(std::move(izq));
            n->aHijos.push_back(negacion());
            izq = std::move(n);
        }
        return izq;
    }

    std::unique_ptr<Nodo> negacion()
    {
        // NOT binds looser than a comparison, so "!A = 1" means NOT (A = 1). The recursion allows
        // NOT to repeat.
        if (actual().tipo == TipoToken::Not) {
            tomar();
            auto n = std::make_unique<Nodo>();
            n->clase = Nodo::Clase::Not;
            n->aHijos.push_back(negacion());
            return n;
        }
        return comparacion();
    }

    std::unique_ptr<Nodo> comparacion()
    {
        auto izq = suma();
        static const QStringList aOps = {QStringLiteral("="),  QStringLiteral("=="), QStringLiteral("<>"),
                                         QStringLiteral("!="), QStringLiteral("#"),  QStringLiteral("<"),
                                         QStringLiteral("<="), QStringLiteral(">"),  QStringLiteral(">="),
                                         QStringLiteral("$")};
        // At most one comparison per level. In "A < B < C", the second "<" is left over and leer()
        // rejects it. '$' shares this level: "'AB' $ NOMBRE" tests containment.
        if (actual().tipo == TipoToken::Op && aOps.contains(actual().texto)) {
            auto n = std::make_unique<Nodo>();
            n->clase = Nodo::Clase::Binario;
            n->cOp = tomar().texto;
            n->aHijos.push_back(std::move(izq));
            n->aHijos.push_back(suma());
            return n;
        }
        return izq;
    }

    std::unique_ptr<Nodo> suma()
    {
        auto izq = unario();
        // Only + and - exist at this level; there is no multiplication or division.
        while (esOp(u"+") || esOp(u"-")) {
            auto n = std::make_unique<Nodo>();
            n->clase = Nodo::Clase::Binario;
            n->cOp = tomar().texto;
            n->aHijos.push_back(std::move(izq));
            n->aHijos.push_back(unario());
            izq = std::move(n);
        }
        return izq;
    }

    std::unique_ptr<Nodo> unario()
    {
        // There is no unary plus: "+5" reaches primario() and fails with "No se esperaba '+'".
        if (esOp(u"-")) {
            tomar();
            auto n = std::make_unique<Nodo>();
            n->clase = Nodo::Clase::Negativo;
            n->aHijos.push_back(unario());
            return n;
        }
        return primario();
    }

    std::unique_ptr<Nodo> primario()
    {
        const Token t = tomar();
        auto n = std::make_unique<Nodo>();
        switch (t.tipo) {
        case TipoToken::Numero:
            n->valor = TValor(TDecimal::val(t.texto));
            return n;
        case TipoToken::Texto:
            n->valor = TValor(t.texto);
            return n;
        case TipoToken::Verdadero:
            n->valor = TValor(true);
            return n;
        case TipoToken::Falso:
            n->valor = TValor(false);
            return n;
        // Parentheses create no node; the inner tree is returned as it is.
        case TipoToken::AbreP: {
            auto dentro = expresion();
            if (tomar().tipo != TipoToken::CierraP)
                throw Fallo{TExpresionFiltro::Sintaxis, QStringLiteral("Falta ')'")};
            return dentro;
        }
        case TipoToken::Ident: {
            const QString may = t.texto.toUpper();
            // An identifier followed by "(" is a function call. An unknown function fails before
            // its arguments are parsed.
            if (actual().tipo == TipoToken::AbreP) {
                const DefFuncion* f = buscarFuncion(may);
                if (!f)
                    throw Fallo{TExpresionFiltro::FuncionDesconocida,
                                QStringLiteral("Función desconocida: %1").arg(t.texto)};
                tomar();
                n->clase = Nodo::Clase::Funcion;
                n->cOp = may;
                if (actual().tipo != TipoToken::CierraP) {
                    n->aHijos.push_back(expresion());
                    while (actual().tipo == TipoToken::Coma) {
                        tomar();
                        n->aHijos.push_back(expresion());
                    }
                }
                if (tomar().tipo != TipoToken::CierraP)
                    throw Fallo{TExpresionFiltro::Sintaxis, QStringLiteral("Falta ')' tras %1(").arg(t.texto)};
                // "LEN()" gives zero arguments and fails this check.
                const int nArgs = int(n->aHijos.size());
                if (nArgs < f->nMin || nArgs > f->nMax)
                    throw Fallo{TExpresionFiltro::Sintaxis,
                                QStringLiteral("Número de argumentos erróneo en %1()").arg(t.texto)};
                return n;
            }
            // The first field name that matches case-insensitively wins. Its position is stored,
            // so evaluation reads the row by index.
            for (int i = 0; i < campos_.size(); ++i) {
                if (campos_.at(i).compare(t.texto, Qt::CaseInsensitive) == 0) {
                    n->clase = Nodo::Clase::Campo;
                    n->nCampo = i;
                    return n;
                }
            }
            throw Fallo{TExpresionFiltro::CampoDesconocido, QStringLiteral("Campo desconocido: %1").arg(t.texto)};
        }
        case TipoToken::Fin:
            throw Fallo{TExpresionFiltro::Sintaxis, QStringLiteral("Expresión incompleta")};
        default:
            throw Fallo{TExpresionFiltro::Sintaxis, QStringLiteral("No se esperaba '%1'").arg(t.texto)};
        }
    }

    const std::vector<Token>& t_;
    const QStringList& campos_;
    size_t i_ = 0;
};

} // namespace

TValor TExpresionFiltro::Nodo::evaluar(const QList<TValor>& fila) const
{
    switch (clase) {
    case Clase::Constante: return valor;
    // A row shorter than the field list reads the missing field as null.
    case Clase::Campo: return nCampo < fila.size() ? fila.at(nCampo) : TValor();
    case Clase::Not: return TValor(!logico(aHijos[0]->evaluar(fila)));
    // C++ && and || skip the right operand, so "F .AND. X" never evaluates X, even if X would
    // throw.
    case Clase::And: return TValor(logico(aHijos[0]->evaluar(fila)) && logico(aHijos[1]->evaluar(fila)));
    case Clase::Or: return TValor(logico(aHijos[0]->evaluar(fila)) || logico(aHijos[1]->evaluar(fila)));
    case Clase::Negativo: {
        const TValor v = aHijos[0]->evaluar(fila);
        if (v.tipo() != TValor::Tipo::Decimal)
            throw Fallo{Tipos, QStringLiteral("El signo '-' necesita un número")};
        return TValor(-v.toDecimal());
    }
    case Clase::Funcion: {
        std::vector<TValor> a;
        a.reserve(aHijos.size());
        for (const auto& h : aHijos)
            a.push_back(h->evaluar(fila));
        return llamar(cOp, a);
    }
    case Clase::Binario: {
        const TValor a = aHijos[0]->evaluar(fila);
        const TValor b = aHijos[1]->evaluar(fila);
        if (cOp == u"+" || cOp == u"-") {
            // A null operand is neither a number nor text, so adding to a missing value throws.
            // '+' joins texts without trimming blanks, and '-' between texts throws.
            if (a.tipo() == TValor::Tipo::Decimal && b.tipo() == TValor::Tipo::Decimal)
                return TValor(cOp == u"+" ? a.toDecimal() + b.toDecimal() : a.toDecimal() - b.toDecimal());
            if (cOp == u"+" && esTextual(a) && esTextual(b))
                return TValor(a.toString() + b.toString());
            throw Fallo{Tipos, QStringLiteral("Operación '%1' con tipos distintos").arg(cOp)};
        }
        if (cOp == u"$") {
            if (!(esTextual(a) || a.esNulo()) || !(esTextual(b) || b.esNulo()))
                throw Fallo{Tipos, QStringLiteral("'$' necesita textos")};
            // Tests whether the left text occurs in the right one, case-sensitively: "'AB' $
            // 'XABY'" is true. An empty left operand is always found.
            return TValor(b.toString().contains(a.toString()));
        }
        const int c = comparar(a, b, cOp == u"==");
        if (cOp == u"=" || cOp == u"==")
            return TValor(c == 0);
        if (cOp == u"<>" || cOp == u"!=" || cOp == u"#")
            return TValor(c != 0);
        if (cOp == u"<")
            return TValor(c < 0);
        if (cOp == u"<=")
            return TValor(c <= 0);
        if (cOp == u">")
            return TValor(c > 0);
        // The parser admits only the listed operators, so the one remaining here is ">=".
        return TValor(c >= 0);
    }
    }
    return TValor();
}

// These are defined here, where Nodo is complete, because the members that own the tree need the
// full node type to be destroyed or moved.
TExpresionFiltro::TExpresionFiltro() = default;
TExpresionFiltro::~TExpresionFiltro() = default;
TExpresionFiltro::TExpresionFiltro(TExpresionFiltro&&) noexcept = default;
TExpresionFiltro& TExpresionFiltro::operator=(TExpresionFiltro&&) noexcept = default;

bool TExpresionFiltro::compilar(const QString& cExpr, const QStringList& aCampos)
{
    // Reset first: after a failed compile no tree remains, and evaluar() reports "Expresión
    // vacía".
    raiz_.reset();
    cError_.clear();
    nCodigo_ = SinError;
    std::vector<Token> aTokens;
    if (!trocear(cExpr, aTokens, cError_)) {
        // Tokenising errors always carry the Sintaxis code; parse errors carry their own code.
        nCodigo_ = Sintaxis;
        return false;
    }
    try {
        raiz_ = Lector(aTokens, aCampos).leer();
    } catch (const Fallo& f) {
        nCodigo_ = f.nCodigo;
        cError_ = f.cTexto;
        return false;
    }
    return true;
}

std::optional<bool> TExpresionFiltro::evaluar(const QList<TValor>& aFila) const
{
    if (!raiz_) {
        nCodigo_ = Sintaxis;
        cError_ = QStringLiteral("Expresión vacía");
        return std::nullopt;
    }
    try {
        // For example, with fields {"NOMBRE"} and the row {"ANA  "}, "LEN(NOMBRE) > 3" computes 5
        // > 3, which is true. A non-logical result becomes nullopt with code NoLogica.
        return logico(raiz_->evaluar(aFila));
    } catch (const Fallo& f) {
        nCodigo_ = f.nCodigo;
        cError_ = f.cTexto;
        return std::nullopt;
    }
}
