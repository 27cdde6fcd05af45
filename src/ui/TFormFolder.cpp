/*
 * Implements folder pages and their manager. A page is created unparented and added as a tab by
 * New, which builds its controls at the 1016 x 634 design size and runs OnInitialize; Create then
 * selects it. Each resize rescales the page's font and controls by the smaller factor. Focus
 * returning to the page is handed to the control that last had it. TFolderResize, parented to the
 * folder, sizes the folder through AREAESTANDAR, which also sets the application scale. It adds
 * pages, and sizes the folder again whenever the current tab changes, calling the page's pre and
 * post hooks around that.
 */
#include "ui/TFormFolder.h"

#include "ui/TFinForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>

TFormFolder::TFormFolder(QTabWidget* oFolderPadre, const QString& cTitulo)
    : QWidget(nullptr), oFolder(oFolderPadre), oPestActual(this), cTitleMant_(cTitulo)
{
    setFocusPolicy(Qt::StrongFocus);
    auto* oCerrar = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    // WidgetWithChildrenShortcut makes Ctrl+F4 close only the page that holds the focus, not every
    // open page.
    oCerrar->setContext(Qt::WidgetWithChildrenShortcut);
    connect(oCerrar, &QShortcut::activated, this, &TFormFolder::Close);
    // The page's active control: the last of its controls that had the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* oNuevo) {
        // Only the page's own descendants count, so focus moving to other pages or windows leaves
        // oCtrlAnt as it was.
        if (oNuevo && oNuevo != this && isAncestorOf(oNuevo))
            oCtrlAnt = oNuevo;
    });
}

TFormFolder::~TFormFolder()
{
    // The children's signals are blocked before Free deletes the owned components.
    FINFORM(this);
    Free();
}

void TFormFolder::setTitleMant(const QString& c)
{
    cTitleMant_ = c;
    if (oFolder) {
        const int n = oFolder->indexOf(this);
        if (n >= 0)
            oFolder->setTabText(n, c);
    }
}

void TFormFolder::New()
{
    aSetOrder.clear();
    oPestActual = this;
    // A page already in the folder is not added twice.
    if (oFolder && oFolder->indexOf(this) < 0)
        oFolder->addTab(this, cTitleMant_);
    // Built at design size; the folder's layout then sizes the page and its
    // controls follow (resizeEvent).
    resize(ANCHOPAGINA, ALTOPAGINA);
    CreateForm();
    OnInitialize();
}

void TFormFolder::Create()
{
    Select();
    lOpen = true;
}

void TFormFolder::Close()
{
    if (oFolder) {
        const int n = oFolder->indexOf(this);
        if (n >= 0)
            oFolder->removeTab(n);
    }
    // deleteLater because Close runs from the shortcut's signal, a child of this page; the page
    // goes once the handler has returned.
    deleteLater();
}

void TFormFolder::Select()
{
    if (oFolder)
        oFolder->setCurrentWidget(this);
    setFocus();
}

void TFormFolder::InsertComponent(QObject* o)
{
    if (o && !aComponents.contains(o))
        aComponents.append(o);
}

void TFormFolder::RemoveComponent(QObject* o)
{
    aComponents.removeAll(o);
}

void TFormFolder::Free()
{
    // Each object is taken off the list before it is deleted, so a destructor that calls
    // RemoveComponent finds it already gone.
    while (!aComponents.isEmpty())
        delete aComponents.takeLast();
    lOpen = false;
}

double TFormFolder::factor() const
{
    if (width() <= 0 || height() <= 0)
        return 1.0;
    // A page at 1270 x 634 gets min(1.25, 1.0) = 1, so controls keep their size when only the
    // width grows.
    return std::min(double(width()) / ANCHOPAGINA, double(height()) / ALTOPAGINA);
}

void TFormFolder::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const double f = factor();
    ESCALARFUENTEBASE(this, f);
    RECOLOCAR(this, f, f);
}

void TFormFolder::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // The focus goes on to the control that had it.
    if (oCtrlAnt && oCtrlAnt->isEnabled() && oCtrlAnt->isVisible())
        oCtrlAnt->setFocus();
}

TFolderResize::TFolderResize(QWidget* oVentana, QTabWidget* oCarpeta)
    : QObject(oCarpeta), oForm(oVentana), oFolder(oCarpeta)
{
    const int nAnchoCliente = oForm ? oForm->width() : ANCHOESTANDAR;
    // Centres the standard width: a 1366-wide client gives a left of 172, and a client narrower
    // than the standard area gives 0.
    nLeftOrig = std::max(0, (nAnchoCliente - ANCHOESTANDAR) / 2);
    nTopOrig = 1;
    nHeightOrig = oForm ? oForm->height() - 4 : ALTOESTANDAR;
    connect(oFolder, &QTabWidget::currentChanged, this, &TFolderResize::select);
}

void TFolderResize::Create()
{
    setStandarSize(true);
}

void TFolderResize::setStandarSize(bool lFullHeight)
{
    QScreen* oPantalla = oForm && oForm->screen() ? oForm->screen() : QGuiApplication::primaryScreen();
    // nAltoPantalla overrides the screen height; with no screen at all, 768 is assumed.
    const int nAlto = nAltoPantalla > 0 ? nAltoPantalla : (oPantalla ? oPantalla->geometry().height() : 768);
    // The client area holding the folder has the caption outside it already.
    const int nAltoDisponible = oForm ? oForm->height() - nTopOrig : ALTOESTANDAR;
    const int nAnchoCliente = oForm ? oForm->width() : ANCHOESTANDAR;
    nLeftOrig = std::max(0, (nAnchoCliente - ANCHOESTANDAR) / 2);
    const TAreaEstandar a = AREAESTANDAR(nAlto, nAltoDisponible, nAnchoCliente, nTopOrig, lFullHeight, nLeftOrig);
    // The application scale is set here, so each page built or selected afterwards sizes from it.
    SETESCALAAPLICACION(a.nEscala);
    oFolder->setGeometry(a.nLeft, a.nTop, a.nWidth, a.nHeight);
}

void TFolderResize::setFullSize()
{
    if (oForm)
        oFolder->setGeometry(oForm->rect());
}

void TFolderResize::addPest(TFormFolder* oPag, bool lFullSize, bool lFullHeight,
                            const std::function<void(TFormFolder*)>& bPanel)
{
    // Updates stay off and the busy cursor on until the page is built and created, so the folder
    // is not repainted at each step.
    oFolder->setUpdatesEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    oFolder->show();
    oPag->oFolderResize = this;
    oPag->lFullSize = lFullSize;
    oPag->lFullHeight1024 = lFullHeight;
    // A full-size page is built at the standard size with the folder hidden; then the folder takes
    // the whole client area and the page's resizeEvent scales its controls to it.
    if (lFullSize) {
        oFolder->hide();
        setStandarSize(lFullHeight);
        oPag->New();
        setFullSize();
        oFolder->show();
    } else {
        setStandarSize(lFullHeight);
        oPag->New();
    }
    if (bPanel)
        bPanel(oPag);
    // Scales above 100 are capped once the page is built; forms constructed later read
    // ESCALAAPLICACION for their size.
    if (ESCALAAPLICACION() > 100)
        SETESCALAAPLICACION(100);
    oPag->Create();
    if (oPag->bPostCreate)
        oPag->bPostCreate(oPag);
    QApplication::restoreOverrideCursor();
    oFolder->setUpdatesEnabled(true);
}

void TFolderResize::select(int nIndice)
{
    // currentChanged reports -1 when the folder becomes empty.
    if (nIndice < 0 || nIndice >= oFolder->count())
        return;
    auto* oPag = qobject_cast<TFormFolder*>(oFolder->widget(nIndice));
    if (!oPag)
        return;
    // A pre hook returning false leaves the folder sized as it was for the previous page.
    if (oPag->bPreChangeResize && !oPag->bPreChangeResize(oFolder, nIndice, oPag))
        return;
    oFolder->setUpdatesEnabled(false);
    if (oPag->lFullSize) {
        setStandarSize(oPag->lFullHeight1024);
        setFullSize();
    } else {
        setStandarSize(oPag->lFullHeight1024);
        if (ESCALAAPLICACION() > 100)
            SETESCALAAPLICACION(100);
    }
    oFolder->setUpdatesEnabled(true);
    if (oPag->bPostChangeResize)
        oPag->bPostChangeResize(oFolder, nIndice, oPag);
}

void TFolderResize::show()
{
    oFolder->show();
}

void TFolderResize::hide()
{
    oFolder->hide();
}
