/*
 * Shows the accounting statements for a date range in four tabs: a trial balance, one account's
 * ledger, the profit and loss account and the balance sheet, with every figure computed by oMant.
 * CALCULAR copies the filters into oMant, has it compute the balances, refills the trial balance
 * and recomputes both statements at level 3. The P&L goes first because the balance sheet takes
 * the year's result from its rows. Level buttons, the programme list and the trial balance's
 * filters each recompute only their own part from what oMant already holds. Printing turns the
 * visible tab's grid and the filters into two datasets for that tab's report, and typing in the
 * trial balance seeks an account.
 */
#include "accounting/forms/TFormBalances.h"

#include "accounting/forms/TFormContaPGC.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMarrayDataSet.h"
#include "reports/TInformeSQL.h"
#include "shell/TDatosemp.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "ui/TBrowse.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Picture for the grid cells; kPie, without the "@Z", formats the footers' totals.
const QString kImporte = QStringLiteral("@Z 999,999,999.99");
const QString kPie = QStringLiteral("999,999,999.99");
const Qt::Alignment kDerecha = Qt::AlignRight | Qt::AlignVCenter;

// Amounts travel through the grids as TDecimal inside QVariant; decDe gives a default TDecimal for
// any other content.
QVariant dec(const TDecimal& n)
{
    return QVariant::fromValue(n);
}

TDecimal decDe(const QVariant& v)
{
    return v.value<TDecimal>();
}

// Negative amounts in red, yellow on the selected row.
std::function<QVariant(int, int)> rojoSiNegativo(TBrowse* b, const QString& cCampo)
{
    // The source is fetched on each call, so the role keeps working after setArray replaces the
    // rows; the trial balance and ledger pass each column's own field, so a negative DEBE reddens
    // only its own cell.
    return [b, cCampo](int nFila, int nRol) -> QVariant {
        TFuenteBrowse* f = b->fuente();
        if (nRol != Qt::ForegroundRole && nRol != ROL_TEXTO_SELECCION)
            return {};
        if (f && decDe(f->valor(nFila, cCampo)) < TDecimal(0))
            return nRol == Qt::ForegroundRole ? QColor(255, 0, 0) : QColor(255, 255, 0);
        return {};
    };
}

// Buttons get their ids from aNiveles and the one whose id is nDefecto is checked; bColocar places
// each by its position, so with radio() position 0 lands at x 8 and position 5 at x 418. oPadre
// owns the group.
QButtonGroup* niveles(QWidget* oPadre, const QList<QPair<QString, int>>& aNiveles, int nDefecto,
                      const std::function<QRadioButton*(QRadioButton*, int)>& bColocar)
{
    auto* g = new QButtonGroup(oPadre);
    int i = 0;
    for (const auto& [cTexto, nId] : aNiveles) {
        auto* r = bColocar(new QRadioButton(cTexto), i++);
        g->addButton(r, nId);
        r->setChecked(nId == nDefecto);
    }
    return g;
}

} // namespace

// oMant is built with the connection and nNivel.
TFormBalances::TFormBalances(QTabWidget* oFolder, TPGconnection* oCon, int nNivel)
    : TFormFolder(oFolder, TITULO), oMant(oCon, nNivel), oCon_(oCon)
{
}

TFormBalances::~TFormBalances()
{
    // oBrwSumas exists only once CreateForm has run; the filter installed on it is removed before
    // the form goes.
    if (oBrwSumas)
        oBrwSumas->removeEventFilter(this);
}

void TFormBalances::CreateForm()
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 9));
    auto etiqueta = [this](const QString& c, int x, int y, int w) {
        auto* l = Colocar(new QLabel(c), x, y, w, 26);
        l->setAlignment(kDerecha);
        return l;
    };
    etiqueta(QStringLiteral("Desde el día:"), 4, 8, 84);
    oDesde = Colocar(new TDateEdit, 92, 8, 112, 26);
    oDesde->setFecha(oMant.dDesde);
    etiqueta(QStringLiteral("hasta el:"), 206, 8, 60);
    oHasta = Colocar(new TDateEdit, 270, 8, 112, 26);
    oHasta->setFecha(oMant.dHasta);
    etiqueta(QStringLiteral("Máscara Doc. contable:"), 384, 8, 146);
    oMascara = Colocar(new TEdit, 534, 8, 110, 26);
    oMascara->setMaxLength(10);
    oMascara->setText(oMant.cMascara);
    oSaldoInicial = Colocar(new QCheckBox(QStringLiteral("Incluir Saldo Inicial")), 652, 8, 160, 26);
    oSaldoInicial->setChecked(true);
    oPrograma = Colocar(new QComboBox, 652, 38, 220, 26);
    oPrograma->addItems(TMantBalances::PROGRAMAS);
    // Index 2 is the third entry; the statement methods add 1, so this asks for programme 3.
    oPrograma->setCurrentIndex(2);
    oBtnCalcular = Colocar(new QPushButton(QStringLiteral("CALCULAR")), 880, 8, 128, 56);
    oBtnCalcular->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 11));

    oCapas = Colocar(new QTabWidget, 4, 70, 1008, 516);
    auto capa = [this](const QString& c) {
        auto* w = new QWidget;
        oCapas->addTab(w, c);
        return w;
    };
    auto radio = [this](QWidget* w, int y) {
        return [this, w, y](QRadioButton* r, int i) { return Colocar(r, 8 + i * 82, y, 80, 24, w); };
    };

    // Trial balance
    QWidget* w1 = capa(QStringLiteral("  SUMAS y SALDOS  "));
    oNivelSumas = niveles(w1,
                          {{QStringLiteral("Nivel 1"), 1}, {QStringLiteral("Nivel 2"), 2}, {QStringLiteral("Nivel 3"), 3},
                           {QStringLiteral("Nivel 4"), 4}, {QStringLiteral("Nivel 9"), 9}, {QStringLiteral("Todos"), 0}},
                          0, radio(w1, 6));
    Colocar(new QLabel(QStringLiteral("Filtrar Grupo:")), 496, 6, 88, 24, w1)->setAlignment(kDerecha);
    oGrupo = Colocar(new QComboBox, 588, 6, 84, 24, w1);
    // Index 0 means no group; index n from 1 to 9 becomes the digit n in refrescarSumas.
    oGrupo->addItem(QStringLiteral("Ninguno "));
    for (int i = 1; i <= 9; ++i)
        oGrupo->addItem(QString::number(i));
    oSoloMovimientos = Colocar(new QCheckBox(QStringLiteral("Mostrar sólo con movimientos")), 676, 6, 224, 24, w1);
    oSoloMovimientos->setChecked(true);
    oBtnSaldos = Colocar(new QPushButton(QStringLiteral("SALDOS")), 904, 4, 90, 28, w1);
    oBrwSumas = Colocar(new TBrowse, 8, 36, 986, 412, w1);
    oBrwSumas->lLetrasAPagina = false;
    oBrwSumas->AddColumn(QStringLiteral("Cuenta"), QStringLiteral("cconta"), 110);
    oBrwSumas->AddColumn(QStringLiteral("Descripción"), QStringLiteral("desconta"), 380);
    oBrwSumas->AddColumn(QStringLiteral("Total DEBE"), QStringLiteral("tdebe"), 150, kImporte, kDerecha);
    oBrwSumas->AddColumn(QStringLiteral("Total HABER"), QStringLiteral("thaber"), 150, kImporte, kDerecha);
    oBrwSumas->AddColumn(QStringLiteral("SALDO"), QStringLiteral("tsaldo"), 150, kImporte, kDerecha);
    // Columns 2 to 4 are DEBE, HABER and SALDO, each reddened by its own value.
    for (int i = 2; i < 5; ++i)
        oBrwSumas->aCols()[i].bRol = rojoSiNegativo(oBrwSumas, oBrwSumas->aCols()[i].cCargo);
    oBrwSumas->installEventFilter(this);
    oPieSumas = Colocar(new QLabel, 8, 452, 986, 26, w1);
    oPieSumas->setAlignment(kDerecha);
    oPieSumas->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 9));

    // Ledger
    QWidget* w2 = capa(QStringLiteral("Mayor"));
    oBannerMayor = Colocar(new QLabel(TEXTO_BANNER_MAYOR), 8, 4, 760, 28, w2);
    oBannerMayor->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 11));
    oAgrupar = Colocar(new QCheckBox(QStringLiteral("Agrupar Documentos")), 800, 4, 190, 28, w2);
    oBrwMayor = Colocar(new TBrowse, 8, 36, 986, 412, w2);
    oBrwMayor->lLetrasAPagina = false;
    oBrwMayor->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fecha"), 86);
    oBrwMayor->AddColumn(QStringLiteral("Documento"), QStringLiteral("documento"), 96);
    oBrwMayor->AddColumn(QStringLiteral("Asiento"), QStringLiteral("asiento"), 70, QStringLiteral("999999"));
    oBrwMayor->AddColumn(QStringLiteral("Apunte"), QStringLiteral("apunte"), 60, QStringLiteral("999"));
    oBrwMayor->AddColumn(QStringLiteral("Descripción Apunte"), QStringLiteral("concepto"), 250);
    oBrwMayor->AddColumn(QStringLiteral("DEBE"), QStringLiteral("debe"), 130, kImporte, kDerecha);
    oBrwMayor->AddColumn(QStringLiteral("HABER"), QStringLiteral("haber"), 130, kImporte, kDerecha);
    oBrwMayor->AddColumn(QStringLiteral("SALDO"), QStringLiteral("saldo"), 140, kImporte, kDerecha);
    // Columns 5 to 7: DEBE, HABER and the running SALDO.
    for (int i = 5; i < 8; ++i)
        oBrwMayor->aCols()[i].bRol = rojoSiNegativo(oBrwMayor, oBrwMayor->aCols()[i].cCargo);
    oPieMayor = Colocar(new QLabel, 8, 452, 986, 26, w2);
    oPieMayor->setAlignment(kDerecha);
    oPieMayor->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 9));

    // Statements
    auto estado = [&](const QString& cTitulo, QButtonGroup*& g, TBrowse*& b) {
        QWidget* w = capa(cTitulo);
        g = niveles(w, {{QStringLiteral("Nivel 1"), 1}, {QStringLiteral("Nivel 2"), 2}, {QStringLiteral("Nivel 3"), 3}},
                    3, radio(w, 6));
        b = Colocar(new TBrowse, 8, 36, 986, 442, w);
        b->lLetrasAPagina = false;
        b->AddColumn(QStringLiteral("Grupo"), QStringLiteral("grupo"), 100);
        b->AddColumn(QStringLiteral("Descripción"), QStringLiteral("describe"), 480);
        b->AddColumn(QStringLiteral("SALDO"), QStringLiteral("saldo"), 150, kImporte, kDerecha);
        b->AddColumn(QStringLiteral("Cuentas"), QStringLiteral("cuentas"), 230);
        b->aCols()[2].bRol = rojoSiNegativo(b, QStringLiteral("saldo"));
        // Breakdown rows: level 2 in blue, level 3 in grey.
        b->aCols()[1].bRol = [b](int nFila, int nRol) -> QVariant {
            if (nRol != Qt::ForegroundRole)
                return {};
            const QString c = b->fuente() ? b->fuente()->valor(nFila, QStringLiteral("describe")).toString() : QString();
            // A level-3 row still starts with fourteen spaces after llenarEstado swaps its '.', so
            // it stays grey.
            if (c.startsWith(QString(12, u' ') + u'-'))
                return QColor(0, 0, 255);
            if (c.startsWith(QString(14, u' ')))
                return QColor(128, 128, 128);
            return {};
        };
    };
    estado(QStringLiteral("  Pérdidas y Ganancias  "), oNivelExplota, oBrwExplota);
    estado(QStringLiteral("  Balance de Situación"), oNivelBalance, oBrwBalance);

    oBtnImprimir = Colocar(new QPushButton(QStringLiteral("Imprimir")), 760, 592, 120, 36);
    oBtnImprimir->setToolTip(AYUDA_IMPRIMIR);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 888, 592, 120, 36);
    for (QPushButton* b : {oBtnCalcular, oBtnSaldos, oBtnImprimir, oBtnSalir})
        b->setFocusPolicy(Qt::NoFocus);

    connect(oBtnCalcular, &QPushButton::clicked, this, [this] { calcSaldos(); });
    connect(oNivelSumas, &QButtonGroup::idClicked, this, [this] { refrescarSumas(); });
    connect(oGrupo, &QComboBox::currentIndexChanged, this, [this] { refrescarSumas(); });
    connect(oSoloMovimientos, &QCheckBox::toggled, this, [this] { refrescarSumas(); });
    connect(oBtnSaldos, &QPushButton::clicked, this, &TFormBalances::verSaldosMes);
    // The ledger tab is shown only when mayor found movements; for a group or an empty account the
    // view stays on the trial balance.
    connect(oBrwSumas, &QAbstractItemView::doubleClicked, this, [this] {
        if (mayor())
            oCapas->setCurrentIndex(MAYOR);
    });
    connect(oAgrupar, &QCheckBox::toggled, this, [this] { mayor(); });
    // Returning to the ledger tab recomputes it for the row now selected in the trial balance.
    connect(oCapas, &QTabWidget::currentChanged, this, [this](int n) {
        if (n == MAYOR)
            mayor();
    });
    connect(oNivelExplota, &QButtonGroup::idClicked, this, [this] {
        WAITON(MSG_CAMBIANDO_EXPLOTA);
        calculaExplota();
        WAITOFF();
    });
    connect(oNivelBalance, &QButtonGroup::idClicked, this, [this] {
        WAITON(MSG_CAMBIANDO_BALANCE);
        calculaBalanceSituacion();
        WAITOFF();
    });
    // While oMant.aDatosOriginales is empty the change does nothing; a failed P&L has already
    // shown its error, so the balance sheet is then skipped.
    connect(oPrograma, &QComboBox::currentIndexChanged, this, [this] {
        if (oMant.aDatosOriginales.isEmpty())
            return;
        calculaExplota();
        if (oMant.cError.isEmpty())
            calculaBalanceSituacion();
    });
    connect(oBtnImprimir, &QPushButton::clicked, this, &TFormBalances::imprimir);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { Close(); });

    // A company without templates gets the program's ones.
    if (oMant.iniTablaBalance())
        MSGINFO(TMantBalances::MSG_CREADAS_BALANCE, TMantBalances::TITULO_INFORMACION);
    else if (errorConsulta())
        return;
    // Reached unless the balance sheet step ended with a reported error; an error here is reported
    // the same way.
    if (oMant.iniTablaExplota())
        MSGINFO(TMantBalances::MSG_CREADAS_EXPLOTA, TMantBalances::TITULO_INFORMACION);
    else
        errorConsulta();
}

// True, after showing the message, when oMant holds an error text; false leaves the caller to
// choose its own message.
bool TFormBalances::errorConsulta()
{
    if (oMant.cError.isEmpty())
        return false;
    MSGSTOP(TMantBalances::MSG_ERROR_CONSULTA + oMant.cError, TITULO_ATENCION);
    return true;
}

void TFormBalances::tomarFiltros()
{
    // An emptied date is today.
    if (!oDesde->fecha().isValid())
        oDesde->setFecha(TReloj::hoy());
    if (!oHasta->fecha().isValid())
        oHasta->setFecha(TReloj::hoy());
    // Every computation in oMant reads these copies, which is why calcSaldos and mayor call this
    // first.
    oMant.dDesde = oDesde->fecha();
    oMant.dHasta = oHasta->fecha();
    oMant.cMascara = oMascara->text();
    oMant.lSaldoInicial = oSaldoInicial->isChecked();
}

// On failure a query error is shown if there is one, otherwise the "no data" message.
bool TFormBalances::calcSaldos()
{
    tomarFiltros();
    if (!oMant.calcSaldos()) {
        if (!errorConsulta())
            MSGINFO(TMantBalances::MSG_SIN_DATOS, TITULO_ATENCION);
        return false;
    }
    refrescarSumas();
    // setChecked emits no clicked signal, so the level handlers do not run again; both statements
    // restart at level 3.
    oNivelExplota->button(3)->setChecked(true);
    oNivelBalance->button(3)->setChecked(true);
    calculaExplota();
    // A failed statement is said once.
    if (oMant.cError.isEmpty())
        calculaBalanceSituacion();
    return true;
}

void TFormBalances::refrescarSumas()
{
    const int n = oGrupo->currentIndex();
    // Group index 4 becomes '4'; index 0 passes a null QChar.
    aSumas = oMant.filtrar(oNivelSumas->checkedId(), n > 0 ? QChar(u'0' + n) : QChar(), oSoloMovimientos->isChecked());
    QList<QVariantList> a;
    for (const TFilaBalance& f : aSumas)
        a << QVariantList{f.cCuenta, f.cNombre, dec(f.nDebe), dec(f.nHaber), dec(f.nSaldo)};
    const auto [d, h] = oMant.totales(aSumas);
    oBrwSumas->setArray({QStringLiteral("cconta"), QStringLiteral("desconta"), QStringLiteral("tdebe"),
                         QStringLiteral("thaber"), QStringLiteral("tsaldo")},
                        a);
    oBrwSumas->Refresh();
    // The SALDO total is DEBE less HABER: 1,500.00 and 400.00 give 1,100.00.
    oPieSumas->setText(QStringLiteral("Totales:   DEBE %1     HABER %2     SALDO %3")
                           .arg(TRANSFORMNUM(d, kPie).trimmed(), TRANSFORMNUM(h, kPie).trimmed(),
                                TRANSFORMNUM(d - h, kPie).trimmed()));
}

bool TFormBalances::mayor()
{
    // nAt is 1-based; 0 or a row past the end means there is no selection.
    const int n = oBrwSumas->nAt();
    if (n <= 0 || n > aSumas.size())
        return false;
    const TFilaBalance& f = aSumas.at(n - 1);
    // The company's account length, 9 when unset or not positive: with 9, "430" is a group and is
    // refused, "430000001" is computed. INSTALARBALANCESQT uses the same default.
    const int nNivel = oP && oP->oDatosEmp && oP->oDatosEmp->p_nivelc > 0 ? oP->oDatosEmp->p_nivelc : 9;
    // The ledger of a group is not computed.
    if (f.cCuenta.size() != nNivel)
        return false;
    tomarFiltros();
    WAITON(MSG_BUSCANDO_MAYOR + f.cCuenta);
    QList<TFilaMayor> a = oMant.mayor(f.cCuenta, oAgrupar->isChecked());
    WAITOFF();
    // An empty result leaves the previous ledger, aMayor and cCuentaMayor as they were.
    if (a.isEmpty()) {
        if (!errorConsulta())
            MSGINFO(TMantBalances::MSG_SIN_DATOS, TITULO_ATENCION);
        return false;
    }
    aMayor = a;
    cCuentaMayor = f.cCuenta;
    oBannerMayor->setText(TEXTO_BANNER_MAYOR + f.cCuenta + QStringLiteral(" - ") + f.cNombre);
    QList<QVariantList> r;
    TDecimal d, h;
    for (const TFilaMayor& m : aMayor) {
        // Entry and line numbers go in as decimals like the amounts, so datosInforme passes them
        // as numbers.
        r << QVariantList{m.fFecha, m.cDocumento, dec(TDecimal(m.nAsiento)), dec(TDecimal(m.nApunte)), m.cConcepto,
                          dec(m.nDebe), dec(m.nHaber), dec(m.nSaldo)};
        d += m.nDebe;
        h += m.nHaber;
    }
    oBrwMayor->setArray({QStringLiteral("fecha"), QStringLiteral("documento"), QStringLiteral("asiento"),
                         QStringLiteral("apunte"), QStringLiteral("concepto"), QStringLiteral("debe"),
                         QStringLiteral("haber"), QStringLiteral("saldo")},
                        r);
    oBrwMayor->Refresh();
    // The ledger footer shows only the debit and credit sums, with no SALDO total.
    oPieMayor->setText(QStringLiteral("Totales:   DEBE %1     HABER %2")
                           .arg(TRANSFORMNUM(d, kPie).trimmed(), TRANSFORMNUM(h, kPie).trimmed()));
    return true;
}

void TFormBalances::llenarEstado(TBrowse* oBrw, const QList<TFilaEstado>& a)
{
    QList<QVariantList> r;
    for (const TFilaEstado& f : a) {
        QString c = f.cDescribe;
        // The leading "." of an account row shows as a blank.
        if (f.nNivel == 3)
            c.replace(QString(14, u' ') + u'.', QString(15, u' '));
        r << QVariantList{f.cGrupo, c, dec(f.nImporte), f.cFormula};
    }
    oBrw->setArray({QStringLiteral("grupo"), QStringLiteral("describe"), QStringLiteral("saldo"),
                    QStringLiteral("cuentas")},
                   r);
    oBrw->Refresh();
}

void TFormBalances::calculaExplota()
{
    // The programme is the list index plus one: index 0 is programme 1.
    const QList<TLineaPlantilla> l = oMant.loadExplota(oPrograma->currentIndex() + 1);
    if (l.isEmpty()) {
        if (!errorConsulta())
            MSGINFO(TMantBalances::MSG_SIN_EXPLOTA, TITULO_ATENCION);
        return;
    }
    // Cleared first, so the alert lists only what this computation leaves in aCiclos, one entry
    // per line.
    oMant.aCiclos.clear();
    aExplota = oMant.calculaExplota(l, oNivelExplota->checkedId());
    llenarEstado(oBrwExplota, aExplota);
    if (!oMant.aCiclos.isEmpty())
        MSGALERT(TMantBalances::MSG_CICLO.arg(oMant.aCiclos.join(QStringLiteral("\r\n"))), TITULO_ATENCION);
}

void TFormBalances::calculaBalanceSituacion()
{
    const QList<TLineaPlantilla> l = oMant.loadBalanceSituacion(oPrograma->currentIndex() + 1);
    if (l.isEmpty()) {
        if (!errorConsulta())
            MSGINFO(TMantBalances::MSG_SIN_BALANCE, TITULO_ATENCION);
        return;
    }
    // The year's result: the last line of the profit and loss account.
    TDecimal nResultado;
    // If the P&L was never computed, or has no level-1 row, nResultado stays a default TDecimal.
    for (const TFilaEstado& f : aExplota)
        if (f.nNivel == 1)
            nResultado = f.nImporte;
    oMant.aCiclos.clear();
    aBalance = oMant.calculaBalanceSituacion(l, oNivelBalance->checkedId(), nResultado);
    llenarEstado(oBrwBalance, aBalance);
    if (!oMant.aCiclos.isEmpty())
        MSGALERT(TMantBalances::MSG_CICLO.arg(oMant.aCiclos.join(QStringLiteral("\r\n"))), TITULO_ATENCION);
}

QString TFormBalances::textoNivel(QButtonGroup* g) const
{
    const int n = g->checkedId();
    return n == 0 ? QStringLiteral("Todos los Niveles") : QStringLiteral("Nivel ") + QString::number(n);
}

QString TFormBalances::informeVisible() const
{
    // The report's name is looked up by the visible tab's index.
    return INFORMES.value(oCapas->currentIndex());
}

TMarrayDataSet TFormBalances::datosInforme() const
{
    // The fields are named after the grid's column headers.
    const TBrowse* b = oCapas->currentIndex() == SUMAS   ? oBrwSumas
                       : oCapas->currentIndex() == MAYOR ? oBrwMayor
                       : oCapas->currentIndex() == EXPLOTA ? oBrwExplota
                                                           : oBrwBalance;
    QStringList aNombres;
    for (const TColumnaBrowse& c : b->aCols())
        aNombres << c.cHeader.trimmed();
    QList<TFila> aFilas;
    TFuenteBrowse* f = b->fuente();
    // A grid with no source gives a dataset with the field names and no rows.
    for (int i = 0; f && i < f->nFilas(); ++i) {
        TFila r;
        for (const TColumnaBrowse& c : b->aCols()) {
            const QVariant v = f->valor(i, c.cCargo);
            // Decimals stay decimals and dates stay dates; anything else, such as account codes
            // and descriptions, goes as text.
            if (v.canConvert<TDecimal>() && v.userType() == qMetaTypeId<TDecimal>())
                r << TValor(decDe(v));
            else if (v.typeId() == QMetaType::QDate)
                r << TValor(v.toDate());
            else
                r << TValor(v.toString());
        }
        aFilas << r;
    }
    return TMarrayDataSet(QStringLiteral("informe"), aFilas, aNombres);
}

TMarrayDataSet TFormBalances::otrosDatos() const
{
    // The tab decides only the title and the filter text; every other field is filled whatever the
    // tab.
    const int nCapa = oCapas->currentIndex();
    const QString cGrupo = QStringLiteral("Filtro grupo: ") + oGrupo->currentText();
    const QString cNivel = textoNivel(oNivelSumas);
    const QString cConMov = oSoloMovimientos->isChecked() ? QStringLiteral("Sólo con movimientos") : QString();
    const QString cAgrupado = oAgrupar->isChecked() ? QStringLiteral("Agrupado por documento")
                                                    : QStringLiteral("Sin agrupar por documento");
    const QString cPyG = QStringLiteral("Nivel: ") + QString::number(oNivelExplota->checkedId());
    const QString cBalance = QStringLiteral("Nivel: ") + QString::number(oNivelBalance->checkedId());
    QString cTitulo, cFiltro;
    switch (nCapa) {
    case SUMAS:
        cTitulo = QStringLiteral("Balance de Sumas y Saldos");
        cFiltro = cGrupo + QStringLiteral(" - ") + cNivel + QStringLiteral(" - ") + cConMov;
        break;
    case MAYOR:
        cTitulo = oBannerMayor->text();
        cFiltro = cAgrupado;
        break;
    case EXPLOTA:
        cTitulo = QStringLiteral("Cuenta de Pérdidas y Ganancias");
        cFiltro = oPrograma->currentText() + QStringLiteral(" - ") + cPyG;
        break;
    default:
        cTitulo = QStringLiteral("Balance de Situación");
        cFiltro = oPrograma->currentText() + QStringLiteral(" - ") + cBalance;
        break;
    }
    const QStringList aNombres{QStringLiteral("fecha1"),       QStringLiteral("fecha2"),
                               QStringLiteral("mascaradoc"),   QStringLiteral("lsaldoinicial"),
                               QStringLiteral("Programacion"), QStringLiteral("SSfiltrogrupo"),
                               QStringLiteral("SSnivel"),      QStringLiteral("SSconMov"),
                               QStringLiteral("Titulo"),       QStringLiteral("MayorAgrupado"),
                               QStringLiteral("PyGnivel"),     QStringLiteral("Balancenivel"),
                               QStringLiteral("nCapaTipoInforme"), QStringLiteral("Filtro"),
                               // The trial balance's footer as the screen shows it.
                               QStringLiteral("TotalDebe"),    QStringLiteral("TotalHaber")};
    // Always taken from the trial balance, whichever tab is printed.
    const auto [nDebe, nHaber] = oMant.totales(aSumas);
    // The values follow aNombres one by one, sixteen of each; dates go as dd/MM/yyyy text, and
    // nCapaTipoInforme counts the tabs from 1.
    const TFila r{TValor(oDesde->fecha().toString(QStringLiteral("dd/MM/yyyy"))),
                  TValor(oHasta->fecha().toString(QStringLiteral("dd/MM/yyyy"))),
                  TValor(oMascara->text()),
                  TValor(oSaldoInicial->isChecked() ? QStringLiteral("Con Saldo Inicial")
                                                    : QStringLiteral("Sin Saldo Inicial")),
                  TValor(oPrograma->currentText()),
                  TValor(cGrupo),
                  TValor(cNivel),
                  TValor(cConMov),
                  TValor(cTitulo),
                  TValor(cAgrupado),
                  TValor(cPyG),
                  TValor(cBalance),
                  TValor(nCapa + 1),
                  TValor(cFiltro),
                  TValor(nDebe),
                  TValor(nHaber)};
    return TMarrayDataSet(QStringLiteral("oMem_Otros_Datos"), {r}, aNombres);
}

void TFormBalances::imprimir()
{
    // Both datasets describe the visible tab as it stands when printing starts.
    const TMarrayDataSet oDatos = datosInforme();
    const TMarrayDataSet oOtros = otrosDatos();
    TInformeSQL oInf(informeVisible());
    oInf.run({}, 0, &oDatos, &oOtros);
}

void TFormBalances::verSaldosMes()
{
    const int n = oBrwSumas->nAt();
    // Any trial balance row, group or account, opens the monthly balances of its code.
    if (n <= 0 || n > aSumas.size() || !oP || !oP->oDatosEmp)
        return;
    TFormContaSaldoMes f(oCon_, *oP->oDatosEmp, aSumas.at(n - 1).cCuenta, this);
    f.Activate();
}

void TFormBalances::teclear(const QString& c)
{
    // Backspace empties the whole search text, not one character: typing "430", Backspace, then
    // "5" seeks "5".
    if (c == u"\b")
        cTexto_.clear();
    else
        cTexto_ += c;
    // Text made only of spaces never searches.
    if (!cTexto_.trimmed().isEmpty())
        SEEKONARRAYCC(oBrwSumas, cTexto_);
}

bool TFormBalances::eventFilter(QObject* o, QEvent* e)
{
    if (o == oBrwSumas && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Backspace) {
            teclear(QStringLiteral("\b"));
            return true;
        }
        const QString t = k->text();
        // Printable keys without Ctrl or Alt feed the search and are consumed; every other key,
        // arrows included, reaches the grid through the base filter.
        if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            teclear(t);
            return true;
        }
    }
    return TFormFolder::eventFilter(o, e);
}

// Registers the panel's menu action; RUNPAGINA receives nullptr from the factory when there is no
// connection.
void INSTALARBALANCESQT()
{
    TFmenus::registrar(QStringLiteral("FpanelBalances"), [](TFmenus& m) {
        RUNPAGINA(m, [](QTabWidget* f) -> TFormFolder* {
            if (!oP || !oP->oMySQL)
                return nullptr;
            const int nNivel = oP->oDatosEmp && oP->oDatosEmp->p_nivelc > 0 ? oP->oDatosEmp->p_nivelc : 9;
            return new TFormBalances(f, oP->oMySQL.get(), nNivel);
        });
    });
}
