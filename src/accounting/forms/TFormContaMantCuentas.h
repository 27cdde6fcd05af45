#pragma once
// The small dialog of one ledger account: a new account (its code, with the
// "." shorthand expanded when the code field is left, and its name) or a new
// name for an existing one. Accepting gives back cCuenta and cNombre trimmed.
#include "ui/TForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class Ttitulo;

class TFormContaMantCuentas : public TForm {
    Q_OBJECT
public:
    // lNueva: a new account; else a change of the name of cCuenta.
    TFormContaMantCuentas(bool lNueva, int nNivel, QWidget* oPadre = nullptr);

    // Whether an account is already in the chart (new mode).
    std::function<bool(const QString&)> bExiste;
    QString cCuenta;
    QString cNombre;

    Ttitulo* oTitulo = nullptr;
    QLineEdit* oCuenta = nullptr;
    QLineEdit* oNombre = nullptr;
    QLabel* oAyuda = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    // Fills the fields from cCuenta and cNombre; call before showing.
    void inicializar();
    int Activate();
    void accept() override;
    // Leaving the code field: the "." expanded, then the code checked; false
    // (after its message) when it is refused.
    bool validarCuenta();

    inline static const QString TITULO = QStringLiteral("Mantenimiento de Cuentas Contables");
    inline static const QString TITULO_NUEVA = QStringLiteral(" (Nueva)");
    inline static const QString TITULO_MODIFICA = QStringLiteral(" (Modificación)");
    inline static const QString TEXTO_AYUDA = QStringLiteral("(Punto para autocompletar)");
    inline static const QString MSG_INCORRECTA = QStringLiteral("Cuenta introducida incorrecta: ");
    inline static const QString MSG_EXISTE = QStringLiteral("Cuenta introducida ya existe");
    inline static const QString MSG_SIN_NOMBRE = QStringLiteral("Escriba el nombre de la cuenta");
    inline static const QString TITULO_ERROR = QStringLiteral("Error");

private:
    bool lNueva_;
    int nNivel_;
    QString cValidada_;
};

// The dialog behind TContaPGC::DLG_MANT_CUENTAS; bExiste looks an account up.
int MANTCUENTASQT(QVariantMap& datos, const std::function<bool(const QString&)>& bExiste);
