#pragma once
// What the report runner takes from the rest of the program: the two
// connections, technician mode, and the company and terminal values that
// every layout receives (OMEM_PUBLICAS, OMEM_PICTURES). Start-up fills it
// from the global context; tests fill it themselves.
#include "base/TValor.h"

#include <QString>
#include <QVariantMap>
#include <functional>

class TPGconnection;

struct TEntornoInformes {
    TPGconnection* oConfig = nullptr;  // configuration schema: table informes
    TPGconnection* oEmpresa = nullptr; // company schema: QUERY and the group-break actions
    bool lTecnico = false;
    // The logged-in user belongs to the administrator group (layouts may be
    // imported by the technician or an administrator).
    std::function<bool()> bAdministrador;
    QString cEmpresa;                  // company code
    // A company value of OMEM_PUBLICAS or OMEM_PICTURES by its name there
    // ("RSocial", "iva16", "cVLprecio" ...); Nulo when unknown.
    std::function<TValor(const QString& cNombre)> bValorEmpresa;
    // This terminal's configuration row (column names in lower case).
    std::function<QVariantMap()> bConfiTPV;
    // Longest time a report's query may run, in seconds.
    int nSegundosConsulta = 300;
};

// The environment in force.
TEntornoInformes& ENTORNOINFORMES();
