#pragma once
// The user-interface port. Controllers never include Qt Widgets: whatever they
// show or ask goes through the one object set here. The program sets the Qt
// implementation at start-up; tests set TInterfazGuion (scripted answers).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

enum class TipoMensaje { Info, Stop, Alerta };

class TInterfazUsuario {
public:
    virtual ~TInterfazUsuario() = default;

    // Message boxes: information, stop, alert.
    virtual void mensaje(TipoMensaje tipo, const QString& texto, const QString& titulo) = 0;
    // Yes/no question; porDefectoSi selects which button has the focus.
    virtual bool pregunta(const QString& texto, const QString& titulo, bool porDefectoSi) = 0;

    // Wait window: maximo > 0 shows a progress bar from 0 to maximo.
    virtual void waitOn(const QString& texto, const QString& titulo, int maximo) = 0;
    virtual void waitProgreso(int valor) = 0;
    virtual void waitTitulo(const QString& titulo) = 0;
    virtual void waitOff() = 0;
    virtual bool waitAbierto() const = 0;

    // Edits one value (QString, TDecimal, QDate, bool) in place; true when accepted.
    // opciones: "password" (bool), "soloAceptar" (bool), "mascara" (QString),
    // "minimo"/"maximo" (same type as the value).
    virtual bool msgEdit(const QString& prompt, const QString& titulo, QVariant& valor,
                         const QVariantMap& opciones) = 0;
    // Row of buttons; the number (from 1) of the chosen one, 0 when closed.
    virtual int msgOptions(const QString& texto, const QString& titulo, const QStringList& opciones,
                           int porDefecto, int segundos) = 0;

    // File choice; empty when cancelled.
    virtual QString elegirFichero(const QString& titulo, const QString& carpeta, const QString& filtro,
                                  bool guardar) = 0;

    // Modal dialogs that controllers open (search, payment, keypad, batch
    // choice...), reached by name. datos carries the inputs and receives the
    // outputs; the result is the dialog's modal result (1 OK, 2 cancel).
    virtual int dialogo(const QString& nombre, QVariantMap& datos) = 0;

    // Lets pending events through during long work on the GUI thread.
    virtual void procesarEventos() {}

    // A number that changes each time the user starts something new (a key,
    // a click, a touch; not the answers to the program's own message boxes),
    // so that the failures of one action are told once.
    virtual quint64 nAccionUsuario() const { return 0; }
    // A number for a new action, never given before in this process: what
    // was told in one port's action is not taken for another port's.
    static quint64 nuevoNumeroAccion();

    // The wait window and the row of buttons with a picture at their left (a
    // picture name of the program or a file). Ports that show no pictures
    // show them without one.
    virtual void waitOnImagen(const QString& texto, const QString& titulo, int maximo, const QString& imagen)
    {
        Q_UNUSED(imagen);
        waitOn(texto, titulo, maximo);
    }
    virtual int msgOptionsImagen(const QString& texto, const QString& titulo, const QStringList& opciones,
                                 int porDefecto, int segundos, const QString& imagen)
    {
        Q_UNUSED(imagen);
        return msgOptions(texto, titulo, opciones, porDefecto, segundos);
    }
    // Plays a wave file without waiting; a missing file plays nothing at all.
    virtual void playSound(const QString& fichero) { Q_UNUSED(fichero); }
};

// The port in force. Never null: before the program sets one, a silent
// implementation answers every question with its default.
TInterfazUsuario& UI();
// Sets the port (not owned); nullptr restores the silent one.
void setUI(TInterfazUsuario* ui);

// The global functions the screens and controllers call.
inline const QString TITULO_ATENCION = QStringLiteral("Atención");
inline const QString TITULO_DEFECTO = QStringLiteral("¡ATENCIÓN!");
inline const QString TITULO_ESPERE = QStringLiteral("Espere un momento por favor...");

void MSGINFO(const QString& texto, const QString& titulo = TITULO_DEFECTO);
void MSGSTOP(const QString& texto, const QString& titulo = TITULO_DEFECTO);
void MSGALERT(const QString& texto, const QString& titulo = TITULO_DEFECTO);
bool MSGYESNO(const QString& texto, const QString& titulo = TITULO_DEFECTO);
bool MSGNOYES(const QString& texto, const QString& titulo = TITULO_DEFECTO);
// imagen: a picture shown at the left of the window; sonido: a wave file
// played when the window opens.
void WAITON(const QString& texto = QString(), const QString& titulo = TITULO_ESPERE, const QString& imagen = QString(),
            const QString& sonido = QString());
void WAITONMETER(const QString& texto = QString(), const QString& titulo = TITULO_ESPERE, int maximo = 100,
                 const QString& imagen = QString(), const QString& sonido = QString());
void WAITOFF();
// opciones: "password", "soloAceptar", "mascara", "minimo"/"maximo" as msgEdit;
// "imagen" (a picture at the left) and "teclado" (true: the on-screen
// keyboard button beside "&Aceptar").
bool MSGEDIT(const QString& prompt, const QString& titulo, QVariant& valor, const QVariantMap& opciones = {});
int MSGOPTIONS(const QString& texto, const QString& titulo, const QStringList& opciones, int porDefecto = 1,
               int segundos = 0, const QString& imagen = QString());
void PLAYSOUND(const QString& fichero);
// Information box with each element on its own line after a leading line break.
void WQOUT(const QVariantList& lista);
