/*
 * Makes three kinds of service invoice (bagging, mixing and storage) through an engine held by
 * value in oGen. The constructor shows the engine's defaults and next invoice number, and keeps
 * that number in step when the series changes. Each button first copies the fields into oGen
 * through leer, which refuses a number outside 1 to 999998. It then asks the engine for its
 * invoice, and shows oGen.nNumero again only when the engine reports success. The file also
 * registers the menu action that opens the dialog.
 */
#include "sales/forms/TFormGenFaccliFert.h"

#include "base/TInterfaz.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TVelos.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The first line of each group's text, shown above its listed conditions.
const QString CONDICIONES_FERT = QStringLiteral(" Condiciones:");

} // namespace

TFormGenFaccliFert::TFormGenFaccliFert(TPGconnection* oCon, const QString& cPermiso, QWidget* oParent)
    : TForm(oParent, TIT_GENFACCLIFERT, 760, 636), oGen(oCon)
{
    setObjectName(QStringLiteral("TFormGenFaccliFert"));
    auto* oCab = Colocar(new QLabel(TIT_GENFACCLIFERT), 10, 8, 740, 30);
    QFont f = oCab->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    oCab->setFont(f);
    oCab->setAlignment(Qt::AlignCenter);

    auto etiqueta = [&](const QString& c, int x, int y, int w) {
        auto* l = Colocar(new QLabel(c), x, y, w, 24);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    etiqueta(QStringLiteral("Fecha Factura:"), 10, 50, 170);
    oFechaFactura = Colocar(new TDateEdit(), 185, 50, 130, 24);
    etiqueta(QStringLiteral("Serie Fra. Generada:"), 10, 80, 170);
    oSerieFraGenerada = Colocar(new TEdit(), 185, 80, 50, 24);
    oSerieFraGenerada->setMaxLength(2);
    etiqueta(QStringLiteral("Nº de factura a generar:"), 10, 110, 170);
    oDesdeNumAlb = Colocar(new TEdit(), 185, 110, 90, 24);
    etiqueta(QStringLiteral("Facturar el cliente:"), 370, 50, 170);
    oDesdeCli = Colocar(new TEdit(), 545, 50, 120, 24);
    oDesdeCli->setMaxLength(9);
    etiqueta(QStringLiteral("Desde el día:"), 370, 80, 170);
    oFecha1 = Colocar(new TDateEdit(), 545, 80, 130, 24);
    etiqueta(QStringLiteral("al Día:"), 370, 110, 170);
    oFecha2 = Colocar(new TDateEdit(), 545, 110, 130, 24);

    // Each group is a 740 by 140 box holding its conditions text and a button at its lower right.
    // The lambda returns the button so the caller can connect it.
    auto grupo = [&](int y, const QString& cBanner, const QStringList& aCondiciones, const QString& cBoton) {
        auto* g = Colocar(new QGroupBox(cBanner), 10, y, 740, 140);
        auto* t = Colocar(new QLabel((QStringList{CONDICIONES_FERT} + aCondiciones).join(u'\n')), 10, 22, 720, 76, g);
        t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return Colocar(new QPushButton(cBoton), 470, 100, 260, 34, g);
    };
    oBtnEnsacado = grupo(
        144, QStringLiteral("Facturación del ensacado de productos"),
        {QStringLiteral(" - Acumulados por código, todos los productos que han salido en albaranes de venta."),
         QStringLiteral(" - El precio de la línea, será el precio de venta 1 , de la ficha del artículo.")},
        QStringLiteral("Generar Factura de ENSACADO"));
    oBtnMezcla = grupo(290, QStringLiteral("Facturación de la mezcla de productos"),
                       {QStringLiteral(" - Artículos de la familia 02."),
                        QStringLiteral(" - Una línea por cada subfamilia 01 GRANEL 02 BIG BAG 03 RETRACTILADO"),
                        QStringLiteral(" - El precio de la línea, será el precio de venta 2 , de la ficha del artículo.")},
                       QStringLiteral("Generar Factura de MEZCLA"));
    oBtnAlmacenaje = grupo(
        436, QStringLiteral("Facturación del almacenaje de productos"),
        {QStringLiteral(" - Artículos de la familia 03 ALMACENAJE."),
         QStringLiteral(" - Una línea acumulada por cada tipo de artículo, que sea NO FABRICADO y sea una MATERIA PRIMA."),
         QStringLiteral(" - El precio de la línea, será el precio de venta 3 , de la ficha del artículo.")},
        QStringLiteral("Generar Factura de ALMACENAJE"));
    connect(oBtnEnsacado, &QPushButton::clicked, this, [this] { ensacado(); });
    connect(oBtnMezcla, &QPushButton::clicked, this, [this] { mezcla(); });
    connect(oBtnAlmacenaje, &QPushButton::clicked, this, [this] { almacenaje(); });
    BotonCancelar(650, 592, 100, 32)->setText(QStringLiteral("&Salir"));

    // The consult-only letters C and M disable all three buttons, so no invoice can be made.
    const QString cLetra = cPermiso.trimmed().toUpper();
    for (QPushButton* b : {oBtnEnsacado, oBtnMezcla, oBtnAlmacenaje})
        b->setEnabled(cLetra != u"C" && cLetra != u"M");

    oFechaFactura->setFecha(oGen.dFactura);
    oSerieFraGenerada->setText(oGen.cSerie);
    oDesdeCli->setText(oGen.cCliente);
    oFecha1->setFecha(oGen.dFecha1);
    oFecha2->setFecha(oGen.dFecha2);
    // The next number is computed for the engine's default series before it is shown.
    oGen.setSigNumFraVenta();
    mostrarNumero();
    // Only a real change of series recomputes the number, so leaving the field unchanged keeps a
    // number the user typed.
    connect(oSerieFraGenerada, &QLineEdit::editingFinished, this, [this] {
        const QString c = oSerieFraGenerada->text().trimmed();
        if (c != oGen.cSerie) {
            oGen.cSerie = c;
            oGen.setSigNumFraVenta();
            mostrarNumero();
        }
    });
}

void TFormGenFaccliFert::mostrarNumero()
{
    oDesdeNumAlb->setText(QString::number(oGen.nNumero));
}

// A number that does not parse, or lies outside 1 to 999998, stops the run with a message before
// any other field is copied. The series is trimmed and cut to two characters, so ' AB ' becomes
// 'AB'.
bool TFormGenFaccliFert::leer()
{
    bool lNumero = false;
    const qint64 n = oDesdeNumAlb->text().trimmed().toLongLong(&lNumero);
    if (!lNumero || n < 1 || n > 999998) {
        MSGSTOP(MSG_FERT_NUMERO_FUERA, TITULO_ATENCION);
        oDesdeNumAlb->setFocus();
        return false;
    }
    oGen.nNumero = n;
    oGen.cSerie = oSerieFraGenerada->text().trimmed().left(2);
    oGen.dFactura = oFechaFactura->fecha();
    oGen.cCliente = oDesdeCli->text().trimmed();
    oGen.dFecha1 = oFecha1->fecha();
    oGen.dFecha2 = oFecha2->fecha();
    return true;
}

// After a failed creation the number field keeps what the user typed.
void TFormGenFaccliFert::ensacado()
{
    if (leer() && oGen.creaFraEnsacado())
        mostrarNumero();
}

void TFormGenFaccliFert::mezcla()
{
    if (leer() && oGen.creaFraMezcla())
        mostrarNumero();
}

void TFormGenFaccliFert::almacenaje()
{
    if (leer() && oGen.creaFraAlmacenaje())
        mostrarNumero();
}

void INSTALARGENFACCLIFERTQT()
{
    // The action does nothing without the main object and its connection, and unlike FGenFraCli it
    // loads no series. The shadow is closed once Activate returns.
    TFmenus::registrar(QStringLiteral("FGenFCliFerti"), [](TFmenus& m) {
        if (!oP || !oP->oMySQL.get())
            return;
        QWidget* w = VENTANAMENU(m);
        // A shadow over the main window while the dialog is open.
        TFormSombra oSombra(w);
        oSombra.mostrar();
        TFormGenFaccliFert f(oP->oMySQL.get(), m.cPermiso(), w ? w : QApplication::activeWindow());
        f.Activate();
        oSombra.close();
    });
}
