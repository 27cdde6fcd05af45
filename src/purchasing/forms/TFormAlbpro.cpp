/*
 * Form for received delivery notes (albpro), keyed by tipodoc, series and number. CreateForm
 * builds the header fields, line grid and buttons, creates TMantAlbpro and links it to the series
 * and number fields with validNumAlb as their check, then loads data. F2 and F9 act by clicking
 * their buttons, so the keys keep the buttons' guards, and the status label takes its text from
 * the maintenance object.
 */
#include "purchasing/forms/TFormAlbpro.h"

#include "db/TMySQLdataset.h"
#include "purchasing/forms/TFormScanCompras.h"
#include "shell/TPublic.h"
#include "ui/TComboBox.h"

#include <QLabel>
#include <QPushButton>

TFormAlbpro::TFormAlbpro(TfrmPadreFicha2* oPagina)
    : TFormDocCompra(oPagina, QStringLiteral("albpro"), QStringLiteral("tipodoc,seriealb,numalb"),
                     QStringLiteral("pantAlbCompra"), DLG_SCANALBPRO)
{
}

TFormAlbpro::~TFormAlbpro()
{
    // The maintenance object goes in the destructor body, while the form's widgets and dataset it
    // was built on still exist.
    oMant.reset();
}

void TFormAlbpro::CreateForm()
{
    crearCabecera(QStringLiteral("seriealb"), QStringLiteral("numalb"), QStringLiteral("Nº Alb. Prov.:"));
    campo(oPagina1, QStringLiteral("F. Registro:"), QStringLiteral("freg"), 330, 108, 90, 110);
    TComboBox* c = lista(oPagina1, QStringLiteral("Estado:"), QStringLiteral("marcafac"), ESTADOS_ALBPRO, 4, 108, 56,
                         250);
    // The state is shown but not chosen here.
    c->setEnabled(false);
    crearLineas({{"codart", QStringLiteral("Código"), 100, true},
                 {"alm", QStringLiteral("Alm"), 36, true},
                 {"concepto", QStringLiteral("Descripción"), 200, true},
                 {"cantidad", QStringLiteral("Cantidad"), 80, true},
                 {"dto", QStringLiteral("Dto"), 50, true},
                 {"precio", QStringLiteral("Precio"), 80, true},
                 {"precioii", QStringLiteral("Precio II"), 80, true},
                 {"iva", QStringLiteral("IVA"), 50, true},
                 {"tlineaii", QStringLiteral("Total II"), 90, false},
                 {"tlinea", QStringLiteral("Total"), 90, false},
                 {"seriefac", QStringLiteral("S.Fra"), 44, false},
                 {"numfac", QStringLiteral("Nº Fra"), 60, false},
                 {"lineafra", QStringLiteral("L.Fra"), 50, false},
                 {"seriepre", QStringLiteral("S.Ped"), 44, false},
                 {"numpre", QStringLiteral("Nº Ped"), 60, false},
                 {"lineapre", QStringLiteral("L.Ped"), 50, false},
                 {"numlotei", QStringLiteral("Lote"), 100, false},
                 {"numlotep", QStringLiteral("Lote Prov."), 100, false},
                 {"fcaduca", QStringLiteral("Caducidad"), 90, false},
                 {"numetiq", QStringLiteral("Etiqueta"), 70, false},
                 {"tipoetiq", QStringLiteral("T.Etiq"), 50, false},
                 {"unidades", QStringLiteral("Uds."), 60, true}},
                240);
    oBtnLote = boton(QStringLiteral("F2\nEntrada lote"), 4, 140);
    oBtnPedido = boton(QStringLiteral("F9\nServir pedido"), 150, 150);
    oBtnImprimir = boton(QStringLiteral("Imprimir\nAlbarán"), 306, 140);
    oBtnCheck = boton(QStringLiteral("Check"), 452, 80);
    // Check is visible only to technician users.
    oBtnCheck->setVisible(oP && oP->lTecnico);
    oMant = std::make_unique<TMantAlbpro>(this);
    enlazarDoc(oMant.get(), QStringLiteral("seriealb"), QStringLiteral("numalb"), [this] { return oMant->validNumAlb(); });
    connect(oBtnLote, &QPushButton::clicked, this, [this] {
        // Lot entry, like Check, acts only while the note is in edit mode; serving an order and
        // printing have no such guard here.
        if (oDs->lEdit)
            oMant->entradaLote();
    });
    connect(oBtnPedido, &QPushButton::clicked, this, [this] { oMant->servirPedido(); });
    connect(oBtnImprimir, &QPushButton::clicked, this, [this] { oMant->imprimirAlb(); });
    connect(oBtnCheck, &QPushButton::clicked, this, [this] {
        if (oDs->lEdit)
            oMant->checkCalculo();
    });
    consultar();
}

bool TFormAlbpro::tecla(int nTecla)
{
    // Handled keys return true; any other key returns false, left to the caller.
    if (nTecla == Qt::Key_F2) {
        oBtnLote->click();
        return true;
    }
    if (nTecla == Qt::Key_F9) {
        oBtnPedido->click();
        return true;
    }
    return false;
}

void TFormAlbpro::refrescarVista()
{
    // Empty while there is no maintenance object yet.
    oEstado->setText(oMant ? oMant->textoEstado() : QString());
}
