/*
 * Base panel that stays hidden and transparent on its record page until New. New wires the page's
 * hook functions to the panel's virtual operations, sizes the panel to the page's panel area, then
 * builds and shows it.
 */
#include "ui/TFormPanel.h"

#include "ui/TFinForm.h"

TFormPanel::TFormPanel(TfrmPadreFicha2* oPagina) : QWidget(oPagina), oPadre(oPagina), oPestFolder(oPagina)
{
    hide();
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

TFormPanel::~TFormPanel()
{
    FINFORM(this);
}

void TFormPanel::New()
{
    TfrmPadreFicha2* p = oPadre;
    p->oPanel = this;
    // Each hook is a lambda capturing this, so the page reaches a subject's overrides through
    // virtual dispatch.
    p->bPreSave = [this](TfrmPadreFicha2* pg, QTabWidget* f) { return OnPreSave(pg, f); };
    p->bPostSave = [this](TfrmPadreFicha2* pg, QTabWidget* f) { return OnPostSave(pg, f); };
    p->bPreNew = [this](TfrmPadreFicha2* pg, QTabWidget* f) { return OnPreNew(pg, f); };
    p->bPostNew = [this](TfrmPadreFicha2* pg, QTabWidget* f) { return OnPostNew(pg, f); };
    p->bSkip = [this](TfrmPadreFicha2* pg, QTabWidget* f) { return OnSkip(pg, f); };
    p->bBuscar = [this](TfrmPadreFicha2* pg, QTabWidget* f) { return OnBuscar(pg, f); };
    p->bOnMenuInicio = [this](TfrmPadreFicha2* pg, QTabWidget* f) { return OnMenuInicio(pg, f); };
    p->bOnMenuConsulta = [this](TfrmPadreFicha2* pg, QTabWidget* f) { return OnMenuConsulta(pg, f); };
    // The panel fills the page right of the side bar.
    TControl::Create(this, p->areaPanel(), p->factor());
    // Controls are built before OnInitialize, and the panel is shown only after both have run.
    CreateForm();
    OnInitialize();
    show();
}

void TFormPanel::setDataset(TDatasetPagina* oDs)
{
    // The page and the panel keep the same dataset.
    oDataset = oDs;
    oPadre->oDataSet = oDs;
}
