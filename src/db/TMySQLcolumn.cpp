/*
 * Changes one column of a table, each time with a single ALTER TABLE sent through a
 * TEjecutorEsquema on the connection's handle. Every public method builds its action text and
 * calls alter, which checks the table and column names and the connection before any SQL is sent;
 * cError_ holds the executor's message after each call. Add and ChangeType build a TDefCampo from
 * cName, the first letter of cType (C when empty), nEnt and nDec, and take the SQL type and blank
 * value from TEsquemaSQL.
 */
#include "db/TMySQLcolumn.h"

#include "db/TEjecutorEsquema.h"
#include "db/TEsquemaSQL.h"
#include "db/TLotePG.h"
#include "db/TMySQLserver.h"
#include "db/TPGconnection.h"

TMySQLcolumn::TMySQLcolumn(TMySQLserver* oServer_, const QString& cNameTable_, TPGconnection* oCon_)
    : cNameTable(cNameTable_), oCon(oCon_), oServer(oServer_)
{
}

// Both names are checked before the statement is built, so an invalid name fails with a message
// without reaching the server.
bool TMySQLcolumn::alter(const QString& accion)
{
    const QString t = TMySQLserver::nombreSeguro(cNameTable);
    if (t.isEmpty() || !TEsquemaSQL::nombreValido(cName.trimmed().toLower())) {
        cError_ = QStringLiteral("Nombre no válido: ") + cNameTable + u'.' + cName;
        return false;
    }
    if (!oCon || !oCon->hCon()) {
        cError_ = QStringLiteral("No hay conexión con el servidor");
        return false;
    }
    TLotePG::contarViaje(*oCon); // straight on the session: what it kept is no longer sure
    TEjecutorEsquema ex(oCon->hCon());
    const bool ok = ex.ejecutar(QStringLiteral("ALTER TABLE ") + t + u' ' + accion);
    cError_ = ex.cError();
    return ok;
}

bool TMySQLcolumn::Add()
{
    const TDefCampo c{cName, cType.isEmpty() ? QChar(u'C') : cType.at(0).toUpper(), nEnt, nDec};
    return alter(QStringLiteral("ADD ") + c.columna() + u' ' + TEsquemaSQL::tipoSQL(c) +
                 (lNotNull ? QStringLiteral(" NOT NULL") : QString()) + QStringLiteral(" DEFAULT ") +
                 TEsquemaSQL::valorBlanco(c));
}

bool TMySQLcolumn::Del() { return alter(QStringLiteral("DROP COLUMN ") + cName.trimmed().toLower()); }

// cName changes only after the server accepts the rename, so later calls on this object use the
// new name.
bool TMySQLcolumn::ChangeName(const QString& cNuevo)
{
    const QString n = cNuevo.trimmed().toLower();
    if (!TEsquemaSQL::nombreValido(n))
        return false;
    if (!alter(QStringLiteral("RENAME ") + cName.trimmed().toLower() + QStringLiteral(" TO ") + n))
        return false;
    cName = n;
    return true;
}

// The rename comes first so that the type change is sent for the column's new name; a failed
// rename stops before any type change.
bool TMySQLcolumn::ChangeType(const QString& cNuevoNombre)
{
    if (!cNuevoNombre.trimmed().isEmpty() && !ChangeName(cNuevoNombre))
        return false;
    const TDefCampo c{cName, cType.isEmpty() ? QChar(u'C') : cType.at(0).toUpper(), nEnt, nDec};
    return alter(TEsquemaSQL::accionTipo(c));
}

bool TMySQLcolumn::DefaultValue(const TValor& u)
{
    return alter(QStringLiteral("ALTER COLUMN ") + cName.trimmed().toLower() + QStringLiteral(" SET DEFAULT ") +
                 u.toSQL());
}
