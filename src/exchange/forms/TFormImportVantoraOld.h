#pragma once
// The window of the import from the previous DBF-based version: the folder
// of the old companies, eleven numbered module buttons meant to be pressed in
// order, two repairs in technician mode, and the progress line.
#include "ui/TForm.h"

#include <QList>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class TEdit;
class TPGconnection;
class TImportVantoraOld;

class TFormImportVantoraOld : public TForm {
    Q_OBJECT
public:
    // cPermiso: the option's letter ("C": nothing is imported).
    explicit TFormImportVantoraOld(TPGconnection* oCon, const QString& cPermiso = QString(), QWidget* oParent = nullptr);
    ~TFormImportVantoraOld() override;

    TEdit* oCarpeta = nullptr;
    QPushButton* oBtnCarpeta = nullptr;
    QGroupBox* oGrupo = nullptr;
    QList<QPushButton*> aModulos;
    QPushButton *oBtnError1 = nullptr, *oBtnError2 = nullptr;
    QLabel* oTexto = nullptr;

    // Rebuilds the company's data folder from the chosen folder and checks it.
    void setCarpeta(const QString& cCarpeta);
    // Runs module n (1 to 11) and reports its counts.
    bool ejecutarModulo(int n);
    // The data folder of the company being imported.
    QString carpetaEmpresa() const;

    inline static const QString TITULO = QStringLiteral("Módulo Importación Vantora 2000");
    inline static const QString FICHERO_AJUSTES = QStringLiteral("configImportVantora2000.zrv");
    inline static const QString PREGUNTA_CUENTAS =
        QStringLiteral("¿Desea importar sólo las cuentas que existan en los apuntes de esta empresa?");

protected:
    void done(int r) override;

private:
    TPGconnection* oCon_ = nullptr;
    bool lSoloConsulta_ = false; // letter C: nothing runs
    QString cCarpeta_;
};

// Registers the menu action util_import_vantoraold.
void INSTALARIMPORTVANTORAOLDQT();
