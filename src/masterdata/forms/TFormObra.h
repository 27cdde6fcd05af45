/*
 * Declares the panel for the hobra table with its TmantObra controller, the customer search button
 * and the page title.
 */
#pragma once
// The customer works page (action "FObras", caption "Obras").
#include "masterdata/TmantObra.h"
#include "masterdata/forms/TPanelMaestro.h"

class QPushButton;

class TFormObra : public TPanelMaestro {
    Q_OBJECT
public:
    explicit TFormObra(TfrmPadreFicha2* oPagina);

    TmantObra oMant;
    QPushButton* oBtnCliente = nullptr;

    inline static const QString TITULO = QStringLiteral("Obras");

protected:
    void CreateForm() override;
};
