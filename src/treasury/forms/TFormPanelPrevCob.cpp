/*
 * The collections and payments panel. TFormPadreCobPag holds a TMantPadreCobPag controller; the
 * collections and payments forms differ only in the controller they create. CreateForm lays out
 * the filters, the grid, the footer labels and the action buttons; Buscar copies the filters into
 * the controller and has it load its rows. Each operation goes through operar, which pushes the
 * grid selection, the current row and the filters to the controller, runs one of its member
 * functions, and then refrescar rebuilds the grid from the controller's aFilas and shows its
 * selection again. Grid rows are 1-based and the controller's indices 0-based, so each crossing
 * adds or subtracts one.
 */
#include "treasury/forms/TFormPanelPrevCob.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "masterdata/TDialogosMaestros.h"
#include "treasury/forms/TFormsCobro.h"
#include "ui/TAnchoColumnas.h"
#include "ui/TBrowse.h"
#include "ui/TBrowseSelect.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Display mask of every amount column.
const QString kImporteCobPag = QStringLiteral("@Z 999,999,999.99");

} // namespace

TFormPadreCobPag::TFormPadreCobPag(QTabWidget* oFolder, std::unique_ptr<TMantPadreCobPag> oMant,
                                   const QString& cPermiso)
    : TFormFolder(oFolder, oMant->lPagos() ? QStringLiteral("Pagos") : QStringLiteral("Cobros")),
      oTmant(std::move(oMant)), cPermiso_(cPermiso.trimmed().toUpper())
{
}

TFormPadreCobPag::~TFormPadreCobPag() = default;

TFormPanelPrevCob::TFormPanelPrevCob(QTabWidget* oFolder, TPGconnection* oCon, const QString& cPermiso)
    : TFormPadreCobPag(oFolder, std::make_unique<TMantPanelPrevCob>(oCon), cPermiso)
{
}

TFormPanelPrevPag::TFormPanelPrevPag(QTabWidget* oFolder, TPGconnection* oCon, const QString& cPermiso)
    : TFormPadreCobPag(oFolder, std::make_unique<TMantPanelPrevPag>(oCon), cPermiso)
{
}

void TFormPadreCobPag::CreateForm()
{
    // True on the payments panel; it picks the labels, the extra invoice-number column and the
    // "Ver sel." button.
    const bool p = oTmant->lPagos();
    setFont(FUENTE(QStringLiteral("Segoe UI"), 9));
    // Dates
    auto* gF = Colocar(new QGroupBox(QStringLiteral("Fechas del vencimiento")), 4, 2, 250, 84);
    oTodasFechas = Colocar(new QCheckBox(QStringLiteral("Todas")), 8, 20, 100, 24, gF);
    oTodasFechas->setChecked(true);
    oTodasFechas->setToolTip(BALLOON_FECHAS);
    oDesde = Colocar(new TDateEdit, 8, 50, 112, 26, gF);
    oHasta = Colocar(new TDateEdit, 128, 50, 112, 26, gF);
    // The date range starts from the controller's own dates.
    oDesde->setFecha(oTmant->dDesde);
    oHasta->setFecha(oTmant->dHasta);
    // Codes
    auto* gC = Colocar(new QGroupBox(p ? QStringLiteral("Códigos de proveedores") : QStringLiteral("Códigos de clientes")),
                       258, 2, 250, 84);
    oTodosCodigos = Colocar(new QCheckBox(QStringLiteral("Todos")), 8, 20, 100, 24, gC);
    oTodosCodigos->setChecked(true);
    oBtnBuscaCodigo = Colocar(new QPushButton(QStringLiteral("...")), 206, 18, 34, 26, gC);
    oCodigo1 = Colocar(new TEdit, 8, 50, 112, 26, gC);
    oCodigo2 = Colocar(new TEdit, 128, 50, 112, 26, gC);
    oCodigo1->setMaxLength(9);
    oCodigo2->setMaxLength(9);
    // Series
    auto* gS = Colocar(new QGroupBox(QStringLiteral("Series de Facturas")), 512, 2, 170, 84);
    oTodasSeries = Colocar(new QCheckBox(QStringLiteral("Todas")), 8, 20, 100, 24, gS);
    oTodasSeries->setChecked(true);
    oSerie1 = Colocar(new QComboBox, 8, 50, 74, 26, gS);
    oSerie2 = Colocar(new QComboBox, 88, 50, 74, 26, gS);
    // Both series combos get the same list and the second starts on its last entry, so an
    // unchecked "Todas" starts out spanning every series; with no series the index is -1 and
    // nothing is selected.
    const QStringList aSeries = oTmant->loadSeries();
    oSerie1->addItems(aSeries);
    oSerie2->addItems(aSeries);
    oSerie2->setCurrentIndex(aSeries.size() - 1);
    // Other filters
    oIncluirCobrados =
        Colocar(new QCheckBox(p ? QStringLiteral("Incluir vtos. pagados") : QStringLiteral("Incluir vtos. cobrados")), 688,
                4, 220, 24);
    oConDocumento = Colocar(new QCheckBox(QStringLiteral("Mostrar aunque tenga documento asignado")), 688, 30, 320, 24);
    Colocar(new QLabel(p ? QStringLiteral("Tipo de pagos a mostrar") : QStringLiteral("Tipo de cobros a mostrar")), 688,
            58, 170, 26);
    oTipo = Colocar(new QComboBox, 860, 58, 150, 26);
    oTipo->addItem(QStringLiteral("TODOS"));
    oTipo->addItems(TMantPadreCobPag::tiposCobPag());
    oBtnBuscar = Colocar(new QPushButton(QStringLiteral("Buscar")), 912, 4, 98, 48);
    oBtnBuscar->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));

    oBrw = Colocar(new TBrowse, 4, 92, 1008, 440);
    oBrw->lLetrasAPagina = false;
    oBrw->AddColumn(p ? QStringLiteral("Proveedor") : QStringLiteral("Cliente"), QStringLiteral("codigo"), 70);
    oBrw->AddColumn(QStringLiteral("R.Social"), QStringLiteral("rsocial"), 160);
    // Only payments show the supplier's invoice number, yet refrescar always supplies the "nfacpr"
    // field; columns pick their fields by name.
    if (p)
        oBrw->AddColumn(QStringLiteral("Nº Fra. Prov."), QStringLiteral("nfacpr"), 80);
    oBrw->AddColumn(QStringLiteral("Ser"), QStringLiteral("seriefac"), 30);
    oBrw->AddColumn(QStringLiteral("Número"), QStringLiteral("numfac"), 56, QString(), Qt::AlignRight | Qt::AlignVCenter);
    oBrw->AddColumn(QStringLiteral("V"), QStringLiteral("nvto"), 26, QString(), Qt::AlignRight | Qt::AlignVCenter);
    oBrw->AddColumn(QStringLiteral("Fecha Vto"), QStringLiteral("fvto"), 76);
    const Qt::Alignment d = Qt::AlignRight | Qt::AlignVCenter;
    oBrw->AddColumn(QStringLiteral("Importe"), QStringLiteral("ptsvto"), 76, kImporteCobPag, d);
    oBrw->AddColumn(p ? QStringLiteral("Pagado") : QStringLiteral("Cobrado"), QStringLiteral("ptscobra"), 76, kImporteCobPag, d);
    oBrw->AddColumn(QStringLiteral("Pendiente"), QStringLiteral("ptspend"), 76, kImporteCobPag, d);
    oBrw->AddColumn(QStringLiteral("Tipo"), QStringLiteral("tipo"), 90);
    oBrw->AddColumn(p ? QStringLiteral("Doc Pago") : QStringLiteral("Doc Cobro"), QStringLiteral("numdoc"), 60);
    oBrw->AddColumn(QStringLiteral("Caja/Banco"), QStringLiteral("ccaja"), 74);
    oBrw->AddColumn(QStringLiteral("Total Fra."), QStringLiteral("tfac"), 76, kImporteCobPag, d);
    oBrw->AddColumn(p ? QStringLiteral("Pagado Fra.") : QStringLiteral("Cobrado Fra."), QStringLiteral("cobradofra"), 76,
                    kImporteCobPag, d);
    oBrw->AddColumn(QStringLiteral("Pend. Fra."), QStringLiteral("ptspendfra"), 76, kImporteCobPag, d);
    oBrw->AddColumn(QStringLiteral("Remesa Nº"), QStringLiteral("nremesa"), 60, QString(), d);
    // Invoice bands on series and number; kind colours.
    for (TColumnaBrowse& c : oBrw->aCols()) {
        // The role callbacks index the controller's aFilas with the grid row, so grid and
        // controller must list the rows in the same order; a row outside aFilas gets no styling.
        if (c.cCargo == u"seriefac" || c.cCargo == u"numfac")
            c.bRol = [this](int nFila, int nRol) -> QVariant {
                if (nFila < 0 || nFila >= oTmant->aFilas.size())
                    return {};
                // Band 1 is drawn grey with white text, any other band white with grey text.
                const bool l1 = oTmant->aFilas.at(nFila).nBanda == 1;
                if (nRol == Qt::BackgroundRole)
                    return l1 ? QColor(198, 199, 197) : QColor(255, 255, 255);
                if (nRol == Qt::ForegroundRole)
                    return l1 ? QColor(255, 255, 255) : QColor(108, 117, 125);
                return {};
            };
        else if (c.cCargo == u"tipo")
            c.bRol = [this](int nFila, int nRol) -> QVariant {
                if (nFila < 0 || nFila >= oTmant->aFilas.size())
                    return {};
                return rolTipoCobro(oTmant->aFilas.at(nFila).cTipo, nRol);
            };
    }
    // The selection helper is created before the footer labels, so its callback can reach
    // refreshSelect while they are still missing.
    oBrwSelect = new TBrowseSelect(oBrw, [this] { refreshSelect(); }, this);

    oResultado = Colocar(new QLabel(QStringLiteral("Resultado:")), 4, 534, 200, 22);
    oPie = Colocar(new QLabel, 208, 534, 560, 22);
    oPie->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 9));
    // Text shown until the first selection change.
    oSeleccion = Colocar(new QLabel(QStringLiteral(" Seleccionado:0.00 €  (0)")), 772, 534, 240, 22);
    oSeleccion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oSeleccion->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 9));

    oBtnAsignar = Colocar(new QPushButton(QStringLiteral("Asignar documento")), 4, 562, 140, 40);
    oBtnCobrar = Colocar(new QPushButton(p ? QStringLiteral("Pagar") : QStringLiteral("Cobrar")), 148, 562, 110, 40);
    oBtnDeshacer = Colocar(new QPushButton(p ? QStringLiteral("Deshacer pago") : QStringLiteral("Deshacer cobro")), 262,
                           562, 130, 40);
    oBtnPartir = Colocar(new QPushButton(QStringLiteral("Partir o Unir")), 396, 562, 110, 40);
    oBtnTodos = Colocar(new QPushButton(QStringLiteral("&Seleccionar Todos")), 528, 562, 140, 40);
    oBtnNinguno = Colocar(new QPushButton(QStringLiteral("&Seleccionar Ninguno")), 672, 562, 150, 40);
    // The button exists only on the payments panel and is connected below only when it does.
    if (p) {
        oBtnVerSeleccionados = Colocar(new QToolButton, 826, 562, 82, 40);
        oBtnVerSeleccionados->setText(QStringLiteral("Ver sel."));
        oBtnVerSeleccionados->setToolTip(
            QStringLiteral("<b>Ver seleccionados</b><br>Para ver sólo los vencimientos seleccionados o verlos todos."));
    }
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 912, 562, 100, 40);
    // The option's letter: "C" only looks; "M" adds nothing (no collection
    // or payment, no split); "N" changes and deletes nothing (no undo, no
    // document, no split or join).
    const bool lConsulta = cPermiso_ == u"C";
    // The controller gets the same letter as the buttons; any letter other than "C", "M" or "N"
    // enables every button.
    oTmant->cPermiso = cPermiso_;
    oBtnCobrar->setEnabled(!lConsulta && cPermiso_ != u"M");
    for (QPushButton* b : {oBtnAsignar, oBtnDeshacer, oBtnPartir})
        b->setEnabled(!lConsulta && cPermiso_ != u"N");

    // Each range stays editable only while its "all" box is unchecked; this runs once now and
    // again on every toggle.
    auto habilitar = [this] {
        oDesde->setEnabled(!oTodasFechas->isChecked());
        oHasta->setEnabled(!oTodasFechas->isChecked());
        oCodigo1->setEnabled(!oTodosCodigos->isChecked());
        oCodigo2->setEnabled(!oTodosCodigos->isChecked());
        oBtnBuscaCodigo->setEnabled(!oTodosCodigos->isChecked());
        oSerie1->setEnabled(!oTodasSeries->isChecked());
        oSerie2->setEnabled(!oTodasSeries->isChecked());
    };
    habilitar();
    connect(oTodasFechas, &QCheckBox::toggled, this, habilitar);
    connect(oTodosCodigos, &QCheckBox::toggled, this, habilitar);
    connect(oTodasSeries, &QCheckBox::toggled, this, habilitar);
    // Typing in the first code copies it to the second, so one code becomes a one-code range;
    // textEdited fires only on user edits, so the copies made by setText do not echo.
    connect(oCodigo1, &QLineEdit::textEdited, this, [this](const QString& c) { oCodigo2->setText(c); });
    connect(oBtnBuscaCodigo, &QPushButton::clicked, this, [this, p] {
        QVariantMap m;
        // The search dialog counts as accepted when it returns 1; the code comes from "codigop" or
        // "codigoc", trimmed, and fills both ends of the range.
        if (UI().dialogo(p ? DIALOGO_SCANPRO : DIALOGO_SCANCLI, m) == 1) {
            const QString c = m.value(p ? QStringLiteral("codigop") : QStringLiteral("codigoc")).toString().trimmed();
            oCodigo1->setText(c);
            oCodigo2->setText(c);
        }
    });
    connect(oBtnBuscar, &QPushButton::clicked, this, [this] { loadBrowse(); });
    connect(oBtnCobrar, &QPushButton::clicked, this, [this] { operar(&TMantPadreCobPag::cobrar); });
    connect(oBtnDeshacer, &QPushButton::clicked, this, [this] { operar(&TMantPadreCobPag::desCobrar); });
    connect(oBtnAsignar, &QPushButton::clicked, this, [this] { operar(&TMantPadreCobPag::asignaDocCobro); });
    connect(oBtnPartir, &QPushButton::clicked, this, [this] { operar(&TMantPadreCobPag::partirUnir); });
    connect(oBtnTodos, &QPushButton::clicked, this, [this] { oBrwSelect->selectAll(); });
    connect(oBtnNinguno, &QPushButton::clicked, this, [this] { oBrwSelect->resetSelect(); });
    if (oBtnVerSeleccionados)
        connect(oBtnVerSeleccionados, &QToolButton::clicked, this, [this] {
            // The cast rests on the button existing only when lPagos is true, which for the forms
            // here means a TMantPanelPrevPag controller; the selection is pushed first, converted
            // to 0-based rows.
            oTmant->aSeleccion.clear();
            for (int n : oBrwSelect->aSelectedRows)
                oTmant->aSeleccion << n - 1;
            static_cast<TMantPanelPrevPag*>(oTmant.get())->verSelecOnOff();
            refrescar();
        });
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { Close(); });
    // The first fill shows whatever rows the controller already holds; the form itself loads
    // nothing until Buscar.
    refrescar();
}

void TFormPadreCobPag::tomarFiltros()
{
    TMantPadreCobPag& m = *oTmant;
    m.lTodasFechas = oTodasFechas->isChecked();
    m.dDesde = oDesde->fecha();
    m.dHasta = oHasta->fecha();
    m.lTodosCodigos = oTodosCodigos->isChecked();
    m.cCodigo1 = oCodigo1->text();
    m.cCodigo2 = oCodigo2->text();
    m.lTodasSeries = oTodasSeries->isChecked();
    // Only the first two characters of each series entry reach the controller.
    m.cSerie1 = oSerie1->currentText().left(2);
    m.cSerie2 = oSerie2->currentText().left(2);
    m.lIncluirCobrados = oIncluirCobrados->isChecked();
    m.lMostrarConDocumento = oConDocumento->isChecked();
    m.cTipoCobro = oTipo->currentIndex() > 0 ? oTipo->currentText().left(1) : QString();
}

void TFormPadreCobPag::loadBrowse()
{
    // Filters first, then the controller's load, then the grid rebuilt from its rows.
    tomarFiltros();
    oTmant->loadBrowse();
    refrescar();
}

void TFormPadreCobPag::refrescar()
{
    // The cursor row is kept so it can be restored when the controller names no row.
    const int nAntes = oBrw->nAt();
    QList<QVariantList> aFilas;
    // Each value's position must match the field list given to setArray; a remittance of 0 or less
    // is shown blank.
    for (const TVtoCobPag& r : oTmant->aFilas)
        aFilas << QVariantList{r.cCodigo,
                               r.cRsocial,
                               r.cNfacpr,
                               r.cSerie,
                               r.nNumero,
                               r.nVto,
                               DTOC(r.fVto),
                               QVariant::fromValue(r.nImporte),
                               QVariant::fromValue(r.nCobrado),
                               QVariant::fromValue(r.nPendiente),
                               TMantPadreCobPag::nombreTipo(r.cTipo),
                               r.cNumdoc,
                               r.cCaja,
                               QVariant::fromValue(r.nTotalFra),
                               QVariant::fromValue(r.nCobradoFra),
                               QVariant::fromValue(r.nPendienteFra),
                               r.nRemesa > 0 ? QVariant(r.nRemesa) : QVariant()};
    oBrw->setArray({"codigo", "rsocial", "nfacpr", "seriefac", "numfac", "nvto", "fvto", "ptsvto", "ptscobra", "ptspend",
                    "tipo", "numdoc", "ccaja", "tfac", "cobradofra", "ptspendfra", "nremesa"},
                   aFilas);
    ADJUSTBROWSECOBPAG(oBrw, {QStringLiteral("nvto"), QStringLiteral("ptspend")},
                       {{QStringLiteral("codigo"), 80},
                        {QStringLiteral("rsocial"), 300},
                        {QStringLiteral("seriefac"), 35},
                        {QStringLiteral("numfac"), 70},
                        {QStringLiteral("nvto"), 30}});
    // The controller's selection (after a join, the joined due) shown again.
    const QList<int> aSel = oTmant->aSeleccion;
    oBrwSelect->resetSelect();
    for (int i : aSel)
        oBrwSelect->select(i + 1);
    // The controller's 0-based row wins; otherwise the previous grid row is restored, clamped to
    // the new length (row 12 with 10 rows left goes to row 10).
    if (oTmant->nFilaActual >= 0)
        oBrw->GoTo(oTmant->nFilaActual + 1);
    else if (nAntes > 0)
        oBrw->GoTo(qMin(nAntes, oBrw->nLen()));
    oResultado->setText(QStringLiteral("Resultado: ") + QString::number(oTmant->aFilas.size()));
    oPie->setText(oTmant->textoPie());
    // Runs last so the controller's selection and the selected total match the rebuilt grid.
    refreshSelect();
}

void TFormPadreCobPag::refreshSelect()
{
    // Either one can still be missing while CreateForm is building the panel.
    if (!oBrwSelect || !oSeleccion)
        return;
    oTmant->aSeleccion.clear();
    for (int n : oBrwSelect->aSelectedRows)
        oTmant->aSeleccion << n - 1;
    oSeleccion->setText(oTmant->textoSeleccion());
}

void TFormPadreCobPag::operar(bool (TMantPadreCobPag::*op)())
{
    // The operations work on the selected rows only (never on the row under
    // the cursor): with none they ask for one.
    refreshSelect();
    // nAt of 0 (no row) gives -1. The filters are taken again so the operation sees them as they
    // stand on screen, even when Buscar was not pressed after a change.
    oTmant->nFilaActual = oBrw->nAt() - 1;
    tomarFiltros();
    ((*oTmant).*op)();
    // The grid is rebuilt whatever the operation returns.
    refrescar();
}

void TFormPadreCobPag::keyPressEvent(QKeyEvent* e)
{
    // Escape closes the panel; every other key goes to the base form.
    if (e->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    TFormFolder::keyPressEvent(e);
}
