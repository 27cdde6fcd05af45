/*
 * Shows the chart of accounts in a grid and either maintains it or picks one account for another
 * screen. TFormContaPGC loads the chart with cargar() (with or without balances), turns it into
 * grid rows with llenar(), colours and sizes the rows through pintarFilas(), and keeps the typed
 * search in cTexto_, which reloadBrowse() runs again after every refill. The account buttons hand
 * their work to the chart object of oConta and then patch the grid and the loaded dataset rather
 * than reloading. TFormContaSaldoMes is a read-only window of one code's monthly amounts, and
 * INSTALARPLANCONTABLEQT registers both the menu option and the picker dialog.
 */
#include "accounting/forms/TFormContaPGC.h"

#include "accounting/TContaPGC.h"
#include "base/TInterfaz.h"
#include "db/TMarrayDataSet.h"
#include "db/TPGconnection.h"
#include "shell/TDatosemp.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "ui/TAnchoColumnas.h"
#include "ui/TBrowse.h"
#include "ui/TFuentes.h"
#include "ui/TInterfazQt.h"
#include "ui/TPintados.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const QString PICTURE = QStringLiteral("@Z 999,999,999.99");

// Numeric value of the leading number of a text (0 when it has none).
bool empiezaPorNumero(const QString& c)
{
    // Counts the leading digits: "430" and "43a" give true, while "Caja", "0" and "00" give false,
    // because a number worth zero is not taken as a code.
    qsizetype n = 0;
    while (n < c.size() && c.at(n).isDigit())
        ++n;
    // The prefix is only the leading run of digits, so "43 Clientes" is judged on "43" alone.
    return n > 0 && c.left(n).toLongLong() != 0;
}

} // namespace

bool SEEKONARRAYCC(TBrowse* oBrw, const QString& cTexto)
{
    // Blanks around the text are ignored on both kinds of search, and a blank text or a grid
    // without a source finds nothing.
    const QString c = cTexto.trimmed();
    TFuenteBrowse* f = oBrw ? oBrw->fuente() : nullptr;
    if (!f || c.isEmpty())
        return false;
    // A text that starts with a non-zero number matches codes by prefix: "43" stops at the first
    // code beginning with 43. Any other text matches the name case-insensitively anywhere in it,
    // so the indentation blanks that llenar() puts before each name do not get in the way.
    const bool lCodigo = empiezaPorNumero(c);
    const QString cMayus = c.toUpper();
    for (int i = 0; i < f->nFilas(); ++i) {
        const bool lVale = lCodigo ? f->valor(i, QStringLiteral("cconta")).toString().trimmed().startsWith(c)
                                   : f->valor(i, QStringLiteral("desconta")).toString().toUpper().contains(cMayus);
        if (lVale) {
            // Rows of the source are counted from 0, but the grid's positions start at 1.
            oBrw->GoTo(i + 1);
            return true;
        }
    }
    return false;
}

// ------------------------------------------------------------------ chart

TFormContaPGC::TFormContaPGC(TPGconnection* oCon, const TDatosemp& oEmp, bool lBuscar, const QString& cBuscar,
                             QWidget* oPadre)
    : TForm(oPadre, TITULO, 800, 600), oConta(oCon, oEmp), lBuscarcc(lBuscar), cBusca(cBuscar)
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 10));
    auto* oTitulo = new Ttitulo(this, TITULO, 46);
    oTitulo->setPane(QColor(79, 121, 151));
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI"), 16));
    oBuscando = Colocar(new QLabel, 8, 52, 784, 26);
    oBuscando->setToolTip(QStringLiteral("Buscando cuentas\nTeclee la cuenta o descripción para buscarla, si pulsa la "
                                         "tecla borrar hacia atrás, comenzará de nuevo en blanco."));
    oBuscando->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    oBrw = Colocar(new TBrowse, 8, 82, 784, 446);
    // Typed letters reach eventFilter() as search text.
    oBrw->lLetrasAPagina = false;
    oBrw->AddColumn(QStringLiteral("Cuenta"), QStringLiteral("cconta"), 100);
    oBrw->AddColumn(QStringLiteral("Descripción de la cuenta"), QStringLiteral("desconta"), 320);
    oBrw->AddColumn(QStringLiteral("Total DEBE"), QStringLiteral("tdebe"), 110, PICTURE, Qt::AlignRight | Qt::AlignVCenter);
    oBrw->AddColumn(QStringLiteral("Total HABER"), QStringLiteral("thaber"), 110, PICTURE, Qt::AlignRight | Qt::AlignVCenter);
    oBrw->AddColumn(QStringLiteral("SALDO"), QStringLiteral("tsaldo"), 110, PICTURE, Qt::AlignRight | Qt::AlignVCenter);
    oFontGrupos = FUENTE(QStringLiteral("Segoe UI Semibold"), 10);
    oFontLineas = FUENTE(QStringLiteral("Segoe UI"), 10);
    oFontCuentas = FUENTE(QStringLiteral("Trebuchet MS"), 10);
    // The colour rules read the row's code when the row is painted, so they can be set before any
    // data is loaded.
    pintarFilas();
    // Enter, Backspace and printable keys on the grid go through eventFilter() first.
    oBrw->installEventFilter(this);
    connect(oBrw, &QAbstractItemView::doubleClicked, this, [this] { selectCuenta(); });

    auto boton = [this](const QString& c, int nLeft, int nAncho) {
        return Colocar(new QPushButton(c), nLeft, 548, nAncho, 36);
    };
    oBtnNueva = boton(QStringLiteral("&Nueva"), 8, 84);
    oBtnModificar = boton(QStringLiteral("&Modificar"), 96, 94);
    oBtnBorrar = boton(QStringLiteral("&Borrar"), 194, 84);
    oBtnSaldos = boton(QStringLiteral("Ver Saldos"), 282, 96);
    oSwitch = Colocar(new QCheckBox(QStringLiteral("Grupos y Cuentas")), 388, 548, 160, 36);
    oBtnAceptar = boton(QStringLiteral("&Aceptar"), 556, 104);
    oBtnCancelar = boton(QStringLiteral("&Cancelar [Esc]"), 664, 128);
    // The buttons never take the focus, so the grid keeps it and typing goes on searching.
    for (QPushButton* b : {oBtnNueva, oBtnModificar, oBtnBorrar, oBtnSaldos, oBtnAceptar, oBtnCancelar}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    oSwitch->setFocusPolicy(Qt::NoFocus);
    connect(oBtnNueva, &QPushButton::clicked, this, &TFormContaPGC::nueva);
    connect(oBtnModificar, &QPushButton::clicked, this, &TFormContaPGC::modificar);
    connect(oBtnBorrar, &QPushButton::clicked, this, &TFormContaPGC::borrar);
    connect(oBtnSaldos, &QPushButton::clicked, this, &TFormContaPGC::verSaldos);
    connect(oBtnAceptar, &QPushButton::clicked, this, [this] { selectCuenta(); });
    connect(oBtnCancelar, &QPushButton::clicked, this, &TForm::reject);
    // Only a real click reaches this handler. The constructor and nueva() block the signal while
    // they set the box.
    connect(oSwitch, &QCheckBox::toggled, this, [this](bool l) {
        oSwitch->setText(l ? QStringLiteral("Grupos y Cuentas") : QStringLiteral("Sólo Cuentas"));
        showSoloCC(!l);
        oBrw->setFocus();
    });

    // Picker mode shows only accounts without balances and runs the caller's text as the first
    // search. lSaldos_ is set first because showSaldos() returns at once when asked for the state
    // it already has.
    if (lBuscarcc) {
        lSaldos_ = true; // so that turning them off takes effect
        showSaldos(false);
        const QSignalBlocker b(oSwitch);
        oSwitch->setChecked(false);
        oSwitch->setText(QStringLiteral("Sólo Cuentas"));
        // showSaldos(false) has already loaded the chart, so this only refills the grid with the
        // rows whose codes are longer than 4 characters.
        showSoloCC(true);
        // Appends cBusca to the empty search text, shows it in the label and places the grid on
        // its first match.
        teclear(cBusca);
    } else {
        const QSignalBlocker b(oSwitch);
        oSwitch->setChecked(true);
        lSoloCC_ = false;
        // lSaldos_ is still false here, so this call goes through and loads the chart with its
        // balances.
        showSaldos(true);
    }
    oBrw->setFocus();
}

TFormContaPGC::~TFormContaPGC()
{
    // The grid is a child widget and is destroyed after this body ends, so the filter is removed
    // now and its later events no longer reach this form.
    oBrw->removeEventFilter(this);
}

void TFormContaPGC::setPermiso(const QString& cPermiso)
{
    cPermiso_ = cPermiso.trimmed().toUpper();
    // "C" disables all three buttons, "M" disables only Nueva, and "N" disables Modificar and
    // Borrar. An empty letter or any other letter leaves all three enabled.
    oBtnNueva->setEnabled(cPermiso_ != u"C" && cPermiso_ != u"M");
    oBtnModificar->setEnabled(cPermiso_ != u"C" && cPermiso_ != u"N");
    oBtnBorrar->setEnabled(cPermiso_ != u"C" && cPermiso_ != u"N");
}

void TFormContaPGC::cargar(bool lConSaldos)
{
    if (lConSaldos) {
        WAITON(TEXTO_CARGANDO);
        // Replaces the dataset loaded before. The balances are those of the company's fiscal year
        // and take long enough to warrant the wait message.
        oMem_ = oConta.pgc().getSaldoPGC(oConta.ejercicioEmpresa);
        WAITOFF();
    } else {
        oMem_ = oConta.pgc().getCuentasPGC();
    }
}

void TFormContaPGC::llenar()
{
    QList<QVariantList> aFilas;
    if (oMem_) {
        const int pC = oMem_->fieldPos(QStringLiteral("cconta")), pD = oMem_->fieldPos(QStringLiteral("desconta")),
                  pDe = oMem_->fieldPos(QStringLiteral("tdebe")), pH = oMem_->fieldPos(QStringLiteral("thaber")),
                  pS = oMem_->fieldPos(QStringLiteral("tsaldo"));
        // Dataset records are counted from 1.
        for (int i = 1; i <= oMem_->RecCount(); ++i) {
            const QString c = oMem_->fieldGetFromRecno(pC, i).toTexto().trimmed();
            // In accounts-only mode, codes of up to 4 characters (the groups) are left out of the
            // grid, although they stay in oMem_.
            if (lSoloCC_ && c.size() <= 4)
                continue;
            const QString cNombre = oMem_->fieldGetFromRecno(pD, i).toTexto().trimmed();
            auto importe = [&](int p) {
                return QVariant::fromValue(oMem_->fieldGetFromRecno(p, i).toDecimal());
            };
            // Indented three blanks for every character of the code after the first.
            aFilas << QVariantList{c, QString(3 * qMax<qsizetype>(0, c.size() - 1), u' ') + cNombre,
                                   importe(pDe), importe(pH), importe(pS)};
        }
    }
    // With nothing loaded, the grid is set to an empty list of rows.
    oBrw->setArray({QStringLiteral("cconta"), QStringLiteral("desconta"), QStringLiteral("tdebe"),
                    QStringLiteral("thaber"), QStringLiteral("tsaldo")},
                   aFilas);
}

void TFormContaPGC::pintarFilas()
{
    // When the level of the accounts is not set (0 or less), it is taken as 9 characters.
    const int nNivel = oConta.p_nivelc > 0 ? oConta.p_nivelc : 9;
    auto codigo = [this](int nFila) {
        return oBrw->fuente() ? oBrw->fuente()->valor(nFila, QStringLiteral("cconta")).toString().trimmed() : QString();
    };
    for (int nCol = 0; nCol < oBrw->aCols().size(); ++nCol) {
        const QString cCargo = oBrw->aCols().at(nCol).cCargo;
        oBrw->aCols()[nCol].bRol = [this, codigo, nNivel, cCargo](int nFila, int nRol) -> QVariant {
            // The level comes from the length of the code: 1 for "4", 2 for "43", and so on.
            const qsizetype n = codigo(nFila).size();
            // Level 1 white on black, level 2 white on grey, every column.
            if (n == 1 || n == 2) {
                if (nRol == Qt::BackgroundRole)
                    return n == 1 ? QColor(0, 0, 0) : QColor(128, 128, 128);
                // On a level 1 or 2 row, a negative balance keeps the red it gets further down
                // instead of the white.
                if (nRol == Qt::ForegroundRole && !(cCargo == u"tsaldo" && saldoNegativo(nFila)))
                    return QColor(255, 255, 255);
            }
            // The code column keeps the accounts' font, the balance its own.
            if (nRol == Qt::FontRole && cCargo != u"cconta" && cCargo != u"tsaldo")
                return n == 3 || n == 4 ? oFontGrupos : oFontLineas;
            // Names at the account level (codes exactly nNivel long) are greyed, with an amber
            // colour when the row is selected.
            if (cCargo == u"desconta" && n == nNivel) {
                if (nRol == Qt::ForegroundRole)
                    return QColor(108, 116, 125);
                if (nRol == ROL_TEXTO_SELECCION)
                    return QColor(255, 193, 7);
            }
            if (cCargo == u"tsaldo") {
                const bool lNegativo = saldoNegativo(nFila);
                // Balances of codes longer than 2 characters are blue when 0 or more and red when
                // negative. On the dark level 1 and 2 rows, only negative balances get to this
                // point, and they are red.
                if (nRol == Qt::ForegroundRole && n > 2)
                    return lNegativo ? QColor(255, 0, 0) : QColor(79, 121, 151);
                if (nRol == Qt::ForegroundRole && lNegativo)
                    return QColor(255, 0, 0);
                if (nRol == ROL_TEXTO_SELECCION && lNegativo)
                    return QColor(255, 193, 7);
            }
            // An empty QVariant leaves the grid's default for that role.
            return {};
        };
    }
}

bool TFormContaPGC::saldoNegativo(int nFila) const
{
    // A row whose source has no balance column yields an invalid value here.
    return oBrw->fuente() && oBrw->fuente()->valor(nFila, QStringLiteral("tsaldo")).value<TDecimal>() < TDecimal(0);
}

void TFormContaPGC::reloadBrowse()
{
    llenar();
    oBrw->Refresh();
    // Placing the grid again on the current search keeps the user near what they typed after the
    // rows change.
    if (!cTexto_.isEmpty())
        SEEKONARRAYCC(oBrw, cTexto_);
}

void TFormContaPGC::showSaldos(bool l)
{
    if (l == lSaldos_)
        return;
    lSaldos_ = l;
    // Hiding the balances saves the grid's columns first. Showing them again restores that copy,
    // once one exists, before the balance columns are made visible.
    if (l && !stateObrw.isEmpty())
        oBrw->aCols() = stateObrw;
    else if (!l)
        stateObrw = oBrw->aCols();
    // Columns 2 to 4 are DEBE, HABER and SALDO, in the order the constructor added them.
    for (int i = 2; i < 5; ++i)
        oBrw->aCols()[i].lVisible = l;
    // The data is reloaded with or without balances to match, so the balances are queried only
    // while they are shown.
    cargar(l);
    reloadBrowse();
    oBrw->aplicarColumnas();
    // With balances, the sizing covers the code and balance columns; without them, the code column
    // is given 150.
    if (l)
        ADJUSTBROWSECOBPAG(oBrw, {QStringLiteral("cconta"), QStringLiteral("tsaldo")});
    else
        ADJUSTBROWSECOBPAG(oBrw, {QStringLiteral("cconta")}, {{QStringLiteral("cconta"), 150}});
    // The codes in the accounts' font, bold as the sizing made them.
    QFont f = oFontCuentas;
    f.setBold(true);
    oBrw->aCols()[0].oFuente = f;
    oBrw->viewport()->update();
}

void TFormContaPGC::showSoloCC(bool l)
{
    // llenar() reads this flag, so it is set before any reload.
    lSoloCC_ = l;
    if (!l)
        cargar(!lBuscarcc);
    else if (!oMem_)
        cargar(false);
    reloadBrowse();
}

QString TFormContaPGC::cuentaActual() const
{
    // nAt() is 1-based, and 0 means no current row, which gives an empty code.
    const int n = oBrw->nAt();
    return n > 0 && oBrw->fuente() ? oBrw->fuente()->valor(n - 1, QStringLiteral("cconta")).toString().trimmed()
                                   : QString();
}

QString TFormContaPGC::nombreActual() const
{
    const int n = oBrw->nAt();
    return n > 0 && oBrw->fuente() ? oBrw->fuente()->valor(n - 1, QStringLiteral("desconta")).toString().trimmed()
                                   : QString();
}

bool TFormContaPGC::selectCuenta()
{
    const QString c = cuentaActual();
    // The account is returned only when checkNivelCC() accepts its code; otherwise the form stays
    // open and the result is false.
    if (!oConta.pgc().checkNivelCC(c))
        return false;
    cBusca = c;
    // cBusca now holds the chosen code. Double-click, Aceptar and Enter all come here, in
    // maintenance mode too.
    done(IDOK);
    return true;
}

void TFormContaPGC::teclear(const QString& cTexto)
{
    // Backspace throws away the whole search rather than its last character, and the grid stays
    // where it is.
    if (cTexto == u"\b")
        cTexto_.clear();
    else
        cTexto_ += cTexto;
    oBuscando->setText(cTexto_);
    if (!cTexto_.trimmed().isEmpty())
        SEEKONARRAYCC(oBrw, cTexto_);
}

void TFormContaPGC::colocarEn(const QString& cCuenta)
{
    TFuenteBrowse* f = oBrw->fuente();
    for (int i = 0; f && i < f->nFilas(); ++i)
        if (f->valor(i, QStringLiteral("cconta")).toString().trimmed() == cCuenta) {
            oBrw->GoTo(i + 1);
            return;
        }
}

void TFormContaPGC::nueva()
{
    // Same guard as the permission buttons, so setPermiso() governs every way this method is
    // reached.
    if (!oBtnNueva->isEnabled())
        return;
    QString c;
    // On success, c holds the new account's code.
    if (!oConta.pgc().nuevaCuenta(c))
        return;
    {
        // Sets the box without firing its handler, which would reload the chart a second time.
        const QSignalBlocker b(oSwitch);
        oSwitch->setChecked(true);
        oSwitch->setText(QStringLiteral("Grupos y Cuentas"));
    }
    lSoloCC_ = false;
    // Groups and accounts are reloaded, so the new account appears in its place in the chart, and
    // the grid is then moved onto it.
    cargar(!lBuscarcc);
    reloadBrowse();
    colocarEn(c);
}

void TFormContaPGC::modificar()
{
    const QString c = cuentaActual();
    if (!oBtnModificar->isEnabled() || c.isEmpty())
        return;
    // The account's stored name is what the maintenance dialog starts with.
    QString cNombre = oConta.getDesconta(c);
    if (!oConta.pgc().modiCuenta(c, cNombre))
        return;
    // The grid's source is the row array that llenar() set, so the changed row is patched in place
    // instead of reloading the chart.
    auto* f = static_cast<TFuenteArray*>(oBrw->fuente());
    const int n = oBrw->nAt() - 1;
    // Column 1 is the name, indented the same way llenar() indents it, for example 18 blanks for a
    // 7-character code.
    f->filas()[n][1] = QString(3 * qMax<qsizetype>(0, c.size() - 1), u' ') + cNombre;
    // The loaded records are updated too, so a later refill from oMem_ shows the new name.
    if (oMem_)
        for (int i = 1; i <= oMem_->RecCount(); ++i)
            if (oMem_->fieldGetFromRecno(oMem_->fieldPos(QStringLiteral("cconta")), i).toTexto().trimmed() == c) {
                oMem_->goTo(i);
                oMem_->fieldPutByName(QStringLiteral("desconta"), cNombre);
            }
    oBrw->Refresh();
    oBrw->GoTo(n + 1);
}

void TFormContaPGC::borrar()
{
    const QString c = cuentaActual();
    if (!oBtnBorrar->isEnabled() || c.isEmpty())
        return;
    if (!oConta.pgc().delCuenta(c, oConta.getDesconta(c)))
        return;
    const int n = oBrw->nAt();
    auto* f = static_cast<TFuenteArray*>(oBrw->fuente());
    // Removes the deleted account's row from the grid; the chart is not reloaded.
    f->filas().removeAt(n - 1);
    if (oMem_)
        for (int i = oMem_->RecCount(); i >= 1; --i)
            if (oMem_->fieldGetFromRecno(oMem_->fieldPos(QStringLiteral("cconta")), i).toTexto().trimmed() == c)
                oMem_->Delete(i);
    oBrw->Refresh();
    // Stays on the row that moved into the gap. With 10 rows, deleting row 10 leaves 9 and goes to
    // row 9.
    oBrw->GoTo(qMin(n, oBrw->nLen()));
}

void TFormContaPGC::verSaldos()
{
    const QString c = cuentaActual();
    if (c.isEmpty() || !oP || !oP->oDatosEmp)
        return;
    // Takes the company data from oP, not from oConta, and waits until the window is closed.
    TFormContaSaldoMes f(oConta.oCon(), *oP->oDatosEmp, c, this);
    f.Activate();
}

bool TFormContaPGC::eventFilter(QObject* o, QEvent* e)
{
    if (o == oBrw && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            selectCuenta();
            return true;
        }
        if (k->key() == Qt::Key_Backspace) {
            teclear(QStringLiteral("\b"));
            return true;
        }
        const QString t = k->text();
        // Only printable characters typed without Ctrl or Alt go into the search. Other keys, such
        // as the arrows and paging keys, go on to the grid.
        if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            teclear(t);
            return true;
        }
    }
    return TForm::eventFilter(o, e);
}

// ------------------------------------------------------------------ monthly balances

TFormContaSaldoMes::TFormContaSaldoMes(TPGconnection* oCon, const TDatosemp& oEmp, const QString& cCodigo,
                                       QWidget* oPadre)
    : TForm(oPadre, QString(), 560, 560), cc(cCodigo.trimmed())
{
    // The year and the account are shown in the title bar and banner drawn on the form itself.
    setWindowTitle(QString());
    setFont(FUENTE(QStringLiteral("Segoe UI"), 10));
    // The year the browser shows (the current one when the company has none).
    TConta o(oCon, oEmp);
    auto* oTitulo = new Ttitulo(this, TITULO + o.ejercicioEmpresa, 46);
    oTitulo->setPane(QColor(79, 121, 151));
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI"), 15));
    oBanner = Colocar(new QLabel(cc + QStringLiteral(" - ") + o.getDesconta(cc)), 12, 54, 536, 28);
    oBanner->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 11));
    oBrw = Colocar(new TBrowse, 12, 88, 536, 368);
    // A display grid: it takes no focus and cannot be edited.
    oBrw->setFocusPolicy(Qt::NoFocus);
    oBrw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrw->AddColumn(QString(), QStringLiteral("mes"), 170);
    oBrw->AddColumn(QStringLiteral("DEBE "), QStringLiteral("debe"), 120, PICTURE, Qt::AlignRight | Qt::AlignVCenter);
    oBrw->AddColumn(QStringLiteral("HABER "), QStringLiteral("haber"), 120, PICTURE, Qt::AlignRight | Qt::AlignVCenter);
    oBrw->AddColumn(QStringLiteral("SALDO "), QStringLiteral("saldo"), 120, PICTURE, Qt::AlignRight | Qt::AlignVCenter);

    TContaSaldoMes s(oCon, o.ejercicioEmpresa, o.p_nivelc);
    s.cc = cc;
    // getArraySaldosMes() gives the rows, and calculaFooter() adds up the debit and credit totals
    // for the footer.
    aFilas = s.getArraySaldosMes();
    TContaSaldoMes::calculaFooter(aFilas, nTotalDebe, nTotalHaber);
    QList<QVariantList> a;
    for (const TFilaSaldoMes& f : aFilas)
        a << QVariantList{f.cTexto, QVariant::fromValue(f.nDebe), QVariant::fromValue(f.nHaber),
                          QVariant::fromValue(f.nSaldo)};
    oBrw->setArray({QStringLiteral("mes"), QStringLiteral("debe"), QStringLiteral("haber"), QStringLiteral("saldo")}, a);
    oBrw->Refresh();
    oBrw->aplicarColumnas();

    auto pie = [this](int nLeft, const TDecimal& n) {
        auto* l = Colocar(new QLabel(TEXTOCELDA(QVariant::fromValue(n), QStringLiteral("999,999,999.99"))), nLeft, 460,
                          120, 26);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
        return l;
    };
    // The totals are printed below the DEBE and HABER columns.
    oPieDebe = pie(190, nTotalDebe);
    oPieHaber = pie(310, nTotalHaber);
    auto* b = Colocar(new TFlatBtnCancelar, 434, 506, 114, 38);
    b->setText(QStringLiteral("&Salir"));
}

int TFormContaSaldoMes::Activate()
{
    // With a blank code, nothing is shown and the caller gets IDCANCEL.
    if (cc.isEmpty())
        return IDCANCEL;
    return TForm::Activate();
}

// ------------------------------------------------------------------ program

void INSTALARPLANCONTABLEQT()
{
    TFmenus::registrar(QStringLiteral("FplanContable"), [](TFmenus& m) {
        // With no connection or no company loaded, the option does nothing.
        if (!oP || !oP->oMySQL || !oP->oDatosEmp)
            return;
        // Maintenance mode: groups and accounts with balances, with the buttons set by the menu
        // option's permission.
        TFormContaPGC f(oP->oMySQL.get(), *oP->oDatosEmp, false, QString(), QApplication::activeWindow());
        f.setPermiso(m.cPermiso());
        f.Activate();
    });
    REGISTRARDIALOGO(DLG_ELEGIR_CUENTA, [](QVariantMap& datos) {
        if (!oP || !oP->oMySQL || !oP->oDatosEmp)
            return IDCANCEL;
        TFormContaPGC f(oP->oMySQL.get(), *oP->oDatosEmp, true, datos.value(QStringLiteral("busca")).toString(),
                        QApplication::activeWindow());
        // Picking an account from another screen edits the chart with the
        // rights of the chart's own option; without that option, it only picks.
        if (oP->oModulos) {
            const QString cAccion = QStringLiteral("FplanContable");
            f.setPermiso(oP->oModulos->isAccionPermitida(cAccion) ? oP->oModulos->letraAccion(cAccion)
                                                                 : QStringLiteral("C"));
        }
        // The chosen code goes back to the caller as "cuenta" only when the form closes with IDOK.
        const int n = f.Activate();
        if (n == IDOK)
            datos.insert(QStringLiteral("cuenta"), f.cBusca);
        return n;
    });
}
