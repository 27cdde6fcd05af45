/*
 * Builds the scale information box: a white window with the product picture at the top, one
 * mouse-selectable label per line from TZadividPesar::infoBascula, and a red exit button that
 * rejects the dialog.
 */
#include "pos/forms/TFormAcercaDeKubrix.h"

#include "pos/TZadividPesar.h"
#include "pos/forms/TFormPesadas.h"
#include "shell/forms/TImagenesMenu.h"
#include "ui/TFuentes.h"
#include "ui/TPintados.h"

#include <QLabel>

TFormAcercaDeKubrix::TFormAcercaDeKubrix(TBascula* oBascula, QWidget* oPadre) : TForm(oPadre, CAPTION, 640, 400)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto* oImagen = Colocar(new QLabel, 16, 16, 608, 130);
    oImagen->setAlignment(Qt::AlignCenter);
    oImagen->setPixmap(IMAGENMENU(IMAGEN, QSize(600, 126)));

    // A null oBascula makes infoBascula describe the terminal's scale.
    aLineas = TZadividPesar::infoBascula(oBascula);
    int y = 160;
    for (const QString& c : aLineas) {
        auto* l = Colocar(new QLabel(c), 24, y, 592, 30);
        // Only the line starting with "DLL MD5" is bold.
        l->setFont(FUENTE(QStringLiteral("Swis721 BT"), 12, c.startsWith(QStringLiteral("DLL MD5"))));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        aLabels << l;
        // Lines stack 34 pixels apart from y=160, so the third line sits at 160 + 2·34 = 228.
        y += 34;
    }
    oBtnSalir = Colocar(TECLATACTIL(QStringLiteral("Salir"), QColor(185, 0, 0), QColor(225, 0, 0), 14), 496, 326, 128,
                        58);
    connect(oBtnSalir, &QPushButton::clicked, this, &TForm::reject);
}
