#pragma once
// Diagnoses: a patient's course of treatment with its insurer and price,
// whose appointments are the sessions. Choosing the patient, the treatment
// or the insurer copies their names into the diagnosis and sets its price:
// the insurer's session price when the diagnosis has an insurer, else the
// treatment's. A diagnosis has no deletion guard.
#include "clinic/TFichaClinica.h"

#include <QDate>

class TmantDiagnostico : public TMantFichaClinica {
public:
    explicit TmantDiagnostico(TPGconnection* oCon);

    QString sigNumDiagnostico() { return sigNum(); }
    bool OnPresaveRelationsDiagnostico() { return OnPresaveRelations(); }
    bool OnPostsaveDiagnostico() { return OnPostsave(); }

    // The insurer chosen by its name: code, name and session price; a name
    // that no insurer has clears code and name and sets the treatment's price
    // (0 without a treatment).
    void setCompania(const QString& cNombre);
    // The insurer by its code, as setCompania; false when there is none.
    bool loadCompania(const QString& cCodigo);

    // Patient: the search dialog (true when one was chosen and loaded); a
    // code that exists copies the name and the patient's insurer; validPaciente
    // is false for an unknown code and clears the name for an empty one.
    bool BuscaPac();
    bool loadPaciente(const QString& cCodigo);
    bool validPaciente(const QString& cCodigo);

    // Treatment: as the patient; the description is copied and, without an
    // insurer, the treatment's price becomes the diagnosis's. An empty code
    // clears the description (and the price, without an insurer).
    bool BuscaTrat();
    bool loadTratamiento(const QString& cCodigo);
    bool validTratamiento(const QString& cCodigo);

    // The diagnosis's appointments (columns id, centro, fecha, hora,
    // nombreprof, horallegada, horaentrada, horasalida), in date and time order.
    TFilasClinica aCitas;
    void refreshCitas();
    void delBrwCitas() { aCitas = {}; }
    // "Eliminar Cita" on the appointment nId; true when it was deleted.
    bool delCita(long long nId);
    // "Nueva Cita": the calendar giving appointments for this diagnosis,
    // with the page's option letter.
    bool nuevaCita();
    QString cPermiso;

    // The current record's session price, and whether it has a saved diagnosis.
    TDecimal precio() const;
    bool hayDiagnostico() const;

    // The calendar reached through the user-interface port.
    inline static const QString DIALOGO_CALENDARIO = QStringLiteral("TFormCalendarCitas");

private:
    QString textoDiagnostico() const; // code + " - " + description
    TDecimal precioTratamiento() const;
    void setPrecio(const TDecimal& n);
};
