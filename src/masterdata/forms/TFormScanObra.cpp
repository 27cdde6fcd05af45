/*
 * Builds the works search over hobra. It filters by customer code and name and orders by customer
 * and works code. A local delegate repaints the "Fin" column through the static textoFin and
 * colorFin, so the grid and any other caller share one rule. On acceptance it returns the customer
 * code, works code and name, trimmed.
 */
#include "masterdata/forms/TFormScanObra.h"

#include "db/TMySQLdataset.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// "Sí" on red for a finished works, "No" on green otherwise.
class TDelegadoFin : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        // The base fills the option first; only the text, background, text colours and alignment
        // are then replaced.
        QStyledItemDelegate::initStyleOption(o, i);
        const QVariant v = i.data(Qt::DisplayRole);
        o->text = TFormScanObra::textoFin(v);
        o->backgroundBrush = TFormScanObra::colorFin(v);
        o->palette.setColor(QPalette::Text, Qt::white);
        o->palette.setColor(QPalette::HighlightedText, Qt::white);
        o->displayAlignment = Qt::AlignCenter;
    }
};

} // namespace

QString TFormScanObra::textoFin(const QVariant& uActivada)
{
    // Only "S" counts as finished, after trimming and in either case. Null, empty or any other
    // value shows "No".
    return uActivada.toString().trimmed().toUpper() == u"S" ? QStringLiteral("Sí") : QStringLiteral("No");
}

QColor TFormScanObra::colorFin(const QVariant& uActivada)
{
    // The colour is chosen from textoFin's result, so the colour always agrees with the text
    // shown.
    return textoFin(uActivada) == u"Sí" ? QColor(200, 30, 30) : QColor(40, 150, 60);
}

TFormScanObra::TFormScanObra(TPGconnection* oCon, QWidget* oPadre)
    : TFormScanMaestro(oCon, QStringLiteral("hobra"), CAPTION, CABECERA, oPadre)
{
    oCodigo = filtro(QStringLiteral("Código:"), QStringLiteral("codigoc"), 8, 40, 60, 120);
    oNombre = filtro(QStringLiteral("Razón social:"), QStringLiteral("rsocialc"), 200, 40, 100, 360);
    oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 60);
    oBrowse->AddColumn(QStringLiteral("Cliente"), QStringLiteral("codigoc"), 100);
    oBrowse->AddColumn(QStringLiteral("Razón social"), QStringLiteral("rsocialc"), 300);
    oBrowse->AddColumn(QStringLiteral("Fin"), QStringLiteral("activada"), 50);
    oBrowse->AddColumn(QStringLiteral("Obra"), QStringLiteral("codobra"), 80);
    oBrowse->AddColumn(QStringLiteral("Descripción"), QStringLiteral("descobra"), 300);
    crearBusca(QStringLiteral("codigoc,codobra"), {}, {QStringLiteral("codigoc"), QStringLiteral("codobra")});
    // Index 3 is "Fin", the fourth column added above. The delegate is parented to the grid, so Qt
    // deletes it with the grid.
    oBrowse->setItemDelegateForColumn(3, new TDelegadoFin(oBrowse));
    oCodigo->setFocus();
}

void TFormScanObra::salida(QVariantMap& datos) const
{
    for (const char* c : {"codigoc", "codobra", "rsocialc"})
        datos.insert(QString::fromLatin1(c), dataset()->get(QString::fromLatin1(c)).toTexto().trimmed());
}
