// Companions of the touch sale screens.
#include "pos/forms/TFormRestCompaneros.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "masterdata/forms/TFormNewCliTACTIL.h"
#include "pos/TMantEtiquetaTACTIL.h"
#include "pos/TMantRestauracion.h"
#include "pos/TPantallaTPV.h"
#include "pos/forms/TFormCobros.h"
#include "pos/forms/TFormPesadas.h"
#include "reports/forms/TFormChart.h"
#include "pos/forms/TFormRestauracion.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TInterfazQt.h"
#include "ui/TTeclados.h"
#include "ui/TVelos.h"

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTabBar>

namespace {

// Applied to whole dialogs, so every QPushButton in them gets the grey face that turns blue while
// pressed.
const QString kEstilo = QStringLiteral(
    "QPushButton{background:#EAEBE9;border:1px solid #808080;border-radius:4px;font:bold 11pt 'Arial';}"
    "QPushButton:pressed{background:#3c78d8;color:white;}");

// The company's connection, or null when oP or its connection is missing; cargar() checks it
// before querying.
TPGconnection* empresa()
{
    return oP && oP->oMySQL ? oP->oMySQL.get() : nullptr;
}

QWidget* padre()
{
    // The active sale screen when there is one, otherwise the application's active window, which
    // may also be null.
    if (TFormRestauracion::oActiva)
        return TFormRestauracion::oActiva;
    return QApplication::activeWindow();
}

} // namespace

// ----------------------------------------------------------- Otras Opciones

TFormRestOtros::TFormRestOtros(bool lBascula, bool lTecnico, std::function<bool(const QString&)> bCheck,
                               QWidget* oPadre)
    : TForm(oPadre, QStringLiteral("Otras Opciones"), 640, 430), bCheck_(std::move(bCheck))
{
    setStyleSheet(kEstilo);
    auto* t = Colocar(new QLabel(QStringLiteral("Elija una opción")), 10, 4, 620, 34);
    t->setStyleSheet(QStringLiteral("font:bold 16pt 'Arial';"));
    t->setAlignment(Qt::AlignCenter);
    auto* g1 = Colocar(new QLabel(QStringLiteral("   Informes, estadísticas y otros")), 10, 42, 620, 22);
    auto* g2 = Colocar(new QLabel(QStringLiteral("   Opciones de la caja")), 10, 262, 620, 22);
    for (QLabel* l : {g1, g2})
        l->setStyleSheet(QStringLiteral("background:#C74C14;color:white;font:bold 11pt 'Arial';"));
    // Group one gets the label option only with a scale and the orders option only for a
    // technician.
    QStringList a1{OTR_VENTAS, OTR_GRAFICAS, OTR_BOTONES, OTR_TICKETS, OTR_ENVIAR};
    if (lBascula)
        a1 << OTR_ETIQUETA;
    if (lTecnico)
        a1 << OTR_PEDIDOS;
    const QStringList a2{OTR_PRECIOS, OTR_MOVCAJA, OTR_VERX, OTR_Z, OTR_SALIR, OTR_VOLVER};
    // Lays the options out in three columns 208 px apart and rows 64 px apart; for example i=4
    // goes to x=218 and y=nTop+64. Group one has at most seven options, so it stays in three rows
    // above the second heading at 262.
    auto poner = [this](const QStringList& a, int nTop) {
        for (int i = 0; i < a.size(); ++i) {
            auto* b = Colocar(new QPushButton(a[i]), 10 + (i % 3) * 208, nTop + (i / 3) * 64, 204, 60);
            b->setFocusPolicy(Qt::NoFocus);
            aBotones << b;
            const QString c = a[i];
            connect(b, &QPushButton::clicked, this, [this, c] {
                // Volver closes with no choice. Any other option with a permission name is checked
                // through bCheck_; a refusal leaves the dialog open. Otherwise the caption is
                // stored and the dialog accepted.
                if (c == OTR_VOLVER) {
                    reject();
                    return;
                }
                const QString cCargo = cargo(c);
                if (!cCargo.isEmpty() && bCheck_ && !bCheck_(cCargo))
                    return;
                cElegida = c;
                accept();
            });
        }
    };
    poner(a1, 68);
    poner(a2, 288);
}

QPushButton* TFormRestOtros::boton(const QString& cCaption) const
{
    // The first button whose caption matches, or null when none does.
    for (QPushButton* b : aBotones)
        if (b->text() == cCaption)
            return b;
    return nullptr;
}

QString TFormRestOtros::cargo(const QString& c)
{
    // Options missing from the table (buttons, tickets, label, orders, back) get "" and skip the
    // permission check; ventas, gráficas and enviar share one permission.
    static const QHash<QString, QString> m{{OTR_SALIR, "botonotrossalir"},    {OTR_VENTAS, "botonotrosinformes"},
                                           {OTR_GRAFICAS, "botonotrosinformes"}, {OTR_PRECIOS, "botonotrosprecio"},
                                           {OTR_MOVCAJA, "botonotrosmovcaja"},  {OTR_VERX, "botonotrosx"},
                                           {OTR_Z, "botonotrosz"},              {OTR_ENVIAR, "botonotrosinformes"}};
    return m.value(c);
}

QString ELEGIROTROS(bool lBascula, bool lTecnico, QWidget* oPadre, std::function<bool(const QString&)> bCheck)
{
    TFormRestOtros f(lBascula, lTecnico, std::move(bCheck), oPadre);
    // The chosen caption, or "" when the dialog was cancelled.
    return f.Activate() == IDOK ? f.cElegida : QString();
}

// ------------------------------------------------------- maintenance panel

TFormPanelIzqPVP::TFormPanelIzqPVP(const QString& cTitulo, const QString& cSalir, int nModo, QWidget* oPadre)
    : TForm(oPadre, QStringLiteral("Modo mantenimiento"), 420, 330)
{
    // A frameless tool window that stays on top, so it can sit over the sale screen without taking
    // its place.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    setStyleSheet(kEstilo + QStringLiteral("TFormPanelIzqPVP{background:#FFF8DC;border:2px solid #C74C14;}"));
    oLblTitulo = Colocar(new QLabel, 10, 10, 400, 120);
    oLblTitulo->setAlignment(Qt::AlignCenter);
    oLblTitulo->setStyleSheet(QStringLiteral("color:#C74C14;"));
    QFont f(QStringLiteral("Arial"), 12);
    f.setBold(true);
    oLblTitulo->setFont(f);
    // The title is wrapped to the label's inner width, less 4 px of margin.
    oLblTitulo->setText(PARTIRTEXTO(cTitulo, f, oLblTitulo->contentsRect().width() - 4));
    oBtnSalir = Colocar(new QPushButton(cSalir), 10, 140, 400, 70);
    oBtnSalir->setFocusPolicy(Qt::NoFocus);
    connect(oBtnSalir, &QPushButton::clicked, this, &TForm::accept);
    // Only mode 3 gets the key that restores the articles' order.
    if (nModo == 3) {
        oBtnRestaurar = Colocar(new QPushButton, 10, 220, 400, 90);
        oBtnRestaurar->setFocusPolicy(Qt::NoFocus);
        oBtnRestaurar->setAccessibleName(MSG_BOTON_RESTAURAR_ORDEN);
        ROTULAR(oBtnRestaurar, MSG_BOTON_RESTAURAR_ORDEN, QFont(QStringLiteral("Arial"), 10), QStringLiteral("black"));
        connect(oBtnRestaurar, &QPushButton::clicked, this, &TFormPanelIzqPVP::restaurar);
    }
}

void TFormPanelIzqPVP::restaurar()
{
    // Needs a confirmation and an active sale screen with a family manager. After the selected
    // family's order is reset, its articles are loaded again so the buttons show the new order;
    // any failure ends with the same message.
    if (!MSGNOYES(MSG_RESTAURAR_ORDEN, QStringLiteral("Decida qué hacer")))
        return;
    TFormRestauracion* f = TFormRestauracion::oActiva;
    if (!f || !f->oGestFam) {
        MSGSTOP(MSG_NO_RESETEAR);
        return;
    }
    TGestionBtnArt& a = f->oGestFam->oGestArt;
    if (!a.oPosicion.resetOrdenFamilia(a.FamiliaSelect)) {
        MSGSTOP(MSG_NO_RESETEAR);
        return;
    }
    a.loadAArticulo(a.FamiliaSelect);
}

void TFormPanelIzqPVP::keyReleaseEvent(QKeyEvent* e)
{
    // Keys typed on the panel go to the sale's keypad.
    TFormRestauracion* f = TFormRestauracion::oActiva;
    // Only non-repeating keys that produce text, other than Esc, are forwarded: the first
    // character, plus whether it was Return or Enter. Arrows, Esc and the like keep TForm's own
    // handling.
    if (f && f->oMant && !e->isAutoRepeat() && !e->text().isEmpty() && e->key() != Qt::Key_Escape)
        f->oMant->leeTecla(e->text().at(0), e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
    else
        TForm::keyReleaseEvent(e);
}

// ------------------------------------------------------------ price dialog

TFormCambiaPvpTACTIL::TFormCambiaPvpTACTIL(Uso nUso_, const QString& cDescripcion, const TDecimal& nActual,
                                           QWidget* oPadre)
    : TForm(oPadre,
            nUso_ == Uso::Pesada
                ? QStringLiteral("Cambio de Precio de Artículo antes de la pesada, SÓLO para esta venta")
                : (nUso_ == Uso::Etiqueta ? QStringLiteral("Cambio de Precio de Artículo SÓLO para esta etiqueta")
                                          : QStringLiteral("CAMBIO DE PRECIOS")),
            640, 440),
      nUso(nUso_)
{
    auto* h = Colocar(new QLabel(QStringLiteral("CAMBIO DE PRECIOS")), 10, 6, 300, 30);
    h->setStyleSheet(QStringLiteral("font:bold 16pt 'Arial';color:#C74C14;"));
    auto* d = Colocar(new QLabel(cDescripcion), 10, 44, 300, 40);
    d->setWordWrap(true);
    d->setStyleSheet(QStringLiteral("font:bold 11pt 'Arial';"));
    Colocar(new QLabel(QStringLiteral("Precio actual del producto")), 10, 92, 300, 22);
    // The current price is shown in the same mask as the sale screen, without its padding.
    oLblActual = Colocar(new QLabel(TRANSFORMNUM(nActual, QStringLiteral("999,999.99")).trimmed()), 10, 116, 300, 40);
    oLblActual->setStyleSheet(QStringLiteral("background:black;color:#7CFC00;font:bold 18pt 'Arial';"));
    oLblActual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString cCambiar = nUso == Uso::Pesada   ? QStringLiteral("Cambiar PVP SÓLO para esta pesada")
                             : nUso == Uso::Etiqueta ? QStringLiteral("Cambiar PVP SÓLO para esta etiqueta")
                                                     : QStringLiteral("Cambiar por este nuevo PVP");
    Colocar(new QLabel(cCambiar), 10, 170, 300, 22);
    oGetPrecio = Colocar(new QLineEdit, 10, 194, 300, 44);
    oGetPrecio->setMaxLength(7);
    // A price: up to six whole digits and two decimals.
    oGetPrecio->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,6}([.,]\\d{0,2})?$")), oGetPrecio));
    oGetPrecio->setAlignment(Qt::AlignRight);
    oGetPrecio->setStyleSheet(QStringLiteral("font:bold 18pt 'Arial';"));
    // The touch keypad types into the price box through oEditForce.
    auto* k = Colocar(new TtecladoCobros(this), 330, 6, 290, 346);
    k->oEditForce = oGetPrecio;
    auto* a = BotonAceptar(10, 360, 145, 60);
    auto* c = BotonCancelar(165, 360, 145, 60);
    for (QPushButton* b : {a, c})
        b->setStyleSheet(kEstilo);
}

TDecimal TFormCambiaPvpTACTIL::nuevoPrecio() const
{
    // For example "12,5" becomes "12.5". The weighing and label callers turn an empty box into a
    // cancel before calling this.
    return TDecimal::val(oGetPrecio->text().trimmed().replace(u',', u'.'));
}

// ---------------------------------------------------------- customer search

TFormScanCliTACTIL::TFormScanCliTACTIL(QWidget* oPadre) : TForm(oPadre, QStringLiteral("Buscar cliente"), 1024, 740)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(kEstilo);
    auto* h = Colocar(new QLabel(QStringLiteral("Buscar cliente")), 10, 2, 400, 42);
    h->setStyleSheet(QStringLiteral("font:bold 18pt 'Arial';color:#C74C14;"));
    oLblCuenta = Colocar(new QLabel, 420, 10, 300, 28);
    oTabs = Colocar(new QTabBar, 10, 46, 1004, 40);
    oTabs->setExpanding(true);
    oTabs->setUsesScrollButtons(false);
    oTabs->setFocusPolicy(Qt::NoFocus);
    // Builds the tabs A to Z, with Ñ inserted right after N, which makes 27 tabs.
    for (QChar c = u'A'; c <= u'Z'; c = QChar(c.unicode() + 1)) {
        oTabs->addTab(QString(c));
        if (c == u'N')
            oTabs->addTab(QStringLiteral("Ñ"));
    }
    connect(oTabs, &QTabBar::tabBarClicked, this, [this](int i) { irALetra(oTabs->tabText(i)); });
    oBrw = Colocar(new TBrowse, 10, 92, 900, 540);
    oBrw->AddColumn(QStringLiteral("Código"), QStringLiteral("codigoc"), 120);
    oBrw->AddColumn(QStringLiteral("Nombre"), QStringLiteral("rsocialc"), 400);
    oBrw->AddColumn(QStringLiteral("Dirección"), QStringLiteral("direccic"), 360);
    oBrw->verticalHeader()->setDefaultSectionSize(30);
    oBrw->setAlternatingRowColors(true);
    // Double-clicking a row accepts it, just like the Aceptar key.
    connect(oBrw, &QAbstractItemView::doubleClicked, this, [this] { aceptar(); });
    auto* up = Colocar(new QPushButton(QStringLiteral("▲")), 920, 92, 94, 120);
    auto* dn = Colocar(new QPushButton(QStringLiteral("▼")), 920, 512, 94, 120);
    connect(up, &QPushButton::clicked, this, [this] {
        // Each arrow moves 17 rows, clamped to the list: from row 5, up goes to row 1; from row 30
        // of 40, down goes to row 40. With an empty list nothing moves.
        if (oBrw->nLen() > 0)
            oBrw->GoTo(qMax(1, oBrw->nAt() - 17));
    });
    connect(dn, &QPushButton::clicked, this, [this] {
        if (oBrw->nLen() > 0)
            oBrw->GoTo(qMin(oBrw->nLen(), oBrw->nAt() + 17));
    });
    oBtnNuevo = Colocar(new QPushButton(QStringLiteral("Nuevo")), 10, 646, 150, 80);
    oBtnModificar = Colocar(new QPushButton(QStringLiteral("Modificar")), 170, 646, 150, 80);
    oBtnBorrar = Colocar(new QPushButton(QStringLiteral("Borrar")), 330, 646, 150, 80);
    oBtnAceptar = Colocar(new QPushButton(QStringLiteral("Aceptar")), 700, 646, 150, 80);
    oBtnCancelar = Colocar(new QPushButton(QStringLiteral("Cancelar\n[Esc]")), 864, 646, 150, 80);
    // New, change and delete all open the same customer dialog through mantener().
    connect(oBtnNuevo, &QPushButton::clicked, this, [this] { mantener(true, false); });
    connect(oBtnModificar, &QPushButton::clicked, this, [this] { mantener(false, false); });
    connect(oBtnBorrar, &QPushButton::clicked, this, [this] { mantener(false, true); });
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormScanCliTACTIL::aceptar);
    connect(oBtnCancelar, &QPushButton::clicked, this, &TForm::reject);
    cargar();
}

void TFormScanCliTACTIL::cargar()
{
    // Every customer ordered by name, kept in aFilas as (id, code, name, address) with the text
    // trimmed. With no connection or a failed query the list stays empty, the count shows 0 and no
    // row is selected.
    aFilas.clear();
    TQuery q(empresa());
    if (empresa() && q.Query(QStringLiteral("SELECT id, codigoc, rsocialc, direccic FROM cliente ORDER BY rsocialc")))
        for (int f = 0; f < q.nRows(); ++f)
            aFilas << QVariantList{q.valor(f, 0).toDecimal().toLongLong(), q.valor(f, 1).toTexto().trimmed(),
                                   q.valor(f, 2).toTexto().trimmed(), q.valor(f, 3).toTexto().trimmed()};
    oBrw->setArray({QStringLiteral("id"), QStringLiteral("codigoc"), QStringLiteral("rsocialc"), QStringLiteral("direccic")},
                   aFilas);
    oLblCuenta->setText(QStringLiteral("Encontrados: %1").arg(aFilas.size()));
    if (!aFilas.isEmpty())
        oBrw->GoTo(1);
}

void TFormScanCliTACTIL::irALetra(const QString& cLetra)
{
    QStringList a;
    for (const QVariantList& f : aFilas)
        a << f.value(2).toString();
    // A negative result means no match; any other is a 0-based index into the names, while the
    // browse counts rows from 1.
    const int n = FILALETRACLIENTE(a, cLetra);
    if (n >= 0)
        oBrw->GoTo(n + 1);
}

void TFormScanCliTACTIL::mantener(bool lNuevo, bool lBorrar)
{
    QVariantMap d;
    // Changing or deleting needs a valid current row; its id, name and the delete flag are handed
    // to the customer dialog.
    if (!lNuevo) {
        const int n = oBrw->nAt();
        if (n < 1 || n > aFilas.size())
            return;
        d.insert(QStringLiteral("id"), aFilas[n - 1].value(0));
        d.insert(QStringLiteral("nombre"), aFilas[n - 1].value(2));
        d.insert(QStringLiteral("borrar"), lBorrar);
    }
    if (UI().dialogo(DIALOGO_NEWCLITACTIL, d) != 1 && !lBorrar)
        return;
    cargar();
    // The dialog may write an id into d, for example that of a new customer; when it matches a
    // reloaded row, that row is selected.
    const qint64 nIdNuevo = d.value(QStringLiteral("id")).toLongLong();
    for (int i = 0; i < aFilas.size(); ++i)
        if (nIdNuevo != 0 && aFilas[i].value(0).toLongLong() == nIdNuevo)
            oBrw->GoTo(i + 1);
}

void TFormScanCliTACTIL::aceptar()
{
    const int n = oBrw->nAt();
    // With no valid row the id is 0 and the code empty; callers read nId == 0 as no choice.
    nId = n >= 1 && n <= aFilas.size() ? aFilas[n - 1].value(0).toLongLong() : 0;
    cCodigoc = nId ? aFilas[n - 1].value(1).toString() : QString();
    accept();
}

// ---------------------------------------------------------------- opening

void ENVIARRECIBIRTPV(QWidget* oPantalla)
{
    // A veil over the sale screen's area while the send/receive action runs in TFmenus; it closes
    // as soon as run() returns.
    TFormZadividVelo v(nullptr);
    v.setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    if (oPantalla)
        v.setGeometry(oPantalla->geometry());
    v.show();
    TFmenus m;
    m.run(ACCION_ENVIA_RECIBE);
    v.close();
}

void REGISTRARCOMPANEROSTPV()
{
    // The panel is shown non-modally and a local event loop waits for it to finish, so the sale
    // screen stays usable. WA_DeleteOnClose deletes the panel after it closes.
    REGISTRARDIALOGO(DLG_PANEL_PVP, [](QVariantMap& d) {
        // The panel stays beside the sale screen, whose buttons keep working, until its exit key.
        auto* f = new TFormPanelIzqPVP(d.value(QStringLiteral("titulo")).toString(),
                                       d.value(QStringLiteral("salir")).toString(), d.value(QStringLiteral("modo")).toInt(),
                                       padre());
        f->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<TFormPanelIzqPVP> p(f);
        QEventLoop oBucle;
        QObject::connect(f, &QDialog::finished, &oBucle, &QEventLoop::quit);
        // Held as a QPointer so that maintenance mode is switched off only if the screen still
        // exists after the loop.
        QPointer<TFormRestauracion> oPantalla = TFormRestauracion::oActiva;
        if (oPantalla)
            oPantalla->panelMantenimiento(true);
        f->show();
        // Over the lines, at the left of the sale screen, leaving the buttons free.
        if (QWidget* w = f->parentWidget())
            f->move(w->mapToGlobal(QPoint(0, w->height() / 6)));
        oBucle.exec();
        if (oPantalla)
            oPantalla->panelMantenimiento(false);
        // oActiva is read again because the active screen may have changed during the loop; its
        // marked article and ordering selection are cleared.
        if (TFormRestauracion* s = TFormRestauracion::oActiva)
            s->marcarArticulo(QString(), false);
        if (TFormRestauracion* s = TFormRestauracion::oActiva; s && s->oMant)
            s->oMant->codigoSelecOrden.clear();
        return IDOK;
    });
    REGISTRARDIALOGO(DLG_CAMBIA_PVP, [](QVariantMap& d) {
        const QString c = d.value(QStringLiteral("codart")).toString().trimmed();
        QString cDesc;
        TDecimal nPvp;
        // An unknown article code shows a message and cancels. The result is IDOK only when the
        // dialog is accepted and the new price is then stored.
        if (!LEERPVPARTICULO(empresa(), c, cDesc, nPvp)) {
            MSGSTOP(MSG_CODIGO_NO_ENCONTRADO + c, QStringLiteral("Error"));
            return IDCANCEL;
        }
        TFormCambiaPvpTACTIL f(TFormCambiaPvpTACTIL::Uso::Articulo, cDesc, nPvp, padre());
        f.setProperty("cargo", c);
        if (f.Activate() != IDOK)
            return IDCANCEL;
        return CAMBIAPVPARTICULO(empresa(), c, f.nuevoPrecio()) ? IDOK : IDCANCEL;
    });
    // The touch price dialog for one weighing or one label; an empty box changes nothing.
    for (const auto& [cDialogo, nUso] : {std::pair{DLG_PVP_PESADA, TFormCambiaPvpTACTIL::Uso::Pesada},
                                         std::pair{DLG_PVP_ETIQUETA, TFormCambiaPvpTACTIL::Uso::Etiqueta}}) {
        // The use is copied into a plain variable that the lambda captures by value; both dialogs
        // share one body.
        const TFormCambiaPvpTACTIL::Uso u = nUso;
        REGISTRARDIALOGO(cDialogo, [u](QVariantMap& d) {
            TFormCambiaPvpTACTIL f(u, d.value(QStringLiteral("descripcion")).toString(),
                                   d.value(QStringLiteral("precio")).value<TDecimal>(), padre());
            // Cancelling or leaving the box empty returns IDCANCEL and leaves the price in d as it
            // was.
            if (f.Activate() != IDOK || f.oGetPrecio->text().trimmed().isEmpty())
                return IDCANCEL;
            d.insert(QStringLiteral("precio"), QVariant::fromValue(f.nuevoPrecio()));
            return IDOK;
        });
    }
    // The weighing and label dialogs ask their price through the port, so
    // that the terminal shows its touch dialog and tests can answer it.
    auto precio = [](const QString& cDialogo, TDecimal& n) {
        QVariantMap d{{QStringLiteral("precio"), QVariant::fromValue(n)}};
        if (UI().dialogo(cDialogo, d) != IDOK)
            return false;
        n = d.value(QStringLiteral("precio")).value<TDecimal>();
        return true;
    };
    // The sale-screen weighing's PVP key and the label dialog now reach the two dialogs registered
    // above; the parent argument is not used.
    TFormPesadaTPV::bDialogoPrecio = [precio](TDecimal& n, QWidget*) { return precio(DLG_PVP_PESADA, n); };
    TMantEtiquetaTACTIL::bDialogoPrecio = [precio](TDecimal& n) { return precio(DLG_PVP_ETIQUETA, n); };
    REGISTRARDIALOGO(DLG_SCANCLI_TACTIL, [](QVariantMap& d) {
        TFormScanCliTACTIL f(padre());
        // The search fills the primary screen's available area. nId and codigoc are always written
        // to d, but the result is IDOK only when a customer with a nonzero id was accepted.
        if (QScreen* s = QGuiApplication::primaryScreen())
            f.setGeometry(s->availableGeometry());
        const int r = f.Activate();
        d.insert(QStringLiteral("nId"), f.nId);
        d.insert(QStringLiteral("codigoc"), f.cCodigoc);
        return r == IDOK && f.nId != 0 ? IDOK : IDCANCEL;
    });
    REGISTRARDIALOGO(DLG_TICKETS_CIERRE, [](QVariantMap&) {
        TFormTicketsAntesCierre f(padre());
        // The dialog's own result is passed straight back.
        return f.Activate();
    });
    REGISTRARDIALOGO(DLG_CHART_TPV, [](QVariantMap&) {
        // The chart always reports IDOK.
        TFormChart::mostrar(empresa(), padre());
        return IDOK;
    });
}
