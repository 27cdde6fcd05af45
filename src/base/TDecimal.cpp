#include "base/TDecimal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

static_assert(sizeof(long) == sizeof(long long), "GMP's long must hold a long long");

namespace {

// The bounds of PostgreSQL's numeric input, kept so that a text the server
// refuses is refused here too (and "1e999999999" never asks GMP for a huge
// power of ten): exponent, places after the point, digits before it.
constexpr long kMaxExponente = INT_MAX / 2;
constexpr long kMaxDecimales = 16383;
constexpr long kMaxEnteras = 131072;
// Places kept in the text of a value with no finite decimal form (1/3).
constexpr int kDecimalesPeriodicos = 20;

mpz_class potencia10(unsigned long n)
{
    mpz_class r;
    mpz_ui_pow_ui(r.get_mpz_t(), 10, n);
    return r;
}

// q * 10^dec rounded half away from zero to an integer (dec may be negative).
mpz_class escaladoRedondeado(const mpq_class& q, int dec)
{
    mpz_class num = q.get_num();
    mpz_class den = q.get_den();
    if (dec >= 0)
        num *= potencia10(static_cast<unsigned long>(dec));
    else
        den *= potencia10(static_cast<unsigned long>(-dec));
    const bool negativo = sgn(num) < 0;
    if (negativo)
        num = -num;
    // floor((2|num| + den) / (2 den)) = floor(|num|/den + 1/2)
    mpz_class r = (2 * num + den) / (2 * den);
    return negativo ? mpz_class(-r) : r;
}

// q * 10^dec truncated towards zero.
mpz_class escaladoTruncado(const mpq_class& q, int dec)
{
    mpz_class num = q.get_num();
    mpz_class den = q.get_den();
    if (dec >= 0)
        num *= potencia10(static_cast<unsigned long>(dec));
    else
        den *= potencia10(static_cast<unsigned long>(-dec));
    mpz_class r;
    mpz_tdiv_q(r.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
    return r;
}

// n / 10^dec as an exact rational (dec may be negative).
mpq_class desescalar(const mpz_class& n, int dec)
{
    mpq_class r;
    if (dec >= 0)
        r = mpq_class(n, potencia10(static_cast<unsigned long>(dec)));
    else
        r = mpq_class(n * potencia10(static_cast<unsigned long>(-dec)));
    r.canonicalize();
    return r;
}

// The integer n written with `dec` places: 105, 2 -> "1.05"; -5, 2 -> "-0.05".
std::string textoEscalado(const mpz_class& n, int dec)
{
    std::string s = mpz_class(abs(n)).get_str();
    if (dec > 0) {
        if (s.size() < static_cast<size_t>(dec) + 1)
            s.insert(0, static_cast<size_t>(dec) + 1 - s.size(), '0');
        s.insert(s.size() - static_cast<size_t>(dec), 1, '.');
    }
    if (sgn(n) < 0)
        s.insert(0, 1, '-');
    return s;
}

bool esBlanco(char c)
{
    // The blanks PostgreSQL skips around a numeric.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool esDigito(char c) { return c >= '0' && c <= '9'; }

} // namespace

TDecimal::TDecimal(long long n)
    : q_(static_cast<long>(n))
{
}

std::optional<TDecimal> TDecimal::fromString(std::string_view texto)
{
    size_t i = 0, fin = texto.size();
    while (i < fin && esBlanco(texto[i]))
        ++i;
    while (fin > i && esBlanco(texto[fin - 1]))
        --fin;
    if (i == fin)
        return std::nullopt;

    bool negativo = false;
    if (texto[i] == '+' || texto[i] == '-') {
        negativo = texto[i] == '-';
        ++i;
    }
    std::string digitos;
    long decimales = 0;
    bool hayPunto = false;
    for (; i < fin; ++i) {
        const char c = texto[i];
        if (esDigito(c)) {
            // Leading zeros add nothing but length.
            if (digitos == "0")
                digitos[0] = c;
            else
                digitos += c;
            if (hayPunto)
                ++decimales;
        } else if (c == '.' && !hayPunto) {
            hayPunto = true;
        } else {
            break;
        }
    }
    if (digitos.empty())
        return std::nullopt;

    long exponente = 0;
    if (i < fin && (texto[i] == 'e' || texto[i] == 'E')) {
        ++i;
        bool expNegativo = false;
        if (i < fin && (texto[i] == '+' || texto[i] == '-')) {
            expNegativo = texto[i] == '-';
            ++i;
        }
        if (i >= fin || !esDigito(texto[i]))
            return std::nullopt;
        for (; i < fin && esDigito(texto[i]); ++i) {
            exponente = exponente * 10 + (texto[i] - '0');
            if (exponente > kMaxExponente)
                return std::nullopt;
        }
        if (expNegativo)
            exponente = -exponente;
    }
    if (i != fin)
        return std::nullopt;

    const long escala = decimales - exponente;
    if (escala > kMaxDecimales)
        return std::nullopt;
    if (digitos == "0")
        return TDecimal(); // "0e900000000" is zero, without a power of ten
    if (static_cast<long>(digitos.size()) - escala > kMaxEnteras)
        return std::nullopt;
    mpz_class mantisa(digitos, 10);
    if (negativo)
        mantisa = -mantisa;
    return TDecimal(desescalar(mantisa, static_cast<int>(escala)));
}

std::optional<TDecimal> TDecimal::fromString(const QString& texto)
{
    const QByteArray b = texto.toUtf8();
    return fromString(std::string_view(b.constData(), static_cast<size_t>(b.size())));
}

TDecimal TDecimal::val(const QString& texto)
{
    return fromString(texto).value_or(TDecimal());
}

TDecimal TDecimal::fromDouble(double d)
{
    if (!std::isfinite(d))
        return TDecimal();
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    if (res.ec != std::errc())
        return TDecimal();
    auto v = fromString(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
    return v ? v->round(10) : TDecimal();
}

QString TDecimal::toString(int decimales) const
{
    if (decimales < 0)
        decimales = 0;
    return QString::fromStdString(textoEscalado(escaladoRedondeado(q_, decimales), decimales));
}

QString TDecimal::toSQL() const
{
    if (mpz_cmp_ui(q_.get_den_mpz_t(), 1) == 0) // a whole number (most stored values are 0)
        return QString::fromStdString(q_.get_num().get_str());
    // A finite decimal form exists when the denominator has no prime
    // factors but 2 and 5; its places are the larger of the two counts.
    mpz_class resto = q_.get_den();
    mpz_class dos(2), cinco(5);
    const auto n2 = mpz_remove(resto.get_mpz_t(), resto.get_mpz_t(), dos.get_mpz_t());
    const auto n5 = mpz_remove(resto.get_mpz_t(), resto.get_mpz_t(), cinco.get_mpz_t());
    const int decimales = resto == 1 ? static_cast<int>(std::max(n2, n5)) : kDecimalesPeriodicos;
    std::string s = textoEscalado(escaladoRedondeado(q_, decimales), decimales);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return QString::fromStdString(s);
}

TDecimal TDecimal::round(int decimales) const
{
    return TDecimal(desescalar(escaladoRedondeado(q_, decimales), decimales));
}

TDecimal TDecimal::trunc(int decimales) const
{
    return TDecimal(desescalar(escaladoTruncado(q_, decimales), decimales));
}

long long TDecimal::toLongLong() const
{
    const mpz_class n = escaladoTruncado(q_, 0);
    if (n.fits_slong_p())
        return n.get_si();
    return sgn(n) < 0 ? LLONG_MIN : LLONG_MAX;
}

double TDecimal::toDouble() const
{
    if (isZero())
        return 0.0;
    // mpq_get_d truncates; a decimal text of 25 significant digits read by
    // strtod gives the nearest double instead.
    const long cifras = static_cast<long>(mpz_sizeinbase(q_.get_num().get_mpz_t(), 10))
        - static_cast<long>(mpz_sizeinbase(q_.get_den().get_mpz_t(), 10));
    const long escala = 25 - cifras;
    if (escala > INT_MAX / 2 || escala < -(INT_MAX / 2))
        return escala > 0 ? 0.0 : (sign() < 0 ? -HUGE_VAL : HUGE_VAL);
    const mpz_class n = escaladoRedondeado(q_, static_cast<int>(escala));
    const std::string s = n.get_str() + "e" + std::to_string(-escala);
    return std::strtod(s.c_str(), nullptr);
}

TDecimal TDecimal::abs() const
{
    return TDecimal(mpq_class(::abs(q_)));
}

TDecimal TDecimal::operator-() const
{
    return TDecimal(mpq_class(-q_));
}

TDecimal& TDecimal::operator+=(const TDecimal& o)
{
    q_ += o.q_;
    return *this;
}

TDecimal& TDecimal::operator-=(const TDecimal& o)
{
    q_ -= o.q_;
    return *this;
}

TDecimal& TDecimal::operator*=(const TDecimal& o)
{
    q_ *= o.q_;
    return *this;
}

TDecimal& TDecimal::operator/=(const TDecimal& o)
{
    if (o.isZero())
        q_ = 0;
    else
        q_ /= o.q_;
    return *this;
}

TDecimal DIVSEGURA(const TDecimal& a, const TDecimal& b)
{
    return a / b;
}

QString TRIMNUM(const TDecimal& valor, int dec)
{
    return valor.toString(dec);
}

namespace {

// Inside a QVariant the value converts to text (its SQL form) and to double,
// so generic code (grids, dumps) can show it.
const bool kConversoresRegistrados = [] {
    QMetaType::registerConverter<TDecimal, QString>(&TDecimal::toSQL);
    QMetaType::registerConverter<TDecimal, double>(&TDecimal::toDouble);
    return true;
}();

struct Mascara {
    bool lEuropeo = false;
    bool lBlancoCero = false;
    QString cPicture;
};

Mascara analizarMascara(const QString& mascara)
{
    Mascara m;
    QString resto = mascara;
    // Function words: "@Z", "@E", "@EZ", "@Z @E" ... each ended by one blank.
    while (resto.startsWith(QLatin1Char('@'))) {
        const qsizetype blanco = resto.indexOf(QLatin1Char(' '));
        const QString funcion = blanco < 0 ? resto : resto.left(blanco);
        for (QChar c : funcion) {
            c = c.toUpper();
            if (c == QLatin1Char('E'))
                m.lEuropeo = true;
            else if (c == QLatin1Char('Z'))
                m.lBlancoCero = true;
        }
        resto = blanco < 0 ? QString() : resto.mid(blanco + 1);
    }
    m.cPicture = resto;
    return m;
}

bool posicionDigito(QChar c) { return c == QLatin1Char('9') || c == QLatin1Char('#'); }

// Integer and decimal digits of |valor| with `dec` places (valor already rounded).
void partes(const TDecimal& valor, int dec, QString& entero, QString& decimales)
{
    const QString t = valor.abs().toString(dec);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    entero = punto < 0 ? t : t.left(punto);
    decimales = punto < 0 ? QString() : t.mid(punto + 1);
}

QString formatoDerecha(const TDecimal& valor, const Mascara& m)
{
    const QString& pic = m.cPicture;
    const qsizetype ancho = pic.size();
    const qsizetype punto = pic.indexOf(QLatin1Char('.'));
    const qsizetype finEntero = punto < 0 ? ancho : punto;
    int nEnteras = 0, nDec = 0;
    for (qsizetype i = 0; i < ancho; ++i) {
        if (posicionDigito(pic[i]))
            ++(i < finEntero ? nEnteras : nDec);
    }
    const TDecimal r = valor.round(nDec);
    if (m.lBlancoCero && r.isZero())
        return QString(ancho, QLatin1Char(' '));
    const QString asteriscos(ancho, QLatin1Char('*'));

    QString entero, decimales;
    partes(r, nDec, entero, decimales);
    if (entero == QLatin1String("0") && nEnteras == 0)
        entero.clear();
    const QChar sepMiles = m.lEuropeo ? QLatin1Char('.') : QLatin1Char(',');
    const QChar sepDecimal = m.lEuropeo ? QLatin1Char(',') : QLatin1Char('.');

    QString out(ancho, QLatin1Char(' '));
    qsizetype quedan = entero.size();
    bool menosPuesto = r.sign() >= 0;
    for (qsizetype i = finEntero - 1; i >= 0; --i) {
        const QChar c = pic[i];
        if (posicionDigito(c) || c == QLatin1Char(',')) {
            if (quedan > 0) {
                if (c == QLatin1Char(','))
                    out[i] = sepMiles;
                else
                    out[i] = entero[--quedan];
            } else if (!menosPuesto) {
                out[i] = QLatin1Char('-');
                menosPuesto = true;
            }
        } else {
            out[i] = c;
        }
    }
    if (quedan > 0 || !menosPuesto)
        return asteriscos;

    qsizetype d = 0;
    for (qsizetype i = finEntero; i < ancho; ++i) {
        const QChar c = pic[i];
        if (i == punto)
            out[i] = sepDecimal;
        else if (posicionDigito(c))
            out[i] = decimales[d++];
        else
            out[i] = c;
    }
    return out;
}

// The left-aligned forms of the touch screens ("--,--&.##").
QString formatoIzquierda(const TDecimal& valor, const Mascara& m)
{
    const QString& pic = m.cPicture;
    const qsizetype ancho = pic.size();
    const qsizetype punto = pic.indexOf(QLatin1Char('.'));
    const qsizetype finEntero = punto < 0 ? ancho : punto;
    auto posicionEntera = [](QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('&'); };
    int nEnteras = 0, nObligadas = 0, nDec = 0;
    bool trasAmpersand = false;
    for (qsizetype i = 0; i < finEntero; ++i) {
        if (pic[i] == QLatin1Char('&'))
            trasAmpersand = true;
        if (posicionEntera(pic[i])) {
            ++nEnteras;
            if (trasAmpersand)
                ++nObligadas;
        }
    }
    for (qsizetype i = finEntero; i < ancho; ++i) {
        if (pic[i] == QLatin1Char('#'))
            ++nDec;
    }
    const TDecimal r = valor.round(nDec);
    if (m.lBlancoCero && r.isZero())
        return QString();

    QString entero, decimales;
    partes(r, nDec, entero, decimales);
    if (entero == QLatin1String("0"))
        entero.clear();
    if (entero.size() < nObligadas)
        entero.prepend(QString(nObligadas - entero.size(), QLatin1Char('0')));
    if (entero.size() > nEnteras)
        return QString(ancho, QLatin1Char('*'));

    QString izq; // built right to left, reversed at the end
    qsizetype quedan = entero.size();
    for (qsizetype i = finEntero - 1; i >= 0 && quedan > 0; --i) {
        const QChar c = pic[i];
        if (posicionEntera(c))
            izq += entero[--quedan];
        else if (c == QLatin1Char(','))
            izq += QLatin1Char('.');
        else
            izq += c;
    }
    std::reverse(izq.begin(), izq.end());
    if (r.sign() < 0)
        izq.prepend(QLatin1Char('-'));

    QString der;
    qsizetype d = 0;
    for (qsizetype i = finEntero; i < ancho; ++i) {
        const QChar c = pic[i];
        if (i == punto) {
            if (nDec > 0)
                der += QLatin1Char(',');
        } else if (c == QLatin1Char('#')) {
            der += decimales[d++];
        } else {
            der += c;
        }
    }
    return izq + der;
}

} // namespace

QString TRANSFORMNUM(const TDecimal& valor, const QString& mascara)
{
    const Mascara m = analizarMascara(mascara);
    if (m.cPicture.contains(QLatin1Char('&')))
        return formatoIzquierda(valor, m);
    bool hayDigitos = false;
    for (QChar c : m.cPicture)
        hayDigitos = hayDigitos || posicionDigito(c);
    if (!hayDigitos) {
        if (m.lBlancoCero && valor.isZero())
            return QString(m.cPicture.size(), QLatin1Char(' '));
        QString t = valor.toSQL();
        if (m.lEuropeo)
            t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t + m.cPicture;
    }
    return formatoDerecha(valor, m);
}
