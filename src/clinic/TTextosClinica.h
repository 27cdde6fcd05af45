/*
 * Holds the clinic's Spanish user-visible texts in the clinica namespace, each an inline const
 * QString, so every translation unit that includes it shares one object instead of its own copy.
 * Texts containing %1 are filled with QString::arg before they are shown. The others are joined by
 * their callers, for example a message, CRLF and the diagnosis line when an appointment is
 * deleted. TIT_ texts are used as a message box's caption and MSG_ texts as its body.
 */
#pragma once
// The texts the clinic shows: messages, titles and captions, written once.
#include <QString>

namespace clinica {

// Carriage return plus line feed, used to put a second line under a message, as in
// MSG_CITA_RECIBIDA + CRLF + the diagnosis text.
inline const QString CRLF = QStringLiteral("\r\n");

// Titles.
inline const QString TIT_ATENCION = QStringLiteral("Atención");
inline const QString TIT_ATENCION_EXCLAMA = QStringLiteral("¡Atención!");
// The caption shown with MSG_SELECCIONE_DIAGNOSTICO when an appointment is deleted or added with
// no diagnosis selected.
inline const QString TIT_ATENCION_INVERTIDA = QStringLiteral("!Atención¡");
inline const QString TIT_ERROR = QStringLiteral("Error");
inline const QString TIT_DECIDA = QStringLiteral("Decida qué Hacer");
// Paired with MSG_BUSCANDO_CITAS in the wait notice shown while a diagnosis's appointments are
// read.
inline const QString TIT_ESPERE = QStringLiteral("Espere...");

// Deletion guards.
inline const QString TIT_BORRAR_PACIENTE = QStringLiteral("Imposible Borrar Paciente");
inline const QString TIT_BORRAR_COMPANIA = QStringLiteral("Imposible Borrar compañía");
inline const QString TIT_BORRAR_PROFESIONAL = QStringLiteral("Imposible Borrar Profesional");
inline const QString TIT_BORRAR_TRATAMIENTO = QStringLiteral("Imposible Borrar Tratamiento");
// Each guard message is paired with the TIT_BORRAR_ title of the same record type; the two company
// guards, for the diagnostico and cita tables, are set up in TmantCompania's constructor.
inline const QString MSG_PACIENTE_EN_DIAGNOSTICO =
    QStringLiteral("No se puede borrar un Paciente que está en uso en un Diagnóstico");
inline const QString MSG_PACIENTE_EN_CITA =
    QStringLiteral("No se puede borrar un Paciente que está en uso en una cita de un Diagnóstico");
inline const QString MSG_COMPANIA_EN_DIAGNOSTICO =
    QStringLiteral("No se puede borrar una compañía que está en uso en un Diagnóstico");
inline const QString MSG_COMPANIA_EN_CITA =
    QStringLiteral("No se puede borrar un compañía que está en uso en una cita de un Diagnóstico");
inline const QString MSG_PROFESIONAL_EN_CITA =
    QStringLiteral("No se puede borrar un Profesional que está en uso en una cita de un Diagnóstico");
inline const QString MSG_TRATAMIENTO_EN_DIAGNOSTICO =
    QStringLiteral("No se puede borrar un tratamiento que está en uso en un Diagnóstico");
inline const QString MSG_TRATAMIENTO_EN_CITA =
    QStringLiteral("No se puede borrar un tratamiento que está en uso en una cita de un Diagnóstico");

// Bank account.
inline const QString MSG_CUENTA_ERRONEA = QStringLiteral("La cuenta de banco es errónea.");
// Ends in a space so that the expected digit can be appended straight after it.
inline const QString MSG_DIGITO_CONTROL = QStringLiteral("El Dígito de control es ");

// Professional's PIN.
inline const QString MSG_PIN_VACIO = QStringLiteral("Debe introducir un PIN de acceso");
inline const QString MSG_PIN_NO_ACEPTADO = QStringLiteral("PIN de acceso no aceptado");

// Diagnoses and their appointments.
inline const QString MSG_SELECCIONE_DIAGNOSTICO = QStringLiteral("Debe seleccionar un diagnóstico");
inline const QString MSG_BUSCANDO_CITAS = QStringLiteral("Buscando citas y sesiones");
// Shown when the appointment's arrival time is not blank; the caller adds the diagnosis on a
// second line.
inline const QString MSG_CITA_RECIBIDA =
    QStringLiteral("Cita no se puede eliminar porque ya ha sido recibido el paciente.");
// Ends in ": " so that a diagnosis can be appended directly.
inline const QString MSG_CITA_OTRO_DIAGNOSTICO =
    QStringLiteral("Cita no se puede eliminar porque no es del diagnóstico: ");
// %1 takes the appointment id, so id 42 gives "Id: 42 ?", and the diagnosis follows on the next
// line.
inline const QString MSG_ELIMINAR_CITA = QStringLiteral("¿ Está seguro de eliminar la Cita con Id: %1 ?");
// Prefix of the diagnosis line; it is completed with "code - description" from the diagnosis
// maintenance.
inline const QString TXT_DIAGNOSTICO = QStringLiteral("Diagnóstico: ");
inline const QString TXT_FINALIZADO = QStringLiteral("FINALIZADO");

// Calendar.
inline const QString TITULO_CALENDARIO = QStringLiteral("  Calendario de Citas");
inline const QString TITULO_RECEPCION = QStringLiteral(" - [ Recepción de pacientes ]");
inline const QString MSG_SELECCIONE_FECHA =
    QStringLiteral("Debe seleccionar antes, la fecha de la cita en el Calendario");
inline const QString MSG_SUSTITUIR_LLEGADA = QStringLiteral("No se puede sustituir una hora llegada sin eliminarla antes");
inline const QString MSG_ANULAR_LLEGADA_ENTRADA =
    QStringLiteral("No se puede anular una llegada que ya ha entrado a consulta");
// %1 takes the time being deleted, in the "HH:MM" form used by the waiting room; the entry and
// exit questions below work the same way.
inline const QString MSG_ELIMINAR_LLEGADA = QStringLiteral("¿ Está seguro de eliminar la Hora de llegada: %1 ?");
inline const QString MSG_SELECCIONE_CITA = QStringLiteral("Debe seleccionar una cita de la lista");
inline const QString TITULO_DAR_CITA = QStringLiteral("    Formalizar Cita con el Paciente");
// Three placeholders: %1 is the centre, %2 the day and %3 the appointment id.
inline const QString TITULO_CANCELAR_CITA = QStringLiteral("    Cancelar Cita en el centro %1 Día: %2 Id: %3");
inline const QString TITULO_PIDE_HORA = QStringLiteral("Petición de Hora");
inline const QString TXT_HORA_LLEGADA = QStringLiteral("Hora de llegada");
inline const QString TXT_PRIVADO = QStringLiteral("PRIVADO");
inline const QString TXT_COMPANIA = QStringLiteral("Compañía: ");
inline const QString TXT_TRATAMIENTO = QStringLiteral("Tratamiento: ");
inline const QString TXT_UNIDAD_TRAFICO = QStringLiteral("** UNIDAD DE TRAFICO **");
inline const QString TXT_PRECIO_CONSULTA = QStringLiteral("Precio de la consulta: ");
inline const QString TXT_MOTIVO = QStringLiteral("Motivo para cancelarla");
inline const QString TXT_HORA_CITA = QStringLiteral("Hora de la Cita");
inline const QString TXT_CITAS = QStringLiteral("Citas: ");

// Waiting room.
inline const QString TITULO_SALA_ESPERA = QStringLiteral("Sala de espera");
// The waiting-room refusals state its order of steps: entry needs an arrival and exit needs an
// entry, a time already given must be deleted before it is replaced, and a step cannot be undone
// once the next step has happened.
inline const QString MSG_ENTRADA_SIN_LLEGADA = QStringLiteral("No se puede dar Entrada sin haber llegado todavía");
inline const QString MSG_SUSTITUIR_ENTRADA =
    QStringLiteral("No se puede sustituir una hora de Entrada sin eliminarla antes");
inline const QString MSG_SALIDA_SIN_ENTRADA = QStringLiteral("No se puede dar Salida sin haber entrado todavía");
inline const QString MSG_SUSTITUIR_SALIDA =
    QStringLiteral("No se puede sustituir una hora de Salida sin eliminarla antes");
inline const QString MSG_ANULAR_ENTRADA_SALIDA =
    QStringLiteral("No se puede anular una Entrada que ya ha salido de la consulta");
inline const QString MSG_ELIMINAR_ENTRADA = QStringLiteral("¿ Está seguro de eliminar la Hora de entrada: %1 ?");
inline const QString MSG_ELIMINAR_SALIDA = QStringLiteral("¿ Está seguro de eliminar la Hora de salida: %1 ?");
inline const QString TXT_HORA_ENTRADA = QStringLiteral("Hora entrada consulta");
inline const QString TXT_HORA_SALIDA = QStringLiteral("Hora sale consulta");
// The four counters follow TMantSalaEspera's TEstadoCita order, from 0 to 3; %1 takes that state's
// count among today's appointments.
inline const QString TXT_NO_LLEGADO = QStringLiteral("No ha llegado (%1)");
inline const QString TXT_ESPERANDO = QStringLiteral("Esperando (%1)");
inline const QString TXT_EN_CONSULTA = QStringLiteral("En consulta (%1)");
inline const QString TXT_HA_SALIDO = QStringLiteral("Ha salido (%1)");
// Starts with four spaces so that it sits apart when appended to the last counter; %1 is the total
// of the four states, so 3 + 2 + 1 + 4 gives 10.
inline const QString TXT_TOTAL_CITAS = QStringLiteral("    [Total citas en el día: %1]");
// Singular and plural words for the session count in the waiting room's patient line, which is
// shaped "(n sesiones) name Diagnóstico: description".
inline const QString TXT_SESION = QStringLiteral("sesión");
inline const QString TXT_SESIONES = QStringLiteral("sesiones");
inline const QString TXT_PROTOCOLO = QStringLiteral("PROTOCOLO");
inline const QString TXT_UNIDAD_TRAFICO_PROTOCOLO = QStringLiteral("Unidad de tráfico");

// The waiting room's tablet kiosk.
inline const QString TITULO_KIOSCO = QStringLiteral("Gestión de la Sala de Espera de pacientes");
inline const QString MSG_PIN_ERRONEO = QStringLiteral("PIN de acceso erróneo");
inline const QString MSG_CODIGO_VACIO = QStringLiteral("Debe introducir el código del profesional");
// %1 takes the number of seconds to wait before trying again.
inline const QString MSG_ESPERE_REINTENTO = QStringLiteral("Espere %1 segundos antes de volver a intentarlo");

// Files named in the lock message of a save.
inline const QString FICHERO_PACIENTES = QStringLiteral("PACIENTES");
// Passed by TmantCompania as the file name of the companies' maintenance; FICHERO_DIAGNOSTICOS is
// passed the same way by TmantDiagnostico.
inline const QString FICHERO_COMPANIAS = QStringLiteral("COMPAÑIAS");
inline const QString FICHERO_PROFESIONALES = QStringLiteral("PROFESIONALES");
inline const QString FICHERO_TRATAMIENTOS = QStringLiteral("TRATAMIENTOS");
inline const QString FICHERO_DIAGNOSTICOS = QStringLiteral("DIAGNOSTICOS");

// The report of the calendar.
inline const QString INFORME_CITASPROF = QStringLiteral("clini_citasprof");

} // namespace clinica
