/*
 * Lets the user pick pending delivery notes and turn them into customer invoices through a
 * TGenFaccli engine the dialog owns. The controls mirror the engine's option record:
 * mostrarOpciones copies it into them, and leerOpciones copies them back before every query or
 * run. filtrar asks the engine for the pending notes and keeps them in aFilas, whose indexes match
 * the grid rows. seleccion and refrescarSeleccion turn the selected rows back into note keys and
 * totals. facturar runs the engine on the selected notes, proposes the next number, lists what was
 * made and refills the grid.
 */
#include "sales/forms/TFormGenFaccli.h"
#include "sales/forms/TFormBorraDocs.h"
#include "sales/forms/TFormGenFaccliFert.h"
#include "sales/forms/TFormVendedor.h"
#include "sales/forms/TFormVentasBeneficio.h"
#include "sales/forms/TFormPrecli.h"

#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "documents/TMantPartesAuto.h"
#include "documents/TSeries.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TEdit.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Choices read through nAt() take 1 as yes and 2 as no, which mostrarOpciones and leerOpciones
// both rely on.
const QStringList SI_NO = {QStringLiteral("1. Sí"), QStringLiteral("2. No")};

// A grid cell that can be selected but not edited, because ItemIsEditable is left out of the
// flags; numbers are aligned right.
QTableWidgetItem* celda(const QString& c, bool lNumero = false)
{
    auto* i = new QTableWidgetItem(c);
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (lNumero)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Money text for the grids and totals: the value is rounded to two decimals, formatted with the
// picture, and stripped of the padding the picture leaves.
QString importe(const TDecimal& n)
{
    return TRANSFORMNUM(n.round(2), QStringLiteral("@E 999,999,999.99")).trimmed();
}

} // namespace

// Builds the form in fixed coordinates on a 1000 by 700 window: four rows of filters and invoice
// data, the advanced group, the buttons, the grid and the footer.
TFormGenFaccli::TFormGenFaccli(TPGconnection* oCon, const QString& cPermiso, QWidget* oParent)
    : TForm(oParent, TIT_GENFACCLI, 1000, 700)
    , oGen(std::make_unique<TGenFaccli>(oCon))
{
    setObjectName(QStringLiteral("TFormGenFaccli"));
    auto* oCab = Colocar(new QLabel(CAB_GENFACCLI), 10, 6, 980, 28);
    QFont f = oCab->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    oCab->setFont(f);
    oCab->setAlignment(Qt::AlignCenter);

    auto etiqueta = [&](const QString& c, int x, int y, int w, QWidget* p = nullptr) {
        auto* l = Colocar(new QLabel(c), x, y, w, 24, p);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto edit = [&](int x, int y, int w, QWidget* p = nullptr) { return Colocar(new TEdit(), x, y, w, 24, p); };
    auto fecha = [&](int x, int y) { return Colocar(new TDateEdit(), x, y, 120, 24); };

    etiqueta(QStringLiteral("Desde el día:"), 10, 44, 160);
    oFecha1 = fecha(175, 44);
    etiqueta(QStringLiteral("al Día:"), 298, 44, 105);
    oFecha2 = Colocar(new TDateEdit(), 408, 44, 100, 24);
    etiqueta(QStringLiteral("Desde el Nº de albarán:"), 512, 44, 178);
    oDesdeNumAlb = edit(695, 44, 90);
    etiqueta(QStringLiteral("Hasta el:"), 790, 44, 90);
    oHastaNumAlb = edit(885, 44, 90);

    etiqueta(QStringLiteral("Entre el cliente:"), 10, 74, 160);
    oDesdeCli = edit(175, 74, 120);
    etiqueta(QStringLiteral("y el cliente:"), 298, 74, 105);
    oHastaCli = edit(408, 74, 100);
    etiqueta(QStringLiteral("Máscara Serie:"), 512, 74, 178);
    oEditMascSerie = edit(695, 74, 50);
    etiqueta(QStringLiteral("Máscara Ref. Albarán:"), 750, 74, 130);
    oEditMascRefAlbaran = edit(885, 74, 105);

    etiqueta(QStringLiteral("Fecha Factura:"), 10, 104, 160);
    oFechaFactura = fecha(175, 104);
    etiqueta(QStringLiteral("Doc. Contable:"), 298, 104, 105);
    oEditDocumento = edit(408, 104, 100);
    etiqueta(QStringLiteral("Serie Fra. Generada:"), 512, 104, 178);
    oSerieFraGenerada = edit(695, 104, 50);
    Colocar(new QLabel(QStringLiteral("(Blanco, la del Albarán)")), 750, 104, 160, 24);
    etiqueta(QStringLiteral("Nº. Fra. a generar:"), 512, 134, 178);
    oEditNuevoNumFra = edit(695, 134, 90);
    // Series take two characters, customer codes nine and the note reference mask ten.
    oSerieFraGenerada->setMaxLength(2);
    oEditMascSerie->setMaxLength(2);
    oEditMascRefAlbaran->setMaxLength(10);
    oDesdeCli->setMaxLength(9);
    oHastaCli->setMaxLength(9);
    // The filter catches F2 on the series field to open the series picker. Leaving the series
    // field may propose a number, and leaving the number field checks it.
    oSerieFraGenerada->installEventFilter(this);
    connect(oSerieFraGenerada, &QLineEdit::editingFinished, this, [this] { salirSerie(); });
    connect(oEditNuevoNumFra, &QLineEdit::editingFinished, this, [this] { validNumFra(); });

    // The advanced choices.
    oGrupoAvanzado = Colocar(new QWidget(), 10, 200, 980, 150);
    // Each combo goes into the advanced group with its label wl wide and the box 5 pixels to its
    // right; for example, a 500-wide label puts the box at x 505.
    auto combo = [&](const QString& cTexto, int x, int y, int wl, const QStringList& a) {
        etiqueta(cTexto, x, y, wl, oGrupoAvanzado);
        auto* c = Colocar(new TComboBox(), x + wl + 5, y, 175, 24, oGrupoAvanzado);
        c->SetItems(a);
        return c;
    };
    etiqueta(QStringLiteral("Coincida el día de pago con el día:"), 0, 0, 500, oGrupoAvanzado);
    oEditDiaDePago = edit(505, 0, 50, oGrupoAvanzado);
    oComboPonerFacturado = combo(QStringLiteral("¿Marcar el albarán como facturado?"), 0, 30, 500, SI_NO);
    oComboAgrupar = combo(QStringLiteral("¿Agrupar Albaranes en 1 factura?"), 0, 60, 500,
        SI_NO + QStringList{QStringLiteral("3. Según Ficha Cliente")});
    oComboIncluirClientesDiasFijos
        = combo(QStringLiteral("¿Incluir clientes con día fijo de pago estipulado en su ficha?"), 0, 90, 500, SI_NO);
    oComboAgruparVende = combo(QStringLiteral("¿Crear nueva factura si cambia el vendedor?"), 0, 120, 500, SI_NO);

    auto boton = [&](const QString& c, int x, int w) { return Colocar(new QPushButton(c), x, 166, w, 28); };
    connect(boton(QStringLiteral("Ver Huecos"), 10, 110), &QPushButton::clicked, this, [this] { verHuecos(); });
    connect(boton(QStringLiteral("Filtrar Albaranes elegidos"), 130, 200), &QPushButton::clicked, this,
        [this] { filtrar(); });
    connect(boton(QStringLiteral("&Seleccionar Todos"), 340, 160), &QPushButton::clicked, this,
        [this] { seleccionar(true); });
    connect(boton(QStringLiteral("&Seleccionar Ninguno"), 510, 160), &QPushButton::clicked, this,
        [this] { seleccionar(false); });
    // The group starts visible, so the button first offers the basic view; cambiarVista flips
    // both.
    oBtnAvanzada = boton(QStringLiteral("Elección Básica >>>"), 800, 190);
    oBtnAvanzada->setFlat(true);
    connect(oBtnAvanzada, &QPushButton::clicked, this, [this] { cambiarVista(); });

    oBrw = Colocar(new QTableWidget(), 10, 356, 980, 274);
    const QStringList aCab = {QStringLiteral("Cliente"), QStringLiteral("Razón social"), QStringLiteral("Serie"),
        QStringLiteral("Nº Albarán"), QStringLiteral("Fecha"), QStringLiteral("Neto Albarán"), QStringLiteral("T. IVA"),
        QStringLiteral("T. REQ"), QStringLiteral("Total Albarán II")};
    oBrw->setColumnCount(int(aCab.size()));
    oBrw->setHorizontalHeaderLabels(aCab);
    oBrw->setSelectionBehavior(QAbstractItemView::SelectRows);
    // MultiSelection lets each click add or remove a row without Ctrl, and every change recomputes
    // the totals.
    oBrw->setSelectionMode(QAbstractItemView::MultiSelection);
    oBrw->verticalHeader()->setVisible(false);
    oBrw->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    oBrw->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(oBrw, &QTableWidget::itemSelectionChanged, this, [this] { refrescarSeleccion(); });

    oSelec = Colocar(new QLabel(), 10, 638, 330, 24);
    oPie = Colocar(new QLabel(), 340, 638, 420, 24);
    oBtnFacturar = Colocar(new QPushButton(QStringLiteral("&Facturar")), 780, 664, 100, 28);
    connect(oBtnFacturar, &QPushButton::clicked, this, [this] { facturar(); });
    BotonCancelar(890, 664, 100, 28);
    // Consult only, or no new records: the notes are shown, nothing is invoiced.
    const QString cLetra = cPermiso.trimmed().toUpper();
    oBtnFacturar->setEnabled(cLetra != u"C" && cLetra != u"M");

    // The options are shown before the first refresh, which writes zero totals because the grid is
    // still empty.
    mostrarOpciones();
    refrescarSeleccion();
}

TFormGenFaccli::~TFormGenFaccli() = default;

void TFormGenFaccli::mostrarOpciones()
{
    // Each yes/no option becomes combo item 1 when true and 2 when false.
    const TOpcionesGenFra& o = oGen->o;
    oFecha1->setFecha(o.dDesde);
    oFecha2->setFecha(o.dHasta);
    oDesdeNumAlb->setText(QString::number(o.nDesdeNum));
    oHastaNumAlb->setText(QString::number(o.nHastaNum));
    oDesdeCli->setText(o.cDesdeCli);
    oHastaCli->setText(o.cHastaCli);
    oEditMascSerie->setText(o.cMascSerie);
    oEditMascRefAlbaran->setText(o.cMascRef);
    oFechaFactura->setFecha(o.dFactura);
    oEditDocumento->setText(o.cDocumento);
    oSerieFraGenerada->setText(o.cSerieDestino);
    oEditNuevoNumFra->setText(QString::number(o.nNumFra));
    oEditDiaDePago->setText(QString::number(o.nDiaPago));
    oComboPonerFacturado->Select(o.lMarcarFacturado ? 1 : 2);
    oComboAgrupar->Select(o.lAgrupar ? 1 : 2);
    oComboIncluirClientesDiasFijos->Select(o.lIncluirDiasFijos ? 1 : 2);
    oComboAgruparVende->Select(o.lAgruparVende ? 1 : 2);
}

void TFormGenFaccli::leerOpciones()
{
    TOpcionesGenFra& o = oGen->o;
    o.dDesde = oFecha1->fecha();
    o.dHasta = oFecha2->fecha();
    // Text that does not parse becomes 0 through toLongLong.
    o.nDesdeNum = oDesdeNumAlb->text().trimmed().toLongLong();
    o.nHastaNum = oHastaNumAlb->text().trimmed().toLongLong();
    o.cDesdeCli = oDesdeCli->text();
    o.cHastaCli = oHastaCli->text();
    o.cMascSerie = oEditMascSerie->text();
    o.cMascRef = oEditMascRefAlbaran->text();
    o.dFactura = oFechaFactura->fecha();
    o.cDocumento = oEditDocumento->text();
    o.cSerieDestino = oSerieFraGenerada->text().trimmed();
    qint64 n = oEditNuevoNumFra->text().trimmed().toLongLong();
    // An invoice number out of range is reset to 1 in both the field and the options, so '', '0'
    // and '1000000' all become 1.
    if (n < 1 || n > 999998) {
        n = 1;
        oEditNuevoNumFra->setText(QStringLiteral("1"));
    }
    o.nNumFra = n;
    o.nDiaPago = oEditDiaDePago->text().trimmed().toInt();
    o.lMarcarFacturado = oComboPonerFacturado->nAt() == 1;
    // Any choice but the first gives one invoice per note.
    o.lAgrupar = oComboAgrupar->nAt() == 1;
    o.lIncluirDiasFijos = oComboIncluirClientesDiasFijos->nAt() == 1;
    o.lAgruparVende = oComboAgruparVende->nAt() == 1;
}

void TFormGenFaccli::filtrar(bool lAvisar)
{
    leerOpciones();
    // During setFilter the engine's lMostrar keeps its own value only when lAvisar is set;
    // otherwise it is false. The setting is restored afterwards, so the call leaves it unchanged.
    const bool lMostrar = oGen->lMostrar;
    oGen->lMostrar = lMostrar && lAvisar;
    aFilas = oGen->setFilter();
    oGen->lMostrar = lMostrar;
    // The old selection is dropped before the row count changes, so no selected row points past
    // the new aFilas.
    oBrw->clearSelection();
    oBrw->setRowCount(int(aFilas.size()));
    for (int i = 0; i < aFilas.size(); ++i) {
        const TAlbaranPendiente& a = aFilas[i];
        oBrw->setItem(i, 0, celda(a.codigoc));
        oBrw->setItem(i, 1, celda(a.rsocialc));
        oBrw->setItem(i, 2, celda(a.seriealb));
        oBrw->setItem(i, 3, celda(QString::number(a.numalb), true));
        oBrw->setItem(i, 4, celda(DTOC(a.ffaccl)));
        oBrw->setItem(i, 5, celda(importe(a.netofcli), true));
        oBrw->setItem(i, 6, celda(importe(a.tptsiva), true));
        oBrw->setItem(i, 7, celda(importe(a.tptsre), true));
        oBrw->setItem(i, 8, celda(importe(a.tfaccl), true));
    }
    refrescarSeleccion();
}

void TFormGenFaccli::seleccionar(bool lTodos)
{
    if (lTodos)
        oBrw->selectAll();
    else
        oBrw->clearSelection();
    refrescarSeleccion();
}

// Rows are sorted so the notes reach the engine in grid order, not in the order they were clicked.
// A row index outside aFilas is skipped.
QList<TClaveAlb> TFormGenFaccli::seleccion() const
{
    QList<TClaveAlb> a;
    QList<int> aFil;
    for (const QModelIndex& i : oBrw->selectionModel()->selectedRows())
        aFil << i.row();
    std::sort(aFil.begin(), aFil.end());
    for (int r : aFil)
        if (r >= 0 && r < aFilas.size())
            a << TClaveAlb{aFilas[r].seriealb, aFilas[r].numalb};
    return a;
}

// Sums the total and the net of the selected rows. For example, rows of 100.00 and 50.50 give '
// Seleccionado:' followed by '150.50  (2) ' passed through PADL with width 25. When the total is
// zero or less, the fixed '0.00  (0) ' is shown whatever the count.
void TFormGenFaccli::refrescarSeleccion()
{
    TDecimal nTotal, nNeto;
    int n = 0;
    for (const QModelIndex& i : oBrw->selectionModel()->selectedRows())
        if (i.row() >= 0 && i.row() < aFilas.size()) {
            nTotal += aFilas[i.row()].tfaccl;
            nNeto += aFilas[i.row()].netofcli;
            ++n;
        }
    QString c = QStringLiteral(" Seleccionado:");
    if (nTotal.sign() > 0)
        c += PADL(importe(nTotal) + QStringLiteral("  (") + QString::number(n) + QStringLiteral(") "), 25);
    else
        c += PADL(QStringLiteral("0.00  (0) "), 25);
    oSelec->setText(c);
    oPie->setText(QStringLiteral("Neto: ") + importe(nNeto) + QStringLiteral("    Total: ") + importe(nTotal));
}

// Unlike leerOpciones, this also requires the text to parse, so '12a' fails just as '0' does.
bool TFormGenFaccli::validNumFra()
{
    bool lNumero = false;
    const qint64 n = oEditNuevoNumFra->text().trimmed().toLongLong(&lNumero);
    if (lNumero && n >= 1 && n <= 999998)
        return true;
    oEditNuevoNumFra->setText(QStringLiteral("1"));
    oEditNuevoNumFra->setFocus();
    return false;
}

void TFormGenFaccli::facturar()
{
    // A number out of range is refused: nothing runs with a number the
    // user did not choose.
    if (!validNumFra())
        return;
    leerOpciones();
    // The options are read after the check, so the engine gets the number just validated.
    const TResultadoGenFra r = oGen->facturar(seleccion());
    // Stopped at the question: the grid and its selection stay as they are.
    if (r.lCancelado)
        return;
    if (r.lCommit && !r.aFras.isEmpty()) {
        // The next run goes on after the last invoice made.
        qint64 nUltima = 0;
        for (const TFraGenerada& f : r.aFras)
            nUltima = qMax(nUltima, f.numero);
        if (nUltima < 999998)
            oEditNuevoNumFra->setText(QString::number(nUltima + 1));
        // The list is activated before the grid is refilled.
        TFormListaFrasVentaGeneradas l(r.aFras, this);
        l.Activate();
    }
    // A run that committed invoices refills the grid without the nothing-pending notice; any other
    // outcome keeps the notice. The selection is then cleared, which resets the totals.
    filtrar(!r.lCommit || r.aFras.isEmpty());
    seleccionar(false);
}

// Lists the numbers missing in the target series and lets the user take one. The picker returns 1
// on a choice and puts a 1-based 'fila' into d. For example, gaps 5 and 9 with row 2 chosen set
// the field to 9.
void TFormGenFaccli::verHuecos()
{
    const QString cSerie = oSerieFraGenerada->text().trimmed();
    if (cSerie.isEmpty()) {
        MSGALERT(MSG_DEBE_SERIE, TITULO_ATENCION);
        return;
    }
    const QList<qint64> a = oGen->huecos(cSerie);
    if (a.isEmpty()) {
        MSGINFO(MSG_SIN_HUECOS, TITULO_ATENCION);
        return;
    }
    QVariantList aRows;
    for (qint64 n : a)
        aRows << QVariant(QVariantList{cSerie, QString::number(n)});
    QVariantMap d{{QStringLiteral("titulo"), TIT_HUECOS},
        {QStringLiteral("cabeceras"), QStringList{QStringLiteral("Serie"), QStringLiteral("Nº factura que no existe")}},
        {QStringLiteral("filas"), aRows}};
    if (UI().dialogo(DLG_SCANMINI, d) != 1)
        return;
    const int nFila = d.value(QStringLiteral("fila")).toInt();
    if (nFila >= 1 && nFila <= a.size())
        oEditNuevoNumFra->setText(QString::number(a[nFila - 1]));
}

// Acts only when the series is not blank and differs from the engine's target. With series loaded,
// a series that does not exist must be picked in the series dialog, or the field reverts to the
// old target. A chosen series becomes the target and sigNumFraConHueco proposes a number from 1. A
// result of 0 or less raises an alert naming the series and 999998 and leaves the number field as
// it was.
void TFormGenFaccli::salirSerie()
{
    QString cSerie = oSerieFraGenerada->text().trimmed();
    if (cSerie.isEmpty() || cSerie == oGen->o.cSerieDestino)
        return;
    TSeries* s = oP ? oP->oSeries.get() : nullptr;
    if (s && !s->isExist(cSerie) && !s->selectSerieEdit(cSerie)) {
        oSerieFraGenerada->setText(oGen->o.cSerieDestino);
        return;
    }
    oSerieFraGenerada->setText(cSerie.trimmed());
    oGen->o.cSerieDestino = cSerie.trimmed();
    const qint64 n = oGen->sigNumFraConHueco(cSerie.trimmed(), 1, true);
    if (n <= 0) {
        MSGALERT(MSG_SERIE_AGOTADA.arg(cSerie.trimmed()).arg(999998), TITULO_ATENCION);
        return;
    }
    oEditNuevoNumFra->setText(QString::number(n));
}

// F2 on the series field is always consumed, even when no series are loaded or nothing is picked.
// A picked series then goes through salirSerie as if the field had been left.
bool TFormGenFaccli::eventFilter(QObject* o, QEvent* e)
{
    if (o == oSerieFraGenerada && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        TSeries* s = oP ? oP->oSeries.get() : nullptr;
        QString c = oSerieFraGenerada->text();
        if (s && s->selectSerieEdit(c)) {
            oSerieFraGenerada->setText(c.trimmed());
            salirSerie();
        }
        return true;
    }
    return TForm::eventFilter(o, e);
}

// With the advanced group hidden, the grid moves up to y 200 and grows to 430 high. Its bottom
// stays at 630, the same as in the advanced layout (356 + 274).
void TFormGenFaccli::cambiarVista()
{
    lAvanzada_ = !lAvanzada_;
    oGrupoAvanzado->setVisible(lAvanzada_);
    oBtnAvanzada->setText(lAvanzada_ ? QStringLiteral("Elección Básica >>>") : QStringLiteral("Elección Avanzada >>>"));
    if (lAvanzada_)
        Colocar(oBrw, 10, 356, 980, 274);
    else
        Colocar(oBrw, 10, 200, 980, 430);
}

void TFormGenFaccli::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    // lMostrado_ limits the automatic filter, select-all and focus to the first show.
    if (lAutoDesdeAlbaran && !lMostrado_) {
        lMostrado_ = true;
        filtrar();
        seleccionar(true);
        oBrw->setFocus();
    }
}

// ------------------------------------------------------------ result list

TFormListaFrasVentaGeneradas::TFormListaFrasVentaGeneradas(const QList<TFraGenerada>& aFras, QWidget* oParent)
    : TForm(oParent,
        TIT_FRAS_GENERADAS + QStringLiteral(" (Nº de facturas: ") + QString::number(aFras.size()) + QStringLiteral(")"),
        760, 480)
{
    // Lists the invoices a run made. The title carries their count, and every cell is read only
    // through celda.
    setObjectName(QStringLiteral("TFormListaFrasVentaGeneradas"));
    oBrw = Colocar(new QTableWidget(), 10, 10, 740, 380);
    const QStringList aCab = {QStringLiteral("Serie"), QStringLiteral("Nº Factura"), QStringLiteral("Código"),
        QStringLiteral("Razón Social"), QStringLiteral("Fecha"), QStringLiteral("Total Factura ")};
    oBrw->setColumnCount(int(aCab.size()));
    oBrw->setHorizontalHeaderLabels(aCab);
    oBrw->verticalHeader()->setVisible(false);
    oBrw->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    oBrw->setRowCount(int(aFras.size()));
    // Summed over every listed invoice for the total label under the grid.
    TDecimal nTotal;
    for (int i = 0; i < aFras.size(); ++i) {
        const TFraGenerada& f = aFras[i];
        oBrw->setItem(i, 0, celda(f.serie));
        oBrw->setItem(i, 1, celda(QString::number(f.numero), true));
        oBrw->setItem(i, 2, celda(f.codigoc));
        oBrw->setItem(i, 3, celda(f.rsocialc));
        oBrw->setItem(i, 4, celda(DTOC(f.fecha)));
        oBrw->setItem(i, 5, celda(importe(f.total), true));
        nTotal += f.total;
    }
    auto* l = Colocar(new QLabel(QStringLiteral("Total: ") + importe(nTotal)), 450, 398, 300, 24);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* b = Colocar(new QPushButton(QStringLiteral("&Salir")), 650, 440, 100, 28);
    connect(b, &QPushButton::clicked, this, &TForm::accept);
}

// ------------------------------------------------------------------ menu

void INSTALARVENTASQT()
{
    // Registers the other sales modules' actions before its own.
    INSTALARPARTESAUTO();
    INSTALARDOCUMENTOSVENTAQT();
    INSTALARBORRADODOCSQT();
    INSTALARGENFACCLIFERTQT();
    INSTALARVENDEDORESQT();
    INSTALARVENTASBENEFICIOQT();
    // The action does nothing without the main object and its connection. Series are loaded on
    // demand so that the F2 picker and salirSerie can check them. The dialog lives on the stack
    // for as long as Activate runs.
    TFmenus::registrar(QStringLiteral("FGenFraCli"), [](TFmenus& m) {
        if (!oP || !oP->oMySQL.get())
            return;
        if (!oP->oSeries)
            oP->loadSeries();
        QWidget* w = VENTANAMENU(m);
        TFormGenFaccli f(oP->oMySQL.get(), m.cPermiso(), w ? w : QApplication::activeWindow());
        f.Activate();
    });
}
