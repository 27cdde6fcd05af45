/*
 * Turns catalogue field definitions (type letter, length, decimals) into PostgreSQL DDL text, and
 * turns columns read back from the server into that same shape. Because both sides are TDefCampo
 * values, comparar() can set them side by side and mark each catalogue field as new, retyped,
 * resized or equal. accionAdd() and accionTipo() yield fragments that alterTable() joins into one
 * statement. Every name is put into SQL lower-cased and unquoted, so it must already be a plain
 * identifier.
 */
#include "db/TEsquemaSQL.h"

bool TEsquemaSQL::nombreValido(const QString& nombre)
{
    // PostgreSQL's identifier limit is 63 characters. Only ASCII lower case passes: "t1" is valid,
    // "1t" and "Tabla" are not.
    if (nombre.isEmpty() || nombre.size() > 63)
        return false;
    for (int i = 0; i < nombre.size(); ++i) {
        const QChar c = nombre.at(i);
        const bool letra = (c >= u'a' && c <= u'z') || c == u'_';
        const bool digito = c >= u'0' && c <= u'9';
        if (!letra && !(digito && i > 0))
            return false;
    }
    return true;
}

QString TEsquemaSQL::cualificar(const QString& esquema, const QString& nombre)
{
    const QString n = nombre.trimmed().toLower();
    // No quoting is added, so the result is only correct for names that pass nombreValido().
    return esquema.isEmpty() ? n : esquema.trimmed().toLower() + u'.' + n;
}

QString TEsquemaSQL::tipoSQL(QChar cTipo, int nLen, int nDec)
{
    // The letter is upper-cased first, so 'c' and 'C' both give VARCHAR. For example, N with 10
    // and 2 gives DECIMAL(10,2).
    switch (cTipo.toUpper().unicode()) {
    case 'C':
        return QStringLiteral("VARCHAR(%1)").arg(nLen);
    case 'M':
        return QStringLiteral("TEXT");
    case 'B':
        return QStringLiteral("BYTEA");
    case 'N':
        return QStringLiteral("DECIMAL(%1,%2)").arg(nLen).arg(nDec);
    case 'D':
        return QStringLiteral("DATE");
    case 'L':
        return QStringLiteral("BOOLEAN");
    default:
        return QString(cTipo);
    }
}

QString TEsquemaSQL::tipoCampo(const QString& cTipoSQL)
{
    const QString t = cTipoSQL.trimmed().toLower();
    // The order of these tests matters: "character varying" is caught by "char". A name like
    // "bigint" contains none of these words and comes back unchanged.
    if (t.contains(QLatin1String("char")))
        return QStringLiteral("C");
    if (t.contains(QLatin1String("numeric")) || t.contains(QLatin1String("integer")))
        return QStringLiteral("N");
    if (t.contains(QLatin1String("date")))
        return QStringLiteral("D");
    if (t.contains(QLatin1String("boolean")))
        return QStringLiteral("L");
    if (t.contains(QLatin1String("text")))
        return QStringLiteral("M");
    if (t.contains(QLatin1String("bytea")))
        return QStringLiteral("B");
    return t;
}

TDefCampo TEsquemaSQL::campoLeido(const QString& cColumna, const QString& cTipoSQL, int nLenChar, int nPrecision,
                                  int nEscala)
{
    const QString t = tipoCampo(cTipoSQL);
    TDefCampo c{cColumna.toLower(), QChar(u'?'), 0, 0};
    // Any result longer than one character, such as "bigint", stays '?' with zero lengths.
    if (t.size() != 1) {
        // A type the catalogue has no letter for: kept by name in the letter's
        // place would lose it, so it never compares equal to a catalogue field.
        c.cTipo = QChar(u'?');
        return c;
    }
    c.cTipo = t.at(0);
    switch (c.cTipo.unicode()) {
    case 'C':
        c.nLen = nLenChar;
        break;
    case 'N':
        c.nLen = nPrecision;
        c.nDec = nEscala;
        break;
    // Dates and logicals get fixed lengths, so comparar() sees the same numbers for every such
    // column whatever the server reports.
    case 'D':
        c.nLen = 8;
        break;
    case 'L':
        c.nLen = 1;
        break;
    default:
        break;
    }
    return c;
}

QString TEsquemaSQL::createTable(const TDefTabla& t, const QString& esquema)
{
    QString s = QStringLiteral("CREATE TABLE ") + cualificar(esquema, t.cNombre) +
                QStringLiteral(" (id SERIAL NOT NULL PRIMARY KEY");
    for (int i = 0; i < t.aCampos.size(); ++i) {
        const TDefCampo& c = t.aCampos.at(i);
        // Only a leading field is dropped this way, because id is always emitted as the serial
        // key.
        if (i == 0 && c.cNombre.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            continue;
        s += QStringLiteral(", ") + c.columna() + u' ' + tipoSQL(c) + QStringLiteral(" NULL");
    }
    return s + u')';
}

QString TEsquemaSQL::createIndex(const QString& tabla, const TDefIndice& i, const QString& esquema)
{
    // The index name is not schema-qualified, because PostgreSQL always places an index in its
    // table's schema.
    return QStringLiteral("CREATE ") + (i.lUnico ? QStringLiteral("UNIQUE ") : QString()) +
           QStringLiteral("INDEX ") + i.nombreSQL() + QStringLiteral(" ON ") + cualificar(esquema, tabla) +
           QStringLiteral(" USING btree (") + i.columnas().join(QLatin1Char(',')) + u')';
}

QString TEsquemaSQL::dropIndex(const QString& nombre, const QString& esquema)
{
    // IF EXISTS makes dropping an absent index a no-op, and CASCADE also drops whatever depends on
    // it.
    return QStringLiteral("DROP INDEX IF EXISTS ") + cualificar(esquema, nombre) + QStringLiteral(" CASCADE");
}

QString TEsquemaSQL::valorBlanco(const TDefCampo& c)
{
    switch (c.cTipo.toUpper().unicode()) {
    case 'C':
    case 'M':
        return QStringLiteral("''");
    case 'N':
        return QStringLiteral("0");
    case 'L':
        // PostgreSQL reads the literal '0' as boolean false.
        return QStringLiteral("'0'");
    default:
        return QStringLiteral("null");
    }
}

QString TEsquemaSQL::accionAdd(const TDefCampo& c)
{
    return QStringLiteral("ADD COLUMN ") + c.columna() + u' ' + tipoSQL(c) + QStringLiteral(" DEFAULT ") +
           valorBlanco(c);
}

QString TEsquemaSQL::accionTipo(const TDefCampo& c)
{
    // There is no USING clause, so existing values go through the server's own conversion to the
    // new type.
    return QStringLiteral("ALTER COLUMN ") + c.columna() + QStringLiteral(" TYPE ") + tipoSQL(c);
}

QString TEsquemaSQL::alterTable(const QString& tabla, const QStringList& acciones, const QString& esquema)
{
    // For example, alterTable("t", {accionAdd(a), accionTipo(b)}) gives "ALTER TABLE t ADD COLUMN
    // ..., ALTER COLUMN ... TYPE ...".
    return QStringLiteral("ALTER TABLE ") + cualificar(esquema, tabla) + u' ' + acciones.join(QStringLiteral(", "));
}

QVector<TMarcaCampo> TEsquemaSQL::comparar(const QVector<TDefCampo>& leidos, const TDefTabla& def)
{
    QVector<TMarcaCampo> marcas;
    marcas.reserve(def.aCampos.size());
    for (const TDefCampo& c : def.aCampos) {
        const QString n = c.columna();
        const TDefCampo* l = nullptr;
        // This is a linear search per catalogue field, and the first column whose name matches
        // wins.
        for (const TDefCampo& x : leidos)
            if (x.cNombre.compare(n, Qt::CaseInsensitive) == 0) {
                l = &x;
                break;
            }
        // The type letter is checked before the length. Catalogue C 40 against a read C 30 marks
        // Largo, while catalogue N against a read C marks Tipo. A read '?' never matches a
        // catalogue letter.
        if (!l)
            marcas << TMarcaCampo::Nuevo;
        else if (l->cTipo.toUpper() != c.cTipo.toUpper())
            marcas << TMarcaCampo::Tipo;
        else if (l->nLen != c.nLen || l->nDec != c.nDec)
            marcas << TMarcaCampo::Largo;
        else
            marcas << TMarcaCampo::Igual;
    }
    return marcas;
}

bool TEsquemaSQL::hayCambios(const QVector<TMarcaCampo>& marcas)
{
    // An empty list means no changes.
    for (TMarcaCampo m : marcas)
        if (m != TMarcaCampo::Igual)
            return true;
    return false;
}
