/*
 * The cash machine's full-screen payment window. TCajonCashDro creates it through the
 * bCrearVentana hook installed at the end. The client calls mostrar to show it, refrescar as the
 * amounts change and cerrar when done. The two buttons do not close the window: they ask the
 * client to cancel or finish the transaction on the machine.
 */
#include "pos/forms/TFormCajonAuto.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel* rotulo(const QString& c, int nPuntos, bool lNegrita, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(c);
    QFont f = l->font();
    f.setPointSize(nPuntos);
    f.setBold(lNegrita);
    l->setFont(f);
    l->setAlignment(a);
    return l;
}

QString importe(const TDecimal& n)
{
    // The mask's padding is trimmed before the euro sign is appended, so amounts line up only
    // through the right alignment of their labels.
    return TRANSFORMNUM(n, QStringLiteral("999,999.99")).trimmed() + QStringLiteral(" €");
}

} // namespace

TFormCajonAuto::TFormCajonAuto(TCajonCashDro& oCajon, QWidget* oParent)
    : TForm(oParent, QStringLiteral("CashDro"), 1000, 700), oCajon_(oCajon)
{
    // ApplicationModal blocks input to every other window of the program while this one is shown.
    setWindowModality(Qt::ApplicationModal);
    Colocar(rotulo(QStringLiteral("CashDro"), 36, true, Qt::AlignCenter), 20, 10, 960, 70);
    oTerminal = Colocar(rotulo(QString(), 14, false, Qt::AlignRight | Qt::AlignVCenter), 600, 80, 380, 30);
    oTitulo = Colocar(rotulo(QString(), 22, true), 20, 110, 960, 40);
    oObserva = Colocar(rotulo(QString(), 14, false), 20, 150, 960, 30);
    const int y0 = 200;
    Colocar(rotulo(QStringLiteral("Total"), 28, true), 60, y0, 380, 70);
    oTotal = Colocar(rotulo(QString(), 32, true, Qt::AlignRight | Qt::AlignVCenter), 460, y0, 480, 70);
    Colocar(rotulo(QStringLiteral("Entregado"), 28, true), 60, y0 + 90, 380, 70);
    oEntregado = Colocar(rotulo(QString(), 32, true, Qt::AlignRight | Qt::AlignVCenter), 460, y0 + 90, 480, 70);
    oCaptionResto = Colocar(rotulo(QStringLiteral("A pagar"), 28, true), 60, y0 + 180, 380, 70);
    oResto = Colocar(rotulo(QString(), 32, true, Qt::AlignRight | Qt::AlignVCenter), 460, y0 + 180, 480, 70);
    oBtnCancelar = Colocar(new QPushButton(QStringLiteral("&Cancelar\nDevuelve Importe")), 60, 560, 400, 110);
    oBtnFinalizar = Colocar(new QPushButton(QStringLiteral("&Finalizar\nNo Cobrado total")), 540, 560, 400, 110);
    for (QPushButton* b : {oBtnCancelar, oBtnFinalizar}) {
        QFont f = b->font();
        f.setPointSize(18);
        f.setBold(true);
        b->setFont(f);
    }
    // The window stays open after either button; the client decides when to call cerrar.
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { oCajon_.cancelaTransaccion(); });
    connect(oBtnFinalizar, &QPushButton::clicked, this, [this] { oCajon_.finalizaTransaccion(); });
    // The amount labels start at zero, so they are not blank before the client's first refresh.
    refrescar(TDecimal(0), TDecimal(0), TDecimal(0));
}

void TFormCajonAuto::mostrar(const QString& cTitulo, const QString& cObserva, const QString& cTerminal)
{
    oTitulo->setText(cTitulo);
    oObserva->setText(cObserva);
    oTerminal->setText(cTerminal);
    MOSTRARMAXIMIZADA(this);
    // Processing events lets the window paint before control goes back to the caller.
    QApplication::processEvents();
}

void TFormCajonAuto::refrescar(const TDecimal& nTotal, const TDecimal& nEntregado, const TDecimal& nResto)
{
    oTotal->setText(importe(nTotal));
    oEntregado->setText(importe(nEntregado));
    // A negative remainder means more was delivered than the total. For example, total 10 and
    // delivered 15 give resto -5, shown as "Cambio" and 5 €. Zero still reads "A pagar".
    oCaptionResto->setText(nResto >= TDecimal(0) ? QStringLiteral("A pagar") : QStringLiteral("Cambio"));
    oResto->setText(importe(nResto.abs()));
}

void TFormCajonAuto::cerrar()
{
    // The window is only hidden; it is not destroyed here.
    hide();
}

void INSTALARVENTANACASHDRO()
{
    TCajonCashDro::bCrearVentana = [](TCajonCashDro& c) -> std::unique_ptr<TVentanaCajonAuto> {
        // Each call makes a new window parented on whatever window is active at that moment.
        return std::make_unique<TFormCajonAuto>(c, QApplication::activeWindow());
    };
}
