/*
 * Manufacturing orders built on the sales-document form. definicion() describes rows of table
 * precli with tipodoc 'OF', numbered by seriepre and numpre, with their state in marcapre and
 * their line columns from LINEASORDENFAB, and the constructor hands that description to
 * TFormDocVenta. crearMant supplies the TMantOrdenFab the base form works through, and
 * crearBotones adds the side buttons. TFormScanOrdenFab is the search dialog: it narrows the same
 * view by an optional state letter and hands back series and number. INSTALARORDENFABQT registers
 * that dialog and the "Fordenfab" menu action that opens the form.
 */
#include "production/forms/TFormOrdenFab.h"

#include "db/TMySQLdataset.h"
#include "documents/TZorvLineas.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TInterfazQt.h"
#include "ui/TfrmPadreFicha2.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// The lines of a manufacturing order, with their own titles and order.
void LINEASORDENFAB(TDefFormDocumento& d)
{
    // Builds a column from its name alone, with an empty QVariant, an empty string and the flag
    // pair true, false that tlinea and tlineaii also pass.
    auto soloLectura = [](const char* c) { return TPropColumna(QString::fromLatin1(c), QVariant(), QString(), true, false); };
    d.aPropLineas = {TPropColumna(QStringLiteral("codart"), QString(13, u'X'), QStringLiteral("validCodart"), true, true,
                         RGBCOLOR(199, 76, 20), -1, 2, QStringLiteral("buscaArt")),
        TPropColumna(QStringLiteral("alm"), QStringLiteral("XX"), QStringLiteral("BuscaAlmacen")),
        TPropColumna(QStringLiteral("concepto")), TPropColumna(QStringLiteral("unidades"), 1),
        TPropColumna(QStringLiteral("cantidad"), 1), soloLectura("servido"),
        TPropColumna(QStringLiteral("dto"), QStringLiteral("@Z 99.9")), TPropColumna(QStringLiteral("precio"), 2),
        TPropColumna(QStringLiteral("iva"), QStringLiteral("@Z 99.9")),
        TPropColumna(QStringLiteral("tlinea"), 3, QString(), true, false), TPropColumna(QStringLiteral("precioii"), 2),
        TPropColumna(QStringLiteral("tlineaii"), 3, QString(), true, false, RGBCOLOR(0, 0, 128)),
        soloLectura("seriefac"), soloLectura("numfac"), soloLectura("lineafra"), soloLectura("sacogranel"),
        soloLectura("tipotara"), soloLectura("pesotara"), soloLectura("numlotei"), soloLectura("fcaduca"),
        soloLectura("numlotep")};
    // Paired by position with aPropLineas; both hold 21 entries. The loop below indexes this list
    // with the index of aPropLineas, so a column added to one list and not the other shifts every
    // title or reads past the end.
    const QList<QPair<QString, int>> aTitulos = {{QStringLiteral("Referencia"), 100}, {QStringLiteral("Alm"), 36},
        {QStringLiteral("Descripción"), 200}, {QStringLiteral("Uds."), 50}, {QStringLiteral("Cantidad"), 70},
        {QStringLiteral("Servido"), 70}, {QStringLiteral("%Dto"), 44}, {QStringLiteral("Precio"), 70},
        {QStringLiteral("%IVA"), 44}, {QStringLiteral("T. Línea"), 80}, {QStringLiteral("Precio II"), 76},
        {QStringLiteral("T.Línea II"), 84}, {QStringLiteral("Serie Fra"), 60}, {QStringLiteral("N. Fra."), 60},
        {QStringLiteral("Linea Fra."), 64}, {QStringLiteral("U. Medida"), 64}, {QStringLiteral("Tipo Tara"), 64},
        {QStringLiteral("Peso Tara"), 64}, {QStringLiteral("Lote Interno"), 90}, {QStringLiteral("fcaduca"), 80},
        {QStringLiteral("Lote Fabrica"), 90}};
    // Cleared first so a second call rebuilds the columns instead of appending another 21.
    d.aColumnasLineas.clear();
    for (int i = 0; i < d.aPropLineas.size(); ++i)
        d.aColumnasLineas << std::tuple{aTitulos[i].first, d.aPropLineas[i].cName, aTitulos[i].second};
}

// The view and the search dialog both restrict to tipodoc='OF', so the form and its search see the
// same orders.
TDefFormVenta definicion()
{
    TDefFormVenta d;
    d.oDoc.cTabla = QStringLiteral("precli");
    d.oDoc.cVista = QStringLiteral("tipodoc='OF'");
    d.oDoc.cOrden = QStringLiteral("tipodoc,seriepre,numpre");
    d.oDoc.cPantalla = QStringLiteral("pantOrdenFab");
    d.oDoc.cNombreLineas = QStringLiteral("lineasOrdenFab");
    LINEASORDENFAB(d.oDoc);
    d.cCampoSerie = QStringLiteral("seriepre");
    d.cCampoNumero = QStringLiteral("numpre");
    d.cTituloNumero = QStringLiteral("Nº Orden");
    d.cCampoEstado = QStringLiteral("marcapre");
    d.aEstados = ESTADOS_ORDENFAB;
    d.cDialogoBusca = DLG_SCANORDENFAB;
    return d;
}

// Index 0 means no state filter. Every other entry starts with the letter kept in marcapre, which
// the combo handler takes with left(1), so "O. Ocupado Fabricado" filters on 'O'.
const QStringList ESTADOS_BUSCA{QStringLiteral("_TODOS_"), QStringLiteral("F. A Fabricar"),
    QStringLiteral("O. Ocupado Fabricado"), QStringLiteral("T. Terminado Fabricar")};

// Turns a marcapre letter into words for the grid. Any other letter, or an empty one, gives an
// empty string. The caller trims and uppercases first.
QString estadoEnPalabras(const QString& c)
{
    if (c == u"F")
        return QStringLiteral("A Fabricar");
    if (c == u"O")
        return QStringLiteral("Ocupado Fabricando");
    if (c == u"T")
        return QStringLiteral("Terminado fabricar");
    return QString();
}

} // namespace

TFormOrdenFab::TFormOrdenFab(TfrmPadreFicha2* oPagina)
    : TFormDocVenta(oPagina, definicion())
{
}

TMantDoc* TFormOrdenFab::crearMant()
{
    return new TMantOrdenFab(this, oVistaBases.get());
}

void TFormOrdenFab::crearBotones()
{
    // The side button and the F7 key both call stockAlmacenes().
    botonLateral(QStringLiteral("F7\nStock Almacenes"), [this] { stockAlmacenes(); });
    botonLateral(QStringLiteral("Imprimir\nOrden/Partes"), [this] { oTmant()->imprimirOrdenPartes(); });
    botonLateral(QStringLiteral("Notas fabrica:"), [this] { oTmant()->showNotas(lEditando()); });
    tecla(Qt::Key_F7, [this] { stockAlmacenes(); });
}

// ------------------------------------------------------------------ search

TFormScanOrdenFab::TFormScanOrdenFab(TPGconnection* oCon, QWidget* oPadre)
    : TFormScanMaestro(oCon, QStringLiteral("precli"), CABECERA, CABECERA, oPadre)
{
    // dataset() may be null; then the search runs without the local view.
    if (TMySQLdataset* ds = dataset()) {
        ds->cViewExpLocal = VISTA;
        ds->SetView();
    }
    auto* g = Colocar(new QLabel(QStringLiteral("Seleccione filtros")), 8, 30, 200, 18);
    g->setStyleSheet(QStringLiteral("font-weight:bold"));
    oSerie = filtro(QStringLiteral("Serie:"), QStringLiteral("seriepre"), 8, 52, 50, 50);
    oNumero = filtro(QStringLiteral("Nº Orden:"), QStringLiteral("numpre"), 112, 52, 90, 80);
    oCliente = filtro(QStringLiteral("Cliente:"), QStringLiteral("codigoc"), 290, 52, 60, 100);
    auto* lf = Colocar(new QLabel(QStringLiteral("Fecha :")), 454, 55, 50, 22);
    lf->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* e = Colocar(new TDateEdit, 508, 52, 130, 28);
    e->setObjectName(QStringLiteral("ffaccl"));
    aControlesFiltro << e;
    oFecha = e;
    auto* le = Colocar(new QLabel(QStringLiteral("Estado:")), 644, 55, 70, 22);
    le->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oEstado = Colocar(new TComboBox, 718, 52, 200, 28);
    oEstado->SetItems(ESTADOS_BUSCA);
    // Index 0 passes an empty string, which filtrarEstado turns back into the bare VISTA.
    connect(oEstado, &TComboBox::activated, this,
        [this](int n) { filtrarEstado(n == 0 ? QString() : oEstado->itemText(n).left(1)); });
    oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 60);
    oBrowse->AddColumn(QStringLiteral("Serie"), QStringLiteral("seriepre"), 50);
    oBrowse->AddColumn(QStringLiteral("Nº Orden"), QStringLiteral("numpre"), 90);
    oBrowse->AddColumn(QStringLiteral("Fecha"), QStringLiteral("ffaccl"), 110);
    // The hidden "Letra" column is column 4 of the grid; the "Situación" column reads its raw
    // value from there, so a column inserted before it shifts that index.
    oBrowse->AddColumn(QStringLiteral("Letra"), QStringLiteral("marcapre"), 20).lVisible = false;
    oBrowse->AddColumn(QStringLiteral("Situación"), QStringLiteral("marcapre"), 170).bData = [this](int nFila) {
        return QVariant(estadoEnPalabras(oBrowse->valorCelda(nFila, 4).toString().trimmed().toUpper()));
    };
    oBrowse->AddColumn(QStringLiteral("Vendedor"), QStringLiteral("vende"), 90);
    crearBusca(QStringLiteral("tipodoc,seriepre,numpre"), {}, {QStringLiteral("seriepre"), QStringLiteral("numpre")});
    oSerie->setFocus();
}

void TFormScanOrdenFab::filtrarEstado(const QString& cLetra)
{
    TMySQLdataset* ds = dataset();
    if (!ds)
        return;
    // The letter is one of the program's own states.
    const QString c = cLetra.left(1).toUpper();
    // Only the three known letters are put into the expression. "o" gives "tipodoc='OF' AND
    // marcapre='O'", while an empty or other letter gives VISTA alone, which clears the state
    // filter.
    ds->cViewExpLocal = c == u"F" || c == u"O" || c == u"T"
        ? VISTA + QStringLiteral(" AND marcapre='") + c + u'\''
        : VISTA;
    ds->SetView();
    // Reapplying the view does not refill the grid by itself; the search is run again when one
    // exists.
    if (busca())
        busca()->Buscar();
}

void TFormScanOrdenFab::salida(QVariantMap& datos) const
{
    // Reads the current row of the dataset: the series trimmed and the number as an integer, the
    // two keys the form needs to open the order.
    datos.insert(QStringLiteral("seriepre"), dataset()->get(QStringLiteral("seriepre")).toTexto().trimmed());
    datos.insert(QStringLiteral("numpre"), dataset()->get(QStringLiteral("numpre")).toDecimal().toLongLong());
}

void INSTALARORDENFABQT()
{
    REGISTRARDIALOGO(DLG_SCANORDENFAB, [](QVariantMap& d) {
        // Uses the program's connection when oP exists, and the active window as parent; the
        // dialog's result is returned to the caller.
        TFormScanOrdenFab f(oP ? oP->oMySQL.get() : nullptr, QApplication::activeWindow());
        return f.ejecutar(d);
    });
    TFmenus::registrar(QStringLiteral("Fordenfab"), [](TFmenus& m) {
        // Series are loaded once, before the first form opens, when oP has none yet.
        if (oP && !oP->oSeries)
            oP->loadSeries();
        RUNOPCION(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<TFormOrdenFab>(p); });
    });
}
