/*
 * Maintains customer delivery notes on top of TMantTPV: the albcli table definition, its key
 * columns and its calculation, plugged into the base class's new, edit, delete, save and skip
 * hooks. Edit and delete are refused for notes marked "F" that a lineasdoc row ties to an invoice.
 * A note made from orders asks before it is edited. A delete remembers the served orders before it
 * runs and re-checks their state afterwards. Saving checks the stock of each batch in the grid,
 * drops the note's stock parts when lines changed, stamps every line with the note's keys,
 * refreshes the orders' state and can print. It also loads a pending order into a new note, picks
 * batches and works references, and prints the note or its invoice.
 */
#include "sales/TMantAlbcli.h"

#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TMantPartesAuto.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TMantLoteSelec.h"
#include "documents/TRegistroDoc.h"
#include "reports/TInformeSQL.h"
#include "sales/TCalcAlbcli.h"
#include "sales/TMantPrecli.h"
#include "shell/TPublic.h"

TMantAlbcli::TMantAlbcli(TFormDoc* oForm_, TVistaBases* oBrwBases) : TMantTPV(oForm_, oBrwBases)
{
    // The title is set only when a form was given.
    if (oForm)
        oForm->tituloPagina(getTitleMant(), getNameImgPest());
}

TDefDoc TMantAlbcli::defDoc() const
{
    // Lines are ordered by linea and then by id.
    return TDefDoc::de(QStringLiteral("albcli"), QStringLiteral("seriealb"), QStringLiteral("numalb"),
                       QStringLiteral("linea, id"), FICHERO_ALBCLI);
}

std::unique_ptr<TCalculo> TMantAlbcli::crearCalculo()
{
    return std::make_unique<TCalcAlbcli>(oForm->oLineas, oCabReg_.get(), oBrw);
}

QString TMantAlbcli::serie() const
{
    return cab(QStringLiteral("seriealb")).toTexto().trimmed();
}

qint64 TMantAlbcli::numero() const
{
    // The number is read as a decimal and truncated to an integer.
    return cab(QStringLiteral("numalb")).toDecimal().toLongLong();
}

// The lock key is tipodoc plus the trimmed series. cNombre is ignored. The result is false without
// a connection and true only when the lock is Asignado.
bool TMantAlbcli::recLockAlbcli(const QString& cSerie, const QString& /*cNombre*/)
{
    TPGconnection* c = conexion();
    if (!c)
        return false;
    TSerieNumeros s = serieNumeros();
    s.aClave = {{QStringLiteral("tipodoc"), TValor(getTipoDoc())}, {QStringLiteral("seriealb"), TValor(cSerie.trimmed())}};
    return TNumerador(c, s).bloquear() == TNumerador::TResultado::Asignado;
}

// ---------------------------------------------------------------- new note

bool TMantAlbcli::onPreNew()
{
    // The default and, after the base work, the current value are both set to "P", so a new header
    // starts out as "P".
    onPreNewFaccli();
    if (TMySQLdataset* c = oSQLcab())
        c->SetDefaultValue(QStringLiteral("marcafac"), QStringLiteral("P"));
    return true;
}

bool TMantAlbcli::onPostNew()
{
    onPostNewFaccli();
    setCab(QStringLiteral("marcafac"), QStringLiteral("P"));
    return true;
}

// ------------------------------------------------------------------ links

QList<TClavePedido> TMantAlbcli::getApedidos(const QString& cSerie, qint64 nNumero)
{
    // A fresh TEnlacesAlbaran on the current connection is made for each call, here and in the
    // three methods below.
    return TEnlacesAlbaran(conexion()).getApedidos(cSerie, nNumero);
}

bool TMantAlbcli::checkPedidoServido(const QString& cSerie, qint64 nNumero)
{
    return TEnlacesAlbaran(conexion()).checkPedidoServido(cSerie, nNumero);
}

// cTipo is not passed on.
bool TMantAlbcli::setMarcaPreAlbaranado(const QString& /*cTipo*/, const QString& cSerie, qint64 nNumero,
                                        const QString& cEstado)
{
    return TEnlacesAlbaran(conexion()).setMarcaPreAlbaranado(cSerie, nNumero, cEstado);
}

bool TMantAlbcli::checkEstadoPedido(const QString& cSerie, qint64 nNumero, const QList<TClavePedido>& aPedidos)
{
    return TEnlacesAlbaran(conexion()).checkEstadoPedido(cSerie, nNumero, aPedidos);
}

bool TMantAlbcli::isAlbaranFromPedido(const QString& cSerie, qint64 nNumero)
{
    return !getApedidos(cSerie, nNumero).isEmpty();
}

bool TMantAlbcli::isAlbaranFromFabrica(const QString& cSerie, qint64 nNumero)
{
    TPGconnection* c = conexion();
    // True when at least one of the note's lines has tipomov 'LIN'. Without a connection the
    // result is false.
    return c && c->valor(QStringLiteral("SELECT count(*) FROM lineasdoc WHERE tipodoc = 'SV' AND seriealb = $1 AND "
                                        "numalb = $2 AND tipomov = 'LIN'"),
                         {TValor(cSerie.trimmed()), TValor(nNumero)})
                        .toDecimal()
                        .sign() > 0;
}

QPair<QString, qint64> TMantAlbcli::isExistFra(const QString& cSerie, qint64 nNumero)
{
    TQuery q(conexion());
    // Only lines with numfac > 0 count. The first by lineafra and then id gives the invoice.
    if (q.Query(QStringLiteral("SELECT seriefac, numfac FROM lineasdoc WHERE tipodoc = 'SV' AND seriealb = $1 AND "
                               "numalb = $2 AND numfac > 0 ORDER BY lineafra, id LIMIT 1"),
                {TValor(cSerie.trimmed()), TValor(nNumero)}) &&
        q.nRows() > 0)
        return {q.valor(0, 0).toTexto().trimmed(), q.valor(0, 1).toDecimal().toLongLong()};
    // No row or a failed query both give ("", 0), so callers test second > 0.
    return {QString(), 0};
}

// ------------------------------------------------------------------ guards

bool TMantAlbcli::onPreEditAlbaran()
{
    // The mark is trimmed and uppercased, so "f " counts. A note marked F that has no invoiced
    // line can still be edited.
    const bool lFacturado = cab(QStringLiteral("marcafac")).toTexto().trimmed().toUpper() == u"F";
    if (lFacturado && isExistFra(serie(), numero()).second > 0) {
        MSGSTOP(MSG_ALBARAN_FACTURADO, TITULO_ATENCION);
        return false;
    }
    // The user is warned and then decides. The answer becomes the result.
    if (isAlbaranFromPedido(serie(), numero())) {
        MSGSTOP(MSG_ALB_DE_PEDIDO, TITULO_ATENCION);
        return MSGYESNO(MSG_MODIFICAR_RESPONSABILIDAD, TIT_DECIDA_PUNTOS);
    }
    return true;
}

bool TMantAlbcli::onPreDeleteFaccli()
{
    const bool lFacturado = cab(QStringLiteral("marcafac")).toTexto().trimmed().toUpper() == u"F";
    if (lFacturado && isExistFra(serie(), numero()).second > 0) {
        MSGSTOP(MSG_BORRAR_ALB_FACTURADO, TITULO_ATENCION);
        return false;
    }
    // The confirmation about parts is asked only when the note has 'LIN' lines.
    if (isAlbaranFromFabrica(serie(), numero()) && !MSGYESNO(MSG_BORRAR_PARTES, TITULO_ATENCION))
        return false;
    // The orders are read here, while the note still exists, for onPostDelete to re-check.
    aPedidosDelete = getApedidos(serie(), numero());
    return true;
}

bool TMantAlbcli::onBorrando(TPGconnection& oCon)
{
    // The note's stock parts go with it, in the delete's transaction.
    const QList<TValor> k = claveCab(true);
    // Items 1 and 2 of the key are the series and the number. The parts are deleted on the
    // connection passed in.
    return TMantPartesAuto(&oCon).borraFabricacionAlb(k.value(1).toTexto(), k.value(2).toDecimal().toLongLong());
}

bool TMantAlbcli::onPostDelete()
{
    const QList<TValor> k = claveCab(true);
    checkEstadoPedido(k.value(1).toTexto(), k.value(2).toDecimal().toLongLong(), aPedidosDelete);
    // Clearing the list keeps a later delete from re-checking these orders.
    aPedidosDelete.clear();
    return true;
}

// ------------------------------------------------------------------- save

bool TMantAlbcli::checkeoFinal()
{
    // The base pre-save runs first; if it fails, neither the totals nor the batches are checked.
    if (!TMantDoc::onPreSave())
        return false;
    checkCalculo();
    return checkLoteLinea();
}

bool TMantAlbcli::onPresaveRelations()
{
    checkCalculo();
    // Changed lines of a note make their stock parts again: the old ones go.
    if (!lNuevoGrabando_ && lLineasModificadas_) {
        const QList<TValor> k = claveCab(true);
        return TMantPartesAuto(conexion()).borraFabricacionAlb(k.value(1).toTexto(), k.value(2).toDecimal().toLongLong());
    }
    return true;
}

bool TMantAlbcli::OnPresaveLfaccli(TMySQLdataset& oLinea, int nLinea)
{
    // After the shared line setup, the note's series, number, date and customer override what the
    // line held, and linea takes the position given.
    onPresaveLfaccli(oLinea);
    oLinea.set(QStringLiteral("seriealb"), serie());
    oLinea.set(QStringLiteral("numalb"), cab(QStringLiteral("numalb")));
    oLinea.set(QStringLiteral("linea"), nLinea);
    oLinea.set(QStringLiteral("fechamov"), cab(QStringLiteral("ffaccl")));
    oLinea.set(QStringLiteral("codigoclipro"), cab(QStringLiteral("codigoc")));
    // Stock parts are generated only when lines changed and a generator is set.
    if (lLineasModificadas_ && bGeneraFabricacionLinea)
        return bGeneraFabricacionLinea(*conexion(), oLinea);
    return true;
}

bool TMantAlbcli::onPostSave()
{
    // The served quantities were updated by the database in the save.
    checkEstadoPedido(serie(), numero());
    if (lImprimirAlGrabar)
        imprimirAlb();
    return true;
}

// ------------------------------------------------------------ batch stock

TDecimal TMantAlbcli::getStockLoteHDlineaActual(const QString& cCodart, const QString& cLote, const QDate& dCaduca)
{
    TMySQLdataset* oCab = oSQLcab();
    // A new note has nothing saved yet, so it has taken nothing from any batch.
    if (!oCab || oCab->lAppend)
        return TDecimal(0);
    const QList<TValor> k = claveCab(true);
    TPGconnection* c = conexion();
    // The expiry date matches through IS NOT DISTINCT FROM, so an invalid date, sent as null,
    // matches only null dates.
    return c ? c->valor(QStringLiteral("SELECT coalesce(sum(cantidad), 0) FROM lineasdoc WHERE tipodoc = 'SV' AND "
                                       "seriealb = $1 AND numalb = $2 AND trim(codart) = $3 AND trim(numlotei) = $4 "
                                       "AND fcaduca IS NOT DISTINCT FROM $5"),
                        {k.value(1), k.value(2), TValor(cCodart), TValor(cLote), dCaduca.isValid() ? TValor(dCaduca) : TValor()})
                   .toDecimal()
             : TDecimal(0);
}

TDecimal TMantAlbcli::getSumCantidadLineasRepetidas(int nFila) const
{
    const TZorvLineas* g = oForm->oLineas;
    const int nCod = g->nCampo(QStringLiteral("codart")), nLote = g->nCampo(QStringLiteral("numlotei")),
              nCad = g->nCampo(QStringLiteral("fcaduca")), nCant = g->nCampo(QStringLiteral("cantidad"));
    const QString cCodart = g->celda(nFila, nCod).toTexto().trimmed();
    const QString cLote = g->celda(nFila, nLote).toTexto().trimmed();
    const QDate dCaduca = g->celda(nFila, nCad).toFecha();
    TDecimal n;
    // Grid rows are numbered from 1, and the row itself is included in the sum.
    for (int f = 1; f <= g->getNumFilas(); ++f)
        if (g->celda(f, nCod).toTexto().trimmed() == cCodart && g->celda(f, nLote).toTexto().trimmed() == cLote &&
            g->celda(f, nCad).toFecha() == dCaduca)
            n += g->celda(f, nCant).toDecimal();
    return n;
}

bool TMantAlbcli::checkLoteLinea()
{
    TZorvLineas* g = oForm->oLineas;
    TPGconnection* c = conexion();
    // Without a grid, a connection or a batch column, the check passes.
    if (!g || !c || g->nCampo(QStringLiteral("numlotei")) < 0)
        return true;
    // Rows with no batch or with LOTE_PENDIENTE are skipped. The first short row stops the save.
    for (int f = g->getNumFilas(); f >= 1; --f) {
        const QString cLote = g->getValueColByFila(QStringLiteral("numlotei"), f).toTexto().trimmed();
        if (cLote.isEmpty() || cLote == LOTE_PENDIENTE)
            continue;
        const QString cCodart = g->getValueColByFila(QStringLiteral("codart"), f).toTexto().trimmed();
        const QDate dCaduca = g->getValueColByFila(QStringLiteral("fcaduca"), f).toFecha();
        const TValor uCaduca = dCaduca.isValid() ? TValor(dCaduca) : TValor();
        const TDecimal nStock = c->valor(QStringLiteral("SELECT coalesce(sum(stock), 0) FROM vstocklote WHERE "
                                                        "trim(codart) = $1 AND trim(numlotei) = $2 AND "
                                                        "fcaduca IS NOT DISTINCT FROM $3"),
                                         {TValor(cCodart), TValor(cLote), uCaduca})
                                    .toDecimal();
        // What this note already took is added back. With stock 10, grid rows of 6 and 7, and 4
        // already saved: 10 − 13 + 4 = 1, so the check passes. Without the 4 it gives −3, and the
        // message shows 3 missing.
        const TDecimal nFalta =
            nStock - getSumCantidadLineasRepetidas(f) + getStockLoteHDlineaActual(cCodart, cLote, dCaduca);
        if (nFalta.sign() < 0) {
            const QString cConcepto = g->getValueColByFila(QStringLiteral("concepto"), f).toTexto().trimmed();
            MSGSTOP(MSG_FALTA_STOCK_LOTE + cCodart + u'-' + cConcepto + QStringLiteral("\r\n") + MSG_LE_FALTA_STOCK +
                        TRANSFORMNUM(-nFalta, EMPRESADOC().DevMasc(1)).trimmed(),
                    TIT_CORRIJA_LINEA);
            return false;
        }
    }
    return true;
}

bool TMantAlbcli::eligeLote()
{
    TZorvLineas* g = oForm->oLineas;
    if (!g || g->getNumFilas() == 0)
        return false;
    const QString cCodart = g->get(QStringLiteral("codart")).toTexto().trimmed();
    if (cCodart.isEmpty()) {
        MSGINFO(MSG_SIN_ARTICULO_LINEA, TITULO_ATENCION);
        return false;
    }
    TParamLoteSelec p;
    p.cTitulo = QStringLiteral("Salida lote [ ") + g->get(QStringLiteral("concepto")).toTexto().trimmed() +
                QStringLiteral(" ] Cant: ") + TRANSFORMNUM(g->get(QStringLiteral("cantidad")).toDecimal(), EMPRESADOC().DevMasc(1)).trimmed();
    p.oLineas = g;
    p.oTmant = this;
    p.codart = cCodart;
    p.seriealb = serie();
    // A new note has no number yet, so 0 is passed and lAlta marks the case.
    p.numalb = oSQLcab() && oSQLcab()->lAppend ? 0 : numero();
    p.nCantidad = g->get(QStringLiteral("cantidad")).toDecimal();
    p.lAlta = oSQLcab() && oSQLcab()->lAppend;
    // Only a return of 1 counts as a chosen batch.
    return ELEGIRLOTE(conexion(), p) == 1;
}

// -------------------------------------------------- serving an order (F9)

bool TMantAlbcli::servirPedido()
{
    TMySQLdataset* oCab = oSQLcab();
    const QString cCliente = cab(QStringLiteral("codigoc")).toTexto().trimmed();
    // Orders are served only into a new note that has a customer.
    if (!oCab || !oCab->lAppend || cCliente.isEmpty())
        return false;
    TQuery q(conexion());
    if (!q.Query(QStringLiteral("SELECT ffaccl, seriepre, numpre, tcantcl, tfaccl FROM precli WHERE tipodoc = 'PC' AND "
                                "marcapre = 'T' AND codigoc = $1 ORDER BY ffaccl, seriepre, numpre"),
                 {TValor(cCliente)}))
        return false;
    // The pick is 1-based and 0 means cancelled, hence nFila - 1 below.
    const int nFila = elegirPedidoPendiente(q.aRes(), 1);
    if (nFila == 0)
        return false;
    TZorvLineas* g = oForm->oLineas;
    bool lHayLineas = false;
    // Any non-empty row makes the user confirm before the grid is replaced.
    for (int f = 1; g && f <= g->getNumFilas(); ++f)
        lHayLineas = lHayLineas || !isLineaVacia(*g, f);
    if (lHayLineas && !MSGYESNO(MSG_BORRAR_LINEAS_ALBARAN, TIT_DECIDA_QUE))
        return false;
    const auto& r = q.aRes().at(nFila - 1);
    return loadLineasPedido(r.value(1).toTexto().trimmed(), QString::number(r.value(2).toDecimal().toLongLong()));
}

bool TMantAlbcli::loadLineasPedido(const QString& cSerie, const QString& cNumero)
{
    // Text that is not a number gives 0.
    const qint64 nNumero = cNumero.trimmed().toLongLong();
    if (!cargarLineasPedido(QStringLiteral("PC"), QStringLiteral("seriepre"), QStringLiteral("numpre"), cSerie, nNumero))
        return false;
    // Carriage is zeroed before the first calculation, so the order's lines are computed without
    // it.
    setPortes(TDecimal(0), TDecimal(0));
    calcDocumento();
    TQuery q(conexion());
    if (!q.Query(QStringLiteral("SELECT acuenta, portes, ivaporte, dtogral, dtopp FROM precli WHERE tipodoc = 'PC' AND "
                                "seriepre = $1 AND numpre = $2"),
                 {TValor(cSerie.trimmed()), TValor(nNumero)}) ||
        q.nRows() == 0)
        return true;
    const TEmpresaDoc e = EMPRESADOC();
    const TDecimal nACuenta = q.valor(0, 0).toDecimal(), nPortes = q.valor(0, 1).toDecimal(),
                   nIvaPorte = q.valor(0, 2).toDecimal(), nDtoGral = q.valor(0, 3).toDecimal(),
                   nDtoPP = q.valor(0, 4).toDecimal();
    // The amount on account is taken only on confirmation, while carriage and its VAT are copied
    // without asking.
    if (!nACuenta.isZero() &&
        MSGYESNO(MSG_TRASPASAR_ACUENTA.arg(TRANSFORMNUM(nACuenta, e.DevMasc(7)).trimmed()), TIT_ATENCION_EXCL))
        setCab(QStringLiteral("acuenta"), nACuenta);
    if (!nPortes.isZero()) {
        setCab(QStringLiteral("portes"), nPortes);
        setCab(QStringLiteral("ivaporte"), nIvaPorte);
    }
    auto pct = [](const TDecimal& n) { return n.toString(1); };
    // Each discount is asked about showing the current and the order's percentages with one
    // decimal.
    if (!nDtoGral.isZero() &&
        MSGYESNO(MSG_SUSTITUIR_DTOGRAL.arg(pct(cab(QStringLiteral("dtogral")).toDecimal()), pct(nDtoGral)), TIT_ATENCION_EXCL))
        setCab(QStringLiteral("dtogral"), nDtoGral);
    if (!nDtoPP.isZero() &&
        MSGYESNO(MSG_SUSTITUIR_DTOPP.arg(pct(cab(QStringLiteral("dtopp")).toDecimal()), pct(nDtoPP)), TIT_ATENCION_EXCL))
        setCab(QStringLiteral("dtopp"), nDtoPP);
    // The totals are recalculated with the chosen values, and then carriage is set again from the
    // header.
    calcDocumento();
    setPortes(cab(QStringLiteral("portes")).toDecimal(), cab(QStringLiteral("ivaporte")).toDecimal());
    return true;
}

// ------------------------------------------------------------------- works

QList<QPair<QString, QString>> TMantAlbcli::getAobras(const QString& cCodigo)
{
    QList<QPair<QString, QString>> a;
    TQuery q(conexion());
    // Only works with activada = 'N' are listed.
    if (q.Query(QStringLiteral("SELECT codobra, descobra FROM hobra WHERE codigoc = $1 AND activada = 'N' ORDER BY codobra"),
                {TValor(cCodigo.trimmed())}))
        for (const auto& r : q.aRes())
            a << qMakePair(r.value(0).toTexto().trimmed(), r.value(1).toTexto().trimmed());
    return a;
}

bool TMantAlbcli::asignaObra()
{
    TMySQLdataset* oCab = oSQLcab();
    // A reference is assigned only while the header is being edited or added.
    if (!oCab || !(oCab->lEdit || oCab->lAppend))
        return false;
    const QString cCliente = cab(QStringLiteral("codigoc")).toTexto().trimmed();
    if (cCliente.isEmpty()) {
        MSGSTOP(MSG_INTRODUZCA_CLIENTE, TITULO_ATENCION);
        return false;
    }
    const QList<QPair<QString, QString>> aObras = getAobras(cCliente);
    if (aObras.isEmpty()) {
        MSGSTOP(MSG_SIN_OBRAS, TITULO_ATENCION);
        return false;
    }
    QVariantList aFilas;
    for (const auto& o : aObras)
        aFilas << QVariant(QVariantList{o.first, o.second});
    QVariantMap d{{QStringLiteral("titulo"), TIT_OBRAS_CLIENTE},
                  {QStringLiteral("cabeceras"), QStringList{QStringLiteral("Obra"), QStringLiteral("Descripción")}},
                  {QStringLiteral("filas"), aFilas}};
    // The dialog must return 1 and leave a non-empty "valor".
    if (UI().dialogo(DLG_LISTA, d) != 1)
        return false;
    const QString cObra = d.value(QStringLiteral("valor")).toString().trimmed();
    if (cObra.isEmpty())
        return false;
    // The customer code is followed by the work code padded to five characters: "00001" and "12"
    // give "0000112   ".
    setCab(QStringLiteral("refer"), cCliente + cObra.leftJustified(5, u' '));
    return true;
}

// -------------------------------------------------------- print and move

void TMantAlbcli::imprimirAlb()
{
    // Unsaved notes, with a number of 0 or less, are not printed.
    if (numero() <= 0)
        return;
    TInformeSQL oInf(QStringLiteral("albcli"), nullptr, parametrosInforme(serie(), numero()));
    oInf.run();
}

void TMantAlbcli::imprimirFra()
{
    // The invoice is printed only for notes marked F whose lines lead to an invoice number above
    // 0.
    if (cab(QStringLiteral("marcafac")).toTexto().trimmed().toUpper() != u"F")
        return;
    const QPair<QString, qint64> f = isExistFra(serie(), numero());
    if (f.second <= 0)
        return;
    TInformeSQL oInf(INFORME_FACTURA, nullptr, parametrosInforme(f.first, f.second));
    oInf.run();
}

void TMantAlbcli::limpiaTextoSkip()
{
    oForm->mostrarEstadoDoc(QString(), QString());
}

bool TMantAlbcli::OnSkip()
{
    // The base skip runs first, then the status text is cleared and refilled with the invoice only
    // when one is found.
    TMantTPV::OnSkip();
    limpiaTextoSkip();
    if (cab(QStringLiteral("marcafac")).toTexto().trimmed().toUpper() == u"F" && numero() > 0) {
        const QPair<QString, qint64> f = isExistFra(serie(), numero());
        if (f.second > 0)
            oForm->mostrarEstadoDoc(MSG_EN_FACTURA + f.first + QStringLiteral(" / ") + QString::number(f.second), QString());
    }
    return true;
}
