/*
 * Edits one customer remittance and its dues on a record page, and registers the dialogs that page
 * uses. TDatasetRemesa turns the page's navigation, save, cancel and delete into TMantRemesasCobro
 * calls. Results land in the form's shared oRem and aVtos. mostrar pushes those two into the
 * controls and leerControles pulls the controls back into oRem. Edit state comes from the page
 * plus lEdicion_, which the page's bOnEdit callback sets, and actualizarBotones enables controls
 * from both. The selection, search and chooser dialogs exchange their values with the form through
 * a QVariantMap keyed by strings.
 */
#include "treasury/forms/TFormRemesasCobro.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "masterdata/TDialogosMaestros.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "treasury/forms/TFormsCobro.h"
#include "ui/TAnchoColumnas.h"
#include "ui/TBrowse.h"
#include "ui/TDateEdit.h"
#include "ui/TDatasetPagina.h"
#include "ui/TFuentes.h"
#include "ui/TInterfazQt.h"
#include "ui/TfrmPadreFicha2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

// The item that starts with the letter; the first for none.
int indiceLetraRemesa(const QStringList& aItems, const QString& cLetra)
{
    // The letter is trimmed and upper-cased, and items match by prefix, so " r" finds the first
    // item beginning with "R". An empty letter skips the loop entirely.
    const QString c = cLetra.trimmed().toUpper();
    for (int i = 0; !c.isEmpty() && i < aItems.size(); ++i)
        if (aItems.at(i).startsWith(c))
            return i;
    // Both no match and an empty letter give index 0. An unknown letter therefore shows the first
    // item, and a later leerControles would read that item's letter back into oRem.
    return 0;
}

} // namespace

// The page's record: one remittance, moved by its number.
class TDatasetRemesa : public TDatasetPagina {
public:
    // Keeps no state of its own: every load and reset writes into the form's oRem and aVtos and
    // then redraws through mostrar.
    explicit TDatasetRemesa(TFormRemesasCobro* f) : f_(f) {}
    QString tabla() const override { return QStringLiteral("remesa"); }
    bool hayRegistros() override
    {
        TQuery q(con());
        // A failed query counts the same as an empty table.
        return q.Query(QStringLiteral("SELECT 1 FROM remesa LIMIT 1")) && q.nRows() > 0;
    }
    void blank() override
    {
        f_->oRem = TRemesa();
        f_->aVtos.clear();
        f_->mostrar();
    }
    void addNew() override
    {
        // The new remittance, with its number, comes from oMant.nueva(). The dues list starts
        // empty.
        f_->oRem = f_->oMant.nueva();
        f_->aVtos.clear();
        f_->mostrar();
    }
    // Only a stored remittance can be edited.
    bool edit() override { return f_->oRem.lExiste; }
    bool save() override
    {
        // Controls are read first so the checks and the save see what is on screen. If a new
        // remittance's number is already taken, the user is alerted and the next free number is
        // taken from sigNumRemesa.
        f_->leerControles();
        if (!f_->oRem.lExiste && f_->oMant.existe(f_->oRem.nRemesa)) {
            MSGALERT(TMantRemesasCobro::MSG_NUMERO_EXISTE, TITULO_ATENCION);
            f_->oRem.nRemesa = f_->oMant.sigNumRemesa();
        }
        // The save works on a copy. If confirmaCargoAnticipado declines or grabar fails, the form
        // keeps its values. On success the remittance is reloaded by number, so the form shows
        // what was stored, with lExiste set by the load.
        TRemesa r = f_->oRem;
        if (!TMantRemesasCobro::confirmaCargoAnticipado(r, f_->aVtos))
            return false;
        if (!f_->oMant.grabar(r, f_->aVtos))
            return false;
        return cargar(r.nRemesa);
    }
    void cancel() override
    {
        // A stored remittance goes back to its saved values; a new one is reset to blank.
        if (f_->oRem.lExiste)
            cargar(f_->oRem.nRemesa);
        else
            blank();
    }
    bool borrar() override { return f_->oRem.lExiste && f_->oMant.borrar(f_->oRem.nRemesa); }
    void skip(int n) override
    {
        TQuery q(con());
        // Only the sign of n matters, not its size. Example: at remittance 12 with 10 and 15
        // stored, skip(1) loads 15 and skip(-1) loads 10. At either end the aggregate is NULL and
        // nothing moves.
        const QString cSql = n >= 0 ? QStringLiteral("SELECT min(nremesa) FROM remesa WHERE nremesa > $1")
                                    : QStringLiteral("SELECT max(nremesa) FROM remesa WHERE nremesa < $1");
        if (q.Query(cSql, {TValor(f_->oRem.nRemesa)}) && q.nRows() > 0 && !q.valor(0, 0).esNulo())
            cargar(q.valor(0, 0).toDecimal().toLongLong());
    }
    bool sinSeleccion() override { return !hayRegistros(); }
    bool localizar(const QString& cWhere, const QList<TValor>& aParams) override
    {
        TQuery q(con());
        // The caller's where text is appended as SQL and its values are bound as parameters. The
        // lowest matching number is loaded.
        return q.Query(QStringLiteral("SELECT nremesa FROM remesa WHERE ") + cWhere +
                           QStringLiteral(" ORDER BY nremesa LIMIT 1"),
                       aParams) &&
               q.nRows() > 0 && cargar(q.valor(0, 0).toDecimal().toLongLong());
    }
    bool irAId(qint64 nId) override
    {
        TQuery q(con());
        // Maps the row id to its remittance number, then loads by number like every other move.
        return q.Query(QStringLiteral("SELECT nremesa FROM remesa WHERE id = $1"), {TValor(nId)}) && q.nRows() > 0 &&
               cargar(q.valor(0, 0).toDecimal().toLongLong());
    }
    bool releer() override { return f_->oRem.lExiste && cargar(f_->oRem.nRemesa); }
    bool cargar(qint64 nRemesa)
    {
        // Loads into locals first, so a failed load leaves the form's remittance and dues
        // untouched. Both are replaced and redrawn only on success.
        TRemesa r;
        QList<TVtoRemesa> a;
        if (!f_->oMant.cargar(nRemesa, r, a))
            return false;
        f_->oRem = r;
        f_->aVtos = a;
        f_->mostrar();
        return true;
    }

private:
    // Null when there is no oP; the queries then receive a null connection.
    TPGconnection* con() const { return oP ? oP->oMySQL.get() : nullptr; }
    TFormRemesasCobro* f_;
};

TFormRemesasCobro::TFormRemesasCobro(TfrmPadreFicha2* oPagina)
    : TFormPanel(oPagina), oMant(oP ? oP->oMySQL.get() : nullptr), oDs_(std::make_unique<TDatasetRemesa>(this))
{
    oPagina->setTitleMant(TMantRemesasCobro::PESTANA);
    setDataset(oDs_.get());
    // The page asks for edit mode before it shows its edit menu.
    oPagina->bOnEdit = [this](TfrmPadreFicha2*, bool l) {
        // Stores the page's edit request and refreshes the controls. Returning the same flag lets
        // the page continue with that answer.
        lEdicion_ = l;
        actualizarBotones();
        return l;
    };
}

TFormRemesasCobro::~TFormRemesasCobro()
{
    // oDs_ dies with this form, so the page's pointer is cleared, but only if it still points at
    // this form's dataset.
    if (oPadre && oPadre->oDataSet == oDs_.get())
        oPadre->oDataSet = nullptr;
}

void TFormRemesasCobro::CreateForm()
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 9));
    // Right-aligned caption placed left of its control. Positions are fixed design coordinates
    // handed to Colocar.
    auto rotulo = [this](QWidget* p, const QString& c, int x, int y, int w) {
        auto* l = Colocar(new QLabel(c), x, y, w, 24, p);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto* t = Colocar(new QLabel(TMantRemesasCobro::TITULO), 10, 4, 600, 26);
    t->setFont(FUENTE(QStringLiteral("Segoe UI"), 12, true));

    rotulo(this, QStringLiteral("Nº Remesa"), 4, 36, 116);
    // Read-only because the number always comes from oMant (nueva, sigNumRemesa or a load).
    oNumero = Colocar(new QLineEdit, 124, 36, 90, 24);
    oNumero->setReadOnly(true);
    rotulo(this, QStringLiteral("Fecha "), 220, 36, 60);
    oFecha = Colocar(new TDateEdit, 284, 36, 120, 24);
    rotulo(this, QStringLiteral("TOTAL REMESA"), 410, 36, 110);
    // Read-only because mostrar computes it from the dues' pending amounts.
    oTotal = Colocar(new QLineEdit, 524, 36, 120, 24);
    oTotal->setReadOnly(true);
    oTotal->setAlignment(Qt::AlignRight);

    rotulo(this, QStringLiteral("Tipo documento"), 4, 66, 116);
    oTipo = Colocar(new QComboBox, 124, 66, 170, 24);
    oTipo->addItems(TMantRemesasCobro::TIPOS);
    rotulo(this, QStringLiteral("Banco"), 300, 66, 50);
    oBanco = Colocar(new QComboBox, 354, 66, 290, 24);
    // Each item carries the code in its first nine characters and the name after " - ". Both
    // leerControles and the bank handler below rely on that format.
    if (oP)
        oBanco->addItems(oP->getAcuentasTesoreriaBancosTexto(true));

    rotulo(this, QStringLiteral("Situación"), 4, 96, 116);
    oSituacion = Colocar(new QComboBox, 124, 96, 170, 24);
    oSituacion->addItems(TMantRemesasCobro::SITUACIONES);
    rotulo(this, QStringLiteral("Doc.Contable"), 300, 96, 96);
    oDocumento = Colocar(new QLineEdit, 400, 96, 110, 24);
    oDocumento->setMaxLength(10);
    oBtnBuscar = Colocar(new QPushButton(QStringLiteral("Buscar")), 524, 96, 120, 26);

    oPaginas = Colocar(new QTabWidget, 10, 130, 634, 480);
    auto* pVtos = new QWidget;
    oPaginas->addTab(pVtos, QStringLiteral("Vencimientos"));
    oBrw = Colocar(new TBrowse, 4, 4, kAnchoBrwVtos, 436, pVtos);
    // Each entry is heading, field, design width and picture. The fields must match those passed
    // to setArray in mostrar, in the same order. The widths add up to 876 against a grid of 620.
    const QList<std::tuple<QString, QString, int, QString>> aCols{
        {"Sit", "sitvto", 30, ""},          {"Fecha V.", "fvto", 88, ""},        {"Ser", "seriefac", 34, ""},
        {"Nº Fra", "numfac", 60, "999999"}, {"Vto", "nvto", 34, "999"},          {"Importe", "ptsvto", 80, "999,999,999.99"},
        {"Cobrado", "ptscobra", 80, "999,999,999.99"}, {"Pendiente", "ptspend", 80, "999,999,999.99"},
        {"Tipo", "tipocobr", 40, ""},       {"Nº Documento", "numdoc", 100, ""}, {"Cliente", "codigoc", 70, ""},
        {"Razón Social", "rsocialc", 180, ""}};
    for (const auto& [h, c, w, p] : aCols) {
        oBrw->AddColumn(h, c, w, p);
        // The design widths are kept so escalarColumnasVtos always scales from them rather than
        // from already-scaled widths.
        aAnchosVtos_ << w;
    }
    // The twelve columns are wider than the grid, which scrolls sideways: on
    // a bigger screen they grow with it and its font (escalarColumnasVtos)
    // instead of being squeezed into it, which would cut their headings.
    oBrw->lAjustarAlRecolocar = false;
    // The filter catches the grid's resizes, for scaling, and its Delete key, for quitarVto.
    oBrw->installEventFilter(this);

    auto* pNorma = new QWidget;
    oPaginas->addTab(pNorma, QStringLiteral("&2. Norma 19-58"));
    auto* g = Colocar(new QLabel(QStringLiteral("Datos de la Remesa")), 10, 8, 300, 24, pNorma);
    g->setFont(FUENTE(QStringLiteral("Segoe UI"), 10, true));
    // A caption and its text box on one row of the page.
    const auto campo = [this, pNorma, &rotulo](const QString& cRotulo, int xR, int wR, int x, int y, int w, int nMax) {
        rotulo(pNorma, cRotulo, xR, y, wR);
        auto* e = Colocar(new QLineEdit, x, y, w, 24, pNorma);
        e->setMaxLength(nMax);
        return e;
    };
    oIne = campo(QStringLiteral("Código de I.N.E."), 10, 150, 164, 38, 120, 9);
    oAgrupa = Colocar(new QCheckBox(QStringLiteral("Agrupar por cliente")), 300, 38, 220, 24, pNorma);
    rotulo(pNorma, QStringLiteral("Norma a usar"), 10, 68, 150);
    oNorma = Colocar(new QComboBox, 164, 68, 160, 24, pNorma);
    oNorma->addItems(TMantRemesasCobro::NORMAS);
    auto* d = Colocar(new QLabel(QStringLiteral("Datos del presentador / ordenante")), 10, 104, 400, 24, pNorma);
    d->setFont(FUENTE(QStringLiteral("Segoe UI"), 10, true));
    oNif = campo(QStringLiteral("N.I.F."), 10, 150, 164, 134, 120, 9);
    oSufijo = campo(QStringLiteral("Sufijo"), 300, 60, 364, 134, 60, 3);
    oNombre = campo(QStringLiteral("Nombre"), 10, 150, 164, 164, 400, 40);
    oDomicilio = campo(QStringLiteral("Domicilio"), 10, 150, 164, 194, 400, 40);
    oPlaza = campo(QStringLiteral("Población"), 10, 150, 164, 224, 400, 40);
    oPostal = campo(QStringLiteral("C. Postal"), 10, 150, 164, 254, 80, 5);
    oCuenta = campo(QStringLiteral("Nro. de Cuenta"), 10, 150, 164, 284, 220, 20);

    // The print and file buttons, right of the remittance.
    const int x = 652, w = 166, h = 60;
    oBtnF2 = Colocar(new QPushButton(QStringLiteral("F2\nFichero N19/58")), x, 36, w, h);
    oBtnImprimir = Colocar(new QPushButton(QStringLiteral("Imprimir\nResúmen Recibos")), x, 104, w, h);
    oBtnF3 = Colocar(new QPushButton(QStringLiteral("F3\nFichero N19/58 (SEPA)")), x, 172, w, h);
    oBtnF4 = Colocar(new QPushButton(QStringLiteral("F4\nFichero N19-14 (SEPA XML)")), x, 240, w, h);
    oBtnLiquidar = Colocar(new QPushButton(QStringLiteral("Liquidar Remesa")), x, 320, w, h);
    for (QPushButton* b : {oBtnF2, oBtnImprimir, oBtnF3, oBtnF4, oBtnLiquidar})
        b->setFont(FUENTE(QStringLiteral("Segoe UI"), 8));

    connect(oBtnBuscar, &QPushButton::clicked, this, [this] { buscarVtos(); });
    // The codes 1 to 4 match the cases in generar. F2 to F4 on the keyboard reach the same codes
    // through keyPressEvent.
    connect(oBtnImprimir, &QPushButton::clicked, this, [this] { generar(1); });
    connect(oBtnF2, &QPushButton::clicked, this, [this] { generar(2); });
    connect(oBtnF3, &QPushButton::clicked, this, [this] { generar(3); });
    connect(oBtnF4, &QPushButton::clicked, this, [this] { generar(4); });
    connect(oBtnLiquidar, &QPushButton::clicked, this, [this] { liquidar(); });
    // Fires on every index change, including those mostrar makes. cambiarTipo ignores them through
    // lMostrando_.
    connect(oTipo, &QComboBox::currentIndexChanged, this, [this] { cambiarTipo(); });
    // Unlike the other controls, the bank reaches oRem as soon as it changes. Example: "000012345
    // - Name" gives code "000012345" and name "Name". An item without " - " empties the name.
    connect(oBanco, &QComboBox::currentTextChanged, this, [this](const QString& c) {
        const qsizetype i = c.indexOf(QStringLiteral(" - "));
        oRem.cBanco = c.left(9).trimmed();
        oRem.cNombreBanco = i >= 0 ? c.mid(i + 3).trimmed() : QString();
    });
    // Fills the new controls. Before CreateForm, mostrar returns at once because oNumero is still
    // null.
    mostrar();
}

void TFormRemesasCobro::leerControles()
{
    oRem.fFecha = oFecha->fecha();
    // Combos store only their first letter, so every item in TIPOS, SITUACIONES and NORMAS must
    // begin with its letter.
    oRem.cTipodoc = oTipo->currentText().left(1);
    const QString cBanco = oBanco->currentText();
    oRem.cBanco = cBanco.left(9).trimmed();
    const qsizetype i = cBanco.indexOf(QStringLiteral(" - "));
    // Without " - " the previous name is kept, whereas the change handler empties it in that case.
    oRem.cNombreBanco = i >= 0 ? cBanco.mid(i + 3).trimmed() : oRem.cNombreBanco;
    oRem.cSituacion = oSituacion->currentText().left(1);
    oRem.cDocumento = oDocumento->text().trimmed();
    oRem.cPreine = oIne->text().trimmed();
    // The check box is stored as "S" or "N". mostrar reads it back case-insensitively.
    oRem.cAgrupa = oAgrupa->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    oRem.cNorma = oNorma->currentText().left(1);
    oRem.cPrenif = oNif->text().trimmed();
    oRem.cPresufij = oSufijo->text().trimmed();
    oRem.cPrenom = oNombre->text().trimmed();
    oRem.cPredom = oDomicilio->text().trimmed();
    oRem.cPreplaza = oPlaza->text().trimmed();
    oRem.cPreposta = oPostal->text().trimmed();
    oRem.cPrencuen = oCuenta->text().trimmed();
}

void TFormRemesasCobro::mostrar()
{
    if (!oNumero)
        return;
    // Raises lMostrando_ until return and then restores its previous value. Handlers fired by the
    // combo changes below can therefore tell a redraw from a user edit.
    const QScopedValueRollback<bool> oMostrando(lMostrando_, true);
    // Spanish grouping, so 1234 shows "1.234". A number of 0 or below shows an empty box.
    oNumero->setText(oRem.nRemesa > 0 ? QLocale(QLocale::Spanish).toString(oRem.nRemesa) : QString());
    oFecha->setFecha(oRem.fFecha);
    // The total is the sum of pending amounts, not of face amounts. Pendings of 100.50 and 20 show
    // "120.50".
    TDecimal nTotal;
    for (const TVtoRemesa& v : aVtos)
        nTotal += v.nPendiente;
    oTotal->setText(nTotal.toString(2));
    oTipo->setCurrentIndex(indiceLetraRemesa(TMantRemesasCobro::TIPOS, oRem.cTipodoc));
    oSituacion->setCurrentIndex(indiceLetraRemesa(TMantRemesasCobro::SITUACIONES, oRem.cSituacion));
    oNorma->setCurrentIndex(indiceLetraRemesa(TMantRemesasCobro::NORMAS, oRem.cNorma));
    // The loop does not stop at a match, so the last item with the code wins. An empty list leaves
    // index -1.
    int nBanco = -1;
    for (int i = 0; i < oBanco->count(); ++i)
        if (oBanco->itemText(i).left(9).trimmed() == oRem.cBanco)
            nBanco = i;
    // If the code is missing from the list, the first item is selected. The bank handler then
    // writes that item's code and name into oRem.
    oBanco->setCurrentIndex(nBanco >= 0 ? nBanco : (oBanco->count() > 0 ? 0 : -1));
    oDocumento->setText(oRem.cDocumento);
    oIne->setText(oRem.cPreine);
    oAgrupa->setChecked(oRem.cAgrupa.trimmed().toUpper() == u"S");
    oNif->setText(oRem.cPrenif);
    oSufijo->setText(oRem.cPresufij);
    oNombre->setText(oRem.cPrenom);
    oDomicilio->setText(oRem.cPredom);
    oPlaza->setText(oRem.cPreplaza);
    oPostal->setText(oRem.cPreposta);
    oCuenta->setText(oRem.cPrencuen);
    QList<QVariantList> aFilas;
    // Each row's values follow the field order given to setArray and the column order built in
    // CreateForm.
    for (const TVtoRemesa& v : aVtos)
        aFilas << QVariantList{v.cSitvto,
                               v.fVto,
                               v.cSerie,
                               v.nNumero,
                               v.nVto,
                               QVariant::fromValue(v.nImporte),
                               QVariant::fromValue(v.nCobrado),
                               QVariant::fromValue(v.nPendiente),
                               v.cTipo,
                               v.cNumdoc,
                               v.cCodigo,
                               v.cNombre};
    oBrw->setArray({"sitvto", "fvto", "seriefac", "numfac", "nvto", "ptsvto", "ptscobra", "ptspend", "tipocobr",
                    "numdoc", "codigoc", "rsocialc"},
                   aFilas);
    // Liquidation depends on oRem and aVtos, so the buttons are refreshed after every redraw.
    actualizarBotones();
}

void TFormRemesasCobro::actualizarBotones()
{
    // Does nothing before CreateForm has built the controls.
    if (!oBtnBuscar)
        return;
    // Editing holds when either the page edits or bOnEdit asked for edit. Consulting needs the
    // page to consult with no pending local edit.
    const bool lEditando = oPadre && (oPadre->lEditando() || lEdicion_);
    const bool lConsulta = oPadre && oPadre->lConsulta() && !lEdicion_;
    oBtnBuscar->setEnabled(lEditando);
    for (QWidget* w : std::initializer_list<QWidget*>{oFecha, oTipo, oBanco, oSituacion, oDocumento, oIne, oAgrupa,
                                                      oNorma, oNif, oSufijo, oNombre, oDomicilio, oPlaza, oPostal,
                                                      oCuenta})
        w->setEnabled(lEditando);
    // Liquidar needs consult mode, a permission letter that allows changes, and puedeLiquidar's
    // check on the remittance and its dues.
    oBtnLiquidar->setEnabled(lConsulta && puedeCambiar() && TMantRemesasCobro::puedeLiquidar(oRem, aVtos));
}

bool TFormRemesasCobro::puedeCambiar() const
{
    // Letter C only looks, letter N only adds new remittances.
    return oPadre && oPadre->cPermiso != u"C" && oPadre->cPermiso != u"N";
}

void TFormRemesasCobro::buscarVtos()
{
    if (!oPadre || !(oPadre->lEditando() || lEdicion_))
        return;
    // Controls are read first for two reasons. The selection uses the current type letter, and
    // typed but unsaved values must survive the redraw at the end.
    leerControles();
    // The dialog is given the series list. On acceptance it writes its filter keys back into d, as
    // registered for DLG_SELEC.
    QVariantMap d{{QStringLiteral("series"), oMant.seriesVtos()}};
    if (UI().dialogo(TMantRemesasCobro::DLG_SELEC, d) != 1)
        return;
    // Keys missing from d fall back to filtroDefecto, or to "all" for codes and series. The result
    // replaces aVtos entirely rather than adding to it.
    TMantRemesasCobro::TFiltro f = TMantRemesasCobro::filtroDefecto();
    f.lTodasFechas = d.value(QStringLiteral("todasfechas"), f.lTodasFechas).toBool();
    f.dDesde = d.value(QStringLiteral("desde"), f.dDesde).toDate();
    f.dHasta = d.value(QStringLiteral("hasta"), f.dHasta).toDate();
    f.lTodosCodigos = d.value(QStringLiteral("todoscodigos"), true).toBool();
    f.cCodigo1 = d.value(QStringLiteral("codigo1")).toString();
    f.cCodigo2 = d.value(QStringLiteral("codigo2")).toString();
    f.lTodasSeries = d.value(QStringLiteral("todasseries"), true).toBool();
    f.cSerie1 = d.value(QStringLiteral("serie1")).toString();
    f.cSerie2 = d.value(QStringLiteral("serie2")).toString();
    aVtos = oMant.seleccionVtos(f, oRem.cTipodoc);
    mostrar();
}

void TFormRemesasCobro::cambiarTipo()
{
    // Skips changes made by mostrar and any change outside editing.
    if (lMostrando_ || !oPadre || !(oPadre->lEditando() || lEdicion_))
        return;
    leerControles();
    // A remittance holds dues of its own kind only: those of the kind it had leave.
    const qsizetype n = aVtos.removeIf([this](const TVtoRemesa& v) { return v.cTipo != oRem.cTipodoc; });
    // If no due left, nothing is redrawn and no message is shown.
    if (n == 0)
        return;
    mostrar();
    MSGINFO(TMantRemesasCobro::MSG_TIPO_CAMBIADO, TITULO_ATENCION);
}

void TFormRemesasCobro::quitarVto()
{
    if (!oPadre || !(oPadre->lEditando() || lEdicion_))
        return;
    // nAt is 1-based. Zero or a row past the end removes nothing.
    const int n = oBrw->nAt();
    if (n < 1 || n > aVtos.size())
        return;
    // Controls are read so unsaved edits survive the redraw.
    leerControles();
    aVtos.removeAt(n - 1);
    mostrar();
    // The cursor stays at the same position, which now holds the next due, or the new last one
    // after removing the last. An empty grid gets position 0.
    oBrw->GoTo(qMin(n, int(aVtos.size())));
}

void TFormRemesasCobro::generar(int nAccion)
{
    // Output needs a stored remittance in consult mode; otherwise the user sees an alert. The dues
    // are not passed, so oMant works from the remittance alone.
    if (!oPadre || !oPadre->lConsulta() || !oRem.lExiste) {
        MSGALERT(TMantRemesasCobro::MSG_NO_CONSULTANDO, TITULO_ATENCION);
        return;
    }
    switch (nAccion) {
    case 1: oMant.imprimirRemesa(oRem); break;
    case 2: oMant.generaRemesa(oRem, 1, false); break;
    case 3: oMant.generaRemesa(oRem, 2, false); break;
    case 4: {
        // The B2B question is asked before the XML file, and its answer is passed on with format
        // 3.
        oMant.generaRemesa(oRem, 3, oMant.preguntaB2B(oRem));
        break;
    }
    default: break;
    }
}

void TFormRemesasCobro::liquidar()
{
    if (!oPadre || !oPadre->lConsulta() || !puedeCambiar() || !TMantRemesasCobro::puedeLiquidar(oRem, aVtos))
        return;
    // The reload shows the remittance as liquidated and, through mostrar, refreshes the buttons.
    oMant.liquidaRemesa(oRem.nRemesa);
    oDs_->cargar(oRem.nRemesa);
}

void TFormRemesasCobro::elegirGeneracion()
{
    // The chooser reopens after each output, so several outputs can come from one save. It stops
    // on cancel or on a position outside 1 to 4.
    for (;;) {
        QVariantMap d{{QStringLiteral("acciones"), TMantRemesasCobro::ACCIONES}};
        if (UI().dialogo(TMantRemesasCobro::DLG_ELIGE, d) != 1)
            return;
        const int n = d.value(QStringLiteral("posicion")).toInt();
        // Any action past the fourth ends the loop rather than generating anything.
        if (n < 1 || n > 4)
            return;
        switch (n) {
        case 1: oMant.imprimirRemesa(oRem); break;
        case 2: oMant.generaRemesa(oRem, 1, false); break;
        case 3: oMant.generaRemesa(oRem, 2, false); break;
        case 4:
            oMant.generaRemesa(oRem, 3, oMant.preguntaB2B(oRem));
            break;
        default: break;
        }
    }
}

bool TFormRemesasCobro::OnPostSave(TfrmPadreFicha2*, QTabWidget*)
{
    // Always returns true, so the chooser's outcome never affects the save.
    elegirGeneracion();
    return true;
}

bool TFormRemesasCobro::OnBuscar(TfrmPadreFicha2* p, QTabWidget*)
{
    QVariantMap d;
    // The DLG_SCAN handler returns its OK result only when a remittance was picked.
    if (UI().dialogo(TMantRemesasCobro::DLG_SCAN, d) != 1)
        return false;
    const qint64 n = d.value(QStringLiteral("nremesa")).toLongLong();
    // Zero or a number that fails to load leaves the page as it was.
    if (n <= 0 || !oDs_->cargar(n))
        return false;
    // After a successful load the page is switched to consult mode before the buttons are
    // refreshed.
    p->ConMutaConsulta();
    p->Select();
    actualizarBotones();
    return true;
}

bool TFormRemesasCobro::OnMenuInicio(TfrmPadreFicha2*, QTabWidget*)
{
    // Leaving edit clears the local flag, so the edit controls turn off and Liquidar can be
    // enabled.
    lEdicion_ = false;
    actualizarBotones();
    return true;
}

bool TFormRemesasCobro::OnMenuConsulta(TfrmPadreFicha2*, QTabWidget*)
{
    lEdicion_ = false;
    actualizarBotones();
    return true;
}

void TFormRemesasCobro::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // F2 to F4 reach the same output codes as the buttons; every other key goes to the base class.
    case Qt::Key_F2: generar(2); return;
    case Qt::Key_F3: generar(3); return;
    case Qt::Key_F4: generar(4); return;
    default: break;
    }
    TFormPanel::keyPressEvent(e);
}

void TFormRemesasCobro::escalarColumnasVtos()
{
    // Example: a grid 930 wide gives k = 1.5, so "Razón Social" goes from 180 to 270. Scaling from
    // the design widths keeps repeated resizes from compounding.
    const double k = double(oBrw->width()) / kAnchoBrwVtos;
    for (int i = 0; i < aAnchosVtos_.size() && i < oBrw->aCols().size(); ++i)
        oBrw->aCols()[i].nWidth = qRound(aAnchosVtos_.at(i) * k);
    oBrw->aplicarColumnas();
}

bool TFormRemesasCobro::eventFilter(QObject* o, QEvent* e)
{
    // The resize is not consumed and still reaches the base filter.
    if (o == oBrw && e->type() == QEvent::Resize)
        escalarColumnasVtos();
    if (o == oBrw && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Delete without Ctrl or Shift removes the current due and is consumed. With those
        // modifiers it passes on.
        if (k->key() == Qt::Key_Delete && !(k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            quitarVto();
            return true;
        }
    }
    return TFormPanel::eventFilter(o, e);
}

// ------------------------------------------------------------------ dialogs

TFormSelecVtosRemesa::TFormSelecVtosRemesa(const QStringList& aSeries, QWidget* oPadre)
    : TForm(oPadre, TITULO, 560, 250)
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 10));
    // The dates start from filtroDefecto. The dates' "Todas" box starts unchecked, while the
    // codes' and series' boxes start checked.
    const TMantRemesasCobro::TFiltro f = TMantRemesasCobro::filtroDefecto();
    Colocar(new QLabel(QStringLiteral("Fechas de vencimiento")), 10, 12, 170, 26);
    oDesde = Colocar(new TDateEdit, 184, 12, 120, 26);
    oDesde->setFecha(f.dDesde);
    oHasta = Colocar(new TDateEdit, 310, 12, 120, 26);
    oHasta->setFecha(f.dHasta);
    oTodasFechas = Colocar(new QCheckBox(QStringLiteral("Todas")), 436, 12, 80, 26);
    Colocar(new QLabel(QStringLiteral("Clientes")), 10, 50, 170, 26);
    oCodigo1 = Colocar(new QLineEdit, 184, 50, 120, 26);
    oCodigo2 = Colocar(new QLineEdit, 310, 50, 120, 26);
    oTodosCodigos = Colocar(new QCheckBox(QStringLiteral("Todos")), 436, 50, 76, 26);
    oTodosCodigos->setChecked(true);
    // The customer search: the customer chosen is the range, and the range applies.
    oBtnBuscaCodigo = Colocar(new QPushButton(QStringLiteral("...")), 516, 50, 34, 26);
    oBtnBuscaCodigo->setToolTip(QStringLiteral("Buscar cliente"));
    connect(oBtnBuscaCodigo, &QPushButton::clicked, this, [this] {
        QVariantMap m;
        if (UI().dialogo(DIALOGO_SCANCLI, m) != 1)
            return;
        const QString c = m.value(QStringLiteral("codigoc")).toString().trimmed();
        // A cancelled search or an empty code leaves the range as it was.
        if (c.isEmpty())
            return;
        oCodigo1->setText(c);
        oCodigo2->setText(c);
        oTodosCodigos->setChecked(false);
    });
    Colocar(new QLabel(QStringLiteral("Series")), 10, 88, 170, 26);
    oSerie1 = Colocar(new QComboBox, 184, 88, 120, 26);
    oSerie2 = Colocar(new QComboBox, 310, 88, 120, 26);
    oSerie1->addItems(aSeries);
    oSerie2->addItems(aSeries);
    // The second series starts at the last one, so the range spans the whole list. An empty list
    // gives -1.
    oSerie2->setCurrentIndex(int(aSeries.size()) - 1);
    oTodasSeries = Colocar(new QCheckBox(QStringLiteral("Todas")), 436, 88, 80, 26);
    oTodasSeries->setChecked(true);
    BotonAceptar(350, 200, 96, 32);
    BotonCancelar(454, 200, 96, 32);
}

TMantRemesasCobro::TFiltro TFormSelecVtosRemesa::filtro() const
{
    // Values are taken as shown; the customer codes are not trimmed.
    TMantRemesasCobro::TFiltro f;
    f.lTodasFechas = oTodasFechas->isChecked();
    f.dDesde = oDesde->fecha();
    f.dHasta = oHasta->fecha();
    f.lTodosCodigos = oTodosCodigos->isChecked();
    f.cCodigo1 = oCodigo1->text();
    f.cCodigo2 = oCodigo2->text();
    f.lTodasSeries = oTodasSeries->isChecked();
    f.cSerie1 = oSerie1->currentText();
    f.cSerie2 = oSerie2->currentText();
    return f;
}

TFormScanRemesas::TFormScanRemesas(TPGconnection* oCon, QWidget* oPadre)
    : TForm(oPadre, TITULO, 760, 480), oCon_(oCon)
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 10));
    Colocar(new QLabel(QStringLiteral("Nº Remesa:")), 8, 8, 80, 26);
    oNumero = Colocar(new QLineEdit, 90, 8, 80, 26);
    Colocar(new QLabel(QStringLiteral("Fecha :")), 180, 8, 60, 26);
    oFecha = Colocar(new TDateEdit, 240, 8, 120, 26);
    Colocar(new QLabel(QStringLiteral("Tipo:")), 370, 8, 40, 26);
    oTipo = Colocar(new QComboBox, 410, 8, 170, 26);
    // Only the first letter of the chosen item is used as the filter. Index 0, "_TODOS_", adds no
    // filter.
    oTipo->addItems({QStringLiteral("_TODOS_"), QStringLiteral("R. Recibo sin aceptar"), QStringLiteral("H. Cheque"),
                     QStringLiteral("L. Letra/Rec. Aceptado"), QStringLiteral("P. Pagaré")});
    Colocar(new QLabel(QStringLiteral("Situación:")), 588, 8, 70, 26);
    oSituacion = Colocar(new QComboBox, 658, 8, 94, 26);
    oSituacion->addItems({QStringLiteral("_TODOS_"), QStringLiteral("R. Remesada"), QStringLiteral("D. Descontada")});
    oBrw = Colocar(new TBrowse, 8, 42, 744, 380);
    oBrw->AddColumn(QStringLiteral("Remesa"), QStringLiteral("nremesa"), 70, QStringLiteral("999,999"));
    // The kind's name in white on the kind's colour; "Remesada" in red,
    // "Descontada" in green.
    oBrw->AddColumn(QStringLiteral("Tipo"), QStringLiteral("tipo"), 150).bRol = [this](int nFila, int nRol) -> QVariant {
        // Rows outside aTipos_ get an empty value, so the grid's default look applies.
        if (nFila < 0 || nFila >= aTipos_.size())
            return {};
        return rolTipoCobro(aTipos_.at(nFila), nRol);
    };
    oBrw->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fechar"), 90);
    oBrw->AddColumn(QStringLiteral("Total Remesa"), QStringLiteral("totalrem"), 110, QStringLiteral("999,999,999.99"));
    oBrw->AddColumn(QStringLiteral("Situación"), QStringLiteral("sitrem"), 90).bRol = [this](int nFila,
                                                                                            int nRol) -> QVariant {
        // Only the text colour is set. "D" is green and any other letter red, matching the
        // "Descontada"/"Remesada" text built in cargar.
        if (nFila < 0 || nFila >= aSituaciones_.size() || nRol != Qt::ForegroundRole)
            return {};
        return aSituaciones_.at(nFila) == u"D" ? QColor(0, 128, 0) : QColor(255, 0, 0);
    };
    oBrw->AddColumn(QStringLiteral("C. Banco"), QStringLiteral("cbanco"), 90);
    oBrw->AddColumn(QStringLiteral("Nombre Banco"), QStringLiteral("nbanco"), 140);
    BotonAceptar(552, 436, 96, 32);
    BotonCancelar(656, 436, 96, 32);
    // Every change to a filter reruns the query at once.
    for (QComboBox* c : {oTipo, oSituacion})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { cargar(); });
    connect(oNumero, &QLineEdit::textChanged, this, [this] { cargar(); });
    connect(oFecha, &QLineEdit::textChanged, this, [this] { cargar(); });
    connect(oBrw, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
    // The dialog opens with the unfiltered list.
    cargar();
}

void TFormScanRemesas::cargar()
{
    // "WHERE true" lets each filter be appended with AND. Placeholders are numbered as their
    // values are added. Example: with a number and a type, the filters read "nremesa = $1" and
    // "upper(tipodoc) = $2".
    QString cSql = QStringLiteral("SELECT nremesa, tipodoc, fechar, totalrem, sitrem, cbanco, nbanco FROM remesa WHERE true");
    QList<TValor> aParams;
    if (!oNumero->text().trimmed().isEmpty()) {
        // Text that is not a number converts to 0 and so filters on remittance 0.
        aParams << TValor(oNumero->text().trimmed().toLongLong());
        cSql += QStringLiteral(" AND nremesa = $%1").arg(aParams.size());
    }
    // An empty or invalid date adds no date filter.
    if (oFecha->fecha().isValid()) {
        aParams << oFecha->fecha();
        cSql += QStringLiteral(" AND fechar = $%1").arg(aParams.size());
    }
    if (oTipo->currentIndex() > 0) {
        aParams << oTipo->currentText().left(1);
        cSql += QStringLiteral(" AND upper(tipodoc) = $%1").arg(aParams.size());
    }
    if (oSituacion->currentIndex() > 0) {
        aParams << oSituacion->currentText().left(1);
        cSql += QStringLiteral(" AND upper(sitrem) = $%1").arg(aParams.size());
    }
    cSql += QStringLiteral(" ORDER BY nremesa");
    QList<QVariantList> aFilas;
    // The row lists are cleared before the query, so a missing connection or a failed query shows
    // an empty grid rather than old rows.
    aNumeros_.clear();
    aTipos_.clear();
    aSituaciones_.clear();
    TQuery q(oCon_);
    if (oCon_ && q.Query(cSql, aParams))
        for (int i = 0; i < q.nRows(); ++i) {
            const QString cTipo = q.valor(i, 1).toTexto().trimmed().toUpper();
            QString cNombreTipo;
            // The name is the text after the first three characters of a TIPOS item starting with
            // the letter, and the last such item wins. An empty letter leaves the name empty.
            for (const QString& t : TMantRemesasCobro::TIPOS)
                if (t.startsWith(cTipo) && !cTipo.isEmpty())
                    cNombreTipo = t.mid(3);
            const QString cSit = q.valor(i, 4).toTexto().trimmed().toUpper();
            // These three lists share the grid's row order. nRemesa and the colour callbacks index
            // them by row.
            aNumeros_ << q.valor(i, 0).toDecimal().toLongLong();
            aTipos_ << cTipo;
            aSituaciones_ << cSit;
            aFilas << QVariantList{aNumeros_.last(),
                                   cNombreTipo,
                                   q.valor(i, 2).toFecha(),
                                   QVariant::fromValue(q.valor(i, 3).toDecimal()),
                                   cSit == u"D" ? QStringLiteral("Descontada") : QStringLiteral("Remesada"),
                                   q.valor(i, 5).toTexto().trimmed(),
                                   q.valor(i, 6).toTexto().trimmed()};
        }
    oBrw->setArray({"nremesa", "tipo", "fechar", "totalrem", "sitrem", "cbanco", "nbanco"}, aFilas);
}

// nAt is 1-based. No current row gives 0, which the DLG_SCAN handler treats as nothing picked.
qint64 TFormScanRemesas::nRemesa() const
{
    const int n = oBrw->nAt();
    return n > 0 && n <= aNumeros_.size() ? aNumeros_.at(n - 1) : 0;
}

TFormEligeRemesaGenera::TFormEligeRemesaGenera(const QStringList& aAcciones, QWidget* oPadre)
    : TForm(oPadre, TITULO, 420, 260)
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 11));
    oBrw = Colocar(new TBrowse, 8, 8, 404, 196);
    oBrw->AddColumn(QStringLiteral("Acción"), QStringLiteral("accion"), 380);
    QList<QVariantList> a;
    // One row per action, in the order given. The chooser's result is that row's 1-based position.
    for (const QString& c : aAcciones)
        a << QVariantList{c};
    oBrw->setArray({"accion"}, a);
    BotonAceptar(212, 216, 96, 32);
    BotonCancelar(316, 216, 96, 32);
    connect(oBrw, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
}

void INSTALARREMESASQT()
{
    // The "FRemesasCobro" menu action creates this panel on the page it opens.
    TFmenus::registrar(QStringLiteral("FRemesasCobro"), [](TFmenus& m) {
        RUNOPCION(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<TFormRemesasCobro>(p); });
    });
    REGISTRARDIALOGO(TMantRemesasCobro::DLG_SELEC, [](QVariantMap& d) {
        // Parented to the active window. The filter keys are written into d only on OK, and the
        // dialog's own result is returned.
        TFormSelecVtosRemesa f(d.value(QStringLiteral("series")).toStringList(), QApplication::activeWindow());
        const int n = f.Activate();
        if (n == IDOK) {
            const TMantRemesasCobro::TFiltro x = f.filtro();
            d[QStringLiteral("todasfechas")] = x.lTodasFechas;
            d[QStringLiteral("desde")] = x.dDesde;
            d[QStringLiteral("hasta")] = x.dHasta;
            d[QStringLiteral("todoscodigos")] = x.lTodosCodigos;
            d[QStringLiteral("codigo1")] = x.cCodigo1;
            d[QStringLiteral("codigo2")] = x.cCodigo2;
            d[QStringLiteral("todasseries")] = x.lTodasSeries;
            d[QStringLiteral("serie1")] = x.cSerie1;
            d[QStringLiteral("serie2")] = x.cSerie2;
        }
        return n;
    });
    REGISTRARDIALOGO(TMantRemesasCobro::DLG_SCAN, [](QVariantMap& d) {
        // Whatever the dialog returns, only OK with a picked number above 0 comes back as OK.
        // Anything else becomes IDCANCEL, so OnBuscar never sees a zero number with OK.
        TFormScanRemesas f(oP ? oP->oMySQL.get() : nullptr, QApplication::activeWindow());
        const int n = f.Activate();
        if (n == IDOK && f.nRemesa() > 0)
            d[QStringLiteral("nremesa")] = f.nRemesa();
        return n == IDOK && f.nRemesa() > 0 ? n : IDCANCEL;
    });
    REGISTRARDIALOGO(TMantRemesasCobro::DLG_ELIGE, [](QVariantMap& d) {
        const QStringList a = d.value(QStringLiteral("acciones")).toStringList();
        TFormEligeRemesaGenera f(a, QApplication::activeWindow());
        const int n = f.Activate();
        // The position is the chosen 1-based row. "texto" is that action's text, and value() gives
        // an empty string if the row is past the list.
        const int nFila = f.oBrw->nAt();
        if (n != IDOK || nFila < 1)
            return IDCANCEL;
        d[QStringLiteral("posicion")] = nFila;
        d[QStringLiteral("texto")] = a.value(nFila - 1);
        return n;
    });
}
