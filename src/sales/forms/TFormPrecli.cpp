/*
 * Record page for customer quotes and orders, built on the generic sales-document page from a
 * table definition. The TMantPrecli engine it creates serves printing, notes, duplication and the
 * per-order checks. Side buttons and function keys call the actions directly. A guard on the state
 * combo stops a user from setting a state the engine refuses. F8 opens the invoice-generation
 * dialog preset to the order on screen. The install function registers the sales search dialogs
 * and the three sales menu actions, and loads the series before the first page opens.
 */
#include "sales/forms/TFormPrecli.h"

#include "base/TFechas.h"
#include "db/TMySQLdataset.h"
#include "sales/forms/TFormGenFaccli.h"
#include "sales/forms/TFormScanDocVenta.h"
#include "base/TInterfaz.h"
#include "sales/forms/TFormAlbcli.h"
#include "sales/forms/TFormFaccli.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "ui/TComboBox.h"
#include "ui/TfrmPadreFicha2.h"

#include <QApplication>
#include <QPushButton>

namespace {

// The definition passed to the base page: the table, the view filter, the sort order, the screen
// and line names, the series, number and state fields, and the search dialog to open.
TDefFormVenta definicion()
{
    TDefFormVenta d;
    d.oDoc.cTabla = QStringLiteral("precli");
    d.oDoc.cVista = QStringLiteral("tipodoc='PC'");
    d.oDoc.cOrden = QStringLiteral("tipodoc,seriepre,numpre");
    d.oDoc.cPantalla = QStringLiteral("pantPedVenta");
    d.oDoc.cNombreLineas = QStringLiteral("lineasPedVenta");
    LINEASVENTA(d.oDoc, {QStringLiteral("servido")}, {"seriefac", "numfac", "lineafra"}, {});
    d.cCampoSerie = QStringLiteral("seriepre");
    d.cCampoNumero = QStringLiteral("numpre");
    d.cTituloNumero = QStringLiteral("Nº Pedido");
    d.cCampoEstado = QStringLiteral("marcapre");
    // The state list starts with an empty entry, so an order with no state has an item to show.
    d.aEstados = QStringList{QString()} + ESTADOS_PRECLI;
    d.cDialogoBusca = DLG_SCANPRECLI;
    return d;
}

} // namespace

// definicion() runs before the base constructor, so the base page gets the full table description
// at construction.
TFormPrecli::TFormPrecli(TfrmPadreFicha2* oPagina) : TFormDocVenta(oPagina, definicion()) {}

TMantDoc* TFormPrecli::crearMant()
{
    auto* m = new TMantPrecli(this, oVistaBases.get());
    // The engine asks the page whether it is in consultation; without a parent page the answer is
    // false.
    m->bEnConsulta = [this] { return oPadre && oPadre->lConsulta(); };
    return m;
}

void TFormPrecli::crearBotones()
{
    // Each action is reachable both by a side button and by its key, except F8, which has a key
    // only.
    botonLateral(QStringLiteral("F6\nÚltimos\nprecios"), [this] { ultimosPrecios(); });
    botonLateral(QStringLiteral("F7\nStock Almacenes"), [this] { stockAlmacenes(); });
    botonLateral(QStringLiteral("F9\nDuplicar"), [this] { duplicar(); });
    botonLateral(QStringLiteral("Imprimir"), [this] { oTmant()->imprimirPre(); });
    botonLateral(QStringLiteral("Notas"), [this] { oTmant()->showNotas(lEditando()); })->setToolTip(MSG_BOTON_NOTAS);
    tecla(Qt::Key_F6, [this] { ultimosPrecios(); });
    tecla(Qt::Key_F7, [this] { stockAlmacenes(); });
    tecla(Qt::Key_F8, [this] { facturar(); });
    tecla(Qt::Key_F9, [this] { duplicar(); });
}

void TFormPrecli::enlazarEventos()
{
    // The base events are wired first, so the guard below adds to them and does not replace them.
    TFormDocVenta::enlazarEventos();
    // An order is delivered by its notes, never by hand: a refused pick puts
    // back the state the order holds (an order its notes made "L" stays "L").
    if (TComboBox* c = lista(QStringLiteral("marcapre")))
        connect(c, &TComboBox::activated, this, [this, c](int) {
            // Picks made outside editing, and picks the engine accepts, are left as chosen.
            if (!lEditando() || oTmant()->validMarcaPre(c->currentText()))
                return;
            // For a new record the original state is empty. Otherwise it is the stored value,
            // trimmed and upper-cased, so " l " compares as "L".
            const QString cAntes =
                lAlta() ? QString()
                        : oDsCab->oMemDataOrig.fieldGetByName(QStringLiteral("marcapre")).toTexto().trimmed().toUpper();
            // n ends at the last item whose text begins with the original letter. It stays 0 when
            // there is no original letter or no item matches.
            int n = 0;
            for (int i = 0; i < c->count(); ++i)
                if (!cAntes.isEmpty() && c->itemText(i).startsWith(cAntes))
                    n = i;
            // Select receives the found index plus one, so a refused pick goes back to the item
            // the stored state names.
            c->Select(n + 1);
        });
}

void TFormPrecli::duplicar()
{
    // A duplicate is a new order: not for the letters without new records.
    if (oPadre->cPermiso.contains(u'C') || oPadre->cPermiso.contains(u'M')) {
        MSGALERT(TIT_OPCION_NO_PERMITIDA, TITULO_ATENCION);
        return;
    }
    oTmant()->duplicarPrecli();
}

void TFormPrecli::facturar()
{
    // Invoicing from an order works only while the page is in consultation and a session object
    // exists. An order with no customer does nothing.
    if (!oPadre->lConsulta() || !oP)
        return;
    const QString cCliente = oTmant()->cab(QStringLiteral("codigoc")).toTexto().trimmed();
    if (cCliente.isEmpty())
        return;
    // The dialog runs modally on the stack, so its options are set here before Activate shows it.
    TFormGenFaccli f(oP->oMySQL.get(), oPadre->cPermiso, QApplication::activeWindow());
    const QDate d = oTmant()->cab(QStringLiteral("ffaccl")).toFecha();
    TOpcionesGenFra& o = f.oGen->o;
    // Both ends of the customer, date and number ranges are the order's own values, so the run
    // covers just this order.
    o.cDesdeCli = o.cHastaCli = cCliente;
    o.cMascSerie = TGenFaccli::mascaraSerie(oTmant()->cab(QStringLiteral("seriepre")).toTexto());
    o.dDesde = o.dHasta = d;
    o.nDesdeNum = o.nHastaNum = oTmant()->cab(QStringLiteral("numpre")).toDecimal().toLongLong();
    o.dFactura = TReloj::hoy();
    // The document code is the order date's year mod 100, zero-padded to two digits, then padded
    // with spaces to ten characters. A year ending in 5 gives "05" followed by eight spaces.
    o.cDocumento = QString::number(d.year() % 100).rightJustified(2, u'0').leftJustified(10, u' ');
    // The options are pushed into the dialog's fields before the auto flag is set and before the
    // dialog opens.
    f.mostrarOpciones();
    f.lAutoDesdeAlbaran = true;
    f.Activate();
}

void INSTALARDOCUMENTOSVENTAQT()
{
    REGISTRARDIALOGOSVENTA();
    // Before any of the three pages opens, the series are loaded once, if the session exists and
    // has none yet.
    auto abrir = [](TFmenus& m, const std::function<void(TfrmPadreFicha2*)>& b) {
        if (oP && !oP->oSeries)
            oP->loadSeries();
        RUNOPCION(m, b);
    };
    TFmenus::registrar(QStringLiteral("FPedidoVenta"), [abrir](TFmenus& m) {
        abrir(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<TFormPrecli>(p); });
    });
    TFmenus::registrar(QStringLiteral("FAlbaranVenta"), [abrir](TFmenus& m) {
        abrir(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<TFormAlbcli>(p); });
    });
    TFmenus::registrar(QStringLiteral("FFacturaVenta"), [abrir](TFmenus& m) {
        abrir(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<TFormFaccli>(p); });
    });
}
