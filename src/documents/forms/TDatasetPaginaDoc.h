#pragma once
// A document's header as a record page's dataset: new, modify, save,
// cancel and delete go through the document controller, so that the page
// drives the whole document (lines, due dates, payments) with its rules.
#include "documents/TMantDoc.h"
#include "ui/TControlesQt.h"

class TDatasetPaginaDoc : public TDatasetPaginaSQL {
public:
    explicit TDatasetPaginaDoc(TMantDoc* oMant) : TDatasetPaginaSQL(oMant->oForm->oSQLfaccli), oMant_(oMant) {}
    void addNew() override { oMant_->nuevo(); }
    bool edit() override { return oMant_->editar(); }
    bool save() override { return oMant_->grabar(); }
    void cancel() override { oMant_->cancelar(); }
    bool borrar() override { return oMant_->borrar(); }

private:
    TMantDoc* oMant_;
};
