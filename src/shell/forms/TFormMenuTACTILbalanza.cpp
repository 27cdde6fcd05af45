/*
 * Builds and lays out the touch scale edition's main window. The constructor creates the big
 * buttons, the banner and the footer band, then calls colocar, which places them from the panel's
 * current size and runs again from ajustar. Help videos, the publicity list and the
 * customer-display viewer go through the static hooks: while a hook is empty its button shows the
 * not-available message, or the switch stays off. A running viewer is kept in oVisorPubli until
 * terminarVisor hands it to its hook.
 */
#include "shell/forms/TFormMenuTACTILbalanza.h"

#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "devices/THardware.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TImagenesMenu.h"
#include "ui/TFuentes.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Shared look of the big buttons: the icon sits over the text, a tap never takes the keyboard
// focus, and the caption turns grey when disabled. nMargenArriba pads the top of the 272-pixel
// cell.
QToolButton* botonGrande(QWidget* oPadre, const QString& cTexto, const QString& cImagen, int nLado, const QFont& f,
                         int nMargenArriba)
{
    auto* b = new QToolButton(oPadre);
    b->setText(cTexto);
    b->setIcon(ICONOMENU(cImagen));
    b->setIconSize(QSize(nLado, nLado));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFont(f);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QStringLiteral("QToolButton { color: rgb(199,76,20); background: white; border: none; "
                                    "padding-top: %1px; }"
                                    "QToolButton:hover { color: rgb(79,121,151); }"
                                    "QToolButton:disabled { color: rgb(190,190,190); }")
                         .arg(nMargenArriba));
    return b;
}

} // namespace

TFormMenuTACTILbalanza::TFormMenuTACTILbalanza(QWidget* oPadre)
    : TFormMenuBase(40, QStringLiteral("Tahoma"), oPadre)
{
    setWindowTitle(QStringLiteral("Vantora PRO"));
    setMinimumSize(1024, 700);
    const QFont fSwis = FUENTE(QStringLiteral("Swis721 BT"), 11, true);
    const QFont fTreb = FUENTE(QStringLiteral("Trebuchet MS"), 12, true);
    oRegla1 = TFormMenuBase::regla(oPanel);
    oRegla1->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(199,76,20), stop:1 rgb(240,170,120));"));
    oFlatBtn3 = botonGrande(oPanel, QStringLiteral("Ayuda Interactiva"), QStringLiteral("ayuda_96x96"), 96, fSwis, 50);
    oFlatBtn1 = botonGrande(oPanel, QStringLiteral("TPV ZADIVID\nEntrar"), IMAGEN_TPV, 128, fTreb, 0);
    // Installs the standard picture, with its alternate Active/On pixmap, before any terminal
    // photo is known.
    setFotoBotonTPV(QString());
    oFlatBtn4 = botonGrande(oPanel, QStringLiteral("FABRICAR"), QStringLiteral("fabricar_96x96"), 96, fTreb, 0);
    oFlatBtn2 = botonGrande(oPanel, QStringLiteral("Configurar Publicidad"), QStringLiteral("publicidad_96x96"), 96,
                            fSwis, 50);
    oRegla2 = TFormMenuBase::regla(oPanel);
    oBanner = new QLabel(oPanel);
    oBanner->setAlignment(Qt::AlignCenter);

    oBevel5 = new QWidget(oPanel);
    oBevel5->setAutoFillBackground(true);
    QPalette p = oBevel5->palette();
    p.setColor(QPalette::Window, COLOR_BANDA);
    oBevel5->setPalette(p);
    oSwitch2 = new QCheckBox(TEXTO_PUBLI_OFF, oBevel5);
    oSwitch2->setFont(FUENTE(QStringLiteral("Swis721 Lt BT"), 11));
    oSwitch2->setFocusPolicy(Qt::NoFocus);
    oSwitch2->setStyleSheet(QStringLiteral(
        "QCheckBox { color: rgb(210,210,210); }"
        "QCheckBox::indicator { width: 40px; height: 20px; border-radius: 10px; background: rgb(120,120,120); }"
        "QCheckBox::indicator:checked { background: rgb(0,179,0); }"));
    oLabel4 = new QLabel(QStringLiteral("Software de pesaje certificado por organismo notificado conforme al "
                                        "artículo 13 de la Directiva 2014/31/UE"),
                         oBevel5);
    oLabel4->setFont(FUENTE(QStringLiteral("Swis721 BT"), 8, true));
    oLabel4->setStyleSheet(QStringLiteral("color: rgb(210,210,210);"));

    connect(oFlatBtn1, &QToolButton::clicked, this, &TFormMenuTACTILbalanza::FlatBtn1Click);
    connect(oFlatBtn4, &QToolButton::clicked, this, &TFormMenuTACTILbalanza::FlatBtn4Click);
    // The hooks are read at click time, so a hook set after this window is built still takes
    // effect.
    connect(oFlatBtn3, &QToolButton::clicked, this, [this] {
        if (bAyudaVideos)
            bAyudaVideos(this);
        else
            MSGINFO(TFmenus::MSG_NO_DISPONIBLE, TITULO_ATENCION);
    });
    connect(oFlatBtn2, &QToolButton::clicked, this, [this] {
        if (bListaPublicidad)
            bListaPublicidad(this);
        else
            MSGINFO(TFmenus::MSG_NO_DISPONIBLE, TITULO_ATENCION);
    });
    connect(oSwitch2, &QCheckBox::toggled, this, &TFormMenuTACTILbalanza::setPublicidad);
    colocar();
}

TFormMenuTACTILbalanza::~TFormMenuTACTILbalanza()
{
    terminarVisor();
}

void TFormMenuTACTILbalanza::ajustar(const TEleccionVentana& e)
{
    // Hiding button 4 makes colocar share the width among the three buttons left.
    oFlatBtn4->setVisible(!e.lOcultarBoton4);
    colocar();
}

void TFormMenuTACTILbalanza::colocar()
{
    const int w = oPanel->width();
    const int h = oPanel->height();
    oRegla1->setGeometry(0, 0, w, 1);
    // The list runs left to right. isHidden is tested instead of isVisible because isVisible stays
    // false for every child until the window itself is shown.
    QList<QToolButton*> aBotones{oFlatBtn3, oFlatBtn1};
    if (!oFlatBtn4->isHidden())
        aBotones << oFlatBtn4;
    aBotones << oFlatBtn2;
    // Buttons of equal width across the window.
    const int nAncho = w / static_cast<int>(aBotones.size());
    for (int i = 0; i < aBotones.size(); ++i)
        aBotones[i]->setGeometry(i * nAncho, 1, nAncho, 272);
    oRegla2->setGeometry(0, 274, w, 2);
    const int nBanda = 132;
    // The banner starts at 276 and ends 2 pixels above the footer band, at most 228 high. For h
    // 700 it is 228; for h 600 it is 600 − 132 − 278 = 190; for h of 410 or less it is 0.
    const int nAltoBanner = qMin(228, qMax(0, h - nBanda - 278));
    oBanner->setGeometry(0, 276, w, nAltoBanner);
    oBanner->setPixmap(IMAGENMENU(IMAGEN_BANNER, QSize(w, nAltoBanner)));
    oBevel5->setGeometry(0, h - nBanda, w, nBanda);
    oSwitch2->setGeometry(w - 230, 8, 220, 30);
    // The certificate line is 18 high and ends 3 pixels above the band's bottom edge, at y 111 of
    // the 132-pixel band.
    oLabel4->setGeometry(5, nBanda - 3 - 18, w - 10, 18);
    oFolderProcesos->raise();
}

void TFormMenuTACTILbalanza::changeFotoBotonTPV()
{
    // With no global object or no hardware the path is empty, and the standard picture stays.
    const QString c = oP && oP->oHardware ? oP->oHardware->getPathFotoModeloZadividKubrix() : QString();
    if (c.isEmpty()) {
        setFotoBotonTPV(QString());
        return;
    }
    // A Windows name relative to the program: the data folder first, then the install folder.
    QString cRuta = RUTADATOS(c);
    // Fallback example: a stored name .\fotos\m.png becomes fotos/m.png, which BUSCARFICHERO then
    // looks for under the program folder.
    if (!QFileInfo(cRuta).isFile())
        cRuta = BUSCARFICHERO(RUTAPROGRAMA(), QString(c).replace(u'\\', u'/').remove(QRegularExpression("^\\./")));
    setFotoBotonTPV(cRuta);
}

void TFormMenuTACTILbalanza::setFotoBotonTPV(const QString& cFichero)
{
    QImage i;
    if (cFichero.isEmpty() || !i.load(cFichero)) {
        QIcon oIcono = ICONOMENU(IMAGEN_TPV);
        oIcono.addPixmap(IMAGENMENU(QStringLiteral("20I_128px")), QIcon::Active, QIcon::On);
        oFlatBtn1->setIcon(oIcono);
        oFlatBtn1->setIconSize(QSize(128, 128));
        return;
    }
    // The photo is scaled to fit 160 x 160 and keeps its proportions, so 640 x 480 becomes 160 x
    // 120. The icon size is then set to the pixmap's own size, so the photo is not scaled again.
    const QPixmap p = QPixmap::fromImage(i.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QIcon oIcono;
    // Every mode gets the same pixmap, Disabled included. This keeps the photo in colour while
    // FlatBtn1Click has the button disabled, instead of showing a greyed version.
    for (QIcon::Mode m : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        oIcono.addPixmap(p, m);
    oFlatBtn1->setIcon(oIcono);
    oFlatBtn1->setIconSize(p.size());
}

void TFormMenuTACTILbalanza::FlatBtn1Click()
{
    // Both process buttons stay disabled while ejecutar runs and are enabled again when it
    // returns. FlatBtn4Click does the same in mirror order.
    oFlatBtn1->setEnabled(false);
    oFlatBtn4->setEnabled(false);
    ejecutar(QStringLiteral("Ftpvtactilrest"));
    oFlatBtn1->setEnabled(true);
    oFlatBtn4->setEnabled(true);
}

void TFormMenuTACTILbalanza::FlatBtn4Click()
{
    oFlatBtn4->setEnabled(false);
    oFlatBtn1->setEnabled(false);
    ejecutar(QStringLiteral("Ffabricar"));
    oFlatBtn4->setEnabled(true);
    oFlatBtn1->setEnabled(true);
}

void TFormMenuTACTILbalanza::terminarVisor()
{
    if (!oVisorPubli)
        return;
    // The member is cleared before the hook runs, so a second call made while the hook works finds
    // nothing to end.
    QObject* v = oVisorPubli;
    oVisorPubli = nullptr;
    if (bTerminarVisorPubli)
        bTerminarVisorPubli(v);
}

void TFormMenuTACTILbalanza::setPublicidad(bool lOn)
{
    // The blocker keeps setChecked(false) from firing toggled and entering this method again.
    if (lOn && !bCrearVisorPubli) {
        // No viewer in this version: the switch stays off.
        const QSignalBlocker b(oSwitch2);
        oSwitch2->setChecked(false);
        MSGINFO(TFmenus::MSG_NO_DISPONIBLE, TITULO_ATENCION);
        return;
    }
    oSwitch2->setText(lOn ? TEXTO_PUBLI_ON : TEXTO_PUBLI_OFF);
    // A running viewer ends first: switching on always starts a fresh one.
    terminarVisor();
    if (lOn && bCrearVisorPubli)
        oVisorPubli = bCrearVisorPubli(this);
}
