/*
 * Keeps the chart of accounts table cuentas in step with the postings. The built-in group list is
 * parsed and bulk-inserted into the chart. An account is inserted or renamed when checkCuentaPlan
 * sees it. Stored names are cached in aCuentas_ and group names in aGrupos_, so repeated lookups
 * in one run reach the database once per code. While diferir(true) is on, new and renamed accounts
 * pile up in aAltas_ and aCambios_, precargar records codes known to be missing in aAusentes_, and
 * volcar() writes both lists in two array statements. The balance methods run SQL and copy its
 * rows into an in-memory data set through memoria.
 */
#include "accounting/TContaPGC.h"

#include "accounting/TConta.h"
#include "base/TCadenas.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

// Copies the connection pointer, fiscal year, ledger level and the bill, note and discounted-bill
// prefixes, so later changes to the TConta object are not seen here.
TContaPGC::TContaPGC(const TConta& oConta)
    : oCon_(oConta.oCon()), cEjercicioEmpresa_(oConta.ejercicioEmpresa), nNivel_(oConta.p_nivelc),
      cLetraCli_(oConta.ccLetracli), cPagareCli_(oConta.ccPagareCli), cLetraPro_(oConta.ccLetraPro),
      cPagarePro_(oConta.ccPagarePro), cEfdescon_(oConta.ccEfdescon)
{
}

QList<QPair<QString, QString>> TContaPGC::gruposPlan()
{
    QList<QPair<QString, QString>> a;
    // Each group ends at a "|", so the split gives one piece per group plus the trailing remainder
    // after the last "|".
    QStringList aTrozos = cPlanTexto().split(u'|');
    aTrozos.removeLast(); // after the last "|" only the line break
    for (QString t : aTrozos) {
        // The line break after the previous "|" starts each piece, and it is stripped so the fixed
        // six-character code column lines up.
        while (t.startsWith(u'\r') || t.startsWith(u'\n'))
            t.remove(0, 1);
        // The name is cut to 60 characters, the same limit checkCuentaPlan applies to the names it
        // writes.
        a.append({t.left(6).trimmed(), t.mid(6).trimmed().left(60)});
    }
    return a;
}

// ------------------------------------------------------------------ groups

int TContaPGC::reccountGrupos()
{
    TQuery q(oCon_);
    // Groups are the codes whose trimmed length is under 5; a failed query counts as zero groups.
    return q.Query(QStringLiteral("SELECT count(*) FROM cuentas WHERE length(rtrim(cconta)) < 5")) && q.nRows() > 0
               ? q.valor(0, 0).toDecimal().toInt()
               : 0;
}

bool TContaPGC::checkGrupos()
{
    TQuery q(oCon_);
    // LIMIT 1 lets the scan stop at the first group row found.
    return q.Query(QStringLiteral("SELECT 1 FROM cuentas WHERE length(rtrim(cconta)) < 5 LIMIT 1")) && q.nRows() > 0;
}

void TContaPGC::inicializaGrupos()
{
    // Without a connection nothing is loaded and the wait window is never shown.
    if (!oCon_)
        return;
    WAITON(TConta::TEXTO_ESPERA_GRUPOS);
    QStringList aFilas;
    QList<TValor> aParams;
    // Each group adds two parameters, so the placeholders pair up: the third group gets ($5, $6)
    // once aParams has grown to 6.
    for (const auto& [cCodigo, cNombre] : gruposPlan()) {
        aParams << cCodigo << cNombre;
        aFilas << QStringLiteral("($%1, $%2)").arg(aParams.size() - 1).arg(aParams.size());
    }
    oCon_->BeginTrans();
    // The count of errors already logged is taken before the insert and handed to TerminarTrans
    // together with the outcome.
    const qsizetype nErrores = oCon_->aErrores().size();
    TQuery q(oCon_);
    // Two terminals starting on an empty chart load it once.
    const bool lOk = q.Query(QStringLiteral("INSERT INTO cuentas (cconta, desconta) VALUES ") + aFilas.join(u',') +
                                 QStringLiteral(" ON CONFLICT (cconta) DO NOTHING"),
                             aParams);
    if (!lOk)
        oCon_->AddError(q.nError(), q.cError());
    oCon_->TerminarTrans(lOk, nErrores);
    // Marks the cached group names stale, so the next leerGrupos rereads them including the new
    // rows.
    lGruposLeidos_ = false;
    WAITOFF();
}

void TContaPGC::leerGrupos()
{
    // Groups are read once per object, and inicializaGrupos is the only method here that clears
    // the flag.
    if (lGruposLeidos_)
        return;
    // The flag is set before the query, so a failed read is not retried and leaves the map empty.
    lGruposLeidos_ = true;
    aGrupos_.clear();
    TQuery q(oCon_);
    if (q.Query(QStringLiteral("SELECT cconta, desconta FROM cuentas WHERE length(rtrim(cconta)) < 5")))
        for (int i = 0; i < q.nRows(); ++i)
            aGrupos_.insert(q.valor(i, 0).toTexto().trimmed(), q.valor(i, 1).toTexto().trimmed());
}

// ------------------------------------------------------------------ codes and names

QString TContaPGC::checkPunto(const QString& cCodigo, int nNivel)
{
    // Only the first point splits the code, and a code without one passes through trimmed.
    const QString c = cCodigo.trimmed();
    const qsizetype n = c.indexOf(u'.');
    if (n < 0)
        return c;
    return TPublic::BuildCC(c.mid(n + 1), c.left(n), nNivel);
}

QString TContaPGC::checkPunto(const QString& cCodigo) const
{
    return checkPunto(cCodigo, nNivel_);
}

bool TContaPGC::checkNivelCC(const QString& cCodigo) const
{
    // Only the trimmed length is checked, not the characters.
    return cCodigo.trimmed().size() == nNivel_;
}

bool TContaPGC::isCuentaValida(const QString& cCodigo, int nNivel)
{
    const QString c = cCodigo.trimmed();
    // A code qualifies when it has the ledger's length and starts with 1 to 7: at level 9,
    // 430000001 qualifies and 800000001 does not.
    return c.size() == nNivel && c.front() >= u'1' && c.front() <= u'7';
}

std::optional<QString> TContaPGC::nombreGrabado(const QString& cCuenta)
{
    const QString c = cCuenta.trimmed();
    // Lookup order is the cache, then the known-missing set, then one query. A name found by the
    // query is cached; a miss is never cached here.
    auto it = aCuentas_.constFind(c);
    if (it != aCuentas_.constEnd())
        return it.value();
    // Codes that precargar found missing are answered without a query.
    if (aAusentes_.contains(c))
        return std::nullopt;
    TQuery q(oCon_);
    // A failed query and an absent row both give nullopt, so a database error reads as a missing
    // account.
    if (!q.Query(QStringLiteral("SELECT desconta FROM cuentas WHERE cconta = $1 LIMIT 1"), {c}) || q.nRows() == 0)
        return std::nullopt;
    const QString cNombre = q.valor(0, 0).toTexto().trimmed();
    aCuentas_.insert(c, cNombre);
    return cNombre;
}

QString TContaPGC::checkNombreCuenta(const QString& cCodigo, const QString& cNombre)
{
    // A given name wins. Otherwise the longest group prefix of the code supplies the name:
    // 430000001 takes the name of group 4300 if that group exists, else 430, 43, then 4.
    if (!cNombre.trimmed().isEmpty())
        return cNombre.trimmed();
    leerGrupos();
    for (int n = niveles; n >= 1; --n) {
        auto it = aGrupos_.constFind(cCodigo.left(n));
        if (it != aGrupos_.constEnd())
            return it.value();
    }
    // When no group prefix matches, the name is empty.
    return QString();
}

QString TContaPGC::getNombreNuevaCC(const QString& cCodigo, const QString& cNombre)
{
    const QString c = cCodigo.trimmed();
    // The first three characters select the bill or note prefix. The remaining characters,
    // appended to the customer or supplier group, rebuild the owner's account, whose stored name
    // follows the label.
    const QString cPrefijo = c.left(3);
    const QString cSufijo = c.mid(3);
    // An owner account missing from the chart leaves only the label.
    auto nombre = [this](const QString& cCuenta) { return nombreGrabado(cCuenta).value_or(QString()); };
    if (cPrefijo == cPagareCli_)
        return QStringLiteral("(Pagaré) ") + nombre(TConta::ccGrupoClientes + cSufijo);
    if (cPrefijo == cLetraCli_) {
        // Discounted bills share the customer bill prefix but are told apart by four characters.
        // Their owner is the customer group, a 0, then the characters from the fifth on.
        if (!cEfdescon_.isEmpty() && c.left(4) == cEfdescon_)
            return QStringLiteral("(Desc.Efecto) ") + nombre(TConta::ccGrupoClientes + u'0' + c.mid(4));
        return QStringLiteral("(Letra) ") + nombre(TConta::ccGrupoClientes + cSufijo);
    }
    if (cPrefijo == cPagarePro_)
        return QStringLiteral("(Pagaré) ") + nombre(TConta::ccGrupoProvee + cSufijo);
    if (cPrefijo == cLetraPro_)
        return QStringLiteral("(Letra) ") + nombre(TConta::ccGrupoProvee + cSufijo);
    // Any other code falls back to the given name or its group's name.
    return checkNombreCuenta(c, cNombre);
}

bool TContaPGC::checkCuentaPlan(const QString& cCuenta, const QString& cNombre)
{
    const QString c = cCuenta.trimmed();
    // Without a connection, or for a code that does not qualify, the method returns false and
    // writes nothing.
    if (!oCon_ || !isCuentaValida(c, nNivel_))
        return false;
    const QString cDado = cNombre.trimmed();
    // The name is worked out before the stored one is read, and is cut to 60 characters.
    const QString cNuevo = getNombreNuevaCC(c, cDado).left(60);
    const std::optional<QString> cGrabado = nombreGrabado(c);
    TQuery q(oCon_);
    bool lOk = true;
    // While deferring, a missing account is queued for volcar and leaves the missing set. It is
    // then cached as written, so later calls in the batch see it as stored and do not queue it
    // again.
    if (lDiferir_ && !cGrabado) {
        aAltas_ << QPair<QString, QString>{c, cNuevo};
        aAusentes_.remove(c);
    } else if (lDiferir_ && ((!cDado.isEmpty() && *cGrabado != cNuevo) ||
                             (cDado.isEmpty() && cGrabado->isEmpty() && !cNuevo.isEmpty()))) {
        // A rename is due when a given name differs from the stored one, or when no name is given,
        // the stored one is blank and a worked-out name exists. A non-blank stored name is never
        // overwritten by a worked-out one.
        aCambios_ << QPair<QString, QString>{c, cNuevo};
    } else if (!cGrabado) {
        // ON CONFLICT keeps a row that another session inserted in the meantime.
        lOk = q.Query(QStringLiteral("INSERT INTO cuentas (cconta, desconta) VALUES ($1, $2) ON CONFLICT (cconta) DO NOTHING"),
                      {c, cNuevo});
    } else if ((!cDado.isEmpty() && *cGrabado != cNuevo) || (cDado.isEmpty() && cGrabado->isEmpty() && !cNuevo.isEmpty())) {
        lOk = q.Query(QStringLiteral("UPDATE cuentas SET desconta = $1 WHERE cconta = $2"), {cNuevo, c});
    } else {
        // Nothing changes, so the cache is left as it is.
        return true;
    }
    if (!lOk) {
        oCon_->AddError(q.nError(), q.cError());
        return true;
    }
    // Queued names and written names both go into the cache, so nombreGrabado reports them as
    // stored.
    aCuentas_.insert(c, cNuevo);
    return true;
}

void TContaPGC::precargar(const QStringList& aCuentas)
{
    QStringList aPedir;
    QSet<QString> aVistas;
    for (const QString& x : aCuentas) {
        const QString c = x.trimmed();
        // Only codes that are not cached, not known missing and not repeated in the list are asked
        // for, all in one query on an array.
        if (!c.isEmpty() && !aCuentas_.contains(c) && !aAusentes_.contains(c) && !aVistas.contains(c)) {
            aVistas.insert(c);
            aPedir << c;
        }
    }
    if (aPedir.isEmpty() || !oCon_)
        return;
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT cconta, desconta FROM cuentas WHERE cconta = ANY ($1::text[])"),
                 {ARRAYTEXTO(aPedir)}))
        return; // each one is read on its own then
    for (int i = 0; i < q.nRows(); ++i) {
        const QString c = q.valor(i, 0).toTexto().trimmed();
        aCuentas_.insert(c, q.valor(i, 1).toTexto().trimmed());
        // After the loop, the codes left in aVistas are the ones the chart lacks.
        aVistas.remove(c);
    }
    // Known missing only while a bulk posting adds them itself.
    if (lDiferir_)
        aAusentes_.unite(aVistas);
}

void TContaPGC::diferir(bool l)
{
    // Turning deferring off clears the missing set but keeps the queued lists, which volcar still
    // writes.
    lDiferir_ = l;
    if (!l)
        aAusentes_.clear();
}

bool TContaPGC::volcar()
{
    // Nothing queued, or no connection, counts as success.
    if (!oCon_ || (aAltas_.isEmpty() && aCambios_.isEmpty()))
        return true;
    auto columnas = [](const QList<QPair<QString, QString>>& a) {
        QStringList aC, aN;
        for (const auto& [c, n] : a) {
            aC << c;
            aN << n;
        }
        return QList<TValor>{ARRAYTEXTO(aC), ARRAYTEXTO(aN)};
    };
    // A rename kept twice: the last one holds.
    QList<QPair<QString, QString>> aCambios;
    QSet<QString> aVistas;
    // Walking backwards keeps the latest rename of each code, and prepend restores the queue's
    // order.
    for (auto it = aCambios_.crbegin(); it != aCambios_.crend(); ++it)
        if (!aVistas.contains(it->first)) {
            aVistas.insert(it->first);
            aCambios.prepend(*it);
        }
    const QList<TValor> aAltas = columnas(aAltas_);
    // Both queues are emptied before writing, so a failed write is not repeated by a later call.
    aAltas_.clear();
    aCambios_.clear();
    TQuery q(oCon_);
    // The new accounts keep their order (the chart's ids follow it).
    bool lOk = aAltas.front().toTexto() == u"{}" ||
               q.Query(QStringLiteral("INSERT INTO cuentas (cconta, desconta) SELECT k.c, k.d FROM unnest($1::text[], "
                                      "$2::text[]) WITH ORDINALITY AS k(c, d, o) ORDER BY k.o ON CONFLICT (cconta) DO "
                                      "NOTHING"),
                       aAltas);
    // The renames run only if the insert succeeded. Either failure logs the query's error and
    // returns false.
    lOk = lOk && (aCambios.isEmpty() ||
                  q.Query(QStringLiteral("UPDATE cuentas SET desconta = k.d FROM unnest($1::text[], $2::text[]) AS "
                                         "k(c, d) WHERE cconta = k.c"),
                          columnas(aCambios)));
    if (!lOk)
        oCon_->AddError(q.nError(), q.cError());
    return lOk;
}

// ------------------------------------------------------------------ the account dialog

bool TContaPGC::nuevaCuenta(QString& cCodigo)
{
    QVariantMap datos{{QStringLiteral("modo"), QStringLiteral("N")},
                      {QStringLiteral("cuenta"), QString()},
                      {QStringLiteral("nombre"), QString()},
                      {QStringLiteral("nivel"), nNivel_}};
    // Any dialog result other than 1 is a cancel.
    if (UI().dialogo(DLG_MANT_CUENTAS, datos) != 1)
        return false;
    const QString c = datos.value(QStringLiteral("cuenta")).toString().trimmed();
    // checkCuentaPlan refuses a code of the wrong length or first digit, and then cCodigo is left
    // unchanged.
    if (!checkCuentaPlan(c, datos.value(QStringLiteral("nombre")).toString().trimmed()))
        return false;
    cCodigo = c;
    return true;
}

bool TContaPGC::modiCuenta(const QString& cCodigo, QString& cNombre)
{
    // The names of the groups come with the chart.
    if (cCodigo.trimmed().size() != nNivel_) {
        MSGSTOP(MSG_MODIFICAR_GRUPO, TITULO_ATENCION_PGC);
        return false;
    }
    QVariantMap datos{{QStringLiteral("modo"), QStringLiteral("M")},
                      {QStringLiteral("cuenta"), cCodigo.trimmed()},
                      {QStringLiteral("nombre"), cNombre.trimmed()},
                      {QStringLiteral("nivel"), nNivel_}};
    if (UI().dialogo(DLG_MANT_CUENTAS, datos) != 1)
        return false;
    const QString cNuevo = datos.value(QStringLiteral("nombre")).toString().trimmed();
    // Writes the new name through the same path as new accounts, so an account missing from the
    // chart is inserted here too.
    if (!checkCuentaPlan(cCodigo, cNuevo))
        return false;
    cNombre = cNuevo;
    return true;
}

bool TContaPGC::delCuenta(const QString& cCodigo, const QString& cNombre)
{
    const QString c = cCodigo.trimmed();
    if (c.size() != nNivel_) {
        MSGSTOP(MSG_BORRAR_GRUPO, TITULO_ATENCION_PGC);
        return false;
    }
    TQuery q(oCon_);
    // The trial balance and the closing read the chart: lines on an account
    // that is no longer there would drop out of them.
    if (q.Query(QStringLiteral("SELECT 1 FROM apunte WHERE cconta = $1 LIMIT 1"), {c}) && q.nRows() > 0) {
        MSGSTOP(MSG_CUENTA_CON_APUNTES.arg(c), TITULO_ATENCION_PGC);
        return false;
    }
    // The user is asked only after the journal check passes.
    if (!MSGNOYES(MSG_BORRAR + c + QStringLiteral(" - ") + cNombre.trimmed(), TITULO_BORRAR))
        return false;
    // A failed delete returns false and leaves the cache as it was.
    if (!q.Query(QStringLiteral("DELETE FROM cuentas WHERE cconta = $1"), {c}))
        return false;
    aCuentas_.remove(c);
    return true;
}

// ------------------------------------------------------------------ balances

std::unique_ptr<TMarrayDataSet> TContaPGC::memoria(const QString& cSql, const QList<TValor>& aParams)
{
    // A failed query still yields a data set with no structure and no rows, so callers never
    // receive a null pointer.
    auto o = std::make_unique<TMarrayDataSet>(QStringLiteral("oMemQuery"));
    TQuery q(oCon_);
    if (!q.Query(cSql, aParams))
        return o;
    // The structure is opened from the query's columns before the rows are set.
    o->openStruct(q.aStruct());
    QList<TFila> aFilas;
    for (const QList<TValor>& f : q.aRes())
        aFilas << TFila(f);
    o->setDatas(std::move(aFilas));
    return o;
}

std::unique_ptr<TMarrayDataSet> TContaPGC::getSaldoCuenta(const QString& cCuenta, const QString& cEjercicio)
{
    // An empty year means the company's year. An account with no lines in that year gives no row.
    // The left join still gives a row, with an empty name, to lines on an account missing from the
    // chart.
    return memoria(QStringLiteral("SELECT a.cconta, COALESCE(max(c.desconta), '') AS desconta, sum(a.impd) AS tdebe, "
                                  "sum(a.imph) AS thaber, sum(a.impd - a.imph) AS tsaldo FROM apunte a "
                                  "LEFT JOIN cuentas c ON c.cconta = a.cconta WHERE a.cconta = $1 AND a.ejercicio = $2 "
                                  "GROUP BY a.cconta"),
                   {cCuenta.trimmed(), cEjercicio.isEmpty() ? cEjercicioEmpresa_ : cEjercicio});
}

std::unique_ptr<TMarrayDataSet> TContaPGC::getSaldoPGC(const QString& cEjercicio, const QString& cTipo)
{
    // $1 is the year. $2 exists only when a type is given, and rows with no type are kept
    // alongside that type.
    QList<TValor> aParams{cEjercicio.isEmpty() ? cEjercicioEmpresa_ : cEjercicio};
    QString cTipoSql;
    if (!cTipo.trimmed().isEmpty()) {
        aParams << cTipo.trimmed();
        cTipoSql = QStringLiteral(" AND (tipoasi = $2 OR tipoasi IS NULL)");
    }
    // A group sums the accounts (codes of more than 4 characters) under it:
    // each account's totals are added once to each of its four prefixes, so
    // the work grows with the accounts, not with groups times accounts.
    const QString cSql =
        QStringLiteral("WITH s AS (SELECT rtrim(cconta) AS cconta, sum(tdebe) AS tdebe, sum(thaber) AS thaber "
                       "FROM vcontasaldocuenta WHERE ejercicio = $1") +
        cTipoSql +
        QStringLiteral(" GROUP BY rtrim(cconta)), "
                       "g AS (SELECT left(s.cconta, n) AS cconta, sum(s.tdebe) AS tdebe, sum(s.thaber) AS thaber "
                       "FROM s CROSS JOIN generate_series(1, 4) n WHERE length(s.cconta) > 4 GROUP BY 1), "
                       "t AS (SELECT cconta, tdebe, thaber FROM s WHERE length(cconta) > 4 UNION ALL "
                       "SELECT cconta, tdebe, thaber FROM g) "
                       "SELECT c.cconta, c.desconta, COALESCE(t.tdebe, 0) AS tdebe, COALESCE(t.thaber, 0) AS thaber, "
                       "COALESCE(t.tdebe, 0) - COALESCE(t.thaber, 0) AS tsaldo FROM cuentas c "
                       "LEFT JOIN t ON t.cconta = rtrim(c.cconta) ORDER BY c.cconta");
    if (oP && oP->lTecnico)
        LOGTXT(cSql);
    // An account 430000001 with 100 in debit adds 100 to rows 4, 43, 430 and 4300 as well as to
    // its own. Chart rows with nothing under them show zeros through COALESCE.
    return memoria(cSql, aParams);
}

std::unique_ptr<TMarrayDataSet> TContaPGC::getCuentasPGC()
{
    // Same columns as the balances, filled with zeros, so the bare chart has the shape of a
    // balance.
    return memoria(QStringLiteral("SELECT cconta, desconta, 0::numeric AS tdebe, 0::numeric AS thaber, "
                                  "0::numeric AS tsaldo FROM cuentas ORDER BY cconta"),
                   {});
}
