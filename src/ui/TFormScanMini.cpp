/*
 * Provides the OK/Cancel band shared by forms, and a small modal picker. The picker is a
 * two-column TBrowse that SetArray fills from rows and from which valor reads the chosen row.
 * Double-click and Enter press OK, and Escape presses Cancel. TFormScanPedidos keeps the same flow
 * with five columns.
 */
#include "ui/TFormScanMini.h"

#include "ui/TBrowse.h"
#include "ui/TFuentes.h"
#include "ui/TPintados.h"

#include <QKeyEvent>

// Adds a white band across the bottom of the form's design size, holding OK and Cancel at 114 by
// 38, centred vertically. Cancel ends 8 pixels from the right edge, with OK 6 pixels to its left.
// On a 496 by 445 form with a 62-pixel band, y is 383 + 12 = 395, Cancel sits at x 374 and OK at x
// 254.
QPair<QPushButton*, QPushButton*> BANDABOTONES(TForm* oForm, int nAltoBanda)
{
    const int W = oForm->nOrgWidth, H = oForm->nOrgHeight;
    auto* oBanda = oForm->Colocar(new QWidget, 0, H - nAltoBanda, W, nAltoBanda);
    oBanda->setAutoFillBackground(true);
    QPalette p = oBanda->palette();
    p.setColor(QPalette::Window, Qt::white);
    oBanda->setPalette(p);
    const int y = H - nAltoBanda + (nAltoBanda - 38) / 2;
    auto* oOk = oForm->Colocar(new TFlatBtnAceptar, W - 8 - 114 - 6 - 114, y, 114, 38);
    auto* oCancel = oForm->Colocar(new TFlatBtnCancelar, W - 8 - 114, y, 114, 38);
    return {oOk, oCancel};
}

TFormScanMini::TFormScanMini(QWidget* oPadre) : TForm(oPadre, QStringLiteral("Seleccione"), 496, 445)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    oLabel1 = new Ttitulo(this, TITULO_DEFECTO, 50);
    oLabel1->setPane(QColor(108, 117, 125));
    oLabel1->setFont(FUENTE(QStringLiteral("Swis721 Lt BT"), 18));
    oArrayBrowse1 = Colocar(new TBrowse, 8, 58, 480, 445 - 58 - 62);
    oArrayBrowse1->setRecordSelector(true);
    oArrayBrowse1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oArrayBrowse1->lAjustarAlRecolocar = false;
    oArrayBrowse1->installEventFilter(this);
    // The lambda runs only on a double-click, after oBtnAceptar has been set below.
    connect(oArrayBrowse1, &QAbstractItemView::doubleClicked, this, [this] { oBtnAceptar->click(); });
    crearColumnas({{101, {}}, {332, {}}});
    const auto b = BANDABOTONES(this);
    oBtnAceptar = b.first;
    oBtnCancelar = b.second;
}

void TFormScanMini::crearColumnas(const QList<QPair<int, Qt::Alignment>>& aColumnas)
{
    // Columns are named "1", "2" and so on by position, matching the field names SetArray passes
    // to setArray.
    oArrayBrowse1->ClearColumns();
    for (qsizetype i = 0; i < aColumnas.size(); ++i)
        oArrayBrowse1->AddColumn(QString(), QString::number(i + 1), aColumnas[i].first, QString(), aColumnas[i].second);
}

void TFormScanMini::SetArray(const QList<QVariantList>& aFilas, const QStringList& aCabeceras)
{
    QStringList aCampos;
    for (qsizetype i = 0; i < oArrayBrowse1->aCols().size(); ++i) {
        aCampos << QString::number(i + 1);
        // Headers go on the first columns in order. Extra headers are ignored, and columns without
        // one keep their current header.
        if (i < aCabeceras.size())
            oArrayBrowse1->aCols()[i].cHeader = aCabeceras[i];
    }
    oArrayBrowse1->setArray(aCampos, aFilas);
    // When there are rows the first one is selected; with none, valor returns an empty string.
    if (!aFilas.isEmpty())
        oArrayBrowse1->GoTo(1);
}

QString TFormScanMini::valor(int nCol) const
{
    // nAt is 1-based, with 0 meaning no row, and nCol is 1-based too. Both become 0-based for
    // valorCelda, and the value comes back trimmed.
    const int nFila = oArrayBrowse1->nAt();
    if (nFila == 0)
        return QString();
    return oArrayBrowse1->valorCelda(nFila - 1, nCol - 1).toString().trimmed();
}

bool TFormScanMini::eventFilter(QObject* o, QEvent* e)
{
    if (o == oArrayBrowse1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Both the main Return key and the keypad Enter press OK. These keys are consumed so the
        // browse does not also handle them, and every other key passes on.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            oBtnAceptar->click();
            return true;
        }
        if (k == Qt::Key_Escape) {
            oBtnCancelar->click();
            return true;
        }
    }
    return TForm::eventFilter(o, e);
}

TFormScanPedidos::TFormScanPedidos(QWidget* oPadre) : TFormScanMini(oPadre)
{
    oLabel1->setText(TITULO_DEFECTO);
    crearColumnas({{106, {}},
                   {40, Qt::AlignHCenter},
                   {80, Qt::AlignRight},
                   {87, Qt::AlignRight},
                   {100, Qt::AlignRight}});
    // The vertical scroll bar stays visible however many rows there are.
    oArrayBrowse1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}
