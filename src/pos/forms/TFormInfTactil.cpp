/*
 * Two touch forms that share one TMantInfTactil. TFormEligeCierres loads the list of closes, lets
 * the user pick a from and a to row (numbered from 1, 0 meaning none) that rangoValido must
 * accept, and commits both to the model only on SALIR. TFormInfTactil copies its filters into the
 * model, toggles between current sales and previous closes with a two-position slider that opens
 * the closes dialog through bElegirCierres, and after calcular fills the browse, then refrescar
 * redraws the chart and totals. Sorting and printing also go through the model. REGISTRARINFTACTIL
 * exposes the report both as a named dialog and as the blind menu's statistics key.
 */
#include "pos/forms/TFormInfTactil.h"

#include "shell/forms/TFormMENUpersiana.h"

#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "devices/TBascula.h"
#include "devices/THardware.h"
#include "documents/TDocVenta.h"
#include "masterdata/TDialogosMaestros.h"
#include "reports/TInformeSQL.h"
#include "reports/forms/TXgrafica.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"
#include "ui/TInterfazQt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

// Field names in the same order as the values in each row handed to setArray.
const QStringList CAMPOS_CIERRES{"ncierre", "fechac", "horac", "diasemana", "caja"};
const QStringList CAMPOS_INFTACTIL{"concepto", "totcant", "totimporte"};

// Reads a boolean flag from the terminal configuration; false when oP is absent.
bool confi(const char* c)
{
    return oP && oP->oConfiTPV.value(QString::fromLatin1(c)).toBool();
}

// Green gradient for the active side of the slider, grey for the inactive one.
QString banner(bool lActivo)
{
    return lActivo ? QStringLiteral("QLabel{color:white;font-weight:bold;background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
                                    "stop:0 rgb(0,128,64),stop:1 rgb(106,213,0));}")
                   : QStringLiteral("QLabel{color:rgb(200,200,200);font-weight:bold;background:qlineargradient(x1:0,"
                                    "y1:0,x2:0,y2:1,stop:0 rgb(64,64,64),stop:1 rgb(121,121,121));}");
}

// A heading in bold type of nPuntos.
void cabecera(QLabel* l, int nPuntos)
{
    QFont f = l->font();
    f.setPointSize(nPuntos);
    f.setBold(true);
    l->setFont(f);
}

} // namespace

// ------------------------------------------------------------------ closes

TFormEligeCierres::TFormEligeCierres(TMantInfTactil& oMant_, QWidget* oParent, TPGconnection* oCon)
    : TForm(oParent, TIT_ELIGECIERRES, 816, 618), oMant(oMant_)
{
    cabecera(Colocar(new QLabel(MSG_ELIGE_CIERRES), 16, 10, 784, 30), 13);
    oBrw = Colocar(new TBrowse, 16, 48, 784, 400);
    oBrw->AddColumn(QStringLiteral("Nº Cierre"), QStringLiteral("ncierre"), 110, QStringLiteral("999,999"));
    oBrw->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fechac"), 140);
    oBrw->AddColumn(QStringLiteral("Hora"), QStringLiteral("horac"), 100);
    oBrw->AddColumn(QStringLiteral("Dia"), QStringLiteral("diasemana"), 150);
    oBrw->AddColumn(QStringLiteral("CAJA"), QStringLiteral("caja"), 80);
    oBtnDesde = Colocar(new QPushButton(QStringLiteral("Elegir desde este cierre")), 16, 460, 250, 44);
    oBtnHasta = Colocar(new QPushButton(QStringLiteral("Hasta este cierre")), 16, 512, 250, 44);
    oLblDesde = Colocar(new QLabel, 280, 468, 520, 28);
    oLblHasta = Colocar(new QLabel, 280, 520, 520, 28);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("SALIR")), 650, 566, 150, 40);
    connect(oBtnDesde, &QPushButton::clicked, this, [this] { elegirDesde(oBrw->nAt()); });
    connect(oBtnHasta, &QPushButton::clicked, this, [this] { elegirHasta(oBrw->nAt()); });
    connect(oBtnSalir, &QPushButton::clicked, this, &TFormEligeCierres::salir);

    // Each close becomes one row in column order; ncierre is wrapped in TDecimal so the 999,999
    // mask can format it.
    aLista = TMantInfTactil::cierres(oCon);
    QList<QVariantList> aFilas;
    for (const TCierreTPV& c : aLista)
        aFilas << QVariantList{QVariant::fromValue(TDecimal(c.ncierre)), c.fechac, c.horac, c.diasemana, c.caja};
    oBrw->setArray(CAMPOS_CIERRES, aFilas);
    // With no closes both ends stay 0 and lHayCierres() is false, so the caller never opens the
    // dialog.
    if (aLista.isEmpty()) {
        MSGINFO(MSG_SIN_CIERRES, TITULO_ATENCION);
        return;
    }
    // The latest close is both ends at first.
    idDesde = idHasta = 1;
    oBrw->GoTo(1);
    mostrarEtiquetas();
}

bool TFormEligeCierres::elegirDesde(int nFila)
{
    return elegir(nFila, true);
}

bool TFormEligeCierres::elegirHasta(int nFila)
{
    return elegir(nFila, false);
}

bool TFormEligeCierres::elegir(int nFila, bool lDesde)
{
    // Rows outside 1..size are refused, including the 0 that nAt gives when no row is current.
    if (nFila < 1 || nFila > aLista.size())
        return false;
    // Only the chosen end moves and the other keeps its value. For example, with idDesde 3,
    // idHasta 1 and elegirHasta(5), the check is rangoValido(aLista[2], aLista[4]). The check is
    // skipped while either end is 0.
    const int nDesde = lDesde ? nFila : idDesde;
    const int nHasta = lDesde ? idHasta : nFila;
    if (nDesde > 0 && nHasta > 0 && !TMantInfTactil::rangoValido(aLista.at(nDesde - 1), aLista.at(nHasta - 1))) {
        MSGINFO(MSG_DESDE_MAYOR, TITULO_ATENCION);
        return false;
    }
    (lDesde ? idDesde : idHasta) = nFila;
    mostrarEtiquetas();
    return true;
}

void TFormEligeCierres::mostrarEtiquetas()
{
    // The report's labels change with its closes, on "SALIR" only.
    oLblDesde->setText(idDesde > 0 ? TXT_DESDE_CIERRE + aLista.at(idDesde - 1).etiqueta() : QString());
    oLblHasta->setText(idHasta > 0 ? TXT_HASTA_CIERRE + aLista.at(idHasta - 1).etiqueta() : QString());
}

void TFormEligeCierres::salir()
{
    // Hands over the whole list with both 1-based ends; the labels the report uses come from the
    // model afterwards.
    oMant.elegirCierres(aLista, idDesde, idHasta);
    accept();
}

// ------------------------------------------------------------------ report

TFormInfTactil::TFormInfTactil(QWidget* oParent, TPGconnection* oCon)
    : TForm(oParent, TIT_INFTACTIL, 1018, 762), oMant(oCon)
{
    cabecera(Colocar(new QLabel(TIT_INFTACTIL), 10, 6, 600, 30), 15);

    Colocar(new QLabel(QStringLiteral("Lugar donde se ha preparado")), 10, 44, 240, 22);
    oCmbLugar = Colocar(new QComboBox, 10, 68, 240, 34);
    oCmbLugar->addItems(LUGARES_INFTACTIL);
    Colocar(new QLabel(QStringLiteral("Mostrar gráfica expresada en")), 262, 44, 230, 22);
    oCmbExpresada = Colocar(new QComboBox, 262, 68, 200, 34);
    oCmbExpresada->addItems(EXPRESADA_INFTACTIL);
    Colocar(new QLabel(QStringLiteral("Sólo mostrar la siguiente familia")), 480, 44, 300, 22);
    oEditFamilia = Colocar(new TEdit, 480, 68, 300, 34);
    oEditFamilia->setReadOnly(true);
    oBtnFamilia = Colocar(new QPushButton(QStringLiteral("...")), 784, 68, 44, 34);
    oBtnTodas = Colocar(new QPushButton(QStringLiteral("Mostrar Todas")), 834, 68, 170, 34);

    oLblAntes = Colocar(new QLabel(TXT_ANTES_CIERRE), 10, 114, 200, 36);
    oSlider = Colocar(new QSlider(Qt::Horizontal), 214, 114, 80, 36);
    // Two positions only, 0 and 1, and a page step moves one position.
    oSlider->setRange(0, 1);
    oSlider->setPageStep(1);
    oLblAnteriores = Colocar(new QLabel(TXT_CIERRES_ANTERIORES), 298, 114, 200, 36);
    for (QLabel* l : {oLblAntes, oLblAnteriores})
        l->setAlignment(Qt::AlignCenter);
    oLblDesde = Colocar(new QLabel, 510, 110, 490, 22);
    oLblHasta = Colocar(new QLabel, 510, 132, 490, 22);
    oBtnCalcular = Colocar(new QPushButton(QStringLiteral("Calcular")), 10, 160, 160, 44);

    oBrw = Colocar(new TBrowse, 10, 214, 420, 430);
    oBrw->AddColumn(QStringLiteral("Concepto"), QStringLiteral("concepto"), 220);
    oBrw->AddColumn(QStringLiteral("Uds"), QStringLiteral("totcant"), 80, QStringLiteral("@Z 999,999"));
    oBrw->AddColumn(QStringLiteral("Importe"), QStringLiteral("totimporte"), 100, QStringLiteral("@E 99,999.99"));
    // An empty array so the columns exist before the first calculation.
    oBrw->setArray(CAMPOS_INFTACTIL, {});
    oBrw->horizontalHeader()->setSortIndicatorShown(false);
    oBtnArriba = Colocar(new QPushButton(QStringLiteral("▲")), 436, 214, 50, 60);
    oBtnAbajo = Colocar(new QPushButton(QStringLiteral("▼")), 436, 584, 50, 60);
    oLblTotUnidades = Colocar(new QLabel, 10, 652, 420, 26);
    oLblTotImportes = Colocar(new QLabel, 10, 680, 420, 26);

    auto* oPanelBtns = Colocar(new QWidget, 496, 156, 508, 52);
    auto* oHueco = Colocar(new QWidget, 496, 214, 508, 490);
    // The chart's look is fixed here: 3D bars with set margins, scale steps and fonts.
    oGrafica = new TXgrafica(oHueco);
    TModeloGrafica& m = oGrafica->modelo();
    m.nTypeGraf = TModeloGrafica::BARRAS;
    m.lVista3D = true;
    m.nTypePos = 3;
    m.nTopY = 30;
    m.nBotY = 75;
    m.nAngBar3D = 10;
    m.nTramosY = 5;
    m.nSpaceEntreBar = 0;
    m.nColorLin3D = TRGB{128, 0, 0};
    m.oFntX = TFuenteGrafica{QStringLiteral("Trebuchet MS"), 7, true};
    m.oFntY = TFuenteGrafica{QStringLiteral("Trebuchet MS"), 7, true};
    m.oFntValorY = TFuenteGrafica{QStringLiteral("Trebuchet MS"), 6, false};
    m.oFntTitle = TFuenteGrafica{QStringLiteral("Trebuchet MS"), 10, true};
    oGrafica->setTitulo(TIT_GRAFICA_INFTACTIL);
    oGrafica->oBarraBtns = new TbuttonGraf(oPanelBtns, oGrafica);
    TbuttonGraf* b = oGrafica->oBarraBtns;
    // The six toolbar flags must be set before Create() builds the buttons.
    b->lBtnCopiar = b->lBtnMasBot = b->lBtnMenosBot = b->lBtnMenosSpace = b->lBtnMasSpace = b->lBtnGuardar = false;
    b->Create();
    QFont fBtn = b->font();
    fBtn.setPointSize(7);
    b->setFont(fBtn);
    oGrafica->lBarraBtns = true;

    oBtnImprimir = Colocar(new QPushButton(QStringLiteral("Imprimir valores")), 10, 712, 200, 42);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("SALIR")), 854, 712, 150, 42);

    connect(oBtnCalcular, &QPushButton::clicked, this, &TFormInfTactil::calcular);
    connect(oBtnImprimir, &QPushButton::clicked, this, &TFormInfTactil::imprimir);
    connect(oBtnSalir, &QPushButton::clicked, this, &TForm::reject);
    connect(oBtnFamilia, &QPushButton::clicked, this, &TFormInfTactil::elegirFamilia);
    connect(oBtnTodas, &QPushButton::clicked, this, &TFormInfTactil::todasFamilias);
    connect(oSlider, &QSlider::valueChanged, this, &TFormInfTactil::moverSlider);
    connect(oCmbExpresada, &QComboBox::currentIndexChanged, this, [this] { refrescar(); });
    connect(oBrw->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormInfTactil::ordenarColumna);
    // Pages ten rows and clamps to the first row; from row 5 the key lands on row 1.
    connect(oBtnArriba, &QPushButton::clicked, this, [this] { oBrw->GoTo(qMax(1, oBrw->nAt() - 10)); });
    // Pages ten rows down and clamps to the last row, nLen.
    connect(oBtnAbajo, &QPushButton::clicked, this, [this] { oBrw->GoTo(qMin(oBrw->nLen(), oBrw->nAt() + 10)); });

    // Default chooser: it opens the dialog only when there are closes, otherwise it clears the
    // selection in the model with an empty list and 0 ends.
    bElegirCierres = [](TFormInfTactil& w) {
        TFormEligeCierres d(w.oMant, &w);
        if (d.lHayCierres())
            d.Activate();
        else
            w.oMant.elegirCierres({}, 0, 0);
    };
    // The slider already reads 0, so this runs the body directly: model flag, banners, and the
    // from/to labels hidden.
    moverSlider(0);
    refrescar();
}

void TFormInfTactil::pintarBanners()
{
    const bool lAnteriores = oSlider->value() == 1;
    oLblAntes->setStyleSheet(banner(!lAnteriores));
    oLblAnteriores->setStyleSheet(banner(lAnteriores));
}

void TFormInfTactil::moverSlider(int nPos)
{
    // A value different from the slider's goes through setValue, whose valueChanged signal
    // re-enters with the same value and runs the body; returning here stops the work being done
    // twice.
    if (oSlider->value() != nPos) {
        oSlider->setValue(nPos); // comes back here
        return;
    }
    oMant.lCierresAnteriores = nPos == 1;
    pintarBanners();
    // lFormOpened blocks a second chooser while one is open.
    if (nPos == 1 && !lFormOpened) {
        lFormOpened = true;
        if (bElegirCierres)
            bElegirCierres(*this);
        lFormOpened = false;
        // Copies the selection text only after the chooser returns.
        cierresSelect = oMant.cierresSelect;
    }
    // The labels are refreshed in both positions but are only visible on previous closes.
    oLblDesde->setText(oMant.cDesdeLabel);
    oLblHasta->setText(oMant.cHastaLabel);
    oLblDesde->setVisible(nPos == 1);
    oLblHasta->setVisible(nPos == 1);
}

void TFormInfTactil::elegirFamilia()
{
    QVariantMap d{{QStringLiteral("familia"), oMant.cFamilia}};
    // Anything but IDOK leaves the filter as it was.
    if (UI().dialogo(DIALOGO_SELECFAM, d) != IDOK)
        return;
    const QString c = d.value(QStringLiteral("familia")).toString().trimmed();
    // An empty family code also leaves the previous filter.
    if (c.isEmpty())
        return;
    oMant.cFamilia = c;
    // The label shown is the code, a space, then the trimmed name.
    oMant.cFamiliaLabel = c + QStringLiteral(" ") + d.value(QStringLiteral("nombre")).toString().trimmed();
    oEditFamilia->setText(oMant.cFamiliaLabel);
}

void TFormInfTactil::todasFamilias()
{
    oMant.cFamilia.clear();
    oMant.cFamiliaLabel.clear();
    oEditFamilia->clear();
}

void TFormInfTactil::calcular()
{
    // Copies the filters into the model right before calculating; index 1 of the second combo
    // means amounts.
    oMant.nLugar = oCmbLugar->currentIndex();
    oMant.lGraficaImportes = oCmbExpresada->currentIndex() == 1;
    WAITON(QStringLiteral("Calculando..."));
    const bool lOk = oMant.calcular();
    WAITOFF();
    // On failure the browse, chart and totals keep their previous content.
    if (!lOk)
        return;
    mostrarFilas();
    if (!oMant.aFilas.isEmpty()) {
        oBrw->setFocus();
        // The header memory is copied only when there are rows.
        aHeaderoMem = oMant.aHeaderoMem;
    }
    refrescar();
}

void TFormInfTactil::mostrarFilas()
{
    QList<QVariantList> a;
    for (const TFilaInfTactil& r : oMant.aFilas)
        a << QVariantList{r.concepto, QVariant::fromValue(r.totcant), QVariant::fromValue(r.totimporte)};
    oBrw->setArray(CAMPOS_INFTACTIL, a);
    if (!a.isEmpty())
        oBrw->GoTo(1);
    QHeaderView* h = oBrw->horizontalHeader();
    // nColOrden is 1-based with 0 meaning unsorted, hence the minus one for the header section.
    h->setSortIndicatorShown(oMant.nColOrden > 0);
    if (oMant.nColOrden > 0)
        h->setSortIndicator(oMant.nColOrden - 1, oMant.lOrdenAsc ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TFormInfTactil::refrescar()
{
    // Reads the combo again because this method is also its change handler.
    oMant.lGraficaImportes = oCmbExpresada->currentIndex() == 1;
    oGrafica->setDatos(oMant.etiquetasGrafica(), oMant.valoresGrafica());
    oGrafica->setTitulo(oMant.tituloGrafica());
    oGrafica->Refresh();
    oLblTotUnidades->setText(QStringLiteral("Total unidades: ") +
                             TRANSFORMNUM(oMant.totalUnidades(), QStringLiteral("9,999,999")).trimmed());
    oLblTotImportes->setText(QStringLiteral("Total importes: ") +
                             TRANSFORMNUM(oMant.totalImportes(), QStringLiteral("99,999,999")).trimmed() +
                             QStringLiteral(" €"));
}

void TFormInfTactil::ordenarColumna(int nColBrowse)
{
    // The 0-based section becomes the model's 1-based column; a click on Importe (2) calls
    // ordenar(3).
    oMant.ordenar(nColBrowse + 1);
    mostrarFilas();
    refrescar();
}

void TFormInfTactil::imprimir()
{
    oMant.nLugar = oCmbLugar->currentIndex();
    const TMarrayDataSet oCab = oMant.memCabecera();
    const TMarrayDataSet oDatos = oMant.memBrowse();
    // Empty when there is no hardware object.
    const QString cImpresora = oP && oP->oHardware ? oP->oHardware->getImpTicket().trimmed() : QString();
    TInformeSQL oInf(TMantInfTactil::INFORME);
    // A Dibal scale that prints tickets gets the report as a picture.
    if (BASCULAIMPRIMEDIBAL()) {
        // The scale path returns early, so the ticket printer is not used.
        IMPRIMIRENBASCULA(oInf, 2, &oDatos, &oCab);
        return;
    }
    // The mode depends on the lbasculakubrix flag; the printer name may be empty.
    oInf.run(confi("lbasculakubrix") ? 3 : 1, cImpresora, &oDatos, &oCab);
}

void REGISTRARINFTACTIL()
{
    // The dialog ignores the map, takes the active window as parent and returns Activate's result.
    REGISTRARDIALOGO(DLG_INFTACTIL, [](QVariantMap&) {
        TFormInfTactil f(QApplication::activeWindow());
        return f.Activate();
    });
    // The blind menu's "Estadísticas" key opens it over the menu.
    TFormMENUpersiana::bEstadisticas = [](QWidget* oPropietario) {
        // The result is discarded here.
        TFormInfTactil f(oPropietario);
        f.Activate();
    };
}
