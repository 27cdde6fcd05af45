#pragma once
// The shop article page's rules beyond the tariffs: the composition of
// components with its totals and shares, the article's codes at each
// supplier, its further barcodes, and the stock extract.
#include "masterdata/TMantArticuBase.h"

#include "db/TMarrayDataSet.h"

#include <QString>

class TColLineas;
class TZorvLineas;

inline const QString MSG_MISMO_PRODUCTO = QStringLiteral("No puede ser una materia prima, el mismo producto terminado");
inline const QString TIT_MISMO_PRODUCTO = QStringLiteral("¡Atención!");
inline const QString MSG_PROVEEDOR_CODIGO_REPETIDO = QStringLiteral("Ya existe una línea con ese provedor y ese código");
inline const QString MSG_PROVEEDOR_NO_EXISTE = QStringLiteral("No existe el proveedor [ %1 ]");
inline const QString MSG_BARRAS_REPETIDO = QStringLiteral("Ya existe una línea con ese código de barras");
inline const QString MSG_BARRAS_EN_OTRO =
    QStringLiteral("Ese código de barras, ya está dado de alta en el código interno: ");
inline const QString TIT_ERROR_INTRODUCCION = QStringLiteral("Error en la introducción");
inline const QString MSG_SUSTITUTOS_AL_FINAL =
    QStringLiteral("Se le preguntará por los sustitutos al terminar el alta del nuevo producto");
// The substitutes and the last prices of an article, opened through the
// user-interface port (in "codart").
inline const QString DLG_SUSTITUTOS = QStringLiteral("TFormSustitutos");
inline const QString DLG_ULTPRECIOS = QStringLiteral("TFormUltPrecios");
inline const QString MSG_DUPLICADOS = QStringLiteral("Artículos duplicados: %1");
inline const QString TXT_CALCULANDO_EXTRACTO = QStringLiteral("Calculando extrato de movimientos");

// The composition's totals over the lines that count (a component and no
// raw-material exclusion).
struct TTotalesComposicion {
    TDecimal nCantidad; // Q
    TDecimal nImporte;  // A
    TDecimal nValor;    // A / Q (Q taken as 1 when it is 0)
};

class TMantArticuTienda : public TMantArticuBase {
public:
    explicit TMantArticuTienda(TMySQLdataset* oDs);

    TZorvLineas* oComposicion = nullptr; // linesc rows
    TZorvLineas* oCodigop = nullptr;     // codigop rows (+ rsocialp shown)
    TZorvLineas* oCbarras = nullptr;     // cbarras rows
    TTotalesComposicion oTotales;

    // Names the grids' methods so that their columns reach them.
    void conectar(TZorvLineas* oComp, TZorvLineas* oCodProv, TZorvLineas* oBarras);

    // ---------------------------------------------------- composition
    bool validCodart(TColLineas& oCol, TValor& uValor);
    void BuscaArt(TColLineas& oCol);
    bool calcCantidad(TColLineas& oCol, TValor& uValor);
    bool calcPrecio(TColLineas& oCol, TValor& uValor);
    // The component's price: its tariff 1 when the article captures, else its average cost.
    TDecimal precioComponente(const QString& cComponente) const;
    // Totals and shares (a quantity being edited counts with nCantidadEditada).
    void calcComposicion(int nFilaEditada = 0, const TDecimal* nCantidadEditada = nullptr);
    // Every line's price read again; with "Capturar" while editing, tariff
    // 1 becomes the composition's value and the margins follow.
    void refrescarComposicion();
    // Inside the save's transaction: the composition header (only when the
    // total quantity is not 0 at two decimals) and the lines' keys.
    bool OnPresaveEscanda();
    bool OnPresaveLineasEscanda(TMySQLdataset& oLinea);

    // ------------------------------------------------ supplier codes
    bool validProvee(TColLineas& oCol, TValor& uValor);
    bool validSucod(TColLineas& oCol, TValor& uValor);
    void BuscaProv(TColLineas& oCol);
    void blankLineaCodigop();
    bool OnPresaveCodigop(TMySQLdataset& oLinea);

    // ---------------------------------------------- further barcodes
    bool validCbarras(TColLineas& oCol, TValor& uValor);
    bool OnPresaveCbarras(TMySQLdataset& oLinea);

    // ------------------------------------------------------ the rest
    bool OnPostNew() override;
    bool OnPresave() override;
    // The stock extract: fecha, concepto, precio, entradas, salidas, saldo
    // (running), in date order.
    TMarrayDataSet extractoStock(const QString& cCodart);
    // "Sustitutos": the substitutes of a saved article; on one not yet saved
    // only the notice that they are asked at the end.
    bool ClickBtnSustituto();
    // After a new article is saved with composition lines: its substitutes.
    bool OnPostSaveLineasEscanda(bool lNuevo);
    // The article's last purchase and sale prices.
    bool verUltimosPrecios();
    // The technician's "Duplicar": every article from 10002 to 10051 copied
    // to "11" + its code from the third character on, its description
    // followed by " CONGELADO", family 1402, its text and composition
    // copied too; an article already at that code goes first, with its
    // composition and text. One transaction; the articles copied (-1 when
    // it failed).
    int duplicarCongelados();

private:
    bool lineaCuenta(int nFila) const;
};
