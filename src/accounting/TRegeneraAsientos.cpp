/*
 * Rebuilds a year's invoice postings inside one database transaction. ejecutar asks the user,
 * takes the company's year (or the current date's), calls regenerar and then shows a refusal, the
 * connection's errors or the time taken. regenerar refuses a closed year and gathers the year's
 * sales and purchase invoices. borrar then deletes the year's entries of each prefix, setting
 * aside the due entries of invoices outside the year, and crear posts everything again in one
 * batch of oBase before the commit or rollback. paso drives the wait window through every phase,
 * sharing one timer and last-step counter between them.
 */
#include "accounting/TRegeneraAsientos.h"

#include "accounting/TContaFra.h"
#include "accounting/TContaVtos.h"
#include "documents/TVieneasi.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TDatosemp.h"

#include <QSet>

TRegeneraAsientos::TRegeneraAsientos(TPGconnection* oCon, const TDatosemp& oEmp) : oCon_(oCon), oEmp_(oEmp) {}

// Only a blank permission passes: lTecnico true with cPermiso " " gives true, with "C" false; with
// neither flag set it is false whatever the letters.
bool TRegeneraAsientos::puedeRegenerar(bool lTecnico, bool lAdministrador, const QString& cPermiso)
{
    // It deletes entries and makes new ones: any restriction letter keeps it closed.
    return (lTecnico || lAdministrador) && cPermiso.trimmed().isEmpty();
}

bool TRegeneraAsientos::ejecutar()
{
    if (!MSGNOYES(MSG_PREGUNTA, TITULO_PREGUNTA))
        return false;
    QString cEjercicio = oEmp_.p_anioej.trimmed();
    if (cEjercicio.isEmpty())
        cEjercicio = TConta::getEjercicio(QDate::currentDate());
    // The wait window opened by regenerar's paso calls is closed here, before any message box
    // shows.
    const bool lOk = regenerar(cEjercicio);
    WAITOFF();
    // A failure with no refusal text comes from the connection, so its logged errors are shown
    // instead.
    if (!lOk && cRechazo_.isEmpty()) {
        oCon_->ShowErrores();
        return false;
    }
    // The batch's rejections can fill cRechazo_ even when the run succeeded, so this can show
    // before the success message.
    if (!cRechazo_.isEmpty())
        MSGSTOP(cRechazo_, TITULO_ATENCION);
    // nSegundos_ is set by the last paso step that reported, so it measures from the start of that
    // phase only, not the whole run.
    if (lOk)
        MSGINFO(QStringLiteral("\r\n") + MSG_FIN + QStringLiteral("\r\n") + QString::number(nSegundos_) +
                QStringLiteral(" seg."));
    return lOk;
}

// With lInicio the timer and counter restart and a meter of nTotal steps opens (at least 1, so an
// empty phase still gets a valid range); other calls update the title and meter.
void TRegeneraAsientos::paso(const QString& cEtiqueta, int nHechas, int nTotal, bool lInicio)
{
    if (lInicio) {
        oReloj_.start();
        nUltimoPaso_ = 0;
        WAITONMETER(QString(), cEtiqueta + QStringLiteral("0 de ") + QString::number(nTotal) + QStringLiteral("-0 seg. Iniciando..."),
                    qMax(1, nTotal));
        return;
    }
    // One step each time more than a hundredth of the rows is done.
    if (nHechas - nUltimoPaso_ <= nTotal / 100 && nHechas < nTotal)
        return;
    // With nTotal 1000 the step is 10 rows, so the window updates at 11, 22, 33... and always at
    // 1000; below 100 rows the step is 0 and every row updates.
    nUltimoPaso_ = nHechas;
    nSegundos_ = int(oReloj_.elapsed() / 1000);
    UI().waitTitulo(cEtiqueta + QString::number(nHechas) + QStringLiteral(" de ") + QString::number(nTotal) + u'-' +
                    QString::number(nSegundos_) + QStringLiteral(" seg."));
    UI().waitProgreso(nHechas);
    UI().procesarEventos();
}

bool TRegeneraAsientos::regenerar(const QString& cEjercicio)
{
    cRechazo_.clear();
    bool lNumero = false;
    // The code gives years of the century 2000: "25" runs from 1 January to 31 December 2025. A
    // code that is not a number fails before any transaction opens.
    const int nAnio = cEjercicio.trimmed().toInt(&lNumero);
    if (!oCon_ || !lNumero)
        return false;
    dDesde_ = QDate(2000 + nAnio, 1, 1);
    dHasta_ = QDate(2000 + nAnio, 12, 31);
    TSinAlertas oSinAlertas(*oCon_);
    oCon_->BeginTrans();
    // The errors already logged before any work; TerminarTrans gets this count together with lOk.
    const qsizetype nErrores = oCon_->aErrores().size();
    TConta oBase(oCon_, oEmp_);
    // A closed year is rolled back at once and leaves its text in cRechazo_, so ejecutar shows
    // that text and not the connection's errors.
    if (oBase.isEjercicioCerrado(cEjercicio.trimmed())) {
        cRechazo_ = TConta::MSG_EJERCICIO_CERRADO.arg(cEjercicio.trimmed());
        oCon_->RollBack();
        return false;
    }
    // What follows removes the old entries of the year itself.
    oBase.setLimpiarVtosHuerfanos(false);
    TContaFraVenta oVentas(oBase);
    TContaFraCompra oCompras(oBase);
    const QList<TFilaFra> aVentas = oVentas.filasPeriodo(dDesde_, dHasta_);
    const QList<TFilaFra> aCompras = oCompras.filasPeriodo(dDesde_, dHasta_);
    // One key per invoice of the period, sales and purchases in the same set; the pointer
    // comparison picks the key builder for each row.
    QSet<QString> aClaves;
    for (const QList<TFilaFra>* a : {&aVentas, &aCompras})
        for (const TFilaFra& f : *a) {
            const QString cSerie = f.value(QStringLiteral("seriefac")).toTexto();
            const qint64 n = f.value(QStringLiteral("numfac")).toDecimal().toLongLong();
            aClaves.insert(a == &aVentas ? TVieneasi::fraVenta(cSerie, n) : TVieneasi::fraCompra(cSerie, n));
        }
    QList<TPendiente> aFueraVentas, aFueraCompras;
    // The && stops at the first failed delete; then nothing is posted and TerminarTrans gets
    // false.
    bool lOk = borrar(TVieneasi::VENTA, ETIQUETA_BORRA_VENTAS, aClaves, aFueraVentas) &&
               borrar(TVieneasi::COMPRA, ETIQUETA_BORRA_COMPRAS, aClaves, aFueraCompras);
    if (lOk) {
        // Everything posted is written together at the end, with the same
        // numbers, in the same order, as invoice by invoice.
        oBase.iniciarLote();
        crear(oBase, true, aVentas, aFueraVentas);
        crear(oBase, false, aCompras, aFueraCompras);
        lOk = oBase.terminarLote();
    }
    // Read even after a failure, so the batch's rejections still reach ejecutar.
    cRechazo_ = oBase.textoRechazos();
    return oCon_->TerminarTrans(lOk, nErrores);
}

bool TRegeneraAsientos::borrar(const QString& cPrefijo, const QString& cEtiqueta, const QSet<QString>& aClaves,
                               QList<TPendiente>& aFuera)
{
    TQuery q(oCon_);
    // Takes the general entries dated in the year whose origin starts with the prefix and has a
    // blank 11th character (also when the string is shorter), 'V' or 'H'; entries with any other
    // letter there are left untouched.
    if (!q.Query(QStringLiteral("SELECT id, vieneasi FROM asiento WHERE tipoasi = $1 AND vieneasi <> '' AND "
                                "substr(vieneasi, 11, 1) IN ('', 'V', 'H') AND fasi BETWEEN $2 AND $3 AND "
                                "left(vieneasi, 2) = $4 ORDER BY id"),
                 {TConta::TIPO_GENERAL, dDesde_, dHasta_, cPrefijo})) {
        oCon_->AddError(q.nError(), q.cError());
        return false;
    }
    const int nTotal = q.nRows();
    paso(cEtiqueta, 0, nTotal, true);
    QStringList aIds;
    for (int i = 0; i < nTotal; ++i) {
        aIds << q.valor(i, 0).toTexto().trimmed();
        // The dues of invoices of other years are posted again on their own.
        const TVieneasi::TPartes p = TVieneasi::leer(q.valor(i, 1).toTexto());
        // Invoice entries (nVto 0) and the dues of invoices in aClaves are not set aside, because
        // crear rebuilds those from the invoice rows.
        if (p.lValida && p.nVto > 0 && !aClaves.contains(TVieneasi::fra(p.cPrefijo, p.cSerie, p.nNumero)))
            aFuera << TPendiente{p.cSerie, p.nNumero, p.cTipo, p.nVto};
    }
    // All of them at once: the lines, then the headers.
    const TValor cIds(u'{' + aIds.join(u',') + u'}');
    TQuery d(oCon_);
    // The lines go first because their delete finds them through the headers (type, year, entry
    // number); with the headers gone nothing would match. With no rows, neither delete runs.
    if (nTotal > 0 &&
        (!d.Query(QStringLiteral("DELETE FROM apunte a USING asiento s WHERE s.id = ANY ($1::bigint[]) AND "
                                 "a.tipoasi = s.tipoasi AND a.ejercicio = s.ejercicio AND a.nasi = s.nasi"),
                  {cIds}) ||
         !d.Query(QStringLiteral("DELETE FROM asiento WHERE id = ANY ($1::bigint[])"), {cIds}))) {
        oCon_->AddError(d.nError(), d.cError());
        return false;
    }
    paso(cEtiqueta, nTotal, nTotal);
    return true;
}

void TRegeneraAsientos::crear(TConta& oBase, bool lVentas, const QList<TFilaFra>& aFilas,
                              const QList<TPendiente>& aFuera)
{
    const QString cEtiqueta = lVentas ? ETIQUETA_CREA_VENTAS : ETIQUETA_CREA_COMPRAS;
    std::unique_ptr<TContaFra> oFra = lVentas ? std::unique_ptr<TContaFra>(new TContaFraVenta(oBase))
                                              : std::unique_ptr<TContaFra>(new TContaFraCompra(oBase));
    TContaVtocob oVtoCob(oBase);
    TContaHistcob oHistCob(oBase);
    TContaVtopag oVtoPag(oBase);
    TContaHistpag oHistPag(oBase);
    const int nTotal = int(aFilas.size() + aFuera.size());
    paso(cEtiqueta, 0, nTotal, true);
    // What the dues' entries read, for every invoice at once.
    QList<QPair<QString, qint64>> aFras;
    for (const TFilaFra& f : aFilas)
        aFras << QPair<QString, qint64>{f.value(QStringLiteral("seriefac")).toTexto().trimmed(),
                                        f.value(QStringLiteral("numfac")).toDecimal().toLongLong()};
    for (const TPendiente& p : aFuera)
        aFras << QPair<QString, qint64>{p.cSerie, p.nNumero};
    QStringList aTerceros;
    for (const TFilaFra& f : aFilas)
        aTerceros << f.value(lVentas ? QStringLiteral("codigoc") : QStringLiteral("codigop")).toTexto().trimmed();
    oBase.precargarTerceros(lVentas, aTerceros);
    if (lVentas)
        oVtoCob.precargar(aFras);
    else
        oVtoPag.precargar(aFras);
    int nHechas = 0;
    for (const TFilaFra& f : aFilas) {
        const QString cSerie = f.value(QStringLiteral("seriefac")).toTexto().trimmed();
        const qint64 n = f.value(QStringLiteral("numfac")).toDecimal().toLongLong();
        oFra->newFraFila(f);
        if (lVentas) {
            oVtoCob.newVtoCob(cSerie, n, 0);
            oHistCob.newHistCob(cSerie, n, 0);
        } else {
            oVtoPag.newVtoPag(cSerie, n, 0);
            oHistPag.newHistPag(cSerie, n, 0);
        }
        paso(cEtiqueta, ++nHechas, nTotal);
    }
    // A pending due of type 'V' goes to newVtoCob or newVtoPag, any other type to newHistCob or
    // newHistPag, on this call's side.
    for (const TPendiente& p : aFuera) {
        if (p.cTipo == u'V') {
            if (lVentas)
                oVtoCob.newVtoCob(p.cSerie, p.nNumero, p.nVto);
            else
                oVtoPag.newVtoPag(p.cSerie, p.nNumero, p.nVto);
        } else if (lVentas) {
            oHistCob.newHistCob(p.cSerie, p.nNumero, p.nVto);
        } else {
            oHistPag.newHistPag(p.cSerie, p.nNumero, p.nVto);
        }
        paso(cEtiqueta, ++nHechas, nTotal);
    }
    // Both preloads are released, whichever side this call used.
    oVtoCob.soltarPrecarga();
    oVtoPag.soltarPrecarga();
}
