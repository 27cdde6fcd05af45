#include "hospitality/TMantNotas.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QRegularExpression>

TMantNotas::TMantNotas(TPGconnection* oCon) : oCon_(oCon)
{
}

QStringList TMantNotas::nombres() const
{
    QStringList a;
    TQuery q(oCon_);
    if (oCon_ && q.Query(QStringLiteral("SELECT nombre FROM notas ORDER BY nombre")))
        for (int i = 0; i < q.nRows(); ++i)
            a << q.valor(i, 0).toTexto().trimmed();
    return a;
}

bool TMantNotas::existe(const QString& cNombre) const
{
    TQuery q(oCon_);
    return oCon_ && q.Query(QStringLiteral("SELECT 1 FROM notas WHERE trim(nombre)=$1"), {TValor(cNombre.trimmed())}) &&
           q.nRows() > 0;
}

QString TMantNotas::notas(const QString& cNombre) const
{
    TQuery q(oCon_);
    if (!oCon_ || !q.Query(QStringLiteral("SELECT notas FROM notas WHERE trim(nombre)=$1"), {TValor(cNombre.trimmed())}) ||
        q.nRows() == 0)
        return QString();
    // The column is fixed width: the blanks after the last line are padding.
    QString c = q.valor(0, 0).toTexto();
    while (c.endsWith(u' '))
        c.chop(1);
    return c;
}

QStringList TMantNotas::instrucciones(const QString& cNotas)
{
    QStringList a;
    for (const QString& c : cNotas.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!c.trimmed().isEmpty())
            a << c.trimmed();
    return a;
}

QString TMantNotas::limpiar(const QString& cNotas)
{
    return instrucciones(cNotas).join(QStringLiteral("\r\n"));
}

QString TMantNotas::preguntaEliminar(const QString& cNombre)
{
    return QStringLiteral("¿Está usted seguro de eliminar las notas de [ ") + cNombre.trimmed() + QStringLiteral(" ] ?");
}

bool TMantNotas::guardar(const QString& cAntes_, const QString& cNombre_, const QString& cNotas)
{
    const QString cAntes = cAntes_.trimmed(), cNombre = cNombre_.trimmed();
    if (cNombre.isEmpty()) {
        MSGSTOP(MSG_NOTA_EN_BLANCO, TIT_NOTA_ATENCION);
        return false;
    }
    if (cNombre.size() > 20 || !oCon_)
        return false;
    if (cNombre != cAntes && existe(cNombre)) {
        MSGSTOP(MSG_NOTA_EXISTE, TIT_NOTA_ATENCION);
        return false;
    }
    TPGconnection& c = *oCon_;
    bool lBorrada = false;
    {
        TSinAlertas oSinAlertas(c);
        c.BeginTrans();
        const qsizetype nErrores = c.aErrores().size();
        TQuery q(&c);
        bool lOk;
        if (cAntes.isEmpty()) {
            lOk = q.Query(QStringLiteral("INSERT INTO notas (nombre, notas) VALUES ($1, $2)"),
                          {TValor(cNombre), TValor(limpiar(cNotas))});
        } else {
            lOk = q.Query(QStringLiteral("UPDATE notas SET nombre=$1, notas=$2 WHERE trim(nombre)=$3"),
                          {TValor(cNombre), TValor(limpiar(cNotas)), TValor(cAntes)});
            if (lOk && q.nRowsAffected() == 0) {
                lBorrada = true;
                lOk = false;
            }
            // The articles of the list follow its new name.
            if (lOk && cNombre != cAntes)
                lOk = q.Query(QStringLiteral("UPDATE articu SET nombrenota=$1 WHERE trim(nombrenota)=$2"),
                              {TValor(cNombre), TValor(cAntes)});
        }
        if (!lOk && !lBorrada)
            c.AddError(q.nError(), q.cError());
        if (c.TerminarTrans(lOk, nErrores))
            return true;
    }
    if (lBorrada)
        MSGSTOP(MSG_NOTA_ELIMINADA, TIT_NOTA_ERROR);
    else
        c.ShowErrores();
    return false;
}

bool TMantNotas::eliminar(const QString& cNombre)
{
    if (!oCon_ || cNombre.trimmed().isEmpty() || !MSGNOYES(preguntaEliminar(cNombre), TIT_ELIJA_NOTA))
        return false;
    TQuery q(oCon_);
    return q.Query(QStringLiteral("DELETE FROM notas WHERE trim(nombre)=$1"), {TValor(cNombre.trimmed())});
}
