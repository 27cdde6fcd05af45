#include "production/TMantScanPedidosZadivid.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/TBascula.h"
#include "devices/THardware.h"
#include "devices/TPesadaBascula.h"
#include "documents/TMantPartesAuto.h"
#include "masterdata/TCodigoBarras.h"
#include "masterdata/TMantLoteSelec.h"
#include "production/TDialogosFabrica.h"
#include "production/TEtiquetaFabrica.h"
#include "sales/TGenAlbcli.h"
#include "sales/TMantPrecli.h"
#include "shell/TPublic.h"

namespace {

// The session lock of an order being served: a 64-bit key of its own name,
// made as the program makes every named advisory lock (whatever the size of
// the order's id, and apart from the locks of other tables).
long long claveBloqueo(qint64 nId)
{
    // The key depends only on the id, so every terminal computes the same key for the same order;
    // that is what makes pg_try_advisory_lock in bloqueoSesion exclusive between terminals.
    return TPGconnection::claveAsesor(QStringLiteral("fabricar.precli.") + QString::number(nId));
}

// filaDe reads these columns by position, so the two must keep the same 25 columns in the same
// order. upper() and trim() normalise tipomov and sacogranel so they can be compared with literals
// such as 'LIN' or 'K'.
const QString COLUMNAS = QStringLiteral(
    "id, upper(trim(tipomov)), linea, numfac, lineapre, numalb, trim(codart), trim(concepto), alm, "
    "cantidad, servido, largo, unidades, precio, pesotara, tkilos, upper(trim(sacogranel)), trim(numlotei), "
    "trim(numlotep), trim(escanda), lnomprima, fcaduca, dto, iva, trim(tipotara)");

// A running index i walks the row in COLUMNAS order. QList::value returns a default TValor past
// the end, so a short row yields empty texts and zero numbers instead of failing.
TFilaFab filaDe(const QList<TValor>& r)
{
    TFilaFab f;
    int i = 0;
    // t reads a text and trims it once more; n reads a decimal. Each call advances i, so the order
    // of the assignments below is the column order.
    auto t = [&] { return r.value(i++).toTexto().trimmed(); };
    auto n = [&] { return r.value(i++).toDecimal(); };
    // Integer columns arrive as decimals and are narrowed through toLongLong; linea, numfac,
    // lineapre and numalb are then cut to int.
    f.id = n().toLongLong();
    f.tipomov = t();
    f.linea = int(n().toLongLong());
    f.numfac = int(n().toLongLong());
    f.lineapre = int(n().toLongLong());
    f.numalb = int(n().toLongLong());
    f.codart = t();
    f.concepto = t();
    // alm is read without trimming, unlike the other texts.
    f.alm = r.value(i++).toTexto();
    f.cantidad = n();
    f.servido = n();
    f.largo = n();
    f.unidades = n();
    f.precio = n();
    f.pesotara = n();
    f.tkilos = n();
    f.sacogranel = t();
    f.numlotei = t();
    f.numlotep = t();
    f.escanda = t();
    f.lnomprima = r.value(i++).toLogico();
    f.fcaduca = r.value(i++).toFecha();
    f.dto = n();
    f.iva = n();
    f.tipotara = t();
    return f;
}

// What is left of the order for a sub-line split off l: never below zero
// (labels may weigh more than was ordered).
TDecimal restoPedido(const TFilaFab& l)
{
    // Example: cantidad 10 and servido 4 give 6; cantidad 10 and servido 12 give -2, which is
    // returned as 0.
    const TDecimal n = l.cantidad - l.servido;
    return n < TDecimal(0) ? TDecimal(0) : n;
}

TValor fecha(const QDate& d)
{
    // An invalid QDate, such as the one calcMateriaPrima sets on rows with nothing served, is
    // written as an empty TValor instead of a date.
    return d.isValid() ? TValor(d) : TValor();
}

} // namespace

// The terminal name is trimmed because every precli query compares it with trim(nseriepc).
TMantScanPedidosZadivid::TMantScanPedidosZadivid(TPGconnection* oCon, const QString& cTerminal)
    : oCon_(oCon)
    , cTerminal_(cTerminal.trimmed())
{
}

// Teardown only happens when lSoltarAlTerminar is set. The order being served is given back first,
// then any session lock still held is dropped; after unLockPedido that second call finds
// nIdBloqueo_ already 0 and does nothing.
TMantScanPedidosZadivid::~TMantScanPedidosZadivid()
{
    if (!lSoltarAlTerminar)
        return;
    if (lSirviendo)
        unLockPedido();
    soltarSesion();
}

// These are parameters $1 to $3 of every working-copy query; callers append their own values,
// which then become $4, $5 and so on.
QList<TValor> TMantScanPedidosZadivid::claveOrden() const
{
    return {TValor(oActual.tipodoc), TValor(oActual.seriepre), TValor(oActual.numpre)};
}

// ------------------------------------------------------------------ the list

bool TMantScanPedidosZadivid::onInitServir()
{
    WAITON(MSG_INICIANDO);
    // Working rows whose order has left precli are removed before the list is read.
    limpiaHuerfanos();
    UI().waitTitulo(MSG_CARGANDO_CONFIG);
    UI().waitTitulo(MSG_CARGANDO);
    const bool lOk = loadPedidosFabricar();
    UI().waitTitulo(MSG_CONFIGURANDO);
    WAITOFF();
    // The first order is selected, or none when the list is empty.
    nPedido = aPedidos.isEmpty() ? -1 : 0;
    return lOk;
}

// Returns how many working rows were deleted, or 0 in read-only mode (lConsulta) or when the
// DELETE fails.
int TMantScanPedidosZadivid::limpiaHuerfanos()
{
    if (lConsulta)
        return 0;
    if (!oCon_->exec(QStringLiteral("DELETE FROM lineasdocfabricatemp t WHERE NOT EXISTS (SELECT 1 FROM precli p "
                                    "WHERE p.tipodoc = t.tipodoc AND p.seriepre = t.seriepre AND p.numpre = t.numpre)")))
        return 0;
    return int(oCon_->query().nRowsAffected());
}

// Rebuilds the list from scratch and is called after nearly every action. It gives back what this
// terminal held, drops its lock and serving state, reads the orders by date and then id, and
// builds a working copy for each order that has not started (empty estadofab).
bool TMantScanPedidosZadivid::loadPedidosFabricar()
{
    // What this terminal held is free again, for every terminal and for the
    // manufacturing-order screen.
    if (!lConsulta)
        oCon_->exec(QStringLiteral("UPDATE precli SET nseriepc = '', marcapre = 'F' WHERE trim(nseriepc) = $1 "
                                   "AND marcapre IN ('F', 'O')"),
            {TValor(cTerminal_)});
    // The UPDATE above freed the rows in precli; the session lock is released here to match, and
    // the serving state below is cleared with it.
    soltarSesion();
    lSirviendo = false;
    nIdSirviendo_ = 0;
    aPedidos.clear();
    // Manufacturing orders (OF) have no customer, so they get an empty code and a fixed name
    // instead of the customer's.
    if (!oCon_->exec(QStringLiteral(
            "SELECT id, trim(coalesce(estadofab, '')), trim(coalesce(nseriepc, '')), ffaccl, trim(tipodoc), "
            "trim(seriepre), numpre, tcantcl, tfaccl, CASE WHEN tipodoc = 'OF' THEN '' ELSE trim(codigoc) END, "
            "CASE WHEN tipodoc = 'OF' THEN 'FABRICACION PROPIA' ELSE trim(rsocialc) END, coalesce(observa, '') "
            "FROM precli WHERE marcapre IN ('F', 'O') AND tipodoc IN ('PC', 'OF') ORDER BY ffaccl, id")))
        return false;
    for (const auto& r : oCon_->query().aRes()) {
        TPedidoFab p;
        p.id = r.value(0).toDecimal().toLongLong();
        p.estadofab = r.value(1).toTexto();
        p.nseriepc = r.value(2).toTexto();
        p.ffaccl = r.value(3).toFecha();
        p.tipodoc = r.value(4).toTexto();
        p.seriepre = r.value(5).toTexto();
        p.numpre = r.value(6).toDecimal().toLongLong();
        p.tcantcl = r.value(7).toDecimal();
        p.tfaccl = r.value(8).toDecimal();
        p.codigoc = r.value(9).toTexto();
        p.ordenante = r.value(10).toTexto();
        p.observa = r.value(11).toTexto();
        aPedidos << p;
    }
    // An empty list is not a failure: the user is told, nothing is selected, and true is returned.
    if (aPedidos.isEmpty()) {
        MSGINFO(MSG_SIN_PEDIDOS, TITULO_ATENCION);
        nPedido = -1;
        return true;
    }
    // The loop stops at the first copy that fails and reports false. In read-only mode no copy is
    // built.
    for (const TPedidoFab& p : aPedidos)
        if (!lConsulta && p.estadofab.isEmpty() && !copiaTrabajo(p))
            return false;
    // Keeps the selected index inside the list after the list has shrunk.
    if (nPedido < 0 || nPedido >= aPedidos.size())
        nPedido = 0;
    return true;
}

// Rebuilds an order's working copy from lineasdoc. With lTomado false, a row that no longer
// qualifies is skipped and still counts as success. With lTomado true, the order must still be
// this terminal's, otherwise false is returned.
bool TMantScanPedidosZadivid::copiaTrabajo(const TPedidoFab& p, bool lTomado)
{
    // The column list is computed once and kept in cColumnas_. It holds the columns the two tables
    // share, except id and testigo, in the working table's order, so the INSERT ... SELECT below
    // copies by name. When none are found, no copy is possible.
    if (cColumnas_.isEmpty()) {
        const TValor c = oCon_->valor(QStringLiteral(
            "SELECT string_agg(a.column_name, ',' ORDER BY a.ordinal_position) FROM information_schema.columns a "
            "JOIN information_schema.columns b ON (b.table_schema = a.table_schema AND b.table_name = 'lineasdoc' "
            "AND b.column_name = a.column_name) WHERE a.table_schema = current_schema() "
            "AND a.table_name = 'lineasdocfabricatemp' AND a.column_name NOT IN ('id', 'testigo')"));
        cColumnas_ = c.toTexto().trimmed();
        if (cColumnas_.isEmpty())
            return false;
    }
    const QList<TValor> k = {TValor(p.tipodoc), TValor(p.seriepre), TValor(p.numpre)};
    oCon_->BeginTrans();
    const qsizetype nErrores = oCon_->aErrores().size();
    // The list was read before: the order is held and looked at again here, so
    // that a copy that another terminal took meanwhile (and may be serving)
    // is never rebuilt under it. Held by this terminal it is ours to rebuild.
    if (!oCon_->exec(lTomado ? QStringLiteral("SELECT 1 FROM precli WHERE id = $1 AND trim(coalesce(nseriepc, '')) = $2 "
                                              "FOR UPDATE")
                             : QStringLiteral("SELECT 1 FROM precli WHERE id = $1 AND coalesce(estadofab, '') = '' "
                                              "AND trim(coalesce(nseriepc, '')) IN ('', $2) FOR UPDATE"),
            {TValor(p.id), TValor(cTerminal_)})) {
        // The locking SELECT itself failed, so the transaction is ended as failed.
        oCon_->TerminarTrans(false, nErrores);
        return false;
    }
    // No row matched: another terminal took or started the order after the list was read, or (with
    // lTomado) the order is no longer held here.
    if (oCon_->query().nRows() == 0) {
        oCon_->TerminarTrans(true, nErrores);
        return !lTomado;
    }
    // Deleting first lets the copy be rebuilt any number of times without duplicating rows. After
    // the copy, every row becomes a LIN row, is its own first sub-line (numfac 1), and remembers
    // its order line in lineapre.
    const bool lOk
        = oCon_->exec(QStringLiteral("DELETE FROM lineasdocfabricatemp WHERE tipodoc = $1 AND seriepre = $2 "
                                     "AND numpre = $3"),
              k)
        && oCon_->exec(QStringLiteral("INSERT INTO lineasdocfabricatemp (") + cColumnas_ + QStringLiteral(") SELECT ")
                  + cColumnas_
                  + QStringLiteral(" FROM lineasdoc WHERE tipodoc = $1 AND seriepre = $2 AND numpre = $3 "
                                   "ORDER BY linea, id"),
            k)
        && oCon_->exec(QStringLiteral("UPDATE lineasdocfabricatemp SET tipomov = 'LIN', numfac = 1, lineapre = linea "
                                      "WHERE tipodoc = $1 AND seriepre = $2 AND numpre = $3"),
            k);
    return oCon_->TerminarTrans(lOk, nErrores);
}

// ------------------------------------------------------------ taking orders

bool TMantScanPedidosZadivid::bloqueoSesion(qint64 nId)
{
    // Session advisory locks stack in PostgreSQL, so taking the same key twice would need two
    // unlocks. Asking again for the order already locked therefore returns at once.
    if (nIdBloqueo_ == nId)
        return true;
    // At most one lock is held: any lock on another order is given up before trying.
    soltarSesion();
    // The try form does not wait; it returns false when another session holds the key.
    const TValor v = oCon_->valor(QStringLiteral("SELECT pg_try_advisory_lock($1::bigint)"),
        {TValor(claveBloqueo(nId))});
    if (!v.toLogico())
        return false;
    nIdBloqueo_ = nId;
    return true;
}

void TMantScanPedidosZadivid::soltarSesion()
{
    // An nIdBloqueo_ of 0 means no lock is held.
    if (nIdBloqueo_ == 0)
        return;
    // The unlock result is not checked; the state is cleared in any case.
    oCon_->valor(QStringLiteral("SELECT pg_advisory_unlock($1::bigint)"), {TValor(claveBloqueo(nIdBloqueo_))});
    nIdBloqueo_ = 0;
}

// Claims an order in two steps that must both succeed: the session lock, then the precli marks.
// Read-only mode never claims. On success oActual takes the order with the same marks the row now
// has.
bool TMantScanPedidosZadivid::claim(const TPedidoFab& p, bool lMostrar)
{
    if (lConsulta)
        return false;
    // One statement decides: it changes the row only while no terminal holds it.
    bool lTomado = bloqueoSesion(p.id)
        && oCon_->exec(QStringLiteral("UPDATE precli SET estadofab = 'B', nseriepc = $1, marcapre = 'O' "
                                      "WHERE id = $2 AND marcapre IN ('F', 'O') AND trim(coalesce(nseriepc, '')) = '' "
                                      "RETURNING id"),
            {TValor(cTerminal_), TValor(p.id)})
        && oCon_->query().nRows() == 1;
    if (!lTomado) {
        // The lock was obtained but the row was held by someone else, so the lock is given back.
        if (nIdBloqueo_ == p.id)
            soltarSesion();
        if (lMostrar) {
            // The list is reloaded before the message so it shows the order's current holder.
            loadPedidosFabricar();
            MSGSTOP(MSG_OTRO_USUARIO, TIT_NO_PERMITIDA);
        }
        return false;
    }
    oActual = p;
    oActual.estadofab = QStringLiteral("B");
    oActual.nseriepc = cTerminal_;
    nIdSirviendo_ = p.id;
    lSirviendo = true;
    return true;
}

bool TMantScanPedidosZadivid::tomarPedido(const TPedidoFab& p)
{
    // Claims with feedback: on failure the list is refreshed and the user is told.
    return claim(p, true);
}

// Confirms that this terminal still owns the order it serves before a write. A lock that is still
// held answers at once; otherwise the lock is taken again and the precli row is checked. When the
// order has been lost, all serving state is cleared.
bool TMantScanPedidosZadivid::asegurarPedido()
{
    if (!lSirviendo || nIdSirviendo_ == 0)
        return false;
    // The connection reconnects on its own between operations, and the
    // session lock does not survive its old session: is it still held here?
    const long long nClave = claveBloqueo(nIdSirviendo_);
    // PostgreSQL shows a bigint advisory lock in pg_locks split in two: classid holds the high 32
    // bits, objid the low 32 bits, and objsubid is 1. For a key of 0x0000000500000007, that is
    // classid 5 and objid 7.
    if (!oCon_->exec(QStringLiteral("SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid() "
                                    "AND granted AND objsubid = 1 AND classid::bigint = (($1::bigint >> 32) & "
                                    "4294967295) AND objid::bigint = ($1::bigint & 4294967295)"),
            {TValor(nClave)}))
        return false; // the connection says why
    // Query failure returns false above without touching the serving state; only a confirmed loss
    // clears it.
    if (oCon_->query().nRows() > 0)
        return true;
    // Taken again, as long as the order is still this terminal's (an
    // administrator may have freed it meanwhile, and another terminal taken it).
    nIdBloqueo_ = 0;
    const bool lNuestro = bloqueoSesion(nIdSirviendo_)
        && oCon_->exec(QStringLiteral("SELECT 1 FROM precli WHERE id = $1 AND trim(coalesce(nseriepc, '')) = $2 "
                                      "AND marcapre = 'O'"),
            {TValor(nIdSirviendo_), TValor(cTerminal_)})
        && oCon_->query().nRows() == 1;
    if (lNuestro)
        return true;
    // The order is no longer this terminal's: everything on screen for it is dropped and the list
    // is reloaded.
    soltarSesion();
    lSirviendo = false;
    nIdSirviendo_ = 0;
    lEnvasandoMulti = false;
    lMPfull = false;
    aLineas.clear();
    aMP.clear();
    nLinea = nMP = -1;
    cTitulo.clear();
    loadPedidosFabricar();
    MSGSTOP(MSG_OTRO_USUARIO, TIT_NO_PERMITIDA);
    return false;
}

bool TMantScanPedidosZadivid::clickBtnServirPedido()
{
    const TPedidoFab* p = pedido();
    if (!p)
        return false;
    // An order whose working copy has no LIN rows is refused before it is claimed, so it is never
    // marked as in service.
    if (oCon_->valor(QStringLiteral("SELECT count(*) FROM lineasdocfabricatemp WHERE tipodoc = $1 AND seriepre = $2 "
                                    "AND numpre = $3 AND upper(tipomov) = 'LIN'"),
                 {TValor(p->tipodoc), TValor(p->seriepre), TValor(p->numpre)})
            .toDecimal()
            .isZero())
        return false;
    if (!tomarPedido(*p))
        return false;
    lEnvasandoMulti = false;
    // prepararLineas sets the weighing fields before loadLineas reads them; its result is not
    // checked.
    prepararLineas();
    loadLineas();
    // Selecting the first line also loads its raw materials, copying them from the recipe when
    // there are none yet.
    selectLinea(0);
    cTitulo = tituloPedido();
    return true;
}

QString TMantScanPedidosZadivid::tituloPedido() const
{
    return (oActual.isOrden() ? QStringLiteral("Orden de Fabricación: ") : QStringLiteral("Sirviendo Pedido: "))
        + identificacion();
}

QString TMantScanPedidosZadivid::identificacion() const
{
    // Example: seriepre A and numpre 12 give "A-12 Fecha: " followed by the DTOC form of ffaccl;
    // customer orders also get the customer's name.
    QString c = oActual.seriepre + u'-' + QString::number(oActual.numpre) + QStringLiteral(" Fecha: ")
        + DTOC(oActual.ffaccl);
    if (!oActual.isOrden())
        c += QStringLiteral(" Cliente: ") + oActual.ordenante;
    return c;
}

// Sets each LIN row's sacogranel and pesotara from the article's umedida. A leading K gives 'K',
// anything else 'U'. When characters 2 to 6 are all digits, pesotara is that number divided by
// 1000: "K250" gives K and 0.25, "K25X" gives K and 0, "UD" gives U and 0.
bool TMantScanPedidosZadivid::prepararLineas()
{
    const QList<TValor> k = claveOrden();
    if (!oCon_->exec(QStringLiteral(
                         "UPDATE lineasdocfabricatemp t SET sacogranel = CASE WHEN upper(left(trim(a.umedida), 1)) "
                         "= 'K' THEN 'K' ELSE 'U' END, pesotara = CASE WHEN upper(left(trim(a.umedida), 1)) = 'K' "
                         "AND substr(trim(a.umedida), 2, 5) ~ '^[0-9]+$' THEN substr(trim(a.umedida), 2, 5)::numeric "
                         "/ 1000 ELSE 0 END FROM articu a WHERE a.codart = t.codart AND t.tipodoc = $1 "
                         "AND t.seriepre = $2 AND t.numpre = $3 AND upper(t.tipomov) = 'LIN'"),
            k))
        return false;
    // Articles that are gone: written to the log and left as they are.
    if (oCon_->exec(QStringLiteral("SELECT DISTINCT trim(t.codart) FROM lineasdocfabricatemp t WHERE t.tipodoc = $1 "
                                   "AND t.seriepre = $2 AND t.numpre = $3 AND upper(t.tipomov) = 'LIN' "
                                   "AND trim(t.codart) <> '' AND NOT EXISTS (SELECT 1 FROM articu a "
                                   "WHERE a.codart = t.codart)"),
            k))
        for (const auto& r : oCon_->query().aRes())
            qWarning().noquote() << "Fabricar: artículo no encontrado" << r.value(0).toTexto();
    return true;
}

// Gives back the order this terminal serves. estadofab stays 'B' only when some LIN row has been
// served; otherwise it is emptied, so the next loadPedidosFabricar rebuilds the working copy from
// lineasdoc. The UPDATE only touches the row while this terminal still holds it.
bool TMantScanPedidosZadivid::unLockPedido()
{
    if (nIdSirviendo_ == 0)
        return false;
    const bool lOk = oCon_->exec(
        QStringLiteral("UPDATE precli SET estadofab = CASE WHEN EXISTS (SELECT 1 FROM lineasdocfabricatemp t "
                       "WHERE t.tipodoc = precli.tipodoc AND t.seriepre = precli.seriepre AND t.numpre = precli.numpre "
                       "AND upper(t.tipomov) = 'LIN' AND t.servido <> 0) THEN 'B' ELSE '' END, nseriepc = '', "
                       "marcapre = 'F' WHERE id = $1 AND trim(nseriepc) = $2 AND marcapre IN ('F', 'O')"),
        {TValor(nIdSirviendo_), TValor(cTerminal_)});
    // The lock and serving state are cleared whatever the UPDATE returned.
    soltarSesion();
    lSirviendo = false;
    nIdSirviendo_ = 0;
    return lOk;
}

// Abandons the order in service: it is given back, its lines and raw materials are dropped from
// memory, and the list is reloaded.
bool TMantScanPedidosZadivid::clickBtnFinServirPedido()
{
    if (lSirviendo)
        unLockPedido();
    lEnvasandoMulti = false;
    lMPfull = false;
    aLineas.clear();
    aMP.clear();
    nLinea = nMP = -1;
    cTitulo.clear();
    return loadPedidosFabricar();
}

// Frees an order held by some terminal, after the password check when oP is set. The row's
// estadofab is not touched, so a started order keeps its work and stays started.
bool TMantScanPedidosZadivid::liberarPedidoAdmin()
{
    const TPedidoFab* p = pedido();
    if (lConsulta || !p || p->nseriepc.isEmpty())
        return false;
    if (oP && !oP->checkClave())
        return false;
    // A copy is taken because p points into aPedidos, which loadPedidosFabricar clears below.
    const TPedidoFab q = *p;
    // A live terminal keeps its session lock on the order.
    if (!bloqueoSesion(q.id)) {
        MSGSTOP(MSG_LIBERAR_VIVO, TIT_NO_PERMITIDA);
        return false;
    }
    // The WHERE repeats the holder that was read, so the row is only changed while that same
    // terminal still holds it.
    const bool lOk
        = oCon_->exec(QStringLiteral("UPDATE precli SET nseriepc = '', marcapre = 'F' WHERE id = $1 AND trim(nseriepc) "
                                     "= $2 AND marcapre IN ('F', 'O')"),
            {TValor(q.id), TValor(q.nseriepc)});
    // The lock was only needed to prove that the holder is not live; it is given up straight away.
    soltarSesion();
    loadPedidosFabricar();
    if (lOk)
        MSGINFO(MSG_LIBERADO, TITULO_ATENCION);
    return lOk;
}

// Throws away what was served on an order by rebuilding its working copy from lineasdoc. The order
// is claimed, rebuilt and given back, so unLockPedido recomputes estadofab from the fresh copy.
bool TMantScanPedidosZadivid::deshacerPedido()
{
    const TPedidoFab* p = pedido();
    if (!p)
        return false;
    // A copy is taken because claim and loadPedidosFabricar reload aPedidos, which p points into.
    const TPedidoFab q = *p;
    if (q.estadofab == u"B" && !q.nseriepc.isEmpty() && q.nseriepc != cTerminal_) {
        MSGALERT(MSG_RECARGAR_OTRO, TITULO_ATENCION);
        return false;
    }
    // Taken while its copy is rebuilt, so that no other terminal serves it meanwhile.
    if (!claim(q, true))
        return false;
    // lTomado is true because this terminal now holds the order; the copy is rebuilt only if the
    // row still says so.
    const bool lOk = copiaTrabajo(q, true);
    // The order is given back whatever the rebuild returned.
    unLockPedido();
    loadPedidosFabricar();
    return lOk;
}

// Closes an order. It is claimed, its lines are shown for the user to choose which go into the
// delivery note, and then everything is done in one transaction. A cancelled dialog, or one with
// no line chosen, gives the order back untouched.
bool TMantScanPedidosZadivid::clickBtnFinPedido()
{
    const TPedidoFab* p = pedido();
    if (!p)
        return false;
    if (!tomarPedido(*p))
        return false;
    loadLineas();
    QVariantList aFilas;
    // aFilas follows the order of aLineas, so the i-th flag returned for the dialog rows belongs
    // to aLineas[i].
    for (const TFilaFab& l : aLineas)
        aFilas << QVariant(QVariantMap{{QStringLiteral("codart"), l.codart}, {QStringLiteral("concepto"), l.concepto},
            {QStringLiteral("unidades"), QVariant::fromValue(l.unidades)},
            {QStringLiteral("cantidad"), QVariant::fromValue(l.cantidad)},
            {QStringLiteral("sacogranel"), l.sacogranel}, {QStringLiteral("servido"), QVariant::fromValue(l.servido)},
            {QStringLiteral("numlotei"), l.numlotei}, {QStringLiteral("fcaduca"), l.fcaduca},
            {QStringLiteral("numfac"), l.numfac}});
    QVariantMap d{{QStringLiteral("titulo"),
                      (oActual.isOrden() ? QStringLiteral("FIN Orden: ") : QStringLiteral("FIN Pedido: "))
                          + identificacion()},
        {QStringLiteral("lOrden"), oActual.isOrden()}, {QStringLiteral("lineas"), aFilas}};
    const int r = UI().dialogo(DLG_FIN_FABRICA, d);
    bool lExisten = false;
    const QVariantList aEstados = ESTADOSFILAS(aFilas, &lExisten);
    if (r != 1 || !lExisten) {
        unLockPedido();
        loadPedidosFabricar();
        return false;
    }
    // One transaction: the rows that stay out of the note (notes, lines not
    // ordered, lines not served), the note and its parts, the end of the
    // working copy. A failure leaves the copy whole and the order free.
    oCon_->BeginTrans();
    const qsizetype nErrores = oCon_->aErrores().size();
    bool lOk = true;
    // Rows whose flag is false are deleted by linea and numfac without a tipomov filter, so the
    // sub-line and its FAB rows both leave the working copy.
    for (int i = 0; i < aLineas.size() && lOk; ++i) {
        if (aEstados.value(i).toBool())
            continue;
        const TFilaFab& l = aLineas[i];
        lOk = oCon_->exec(QStringLiteral("DELETE FROM lineasdocfabricatemp WHERE tipodoc = $1 AND seriepre = $2 "
                                         "AND numpre = $3 AND linea = $4 AND numfac = $5"),
            claveOrden() + QList<TValor>{TValor(l.linea), TValor(l.numfac)});
    }
    TGenAlbcli g(oCon_);
    // Messages from the note generator are turned off; errors are shown below through the
    // connection instead.
    g.lMostrar = false;
    bool lSinOrigen = false;
    if (lOk) {
        lOk = g.crearAlbaran(oActual.tipodoc, oActual.seriepre, oActual.numpre);
        // For a customer order, a failed note with the precli row gone gets its own message
        // instead of the connection's errors.
        lSinOrigen = !lOk && !oActual.isOrden()
            && oCon_->valor(QStringLiteral("SELECT count(*) FROM precli WHERE id = $1"), {TValor(oActual.id)})
                   .toDecimal()
                   .isZero();
    }
    lOk = lOk
        && oCon_->exec(QStringLiteral("DELETE FROM lineasdocfabricatemp WHERE tipodoc = $1 AND seriepre = $2 "
                                      "AND numpre = $3"),
            claveOrden())
        && oCon_->exec(QStringLiteral("UPDATE precli SET estadofab = '', nseriepc = '' WHERE id = $1"),
            {TValor(oActual.id)});
    // Any failure ends the transaction as failed; the user is told, and the order is given back
    // and the list reloaded.
    if (!oCon_->TerminarTrans(lOk, nErrores)) {
        if (lSinOrigen)
            MSGSTOP(MSG_SIN_ORIGEN, TIT_ERROR_FAB);
        else
            oCon_->ShowErrores();
        MSGINFO(MSG_NO_FINALIZADO, TITULO_ATENCION);
        unLockPedido();
        loadPedidosFabricar();
        return false;
    }
    MSGINFO(oActual.isOrden() ? MSG_FIN_PARTES : MSG_FIN_ALBARAN_PEDIDO, TITULO_ATENCION);
    // precli was already cleared inside the transaction, so only the lock and the local state are
    // dropped here, without unLockPedido.
    soltarSesion();
    lSirviendo = false;
    nIdSirviendo_ = 0;
    // The series and number of the note that was made are kept for the caller.
    cSerieAlb = g.cSerieAlb;
    nNumAlb = g.nNumAlb;
    aLineas.clear();
    aMP.clear();
    nLinea = nMP = -1;
    loadPedidosFabricar();
    return true;
}

bool TMantScanPedidosZadivid::verNotas()
{
    const TPedidoFab* p = pedido();
    if (!p || p->observa.trimmed().isEmpty())
        return false;
    // Only trailing whitespace is removed; leading spaces and inner line breaks of the note stay.
    QString cNota = p->observa;
    while (!cNota.isEmpty() && cNota.back().isSpace())
        cNota.chop(1);
    QVariantMap d{{QStringLiteral("nota"), cNota}, {QStringLiteral("consulta"), true},
        {QStringLiteral("longitud"), 0}};
    UI().dialogo(DLG_NOTASDOC, d);
    return true;
}

// Opens a started order ('B') for packing without claiming it: neither precli nor the lock
// changes, and lSirviendo stays as it was. lEnvasandoMulti keeps showMateriaPrima from copying
// recipes into the order.
bool TMantScanPedidosZadivid::clickBtnEnvasarMulti()
{
    const TPedidoFab* p = pedido();
    if (!p || p->estadofab != u"B") {
        MSGALERT(MSG_NADA_PARA_ENVASAR, TITULO_ATENCION);
        return false;
    }
    oActual = *p;
    lEnvasandoMulti = true;
    loadLineas();
    selectLinea(0);
    cTitulo = tituloPedido();
    return true;
}

// --------------------------------------------------------------------- lines

bool TMantScanPedidosZadivid::leerFilas(
    const QString& cTipomov, const QString& cWhere, const QList<TValor>& aParams, QList<TFilaFab>& a)
{
    a.clear();
    // The order key is $1 to $3, the movement type is $4 and aParams continue from $5. cWhere is
    // appended as it stands, so it must begin with AND or ORDER BY and use $5 onwards.
    QList<TValor> p = claveOrden();
    p << TValor(cTipomov) << aParams;
    if (!oCon_->exec(QStringLiteral("SELECT ") + COLUMNAS
                + QStringLiteral(" FROM lineasdocfabricatemp WHERE tipodoc = $1 AND seriepre = $2 AND numpre = $3 "
                                 "AND upper(tipomov) = $4 ")
                + cWhere,
            p))
        return false;
    for (const auto& r : oCon_->query().aRes())
        a << filaDe(r);
    return true;
}

// Reloads the LIN rows and keeps the same row selected by its id. When that row is gone the first
// row is selected, and none when the list is empty. Raw materials are not reloaded here.
bool TMantScanPedidosZadivid::loadLineas()
{
    const qint64 nId = linea() ? linea()->id : 0;
    if (!leerFilas(QStringLiteral("LIN"), QStringLiteral("ORDER BY linea, numfac, id"), {}, aLineas))
        return false;
    nLinea = aLineas.isEmpty() ? -1 : 0;
    for (int i = 0; i < aLineas.size(); ++i)
        if (aLineas[i].id == nId)
            nLinea = i;
    return true;
}

void TMantScanPedidosZadivid::selectLinea(int n)
{
    // Any index out of range means no line; raw materials are reloaded in every case.
    nLinea = n >= 0 && n < aLineas.size() ? n : -1;
    showMateriaPrima();
}

// Reads an article's recipe. Only code, description, cantidad, tkilos and lnomprima are filled;
// every other field keeps its default. An article without a recipe yields an empty list and true.
bool TMantScanPedidosZadivid::recetaDe(const QString& codart, QList<TFilaFab>& a)
{
    a.clear();
    if (!oCon_->exec(QStringLiteral("SELECT trim(codart), trim(descart), cantidad, tkilos, lnomprima FROM vescandallo "
                                    "WHERE escanda = $1 ORDER BY linea, id"),
            {TValor(codart)}))
        return false;
    for (const auto& r : oCon_->query().aRes()) {
        TFilaFab f;
        f.codart = r.value(0).toTexto();
        f.concepto = r.value(1).toTexto();
        f.cantidad = r.value(2).toDecimal();
        f.tkilos = r.value(3).toDecimal();
        f.lnomprima = r.value(4).toLogico();
        a << f;
    }
    return true;
}

// Also sets codartSubproducto and its description, which the title and servirPesarLinea read.
// Example: if X's recipe is only Y and Y has a recipe, Y is returned and becomes the subproduct.
// If X's recipe holds Y and Z, or Y has no recipe, X is returned and the subproduct stays empty.
QString TMantScanPedidosZadivid::articuloReceta(const TFilaFab& l)
{
    // A made article whose recipe is one article that has its own recipe is a
    // subproduct of it: that recipe is the one used.
    codartSubproducto.clear();
    codartDescSubproducto.clear();
    QList<TFilaFab> a, b;
    if (recetaDe(l.codart, a) && a.size() == 1 && recetaDe(a[0].codart, b) && !b.isEmpty()) {
        codartSubproducto = a[0].codart;
        codartDescSubproducto = a[0].concepto;
        return codartSubproducto;
    }
    return l.codart;
}

bool TMantScanPedidosZadivid::copiarReceta(const TFilaFab& l)
{
    if (!asegurarPedido())
        return false;
    QList<TFilaFab> a;
    // The recipe used is the subproduct's when articuloReceta found one.
    const QString cReceta = articuloReceta(l);
    if (!recetaDe(cReceta, a))
        return false;
    // Each recipe row becomes a FAB row under the line's linea and numfac, numbered 1, 2 ... in
    // lineapre, as the first row (numalb 1) of its raw material.
    for (int i = 0; i < a.size(); ++i) {
        TFilaFab f = a[i];
        f.tipomov = QStringLiteral("FAB");
        f.linea = l.linea;
        f.numfac = l.numfac;
        f.lineapre = i + 1;
        f.numalb = 1;
        f.escanda = cReceta;
        if (!insertarFila(f))
            return false;
    }
    return true;
}

// Loads the FAB rows of the selected sub-line into aMP. A sub-line with none gets its recipe
// copied in first, except while packing several lines (lEnvasandoMulti).
bool TMantScanPedidosZadivid::showMateriaPrima()
{
    aMP.clear();
    nMP = -1;
    cTituloMP = QStringLiteral("Materias Primas");
    const TFilaFab* l = linea();
    if (!l || l->codart.isEmpty())
        return true;
    const TFilaFab oLin = *l;
    const QList<TValor> p = {TValor(oLin.linea), TValor(oLin.numfac)};
    // Sorting by lineapre and then numalb keeps the extra batch rows of each raw material right
    // after its first row; saveMateriaPrima and necesarioMP rely on that grouping.
    const QString cWhere = QStringLiteral("AND linea = $5 AND numfac = $6 ORDER BY lineapre, linea, numfac, numalb, id");
    if (!leerFilas(QStringLiteral("FAB"), cWhere, p, aMP))
        return false;
    if (aMP.isEmpty() && !lEnvasandoMulti) {
        if (!copiarReceta(oLin) || !leerFilas(QStringLiteral("FAB"), cWhere, p, aMP))
            return false;
    } else {
        // Called only for its side effect, so that the subproduct fields and the title below match
        // this line.
        articuloReceta(oLin);
    }
    if (!codartSubproducto.isEmpty())
        cTituloMP = QStringLiteral("Materias Primas subproducto [") + codartSubproducto + QStringLiteral("] ")
            + codartDescSubproducto;
    nMP = aMP.isEmpty() ? -1 : 0;
    return true;
}

// Inserts one working row for the order in service. The customer code and date come from oActual
// rather than from f, concepto is cut to 50 characters, and id is not written.
bool TMantScanPedidosZadivid::insertarFila(const TFilaFab& f)
{
    return oCon_->exec(
        QStringLiteral("INSERT INTO lineasdocfabricatemp (tipodoc, seriepre, numpre, codigoclipro, fechamov, tipomov, "
                       "linea, numfac, lineapre, numalb, codart, concepto, alm, cantidad, servido, largo, unidades, "
                       "precio, pesotara, tkilos, sacogranel, numlotei, numlotep, escanda, lnomprima, fcaduca, dto, iva, "
                       "tipotara) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, "
                       "$18, $19, $20, $21, $22, $23, $24, $25, $26, $27, $28, $29)"),
        claveOrden()
            + QList<TValor>{TValor(oActual.codigoc), TValor(oActual.ffaccl), TValor(f.tipomov), TValor(f.linea),
                TValor(f.numfac), TValor(f.lineapre), TValor(f.numalb), TValor(f.codart), TValor(f.concepto.left(50)),
                TValor(f.alm), TValor(f.cantidad), TValor(f.servido), TValor(f.largo), TValor(f.unidades),
                TValor(f.precio), TValor(f.pesotara), TValor(f.tkilos), TValor(f.sacogranel), TValor(f.numlotei),
                TValor(f.numlotep), TValor(f.escanda), TValor(f.lnomprima), fecha(f.fcaduca), TValor(f.dto),
                TValor(f.iva), TValor(f.tipotara)});
}

// Updates a LIN row by id. Only the listed columns change; tipomov, linea, numfac and the order
// key stay as they are.
bool TMantScanPedidosZadivid::grabarLin(const TFilaFab& f)
{
    return oCon_->exec(QStringLiteral("UPDATE lineasdocfabricatemp SET unidades = $2, servido = $3, numlotei = $4, "
                                      "numlotep = $5, fcaduca = $6, cantidad = $7, largo = $8, codart = $9, "
                                      "concepto = $10 WHERE id = $1"),
        {TValor(f.id), TValor(f.unidades), TValor(f.servido), TValor(f.numlotei), TValor(f.numlotep), fecha(f.fcaduca),
            TValor(f.cantidad), TValor(f.largo), TValor(f.codart), TValor(f.concepto.left(50))});
}

// Asks for a quantity, or for units when lUnidades is set, starting from the line's current value.
// When the dialog is cancelled, n is left untouched and false is returned.
bool TMantScanPedidosZadivid::pedirCantidad(const TFilaFab& l, TDecimal& n, bool lUnidades)
{
    QVariantMap d{{QStringLiteral("descripcion"), l.concepto},
        {QStringLiteral("cantidad"), QVariant::fromValue(lUnidades ? l.unidades : l.cantidad)},
        {QStringLiteral("lPideUnidades"), lUnidades}};
    if (UI().dialogo(DLG_CANTIDAD_TACTIL, d) != 1)
        return false;
    n = d.value(QStringLiteral("nNuevaCantidad")).value<TDecimal>();
    return true;
}

bool TMantScanPedidosZadivid::pesar(const TFilaFab& l, TDecimal& n)
{
    // Without a scale the weight is typed: nothing is served that nobody weighed.
    if (!lConBascula)
        return pedirCantidad(l, n);
    QVariantMap d{{QStringLiteral("precio"), QVariant::fromValue(l.precio)}, {QStringLiteral("descripcion"), l.concepto}};
    if (oBascula)
        d.insert(QStringLiteral("oBascula"), QVariant::fromValue(oBascula));
    // The weight only counts when the dialog both closes with 1 and reports lPesadaOk.
    if (UI().dialogo(TPesadaBascula::DIALOGO_FABRICA, d) != 1 || !d.value(QStringLiteral("lPesadaOk")).toBool())
        return false;
    n = d.value(QStringLiteral("nPeso")).value<TDecimal>();
    return true;
}

bool TMantScanPedidosZadivid::comprobarServible(const TFilaFab& l)
{
    if (l.codart.isEmpty()) {
        MSGSTOP(MSG_ARTICULO_VACIO, TIT_ERROR_FAB);
        return false;
    }
    // A sub-line that is already served is not served again; a new sub-line has to be opened for
    // more.
    if (!l.servido.isZero()) {
        MSGALERT(MSG_YA_SERVIDA, TITULO_ATENCION);
        return false;
    }
    return true;
}

// Serves the selected line. For a manufacturing order, only a line with a subproduct can be
// served, and it goes through servirPrepararLinea. For a weighed line the user chooses between
// scanning labels and weighing; other lines take a typed quantity. The amount then goes to
// servirCon with batch selection.
bool TMantScanPedidosZadivid::servirPesarLinea()
{
    if (!lSirviendo || !linea())
        return false;
    const TFilaFab l = *linea();
    if (l.codart.isEmpty()) {
        MSGSTOP(MSG_ARTICULO_VACIO, TIT_ERROR_FAB);
        return false;
    }
    // A served line is refused before anything is asked or rebuilt.
    if (!comprobarServible(l) || !asegurarPedido())
        return false;
    if (oActual.isOrden()) {
        if (codartSubproducto.isEmpty()) {
            MSGALERT(MSG_ORDEN_NO_SERVIBLE, TITULO_ATENCION);
            return false;
        }
        if (!MSGNOYES(QStringLiteral("¿Convertir? \n\n") + codartDescSubproducto + QStringLiteral("\n\nEn --> [")
                    + l.concepto + u']',
                QStringLiteral("Decida...")))
            return false;
        // The FAB rows of the sub-line are dropped so that showMateriaPrima copies them again from
        // the subproduct's recipe. The result of the DELETE is not checked.
        oCon_->exec(QStringLiteral("DELETE FROM lineasdocfabricatemp WHERE tipodoc = $1 AND seriepre = $2 "
                                   "AND numpre = $3 AND upper(tipomov) = 'FAB' AND linea = $4 AND numfac = $5"),
            claveOrden() + QList<TValor>{TValor(l.linea), TValor(l.numfac)});
        showMateriaPrima();
        return servirPrepararLinea();
    }
    TDecimal s;
    if (l.isPesado()) {
        QVariantMap d;
        UI().dialogo(DLG_FABRICA_ELIGE, d);
        // nResult 2 means scanning labels and 1 means weighing; any other answer ends without
        // serving.
        const int nRes = d.value(QStringLiteral("nResult")).toInt();
        if (nRes == 2)
            return servirEscaneando(l);
        if (nRes != 1 || !pesar(l, s))
            return false;
    } else if (!pedirCantidad(l, s)) {
        return false;
    }
    // A zero or negative amount serves nothing.
    if (s <= TDecimal(0))
        return false;
    return servirCon(l, s, true);
}

// Writes s as the line's served amount and derives its raw materials. With lElegirLote the user
// picks the stock batch first, and a cancelled pick undoes the whole sub-line through
// deshacerSublinea. l is taken by value so the batch can be set on it.
bool TMantScanPedidosZadivid::servirCon(TFilaFab l, const TDecimal& s, bool lElegirLote)
{
    if (lElegirLote) {
        TParamLoteSelec p;
        p.cTitulo = QStringLiteral("Salida lote [ ") + l.concepto + QStringLiteral(" ] Cant: ")
            + TRANSFORMNUM(s, QStringLiteral("999,999.999")).trimmed();
        p.codart = l.codart;
        p.nCantidad = s;
        p.lLoteFabricacion = true;
        TMantLoteSelec o(oCon_, p);
        if (o.ejecutar() != 1 || o.cLoteElegido.isEmpty()) {
            deshacerSublinea(l);
            return false;
        }
        // The stock batch; the maker's batch (numlotep) is only that of a
        // line made here, which is what makes its entry part.
        l.numlotei = o.cLoteElegido;
        l.fcaduca = o.dCaducaElegida;
    }
    l.servido = s;
    if (!asegurarPedido() || !grabarLin(l))
        return false;
    // The reload keeps the same line selected by id, and showMateriaPrima loads or creates its FAB
    // rows before calcMateriaPrima overwrites their served amounts in memory.
    loadLineas();
    showMateriaPrima();
    calcMateriaPrima(s, l.numfac);
    return saveMateriaPrima();
}

// Serves one scanned label per sub-line: the first label goes on the current sub-line, and each
// further one opens the next numfac with what is left. Example: ordered 10 and labels of 4, 3 and
// 5 give sub-lines of 10/4, 6/3 and 3/5 as cantidad/served.
bool TMantScanPedidosZadivid::servirEscaneando(const TFilaFab& l)
{
    TLecturaLotes o(oCon_, l.codart, l.concepto, l.cantidad, l.unidades);
    QVariantMap d{{QStringLiteral("mant"), QVariant::fromValue(&o)}};
    if (UI().dialogo(DLG_FABRICA_LOTE_CBARRAS, d) != 1 || o.aServido.isEmpty() || !asegurarPedido())
        return false;
    TFilaFab f = l;
    for (int i = 0; i < o.aServido.size(); ++i) {
        const TEtiquetaServida& e = o.aServido[i];
        if (i > 0) {
            // Every further label is a sub-line of its own, whatever is left of the order.
            TFilaFab n = f;
            n.cantidad = restoPedido(f);
            n.servido = TDecimal(0);
            n.unidades = TDecimal(0);
            n.numlotei.clear();
            n.numlotep.clear();
            n.fcaduca = TReloj::hoy();
            n.numfac = f.numfac + 1;
            if (!insertarFila(n))
                return false;
            loadLineas();
            for (int j = 0; j < aLineas.size(); ++j)
                if (aLineas[j].linea == n.linea && aLineas[j].numfac == n.numfac)
                    nLinea = j;
            // The new sub-line, now selected, is read back so that its id is the one saved.
            f = aLineas[nLinea];
        }
        f.numlotei = e.lote;
        f.fcaduca = e.fcaduca;
        // The batch and date come from the label, so no batch is asked for.
        if (!servirCon(f, e.peso, false))
            return false;
        // Read again after saving, so the next restoPedido sees the amount just served.
        f = *linea();
    }
    return true;
}

// Serves a made line without choosing a stock batch. The user then enters the raw materials'
// batches, and FinLoteMP creates the batch of what was made; lMPfull marks that step as pending.
bool TMantScanPedidosZadivid::servirPrepararLinea()
{
    if (!lSirviendo || !linea())
        return false;
    const TFilaFab l = *linea();
    if (!comprobarServible(l) || !asegurarPedido())
        return false;
    TDecimal s;
    if (!(l.isPesado() ? pesar(l, s) : pedirCantidad(l, s)) || s <= TDecimal(0))
        return false;
    if (!servirCon(l, s, false))
        return false;
    MSGALERT(MSG_INGRESAR_LOTES_MP, TITULO_ATENCION);
    lMPfull = true;
    return true;
}

// Works only in memory: each raw material's served amount comes from EXPLOSIONESCANDALLO with its
// recipe quantity, the amount served s, its tkilos and whether the line is weighed. Rows with
// nothing served lose their batch and date. All rows move to the given sub-line for
// saveMateriaPrima.
void TMantScanPedidosZadivid::calcMateriaPrima(const TDecimal& s, int nSublinea)
{
    const bool lPesado = linea() && linea()->isPesado();
    for (TFilaFab& r : aMP) {
        r.servido = EXPLOSIONESCANDALLO(r.cantidad, s, r.tkilos, lPesado);
        if (r.servido.isZero()) {
            r.numlotei.clear();
            r.numlotep.clear();
            r.fcaduca = QDate();
        }
        r.numfac = nSublinea;
    }
}

// Replaces the sub-line's FAB rows with aMP in one transaction, leaving out rows with no article.
// Afterwards the rows are read again and the selected row kept when it still exists.
bool TMantScanPedidosZadivid::saveMateriaPrima()
{
    const TFilaFab* l = linea();
    if (!l)
        return false;
    const TFilaFab oLin = *l;
    // Positions 1, 2 ... again, the rows of one raw material keeping theirs together.
    int nPos = 0, nAnterior = -1;
    for (TFilaFab& r : aMP) {
        // Rows of one raw material share a number, and the first row always gets 1. Example:
        // lineapre 1, 1, 3 becomes 1, 1, 2.
        if (r.lineapre != nAnterior || nPos == 0)
            ++nPos;
        nAnterior = r.lineapre;
        r.lineapre = nPos;
        r.linea = oLin.linea;
    }
    oCon_->BeginTrans();
    const qsizetype nErrores = oCon_->aErrores().size();
    bool lOk = oCon_->exec(QStringLiteral("DELETE FROM lineasdocfabricatemp WHERE tipodoc = $1 AND seriepre = $2 "
                                          "AND numpre = $3 AND upper(tipomov) = 'FAB' AND linea = $4 AND numfac = $5"),
        claveOrden() + QList<TValor>{TValor(oLin.linea), TValor(oLin.numfac)});
    for (const TFilaFab& r : aMP)
        if (lOk && !r.codart.isEmpty())
            lOk = insertarFila(r);
    if (!oCon_->TerminarTrans(lOk, nErrores))
        return false;
    const int n = nMP;
    showMateriaPrima();
    // When the old position is out of range, the value showMateriaPrima chose (0 or -1) stays.
    nMP = n >= 0 && n < aMP.size() ? n : nMP;
    return true;
}

// True when no sub-line of the same line has a higher numfac.
bool TMantScanPedidosZadivid::esUltimaSublinea(const TFilaFab& l) const
{
    for (const TFilaFab& f : aLineas)
        if (f.linea == l.linea && f.numfac > l.numfac)
            return false;
    return true;
}

// Opens the next sub-line of the selected line for what is still to be served, after checking that
// this sub-line is served, is the last, and that the line's total quantity exceeds its total
// served. Example: numfac 1 with cantidad 10 and servido 6 opens numfac 2 with cantidad 4.
bool TMantScanPedidosZadivid::NewLineaPendienteServir()
{
    if (!lSirviendo || !linea())
        return false;
    const TFilaFab l = *linea();
    if (l.servido.isZero()) {
        MSGALERT(MSG_SIRVA_PRIMERO, TITULO_ATENCION);
        return false;
    }
    if (!esUltimaSublinea(l)) {
        MSGALERT(MSG_NO_ULTIMA, TITULO_ATENCION);
        return false;
    }
    TDecimal nCant, nServ;
    for (const TFilaFab& f : aLineas)
        if (f.linea == l.linea) {
            nCant += f.cantidad;
            nServ += f.servido;
        }
    if (!(nCant > nServ)) {
        MSGALERT(MSG_TODO_SERVIDO, TITULO_ATENCION);
        return false;
    }
    TFilaFab n = l;
    n.cantidad = restoPedido(l);
    n.servido = TDecimal(0);
    // The order's units stay on the line they were ordered on: copied, the
    // delivery note would count them once more for every sub-line.
    n.unidades = TDecimal(0);
    n.numlotei.clear();
    n.numlotep.clear();
    n.fcaduca = TReloj::hoy();
    n.numfac = l.numfac + 1;
    // The new row is found by linea and numfac after the reload; selecting it loads its raw
    // materials and, outside multi packing, copies its recipe.
    if (!asegurarPedido() || !insertarFila(n) || !loadLineas())
        return false;
    for (int j = 0; j < aLineas.size(); ++j)
        if (aLineas[j].linea == n.linea && aLineas[j].numfac == n.numfac)
            selectLinea(j);
    return true;
}

// Undoes a sub-line in one transaction: its FAB rows are deleted, and the first sub-line (numfac
// 1) is reset to unserved while later sub-lines are deleted. The previous sub-line is then
// selected and its raw materials reloaded.
bool TMantScanPedidosZadivid::deshacerSublinea(const TFilaFab& l)
{
    if (!asegurarPedido())
        return false;
    const QList<TValor> k = claveOrden() + QList<TValor>{TValor(l.linea), TValor(l.numfac)};
    oCon_->BeginTrans();
    const qsizetype nErrores = oCon_->aErrores().size();
    bool lOk = oCon_->exec(QStringLiteral("DELETE FROM lineasdocfabricatemp WHERE tipodoc = $1 AND seriepre = $2 "
                                          "AND numpre = $3 AND upper(tipomov) = 'FAB' AND linea = $4 AND numfac = $5"),
        k);
    if (l.numfac <= 1) {
        TFilaFab r = l;
        r.servido = TDecimal(0);
        r.numlotei.clear();
        r.numlotep.clear();
        r.fcaduca = TReloj::hoy();
        lOk = lOk && grabarLin(r);
    } else {
        lOk = lOk && oCon_->exec(QStringLiteral("DELETE FROM lineasdocfabricatemp WHERE id = $1"), {TValor(l.id)});
    }
    if (!oCon_->TerminarTrans(lOk, nErrores))
        return false;
    loadLineas();
    // The deleted sub-line's id is gone, so the reload selected the first row; the sub-line before
    // it is selected instead.
    if (l.numfac > 1)
        for (int j = 0; j < aLineas.size(); ++j)
            if (aLineas[j].linea == l.linea && aLineas[j].numfac == l.numfac - 1)
                nLinea = j;
    lMPfull = false;
    // The raw materials of a reset line come again from the recipe.
    showMateriaPrima();
    return true;
}

bool TMantScanPedidosZadivid::deshacerLineaPesada()
{
    if (!lSirviendo || !linea())
        return false;
    const TFilaFab l = *linea();
    // Only the last sub-line can be undone, so numfac stays 1, 2 ... without gaps; new sub-lines
    // take the last numfac plus one.
    if (!esUltimaSublinea(l)) {
        MSGALERT(MSG_DESHACER_NO_ULTIMA, TITULO_ATENCION);
        return false;
    }
    return deshacerSublinea(l);
}

// ------------------------------------------------------------ raw materials

bool TMantScanPedidosZadivid::esUltimaMP(const TFilaFab& r) const
{
    // True when no row of the same raw material has a higher numalb.
    for (const TFilaFab& f : aMP)
        if (f.lineapre == r.lineapre && f.numalb > r.numalb)
            return false;
    return true;
}

// The amount needed for a raw material is held by its first row (numalb 1): largo when a partial
// batch set it, otherwise its servido. nServido receives the sum over all its rows. Example: a
// first row with largo 5 and servido 3 plus a second row with servido 2 give needed 5 and served
// 5.
TDecimal TMantScanPedidosZadivid::necesarioMP(const TFilaFab& r, TDecimal* nServido) const
{
    TDecimal nNecesario, nServ;
    for (const TFilaFab& f : aMP)
        if (f.lineapre == r.lineapre) {
            nServ += f.servido;
            if (f.numalb == 1)
                nNecesario = f.largo.isZero() ? f.servido : f.largo;
        }
    if (nServido)
        *nServido = nServ;
    return nNecesario;
}

// Adds another batch row for a raw material that is short, after checking that the row is served,
// is the last, and that what is needed exceeds what is served. Needed is the first row's largo, so
// a raw material that never had a partial batch (largo 0) is refused. Example: largo 5 and served
// 3 give a row of 2 with numalb 2.
bool TMantScanPedidosZadivid::NewLineaPendienteServirMP()
{
    if (!lSirviendo || nMP < 0 || nMP >= aMP.size()) {
        MSGALERT(MSG_SIN_MP, TITULO_ATENCION);
        return false;
    }
    const TFilaFab r = aMP[nMP];
    if (r.servido.isZero()) {
        MSGALERT(MSG_SIRVA_PRIMERO, TITULO_ATENCION);
        return false;
    }
    if (!esUltimaMP(r)) {
        MSGALERT(MSG_NO_ULTIMA, TITULO_ATENCION);
        return false;
    }
    TDecimal nServ;
    TDecimal nLargo;
    for (const TFilaFab& f : aMP)
        if (f.lineapre == r.lineapre && f.numalb == 1)
            nLargo = f.largo;
    necesarioMP(r, &nServ);
    if (!(nLargo > nServ)) {
        MSGALERT(MSG_TODO_SERVIDO, TITULO_ATENCION);
        return false;
    }
    TFilaFab n = r;
    n.servido = nLargo - nServ;
    n.largo = TDecimal(0);
    n.numlotei.clear();
    n.numlotep.clear();
    n.fcaduca = TReloj::hoy();
    n.numalb = r.numalb + 1;
    if (!asegurarPedido() || !insertarFila(n))
        return false;
    showMateriaPrima();
    for (int j = 0; j < aMP.size(); ++j)
        if (aMP[j].lineapre == n.lineapre && aMP[j].numalb == n.numalb)
            nMP = j;
    return true;
}

bool TMantScanPedidosZadivid::elegirLoteMP()
{
    if (!lSirviendo || nMP < 0 || nMP >= aMP.size() || aMP[nMP].codart.isEmpty() || aMP[nMP].servido.isZero()) {
        MSGALERT(MSG_SIN_MP, TITULO_ATENCION);
        return false;
    }
    TFilaFab r = aMP[nMP];
    TParamLoteSelec p;
    p.cTitulo = QStringLiteral("Salida lote [ ") + r.concepto + QStringLiteral(" ] Cant: ")
        + TRANSFORMNUM(r.servido, QStringLiteral("999,999.999")).trimmed();
    p.codart = r.codart;
    p.nCantidad = r.servido;
    p.lLoteFabricacion = true;
    p.lisMprima = true;
    TMantLoteSelec o(oCon_, p);
    if (o.ejecutar() != 1 || o.cLoteElegido.isEmpty() || !asegurarPedido())
        return false;
    r.numlotei = o.cLoteElegido;
    r.fcaduca = o.dCaducaElegida;
    // Example: 5 needed and a batch that gives only 3 leave largo 5 and servido 3, and the
    // following call adds a row of 2. A largo already set is kept.
    if (o.lParcial) {
        // The batch covers part: what was needed stays in "largo", the rest
        // goes to a new row of the raw material.
        if (r.largo.isZero())
            r.largo = r.servido;
        r.servido = o.nTomado;
    }
    // aMP is updated before the call below, which reads the selected row from it.
    aMP[nMP] = r;
    if (!grabarFab(r))
        return false;
    if (o.lParcial)
        return NewLineaPendienteServirMP();
    showMateriaPrima();
    return true;
}

bool TMantScanPedidosZadivid::grabarFab(const TFilaFab& r)
{
    return oCon_->exec(QStringLiteral("UPDATE lineasdocfabricatemp SET servido = $2, largo = $3, numlotei = $4, "
                                      "numlotep = $5, fcaduca = $6, codart = $7, concepto = $8 WHERE id = $1"),
        {TValor(r.id), TValor(r.servido), TValor(r.largo), TValor(r.numlotei), TValor(r.numlotep), fecha(r.fcaduca),
            TValor(r.codart), TValor(r.concepto.left(50))});
}

// Undoes the selected raw-material row, which must be the last of its raw material. A first row
// gets back the whole amount needed from largo and loses its batch; a later row is deleted. The
// selection is then clamped to the last row, or -1 when none is left.
bool TMantScanPedidosZadivid::deshacerServidoMP()
{
    if (!lSirviendo || nMP < 0 || nMP >= aMP.size()) {
        MSGALERT(MSG_SIN_MP, TITULO_ATENCION);
        return false;
    }
    TFilaFab r = aMP[nMP];
    if (!esUltimaMP(r)) {
        MSGALERT(MSG_DESHACER_NO_ULTIMA_MP, TITULO_ATENCION);
        return false;
    }
    if (!asegurarPedido())
        return false;
    bool lOk;
    if (r.numalb <= 1) {
        if (!r.largo.isZero())
            r.servido = r.largo;
        r.largo = TDecimal(0);
        r.numlotei.clear();
        r.numlotep.clear();
        r.fcaduca = TReloj::hoy();
        lOk = grabarFab(r);
    } else {
        lOk = oCon_->exec(QStringLiteral("DELETE FROM lineasdocfabricatemp WHERE id = $1"), {TValor(r.id)});
    }
    const int n = nMP;
    showMateriaPrima();
    nMP = std::min(n, int(aMP.size()) - 1);
    return lOk;
}

// Replaces the selected raw material with one of the substitutes listed for its recipe in
// escandasust. Quantities stay; code, description and batch change.
bool TMantScanPedidosZadivid::sustituirMP()
{
    if (!lSirviendo || nMP < 0 || nMP >= aMP.size()) {
        MSGALERT(MSG_SIN_MP, TITULO_ATENCION);
        return false;
    }
    TFilaFab r = aMP[nMP];
    if (!oCon_->exec(QStringLiteral("SELECT trim(codart), trim(descart) FROM escandasust WHERE escanda = $1 "
                                    "ORDER BY codart"),
            {TValor(r.escanda)}))
        return false;
    QVariantList aRows;
    QList<QStringList> aFilas;
    for (const auto& f : oCon_->query().aRes()) {
        aFilas << QStringList{f.value(0).toTexto(), f.value(1).toTexto()};
        aRows << QVariant(QVariantList{aFilas.last()[0], aFilas.last()[1]});
    }
    QVariantMap d{{QStringLiteral("titulo"), TIT_SUSTITUTOS},
        {QStringLiteral("cabeceras"),
            QStringList{QStringLiteral("Código"), QStringLiteral(" Descripción de la materia prima sustituta")}},
        {QStringLiteral("filas"), aRows}};
    if (UI().dialogo(DIALOGO_LISTA_FAB, d) != 1)
        return false;
    // The dialog answers with a 1-based row; 0 or any number past the list ends without change.
    const int n = d.value(QStringLiteral("fila")).toInt();
    if (n < 1 || n > aFilas.size() || !asegurarPedido())
        return false;
    r.codart = aFilas[n - 1][0];
    r.concepto = aFilas[n - 1][1];
    r.numlotei.clear();
    r.numlotep.clear();
    r.fcaduca = TReloj::hoy();
    if (!grabarFab(r))
        return false;
    const int k = nMP;
    showMateriaPrima();
    nMP = k;
    return true;
}

bool TMantScanPedidosZadivid::esPreparada(const TFilaFab& l) const
{
    // Prepared here: served without a stock batch (or with the batch made
    // here already), and with raw materials that were consumed.
    if (l.servido.isZero() || (!l.numlotei.isEmpty() && l.numlotep.isEmpty()))
        return false;
    for (const TFilaFab& r : aMP)
        if (!r.codart.isEmpty() && !r.servido.isZero())
            return true;
    return false;
}

// Closes the raw materials of a prepared sub-line and gives it the batch made here. Every consumed
// raw material must have a batch and be served at least as much as needed; otherwise the user may
// undo the sub-line. The new batch goes onto the line, and its numlotep onto the line's FAB rows,
// in one transaction.
bool TMantScanPedidosZadivid::FinLoteMP()
{
    if (!lSirviendo || !linea())
        return false;
    // A line served from stock keeps its stock batch: no batch is made for
    // it, nor for a line without consumed raw materials.
    if (!esPreparada(*linea())) {
        MSGALERT(MSG_NO_PREPARADA, TITULO_ATENCION);
        lMPfull = false;
        return false;
    }
    auto fallo = [this](const QString& cMsg) {
        MSGALERT(cMsg, TITULO_ATENCION);
        if (MSGNOYES(MSG_SALIR_DESHACER, QStringLiteral("Decida qué hacer...")))
            deshacerSublinea(*linea());
        return false;
    };
    for (const TFilaFab& r : aMP) {
        if (r.codart.isEmpty() || r.servido.isZero())
            continue;
        if (r.numlotei.isEmpty())
            return fallo(MSG_FALTA_LOTE_MP + r.codart);
        TDecimal nServ;
        const TDecimal nNecesario = necesarioMP(r, &nServ);
        // Example: 5 needed and 4 served across the raw material's rows fail here.
        if (nServ < nNecesario)
            return fallo(QStringLiteral("Código artículo MPrima: ") + r.codart + u'\n' + MSG_MENOS_NECESITADO);
    }
    TNuevoLoteFabrica oLote;
    QVariantMap d{{QStringLiteral("mant"), QVariant::fromValue(&oLote)}};
    if (UI().dialogo(DLG_FABRICA_LOTE, d) != 1) {
        if (MSGNOYES(MSG_SALIR_DESHACER, QStringLiteral("Decida qué hacer...")))
            deshacerSublinea(*linea());
        return false;
    }
    if (!asegurarPedido())
        return false;
    TFilaFab l = *linea();
    l.numlotei = oLote.loteInterno();
    l.numlotep = oLote.cLoteProv;
    l.fcaduca = oLote.caducidad();
    oCon_->BeginTrans();
    const qsizetype nErrores = oCon_->aErrores().size();
    const bool lOk = grabarLin(l)
        && oCon_->exec(QStringLiteral("UPDATE lineasdocfabricatemp SET numlotep = $6 WHERE tipodoc = $1 "
                                      "AND seriepre = $2 AND numpre = $3 AND upper(tipomov) = 'FAB' AND linea = $4 "
                                      "AND numfac = $5"),
            claveOrden() + QList<TValor>{TValor(l.linea), TValor(l.numfac), TValor(l.numlotep)});
    if (!oCon_->TerminarTrans(lOk, nErrores))
        return false;
    lMPfull = false;
    loadLineas();
    showMateriaPrima();
    return true;
}

// Sets the line's units from a dialog that asks for units, then reloads the lines only.
bool TMantScanPedidosZadivid::setUnidades()
{
    if (!lSirviendo || !linea())
        return false;
    TFilaFab l = *linea();
    TDecimal n;
    if (!pedirCantidad(l, n, true) || !asegurarPedido())
        return false;
    l.unidades = n;
    if (!grabarLin(l))
        return false;
    return loadLineas();
}

// ------------------------------------------------------------------- labels

bool TMantScanPedidosZadivid::comprobarEnvase(const TFilaFab& l) const
{
    if (l.codart.isEmpty() || l.concepto.isEmpty()) {
        MSGSTOP(MSG_ENVASE_SIN_ARTICULO, TIT_ERROR_FAB);
        return false;
    }
    if (l.numlotei.isEmpty()) {
        MSGSTOP(MSG_ENVASE_SIN_LOTE, TIT_ERROR_FAB);
        return false;
    }
    if (l.servido.isZero()) {
        MSGSTOP(l.isPesado() ? MSG_ENVASE_PESO_CERO : MSG_ENVASE_CANTIDAD_CERO, TIT_ERROR_FAB);
        return false;
    }
    return true;
}

// Weighs and prints labels for the selected line until the user cancels or gives zero, which ends
// with true; a failed print ends with false. Without a scale the typed quantity starts from 0.
bool TMantScanPedidosZadivid::clickBtnEnvasar()
{
    if (!linea())
        return false;
    const TFilaFab l = *linea();
    if (!comprobarEnvase(l))
        return false;
    // The weighing shows the label format the terminal prints with.
    if (oP && oP->oHardware)
        cFormatoEtiq = oP->oHardware->getFormatoEtiq().trimmed();
    for (;;) {
        TDecimal nPeso;
        bool lOk;
        if (lConBascula) {
            QVariantMap d{{QStringLiteral("precio"), QVariant::fromValue(l.precio)},
                {QStringLiteral("descripcion"), l.concepto}, {QStringLiteral("lEnvasando"), true},
                {QStringLiteral("cFormatoEtiq"), cFormatoEtiq}};
            if (oBascula)
                d.insert(QStringLiteral("oBascula"), QVariant::fromValue(oBascula));
            lOk = UI().dialogo(TPesadaBascula::DIALOGO_FABRICA, d) == 1 && d.value(QStringLiteral("lPesadaOk")).toBool();
            nPeso = d.value(QStringLiteral("nPeso")).value<TDecimal>();
        } else {
            TFilaFab c = l;
            c.cantidad = TDecimal(0);
            lOk = pedirCantidad(c, nPeso);
        }
        if (!lOk || nPeso <= TDecimal(0)) {
            MSGINFO(MSG_FIN_ENVASADO, QStringLiteral("Información..."));
            return true;
        }
        if (!imprimir(l, nPeso))
            return false;
    }
}

bool TMantScanPedidosZadivid::clickBtnImprimirEtiq()
{
    if (!linea())
        return false;
    const TFilaFab l = *linea();
    // Prints one label with the line's whole served amount.
    return comprobarEnvase(l) && imprimir(l, l.servido);
}

QVariantMap TMantScanPedidosZadivid::getAetiqFields(const TFilaFab& l, const TDecimal& nPeso) const
{
    // The scale's serial number goes on the label when a scale is set, along with the raw
    // materials of the current sub-line.
    return ETIQUETAFABRICA(oCon_, l, nPeso, oBascula ? oBascula->getNumSerie() : QString(), aMP);
}

bool TMantScanPedidosZadivid::imprimir(const TFilaFab& l, const TDecimal& nPeso)
{
    // The fields are kept in aUltimaEtiqueta even when printing fails; a set bImprimirEtiqueta
    // replaces the default printing.
    aUltimaEtiqueta = getAetiqFields(l, nPeso);
    // Only a label that got out counts.
    const bool lOk = bImprimirEtiqueta ? bImprimirEtiqueta(aUltimaEtiqueta) : IMPRIMEETIQUETAFABRICA(aUltimaEtiqueta, oBascula);
    if (lOk)
        ++nEtiquetas;
    return lOk;
}
