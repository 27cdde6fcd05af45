/*
 * Computes the accounting panel's figures against one company connection. calcSaldos reads every
 * chart account with its debit and credit sums, and setDatos keeps them as the trial balance:
 * group rows are summed from the full-length accounts, and an index by code is built. filtrar,
 * totales, fila and both statements read those kept rows; before calcSaldos or setDatos runs the
 * rows are empty, so filtrar returns nothing and every code counts 0. The statements take template
 * lines loaded from xexplota or xbalance, and their formulas are split into signed terms and
 * resolved through other lines. mayor queries the lines of one account directly. Every query goes
 * through consulta, so a failed statement leaves its text in cError and a result without rows
 * leaves cError empty.
 */
#include "accounting/TMantBalances.h"

#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <algorithm>
#include <vector>

// A level of zero or below falls back to 9, the full account length that sumarGrupos, filtrar,
// totales and mayor compare codes with; the dates start as the whole current calendar year.
TMantBalances::TMantBalances(TPGconnection* oCon, int nNivel) : oCon_(oCon), nNivel_(nNivel > 0 ? nNivel : 9)
{
    const int nAnio = QDate::currentDate().year();
    dDesde = QDate(nAnio, 1, 1);
    dHasta = QDate(nAnio, 12, 31);
}

// Without a connection it fails before running anything. A failure is kept in cError and also
// added to the connection's errors, the list whose size iniTabla takes before its inserts.
bool TMantBalances::consulta(TQuery& q, const QString& cSql, const QList<TValor>& aParams)
{
    if (!oCon_) {
        cError = TQuery::TEXTO_SIN_CONEXION;
        return false;
    }
    bool lOk;
    {
        TSinAlertas s(*oCon_);
        lOk = q.Query(cSql, aParams);
    }
    if (!lOk) {
        cError = q.cError();
        oCon_->AddError(q.nError(), q.cError());
    }
    return lOk;
}

// Backslash, % and _ in the mask are escaped with a backslash, PostgreSQL's default LIKE escape,
// so they match themselves; only ? becomes a wildcard. Example: the default mask of ten ? becomes
// ten _, all chopped, leaving just %, which matches every document.
QString TMantBalances::getLIKE(const QString& cMascara)
{
    QString c;
    for (QChar x : cMascara) {
        if (x == u'\\' || x == u'%' || x == u'_')
            c += u'\\';
        c += x == u'?' ? u'_' : x;
    }
    // Trailing "any character" match anything (an escaped "_" stays).
    while (c.endsWith(u'_') && !c.endsWith(QStringLiteral("\\_")))
        c.chop(1);
    return c + u'%';
}

// ------------------------------------------------------------------ trial balance

void TMantBalances::sumarGrupos(QList<TFilaBalance>& aFilas, int nNivel)
{
    // Only rows of exactly nNivel characters are summed, sorted by code and carrying their row
    // numbers so their figures are read back from aFilas; shorter rows are groups, and empty or
    // longer ones are left unchanged.
    std::vector<std::pair<QString, int>> aCuentas;
    for (int i = 0; i < aFilas.size(); ++i)
        if (aFilas.at(i).cCuenta.size() == nNivel)
            aCuentas.emplace_back(aFilas.at(i).cCuenta, i);
    std::sort(aCuentas.begin(), aCuentas.end());
    // Running sums: the accounts of [a, b) total nD[b] - nD[a].
    std::vector<TDecimal> nD(aCuentas.size() + 1), nH(aCuentas.size() + 1);
    // Example: sorted accounts debiting 100, 40 and 7 give nD = 0, 100, 140, 147, so the last two
    // total 147 - 100 = 47.
    for (size_t i = 0; i < aCuentas.size(); ++i) {
        nD[i + 1] = nD[i] + aFilas.at(aCuentas[i].second).nDebe;
        nH[i + 1] = nH[i] + aFilas.at(aCuentas[i].second).nHaber;
    }
    auto menor = [](const std::pair<QString, int>& a, const QString& c) { return a.first < c; };
    for (TFilaBalance& f : aFilas) {
        // A group's own debit and credit are overwritten; a group with no account under it gets
        // zero because a and b meet.
        if (f.cCuenta.isEmpty() || f.cCuenta.size() >= nNivel)
            continue;
        const auto a = std::lower_bound(aCuentas.begin(), aCuentas.end(), f.cCuenta, menor);
        // Every code beginning with the group sorts before the group followed by the highest character.
        const auto b = std::lower_bound(a, aCuentas.end(), f.cCuenta + QChar(0xFFFF), menor);
        // Example: for group 57 the run holds every code from 57 up to 57 followed by U+FFFF, so
        // 5700000001 and 5720000000 fall in it and 5800000000 does not.
        const size_t i = size_t(a - aCuentas.begin()), j = size_t(b - aCuentas.begin());
        f.nDebe = nD[j] - nD[i];
        f.nHaber = nH[j] - nH[i];
        f.nSaldo = f.nDebe - f.nHaber;
    }
}

// The LEFT JOIN keeps every chart account, with 0 debit and credit when no line matched; codes are
// compared right-trimmed on both sides, and without lSaldoInicial only entries of type 1 count.
bool TMantBalances::calcSaldos()
{
    cError.clear();
    QList<TValor> aParams{dDesde, dHasta, getLIKE(cMascara)};
    const QString cTipos = lSaldoInicial ? QString() : QStringLiteral(" AND s.tipoasi = '1'");
    TQuery q(oCon_);
    if (!consulta(q, QStringLiteral("SELECT rtrim(c.cconta), c.desconta, COALESCE(t.d, 0), COALESCE(t.h, 0) FROM cuentas c "
                                "LEFT JOIN (SELECT rtrim(a.cconta) AS cconta, sum(a.impd) AS d, sum(a.imph) AS h FROM "
                                "apunte a JOIN asiento s ON s.ejercicio = a.ejercicio AND s.tipoasi = a.tipoasi AND "
                                "s.nasi = a.nasi WHERE s.fasi BETWEEN $1 AND $2 AND s.docasi LIKE $3") +
                     cTipos +
                     QStringLiteral(" GROUP BY 1) t ON t.cconta = rtrim(c.cconta) ORDER BY c.cconta"),
                 aParams))
        return false;
    // An empty chart is not a failure: false with cError left empty and the kept rows untouched,
    // which is how the screen tells it apart from a failed query.
    if (q.nRows() == 0)
        return false;
    QList<TFilaBalance> a;
    a.reserve(q.nRows());
    for (int i = 0; i < q.nRows(); ++i) {
        TFilaBalance f{q.valor(i, 0).toTexto().trimmed(), q.valor(i, 1).toTexto().trimmed(), q.valor(i, 2).toDecimal(),
                       q.valor(i, 3).toDecimal(), TDecimal()};
        // Debit minus credit, so a credit balance is negative; setDatos then replaces the figures
        // of the group rows.
        f.nSaldo = f.nDebe - f.nHaber;
        a << f;
    }
    setDatos(std::move(a));
    return true;
}

// The index is rebuilt from scratch; with two rows of one code, the later row is the one fila
// finds. Pointers returned by fila point into aDatosOriginales and stop holding after the next
// call.
void TMantBalances::setDatos(QList<TFilaBalance> aFilas)
{
    sumarGrupos(aFilas, nNivel_);
    aDatosOriginales = std::move(aFilas);
    aIndice_.clear();
    for (int i = 0; i < aDatosOriginales.size(); ++i)
        aIndice_.insert(aDatosOriginales.at(i).cCuenta, i);
}

// Level 9 means the ledger length given to the constructor, and 0 keeps every length because
// nLargo is then 0. Example: level 3, group 6, movements only keeps the three-character codes
// beginning with 6 that have a debit or a credit.
QList<TFilaBalance> TMantBalances::filtrar(int nNivelFiltro, QChar cGrupo, bool lSoloMovimientos) const
{
    QList<TFilaBalance> a;
    const int nLargo = nNivelFiltro == 9 ? nNivel_ : nNivelFiltro;
    for (const TFilaBalance& f : aDatosOriginales) {
        if (nLargo > 0 && f.cCuenta.size() != nLargo)
            continue;
        if (!cGrupo.isNull() && !f.cCuenta.startsWith(cGrupo))
            continue;
        if (lSoloMovimientos && f.nDebe.isZero() && f.nHaber.isZero())
            continue;
        a << f;
    }
    return a;
}

std::pair<TDecimal, TDecimal> TMantBalances::totales(const QList<TFilaBalance>& aFilas) const
{
    // Mixed levels are found by comparing each row's length with the first row's; an empty list
    // never reads first() and totals zero. Example: rows 6, 60, 600 and 6000000001 each debiting
    // 100 would add to 400; only the last counts, giving 100.
    bool lNiveles = false;
    for (const TFilaBalance& f : aFilas)
        lNiveles = lNiveles || f.cCuenta.size() != aFilas.first().cCuenta.size();
    TDecimal d, h;
    for (const TFilaBalance& f : aFilas) {
        if (lNiveles && f.cCuenta.size() != nNivel_)
            continue;
        d += f.nDebe;
        h += f.nHaber;
    }
    return {d, h};
}

const TFilaBalance* TMantBalances::fila(const QString& cCodigo) const
{
    // The code is trimmed before the lookup; a code missing from the last trial balance gives
    // null, which the statements count as 0.
    auto it = aIndice_.constFind(cCodigo.trimmed());
    return it == aIndice_.constEnd() ? nullptr : &aDatosOriginales.at(it.value());
}

// ------------------------------------------------------------------ formulas

QList<TMantBalances::TTermino> TMantBalances::interpretaFormula(const QString& cFormula)
{
    // Only + and - split terms; any other character, inner spaces included, stays in the term, and
    // each term is trimmed at its ends. Empty terms between two signs are dropped, so "+-600"
    // gives -600. Example: "600 - A1 + 0B" gives +600 (a code), -A1 and +0B (line names, since A1
    // has no leading digit and 0B's leading number is 0).
    QList<TTermino> a;
    QString c = cFormula.trimmed();
    if (c.isEmpty())
        return a;
    if (!c.startsWith(u'+') && !c.startsWith(u'-'))
        c.prepend(u'+');
    int nSigno = 1;
    QString cTermino;
    auto cerrar = [&] {
        const QString t = cTermino.trimmed();
        if (!t.isEmpty()) {
            // A term whose leading number is not 0 is a code; any other names a line.
            qsizetype n = 0;
            while (n < t.size() && t.at(n).isDigit())
                ++n;
            a << TTermino{nSigno, t, n > 0 && t.left(n).toLongLong() != 0};
        }
        cTermino.clear();
    };
    for (QChar x : c) {
        if (x == u'+' || x == u'-') {
            cerrar();
            nSigno = x == u'+' ? 1 : -1;
        } else {
            cTermino += x;
        }
    }
    cerrar();
    return a;
}

// A group missing from aPorGrupo expands to nothing, so a reference to a missing line counts 0.
// aCamino is the stack of lines being expanded, pushed here and popped before returning, so a line
// reached along two paths is expanded twice, and only a return to a line still on the stack is a
// cycle.
QList<TMantBalances::TTermino> TMantBalances::expandir(const QString& cGrupo,
                                                      const QHash<QString, const TLineaPlantilla*>& aPorGrupo,
                                                      QStringList& aCamino)
{
    QList<TTermino> a;
    const TLineaPlantilla* l = aPorGrupo.value(cGrupo);
    if (!l)
        return a;
    aCamino << cGrupo;
    for (const TTermino& t : interpretaFormula(l->cFormula)) {
        if (t.lCodigo) {
            a << t;
            continue;
        }
        if (aCamino.contains(t.cTermino)) {
            // Example: with A = 600-B and B = 700-A, expanding A meets A again under B, notes "A >
            // B > A" once, and returns +600 and -700 (B's +700 times the -1 of its reference).
            const QString cCiclo = (aCamino.mid(aCamino.indexOf(t.cTermino)) << t.cTermino).join(QStringLiteral(" > "));
            if (!aCiclos.contains(cCiclo))
                aCiclos << cCiclo;
            continue;
        }
        for (TTermino x : expandir(t.cTermino, aPorGrupo, aCamino)) {
            x.nSigno *= t.nSigno;
            a << x;
        }
    }
    aCamino.removeLast();
    return a;
}

// Only code terms are broken down; a code missing from the trial balance or valued zero adds no
// row. Level 3 adds each full-length account beginning with the code and not valued zero, so a
// full-length code lists itself again. bValor gives each statement its own signs.
void TMantBalances::desglose(QList<TFilaEstado>& a, const QList<TTermino>& aTerminos, int nNivelDesglose,
                             const std::function<TDecimal(const TTermino&, const TFilaBalance&)>& bValor)
{
    for (const TTermino& t : aTerminos) {
        if (!t.lCodigo)
            continue;
        const TFilaBalance* f = fila(t.cTermino);
        if (!f || bValor(t, *f).isZero())
            continue;
        a << TFilaEstado{f->cCuenta, QString(12, u' ') + u'-' + f->cNombre, bValor(t, *f), QString(), 2, {}, {}};
        if (nNivelDesglose < 3)
            continue;
        for (const TFilaBalance& x : aDatosOriginales)
            if (x.cCuenta.size() == nNivel_ && x.cCuenta.startsWith(f->cCuenta) && !bValor(t, x).isZero())
                a << TFilaEstado{x.cCuenta, QString(14, u' ') + u'.' + x.cNombre, bValor(t, x), QString(), 3, {}, {}};
    }
}

// Lines are computed in template order. A code counts minus its balance, so a credit balance is
// positive; a reference takes the value already stored in aHechas, 0 when that line comes later or
// does not exist. Example: 700 at -1000 and 600 at 400 give "700-600" = 1000 - 400 = 600.
QList<TFilaEstado> TMantBalances::calculaExplota(const QList<TLineaPlantilla>& aLineas, int nNivelDesglose)
{
    QList<TFilaEstado> a;
    QHash<QString, TDecimal> aHechas;
    QHash<QString, const TLineaPlantilla*> aPorGrupo;
    for (const TLineaPlantilla& l : aLineas)
        aPorGrupo.insert(l.cGrupo.trimmed(), &l);
    auto valor = [](const TTermino&, const TFilaBalance& f) { return -f.nSaldo; };
    for (const TLineaPlantilla& l : aLineas) {
        const QString g = l.cGrupo.trimmed();
        // Cycles are reported; a reference counts what its line already has.
        QStringList aCamino;
        // Run only so that cycles reach aCiclos; its terms are discarded and the value below uses
        // the line's own terms.
        expandir(g, aPorGrupo, aCamino);
        const QList<TTermino> aTerminos = interpretaFormula(l.cFormula);
        TDecimal n;
        for (const TTermino& t : aTerminos) {
            if (t.lCodigo) {
                const TFilaBalance* f = fila(t.cTermino);
                n += TDecimal(t.nSigno) * (f ? -f->nSaldo : TDecimal(0));
            } else {
                n += TDecimal(t.nSigno) * aHechas.value(t.cTermino);
            }
        }
        aHechas.insert(g, n);
        a << TFilaEstado{g, l.cDescribe.trimmed(), n, l.cFormula.trimmed(), 1, {}, {}};
        if (nNivelDesglose >= 2 && l.cDesglose.trimmed().toUpper() != u"N")
            desglose(a, aTerminos, nNivelDesglose, valor);
    }
    return a;
}

// Unlike calculaExplota, a line's value is the sum over its fully expanded terms, so a reference
// counts the referenced line's codes whatever their template order, and the breakdown lists those
// codes too. The side matters only for two-sided accounts; a sign field of S keeps the computed
// value, anything else negates it.
QList<TFilaEstado> TMantBalances::calculaBalanceSituacion(const QList<TLineaPlantilla>& aLineas, int nNivelDesglose,
                                                          const TDecimal& nResultado)
{
    QList<TFilaEstado> a;
    QHash<QString, const TLineaPlantilla*> aPorGrupo;
    for (const TLineaPlantilla& l : aLineas)
        aPorGrupo.insert(l.cGrupo.trimmed(), &l);
    // The year's result enters 129 for this computation only.
    auto it = aIndice_.constFind(QStringLiteral("129"));
    const bool l129 = it != aIndice_.constEnd();
    // Only a chart row of exactly 129 is adjusted, and only its balance: a result of 600 turns a
    // balance of 0 into -600, which a liabilities line without S shows as 600. The change is
    // undone at the end, which every path reaches.
    if (l129)
        aDatosOriginales[it.value()].nSaldo -= nResultado;
    for (const TLineaPlantilla& l : aLineas) {
        const QString g = l.cGrupo.trimmed();
        const bool lActivo = l.cAp.trimmed().isEmpty() || l.cAp.trimmed().toUpper() == u"A";
        const bool lSegun = l.cSegunsal.trimmed().toUpper() == u"S";
        // Example: 5510000001 with debit 300 and credit 100 counts 300 on an assets line with S
        // and 100 on a liabilities line without it; an ordinary account with those figures counts
        // its balance, 200 with S and -200 otherwise.
        auto valor = [&](const TTermino&, const TFilaBalance& f) {
            TDecimal v = f.nSaldo;
            if (esCuentaDosLados(f.cCuenta))
                v = lActivo ? f.nDebe : -f.nHaber;
            return lSegun ? v : -v;
        };
        QStringList aCamino;
        const QList<TTermino> aTerminos = expandir(g, aPorGrupo, aCamino);
        TDecimal n;
        for (const TTermino& t : aTerminos)
            if (const TFilaBalance* f = fila(t.cTermino))
                n += TDecimal(t.nSigno) * valor(t, *f);
        a << TFilaEstado{g, l.cDescribe.trimmed(), n, l.cFormula.trimmed(), 1, l.cAp.trimmed(), l.cSegunsal.trimmed()};
        if (nNivelDesglose >= 2 && l.cDesglose.trimmed().toUpper() != u"N")
            desglose(a, aTerminos, nNivelDesglose, valor);
    }
    if (l129)
        aDatosOriginales[it.value()].nSaldo += nResultado;
    return a;
}

// A prefix match, so every account or group beginning with 550, 551, 552 or 554 is two-sided,
// while a shorter group such as 55 is not.
bool TMantBalances::esCuentaDosLados(const QString& cCuenta)
{
    for (const QString& c : CUENTAS_DOS_LADOS)
        if (cCuenta.startsWith(c))
            return true;
    return false;
}

// ------------------------------------------------------------------ ledger

QList<TFilaMayor> TMantBalances::mayor(const QString& cCuenta, bool lAgrupar)
{
    QList<TFilaMayor> a;
    cError.clear();
    const QString c = cCuenta.trimmed();
    // A code not of full ledger length gives no lines and leaves cError empty.
    if (c.size() != nNivel_)
        return a;
    QList<TValor> aParams{c, dDesde, dHasta};
    QString cFiltro = QStringLiteral("a.cconta = $1 AND s.fasi BETWEEN $2 AND $3");
    if (!lSaldoInicial)
        cFiltro += QStringLiteral(" AND s.tipoasi = '1'");
    // When grouping, the mask is left out, so the grouped lines include every document of the
    // dates and types.
    if (!lAgrupar) {
        aParams << getLIKE(cMascara);
        cFiltro += QStringLiteral(" AND s.docasi LIKE $4");
    }
    // The due of a due entry: series, number and due number from its key.
    const QString cSql =
        QStringLiteral("SELECT s.fasi, s.docasi, s.nasi, a.napu, a.concepto, a.impd, a.imph, "
                       "substr(s.vieneasi, 11, 1), COALESCE(v.tipocobr, ''), COALESCE(v.numdoc, '') "
                       "FROM apunte a JOIN asiento s ON s.ejercicio = a.ejercicio AND s.tipoasi = a.tipoasi AND "
                       "s.nasi = a.nasi LEFT JOIN vencimientos v ON length(rtrim(s.vieneasi)) > 11 AND "
                       "left(s.vieneasi, 2) IN ('FC', 'FP') AND "
                       "v.tipodoc = CASE left(s.vieneasi, 2) WHEN 'FC' THEN 'SV' ELSE 'EC' END AND "
                       "v.seriefac = rtrim(substr(s.vieneasi, 3, 2)) AND v.numfac = CASE WHEN substr(s.vieneasi, 5, 6) "
                       "~ '^[0-9]{6}$' THEN substr(s.vieneasi, 5, 6)::int END AND v.nvto = CASE WHEN "
                       "rtrim(substr(s.vieneasi, 12)) ~ '^[0-9]{1,3}$' THEN rtrim(substr(s.vieneasi, 12))::int END "
                       "WHERE ") +
        cFiltro + QStringLiteral(" ORDER BY s.fasi, s.tipoasi, s.nasi, a.napu");
    // The join reads the origin key by position: FC in the first two characters picks dues of type
    // SV and FP dues of type EC, followed by the series, a six-digit invoice number, the movement
    // character and a due number of one to three digits. A key that does not fit finds no due, so
    // kind and document come back empty and the line is never grouped.
    TQuery q(oCon_);
    if (!consulta(q, cSql, aParams))
        return a;
    // Rows come in date, entry type, entry and line order, which the running balance below
    // follows.
    for (int i = 0; i < q.nRows(); ++i) {
        TFilaMayor f{q.valor(i, 0).toFecha(),
                     q.valor(i, 1).toTexto().trimmed(),
                     q.valor(i, 2).toDecimal().toLongLong(),
                     q.valor(i, 3).toDecimal().toInt(),
                     q.valor(i, 4).toTexto().trimmed(),
                     q.valor(i, 5).toDecimal(),
                     q.valor(i, 6).toDecimal(),
                     TDecimal(),
                     q.valor(i, 7).toTexto().trimmed().toUpper(),
                     q.valor(i, 8).toTexto().trimmed().toUpper(),
                     q.valor(i, 9).toTexto().trimmed()};
        a << f;
    }
    if (lAgrupar) {
        static const QHash<QString, QString> aMov{{QStringLiteral("V"), QStringLiteral("Asignación de ")},
                                                  {QStringLiteral("R"), QStringLiteral("Remesa de ")},
                                                  {QStringLiteral("H"), QStringLiteral("Liquidación de ")}};
        static const QHash<QString, QString> aCobro{{QStringLiteral("P"), QStringLiteral("Pagaré Nº:")},
                                                    {QStringLiteral("H"), QStringLiteral("Cheque Nº:")},
                                                    {QStringLiteral("L"), QStringLiteral("Letra Nº:")},
                                                    {QStringLiteral("T"), QStringLiteral("Transferencia Nº:")},
                                                    {QStringLiteral("E"), QStringLiteral("Efectivo Nº:")}};
        QList<TFilaMayor> b;
        QHash<QString, int> aPrimera; // movement|kind|document -> row of b
        // Only lines with a document number, a known kind and a known movement are grouped. The
        // first line of each movement, kind and document becomes the summary line in its own
        // place; later ones add to it and vanish. Example: two lines of movement R, kind L,
        // document 123 for 100 and 50 become "Remesa de Letra Nº:123" with 150 debit.
        for (TFilaMayor f : a) {
            if (!f.cNumdoc.isEmpty() && aCobro.contains(f.cTipoCobro) && aMov.contains(f.cMovimiento)) {
                const QString k = f.cMovimiento + u'|' + f.cTipoCobro + u'|' + f.cNumdoc;
                auto it = aPrimera.constFind(k);
                if (it != aPrimera.constEnd()) {
                    b[it.value()].nDebe += f.nDebe;
                    b[it.value()].nHaber += f.nHaber;
                    continue;
                }
                f.cDocumento = QStringLiteral("*");
                f.nAsiento = 0;
                f.nApunte = 0;
                f.cConcepto = aMov.value(f.cMovimiento) + aCobro.value(f.cTipoCobro) + f.cNumdoc;
                aPrimera.insert(k, int(b.size()));
            }
            b << f;
        }
        a = std::move(b);
    }
    // Taken after grouping, so a summary line's balance already includes the later lines folded
    // into it.
    TDecimal nSaldo;
    for (TFilaMayor& f : a) {
        nSaldo += f.nDebe - f.nHaber;
        f.nSaldo = nSaldo;
    }
    return a;
}

// ------------------------------------------------------------------ templates

QList<TLineaPlantilla> TMantBalances::loadPlantilla(const QString& cSql, int nPrograma)
{
    // The programme is passed as text and compared with the trimmed nprogram column. The SQL must
    // return group, description, formula, side, sign and breakdown in that order. A failure gives
    // an empty list with cError set; no rows gives one with cError empty.
    QList<TLineaPlantilla> a;
    cError.clear();
    TQuery q(oCon_);
    if (!consulta(q, cSql, {QString::number(nPrograma)}))
        return a;
    for (int i = 0; i < q.nRows(); ++i)
        a << TLineaPlantilla{q.valor(i, 0).toTexto().trimmed(), q.valor(i, 1).toTexto().trimmed(),
                             q.valor(i, 2).toTexto().trimmed(), q.valor(i, 3).toTexto().trimmed(),
                             q.valor(i, 4).toTexto().trimmed(), q.valor(i, 5).toTexto().trimmed()};
    return a;
}

QList<TLineaPlantilla> TMantBalances::loadExplota(int nPrograma)
{
    // The side column is selected empty here; ordering by codprogr and grupo sets the order
    // calculaExplota computes lines in, and so which references already have a value.
    return loadPlantilla(QStringLiteral("SELECT grupo, describe, cuentas, '', segunsal, desglose FROM xexplota WHERE "
                                        "trim(nprogram) = $1 ORDER BY nprogram, codprogr, grupo"),
                         nPrograma);
}

QList<TLineaPlantilla> TMantBalances::loadBalanceSituacion(int nPrograma)
{
    return loadPlantilla(QStringLiteral("SELECT grupo, describe, cuentas, ap, segunsal, desglose FROM xbalance WHERE "
                                        "trim(nprogram) = $1 ORDER BY nprogram, ap, grupo"),
                         nPrograma);
}

// Writes only into an empty table: a failed check or any existing row returns false with nothing
// written. The inserts share one transaction and stop at the first failure; TerminarTrans gets the
// error count from before them.
bool TMantBalances::iniTabla(const QString& cTabla, const QList<TFilaPlantilla>& aFilas)
{
    if (!oCon_)
        return false;
    TQuery q(oCon_);
    // The table name is one of the two program constants below.
    cError.clear();
    if (!consulta(q, QStringLiteral("SELECT 1 FROM ") + cTabla + QStringLiteral(" LIMIT 1")) || q.nRows() > 0)
        return false;
    // In xexplota the template's side field fills the dh column and nLinea fills linea; xbalance
    // has neither codprogr nor linea.
    const bool lExplota = cTabla == u"xexplota";
    const QString cSql =
        lExplota ? QStringLiteral("INSERT INTO xexplota (nprogram, codprogr, grupo, dh, describe, segunsal, cuentas, "
                                  "linea, desglose) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)")
                 : QStringLiteral("INSERT INTO xbalance (nprogram, grupo, ap, describe, segunsal, cuentas, desglose) "
                                  "VALUES ($1, $2, $3, $4, $5, $6, $7)");
    oCon_->BeginTrans();
    const qsizetype nErrores = oCon_->aErrores().size();
    bool lOk = true;
    for (const TFilaPlantilla& f : aFilas) {
        const QList<TValor> aParams =
            lExplota ? QList<TValor>{QString::number(f.nPrograma), f.cCodprogr, f.cGrupo, f.cAp, f.cDescribe,
                                     f.cSegunsal, f.cCuentas, TValor(f.nLinea), f.cDesglose}
                     : QList<TValor>{QString::number(f.nPrograma), f.cGrupo, f.cAp, f.cDescribe, f.cSegunsal,
                                     f.cCuentas, f.cDesglose};
        if (!consulta(q, cSql, aParams)) {
            lOk = false;
            break;
        }
    }
    return oCon_->TerminarTrans(lOk, nErrores);
}

bool TMantBalances::iniTablaExplota()
{
    return iniTabla(QStringLiteral("xexplota"), plantillaExplota());
}

bool TMantBalances::iniTablaBalance()
{
    return iniTabla(QStringLiteral("xbalance"), plantillaBalance());
}
