/*
 * Lists and changes the dues (table "vencimientos") of customers (lPagos_ false,
 * TMantPanelPrevCob) or of suppliers (true, TMantPanelPrevPag). createQuery builds a parameterised
 * filter, loadBrowse fills aFilas from it, and aSeleccion holds the indices of the rows the user
 * chose. Each action (cobrar, desCobrar, asignaDocCobro, partirUnir) follows the same path. It
 * checks the rows in memory with a message, asks through a dialog, then repeats the checks inside
 * a transaction on rows locked FOR UPDATE. It then posts the affected invoices through
 * bContabilizar, commits or rolls back in finTransaccion, and reloads with recargar.
 */
#include "treasury/TMantPadreCobPag.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "base/TValor.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TEmpresaDoc.h"
#include "shell/TPublic.h"

#include <QSet>
#include <algorithm>
#include <tuple>

namespace {

// The picture used for amounts in messages: importeTexto and the undo question in desCobrar.
const QString kMascaraImporte = QStringLiteral("999,999.99");

QString importeTexto(const TDecimal& n)
{
    return TRANSFORMNUM(n, kMascaraImporte).trimmed();
}

// Reads one due by its full key and locks the row until the transaction ends. The column order
// here is the index order leerVtoBloqueado reads, 0 to 10.
QString textoSQLVto()
{
    return QStringLiteral("SELECT ptsvto, ptscobra, ptspend, numdoc, tipocobr, ccaja, fpago, ccclipro, sitvto, fvto, "
                          "nremesa FROM vencimientos WHERE tipodoc = $1 AND seriefac = $2 AND numfac = $3 AND nvto = $4 "
                          "FOR UPDATE");
}

} // namespace

// The default range runs from 1 January of the current year to today. The default posting function
// goes through oP: purchase invoices when lPagos_ is set, sales invoices otherwise. Without oP it
// reports success. The invoice number is narrowed to int for those calls.
TMantPadreCobPag::TMantPadreCobPag(TPGconnection* oCon, bool lPagos) : oCon_(oCon), lPagos_(lPagos)
{
    const QDate hoy = TReloj::hoy();
    dDesde = QDate(hoy.year(), 1, 1);
    dHasta = hoy;
    bContabilizar = [this](const QString& cSerie, qint64 nNumero) {
        if (!oP)
            return true;
        return lPagos_ ? oP->contaFraCompra(cSerie, int(nNumero)) : oP->contaFraVenta(cSerie, int(nNumero));
    };
}

// Messages worded for customers and collections. TMantPanelPrevPag fills the same slots, in the
// same order, with the wording for suppliers and payments.
TMantPanelPrevCob::TMantPanelPrevCob(TPGconnection* oCon) : TMantPadreCobPag(oCon, false)
{
    oTextos = {QStringLiteral("Debe elegir SOLO 1 vencimiento pendiente de cobro"),
               QStringLiteral("El vencimiento ya está cobrado.\r\nNo se puede volver a cobrar"),
               QStringLiteral("Cobro realizado correctamente"),
               QStringLiteral("Debe elegir SOLO 1 vencimiento cobrado para poder deshacerlo"),
               QStringLiteral("No existe cobrado ningún importe en el vencimiento\r\nNo se puede deshacer ningún cobro"),
               QStringLiteral("Está seguro de deshacer el cobro al cliente: "),
               QStringLiteral("No se puede cobrar un vencimiento que tenga un documento asignado.\r\n\r\nDebe hacerlo "
                              "desde el panel de Tesorería"),
               QStringLiteral("No se pueden asignar documentos a vencimientos \r\nque no estén totalmente pendientes de "
                              "cobro"),
               QStringLiteral("No se pueden asignar documentos agrupando vencimientos de distintos clientes"),
               QStringLiteral("No se puede partir un vencimiento que no está pendiente de cobro"),
               QStringLiteral("No se puede unir un vencimiento que no está pendiente de cobro")};
}

TMantPanelPrevPag::TMantPanelPrevPag(TPGconnection* oCon) : TMantPadreCobPag(oCon, true)
{
    oTextos = {QStringLiteral("Debe elegir SOLO 1 vencimiento pendiente de pago"),
               QStringLiteral("El vencimiento ya está pagado.\r\nNo se puede volver a pagar"),
               QStringLiteral("Pago realizado correctamente"),
               QStringLiteral("Debe elegir SOLO 1 vencimiento pagado para poder deshacerlo"),
               QStringLiteral("No existe pagado ningún importe en el vencimiento\r\nNo se puede deshacer ningún pago"),
               QStringLiteral("Está seguro de deshacer el pago al proveedor: "),
               QStringLiteral("No se puede pagar un vencimiento que tenga un documento asignado.\r\n\r\nDebe hacerlo "
                              "desde el panel de Tesorería"),
               QStringLiteral("No se pueden asignar documentos a vencimientos \r\nque no estén totalmente pendientes de "
                              "pago"),
               QStringLiteral("No se pueden asignar documentos agrupando vencimientos de distintos proveedores"),
               QStringLiteral("No se puede partir un vencimiento que no está pendiente de pago"),
               QStringLiteral("No se puede unir un vencimiento que no está pendiente de pago")};
}

// Uses oP's types when it has any, otherwise the fixed list. Every entry has the form "letter.
// name", which nombreTipo relies on.
QStringList TMantPadreCobPag::tiposCobPag()
{
    if (oP && !oP->getTiposCobPag().isEmpty())
        return oP->getTiposCobPag();
    return {QStringLiteral("E. Efectivo"),          QStringLiteral("H. Cheque"),
            QStringLiteral("T. Transferencia"),     QStringLiteral("R. Recibo sin aceptar"),
            QStringLiteral("L. Let/Rec.aceptados"), QStringLiteral("P. Pagaré")};
}

// The first character, upper-cased, is matched against each "X." prefix, and mid(3) drops "X. ".
// For example, "t" becomes "T", which matches "T. Transferencia" and gives "Transferencia". An
// empty or unknown letter gives an empty text.
QString TMantPadreCobPag::nombreTipo(const QString& cLetra)
{
    const QString c = cLetra.trimmed().left(1).toUpper();
    if (c.isEmpty())
        return QString();
    for (const QString& t : tiposCobPag())
        if (t.startsWith(c + u'.'))
            return t.mid(3);
    return QString();
}

// Builds an optional WHERE from the code and the name, each a case-insensitive "contains" match.
// The result replaces the #cwhere# marker of SQL_CLIENTES_PENDIENTES, or nothing when both are
// empty. A failed query gives an empty list. Each result row holds code, name and three amounts,
// in that column order.
QList<TMantPadreCobPag::TClientePendiente> TMantPadreCobPag::clientesPendientes(TPGconnection* oCon,
                                                                              const QString& cCodigo,
                                                                              const QString& cNombre)
{
    QStringList aWhere;
    QList<TValor> aParams;
    auto like = [](const QString& c) {
        QString t = c.trimmed();
        // Backslash is escaped first, so the backslashes added for % and _ are not doubled again.
        // Typed wildcards then match themselves: "a_b" becomes "%a\_b%".
        t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
        return u'%' + t + u'%';
    };
    if (!cCodigo.trimmed().isEmpty()) {
        aParams << like(cCodigo);
        // Placeholders are numbered by the current parameter count. With only a name given, its
        // condition is $1.
        aWhere << QStringLiteral("codigoc ILIKE $%1").arg(aParams.size());
    }
    if (!cNombre.trimmed().isEmpty()) {
        aParams << like(cNombre);
        aWhere << QStringLiteral("rsocialc ILIKE $%1").arg(aParams.size());
    }
    const QString cSql = QString(SQL_CLIENTES_PENDIENTES)
                             .replace(QStringLiteral("#cwhere#"),
                                      aWhere.isEmpty() ? QString()
                                                       : QStringLiteral("WHERE ") + aWhere.join(QStringLiteral(" AND ")));
    QList<TClientePendiente> a;
    TQuery q(oCon);
    if (!q.Query(cSql, aParams))
        return a;
    for (int i = 0; i < q.nRows(); ++i)
        a << TClientePendiente{q.valor(i, 0).toTexto().trimmed(), q.valor(i, 1).toTexto().trimmed(),
                               q.valor(i, 2).toDecimal(), q.valor(i, 3).toDecimal(), q.valor(i, 4).toDecimal()};
    return a;
}

// Each optional filter appends its values through param, which returns "$n" with n the new count,
// so placeholders always follow the order of aParams. For example, with dates and codes both
// filtered: $1 dDesde, $2 dHasta, $3 cCodigo1, $4 cCodigo2.
QString TMantPadreCobPag::createQuery(QList<TValor>& aParams) const
{
    aParams.clear();
    // p picks the pair of views and the code and name columns. The collections side adds an empty
    // nfacpr, so loadBrowse reads the same column names on both sides.
    const bool p = lPagos_;
    QString s = p ? QStringLiteral("select a.*, b.tfacpro as tfac, b.cobradofra, b.ptspendfra, a.codigop as codigo, "
                                   "a.rsocialp as rsocial\nfrom vvtospendpro a LEFT JOIN vfraspendpro b ON ( "
                                   "a.seriefac=b.seriefac and a.numfac=b.numfac )\nWHERE true")
                  : QStringLiteral("select a.*, b.tfaccl as tfac, b.cobradofra, b.ptspendfra, a.codigoc as codigo, "
                                   "a.rsocialc as rsocial, '' as nfacpr\nfrom vvtospendcli a LEFT JOIN vfraspendcli b "
                                   "ON ( a.seriefac=b.seriefac and a.numfac=b.numfac )\nWHERE true");
    auto param = [&aParams](const TValor& v) {
        aParams << v;
        return QStringLiteral("$") + QString::number(aParams.size());
    };
    if (!lTodasFechas) {
        s += QStringLiteral(" AND a.fvto>=") + param(dDesde) + QStringLiteral(" AND a.fvto<=") + param(dHasta);
    }
    const QString cCampo = p ? QStringLiteral("a.codigop") : QStringLiteral("a.codigoc");
    // Codes are compared as an inclusive text range between the two trimmed bounds.
    if (!lTodosCodigos)
        s += QStringLiteral(" AND ") + cCampo + QStringLiteral(">=") + param(cCodigo1.trimmed()) + QStringLiteral(" AND ") +
             cCampo + QStringLiteral("<=") + param(cCodigo2.trimmed());
    if (!lTodasSeries)
        // The lists offer series padded to two characters; stored series are not.
        s += QStringLiteral(" AND a.seriefac>=") + param(cSerie1.left(2).trimmed()) +
             QStringLiteral(" AND a.seriefac<=") + param(cSerie2.left(2).trimmed());
    // Dues with nothing pending (ptspend 0) appear only when lIncluirCobrados is set.
    if (!lIncluirCobrados)
        s += QStringLiteral(" AND a.ptspend<>0 ");
    // An empty LIKE pattern matches only an empty numdoc, so dues that already carry a document
    // are hidden unless lMostrarConDocumento is set.
    if (!lMostrarConDocumento)
        s += QStringLiteral(" AND a.numdoc LIKE ''");
    // Only the type's letter is compared. For example, "T. Transferencia" filters on "T".
    if (!cTipoCobro.trimmed().isEmpty())
        s += QStringLiteral(" AND a.tipocobr=") + param(cTipoCobro.trimmed().left(1));
    // Rows come grouped by invoice, which setColorFraVtos needs in order to band them.
    s += QStringLiteral(" ORDER BY a.seriefac,a.numfac,a.nvto ");
    return s;
}

// The SQL is logged when oP is in technical mode. The selection is cleared even when the query
// fails, but on failure the previous rows stay in aFilas.
bool TMantPadreCobPag::loadBrowse()
{
    QList<TValor> aParams;
    const QString cSql = createQuery(aParams);
    if (oP && oP->lTecnico)
        LOGTXT(cSql);
    TQuery q(oCon_);
    WAITON();
    const bool lOk = q.Query(cSql, aParams);
    WAITOFF();
    aSeleccion.clear();
    if (!lOk) {
        MSGSTOP(q.cError(), TITULO_ERROR);
        return false;
    }
    aFilas.clear();
    aFilas.reserve(q.nRows());
    for (int i = 0; i < q.nRows(); ++i) {
        TVtoCobPag r;
        r.cCodigo = q.valor(i, QStringLiteral("codigo")).toTexto().trimmed();
        r.cRsocial = q.valor(i, QStringLiteral("rsocial")).toTexto().trimmed();
        // The collections query gives an empty text here.
        r.cNfacpr = q.valor(i, QStringLiteral("nfacpr")).toTexto().trimmed();
        r.cSerie = q.valor(i, QStringLiteral("seriefac")).toTexto().trimmed();
        r.nNumero = q.valor(i, QStringLiteral("numfac")).toDecimal().toLongLong();
        r.nVto = int(q.valor(i, QStringLiteral("nvto")).toDecimal().toLongLong());
        r.fVto = q.valor(i, QStringLiteral("fvto")).toFecha();
        r.nImporte = q.valor(i, QStringLiteral("ptsvto")).toDecimal();
        r.nCobrado = q.valor(i, QStringLiteral("ptscobra")).toDecimal();
        r.nPendiente = q.valor(i, QStringLiteral("ptspend")).toDecimal();
        r.cTipo = q.valor(i, QStringLiteral("tipocobr")).toTexto().trimmed();
        r.cNumdoc = q.valor(i, QStringLiteral("numdoc")).toTexto().trimmed();
        r.cCaja = q.valor(i, QStringLiteral("ccaja")).toTexto().trimmed();
        r.nRemesa = q.valor(i, QStringLiteral("nremesa")).toDecimal().toLongLong();
        r.nTotalFra = q.valor(i, QStringLiteral("tfac")).toDecimal();
        r.nCobradoFra = q.valor(i, QStringLiteral("cobradofra")).toDecimal();
        r.nPendienteFra = q.valor(i, QStringLiteral("ptspendfra")).toDecimal();
        aFilas << r;
    }
    // Bands are recomputed for the new rows. The current row is clamped to the last row; with no
    // rows it becomes -1.
    setColorFraVtos();
    if (nFilaActual >= aFilas.size())
        nFilaActual = aFilas.size() - 1;
    return true;
}

// Series are padded to two characters, so "A" becomes "A ". With none stored, the list is blank
// and "zz"; after createQuery trims them, these become the bounds '' and 'zz'.
QStringList TMantPadreCobPag::loadSeries() const
{
    TQuery q(oCon_);
    QStringList a;
    if (q.Query(QStringLiteral("SELECT DISTINCT seriefac FROM vencimientos WHERE tipodoc = $1 ORDER BY 1"),
                {tipodoc()}))
        for (int i = 0; i < q.nRows(); ++i)
            a << q.valor(i, 0).toTexto().leftJustified(2, u' ');
    if (a.isEmpty())
        a = {QStringLiteral("  "), QStringLiteral("zz")};
    return a;
}

// The band flips between 1 and 2 whenever the series or number differs from the previous row. For
// example, A/1 due 1, A/1 due 2 and A/2 due 1 get bands 1, 1 and 2.
void TMantPadreCobPag::setColorFraVtos()
{
    int nBanda = 1;
    for (int i = 0; i < aFilas.size(); ++i) {
        if (i > 0 && (aFilas[i].cSerie != aFilas[i - 1].cSerie || aFilas[i].nNumero != aFilas[i - 1].nNumero))
            nBanda = nBanda == 1 ? 2 : 1;
        aFilas[i].nBanda = nBanda;
    }
}

// Adds the pending amounts of the selected rows. Indices outside aFilas are skipped.
TDecimal TMantPadreCobPag::sumaSeleccion() const
{
    TDecimal n;
    for (int i : aSeleccion)
        if (i >= 0 && i < aFilas.size())
            n += aFilas.at(i).nPendiente;
    return n;
}

// A total of zero or less shows the fixed zero text with count 0, whatever the number of selected
// rows. Otherwise the amount and count are right-aligned in 25 characters.
QString TMantPadreCobPag::textoSeleccion() const
{
    const TDecimal n = sumaSeleccion();
    if (n.sign() <= 0)
        return QStringLiteral(" Seleccionado:0.00 €  (0)");
    const QString c = TRANSFORMNUM(n, EMPRESADOC().DevMasc(7)).trimmed() + QStringLiteral(" €  (") +
                      QString::number(aSeleccion.size()) + QStringLiteral(") ");
    return QStringLiteral(" Seleccionado:") + c.rightJustified(25, u' ');
}

// The totals cover every loaded row, not just the selection.
QString TMantPadreCobPag::textoPie() const
{
    TDecimal a, b, c;
    totales(a, b, c);
    const QString cMasc = EMPRESADOC().DevMasc(7);
    return QStringLiteral("TOTALES:  ") + TRANSFORMNUM(a, cMasc) + QStringLiteral("   ") + TRANSFORMNUM(b, cMasc) +
           QStringLiteral("   ") + TRANSFORMNUM(c, cMasc);
}

void TMantPadreCobPag::seleccionarTodos()
{
    aSeleccion.clear();
    for (int i = 0; i < aFilas.size(); ++i)
        aSeleccion << i;
}

// The outputs are zeroed first, so any values the caller passes in are not added to.
void TMantPadreCobPag::totales(TDecimal& nImporte, TDecimal& nCobrado, TDecimal& nPendiente) const
{
    nImporte = nCobrado = nPendiente = TDecimal(0);
    for (const TVtoCobPag& r : aFilas) {
        nImporte += r.nImporte;
        nCobrado += r.nCobrado;
        nPendiente += r.nPendiente;
    }
}

// n is a position in aSeleccion, not a row index. A bad position, or a selected index outside
// aFilas, shows the alert and gives null. The pointer lives only until aFilas is replaced, as
// recargar does.
const TVtoCobPag* TMantPadreCobPag::createMemFromBrowseLine(int n) const
{
    if (n < 0 || n >= aSeleccion.size() || aSeleccion.at(n) < 0 || aSeleccion.at(n) >= aFilas.size()) {
        MSGALERT(MSG_SELECCIONE, TITULO_ATENCION);
        return nullptr;
    }
    return &aFilas.at(aSeleccion.at(n));
}

// Two lines for messages: invoice, due and amount, then code and name.
QString TMantPadreCobPag::textoVto(const TVtoCobPag& r) const
{
    return QStringLiteral("Fra. ") + r.cSerie.trimmed() + u'/' + QString::number(r.nNumero) + QStringLiteral(" Vto ") +
           QString::number(r.nVto) + QStringLiteral(" Importe: ") + importeTexto(r.nImporte) + QStringLiteral("\r\n") +
           r.cCodigo + QStringLiteral(" - ") + r.cRsocial;
}

// Any selected due with a remittance number above 0 blocks the action with a single message.
bool TMantPanelPrevCob::checkIsRemesa() const
{
    for (int i : aSeleccion)
        if (i >= 0 && i < aFilas.size() && aFilas.at(i).nRemesa > 0) {
            MSGALERT(MSG_REMESA, TITULO_ATENCION2);
            return false;
        }
    return true;
}

// Each invoice is asked about once, however many of its dues are selected; the first one oP
// reports makes the result false. Without oP everything passes.
bool TMantPanelPrevCob::checkIsFraTPV() const
{
    if (!oP)
        return true;
    QSet<QString> aVistas;
    for (int i : aSeleccion) {
        if (i < 0 || i >= aFilas.size())
            continue;
        const TVtoCobPag& r = aFilas.at(i);
        const QString k = r.cSerie + u'/' + QString::number(r.nNumero);
        if (aVistas.contains(k))
            continue;
        aVistas << k;
        if (oP->checkIsFraTPV(r.cSerie, int(r.nNumero)))
            return false;
    }
    return true;
}

// Only the first selected row is checked; cobrar calls this with exactly one selected.
bool TMantPadreCobPag::checkIsCobroDocumento() const
{
    if (!aSeleccion.isEmpty() && aSeleccion.first() < aFilas.size() && !aFilas.at(aSeleccion.first()).cNumdoc.isEmpty()) {
        MSGALERT(oTextos.cConDocumento, TITULO_ATENCION);
        return false;
    }
    return true;
}

// coalesce makes an invoice with no dues give 0. A failed query also gives 0.
int TMantPadreCobPag::getLastVtoFra(const QString& cSerie, qint64 nNumero) const
{
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT coalesce(max(nvto), 0) FROM vencimientos WHERE tipodoc = $1 AND seriefac = $2 "
                                "AND numfac = $3"),
                 {tipodoc(), cSerie, TValor(nNumero)}) ||
        q.nRows() == 0)
        return 0;
    return int(q.valor(0, 0).toDecimal().toLongLong());
}

// Inside a transaction the row stays locked until commit or rollback. A missing row or a failed
// query gives lExiste false with every other field at its default.
TEstadoVto TMantPadreCobPag::leerVtoBloqueado(const TClaveVto& k) const
{
    TEstadoVto e;
    TQuery q(oCon_);
    if (!q.Query(textoSQLVto(), {tipodoc(), k.cSerie.trimmed(), TValor(k.nNumero), TValor(k.nVto)}) || q.nRows() == 0)
        return e;
    e.lExiste = true;
    e.nImporte = q.valor(0, 0).toDecimal();
    e.nCobrado = q.valor(0, 1).toDecimal();
    e.nPendiente = q.valor(0, 2).toDecimal();
    e.cNumdoc = q.valor(0, 3).toTexto().trimmed();
    e.cTipo = q.valor(0, 4).toTexto().trimmed();
    e.cCaja = q.valor(0, 5).toTexto().trimmed();
    e.cFpago = q.valor(0, 6).toTexto();
    e.cCodigo = q.valor(0, 7).toTexto().trimmed();
    e.cSitvto = q.valor(0, 8).toTexto();
    e.fVto = q.valor(0, 9).toFecha();
    e.nRemesa = q.valor(0, 10).toDecimal().toLongLong();
    return e;
}

// With no posting function set, posting counts as done.
bool TMantPadreCobPag::contabilizar(const QString& cSerie, qint64 nNumero)
{
    return !bContabilizar || bContabilizar(cSerie, nNumero);
}

bool TMantPadreCobPag::iniciaTransaccion()
{
    // Fails when there is no connection.
    return oCon_ && oCon_->BeginTrans();
}

// lOk false always rolls back and returns false. Otherwise the result is whatever the commit
// returns.
bool TMantPadreCobPag::finTransaccion(bool lOk)
{
    if (!lOk)
        oCon_->RollBack();
    const bool lHecho = lOk ? oCon_->EndTrans() : false;
    // What the postings refused (a closed year) or failed at, once.
    if (!oCon_->enTransaccion()) {
        oCon_->ShowErrores();
        oCon_->ShowMsgs();
    }
    return lHecho;
}

// Keys of the selected rows, in selection order. Indices outside aFilas are skipped.
QList<TMantPadreCobPag::TClaveVto> TMantPadreCobPag::clavesSeleccion() const
{
    QList<TClaveVto> a;
    for (int i : aSeleccion)
        if (i >= 0 && i < aFilas.size())
            a << TClaveVto{aFilas.at(i).cSerie, aFilas.at(i).nNumero, aFilas.at(i).nVto};
    return a;
}

// Takes the list by value and returns it sorted by series, then number, then due.
QList<TMantPadreCobPag::TClaveVto> TMantPadreCobPag::enOrdenDeBloqueo(QList<TClaveVto> a)
{
    std::sort(a.begin(), a.end(), [](const TClaveVto& x, const TClaveVto& y) {
        return std::tie(x.cSerie, x.nNumero, x.nVto) < std::tie(y.cSerie, y.nNumero, y.nVto);
    });
    return a;
}

// Stops at the first invoice that fails to post; the caller's transaction then rolls back.
bool TMantPadreCobPag::contabilizarFacturas(const QList<TClaveVto>& aVtos)
{
    // Each invoice once, however many of its dues changed.
    QSet<QPair<QString, qint64>> aHechas;
    for (const TClaveVto& k : aVtos) {
        if (aHechas.contains({k.cSerie, k.nNumero}))
            continue;
        aHechas.insert({k.cSerie, k.nNumero});
        if (!contabilizar(k.cSerie, k.nNumero))
            return false;
    }
    return true;
}

// Reloading also clears the selection, because loadBrowse empties aSeleccion.
void TMantPadreCobPag::recargar()
{
    olvidarVista();
    loadBrowse();
}

// Pays in full every listed due in one transaction, locking, checking and writing all of them or
// none. cMotivo receives the message of the first check that fails. lConDocumento lets dues that
// already carry a document through.
bool TMantPadreCobPag::cobrarVtos(const QList<TClaveVto>& aVtos, const TDatosCobro& d, bool lConDocumento,
                                  QString* cMotivo)
{
    if (aVtos.isEmpty())
        return false;
    // Always in the same order, so that two terminals locking several dues
    // never wait for each other in a circle.
    const QList<TClaveVto> a = enOrdenDeBloqueo(aVtos);
    // The keys go as three arrays: one statement locks and reads every due
    // (in key order) and one writes every payment row, however many dues.
    QStringList aSeries, aNumeros, aVtosNum;
    // Each series is quoted and escaped for a PostgreSQL array literal, so A"1 becomes "A\"1". For
    // example, dues A/12/1 and A/12/2 give $2 {"A","A"}, $3 {12,12} and $4 {1,2}.
    for (const TClaveVto& k : a) {
        QString c = k.cSerie.trimmed();
        c.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        aSeries << QStringLiteral("\"") + c + QStringLiteral("\"");
        aNumeros << QString::number(k.nNumero);
        aVtosNum << QString::number(k.nVto);
    }
    auto lista = [](const QStringList& l) { return TValor(QStringLiteral("{") + l.join(u',') + QStringLiteral("}")); };
    const TValor vSeries = lista(aSeries);
    const TValor vNumeros = lista(aNumeros);
    const TValor vVtos = lista(aVtosNum);
    // unnest over three arrays pairs their elements position by position into rows, so each key
    // becomes one (series, number, due) tuple.
    const QString cClaves = QStringLiteral(
        "(seriefac, numfac, nvto) IN (SELECT * FROM unnest($2::text[], $3::numeric[], $4::numeric[]))");
    if (!iniciaTransaccion())
        return false;
    TQuery q(oCon_);
    bool lOk = q.Query(QStringLiteral("SELECT ptspend, numdoc, nremesa FROM vencimientos WHERE tipodoc = $1 AND ") +
                           cClaves + QStringLiteral(" ORDER BY seriefac, numfac, nvto FOR UPDATE"),
                       {tipodoc(), vSeries, vNumeros, vVtos});
    // Fewer rows than keys also happens when a key appears twice, since IN matches each row once.
    if (lOk && q.nRows() != a.size()) {
        // A due that is gone (or stands twice in the list).
        if (cMotivo)
            *cMotivo = oTextos.cYaCobrado;
        lOk = false;
    }
    // Under the lock, every due must still be pending, must carry no document unless lConDocumento
    // is set, and on the collections side must not be in a remittance. The remittance message is
    // used only on the collections side.
    for (int i = 0; lOk && i < q.nRows(); ++i) {
        const TDecimal nPendiente = q.valor(i, 0).toDecimal();
        const QString cNumdoc = q.valor(i, 1).toTexto().trimmed();
        const qint64 nRemesa = q.valor(i, 2).toDecimal().toLongLong();
        if (nPendiente.isZero()) {
            if (cMotivo)
                *cMotivo = oTextos.cYaCobrado;
            lOk = false;
        } else if ((!lConDocumento && !cNumdoc.isEmpty()) || (!lPagos_ && nRemesa > 0)) {
            if (cMotivo)
                *cMotivo = nRemesa > 0 && !lPagos_ ? MSG_REMESA : oTextos.cConDocumento;
            lOk = false;
        }
    }
    // Each due its pending amount as it stands now, under the lock; with the
    // time it was entered, as every payment row has (a cash close places
    // the rows of its days by it).
    if (lOk)
        lOk = q.Query(QStringLiteral("INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, fechacob, ptsvto, ptscobra, "
                                     "ccaja, document, observa, modulo, contabil, ccclipro, hora) SELECT tipodoc, seriefac, "
                                     "numfac, nvto, $5, ptsvto, ptspend, $6, $7, $8, '', 'N', btrim(ccclipro), $9 FROM "
                                     "vencimientos WHERE tipodoc = $1 AND ") +
                          cClaves + QStringLiteral(" ORDER BY seriefac, numfac, nvto"),
                      {tipodoc(), vSeries, vNumeros, vVtos, d.fFecha, d.cCaja.left(9), d.cDocumento.left(10),
                       d.cObserva.left(50), HORAACTUAL()});
    // Posting runs only when the writes succeeded, and inside the same transaction, so a posting
    // failure also undoes the payment rows.
    return finTransaccion(lOk && contabilizarFacturas(a));
}

// On the payments side, several selected dues go to pagarMultiDoc; otherwise exactly one must be
// selected. The in-memory checks run before the dialog. The dialog starts from the due's values,
// with its series as the document, and a return of 1 means accept. cobrarVtos then checks again
// under the lock.
bool TMantPadreCobPag::cobrar()
{
    if (aSeleccion.size() > 1 && lPagos_)
        return pagarMultiDoc();
    if (aSeleccion.size() != 1) {
        MSGALERT(oTextos.cDebeElegirUno, TITULO_ATENCION);
        return false;
    }
    if (!checkIsRemesa() || !checkIsFraTPV() || !checkIsCobroDocumento())
        return false;
    const TVtoCobPag* r = createMemFromBrowseLine(0);
    if (!r)
        return false;
    // The row in memory may be stale; cobrarVtos repeats this check on the locked row.
    if (r->nPendiente.isZero()) {
        MSGALERT(oTextos.cYaCobrado, TITULO_ATENCION);
        return false;
    }
    QVariantMap m{{QStringLiteral("modo"), lPagos_ ? QStringLiteral("pagar") : QStringLiteral("cobrar")},
                  {QStringLiteral("tercero"), r->cCodigo + QStringLiteral(" - ") + r->cRsocial},
                  {QStringLiteral("vencimiento"), r->cSerie + QStringLiteral(" / ") + QString::number(r->nNumero) +
                                                      QStringLiteral(" / ") + QString::number(r->nVto)},
                  {QStringLiteral("importe"), QVariant::fromValue(r->nImporte)},
                  {QStringLiteral("cobrado"), QVariant::fromValue(r->nCobrado)},
                  {QStringLiteral("pendiente"), QVariant::fromValue(r->nPendiente)},
                  {QStringLiteral("fecha"), r->fVto},
                  {QStringLiteral("ccaja"), r->cCaja},
                  {QStringLiteral("documento"), r->cSerie}};
    if (UI().dialogo(DLG_COBRAR, m) != 1)
        return false;
    const TDatosCobro d{m.value(QStringLiteral("fecha")).toDate(), m.value(QStringLiteral("ccaja")).toString(),
                        m.value(QStringLiteral("documento")).toString().trimmed(),
                        m.value(QStringLiteral("observa")).toString().trimmed()};
    QString cMotivo;
    const bool lOk = cobrarVtos({TClaveVto{r->cSerie, r->nNumero, r->nVto}}, d, false, &cMotivo);
    // Reloaded whether or not the payment went through, so the grid shows the stored state.
    recargar();
    if (!lOk) {
        if (!cMotivo.isEmpty())
            MSGALERT(cMotivo, TITULO_ATENCION);
        return false;
    }
    MSGINFO(oTextos.cCobroOk, TITULO_INFORMACION);
    return true;
}

// Checks every selected due in memory and adds up their amounts for the dialog. The dialog starts
// with today's date and the cash box and series of the first selected due. cobrarVtos then pays
// them all together. On failure the grid is reloaded.
bool TMantPadreCobPag::pagarMultiDoc()
{
    TDecimal nImporte, nPagado;
    for (int n = 0; n < aSeleccion.size(); ++n) {
        const TVtoCobPag* r = createMemFromBrowseLine(n);
        if (!r)
            return false;
        if (r->nPendiente.isZero()) {
            MSGALERT(QStringLiteral("El vencimiento ya está pagado, no se puede volver a pagar.\r\n") + textoVto(*r),
                     TITULO_ATENCION);
            return false;
        }
        if (!r->cNumdoc.isEmpty()) {
            MSGALERT(oTextos.cConDocumento + QStringLiteral("\r\n") + textoVto(*r), TITULO_ATENCION);
            return false;
        }
        nImporte += r->nImporte;
        nPagado += r->nCobrado;
    }
    QVariantMap m{{QStringLiteral("modo"), QStringLiteral("multi")},
                  {QStringLiteral("tercero"), QStringLiteral("Múltiples pagos a proveedores")},
                  {QStringLiteral("vencimiento"), QStringLiteral("VARIOS")},
                  {QStringLiteral("importe"), QVariant::fromValue(nImporte)},
                  {QStringLiteral("cobrado"), QVariant::fromValue(nPagado)},
                  {QStringLiteral("pendiente"), QVariant::fromValue(nImporte - nPagado)},
                  {QStringLiteral("fecha"), TReloj::hoy()},
                  {QStringLiteral("ccaja"), aFilas.at(aSeleccion.first()).cCaja},
                  {QStringLiteral("documento"), aFilas.at(aSeleccion.first()).cSerie}};
    if (UI().dialogo(DLG_COBRAR, m) != 1) {
        MSGALERT(MSG_MULTI_CANCELADO, TITULO_ATENCION);
        return false;
    }
    const TDatosCobro d{m.value(QStringLiteral("fecha")).toDate(), m.value(QStringLiteral("ccaja")).toString(),
                        m.value(QStringLiteral("documento")).toString().trimmed(),
                        m.value(QStringLiteral("observa")).toString().trimmed()};
    QString cMotivo;
    const bool lOk = cobrarVtos(clavesSeleccion(), d, false, &cMotivo);
    if (!lOk) {
        recargar();
        if (!cMotivo.isEmpty())
            MSGALERT(cMotivo, TITULO_ATENCION);
        return false;
    }
    MSGINFO(MSG_MULTI_OK, TITULO_INFORMACION);
    // After success the grid is emptied rather than reloaded, so no rows show until the next load.
    olvidarVista();
    aFilas.clear();
    aSeleccion.clear();
    return true;
}

// Undoes a collection or payment by deleting every payment row of the due, then posts its invoice
// again, all in one transaction. A due that is missing, or has nothing paid, gives cNadaCobrado;
// on the collections side, one in a remittance gives MSG_REMESA.
bool TMantPadreCobPag::delHistCob(const TClaveVto& k, QString* cMotivo)
{
    if (!iniciaTransaccion())
        return false;
    const TEstadoVto e = leerVtoBloqueado(k);
    // On the payments side the remittance number is not checked.
    bool lOk = e.lExiste && !e.nCobrado.isZero() && (lPagos_ || e.nRemesa == 0);
    if (!lOk && cMotivo)
        *cMotivo = e.nRemesa > 0 ? MSG_REMESA : oTextos.cNadaCobrado;
    if (lOk) {
        TQuery q(oCon_);
        lOk = q.Query(QStringLiteral("DELETE FROM histcobpag WHERE tipodoc = $1 AND seriefac = $2 AND numfac = $3 AND "
                                     "nvto = $4"),
                      {tipodoc(), k.cSerie, TValor(k.nNumero), TValor(k.nVto)});
    }
    lOk = lOk && contabilizar(k.cSerie, k.nNumero);
    return finTransaccion(lOk);
}

// Requires exactly one selected due with something paid. The question shows the third party, the
// due's key and its amount, and nothing changes unless the user confirms.
bool TMantPadreCobPag::desCobrar()
{
    if (aSeleccion.size() != 1) {
        MSGALERT(oTextos.cDebeElegirUnoDeshacer, TITULO_ATENCION);
        return false;
    }
    if (!checkIsRemesa() || !checkIsFraTPV())
        return false;
    const TVtoCobPag* r = createMemFromBrowseLine(0);
    if (!r)
        return false;
    if (r->nCobrado.isZero()) {
        MSGALERT(oTextos.cNadaCobrado, TITULO_ATENCION);
        return false;
    }
    const QString cPregunta = oTextos.cDeshacerPregunta + r->cCodigo + QStringLiteral(" - ") + r->cRsocial +
                              QStringLiteral("\r\nY número de Vencimiento: ") + r->cSerie + QStringLiteral(" / ") +
                              QString::number(r->nNumero) + QStringLiteral(" / ") + QString::number(r->nVto) +
                              QStringLiteral("\r\nDe importe: ") + TRANSFORMNUM(r->nImporte, kMascaraImporte) +
                              QStringLiteral(" ");
    if (!MSGNOYES(cPregunta, TITULO_DECIDA))
        return false;
    QString cMotivo;
    const bool lOk = delHistCob(TClaveVto{r->cSerie, r->nNumero, r->nVto}, &cMotivo);
    recargar();
    if (!lOk && !cMotivo.isEmpty())
        MSGALERT(cMotivo, TITULO_ATENCION);
    return lOk;
}

// Every selected due must be wholly pending (something pending and nothing paid), must not be in a
// remittance, and must belong to the same third party as the first. When more than one is
// selected, none may carry a document yet. The first rule broken decides the message.
bool TMantPadreCobPag::checkAsignar() const
{
    if (aSeleccion.isEmpty()) {
        MSGALERT(MSG_SELECCIONE, TITULO_ATENCION);
        return false;
    }
    const QString cPrimero = aFilas.value(aSeleccion.first()).cCodigo;
    for (int i : aSeleccion) {
        const TVtoCobPag& r = aFilas.at(i);
        if (r.nPendiente.isZero() || !r.nCobrado.isZero()) {
            MSGALERT(oTextos.cNoTotalmentePendiente, TITULO_ATENCION);
            return false;
        }
        if (r.nRemesa > 0) {
            MSGALERT(MSG_ASIGNA_REMESADO + QStringLiteral("\r\nVencimiento: ") + r.cSerie + u'/' +
                         QString::number(r.nNumero).rightJustified(6, u' ') + u'V' + QString::number(r.nVto),
                     TITULO_ATENCION);
            return false;
        }
        if (r.cCodigo != cPrimero) {
            MSGALERT(oTextos.cDistintoTercero, TITULO_ATENCION);
            return false;
        }
        if (aSeleccion.size() > 1 && !r.cNumdoc.isEmpty()) {
            MSGALERT(MSG_ASIGNA_MULTI_CON_DOC, TITULO_ATENCION);
            return false;
        }
    }
    return true;
}

// Locks and rechecks each selected due in key order and stops at the first that fails. After all
// are written, posts each invoice once.
bool TMantPadreCobPag::asignaDocCobroVto(const QString& cTipo, const QDate& fDoc, const QString& cCaja,
                                         const QString& cNumdoc, QString* cMotivo)
{
    const QList<TClaveVto> a = enOrdenDeBloqueo(clavesSeleccion());
    if (!iniciaTransaccion())
        return false;
    bool lOk = true;
    for (const TClaveVto& k : a) {
        const TEstadoVto e = leerVtoBloqueado(k);
        if (!e.lExiste || e.nPendiente.isZero() || !e.nCobrado.isZero() || e.nRemesa > 0) {
            if (cMotivo)
                *cMotivo = e.nRemesa > 0 ? MSG_ASIGNA_REMESADO : oTextos.cNoTotalmentePendiente;
            lOk = false;
            break;
        }
        TQuery q(oCon_);
        // The due's date becomes the document's date. The type keeps only its letter, and descobro
        // takes the type's name cut to 12 characters.
        lOk = q.Query(QStringLiteral("UPDATE vencimientos SET tipocobr = $5, fvto = $6, ccaja = $7, numdoc = $8, "
                                     "descobro = $9 WHERE tipodoc = $1 AND seriefac = $2 AND numfac = $3 AND nvto = $4"),
                      {tipodoc(), k.cSerie, TValor(k.nNumero), TValor(k.nVto), cTipo.left(1), fDoc, cCaja.left(9),
                       cNumdoc.left(7), nombreTipo(cTipo).left(12)});
        if (!lOk)
            break;
    }
    return finTransaccion(lOk && contabilizarFacturas(a));
}

// For one due the dialog starts from its own type, date, cash box, document and amounts. For
// several it starts from today, an empty document, and the sum of pending amounts as both amount
// and pending; checkAsignar has let through only dues with nothing paid.
bool TMantPadreCobPag::asignaDocCobro()
{
    if (!checkIsRemesa() || !checkIsFraTPV() || !checkAsignar())
        return false;
    const bool lMulti = aSeleccion.size() > 1;
    const TVtoCobPag& r = aFilas.at(aSeleccion.first());
    QVariantMap m{{QStringLiteral("multiple"), lMulti},
                  {QStringLiteral("tipo"), r.cTipo},
                  {QStringLiteral("fecha"), lMulti ? TReloj::hoy() : r.fVto},
                  {QStringLiteral("ccaja"), r.cCaja},
                  {QStringLiteral("numdoc"), lMulti ? QString() : r.cNumdoc},
                  {QStringLiteral("importe"), QVariant::fromValue(lMulti ? sumaSeleccion() : r.nImporte)},
                  {QStringLiteral("pendiente"), QVariant::fromValue(lMulti ? sumaSeleccion() : r.nPendiente)}};
    if (UI().dialogo(DLG_ASIGNA_DOC, m) != 1)
        return false;
    QString cMotivo;
    const bool lOk = asignaDocCobroVto(m.value(QStringLiteral("tipo")).toString(), m.value(QStringLiteral("fecha")).toDate(),
                                       m.value(QStringLiteral("ccaja")).toString(),
                                       m.value(QStringLiteral("numdoc")).toString().trimmed(), &cMotivo);
    recargar();
    if (!lOk) {
        if (!cMotivo.isEmpty())
            MSGALERT(cMotivo, TITULO_ATENCION);
        return false;
    }
    MSGINFO(MSG_ASIGNA_OK, TITULO_INFORMACION);
    return true;
}

// A split needs something still pending and no document on the due.
bool TMantPadreCobPag::checkPartir(const TVtoCobPag& r) const
{
    if (r.nPendiente.isZero()) {
        MSGALERT(oTextos.cPartirNoPendiente, TITULO_ATENCION);
        return false;
    }
    if (!r.cNumdoc.isEmpty()) {
        MSGALERT(MSG_PARTIR_DOC, TITULO_ATENCION);
        return false;
    }
    return true;
}

// Requires exactly two dues of the same invoice, both pending and without a document, one of which
// is the invoice's last due as stored now. For example, with dues 1, 2 and 3, joining 2 and 3
// passes but joining 1 and 2 is refused.
bool TMantPadreCobPag::checkUnir() const
{
    if (aSeleccion.size() != 2) {
        MSGALERT(MSG_UNIR_DOS, TITULO_ATENCION);
        return false;
    }
    const TVtoCobPag& a = aFilas.at(aSeleccion.at(0));
    const TVtoCobPag& b = aFilas.at(aSeleccion.at(1));
    for (const TVtoCobPag* r : {&a, &b}) {
        if (r->nPendiente.isZero()) {
            MSGALERT(oTextos.cUnirNoPendiente, TITULO_ATENCION);
            return false;
        }
        if (!r->cNumdoc.isEmpty()) {
            MSGALERT(MSG_UNIR_DOC, TITULO_ATENCION);
            return false;
        }
    }
    if (a.cSerie != b.cSerie || a.nNumero != b.nNumero) {
        MSGALERT(MSG_UNIR_FRA, TITULO_ATENCION);
        return false;
    }
    const int nUltimo = getLastVtoFra(a.cSerie, a.nNumero);
    if (a.nVto != nUltimo && b.nVto != nUltimo) {
        MSGALERT(MSG_UNIR_ULTIMO, TITULO_ATENCION);
        return false;
    }
    return true;
}

// Cuts the due down to nImporte and adds a new due for the rest. The new due gets the next number,
// the same date, form, third party, cash box and type, situation 'P' and nothing paid. For
// example, a due of 1000 with 300 paid, split at 400, becomes 400 with 100 pending, and the new
// due is 600 with 600 pending.
bool TMantPadreCobPag::partirVto(const TVtoCobPag& r, const TDecimal& nImporte, QString* cMotivo)
{
    if (!iniciaTransaccion())
        return false;
    TQuery q(oCon_);
    // Every due of the invoice is locked: the new due number is the highest + 1.
    bool lOk = q.Query(QStringLiteral("SELECT nvto FROM vencimientos WHERE tipodoc = $1 AND seriefac = $2 AND numfac = "
                                      "$3 ORDER BY nvto FOR UPDATE"),
                       {tipodoc(), r.cSerie, TValor(r.nNumero)});
    const TEstadoVto e = lOk ? leerVtoBloqueado(TClaveVto{r.cSerie, r.nNumero, r.nVto}) : TEstadoVto{};
    // Rechecked on the locked row. The kept part must be positive, at least what is already paid,
    // and less than the whole amount; otherwise the row has changed since it was shown.
    if (lOk && (!e.lExiste || e.nPendiente.isZero() || !e.cNumdoc.isEmpty() || nImporte < e.nCobrado ||
                nImporte.sign() <= 0 || nImporte >= e.nImporte)) {
        if (cMotivo)
            *cMotivo = MSG_CAMBIADO;
        lOk = false;
    }
    // The new due number is one above the highest due of the invoice, read after the lock.
    const int nNuevo = lOk ? getLastVtoFra(r.cSerie, r.nNumero) + 1 : 0;
    if (lOk)
        lOk = q.Query(QStringLiteral("UPDATE vencimientos SET ptsvto = $5, ptspend = $5 - ptscobra WHERE tipodoc = $1 "
                                     "AND seriefac = $2 AND numfac = $3 AND nvto = $4"),
                      {tipodoc(), r.cSerie, TValor(r.nNumero), TValor(r.nVto), nImporte});
    if (lOk) {
        const TDecimal nResto = e.nImporte - nImporte;
        lOk = q.Query(QStringLiteral("INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, fpago, "
                                     "ptscobra, ccclipro, ccaja, sitvto, observa, ptspend, tipocobr, descobro, numdoc, "
                                     "nremesa) VALUES ($1, $2, $3, $4, $5, $6, $7, 0, $8, $9, 'P', $10, $6, $11, $12, '', "
                                     "0)"),
                      {tipodoc(), r.cSerie, TValor(r.nNumero), TValor(nNuevo), e.fVto, nResto, e.cFpago, e.cCodigo,
                       e.cCaja, OBSERVA_PARTIDO, e.cTipo, nombreTipo(e.cTipo).left(12)});
    }
    lOk = lOk && contabilizar(r.cSerie, r.nNumero);
    return finTransaccion(lOk);
}

// After the swap, a is the lower due and b the higher, which must still be the invoice's last. For
// example, due 2 of 500 with 100 paid joined with due 3 of 300 with 50 paid: due 3's payment rows
// move to due 2, which then has 150 paid. Due 2 becomes 800 with 650 pending, and due 3 is
// deleted.
bool TMantPadreCobPag::unirVto(QString* cMotivo)
{
    TVtoCobPag a = aFilas.at(aSeleccion.at(0));
    TVtoCobPag b = aFilas.at(aSeleccion.at(1));
    if (b.nVto < a.nVto)
        std::swap(a, b);
    if (!iniciaTransaccion())
        return false;
    TQuery q(oCon_);
    bool lOk = q.Query(QStringLiteral("SELECT nvto FROM vencimientos WHERE tipodoc = $1 AND seriefac = $2 AND numfac = "
                                      "$3 ORDER BY nvto FOR UPDATE"),
                       {tipodoc(), a.cSerie, TValor(a.nNumero)});
    const TEstadoVto ea = leerVtoBloqueado(TClaveVto{a.cSerie, a.nNumero, a.nVto});
    const TEstadoVto eb = leerVtoBloqueado(TClaveVto{b.cSerie, b.nNumero, b.nVto});
    if (lOk && (!ea.lExiste || !eb.lExiste || ea.nPendiente.isZero() || eb.nPendiente.isZero() ||
                !ea.cNumdoc.isEmpty() || !eb.cNumdoc.isEmpty() || getLastVtoFra(b.cSerie, b.nNumero) != b.nVto)) {
        if (cMotivo)
            *cMotivo = MSG_CAMBIADO;
        lOk = false;
    }
    // The payments of the higher due move to the lower one (the table's
    // trigger carries their amounts along), then it takes the higher's
    // amount and the higher goes.
    if (lOk)
        lOk = q.Query(QStringLiteral("UPDATE histcobpag SET nvto = $4 WHERE tipodoc = $1 AND seriefac = $2 AND numfac = "
                                     "$3 AND nvto = $5"),
                      {tipodoc(), a.cSerie, TValor(a.nNumero), TValor(a.nVto), TValor(b.nVto)});
    // In an UPDATE every right-hand side reads the row's old values, so ptspend uses ptsvto before
    // the addition.
    if (lOk)
        lOk = q.Query(QStringLiteral("UPDATE vencimientos SET ptsvto = ptsvto + $5, ptspend = ptsvto + $5 - ptscobra "
                                     "WHERE tipodoc = $1 AND seriefac = $2 AND numfac = $3 AND nvto = $4"),
                      {tipodoc(), a.cSerie, TValor(a.nNumero), TValor(a.nVto), eb.nImporte});
    // The payment rows were moved before this delete, so none still names the deleted due.
    if (lOk)
        lOk = q.Query(QStringLiteral("DELETE FROM vencimientos WHERE tipodoc = $1 AND seriefac = $2 AND numfac = $3 AND "
                                     "nvto = $4"),
                      {tipodoc(), b.cSerie, TValor(b.nNumero), TValor(b.nVto)});
    lOk = lOk && contabilizar(a.cSerie, a.nNumero);
    return finTransaccion(lOk);
}

// One selected due is split; otherwise the join path runs, which checkUnir limits to exactly two.
// Permission "M" may not split. The split dialog starts with the amount already paid as the part
// to keep.
bool TMantPadreCobPag::partirUnir()
{
    if (aSeleccion.isEmpty()) {
        // With nothing selected, position 0 is always invalid, so this only shows the alert.
        createMemFromBrowseLine(0); // "Por favor, seleccione una línea válida"
        return false;
    }
    if (!checkIsRemesa() || !checkIsFraTPV())
        return false;
    if (aSeleccion.size() == 1) {
        const TVtoCobPag r = aFilas.at(aSeleccion.first());
        if (!checkPartir(r))
            return false;
        if (cPermiso.trimmed().toUpper() == u"M") {
            MSGALERT(MSG_PARTIR_SIN_PERMISO, TITULO_NO_PERMITIDA);
            return false;
        }
        QVariantMap m{{QStringLiteral("vencimiento"), r.cSerie + QStringLiteral(" / ") + QString::number(r.nNumero) +
                                                          QStringLiteral(" / ") + QString::number(r.nVto)},
                      {QStringLiteral("importe"), QVariant::fromValue(r.nImporte)},
                      {QStringLiteral("cobrado"), QVariant::fromValue(r.nCobrado)},
                      {QStringLiteral("pendiente"), QVariant::fromValue(r.nPendiente)},
                      {QStringLiteral("partir"), QVariant::fromValue(r.nCobrado)}};
        if (UI().dialogo(DLG_PARTIR, m) != 1)
            return false;
        const TDecimal nImporte = m.value(QStringLiteral("partir")).value<TDecimal>();
        // For example, with an amount of 1000 and 300 paid, any value from 300 up to less than
        // 1000 passes. 0, 1000 or 250 is refused, and the message shows both parts.
        if (nImporte < r.nCobrado || nImporte.sign() <= 0 || nImporte >= r.nImporte) {
            MSGALERT(MSG_PARTIR_IMPOSIBLE + QStringLiteral("\r\n") + importeTexto(nImporte) + QStringLiteral(" y ") +
                         importeTexto(r.nImporte - nImporte),
                     TITULO_ERROR);
            return false;
        }
        QString cMotivo;
        const bool lOk = partirVto(r, nImporte, &cMotivo);
        recargar();
        if (!lOk && !cMotivo.isEmpty())
            MSGALERT(cMotivo, TITULO_ATENCION);
        return lOk;
    }
    if (!checkUnir())
        return false;
    // Copies are taken because recargar replaces aFilas.
    const TVtoCobPag a = aFilas.at(aSeleccion.at(0));
    const TVtoCobPag b = aFilas.at(aSeleccion.at(1));
    QString cMotivo;
    const bool lOk = unirVto(&cMotivo);
    recargar();
    if (!lOk) {
        if (!cMotivo.isEmpty())
            MSGALERT(cMotivo, TITULO_ATENCION);
        return false;
    }
    // The joined row stays selected.
    const int nVto = std::min(a.nVto, b.nVto);
    // The joined due keeps the lower number and is found after the reload by its key.
    for (int i = 0; i < aFilas.size(); ++i)
        if (aFilas.at(i).cSerie == a.cSerie && aFilas.at(i).nNumero == a.nNumero && aFilas.at(i).nVto == nVto) {
            aSeleccion = {i};
            nFilaActual = i;
        }
    return true;
}

// Toggles the grid between only the selected rows and every row, with aBrwOriginal holding the
// full list meanwhile. Going in, the selection is renumbered 0 to n-1. Going out, each selected
// row is mapped back by its series, number and due. Bands are recomputed because the visible rows
// change.
void TMantPanelPrevPag::verSelecOnOff()
{
    if (!lverSelec) {
        aBrwOriginal = aFilas;
        QList<TVtoCobPag> a;
        QList<int> s;
        for (int i : aSeleccion)
            if (i >= 0 && i < aFilas.size()) {
                s << a.size();
                a << aFilas.at(i);
            }
        aFilas = a;
        aSeleccion = s;
        lverSelec = true;
    } else {
        // Back to every row, keeping the selection.
        QList<int> s;
        for (int i : aSeleccion) {
            const TVtoCobPag& r = aFilas.at(i);
            for (int j = 0; j < aBrwOriginal.size(); ++j)
                if (aBrwOriginal.at(j).cSerie == r.cSerie && aBrwOriginal.at(j).nNumero == r.nNumero &&
                    aBrwOriginal.at(j).nVto == r.nVto)
                    s << j;
        }
        aFilas = aBrwOriginal;
        aSeleccion = s;
        lverSelec = false;
    }
    setColorFraVtos();
}
