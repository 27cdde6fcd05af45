#pragma once
// Table groups. A screen begins a named group on its connection; every table
// dataset opened while the group is the connection's current one joins it;
// the writes of those datasets lock all tables of the group in ROW
// EXCLUSIVE mode for the length of the write transaction.
#include <QString>
#include <QStringList>
#include <memory>

class TSQLconnection;

class TProceso {
public:
    // A missing name becomes a random 7-digit number followed by the
    // seconds since midnight.
    TProceso(TSQLconnection* oCon, const QString& cName = QString());

    // Adds the lower-cased table unless present; returns whether it was.
    bool AddTable(const QString& cTabla);
    // "LOCK TABLE a,b IN ROW EXCLUSIVE MODE" (waits as the server makes it
    // wait) on the given connection; nothing for an empty group. Needs the
    // write transaction.
    bool LockTables(TSQLconnection& oCon);
    void UnLockTables() {} // the locks end with the transaction

    QString cName() const { return cName_; }
    const QStringList& aMySQLtables() const { return aMySQLtables_; }
    TSQLconnection* oMySQL() const { return oCon_; }
    int nSegEsperaIntentaLock = 180;

    // The groups of a connection: BeginProceso makes the new group the
    // current one (datasets opened later join it); EndProceso removes the
    // group of that name without changing which one is current.
    static std::shared_ptr<TProceso> BeginProceso(TSQLconnection& oCon, const QString& cName = QString());
    static void EndProceso(TSQLconnection& oCon, const std::shared_ptr<TProceso>& p);
    static std::shared_ptr<TProceso> actual(TSQLconnection& oCon);
    static QList<std::shared_ptr<TProceso>> procesos(TSQLconnection& oCon);
    static bool AddTableToProceso(TSQLconnection& oCon, const std::shared_ptr<TProceso>& p, const QString& cTabla);
    static bool LockTablesProceso(TSQLconnection& oCon, const std::shared_ptr<TProceso>& p);
    static void UnLockTablesProceso(TSQLconnection& oCon, const std::shared_ptr<TProceso>& p);

private:
    TSQLconnection* oCon_;
    QString cName_;
    QStringList aMySQLtables_;
};
