#pragma once
// "Mantenimiento de notas de comandas": the note lists with the instructions
// of the selected one, and "Actualización de Notas" that edits one list.
#include "hospitality/TMantNotas.h"
#include "ui/TForm.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

inline const QString TIT_MANT_NOTAS = QStringLiteral("Mantenimiento de notas de comandas");
inline const QString TIT_EDIT_NOTAS = QStringLiteral("Actualización de Notas");

class TFormEditNotas : public TForm {
    Q_OBJECT
public:
    // cNombre empty: a new list.
    TFormEditNotas(TMantNotas* oMant, const QString& cNombre, QWidget* oPadre = nullptr);
    TMantNotas* oMant;
    QString cAnterior;
    QLineEdit* oNombre = nullptr;
    QPlainTextEdit* oNotas = nullptr;
    // False when another user deleted the list meanwhile (the dialog does not open).
    bool lValida = true;
    void accept() override;
};

class TFormMantNotas : public TForm {
    Q_OBJECT
public:
    TFormMantNotas(TPGconnection* oCon, const QString& cPermiso = QString(), QWidget* oPadre = nullptr);
    TMantNotas oMant;
    QString cPermiso;
    QListWidget* oLista = nullptr;
    QLineEdit* oNombre = nullptr;
    QPlainTextEdit* oNotas = nullptr;
    QPushButton *oBtnNueva = nullptr, *oBtnModificar = nullptr, *oBtnEliminar = nullptr, *oBtnSalir = nullptr;
    void refrescar(const QString& cSeleccion = QString());
    void nueva();
    void modificar();
    void eliminar();
};
