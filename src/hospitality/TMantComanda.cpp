/*
 * Keeps the preparation notes of one article's rows in the pending comanda. filas() clones the
 * comanda buffer and keeps only that article's rows. iniciar() loads the article's instructions
 * and selects a row. seleccionar() rebuilds the ticks and quantity choices for that row, and
 * marcar() flips one tick. saveNotas() hands the chosen units and ticked notes to the comanda and
 * then selects again. Each method calls filas() afresh, so nFila always counts rows of the buffer
 * as it is at that moment.
 */
#include "hospitality/TMantComanda.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "hospitality/TComanda.h"
#include "hospitality/TMantNotas.h"
#include "shell/TPublic.h"

TMantComanda::TMantComanda(TComanda& oComanda_, const QString& cCodart_)
    : oComanda(oComanda_), cCodart(cCodart_.trimmed())
{
}

TMarrayDataSet TMantComanda::filas() const
{
    // Rows are deleted from the end so that deleting one leaves the numbers of the rows still to
    // be visited unchanged; the article match ignores case and surrounding spaces.
    TMarrayDataSet m = oComanda.oSQLcomandas.Clone();
    const int nCod = m.fieldPos(QStringLiteral("codart"));
    for (int j = m.RecCount(); j >= 1; --j)
        if (m.fieldGetFromRecno(nCod, j).toTexto().trimmed().toUpper() != cCodart.toUpper())
            m.Delete(j);
    m.gotop();
    return m;
}

bool TMantComanda::iniciar()
{
    // Without a connection cLista stays empty, and iniciar ends with the no-notes alert.
    TPGconnection* c = oP ? oP->oMySQL.get() : nullptr;
    QString cLista;
    if (c) {
        TQuery q(c);
        if (q.Query(QStringLiteral("SELECT nombrenota, descart FROM articu WHERE codart=$1"), {TValor(cCodart)}) &&
            q.nRows() > 0)
            cLista = q.valor(0, 0).toTexto().trimmed();
    }
    // Only the first column read, nombrenota, names the note list; descart is not used.
    aInstrucciones = cLista.isEmpty() ? QStringList() : TMantNotas::instrucciones(TMantNotas(c).notas(cLista));
    if (aInstrucciones.isEmpty()) {
        MSGALERT(MSG_SIN_NOTAS_PRODUCTO, TIT_ALTA_NOTAS);
        return false;
    }
    // The first row without notes.
    const TMarrayDataSet m = filas();
    // When every row already has notes, row 1 is selected; with no rows, 0 selects nothing.
    int n = m.RecCount() > 0 ? 1 : 0;
    for (int i = 1; i <= m.RecCount(); ++i)
        if (m.fieldGetFromRecno(m.fieldPos(QStringLiteral("notas")), i).toTexto().trimmed().isEmpty()) {
            n = i;
            break;
        }
    seleccionar(n);
    return true;
}

void TMantComanda::seleccionar(int n)
{
    const TMarrayDataSet m = filas();
    aMarcadas = QList<bool>(aInstrucciones.size(), false);
    aCantidades.clear();
    // Any n outside 1..RecCount gives nFila 0, with all ticks cleared and no quantity choices, so
    // saveNotas refuses.
    nFila = n >= 1 && n <= m.RecCount() ? n : 0;
    if (nFila == 0)
        return;
    cConcepto = m.fieldGetFromRecno(m.fieldPos(QStringLiteral("concepto")), nFila).toTexto().trimmed();
    // Stored notes are split on the same " * " that notasMarcadas writes, and an instruction is
    // ticked only on an exact match after trimming.
    const QStringList aHechas =
        m.fieldGetFromRecno(m.fieldPos(QStringLiteral("notas")), nFila).toTexto().split(QStringLiteral(" * "));
    for (int i = 0; i < aInstrucciones.size(); ++i)
        for (const QString& h : aHechas)
            if (h.trimmed() == aInstrucciones.at(i))
                aMarcadas[i] = true;
    // Only whole units are offered: a quantity of 2.5 offers 1 and 2, and one below 1 offers none,
    // leaving nCantidad at 0.
    const qint64 nUnidades = m.fieldGetFromRecno(m.fieldPos(QStringLiteral("cantidad")), nFila).toDecimal().trunc().toLongLong();
    for (qint64 i = 1; i <= nUnidades; ++i)
        aCantidades << int(i);
    nCantidad = aCantidades.isEmpty() ? 0 : 1;
}

void TMantComanda::marcar(int i)
{
    if (i >= 0 && i < aMarcadas.size())
        aMarcadas[i] = !aMarcadas[i];
}

QString TMantComanda::notasMarcadas() const
{
    QString c;
    for (int i = 0; i < aInstrucciones.size(); ++i)
        if (aMarcadas.value(i))
            c += aInstrucciones.at(i) + QStringLiteral(" * ");
    return c;
}

bool TMantComanda::saveNotas()
{
    if (aCantidades.isEmpty() || nFila == 0 || nCantidad < 1)
        return false;
    const TMarrayDataSet m = filas();
    // The row's notes are read before addNota changes the buffer and are passed along with the new
    // ones.
    const QString cAntes = m.fieldGetFromRecno(m.fieldPos(QStringLiteral("notas")), nFila).toTexto();
    oComanda.addNota(cCodart, cConcepto, TDecimal(nCantidad), notasMarcadas(), cAntes);
    // The rows again: the annotated units are now a row of their own.
    const TMarrayDataSet r = filas();
    // The same rule as iniciar picks the row shown next.
    int n = r.RecCount() > 0 ? 1 : 0;
    for (int i = 1; i <= r.RecCount(); ++i)
        if (r.fieldGetFromRecno(r.fieldPos(QStringLiteral("notas")), i).toTexto().trimmed().isEmpty()) {
            n = i;
            break;
        }
    seleccionar(n);
    return true;
}
