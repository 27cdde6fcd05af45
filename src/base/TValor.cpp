/*
 * Converts TValor, whose tipo_ says which alternative of v_ is live, between its kinds, QVariant
 * and PostgreSQL text. fromSQL turns a libpq text cell into a value by the column's type letter,
 * toSQL(cTipo, ...) turns a value into a statement literal for such a column, and toString gives
 * the text of a bound parameter. Texts become dates through FECHADESDETEXTO in both toFecha and
 * fromSQL; bytes come in through libpq's bytea unescaping and go out in hex form. Each accessor
 * calls std::get only in the switch arm of the matching Tipo, so tipo_ and v_ must stay in step.
 */
#include "base/TValor.h"
#include "base/TCadenas.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"

#include <libpq-fe.h>

namespace {

const QString kFechaErronea = QStringLiteral("Se ha encontrado una fecha errónea");

// Column lengths count characters, not UTF-16 units.
int caracteres(const QString& c)
{
    int n = 0;
    for (qsizetype i = 0; i < c.size(); ++i) {
        // A surrogate pair counts once: "a" followed by an emoji gives 2 while size() is 3.
        if (c.at(i).isHighSurrogate() && i + 1 < c.size() && c.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QString primeros(const QString& c, int n)
{
    qsizetype i = 0;
    // Steps by characters, so a cut never splits a pair: n 1 on an emoji followed by "b" returns
    // the emoji's two units.
    for (int k = 0; k < n && i < c.size(); ++k) {
        if (c.at(i).isHighSurrogate() && i + 1 < c.size() && c.at(i + 1).isLowSurrogate())
            ++i;
        ++i;
    }
    return c.left(i);
}

// Single quotes doubled inside single quotes: our sessions run with
// standard_conforming_strings on, where nothing else is special. A NUL cannot
// travel in a statement (it would end it) nor be stored in a text.
QString citar(QString c)
{
    c.remove(QChar(u'\0'));
    c.replace(u'\'', QStringLiteral("''"));
    return u'\'' + c + u'\'';
}

bool textoVerdadero(const QString& c)
{
    const QString t = c.trimmed();
    // Only one character after trimming counts: " s " is true, while "si" and "true" are false.
    return t.size() == 1 && QStringLiteral("TtSsYy1").contains(t.at(0));
}

QChar letraTipo(const QString& cTipo)
{
    // Only a one-character type gives a letter, upper-cased so "c" acts as "C"; any other type
    // gives a null QChar, which falls to each switch's default arm.
    return cTipo.size() == 1 ? cTipo.at(0).toUpper() : QChar();
}

} // namespace

QDate FECHADESDETEXTO(const QString& texto, bool* ok)
{
    auto res = [ok](bool lBien, const QDate& d) {
        if (ok)
            *ok = lBien;
        return d;
    };
    const QString c = texto.trimmed();
    // Blank text and eight zeros are the empty date and count as read correctly.
    if (c.isEmpty() || c == QStringLiteral("00000000"))
        return res(true, QDate());
    bool lCifras = c.size() == 8;
    for (QChar ch : c)
        lCifras = lCifras && ch.isDigit();
    if (lCifras) {
        const QDate d(c.left(4).toInt(), c.mid(4, 2).toInt(), c.mid(6, 2).toInt());
        // An eight-digit text naming no real day, such as month 13, gives an invalid date and ok
        // false.
        return res(d.isValid(), d);
    }
    // Only positions 4 and 7 are checked as dashes; whatever follows the tenth character is
    // ignored.
    if (c.size() >= 10 && c.at(4) == u'-' && c.at(7) == u'-') {
        // yyyy-mm-dd, possibly followed by a time (every date the server sends)
        int n[8];
        bool lBien = true;
        for (int i = 0, k = 0; i < 10; ++i)
            if (i != 4 && i != 7) {
                lBien = lBien && c.at(i) >= u'0' && c.at(i) <= u'9';
                n[k++] = c.at(i).unicode() - u'0';
            }
        // n holds the eight digits in order: four of year, two of month, two of day; month 00
        // gives an invalid date and ok false.
        const QDate d = lBien ? QDate(n[0] * 1000 + n[1] * 100 + n[2] * 10 + n[3], n[4] * 10 + n[5], n[6] * 10 + n[7])
                              : QDate();
        return res(d.isValid(), d);
    }
    bool lBien = false;
    const QDate d = CTOD(c, &lBien);
    // A null date counts as a failure even when CTOD reports success.
    return res(lBien && !d.isNull(), d);
}

QString BYTEASQL(const QByteArray& bytes)
{
    // Bytes 0x01 0xFF give '\x01ff' (toHex writes lowercase).
    return QStringLiteral("'\\x") + QString::fromLatin1(bytes.toHex()) + u'\'';
}

TValor TValor::memo(const QString& c)
{
    TValor v(c);
    // Built as text and retagged, since Texto and Memo share the QString alternative of v_.
    v.tipo_ = Tipo::Memo;
    return v;
}

QChar TValor::letra() const
{
    switch (tipo_) {
    case Tipo::Texto: return u'C';
    case Tipo::Memo: return u'M';
    case Tipo::Decimal: return u'N';
    case Tipo::Fecha: return u'D';
    case Tipo::Logico: return u'L';
    case Tipo::Bytes: return u'B';
    case Tipo::Nulo: break;
    }
    return u' ';
}

QString TValor::toTexto() const
{
    return toString();
}

TDecimal TValor::toDecimal() const
{
    switch (tipo_) {
    case Tipo::Decimal: return std::get<TDecimal>(v_);
    case Tipo::Texto:
    // Text is parsed by TDecimal::val; a logical maps to 1 or 0; dates, bytes and null give 0.
    case Tipo::Memo: return TDecimal::val(std::get<QString>(v_));
    case Tipo::Logico: return std::get<bool>(v_) ? 1 : 0;
    default: return 0;
    }
}

QDate TValor::toFecha() const
{
    switch (tipo_) {
    case Tipo::Fecha: return std::get<QDate>(v_);
    case Tipo::Texto:
    case Tipo::Memo: return FECHADESDETEXTO(std::get<QString>(v_));
    default: return QDate();
    }
}

bool TValor::toLogico() const
{
    switch (tipo_) {
    case Tipo::Logico: return std::get<bool>(v_);
    case Tipo::Texto:
    case Tipo::Memo: return textoVerdadero(std::get<QString>(v_));
    case Tipo::Decimal: return !std::get<TDecimal>(v_).isZero();
    default: return false;
    }
}

QByteArray TValor::toBytes() const
{
    switch (tipo_) {
    case Tipo::Bytes: return std::get<QByteArray>(v_);
    case Tipo::Nulo: return QByteArray();
    default: return toString().toUtf8();
    }
}

QString TValor::toString() const
{
    switch (tipo_) {
    case Tipo::Nulo: return QString();
    case Tipo::Texto:
    case Tipo::Memo: return std::get<QString>(v_);
    case Tipo::Decimal: return std::get<TDecimal>(v_).toSQL();
    case Tipo::Fecha: return DTOS_SQL(std::get<QDate>(v_));
    case Tipo::Logico: return std::get<bool>(v_) ? QStringLiteral("1") : QStringLiteral("0");
    // Each byte becomes the QChar of the same code, so bytes 0x80 to 0xFF are not decoded as
    // UTF-8.
    case Tipo::Bytes: return QString::fromLatin1(std::get<QByteArray>(v_));
    }
    return QString();
}

QVariant TValor::toVariant() const
{
    switch (tipo_) {
    case Tipo::Nulo: return QVariant();
    case Tipo::Texto:
    case Tipo::Memo: return std::get<QString>(v_);
    case Tipo::Decimal: return QVariant::fromValue(std::get<TDecimal>(v_));
    case Tipo::Fecha: return std::get<QDate>(v_);
    case Tipo::Logico: return std::get<bool>(v_);
    case Tipo::Bytes: return std::get<QByteArray>(v_);
    }
    return QVariant();
}

TValor TValor::fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.metaType() == QMetaType::fromType<std::nullptr_t>())
        return TValor();
    // TValor and TDecimal are tested before the switch: their metatype ids match none of its arms,
    // and the default arm would turn them into text.
    if (v.metaType() == QMetaType::fromType<TValor>())
        return v.value<TValor>();
    if (v.metaType() == QMetaType::fromType<TDecimal>())
        return TValor(v.value<TDecimal>());
    switch (v.metaType().id()) {
    case QMetaType::Bool: return TValor(v.toBool());
    case QMetaType::QDate: return TValor(v.toDate());
    case QMetaType::QByteArray: return TValor(v.toByteArray());
    // These integer types become a TDecimal through the long long constructor; any type not
    // listed, floating ones included, becomes text.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong: return TValor(v.toLongLong());
    default: return TValor(v.toString());
    }
}

TValor TValor::blanco(const QString& cTipo, int nLen)
{
    switch (letraTipo(cTipo).unicode()) {
    case u'C': return TValor(QString(qMax(0, nLen), u' '));
    case u'M': return memo(QString());
    case u'N': return TValor(TDecimal(0));
    case u'D': return TValor(QDate());
    case u'L': return TValor(false);
    case u'B': return TValor(QByteArray());
    default: return TValor(QString());
    }
}

TValor TValor::fromSQL(const char* texto, bool lNulo, const QString& cTipo, int nLen)
{
    // SQL NULL is replaced by the column's empty value, so a C column still reads as blanks of its
    // length.
    if (lNulo || texto == nullptr)
        return blanco(cTipo, nLen);
    switch (letraTipo(cTipo).unicode()) {
    case u'C': {
        // Most texts are plain ASCII: made at their padded length at once
        // (a table read whole pays for every cell).
        qsizetype nBytes = 0;
        bool lAscii = true;
        // One pass finds the length and whether all bytes are ASCII; then each byte is one UTF-16
        // unit and fills the padded string directly: "ab" with nLen 5 gives "ab" and three blanks.
        for (; texto[nBytes] != '\0'; ++nBytes)
            lAscii = lAscii && static_cast<unsigned char>(texto[nBytes]) < 0x80;
        if (lAscii) {
            QString c(qMax<qsizetype>(nBytes, nLen), u' ');
            QChar* p = c.data();
            for (qsizetype i = 0; i < nBytes; ++i)
                p[i] = QChar(char16_t(texto[i]));
            return TValor(c);
        }
        QString c = QString::fromUtf8(texto, nBytes);
        const int n = caracteres(c);
        // Padding counts characters: one emoji with nLen 3 gets 2 blanks, 3 characters in 4 units.
        if (n < nLen)
            c.resize(c.size() + (nLen - n), u' ');
        return TValor(c);
    }
    case u'M': return memo(sinBlancosFinales(QString::fromUtf8(texto)));
    case u'B': {
        size_t nBytes = 0;
        // libpq decodes both bytea output forms into memory it allocates, which is copied and then
        // released with PQfreemem.
        unsigned char* p = PQunescapeBytea(reinterpret_cast<const unsigned char*>(texto), &nBytes);
        if (!p)
            return TValor(QByteArray());
        QByteArray b(reinterpret_cast<const char*>(p), static_cast<qsizetype>(nBytes));
        PQfreemem(p);
        return TValor(b);
    }
    case u'N': return TValor(TDecimal::fromString(std::string_view(texto)).value_or(TDecimal(0)));
    case u'L': {
        const std::string_view c(texto);
        // Anything other than empty, "f", "F" or "0" is true, so the server's "t" reads as true.
        return TValor(!(c.empty() || c == "f" || c == "F" || c == "0"));
    }
    case u'D': return TValor(FECHADESDETEXTO(QString::fromLatin1(texto)));
    default: return TValor(QString::fromUtf8(texto));
    }
}

QString TValor::toSQL(const QString& cTipo, int nLen, int nDec) const
{
    if (tipo_ == Tipo::Nulo)
        return QStringLiteral("null");
    switch (letraTipo(cTipo).unicode()) {
    case u'C': {
        // Cut before trimming: "abc  " with nLen 4 becomes "abc " and is sent as 'abc'.
        QString c = toString();
        if (nLen > 0)
            c = primeros(c, nLen);
        return citar(c.trimmed());
    }
    case u'M': return citar(toString());
    case u'B': {
        const QByteArray b = toBytes();
        // Empty bytes are sent as null, not as an empty bytea.
        return b.isEmpty() ? QStringLiteral("null") : BYTEASQL(b);
    }
    case u'N': {
        const TDecimal n = toDecimal();
        // Without a type modifier the length is 65535: write the exact value.
        if (nLen <= 0 || nLen > 1000 || nDec < 0 || nDec > 1000)
            return n.toSQL();
        const QString c = n.toString(nDec);
        // Left-padded with blanks to nLen: a 4-character result with nLen 6 gets two blanks in
        // front.
        return caracteres(c) < nLen ? QString(nLen - caracteres(c), u' ') + c : c;
    }
    case u'D': {
        if (tipo_ == Tipo::Fecha) {
            const QDate d = std::get<QDate>(v_);
            return d.isNull() ? QStringLiteral("null") : u'\'' + d.toString(QStringLiteral("yyyyMMdd")) + u'\'';
        }
        if (tipo_ == Tipo::Texto || tipo_ == Tipo::Memo) {
            const QString c = std::get<QString>(v_).trimmed();
            // The server reads the text as a date (or refuses it).
            return c.isEmpty() ? QStringLiteral("null") : citar(c);
        }
        // Reached for numbers, logicals and bytes; the message ends with the value's kind letter,
        // and null is sent.
        MSGALERT(kFechaErronea + QStringLiteral("\r\n") + letra());
        return QStringLiteral("null");
    }
    // Goes through toLogico, so texts and numbers become '1' or '0' by its rules.
    case u'L': return toLogico() ? QStringLiteral("'1'") : QStringLiteral("'0'");
    default: return toSQL();
    }
}

QString TValor::toSQL() const
{
    switch (tipo_) {
    case Tipo::Nulo: return QStringLiteral("null");
    case Tipo::Texto:
    case Tipo::Memo: return citar(std::get<QString>(v_));
    case Tipo::Decimal: return std::get<TDecimal>(v_).toSQL();
    // Uses the D arm, so the empty date gives null.
    case Tipo::Fecha: return toSQL(QStringLiteral("D"));
    // Unlike toString's 1 and 0 and the typed form's quoted '1' and '0', the value's own-kind
    // literal is the keyword true or false.
    case Tipo::Logico: return std::get<bool>(v_) ? QStringLiteral("true") : QStringLiteral("false");
    case Tipo::Bytes: return BYTEASQL(std::get<QByteArray>(v_));
    }
    return QStringLiteral("null");
}
