#include "masterdata/forms/TFormProvee.h"

#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TMaestros.h"
#include "shell/TPublic.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QLabel>

TFormProvee::TFormProvee(TfrmPadreFicha2* oPagina)
    : TPanelMaestro(oPagina, QStringLiteral("provee"), QStringLiteral("codigop"), QStringLiteral("pantProveedor"),
                    DIALOGO_SCANPRO),
      oMant(oDs.get())
{
    oPagina->setTitleMant(TITULO);
}

void TFormProvee::CreateForm()
{
    QWidget* g = pagina(QStringLiteral("&1. Datos generales"));
    campo(g, QStringLiteral("Código:"), QStringLiteral("codigop"), 10, 12, 110, 90)->setEnabled(false);
    campo(g, QStringLiteral("Razón social:"), QStringLiteral("rsocialp"), 10, 48, 110, 430);
    campo(g, QStringLiteral("Dirección:"), QStringLiteral("direccip"), 10, 84, 110, 520);
    campo(g, QStringLiteral("Población:"), QStringLiteral("poblacip"), 10, 120, 110, 300);
    campo(g, QStringLiteral("C. Postal:"), QStringLiteral("cpostalp"), 430, 120, 80, 90);
    campo(g, QStringLiteral("Provincia:"), QStringLiteral("provincp"), 10, 156, 110, 220);
    TEdit* oCif = campo(g, QStringLiteral("C.I.F.:"), QStringLiteral("cifp"), 430, 156, 80, 150);
    campo(g, QStringLiteral("Teléfono 1:"), QStringLiteral("tfno1p"), 10, 192, 110, 150);
    campo(g, QStringLiteral("Teléfono 2:"), QStringLiteral("tfno2p"), 300, 192, 90, 150);
    campo(g, QStringLiteral("Contacto:"), QStringLiteral("contactp"), 10, 228, 110, 220);
    campo(g, QStringLiteral("e-mail:"), QStringLiteral("emailp"), 10, 264, 110, 380);
    campo(g, QStringLiteral("Web:"), QStringLiteral("webp"), 10, 300, 110, 380);
    campo(g, QStringLiteral("% Dto. general:"), QStringLiteral("dtogral"), 10, 336, 110, 70);
    campo(g, QStringLiteral("% Dto. P.P.:"), QStringLiteral("dtopp"), 230, 336, 100, 70);
    casilla(g, QStringLiteral("Régimen especial"), QStringLiteral("respecia"), 126, 372, 180);
    campo(g, QStringLiteral("% Retención:"), QStringLiteral("retencio"), 330, 370, 100, 70);
    campo(g, QStringLiteral("Observaciones:"), QStringLiteral("observap"), 10, 408, 110, 430);

    QWidget* pr = pagina(QStringLiteral("&2.Precios asignados"));
    oCondiciones = detalle(
        pr, QRect(6, 8, 794, 560), QStringLiteral("pdtofam"), QStringLiteral("codigop"),
        TMantTercero::selectCondiciones(QStringLiteral("pdtofam")), QStringLiteral("a.familia, a.codart, a.linea"),
        {{QStringLiteral("Familia"), QStringLiteral("familia"), 90},
         {QStringLiteral("Artículo"), QStringLiteral("codart"), 110},
         {QStringLiteral("Descripción Artículo/Familia"), QStringLiteral("descripcion"), 290},
         {QStringLiteral("% Dto."), QStringLiteral("dtofam"), 80},
         {QStringLiteral("Imp. Dto"), QStringLiteral("ptsfam"), 100},
         {QStringLiteral("PVP fijo"), QStringLiteral("pvpfam"), 100}},
        TMantTercero::propiedadesCondiciones(5),
        {{QStringLiteral("descripcion"), QStringLiteral("C"), 100, 0}}, QStringLiteral("familia+codart"),
        QStringLiteral("lineasCondicionesProveedor"));
    oMant.conectarCondiciones(*oCondiciones->oLineas);
    oCondiciones->oDs->bPreSave = [this](TMySQLdataset& d) { return oMant.OnPresaveLinea(d); };

    QWidget* pc = pagina(QStringLiteral("&3. Contactos"));
    Colocar(new QLabel(QStringLiteral("Contactos adicionales")), 6, 6, 400, 22, pc);
    oContactos = detalle(pc, QRect(6, 32, 794, 536), QStringLiteral("contactosp"), QStringLiteral("codigop"), QString(),
                         QStringLiteral("linea"),
                         {{QStringLiteral("Nombre"), QStringLiteral("nombre"), 200},
                          {QStringLiteral("Cargo"), QStringLiteral("cargo"), 100},
                          {QStringLiteral("Tfno. móvil"), QStringLiteral("movil"), 110},
                          {QStringLiteral("Tfno. fijo"), QStringLiteral("fijo"), 110},
                          {QStringLiteral("e-mail"), QStringLiteral("email"), 250}},
                         {}, {}, QStringLiteral("nombre"), QStringLiteral("lineasContactosProveedor"));
    oMant.oContactos = oContactos->oLineas.get();
    oContactos->oDs->bPreSave = [this](TMySQLdataset& d) { return oMant.OnPresaveLinea(d); };

    QWidget* b = pagina(QStringLiteral("&4. Pagos y banco"));
    campo(b, QStringLiteral("Banco:"), QStringLiteral("bancop"), 10, 12, 150, 250);
    campo(b, QStringLiteral("Agencia:"), QStringLiteral("agenciap"), 10, 48, 150, 80);
    TEdit* oCuenta = campo(b, QStringLiteral("Cuenta (20 dígitos):"), QStringLiteral("ncuentap"), 10, 84, 150, 250);
    lista(b, QStringLiteral("Forma de pago:"), QStringLiteral("fpago"), oP ? oP->getFpagos() : QStringList(), 10, 120, 150, 250);
    lista(b, QStringLiteral("Tipo de pago:"), QStringLiteral("tipocobr"), oP ? oP->getTiposCobPag() : QStringList(), 10, 156,
          150, 250);
    campo(b, QStringLiteral("Días de pago:"), QStringLiteral("diapago1"), 10, 192, 150, 50);
    campo(b, QString(), QStringLiteral("diapago2"), 226, 192, 0, 50);
    campo(b, QString(), QStringLiteral("diapago3"), 286, 192, 0, 50);
    campo(b, QStringLiteral("Nº de vencimientos:"), QStringLiteral("nvenci"), 10, 228, 150, 60);
    campo(b, QStringLiteral("Días al 1er vto.:"), QStringLiteral("dias1"), 10, 264, 150, 60);
    campo(b, QStringLiteral("Días entre vtos.:"), QStringLiteral("dias2"), 10, 300, 150, 60);
    campo(b, QStringLiteral("Cuenta contable:"), QStringLiteral("cuentap"), 10, 336, 150, 130);

    QWidget* t = pagina(QStringLiteral("&5. Totales de compras"));
    const QString cImporte = MASCARAMAESTROS(7);
    for (const auto& [cTexto, cCampo, y] : {std::tuple{QStringLiteral("Compras netas del año:"), QStringLiteral("ptsanual"), 12},
                                           std::tuple{QStringLiteral("Facturado con impuestos:"), QStringLiteral("ptsfactu"), 48}}) {
        TEdit* e = campo(t, cTexto, cCampo, 10, y, 190, 150);
        e->setPicture(cImporte);
        e->setEnabled(false);
    }

    enlazar();
    alSalir(oCif, [this, oCif] { return oMant.checkNif(oCif->text()); });
    alSalir(oCuenta, [this, oCuenta] { return oMant.checkCuentaBanco(oCuenta->text()); });
    oDs->bPreSaveRelations = [this](TMySQLdataset&) { return oMant.OnPresaveRelations(); };
}

bool TFormProvee::OnPostNew(TfrmPadreFicha2*, QTabWidget*)
{
    oMant.OnPreNew();
    if (oPaginas)
        oPaginas->setCurrentIndex(0);
    return true;
}
