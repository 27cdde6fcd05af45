/*
 * Builds the SII panel page: grids for issued and received invoices, a tax-id check tab and a
 * yearly grid of cash collections, all fed by the TMantPanelSIISQL held in oMant. Each button
 * reads the controls into oMant through leeControles and calls one of its select, send, query or
 * copy methods for the current tab. refrescar then sorts oMant's row lists in place by each tab's
 * chosen column and reloads every grid, footer and button state. The cell looks are callbacks
 * bound to oMant's lists by address, so they read rows in the order refrescar left them.
 * Permission "C" hides the writing buttons; "N" blocks sending and copying invoices.
 */
#include "tax/forms/TFormPanelSIIsql.h"

#include "base/TInterfaz.h"
#include "shell/TDatosemp.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "ui/TAnchoColumnas.h"
#include "ui/TBrowse.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QStyle>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

const QString kImporte = QStringLiteral("999,999.99");
const QString kPie = QStringLiteral("99,999,999.99");
const QColor kAlterna(234, 235, 233);
// kAviso marks odd names and agency values that differ; kCero marks invoice totals that are zero.
const QColor kAviso(199, 76, 20);
const QColor kCero(128, 128, 0);
// The characters a name may hold without a warning: space, digits, unaccented letters, ñ/Ñ, dot
// and comma. An accented vowel, '&' or '-' flags the name.
const QString kPermitidos =
    QStringLiteral(" 0123456789abcdefghijklmnñopqrstuvwxyzABCDEFGHIJKLMNÑOPQRSTUVWXYZ.,");

// Wrapping a TDecimal keeps its type in the variant, so siiMenor can recognise it and compare by
// value rather than by text.
QVariant dec(const TDecimal& n)
{
    return QVariant::fromValue(n);
}

// Draws a 16 x 16 transparent pixmap with a filled circle inset 2 pixels, outlined in a darker
// shade of the same colour.
QPixmap bola(const QColor& c)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(c);
    g.setPen(c.darker(140));
    g.drawEllipse(2, 2, 12, 12);
    return p;
}

bool nombreRaro(const QString& c)
{
    // Trimming means whitespace at the ends never flags a name. An empty name is never flagged.
    for (const QChar ch : c.trimmed())
        if (!kPermitidos.contains(ch))
            return true;
    return false;
}

void preparaGrid(TBrowse* b)
{
    b->lLetrasAPagina = false;
    b->setAlternatingRowColors(true);
    b->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: rgb(234, 235, 233); "
                                    "selection-background-color: rgb(198, 199, 197); selection-color: black; }"));
    b->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With no horizontal bar, siiEncajaColumnas shrinks the columns to fit instead.
    b->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is always there, so rows that arrive later never push
    // the last column out of sight.
    b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    b->horizontalHeader()->setSectionsClickable(true);
    // The sort indicator stays hidden until the first header click reaches ordenar.
    b->horizontalHeader()->setSortIndicatorShown(false);
    b->setToolTip(QStringLiteral("Doble click con el ratón\r\nLe comprobará el NIF"));
}

// The grid's design widths are wider than the page at 1024 x 768: when the
// columns still do not fit after their caps, every column gives up the same
// share of its width, so the last one stays in sight without a horizontal bar.
void siiEncajaColumnas(TBrowse* b)
{
    // A negative free width means the columns overflow the grid; nSobra is that excess.
    const int nSobra = -ANCHOLIBRE(b);
    if (nSobra <= 0)
        return;
    int nSuma = 0;
    QVector<int> aVis;
    for (int i = 0; i < b->aCols().size(); ++i)
        if (b->aCols()[i].lVisible) {
            aVis << i;
            nSuma += b->aCols()[i].nWidth;
        }
    // Nothing is done when no column is visible, or when the excess is at least their whole width,
    // since shrinking would leave nothing.
    if (aVis.isEmpty() || nSuma <= nSobra)
        return;
    const int nObjetivo = nSuma - nSobra;
    int nUsado = 0;
    for (int k = 0; k < aVis.size(); ++k) {
        int& w = b->aCols()[aVis[k]].nWidth;
        // Each column but the last is scaled by target/sum, and the last column takes whatever
        // remains. Example: widths 100, 200 and 300 (sum 600) with an excess of 60 give a target
        // of 540, so the columns become 90, 180 and 540−270 = 270. The 64-bit product keeps
        // w*nObjetivo from overflowing.
        w = k + 1 < aVis.size() ? qMax(1, int(qint64(w) * nObjetivo / nSuma)) : qMax(1, nObjetivo - nUsado);
        nUsado += w;
    }
    b->aplicarColumnas();
}

// Order of two cells of a column: numbers and dates by value, texts as the
// user reads them.
bool siiMenor(const QVariant& a, const QVariant& b)
{
    // When the two cells differ in type, the comparison falls through to text.
    if (a.userType() == qMetaTypeId<TDecimal>() && b.userType() == qMetaTypeId<TDecimal>())
        return a.value<TDecimal>() < b.value<TDecimal>();
    if (a.userType() == QMetaType::QDate && b.userType() == QMetaType::QDate)
        return a.toDate() < b.toDate();
    // false sorts before true.
    if (a.userType() == QMetaType::Bool && b.userType() == QMetaType::Bool)
        return !a.toBool() && b.toBool();
    // Invalid variants, such as a missing cell, compare as empty text.
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

// The order here must match the columns added in CreateForm and the field lists in refrescar,
// because a header's column index selects a cell from this list. The invoice number becomes a
// TDecimal so it sorts by value.
QVariantList siiCeldas(const TFilaEmitidaSII& f)
{
    return {f.seriefac, dec(TDecimal(f.numfac)), f.ffaccl, f.cifc, f.rsocialc, dec(f.tfaccl), f.estado,
            f.csv, dec(f.aeattotal), f.aeatcsv};
}

QVariantList siiCeldas(const TFilaRecibidaSII& f)
{
    return {f.seriefac, dec(TDecimal(f.numfac)), f.nfacpr, f.ffacpr, f.freg, f.cifp, f.rsocialp,
            dec(f.tfacpro), f.estado, f.csv, f.refer, dec(f.aeattotal), f.aeatcsv};
}

QVariantList siiCeldas(const TFilaCobroSII& f)
{
    return {f.cifc, f.rsocialc, dec(f.efectivo)};
}

// The rows in the order of one column (stable: equal cells keep their order).
// Each row's cell is taken once, not at every comparison.
template <class T>
void siiOrdena(QList<T>& a, int nCol, bool lAsc)
{
    // nCol is -1 until a header has been clicked, and then the list keeps its order.
    if (nCol < 0)
        return;
    std::vector<std::pair<QVariant, qsizetype>> aClaves;
    aClaves.reserve(size_t(a.size()));
    for (qsizetype i = 0; i < a.size(); ++i)
        aClaves.emplace_back(siiCeldas(a[i]).value(nCol), i);
    // Descending order swaps the arguments rather than negating the test, so equal cells still
    // compare as equal and keep their order.
    std::stable_sort(aClaves.begin(), aClaves.end(), [lAsc](const auto& x, const auto& y) {
        return lAsc ? siiMenor(x.first, y.first) : siiMenor(y.first, x.first);
    });
    QList<T> aOrdenadas;
    aOrdenadas.reserve(a.size());
    for (const auto& k : aClaves)
        aOrdenadas.append(a[k.second]);
    // The list is replaced, so every row index used by the looks and by dobleClick refers to the
    // new order.
    a = std::move(aOrdenadas);
}

// The grid shows the rows in the order the user chose by clicking a header.
template <class T>
void siiMuestra(TBrowse* b, const QStringList& aCampos, QList<T>& a, int nCol, bool lAsc)
{
    siiOrdena(a, nCol, lAsc);
    QList<QVariantList> aFilas;
    aFilas.reserve(a.size());
    for (const T& f : a)
        aFilas << siiCeldas(f);
    // The grid gets the rows in the list's order, so grid row i is list entry i, which the cell
    // looks and dobleClick rely on.
    b->setArray(aCampos, aFilas);
    b->Refresh();
}

// White on a colour when the rule holds for the row.
std::function<QVariant(int, int)> aviso(const QColor& fondo, std::function<bool(int)> regla)
{
    return [fondo, regla](int nFila, int nRol) -> QVariant {
        // Every other role falls back to the column's default look.
        if (nRol != Qt::ForegroundRole && nRol != Qt::BackgroundRole)
            return {};
        if (!regla(nFila))
            return {};
        return nRol == Qt::ForegroundRole ? QColor(Qt::white) : fondo;
    };
}

} // namespace

// Permission "C" means query only and "N" means nothing stored changes; any other value allows
// everything.
TFormPanelSIIsql::TFormPanelSIIsql(QTabWidget* oFolder, TPGconnection* oCon, const QString& cPermiso,
                                   const QString& cCarpetaCert)
    : TFormFolder(oFolder, TMantPanelSIISQL::TITULO), oMant(oCon, cCarpetaCert), lSoloConsulta_(cPermiso == u"C"),
      lSinCambios_(cPermiso == u"N")
{
}

TFormPanelSIIsql::~TFormPanelSIIsql() = default;

void TFormPanelSIIsql::CreateForm()
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 9));
    auto* oTitulo = Colocar(new QLabel(TMantPanelSIISQL::TITULO_PANEL), 8, 4, 410, 30);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 14));
    oEntorno = Colocar(new QPushButton, 420, 6, 490, 26);
    oEntorno->setCursor(Qt::PointingHandCursor);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 920, 4, 90, 30);

    oGrupoSII = Colocar(new QGroupBox(QStringLiteral("SII")), 4, 36, 1008, 74);
    oBanner = Colocar(new QLabel(BANNER_EMITIDAS), 8, 18, 250, 24, oGrupoSII);
    oBanner->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    auto etiqueta = [this](const QString& c, int x, int y, int w, QWidget* p) {
        auto* l = Colocar(new QLabel(c), x, y, w, 24, p);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    etiqueta(QStringLiteral("Desde el día:"), 8, 44, 84, oGrupoSII);
    oDesde = Colocar(new TDateEdit, 96, 44, 100, 24, oGrupoSII);
    etiqueta(QStringLiteral("hasta:"), 198, 44, 40, oGrupoSII);
    oHasta = Colocar(new TDateEdit, 242, 44, 100, 24, oGrupoSII);
    etiqueta(QStringLiteral("Serie:"), 344, 44, 40, oGrupoSII);
    oSerie = Colocar(new TEdit, 388, 44, 36, 24, oGrupoSII);
    oSerie->setMaxLength(2);
    Colocar(new QLabel(QStringLiteral("(Blanco=TODAS)")), 428, 44, 116, 24, oGrupoSII);
    oBtnSeleccionar = Colocar(new QPushButton(QStringLiteral("Seleccionar")), 548, 14, 96, 54, oGrupoSII);
    oBtnEnviar = Colocar(new QPushButton(QStringLiteral("Envíar a la AEAT")), 648, 14, 116, 54, oGrupoSII);
    oBtnConsultar = Colocar(new QPushButton(QStringLiteral("Consultar\n  AEAT")), 768, 14, 104, 54, oGrupoSII);
    oBtnCopiar = Colocar(new QPushButton(QStringLiteral("Copiar CSV AEAT\na Empresa")), 876, 14, 126, 54, oGrupoSII);

    oCapas = Colocar(new QTabWidget, 4, 114, 1008, 516);
    auto capa = [this](const QString& c) {
        auto* w = new QWidget;
        oCapas->addTab(w, c);
        return w;
    };
    const Qt::Alignment der = Qt::AlignRight | Qt::AlignVCenter;

    QWidget* w1 = capa(QStringLiteral("Fras. Emitidas  ( ALTAS )"));
    oBrwEmitidas = Colocar(new TBrowse, 4, 4, 994, 452, w1);
    preparaGrid(oBrwEmitidas);
    oBrwEmitidas->AddColumn(QStringLiteral("Serie"), QStringLiteral("seriefac"), 41);
    oBrwEmitidas->AddColumn(QStringLiteral("Número"), QStringLiteral("numfac"), 66, QStringLiteral("999,999"), der);
    oBrwEmitidas->AddColumn(QStringLiteral("Fecha"), QStringLiteral("ffaccl"), 67);
    oBrwEmitidas->AddColumn(QStringLiteral("CIF/NIF/NIE"), QStringLiteral("cifc"), 113);
    oBrwEmitidas->AddColumn(QStringLiteral("Razón Social CLIENTE"), QStringLiteral("rsocialc"), 322);
    oBrwEmitidas->AddColumn(QStringLiteral("Total Fra."), QStringLiteral("tfaccl"), 108, kImporte, der);
    oBrwEmitidas->AddColumn(QStringLiteral("Env"), QStringLiteral("estado"), 39);
    oBrwEmitidas->AddColumn(QStringLiteral("CSV"), QStringLiteral("csv"), 185);
    oBrwEmitidas->AddColumn(QStringLiteral("AEAT Total"), QStringLiteral("aeattotal"), 108, kImporte, der);
    oBrwEmitidas->AddColumn(QStringLiteral("AEAT CSV"), QStringLiteral("aeatcsv"), 185);
    oPieEmitidas = Colocar(new QLabel, 4, 460, 994, 24, w1);
    oPieEmitidas->setAlignment(der);

    QWidget* w2 = capa(QStringLiteral("Fras. Recibidas  ( ALTAS )"));
    oBrwRecibidas = Colocar(new TBrowse, 4, 4, 994, 452, w2);
    preparaGrid(oBrwRecibidas);
    oBrwRecibidas->AddColumn(QStringLiteral("Serie"), QStringLiteral("seriefac"), 41);
    oBrwRecibidas->AddColumn(QStringLiteral("Número"), QStringLiteral("numfac"), 66, QStringLiteral("999,999"), der);
    oBrwRecibidas->AddColumn(QStringLiteral("Nro.Fra."), QStringLiteral("nfacpr"), 124);
    oBrwRecibidas->AddColumn(QStringLiteral("Fecha Fra."), QStringLiteral("ffacpr"), 79);
    oBrwRecibidas->AddColumn(QStringLiteral("Fecha Reg."), QStringLiteral("freg"), 82);
    oBrwRecibidas->AddColumn(QStringLiteral("CIF/NIF/NIE"), QStringLiteral("cifp"), 91);
    oBrwRecibidas->AddColumn(QStringLiteral("Razón Social PROVEEDOR"), QStringLiteral("rsocialp"), 203);
    oBrwRecibidas->AddColumn(QStringLiteral("Total Fra."), QStringLiteral("tfacpro"), 123, kImporte, der);
    oBrwRecibidas->AddColumn(QStringLiteral("Env"), QStringLiteral("estado"), 47);
    oBrwRecibidas->AddColumn(QStringLiteral("CSV"), QStringLiteral("csv"), 132);
    oBrwRecibidas->AddColumn(QStringLiteral("Cod"), QStringLiteral("refer"), 57);
    oBrwRecibidas->AddColumn(QStringLiteral("AEAT Total"), QStringLiteral("aeattotal"), 78, kImporte, der);
    oBrwRecibidas->AddColumn(QStringLiteral("AEAT CSV"), QStringLiteral("aeatcsv"), 189);
    oPieRecibidas = Colocar(new QLabel, 4, 460, 994, 24, w2);
    oPieRecibidas->setAlignment(der);

    QWidget* w3 = capa(QStringLiteral("Comprobar NIF en AEAT"));
    auto* g3 = Colocar(new QGroupBox(QStringLiteral("Datos para comprobar")), 20, 20, 700, 170, w3);
    etiqueta(QStringLiteral("NIF:"), 10, 30, 70, g3);
    oNif = Colocar(new TEdit, 84, 30, 130, 26, g3);
    oNif->setMaxLength(10);
    etiqueta(QStringLiteral("Nombre:"), 10, 64, 70, g3);
    oNombre = Colocar(new TEdit, 84, 64, 600, 26, g3);
    oNombre->setMaxLength(80);
    oBtnConsultarNif = Colocar(new QPushButton(QStringLiteral("Consultar NIF")), 84, 100, 140, 30, g3);
    oResultadoNif = Colocar(new QLabel(QStringLiteral("...")), 232, 100, 452, 30, g3);
    oResultadoNif->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 11));

    QWidget* w4 = capa(QStringLiteral("Cobros Metálico (Anual)"));
    auto* g4 = Colocar(new QGroupBox(QStringLiteral("SII")), 4, 4, 994, 74, w4);
    Colocar(new QLabel(QStringLiteral("Calcular y enviar cobros en metálico mayores de 6000 €")), 8, 18, 420, 24, g4)
        ->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    etiqueta(QStringLiteral("Serie:"), 8, 44, 44, g4);
    oSerieCobros = Colocar(new TEdit, 56, 44, 40, 24, g4);
    oSerieCobros->setMaxLength(2);
    Colocar(new QLabel(QStringLiteral("(Blanco=TODAS)")), 100, 44, 116, 24, g4);
    etiqueta(QStringLiteral("Ejercicio:"), 222, 44, 70, g4);
    oEjercicio = Colocar(new QComboBox, 296, 44, 80, 24, g4);
    // The year list is fixed at 2017 to 2031.
    for (int a = 2017; a <= 2031; ++a)
        oEjercicio->addItem(QString::number(a));
    oBtnCalcular = Colocar(new QPushButton(QStringLiteral("Calcular")), 700, 14, 120, 54, g4);
    oBtnEnviarCobros = Colocar(new QPushButton(QStringLiteral("Envíar a la AEAT")), 826, 14, 150, 54, g4);
    oBrwCobros = Colocar(new TBrowse, 4, 84, 994, 372, w4);
    preparaGrid(oBrwCobros);
    oBrwCobros->AddColumn(QStringLiteral("CIF/NIF/NIE"), QStringLiteral("cifc"), 127);
    oBrwCobros->AddColumn(QStringLiteral("Razón Social CLIENTE"), QStringLiteral("rsocialc"), 510);
    oBrwCobros->AddColumn(QStringLiteral("Importe Facturado"), QStringLiteral("efectivo"), 174,
                          QStringLiteral("999,999,999.99"), der);
    oPieCobros = Colocar(new QLabel, 4, 460, 994, 24, w4);
    oPieCobros->setAlignment(der);

    // Cell looks: the ball of the sent state, and the warnings.
    const QPixmap verde = bola(QColor(0, 170, 0)), rojo = bola(QColor(220, 0, 0));
    // The sent state shows only as a ball: the display text is blanked so the raw value never
    // appears beside it.
    auto bolas = [verde, rojo](std::function<bool(int)> lEnviada) {
        return [verde, rojo, lEnviada](int nFila, int nRol) -> QVariant {
            if (nRol == Qt::DecorationRole)
                return lEnviada(nFila) ? verde : rojo;
            if (nRol == Qt::DisplayRole)
                return QString();
            return {};
        };
    };
    // Finds a column by the field name it was added with.
    auto col = [](TBrowse* b, const char* c) -> TColumnaBrowse& {
        return b->aCols()[b->nColumnaPorCargo(QString::fromLatin1(c))];
    };
    // The same looks on both invoice grids: the ball, an odd name, a zero
    // total, and an agency total or CSV that differs from the company's.
    auto aspectoFacturas = [&](TBrowse* b, const auto& aFilas, const char* cNombre, const char* cTotal, auto pNombre,
                             auto pTotal) {
        // a points at oMant's list itself, not a copy, so the callbacks see the later sorts and
        // selections. Each one checks i against the size because the grid may ask for a row the
        // list no longer has.
        const auto* a = &aFilas;
        col(b, "estado").bRol = bolas([a](int i) { return i < a->size() && (*a)[i].estado; });
        col(b, cNombre).bRol =
            aviso(kAviso, [a, pNombre](int i) { return i < a->size() && nombreRaro((*a)[i].*pNombre); });
        col(b, cTotal).bRol =
            aviso(kCero, [a, pTotal](int i) { return i < a->size() && ((*a)[i].*pTotal).round(2).isZero(); });
        col(b, "aeattotal").bRol = aviso(kAviso, [a, pTotal](int i) {
            if (i >= a->size())
                return false;
            const auto& f = (*a)[i];
            // Only a nonzero agency total that differs at two decimals is flagged. A row the
            // agency has not answered keeps a zero total and shows no warning.
            return !f.aeattotal.round(2).isZero() && f.aeattotal.round(2) != (f.*pTotal).round(2);
        });
        col(b, "aeatcsv").bRol = aviso(kAviso, [a](int i) {
            // Only rows already queried are flagged, when the agency's CSV differs from the
            // company's after trimming, including when the agency holds none.
            return i < a->size() && (*a)[i].lConsultada && (*a)[i].aeatcsv.trimmed() != (*a)[i].csv.trimmed();
        });
    };
    aspectoFacturas(oBrwEmitidas, oMant.aEmitidas, "rsocialc", "tfaccl", &TFilaEmitidaSII::rsocialc,
                  &TFilaEmitidaSII::tfaccl);
    aspectoFacturas(oBrwRecibidas, oMant.aRecibidas, "rsocialp", "tfacpro", &TFilaRecibidaSII::rsocialp,
                  &TFilaRecibidaSII::tfacpro);

    connect(oEntorno, &QPushButton::clicked, this, &TFormPanelSIIsql::cambiaEntorno);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { Close(); });
    connect(oBtnSeleccionar, &QPushButton::clicked, this, &TFormPanelSIIsql::seleccionar);
    connect(oBtnEnviar, &QPushButton::clicked, this, &TFormPanelSIIsql::enviar);
    // Both send buttons reach enviar, which picks the kind by the current tab.
    connect(oBtnEnviarCobros, &QPushButton::clicked, this, &TFormPanelSIIsql::enviar);
    connect(oBtnConsultar, &QPushButton::clicked, this, &TFormPanelSIIsql::consultar);
    connect(oBtnCopiar, &QPushButton::clicked, this, &TFormPanelSIIsql::copiar);
    connect(oBtnCalcular, &QPushButton::clicked, this, &TFormPanelSIIsql::calcular);
    connect(oBtnConsultarNif, &QPushButton::clicked, this, &TFormPanelSIIsql::consultarNif);
    connect(oCapas, &QTabWidget::currentChanged, this, &TFormPanelSIIsql::cambiaCapa);
    // The array is indexed by the tab constants. The NIF tab has no grid, so its slot is null and
    // the loop skips it.
    const TBrowse* aGrids[] = {oBrwEmitidas, oBrwRecibidas, nullptr, oBrwCobros};
    for (int n : {int(EMITIDAS), int(RECIBIDAS), int(COBROS)}) {
        connect(aGrids[n]->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, n](int nCol) { ordenar(n, nCol); });
        connect(aGrids[n], &QAbstractItemView::doubleClicked, this,
                [this, n](const QModelIndex& i) { dobleClick(n, i.row()); });
    }
}

void TFormPanelSIIsql::OnInitialize()
{
    oDesde->setFecha(oMant.dDesde);
    oHasta->setFecha(oMant.dHasta);
    oSerie->setText(oMant.cSerie);
    oSerieCobros->setText(oMant.cSerie);
    // The exercise year is "20" plus the last two digits of p_anioej, so "2019" and "19" both
    // select 2019. A year not in the list leaves the combo where it was. With no company year, the
    // current year is chosen.
    if (oP && oP->oDatosEmp && !oP->oDatosEmp->p_anioej.trimmed().isEmpty()) {
        const int n = oEjercicio->findText(QStringLiteral("20") + oP->oDatosEmp->p_anioej.trimmed().right(2));
        if (n >= 0)
            oEjercicio->setCurrentIndex(n);
    } else {
        oEjercicio->setCurrentText(QString::number(QDate::currentDate().year()));
    }
    oMant.leeConfig();
    // The page always opens in the test environment, whatever the settings say. Only the header
    // button switches it, through setPruebas.
    oMant.lPruebas = true;
    for (QPushButton* b : {oBtnEnviar, oBtnCopiar, oBtnEnviarCobros})
        b->setVisible(!lSoloConsulta_);
    // Under "N" nothing stored changes: sending and copying write the CSVs of
    // the invoices. The cash collections' send stores nothing.
    oBtnEnviar->setEnabled(!lSinCambios_);
    // setCurrentIndex signals only a change of tab, so when the issued-invoice tab is already
    // current cambiaCapa is called directly. Either way the grid is fitted and the page refreshed
    // once.
    if (oCapas->currentIndex() == EMITIDAS)
        cambiaCapa(EMITIDAS);
    else
        oCapas->setCurrentIndex(EMITIDAS);
}

void TFormPanelSIIsql::leeControles()
{
    oMant.dDesde = oDesde->fecha();
    oMant.dHasta = oHasta->fecha();
    // Each kind of send takes the series from its own tab's field.
    oMant.cSerie = oCapas->currentIndex() == COBROS ? oSerieCobros->text().trimmed() : oSerie->text().trimmed();
    oMant.nEjercicioCobros = oEjercicio->currentText().toInt();
}

void TFormPanelSIIsql::cambiaEntorno()
{
    oMant.setPruebas(!oMant.lPruebas);
    refrescar();
}

void TFormPanelSIIsql::ajustaGrid(int n)
{
    // Each grid is fitted once, the first time its tab is shown. The NIF tab and out-of-range
    // values are ignored.
    if (n < 0 || n >= int(std::size(lAjustada_)) || lAjustada_[n])
        return;
    TBrowse* b = nullptr;
    QStringList aNegrita;
    TTopesColumnas aTopes;
    if (n == EMITIDAS) {
        b = oBrwEmitidas;
        aNegrita = {QStringLiteral("tfaccl")};
        aTopes = {{QStringLiteral("seriefac"), 50}, {QStringLiteral("numfac"), 80}, {QStringLiteral("ffaccl"), 100},
                  {QStringLiteral("rsocialc"), 400}, {QStringLiteral("estado"), 30}};
    } else if (n == RECIBIDAS) {
        b = oBrwRecibidas;
        aNegrita = {QStringLiteral("tfacpro")};
        aTopes = {{QStringLiteral("seriefac"), 50}, {QStringLiteral("numfac"), 70}, {QStringLiteral("ffacpr"), 80},
                  {QStringLiteral("freg"), 80},     {QStringLiteral("rsocialp"), 400}, {QStringLiteral("estado"), 30},
                  {QStringLiteral("refer"), 30}};
    } else if (n == COBROS) {
        b = oBrwCobros;
        aNegrita = {QStringLiteral("efectivo")};
        aTopes = {{QStringLiteral("cifc"), 100}, {QStringLiteral("rsocialc"), 500}};
    } else {
        return;
    }
    lAjustada_[n] = true;
    // The caps apply first, so siiEncajaColumnas shrinks the capped widths rather than the design
    // widths.
    ADJUSTBROWSECOBPAG(b, aNegrita, aTopes);
    siiEncajaColumnas(b);
    // Then the program's semibold grid font, for the columns and the header.
    if (oP)
        oP->setFontSemiBold(b);
}

void TFormPanelSIIsql::ordenar(int nCapa, int nCol)
{
    if (nCapa < 0 || nCapa >= int(std::size(nOrden_)))
        return;
    // Clicking the same column again reverses the direction, while a new column starts ascending.
    // Two clicks on one column sort it ascending, then descending.
    lAsc_[nCapa] = nOrden_[nCapa] == nCol ? !lAsc_[nCapa] : true;
    nOrden_[nCapa] = nCol;
    // Only the three grid tabs connect their headers, so any value that is not an invoice tab here
    // is the cash-collection grid.
    TBrowse* b = nCapa == EMITIDAS ? oBrwEmitidas : nCapa == RECIBIDAS ? oBrwRecibidas : oBrwCobros;
    b->horizontalHeader()->setSortIndicatorShown(true);
    b->horizontalHeader()->setSortIndicator(nCol, lAsc_[nCapa] ? Qt::AscendingOrder : Qt::DescendingOrder);
    refrescar();
}

void TFormPanelSIIsql::cambiaCapa(int n)
{
    ajustaGrid(n);
    if (n == EMITIDAS) {
        oBanner->setText(BANNER_EMITIDAS);
        oGrupoSII->show();
    } else if (n == RECIBIDAS) {
        oBanner->setText(BANNER_RECIBIDAS);
        oGrupoSII->show();
    } else if (n == COBROS) {
        // The cash-collection tab has its own series and buttons, so the shared group is hidden
        // there. The NIF tab leaves the group as it was.
        oGrupoSII->hide();
    }
    refrescar();
}

void TFormPanelSIIsql::seleccionar()
{
    leeControles();
    // On the other tabs only the controls are read and the page refreshed; nothing is selected.
    if (oCapas->currentIndex() == EMITIDAS)
        oMant.seleccionaEmitidas();
    else if (oCapas->currentIndex() == RECIBIDAS)
        oMant.seleccionaRecibidas();
    refrescar();
}

void TFormPanelSIIsql::enviar()
{
    // The permissions are checked here too, not only through the buttons' state. "N" still lets
    // the cash collections go, since that send stores nothing.
    if (lSoloConsulta_ || (lSinCambios_ && oCapas->currentIndex() != COBROS))
        return;
    leeControles();
    switch (oCapas->currentIndex()) {
    case EMITIDAS: oMant.enviaEmitidas(); break;
    case RECIBIDAS: oMant.enviaRecibidas(); break;
    case COBROS: oMant.enviaCobros(); break;
    default: break;
    }
    refrescar();
}

void TFormPanelSIIsql::consultar()
{
    leeControles();
    if (oCapas->currentIndex() == EMITIDAS)
        oMant.consultaEmitidas();
    else if (oCapas->currentIndex() == RECIBIDAS)
        oMant.consultaRecibidas();
    refrescar();
}

void TFormPanelSIIsql::copiar()
{
    // Copying writes the invoices' CSVs, so either restricted permission stops it.
    if (lSoloConsulta_ || lSinCambios_)
        return;
    if (oCapas->currentIndex() == EMITIDAS)
        oMant.copiaCSVEmitidas();
    else if (oCapas->currentIndex() == RECIBIDAS)
        oMant.copiaCSVRecibidas();
    refrescar();
}

void TFormPanelSIIsql::calcular()
{
    leeControles();
    oMant.seleccionaCobros();
    refrescar();
}

void TFormPanelSIIsql::consultarNif()
{
    // The placeholder replaces the previous answer, and checkNIF's result then replaces the
    // placeholder.
    oResultadoNif->setText(QStringLiteral("..."));
    oResultadoNif->setText(oMant.checkNIF(oNif->text(), oNombre->text()));
}

void TFormPanelSIIsql::dobleClick(int nCapa, int nFila)
{
    QString cNif, cNombre;
    // Grid rows follow oMant's sorted lists, so the row number indexes the list directly; rows
    // past its end are ignored. Only the fields are filled and the tab changed: the check runs
    // when the button is pressed.
    if (nCapa == EMITIDAS && nFila < oMant.aEmitidas.size())
        cNif = oMant.aEmitidas[nFila].cifc, cNombre = oMant.aEmitidas[nFila].rsocialc;
    else if (nCapa == RECIBIDAS && nFila < oMant.aRecibidas.size())
        cNif = oMant.aRecibidas[nFila].cifp, cNombre = oMant.aRecibidas[nFila].rsocialp;
    else if (nCapa == COBROS && nFila < oMant.aCobros.size())
        cNif = oMant.aCobros[nFila].cifc, cNombre = oMant.aCobros[nFila].rsocialc;
    else
        return;
    oNif->setText(cNif);
    oNombre->setText(cNombre);
    oCapas->setCurrentIndex(NIF);
}

void TFormPanelSIIsql::refrescar()
{
    const bool lPruebas = oMant.lPruebas;
    // The button shows green in the test environment and red in the real one.
    oEntorno->setText(lPruebas ? TMantPanelSIISQL::ETIQUETA_PRUEBAS : TMantPanelSIISQL::ETIQUETA_REAL);
    oEntorno->setToolTip(lPruebas ? TMantPanelSIISQL::AYUDA_PRUEBAS : QString());
    // With a border of its own the style sheet paints the whole label.
    oEntorno->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: %1; border: 1px solid %1; "
                                           "font-weight: bold; }")
                                .arg(lPruebas ? QStringLiteral("rgb(0, 128, 0)") : QStringLiteral("rgb(255, 0, 0)")));
    // These field names must match siiCeldas' order for each kind.
    siiMuestra(oBrwEmitidas,
               {"seriefac", "numfac", "ffaccl", "cifc", "rsocialc", "tfaccl", "estado", "csv", "aeattotal", "aeatcsv"},
               oMant.aEmitidas, nOrden_[EMITIDAS], lAsc_[EMITIDAS]);
    siiMuestra(oBrwRecibidas,
               {"seriefac", "numfac", "nfacpr", "ffacpr", "freg", "cifp", "rsocialp", "tfacpro", "estado", "csv",
                "refer", "aeattotal", "aeatcsv"},
               oMant.aRecibidas, nOrden_[RECIBIDAS], lAsc_[RECIBIDAS]);
    siiMuestra(oBrwCobros, {"cifc", "rsocialc", "efectivo"}, oMant.aCobros, nOrden_[COBROS], lAsc_[COBROS]);
    // Footer totals use the wider kPie mask, trimmed, followed by the euro sign.
    auto pie = [](const TDecimal& n) { return TRANSFORMNUM(n, kPie).trimmed() + QStringLiteral("€"); };
    oPieEmitidas->setText(QStringLiteral("Total Fra.: %1     AEAT Total: %2")
                              .arg(pie(oMant.totalEmitidas()), pie(oMant.totalAeatEmitidas())));
    oPieRecibidas->setText(QStringLiteral("Total Fra.: %1     AEAT Total: %2")
                               .arg(pie(oMant.totalRecibidas()), pie(oMant.totalAeatRecibidas())));
    oPieCobros->setText(QStringLiteral("Importe Facturado: %1").arg(pie(oMant.totalCobros())));
    const int n = oCapas->currentIndex();
    // Only the invoice tabs have rows to query, so elsewhere both the query and the copy buttons
    // are disabled.
    const bool lFilas = n == EMITIDAS ? !oMant.aEmitidas.isEmpty() : n == RECIBIDAS && !oMant.aRecibidas.isEmpty();
    oBtnConsultar->setEnabled(lFilas);
    // Copying also needs oMant's own check for the current kind.
    oBtnCopiar->setEnabled(!lSinCambios_ && lFilas && (n == EMITIDAS ? oMant.puedeCopiarEmitidas() : oMant.puedeCopiarRecibidas()));
}

void INSTALARSIIQT()
{
    // The menu item "util_sii" opens the page. The permission is read when the item runs and is
    // handed to the page through the factory.
    TFmenus::registrar(QStringLiteral("util_sii"), [](TFmenus& m) {
        const QString cPermiso = m.cPermiso();
        RUNPAGINA(m, [cPermiso](QTabWidget* f) -> TFormFolder* {
            // No page is made without the program object or its database connection.
            if (!oP || !oP->oMySQL)
                return nullptr;
            return new TFormPanelSIIsql(f, oP->oMySQL.get(), cPermiso);
        });
    });
}
