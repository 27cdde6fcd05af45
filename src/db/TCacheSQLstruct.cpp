/*
 * Caches the column layout of each table: it is read once through TMySQLserver::SQLstruct and
 * shared as a const TEstructuraTabla. The hash and its mutex are function-local statics, created
 * on first use. The lock is held only around hash access, not while the server is read.
 */
#include "db/TCacheSQLstruct.h"

#include "db/TMySQLserver.h"
#include "db/TPGconnection.h"

#include <QHash>
#include <QMutex>

namespace {

QMutex& cerrojo()
{
    static QMutex m;
    return m;
}

QHash<QString, std::shared_ptr<const TEstructuraTabla>>& entradas()
{
    static QHash<QString, std::shared_ptr<const TEstructuraTabla>> h;
    return h;
}

// Selecting a schema empties the cache: registered once, on first use.
void registrarGancho()
{
    // The lambda runs once, on the first leer, so the hook that empties the cache is registered a
    // single time.
    static const bool lHecho = [] {
        TSQLconnection::alSeleccionarEsquema([](TSQLconnection&) { TCacheSQLstruct::vaciar(); });
        return true;
    }();
    (void)lHecho;
}

} // namespace

std::shared_ptr<const TEstructuraTabla> TCacheSQLstruct::leer(TPGconnection& oCon, const QString& cTabla)
{
    registrarGancho();
    QString cEsquema = oCon.cDatabase();
    QString cNombre = cTabla.trimmed().toLower();
    // The split is at the last dot, so "public.cliente" gives schema "public" and table "cliente".
    // A leading dot (position 0) leaves the name whole in the current schema.
    const qsizetype nPunto = cNombre.lastIndexOf(u'.');
    if (nPunto > 0) {
        cEsquema = cNombre.left(nPunto);
        cNombre = cNombre.mid(nPunto + 1);
    }
    const QString cClave = QStringLiteral("%1|%2|%3|%4|%5|%6")
                               .arg(oCon.cConninfo, oCon.cHost)
                               .arg(oCon.nPort)
                               .arg(oCon.cBaseDeDatos, cEsquema, cNombre);
    {
        QMutexLocker l(&cerrojo());
        const auto it = entradas().constFind(cClave);
        if (it != entradas().constEnd())
            return it.value();
    }

    TMySQLserver oServer(&oCon);
    const QList<TCampoSQL> aStruct = oServer.SQLstruct(cEsquema, cNombre);
    // A table without columns is not cached, so every later call asks the server again.
    if (aStruct.isEmpty())
        return nullptr;
    auto e = std::make_shared<TEstructuraTabla>();
    for (TCampoSQL c : aStruct) {
        c.cNombre = c.cNombre.toLower();
        e->aFields.append(c.cNombre);
        // The position is the list size after appending, so positions count from 1 and the first
        // column gets 1.
        e->aPosicion.insert(c.cNombre, int(e->aFields.size()));
        e->aFieldsInfo.append(c);
    }
    e->aBlank = BLANK(e->aFieldsInfo);
    QMutexLocker l(&cerrojo());
    entradas().insert(cClave, e);
    return e;
}

void TCacheSQLstruct::vaciar()
{
    QMutexLocker l(&cerrojo());
    entradas().clear();
}

int TCacheSQLstruct::nEntradas()
{
    QMutexLocker l(&cerrojo());
    return int(entradas().size());
}
