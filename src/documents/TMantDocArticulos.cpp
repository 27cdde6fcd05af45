// Document controller: the article a code means, how it becomes a line,
// the unit-of-measure rule and the article panel.
#include "documents/TMantDoc.h"
#include "base/TCadenas.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TCalculo.h"
#include "documents/TRegistroDoc.h"
#include "documents/TZorvLineas.h"
#include "shell/TPublic.h"

namespace {

// An empty value returns false without searching, so a blank code never moves the dataset;
// otherwise the row whose field equals the value, bound as $1, is located.
bool localizar(TMySQLdataset& a, const QString& cCampo, const QString& cValor)
{
    return !cValor.isEmpty() && a.Locate(QStringLiteral("*"), cCampo + QStringLiteral("=$1"), false, false, {TValor(cValor)});
}

// The article code of the only row of a statement; "" unless exactly one
// answers. lFallo: the statement itself failed.
QString unicoCodigo(TPGconnection* oCon, const QString& cSql, const QList<TValor>& aParams, bool* lFallo = nullptr)
{
    if (!oCon)
        return QString();
    TQuery q(oCon);
    if (!q.Query(cSql, aParams)) {
        if (lFallo)
            *lFallo = true;
        return QString();
    }
    // Zero rows and several rows both give "" without setting lFallo; for example, a barcode
    // shared by two articles names no article.
    if (q.nRows() != 1)
        return QString();
    return q.valor(0, 0).toTexto().trimmed();
}

// Both size properties must be non-blank after trimming; an article with only one of them filled
// is treated as having no sizes.
bool conTallas(const TMySQLdataset& a)
{
    return !a.get(QStringLiteral("propiedad1")).toTexto().trimmed().isEmpty() &&
           !a.get(QStringLiteral("propiedad2")).toTexto().trimmed().isEmpty();
}

} // namespace

// Opens the scan dialog seeded with the typed code and returns the accepted code, or "" when the
// dialog is cancelled or the code is not located.
QString TMantDoc::buscaArt(TColLineas* oCol, const TValor& uValor)
{
    TZorvLineas* g = oForm->oLineas;
    TMySQLdataset* a = oForm->oSQLarticu;
    if (!g || !a)
        return QString();
    QVariantMap d{{QStringLiteral("codart"), uValor.toTexto().trimmed()}};
    // With skipping on, the dataset's skipped ids go to the dialog as a list under "skip".
    if (a->getlSkipID()) {
        QVariantList aIds;
        for (long long n : a->getAskip())
            aIds << n;
        d.insert(QStringLiteral("skip"), aIds);
    }
    QString c;
    // Only a dialog result of 1 counts as accepted; any other result leaves c empty.
    if (UI().dialogo(DLG_SCANART, d) == 1)
        c = d.value(QStringLiteral("codart")).toString().trimmed();
    if (!c.isEmpty() && localizar(*a, QStringLiteral("codart"), c)) {
        g->set(QStringLiteral("codart"), c);
        // An article with sizes goes through validCodart, so it takes that method's path for the
        // document kind instead of loading the row here.
        if (conTallas(*a)) {
            TValor v(c);
            validCodart(oCol, v);
        } else {
            loadArticu(*a, false);
            g->GoRight();
            g->setFocus();
        }
    } else {
        // Cleared so that a code the dataset cannot locate is returned as "".
        c.clear();
    }
    // Runs on every path, including a cancelled dialog, so the panel follows whatever the row now
    // holds.
    showInfoArticu();
    return c;
}

// Returns true when the cell keeps a valid code; on success uCodigo is rewritten to the article's
// own codart, trimmed, which may differ from what was typed.
bool TMantDoc::validCodart(TColLineas* oCol, TValor& uCodigo)
{
    TZorvLineas* g = oForm->oLineas;
    TMySQLdataset* a = oForm->oSQLarticu;
    if (!g || !a)
        return false;
    QString c = uCodigo.toTexto().trimmed();
    bool lOk = false;
    // A look-up that failed (the connection, mostly) has told its failure:
    // the code is then not "not found", and the line stays as typed.
    bool lFallo = false;
    // After the first failure no further look-up is tried; a miss counts as a failure only when
    // the value was not empty and the dataset's query reports an error.
    auto buscar = [&](const QString& cCampo, const QString& cValor) {
        const bool l = !lFallo && localizar(*a, cCampo, cValor);
        if (!l && !cValor.isEmpty() && a->oQuery().lError())
            lFallo = true;
        return l;
    };
    // Blanks the current line, then runs the post-add hook when one is set.
    auto noEncontrado = [&] {
        g->setLineaBlank();
        if (g->bPostAddLinea)
            g->bPostAddLinea(*g);
    };
    if (isDocVenta()) {
        // In a sale, a cell that already held a code is not re-pointed: the old code is put back
        // and reported, and true is returned so the cell stays valid.
        const QString cAnterior = oCol ? oCol->antValorEditar.toTexto().trimmed() : QString();
        if (!cAnterior.isEmpty()) {
            uCodigo = TValor(cAnterior);
            MSGSTOP(MSG_OTRO_CODIGO, TITULO_ATENCION);
            lOk = true;
        } else if (!c.isEmpty()) {
            // Lookup order is codart, then codart2, then the barcode table; for example, a typed
            // "123" that matches no codart but one codart2 loads that article.
            bool lHay = buscar(QStringLiteral("codart"), c) || buscar(QStringLiteral("codart2"), c);
            if (!lHay && !lFallo) {
                // A barcode counts only when one article has it.
                const QString cArt = unicoCodigo(conexion(), QStringLiteral("SELECT codart FROM cbarras WHERE codart2 = $1"),
                                                 {TValor(c)}, &lFallo);
                // When the barcode is not unique cArt is "", so localizar returns false without
                // searching and the code ends as not found.
                lHay = buscar(QStringLiteral("codart"), cArt);
            }
            // A failed look-up neither shows the not-found message nor blanks the line.
            if (lFallo) {
                lOk = false;
            } else if (lHay) {
                loadArticu(*a, false);
                uCodigo = TValor(a->get(QStringLiteral("codart")).toTexto().trimmed());
                lOk = true;
            } else {
                MSGSTOP(MSG_ARTICULO_NO_ENCONTRADO + QStringLiteral("\r\n\r\n") + c, TITULO_ATENCION);
                noEncontrado();
            }
        }
    } else {
        // In other documents a supplier code is first mapped through codigop for the current
        // supplier; only a single match replaces c.
        const QString cArt = unicoCodigo(conexion(),
                                         QStringLiteral("SELECT codart FROM codigop WHERE sucod = $1 AND codigop = $2"),
                                         {TValor(c), TValor(oForm->cProveedor().trimmed())}, &lFallo);
        if (!cArt.isEmpty())
            c = cArt;
        if (lFallo) {
            lOk = false;
        } else if (buscar(QStringLiteral("codart"), sinBlancosFinales(c))) {
            if (conTallas(*a)) {
                // With sizes the result comes from aplicarTallas, which may fill several lines.
                lOk = aplicarTallas(*a, oCol, uCodigo);
            } else {
                loadArticu(*a, false);
                uCodigo = TValor(a->get(QStringLiteral("codart")).toTexto().trimmed());
                lOk = true;
            }
        } else if (!lFallo) {
            noEncontrado();
        }
    }
    showInfoArticu();
    return lOk;
}

bool TMantDoc::aplicarTallas(TMySQLdataset& oArticu, TColLineas* /*oCol*/, TValor& uCodigo)
{
    TZorvLineas* g = oForm->oLineas;
    QVariantMap d{{QStringLiteral("codart"), oArticu.get(QStringLiteral("codart")).toTexto().trimmed()}};
    if (UI().dialogo(DLG_TALLASCOMPRA, d) != 1)
        return false;
    const QVariantList aPares = d.value(QStringLiteral("lineas")).toList();
    const int nFilaInicial = g->recno();
    bool lPrimera = true;
    // Pairs are walked from the last one back: the first code applied fills the row being edited,
    // and each add() leaves a new row at the end for the next code.
    for (qsizetype i = aPares.size() - 1; i >= 0; --i) {
        const QVariantList p = aPares.at(i).toList();
        const QString cSub = p.value(0).toString().trimmed();
        // Sub-codes that cannot be located are skipped without a message.
        if (!localizar(oArticu, QStringLiteral("codart"), cSub))
            continue;
        if (lPrimera)
            uCodigo = TValor(cSub); // the cell being edited takes the first one
        lPrimera = false;
        g->set(QStringLiteral("codart"), cSub);
        // The pair's second entry is parsed as the line's quantity.
        loadArticu(oArticu, false, TDecimal::val(p.value(1).toString()));
        g->add();
        g->goTo(g->getNumFilas());
    }
    // The loop's last add() leaves an empty trailing row; it is deleted when rows were added and
    // it is not the only row.
    if (!lPrimera && g->getNumFilas() > 1 && g->get(QStringLiteral("codart")).toTexto().trimmed().isEmpty())
        g->del();
    g->goTo(nFilaInicial);
    g->setFocus();
    // False both when the dialog was not accepted and when no sub-code could be located.
    return !lPrimera;
}

bool TMantDoc::loadArticu(TMySQLdataset& oArticu, bool lDel, const TValor& uCantidad)
{
    TZorvLineas* g = oForm->oLineas;
    if (!g)
        return false;
    TDecimal nCantidad;
    // A given quantity wins; otherwise the grid's default for cantidad is used only when it is a
    // Decimal, else 0.
    if (!uCantidad.esNulo()) {
        nCantidad = uCantidad.toDecimal();
    } else {
        const TValor d = g->getDefaultValueCol(QStringLiteral("cantidad"));
        nCantidad = d.tipo() == TValor::Tipo::Decimal ? d.toDecimal() : TDecimal(0);
    }
    // With lDel the calculator's delLinea runs before the row is rewritten, and lEvalPostedit
    // takes the same flag.
    if (lDel && oCalculo)
        oCalculo->delLinea();
    // delLinea has already run when an empty grid stops the load here.
    if (g->getNumFilas() == 0) {
        MSGSTOP(MSG_NO_HAY_LINEAS, TIT_ERROR_TECNICO_MAY);
        return false;
    }
    g->lEvalPostedit = lDel;
    g->set(QStringLiteral("codart"), oArticu.get(QStringLiteral("codart")).toTexto().trimmed());
    g->set(QStringLiteral("concepto"), oArticu.get(QStringLiteral("descart")).toTexto().trimmed());
    g->set(QStringLiteral("cantidad"), nCantidad);
    g->set(QStringLiteral("iva"), oArticu.get(QStringLiteral("iva")).toDecimal());
    if (oCalculo) {
        // The engine prices the article it is given.
        TRegistroDataset oReg(&oArticu);
        // oReg lives only in this block, so the calculator's previous article source must be
        // restored before oReg is destroyed.
        TRegistroDoc* oAntes = oCalculo->oSQLarticu;
        oCalculo->oSQLarticu = &oReg;
        oCalculo->calcPrecio();
        oCalculo->oSQLarticu = oAntes;
    }
    // Only for document type "SV" in a grid with that column: the unit's first letter,
    // upper-cased, is stored, e.g. "kg" gives "K".
    if (cab(defDoc().cCampoTipo).toTexto().trimmed().toUpper() == u"SV" && g->nCampo(QStringLiteral("sacogranel")) >= 0)
        g->set(QStringLiteral("sacogranel"), oArticu.get(QStringLiteral("umedida")).toTexto().trimmed().left(1).toUpper());
    g->setFocus();
    g->lValid = true;
    return true;
}

// Rejects a fractional quantity for an article whose unit is U; for example, 2.5 for an article
// with "u" shows the message and returns false.
bool TMantDoc::validCantidad(TColLineas* oCol, const TDecimal& nCantidad)
{
    // Typed in the grid's cell the quantity is not tested here.
    if (oCol || !TPublic::isDecimal(nCantidad))
        return true;
    TZorvLineas* g = oForm->oLineas;
    if (!g || g->getNumFilas() == 0)
        return true;
    const QString cArt = g->get(QStringLiteral("codart")).toTexto().trimmed();
    if (cArt.isEmpty())
        return true;
    // A failed query or a code matching no row gives "", which lets the quantity through.
    const QString cUnidad = unicoCodigo(conexion(), QStringLiteral("SELECT umedida FROM articu WHERE codart = $1"),
                                        {TValor(cArt)});
    if (cUnidad.toUpper() != u"U")
        return true;
    MSGSTOP(MSG_SIN_DECIMALES + QStringLiteral("\r\n") + nCantidad.toSQL(), TIT_ACCION_NO_PERMITIDA);
    return false;
}

// Returns without touching the panel when it is turned off or the grid has no codart column; a row
// without an article hides it.
void TMantDoc::showInfoArticu()
{
    TZorvLineas* g = oForm->oLineas;
    if (!g || !oForm->lInfoArticu() || g->nCampo(QStringLiteral("codart")) < 0)
        return;
    const QString cArt = g->getNumFilas() > 0 ? g->get(QStringLiteral("codart")).toTexto().trimmed() : QString();
    if (cArt.isEmpty()) {
        oForm->ocultarInfoArticu();
        return;
    }
    TInfoArticu o;
    // coalesce makes an article with no stock rows show 0; a failed query leaves cStock empty.
    TQuery q(conexion());
    // The stock the documents and stock parts leave (the article's own
    // column is not kept up to date).
    if (q.Query(QStringLiteral("SELECT coalesce(sum(stock), 0) FROM vstockarticu WHERE codart = $1"), {TValor(cArt)}) &&
        q.nRows() > 0)
        o.cStock = TRANSFORMNUM(q.valor(0, 0).toDecimal(), EMPRESADOC().DevMasc(1));
    // Columns the grid lacks give "".
    auto texto = [&](const QString& c) { return g->nCampo(c) >= 0 ? g->get(c).toTexto().trimmed() : QString(); };
    o.cNumLoteI = texto(QStringLiteral("numlotei"));
    o.cNumLoteP = texto(QStringLiteral("numlotep"));
    if (g->nCampo(QStringLiteral("fcaduca")) >= 0) {
        const QDate d = g->get(QStringLiteral("fcaduca")).toFecha();
        // An invalid or empty date is shown as "".
        o.cFcaduca = d.isValid() ? DTOC(d) : QString();
    }
    oForm->mostrarInfoArticu(o);
}

void TMantDoc::hideInfoArticu()
{
    oForm->ocultarInfoArticu();
}
