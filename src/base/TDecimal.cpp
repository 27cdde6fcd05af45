/*
 * Exact decimal arithmetic on rationals. A TDecimal holds either an inline reduced fraction n_/d_
 * of 64-bit integers with d_ > 0, or a pointer g_ to a TDecimalGrande holding a GMP rational.
 * TDecimalGrande::desde normalises results: it reduces the fraction and chooses the inline form
 * whenever both parts fit. Arithmetic, comparison, rounding and text output therefore take 128-bit
 * fast paths on inline values and fall back to mpq_class otherwise. fromString parses
 * PostgreSQL-style numeric text within that server's bounds. toString, toSQL and TRANSFORMNUM
 * produce fixed-place, exact and picture-formatted text.
 */
#include "base/TDecimal.h"

#include <gmpxx.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numeric>

// GMP's set and get calls take long; with long as wide as long long, every inline 64-bit value
// passes through them unchanged.
static_assert(sizeof(long) == sizeof(long long), "GMP's long must hold a long long");

using i128 = __int128;
using u128 = unsigned __int128;

// The out-of-line form of a value too large for the inline one, and the
// helpers that see both.
struct TDecimalGrande {
    // Kept canonical: reduced, with a positive denominator.
    mpq_class q;

    // num / den (den > 0) reduced; inline when it fits.
    static TDecimal desde(i128 num, i128 den);
    // num / den already reduced, den > 0.
    static TDecimal desdeReducido(i128 num, i128 den);
    static TDecimal desde(mpq_class q);
    static mpq_class mpq(const TDecimal& d);
    static bool enLinea(const TDecimal& d) { return !d.g_; }
    static std::int64_t num(const TDecimal& d) { return d.n_; }
    static std::int64_t den(const TDecimal& d) { return d.d_; }
};

namespace {

// The bounds of PostgreSQL's numeric input, kept so that a text the server
// refuses is refused here too (and "1e999999999" never asks GMP for a huge
// power of ten): exponent, places after the point, digits before it.
constexpr long kMaxExponente = INT_MAX / 2;
constexpr long kMaxDecimales = 16383;
constexpr long kMaxEnteras = 131072;
// Places kept in the text of a value with no finite decimal form (1/3).
constexpr int kDecimalesPeriodicos = 20;
// Powers of ten that fit in 64 bits; the inline form's fast paths stay
// within them.
constexpr int kMaxPot = 18;
// kPot10[k] is 10^k for k from 0 to 18.
constexpr std::int64_t kPot10[kMaxPot + 1] = {
    1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
    1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
    100000000000000LL, 1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
    1000000000000000000LL};

// INT64_MIN is excluded, so negating an inline numerator (abs, unary minus, the inverse in /=)
// always stays in range.
bool cabe64(i128 v) { return v > INT64_MIN && v <= INT64_MAX; }

// Negating in unsigned arithmetic keeps the magnitude of the most negative i128 representable.
u128 abs128(i128 v) { return v < 0 ? u128(0) - u128(v) : u128(v); }

// Euclid's algorithm on 128 bits, handing over to std::gcd once both values fit in 64 bits.
u128 mcd(u128 a, u128 b)
{
    while (b != 0) {
        if ((a >> 64) == 0 && (b >> 64) == 0)
            return std::gcd(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b));
        const u128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Built from the two 64-bit halves, since GMP's constructors take at most a long.
mpz_class mpzDe128(i128 v)
{
    const u128 u = abs128(v);
    mpz_class r(static_cast<unsigned long>(static_cast<std::uint64_t>(u >> 64)));
    r <<= 64;
    r += static_cast<unsigned long>(static_cast<std::uint64_t>(u));
    if (v < 0)
        r = -r;
    return r;
}

// 48 bytes hold the 39 digits of the largest unsigned 128-bit value.
std::string texto128(u128 u)
{
    char buf[48];
    char* p = buf + sizeof buf;
    do {
        *--p = static_cast<char>('0' + static_cast<int>(u % 10));
        u /= 10;
    } while (u != 0);
    return std::string(p, static_cast<size_t>(buf + sizeof buf - p));
}

// The integer written as text with `dec` places: 105, 2 -> "1.05"; -5, 2 -> "-0.05".
std::string conDecimales(std::string s, bool negativo, int dec)
{
    // The digit string is left-padded so at least one digit precedes the point: "5" with 2 places
    // becomes "005", then "0.05".
    if (dec > 0) {
        if (s.size() < static_cast<size_t>(dec) + 1)
            s.insert(0, static_cast<size_t>(dec) + 1 - s.size(), '0');
        s.insert(s.size() - static_cast<size_t>(dec), 1, '.');
    }
    if (negativo)
        s.insert(0, 1, '-');
    return s;
}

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
    // The sign is removed so the division floors the magnitude. Example: -5/2 at 0 places gives
    // num 5 and (10 + 2) / 4 = 3, so the result is -3, half away from zero.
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
    // mpz_tdiv_q rounds the quotient towards zero.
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
    // The two-part constructor does not reduce: 10/100 becomes 1/10 here.
    r.canonicalize();
    return r;
}

std::string textoEscalado(const mpz_class& n, int dec)
{
    return conDecimales(mpz_class(abs(n)).get_str(), sgn(n) < 0, dec);
}

// Inline n/d times 10^dec rounded half away from zero (|dec| <= kMaxPot).
i128 redondeadoEnLinea(std::int64_t n, std::int64_t d, int dec)
{
    // No overflow: |n| < 2^63 and 10^18 < 2^60, so 2·|n|·10^18 < 2^124. Example: 1/3 at 2 places
    // gives num 100 and (200 + 3) / 6 = 33.
    const u128 un = abs128(n);
    u128 r;
    if (dec >= 0) {
        const u128 num = un * static_cast<u128>(kPot10[dec]);
        r = (2 * num + static_cast<u128>(d)) / (2 * static_cast<u128>(d));
    } else {
        // A negative dec scales the denominator instead: d·10^k < 2^123.
        const u128 den = static_cast<u128>(d) * static_cast<u128>(kPot10[-dec]);
        r = (2 * un + den) / (2 * den);
    }
    return n < 0 ? -static_cast<i128>(r) : static_cast<i128>(r);
}

bool esBlanco(char c)
{
    // The blanks PostgreSQL skips around a numeric.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool esDigito(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Requires den > 0. Zero returns the default value, and other values are reduced before the form
// is chosen. Example: 25/100 has gcd 25, giving 1/4.
TDecimal TDecimalGrande::desde(i128 num, i128 den)
{
    if (num == 0)
        return TDecimal();
    if (den != 1) {
        const u128 g = mcd(abs128(num), static_cast<u128>(den));
        if (g != 1) {
            num /= static_cast<i128>(g);
            den /= static_cast<i128>(g);
        }
    }
    return desdeReducido(num, den);
}

TDecimal TDecimalGrande::desdeReducido(i128 num, i128 den)
{
    TDecimal r;
    // den is positive here, so only its upper bound needs checking.
    if (cabe64(num) && den <= INT64_MAX) {
        r.n_ = static_cast<std::int64_t>(num);
        r.d_ = static_cast<std::int64_t>(den);
        return r;
    }
    mpq_class q(mpzDe128(num), mpzDe128(den));
    q.canonicalize();
    // r owns the heap object; copiaGrande duplicates it and liberaGrande releases it.
    r.g_ = new TDecimalGrande{std::move(q)};
    return r;
}

TDecimal TDecimalGrande::desde(mpq_class q)
{
    q.canonicalize();
    TDecimal r;
    const mpz_class& num = q.get_num();
    const mpz_class& den = q.get_den();
    // LONG_MIN is refused for the same reason as in cabe64.
    if (num.fits_slong_p() && den.fits_slong_p() && num.get_si() != LONG_MIN) {
        r.n_ = num.get_si();
        r.d_ = den.get_si();
        return r;
    }
    r.g_ = new TDecimalGrande{std::move(q)};
    return r;
}

mpq_class TDecimalGrande::mpq(const TDecimal& d)
{
    if (d.g_)
        return d.g_->q;
    mpq_class r;
    // mpq_set_si takes an unsigned denominator; d_ is positive and the inline pair is already
    // reduced, so no canonicalize is needed.
    mpq_set_si(r.get_mpq_t(), d.n_, static_cast<unsigned long>(d.d_));
    return r;
}

using G = TDecimalGrande;

TDecimalGrande* TDecimal::copiaGrande(const TDecimalGrande* g)
{
    return new TDecimalGrande(*g);
}

void TDecimal::liberaGrande(TDecimalGrande* g)
{
    delete g;
}

// The copy is made before *this changes, so *this is only replaced once a complete copy exists.
TDecimal& TDecimal::asignaGrande(const TDecimal& o)
{
    if (this != &o) {
        TDecimal t(o);
        *this = std::move(t);
    }
    return *this;
}

// LLONG_MIN cannot be negated in 64 bits, so it is held out of line.
TDecimal::TDecimal(long long n)
{
    if (n == LLONG_MIN)
        *this = G::desde(mpq_class(static_cast<long>(n)));
    else
        n_ = n;
}

// With equal denominators the numerators decide. Otherwise cross products are compared in 128
// bits, where they always fit; positive denominators keep the direction. Example: 1/3 against 2/5
// compares 5 with 6, giving -1.
int TDecimal::compara(const TDecimal& a, const TDecimal& b)
{
    if (!a.g_ && !b.g_) {
        if (a.d_ == b.d_)
            return a.n_ < b.n_ ? -1 : a.n_ > b.n_ ? 1 : 0;
        const i128 x = static_cast<i128>(a.n_) * b.d_;
        const i128 y = static_cast<i128>(b.n_) * a.d_;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const int c = cmp(G::mpq(a), G::mpq(b));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int TDecimal::sign() const
{
    if (g_)
        return sgn(g_->q);
    return n_ > 0 ? 1 : n_ < 0 ? -1 : 0;
}

// Accepts surrounding blanks, an optional sign, digits with at most one point, and an optional
// exponent: ".5" and "5." are taken, but "." and "e5" are not. The value is the mantissa digits
// over 10^escala.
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
            // The exponent is refused as soon as it passes the bound, so the accumulator never
            // overflows.
            if (exponente > kMaxExponente)
                return std::nullopt;
        }
        if (expNegativo)
            exponente = -exponente;
    }
    if (i != fin)
        return std::nullopt;

    // escala is places after the point minus the exponent. Example: "1.25e1" has digitos "125", 2
    // places and exponent 1, so escala is 1 and the value is 12.5.
    const long escala = decimales - exponente;
    if (escala > kMaxDecimales)
        return std::nullopt;
    if (digitos == "0")
        return TDecimal(); // "0e900000000" is zero, without a power of ten
    // The number of digits before the point is the digit count minus escala.
    if (static_cast<long>(digitos.size()) - escala > kMaxEnteras)
        return std::nullopt;
    // Up to 18 digits and places: the inline form, without GMP.
    if (digitos.size() <= static_cast<size_t>(kMaxPot) && escala <= kMaxPot
        && static_cast<long>(digitos.size()) - escala <= kMaxPot) {
        std::int64_t m = 0;
        std::from_chars(digitos.data(), digitos.data() + digitos.size(), m);
        if (negativo)
            m = -m;
        if (escala >= 0)
            return G::desde(m, kPot10[escala]);
        // An integer over 1 is already reduced, so the gcd step is skipped.
        return G::desdeReducido(static_cast<i128>(m) * kPot10[-escala], 1);
    }
    mpz_class mantisa(digitos, 10);
    if (negativo)
        mantisa = -mantisa;
    return G::desde(desescalar(mantisa, static_cast<int>(escala)));
}

std::optional<TDecimal> TDecimal::fromString(const QString& texto)
{
    // Short texts of plain characters (every stored number) skip the
    // conversion to UTF-8.
    if (texto.size() < 64) {
        // n < 64, so every unit fits in buf.
        char buf[64];
        const QChar* c = texto.constData();
        const qsizetype n = texto.size();
        bool plano = true;
        for (qsizetype k = 0; k < n && plano; ++k) {
            const char16_t u = c[k].unicode();
            plano = u < 0x80;
            buf[k] = static_cast<char>(u);
        }
        if (plano)
            return fromString(std::string_view(buf, static_cast<size_t>(n)));
    }
    const QByteArray b = texto.toUtf8();
    return fromString(std::string_view(b.constData(), static_cast<size_t>(b.size())));
}

TDecimal TDecimal::val(const QString& texto)
{
    // Text that does not parse gives zero.
    return fromString(texto).value_or(TDecimal());
}

// to_chars writes the shortest text that reads back as d, so 0.1 becomes 1/10 rather than the
// binary value. The result is then rounded to 10 places. Infinities and NaN give zero.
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
    // A negative place count is treated as 0.
    if (decimales < 0)
        decimales = 0;
    // Inline values need at most 18 places for the 128-bit rounding.
    if (!g_ && decimales <= kMaxPot) {
        const i128 r = redondeadoEnLinea(n_, d_, decimales);
        return QString::fromStdString(conDecimales(texto128(abs128(r)), r < 0, decimales));
    }
    return QString::fromStdString(textoEscalado(escaladoRedondeado(G::mpq(*this), decimales), decimales));
}

// Exact text with no trailing zeros, for SQL literals and QVariant conversion. Example: 3/8 has n2
// = 3 and n5 = 0, so 3 places; r = 3·125 = 375, giving "0.375".
QString TDecimal::toSQL() const
{
    if (!g_) {
        if (d_ == 1) // a whole number (most stored values are 0)
            return QString::number(n_);
        // A finite decimal form exists when the denominator has no prime
        // factors but 2 and 5; its places are the larger of the two counts.
        std::uint64_t resto = static_cast<std::uint64_t>(d_);
        const int n2 = std::countr_zero(resto);
        resto >>= n2;
        int n5 = 0;
        while (resto % 5 == 0) {
            resto /= 5;
            ++n5;
        }
        const int decimales = std::max(n2, n5);
        if (resto == 1 && decimales <= kMaxPot) {
            // Exact: d_ divides 10^decimales.
            const i128 r = static_cast<i128>(n_) * (kPot10[decimales] / d_);
            std::string s = conDecimales(texto128(abs128(r)), r < 0, decimales);
            // d_ is not 1 here, so decimales is at least 1 and the point stops the trimming.
            while (s.back() == '0')
                s.pop_back();
            if (s.back() == '.')
                s.pop_back();
            return QString::fromStdString(s);
        }
    }
    const mpq_class q = G::mpq(*this);
    if (mpz_cmp_ui(q.get_den_mpz_t(), 1) == 0)
        return QString::fromStdString(q.get_num().get_str());
    mpz_class resto = q.get_den();
    mpz_class dos(2), cinco(5);
    const auto n2 = mpz_remove(resto.get_mpz_t(), resto.get_mpz_t(), dos.get_mpz_t());
    const auto n5 = mpz_remove(resto.get_mpz_t(), resto.get_mpz_t(), cinco.get_mpz_t());
    // A denominator with other prime factors has no finite form and is rounded to 20 places: 1/3
    // gives twenty 3s after the point.
    const int decimales = resto == 1 ? static_cast<int>(std::max(n2, n5)) : kDecimalesPeriodicos;
    std::string s = textoEscalado(escaladoRedondeado(q, decimales), decimales);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return QString::fromStdString(s);
}

// Half away from zero. A negative place count rounds to tens, hundreds and so on: 15 with -1 gives
// 20.
TDecimal TDecimal::round(int decimales) const
{
    if (!g_ && decimales >= -kMaxPot && decimales <= kMaxPot) {
        if (decimales >= 0) {
            // Already held with no more places than asked.
            if (kPot10[decimales] % d_ == 0)
                return *this;
            return G::desde(redondeadoEnLinea(n_, d_, decimales), kPot10[decimales]);
        }
        return G::desde(redondeadoEnLinea(n_, d_, decimales) * kPot10[-decimales], 1);
    }
    return G::desde(desescalar(escaladoRedondeado(G::mpq(*this), decimales), decimales));
}

TDecimal TDecimal::trunc(int decimales) const
{
    if (!g_ && decimales >= -kMaxPot && decimales <= kMaxPot) {
        if (decimales >= 0) {
            if (kPot10[decimales] % d_ == 0)
                return *this;
            // i128 division truncates towards zero; desde then reduces the result.
            const i128 t = static_cast<i128>(n_) * kPot10[decimales] / d_;
            return G::desde(t, kPot10[decimales]);
        }
        const i128 p = kPot10[-decimales];
        // Truncates towards zero to a multiple of 10^k.
        const i128 t = n_ / (static_cast<i128>(d_) * p);
        return G::desde(t * p, 1);
    }
    return G::desde(desescalar(escaladoTruncado(G::mpq(*this), decimales), decimales));
}

long long TDecimal::toLongLong() const
{
    // Integer division truncates towards zero.
    if (!g_)
        return n_ / d_;
    const mpz_class n = escaladoTruncado(g_->q, 0);
    if (n.fits_slong_p())
        return n.get_si();
    // A value beyond 64 bits saturates to the limit of its sign.
    return sgn(n) < 0 ? LLONG_MIN : LLONG_MAX;
}

int TDecimal::toInt() const
{
    // Out-of-range values clamp to the int limits rather than wrapping.
    return static_cast<int>(std::clamp<long long>(toLongLong(), INT_MIN, INT_MAX));
}

double TDecimal::toDouble() const
{
    if (isZero())
        return 0.0;
    // Both parts exact as doubles: one division gives the nearest double.
    constexpr std::int64_t kExacto = std::int64_t(1) << 53;
    if (!g_ && n_ <= kExacto && n_ >= -kExacto && d_ <= kExacto)
        return static_cast<double>(n_) / static_cast<double>(d_);
    // mpq_get_d truncates; a decimal text of 25 significant digits read by
    // strtod gives the nearest double instead.
    const mpq_class q = G::mpq(*this);
    // The difference of the digit counts estimates the decimal exponent, so scaling by 25 - cifras
    // keeps about 25 significant digits.
    const long cifras = static_cast<long>(mpz_sizeinbase(q.get_num().get_mpz_t(), 10))
        - static_cast<long>(mpz_sizeinbase(q.get_den().get_mpz_t(), 10));
    const long escala = 25 - cifras;
    // Exponents this extreme lie far outside the range of double.
    if (escala > INT_MAX / 2 || escala < -(INT_MAX / 2))
        return escala > 0 ? 0.0 : (sign() < 0 ? -HUGE_VAL : HUGE_VAL);
    const mpz_class n = escaladoRedondeado(q, static_cast<int>(escala));
    // Example: digits "3333333333333333333333333" with "e-25" are read back by strtod.
    const std::string s = n.get_str() + "e" + std::to_string(-escala);
    return std::strtod(s.c_str(), nullptr);
}

TDecimal TDecimal::abs() const
{
    // Inline numerators are never INT64_MIN, so the negation below stays in range.
    if (!g_) {
        TDecimal r = *this;
        if (r.n_ < 0)
            r.n_ = -r.n_;
        return r;
    }
    return G::desde(mpq_class(::abs(g_->q)));
}

TDecimal TDecimal::operator-() const
{
    if (!g_) {
        TDecimal r = *this;
        r.n_ = -r.n_;
        return r;
    }
    return G::desde(mpq_class(-g_->q));
}

// With equal denominators the sum is formed in 128 bits. Whole numbers that still fit stay inline
// with no gcd; otherwise desde reduces the result, so 1/4 + 1/4 = 2/4 becomes 1/2. Unequal
// denominators use cross products, which fit in 128 bits.
TDecimal& TDecimal::operator+=(const TDecimal& o)
{
    if (!g_ && !o.g_) {
        if (d_ == o.d_) {
            const i128 s = static_cast<i128>(n_) + o.n_;
            if (d_ == 1 && cabe64(s)) {
                n_ = static_cast<std::int64_t>(s);
                return *this;
            }
            return *this = G::desde(s, d_);
        }
        return *this = G::desde(static_cast<i128>(n_) * o.d_ + static_cast<i128>(o.n_) * d_,
                   static_cast<i128>(d_) * o.d_);
    }
    return *this = G::desde(mpq_class(G::mpq(*this) + G::mpq(o)));
}

TDecimal& TDecimal::operator-=(const TDecimal& o)
{
    return *this += -o;
}

namespace {

// (an/ad) * (bn/bd) of two reduced inline fractions, reduced crosswise first
// so the product needs no further reduction.
TDecimal productoEnLinea(std::int64_t an, std::int64_t ad, std::int64_t bn, std::int64_t bd)
{
    // Without this, a zero product would keep a denominator other than 1.
    if (an == 0 || bn == 0)
        return TDecimal();
    // Example: (2/3)·(9/4) gives g1 = 2 and g2 = 3, so the result is (1·3)/(1·2) = 3/2, already
    // reduced.
    const std::int64_t g1 = std::gcd(an, bd); // std::gcd works on absolute values
    const std::int64_t g2 = std::gcd(bn, ad);
    const i128 num = static_cast<i128>(an / g1) * (bn / g2);
    const i128 den = static_cast<i128>(ad / g2) * (bd / g1);
    return G::desdeReducido(num, den);
}

} // namespace

TDecimal& TDecimal::operator*=(const TDecimal& o)
{
    if (!g_ && !o.g_)
        return *this = productoEnLinea(n_, d_, o.n_, o.d_);
    return *this = G::desde(mpq_class(G::mpq(*this) * G::mpq(o)));
}

TDecimal& TDecimal::operator/=(const TDecimal& o)
{
    // Division by zero gives zero.
    if (o.isZero())
        return *this = TDecimal();
    if (!g_ && !o.g_) {
        // o's inverse: the sign moves to the numerator.
        const std::int64_t inum = o.n_ < 0 ? -o.d_ : o.d_;
        const std::int64_t iden = o.n_ < 0 ? -o.n_ : o.n_;
        return *this = productoEnLinea(n_, d_, inum, iden);
    }
    return *this = G::desde(mpq_class(G::mpq(*this) / G::mpq(o)));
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
    // Runs once during static initialisation, before any QVariant holding a TDecimal is converted.
    QMetaType::registerConverter<TDecimal, QString>(&TDecimal::toSQL);
    QMetaType::registerConverter<TDecimal, double>(&TDecimal::toDouble);
    return true;
}();

struct Mascara {
    bool lEuropeo = false;
    bool lBlancoCero = false;
    QString cPicture;
};

// Function words set flags: E swaps the separators to the European style and Z blanks a zero.
// Example: "@EZ 999.99" sets both and leaves picture "999.99". A word with no following blank
// takes the rest of the mask, leaving an empty picture.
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
    // The value is already rounded to dec places, so the decimal part has exactly dec digits.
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
    // Digit positions are counted before and after the point; the number is rounded to the places
    // after it.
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
    // A value below 1 in a picture with no integer positions shows only its decimals.
    if (entero == QLatin1String("0") && nEnteras == 0)
        entero.clear();
    const QChar sepMiles = m.lEuropeo ? QLatin1Char('.') : QLatin1Char(',');
    const QChar sepDecimal = m.lEuropeo ? QLatin1Char(',') : QLatin1Char('.');

    QString out(ancho, QLatin1Char(' '));
    qsizetype quedan = entero.size();
    // For a negative value, the first free digit or comma position left of the number takes the
    // minus.
    bool menosPuesto = r.sign() >= 0;
    for (qsizetype i = finEntero - 1; i >= 0; --i) {
        const QChar c = pic[i];
        if (posicionDigito(c) || c == QLatin1Char(',')) {
            if (quedan > 0) {
                // A comma prints the thousands separator only while digits remain to its left;
                // otherwise it stays blank or takes the minus.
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
    // The value does not fit, digits or minus, so the whole field is asterisks: 1234 in "999"
    // gives "***".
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
    // A blanked zero is an empty string, not a padded field.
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
    // The loop stops when the digits run out, so unused positions and their separators are
    // dropped.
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
        // The point becomes a comma only when there are decimal places.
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

// A picture with '&' uses the left-aligned form. One with no digit positions shows the exact SQL
// text followed by the picture as a suffix. Any other picture fills a right-aligned field.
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
        // European style shows the exact text with a decimal comma.
        if (m.lEuropeo)
            t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t + m.cPicture;
    }
    return formatoDerecha(valor, m);
}
