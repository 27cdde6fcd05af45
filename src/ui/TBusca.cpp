/*
 * Builds and runs the searches of a search dialog and hands the chosen row back. TControls binds
 * filter widgets to columns through their object names, gives each a blank starting value and
 * turns their current values into a WHERE clause with bound parameters. TBusca wires the dialog's
 * buttons, grid and Enter key. It builds a SELECT over the table's view, or puts the condition
 * into a custom query at its marker, and runs it into the grid. On acceptance it loads the chosen
 * row's id into the dataset, with every result id for navigation. Create must run before
 * addControls, because addControls hands TControls the oTabla that Create sets; DIALOGOBUSCA
 * follows that order.
 */
#include "ui/TBusca.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "ui/TAnchoColumnas.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TControl.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFormBusca.h"
#include "ui/TFuentes.h"
#include "ui/TRadioMenu.h"
#include "ui/TZoomForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

// ------------------------------------------------------------- TControls

TControls::TControls(TBusca* p, TMySQLdataset* t) : oParent(p), oTabla(t)
{
}

namespace {

// Only these kinds are bound by AddControls; any other widget in its list is skipped and gets no
// control number.
bool esEditable(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const TComboBox*>(w) || qobject_cast<const QCheckBox*>(w);
}

} // namespace

// The column is matched case-insensitively, with the argument trimmed. Memo ('M') and byte ('B')
// columns, a column not found, or no dataset all give an empty text.
TValor TControls::BlankField(const QString& cColumna) const
{
    if (oTabla) {
        for (const TCampoSQL& c : oTabla->aFieldsInfo())
            if (c.cNombre.compare(cColumna.trimmed(), Qt::CaseInsensitive) == 0)
                return (c.cTipo == u'M' || c.cTipo == u'B') ? TValor(QString()) : TValor::blanco(c.cTipo, c.nLen);
    }
    return TValor(QString());
}

// Focus goes to the list's first widget even when it is not one that gets bound.
void TControls::AddControls(const QList<QWidget*>& aLista)
{
    if (!aLista.isEmpty() && aLista.first())
        aLista.first()->setFocus();
    // Counts every editable widget, including one later rejected for its cargo. For example,
    // [label, edit A, edit B with a bad cargo, combo C] numbers A 1, B 2 (rejected) and C 3.
    int nControl = 0;
    for (QWidget* w : aLista) {
        if (!w || !esEditable(w))
            continue;
        ++nControl;
        // 32767 is Qt's default maximum length, so this drops any shorter limit set on the
        // control.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setMaxLength(32767);
        // The object name is parsed for the column and the combo type; a control without a valid
        // one is never added, so it never filters.
        const TCargoBusca oCargo = CARGOBUSCA(w->objectName());
        if (!oCargo.lValido) {
            MSGSTOP(MSG_FALTA_CARGO);
            continue;
        }
        TControlBusca c;
        c.nControl = nControl;
        c.oControl = w;
        c.cNombreField = oCargo.cColumna;
        c.valorBlank = BlankField(oCargo.cColumna);
        c.nTypeCombo = oCargo.nTypeCombo;
        if (auto* cb = qobject_cast<TComboBox*>(w)) {
            // A combo starts on item 1, which after AsignArray is the empty item. Check boxes keep
            // whatever state they had.
            if (cb->count() > 0)
                cb->Select(1);
        } else if (!qobject_cast<QCheckBox*>(w)) {
            // A text starts empty (its blanks are only the column's width).
            const TValor v = c.valorBlank.tipo() == TValor::Tipo::Texto ? TValor(QString()) : c.valorBlank;
            if (auto* d = qobject_cast<TDateEdit*>(w))
                d->setFecha(v.toFecha());
            else if (auto* e = qobject_cast<TEdit*>(w))
                e->setValue(v.tipo() == TValor::Tipo::Decimal ? QVariant::fromValue(v.toDecimal()) : QVariant(v.toTexto()));
            else if (auto* l = qobject_cast<QLineEdit*>(w))
                l->setText(v.toTexto());
        }
        // aControles keeps the list's order, which is the order filtros hands the values to
        // WHEREFILTROS.
        aControles << c;
    }
}

// A widget that no longer exists gives a default TValor. For a combo, nTypeCombo -3 gives the
// 1-based item number and k > 0 the first k characters (k = 2 on "01 Madrid" gives "01"); any
// other value gives the whole text.
TValor TControls::ValueDev(const TControlBusca& c) const
{
    QWidget* w = c.oControl.data();
    if (!w)
        return {};
    if (auto* k = qobject_cast<QCheckBox*>(w))
        return TValor(k->isChecked());
    if (auto* r = qobject_cast<TRadioMenu*>(w))
        return TValor(r->nOption());
    if (auto* cb = qobject_cast<TComboBox*>(w)) {
        if (c.nTypeCombo == -3)
            return TValor(cb->nAt());
        if (c.nTypeCombo > 0)
            return TValor(cb->currentText().left(c.nTypeCombo));
        return TValor(cb->currentText());
    }
    if (auto* d = qobject_cast<TDateEdit*>(w))
        return TValor(d->fecha());
    if (auto* e = qobject_cast<TEdit*>(w))
        return e->lNumerico() ? TValor(e->valor()) : TValor(e->text());
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return TValor(l->text());
    if (auto* l = qobject_cast<QLabel*>(w))
        return TValor(l->text());
    return {};
}

// One pair per bound control, blank ones included; WHEREFILTROS decides which pairs become
// conditions.
QList<TFiltroBusca> TControls::filtros() const
{
    QList<TFiltroBusca> a;
    for (const TControlBusca& c : aControles)
        a << TFiltroBusca{c.cNombreField, ValueDev(c)};
    return a;
}

QString TControls::WhereFromCtrls(QList<TValor>& aParams) const
{
    return WHEREFILTROS(filtros(), aParams);
}

// The first matching control wins when two share a column. The pointer points into aControles and
// is valid only while that list is unchanged.
const TControlBusca* TControls::controlDe(const QString& cColumna) const
{
    for (const TControlBusca& c : aControles)
        if (c.cNombreField.compare(cColumna.trimmed(), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Only date edits and line edits take a value; a combo or check box, an unknown column or a
// deleted widget gives false.
bool TControls::VarPutByName(const QString& cColumna, const TValor& valor)
{
    const TControlBusca* c = controlDe(cColumna);
    if (!c || !c->oControl)
        return false;
    if (auto* d = qobject_cast<TDateEdit*>(c->oControl.data())) {
        d->setFecha(valor.toFecha());
        return true;
    }
    if (auto* e = qobject_cast<TEdit*>(c->oControl.data())) {
        e->setValue(valor.tipo() == TValor::Tipo::Decimal ? QVariant::fromValue(valor.toDecimal())
                                                          : QVariant(valor.toTexto()));
        return true;
    }
    if (auto* l = qobject_cast<QLineEdit*>(c->oControl.data())) {
        l->setText(valor.toTexto());
        return true;
    }
    return false;
}

// For example, {"A", "B"} leaves "", "A", "B" with item 1, the empty one, selected. SetItems and
// Select block signals, so cambiado is not emitted.
bool TControls::AsignArray(const QString& cColumna, const QStringList& aItems)
{
    const TControlBusca* c = controlDe(cColumna);
    auto* cb = c ? qobject_cast<TComboBox*>(c->oControl.data()) : nullptr;
    if (!cb)
        return false;
    cb->SetItems(QStringList{QString()} + aItems);
    cb->Select(1);
    return true;
}

// ---------------------------------------------------------------- TBusca

namespace {

// The grid's header, with the column of the order painted grey.
class TCabeceraBusca : public QHeaderView {
public:
    explicit TCabeceraBusca(QWidget* oPadre) : QHeaderView(Qt::Horizontal, oPadre) {}
    // -1 paints no column.
    int nColOrden = -1;

protected:
    // The default section is painted first and then covered, sort arrow included, by a grey box
    // with a darker border and the centred black title from the model's display data.
    void paintSection(QPainter* p, const QRect& r, int nCol) const override
    {
        QHeaderView::paintSection(p, r, nCol);
        if (nCol != nColOrden)
            return;
        p->save();
        p->fillRect(r.adjusted(0, 0, -1, -1), QColor(192, 192, 192));
        p->setPen(QColor(160, 160, 160));
        p->drawRect(r.adjusted(0, 0, -1, -1));
        p->setPen(Qt::black);
        p->setFont(font());
        const QString c = model() ? model()->headerData(nCol, Qt::Horizontal).toString() : QString();
        p->drawText(r.adjusted(4, 0, -4, 0), Qt::AlignCenter, c);
        p->restore();
    }
};

} // namespace

// Parented to the form, so it is deleted with it. With a null form every widget pointer stays null
// and most methods return early.
TBusca::TBusca(TFormBusca* f, TPGconnection* c) : QObject(f), oForm(f), oCon(c), oQuery(c), oRejilla(f ? f->oBrowse : nullptr)
{
    if (oForm) {
        oForm->oBusca = this;
        oBrowse = oForm->oBrowse;
        oBtnOk = oForm->oBtnOk;
        oBtnCancel = oForm->oBtnCancel;
        oBtnBusca = oForm->oBtnBusca;
        oBtnAvanza = oForm->oBtnAvanza;
        oEditAvanza = oForm->oEditAvanza;
        oBtnTeclado = oForm->oBtnTeclado;
    }
}

TBusca::~TBusca() = default;

void TBusca::estilizarBrowse()
{
    if (!oBrowse)
        return;
    // SetOrder finds the order column only through this header class, so it must be the one
    // installed.
    auto* oCabecera = new TCabeceraBusca(oBrowse);
    oBrowse->setHorizontalHeader(oCabecera);
    oCabecera->setSectionResizeMode(QHeaderView::Fixed); // no column sizing
    oCabecera->setSectionsMovable(false);
    oCabecera->setFixedHeight(36);
    oCabecera->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 9));
    oBrowse->setRecordSelector(false);
    oBrowse->verticalHeader()->setDefaultSectionSize(30);
    oBrowse->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    oBrowse->setAlternatingRowColors(true);
    oBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrowse->lLetrasAPagina = false;
    QPalette p = oBrowse->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Window));
    p.setColor(QPalette::AlternateBase, QApplication::palette().color(QPalette::Button));
    p.setColor(QPalette::Highlight, QColor(108, 117, 125));
    p.setColor(QPalette::HighlightedText, Qt::white);
    oBrowse->setPalette(p);
    // A column is bold when its cargo is listed in aBold, compared trimmed and case-insensitively.
    for (TColumnaBrowse& c : oBrowse->aCols()) {
        bool lNegrita = false;
        for (const QString& b : aBold)
            lNegrita = lNegrita || b.trimmed().compare(c.cCargo.trimmed(), Qt::CaseInsensitive) == 0;
        c.oFuente = FUENTE(lNegrita ? QStringLiteral("Segoe UI Semibold") : QStringLiteral("Segoe UI"), 8);
    }
    // The aTam widths are applied first, then the header's ordering is set up over the final
    // columns.
    adjustBrowse();
    ORDENPORCABECERA(oBrowse);
}

TBusca* TBusca::Create()
{
    if (!oForm)
        return this;
    // The form stays hidden while it is set up.
    oForm->hide();
    // Acceptance loads the row by its id: a grid that does not show it
    // carries it in a hidden column (a custom query may have none).
    if (oBrowse && cQueryBusca.trimmed().isEmpty() && oBrowse->nColumnaPorCargo(CAMPO_ID) < 0)
        oBrowse->AddColumn(QStringLiteral("Id"), CAMPO_ID, 60).lVisible = false;
    if (oBtnTeclado) {
        oBtnTeclado->setVisible(lMostrarTeclado);
        connect(oBtnTeclado, &QToolButton::clicked, this, [this] {
            if (bTeclado)
                bTeclado(oForm);
        });
    }
    // The zoom object exists before styling, because setAutoSize and acceptance use the form's
    // zoom.
    oForm->oZoom = std::make_unique<TZoomForm>(oForm, false);
    estilizarBrowse();

    // A normal search reads the filter controls and then leaves focus on the grid for keyboard
    // choice.
    if (oBtnBusca)
        connect(oBtnBusca, &QPushButton::clicked, this, [this] {
            Buscar(false);
            if (oBrowse)
                oBrowse->setFocus();
        });
    if (oBtnAvanza)
        connect(oBtnAvanza, &QPushButton::clicked, this, [this] {
            setBusca1();
            BuscarAvanzada();
        });
    if (oBrowse) {
        // A double click accepts, like Enter in eventFilter.
        connect(oBrowse, &QAbstractItemView::doubleClicked, this, [this] { clickOK(); });
        oBrowse->installEventFilter(this);
    }

    oTabla = oForm->oTabla;
    // With no dataset from the form, one is opened over cTabla in lower case and owned here. If
    // opening fails, oTabla stays null and normal searches do nothing; a custom query still runs.
    if (!oTabla && oCon && !cTabla.trimmed().isEmpty()) {
        oTablaPropia = std::make_unique<TMySQLdataset>(oCon, cTabla.trimmed().toLower());
        if (oTablaPropia->Open())
            oTabla = oTablaPropia.get();
        else
            oTablaPropia.reset();
    }
    if (oBrowse) {
        QStringList aCargos;
        for (const TColumnaBrowse& c : oBrowse->aCols())
            aCargos << c.cCargo;
        // With no grid columns, cSelectBusca keeps "*".
        if (!aCargos.isEmpty())
            cSelectBusca = aCargos.join(u',');
        // Preloaded rows are shown without a query, and the cursor goes to nIndexBrw, at least row
        // 1.
        if (!oForm->arrayBrw.isEmpty()) {
            oBrowse->setArray(aCargos, oForm->arrayBrw);
            oBrowse->GoTo(std::max(1, oForm->nIndexBrw));
        }
    }
    // Runs after the custom header is installed, so it can mark the order column.
    SetOrder();
    return this;
}

// Only Return and Enter on the grid are consumed, to accept; every other key goes on as usual.
bool TBusca::eventFilter(QObject* o, QEvent* e)
{
    if (o == oBrowse && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            clickOK();
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

// Replaces any earlier set of controls. An empty list leaves no filters, so a normal search has no
// WHERE from controls.
void TBusca::addControls(const QList<QWidget*>& aLista)
{
    oControls = std::make_unique<TControls>(this, oTabla);
    oControls->AddControls(aLista);
    if (oForm)
        oForm->aFiltros = aLista;
    if (oEditAvanza)
        oEditAvanza->setFocus();
}

void TBusca::setBusca1()
{
    if (oEditAvanza)
        cBusca1 = oEditAvanza->text();
}

QString TBusca::BuildCadBusca(TMySQLdataset* oDs, const QString& cTexto, QList<TValor>& aParams) const
{
    // A null dataset gives an empty condition and adds no parameters.
    return oDs ? BUILDCADBUSCA(COLUMNASTEXTO(oDs->aFieldsInfo()), cTexto, aParams) : QString();
}

void TBusca::Buscar(bool lAvanzada)
{
    // A custom query takes precedence over the table, and bCondicion is not applied to it.
    if (!cQueryBusca.trimmed().isEmpty()) {
        buscarPersonalizado(lAvanzada);
        return;
    }
    if (!oTabla)
        return;
    setBusca1();
    QList<TValor> aParams;
    QString cCondicion;
    // The advanced search uses only the free text over the text columns and ignores the controls
    // and bCondicion.
    if (lAvanzada) {
        const QString c = BuildCadBusca(oTabla, cBusca1, aParams);
        if (!c.isEmpty())
            cCondicion = QStringLiteral(" WHERE ") + c;
    } else {
        if (oControls)
            cCondicion = oControls->WhereFromCtrls(aParams);
        // The dialog's values are appended after the controls', so its placeholders must number
        // after theirs. With " WHERE a = $1" from the controls and "b > $2" from bCondicion, the
        // result is " WHERE a = $1 AND (b > $2)".
        const QString cPropia = bCondicion ? bCondicion(aParams).trimmed() : QString();
        if (!cPropia.isEmpty())
            cCondicion += (cCondicion.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + u'(' + cPropia + u')';
    }
    QString cSql = QStringLiteral("SELECT ") + listaSelect(oTabla->cView()) + QStringLiteral(" FROM ") + oTabla->cView() +
                   cCondicion;
    if (!cOrder.trimmed().isEmpty())
        cSql += QStringLiteral(" ORDER BY ") + cOrder;
    ejecutar(cSql, aParams);
}

// Each item whose trimmed, lower-case name is a key becomes "(expression) AS name", with #vista#
// replaced by cVista. Keys therefore must be lower case to match. With key "total" mapping to
// "select sum(x) from l where l.f = #vista#.id" and cVista "facturas", the item becomes "(select
// sum(x) from l where l.f = facturas.id) AS total".
QString TBusca::listaSelect(const QString& cVista) const
{
    if (aColumnasSQL.isEmpty())
        return cSelectBusca;
    QStringList a = cSelectBusca.split(u',');
    for (QString& c : a) {
        const auto it = aColumnasSQL.constFind(c.trimmed().toLower());
        if (it != aColumnasSQL.constEnd())
            c = u'(' + QString(it.value()).replace(MARCA_VISTA, cVista) + QStringLiteral(") AS ") + c.trimmed();
    }
    return a.join(u',');
}

void TBusca::buscarPersonalizado(bool lAvanzada)
{
    setBusca1();
    // One row tells the columns of the query; no row, no search.
    QString cSonda = cQueryBusca;
    // Every marker is removed, case-insensitively, to get the unfiltered query for the probe.
    cSonda.replace(MARCA_WHERE, QString(), Qt::CaseInsensitive);
    TQuery oSonda(oCon);
    // A failing query or an empty result returns here, leaving the grid with its earlier rows.
    if (!oSonda.Query(cSonda + QStringLiteral(" LIMIT 1")) || oSonda.nRows() == 0)
        return;
    QList<TValor> aParams;
    QString cCondicion;
    if (lAvanzada) {
        const QString c = BUILDCADBUSCA(COLUMNASTEXTO(oSonda.aStruct()), cBusca1, aParams);
        if (!c.isEmpty())
            cCondicion = QStringLiteral(" WHERE ") + c;
    } else if (oControls) {
        cCondicion = oControls->WhereFromCtrls(aParams);
    }
    QString cSql = cQueryBusca;
    // The condition starts with "WHERE", so the marker must stand where a WHERE clause is valid.
    // "SELECT * FROM v #cwhere# ORDER BY n" becomes "SELECT * FROM v WHERE ... ORDER BY n", or
    // keeps just a gap when there are no filters.
    cSql.replace(MARCA_WHERE, cCondicion.trimmed(), Qt::CaseInsensitive);
    ejecutar(cSql, aParams);
}

void TBusca::ejecutar(const QString& cSql, const QList<TValor>& aParams)
{
    // The statement and values are kept even when there is no grid to show them.
    cSqlUltima = cSql;
    aParamsUltima = aParams;
    oQuery.cSelect = cSql;
    oQuery.aParams = aParams;
    QLabel* oLabel = oForm ? oForm->oLabelResultado : nullptr;
    // The label, when the form has one, receives the text the query run reports.
    oQuery.RunQueryInc(oBrowse ? &oRejilla : nullptr, [oLabel](const QString& c) {
        if (oLabel)
            oLabel->setText(c);
    }, true);
    if (oBrowse) {
        // The header ordering is set up again over the new rows, and the first row is selected
        // when there is any.
        ORDENPORCABECERA(oBrowse, true);
        if (oBrowse->nLen() > 0) {
            oBrowse->GoTo(1);
            oBrowse->setFocus();
        }
    }
}

// cOrder is split on commas, empty items dropped and each trimmed. For "nombre DESC, id", the
// first word of the first item, "nombre", is looked up as a grid cargo.
void TBusca::SetOrder()
{
    aOrder.clear();
    for (const QString& c : cOrder.split(u',', Qt::SkipEmptyParts))
        aOrder << c.trimmed();
    nColOrden = -1;
    if (!oBrowse)
        return;
    auto* oCabecera = dynamic_cast<TCabeceraBusca*>(oBrowse->horizontalHeader());
    if (!aOrder.isEmpty()) {
        // The first order column, without a direction word.
        const QString cPrimera = aOrder.first().section(u' ', 0, 0).trimmed();
        nColOrden = oBrowse->nColumnaPorCargo(cPrimera);
        if (nColOrden >= 0) {
            oBrowse->horizontalHeader()->setSortIndicatorShown(true);
            oBrowse->horizontalHeader()->setSortIndicator(nColOrden, Qt::AscendingOrder);
        }
    }
    // With no match nColOrden is -1, so the grey column is cleared; an indicator shown earlier is
    // not hidden.
    if (oCabecera) {
        oCabecera->nColOrden = nColOrden;
        oCabecera->viewport()->update();
    }
}

// Rows count from 1; outside 1 to nLen it gives 0. Without an "id" column, column 0 is read
// (max(0, -1)). The cell goes through a decimal, so "42" gives 42.
long long TBusca::idFila(int nFila) const
{
    if (!oBrowse || nFila < 1 || nFila > oBrowse->nLen())
        return 0;
    // The id column wherever the dialog put it; the first one otherwise.
    const int nCol = std::max(0, oBrowse->nColumnaPorCargo(CAMPO_ID));
    return TValor::fromVariant(oBrowse->valorCelda(nFila - 1, nCol)).toDecimal().toLongLong();
}

bool TBusca::gotoId()
{
    // No current row (nAt 0) means nothing to load.
    if (!oTabla || !oBrowse || oBrowse->nAt() == 0)
        return false;
    return oTabla->LoadReg(idFila(oBrowse->nAt()));
}

// With a custom query or no dataset, no dataset is touched and the result is true.
bool TBusca::posicionar()
{
    if (!cQueryBusca.trimmed().isEmpty() || !oTabla)
        return true;
    const bool ok = gotoId();
    QList<long long> aIds;
    // Every result id in grid order, with the chosen row's index, is handed to the dataset for
    // next and previous.
    for (int i = 1; i <= oBrowse->nLen(); ++i)
        aIds << idFila(i);
    oTabla->setAskip(aIds);
    oTabla->setSkipIndex(oBrowse->nAt());
    return ok;
}

void TBusca::clickOK()
{
    // Once setOk has been used, execOk does the whole acceptance.
    if (bOk || oFormOK) {
        execOk();
        return;
    }
    if (!oBrowse || oBrowse->nLen() == 0) {
        MSGINFO(MSG_SIN_DATOS, TITULO_ATENCION);
        return;
    }
    // The load result is not checked, so the dialog closes with IDOK even when the row fails to
    // load.
    posicionar();
    if (oForm) {
        oForm->terminarZoom();
        oForm->done(IDOK);
    }
}

// The two setOk forms exclude each other: each clears the other's target.
void TBusca::setOk(QObject* oForm_, const QString& cNombre)
{
    oFormOK = oForm_;
    cNameMetodoOK = cNombre;
    bOk = nullptr;
}

void TBusca::setOk(std::function<void(TMySQLdataset*)> b)
{
    bOk = std::move(b);
    oFormOK = nullptr;
}

void TBusca::execOk()
{
    // Nothing chosen: the caller's operation would work on no record.
    if (!oBrowse || oBrowse->nLen() == 0) {
        MSGINFO(MSG_SIN_DATOS, TITULO_ATENCION);
        return;
    }
    posicionar(); // a row that cannot be loaded leaves the dataset where it was
    // The dialog is closed before the operation runs, so the operation sees the positioned dataset
    // with the dialog gone. With a custom query, oTabla may be null.
    if (oForm) {
        oForm->terminarZoom();
        oForm->done(IDOK);
    }
    if (bOk)
        bOk(oTabla);
    else if (oFormOK)
        QMetaObject::invokeMethod(oFormOK.data(), cNameMetodoOK.toLatin1().constData(), Qt::DirectConnection,
                                  Q_ARG(TMySQLdataset*, oTabla));
}

void TBusca::setAutoSize()
{
    if (!oForm)
        return;
    oForm->setWindowState(Qt::WindowNoState);
    // A zoom object is created here when Create has not run.
    if (!oForm->oZoom)
        oForm->oZoom = std::make_unique<TZoomForm>(oForm, false, false);
    TZoomForm& z = *oForm->oZoom;
    const TAreaEstandar a =
        AREAESTANDAR(z.rPantalla.height(), z.nHeightOrig, z.rPantalla.width(), z.nTopOrig, true, z.nLeftOrig);
    // nEscala exceeds 100 only when AREAESTANDAR finds the screen taller than 768 and the original
    // height above ALTOESTANDAR.
    if (a.nEscala > 100) {
        // The standard area, grown on tall screens with the scale factor.
        z.ZoomFormAutoScale();
        return;
    }
    // Smaller screens: the design size, centred (not the main window's area).
    oForm->setGeometry(z.rPantalla.left() + (z.rPantalla.width() - ANCHOESTANDAR) / 2,
                       z.rPantalla.top() + (z.rPantalla.height() - ALTOESTANDAR) / 2, ANCHOESTANDAR, ALTOESTANDAR);
    z.ZoomForm();
}

// aTam applies by position. A width of zero or less keeps the column's own, and entries beyond the
// column count are ignored.
void TBusca::adjustBrowse()
{
    if (!oBrowse)
        return;
    QList<TColumnaBrowse>& aCols = oBrowse->aCols();
    for (qsizetype i = 0; i < aCols.size() && i < aTam.size(); ++i)
        if (aTam[i] > 0)
            aCols[i].nWidth = aTam[i];
    oBrowse->aplicarColumnas();
    // Columns are re-fitted only when ANCHOLIBRE reports a free width of zero or more.
    if (!aCols.isEmpty() && ANCHOLIBRE(oBrowse) >= 0)
        ADJUSTANCHOCOLS2(oBrowse);
}

QVariantList TBusca::filaElegida() const
{
    return oBrowse ? FILABROWSE(oBrowse, oBrowse->nAt()) : QVariantList();
}

QList<QVariantList> TBusca::filasResultado() const
{
    QList<QVariantList> a;
    if (oBrowse)
        for (int i = 1; i <= oBrowse->nLen(); ++i)
            a << FILABROWSE(oBrowse, i);
    return a;
}

// --------------------------------------------------- the generic dialog

int DIALOGOBUSCA(QVariantMap& datos, TPGconnection* oCon)
{
    // A map without "titulo" gives the title "Buscar".
    const QString cTitulo = datos.value(QStringLiteral("titulo"), QStringLiteral("Buscar")).toString();
    TFormBusca oForm(QApplication::activeWindow(), cTitulo, 8);
    for (const QVariant& v : datos.value(QStringLiteral("columnas")).toList()) {
        const QVariantMap m = v.toMap();
        // A column without "ancho" is 100 wide.
        oForm.oBrowse->AddColumn(m.value(QStringLiteral("titulo")).toString(), m.value(QStringLiteral("campo")).toString(),
                                 m.value(QStringLiteral("ancho"), 100).toInt());
    }
    // Parented to the stack form, so it is deleted when this function returns.
    auto* oBusca = new TBusca(&oForm, oCon);
    oBusca->cTabla = datos.value(QStringLiteral("tabla")).toString();
    oBusca->cOrder = datos.value(QStringLiteral("orden")).toString();
    oBusca->cQueryBusca = datos.value(QStringLiteral("consulta")).toString();
    oBusca->Create();
    // No filter controls: a normal search has no WHERE from controls.
    oBusca->addControls({});
    const int n = oForm.Activate();
    // On any other result the map is left unchanged. With no current row, "id" is 0.
    if (n == IDOK) {
        datos.insert(QStringLiteral("fila"), oBusca->filaElegida());
        datos.insert(QStringLiteral("id"), oBusca->idFila(oBusca->oBrowse ? oBusca->oBrowse->nAt() : 0));
    }
    return n;
}
