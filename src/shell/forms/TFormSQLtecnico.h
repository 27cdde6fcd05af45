#pragma once
// "Servicio Técnico": the technician's SQL console. The company's tables,
// the structure of one, and any SQL typed, with the rows in a grid; nothing
// but the code field works until the technician code is typed there.
#include "shell/TSQLtecnico.h"
#include "ui/TForm.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TBrowse;
class TBrowseConsulta;

class TFormSQLtecnico : public TForm {
    Q_OBJECT
public:
    TFormSQLtecnico(TPGconnection* oCon, std::function<bool(const QString&)> bClave, QWidget* oParent = nullptr);
    ~TFormSQLtecnico() override;

    TSQLtecnico oLogica;
    QLineEdit* oEdit1 = nullptr;
    QComboBox* oCombobox1 = nullptr;
    QToolButton* oBtnBmp1 = nullptr;
    QPushButton* oButton2 = nullptr;
    QPushButton* oButton1 = nullptr;
    QPlainTextEdit* oMemo1 = nullptr;
    QLabel* oLabel1 = nullptr;
    TBrowse* oArrayBrowse1 = nullptr;

    // Leaving the code field: the right code unlocks the console; anything
    // else empties the field and keeps the focus there. True when unlocked.
    bool Edit1Exit();
    void BtnBmp1Click(); // structure of the chosen table
    void Button2Click(); // "Datos"
    void Button1Click(); // "Ejecutar (F5)"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void habilitar();
    std::unique_ptr<TBrowseConsulta> oConsulta_;
};
