#pragma once
// One field value, the same for query results, table and memory datasets and
// report variables. A value has a kind; the column it came from or goes to has
// a type letter (C text of fixed length, M memo, N number, D date, L logical,
// B bytes), and the conversions below follow that letter.
#include "base/TDecimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <variant>

class TValor {
public:
    enum class Tipo : char { Nulo, Texto, Decimal, Fecha, Logico, Memo, Bytes };

    TValor() = default; // Nulo
    TValor(const QString& c) : tipo_(Tipo::Texto), v_(c) {}
    TValor(const char* c) : tipo_(Tipo::Texto), v_(QString::fromUtf8(c)) {}
    TValor(const TDecimal& n) : tipo_(Tipo::Decimal), v_(n) {}
    TValor(int n) : TValor(TDecimal(n)) {}
    TValor(long n) : TValor(TDecimal(n)) {}
    TValor(long long n) : TValor(TDecimal(n)) {}
    TValor(double) = delete; // money is never a double: use TDecimal
    TValor(const QDate& d) : tipo_(Tipo::Fecha), v_(d) {}
    TValor(bool l) : tipo_(Tipo::Logico), v_(l) {}
    TValor(const QByteArray& b) : tipo_(Tipo::Bytes), v_(b) {}
    static TValor memo(const QString& c);

    Tipo tipo() const { return tipo_; }
    bool esNulo() const { return tipo_ == Tipo::Nulo; }
    // The type letter of the kind (C, M, N, D, L, B); a blank for Nulo.
    QChar letra() const;

    // The value read as each kind. Texts are read as numbers, dates
    // ("yyyymmdd", "yyyy-mm-dd", "dd/mm/yyyy") and logicals ("T", "t", "S",
    // "s", "Y", "y", "1" are true); a number is true when not zero.
    // Anything unreadable gives the empty value of the kind.
    QString toTexto() const;
    TDecimal toDecimal() const;
    QDate toFecha() const;
    bool toLogico() const;
    QByteArray toBytes() const;

    // The text sent as a bound parameter: texts as they are, numbers exact
    // with "." decimals, dates yyyy-mm-dd (empty date: empty text), logicals
    // "1"/"0", bytes one character per byte (Latin-1).
    QString toString() const;
    // QString, TDecimal, QDate, bool, QByteArray; an invalid QVariant for Nulo.
    QVariant toVariant() const;
    static TValor fromVariant(const QVariant& v);

    // The empty value of a column type: C blanks of its length, M "", N 0,
    // D the empty date, L false, B no bytes; any other type an empty text.
    static TValor blanco(const QString& cTipo, int nLen = 0);
    // A column's text as the server sends it (SQL NULL = empty value).
    // C is padded with blanks to nLen, M loses its trailing blanks, B is a
    // bytea text in either output form, N an empty text gives 0, L "f", "F",
    // "0" and empty are false, D "yyyy-mm-dd"; other types keep the text.
    static TValor fromSQL(const char* texto, bool lNulo, const QString& cTipo, int nLen);
    // An SQL literal for a column of that type: C its first nLen characters
    // trimmed and quoted, M quoted, B null when empty, N in nLen positions
    // with nDec decimals (never cut when wider), D null when empty or
    // 'yyyymmdd', L '1' or '0'. A value that cannot be read as a date for a
    // D column shows "Se ha encontrado una fecha errónea" and gives null.
    QString toSQL(const QString& cTipo, int nLen = 0, int nDec = 0) const;
    // An SQL literal for the value's own kind.
    QString toSQL() const;

    friend bool operator==(const TValor& a, const TValor& b) { return a.tipo_ == b.tipo_ && a.v_ == b.v_; }

private:
    Tipo tipo_ = Tipo::Nulo;
    std::variant<std::monostate, QString, TDecimal, QDate, bool, QByteArray> v_;
};

Q_DECLARE_METATYPE(TValor)

// Text of a date column read as a date: "yyyymmdd", "yyyy-mm-dd" or
// "dd/mm/yyyy"; the empty date (with ok true) for blank text.
QDate FECHADESDETEXTO(const QString& texto, bool* ok = nullptr);
// An SQL bytea literal ('\x..' hex form, valid with standard_conforming_strings on).
QString BYTEASQL(const QByteArray& bytes);
