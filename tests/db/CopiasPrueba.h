#pragma once
// What the dump and backup tests share: a test database with a connection to
// its company, awkward rows for any catalogue table (quotes, "],[",
// backslashes, Windows-1252 letters, characters beyond the code page, control
// characters, bytes 0 to 255, empty dates) and the comparison of two tables
// with EXCEPT ALL both ways.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <ostream>

namespace copias {

// lSolo1252: only characters of Windows-1252 (the older backup format keeps no others).
inline const QStringList& textosRaros(bool lSolo1252 = false)
{
    static const QStringList a1252{
        QStringLiteral("O'Reilly \"comillas\" y ],[ dentro"),
        QStringLiteral("a],[b\\c"),
        QStringLiteral("€uro ñandú ÁÉÍ ™ “”"),
        QStringLiteral("tab\there\r\nlinea"),
        QStringLiteral(" inicio\u0001"),
    };
    if (lSolo1252)
        return a1252;
    static const QStringList a{
        QStringLiteral("O'Reilly \"comillas\" y ],[ dentro"),
        QStringLiteral("a],[b\\c"),
        QStringLiteral("€uro ñandú ÁÉÍ ™ “”"),
        QStringLiteral("tab\there\r\nlinea ☃ 😀"),
        QStringLiteral(" inicio\u0001\u0081"),
    };
    return a;
}

// The text of an awkward value of the column for row k (SQL text form, or a
// null QString for SQL NULL).
inline QString valorRaro(const TDefCampo& c, int k, bool lSolo1252 = false)
{
    switch (c.cTipo.toUpper().unicode()) {
    case 'C': {
        QString s = textosRaros(lSolo1252).at(k % textosRaros(lSolo1252).size());
        if (c.nLen > 0)
            s = s.left(c.nLen);
        // Trailing blanks do not survive: C columns travel padded.
        while (s.endsWith(u' '))
            s.chop(1);
        if (s.isEmpty())
            s = QStringLiteral("x");
        // A cut surrogate pair is no character.
        if (!s.isEmpty() && s.back().isHighSurrogate())
            s.chop(1);
        return s;
    }
    case 'M': return textosRaros(lSolo1252).join(u'|');
    case 'N': {
        const int nEnt = qMax(0, c.nLen - c.nDec);
        if (k % 3 == 2)
            return QStringLiteral("0");
        QString s = nEnt > 0 ? QString(nEnt, u'9') : QStringLiteral("0");
        if (c.nDec > 0)
            s += u'.' + QString(c.nDec - 1, u'0') + u'7';
        return k % 3 == 1 ? u'-' + s : s;
    }
    case 'D': return k % 3 == 1 ? QString() : (k % 3 == 0 ? QStringLiteral("2024-02-29") : QStringLiteral("1999-12-31"));
    case 'L': return k % 2 == 0 ? QStringLiteral("t") : QStringLiteral("f");
    case 'B': {
        if (k % 3 == 1)
            return QString();
        QByteArray b;
        if (k % 3 == 0)
            for (int i = 0; i < 256; ++i)
                b.append(static_cast<char>(i));
        else
            b = "],[\"\\";
        return QStringLiteral("\\x") + QString::fromLatin1(b.toHex());
    }
    default: return QString();
    }
}

// Inserts nFilas awkward rows into schema.table (every column of the catalogue set).
inline bool insertarRaros(PGconn* h, const QString& cEsquema, const TDefTabla& t, int nFilas, QString* cError,
                          bool lSolo1252 = false)
{
    QStringList aCols, aMarcas;
    for (int i = 0; i < t.aCampos.size(); ++i) {
        aCols << t.aCampos.at(i).columna();
        aMarcas << QStringLiteral("$%1").arg(i + 1);
    }
    const QByteArray cSql = (QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                                 .arg(cEsquema, t.nombreSQL(), aCols.join(u','), aMarcas.join(u',')))
                                .toUtf8();
    for (int k = 0; k < nFilas; ++k) {
        QList<QByteArray> aValores;
        std::vector<const char*> v;
        for (const TDefCampo& c : t.aCampos) {
            const QString s = valorRaro(c, k, lSolo1252);
            aValores << (s.isNull() ? QByteArray() : s.toUtf8());
        }
        for (int i = 0; i < aValores.size(); ++i)
            v.push_back(valorRaro(t.aCampos.at(i), k, lSolo1252).isNull() ? nullptr : aValores.at(i).constData());
        PGresult* r = PQexecParams(h, cSql.constData(), static_cast<int>(v.size()), nullptr, v.data(), nullptr,
                                   nullptr, 0);
        const bool lOk = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!lOk && cError)
            *cError = t.cNombre + QStringLiteral(": ") + QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        if (!lOk)
            return false;
    }
    return true;
}

// Rows of a that b lacks plus rows of b that a lacks, over the catalogue's columns.
inline QString valorEn(PGconn* h, const QString& cSql)
{
    PGresult* r = PQexec(h, cSql.toUtf8().constData());
    const QString v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0
                          ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                          : QStringLiteral("<error> ") + QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    return v;
}

inline QString diferencias(PGconn* h, const QString& a, const QString& b, const TDefTabla& t)
{
    const QString c = t.columnasComa();
    return valorEn(h, QStringLiteral("SELECT (SELECT count(*) FROM (SELECT %1 FROM %2 EXCEPT ALL SELECT %1 FROM %3) x)"
                                   " + (SELECT count(*) FROM (SELECT %1 FROM %3 EXCEPT ALL SELECT %1 FROM %2) y)")
                        .arg(c, a, b));
}

} // namespace copias

class CopiasPG : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_BD(bd);
        ASSERT_TRUE(dir.isValid());
        con = conexion(QStringLiteral("empresa_empresa"));
        ASSERT_TRUE(con->lConnect());
        h = bd.conectar();
        ASSERT_EQ(PQstatus(h), CONNECTION_OK);
    }
    void TearDown() override
    {
        if (h)
            PQfinish(h);
    }
    std::unique_ptr<TPGconnection> conexion(const QString& cEsquema) const
    {
        auto c = std::make_unique<TPGconnection>(bd.conninfo(), cEsquema);
        c->Connect();
        return c;
    }
    bool sql(const QString& c) const
    {
        PGresult* r = PQexec(h, c.toUtf8().constData());
        const bool l = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        EXPECT_TRUE(l) << PQresultErrorMessage(r) << "\n" << c.toStdString();
        PQclear(r);
        return l;
    }
    // On the test's own session (no new connection per question).
    QString valor(const QString& c) const { return copias::valorEn(h, c); }
    QString ruta(const QString& c) const { return dir.filePath(c); }

    GuionPrueba ui;
    BaseDatosPrueba bd;
    QTemporaryDir dir;
    std::unique_ptr<TPGconnection> con;
    PGconn* h = nullptr;
};
