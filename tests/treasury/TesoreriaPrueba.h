/*
 * Helpers that build SQL INSERT text for invoices, dues and collections, select rows in a loaded
 * TMantPadreCobPag grid, and preset the answer to its collect dialog. A test runs the INSERT text,
 * then calls seleccionar to fill aSeleccion by series, number and due, then aceptarCobro before
 * the action that opens the dialog.
 */
#pragma once
// The treasury tests' company: the accounting tests' one (postings
// installed) with customer and supplier invoices and their dues written as
// the document controllers write them.
#include "accounting/ContaPrueba.h"
#include "documents/DatosDocPrueba.h"
#include "support/GuionPrueba.h"
#include "treasury/TMantPadreCobPag.h"

// A customer invoice (total = amount, no VAT) of customer cCliente.
inline QString sqlFraCli(const QString& cSerie, int n, const QString& cCliente, const TDecimal& nTotal,
                         const QString& cModulo = QString())
{
    // Each arg call fills the lowest remaining marker, so %1 is the series, %2 the number and %3
    // to %5 the rest. For example, series "A" with number 7 gives document 'A7', and a total of
    // 100 fills base, net and total alike.
    return QStringLiteral("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, document, codigoc, rec, base1, iva1, "
                          "netofcli, tfaccl, modulo) VALUES ('SV', '%1', %2, '2026-02-01', '%1%2', '%3', 'N', %4, 0, %4, "
                          "%4, '%5');")
        .arg(cSerie)
        .arg(n)
        .arg(cCliente, nTotal.toSQL(), cModulo);
}

// The supplier's own invoice number nfacpr is "F-" followed by the same number.
inline QString sqlFraPro(const QString& cSerie, int n, const QString& cProveedor, const TDecimal& nTotal)
{
    return QStringLiteral("INSERT INTO facpro (tipodoc, seriefac, numfac, freg, document, codigop, nfacpr, rec, base1, "
                          "iva1, tfacpro) VALUES ('EC', '%1', %2, '2026-02-01', '%1%2', '%3', 'F-%2', 'N', %4, 0, %4);")
        .arg(cSerie)
        .arg(n)
        .arg(cProveedor, nTotal.toSQL());
}

inline QString sqlVtoT(const QString& cTipodoc, const QString& cSerie, int n, int nVto, const TDecimal& nImporte,
                       const QString& cCliPro, const QString& cTipo = QStringLiteral("T"),
                       const QString& cNumdoc = QString(), int nRemesa = 0, const QString& cFecha = "2026-06-30",
                       const QString& cCaja = QStringLiteral("572000000"))
{
    // The due starts fully pending: ptspend equals ptsvto and ptscobra is 0. Its state is 'R' when
    // a remittance number above 0 is given, otherwise 'P'.
    return QStringLiteral("INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, "
                          "tipocobr, numdoc, ccclipro, ccaja, sitvto, nremesa, fpago) VALUES ('%1', '%2', %3, %4, '%5', "
                          "%6, 0, %6, '%7', '%8', '%9', '%10', '%11', %12, '1');")
        .arg(cTipodoc, cSerie)
        .arg(n)
        .arg(nVto)
        .arg(cFecha, nImporte.toSQL(), cTipo, cNumdoc, cCliPro, cCaja, nRemesa > 0 ? "R" : "P")
        .arg(nRemesa);
}

inline QString sqlCobroT(const QString& cTipodoc, const QString& cSerie, int n, int nVto, const TDecimal& nImporte,
                         const QString& cCaja = QStringLiteral("572000000"), const QString& cFecha = "2026-03-01")
{
    // Only a history row is written, with collected amount equal to the due amount and contabil
    // 'N'. The vencimientos row is left as it was.
    return QStringLiteral("INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, ccaja, "
                          "document, observa, modulo, contabil) VALUES ('%1', '%2', %3, %4, %5, %5, '%6', '%7', 'X', '', "
                          "'', 'N');")
        .arg(cTipodoc, cSerie)
        .arg(n)
        .arg(nVto)
        .arg(nImporte.toSQL(), cFecha, cCaja);
}

// The row of the grid of that due; -1 when it is not shown.
inline int fila(const TMantPadreCobPag& m, const QString& cSerie, int n, int nVto)
{
    // Only the grid's series is trimmed before comparing. Number and due must match exactly, and
    // the first matching row wins.
    for (int i = 0; i < m.aFilas.size(); ++i)
        if (m.aFilas.at(i).cSerie.trimmed() == cSerie && m.aFilas.at(i).nNumero == n && m.aFilas.at(i).nVto == nVto)
            return i;
    return -1;
}

// Loads every due (collected ones and those with a document too) and selects these.
inline void seleccionar(TMantPadreCobPag& m, const QList<std::tuple<QString, int, int>>& aVtos)
{
    // Both flags must be set before loadBrowse, or collected dues and dues with a document would
    // be missing from aFilas.
    m.lIncluirCobrados = true;
    m.lMostrarConDocumento = true;
    ASSERT_TRUE(m.loadBrowse());
    // Selection indexes keep the order of aVtos.
    m.aSeleccion.clear();
    for (const auto& [s, n, v] : aVtos) {
        const int i = fila(m, s, n, v);
        ASSERT_GE(i, 0) << s.toStdString() << n << "/" << v;
        m.aSeleccion << i;
    }
}

// The collect dialog accepting with its presets (and a date, account and document).
inline void aceptarCobro(GuionPrueba& ui, const QString& cCaja = QStringLiteral("572000000"))
{
    // The lambda overwrites only these four fields and keeps the dialog's other presets. Returning
    // 1 accepts the dialog.
    ui.responderDialogo(TMantPadreCobPag::DLG_COBRAR, [cCaja](QVariantMap& m) {
        m[QStringLiteral("fecha")] = QDate(2026, 3, 10);
        m[QStringLiteral("ccaja")] = cCaja;
        m[QStringLiteral("documento")] = QStringLiteral("DOC1");
        m[QStringLiteral("observa")] = QStringLiteral("nota");
        return 1;
    });
}
