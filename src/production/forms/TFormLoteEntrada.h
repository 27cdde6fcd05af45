#pragma once
// The batch of a received delivery-note line ("Entrada de Lotes"), the meat
// label of the line (beef or pork) and the frequent values of the pork label.
// The rules are TLoteEntrada's, TTesmoraEtiqTabla's and TMantEtiqDefecto's.
#include "production/TLoteEntrada.h"
#include "ui/TForm.h"

#include <QHash>

class QComboBox;
class TDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TTesmoraEtiqTabla;

class TFormLoteEntrada : public TForm {
    Q_OBJECT
public:
    TFormLoteEntrada(TLoteEntrada* oMant, QWidget* oPadre = nullptr);

    TLoteEntrada* oMant;
    QLabel* oCabecera = nullptr;
    QLineEdit* oNumlotei = nullptr;
    QLineEdit* oNumlotep = nullptr;
    TDateEdit* oCaduca = nullptr;
    QLineEdit* oCantidad = nullptr;
    QComboBox* oTipo = nullptr;
    QPushButton* oBtnEtiqueta = nullptr;
    QPushButton* oBtnAceptar = nullptr;

    void leer();
    void editarEtiqueta();
    void aceptar();
};

class TFormLoteEditEtiqueta : public TForm {
    Q_OBJECT
public:
    TFormLoteEditEtiqueta(TTesmoraEtiqTabla* oEtiq, const QString& cTipoEtiq, qint64 nNumEtiq, TPGconnection* oCon,
                          QWidget* oPadre = nullptr);

    TTesmoraEtiqTabla* oEtiq;
    QString cTipoEtiq;
    TPGconnection* oCon;
    QLabel* oCabecera = nullptr;
    QHash<QString, QWidget*> hCampos; // column -> its control
    QPushButton* oBtnAceptar = nullptr;

    // The pork kinds' search and "+": the field of a kind.
    void buscar(const QString& cTipo);
    void mantener(const QString& cTipo);
    void aceptar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString tipoDeCampo(QWidget* w) const;
    QHash<QString, QString> hTipoCampo_; // kind -> column
};

class TFormEtiqMantCerdoDefecto : public TForm {
    Q_OBJECT
public:
    TFormEtiqMantCerdoDefecto(TMantEtiqDefecto* oMant, QWidget* oPadre = nullptr);

    TMantEtiqDefecto* oMant;
    QLabel* oCaption = nullptr;
    QLineEdit* oNuevo = nullptr;
    QListWidget* oLista = nullptr;
    QPushButton* oBtnBorrar = nullptr;
    QPushButton* oBtnSalir = nullptr;

    void anadir();
    void borrar();
    void refrescar();

    // A value left typed in the field when the dialog closes (by "Salir", Esc
    // or the window's close) is added as leaving the field would add it.
    void done(int nResultado) override;
};

// Registers the three dialogs with the Qt port.
void REGISTRARDIALOGOSLOTEENTRADA();
