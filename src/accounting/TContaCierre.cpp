/*
 * Closes a fiscal year in two steps, each run by enTransaccion in one transaction that holds a
 * lock for the schema and year. Regularisation cancels the balances of groups 6 and 7 and puts the
 * difference on 129. The closing cancels the balances of groups 1 to 5 on 31 December and writes
 * them mirrored as the opening of 1 January of the next year. Both steps read balances through
 * saldos, which binds the current year Ejercicio, write lines through escribir, then recompute
 * header totals from the lines. The outcome and its text are left in cMensaje, nAsiento, nApertura
 * and nApuntes.
 */
#include "accounting/TContaCierre.h"

#include "base/TFechas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

TContaCierre::TContaCierre(TPGconnection* oCon, const TDatosemp& oEmp) : oConta(oCon, oEmp)
{
    // The year starts as the company's; the entries' document is the year code.
    Ejercicio = oConta.ejercicioEmpresa;
    docAsi = Ejercicio;
}

void TContaCierre::setFecha(const QDate& d)
{
    // An invalid date leaves the current year and document as they were.
    if (!d.isValid())
        return;
    Ejercicio = getEjercicio(d);
    docAsi = Ejercicio;
}

QDate TContaCierre::fechaCierre() const
{
    // The year code is read as years after 2000: "24" gives 31/12/2024.
    return QDate(2000 + Ejercicio.toInt(), 12, 31);
}

QDate TContaCierre::fechaApertura() const
{
    // The day after the closing, so 1/1 of the next year, whose code fiscal years are written
    // under.
    return fechaCierre().addDays(1);
}

bool TContaCierre::existeTipo(const QString& cEjercicio, const QString& cTipo)
{
    TQuery q(oConta.oCon());
    return q.Query(QStringLiteral("SELECT 1 FROM asiento WHERE ejercicio = $1 AND tipoasi = $2 LIMIT 1"),
                   {cEjercicio, cTipo}) &&
           q.nRows() > 0;
}

bool TContaCierre::checkRegularizar(const QString& cEjercicio)
{
    // True means the year still has no regularisation entry, so it may be regularised.
    return !existeTipo(cEjercicio, TIPO_REGULARIZA);
}

bool TContaCierre::checkCerrar(const QString& cEjercicio)
{
    return !existeTipo(cEjercicio, TConta::TIPO_CIERRE);
}

QList<TContaCierre::TSaldo> TContaCierre::saldos(const QString& cSql)
{
    QList<TSaldo> a;
    TQuery q(oConta.oCon());
    // The only bound value is Ejercicio, so every query passed here must use it as $1. A failure
    // is recorded on the connection and yields an empty list, which callers tell apart by the
    // error count.
    if (!q.Query(cSql, {Ejercicio})) {
        oConta.oCon()->AddError(q.nError(), q.cError());
        return a;
    }
    for (int i = 0; i < q.nRows(); ++i)
        a << TSaldo{q.valor(i, 0).toTexto().trimmed(), q.valor(i, 1).toDecimal()};
    return a;
}

namespace {

// Balances of groups 6 and 7 by account and entry type (opening and ordinary
// entries), not summed across the types.
const QString SQL_REGULARIZA = QStringLiteral(
    "SELECT cconta, tsaldo FROM vcontasaldocuenta WHERE ejercicio = $1 AND tipoasi IN ('0', '1') AND "
    "left(cconta, 1) IN ('6', '7') AND (tdebe <> 0 OR thaber <> 0) ORDER BY cconta, tipoasi");
// Balances of groups 1 to 5 by account, every entry type.
const QString SQL_CIERRE = QStringLiteral(
    "SELECT cconta, sum(tsaldo) FROM vcontasaldocuenta WHERE ejercicio = $1 AND tipoasi IN ('0', '1', '2', '3') AND "
    "left(cconta, 1) IN ('1', '2', '3', '4', '5') AND tsaldo <> 0 GROUP BY cconta HAVING sum(tsaldo) <> 0 "
    "ORDER BY cconta");

} // namespace

bool TContaCierre::conSaldo(const QList<TSaldo>& a)
{
    // Only a balance that is non-zero at two decimals counts, matching the rounding newApunte
    // applies.
    for (const TSaldo& s : a)
        if (!s.nSaldo.round(2).isZero())
            return true;
    return false;
}

bool TContaCierre::hayQueRegularizar(const QString& cEjercicio)
{
    const QString cAntes = Ejercicio;
    // saldos always binds Ejercicio, so the field is swapped for the asked year and put back
    // afterwards.
    Ejercicio = cEjercicio;
    const bool l = conSaldo(saldos(SQL_REGULARIZA));
    Ejercicio = cAntes;
    return l;
}

bool TContaCierre::bloquear()
{
    TPGconnection* oCon = oConta.oCon();
    TQuery q(oCon);
    // The schema is part of the key so two companies closing the same year code do not wait for
    // each other; if it cannot be read, the part is empty.
    const QString cEsquema = q.Query(QStringLiteral("SELECT current_schema()")) && q.nRows() > 0
                                 ? q.valor(0, 0).toTexto()
                                 : QString();
    return oCon->bloquearClave(QStringLiteral("cierre|") + cEsquema + u'|' + Ejercicio, 2000, false);
}

int TContaCierre::escribir(qint64 n, const QDate& d, const QString& cTipo, const QList<TSaldo>& a,
                           const QString& cConcepto, bool lEspejo, TDecimal* nDebe, TDecimal* nHaber)
{
    // Line numbers start at 1 and advance only when newApunte writes a line.
    int nApunte = 1;
    for (const TSaldo& s : a) {
        // A debit balance is cancelled on the credit side; the opening mirrors it.
        const bool lHaber = (s.nSaldo.sign() > 0) != lEspejo;
        const TDecimal nImporte = s.nSaldo.abs().round(2);
        const int nSig = oConta.newApunte(n, d, nApunte, s.cCuenta, cConcepto,
                                          lHaber ? QStringLiteral("H") : QStringLiteral("D"), nImporte, cTipo);
        // newApunte returns the same number when the amount rounds to zero, so only written lines
        // add to the totals.
        if (nSig != nApunte) {
            if (lHaber)
                *nHaber += nImporte;
            else
                *nDebe += nImporte;
        }
        nApunte = nSig;
    }
    // Returns the next free line number, one past the last written.
    return nApunte;
}

bool TContaCierre::creaApunteRegulariza129(qint64 n, const QDate& d, int nApunte, const TDecimal& nDebe,
                                           const TDecimal& nHaber)
{
    // Income minus expenses: a profit on the credit side of 129.
    const TDecimal nDif = (nDebe - nHaber).round(2);
    if (nDif.isZero())
        return false;
    const QString cCuenta = TPublic::BuildCC(QString(), QStringLiteral("129"), oConta.p_nivelc);
    // True only when the 129 line was written.
    return oConta.newApunte(n, d, nApunte, cCuenta, cTextRegPyG,
                            nDif.sign() > 0 ? QStringLiteral("H") : QStringLiteral("D"), nDif.abs(),
                            TIPO_REGULARIZA) != nApunte;
}

TContaCierre::TResultado TContaCierre::enTransaccion(const std::function<TResultado(qsizetype)>& bPaso)
{
    TPGconnection* oCon = oConta.oCon();
    cMensaje.clear();
    // The results are reset before anything else, so a refused or failed step never shows the
    // previous run's numbers.
    nAsiento = nApertura = 0;
    nApuntes = 0;
    if (!oCon || Ejercicio.isEmpty())
        return TResultado::Fallo;
    TSinAlertas oSinAlertas(*oCon);
    oCon->BeginTrans();
    // The error count before the step: each step compares against it to see whether its own
    // queries failed.
    const qsizetype nErrores = oCon->aErrores().size();
    TResultado r = TResultado::Ocupado;
    if (bloquear())
        r = bPaso(nErrores);
    else
        cMensaje = MSG_OCUPADO.arg(Ejercicio);
    // Only a step that wrote all it had to is committed.
    const bool lHecho = r == TResultado::Hecho;
    // A commit that fails turns a done step into Fallo and clears its numbers and text. Any other
    // result is rolled back and keeps its message.
    if (!oCon->TerminarTrans(lHecho, lHecho ? nErrores : oCon->aErrores().size()) && lHecho) {
        cMensaje.clear();
        nAsiento = nApertura = 0;
        return TResultado::Fallo;
    }
    return r;
}

TContaCierre::TResultado TContaCierre::regularizar()
{
    return enTransaccion([this](qsizetype nErrores) {
        // Checked inside the lock, so two terminals cannot both write a regularisation.
        if (!checkRegularizar(Ejercicio)) {
            cMensaje = MSG_YA_REGULARIZADO;
            return TResultado::YaHecho;
        }
        tipoasi = TIPO_REGULARIZA;
        const QList<TSaldo> a = saldos(SQL_REGULARIZA);
        if (oConta.oCon()->aErrores().size() > nErrores)
            return TResultado::Fallo;
        if (!conSaldo(a)) {
            cMensaje = MSG_NADA_REGULARIZAR.arg(Ejercicio);
            return TResultado::NadaQuePostear;
        }
        const QDate d = fechaCierre();
        // The header is written with zero totals; recalcAsientoDH sets them from the lines once
        // they are in.
        const qint64 n = oConta.newAsiento(d, docAsi, TDecimal(0), TDecimal(0), VIENE_REGULARIZA, TIPO_REGULARIZA);
        if (n <= 0)
            return TResultado::Fallo;
        TDecimal nDebe, nHaber;
        int nApunte = escribir(n, d, TIPO_REGULARIZA, a, cTextReg, false, &nDebe, &nHaber);
        // The 129 line takes the next number and is not added to nDebe or nHaber, so their
        // difference stays the year's result for the message.
        if (creaApunteRegulariza129(n, d, nApunte, nDebe, nHaber))
            ++nApunte;
        oConta.recalcAsientoDH(getEjercicio(d), TIPO_REGULARIZA, n);
        nAsiento = n;
        // nApunte is one past the last line written, so this is the count of lines.
        nApuntes = nApunte - 1;
        cMensaje = MSG_REGULARIZADO.arg(Ejercicio)
                       .arg(n)
                       .arg(nApuntes)
                       .arg((nDebe - nHaber).toString(2) +
                            (nDebe > nHaber   ? QStringLiteral(" (beneficio)")
                             : nDebe < nHaber ? QStringLiteral(" (pérdida)")
                                              : QString()));
        return TResultado::Hecho;
    });
}

qint64 TContaCierre::cabeceraApertura(const QDate& d, const QString& cEjercicioNuevo)
{
    // An opening left behind by a closing that was deleted in the journal is
    // written again under its number.
    TQuery q(oConta.oCon());
    // Ordered by number so the lowest opening of the key is the one kept.
    if (!q.Query(QStringLiteral("SELECT nasi FROM asiento WHERE ejercicio = $1 AND tipoasi = $2 AND vieneasi = $3 "
                                "ORDER BY nasi"),
                 {cEjercicioNuevo, TIPO_APERTURA, VIENE_APERTURA})) {
        oConta.oCon()->AddError(q.nError(), q.cError());
        return 0;
    }
    // With none found, a new header is numbered in the new year.
    if (q.nRows() == 0)
        return oConta.newAsiento(d, cEjercicioNuevo, TDecimal(0), TDecimal(0), VIENE_APERTURA, TIPO_APERTURA);
    const qint64 n = q.valor(0, 0).toDecimal().toLongLong();
    // Any further openings of the key are removed with their lines, so the year keeps one.
    for (int i = 1; i < q.nRows(); ++i)
        if (!oConta.delAsientoApuntes(q.valor(i, 0).toDecimal().toLongLong(), cEjercicioNuevo, TIPO_APERTURA))
            return 0;
    // The kept header loses its lines and gets the opening date and zero totals; escribir then
    // writes its lines anew.
    if (!oConta.delApunte(n, std::nullopt, cEjercicioNuevo, TIPO_APERTURA) ||
        !oConta.modiAsiento(n, d, cEjercicioNuevo, TDecimal(0), TDecimal(0), TIPO_APERTURA, cEjercicioNuevo))
        return 0;
    return n;
}

QString TContaCierre::descuadrados(const QString& cEjercicio)
{
    constexpr int MAX_LINEAS = 15;
    TQuery q(oConta.oCon());
    // LEFT JOIN with COALESCE makes a header without lines sum to 0 on both sides, so it never
    // appears. Type 3 is left out because the step runs only while the year has no closing.
    if (!q.Query(QStringLiteral("SELECT s.tipoasi, s.nasi, s.fasi, COALESCE(sum(a.impd), 0), COALESCE(sum(a.imph), 0) "
                                "FROM asiento s LEFT JOIN apunte a ON a.ejercicio = s.ejercicio AND a.tipoasi = "
                                "s.tipoasi AND a.nasi = s.nasi WHERE s.ejercicio = $1 AND s.tipoasi IN ('0', '1', '2') "
                                "GROUP BY s.tipoasi, s.nasi, s.fasi "
                                "HAVING round(COALESCE(sum(a.impd), 0), 2) <> round(COALESCE(sum(a.imph), 0), 2) "
                                "ORDER BY s.tipoasi, s.nasi"),
                 {cEjercicio})) {
        oConta.oCon()->AddError(q.nError(), q.cError());
        return QString();
    }
    QString c;
    // At most 15 entries are listed; the rest are given as a count.
    for (int i = 0; i < q.nRows() && i < MAX_LINEAS; ++i)
        c += QStringLiteral("Asiento nº %1 (tipo %2) del %3: Debe %4, Haber %5\r\n")
                 .arg(q.valor(i, 1).toDecimal().toLongLong())
                 .arg(q.valor(i, 0).toTexto().trimmed(), q.valor(i, 2).toFecha().toString(QStringLiteral("dd/MM/yyyy")),
                      q.valor(i, 3).toDecimal().toString(2), q.valor(i, 4).toDecimal().toString(2));
    if (q.nRows() > MAX_LINEAS)
        c += QStringLiteral("... y %1 más\r\n").arg(q.nRows() - MAX_LINEAS);
    return c;
}

TContaCierre::TResultado TContaCierre::cerrar()
{
    return enTransaccion([this](qsizetype nErrores) {
        // A year with nothing on groups 6 and 7 has nothing to regularise and
        // may be closed without it.
        if (checkRegularizar(Ejercicio) && hayQueRegularizar(Ejercicio)) {
            cMensaje = MSG_SIN_REGULARIZAR;
            return TResultado::SinRegularizar;
        }
        if (!checkCerrar(Ejercicio)) {
            cMensaje = MSG_YA_CERRADO;
            return TResultado::YaHecho;
        }
        // Every closing line is a balance: an unbalanced entry of the year
        // would leave the closing and the opening unbalanced by as much.
        const QString cDescuadrados = descuadrados(Ejercicio);
        if (oConta.oCon()->aErrores().size() > nErrores)
            return TResultado::Fallo;
        if (!cDescuadrados.isEmpty()) {
            cMensaje = MSG_DESCUADRADOS.arg(Ejercicio, cDescuadrados);
            return TResultado::Descuadrado;
        }
        // Summed across every type, so the regularisation's 129 line is among the balances closed.
        const QList<TSaldo> a = saldos(SQL_CIERRE);
        if (oConta.oCon()->aErrores().size() > nErrores)
            return TResultado::Fallo;
        if (!conSaldo(a)) {
            cMensaje = MSG_NADA_CERRAR.arg(Ejercicio);
            return TResultado::NadaQuePostear;
        }
        // The opening this closing writes belongs to the next year: once that
        // year is closed too, its opening stays as it is.
        const QString cSiguiente = getEjercicio(fechaApertura());
        // A closed next year would have its opening rewritten by cabeceraApertura, so the closing
        // is refused.
        if (!checkCerrar(cSiguiente)) {
            cMensaje = MSG_SIGUIENTE_CERRADO.arg(Ejercicio, cSiguiente);
            return TResultado::YaHecho;
        }
        tipoasi = TConta::TIPO_CIERRE;
        const QDate d = fechaCierre();
        const qint64 n = oConta.newAsiento(d, docAsi, TDecimal(0), TDecimal(0), VIENE_CIERRE, TConta::TIPO_CIERRE);
        if (n <= 0)
            return TResultado::Fallo;
        TDecimal nDebe, nHaber;
        // Only the closing's lines are counted; the opening has the same balances.
        const int nLineas = escribir(n, d, TConta::TIPO_CIERRE, a, cTextCierre, false, &nDebe, &nHaber) - 1;
        oConta.recalcAsientoDH(getEjercicio(d), TConta::TIPO_CIERRE, n);
        tipoasi = TIPO_APERTURA;
        const QDate dA = fechaApertura();
        const QString cNuevo = getEjercicio(dA);
        const qint64 nA = cabeceraApertura(dA, cNuevo);
        if (nA <= 0)
            return TResultado::Fallo;
        // Mirrored lines under the opening's type; the totals are recomputed from them next, so
        // the accumulated nDebe and nHaber are not used again.
        escribir(nA, dA, TIPO_APERTURA, a, cTextApertura, true, &nDebe, &nHaber);
        oConta.recalcAsientoDH(cNuevo, TIPO_APERTURA, nA);
        nAsiento = n;
        nApertura = nA;
        nApuntes = nLineas;
        cMensaje = MSG_CERRADO.arg(Ejercicio).arg(n).arg(nLineas).arg(nA).arg(cNuevo);
        return TResultado::Hecho;
    });
}
