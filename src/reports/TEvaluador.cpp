/*
 * Turns expression text into a tree of TNodoExpresion with a recursive-descent parser,
 * TAnalizador, and evaluates that tree against a TContextoExpresion, which supplies variables,
 * oMem: fields, aDef[] values and the page. The grammar is a restricted xBase-like one:
 * assignments, macros, code blocks, method calls and functions missing from tablaFunciones are
 * rejected while parsing. Faults are raised with fallar and caught as TFallo only at the public
 * entry points, which turn them into a message and a null or false result. A TExpresion is
 * compiled once and can then be evaluated many times or asked for the variables it reads.
 */
#include "reports/TEvaluador.h"

#include "base/TDecimal.h"
#include "base/TFechas.h"
#include "reports/TFuncionesExpresion.h"

#include <vector>

using namespace expresion;

// The base context knows nothing: every lookup reports not found, so evaluation fails with an
// unknown-variable, unknown-field or missing-aDef message, and the page is 0.
bool TContextoExpresion::variable(const QString&, TValor&) const { return false; }
bool TContextoExpresion::campoRegistro(const QString&, TValor&) const { return false; }
bool TContextoExpresion::valorDef(int, TValor&) const { return false; }
int TContextoExpresion::pagina() const { return 0; }

namespace {

// Nesting limit checked by profundidad; the depth grows at parentheses, function arguments, aDef
// indexes and chains of unary minus or negation, which keeps the parser's recursion bounded.
constexpr int kProfundidadMax = 64;
// Longest accepted text in characters, checked in compilar before any parsing.
constexpr int kLongitudMax = 4000;

} // namespace

// ---------------------------------------------------------------------------
// Tree

struct TNodoExpresion {
    // Literal keeps its value in valor; binary operators have two children, Negativo and No one,
    // ValorDef one (the index), and Funcion and Iif one per argument.
    enum class Op {
        Literal, Variable, CampoRegistro, ValorDef, Funcion, Iif,
        Suma, Resta, Producto, Division, Modulo, Negativo,
        Igual, Exacto, Distinto, Menor, MenorIgual, Mayor, MayorIgual, Contenido,
        Y, O, No
    };
    Op op = Op::Literal;
    TValor valor;    // Literal
    QString cNombre; // Variable (canonical), CampoRegistro, Funcion (upper)
    // Each node owns its children, so the whole tree is freed with its root.
    std::vector<std::unique_ptr<TNodoExpresion>> hijos;
};

namespace {

using TNodo = TNodoExpresion;
using Op = TNodoExpresion::Op;

// ---------------------------------------------------------------------------
// Parser

enum class Tok { Fin, Numero, Cadena, Nombre, Punto, Op, AbreP, CierraP, AbreC, CierraC, Coma, DosPuntos };

// nPos is zero-based; messages show it plus one.
struct TToken {
    Tok t = Tok::Fin;
    QString c; // text (upper for .AND. etc.)
    int nPos = 0;
};

// Names start with a letter or underscore; digits are allowed only after the first character
// (esNombre).
bool esLetra(QChar c) { return c.isLetter() || c == u'_'; }
bool esNombre(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The constructor reads the first token, so tok_ always holds the token not yet consumed.
// Precedence from lowest to highest: OR, AND, NOT, comparisons, + and -, * / and %, unary signs,
// primaries. Every binary loop builds to the left, so "10-3-2" is (10-3)-2 = 5.
class TAnalizador {
public:
    explicit TAnalizador(const QString& c) : s_(c) { avanzar(); }

    std::unique_ptr<TNodo> todo()
    {
        auto n = expresion(0);
        if (tok_.t != Tok::Fin)
            fallar(QStringLiteral("Sobra texto en la expresión en la posición %1: %2").arg(tok_.nPos + 1).arg(tok_.c));
        return n;
    }

private:
    // Dotted words: .AND. .OR. .NOT. .T. .F. .Y. .N.
    bool palabraPunto(qsizetype i, QString* p) const
    {
        // Matched case-insensitively; the caller receives the upper-case spelling from this table,
        // not the text as written.
        static const char* const aPal[] = {".AND.", ".OR.", ".NOT.", ".T.", ".F.", ".Y.", ".N."};
        for (const char* w : aPal) {
            const QLatin1String l(w);
            if (s_.mid(i, l.size()).compare(l, Qt::CaseInsensitive) == 0) {
                *p = l;
                return true;
            }
        }
        return false;
    }

    // Skips blanks, records where the token starts and chooses its kind by the first character; at
    // the end of the text the token stays Fin.
    void avanzar()
    {
        while (i_ < s_.size() && s_.at(i_).isSpace())
            ++i_;
        tok_ = TToken();
        tok_.nPos = int(i_);
        if (i_ >= s_.size())
            return;
        const QChar c = s_.at(i_);
        QString pal;
        // Logical literals travel as Nombre tokens so that primario turns them into values; the
        // other dotted words are operators.
        if (c == u'.' && palabraPunto(i_, &pal)) {
            i_ += pal.size();
            if (pal == QLatin1String(".T.") || pal == QLatin1String(".Y.") || pal == QLatin1String(".F.") ||
                pal == QLatin1String(".N.")) {
                tok_.t = Tok::Nombre;
                tok_.c = pal; // logical literal, recognised by primario
            } else {
                tok_.t = Tok::Op;
                tok_.c = pal;
            }
            return;
        }
        // A number is digits with an optional fraction, and ".5" is also accepted. A dot followed
        // by a dotted word is not a fraction, so "1.AND.x" gives the number 1 and then the
        // operator .AND.
        if (c.isDigit() || (c == u'.' && i_ + 1 < s_.size() && s_.at(i_ + 1).isDigit())) {
            const qsizetype ini = i_;
            while (i_ < s_.size() && s_.at(i_).isDigit())
                ++i_;
            if (i_ < s_.size() && s_.at(i_) == u'.' && !palabraPunto(i_, &pal)) {
                ++i_;
                while (i_ < s_.size() && s_.at(i_).isDigit())
                    ++i_;
            }
            tok_.t = Tok::Numero;
            tok_.c = s_.mid(ini, i_ - ini);
            return;
        }
        // A text ends at the next quote of the same kind, with no escapes, so "it's" is a valid
        // text in double quotes.
        if (c == u'"' || c == u'\'') {
            const qsizetype fin = s_.indexOf(c, i_ + 1);
            if (fin < 0)
                fallar(QStringLiteral("Falta cerrar el texto que empieza en la posición %1").arg(i_ + 1));
            tok_.t = Tok::Cadena;
            tok_.c = s_.mid(i_ + 1, fin - i_ - 1);
            i_ = fin + 1;
            return;
        }
        if (esLetra(c)) {
            const qsizetype ini = i_;
            while (i_ < s_.size() && esNombre(s_.at(i_)))
                ++i_;
            // SET.field: the part after a "." may start with a digit
            // ("OMEM_ADEF.1_Desde_"), but a dotted word ends the name.
            while (i_ + 1 < s_.size() && s_.at(i_) == u'.' && esNombre(s_.at(i_ + 1)) && !palabraPunto(i_, &pal)) {
                ++i_;
                while (i_ < s_.size() && esNombre(s_.at(i_)))
                    ++i_;
            }
            // The name keeps its case here; primario decides what it is and canonicalises plain
            // variables.
            tok_.t = Tok::Nombre;
            tok_.c = s_.mid(ini, i_ - ini);
            return;
        }
        // The character is consumed before the switch, so the checks for ":=" and two-character
        // operators look at the following character.
        ++i_;
        switch (c.unicode()) {
        case u'(': tok_.t = Tok::AbreP; return;
        case u')': tok_.t = Tok::CierraP; return;
        case u'[': tok_.t = Tok::AbreC; return;
        case u']': tok_.t = Tok::CierraC; return;
        case u',': tok_.t = Tok::Coma; return;
        // A lone colon is only meaningful in oMem:field.
        case u':':
            if (i_ < s_.size() && s_.at(i_) == u'=')
                fallar(QStringLiteral("Las asignaciones no están permitidas en una expresión"));
            tok_.t = Tok::DosPuntos;
            return;
        // "$" is containment and "#" means not equal.
        case u'+': case u'-': case u'*': case u'/': case u'%': case u'$': case u'#':
            tok_.t = Tok::Op;
            tok_.c = c;
            return;
        // Joins "==", "<=", ">=", "!=" and "<>" into one token; "=<" stays two tokens, "=" and
        // "<".
        case u'=': case u'<': case u'>': case u'!': {
            tok_.t = Tok::Op;
            tok_.c = c;
            if (i_ < s_.size() && (s_.at(i_) == u'=' || (c == u'<' && s_.at(i_) == u'>'))) {
                tok_.c += s_.at(i_);
                ++i_;
            }
            return;
        }
        // fallar does not return, so these cases need no break.
        case u'&':
            fallar(QStringLiteral("Las macros (&) no están permitidas en una expresión"));
        case u'{':
            fallar(QStringLiteral("Los bloques de código no están permitidos en una expresión"));
        default: break;
        }
        // Reached by any other character, e.g. ';' or '@'.
        fallar(QStringLiteral("Carácter no válido en la expresión: %1").arg(c));
    }

    // Compares the whole token text, so ".or." matches ".OR." but "=" never matches "==".
    bool esOp(const char* c) const { return tok_.t == Tok::Op && tok_.c.compare(QLatin1String(c), Qt::CaseInsensitive) == 0; }

    // Consumes the expected token or fails at the position of the one found.
    void esperar(Tok t, const char* cQue)
    {
        if (tok_.t != t)
            fallar(QStringLiteral("Se esperaba %1 en la posición %2").arg(QLatin1String(cQue)).arg(tok_.nPos + 1));
        avanzar();
    }

    // Without b the node is unary (Negativo, No).
    static std::unique_ptr<TNodo> nodo(Op op, std::unique_ptr<TNodo> a, std::unique_ptr<TNodo> b = nullptr)
    {
        auto n = std::make_unique<TNodo>();
        n->op = op;
        n->hijos.push_back(std::move(a));
        if (b)
            n->hijos.push_back(std::move(b));
        return n;
    }

    void profundidad(int d)
    {
        if (d > kProfundidadMax)
            fallar(QStringLiteral("Expresión demasiado anidada"));
    }

    // Lowest level, and the one that checks the depth; "||" is accepted as OR, but there is no
    // "&&" because the lexer rejects '&'.
    std::unique_ptr<TNodo> expresion(int d)
    {
        profundidad(d);
        auto a = conjuncion(d);
        while (esOp(".OR.") || esOp("||")) {
            avanzar();
            a = nodo(Op::O, std::move(a), conjuncion(d));
        }
        return a;
    }

    std::unique_ptr<TNodo> conjuncion(int d)
    {
        auto a = negacion(d);
        while (esOp(".AND.")) {
            avanzar();
            a = nodo(Op::Y, std::move(a), negacion(d));
        }
        return a;
    }

    // Right-recursive: "!!x" becomes No(No(x)), and each extra negation adds a level of depth.
    std::unique_ptr<TNodo> negacion(int d)
    {
        if (esOp(".NOT.") || esOp("!")) {
            avanzar();
            profundidad(d + 1);
            return nodo(Op::No, negacion(d + 1));
        }
        return comparacion(d);
    }

    // Comparisons chain to the left, so "a<b<c" parses as (a<b)<c, which then compares a logical
    // value with c.
    std::unique_ptr<TNodo> comparacion(int d)
    {
        auto a = suma(d);
        static const std::pair<const char*, Op> aOps[] = {
            {"==", Op::Exacto}, {"=", Op::Igual},       {"!=", Op::Distinto}, {"<>", Op::Distinto},
            {"#", Op::Distinto}, {"<=", Op::MenorIgual}, {">=", Op::MayorIgual}, {"<", Op::Menor},
            {">", Op::Mayor},    {"$", Op::Contenido}};
        for (;;) {
            bool lHay = false;
            for (const auto& [c, op] : aOps) {
                if (esOp(c)) {
                    avanzar();
                    a = nodo(op, std::move(a), suma(d));
                    lHay = true;
                    break;
                }
            }
            if (!lHay)
                return a;
        }
    }

    std::unique_ptr<TNodo> suma(int d)
    {
        auto a = producto(d);
        while (esOp("+") || esOp("-")) {
            const Op op = esOp("+") ? Op::Suma : Op::Resta;
            avanzar();
            a = nodo(op, std::move(a), producto(d));
        }
        return a;
    }

    std::unique_ptr<TNodo> producto(int d)
    {
        auto a = unario(d);
        while (esOp("*") || esOp("/") || esOp("%")) {
            const Op op = esOp("*") ? Op::Producto : (esOp("/") ? Op::Division : Op::Modulo);
            avanzar();
            a = nodo(op, std::move(a), unario(d));
        }
        return a;
    }

    // A unary plus leaves no node; "--5" becomes Negativo(Negativo(5)).
    std::unique_ptr<TNodo> unario(int d)
    {
        if (esOp("-") || esOp("+")) {
            const bool lMenos = esOp("-");
            avanzar();
            profundidad(d + 1);
            auto a = unario(d + 1);
            return lMenos ? nodo(Op::Negativo, std::move(a)) : std::move(a);
        }
        return primario(d);
    }

    std::unique_ptr<TNodo> primario(int d)
    {
        auto n = std::make_unique<TNodo>();
        switch (tok_.t) {
        case Tok::Numero: {
            // A leading "0" is added to ".5" before conversion; fromString returns an empty
            // optional for text it cannot read.
            const auto v = TDecimal::fromString(tok_.c.startsWith(u'.') ? u'0' + tok_.c : tok_.c);
            if (!v)
                fallar(QStringLiteral("Número no válido: %1").arg(tok_.c));
            n->valor = TValor(*v);
            avanzar();
            return n;
        }
        case Tok::Cadena:
            n->valor = TValor(tok_.c);
            avanzar();
            return n;
        // A parenthesised group is a whole new expression one level deeper, and its value replaces
        // the parentheses in the tree.
        case Tok::AbreP: {
            avanzar();
            auto a = expresion(d + 1);
            esperar(Tok::CierraP, "\")\"");
            return a;
        }
        case Tok::Nombre: break;
        default:
            if (tok_.t == Tok::Fin)
                fallar(QStringLiteral("La expresión está incompleta"));
            fallar(QStringLiteral("Símbolo inesperado en la posición %1").arg(tok_.nPos + 1));
        }

        const QString cNombre = tok_.c;
        const QString cMayus = cNombre.toUpper();
        // .T. and .Y. are true, .F. and .N. false.
        if (cMayus == QLatin1String(".T.") || cMayus == QLatin1String(".Y.") || cMayus == QLatin1String(".F.") ||
            cMayus == QLatin1String(".N.")) {
            n->valor = TValor(cMayus == QLatin1String(".T.") || cMayus == QLatin1String(".Y."));
            avanzar();
            return n;
        }
        avanzar();

        // Arguments are full expressions separated by commas. IIF and IF must have exactly three.
        // Every other name is checked against tablaFunciones and its nMin..nMax argument count
        // here, at compile time, so evaluation can look the function up without a check.
        if (tok_.t == Tok::AbreP) { // function call
            if (cNombre.contains(u'.'))
                fallar(ERROR_FUNCION_NO_PERMITIDA + cNombre);
            avanzar();
            std::vector<std::unique_ptr<TNodo>> aArgs;
            if (tok_.t != Tok::CierraP) {
                for (;;) {
                    aArgs.push_back(expresion(d + 1));
                    if (tok_.t != Tok::Coma)
                        break;
                    avanzar();
                }
            }
            esperar(Tok::CierraP, "\")\"");
            if (cMayus == QLatin1String("IIF") || cMayus == QLatin1String("IF")) {
                if (aArgs.size() != 3)
                    fallar(QStringLiteral("IIF necesita tres argumentos"));
                n->op = Op::Iif;
            } else {
                const auto it = tablaFunciones().constFind(cMayus);
                if (it == tablaFunciones().constEnd())
                    fallar(ERROR_FUNCION_NO_PERMITIDA + cNombre);
                if (int(aArgs.size()) < it->nMin || int(aArgs.size()) > it->nMax)
                    fallar(QStringLiteral("Número de argumentos incorrecto en %1").arg(cMayus));
                n->op = Op::Funcion;
            }
            n->cNombre = cMayus;
            n->hijos = std::move(aArgs);
            return n;
        }
        // Only oMem:field is allowed; the field name keeps its written case, and a following "("
        // or ":" is rejected, so methods cannot be called and access cannot be chained.
        if (tok_.t == Tok::DosPuntos) { // oMem:field, nothing else
            if (cMayus != QLatin1String("OMEM"))
                fallar(QStringLiteral("Acceso no permitido en la expresión: %1:").arg(cNombre));
            avanzar();
            if (tok_.t != Tok::Nombre || tok_.c.contains(u'.'))
                fallar(QStringLiteral("Se esperaba un nombre de campo tras oMem:"));
            n->op = Op::CampoRegistro;
            n->cNombre = tok_.c;
            avanzar();
            if (tok_.t == Tok::AbreP || tok_.t == Tok::DosPuntos)
                fallar(QStringLiteral("Las llamadas a métodos no están permitidas en una expresión"));
            return n;
        }
        // Only aDef may be indexed, and the index may be any expression, evaluated later.
        if (tok_.t == Tok::AbreC) { // aDef[n]
            if (cMayus != QLatin1String("ADEF"))
                fallar(QStringLiteral("Índice no permitido en la expresión: %1[").arg(cNombre));
            avanzar();
            n->op = Op::ValorDef;
            n->hijos.push_back(expresion(d + 1));
            esperar(Tok::CierraC, "\"]\"");
            return n;
        }
        // E.g. "omem_adef.1_Desde_" is stored as "OMEM_ADEF.1_desde_", the form the context is
        // asked for.
        n->op = Op::Variable;
        n->cNombre = NOMBRECANONICO(cNombre);
        return n;
    }

    QString s_;
    qsizetype i_ = 0;
    TToken tok_;
};

// ---------------------------------------------------------------------------
// Evaluation

TValor evaluar(const TNodo& n, const TContextoExpresion& ctx);

// "+" concatenates when both sides are text or null but not both null, so "ab" plus null gives
// "ab". A date plus or minus a number moves it by that many days, and an empty date stays empty. A
// date minus a date gives days, e.g. 10 March minus 1 March = 9, or 0 if either date is empty.
TValor aritmetica(Op op, const TValor& a, const TValor& b)
{
    if (op == Op::Suma) {
        if ((esTexto(a) || a.esNulo()) && (esTexto(b) || b.esNulo()) && !(a.esNulo() && b.esNulo()))
            return largoSeguro(texto(a) + texto(b));
        if (esFecha(a) && esNumero(b))
            return a.toFecha().isNull() ? a : TValor(a.toFecha().addDays(b.toDecimal().toLongLong()));
        if (esNumero(a) && esFecha(b))
            return b.toFecha().isNull() ? b : TValor(b.toFecha().addDays(a.toDecimal().toLongLong()));
    }
    if (op == Op::Resta) {
        if (esFecha(a) && esNumero(b))
            return a.toFecha().isNull() ? a : TValor(a.toFecha().addDays(-b.toDecimal().toLongLong()));
        if (esFecha(a) && esFecha(b)) {
            if (a.toFecha().isNull() || b.toFecha().isNull())
                return TValor(0);
            return TValor(static_cast<long long>(b.toFecha().daysTo(a.toFecha())));
        }
    }
    if ((esNumero(a) || a.esNulo()) && (esNumero(b) || b.esNulo())) {
        const TDecimal x = a.toDecimal(), y = b.toDecimal();
        switch (op) {
        case Op::Suma: return TValor(x + y);
        case Op::Resta: return TValor(x - y);
        case Op::Producto: return TValor(x * y);
        case Op::Division: return TValor(x / y); // a division by zero gives 0
        // Keeps the remainder left after a truncated quotient: 7 % 3 = 7 - 3*2 = 1; a zero divisor
        // gives 0.
        case Op::Modulo: return y.isZero() ? TValor(0) : TValor(x - y * (x / y).trunc(0));
        default: break;
        }
    }
    fallar(QStringLiteral("Operación no válida entre %1 y %2").arg(nombreTipo(a), nombreTipo(b)));
}

// No truthiness: a number or a text where a logical value is needed is a fault.
bool logico(const TValor& v)
{
    if (esLogico(v))
        return v.toLogico();
    fallar(QStringLiteral("Se esperaba un valor lógico y llegó %1").arg(nombreTipo(v)));
}

// IIF evaluates only the branch it chooses, and .AND. / .OR. stop early through C++'s && and ||,
// so a fault in a skipped branch is never raised. All remaining binary operators evaluate the left
// child, then the right.
TValor evaluar(const TNodo& n, const TContextoExpresion& ctx)
{
    switch (n.op) {
    case Op::Literal: return n.valor;
    case Op::Variable: {
        TValor v;
        if (!ctx.variable(n.cNombre, v))
            fallar(ERROR_VARIABLE_DESCONOCIDA + n.cNombre);
        return v;
    }
    case Op::CampoRegistro: {
        TValor v;
        if (!ctx.campoRegistro(n.cNombre, v))
            fallar(QStringLiteral("Campo desconocido: oMem:") + n.cNombre);
        return v;
    }
    case Op::ValorDef: {
        // The index is converted from the numeric value with toInt; a non-numeric index fails
        // inside numero.
        const int i = numero(evaluar(*n.hijos[0], ctx), "aDef").toInt();
        TValor v;
        if (!ctx.valorDef(i, v))
            fallar(QStringLiteral("No existe aDef[%1]").arg(i));
        return v;
    }
    case Op::Iif: return logico(evaluar(*n.hijos[0], ctx)) ? evaluar(*n.hijos[1], ctx) : evaluar(*n.hijos[2], ctx);
    case Op::Funcion: {
        TArgs a;
        a.reserve(n.hijos.size());
        for (const auto& h : n.hijos)
            a.push_back(evaluar(*h, ctx));
        // The lookup always finds the function because primario checked the name at compile time.
        return tablaFunciones().value(n.cNombre).f(a, &ctx);
    }
    case Op::Y: return TValor(logico(evaluar(*n.hijos[0], ctx)) && logico(evaluar(*n.hijos[1], ctx)));
    case Op::O: return TValor(logico(evaluar(*n.hijos[0], ctx)) || logico(evaluar(*n.hijos[1], ctx)));
    case Op::No: return TValor(!logico(evaluar(*n.hijos[0], ctx)));
    case Op::Negativo: return TValor(-numero(evaluar(*n.hijos[0], ctx), "-"));
    default: break;
    }
    const TValor a = evaluar(*n.hijos[0], ctx);
    const TValor b = evaluar(*n.hijos[1], ctx);
    switch (n.op) {
    // The last argument of comparar distinguishes the exact comparison "==" from "=" and the
    // ordering operators.
    case Op::Igual: return TValor(comparar(a, b, false) == 0);
    case Op::Exacto: return TValor(comparar(a, b, true) == 0);
    case Op::Distinto: return TValor(comparar(a, b, false) != 0);
    case Op::Menor: return TValor(comparar(a, b, false) < 0);
    case Op::MenorIgual: return TValor(comparar(a, b, false) <= 0);
    case Op::Mayor: return TValor(comparar(a, b, false) > 0);
    case Op::MayorIgual: return TValor(comparar(a, b, false) >= 0);
    // a $ b is true when a's text occurs in b's: "b" $ "abc" is true.
    case Op::Contenido: return TValor(cadena(b, "$").contains(cadena(a, "$")));
    default: return aritmetica(n.op, a, b);
    }
}

// Walks the tree parent first and keeps each canonical name once, in the order first met.
void recogerVariables(const TNodo& n, QStringList& a)
{
    if (n.op == Op::Variable && !a.contains(n.cNombre))
        a << n.cNombre;
    for (const auto& h : n.hijos)
        recogerVariables(*h, a);
}

} // namespace

// ---------------------------------------------------------------------------

TExpresion::~TExpresion() = default;

// Returns nullptr and sets the message on any fault; the tree is stored only after a complete
// parse, so a returned expression always has a root.
std::shared_ptr<const TExpresion> TExpresion::compilar(const QString& cTexto, QString* cError)
{
    try {
        if (cTexto.size() > kLongitudMax)
            fallar(QStringLiteral("Expresión demasiado larga"));
        std::shared_ptr<TExpresion> e(new TExpresion());
        e->cTexto_ = cTexto;
        TAnalizador a(cTexto);
        e->raiz_ = a.todo();
        return e;
    } catch (const TFallo& f) {
        if (cError)
            *cError = f.cTexto;
        return nullptr;
    }
}

// On a fault the result is reset to a default TValor, so a stale value is never left behind.
bool TExpresion::evaluar(const TContextoExpresion& ctx, TValor& resultado, QString* cError) const
{
    try {
        resultado = ::evaluar(*raiz_, ctx);
        return true;
    } catch (const TFallo& f) {
        if (cError)
            *cError = f.cTexto;
        resultado = TValor();
        return false;
    }
}

QStringList TExpresion::variables() const
{
    QStringList a;
    recogerVariables(*raiz_, a);
    return a;
}

// Calls a table function directly with an empty base context, so functions that read variables,
// fields or the page see the not-found defaults. IIF is not in the table and cannot be called this
// way.
bool TExpresion::llamar(const QString& cFuncion, const QList<TValor>& aArgs, TValor& resultado, QString* cError)
{
    const auto it = tablaFunciones().constFind(cFuncion.trimmed().toUpper());
    try {
        if (it == tablaFunciones().constEnd())
            fallar(ERROR_FUNCION_NO_PERMITIDA + cFuncion);
        if (aArgs.size() < it->nMin || aArgs.size() > it->nMax)
            fallar(QStringLiteral("Número de argumentos incorrecto en %1").arg(it.key()));
        const TContextoExpresion vacio;
        resultado = it->f(TArgs(aArgs.begin(), aArgs.end()), &vacio);
        return true;
    } catch (const TFallo& f) {
        if (cError)
            *cError = f.cTexto;
        resultado = TValor();
        return false;
    }
}

// IIF and IF are accepted here although they are parsed specially and are not in the table.
bool TExpresion::funcionPermitida(const QString& cFuncion)
{
    const QString c = cFuncion.trimmed().toUpper();
    return c == QLatin1String("IIF") || c == QLatin1String("IF") || tablaFunciones().contains(c);
}

// Only "IIF" is added; its synonym "IF" is not listed.
QStringList TExpresion::funciones()
{
    QStringList a = tablaFunciones().keys();
    a << QStringLiteral("IIF");
    a.sort();
    return a;
}

// Compiles on every call; to evaluate a text repeatedly, compile it once with
// TExpresion::compilar.
bool EVALUAREXPRESION(const QString& cTexto, const TContextoExpresion& ctx, TValor& resultado, QString* cError)
{
    const auto e = TExpresion::compilar(cTexto, cError);
    if (!e) {
        resultado = TValor();
        return false;
    }
    return e->evaluar(ctx, resultado, cError);
}

// Splits at the first dot only: " oMem_aDef.Campo.X" gives "OMEM_ADEF.campo.x"; names without a
// dot are simply upper-cased.
QString NOMBRECANONICO(const QString& cNombre)
{
    const QString c = cNombre.trimmed();
    const qsizetype p = c.indexOf(u'.');
    if (p < 0)
        return c.toUpper();
    return c.left(p).toUpper() + u'.' + c.mid(p + 1).toLower();
}

// Numbers use their SQL form, logical values "Sí" or "No"; bytes, nulls and empty dates give an
// empty text.
QString TEXTOVALOR(const TValor& v)
{
    switch (v.tipo()) {
    case TValor::Tipo::Texto:
    case TValor::Tipo::Memo: return v.toTexto();
    case TValor::Tipo::Decimal: return v.toDecimal().toSQL();
    case TValor::Tipo::Fecha: return v.toFecha().isNull() ? QString() : DTOC(v.toFecha());
    case TValor::Tipo::Logico: return v.toLogico() ? QStringLiteral("Sí") : QStringLiteral("No");
    case TValor::Tipo::Bytes:
    case TValor::Tipo::Nulo: break;
    }
    return QString();
}

// Numbers go to TRANSFORMNUM, logical values give "S" or "N". For texts, a leading "@" function
// (up to the first space) with "!" upper-cases, and each template character from "!9#XANxan" takes
// the next character of the text, padded with spaces, while any other character is copied as it
// is. E.g. "ab12" with "@! XX-99" gives "AB-12"; text beyond the template is dropped.
QString TRANSFORMVALOR(const TValor& v, const QString& cMascara)
{
    switch (v.tipo()) {
    case TValor::Tipo::Decimal: return TRANSFORMNUM(v.toDecimal(), cMascara);
    case TValor::Tipo::Fecha: return v.toFecha().isNull() ? QString() : DTOC(v.toFecha());
    case TValor::Tipo::Logico: return v.toLogico() ? QStringLiteral("S") : QStringLiteral("N");
    case TValor::Tipo::Nulo:
    case TValor::Tipo::Bytes: return QString();
    default: break;
    }
    QString c = v.toTexto();
    QString cFunc, cPlantilla = cMascara;
    if (cPlantilla.startsWith(u'@')) {
        const qsizetype p = cPlantilla.indexOf(u' ');
        cFunc = (p < 0 ? cPlantilla : cPlantilla.left(p)).toUpper();
        cPlantilla = p < 0 ? QString() : cPlantilla.mid(p + 1);
    }
    if (cFunc.contains(u'!'))
        c = c.toUpper();
    if (cPlantilla.isEmpty())
        return c;
    QString out;
    qsizetype i = 0;
    for (QChar m : cPlantilla) {
        if (QStringLiteral("!9#XANxan").contains(m)) {
            const QChar ch = i < c.size() ? c.at(i) : QChar(u' ');
            ++i;
            out += m == u'!' ? ch.toUpper() : ch;
        } else {
            out += m;
        }
    }
    return out;
}
