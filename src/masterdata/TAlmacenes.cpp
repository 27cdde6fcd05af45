/*
 * Manages the company's warehouse table and an in-memory copy, oMem (code and name), loaded from
 * it. The constructor falls back to the global connections and terminal id. It runs checkEmpresa
 * when the table is missing, and when the table has no rows it adds the terminal's default
 * warehouse. Codes are compared trimmed against trim(alm). An empty code read back is shown as
 * CODIGO_CENTRAL. add, modi and del reload oMem after a change. The terminal's own warehouse comes
 * from confitpv in the configuration connection, which every company shares.
 */
#include "masterdata/TAlmacenes.h"

#include "base/TInterfaz.h"
#include "db/TIniEmpresa.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "shell/TPublic.h"

TAlmacenes::TAlmacenes(TPGconnection* oCon, TPGconnection* oConfig, const QString& cTerminal_)
    : cTerminal(cTerminal_), oCon_(oCon ? oCon : (oP ? oP->oMySQL.get() : nullptr)),
      oConfig_(oConfig ? oConfig : (oP ? oP->oZorvConexion.get() : nullptr))
{
    // With no terminal id given, the hardware's id is used.
    if (cTerminal.isEmpty() && oP && oP->oHardware)
        cTerminal = oP->oHardware->idUniqueTerminal;
    oMem = TMarrayDataSet(QStringLiteral("oMemAlmacenes"), TEstructura{{QStringLiteral("alm"), QStringLiteral("C"), 2, 0},
                                                                       {QStringLiteral("nombre"), QStringLiteral("C"), 40, 0}});
    if (oCon_ && oP && oP->oIniEmpresa &&
        oCon_->valor(QStringLiteral("SELECT to_regclass('almacenes') IS NULL")).toLogico()) {
        WAITON(TIniEmpresa::TEXTO_RECREANDO);
        oP->oIniEmpresa->checkEmpresa();
        WAITOFF();
    }
    // load is false when there are no rows, no connection or the query failed. The terminal's
    // default warehouse is then added.
    if (!load())
        initEmpresa();
}

QString TAlmacenes::clave(const QString& cAlm)
{
    // All lookups go through this key against trim(alm), so "A " and "A" match.
    return cAlm.trimmed();
}

QList<QStringList> TAlmacenes::filas(const QString& cWhere, const QList<TValor>& aParams)
{
    QList<QStringList> a;
    if (!oCon_)
        return a;
    TQuery q(oCon_);
    // cWhere is appended directly, so it must be empty or start with a space. Rows come ordered by
    // code, then id. The result is empty with no connection or a failed query.
    if (!q.Query(QStringLiteral("SELECT alm, nombre FROM almacenes") + cWhere + QStringLiteral(" ORDER BY alm, id"),
                 aParams))
        return a;
    for (const QList<TValor>& f : q.aRes()) {
        const QString c = f.value(0).toTexto().trimmed();
        a << QStringList{c.isEmpty() ? CODIGO_CENTRAL : c, f.value(1).toTexto().trimmed()};
    }
    return a;
}

bool TAlmacenes::load()
{
    QList<TFila> aFilas;
    for (const QStringList& f : filas(QString(), {}))
        aFilas << TFila{TValor(f.value(0)), TValor(f.value(1))};
    // oMem is replaced as a whole, not merged.
    oMem.setDatas(aFilas);
    return !aFilas.isEmpty();
}

void TAlmacenes::initEmpresa()
{
    add(getDefault());
}

QString TAlmacenes::geTAlmacenesTerminal()
{
    // CODIGO_CENTRAL is returned without a config connection or terminal id, and also when the
    // query fails, finds no row or the code is blank. With several rows the lowest id wins.
    if (!oConfig_ || cTerminal.isEmpty())
        return CODIGO_CENTRAL;
    TQuery q(oConfig_);
    if (!q.Query(QStringLiteral("SELECT calm FROM confitpv WHERE nidpc = $1 ORDER BY id LIMIT 1"), {TValor(cTerminal)}) ||
        q.nRows() == 0)
        return CODIGO_CENTRAL;
    const QString c = q.valor(0, 0).toTexto().trimmed();
    return c.isEmpty() ? CODIGO_CENTRAL : c;
}

QString TAlmacenes::getDefault()
{
    const QString c = geTAlmacenesTerminal();
    // The terminal's warehouse is created on demand, with a generated name.
    if (!isExist(c))
        add(c);
    return c;
}

QStringList TAlmacenes::getAalmacenes()
{
    QStringList a;
    for (const QStringList& f : getAalmacenesEmpresa())
        a << f.value(0);
    return a;
}

QList<QStringList> TAlmacenes::getAalmacenesBrw()
{
    const QStringList aCodigos = getAalmacenes();
    if (aCodigos.isEmpty())
        return {};
    QStringList aMarcas;
    QList<TValor> aParams;
    for (const QString& c : aCodigos) {
        // Builds one numbered placeholder per code. Example: codes A and B give " WHERE trim(alm)
        // IN ($1,$2)".
        aParams << TValor(clave(c));
        aMarcas << u'$' + QString::number(aParams.size());
    }
    return filas(QStringLiteral(" WHERE trim(alm) IN (") + aMarcas.join(u',') + u')', aParams);
}

QList<QStringList> TAlmacenes::getAalmacenesEmpresa()
{
    return filas(QString(), {});
}

bool TAlmacenes::isExist(const QString& cAlm)
{
    // An empty code is reported missing without a query.
    if (cAlm.isEmpty() || !oCon_)
        return false;
    TQuery q(oCon_);
    return q.Query(QStringLiteral("SELECT 1 FROM almacenes WHERE trim(alm) = $1 LIMIT 1"), {TValor(clave(cAlm))}) &&
           q.nRows() > 0;
}

bool TAlmacenes::add(const QString& cAlm, const QString& cNombre)
{
    // Codes longer than 2 characters are refused before trimming. A code that already exists
    // returns true with nothing inserted.
    if (!oCon_ || cAlm.size() > 2)
        return false;
    const QString c = clave(cAlm);
    if (isExist(c.isEmpty() ? CODIGO_CENTRAL : c))
        return true;
    QString n = cNombre.trimmed();
    // Default names: an empty key gets NOMBRE_CENTRAL; any other code gets NOMBRE_NUEVO_ALMACEN
    // with the code, e.g. add("B").
    if (c.isEmpty())
        n = n.isEmpty() ? NOMBRE_CENTRAL : n;
    else if (n.isEmpty())
        n = NOMBRE_NUEVO_ALMACEN.arg(c);
    TQuery q(oCon_);
    // The name is cut to 40 characters, the width of oMem's field. With ON CONFLICT DO NOTHING a
    // row added meanwhile elsewhere still gives lOk true.
    const bool lOk = q.Query(QStringLiteral("INSERT INTO almacenes (alm, nombre, pordefecto) VALUES ($1, $2, false) "
                                            "ON CONFLICT DO NOTHING"),
                             {TValor(c.isEmpty() ? CODIGO_CENTRAL : c), TValor(n.left(40))});
    if (lOk)
        load();
    return lOk;
}

bool TAlmacenes::modi(const QString& cAlm, const QString& cNombre)
{
    if (!oCon_ || cAlm.isEmpty())
        return false;
    TQuery q(oCon_);
    // Fails when no row matched the code; the new name is trimmed and cut to 40 characters.
    if (!q.Query(QStringLiteral("UPDATE almacenes SET nombre = $2 WHERE trim(alm) = $1"),
                 {TValor(clave(cAlm)), TValor(cNombre.trimmed().left(40))}) ||
        q.nRowsAffected() == 0)
        return false;
    load();
    return true;
}

bool TAlmacenes::del(const QString& cAlm)
{
    if (!oCon_ || cAlm.isEmpty())
        return false;
    const QString c = clave(cAlm);
    // A code made only of blanks is the central warehouse and is refused with a message.
    if (c.isEmpty()) {
        MSGALERT(MSG_NO_BORRAR_CENTRAL, TITULO_ATENCION);
        return false;
    }
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("DELETE FROM almacenes WHERE trim(alm) = $1"), {TValor(c)}))
        return false;
    if (q.nRowsAffected() == 0) {
        // Deleted meanwhile from another terminal: said, and the list follows.
        MSGALERT(MSG_ALMACEN_YA_NO_EXISTE.arg(c), TITULO_ATENCION);
        load();
        return false;
    }
    // The configuration is shared by every company and its rows do not say
    // in which company a terminal works: only this terminal, which works in
    // this one, forgets the code. Another terminal that still names it gets
    // it back from getDefault.
    if (oConfig_ && !cTerminal.isEmpty()) {
        TQuery t(oConfig_);
        // The result of this update is not checked; the warehouse is already deleted.
        t.Query(QStringLiteral("UPDATE confitpv SET calm = '' WHERE trim(calm) = $1 AND nidpc = $2"),
                {TValor(c), TValor(cTerminal)});
    }
    load();
    return true;
}

QString TAlmacenes::selectAlmacen()
{
    // lAllAlmacenes chooses the whole table or the filtered list.
    const QList<QStringList> aFilas = lAllAlmacenes ? getAalmacenesEmpresa() : getAalmacenesBrw();
    if (aFilas.isEmpty()) {
        MSGALERT(MSG_SIN_ALMACENES, TITULO_ATENCION);
        return QString();
    }
    QVariantList aRows;
    for (const QStringList& f : aFilas)
        aRows << QVariant(QVariantList{f.value(0), f.value(1)});
    QVariantMap datos{{QStringLiteral("titulo"), TITULO_ALMACENES},
                      {QStringLiteral("cabeceras"), QStringList{QStringLiteral("ALMACEN"), QStringLiteral("Descripción")}},
                      {QStringLiteral("filas"), aRows}};
    // A result of 1 means a row was chosen; "fila" comes back 1-based.
    if (UI().dialogo(DIALOGO_LISTA, datos) != 1)
        return QString();
    // By the row: the central warehouse's code is blanks, which the list trims away.
    const int n = datos.value(QStringLiteral("fila")).toInt();
    if (n < 1 || n > aFilas.size())
        return QString();
    // Padded or cut to 2 characters, so "A" becomes "A ".
    return aFilas.at(n - 1).value(0).leftJustified(2, u' ', true);
}

bool TAlmacenes::selectAlmacenEdit(QString& cEdit)
{
    const QString c = selectAlmacen();
    if (c.isEmpty())
        return false;
    cEdit = c;
    return true;
}

bool TAlmacenes::onExitEdit(QString& cEdit)
{
    // An empty or existing code is accepted. Otherwise the selection list opens; cancelling it
    // leaves cEdit unchanged and returns false.
    if (cEdit.isEmpty() || isExist(cEdit))
        return true;
    return selectAlmacenEdit(cEdit);
}

QString TAlmacenes::getNombreAlmacen(const QString& cAlm)
{
    if (!oCon_ || cAlm.isEmpty())
        return QString();
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT nombre FROM almacenes WHERE trim(alm) = $1 ORDER BY id LIMIT 1"),
                 {TValor(clave(cAlm))}) ||
        q.nRows() == 0)
        return QString();
    return q.valor(0, 0).toTexto().trimmed();
}

// Each row holds the code and the name as text, then six decimals: entries, exits and stock in
// amount, then the same in units. When cDescart is given it receives the article description;
// every row carries the same one.
QList<TFila> TAlmacenes::stockArticulo(const QString& cCodart, QString* cDescart)
{
    QList<TFila> a;
    if (!oCon_ || cCodart.trimmed().isEmpty())
        return a;
    TQuery q(oCon_);
    // The central warehouse may come as '' (initial stock) or as blanks:
    // one row for both.
    if (!q.Query(QStringLiteral("SELECT b.descart, v.alm, a.nombre, v.tentradas, v.tsalidas, v.stock, v.tentradasuds,"
                                " v.tsalidasuds, v.stockuds FROM (SELECT codart, trim(alm) AS alm, sum(tentradas) AS tentradas,"
                                " sum(tsalidas) AS tsalidas, sum(stock) AS stock, sum(tentradasuds) AS tentradasuds,"
                                " sum(tsalidasuds) AS tsalidasuds, sum(stockuds) AS stockuds FROM vstockalmacenes"
                                " WHERE codart = $1 GROUP BY codart, trim(alm)) v"
                                " LEFT JOIN almacenes a ON (trim(a.alm) = v.alm)"
                                " LEFT JOIN articu b ON (v.codart = b.codart)"
                                " ORDER BY v.alm"),
                 {TValor(cCodart.trimmed())}))
        return a;
    for (const QList<TValor>& f : q.aRes()) {
        if (cDescart)
            *cDescart = f.value(0).toTexto().trimmed();
        TFila r;
        for (int i = 1; i < f.size(); ++i)
            r << (i <= 2 ? TValor(f.value(i).toTexto().trimmed()) : TValor(f.value(i).toDecimal()));
        a << r;
    }
    return a;
}

void CARGAALMACENES(TPublic& p)
{
    // Creates the shared instance with the global connections and this terminal's id.
    p.oAlmacenes = std::make_shared<TAlmacenes>(p.oMySQL.get(), p.oZorvConexion.get(),
                                                p.oHardware ? p.oHardware->idUniqueTerminal : QString());
}
