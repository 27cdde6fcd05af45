/*
 * Search dialog for customer quotes and orders, delivery notes and invoices, driven by a small
 * per-table definition. The definition chosen by the table name gives the view filter, the series
 * and number fields, the number caption, the state field and the sort order. The constructor
 * places the filters and the grid columns from it. When the table has a state field, it adds a
 * state combo whose picks rebuild the dataset view and run the search again. salida() returns the
 * chosen row's series and number under their field names. REGISTRARDIALOGOSVENTA binds the three
 * dialog names to one constructor each.
 */
#include "sales/forms/TFormScanDocVenta.h"

#include "db/TMySQLdataset.h"
#include "sales/TMantAlbcli.h"
#include "sales/TMantPrecli.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TInterfazQt.h"

#include <QApplication>
#include <QLabel>

namespace {

struct TDefScanVenta {
    QString cCabecera, cVista, cSerie, cNumero, cTituloNumero, cEstado, cOrden;
};

// Any table name other than "precli" or "albcli" gets the invoice definition, whose state field is
// empty.
TDefScanVenta definicion(const QString& cTabla)
{
    if (cTabla == u"precli")
        return {QStringLiteral("Búsqueda Presupuestos/Pedidos de clientes"), QStringLiteral("tipodoc='PC'"),
                QStringLiteral("seriepre"), QStringLiteral("numpre"), QStringLiteral("Nº Pedido:"),
                QStringLiteral("marcapre"), QStringLiteral("tipodoc,seriepre,numpre")};
    if (cTabla == u"albcli")
        return {QStringLiteral("Búsqueda Albaranes de clientes"), QStringLiteral("tipodoc='SV'"), QStringLiteral("seriealb"),
                QStringLiteral("numalb"), QStringLiteral("Nº Albarán:"), QStringLiteral("marcafac"),
                QStringLiteral("tipodoc,seriealb,numalb")};
    return {QStringLiteral("Búsqueda Facturas de clientes"), QStringLiteral("tipodoc='SV'"), QStringLiteral("seriefac"),
            QStringLiteral("numfac"), QStringLiteral("Nº Factura:"), QString(), QStringLiteral("tipodoc,seriefac,numfac")};
}

// The state in words: the column holds its letter.
QString estadoEnPalabras(const QString& cTabla, const QString& cLetra)
{
    // For delivery notes only "F" reads as invoiced; any other letter, even an empty one, reads as
    // pending.
    if (cTabla == u"albcli")
        return cLetra == u"F" ? QStringLiteral("Facturado") : QStringLiteral("Pendiente");
    // For orders the first state whose text begins with the letter wins, and its text from the
    // fourth character on is shown. An empty letter, or one that matches nothing, gives an empty
    // text.
    for (const QString& c : ESTADOS_PRECLI)
        if (!cLetra.isEmpty() && c.startsWith(cLetra))
            return c.mid(3);
    return QString();
}

} // namespace

// The definition is built separately for the base constructor's two title arguments and again for
// the body, because the local copy cannot exist before the base is built.
TFormScanDocVenta::TFormScanDocVenta(TPGconnection* oCon, const QString& cTabla, QWidget* oPadre)
    : TFormScanMaestro(oCon, cTabla, definicion(cTabla).cCabecera, definicion(cTabla).cCabecera, oPadre)
{
    const TDefScanVenta d = definicion(cTabla);
    cVista_ = d.cVista;
    cCampoEstado_ = d.cEstado;
    cSerie_ = d.cSerie;
    cNumero_ = d.cNumero;
    // The view filter is applied to the dataset at once, so the first search already sees only
    // this document type.
    if (TMySQLdataset* ds = dataset()) {
        ds->cViewExpLocal = cVista_;
        ds->SetView();
    }
    auto* g = Colocar(new QLabel(QStringLiteral("Seleccione filtros")), 8, 30, 200, 18);
    g->setStyleSheet(QStringLiteral("font-weight:bold"));
    oSerie = filtro(QStringLiteral("Serie:"), d.cSerie, 8, 52, 50, 50);
    oNumero = filtro(d.cTituloNumero, d.cNumero, 112, 52, 90, 80);
    oCliente = filtro(QStringLiteral("Cliente:"), QStringLiteral("codigoc"), 290, 52, 60, 100);
    auto* lf = Colocar(new QLabel(QStringLiteral("Fecha:")), 454, 55, 50, 22);
    lf->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* e = Colocar(new TDateEdit, 508, 52, 130, 28);
    e->setObjectName(QStringLiteral("ffaccl"));
    aControlesFiltro << e;
    oFecha = e;
    // Only documents with a state field get the state combo; for invoices oEstado stays null.
    if (!cCampoEstado_.isEmpty()) {
        auto* le = Colocar(new QLabel(QStringLiteral("Situación:")), 644, 55, 70, 22);
        le->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        oEstado = Colocar(new TComboBox, 718, 52, 200, 28);
        QStringList aItems{ESTADO_TODOS};
        // Orders list their own states. Delivery notes list two words that the handler below turns
        // back into letters.
        aItems << (cTabla == u"precli" ? ESTADOS_PRECLI : QStringList{QStringLiteral("Pendientes"), QStringLiteral("Facturados")});
        oEstado->SetItems(aItems);
        connect(oEstado, &TComboBox::activated, this, [this](int n) {
            const QString c = oEstado->itemText(n);
            // Item 0 is the "all" entry and clears the filter. For delivery notes, a text starting
            // with "F" maps to "F" and anything else maps to "P". For orders the item's first
            // character is the letter.
            filtrarEstado(n == 0 ? QString() : (cCampoEstado_ == u"marcafac" ? (c.startsWith(u'F') ? QStringLiteral("F") : QStringLiteral("P")) : c.left(1)));
        });
    }
    oBrowse->AddColumn(QStringLiteral("Serie"), d.cSerie, 50);
    // chopped(1) removes the caption's trailing colon, so "Nº Pedido:" becomes the column header
    // "Nº Pedido".
    oBrowse->AddColumn(d.cTituloNumero.chopped(1), d.cNumero, 90);
    oBrowse->AddColumn(QStringLiteral("Cliente"), QStringLiteral("codigoc"), 100);
    oBrowse->AddColumn(QStringLiteral("Razón Social"), QStringLiteral("rsocialc"), 250);
    oBrowse->AddColumn(QStringLiteral("Fecha"), QStringLiteral("ffaccl"), 110);
    oBrowse->AddColumn(QStringLiteral("Total"), QStringLiteral("tfaccl"), 130, QStringLiteral("999,999.99 €"));
    // The hidden letter column must be the seventh column (index 6), because the state text is
    // read from there. Adding a column before it would shift that index.
    if (!cCampoEstado_.isEmpty()) {
        // Column 6 holds the letter, column 7 shows it in words.
        oBrowse->AddColumn(QStringLiteral("Letra"), cCampoEstado_, 20).lVisible = false;
        oBrowse->AddColumn(QStringLiteral("Situación"), cCampoEstado_, 170).bData = [this, cTabla](int nFila) {
            // The letter is trimmed and upper-cased before lookup, so a stored " f " still reads
            // as invoiced.
            return QVariant(estadoEnPalabras(cTabla, oBrowse->valorCelda(nFila, 6).toString().trimmed().toUpper()));
        };
    }
    oBrowse->AddColumn(QStringLiteral("Vendedor"), QStringLiteral("vende"), 90);
    oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 60).lVisible = false;
    crearBusca(d.cOrden, {}, {d.cSerie, d.cNumero, QStringLiteral("tfaccl")});
    oSerie->setFocus();
}

void TFormScanDocVenta::filtrarEstado(const QString& cLetra)
{
    // Without a dataset the filter is ignored.
    TMySQLdataset* ds = dataset();
    if (!ds)
        return;
    // The letter is one of the program's own states.
    ds->cViewExpLocal = cLetra.isEmpty() ? cVista_
                                         : cVista_ + QStringLiteral(" AND ") + cCampoEstado_ + QStringLiteral("='") +
                                               cLetra.left(1) + u'\'';
    ds->SetView();
    // The search is repeated only when one exists, so the grid reflects the new view.
    if (busca())
        busca()->Buscar();
}

void TFormScanDocVenta::salida(QVariantMap& datos) const
{
    // The series is returned trimmed and the number as an integer, both keyed by the document's
    // own field names, for the caller to locate the record.
    datos.insert(cSerie_, dataset()->get(cSerie_).toTexto().trimmed());
    datos.insert(cNumero_, dataset()->get(cNumero_).toDecimal().toLongLong());
}

void REGISTRARDIALOGOSVENTA()
{
    for (const auto& [cDialogo, cTabla] : {std::pair{DLG_SCANPRECLI, QStringLiteral("precli")},
                                           std::pair{DLG_SCANALBCLI, QStringLiteral("albcli")},
                                           std::pair{DLG_SCANFACCLI, QStringLiteral("faccli")}}) {
        // A structured binding cannot be captured by a lambda before C++20, so the table name is
        // copied into a plain variable first.
        const QString t = cTabla;
        REGISTRARDIALOGO(cDialogo, [t](QVariantMap& d) {
            // Each call builds a fresh modal dialog over the active window. Without a session it
            // gets a null connection.
            TFormScanDocVenta f(oP ? oP->oMySQL.get() : nullptr, t, QApplication::activeWindow());
            return f.ejecutar(d);
        });
    }
}
