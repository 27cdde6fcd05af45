/*
 * Shares purchase-header work among the purchase maintainers. It looks up a supplier, copies its
 * CAMPOS_PROVEEDOR columns into the header and then recalculates. It also writes the VAT slots
 * before a save, recalculates the total quantity, fills a new header's defaults and checks a new
 * document's number.
 */
#include "purchasing/TMantCompra.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TCalculo.h"
#include "documents/TMantTPV.h"
#include "documents/TSeries.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TMantArticuTienda.h"
#include "shell/TPublic.h"

TMantCompra::TMantCompra(TFormDoc* oForm_) : TDocCompra(oForm_) {}

bool TMantCompra::buscaPro()
{
    QVariantMap d;
    // Only a dialog result of 1 counts as a choice; an empty code is refused.
    if (UI().dialogo(DIALOGO_SCANPRO, d) != 1)
        return false;
    const QString c = d.value(QStringLiteral("codigop")).toString();
    return !c.trimmed().isEmpty() && validProvee(c);
}

bool TMantCompra::validProvee(const QString& cCodigo)
{
    const QString c = cCodigo.trimmed();
    TPGconnection* oCon = conexion();
    if (c.isEmpty() || !oCon)
        return false;
    TQuery q(oCon);
    // Columns are selected in CAMPOS_PROVEEDOR order, so loadProvee can pair values with field
    // names by index.
    if (!q.Query(QStringLiteral("SELECT ") + CAMPOS_PROVEEDOR.join(QStringLiteral(", ")) +
                     QStringLiteral(" FROM provee WHERE codigop = $1"),
                 {TValor(c)}) ||
        q.nRows() == 0) {
        MSGSTOP(MSG_PROVEEDOR_NO_EXISTE.arg(c), TITULO_ATENCION);
        return false;
    }
    return loadProvee(q.aRes().first(), CAMPOS_PROVEEDOR);
}

bool TMantCompra::loadProvee(const QList<TValor>& aFila, const QStringList& aCampos)
{
    for (int i = 0; i < aCampos.size(); ++i) {
        const TValor v = aFila.value(i);
        // Text values are trimmed; a missing column gives an empty value.
        setCab(aCampos[i], v.tipo() == TValor::Tipo::Texto ? TValor(v.toTexto().trimmed()) : v);
    }
    // The conditions of the supplier move the totals.
    calcDocumento();
    calcRetencion();
    return true;
}

bool TMantCompra::onPresaveFacpro()
{
    TDocCompra::onPresaveFacpro();
    // Without a totals engine, the base slots are left as they are.
    if (oCalculo)
        oCalculo->grabaBasesCabecera();
    return true;
}

void TMantCompra::checkCalculo()
{
    WAITON(MSG_CALCULANDO);
    calcDocumento();
    if (TZorvLineas* g = oForm->oLineas)
        setCab(QStringLiteral("tcantpro"), g->sumField(QStringLiteral("cantidad")));
    WAITOFF();
}

void TMantCompra::validPortes()
{
    setPortes(cab(QStringLiteral("portes")).toDecimal(), cab(QStringLiteral("ivaporte")).toDecimal());
}

void TMantCompra::validRecargo()
{
    const QString c = cab(QStringLiteral("rec")).toTexto().trimmed().toUpper();
    // Only "S", in either case, turns the surcharge on.
    setConRE(c == u"S");
    calcDocumento();
}

bool TMantCompra::onPresaveCabecera()
{
    return onPresaveFacpro();
}

bool TMantCompra::onPresaveLinea(TMySQLdataset& oLinea, int /*nLinea*/)
{
    return OnPresaveLfacpro(oLinea);
}

void TMantCompra::cabeceraNueva(const QString& cCampoSerie, const QString& cCampoNumero)
{
    setCab(QStringLiteral("tipodoc"), getTipoDoc());
    // The series is set only when the terminal has series. The number is taken last, after the
    // kind, series and date.
    if (oP && oP->oSeries)
        setCab(cCampoSerie, oP->oSeries->getDefault());
    setCab(QStringLiteral("ffacpr"), TReloj::hoy());
    setCab(cCampoNumero, TValor(SigNumDoc()));
}

bool TMantCompra::validNumero(const QString& cMsgExiste)
{
    TMySQLdataset* c = oSQLcab();
    // Documents already stored skip the check.
    if (!c || !c->lAppend)
        return true;
    return validNumDoc(cab(defDoc().cCampoNumero).toDecimal().toLongLong(), cMsgExiste);
}
