#pragma once
// The journal entries of one invoice, as its "&5. Asientos" page shows them
// on both sides (sales and purchases): per entry a heading row, its lines, a
// totals row and a blank row, for the entries whose origin key matches the
// invoice's pattern (TVieneasi::patronVenta / patronCompra).
#include "base/TDecimal.h"
#include "db/TLotePG.h"

#include <QList>
#include <QString>

class TPGconnection;

// A row of the entries view: an entry's heading, one of its lines, its
// totals or the blank row after it.
struct TFilaAsiento {
    enum class Tipo { Cabecera, Apunte, Totales, Blanco };
    Tipo eTipo = Tipo::Blanco;
    QString cTexto; // the heading, or the line's concept
    QString cCuenta, cNombre;
    TDecimal nDebe, nHaber;
};

// The rows of the entries whose origin key is like cPatron; none when the
// pattern is empty or the query fails.
QList<TFilaAsiento> ASIENTOSDOC(TPGconnection* oCon, const QString& cPatron);
// The statement it reads them with.
TLecturaSQL LECTURAASIENTOSDOC(const QString& cPatron);
