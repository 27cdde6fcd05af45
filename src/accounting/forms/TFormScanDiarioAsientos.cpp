/*
 * Builds the journal entry search dialog: filters for type, number and date, an amount range and
 * two buttons, over a browse of the entry table's columns. The search's condition is a callback
 * that calls condicion with the current nModo_. buscar therefore sets the mode, runs the search
 * and then puts NumeroFecha back, which is the mode the standard search button gets. Each mode's
 * condition appends its values as numbered parameters to the list it is handed. salida returns the
 * chosen row's entry number.
 */
#include "accounting/forms/TFormScanDiarioAsientos.h"

#include "accounting/TConta.h"
#include "accounting/TMantDiarioAsientos.h"
#include "base/TFechas.h"
#include "db/TMySQLdataset.h"
#include "masterdata/forms/TFormScanMovAlmacen.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QLabel>
#include <QPushButton>

TFormScanDiarioAsientos::TFormScanDiarioAsientos(TPGconnection* oCon, QWidget* oPadre)
    : TFormScanMaestro(oCon, QStringLiteral("asiento"), CAPTION, CABECERA, oPadre)
{
    // With no company settings the year text is empty, and that empty text is what inicioEjercicio
    // receives.
    const QString cAnioej = oP && oP->oDatosEmp ? oP->oDatosEmp->p_anioej.trimmed() : QString();
    const QDate dInicio = TFormScanMovAlmacen::inicioEjercicio(cAnioej);
    // The fiscal year is fixed once, here, so the amount and unbalanced searches keep the
    // company's year as it was when the dialog opened.
    cEjercicio_ = TConta::getEjercicio(dInicio);
    // Labels sit 3 pixels lower, 22 high and right-aligned, so they line up vertically with the
    // 28-high controls placed beside them.
    auto etiqueta = [this](const QString& c, int x, int y, int w) {
        auto* l = Colocar(new QLabel(c), x, y + 3, w, 22);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    etiqueta(QStringLiteral("Tipo Asiento"), 8, 32, 90);
    oTipo = Colocar(new TComboBox, 104, 32, 170, 28);
    oTipo->SetItems(TMantDiarioAsientos::TIPOS);
    // condicion sends the combo's index itself as tipoasi, so the default selected here is type 1.
    oTipo->setCurrentIndex(1);
    etiqueta(QStringLiteral("Nº Asiento"), 280, 32, 80);
    oNumero = Colocar(new TEdit, 366, 32, 90, 28);
    oNumero->setValor(TDecimal(1));
    etiqueta(QStringLiteral("Desde Fecha"), 460, 32, 90);
    oFecha = Colocar(new TDateEdit, 556, 32, 130, 28);
    oFecha->setFecha(dInicio);
    etiqueta(QStringLiteral("Desde Importe"), 8, 62, 90);
    oDesde = Colocar(new TEdit, 104, 62, 120, 28);
    oDesde->setValor(TDecimal(0));
    etiqueta(QStringLiteral("hasta"), 224, 62, 50);
    oHasta = Colocar(new TEdit, 280, 62, 120, 28);
    // With 0 and 999999999 as the defaults, the amount search leaves out only totals outside that
    // range until the user narrows it.
    oHasta->setValor(TDecimal(999999999));
    oBtnImporte = Colocar(new QPushButton(QStringLiteral("Buscar por &Importe")), 700, 32, 180, 28);
    oBtnDescuadrados = Colocar(new QPushButton(QStringLiteral("Buscar &DESCUADRADOS")), 700, 62, 180, 28);
    oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 60);
    oBrowse->AddColumn(QStringLiteral("Tipo"), QStringLiteral("tipoasi"), 50);
    oBrowse->AddColumn(QStringLiteral("Nº Asiento"), QStringLiteral("nasi"), 100);
    oBrowse->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fasi"), 100);
    oBrowse->AddColumn(QStringLiteral("Documento"), QStringLiteral("docasi"), 120);
    oBrowse->AddColumn(QStringLiteral("Procedencia"), QStringLiteral("vieneasi"), 150);
    // The totals as the entry's own page shows them, at the cent.
    oBrowse->AddColumn(QStringLiteral("Total DEBE"), QStringLiteral("tdebeasi"), 130, MASCARA_TOTAL);
    oBrowse->AddColumn(QStringLiteral("Total HABER"), QStringLiteral("thabeasi"), 130, MASCARA_TOTAL);
    // The filters are the search's own conditions (bounds, not equalities).
    crearBusca(QStringLiteral("nasi"), {}, {QStringLiteral("nasi")});
    // The callback is built when the search runs, so it sees the controls' values and nModo_ at
    // that moment, not at construction.
    if (busca())
        busca()->bCondicion = [this](QList<TValor>& aParams) { return condicion(nModo_, aParams); };
    // The standard search button searches by number and date (the mode outside a button's search).
    connect(oBtnImporte, &QPushButton::clicked, this, [this] { buscar(TModo::Importe); });
    connect(oBtnDescuadrados, &QPushButton::clicked, this, [this] { buscar(TModo::Descuadrados); });
    oNumero->setFocus();
}

QString TFormScanDiarioAsientos::condicion(TModo nModo, QList<TValor>& aParams) const
{
    // An empty combo (index -1) is sent as type 0.
    const QString cTipo = QString::number(qMax(0, oTipo->currentIndex()));
    // p appends a value and returns its placeholder, numbered by the list's new size. With two
    // values already in aParams, the next value gets "$3", so numbering continues after anything
    // the caller added first.
    auto p = [&aParams](const TValor& v) {
        aParams << v;
        return QStringLiteral("$") + QString::number(aParams.size());
    };
    switch (nModo) {
    case TModo::NumeroFecha:
        // The date is one parameter used twice; when it is null the "::date IS NULL" branch lets
        // every date through. The three p calls may run in any order, but each returns the
        // placeholder of the value it just added, so the values and placeholders still match.
        return QStringLiteral("tipoasi = %1 AND nasi >= %2 AND (fasi >= %3 OR %3::date IS NULL)")
            .arg(p(cTipo), p(TValor(oNumero->valor())), p(TValor(oFecha->fecha())));
    case TModo::Importe: {
        // Both totals must fall inside the range. With bounds 0 and 100, an entry with a debit of
        // 80 and a credit of 120 is left out.
        const QString a = p(TValor(oDesde->valor())), b = p(TValor(oHasta->valor()));
        return QStringLiteral("tipoasi = %1 AND ejercicio = %2 AND tdebeasi BETWEEN %3 AND %4 AND thabeasi BETWEEN %3 "
                              "AND %4")
            .arg(p(cTipo), p(cEjercicio_), a, b);
    }
    case TModo::Descuadrados:
        // The entries of the year whose debit and credit totals differ, whichever side is larger.
        return QStringLiteral("tipoasi = %1 AND ejercicio = %2 AND tdebeasi - thabeasi <> 0").arg(p(cTipo), p(cEjercicio_));
    }
    // Reached only for a value outside the three enumerators.
    return QString();
}

void TFormScanDiarioAsientos::buscar(TModo nModo)
{
    // The mode holds only for this one search.
    nModo_ = nModo;
    if (busca())
        busca()->Buscar();
    // Restored so that a later standard search filters by number and date again.
    nModo_ = TModo::NumeroFecha;
}

void TFormScanDiarioAsientos::salida(QVariantMap& datos) const
{
    // The entry number goes back under "nasi" as a 64-bit whole number.
    datos.insert(QStringLiteral("nasi"), dataset()->get(QStringLiteral("nasi")).toDecimal().toLongLong());
}
