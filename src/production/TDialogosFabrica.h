#pragma once
// The rules of the five touch dialogs of order serving, apart from their
// screens: the choice between weighing and scanning, the reading of batch
// labels (TLecturaLotes), the quantity keypad, the new fabrication batch
// (TNuevoLoteFabrica, on the program's clock) and the finish review
// (ESTADOLINEAFAB). The controllers open the screens through the
// user-interface port by the names below.
#include "base/TDecimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

class TPGconnection;

// datos: none; returns "nResult" 0 (Salir), 1 (weigh) or 2 (scan).
inline const QString DLG_FABRICA_ELIGE = QStringLiteral("TFormFabricaEligeCbarras");
// datos: "mant" (TLecturaLotes*); 1 when accepted (the labels are in it).
inline const QString DLG_FABRICA_LOTE_CBARRAS = QStringLiteral("TFormFabricaLoteCbarras");
// datos: "descripcion", "cantidad" (TDecimal), "lPideMerma", "lPideUnidades";
// returns "nNuevaCantidad" (TDecimal) when accepted.
inline const QString DLG_CANTIDAD_TACTIL = QStringLiteral("TFormCantidadTACTIL");
// datos: "mant" (TNuevoLoteFabrica*); 1 when accepted.
inline const QString DLG_FABRICA_LOTE = QStringLiteral("TFormFabricaLoteTACTIL");
// datos: "titulo", "lOrden" (a manufacturing order), "lineas" (list of maps:
// codart, concepto, unidades, cantidad, sacogranel, servido, numlotei,
// fcaduca); returns "aEstadoFila" (list of bool) and "lExistenLineas";
// 1 to finish, 2 to go back.
inline const QString DLG_FIN_FABRICA = QStringLiteral("TFormFinFabrica");

// Texts of the dialogs.
inline const QString TIT_ELIGE_SERVIR = QStringLiteral("Servir");
inline const QString TIT_LOTE_CBARRAS = QStringLiteral("Lectura de lotes por código de barras");
inline const QString CAB_LOTE_CBARRAS = QStringLiteral(" Servir lote por código de barras");
inline const QString TIT_CANTIDAD_TACTIL = QStringLiteral("Seleccione Cantidad deseada");
inline const QString TIT_UNIDADES_TACTIL = QStringLiteral("Seleccione unidades");
inline const QString TIT_NUEVO_LOTE = QStringLiteral("Creación de nuevo lote en fábrica");
inline const QString CAB_NUEVO_LOTE = QStringLiteral("CREACION DE NUEVO LOTE");
inline const QString TIT_FIN_FABRICA = QStringLiteral("Fin fabricación");
inline const QString PROVEEDOR_FABRICA = QStringLiteral("FABRICA");

inline const QString MSG_CBARRAS_ERRONEO = QStringLiteral("Código de Barras ERRÓNEO ");
inline const QString MSG_CBARRAS_NO_PEDIDO = QStringLiteral("Código de producto no es el pedido ");
inline const QString MSG_CBARRAS_NO_EXISTE = QStringLiteral("No existe el código de barras ");
inline const QString MSG_CBARRAS_YA_SERVIDO = QStringLiteral("Código de Barras ya servido ");
inline const QString MSG_CBARRAS_SIN_PESO
    = QStringLiteral("La etiqueta no lleva peso: no se puede servir por código de barras; pese el producto ");
inline const QString MSG_NADA_SERVIDO_FIN = QStringLiteral("No se puede terminar porque no existe nada servido.");
inline const QString TIT_ERROR_FAB = QStringLiteral("Error");

// One batch label read: batch, expiry, weight and the moment it was printed.
struct TEtiquetaServida {
    QString lote;
    QDate fcaduca;
    TDecimal peso;
    QString timeStamp;
    bool operator==(const TEtiquetaServida&) const = default;
};

// The batch labels read for one order line.
class TLecturaLotes {
public:
    TLecturaLotes(TPGconnection* oCon, const QString& codart, const QString& descripcion, const TDecimal& nCantidad,
        const TDecimal& unidades);

    enum class Resultado { Leida, Erronea, OtroArticulo, NoExiste, SinStock, Repetida, SinPeso };

    QString codart;
    QString descripcion;
    TDecimal nCantidad;
    TDecimal unidades;
    TDecimal nServido;
    QList<TEtiquetaServida> aServido;

    // Reads one label (its message shown, as the dialog does); a label of a
    // batch without stock counts nothing and says nothing.
    Resultado seekCodBar(const QString& cTexto);
    // Forgets every label read.
    void deshacer();
    TDecimal resto() const { return nCantidad - nServido; }
    int nLotes() const { return int(aServido.size()); }
    // A sample label of this article (the technician's test key).
    QString etiquetaPrueba(const QString& cLote, const QDate& dCaduca, const TDecimal& nPeso) const;

private:
    TPGconnection* oCon_;
};

// The batch of what the workshop has just made: internal batch YYMMDD of the
// day, supplier batch YYMMDD followed by the seconds since midnight in five
// digits, expiry = the day made + the days typed.
class TNuevoLoteFabrica {
public:
    // On the program's clock (TReloj).
    TNuevoLoteFabrica();
    explicit TNuevoLoteFabrica(const QDateTime& momento);

    QDate dFabricado;
    QString cLoteDia;  // YYMMDD
    QString cLoteProv; // YYMMDD + seconds
    QString cProveedor = PROVEEDOR_FABRICA;
    int nDias = 15;
    bool lInternoEsProv = false;

    QString loteInterno() const { return lInternoEsProv ? cLoteProv : cLoteDia; }
    // "Cambiar Lote Interno": between the day and the supplier batch.
    void cambiarLoteInterno() { lInternoEsProv = !lInternoEsProv; }
    QDate caducidad() const { return dFabricado.addDays(nDias); }
};

// The state of an order line in the finish review.
enum class EstadoLineaFab { Nota, NoPedida, NoServida, Parcial, Servida };
// lPartida: a sub-line split off an ordered line to serve its rest; it was
// ordered even when nothing of the order was left for it (labels scanned
// beyond the quantity ordered).
EstadoLineaFab ESTADOLINEAFAB(
    const QString& codart, const TDecimal& cantidad, const TDecimal& servido, bool lPartida = false);
// The same of a line of the review (codart, cantidad, servido, numfac).
EstadoLineaFab ESTADOFILAFAB(const QVariantMap& m);
// A line goes into the delivery note unless it is a note, was not ordered or
// was not served.
inline bool SECONSERVA(EstadoLineaFab e) { return e == EstadoLineaFab::Parcial || e == EstadoLineaFab::Servida; }
// The "Servido" cell's colours (0x00BBGGRR numbers; -1: the grid's own).
struct TColorEstadoFab {
    int nFondo = -1;
    int nTexto = -1;
};
TColorEstadoFab COLORESTADOFAB(EstadoLineaFab e);
// The review's result over its lines: one flag per line, and whether some line is kept.
QVariantList ESTADOSFILAS(const QVariantList& aLineas, bool* lExistenLineas);

// The company's quantity mask without "@Z" (zeros are shown).
QString MASCARACANTIDADFAB();
// Kilos as the batch-label dialog shows them: the quantity mask and " Kg".
QString KILOSFAB(const TDecimal& n);

// "Kg", "Un" or "--" of a line's sacogranel.
QString UNIDADMEDIDAFAB(const QString& sacogranel);

Q_DECLARE_METATYPE(TLecturaLotes*)
Q_DECLARE_METATYPE(TNuevoLoteFabrica*)
