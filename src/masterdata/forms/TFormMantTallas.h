#pragma once
// "Mantenimiento Tallas/Colores": the property names with the values of the
// selected one, and "Actualización de Tallas/Colores" that edits one.
#include "masterdata/TTallas.h"
#include "ui/TForm.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class TFormEditTallas : public TForm {
    Q_OBJECT
public:
    // cNombre empty: a new property.
    TFormEditTallas(TMantTallas* oMant, const QString& cNombre, QWidget* oPadre = nullptr);
    TMantTallas* oMant;
    QString cAnterior;
    QLineEdit* oNombre = nullptr;
    QPlainTextEdit* oValores = nullptr;
    // False (the dialog closed) when the property was deleted by another user meanwhile.
    bool lValida = true;
    void accept() override;
};

class TFormMantTallas : public TForm {
    Q_OBJECT
public:
    TFormMantTallas(TPGconnection* oCon, const QString& cPermiso = QString(), QWidget* oPadre = nullptr);
    TMantTallas oMant;
    QString cPermiso;
    QListWidget* oLista = nullptr;
    QPlainTextEdit* oValores = nullptr;
    void refrescar(const QString& cSeleccion = QString());
    void nueva();
    void modificar();
    void eliminar();
};
