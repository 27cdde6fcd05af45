/*
 * Holds what the customer and supplier panels share on top of TPanelMaestro. The helpers build the
 * conditions and contacts detail grids, picking the table from the controller's table name, and
 * build the common payment fields. Line pre-save hooks and the tax id and bank account checks go
 * to the TMantTercero controller, which is held but not owned. OnPreSave adds the tax id check on
 * saving, and OnPostNew returns new records to the first page.
 */
#include "masterdata/forms/TFormTercero.h"

#include "db/TMySQLdataset.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "shell/TPublic.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"

#include <QLabel>

TFormTercero::TFormTercero(TfrmPadreFicha2* oPagina, const QString& cTabla, const QString& cCodigo, const QString& cPantalla,
                           const QString& cDialogoBusca, TMantTercero* oMant)
    : TPanelMaestro(oPagina, cTabla, cCodigo, cPantalla, cDialogoBusca), oMantT_(oMant)
{
}

void TFormTercero::paginaCondiciones(const QString& cTitulo, int nMascaraPrecio, const QString& cNombreLineas)
{
    // Any table name other than "cliente" selects the "p" tables, e.g. "provee" gives "pdtofam".
    const QString cTabla = oMantT_->oDef.cTabla == u"cliente" ? QStringLiteral("ldtofam") : QStringLiteral("pdtofam");
    QWidget* pr = pagina(cTitulo);
    oCondiciones = detalle(pr, QRect(6, 8, 794, 560), cTabla, oMantT_->oDef.cCodigo, TMantTercero::selectCondiciones(cTabla),
                           QStringLiteral("a.familia, a.codart, a.linea"),
                           {{QStringLiteral("Familia"), QStringLiteral("familia"), 90},
                            {QStringLiteral("Artículo"), QStringLiteral("codart"), 110},
                            {QStringLiteral("Descripción Artículo/Familia"), QStringLiteral("descripcion"), 290},
                            {QStringLiteral("% Dto."), QStringLiteral("dtofam"), 80},
                            {QStringLiteral("Imp. Dto"), QStringLiteral("ptsfam"), 100},
                            {QStringLiteral("PVP fijo"), QStringLiteral("pvpfam"), 100}},
                           TMantTercero::propiedadesCondiciones(nMascaraPrecio),
                           {{QStringLiteral("descripcion"), QStringLiteral("C"), 100, 0}}, QStringLiteral("familia+codart"),
                           cNombreLineas);
    // The controller is connected only after detalle has built the lines. oLineas is dereferenced
    // here, so detalle must have created it.
    oMantT_->conectarCondiciones(*oCondiciones->oLineas);
    // Each conditions line's save goes through the controller's OnPresaveLinea, the same hook the
    // contacts grid uses.
    oCondiciones->oDs->bPreSave = [this](TMySQLdataset& d) { return oMantT_->OnPresaveLinea(d); };
}

void TFormTercero::paginaContactos(const QString& cNombreLineas)
{
    const QString cTabla = oMantT_->oDef.cTabla == u"cliente" ? QStringLiteral("contactosc") : QStringLiteral("contactosp");
    QWidget* pc = pagina(QStringLiteral("&3. Contactos"));
    Colocar(new QLabel(QStringLiteral("Contactos adicionales")), 6, 6, 400, 22, pc);
    oContactos = detalle(pc, QRect(6, 32, 794, 536), cTabla, oMantT_->oDef.cCodigo, QString(), QStringLiteral("linea"),
                         {{QStringLiteral("Nombre"), QStringLiteral("nombre"), 200},
                          {QStringLiteral("Cargo"), QStringLiteral("cargo"), 100},
                          {QStringLiteral("Tfno. móvil"), QStringLiteral("movil"), 110},
                          {QStringLiteral("Tfno. fijo"), QStringLiteral("fijo"), 110},
                          {QStringLiteral("e-mail"), QStringLiteral("email"), 250}},
                         {}, {}, QStringLiteral("nombre"), cNombreLineas);
    // The controller keeps a raw pointer to lines owned through the detail, so the pointer is
    // valid only while the detail lives.
    oMantT_->oContactos = oContactos->oLineas.get();
    oContactos->oDs->bPreSave = [this](TMySQLdataset& d) { return oMantT_->OnPresaveLinea(d); };
}

TEdit* TFormTercero::camposPago(QWidget* b, int y, const QString& cTipoLabel)
{
    // The bank and ledger account field names come from the controller's definition, so one layout
    // serves both tables.
    TEdit* oCuenta = campo(b, QStringLiteral("Cuenta (20 dígitos):"), oMantT_->oDef.cBanco, 10, y, 150, 250);
    // Without the public object, the payment-method and collection-type lists are empty.
    lista(b, QStringLiteral("Forma de pago:"), QStringLiteral("fpago"), oP ? oP->getFpagos() : QStringList(), 10, y + 36, 150,
          250);
    lista(b, cTipoLabel, QStringLiteral("tipocobr"), oP ? oP->getTiposCobPag() : QStringList(), 10, y + 72, 150, 250);
    campo(b, QStringLiteral("Días de pago:"), QStringLiteral("diapago1"), 10, y + 108, 150, 50);
    // The second and third payment days have no label (width 0) and sit on the first day's row, at
    // x 226 and 286.
    campo(b, QString(), QStringLiteral("diapago2"), 226, y + 108, 0, 50);
    campo(b, QString(), QStringLiteral("diapago3"), 286, y + 108, 0, 50);
    campo(b, QStringLiteral("Nº de vencimientos:"), QStringLiteral("nvenci"), 10, y + 144, 150, 60);
    campo(b, QStringLiteral("Días al 1er vto.:"), QStringLiteral("dias1"), 10, y + 180, 150, 60);
    campo(b, QStringLiteral("Días entre vtos.:"), QStringLiteral("dias2"), 10, y + 216, 150, 60);
    campo(b, QStringLiteral("Cuenta contable:"), oMantT_->oDef.cCuenta, 10, y + 252, 150, 130);
    return oCuenta;
}

void TFormTercero::conectarTercero(TEdit* oCif, TEdit* oCuenta)
{
    oCif_ = oCif;
    // Leaving either edit runs the controller's check on that edit's current text.
    alSalir(oCif, [this, oCif] { return oMantT_->checkNif(oCif->text()); });
    alSalir(oCuenta, [this, oCuenta] { return oMantT_->checkCuentaBanco(oCuenta->text()); });
    // This relations hook is set on the panel's own dataset, not on a detail's.
    oDs->bPreSaveRelations = [this](TMySQLdataset&) { return oMantT_->OnPresaveRelations(); };
}

bool TFormTercero::OnPreSave(TfrmPadreFicha2* p, QTabWidget* f)
{
    // The base checks run first and short-circuit. The tax id is checked only if conectarTercero
    // supplied an edit.
    return TPanelMaestro::OnPreSave(p, f) && (!oCif_ || oMantT_->checkNifAlGrabar(oCif_->text()));
}

bool TFormTercero::OnPostNew(TfrmPadreFicha2*, QTabWidget*)
{
    // The controller prepares the new record, then the tab widget, if any, returns to the first
    // page. The method always returns true.
    oMantT_->OnPreNew();
    if (oPaginas)
        oPaginas->setCurrentIndex(0);
    return true;
}
