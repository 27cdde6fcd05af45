#pragma once
// Base of the record panels hosted by a record page. On creation the panel
// connects the page's hooks to its own operations, which a subject's panel
// overrides (each receives the page and the folder; true lets the action go on).
#include "ui/TControl.h"

#include <QTabWidget>
#include <QWidget>

class TDatasetPagina;
class TfrmPadreFicha2;

class TFormPanel : public QWidget {
    Q_OBJECT
public:
    explicit TFormPanel(TfrmPadreFicha2* oPagina);
    ~TFormPanel() override;

    // Builds and shows the panel of class P on a page.
    template <class P, class... A>
    static P* crear(TfrmPadreFicha2* oPagina, A&&... args)
    {
        auto* p = new P(oPagina, std::forward<A>(args)...);
        p->New();
        return p;
    }

    TfrmPadreFicha2* oPadre = nullptr;
    TfrmPadreFicha2* oPestFolder = nullptr;
    TDatasetPagina* oDataset = nullptr;

    virtual bool OnPreSave(TfrmPadreFicha2*, QTabWidget*) { return true; }
    virtual bool OnPostSave(TfrmPadreFicha2*, QTabWidget*) { return true; }
    virtual bool OnPreNew(TfrmPadreFicha2*, QTabWidget*) { return true; }
    virtual bool OnPostNew(TfrmPadreFicha2*, QTabWidget*) { return true; }
    virtual bool OnSkip(TfrmPadreFicha2*, QTabWidget*) { return true; }
    virtual bool OnBuscar(TfrmPadreFicha2*, QTabWidget*) { return true; }
    virtual bool OnMenuInicio(TfrmPadreFicha2*, QTabWidget*) { return true; }
    virtual bool OnMenuConsulta(TfrmPadreFicha2*, QTabWidget*) { return true; }

    // Connects the hooks, builds the controls, fires OnInitialize, shows.
    void New();
    // Sets the dataset of the panel and of its page.
    void setDataset(TDatasetPagina* oDs);

    template <class W>
    W* Colocar(W* oControl, int nLeft, int nTop, int nAncho, int nAlto, QWidget* oContenedor = nullptr);

protected:
    virtual void CreateForm() {}
    virtual void OnInitialize() {}
};

#include "ui/TfrmPadreFicha2.h"

template <class W>
W* TFormPanel::Colocar(W* oControl, int nLeft, int nTop, int nAncho, int nAlto, QWidget* oContenedor)
{
    return COLOCAR(oContenedor ? oContenedor : this, oControl, nLeft, nTop, nAncho, nAlto, oPadre->factor());
}
