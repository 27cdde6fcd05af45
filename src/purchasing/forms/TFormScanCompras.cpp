/*
 * Builds the search dialogs of purchase documents. TFormScanCompra places the filter edits, a
 * from-date edit and, when given state items, a state combo. It defines the browse columns, with a
 * hidden state letter and a column that shows it in words. It adds a search condition that binds
 * the document type, the date and the chosen state after the parameters the search already has.
 * salida hands back the chosen row's series and number. The three subclasses only pass the table,
 * type, key columns, labels and state items.
 */
#include "purchasing/forms/TFormScanCompras.h"

#include "db/TMySQLdataset.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QLabel>

namespace {

// The state as the searches show it: the column holds its letter (an
// order or note with none is pending).
QString estadoEnPalabras(const QString& cCampo, const QString& cLetra)
{
    // A blank letter falls to the pending text. For "marcapre", "a " becomes "A", which reads
    // "Albaranado (Recibido)"; any other field reads "Facturado" only for "F".
    const QString c = cLetra.trimmed().toUpper();
    if (cCampo == u"marcapre")
        return c == u"A" ? QStringLiteral("Albaranado (Recibido)") : QStringLiteral("Pedido Pendiente");
    return c == u"F" ? QStringLiteral("Facturado") : QStringLiteral("Pendiente");
}

} // namespace

TFormScanCompra::TFormScanCompra(TPGconnection* oCon, const QString& cTabla, const QString& cTipo,
                                 const QString& cSerie, const QString& cNumero, const QString& cCaption,
                                 const QString& cCabecera, const QString& cEtiquetaNumero,
                                 const QString& cEtiquetaNfacpr, const QString& cCampoEstado,
                                 const QStringList& aEstados, QWidget* oPadre)
    : TFormScanMaestro(oCon, cTabla, cCaption, cCabecera, oPadre), cSerie_(cSerie), cNumero_(cNumero),
      cCampoEstado_(cCampoEstado)
{
    oSerie = filtro(QStringLiteral("Serie:"), cSerie, 8, 40, 44, 40);
    oNumero = filtro(cEtiquetaNumero, cNumero, 100, 40, 100, 70);
    oProveedor = filtro(QStringLiteral("Proveedor:"), QStringLiteral("codigop"), 280, 40, 76, 90);
    // The supplier's number filter exists only when a label is given, so the order search leaves
    // oNfacpr null.
    if (!cEtiquetaNfacpr.isEmpty())
        oNfacpr = filtro(cEtiquetaNfacpr, QStringLiteral("nfacpr"), 452, 40, 100, 96);
    auto* l = Colocar(new QLabel(QStringLiteral("Desde Fecha:")), 654, 43, 90, 22);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oFecha = Colocar(new TDateEdit, 750, 40, 118, 28);
    // Without items oEstado stays null, as in the invoice search; the search condition checks it
    // before use.
    if (!aEstados.isEmpty()) {
        oEstado = Colocar(new TComboBox, 872, 40, 142, 28);
        oEstado->SetItems(aEstados);
    }
    oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 50);
    oBrowse->AddColumn(QStringLiteral("Serie"), cSerie, 50);
    oBrowse->AddColumn(QStringLiteral("Número"), cNumero, 80);
    oBrowse->AddColumn(QStringLiteral("Fecha"), QStringLiteral("ffacpr"), 100);
    oBrowse->AddColumn(QStringLiteral("Proveedor"), QStringLiteral("codigop"), 90);
    oBrowse->AddColumn(QStringLiteral("Razón Social"), QStringLiteral("rsocialp"), 260);
    oBrowse->AddColumn(QStringLiteral("Nº Prov."), QStringLiteral("nfacpr"), 100);
    oBrowse->AddColumn(QStringLiteral("Total"), QStringLiteral("tfacpro"), 100);
    if (!cCampoEstado.isEmpty()) {
        // Column 8 holds the letter, column 9 shows it in words.
        oBrowse->AddColumn(QStringLiteral("Letra"), cCampoEstado, 20).lVisible = false;
        oBrowse->AddColumn(QStringLiteral("Estado"), cCampoEstado, 150).bData = [this](int nFila) {
            return QVariant(estadoEnPalabras(cCampoEstado_, oBrowse->valorCelda(nFila, 8).toString()));
        };
    }
    crearBusca(QStringLiteral("tipodoc,") + cSerie + u',' + cNumero, {}, {cNumero});
    if (busca())
        busca()->bCondicion = [this, cTipo](QList<TValor>& aParams) {
            // The type and date go after the parameters already in aParams, so n is their count.
            // With 3 parameters already there, the type is $4 and the date $5. Both "$%2" markers
            // receive n, and a null date lets every date through.
            aParams << TValor(cTipo) << TValor(oFecha->fecha());
            const int n = int(aParams.size());
            QString c = QStringLiteral("tipodoc = $%1 AND (ffacpr >= $%2 OR $%2::date IS NULL)").arg(n - 1).arg(n);
            // The state: the first letter of the item; the first item is every state.
            if (oEstado && oEstado->currentIndex() > 0 && !cCampoEstado_.isEmpty()) {
                // Only the first letter of the item is bound: "P. Presupuesto Pendiente" and
                // "Pendientes" give "P", while "A. Albaranado (Recibido)" and "Facturados" give
                // "A" and "F". coalesce makes rows with no letter match "P". Item 0 adds no test.
                aParams << TValor(oEstado->currentText().left(1));
                c += QStringLiteral(" AND coalesce(") + cCampoEstado_ + QStringLiteral(", 'P') = $") +
                     QString::number(aParams.size());
            }
            return c;
        };
    oSerie->setFocus();
}

// The series is trimmed and the number is returned as an integer, keyed by the header's own column
// names.
void TFormScanCompra::salida(QVariantMap& datos) const
{
    datos.insert(cSerie_, dataset()->get(cSerie_).toTexto().trimmed());
    datos.insert(cNumero_, dataset()->get(cNumero_).toDecimal().toLongLong());
}

// Orders use type "PP"; the note and invoice searches both use "EC" and tell the two apart by
// table.
TFormScanPedPro::TFormScanPedPro(TPGconnection* oCon, QWidget* oPadre)
    : TFormScanCompra(oCon, QStringLiteral("pedpro"), QStringLiteral("PP"), QStringLiteral("seriepre"),
                      QStringLiteral("numpre"), QStringLiteral("Busca Pedidos"),
                      QStringLiteral("Búsqueda de Pedidos a proveedores"), QStringLiteral("Número:"), QString(),
                      QStringLiteral("marcapre"),
                      {QStringLiteral("_TODOS_"), QStringLiteral("P. Presupuesto Pendiente"),
                       QStringLiteral("A. Albaranado (Recibido)")},
                      oPadre)
{
}

TFormScanAlbPro::TFormScanAlbPro(TPGconnection* oCon, QWidget* oPadre)
    : TFormScanCompra(oCon, QStringLiteral("albpro"), QStringLiteral("EC"), QStringLiteral("seriealb"),
                      QStringLiteral("numalb"), QStringLiteral("Busca Albaranes"),
                      QStringLiteral("Búsqueda de Albaranes de compra"), QStringLiteral("Número:"),
                      QStringLiteral("Nº Alb. Prov.:"), QStringLiteral("marcafac"),
                      {QStringLiteral("_TODOS_"), QStringLiteral("Pendientes"), QStringLiteral("Facturados")}, oPadre)
{
}

// No state column and no state items, so the invoice search has neither the state columns nor the
// combo.
TFormScanFacPro::TFormScanFacPro(TPGconnection* oCon, QWidget* oPadre)
    : TFormScanCompra(oCon, QStringLiteral("facpro"), QStringLiteral("EC"), QStringLiteral("seriefac"),
                      QStringLiteral("numfac"), QStringLiteral("Busca Facturas"),
                      QStringLiteral("Búsqueda de Facturas de compra"), QStringLiteral("Nº Recepción:"),
                      QStringLiteral("Nº Factura:"), QString(), {}, oPadre)
{
}
