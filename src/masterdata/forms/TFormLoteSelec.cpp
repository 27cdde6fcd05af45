/*
 * Shows the batches of an article, read from a TMantLoteSelec the dialog points to but does not
 * create. refrescar redraws the table, the mode button and the stock footer from oMant. Both
 * action buttons change oMant and then call refrescar. seleccionar asks oMant to take the current
 * row: on success the dialog closes with IDOK, otherwise the table is redrawn.
 */
#include "masterdata/forms/TFormLoteSelec.h"

#include "base/TFechas.h"
#include "masterdata/TMaestros.h"
#include "masterdata/TMantLoteSelec.h"
#include "ui/TFuentes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

TFormLoteSelec::TFormLoteSelec(TMantLoteSelec* oMant_, QWidget* oPadre)
    : TForm(oPadre, CAPTION, 760, 470), oMant(oMant_)
{
    oTitulo = Colocar(new QLabel(oMant->cTitulo), 10, 8, 740, 26);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 11, true));
    oBrw = Colocar(new QTableWidget(0, 6), 10, 40, 740, 330);
    oBrw->setHorizontalHeaderLabels({QStringLiteral("Nº Lote Interno"), QStringLiteral("F. Caduca"),
                                     QStringLiteral("Entradas"), QStringLiteral("Salidas"),
                                     QStringLiteral("STOCK DISPONIBLE"), QStringLiteral("STOCK TEORICO")});
    oBrw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrw->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrw->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column widths, in column order.
    for (int c = 0; c < 6; ++c)
        oBrw->setColumnWidth(c, (const int[]){130, 100, 100, 100, 150, 140}[c]);
    oBrw->horizontalHeader()->setStretchLastSection(true);
    oBrw->verticalHeader()->hide();
    connect(oBrw, &QTableWidget::cellDoubleClicked, this, [this](int, int) { seleccionar(); });
    oFooter = Colocar(new QLabel, 450, 374, 300, 24);
    oFooter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oFooter->setFont(FUENTE(QStringLiteral("Segoe UI"), 10, true));
    oBtnDisponibles = Colocar(new QPushButton, 10, 420, 150, 34);
    connect(oBtnDisponibles, &QPushButton::clicked, this, [this] {
        oMant->setLoteDisponibleOnOFF();
        refrescar();
    });
    oBtnTemporal = Colocar(new QPushButton(QStringLiteral("Crear LOTE temporal")), 170, 420, 170, 34);
    connect(oBtnTemporal, &QPushButton::clicked, this, [this] {
        oMant->clickCreaLoteTemporal();
        refrescar();
    });
    oBtnSeleccionar = Colocar(new QPushButton(QStringLiteral("&Seleccionar")), 540, 420, 100, 34);
    connect(oBtnSeleccionar, &QPushButton::clicked, this, &TFormLoteSelec::seleccionar);
    BotonCancelar(650, 420, 100, 34);
    refrescar();
    // Selects the first row, so "&Seleccionar" has a row; with nothing selected, currentRow would
    // be -1.
    if (oBrw->rowCount() > 0)
        oBrw->selectRow(0);
}

void TFormLoteSelec::refrescar()
{
    const QString cMasc = MASCARAMAESTROS(1);
    // The row count is set first. When the list shrinks the extra rows are dropped, and setItem
    // replaces the items of the rows that stay.
    oBrw->setRowCount(oMant->nFilas());
    for (int i = 0; i < oMant->nFilas(); ++i) {
        const TFilaLote& f = oMant->fila(i);
        const QStringList aTextos{f.numlotei,
                                  f.fcaduca.isValid() ? DTOC(f.fcaduca) : QString(),
                                  TRANSFORMNUM(f.entradas, cMasc),
                                  TRANSFORMNUM(f.salidas, cMasc),
                                  TRANSFORMNUM(f.stock, cMasc),
                                  TRANSFORMNUM(f.stockteorico, cMasc)};
        // Grey without stock, red below zero.
        const QColor cColor = f.stock.isZero() ? QColor(128, 128, 128)
                              : f.stock < TDecimal(0) ? QColor(200, 0, 0)
                                                      : QColor(0, 0, 0);
        for (int c = 0; c < aTextos.size(); ++c) {
            auto* it = new QTableWidgetItem(aTextos[c]);
            it->setForeground(cColor);
            // Columns 2 to 5 hold quantities and are right-aligned.
            if (c >= 2)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            oBrw->setItem(i, c, it);
        }
    }
    // The label and colour show the current mode: green when only available batches are listed.
    oBtnDisponibles->setText(oMant->lSoloDisponibles ? TXT_DISPONIBLES : TXT_TODOS);
    oBtnDisponibles->setStyleSheet(oMant->lSoloDisponibles ? QStringLiteral("color: rgb(0,128,0);")
                                                           : QStringLiteral("color: rgb(64,64,64);"));
    // The footer total uses the amount mask, while the rows use mask 1.
    oFooter->setText(QStringLiteral("Stock: ") + TRANSFORMNUM(oMant->tStock, MASCARAMAESTROS(7)));
}

void TFormLoteSelec::seleccionar()
{
    // currentRow may be -1; seleccionaLote decides. On refusal the table is redrawn from oMant.
    if (oMant->seleccionaLote(oBrw->currentRow()))
        End(IDOK);
    else
        refrescar();
}
