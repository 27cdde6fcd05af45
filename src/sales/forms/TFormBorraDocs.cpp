/*
 * Purge dialog over a TDelDocs. The series and date ranges form a TLimitesDocs, and every change
 * to them recounts the total and selected invoices and tickets. One switch per kind chooses what
 * is deleted. The progress bars are driven by TMedidorDocs callbacks that TDelDocs reaches through
 * pointers set in the constructor. borrar recounts, sets aside the documents declared to the tax
 * agency, asks for confirmation, deletes, and reports either the errors or what was deleted and
 * kept, then recounts again.
 */
#include "sales/forms/TFormBorraDocs.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "shell/TPublic.h"
#include "shell/forms/TFormMenuGestion.h"
#include "shell/forms/TTecladoPantalla.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TIconos.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString TEXTO_SWITCH_BORRAR = QStringLiteral("Borrar");
const QString TEXTO_SWITCH_IGNORAR = QStringLiteral("Ignorar");

QString cuentaDocs(qint64 n)
{
    // A negative count, for example -1, is shown as "?".
    return n < 0 ? QStringLiteral("?") : QString::number(n);
}

} // namespace

TFormBorraDocs::TFormBorraDocs(TPGconnection* oCon, QWidget* oParent)
    : TForm(oParent, TIT_BORRADOCS, 640, 420), oDel(oCon)
{
    setObjectName(QStringLiteral("TFormBorraDocs"));
    auto* oCab = Colocar(new QLabel(CAB_BORRADOCS), 10, 8, 620, 30);
    QFont f = oCab->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    oCab->setFont(f);
    oCab->setAlignment(Qt::AlignCenter);

    auto* gSeries = Colocar(new QGroupBox(QStringLiteral("Series de Documentos")), 10, 46, 305, 70);
    Colocar(new QLabel(QStringLiteral("Desde:")), 10, 30, 55, 24, gSeries);
    oSerie1 = Colocar(new TEdit(), 70, 30, 60, 24, gSeries);
    Colocar(new QLabel(QStringLiteral("Hasta:")), 150, 30, 55, 24, gSeries);
    oSerie2 = Colocar(new TEdit(), 210, 30, 60, 24, gSeries);
    oSerie1->setMaxLength(2);
    oSerie2->setMaxLength(2);
    // The default range runs from an empty series to "zz".
    oSerie2->setText(QStringLiteral("zz"));

    auto* gFechas = Colocar(new QGroupBox(QStringLiteral("Fechas")), 325, 46, 305, 70);
    oFecha1 = Colocar(new TDateEdit(), 10, 30, 130, 24, gFechas);
    oFecha2 = Colocar(new TDateEdit(), 160, 30, 130, 24, gFechas);
    // Both dates default to today, so the first count only selects today's documents.
    oFecha1->setFecha(TReloj::hoy());
    oFecha2->setFecha(TReloj::hoy());

    // Builds one group per kind and writes its widgets into the members passed by reference. Each
    // bar starts at range 0..1 with value 0, so it shows empty before any run. Each switch
    // repaints its own text and colour when toggled.
    auto fila = [&](const QString& cTitulo, int y, QCheckBox*& oSwitch, QProgressBar*& oMeter, QLabel*& oTotal,
                    QLabel*& oSel) {
        auto* g = Colocar(new QGroupBox(cTitulo), 10, y, 620, 100);
        oSwitch = Colocar(new QCheckBox(TEXTO_SWITCH_IGNORAR), 10, 28, 110, 26, g);
        oTotal = Colocar(new QLabel(), 130, 28, 230, 26, g);
        oSel = Colocar(new QLabel(), 370, 28, 240, 26, g);
        oMeter = Colocar(new QProgressBar(), 10, 62, 600, 24, g);
        oMeter->setRange(0, 1);
        oMeter->setValue(0);
        connect(oSwitch, &QCheckBox::toggled, this, [this, oSwitch] { pintarSwitch(oSwitch); });
    };
    fila(QStringLiteral("Facturas de Venta"), 124, oSwitchFras, oMeterFras, oTotalFras, oSelFras);
    fila(QStringLiteral("Tickets"), 232, oSwitchTickets, oMeterTickets, oTotalTickets, oSelTickets);

    oBtnBorrar = Colocar(new QPushButton(QStringLiteral("BORRAR")), 420, 350, 100, 32);
    oBtnBorrar->setStyleSheet(QStringLiteral("QPushButton { color: rgb(200,0,0); font-weight: bold; }"));
    connect(oBtnBorrar, &QPushButton::clicked, this, [this] { borrar(); });
    BotonCancelar(530, 350, 100, 32)->setText(QStringLiteral("&Salir"));
    oBtnTeclado = Colocar(new QToolButton, 362, 350, 48, 32);
    oBtnTeclado->setIcon(ICONO(QStringLiteral("teclado_blanco_36x20")));
    oBtnTeclado->setIconSize(QSize(36, 20));
    oBtnTeclado->setFocusPolicy(Qt::NoFocus);
    oBtnTeclado->setVisible(MOSTRARBOTONTECLADO());
    connect(oBtnTeclado, &QToolButton::clicked, this, [this] {
        // The focused widget is held in a QPointer so a widget deleted while the keyboard toggles
        // is not touched. activateWindow brings the dialog back, and then focus returns to that
        // widget.
        QPointer<QWidget> oFoco = QApplication::focusWidget();
        SWITCHTECLADOONOFF(this);
        activateWindow();
        if (oFoco)
            oFoco->setFocus();
    });

    // Series fields recount when editing finishes, and dates recount when they change.
    for (TEdit* e : {oSerie1, oSerie2})
        connect(e, &QLineEdit::editingFinished, this, [this] { recontar(); });
    for (TDateEdit* d : {oFecha1, oFecha2})
        connect(d, &TDateEdit::fechaCambiada, this, [this] { recontar(); });

    // bMaximo keeps a maximum of at least 1, so n = 0 still gives range 0..1. bValor clamps to the
    // maximum, so 120 on a maximum of 100 shows 100, and it lets pending UI events run so the bar
    // repaints during the deletion.
    auto medidor = [](QProgressBar* b, TMedidorDocs& m) {
        m.bMaximo = [b](int n) {
            b->setRange(0, qMax(1, n));
            b->setValue(0);
        };
        m.bValor = [b](int n) {
            b->setValue(qMin(n, b->maximum()));
            UI().procesarEventos();
        };
    };
    medidor(oMeterFras, oMedFras_);
    medidor(oMeterTickets, oMedTickets_);
    // oDel keeps raw pointers to these two meters, and both are members of this form, so they live
    // exactly as long as oDel does.
    oDel.oMeterFrasVenta = &oMedFras_;
    oDel.oMeterTickets = &oMedTickets_;
    recontar();
}

void TFormBorraDocs::pintarSwitch(QCheckBox* c)
{
    c->setText(c->isChecked() ? TEXTO_SWITCH_BORRAR : TEXTO_SWITCH_IGNORAR);
    c->setStyleSheet(c->isChecked() ? QStringLiteral("QCheckBox { color: red; font-weight: bold; }") : QString());
}

TLimitesDocs TFormBorraDocs::limites() const
{
    TLimitesDocs l;
    l.cSerie1 = oSerie1->text().trimmed();
    l.cSerie2 = oSerie2->text().trimmed();
    // Document numbers are always the full range 0..999999; only the series and dates come from
    // the screen.
    l.nNum1 = 0;
    l.nNum2 = 999999;
    l.dDesde = oFecha1->fecha();
    l.dHasta = oFecha2->fecha();
    return l;
}

void TFormBorraDocs::recontar()
{
    WAITON();
    const TLimitesDocs l = limites();
    // The totals count every 'SV' invoice (blank module) and ticket ('TPV' module), regardless of
    // the filters. Only the selected counts use the limits, and they are kept for borrar.
    const qint64 nFras = oDel.getNumRegistros(QStringLiteral("faccli"),
                                              {QStringLiteral("WHERE tipodoc = 'SV' AND coalesce(modulo, '') = ''"), {}});
    const qint64 nTickets = oDel.getNumRegistros(
        QStringLiteral("faccli"), {QStringLiteral("WHERE tipodoc = 'SV' AND coalesce(modulo, '') = 'TPV'"), {}});
    nSelFras = oDel.getRegFrasVentaBorrar(l);
    nSelTickets = oDel.getRegTicketsVentaBorrar(l);
    WAITOFF();
    oTotalFras->setText(QStringLiteral("Total facturas: ") + cuentaDocs(nFras));
    oSelFras->setText(QStringLiteral("Seleccionadas: ") + cuentaDocs(nSelFras));
    oTotalTickets->setText(QStringLiteral("Total tickets: ") + cuentaDocs(nTickets));
    oSelTickets->setText(QStringLiteral("Seleccionados: ") + cuentaDocs(nSelTickets));
}

bool TFormBorraDocs::borrar()
{
    const bool lFras = oSwitchFras->isChecked();
    const bool lTickets = oSwitchTickets->isChecked();
    if (!lFras && !lTickets) {
        MSGALERT(MSG_BORRADOCS_NADA, TITULO_ATENCION);
        return false;
    }
    // Recounting first means the selected counts match the fields even if no editingFinished has
    // fired yet.
    recontar();
    const TLimitesDocs l = limites();
    // Declared documents are only counted for the kinds switched on, and negatives clamp to 0. For
    // example, 50 selected invoices with 8 declared leave 42 to delete.
    const qint64 nDecFras = lFras ? qMax<qint64>(0, oDel.getRegDeclarados(l, QString(), QString())) : 0;
    const qint64 nDecTickets = lTickets ? qMax<qint64>(0, oDel.getRegDeclarados(l, QString(), QStringLiteral("TPV"))) : 0;
    nDeclarados = nDecFras + nDecTickets;
    const qint64 nFras = lFras ? qMax<qint64>(0, nSelFras - nDecFras) : 0;
    const qint64 nTickets = lTickets ? qMax<qint64>(0, nSelTickets - nDecTickets) : 0;
    // With nothing left to delete, the message still reports how many declared documents were
    // kept.
    if (nFras + nTickets <= 0) {
        MSGALERT(MSG_BORRADOCS_SIN_DOCS +
                     (nDeclarados > 0 ? MSG_BORRADOCS_DECLARADOS.arg(nDeclarados) : QString()),
                 TITULO_ATENCION);
        return false;
    }
    if (!MSGNOYES(MSG_BORRADOCS_PREGUNTA.arg(nFras)
                      .arg(nTickets)
                      .arg(nDeclarados > 0 ? MSG_BORRADOCS_DECLARADOS.arg(nDeclarados) : QString()),
                  TIT_BORRADOCS))
        return false;
    oDel.lDelFrasVenta = lFras;
    oDel.lDelTickets = lTickets;
    // The button stays disabled for the whole run, so a second click cannot start another
    // deletion.
    oBtnBorrar->setEnabled(false);
    // The error count is remembered so that only errors added during this run choose the message
    // below.
    const qsizetype nErrores = oDel.oCon->aErrores().size();
    const bool lOk = oDel.delRegTablasActivadas(l);
    oBtnBorrar->setEnabled(true);
    if (!lOk) {
        oMeterFras->setValue(0);
        oMeterTickets->setValue(0);
        // The database's errors, or the accounting's refusal (a closed year).
        const QString c = oDel.oCon->aErrores().size() > nErrores ? oDel.oCon->textoErrores() : oDel.cRechazo;
        MSGSTOP((c.isEmpty() ? QString() : c + QStringLiteral("\r\n\r\n")) + MSG_BORRADOCS_FALLO, TITULO_ATENCION);
    } else {
        QString c = MSG_BORRADOCS_HECHO.arg(oDel.nBorradas);
        if (!oDel.aDeclaradas.isEmpty()) {
            c += QStringLiteral("\r\n\r\n") + MSG_BORRADOCS_CONSERVADOS;
            // One box however many: the first ones and how many more.
            const int nMax = 20;
            // With 23 declared documents, 20 are listed as series / number, followed by "... y 3
            // más".
            for (int i = 0; i < oDel.aDeclaradas.size() && i < nMax; ++i)
                c += QStringLiteral("\r\n") + oDel.aDeclaradas[i].first + QStringLiteral(" / ") +
                     QString::number(oDel.aDeclaradas[i].second);
            if (oDel.aDeclaradas.size() > nMax)
                c += QStringLiteral("\r\n... y %1 más").arg(oDel.aDeclaradas.size() - nMax);
        }
        MSGINFO(c, TIT_BORRADOCS);
    }
    // Recounts after both success and failure.
    recontar();
    return lOk;
}

void INSTALARBORRADODOCSQT()
{
    TFormMenuGestion::registrarBotonTecnico(QStringLiteral("Borrado"), [](TFormMenuGestion& w) {
        // Only in technician mode, which the technician code opened.
        if (!oP || !oP->lTecnico || !oP->oMySQL)
            return;
        // The form is local, so it lives only for the duration of Activate.
        TFormBorraDocs f(oP->oMySQL.get(), &w);
        f.Activate();
    });
}
