/*
 * Implements the grid: a table model that answers every cell by asking its TBrowse for the value
 * (a computed column's bData first, else the source by the column's cargo) and formats it with
 * TEXTOCELDA, plus the view, which holds the columns and a shared row source and routes keys to a
 * bound lines editor. Column and source changes are wrapped in a model reset, after which
 * aplicarColumnas pushes the stored widths and visibility to the header again. A change of current
 * row is passed to the source through irA and announced as filaCambiada with a number from 1.
 */
#include "ui/TBrowse.h"

#include "base/TFechas.h"
#include "ui/TAnchoColumnas.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

// Finds the field by a linear, case-insensitive search of the field names. A row out of range, an
// unknown field or a row shorter than the field list gives an invalid QVariant.
QVariant TFuenteArray::valor(int nFila, const QString& cCampo) const
{
    if (nFila < 0 || nFila >= aFilas_.size())
        return {};
    for (qsizetype i = 0; i < aCampos_.size(); ++i) {
        if (aCampos_[i].compare(cCampo, Qt::CaseInsensitive) == 0)
            return i < aFilas_[nFila].size() ? aFilas_[nFila][i] : QVariant();
    }
    return {};
}

// F2 to F9 give EstandarTratada whatever the focus or the editor state. With focus and the editor
// off every key is Estandar. Without focus only the listed keys go to the page and the rest are
// Ignorar. For example, Insert with Ctrl held while editing falls back to Estandar.
TRutaTecla RUTATECLABROWSE(bool lEditorActivo, bool lFoco, int nTecla, Qt::KeyboardModifiers nMods)
{
    if (nTecla >= Qt::Key_F2 && nTecla <= Qt::Key_F9)
        return TRutaTecla::EstandarTratada;
    // Only Ctrl and Shift block Insert and Delete; Alt does not count here.
    const bool lSinCtrlShift = !(nMods & (Qt::ControlModifier | Qt::ShiftModifier));
    if (lFoco) {
        if (!lEditorActivo)
            return TRutaTecla::Estandar;
        switch (nTecla) {
        case Qt::Key_Right:
            return TRutaTecla::Derecha;
        case Qt::Key_Left:
            return TRutaTecla::Izquierda;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return TRutaTecla::Tragar;
        case Qt::Key_Insert:
            return lSinCtrlShift ? TRutaTecla::Insertar : TRutaTecla::Estandar;
        case Qt::Key_Delete:
            return lSinCtrlShift ? TRutaTecla::Borrar : TRutaTecla::Estandar;
        default:
            return TRutaTecla::Estandar; // Esc, Up, Down and the rest
        }
    }
    switch (nTecla) {
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_S:
    case Qt::Key_A:
    case Qt::Key_M:
    case Qt::Key_E:
    case Qt::Key_N:
    case Qt::Key_B:
        return TRutaTecla::APagina;
    default:
        return TRutaTecla::Ignorar;
    }
}

// Null or invalid values give an empty text. A TDecimal without a picture uses its SQL form.
// Date-times always use a fixed format. Int, LongLong and Double are turned into a TDecimal when a
// picture is given, so every number shares TRANSFORMNUM. Any other type uses toString with only
// its trailing blanks removed, so "ABC  " becomes "ABC" and leading blanks stay.
QString TEXTOCELDA(const QVariant& u, const QString& cPicture)
{
    if (!u.isValid() || u.isNull())
        return QString();
    // TDecimal is a registered user type, so it is tested before the switch on the built-in ids.
    if (u.metaType() == QMetaType::fromType<TDecimal>()) {
        const TDecimal n = u.value<TDecimal>();
        return cPicture.isEmpty() ? n.toSQL() : TRANSFORMNUM(n, cPicture).trimmed();
    }
    switch (u.metaType().id()) {
    case QMetaType::QDate:
        return u.toDate().isValid() ? DTOC(u.toDate()) : QString();
    case QMetaType::QDateTime:
        return u.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Bool:
        return u.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        if (!cPicture.isEmpty())
            return TRANSFORMNUM(u.metaType().id() == QMetaType::Double ? TDecimal::fromDouble(u.toDouble())
                                                                        : TDecimal(u.toLongLong()),
                                cPicture)
                .trimmed();
        return u.toString();
    default:
        break;
    }
    QString c = u.toString();
    // Fixed-length texts come padded with blanks.
    while (c.endsWith(u' '))
        c.chop(1);
    return c;
}

namespace {

bool esNumero(const QVariant& u)
{
    if (u.metaType() == QMetaType::fromType<TDecimal>())
        return true;
    switch (u.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Draws a selected cell's text in the colour its column gives for the
// selected row, when it gives one.
class TDelegadoBrowse : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // data() passes every role through the column's bRol, so the query for ROL_TEXTO_SELECCION
    // reaches the column callback. The palette is touched only when that callback gives a colour.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        const QVariant c = i.data(ROL_TEXTO_SELECCION);
        if (c.isValid() && c.canConvert<QColor>())
            o->palette.setColor(QPalette::HighlightedText, c.value<QColor>());
    }
};

} // namespace

// The model is flat: a valid parent has no children. The row count is read from the source on
// every call.
int TModeloBrowse::rowCount(const QModelIndex& p) const
{
    return p.isValid() ? 0 : oBrw_->nLen();
}

int TModeloBrowse::columnCount(const QModelIndex& p) const
{
    return p.isValid() ? 0 : int(oBrw_->aCols_.size());
}

// bRol is asked first for any role, and an invalid answer falls through to the defaults. The
// display text is formatted on each call and is never cached. Without a fixed alignment, the
// alignment is chosen per cell from the value's type, so a column holding mixed types can align
// its rows differently.
QVariant TModeloBrowse::data(const QModelIndex& i, int nRol) const
{
    if (!i.isValid() || i.column() >= oBrw_->aCols_.size())
        return {};
    const TColumnaBrowse& c = oBrw_->aCols_[i.column()];
    if (c.bRol) {
        if (QVariant u = c.bRol(i.row(), nRol); u.isValid())
            return u;
    }
    switch (nRol) {
    case Qt::DisplayRole:
        return TEXTOCELDA(oBrw_->valorCelda(i.row(), i.column()), c.cPicture);
    case Qt::EditRole:
        return oBrw_->valorCelda(i.row(), i.column());
    case Qt::TextAlignmentRole:
        if (c.nAlign)
            return QVariant::fromValue(c.nAlign | Qt::AlignVCenter);
        return QVariant::fromValue(
            (esNumero(oBrw_->valorCelda(i.row(), i.column())) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::FontRole:
        if (c.oFuente)
            return *c.oFuente;
        return {};
    default:
        return {};
    }
}

// The vertical header answers an empty string, so the record selector shows no row numbers.
QVariant TModeloBrowse::headerData(int nSeccion, Qt::Orientation o, int nRol) const
{
    if (o == Qt::Horizontal && nRol == Qt::DisplayRole && nSeccion < oBrw_->aCols_.size())
        return oBrw_->aCols_[nSeccion].cHeader;
    if (o == Qt::Vertical && nRol == Qt::DisplayRole)
        return QString();
    return {};
}

// The model gets no parent from its constructor, so setParent makes the view delete it. The
// selection fill comes from nClrSelPane as it is at this point; changing the field later leaves
// the palette as it is. Selected text is black unless the delegate overrides it per cell.
TBrowse::TBrowse(QWidget* oPadre) : QTableView(oPadre), oModelo(new TModeloBrowse(this))
{
    oModelo->setParent(this);
    setModel(oModelo);
    setItemDelegate(new TDelegadoBrowse(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    QPalette p = palette();
    p.setColor(QPalette::Highlight, nClrSelPane);
    p.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(p);
}

TBrowse::~TBrowse() = default;

// The reset lets the view pick up the new column count. The returned reference points into aCols_,
// so a later AddColumn or ClearColumns can invalidate it. A width or visibility set through it
// needs another aplicarColumnas, because that has already run here.
TColumnaBrowse& TBrowse::AddColumn(const QString& cHeader, const QString& cCargo, int nWidth,
                                   const QString& cPicture, Qt::Alignment nAlign)
{
    oModelo->empezarCambio();
    TColumnaBrowse c;
    c.cHeader = cHeader;
    c.cCargo = cCargo;
    c.nWidth = nWidth;
    c.cPicture = cPicture;
    c.nAlign = nAlign;
    aCols_.append(c);
    oModelo->terminarCambio();
    aplicarColumnas();
    return aCols_.last();
}

// Only the columns go; the source and its rows are kept.
void TBrowse::ClearColumns()
{
    oModelo->empezarCambio();
    aCols_.clear();
    oModelo->terminarCambio();
}

// Both sides are trimmed and compared without case; the first match wins.
int TBrowse::nColumnaPorCargo(const QString& cCargo) const
{
    const QString c = cCargo.trimmed();
    for (qsizetype i = 0; i < aCols_.size(); ++i) {
        if (aCols_[i].cCargo.trimmed().compare(c, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// The old source is released unless something else shares it. The row selected is the source's own
// current row, or row 0 when it reports -1, as the default filaActual does. selectRow then
// triggers currentChanged, which calls irA on the source with that row.
void TBrowse::setFuente(std::shared_ptr<TFuenteBrowse> oFuente)
{
    oModelo->empezarCambio();
    oFuente_ = std::move(oFuente);
    oModelo->terminarCambio();
    aplicarColumnas();
    if (nLen() > 0)
        selectRow(std::max(0, oFuente_->filaActual()));
}

void TBrowse::setArray(const QStringList& aCampos, const QList<QVariantList>& aFilas)
{
    setFuente(std::make_shared<TFuenteArray>(aCampos, aFilas));
}

// Each field adds one column with the field name as header and cargo, and each AddColumn resets
// the model once.
void TBrowse::columnasDeFuente(int nWidth)
{
    ClearColumns();
    if (!oFuente_)
        return;
    for (const QString& c : oFuente_->campos())
        AddColumn(c, c, nWidth);
}

// The 0-based current row is saved before the reset and restored within the new length. For
// example, with row 7 current and 5 rows after reading again, row 4 (the fifth) is selected. With
// no rows nothing is selected. bOnRefreshDatas runs last, after the new selection.
void TBrowse::Refresh()
{
    const int nFila = currentIndex().isValid() ? currentIndex().row() : 0;
    if (oFuente_)
        oFuente_->releer();
    oModelo->reiniciar();
    aplicarColumnas();
    if (nLen() > 0)
        selectRow(std::min(nFila, nLen() - 1));
    if (bOnRefreshDatas)
        bOnRefreshDatas(this);
}

int TBrowse::nAt() const
{
    if (nLen() == 0)
        return 0;
    return currentIndex().isValid() ? currentIndex().row() + 1 : 1;
}

// A row number outside 1..nLen is ignored silently.
void TBrowse::GoTo(int nFila)
{
    if (nFila >= 1 && nFila <= nLen())
        selectRow(nFila - 1);
}

// A computed column takes precedence over its cargo and receives the 0-based row. The row is not
// checked here, so bData and the source must cope with any row the view asks for.
QVariant TBrowse::valorCelda(int nFila, int nCol) const
{
    if (nCol < 0 || nCol >= aCols_.size())
        return {};
    const TColumnaBrowse& c = aCols_[nCol];
    if (c.bData)
        return c.bData(nFila);
    return oFuente_ ? oFuente_->valor(nFila, c.cCargo) : QVariant();
}

// Hiding the selector keeps its fixed width of 12 for the next time it is shown.
void TBrowse::setRecordSelector(bool l)
{
    verticalHeader()->setVisible(l);
    if (l)
        verticalHeader()->setFixedWidth(12);
}

bool TBrowse::lRecordSelector() const
{
    return !verticalHeader()->isHidden();
}

// resizeSection runs only when the size differs, which avoids needless sectionResized signals.
void TBrowse::aplicarColumnas()
{
    for (qsizetype i = 0; i < aCols_.size(); ++i) {
        setColumnHidden(int(i), !aCols_[i].lVisible);
        if (horizontalHeader()->sectionSize(int(i)) != aCols_[i].nWidth)
            horizontalHeader()->resizeSection(int(i), aCols_[i].nWidth);
    }
}

// Call this before a reset or Refresh to keep widths the user dragged; otherwise aplicarColumnas
// restores the stored widths.
void TBrowse::leerAnchos()
{
    for (qsizetype i = 0; i < aCols_.size(); ++i)
        aCols_[i].nWidth = horizontalHeader()->sectionSize(int(i));
}

int TBrowse::anchoSelector() const
{
    return lRecordSelector() ? verticalHeader()->width() : 0;
}

// Estimates the scroll bar without asking the bar itself. For AsNeeded, the total row height is
// compared with the height left after the header and both frames. For example, 20 rows of 20 px
// give 400 px against 300 visible, so the width is the style's scroll bar extent.
int TBrowse::anchoScroll() const
{
    const auto nPolitica = verticalScrollBarPolicy();
    if (nPolitica == Qt::ScrollBarAlwaysOff)
        return 0;
    const int nAncho = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (nPolitica == Qt::ScrollBarAlwaysOn)
        return nAncho;
    // As needed: there is one when the rows do not fit in the height.
    const int nAltoFilas = verticalHeader()->length();
    const int nAltoVisible = height() - horizontalHeader()->height() - 2 * frameWidth();
    return nAltoFilas > nAltoVisible ? nAncho : 0;
}

void TBrowse::ajustarColumnas()
{
    if (lAjustarAlRecolocar && !aCols_.isEmpty())
        ADJUSTANCHOCOLS(this);
}

// When an editor is bound, RUTATECLABROWSE decides the route. Only Estandar falls through to the
// character handling and the general rules below. Esc is always ignored so the record page
// receives it.
void TBrowse::keyPressEvent(QKeyEvent* e)
{
    if (oZorvLineas) {
        const TRutaTecla r = RUTATECLABROWSE(oZorvLineas->lEnabled(), hasFocus(), e->key(), e->modifiers());
        switch (r) {
        case TRutaTecla::Derecha:
            oZorvLineas->goRight();
            return;
        case TRutaTecla::Izquierda:
            oZorvLineas->goLeft();
            return;
        case TRutaTecla::Insertar:
            oZorvLineas->Insert();
            return;
        case TRutaTecla::Borrar:
            oZorvLineas->Del();
            return;
        case TRutaTecla::Tragar:
            // Enter as a character: the next column.
            oZorvLineas->goRight();
            return;
        // The event is accepted after the view's handling, so F2 to F9 never reach the page even
        // when the view left them ignored.
        case TRutaTecla::EstandarTratada:
            QTableView::keyPressEvent(e);
            e->accept();
            return;
        case TRutaTecla::APagina:
            e->ignore();
            return;
        // Accepting without acting stops the key from reaching the parent.
        case TRutaTecla::Ignorar:
            e->accept();
            return;
        case TRutaTecla::Estandar:
            break;
        }
        if (oZorvLineas->lEnabled() && hasFocus()) {
            const QString cTexto = e->text();
            if (e->key() == Qt::Key_Escape) {
                e->ignore(); // Esc goes on to the page
                return;
            }
            // Shift is allowed, so capital letters also start editing. A cell already open
            // receives its keys through its own editor rather than through this path.
            if (!cTexto.isEmpty() && cTexto[0].isPrint() && !oZorvLineas->celdaAbierta()
                && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                oZorvLineas->editarConCaracter(cTexto[0]);
                return;
            }
        }
    }
    // Letters (and Esc) belong to the record page when nothing edits here.
    const QString cTexto = e->text();
    if (e->key() == Qt::Key_Escape
        || (lLetrasAPagina && !cTexto.isEmpty() && cTexto[0].isLetter()
            && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))) {
        e->ignore();
        return;
    }
    QTableView::keyPressEvent(e);
}

// Digits and other non-letters can still reach the base key handler, so the search is disabled
// here as well as letters being sent on.
void TBrowse::keyboardSearch(const QString& cTexto)
{
    if (!lLetrasAPagina)
        QTableView::keyboardSearch(cTexto);
}

// Fires only when the row changes, not for column moves within a row. The source gets the 0-based
// row, and the signal gives it from 1.
void TBrowse::currentChanged(const QModelIndex& actual, const QModelIndex& previo)
{
    QTableView::currentChanged(actual, previo);
    if (actual.isValid() && (!previo.isValid() || actual.row() != previo.row())) {
        if (oFuente_)
            oFuente_->irA(actual.row());
        emit filaCambiada(actual.row() + 1);
    }
}
