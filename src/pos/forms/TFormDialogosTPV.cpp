/*
 * Two counter dialogs made available by name through REGISTRARDIALOGOSTPV. The first edits a
 * quantity with an on-screen keypad and hands it back under "cantidad" only when accepted. The
 * second searches the counter's invoices and returns the chosen row's series and number.
 */
#include "pos/forms/TFormDialogosTPV.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TMantTPV.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TInterfazQt.h"
#include "ui/TTeclados.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

// ------------------------------------------------------------------ quantity

TFormModiCantidadTPVcash::TFormModiCantidadTPVcash(const TDecimal& nCantidad_, QWidget* oPadre)
    : TForm(oPadre, TIT_INTRODUZCA_CANTIDAD, 330, 520), nCantidad(nCantidad_)
{
    auto* l = Colocar(new QLabel(TIT_INTRODUZCA_CANTIDAD), 20, 10, 290, 30);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSize(14);
    f.setBold(true);
    l->setFont(f);
    oGetCantidad = Colocar(new TEdit, 20, 46, 290, 40);
    oGetCantidad->setMaxLength(10);
    // The edit takes the company's numeric mask and keeps at most 10 characters.
    oGetCantidad->setPicture(EMPRESADOC().DevMasc(1));
    oGetCantidad->setNumerico(true);
    oGetCantidad->setFont(f);
    oGetCantidad->setAlignment(Qt::AlignRight);
    oGetCantidad->setValor(nCantidad);
    // The starting quantity is selected, so the first keypress replaces it.
    oGetCantidad->selectAll();
    oTeclado = Colocar(new TtecladoCobros, 20, 96, 290, 346);
    // The keypad writes into the quantity edit.
    oTeclado->oEditForce = oGetCantidad;
    oBtnAceptar = Colocar(new QPushButton(QStringLiteral("&Aceptar")), 20, 456, 140, 48);
    oBtnCancelar = Colocar(new QPushButton(QStringLiteral("&Cancelar")), 170, 456, 140, 48);
    oBtnAceptar->setDefault(true);
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormModiCantidadTPVcash::aceptar);
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
    // Enter accepts, the same as the Aceptar button.
    connect(oGetCantidad, &QLineEdit::returnPressed, this, &TFormModiCantidadTPVcash::aceptar);
}

void TFormModiCantidadTPVcash::aceptar()
{
    // nCantidad changes only here; a cancelled dialog keeps the quantity it was given.
    nCantidad = oGetCantidad->valor();
    End(IDOK);
}

// -------------------------------------------------------------------- search

TFormScanTPV::TFormScanTPV(TPGconnection* oCon, QWidget* oPadre)
    : TFormScanMaestro(oCon, QStringLiteral("faccli"), CABECERA, CABECERA, oPadre)
{
    // Only the counter's tickets.
    if (TMySQLdataset* d = dataset()) {
        // Setting the local view and applying it restricts the dataset to VISTA, so only the
        // counter's tickets appear.
        d->cViewExpLocal = VISTA;
        d->SetView();
    }
    auto* g = Colocar(new QLabel(QStringLiteral("Seleccione filtros")), 8, 30, 200, 18);
    g->setStyleSheet(QStringLiteral("font-weight:bold"));
    oSerie = filtro(QStringLiteral("Serie:"), QStringLiteral("seriefac"), 8, 52, 50, 50);
    oNumero = filtro(QStringLiteral("Nº Ticket:"), QStringLiteral("numfac"), 120, 52, 80, 90);
    oCliente = filtro(QStringLiteral("Cliente:"), QStringLiteral("codigoc"), 300, 52, 60, 110);
    auto* lf = Colocar(new QLabel(QStringLiteral("Fecha Ticket:")), 480, 55, 100, 22);
    lf->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* e = Colocar(new TDateEdit, 586, 52, 130, 28);
    e->setObjectName(QStringLiteral("ffaccl"));
    // The date filter is not made by filtro, so it is added to the filter controls by hand.
    aControlesFiltro << e;
    oFecha = e;
    oBrowse->AddColumn(QStringLiteral("Serie"), QStringLiteral("seriefac"), 50);
    oBrowse->AddColumn(QStringLiteral("Nº Ticket"), QStringLiteral("numfac"), 90);
    oBrowse->AddColumn(QStringLiteral("Cliente"), QStringLiteral("codigoc"), 100);
    oBrowse->AddColumn(QStringLiteral("Razón Social"), QStringLiteral("rsocialc"), 250);
    oBrowse->AddColumn(QStringLiteral("Fecha Factura"), QStringLiteral("ffaccl"), 140);
    oBrowse->AddColumn(QStringLiteral("Total Factura"), QStringLiteral("tfaccl"), 150, QStringLiteral("999,999.99 €"));
    oBrowse->AddColumn(QStringLiteral("Vendedor"), QStringLiteral("vende"), 130);
    // The id and pending columns are kept hidden.
    oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 60).lVisible = false;
    oBrowse->AddColumn(QStringLiteral("Pendiente"), QStringLiteral("pendient"), 120, QStringLiteral("@Z 999,999.99 €")).lVisible =
        false;
    crearBusca(QStringLiteral("tipodoc,seriefac,numfac"), {},
               {QStringLiteral("seriefac"), QStringLiteral("numfac"), QStringLiteral("tfaccl")});
    oSerie->setFocus();
}

void TFormScanTPV::salida(QVariantMap& datos) const
{
    // Reads the dataset's current row: the series as trimmed text and the number as a 64-bit
    // integer.
    datos.insert(QStringLiteral("seriefac"), dataset()->get(QStringLiteral("seriefac")).toTexto().trimmed());
    datos.insert(QStringLiteral("numfac"), dataset()->get(QStringLiteral("numfac")).toDecimal().toLongLong());
}

void REGISTRARDIALOGOSTPV()
{
    // "cantidad" is read as a TDecimal and written back only on IDOK, so a cancel leaves the
    // caller's value as it was.
    REGISTRARDIALOGO(DLG_CANTIDAD, [](QVariantMap& d) {
        TFormModiCantidadTPVcash f(d.value(QStringLiteral("cantidad")).value<TDecimal>(), QApplication::activeWindow());
        const int r = f.Activate();
        if (r == IDOK)
            d.insert(QStringLiteral("cantidad"), QVariant::fromValue(f.nCantidad));
        return r;
    });
    REGISTRARDIALOGO(DLG_SCANTPV, [](QVariantMap& d) {
        // Without the public object the search is built with a null connection.
        TFormScanTPV f(oP ? oP->oMySQL.get() : nullptr, QApplication::activeWindow());
        return f.ejecutar(d);
    });
}
