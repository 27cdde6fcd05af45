/*
 * Patients on the shared clinic-file base, given the table, key column and scan dialog. Deleting a
 * patient is refused while a diagnosis or an appointment still names the patient's code. The
 * insurer is looked up by its name, and the age is worked out from the birth date of the current
 * record.
 */
#include "clinic/TmantPaciente.h"

#include "clinic/TTextosClinica.h"
#include "db/TMySQLdataset.h"

using namespace clinica;

TmantPaciente::TmantPaciente(TPGconnection* c)
    : TMantFichaClinica(c, {QStringLiteral("paciente"), QStringLiteral("codigopac"), FICHERO_PACIENTES,
                            QStringLiteral("TFormScanPaciente"),
                            {{QStringLiteral("diagnostico"), QStringLiteral("codigopac"), MSG_PACIENTE_EN_DIAGNOSTICO,
                              TIT_BORRAR_PACIENTE},
                             {QStringLiteral("cita"), QStringLiteral("codigopac"), MSG_PACIENTE_EN_CITA,
                              TIT_BORRAR_PACIENTE}}})
{
}

QString TmantPaciente::setCompania(const QString& cNombre)
{
    const QString c = cNombre.trimmed();
    // A blank name skips the query and clears the code. When several insurers share a name, ORDER
    // BY with LIMIT 1 picks the lowest code.
    const QString cCodigo =
        c.isEmpty() ? QString()
                    : valor(QStringLiteral("SELECT codigocomp FROM compania WHERE nombrecomp = $1 ORDER BY codigocomp "
                                           "LIMIT 1"),
                            {TValor(c)})
                          .toTexto()
                          .trimmed();
    if (oSQL)
        oSQL->set(QStringLiteral("codigocomp"), TValor(cCodigo));
    return cCodigo;
}

int TmantPaciente::OnSkip() const
{
    if (!oSQL)
        return 0;
    return calculaEdad(oSQL->get(QStringLiteral("fechanacimientopac")).toFecha());
}
