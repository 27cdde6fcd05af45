/*
 * Task list and task card for the tareas table. Ttareas is the list: New opens a dataset and a
 * process, Create loads the users, and refresh rebuilds the title and reruns the query from the
 * filters (all users, own, others', label and the four state buttons), keeping the selected id.
 * The mark, the comments and deletion write straight to the row with bound statements.
 * TMantFichaTarea is the card, opened by abrirFicha through the user-interface port: abrir adds or
 * loads the row, set filters what a user may change, and grabar inserts or updates only the card's
 * columns. Labels live in tareasetiq and are handled by the static ETIQUETAS, ALTAETIQUETA and
 * BAJAETIQUETA.
 */
#include "clinic/Ttareas.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "clinic/TTextosClinica.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TProceso.h"
#include "db/TQuery.h"

using namespace clinica;

namespace {

const QString DLG_RTF_TAREA = QStringLiteral("rtf"); // the rich-text editor of the port

// Gives the character at position n of a situation mark when it is 0, 1 or 2; anything else, or a
// string too short, gives "0". For "21", n=1 gives "1"; for "2", n=1 gives "0".
QString digitoMarca(const QString& c, int n)
{
    const QChar d = c.size() > n ? c.at(n) : QChar(u' ');
    return d >= u'0' && d <= u'2' ? QString(d) : QStringLiteral("0");
}

// One bound UPDATE of some columns of a task, so that what others saved in
// the rest of the row stays; false after its message when the task is gone.
bool actualizarTarea(TPGconnection* oCon, long long nId, const QList<std::pair<QString, TValor>>& aCampos)
{
    QStringList aSet;
    QList<TValor> aParams;
    for (const auto& [cCampo, v] : aCampos) {
        aParams << v;
        // Placeholders are numbered as values are added, so the n-th column gets $n and the id
        // gets the next number. Two columns give "a = $1, b = $2 ... WHERE id = $3".
        aSet << QStringLiteral("%1 = $%2").arg(cCampo).arg(aParams.size());
    }
    aParams << TValor(nId);
    TQuery q(oCon);
    const QString cSql =
        QStringLiteral("UPDATE tareas SET %1 WHERE id = $%2").arg(aSet.join(QStringLiteral(", "))).arg(aParams.size());
    // A failed query returns false without the deleted-task message.
    if (!q.Query(cSql, aParams))
        return false;
    if (q.nRowsAffected() == 0) {
        MSGSTOP(TMySQLdataset::MSG_MODI_BORRADO, TIT_ERROR);
        return false;
    }
    return true;
}

// The list a, then the first column's texts, trimmed, without blanks or repeats.
QStringList anadirTextos(QStringList a, const TFilasClinica& f)
{
    for (const QList<TValor>& r : f.aFilas) {
        // The comparison is exact, so labels that differ only in case are both kept.
        const QString c = r.value(0).toTexto().trimmed();
        if (!c.isEmpty() && !a.contains(c))
            a << c;
    }
    return a;
}

TValor fechaOnula(const TValor& v)
{
    const QDate d = v.toFecha();
    // An invalid or empty date becomes a null value, so the column is written as NULL.
    return d.isValid() ? TValor(d) : TValor();
}

} // namespace

// ------------------------------------------------------------------ Ttareas

Ttareas::Ttareas(TPGconnection* c, TPGconnection* cConfig, const QString& cUsu, bool lAdmin)
    : oCon(c), oConConfig(cConfig), cUsuario(cUsu.trimmed()), isAdmin(lAdmin)
{
}

Ttareas::~Ttareas()
{
    // The process is ended only when New began one and a connection exists.
    oSQLtareas.reset();
    if (oProceso && oCon)
        TProceso::EndProceso(*oCon, oProceso);
}

bool Ttareas::New()
{
    if (!oCon)
        return false;
    oProceso = TProceso::BeginProceso(*oCon);
    oSQLtareas = std::make_unique<TMySQLdataset>(oCon, QStringLiteral("tareas"));
    return oSQLtareas->Open();
}

void Ttareas::Create()
{
    fillUsuarios();
    refresh();
}

void Ttareas::fillUsuarios()
{
    aUsuarios.clear();
    const TFilasClinica f = CONSULTACLINICA(
        oConConfig, QStringLiteral("SELECT usuario, nombreusu FROM usuario ORDER BY usuario"));
    // Each entry is the code, a space and the name. getNombreUsu takes the name back as the text
    // after the first space.
    for (const QList<TValor>& r : f.aFilas)
        aUsuarios << r.value(0).toTexto().trimmed() + u' ' + r.value(1).toTexto().trimmed();
}

QString Ttareas::getNombreUsu(const QString& cCodigo) const
{
    // An empty argument means the current user. The match is by code, ignoring case, and an
    // unknown code comes back as its own name.
    const QString c = cCodigo.isEmpty() ? cUsuario : cCodigo.trimmed();
    for (const QString& u : aUsuarios)
        if (getUsuario(u).compare(c, Qt::CaseInsensitive) == 0)
            return u.section(u' ', 1).trimmed();
    return c;
}

void Ttareas::refreshTitle()
{
    cTitle = TIT_TAREAS + getNombreUsu() + u')' + (isAdmin ? TXT_ADMIN : QString());
}

void Ttareas::refresh()
{
    refreshTitle();
    getTareasSQL();
}

QString Ttareas::condiciones(QList<TValor>* aParams) const
{
    QStringList a;
    // Each value is appended to aParams, and its placeholder is its position in that list, so the
    // numbers stay in step with the list passed to the query.
    auto p = [aParams](const TValor& v) {
        *aParams << v;
        return QStringLiteral("$%1").arg(aParams->size());
    };
    // Unless all users are shown, only tasks owned by the user or set for the user to review are
    // listed. The same $n appears twice in the text.
    if (!lVerTodos && !cUsuario.isEmpty()) {
        const QString n = p(TValor(cUsuario));
        a << QStringLiteral("(usuario = %1 OR usuariorevisar = %1)").arg(n);
    }
    if (!cEtiqueta.isEmpty())
        a << QStringLiteral("clietiqueta = ") + p(TValor(cEtiqueta));
    if (lSoloMias)
        a << QStringLiteral("usuario = ") + p(TValor(cUsuario));
    if (lSoloDemas)
        a << QStringLiteral("coalesce(usuario, '') <> ") + p(TValor(cUsuario));
    // A state button that is not pressed hides that state. With buttons 1 and 3 pressed, two
    // conditions filter out states 2 and 4.
    for (int n = 1; n <= 4; ++n)
        if (!aEstadoPulsado.at(n - 1))
            a << QStringLiteral("coalesce(btrim(estado), '') <> '%1'").arg(n);
    // With no conditions, the WHERE clause is left out.
    return a.isEmpty() ? QString() : QStringLiteral(" WHERE ") + a.join(QStringLiteral(" AND "));
}

void Ttareas::getTareasSQL()
{
    // The id selected before the query, so the same task is selected again when it is still in the
    // result. Otherwise the first row is selected, or none when the result is empty.
    const long long nIdAntes = getId();
    WAITON(MSG_BUSCANDO, TIT_ESPERE);
    QList<TValor> aParams;
    const QString cWhere = condiciones(&aParams);
    oFilas = CONSULTACLINICA(
        oCon,
        QStringLiteral("SELECT id, usuario, clietiqueta, estado, usuariorevisar, numfolio, falta, fcomienzo, frevision, "
                       "ffin, ishistorial, desctarea, situacion FROM tareas") +
            cWhere + QStringLiteral(" ORDER BY falta ASC, id ASC"),
        aParams);
    WAITOFF();
    const int nSel = oFilas.filaDeId(nIdAntes);
    showCountEstados();
    fillEtiquetasVisibles();
    setFilaSel(nSel >= 0 ? nSel : (oFilas.nFilas() > 0 ? 0 : -1));
}

void Ttareas::showCountEstados()
{
    aCuentas.fill(0);
    for (int i = 0; i < oFilas.nFilas(); ++i) {
        // States are stored as text. A value outside 1 to 4, or one that is not numeric (toInt
        // gives 0), is not counted, so nTotal can be below the number of rows.
        const int n = oFilas.valor(i, QStringLiteral("estado")).toTexto().trimmed().toInt();
        if (n >= 1 && n <= 4)
            ++aCuentas[n - 1];
    }
    nTotal = aCuentas[0] + aCuentas[1] + aCuentas[2] + aCuentas[3];
}

void Ttareas::fillEtiquetasVisibles()
{
    QList<TValor> aParams;
    // Uses the same filters as the list, so only labels of visible tasks are offered.
    const TFilasClinica f = CONSULTACLINICA(
        oCon, QStringLiteral("SELECT DISTINCT clietiqueta FROM tareas") + condiciones(&aParams) +
                  QStringLiteral(" ORDER BY clietiqueta ASC"),
        aParams);
    // Starts with an empty entry, meaning no label filter, before the labels found.
    aEtiquetasVisibles = anadirTextos({QString()}, f);
}

void Ttareas::verTodos(bool l)
{
    lVerTodos = l;
    refresh();
}

void Ttareas::verSoloMias(bool l)
{
    lSoloMias = l;
    // Own only and others' only exclude each other: setting one clears the other.
    if (l)
        lSoloDemas = false;
    refresh();
}

void Ttareas::verSoloDemas(bool l)
{
    lSoloDemas = l;
    if (l)
        lSoloMias = false;
    refresh();
}

void Ttareas::setEtiqueta(const QString& c)
{
    cEtiqueta = c.trimmed();
    refresh();
}

void Ttareas::setEstado(int n)
{
    if (n < 1 || n > 4)
        return;
    // Each call toggles that state's button. Numbers outside 1 to 4 do nothing.
    aEstadoPulsado[n - 1] = !aEstadoPulsado[n - 1];
    refresh();
}

void Ttareas::changeUsuario(const QString& cItem)
{
    const QString c = getUsuario(cItem);
    // Only an administrator may switch to another user's tasks, and an item without a code is
    // ignored.
    if (!isAdmin || c.isEmpty())
        return;
    cUsuario = c;
    refresh();
}

void Ttareas::setFilaSel(int nFila)
{
    // An index outside the rows is stored as -1, and showComentarios then resets the comments and
    // marks.
    nFilaSel = nFila >= 0 && nFila < oFilas.nFilas() ? nFila : -1;
    showComentarios();
}

long long Ttareas::getId() const
{
    return valorFila(QStringLiteral("id")).toDecimal().toLongLong();
}

TValor Ttareas::valorFila(const QString& cCampo) const
{
    return oFilas.valor(nFilaSel, cCampo);
}

void Ttareas::showComentarios()
{
    cComentarios.clear();
    // Defaults used when there is no task or it has vanished: mark "00" and the first radio item
    // in each group.
    cIconoSitActual = QStringLiteral("00");
    nItemNotifica = nItemPrioridad = 1;
    const long long nId = getId();
    if (nId <= 0)
        return;
    const TFilasClinica f = CONSULTACLINICA(
        oCon, QStringLiteral("SELECT comentarios, situacion FROM tareas WHERE id = $1"), {TValor(nId)});
    if (f.nFilas() == 0)
        return;
    cComentarios = f.valor(0, QStringLiteral("comentarios")).toBytes();
    // The stored situation goes through setNumIcono, so a malformed value reads as 0 digits. The
    // radio items are those digits plus one, from 1 to 3.
    cIconoSitActual = setNumIcono(f.valor(0, QStringLiteral("situacion")).toTexto(), -1, -1);
    nItemNotifica = digitoMarca(cIconoSitActual, 0).toInt() + 1;
    nItemPrioridad = digitoMarca(cIconoSitActual, 1).toInt() + 1;
}

bool Ttareas::editComentarios()
{
    if (!permiteCambios())
        return false;
    const long long nId = getId();
    // The loaded record must be this task itself; otherwise nothing is edited.
    if (nId <= 0 || !oSQLtareas || !oSQLtareas->LoadReg(nId) || oSQLtareas->Recno() != nId)
        return false;
    // The row is taken before the editor opens: a task held elsewhere is
    // refused at once, so nothing typed is lost.
    if (!oSQLtareas->lock())
        return false;
    // Read again under the lock: the comments as they are now.
    const TFilasClinica f = CONSULTACLINICA(
        oCon, QStringLiteral("SELECT comentarios FROM tareas WHERE id = $1"), {TValor(nId)});
    if (f.nFilas() == 0) {
        oSQLtareas->unLock();
        MSGSTOP(TMantFichaTarea::MSG_ELIMINADA, TIT_ERROR);
        return false;
    }
    QVariantMap d{{QStringLiteral("rtf"), f.valor(0, QStringLiteral("comentarios")).toBytes()},
                  {QStringLiteral("titulo"), valorFila(QStringLiteral("desctarea")).toTexto().trimmed()}};
    bool lOk = false;
    // Only a dialog result of 1 saves, and an empty text from the editor is stored as NULL.
    if (UI().dialogo(DLG_RTF_TAREA, d) == 1) {
        const QByteArray cRtf = d.value(QStringLiteral("rtf")).toByteArray();
        lOk = actualizarTarea(oCon, nId, {{QStringLiteral("comentarios"), cRtf.isEmpty() ? TValor() : TValor(cRtf)}});
    }
    // The lock is released whether or not anything was saved, and the comments are then read
    // again.
    oSQLtareas->unLock();
    showComentarios();
    return lOk;
}

QString Ttareas::setNumIcono(const QString& cSituacion, int nNotifica, int nPrioridad)
{
    // A value from 0 to 2 replaces that digit, while -1 keeps the digit in cSituacion. For "12",
    // with nNotifica 0 and nPrioridad -1, the result is "02".
    const QString n = nNotifica >= 0 && nNotifica <= 2 ? QString::number(nNotifica) : digitoMarca(cSituacion, 0);
    const QString p = nPrioridad >= 0 && nPrioridad <= 2 ? QString::number(nPrioridad) : digitoMarca(cSituacion, 1);
    return n + p;
}

int Ttareas::getNiconoSituacion(const QString& cSituacion)
{
    const QString c = setNumIcono(cSituacion, -1, -1);
    // The two digits give 0 to 8 as notify digit times 3 plus priority digit, so "21" gives 7, the
    // index used by imagenIcono.
    return c.at(0).digitValue() * 3 + c.at(1).digitValue();
}

QString Ttareas::imagenIcono(int n)
{
    static const QStringList a{QString(),
                               QStringLiteral("preferente_24x24"),
                               QStringLiteral("urgente_24x24"),
                               QStringLiteral("check_verde_24x24"),
                               QStringLiteral("preferente_verde_24x24"),
                               QStringLiteral("urgente_verde_24x24"),
                               QStringLiteral("check_gris_24x24"),
                               QStringLiteral("preferente_gris_24x24"),
                               QStringLiteral("urgente_gris_24x24")};
    // Index 0 has no image, and value() gives an empty string for any index outside 0 to 8.
    return a.value(n);
}

QString Ttareas::imagenUsuario(const QString& cCodigo)
{
    const QString c = cCodigo.trimmed();
    // Only these three codes have a picture; any other code gets none.
    if (c == u"001" || c == u"002" || c == u"003")
        return QStringLiteral("usu") + c + QStringLiteral("_24x24");
    return QString();
}

bool Ttareas::setRadioNotifica(int nItem)
{
    return grabarMarca(nItem, true);
}

bool Ttareas::setRadioPrioridad(int nItem)
{
    return grabarMarca(nItem, false);
}

bool Ttareas::grabarMarca(int nItem, bool lNotifica)
{
    if (!permiteCambios())
        return false;
    const long long nId = getId();
    if (nId <= 0 || nItem < 1 || nItem > 3)
        return false;
    // Item 1 to 3 becomes digit 0 to 2 in its group, and the other digit is kept from the mark
    // shown. For example, mark "10" with priority item 3 saves "12".
    const QString cMarca = lNotifica ? setNumIcono(cIconoSitActual, nItem - 1, -1)
                                     : setNumIcono(cIconoSitActual, -1, nItem - 1);
    // Written straight to the row without taking the dataset lock. The listed row is updated in
    // place instead of being queried again.
    if (!oCon->exec(QStringLiteral("UPDATE tareas SET situacion = $1 WHERE id = $2"), {TValor(cMarca), TValor(nId)}))
        return false;
    oFilas.setValor(nFilaSel, QStringLiteral("situacion"), TValor(cMarca));
    showComentarios();
    return true;
}

bool Ttareas::delTarea()
{
    if (!permiteCambios())
        return false;
    const long long nId = getId();
    if (nId <= 0)
        return false;
    if (valorFila(QStringLiteral("usuario")).toTexto().trimmed() != cUsuario) {
        MSGSTOP(MSG_OTRO_USUARIO, TIT_ERROR);
        return false;
    }
    if (!valorFila(QStringLiteral("usuariorevisar")).toTexto().trimmed().isEmpty()) {
        MSGSTOP(MSG_EN_REVISION, TIT_ERROR);
        return false;
    }
    if (!MSGNOYES(MSG_BORRAR + valorFila(QStringLiteral("desctarea")).toTexto().trimmed() + QStringLiteral(" ]"),
                  TIT_ELIJA))
        return false;
    // Checked again by the statement: a reviewer may have been set meanwhile.
    TQuery q(oCon);
    const bool lOk = q.Query(QStringLiteral("DELETE FROM tareas WHERE id = $1 AND usuario = $2 AND "
                                            "coalesce(btrim(usuariorevisar), '') = ''"),
                             {TValor(nId), TValor(cUsuario)});
    // A statement that ran but removed nothing means the row changed meanwhile. A statement that
    // failed shows no message here.
    const bool lBorrada = lOk && q.nRowsAffected() > 0;
    if (lOk && !lBorrada) {
        // Say what another user changed meanwhile: deleted, given to
        // someone else or put under review.
        QString cMsg = MSG_EN_REVISION;
        TQuery r(oCon);
        // If this query fails, the message stays the one for review.
        if (r.Query(QStringLiteral("SELECT usuario FROM tareas WHERE id = $1"), {TValor(nId)})) {
            if (r.nRows() == 0)
                cMsg = MSG_TAREA_BORRADA;
            else if (r.valor(0, 0).toTexto().trimmed() != cUsuario)
                cMsg = MSG_OTRO_USUARIO;
        }
        MSGSTOP(cMsg, TIT_ERROR);
    }
    // The list is queried again whatever happened, so it shows the current rows.
    refresh();
    return lBorrada;
}

bool Ttareas::newTarea()
{
    return permiteNueva() && abrirFicha(true, 0);
}

bool Ttareas::editTarea()
{
    const long long nId = getId();
    return permiteCambios() && nId > 0 && abrirFicha(false, nId);
}

bool Ttareas::abrirFicha(bool lAlta, long long nId)
{
    QVariantMap d{{QStringLiteral("alta"), lAlta},
                  {QStringLiteral("id"), nId},
                  {QStringLiteral("usuario"), cUsuario},
                  {QStringLiteral("admin"), isAdmin}};
    // The card gets the mode, the id, the user and the admin flag. Only a result of 1 counts as
    // saved and reloads the list.
    if (UI().dialogo(QStringLiteral("TFormTareasFicha"), d) != 1)
        return false;
    refresh();
    return true;
}

QStringList Ttareas::ETIQUETAS(TPGconnection* oCon)
{
    return anadirTextos(
        {}, CONSULTACLINICA(oCon, QStringLiteral("SELECT clietiqueta FROM tareasetiq ORDER BY clietiqueta, id")));
}

bool Ttareas::ALTAETIQUETA(TPGconnection* oCon, const QString& cTexto)
{
    // Labels are stored upper-case, cut to 20 characters and trimmed again after the cut, so "
    // urgent stuff " becomes "URGENT STUFF".
    const QString c = cTexto.trimmed().toUpper().left(20).trimmed();
    if (c.isEmpty())
        return false;
    TQuery q(oCon);
    // One statement: two users adding the same label cannot both add it.
    oCon->BeginTrans();
    oCon->bloquearClave(QStringLiteral("tareasetiq|") + oCon->cDatabase());
    // Inserts only when no stored label matches once the stored ones are upper-cased and trimmed.
    // A duplicate therefore affects 0 rows and raises the alert.
    const bool lOk = q.Query(QStringLiteral("INSERT INTO tareasetiq (clietiqueta) SELECT $1::text WHERE NOT EXISTS "
                                            "(SELECT 1 FROM tareasetiq WHERE upper(btrim(clietiqueta)) = $1::text)"),
                             {TValor(c)});
    const bool lAnadida = lOk && q.nRowsAffected() > 0;
    oCon->EndTrans();
    if (lOk && !lAnadida)
        MSGALERT(MSG_ETIQUETA_EXISTE, TIT_ATENCION_EXCLAMA);
    return lAnadida;
}

bool Ttareas::BAJAETIQUETA(TPGconnection* oCon, const QString& cEtiqueta)
{
    const QString c = cEtiqueta.trimmed();
    if (c.isEmpty())
        return false;
    TQuery q(oCon);
    // A label still used by any task is not deleted; the statement itself checks this.
    if (!q.Query(QStringLiteral("DELETE FROM tareasetiq WHERE btrim(clietiqueta) = $1 AND NOT EXISTS "
                                "(SELECT 1 FROM tareas WHERE btrim(clietiqueta) = $1)"),
                 {TValor(c)}))
        return false;
    if (q.nRowsAffected() > 0)
        return true;
    // When no row was removed, a count of 0 means the label is already gone; otherwise it is still
    // in use.
    const TFilasClinica f = CONSULTACLINICA(
        oCon, QStringLiteral("SELECT count(*) FROM tareasetiq WHERE btrim(clietiqueta) = $1"), {TValor(c)});
    if (f.valor(0, QStringLiteral("count")).toDecimal().toInt() == 0)
        MSGSTOP(MSG_ETIQUETA_BORRADA, TIT_ERROR);
    else
        MSGSTOP(MSG_ETIQUETA_USADA, TIT_BORRAR_ETIQUETA);
    return false;
}

// ----------------------------------------------------------- TMantFichaTarea

TMantFichaTarea::TMantFichaTarea(TPGconnection* c, const QString& cUsu, bool lAdmin, bool lNueva, long long n)
    : oCon(c), cUsuario(cUsu.trimmed()), isAdmin(lAdmin), lAlta(lNueva), nId(n)
{
    cTitulo = lAlta ? TIT_ALTA : TIT_EDICION;
}

TMantFichaTarea::~TMantFichaTarea()
{
    // Any edit left open is cancelled before the dataset is freed.
    cancelar();
    oSQLtareas.reset();
    if (oProceso && oCon)
        TProceso::EndProceso(*oCon, oProceso);
}

bool TMantFichaTarea::abrir()
{
    // Editing needs an id of 1 or more; a new task needs none.
    if (!oCon || (!lAlta && nId < 1))
        return false;
    oProceso = TProceso::BeginProceso(*oCon);
    oSQLtareas = std::make_unique<TMySQLdataset>(oCon, QStringLiteral("tareas"));
    if (!oSQLtareas->Open())
        return false;
    if (lAlta) {
        oSQLtareas->AddNew();
        // A new task starts with the current user, today's date, state 1, no reviewer or label,
        // and mark "00".
        oSQLtareas->setCampos({{QStringLiteral("usuario"), TValor(cUsuario)},
                               {QStringLiteral("falta"), TValor(TReloj::hoy())},
                               {QStringLiteral("estado"), TValor(QStringLiteral("1"))},
                               {QStringLiteral("usuariorevisar"), TValor(QString())},
                               {QStringLiteral("clietiqueta"), TValor(QString())},
                               {QStringLiteral("situacion"), TValor(QStringLiteral("00"))}});
        return true;
    }
    if (!oSQLtareas->LoadReg(nId) || oSQLtareas->Recno() != nId) {
        MSGSTOP(MSG_ELIMINADA, TIT_ERROR);
        return false;
    }
    // The row stays in edit mode until grabar or cancelar.
    return oSQLtareas->Edit();
}

TValor TMantFichaTarea::get(const QString& cCampo) const
{
    return oSQLtareas ? oSQLtareas->get(cCampo) : TValor();
}

void TMantFichaTarea::set(const QString& cCampo, const TValor& v)
{
    if (!oSQLtareas || !oSQLtareas->lEdit)
        return;
    // A new task is saved in state 1 with no reviewer; only an administrator
    // gives a task to another user.
    if (lAlta && (cCampo == u"estado" || cCampo == u"usuariorevisar"))
        return;
    if (cCampo == u"usuario" && !isAdmin)
        return;
    oSQLtareas->set(cCampo, v);
}

bool TMantFichaTarea::grabar()
{
    if (!oSQLtareas || !oSQLtareas->lEdit)
        return false;
    if (lAlta) {
        if (!oSQLtareas->Save(std::nullopt, true, true))
            return false;
        // The inserted row's id replaces the 0 that a new task was given.
        nId = oSQLtareas->Insert_Id();
        return true;
    }
    // Only the card's own columns: the mark and the comments are kept
    // elsewhere and may have changed while the card was open.
    auto texto = [this](const char* c) { return TValor(get(QString::fromLatin1(c)).toTexto().trimmed()); };
    // Text columns are trimmed, and dates that do not read as valid are written as NULL.
    if (!actualizarTarea(oCon, nId,
                         {{QStringLiteral("usuario"), texto("usuario")},
                          {QStringLiteral("desctarea"), texto("desctarea")},
                          {QStringLiteral("clietiqueta"), texto("clietiqueta")},
                          {QStringLiteral("estado"), texto("estado")},
                          {QStringLiteral("usuariorevisar"), texto("usuariorevisar")},
                          {QStringLiteral("falta"), fechaOnula(get(QStringLiteral("falta")))},
                          {QStringLiteral("ffin"), fechaOnula(get(QStringLiteral("ffin")))}}))
        return false;
    oSQLtareas->Cancel(); // leaves the row
    return true;
}

void TMantFichaTarea::cancelar()
{
    // Does nothing when not editing, so the destructor can call it even after a save.
    if (oSQLtareas && oSQLtareas->lEdit)
        oSQLtareas->Cancel();
}
