/*
 * Frameless blind menu dialog built from the kSecciones table: three titled sections of up to four
 * tool buttons each. Every button stores its action and its close flag as properties. pulsar
 * either records the action and closes the menu, so that mostrar runs it afterwards, or calls the
 * statistics hook for the empty action, or runs the action on the window while the menu stays
 * open. FormInitialize switches the third record-card button by the TPV work mode. The tab picture
 * at the right edge closes the menu without an action.
 */
#include "shell/forms/TFormMENUpersiana.h"

#include "base/TInterfaz.h"
#include "base/TValor.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TFormMenuBase.h"
#include "shell/forms/TImagenesMenu.h"
#include "ui/TFuentes.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

namespace {

// What a button does: the action, and whether the menu closes before it runs.
struct TBoton {
    const char* cCaption;
    const char* cImagen;
    const char* cAccion; // "" for the touch sales report
    bool lCierra;
};

// In each row, a null caption ends that section's buttons.
const TBoton kSecciones[3][4] = {
    {{"Artículos", "Bola_Articulos64_3", "FArticuMini", true},
     {"Familias", "Bola_Familias64", "FFamilias", true},
     {"Notas comandas", "Bola_notas64", "FNotasComanda", true},
     {"Clientes", "Bola_Clientes64", "FClientes", true}},
    {{"TPV Táctil", "Bola_Tactil64_2", "Ftpvtactilrest", false},
     {"Cierres de caja", "PartirUnir64", "FCierreCaja", true},
     {"Estadísticas", "Bola_graficos64_1", "", false},
     {nullptr, nullptr, nullptr, false}},
    {{"Configurar TPV", "bola_Configurar64", "util_configtpv", false},
     {"Datos empresa", "Bola_Datosemp64", "util_datoemp", false},
     {nullptr, nullptr, nullptr, false},
     {nullptr, nullptr, nullptr, false}},
};
const char* kTitulos[3] = {"Mantenimiento de Fichas", "Ventas TPV táctil", "Configuración y Utilidades"};

} // namespace

bool TFormMENUpersiana::isModoBar()
{
    if (!oP)
        return false;
    const QVariant v = oP->oConfiTPV.value(QStringLiteral("nmodotrabajo"));
    // False without a context or without the "nmodotrabajo" setting. Otherwise the setting is
    // compared as a decimal with MODO_BAR.
    return v.isValid() && TValor::fromVariant(v).toDecimal() == TDecimal(TPublic::MODO_BAR);
}

TFormMENUpersiana::TFormMENUpersiana(TFormMenuBase* oVentana_)
    : TForm(oVentana_, QStringLiteral("Menú"), 747, 462), oVentana(oVentana_)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 242));
    setPalette(p);

    auto* oGrupo = Colocar(new QGroupBox, 10, 6, 690, 450);
    oGrupo->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid rgb(220,220,200); }"));
    const QFont fTitulo = FUENTE(QStringLiteral("Trebuchet MS"), 12);
    const QFont fBoton = FUENTE(QStringLiteral("Trebuchet MS"), 9, true);
    for (int s = 0; s < 3; ++s) {
        // The sections start at y 16, 162 and 308.
        const int y = 16 + s * 146;
        auto* t = Colocar(new QLabel(QString::fromUtf8(kTitulos[s])), 30, y, 400, 24);
        t->setFont(fTitulo);
        t->setStyleSheet(QStringLiteral("color: rgb(0,128,192);"));
        auto* l = Colocar(new QLabel, 30, y + 26, 650, 4);
        l->setPixmap(IMAGENMENU(QStringLiteral("linea"), QSize(650, 4)));
        l->setScaledContents(true);
        // Stops at the first null caption, so the last section gets two buttons and the second
        // gets three.
        for (int i = 0; i < 4 && kSecciones[s][i].cCaption; ++i) {
            const TBoton& d = kSecciones[s][i];
            // Buttons sit at x 30, 148, 266 and 384.
            auto* b = Colocar(new QToolButton, 30 + i * 118, y + 36, 102, 86);
            b->setText(QString::fromUtf8(d.cCaption));
            b->setIcon(ICONOMENU(QString::fromUtf8(d.cImagen)));
            b->setIconSize(QSize(56, 56));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setAutoRaise(true);
            b->setFont(fBoton);
            b->setStyleSheet(QStringLiteral("QToolButton { color: rgb(90,107,147); }"));
            b->setProperty("accion", QString::fromUtf8(d.cAccion));
            b->setProperty("cierra", d.lCierra);
            connect(b, &QToolButton::clicked, this, [this, b] { pulsar(b); });
            aBotones << b;
            // Keeps the third record-card button so that FormInitialize can retitle it.
            if (s == 0 && i == 2)
                oBtnNotas = b;
        }
    }
    // The tab sits against the right edge, at x 713.
    auto* oPest = Colocar(new QLabel, 747 - 34, 192, 34, 78);
    oPest->setPixmap(IMAGENMENU(QStringLiteral("Pest_Menu_5"), QSize(34, 78)));
    oPest->setCursor(Qt::PointingHandCursor);
    oPest->installEventFilter(this);
    oPestana = oPest;
    // Runs after the loop because it needs oBtnNotas.
    FormInitialize();
}

void TFormMENUpersiana::FormInitialize()
{
    // Away from the bar, the third button opens the sizes maintenance.
    const bool lBar = isModoBar();
    oBtnNotas->setText(lBar ? QStringLiteral("Notas comandas") : QStringLiteral("Propiedades"));
    // Only the caption and the action change. The button keeps the table's close flag, so both
    // actions run after the menu closes.
    oBtnNotas->setProperty("accion", lBar ? QStringLiteral("FNotasComanda") : QStringLiteral("FTallas"));
}

bool TFormMENUpersiana::eventFilter(QObject* o, QEvent* e)
{
    if (o == oPestana && e->type() == QEvent::MouseButtonRelease) {
        // IDCANCEL leaves cAccionPendiente empty, so mostrar runs nothing.
        done(IDCANCEL);
        return true;
    }
    return TForm::eventFilter(o, e);
}

void TFormMENUpersiana::pulsar(QToolButton* b)
{
    const QString cAccion = b->property("accion").toString();
    // The action is stored for mostrar and the menu closes first.
    if (b->property("cierra").toBool()) {
        cAccionPendiente = cAccion;
        done(IDOK);
        return;
    }
    // The statistics button is the only entry with an empty action. Without a hook it reports that
    // the option is not available.
    if (cAccion.isEmpty()) {
        if (bEstadisticas)
            bEstadisticas(this);
        else
            MSGINFO(TFmenus::MSG_NO_DISPONIBLE, TITULO_ATENCION);
        return;
    }
    // The action runs with the blind menu still open behind it.
    if (oVentana)
        oVentana->ejecutar(cAccion);
}

void TFormMENUpersiana::mostrar(TFormMenuBase* oVentana)
{
    QString cAccion;
    {
        // The form is destroyed at the end of this block, before the chosen action runs on the
        // window.
        TFormMENUpersiana f(oVentana);
        f.Activate();
        cAccion = f.cAccionPendiente;
    }
    if (!cAccion.isEmpty() && oVentana)
        oVentana->ejecutar(cAccion);
}
