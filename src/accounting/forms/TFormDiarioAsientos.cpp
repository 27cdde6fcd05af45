/*
 * Shows journal entries one at a time as a master panel: the header comes from the table
 * "asiento", keyed by year, entry type and number, and the lines from "apunte" are edited in a
 * grid. CreateForm() builds the widgets, opens the lines dataset and creates the
 * TMantDiarioAsientos controller, and the controller calls refrescar() back through bRefrescar.
 * refrescar() updates the totals, whether the entry balances, and a panel with the balances of the
 * current line's account. F2, or the button, opens the monthly balances of that account.
 * INSTALARDIARIOQT registers the menu option and the entry search dialog.
 */
#include "accounting/forms/TFormDiarioAsientos.h"

#include "accounting/forms/TFormContaPGC.h"
#include "accounting/forms/TFormScanDiarioAsientos.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "documents/forms/TZorvLineasQt.h"
#include "shell/TDatosemp.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TInterfazQt.h"
#include "ui/TfrmPadreFicha2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Totals use the search dialog's amount mask, so both show amounts in the same format.
const QString kImporte = TFormScanDiarioAsientos::MASCARA_TOTAL;
const QString kImporteZ = QStringLiteral("@Z 999,999,999.99");

QString importe(const TDecimal& n)
{
    // Blanks around the formatted amount are removed so it fits the right-aligned panel labels.
    return TRANSFORMNUM(n, kImporte).trimmed();
}

} // namespace

TFormDiarioAsientos::TFormDiarioAsientos(TfrmPadreFicha2* oPagina)
    : TPanelMaestro(oPagina, QStringLiteral("asiento"), QStringLiteral("ejercicio,tipoasi,nasi"),
                    QStringLiteral("pantDiarioAsientos"), TFormScanDiarioAsientos::DIALOGO)
{
}

TFormDiarioAsientos::~TFormDiarioAsientos()
{
    // The controller takes its hooks back before the grid and the datasets go.
    if (oMant)
        oMant->bRefrescar = nullptr;
    // The controller goes before the grid adapter and any other members.
    oMant.reset();
    oGridQt.reset();
}

void TFormDiarioAsientos::CreateForm()
{
    QWidget* g = pagina(QStringLiteral("Apuntes"));
    oTipo = lista(g, QStringLiteral("Tipo Asiento"), QStringLiteral("tipoasi"), TMantDiarioAsientos::TIPOS, 10, 8, 90,
                  170);
    oNumero = campo(g, QStringLiteral("Nº Asiento"), QStringLiteral("nasi"), 286, 8, 86, 90);
    oNumero->setPicture(QStringLiteral("999,999"));
    // The date shown and typed as dd/mm/yyyy.
    etiqueta(g, QStringLiteral("Fecha "), 476, 8, 50);
    oFecha = Colocar(new TDateEdit, 532, 8, 110, 28, g);
    // The date editor is made directly rather than through campo(), and its name joins the
    // upper-cased dataset name with the field "fasi".
    oFecha->setObjectName(oDs->cName().toUpper() + QStringLiteral("_fasi"));
    oEjercicio = Colocar(new QLabel, 652, 8, 130, 28, g);
    oEjercicio->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    oDocumento = campo(g, QStringLiteral("Documento"), QStringLiteral("docasi"), 10, 42, 90, 170);
    oProcedencia = campo(g, QStringLiteral("Procedencia"), QStringLiteral("vieneasi"), 286, 42, 86, 170);
    oProcedencia->setReadOnly(true);
    oTotalDebe = campo(g, QStringLiteral("Total DEBE"), QStringLiteral("tdebeasi"), 10, 76, 90, 170);
    oTotalHaber = campo(g, QStringLiteral("Total HABER"), QStringLiteral("thabeasi"), 286, 76, 86, 170);
    for (TEdit* e : {oTotalDebe, oTotalHaber}) {
        e->setPicture(kImporte);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    oCuadre = Colocar(new QLabel, 560, 76, 222, 28, g);
    oCuadre->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    oCuadre->setAlignment(Qt::AlignCenter);

    oDsLineas = std::make_unique<TMySQLdataset>(oDs->oMySQLdatasource(), QStringLiteral("apunte"));
    oDsLineas->Open();
    TEstructura aStruct = oDsLineas->aFieldsInfo();
    // Adds desconta to apunte's fields, a 60-character text column, so each line can show its
    // account's name in the grid.
    aStruct << TCampoSQL{QStringLiteral("desconta"), QStringLiteral("C"), 60, 0, 0};
    oGrid = std::make_unique<TZorvLineas>(aStruct);
    oGrid->cNameLineas = QStringLiteral("lineasDiarioAsientos");
    // The account and concept cells are checked by the validations named "validCC" and
    // "validConcepto".
    oGrid->aPropColumns = {TPropColumna(QStringLiteral("desconta"), QVariant(), QString(), true, false),
                           TPropColumna(QStringLiteral("cconta"), QString(9, u'9'), QStringLiteral("validCC")),
                           TPropColumna(QStringLiteral("concepto"), QVariant(), QStringLiteral("validConcepto")),
                           TPropColumna(QStringLiteral("impd"), kImporteZ),
                           TPropColumna(QStringLiteral("imph"), kImporteZ)};
    // The account cell takes the "." shorthand: any text, checked when left.
    oGrid->aPropColumns[1].uPicture = QVariant();
    oBrwLineas = Colocar(new TBrowse, 10, 112, 772, 330, g);
    oBrwLineas->AddColumn(QStringLiteral("Nombre Cuenta"), QStringLiteral("desconta"), 200);
    oBrwLineas->AddColumn(QStringLiteral("Cuenta contable"), QStringLiteral("cconta"), 110);
    oBrwLineas->AddColumn(QStringLiteral("Descripción del apunte"), QStringLiteral("concepto"), 220);
    oBrwLineas->AddColumn(QStringLiteral("DEBE"), QStringLiteral("impd"), 110);
    oBrwLineas->AddColumn(QStringLiteral("HABER"), QStringLiteral("imph"), 110);

    oPanelCuenta = Colocar(new QWidget, 10, 448, 630, 60, g);
    oNombreCuenta = Colocar(new QLabel, 0, 0, 630, 26, oPanelCuenta);
    oNombreCuenta->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    auto valor = [this](const QString& cTitulo, int x) {
        auto* t = Colocar(new QLabel(cTitulo), x, 30, 60, 26, oPanelCuenta);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* l = Colocar(new QLabel, x + 64, 30, 130, 26, oPanelCuenta);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    oSaldoDebe = valor(QStringLiteral("S. Debe"), 0);
    oSaldoHaber = valor(QStringLiteral("S. Haber"), 208);
    oSaldo = valor(QStringLiteral("SALDO"), 416);
    // The panel stays hidden until refrescar() finds a current line with an account.
    oPanelCuenta->hide();
    oBtnSaldos = Colocar(new QPushButton(QStringLiteral("F2\nSaldos Ejercicio")), 646, 448, 136, 56, g);
    oBtnSaldos->setFocusPolicy(Qt::NoFocus);

    // These pointers are set before the controller is created from this panel.
    oSQLfaccli = oDs.get();
    oSQLlineasdoc = oDsLineas.get();
    oLineas = oGrid.get();
    oMant = std::make_unique<TMantDiarioAsientos>(this);
    oGridQt = std::make_unique<TZorvLineasQt>(oBrwLineas, oGrid.get());
    enlazar();
    oMant->create();
    // The hook is set only after create(), and from then on the controller can have the panel
    // redraw its totals and account panel.
    oMant->bRefrescar = [this] { refrescar(); };
    oPaginaDoc = std::make_unique<TDatasetPaginaDoc>(oMant.get());
    setDataset(oPaginaDoc.get());

    // Leaving the number field runs the controller's check of the entry number, and leaving the
    // date field runs its date handling.
    alSalir(oNumero, [this] { return oMant->validNumAsi(); });
    alSalir(oFecha, [this] { return oMant->onExitFechaAsiento(); });
    connect(oTipo, &QComboBox::currentIndexChanged, this, [this] {
        // The entry type is handled only while a record is being edited or added, so moving
        // between entries, which also changes the combo box, changes nothing.
        if (oDs->lEdit || oDs->lAppend)
            oMant->cambioTipo();
    });
    connect(oBtnSaldos, &QPushButton::clicked, this, &TFormDiarioAsientos::verSaldosMes);
    // Shows the current entry as soon as the form is built.
    oMant->OnSkip();
}

void TFormDiarioAsientos::refrescar()
{
    // Nothing is drawn before CreateForm() has created the controller and the widgets.
    if (!oMant || !oCuadre)
        return;
    const TDecimal d = oMant->totalDebe(), h = oMant->totalHaber();
    oTotalDebe->setValor(d);
    oTotalHaber->setValor(h);
    const QString e = oP && oP->oDatosEmp ? oP->oDatosEmp->p_anioej.trimmed() : QString();
    oEjercicio->setText(QStringLiteral("EJERCICIO ") + e);
    // The balance text is rounded to the company's decimals, and its colour is green when the
    // entry balances and red when it does not.
    oCuadre->setText(TMantDiarioAsientos::textoCuadre(d, h, EMPRESADOC().nRound));
    oCuadre->setStyleSheet(oMant->isCuadrado() ? QStringLiteral("color: rgb(0,128,0);")
                                               : QStringLiteral("color: rgb(255,0,0);"));
    // The account panel: the current line's account, when there is one.
    const QString c = oGrid && oGrid->getNumFilas() > 0 && oGrid->recno() > 0
                          ? oGrid->get(QStringLiteral("cconta")).toTexto().trimmed()
                          : QString();
    // With no lines, no current line or a blank account, the panel is hidden, and the next account
    // shown will be queried again.
    if (c.isEmpty()) {
        oPanelCuenta->hide();
        cCuentaPanel_.clear();
        return;
    }
    // The account's balances are queried only when the account changes or the panel was hidden.
    // Moving between two lines on the same account reuses what is already shown.
    if (c != cCuentaPanel_ || oPanelCuenta->isHidden()) {
        const TSaldoCuentaAsiento s = oMant->saldoCuenta(c);
        oNombreCuenta->setText(c + QStringLiteral(" - ") + s.cNombre);
        oSaldoDebe->setText(importe(s.nDebe));
        oSaldoHaber->setText(importe(s.nHaber));
        oSaldo->setText(importe(s.nSaldo));
        // A negative balance is shown in red.
        oSaldo->setStyleSheet(s.nSaldo < TDecimal(0) ? QStringLiteral("color: rgb(255,0,0);")
                                                     : QStringLiteral("color: rgb(60,60,60);"));
        cCuentaPanel_ = c;
    }
    oPanelCuenta->show();
}

void TFormDiarioAsientos::verSaldosMes()
{
    // Needs at least one line and the company data; the account is the one on the grid's current
    // line.
    if (!oGrid || oGrid->getNumFilas() == 0 || !oP || !oP->oDatosEmp)
        return;
    const QString c = oGrid->get(QStringLiteral("cconta")).toTexto().trimmed();
    if (c.isEmpty())
        return;
    TFormContaSaldoMes f(oDs->oMySQLdatasource(), *oP->oDatosEmp, c, this);
    f.Activate();
}

void TFormDiarioAsientos::consultar()
{
    // Shows the current entry again.
    oMant->OnSkip();
}

void TFormDiarioAsientos::keyPressEvent(QKeyEvent* e)
{
    // F2 works from anywhere in the panel that does not use the key itself; other keys go to the
    // master panel.
    if (e->key() == Qt::Key_F2) {
        verSaldosMes();
        return;
    }
    TPanelMaestro::keyPressEvent(e);
}

void INSTALARDIARIOQT()
{
    TFmenus::registrar(QStringLiteral("Fdiarioasientos"), [](TFmenus& m) {
        // The journal opens as a panel inside the page that RUNOPCION provides.
        RUNOPCION(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<TFormDiarioAsientos>(p); });
    });
    REGISTRARDIALOGO(TFormScanDiarioAsientos::DIALOGO, [](QVariantMap& datos) {
        // Without the global object, the dialog is given no connection.
        TFormScanDiarioAsientos f(oP ? oP->oMySQL.get() : nullptr, QApplication::activeWindow());
        return f.ejecutar(datos);
    });
}
