#pragma once
// The choice of a batch for a document line: the article's batches with the
// stock still available once the document on screen is counted, the
// temporary batch that lets a line be saved before its batch is known, and
// the split of a line over further batches (earliest expiry first) when the
// chosen one holds less than the line needs.
//
// Any document controller calls it the same way, without this module
// knowing the document: fill a TParamLoteSelec and call ELEGIRLOTE (or make
// a TMantLoteSelec, set its values and call ejecutar). The dialog
// "TFormLoteSelec" is opened through the user-interface port with
// datos["mant"] = the TMantLoteSelec*; it calls seleccionaLote and answers 1
// when a batch was taken, 2 when cancelled.
#include "base/TDecimal.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>

class TMantDoc;
class TPGconnection;
class TZorvLineas;

inline const QString DLG_LOTESELEC = QStringLiteral("TFormLoteSelec");
inline const QString LOTE_PENDIENTE = QStringLiteral("LOTE PENDIENTE");
inline const QString MSG_CANTIDAD_CERO = QStringLiteral("Cantidad incorrecta o cero");
inline const QString MSG_LOTE_SIN_STOCK = QStringLiteral("No se puede seleccionar un Lote sin Stock");
inline const QString MSG_LOTE_INSUFICIENTE = QStringLiteral("No hay suficiente cantidad para servir en este lote");
inline const QString MSG_YA_EXISTE_TEMPORAL = QStringLiteral("Ya existe un lote temporal");
inline const QString MSG_MAS_LOTES_QUE_TEMPORAL = QStringLiteral("Error no puede existir más lotes aparte del temporal");

// One batch of the list.
struct TFilaLote {
    QString numlotei;
    QDate fcaduca;
    TDecimal entradas, salidas, stock, stockteorico;
    bool isTemporal() const { return numlotei == LOTE_PENDIENTE; }
};

// What the caller of the batch choice gives.
struct TParamLoteSelec {
    QString cTitulo;
    TZorvLineas* oLineas = nullptr; // the document's lines grid, on the line to serve
    TMantDoc* oTmant = nullptr;     // its controller (quantity changes go through it when given)
    QString codart;
    QString seriealb;               // the delivery note being edited, if any
    qint64 numalb = 0;
    TDecimal nCantidad;             // the line's quantity
    bool lAlta = false;             // the document is new
    bool lLoteFabricacion = false;  // manufacturing: the quantity taken is the line's "servido"
    bool lisMprima = false;         // the line is a raw material
    bool lmovAlmacen = false;       // a stock transfer
};

class TMantLoteSelec : public TParamLoteSelec {
public:
    TMantLoteSelec(TPGconnection* oCon, const TParamLoteSelec& p);

    TPGconnection* oCon;
    QList<TFilaLote> aArrayDataOriginal; // every batch as loaded and corrected
    QList<int> aMostradas;               // the rows shown (indexes into aArrayDataOriginal)
    bool lSoloDisponibles = true;
    TDecimal tStock;                     // footer: total stock of the rows shown
    // The last batch taken, also without a lines grid (callers that keep
    // their lines elsewhere read it here); a raw material that the batch
    // covers only in part takes nTomado of it.
    QString cLoteElegido;
    QDate dCaducaElegida;
    TDecimal nTomado;
    bool lParcial = false;

    // Loads and corrects the list; false (with its message) when the dialog must not open.
    bool create();
    // create, then the dialog; 1 when a batch was taken, 2 otherwise.
    int ejecutar();

    // The rows shown: only those with stock (and the temporary batch), or all.
    void loadDatos(bool lDisponibles);
    void setLoteDisponibleOnOFF() { loadDatos(!lSoloDisponibles); }
    void refreshLotesFromPantalla();
    void calcTeorico();
    void refreshFooter();
    int nFilas() const { return int(aMostradas.size()); }
    const TFilaLote& fila(int n) const { return aArrayDataOriginal[aMostradas[n]]; }
    // Row (into aArrayDataOriginal) of a batch, -1 when not listed.
    int isExistLoteInBrw(const QString& cLote, const QDate& dCaduca = QDate(), bool lConCaduca = false) const;
    // Adds the temporary batch; false when it is already listed.
    bool creaLoteTemporal(const QDate& dCaduca = QDate());
    void clickCreaLoteTemporal();
    // Takes the shown row nFila (from 0): true when the dialog closes.
    bool seleccionaLote(int nFila);
    // Splits the rest of the line over the available batches.
    void newLoteAuto(TDecimal nResto);

private:
    void ponerLote(const QString& cLote, const QDate& dCaduca);
    void ponerCantidad(const TDecimal& n);
    void tomar(int nOriginal, const TDecimal& q);
    TDecimal cantidadLinea(int nFila) const;
};

Q_DECLARE_METATYPE(TMantLoteSelec*)

// The batch choice for the grid's current line; 1 when a batch was taken.
int ELEGIRLOTE(TPGconnection* oCon, const TParamLoteSelec& p);
