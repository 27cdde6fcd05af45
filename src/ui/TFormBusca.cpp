/*
 * Builds the search dialog on its design area. The advanced-search row sits just below the filter
 * area, and the grid fills the room down to a white bottom band. That band holds the result label,
 * the accept and cancel buttons and a hidden keyboard button. Accept is handed to the TBusca
 * controller when one is set; cancel and Esc end the dataset's view and the zoom before closing
 * with 2.
 */
#include "ui/TFormBusca.h"

#include "db/TMySQLdataset.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TControl.h"
#include "ui/TEdit.h"
#include "ui/TIconos.h"
#include "ui/TPintados.h"
#include "ui/TZoomForm.h"

#include <QLabel>
#include <QPalette>
#include <QToolButton>

TFormBusca::TFormBusca(QWidget* oPadre, const QString& cTitulo, int nAltoFiltros_)
    : TForm(oPadre, cTitulo, ANCHOESTANDAR, ALTOESTANDAR), nAltoFiltros(nAltoFiltros_)
{
    const int W = ANCHOESTANDAR, H = ALTOESTANDAR;
    // With the default filter area of 90 the search row sits at y 98, and the grid starts at 134
    // and is 470 high on a 664 design.
    const int yBusca = nAltoFiltros + 8;
    oEditAvanza = Colocar(new TEdit, 8, yBusca, 420, 28);
    oEditAvanza->setObjectName(QStringLiteral("busca_avanzada"));
    oBtnAvanza = Colocar(new QPushButton(TXT_AVANZADA), 436, yBusca, 170, 28);
    oBtnBusca = Colocar(new QPushButton(TXT_BUSCAR), W - 8 - 140, yBusca, 140, 28);
    oBtnAvanza->setAutoDefault(false);
    oBtnBusca->setAutoDefault(false);

    oBrowse = Colocar(new TBrowse, 8, yBusca + 36, W - 16, H - (yBusca + 36) - 60);

    // The white bottom band with the result label and the buttons.
    auto* oBanda = Colocar(new QWidget, 0, H - 54, W, 54);
    oBanda->setAutoFillBackground(true);
    QPalette p = oBanda->palette();
    p.setColor(QPalette::Window, Qt::white);
    oBanda->setPalette(p);
    oLabelResultado = Colocar(new QLabel, 8, H - 42, 500, 28);
    auto* oOk = Colocar(new TFlatBtnAceptar, W - 8 - 114 - 8 - 114, H - 46, 114, 38);
    auto* oCancel = Colocar(new TFlatBtnCancelar, W - 8 - 114, H - 46, 114, 38);
    // Both go through the controller: acceptance positions the dataset,
    // cancelling leaves the dataset's view.
    oOk->nModalResult = 0;
    oCancel->nModalResult = 0;
    oBtnOk = oOk;
    oBtnCancel = oCancel;
    connect(oBtnOk, &QPushButton::clicked, this, &TFormBusca::accept);
    connect(oBtnCancel, &QPushButton::clicked, this, &TFormBusca::Cerrar);

    oBtnTeclado = Colocar(new QToolButton, W - 8 - 114 - 8 - 114 - 8 - 48, H - 42, 48, 30);
    oBtnTeclado->setIcon(ICONO(QStringLiteral("teclado_blanco_36x20")));
    oBtnTeclado->setIconSize(QSize(36, 20));
    oBtnTeclado->setFocusPolicy(Qt::NoFocus);
    oBtnTeclado->setVisible(false);
}

TFormBusca::~TFormBusca() = default;

void TFormBusca::setArrayBrw(const QList<QVariantList>& aFilas, int nIndex)
{
    arrayBrw = aFilas; // a copy: the caller's rows stay as they are
    nIndexBrw = nIndex;
}

void TFormBusca::Cerrar()
{
    // Without a dataset only the zoom and the dialog are ended.
    if (oTabla) {
        oTabla->lView = false;
        oTabla->SetView();
    }
    // The zoom ends before done, so it is already over when the caller's exec returns.
    terminarZoom();
    done(IDCANCEL);
}

void TFormBusca::terminarZoom()
{
    if (oZoom)
        oZoom->end();
}

void TFormBusca::accept()
{
    // The controller decides whether and how the dialog closes; without one, Enter and the button
    // simply end with 1.
    if (oBusca)
        oBusca->clickOK();
    else
        done(IDOK);
}
