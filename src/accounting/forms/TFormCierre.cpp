/*
 * Builds the year-end dialog and drives a TContaCierre through it. The constructor lays out the
 * date field, the year label and two button sections. It then creates the TContaCierre, seeds the
 * date from its closing date and keeps the year label in step with every date change. regularizar
 * and cerrar first take the year from the date field and check their guards, showing a stop
 * message and posting nothing when a guard fails. Otherwise they run the engine under a wait
 * message and hand its result to mostrar, which chooses the kind of message.
 */
#include "accounting/forms/TFormCierre.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "shell/TDatosemp.h"
#include "ui/TDateEdit.h"
#include "ui/TFuentes.h"
#include "ui/TPintados.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The text broken into lines that fit the width (the label keeps its own
// line breaks), so that no line is cut whatever the label's wrapping does.
QString partirLineas(const QString& cTexto, const QFontMetrics& fm, int nAncho)
{
    QStringList aLineas;
    for (const QString& cParrafo : cTexto.split(u'\n')) {
        QString cLinea;
        for (const QString& cPalabra : cParrafo.split(u' ', Qt::SkipEmptyParts)) {
            const QString cMas = cLinea.isEmpty() ? cPalabra : cLinea + u' ' + cPalabra;
            // A word only moves to a new line when the current line already holds something, so a
            // word wider than nAncho stands alone and overflows instead of being split.
            if (!cLinea.isEmpty() && fm.horizontalAdvance(cMas) > nAncho) {
                aLineas << cLinea;
                cLinea = cPalabra;
            } else {
                cLinea = cMas;
            }
        }
        // Each paragraph closes its last line even when it is empty, so the blank lines in
        // TEXTO_CIERRE survive, while runs of spaces are dropped by the split.
        aLineas << cLinea;
    }
    return aLineas.join(u'\n');
}

} // namespace

TFormCierre::TFormCierre(TPGconnection* oCon, const TDatosemp& oEmp, QWidget* oPadre)
    : TForm(oPadre, TITULO, 680, 640), oCon_(oCon)
{
    // CustomizeWindowHint with only the title hint leaves a title bar without the system close,
    // minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);
    setFont(FUENTE(QStringLiteral("Segoe UI"), 10));
    auto* oTitulo = new Ttitulo(this, TITULO, 50);
    oTitulo->setPane(QColor(79, 121, 151));
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI"), 16));

    auto* l = Colocar(new QLabel(QStringLiteral("FECHA del cierre")), 20, 68, 130, 28);
    l->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    oFecha = Colocar(new TDateEdit, 156, 68, 120, 28);
    oEjercicio = Colocar(new QLabel, 480, 68, 180, 28);
    oEjercicio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oEjercicio->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12, true));

    // Each section is a frame, a coloured button on its left and the explanatory text on its
    // right, all placed relative to nTop.
    auto seccion = [this](int nTop, int nAlto, const QString& cBoton, const QString& cTexto) {
        auto* g = Colocar(new QGroupBox, 16, nTop, 648, nAlto);
        auto* b = Colocar(new TFlatBtn(cBoton), 28, nTop + 24, 250, 56);
        auto* t = static_cast<TFlatBtn*>(b);
        t->nClrPane = QColor(79, 121, 151);
        t->nClrPaneOver = QColor(99, 141, 171);
        t->nClrText = Qt::white;
        t->nClrTextOver = Qt::white;
        t->aplicarColores();
        t->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
        auto* x = Colocar(new QLabel, 290, nTop + 14, 364, nAlto - 24);
        x->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        x->setFont(FUENTE(QStringLiteral("Segoe UI"), 9));
        // The text is wrapped at 356, slightly under the label's 364 width, and measured with the
        // label's own font, so the measured widths match the drawn ones.
        x->setText(partirLineas(cTexto, QFontMetrics(x->font()), 356));
        // Keeps the frame beneath the button and text it surrounds.
        g->lower();
        return static_cast<QPushButton*>(b);
    };
    oBtnRegularizar = seccion(108, 176, QStringLiteral("Realizar regularización de Saldos"), TEXTO_REGULARIZA);
    oBtnCerrar = seccion(294, 220, QStringLiteral("Realizar CIERRE"), TEXTO_CIERRE);

    auto* oBanda = Colocar(new QLabel, 0, 528, 680, 64);
    oBanda->setAutoFillBackground(true);
    QPalette p = oBanda->palette();
    p.setColor(QPalette::Window, Qt::white);
    oBanda->setPalette(p);
    oBtnSalir = Colocar(new TFlatBtnCancelar, 550, 541, 114, 38);
    oBtnSalir->setText(QStringLiteral("&SALIR"));
    auto* oBanner = Colocar(new XBanner(BANNER), 0, 600, 680, 40);
    oBanner->setFont(FUENTE(QStringLiteral("Segoe UI"), 11));

    // The engine is created after the widgets because its closing date fills oFecha, and
    // refrescarEjercicio needs both oFecha and oEjercicio.
    oCierre = std::make_unique<TContaCierre>(oCon, oEmp);
    oFecha->setFecha(oCierre->fechaCierre());
    refrescarEjercicio();
    connect(oFecha, &TDateEdit::fechaCambiada, this, [this] { refrescarEjercicio(); });
    // Also on editingFinished, so a date that is typed rather than picked still updates the year.
    connect(oFecha, &QLineEdit::editingFinished, this, [this] { refrescarEjercicio(); });
    connect(oBtnRegularizar, &QPushButton::clicked, this, &TFormCierre::regularizar);
    connect(oBtnCerrar, &QPushButton::clicked, this, &TFormCierre::cerrar);
}

void TFormCierre::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    setFixedSize(size());
}

void TFormCierre::setPermiso(const QString& cPermiso)
{
    const QString c = cPermiso.trimmed().toUpper();
    // Any other letter, including an empty one, enables both buttons; for example " m " becomes
    // "M" and disables them.
    const bool lEscribe = c != u"C" && c != u"M";
    oBtnRegularizar->setEnabled(lEscribe);
    oBtnCerrar->setEnabled(lEscribe);
}

void TFormCierre::refrescarEjercicio()
{
    const QDate d = oFecha->fecha();
    // An invalid or half-typed date leaves the engine's previous date, and the label keeps showing
    // that year.
    if (d.isValid())
        oCierre->setFecha(d);
    oEjercicio->setText(QStringLiteral("EJERCICIO ") + oCierre->Ejercicio);
}

void TFormCierre::mostrar(TContaCierre::TResultado r)
{
    using R = TContaCierre::TResultado;
    // Hecho and NadaQuePostear are informative, the four refusals stop with the engine's message,
    // and Fallo shows the connection's errors instead of cMensaje.
    switch (r) {
    case R::Hecho:
    case R::NadaQuePostear: MSGINFO(oCierre->cMensaje, TITULO); break;
    case R::YaHecho:
    case R::SinRegularizar:
    case R::Descuadrado:
    case R::Ocupado: MSGSTOP(oCierre->cMensaje, TITULO_ATENCION); break;
    case R::Fallo: oCon_->ShowErrores(); break;
    }
}

void TFormCierre::regularizar()
{
    // Refreshing first makes the date currently in the field, even one not yet committed, decide
    // which year is checked and regularised.
    refrescarEjercicio();
    if (!oCierre->checkRegularizar(oCierre->Ejercicio)) {
        MSGSTOP(TContaCierre::MSG_YA_REGULARIZADO, TITULO_ATENCION);
        return;
    }
    // The wait text reuses the label, so it reads "Regularizando EJERCICIO " followed by the year.
    WAITON(QStringLiteral("Regularizando ") + oEjercicio->text() + QStringLiteral(" ..."));
    const TContaCierre::TResultado r = oCierre->regularizar();
    // The wait indicator is removed before mostrar so that the result message is not covered by
    // it.
    WAITOFF();
    mostrar(r);
}

void TFormCierre::cerrar()
{
    refrescarEjercicio();
    const QString cEjercicio = oCierre->Ejercicio;
    // Closing is refused while the year can still be regularised and has something to regularise;
    // when checkRegularizar is false, hayQueRegularizar is not called at all.
    if (oCierre->checkRegularizar(cEjercicio) && oCierre->hayQueRegularizar(cEjercicio)) {
        MSGSTOP(TContaCierre::MSG_SIN_REGULARIZAR, TITULO_ATENCION);
        return;
    }
    // A false check is reported as an already closed year.
    if (!oCierre->checkCerrar(cEjercicio)) {
        MSGSTOP(TContaCierre::MSG_YA_CERRADO, TITULO_ATENCION);
        return;
    }
    WAITON(QStringLiteral("Cerrando ") + oEjercicio->text() + QStringLiteral(" ..."));
    const TContaCierre::TResultado r = oCierre->cerrar();
    WAITOFF();
    mostrar(r);
}
