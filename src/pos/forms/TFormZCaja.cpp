/*
 * Runs the X or Z cash close of a register. The constructor opens "cierrac", builds a
 * TMantCierreCaja on it and adds a new unsaved row; every figure on screen is read from that row.
 * aImportes maps field names to labels, and refrescar redraws them with the company mask.
 * LoadDEFAULT recalculates the figures for the chosen serie, and each change of the count writes
 * "ptsr" and recomputes the difference. cerrar saves through the controller and can then print.
 * The destructor cancels the row, so a close that was never saved leaves nothing behind.
 */
#include "pos/forms/TFormZCaja.h"

#include "db/TMySQLdataset.h"
#include "documents/TEmpresaDoc.h"
#include "shell/TPublic.h"
#include "devices/THardware.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"
#include "ui/TTeclados.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Makes a label with its own point size and weight. The caller places the label, which takes
// ownership of it.
QLabel* grande(const QString& c, int nPuntos = 12, bool lNegrita = false)
{
    auto* l = new QLabel(c);
    QFont f = l->font();
    f.setPointSize(nPuntos);
    f.setBold(lNegrita);
    l->setFont(f);
    return l;
}

} // namespace

TFormZCaja::TFormZCaja(const QString& cTipo, TPGconnection* oCon, QWidget* oParent)
    : TForm(oParent, QStringLiteral("CIERRE DE CAJA (") + cTipo + u')', 1000, 700), cTipoCierre(cTipo), oCon_(oCon)
{
    // The controller is built on the dataset once it is open, and only afterwards is the new row
    // added. The close that is calculated and then saved lives in that one row.
    oSQLcierrac = std::make_unique<TMySQLdataset>(oCon, QStringLiteral("cierrac"));
    oSQLcierrac->Open();
    oCierre = std::make_unique<TMantCierreCaja>(oCon, oSQLcierrac.get());
    oSQLcierrac->AddNew();

    auto* oCab = Colocar(grande(windowTitle(), 22, true), 20, 10, 600, 44);
    oCab->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Colocar(grande(QStringLiteral("Serie /Caja:")), 640, 16, 120, 34);
    oSerie = Colocar(new QComboBox, 770, 14, 120, 38);
    // Without the global oP the serie combo stays empty.
    if (oP) {
        oSerie->addItems(oP->getAseries());
        const int n = oSerie->findText(oP->serieDEFECTO.trimmed());
        // findText returns -1 when the default serie is not in the list, and the combo then falls
        // back to the first entry.
        oSerie->setCurrentIndex(n < 0 ? 0 : n);
    }
    // Mask 7 of the company is used for every amount label and for the count edit.
    const QString cMasc = EMPRESADOC().DevMasc(7);
    // Places a caption at x=10 and a right-aligned value label at x=240 inside group g. The mask
    // is stored as a property for refrescar to read, and the label is keyed by its "cierrac"
    // field. A repeated field name would replace the earlier label in the hash.
    auto fila = [&](QWidget* g, const QString& cTexto, const QString& cCampo, int y, bool lNegrita = false) {
        Colocar(grande(cTexto, 12, lNegrita), 10, y, 230, 30, g);
        auto* l = Colocar(grande(QString(), 12, lNegrita), 240, y, 170, 30, g);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setProperty("mascara", cMasc);
        aImportes.insert(cCampo, l);
    };
    auto* g1 = Colocar(new QGroupBox(QStringLiteral("Desglose del cobro")), 20, 64, 430, 190);
    fila(g1, QStringLiteral("Efectivo:"), QStringLiteral("efectivo"), 28);
    fila(g1, QStringLiteral("Tarjeta:"), QStringLiteral("tarjeta"), 60);
    fila(g1, QStringLiteral("Vales:"), QStringLiteral("vale"), 92);
    fila(g1, QStringLiteral("Total del cobro"), QStringLiteral("totalcobro"), 124, true);
    fila(g1, QStringLiteral("Total de las Ventas"), QStringLiteral("totalv"), 156);
    auto* g2 = Colocar(new QGroupBox(QStringLiteral("Movimientos")), 20, 262, 430, 230);
    fila(g2, QStringLiteral("Entradas Varias"), QStringLiteral("ev"), 28);
    fila(g2, QStringLiteral("Salidas Varias"), QStringLiteral("sv"), 60);
    fila(g2, QStringLiteral("Pagos proveedor"), QStringLiteral("sp"), 92);
    fila(g2, QStringLiteral("Entradas Bancos"), QStringLiteral("eb"), 124);
    fila(g2, QStringLiteral("Salidas Bancos"), QStringLiteral("sb"), 156);
    fila(g2, QStringLiteral("Saldo anterior"), QStringLiteral("saldoant"), 188);
    auto* g3 = Colocar(new QGroupBox(QStringLiteral("Resultado")), 20, 500, 430, 110);
    fila(g3, QStringLiteral("Importe teórico en caja"), QStringLiteral("ptst"), 28, true);
    fila(g3, QStringLiteral("Descuadre"), QStringLiteral("descuadr"), 64, true);

    auto* lRec = Colocar(grande(QStringLiteral("Importe recuento en caja"), 12, true), 470, 64, 262, 40);
    oRecuento = Colocar(new TEdit, 736, 64, 154, 40);
    oRecuento->setNumerico(true);
    oRecuento->setPicture(cMasc);
    Colocar(grande(QStringLiteral("Observaciones")), 470, 112, 150, 30);
    oObserva = Colocar(new QLineEdit, 620, 112, 270, 30);
    oObserva->setMaxLength(30);
    oTeclado = Colocar(new TtecladoCobros, 470, 150, 290, 346);
    oTeclado->oEditForce = oRecuento;

    oBtnCajon = Colocar(new QPushButton(QStringLiteral("&Abrir Cajón")), 780, 150, 200, 60);
    oBtnDesglose = Colocar(new QPushButton(QStringLiteral("Desglose del cierre")), 780, 220, 200, 60);
    oBtnSoloCerrar = Colocar(new QPushButton(QStringLiteral("Sólo Cerrar CAJA")), 470, 520, 250, 70);
    oBtnCerrarImprimir = Colocar(new QPushButton(QStringLiteral("Cerrar CAJA\ne\nImprimir")), 730, 520, 250, 70);
    oBtnCancelar = Colocar(new QPushButton(QStringLiteral("<ESC>\nCancelar")), 780, 620, 200, 66);

    // "Intro" on the count (typed or on the keypad) ends the amount; it never
    // presses a button: closing the register is the cashier's own press.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Only a Z close shows the count, the keypad and both closing buttons. An X close keeps only
    // the drawer, breakdown and cancel buttons, so it has no way to save.
    const bool lZ = cTipoCierre == u"Z";
    for (QWidget* w : std::initializer_list<QWidget*>{lRec, oRecuento, oBtnSoloCerrar, oBtnCerrarImprimir})
        w->setVisible(lZ);
    oTeclado->setVisible(lZ);

    // Changing the serie reloads the defaults with messages, because lMensajes defaults to true.
    connect(oSerie, &QComboBox::currentIndexChanged, this, [this] { LoadDEFAULT(); });
    // The difference follows every key of the count, the keypad's too.
    auto recuento = [this] {
        // The difference is computed from the count stored in the row, so the count has to be
        // written there before calcDescuadre runs.
        oSQLcierrac->set(QStringLiteral("ptsr"), oRecuento->valor());
        oCierre->calcDescuadre();
        refrescar();
    };
    connect(oRecuento, &QLineEdit::textChanged, this, recuento);
    connect(oRecuento, &QLineEdit::editingFinished, this, recuento);
    connect(oBtnSoloCerrar, &QPushButton::clicked, this, [this] {
        // The dialog closes with IDOK only when the save succeeds; after a failure it stays open
        // so the close can be retried.
        if (cerrar(false))
            End(IDOK);
    });
    connect(oBtnCerrarImprimir, &QPushButton::clicked, this, [this] {
        if (cerrar(true))
            End(IDOK);
    });
    connect(oBtnCajon, &QPushButton::clicked, this, [] {
        // Without oP or its hardware the button does nothing.
        if (oP && oP->oHardware)
            oP->oHardware->abreCajon();
    });
    connect(oBtnDesglose, &QPushButton::clicked, this, [this] {
        // The breakdown is modal over this dialog and reads the same controller, so it lists the
        // movements as they were just calculated.
        TFormDesgloseZ d(*oCierre, this);
        d.Activate();
    });
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { reject(); });
    // The first load shows no messages; later loads triggered by a serie change do.
    LoadDEFAULT(false);
}

TFormZCaja::~TFormZCaja()
{
    // The controller is released first, and then the row that is still pending is cancelled. After
    // a successful save this discards nothing that was saved, and an X close or a cancelled Z
    // leaves nothing stored.
    oCierre.reset();
    if (oSQLcierrac)
        oSQLcierrac->Cancel();
}

void TFormZCaja::LoadDEFAULT(bool lMensajes)
{
    oCierre->LoadDEFAULT(oSerie->currentText());
    // The current count goes into the row before calculateCierre, so a reload keeps the difference
    // against what the cashier has already typed.
    oSQLcierrac->set(QStringLiteral("ptsr"), oRecuento->valor());
    // When the calculation fails, every shown amount is set to zero and only the previous balance
    // is filled in, taken from the last close of the trimmed serie.
    if (!oCierre->calculaCierre(lMensajes)) {
        for (const QString& c : aImportes.keys())
            if (c != u"ptsr")
                oSQLcierrac->set(c, TDecimal(0));
        oSQLcierrac->set(QStringLiteral("saldoant"), oCierre->oCierre.getSaldoAnt(oSerie->currentText().trimmed()));
    }
    refrescar();
}

void TFormZCaja::refrescar()
{
    // Each label shows its field's decimal, formatted with the mask stored on it and trimmed.
    for (auto it = aImportes.begin(); it != aImportes.end(); ++it)
        it.value()->setText(
            TRANSFORMNUM(oSQLcierrac->get(it.key()).toDecimal(), it.value()->property("mascara").toString()).trimmed());
}

bool TFormZCaja::cerrar(bool lImprimir)
{
    oSQLcierrac->set(QStringLiteral("ptsr"), oRecuento->valor());
    // The comment is cut to 30 characters, the same limit as the edit's maxLength.
    oSQLcierrac->set(QStringLiteral("comentac"), oObserva->text().left(30));
    // When the save fails, nothing is printed and false keeps the dialog open.
    if (!oCierre->grabar())
        return false;
    if (lImprimir)
        oCierre->imprimirCierreCaja(oCierre->caja(), oCierre->ncierre());
    return true;
}

TFormDesgloseZ::TFormDesgloseZ(TMantCierreCaja& oCierre, QWidget* oParent)
    : TForm(oParent, QStringLiteral("Desglose de movimientos de caja"), 900, 560)
{
    oBrw = Colocar(new TBrowse, 10, 10, 880, 480);
    const QList<std::tuple<QString, QString, int>> aCol{
        {QStringLiteral("Tipo"), QStringLiteral("tipo"), 100},   {QStringLiteral("Serie"), QStringLiteral("serie"), 60},
        {QStringLiteral("Numero"), QStringLiteral("numero"), 80}, {QStringLiteral("Fecha"), QStringLiteral("fecha"), 110},
        {QStringLiteral("Hora"), QStringLiteral("hora"), 70},     {QStringLiteral("T.Importe"), QStringLiteral("total"), 140},
        {QStringLiteral("Cobrado"), QStringLiteral("cobrado"), 140},
        {QStringLiteral("Diferencia"), QStringLiteral("dif"), 140}};
    QStringList aCampos;
    // Each column tuple holds caption, field and width. aCampos keeps the fields in column order
    // so that setArray can match the rows of desglose() to the columns.
    for (const auto& [t, c, w] : aCol) {
        oBrw->AddColumn(t, c, w);
        aCampos << c;
    }
    oBrw->setArray(aCampos, oCierre.desglose());
    auto* up = Colocar(new QPushButton(QStringLiteral("Pág. Arriba")), 10, 500, 140, 50);
    auto* dn = Colocar(new QPushButton(QStringLiteral("Pág. Abajo")), 160, 500, 140, 50);
    auto* salir = Colocar(new QPushButton(QStringLiteral("Salir")), 750, 500, 140, 50);
    connect(up, &QPushButton::clicked, this, [this] {
        // Paging works by focusing the grid and sending it a synthetic PageUp key. The grid then
        // moves as if the key had been typed.
        oBrw->setFocus();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QApplication::sendEvent(oBrw, &e);
    });
    connect(dn, &QPushButton::clicked, this, [this] {
        oBrw->setFocus();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(oBrw, &e);
    });
    connect(salir, &QPushButton::clicked, this, [this] { End(IDOK); });
}

int ABRIRZCAJA(const QString& cTipo, QWidget* oParent, TMantRestauracion* oTmant)
{
    // Without oP or its MySQL connection the dialog does not open and IDCANCEL is returned.
    if (!oP || !oP->oMySQL)
        return IDCANCEL;
    // The type is trimmed and uppercased, and anything other than "Z" becomes X: " z " opens a Z
    // close, "Y" opens an X. With no parent given, the active window is used.
    TFormZCaja f(cTipo.trimmed().toUpper() == u"Z" ? QStringLiteral("Z") : QStringLiteral("X"), oP->oMySQL.get(),
                 oParent ? oParent : QApplication::activeWindow());
    f.oTmantParent = oTmant;
    return f.Activate();
}
