#pragma once
// The line display of the desk ticket screen: the description, quantity,
// unit price (discounts included: the line total over the quantity) and
// line total of the grid's current line, as texts under the screen's
// pictures. The panel that draws them (forms/TFormTPV) is told by bPintar.
#include "base/TDecimal.h"
#include "documents/TMantTPV.h"

#include <QString>
#include <functional>

class TVisorCashTPV : public TVisorCash {
public:
    QString cPictCant = QStringLiteral("9,999.99");
    QString cPictCantSinDecimales = QStringLiteral("9999");
    QString cPictPrecio = QStringLiteral("9,999.99");
    QString cPictTlinea = QStringLiteral("99,999.99");

    // What is shown.
    QString cDesc, cCant, cPrecio, cTlinea;
    bool lVisible = true;
    std::function<void(const TVisorCashTPV&)> bPintar;

    // The pictures applied, then cleared.
    void create();
    void setDesc(const QString& c);
    void setCant(const TDecimal& n);
    void setPrecio(const TDecimal& n);
    void setTlinea(const TDecimal& n);
    // "@Z" is removed; the quantity's part before the first "." is the
    // picture of whole quantities.
    void setPictCant(const QString& c);
    void setPictPrecio(const QString& c);
    void setcPictTlinea(const QString& c);
    void show();
    void hide();
    void reset() override;
    // The row of the grid (nothing without rows or beyond the last).
    void showLinea(const TZorvLineas& oLineas, int nFila);
    void mostrarLinea(const TZorvLineas& oLineas, int nFila) override { showLinea(oLineas, nFila); }

private:
    void pintar();
};
