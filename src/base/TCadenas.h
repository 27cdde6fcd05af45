#pragma once
// General text helpers used all over the program: SQL literals, numbers as
// text, token lists, padding.
#include <QString>
#include <QStringList>

class TDecimal;

// A text as an SQL string literal: trimmed, single quotes doubled, wrapped in
// single quotes. The server runs with standard_conforming_strings on, so a
// backslash is an ordinary character there and needs no escaping; a NUL
// character cannot be sent at all and is dropped.
QString COMILLAS(const QString& texto);
// A text made safe inside a LIKE/ILIKE pattern whose escape is the default
// backslash: "\", "%" and "_" match only themselves. Not quoted: the caller
// adds its wildcards and then quotes or binds the pattern.
QString ESCAPALIKE(const QString& texto);
// A text array in PostgreSQL's text form, for one bound parameter
// ("{"A","1,2"}"): every element quoted, backslashes and double quotes
// escaped, so that commas, quotes and braces stay inside their element.
QString ARRAYTEXTO(const QStringList& a);

// A number as text without blanks, C format ("." decimals, no thousands
// separator), as SQL text and files want it.
QString TRIMSTR(int n);
QString TRIMSTR(long n);
QString TRIMSTR(long long n);
QString TRIMSTR(const TDecimal& n); // exact, no trailing zeros ("2.5", "-0.001")
// The text without its trailing blanks (fixed-width fields come padded).
QString sinBlancosFinales(const QString& texto);
// Trimmed and upper-cased.
QString TRIMUPPER(const QString& texto);
// True when the text is empty or only blanks.
bool CADVACIA(const QString& texto);

// The text split at every separator, empty tokens kept ("a,,b," gives "a",
// "", "b", ""); tokens are not trimmed, so fixed-width pieces keep their
// blanks. A blank text gives an empty list; an empty separator gives the
// text as its only token.
QStringList FTOKENS(const QString& texto, const QString& separador = QStringLiteral(","));
// How many separators the text holds.
int FNTOKENS(const QString& texto, const QString& separador = QStringLiteral(","));
// The n-th token (from 1) after a missing trailing separator is added; an
// empty text when there is no such token.
QString STRTOKEN(const QString& texto, int n, const QString& separador = QStringLiteral(","));

// Padding to a fixed width in characters (not UTF-16 units, so a character
// outside the BMP counts once): the text filled with `relleno` on the right
// (PADR) or on the left (PADL), or cut to its first `ancho` characters when
// longer. Fixed-width records are padded this way before encoding.
QString PADR(const QString& texto, int ancho, QChar relleno = u' ');
QString PADL(const QString& texto, int ancho, QChar relleno = u' ');
// The first `n` characters of the text (not UTF-16 units: a character
// outside the BMP is never cut in half); the whole text when shorter.
QString LEFTCAR(const QString& texto, int n);
// The text as one line of printable characters, for a field that must not
// break a record or a document: every control character (tab and line
// breaks included), line and paragraph separator, unpaired surrogate and
// non-character becomes a blank.
QString UNALINEA(const QString& texto);

// A whole number in `ancho` positions with leading zeros ("-0042" for -42 in
// 5); a number that does not fit gives `ancho` asterisks, never a cut number.
QString STRZERO(long long n, int ancho);
