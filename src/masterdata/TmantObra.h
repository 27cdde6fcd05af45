#pragma once
// The customer works' rules: the customer chosen or typed, the works code
// numbered per customer, and a new works whose code another terminal took
// meanwhile refused with the next code in place, to be saved again.
#include "documents/TTextosDocumentos.h"

#include <QString>

class TMySQLdataset;
class TPGconnection;

inline const QString MSG_OBRA_EXISTE = QStringLiteral("Obra ya existe, no se puede duplicar");

class TmantObra {
public:
    explicit TmantObra(TMySQLdataset* oDs);

    TMySQLdataset* oDs;

    // The customer search; its choice goes through validCliente.
    bool BuscaCli();
    // Leaving the customer: empty empties the name; a customer found gives
    // code, name and the next works code; an unknown one is refused.
    bool validCliente(const QString& cCodigo);
    // "00001" for a customer without works, else the first free code after
    // the greatest one (works codes that are no number do not stop it).
    QString sigNumObra(const QString& cCliente) const;
    bool OnPreNew() { return true; }
    // Inside the save's transaction.
    bool OnPreSave();

private:
    TPGconnection* conexion() const;
};
