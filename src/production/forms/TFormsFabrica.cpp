/*
 * Touch dialogs for the production station. They cover the choice between manual serving and
 * barcode scanning, a batch-label reader, a quantity keypad, a new-batch form and a review of the
 * served lines before finishing. Each dialog works on an object passed in (TLecturaLotes,
 * TNuevoLoteFabrica) or on its own result fields. REGISTRARDIALOGOSFABRICA registers each dialog
 * under a name, with a handler that builds it from a QVariantMap, runs Activate and writes the
 * results back into the same map. Most keys take no focus, so the field being typed or scanned
 * into keeps it.
 */
#include "production/forms/TFormsFabrica.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "pos/forms/TFormAcercaDeKubrix.h"
#include "pos/forms/TFormPesadas.h"
#include "shell/TPublic.h"
#include "shell/forms/TImagenesMenu.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TInterfazQt.h"
#include "ui/TPintados.h"
#include "ui/TTeclados.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

namespace {

// Each pair is a key's colour and a brighter variant, always passed to TECLATACTIL together.
const QColor VERDE(0, 128, 0), VERDE_SOBRE(0, 160, 0);
const QColor AZUL(0, 70, 140), AZUL_SOBRE(0, 95, 180);
const QColor ROJO(185, 0, 0), ROJO_SOBRE(225, 0, 0);
const QColor GRIS(90, 90, 90), GRIS_SOBRE(120, 120, 120);

QLabel* etiqueta(const QString& c, int nPuntos = 12, bool lNegrita = false)
{
    auto* l = new QLabel(c);
    l->setFont(FUENTE(QStringLiteral("Arial"), nPuntos, lNegrita));
    return l;
}

// Bold, right-aligned, boxed label used to show a number.
QLabel* cifra(int nPuntos = 14)
{
    auto* l = etiqueta(QString(), nPuntos, true);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Box);
    return l;
}

// Unpacks a colour stored as one integer, with red in the low byte, then green, then blue. For
// example, 0x00FF00 gives QColor(0, 255, 0) and 255 gives QColor(255, 0, 0).
QColor colorNumero(int n)
{
    return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF);
}

} // namespace

// ------------------------------------------------------------- weigh or scan

TFormFabricaEligeCbarras::TFormFabricaEligeCbarras(QWidget* oPadre)
    : TForm(oPadre, TFormAcercaDeKubrix::CAPTION, 640, 330)
{
    // No close box: the keys decide.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* oImagen = Colocar(new QLabel, 16, 12, 608, 130);
    oImagen->setAlignment(Qt::AlignCenter);
    oImagen->setPixmap(IMAGENMENU(TFormAcercaDeKubrix::IMAGEN, QSize(600, 126)));
    // nResult tells the caller the choice: 1 for manual serving, 2 for scanning, 0 for leaving.
    oBtnServir = Colocar(TECLATACTIL(QStringLiteral("Servir\nMANUAL"), VERDE, VERDE_SOBRE, 16), 16, 160, 296, 90);
    oBtnEscanear
        = Colocar(TECLATACTIL(QStringLiteral("Escanear\nCódigo de Barras"), AZUL, AZUL_SOBRE, 16), 328, 160, 296, 90);
    oBtnSalir = Colocar(TECLATACTIL(QStringLiteral("Salir"), ROJO, ROJO_SOBRE, 14), 496, 262, 128, 56);
    connect(oBtnServir, &QPushButton::clicked, this, [this] {
        nResult = 1;
        End(IDOK);
    });
    connect(oBtnEscanear, &QPushButton::clicked, this, [this] {
        nResult = 2;
        End(IDOK);
    });
    connect(oBtnSalir, &QPushButton::clicked, this, [this] {
        nResult = 0;
        End(IDCANCEL);
    });
}

// Closing from the title bar or the system is refused, so nResult is only ever set by one of the
// three keys.
void TFormFabricaEligeCbarras::closeEvent(QCloseEvent* e)
{
    e->ignore();
}

// -------------------------------------------------------------- batch labels

TFormFabricaLoteCbarras::TFormFabricaLoteCbarras(TLecturaLotes* o, QWidget* oPadre)
    : TForm(oPadre, TIT_LOTE_CBARRAS, 760, 470)
    , oLectura(o)
{
    auto* t = Colocar(etiqueta(CAB_LOTE_CBARRAS, 16, true), 16, 10, 728, 32);
    t->setStyleSheet(QStringLiteral("background:#00468c;color:white"));
    Colocar(etiqueta(oLectura->codart + QStringLiteral(" - ") + oLectura->descripcion, 14, true), 16, 52, 728, 30);
    const QStringList aTitulos = {QStringLiteral("Cantidad Pedida"), QStringLiteral("Uds/Cajas Pedidas"),
        QStringLiteral("Número de Lotes"), QStringLiteral("Servida"), QStringLiteral("Resto a servir")};
    // Addresses of the member pointers, so that the loop below stores each new number label in its
    // member.
    QList<QLabel**> aCifras = {&oSayPedida, &oSayUnidades, &oSayLotes, &oSayServida, &oSayResto};
    for (int i = 0; i < aTitulos.size(); ++i) {
        // Five columns 146 apart start at x = 16, 162, 308, 454 and 600. The last one ends at 740,
        // inside the 760-wide form.
        const int x = 16 + i * 146;
        auto* l = Colocar(etiqueta(aTitulos[i], 11), x, 92, 140, 24);
        l->setAlignment(Qt::AlignCenter);
        *aCifras[i] = Colocar(cifra(), x, 118, 140, 36);
    }
    Colocar(etiqueta(QStringLiteral("Código de barras:"), 12, true), 16, 176, 200, 28);
    oGetCbarras = Colocar(new QLineEdit, 16, 206, 728, 40);
    oGetCbarras->setMaxLength(150);
    oGetCbarras->setFont(FUENTE(QStringLiteral("Arial"), 14, true));
    connect(oGetCbarras, &QLineEdit::returnPressed, this, &TFormFabricaLoteCbarras::leerCampo);
    // On Enter both signals can fire. Whichever runs second finds the field already cleared by
    // leerCampo and does not read it again. This handler also reads a code left in the field when
    // focus leaves it.
    connect(oGetCbarras, &QLineEdit::editingFinished, this, [this] {
        if (!oGetCbarras->text().trimmed().isEmpty())
            leerCampo();
    });
    oBtnDeshacer = Colocar(TECLATACTIL(QStringLiteral("Deshacer "), GRIS, GRIS_SOBRE, 14), 16, 380, 170, 64);
    oBtnAceptar = Colocar(TECLATACTIL(QStringLiteral("Aceptar"), VERDE, VERDE_SOBRE, 14), 400, 380, 165, 64);
    oBtnCancelar = Colocar(TECLATACTIL(QStringLiteral("Cancelar"), ROJO, ROJO_SOBRE, 14), 579, 380, 165, 64);
    // Only for a technician: fills the field with the sample label etiquetaPrueba builds from
    // "PRUEBA", today plus 15 days and a quantity of 1. The label is then read like a scanned one
    // when the field is confirmed.
    if (oP && oP->lTecnico) {
        oBtnPrueba = Colocar(TECLATACTIL(QStringLiteral("Test"), GRIS, GRIS_SOBRE, 12), 200, 380, 110, 64);
        connect(oBtnPrueba, &QPushButton::clicked, this, [this] {
            oGetCbarras->setText(
                oLectura->etiquetaPrueba(QStringLiteral("PRUEBA"), TReloj::hoy().addDays(15), TDecimal(1)));
            oGetCbarras->setFocus();
        });
    }
    // The keys take no focus, so after a click the scanner's input still lands in the barcode
    // field.
    for (QPushButton* b : {oBtnDeshacer, oBtnAceptar, oBtnCancelar})
        b->setFocusPolicy(Qt::NoFocus);
    // Undoes the last reading in oLectura, then redraws the totals and returns focus to the field
    // for the next scan.
    connect(oBtnDeshacer, &QPushButton::clicked, this, [this] {
        oLectura->deshacer();
        refrescar();
        oGetCbarras->setFocus();
    });
    connect(oBtnAceptar, &QPushButton::clicked, this, [this] { End(IDOK); });
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
    refrescar();
    oGetCbarras->setFocus();
}

void TFormFabricaLoteCbarras::leerCampo()
{
    // The text is taken and the field cleared before seekCodBar runs, so the next scan starts in
    // an empty field. Blank input still triggers a redraw but no lookup.
    const QString c = oGetCbarras->text();
    oGetCbarras->clear();
    if (!c.trimmed().isEmpty())
        oLectura->seekCodBar(c);
    refrescar();
    oGetCbarras->setFocus();
}

void TFormFabricaLoteCbarras::refrescar()
{
    // All five figures are read from oLectura each time, so this is called after every reading or
    // undo.
    oSayPedida->setText(KILOSFAB(oLectura->nCantidad));
    oSayUnidades->setText(TRANSFORMNUM(oLectura->unidades, QStringLiteral("9999")).trimmed());
    oSayLotes->setText(TRANSFORMNUM(TDecimal(oLectura->nLotes()), QStringLiteral("9999")).trimmed());
    oSayServida->setText(KILOSFAB(oLectura->nServido));
    oSayResto->setText(KILOSFAB(oLectura->resto()));
}

// ------------------------------------------------------------------ quantity

TFormCantidadTACTIL::TFormCantidadTACTIL(
    const QString& cDescripcion, const TDecimal& nCantidad, bool lPideMerma, bool lPideUnidades, QWidget* oPadre)
    : TForm(oPadre, lPideUnidades ? TIT_UNIDADES_TACTIL : TIT_CANTIDAD_TACTIL, 640, 560)
    , nNuevaCantidad(nCantidad)
{
    QString cCab, cIzq, cDer, cActual;
    // lPideUnidades wins over lPideMerma when both are set. Units and plain quantities show the
    // current value with a fixed two-decimal mask; merma uses the production quantity mask.
    if (lPideUnidades) {
        cCab = QStringLiteral("Introduzca UNIDADES de: ") + cDescripcion;
        cIzq = QStringLiteral("Unidades pedidas para servir");
        cDer = QStringLiteral("Unidades reales servidas");
        cActual = TRANSFORMNUM(nCantidad, QStringLiteral("999,999.99"));
    } else if (lPideMerma) {
        cCab = cDescripcion;
        cIzq = QStringLiteral("Stock actual del Lote");
        cDer = QStringLiteral("Stock a descontar por merma");
        cActual = TRANSFORMNUM(nCantidad, MASCARACANTIDADFAB());
    } else {
        cCab = QStringLiteral("Introduzca CANTIDAD de: ") + cDescripcion;
        cIzq = QStringLiteral("Cantidad pedida para servir");
        cDer = QStringLiteral("Cantidad real servida");
        cActual = TRANSFORMNUM(nCantidad, QStringLiteral("999,999.99"));
    }
    oSayCabecera = Colocar(etiqueta(cCab, 14, true), 16, 10, 608, 34);
    oSayCabecera->setWordWrap(true);
    oSayIzquierda = Colocar(etiqueta(cIzq, 11), 16, 52, 296, 24);
    oSayDerecha = Colocar(etiqueta(cDer, 11), 328, 52, 296, 24);
    oSayActual = Colocar(cifra(16), 16, 78, 296, 44);
    oSayActual->setText(cActual.trimmed());
    oGetCantidad = Colocar(new TEdit, 328, 78, 296, 44);
    oGetCantidad->setPicture(QStringLiteral("9999999.999"));
    oGetCantidad->setMaxLength(7);
    oGetCantidad->setNumerico(true);
    oGetCantidad->setFont(FUENTE(QStringLiteral("Arial"), 16, true));
    oGetCantidad->setAlignment(Qt::AlignRight);
    // Typed with the keypad; the field keeps the focus so that the keys land in it.
    oGetCantidad->clear();
    oTeclado = Colocar(new TtecladoCobros, 175, 136, 290, 346);
    // Points the on-screen keypad at the quantity field.
    oTeclado->oEditForce = oGetCantidad;
    oBtnAceptar = Colocar(TECLATACTIL(QStringLiteral("Aceptar"), VERDE, VERDE_SOBRE, 14), 16, 492, 296, 56);
    oBtnCancelar = Colocar(TECLATACTIL(QStringLiteral("Cancelar"), ROJO, ROJO_SOBRE, 14), 328, 492, 296, 56);
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormCantidadTACTIL::aceptar);
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
    connect(oGetCantidad, &QLineEdit::returnPressed, this, &TFormCantidadTACTIL::aceptar);
    // Clicking Aceptar or Cancelar leaves the focus on the quantity field.
    for (QPushButton* b : {oBtnAceptar, oBtnCancelar})
        b->setFocusPolicy(Qt::NoFocus);
    oGetCantidad->setFocus();
}

void TFormCantidadTACTIL::aceptar()
{
    // nNuevaCantidad starts as the passed amount and is replaced only here, when the entry is
    // accepted.
    nNuevaCantidad = oGetCantidad->valor();
    End(IDOK);
}

// --------------------------------------------------------------- new batch

TFormFabricaLoteTACTIL::TFormFabricaLoteTACTIL(TNuevoLoteFabrica* o, QWidget* oPadre)
    : TForm(oPadre, TIT_NUEVO_LOTE, 760, 520)
    , oLote(o)
{
    auto* t = Colocar(etiqueta(CAB_NUEVO_LOTE, 18, true), 16, 10, 728, 38);
    t->setAlignment(Qt::AlignCenter);
    t->setStyleSheet(QStringLiteral("background:#00468c;color:white"));
    const QStringList aTitulos = {QStringLiteral("NUEVO LOTE INTERNO:"), QStringLiteral("LOTE PROVEEDOR:"),
        QStringLiteral("FECHA FABRICADO:"), QStringLiteral("PROVEEDOR:")};
    QList<QLabel*> aValores;
    // Four label/value rows 56 apart, at y = 66, 122, 178 and 234. The fourth value, the supplier,
    // is only set once below, so it is not kept in a member.
    for (int i = 0; i < aTitulos.size(); ++i) {
        Colocar(etiqueta(aTitulos[i], 12, true), 16, 66 + i * 56, 200, 40);
        aValores << Colocar(cifra(16), 220, 66 + i * 56, 220, 40);
        aValores.last()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    oSayInterno = aValores[0];
    oSayProveedor = aValores[1];
    oSayFecha = aValores[2];
    oSayProveedor->setText(oLote->cLoteProv);
    oSayFecha->setText(DTOC(oLote->dFabricado));
    aValores[3]->setText(oLote->cProveedor);
    Colocar(etiqueta(QStringLiteral("Días de caducidad"), 12, true), 16, 290, 200, 40);
    oGetDias = Colocar(new TEdit, 220, 290, 100, 40);
    oGetDias->setMaxLength(3);
    oGetDias->setNumerico(true);
    oGetDias->setFont(FUENTE(QStringLiteral("Arial"), 16, true));
    oGetDias->setAlignment(Qt::AlignRight);
    oGetDias->setValor(TDecimal(oLote->nDias));
    oTeclado = Colocar(new TtecladoCobros, 454, 66, 290, 346);
    oTeclado->oEditForce = oGetDias;
    oBtnCambiar = Colocar(TECLATACTIL(QStringLiteral("Cambiar Lote Interno"), AZUL, AZUL_SOBRE, 13), 16, 350, 424, 56);
    oBtnAceptar = Colocar(TECLATACTIL(QStringLiteral("Aceptar"), VERDE, VERDE_SOBRE, 14), 16, 440, 356, 64);
    oBtnCancelar = Colocar(TECLATACTIL(QStringLiteral("Cancelar"), ROJO, ROJO_SOBRE, 14), 388, 440, 356, 64);
    // The internal batch is shown through this lambda so that the Cambiar key can show the new
    // value after cambiarLoteInterno. The lambda is copied into that key's handler.
    auto mostrar = [this] { oSayInterno->setText(oLote->loteInterno()); };
    mostrar();
    connect(oBtnCambiar, &QPushButton::clicked, this, [this, mostrar] {
        oLote->cambiarLoteInterno();
        mostrar();
    });
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormFabricaLoteTACTIL::aceptar);
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
    for (QPushButton* b : {oBtnCambiar, oBtnAceptar, oBtnCancelar})
        b->setFocusPolicy(Qt::NoFocus);
    oGetDias->setFocus();
}

void TFormFabricaLoteTACTIL::aceptar()
{
    // The field allows at most three characters, so the days are truncated to an int of at most
    // 999 when only digits are entered.
    oLote->nDias = int(oGetDias->valor().toLongLong());
    End(IDOK);
}

// ------------------------------------------------------------ finish review

TFormFinFabrica::TFormFinFabrica(const QString& cTitulo, bool lOrden, const QVariantList& aLineas_, QWidget* oPadre)
    : TForm(oPadre, TIT_FIN_FABRICA, 1000, 640)
    , aLineas(aLineas_)
{
    auto* t = Colocar(etiqueta(cTitulo, 16, true), 12, 8, 976, 36);
    t->setStyleSheet(QStringLiteral("background:#00468c;color:white"));
    const QStringList aCab = {QStringLiteral("Artículo"), QStringLiteral("Concepto"), QStringLiteral("Uds."),
        QStringLiteral("Cantidad"), QStringLiteral("P"), QStringLiteral("Servido"), QStringLiteral("Lote"),
        QStringLiteral("F.Caduca")};
    // One row per served line, built once from aLineas; the grid never changes afterwards.
    oBrw = Colocar(new QTableWidget(int(aLineas.size()), int(aCab.size())), 12, 52, 976, 490);
    oBrw->setHorizontalHeaderLabels(aCab);
    oBrw->verticalHeader()->hide();
    oBrw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrw->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QString cMasc = MASCARACANTIDADFAB();
    for (int i = 0; i < aLineas.size(); ++i) {
        // Each line is a map read by key. The units use the "@Z 9999" mask, and the quantities use
        // MASCARACANTIDADFAB.
        const QVariantMap m = aLineas[i].toMap();
        const TDecimal nCant = m.value(QStringLiteral("cantidad")).value<TDecimal>();
        const TDecimal nServ = m.value(QStringLiteral("servido")).value<TDecimal>();
        const QStringList aTextos = {m.value(QStringLiteral("codart")).toString().trimmed(),
            m.value(QStringLiteral("concepto")).toString().trimmed(),
            TRANSFORMNUM(m.value(QStringLiteral("unidades")).value<TDecimal>(), QStringLiteral("@Z 9999")).trimmed(),
            TRANSFORMNUM(nCant, cMasc).trimmed(), UNIDADMEDIDAFAB(m.value(QStringLiteral("sacogranel")).toString()),
            TRANSFORMNUM(nServ, cMasc).trimmed(), m.value(QStringLiteral("numlotei")).toString().trimmed(),
            DTOC(m.value(QStringLiteral("fcaduca")).toDate())};
        for (int c = 0; c < aTextos.size(); ++c) {
            auto* it = new QTableWidgetItem(aTextos[c]);
            if (c == 2 || c == 3 || c == 5)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            oBrw->setItem(i, c, it);
        }
        // The line's state picks a colour pair for the Servido cell. A negative background leaves
        // the cell with its default colours.
        const TColorEstadoFab k = COLORESTADOFAB(ESTADOFILAFAB(m));
        if (k.nFondo >= 0) {
            oBrw->item(i, COL_SERVIDO)->setBackground(colorNumero(k.nFondo));
            oBrw->item(i, COL_SERVIDO)->setForeground(colorNumero(k.nTexto));
        }
    }
    const QList<int> aAnchos = {110, 300, 60, 110, 40, 110, 130, 100};
    for (int c = 0; c < aAnchos.size(); ++c)
        oBrw->setColumnWidth(c, aAnchos[c]);
    // The key reads "Fin terminar orden" for an order and "Fin y crear Albarán" otherwise; both
    // call fin.
    oBtnFin = Colocar(TECLATACTIL(lOrden ? QStringLiteral("Fin terminar orden") : QStringLiteral("Fin y crear Albarán"),
                          VERDE, VERDE_SOBRE, 14),
        12, 556, 300, 72);
    oBtnRectificar
        = Colocar(TECLATACTIL(QStringLiteral("Cancelar y Rectificar"), ROJO, ROJO_SOBRE, 14), 324, 556, 300, 72);
    auto* lp = Colocar(etiqueta(QStringLiteral("Página"), 10, true), 756, 556, 232, 18);
    lp->setAlignment(Qt::AlignCenter);
    oBtnArriba = Colocar(TECLATACTIL(QStringLiteral("ARRIBA"), GRIS, GRIS_SOBRE, 12), 756, 576, 110, 52);
    oBtnAbajo = Colocar(TECLATACTIL(QStringLiteral("ABAJO"), GRIS, GRIS_SOBRE, 12), 878, 576, 110, 52);
    connect(oBtnFin, &QPushButton::clicked, this, &TFormFinFabrica::fin);
    connect(oBtnRectificar, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
    // Each key scrolls the grid one visible page up or down.
    connect(oBtnArriba, &QPushButton::clicked, this, [this] {
        oBrw->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    });
    connect(oBtnAbajo, &QPushButton::clicked, this, [this] {
        oBrw->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    });
    // The states are computed at once, so the caller gets them even if the form is left through
    // Rectificar.
    aEstadoFila = ESTADOSFILAS(aLineas, &lExistenLineas);
}

void TFormFinFabrica::fin()
{
    // The states are recomputed on each attempt. With no lines to finish, an alert is shown and
    // the form stays open.
    aEstadoFila = ESTADOSFILAS(aLineas, &lExistenLineas);
    if (!lExistenLineas) {
        MSGALERT(MSG_NADA_SERVIDO_FIN, TITULO_ATENCION);
        return;
    }
    End(IDOK);
}

// ---------------------------------------------------------------- by name

void REGISTRARDIALOGOSFABRICA()
{
    // The chooser returns IDOK for either choice and IDCANCEL for Salir. nResult is written to the
    // map in both cases.
    REGISTRARDIALOGO(DLG_FABRICA_ELIGE, [](QVariantMap& d) {
        TFormFabricaEligeCbarras f(QApplication::activeWindow());
        f.Activate();
        d.insert(QStringLiteral("nResult"), f.nResult);
        return f.nResult > 0 ? IDOK : IDCANCEL;
    });
    REGISTRARDIALOGO(DLG_FABRICA_LOTE_CBARRAS, [](QVariantMap& d) {
        // The caller passes its TLecturaLotes in "mant". Without it, IDCANCEL is returned and
        // nothing is shown.
        auto* o = d.value(QStringLiteral("mant")).value<TLecturaLotes*>();
        if (!o)
            return IDCANCEL;
        TFormFabricaLoteCbarras f(o, QApplication::activeWindow());
        return f.Activate();
    });
    REGISTRARDIALOGO(DLG_CANTIDAD_TACTIL, [](QVariantMap& d) {
        TFormCantidadTACTIL f(d.value(QStringLiteral("descripcion")).toString(),
            d.value(QStringLiteral("cantidad")).value<TDecimal>(), d.value(QStringLiteral("lPideMerma")).toBool(),
            d.value(QStringLiteral("lPideUnidades")).toBool(), QApplication::activeWindow());
        const int r = f.Activate();
        // nNuevaCantidad is written to the map only when the entry is accepted.
        if (r == IDOK)
            d.insert(QStringLiteral("nNuevaCantidad"), QVariant::fromValue(f.nNuevaCantidad));
        return r;
    });
    REGISTRARDIALOGO(DLG_FABRICA_LOTE, [](QVariantMap& d) {
        // As with the batch reader, the TNuevoLoteFabrica comes in "mant". The form writes the
        // days straight into that object on Aceptar.
        auto* o = d.value(QStringLiteral("mant")).value<TNuevoLoteFabrica*>();
        if (!o)
            return IDCANCEL;
        TFormFabricaLoteTACTIL f(o, QApplication::activeWindow());
        return f.Activate();
    });
    REGISTRARDIALOGO(DLG_FIN_FABRICA, [](QVariantMap& d) {
        TFormFinFabrica f(d.value(QStringLiteral("titulo")).toString(), d.value(QStringLiteral("lOrden")).toBool(),
            d.value(QStringLiteral("lineas")).toList(), QApplication::activeWindow());
        const int r = f.Activate();
        // The row states and lExistenLineas are written back whatever the result, including a
        // cancel through Rectificar.
        d.insert(QStringLiteral("aEstadoFila"), f.aEstadoFila);
        d.insert(QStringLiteral("lExistenLineas"), f.lExistenLineas);
        return r;
    });
}
