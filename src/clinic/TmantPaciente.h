#pragma once
// Patients: the file's rules beyond the shared ones, the insurer chosen by
// its name and the age shown on every move.
#include "clinic/TFichaClinica.h"

class TmantPaciente : public TMantFichaClinica {
public:
    explicit TmantPaciente(TPGconnection* oCon);

    QString sigNumPaciente() { return sigNum(); }
    bool OnPresaveRelationsPaciente() { return OnPresaveRelations(); }
    bool OnPostsavePaciente() { return OnPostsave(); }

    // The insurer chosen by its name: its code into the record (cleared
    // when no insurer has that name); the code set.
    QString setCompania(const QString& cNombre);
    // The age of the current record's patient (calculaEdad).
    int OnSkip() const;
};
