#pragma once
// The message boxes and the two prompts of the program's own (MSGEDIT and
// MSGOPTIONS) on Qt. Controllers reach them through the user-interface port.
#include "base/TInterfaz.h"
#include "ui/TForm.h"

#include <QList>
#include <functional>
#include <QVariant>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class TEdit;

inline const QString MSG_TIPO_NO_EDITABLE = QStringLiteral("No se puede editar un valor de tipo ");
inline const QString MSG_LIMITE_INFERIOR = QStringLiteral("El límite inferior es ");
inline const QString MSG_LIMITE_SUPERIOR = QStringLiteral("El límite superior es ");
inline const QString TIT_VALOR_INCORRECTO = QStringLiteral("Valor incorrecto");

// Information, stop and alert boxes with "&Aceptar"; the question with "&Sí"
// and "&No", the default button as asked. Owned by the active window.
void MENSAJEQT(TipoMensaje nTipo, const QString& cTexto, const QString& cTitulo);
bool PREGUNTAQT(const QString& cTexto, const QString& cTitulo, bool lPorDefectoSi);

// The kind letter of a value as the prompts name it: "C" text, "N" number,
// "D" date, "L" logical, "A" list, "H" map, "U" none, "O" anything else.
QString TIPOVALOR(const QVariant& u);
// The text of the limit message for a value outside [minimo, maximo] (either
// limit may be missing); empty when the value is inside.
QString LIMITESMSGEDIT(const QVariant& uValor, const QVariant& uMinimo, const QVariant& uMaximo);

class TDlgMsgEdit : public TForm {
    Q_OBJECT
public:
    // opciones as the port's msgEdit: "password", "soloAceptar", "mascara",
    // "minimo", "maximo", "imagen" (a picture at the left), "teclado" (the
    // on-screen keyboard button left of "&Aceptar").
    TDlgMsgEdit(const QString& cPrompt, const QString& cTitulo, const QVariant& uValor, const QVariantMap& opciones,
                QWidget* oPadre);
    // Whether the value's kind can be edited (text, number, date, logical).
    static bool editable(const QVariant& uValor);
    QVariant valor() const; // the value of the kind given
    QWidget* control() const { return oControl; }
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;
    QLabel* oImagen = nullptr;
    QToolButton* oBtnTeclado = nullptr;

    // The keyboard button shows on touch screens and in technician mode and
    // switches the on-screen keyboard for the dialog (the shell sets both).
    inline static bool lMostrarTeclado = false;
    inline static std::function<void(QWidget*)> bTeclado;

    void accept() override;

private:
    QVariant uOriginal;
    QVariantMap aOpciones;
    QWidget* oControl = nullptr;
};

class TDlgMsgOptions : public TForm {
    Q_OBJECT
public:
    // cImagen: a picture (name or file) at the left; "" none.
    TDlgMsgOptions(const QString& cTexto, const QString& cTitulo, const QStringList& aOpciones, int nPorDefecto,
                   int nSegundos, QWidget* oPadre, const QString& cImagen = QString());
    QList<QPushButton*> aBotones;
    QLabel* oTexto = nullptr;
    QLabel* oImagen = nullptr;
    // Closing without choosing gives 0.
    void reject() override { done(0); }

private:
    QStringList aOpciones_;
};

// Runs the prompts modally; true when accepted (the value written back).
bool MSGEDITQT(const QString& cPrompt, const QString& cTitulo, QVariant& uValor, const QVariantMap& opciones);
int MSGOPTIONSQT(const QString& cTexto, const QString& cTitulo, const QStringList& aOpciones, int nPorDefecto,
                 int nSegundos, const QString& cImagen = QString());
