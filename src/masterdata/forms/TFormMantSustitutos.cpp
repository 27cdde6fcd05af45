/*
 * Lists the substitute raw materials of one article in a read-only two-column table and lets the
 * user add or remove them. The TMantSustitutos member, built from the connection and the article
 * code, does the database work. Each successful nuevo or borrar is followed by refrescar, which
 * reloads the whole table from oMant.lista().
 */
#include "masterdata/forms/TFormMantSustitutos.h"

#include "ui/TFuentes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

TFormMantSustitutos::TFormMantSustitutos(TPGconnection* oCon, const QString& codart, QWidget* oPadre)
    : TForm(oPadre, TIT_MANT_SUSTITUTOS, 640, 460), oMant(oCon, codart)
{
    // The heading shows the title followed by the trimmed article code between brackets.
    auto* t = Colocar(new QLabel(TIT_MANT_SUSTITUTOS + QStringLiteral(" [ ") + codart.trimmed() + QStringLiteral(" ]")),
                      10, 6, 620, 26);
    t->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 11, true));
    oBrw = Colocar(new QTableWidget(0, 2), 10, 36, 620, 360);
    oBrw->setHorizontalHeaderLabels(
        {QStringLiteral(" Código"), QStringLiteral(" Descripción de la materia prima sustituta")});
    oBrw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrw->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrw->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrw->verticalHeader()->hide();
    oBrw->setColumnWidth(0, 130);
    oBrw->horizontalHeader()->setStretchLastSection(true);
    auto* bNuevo = Colocar(new QPushButton(QStringLiteral("&Nuevo")), 10, 410, 100, 34);
    connect(bNuevo, &QPushButton::clicked, this, [this] {
        if (oMant.nuevo())
            refrescar();
    });
    auto* bBorrar = Colocar(new QPushButton(QStringLiteral("&Borrar")), 120, 410, 100, 34);
    connect(bBorrar, &QPushButton::clicked, this, [this] {
        // With no row selected, the empty code from codigoActual is what borrar receives.
        if (oMant.borrar(codigoActual()))
            refrescar();
    });
    auto* bSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 530, 410, 100, 34);
    connect(bSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    refrescar();
}

void TFormMantSustitutos::refrescar()
{
    const auto a = oMant.lista();
    // The row count is set before filling, so rows left over from a longer earlier list are
    // dropped; the table takes ownership of each new item.
    oBrw->setRowCount(int(a.size()));
    for (int i = 0; i < a.size(); ++i) {
        oBrw->setItem(i, 0, new QTableWidgetItem(a[i].codart));
        oBrw->setItem(i, 1, new QTableWidgetItem(a[i].descart));
    }
    // The first row is selected after each reload so there is a current row to delete; an empty
    // list leaves none.
    if (!a.isEmpty())
        oBrw->selectRow(0);
}

QString TFormMantSustitutos::codigoActual() const
{
    // currentRow is -1 when there is no current row, and the item check also covers a row without
    // a code cell.
    const int n = oBrw->currentRow();
    return n >= 0 && oBrw->item(n, 0) ? oBrw->item(n, 0)->text() : QString();
}
