#pragma once
// The supplier record page (action "FProveedores"): general data, special
// prices per family or article, contacts, payment and bank data and the
// purchase totals.
#include "masterdata/TmantProveedor.h"
#include "masterdata/forms/TPanelMaestro.h"

class TFormProvee : public TPanelMaestro {
    Q_OBJECT
public:
    explicit TFormProvee(TfrmPadreFicha2* oPagina);

    TmantProveedor oMant;
    TDetalle* oCondiciones = nullptr;
    TDetalle* oContactos = nullptr;

    inline static const QString TITULO = QStringLiteral("Proveedores");

    bool OnPostNew(TfrmPadreFicha2* p, QTabWidget* f) override;

protected:
    void CreateForm() override;
};
