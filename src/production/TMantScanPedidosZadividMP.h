#pragma once
// Stock needed for pending orders: whether the stock covers the pending
// customer orders and manufacturing orders ("F" or "O"), for the ordered
// products, for their raw materials through the recipes, and for both
// together. Everything is computed by the database; the screen
// (TFormScanPedidosZadividMP) shows the three lists.
#include "base/TDecimal.h"

#include <QList>
#include <QString>

class TPGconnection;

struct TFilaNecesidad {
    QString codart, descart;
    TDecimal stock, stocknecesita, stockteorico, cantidadfalta;
};

class TMantScanPedidosZadividMP {
public:
    explicit TMantScanPedidosZadividMP(TPGconnection* oCon) : oCon(oCon) {}

    TPGconnection* oCon;
    bool lSoloSinStock = false; // "Sólo sin stock": only products whose missing quantity is above 0
    QList<TFilaNecesidad> aPedidos, aMprimas, aTotal;

    // Reads the three lists; false when the database refused one.
    bool calcular();
    // The switch "Sólo sin stock" / "Todos los productos".
    bool alternar();

    // The statement of the ordered products (written to "lognecesita.log" in technician mode).
    static QString sqlPedidos();

    inline static const QString TITULO = QStringLiteral("Stock disponible para servir y fabricar");
    inline static const QString TITULO_PEDIDOS = QStringLiteral("Stock Pedidos");
    inline static const QString TITULO_MPRIMAS = QStringLiteral("Stock Materias Primas");
    inline static const QString TITULO_TOTAL = QStringLiteral("Stock Total Necesario");
    inline static const QString BOTON_SOLO = QStringLiteral("Sólo sin stock");
    inline static const QString BOTON_TODOS = QStringLiteral("Todos los productos");
    inline static const QString FICHERO_LOG = QStringLiteral("lognecesita.log");
};
