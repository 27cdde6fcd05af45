/*
 * Builds the works page on the hobra table, keyed by customer code and work code. CreateForm
 * places the customer, name, work, description and address fields and the finished flag, then
 * binds them. It wires the customer check and search to TmantObra, whose OnPreSave also runs
 * before relations are saved.
 */
#include "masterdata/forms/TFormObra.h"

#include "masterdata/TDialogosMaestros.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QPushButton>

TFormObra::TFormObra(TfrmPadreFicha2* oPagina)
    : TPanelMaestro(oPagina, QStringLiteral("hobra"), QStringLiteral("codigoc,codobra"), QStringLiteral("pantHobra"),
                    DIALOGO_SCANOBRA),
      oMant(oDs.get())
{
    oPagina->setTitleMant(TITULO);
}

void TFormObra::CreateForm()
{
    QWidget* g = pagina(QStringLiteral("&1. Obra"));
    TEdit* oCliente = campo(g, QStringLiteral("Cliente:"), QStringLiteral("codigoc"), 10, 12, 110, 100);
    oBtnCliente = Colocar(new QPushButton(QStringLiteral("...")), 242, 12, 34, 28, g);
    // The customer name is shown but can't be edited.
    campo(g, QString(), QStringLiteral("rsocialc"), 284, 12, 0, 400)->setEnabled(false);
    campo(g, QStringLiteral("Obra:"), QStringLiteral("codobra"), 10, 48, 110, 100);
    campo(g, QStringLiteral("Descripción:"), QStringLiteral("descobra"), 10, 84, 110, 520);
    campo(g, QStringLiteral("Dirección:"), QStringLiteral("direobra"), 10, 120, 110, 520);
    casilla(g, QStringLiteral("Obra Finalizada"), QStringLiteral("activada"), 126, 158, 200);
    enlazar();
    // Leaving the customer field validates the typed code through the controller.
    alSalir(oCliente, [this, oCliente] { return oMant.validCliente(oCliente->text()); });
    connect(oBtnCliente, &QPushButton::clicked, this, [this] {
        // The customer search runs only while the record is being edited.
        if (oDs->lEdit)
            oMant.BuscaCli();
    });
    oDs->bPreSaveRelations = [this](TMySQLdataset&) { return oMant.OnPreSave(); };
}
