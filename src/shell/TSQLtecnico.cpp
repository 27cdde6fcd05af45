/*
 * Serves the technician's console over one company connection: checkClave unlocks it, while tablas
 * and estructura read table names and column structure through TMySQLserver, giving empty lists
 * when no connection was given.
 */
#include "shell/TSQLtecnico.h"

#include "db/TCopyIn.h"
#include "db/TMySQLserver.h"
#include "db/TPGconnection.h"

TSQLtecnico::TSQLtecnico(TPGconnection* c, std::function<bool(const QString&)> b) : oCon(c), bClave_(std::move(b)) {}

bool TSQLtecnico::checkClave(const QString& cTecleada)
{
    // Once accepted, the code stays accepted; blank or whitespace-only text never reaches the
    // checker.
    lClaveAceptada = lClaveAceptada || (bClave_ && !cTecleada.trimmed().isEmpty() && bClave_(cTecleada));
    return lClaveAceptada;
}

QStringList TSQLtecnico::tablas()
{
    return oCon ? TMySQLserver(oCon).GetTables() : QStringList();
}

QList<TCampoSQL> TSQLtecnico::estructura(const QString& cTabla)
{
    return oCon ? TMySQLserver(oCon).SQLstruct(QString(), cTabla.trimmed().toLower()) : QList<TCampoSQL>();
}

QString TSQLtecnico::sqlDatos(const QString& cTabla)
{
    // Trimmed and lowercased, the same form estructura uses for the table name.
    return QStringLiteral("SELECT * FROM ") + COMILLASIDENT(cTabla.trimmed().toLower());
}
