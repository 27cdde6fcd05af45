#pragma once
// "Selección de Lote": the batches of an article with their available and
// theoretical stock, the switch between the available batches and all of
// them, the temporary batch, and the choice of one (double click or
// "&Seleccionar"). The rules are TMantLoteSelec's.
#include "ui/TForm.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TMantLoteSelec;

class TFormLoteSelec : public TForm {
    Q_OBJECT
public:
    TFormLoteSelec(TMantLoteSelec* oMant, QWidget* oPadre = nullptr);

    inline static const QString CAPTION = QStringLiteral("Selección de Lote");
    inline static const QString TXT_DISPONIBLES = QStringLiteral("Lotes Disponibles");
    inline static const QString TXT_TODOS = QStringLiteral("Lotes TODOS");

    TMantLoteSelec* oMant;
    QLabel* oTitulo = nullptr;
    QTableWidget* oBrw = nullptr;
    QPushButton* oBtnDisponibles = nullptr;
    QPushButton* oBtnTemporal = nullptr;
    QPushButton* oBtnSeleccionar = nullptr;
    QLabel* oFooter = nullptr;

    void refrescar();
    void seleccionar();
};
