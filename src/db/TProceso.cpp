/*
 * Keeps, for each connection, the processes begun on it and the one begun last, in a process-wide
 * hash keyed by the connection's address; a connection's entry is dropped when that connection
 * ends. Each process gathers lower-cased table names and locks them all in one ROW EXCLUSIVE
 * statement. On a PostgreSQL connection with an open batch, that statement is deferred into the
 * batch instead of sent.
 */
#include "db/TProceso.h"

#include "db/TEsquemaSQL.h"
#include "db/TLotePG.h"
#include "db/TPGconnection.h"
#include "db/TSQLconnection.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTime>

namespace {

struct TGrupos {
    QList<std::shared_ptr<TProceso>> aProcesos;
    std::shared_ptr<TProceso> oActual;
};

QHash<TSQLconnection*, TGrupos>& grupos()
{
    static QHash<TSQLconnection*, TGrupos> h;
    return h;
}

// The groups of a connection go with it.
const bool kGancho = [] {
    TSQLconnection::alTerminar([](TSQLconnection& c) { grupos().remove(&c); });
    return true;
}();

// Accepts "table" or "schema.table" only, each part checked by TEsquemaSQL::nombreValido; "a.b.c"
// fails.
bool tablaValida(const QString& c)
{
    const QStringList partes = c.split(u'.');
    if (partes.size() > 2)
        return false;
    for (const QString& p : partes)
        if (!TEsquemaSQL::nombreValido(p))
            return false;
    return true;
}

} // namespace

TProceso::TProceso(TSQLconnection* oCon, const QString& cName) : oCon_(oCon), cName_(cName)
{
    if (cName_.trimmed().isEmpty()) {
        // An empty name becomes seven zero-padded random digits plus the time in hundredths of a
        // second: 42 at 10:00:00.50 gives "0000042" + "3600050".
        const int nAzar = int(QRandomGenerator::global()->bounded(1, 1000001));
        const QTime t = QTime::currentTime();
        const QString cSegundos = QString::number(t.msecsSinceStartOfDay() / 10); // seconds with two decimals, no point
        cName_ = QStringLiteral("%1").arg(nAzar, 7, 10, QChar(u'0')) + cSegundos;
    }
}

// True when the table was already listed, false when it is added now; names are compared trimmed
// and lower-cased.
bool TProceso::AddTable(const QString& cTabla)
{
    const QString c = cTabla.trimmed().toLower();
    if (aMySQLtables_.contains(c))
        return true;
    aMySQLtables_.append(c);
    return false;
}

bool TProceso::LockTables(TSQLconnection& oCon)
{
    QStringList a;
    // Names that fail tablaValida are left out without error; when none remain, nothing is sent
    // and the result is true.
    for (const QString& t : aMySQLtables_)
        if (tablaValida(t))
            a << t;
    if (a.isEmpty())
        return true;
    const QString cSql = QStringLiteral("LOCK TABLE ") + a.join(u',') + QStringLiteral(" IN ROW EXCLUSIVE MODE");
    // Inside a save that sends its statements together the lock goes with
    // the save's next statement that needs an answer.
    if (oCon.isPOSTGRES())
        if (auto* pg = dynamic_cast<TPGconnection*>(&oCon); pg && TLotePG::abierto(*pg))
            return TLotePG::diferir(*pg, cSql);
    return oCon.exec(cSql);
}

std::shared_ptr<TProceso> TProceso::BeginProceso(TSQLconnection& oCon, const QString& cName)
{
    (void)kGancho;
    auto p = std::make_shared<TProceso>(&oCon, cName);
    // Creates the connection's group on first use; the new process becomes the one actual returns.
    TGrupos& g = grupos()[&oCon];
    g.aProcesos.append(p);
    g.oActual = p;
    return p;
}

void TProceso::EndProceso(TSQLconnection& oCon, const std::shared_ptr<TProceso>& p)
{
    if (!p)
        return;
    auto it = grupos().find(&oCon);
    if (it == grupos().end())
        return;
    // Removes only the first process with the same name; the current process is not changed here.
    for (int i = 0; i < it->aProcesos.size(); ++i) {
        if (it->aProcesos.at(i)->cName() == p->cName()) {
            it->aProcesos.removeAt(i);
            break;
        }
    }
}

std::shared_ptr<TProceso> TProceso::actual(TSQLconnection& oCon)
{
    auto it = grupos().constFind(&oCon);
    return it == grupos().constEnd() ? nullptr : it->oActual;
}

QList<std::shared_ptr<TProceso>> TProceso::procesos(TSQLconnection& oCon)
{
    auto it = grupos().constFind(&oCon);
    return it == grupos().constEnd() ? QList<std::shared_ptr<TProceso>>() : it->aProcesos;
}

bool TProceso::AddTableToProceso(TSQLconnection&, const std::shared_ptr<TProceso>& p, const QString& cTabla)
{
    return p && p->AddTable(cTabla);
}

bool TProceso::LockTablesProceso(TSQLconnection& oCon, const std::shared_ptr<TProceso>& p)
{
    // A null process counts as locked.
    return !p || p->LockTables(oCon);
}

void TProceso::UnLockTablesProceso(TSQLconnection&, const std::shared_ptr<TProceso>& p)
{
    if (p)
        p->UnLockTables();
}
