#pragma once
// "Diagnosticos": a patient's course of treatment with its insurer, price and
// the appointments (sessions) given for it in the calendar.
#include "clinic/TmantDiagnostico.h"
#include "clinic/forms/TFormFichaClinica.h"

class QCheckBox;
class QPushButton;
class TBrowse;

class TFormDiagnostico : public TFormFichaClinica {
    Q_OBJECT
public:
    TFormDiagnostico(TfrmPadreFicha2* oPagina, TPGconnection* oCon);

    TmantDiagnostico* oMant() const { return static_cast<TmantDiagnostico*>(mant()); }
    TEdit* oCodigoPac = nullptr;
    TEdit* oCodigoTrat = nullptr;
    TComboBox* oCompania = nullptr;
    QCheckBox* oTerminado = nullptr;
    QLabel* oFinalizado = nullptr;
    TBrowse* oBrwCitas = nullptr;
    QPushButton* oBtnNuevaCita = nullptr;
    QPushButton* oBtnEliminarCita = nullptr;

    // Leaving the patient's or the treatment's code: false (the focus stays)
    // for a code that does not exist.
    bool salirPaciente();
    bool salirTratamiento();
    void buscaPaciente();
    void buscaTratamiento();
    void refreshCitas();
    void nuevaCita();
    void eliminarCita();

    inline static const QString MSG_NO_EXISTE = QStringLiteral("No existe el código ");

protected:
    void crearControles() override;
    void alCambiar() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostrarFinalizado();
};
