/*
 * Builds number series for master-record codes and drives TNumerador with them: SIGCODIGO proposes
 * a code, RESERVACODIGO locks the series inside the caller's transaction and confirms or replaces
 * the code.
 */
#include "masterdata/TCodigosMaestros.h"

#include "db/TPGconnection.h"

TSerieNumeros SERIECODIGOS(const QString& cTabla, const QString& cCampo, int nAncho,
                           const QList<QPair<QString, TValor>>& aClave)
{
    TSerieNumeros s;
    s.cTabla = cTabla;
    s.cCampo = cCampo;
    s.aClave = aClave;
    s.nAncho = nAncho;
    s.nMinimo = 1;
    s.nMaximo = 999999999; // the widest code the columns hold (9 characters)
    return s;
}

QString SIGCODIGO(TPGconnection* oCon, const TSerieNumeros& oSerie)
{
    TNumerador n(oCon, oSerie);
    const qint64 k = n.siguiente();
    // A number of zero or less from siguiente is taken as no code left.
    return k > 0 ? n.codigo(k) : QString();
}

TNumerador::TResultado RESERVACODIGO(TPGconnection* oCon, const TSerieNumeros& oSerie, QString& cCodigo,
                                     bool* lCambiado)
{
    if (lCambiado)
        *lCambiado = false;
    TNumerador n(oCon, oSerie);
    const TNumerador::TResultado r = n.bloquear();
    if (r != TNumerador::TResultado::Asignado)
        return r;
    // A typed code that is still free is kept as it is; an empty code or one already taken gets
    // the next free one.
    if (!cCodigo.trimmed().isEmpty() && !n.existeValor(TValor(cCodigo.trimmed())))
        return r;
    const qint64 k = n.siguiente();
    if (k <= 0)
        return TNumerador::TResultado::Agotado;
    cCodigo = n.codigo(k);
    if (lCambiado)
        *lCambiado = true;
    return r;
}
