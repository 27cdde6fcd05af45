// Document controller: the rules of the due-date grid and of the cells of
// due dates and lines that open a pick list.
#include "documents/TMantDoc.h"

#include "base/TInterfaz.h"
#include "documents/TEmpresaDoc.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TGestionVtos.h"
#include "documents/TZorvLineas.h"
#include "shell/TPublic.h"

#include <optional>

namespace {

// True when the value rounds to zero at the company's rounding decimals (nRound), so amounts that
// differ only past those decimals count as zero.
bool esCero(const TValor& v)
{
    return v.toDecimal().round(EMPRESADOC().nRound).isZero();
}

// A two-column pick list; the first column of the chosen row, trimmed
// (nothing when cancelled).
std::optional<QString> elegir(const QString& cTitulo, const QStringList& aCabeceras, const QList<QStringList>& aFilas)
{
    // Each row is packed as a nested QVariantList so the whole table travels in one QVariantMap
    // together with the title and headers.
    QVariantList aRows;
    for (const QStringList& f : aFilas)
        aRows << QVariant(QVariantList(f.begin(), f.end()));
    QVariantMap d{{QStringLiteral("titulo"), cTitulo},
                  {QStringLiteral("cabeceras"), aCabeceras},
                  {QStringLiteral("filas"), aRows}};
    // Only a dialog result of 1 counts as a choice, and the chosen value is read back from the
    // same map under "valor".
    if (UI().dialogo(DLG_LISTA, d) != 1)
        return std::nullopt;
    return d.value(QStringLiteral("valor")).toString().trimmed();
}

} // namespace

// Decides whether a due-date cell may be edited. A due date whose pending amount rounds to zero
// allows only the concept column, and shows a stop message for any other. An open one silently
// refuses the collected and pending columns. Every accepted edit calls setGeneraVtosOff first.
bool TMantDoc::onWhenInCol(TZorvLineas& oVto, TColLineas& oCol)
{
    // Column names are compared trimmed and lower-cased, so "PTSPEND " matches "ptspend".
    const QString c = oCol.cName.trimmed().toLower();
    if (esCero(oVto.get(QStringLiteral("ptspend")))) {
        if (c != u"descobro") {
            MSGSTOP(MSG_SOLO_CONCEPTO, TIT_VTO_COBRADO);
            return false;
        }
    } else if (c == u"ptscobra" || c == u"ptspend") {
        return false;
    }
    setGeneraVtosOff();
    return true;
}

bool TMantDoc::onPreDelVto(TZorvLineas& oVto)
{
    // Both columns must exist (nCampo below zero means missing). After that, deletion is allowed
    // when nvto is zero or something is still pending. For example, nvto 2 with ptspend 0 is
    // refused, and nvto 2 with ptspend 15 is allowed.
    if (oVto.nCampo(QStringLiteral("nvto")) < 0 || oVto.nCampo(QStringLiteral("ptspend")) < 0) {
        MSGSTOP(MSG_ERROR_ELIMINANDO_VTO, TIT_SERVICIO_TECNICO);
        return false;
    }
    // A numbered due date with nothing pending has been collected.
    return oVto.get(QStringLiteral("nvto")).toDecimal().isZero() || !esCero(oVto.get(QStringLiteral("ptspend")));
}

// After a deletion, an empty grid gets a fresh row from addLinInValid; otherwise the nvto column
// is renumbered with renumeraField.
bool TMantDoc::onPostDelVto(TZorvLineas& oVto)
{
    setGeneraVtosOff();
    if (oVto.getNumFilas() == 0)
        oVto.addLinInValid();
    else
        oVto.renumeraField(QStringLiteral("nvto"));
    return true;
}

// A new row is allowed only while the total tfaccl is not covered by the sum of ptsvto. For
// example, a total of 100 with rows of 60 and 40 leaves 0, and the add is refused.
bool TMantDoc::onAddVto(TZorvLineas& oVto)
{
    return !esCero(cab(QStringLiteral("tfaccl")).toDecimal() - oVto.sumField(QStringLiteral("ptsvto")));
}

bool TMantDoc::onPostAddVto(TZorvLineas& oVto)
{
    setGeneraVtosOff();
    // The new row takes the uncovered remainder as both its amount and its pending amount. For
    // example, a total of 100 with 60 already spread gives 40.
    const TDecimal nSinCubrir = cab(QStringLiteral("tfaccl")).toDecimal() - oVto.sumField(QStringLiteral("ptsvto"));
    // nvto takes the grid's current row count.
    oVto.set(QStringLiteral("nvto"), oVto.getNumFilas());
    oVto.set(QStringLiteral("ptsvto"), nSinCubrir);
    oVto.set(QStringLiteral("ptspend"), nSinCubrir);
    // The defaults are the company cash account, collection kind "E" and that kind's concept text.
    oVto.set(QStringLiteral("ccaja"), EMPRESADOC().cCaja);
    oVto.set(QStringLiteral("tipocobr"), QStringLiteral("E"));
    oVto.set(QStringLiteral("descobro"), CONCEPTOCOBRO(QStringLiteral("E")));
    return true;
}

// A zero amount is undone by restoring the cell's value from before the edit (antValorEditar). Any
// other amount also resets ptspend to it, so the due date is pending for its whole amount. The
// method returns false only when there is no column.
bool TMantDoc::validPtsvto(TColLineas* oCol, TValor& uImporte)
{
    if (!oCol)
        return false;
    if (uImporte.toDecimal().isZero())
        uImporte = oCol->antValorEditar;
    else
        oCol->oLineas->set(QStringLiteral("ptspend"), uImporte.toDecimal());
    return true;
}

bool TMantDoc::BuscaFpago(TColLineas* oCol, TValor& uCodigo)
{
    if (!oCol)
        return false;
    TZorvLineas* g = oCol->oLineas;
    // Only the first character counts, upper-cased: " e1" becomes "E". A code with a concept text
    // is accepted at once and fills descobro.
    QString c = uCodigo.toTexto().trimmed().left(1).toUpper();
    if (!CONCEPTOCOBRO(c).isEmpty()) {
        uCodigo = TValor(c);
        g->set(QStringLiteral("descobro"), CONCEPTOCOBRO(c));
        return true;
    }
    // The kinds offered come from oP when it exists, otherwise from TPublic::TIPOSCOBPAG.
    QVariantMap d{{QStringLiteral("tipos"), oP ? oP->getTiposCobPag() : TPublic::TIPOSCOBPAG}};
    // A cancelled or empty choice returns false and leaves uCodigo as typed.
    if (UI().dialogo(DLG_TIPOSCOBRO, d) != 1)
        return false;
    c = d.value(QStringLiteral("valor")).toString().trimmed().left(1).toUpper();
    if (c.isEmpty())
        return false;
    uCodigo = TValor(c);
    g->set(QStringLiteral("descobro"), CONCEPTOCOBRO(c));
    return true;
}

bool TMantDoc::BuscaCajaBanco(TColLineas* /*oCol*/, TValor& uCodigo)
{
    // The typed code is never checked: the list always opens. The accounts come from oP or from
    // the merged treasury list.
    QList<QStringList> aFilas;
    const QList<QPair<QString, QString>> aCuentas =
        oP ? oP->getAcuentasTesoreriaBancos() : TPublic::mezclaCuentasTesoreria({}, false);
    for (const auto& c : aCuentas)
        aFilas << QStringList{c.first, c.second};
    // value_or folds a cancel and an empty choice into the same false return.
    const QString c = elegir(TIT_FICHERO_BANCOS, {QStringLiteral("Cuenta"), QStringLiteral("Nombre")}, aFilas).value_or(QString());
    if (c.isEmpty())
        return false;
    // The chosen account is cut to oP->nivelc characters, or to 9 when there is no oP or nivelc is
    // not positive. For example, nivelc 7 turns "572000001" into "5720000".
    const int nNivel = oP && oP->nivelc > 0 ? oP->nivelc : 9;
    uCodigo = TValor(c.left(nNivel));
    return true;
}

bool TMantDoc::BuscaAlmacen(TColLineas* /*oCol*/, TValor& uCodigo)
{
    // Without a connection the cell is refused and no list is shown.
    TPGconnection* oCon = conexion();
    if (!oCon)
        return false;
    TQuery q(oCon);
    // The central warehouse's code is two blanks: a cell of blanks names it,
    // an empty one names none.
    const QString cTecleado = uCodigo.toTexto();
    // Both sides of the lookup are trimmed. When the typed code is not found, or the query fails,
    // the list opens instead.
    if (!cTecleado.isEmpty() &&
        q.Query(QStringLiteral("SELECT 1 FROM almacenes WHERE trim(alm) = $1"), {TValor(cTecleado.trimmed())}) &&
        q.nRows() > 0)
        return true;
    QList<QStringList> aFilas;
    // A failed listing query shows an empty list rather than returning false.
    if (q.Query(QStringLiteral("SELECT alm, nombre FROM almacenes ORDER BY alm")))
        for (const QList<TValor>& f : q.aRes())
            aFilas << QStringList{f.value(0).toTexto().trimmed(), f.value(1).toTexto().trimmed()};
    const std::optional<QString> cElegido =
        elegir(TIT_FICHERO_ALMACENES, {QStringLiteral("ALMACEN"), QStringLiteral("Nombre")}, aFilas);
    if (!cElegido)
        return false;
    // The chosen code is padded or cut to exactly two characters. The central warehouse's empty
    // trimmed code becomes two blanks again, and "A" becomes "A ".
    uCodigo = TValor(cElegido->leftJustified(2, u' ', true));
    return true;
}

// Editing is refused only when the header has marcafac and its trimmed, upper-cased value is "F".
// A header without the field is always editable.
bool TMantDoc::onPreEditAlbaran(TMySQLdataset& oCab)
{
    if (!oCab.FieldExist(QStringLiteral("marcafac")) ||
        oCab.get(QStringLiteral("marcafac")).toTexto().trimmed().toUpper() != u"F")
        return true;
    MSGSTOP(MSG_ALBARAN_FACTURADO, TITULO_ATENCION);
    return false;
}

// ---------------------------------------------------------------- due dates

void TMantDoc::generaVtosDe(const TPagadorVtos& oPagador)
{
    // The grid and both datasets are emptied before anything else, so a zero total below leaves
    // them empty.
    TZorvLineas* gVtos = oForm->oLineasVto;
    TMySQLdataset* oVtosDs = oForm->oSQLvencimientos;
    TMySQLdataset* oPagos = oForm->oSQLhistcobpag;
    if (gVtos)
        gVtos->zap();
    if (oVtosDs)
        oVtosDs->Struct();
    if (oPagos)
        oPagos->Struct();
    const TEmpresaDoc e = EMPRESADOC();
    const TDecimal nTotal = cab(oPagador.cCampoTotal).toDecimal();
    if (nTotal.round(e.nRound).isZero())
        return;

    // The payer's collection kind and payment days.
    QString cTipoCobro;
    // The payment days stay 0 and the collection kind stays empty when there is no connection, the
    // query fails or the payer is not found. The table and column names come from oPagador and are
    // joined into the SQL; only the payer's code is bound.
    int aDiaPago[3] = {0, 0, 0};
    if (TPGconnection* c = conexion()) {
        TQuery q(c);
        if (q.Query(QStringLiteral("SELECT tipocobr, diapago1, diapago2, diapago3 FROM ") + oPagador.cTabla +
                        QStringLiteral(" WHERE ") + oPagador.cCampoPagador + QStringLiteral(" = $1"),
                    {TValor(cab(oPagador.cCampoPagador).toTexto().trimmed())}) &&
            q.nRows() > 0) {
            cTipoCobro = q.valor(0, 0).toTexto().trimmed();
            for (int i = 0; i < 3; ++i)
                aDiaPago[i] = q.valor(0, i + 1).toDecimal().toInt();
        }
    }
    const QString cFpago = cab(QStringLiteral("fpago")).toTexto().trimmed();
    const int nDias1 = cab(QStringLiteral("dias1")).toDecimal().toInt();
    const int nDias2 = cab(QStringLiteral("dias2")).toDecimal().toInt();
    // Payment forms "1" and "2" give a single due date with no first-days offset and no first
    // payment day. dias2 and payment days 2 and 3 are still passed.
    const bool lContado = cFpago == u"1" || cFpago == u"2";
    oVtos = std::make_unique<TGestionVtos>(
        cab(QStringLiteral("tipodoc")).toTexto().trimmed(), cab(QStringLiteral("seriefac")).toTexto().trimmed(),
        cab(QStringLiteral("numfac")).toDecimal().toLongLong(), cab(oPagador.cCampoPagador).toTexto().trimmed(),
        cab(oPagador.cCampoFecha).toFecha(), nTotal, lContado ? 0 : nDias1, nDias2, cFpago,
        lContado ? 1 : cab(QStringLiteral("nvenci")).toDecimal().toInt(), lContado ? 0 : aDiaPago[0], aDiaPago[1],
        aDiaPago[2], cTipoCobro, e.nRound);
    // The amount paid on account must be set before createVtos so the generated due dates can
    // reflect it.
    oVtos->aCuenta = cab(QStringLiteral("acuenta")).toDecimal();
    oVtos->createVtos();

    const QString cDocumento = cab(QStringLiteral("document")).toTexto().trimmed();
    // Each due date gets the company cash account. The grid is filled when it exists, skipping
    // columns it lacks; otherwise the dataset is filled.
    for (const auto& v : oVtos->aOvtos()) {
        v->ccaja = e.cCaja;
        if (gVtos) {
            gVtos->addLinInValid();
            for (const auto& [c, u] : std::initializer_list<std::pair<const char*, TValor>>{
                     {"nvto", v->nVto},        {"fvto", v->fecha},       {"ptsvto", v->importe},
                     {"ptscobra", v->cobrado}, {"ptspend", v->pendiente}, {"ccaja", v->ccaja},
                     {"tipocobr", v->tipocob}, {"descobro", v->descCobro}, {"numdoc", v->numDoc},
                     {"observa", QString()},   {"sitvto", v->sitVto}})
                if (gVtos->nCampo(QString::fromLatin1(c)) >= 0)
                    gVtos->set(QString::fromLatin1(c), u);
        } else if (oVtosDs) {
            oVtosDs->oMemDataReg.append();
            oVtosDs->setCampos({{QStringLiteral("nvto"), v->nVto},        {QStringLiteral("fvto"), v->fecha},
                                {QStringLiteral("ptsvto"), v->importe},    {QStringLiteral("ptscobra"), v->cobrado},
                                {QStringLiteral("ptspend"), v->pendiente}, {QStringLiteral("ccaja"), v->ccaja},
                                {QStringLiteral("tipocobr"), v->tipocob},  {QStringLiteral("descobro"), v->descCobro},
                                {QStringLiteral("sitvto"), v->sitVto}});
        }
        // A collection history row is written only for due dates with a collected amount. It is
        // dated with the due date and carries the concept text in observa and the document number.
        if (oPagos && !v->cobrado.isZero()) {
            oPagos->oMemDataReg.append();
            oPagos->setCampos({{QStringLiteral("nvto"), v->nVto},        {QStringLiteral("ptsvto"), v->importe},
                               {QStringLiteral("fechacob"), v->fecha},   {QStringLiteral("ptscobra"), v->cobrado},
                               {QStringLiteral("ccaja"), v->ccaja},      {QStringLiteral("observa"), v->descCobro},
                               {QStringLiteral("document"), cDocumento}});
        }
    }
    // The blank first rows the datasets were left with carry nothing.
    if (oVtosDs && !gVtos && oVtosDs->oMemDataReg.RecCount() > 1)
        oVtosDs->oMemDataReg.Delete(1);
    // The history's first record is dropped only when due dates were appended after it.
    if (oPagos && oPagos->oMemDataReg.RecCount() > 1)
        oPagos->oMemDataReg.Delete(1);
    // The grid is refreshed once, after all rows are set.
    if (gVtos)
        gVtos->refrescado();
}
