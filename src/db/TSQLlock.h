#pragma once
// Logical record locks of one session: rows of table "syslock" name the
// table and id of a record (and of its detail rows) being edited, keyed by
// the backend process id of the editing session. Another session that tries
// to edit or delete any of them is refused; locks of sessions that no longer
// exist are purged.
//
// Two sessions can never hold one record: the lock rows are taken under a
// transaction-scoped advisory lock of the schema (check and insert are one
// step for every session) and the table has a unique index on (tabla, recno).
#include "base/TValor.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class TPGconnection;
class TQuery;
class TMySQLdataset;

class TSQLlock {
public:
    explicit TSQLlock(TPGconnection* oCon); // creates the table when missing and purges dead sessions
    ~TSQLlock();

    // The lock object of a connection: made on first use and again whenever
    // the connection's session or schema changed.
    static TSQLlock& de(TPGconnection& oCon);

    void createLockTable();
    // True when none of the dataset's loaded rows, nor those of its saving
    // relations, is locked (by anyone, this session included); otherwise
    // shows the refusal (the delete text with lForDelete). False when nothing
    // of the dataset saves.
    bool checkLocks(TMySQLdataset& ds, bool lForDelete = false);
    // Check and write the lock rows as one step; false (with the message) when refused.
    bool Lock(TMySQLdataset& ds);
    // Deletes this session's lock rows of the dataset and its relations.
    void unLock(TMySQLdataset& ds);
    void unLockAll();  // every lock row of this session
    void unLockOlds(); // lock rows of sessions that no longer exist
    bool insert(TMySQLdataset& ds, long long nId);
    bool isLock(const QString& cTabla, long long nId);

    // Whose is the lock of a record now, seen from inside the caller's
    // transaction (a save checks that the lock its edit took is still its
    // own: a session that ended, or a purge, loses it; another terminal may
    // have taken it since). One statement, no savepoint: a failure fails the
    // caller's transaction.
    enum class TEstado {
        Propio,  // this session holds it
        Ajeno,   // a live session holds it
        Perdido, // nobody (a dead session's row counts as nobody's)
        Fallo,   // it could not be read (the reason is on the connection)
    };
    TEstado estado(const QString& cTabla, long long nId);
    // The record's lock taken again by this session inside the caller's
    // transaction, when nobody alive holds it: false when another session
    // has it (or the statement failed).
    bool retomar(const QString& cTabla, long long nId);
    // The table name a lock row keeps for a dataset's table.
    static QString tablaBloqueo(const QString& cName);
    // The ids of the dataset's loaded rows joined by ","; empty when none.
    static QString genRecnos(const TMySQLdataset& ds);
    int getTerminal() const { return nTerminal_; }
    QString getPIDs();

    QString cName() const { return QStringLiteral("syslock"); }
    QString sDate() const { return sDate_; }         // 'yyyymmdd' of the day it was made
    QString sTerminal() const { return sTerminal_; } // the process id in 10 positions

    // How long a lock waits for another session that is writing its own (ms).
    inline static int nMsEspera = 5000;

    inline static const QString TITULO_CONCURRENCIA = QStringLiteral("Control de concurrencia");
    inline static const QString MSG_NO_EDITAR =
        QStringLiteral("¡ No se puede editar el documento !\r\n"
                       "Otro usuario está modificándolo o está editando alguno de sus documentos asociados");
    inline static const QString MSG_NO_ELIMINAR =
        QStringLiteral("¡ No se puede eliminar el documento !\r\n"
                       "Otro usuario está modificándolo, o está editando alguno de sus documentos asociados");

private:
    // {table, ids} of the dataset and its saving relations; empty when nothing saves.
    static QList<QPair<QString, QList<long long>>> grupos(const TMySQLdataset& ds, bool lSoloPositivos);
    bool hayBloqueo(const QList<QPair<QString, QList<long long>>>& aGrupos);
    bool ejecutar(const QString& cSql, const QList<TValor>& aParams);

    TPGconnection* oCon_;
    std::unique_ptr<TQuery> oQuery_;
    QString sDate_;
    QString sTerminal_;
    int nTerminal_ = 0;
};
