/*
 * Builds master-data record panels. The constructor opens the table on the company connection. A
 * subclass then creates pages and controls with pagina, campo, casilla, lista and detalle, which
 * name each control TABLE_field, and calls enlazar once at the end. enlazar binds the controls to
 * the dataset, loads the per-screen field settings, attaches the detail relations and adds a
 * listener that switches the detail grids into editing together with the record. OnBuscar runs the
 * search dialog and keeps its result list for next and previous; alSalir with eventFilter runs
 * field checks when focus leaves a control.
 */
#include "masterdata/forms/TPanelMaestro.h"

#include "base/TInterfaz.h"
#include "db/TMySQLrelations.h"
#include "documents/TZorvLineas.h"
#include "documents/forms/TZorvLineasQt.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TMySQLcontrolsConfig.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QTimer>

namespace {

TPGconnection* conEmpresa()
{
    // Null when no oP exists.
    return oP ? oP->oMySQL.get() : nullptr;
}

// The dataset is returned even when Open fails. The order is set only on an opened table with a
// non-empty order name.
std::unique_ptr<TMySQLdataset> abrir(const QString& cTabla, const QString& cOrden)
{
    auto ds = std::make_unique<TMySQLdataset>(conEmpresa(), cTabla);
    if (ds->Open() && !cOrden.isEmpty())
        ds->OrdSetFocus(cOrden, false);
    return ds;
}

} // namespace

// oPagina_ is initialised from oDs.get(). This works because oDs is declared before oPagina_, so
// it is built first.
TPanelMaestro::TPanelMaestro(TfrmPadreFicha2* oPagina, const QString& cTabla, const QString& cOrden,
                             const QString& cPantalla, const QString& cDialogoBusca)
    : TFormPanel(oPagina), oDs(abrir(cTabla, cOrden)), cPantalla_(cPantalla), cDialogoBusca_(cDialogoBusca),
      oPagina_(oDs.get())
{
}

// Detaches the listener, then the grid views, and clears the dataset's relations pointer, which
// would otherwise point at relations destroyed with the panel.
TPanelMaestro::~TPanelMaestro()
{
    if (oDs && nOyente_)
        oDs->quitarOyente(nOyente_);
    for (auto& d : aDetalles)
        d->oQt.reset();
    oDs->oRelations = nullptr;
}

TPGconnection* TPanelMaestro::conexion() const
{
    return oDs ? oDs->oMySQLdatasource() : nullptr;
}

// The tab widget is created on the first call, filling the parent's panel area less a 4-pixel
// margin on each side.
QWidget* TPanelMaestro::pagina(const QString& cTitulo)
{
    if (!oPaginas)
        oPaginas = Colocar(new QTabWidget, 4, 4, oPadre->areaPanel().width() - 8, oPadre->areaPanel().height() - 8);
    auto* w = new QWidget;
    oPaginas->addTab(w, cTitulo);
    return w;
}

QLabel* TPanelMaestro::etiqueta(QWidget* oPag, const QString& cTexto, int x, int y, int nAncho)
{
    auto* l = Colocar(new QLabel(cTexto), x, y + 3, nAncho, 22, oPag);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The edit goes 6 pixels right of its label. Only a found field (positive number) of type "D" gets
// a TDateEdit. The name, e.g. "ARTICULOS_codart", is what edit() and the binding look for.
TEdit* TPanelMaestro::campo(QWidget* oPag, const QString& cLabel, const QString& cCampo, int x, int y, int nAnchoLabel,
                            int nAncho)
{
    if (nAnchoLabel > 0)
        etiqueta(oPag, cLabel, x, y, nAnchoLabel);
    // A date column gets the date edit: day/month/year and its calendar.
    const int n = oDs ? oDs->nFieldByName(cCampo) : 0;
    TEdit* e = n > 0 && oDs->FieldType(n) == u"D" ? new TDateEdit : new TEdit;
    Colocar(e, x + (nAnchoLabel > 0 ? nAnchoLabel + 6 : 0), y, nAncho, 28, oPag);
    e->setObjectName(oDs->cName().toUpper() + u'_' + cCampo);
    return e;
}

QCheckBox* TPanelMaestro::casilla(QWidget* oPag, const QString& cTexto, const QString& cCampo, int x, int y, int nAncho)
{
    auto* c = Colocar(new QCheckBox(cTexto), x, y, nAncho, 26, oPag);
    c->setObjectName(oDs->cName().toUpper() + u'_' + cCampo);
    return c;
}

// The name carries the character count, e.g. "ARTICULOS_tipo_1". A count of 0 leaves the suffix
// off.
TComboBox* TPanelMaestro::lista(QWidget* oPag, const QString& cLabel, const QString& cCampo, const QStringList& aItems,
                                int x, int y, int nAnchoLabel, int nAncho, int nCaracteres)
{
    if (nAnchoLabel > 0)
        etiqueta(oPag, cLabel, x, y, nAnchoLabel);
    auto* c = Colocar(new TComboBox, x + (nAnchoLabel > 0 ? nAnchoLabel + 6 : 0), y, nAncho, 28, oPag);
    c->SetItems(aItems);
    c->setObjectName(oDs->cName().toUpper() + u'_' + cCampo + (nCaracteres > 0 ? u'_' + QString::number(nCaracteres)
                                                                                  : QString()));
    return c;
}

// Must come before enlazar, which builds the grid views and hands the relations to the dataset.
// The grid model's structure is the detail table's fields followed by aExtra. The relations object
// is created with the first detail, and the alias "a" is passed only with a grid statement.
TPanelMaestro::TDetalle* TPanelMaestro::detalle(QWidget* oPag, const QRect& r, const QString& cTabla,
                                                const QString& cClaves, const QString& cSelect, const QString& cOrden,
                                                const QList<std::tuple<QString, QString, int>>& aColumnas,
                                                const QList<TPropColumna>& aProps, const QList<TCampoSQL>& aExtra,
                                                const QString& cVacias, const QString& cNombreLineas)
{
    auto d = std::make_unique<TDetalle>();
    d->oDs = abrir(cTabla, QString());
    TEstructura aStruct = d->oDs->aFieldsInfo();
    for (const TCampoSQL& c : aExtra)
        aStruct << c;
    d->oLineas = std::make_unique<TZorvLineas>(aStruct);
    d->oLineas->oDatasetPadre = oDs.get();
    d->oLineas->cNameLineas = cNombreLineas;
    d->oLineas->aPropColumns = aProps;
    d->oBrw = Colocar(new TBrowse, r.x(), r.y(), r.width(), r.height(), oPag);
    for (const auto& [cTitulo, cCampo, nAncho] : aColumnas)
        d->oBrw->AddColumn(cTitulo, cCampo, nAncho);
    if (!oRelaciones)
        oRelaciones = std::make_unique<TMySQLrelations>(oDs.get());
    oRelaciones->Add(d->oDs.get(), cClaves, d->oLineas.get(), cSelect, cOrden, cSelect.isEmpty() ? QString() : QStringLiteral("a"),
                     cVacias);
    aDetalles.push_back(std::move(d));
    return aDetalles.back().get();
}

// Field settings load only when a settings connection and a screen name exist. The listener id is
// kept so the destructor can remove it.
void TPanelMaestro::enlazar()
{
    for (auto& d : aDetalles)
        d->oQt = std::make_unique<TZorvLineasQt>(d->oBrw, d->oLineas.get());
    if (oRelaciones)
        oDs->oRelations = oRelaciones.get();
    oEnlace = std::make_unique<TEnlaceControlesQt>(oDs.get(), this);
    if (oP && oP->oZorvConexion && !cPantalla_.isEmpty())
        oConfig = std::make_unique<TMySQLcontrolsConfig>(oEnlace->oControls.get(), oP->oZorvConexion.get(), cPantalla_);
    // The grids are edited with their record.
    nOyente_ = oDs->addOyente([this](TMySQLdataset&, TMySQLdataset::TCambio c) {
        // Editing or adding enables the grids; any other change disables them.
        const bool lEditar = c == TMySQLdataset::TCambio::Editando || c == TMySQLdataset::TCambio::Anadiendo;
        for (auto& d : aDetalles) {
            if (lEditar)
                d->oLineas->enableEdit();
            else
                d->oLineas->disableEdit();
        }
    });
    setDataset(&oPagina_);
}

// Sends the current browse list and position, if any. The dialog must answer 1, and the chosen id
// must be positive and load through ConsultaId; only then does the returned list replace the
// browse list, with the index raised to at least 1.
bool TPanelMaestro::OnBuscar(TfrmPadreFicha2* p, QTabWidget*)
{
    QVariantMap d;
    QVariantList aIds;
    for (long long n : oDs->getAskip())
        aIds << n;
    if (!aIds.isEmpty()) {
        d.insert(QStringLiteral("ids"), aIds);
        d.insert(QStringLiteral("indice"), oDs->getSkipIndex());
    }
    if (UI().dialogo(cDialogoBusca_, d) != 1)
        return false;
    const long long nId = d.value(QStringLiteral("id")).toLongLong();
    QList<long long> aResultado;
    for (const QVariant& v : d.value(QStringLiteral("ids")).toList())
        aResultado << v.toLongLong();
    if (nId <= 0 || !p->ConsultaId(nId))
        return false;
    if (!aResultado.isEmpty()) {
        oDs->setAskip(aResultado);
        oDs->setSkipIndex(qMax(1, d.value(QStringLiteral("indice")).toInt()));
    }
    return true;
}

// A second call for the same widget replaces its earlier check.
void TPanelMaestro::alSalir(QWidget* w, std::function<bool()> bValid)
{
    if (!w)
        return;
    aValidaciones_.insert(w, std::move(bValid));
    w->installEventFilter(this);
}

// Checks run only while the record is being edited. lValidando_ stops a check from running again
// when its own message moves the focus. After a failed check, focus is restored once the current
// focus change has finished, and QPointer skips a widget deleted in between. The event always
// continues to the base class.
bool TPanelMaestro::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && !lValidando_ && oDs && oDs->lEdit) {
        const auto it = aValidaciones_.constFind(o);
        const auto* f = static_cast<QFocusEvent*>(e);
        // Only when the user leaves it (not when a message box takes the focus).
        if (it != aValidaciones_.constEnd() && f->reason() != Qt::PopupFocusReason &&
            f->reason() != Qt::ActiveWindowFocusReason) {
            lValidando_ = true;
            const bool lOk = it.value()();
            lValidando_ = false;
            if (!lOk) {
                QPointer<QWidget> w = qobject_cast<QWidget*>(o);
                QTimer::singleShot(0, this, [w] {
                    if (w)
                        w->setFocus();
                });
            }
        }
    }
    return TFormPanel::eventFilter(o, e);
}

// Null when no TEdit carries that name.
TEdit* TPanelMaestro::edit(const QString& cCampo) const
{
    return findChild<TEdit*>(oDs->cName().toUpper() + u'_' + cCampo);
}

QString TPanelMaestro::texto(const QString& cCampo) const
{
    // Without the literals of an "@R" picture: what the field keeps.
    const TEdit* e = edit(cCampo);
    return e ? e->mascara().quitarLiterales(e->text()) : QString();
}
