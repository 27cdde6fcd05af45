/*
 * Dialog that runs the sales-profit update before the report, either over the pending movements or
 * over all of them. The TVentasBeneficio engine reports progress through a callback that drives
 * the bar and the text. The engine's cancel flag is set from the cancel button or from closing the
 * window during a run. lEnCurso_ keeps a second run from starting and turns a close during a run
 * into a cancel. The install function opens the dialog and runs the report afterwards when the
 * engine says to go on.
 */
#include "sales/forms/TFormVentasBeneficio.h"

#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TFormVentasBeneficio::TFormVentasBeneficio(TPGconnection* oCon, const QString& cPermiso, QWidget* oParent)
    : TForm(oParent, TIT_VENTASBENEFICIO, 640, 330)
    , oMant(oCon)
    , lSoloConsulta_(cPermiso.trimmed().toUpper() == u"C")
{
    setObjectName(QStringLiteral("TFormVentasBeneficio"));
    auto* oCab = Colocar(new QLabel(TIT_VENTASBENEFICIO), 10, 8, 620, 30);
    QFont f = oCab->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    oCab->setFont(f);
    oCab->setAlignment(Qt::AlignCenter);
    oResultado = Colocar(new QLabel(), 10, 48, 620, 26);
    oResultado->setAlignment(Qt::AlignCenter);
    oBtnSincronizar =
        Colocar(new QPushButton(QStringLiteral("Sincronizar últimos movimientos (Recomendado)")), 70, 86, 500, 40);
    oBtnRegenerar = Colocar(new QPushButton(QStringLiteral("Regenerar todos los movimientos")), 70, 134, 500, 40);
    oMeter = Colocar(new QProgressBar(), 10, 190, 620, 24);
    // A range of 0 to 1 at value 0 shows an empty bar before the first progress call.
    oMeter->setRange(0, 1);
    oMeter->setValue(0);
    oTextoProgreso = Colocar(new QLabel(), 10, 220, 620, 26);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 530, 284, 100, 32);
    oBtnCancelar = Colocar(new QPushButton(QStringLiteral("&Cancelar Regeneración")), 370, 284, 180, 32);
    oBtnCancelar->hide();
    connect(oBtnSalir, &QPushButton::clicked, this, &TForm::reject);
    // Cancel only raises the engine's flag; the run itself decides when to stop.
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { oMant.lCancel = true; });
    connect(oBtnSincronizar, &QPushButton::clicked, this, [this] { procesar(false); });
    connect(oBtnRegenerar, &QPushButton::clicked, this, [this] { procesar(true); });
    oMant.bProgreso = [this](qint64 nHechos, qint64 nTotal, const QString& c) {
        // The maximum is at least 1, so a total of 0 gives a 0-to-1 range and not the 0-to-0 range
        // that QProgressBar draws as busy.
        oMeter->setRange(0, int(qMax<qint64>(1, nTotal)));
        oMeter->setValue(int(nHechos));
        oTextoProgreso->setText(c);
    };

    // Consultation only: the counts, and no update (nor the report after it).
    oBtnSincronizar->setEnabled(!lSoloConsulta_);
    oBtnRegenerar->setEnabled(!lSoloConsulta_);

    // The pending count is read at construction, so the dialog opens with a number or with the
    // no-records message.
    nHistPendSinc = oMant.getRegistroshistPendSinc();
    oResultado->setText(nHistPendSinc > 0 ? MSG_VB_PENDIENTES.arg(nHistPendSinc) : MSG_VB_SIN_REGISTROS);
}

void TFormVentasBeneficio::reject()
{
    // During a run, closing sets the cancel flag and leaves the dialog open. It closes when
    // procesar finishes.
    if (lEnCurso_) {
        oMant.lCancel = true;
        return;
    }
    TForm::reject();
}

void TFormVentasBeneficio::procesar(bool lAll)
{
    // Consultation-only dialogs, and a call during a run, do nothing.
    if (lSoloConsulta_ || lEnCurso_)
        return;
    lEnCurso_ = true;
    // While running, only the cancel button stays visible.
    oBtnSincronizar->hide();
    oBtnRegenerar->hide();
    oBtnSalir->hide();
    oBtnCancelar->show();
    if (lAll)
        oResultado->setText(MSG_VB_PENDIENTES.arg(oMant.getRegistroshistALL()));
    // The update runs to its end or to a cancel before the controls are restored.
    oMant.Actualizar(lAll);
    lEnCurso_ = false;
    oBtnCancelar->hide();
    oBtnSalir->show();
    // The click goes through reject. lEnCurso_ is already false there, so the dialog closes.
    oBtnSalir->click();
}

void INSTALARVENTASBENEFICIOQT()
{
    const auto bAccion = [](TFmenus& m) {
        // Without a session or a connection the action does nothing.
        if (!oP || !oP->oMySQL.get())
            return;
        QWidget* w = VENTANAMENU(m);
        bool lInforme = false;
        {
            TFormVentasBeneficio f(oP->oMySQL.get(), m.cPermiso(), w ? w : QApplication::activeWindow());
            f.Activate();
            lInforme = f.lContinuar();
        }
        if (lInforme)
            m.runInforme(QStringLiteral("ventabe"));
    };
    // Both action names run the same dialog and report.
    TFmenus::registrar(QStringLiteral("VentasBeneficios"), bAccion);
    TFmenus::registrar(QStringLiteral("inf_ventabe"), bAccion);
}
