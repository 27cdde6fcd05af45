/*
 * Builds the users-and-access editor and keeps its two trees in step. The group tree on the left
 * is rebuilt from TMantUsuarios' group list. Each change of its current item loads the permission
 * tree of that group or user on the right. cSujeto and lGrupo hold the selection, and aNodos holds
 * the flat list behind the permission tree; each permission item stores its index into aNodos, so
 * the buttons act on that list by index. Every saved change reloads the group tree, which restores
 * the previous selection by name, and activarBotones recomputes the enabled buttons after each
 * load or move.
 */
#include "shell/forms/TFormUsuarios.h"

#include "base/TInterfaz.h"
#include "shell/forms/TFormMantUsuario.h"
#include "shell/forms/TImagenesMenu.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Item data roles, all on column 0: the item's name, whether it is a group, and, on permission
// items only, the index into aNodos.
constexpr int kRolNombre = Qt::UserRole;
constexpr int kRolGrupo = Qt::UserRole + 1;
constexpr int kRolNodo = Qt::UserRole + 2;

// A two-column tree whose first column widens to its content, with 16-pixel icons to fit the
// group, user and permission pictures.
QTreeWidget* arbol(const QStringList& aCabeceras)
{
    auto* t = new QTreeWidget;
    t->setColumnCount(2);
    t->setHeaderLabels(aCabeceras);
    t->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    t->setIconSize(QSize(16, 16));
    return t;
}

} // namespace

// cPermiso is stored trimmed and upper case, so a letter given as " m " acts as "M" in
// activarBotones.
TFormUsuarios::TFormUsuarios(TMantUsuarios* oMant, const QString& cPermiso_, QWidget* oPadre)
    : TForm(oPadre, TITULO, 1000, 620), cPermiso(cPermiso_.trimmed().toUpper()), oMant_(oMant)
{
    Colocar(new QLabel(QStringLiteral(" Estructura de Grupos/Usuarios")), 10, 8, 440, 22)
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    oArbolGrupos = Colocar(arbol({QStringLiteral("Grupo / Usuario"), QStringLiteral("Nombre")}), 10, 32, 440, 480);
    oBtnGrupo = Colocar(new QPushButton(QStringLiteral("Grupo")), 10, 520, 104, 30);
    oBtnUsuario = Colocar(new QPushButton(QStringLiteral("Usuario")), 122, 520, 104, 30);
    oBtnModificar = Colocar(new QPushButton(QStringLiteral("Modificar")), 234, 520, 104, 30);
    oBtnBorrar = Colocar(new QPushButton(QStringLiteral("Borrar")), 346, 520, 104, 30);
    oBtnGrupo->setToolTip(QStringLiteral("Nuevo grupo"));
    oBtnUsuario->setToolTip(QStringLiteral("Nuevo usuario"));
    oLabelEmpresa = Colocar(new QLabel, 10, 558, 440, 22);

    oTituloPermisos = Colocar(new QLabel(QStringLiteral(" Permisos ")), 470, 8, 520, 22);
    oTituloPermisos->setStyleSheet(QStringLiteral("font-weight: bold;"));
    oArbolPermisos = Colocar(arbol({QStringLiteral("Nº"), QStringLiteral("Opción")}), 470, 32, 520, 480);
    // One entry per permission button: where to store the pointer, its text, its tooltip and the
    // permission it sets. The icon goes through imagenPermiso with the permission's value, the
    // same naming the permission tree uses for its node pictures.
    const struct {
        QPushButton** b;
        const char* cTexto;
        const char* cAyuda;
        TMantUsuarios::TPermiso e;
    } aBotones[] = {
        {&oBtnTotal, "Total", "Acceso Total", TMantUsuarios::TPermiso::Total},
        {&oBtnNinguno, "Ninguno", "Sin Acceso", TMantUsuarios::TPermiso::Ninguno},
        {&oBtnConsultar, "Consultar", "Sólo Consulta", TMantUsuarios::TPermiso::Consultar},
        {&oBtnModiPerm, "Modificar", "Sólo Consulta y Modificar", TMantUsuarios::TPermiso::Modificar},
        {&oBtnAltas, "Altas", "Sólo Consulta y Altas", TMantUsuarios::TPermiso::Altas},
    };
    // The five buttons sit side by side under the permission tree, 105 pixels apart from x = 470:
    // 470, 575, 680, 785 and 890.
    int x = 470;
    for (const auto& d : aBotones) {
        *d.b = Colocar(new QPushButton(QString::fromUtf8(d.cTexto)), x, 520, 98, 30);
        (*d.b)->setToolTip(QString::fromUtf8(d.cAyuda));
        (*d.b)->setIcon(ICONOMENU(imagenPermiso(static_cast<int>(d.e))));
        // The permission is copied into the lambda by value; capturing d would point into
        // aBotones, a local array that is gone once the constructor returns.
        const auto e = d.e;
        connect(*d.b, &QPushButton::clicked, this, [this, e] { pulsarPermiso(e); });
        x += 105;
    }
    BotonCancelar(890, 576, 100, 30)->setText(QStringLiteral("&Salir"));

    connect(oBtnGrupo, &QPushButton::clicked, this, &TFormUsuarios::nuevoGrupo);
    connect(oBtnUsuario, &QPushButton::clicked, this, &TFormUsuarios::nuevoUsuario);
    connect(oBtnModificar, &QPushButton::clicked, this, &TFormUsuarios::modificar);
    connect(oBtnBorrar, &QPushButton::clicked, this, &TFormUsuarios::borrar);
    // Only the new current item matters; while cargarGrupos refills the tree its signals are
    // blocked and it selects directly.
    connect(oArbolGrupos, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* n, QTreeWidgetItem*) { seleccionarSujeto(n); });
    connect(oArbolPermisos, &QTreeWidget::currentItemChanged, this, [this] { activarBotones(); });
    // Fills both trees before the dialog shows; with no groups both stay empty and the buttons
    // that need a selection are off.
    cargarGrupos();
}

void TFormUsuarios::cargarGrupos()
{
    // The selection is remembered before the tree is cleared, so after a save or delete the same
    // group or user is current again, matched regardless of case; a name that no longer exists
    // falls back to the first group.
    const QString cAntes = cSujeto;
    const bool lAntes = lGrupo;
    // Signals stay blocked while clearing and filling, so currentItemChanged does not load
    // permissions for every intermediate item.
    oArbolGrupos->blockSignals(true);
    oArbolGrupos->clear();
    QTreeWidgetItem* oElegir = nullptr;
    for (const TNodoGrupo& g : oMant_->arbolGrupos()) {
        auto* n = new QTreeWidgetItem(oArbolGrupos, {g.cGrupo});
        n->setIcon(0, ICONOMENU(QStringLiteral("grupo_16x16")));
        n->setData(0, kRolNombre, g.cGrupo);
        n->setData(0, kRolGrupo, true);
        // A group is matched only if the previous selection was a group, and a user only if it was
        // a user, so a group and a user with the same name are not confused.
        if (lAntes && g.cGrupo.compare(cAntes, Qt::CaseInsensitive) == 0)
            oElegir = n;
        for (const auto& u : g.aUsuarios) {
            auto* h = new QTreeWidgetItem(n, {u.first, u.second});
            h->setIcon(0, ICONOMENU(QStringLiteral("usuario_16x16")));
            h->setData(0, kRolNombre, u.first);
            h->setData(0, kRolGrupo, false);
            if (!lAntes && u.first.compare(cAntes, Qt::CaseInsensitive) == 0)
                oElegir = h;
        }
    }
    oArbolGrupos->expandAll();
    oArbolGrupos->blockSignals(false);
    if (!oElegir)
        oElegir = oArbolGrupos->topLevelItem(0);
    // setCurrentItem signals only when the item changes, so seleccionarSujeto is also called
    // directly to load the permissions in every case; an empty tree passes null, which clears the
    // selection.
    oArbolGrupos->setCurrentItem(oElegir);
    seleccionarSujeto(oElegir);
}

void TFormUsuarios::seleccionarSujeto(QTreeWidgetItem* n)
{
    // Null comes from an empty group tree: the subject, company label, permission tree and aNodos
    // are emptied, while lGrupo keeps its last value.
    if (!n) {
        cSujeto.clear();
        oLabelEmpresa->clear();
        oArbolPermisos->clear();
        aNodos.clear();
        activarBotones();
        return;
    }
    cSujeto = n->data(0, kRolNombre).toString();
    lGrupo = n->data(0, kRolGrupo).toBool();
    // empresaNodo answers for either kind of node, so the label shows the entry company of a group
    // or of a user.
    oLabelEmpresa->setText(QStringLiteral("Empresa de entrada: ") + oMant_->empresaNodo(cSujeto, lGrupo));
    oTituloPermisos->setText(QStringLiteral(" Permisos ") +
                             (lGrupo ? QStringLiteral("Grupo ") : QStringLiteral("Usuario ")) + cSujeto);
    cargarPermisos();
}

void TFormUsuarios::cargarPermisos()
{
    // The tree is cleared first, so a failed read leaves it empty and the buttons are recomputed
    // with no current node.
    oArbolPermisos->clear();
    QString cError;
    if (!oMant_->arbolPermisos(cSujeto, lGrupo, &aNodos, &cError)) {
        MSGALERT(cError);
        activarBotones();
        return;
    }
    // aItems mirrors aNodos index for index, so a node's nPadre must name an earlier index
    // (negative means top level) and aItems.at(nPadre) is its parent's item. Example: nodes A(-1),
    // B(0), C(1) put A at the top, B under A and C under B.
    QList<QTreeWidgetItem*> aItems;
    for (int i = 0; i < aNodos.size(); ++i) {
        const TNodoPermiso& p = aNodos.at(i);
        const QStringList aTextos{u'(' + QString::number(p.nNumero) + u')', p.cCaption};
        auto* it = p.nPadre < 0 ? new QTreeWidgetItem(oArbolPermisos, aTextos)
                                : new QTreeWidgetItem(aItems.at(p.nPadre), aTextos);
        it->setIcon(0, ICONOMENU(imagenPermiso(p.nImagen)));
        // The index into aNodos, read back by activarBotones and pulsarPermiso.
        it->setData(0, kRolNodo, i);
        it->setToolTip(1, p.cId);
        aItems << it;
    }
    oArbolPermisos->expandAll();
    // Making the first node current fires currentItemChanged; the explicit activarBotones below
    // also covers an empty tree.
    if (!aItems.isEmpty())
        oArbolPermisos->setCurrentItem(aItems.first());
    activarBotones();
}

void TFormUsuarios::activarBotones()
{
    // The maintenance letter decides. "C" turns off every button. "M" turns off only Grupo and
    // Usuario. "N" turns off Modificar, Borrar and the permission buttons, but keeps Grupo and
    // Usuario. Any other letter, empty included, allows them all.
    const bool lConsulta = cPermiso == u"C";
    oBtnGrupo->setEnabled(!lConsulta && cPermiso != u"M");
    oBtnUsuario->setEnabled(oBtnGrupo->isEnabled());
    const bool lCambios = !lConsulta && cPermiso != u"N";
    oBtnModificar->setEnabled(lCambios && !cSujeto.isEmpty());
    oBtnBorrar->setEnabled(lCambios && !cSujeto.isEmpty());
    QTreeWidgetItem* it = oArbolPermisos->currentItem();
    // With no current permission item, n is -1, which turns every permission button off.
    const int n = it ? it->data(0, kRolNodo).toInt() : -1;
    // Total and Ninguno need a current node and a subject that TMantUsuarios lets be restricted;
    // the three lettered permissions also need letrasActivas for that node.
    const bool lNodo = lCambios && n >= 0 && TMantUsuarios::sujetoRestringible(cSujeto, lGrupo);
    oBtnTotal->setEnabled(lNodo);
    oBtnNinguno->setEnabled(lNodo);
    const bool lLetras = lNodo && TMantUsuarios::letrasActivas(aNodos, n);
    oBtnConsultar->setEnabled(lLetras);
    oBtnModiPerm->setEnabled(lLetras);
    oBtnAltas->setEnabled(lLetras);
}

void TFormUsuarios::pulsarPermiso(TMantUsuarios::TPermiso e)
{
    QTreeWidgetItem* it = oArbolPermisos->currentItem();
    // Returns quietly when there is no current item or subject; the index check below covers an
    // item whose index falls outside aNodos.
    if (!it || cSujeto.isEmpty())
        return;
    const int n = it->data(0, kRolNodo).toInt();
    if (n < 0 || n >= aNodos.size())
        return;
    // setPermiso returns the picture number of the node's new state; only a positive answer
    // updates aNodos and the icon, otherwise the tree keeps showing the old picture.
    const int nImagen = oMant_->setPermiso(cSujeto, lGrupo, aNodos.at(n).cId, aNodos.at(n).lPestana, e);
    if (nImagen > 0) {
        aNodos[n].nImagen = nImagen;
        it->setIcon(0, ICONOMENU(imagenPermiso(nImagen)));
    }
}

bool TFormUsuarios::editarGrupo(const QString& cGrupo, bool lNuevo)
{
    const QStringList aEmpresas = oMant_->empresas();
    // A new group starts with no company, and an existing one shows its stored entry company.
    TFormMantGrupo f(cGrupo, lNuevo ? QString() : oMant_->empresaGrupo(cGrupo), lNuevo, aEmpresas, this);
    if (f.Activate() != IDOK)
        return false;
    // An existing group keeps its name, so only the company from the dialog changes; a new group
    // takes the name typed.
    return oMant_->GrabaGrup(lNuevo ? f.cGrupo() : cGrupo, f.cEmpresa(), lNuevo);
}

bool TFormUsuarios::editarUsuario(const QString& cUsuario, bool lNuevo)
{
    TFichaUsuario a;
    // If an existing user cannot be read, the dialog still opens, with just the name filled in.
    if (!lNuevo && !oMant_->leerUsuario(cUsuario, &a))
        a.cUsuario = cUsuario;
    TFormMantUsuario f(a, lNuevo, oMant_->grupos(), oMant_->empresas(), this);
    if (f.Activate() != IDOK)
        return false;
    TFichaUsuario n = f.ficha();
    // The name of an existing user is forced back after the dialog, so editing cannot rename the
    // row being saved.
    if (!lNuevo)
        n.cUsuario = cUsuario;
    return oMant_->GrabaUsu(n, lNuevo);
}

void TFormUsuarios::nuevoGrupo()
{
    if (editarGrupo(QString(), true))
        cargarGrupos();
}

void TFormUsuarios::nuevoUsuario()
{
    if (editarUsuario(QString(), true))
        cargarGrupos();
}

void TFormUsuarios::modificar()
{
    if (cSujeto.isEmpty())
        return;
    if (lGrupo) {
        // MantG is asked before the group dialog opens; when it answers false, no dialog shows and
        // nothing reloads.
        if (oMant_->MantG(cSujeto) && editarGrupo(cSujeto, false))
            cargarGrupos();
    } else if (editarUsuario(cSujeto, false)) {
        cargarGrupos();
    }
}

void TFormUsuarios::borrar()
{
    // Only a delete that TMantUsuarios reports as done reloads the tree, which then falls back to
    // the first group.
    if (!cSujeto.isEmpty() && oMant_->BorraGoU(cSujeto, lGrupo))
        cargarGrupos();
}
