/*
 * Runs the warehouse page through message dialogs over oAlmacenes. It adds a two-character code
 * with a description, renames a description, and deletes only after two confirmations.
 */
#include "masterdata/TMantAlmacenes.h"

#include "base/TInterfaz.h"
#include "masterdata/TAlmacenes.h"

QList<QStringList> TMantAlmacenes::filas() const
{
    return oAlmacenes ? oAlmacenes->getAalmacenesEmpresa() : QList<QStringList>();
}

QString TMantAlmacenes::nueva()
{
    if (!oAlmacenes)
        return QString();
    // The edit starts as two blanks, which gives the field its width.
    QVariant v = QString(2, u' ');
    if (!MSGEDIT(MSG_ESCRIBA_ALMACEN, MSG_ESCRIBA_ALMACEN, v))
        return QString();
    const QString c = v.toString().trimmed();
    // The trimmed code must be exactly two characters, so "A " is refused.
    if (c.size() != 2) {
        MSGALERT(MSG_ALMACEN_DOS, TITULO_ATENCION);
        return QString();
    }
    if (oAlmacenes->isExist(c)) {
        MSGALERT(MSG_ALMACEN_EXISTE, TITULO_ATENCION);
        return QString();
    }
    QVariant d = QString(40, u' ');
    const QString cTexto = MSG_DESCRIPCION_ALMACEN.arg(c);
    if (!MSGEDIT(cTexto, cTexto, d))
        return QString();
    return oAlmacenes->add(c, d.toString().trimmed()) ? c : QString();
}

bool TMantAlmacenes::modificar(const QString& cAlm, const QString& cNombreActual)
{
    if (!oAlmacenes || cAlm.isEmpty())
        return false;
    // The current name is padded to 40 characters, the width of the edit.
    QVariant d = cNombreActual.leftJustified(40, u' ');
    const QString cTexto = MSG_MODIFIQUE_ALMACEN.arg(cAlm);
    if (!MSGEDIT(cTexto, cTexto, d))
        return false;
    return oAlmacenes->modi(cAlm, d.toString().trimmed());
}

bool TMantAlmacenes::borrar(const QString& cAlm)
{
    if (!oAlmacenes || cAlm.isEmpty())
        return false;
    // A code of blanks goes straight to del without any question.
    if (cAlm.trimmed().isEmpty())
        return oAlmacenes->del(cAlm); // refused with its message
    // Both questions, on the deletion and then on the terminals, must be answered yes.
    if (!MSGNOYES(MSG_BORRAR_ALMACEN.arg(cAlm), TIT_DECIDA_ALMACEN) ||
        !MSGNOYES(MSG_QUITAR_ALMACEN_TERMINALES.arg(cAlm), TIT_DECIDA_ALMACEN))
        return false;
    return oAlmacenes->del(cAlm);
}
