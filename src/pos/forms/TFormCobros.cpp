/*
 * Builds the payment dialog of a counter sale, a seller picker, the pending-ticket collection of
 * one customer and the list of the open period's tickets, and registers the first three to be
 * opened by name with a QVariantMap. TFormCobros works over a TMantCobrosTPV controller:
 * pantallaAImportes copies the boxes into it, importesAPantalla writes its amounts back with
 * lCargando_ set, and mostrarPie shows its totals. TFormCobroTPVauto copies its fields into a
 * TMantCobroTPVauto before each charge and rebuilds both browses in refrescar. Each registration
 * lambda reads its options from the map and writes its results into it only on IDOK.
 */
#include "pos/forms/TFormCobros.h"

#include "base/TInterfaz.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TMantTPV.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TDateEdit.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TEdit.h"
#include "ui/TInterfazQt.h"
#include "ui/TTeclados.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>

namespace {

// Text of an amount in the company's amount mask (DevMasc(7)), with the padding trimmed and one
// space added, for the right-aligned value labels.
QString importe(const TDecimal& n)
{
    return TRANSFORMNUM(n, EMPRESADOC().DevMasc(7)).trimmed() + u' ';
}

// Makes a fresh TEdit a right-aligned numeric box with the same amount mask and returns it, so it
// can go straight into Colocar; the widget passed must really be a TEdit, because of the
// static_cast.
TEdit* cajaImporte(QWidget* w)
{
    auto* e = static_cast<TEdit*>(w);
    e->setNumerico(true);
    e->setPicture(EMPRESADOC().DevMasc(7));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// Styles a label as a read-only figure: framed, bold and right-aligned.
QLabel* valor(QLabel* l)
{
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// ------------------------------------------------------------- the payment

TFormCobros::TFormCobros(TMantTPV& oTMant, QWidget* oParent)
    : TForm(oParent, TIT_COBRO_VENTA, 760, 520), oMant(oTMant, oTMant.oForm && oTMant.oForm->oSQLfaccli &&
                                                                   oTMant.oForm->oSQLfaccli->lAppend)
{
    // The controller's second argument is true only when the sale form and its customer-invoice
    // dataset exist and that dataset is appending. Positions are fixed pixels in the 760x520
    // dialog.
    Colocar(new QLabel(QStringLiteral("TOTAL:")), 14, 12, 120, 30);
    oLblTotal = Colocar(valor(new QLabel), 140, 10, 290, 36);
    QFont fTotal = oLblTotal->font();
    // The total is drawn at 1.8 times the label's normal font size.
    fTotal.setPointSizeF(fTotal.pointSizeF() * 1.8);
    oLblTotal->setFont(fTotal);

    Colocar(new QLabel(QStringLiteral("Efectivo:")), 14, 64, 120, 30);
    oGetEfectivo = Colocar(cajaImporte(new TEdit), 140, 62, 180, 32);
    Colocar(new QLabel(QStringLiteral("Tarjeta:")), 14, 104, 120, 30);
    oGetTarjeta = Colocar(cajaImporte(new TEdit), 140, 102, 180, 32);
    oCbxTipoTarjeta = Colocar(new QComboBox, 330, 102, 110, 32);
    oCbxTipoTarjeta->addItems(TIPOS_TARJETA);
    // The card type stays hidden here; pantallaAImportes still copies its current text into
    // tipotarjeta.
    oCbxTipoTarjeta->hide();
    Colocar(new QLabel(QStringLiteral("Vales:")), 14, 144, 120, 30);
    oGetVale = Colocar(cajaImporte(new TEdit), 140, 142, 180, 32);
    Colocar(new QLabel(QStringLiteral("Número de tarjeta")), 14, 186, 140, 26);
    oGetNumTarjeta = Colocar(new QLineEdit, 160, 184, 160, 28);
    oGetNumTarjeta->setMaxLength(20);
    Colocar(new QLabel(QStringLiteral("Nª Vale")), 14, 220, 140, 26);
    oGetNumVale = Colocar(new QLineEdit, 160, 218, 160, 28);
    oGetNumVale->setMaxLength(6);

    // Widgets placed with the group as last argument use coordinates inside that group box.
    auto* gFra = Colocar(new QGroupBox(QStringLiteral("Datos de la Fra. Simplificada")), 10, 256, 430, 118);
    oLblSerie = Colocar(new QLabel(QStringLiteral("Serie:")), 10, 24, 90, 26, gFra);
    oCbxSerie = Colocar(new QComboBox, 100, 22, 100, 28, gFra);
    oLblVendedorTxt = Colocar(new QLabel(QStringLiteral("Vendedor:")), 10, 56, 90, 26, gFra);
    oLblVendedor = Colocar(new QLabel, 100, 56, 320, 26, gFra);
    Colocar(new QLabel(QStringLiteral("Cliente:")), 10, 86, 90, 26, gFra);
    oLblCliente = Colocar(new QLabel, 100, 86, 320, 26, gFra);

    auto* gRes = Colocar(new QGroupBox(QStringLiteral("Resultado del COBRO")), 10, 380, 430, 130);
    Colocar(new QLabel(QStringLiteral("T. del Cobro:")), 10, 26, 120, 28, gRes);
    oLblCobro = Colocar(valor(new QLabel), 140, 24, 200, 30, gRes);
    Colocar(new QLabel(QStringLiteral("Cambio:")), 10, 60, 120, 28, gRes);
    oLblCambio = Colocar(valor(new QLabel), 140, 58, 200, 30, gRes);
    Colocar(new QLabel(QStringLiteral("Pendiente:")), 10, 94, 120, 28, gRes);
    oLblPendiente = Colocar(valor(new QLabel), 140, 92, 200, 30, gRes);

    oTeclado = Colocar(new TtecladoCobros, 456, 10, 290, 346);
    oBtnTodoEfectivo = Colocar(new QPushButton(QStringLiteral("Todo en EFECTIVO")), 456, 364, 142, 34);
    oBtnTodoTarjeta = Colocar(new QPushButton(QStringLiteral("Todo en TARJETA")), 604, 364, 142, 34);
    oBtnCajon = Colocar(new QPushButton(QStringLiteral("&Abrir Cajón")), 456, 404, 142, 34);
    oBtnCancelar = Colocar(new QPushButton(QStringLiteral("&Cancelar")), 604, 404, 142, 34);
    oBtnSoloCobrar = Colocar(new QPushButton(QStringLiteral("Sólo cobrar")), 456, 446, 142, 60);
    oBtnImprimirCobrar = Colocar(new QPushButton(QStringLiteral("Imprimir y Cobrar")), 604, 446, 142, 60);
    // Only a charge button (or F12) charges: "Intro", typed or on the keypad,
    // ends the amount being typed, so no button answers it.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // The footer follows every key in an amount box, the keypad's too, and
    // "Intro" leaves the amount selected to be typed again.
    // Cash typed by the cashier stays; while it is the dialog's proposal
    // it follows what the card and the voucher leave.
    for (TEdit* e : {oGetEfectivo, oGetTarjeta, oGetVale}) {
        // The lCargando_ test drops changes that the dialog makes itself. For example, with the
        // cash amount still proposed, typing into the card box makes sigueEfectivo recompute
        // efectivo. That value is written into the cash box under the guard, so this handler does
        // not take it as the cashier's typing.
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            if (lCargando_)
                return;
            pantallaAImportes();
            if (e == oGetEfectivo) {
                // Typing in the cash box itself is reported to the controller instead of
                // recomputing the cash amount.
                oMant.efectivoCambiado();
            } else if (oMant.lEfectivoPropuesto) {
                oMant.sigueEfectivo();
                const QScopedValueRollback<bool> oCargando(lCargando_, true);
                oGetEfectivo->setValor(oMant.efectivo);
            }
            mostrarPie();
        });
        // Leaving a box copies every box into the controller again and redraws the footer.
        connect(e, &QLineEdit::editingFinished, this, &TFormCobros::recalcPie);
        connect(e, &QLineEdit::returnPressed, e, [e] { e->selectAll(); });
    }
    connect(oBtnTodoEfectivo, &QPushButton::clicked, this, [this] {
        // The controller sets the amounts, then all three boxes and the footer are refilled from
        // it.
        oMant.setTodoEfectivo();
        importesAPantalla();
    });
    connect(oBtnTodoTarjeta, &QPushButton::clicked, this, [this] {
        oMant.setTodoTarjeta();
        importesAPantalla();
    });
    connect(oBtnCajon, &QPushButton::clicked, this, [] {
        // The drawer opens only when there is a shell object with hardware; otherwise the button
        // does nothing.
        if (oP && oP->oHardware)
            oP->oHardware->abreCajon();
    });
    // Cancelling ends with IDCANCEL; the registration then puts no results into the map.
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
    connect(oBtnSoloCobrar, &QPushButton::clicked, this, &TFormCobros::aceptarCobro);
    connect(oBtnImprimirCobrar, &QPushButton::clicked, this, &TFormCobros::aceptarCobroImprimir);
    // F12 charges without printing, and it stays active even where the "Sólo cobrar" button is
    // hidden.
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, &TFormCobros::aceptarCobro);
    // While the smart machine works, its own window is in front; the dialog
    // steps aside without hiding (that would end it) and stays open when
    // the machine took nothing.
    oMant.bMostrarDialogo = [this](bool l) {
        // Opacity 0 plus disabled input keeps the dialog alive but out of the way; true restores
        // both.
        setWindowOpacity(l ? 1.0 : 0.0);
        setEnabled(l);
    };

    // A scale terminal charges and prints at once.
    if (oP && oP->oHardware && oP->oHardware->isDibal())
        oBtnSoloCobrar->hide();
    // First fill: total and customer from the controller, the options as they stand, the amounts,
    // then the cash box focused and fully selected so typing replaces it.
    oLblTotal->setText(importe(oMant.nTotal));
    oLblCliente->setText(oMant.cCliente);
    aplicarOpciones();
    importesAPantalla();
    oGetEfectivo->setFocus();
    oGetEfectivo->selectAll();
}

void TFormCobros::aplicarOpciones()
{
    oLblSerie->setVisible(oMant.lShowSerie);
    oCbxSerie->setVisible(oMant.lShowSerie);
    oLblVendedor->setVisible(oMant.lShowVende);
    oLblVendedorTxt->setVisible(oMant.lShowVende);
    // The controller picks its default series before the combo is filled from aSeries.
    oMant.selectSerieDefecto();
    oCbxSerie->clear();
    oCbxSerie->addItems(oMant.aSeries);
    // A series that is not in the list is added at the top and chosen. When the series is empty
    // and not found, the combo keeps whatever item addItems left current.
    const int n = oCbxSerie->findText(oMant.cSerie);
    if (n >= 0)
        oCbxSerie->setCurrentIndex(n);
    else if (!oMant.cSerie.isEmpty())
        oCbxSerie->insertItem(0, oMant.cSerie), oCbxSerie->setCurrentIndex(0);
    // Shown as code, a dash and name, for example "03-ANA"; with no seller code the label is
    // blank.
    oLblVendedor->setText(oMant.cVende.isEmpty() ? QString() : oMant.cVende + u'-' + oMant.cNomVende);
}

void TFormCobros::pantallaAImportes()
{
    // Copies every field into the controller on each call, including the trimmed series text, so
    // the controller always sees the whole screen.
    oMant.efectivo = oGetEfectivo->valor();
    oMant.tarjeta = oGetTarjeta->valor();
    oMant.vale = oGetVale->valor();
    oMant.numtarjeta = oGetNumTarjeta->text();
    oMant.numvale = oGetNumVale->text();
    oMant.tipotarjeta = oCbxTipoTarjeta->currentText();
    oMant.cSerie = oCbxSerie->currentText().trimmed();
}

void TFormCobros::importesAPantalla()
{
    {
        // The boxes are filled one by one: none of them is read meanwhile.
        const QScopedValueRollback<bool> oCargando(lCargando_, true);
        // With the guard set, the textChanged handlers return at once. Otherwise setting the cash
        // box would run the handler while the card and voucher boxes still hold old values.
        oGetEfectivo->setValor(oMant.efectivo);
        oGetTarjeta->setValor(oMant.tarjeta);
        oGetVale->setValor(oMant.vale);
    }
    // The footer is drawn once, after all three boxes hold the controller's amounts.
    mostrarPie();
}

void TFormCobros::mostrarPie()
{
    // Charged total, change and pending come from the controller's getters, not from the boxes.
    oLblCobro->setText(importe(oMant.getTotalCobro()));
    oLblCambio->setText(importe(oMant.getCambio()));
    oLblPendiente->setText(importe(oMant.getPendiente()));
}

void TFormCobros::recalcPie()
{
    pantallaAImportes();
    mostrarPie();
}

void TFormCobros::aceptarCobro()
{
    // The screen is copied in and the controller decides. Its amounts are written back whatever
    // the outcome, so after a refused charge the dialog stays open showing the controller's
    // figures.
    pantallaAImportes();
    const bool lOk = oMant.aceptarCobro();
    importesAPantalla();
    if (lOk)
        End(IDOK);
}

void TFormCobros::aceptarCobroImprimir()
{
    // Same order as aceptarCobro, with the controller's charge-and-print step.
    pantallaAImportes();
    const bool lOk = oMant.aceptarCobroImprimir();
    importesAPantalla();
    if (lOk)
        End(IDOK);
}

// ---------------------------------------------------------------- sellers

TFormVendedorSelect::TFormVendedorSelect(const QList<QPair<QString, QString>>& aVendedores, QWidget* oParent)
    : TForm(oParent, TIT_SELECCIONE_VENDEDOR.trimmed(), 620, 420)
{
    // The header is 1.5 times the font size and bold; the window title uses the same text trimmed.
    auto* l = Colocar(new QLabel(TIT_SELECCIONE_VENDEDOR), 10, 6, 600, 34);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    l->setFont(f);
    // At most 14 sellers get a button, three per row, 200 px apart across and 60 px down. For
    // example, i = 7 gives column 1 (x 210) and row 2 (y 168). Sellers after the fourteenth are
    // not offered.
    for (int i = 0; i < aVendedores.size() && i < 14; ++i) {
        const auto v = aVendedores.at(i);
        // The button shows at most 20 characters of the name; the code goes in its tooltip.
        auto* b = Colocar(new QPushButton(v.second.left(20)), 10 + (i % 3) * 200, 48 + (i / 3) * 60, 190, 52);
        b->setToolTip(v.first);
        // v is captured by value, so each button keeps its own seller after the loop ends.
        connect(b, &QPushButton::clicked, this, [this, v] {
            cVende = v.first;
            cNombre = v.second;
            End(IDOK);
        });
        aBotones << b;
    }
    oBtnCancelar = Colocar(new QPushButton(QStringLiteral("&Cancelar")), 480, 370, 130, 40);
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
}

// -------------------------------------------------------- pending tickets

TFormCobroTPVauto::TFormCobroTPVauto(const QString& cCodigoc, const QString& cPermiso, QWidget* oParent)
    : TForm(oParent, TIT_TICKETS_PENDIENTES, 900, 600), oMant(cCodigoc)
{
    oBrwVtos = Colocar(new TBrowse, 10, 10, 560, 300);
    oBrwVtos->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fecha"), 90);
    oBrwVtos->AddColumn(QStringLiteral("Ser"), QStringLiteral("serie"), 40);
    oBrwVtos->AddColumn(QStringLiteral("Número"), QStringLiteral("numero"), 80);
    const QString cMasc = EMPRESADOC().DevMasc(7);
    // The three amount columns use the company's amount mask.
    oBrwVtos->AddColumn(QStringLiteral("Importe"), QStringLiteral("importe"), 110, cMasc);
    oBrwVtos->AddColumn(QStringLiteral("Cobrado"), QStringLiteral("cobrado"), 110, cMasc);
    oBrwVtos->AddColumn(QStringLiteral("Pendiente"), QStringLiteral("pendiente"), 110, cMasc);
    oLblTotales = Colocar(new QLabel, 10, 314, 560, 26);
    oLblTotales->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oChkCobrados = Colocar(new QCheckBox(QStringLiteral("Incluir Cobrados")), 10, 344, 200, 26);

    oBrwHist = Colocar(new TBrowse, 10, 378, 560, 212);
    oBrwHist->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fecha"), 90);
    oBrwHist->AddColumn(QStringLiteral("Importe"), QStringLiteral("importe"), 100, cMasc);
    oBrwHist->AddColumn(QStringLiteral("Forma"), QStringLiteral("forma"), 80);
    oBrwHist->AddColumn(QStringLiteral("Concepto"), QStringLiteral("observa"), 270);

    auto* g = Colocar(new QGroupBox(QStringLiteral("Introduzca un cobro")), 580, 10, 310, 400);
    Colocar(new QLabel(QStringLiteral("Fecha")), 10, 30, 110, 26, g);
    oGetFecha = Colocar(new TDateEdit, 130, 28, 160, 28, g);
    Colocar(new QLabel(QStringLiteral("Importe")), 10, 66, 110, 26, g);
    oGetImporte = Colocar(cajaImporte(new TEdit), 130, 64, 160, 28, g);
    Colocar(new QLabel(QStringLiteral("Forma de pago")), 10, 102, 120, 26, g);
    oCbxForma = Colocar(new QComboBox, 130, 100, 160, 28, g);
    oCbxForma->addItems(FORMAS_COBRO);
    Colocar(new QLabel(QStringLiteral("Tipo Tarjeta")), 10, 138, 110, 26, g);
    oCbxTipoTarjeta = Colocar(new QComboBox, 130, 136, 160, 28, g);
    oCbxTipoTarjeta->addItems(TIPOS_TARJETA);
    Colocar(new QLabel(QStringLiteral("Nº Tarjeta")), 10, 174, 110, 26, g);
    oGetNumTarjeta = Colocar(new QLineEdit, 130, 172, 160, 28, g);
    oGetNumTarjeta->setMaxLength(20);
    Colocar(new QLabel(QStringLiteral("Nº Vale")), 10, 210, 110, 26, g);
    oGetNumVale = Colocar(new QLineEdit, 130, 208, 160, 28, g);
    oGetNumVale->setMaxLength(6);
    Colocar(new QLabel(QStringLiteral("Caja / Banco")), 10, 246, 110, 26, g);
    oCbxCaja = Colocar(new QComboBox, 10, 274, 290, 28, g);
    // The cash/bank list is filled only when there is a shell object; otherwise the combo stays
    // empty.
    if (oP)
        oCbxCaja->addItems(oP->getAcuentasTesoreriaBancosTexto());
    oBtnCobrar = Colocar(new QPushButton(QStringLiteral("Cobrar")), 150, 340, 140, 40, g);
    oBtnBorrar = Colocar(new QPushButton(QStringLiteral("&Borrar Cobro")), 580, 480, 150, 40);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("&Visto y salir")), 740, 550, 150, 40);

    // Permission is trimmed and upper-cased: "C" disables both buttons, "M" only charging, "N"
    // only deleting; any other value, the empty one included, enables both.
    const QString c = cPermiso.trimmed().toUpper();
    oBtnCobrar->setEnabled(c != u"C" && c != u"M");
    oBtnBorrar->setEnabled(c != u"C" && c != u"N");
    connect(oChkCobrados, &QCheckBox::toggled, this, [this](bool l) {
        oMant.lIncluirCobrados = l;
        refrescar();
    });
    // Rows are 1-based. The ticket is selected and its history reloaded only when the row is a
    // different ticket, so moving onto the current one costs nothing.
    connect(oBrwVtos, &TBrowse::filaCambiada, this, [this](int n) {
        if (n >= 1 && n <= oMant.aVtos.size()) {
            const TTicketPendiente& t = oMant.aVtos.at(n - 1);
            if (t.seriefac != oMant.seriefac || t.numfac != oMant.numfac) {
                oMant.seleccionar(t.seriefac, t.numfac);
                oMant.loadHist();
                refrescar();
            }
        }
    });
    connect(oCbxForma, &QComboBox::currentIndexChanged, this, &TFormCobroTPVauto::formaCambiada);
    connect(oBtnCobrar, &QPushButton::clicked, this, &TFormCobroTPVauto::cobrar);
    connect(oBtnBorrar, &QPushButton::clicked, this, &TFormCobroTPVauto::borrar);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    // Start-up order: date from the controller, tickets, history of the current ticket, card and
    // voucher field states, then the browses.
    oGetFecha->setFecha(oMant.dFecha);
    oMant.loadVto();
    oMant.loadHist();
    formaCambiada();
    refrescar();
}

void TFormCobroTPVauto::formaCambiada()
{
    const QString f = oCbxForma->currentText();
    // Card type and card number are editable only for the second payment form of FORMAS_COBRO, and
    // the voucher number only for the third.
    oCbxTipoTarjeta->setEnabled(f == FORMAS_COBRO[1]);
    oGetNumTarjeta->setEnabled(f == FORMAS_COBRO[1]);
    oGetNumVale->setEnabled(f == FORMAS_COBRO[2]);
}

void TFormCobroTPVauto::refrescar()
{
    // nSel keeps the 1-based row of the controller's current ticket; it stays 0 when that ticket
    // is not listed.
    QList<QVariantList> aFilas;
    int nSel = 0;
    for (int i = 0; i < oMant.aVtos.size(); ++i) {
        const TTicketPendiente& t = oMant.aVtos.at(i);
        aFilas << QVariantList{t.ffaccl.toString(QStringLiteral("dd/MM/yyyy")), t.seriefac, t.numfac,
                               QVariant::fromValue(t.ptsvto), QVariant::fromValue(t.ptscobra),
                               QVariant::fromValue(t.ptspend)};
        if (t.seriefac == oMant.seriefac && t.numfac == oMant.numfac)
            nSel = i + 1;
    }
    {
        // Signals are blocked, so refilling and moving the cursor do not raise filaCambiada and
        // select a ticket again.
        const QSignalBlocker b(oBrwVtos);
        oBrwVtos->setArray({"fecha", "serie", "numero", "importe", "cobrado", "pendiente"}, aFilas);
        if (nSel > 0)
            oBrwVtos->GoTo(nSel);
    }
    const QString cMasc = EMPRESADOC().DevMasc(7);
    // The three totals (amount, collected, pending) share one label, separated by three spaces.
    oLblTotales->setText(TRANSFORMNUM(oMant.totalImporte(), cMasc).trimmed() + QStringLiteral("   ") +
                         TRANSFORMNUM(oMant.totalCobrado(), cMasc).trimmed() + QStringLiteral("   ") +
                         TRANSFORMNUM(oMant.totalPendiente(), cMasc).trimmed());
    QList<QVariantList> aHist;
    for (const TCobroTicket& h : oMant.aHist)
        aHist << QVariantList{h.fechacob.toString(QStringLiteral("dd/MM/yyyy")), QVariant::fromValue(h.ptscobra),
                              h.fpagotpv, h.observa};
    oBrwHist->setArray({"fecha", "importe", "forma", "observa"}, aHist);
    // The amount box is refilled from the controller, so after each refresh it shows the
    // controller's proposal.
    oGetImporte->setValor(oMant.nImporte);
}

void TFormCobroTPVauto::cobrar()
{
    // All entry fields go into the controller before cobrarTicket. The view is refreshed only on
    // success, so a refused charge leaves the typed values on screen.
    oMant.dFecha = oGetFecha->fecha();
    oMant.nImporte = oGetImporte->valor();
    oMant.cFormaPago = oCbxForma->currentText();
    oMant.tipotarjeta = oCbxTipoTarjeta->currentText();
    oMant.numtarjeta = oGetNumTarjeta->text();
    oMant.numvale = oGetNumVale->text();
    oMant.cCajaBanco = oCbxCaja->currentText();
    if (oMant.cobrarTicket())
        refrescar();
}

void TFormCobroTPVauto::borrar()
{
    // The history row is 1-based and the entry is deleted by its id. The && chain stops before
    // reading aHist when the row is out of range, for example with an empty history.
    const int n = oBrwHist->nAt();
    if (n >= 1 && n <= oMant.aHist.size() && oMant.borrarHist(oMant.aHist.at(n - 1).id))
        refrescar();
}

// ----------------------------------------------------- the open period

std::function<void(const QString&, qint64)> TFormTicketsAntesCierre::bImprimirTicket;

// The tickets are loaded in the initializer list, before any widget exists. bImprimirTicket is a
// static that stays empty until a sale screen assigns it.
TFormTicketsAntesCierre::TFormTicketsAntesCierre(QWidget* oParent)
    : TForm(oParent, TIT_ANTES_CIERRE, 960, 600), aTickets(TMantCobroTPVauto::ticketsAntesCierre())
{
    const QString cMasc = EMPRESADOC().DevMasc(7);
    oBrw = Colocar(new TBrowse, 10, 10, 940, 500);
    oBrw->AddColumn(QStringLiteral("Serie"), QStringLiteral("serie"), 50);
    oBrw->AddColumn(QStringLiteral("Numero"), QStringLiteral("numero"), 80);
    oBrw->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fecha"), 90);
    oBrw->AddColumn(QStringLiteral("Hora"), QStringLiteral("hora"), 60);
    oBrw->AddColumn(QStringLiteral("T.Importe"), QStringLiteral("total"), 110, cMasc);
    oBrw->AddColumn(QStringLiteral("Cobrado"), QStringLiteral("cobrado"), 110, cMasc);
    oBrw->AddColumn(QStringLiteral("Pendiente"), QStringLiteral("pendiente"), 110, cMasc);
    oBrw->AddColumn(QStringLiteral("Cliente"), QStringLiteral("cliente"), 300);
    QList<QVariantList> aFilas;
    // Totals start at zero and add up every listed ticket, so an empty period shows three zero
    // amounts.
    TDecimal nTotal(0), nCobrado(0), nPendiente(0);
    for (const TTicketAbierto& t : aTickets) {
        aFilas << QVariantList{t.seriefac,
                               t.numfac,
                               t.ffaccl.toString(QStringLiteral("dd/MM/yyyy")),
                               t.hora,
                               QVariant::fromValue(t.total),
                               QVariant::fromValue(t.cobrado),
                               QVariant::fromValue(t.pendiente),
                               t.cliente};
        nTotal += t.total;
        nCobrado += t.cobrado;
        nPendiente += t.pendiente;
    }
    oBrw->setArray({"serie", "numero", "fecha", "hora", "total", "cobrado", "pendiente", "cliente"}, aFilas);
    oLblTotales = Colocar(new QLabel(TRANSFORMNUM(nTotal, cMasc).trimmed() + QStringLiteral("   ") +
                                     TRANSFORMNUM(nCobrado, cMasc).trimmed() + QStringLiteral("   ") +
                                     TRANSFORMNUM(nPendiente, cMasc).trimmed()),
                         10, 514, 600, 26);
    auto* oBtnArriba = Colocar(new QPushButton(QStringLiteral("▲")), 620, 550, 60, 40);
    auto* oBtnAbajo = Colocar(new QPushButton(QStringLiteral("▼")), 686, 550, 60, 40);
    oBtnImprimir = Colocar(new QPushButton(QStringLiteral("Imprimir Ticket")), 10, 550, 160, 40);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 800, 550, 150, 40);
    // The arrows move 10 rows, clamped to the list. For example, from row 5 up goes to 1, and from
    // row 95 of 100 down goes to 100.
    connect(oBtnArriba, &QPushButton::clicked, this, [this] { oBrw->GoTo(qMax(1, oBrw->nAt() - 10)); });
    connect(oBtnAbajo, &QPushButton::clicked, this, [this] { oBrw->GoTo(qMin(oBrw->nLen(), oBrw->nAt() + 10)); });
    connect(oBtnImprimir, &QPushButton::clicked, this, &TFormTicketsAntesCierre::imprimir);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
}

void TFormTicketsAntesCierre::imprimir()
{
    const int n = oBrw->nAt();
    // Printing needs a valid 1-based row and an assigned callback; otherwise the click does
    // nothing.
    if (n >= 1 && n <= aTickets.size() && bImprimirTicket)
        bImprimirTicket(aTickets.at(n - 1).seriefac, aTickets.at(n - 1).numfac);
}

// ------------------------------------------------------------ registration

void REGISTRARDIALOGOSCOBROS()
{
    // Without a "mant" controller the dialog is not built and IDCANCEL is returned. Missing keys
    // mean series and seller shown, and "pedirVendedor" defaults to true.
    REGISTRARDIALOGO(DLG_COBROS, [](QVariantMap& d) {
        auto* m = d.value(QStringLiteral("mant")).value<TMantTPV*>();
        if (!m)
            return IDCANCEL;
        TFormCobros f(*m, QApplication::activeWindow());
        f.oMant.lShowSerie = !d.value(QStringLiteral("ocultarSerie")).toBool();
        f.oMant.lShowVende = !d.value(QStringLiteral("ocultarVendedor")).toBool();
        f.oMant.lPideVende = d.value(QStringLiteral("pedirVendedor"), true).toBool();
        f.oMant.VendeFromCabeceraFaccli = d.value(QStringLiteral("vendeCabecera")).toBool();
        // The seller is chosen before the dialog appears; if none is chosen, nothing is shown and
        // IDCANCEL is returned.
        if (!f.oMant.elegirVendedor())
            return IDCANCEL;
        // Applied again because the flags were set after the constructor had already used their
        // defaults.
        f.aplicarOpciones();
        const int r = f.Activate();
        // "cobrado" and "cambio" are written only when the charge ended with IDOK.
        if (r == IDOK) {
            d.insert(QStringLiteral("cobrado"), QVariant::fromValue(f.oMant.getTotalCobro()));
            d.insert(QStringLiteral("cambio"), QVariant::fromValue(f.oMant.getCambio()));
        }
        return r;
    });
    REGISTRARDIALOGO(DLG_VENDEDORSELECT, [](QVariantMap& d) {
        QList<QPair<QString, QString>> a;
        // Each entry is a list of code then name; missing items become empty strings.
        for (const QVariant& v : d.value(QStringLiteral("vendedores")).toList()) {
            const QVariantList f = v.toList();
            a << qMakePair(f.value(0).toString(), f.value(1).toString());
        }
        TFormVendedorSelect f(a, QApplication::activeWindow());
        const int r = f.Activate();
        if (r == IDOK) {
            d.insert(QStringLiteral("vende"), f.cVende);
            d.insert(QStringLiteral("nombre"), f.cNombre);
        }
        return r;
    });
    REGISTRARDIALOGO(DLG_COBROTPVAUTO, [](QVariantMap& d) {
        // A blank customer code cancels without opening anything.
        const QString cCodigo = d.value(QStringLiteral("codigoc")).toString().trimmed();
        if (cCodigo.isEmpty())
            return IDCANCEL;
        TFormCobroTPVauto f(cCodigo, d.value(QStringLiteral("permiso")).toString(), QApplication::activeWindow());
        if (d.contains(QStringLiteral("titulo")))
            f.setWindowTitle(d.value(QStringLiteral("titulo")).toString());
        // When "numfac" is given, that ticket is selected and shown before the dialog opens; a
        // missing "seriefac" becomes an empty series.
        if (d.contains(QStringLiteral("numfac"))) {
            f.oMant.seleccionar(d.value(QStringLiteral("seriefac")).toString(), d.value(QStringLiteral("numfac")).toLongLong());
            f.oMant.loadHist();
            f.refrescar();
        }
        return f.Activate();
    });
}

bool ELEGIRCLIENTEPENDIENTE(QString& cCodigo, QString& cNombre)
{
    // The search of customers with pending amounts ("Búsqueda de  Clientes").
    QVariantMap d;
    // Only a dialog result of exactly 1 counts as a choice; anything else, or a blank code,
    // returns false and leaves both outputs untouched.
    if (UI().dialogo(DLG_SCANCLIPENDIENTES, d) != 1)
        return false;
    const QString c = d.value(QStringLiteral("codigoc")).toString().trimmed();
    if (c.isEmpty())
        return false;
    cCodigo = c;
    // The name of the customer's card, when there is one.
    cNombre.clear();
    // The name comes from the customer record. A failed query or missing record leaves it empty,
    // and true is still returned because a code was chosen.
    TQuery q(oP ? oP->oMySQL.get() : nullptr);
    if (q.Query(QStringLiteral("SELECT rsocialc FROM cliente WHERE codigoc = $1"), {TValor(cCodigo)}) && q.nRows() > 0)
        cNombre = q.valor(0, 0).toTexto().trimmed();
    return true;
}

void ABRIRCOBROSPENDIENTES(const QString& cPermiso, QWidget* oPadre)
{
    QString cCodigo, cNombre;
    if (!ELEGIRCLIENTEPENDIENTE(cCodigo, cNombre))
        return;
    // With no parent given, the active window becomes the parent.
    TFormCobroTPVauto f(cCodigo, cPermiso, oPadre ? oPadre : QApplication::activeWindow());
    // The title is "Cliente: " plus the code, with " - " and the name only when a name was found.
    f.setWindowTitle(QStringLiteral("Cliente: ") + cCodigo + (cNombre.isEmpty() ? QString() : QStringLiteral(" - ") + cNombre));
    f.Activate();
}
