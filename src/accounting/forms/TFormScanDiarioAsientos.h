#pragma once
// Search of journal entries: of a type, from a number and a date (any
// fiscal year); of the company's fiscal year with both totals between two
// amounts; or the year's entries that do not balance. Plus the advanced
// content search of every search dialog.
#include "base/TValor.h"
#include "masterdata/forms/TFormScanMaestro.h"

class QPushButton;
class TComboBox;
class TDateEdit;

class TFormScanDiarioAsientos : public TFormScanMaestro {
    Q_OBJECT
public:
    explicit TFormScanDiarioAsientos(TPGconnection* oCon, QWidget* oPadre = nullptr);

    enum class TModo { NumeroFecha, Importe, Descuadrados };

    TComboBox* oTipo = nullptr;
    TEdit* oNumero = nullptr;
    TDateEdit* oFecha = nullptr;
    TEdit* oDesde = nullptr;
    TEdit* oHasta = nullptr;
    QPushButton* oBtnImporte = nullptr;
    QPushButton* oBtnDescuadrados = nullptr;

    void buscar(TModo nModo);
    // The condition of a search (values appended to aParams).
    QString condicion(TModo nModo, QList<TValor>& aParams) const;

    inline static const QString DIALOGO = QStringLiteral("TFormScanDiarioAsientos");
    inline static const QString CAPTION = QStringLiteral("Busca Asientos");
    inline static const QString CABECERA = QStringLiteral("Búsqueda Asientos del Diario Contable");
    // The entry totals' picture, that of the entry's page.
    inline static const QString MASCARA_TOTAL = QStringLiteral("999,999,999.99");

protected:
    void salida(QVariantMap& datos) const override;

private:
    TModo nModo_ = TModo::NumeroFecha;
    QString cEjercicio_;
};
