/*
 * Traceability page: CreateForm builds the filters, the kind combo, the movement grid and the
 * button column, and every event is passed on to oMant. Before calling a TMantPanelTraza method
 * the page copies its fields into oMant (leerFiltros for Buscar, only the dates otherwise), and
 * afterwards it copies oMant's filters back into the fields (mostrarFiltros) and redraws the grid
 * from oMant.aFilas and oMant.cTitulo (refrescar). That copy in, call, copy out order is what
 * keeps the page and oMant in step. The row buttons run through conFila, which acts only when a
 * row is selected.
 */
#include "production/forms/TFormPanelTraza.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "masterdata/TDialogosMaestros.h"
#include "shell/TPublic.h"
#include "ui/TDateEdit.h"
#include "ui/TFuentes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Twenty headers: the first kVisiblesTraza show and the rest are hidden data columns. Their order
// must match the QStringList built per row in refrescar.
const QStringList kCabecerasTraza{QStringLiteral("Fecha"),
                                  QStringLiteral("Código"),
                                  QStringLiteral("Producto"),
                                  QStringLiteral("Tipo"),
                                  QStringLiteral("Descripción del movimiento"),
                                  QStringLiteral("Entradas"),
                                  QStringLiteral("Salidas"),
                                  QStringLiteral("Stock Lote"),
                                  QStringLiteral("Nº Lote interno"),
                                  QStringLiteral("F. Caduca"),
                                  QStringLiteral("Nº Lote Compra/Fabrica"),
                                  QStringLiteral("e_s"),
                                  QStringLiteral("codclipro"),
                                  QStringLiteral("rsocial"),
                                  QStringLiteral("numparte"),
                                  QStringLiteral("seriepre"),
                                  QStringLiteral("numpre"),
                                  QStringLiteral("seriealb"),
                                  QStringLiteral("numalb"),
                                  QStringLiteral("Linea")};
// Also the length of aAnchos in CreateForm, which is indexed only below this count.
constexpr int kVisiblesTraza = 11;

// Takes red from the low byte and blue from the third byte, so 0x0000FF gives (255, 0, 0).
QColor colorBGR(int n)
{
    return QColor(n & 0xff, (n >> 8) & 0xff, (n >> 16) & 0xff);
}

// Right-aligned caption placed to the left of its field.
QLabel* textoTraza(const QString& c)
{
    auto* l = new QLabel(c);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// The permission letter is trimmed and uppercased once here, so the 'C', 'M' and 'N' checks in
// CreateForm need not care about case or spaces.
TFormPanelTraza::TFormPanelTraza(QTabWidget* oFolder, TPGconnection* oCon, const QString& cPermiso)
    : TFormFolder(oFolder, TMantPanelTraza::TITULO), oMant(oCon, cPermiso.trimmed().toUpper())
{
}

void TFormPanelTraza::CreateForm()
{
    oBanner = Colocar(new QLabel(TMantPanelTraza::BANNER), 10, 4, 800, 30);
    oBanner->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 14, true));

    Colocar(textoTraza(QStringLiteral("Artículo:")), 10, 40, 70, 26);
    oCodart = Colocar(new QLineEdit, 84, 40, 150, 26);
    oCodart->setMaxLength(25);
    oBtnBuscaArt = Colocar(new QPushButton(QStringLiteral("...")), 238, 40, 34, 26);
    oBtnBuscaArt->setToolTip(QStringLiteral("Buscar artículo (F2)"));
    oDescart = Colocar(new QLabel, 278, 40, 220, 26);
    oDescart->setFrameShape(QFrame::StyledPanel);
    Colocar(textoTraza(QStringLiteral("Lote INTERNO:")), 500, 40, 110, 26);
    oNumlotei = Colocar(new QLineEdit, 614, 40, 196, 26);
    oNumlotei->setMaxLength(20);

    Colocar(textoTraza(QStringLiteral("Lote PROV/FAB:")), 500, 72, 110, 26);
    oNumlotep = Colocar(new QLineEdit, 614, 72, 196, 26);
    oNumlotep->setMaxLength(20);
    Colocar(new QLabel(QStringLiteral("Fechas del movimiento")), 10, 72, 150, 26);
    oDesde = Colocar(new TDateEdit, 160, 72, 110, 26);
    oHasta = Colocar(new TDateEdit, 274, 72, 110, 26);
    oTodas = Colocar(new QCheckBox(QStringLiteral("Todas")), 390, 72, 80, 26);
    // While "Todas" is checked the date pickers are disabled; leerFiltrosFechas still copies their
    // dates alongside lTodasFechas.
    connect(oTodas, &QCheckBox::toggled, this, [this](bool l) {
        oDesde->setEnabled(!l);
        oHasta->setEnabled(!l);
    });
    oEstado = Colocar(new QComboBox, 10, 104, 170, 26);
    oEstado->addItems({QStringLiteral("Todos"), QStringLiteral("Fabricados"), QStringLiteral("M. Primas"),
                       QStringLiteral("Compras"), QStringLiteral("Ventas"), QStringLiteral("Inventarios")});
    oTitulo = Colocar(new QLabel, 190, 104, 620, 26);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10, true));

    oBrw = Colocar(new QTableWidget(0, int(kCabecerasTraza.size())), 10, 136, 800, 490);
    oBrw->setHorizontalHeaderLabels(kCabecerasTraza);
    oBrw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrw->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrw->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrw->verticalHeader()->hide();
    oBrw->verticalHeader()->setDefaultSectionSize(30);
    oBrw->horizontalHeader()->setFixedHeight(36);
    // Widths for the 11 visible columns only; the loop hides the remaining nine.
    const int aAnchos[] = {80, 80, 160, 80, 280, 80, 80, 80, 110, 80, 140};
    for (int c = 0; c < int(kCabecerasTraza.size()); ++c) {
        if (c < kVisiblesTraza)
            oBrw->setColumnWidth(c, aAnchos[c]);
        else
            oBrw->setColumnHidden(c, true);
    }

    // NoFocus keeps the focus in a filter field when a button is clicked; the F2 key depends on
    // oCodart still having it.
    auto boton = [this](const QString& c, int y, int h = 40) {
        auto* b = Colocar(new QPushButton(c), 818, y, 190, h);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    oBtnBuscar = boton(QStringLiteral("Buscar"), 136);
    oBtnVerMovNlotei = boton(QStringLiteral("Ver Movimientos Lote Int."), 182);
    oBtnVerMovNlotep = boton(QStringLiteral("Ver Fabricación\nM. Primas"), 228, 52);
    oBtnTrazaCompleta = boton(QStringLiteral("Traza \nCOMPLETA"), 286, 52);
    oBtnFinLoteMerma = boton(QStringLiteral("FIN lote por Merma"), 352);
    oBtnDeshacerMerma = boton(QStringLiteral("Deshacer Merma"), 398);
    oBtnModiLote = boton(QStringLiteral("Modificar\nLOTE"), 444, 52);
    oBtnImprimirOrden = boton(QStringLiteral("Imprimir Orden Fab."), 512);
    oBtnImprimirExtracto = boton(QStringLiteral("Imprimir Extracto lote"), 558);
    oBtnSalir = boton(QStringLiteral("Salir"), 40, 60);
    // The writing buttons follow the option's letter.
    const QString cPermiso = oMant.cPermiso;
    // 'C' turns off all three writing buttons, 'M' turns off only the end of a lot by loss, and
    // 'N' turns off undoing it and changing the lot. So "N" leaves "FIN lote por Merma" enabled.
    oBtnFinLoteMerma->setEnabled(!cPermiso.contains(u'C') && !cPermiso.contains(u'M'));
    oBtnDeshacerMerma->setEnabled(!cPermiso.contains(u'C') && !cPermiso.contains(u'N'));
    oBtnModiLote->setEnabled(!cPermiso.contains(u'C') && !cPermiso.contains(u'N'));

    connect(oBtnBuscaArt, &QPushButton::clicked, this, &TFormPanelTraza::buscarArticulo);
    // Leaving the code field fills in the description next to it.
    connect(oCodart, &QLineEdit::editingFinished, this, &TFormPanelTraza::validarArticulo);
    // Only Buscar copies the code, description and lot fields into oMant; the other buttons copy
    // only the dates.
    connect(oBtnBuscar, &QPushButton::clicked, this, [this] {
        leerFiltros();
        oMant.BtnBuscar();
        refrescar();
    });
    connect(oBtnVerMovNlotei, &QPushButton::clicked, this, [this] { conFila(&TMantPanelTraza::BtnVerMovNlotei); });
    connect(oBtnVerMovNlotep, &QPushButton::clicked, this, [this] { conFila(&TMantPanelTraza::BtnVerMovNlotep); });
    connect(oBtnTrazaCompleta, &QPushButton::clicked, this, [this] { conFila(&TMantPanelTraza::BtnTrazaCompleta); });
    connect(oBtnFinLoteMerma, &QPushButton::clicked, this, [this] { conFila(&TMantPanelTraza::BtnFinLoteMerma); });
    connect(oBtnDeshacerMerma, &QPushButton::clicked, this, [this] { conFila(&TMantPanelTraza::BtnDeshacerMerma); });
    connect(oBtnModiLote, &QPushButton::clicked, this, [this] { conFila(&TMantPanelTraza::BtnModiLote); });
    connect(oBtnImprimirOrden, &QPushButton::clicked, this,
            [this] { conFila(&TMantPanelTraza::imprimirOrdenPartes); });
    connect(oBtnImprimirExtracto, &QPushButton::clicked, this,
            [this] { conFila(&TMantPanelTraza::imprimirExtractoLote); });
    connect(oBtnSalir, &QPushButton::clicked, this, &TFormPanelTraza::Salir);
    // A change of kind copies only the dates, then asks oMant for the rows of the new kind.
    connect(oEstado, &QComboBox::currentIndexChanged, this, [this](int n) {
        leerFiltrosFechas();
        oMant.changeEstado(n + 1);
        refrescar();
    });
    // The first display shows oMant's starting filters and rows.
    mostrarFiltros();
    refrescar();
}

int TFormPanelTraza::filaActual() const
{
    // Returns the grid's row only when it is inside aFilas; an empty grid, no selection or a grid
    // longer than aFilas gives -1.
    return oBrw && oBrw->currentRow() >= 0 && oBrw->currentRow() < oMant.aFilas.size() ? oBrw->currentRow() : -1;
}

void TFormPanelTraza::leerFiltrosFechas()
{
    oMant.dDesde = oDesde->fecha();
    oMant.dHasta = oHasta->fecha();
    oMant.lTodasFechas = oTodas->isChecked();
}

void TFormPanelTraza::leerFiltros()
{
    oMant.cCodart = oCodart->text().trimmed();
    oMant.cDescart = oDescart->text();
    oMant.cNumlotei = oNumlotei->text().trimmed();
    oMant.cNumlotep = oNumlotep->text().trimmed();
    leerFiltrosFechas();
}

void TFormPanelTraza::mostrarFiltros()
{
    oCodart->setText(oMant.cCodart);
    oDescart->setText(oMant.cDescart);
    oNumlotei->setText(oMant.cNumlotei);
    oNumlotep->setText(oMant.cNumlotep);
    oDesde->setFecha(oMant.dDesde);
    oHasta->setFecha(oMant.dHasta);
    oTodas->setChecked(oMant.lTodasFechas);
}

// The method's bool result is not used; the filters and grid are redrawn whatever it returns.
void TFormPanelTraza::conFila(bool (TMantPanelTraza::*f)(int))
{
    const int n = filaActual();
    if (n < 0)
        return; // every button works on the selected row
    // Only the dates are copied in, so code or lot text typed after the last Buscar is not passed
    // to the method.
    leerFiltrosFechas();
    (oMant.*f)(n);
    // Shown back after the call so any filter the method changed appears in the fields.
    mostrarFiltros();
    refrescar();
}

void TFormPanelTraza::refrescar()
{
    // The quantity mask comes from the "tcantcl" picture when oP has one; otherwise a fixed
    // three-decimal mask is used.
    QString cMascara = oP ? oP->getPicture(QStringLiteral("tcantcl")) : QString();
    if (cMascara.isEmpty())
        cMascara = QStringLiteral("999,999.999");
    oTitulo->setText(oMant.cTitulo);
    // The row count follows aFilas, and every cell gets a new item on each refresh, so no earlier
    // text stays behind.
    oBrw->setRowCount(int(oMant.aFilas.size()));
    for (int i = 0; i < oMant.aFilas.size(); ++i) {
        const TFilaTraza& r = oMant.aFilas[i];
        const QStringList t{DTOC(r.fecha),
                            r.codart,
                            r.descart,
                            r.textoTipo(),
                            r.descripcion(),
                            TRANSFORMNUM(r.entradas, cMascara),
                            TRANSFORMNUM(r.salidas, cMascara),
                            TRANSFORMNUM(r.stock, cMascara),
                            r.numlotei.trimmed(),
                            r.fcaduca.isValid() ? DTOC(r.fcaduca) : QString(),
                            r.numlotep.trimmed(),
                            r.e_s,
                            r.codclipro,
                            r.rsocial,
                            QString::number(r.numparte),
                            r.seriepre,
                            QString::number(r.numpre),
                            r.seriealb,
                            QString::number(r.numalb),
                            QString::number(r.linea)};
        for (int c = 0; c < t.size(); ++c) {
            auto* it = new QTableWidgetItem(t[c]);
            // Entradas, Salidas and Stock Lote are right-aligned as numbers.
            if (c >= 5 && c <= 7)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A negative colorTipo leaves the kind cell uncoloured; otherwise it gets that colour
            // with white text.
            if (c == 3 && r.colorTipo() >= 0) {
                it->setBackground(colorBGR(r.colorTipo()));
                it->setForeground(Qt::white);
            }
            oBrw->setItem(i, c, it);
        }
    }
    // The first row is selected only when nothing is, so the row a button worked on stays selected
    // after the redraw.
    if (oBrw->rowCount() > 0 && oBrw->currentRow() < 0)
        oBrw->selectRow(0);
}

void TFormPanelTraza::buscarArticulo()
{
    QVariantMap d{{QStringLiteral("codart"), oCodart->text().trimmed()}};
    // Any result other than 1 leaves the code as it was; a chosen code is then looked up like a
    // typed one.
    if (UI().dialogo(DIALOGO_SCANART, d) != 1)
        return;
    oCodart->setText(d.value(QStringLiteral("codart")).toString().trimmed());
    validarArticulo();
}

void TFormPanelTraza::validarArticulo()
{
    const QString c = oCodart->text().trimmed();
    QString cDesc;
    // An empty code or no connection clears the description; otherwise it shows the trimmed
    // descart the query returns for that code.
    if (!c.isEmpty() && oMant.oCon)
        cDesc = oMant.oCon->valor(QStringLiteral("SELECT descart FROM articu WHERE codart = $1"), {TValor(c)})
                    .toTexto()
                    .trimmed();
    oDescart->setText(cDesc);
}

void TFormPanelTraza::Salir()
{
    // Read into locals before Close(), so the check afterwards does not use the page's members;
    // the resize frame is hidden once the folder has no tabs left.
    TFolderResize* r = oFolderResize;
    QTabWidget* f = oFolder;
    Close();
    if (r && f && f->count() == 0)
        r->hide();
}

void TFormPanelTraza::keyPressEvent(QKeyEvent* e)
{
    // Esc leaves like the "Salir" button, and F2 searches only while the code field has the focus;
    // every other key goes to TFormFolder.
    if (e->key() == Qt::Key_Escape) {
        Salir();
        return;
    }
    if (e->key() == Qt::Key_F2 && oCodart->hasFocus()) {
        buscarArticulo();
        return;
    }
    TFormFolder::keyPressEvent(e);
}
