#pragma once
// The comanda dialogs of the touch sale screen, each with its PDA-sized
// variant: the preparation notes of an article's comanda rows
// (TFormComanda), the cancellation of noted units (TFormComandaBorra, which
// cannot be left while units are still to be assigned) and the question of
// where the comanda prints (TFormPreguntaImp).
#include "hospitality/TMantComanda.h"
#include "hospitality/TMantComandaBorra.h"
#include "ui/TForm.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

class TFormComanda : public TForm {
    Q_OBJECT
public:
    TFormComanda(TComanda& oComanda, const QString& cCodart, bool lPDA = false, QWidget* oPadre = nullptr);
    TMantComanda oMant;
    bool lValido = false; // false: the article has no notes, the dialog does not open
    bool lPDA;
    QLabel* oDescripcion = nullptr;
    QTableWidget* oFilas = nullptr;
    QListWidget* oCantidades = nullptr;
    QListWidget* oPropiedades = nullptr;
    QPushButton *oBtnAnotar = nullptr, *oBtnSalir = nullptr;
    void refrescar();
    void anotar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pintarPropiedades();
};

class TFormComandaPDA : public TFormComanda {
    Q_OBJECT
public:
    TFormComandaPDA(TComanda& oComanda, const QString& cCodart, QWidget* oPadre = nullptr)
        : TFormComanda(oComanda, cCodart, true, oPadre)
    {
    }
};

class TFormComandaBorra : public TForm {
    Q_OBJECT
public:
    TFormComandaBorra(TMantComandaBorra& oMant, bool lPDA = false, QWidget* oPadre = nullptr);
    TMantComandaBorra& oMant;
    QLabel* oTitulo = nullptr;
    QLabel* oNotas = nullptr;
    QTableWidget* oFilas = nullptr;
    QPushButton *oBtnMenos = nullptr, *oBtnMas = nullptr, *oBtnAceptar = nullptr;
    void refrescar();
    // Closed only by "Aceptar y salir", once every unit has its row.
    void reject() override;
    void accept() override;
};

class TFormComandaBorraPDA : public TFormComandaBorra {
    Q_OBJECT
public:
    explicit TFormComandaBorraPDA(TMantComandaBorra& oMant, QWidget* oPadre = nullptr)
        : TFormComandaBorra(oMant, true, oPadre)
    {
    }
};

inline const QString TIT_PREGUNTA_IMP = QStringLiteral("Elija que desea hacer");
inline const QString TXT_PREGUNTA_IMP = QStringLiteral("Elija impresión de la comanda");

class TFormPreguntaImp : public TForm {
    Q_OBJECT
public:
    explicit TFormPreguntaImp(bool lPDA = false, QWidget* oPadre = nullptr);
    QString opcion; // "1" to "4"; empty when closed by its close box
    QList<QPushButton*> aBotones;
};

class TFormPreguntaImpPDA : public TFormPreguntaImp {
    Q_OBJECT
public:
    explicit TFormPreguntaImpPDA(QWidget* oPadre = nullptr) : TFormPreguntaImp(true, oPadre) {}
};
