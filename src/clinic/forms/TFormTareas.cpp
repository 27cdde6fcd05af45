/*
 * Builds the task manager window over a Ttareas object, which does the filtering, counting and
 * editing; the form mirrors Ttareas's state in its controls. The layout has a header, the filters
 * (the user list and "see all" are visible to administrators only), four toggle state buttons with
 * their counts, and a splitter holding the task grid and the read-only rich-text comments. Below
 * these come notification and priority radio groups and the action buttons. Each user action calls
 * a Ttareas method and then refrescar, which writes the state back into the controls with
 * lCargando set, reloads the grid, restores the selection and calls refrescarSeleccion for the
 * comments and radio marks. lCargando keeps the toggled, cambiado and filaCambiada handlers from
 * reacting to these programmatic changes.
 */
#include "clinic/forms/TFormTareas.h"

#include "base/TDecimal.h"
#include "base/TFechas.h"
#include "base/TRutas.h"
#include "clinic/TTextosClinica.h"
#include "reports/TFuncionesDef.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TControl.h"
#include "ui/TFuentes.h"
#include "ui/TIconos.h"
#include "ui/TAnchoColumnas.h"
#include "ui/TRtf.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QPixmap>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// Index i holds the caption of state i + 1, matching setEstado(i + 1) and the Tareas_Estado icons.
const QStringList& textosEstados()
{
    static const QStringList a{QStringLiteral("Sin Empezar"), QStringLiteral("En curso"),
                               QStringLiteral("Revisar por..."), QStringLiteral("Finalizada")};
    return a;
}

// The look of a state picture: sunken with a black caption while its tasks
// are listed, flat with a grey caption while they are not.
void pintarEstado(QToolButton* b, bool lPulsado)
{
    b->setChecked(lPulsado);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, lPulsado ? QColor(Qt::black) : QColor(208, 210, 210));
    b->setPalette(p);
}

} // namespace

TFormTareas::TFormTareas(TPGconnection* oCon, TPGconnection* oConConfig, const QString& cUsuario, bool isAdmin,
                         const QString& cPermiso, QWidget* oPadre)
    : TForm(oPadre, QStringLiteral("Gestor de tareas"), ANCHOESTANDAR, ALTOESTANDAR),
      oTareas(oCon, oConConfig, cUsuario, isAdmin)
{
    // The permission is normalised before anything reads it through permiteNueva or permiteCambios
    // further down.
    oTareas.cPermiso = cPermiso.trimmed().toUpper();
    // New, fillUsuarios and refreshTitle run before the controls read cTitle and aUsuarios.
    oTareas.New();
    oTareas.fillUsuarios();
    oTareas.refreshTitle();

    oTitulo = Colocar(new QLabel(oTareas.cTitle), 0, 0, ANCHOESTANDAR, 36);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 14));
    oTitulo->setAutoFillBackground(true);
    QPalette pal = oTitulo->palette();
    pal.setColor(QPalette::Window, QColor(79, 121, 151));
    pal.setColor(QPalette::WindowText, Qt::white);
    oTitulo->setPalette(pal);
    // The date is set once, at construction.
    oFecha = Colocar(new QLabel(FLETRAS(TReloj::hoy())), 700, 42, 314, 24);
    oFecha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oLogo = Colocar(new QLabel, 830, 68, 184, 70);
    oLogo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The administrator's user list and "Ver todos los usuarios".
    auto* lUsuario = Colocar(new QLabel(QStringLiteral("Usuario:")), 8, 42, 60, 24);
    oUsuarios = Colocar(new TComboBox, 70, 42, 220, 24);
    oVerTodos = Colocar(new QCheckBox(QStringLiteral("Ver todos los usuarios")), 300, 42, 180, 24);
    // Non-administrators still get these controls and their connections; they are only hidden.
    for (QWidget* w : QList<QWidget*>{lUsuario, oUsuarios, oVerTodos})
        w->setVisible(isAdmin);
    Colocar(new QLabel(QStringLiteral("Etiqueta:")), 8, 72, 60, 24);
    oEtiquetas = Colocar(new TComboBox, 70, 72, 220, 24);
    oSoloMias = Colocar(new QCheckBox(QStringLiteral("Ver sólo mis Tareas")), 300, 72, 180, 24);
    oSoloDemas = Colocar(new QCheckBox(QStringLiteral("Ver sólo la de los demás")), 490, 72, 200, 24);

    // Buttons sit at x 8 + i·170 with their count labels at 122 + i·170; for i = 3 these are 518
    // and 632. All buttons start pressed, and refrescar repaints them from getEstado.
    for (int i = 0; i < 4; ++i) {
        auto* b = Colocar(new QToolButton, 8 + i * 170, 102, 110, 34);
        b->setText(textosEstados().at(i));
        b->setIcon(ICONO(QStringLiteral("Tareas_Estado%1").arg(i + 1)));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setCheckable(true);
        b->setAutoRaise(false);
        pintarEstado(b, true);
        // The button's own checked toggle is overwritten by refrescar, which repaints all four
        // buttons from Ttareas.
        connect(b, &QToolButton::clicked, this, [this, i] {
            oTareas.setEstado(i + 1);
            refrescar();
        });
        aBtnEstados << b;
        auto* l = Colocar(new QLabel, 122 + i * 170, 102, 50, 34);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        aCuentas << l;
    }
    oTotal = Colocar(new QLabel, 690, 102, 120, 34);
    oTotal->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));

    oSplitter = Colocar(new QSplitter(Qt::Horizontal), 8, 142, 1006, 396);
    oBrw = new TBrowse;
    oBrw->lLetrasAPagina = false;
    oSplitter->addWidget(oBrw);
    auto* oPanel = new QWidget;
    auto* lay = new QVBoxLayout(oPanel);
    lay->setContentsMargins(0, 0, 0, 0);
    oTituloComentarios = new QLabel(TXT_COMENTARIOS);
    oComentarios = new TRichEdit;
    oComentarios->setReadOnly(true);
    // Margins of 2.5 on each side of the text; the comments at 15/20 of their size.
    oComentarios->document()->setDocumentMargin(10);
    oComentarios->setZoom(15, 20);
    lay->addWidget(oTituloComentarios);
    lay->addWidget(oComentarios);
    oSplitter->addWidget(oPanel);
    // 700 + 306 fills the splitter's 1006 width.
    oSplitter->setSizes({700, 306});

    // Columns: the mark, the users' pictures, the label, the text, the state picture, the dates.
    TColumnaBrowse& cMarca = oBrw->AddColumn(QString(), QStringLiteral("situacion"), 28);
    // No text is shown; the situation appears only as an icon, and an empty icon name gives none.
    cMarca.bData = [](int) { return QVariant(); };
    cMarca.bRol = [this](int n, int nRol) -> QVariant {
        if (nRol != Qt::DecorationRole)
            return {};
        const QString c = Ttareas::imagenIcono(
            Ttareas::getNiconoSituacion(oTareas.oFilas.valor(n, QStringLiteral("situacion")).toTexto()));
        return c.isEmpty() ? QVariant() : QVariant(ICONO(c));
    };
    for (const auto& [cTitulo, cCampo] : {std::pair{"Usuario", "usuario"}, std::pair{"Revisar", "usuariorevisar"}}) {
        TColumnaBrowse& c = oBrw->AddColumn(QString::fromLatin1(cTitulo), QString::fromLatin1(cCampo), 64);
        const QString cC = QString::fromLatin1(cCampo);
        // A user without a picture shows the code.
        c.bData = [this, cC](int n) -> QVariant {
            const QString u = oTareas.oFilas.valor(n, cC).toTexto().trimmed();
            return Ttareas::imagenUsuario(u).isEmpty() ? QVariant(u) : QVariant();
        };
        c.bRol = [this, cC](int n, int nRol) -> QVariant {
            const QString cImg = Ttareas::imagenUsuario(oTareas.oFilas.valor(n, cC).toTexto());
            return nRol == Qt::DecorationRole && !cImg.isEmpty() ? QVariant(ICONO(cImg)) : QVariant();
        };
    }
    oBrw->AddColumn(QStringLiteral("Etiqueta"), QStringLiteral("clietiqueta"), 110);
    // The comments start visible, so the width is the one used beside them: 400 on a 1366-wide
    // screen and 640 on a 1920-wide one.
    oBrw->AddColumn(QStringLiteral("TAREA"), QStringLiteral("desctarea"), anchoColumnaTarea(anchoCliente(), true));
    TColumnaBrowse& cEstado = oBrw->AddColumn(QStringLiteral("Estado"), QStringLiteral("estado"), 52);
    cEstado.bData = [](int) { return QVariant(); };
    cEstado.bRol = [this](int n, int nRol) -> QVariant {
        // A state outside 1 to 4, including text that does not parse as a number (0), shows no
        // icon.
        const int e = oTareas.oFilas.valor(n, QStringLiteral("estado")).toTexto().trimmed().toInt();
        return nRol == Qt::DecorationRole && e >= 1 && e <= 4 ? QVariant(ICONO(QStringLiteral("Tareas_Estado%1").arg(e)))
                                                              : QVariant();
    };
    oBrw->AddColumn(QStringLiteral("Fecha Alta"), QStringLiteral("falta"), 80);
    oBrw->AddColumn(QStringLiteral("Fecha Fin"), QStringLiteral("ffin"), 80);
    oBrw->AddColumn(QStringLiteral("id"), QStringLiteral("id"), 40).lVisible = false;

    // The mark of the selected task.
    const QStringList aNotifica{QStringLiteral("Ninguna Notificación"), QStringLiteral("Notificar"),
                                QStringLiteral("Dar como leída")};
    const QStringList aPrioridad{QStringLiteral("Ninguna Prioridad"), QStringLiteral("Preferente"),
                                 QStringLiteral("Urgente")};
    oNotifica = new QButtonGroup(this);
    oPrioridad = new QButtonGroup(this);
    // Button ids 1 to 3 let refrescarSeleccion map nItemNotifica and nItemPrioridad straight onto
    // a button.
    for (int i = 0; i < 3; ++i) {
        auto* r = Colocar(new QRadioButton(aNotifica.at(i)), 8 + i * 160, 546, 156, 24);
        oNotifica->addButton(r, i + 1);
        auto* p = Colocar(new QRadioButton(aPrioridad.at(i)), 500 + i * 160, 546, 156, 24);
        oPrioridad->addButton(p, i + 1);
    }
    // The grid is repainted because the selected row's mark columns can change.
    connect(oNotifica, &QButtonGroup::idClicked, this, [this](int n) {
        oTareas.setRadioNotifica(n);
        oBrw->viewport()->update();
        refrescarSeleccion();
    });
    connect(oPrioridad, &QButtonGroup::idClicked, this, [this](int n) {
        oTareas.setRadioPrioridad(n);
        oBrw->viewport()->update();
        refrescarSeleccion();
    });

    oBtnNueva = Colocar(new QPushButton(ICONO(QStringLiteral("nuevo_24x24")), QStringLiteral("Nueva Tarea")), 8, 590,
                        150, 40);
    oBtnEditar = Colocar(new QPushButton(QStringLiteral("Editar Tarea")), 166, 590, 150, 40);
    oBtnEliminar = Colocar(new QPushButton(QStringLiteral("Eliminar Tarea")), 324, 590, 150, 40);
    oBtnRefrescar = Colocar(new QPushButton(QStringLiteral("Refrescar")), 482, 590, 130, 40);
    oBtnPantalla = Colocar(new QPushButton(QStringLiteral("Pant Completa")), 620, 590, 130, 40);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 884, 590, 130, 40);
    // Permissions are applied once, here.
    oBtnNueva->setEnabled(oTareas.permiteNueva());
    for (QWidget* w : QList<QWidget*>{oBtnEditar, oBtnEliminar})
        w->setEnabled(oTareas.permiteCambios());
    for (QAbstractButton* b : oNotifica->buttons() + oPrioridad->buttons())
        b->setEnabled(oTareas.permiteCambios());

    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    connect(oBtnNueva, &QPushButton::clicked, this, [this] {
        // The list is reloaded only when newTarea reports true; editTarea below follows the same
        // rule.
        if (oTareas.newTarea())
            refrescar();
    });
    connect(oBtnEditar, &QPushButton::clicked, this, [this] {
        if (oTareas.editTarea())
            refrescar();
    });
    connect(oBtnEliminar, &QPushButton::clicked, this, [this] {
        // The list is reloaded whatever delTarea did.
        oTareas.delTarea();
        refrescar();
    });
    connect(oBtnRefrescar, &QPushButton::clicked, this, [this] {
        oTareas.refresh();
        refrescar();
    });
    connect(oBtnPantalla, &QPushButton::clicked, this, &TFormTareas::pantallaCompleta);
    connect(oBrw, &TBrowse::filaCambiada, this, [this](int n) {
        // Ignores the row moves that refrescar itself causes, and a row that is already selected;
        // otherwise it converts the 1-based row to 0-based.
        if (lCargando || n - 1 == oTareas.nFilaSel)
            return;
        oTareas.setFilaSel(n - 1);
        refrescarSeleccion();
    });
    connect(oBrw, &QAbstractItemView::doubleClicked, this, [this] {
        if (oTareas.editComentarios())
            refrescarSeleccion();
    });
    // Mouse events of a scroll area arrive at its viewport, so the filter goes there rather than
    // on the edit.
    oComentarios->viewport()->installEventFilter(this);
    // A filter changed by the user (not while the window fills its controls) lists again.
    const auto filtrar = [this](const std::function<void()>& fCambio) {
        if (lCargando)
            return;
        fCambio();
        refrescar();
    };
    // The inner lambda captures l by reference, which holds because filtrar calls it before
    // returning.
    connect(oVerTodos, &QCheckBox::toggled, this, [this, filtrar](bool l) { filtrar([&] { oTareas.verTodos(l); }); });
    connect(oSoloMias, &QCheckBox::toggled, this,
            [this, filtrar](bool l) { filtrar([&] { oTareas.verSoloMias(l); }); });
    connect(oSoloDemas, &QCheckBox::toggled, this,
            [this, filtrar](bool l) { filtrar([&] { oTareas.verSoloDemas(l); }); });
    connect(oEtiquetas, &TComboBox::cambiado, this,
            [this, filtrar] { filtrar([this] { oTareas.setEtiqueta(oEtiquetas->currentText()); }); });
    connect(oUsuarios, &TComboBox::cambiado, this,
            [this, filtrar] { filtrar([this] { oTareas.changeUsuario(oUsuarios->currentText()); }); });

    // With lCargando set, selecting the entry does not call changeUsuario. When several entries
    // match cUsuario case-insensitively, the last one stays selected.
    lCargando = true;
    oUsuarios->SetItems(oTareas.aUsuarios);
    for (int i = 0; i < oTareas.aUsuarios.size(); ++i)
        if (Ttareas::getUsuario(oTareas.aUsuarios.at(i)).compare(oTareas.cUsuario, Qt::CaseInsensitive) == 0)
            oUsuarios->Select(i + 1);
    lCargando = false;
    oTareas.refresh();
    refrescar();
}

int TFormTareas::anchoColumnaTarea(int nAnchoCliente, bool lComentarios)
{
    // A 1366-wide screen gives 400 with comments and 600 without; 1600 or wider gives 640 either
    // way.
    if (nAnchoCliente < 1600)
        return lComentarios ? 400 : 600;
    return 640;
}

int TFormTareas::anchoCliente() const
{
    // screen() can be null before the window is shown, and with no primary screen either the width
    // is 0, which falls into the narrow widths.
    const QScreen* o = screen() ? screen() : QGuiApplication::primaryScreen();
    return o ? o->availableGeometry().width() : 0;
}

void TFormTareas::setLogo(const QString& cFichero)
{
    // A missing or unreadable file leaves the current logo in place; the picture is scaled to the
    // label's size at call time.
    if (!QFileInfo::exists(cFichero))
        return;
    const QPixmap px(cFichero);
    if (!px.isNull())
        oLogo->setPixmap(px.scaled(oLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool TFormTareas::eventFilter(QObject* o, QEvent* e)
{
    // A double click in the comments edits them, as on the list.
    if (o == oComentarios->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        if (oTareas.editComentarios())
            refrescarSeleccion();
        // The double click is consumed even when editComentarios returns false.
        return true;
    }
    return TForm::eventFilter(o, e);
}

void TFormTareas::refrescarEtiquetas()
{
    // The label that filters stays shown even when no listed task has it.
    const QString cActual = oTareas.cEtiqueta;
    QStringList a = oTareas.aEtiquetasVisibles;
    if (!cActual.isEmpty() && !a.contains(cActual))
        a << cActual;
    oEtiquetas->SetItems(a);
    // indexOf is 0-based and Select 1-based, hence +1.
    oEtiquetas->Select(int(a.indexOf(cActual)) + 1);
}

void TFormTareas::refrescar()
{
    // lCargando stays set while checkboxes, combos and the grid are filled, so their handlers
    // return early; it is cleared before setFilaSel syncs the model.
    lCargando = true;
    oTitulo->setText(oTareas.cTitle);
    oSoloMias->setChecked(oTareas.lSoloMias);
    oSoloDemas->setChecked(oTareas.lSoloDemas);
    oVerTodos->setChecked(oTareas.lVerTodos);
    for (int i = 0; i < 4; ++i) {
        pintarEstado(aBtnEstados.at(i), oTareas.getEstado(i + 1));
        // Counts are formatted with the "99,999" picture and trimmed of padding.
        aCuentas.at(i)->setText(TRANSFORMNUM(TDecimal(oTareas.aCuentas.at(i)), QStringLiteral("99,999")).trimmed());
    }
    oTotal->setText(QStringLiteral("Total:") + QString::number(oTareas.nTotal));
    refrescarEtiquetas();
    const int nSel = oTareas.nFilaSel;
    oBrw->setArray(oTareas.oFilas.aCampos, oTareas.oFilas.variantes());
    if (nSel >= 0 && nSel < oBrw->nLen())
        oBrw->GoTo(nSel + 1);
    lCargando = false;
    oTareas.setFilaSel(oBrw->nLen() > 0 ? oBrw->nAt() - 1 : -1);
    oBrw->setFocus();
    refrescarSeleccion();
}

void TFormTareas::refrescarSeleccion()
{
    oComentarios->setRtf(oTareas.cComentarios);
    // An id with no button (outside 1 to 3) changes no radio.
    if (QAbstractButton* b = oNotifica->button(oTareas.nItemNotifica))
        b->setChecked(true);
    if (QAbstractButton* b = oPrioridad->button(oTareas.nItemPrioridad))
        b->setChecked(true);
    oBrw->viewport()->update();
}

void TFormTareas::pantallaCompleta()
{
    lComentariosVisibles = !lComentariosVisibles;
    // The splitter sizes are saved when the comments are hidden, so they can be restored when the
    // comments are shown again.
    if (!lComentariosVisibles)
        aTamanosSplitter = oSplitter->sizes();
    oSplitter->widget(1)->setVisible(lComentariosVisibles);
    oTituloComentarios->setVisible(lComentariosVisibles);
    // The column number is 1-based and anything ≤ 0 is skipped, so aCols is indexed with nCol - 1.
    const int nCol = GETNUMCOLBRWCARGO(oBrw, QStringLiteral("desctarea"));
    if (nCol > 0) {
        // From the designed width of one look to the other's, keeping the
        // scale the window has given the list.
        int& nAncho = oBrw->aCols()[nCol - 1].nWidth;
        // On a 1366-wide screen, hiding the comments turns 400 into 400·600/400 = 600, and a width
        // the window had scaled to 440 becomes 660. At 1600 or wider both widths are 640, so
        // nothing changes.
        nAncho = qRound(double(nAncho) * anchoColumnaTarea(anchoCliente(), lComentariosVisibles) /
                        anchoColumnaTarea(anchoCliente(), !lComentariosVisibles));
        oBrw->aplicarColumnas();
    }
    // aTamanosSplitter is empty until the comments have been hidden once.
    if (lComentariosVisibles && !aTamanosSplitter.isEmpty())
        oSplitter->setSizes(aTamanosSplitter);
}
