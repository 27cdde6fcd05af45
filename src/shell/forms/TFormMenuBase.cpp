/*
 * Builds the window shared by the editions' main windows and routes its menu, keys and clicks.
 * setMenu turns the menu tree of a TModulos into a Qt menu bar through CREAOMENUQT and keeps a
 * weak reference to it, so that later menu searches and the close rule follow whatever menu is
 * current. Options open as pages of oFolderProcesos, which stays hidden until a page exists and is
 * hidden again by its vaciada signal. An application-wide event filter watches keys for this
 * window, turning a lone Alt into F10 for the page and Alt+F5 into the SQL console. Keys that
 * reach the window itself go to the page in front, with a guard against loops.
 */
#include "shell/forms/TFormMenuBase.h"

#include "base/TInterfaz.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "shell/TRunInicioVantora.h"
#include "shell/forms/TImagenesMenu.h"
#include "shell/forms/TTecladoPantalla.h"
#include "ui/TFinForm.h"
#include "ui/TFormFolder.h"
#include "ui/TFuentes.h"

#include <QFrame>
#include "ui/TfrmPadreFicha2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace {

// Entries of the bar itself show their caption only; pictures go inside the popups.
void anadirNodo(QWidget* oContenedor, const TNodoMenu& n, const std::function<void(const QString&)>& bAccion,
                bool lBarra = false)
{
    // Each call adds exactly one action to the container: a separator, a submenu's action or a
    // plain item.
    if (n.lSeparador) {
        auto* s = new QAction(oContenedor);
        s->setSeparator(true);
        oContenedor->addAction(s);
        return;
    }
    const QString cCaption = n.cCaption.trimmed();
    if (n.lPopup) {
        auto* m = new QMenu(cCaption, oContenedor);
        if (!n.cImagen.isEmpty() && !lBarra)
            m->setIcon(ICONOMENU(n.cImagen));
        // A disabled popup is still built with all its children; it just cannot be opened.
        m->menuAction()->setEnabled(n.lActivo);
        // Children are always built with lBarra false, so only the bar's own entries lose their
        // pictures.
        for (const TNodoMenu& h : n.aHijos)
            anadirNodo(m, h, bAccion);
        oContenedor->addAction(m->menuAction());
        return;
    }
    auto* a = new QAction(lBarra ? QIcon() : ICONOMENU(n.cImagen), cCaption, oContenedor);
    a->setEnabled(n.lActivo);
    // The action text is kept in the item's data even when no handler is connected.
    a->setData(n.cAccion);
    // Only enabled items with an action call bAccion. The lambda holds its own copies of bAccion
    // and the action text, so it outlives this call.
    if (n.lActivo && !n.cAccion.isEmpty()) {
        const QString cAccion = n.cAccion;
        QObject::connect(a, &QAction::triggered, oContenedor, [bAccion, cAccion] { bAccion(cAccion); });
    }
    oContenedor->addAction(a);
}

// The terminal's status line: the whole text in its tooltip, and on the bar
// as much as fits, cut in the middle so that the edition at its end always
// shows (a fixed width cut it to "[DUZEDODERARI").
class TEtiquetaEstado : public QLabel {
public:
    void setCompleto(const QString& c)
    {
        cCompleto_ = c;
        setToolTip(c);
        ajustar();
    }
    QString completo() const { return cCompleto_; }
    // The small minimum lets the status bar shrink the label; the text is then elided instead of
    // pushing the footers out.
    QSize minimumSizeHint() const override { return {60, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override
    {
        // Asks for the full text width plus 8 pixels, which is 4 more than the elision margin
        // below.
        return {fontMetrics().horizontalAdvance(cCompleto_) + 8, QLabel::sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        ajustar();
    }

private:
    // Elides to the width less 4 pixels, never below 0. For example, at width 100 the text is cut
    // in the middle to fit 96 pixels.
    void ajustar() { setText(fontMetrics().elidedText(cCompleto_, Qt::ElideMiddle, qMax(0, width() - 4))); }
    QString cCompleto_;
};

QLabel* pie(const QColor& cFondo)
{
    auto* l = new QLabel;
    l->setFixedWidth(200);
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->setFont(FUENTE(QStringLiteral("Trebuchet MS"), 10));
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, cFondo);
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

} // namespace

QMenuBar* CREAOMENUQT(const TNodoMenu& oMenu, const std::function<void(const QString&)>& bAccion, QWidget* oPadre)
{
    auto* b = new QMenuBar(oPadre);
    // The root node itself adds nothing; each of its children becomes one entry of the bar.
    for (const TNodoMenu& n : oMenu.aHijos)
        anadirNodo(b, n, bAccion, true);
    return b;
}

TFormMenuBase::TFormMenuBase(int nAnchoIndicador, const QString& cFuenteFolder, QWidget* oPadre)
    : QMainWindow(oPadre)
{
    // No close box: the program ends through the menu.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setFont(FUENTE(QStringLiteral("Trebuchet MS"), 8));
    setMinimumSize(800, 600);
    resize(1024, 768);

    oPanel = new QWidget(this);
    oPanel->setAutoFillBackground(true);
    QPalette pal = oPanel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    oPanel->setPalette(pal);
    // The filter lets eventFilter place the window's parts through colocar whenever the client
    // area is resized.
    oPanel->installEventFilter(this);
    setCentralWidget(oPanel);

    oFolderProcesos = new TFolderProcesos(oPanel);
    oFolderProcesos->setFont(FUENTE(cFuenteFolder, 10, cFuenteFolder.contains(QStringLiteral("Semibold"))));
    // Pages lie on a white pane: the window's background does not show through them.
    // Tabs keep one width; a longer title widens its tab rather than being cut.
    oFolderProcesos->setStyleSheet(QStringLiteral(
        "QTabWidget::pane { background: white; border: none; border-top: 2px solid rgb(199,76,20); }"
        "QTabBar::tab { min-width: 150px; padding: 5px; }"));
    // The folder shows only once a page is opened, and FolderProcesosHide hides it again.
    oFolderProcesos->hide();
    oFolderResize = new TFolderResize(oPanel, oFolderProcesos);
    connect(oFolderProcesos, &QTabWidget::currentChanged, this, &TFormMenuBase::FolderProcesosChanging);
    connect(oFolderProcesos, &TFolderProcesos::vaciada, this, &TFormMenuBase::FolderProcesosHide);

    oStatusBar1 = new QStatusBar(this);
    oStatusBar1->setSizeGripEnabled(false);
    oStatusBar1->setFixedHeight(23);
    setStatusBar(oStatusBar1);
    auto* oTerminal = new QWidget;
    oTerminal->setMinimumWidth(120);
    auto* lay = new QHBoxLayout(oTerminal);
    lay->setContentsMargins(2, 0, 2, 0);
    lay->setSpacing(4);
    oIconoTerminal = new QLabel;
    oIconoTerminal->setPixmap(IMAGENMENU(QStringLiteral("16_Pantalla"), QSize(16, 16)));
    // This must stay a TEtiquetaEstado, because setEstado casts oItemTerminal back to that type.
    oItemTerminal = new TEtiquetaEstado;
    lay->addWidget(oIconoTerminal);
    lay->addWidget(oItemTerminal, 1);
    oStatusBar1->addWidget(oTerminal, 1);
    // The lock-key states cannot be read portably from here: the
    // indicators stay in place but hidden.
    for (auto** o : {&oIndicadorIns, &oIndicadorCaps, &oIndicadorNum}) {
        *o = new QLabel;
        (*o)->setFixedWidth(nAnchoIndicador);
        (*o)->hide();
        oStatusBar1->addWidget(*o);
    }
    oIndicadorIns->setText(QStringLiteral("INS"));
    oIndicadorCaps->setText(QStringLiteral("MAY"));
    oIndicadorNum->setText(QStringLiteral("NUM"));
    oLabelNombreUsu = pie(QColor(79, 121, 151));
    oTexto2 = pie(QColor(108, 117, 125));
    // Clicks on the footers are caught in eventFilter and run the handlers given to alPulsarPies.
    oLabelNombreUsu->installEventFilter(this);
    oTexto2->installEventFilter(this);
    oStatusBar1->addPermanentWidget(oLabelNombreUsu);
    oStatusBar1->addPermanentWidget(oTexto2);

    // The filter sees every event of the application; eventFilter keeps only the keys aimed at
    // widgets of this window.
    qApp->installEventFilter(this);
}

TFormMenuBase::~TFormMenuBase()
{
    FINFORM(this);
    // The application filter is removed and the menu's rebuild hook cleared here, because both
    // would otherwise call into this destroyed window.
    qApp->removeEventFilter(this);
    if (auto m = oModulos_.lock())
        m->bMenuBar = nullptr;
}

void TFormMenuBase::setPieEmpresa(const QString& c)
{
    oTexto2->setText(c);
}

void TFormMenuBase::setPieUsuario(const QString& c)
{
    oLabelNombreUsu->setText(c);
}

void TFormMenuBase::setEstado(const QString& c)
{
    static_cast<TEtiquetaEstado*>(oItemTerminal)->setCompleto(c);
}

void TFormMenuBase::alPulsarPies(std::function<void()> bEmpresa, std::function<void()> bUsuario)
{
    bEmpresa_ = std::move(bEmpresa);
    bUsuario_ = std::move(bUsuario);
}

bool TFormMenuBase::hayFichasAbiertas() const
{
    return oFolderProcesos->count() > 0;
}

void TFormMenuBase::tomarFoco()
{
    raise();
    activateWindow();
    setFocus();
}

void TFormMenuBase::cerrar()
{
    // Setting lSalir_ first makes closeEvent accept this close even when the menu offers "Salir".
    lSalir_ = true;
    cerrarTeclado();
    close();
}

void TFormMenuBase::closeEvent(QCloseEvent* e)
{
    // A close from the title bar or the system is refused while the menu has an enabled "Salir";
    // with none, any close is accepted.
    if (lSalir_ || !menuConSalir()) {
        cerrarTeclado();
        e->accept();
    } else {
        e->ignore();
    }
}

bool TFormMenuBase::menuConSalir() const
{
    return menuConAccion(QStringLiteral("Salir"));
}

bool TFormMenuBase::menuConAccion(const QString& cAccion) const
{
    const auto m = oModulos_.lock();
    // Without a live menu nothing is offered, so closeEvent then accepts any close.
    if (!m)
        return false;
    // Walks the tree depth first and stops at the first enabled node whose action matches without
    // case. Only that node's own lActivo is checked, not its parents'.
    std::function<bool(const TNodoMenu&)> buscar = [&](const TNodoMenu& n) {
        if (n.lActivo && n.cAccion.compare(cAccion, Qt::CaseInsensitive) == 0)
            return true;
        for (const TNodoMenu& h : n.aHijos)
            if (buscar(h))
                return true;
        return false;
    };
    return buscar(m->oMenu);
}

void TFormMenuBase::actualizarCierre()
{
    // Without a usable "Salir" (an edition with no menu, or "Salir" barred
    // to the user) the window keeps its close box: nobody is shut in.
    const bool lCierre = !menuConSalir();
    // Nothing changes when the close box already matches, which avoids hiding and showing the
    // window for nothing.
    if (windowFlags().testFlag(Qt::WindowCloseButtonHint) == lCierre)
        return;
    const bool lVisible = isVisible();
    const Qt::WindowStates e = windowState();
    // Changing the window flags hides a visible widget in Qt. The state, such as maximised, is
    // therefore saved before the change and restored before show().
    setWindowFlag(Qt::WindowCloseButtonHint, lCierre);
    if (lVisible) {
        setWindowState(e);
        show();
    }
}

void TFormMenuBase::setMenu(const std::shared_ptr<TModulos>& oModulos)
{
    // The previous menu stops rebuilding into this window; passing the same menu again keeps its
    // hook.
    if (auto m = oModulos_.lock(); m && m != oModulos)
        m->bMenuBar = nullptr;
    oModulos_ = oModulos;
    // A null menu only detaches it; the menu bar already set stays as it is.
    if (!oModulos)
        return;
    // Builds a new bar that replaces the old one, then refreshes the close box and calls
    // alCambiarMenu for subclasses.
    auto construir = [this](TModulos& m) {
        setMenuBar(CREAOMENUQT(m.oMenu, [this](const QString& a) { ejecutar(a); }, this));
        actualizarCierre();
        alCambiarMenu();
    };
    construir(*oModulos);
    // The builder is stored in the menu object so that a rebuild of the menu redraws this window's
    // bar. The destructor and the next setMenu clear it.
    oModulos->bMenuBar = construir;
}

bool TFormMenuBase::ejecutar(const QString& cAccion)
{
    TFmenus m(this);
    return m.run(cAccion);
}

QWidget* TFormMenuBase::paginaActual() const
{
    const int n = oFolderProcesos->currentIndex();
    if (n < 0 || n >= oFolderProcesos->count())
        return nullptr;
    return oFolderProcesos->widget(n);
}

void TFormMenuBase::FormKeyDown(int nTecla, Qt::KeyboardModifiers nFlags)
{
    QWidget* p = paginaActual();
    // lReenviando_ stops a loop when a page passes the key back up to this window while it is
    // being delivered.
    if (!p || lReenviando_)
        return;
    lReenviando_ = true;
    try {
        // The synthetic press goes straight to the page widget, not to its focused child.
        QKeyEvent ev(QEvent::KeyPress, nTecla, nFlags);
        QCoreApplication::sendEvent(p, &ev);
    } catch (...) {
        // The page's trouble is the page's: the window goes on.
    }
    // This line is reached even after a caught exception, so the guard never stays set.
    lReenviando_ = false;
}

void TFormMenuBase::keyPressEvent(QKeyEvent* e)
{
    QWidget* p = paginaActual();
    QWidget* f = QApplication::focusWidget();
    // A key that comes up from inside the page has been offered to it already.
    if (!p || (f && (f == p || p->isAncestorOf(f))) || lReenviando_) {
        e->ignore();
        return;
    }
    // Here the key came from outside the page, with no focus inside it, so it is sent to the page.
    FormKeyDown(e->key(), e->modifiers());
    e->accept();
}

bool TFormMenuBase::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    // Releases on either footer are consumed even when no handler has been set.
    if (t == QEvent::MouseButtonRelease && (o == oLabelNombreUsu || o == oTexto2)) {
        // Copies: a switch may replace the handlers while it runs.
        const auto b = o == oTexto2 ? bEmpresa_ : bUsuario_;
        if (b)
            b();
        return true;
    }
    // After colocar has placed the window's parts, the folder is resized through oFolderResize for
    // its current page. Returning false lets the panel still handle the resize.
    if (o == oPanel && t == QEvent::Resize) {
        colocar();
        if (oFolderProcesos->count() > 0)
            oFolderResize->select(oFolderProcesos->currentIndex());
        return false;
    }
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(o);
    // Keys of other windows, such as dialogs, pass through untouched.
    if (!w || w->window() != this)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Held-down repeats neither reset the lone-Alt flag nor trigger the console.
    if (k->isAutoRepeat())
        return false;
    if (t == QEvent::KeyPress) {
        // Every press sets the flag afresh, so only Alt pressed and released alone gives F10. For
        // example, Alt down, F down and both released gives nothing, while Alt down and up gives
        // F10.
        lAltSolo_ = k->key() == Qt::Key_Alt;
        // Alt+F5 belongs to the console, not to the page.
        return k->key() == Qt::Key_F5 && (k->modifiers() & Qt::AltModifier);
    }
    if (k->key() == Qt::Key_Alt && lAltSolo_) {
        // The menu key alone never opens the menu bar: it is F10 for the page.
        lAltSolo_ = false;
        FormKeyDown(Qt::Key_F10);
        return true;
    }
    // The console opens when F5 is released while Alt is held. The press was swallowed above, so
    // the page never sees it.
    if (k->key() == Qt::Key_F5 && (k->modifiers() & Qt::AltModifier)) {
        if (bConsolaSQL)
            bConsolaSQL(this);
        else
            MSGINFO(TFmenus::MSG_NO_DISPONIBLE, TITULO_ATENCION);
        return true;
    }
    return false;
}

void TFormMenuBase::cerrarTeclado()
{
    try {
        // A hook set by the program takes the place of ENDTECLADO.
        if (bCerrarTeclado)
            bCerrarTeclado();
        else
            ENDTECLADO();
    } catch (...) {
        // Nothing to undo: the keyboard is only a helper window.
    }
}

void TFormMenuBase::FolderProcesosChanging(int nNuevo)
{
    // An index of -1, or one out of range, gives no page.
    QWidget* p = nNuevo >= 0 && nNuevo < oFolderProcesos->count() ? oFolderProcesos->widget(nNuevo) : nullptr;
    try {
        // A record shown in "Consultando" is read again before it is seen.
        if (auto* f = qobject_cast<TfrmPadreFicha2*>(p))
            f->refreshConsulta();
        else if (p && p->metaObject()->indexOfMethod("refreshConsulta()") >= 0)
            QMetaObject::invokeMethod(p, "refreshConsulta");
    } catch (...) {
        // The page stays as it was; the change goes on.
    }
    cerrarTeclado();
}

void TFormMenuBase::FolderProcesosHide()
{
    oFolderProcesos->hide();
    cerrarTeclado();
    // Only the start-up's own main form asks oRunInicioVantora to refresh its main menu; any other
    // window just repaints.
    if (oP && oP->oRunInicioVantora && oP->oRunInicioVantora->oFormPrincipal.get() == this)
        oP->oRunInicioVantora->refreshMenuPrincipal();
    else
        update();
}

void TFormMenuBase::delCache(bool lInformes, bool lImagenes)
{
    if (oP)
        oP->delCache(lInformes, lImagenes);
}

QFrame* TFormMenuBase::regla(QWidget* oPadre)
{
    // The caller places and sizes the rule; only its colour is set here.
    auto* f = new QFrame(oPadre);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, COLOR_BANDA);
    f->setPalette(p);
    return f;
}
