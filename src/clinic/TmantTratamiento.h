#pragma once
// Treatments: the shared rules of the clinic files and their guards.
#include "clinic/TFichaClinica.h"

class TmantTratamiento : public TMantFichaClinica {
public:
    explicit TmantTratamiento(TPGconnection* oCon);

    QString sigNumTratamiento() { return sigNum(); }
    bool OnPresaveRelationsTratamiento() { return OnPresaveRelations(); }
    bool OnPostsaveTratamiento() { return OnPostsave(); }
};
