/*
 * A read-only five-column grid that mostrar fills from a list of entry rows, one grid row per
 * entry, with the text each row type carries; header rows span the whole width.
 */
#include "documents/forms/TVistaAsientos.h"

#include <QHeaderView>

TVistaAsientos::TVistaAsientos(QWidget* oPadre) : QTableWidget(0, 5, oPadre)
{
    setHorizontalHeaderLabels({QStringLiteral("Cuenta"), QStringLiteral("Nombre"), QStringLiteral("Concepto"),
                               QStringLiteral("Debe"), QStringLiteral("Haber")});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // The concept takes what the fixed columns leave; amounts fit "9,999,999.99".
    QHeaderView* h = horizontalHeader();
    for (const auto& [k, n] : {std::pair{0, 90}, std::pair{1, 170}, std::pair{3, 100}, std::pair{4, 100}})
        setColumnWidth(k, n);
    h->setSectionResizeMode(2, QHeaderView::Stretch);
}

void TVistaAsientos::mostrar(const QList<TFilaAsiento>& a)
{
    // Spans from a previous fill would otherwise stay on rows that are no longer headers.
    clearSpans();
    setRowCount(int(a.size()));
    const QString cMasc = QStringLiteral("@Z 9,999,999.99");
    for (int f = 0; f < a.size(); ++f) {
        const TFilaAsiento& r = a.at(f);
        // Starts as five empty strings, so a blank row and the unused cells of header and totals
        // rows still get empty items.
        QStringList c(5);
        switch (r.eTipo) {
        case TFilaAsiento::Tipo::Cabecera:
            c[0] = r.cTexto;
            break;
        case TFilaAsiento::Tipo::Apunte:
            // The formatted amounts are trimmed so their leading padding does not shift the
            // right-aligned text.
            c = {r.cCuenta, r.cNombre, r.cTexto, TRANSFORMNUM(r.nDebe, cMasc).trimmed(), TRANSFORMNUM(r.nHaber, cMasc).trimmed()};
            break;
        case TFilaAsiento::Tipo::Totales:
            c[2] = QStringLiteral("Totales");
            c[3] = TRANSFORMNUM(r.nDebe, cMasc).trimmed();
            c[4] = TRANSFORMNUM(r.nHaber, cMasc).trimmed();
            break;
        case TFilaAsiento::Tipo::Blanco:
            break;
        }
        for (int k = 0; k < 5; ++k) {
            auto* i = new QTableWidgetItem(c[k]);
            // Columns 3 and 4 are the Debe and Haber amounts.
            if (k >= 3)
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(f, k, i);
        }
        if (r.eTipo == TFilaAsiento::Tipo::Cabecera)
            setSpan(f, 0, 1, 5);
    }
}
