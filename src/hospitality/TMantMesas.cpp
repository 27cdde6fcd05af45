/*
 * Runs the tables grid of open ticket accounts numbered 1 to 999. cuentas() lists their headers,
 * siguienteCuenta() proposes a number, existe() checks one header and bloqueadas() checks the
 * locks other backends hold. cambiarMesa() moves a table to a free number or joins it to an
 * existing one. It asks first, then in one transaction takes the lock key, checks the locks, reads
 * both headers again under FOR UPDATE and moves the header and lines with TRecodificaDoc. Finally
 * it gives the target a new save token and reports the outcome as a TCambio.
 */
#include "hospitality/TMantMesas.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "db/TSQLlock.h"
#include "db/TTestigoGrabacion.h"
#include "documents/TRecodificaDoc.h"

TMantMesas::TMantMesas(TPGconnection* oCon) : oCon_(oCon)
{
}

TMarrayDataSet TMantMesas::cuentas() const
{
    // The structure is returned even without a connection or when the query fails: an empty grid.
    TMarrayDataSet m(QStringLiteral("CUENTAS"), TEstructura{{QStringLiteral("numfac"), QStringLiteral("N"), 6, 0},
                                                            {QStringLiteral("tfaccl"), QStringLiteral("N"), 19, 6},
                                                            {QStringLiteral("rsocialc"), QStringLiteral("C"), 40, 0}});
    if (!oCon_)
        return m;
    TQuery q(oCon_);
    // Quick-sale accounts (above 999) belong to their terminal, not to the grid.
    if (!q.Query(QStringLiteral("SELECT numfac, COALESCE(tfaccl, 0), COALESCE(rsocialc, '') FROM faccli "
                                "WHERE tipodoc='TA' AND seriefac='' AND numfac BETWEEN 1 AND 999 ORDER BY numfac")))
        return m;
    for (int i = 0; i < q.nRows(); ++i) {
        m.append();
        m.set(QStringLiteral("numfac"), q.valor(i, 0));
        m.set(QStringLiteral("tfaccl"), q.valor(i, 1));
        m.set(QStringLiteral("rsocialc"), q.valor(i, 2).toTexto().trimmed());
    }
    m.gotop();
    return m;
}

qint64 TMantMesas::siguienteCuenta(const TMarrayDataSet& o)
{
    qint64 nMax = 0;
    const int n = o.fieldPos(QStringLiteral("numfac"));
    for (int i = 1; n > 0 && i <= o.RecCount(); ++i)
        nMax = qMax(nMax, o.fieldGetFromRecno(n, i).toDecimal().toLongLong());
    // One above the highest listed number, not the first gap: with 1 and 5 it gives 6, an empty
    // grid gives 1, and a highest of 999 gives 0.
    return nMax + 1 > 999 ? 0 : nMax + 1;
}

bool TMantMesas::existe(qint64 nMesa) const
{
    TQuery q(oCon_);
    // A failed query counts as no header.
    return q.Query(QStringLiteral("SELECT 1 FROM faccli WHERE tipodoc='TA' AND seriefac='' AND numfac=$1"),
                   {TValor(nMesa)}) &&
           q.nRows() > 0;
}

QString TMantMesas::preguntaUnir(qint64 nOrigen, qint64 nDestino)
{
    return MSG_MESA_DESTINO_EXISTE + QStringLiteral("\r\n") + QStringLiteral("¿Desea unir la mesa/cuenta  ") +
           QString::number(nOrigen) + QStringLiteral(" y la número ") + QString::number(nDestino) +
           QStringLiteral(" convirtiéndola en la [") + QString::number(nDestino) + QStringLiteral("] ?");
}

bool TMantMesas::bloqueadas(TPGconnection& oCon, const QList<qint64>& aMesas)
{
    TSQLlock& l = TSQLlock::de(oCon);
    l.createLockTable();
    l.unLockOlds();
    QStringList aNumeros;
    for (qint64 n : aMesas)
        aNumeros << QString::number(n);
    TQuery q(&oCon);
    // Locks held by this backend (pg_backend_pid) do not count; a lock on the header or on any
    // line of any listed table does. The numbers go as one array text, e.g. {5, 7} as "{5,7}",
    // cast to numeric[].
    const QString cSql = QStringLiteral(
        "SELECT 1 FROM syslock s WHERE s.terminal <> pg_backend_pid() AND ("
        "(lower(s.tabla)='faccli' AND s.recno IN (SELECT id FROM faccli WHERE tipodoc='TA' AND seriefac='' "
        "AND numfac = ANY($1::numeric[]))) OR "
        "(lower(s.tabla)='lineasdoc' AND s.recno IN (SELECT id FROM lineasdoc WHERE tipodoc='TA' AND seriefac='' "
        "AND numfac = ANY($1::numeric[])))) LIMIT 1");
    // A failed check counts as held: nothing moves on a guess.
    return !q.Query(cSql, {TValor(u'{' + aNumeros.join(u',') + u'}')}) || q.nRows() > 0;
}

TMantMesas::TCambio TMantMesas::cambiarMesa(qint64 nOrigen, qint64 nDestino)
{
    // Numbers out of range fail without a message.
    if (!oCon_ || nOrigen < 1 || nOrigen > 999 || nDestino < 1 || nDestino > 999)
        return TCambio::Fallida;
    if (nOrigen == nDestino) {
        MSGSTOP(MSG_MISMA_MESA, TIT_ATENCION_MESAS);
        return TCambio::Misma;
    }
    if (!existe(nOrigen)) {
        MSGSTOP(MSG_MESA_NO_EXISTE.arg(nOrigen), TIT_ATENCION_MESAS);
        return TCambio::Fallida;
    }
    // Whether to join is decided here, before the transaction, and checked again under the lock
    // further on.
    const bool lUnir = existe(nDestino);
    if (lUnir && !MSGNOYES(preguntaUnir(nOrigen, nDestino), TIT_ELIJA_CUIDADOSAMENTE))
        return TCambio::Cancelada;

    // The bAntesDeGrabar hook runs after the question and before the transaction starts.
    if (bAntesDeGrabar)
        bAntesDeGrabar();

    TPGconnection& c = *oCon_;
    bool lBloqueada = false;
    QString cCambiada;
    {
        TSinAlertas oSinAlertas(c);
        c.BeginTrans();
        // The error count at the start is passed to TerminarTrans along with lOk.
        const qsizetype nErrores = c.aErrores().size();
        // Lock rows are written under this key: none can appear meanwhile.
        bool lOk = c.bloquearClave(QStringLiteral("syslock|") + c.cDatabase(), TSQLlock::nMsEspera);
        if (!lOk || bloqueadas(c, {nOrigen, nDestino})) {
            lBloqueada = true;
            lOk = false;
        }
        // What was seen before the question may have changed on another
        // terminal (charged, moved, opened): seen again with both headers
        // locked, and nothing is done on the old picture.
        if (lOk) {
            TQuery q(&c);
            lOk = q.Query(QStringLiteral("SELECT numfac FROM faccli WHERE tipodoc='TA' AND seriefac='' AND numfac IN ($1, $2) "
                                         "ORDER BY id FOR UPDATE"),
                          {TValor(nOrigen), TValor(nDestino)});
            if (!lOk) {
                c.AddError(q.nError(), q.cError());
            } else {
                bool lHayOrigen = false, lHayDestino = false;
                for (int i = 0; i < q.nRows(); ++i) {
                    const qint64 n = q.valor(i, 0).toDecimal().toLongLong();
                    lHayOrigen = lHayOrigen || n == nOrigen;
                    lHayDestino = lHayDestino || n == nDestino;
                }
                // Example: if the target did not exist when the question was asked but was opened
                // since (lHayDestino true, lUnir false), the change is refused; an origin already
                // charged is reported as missing.
                if (!lHayOrigen)
                    cCambiada = MSG_MESA_NO_EXISTE.arg(nOrigen);
                else if (lHayDestino != lUnir)
                    cCambiada = MSG_MESA_CAMBIADA.arg(nDestino);
                lOk = cCambiada.isEmpty();
            }
        }
        const TClaveDoc de{QStringLiteral("TA"), QString(), nOrigen}, a{QStringLiteral("TA"), QString(), nDestino};
        TRecodificaDoc r(c);
        r.bTrasCabecera = bTrasCabecera;
        if (lOk && lUnir) {
            TQuery q(&c);
            // The tables grid shows the stored total: the target's becomes the
            // total of every line it now holds. A total is the sum of its
            // lines at the cent, so the two stored totals add up to it; the
            // rest of the header is worked out again when the table is opened.
            lOk = q.Query(QStringLiteral("UPDATE faccli d SET tfaccl=COALESCE(d.tfaccl, 0)+COALESCE(o.tfaccl, 0) FROM faccli o "
                                         "WHERE d.tipodoc='TA' AND d.seriefac='' AND d.numfac=$2 "
                                         "AND o.tipodoc='TA' AND o.seriefac='' AND o.numfac=$1"),
                          {TValor(nOrigen), TValor(nDestino)}) &&
                  q.Query(QStringLiteral("DELETE FROM faccli WHERE tipodoc='TA' AND seriefac='' AND numfac=$1"),
                          {TValor(nOrigen)});
            // The error recorded is that of q's last query, whichever of the two failed.
            if (!lOk)
                c.AddError(q.nError(), q.cError());
            lOk = lOk && (!bTrasCabecera || bTrasCabecera());
            r.bTrasCabecera = nullptr;
            lOk = lOk && r.mover(de, a, TRecodificaDoc::DETALLE);
        } else if (lOk) {
            lOk = r.mover(de, a, TRecodificaDoc::TODO);
        }
        // A new save token: a terminal that read either table before does
        // not write its old lines back over the result.
        if (lOk) {
            TQuery q(&c);
            // Only the target gets the token: after the change the origin number no longer has its
            // own header.
            lOk = q.Query(QStringLiteral("UPDATE faccli SET testigo=$2 WHERE tipodoc='TA' AND seriefac='' AND numfac=$1"),
                          {TValor(nDestino), TValor(TTestigoGrabacion::nuevo())});
            if (!lOk)
                c.AddError(q.nError(), q.cError());
        }
        // On failure a lock problem is reported first, then a changed table, and otherwise the
        // connection's collected errors.
        if (!c.TerminarTrans(lOk, nErrores)) {
            if (lBloqueada) {
                MSGSTOP(TSQLlock::MSG_NO_EDITAR, TSQLlock::TITULO_CONCURRENCIA);
                return TCambio::Bloqueada;
            }
            if (!cCambiada.isEmpty()) {
                MSGSTOP(cCambiada, TIT_ATENCION_MESAS);
                return TCambio::Cambiada;
            }
            c.ShowErrores();
            return TCambio::Fallida;
        }
    }
    return lUnir ? TCambio::Unida : TCambio::Movida;
}
