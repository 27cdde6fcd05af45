/*
 * Answers the users-and-access screen from the grupos, usuario and accesos tables of the
 * configuration connection. Names are matched everywhere with upper(trim()) on both sides, so "abc
 * " and "ABC" are the same subject. Writes that touch several rows run between BeginTrans and
 * EndTrans, and only what EndTrans returns is reported. The permission tree borrows the TModulos
 * object to build the menu with its tab entries and read the subject's restriction rows, then puts
 * it back into executing mode. setPermiso turns one button press into accesos rows of kinds N, B
 * and P, the same kinds that tree reads.
 */
#include "shell/TMantUsuarios.h"

#include "base/TInterfaz.h"
#include "db/TGestionEmpresas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TModulos.h"
#include "shell/TUsuarios.h"

namespace {

// Line end used by every message text built here.
const QString kFin = QStringLiteral("\r\n");

// The column of accesos that names the subject.
QString columna(bool lGrupo)
{
    return lGrupo ? QStringLiteral("grupo") : QStringLiteral("usuario");
}

QString sinAmpersand(QString c)
{
    return c.remove(u'&').trimmed();
}

// "(1-2-3)" -> "(1-2)3", the form of the tab restrictions.
QString formaPestana(const QString& cId)
{
    const QString c = cId.trimmed();
    const qsizetype n = c.lastIndexOf(u'-');
    if (n < 0)
        return c;
    QString u = c.mid(n + 1);
    if (u.endsWith(u')'))
        u.chop(1);
    // This is the same rewrite accesosOFF applies to stored P rows, so a tab id and its stored
    // restriction compare equal.
    return c.left(n) + u')' + u.trimmed();
}

} // namespace

// None of the three pointers is owned here; with a null oModulos, arbolPermisos gives an empty
// tree and true.
TMantUsuarios::TMantUsuarios(TPGconnection* oConConfig, TModulos* oModulos, TPGconnection* oConEmpresa)
    : oCon_(oConConfig), oModulos_(oModulos), oConEmpresa_(oConEmpresa)
{
}

QString TMantUsuarios::textoGrupoAdmin(const QString& cGrupo, const QString& cFinal)
{
    return QStringLiteral("¡Grupo  <<< ") + cGrupo + QStringLiteral(" >>>  es el grupo administrador!") + kFin + cFinal;
}

QString TMantUsuarios::textoUsuarioAdmin(const QString& cUsuario)
{
    return QStringLiteral("¡Usuario  <<< ") + cUsuario + QStringLiteral(" >>>  es el administrador!") + kFin +
           NO_PUEDO_BORRARLO_SISTEMA;
}

QString TMantUsuarios::textoNoExiste(bool lGrupo, const QString& cNombre, const QString& cFinal)
{
    return (lGrupo ? QStringLiteral("¡Grupo NO EXISTE!") : QStringLiteral("¡Usuario NO EXISTE!")) + kFin +
           QStringLiteral("[ ") + cNombre + QStringLiteral(" ]") + kFin + cFinal;
}

QString TMantUsuarios::textoBorrar(bool lGrupo, const QString& cNombre)
{
    return QStringLiteral("¿Está usted seguro de borrar el ") +
           (lGrupo ? QStringLiteral("Grupo >> ") : QStringLiteral("Usuario >> ")) + cNombre +
           QStringLiteral(" << definitivamente?");
}

QString TMantUsuarios::textoGrupoConUsuarios(const QString& cGrupo)
{
    return QStringLiteral("¡Grupo  <<< ") + cGrupo + QStringLiteral(" >>>  contiene usuarios!") + kFin +
           QStringLiteral("No puedo borrarlo hasta que borre sus usuarios");
}

bool TMantUsuarios::existeGrupo(const QString& cGrupo) const
{
    TQuery q(oCon_);
    // True only when the query ran and found a row; a failed query reads as a missing group.
    return q.Query(QStringLiteral("SELECT 1 FROM grupos WHERE upper(trim(grupo)) = upper(trim($1)) LIMIT 1"),
                   {cGrupo}) &&
           q.nRows() > 0;
}

bool TMantUsuarios::existeUsuario(const QString& cUsuario) const
{
    TQuery q(oCon_);
    return q.Query(QStringLiteral("SELECT 1 FROM usuario WHERE upper(trim(usuario)) = upper(trim($1)) LIMIT 1"),
                   {cUsuario}) &&
           q.nRows() > 0;
}

QList<TNodoGrupo> TMantUsuarios::arbolGrupos() const
{
    QList<TNodoGrupo> a;
    TQuery g(oCon_);
    // Groups come ordered by name then id, so duplicate names each give a node. Users are matched
    // to a group by a case-insensitive compare of their trimmed group, and the user list is
    // scanned once per group.
    if (!g.Query(QStringLiteral("SELECT grupo, empresa FROM grupos ORDER BY grupo, id")))
        return a;
    TQuery u(oCon_);
    u.Query(QStringLiteral("SELECT usuario, nombreusu, grupo FROM usuario ORDER BY grupo, usuario, id"));
    for (int i = 0; i < g.nRows(); ++i) {
        TNodoGrupo n;
        n.cGrupo = g.valor(i, 0).toTexto().trimmed();
        n.cEmpresa = g.valor(i, 1).toTexto().trimmed();
        for (int k = 0; k < u.nRows(); ++k)
            if (u.valor(k, 2).toTexto().trimmed().compare(n.cGrupo, Qt::CaseInsensitive) == 0)
                n.aUsuarios << qMakePair(u.valor(k, 0).toTexto().trimmed(), u.valor(k, 1).toTexto().trimmed());
        a << n;
    }
    return a;
}

QString TMantUsuarios::empresaGrupo(const QString& cGrupo) const
{
    TQuery q(oCon_);
    // When a name is stored more than once, the oldest row (lowest id) decides.
    if (!q.Query(QStringLiteral("SELECT empresa FROM grupos WHERE upper(trim(grupo)) = upper(trim($1)) "
                                "ORDER BY id LIMIT 1"),
                 {cGrupo}) ||
        q.nRows() == 0)
        return QString();
    return q.valor(0, 0).toTexto().trimmed();
}

QString TMantUsuarios::empresaNodo(const QString& cNombre, bool lGrupo) const
{
    // Each failure has its own text: a missing group gives NO_ENCONTRADA, a missing user gives
    // SIN_USUARIO, and a user with TUsuarios::NINGUNA whose group is gone gives SIN_GRUPO.
    if (lGrupo)
        return existeGrupo(cNombre) ? empresaGrupo(cNombre) : NO_ENCONTRADA;
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT empresa, grupo FROM usuario WHERE upper(trim(usuario)) = upper(trim($1)) "
                                "ORDER BY id LIMIT 1"),
                 {cNombre}) ||
        q.nRows() == 0)
        return SIN_USUARIO;
    const QString cEmpresa = q.valor(0, 0).toTexto().trimmed();
    // A company of the user's own wins; otherwise the user enters with its group's company, shown
    // after "[Ninguna] - ".
    if (cEmpresa.toUpper() != TUsuarios::NINGUNA)
        return cEmpresa;
    const QString cGrupo = q.valor(0, 1).toTexto().trimmed();
    if (!existeGrupo(cGrupo))
        return SIN_GRUPO;
    return QStringLiteral("[Ninguna] - ") + empresaGrupo(cGrupo);
}

bool TMantUsuarios::arbolPermisos(const QString& cSujeto, bool lGrupo, QList<TNodoPermiso>* aNodos, QString* cError)
{
    aNodos->clear();
    if (!oModulos_)
        return true;
    // The building pass (lEjecuta false) adds one entry per screen tab, so the tree can show tabs;
    // the subject's rows are then read one kind at a time.
    oModulos_->Cargaopcs(false);
    const QList<TEntradaMenu> aMenu = oModulos_->aMenu;
    const QStringList aOFF = oModulos_->LoadOFF(cSujeto, lGrupo, QStringLiteral("N"));
    const QStringList aBtns = oModulos_->LoadOFF(cSujeto, lGrupo, QStringLiteral("B"));
    const QStringList aPest = oModulos_->LoadOFF(cSujeto, lGrupo, QStringLiteral("P"));
    // Returns oModulos to its executing menu; this also reloads the login user's own N and B
    // restrictions into it.
    oModulos_->Cargaopcs(true);
    oModulos_->lEjecuta = true;

    // aUltimoDeNivel[k] holds the node index of the last entry seen at level k+1, so a level-3
    // entry hangs from the latest level-2 node.
    QList<int> aUltimoDeNivel; // index of the last node of each level
    QString cAnterior;
    int n = 0;
    for (const TEntradaMenu& e : aMenu) {
        // Separators (blank captions) take no node and no number.
        if (e.cCaption.trimmed().isEmpty())
            continue;
        const int nNivel = NIVELOPCION(e.cId);
        TNodoPermiso p;
        p.nNumero = ++n;
        p.cId = e.cId.trimmed();
        p.cCaption = sinAmpersand(e.cCaption);
        p.lPestana = e.cCaption.startsWith(TModulos::PREFIJO_PESTANA);
        if (nNivel > 1) {
            // A level deeper than any open one, such as level 3 right after level 1, is malformed.
            // The error names the caption before it and the tree is emptied.
            if (aUltimoDeNivel.size() < nNivel - 1) {
                if (cError)
                    *cError = TModulos::MSG_ERROR_MENU + cAnterior;
                aNodos->clear();
                return false;
            }
            p.nPadre = aUltimoDeNivel.at(nNivel - 2);
        }
        bool lOFF = false;
        // Barred by an N row when the trimmed stored option equals the id.
        for (const QString& o : aOFF)
            lOFF = lOFF || o.trimmed() == p.cId;
        if (p.lPestana)
            lOFF = lOFF || aPest.contains(formaPestana(p.cId));
        // A bar hides any letter. Among letters C is tested before M and N, so a node with both C
        // and M rows shows picture 3.
        if (lOFF)
            p.nImagen = 2;
        else if (aBtns.contains(p.cId + u'C'))
            p.nImagen = 3;
        else if (aBtns.contains(p.cId + u'M'))
            p.nImagen = 4;
        else if (aBtns.contains(p.cId + u'N'))
            p.nImagen = 5;
        aNodos->append(p);
        // Truncating drops the deeper levels, so a later level-2 entry cannot hang from a level-3
        // node of an earlier branch.
        aUltimoDeNivel.resize(nNivel);
        aUltimoDeNivel[nNivel - 1] = static_cast<int>(aNodos->size()) - 1;
        cAnterior = e.cCaption;
    }
    return true;
}

bool TMantUsuarios::sujetoRestringible(const QString& cSujeto, bool lGrupo)
{
    return lGrupo ? TModulos::isGrupoPermitido(cSujeto) : TModulos::isUsuPermitido(cSujeto);
}

bool TMantUsuarios::letrasActivas(const QList<TNodoPermiso>& aNodos, int nNodo)
{
    // A tab gets no letters, and neither does a node with at least one child that is not a tab,
    // such as a popup with options. A leaf option whose only children are its tabs does get them.
    if (nNodo < 0 || nNodo >= aNodos.size() || aNodos.at(nNodo).lPestana)
        return false;
    for (const TNodoPermiso& p : aNodos)
        if (p.nPadre == nNodo && !p.lPestana)
            return false;
    return true;
}

int TMantUsuarios::setPermiso(const QString& cSujeto, bool lGrupo, const QString& cId, bool lPestana,
                              TPermiso ePermiso)
{
    // The administrator group and user never carry restrictions.
    if (!sujetoRestringible(cSujeto, lGrupo))
        return 0;
    const QString cCol = columna(lGrupo);
    // The condition shared by every statement below: $1 is the subject and $2 the option, both
    // compared trimmed.
    const QString cDonde = QStringLiteral(" WHERE upper(trim(") + cCol +
                           QStringLiteral(")) = upper(trim($1)) AND trim(opcion) = trim($2)");
    const QList<TValor> aClave{cSujeto, cId};
    // The subject goes in the group or the user column and the other column stays empty; N and P
    // rows carry a blank button letter.
    auto insertar = [&](const QString& cTipo, const QString& cLetra) {
        return oCon_->exec(QStringLiteral("INSERT INTO accesos (grupo, usuario, tipoacceso, opcion, tipoboton) "
                                          "VALUES ($1, $2, $3, $4, $5)"),
                           {lGrupo ? cSujeto.trimmed() : QString(), lGrupo ? QString() : cSujeto.trimmed(), cTipo,
                            cId.trimmed(), cLetra});
    };
    // The statements' own results are not read; the return value comes from EndTrans only.
    oCon_->BeginTrans();
    switch (ePermiso) {
    case TPermiso::Total:
        // Every row of the subject for the option, duplicates included.
        oCon_->exec(QStringLiteral("DELETE FROM accesos") + cDonde + QStringLiteral(" AND tipoacceso IN ('N','B','P')"),
                    aClave);
        break;
    case TPermiso::Ninguno: {
        // Pressing None on a node already barred by the matching kind changes nothing. Otherwise
        // every N, B and P row for the option is replaced by one N row (an option) or one P row (a
        // tab).
        TQuery q(oCon_);
        const bool lYa = q.Query(QStringLiteral("SELECT 1 FROM accesos") + cDonde +
                                     QStringLiteral(" AND tipoacceso = $3 LIMIT 1"),
                                 {cSujeto, cId, lPestana ? QStringLiteral("P") : QStringLiteral("N")}) &&
                         q.nRows() > 0;
        if (!lYa) {
            oCon_->exec(QStringLiteral("DELETE FROM accesos") + cDonde + QStringLiteral(" AND tipoacceso IN ('N','B','P')"),
                        aClave);
            insertar(lPestana ? QStringLiteral("P") : QStringLiteral("N"), QStringLiteral(" "));
        }
        break;
    }
    case TPermiso::Consultar:
    case TPermiso::Modificar:
    case TPermiso::Altas: {
        // Consultar, Modificar and Altas each store one B row, with letter C, M or N.
        const QString cLetra = ePermiso == TPermiso::Consultar   ? QStringLiteral("C")
                               : ePermiso == TPermiso::Modificar ? QStringLiteral("M")
                                                                 : QStringLiteral("N");
        // The option keeps one row: a barred one or one with another letter becomes this letter.
        oCon_->exec(QStringLiteral("DELETE FROM accesos") + cDonde + QStringLiteral(" AND tipoacceso IN ('N','B')"),
                    aClave);
        insertar(QStringLiteral("B"), cLetra);
        break;
    }
    }
    // The enum values equal the picture numbers of TNodoPermiso::nImagen, so Modificar returns 4
    // and the tree shows consult-and-modify.
    return oCon_->EndTrans() ? static_cast<int>(ePermiso) : 0;
}

QStringList TMantUsuarios::grupos() const
{
    QStringList a;
    TQuery q(oCon_);
    if (q.Query(QStringLiteral("SELECT grupo FROM grupos ORDER BY grupo, id")))
        for (int i = 0; i < q.nRows(); ++i)
            a << q.valor(i, 0).toTexto().trimmed();
    return a;
}

QStringList TMantUsuarios::empresas() const
{
    // NINGUNA always comes first. With a live company connection the codes come from
    // getEmpresasHD; otherwise they come from the companies table, trimmed and upper-cased.
    QStringList a{NINGUNA};
    TGestionEmpresas g(oCon_, oConEmpresa_);
    if (oConEmpresa_ && oConEmpresa_->lConnect()) {
        a << g.getEmpresasHD();
    } else {
        for (const auto& e : g.getEmpresasTabla())
            a << e.first.trimmed().toUpper();
    }
    return a;
}

bool TMantUsuarios::leerUsuario(const QString& cUsuario, TFichaUsuario* f) const
{
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT usuario, nombreusu, cargousu, tfnousu, grupo, empresa FROM usuario "
                                "WHERE upper(trim(usuario)) = upper(trim($1)) ORDER BY id LIMIT 1"),
                 {cUsuario}) ||
        q.nRows() == 0)
        return false;
    *f = TFichaUsuario();
    f->cUsuario = q.valor(0, 0).toTexto().trimmed();
    f->cNombre = q.valor(0, 1).toTexto().trimmed();
    f->cCargo = q.valor(0, 2).toTexto().trimmed();
    f->cTelefono = q.valor(0, 3).toTexto().trimmed();
    f->cGrupo = q.valor(0, 4).toTexto().trimmed();
    f->cEmpresa = q.valor(0, 5).toTexto().trimmed();
    return true;
}

bool TMantUsuarios::MantG(const QString& cGrupo) const
{
    // Any group but the administrator one passes without a message; for that group the message
    // shows and the answer is false.
    if (TModulos::isGrupoPermitido(cGrupo))
        return true;
    MSGSTOP(textoGrupoAdmin(cGrupo.trimmed(), NO_PUEDO_MODIFICAR), TITULO_ATENCION);
    return false;
}

bool TMantUsuarios::GrabaGrup(const QString& cGrupo, const QString& cEmpresa, bool lNuevo)
{
    const QString g = cGrupo.trimmed();
    if (g.isEmpty()) {
        MSGSTOP(MSG_SIN_NOMBRE_GRUPO, TITULO_ATENCION);
        return false;
    }
    // A new group needs a name not already stored in any case or spacing. A changed group must
    // pass MantG and still exist, and only its company is rewritten.
    if (lNuevo) {
        if (existeGrupo(g)) {
            MSGSTOP(MSG_GRUPO_EXISTE, TITULO_ATENCION);
            return false;
        }
        return oCon_->exec(QStringLiteral("INSERT INTO grupos (grupo, empresa) VALUES ($1, $2)"), {g, cEmpresa.trimmed()});
    }
    if (!MantG(g))
        return false;
    if (!existeGrupo(g)) {
        MSGSTOP(textoNoExiste(true, g, NO_PUEDO_MODIFICARLO), TITULO_ATENCION);
        return false;
    }
    return oCon_->exec(QStringLiteral("UPDATE grupos SET empresa = $2 WHERE upper(trim(grupo)) = upper(trim($1))"),
                       {g, cEmpresa.trimmed()});
}

bool TMantUsuarios::GrabaUsu(const TFichaUsuario& f, bool lNuevo)
{
    const QString u = f.cUsuario.trimmed();
    if (u.isEmpty()) {
        MSGSTOP(MSG_SIN_NOMBRE_USUARIO, TITULO_ATENCION);
        return false;
    }
    // A new user's name must be free, and its password is stored only as TUsuarios::hashClave
    // gives it.
    if (lNuevo) {
        if (existeUsuario(u)) {
            MSGSTOP(MSG_USUARIO_EXISTE, TITULO_ATENCION);
            return false;
        }
        return oCon_->exec(QStringLiteral("INSERT INTO usuario (usuario, clave, nombreusu, cargousu, tfnousu, grupo, "
                                          "empresa) VALUES ($1, $2, $3, $4, $5, $6, $7)"),
                           {u, TUsuarios::hashClave(f.cClave), f.cNombre.trimmed(), f.cCargo.trimmed(),
                            f.cTelefono.trimmed(), f.cGrupo.trimmed(), f.cEmpresa.trimmed()});
    }
    // A modified user must still exist; its stored row also supplies the administrator's kept name
    // and group.
    TFichaUsuario a;
    if (!leerUsuario(u, &a)) {
        MSGSTOP(textoNoExiste(false, u, NO_PUEDO_MODIFICARLO), TITULO_ATENCION);
        return false;
    }
    // The administrator keeps its full name and its group.
    const bool lAdmin = !TModulos::isUsuPermitido(u);
    const QString cNombre = lAdmin ? a.cNombre : f.cNombre.trimmed();
    const QString cGrupo = lAdmin ? a.cGrupo : f.cGrupo.trimmed();
    oCon_->BeginTrans();
    oCon_->exec(QStringLiteral("UPDATE usuario SET nombreusu = $2, cargousu = $3, tfnousu = $4, grupo = $5, "
                               "empresa = $6 WHERE upper(trim(usuario)) = upper(trim($1))"),
                {u, cNombre, f.cCargo.trimmed(), f.cTelefono.trimmed(), cGrupo, f.cEmpresa.trimmed()});
    // Only a typed password replaces the stored hash; a password of spaces alone counts as blank.
    if (!f.cClave.trimmed().isEmpty())
        oCon_->exec(QStringLiteral("UPDATE usuario SET clave = $2 WHERE upper(trim(usuario)) = upper(trim($1))"),
                    {u, TUsuarios::hashClave(f.cClave)});
    return oCon_->EndTrans();
}

bool TMantUsuarios::BorraGoU(const QString& cNombre, bool lGrupo)
{
    const QString c = cNombre.trimmed();
    // Checks run in this order: administrator refusal, confirmation, a group still holding users,
    // existence. Nothing is written until all of them pass.
    if (lGrupo && !TModulos::isGrupoPermitido(c)) {
        MSGSTOP(textoGrupoAdmin(c, NO_PUEDO_BORRARLO_SISTEMA), TITULO_ATENCION);
        return false;
    }
    if (!lGrupo && !TModulos::isUsuPermitido(c)) {
        MSGSTOP(textoUsuarioAdmin(c), TITULO_ATENCION);
        return false;
    }
    if (!MSGNOYES(textoBorrar(lGrupo, c), TITULO_BORRAR))
        return false;
    if (lGrupo) {
        TQuery q(oCon_);
        // Any user row naming the group, in any case or spacing, blocks the delete.
        if (q.Query(QStringLiteral("SELECT 1 FROM usuario WHERE upper(trim(grupo)) = upper(trim($1)) LIMIT 1"), {c}) &&
            q.nRows() > 0) {
            MSGSTOP(textoGrupoConUsuarios(c), TITULO_ATENCION);
            return false;
        }
    }
    if (lGrupo ? !existeGrupo(c) : !existeUsuario(c)) {
        MSGSTOP(textoNoExiste(lGrupo, c, NO_PUEDO_BORRARLO), TITULO_ATENCION);
        return false;
    }
    // The subject table and accesos name their column the same way (grupo or usuario), so one
    // column name serves both deletes.
    const QString cCol = columna(lGrupo);
    oCon_->BeginTrans();
    oCon_->exec(QStringLiteral("DELETE FROM ") + (lGrupo ? QStringLiteral("grupos") : QStringLiteral("usuario")) +
                    QStringLiteral(" WHERE upper(trim(") + cCol + QStringLiteral(")) = upper(trim($1))"),
                {c});
    // A later subject of the same name must not inherit these restrictions.
    oCon_->exec(QStringLiteral("DELETE FROM accesos WHERE upper(trim(") + cCol + QStringLiteral(")) = upper(trim($1))"),
                {c});
    return oCon_->EndTrans();
}
