/*
 * Builds and guards the menu of one program edition for the logged-in user. The constructor seeds
 * the administrator group and user. Cargaopcs fills aMenu from the edition's groups and loads the
 * user's N and B restriction rows, either for executing or, with lEjecuta false, with extra tab
 * entries for the user editor. CreaOmenu turns aMenu into a tree of TNodoMenu, greys barred
 * entries, and collects the barred actions and each action's letter, which isAccionPermitida and
 * letraAccion then answer. Create runs this once at start, and reloadMenu redoes it for another
 * user and hands the result to bMenuBar.
 */
#include "shell/TModulos.h"

#include "base/TInterfaz.h"
#include "db/TMotorEsquema.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TFmenus.h"

#include <QHash>

namespace {

QString sinAmpersand(const QString& c)
{
    QString r = c;
    return r.remove(u'&').trimmed();
}

// Trims only the right end, so leading spaces still count when isOpcionOFF compares ids.
QString recorteDerecho(const QString& c)
{
    qsizetype n = c.size();
    while (n > 0 && c.at(n - 1).isSpace())
        --n;
    return c.left(n);
}

// Letters of one action over all its entries: "C" wins; "M" and "N"
// together forbid new records and changes alike, which is "C".
QString combinarLetras(const QString& a, const QString& b)
{
    // Examples: ("", "M") gives "M", ("M", "M") gives "M", ("N", "") gives "N", and ("M", "N")
    // gives "C".
    if (a.isEmpty() || a == b)
        return b;
    if (b.isEmpty())
        return a;
    return QStringLiteral("C");
}

} // namespace

TModulos::TModulos(TPGconnection* oConConfig, const QString& cModulo) : oCon_(oConConfig)
{
    // Runs before any menu work; without a live configuration connection it does nothing and
    // returns false.
    checkUsuariosInicializado();
    for (const TEdicion& e : EDICIONES()) {
        aMod << e.cTitulo;
        aModInt << e.cCodigo;
    }
    cNombreModulo = cModulo.trimmed();
    // Loads the N, B and P restrictions of cUsuarioLogin into the three lists.
    LoadProteccion(cUsuarioLogin);
}

bool TModulos::esEdicion(const QString& cCodigo)
{
    return !TITULOEDICION(cCodigo.trimmed()).isEmpty();
}

bool TModulos::isGrupoPermitido(const QString& cGrupo)
{
    return cGrupo.trimmed().toUpper() != u"VANTORA";
}

bool TModulos::isUsuPermitido(const QString& cUsuario)
{
    return cUsuario.trimmed().toUpper() != u"ADMIN";
}

bool TModulos::checkUsuariosInicializado()
{
    if (!oCon_ || !oCon_->lConnect())
        return false;
    oCon_->BeginTrans();
    TQuery q(oCon_);
    // Terminals starting together on an empty server take turns here, as
    // they do for the schema check: one seeds, the others find the rows.
    q.Query(SQL_BLOQUEO_ESQUEMA, {oCon_->cDatabase()});
    // What earlier starts left twice goes (the catalogue's unique keys need it).
    oCon_->exec(QStringLiteral("DELETE FROM grupos g WHERE upper(trim(g.grupo)) = 'VANTORA' AND EXISTS "
                               "(SELECT 1 FROM grupos o WHERE upper(trim(o.grupo)) = 'VANTORA' AND o.id < g.id)"));
    // The same for the administrator user: every ADMIN row with an older one before it is removed.
    oCon_->exec(QStringLiteral("DELETE FROM usuario u WHERE upper(trim(u.usuario)) = 'ADMIN' AND EXISTS "
                               "(SELECT 1 FROM usuario o WHERE upper(trim(o.usuario)) = 'ADMIN' AND o.id < u.id)"));
    // Seeding happens only when no administrator group row is left, so a restart finds it and
    // inserts nothing; the same holds for the user below.
    if (q.Query(QStringLiteral("SELECT 1 FROM grupos WHERE upper(trim(grupo)) = 'VANTORA' LIMIT 1")) &&
        q.nRows() == 0)
        oCon_->exec(QStringLiteral("INSERT INTO grupos (grupo, empresa) VALUES ($1, 'EMPRESA')"),
                    {getGrupoDEFECTO()});
    if (q.Query(QStringLiteral("SELECT 1 FROM usuario WHERE upper(trim(usuario)) = 'ADMIN' LIMIT 1")) &&
        q.nRows() == 0) {
        // No password yet: an empty field, as the user editor keeps one.
        oCon_->exec(QStringLiteral("INSERT INTO usuario (usuario, nombreusu, empresa, grupo, clave) "
                                   "VALUES ('ADMIN', 'Administrador del Sistema', 'EMPRESA', $1, '')"),
                    {getGrupoDEFECTO()});
    }
    // The administrator user and group never carry restrictions.
    oCon_->exec(QStringLiteral("DELETE FROM accesos WHERE upper(trim(usuario)) = 'ADMIN'"));
    oCon_->exec(QStringLiteral("DELETE FROM accesos WHERE upper(trim(grupo)) = 'VANTORA'"));
    return oCon_->EndTrans();
}

namespace {

// The restrictions of kinds aTipos for a user (the rows of its group, then
// its own) or for a group, each kind's in the order they were stored, read
// with one statement.
QHash<QString, QStringList> accesosOFF(TPGconnection* oCon, const QString& cNombre, bool lGrupo,
                                       const QStringList& aTipos)
{
    // Gives an empty hash when there is no live connection or the query fails; value() on it then
    // gives empty lists.
    QHash<QString, QStringList> aPorTipo;
    if (!oCon || !oCon->lConnect())
        return aPorTipo;
    TQuery q(oCon);
    // $3 says the name is a group. For a user, g is the group of its oldest user row. That group's
    // rows come first (k = 1), then the user's own (k = 2), each ordered by id. A blank group or
    // user name selects nothing for that part.
    const QString cSql = QStringLiteral(
        "WITH g AS (SELECT CASE WHEN $3 THEN $1 ELSE (SELECT btrim(grupo) FROM usuario WHERE upper(trim(usuario)) = "
        "upper(trim($1)) ORDER BY id LIMIT 1) END AS grupo) "
        "SELECT a.tipoacceso, coalesce(a.opcion, ''), coalesce(a.tipoboton, '') FROM ("
        "SELECT 1 AS k, x.id, x.tipoacceso, x.opcion, x.tipoboton FROM accesos x, g WHERE btrim(g.grupo) <> '' AND "
        "upper(trim(x.grupo)) = upper(trim(g.grupo)) AND x.tipoacceso = ANY ($2::text[]) "
        "UNION ALL SELECT 2, x.id, x.tipoacceso, x.opcion, x.tipoboton FROM accesos x WHERE NOT $3 AND "
        "btrim($1) <> '' AND upper(trim(x.usuario)) = upper(trim($1)) AND x.tipoacceso = ANY ($2::text[])) AS a "
        "ORDER BY a.k, a.id");
    QStringList aLista;
    for (const QString& t : aTipos)
        aLista << u'"' + QString(t).remove(u'"').remove(u'\\') + u'"';
    if (!q.Query(cSql, {cNombre, QStringLiteral("{") + aLista.join(u',') + u'}', TValor(lGrupo)}))
        return aPorTipo;
    // Every asked kind gets a list, empty when no row has it; rows of other kinds are skipped.
    for (const QString& t : aTipos)
        aPorTipo.insert(t, {});
    for (int i = 0; i < q.nRows(); ++i) {
        const QString cTipo = q.valor(i, 0).toTexto();
        const auto it = aPorTipo.find(cTipo);
        if (it == aPorTipo.end())
            continue;
        const QString cOpcion = q.valor(i, 1).toTexto();
        // A tab row "(1-2-3)" is kept as "(1-2)3" and one with no dash is dropped. A B row becomes
        // option plus letter, as "(1-2)C", and an N row is kept untrimmed.
        if (cTipo == u"P") {
            const QString c = cOpcion.trimmed();
            const qsizetype n = c.lastIndexOf(u'-');
            if (n < 0)
                continue;
            QString cUltimo = c.mid(n + 1);
            cUltimo.chop(cUltimo.endsWith(u')') ? 1 : 0);
            *it << c.left(n) + u')' + cUltimo.trimmed();
        } else if (cTipo == u"B") {
            *it << cOpcion.trimmed() + q.valor(i, 2).toTexto().trimmed();
        } else {
            *it << cOpcion;
        }
    }
    return aPorTipo;
}

} // namespace

void TModulos::LoadProteccion(const QString& cNombre, bool lGrupo)
{
    const auto a = accesosOFF(oCon_, cNombre, lGrupo, {QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("P")});
    // Each list is replaced outright, so a kind with no rows clears what an earlier call left.
    aOpcionOFF = a.value(QStringLiteral("N"));
    aBtnsOFF = a.value(QStringLiteral("B"));
    aPestOFF = a.value(QStringLiteral("P"));
}

QStringList TModulos::LoadOFF(const QString& cNombre, bool lGrupo, const QString& cTipo)
{
    // Reads a single kind for any subject, leaving the login user's lists untouched.
    return accesosOFF(oCon_, cNombre, lGrupo, {cTipo}).value(cTipo);
}

void TModulos::Cargaopcs(bool lExecute)
{
    aMenu.clear();
    // lEjecuta is set before the build because CREAMENU reads it to decide whether tab entries are
    // added.
    lEjecuta = lExecute;
    QList<TGrupoMenu> aGrupos;
    GRUPOSEDICION(cNombreModulo, lTecnico, &aGrupos);
    for (const TGrupoMenu& g : aGrupos)
        CREAMENU(g);
    // Reads only N and B rows, always for the login user as a user; aPestOFF keeps what
    // LoadProteccion loaded.
    const auto a = accesosOFF(oCon_, cUsuarioLogin, false, {QStringLiteral("N"), QStringLiteral("B")});
    aOpcionOFF = a.value(QStringLiteral("N"));
    aBtnsOFF = a.value(QStringLiteral("B"));
}

void TModulos::CREAMENU(const TGrupoMenu& aEntradas)
{
    for (const TEntradaMenu& e : aEntradas) {
        aMenu << e;
        // Popups and entries without an action have no screen and so no tabs; the executing pass
        // adds no tabs at all.
        if (lEjecuta || e.lPopup || e.cAccion.isEmpty())
            continue;
        // Building pass: the tabs of the screen, for the user editor.
        const QStringList aPest = TFmenus::pestanas(e.cAccion);
        for (int n = 1; n <= aPest.size(); ++n) {
            TEntradaMenu p;
            // The tab id reopens the entry's id: for "(1-2)", the first two tabs get "(1-2-1)" and
            // "(1-2-2)".
            p.cId = e.cId.left(e.cId.size() - 1) + u'-' + QString::number(n) + u')';
            // The caption starts with PREFIJO_PESTANA, which is how the permission tree tells tabs
            // apart, padded to 15 characters before the tab's name.
            p.cCaption = (PREFIJO_PESTANA + QString::number(n)).leftJustified(15) + aPest.at(n - 1);
            aMenu << p;
        }
    }
}

void TModulos::CargaBmps()
{
    aBmpMenu = {
        {QStringLiteral("FArticuMini"), QStringLiteral("Articulo_16")},
        {QStringLiteral("Fichas"), QStringLiteral("Fichas_16x16")},
        {QStringLiteral("T.P.V."), QStringLiteral("tpv_16x16")},
        {QStringLiteral("Contabilidad"), QStringLiteral("Contabilidad_16x16")},
        {QStringLiteral("Ventas"), QStringLiteral("Ventas_16x16")},
        {QStringLiteral("Compras"), QStringLiteral("Compras_16x16")},
        {QStringLiteral("Cobros/Pagos"), QStringLiteral("CobrosPagos_Naranja_16x16")},
        {QStringLiteral("Fabrica"), QStringLiteral("fabrica_naranja_16x16")},
        {QStringLiteral("Trazabilidad"), QStringLiteral("trazabilidad_16x16")},
        {QStringLiteral("Informes"), QStringLiteral("Impresoranaranja_16x16")},
        {QStringLiteral("Utilidades"), QStringLiteral("utilidades_16x16")},
        {QStringLiteral("zorvwebshop"), QStringLiteral("carrito_16x16")},
        {QStringLiteral("Salir"), QStringLiteral("apagar_16x16")},
    };
}

QPair<bool, QString> TModulos::BuscaBmp(const QString& cNombre) const
{
    const QString c = cNombre.trimmed();
    for (const auto& p : aBmpMenu)
        if (p.first.compare(c, Qt::CaseInsensitive) == 0)
            return {true, p.second};
    return {false, QString()};
}

bool TModulos::isOpcionOFF(const QString& cId) const
{
    const QString c = recorteDerecho(cId);
    for (const QString& o : aOpcionOFF)
        if (recorteDerecho(o) == c)
            return true;
    return false;
}

QString TModulos::letraOpcion(const QString& cId) const
{
    const QString c = cId.trimmed();
    // Letters are tested in the order C, M, N, so a C row wins over the other two.
    for (const QString& cLetra : {QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("N")})
        if (aBtnsOFF.contains(c + cLetra))
            return cLetra;
    return QString();
}

bool TModulos::CreaOmenu(QString* cError)
{
    // Every output is reset first, so a failed build leaves an empty tree and no barred actions or
    // letters.
    aPermisosMantenimientos.clear();
    aAccionesOFF_.clear();
    aLetras_.clear();
    oMenu = TNodoMenu();

    // aAbiertos is the chain of open containers: new entries go into its last element, and a popup
    // pushes its own node.
    QList<TNodoMenu*> aAbiertos{&oMenu}; // the bar, then each open popup
    int nAnterior = 0;
    QString cAnterior;
    for (const TEntradaMenu& e : aMenu) {
        const int nNivel = NumNivel(e.cId);
        // A drop in level closes that many popups, so going from level 3 back to 1 pops two. A
        // drop larger than the number of open popups is malformed and empties the tree.
        if (nNivel < nAnterior && aAbiertos.size() > 1) {
            const int nBaja = nAnterior - nNivel;
            if (nBaja > aAbiertos.size() - 1) {
                if (cError)
                    *cError = MSG_ERROR_MENU + cAnterior;
                oMenu = TNodoMenu();
                return false;
            }
            for (int i = 0; i < nBaja; ++i)
                aAbiertos.removeLast();
        }
        TNodoMenu n;
        n.cId = e.cId;
        n.cCaption = e.cCaption;
        n.lPopup = e.lPopup;
        // There are four kinds of node. A blank caption is a separator. A barred entry keeps its
        // action but is inactive. An entry without an action takes its icon by caption. An action
        // takes its icon by action name and records its letter.
        if (e.cCaption.trimmed().isEmpty()) {
            n.lSeparador = true;
        } else if (isOpcionOFF(e.cId)) {
            n.lActivo = false;
            n.cAccion = e.cAccion;
            n.cImagen = BuscaBmp(sinAmpersand(e.cCaption)).second;
        } else if (e.cAccion.trimmed().isEmpty()) {
            n.cImagen = BuscaBmp(sinAmpersand(e.cCaption)).second;
        } else {
            n.cAccion = e.cAccion.trimmed();
            const QString cLetra = letraOpcion(e.cId);
            if (!cLetra.isEmpty())
                aPermisosMantenimientos << qMakePair(n.cAccion, cLetra);
            n.cImagen = BuscaBmp(n.cAccion).second;
        }
        aAbiertos.last()->aHijos << n;
        if (e.lPopup)
            aAbiertos << &aAbiertos.last()->aHijos.last();
        nAnterior = nNivel;
        cAnterior = e.cCaption;
    }

    // The actions out of reach: their entry, or a popup above it, is barred.
    std::function<void(const TNodoMenu&, bool)> barridos = [&](const TNodoMenu& n, bool lBajoBarrado) {
        // Inactivity flows down: every action under a barred popup is out of reach, even when its
        // own entry is not barred.
        const bool lBarrado = lBajoBarrado || !n.lActivo;
        if (!n.cAccion.isEmpty() && lBarrado)
            aAccionesOFF_.insert(n.cAccion.trimmed().toUpper());
        for (const TNodoMenu& h : n.aHijos)
            barridos(h, lBarrado);
    };
    barridos(oMenu, false);
    // Every entry of a barred action is shown barred too.
    std::function<void(TNodoMenu&)> apagar = [&](TNodoMenu& n) {
        // The same action may appear in several places; one barred occurrence greys them all.
        if (!n.cAccion.isEmpty() && aAccionesOFF_.contains(n.cAccion.trimmed().toUpper()))
            n.lActivo = false;
        for (TNodoMenu& h : n.aHijos)
            apagar(h);
    };
    apagar(oMenu);
    // Combines one letter per action over all its entries, keyed upper-case as letraAccion looks
    // it up.
    for (const auto& p : aPermisosMantenimientos) {
        const QString k = p.first.toUpper();
        aLetras_[k] = combinarLetras(aLetras_.value(k), p.second);
    }
    return true;
}

bool TModulos::isAccionPermitida(const QString& cAccion) const
{
    // The action is trimmed and upper-cased like the keys CreaOmenu stored.
    return !aAccionesOFF_.contains(cAccion.trimmed().toUpper());
}

QString TModulos::letraAccion(const QString& cAccion) const
{
    return aLetras_.value(cAccion.trimmed().toUpper());
}

bool TModulos::Create()
{
    cNombreModulo = cNombreModulo.trimmed();
    // An unknown edition code stops start-up with an alert.
    if (!esEdicion(cNombreModulo)) {
        MSGALERT(MSG_MODULO_ERRONEO, TITULO_MODULO_ERRONEO);
        return false;
    }
    cTituloModulo = TITULOEDICION(cNombreModulo);
    // The tree is built from the executing menu, without tab entries. Afterwards aMenu is rebuilt
    // with tabs for the user editor and lEjecuta is set back to true.
    Cargaopcs(true);
    CargaBmps();
    QString cError;
    if (!CreaOmenu(&cError)) {
        MSGALERT(cError);
        return false;
    }
    Cargaopcs(false);
    lEjecuta = true;
    return true;
}

void TModulos::reloadMenu(const QString& cUsuario)
{
    cUsuarioLogin = cUsuario.trimmed();
    // Without a bar callback, only the login name changes.
    if (!bMenuBar)
        return;
    Cargaopcs(true);
    QString cError;
    // On a malformed menu the alert shows, and the callback still receives the empty tree
    // CreaOmenu left.
    if (!CreaOmenu(&cError))
        MSGALERT(cError);
    bMenuBar(*this);
    Cargaopcs(false);
    lEjecuta = true;
}
