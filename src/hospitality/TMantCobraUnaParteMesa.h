#pragma once
// Splitting the ticket of a table that pays in parts: its lines on the left,
// a new account on the right; units or whole lines go across and back, and
// saving writes the rest back to the table and the moved lines to a new
// account numbered from 901 upwards, all in one transaction.
//
// Lines of one article are shown as one only when they are the same sale
// (description, prices, discount, VAT, warehouse and batch alike, the comanda
// in the same state, none weighed): lines at different prices stay apart, so
// no amount is lost. A moved part takes its share of the line's totals, boxes,
// units and kilos, and the rest keeps the remainder, so the two sides always
// add up to the whole.
#include "db/TMarrayDataSet.h"

#include <QList>
#include <functional>

class TPGconnection;
class TMantRestauracion;

inline const QString MSG_MAXIMO_CUENTAS = QStringLiteral("Error, máximo número de cuentas permitido");
inline const QString TIT_DIVIDIR = QStringLiteral("Dividir Ticket");

class TMantCobraUnaParteMesa {
public:
    TMantCobraUnaParteMesa(TPGconnection* oCon, qint64 nMesa);

    // Reads the table's lines; false when it has none.
    bool cargar();
    void agruparLineasIguales();

    // Units of left row nFila to the right (at most what it has).
    bool addOne(int nFila, const TDecimal& n = TDecimal(1));
    bool addLinea(int nFila);
    // Units of right row nFila back to the left.
    bool delOne(int nFila, const TDecimal& n = TDecimal(1));
    bool delLinea(int nFila);
    TDecimal totalOrigen() const { return oMemTicketOrigen.sum(QStringLiteral("tlineaii")); }
    TDecimal totalDestino() const { return oMemTicketDestino.sum(QStringLiteral("tlineaii")); }

    // The first account from 901 to 999 that is not open; 0 when none.
    qint64 siguienteCuenta() const;
    // Writes both sides in one transaction; the new account's number, or 0
    // (with its message) when nothing was changed.
    qint64 grabar();
    // The whole split on the sale screen: the table is left, both sides
    // written, the table reloaded and left (its header totals saved), and
    // the new account opened. The controller may be null (tests).
    qint64 aceptaSave(TMantRestauracion* oMant);

    qint64 mesaOrigen = 0;
    TMarrayDataSet oMemTicketOrigen;
    TMarrayDataSet oMemTicketDestino;
    // Tests make the save fail after the table's lines were deleted.
    std::function<bool()> bTrasBorrar;

private:
    QString claveLinea(const TMarrayDataSet& m, int nFila) const;
    // The lines of a table as one text (to see whether it changed); only
    // what was sold with lSoloVenta.
    QString firma(const TMarrayDataSet& m, bool lSoloVenta = false) const;
    void mover(TMarrayDataSet& de, int nDe, TMarrayDataSet& a, int nA, const TDecimal& n);
    bool insertar(const TMarrayDataSet& m, qint64 nNumero);
    TPGconnection* oCon_;
    QList<int> aOrigen_; // left row of each right row
    QString cFirma_;     // the table's lines when they were read
    QString cFirmaVenta_; // what they sold
};
