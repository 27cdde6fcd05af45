#pragma once
// A shop's schema on the web-shop server: made with every table of the
// web-shop set when it does not exist yet ("Se ha creado la tienda por 1ª
// vez"), otherwise selected with the missing tables added; checkStruct
// brings every table's columns and indexes in line with the set. Both put
// the order table's column defaults in place.
#include "db/TIniEmpresa.h"

class TIniEmpresaWebShop {
public:
    TIniEmpresaWebShop(TPGconnection* oCon, const QString& cEsquema,
                       const TDefTablas& aTablas = TCatalogo::tablasWebshop());

    // Whether the shop's schema is on the server.
    static bool existe(TPGconnection* oCon, const QString& cEsquema);

    bool ok() const { return lOk_; }
    bool checkStruct();

    inline static const QString MSG_TIENDA_CREADA = QStringLiteral("Se ha creado la tienda por 1ª vez");

private:
    bool ponerDefectos();

    TPGconnection* oCon_;
    TIniEmpresa oIni_;
    bool lOk_ = false;
};
