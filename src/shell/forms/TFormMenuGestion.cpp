/*
 * Builds the management edition's main window on TFormMenuBase. It has the top rule and one at 400
 * pixels, the orange band at the bottom with the company and certificate texts, the module logo
 * above that band, the touch-sale and web-orders buttons at the top right, and a grid of
 * technician buttons. colocar recomputes all positions from the client area's size; it runs on
 * construction, on ajustar and through the base class's resize handling. Technician buttons run
 * fixed actions for some captions and otherwise a handler registered under the caption. The
 * background picture is drawn in the panel's paint events.
 */
#include "shell/forms/TFormMenuGestion.h"

#include "base/TInterfaz.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "shell/forms/TFormMapaSpain.h"
#include "shell/forms/TImagenesMenu.h"
#include "ui/TFuentes.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {

// A function-local static, created on first use, so it exists whenever registrarBotonTecnico is
// first called, even before main.
QHash<QString, std::function<void(TFormMenuGestion&)>>& registroTecnico()
{
    static QHash<QString, std::function<void(TFormMenuGestion&)>> r;
    return r;
}

// The technician buttons, in their order on the window.
const QStringList kBotonesTecnico{
    QStringLiteral("Analisis Empresa"), QStringLiteral("Borrado"),    QStringLiteral("Enviar"),
    QStringLiteral("Obras"),            QStringLiteral("Mapa"),       QStringLiteral("BACKUP"),
    QStringLiteral("RESTORE"),          QStringLiteral("BACKUP COPY"), QStringLiteral("RESTORE COPY"),
    QStringLiteral("Import Art"),       QStringLiteral("Artículos"),  QStringLiteral("Permisos"),
    QStringLiteral("Form Importar Vantora 2000"), QStringLiteral("Importar desde Vantora"),
};

} // namespace

void TFormMenuGestion::registrarBotonTecnico(const QString& cCaption, std::function<void(TFormMenuGestion&)> b)
{
    // A second registration under the same caption replaces the first. Captions that have a fixed
    // action in pulsarTecnico never reach the registry.
    registroTecnico().insert(cCaption, std::move(b));
}

QStringList TFormMenuGestion::botonesTecnico()
{
    return kBotonesTecnico;
}

TFormMenuGestion::TFormMenuGestion(QWidget* oPadre) : TFormMenuBase(30, QStringLiteral("Segoe UI Semibold"), oPadre)
{
    setWindowTitle(QStringLiteral("Vantora PRO"));
    oBevel1 = TFormMenuBase::regla(oPanel);
    oBevel6 = TFormMenuBase::regla(oPanel);
    oBevel1->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(199,76,20), stop:1 rgb(240,170,120));"));

    oImageNombreModulo = new QLabel(oPanel);
    oImageNombreModulo->setScaledContents(false);
    oImageNombreModulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // This is the default logo; ajustar changes it when the choice names another.
    setLogo(QStringLiteral("LOGO_DURUROVAVUZ"));

    oBevel5 = new QWidget(oPanel);
    oBevel5->setAutoFillBackground(true);
    QPalette p = oBevel5->palette();
    p.setColor(QPalette::Window, COLOR_BANDA);
    oBevel5->setPalette(p);
    oLabelEmpresaActual = new QLabel(TEXTO_EMPRESA_INICIAL, oBevel5);
    oLabelEmpresaActual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oLabelEmpresaActual->setFont(FUENTE(QStringLiteral("Swis721 Lt BT"), 11));
    oLabelEmpresaActual->setStyleSheet(QStringLiteral("color: white;"));
    oLabel3 = new QLabel(TEXTO_CERTIFICADO, oBevel5);
    oLabel3->setFont(FUENTE(QStringLiteral("Swis721 BT"), 8, true));
    oLabel3->setStyleSheet(QStringLiteral("color: rgb(210,210,210);"));

    oBtnMenuTPVTactil = new QToolButton(oPanel);
    oBtnMenuTPVTactil->setText(QStringLiteral("TPV TACTIL\nEntrar"));
    oBtnMenuTPVTactil->setIcon(ICONOMENU(QStringLiteral("pantalla-tactil_64x64")));
    oBtnMenuTPVTactil->setIconSize(QSize(64, 64));
    oBtnMenuTPVTactil->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    oBtnMenuTPVTactil->setFont(FUENTE(QStringLiteral("Trebuchet MS"), 12, true));
    oBtnMenuTPVTactil->setStyleSheet(QStringLiteral(
        "QToolButton { color: rgb(199,76,20); background: white; border: none; }"
        "QToolButton:hover { color: rgb(79,121,151); }"));
    oBtnMenuTPVTactil->setFocusPolicy(Qt::NoFocus);
    // Hidden until ajustar shows it, when the choice asks for the touch-sale button.
    oBtnMenuTPVTactil->hide();
    connect(oBtnMenuTPVTactil, &QToolButton::clicked, this, &TFormMenuGestion::BtnBmp20Click);

    oBtnPedidosWeb = new QToolButton(oPanel);
    oBtnPedidosWeb->setText(QStringLiteral("Pedidos\nInternet"));
    oBtnPedidosWeb->setIcon(ICONOMENU(QStringLiteral("carrito_16x16")));
    oBtnPedidosWeb->setIconSize(QSize(32, 32));
    oBtnPedidosWeb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    oBtnPedidosWeb->setFont(FUENTE(QStringLiteral("Trebuchet MS"), 10, true));
    oBtnPedidosWeb->setStyleSheet(oBtnMenuTPVTactil->styleSheet());
    oBtnPedidosWeb->setFocusPolicy(Qt::NoFocus);
    // Shown by alCambiarMenu only when the menu offers the web-orders action.
    oBtnPedidosWeb->hide();
    connect(oBtnPedidosWeb, &QToolButton::clicked, this, [this] { ejecutar(ACCION_PEDIDOS_WEB); });

    for (const QString& c : kBotonesTecnico) {
        auto* b = new QPushButton(c, oPanel);
        b->setFocusPolicy(Qt::NoFocus);
        // Hidden until FormInitialize finds the technician flag. The buttons are created in
        // kBotonesTecnico order, which colocar follows row by row.
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, c] { pulsarTecnico(c); });
        aBotonesTecnico << b;
    }
    oPanel->installEventFilter(this);
    FormInitialize();
    colocar();
}

void TFormMenuGestion::FormInitialize()
{
    // Without oP no technician button is shown.
    const bool lTecnico = oP && oP->lTecnico;
    for (QPushButton* b : aBotonesTecnico)
        b->setVisible(lTecnico);
}

void TFormMenuGestion::setLogo(const QString& cImagen)
{
    oImageNombreModulo->setPixmap(IMAGENMENU(cImagen, QSize(354, 74)));
}

void TFormMenuGestion::setTextoEmpresaActual(const QString& c)
{
    oLabelEmpresaActual->setText(c);
}

void TFormMenuGestion::ajustar(const TEleccionVentana& e)
{
    if (!e.cLogo.isEmpty())
        setLogo(e.cLogo);
    oLabel3->setVisible(!e.lOcultarLabel3);
    oBtnMenuTPVTactil->setVisible(e.lMostrarBotonTPV);
    colocar();
}

void TFormMenuGestion::colocar()
{
    const int w = oPanel->width();
    const int h = oPanel->height();
    oBevel1->setGeometry(0, 0, w, 2);
    oBevel6->setGeometry(0, 400, w, 2);
    // For a 1000 by 700 panel the band starts at y 622 and the logo at y 544 (700 − 78 − 74 − 4),
    // just above it.
    oBevel5->setGeometry(0, h - 78, w, 78);
    oLabelEmpresaActual->setGeometry(5, 5, w - 10, 26);
    oLabel3->setGeometry(5, 78 - 3 - 18, w - 10, 18);
    oImageNombreModulo->setGeometry(6, h - 78 - 74 - 4, 354, 74);
    // Both buttons are 136 wide at x w − 142. The web-orders button goes to y 8, or to y 142 when
    // it sits below a visible touch-sale button.
    oBtnMenuTPVTactil->setGeometry(w - 136 - 6, 8, 136, 126);
    // The web orders button takes the touch-sale button's place when that one is hidden.
    oBtnPedidosWeb->setGeometry(w - 136 - 6, oBtnMenuTPVTactil->isHidden() ? 8 : 8 + 126 + 8, 136, 80);
    // Six to a row, 112 pixels each; a longer caption takes the width it needs
    // and the row goes on after it.
    int x = 10, y = 10, nEnFila = 0;
    for (QPushButton* b : aBotonesTecnico) {
        const int nAncho = qMax(112, b->fontMetrics().horizontalAdvance(b->text()) + 20);
        // A row wraps after six buttons, or when the next one would pass x 718 (10 + 6 × 118). Six
        // buttons of 112 reach x 712, so the seventh starts a new row 32 pixels lower.
        if (nEnFila == 6 || (nEnFila > 0 && x + nAncho > 10 + 6 * 118)) {
            x = 10;
            y += 32;
            nEnFila = 0;
        }
        b->setGeometry(x, y, nAncho, 28);
        x += nAncho + 6;
        ++nEnFila;
    }
    // The folder is raised so that its pages cover the rules, labels and buttons placed here.
    oFolderProcesos->raise();
}

bool TFormMenuGestion::eventFilter(QObject* o, QEvent* e)
{
    if (o == oPanel && e->type() == QEvent::Paint) {
        // The background picture, fitted above the rule at 400 pixels.
        QPainter g(oPanel);
        // On a 1000 by 700 panel the height is min(538, 396) = 396. That gives a 600 by 384 box at
        // (200, 6), in which the picture is centred and keeps its proportions.
        const int nAlto = qMin(oPanel->height() - 78 - 74 - 10, 396);
        const QRect r(oPanel->width() / 5, 6, oPanel->width() * 3 / 5, nAlto - 12);
        const QPixmap f = IMAGENMENU(cFondo_);
        // A panel too short for the box, or a missing picture, draws nothing.
        if (r.height() > 0 && !f.isNull()) {
            const QPixmap s = f.scaled(r.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            g.drawPixmap(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s);
        }
        // Returning false lets the panel's own painting go on.
        return false;
    }
    // Every other event, including the panel's resize, goes through the base filter.
    return TFormMenuBase::eventFilter(o, e);
}

void TFormMenuGestion::alCambiarMenu()
{
    // This runs after each menu build, so the button follows the current user's menu.
    oBtnPedidosWeb->setVisible(menuConAccion(ACCION_PEDIDOS_WEB));
}

void TFormMenuGestion::BtnBmp20Click()
{
    // The button is disabled during the run, so a click that arrives before ejecutar returns finds
    // it disabled.
    oBtnMenuTPVTactil->setEnabled(false);
    ejecutar(QStringLiteral("Ftpvtactilrest"));
    oBtnMenuTPVTactil->setEnabled(true);
}

void TFormMenuGestion::pulsarTecnico(const QString& c)
{
    if (c == u"Obras") {
        ejecutar(QStringLiteral("FObras"));
    } else if (c == u"Enviar") {
        ejecutar(QStringLiteral("util_envrec"));
    } else if (c == u"Form Importar Vantora 2000") {
        ejecutar(QStringLiteral("util_import_vantoraold"));
    } else if (c == u"Importar desde Vantora") {
        ejecutar(QStringLiteral("util_import_vantora"));
    } else if (c == u"Mapa") {
        TFormMapaSpain::mostrar(this);
    } else if (c == u"Artículos") {
        // Opens the articu record whose codart is 40484 through FArticuMini; without oP nothing
        // happens.
        if (oP)
            oP->consultaFicha(QStringLiteral("articu"), QStringLiteral("codart = $1"), QStringLiteral("FArticuMini"),
                              {QStringLiteral("40484")});
    } else if (c == u"Permisos") {
        const TModulos* m = oP ? oP->oModulos.get() : nullptr;
        // Shows MSG_ARTICULOS_NO when either option (1-1) or (1) is off. Otherwise it shows
        // MSG_ARTICULOS_SI, which is also the result when there is no modules object.
        const bool lNo = m && (m->isOpcionOFF(QStringLiteral("(1-1)")) || m->isOpcionOFF(QStringLiteral("(1)")));
        WQOUT({lNo ? MSG_ARTICULOS_NO : MSG_ARTICULOS_SI});
    } else if (const auto b = registroTecnico().value(c)) {
        b(*this);
    } else {
        MSGINFO(TFmenus::MSG_NO_DISPONIBLE, TITULO_ATENCION);
    }
}
