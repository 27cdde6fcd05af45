/*
 * Finds out whether a save whose COMMIT got no answer was stored, by looking up the token it wrote
 * into the header. comprobar first waits for the connection to reach the server and then runs
 * buscar's single SELECT. dejarPendiente hands a still-open token to the connection, and
 * retirarPendiente takes it back.
 */
#include "db/TTestigoGrabacion.h"

#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QUuid>

TTestigoGrabacion::TTestigoGrabacion(TPGconnection& oCon, const QString& cTabla, const QString& cCampo)
    : TTestigoGrabacion(oCon, cTabla, cCampo, nuevo())
{
}

// Table and column are trimmed and lowercased once here, so buscar's SELECT and the pending entry
// both use the same names.
TTestigoGrabacion::TTestigoGrabacion(TPGconnection& oCon, const QString& cTabla, const QString& cCampo,
                                     const QString& cTestigo)
    : oCon_(oCon), cTabla_(cTabla.trimmed().toLower()), cCampo_(cCampo.trimmed().toLower()), cTestigo_(cTestigo)
{
}

QString TTestigoGrabacion::nuevo()
{
    // Id128 writes the UUID as 32 hexadecimal digits, with no braces or dashes.
    return QUuid::createUuid().toString(QUuid::Id128);
}

TTestigoGrabacion::TDesenlace TTestigoGrabacion::comprobar(int nMsEspera, qint64* nId)
{
    // If the server is still unreachable when the wait runs out, the outcome stays unknown; it is
    // not reported as unsaved.
    if (!oCon_.reconectarEsperando(nMsEspera))
        return TDesenlace::Desconocido;
    return buscar(oCon_, cTabla_, cCampo_, cTestigo_, nId);
}

TTestigoGrabacion::TDesenlace TTestigoGrabacion::buscar(TPGconnection& oCon, const QString& cTabla,
                                                        const QString& cCampo, const QString& cTestigo, qint64* nId)
{
    // Whatever happens here is this look-up's answer, not a message of its own.
    TSinAlertas oSinAlertas(oCon);
    TQuery q(&oCon);
    if (!q.Query(QStringLiteral("SELECT id FROM ") + cTabla + QStringLiteral(" WHERE ") + cCampo +
                     QStringLiteral(" = $1 LIMIT 1"),
                 {cTestigo}))
        return TDesenlace::Desconocido;
    if (q.nRows() == 0)
        return TDesenlace::NoGuardado;
    if (nId)
        *nId = q.valor(0, 0).toDecimal().toLongLong();
    return TDesenlace::Guardado;
}

void TTestigoGrabacion::dejarPendiente(const QString& cDescripcion)
{
    oCon_.anotarPendiente({cTabla_, cCampo_, cTestigo_, cDescripcion});
}

void TTestigoGrabacion::retirarPendiente()
{
    oCon_.quitarPendiente(cTestigo_);
}
