#pragma once
// The cost back-fill before the sales-and-profit report (action
// "VentasBeneficios", and the menu's "inf_ventabe"): pending lines or all
// of them, with a progress bar, an estimate and a cancel button.
#include "sales/TVentasBeneficio.h"
#include "ui/TForm.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TFormVentasBeneficio : public TForm {
    Q_OBJECT
public:
    // cPermiso: the option's letter; "C" (consultation only) shows the
    // counts and updates nothing.
    explicit TFormVentasBeneficio(TPGconnection* oCon, const QString& cPermiso = QString(),
                                  QWidget* oParent = nullptr);

    TVentasBeneficio oMant;
    qint64 nHistPendSinc = 0;
    QLabel *oResultado, *oTextoProgreso;
    QProgressBar* oMeter;
    QPushButton *oBtnSincronizar, *oBtnRegenerar, *oBtnSalir, *oBtnCancelar;

    // Runs the update (all lines or the pending ones) and closes the dialog.
    void procesar(bool lAll);
    bool lContinuar() const { return oMant.lContinuar; }
    bool lSoloConsulta() const { return lSoloConsulta_; }

    // Closing the dialog (the window's close button, Escape) while the
    // update runs cancels it: the batch being written ends, the run stops
    // and the dialog closes as after "&Cancelar Regeneración".
    void reject() override;

private:
    bool lSoloConsulta_ = false;
    bool lEnCurso_ = false;
};

// Registers "VentasBeneficios" and the menu entry "inf_ventabe": the
// dialog, then the report "ventabe" when the update ran to its end.
void INSTALARVENTASBENEFICIOQT();
