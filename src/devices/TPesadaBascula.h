#pragma once
// The rules of the weighing dialogs, apart from their screens: what is sent
// to the scale when a dialog opens, the display refresh, accepting a weight
// (with the minimum packing weight where the weight goes on a label),
// accumulating weighings, cancelling, and the manual tare.
#include "base/TDecimal.h"

#include <QString>

class TBascula;

class TPesadaBascula {
public:
    enum class Tipo {
        TPV,      // the sale screen's weighing
        Prueba,   // the terminal configuration's scale test
        Etiqueta, // the packed-product label
        Fabrica,  // order serving and packing
    };

    TPesadaBascula(TBascula* oDibal, Tipo eTipo);

    TBascula* oDibal = nullptr;
    Tipo eTipo;
    bool lPrueba = false; // test values instead of the caller's
    TDecimal precio;
    QString descripcion;
    TDecimal nPeso;
    TDecimal nTara;
    bool lPesadaOk = false;
    bool lEnvasando = false;
    // What the refresh sends again (the price may change while weighing).
    TDecimal precioVisor;
    QString descripcionVisor;

    // Shows the product on the scale's display. False when the scale did
    // not take it: the sale and label dialogs then say so (MSG_ERROR_INICIO)
    // and stay open.
    bool abrir();
    // Whether this dialog refreshes the display: the scale must report the
    // text it shows (never a "No definido" box every second).
    bool tieneRefresco() const;
    // One tick: the product is sent again when the scale's display is
    // empty. True when it was sent.
    bool refrescar();
    // The weight accepted: true when the dialog ends accepted; false acts
    // as cancel (the cancel's work is done then).
    bool aceptar();
    // Adds one weighing to the sum; the sum.
    TDecimal acumular();
    bool hayAcumulado() const { return lAcumulado; }
    // The dialog ends without a weight; a preset tare is fixed and removed
    // on scales that need it.
    void cancelar();
    // A new price for this weighing, shown on the display at once.
    void cambiarPrecio(const TDecimal& nPrecio);
    // Grams of a tare typed in kilos.
    static int gramosTara(const TDecimal& nKilos);
    bool enviarTaraManual(const TDecimal& nKilos);
    // The production dialog's end: the display is cleared.
    void cerrar();
    bool exigeMinimo() const { return eTipo == Tipo::Etiqueta || eTipo == Tipo::Fabrica; }

    // The dialogs by name, for controllers that open them through the
    // user-interface port. datos: "precio" (TDecimal), "descripcion",
    // "oBascula" (TBascula*, the terminal's open scale when absent),
    // "lEnvasando", "cFormatoEtiq"; on return "lPesadaOk", "nPeso", "nTara"
    // and "precio" (the price of the weighing, which "PVP" may change).
    inline static const QString DIALOGO_TPV = QStringLiteral("TFormPesadaTPV");
    inline static const QString DIALOGO_PRUEBA = QStringLiteral("TFormDibalCS1100");
    inline static const QString DIALOGO_ETIQUETA = QStringLiteral("TFormPesadaEtiqueta");
    inline static const QString DIALOGO_FABRICA = QStringLiteral("TFormPesadaFabrica");
    inline static const QString DIALOGO_TARA_MANUAL = QStringLiteral("TFormTaraManual");

    inline static const QString DESCRIPCION_PRUEBA = QStringLiteral("Filete de Ternera 1ª");
    inline static const QString PRECIO_PRUEBA = QStringLiteral("14.8");
    inline static const QString MSG_ERROR_INICIO = QStringLiteral("Error inicializando balanza en TFormEtiqueta");
    inline static const QString MSG_MINIMO = QStringLiteral("El peso del producto para envasar, menor del permitido [");
    inline static const QString TITULO_METROLOGICO = QStringLiteral("Error metrológico");
    inline static const QString MSG_QUITE_PRODUCTO = QStringLiteral("Quite del plato el producto para poner a cero");

private:
    bool lAcumulado = false;
};
