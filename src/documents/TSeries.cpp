/*
 * Keeps the company's document series and the terminal's own series in step. The constructor picks
 * connections, falling back to the global context's, loads every series into the memory dataset
 * oMem and seeds the default series when none come back. add, modi and del write the series table
 * and reload oMem. Terminal series come from the terminal's confitpv row on the configuration
 * connection, and getDefault, getAseries and the pick list choose between them and the company
 * list. CARGASERIES builds the global instance and fills its default series and code list with a
 * single terminal query.
 */
#include "documents/TSeries.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "shell/TPublic.h"

TSeries::TSeries(TPGconnection* oCon, TPGconnection* oConfig, const QString& cTerminal_)
    : cTerminal(cTerminal_), oCon_(oCon ? oCon : (oP ? oP->oMySQL.get() : nullptr)),
      oConfig_(oConfig ? oConfig : (oP ? oP->oZorvConexion.get() : nullptr))
{
    // An empty terminal id takes the hardware's unique id, so getSeriesTerminal can find this
    // terminal's row.
    if (cTerminal.isEmpty() && oP && oP->oHardware)
        cTerminal = oP->oHardware->idUniqueTerminal;
    // oMem mirrors the two selected columns: serie as C 2, nombre as C 40.
    oMem = TMarrayDataSet(QStringLiteral("oMemSeries"), TEstructura{{QStringLiteral("serie"), QStringLiteral("C"), 2, 0},
                                                                    {QStringLiteral("nombre"), QStringLiteral("C"), 40, 0}});
    // A company without series gets the default one, then reads the list again.
    if (!load()) {
        initEmpresa();
        load();
    }
}

// Returns trimmed {code, name} rows; a missing connection or failed query gives an empty list, the
// same as having no series. cWhere is appended as given, so it must start with its own " WHERE"
// and use $n markers that match aParams.
QList<QStringList> TSeries::filasSeries(const QString& cWhere, const QList<TValor>& aParams)
{
    QList<QStringList> a;
    if (!oCon_)
        return a;
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT serie, nombre FROM series") + cWhere + QStringLiteral(" ORDER BY serie, id"),
                 aParams))
        return a;
    for (const QList<TValor>& f : q.aRes())
        a << QStringList{f.value(0).toTexto().trimmed(), f.value(1).toTexto().trimmed()};
    return a;
}

bool TSeries::load()
{
    QList<TFila> aFilas;
    for (const QStringList& f : filasSeries(QString(), {}))
        aFilas << TFila{TValor(f.value(0)), TValor(f.value(1))};
    oMem.setDatas(aFilas);
    // A failed query also gives false, which makes the constructor add the default series.
    return !aFilas.isEmpty();
}

void TSeries::initEmpresa()
{
    add(getDefault());
}

QStringList TSeries::getSeriesTerminal()
{
    QStringList a;
    // Without the configuration connection or a terminal id there are no terminal series.
    if (!oConfig_ || cTerminal.isEmpty())
        return a;
    TQuery q(oConfig_);
    // Only the terminal's first confitpv row by id is used.
    if (!q.Query(QStringLiteral("SELECT cserie1, cserie2 FROM confitpv WHERE nidpc = $1 ORDER BY id LIMIT 1"),
                 {TValor(cTerminal)}) ||
        q.nRows() == 0)
        return a;
    // Empty columns are skipped, so a terminal with only cserie2 set gets a one-item list.
    for (int c = 0; c < 2; ++c) {
        const QString s = q.valor(0, c).toTexto().trimmed();
        if (!s.isEmpty())
            a << s;
    }
    return a;
}

QString TSeries::getDefault()
{
    // The "yy" format gives the year in two digits, used only when the terminal has no series of
    // its own.
    QString c = TReloj::hoy().toString(QStringLiteral("yy"));
    const QStringList aTerminal = getSeriesTerminal();
    if (!aTerminal.isEmpty())
        c = aTerminal.first();
    // getDefault writes: a missing default is inserted, and add reloads oMem.
    if (!isExist(c))
        add(c);
    return c;
}

QStringList TSeries::getAseries()
{
    const QStringList aTerminal = getSeriesTerminal();
    if (!aTerminal.isEmpty())
        return aTerminal;
    QStringList a;
    for (const QStringList& f : getAseriesEmpresa())
        a << f.value(0);
    return a;
}

QList<QStringList> TSeries::getAseriesBrw()
{
    const QStringList aCodigos = getAseries();
    // An empty list returns early, since "IN ()" is not valid SQL.
    if (aCodigos.isEmpty())
        return {};
    // One $n marker per code, e.g. {"A", "B"} gives " WHERE serie IN ($1,$2)", the codes going as
    // parameters.
    QStringList aMarcas;
    QList<TValor> aParams;
    for (const QString& c : aCodigos) {
        aParams << TValor(c);
        aMarcas << u'$' + QString::number(aParams.size());
    }
    // Terminal codes that the series table lacks do not appear in the result.
    return filasSeries(QStringLiteral(" WHERE serie IN (") + aMarcas.join(u',') + u')', aParams);
}

QList<QStringList> TSeries::getAseriesEmpresa()
{
    return filasSeries(QString(), {});
}

bool TSeries::isExist(const QString& cSerie)
{
    const QString c = cSerie.trimmed();
    if (c.isEmpty() || !oCon_)
        return false;
    TQuery q(oCon_);
    return q.Query(QStringLiteral("SELECT 1 FROM series WHERE serie = $1 LIMIT 1"), {TValor(c)}) && q.nRows() > 0;
}

bool TSeries::isExistPorDefectoInTerminal(const QString& cSerie)
{
    const QString c = cSerie.trimmed();
    // Looks only at the terminal's configured series, not at the series table.
    return !c.isEmpty() && getSeriesTerminal().contains(c);
}

QString TSeries::selectSerie()
{
    // lAllSeries picks the whole company list over the terminal's.
    const QList<QStringList> aFilas = lAllSeries ? getAseriesEmpresa() : getAseriesBrw();
    if (aFilas.isEmpty()) {
        MSGALERT(MSG_SIN_SERIES, TITULO_ATENCION);
        return QString();
    }
    QVariantList aRows;
    for (const QStringList& f : aFilas)
        aRows << QVariant(QVariantList{f.value(0), f.value(1)});
    QVariantMap datos{{QStringLiteral("titulo"), TITULO_SERIES},
                      {QStringLiteral("cabeceras"), QStringList{QStringLiteral("Serie"), QStringLiteral("Descripción")}},
                      {QStringLiteral("filas"), aRows}};
    // The dialog writes the choice into datos under "valor"; any result other than 1 counts as
    // cancelled.
    if (UI().dialogo(DIALOGO_LISTA, datos) != 1)
        return QString();
    const QString c = datos.value(QStringLiteral("valor")).toString().trimmed();
    // Padded to the two-character width of serie, e.g. "A" becomes "A ".
    return c.isEmpty() ? QString() : c.leftJustified(2, u' ');
}

bool TSeries::selectSerieEdit(QString& cEdit)
{
    const QString c = selectSerie();
    if (c.isEmpty())
        return false;
    cEdit = c;
    return true;
}

bool TSeries::onExitEdit(QString& cEdit)
{
    if (cEdit.trimmed().isEmpty() || isExist(cEdit))
        return true;
    return selectSerieEdit(cEdit);
}

bool TSeries::add(const QString& cSerie, const QString& cNombre, const QString& cDocument)
{
    const QString c = cSerie.trimmed();
    if (c.isEmpty() || !oCon_)
        return false;
    // An empty name becomes DESC_NUEVA_SERIE, e.g. "Nueva serie [ B ]" for code B.
    const QString n = cNombre.trimmed().isEmpty() ? DESC_NUEVA_SERIE.arg(c) : cNombre;
    TQuery q(oCon_);
    // ON CONFLICT DO NOTHING makes lOk true also when the code existed and nothing was inserted;
    // an empty document defaults to the code itself.
    const bool lOk = q.Query(QStringLiteral("INSERT INTO series (serie, nombre, document, pordefecto) "
                                            "VALUES ($1, $2, $3, false) ON CONFLICT DO NOTHING"),
                             {TValor(c), TValor(n), TValor(cDocument.trimmed().isEmpty() ? c : cDocument.trimmed())});
    if (lOk)
        load();
    return lOk;
}

bool TSeries::modi(const QString& cSerie, const QString& cNombre, const QString& cDocument)
{
    const QString c = cSerie.trimmed();
    if (c.isEmpty() || !oCon_)
        return false;
    TQuery q(oCon_);
    // An unknown code affects no rows and returns false without reloading.
    if (!q.Query(QStringLiteral("UPDATE series SET nombre = $2, document = $3 WHERE serie = $1"),
                 {TValor(c), TValor(cNombre), TValor(cDocument.trimmed().isEmpty() ? c : cDocument.trimmed())}) ||
        q.nRowsAffected() == 0)
        return false;
    load();
    return true;
}

bool TSeries::del(const QString& cSerie)
{
    const QString c = cSerie.trimmed();
    if (c.isEmpty() || !oCon_)
        return false;
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("DELETE FROM series WHERE serie = $1"), {TValor(c)}) || q.nRowsAffected() == 0)
        return false;
    // The code leaves every terminal's configuration, not only this one's.
    if (oConfig_) {
        TQuery t(oConfig_);
        // Each column is cleared on its own, so a terminal holding the code in both loses it in
        // both.
        t.Query(QStringLiteral("UPDATE confitpv SET cserie1 = '' WHERE cserie1 = $1"), {TValor(c)});
        t.Query(QStringLiteral("UPDATE confitpv SET cserie2 = '' WHERE cserie2 = $1"), {TValor(c)});
    }
    load();
    return true;
}

void CARGASERIES(TPublic& p)
{
    p.oSeries = std::make_shared<TSeries>(p.oMySQL.get(), p.oZorvConexion.get(),
                                          p.oHardware ? p.oHardware->idUniqueTerminal : QString());
    TSeries& s = *p.oSeries;
    // The company's series were read a moment ago: the terminal's are asked
    // for once, and the default one is looked up in that list (added, and the
    // list read again, when it is missing), as getDefault and getAseries do.
    auto codigos = [&s] {
        QStringList a;
        // Reads oMem by record number from 1 to RecCount; field 1 is serie.
        for (int i = 1; i <= s.oMem.RecCount(); ++i)
            a << s.oMem.fieldGetFromRecno(1, i).toTexto().trimmed();
        return a;
    };
    const QStringList aTerminal = s.getSeriesTerminal();
    const QString c = aTerminal.isEmpty() ? TReloj::hoy().toString(QStringLiteral("yy")) : aTerminal.first();
    // A missing default is added; add reloads oMem, so the later codigos() call includes it.
    if (!codigos().contains(c))
        s.add(c);
    p.serieDEFECTO = c;
    // The global list is the terminal's series when it has any, else every company code after any
    // addition.
    p.aSeries = aTerminal.isEmpty() ? codigos() : aTerminal;
}
