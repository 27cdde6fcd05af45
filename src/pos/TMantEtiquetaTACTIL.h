#pragma once
// The packed-product label of the touch sale screen's label mode: one
// package of an article weighed (or counted, for an article sold by units)
// and its label printed with batch, packing date, days to expiry and price.
// The screen is TFormEtiquetaTACTIL; the rules are here.
//
// One rounding rule for the money on the label: the price is taken at
// cents (as it is shown, sent to the scale's display and carried by the
// label's sale barcode) and the label price is that price times the weight,
// rounded half away from zero to cents. A sale that reads the label's
// barcode and multiplies again comes to the same amount.
#include "base/TDecimal.h"
#include "db/TMarrayDataSet.h"

#include <QDate>
#include <QString>
#include <functional>

class TBascula;
class TPGconnection;

class TMantEtiquetaTACTIL {
public:
    // The article by its code; the company connection and the terminal's
    // open scale when none are given.
    explicit TMantEtiquetaTACTIL(const QString& cCodart, TPGconnection* oCon = nullptr, TBascula* oBascula = nullptr);

    // Reads the article and shows it on the scale's display. False (after
    // the message) when the article does not exist: the dialog ends.
    bool cargar();

    // "PESAR": the label weighing dialog; true when a weight was accepted
    // (then "PRECIO" is off). A cancelled weighing changes nothing.
    bool pesar();
    // "PRECIO": a price for this label only (the sale screen's price dialog
    // in label mode); true when it changed.
    bool cambiarPrecio();
    void setPrecio(const TDecimal& nPrecio);
    // "IMPRIMIR ETIQUETA": checks, then prints on the terminal's label
    // printer with its label format. True when the label got out.
    bool imprimir();
    // Whether the label may be printed (with its message when not).
    bool comprobar() const;

    // The label's one data row, "oMem_KUBRIX".
    TMarrayDataSet datos() const;

    // The label price: the price at cents times the weight, at cents.
    static TDecimal precioEtiqueta(const TDecimal& nPrecio, const TDecimal& nPeso);
    // The batch of a packing day: YYMMDD.
    static QString lote(const QDate& d);
    // A weight as the dialog shows it: "999." and the company's quantity
    // decimals, then " Kg".
    QString textoPeso(const TDecimal& n) const;
    static QString textoPrecio(const TDecimal& n);
    // Days to expiry as typed (at most three digits); 0 when not a number.
    int diasCaducidad() const;

    // The sale screen's price dialog in label mode (the sale screens set
    // it); without it the price is asked in a plain number box.
    static inline std::function<bool(TDecimal& nPrecio)> bDialogoPrecio;

    QString cCodart;
    QString cDescart;
    QString cUmedida;
    bool lUnitario = false;
    TDecimal nPvp;     // at cents
    TDecimal nPeso;    // kg; 1 for a unit article
    TDecimal nTara;
    TDecimal nPvpEtiq; // at cents
    QDate dEnvasado;
    QString cLote;
    QString cDiasCad = QStringLiteral("0");
    QString cIngredientes; // HTML
    bool lPesado = false;
    bool lEncontrado = false;

    inline static const QString TITULO = QStringLiteral("Etiquetado para envases de productos");
    inline static const QString TITULO_INICIAL = QStringLiteral("ETIQUETA PRODUCTOS ENVASADOS");
    inline static const QString MSG_NO_ENCONTRADO = QStringLiteral("No se ha encontrado el código de producto:");
    inline static const QString TITULO_ERROR = QStringLiteral("Error");
    inline static const QString MSG_DIAS = QStringLiteral("Necesita Introducir días de caducidad del producto");
    inline static const QString MSG_SIN_PRECIO = QStringLiteral("Necesita pesar un producto con un precio");
    inline static const QString TITULO_PRECIO = QStringLiteral("Cambio de Precio de Artículo SÓLO para esta etiqueta");
    inline static const QString PROMPT_PRECIO = QStringLiteral("Cambiar PVP SÓLO para esta etiqueta");
    inline static const QString INFORME = QStringLiteral("etiartbal");
    inline static const QString DATOS = QStringLiteral("oMem_KUBRIX");
    // The dialog by name, for the sale screen (datos: "Cargo", the article's
    // code; "oBascula", the scale when not the terminal's).
    inline static const QString DIALOGO = QStringLiteral("TFormEtiquetaTACTIL");

private:
    void enviarVisor();
    TPGconnection* oCon = nullptr;
    TBascula* oBascula = nullptr;
};
