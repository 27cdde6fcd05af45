/*
 * Builds the treasury panel page and its two dialogs: new movement and due breakdown. The page has
 * a filter bar (account, date range, movement state), a grid of movements with real and
 * theoretical running balances, a totals footer and operation buttons. It copies the widgets into
 * the controller oTmant (tomarFiltros), lets the controller load or change its rows, then rebuilds
 * grid and footer from oTmant.aFilas (refrescar); the grid's colour callbacks read those same rows
 * by index. The dialogs are reached through handlers registered in INSTALARPANELTESORERIAQT, which
 * pass data in and out as a QVariantMap.
 */
#include "treasury/forms/TFormPanelTesoreria.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMarrayDataSet.h"
#include "reports/TInformeSQL.h"
#include "shell/TDatosemp.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "treasury/forms/TFormsCobro.h"
#include "ui/TAnchoColumnas.h"
#include "ui/TBrowse.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TInterfazQt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

// The inflow and outflow columns and the breakdown amounts use this picture with the leading "@Z"
// function, while balances and every footer total use kSaldoTeso without it.
const QString kImporteTeso = QStringLiteral("@Z 999,999,999.99");
const QString kSaldoTeso = QStringLiteral("999,999,999.99");

// Entries are "code - name" text and callers cut them by position: tomarFiltros keeps the first
// nivelEmpresa() characters, the dialog compares and returns the first 9, and imprimir takes the
// name from position 12, so "570000000 - Caja general efectivo" yields "570000000" and "Caja
// general efectivo". Without oP the two built-in accounts are offered.
QStringList cuentasTeso()
{
    return oP ? oP->getAcuentasTesoreriaBancosTexto()
              : QStringList{QStringLiteral("570000000 - Caja general efectivo"),
                            QStringLiteral("572000000 - Banco general")};
}

// Account length of the company: p_nivelc when oP and its company data exist and the value is
// positive, otherwise 9.
int nivelEmpresa()
{
    return oP && oP->oDatosEmp && oP->oDatosEmp->p_nivelc > 0 ? oP->oDatosEmp->p_nivelc : 9;
}

} // namespace

// cPermiso_ is trimmed and upper-cased, so " c " and "c" both act as the letter "C".
TFormPanelTesoreria::TFormPanelTesoreria(QTabWidget* oFolder, TPGconnection* oCon, int nNivel, const QString& cPermiso)
    : TFormFolder(oFolder, QStringLiteral("Tesorería")), oTmant(oCon, nNivel), cPermiso_(cPermiso.trimmed().toUpper())
{
}

void TFormPanelTesoreria::CreateForm()
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 9));
    Colocar(new QLabel(QStringLiteral("Cuenta:")), 4, 10, 56, 26)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oCuenta = Colocar(new QComboBox, 64, 10, 300, 26);
    oCuenta->addItems(cuentasTeso());
    auto* gF = Colocar(new QGroupBox(QStringLiteral("Fechas del movimiento")), 372, 2, 330, 56);
    oTodasFechas = Colocar(new QCheckBox(QStringLiteral("Todas")), 8, 22, 70, 24, gF);
    oTodasFechas->setChecked(true);
    oTodasFechas->setToolTip(BALLOON_FECHAS);
    // The dates start from the controller's range but stay disabled while "Todas", which starts
    // checked, is on.
    oDesde = Colocar(new TDateEdit, 84, 22, 112, 26, gF);
    oHasta = Colocar(new TDateEdit, 204, 22, 112, 26, gF);
    oDesde->setFecha(oTmant.dDesde);
    oHasta->setFecha(oTmant.dHasta);
    oBtnBuscar = Colocar(new QPushButton(QStringLiteral("Buscar")), 710, 8, 90, 44);
    oBtnBuscar->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    oEstado = new QButtonGroup(this);
    int x = 808;
    for (const auto& [c, n] : {std::pair{"Todos", 1}, std::pair{"Mov. Previstos", 2}, std::pair{"Mov. Reales", 3}}) {
        auto* r = Colocar(new QRadioButton(QString::fromUtf8(c)), x, n == 1 ? 4 : n == 2 ? 22 : 40, 200, 18);
        oEstado->addButton(r, n);
        r->setChecked(n == 1);
    }
    Q_UNUSED(x);

    oBrw = Colocar(new TBrowse, 4, 62, 1008, 470);
    oBrw->lLetrasAPagina = false;
    const Qt::Alignment d = Qt::AlignRight | Qt::AlignVCenter;
    oBrw->AddColumn(QStringLiteral("Código"), QStringLiteral("ccclipro"), 70);
    oBrw->AddColumn(QStringLiteral("R.Social"), QStringLiteral("rsocial"), 130);
    oBrw->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fechacob"), 70);
    oBrw->AddColumn(QStringLiteral("Tipo Cobro"), QStringLiteral("tipocobr"), 110);
    oBrw->AddColumn(QStringLiteral("P"), QStringLiteral("estado"), 24);
    oBrw->AddColumn(QStringLiteral("Descripción del movimiento"), QStringLiteral("observa"), 180);
    oBrw->AddColumn(QStringLiteral("Entradas"), QStringLiteral("ptscobra"), 90, kImporteTeso, d);
    oBrw->AddColumn(QStringLiteral("Salidas"), QStringLiteral("ptspaga"), 90, kImporteTeso, d);
    oBrw->AddColumn(QStringLiteral("Saldo REAL"), QStringLiteral("saldoreal"), 100, kSaldoTeso, d);
    oBrw->AddColumn(QStringLiteral("Saldo Teórico"), QStringLiteral("saldoteorico"), 100, kSaldoTeso, d);
    // Each column gets its own role callback capturing its field name; the callbacks read
    // oTmant.aFilas live by row index, so they match the grid only while its rows are built from
    // that same list in refrescar.
    for (TColumnaBrowse& c : oBrw->aCols()) {
        const QString cCargo = c.cCargo;
        c.bRol = [this, cCargo](int nFila, int nRol) -> QVariant {
            // A row index outside aFilas, as when grid and list are out of step, yields no value.
            if (nFila < 0 || nFila >= oTmant.aFilas.size())
                return {};
            const TMovTesoreria& r = oTmant.aFilas.at(nFila);
            if (cCargo == u"tipocobr")
                return rolTipoCobro(r.cTipo, nRol);
            // Colour rules in order: a negative real balance is red; the theoretical balance is
            // always grey; every other cell, including a non-negative real balance, is red when
            // the row has an outflow and black otherwise.
            if (nRol == Qt::ForegroundRole) {
                if (cCargo == u"saldoreal" && r.nSaldoReal.sign() < 0)
                    return QColor(255, 0, 0);
                if (cCargo == u"saldoteorico")
                    return QColor(155, 155, 155);
                return r.nSalida.isZero() ? QColor(0, 0, 0) : QColor(255, 0, 0);
            }
            // Selected rows with an outflow get an amber highlight instead of white.
            if (nRol == ROL_TEXTO_SELECCION)
                return r.nSalida.isZero() ? QColor(255, 255, 255) : QColor(255, 193, 7);
            return {};
        };
    }
    oPie = Colocar(new QLabel, 4, 536, 1008, 22);
    oPie->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 9));
    oPie->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    oBtnComprobar = Colocar(new QPushButton(QStringLiteral("Comprobar")), 4, 564, 120, 40);
    oBtnNuevo = Colocar(new QPushButton(QStringLiteral("Añadir Movimiento")), 128, 564, 140, 40);
    oBtnEntreCuentas = Colocar(new QPushButton(QStringLiteral("Mov. Entre Cuentas")), 272, 564, 140, 40);
    oBtnBorrar = Colocar(new QPushButton(QStringLiteral("Borrar Mov. Manual")), 416, 564, 140, 40);
    oBtnImprimir = Colocar(new QPushButton(QStringLiteral("Imprimir")), 560, 564, 110, 40);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 912, 564, 100, 40);
    // The option's letter: "C" only looks, "M" adds nothing (confirming and
    // both kinds of movement write new rows), "N" changes and deletes nothing.
    const bool lConsulta = cPermiso_ == u"C";
    // Buscar and Imprimir stay enabled under every letter.
    for (QPushButton* b : {oBtnComprobar, oBtnNuevo, oBtnEntreCuentas})
        b->setEnabled(!lConsulta && cPermiso_ != u"M");
    oBtnBorrar->setEnabled(!lConsulta && cPermiso_ != u"N");

    // Dates are editable only with "Todas" unchecked; called once now for the starting state, then
    // on each toggle.
    auto habilitar = [this] {
        oDesde->setEnabled(!oTodasFechas->isChecked());
        oHasta->setEnabled(!oTodasFechas->isChecked());
    };
    habilitar();
    connect(oTodasFechas, &QCheckBox::toggled, this, habilitar);
    connect(oCuenta, &QComboBox::currentIndexChanged, this, [this] {
        oTmant.aFilas.clear();
        oEstado->button(1)->setChecked(true);
        oTmant.nEstado = 1;
        refrescar();
    });
    connect(oBtnBuscar, &QPushButton::clicked, this, [this] { loadBrowse(); });
    // A state click reloads at once; loadBrowse re-reads the checked id anyway through
    // tomarFiltros.
    connect(oEstado, &QButtonGroup::idClicked, this, [this](int n) {
        oTmant.nEstado = n;
        loadBrowse();
    });
    // Shared by the four operations: the 0-based current row is taken before the filters are
    // copied into the controller, the operation's bool result is ignored, and the grid is rebuilt
    // from whatever rows the controller now holds. The cursor goes back to the same position if it
    // still exists, e.g. nAt 5 gives n 4 and GoTo(5); if the list shrank below it, no row is
    // re-selected.
    auto accion = [this](const std::function<bool(int)>& f) {
        const int n = filaActual();
        tomarFiltros();
        f(n);
        refrescar();
        if (n >= 0 && n < oTmant.aFilas.size())
            oBrw->GoTo(n + 1);
    };
    connect(oBtnComprobar, &QPushButton::clicked, this, [this, accion] {
        // Compext and delMovManual act on the current row; NuevoMov and movEntreCuentas ignore it.
        accion([this](int n) { return oTmant.Compext(n); });
    });
    connect(oBtnNuevo, &QPushButton::clicked, this, [this, accion] { accion([this](int) { return oTmant.NuevoMov(); }); });
    connect(oBtnEntreCuentas, &QPushButton::clicked, this,
            [this, accion] { accion([this](int) { return oTmant.movEntreCuentas(); }); });
    connect(oBtnBorrar, &QPushButton::clicked, this,
            [this, accion] { accion([this](int n) { return oTmant.delMovManual(n); }); });
    connect(oBtnImprimir, &QPushButton::clicked, this, &TFormPanelTesoreria::imprimir);
    // No filters are taken first, so the controller still has those of the last load or operation.
    connect(oBrw, &QAbstractItemView::doubleClicked, this, [this] { oTmant.showDesgloseVto(filaActual()); });
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { Close(); });
    // Fills grid and footer from whatever rows the controller already holds; no query is run here.
    refrescar();
}

// nAt() counts from 1; subtracting 1 gives the index into oTmant.aFilas used by the callbacks and
// the controller.
int TFormPanelTesoreria::filaActual() const
{
    return oBrw->nAt() - 1;
}

void TFormPanelTesoreria::tomarFiltros()
{
    oTmant.cCuenta = oCuenta->currentText().left(nivelEmpresa()).trimmed();
    oTmant.lTodasFechas = oTodasFechas->isChecked();
    oTmant.dDesde = oDesde->fecha();
    oTmant.dHasta = oHasta->fecha();
    oTmant.nEstado = oEstado->checkedId() > 0 ? oEstado->checkedId() : 1;
}

// Order matters: the controller must hold the current filters before it queries, and the grid is
// rebuilt only afterwards from its new rows.
void TFormPanelTesoreria::loadBrowse()
{
    tomarFiltros();
    oTmant.loadBrowse();
    refrescar();
}

void TFormPanelTesoreria::refrescar()
{
    // Values are listed in the same order as the field names passed to setArray; rows with
    // lTeorico show "P" in the "estado" column.
    QList<QVariantList> aFilas;
    for (const TMovTesoreria& r : oTmant.aFilas)
        aFilas << QVariantList{r.cCodigo,
                               r.cRsocial,
                               DTOC(r.fFecha),
                               TMantPanelTesoreria::textoTipo(r),
                               r.lTeorico ? QStringLiteral("P") : QString(),
                               TMantPanelTesoreria::getObservacionesLinea(r),
                               QVariant::fromValue(r.nEntrada),
                               QVariant::fromValue(r.nSalida),
                               QVariant::fromValue(r.nSaldoReal),
                               QVariant::fromValue(r.nSaldoTeorico)};
    oBrw->setArray({"ccclipro", "rsocial", "fechacob", "tipocobr", "estado", "observa", "ptscobra", "ptspaga", "saldoreal",
                    "saldoteorico"},
                   aFilas);
    ADJUSTBROWSECOBPAG(oBrw, {QStringLiteral("saldoreal"), QStringLiteral("saldoteorico")},
                       {{QStringLiteral("fechacob"), 84},
                        {QStringLiteral("ccclipro"), 90},
                        {QStringLiteral("estado"), 35},
                        {QStringLiteral("ptscobra"), 120},
                        {QStringLiteral("ptspaga"), 120},
                        {QStringLiteral("tipocobr"), 130},
                        {QStringLiteral("saldoreal"), 150},
                        {QStringLiteral("saldoteorico"), 150}});
    // totales fills the inflow and outflow sums through its reference arguments; the footer shows
    // them trimmed.
    TDecimal e, s;
    oTmant.totales(e, s);
    oPie->setText(QStringLiteral("Entradas: ") + TRANSFORMNUM(e, kSaldoTeso).trimmed() + QStringLiteral("    Salidas: ") +
                  TRANSFORMNUM(s, kSaldoTeso).trimmed() + QStringLiteral("   "));
}

// Report rows come from oTmant.datosInforme(), not from the grid, with fields in aNombres order,
// which puts the date first unlike the grid. A value keeps its type only when it is a TDecimal or
// a QDate; anything else, including a missing field, becomes text.
void TFormPanelTesoreria::imprimir()
{
    tomarFiltros();
    const QStringList aNombres{"fechacob", "ccclipro", "rsocial",  "tipocobr",     "estado",
                               "observa",  "ptscobra", "ptspaga", "saldoreal", "saldoteorico"};
    QList<TFila> aFilas;
    for (const QVariantMap& m : oTmant.datosInforme()) {
        TFila f;
        for (const QString& c : aNombres) {
            const QVariant v = m.value(c);
            if (v.userType() == qMetaTypeId<TDecimal>())
                f << TValor(v.value<TDecimal>());
            else if (v.typeId() == QMetaType::QDate)
                f << TValor(v.toDate());
            else
                f << TValor(v.toString());
        }
        aFilas << f;
    }
    const TMarrayDataSet oDatos(QStringLiteral("informe"), aFilas, aNombres);
    // The single filter row gives the report the account code, the name cut from position 12 of
    // the combo text, both dates as text even when "Todas" is checked, and the controller's
    // previous real and theoretical balances from oAnt.
    const TFila r{TValor(oTmant.cCuenta), TValor(oCuenta->currentText().mid(12).trimmed()),
                  TValor(DTOC(oTmant.dDesde)), TValor(DTOC(oTmant.dHasta)), TValor(oTmant.oAnt.saldorealant),
                  TValor(oTmant.oAnt.saldoteoricoant)};
    const TMarrayDataSet oFiltros(QStringLiteral("oMemFiltrosInforme"), {r},
                                  {"cuentabanco", "cuentanombre", "fecha1", "fecha2", "saldorealant", "saldoteoricoant"});
    TInformeSQL oInf(TMantPanelTesoreria::INFORME);
    oInf.run({}, 0, &oDatos, &oFiltros);
}

// Escape closes the page instead of reaching the base handler; other keys go on to TFormFolder.
void TFormPanelTesoreria::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    TFormFolder::keyPressEvent(e);
}

// nNivel falls back to 9 when it is not positive; it sets the maximum length of the ledger account
// field and the level passed to BuildCC.
TFormTesoreriaNuevoMov::TFormTesoreriaNuevoMov(const QVariantMap& d, const QStringList& aCuentas, int nNivel,
                                               QWidget* oPadre)
    : TForm(oPadre, QString(), 520, 330), lTransferencia_(d.value(QStringLiteral("transferencia")).toBool()),
      nNivel_(nNivel > 0 ? nNivel : 9)
{
    setWindowTitle(lTransferencia_ ? QStringLiteral("Movimiento entre cuentas")
                                   : QStringLiteral("Añadiendo una nueva Entrada/Salida en efectivo"));
    setFont(FUENTE(QStringLiteral("Segoe UI"), 10));
    auto rot = [this](const QString& c, int y) {
        auto* l = Colocar(new QLabel(c), 6, y, 196, 28);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    rot(QStringLiteral("Fecha Registro"), 12);
    oFecha = Colocar(new TDateEdit, 208, 12, 130, 28);
    // A missing or invalid "fecha" starts the dialog on today's date.
    oFecha->setFecha(d.value(QStringLiteral("fecha")).toDate().isValid() ? d.value(QStringLiteral("fecha")).toDate()
                                                                         : TReloj::hoy());
    rot(QStringLiteral("E / S"), 46);
    oTipo = Colocar(new QComboBox, 208, 46, 130, 28);
    oTipo->addItems({QStringLiteral("ENTRADA"), QStringLiteral("SALIDA")});
    // Only "S" selects SALIDA; any other or missing "tipo" starts on ENTRADA.
    oTipo->setCurrentIndex(d.value(QStringLiteral("tipo")).toString() == u"S" ? 1 : 0);
    rot(QStringLiteral("CONCEPTO"), 80);
    oConcepto = Colocar(new QLineEdit, 208, 80, 302, 28);
    oConcepto->setMaxLength(40);
    rot(QStringLiteral("Importe"), 114);
    oImporte = Colocar(new TEdit, 208, 114, 130, 28);
    oImporte->setNumerico(true);
    oImporte->setPicture(QStringLiteral("999,999.99"));
    rot(QStringLiteral("Doc. Contable"), 148);
    oDocumento = Colocar(new QLineEdit, 208, 148, 130, 28);
    oDocumento->setMaxLength(10);
    oRotuloCuenta = rot(QStringLiteral("Cuenta Contable"), 182);
    // Only one of oTesoreria and oContable is created, chosen by "transferencia"; the other stays
    // null, which leer and expandirCuenta rely on.
    if (lTransferencia_) {
        oTesoreria = Colocar(new QComboBox, 208, 182, 302, 28);
        const QString cPropia = d.value(QStringLiteral("cuenta")).toString().trimmed();
        // The page's own account, matched on its first 9 characters, is left out of the
        // counterpart list.
        for (const QString& c : aCuentas)
            if (c.left(9).trimmed() != cPropia)
                oTesoreria->addItem(c);
        // The label follows the type: ENTRADA asks for the source account, SALIDA for the
        // destination.
        auto titulo = [this] {
            oRotuloCuenta->setText(oTipo->currentIndex() == 0 ? QStringLiteral("CUENTA TESORERIA ORIGEN")
                                                              : QStringLiteral("CUENTA TESORERIA DESTINO"));
        };
        titulo();
        connect(oTipo, &QComboBox::currentIndexChanged, this, titulo);
    } else {
        oContable = Colocar(new QLineEdit, 208, 182, 130, 28);
        // The validator accepts digits with at most one dot, e.g. "57.3"; expandirCuenta rewrites
        // the dotted form when editing finishes.
        oContable->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]*\\.?[0-9]*$")), oContable));
        oContable->setMaxLength(nNivel_);
        connect(oContable, &QLineEdit::editingFinished, this, &TFormTesoreriaNuevoMov::expandirCuenta);
    }
    oBtnAnadir = BotonAceptar(310, 276, 96, 32);
    oBtnAnadir->setText(QStringLiteral("&Añadir"));
    BotonCancelar(414, 276, 96, 32);
}

// Does nothing in transfer mode, where oContable is null, or when the text has no dot. Otherwise
// it splits at the first dot and passes BuildCC the part after it, the part before it and the
// ledger level, e.g. "57.3" gives BuildCC("3", "57", nNivel_).
void TFormTesoreriaNuevoMov::expandirCuenta()
{
    if (!oContable)
        return;
    const QString c = oContable->text().trimmed();
    const int n = c.indexOf(u'.');
    if (n >= 0)
        oContable->setText(TPublic::BuildCC(c.mid(n + 1), c.left(n), nNivel_));
}

// Writes the dialog's values back into d under the keys listed in the header; the install handler
// calls it only when the dialog ends with IDOK.
void TFormTesoreriaNuevoMov::leer(QVariantMap& d) const
{
    d[QStringLiteral("fecha")] = oFecha->fecha();
    d[QStringLiteral("observa")] = oConcepto->text().trimmed();
    d[QStringLiteral("tipo")] = oTipo->currentIndex() == 1 ? QStringLiteral("S") : QStringLiteral("E");
    d[QStringLiteral("importe")] = QVariant::fromValue(oImporte->valor());
    d[QStringLiteral("documento")] = oDocumento->text().trimmed();
    // Transfers return the first 9 characters of the chosen account, i.e. its code; manual
    // movements return the typed ledger account.
    d[QStringLiteral("contrapartida")] =
        lTransferencia_ ? oTesoreria->currentText().left(9) : oContable->text().trimmed();
}

// The title comes from d["titulo"]; the client and company-name columns are added only when
// d["clientes"] is true.
TFormTesoreriaDesgloseVtos::TFormTesoreriaDesgloseVtos(const QVariantMap& d, QWidget* oPadre)
    : TForm(oPadre, d.value(QStringLiteral("titulo")).toString(), 860, 460)
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 9));
    oBrw = Colocar(new TBrowse, 8, 8, 844, 370);
    const bool lClientes = d.value(QStringLiteral("clientes")).toBool();
    const Qt::Alignment a = Qt::AlignRight | Qt::AlignVCenter;
    if (lClientes) {
        oBrw->AddColumn(QStringLiteral("Cliente"), QStringLiteral("codigo"), 70);
        oBrw->AddColumn(QStringLiteral("Razón Social"), QStringLiteral("rsocial"), 180);
    }
    oBrw->AddColumn(QStringLiteral("Serie"), QStringLiteral("seriefac"), 40);
    oBrw->AddColumn(QStringLiteral("Nº Factura"), QStringLiteral("numfac"), 70, QString(), a);
    oBrw->AddColumn(QStringLiteral("Vto"), QStringLiteral("nvto"), 36, QString(), a);
    oBrw->AddColumn(QStringLiteral("Nº Doc."), QStringLiteral("numdoc"), 70);
    oBrw->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fvto"), 80);
    oBrw->AddColumn(QStringLiteral("Importe"), QStringLiteral("ptsvto"), 90, kImporteTeso, a);
    oBrw->AddColumn(QStringLiteral("Cobrado"), QStringLiteral("ptscobra"), 90, kImporteTeso, a);
    oBrw->AddColumn(QStringLiteral("Pendiente"), QStringLiteral("ptspend"), 90, kImporteTeso, a);
    QList<QVariantList> aFilas;
    TDecimal t1, t2, t3;
    // Each entry of "filas" is a map; the three amounts, read as TDecimal (default value when
    // missing), are summed for the footer. Every row carries all ten fields in the order given to
    // setArray, whether or not the client columns exist.
    const QVariantList l = d.value(QStringLiteral("filas")).toList();
    for (const QVariant& v : l) {
        const QVariantMap m = v.toMap();
        const TDecimal i = m.value(QStringLiteral("ptsvto")).value<TDecimal>();
        const TDecimal c = m.value(QStringLiteral("ptscobra")).value<TDecimal>();
        const TDecimal p = m.value(QStringLiteral("ptspend")).value<TDecimal>();
        t1 += i;
        t2 += c;
        t3 += p;
        aFilas << QVariantList{m.value(QStringLiteral("codigo")), m.value(QStringLiteral("rsocial")),
                               m.value(QStringLiteral("seriefac")), m.value(QStringLiteral("numfac")),
                               m.value(QStringLiteral("nvto")), m.value(QStringLiteral("numdoc")),
                               DTOC(m.value(QStringLiteral("fvto")).toDate()), QVariant::fromValue(i),
                               QVariant::fromValue(c), QVariant::fromValue(p)};
    }
    oBrw->setArray({"codigo", "rsocial", "seriefac", "numfac", "nvto", "numdoc", "fvto", "ptsvto", "ptscobra", "ptspend"},
                   aFilas);
    ADJUSTANCHOCOLS2(oBrw);
    // The due count is the number of entries in "filas", e.g. three maps give "Vtos: 3".
    oPie = Colocar(new QLabel(QStringLiteral("Vtos: ") + QString::number(l.size()) + QStringLiteral("   Importe: ") +
                              TRANSFORMNUM(t1, kSaldoTeso).trimmed() + QStringLiteral("   Cobrado: ") +
                              TRANSFORMNUM(t2, kSaldoTeso).trimmed() + QStringLiteral("   Pendiente: ") +
                              TRANSFORMNUM(t3, kSaldoTeso).trimmed()),
                   8, 384, 700, 26);
    BotonAceptar(756, 416, 96, 32);
}

// Hooks the page and both dialogs into the application; it has to run before the menu action
// "FTesoreria" or the controller's dialog ids are used.
void INSTALARPANELTESORERIAQT()
{
    TFmenus::registrar(QStringLiteral("FTesoreria"), [](TFmenus& m) {
        // The option's letter is read from the menu entry and captured for the page's button
        // checks.
        const QString cPermiso = m.cPermiso();
        RUNPAGINA(m, [cPermiso](QTabWidget* f) -> TFormFolder* {
            // Without the program object or its database connection no page is created.
            if (!oP || !oP->oMySQL)
                return nullptr;
            return new TFormPanelTesoreria(f, oP->oMySQL.get(), nivelEmpresa(), cPermiso);
        });
    });
    // The dialog is filled from d and writes its values back into the same map only on IDOK; the
    // Activate result is returned so the caller can tell accept from cancel.
    REGISTRARDIALOGO(TMantPanelTesoreria::DLG_NUEVO_MOV, [](QVariantMap& d) {
        TFormTesoreriaNuevoMov f(d, cuentasTeso(), nivelEmpresa(), QApplication::activeWindow());
        const int n = f.Activate();
        if (n == IDOK)
            f.leer(d);
        return n;
    });
    // The breakdown only shows data and returns Activate's result; d is left unchanged.
    REGISTRARDIALOGO(TMantPanelTesoreria::DLG_DESGLOSE, [](QVariantMap& d) {
        TFormTesoreriaDesgloseVtos f(d, QApplication::activeWindow());
        return f.Activate();
    });
}
