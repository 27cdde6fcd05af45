#include "hospitality/TMantCobraUnaParteMesa.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "db/TSQLlock.h"
#include "db/TTestigoGrabacion.h"
#include "hospitality/TMantMesas.h"
#include "pos/TMantRestauracion.h"

namespace {

const QString kCantidad = QStringLiteral("cantidad");
// What a line counts besides its quantity: a part takes its share, as of the totals.
const QStringList kProrrateo{QStringLiteral("tlinea"), QStringLiteral("tlineaii"), QStringLiteral("cajas"),
                             QStringLiteral("unidades"), QStringLiteral("tkilos")};

TDecimal parte(const TDecimal& nTotal, const TDecimal& n, const TDecimal& nCantidad, int nDecimales = 6)
{
    if (nCantidad.isZero() || n == nCantidad)
        return nTotal;
    return (nTotal * n / nCantidad).round(nDecimales);
}

} // namespace

TMantCobraUnaParteMesa::TMantCobraUnaParteMesa(TPGconnection* oCon, qint64 nMesa)
    : mesaOrigen(nMesa), oMemTicketOrigen(QStringLiteral("CUENTA")), oCon_(oCon)
{
}

bool TMantCobraUnaParteMesa::cargar()
{
    if (!oCon_)
        return false;
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT * FROM lineasdoc WHERE tipodoc='TA' AND seriefac='' AND numfac=$1 ORDER BY id ASC"),
                 {TValor(mesaOrigen)}) ||
        q.nRows() == 0)
        return false;
    oMemTicketOrigen = TMarrayDataSet(QStringLiteral("CUENTA"), q.aStruct());
    for (const auto& f : q.aRes())
        oMemTicketOrigen.appendRow(f);
    cFirma_ = firma(oMemTicketOrigen);
    cFirmaVenta_ = firma(oMemTicketOrigen, true);
    oMemTicketDestino = TMarrayDataSet(QStringLiteral("CUENTADESTINO"), q.aStruct());
    aOrigen_.clear();
    agruparLineasIguales();
    oMemTicketOrigen.gotop();
    return true;
}

QString TMantCobraUnaParteMesa::claveLinea(const TMarrayDataSet& m, int nFila) const
{
    QStringList a;
    // One sale: the same article at the same price, discount and VAT, from
    // the same warehouse and batch, and with its comanda in the same state
    // (a sent line joined to an unsent one would lose or repeat a comanda).
    for (const char* c : {"codart", "concepto", "precio", "precioii", "dto", "iva", "sacogranel", "transaccion", "alm",
                          "numlotei", "numlotep", "fcaduca", "comandacerrada"}) {
        const int n = m.fieldPos(QString::fromLatin1(c));
        if (n > 0) {
            const TValor v = m.fieldGetFromRecno(n, nFila);
            a << (v.tipo() == TValor::Tipo::Decimal   ? v.toDecimal().toSQL()
                  : v.tipo() == TValor::Tipo::Logico ? (v.toLogico() ? QStringLiteral("T") : QStringLiteral("F"))
                                                     : v.toTexto().trimmed());
        }
    }
    return a.join(u'\x1f');
}

QString TMantCobraUnaParteMesa::firma(const TMarrayDataSet& m, bool lSoloVenta) const
{
    // What the table holds, line by line, whatever the order and the ids
    // (a save of the table writes the same lines again under new ids).
    QStringList a;
    const int nCant = m.fieldPos(kCantidad);
    const int nTotal = m.fieldPos(QStringLiteral("tlineaii"));
    for (int i = 1; i <= m.RecCount(); ++i) {
        QString cClave;
        if (lSoloVenta) {
            // What was sold, without what a save of the sale screen fills in
            // (warehouse, comanda sent, empty batch).
            QStringList b;
            for (const char* c : {"codart", "concepto", "precioii", "dto", "iva"}) {
                const int n = m.fieldPos(QString::fromLatin1(c));
                if (n > 0) {
                    const TValor v = m.fieldGetFromRecno(n, i);
                    b << (v.tipo() == TValor::Tipo::Decimal ? v.toDecimal().toSQL() : v.toTexto().trimmed());
                }
            }
            cClave = b.join(u'\x1f');
        } else {
            cClave = claveLinea(m, i);
        }
        a << cClave + u'\x1e' + m.fieldGetFromRecno(nCant, i).toDecimal().toSQL() + u'\x1e' +
                 (nTotal > 0 ? m.fieldGetFromRecno(nTotal, i).toDecimal().toSQL() : QString());
    }
    a.sort();
    return a.join(u'\x1d');
}

void TMantCobraUnaParteMesa::agruparLineasIguales()
{
    const int nGranel = oMemTicketOrigen.fieldPos(QStringLiteral("sacogranel"));
    const int nTrans = oMemTicketOrigen.fieldPos(QStringLiteral("transaccion"));
    QList<int> aSumas{oMemTicketOrigen.fieldPos(kCantidad)};
    for (const QString& c : kProrrateo)
        aSumas << oMemTicketOrigen.fieldPos(c);
    for (int i = 1; i <= oMemTicketOrigen.RecCount(); ++i) {
        // A weighed line is its own weighing: never joined.
        auto pesada = [&](int n) {
            return (nGranel > 0 && oMemTicketOrigen.fieldGetFromRecno(nGranel, n).toTexto().trimmed().toUpper() == u"K") ||
                   (nTrans > 0 && !oMemTicketOrigen.fieldGetFromRecno(nTrans, n).toTexto().trimmed().isEmpty());
        };
        if (pesada(i))
            continue;
        const QString cClave = claveLinea(oMemTicketOrigen, i);
        for (int j = oMemTicketOrigen.RecCount(); j > i; --j) {
            if (pesada(j) || claveLinea(oMemTicketOrigen, j) != cClave)
                continue;
            oMemTicketOrigen.goTo(i);
            for (int c : aSumas)
                if (c > 0)
                    oMemTicketOrigen.fieldPut(c, oMemTicketOrigen.fieldGetFromRecno(c, i).toDecimal() +
                                                     oMemTicketOrigen.fieldGetFromRecno(c, j).toDecimal());
            oMemTicketOrigen.Delete(j);
        }
    }
}

void TMantCobraUnaParteMesa::mover(TMarrayDataSet& de, int nDe, TMarrayDataSet& a, int nA, const TDecimal& n)
{
    const int nCant = de.fieldPos(kCantidad);
    const TDecimal nTiene = de.fieldGetFromRecno(nCant, nDe).toDecimal();
    de.goTo(nDe);
    a.goTo(nA);
    for (const QString& c : kProrrateo) {
        const int k = de.fieldPos(c);
        if (k <= 0)
            continue;
        // Each part is stored with the column's decimals (kilos keep three).
        const TDecimal nParte = parte(de.fieldGetFromRecno(k, nDe).toDecimal(), n, nTiene, c == u"tkilos" ? 3 : 6);
        de.fieldPut(k, de.fieldGetFromRecno(k, nDe).toDecimal() - nParte);
        a.fieldPut(k, a.fieldGetFromRecno(k, nA).toDecimal() + nParte);
    }
    de.fieldPut(nCant, nTiene - n);
    a.fieldPut(nCant, a.fieldGetFromRecno(nCant, nA).toDecimal() + n);
}

bool TMantCobraUnaParteMesa::addOne(int nFila, const TDecimal& nPedido)
{
    if (nFila < 1 || nFila > oMemTicketOrigen.RecCount())
        return false;
    const int nCant = oMemTicketOrigen.fieldPos(kCantidad);
    const TDecimal nTiene = oMemTicketOrigen.fieldGetFromRecno(nCant, nFila).toDecimal();
    if (nTiene <= TDecimal(0))
        return false;
    const TDecimal n = nPedido < nTiene ? nPedido : nTiene;
    int nA = aOrigen_.indexOf(nFila) + 1;
    if (nA == 0) {
        TFila f = oMemTicketOrigen.getRow(nFila);
        oMemTicketDestino.appendRow(f);
        nA = oMemTicketDestino.RecCount();
        oMemTicketDestino.goTo(nA);
        for (const QString& c : QStringList{kCantidad} + kProrrateo)
            if (oMemTicketDestino.FieldExist(c))
                oMemTicketDestino.set(c, TDecimal(0));
        aOrigen_ << nFila;
    }
    mover(oMemTicketOrigen, nFila, oMemTicketDestino, nA, n);
    return true;
}

bool TMantCobraUnaParteMesa::addLinea(int nFila)
{
    if (nFila < 1 || nFila > oMemTicketOrigen.RecCount())
        return false;
    return addOne(nFila, oMemTicketOrigen.fieldGetFromRecno(oMemTicketOrigen.fieldPos(kCantidad), nFila).toDecimal());
}

bool TMantCobraUnaParteMesa::delOne(int nFila, const TDecimal& nPedido)
{
    if (nFila < 1 || nFila > oMemTicketDestino.RecCount())
        return false;
    const int nCant = oMemTicketDestino.fieldPos(kCantidad);
    const TDecimal nTiene = oMemTicketDestino.fieldGetFromRecno(nCant, nFila).toDecimal();
    if (nTiene <= TDecimal(0))
        return false;
    const TDecimal n = nPedido < nTiene ? nPedido : nTiene;
    mover(oMemTicketDestino, nFila, oMemTicketOrigen, aOrigen_.at(nFila - 1), n);
    if (oMemTicketDestino.fieldGetFromRecno(nCant, nFila).toDecimal() <= TDecimal(0)) {
        oMemTicketDestino.Delete(nFila);
        aOrigen_.removeAt(nFila - 1);
    }
    return true;
}

bool TMantCobraUnaParteMesa::delLinea(int nFila)
{
    if (nFila < 1 || nFila > oMemTicketDestino.RecCount())
        return false;
    return delOne(nFila, oMemTicketDestino.fieldGetFromRecno(oMemTicketDestino.fieldPos(kCantidad), nFila).toDecimal());
}

qint64 TMantCobraUnaParteMesa::siguienteCuenta() const
{
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT MIN(n) FROM generate_series(901, 999) n WHERE NOT EXISTS (SELECT 1 FROM faccli "
                                "WHERE tipodoc='TA' AND seriefac='' AND numfac=n)")) ||
        q.nRows() == 0 || q.valor(0, 0).esNulo())
        return 0;
    return q.valor(0, 0).toDecimal().toLongLong();
}

bool TMantCobraUnaParteMesa::insertar(const TMarrayDataSet& m, qint64 nNumero)
{
    const int nCant = m.fieldPos(kCantidad);
    for (int i = 1; i <= m.RecCount(); ++i) {
        if (m.fieldGetFromRecno(nCant, i).toDecimal().isZero())
            continue;
        QStringList aCampos, aMarcas;
        QList<TValor> aParams;
        for (int c = 1; c <= m.FieldCount(); ++c) {
            const QString cCampo = m.FieldName(c);
            if (cCampo.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0)
                continue;
            TValor v = m.fieldGetFromRecno(c, i);
            if (cCampo.compare(QStringLiteral("numfac"), Qt::CaseInsensitive) == 0)
                v = TValor(nNumero);
            else if (cCampo.compare(QStringLiteral("tipodoc"), Qt::CaseInsensitive) == 0)
                v = TValor(QStringLiteral("TA"));
            else if (cCampo.compare(QStringLiteral("seriefac"), Qt::CaseInsensitive) == 0)
                v = TValor(QString());
            aCampos << u'"' + cCampo.toLower() + u'"';
            aParams << v;
            aMarcas << u'$' + QString::number(aParams.size());
        }
        TQuery q(oCon_);
        if (!q.Query(QStringLiteral("INSERT INTO lineasdoc (") + aCampos.join(u',') + QStringLiteral(") VALUES (") +
                         aMarcas.join(u',') + u')',
                     aParams)) {
            oCon_->AddError(q.nError(), q.cError());
            return false;
        }
    }
    return true;
}

qint64 TMantCobraUnaParteMesa::grabar()
{
    if (!oCon_)
        return 0;
    TPGconnection& c = *oCon_;
    TSinAlertas oSinAlertas(c);
    c.BeginTrans();
    const qsizetype nErrores = c.aErrores().size();
    bool lBloqueada = false, lSinNumero = false;
    bool lOk = c.bloquearClave(QStringLiteral("syslock|") + c.cDatabase(), TSQLlock::nMsEspera) &&
               c.bloquearClave(QStringLiteral("faccli|TA|cuentas|") + c.cDatabase(), TSQLlock::nMsEspera);
    if (!lOk || TMantMesas::bloqueadas(c, {mesaOrigen})) {
        lBloqueada = true;
        lOk = false;
    }
    // The lines the split was made on are still the table's: another
    // terminal may have added to it or charged it since they were read.
    bool lCambiada = false;
    if (lOk) {
        TQuery q(&c);
        lOk = q.Query(QStringLiteral("SELECT * FROM lineasdoc WHERE tipodoc='TA' AND seriefac='' AND numfac=$1 ORDER BY id "
                                     "FOR UPDATE"),
                      {TValor(mesaOrigen)});
        if (!lOk) {
            c.AddError(q.nError(), q.cError());
        } else {
            TMarrayDataSet m(QStringLiteral("AHORA"), q.aStruct());
            for (const auto& f : q.aRes())
                m.appendRow(f);
            lCambiada = firma(m) != cFirma_;
            lOk = !lCambiada;
        }
    }
    // The new account's header first: a terminal that opens that number by
    // hand at the same moment gets its own table, and the next free number
    // is taken here (its lines never join someone else's table).
    qint64 nNueva = 0;
    for (int nIntento = 0; lOk && nNueva == 0 && nIntento < 5; ++nIntento) {
        const qint64 n = siguienteCuenta();
        if (n == 0)
            break;
        TQuery q(&c);
        lOk = q.Query(QStringLiteral("INSERT INTO faccli (tipodoc, seriefac, numfac, testigo) VALUES ('TA', '', $1, $2) "
                                     "ON CONFLICT DO NOTHING"),
                      {TValor(n), TValor(TTestigoGrabacion::nuevo())});
        if (!lOk)
            c.AddError(q.nError(), q.cError());
        else if (q.nRowsAffected() == 1)
            nNueva = n;
    }
    if (lOk && nNueva == 0) {
        lSinNumero = true;
        lOk = false;
    }
    if (lOk) {
        TQuery q(&c);
        lOk = q.Query(QStringLiteral("DELETE FROM lineasdoc WHERE tipodoc='TA' AND seriefac='' AND numfac=$1"),
                      {TValor(mesaOrigen)});
        if (!lOk)
            c.AddError(q.nError(), q.cError());
    }
    lOk = lOk && (!bTrasBorrar || bTrasBorrar());
    lOk = lOk && insertar(oMemTicketOrigen, mesaOrigen) && insertar(oMemTicketDestino, nNueva);
    if (lOk) {
        // A new save token: a terminal that read the table before the split
        // does not write its old lines back over it.
        TQuery q(&c);
        lOk = q.Query(QStringLiteral("UPDATE faccli SET testigo=$2 WHERE tipodoc='TA' AND seriefac='' AND numfac=$1"),
                      {TValor(mesaOrigen), TValor(TTestigoGrabacion::nuevo())});
        if (!lOk)
            c.AddError(q.nError(), q.cError());
    }
    if (lOk) {
        // Both headers show what their lines add up to (a ticket's total is
        // its lines' amounts with VAT at the cent): the tables grid lists the
        // new account with its amount before the sale screen ever saves it.
        TQuery q(&c);
        lOk = q.Query(QStringLiteral("UPDATE faccli f SET tfaccl=(SELECT COALESCE(SUM(round(l.tlineaii, 2)), 0) FROM "
                                     "lineasdoc l WHERE l.tipodoc='TA' AND l.seriefac='' AND l.numfac=f.numfac) "
                                     "WHERE f.tipodoc='TA' AND f.seriefac='' AND f.numfac IN ($1, $2)"),
                      {TValor(mesaOrigen), TValor(nNueva)});
        if (!lOk)
            c.AddError(q.nError(), q.cError());
    }
    if (c.TerminarTrans(lOk, nErrores))
        return nNueva;
    if (lBloqueada)
        MSGSTOP(TSQLlock::MSG_NO_EDITAR, TSQLlock::TITULO_CONCURRENCIA);
    else if (lCambiada)
        MSGSTOP(MSG_MESA_CAMBIADA.arg(mesaOrigen), TIT_DIVIDIR);
    else if (lSinNumero)
        MSGSTOP(MSG_MAXIMO_CUENTAS, TIT_DIVIDIR);
    else
        c.ShowErrores();
    return 0;
}

qint64 TMantCobraUnaParteMesa::aceptaSave(TMantRestauracion* m)
{
    if (m && !m->cerrarMesas())
        return 0;
    // The sale screen's own save of the table just now may have filled in
    // what it stores with every line (warehouse, comanda sent): that is not
    // another terminal's change. The split goes on from the table as saved
    // when it still holds the same sale; any other difference is refused by
    // the save below.
    if (m) {
        TQuery q(oCon_);
        if (q.Query(QStringLiteral("SELECT * FROM lineasdoc WHERE tipodoc='TA' AND seriefac='' AND numfac=$1 ORDER BY id"),
                    {TValor(mesaOrigen)})) {
            TMarrayDataSet a(QStringLiteral("GUARDADA"), q.aStruct());
            for (const auto& f : q.aRes())
                a.appendRow(f);
            if (firma(a, true) == cFirmaVenta_)
                cFirma_ = firma(a);
        }
    }
    const qint64 n = grabar();
    if (n == 0 || !m)
        return n;
    // The table with its new lines: opened to get its totals, then saved.
    m->setVisor(QString::number(mesaOrigen));
    if (m->ClickBtnMesas())
        m->cerrarMesas();
    m->setVisor(QString::number(n));
    m->ClickBtnMesas();
    return n;
}
