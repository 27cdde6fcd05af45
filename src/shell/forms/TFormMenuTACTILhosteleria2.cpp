/*
 * Builds the bar edition's main window and places its parts from the panel size. The touch-sale
 * button goes top right and the tab picture on the left edge; from the bottom up come the footer
 * band, the logo and a 2-pixel rule. A click on the tab, caught by the event filter, opens the
 * blind menu, and the button starts the touch-sale process.
 */
#include "shell/forms/TFormMenuTACTILhosteleria2.h"

#include "shell/forms/TFormMENUpersiana.h"
#include "shell/forms/TImagenesMenu.h"
#include "ui/TFuentes.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

TFormMenuTACTILhosteleria2::TFormMenuTACTILhosteleria2(QWidget* oPadre)
    : TFormMenuBase(40, QStringLiteral("Tahoma"), oPadre)
{
    setWindowTitle(QStringLiteral("Vantora PRO"));
    setMinimumSize(1024, 700);
    oImage1 = new QLabel(oPanel);
    oImage1->setPixmap(IMAGENMENU(QStringLiteral("Pest_Menu_5"), QSize(34, 78)));
    oImage1->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so its mouse release is caught in eventFilter.
    oImage1->installEventFilter(this);

    oBtnBmp20 = new QToolButton(oPanel);
    oBtnBmp20->setText(QStringLiteral("TPV TÁCTIL\nEntrar"));
    oBtnBmp20->setIcon(ICONOMENU(QStringLiteral("Entra_Bar_64x64")));
    oBtnBmp20->setIconSize(QSize(64, 64));
    oBtnBmp20->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    oBtnBmp20->setFont(FUENTE(QStringLiteral("Trebuchet MS"), 12, true));
    oBtnBmp20->setFocusPolicy(Qt::NoFocus);
    oBtnBmp20->setStyleSheet(QStringLiteral("QToolButton { color: rgb(199,76,20); background: white; border: none; }"
                                            "QToolButton:hover { color: rgb(79,121,151); }"));
    connect(oBtnBmp20, &QToolButton::clicked, this, &TFormMenuTACTILhosteleria2::BtnBmp20Click);

    oRegla = new QFrame(oPanel);
    oRegla->setAutoFillBackground(true);
    QPalette p = oRegla->palette();
    p.setColor(QPalette::Window, COLOR_BANDA);
    oRegla->setPalette(p);
    oLogo = new QLabel(oPanel);
    oLogo->setAlignment(Qt::AlignCenter);
    oLogo->setFrameShape(QFrame::Box);
    oLogo->setStyleSheet(QStringLiteral("QLabel { border: 1px solid rgb(220,220,220); background: white; }"));
    oBevel5 = new QWidget(oPanel);
    oBevel5->setAutoFillBackground(true);
    oBevel5->setPalette(p);
    colocar();
}

void TFormMenuTACTILhosteleria2::colocar()
{
    const int w = oPanel->width();
    const int h = oPanel->height();
    const int nBanda = 132;
    oImage1->setGeometry(0, 150, 34, 78);
    oBtnBmp20->setGeometry(w - 134 - 6, 8, 134, 158);
    oBevel5->setGeometry(0, h - nBanda, w, nBanda);
    // The logo sits on the band and is at most 228 high. For h 700 it is 228 high at y 340. For h
    // 400 it is 400 − 132 − 180 = 88 high, so its top stays at 180, below the button that ends at
    // 166.
    const int nAltoLogo = qMin(228, qMax(0, h - nBanda - 180));
    oLogo->setGeometry(0, h - nBanda - nAltoLogo, w, nAltoLogo);
    oLogo->setPixmap(IMAGENMENU(QStringLiteral("LOGO_ZORVPROBAR"), QSize(w - 4, nAltoLogo - 4)));
    oRegla->setGeometry(0, h - nBanda - nAltoLogo - 2, w, 2);
    oFolderProcesos->raise();
}

bool TFormMenuTACTILhosteleria2::eventFilter(QObject* o, QEvent* e)
{
    // The release is consumed, so nothing else reacts to it.
    if (o == oImage1 && e->type() == QEvent::MouseButtonRelease) {
        Image1Click();
        return true;
    }
    return TFormMenuBase::eventFilter(o, e);
}

void TFormMenuTACTILhosteleria2::Image1Click()
{
    // The tab comes back once mostrar returns.
    oImage1->hide();
    TFormMENUpersiana::mostrar(this);
    oImage1->show();
}

void TFormMenuTACTILhosteleria2::BtnBmp20Click()
{
    ejecutar(QStringLiteral("Ftpvtactilrest"));
}
