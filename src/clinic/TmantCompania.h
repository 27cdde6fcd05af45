#pragma once
// Insurance companies: the shared rules of the clinic files and their guards.
#include "clinic/TFichaClinica.h"

class TmantCompania : public TMantFichaClinica {
public:
    explicit TmantCompania(TPGconnection* oCon);

    QString sigNumCompania() { return sigNum(); }
    bool OnPresaveRelationsCompania() { return OnPresaveRelations(); }
    bool OnPostsaveCompania() { return OnPostsave(); }
};
