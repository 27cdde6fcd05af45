/*
 * Builds a fixed touch layout whose value labels are all refilled by mostrar() from oMant, the
 * model that does the loading, weighing, repricing and printing. The first show defers abrir() to
 * the next event-loop turn; abrir() loads the article and closes the dialog if the load fails.
 * Each key calls the matching oMant method and then repaints through mostrar(). Printing does not
 * close the dialog, so the same form serves package after package until Salir rejects it.
 */
#include "pos/forms/TFormEtiquetaTACTIL.h"

#include "base/TFechas.h"
#include "pos/forms/TFormPesadas.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TPintados.h"
#include "ui/TTeclados.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {

constexpr int kAncho = 880;
constexpr int kAlto = 620;
// Shared by the PRECIO key, and the same rgb value is repeated in the label-price stylesheet
// further down.
const QColor kNaranja(199, 76, 20);

// Creates a label in Swis721 BT at the given point size, bold when asked.
QLabel* etiqueta(const QString& c, int nPuntos = 14, bool lNegrita = false)
{
    auto* l = new QLabel(c);
    l->setFont(FUENTE(QStringLiteral("Swis721 BT"), nPuntos, lNegrita));
    return l;
}

} // namespace

TFormEtiquetaTACTIL::TFormEtiquetaTACTIL(const QString& cCargo, QWidget* oPadre, TBascula* oBascula)
    : TForm(oPadre, TMantEtiquetaTACTIL::TITULO, kAncho, kAlto), oMant(cCargo, nullptr, oBascula)
{
    // CustomizeWindowHint plus WindowTitleHint gives a title bar without close or minimize
    // buttons, so the Salir key is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(238, 238, 238));
    setPalette(p);

    oTitulo = new Ttitulo(this, TMantEtiquetaTACTIL::TITULO_INICIAL, 56);
    oTitulo->setFont(FUENTE(QStringLiteral("Swis721 Lt BT"), 18));

    // Two columns, titles at x1 with width w1 and values at x2 = x1 + w1 + 4. Rows step by 40 with
    // height 34, so the rows sit at y 72, 112, 152, 192 and 232.
    constexpr int x1 = 16, x2 = 236, w1 = 216, w2 = 220, h = 34;
    int y = 72;
    oLblPrecioTit = Colocar(etiqueta(QStringLiteral("PRECIO DEL KG: ")), x1, y, w1, h);
    oLblPrecio = Colocar(etiqueta(QString(), 16, true), x2, y, w2, h);
    y += 40;
    oLblPesoTit = Colocar(etiqueta(QStringLiteral("PESO: ")), x1, y, w1, h);
    oLblPeso = Colocar(etiqueta(QString(), 16, true), x2, y, w2, h);
    y += 40;
    oLblTaraTit = Colocar(etiqueta(QStringLiteral("TARA: ")), x1, y, w1, h);
    oLblTara = Colocar(etiqueta(QString(), 16, true), x2, y, w2, h);
    y += 40;
    Colocar(etiqueta(QStringLiteral("LOTE: ")), x1, y, w1, h);
    oLblLote = Colocar(etiqueta(QString(), 16, true), x2, y, w2, h);
    y += 40;
    Colocar(etiqueta(QStringLiteral("FECHA ENVASADO: ")), x1, y, w1, h);
    oLblFecha = Colocar(etiqueta(QString(), 16, true), x2, y, w2, h);
    y += 40;
    Colocar(etiqueta(QStringLiteral("PRECIO ETIQUETA: ")), x1, y, w1, h);
    oLblPvpEtiq = Colocar(etiqueta(QString(), 18, true), x2, y, w2, 38);
    oLblPvpEtiq->setStyleSheet(QStringLiteral("color: rgb(199, 76, 20);"));

    Colocar(etiqueta(QStringLiteral("Ingredientes"), 12, true), x1, 316, 440, 24);
    oIngredientes = Colocar(new QTextEdit, x1, 342, 440, 150);
    oIngredientes->setReadOnly(true);

    Colocar(etiqueta(QStringLiteral("Días de caducidad"), 13, true), 476, 72, 190, 34);
    oEditDias = Colocar(new TEdit, 672, 68, 120, 42);
    oEditDias->setFont(FUENTE(QStringLiteral("Swis721 BT"), 20, true));
    oEditDias->setMaxLength(3);
    // Starts from the model's days, and every edit, whether typed or made on the keypad, is copied
    // straight back into oMant.cDiasCad.
    oEditDias->setText(oMant.cDiasCad);
    // Clears any validator, which leaves the three-character limit as the only check on the field.
    oEditDias->setValidator(nullptr);
    connect(oEditDias, &QLineEdit::textChanged, this, [this](const QString& c) { oMant.cDiasCad = c; });
    oTeclado = Colocar(new TtecladoCobros(nullptr, klUserNUMERIC), 476, 118, 316, 374);
    // Points the keypad's oEditForce at the days field.
    oTeclado->oEditForce = oEditDias;

    constexpr int yT = 516, hT = 76;
    oBtnPesar = Colocar(TECLATACTIL(QStringLiteral("PESAR"), QColor(79, 121, 151), QColor(99, 151, 189), 16), 16, yT,
                        180, hT);
    oBtnPrecio = Colocar(TECLATACTIL(QStringLiteral("PRECIO"), kNaranja, kNaranja.lighter(120), 16), 206, yT, 180, hT);
    oBtnImprimir = Colocar(TECLATACTIL(QStringLiteral("IMPRIMIR ETIQUETA"), QColor(0, 128, 0), QColor(0, 179, 0), 15),
                           396, yT, 290, hT);
    oBtnSalir = Colocar(TECLATACTIL(QStringLiteral("Salir"), QColor(185, 0, 0), QColor(225, 0, 0), 16), 696, yT, 168,
                        hT);
    connect(oBtnPesar, &QPushButton::clicked, this, &TFormEtiquetaTACTIL::pesar);
    connect(oBtnPrecio, &QPushButton::clicked, this, &TFormEtiquetaTACTIL::cambiarPrecio);
    connect(oBtnImprimir, &QPushButton::clicked, this, &TFormEtiquetaTACTIL::imprimir);
    connect(oBtnSalir, &QPushButton::clicked, this, &TForm::reject);
    // Paints the model's initial values; the real article data only arrives later, in abrir().
    mostrar();
}

void TFormEtiquetaTACTIL::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    // showEvent can run again when the dialog is reshown, but the guard makes loading happen once.
    if (!lAbierto) {
        lAbierto = true;
        // Once the window is on the screen, so that a message has it behind.
        QTimer::singleShot(0, this, &TFormEtiquetaTACTIL::abrir);
    }
}

void TFormEtiquetaTACTIL::abrir()
{
    // If the load fails, the dialog ends as cancelled before any key can be used.
    if (!oMant.cargar()) {
        done(IDCANCEL);
        return;
    }
    // Ingredients are set only here, as HTML; mostrar() never touches them.
    oIngredientes->setHtml(oMant.cIngredientes);
    mostrar();
}

void TFormEtiquetaTACTIL::mostrar()
{
    const TMantEtiquetaTACTIL& m = oMant;
    // Without a found article the title keeps TITULO_INICIAL.
    if (m.lEncontrado)
        oTitulo->setText(m.cDescart);
    // In unit mode price is per unit, the quantity always reads "1", and tare and the PESAR key
    // are hidden.
    oLblPrecioTit->setText(m.lUnitario ? QStringLiteral("PRECIO UNIDAD:") : QStringLiteral("PRECIO DEL KG: "));
    oLblPesoTit->setText(m.lUnitario ? QStringLiteral("UNIDAD:") : QStringLiteral("PESO: "));
    oLblPrecio->setText(TMantEtiquetaTACTIL::textoPrecio(m.nPvp));
    oLblPeso->setText(m.lUnitario ? QStringLiteral("1") : m.textoPeso(m.nPeso));
    oLblTara->setText(m.textoPeso(m.nTara));
    oLblTaraTit->setVisible(!m.lUnitario);
    oLblTara->setVisible(!m.lUnitario);
    oBtnPesar->setVisible(!m.lUnitario);
    // Once a weighing has been taken the price can no longer be changed.
    oBtnPrecio->setEnabled(!m.lPesado);
    oLblLote->setText(m.cLote);
    oLblFecha->setText(DTOC(m.dEnvasado));
    oLblPvpEtiq->setText(TMantEtiquetaTACTIL::textoPrecio(m.nPvpEtiq) + QStringLiteral(" €"));
}

void TFormEtiquetaTACTIL::pesar()
{
    // Stays shown under the weighing dialog: hiding a modal dialog ends it.
    oMant.pesar();
    mostrar();
}

void TFormEtiquetaTACTIL::cambiarPrecio()
{
    if (oMant.cambiarPrecio())
        mostrar();
}

void TFormEtiquetaTACTIL::imprimir()
{
    // Takes the field text again just before printing, so the printed days match what is on
    // screen.
    oMant.cDiasCad = oEditDias->text();
    // No repaint and no closing afterwards, so the form stays ready for the next package.
    oMant.imprimir();
}
