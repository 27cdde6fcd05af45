/*
 * A dialog that runs a TSyncWebshop (oSync) between the local company connection and the shop's
 * connection. The radio buttons set the direction, the check boxes choose which parts go
 * (articles, photos, features, families, customers), and the list shows the families held in
 * oSync.aToEncode. That list is replaced through the double-click pick list
 * TFormScanMiniFamiliasExluir. The settings are loaded when the dialog is built and saved after
 * each family choice and when it is destroyed. sincronizar runs the whole transfer in one call,
 * with the controls disabled and a progress callback feeding the label and the bar.
 */
#include "exchange/forms/TFormSyncWebshop.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "shell/TPublic.h"
#include "ui/TFinForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A button never narrower than its caption.
void anchoTextoSync(QPushButton* b) { b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 32); }

// Only the first matching prefix is removed, and only at the start: "tienda_demo" gives "demo",
// while "demo_tienda_x" stays as it is.
QString sinPrefijoEsquema(const QString& c)
{
    for (const char* p : {"empresa_", "tienda_"})
        if (c.startsWith(QString::fromLatin1(p)))
            return c.mid(int(qstrlen(p)));
    return c;
}

} // namespace

// ---------------------------------------------------------------- pick list

TFormScanMiniFamiliasExluir::~TFormScanMiniFamiliasExluir()
{
    FINFORM(this);
}

// Lists each family's code and description; a double-click marks or unmarks a row, and "Aceptar"
// accepts the dialog.
TFormScanMiniFamiliasExluir::TFormScanMiniFamiliasExluir(const QList<QPair<QString, QString>>& aFamilias,
                                                         QWidget* oParent)
    : QDialog(oParent)
{
    setWindowTitle(CABECERA);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(CABECERA, this));
    oBrw = new QTableWidget(int(aFamilias.size()), 2, this);
    oBrw->setHorizontalHeaderLabels({QStringLiteral("FAMILIA"), QStringLiteral("Descripción")});
    oBrw->verticalHeader()->hide();
    oBrw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Marking lives in each item's UserRole flag, not in Qt's selection, so selection is turned
    // off.
    oBrw->setSelectionMode(QAbstractItemView::NoSelection);
    oBrw->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < aFamilias.size(); ++i) {
        oBrw->setItem(i, 0, new QTableWidgetItem(aFamilias[i].first));
        oBrw->setItem(i, 1, new QTableWidgetItem(aFamilias[i].second));
    }
    l->addWidget(oBrw);
    l->addWidget(new QLabel(AYUDA, this));
    auto* b = new QHBoxLayout;
    oAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    auto* oCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    b->addStretch();
    b->addWidget(oAceptar);
    b->addWidget(oCancelar);
    l->addLayout(b);
    connect(oBrw, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { alternar(r); });
    connect(oAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(oCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 420);
}

// Flips the flag on both cells of the row and paints them amber when marked or white when not;
// seleccionadas reads only column 0's flag.
void TFormScanMiniFamiliasExluir::alternar(int nFila)
{
    QTableWidgetItem* i = oBrw->item(nFila, 0);
    if (!i)
        return;
    const bool l = !i->data(Qt::UserRole).toBool();
    for (int c = 0; c < 2; ++c) {
        oBrw->item(nFila, c)->setData(Qt::UserRole, l);
        oBrw->item(nFila, c)->setBackground(l ? QColor(255, 220, 120) : QColor(Qt::white));
    }
}

// Returns the marked rows in table order as (code, description) pairs. Rows start unmarked, so if
// nothing is double-clicked the result is empty.
QList<QPair<QString, QString>> TFormScanMiniFamiliasExluir::seleccionadas() const
{
    QList<QPair<QString, QString>> a;
    for (int r = 0; r < oBrw->rowCount(); ++r)
        if (oBrw->item(r, 0)->data(Qt::UserRole).toBool())
            a.append({oBrw->item(r, 0)->text(), oBrw->item(r, 1)->text()});
    return a;
}

// ---------------------------------------------------------------- window

TFormSyncWebshop::TFormSyncWebshop(TPGconnection* oLocal, TPGconnection* oTienda, TPublic* p, QWidget* oParent)
    : QDialog(oParent), oSync(oLocal, oTienda), p_(p)
{
    setWindowTitle(TITULO);
    auto* l = new QVBoxLayout(this);
    auto* oTit = new QLabel(TITULO, this);
    QFont f = oTit->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    oTit->setFont(f);
    l->addWidget(oTit);

    auto* gDir = new QGroupBox(this);
    auto* lDir = new QHBoxLayout(gDir);
    oSubir = new QRadioButton(QStringLiteral("Subir datos"), gDir);
    oBajar = new QRadioButton(QStringLiteral("Bajar datos"), gDir);
    // Upload is the default direction.
    oSubir->setChecked(true);
    lDir->addWidget(oSubir);
    lDir->addWidget(oBajar);
    auto* lEt = new QVBoxLayout;
    oLblDestino = new QLabel(gDir);
    oLblOrigen = new QLabel(gDir);
    lEt->addWidget(oLblDestino);
    lEt->addWidget(oLblOrigen);
    lDir->addLayout(lEt, 1);
    l->addWidget(gDir);

    auto* gArt = new QGroupBox(this);
    auto* lArt = new QVBoxLayout(gArt);
    oArticuloCompleto = new QCheckBox(QStringLiteral("Sincronizar Ficha del Artículo Completa"), gArt);
    oArticuloCompleto->setChecked(true);
    lArt->addWidget(oArticuloCompleto);
    auto* lCuatro = new QHBoxLayout;
    oArticulos = new QCheckBox(QStringLiteral("Artículos"), gArt);
    oFotos = new QCheckBox(QStringLiteral("Fotos"), gArt);
    oTextos = new QCheckBox(QStringLiteral("Características"), gArt);
    oFamilias = new QCheckBox(QStringLiteral("Familias"), gArt);
    for (QCheckBox* c : {oArticulos, oFotos, oTextos, oFamilias})
        lCuatro->addWidget(c);
    lArt->addLayout(lCuatro);
    oClienteCompleto = new QCheckBox(QStringLiteral("Sincronizar Ficha del Cliente Completa"), gArt);
    oClienteCompleto->setChecked(true);
    lArt->addWidget(oClienteCompleto);
    l->addWidget(gArt);

    auto* gFam = new QGroupBox(QStringLiteral("Familias que no se envían"), this);
    auto* lFam = new QHBoxLayout(gFam);
    oListaFam = new QListWidget(gFam);
    lFam->addWidget(oListaFam, 1);
    oBtnSeleccionar = new QPushButton(QStringLiteral("Seleccionar"), gFam);
    lFam->addWidget(oBtnSeleccionar, 0, Qt::AlignTop);
    l->addWidget(gFam, 1);

    oLblTabla = new QLabel(this);
    oBarra = new QProgressBar(this);
    l->addWidget(oLblTabla);
    l->addWidget(oBarra);
    auto* lBot = new QHBoxLayout;
    oBtnSAT = new QPushButton(QStringLiteral("SAT"), this);
    // The SAT button is shown only when p_ is given and its lTecnico is set.
    oBtnSAT->setVisible(p_ && p_->lTecnico);
    oBtnSincronizar = new QPushButton(QStringLiteral("Sincronizar"), this);
    oBtnSalir = new QPushButton(QStringLiteral("Salir"), this);
    for (QPushButton* b : {oBtnSeleccionar, oBtnSAT, oBtnSincronizar, oBtnSalir})
        anchoTextoSync(b);
    lBot->addWidget(oBtnSAT);
    lBot->addStretch();
    lBot->addWidget(oBtnSincronizar);
    lBot->addWidget(oBtnSalir);
    l->addLayout(lBot);

    // Order matters here: the four boxes follow the "complete" box first, loadIni fills aToEncode
    // before cargarLista shows it, and the labels then show the direction that is set.
    cambiaArticuloCompleto();
    oSync.loadIni();
    cargarLista();
    checkDireccionSincronizacion();

    connect(oBajar, &QRadioButton::toggled, this, [this](bool lBajar) {
        // When download is refused, Subir is checked again with oBajar's signals blocked, so
        // oBajar turning off does not re-enter this slot, and the labels are then redrawn once for
        // upload.
        if (lBajar && !TSyncWebshop::permisoBajada(p_)) {
            const QSignalBlocker b(oBajar);
            oSubir->setChecked(true);
        }
        checkDireccionSincronizacion();
    });
    connect(oArticuloCompleto, &QCheckBox::toggled, this, [this] { cambiaArticuloCompleto(); });
    connect(oBtnSeleccionar, &QPushButton::clicked, this, [this] { seleccionarFamilias(); });
    connect(oBtnSincronizar, &QPushButton::clicked, this, [this] { sincronizar(); });
    connect(oBtnSalir, &QPushButton::clicked, this, &QDialog::accept);
    connect(oBtnSAT, &QPushButton::clicked, this, [this] {
        // Imports the customers' web keys and then their emails, changing the wait message between
        // the two steps.
        WAITON(QStringLiteral("Actualizando clave web clientes en la empresa"));
        oSync.importaClaveWeb();
        WAITON(QStringLiteral("Actualizando email web clientes en la empresa"));
        oSync.importaEmail();
        WAITOFF();
    });
    resize(620, 560);
}

TFormSyncWebshop::~TFormSyncWebshop()
{
    FINFORM(this);
    // Saving on destruction keeps the dialog's choices for the next time it opens.
    oSync.saveIni();
}

void TFormSyncWebshop::cambiaArticuloCompleto()
{
    // Checking the "complete" box checks and locks all four detail boxes; unchecking it clears all
    // four and unlocks them.
    const bool l = oArticuloCompleto->isChecked();
    for (QCheckBox* c : {oArticulos, oFotos, oTextos, oFamilias}) {
        c->setChecked(l);
        c->setEnabled(!l);
    }
}

void TFormSyncWebshop::checkDireccionSincronizacion()
{
    // The direction is pushed into oSync before isSubir and the connections are read, so the
    // labels always match oSync.
    if (oSubir->isChecked())
        oSync.setSubirDatos();
    else
        oSync.setBajarDatos();
    const bool s = oSync.isSubir();
    auto esquema = [](TPGconnection* c) {
        // The label shows the connection's database name in upper case without its prefix, so
        // "tienda_demo" appears as "[ DEMO ]"; a missing connection shows "[  ]".
        return QStringLiteral("[ ") + sinPrefijoEsquema(c ? c->cDatabase() : QString()).toUpper() + QStringLiteral(" ]");
    };
    oLblDestino->setText((s ? QStringLiteral("Sincronizar Tienda Web ") : QStringLiteral("Sincronizar empresa local "))
                         + esquema(oSync.oConDestino()));
    oLblOrigen->setText((s ? QStringLiteral("Desde empresa local ") : QStringLiteral("Desde Tienda Web "))
                        + esquema(oSync.oConOrigen()));
}

void TFormSyncWebshop::cargarLista()
{
    oListaFam->clear();
    // Only the descriptions are listed.
    for (const auto& p : oSync.aToEncode)
        oListaFam->addItem(p.second);
}

void TFormSyncWebshop::seleccionarFamilias()
{
    // The families come from the source side; when there are none, a message is shown and the pick
    // list never opens.
    const auto aFam = oSync.familiasOrigen();
    if (aFam.isEmpty()) {
        MSGALERT(TSyncWebshop::MSG_SIN_FAMILIAS, TITULO_ATENCION);
        return;
    }
    TFormScanMiniFamiliasExluir d(aFam, this);
    // When the bElegir hook is set, it replaces the modal exec.
    const bool lOk = bElegir ? bElegir(d) : d.exec() == QDialog::Accepted;
    if (!lOk)
        return;
    // The marked families replace the whole exclusion list. Saving and then reloading makes the
    // list show what the settings actually hold.
    oSync.aToEncode = d.seleccionadas();
    oSync.saveIni();
    oSync.loadIni();
    cargarLista();
}

void TFormSyncWebshop::sincronizar()
{
    // The transfer runs in this call, so the controls stay disabled until it returns.
    for (QWidget* w : std::initializer_list<QWidget*>{oBtnSincronizar, oBtnSalir, oSubir, oBajar, oArticuloCompleto,
                                                      oArticulos, oFotos, oTextos, oFamilias, oClienteCompleto,
                                                      oBtnSeleccionar})
        w->setEnabled(false);
    oLblTabla->clear();
    oBarra->setValue(0);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QElapsedTimer t;
    t.start();
    oSync.lArticulos = oArticulos->isChecked();
    oSync.lFotos = oFotos->isChecked();
    oSync.lTextos = oTextos->isChecked();
    oSync.lFamilias = oFamilias->isChecked();
    oSync.lClientes = oClienteCompleto->isChecked();
    oSync.bProgreso = [this](const QString& cTabla, qint64 v, qint64 m) {
        oLblTabla->setText(cTabla);
        // The maximum is at least 1, because a range of 0..0 would turn the bar into a busy
        // indicator; m=0 with v=0 shows an empty bar over 0..1.
        oBarra->setMaximum(int(qMax<qint64>(1, m)));
        oBarra->setValue(int(v));
    };
    const bool lOk = oSync.sincronizar();
    QApplication::restoreOverrideCursor();
    for (QWidget* w : std::initializer_list<QWidget*>{oBtnSincronizar, oBtnSalir, oSubir, oBajar, oArticuloCompleto,
                                                      oClienteCompleto, oBtnSeleccionar})
        w->setEnabled(true);
    // The four detail boxes are locked or unlocked again to follow the "complete" box, without
    // changing whether they are checked.
    for (QCheckBox* c : {oArticulos, oFotos, oTextos, oFamilias})
        c->setEnabled(!oArticuloCompleto->isChecked());
    // Success reports the elapsed time, and failure reports oSync's error text.
    if (lOk)
        MSGINFO(TSyncWebshop::MSG_FIN + TSyncWebshop::textoTiempo(t.elapsed()), TSyncWebshop::TITULO_FIN);
    else
        MSGSTOP(TSyncWebshop::MSG_ERROR + oSync.cError(), TITULO_ATENCION);
}
