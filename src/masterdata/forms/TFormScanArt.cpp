/*
 * Article search dialog on the articu table. It has three filter edits for code, description and
 * family, a browse with price, VAT and stock columns, and a checkbox that lets size and colour
 * sub-articles in. The search object from crearBusca gets a computed stock column and a condition
 * callback that is read on each search. entrada preloads a code from the caller's map, salida
 * returns the selected code, and the event filter turns the ¡ key in the family field into a
 * family picker.
 */
#include "masterdata/forms/TFormScanArt.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TMaestros.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TEdit.h"

#include <QCheckBox>
#include <QKeyEvent>

TFormScanArt::TFormScanArt(TPGconnection* oCon, QWidget* oPadre)
    : TFormScanMaestro(oCon, QStringLiteral("articu"), CAPTION, CABECERA, oPadre)
{
    oCodigo = filtro(QStringLiteral("Código:"), QStringLiteral("codart"), 8, 40, 60, 140);
    oDescripcion = filtro(QStringLiteral("Descripción:"), QStringLiteral("descart"), 220, 40, 90, 300);
    oFamilia = filtro(QStringLiteral("Familia:"), QStringLiteral("familia"), 620, 40, 60, 110);
    // Key presses in the family edit pass through eventFilter below.
    oFamilia->setToolTip(QStringLiteral("Pulse ¡ para elegir la familia"));
    oFamilia->installEventFilter(this);
    oTallas = Colocar(new QCheckBox(TXT_TALLAS), 620, 6, 300, 26);
    const QString cPrecio = MASCARAMAESTROS(2);
    oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 50);
    oBrowse->AddColumn(QStringLiteral("Código"), QStringLiteral("codart"), 120);
    oBrowse->AddColumn(QStringLiteral("Descripción"), QStringLiteral("descart"), 250);
    oBrowse->AddColumn(QStringLiteral("PVP 1"), QStringLiteral("pvp1"), 150, cPrecio);
    oBrowse->AddColumn(QStringLiteral("PVP 2"), QStringLiteral("pvp2"), 150, cPrecio);
    oBrowse->AddColumn(QStringLiteral("PVP 3"), QStringLiteral("pvp3"), 150, cPrecio);
    oBrowse->AddColumn(QStringLiteral("IVA"), QStringLiteral("iva"), 60, QStringLiteral("@Z 99.9"));
    oBrowse->AddColumn(QStringLiteral("II"), QStringLiteral("ivainc"), 50);
    oBrowse->AddColumn(QStringLiteral("Stock"), QStringLiteral("stock"), 100, MASCARAMAESTROS(1));
    crearBusca(QStringLiteral("descart,codart"), {50, 120, 0, 150, 150, 150, 60, 50},
               {QStringLiteral("codart"), QStringLiteral("iva"), QStringLiteral("ivainc")});
    // The stock as the documents and stock parts leave it (the table's own
    // column is not kept up to date).
    if (busca())
        busca()->aColumnasSQL.insert(QStringLiteral("stock"),
                                     QStringLiteral("SELECT coalesce(sum(s.stock), 0) FROM vstockarticu s WHERE s.codart = ") +
                                         TBusca::MARCA_VISTA + QStringLiteral(".codart"));
    // Sub-articles of sizes and colours are left out unless asked for
    // (imported rows may have no flag at all).
    if (busca())
        busca()->bCondicion = [this](QList<TValor>&) {
            // The box is read on every search, so toggling it affects the next search; unchecked,
            // rows with istallacolor true are excluded and NULL counts as false.
            return oTallas->isChecked() ? QString() : QStringLiteral("NOT COALESCE(istallacolor, false)");
        };
    oCodigo->setFocus();
}

void TFormScanArt::entrada(const QVariantMap& datos)
{
    const QString c = datos.value(QStringLiteral("codart")).toString().trimmed();
    // A blank or missing code leaves the code filter as it is.
    if (!c.isEmpty())
        oCodigo->setText(c);
}

void TFormScanArt::salida(QVariantMap& datos) const
{
    // Returns the code of the dataset's current row, trimmed.
    datos.insert(QStringLiteral("codart"), dataset()->get(QStringLiteral("codart")).toTexto().trimmed());
}

bool TFormScanArt::eventFilter(QObject* o, QEvent* e)
{
    // Only ¡ typed in the family field is caught, and the key is swallowed whether or not a family
    // is picked.
    if (o == oFamilia && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QStringLiteral("¡")) {
        QVariantMap d{{QStringLiteral("familia"), oFamilia->text().trimmed()}};
        // The current text goes in as the starting value; the field changes only when the dialog
        // returns 1 with a non-empty family.
        if (UI().dialogo(DIALOGO_SELECFAM, d) == 1 && !d.value(QStringLiteral("familia")).toString().isEmpty())
            oFamilia->setText(d.value(QStringLiteral("familia")).toString());
        return true;
    }
    // All other events go to the base class filter.
    return TFormScanMaestro::eventFilter(o, e);
}
