/*
 * Shows the publicity projects as a list of cards, with a switch that publishes or withdraws the
 * selected one. Buttons page the list, show a project, clear the display captures and open the
 * editor. File work goes through TPubliLista, and after each action the switch and ticks are
 * redrawn from the state it re-reads. The folders are made first, so the lists can be read from
 * their paths.
 */
#include "publicity/forms/TFormListaPubli.h"

#include "base/TInterfaz.h"
#include "publicity/forms/TFormPubli.h"
#include "publicity/forms/TFormVisorFilesPubli.h"
#include "ui/TFuentes.h"
#include "ui/TListaVideosAyuda.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

namespace {

// Card height used by the stylesheet, the item size hint and the page count alike; changing one
// place alone would break paging.
constexpr int kAltoCardPubli = 50;
constexpr int kHuecoPubli = 2;

// The green tick of a published project.
QIcon iconoPublicado()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 160, 60), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath c;
    c.moveTo(5, 17);
    c.lineTo(13, 25);
    c.lineTo(27, 7);
    g.drawPath(c);
    return QIcon(p);
}

QIcon iconoVacio()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    return QIcon(p);
}

} // namespace

TFormListaPubli::TFormListaPubli(QWidget* oPadre, const QString& cBase)
    : TForm(oPadre, TITULO, 1025, 704), oProyecto(cBase), oLista(QString(), QString()), cBase_(cBase)
{
    // No system menu: the window is left with "Salir".
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    // A failure has already been reported to the user; the window still opens, with an empty list.
    oProyecto.create();
    oLista = TPubliLista(oProyecto.getDirProyectos(), oProyecto.getDirVisor());

    oCabecera = Colocar(new QLabel(TITULO), 5, 5, 640, 40);
    oCabecera->setFont(FUENTE(QStringLiteral("Swis721 BT"), 12, true));
    oCabecera->setStyleSheet(QStringLiteral("color: white; background: rgb(79,121,151); padding-left: 10px;"));

    oCardBox1 = Colocar(new QListWidget, 5, 50, 880, 649);
    oCardBox1->setFont(FUENTE(QStringLiteral("Swis721 BT"), 16, true));
    oCardBox1->setSpacing(kHuecoPubli);
    oCardBox1->setIconSize(QSize(32, 32));
    oCardBox1->setStyleSheet(QStringLiteral("QListWidget { background: white; padding: 20px; }"
                                            "QListWidget::item { color: rgb(199,76,20); background: white; "
                                            "height: %1px; border: 1px solid rgb(220,220,220); }"
                                            "QListWidget::item:selected { color: white; background: rgb(199,76,20); }")
                                 .arg(kAltoCardPubli));

    oSwitch = Colocar(new QCheckBox(TEXTO_OFF), 655, 5, 230, 40);
    oSwitch->setFont(FUENTE(QStringLiteral("Swis721 Lt BT"), 11));
    oSwitch->setFocusPolicy(Qt::NoFocus);
    oSwitch->setStyleSheet(QStringLiteral(
        "QCheckBox::indicator { width: 30px; height: 16px; border-radius: 8px; background: rgb(150,150,150); }"
        "QCheckBox::indicator:checked { background: rgb(0,179,0); }"));

    // A button with no text shows only its icon, as the two arrow buttons do.
    auto boton = [this](const QString& c, QStyle::StandardPixmap i, int y, int h) {
        auto* b = Colocar(new QToolButton, 895, y, 125, h);
        b->setText(c);
        b->setIcon(style()->standardIcon(i));
        b->setIconSize(QSize(28, 28));
        b->setToolButtonStyle(c.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    oBtnArriba = boton(QString(), QStyle::SP_ArrowUp, 50, 150);
    oBtnVer = boton(QStringLiteral("Ver"), QStyle::SP_FileDialogContentsView, 205, 70);
    oBtnReiniciar = boton(QStringLiteral("Reiniciar"), QStyle::SP_BrowserReload, 280, 70);
    oBtnReiniciar->setToolTip(QStringLiteral("<b>Reiniciar Publicidad Visor</b><br>Resetea la antigua publicidad y "
                                             "precios, después de cambiar algún precio."));
    oBtnModificar = boton(QStringLiteral("Modificar"), QStyle::SP_FileDialogDetailedView, 355, 70);
    oBtnModificar->setToolTip(QStringLiteral(
        "<b>Modificar Publicidad</b><br>Se puede cambiar el precio y textos de la publicidad"));
    oBtnAbajo = boton(QString(), QStyle::SP_ArrowDown, 430, 150);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 895, 659, 125, 40);
    oBtnSalir->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgb(0,150,60); border: none; "
                                            "font-weight: bold; }"));

    connect(oCardBox1, &QListWidget::currentRowChanged, this, [this] { setSwitch(); });
    connect(oSwitch, &QCheckBox::toggled, this, &TFormListaPubli::switchClick);
    connect(oBtnArriba, &QToolButton::clicked, this, &TFormListaPubli::PaginaArriba);
    connect(oBtnAbajo, &QToolButton::clicked, this, &TFormListaPubli::PaginaAbajo);
    connect(oBtnVer, &QToolButton::clicked, this, &TFormListaPubli::verPubli);
    connect(oBtnReiniciar, &QToolButton::clicked, this, &TFormListaPubli::reiniciar);
    connect(oBtnModificar, &QToolButton::clicked, this, &TFormListaPubli::modificar);
    // Sets the result before closing, so anything reading it sees IDOK.
    connect(oBtnSalir, &QPushButton::clicked, this, [this] {
        done(IDOK);
        close();
    });
    FormInitialize();
}

void TFormListaPubli::FormInitialize()
{
    loadCards();
    oCardBox1->setFocus();
    setSwitch();
}

void TFormListaPubli::loadCards()
{
    oLista.loadCards();
    // Clearing and refilling would otherwise fire currentRowChanged for stale rows. The blocker
    // lasts until the end of this function, so setCurrentRow(0) fires nothing either, and callers
    // must then call setSwitch, as FormInitialize does.
    const QSignalBlocker b(oCardBox1);
    oCardBox1->clear();
    for (int i = 0; i < oLista.nCards(); ++i) {
        auto* o = new QListWidgetItem(oCardBox1);
        o->setSizeHint(QSize(0, kAltoCardPubli));
    }
    pintarCards();
    if (oCardBox1->count() > 0)
        oCardBox1->setCurrentRow(0);
}

void TFormListaPubli::pintarCards()
{
    // Built once on first use and shared by every list window afterwards.
    static const QIcon oTick = iconoPublicado();
    static const QIcon oNada = iconoVacio();
    // Bounded by both counts, so a list and a card set of different sizes cannot index past either
    // one.
    for (int i = 0; i < oLista.nCards() && i < oCardBox1->count(); ++i) {
        QListWidgetItem* o = oCardBox1->item(i);
        o->setText(oLista.aCards.at(i).cNombre);
        o->setIcon(oLista.aCards.at(i).nEstado == 1 ? oTick : oNada);
    }
}

int TFormListaPubli::nSeleccionada() const
{
    return oCardBox1->currentRow();
}

void TFormListaPubli::setSwitch()
{
    const int n = nSeleccionada();
    // No selection (row -1) shows the switch as off.
    const bool lOn = n >= 0 && n < oLista.nCards() && oLista.aCards.at(n).nEstado == 1;
    // Without the blocker, setting the check state would call switchClick again and publish or
    // withdraw a second time.
    const QSignalBlocker b(oSwitch);
    oSwitch->setChecked(lOn);
    oSwitch->setText(lOn ? TEXTO_ON : TEXTO_OFF);
}

void TFormListaPubli::switchClick(bool lOn)
{
    const int n = nSeleccionada();
    // With nothing selected, the toggle is undone by redrawing the switch from the card.
    if (oLista.nCards() == 0 || n < 0) {
        setSwitch();
        return;
    }
    if (lOn) {
        // On failure the card state has still been re-read, so the setSwitch below may turn the
        // switch back.
        if (!oLista.publicar(n))
            MSGSTOP(MSG_NO_PUBLICADO, TITULO_ATENCION);
    } else if (!oLista.retirar(n)) {
        MSGSTOP(MSG_NO_RETIRADO, TITULO_ATENCION);
    }
    // The switch and the tick show what the display folder holds.
    setSwitch();
    pintarCards();
}

int TFormListaPubli::porPagina() const
{
    // The page size comes from the list's visible height, so it follows the window's actual size.
    return TListaVideosAyuda::cardsPorPagina(oCardBox1->viewport()->height(), kAltoCardPubli, kHuecoPubli);
}

void TFormListaPubli::PaginaArriba()
{
    // An empty list keeps no row; focus returns to the list either way.
    if (oCardBox1->count() > 0)
        oCardBox1->setCurrentRow(TListaVideosAyuda::paginaArriba(oCardBox1->currentRow(), porPagina()));
    oCardBox1->setFocus();
}

void TFormListaPubli::PaginaAbajo()
{
    if (oCardBox1->count() > 0)
        oCardBox1->setCurrentRow(
            TListaVideosAyuda::paginaAbajo(oCardBox1->currentRow(), porPagina(), oCardBox1->count()));
    oCardBox1->setFocus();
}

void TFormListaPubli::verPubli()
{
    const int n = nSeleccionada();
    if (n < 0 || n >= oLista.nCards())
        return;
    // The viewer window is created on first use and reused for each later project.
    if (!oVer) {
        oVer = new TFormVerPubli(this, cBase_);
        oVer->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Passes the file name only; the viewer is given the same base folder to find it.
    oVer->ver(oLista.aPubli.at(n));
}

void TFormListaPubli::reiniciar()
{
    WAITON(MSG_ESPERE);
    // The number of deleted captures is not shown to the user.
    oLista.reiniciar();
    WAITOFF();
}

void TFormListaPubli::modificar()
{
    const int n = nSeleccionada();
    if (oLista.nCards() == 0 || n < 0)
        return;
    {
        TFormPubli f(oLista.aPubli.at(n), this, cBase_);
        f.Activate();
    }
    // The old copy and capture go; a published project is copied again.
    if (oSwitch->isChecked()) {
        if (!oLista.publicar(n))
            MSGSTOP(MSG_NO_PUBLICADO, TITULO_ATENCION);
    } else if (!oLista.retirar(n)) {
        MSGSTOP(MSG_NO_RETIRADO, TITULO_ATENCION);
    }
    // Redraws the switch and ticks from the state that publicar or retirar re-read.
    setSwitch();
    pintarCards();
}
