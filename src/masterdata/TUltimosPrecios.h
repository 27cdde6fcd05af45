#pragma once
// The last purchase or sale lines of an article (newest first, at most 30),
// optionally of one supplier or customer, with the unit prices the dialog
// and its chart show; and the substitute raw materials of a manufactured
// article.
#include "base/TDecimal.h"

#include <QDate>
#include <QList>
#include <QString>

class TPGconnection;

inline const QString TIT_ULTIMOS_PRECIOS = QStringLiteral("Últimos Precios");
inline const QString TIT_ULT_COMPRA = QStringLiteral("Últimos Precios de Compra");
inline const QString TIT_ULT_VENTA = QStringLiteral("Últimos Precios de Venta");
inline const QString TIT_PROGRESO_PRECIO = QStringLiteral("Progreso del precio");
inline const QString TIT_MANT_SUSTITUTOS = QStringLiteral("Mantenimiento de Sustitutos");
inline const QString MSG_SUSTITUTO_MISMO = QStringLiteral("Un producto no puede ser Materia Prima de él mismo");
inline const QString MSG_SUSTITUTO_EXISTE = QStringLiteral("Sustituto ya existe, no se puede añadir");
inline const QString MSG_BORRAR_SUSTITUTO = QStringLiteral("¿Está seguro de borrar el sustituto: [%1] ?");
inline const QString TIT_DECIDA_SUSTITUTO = QStringLiteral("Decida qué hacer");

struct TUltimoPrecio {
    QDate fecha;
    QString cAlbaran; // series + "/" + number, empty without one
    QString cFactura;
    TDecimal cantidad, dto, precio, iva, tlinea;
    TDecimal nPUnidad;   // tlinea / cantidad (0 when either is 0)
    TDecimal nPUnidad2;  // tlineaii / cantidad
    QString cTercero;    // code + " - " + name of the supplier or customer
};

// Newest first. lCompras: purchase lines ("EC"), else sale lines ("SV").
QList<TUltimoPrecio> ULTIMOSPRECIOS(TPGconnection* oCon, const QString& cCodart, const QString& cCodigoCliPro,
                                    bool lCompras, int nMaximo = 30);

// The substitutes of one manufactured article (table escandasust).
class TMantSustitutos {
public:
    TMantSustitutos(TPGconnection* oCon, const QString& cEscanda);
    struct TSustituto {
        QString codart, descart;
    };
    // In code order.
    QList<TSustituto> lista() const;
    // The article chosen in the search: refused (with its message) when it
    // is the article itself or already a substitute.
    bool anadir(const QString& cCodart);
    // Asks and deletes.
    bool borrar(const QString& cCodart);
    // Opens the article search and adds the chosen one.
    bool nuevo();

private:
    TPGconnection* oCon_;
    QString cEscanda_;
};
