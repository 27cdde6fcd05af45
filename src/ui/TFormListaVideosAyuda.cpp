/*
 * Shows the help videos as a column of cards, with page buttons, a play button and an exit button.
 * FormInitialize loads the names from the TListaVideosAyuda list, one item per video, and selects
 * the first. Paging moves the current row by the number of cards the viewport holds. Playing
 * starts the player as a child process and hides the window. When the process finishes, the window
 * is shown and activated again; only one player runs at a time.
 */
#include "ui/TFormListaVideosAyuda.h"

#include "base/TInterfaz.h"
#include "ui/TFuentes.h"

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// Card height in pixels and the gap between cards: the stylesheet, the item size hints and
// porPagina all use these same values.
constexpr int kAltoCard = 50;
constexpr int kHueco = 2;
const char* const kNaranja = "rgb(199,76,20)";

} // namespace

TFormListaVideosAyuda::TFormListaVideosAyuda(QWidget* oParent, const QString& cCarpeta)
    : TForm(oParent, TITULO, 1014, 704), oLista(cCarpeta)
{
    // No system menu: the window is left with "Salir".
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);

    oCabecera = Colocar(new QLabel(CABECERA), 5, 5, 880, 40);
    oCabecera->setFont(FUENTE(QStringLiteral("Swis721 BT"), 12, true));
    oCabecera->setStyleSheet(QStringLiteral("color: white; background: rgb(79,121,151); padding-left: 10px;"));

    oCardBox1 = Colocar(new QListWidget, 5, 50, 880, 649);
    oCardBox1->setFont(FUENTE(QStringLiteral("Swis721 BT"), 16, true));
    oCardBox1->setSpacing(kHueco);
    oCardBox1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    oCardBox1->setStyleSheet(QStringLiteral("QListWidget { background: white; padding: 20px; }"
                                            "QListWidget::item { color: %1; background: white; height: %2px; "
                                            "border: 1px solid rgb(220,220,220); }"
                                            "QListWidget::item:selected { color: white; background: %1; }")
                                 .arg(QString::fromLatin1(kNaranja))
                                 .arg(kAltoCard));

    auto boton = [this](const QString& c, QStyle::StandardPixmap i, int y, int h) {
        auto* b = Colocar(new QToolButton, 895, y, 114, h);
        b->setText(c);
        b->setIcon(style()->standardIcon(i));
        b->setIconSize(QSize(32, 32));
        // The arrow buttons have no text and show only their icon.
        b->setToolButtonStyle(c.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        // NoFocus keeps the keyboard focus in the card list when a button is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    oBtnArriba = boton(QString(), QStyle::SP_ArrowUp, 50, 250);
    oBtnVer = boton(QStringLiteral("Ver"), QStyle::SP_MediaPlay, 310, 80);
    oBtnVer->setStyleSheet(QStringLiteral("color: rgb(128,128,128);"));
    oBtnVer->setCursor(Qt::PointingHandCursor);
    oBtnAbajo = boton(QString(), QStyle::SP_ArrowDown, 400, 250);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 895, 659, 114, 40);
    oBtnSalir->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgb(0,150,60); border: none; "
                                            "font-weight: bold; }"));

    connect(oBtnArriba, &QToolButton::clicked, this, &TFormListaVideosAyuda::PaginaArriba);
    connect(oBtnAbajo, &QToolButton::clicked, this, &TFormListaVideosAyuda::PaginaAbajo);
    connect(oBtnVer, &QToolButton::clicked, this, &TFormListaVideosAyuda::FlatBtnPlayClick);
    connect(oCardBox1, &QListWidget::itemActivated, this, [this] { FlatBtnPlayClick(); });
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { done(IDOK); close(); });
    FormInitialize();
}

void TFormListaVideosAyuda::FormInitialize()
{
    oLista.loadListaVideos();
    oCardBox1->clear();
    for (const QString& c : std::as_const(oLista.aNameVideos)) {
        auto* i = new QListWidgetItem(c, oCardBox1);
        // Width 0 in the hint lets the list decide the width; only the height is fixed.
        i->setSizeHint(QSize(0, kAltoCard));
    }
    if (oCardBox1->count() > 0)
        oCardBox1->setCurrentRow(0);
}

int TFormListaVideosAyuda::porPagina() const
{
    // Counted from the viewport's current height, so a resized window pages by its new card count.
    return TListaVideosAyuda::cardsPorPagina(oCardBox1->viewport()->height(), kAltoCard, kHueco);
}

void TFormListaVideosAyuda::PaginaArriba()
{
    // An empty list has no row to move from.
    if (oCardBox1->count() > 0)
        oCardBox1->setCurrentRow(TListaVideosAyuda::paginaArriba(oCardBox1->currentRow(), porPagina()));
    oCardBox1->setFocus();
}

void TFormListaVideosAyuda::PaginaAbajo()
{
    if (oCardBox1->count() > 0)
        oCardBox1->setCurrentRow(
            TListaVideosAyuda::paginaAbajo(oCardBox1->currentRow(), porPagina(), oCardBox1->count()));
    oCardBox1->setFocus();
}

bool TFormListaVideosAyuda::FlatBtnPlayClick()
{
    const int n = oCardBox1->currentRow();
    const QStringList aArgs = oLista.argumentos(n);
    // Nothing plays when that row gives no arguments or while a player is already running, so a
    // second click does nothing.
    if (aArgs.isEmpty() || oPlayer)
        return false;
    // A child program with an argument list: the file name is never parsed by a shell.
    oPlayer = new QProcess(this);
    connect(oPlayer, &QProcess::finished, this, &TFormListaVideosAyuda::finReproduccion);
    oPlayer->start(TListaVideosAyuda::cPrograma, aArgs);
    // Blocks the window for up to 5 seconds while the process starts.
    if (!oPlayer->waitForStarted(5000)) {
        // A missing player: the list stays, and says why nothing plays.
        finReproduccion();
        // finReproduccion runs first, so oPlayer is released and null before the message and a
        // later click can try again.
        MSGALERT(MSG_NO_REPRODUCE + oLista.aNameVideos.value(n), TITULO_ATENCION);
        return false;
    }
    // Hidden while the video plays; the finished signal brings it back.
    hide();
    return true;
}

void TFormListaVideosAyuda::finReproduccion()
{
    if (!oPlayer)
        return;
    // deleteLater because this normally runs from the process's own finished signal.
    oPlayer->deleteLater();
    oPlayer = nullptr;
    show();
    raise();
    activateWindow();
}
