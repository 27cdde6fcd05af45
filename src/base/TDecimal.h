#pragma once
// Exact number for money, prices, quantities, weights and percentages.
// A rational number, so 2.01 / 1.21 * 1.21 is 2.01 again; rounding (half
// away from zero) happens only where a caller asks for it. Values whose
// numerator and denominator fit in 64 bits (nearly all of a shop's figures)
// are held inline and computed without allocating; larger ones move to a
// GMP rational kept out of this header.
#include <QString>
#include <QMetaType>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct TDecimalGrande;

class TDecimal {
public:
    TDecimal() = default;
    TDecimal(int n) : n_(n) {}
    TDecimal(long n) : TDecimal(static_cast<long long>(n)) {}
    TDecimal(long long n);
    TDecimal(const TDecimal& o) : n_(o.n_), d_(o.d_), g_(o.g_ ? copiaGrande(o.g_) : nullptr) {}
    TDecimal(TDecimal&& o) noexcept : n_(o.n_), d_(o.d_), g_(std::exchange(o.g_, nullptr)) {}
    TDecimal& operator=(const TDecimal& o)
    {
        if (!g_ && !o.g_) {
            n_ = o.n_;
            d_ = o.d_;
            return *this;
        }
        return asignaGrande(o);
    }
    TDecimal& operator=(TDecimal&& o) noexcept
    {
        std::swap(n_, o.n_);
        std::swap(d_, o.d_);
        std::swap(g_, o.g_);
        return *this;
    }
    ~TDecimal()
    {
        if (g_)
            liberaGrande(g_);
    }

    // Text as PostgreSQL numeric writes and reads it: optional sign, digits,
    // optional "." and decimals, optional exponent ("1.5e3"). Blanks around are
    // ignored. Returns nullopt on anything else.
    static std::optional<TDecimal> fromString(const QString& texto);
    static std::optional<TDecimal> fromString(std::string_view texto);
    // Like fromString but 0 on bad input (the "VAL" of the program's texts).
    static TDecimal val(const QString& texto);
    // The shortest decimal that reads back as d, rounded to 10 decimal places
    // (0.1 + 0.2 gives 0.3); NaN and infinities give 0.
    static TDecimal fromDouble(double d);

    // Plain decimal text with exactly `decimales` places, rounded half away
    // from zero ("1.01", "-0.50"); decimales 0 gives an integer text.
    QString toString(int decimales) const;
    // Shortest exact decimal text when the value has a finite decimal form,
    // else rounded to 20 places; no trailing zeros, "0" for zero, "-" only
    // for negatives. This is the form sent to SQL and JSON.
    QString toSQL() const;
    std::string toStdString() const { return toSQL().toStdString(); }

    // Negative decimales round to tens, hundreds ... as PostgreSQL's round().
    TDecimal round(int decimales) const; // half away from zero
    TDecimal trunc(int decimales = 0) const; // towards zero
    long long toLongLong() const; // truncated towards zero, held to the range of long long
    // Truncated like toLongLong, saturating at the ends of int.
    int toInt() const;
    double toDouble() const;

    // Zero is always held inline.
    bool isZero() const { return !g_ && n_ == 0; }
    int sign() const;
    TDecimal abs() const;

    TDecimal operator-() const;
    TDecimal& operator+=(const TDecimal& o);
    TDecimal& operator-=(const TDecimal& o);
    TDecimal& operator*=(const TDecimal& o);
    // Division by zero yields 0: the program's arithmetic goes on.
    TDecimal& operator/=(const TDecimal& o);
    friend TDecimal operator+(TDecimal a, const TDecimal& b) { return a += b; }
    friend TDecimal operator-(TDecimal a, const TDecimal& b) { return a -= b; }
    friend TDecimal operator*(TDecimal a, const TDecimal& b) { return a *= b; }
    friend TDecimal operator/(TDecimal a, const TDecimal& b) { return a /= b; }
    // Both forms are canonical (reduced, positive denominator, inline
    // whenever the value fits), so equal values have equal forms.
    friend bool operator==(const TDecimal& a, const TDecimal& b)
    {
        if (!a.g_ && !b.g_)
            return a.n_ == b.n_ && a.d_ == b.d_;
        return compara(a, b) == 0;
    }
    friend std::strong_ordering operator<=>(const TDecimal& a, const TDecimal& b)
    {
        const int c = compara(a, b);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

private:
    friend struct TDecimalGrande;
    static TDecimalGrande* copiaGrande(const TDecimalGrande* g);
    static void liberaGrande(TDecimalGrande* g);
    static int compara(const TDecimal& a, const TDecimal& b);
    TDecimal& asignaGrande(const TDecimal& o);

    // Inline form: n_ / d_ reduced, d_ > 0, n_ never INT64_MIN (so it can be
    // negated); used while g_ is null. With g_ set, n_ = 0 and d_ = 1.
    std::int64_t n_ = 0;
    std::int64_t d_ = 1;
    TDecimalGrande* g_ = nullptr;
};

Q_DECLARE_METATYPE(TDecimal)

// a / b, 0 when b is 0 (the same as operator/, for callers that want it said).
TDecimal DIVSEGURA(const TDecimal& a, const TDecimal& b);
// Plain text with `dec` places, without blanks: toString(dec).
QString TRIMNUM(const TDecimal& valor, int dec);

// Text of a number by one of the program's edit masks. A mask may start with
// function words ("@Z", "@E", "@EZ", "@Z @E" ...) followed by a blank and the
// picture. The value is first rounded half away from zero to the picture's
// decimals (a picture without "." rounds to an integer).
//  "999,999.99"   "9" (or "#") a digit position, "," a thousands separator shown
//                 only with a digit on its left, "." the decimal point; any other
//                 character is copied as it stands. The text has the picture's
//                 width, right-aligned: "1,234.50"; a value below 1 keeps its
//                 "0" ("  0.50"); a negative value has "-" just left of its first
//                 digit, which needs a free position.
//  "@E"           the separators are swapped on output: "1.234,50".
//  "@Z"           blanks of the picture's width when the rounded value is zero.
//  "--,--&.##"    the left-aligned forms of the touch screens (any picture with
//                 "&"): "-" an optional digit, "&" a digit always shown (from the
//                 first "&" on, leading zeros are kept), "#" a decimal; always
//                 with Spanish separators ("." thousands, "," decimals). Positions
//                 not used on the left are dropped, not padded: 1234.5 gives
//                 "1.234,50", 0.5 gives "0,50", -12 gives "-12,00". The "-" of a
//                 negative value takes no digit position here; "@Z" gives "".
// A value with more integer digits than the picture holds is shown as
// asterisks of the picture's width. A picture with no digit position gives
// the plain text of the value (toSQL, "," decimals with "@E").
QString TRANSFORMNUM(const TDecimal& valor, const QString& mascara);
