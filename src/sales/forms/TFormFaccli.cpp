/*
 * Sets up the customer invoice page. definicion() fills the shared sales layout with the faccli
 * table, the 'SV' document type, the invoice series and number fields and the invoice types, and
 * TFormDocVenta builds the page from it. crearMant supplies the TMantFaccli that oTmant() casts
 * back to. crearBotones adds the invoice's own buttons and keys and the entries tab, then hands
 * the maintenance object the callbacks it uses to show entries and payments here.
 */
#include "sales/forms/TFormFaccli.h"

#include "db/TMySQLdataset.h"
#include "documents/forms/TVistaAsientos.h"
#include "sales/forms/TFormScanDocVenta.h"

#include "base/TDecimal.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

TDefFormVenta definicion()
{
    TDefFormVenta d;
    d.oDoc.cTabla = QStringLiteral("faccli");
    d.oDoc.cVista = QStringLiteral("tipodoc='SV'");
    d.oDoc.cOrden = QStringLiteral("tipodoc,seriefac,numfac");
    d.oDoc.cPantalla = QStringLiteral("pantFraVenta");
    d.oDoc.cNombreLineas = QStringLiteral("lineasFraVenta");
    d.oDoc.lVencimientos = true;
    // No extra columns follow the quantity. The delivery-note link (seriealb, numalb, linea) comes
    // after the totals, and the order link with movement date and customer code comes after the
    // expiry; all of these are read only.
    LINEASVENTA(d.oDoc, {}, {"seriealb", "numalb", "linea"},
                {"seriepre", "numpre", "lineapre", "fechamov", "codigoclipro"});
    d.cCampoSerie = QStringLiteral("seriefac");
    d.cCampoNumero = QStringLiteral("numfac");
    d.cTituloNumero = QStringLiteral("Nº Factura");
    d.cCampoEstado = QStringLiteral("tipofcl");
    d.cTituloEstado = QStringLiteral("Tipo Fra.");
    d.aEstados = TIPOS_FACCLI;
    d.cDialogoBusca = DLG_SCANFACCLI;
    d.lCondicionesCobro = true;
    return d;
}

} // namespace

TFormFaccli::TFormFaccli(TfrmPadreFicha2* oPagina) : TFormDocVenta(oPagina, definicion()) {}

TMantDoc* TFormFaccli::crearMant()
{
    return new TMantFaccli(this, oVistaBases.get());
}

void TFormFaccli::crearBotones()
{
    botonLateral(QStringLiteral("F6\nÚltimos\nprecios"), [this] { ultimosPrecios(); });
    botonLateral(QStringLiteral("F7\nStock Almacenes"), [this] { stockAlmacenes(); });
    botonLateral(QStringLiteral("Imprimir\r\nFactura"), [this] { oTmant()->imprimirFra(); });
    tecla(Qt::Key_F6, [this] { ultimosPrecios(); });
    tecla(Qt::Key_F7, [this] { stockAlmacenes(); });
    // The entries page is appended to oFolder after the base pages, and its view fills it at 676
    // by 462.
    auto* pAsientos = new QWidget;
    oFolder->addTab(pAsientos, QStringLiteral("&5. Asientos"));
    oAsientos = Colocar(new TVistaAsientos, 2, 2, 676, 462, pAsientos);
    // Both callbacks capture this, so the maintenance object reaches the entries view and the
    // payment display only through them.
    oTmant()->bMostrarAsientos = [this](const QList<TFilaAsiento>& a) { mostrarAsientos(a); };
    oTmant()->bMostrarPagos = [this] { mostrarPagos(); };
}

bool TFormFaccli::OnMenuInicio(TfrmPadreFicha2* p, QTabWidget* f)
{
    TFormDocVenta::OnMenuInicio(p, f);
    // The base handler runs first and the skip text is cleared after it. True is returned whatever
    // the base returned.
    oTmant()->limpiaTextoSkip();
    return true;
}

void TFormFaccli::mostrarAsientos(const QList<TFilaAsiento>& a)
{
    oAsientos->mostrar(a);
}
