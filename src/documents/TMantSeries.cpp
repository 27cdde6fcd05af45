/*
 * Runs the dialog steps of the series maintenance buttons over the TSeries object; without one,
 * every method returns empty or false before asking anything.
 */
#include "documents/TMantSeries.h"

#include "base/TInterfaz.h"
#include "documents/TSeries.h"

QList<QStringList> TMantSeries::filas() const
{
    return oSeries ? oSeries->getAseriesEmpresa() : QList<QStringList>();
}

QString TMantSeries::nueva()
{
    if (!oSeries)
        return QString();
    // The prompt starts with two blanks; the trimmed answer must be exactly two characters, so "
    // A" is rejected.
    QVariant v = QString(2, u' ');
    if (!MSGEDIT(MSG_ESCRIBA_SERIE, MSG_ESCRIBA_SERIE, v))
        return QString();
    const QString c = v.toString().trimmed();
    if (c.size() != 2) {
        MSGALERT(MSG_SERIE_DOS, TITULO_ATENCION);
        return QString();
    }
    if (oSeries->isExist(c)) {
        MSGALERT(MSG_SERIE_EXISTE, TITULO_ATENCION);
        return QString();
    }
    QVariant d = QString(20, u' ');
    const QString cTexto = MSG_DESCRIPCION_SERIE.arg(c);
    if (!MSGEDIT(cTexto, cTexto, d))
        return QString();
    // The code itself is passed as the third argument too.
    return oSeries->add(c, d.toString().trimmed(), c) ? c : QString();
}

bool TMantSeries::modificar(const QString& cSerie, const QString& cNombreActual)
{
    const QString c = cSerie.trimmed();
    if (!oSeries || c.isEmpty())
        return false;
    // The current description is padded to 40 characters for editing.
    QVariant d = cNombreActual.leftJustified(40, u' ');
    const QString cTexto = MSG_MODIFIQUE_SERIE.arg(c);
    if (!MSGEDIT(cTexto, cTexto, d))
        return false;
    return oSeries->modi(c, d.toString().trimmed(), c);
}

bool TMantSeries::borrar(const QString& cSerie)
{
    const QString c = cSerie.trimmed();
    if (!oSeries || c.isEmpty() || !MSGNOYES(MSG_BORRAR_SERIE.arg(c), TIT_DECIDA_QUE))
        return false;
    // This alert only informs; the second confirmation is asked every time.
    if (oSeries->isExistPorDefectoInTerminal(c))
        MSGALERT(MSG_SERIE_EN_TERMINALES.arg(c), TITULO_ATENCION);
    // Deleting also takes the code from every terminal: always confirmed.
    if (!MSGNOYES(MSG_QUITAR_DE_TERMINALES.arg(c), TIT_DECIDA_QUE))
        return false;
    return oSeries->del(c);
}
