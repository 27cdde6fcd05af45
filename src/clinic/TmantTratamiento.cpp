/*
 * Treatments on the shared clinic-file base, given the table, key column and scan dialog. Deletion
 * is refused while any diagnosis or appointment names the treatment code.
 */
#include "clinic/TmantTratamiento.h"

#include "clinic/TTextosClinica.h"

using namespace clinica;

TmantTratamiento::TmantTratamiento(TPGconnection* c)
    : TMantFichaClinica(c, {QStringLiteral("tratamiento"), QStringLiteral("codigotrat"), FICHERO_TRATAMIENTOS,
                            QStringLiteral("TFormScanTratamiento"),
                            {{QStringLiteral("diagnostico"), QStringLiteral("codigotrat"),
                              MSG_TRATAMIENTO_EN_DIAGNOSTICO, TIT_BORRAR_TRATAMIENTO},
                             {QStringLiteral("cita"), QStringLiteral("codigotrat"), MSG_TRATAMIENTO_EN_CITA,
                              TIT_BORRAR_TRATAMIENTO}}})
{
}
