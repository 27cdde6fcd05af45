/*
 * Builds the payment-kind picker: a title band, a one-column grid with one row per kind and the
 * first row selected, and a bottom band of accept and cancel buttons. Double click, Enter in the
 * grid and the accept button store the selected text in Value and end with 1. Cancel and Esc clear
 * Value and end with 2.
 */
#include "ui/TFormFpago.h"

#include "ui/TBrowse.h"
#include "ui/TFormScanMini.h"
#include "ui/TFuentes.h"
#include "ui/TPintados.h"

#include <QHeaderView>
#include <QKeyEvent>

TFormFpago::TFormFpago(const QStringList& aTipos, QWidget* oPadre) : TForm(oPadre, QString(), 261, 294)
{
    // Only a title bar, with no close button, so the window ends through its buttons or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(238, 238, 238));
    setPalette(p);
    oTitulo = new Ttitulo(this, TITULO, 38);
    oTitulo->setPane(QColor(108, 117, 125));
    oTitulo->setFont(FUENTE(QStringLiteral("Swis721 Lt BT"), 18));

    // The grid ends 62 above the bottom of the 294 design, which leaves room for the 54-high
    // button band.
    oBrowse = Colocar(new TBrowse, 8, 46, 245, 294 - 46 - 62);
    oBrowse->horizontalHeader()->setVisible(false);
    oBrowse->setRecordSelector(false);
    oBrowse->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oBrowse->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oBrowse->setShowGrid(false);
    QPalette pb = oBrowse->palette();
    pb.setColor(QPalette::Base, Qt::white);
    pb.setColor(QPalette::Text, QColor(108, 117, 125));
    pb.setColor(QPalette::Highlight, QColor(49, 106, 197));
    pb.setColor(QPalette::HighlightedText, Qt::white);
    oBrowse->setPalette(pb);
    auto& c = oBrowse->AddColumn(QString(), QStringLiteral("tipo"), 245);
    c.oFuente = FUENTE(QStringLiteral("Trebuchet MS"), 11, true);
    QList<QVariantList> aFilas;
    for (const QString& t : aTipos)
        aFilas << QVariantList{t};
    oBrowse->setArray({QStringLiteral("tipo")}, aFilas);
    oBrowse->verticalHeader()->setDefaultSectionSize(26);
    // An empty list has no row to go to.
    if (!aFilas.isEmpty())
        oBrowse->GoTo(1);
    oBrowse->installEventFilter(this);
    connect(oBrowse, &QAbstractItemView::doubleClicked, this, &TFormFpago::accept);

    const auto b = BANDABOTONES(this, 54);
    oBtnAceptar = b.first;
    oBtnCancelar = b.second;
    static_cast<TFlatBtn*>(oBtnAceptar)->nModalResult = 0;
    static_cast<TFlatBtn*>(oBtnCancelar)->nModalResult = 0;
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormFpago::accept);
    connect(oBtnCancelar, &QPushButton::clicked, this, &TFormFpago::reject);
}

void TFormFpago::accept()
{
    const int n = oBrowse->nAt();
    // nAt counts rows from 1 while valorCelda takes them from 0: row 3 reads cell (2, 0).
    Value = n > 0 ? oBrowse->valorCelda(n - 1, 0).toString() : QString();
    done(IDOK);
}

void TFormFpago::reject()
{
    Value.clear();
    done(IDCANCEL);
}

bool TFormFpago::eventFilter(QObject* o, QEvent* e)
{
    if (o == oBrowse && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Enter in the grid is taken here, so it picks the row instead of reaching the grid.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return TForm::eventFilter(o, e);
}
