/*
 * Builds the WHERE text and the parameter list of the search dialogs. CARGOBUSCA reads a control's
 * cargo, and FILTROACTIVO decides whether a value filters. WHEREFILTROS and BUILDCADBUSCA append
 * each value to aParams through marcador, which names it $n by its new position.
 */
#include "db/TCondicionBusca.h"

#include "base/TCadenas.h"

#include <QRegularExpression>

TCargoBusca CARGOBUSCA(const QString& cCargo)
{
    TCargoBusca r;
    const QString c = cCargo.trimmed();
    // The cargo splits at its first "_", so a column's own underscores are written "-".
    // "fecha-alta_N" gives column "fecha_alta" and -3, and "nombre_3" gives 3. "nombre_0" and
    // "nombre_X" fall back to -2, and "_N" gives no valid column.
    const qsizetype p = c.indexOf(u'_');
    QString cColumna = p < 0 ? c : c.left(p);
    const QString cTipo = p < 0 ? QString() : c.mid(p + 1).trimmed().toUpper();
    cColumna.replace(u'-', u'_');
    r.cColumna = cColumna.trimmed();
    r.lValido = !r.cColumna.isEmpty();
    if (cTipo == u'N') {
        r.nTypeCombo = -3;
    } else if (cTipo == u'C' || cTipo.isEmpty()) {
        r.nTypeCombo = -2;
    } else {
        bool ok = false;
        const int k = cTipo.toInt(&ok);
        r.nTypeCombo = ok && k > 0 ? k : -2;
    }
    return r;
}

bool FILTROACTIVO(const TValor& valor)
{
    switch (valor.tipo()) {
    case TValor::Tipo::Nulo:
        return false;
    case TValor::Tipo::Logico:
        return true;
    case TValor::Tipo::Decimal:
        return !valor.toDecimal().isZero();
    case TValor::Tipo::Fecha:
        return !valor.toFecha().isNull();
    case TValor::Tipo::Bytes:
        return false;
    case TValor::Tipo::Texto:
    case TValor::Tipo::Memo:
        return !valor.toTexto().trimmed().isEmpty();
    }
    return false;
}

namespace {

QString marcador(QList<TValor>& aParams, const TValor& v)
{
    aParams.append(v);
    // With two values already in aParams, the new one is named "$3".
    return QStringLiteral("$") + QString::number(aParams.size());
}

} // namespace

QString WHEREFILTROS(const QList<TFiltroBusca>& aFiltros, QList<TValor>& aParams)
{
    QStringList aCondiciones;
    for (const TFiltroBusca& f : aFiltros) {
        // A blank column skips the filter before its name is quoted.
        if (f.cColumna.trimmed().isEmpty() || !FILTROACTIVO(f.valor))
            continue;
        const QString cCol = IDENTIFICADORSQL(f.cColumna);
        switch (f.valor.tipo()) {
        case TValor::Tipo::Logico:
            // A false logical adds "NOT col" with a leading blank, which the " AND " join then
            // follows.
            aCondiciones << (f.valor.toLogico() ? cCol : QStringLiteral(" NOT ") + cCol);
            break;
        case TValor::Tipo::Decimal:
        case TValor::Tipo::Fecha:
            aCondiciones << cCol + QStringLiteral(" = ") + marcador(aParams, f.valor);
            break;
        default:
            // Begins with the typed text.
            aCondiciones << cCol + QStringLiteral(" ILIKE ")
                                + marcador(aParams, TValor(ESCAPALIKE(f.valor.toTexto().trimmed()) + u'%'));
            break;
        }
    }
    if (aCondiciones.isEmpty())
        return QString();
    return QStringLiteral(" WHERE ") + aCondiciones.join(QStringLiteral(" AND "));
}

QString BUILDCADBUSCA(const QStringList& aColumnas, const QString& cTexto, QList<TValor>& aParams)
{
    const QString c = cTexto.trimmed();
    if (c.isEmpty() || aColumnas.isEmpty())
        return QString();
    // One pattern for every column: it is bound once and named by each.
    const QString cMarca = marcador(aParams, TValor(u'%' + ESCAPALIKE(c) + u'%'));
    QStringList aCondiciones;
    for (const QString& cCol : aColumnas)
        if (!cCol.trimmed().isEmpty())
            aCondiciones << IDENTIFICADORSQL(cCol.trimmed()) + QStringLiteral(" ILIKE ") + cMarca;
    if (aCondiciones.isEmpty()) {
        // When every column was blank, this drops the pattern bound above, so aParams comes back
        // as it went in.
        aParams.removeLast();
        return QString();
    }
    return aCondiciones.join(QStringLiteral(" OR "));
}

QStringList COLUMNASTEXTO(const QList<TCampoSQL>& aStruct)
{
    QStringList a;
    for (const TCampoSQL& c : aStruct)
        if (c.cTipo == u'C')
            a << c.cNombre;
    return a;
}

QString IDENTIFICADORSQL(const QString& cColumna)
{
    static const QRegularExpression reSimple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    const QString c = cColumna.trimmed();
    // "a.b" is returned as it stands. "Fecha Alta" becomes "\"Fecha Alta\"", with any '"' inside
    // doubled. "x.y.z" and an empty name are quoted whole.
    if (reSimple.match(c).hasMatch())
        return c;
    QString q = c;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}
