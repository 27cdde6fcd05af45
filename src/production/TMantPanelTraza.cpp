/*
 * Drives the traceability panel: it reads stock movements of articles and batches into TFilaTraza
 * rows, names and colours them by kind, and acts on a chosen row. A search with an article filters
 * view vextractotraza. A search by batch alone builds a recursive statement over linmovstock and
 * lineasdoc through sqlMovimientosLotes. trazaCompleta follows a batch forward through every
 * manufacture it went into. The panel keeps its filters, its last mode (nBtnSelect) and its rows
 * between calls, so changeEstado can rerun the last read, and each write action rereads through
 * it. Waste entries and their undo take the process's table lock inside their transaction.
 */
#include "production/TMantPanelTraza.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TProceso.h"
#include "db/TQuery.h"
#include "masterdata/TMantLoteSelec.h"
#include "production/TDialogosFabrica.h"
#include "reports/TInformeSQL.h"
#include "shell/TPublic.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <vector>

// The column order FILATRAZA reads, the same as the final SELECT of sqlMovimientosLotes: 24
// columns.
const QString TMantPanelTraza::COLUMNAS = QStringLiteral(
    "id, fecha, codart, descart, alm, tipodoc, e_s, concepto, codclipro, rsocial, entradas, salidas, stock, "
    "numlotei, numlotep, fcaduca, numparte, linea, seriepre, seriealb, seriefac, numpre, numalb, numfac");

namespace {

QString numTraza(qint64 n, int nAncho)
{
    // Pads on the left to nAncho and never cuts: 42 at width 7 gives "     42", and a longer
    // number keeps all its digits.
    return QString::number(n).rightJustified(nAncho, u' ');
}

QString claveLote(const QString& codart, const QString& numlotei)
{
    // The unit separator keeps the parts apart, so article "AB" with batch "C" and article "A"
    // with batch "BC" get different keys.
    return codart.trimmed() + QChar(u'\x1f') + numlotei.trimmed();
}

// A made entry without an internal batch is a batch of its own: its
// manufacture's.
QString claveLote(const TFilaTraza& r)
{
    // For example, article X made under manufacturing batch P1 without an internal batch gets the
    // key of X and an empty batch, followed by P1. This separates the batchless entries of
    // different manufactures.
    return r.numlotei.trimmed().isEmpty() ? claveLote(r.codart, r.numlotei) + QChar(u'\x1f') + r.numlotep.trimmed()
                                          : claveLote(r.codart, r.numlotei);
}

bool contieneLetra(const QString& cPermiso, QChar c)
{
    // Permission letters match in any case.
    return cPermiso.toUpper().contains(c);
}

// The movements of a set of batches, read from the tables themselves: the
// same rows and columns as view vextractotraza gives for those batches (its
// arms, concepts, batch stock and customer or supplier), without planning
// the whole view stack for every read. cClaves defines k(codart, numlotei),
// the batches (it may refer to itself: the statement is WITH RECURSIVE);
// cSinLote, when given, p(numlotep): manufacturing batches whose made
// entries without an internal batch are read too (nothing else has them).
QString sqlMovimientosLotes(const QString& cClaves, const QString& cSinLote)
{
    // The linmovstock arm, used twice: once for the batchless made entries of the manufacturing
    // batches in p, once for every stock movement of the batches in k. Without cSinLote, p is an
    // empty typed set, so the first use reads nothing. The concept names the order, delivery note,
    // invoice, inventory or store movement, and always ends with the part number.
    static const QString cParte = QStringLiteral(
        " SELECT l.id, l.fecha, l.codart, l.alm, (CASE WHEN l.numpre<>0 AND l.tipodoc='OF' THEN ('Orden Fab. '||"
        "l.seriepre||' / '||l.numpre||' ') WHEN l.numalb<>0 THEN ('Albaran '||l.seriealb||' / '||l.numalb||' ') WHEN "
        "l.numfac<>0 THEN ('Factura '||l.seriefac||' / '||l.numfac||' ') WHEN l.numpre=0 AND l.numalb=0 AND "
        "l.numfac=0 AND l.tipomov='INV' AND l.tipodoc='CI' THEN 'Corrección Inventario ' WHEN l.numpre=0 AND "
        "l.numalb=0 AND l.numfac=0 AND l.tipomov='MOV' AND l.tipodoc='AL' THEN 'Movimiento Almacén ' ELSE '' END)||"
        "('Parte '||l.numparte) AS concepto, (CASE WHEN l.e_s='E' THEN l.cantidad ELSE 0 END) AS entradas, (CASE "
        "WHEN l.e_s='S' THEN l.cantidad ELSE 0 END) AS salidas, l.numlotei, l.numlotep, l.fcaduca, l.tipodoc, "
        "l.numparte, l.seriealb, l.numalb, l.seriefac, l.numfac, l.e_s, l.seriepre, l.numpre, l.linea");
    // The document arms give sale invoices without a delivery note, sale delivery notes, supplier
    // invoices and supplier delivery notes, with a fixed e_s and part 0. Stock is summed only for
    // rows with an internal batch. Rows without an article are dropped, and inventory rows are
    // kept only without a delivery note.
    static const QString cCuerpo = QStringLiteral(
        " FROM k JOIN linmovstock l ON (l.codart=k.codart AND l.numlotei=k.numlotei)"
        " UNION ALL SELECT l.id, l.fechamov, l.codart, l.alm, 'Ntra. Factura '||l.seriefac||' / '||l.numfac||' ['||"
        "f.codigoc||' - '||f.rsocialc||']', 0, l.cantidad, l.numlotei, l.numlotep, l.fcaduca, l.tipodoc, 0, "
        "l.seriealb, l.numalb, l.seriefac, l.numfac, 'S', l.seriepre, l.numpre, l.linea"
        " FROM k JOIN lineasdoc l ON (l.codart=k.codart AND l.numlotei=k.numlotei)"
        " LEFT JOIN faccli f ON (l.tipodoc=f.tipodoc AND l.seriefac=f.seriefac AND l.numfac=f.numfac)"
        " WHERE l.tipodoc='SV' AND l.numalb=0 AND l.numfac<>0"
        " UNION ALL SELECT l.id, l.fechamov, l.codart, l.alm, 'Ntro. Albarán '||l.seriealb||' / '||l.numalb||' ['||"
        "f.codigoc||' - '||f.rsocialc||']', 0, l.cantidad, l.numlotei, l.numlotep, l.fcaduca, l.tipodoc, 0, "
        "l.seriealb, l.numalb, l.seriefac, l.numfac, 'S', l.seriepre, l.numpre, l.linea"
        " FROM k JOIN lineasdoc l ON (l.codart=k.codart AND l.numlotei=k.numlotei)"
        " LEFT JOIN albcli f ON (l.seriealb=f.seriealb AND l.numalb=f.numalb)"
        " WHERE l.tipodoc='SV' AND l.numalb<>0"
        " UNION ALL SELECT l.id, l.fechamov, l.codart, l.alm, 'Su Factura '||l.seriefac||' / '||l.numfac||' ['||"
        "f.codigop||' - '||f.rsocialp||']', l.cantidad, 0, l.numlotei, l.numlotep, l.fcaduca, l.tipodoc, 0, "
        "l.seriealb, l.numalb, l.seriefac, l.numfac, 'E', l.seriepre, l.numpre, l.linea"
        " FROM k JOIN lineasdoc l ON (l.codart=k.codart AND l.numlotei=k.numlotei)"
        " LEFT JOIN facpro f ON (l.seriefac=f.seriefac AND l.numfac=f.numfac)"
        " WHERE l.tipodoc='EC' AND l.numalb=0 AND l.numfac<>0"
        " UNION ALL SELECT l.id, l.fechamov, l.codart, l.alm, 'Su Albarán '||l.seriealb||' / '||l.numalb||' ['||"
        "f.codigop||' - '||f.rsocialp||']', l.cantidad, 0, l.numlotei, l.numlotep, l.fcaduca, l.tipodoc, 0, "
        "l.seriealb, l.numalb, l.seriefac, l.numfac, 'E', l.seriepre, l.numpre, l.linea"
        " FROM k JOIN lineasdoc l ON (l.codart=k.codart AND l.numlotei=k.numlotei)"
        " LEFT JOIN albpro f ON (l.seriealb=f.seriealb AND l.numalb=f.numalb)"
        " WHERE l.tipodoc='EC' AND l.numalb<>0),"
        // The stock of each batch and expiry, less what is being served at the scale.
        " s AS ("
        " SELECT codart, numlotei, fcaduca, sum(entradas-salidas) AS stock FROM ("
        " SELECT codart, numlotei, fcaduca, entradas, salidas FROM m"
        " UNION ALL SELECT t.codart, t.numlotei, t.fcaduca, 0, t.servido FROM k JOIN lineasdocfabricatemp t"
        " ON (t.codart=k.codart AND t.numlotei=k.numlotei AND t.tipomov='FAB')) x"
        " WHERE NOT numlotei='' GROUP BY codart, numlotei, fcaduca)"
        " SELECT m.id, m.fecha, m.codart, c.descart, m.alm, m.tipodoc, m.e_s, m.concepto,"
        " COALESCE(CASE WHEN m.numalb<>0 AND m.tipodoc IN ('OF','SV') THEN ac.codigoc WHEN m.tipodoc='SV' THEN "
        "fc.codigoc WHEN m.numalb<>0 AND m.tipodoc='EC' THEN ap.codigop WHEN m.tipodoc='EC' THEN fp.codigop END,'') "
        "AS codclipro,"
        " COALESCE(CASE WHEN m.numalb<>0 AND m.tipodoc IN ('OF','SV') THEN ac.rsocialc WHEN m.tipodoc='SV' THEN "
        "fc.rsocialc WHEN m.numalb<>0 AND m.tipodoc='EC' THEN ap.rsocialp WHEN m.tipodoc='EC' THEN fp.rsocialp "
        "END,'') AS rsocial,"
        " m.entradas, m.salidas, s.stock, m.numlotei, m.numlotep, m.fcaduca, m.numparte, m.linea, m.seriepre, "
        "m.seriealb, m.seriefac, m.numpre, m.numalb, m.numfac"
        " FROM m JOIN articu c ON (c.codart=m.codart)"
        " LEFT JOIN s ON (s.codart=m.codart AND s.numlotei=m.numlotei AND s.fcaduca IS NOT DISTINCT FROM m.fcaduca)"
        " LEFT JOIN albcli ac ON (m.numalb<>0 AND m.tipodoc IN ('OF','SV') AND ac.seriealb=m.seriealb AND "
        "ac.numalb=m.numalb)"
        " LEFT JOIN faccli fc ON (m.numalb=0 AND m.tipodoc='SV' AND fc.tipodoc='SV' AND fc.seriefac=m.seriefac AND "
        "fc.numfac=m.numfac)"
        " LEFT JOIN albpro ap ON (m.numalb<>0 AND m.tipodoc='EC' AND ap.seriealb=m.seriealb AND ap.numalb=m.numalb)"
        " LEFT JOIN facpro fp ON (m.numalb=0 AND m.tipodoc='EC' AND fp.tipodoc='EC' AND fp.seriefac=m.seriefac AND "
        "fp.numfac=m.numfac)"
        " WHERE m.codart<>'' AND (m.tipodoc IN ('OF','SV','EC') OR (m.tipodoc='CI' AND m.numalb=0))");
    // Every ledger movement of those batches (as the stock ledger lists
    // them), and the made entries without a batch of the manufacturing
    // batches p.
    return QStringLiteral("WITH RECURSIVE k(codart, numlotei) AS (") + cClaves +
           QStringLiteral("), p(numlotep) AS (") + (cSinLote.isEmpty() ? QStringLiteral("SELECT NULL::varchar WHERE false") : cSinLote) +
           QStringLiteral("), m AS (") + cParte +
           QStringLiteral(" FROM p JOIN linmovstock l ON (l.numlotep=p.numlotep) WHERE l.tipodoc='OF' AND l.e_s='E' "
                          "AND COALESCE(l.numlotei,'')=''"
                          " UNION ALL") +
           cParte + cCuerpo;
}

} // namespace

// Reads a row in COLUMNAS order through a position counter that advances on each call. The row
// must hold all 24 columns in that order.
TFilaTraza FILATRAZA(const QList<TValor>& f)
{
    TFilaTraza r;
    int i = 0;
    auto v = [&]() -> const TValor& { return f.at(i++); };
    r.id = v().toDecimal().toLongLong();
    r.fecha = v().toFecha();
    r.codart = v().toTexto().trimmed();
    r.descart = v().toTexto().trimmed();
    r.alm = v().toTexto().trimmed();
    r.tipodoc = v().toTexto().trimmed();
    r.e_s = v().toTexto().trimmed();
    r.concepto = v().toTexto().trimmed();
    r.codclipro = v().toTexto().trimmed();
    r.rsocial = v().toTexto().trimmed();
    r.entradas = v().toDecimal();
    r.salidas = v().toDecimal();
    r.stock = v().toDecimal();
    r.numlotei = v().toTexto().trimmed();
    r.numlotep = v().toTexto().trimmed();
    r.fcaduca = v().toFecha();
    r.numparte = v().toDecimal().toLongLong();
    r.linea = v().toDecimal().toLongLong();
    r.seriepre = v().toTexto().trimmed();
    r.seriealb = v().toTexto().trimmed();
    r.seriefac = v().toTexto().trimmed();
    r.numpre = v().toDecimal().toLongLong();
    r.numalb = v().toDecimal().toLongLong();
    r.numfac = v().toDecimal().toLongLong();
    return r;
}

QString TFilaTraza::textoTipo() const
{
    // The kinds known here are OFE, OFS, SVS, ECE and CIS; any other gives an empty text.
    const QString c = clase();
    if (c == u"OFE")
        return QStringLiteral("Fabricado");
    if (c == u"OFS")
        return QStringLiteral("M.Prima");
    if (c == u"SVS")
        return numlotep.trimmed().isEmpty() ? QStringLiteral("Venta") : QStringLiteral("Venta-FAB");
    if (c == u"ECE")
        return QStringLiteral("Compra");
    if (c == u"CIS")
        return QStringLiteral("Inventario");
    return QString();
}

int TFilaTraza::colorTipo() const
{
    // Each known kind has a fixed colour number; -1 means none.
    const QString c = clase();
    if (c == u"OFE")
        return 11431451;
    if (c == u"OFS")
        return 697328;
    if (c == u"SVS")
        return 2897358;
    if (c == u"ECE")
        return 6588269;
    if (c == u"CIS")
        return 1907997;
    return -1;
}

QString TFilaTraza::descripcion() const
{
    const QString c = clase();
    if (c == u"OFE" || c == u"OFS") {
        // For example, series A, order 15, part 3 gives "Orden Fab. A     15 Parte:     3".
        // Without an order number, only the part is shown.
        QString t = numpre != 0 ? QStringLiteral("Orden Fab. ") + seriepre + numTraza(numpre, 7) + QStringLiteral(" Parte:") +
                                      numTraza(numparte, 6)
                                : QStringLiteral(" Parte: ") + numTraza(numparte, 6);
        // A manufacture row with a delivery note is named as a customer order, with the note and
        // name appended.
        if (numalb != 0) {
            t.replace(QStringLiteral("Orden Fab."), QStringLiteral("Pedido Cli."));
            t += QStringLiteral(" Alb. ") + seriealb + numTraza(numalb, 7) + u' ' + rsocial;
        }
        return t;
    }
    if (c == u"SVS" || c == u"ECE") {
        // The part appears only when it is not 0.
        const QString cParte = numparte != 0 ? QStringLiteral(" Parte:") + numTraza(numparte, 6) + u' ' : QStringLiteral(" ");
        QString t;
        if (numalb != 0)
            t = QStringLiteral("Alb. ") + seriealb + numTraza(numalb, 7) + cParte + rsocial;
        else if (numfac != 0) // a ticket or an invoice without a delivery note
            t = QStringLiteral("Fra. ") + seriefac + numTraza(numfac, 7) + cParte + rsocial;
        else
            t = cParte + rsocial;
        // A sale coming from an order gets the order in front.
        if (c == u"SVS" && numpre != 0)
            t = QStringLiteral("Pedido Cli. ") + seriepre + numTraza(numpre, 7) + u' ' + t;
        return t;
    }
    if (c == u"CIS")
        return QStringLiteral("MERMA Parte:") + numTraza(numparte, 6);
    // Other kinds fall back to the stored concept.
    return concepto;
}

// ------------------------------------------------------------------ panel

TMantPanelTraza::TMantPanelTraza(TPGconnection* oCon_, const QString& cPermiso_) : oCon(oCon_), cPermiso(cPermiso_)
{
    // Begins a process named "paneltraza" over both movement tables; the waste actions lock it,
    // and the destructor ends it.
    if (oCon) {
        oProceso_ = TProceso::BeginProceso(*oCon, QStringLiteral("paneltraza"));
        TProceso::AddTableToProceso(*oCon, oProceso_, QStringLiteral("linmovstock"));
        TProceso::AddTableToProceso(*oCon, oProceso_, QStringLiteral("lineasdoc"));
    }
    // A title picks the layout of that title; without one (or when no layout
    // has it) the user chooses as usual.
    bImprimir = [](const QString& cInforme, const QList<QPair<int, TValor>>& aParams, const QString& cTitulo) {
        TInformeSQL oInf(cInforme, nullptr, aParams);
        if (!cTitulo.trimmed().isEmpty() && oInf.getNumFormato(cTitulo) > 0)
            oInf.run(TFormatoInforme(cTitulo));
        else
            oInf.run();
    };
    // Sets the initial filters.
    create();
}

TMantPanelTraza::~TMantPanelTraza()
{
    if (oCon && oProceso_)
        TProceso::EndProceso(*oCon, oProceso_);
}

void TMantPanelTraza::create()
{
    const QDate hoy = TReloj::hoy();
    // The default range runs from the first of January of this year to today, with all kinds
    // (nEstado 1) and no mode.
    dDesde = QDate(hoy.year(), 1, 1);
    dHasta = hoy;
    lTodasFechas = false;
    nEstado = 1;
    nBtnSelect = 0;
}

bool TMantPanelTraza::puedeAlta() const
{
    // A permission containing C or M forbids adding; for example "cm" forbids it and "N" allows
    // it.
    return !contieneLetra(cPermiso, u'C') && !contieneLetra(cPermiso, u'M');
}

bool TMantPanelTraza::puedeModificar() const
{
    // A permission containing C or N forbids modifying.
    return !contieneLetra(cPermiso, u'C') && !contieneLetra(cPermiso, u'N');
}

const TFilaTraza* TMantPanelTraza::fila(int nFila) const
{
    // An index outside the rows gives null, which every row action checks first.
    return nFila >= 0 && nFila < aFilas.size() ? &aFilas[nFila] : nullptr;
}

QString TMantPanelTraza::condicionEstado(int n)
{
    // 1 and any number outside 2 to 6 add no kind filter.
    switch (n) {
    case 2: return QStringLiteral("tipodoc='OF' AND e_s='E'");
    case 3: return QStringLiteral("tipodoc='OF' AND e_s='S'");
    case 4: return QStringLiteral("tipodoc='EC' AND e_s='E'");
    case 5: return QStringLiteral("tipodoc='SV' AND e_s='S'");
    case 6: return QStringLiteral("tipodoc='CI' AND e_s='S'");
    default: return QString();
    }
}

// Empty when no article or batch is given, and buscar then reads nothing. Each value is bound as
// the next $n; for example, article and internal batch with the date range give "codart=$1 AND
// numlotei=$2 AND fecha>=$3 AND fecha<=$4".
QString TMantPanelTraza::condicion(QList<TValor>& aParams) const
{
    const QString a = cCodart.trimmed(), li = cNumlotei.trimmed(), lp = cNumlotep.trimmed();
    if (a.isEmpty() && li.isEmpty() && lp.isEmpty())
        return QString();
    QStringList w;
    auto ligar = [&](const QString& cCampo, const TValor& v, const char* cOp = "=") {
        aParams << v;
        w << cCampo + QString::fromLatin1(cOp) + u'$' + QString::number(aParams.size());
    };
    if (!a.isEmpty())
        ligar(QStringLiteral("codart"), TValor(a));
    if (!li.isEmpty())
        ligar(QStringLiteral("numlotei"), TValor(li));
    if (!lp.isEmpty())
        ligar(QStringLiteral("numlotep"), TValor(lp));
    const QString e = condicionEstado(nEstado);
    if (!e.isEmpty())
        w << e;
    if (!lTodasFechas) {
        ligar(QStringLiteral("fecha"), TValor(dDesde), ">=");
        ligar(QStringLiteral("fecha"), TValor(dHasta), "<=");
    }
    return w.join(QStringLiteral(" AND "));
}

bool TMantPanelTraza::leer(const QString& cSql, const QList<TValor>& aParams, QList<TFilaTraza>& a,
                           const QString& cOrden)
{
    // a is emptied first, so a failure leaves no stale rows in it.
    a.clear();
    if (!oCon)
        return false;
    // The view stack is costly to estimate: the server would compile these
    // few-row reads to machine code first, which takes far longer than the
    // read itself. Off for the session, once per server session (a session
    // opened again after a lost connection gets it again).
    if (const int nSesion = oCon->getClientID(); nSesion != nSesionSinJit_) {
        TQuery j(oCon);
        if (j.Query(QStringLiteral("SET jit = off")))
            nSesionSinJit_ = nSesion;
    }
    // Prepared in the session under a name of its text: a panel runs the
    // same few statements again and again.
    const QString cTexto = cSql + (cOrden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + cOrden);
    TQuery q(oCon);
    // The name comes from the text's hash, so the same text reuses one prepared statement while
    // the values change.
    const bool lOk =
        q.QueryPreparada(QStringLiteral("paneltraza_") + QString::number(qHash(cTexto, 0), 16), cTexto, aParams);
    if (lOk)
        for (const QList<TValor>& f : q.aRes())
            a << FILATRAZA(f);
    return lOk;
}

bool TMantPanelTraza::buscar(QList<TFilaTraza>& a)
{
    QList<TValor> aParams;
    const QString cWhere = condicion(aParams);
    if (cWhere.isEmpty())
        return false;
    // With an article, the view is filtered directly.
    if (!cCodart.trimmed().isEmpty())
        return leer(QStringLiteral("SELECT ") + COLUMNAS + QStringLiteral(" FROM vextractotraza WHERE ") + cWhere,
                    aParams, a, QStringLiteral("fecha, e_s"));
    // By batch alone: the batches (article and internal batch) of every
    // movement that has it, found through the batch indexes, then the
    // movements of those batches with the filters.
    QStringList aLote;
    // Numbered like condicion: without an article, its first parameters are the internal batch and
    // then the supplier batch, so the $n here reuse those same values.
    int n = 0;
    // The internal batch as its trimmed index has it (index_lineasdoc9 and
    // index_linmovstock5); the filters below still ask for the batch as typed.
    if (!cNumlotei.trimmed().isEmpty())
        aLote << QStringLiteral("btrim(numlotei)=btrim($%1)").arg(++n);
    if (!cNumlotep.trimmed().isEmpty())
        aLote << QStringLiteral("numlotep=$%1").arg(++n);
    const QString cLote = aLote.join(QStringLiteral(" AND "));
    // The batch condition finds the keys both in stock movements and in purchase and sale lines;
    // the outer filter then applies kind and dates to the view-shaped rows.
    const QString cSql = QStringLiteral("SELECT v.* FROM (") +
                         sqlMovimientosLotes(QStringLiteral("SELECT codart, numlotei FROM linmovstock WHERE ") + cLote +
                                                 QStringLiteral(" UNION SELECT codart, numlotei FROM lineasdoc WHERE "
                                                                "(tipodoc='EC' OR tipodoc='SV') AND ") +
                                                 cLote,
                                             QString()) +
                         QStringLiteral(") v WHERE ") + cWhere;
    return leer(cSql, aParams, a, QStringLiteral("v.fecha, v.e_s, v.codart"));
}

void TMantPanelTraza::ponerTitulo()
{
    auto articulo = [this] { return cCodart.trimmed() + QStringLiteral(" - ") + cDescart.trimmed() + u' '; };
    // Modes 1 and 2 name the article and show batches only when there is one; mode 3 names the
    // manufacturing batch; other modes keep the title.
    switch (nBtnSelect) {
    case 1:
    case 2: {
        QString t = QStringLiteral(" Datos trazabilidad => ") + articulo();
        if (!cCodart.trimmed().isEmpty()) {
            if (!cNumlotei.trimmed().isEmpty())
                t += QStringLiteral(" [ LOTE INT.: ") + cNumlotei.trimmed() + QStringLiteral(" ]");
            if (!cNumlotep.trimmed().isEmpty())
                t += QStringLiteral(" [ LOTE PROV/FAB: ") + cNumlotep.trimmed() + QStringLiteral(" ]");
        }
        cTitulo = t;
        break;
    }
    case 3:
        cTitulo = QStringLiteral(" Vista materias Primas Fabricación:  [ LOTE: ") + cNumlotep.trimmed() +
                  QStringLiteral(" ]");
        break;
    default: break;
    }
}

bool TMantPanelTraza::loadBrowse()
{
    QList<TFilaTraza> a;
    // A failed search or an empty filter leaves the previous rows and title in place.
    if (!buscar(a))
        return false;
    aFilas = a;
    ponerTitulo();
    return true;
}

bool TMantPanelTraza::BtnBuscar()
{
    nBtnSelect = 1;
    return loadBrowse();
}

bool TMantPanelTraza::BtnVerMovNlotei(int nFila)
{
    const TFilaTraza* r = fila(nFila);
    if (!r)
        return false;
    // Narrows to the row's article and internal batch and drops the supplier batch.
    cCodart = r->codart;
    cDescart = r->descart;
    cNumlotei = r->numlotei;
    cNumlotep.clear();
    nBtnSelect = 2;
    return loadBrowse();
}

bool TMantPanelTraza::BtnVerMovNlotep(int nFila)
{
    const TFilaTraza* r = fila(nFila);
    if (!r)
        return false;
    // Clears article and internal batch, so every movement of the row's numlotep is read, whatever
    // its article.
    cCodart.clear();
    cDescart.clear();
    cNumlotei.clear();
    cNumlotep = r->numlotep;
    nBtnSelect = 3;
    return loadBrowse();
}

// ------------------------------------------------------------ forward trace

QList<TFilaTraza> TMantPanelTraza::trazaCompleta(const QString& codart, const QString& numlotei, bool* lOk)
{
    QList<TFilaTraza> aSalida;
    // lOk stays false until the read succeeds, even on an early return.
    if (lOk)
        *lOk = false;
    // The batches reached: the batch itself and, through each manufacture a
    // reached batch went into (its raw-material exit names the manufacturing
    // batch), the batches that manufacture made; then the movements of every
    // one of them in one statement, with the made entries that have no
    // internal batch (shown, though no sale can be told to come from them).
    cQuery2Original = sqlMovimientosLotes(QStringLiteral(
        "SELECT $1::varchar, $2::varchar"
        " UNION SELECT e.codart::varchar, e.numlotei::varchar FROM k"
        " JOIN linmovstock s ON (s.tipodoc='OF' AND s.e_s='S' AND s.codart=k.codart AND s.numlotei=k.numlotei"
        " AND s.numlotep<>'')"
        " JOIN linmovstock e ON (e.tipodoc='OF' AND e.e_s='E' AND e.numlotep=s.numlotep AND e.numlotei<>'')"),
        QStringLiteral("SELECT s.numlotep FROM k JOIN linmovstock s ON (s.tipodoc='OF' AND s.e_s='S' AND "
                       "s.codart=k.codart AND s.numlotei=k.numlotei AND s.numlotep<>'')"));
    // Kept so a refresh can run the same trace. $1 and $2 seed k; UNION drops repeated batches, so
    // the recursion ends once no new batch turns up.
    aQuery2Params = {TValor(codart.trimmed()), TValor(numlotei.trimmed())};
    QList<TFilaTraza> a;
    if (!leer(cQuery2Original, aQuery2Params, a, QString()))
        return aSalida;
    // true even when no movement is found.
    if (lOk)
        *lOk = true;

    // Movements by batch, and the batches each manufacturing batch made; the
    // rows are walked by position, each one's kind and batch worked out once.
    const int n = int(a.size());
    QList<QString> aClase, aClave;
    aClase.reserve(n);
    aClave.reserve(n);
    for (const TFilaTraza& r : a) {
        aClase << r.clase();
        aClave << claveLote(r);
    }
    std::vector<int> aOrden(size_t(n), 0);
    std::iota(aOrden.begin(), aOrden.end(), 0);
    // Date order; on the same day kinds compare as text, so ECE comes before OFE, OFE before OFS,
    // and OFS before SVS. stable_sort keeps the read order for full ties.
    std::stable_sort(aOrden.begin(), aOrden.end(), [&](int x, int y) {
        if (a[x].fecha != a[y].fecha)
            return a[x].fecha < a[y].fecha;
        return aClase[x] < aClase[y];
    });
    // hLote lists each batch's rows in that order. hFabrica lists, for each manufacturing batch,
    // the batch keys it made, each once, in the order first made.
    QHash<QString, QList<int>> hLote;
    QHash<QString, QStringList> hFabrica;
    for (int i : aOrden) {
        hLote[aClave[i]] << i;
        if (aClase[i] == u"OFE" && !a[i].numlotep.isEmpty() && !hFabrica[a[i].numlotep].contains(aClave[i]))
            hFabrica[a[i].numlotep] << aClave[i];
    }

    aSalida.reserve(n);
    // Seeded with the starting batch, so a manufacture that makes it again never walks it twice or
    // loops.
    QSet<QString> aVistos{claveLote(codart, numlotei)};
    // A std::function so expandir can call caminar before it is assigned, letting the two recurse
    // into each other.
    std::function<void(const QList<int>&)> caminar;
    auto expandir = [&](const QString& cLoteFab) {
        if (cLoteFab.isEmpty())
            return;
        // For example, batch L1 went into manufacture P, and P made L2 and L3: L2's rows are
        // walked, then L3's, each only if not seen yet.
        for (const QString& k : hFabrica.value(cLoteFab)) {
            if (aVistos.contains(k))
                continue;
            aVistos.insert(k);
            // What was made: its entries and sales, and the manufactures it went into in turn.
            QList<int> b;
            // For a made batch, only its entries, sales and exits are followed; unlike the
            // starting batch, its purchases and waste are not listed.
            for (int i : hLote.value(k))
                if (aClase[i] == u"SVS" || aClase[i] == u"OFE" || aClase[i] == u"OFS")
                    b << i;
            // Grouped by kind and then by date: made entries first, then raw-material exits, then
            // sales.
            std::stable_sort(b.begin(), b.end(), [&](int x, int y) {
                if (aClase[x] != aClase[y])
                    return aClase[x] < aClase[y];
                return a[x].fecha < a[y].fecha;
            });
            caminar(b);
        }
    };
    // Entries, sales, purchases and waste are listed. A raw-material exit is not listed; in its
    // place come the rows of what its manufacture made.
    caminar = [&](const QList<int>& b) {
        for (int i : b) {
            const QString& c = aClase[i];
            if (c == u"SVS" || c == u"ECE" || c == u"CIS" || c == u"OFE")
                aSalida << a[i];
            else if (c == u"OFS")
                expandir(a[i].numlotep);
        }
    };
    // The walk starts from the starting batch's own rows in date order.
    caminar(hLote.value(claveLote(codart, numlotei)));
    return aSalida;
}

void TMantPanelTraza::filtrarTraza()
{
    // Indexed by nEstado. Positions 0 and 1 mean no filter; 2 to 6 are the kinds condicionEstado
    // selects.
    static const char* const aClases[] = {"", "", "OFE", "OFS", "ECE", "SVS", "CIS"};
    aFilas.clear();
    const QString c = nEstado >= 2 && nEstado <= 6 ? QString::fromLatin1(aClases[nEstado]) : QString();
    for (const TFilaTraza& r : aTraza)
        if (c.isEmpty() || r.clase() == c)
            aFilas << r;
}

bool TMantPanelTraza::BtnTrazaCompleta(int nFila)
{
    // A call made while a trace is still running returns false.
    if (lProcesando)
        return false;
    QString codart, numlotei, descart;
    if (nFila >= 0) {
        const TFilaTraza* r = fila(nFila);
        if (!r)
            return false;
        codart = r->codart;
        numlotei = r->numlotei;
        descart = r->descart;
    } else if (aQuery2Params.size() == 2) { // a refresh: the kept trace
        codart = aQuery2Params[0].toTexto();
        numlotei = aQuery2Params[1].toTexto();
        descart = cTitulo;
    }
    // A row without an internal batch cannot be traced.
    if (codart.trimmed().isEmpty() || numlotei.trimmed().isEmpty())
        return false;
    lProcesando = true;
    WAITON(WAIT_TRAZA);
    bool lOk = false;
    aTraza = trazaCompleta(codart, numlotei, &lOk);
    WAITOFF();
    lProcesando = false;
    if (nFila >= 0)
        cTitulo = QStringLiteral(" Trazabilidad completa => ") + codart.trimmed() + QStringLiteral(" - ") +
                  descart.trimmed() + QStringLiteral(" ") + QStringLiteral(" [ LOTE INT.: ") + numlotei.trimmed() +
                  QStringLiteral(" ]");
    // Mode 4 is set even when the read fails; aTraza is then empty and no rows show.
    nBtnSelect = 4;
    filtrarTraza();
    return lOk;
}

void TMantPanelTraza::changeEstado(int n)
{
    // Out-of-range values fall back to 1; for example, 9 shows every kind.
    nEstado = n < 1 || n > 6 ? 1 : n;
    // Reruns the last read with the new kind: searches go through loadBrowse, the trace through a
    // refresh.
    switch (nBtnSelect) {
    case 1:
    case 2:
    case 3: loadBrowse(); break;
    case 4: BtnTrazaCompleta(-1); break;
    default: break;
    }
}

// -------------------------------------------------------------------- waste

bool TMantPanelTraza::BtnFinLoteMerma(int nFila)
{
    const TFilaTraza* p = fila(nFila);
    if (!p || !oCon)
        return false;
    const TFilaTraza r = *p;
    if (!puedeAlta()) {
        MSGSTOP(MSG_SIN_PERMISO, TITULO_MSG);
        return false;
    }
    // A batch whose stock is zero has nothing to write off. The dialog offers the stock as the
    // quantity.
    if (r.stock.isZero()) {
        MSGSTOP(MSG_SIN_STOCK, TITULO_MSG);
        return false;
    }
    QVariantMap d{{QStringLiteral("descripcion"), r.codart + u'-' + r.descart + QStringLiteral(" ") +
                                                      QStringLiteral(" [LOTE: ") + r.numlotei + u']'},
                  {QStringLiteral("cantidad"), QVariant::fromValue(r.stock)},
                  {QStringLiteral("lPideMerma"), true},
                  {QStringLiteral("lPideUnidades"), false}};
    if (UI().dialogo(DLG_CANTIDAD_TACTIL, d) != 1)
        return false;
    const TDecimal nCantidad = d.value(QStringLiteral("nNuevaCantidad")).value<TDecimal>();
    // A quantity of zero cancels.
    if (nCantidad.isZero())
        return false;

    // Part numbers are counted over the linmovstock rows of kind INV, up to 9999999999.
    TSerieNumeros s;
    s.cTabla = QStringLiteral("linmovstock");
    s.cCampo = QStringLiteral("numparte");
    s.aClave = {{QStringLiteral("tipomov"), TValor(QStringLiteral("INV"))}};
    s.nMaximo = 9999999999LL;
    TNumerador oNum(oCon, s);
    oNum.lSigueSiOcupado = false;
    oCon->BeginTrans();
    // The error count before the work lets TerminarTrans tell the errors this transaction adds.
    const qsizetype nErrores = oCon->aErrores().size();
    TProceso::LockTablesProceso(*oCon, oProceso_);
    const TNumerador::TResultado res = oNum.asignar([&](qint64 n) {
        TQuery q(oCon);
        // The waste is a single exit line of kind CI/INV dated today, with the row's store, batch
        // and expiry (null when invalid) and the description cut to 50 characters. A duplicate key
        // reports Duplicada; any other error reports Fallida.
        if (q.Query(QStringLiteral(
                        "INSERT INTO linmovstock (e_s, tipomov, tipodoc, numparte, lineaparte, fecha, codart, alm, "
                        "concepto, cantidad, unidades, numlotei, fcaduca, seriepre, numpre, seriealb, numalb, seriefac, "
                        "numfac, linea) VALUES ('S', 'INV', 'CI', $1, 1, $2, $3, $4, $5, $6, 0, $7, $8, '', 0, '', 0, "
                        "'', 0, 0)"),
                    {TValor(n), TValor(TReloj::hoy()), TValor(r.codart), TValor(r.alm), TValor(r.descart.left(50)),
                     TValor(nCantidad), TValor(r.numlotei), r.fcaduca.isValid() ? TValor(r.fcaduca) : TValor()}))
            return TNumerador::TEscritura::Escrita;
        return q.nError() == TQuery::NERROR_DUPLICADO ? TNumerador::TEscritura::Duplicada
                                                       : TNumerador::TEscritura::Fallida;
    });
    // Commits only when a number was assigned.
    const bool lOk = oCon->TerminarTrans(res == TNumerador::TResultado::Asignado, nErrores);
    // A busy numbering is shown with the movement file's lock text; any other outcome shows the
    // errors gathered.
    if (res == TNumerador::TResultado::Ocupado)
        MSGSTOP(TPublic::textoLockFile(FICHERO_MOVSTOCK), TITULO_MSG);
    else
        oCon->ShowErrores();
    // Rereads the last view so the stock reflects the write.
    changeEstado(nEstado);
    return lOk;
}

bool TMantPanelTraza::BtnDeshacerMerma(int nFila)
{
    const TFilaTraza* p = fila(nFila);
    if (!p || !oCon)
        return false;
    const TFilaTraza r = *p;
    // Only waste rows can be undone.
    if (r.clase() != u"CIS") {
        MSGSTOP(MSG_NO_INVENTARIO, TITULO_MSG);
        return false;
    }
    if (!puedeModificar()) {
        MSGSTOP(MSG_SIN_PERMISO, TITULO_MSG);
        return false;
    }
    if (!MSGNOYES(MSG_BORRAR_MERMA, TITULO_BORRAR_MERMA))
        return false;
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    TProceso::LockTablesProceso(*oCon, oProceso_);
    TQuery q(oCon);
    // Deletes every waste line with that part number. Zero rows means someone removed it already.
    const bool lBorrada =
        q.Query(QStringLiteral("DELETE FROM linmovstock WHERE tipodoc='CI' AND e_s='S' AND tipomov='INV' AND "
                               "numparte=$1"),
                {TValor(r.numparte)}) &&
        q.nRowsAffected() > 0;
    // Tells a query error apart from a waste that is no longer there.
    const bool lFallo = q.lError();
    const bool lOk = oCon->TerminarTrans(lBorrada, nErrores);
    if (lFallo)
        oCon->ShowErrores();
    else if (!lBorrada)
        MSGSTOP(MSG_MERMA_NO_ENCONTRADA, TITULO_MSG);
    changeEstado(nEstado);
    return lOk;
}

// ------------------------------------------------------------- batch change

bool TMantPanelTraza::BtnModiLote(int nFila)
{
    const TFilaTraza* p = fila(nFila);
    if (!p || !oCon)
        return false;
    const TFilaTraza r = *p;
    // Refused for rows without an article, without an exit quantity, or from inventory.
    if (r.codart.isEmpty() || r.salidas.isZero() || r.tipodoc.toUpper() == u"CI") {
        MSGALERT(MSG_MODILOTE_NO_DISPONIBLE, TITULO_MSG);
        return false;
    }
    if (!puedeModificar()) {
        MSGSTOP(MSG_SIN_PERMISO, TITULO_MSG);
        return false;
    }
    TParamLoteSelec prm;
    prm.cTitulo = QStringLiteral("Salida lote [ ") + r.concepto + QStringLiteral(" ] Cant: ") +
                  TRANSFORMNUM(r.salidas, QStringLiteral("999,999.999"));
    prm.codart = r.codart;
    prm.nCantidad = r.salidas;
    prm.lAlta = true;
    // The dialog lets the user add a batch and pick manufacturing batches for the row's exit
    // quantity.
    prm.lLoteFabricacion = true;
    TMantLoteSelec oLote(oCon, prm);
    if (oLote.ejecutar() != 1)
        return false;
    const QString cLote = oLote.cLoteElegido.trimmed();
    const QDate dCaduca = oLote.dCaducaElegida;
    const QString c = r.clase();
    // The view lists sale lines (lineasdoc, no part number) and the stock
    // parts written for sales of made articles (linmovstock, with one): an id
    // means a row of its own table only, so a part row is not a sale line.
    // The old article and batch go with the id: a movement another user
    // changed meanwhile is left as it is, and the user is told.
    QString cSql;
    // Only raw-material exits (in linmovstock) and sale lines without a part (in lineasdoc) can
    // change. Purchases, made entries and sale parts are refused, and the view is reread.
    if (c == u"OFS")
        cSql = QStringLiteral("UPDATE linmovstock SET numlotei=$1, fcaduca=$2 WHERE id=$3 AND tipodoc='OF' AND e_s='S' "
                              "AND btrim(codart)=$4 AND COALESCE(btrim(numlotei),'')=$5");
    else if (r.tipodoc.toUpper() == u"SV" && r.numparte == 0)
        cSql = QStringLiteral("UPDATE lineasdoc SET numlotei=$1, fcaduca=$2 WHERE id=$3 AND tipodoc='SV' "
                              "AND btrim(codart)=$4 AND COALESCE(btrim(numlotei),'')=$5");
    if (cSql.isEmpty()) {
        MSGSTOP(MSG_MODILOTE_TIPO, TITULO_MSG);
        changeEstado(nEstado);
        return false;
    }
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    TQuery q(oCon);
    // The movement is the row itself (its id), never whatever else happens to
    // share its article, dates, batches and quantity.
    const bool lCambiado =
        q.Query(cSql, {TValor(cLote), dCaduca.isValid() ? TValor(dCaduca) : TValor(), TValor(r.id),
                       TValor(r.codart.trimmed()), TValor(r.numlotei.trimmed())}) &&
        q.nRowsAffected() == 1;
    const bool lFallo = q.lError();
    const bool lOk = oCon->TerminarTrans(lCambiado, nErrores);
    if (lFallo)
        oCon->ShowErrores();
    else if (!lCambiado)
        MSGSTOP(MSG_MODILOTE_NO_ENCONTRADO, TITULO_MSG);
    changeEstado(nEstado);
    return lOk;
}

// ------------------------------------------------------------------- prints

bool TMantPanelTraza::imprimirOrdenPartes(int nFila)
{
    const TFilaTraza* r = fila(nFila);
    if (!r)
        return false;
    // Only manufacture rows with an order number and no delivery note qualify; rows with a note
    // are customer orders.
    if (r->tipodoc.toUpper() != u"OF" || r->numpre == 0 || r->numalb != 0) {
        MSGSTOP(MSG_SIN_ORDEN, TITULO_MSG);
        return false;
    }
    // Without a print routine nothing prints, yet the row counts as accepted.
    if (bImprimir)
        bImprimir(INFORME_ORDEN,
                  {{1, TValor(r->seriepre)}, {2, TValor(r->seriepre)}, {3, TValor(r->numpre)}, {4, TValor(r->numpre)}},
                  QString());
    return true;
}

bool TMantPanelTraza::imprimirExtractoLote(int nFila)
{
    const TFilaTraza* r = fila(nFila);
    if (!r)
        return false;
    // The batch extract uses the layout titled TITULO_EXTRACTO when one has that title.
    if (bImprimir)
        bImprimir(INFORME_EXTRACTO, {{1, TValor(r->codart)}, {2, TValor(r->numlotei)}}, TITULO_EXTRACTO);
    return true;
}
