/*
 * Builds the warehouse-transfer search. Its number and date edits are not filters: they feed a
 * condition the search controller asks for through bCondicion. inicioEjercicio turns the company's
 * two-digit fiscal year into the date's default. On acceptance only the transfer number is
 * returned.
 */
#include "masterdata/forms/TFormScanMovAlmacen.h"

#include "base/TFechas.h"
#include "db/TMySQLdataset.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QLabel>

QDate TFormScanMovAlmacen::inicioEjercicio(const QString& cAnioej)
{
    const QString c = cAnioej.trimmed();
    bool lOk = false;
    const int n = c.toInt(&lOk);
    // Anything that is not exactly two characters parsing as an integer, such as an empty string
    // or "2024", gives 1 January of the current year.
    if (c.size() != 2 || !lOk)
        return QDate(TReloj::hoy().year(), 1, 1);
    return QDate(SIGLOPIVOTE(n), 1, 1);
}

TFormScanMovAlmacen::TFormScanMovAlmacen(TPGconnection* oCon, QWidget* oPadre)
    : TFormScanMaestro(oCon, QStringLiteral("movalmacenes"), CAPTION, CABECERA, oPadre)
{
    auto* l1 = Colocar(new QLabel(QStringLiteral("Desde el Nº Doc. del Movimiento")), 8, 43, 230, 22);
    l1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oNumero = Colocar(new TEdit, 244, 40, 110, 28);
    oNumero->setValor(TDecimal(1));
    auto* l2 = Colocar(new QLabel(QStringLiteral("Desde Fecha")), 370, 43, 100, 22);
    l2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oFecha = Colocar(new TDateEdit, 476, 40, 130, 28);
    // Without the public object or its company data, an empty string reaches inicioEjercicio, so
    // the date defaults to the current year.
    oFecha->setFecha(inicioEjercicio(oP && oP->oDatosEmp ? oP->oDatosEmp->p_anioej : QString()));
    oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 60);
    oBrowse->AddColumn(QStringLiteral("Tipo"), QStringLiteral("tipomov"), 60);
    oBrowse->AddColumn(QStringLiteral("Nº Movimiento"), QStringLiteral("numparte"), 120);
    oBrowse->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fecha"), 110);
    oBrowse->AddColumn(QStringLiteral("Almacén SALIDA"), QStringLiteral("alm"), 130);
    oBrowse->AddColumn(QStringLiteral("Nombre"), QStringLiteral("nombre"), 300);
    // The number and the date are lower bounds, not equalities: they are
    // the search's own condition rather than filter controls.
    crearBusca(QStringLiteral("numparte"), {}, {QStringLiteral("numparte")});
    if (busca())
        busca()->bCondicion = [this](QList<TValor>& aParams) {
            aParams << TValor(oNumero->valor()) << TValor(oFecha->fecha());
            const int n = int(aParams.size());
            return QStringLiteral("tipomov = 'MOV' AND numparte >= $%1 AND (fecha >= $%2 OR $%2::date IS NULL)")
                .arg(n - 1)
                .arg(n);
        };
    oNumero->setFocus();
}

void TFormScanMovAlmacen::salida(QVariantMap& datos) const
{
    // Only the transfer number is returned, as a whole number taken from its decimal value.
    datos.insert(QStringLiteral("numparte"), dataset()->get(QStringLiteral("numparte")).toDecimal().toLongLong());
}
