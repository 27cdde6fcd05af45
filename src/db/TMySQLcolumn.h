#pragma once
// Alters one column of a table: add, drop, rename, change type, set default.
#include "base/TValor.h"

#include <QString>

class TMySQLserver;
class TPGconnection;

class TMySQLcolumn {
public:
    TMySQLcolumn(TMySQLserver* oServer, const QString& cNameTable, TPGconnection* oCon);

    QString cNameTable;
    TPGconnection* oCon;
    TMySQLserver* oServer;
    bool lSigned = true;
    bool lNotNull = false;
    bool lAutoInc = false;
    bool lPrimaryKey = false;
    // The column: name, type letter, length, decimals.
    QString cName;
    QString cType;
    int nEnt = 0;
    int nDec = 0;

    // ADD with the blank value of its type as default (NOT NULL when lNotNull).
    bool Add();
    bool Del();
    bool Change() { return ChangeType(); }
    bool ChangeName(const QString& cNuevo);
    // Renames first when a new name is given, then sets the column's type.
    bool ChangeType(const QString& cNuevoNombre = QString());
    bool DefaultValue(const TValor& u);

    const QString& cError() const { return cError_; }

private:
    bool alter(const QString& accion);
    QString cError_;
};
