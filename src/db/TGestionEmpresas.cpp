/*
 * Manages companies held on two connections. Each company schema is listed from information_schema
 * on the company connection, and its row lives in table empresa on the configuration connection.
 * getEmpresas reconciles the two sides, and the creation, copy and delete operations act on both.
 * codigoValido is checked before any code is turned into a schema name, and names spliced into SQL
 * are quoted by identificador. The dialog helpers (MSGEDIT, MSGALERT, WAITON…) drive the
 * interactive operations Nueva, modiName, del and duplicar.
 */
#include "db/TGestionEmpresas.h"

#include "base/TInterfaz.h"
#include "db/TCatalogo.h"
#include "db/TIniEmpresa.h"
#include "db/TInstaladorSQL.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "db/sqlcompania/TSQLCompania.h"

#include <QRegularExpression>

namespace {

// Doubles any embedded double quote and wraps the name, so a"b becomes "a""b".
QString identificador(const QString& c)
{
    return u'"' + QString(c).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Returns the first column of every row as trimmed text. A missing or disconnected connection, or
// a failed query, gives the same empty list as no rows.
QStringList columna(TPGconnection* oCon, const QString& cSql, const QList<TValor>& aParams)
{
    QStringList a;
    if (!oCon || !oCon->lConnect())
        return a;
    TQuery q(oCon);
    if (q.Query(cSql, aParams))
        for (int i = 0; i < q.nRows(); ++i)
            a << q.valor(i, 0).toTexto().trimmed();
    return a;
}

} // namespace

TGestionEmpresas::TGestionEmpresas(TPGconnection* oConConfig, TPGconnection* oConEmpresa)
    : oConConfig_(oConConfig), oConEmpresa_(oConEmpresa)
{
}

std::unique_ptr<TIniEmpresa> TGestionEmpresas::iniEmpresa(TPGconnection* oCon, const QString& cEsquema,
                                                          bool lWithCheck)
{
    // The view names come from TSQLCompania and are added to the engine before it is returned.
    auto o = std::make_unique<TIniEmpresa>(oCon, cEsquema, TCatalogo::tablasEmpresa(), lWithCheck);
    for (const TVistaSQL& v : TSQLCompania::vistas())
        o->aVistas << v.cNombre;
    const QString cEsq = cEsquema.trimmed().toLower();
    // The callback captures the trimmed, lower-case schema name by value, so it stays valid after
    // this call returns. Errors are joined with CRLF only when the caller passes a place for them.
    o->fVistasYFunciones = [cEsq](TEjecutorEsquema& ex, bool lForzar, QString* cError) {
        TInstaladorSQL inst(ex, cEsq);
        inst.lForzar = lForzar;
        const bool lOk = inst.instalar();
        if (!lOk && cError)
            *cError = inst.aErrores().join(QStringLiteral("\r\n"));
        return lOk;
    };
    return o;
}

bool TGestionEmpresas::codigoValido(const QString& cCodigo)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9]{1,20}$"));
    // Trimming and upper-casing come before the match, so " ab1 " is accepted, while a
    // 21-character code or one containing "_" is not.
    return re.match(cCodigo.trimmed().toUpper()).hasMatch();
}

QString TGestionEmpresas::esquema(const QString& cCodigo)
{
    return TCatalogo::esquemaEmpresa(cCodigo);
}

QStringList TGestionEmpresas::getEmpresasHD()
{
    QStringList a;
    const QStringList aEsq = columna(oConEmpresa_,
                                     QStringLiteral("SELECT schema_name FROM information_schema.schemata "
                                                    "WHERE schema_name LIKE 'empresa\\_%' ORDER BY schema_name"),
                                     {});
    for (const QString& e : aEsq) {
        const QString c = e.mid(TCatalogo::PREFIJO_EMPRESA.size()).toUpper();
        // A schema is kept only when rebuilding its name from the extracted code gives back the
        // same name exactly.
        if (codigoValido(c) && esquema(c) == e)
            a << c;
    }
    return a;
}

TListaEmpresas TGestionEmpresas::getEmpresasTabla()
{
    TListaEmpresas a;
    if (!oConConfig_ || !oConConfig_->lConnect())
        return a;
    TQuery q(oConConfig_);
    if (q.Query(QStringLiteral("SELECT empresa, nombreemp FROM empresa ORDER BY empresa")))
        for (int i = 0; i < q.nRows(); ++i)
            a << qMakePair(q.valor(i, 0).toTexto().trimmed(), q.valor(i, 1).toTexto().trimmed());
    return a;
}

TListaEmpresas TGestionEmpresas::getEmpresas()
{
    // Both sides are read before any change. Rows are then added for schemas that lack one (with
    // an empty description), and rows without a schema are deleted, comparing codes in upper case.
    // Add and delete failures are not checked; the final re-read returns whatever the table then
    // holds.
    const QStringList aHD = getEmpresasHD();
    const TListaEmpresas aTabla = getEmpresasTabla();
    QStringList aFilas;
    for (const auto& f : aTabla)
        aFilas << f.first.toUpper();
    for (const QString& c : aHD)
        if (!aFilas.contains(c))
            addEmpresaTabla(c, QString());
    for (const auto& f : aTabla)
        if (!aHD.contains(f.first.toUpper()))
            delEmpresaTabla(f.first);
    return getEmpresasTabla();
}

bool TGestionEmpresas::isExistEsquema(const QString& cCodigo)
{
    if (!codigoValido(cCodigo))
        return false;
    return !columna(oConEmpresa_, QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = $1"),
                    {TValor(esquema(cCodigo))})
                .isEmpty();
}

int TGestionEmpresas::nTablasEmpresa(const QString& cCodigo)
{
    if (!codigoValido(cCodigo))
        return -1;
    QStringList aNombres;
    for (const TDefTabla& t : TCatalogo::tablasEmpresa())
        aNombres << t.nombreSQL();
    // The table names go as one text-array literal, for example {t1,t2} cast to text[], and the
    // count comes back as text.
    const QStringList n = columna(
        oConEmpresa_,
        QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = $1 AND tablename = ANY ($2::text[])"),
        {TValor(esquema(cCodigo)), TValor(u'{' + aNombres.join(u',') + u'}')});
    return n.isEmpty() ? -1 : n.first().toInt();
}

bool TGestionEmpresas::isExistEmpresa(const QString& cCodigo)
{
    const QString c = cCodigo.trimmed().toUpper();
    // The default code is accepted without a query. An invalid code gives -1 from nTablasEmpresa
    // and so counts as absent.
    return c == TCatalogo::EMPRESA_DEFECTO || nTablasEmpresa(c) > 2;
}

QString TGestionEmpresas::getEmpresaActual() const
{
    // The code is taken from the connection's database name: "empresa_abc" gives "ABC". A name
    // without the prefix is upper-cased whole.
    QString e = oConEmpresa_ ? oConEmpresa_->cDatabase().trimmed().toLower() : QString();
    if (e.startsWith(TCatalogo::PREFIJO_EMPRESA))
        e = e.mid(TCatalogo::PREFIJO_EMPRESA.size());
    return e.toUpper();
}

bool TGestionEmpresas::isEmpresaActual(const QString& cCodigo) const
{
    return cCodigo.trimmed().toUpper() == getEmpresaActual();
}

bool TGestionEmpresas::creaNuevaEmpresa(const QString& cCodigo)
{
    const QString c = cCodigo.trimmed().toUpper();
    if (!codigoValido(c) || !oConEmpresa_)
        return false;
    if (isExistEsquema(c)) {
        MSGALERT(MSG_YA_EXISTE + c, TITULO_ATENCION);
        return false;
    }
    // Read before creation because creaEmpresa runs on the same connection, with the full check
    // (lWithCheck true).
    const QString cAnterior = oConEmpresa_->cDatabase();
    WAITON(MSG_CREANDO + c, QStringLiteral("Por favor espere..."));
    const auto oIni = iniEmpresa(oConEmpresa_, esquema(c), true);
    const bool lOk = oIni->creaEmpresa();
    WAITOFF();
    // The session stays on the company it was working with.
    if (!cAnterior.isEmpty())
        oConEmpresa_->SelectDatabase(cAnterior);
    return lOk;
}

bool TGestionEmpresas::addEmpresaTabla(const QString& cCodigo, const QString& cDescripcion)
{
    return oConConfig_ && oConConfig_->exec(QStringLiteral("INSERT INTO empresa (empresa, nombreemp) VALUES ($1, $2)"),
                                             {TValor(cCodigo.trimmed().toUpper()), TValor(cDescripcion.trimmed())});
}

bool TGestionEmpresas::Nueva(QString& cCodigo)
{
    // The code is asked for and validated before the description is asked for. The schema is
    // created before its row is inserted, and cCodigo is written only when both succeed.
    QVariant v = QString();
    if (!MSGEDIT(MSG_NOMBRE, MSG_NOMBRE, v))
        return false;
    const QString c = v.toString().trimmed().toUpper();
    // Tested before codigoValido so that an empty answer gets its own message.
    if (c.isEmpty()) {
        MSGALERT(MSG_NOMBRE_VACIO, TITULO_ATENCION);
        return false;
    }
    if (!codigoValido(c)) {
        MSGALERT(MSG_NOMBRE_MALO + CARACTERES, TITULO_ATENCION);
        return false;
    }
    QVariant d = QString();
    if (!MSGEDIT(MSG_DESCRIPCION + c, MSG_DESCRIPCION + c, d))
        return false;
    if (!creaNuevaEmpresa(c))
        return false;
    if (!addEmpresaTabla(c, d.toString().left(30)))
        return false;
    cCodigo = c;
    return true;
}

bool TGestionEmpresas::setDescripcion(const QString& cCodigo, const QString& cDescripcion)
{
    if (!oConConfig_)
        return false;
    TQuery q(oConConfig_);
    // Matching on upper(empresa) finds rows stored in any case. No row changed gives false, which
    // modiName reports as a company deleted by someone else.
    if (!q.Query(QStringLiteral("UPDATE empresa SET nombreemp = $1 WHERE upper(empresa) = $2"),
                 {TValor(cDescripcion.trimmed().left(30)), TValor(cCodigo.trimmed().toUpper())}))
        return false;
    return q.nRowsAffected() > 0;
}

bool TGestionEmpresas::modiName(const QString& cCodigo, QString& cDescripcion)
{
    QVariant d = cDescripcion;
    const QString cTexto = MSG_MODIFIQUE + cCodigo.trimmed().toUpper();
    if (!MSGEDIT(cTexto, cTexto, d))
        return false;
    if (!setDescripcion(cCodigo, d.toString())) {
        MSGALERT(MSG_NO_EXISTE, TITULO_ATENCION);
        return false;
    }
    // Hands back the description as it was stored: trimmed and cut to 30 characters.
    cDescripcion = d.toString().trimmed().left(30);
    return true;
}

bool TGestionEmpresas::delEmpresaHD(const QString& cCodigo)
{
    if (!codigoValido(cCodigo) || !oConEmpresa_)
        return false;
    // DROP SCHEMA takes no parameters, so the name is built from a checked code and quoted.
    // CASCADE removes every object inside the schema.
    return oConEmpresa_->exec(QStringLiteral("DROP SCHEMA ") + identificador(esquema(cCodigo)) +
                              QStringLiteral(" CASCADE"));
}

bool TGestionEmpresas::delEmpresaTabla(const QString& cCodigo)
{
    return oConConfig_ && oConConfig_->exec(QStringLiteral("DELETE FROM empresa WHERE upper(empresa) = $1"),
                                            {TValor(cCodigo.trimmed().toUpper())});
}

bool TGestionEmpresas::del(const QString& cCodigo)
{
    const QString c = cCodigo.trimmed().toUpper();
    // Refusals come in a fixed order: the current company, then the default one, then an invalid
    // code, then a negative answer to the confirmation. The schema is dropped only if it exists.
    if (isEmpresaActual(c)) {
        MSGALERT(QStringLiteral("La empresa: ") + c + MSG_ES_ACTUAL, TITULO_ATENCION);
        return false;
    }
    if (c == TCatalogo::EMPRESA_DEFECTO) {
        MSGALERT(MSG_PRIMERA, TITULO_ATENCION);
        return false;
    }
    if (!codigoValido(c))
        return false;
    if (!MSGNOYES(MSG_CONFIRMA_BORRAR + c, TITULO_CONFIRMA))
        return false;
    if (isExistEsquema(c) && !delEmpresaHD(c)) {
        MSGALERT(MSG_NO_BORRADA + c, TITULO_ATENCION);
        return false;
    }
    // Its own query rather than delEmpresaTabla, so that a delete touching no row can be told
    // apart and reported.
    TQuery q(oConConfig_);
    if (!q.Query(QStringLiteral("DELETE FROM empresa WHERE upper(empresa) = $1"), {TValor(c)}) ||
        q.nRowsAffected() == 0) {
        MSGALERT(MSG_NO_EXISTE, TITULO_ATENCION);
        return false;
    }
    return true;
}

bool TGestionEmpresas::duplicar(const QString& cCodigo, QString* cNuevo)
{
    QString c;
    if (!Nueva(c))
        return false;
    // The new code is given back even when the copy then fails.
    if (cNuevo)
        *cNuevo = c;
    return copy(cCodigo, c);
}

QStringList TGestionEmpresas::tablasDe(const QString& cEsquema)
{
    return columna(oConEmpresa_,
                   QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = $1 "
                                  "AND table_type <> 'VIEW' ORDER BY table_name"),
                   {TValor(cEsquema)});
}

QStringList TGestionEmpresas::columnasDe(const QString& cEsquema, const QString& cTabla)
{
    return columna(oConEmpresa_,
                   QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = $1 "
                                  "AND table_name = $2 ORDER BY ordinal_position"),
                   {TValor(cEsquema), TValor(cTabla)});
}

bool TGestionEmpresas::copy(const QString& cDesde, const QString& cHasta)
{
    if (!codigoValido(cDesde) || !codigoValido(cHasta) || !oConEmpresa_)
        return false;
    const QString eDesde = esquema(cDesde);
    const QString eHasta = esquema(cHasta);
    const QStringList aOrigen = tablasDe(eDesde);
    QStringList aOrigenMin;
    for (const QString& t : aOrigen)
        aOrigenMin << t.toLower();
    QStringList aCopiar;
    QVariantList aFaltan;
    // The tables of the target drive the copy. Tables only in the source are ignored, and target
    // tables missing from the source are listed to the user.
    for (const QString& t : tablasDe(eHasta)) {
        if (aOrigenMin.contains(t.toLower()))
            aCopiar << t;
        else
            aFaltan << MSG_NO_EXISTE_DESTINO + t;
    }
    if (!aFaltan.isEmpty())
        WQOUT(aFaltan);

    WAITONMETER(QStringLiteral("Copiando datos desde la empresa: ") + cDesde.trimmed().toUpper() +
                    QStringLiteral(" a la: ") + cHasta.trimmed().toUpper(),
                TITULO_COPIA, qMax(1, static_cast<int>(aCopiar.size()) - 1));
    bool lTodo = true;
    int n = 0;
    // n advances only for tables that reach the copy step, so skipped "syslock" entries do not
    // move the meter.
    for (const QString& t : aCopiar) {
        if (t.compare(QStringLiteral("syslock"), Qt::CaseInsensitive) == 0)
            continue;
        UI().waitTitulo(QStringLiteral("Copiando datos de la tabla: ") + t.toUpper());
        UI().waitProgreso(n++);
        const QStringList aOrig = columnasDe(eDesde, t);
        QStringList aCols;
        // The copied columns are the target columns that also exist in the source, except id, so
        // the target assigns new ids. ORDER BY id keeps the source order.
        for (const QString& c : columnasDe(eHasta, t))
            if (c.compare(QStringLiteral("id"), Qt::CaseInsensitive) != 0 && aOrig.contains(c))
                aCols << identificador(c);
        if (aCols.isEmpty())
            continue;
        const QString cCols = aCols.join(u',');
        const QString cSql = QStringLiteral("INSERT INTO ") + identificador(eHasta) + u'.' + identificador(t) +
                             QStringLiteral(" (") + cCols + QStringLiteral(") SELECT ") + cCols +
                             QStringLiteral(" FROM ") + identificador(eDesde) + u'.' + identificador(t) +
                             QStringLiteral(" ORDER BY id");
        // A failed table marks the result false but the loop carries on. The closing message
        // appears either way.
        if (!oConEmpresa_->exec(cSql))
            lTodo = false;
    }
    WAITOFF();
    MSGINFO(MSG_FIN_COPIA, TITULO_ATENCION);
    return lTodo;
}

bool TGestionEmpresas::cambiaDeEmpresa(const QString& cCodigo, std::unique_ptr<TIniEmpresa>* oIni)
{
    const QString c = cCodigo.trimmed().toUpper();
    if (!codigoValido(c) || !oConEmpresa_)
        return false;
    // Already current: true at once, and oIni is left untouched.
    if (isEmpresaActual(c))
        return true;
    // The views of the current schema are dropped before the switch. A selection without the
    // structure check (lWithCheck false) follows, and oIni is filled only when it succeeds.
    oConEmpresa_->DelViews();
    auto o = iniEmpresa(oConEmpresa_, esquema(c), false);
    if (!o->selectDatabase())
        return false;
    if (oIni)
        *oIni = std::move(o);
    return true;
}
