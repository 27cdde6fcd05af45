/*
 * Builds the supplier order page on the shared purchase page: a header without a supplier-number
 * field, a state list, the lines grid and three buttons bound to the order controller. The state
 * list's activation handler puts back the previous state when the controller refuses a pick, and
 * F9 duplicates through its button.
 */
#include "purchasing/forms/TFormPedpro.h"

#include "db/TMySQLdataset.h"
#include "purchasing/forms/TFormScanCompras.h"
#include "ui/TComboBox.h"

#include <QPushButton>

TFormPedpro::TFormPedpro(TfrmPadreFicha2* oPagina)
    : TFormDocCompra(oPagina, QStringLiteral("pedpro"), QStringLiteral("tipodoc,seriepre,numpre"),
                     QStringLiteral("pantPedCompra"), DLG_SCANPEDPRO)
{
}

TFormPedpro::~TFormPedpro()
{
    // The controller is released before the base page's destructor removes its listener and grid
    // adapter.
    oMant.reset();
}

void TFormPedpro::CreateForm()
{
    crearCabecera(QStringLiteral("seriepre"), QStringLiteral("numpre"), QString());
    oEstadoCombo = lista(oPagina1, QStringLiteral("Estado:"), QStringLiteral("marcapre"), ESTADOS_PEDPRO, 4, 108, 56,
                         250);
    crearLineas({{"codart", QStringLiteral("Código"), 100, true},
                 {"alm", QStringLiteral("Alm"), 36, true},
                 {"concepto", QStringLiteral("Descripción"), 220, true},
                 {"cantidad", QStringLiteral("Cantidad"), 80, true},
                 {"servido", QStringLiteral("Servido"), 70, false},
                 {"dto", QStringLiteral("Dto"), 50, true},
                 {"precio", QStringLiteral("Precio"), 80, true},
                 {"precioii", QStringLiteral("Precio II"), 80, true},
                 {"iva", QStringLiteral("IVA"), 50, true},
                 {"tlineaii", QStringLiteral("Total II"), 90, false},
                 {"tlinea", QStringLiteral("Total"), 90, false},
                 {"seriefac", QStringLiteral("S.Fra"), 44, false},
                 {"numfac", QStringLiteral("Nº Fra"), 60, false},
                 {"lineafra", QStringLiteral("L.Fra"), 50, false},
                 {"sacogranel", QStringLiteral("Granel"), 50, false},
                 {"tipotara", QStringLiteral("T.Tara"), 50, false},
                 {"pesotara", QStringLiteral("Peso Tara"), 70, false},
                 {"transaccion", QStringLiteral("Transacción"), 120, false},
                 {"numlotei", QStringLiteral("Lote"), 100, false},
                 {"numlotep", QStringLiteral("Lote Prov."), 100, false},
                 {"fcaduca", QStringLiteral("Caducidad"), 90, false},
                 {"unidades", QStringLiteral("Uds."), 60, true}},
                240);
    // Buttons land on the row crearLineas set: with a grid height of 240, at y 446.
    oBtnBajoMinimos = boton(QStringLiteral("Captura\nBajo Mínimos"), 4, 160);
    oBtnDuplicar = boton(QStringLiteral("F9\nDuplicar"), 170, 120);
    oBtnImprimir = boton(QStringLiteral("Imprimir\nPedido"), 296, 140);
    oMant = std::make_unique<TMantPedpro>(this);
    // The number field's exit check is the controller's order-number validation.
    enlazarDoc(oMant.get(), QStringLiteral("seriepre"), QStringLiteral("numpre"), [this] { return oMant->validNumPre(); });
    connect(oBtnBajoMinimos, &QPushButton::clicked, this, [this] { oMant->CapturaBajoMinimos(); });
    connect(oBtnDuplicar, &QPushButton::clicked, this, [this] { oMant->duplicarPedpro(); });
    connect(oBtnImprimir, &QPushButton::clicked, this, [this] { oMant->imprimirPed(); });
    // "A" is the notes' business: a refused pick puts back the state the
    // order holds (an order the notes made "A" stays "A").
    connect(oEstadoCombo, &QComboBox::activated, this, [this](int n) {
        // Outside editing, or when the controller accepts the pick, the list keeps it.
        if (!oDs->lEdit || oMant->validMarcapre(oEstadoCombo->itemText(n)))
            return;
        // A new order has no earlier state; otherwise the stored value is trimmed and upper-cased.
        const QString cAntes =
            oDs->lAppend ? QString()
                         : oDs->oMemDataOrig.fieldGetByName(QStringLiteral("marcapre")).toTexto().trimmed().toUpper();
        int nAntes = 0;
        // The last item whose text starts with that state wins; when none is found, or there is no
        // earlier state, the index stays 0.
        for (int i = 0; i < oEstadoCombo->count(); ++i)
            if (!cAntes.isEmpty() && oEstadoCombo->itemText(i).startsWith(cAntes))
                nAntes = i;
        oEstadoCombo->Select(nAntes + 1);
    });
    // The controller's OnSkip runs once everything is bound.
    oMant->OnSkip();
}

bool TFormPedpro::tecla(int nTecla)
{
    if (nTecla == Qt::Key_F9) {
        // F9 clicks the duplicate button, so the key and the button share one path.
        oBtnDuplicar->click();
        return true;
    }
    return false;
}
