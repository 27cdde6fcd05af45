#pragma once
// "IMPORTACIÓN DE ARTÍCULOS DESDE FICHERO": the supplier's article file and
// the family of the new articles, a progress bar while it is read, and the
// counters of new and modified articles.
#include "masterdata/TImportArticuTxt.h"
#include "ui/TForm.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TFormImportArticuTxt : public TForm {
    Q_OBJECT
public:
    TFormImportArticuTxt(TPGconnection* oCon, QWidget* oPadre = nullptr);

    TPGconnection* oCon;
    QLineEdit* oFichero = nullptr;  // MaskEdit2a
    QLineEdit* oFamilia = nullptr;  // EditModFamilia
    QLabel* oNombreFamilia = nullptr;
    QProgressBar* oProgreso = nullptr;
    QLabel* oNuevos = nullptr;
    QLabel* oModificados = nullptr;
    QPushButton* oBtnFichero = nullptr;
    QPushButton* oBtnFamilia = nullptr;
    QPushButton* oBtnImportar = nullptr;

    void MaskEdit2aBtnClick();
    void EditModFamiliaBtnClick();
    // "Importar Datos"; true when the file went in.
    bool Button1Click();
};
