/*
 * Runs the family tree page of the process folder. CreateForm builds the tree, the side labels and
 * the buttons, enables the buttons by the permission letter, and loads the tree. Buttons and
 * letter keys both end in Nueva, Modificar and Eliminar. These ask oMant to do the work and, when
 * it reports success, reload the tree through refrescar with the affected family selected again.
 * Keys reach tecla through keyPressEvent, or through eventFilter when the tree holds the focus.
 * Every change of the current item redraws the side labels.
 */
#include "masterdata/forms/TFormFamilias.h"

#include "base/TDecimal.h"
#include "base/TInterfaz.h"
#include "masterdata/forms/TArbolFamilias.h"
#include "reports/TInformeSQL.h"
#include "shell/TPublic.h"
#include "ui/TFuentes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

// The letter is trimmed and upper-cased once, so " c" counts as "C" in the checks below.
TFormFamilias::TFormFamilias(QTabWidget* oFolder, TPGconnection* oCon, const QString& cPermiso_)
    : TFormFolder(oFolder, TITULO), oMant(oCon), cPermiso(cPermiso_.trimmed().toUpper()), oCon_(oCon)
{
}

void TFormFamilias::CreateForm()
{
    oArbol = Colocar(new QTreeWidget, 10, 10, 560, 614);
    oArbol->setHeaderHidden(true);
    // A tree uses letter keys itself; the filter gives them to tecla first.
    oArbol->installEventFilter(this);
    auto* l1 = Colocar(new QLabel(QStringLiteral("Rama:")), 584, 10, 420, 22);
    l1->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 9, true));
    oRama = Colocar(new QLabel, 584, 34, 420, 64);
    oRama->setWordWrap(true);
    oRama->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    oRama->setFrameShape(QFrame::StyledPanel);
    auto* l2 = Colocar(new QLabel(QStringLiteral("Comentario:")), 584, 106, 420, 22);
    l2->setFont(l1->font());
    oComenta = Colocar(new QLabel, 584, 130, 420, 120);
    oComenta->setWordWrap(true);
    oComenta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    oComenta->setFrameShape(QFrame::StyledPanel);
    auto* l3 = Colocar(new QLabel(QStringLiteral("Artículos de la familia:")), 584, 260, 200, 24);
    l3->setFont(l1->font());
    oArticulos = Colocar(new QLabel, 790, 260, 120, 24);
    oArticulos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    oBtnNueva = Colocar(new QPushButton(QStringLiteral("&Nueva familia  [N]")), 584, 310, 200, 34);
    oBtnSub = Colocar(new QPushButton(QStringLiteral("Nueva &Subfamilia  [S]")), 794, 310, 210, 34);
    oBtnModificar = Colocar(new QPushButton(QStringLiteral("&Modificar  [M]")), 584, 352, 200, 34);
    oBtnEliminar = Colocar(new QPushButton(QStringLiteral("&Eliminar  [E]")), 794, 352, 210, 34);
    oBtnImprimir = Colocar(new QPushButton(QStringLiteral("&Imprimir familias")), 584, 394, 200, 34);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir  [T]")), 794, 590, 210, 34);
    // The buttons take no focus, so focus stays on the tree and the letter keys keep passing
    // through the filter.
    for (QPushButton* b : {oBtnNueva, oBtnSub, oBtnModificar, oBtnEliminar, oBtnImprimir, oBtnSalir})
        b->setFocusPolicy(Qt::NoFocus);
    // Worked cases: "C" disables all four buttons. "M" disables new families but allows changes.
    // "N" allows new families but disables changes and deletion. An empty or any other letter
    // enables all four.
    const bool lNuevas = cPermiso != u"C" && cPermiso != u"M";
    const bool lCambios = cPermiso != u"C" && cPermiso != u"N";
    oBtnNueva->setEnabled(lNuevas);
    oBtnSub->setEnabled(lNuevas);
    oBtnModificar->setEnabled(lCambios);
    oBtnEliminar->setEnabled(lCambios);
    connect(oBtnNueva, &QPushButton::clicked, this, [this] { Nueva(false); });
    connect(oBtnSub, &QPushButton::clicked, this, [this] { Nueva(true); });
    connect(oBtnModificar, &QPushButton::clicked, this, &TFormFamilias::Modificar);
    connect(oBtnEliminar, &QPushButton::clicked, this, &TFormFamilias::Eliminar);
    connect(oBtnImprimir, &QPushButton::clicked, this, &TFormFamilias::Imprimir);
    connect(oBtnSalir, &QPushButton::clicked, this, &TFormFamilias::Salir);
    connect(oArbol, &QTreeWidget::currentItemChanged, this, [this] { mostrarSeleccion(); });
    refrescar();
    // Said when the page opens, not first when the user wants to print.
    if (!TInformeSQL::hayInformes(INFORME_FAMILIAS))
        MSGALERT(MSG_NO_ENCUENTRA + SQL_INFORME_FAMILIAS, TITULO_ATENCION);
}

QString TFormFamilias::familiaSeleccionada() const
{
    // With no tree yet or no current item, CODIGOITEM is given a null item.
    return CODIGOITEM(oArbol ? oArbol->currentItem() : nullptr);
}

void TFormFamilias::refrescar(const QString& cSeleccionar)
{
    // Reloads the whole tree, expands it and selects cSeleccionar. The labels are then redrawn
    // directly, so they are right even when no selection signal comes.
    LOADTREEFAMILIAS(oArbol, oCon_, true);
    oArbol->expandAll();
    SELECCIONAFAMILIA(oArbol, cSeleccionar);
    mostrarSeleccion();
}

void TFormFamilias::mostrarSeleccion()
{
    const QTreeWidgetItem* i = oArbol->currentItem();
    // No current item, as in an empty tree: the side labels are cleared.
    if (!i) {
        oRama->clear();
        oComenta->clear();
        oArticulos->clear();
        return;
    }
    const TFilaFamilia f = oMant.fila(CODIGOITEM(i));
    oRama->setText(TEXTORAMACOMPLETA(f, true));
    oComenta->setText(f.cComenta);
    // A negative count is shown as 0. The mask adds thousand separators, and the padding it leaves
    // is trimmed.
    const long long n = oMant.contarArticulos(f.cFamilia);
    oArticulos->setText(TRANSFORMNUM(TDecimal(n < 0 ? 0 : n), QStringLiteral("@E 999,999,999,999")).trimmed());
}

void TFormFamilias::Nueva(bool lSubfamilia)
{
    // Keys N and S reach this without the button, so the enabled state is checked here as well; a
    // disabled button blocks the key too.
    if (!oBtnNueva->isEnabled())
        return;
    // An empty result means nothing was created, and the tree is then left as it is.
    const QString c = oMant.nueva(familiaSeleccionada(), lSubfamilia);
    if (!c.isEmpty())
        refrescar(c);
}

void TFormFamilias::Modificar()
{
    const QString c = familiaSeleccionada();
    // The short-circuit order means modificar is never called without permission or without a
    // selected family.
    if (oBtnModificar->isEnabled() && !c.isEmpty() && oMant.modificar(c))
        refrescar(c);
}

void TFormFamilias::Eliminar()
{
    const QString c = familiaSeleccionada();
    // After a deletion the tree is reloaded with nothing to reselect, since the family is gone.
    if (oBtnEliminar->isEnabled() && !c.isEmpty() && oMant.borrar(c))
        refrescar();
}

void TFormFamilias::Imprimir()
{
    // oP is needed below to fetch the report data.
    if (!oP)
        return;
    // One message when the layout is missing: the runner below would add its own.
    if (!TInformeSQL::hayInformes(INFORME_FAMILIAS)) {
        MSGALERT(MSG_NO_ENCUENTRA + SQL_INFORME_FAMILIAS, TITULO_ATENCION);
        return;
    }
    TInformeSQL oInf(INFORME_FAMILIAS);
    if (oInf.aInformes.isEmpty())
        return;
    // The report runs only when the query returned a data set.
    auto oDatos = oP->getOmemFromQuery(SQL_INFORME_FAMILIAS, oCon_);
    if (oDatos)
        oInf.run(1, 0, oDatos.get());
}

void TFormFamilias::Salir()
{
    // The folder pointers are copied before Close, so nothing is read from this page after it
    // closes.
    TFolderResize* r = oFolderResize;
    QTabWidget* f = oFolder;
    Close();
    // No page left: the process folder goes away.
    if (r && f && f->count() == 0)
        r->hide();
}

bool TFormFamilias::tecla(int nTecla)
{
    // Returns true when the key was handled, so callers stop the event. T and Esc both close the
    // page.
    switch (nTecla) {
    case Qt::Key_N:
        Nueva(false);
        return true;
    case Qt::Key_S:
        Nueva(true);
        return true;
    case Qt::Key_M:
        Modificar();
        return true;
    case Qt::Key_E:
        Eliminar();
        return true;
    case Qt::Key_T:
    case Qt::Key_Escape:
        Salir();
        return true;
    default:
        return false;
    }
}

void TFormFamilias::keyPressEvent(QKeyEvent* e)
{
    // Only bare keys count, so Ctrl, Alt or Shift combinations, including the button mnemonics, go
    // on to the base class.
    if (e->modifiers() == Qt::NoModifier && tecla(e->key()))
        return;
    TFormFolder::keyPressEvent(e);
}

bool TFormFamilias::eventFilter(QObject* o, QEvent* e)
{
    // Only key presses on the tree are filtered; returning true keeps the key from the tree.
    if (o == oArbol && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() == Qt::NoModifier && tecla(k->key()))
            return true;
    }
    return TFormFolder::eventFilter(o, e);
}
