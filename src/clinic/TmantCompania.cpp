/*
 * Sets up company maintenance on the shared clinic-file base.
 */
#include "clinic/TmantCompania.h"

#include "clinic/TTextosClinica.h"

using namespace clinica;

// Two guards tie the codigocomp column of the diagnostico and cita tables to the refusal texts
// shown when a company still in use is deleted.
TmantCompania::TmantCompania(TPGconnection* c)
    : TMantFichaClinica(c, {QStringLiteral("compania"), QStringLiteral("codigocomp"), FICHERO_COMPANIAS,
                            QStringLiteral("TFormScanCompania"),
                            {{QStringLiteral("diagnostico"), QStringLiteral("codigocomp"), MSG_COMPANIA_EN_DIAGNOSTICO,
                              TIT_BORRAR_COMPANIA},
                             {QStringLiteral("cita"), QStringLiteral("codigocomp"), MSG_COMPANIA_EN_CITA,
                              TIT_BORRAR_COMPANIA}}})
{
}
