#pragma once
// "Copias de seguridad": the backup of the current company to a folder the
// user chooses, or (lRestore) the restore of such a backup over it. In
// technician mode the older format can be chosen and the configuration
// schema has its own button.
#include "ui/TForm.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TPGconnection;
class TCopias;

class TFormBackup : public TForm {
    Q_OBJECT
public:
    TFormBackup(TPGconnection* oConEmpresa, TPGconnection* oConConfig, bool lRestore, bool lTecnico,
                QWidget* oParent = nullptr);

    TPGconnection* oConEmpresa = nullptr;
    TPGconnection* oConConfig = nullptr;
    bool lRestore = false;
    bool lTecnico = false;
    QLabel* oSayCabecera = nullptr;
    QLabel* oSayTexto = nullptr;
    QLineEdit* oGetCarpeta = nullptr;
    QPushButton* oBtnCarpeta = nullptr;
    QPushButton* oBtnComenzar = nullptr;
    QPushButton* oBtnConfig = nullptr;
    QPushButton* oBtnSalir = nullptr;
    QProgressBar* oMeter = nullptr;
    QLabel* oSayMeter = nullptr;

    // The option's letter: a restore replaces every table, so any
    // restriction ("C", "M", "N") forbids it.
    void setPermiso(const QString& cLetra);
    // Runs the backup or restore of the company (lConfig: of the configuration).
    bool Comenzar(bool lConfig = false);

    inline static const QString TITULO = QStringLiteral("Copias de seguridad");
    inline static const QString TITULO_RESTORE = QStringLiteral("Restauración de una copia de seguridad");
    inline static const QString MSG_VERSION1 = QStringLiteral("¿ Desea restaurar una versión 1 ANTIGUA ?");
    inline static const QString MSG_COPIA_OK = QStringLiteral("Copia realizada satisfactoriamente");
    inline static const QString MSG_CONFIG_OK = QStringLiteral("Copia de la configuración realizada satisfactoriamente");

private:
    void elegirCarpeta();
    void preparar(TCopias& c);
};
