/*
 * Binds a TBrowse to a TZorvLineas grid model in both directions. The browse reads rows through a
 * source object and reports cell changes to the model, and the model calls back through the
 * TVistaLineas methods to refresh, move the cursor or restyle. The model counts rows and columns
 * from 1 and the browse from 0, so every crossing adds or subtracts one. lSincronizando_ is raised
 * while this binding moves the browse itself, so the browse's own change signals are not sent back
 * to the model. Cell editing opens a text box or a list over the current cell and ends in the
 * model's terminaEdicion or cancelaEdicion.
 */
#include "documents/forms/TZorvLineasQt.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "ui/TMascara.h"
#include "ui/TMySQLcontrolsConfig.h"
#include "ui/TfrmPadreFicha2.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

// The rows of the model as the browse reads them (rows from 0 here).
class TFuenteLineas : public TFuenteBrowse {
public:
    TFuenteLineas(TZorvLineas* oLineas, std::function<void(int)> bIrA) : oLineas_(oLineas), bIrA_(std::move(bIrA))
    {
    }
    int nFilas() const override { return oLineas_->getNumFilas(); }
    QVariant valor(int nFila, const QString& cCampo) const override
    {
        return oLineas_->getValueColByFila(cCampo, nFila + 1).toVariant();
    }
    QStringList campos() const override { return oLineas_->cargosBrowse(); }
    void irA(int nFila) override { bIrA_(nFila + 1); }
    // recno counts from 1, so a recno of 0 gives -1 here.
    int filaActual() const override { return oLineas_->recno() - 1; }

private:
    TZorvLineas* oLineas_;
    std::function<void(int)> bIrA_;
};

// Forces full opacity on a 0xRRGGBB value: 0xC0C0C0 becomes 0xFFC0C0C0. In paint, column colours
// reach here only after a check that they are 0 or more.
QColor color(int n)
{
    return QColor(QRgb(unsigned(n) | 0xff000000u));
}

// Columns' own colours; in edit mode the current cell in the selected-cell
// colours (white on silver while the grid has no focus); read-only, the
// current row in the disabled colours.
class TDelegadoLineas : public QStyledItemDelegate {
public:
    TDelegadoLineas(TZorvLineas* oLineas, QAbstractItemView* oVista)
        : QStyledItemDelegate(oVista), oLineas_(oLineas), oVista_(oVista)
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& i) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, i);
        // getOcol takes the column from 1; when it returns no column, the cell keeps the style's
        // colours.
        if (const TColLineas* c = oLineas_->getOcol(i.column() + 1)) {
            if (c->nColortxt >= 0)
                o.palette.setColor(QPalette::Text, color(c->nColortxt));
            if (c->nColorPane >= 0)
                o.backgroundBrush = color(c->nColorPane);
        }
        if (oLineas_->isEnabled()) {
            // Clearing the selected state keeps the view's own selection highlight off, so only
            // the current cell below is coloured.
            o.state &= ~QStyle::State_Selected;
            if (i.row() + 1 == oLineas_->recno() && i.column() + 1 == oLineas_->nColAt()) {
                // An open editor holds the focus instead of the grid, so it still counts as
                // focused and the cell keeps the selected colour.
                const bool lFoco = oVista_->hasFocus() || oLineas_->celdaAbierta();
                o.backgroundBrush = color(lFoco ? oLineas_->nClrSelPane : oLineas_->nClrDisPane);
                o.palette.setColor(QPalette::Text, color(oLineas_->nClrSelTxt));
            }
        } else {
            // In read-only mode the view's normal selection stays, and only its colours are
            // swapped.
            o.palette.setColor(QPalette::Highlight, color(oLineas_->nClrDisPane));
            o.palette.setColor(QPalette::HighlightedText, color(oLineas_->nClrDisTxt));
        }
        const QWidget* w = o.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
    }

private:
    TZorvLineas* oLineas_;
    QAbstractItemView* oVista_;
};

} // namespace

// The model gets its shown fields and its view pointer before Create runs; the order of the
// browse's columns gives the order of the fields.
TZorvLineasQt::TZorvLineasQt(TBrowse* oBrw, TZorvLineas* oLineas) : oBrw_(oBrw), oLineas_(oLineas)
{
    QStringList aCargos;
    for (const TColumnaBrowse& c : oBrw_->aCols())
        aCargos << c.cCargo;
    oLineas_->oBrw = this;
    oLineas_->setCargosBrowse(aCargos);
    oLineas_->Create();
    oBrw_->oZorvLineas = this;
    // Row jumps from the source are ignored while this binding itself refreshes or repositions the
    // browse.
    oBrw_->setFuente(std::make_shared<TFuenteLineas>(oLineas_, [this](int nFila) {
        if (!lSincronizando_)
            oLineas_->goTo(nFila);
    }));
    oBrw_->setItemDelegate(new TDelegadoLineas(oLineas_, oBrw_));
    // Numbers show with the column's picture unless the form gave one.
    for (TColumnaBrowse& c : oBrw_->aCols()) {
        const TColLineas* o = oLineas_->getColByNameField(c.cCargo);
        if (o && o->esNumero() && c.cPicture.isEmpty())
            c.cPicture = o->cPicture;
    }
    oBrw_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(oBrw_, &QWidget::customContextMenuRequested, this, &TZorvLineasQt::rightClickConfig);
    // A current-cell change made by the user moves the model's cursor; the ones made by
    // cursorMovido are filtered out by the flag.
    connect(oBrw_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& a, const QModelIndex&) {
                if (!lSincronizando_ && a.isValid())
                    oLineas_->goCelda(a.row() + 1, a.column() + 1);
            });
    // On a record-card page, going back to its start menu tells the screen
    // through the row-change hook (reset, "MenuInicio").
    for (QWidget* w = oBrw_->parentWidget(); w; w = w->parentWidget()) {
        if (auto* oPagina = qobject_cast<TfrmPadreFicha2*>(w)) {
            // The earlier hook is kept and run first, and its result is what the page gets,
            // whatever saltaFila does.
            TfrmPadreFicha2::THook bAntes = oPagina->bOnMenuInicio2;
            // The page may keep the hook after this binding is destroyed; the guarded pointer then
            // turns the row jump into a no-op.
            QPointer<TZorvLineasQt> oYo(this);
            oPagina->bOnMenuInicio2 = [bAntes, oYo](TfrmPadreFicha2* p, QTabWidget* f) {
                const bool lOk = !bAntes || bAntes(p, f);
                if (oYo)
                    oYo->oLineas_->saltaFila(true, CAUSA_MENUINICIO);
                return lOk;
            };
            break;
        }
    }
    // Applies the model's column visibility and places the browse on the model's current cell once
    // at the start.
    estadoCambiado();
    cursorMovido(oLineas_->recno(), oLineas_->nColAt());
    if (oLineas_->lShowNumLinea)
        oLineas_->showNumLinea();
}

TZorvLineasQt::~TZorvLineasQt()
{
    // oBrw_ is a guarded pointer, so this block is skipped when the browse has already been
    // destroyed.
    if (oBrw_) {
        // The browse may outlive this binding: it keeps no pointer to it.
        if (oBrw_->oZorvLineas == this)
            oBrw_->oZorvLineas = nullptr;
        QAbstractItemDelegate* oDelegado = oBrw_->itemDelegate();
        // The replacement is installed before the old delegate is deleted, so the browse never
        // points at a freed delegate.
        oBrw_->setItemDelegate(new QStyledItemDelegate(oBrw_));
        delete oDelegado;
        // The dropped source holds a lambda that captures this.
        oBrw_->setFuente(nullptr);
    }
    if (oLineas_->oBrw == this)
        oLineas_->oBrw = nullptr;
    // Both editors are guarded pointers that are null once closed or destroyed, so deleting them
    // is then a no-op.
    delete oTexto_;
    delete oLista_;
}

QWidget* TZorvLineasQt::oEditor() const
{
    if (oTexto_)
        return oTexto_;
    return oLista_;
}

// ------------------------------------------------------------ editing

void TZorvLineasQt::editarConCaracter(QChar c)
{
    if (oLineas_->celdaAbierta())
        return;
    TColLineas* col = oLineas_->colActual();
    if (!col)
        return;
    // On a button column, "¡" runs the button method without starting an edit.
    if (col->nEditType == 2 && c == u'¡') {
        oLineas_->pulsaBoton();
        return;
    }
    // The model may refuse to start the edit; then no editor opens.
    if (!oLineas_->iniciaEdicion())
        return;
    if (col->nEditType == 5) {
        abrirLista();
        return;
    }
    // A blank in a text cell opens it with its content, the caret at its start.
    const bool lTexto = col->cType == QLatin1String("C") || col->cType == QLatin1String("M");
    // Any other key, including a blank in a non-text cell, replaces the content with that one
    // character and leaves the caret after it.
    if (c == u' ' && lTexto)
        abrirTexto(*col, col->Value().toTexto().trimmed(), true);
    else
        abrirTexto(*col, QString(c), false);
}

QValidator* TZorvLineasQt::validadorDe(const TColLineas& c, QObject* oPadre)
{
    TMascara m = TMascara::analizar(c.cPicture);
    if (c.esNumero()) {
        // Never more digits than the column keeps, so that the value typed
        // is the value stored.
        const int nEnteros = qMax(1, c.nLen - c.nDec - 1);
        const int nDecimales = qMax(0, c.nDec);
        // Without a numeric picture, the limits come from the column alone.
        if (!m.lNumerica) {
            m = TMascara();
            m.lNumerica = true;
            m.nEnteros = nEnteros;
            m.nDecimales = nDecimales;
        } else if (c.nLen > 0) {
            m.nEnteros = qMin(m.nEnteros, nEnteros);
            m.nDecimales = qMin(m.nDecimales, nDecimales);
        }
        return new TValidadorNumero(m, oPadre);
    }
    // A text column gets a validator only when its picture has a template; any other type is left
    // unchecked.
    if (c.cType == QLatin1String("C") && !m.cPlantilla.isEmpty())
        return new TValidadorTexto(m, oPadre);
    return nullptr;
}

void TZorvLineasQt::abrirTexto(const TColLineas& col, const QString& cTexto, bool lCursorAlPrincipio)
{
    const QModelIndex i = oBrw_->currentIndex();
    // The editor is a child of the viewport, laid exactly over the current cell.
    oTexto_ = new QLineEdit(oBrw_->viewport());
    oTexto_->setGeometry(oBrw_->visualRect(i));
    // The validator is parented to the editor and goes away with it.
    if (QValidator* v = validadorDe(col, oTexto_))
        oTexto_->setValidator(v);
    if (col.cType == QLatin1String("C") && col.nLen > 0)
        oTexto_->setMaxLength(col.nLen);
    if (col.esNumero())
        oTexto_->setAlignment(Qt::AlignRight);
    oTexto_->setText(cTexto);
    // The filter routes Enter, Escape and the box's loss of focus to eventFilter.
    oTexto_->installEventFilter(this);
    oTexto_->show();
    oTexto_->setFocus();
    if (lCursorAlPrincipio)
        oTexto_->home(false);
    else
        oTexto_->end(false);
}

void TZorvLineasQt::abrirLista()
{
    const TColLineas* col = oLineas_->colActual();
    oLista_ = new QComboBox(oBrw_->viewport());
    oLista_->addItems(col->aEditListText);
    // A value that is not in the list selects the first entry, because findText gives -1.
    const int n = oLista_->findText(col->Value().toTexto().trimmed());
    oLista_->setCurrentIndex(qMax(n, 0));
    oLista_->setGeometry(oBrw_->visualRect(oBrw_->currentIndex()));
    oLista_->installEventFilter(this);
    // Choosing an entry confirms at once; Enter and Escape still go through the filter.
    connect(oLista_, &QComboBox::activated, this, [this](int) { confirmarEdicion(); });
    oLista_->show();
    oLista_->setFocus();
}

void TZorvLineasQt::cerrarEditor()
{
    // Hiding the box takes its focus away; lCerrando_ keeps that FocusOut from cancelling the edit
    // that is being closed.
    lCerrando_ = true;
    for (QWidget* w : {static_cast<QWidget*>(oTexto_), static_cast<QWidget*>(oLista_)}) {
        if (w) {
            w->removeEventFilter(this);
            w->hide();
            // deleteLater is used because this can run from inside the editor's own key event,
            // through the filter.
            w->deleteLater();
        }
    }
    oTexto_ = nullptr;
    oLista_ = nullptr;
    lCerrando_ = false;
}

TValor TZorvLineasQt::valorDeTexto(const TColLineas& c, const QString& cTexto, bool* lOk) const
{
    *lOk = true;
    // Example: "12,50" becomes "12.50". An empty text is 0 and still valid, and text that cannot
    // be read sets lOk to false.
    if (c.cType == QLatin1String("N")) {
        QString t = cTexto.trimmed();
        t.replace(u',', u'.');
        if (t.isEmpty())
            return TValor(TDecimal(0));
        const auto n = TDecimal::fromString(t);
        *lOk = n.has_value();
        return n ? TValor(*n) : TValor();
    }
    if (c.cType == QLatin1String("D"))
        return TValor(CTOD(cTexto, lOk));
    // Logical, memo and plain text values never fail: lOk stays true for them.
    if (c.cType == QLatin1String("L"))
        return TValor(TValor(cTexto.trimmed()).toLogico());
    if (c.cType == QLatin1String("M"))
        return TValor::memo(cTexto);
    return TValor(cTexto);
}

bool TZorvLineasQt::confirmarEdicion()
{
    if (!oLineas_->celdaAbierta() || !oEditor())
        return false;
    const TColLineas* col = oLineas_->colActual();
    QString cTexto = oTexto_ ? oTexto_->text() : oLista_->currentText();
    bool lOk = false;
    // With no current column, lOk stays false, so the code beeps and the editor stays open.
    const TValor v = col ? valorDeTexto(*col, cTexto, &lOk) : TValor();
    // A number the column cannot keep (typed before the picture applied) is not a value.
    if (lOk && col->esNumero() && oTexto_ && oTexto_->validator() && !cTexto.trimmed().isEmpty()) {
        int nPos = 0;
        lOk = oTexto_->validator()->validate(cTexto, nPos) == QValidator::Acceptable;
    }
    if (!lOk) {
        QApplication::beep(); // the editor stays open for a readable value
        return false;
    }
    // The editor closes before terminaEdicion, so whatever the model does next happens with no
    // editor open.
    cerrarEditor();
    const bool lValido = oLineas_->terminaEdicion(v);
    oBrw_->setFocus();
    oBrw_->viewport()->update();
    // The result is the model's verdict on the value; a value the model rejects has still closed
    // the editor.
    return lValido;
}

void TZorvLineasQt::cancelarEdicion()
{
    if (!oLineas_->celdaAbierta())
        return;
    cerrarEditor();
    oLineas_->cancelaEdicion();
    oBrw_->setFocus();
    oBrw_->viewport()->update();
}

bool TZorvLineasQt::eventFilter(QObject* o, QEvent* e)
{
    if (o != oTexto_ && o != oLista_)
        return QObject::eventFilter(o, e);
    // Enter and Escape are consumed so the browse does not also act on them; other keys reach the
    // editor.
    if (e->type() == QEvent::KeyPress) {
        const int nTecla = static_cast<QKeyEvent*>(e)->key();
        if (nTecla == Qt::Key_Return || nTecla == Qt::Key_Enter) {
            confirmarEdicion();
            return true;
        }
        if (nTecla == Qt::Key_Escape) {
            cancelarEdicion();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && !lCerrando_ && o == oTexto_) {
        // Leaving the cell without Enter leaves it as it was.
        cancelarEdicion();
    }
    // The focus loss is not consumed, so the box still receives it after the edit is cancelled.
    return QObject::eventFilter(o, e);
}

// --------------------------------------------------------- the settings

void TZorvLineasQt::rightClickConfig(const QPoint& pPos)
{
    // columnAt gives -1 past the last column, so nCol is then 0.
    const int nCol = oBrw_->columnAt(pPos.x()) + 1;
    QMenu m(oBrw_);
    QAction* aActivar = m.addAction(OPC_ACTIVAR_DESACTIVAR_COL);
    QAction* aDefecto = m.addAction(OPC_VALOR_DEFECTO_COL);
    m.addSeparator();
    QAction* aReset = m.addAction(OPC_RESET_FABRICA_COL);
    // Activating a column and setting its default value need a model column under the click; Reset
    // is offered wherever the click was.
    const bool lColumna = oLineas_->getOcol(nCol) != nullptr;
    aActivar->setEnabled(lColumna);
    aDefecto->setEnabled(lColumna);
    QAction* a = m.exec(oBrw_->viewport()->mapToGlobal(pPos));
    if (a == aActivar)
        configurar(TZorvLineas::TAccionConfig::ActivarDesactivar, nCol);
    else if (a == aDefecto)
        configurar(TZorvLineas::TAccionConfig::ValorDefecto, nCol);
    else if (a == aReset)
        configurar(TZorvLineas::TAccionConfig::Reset, nCol);
}

bool TZorvLineasQt::configurar(TZorvLineas::TAccionConfig nAccion, int nColBrw)
{
    // The settings are shared by every terminal and may unlock a price or a
    // discount: only an administrator changes them.
    if (!(TMySQLcontrolsConfig::bEsAdministrador && TMySQLcontrolsConfig::bEsAdministrador())) {
        MSGALERT(MSG_SOLO_ADMINISTRADOR, TITULO_ATENCION);
        return false;
    }
    return oLineas_->ConfigColumna(nAccion, nColBrw);
}

// ----------------------------------------------------------- the view

void TZorvLineasQt::filasCambiadas()
{
    if (!oBrw_)
        return;
    // Row jumps the browse makes during its refresh are not sent back to the model, and the cursor
    // is then placed from the model's position.
    lSincronizando_ = true;
    oBrw_->Refresh();
    lSincronizando_ = false;
    cursorMovido(oLineas_->recno(), oLineas_->nColAt());
}

void TZorvLineasQt::filaCambiada(int)
{
    if (oBrw_)
        oBrw_->viewport()->update();
}

void TZorvLineasQt::cursorMovido(int nFila, int nCol)
{
    if (!oBrw_ || !oBrw_->model())
        return;
    lSincronizando_ = true;
    // A row outside the browse leaves its current index alone, and a column below 1 means the
    // first. Example: nFila 3 and nCol 0 select model index (2, 0).
    if (nFila >= 1 && nFila <= oBrw_->model()->rowCount()) {
        const QModelIndex i = oBrw_->model()->index(nFila - 1, qMax(nCol, 1) - 1);
        oBrw_->setCurrentIndex(i);
        oBrw_->scrollTo(i);
    }
    lSincronizando_ = false;
    // The button is placed and the viewport repainted even when the row was out of range.
    colocarBoton();
    oBrw_->viewport()->update();
}

void TZorvLineasQt::estadoCambiado()
{
    if (!oBrw_)
        return;
    // Fields without a model column keep their own visibility.
    for (TColumnaBrowse& c : oBrw_->aCols()) {
        if (const TColLineas* o = oLineas_->getColByNameField(c.cCargo))
            c.lVisible = o->lVisible;
    }
    oBrw_->aplicarColumnas();
    colocarBoton();
    oBrw_->viewport()->update();
}

void TZorvLineasQt::colocarBoton()
{
    const TColLineas* c = oLineas_->colActual();
    // The "..." button shows only for an editable button column (edit type 2), in edit mode, on a
    // real row.
    const bool lBoton = oBrw_ && oLineas_->isEnabled() && c && c->nEditType == 2 && c->lEditable &&
                        oLineas_->recno() >= 1;
    if (!lBoton) {
        if (oBoton_)
            oBoton_->hide();
        return;
    }
    if (!oBoton_) {
        oBoton_ = new QToolButton(oBrw_->viewport());
        oBoton_->setText(QStringLiteral("..."));
        // A click on the button leaves the focus where it was.
        oBoton_->setFocusPolicy(Qt::NoFocus);
        connect(oBoton_, &QToolButton::clicked, this, [this] { oLineas_->pulsaBoton(); });
    }
    const QRect r = oBrw_->visualRect(oBrw_->currentIndex());
    // The button is square, up to 24 px wide, at the cell's right edge: a cell 20 high gets a 20
    // by 20 button, and one 30 high gets a button 24 wide and 30 high.
    const int nAncho = qMin(r.height(), 24);
    oBoton_->setGeometry(r.right() - nAncho + 1, r.top(), nAncho, r.height());
    oBoton_->show();
}

void TZorvLineasQt::tomarFoco()
{
    if (oBrw_)
        oBrw_->setFocus();
}

void TZorvLineasQt::numLinea(const QString& cTexto)
{
    if (!oBrw_ || !oBrw_->parentWidget())
        return;
    if (!oLabelNumLinea_) {
        // The counter strip under the grid.
        oLabelNumLinea_ = new QLabel(oBrw_->parentWidget());
        // The label is placed once, just below the browse and as wide as it, 18 px high.
        const QRect g = oBrw_->geometry();
        oLabelNumLinea_->setGeometry(g.left(), g.bottom() + 1, g.width(), 18);
        oLabelNumLinea_->show();
    }
    oLabelNumLinea_->setText(cTexto);
}

void TVistaBasesBrowse::mostrar(const QList<TFila>& aFilas)
{
    QList<QVariantList> a;
    // Each row's values go, in order, into base, iva, impiva, re and impre, so the row must hold
    // them in that order.
    for (const TFila& f : aFilas) {
        QVariantList v;
        for (const TValor& x : f)
            v << x.toVariant();
        a << v;
    }
    oBrw_->setArray({QStringLiteral("base"), QStringLiteral("iva"), QStringLiteral("impiva"), QStringLiteral("re"),
                     QStringLiteral("impre")},
                    a);
}
