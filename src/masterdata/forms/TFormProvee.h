#pragma once
// The supplier record page (action "FProveedores"): general data, special
// prices per family or article, contacts, payment and bank data and the
// purchase totals.
#include "masterdata/TmantProveedor.h"
#include "masterdata/forms/TFormTercero.h"

class TFormProvee : public TFormTercero {
    Q_OBJECT
public:
    explicit TFormProvee(TfrmPadreFicha2* oPagina);

    TmantProveedor oMant;

    inline static const QString TITULO = QStringLiteral("Proveedores");

protected:
    void CreateForm() override;
};
