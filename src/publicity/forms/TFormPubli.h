#pragma once
// Editing a publicity project on the touch screen: move its elements with
// the finger and change the wording of its texts (a price, an offer) with
// the on-screen keyboard; "Guardar" writes it and puts a copy on the display.
#include "publicity/forms/TMantPubli.h"
#include "ui/TForm.h"

#include <QList>
#include <QStringList>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormPubli : public TForm {
    Q_OBJECT
public:
    // cFichero: the project's file name (".publi") in the projects folder;
    // cBase: the folder holding "publi-zorv" (the data folder when empty).
    TFormPubli(const QString& cFichero, QWidget* oPadre = nullptr, const QString& cBase = QString());
    ~TFormPubli() override;

    TLienzoPubli* oLienzo = nullptr;
    std::unique_ptr<TMantPubli> oMant;
    QWidget* oBarra = nullptr;
    QLabel* oLblSelect = nullptr;
    QLabel* oLblResolucion = nullptr;
    QGroupBox* oGrupoObjetos = nullptr;
    QGroupBox* oGrupoFondo = nullptr;
    QComboBox* oCmbTarget = nullptr;
    QComboBox* oCmbGradiente = nullptr;
    QList<QPushButton*> aBotonesProyecto; // hidden in this mode
    QPushButton* oBtnModiUsuario = nullptr;
    QPushButton* oBtnSaveUsuario = nullptr;
    QPushButton* oBtnCancelUsuario = nullptr;
    QFrame* oSeparador = nullptr;

    void modificar();
    void guardar();

    inline static const QString SELECCION_INICIAL = QStringLiteral("Objeto Seleccionado");
    inline static const QString RESOLUCION = QStringLiteral("Resolución Pantalla Diseño");
};

// "Cambio de textos de la publicidad": one edit per pair {old, new} with the
// on-screen keyboard below; "Aceptar" copies each edit into its pair.
class TFormModiTextPubli : public TForm {
    Q_OBJECT
public:
    TFormModiTextPubli(QList<QStringList>& aPares, QWidget* oPadre = nullptr);

    QList<QLineEdit*> aEdits;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    // Runs the dialog for the pairs; false when there is nothing to change
    // (told to the user) or it was cancelled.
    static bool editar(QList<QStringList>& aPares, QWidget* oPadre);

    inline static const QString TITULO = QStringLiteral("Cambio de textos de la publicidad");
    inline static const QString MSG_SIN_TEXTOS = QStringLiteral("No existen textos a modificar en la publicidad");

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QList<QStringList>& aPares_;
};
