/*
 * Builds the modal dialogs for collecting or paying a due, assigning a collection document,
 * splitting a due and searching customers with pending amounts, plus the cell colours of a
 * collection kind. Each dialog takes a QVariantMap of inputs in its constructor and lays out
 * fixed-position widgets with Colocar. When Activate returns IDOK, the registered callback calls
 * leer to write the edited values back into the same map. REGISTRARDIALOGOSCOBRO binds each dialog
 * to its name; the account list comes from oP when it is set, or from a two-entry fallback.
 */
#include "treasury/forms/TFormsCobro.h"

#include "base/TDecimal.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "documents/TEmpresaDoc.h"
#include "pos/TMantCobroTPVauto.h"
#include "shell/TPublic.h"
#include "treasury/TMantPadreCobPag.h"
#include "ui/TAnchoColumnas.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TInterfazQt.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// One mask shared by every amount label, the split editor and the split error message, so that all
// amounts are formatted alike.
const QString kMascaraCobro = QStringLiteral("999,999.99");

QString importeCobro(const QVariant& v)
{
    // value<TDecimal>() yields a default-constructed TDecimal when the variant cannot convert, so
    // a missing key is shown as that default.
    return TRANSFORMNUM(v.value<TDecimal>(), kMascaraCobro);
}

// The treasury accounts as "code - name", the one given selected (added when missing).
void llenarCuentasCobro(QComboBox* c, const QStringList& aCuentas, const QString& cCaja)
{
    c->addItems(aCuentas);
    // Only the first 9 characters of each entry, the code part of "code - name", are compared with
    // the trimmed cCaja; a later match overrides an earlier one. For example, "570000000" selects
    // "570000000 - Caja general efectivo".
    int n = -1;
    for (int i = 0; i < aCuentas.size(); ++i)
        if (aCuentas.at(i).left(9).trimmed() == cCaja.trimmed())
            n = i;
    // A non-empty code that is not in the list is appended bare and selected. An empty code with
    // no match falls back to index 0 through qMax.
    if (n < 0 && !cCaja.trimmed().isEmpty()) {
        c->addItem(cCaja.trimmed());
        n = c->count() - 1;
    }
    c->setCurrentIndex(qMax(0, n));
}

// A right-aligned caption 26 pixels high; the rows of every dialog pair one of these with a value
// or editor at the same y.
QLabel* rotuloCobro(TForm* f, const QString& c, int x, int y, int w)
{
    auto* l = f->Colocar(new QLabel(c), x, y, w, 26);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A semibold value label; lDerecha right-aligns it, which the amount rows use so that their digits
// line up.
QLabel* valorCobro(TForm* f, const QString& c, int x, int y, int w, bool lDerecha = false)
{
    auto* l = f->Colocar(new QLabel(c), x, y, w, 26);
    l->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    if (lDerecha)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Used when the global context oP is null.
QStringList cuentasCobro()
{
    return oP ? oP->getAcuentasTesoreriaBancosTexto()
              : QStringList{QStringLiteral("570000000 - Caja general efectivo"),
                            QStringLiteral("572000000 - Banco general")};
}

} // namespace

TFormCobrar::TFormCobrar(const QVariantMap& d, const QStringList& aCuentas, QWidget* oPadre)
    : TForm(oPadre, QString(), 560, 400)
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 10));
    const QString cModo = d.value(QStringLiteral("modo")).toString();
    // Payment wording applies to "pagar", "multi", or "tesoreria" with "pagos" true; every other
    // mode, including an empty one, reads as a collection.
    const bool lPagar = cModo == u"pagar" || cModo == u"multi" ||
                        (cModo == u"tesoreria" && d.value(QStringLiteral("pagos")).toBool());
    setWindowTitle(cModo == u"multi" ? QStringLiteral("Pagar múltiples vencimientos")
                   : lPagar          ? QStringLiteral("Pagar vencimiento")
                                     : QStringLiteral("Cobrar Vencimiento"));
    rotuloCobro(this, lPagar ? QStringLiteral("Proveedor:") : QStringLiteral("Cliente:"), 10, 12, 120);
    valorCobro(this, d.value(QStringLiteral("tercero")).toString(), 136, 12, 410);
    Colocar(new QLabel(QStringLiteral("Vencimiento Serie / Número Factura / Número Vencimiento:")), 10, 44, 400, 26);
    valorCobro(this, d.value(QStringLiteral("vencimiento")).toString(), 410, 44, 140);
    rotuloCobro(this, QStringLiteral("Importe Vto:"), 10, 78, 150);
    valorCobro(this, importeCobro(d.value(QStringLiteral("importe"))), 166, 78, 110, true);
    rotuloCobro(this, lPagar ? QStringLiteral("Importe Pagado:") : QStringLiteral("Importe Cobrado:"), 10, 108, 150);
    valorCobro(this, importeCobro(d.value(QStringLiteral("cobrado"))), 166, 108, 110, true);
    rotuloCobro(this, QStringLiteral("Importe Pendiente:"), 10, 138, 150);
    valorCobro(this, importeCobro(d.value(QStringLiteral("pendiente"))), 166, 138, 110, true);

    rotuloCobro(this, QStringLiteral("Fecha Registro"), 10, 180, 150);
    oFecha = Colocar(new TDateEdit, 166, 180, 130, 28);
    // A missing or invalid input date falls back to today.
    oFecha->setFecha(d.value(QStringLiteral("fecha")).toDate().isValid() ? d.value(QStringLiteral("fecha")).toDate()
                                                                         : TReloj::hoy());
    rotuloCobro(this, QStringLiteral("Caja / Banco"), 10, 214, 150);
    oCaja = Colocar(new QComboBox, 166, 214, 380, 28);
    // The combo's text is what leer sends back, so the selection made here is the default account.
    llenarCuentasCobro(oCaja, aCuentas, d.value(QStringLiteral("ccaja")).toString());
    // In treasury mode the account is the panel's.
    oCaja->setEnabled(cModo != u"tesoreria");
    rotuloCobro(this, QStringLiteral("Documento Contable"), 10, 248, 150);
    oDocumento = Colocar(new QLineEdit(d.value(QStringLiteral("documento")).toString().trimmed()), 166, 248, 130, 28);
    // The length limits on the document (10) and the observations (40) bound what leer returns.
    oDocumento->setMaxLength(10);
    rotuloCobro(this, QStringLiteral("Observaciones:"), 10, 282, 150);
    oObserva = Colocar(new QLineEdit, 166, 282, 380, 28);
    oObserva->setMaxLength(40);
    oBtnCobrar = BotonAceptar(346, 340, 96, 32);
    // The ampersand gives the button its Alt shortcut in both wordings.
    oBtnCobrar->setText(lPagar ? QStringLiteral("&Pagar") : QStringLiteral("&Cobrar"));
    BotonCancelar(450, 340, 96, 32);
}

// Only these four keys are written; the input keys stay in the map as they were. "ccaja" is the
// first 9 characters of the selected text, so a bare appended code longer than 9 characters comes
// back cut.
void TFormCobrar::leer(QVariantMap& d) const
{
    d[QStringLiteral("fecha")] = oFecha->fecha();
    d[QStringLiteral("ccaja")] = oCaja->currentText().left(9);
    d[QStringLiteral("documento")] = oDocumento->text().trimmed();
    d[QStringLiteral("observa")] = oObserva->text().trimmed();
}

TFormAsignaDocCobro::TFormAsignaDocCobro(const QVariantMap& d, const QStringList& aTipos, const QStringList& aCuentas,
                                         QWidget* oPadre)
    : TForm(oPadre, QStringLiteral("Asignar documento de Cobro"), 520, 330)
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 10));
    // Decides only which amounts the group box shows: the total for several dues, or the due's
    // amount and pending amount for one.
    const bool lMulti = d.value(QStringLiteral("multiple")).toBool();
    auto* g = Colocar(new QGroupBox(lMulti ? QStringLiteral("Datos del grupo de vencimientos")
                                           : QStringLiteral("Datos del vencimiento")),
                      10, 8, 500, 96);
    if (lMulti) {
        Colocar(new QLabel(QStringLiteral("Asignando múltiples vencimientos a un único documento")), 12, 24, 476, 26, g);
        Colocar(new QLabel(QStringLiteral("Importe Total:")), 12, 56, 140, 26, g);
        Colocar(new QLabel(importeCobro(d.value(QStringLiteral("importe")))), 160, 56, 120, 26, g);
    } else {
        Colocar(new QLabel(QStringLiteral("Importe Vto:")), 12, 24, 140, 26, g);
        Colocar(new QLabel(importeCobro(d.value(QStringLiteral("importe")))), 160, 24, 120, 26, g);
        Colocar(new QLabel(QStringLiteral("Importe Pendiente:")), 12, 56, 140, 26, g);
        Colocar(new QLabel(importeCobro(d.value(QStringLiteral("pendiente")))), 160, 56, 120, 26, g);
    }
    rotuloCobro(this, QStringLiteral("Tipo Cobro"), 10, 116, 120);
    oTipo = Colocar(new QComboBox, 136, 116, 260, 28);
    oTipo->addItems(aTipos);
    // Only the first letter of "tipo" is matched against the start of each entry, and the last
    // match wins. An empty "tipo" leaves the combo on its first entry.
    const QString cTipo = d.value(QStringLiteral("tipo")).toString().left(1);
    for (int i = 0; i < aTipos.size(); ++i)
        if (!cTipo.isEmpty() && aTipos.at(i).startsWith(cTipo))
            oTipo->setCurrentIndex(i);
    rotuloCobro(this, QStringLiteral("Fecha Doc."), 10, 150, 120);
    oFecha = Colocar(new TDateEdit, 136, 150, 130, 28);
    // Unlike TFormCobrar, there is no fallback to today here; the date is passed on exactly as
    // given.
    oFecha->setFecha(d.value(QStringLiteral("fecha")).toDate());
    rotuloCobro(this, QStringLiteral("Caja / Banco"), 10, 184, 120);
    oCaja = Colocar(new QComboBox, 136, 184, 374, 28);
    llenarCuentasCobro(oCaja, aCuentas, d.value(QStringLiteral("ccaja")).toString());
    rotuloCobro(this, QStringLiteral("Nº Documento"), 10, 218, 120);
    oNumdoc = Colocar(new QLineEdit(d.value(QStringLiteral("numdoc")).toString()), 136, 218, 110, 28);
    oNumdoc->setMaxLength(7);
    oBtnAsignar = BotonAceptar(310, 276, 96, 32);
    oBtnAsignar->setText(QStringLiteral("&Asignar"));
    BotonCancelar(414, 276, 96, 32);
}

void TFormAsignaDocCobro::leer(QVariantMap& d) const
{
    // Only the kind's leading letter goes back, the same form that the constructor matched on.
    d[QStringLiteral("tipo")] = oTipo->currentText().left(1);
    d[QStringLiteral("fecha")] = oFecha->fecha();
    d[QStringLiteral("ccaja")] = oCaja->currentText().left(9);
    d[QStringLiteral("numdoc")] = oNumdoc->text().trimmed();
}

// d_ keeps a copy of the inputs because the preview lambda and validar read "importe" and
// "cobrado" after the constructor has returned.
TFormImportePartir::TFormImportePartir(const QVariantMap& d, QWidget* oPadre)
    : TForm(oPadre, QStringLiteral("Partir Vencimiento"), 500, 290), d_(d)
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 10));
    rotuloCobro(this, QStringLiteral("Vencimiento:"), 10, 12, 200);
    valorCobro(this, d.value(QStringLiteral("vencimiento")).toString(), 216, 12, 270);
    rotuloCobro(this, QStringLiteral("Importe Vto:"), 10, 44, 200);
    valorCobro(this, importeCobro(d.value(QStringLiteral("importe"))), 216, 44, 110, true);
    rotuloCobro(this, QStringLiteral("Importe Cobrado:"), 10, 74, 200);
    valorCobro(this, importeCobro(d.value(QStringLiteral("cobrado"))), 216, 74, 110, true);
    rotuloCobro(this, QStringLiteral("Importe Pendiente:"), 10, 104, 200);
    valorCobro(this, importeCobro(d.value(QStringLiteral("pendiente"))), 216, 104, 110, true);
    Colocar(new QLabel(QStringLiteral("Importe del vencimiento actual a partir:")), 10, 146, 290, 28);
    oImporte = Colocar(new TEdit, 306, 146, 120, 28);
    oImporte->setNumerico(true);
    oImporte->setPicture(kMascaraCobro);
    oImporte->setValor(d.value(QStringLiteral("partir")).value<TDecimal>());
    Colocar(new QLabel(QStringLiteral("Importe del nuevo vto:")), 10, 180, 290, 28);
    oNuevo = valorCobro(this, QString(), 306, 180, 120, true);
    // The preview shows the new due's amount as total minus the amount entered. For example, a
    // total of 100.00 with 30.00 entered shows 70.00. It is refreshed on every valorCambiado.
    auto actualizar = [this] {
        oNuevo->setText(TRANSFORMNUM(d_.value(QStringLiteral("importe")).value<TDecimal>() - oImporte->valor(), kMascaraCobro));
    };
    actualizar();
    connect(oImporte, &TEdit::valorCambiado, this, actualizar);
    // Validation runs when editing ends; the result is dropped here, and what matters is the
    // message and the reset value.
    connect(oImporte, &QLineEdit::editingFinished, this, [this] { validar(); });
    oBtnPartir = BotonAceptar(290, 236, 96, 32);
    oBtnPartir->setText(QStringLiteral("&Partir"));
    BotonCancelar(394, 236, 96, 32);
}

bool TFormImportePartir::validar()
{
    const TDecimal nTotal = d_.value(QStringLiteral("importe")).value<TDecimal>();
    const TDecimal nCobrado = d_.value(QStringLiteral("cobrado")).value<TDecimal>();
    const TDecimal n = oImporte->valor();
    // Accepted only when cobrado <= n < total and n > 0. With a total of 100 and 20 collected, 20
    // to 99.99 pass, while 10 and 100 are refused; the message shows the two parts n and total −
    // n.
    if (n < nCobrado || n.sign() <= 0 || n >= nTotal) {
        MSGALERT(TMantPadreCobPag::MSG_PARTIR_IMPOSIBLE + QStringLiteral("\r\n") + TRANSFORMNUM(n, kMascaraCobro).trimmed() +
                     QStringLiteral(" y ") + TRANSFORMNUM(nTotal - n, kMascaraCobro).trimmed(),
                 TMantPadreCobPag::TITULO_ERROR);
        // The editor is reset to the collected amount, which also refreshes the preview through
        // valorCambiado.
        oImporte->setValor(nCobrado);
        return false;
    }
    return true;
}

void TFormImportePartir::leer(QVariantMap& d) const
{
    // Writes whatever the editor holds, as a TDecimal variant; validar is not called from here.
    d[QStringLiteral("partir")] = QVariant::fromValue(oImporte->valor());
}

TFormScanCliPendientes::TFormScanCliPendientes(TPGconnection* oCon, QWidget* oPadre)
    : TFormBusca(oPadre, TITULO, 80)
{
    rotuloCobro(this, QStringLiteral("Código:"), 8, 8, 110);
    oCodigo = Colocar(new TEdit, 124, 8, 120, 28);
    // The edits are named after the query fields codigoc and rsocialc, the same fields that the
    // first two columns display.
    oCodigo->setObjectName(QStringLiteral("codigoc"));
    rotuloCobro(this, QStringLiteral("Razón social:"), 8, 42, 110);
    oNombre = Colocar(new TEdit, 124, 42, 420, 28);
    oNombre->setObjectName(QStringLiteral("rsocialc"));
    // One mask is shared by the three right-aligned total columns.
    const QString cMasc = EMPRESADOC().DevMasc(7);
    const Qt::Alignment a = Qt::AlignRight | Qt::AlignVCenter;
    oBrowse->AddColumn(QStringLiteral("Código"), QStringLiteral("codigoc"), 80);
    oBrowse->AddColumn(QStringLiteral("Razón Social cliente"), QStringLiteral("rsocialc"), 300);
    oBrowse->AddColumn(QStringLiteral("Total importes venta"), QStringLiteral("tptsvto"), 130, cMasc, a);
    oBrowse->AddColumn(QStringLiteral("Total cobrado"), QStringLiteral("tptscobra"), 130, cMasc, a);
    oBrowse->AddColumn(QStringLiteral("Total pendiente"), QStringLiteral("tptspend"), 130, cMasc, a);
    oBuscaCli = new TBusca(this, oCon);
    oBuscaCli->cQueryBusca = TMantPadreCobPag::SQL_CLIENTES_PENDIENTES;
    // Create runs after the query text is set and before the edits are attached and the first
    // search runs.
    oBuscaCli->Create();
    oBuscaCli->addControls({oCodigo, oNombre});
    // At the point of sale the customers with something pending are wanted
    // at once.
    oBuscaCli->Buscar();
}

void TFormScanCliPendientes::leer(QVariantMap& d) const
{
    const QVariantList f = oBuscaCli->filaElegida();
    // When fewer than two values come back, meaning no row was chosen, the map is left untouched.
    if (f.size() < 2)
        return;
    d[QStringLiteral("codigoc")] = f.at(0).toString().trimmed();
    d[QStringLiteral("nombre")] = f.at(1).toString().trimmed();
}

void REGISTRARDIALOGOSCOBRO()
{
    REGISTRARDIALOGO(DLG_SCANCLIPENDIENTES, [](QVariantMap& d) {
        // The search gets oP's connection, or null when there is no global context.
        TFormScanCliPendientes f(oP ? oP->oMySQL.get() : nullptr, QApplication::activeWindow());
        const int n = f.Activate();
        if (n == IDOK)
            f.leer(d);
        // An OK with no code in the map afterwards, for example with no row chosen, is reported as
        // IDCANCEL.
        return d.value(QStringLiteral("codigoc")).toString().isEmpty() ? IDCANCEL : n;
    });
    REGISTRARDIALOGO(TMantPadreCobPag::DLG_COBRAR, [](QVariantMap& d) {
        TFormCobrar f(d, cuentasCobro(), QApplication::activeWindow());
        const int n = f.Activate();
        if (n == IDOK)
            f.leer(d);
        return n;
    });
    REGISTRARDIALOGO(TMantPadreCobPag::DLG_ASIGNA_DOC, [](QVariantMap& d) {
        TFormAsignaDocCobro f(d, TMantPadreCobPag::tiposCobPag(), cuentasCobro(), QApplication::activeWindow());
        const int n = f.Activate();
        if (n == IDOK)
            f.leer(d);
        return n;
    });
    REGISTRARDIALOGO(TMantPadreCobPag::DLG_PARTIR, [](QVariantMap& d) {
        TFormImportePartir f(d, QApplication::activeWindow());
        const int n = f.Activate();
        if (n == IDOK)
            f.leer(d);
        return n;
    });
}

// Only the foreground and background roles get values; any other role returns an invalid QVariant.
// Every kind other than the five letters, including an empty one, gets a black background.
QVariant rolTipoCobro(const QString& c, int nRol)
{
    if (nRol == Qt::ForegroundRole)
        return QColor(255, 255, 255);
    if (nRol != Qt::BackgroundRole)
        return {};
    if (c == u"E")
        return QColor(79, 121, 151);
    if (c == u"R")
        return QColor(0, 128, 0);
    if (c == u"H")
        return QColor(255, 0, 0);
    if (c == u"P")
        return QColor(255, 128, 0);
    if (c == u"T")
        return QColor(128, 128, 255);
    return QColor(0, 0, 0);
}
