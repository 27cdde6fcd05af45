#pragma once
// Automatic stock parts of the articles the shop makes itself (articu.fabri
// "S" with a recipe): selling or delivering one puts it into stock (an "E"
// part) and takes its raw materials out (an "S" part), both of movement kind
// "FAB" in linmovstock. Everything runs inside the caller's transaction and
// shows nothing; a failed statement is on the connection.
//
// Part numbers come from the one allocator (TNumerador, kind "FAB"), so two
// terminals saving at once never share one.
#include "base/TDecimal.h"
#include "db/TNumerador.h"

#include <QDate>
#include <QList>
#include <QString>

class TMySQLdataset;
class TPGconnection;

// How much of a raw material one line of a made article takes.
//   cantidadReceta: the raw material's quantity in the recipe;
//   cantidadLinea:  what the line sells or serves;
//   nTotalReceta:   the recipe's total weight (escanda.tkilos);
//   lPorPeso:       the line is sold by weight (its quantity is kilos).
// A recipe's total is a weight: a line sold by weight takes its share of the
// recipe (quantity × line ÷ total); a line sold in units takes the recipe's
// quantities once per unit. A recipe without a total gives nothing (there is
// nothing to share out). The serving at the scale and the stock needed for
// pending orders use this same function, so that a made article consumes the
// same raw materials however it leaves.
TDecimal EXPLOSIONESCANDALLO(
    const TDecimal& cantidadReceta, const TDecimal& cantidadLinea, const TDecimal& nTotalReceta, bool lPorPeso);

// The source document line of a part.
struct TLineaParte {
    QString tipodoc, seriealb, seriefac, seriepre;
    qint64 numalb = 0, numfac = 0, numpre = 0;
    int linea = 0;
    QString codart, alm, concepto, sacogranel, hora;
    QDate fechamov;
    TDecimal cantidad, precio;
    // A line dataset's current row.
    static TLineaParte deDataset(const TMySQLdataset& oLinea);
};

class TMantPartesAuto {
public:
    explicit TMantPartesAuto(TPGconnection* oCon);

    QString E_S = QStringLiteral("S");
    QString cTipoMov = QStringLiteral("FAB");
    // The parts come from a manufacturing order (not from a customer order).
    bool lGeneraDesdeOrdenFabricacion = false;

    bool isFabricado(const QString& cCodart);
    // The entry part of a made article's line and the exit part of its
    // recipe; nothing for other articles. False when a statement failed.
    bool generaFabricacionLinea(const TLineaParte& l);
    // Parts of an order served at the scale (rows of lineasdocfabricatemp):
    // entries from the new delivery note's scale lines (customer order) or
    // from the serving rows (manufacturing order); exits from the serving
    // rows of raw materials. *lEscritas tells whether any row was written.
    bool generaFabricacionPartesENTRADA(const QString& cTipoAlb, const QString& cSerieAlb, qint64 nNumAlb,
        const QString& cTipoPed, const QString& cSeriePed, qint64 nNumPed, bool* lEscritas = nullptr);
    bool generaFabricacionPartesSALIDA(const QString& cTipoAlb, const QString& cSerieAlb, qint64 nNumAlb,
        const QString& cTipoPed, const QString& cSeriePed, qint64 nNumPed, bool* lEscritas = nullptr);
    // Removal when the document is saved again or deleted. Each matches the
    // parts of its own kind of document only: an invoice's or ticket's own
    // lines (no delivery note), a delivery note's, a manufacturing order's
    // (no delivery note: the note of a customer order of the same series and
    // number is stamped "OF" too, for the traceability view).
    bool borraFabricacionFra(const QString& cSerie, qint64 nNumero);
    bool borraFabricacionAlb(const QString& cSerie, qint64 nNumero);
    bool borraFabricacionOrden(const QString& cSerie, qint64 nNumero);
    // A stock transfer's parts: kind "AL", no series, its number as numalb.
    bool borraFabricacionMov(qint64 nNumero);

    // The next part number of the kind, as the table holds it now.
    qint64 SigNumParte();

private:
    // A new part number under the allocator's lock of the kind.
    qint64 nuevoNumero();
    bool copiaTemporal(const QString& cES, const QString& cWhere, const QList<TValor>& aParams, const QString& cTipo,
        const QString& cSeriePre, qint64 nNumPre, const QString& cSerieAlb, qint64 nNumAlb, bool lCantidadServida,
        bool* lEscritas);

    TPGconnection* oCon_;
};

// Fills the document controller's hooks of stock parts.
void INSTALARPARTESAUTO();
