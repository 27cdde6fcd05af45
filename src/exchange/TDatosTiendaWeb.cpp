/*
 * Reads and writes a company's web-shop settings, which are one row of tienda.empresas keyed by
 * id, through the directory connection. It keeps the shop's carriers and advertising images
 * through the shop connection. load fills aValores_ only with the listed columns, and save writes
 * back the ones it holds. The TPV key is never read back: load records only whether one exists,
 * and save sends a new one once.
 */
#include "exchange/TDatosTiendaWeb.h"

#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <utility>


TDatosTiendaWeb::TDatosTiendaWeb(TPGconnection* oDirectorio, TPGconnection* oTienda, int nIdEmpresa)
    : oDir_(oDirectorio), oTienda_(oTienda), nId_(nIdEmpresa)
{
}

const QStringList& TDatosTiendaWeb::columnas()
{
    // These are the only columns that load keeps and save writes; tpvclave is handled separately.
    static const QStringList a{
        "crsocial", "tfno1empresa", "faxempresa", "mailempresa", "zoom", "colorback", "colortext", "logoempresa",
        "dirempresa", "pobempresa", "cpempresa", "provempresa", "cifempresa", "seriepedido", "almpedido",
        "pathvantora", "lportesgratis", "importeportesgratis", "lportesbanner", "lclienteanonimo",
        "ccodigoanonimo", "lpermitealtasclientes", "nprimercliente", "iniciotitulo", "inicionumarticulos",
        "iniciotipo", "iniciofamilia", "iniciofultcompra", "iniciofultmodi", "tpvnumcomercio",
        "tpvnombrecomercio", "tpvnumterminal", "tpvisdemo", "tpvclientedemo"};
    return a;
}

bool TDatosTiendaWeb::load()
{
    aValores_.clear();
    TQuery q(oDir_);
    // Settings the shop never stored take the usual values.
    static const QList<QPair<QString, TValor>> aDefectos = {
        {QStringLiteral("inicionumarticulos"), TValor(10)},
        {QStringLiteral("nprimercliente"), TValor(90)},
        {QStringLiteral("iniciotitulo"), TValor(QStringLiteral("Productos en Oferta"))},
        {QStringLiteral("tpvnumterminal"), TValor(1)},
    };
    QString cNulos;
    // Example: the first default adds ", inicionumarticulos IS NULL AS nulo_inicionumarticulos" to
    // the select list.
    for (const auto& d : aDefectos)
        cNulos += QStringLiteral(", %1 IS NULL AS nulo_%1").arg(d.first);
    // Fails unless exactly one row has the id.
    if (!q.Query(QStringLiteral("SELECT *%1 FROM tienda.empresas WHERE id = $1").arg(cNulos), {TValor(nId_)})
        || q.nRows() != 1)
        return false;
    for (const auto& d : aDefectos)
        if (q.valor(0, QStringLiteral("nulo_") + d.first).toLogico())
            aValores_.insert(d.first, d.second);
    for (int j = 0; j < q.nFields(); ++j) {
        const QString c = q.aStruct().at(j).cNombre.toLower();
        // A null column given its default above keeps the default instead of the null.
        if (aValores_.contains(c))
            continue;
        if (c == u"tpvclave")
            lHayClaveTpv_ = !q.valor(0, j).toTexto().trimmed().isEmpty();
        else if (columnas().contains(c))
            aValores_.insert(c, q.valor(0, j));
    }
    // Each empty colour takes its default on its own; the other one stays.
    bool lOk = true;
    for (const auto& [cCol, cDefecto] : {std::pair{QStringLiteral("colorback"), COLOR_FONDO_DEFECTO},
                                         std::pair{QStringLiteral("colortext"), COLOR_TEXTO_DEFECTO}}) {
        if (!get(cCol).toTexto().trimmed().isEmpty())
            continue;
        set(cCol, cDefecto);
        // Empty colours are stored in memory and written to the row at once; once one write fails,
        // the next is not tried and load returns false.
        lOk = lOk && oDir_->exec(QStringLiteral("UPDATE tienda.empresas SET %1 = $1 WHERE id = $2").arg(cCol),
                                 {TValor(cDefecto), TValor(nId_)});
    }
    return lOk;
}

bool TDatosTiendaWeb::save()
{
    QStringList aSet;
    QList<TValor> p;
    // Only loaded columns are written, in this list's order, each with the next placeholder
    // number.
    for (const QString& c : columnas()) {
        if (!aValores_.contains(c))
            continue;
        TValor v = aValores_.value(c);
        if (c == u"tpvnumterminal")
            v = TValor(clampTerminal(v.toDecimal().toInt()));
        else if (c == u"inicionumarticulos")
            v = TValor(clampArticulos(v.toDecimal().toInt()));
        p << v;
        // Example: three values give "a = $1, b = $2, c = $3", and the id then takes $4 in the
        // WHERE clause.
        aSet << QStringLiteral("%1 = $%2").arg(c).arg(p.size());
    }
    if (!cClaveTpvNueva.trimmed().isEmpty()) {
        p << TValor(cClaveTpvNueva.trimmed().left(50));
        aSet << QStringLiteral("tpvclave = $%1").arg(p.size());
    }
    // With nothing loaded and no new key, no query runs, and that counts as success.
    if (aSet.isEmpty())
        return true;
    p << TValor(nId_);
    const bool l = oDir_->exec(
        QStringLiteral("UPDATE tienda.empresas SET %1 WHERE id = $%2").arg(aSet.join(QStringLiteral(", "))).arg(p.size()),
        p);
    // After a failed update, the new key stays pending for the next save.
    if (l && !cClaveTpvNueva.trimmed().isEmpty()) {
        lHayClaveTpv_ = true;
        cClaveTpvNueva.clear();
    }
    return l;
}

QList<TDatosTiendaWeb::TTransporte> TDatosTiendaWeb::transportes() const
{
    QList<TTransporte> a;
    TQuery q(oTienda_);
    // A failed query gives an empty list.
    if (q.Query(QStringLiteral("SELECT agencia, precio FROM transportes ORDER BY agencia")))
        for (const auto& f : q.aRes())
            a.append({f.value(0).toTexto().trimmed(), f.value(1).toDecimal()});
    return a;
}

bool TDatosTiendaWeb::addTransporte(const QString& cAgencia, const TDecimal& nPrecio)
{
    if (cAgencia.trimmed().isEmpty())
        return false;
    return oTienda_->exec(QStringLiteral("INSERT INTO transportes (agencia, precio) VALUES ($1, $2)"),
                          {TValor(cAgencia.trimmed().left(50)), TValor(nPrecio.round(2))});
}

bool TDatosTiendaWeb::delTransporte(const QString& cAgencia)
{
    // Every carrier with that trimmed name is removed.
    return oTienda_->exec(QStringLiteral("DELETE FROM transportes WHERE agencia = $1"), {TValor(cAgencia.trimmed())});
}

QList<QPair<qint64, QByteArray>> TDatosTiendaWeb::publicidad() const
{
    QList<QPair<qint64, QByteArray>> a;
    TQuery q(oTienda_);
    // Rows with an id of 0 or below are left out.
    if (q.Query(QStringLiteral("SELECT id, logo FROM publicidad WHERE id > 0 ORDER BY id")))
        for (const auto& f : q.aRes())
            a.append({f.value(0).toDecimal().toLongLong(), f.value(1).toBytes()});
    return a;
}

bool TDatosTiendaWeb::addPublicidad(const QByteArray& cJpeg)
{
    if (cJpeg.isEmpty())
        return false;
    return oTienda_->exec(QStringLiteral("INSERT INTO publicidad (logo) VALUES ($1)"), {TValor(cJpeg)});
}

bool TDatosTiendaWeb::delPublicidad(qint64 nId)
{
    return oTienda_->exec(QStringLiteral("DELETE FROM publicidad WHERE id = $1"), {TValor(nId)});
}
