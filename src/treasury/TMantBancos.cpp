/*
 * Checks the company's bank records in table "banco". existe asks whether a row other than the
 * caller's own id already has the trimmed code. validCodigo and OnPreSave turn a hit into an alert
 * and a refusal. validCuenta checks a 20-digit account against the control digits that
 * TPublic::DCbanco computes. lista reads every bank for a search list. OnPreSave checks the
 * account first, and checks the code only for a new row (lAppend).
 */
#include "treasury/TMantBancos.h"

#include "base/TInterfaz.h"
#include "base/TValor.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

#include <tuple>

TMantBancos::TMantBancos(TPGconnection* oCon, TMySQLdataset* oDs) : oCon_(oCon), oDs_(oDs) {}

bool TMantBancos::existe(const QString& cCodigo, qint64 nIdPropio) const
{
    TQuery q(oCon_);
    // A failed query counts as "does not exist". With the default nIdPropio of 0, only a row whose
    // id is 0 is left out of the match.
    return q.Query(QStringLiteral("SELECT 1 FROM banco WHERE cbanco = $1 AND id <> $2 LIMIT 1"),
                   {cCodigo.trimmed(), TValor(nIdPropio)}) &&
           q.nRows() > 0;
}

bool TMantBancos::validCodigo(const QString& cCodigo, qint64 nIdPropio)
{
    // An empty code passes without querying the table.
    if (cCodigo.trimmed().isEmpty() || !existe(cCodigo, nIdPropio))
        return true;
    MSGALERT(MSG_EXISTE, TITULO_ATENCION);
    return false;
}

bool TMantBancos::validCuenta(const QString& cCcc)
{
    const QString c = cCcc.trimmed();
    if (c.isEmpty())
        return true;
    // Two conditions apply: the size must be exactly 20 and every character must be an ASCII
    // digit. Once one character fails, the running AND stays false.
    bool lDigitos = c.size() == 20;
    for (const QChar ch : c)
        lDigitos = lDigitos && ch.unicode() >= u'0' && ch.unicode() <= u'9';
    if (!lDigitos) {
        MSGALERT(MSG_ERRONEA, TITULO_ATENCION_BANCO);
        return false;
    }
    const QString cDc = TPublic::DCbanco(c);
    // The ninth and tenth characters (mid(8, 2)) hold the control digits and must equal the two
    // digits computed from the whole account.
    if (c.mid(8, 2) == cDc)
        return true;
    MSGALERT(MSG_ERRONEA + QStringLiteral("\r\n") + MSG_DIGITO + cDc, TITULO_ATENCION_BANCO);
    return false;
}

bool TMantBancos::OnPreSave()
{
    // With no dataset attached there is nothing to check, so the save goes ahead.
    if (!oDs_)
        return true;
    if (!validCuenta(oDs_->get(QStringLiteral("ctabanco")).toTexto()))
        return false;
    if (!oDs_->lAppend)
        return true;
    if (existe(oDs_->get(QStringLiteral("cbanco")).toTexto())) {
        MSGALERT(MSG_DUPLICAR, TITULO_ATENCION);
        return false;
    }
    return true;
}

QList<std::tuple<qint64, QString, QString>> TMantBancos::lista() const
{
    QList<std::tuple<qint64, QString, QString>> a;
    TQuery q(oCon_);
    if (q.Query(QStringLiteral("select id, cbanco, nbanco from banco order by cbanco")))
        for (int i = 0; i < q.nRows(); ++i)
            a << std::tuple{q.valor(i, 0).toDecimal().toLongLong(), q.valor(i, 1).toTexto().trimmed(),
                            q.valor(i, 2).toTexto().trimmed()};
    return a;
}
