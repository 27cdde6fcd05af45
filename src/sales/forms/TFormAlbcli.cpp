/*
 * Delivery-note form over the albcli table, limited to tipodoc 'SV'. definicion() names the
 * series, number and state fields and the line columns, and the constructor hands this to
 * TFormDocVenta. crearMant supplies the TMantAlbcli that every button and key acts through.
 * facturar opens invoice generation narrowed to the current note alone, then reloads the note.
 */
#include "sales/forms/TFormAlbcli.h"

#include "base/TFechas.h"
#include "db/TMySQLdataset.h"
#include "sales/forms/TFormGenFaccli.h"
#include "sales/forms/TFormScanDocVenta.h"
#include "shell/TPublic.h"
#include "ui/TfrmPadreFicha2.h"

#include <QApplication>
#include <QPushButton>

namespace {

TDefFormVenta definicion()
{
    TDefFormVenta d;
    d.oDoc.cTabla = QStringLiteral("albcli");
    d.oDoc.cVista = QStringLiteral("tipodoc='SV'");
    d.oDoc.cOrden = QStringLiteral("tipodoc,seriealb,numalb");
    d.oDoc.cPantalla = QStringLiteral("pantAlbVenta");
    d.oDoc.cNombreLineas = QStringLiteral("lineasAlbVenta");
    // No extra columns after the quantity; the invoice link columns are the link columns, and the
    // order link follows the expiry. LINEASVENTA makes all of them read-only.
    LINEASVENTA(d.oDoc, {}, {"seriefac", "numfac", "lineafra"}, {"seriepre", "numpre", "lineapre"});
    d.cCampoSerie = QStringLiteral("seriealb");
    d.cCampoNumero = QStringLiteral("numalb");
    d.cTituloNumero = QStringLiteral("Nº Albarán");
    d.cCampoEstado = QStringLiteral("marcafac");
    d.aEstados = ESTADOS_ALBCLI;
    d.cDialogoBusca = DLG_SCANALBCLI;
    return d;
}

} // namespace

TFormAlbcli::TFormAlbcli(TfrmPadreFicha2* oPagina) : TFormDocVenta(oPagina, definicion()) {}

TMantDoc* TFormAlbcli::crearMant()
{
    return new TMantAlbcli(this, oVistaBases.get());
}

void TFormAlbcli::crearBotones()
{
    // The side buttons and the function keys share the same actions, and the batch pick only works
    // while editing.
    botonLateral(QStringLiteral("F2\nLotes"), [this] {
        if (lEditando())
            oTmant()->eligeLote();
    });
    botonLateral(QStringLiteral("F6\nÚltimos\nprecios"), [this] { ultimosPrecios(); });
    botonLateral(QStringLiteral("F7\nStock Almacenes"), [this] { stockAlmacenes(); });
    botonLateral(QStringLiteral("F8\nFacturar"), [this] { facturar(); });
    botonLateral(QStringLiteral("F9\nServir Pedido"), [this] { oTmant()->servirPedido(); });
    botonLateral(QStringLiteral("Imprimir\r\nAlbarán"), [this] { oTmant()->imprimirAlb(); });
    botonLateral(QStringLiteral("Imprimir\r\nFactura"), [this] { oTmant()->imprimirFra(); });
    botonLateral(QStringLiteral("Asignar Obra"), [this] { oTmant()->asignaObra(); });
    tecla(Qt::Key_F2, [this] {
        if (lEditando())
            oTmant()->eligeLote();
    });
    tecla(Qt::Key_F6, [this] { ultimosPrecios(); });
    tecla(Qt::Key_F7, [this] { stockAlmacenes(); });
    tecla(Qt::Key_F8, [this] { facturar(); });
    tecla(Qt::Key_F9, [this] { oTmant()->servirPedido(); });
}

void TFormAlbcli::facturar()
{
    // Invoicing is only available in consultation mode with a global context; a note with a blank
    // customer does nothing.
    if (!oPadre->lConsulta() || !oP)
        return;
    TMantAlbcli* m = oTmant();
    const QString cCliente = m->cab(QStringLiteral("codigoc")).toTexto().trimmed();
    if (cCliente.isEmpty())
        return;
    const QDate d = m->cab(QStringLiteral("ffaccl")).toFecha();
    // The record id is kept so the note can be reloaded after the run.
    const qint64 nId = oDsCab->Recno();
    {
        // The generator form lives only in this block, so it is destroyed before the reload below.
        TFormGenFaccli f(oP->oMySQL.get(), oPadre->cPermiso, QApplication::activeWindow());
        TOpcionesGenFra& o = f.oGen->o;
        // Every range is set to this note alone: the customer, the series mask, the number and the
        // date.
        o.cDesdeCli = o.cHastaCli = cCliente;
        o.cMascSerie = TGenFaccli::mascaraSerie(m->cab(QStringLiteral("seriealb")).toTexto());
        o.nDesdeNum = o.nHastaNum = m->cab(QStringLiteral("numalb")).toDecimal().toLongLong();
        o.dDesde = o.dHasta = d;
        const QString cRef = m->cab(QStringLiteral("refer")).toTexto().trimmed();
        o.cMascRef = cRef.isEmpty() ? QStringLiteral("??????????") : cRef.leftJustified(10, u'?');
        o.dFactura = TReloj::hoy();
        // This is the two-digit year padded with spaces to ten characters. A year ending in 7
        // gives "07" followed by eight spaces.
        o.cDocumento = QString::number(d.year() % 100).rightJustified(2, u'0').leftJustified(10, u' ');
        f.mostrarOpciones();
        f.lAutoDesdeAlbaran = true;
        f.Activate();
    }
    // The note as the run left it.
    oDsCab->LoadReg(nId);
}
