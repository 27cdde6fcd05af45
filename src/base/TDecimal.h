#pragma once
// Exact number for money, prices, quantities, weights and percentages.
// Held as a GMP rational, so 2.01 / 1.21 * 1.21 is 2.01 again; rounding
// (half away from zero) happens only where a caller asks for it.
#include <QString>
#include <QMetaType>
#include <gmpxx.h>
#include <optional>
#include <string>

class TDecimal {
public:
    TDecimal() = default;
    TDecimal(int n) : q_(n) {}
    TDecimal(long n) : q_(n) {}
    TDecimal(long long n);
    explicit TDecimal(const mpq_class& q) : q_(q) { q_.canonicalize(); }

    // Text as PostgreSQL numeric writes and reads it: optional sign, digits,
    // optional "." and decimals, optional exponent ("1.5e3"). Blanks around are
    // ignored. Returns nullopt on anything else.
    static std::optional<TDecimal> fromString(const QString& texto);
    static std::optional<TDecimal> fromString(std::string_view texto);
    // Like fromString but 0 on bad input (the "VAL" of the program's texts).
    static TDecimal val(const QString& texto);
    static TDecimal fromDouble(double d); // nearest value with 10 significant decimals

    // Plain decimal text with exactly `decimales` places, rounded half away
    // from zero ("1.01", "-0.50"); decimales 0 gives an integer text.
    QString toString(int decimales) const;
    // Shortest exact decimal text when the value has a finite decimal form
    // (at most 20 places), else rounded to 20 places; no trailing zeros.
    // This is the form sent to SQL and JSON.
    QString toSQL() const;
    std::string toStdString() const { return toSQL().toStdString(); }

    TDecimal round(int decimales) const; // half away from zero
    TDecimal trunc(int decimales = 0) const; // towards zero
    long long toLongLong() const; // truncated towards zero
    int toInt() const { return static_cast<int>(toLongLong()); }
    double toDouble() const;

    bool isZero() const { return sgn(q_) == 0; }
    int sign() const { return sgn(q_); }
    TDecimal abs() const;
    const mpq_class& raw() const { return q_; }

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
    friend bool operator==(const TDecimal& a, const TDecimal& b) { return a.q_ == b.q_; }
    friend auto operator<=>(const TDecimal& a, const TDecimal& b)
    {
        int c = cmp(a.q_, b.q_);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

private:
    mpq_class q_;
};

Q_DECLARE_METATYPE(TDecimal)

// Text of a number by one of the program's edit masks:
//  "999,999.99"   digits with thousands "," and decimals "." as written in the mask,
//                 shown with Spanish separators ("." thousands, "," decimals) when
//                 the mask starts with "@E" or contains "@E";
//  "@Z ..."       blank when the value is zero;
//  "--,--&.##"    the left-aligned forms of the touch screens;
// A value wider than the mask is shown as asterisks of the mask's width.
QString TRANSFORMNUM(const TDecimal& valor, const QString& mascara);
