#pragma once
// A statement run straight on a connection's session with its result kept
// as the server sent it (text values, nothing converted), for the work that
// moves many rows: dumps, copies and backups. A failure is added to the
// connection's errors, so the transaction that holds it rolls back.
#include "db/TQuery.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TPGconnection;

class TResultadoPG {
public:
    TResultadoPG() = default;
    explicit TResultadoPG(PGresult* r) : r_(r) {}
    ~TResultadoPG();
    TResultadoPG(const TResultadoPG&) = delete;
    TResultadoPG& operator=(const TResultadoPG&) = delete;
    void poner(PGresult* r);
    PGresult* get() const { return r_; }
    explicit operator bool() const { return r_ != nullptr; }

private:
    PGresult* r_ = nullptr;
};

// Runs the statement with text parameters $1, $2 ...; nullptr (and cError)
// when it failed.
PGresult* EJECUTARPG(TPGconnection* oCon, const QString& cSql, const QList<QByteArray>& aParams, QString* cError);
// The columns of a result with their type letters.
QList<TCampoSQL> CAMPOSPG(const PGresult* r);
// The columns of a table (schema empty: the connection's); false and cError
// when it cannot be read.
bool COLUMNASPG(TPGconnection* oCon, const QString& cEsquema, const QString& cTabla, QList<TCampoSQL>& aCampos,
                QString* cError);
// The type letter of a column ("?" for a type without one).
QChar LETRACAMPO(const TCampoSQL& c);
