/*
 * Binds a lines grid's family and article cells to validations and pickers, and builds the SQL
 * that shows each line's description. conectar must run first: it sets oGrid and registers the
 * four methods under the names the grid's columns use. Without oGrid, every check accepts and
 * nothing is written back. A refused code blanks the other code and the description, then zeroes
 * the columns in aValores.
 */
#include "masterdata/TLineasFamArt.h"

#include "base/TInterfaz.h"
#include "db/TQuery.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TDialogosMaestros.h"

QString TLineasFamArt::sqlNombresFamilia(const QString& cAlias)
{
    // Levels of older rows may be null.
    return QStringLiteral("(CASE WHEN %1familia IS NULL THEN NULL ELSE COALESCE(%1familia1, '') || ' : ' || "
                          "COALESCE(%1familia2, '') || ' : ' || COALESCE(%1familia3, '') || ' : ' || "
                          "COALESCE(%1familia4, '') END)")
        .arg(cAlias);
}

QString TLineasFamArt::selectLineas(const QString& cTabla)
{
    return QStringLiteral("SELECT a.*, COALESCE(b.descart, ") + sqlNombresFamilia(QStringLiteral("c.")) +
           QStringLiteral(") AS descripcion FROM %1 a"
                          " LEFT JOIN articu b ON (b.codart = a.codart AND a.codart <> '')"
                          " LEFT JOIN familias c ON (c.familia = a.familia AND a.familia <> '') WHERE")
               .arg(cTabla);
}

void TLineasFamArt::aCero()
{
    if (!oGrid)
        return;
    for (const QString& c : aValores)
        oGrid->set(c, TValor(TDecimal(0)));
}

bool TLineasFamArt::ValidFamilia(TColLineas& oCol, TValor& uValor)
{
    Q_UNUSED(oCol);
    const QString c = uValor.toTexto().trimmed();
    // An empty cell is accepted untouched.
    if (c.isEmpty() || !oGrid)
        return true;
    TQuery q(bConexion ? bConexion() : nullptr);
    // When a code appears in several rows, ORDER BY id makes the one with the lowest id give the
    // names.
    if (q.Query(QStringLiteral("SELECT ") + sqlNombresFamilia(QString()) +
                    QStringLiteral(" FROM familias WHERE familia = $1 ORDER BY id LIMIT 1"),
                {TValor(c)}) &&
        q.nRows() > 0) {
        oGrid->set(QStringLiteral("descripcion"), q.valor(0, 0));
        if (lFamiliaLimpiaArticulo)
            oGrid->set(QStringLiteral("codart"), TValor(QString()));
        return true;
    }
    // Unknown family: the line is left without article, description or values, and the cell is
    // refused.
    oGrid->set(QStringLiteral("codart"), TValor(QString()));
    oGrid->set(QStringLiteral("descripcion"), TValor(QString()));
    aCero();
    return false;
}

bool TLineasFamArt::validCodart(TColLineas& oCol, TValor& uValor)
{
    Q_UNUSED(oCol);
    const QString c = uValor.toTexto().trimmed();
    if (c.isEmpty() || !oGrid)
        return true;
    TQuery q(bConexion ? bConexion() : nullptr);
    if (q.Query(QStringLiteral("SELECT descart FROM articu WHERE codart = $1 ORDER BY id LIMIT 1"), {TValor(c)}) &&
        q.nRows() > 0) {
        // A known article always empties the family, unlike a family, which empties the article
        // only by lFamiliaLimpiaArticulo.
        oGrid->set(QStringLiteral("descripcion"), TValor(q.valor(0, 0).toTexto().trimmed()));
        oGrid->set(QStringLiteral("familia"), TValor(QString()));
        return true;
    }
    oGrid->set(QStringLiteral("familia"), TValor(QString()));
    oGrid->set(QStringLiteral("descripcion"), TValor(QString()));
    aCero();
    return false;
}

void TLineasFamArt::BuscaFam(TColLineas& oCol)
{
    QVariantMap d{{QStringLiteral("familia"), oCol.Value().toTexto().trimmed()}};
    // Only a result of 1 from the dialog takes the chosen code; any other result leaves the line
    // as it was.
    if (UI().dialogo(DIALOGO_SELECFAM, d) != 1)
        return;
    TValor v(d.value(QStringLiteral("familia")).toString());
    // The chosen family passes through ValidFamilia, which fills the description. The article is
    // then emptied whatever lFamiliaLimpiaArticulo says.
    if (!v.toTexto().isEmpty() && ValidFamilia(oCol, v) && oGrid) {
        oGrid->set(QStringLiteral("familia"), v);
        oGrid->set(QStringLiteral("codart"), TValor(QString()));
    }
}

void TLineasFamArt::BuscaArt(TColLineas& oCol)
{
    QVariantMap d{{QStringLiteral("codart"), oCol.Value().toTexto().trimmed()}};
    if (UI().dialogo(DIALOGO_SCANART, d) != 1)
        return;
    TValor v(d.value(QStringLiteral("codart")).toString());
    if (!v.toTexto().isEmpty() && validCodart(oCol, v) && oGrid)
        oGrid->set(QStringLiteral("codart"), v);
}

// The lambdas capture this, so this object must outlive the grid's use of them.
void TLineasFamArt::conectar(TZorvLineas& g)
{
    oGrid = &g;
    g.setMetodo(QStringLiteral("ValidFamilia"), [this](TColLineas& c, TValor& v) { return ValidFamilia(c, v); });
    g.setMetodo(QStringLiteral("validCodart"), [this](TColLineas& c, TValor& v) { return validCodart(c, v); });
    g.setMetodoBoton(QStringLiteral("BuscaFam"), [this](TColLineas& c) { BuscaFam(c); });
    g.setMetodoBoton(QStringLiteral("BuscaArt"), [this](TColLineas& c) { BuscaArt(c); });
}
