#pragma once
// Statements sent together. While a TLotePG lives on a session, the
// statements that need no answer wait on the client and go to the server in
// one pipeline with the next statement whose answer is needed (a read, the
// COMMIT): one wait on the server for all of them. They are those given to
// diferir(), the session's START TRANSACTION, savepoints set or let go, the
// table locks of a process and the inserts of the datasets a caller marks.
// A waiting statement that fails makes the statement that carried it fail
// with its error (the first real one: the server skips what follows it); a
// ROLLBACK drops what still waits; a session lost meanwhile is told once,
// by the statement that found it, as any lost session.
//
//     TLotePG oLote(oCon);
//     oCon.BeginTrans();                       // waits
//     TLotePG::diferir(oCon, "DELETE ...", a); // waits
//     q.Query("SELECT ...", b);                // the three in one trip
#include "base/TValor.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

class TMySQLdataset;
class TPGconnection;
typedef struct pg_result PGresult;

class TLotePG {
public:
    explicit TLotePG(TPGconnection& oCon);
    ~TLotePG(); // what still waits is sent
    TLotePG(const TLotePG&) = delete;
    TLotePG& operator=(const TLotePG&) = delete;

    // Outside a TLotePG the statement runs at once, as exec(); inside it
    // waits and the answer is true.
    static bool diferir(TPGconnection& oCon, const QString& cSql, const QList<TValor>& aParams = {});
    static bool abierto(const TPGconnection& oCon);
    // What waits goes now; false when it failed (its error on the
    // connection's query, as any statement's).
    static bool enviar(TPGconnection& oCon);
    // Waits on the server of the session since it was made: a statement
    // sent alone is one, a pipeline of many is one.
    static quint64 viajes(const TPGconnection& oCon);

    // While it lives, the inserts of oDs's rows (AppendReg) wait too, when
    // nothing waits for their answer (no slot after the save, no savepoint,
    // no conflict that may write nothing); their ids are not read back.
    class TInsercionesDiferidas {
    public:
        TInsercionesDiferidas(TPGconnection& oCon, const TMySQLdataset* oDs);
        ~TInsercionesDiferidas();
        TInsercionesDiferidas(const TInsercionesDiferidas&) = delete;
        TInsercionesDiferidas& operator=(const TInsercionesDiferidas&) = delete;

    private:
        TPGconnection& oCon_;
        const TMySQLdataset* oDs_;
    };
    static bool insercionDiferible(const TPGconnection& oCon, const TMySQLdataset* oDs);

    // ------------------------------------------ for the session's own code
    static bool hayCola(const TPGconnection& oCon);
    // Drops what waits when the transaction it was part of has ended (a
    // statement outside it must not carry it).
    static void soltarCaducado(const TPGconnection& oCon);
    static void contarViaje(const TPGconnection& oCon);
    // A control statement (START TRANSACTION, SAVEPOINT, RELEASE SAVEPOINT)
    // put in the queue when a TLotePG is open; false: it goes now.
    static bool encolarControl(const TPGconnection& oCon, const QString& cSql);
    // Drops what waits; true when the START TRANSACTION was among it (the
    // server never saw the transaction begin).
    static bool descartar(const TPGconnection& oCon);
    // The session is gone for good (its object destroyed).
    static void olvidar(const TPGconnection* oCon);
    // The waiting statements and then cSql (none when null) in one pipeline.
    // The result to take as the last one's: the first real failure of any,
    // else the last statement's own (COMMAND_OK when there is none). Never
    // null.
    static PGresult* enviarConCola(TPGconnection& oCon, const QByteArray* cSql, const QList<TValor>* aParams);

private:
    TPGconnection& oCon_;
};

// Reads a caller knows it is about to make, sent together: one wait on the
// server for all of them (as a page read back after a save: the header, its
// details and what the page shows with them). While it lives, a statement
// of the session with the same text and values as one of them takes that
// one's answer instead of going to the server. Any other trip to the server
// meanwhile (a write, a read that was not foreseen) drops what is kept,
// which might no longer be what the server holds. A foreseen read that
// failed, or that was foreseen with other values, simply goes to the server
// when it is made and tells its own failure then, as any statement.
// They are sent only outside any transaction with nothing waiting to go,
// and run in one implicit transaction of their own; each still reads what
// is committed when it runs (read committed), as when read one by one: a
// save another session commits while they run may show in the later ones
// only.
struct TLecturaSQL {
    QString cSql;
    QList<TValor> aParams;
};

class TLecturasJuntas {
public:
    TLecturasJuntas(TPGconnection& oCon, const QList<TLecturaSQL>& aLecturas);
    ~TLecturasJuntas(); // what was not taken is dropped
    TLecturasJuntas(const TLecturasJuntas&) = delete;
    TLecturasJuntas& operator=(const TLecturasJuntas&) = delete;

    // ------------------------------------------ for the session's own code
    // The answer kept for this statement, taken (the caller clears it);
    // null when there is none.
    static PGresult* tomar(TPGconnection& oCon, const QByteArray& cSql, const QList<TValor>* aParams);
    static void soltar(const TPGconnection& oCon);

private:
    TPGconnection& oCon_;
};

// Bound values as libpq takes them: texts, bytes in binary as bytea, and
// NULL for Nulo and the empty date.
struct TParamsPG {
    explicit TParamsPG(const QList<TValor>& aParams);
    int n() const { return static_cast<int>(aValores.size()); }
    std::vector<QByteArray> aDatos;
    std::vector<const char*> aValores;
    std::vector<int> aLongitudes;
    std::vector<int> aFormatos;
    std::vector<unsigned int> aTipos;
};
