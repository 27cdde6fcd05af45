#pragma once
// What both article pages show: the article's general data and the block
// of its three tariffs, with the four round images that choose which
// quantity drives the others (only the driver's three fields take typing
// while editing), the cost figures and the family with its names.
#include "masterdata/TMantArticuBase.h"
#include "masterdata/forms/TPanelMaestro.h"

class QCheckBox;
class QLabel;
class QToolButton;
class TComboBox;

class TFormArticuBase : public TPanelMaestro {
    Q_OBJECT
public:
    TFormArticuBase(TfrmPadreFicha2* oPagina, TMantArticuBase* oMantBase, const QString& cPantalla);

    QToolButton* aBolas[4] = {nullptr, nullptr, nullptr, nullptr};
    TEdit* oPmp = nullptr;   // shown, not saved
    TEdit* oUltpc = nullptr; // shown, not saved
    QCheckBox* oCalcPMP = nullptr;
    QLabel* oNombresFamilia = nullptr;
    QToolButton* oBtnFamilia = nullptr;
    TComboBox* oIva = nullptr;

    inline static const QString TXT_CALC_PMP =
        QStringLiteral(" Tomar como base del cálculo el PMP, no el último precio de compra");
    inline static const QStringList LUGARES{QString(), QStringLiteral("BARRA"), QStringLiteral("BARRA2"),
                                            QStringLiteral("COCINA"), QStringLiteral("COCINA2")};

    // The driver's fields editable while editing, the others shown only.
    void aplicarDriver();
    // The cost figures, the family's names and (on the shop page) the
    // margins of the record shown.
    virtual void mostrarRegistro();
    bool OnPostNew(TfrmPadreFicha2* p, QTabWidget* f) override;

protected:
    // Builds the general page with the tariffs; the caller adds its pages, then enlazar().
    QWidget* paginaArticulo();
    // After enlazar(): the hooks of the fields and images.
    void conectarArticulo();
    // Whether a record move recomputes the margins from the prices.
    bool lRecalcularAlMostrar = true;

private:
    TMantArticuBase* oMantBase_;
};

// A round image of the tariff drivers (green active, grey the others).
QIcon BOLATARIFA(bool lActiva);
