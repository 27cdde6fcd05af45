/*
 * Keeps received delivery notes: it fills a new note's header, writes each line's keys and meat
 * label on save, blocks editing or deleting a note whose invoice exists, and keeps the state of
 * the supplier orders the lines refer to. The orders are read before a change into aPedidosDelete
 * (onPreDelete, onPresaveRelations). After the delete or save, those orders, merged with the
 * current ones, go through setMarcaPreAlbaranado, which recomputes each one. The label store
 * oEtiqueta is loaded in onPreEdit, cleared on disk and rewritten line by line during a save, and
 * confirmed in onPostSave. servirPedido and loadLineasPedido fill a new note from a pending order.
 */
#include "purchasing/TMantAlbpro.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TCalculo.h"
#include "documents/TRegistroDoc.h"
#include "documents/TZorvLineas.h"
#include "purchasing/TCalculoCompras.h"
#include "shell/TPublic.h"

namespace {
// Column names used both in the header and in each line; defDoc and the line keys written in
// onPresaveLinea share them.
const QString kSerie = QStringLiteral("seriealb");
const QString kNumero = QStringLiteral("numalb");
} // namespace

TMantAlbpro::TMantAlbpro(TFormDoc* oForm_) : TMantCompra(oForm_) {}

TMantAlbpro::~TMantAlbpro()
{
    // The hook installed in create captures this, so it is removed here and the grid never calls
    // into a destroyed maintainer.
    if (oForm && oForm->oLineas)
        oForm->oLineas->bPreDelLinea = nullptr;
}

TDefDoc TMantAlbpro::defDoc() const
{
    return TDefDoc::de(QStringLiteral("albpro"), kSerie, kNumero, QStringLiteral("linea, id"), FICHERO_ALBPRO);
}

void TMantAlbpro::create()
{
    TMantCompra::create();
    createObjectEtiqueta();
    if (TZorvLineas* g = oForm->oLineas) {
        // A deleted line takes its temporary label with it.
        auto bAntes = g->bPreDelLinea;
        // Any hook already on the grid runs first; if it refuses, the line stays and so does its
        // label. A label is dropped only when numetiq is positive and a store exists.
        g->bPreDelLinea = [this, bAntes](TZorvLineas& l) {
            if (bAntes && !bAntes(l))
                return false;
            const qint64 n = l.get(QStringLiteral("numetiq")).toDecimal().toLongLong();
            if (n > 0 && oEtiqueta)
                oEtiqueta->del(n);
            return true;
        };
    }
}

void TMantAlbpro::createObjectEtiqueta()
{
    // Assigning a new store releases the previous one, so a new note starts with an empty label
    // store.
    oEtiqueta = TTesmoraEtiq::crear();
}

qint64 TMantAlbpro::SigNumDoc()
{
    TSerieNumeros s = serieNumeros();
    // The first key of the numbering is set to the document kind, so numbers run per kind within
    // the series.
    s.aClave[0].second = TValor(getTipoDoc());
    TNumerador n(conexion(), s);
    const qint64 k = n.siguiente();
    // A non-positive result from the numerator gives 1.
    return k > 0 ? k : 1;
}

bool TMantAlbpro::onPreNew()
{
    createObjectEtiqueta();
    return true;
}

bool TMantAlbpro::onPostNew()
{
    cabeceraNueva(kSerie, kNumero);
    setCab(QStringLiteral("freg"), TReloj::hoy());
    // A new note starts pending ("P") and is dated today.
    setCab(QStringLiteral("marcafac"), QStringLiteral("P"));
    return true;
}

bool TMantAlbpro::validNumAlb()
{
    return validNumero(MSG_NUM_ALBARAN_EXISTE);
}

// ------------------------------------------------------------------ guards

bool TMantAlbpro::isExistFra(QString* cFra)
{
    TPGconnection* oCon = conexion();
    if (!oCon)
        return false;
    TQuery q(oCon);
    // Finds any line of this note that carries a non-zero invoice number whose invoice header
    // exists in facpro. A failed query and no rows both count as no invoice.
    if (!q.Query(QStringLiteral("SELECT f.seriefac, f.numfac FROM lineasdoc l JOIN facpro f ON (f.tipodoc = 'EC' AND "
                                "f.seriefac = l.seriefac AND f.numfac = l.numfac) WHERE l.tipodoc = 'EC' AND "
                                "l.seriealb = $1 AND l.numalb = $2 AND l.numfac <> 0 LIMIT 1"),
                 {TValor(claveCab(true).value(1).toTexto()), claveCab(true).value(2)}) ||
        q.nRows() == 0)
        return false;
    // For example, series "A " and number 12 give "A / 12".
    if (cFra)
        *cFra = q.valor(0, 0).toTexto().trimmed() + QStringLiteral(" / ") +
                QString::number(q.valor(0, 1).toDecimal().toLongLong());
    return true;
}

QString TMantAlbpro::textoEstado()
{
    QString cFra;
    // Both the "F" mark and an existing invoice are needed; any other case shows no text.
    if (cab(QStringLiteral("marcafac")).toTexto().trimmed().toUpper() == u"F" && isExistFra(&cFra))
        return MSG_EN_FACTURA + cFra;
    return QString();
}

bool TMantAlbpro::isAlbaranFromPedido()
{
    if (TZorvLineas* g = oForm->oLineas)
        for (int f = 1; f <= g->getNumFilas(); ++f)
            if (!g->celda(f, g->nCampo(QStringLiteral("numpre"))).toDecimal().isZero())
                return true;
    return false;
}

bool TMantAlbpro::onPreEdit()
{
    // The mark alone does not block editing: a note marked "F" whose invoice lines are gone can
    // still be edited.
    if (cab(QStringLiteral("marcafac")).toTexto().trimmed().toUpper() == u"F" && isExistFra()) {
        MSGSTOP(MSG_MODIFICAR_ALB_FACTURADO, TITULO_ATENCION);
        return false;
    }
    if (isAlbaranFromPedido()) {
        MSGSTOP(MSG_ALB_DE_PEDIDO, TITULO_ATENCION);
        // A note made from an order is edited only if the user confirms after the warning.
        if (!MSGNOYES(MSG_MODIFICAR_RESPONSABILIDAD, TIT_DECIDA_PUNTOS_COMPRAS))
            return false;
    }
    // Positive label numbers of the grid's lines are loaded into the store before editing, so the
    // save can rewrite them.
    if (TPGconnection* oCon = conexion(); oCon && oEtiqueta) {
        QList<qint64> a;
        if (TZorvLineas* g = oForm->oLineas)
            for (const TValor& v : g->getAvalueCol(QStringLiteral("numetiq")))
                if (v.toDecimal().toLongLong() > 0)
                    a << v.toDecimal().toLongLong();
        oEtiqueta->loadAllLinFromDisk(*oCon, a);
    }
    return true;
}

bool TMantAlbpro::onPreDelete()
{
    if (cab(QStringLiteral("marcafac")).toTexto().trimmed().toUpper() == u"F" && isExistFra()) {
        MSGSTOP(MSG_BORRAR_ALB_FACTURADO, TITULO_ATENCION);
        return false;
    }
    // Read before the delete, because afterwards the note's lines are gone and getApedidos would
    // find no orders.
    aPedidosDelete = getApedidos();
    return true;
}

bool TMantAlbpro::onBorrando(TPGconnection& oCon)
{
    // The meat labels stored for the note's lines go with the note, in the
    // delete's transaction (a failed delete keeps them).
    const QList<TValor> k{TValor(claveCab(true).value(1).toTexto()), claveCab(true).value(2)};
    // The subquery reads the note's lines, so it finds the labels only while those lines still
    // exist.
    if (!oCon.exec(QStringLiteral("DELETE FROM etiqtesmora WHERE numetiq IN (SELECT numetiq FROM lineasdoc WHERE "
                                  "tipodoc = 'EC' AND seriealb = $1 AND numalb = $2 AND numetiq > 0)"),
                   k)) {
        // The query error is kept on the connection, and false aborts the delete.
        oCon.AddError(oCon.query().nError(), oCon.query().cError());
        return false;
    }
    return true;
}

bool TMantAlbpro::onPostDelete()
{
    // With the note's lines gone, each remembered order is recomputed against what its other notes
    // received.
    setMarcaPreAlbaranado(aPedidosDelete);
    aPedidosDelete.clear();
    return true;
}

// -------------------------------------------------------------------- save

bool TMantAlbpro::onPresaveRelations()
{
    // Only new notes are recalculated here.
    if (lNuevoGrabando_)
        checkCalculo();
    // An existing note stores its labels again line by line.
    if (!lNuevoGrabando_ && oEtiqueta)
        if (TPGconnection* oCon = conexion(); oCon && !oEtiqueta->delAllLinOriginalesDisk(*oCon))
            return false;
    // The orders the note referred to before this save follow it too.
    aPedidosDelete = lNuevoGrabando_ ? QList<QPair<QString, qint64>>()
                                     : getApedidos(claveCab(true).value(1).toTexto(),
                                                   claveCab(true).value(2).toDecimal().toLongLong());
    return true;
}

bool TMantAlbpro::onPresaveCabecera()
{
    // The header's VAT slots come first; a failure stops the save.
    if (!onPresaveFacpro())
        return false;
    if (lNuevoGrabando_) {
        // For a new note, empty document and nfacpr fields get defaults. For example, series "A"
        // and number 15 give document "A" and nfacpr "A/15".
        const QString cSerie = cab(kSerie).toTexto().trimmed();
        if (cab(QStringLiteral("document")).toTexto().trimmed().isEmpty())
            setCab(QStringLiteral("document"), cSerie);
        if (cab(QStringLiteral("nfacpr")).toTexto().trimmed().isEmpty())
            setCab(QStringLiteral("nfacpr"),
                   cSerie + u'/' + QString::number(cab(kNumero).toDecimal().toLongLong()));
    }
    return true;
}

bool TMantAlbpro::onPresaveLinea(TMySQLdataset& oLinea, int nLinea)
{
    // Each line takes the note's key, its position, the header date as movement date and the
    // supplier code.
    OnPresaveLfacpro(oLinea);
    oLinea.set(kSerie, cab(kSerie).toTexto().trimmed());
    oLinea.set(kNumero, cab(kNumero));
    oLinea.set(QStringLiteral("linea"), TValor(nLinea));
    oLinea.set(QStringLiteral("fechamov"), cab(QStringLiteral("ffacpr")));
    oLinea.set(QStringLiteral("codigoclipro"), cab(QStringLiteral("codigop")).toTexto().trimmed());
    if (oEtiqueta)
        if (TPGconnection* oCon = conexion()) {
            // The store is given the line's position, current label number and trimmed type. The
            // number it returns replaces numetiq.
            const qint64 n = oLinea.get(QStringLiteral("numetiq")).toDecimal().toLongLong();
            oLinea.set(QStringLiteral("numetiq"),
                       TValor(oEtiqueta->appendLinToDisk(*oCon, nLinea, n,
                                                         oLinea.get(QStringLiteral("tipoetiq")).toTexto().trimmed())));
        }
    return true;
}

bool TMantAlbpro::onPostSave()
{
    // The labels written during the save are confirmed.
    if (oEtiqueta)
        oEtiqueta->grabacionConfirmada();
    // The orders of the note as it is now and as it was.
    QList<QPair<QString, qint64>> a = getApedidos();
    // Orders the note referred to before the save are added once each. For example, before
    // (A,3),(A,5) and now (A,5),(B,1) give (A,5),(B,1),(A,3), so an order dropped from the note is
    // recomputed too.
    for (const auto& p : aPedidosDelete)
        if (!a.contains(p))
            a << p;
    aPedidosDelete.clear();
    setMarcaPreAlbaranado(a);
    imprimirAlb();
    return true;
}

void TMantAlbpro::imprimirAlb()
{
    imprimir(INFORME_ALBPRO, cab(kSerie).toTexto(), cab(kNumero).toDecimal().toLongLong());
}

// ------------------------------------------------------------------ orders

QList<QPair<QString, qint64>> TMantAlbpro::getApedidos()
{
    // Uses the header's current values, which can differ from the stored key while editing.
    return getApedidos(cab(kSerie).toTexto(), cab(kNumero).toDecimal().toLongLong());
}

QList<QPair<QString, qint64>> TMantAlbpro::getApedidos(const QString& cSerie, qint64 nNumero)
{
    QList<QPair<QString, qint64>> a;
    TPGconnection* oCon = conexion();
    // No connection, a non-positive number or a failed query gives an empty list. Otherwise the
    // pairs are distinct and sorted by series and number.
    if (!oCon || nNumero <= 0)
        return a;
    TQuery q(oCon);
    if (q.Query(QStringLiteral("SELECT DISTINCT seriepre, numpre FROM lineasdoc WHERE tipodoc = 'EC' AND seriealb = $1 "
                               "AND numalb = $2 AND numpre <> 0 ORDER BY seriepre, numpre"),
                {TValor(cSerie.trimmed()), TValor(nNumero)}))
        for (const QList<TValor>& f : q.aRes())
            a << qMakePair(f.value(0).toTexto().trimmed(), f.value(1).toDecimal().toLongLong());
    return a;
}

bool TMantAlbpro::checkPedidoServido(const QString& cSerie, qint64 nNumero)
{
    TPGconnection* oCon = conexion();
    if (!oCon)
        return false;
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("SELECT DISTINCT (NOT servido<cantidad) AS lservido FROM lineasdoc WHERE tipodoc = 'PP' "
                                "AND seriepre = $1 AND numpre = $2"),
                 {TValor(cSerie.trimmed()), TValor(nNumero)}))
        return false;
    return q.nRows() == 1 && q.valor(0, 0).toLogico();
}

bool TMantAlbpro::checkEstadoPedido(const QString& cSerie, qint64 nNumero)
{
    TPGconnection* oCon = conexion();
    if (!oCon)
        return false;
    // "A" when the order is fully received, else "P". The update touches only a row whose mark
    // differs; coalesce makes a null mark count as different.
    const QString cEstado = checkPedidoServido(cSerie, nNumero) ? QStringLiteral("A") : QStringLiteral("P");
    return oCon->exec(QStringLiteral("UPDATE pedpro SET marcapre = $3 WHERE tipodoc = 'PP' AND seriepre = $1 AND "
                                     "numpre = $2 AND coalesce(marcapre, '') <> $3"),
                      {TValor(cSerie.trimmed()), TValor(nNumero), TValor(cEstado)});
}

void TMantAlbpro::setMarcaPreAlbaranado(const QList<QPair<QString, qint64>>& aPedidos)
{
    for (const auto& p : aPedidos)
        checkEstadoPedido(p.first, p.second);
}

// Replaces the grid's lines with the order's lines, keeping the order's line order.
bool TMantAlbpro::loadLineasPedido(const QString& cSerie, const QString& cNumero)
{
    TZorvLineas* g = oForm->oLineas;
    TPGconnection* oCon = conexion();
    if (!g || !oCon)
        return false;
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("SELECT * FROM lineasdoc WHERE tipodoc = 'PP' AND seriepre = $1 AND numpre = $2 "
                                "ORDER BY linea, id"),
                 {TValor(cSerie.trimmed()), TValor(cNumero.trimmed().toLongLong())}))
        return false;
    QList<TFila> aFilas;
    const TFila oBlanco = g->blank();
    // Indexes of -1 mean the grid has no such field; both are checked before use.
    const int nLineapre = g->nCampo(QStringLiteral("lineapre"));
    const int nCantidad = g->nCampo(QStringLiteral("cantidad"));
    for (int i = 0; i < q.nRows(); ++i) {
        TFila f = oBlanco;
        for (int c = 0; c < q.aStruct().size(); ++c) {
            const QString cCampo = q.aStruct()[c].cNombre.toLower();
            // The note's own keys are set when it is saved.
            if (cCampo == u"id" || cCampo == u"tipodoc" || cCampo == u"servido")
                continue;
            const int n = g->nCampo(cCampo);
            // Columns with no matching grid field are skipped.
            if (n >= 0 && n < f.size())
                f[n] = q.valor(i, c);
        }
        if (nLineapre >= 0)
            f[nLineapre] = q.valor(i, QStringLiteral("linea"));
        if (nCantidad >= 0)
            f[nCantidad] = TValor(q.valor(i, QStringLiteral("cantidad")).toDecimal() -
                                  q.valor(i, QStringLiteral("servido")).toDecimal());
        aFilas << f;
    }
    g->setFilas(aFilas);
    g->refrescado();
    // The grid is marked modified and the totals are recalculated, so the loaded lines count as an
    // edit to save.
    g->setModified(true);
    calcDocumento();
    return true;
}

bool TMantAlbpro::servirPedido()
{
    TMySQLdataset* c = oSQLcab();
    TZorvLineas* g = oForm->oLineas;
    TPGconnection* oCon = conexion();
    const QString cProveedor = cab(QStringLiteral("codigop")).toTexto().trimmed();
    // Only a note being added, with a supplier in the header, can be served from an order.
    if (!c || !g || !oCon || !c->lAppend || cProveedor.isEmpty())
        return false;
    TQuery q(oCon);
    // Candidates are the supplier's pending orders ("P"), by date, series and number.
    if (!q.Query(QStringLiteral("select ffacpr, seriepre, numpre, tcantpro, tfacpro from pedpro WHERE tipodoc = 'PP' AND "
                                "marcapre='P' AND codigop=$1 order by ffacpr, seriepre, numpre"),
                 {TValor(cProveedor)}))
        return false;
    const int nFila = elegirPedidoPendiente(q.aRes(), 4);
    // Rows are 1-based; 0 means no order was chosen.
    if (nFila == 0)
        return false;
    bool lHayLineas = false;
    for (int f = 1; f <= g->getNumFilas(); ++f)
        lHayLineas = lHayLineas || !isLineaVacia(*g, f);
    if (lHayLineas && !MSGYESNO(MSG_BORRAR_LINEAS_ALBARAN, TIT_DECIDA_COMPRAS))
        return false;
    // The number goes as text and is converted back in loadLineasPedido.
    return loadLineasPedido(q.valor(nFila - 1, 1).toTexto(),
                            QString::number(q.valor(nFila - 1, 2).toDecimal().toLongLong()));
}

bool TMantAlbpro::entradaLote()
{
    TZorvLineas* g = oForm->oLineas;
    if (!g)
        return false;
    const QString cArticulo = g->get(QStringLiteral("codart")).toTexto().trimmed();
    // A line without an article code cannot take a batch.
    if (cArticulo.isEmpty()) {
        MSGSTOP(MSG_SIN_ARTICULO_LINEA_COMPRA, TITULO_ATENCION);
        return false;
    }
    QVariantMap d{{QStringLiteral("titulo"),
                   QStringLiteral("Entrada lote [ ") + g->get(QStringLiteral("concepto")).toTexto().trimmed() +
                       QStringLiteral(" ]")},
                  {QStringLiteral("codart"), cArticulo},
                  {QStringLiteral("cantidad"), g->get(QStringLiteral("cantidad")).toDecimal().toSQL()},
                  {QStringLiteral("numlotei"), g->get(QStringLiteral("numlotei")).toTexto()},
                  {QStringLiteral("numlotep"), g->get(QStringLiteral("numlotep")).toTexto()},
                  {QStringLiteral("fcaduca"), g->get(QStringLiteral("fcaduca")).toFecha()},
                  {QStringLiteral("numetiq"), g->get(QStringLiteral("numetiq")).toDecimal().toLongLong()},
                  {QStringLiteral("tipoetiq"), g->get(QStringLiteral("tipoetiq")).toTexto()},
                  // The note's labels: the dialog keeps the line's label among them.
                  {QStringLiteral("etiquetas"), QVariant::fromValue(oEtiqueta.get())}};
    // The dialog edits the map; only a result of 1 copies its values back into the current line.
    if (UI().dialogo(DLG_LOTEENTRADA, d) != 1)
        return false;
    g->set(QStringLiteral("numlotei"), d.value(QStringLiteral("numlotei")).toString());
    g->set(QStringLiteral("numlotep"), d.value(QStringLiteral("numlotep")).toString());
    g->set(QStringLiteral("fcaduca"), TValor(d.value(QStringLiteral("fcaduca")).toDate()));
    g->set(QStringLiteral("numetiq"), TValor(d.value(QStringLiteral("numetiq")).toLongLong()));
    g->set(QStringLiteral("tipoetiq"), d.value(QStringLiteral("tipoetiq")).toString());
    // The information line shows the batch just entered.
    showInfoArticu();
    return true;
}

std::unique_ptr<TCalculo> TMantAlbpro::crearCalculo()
{
    // The totals engine works on the grid lines, the header record and the browser.
    return std::make_unique<TCalcAlbpro>(oForm->oLineas, oCabReg_.get(), oBrw);
}
