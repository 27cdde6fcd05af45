/*
 * Holds the shared base of the master-data search dialogs. The constructor places the heading and
 * opens the table's dataset. A subclass then adds edits with filtro and adds grid columns, and
 * calls crearBusca last to give the collected edits to a TBusca controller. ejecutar calls
 * entrada, refills the grid with any earlier result, and on acceptance stores the chosen id, the
 * result's ids, the position and the chosen row before salida adds the subject's values.
 */
#include "masterdata/forms/TFormScanMaestro.h"

#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"

#include <QLabel>

TFormScanMaestro::TFormScanMaestro(TPGconnection* oCon, const QString& cTabla, const QString& cCaption,
                                   const QString& cCabecera, QWidget* oPadre)
    : TFormBusca(oPadre, cCaption, 90), oCon_(oCon)
{
    oCabecera = Colocar(new QLabel(cCabecera), 8, 4, 600, 26);
    oCabecera->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12, true));
    // With no connection, or when Open fails, oDs_ stays null. ejecutar and filasAnteriores check
    // for this and skip their dataset work.
    if (oCon_) {
        oDs_ = std::make_unique<TMySQLdataset>(oCon_, cTabla);
        if (oDs_->Open())
            setTabla(oDs_.get());
        else
            oDs_.reset();
    }
}

TFormScanMaestro::~TFormScanMaestro() = default;

TEdit* TFormScanMaestro::filtro(const QString& cLabel, const QString& cColumna, int nLeft, int nTop, int nAnchoLabel,
                                int nAncho)
{
    auto* l = Colocar(new QLabel(cLabel), nLeft, nTop + 3, nAnchoLabel, 22);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* e = Colocar(new TEdit, nLeft + nAnchoLabel + 6, nTop, nAncho, 28);
    // The column name travels as the edit's object name; nothing else here ties the edit to its
    // column.
    e->setObjectName(cColumna);
    aControlesFiltro << e;
    return e;
}

void TFormScanMaestro::crearBusca(const QString& cOrden, const QList<int>& aTam, const QStringList& aBold)
{
    auto* b = new TBusca(this, oCon_);
    b->cOrder = cOrden;
    b->aTam = aTam;
    b->aBold = aBold;
    b->Create();
    b->addControls(aControlesFiltro);
    if (!aControlesFiltro.isEmpty())
        aControlesFiltro.first()->setFocus();
}

void TFormScanMaestro::filasAnteriores(const QVariantMap& datos)
{
    // "ids", the output of an earlier run, takes precedence over "skip". With neither, the grid is
    // left to the normal search.
    QVariantList aIds = datos.value(QStringLiteral("ids")).toList();
    if (aIds.isEmpty())
        aIds = datos.value(QStringLiteral("skip")).toList();
    if (aIds.isEmpty() || !oDs_ || !oBrowse)
        return;
    QStringList aNumeros, aCargos;
    // Each id is made a whole number before being joined into a PostgreSQL array literal, e.g. ids
    // 7, 3 and 12 give {7,3,12}.
    for (const QVariant& v : aIds)
        aNumeros << QString::number(v.toLongLong());
    for (const TColumnaBrowse& c : oBrowse->aCols())
        aCargos << c.cCargo;
    const TValor uIds(u'{' + aNumeros.join(u',') + u'}');
    TQuery q(oCon_);
    const QString cLista = oBusca ? oBusca->listaSelect(oDs_->cView()) : aCargos.join(u',');
    // array_position keeps the rows in the caller's order instead of id order. Ids no longer in
    // the view return no row.
    if (!q.Query(QStringLiteral("SELECT %1 FROM %2 WHERE id = ANY($1::bigint[]) ORDER BY array_position($1::bigint[], "
                                "id::bigint)")
                     .arg(cLista, oDs_->cView()),
                 {uIds}))
        return;
    QList<QVariantList> aFilas;
    for (const QList<TValor>& f : q.aRes()) {
        QVariantList r;
        for (const TValor& v : f)
            r << v.toVariant();
        aFilas << r;
    }
    oBrowse->setArray(aCargos, aFilas);
    // The saved index is 1-based. When it is missing or below 1, the grid goes to the first row.
    oBrowse->GoTo(qMax(1, datos.value(QStringLiteral("indice"), 1).toInt()));
}

int TFormScanMaestro::ejecutar(QVariantMap& datos)
{
    entrada(datos);
    filasAnteriores(datos);
    const int n = Activate();
    if (n != IDOK || !oDs_)
        return n;
    // Recno is stored as the chosen row's id; the ids and index let the caller step through the
    // same result later.
    datos.insert(QStringLiteral("id"), oDs_->Recno());
    QVariantList aIds;
    for (long long nId : oDs_->getAskip())
        aIds << nId;
    datos.insert(QStringLiteral("ids"), aIds);
    datos.insert(QStringLiteral("indice"), oDs_->getSkipIndex());
    if (oBusca)
        datos.insert(QStringLiteral("fila"), oBusca->filaElegida());
    salida(datos);
    return n;
}
