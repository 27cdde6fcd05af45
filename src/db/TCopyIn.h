#pragma once
// Rows sent to a table with COPY ... FROM STDIN in COPY's text form: the
// fastest way the server takes many rows, and one where values are data,
// never SQL. A failure is added to the connection's errors, so the
// transaction that holds the copy rolls back.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TPGconnection;

class TCopyIn {
public:
    explicit TCopyIn(TPGconnection* oCon) : oCon_(oCon) {}
    ~TCopyIn();
    TCopyIn(const TCopyIn&) = delete;
    TCopyIn& operator=(const TCopyIn&) = delete;

    // Starts the copy into the table (a schema-qualified name is two parts)
    // for those columns, in that order.
    bool begin(const QString& cEsquema, const QString& cTabla, const QStringList& aColumnas);
    // Rows in COPY's text form: fields separated by tabs, rows ended by "\n".
    bool put(const QByteArray& cFilas);
    // Ends the copy; true when the server took every row.
    bool end();
    // Ends the copy refusing what was sent (nothing of it stays); the reason
    // is added to the connection's errors.
    void abort(const QString& cMotivo);
    bool lAbierto() const { return lAbierto_; }
    QString cError() const { return cError_; }

private:
    bool fallo(const QString& c, const QString& cSqlState = QString());

    TPGconnection* oCon_;
    bool lAbierto_ = false;
    QString cError_;
};

// A value in COPY's text form: backslash, tab, line feed and carriage return escaped.
void COPYCAMPO(QByteArray& out, const char* p, int n);
inline void COPYCAMPO(QByteArray& out, const QByteArray& c)
{
    COPYCAMPO(out, c.constData(), static_cast<int>(c.size()));
}
inline void COPYNULO(QByteArray& out)
{
    out.append("\\N", 2);
}
// The value a column of that type letter takes when none is given: C and M
// empty, N 0, L false, the rest NULL.
void COPYBLANCO(QByteArray& out, QChar cTipo);
// A text for a C column (UTF-8): trailing blanks off, cut to nLen characters.
void COPYTEXTOC(QByteArray& out, QByteArray cUtf8, int nLen);
// A date as the files write it: "yyyymmdd", blanks for none, or any text the server reads.
void COPYFECHA(QByteArray& out, const QByteArray& cTexto);
// A logical as the files write it: T, S, Y, 1, TRUE, .T. (any case) are true.
void COPYLOGICO(QByteArray& out, const QByteArray& cTexto);
// Bytes for a bytea column; no bytes are NULL.
void COPYBYTES(QByteArray& out, const QByteArray& b);
// A name quoted as an SQL identifier ("" doubled inside).
QString COMILLASIDENT(const QString& c);
// "schema"."table", or "table" when no schema is given.
QString TABLASQL(const QString& cEsquema, const QString& cTabla);
