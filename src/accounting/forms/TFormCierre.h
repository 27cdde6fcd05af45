#pragma once
// The year-end dialog: the closing date (its year is the one worked on), the
// regularisation button and the closing button, each behind its guard, and
// each saying what it did or why it did nothing.
#include "accounting/TContaCierre.h"
#include "ui/TForm.h"

#include <memory>

class QLabel;
class QPushButton;
class TDateEdit;
class TDatosemp;
class TPGconnection;

class TFormCierre : public TForm {
    Q_OBJECT
public:
    TFormCierre(TPGconnection* oCon, const TDatosemp& oEmp, QWidget* oPadre = nullptr);

    std::unique_ptr<TContaCierre> oCierre;
    TDateEdit* oFecha = nullptr;
    QLabel* oEjercicio = nullptr;
    QPushButton* oBtnRegularizar = nullptr;
    QPushButton* oBtnCerrar = nullptr;
    QPushButton* oBtnSalir = nullptr;

    // The option's letter: "C" (consult only) and "M" (no new records) leave
    // both buttons off: each writes new entries.
    void setPermiso(const QString& cPermiso);
    // The year label from the date field.
    void refrescarEjercicio();
    void regularizar();
    void cerrar();

    inline static const QString TITULO = QStringLiteral("Regularización y Cierre del ejercicio");
    inline static const QString BANNER = QStringLiteral("Cierre del ejercicio Contable");
    inline static const QString TEXTO_REGULARIZA = QStringLiteral(
        "La regularización es el proceso contable a través del cual sabemos si la Empresa ha tenido beneficios o "
        "pérdidas.\nEl resultado del ejercicio se obtiene calculando la diferencia entre ingresos (Grupo 7) y gastos "
        "(Grupo 6) y el resultado, que puede ser saldo acreedor (Beneficios) o deudor (Pérdidas), se contabiliza en la "
        "cuenta del grupo 129 de Pérdidas y Ganancias.\nLas cuentas del grupo 6 y 7 quedarán saldadas.");
    inline static const QString TEXTO_CIERRE = QStringLiteral(
        "El cierre es el proceso contable a través del cual se cerrarán todas las cuentas contables y se hará la "
        "apertura del nuevo ejercicio.\n\nEl proceso debe realizarse después de la regularización, y creará los "
        "siguientes asientos:\n\n- Asiento de cierre saldando todas las cuentas.\n- Asiento de apertura con los "
        "saldos iniciales de las cuentas en el siguiente ejercicio.");

protected:
    // Fixed at the size it opens with (the base form's scale for the screen).
    void showEvent(QShowEvent* e) override;

private:
    TPGconnection* oCon_;
    void mostrar(TContaCierre::TResultado r);
};
