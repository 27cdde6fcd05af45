/*
 * Stores and reads the photo and rich-text rows of master records by their number, in the tables
 * "fotos" and "textos". Both save functions go through guardar, which first tries to update the
 * existing row and otherwise inserts one under a number from TNumerador. The reads share leer, and
 * the next-number queries share serie for the series description. Nothing here opens or closes a
 * transaction; the saves run inside the caller's.
 */
#include "masterdata/TFotosTextos.h"

#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QFileInfo>

namespace {

// The allocator's series over the table's number column, capped at 9999999999.
TSerieNumeros serie(const QString& cTabla, const QString& cCampo)
{
    TSerieNumeros s;
    s.cTabla = cTabla;
    s.cCampo = cCampo;
    s.nMaximo = 9999999999LL;
    return s;
}

// The row of the number is updated when it exists, else a row is inserted
// with the number given (when free) or the next one.
qint64 guardar(TPGconnection* oCon, const QString& cTabla, const QString& cCampo, qint64 nNumero,
               const QString& cCols, const QList<TValor>& aValores)
{
    if (!oCon)
        return 0;
    // A positive number is tried as an update first. A number of 0, or a row that is gone, falls
    // through to the insert below.
    if (nNumero > 0) {
        QList<TValor> p = aValores;
        p << TValor(nNumero);
        const QStringList aCols = cCols.split(u',');
        QStringList aSet;
        // The columns take $1..$n and the key takes the last marker. For "foto,file" this builds
        // "UPDATE fotos SET foto = $1, file = $2 WHERE numfoto = $3".
        for (int i = 0; i < aCols.size(); ++i)
            aSet << aCols[i] + QStringLiteral(" = $") + QString::number(i + 1);
        if (!oCon->exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = $%4")
                            .arg(cTabla, aSet.join(QStringLiteral(", ")), cCampo)
                            .arg(aCols.size() + 1),
                        p))
            return 0;
        // Zero affected rows means no row holds that number, so a new row is inserted instead of
        // reporting success.
        if (oCon->query().nRowsAffected() > 0)
            return nNumero;
    }
    TNumerador oNum(oCon, serie(cTabla, cCampo));
    // The allocator calls this writer with each number it tries. The writer reports a unique-index
    // clash as Duplicada, so the allocator can move on to another number, and any other error as
    // Fallida. nNumero goes in as the preferred number.
    const auto r = oNum.asignar(
        [&](qint64 n) {
            // The number is $1 and the values follow, e.g. "INSERT INTO fotos (numfoto, foto,file)
            // VALUES ($1,$2,$3)".
            QList<TValor> p{TValor(n)};
            p << aValores;
            QStringList aMarcas;
            for (int i = 1; i <= p.size(); ++i)
                aMarcas << QStringLiteral("$") + QString::number(i);
            if (oCon->exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)").arg(cTabla, cCampo, cCols, aMarcas.join(u',')),
                           p))
                return TNumerador::TEscritura::Escrita;
            return oCon->query().nError() == TQuery::NERROR_DUPLICADO ? TNumerador::TEscritura::Duplicada
                                                                       : TNumerador::TEscritura::Fallida;
        },
        nNumero);
    return r == TNumerador::TResultado::Asignado ? oNum.nNumero() : 0;
}

QByteArray leer(TPGconnection* oCon, const QString& cSql, qint64 nNumero)
{
    // No connection, a number of 0 or less, a failed query or a missing row all give an empty
    // array.
    if (!oCon || nNumero <= 0 || !oCon->exec(cSql, {TValor(nNumero)}) || oCon->query().nRows() == 0)
        return {};
    return oCon->query().valor(0, 0).toBytes();
}

} // namespace

qint64 GUARDAFOTOSQL(TPGconnection* oCon, qint64 nNumero, const QByteArray& cJpeg, const QString& cFile)
{
    // The file name is cut to 200 characters before it is stored.
    return guardar(oCon, QStringLiteral("fotos"), QStringLiteral("numfoto"), nNumero, QStringLiteral("foto,file"),
                   {TValor(cJpeg), TValor(cFile.left(200))});
}

qint64 GUARDATEXTOSQL(TPGconnection* oCon, qint64 nNumero, const QByteArray& cRtf, const QString& cHtml)
{
    // The HTML is stored trimmed, as UTF-8 bytes.
    return guardar(oCon, QStringLiteral("textos"), QStringLiteral("numtexto"), nNumero,
                   QStringLiteral("texto,textohtml"), {TValor(cRtf), TValor(cHtml.trimmed().toUtf8())});
}

QByteArray LEEFOTOSQL(TPGconnection* oCon, qint64 nNumero)
{
    return leer(oCon, QStringLiteral("SELECT foto FROM fotos WHERE numfoto = $1 LIMIT 1"), nNumero);
}

QString FICHEROFOTOSQL(TPGconnection* oCon, qint64 nNumero)
{
    // The stored bytes are decoded as UTF-8 and trimmed.
    return QString::fromUtf8(leer(oCon, QStringLiteral("SELECT file FROM fotos WHERE numfoto = $1 LIMIT 1"), nNumero))
        .trimmed();
}

QByteArray LEETEXTOSQL(TPGconnection* oCon, qint64 nNumero)
{
    return leer(oCon, QStringLiteral("SELECT texto FROM textos WHERE numtexto = $1 LIMIT 1"), nNumero);
}

bool BORRAFOTOSQL(TPGconnection* oCon, qint64 nNumero)
{
    return oCon && nNumero > 0 && oCon->exec(QStringLiteral("DELETE FROM fotos WHERE numfoto = $1"), {TValor(nNumero)});
}

bool BORRATEXTOSQL(TPGconnection* oCon, qint64 nNumero)
{
    return oCon && nNumero > 0 &&
           oCon->exec(QStringLiteral("DELETE FROM textos WHERE numtexto = $1"), {TValor(nNumero)});
}

qint64 SIGNUMFOTO(TPGconnection* oCon)
{
    TNumerador n(oCon, serie(QStringLiteral("fotos"), QStringLiteral("numfoto")));
    return n.siguiente();
}

qint64 SIGNUMTEXTO(TPGconnection* oCon)
{
    TNumerador n(oCon, serie(QStringLiteral("textos"), QStringLiteral("numtexto")));
    return n.siguiente();
}

// Case-insensitive: "JPEG" and "jpg" both give "jpg". Any other extension, such as "gif", gives an
// empty string.
QString TIPOIMAGEN(const QString& cFichero)
{
    const QString e = QFileInfo(cFichero).suffix().toLower();
    if (e == u"jpg" || e == u"jpeg")
        return QStringLiteral("jpg");
    if (e == u"bmp" || e == u"png")
        return e;
    return QString();
}
