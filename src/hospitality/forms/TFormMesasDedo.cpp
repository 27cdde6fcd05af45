/*
 * TFormNumMesa asks for a new table number from 1 to 999, typed or entered on the on-screen
 * keypad. TFormMesasDedo loads the open accounts from TMantMesas::cuentas() into a grid of cards,
 * each card holding its number in Qt::UserRole. Opening a card, taking the next free account or
 * moving a table sets nMesa and ends with IDOK. Splitting or Cancelar ends with IDCANCEL. A move
 * first asks the sale controller to close its tables, then calls TMantMesas::cambiarMesa.
 */
#include "hospitality/forms/TFormMesasDedo.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "base/TDecimal.h"
#include "hospitality/TMantMesas.h"
#include "pos/TMantRestauracion.h"
#include "shell/TPublic.h"
#include "ui/TFuentes.h"
#include "ui/TTeclados.h"

#include <QGuiApplication>
#include <QIntValidator>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// ------------------------------------------------------- number of the table

TFormNumMesa::TFormNumMesa(qint64 nOrigen_, QWidget* oPadre)
    : TForm(oPadre, TIT_NUM_MESA, 360, 600), nOrigen(nOrigen_)
{
    auto* t = Colocar(new QLabel(QStringLiteral("Mesa / cuenta de origen: ") + QString::number(nOrigen)), 20, 10, 320, 30);
    t->setFont(FUENTE(QStringLiteral("Arial"), 12, true));
    Colocar(new QLabel(QStringLiteral("NUEVO Número de mesa / cuenta")), 20, 46, 320, 26);
    oDestino = Colocar(new QLineEdit, 20, 74, 320, 44);
    oDestino->setMaxLength(3);
    // The validator and the length of 3 keep typed input to digits in 1..999. The keypad is tied
    // to the field through oEditForce.
    oDestino->setValidator(new QIntValidator(1, 999, oDestino));
    oDestino->setAlignment(Qt::AlignRight);
    oDestino->setFont(FUENTE(QStringLiteral("Arial"), 16, true));
    oTeclado = Colocar(new TtecladoCobros, 20, 128, 320, 380);
    oTeclado->oEditForce = oDestino;
    oBtnAceptar = BotonAceptar(20, 524, 150, 56);
    BotonCancelar(190, 524, 150, 56);
}

void TFormNumMesa::accept()
{
    // toLongLong gives 0 for empty or non-numeric text, so that fails the range check as well.
    // Selecting the text lets the next number typed replace it.
    const qint64 n = oDestino->text().trimmed().toLongLong();
    // The field takes 1 to 999 only.
    if (n < 1 || n > 999) {
        oDestino->selectAll();
        return;
    }
    nDestino = n;
    TForm::accept();
}

// ----------------------------------------------------------------- the grid

TFormMesasDedo::TFormMesasDedo(TMantRestauracion* oMant_, bool lModoBar, QWidget* oPadre)
    : TForm(oPadre, TIT_MESAS_DEDO, 1000, 700), oMant(oMant_)
{
    // lModoBar chooses the banner and the first header, and shows "Cambiar de Mesa" only in that
    // mode.
    oBanner = Colocar(new QLabel(lModoBar ? BANNER_MESAS : BANNER_CUENTAS), 10, 6, 980, 40);
    oBanner->setAlignment(Qt::AlignCenter);
    oBanner->setFont(FUENTE(QStringLiteral("Arial"), 16, true));
    oBanner->setStyleSheet(QStringLiteral("color:white;background:#1F4E79;"));
    const QStringList aCab{lModoBar ? QStringLiteral("Mesa/Cuenta") : QStringLiteral("Cuenta"),
                           QStringLiteral("Importe €"), QStringLiteral("Cliente")};
    auto* h = Colocar(new QLabel(aCab.join(QStringLiteral("  ·  "))), 10, 50, 820, 26);
    h->setStyleSheet(QStringLiteral("color:#1F4E79;font-weight:bold;"));
    oCards = Colocar(new QListWidget, 10, 80, 820, 610);
    oCards->setViewMode(QListView::IconMode);
    oCards->setMovement(QListView::Static);
    oCards->setResizeMode(QListView::Adjust);
    oCards->setGridSize(QSize(160, 96));
    oCards->setWordWrap(true);
    oCards->setUniformItemSizes(true);
    oCards->setFont(FUENTE(QStringLiteral("Arial"), 10, true));
    oCards->setStyleSheet(QStringLiteral("QListWidget::item{border:1px solid #7F7F7F;background:#FFF8DC;margin:3px;}"
                                         "QListWidget::item:selected{background:#C74C14;color:white;}"));
    oBtnAceptar = Colocar(new QPushButton(QStringLiteral("Aceptar")), 840, 80, 150, 70);
    oBtnMas = Colocar(new QPushButton(QStringLiteral("+")), 840, 158, 150, 70);
    oBtnMas->setFont(FUENTE(QStringLiteral("Arial"), 20, true));
    oBtnCambiar = Colocar(new QPushButton(QStringLiteral("Cambiar de Mesa")), 840, 236, 150, 70);
    oBtnPartir = Colocar(new QPushButton(QStringLiteral("Partir\nCuenta")), 840, 314, 150, 70);
    oBtnArriba = Colocar(new QPushButton(QStringLiteral("▲")), 840, 392, 150, 70);
    oBtnAbajo = Colocar(new QPushButton(QStringLiteral("▼")), 840, 470, 150, 70);
    oBtnCancelar = Colocar(new QPushButton(QStringLiteral("Cancelar")), 840, 620, 150, 70);
    oBtnCambiar->setVisible(lModoBar);
    // A double-click on a card does the same as Aceptar.
    connect(oCards, &QListWidget::itemDoubleClicked, this, [this] { aceptar(); });
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormMesasDedo::aceptar);
    connect(oBtnMas, &QPushButton::clicked, this, &TFormMesasDedo::mas);
    connect(oBtnCambiar, &QPushButton::clicked, this, &TFormMesasDedo::cambiarMesa);
    connect(oBtnPartir, &QPushButton::clicked, this, &TFormMesasDedo::partir);
    connect(oBtnArriba, &QPushButton::clicked, this, [this] { pagina(-1); });
    connect(oBtnAbajo, &QPushButton::clicked, this, [this] { pagina(1); });
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
    cargar();
}

void TFormMesasDedo::cargar()
{
    // Without oP the lookup gets a null connection. Each card shows the number, the amount through
    // the 999,999.99 mask with €, and the customer name cut to 18 characters.
    oCuentas = TMantMesas(oP ? oP->oMySQL.get() : nullptr).cuentas();
    oCards->clear();
    for (int i = 1; i <= oCuentas.RecCount(); ++i) {
        oCuentas.goTo(i);
        const qint64 n = oCuentas.get(QStringLiteral("numfac")).toDecimal().toLongLong();
        auto* it = new QListWidgetItem(QString::number(n) + u'\n' +
                                       TRANSFORMNUM(oCuentas.get(QStringLiteral("tfaccl")).toDecimal(), QStringLiteral("999,999.99")).trimmed() +
                                       QStringLiteral(" €\n") + oCuentas.get(QStringLiteral("rsocialc")).toTexto().trimmed().left(18));
        // The number is kept in the item so seleccionada reads it without parsing the card text.
        it->setData(Qt::UserRole, n);
        it->setSizeHint(QSize(150, 86));
        it->setTextAlignment(Qt::AlignCenter);
        oCards->addItem(it);
    }
    // The first card starts selected, so Aceptar works without a tap.
    if (oCards->count() > 0)
        oCards->setCurrentRow(0);
}

void TFormMesasDedo::showEvent(QShowEvent* e)
{
    // The form places itself on the screen first; then it leaves the strip free.
    TForm::showEvent(e);
    if (nFranjaBascula <= 0)
        return;
    // Falls back to the primary screen, then to a top of 0.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int nArriba = s ? s->geometry().top() : 0;
    // Example: height 700 and a strip of 120 give height 580, moved to the screen top plus 120.
    // The height never drops below 200.
    resize(width(), qMax(200, height() - nFranjaBascula));
    move(x(), nArriba + nFranjaBascula);
}

qint64 TFormMesasDedo::seleccionada() const
{
    const QListWidgetItem* it = oCards->currentItem();
    // 0 when no card is current; every caller treats 0 or less as nothing chosen.
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

int TFormMesasDedo::porPagina() const
{
    const QSize g = oCards->gridSize();
    const QSize v = oCards->viewport()->size();
    // Cards per page are the columns times the rows that fit the viewport. Example: an 800×600
    // viewport with the 160×96 grid gives 5 × 6 = 30. The guards avoid dividing by zero and give
    // at least 1.
    return qMax(1, (v.width() / qMax(1, g.width())) * (v.height() / qMax(1, g.height())));
}

void TFormMesasDedo::pagina(int nSigno)
{
    if (oCards->count() == 0)
        return;
    // Moves one page and clamps to the first or last card. Example: row 10, 30 per page and 25
    // cards, going down, lands on row 24.
    oCards->setCurrentRow(qBound(0, oCards->currentRow() + nSigno * porPagina(), oCards->count() - 1));
}

void TFormMesasDedo::aceptar()
{
    nMesa = seleccionada();
    // Without a selected card the dialog stays open.
    if (nMesa > 0)
        End(IDOK);
}

void TFormMesasDedo::mas()
{
    // The next account is computed from the accounts already loaded. A result of 0 means there is
    // none, so the message is shown and the dialog stays open.
    const qint64 n = TMantMesas::siguienteCuenta(oCuentas);
    if (n == 0) {
        MSGSTOP(MSG_CUENTA_MAYOR_999, TIT_ATENCION_MESAS);
        return;
    }
    nMesa = n;
    End(IDOK);
}

bool TFormMesasDedo::cambiar(qint64 nOrigen, qint64 nDestino)
{
    // The table on the screen is left (comanda printed, ticket saved) first.
    if (oMant && !oMant->cerrarMesas())
        return false;
    const TMantMesas::TCambio r = TMantMesas(oP ? oP->oMySQL.get() : nullptr).cambiarMesa(nOrigen, nDestino);
    // Only Movida or Unida count as done; any other outcome returns false.
    return r == TMantMesas::TCambio::Movida || r == TMantMesas::TCambio::Unida;
}

void TFormMesasDedo::cambiarMesa()
{
    const qint64 nOrigen = seleccionada();
    if (nOrigen <= 0)
        return;
    TFormNumMesa f(nOrigen, this);
    if (f.Activate() != IDOK)
        return;
    if (!cambiar(nOrigen, f.nDestino)) {
        // After a failure the cards are reloaded to match the database, and the dialog stays open.
        cargar();
        return;
    }
    // The caller opens the destination number.
    nMesa = f.nDestino;
    End(IDOK);
}

void TFormMesasDedo::partir()
{
    const qint64 n = seleccionada();
    if (n <= 0 || !oMant)
        return;
    // The number goes to the display, then ClickBtnMesas opens the table. The partial charge
    // starts only when that call succeeds. The dialog ends with IDCANCEL either way.
    oMant->setVisor(QString::number(n));
    if (oMant->ClickBtnMesas())
        oMant->ClickBtnCobraUnaParte();
    End(IDCANCEL);
}
