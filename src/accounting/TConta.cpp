#include "accounting/TConta.h"

#include "accounting/TContaPGC.h"
#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

#include <QHash>
#include <QSet>

struct TConta::TComun {
    TPGconnection* oCon = nullptr;
    std::unique_ptr<TContaPGC> oPGC;
    QHash<QString, std::shared_ptr<TNumerador>> aNumeradores; // year|type
    // The last number each series gave in a transaction (year|type ->
    // transaction, number): while the transaction holds the series' lock the
    // next one is that plus one, looked up at its own key only. Reading the
    // highest again would walk, at every entry, past every entry the same
    // transaction deleted (a regeneration), which grows with the year.
    QHash<QString, QPair<quint64, qint64>> aUltimos;
    QHash<QString, bool> aCerrados;                           // year -> has a closing entry
    QHash<QString, QPair<QString, QString>> aTerceros;         // table|code -> (account, name or "")
    QHash<QString, bool> aTercerosExisten;
    QStringList aRechazos;
    bool lHuerfanos = true;

    std::shared_ptr<TNumerador> numerador(const QString& cEjercicio, const QString& cTipo)
    {
        const QString k = cEjercicio + u'|' + cTipo;
        auto it = aNumeradores.find(k);
        if (it != aNumeradores.end())
            return it.value();
        TSerieNumeros s{QStringLiteral("asiento"), QStringLiteral("nasi"),
                        {{QStringLiteral("ejercicio"), TValor(cEjercicio)}, {QStringLiteral("tipoasi"), TValor(cTipo)}},
                        1, 999999};
        auto n = std::make_shared<TNumerador>(oCon, s);
        // A number taken outside the lock makes the header's insert write
        // nothing (no error, no savepoint) and the next number is tried.
        n->lEscrituraSinError = true;
        aNumeradores.insert(k, n);
        return n;
    }
};

// ------------------------------------------------------------------ entries in memory

void TAsientoAuto::linea(const QString& cCuenta, const QString& cConcepto, bool lDebe, const TDecimal& nImporte)
{
    const TDecimal n = nImporte.round(2);
    if (n.isZero())
        return;
    aLineas.append(TLineaContable{cCuenta.trimmed(), cConcepto.left(80), lDebe, n});
}

TDecimal TAsientoAuto::debe() const
{
    TDecimal n;
    for (const TLineaContable& l : aLineas)
        if (l.lDebe)
            n += l.nImporte;
    return n;
}

TDecimal TAsientoAuto::haber() const
{
    TDecimal n;
    for (const TLineaContable& l : aLineas)
        if (!l.lDebe)
            n += l.nImporte;
    return n;
}

// ------------------------------------------------------------------ the object

namespace {

QString oDefecto(const QString& c, const char* cDefecto)
{
    return c.trimmed().isEmpty() ? QString::fromLatin1(cDefecto) : c.trimmed();
}

} // namespace

TConta::TConta(TPGconnection* oCon, const TDatosemp& e) : c_(std::make_shared<TComun>())
{
    c_->oCon = oCon;
    aTipoCobPag = TPublic::TIPOSCOBPAG;
    p_nivelc = e.p_nivelc > 0 ? e.p_nivelc : 9;
    ejercicioActual = getEjercicio(TReloj::hoy());
    ejercicioEmpresa = e.p_anioej.trimmed().isEmpty() ? ejercicioActual : e.p_anioej.trimmed();
    ccventas = e.p_ventas.trimmed();
    ccdtoppv = e.p_dtoppv.trimmed();
    ccretenv = e.p_retenv.trimmed();
    cccompras = e.p_compras.trimmed();
    ccdtoppc = e.p_dtoppc.trimmed();
    ccretenc = e.p_retenc.trimmed();
    for (int k = 1; k <= 6; ++k) {
        porciva[k] = e.p_iva[k];
        porcrec[k] = e.p_rec[k];
        ccviva[k] = e.p_cviva[k].trimmed();
        ccciva[k] = e.p_cciva[k].trimmed();
    }
    ccLetracli = oDefecto(e.p_letracli, "431");
    ccPagareCli = oDefecto(e.p_pagarecl, "432");
    ccLetraPro = oDefecto(e.p_letrapro, "421");
    ccPagarePro = oDefecto(e.p_pagarepr, "422");
    ccEfdescon = e.p_efdescon.trimmed();
    ccDeudasef = e.p_deudasef.trimmed();
    c_->oPGC = std::make_unique<TContaPGC>(*this);
    checkIsInicializadoGrupos();
}

TConta::TConta(const TConta& oOtro) = default;

TConta::~TConta() = default;

TPGconnection* TConta::oCon() const
{
    return c_->oCon;
}

TContaPGC& TConta::pgc() const
{
    return *c_->oPGC;
}

QString TConta::getEjercicio(const QDate& dFecha)
{
    if (!dFecha.isValid())
        return QString();
    return QString::number(dFecha.year() % 100).rightJustified(2, u'0');
}

QString TConta::cuentaDerivada(const QString& cGrupo, const QString& cCuenta, int nDesde)
{
    return cGrupo.trimmed() + cCuenta.trimmed().mid(nDesde - 1);
}

QString TConta::numero6(qint64 n)
{
    return PADL(QString::number(n), 6);
}

void TConta::checkIsInicializadoGrupos()
{
    if (c_->oCon && !pgc().checkGrupos())
        pgc().inicializaGrupos();
}

bool TConta::ejecutar(const QString& cSql, const QList<TValor>& aParams)
{
    TQuery q(c_->oCon);
    if (q.Query(cSql, aParams))
        return true;
    c_->oCon->AddError(q.nError(), q.cError());
    return false;
}

// ------------------------------------------------------------------ refusals

bool TConta::isEjercicioCerrado(const QString& cEjercicio)
{
    auto it = c_->aCerrados.constFind(cEjercicio);
    if (it != c_->aCerrados.constEnd())
        return it.value();
    TQuery q(c_->oCon);
    const bool l = q.Query(QStringLiteral("SELECT 1 FROM asiento WHERE ejercicio = $1 AND tipoasi = $2 LIMIT 1"),
                           {cEjercicio, TIPO_CIERRE}) &&
                   q.nRows() > 0;
    c_->aCerrados.insert(cEjercicio, l);
    return l;
}

void TConta::rechazar(const QString& cEjercicio)
{
    if (!c_->aRechazos.contains(cEjercicio))
        c_->aRechazos << cEjercicio;
}

QStringList TConta::aRechazos() const
{
    return c_->aRechazos;
}

QString TConta::textoRechazos() const
{
    return c_->aRechazos.isEmpty() ? QString() : MSG_EJERCICIO_CERRADO.arg(c_->aRechazos.join(QStringLiteral(", ")));
}

void TConta::limpiarRechazos()
{
    c_->aRechazos.clear();
}

bool TConta::lLimpiarVtosHuerfanos() const
{
    return c_->lHuerfanos;
}

void TConta::setLimpiarVtosHuerfanos(bool l)
{
    c_->lHuerfanos = l;
}

// ------------------------------------------------------------------ headers

qint64 TConta::sigNumAsiento(const QString& cEjercicio, const QString& cTipo)
{
    return c_->numerador(cEjercicio.isEmpty() ? ejercicioEmpresa : cEjercicio, cTipo)->siguiente();
}

qint64 TConta::nuevaCabecera(const QDate& dFecha, const QString& cDocumento, const TDecimal& nDebe,
                             const TDecimal& nHaber, const QString& cVieneasi, const QString& cTipo)
{
    TPGconnection* oCon = c_->oCon;
    const QString cEjercicio = getEjercicio(dFecha);
    if (!oCon || cEjercicio.isEmpty())
        return 0;
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    TErrorSQL oFallo;
    std::shared_ptr<TNumerador> n = c_->numerador(cEjercicio, cTipo);
    const QString cSerie = cEjercicio + u'|' + cTipo;
    const QPair<quint64, qint64> u = c_->aUltimos.value(cSerie);
    const qint64 nPropuesto = u.first != 0 && u.first == oCon->nTransaccion() ? u.second + 1 : 0;
    const TNumerador::TResultado r = n->asignar([&](qint64 nNumero) {
        TQuery q(oCon);
        if (q.Query(QStringLiteral("INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, docasi, tdebeasi, thabeasi, "
                                   "vieneasi) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (ejercicio, tipoasi, "
                                   "nasi) DO NOTHING RETURNING id"),
                    {cEjercicio, cTipo, TValor(nNumero), dFecha, cDocumento.trimmed().left(10), nDebe, nHaber,
                     cVieneasi.trimmed()}))
            return q.nRows() > 0 ? TNumerador::TEscritura::Escrita : TNumerador::TEscritura::Duplicada;
        if (q.nError() == TQuery::NERROR_DUPLICADO)
            return TNumerador::TEscritura::Duplicada;
        oFallo = {q.nError(), q.cError()};
        return TNumerador::TEscritura::Fallida;
    }, nPropuesto);
    qint64 nAsiento = 0;
    switch (r) {
    case TNumerador::TResultado::Asignado:
        nAsiento = n->nNumero();
        c_->aUltimos.insert(cSerie, {oCon->nTransaccion(), nAsiento});
        break;
    case TNumerador::TResultado::Ocupado: oCon->AddError(0, TPublic::textoLockFile(NOMBRE_FICHERO_ASIENTOS)); break;
    case TNumerador::TResultado::Agotado:
        oCon->AddError(0, TNumerador::MSG_SIN_NUMERO_LIBRE.arg(QStringLiteral("asiento")));
        break;
    case TNumerador::TResultado::Fallo:
        if (oCon->aErrores().size() == nErrores)
            oCon->AddError(oFallo.nNumero, oFallo.cTexto.isEmpty() ? QStringLiteral("asiento") : oFallo.cTexto);
        break;
    }
    return oCon->TerminarTrans(nAsiento > 0, nErrores) ? nAsiento : 0;
}

qint64 TConta::newAsiento(const QDate& dFecha, const QString& cDocumento, const TDecimal& nDebe,
                          const TDecimal& nHaber, const QString& cVieneasi, const QString& cTipo)
{
    return nuevaCabecera(dFecha, cDocumento, nDebe, nHaber, cVieneasi, cTipo);
}

bool TConta::modiAsiento(qint64 nAsiento, std::optional<QDate> dFecha, std::optional<QString> cDocumento,
                         std::optional<TDecimal> nDebe, std::optional<TDecimal> nHaber, const QString& cTipo,
                         const QString& cEjercicio)
{
    TPGconnection* oCon = c_->oCon;
    if (!oCon || (!dFecha && !cDocumento && !nDebe && !nHaber))
        return false;
    const QString cAnio = cEjercicio.isEmpty() ? ejercicioEmpresa : cEjercicio;
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    TQuery q(oCon);
    bool lOk = q.Query(QStringLiteral("SELECT id FROM asiento WHERE tipoasi = $1 AND ejercicio = $2 AND nasi = $3"),
                       {cTipo, cAnio, TValor(nAsiento)});
    const qint64 nId = lOk && q.nRows() > 0 ? q.valor(0, 0).toDecimal().toLongLong() : 0;
    bool lCambiado = false;
    if (nId > 0) {
        QStringList aSet;
        QList<TValor> aParams;
        auto poner = [&](const char* cCol, const TValor& v) {
            aParams << v;
            aSet << QString::fromLatin1(cCol) + QStringLiteral(" = $") + QString::number(aParams.size());
        };
        QString cNuevo = cAnio;
        if (dFecha) {
            cNuevo = getEjercicio(*dFecha);
            // Moving to another year keeps the number only where it is free.
            if (cNuevo != cAnio) {
                TQuery r(oCon);
                lOk = r.Query(QStringLiteral("SELECT 1 FROM asiento WHERE tipoasi = $1 AND ejercicio = $2 AND nasi = $3"),
                              {cTipo, cNuevo, TValor(nAsiento)}) &&
                      r.nRows() == 0;
            }
            poner("fasi", *dFecha);
            poner("ejercicio", cNuevo);
        }
        if (cDocumento)
            poner("docasi", cDocumento->trimmed().left(10));
        if (nDebe)
            poner("tdebeasi", *nDebe);
        if (nHaber)
            poner("thabeasi", *nHaber);
        aParams << TValor(nId);
        lOk = lOk && ejecutar(QStringLiteral("UPDATE asiento SET ") + aSet.join(QStringLiteral(", ")) +
                                  QStringLiteral(" WHERE id = $") + QString::number(aParams.size()),
                              aParams);
        // A header and its lines carry the year of its date.
        if (lOk && dFecha)
            lOk = ejecutar(QStringLiteral("UPDATE apunte SET ejercicio = $1, fasi = $2 WHERE tipoasi = $3 AND "
                                          "ejercicio = $4 AND nasi = $5"),
                           {cNuevo, *dFecha, cTipo, cAnio, TValor(nAsiento)});
        lCambiado = lOk;
    }
    return oCon->TerminarTrans(lOk, nErrores) && lCambiado;
}

bool TConta::delAsiento(qint64 nAsiento, const QString& cEjercicio, const QString& cTipo)
{
    if (!c_->oCon)
        return false;
    return ejecutar(QStringLiteral("DELETE FROM asiento WHERE tipoasi = $1 AND ejercicio = $2 AND nasi = $3"),
                    {cTipo, cEjercicio.isEmpty() ? ejercicioEmpresa : cEjercicio, TValor(nAsiento)});
}

bool TConta::delApunte(qint64 nAsiento, std::optional<int> nApunte, const QString& cEjercicio, const QString& cTipo)
{
    if (!c_->oCon)
        return false;
    QList<TValor> a{cTipo, cEjercicio.isEmpty() ? ejercicioEmpresa : cEjercicio, TValor(nAsiento)};
    QString cSql = QStringLiteral("DELETE FROM apunte WHERE tipoasi = $1 AND ejercicio = $2 AND nasi = $3");
    if (nApunte) {
        cSql += QStringLiteral(" AND napu = $4");
        a << TValor(*nApunte);
    }
    return ejecutar(cSql, a);
}

bool TConta::delAsientoApuntes(qint64 nAsiento, const QString& cEjercicio, const QString& cTipo)
{
    TPGconnection* oCon = c_->oCon;
    if (!oCon)
        return false;
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    const bool lOk =
        delApunte(nAsiento, std::nullopt, cEjercicio, cTipo) && delAsiento(nAsiento, cEjercicio, cTipo);
    return oCon->TerminarTrans(lOk, nErrores);
}

QList<TConta::TEncontrado> TConta::buscarVieneasi(const QString& cVieneasi, const QString& cEjercicio,
                                                  const QString& cTipo)
{
    QList<TEncontrado> a;
    QList<TValor> aParams{cTipo, cVieneasi.trimmed()};
    QString cSql = QStringLiteral("SELECT id, ejercicio, nasi FROM asiento WHERE tipoasi = $1 AND vieneasi = $2");
    if (!cEjercicio.isEmpty()) {
        cSql += QStringLiteral(" AND ejercicio = $3");
        aParams << cEjercicio;
    }
    TQuery q(c_->oCon);
    if (!q.Query(cSql + QStringLiteral(" ORDER BY ejercicio, nasi"), aParams)) {
        c_->oCon->AddError(q.nError(), q.cError());
        return a;
    }
    for (int i = 0; i < q.nRows(); ++i)
        a << TEncontrado{q.valor(i, 1).toTexto().trimmed(), q.valor(i, 2).toDecimal().toLongLong(),
                         q.valor(i, 0).toDecimal().toLongLong()};
    return a;
}

bool TConta::borrarEncontrado(const TEncontrado& e, const QString& cTipo)
{
    return ejecutar(QStringLiteral("DELETE FROM apunte WHERE tipoasi = $1 AND ejercicio = $2 AND nasi = $3"),
                    {cTipo, e.cEjercicio, TValor(e.nAsiento)}) &&
           ejecutar(QStringLiteral("DELETE FROM asiento WHERE id = $1"), {TValor(e.nId)});
}

bool TConta::delAsientosVieneasi(const QString& cVieneasi, const QString& cEjercicio, const QString& cTipo)
{
    TPGconnection* oCon = c_->oCon;
    if (!oCon || cVieneasi.trimmed().isEmpty())
        return false;
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    bool lOk = true;
    bool lBorrado = false;
    for (const TEncontrado& e : buscarVieneasi(cVieneasi, cEjercicio, cTipo)) {
        if (cTipo == TIPO_GENERAL && isEjercicioCerrado(e.cEjercicio)) {
            rechazar(e.cEjercicio);
            continue;
        }
        lOk = lOk && borrarEncontrado(e, cTipo);
        lBorrado = lBorrado || lOk;
    }
    return oCon->TerminarTrans(lOk, nErrores) && lBorrado;
}

void TConta::recalcAsientoDH(const QString& cEjercicio, const QString& cTipo, qint64 nAsiento)
{
    TQuery q(c_->oCon);
    if (!q.Query(QStringLiteral("SELECT sum(impd), sum(imph) FROM apunte WHERE tipoasi = $1 AND ejercicio = $2 AND "
                                "nasi = $3"),
                 {cTipo, cEjercicio, TValor(nAsiento)}) ||
        q.nRows() == 0 || q.valor(0, 0).esNulo())
        return;
    modiAsiento(nAsiento, std::nullopt, std::nullopt, q.valor(0, 0).toDecimal(), q.valor(0, 1).toDecimal(), cTipo,
                cEjercicio);
}

// ------------------------------------------------------------------ lines

int TConta::newApunte(qint64 nAsiento, const QDate& dFecha, int nApunte, const QString& cCuenta,
                      const QString& cConcepto, const QString& cLado, const TDecimal& nImporte, const QString& cTipo)
{
    TAsientoAuto a;
    a.linea(cCuenta, cConcepto, cLado.trimmed().toUpper() == u"D", nImporte);
    if (a.aLineas.isEmpty() || !c_->oCon)
        return nApunte;
    const TLineaContable& l = a.aLineas.front();
    pgc().checkCuentaPlan(l.cCuenta);
    ejecutar(QStringLiteral("INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, fasi, cconta, concepto, impd, imph) "
                            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)"),
             {getEjercicio(dFecha), cTipo, TValor(nAsiento), TValor(nApunte), dFecha, l.cCuenta, l.cConcepto,
              l.lDebe ? l.nImporte : TDecimal(0), l.lDebe ? TDecimal(0) : l.nImporte});
    return nApunte + 1;
}

bool TConta::escribirApuntes(const QString& cEjercicio, qint64 nAsiento, const TAsientoAuto& a)
{
    if (a.aLineas.isEmpty())
        return true;
    QSet<QString> aVistas;
    for (const TLineaContable& l : a.aLineas)
        if (!aVistas.contains(l.cCuenta)) {
            aVistas.insert(l.cCuenta);
            pgc().checkCuentaPlan(l.cCuenta);
        }
    // All the lines in one statement.
    QStringList aFilas;
    QList<TValor> aParams{cEjercicio, TIPO_GENERAL, TValor(nAsiento), a.fFecha};
    int nApunte = 0;
    for (const TLineaContable& l : a.aLineas) {
        const int p = int(aParams.size());
        aParams << TValor(++nApunte) << l.cCuenta << l.cConcepto << (l.lDebe ? l.nImporte : TDecimal(0))
                << (l.lDebe ? TDecimal(0) : l.nImporte);
        aFilas << QStringLiteral("($1, $2, $3, $%1, $4, $%2, $%3, $%4, $%5)")
                      .arg(p + 1)
                      .arg(p + 2)
                      .arg(p + 3)
                      .arg(p + 4)
                      .arg(p + 5);
    }
    return ejecutar(QStringLiteral("INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, fasi, cconta, concepto, impd, "
                                   "imph) VALUES ") +
                        aFilas.join(u','),
                    aParams);
}

// ------------------------------------------------------------------ the posting pattern

bool TConta::igualGrabado(const TEncontrado& e, const TAsientoAuto& a)
{
    TQuery q(c_->oCon);
    if (!q.Query(QStringLiteral("SELECT fasi, docasi FROM asiento WHERE id = $1"), {TValor(e.nId)}) || q.nRows() == 0 ||
        q.valor(0, 0).toFecha() != a.fFecha || q.valor(0, 1).toTexto().trimmed() != a.cDocumento.trimmed().left(10))
        return false;
    if (!q.Query(QStringLiteral("SELECT cconta, concepto, impd, imph FROM apunte WHERE tipoasi = $1 AND ejercicio = $2 "
                                "AND nasi = $3 ORDER BY napu"),
                 {TIPO_GENERAL, e.cEjercicio, TValor(e.nAsiento)}) ||
        q.nRows() != a.aLineas.size())
        return false;
    for (int i = 0; i < q.nRows(); ++i) {
        const TLineaContable& l = a.aLineas.at(i);
        if (q.valor(i, 0).toTexto().trimmed() != l.cCuenta ||
            q.valor(i, 1).toTexto().trimmed() != l.cConcepto.trimmed() ||
            q.valor(i, 2).toDecimal() != (l.lDebe ? l.nImporte : TDecimal(0)) ||
            q.valor(i, 3).toDecimal() != (l.lDebe ? TDecimal(0) : l.nImporte))
            return false;
    }
    return true;
}

bool TConta::grabarAsiento(const TAsientoAuto& a)
{
    TPGconnection* oCon = c_->oCon;
    const QString cEjercicio = getEjercicio(a.fFecha);
    if (!oCon || a.cVieneasi.trimmed().isEmpty() || cEjercicio.isEmpty())
        return false;
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    bool lOk = true;
    bool lRechazado = false;
    const TDecimal nDebe = a.debe();
    const TDecimal nHaber = a.haber();
    QList<TEncontrado> aHay = buscarVieneasi(a.cVieneasi, QString(), TIPO_GENERAL);
    // More than one entry of a key (older data): the first is kept.
    while (aHay.size() > 1) {
        const TEncontrado e = aHay.takeLast();
        if (isEjercicioCerrado(e.cEjercicio)) {
            rechazar(e.cEjercicio);
            lRechazado = true;
        } else {
            lOk = lOk && borrarEncontrado(e, TIPO_GENERAL);
        }
    }
    if (!aHay.isEmpty()) {
        const TEncontrado e = aHay.front();
        const bool lCerradoAntes = isEjercicioCerrado(e.cEjercicio);
        if (lCerradoAntes || isEjercicioCerrado(cEjercicio)) {
            // A closed year's entry may only be posted again as it stands.
            if (!lOk || e.cEjercicio != cEjercicio || !igualGrabado(e, a)) {
                rechazar(lCerradoAntes ? e.cEjercicio : cEjercicio);
                lRechazado = true;
            }
        } else if (e.cEjercicio == cEjercicio) {
            lOk = lOk &&
                  ejecutar(QStringLiteral("DELETE FROM apunte WHERE tipoasi = $1 AND ejercicio = $2 AND nasi = $3"),
                           {TIPO_GENERAL, e.cEjercicio, TValor(e.nAsiento)}) &&
                  ejecutar(QStringLiteral("UPDATE asiento SET fasi = $1, docasi = $2, tdebeasi = $3, thabeasi = $4 "
                                          "WHERE id = $5"),
                           {a.fFecha, a.cDocumento.trimmed().left(10), nDebe, nHaber, TValor(e.nId)}) &&
                  escribirApuntes(cEjercicio, e.nAsiento, a);
        } else {
            // Moved to another year: numbered there.
            lOk = lOk && borrarEncontrado(e, TIPO_GENERAL);
            const qint64 n = lOk ? nuevaCabecera(a.fFecha, a.cDocumento, nDebe, nHaber, a.cVieneasi, TIPO_GENERAL) : 0;
            lOk = n > 0 && escribirApuntes(cEjercicio, n, a);
        }
    } else if (isEjercicioCerrado(cEjercicio)) {
        rechazar(cEjercicio);
        lRechazado = true;
    } else {
        const qint64 n = lOk ? nuevaCabecera(a.fFecha, a.cDocumento, nDebe, nHaber, a.cVieneasi, TIPO_GENERAL) : 0;
        lOk = n > 0 && escribirApuntes(cEjercicio, n, a);
    }
    return oCon->TerminarTrans(lOk, nErrores) && !lRechazado;
}

// ------------------------------------------------------------------ customers and suppliers

QString TConta::cuentaTercero(const QString& cTabla, const QString& cCodigo, const QStringList& aGrupos,
                              const QString& cDefecto, QString* cNombre, bool lCrear)
{
    const QString cCod = cCodigo.trimmed();
    const QString k = cTabla + u'|' + cCod;
    auto it = c_->aTerceros.constFind(k);
    QString cCuenta = cDefecto;
    QString cRsocial;
    bool lExiste = false;
    if (it != c_->aTerceros.constEnd()) {
        cCuenta = it.value().first;
        cRsocial = it.value().second;
        lExiste = c_->aTercerosExisten.value(k);
    } else if (!cCod.isEmpty() && c_->oCon) {
        const bool lCliente = cTabla == u"cliente";
        TQuery q(c_->oCon);
        if (q.Query(lCliente ? QStringLiteral("SELECT cuentac, rsocialc FROM cliente WHERE codigoc = $1 LIMIT 1")
                             : QStringLiteral("SELECT cuentap, rsocialp FROM provee WHERE codigop = $1 LIMIT 1"),
                    {cCod}) &&
            q.nRows() > 0) {
            lExiste = true;
            const QString c = q.valor(0, 0).toTexto().trimmed();
            cRsocial = q.valor(0, 1).toTexto().trimmed();
            bool lGrupo = false;
            for (const QString& g : aGrupos)
                lGrupo = lGrupo || c.startsWith(g);
            if (c.size() == p_nivelc && lGrupo)
                cCuenta = c;
        }
        c_->aTerceros.insert(k, {cCuenta, cRsocial});
        c_->aTercerosExisten.insert(k, lExiste);
    }
    if (cNombre && lExiste)
        *cNombre = cRsocial;
    // The group's default account is not named after whoever posted last.
    if (lCrear)
        pgc().checkCuentaPlan(cCuenta, cCuenta == cDefecto ? QString() : cRsocial);
    return cCuenta;
}

QString TConta::getCCcliente(const QString& cCodigo, QString* cNombre, bool lCrear)
{
    return cuentaTercero(QStringLiteral("cliente"), cCodigo, {ccGrupoClientes},
                         TPublic::BuildCC(QString(), ccGrupoClientes, p_nivelc), cNombre, lCrear);
}

QString TConta::getCCprovee(const QString& cCodigo, QString* cNombre, bool lCrear)
{
    return cuentaTercero(QStringLiteral("provee"), cCodigo, {ccGrupoProvee, ccGrupoAcreedor},
                         TPublic::BuildCC(QString(), ccGrupoProvee, p_nivelc), cNombre, lCrear);
}

QString TConta::getDesconta(const QString& cCuenta)
{
    return pgc().nombreGrabado(cCuenta).value_or(QString());
}
