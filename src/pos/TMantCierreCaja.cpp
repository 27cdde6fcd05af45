/*
 * Drives a cash close over the cierrac dataset. The constructor registers preSave as the dataset's
 * bPreSave callback for the controller's lifetime. grabar calls Save and, when it fails, reads the
 * two flags preSave left to choose a message. preSave takes the register's lock through
 * TNumerador, settles the number, has oCierre mark and total the open rows, and recomputes the
 * difference. borrar unmarks and deletes in one transaction. The remaining methods fill defaults,
 * print the Z, check typed times and salesmen, and list the open payment rows.
 */
#include "pos/TMantCierreCaja.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "documents/TDocVenta.h"
#include "documents/TMantDoc.h"
#include "documents/TMantTPV.h"
#include "reports/TInformeSQL.h"
#include "shell/TPublic.h"

#include <QHash>

namespace {

// The current time as text, written into horac by both default loaders.
QString horaActual()
{
    return HORAACTUAL();
}

} // namespace

TMantCierreCaja::TMantCierreCaja(TPGconnection* oCon, TMySQLdataset* oSQLcierrac)
    : oCierre(oCon, oSQLcierrac), oCon_(oCon), oDs_(oSQLcierrac)
{
    // The lambda captures this, so the destructor clears the callback before the dataset can call
    // into a destroyed controller.
    oDs_->bPreSave = [this](TMySQLdataset& ds) { return preSave(ds); };
}

TMantCierreCaja::~TMantCierreCaja()
{
    oDs_->bPreSave = nullptr;
}

QString TMantCierreCaja::caja() const
{
    return oDs_->get(QStringLiteral("caja")).toTexto().trimmed();
}

qint64 TMantCierreCaja::ncierre() const
{
    return oDs_->get(QStringLiteral("ncierre")).toDecimal().toLongLong();
}

// One past oCierre.lastCaja for the trimmed code; a register whose last close is 41 gets 42.
qint64 TMantCierreCaja::sigNumDoc(const QString& cCaja)
{
    return oCierre.lastCaja(cCaja.trimmed()) + 1;
}

void TMantCierreCaja::OnPreNew()
{
    const QDate hoy = TReloj::hoy();
    const QString cSerie = oP ? oP->serieDEFECTO.trimmed() : QString();
    // A terminal with series of its own closes its own register by default.
    const bool lSeriesPropias = oP && !oP->oConfiTPV.value(QStringLiteral("cserie1")).toString().trimmed().isEmpty();
    oDs_->setCampos({{QStringLiteral("fechac"), hoy},
                     {QStringLiteral("horac"), horaActual()},
                     {QStringLiteral("dhora"), QStringLiteral("00:00")},
                     {QStringLiteral("hhora"), QStringLiteral("23:59")},
                     {QStringLiteral("f1c"), hoy},
                     {QStringLiteral("f2c"), hoy},
                     {QStringLiteral("cajacier"), lSeriesPropias ? cSerie : QStringLiteral("??")},
                     {QStringLiteral("caja"), cSerie}});
}

void TMantCierreCaja::onPostNew()
{
    // Runs after OnPreNew, so caja() already holds the series written there.
    oDs_->set(QStringLiteral("ncierre"), TValor(sigNumDoc(caja())));
}

void TMantCierreCaja::LoadDEFAULT(const QString& cCaja)
{
    const QDate hoy = TReloj::hoy();
    oDs_->setCampos({{QStringLiteral("fechac"), hoy},
                     {QStringLiteral("horac"), horaActual()},
                     {QStringLiteral("dhora"), QStringLiteral("00:00")},
                     {QStringLiteral("hhora"), QStringLiteral("23:59")},
                     {QStringLiteral("f1c"), QDate(hoy.year(), 1, 1)},
                     {QStringLiteral("f2c"), hoy},
                     {QStringLiteral("caja"), cCaja.trimmed()},
                     {QStringLiteral("cajacier"), cCaja.trimmed()}});
}

bool TMantCierreCaja::preSave(TMySQLdataset& ds)
{
    // An edit of an existing close takes no lock, keeps its number and marks no rows.
    if (!ds.lAppend) {
        // A saved close only changes its remarks and counted cash; the
        // difference follows the count.
        oCierre.calcDescuadre();
        return true;
    }
    // Cleared first so that a failure below reports only its own cause to grabar.
    lSinFilas_ = lOcupada_ = false;
    // The register's lock until the end of the transaction: the number and
    // the marks of one close at a time.
    TSerieNumeros s;
    s.cTabla = QStringLiteral("cierrac");
    s.cCampo = QStringLiteral("ncierre");
    s.aClave = {{QStringLiteral("caja"), TValor(caja())}};
    TNumerador oNum(oCon_, s);
    // With lSigueSiOcupado off, an Ocupado result can come back and is turned into lOcupada_
    // below.
    oNum.lSigueSiOcupado = false;
    const TNumerador::TResultado r = oNum.bloquear();
    // Any result but Asignado stops the save; only Ocupado sets lOcupada_, so other results leave
    // grabar with no message of its own.
    if (r != TNumerador::TResultado::Asignado) {
        lOcupada_ = r == TNumerador::TResultado::Ocupado;
        return false;
    }
    const qint64 nPropuesto = ncierre();
    // The typed number is kept when it is positive and not yet used for this register; otherwise
    // the next one is used. For example, 42 proposed while 42 exists and the last is 43 gives 44.
    const qint64 n = nPropuesto > 0 && !oNum.existe(nPropuesto) ? nPropuesto : sigNumDoc(caja());
    if (n <= 0)
        return false;
    ds.set(QStringLiteral("ncierre"), TValor(n));
    // The counted cash is read before the recalculation and written back after it, so the
    // cashier's figure survives and the difference is computed against it.
    const TDecimal ptsr = ds.get(QStringLiteral("ptsr")).toDecimal();
    if (!oCierre.marcaCierre())
        return false;
    // The figures of exactly what this close owns now.
    if (!oCierre.calcCierreMarcado()) {
        // No rows to own: the save fails and grabar shows the no-movements message.
        lSinFilas_ = true;
        return false;
    }
    ds.set(QStringLiteral("ptsr"), ptsr);
    oCierre.calcDescuadre();
    return true;
}

bool TMantCierreCaja::grabar()
{
    if (oDs_->Save())
        return true;
    // lSinFilas_ is checked first; a failure that set neither flag shows nothing here.
    if (lSinFilas_)
        MSGINFO(MSG_SIN_MOVIMIENTOS_CIERRE, TIT_SIN_MOVIMIENTOS_CIERRE);
    else if (lOcupada_)
        MSGSTOP(MSG_CIERRE_OCUPADO, TIT_CIERRE_CAJA);
    lSinFilas_ = lOcupada_ = false;
    return false;
}

bool TMantCierreCaja::borrar()
{
    const qsizetype nErrores = oCon_->aErrores().size();
    oCon_->BeginTrans();
    // The delete runs only if unmarking worked, and both sit in one transaction that TerminarTrans
    // closes according to lOk.
    bool lOk = oCierre.desmarcaCierre();
    lOk = lOk && oDs_->Delete();
    if (!oCon_->TerminarTrans(lOk, nErrores)) {
        oCon_->ShowErrores();
        return false;
    }
    return true;
}

void TMantCierreCaja::imprimirCierreCaja(const QString& cCaja, qint64 nCierre)
{
    // A close with no number (0 or negative) prints nothing.
    if (nCierre <= 0)
        return;
    // A set bImprimir replaces all the printing below.
    if (bImprimir) {
        bImprimir(cCaja, nCierre);
        return;
    }
    TInformeSQL oInf(INFORME_ZCAJA, nullptr,
                     {{1, TValor(cCaja)}, {2, TValor(cCaja)}, {3, TValor(nCierre)}, {4, TValor(nCierre)}});
    // A Dibal scale that prints gets the close as a picture; a Kubrix
    // terminal has a layout of its own on the ticket printer.
    if (BASCULAIMPRIMEDIBAL()) {
        IMPRIMIRENBASCULA(oInf, 2);
        return;
    }
    const bool lKubrix = oP && oP->oConfiTPV.value(QStringLiteral("lbasculakubrix")).toBool();
    // Layout 3 for a Kubrix terminal, 1 otherwise; the printer name is empty when there is no
    // hardware.
    oInf.run(lKubrix ? 3 : 1, oP && oP->oHardware ? oP->oHardware->getImpTicket().trimmed() : QString());
}

QString TMantCierreCaja::checkHora(const QString& cNuevo, const QString& cAntes, int* nCursor)
{
    // The expected shape is HH:MM; "2 :30" or "12:3" give cAntes back unchanged.
    if (cNuevo.contains(u' ') || cNuevo.size() != 5)
        return cAntes;
    QString c = cNuevo;
    // Puts back the previous character at i, or '0' when cAntes is shorter, and places the cursor
    // at i.
    auto devuelve = [&](int i) {
        c[i] = cAntes.size() > i ? cAntes[i] : u'0';
        if (nCursor)
            *nCursor = qMax(0, i);
    };
    // Only the first failing check applies. For example, "24:10" typed after "23:10" becomes
    // "23:10" with the cursor at 1, and "12:70" after "12:30" becomes "12:30" with the cursor at
    // 3.
    if (c[0] > u'2')
        devuelve(0);
    else if (c[0] == u'2' && c[1] > u'3')
        devuelve(1);
    else if (c[3] > u'5')
        devuelve(3);
    return c;
}

bool TMantCierreCaja::CheckVende()
{
    const QString c = oDs_->get(QStringLiteral("vende")).toTexto().trimmed();
    // An empty code is accepted without a lookup.
    if (c.isEmpty())
        return true;
    TQuery q(oCon_);
    if (q.Query(QStringLiteral("SELECT 1 FROM vende WHERE vende = $1"), {TValor(c)}) && q.nRows() > 0)
        return true;
    QString cElegido;
    // The field takes cElegido whatever the pick returns; only the return value depends on the
    // result.
    const bool lOk = ELEGIRVENDEDOR(&cElegido);
    oDs_->set(QStringLiteral("vende"), cElegido);
    return lOk;
}

QString TMantCierreCaja::nombreVende(const QString& cCodigo)
{
    TQuery q(oCon_);
    if (q.Query(QStringLiteral("SELECT nomvende FROM vende WHERE vende = $1"), {TValor(cCodigo.trimmed())}) &&
        q.nRows() > 0)
        return q.valor(0, 0).toTexto().trimmed();
    // An unknown code or a failed query gives an empty name.
    return QString();
}

QString TMantCierreCaja::tipoDesglose(const QString& cTipodoc)
{
    static const QHash<QString, QString> a{{QStringLiteral("ME"), QStringLiteral("Entrada")},
                                           {QStringLiteral("MS"), QStringLiteral("Salida")},
                                           {QStringLiteral("SV"), QStringLiteral("Ticket")},
                                           {QStringLiteral("EC"), QStringLiteral("Pago Fra.")},
                                           {QStringLiteral("EB"), QStringLiteral("Ent. Banco")},
                                           {QStringLiteral("SB"), QStringLiteral("Sal. Banco")}};
    // Codes outside the table are shown trimmed as they are, so "XX " shows "XX".
    return a.value(cTipodoc.trimmed(), cTipodoc.trimmed());
}

QList<QVariantList> TMantCierreCaja::desglose()
{
    QList<QVariantList> aFilas;
    TQuery q(oCon_);
    // Rows with numcierre null or 0: the TPV payments plus every EC, with TA left out, summed per
    // document and time. The LEFT JOIN keeps payments with no invoice, whose total is 0.
    if (!q.Query(QStringLiteral(
            "SELECT h.tipodoc, h.seriefac, h.numfac, h.fechacob, h.hora, coalesce(f.tfaccl, 0) AS tfaccl, "
            "sum(h.ptscobra) AS cobrado FROM histcobpag h LEFT JOIN faccli f ON f.tipodoc = h.tipodoc AND "
            "f.seriefac = h.seriefac AND f.numfac = h.numfac WHERE coalesce(h.numcierre, 0) = 0 AND h.tipodoc <> 'TA' AND "
            "(h.modulo = 'TPV' OR h.tipodoc = 'EC') GROUP BY h.fechacob, h.tipodoc, h.seriefac, h.numfac, h.hora, "
            "f.tfaccl ORDER BY h.fechacob, h.hora, h.seriefac, h.numfac"))) {
        // On a query error the message is shown and the list comes back empty.
        MSGSTOP(q.cError(), TIT_ERROR_CIERRE);
        return aFilas;
    }
    for (int i = 0; i < q.nRows(); ++i) {
        // The last column is total minus collected; a 50.00 ticket with 30.00 collected shows
        // 20.00.
        const TDecimal t = q.valor(i, QStringLiteral("tfaccl")).toDecimal();
        const TDecimal c = q.valor(i, QStringLiteral("cobrado")).toDecimal();
        aFilas << QVariantList{tipoDesglose(q.valor(i, 0).toTexto()),
                               q.valor(i, 1).toTexto().trimmed(),
                               q.valor(i, 2).toDecimal().toLongLong(),
                               q.valor(i, 3).toFecha(),
                               q.valor(i, 4).toTexto(),
                               QVariant::fromValue(t),
                               QVariant::fromValue(c),
                               QVariant::fromValue(t - c)};
    }
    return aFilas;
}
