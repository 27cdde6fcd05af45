/*
 * A record page with a side bar of three option groups (start menu, browsing, editing) and a state
 * that decides which group shows. Each option checks the state and whether its item is enabled,
 * then runs the hooks that OnInitialize fills with defaults. It then moves the dataset, changes
 * the state and calls Select() to refresh. A snapshot of the input widgets taken when editing
 * begins decides whether cancelling must ask. Keys without Ctrl or Alt map to the options of the
 * current state.
 */
#include "ui/TfrmPadreFicha2.h"

#include "base/TInterfaz.h"
#include "ui/TBarraLateral.h"
#include "ui/TDatasetPagina.h"
#include "ui/TFinForm.h"
#include "ui/TFormPanel.h"
#include "ui/TIconos.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>
#include <QPainter>
#include <QToolButton>

// The permission is stored trimmed and upper-cased, so aplicarPermiso can compare it with single
// letters.
TfrmPadreFicha2::TfrmPadreFicha2(QTabWidget* oCarpeta, const QString& cPermisoMant)
    : TFormFolder(oCarpeta, QStringLiteral("Nuevo Proceso")), cPermiso(cPermisoMant.trimmed().toUpper())
{
}

TfrmPadreFicha2::~TfrmPadreFicha2()
{
    FINFORM(this);
    // The record panel points back into the page (its dataset, its hooks):
    // it ends while the page is still whole.
    oPanel = nullptr;
    qDeleteAll(findChildren<TFormPanel*>(Qt::FindDirectChildrenOnly));
}

void TfrmPadreFicha2::CreateForm()
{
    // The bar starts at the page's top-left; ajustarBarra later stretches its height to the page.
    oBarra = Colocar(new TBarraLateral(QStringLiteral("Ficha")), 0, 0, ANCHOBARRA, ALTOPAGINA - 40);
    // The group numbers kept here are what mostrarGrupo, item and itemPorTexto take later.
    nGrupoInicio = oBarra->addGrupo(QStringLiteral("   Menú Inicio"));
    connect(oBarra->addItem(nGrupoInicio, OPC_NUEVA, QStringLiteral("nuevo_24x24")), &QToolButton::clicked, this,
            &TfrmPadreFicha2::OpcionNueva);
    connect(oBarra->addItem(nGrupoInicio, OPC_BUSCAR, QStringLiteral("buscar_24x24")), &QToolButton::clicked, this,
            &TfrmPadreFicha2::OpcionBuscar);
    oBarra->addSeparador(nGrupoInicio);
    connect(oBarra->addItem(nGrupoInicio, OPC_SALIR, QStringLiteral("salir_24x24")), &QToolButton::clicked, this,
            &TfrmPadreFicha2::OpcionSalir);

    nGrupoConsulta = oBarra->addGrupo(QStringLiteral("Consultando"));
    connect(oBarra->addItem(nGrupoConsulta, OPC_SIGUIENTE, QStringLiteral("siguiente_24x24")), &QToolButton::clicked,
            this, &TfrmPadreFicha2::OpcionSiguiente);
    connect(oBarra->addItem(nGrupoConsulta, OPC_ANTERIOR, QStringLiteral("anterior_24x24")), &QToolButton::clicked,
            this, &TfrmPadreFicha2::OpcionAnterior);
    oBarra->addSeparador(nGrupoConsulta);
    connect(oBarra->addItem(nGrupoConsulta, OPC_MODIFICAR, QStringLiteral("modificar_24x24")), &QToolButton::clicked,
            this, &TfrmPadreFicha2::OpcionModificar);
    connect(oBarra->addItem(nGrupoConsulta, OPC_ELIMINAR, QStringLiteral("eliminar_24x24")), &QToolButton::clicked,
            this, &TfrmPadreFicha2::OpcionEliminar);
    oBarra->addSeparador(nGrupoConsulta);
    connect(oBarra->addItem(nGrupoConsulta, OPC_BUSCAR, QStringLiteral("buscar_24x24")), &QToolButton::clicked, this,
            &TfrmPadreFicha2::OpcionBuscar);
    connect(oBarra->addItem(nGrupoConsulta, OPC_VOLVER, QStringLiteral("volver_24x24")), &QToolButton::clicked, this,
            &TfrmPadreFicha2::OpcionVolver);

    nGrupoEdicion = oBarra->addGrupo(QStringLiteral("Editando"));
    connect(oBarra->addItem(nGrupoEdicion, OPC_GRABAR, QStringLiteral("guardar_24x24")), &QToolButton::clicked, this,
            &TfrmPadreFicha2::OpcionGrabar);
    oBarra->addSeparador(nGrupoEdicion);
    connect(oBarra->addItem(nGrupoEdicion, OPC_CANCELAR, QStringLiteral("cancelar_24x24")), &QToolButton::clicked,
            this, &TfrmPadreFicha2::OpcionCancelar);

    // The keyboard button never takes the focus, so pressing it leaves the focused edit where it
    // was.
    oBtnTeclado = Colocar(new QToolButton, (ANCHOBARRA - 48) / 2, ALTOPAGINA - 34, 48, 28);
    oBtnTeclado->setIcon(ICONO(QStringLiteral("teclado_blanco_36x20")));
    oBtnTeclado->setIconSize(QSize(36, 20));
    oBtnTeclado->setFocusPolicy(Qt::NoFocus);
    connect(oBtnTeclado, &QToolButton::clicked, this, [this] {
        // The focused widget is saved before the hook runs and refocused afterwards, in case
        // showing a keyboard moves the focus. The QPointer becomes null if that widget is
        // destroyed in the meantime.
        QPointer<QWidget> oFoco = QApplication::focusWidget();
        if (bTeclado)
            bTeclado(this);
        if (oFoco)
            oFoco->setFocus();
    });
}

void TfrmPadreFicha2::OnInitialize()
{
    // Visibility is set before ajustarBarra, which shortens the bar only while the button is
    // visible.
    oBtnTeclado->setVisible(lMostrarTeclado);
    ajustarBarra();
    // Missing hooks get defaults. The search and skip hooks do nothing and return false, the pre,
    // post and menu hooks allow every step, and the edit hook passes its flag through.
    auto siempre = [](TfrmPadreFicha2*, QTabWidget*) { return true; };
    auto menosUno = [](TfrmPadreFicha2*, QTabWidget*) { return false; };
    if (!bSkip)
        bSkip = menosUno;
    if (!bBuscar)
        bBuscar = menosUno;
    for (THook* h : {&bPreNew, &bPostNew, &bPreSave, &bPostSave, &bOnMenuInicio, &bOnMenuInicio2, &bOnMenuConsulta}) {
        if (!*h)
            *h = siempre;
    }
    if (!bOnEdit)
        bOnEdit = [](TfrmPadreFicha2*, bool l) { return l; };
    // lActivo is set only after the hooks and the first menu exist, so painting and showEvent's
    // query wait for them.
    aplicarPermiso();
    ConMutaMenuInicio();
    lActivo = true;
    Select();
}

void TfrmPadreFicha2::aplicarPermiso()
{
    // C disables new, modify and delete; M disables only new; N disables modify and delete; any
    // other value leaves all three enabled.
    const bool lC = cPermiso == u'C';
    const bool lM = cPermiso == u'M';
    const bool lN = cPermiso == u'N';
    // These positions are tied to the order of the addItem calls in CreateForm.
    oBarra->item(nGrupoInicio, 1)->setEnabled(!(lC || lM));  // "&Nueva Ficha"
    oBarra->item(nGrupoConsulta, 4)->setEnabled(!(lC || lN)); // "&Modificar"
    oBarra->item(nGrupoConsulta, 5)->setEnabled(!(lC || lN)); // "&Eliminar"
}

void TfrmPadreFicha2::setLEdit(bool l)
{
    // The edit hook may replace the flag; until OnInitialize sets a hook, the flag is taken as
    // given.
    lEdit_ = bOnEdit ? bOnEdit(this, l) : l;
}

QRect TfrmPadreFicha2::areaPanel() const
{
    return {ANCHOBARRA + 4, 0, ANCHOPAGINA - ANCHOBARRA - 4, ALTOPAGINA};
}

QToolButton* TfrmPadreFicha2::opcion(const QString& cTexto) const
{
    // Groups are searched in order, so a text in two groups, such as the search option, returns
    // the start group's button.
    for (int g : {nGrupoInicio, nGrupoConsulta, nGrupoEdicion}) {
        if (QToolButton* b = oBarra->itemPorTexto(g, cTexto))
            return b;
    }
    return nullptr;
}

bool TfrmPadreFicha2::opcionActiva(const QString& cTexto) const
{
    // Only the current state's group is searched, so an option that is enabled but sits in a
    // hidden group counts as inactive.
    const int nGrupo = lMenuInicio() ? nGrupoInicio : lConsulta() ? nGrupoConsulta : nGrupoEdicion;
    QToolButton* b = oBarra->itemPorTexto(nGrupo, cTexto);
    return b && b->isEnabled();
}

void TfrmPadreFicha2::ConMutaMenuInicio()
{
    nEstado = Estado::MenuInicio;
    SelectMenu();
}

void TfrmPadreFicha2::ConMutaConsulta()
{
    nEstado = Estado::Consulta;
    SelectMenu();
}

void TfrmPadreFicha2::ConMutaEdit()
{
    nEstado = Estado::Edicion;
    SelectMenu();
}

void TfrmPadreFicha2::SelectMenu()
{
    oBarra->mostrarGrupo(lMenuInicio() ? nGrupoInicio : lConsulta() ? nGrupoConsulta : nGrupoEdicion);
    if (lMenuInicio()) {
        // Entering the start menu blanks the record before the start hooks run, so they see an
        // empty record.
        if (oDataSet)
            oDataSet->blank();
        bOnMenuInicio(this, oFolder);
        bOnMenuInicio2(this, oFolder);
    } else if (lConsulta()) {
        bOnMenuConsulta(this, oFolder);
    }
}

void TfrmPadreFicha2::OpcionNueva()
{
    if (!lMenuInicio() || !opcionActiva(OPC_NUEVA))
        return;
    if (!bPreNew(this, oFolder))
        return;
    // A validation block left over from an earlier edit is cleared.
    lNoSaveByValids = false;
    setLEdit(true);
    lAppend = true;
    ConMutaEdit();
    Select();
    if (oDataSet)
        oDataSet->addNew();
    // The edit flag is set again after addNew, so the edit hook also sees it once the blank record
    // exists.
    setLEdit(true);
    bPostNew(this, oFolder);
    // The snapshot is taken after the post-new hook, so values that hook fills in do not count as
    // typed changes.
    aEstadoAlEditar_ = estadoEdicion();
}

void TfrmPadreFicha2::OpcionBuscar()
{
    // Searching needs records; with an empty table only the alert shows.
    if (oDataSet && oDataSet->hayRegistros())
        bBuscar(this, oFolder);
    else
        MSGALERT(MSG_BD_VACIA, TIT_OPCION_NO_PERMITIDA);
}

void TfrmPadreFicha2::OpcionSalir()
{
    // The folder is read before Close; once its last page is closed, the folder is hidden.
    QTabWidget* oCarpeta = oFolder;
    Close();
    if (oCarpeta && oCarpeta->count() == 0)
        oCarpeta->hide();
}

void TfrmPadreFicha2::OpcionSiguiente()
{
    if (oDataSet)
        oDataSet->skip(1);
    Select();
}

void TfrmPadreFicha2::OpcionAnterior()
{
    if (oDataSet)
        oDataSet->skip(-1);
    Select();
}

void TfrmPadreFicha2::OpcionModificar()
{
    if (!lConsulta() || !opcionActiva(OPC_MODIFICAR))
        return;
    // If the dataset refuses edit mode, the page stays in browsing.
    if (!oDataSet || !oDataSet->edit())
        return;
    lNoSaveByValids = false;
    setLEdit(true);
    lAppend = false;
    ConMutaEdit();
    Select();
    aEstadoAlEditar_ = estadoEdicion();
}

void TfrmPadreFicha2::OpcionEliminar()
{
    if (!lConsulta() || !opcionActiva(OPC_ELIMINAR) || !oDataSet)
        return;
    if (!MSGNOYES(MSG_BORRAR_FICHA, TIT_BORRAR_FICHA))
        return;
    // A failed delete refreshes the page without changing the state.
    if (!oDataSet->borrar()) {
        Select();
        return;
    }
    // If no record is left selected after the delete, the page returns to the start menu with a
    // blank record.
    if (oDataSet->sinSeleccion()) {
        oDataSet->blank();
        ConMutaMenuInicio();
    }
    Select();
}

void TfrmPadreFicha2::OpcionVolver()
{
    ConMutaMenuInicio();
    Select();
}

void TfrmPadreFicha2::OpcionGrabar()
{
    if (!lEditando())
        return;
    // While this flag is set, saving is refused with an alert; OpcionNueva and OpcionModificar
    // clear it.
    if (lNoSaveByValids) {
        MSGALERT(MSG_ERROR_EDICION, TIT_CONTROL_DATOS);
        return;
    }
    if (MSGYESNO(MSG_DESEA_GRABAR, TIT_PULSE_OPCION))
        EditaGrabar();
}

void TfrmPadreFicha2::OpcionCancelar()
{
    if (!lEditando())
        return;
    // Nothing typed since editing began: nothing to lose, nothing to ask.
    if (estadoEdicion() != aEstadoAlEditar_ && !MSGNOYES(MSG_CANCELAR_EDICION, TIT_ATENCION_PUNTOS))
        return;
    if (oDataSet)
        oDataSet->cancel();
    setLEdit(false);
    // A cancelled new record leaves nothing to browse, so the page returns to the start menu; a
    // cancelled change returns to browsing that record.
    if (lAppend) {
        lAppend = false;
        ConMutaMenuInicio();
    } else {
        ConMutaConsulta();
    }
    Select();
}

// Collects one string per input widget, in child order. A combo gives its index and text, for
// example "2|Madrid". A checkable button gives "1" or "0". An item view gives its size, such as
// "3x2", followed by all six cells. Two snapshots are equal only when every value and the widget
// order match.
QStringList TfrmPadreFicha2::estadoEdicion() const
{
    QStringList a;
    for (const QWidget* w : findChildren<QWidget*>()) {
        // The side bar's own buttons are skipped so their states never count as edits.
        if (oBarra && (w == oBarra || oBarra->isAncestorOf(w)))
            continue;
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            a << e->text();
        } else if (auto* t = qobject_cast<const QTextEdit*>(w)) {
            a << t->toPlainText();
        } else if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) {
            a << t->toPlainText();
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            a << QString::number(c->currentIndex()) + u'|' + c->currentText();
        } else if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
            a << s->text();
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) {
            a << (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (auto* v = qobject_cast<const QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            a << QString::number(m->rowCount()) + u'x' + QString::number(m->columnCount());
            for (int i = 0; i < m->rowCount(); ++i)
                for (int j = 0; j < m->columnCount(); ++j)
                    a << m->data(m->index(i, j)).toString();
        }
    }
    return a;
}

bool TfrmPadreFicha2::EditaGrabar()
{
    // The pre-save hook can veto the save; a veto or a failed save returns false and the page
    // stays in editing.
    if (!bPreSave(this, oFolder))
        return false;
    if (oDataSet && !oDataSet->save())
        return false;
    bPostSave(this, oFolder);
    if (!lAppend) {
        setLEdit(false);
        ConMutaConsulta();
        Select();
    } else {
        // A new record saved: another one starts at once.
        ConMutaMenuInicio();
        Select();
        // OpcionNueva returns at once unless the page is in the start menu, which is why the state
        // changes first.
        OpcionNueva();
    }
    return true;
}

bool TfrmPadreFicha2::ConsultaId(qint64 nId)
{
    // An id that is not found leaves the state and the page unchanged.
    if (!oDataSet || !oDataSet->irAId(nId))
        return false;
    ConMutaConsulta();
    Select();
    return true;
}

bool TfrmPadreFicha2::refreshConsulta()
{
    if (!lConsulta() || !oDataSet)
        return false;
    // Rereading happens only while browsing; in any other state, or without a dataset, it returns
    // false.
    return oDataSet->releer();
}

void TfrmPadreFicha2::Create()
{
    TFormFolder::Create();
    // The page showed while it was created, before its panel gave it a dataset.
    runConsultaFicha();
}

void TfrmPadreFicha2::runConsultaFicha()
{
    QString cTabla, cWhere;
    QList<TValor> aParams;
    // The provider fills in the table, the filter and its parameters, and returns false when
    // nothing is requested.
    if (!bFichaConsulta || !oDataSet || !bFichaConsulta(cTabla, cWhere, aParams))
        return;
    // A request for another table is ignored; " clientes" matches "CLIENTES" because both sides
    // are trimmed and case is ignored.
    if (cTabla.trimmed().compare(oDataSet->tabla().trimmed(), Qt::CaseInsensitive) != 0)
        return;
    if (oDataSet->localizar(cWhere, aParams)) {
        ConMutaConsulta();
        Select();
    }
}

void TfrmPadreFicha2::keyPressEvent(QKeyEvent* e)
{
    // With the bar disabled, or with Ctrl or Alt held, keys go to the base page untouched.
    if (!oBarra || !oBarra->isEnabled() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        TFormFolder::keyPressEvent(e);
        return;
    }
    const int k = e->key();
    bool lTratada = true;
    // The same letter means different things per state: N starts a new record in the start menu
    // but passes through while browsing.
    if (lMenuInicio()) {
        if (k == Qt::Key_N)
            OpcionNueva();
        else if (k == Qt::Key_B)
            OpcionBuscar();
        else if (k == Qt::Key_Escape)
            OpcionSalir();
        else
            lTratada = false;
    } else if (lConsulta()) {
        switch (k) {
        case Qt::Key_S:
            OpcionSiguiente();
            break;
        case Qt::Key_A:
            OpcionAnterior();
            break;
        case Qt::Key_M:
            OpcionModificar();
            break;
        case Qt::Key_E:
            OpcionEliminar();
            break;
        case Qt::Key_B:
            OpcionBuscar();
            break;
        case Qt::Key_Escape:
            OpcionVolver();
            break;
        default:
            lTratada = false;
        }
    } else {
        if (k == Qt::Key_F10) {
            // Taken here: passed on, the main window hands it back to the page,
            // which would ask to save the next new record at once.
            OpcionGrabar();
        } else if (k == Qt::Key_Escape) {
            OpcionCancelar();
        } else {
            lTratada = false;
        }
    }
    // Keys no state handles go to the base page.
    if (lTratada)
        e->accept();
    else
        TFormFolder::keyPressEvent(e);
}

void TfrmPadreFicha2::showEvent(QShowEvent* e)
{
    TFormFolder::showEvent(e);
    // The provider clears its request once it has been served.
    if (lActivo)
        runConsultaFicha();
}

void TfrmPadreFicha2::resizeEvent(QResizeEvent* e)
{
    TFormFolder::resizeEvent(e);
    ajustarBarra();
}

void TfrmPadreFicha2::ajustarBarra()
{
    if (!oBarra)
        return;
    oBarra->setFont(font()); // its style sheet keeps it from inheriting the page's
    // The side bar runs down the whole page, the keyboard button under it.
    const int nBoton = oBtnTeclado->isVisibleTo(this) ? oBtnTeclado->height() + 12 : 0;
    oBarra->setGeometry(oBarra->x(), oBarra->y(), oBarra->width(), height() - oBarra->y() - nBoton - 2);
    // The button sits 6 pixels above the page's bottom edge.
    oBtnTeclado->move(oBtnTeclado->x(), height() - oBtnTeclado->height() - 6);
}

void TfrmPadreFicha2::paintEvent(QPaintEvent* e)
{
    // Nothing shows until the page is ready.
    if (!lActivo) {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        return;
    }
    TFormFolder::paintEvent(e);
}
