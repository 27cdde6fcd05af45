/*
 * Group-break actions for reports. `accion` maps a name to a callable. Each action takes keys from
 * the current row of the query, reads the database, builds a one-row in-memory data set and hands
 * it to the TLL job. `getVtosFraVenta` and `ResumenArticulosAlbcli` print that row at once through
 * `PrintRegistro`; `sendHora` only defines its values through `SendRegistro`.
 */
#include "reports/TInformesFUNC.h"

#include "base/TCadenas.h"
#include "base/TDecimal.h"
#include "base/TFechas.h"
#include "db/TMarrayDataSet.h"
#include "db/TPGconnection.h"
#include "reports/TEntornoInformes.h"
#include "reports/TLL.h"

namespace {

// Uses the connection passed in or, when it is null, the report environment's company connection;
// the actions skip their query when both are null.
TPGconnection* conexion(TPGconnection* oCon)
{
    return oCon ? oCon : ENTORNOINFORMES().oEmpresa;
}

const QString kCrLf = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");

} // namespace

TAccionRuptura TInformesFUNC::accion(const QString& cNombre, TPGconnection* oCon)
{
    // The name is trimmed and lowercased before matching, so " SendHora " finds `sendHora`. The
    // returned lambdas capture `oCon` and resolve it only when they run.
    const QString c = cNombre.trimmed().toLower();
    if (c == QLatin1String("getvtosfraventa"))
        return [oCon](TImprimirConsulta& q, TLL& l) { getVtosFraVenta(q, l, oCon); };
    if (c == QLatin1String("resumenarticulosalbcli"))
        return [oCon](TImprimirConsulta& q, TLL& l) { ResumenArticulosAlbcli(q, l, oCon); };
    if (c == QLatin1String("sendhora"))
        return [oCon](TImprimirConsulta& q, TLL& l) { sendHora(q, l, oCon); };
    return {};
}

void TInformesFUNC::getVtosFraVenta(TImprimirConsulta& q, TLL& oLL, TPGconnection* oCon)
{
    TEstructura aStruct;
    // Three groups of `MAX_VENCIMIENTOS` fields each: dates, amounts and collection types, 27
    // fields in all.
    for (int n = 1; n <= MAX_VENCIMIENTOS; ++n)
        aStruct << TCampoSQL{QStringLiteral("fvto%1").arg(n), QStringLiteral("D"), 8, 0, 0};
    for (int n = 1; n <= MAX_VENCIMIENTOS; ++n)
        aStruct << TCampoSQL{QStringLiteral("ptsvto%1").arg(n), QStringLiteral("N"), 19, 6, 0};
    for (int n = 1; n <= MAX_VENCIMIENTOS; ++n)
        aStruct << TCampoSQL{QStringLiteral("tipocobr%1").arg(n), QStringLiteral("C"), 1, 0, 0};
    TMarrayDataSet oMem(QStringLiteral("oMem_Ruptura"), aStruct);
    // One blank record is appended first, so an invoice with no due dates, or a failed query,
    // still prints a row whose slots are all empty.
    oMem.append();

    TPGconnection* c = conexion(oCon);
    if (c && q.oFilas &&
        c->exec(QStringLiteral("SELECT fvto,ptsvto,ptspend,tipocobr FROM vencimientos WHERE tipodoc='SV' AND seriefac=$1 "
                               "AND numfac=$2 ORDER BY nvto"),
                {TValor(q.oFilas->campo(QStringLiteral("seriefac")).toTexto().trimmed()),
                 TValor(q.oFilas->campo(QStringLiteral("numfac")).toDecimal())})) {
        const TQuery& r = c->query();
        // Rows come ordered by `nvto` and fill slots 1, 2, 3… in that order; an invoice with 3 due
        // dates sets fvto1..fvto3 and leaves slots 4..9 blank, and rows past the ninth are
        // ignored.
        for (int i = 0; i < qMin(r.nRows(), int(MAX_VENCIMIENTOS)); ++i) {
            const QString n = QString::number(i + 1);
            oMem.fieldPutByName(QStringLiteral("fvto") + n, TValor(r.valor(i, 0).toFecha()));
            oMem.fieldPutByName(QStringLiteral("ptsvto") + n, TValor(r.valor(i, 1).toDecimal()));
            oMem.fieldPutByName(QStringLiteral("tipocobr") + n, TValor(r.valor(i, 3).toTexto()));
        }
    }
    oMem.gotop();
    oLL.PrintRegistro(oMem);
}

void TInformesFUNC::ResumenArticulosAlbcli(TImprimirConsulta& q, TLL& oLL, TPGconnection* oCon)
{
    QString cTexto, cCodart, cConcepto, cCant;
    TPGconnection* c = conexion(oCon);
    if (c && q.oFilas &&
        c->exec(QStringLiteral("SELECT codart,concepto,sum(cantidad) AS tcant,sum(unidades) AS tuds FROM lineasdoc "
                               "WHERE tipodoc='SV' AND seriealb=$1 AND numalb=$2 GROUP BY codart,concepto"),
                {TValor(q.oFilas->campo(QStringLiteral("seriealb")).toTexto().trimmed()),
                 TValor(q.oFilas->campo(QStringLiteral("numalb")).toDecimal())})) {
        const TQuery& r = c->query();
        for (int i = 0; i < r.nRows(); ++i) {
            // Each column is brought to a fixed width (25, 100, 20, 20) so the lines of the
            // combined text stay aligned.
            const QString cCod = PADR(r.valor(i, 0).toTexto(), 25);
            const QString cCon = PADR(r.valor(i, 1).toTexto(), 100);
            const QString cCan = PADL(TRANSFORMNUM(r.valor(i, 2).toDecimal(), QStringLiteral("999,999,999.999")), 20);
            const QString cUds = PADL(TRANSFORMNUM(r.valor(i, 3).toDecimal(), QStringLiteral("999,999.9")), 20);
            // The units column appears only in the combined tab-separated text, not in a memo of
            // its own.
            cTexto += cCod + kTab + cCon + kTab + cCan + kTab + cUds + kCrLf;
            cCodart += cCod + kCrLf;
            cConcepto += cCon + kCrLf;
            cCant += cCan + kCrLf;
        }
    }
    // The single row is built even when the query returned nothing; the four memos are then empty.
    TMarrayDataSet oMem(QStringLiteral("oMem_Ruptura"),
                        {TFila{TValor::memo(cTexto), TValor::memo(cCodart), TValor::memo(cConcepto), TValor::memo(cCant)}},
                        {QStringLiteral("textoResumenArticulos"), QStringLiteral("txtcodart"), QStringLiteral("txtconcepto"),
                         QStringLiteral("txtcant")});
    oLL.PrintRegistro(oMem);
}

void TInformesFUNC::sendHora(TImprimirConsulta&, TLL& oLL, TPGconnection*)
{
    // The set name "oMem_Otros_Datos" becomes the variable OMEM_OTROS_DATOS.hora through
    // `TLL::nombreVariable`.
    TMarrayDataSet oMem(QStringLiteral("oMem_Otros_Datos"),
                        {TFila{TValor(TReloj::ahora().time().toString(QStringLiteral("hh:mm:ss")))}},
                        {QStringLiteral("Hora")});
    oLL.SendRegistro(oMem);
}
