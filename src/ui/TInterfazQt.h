#pragma once
// The Qt implementation of the user-interface port (base/TInterfaz.h).
// The program calls INSTALARINTERFAZQT() once after creating the QApplication.
#include "base/TInterfaz.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <functional>

// A modal dialog that controllers open by name: reads its inputs from datos,
// writes its outputs there and returns the modal result (1 OK, 2 cancel).
using TFabricaDialogo = std::function<int(QVariantMap& datos)>;

// Registers (or replaces) the dialog behind a name; screens register theirs
// when the program starts.
void REGISTRARDIALOGO(const QString& cNombre, TFabricaDialogo bFabrica);
bool DIALOGOREGISTRADO(const QString& cNombre);

inline const QString MSG_DIALOGO_DESCONOCIDO = QStringLiteral("No existe el diálogo ");

class TInterfazQt : public QObject, public TInterfazUsuario {
public:
    quint64 nAccionUsuario() const override { return nAccion_; }
    // Counts the user's keys, clicks and touches (not those that answer the
    // port's own message boxes).
    bool eventFilter(QObject* o, QEvent* e) override;
    void mensaje(TipoMensaje tipo, const QString& texto, const QString& titulo) override;
    bool pregunta(const QString& texto, const QString& titulo, bool porDefectoSi) override;
    void waitOn(const QString& texto, const QString& titulo, int maximo) override;
    void waitProgreso(int valor) override;
    void waitTitulo(const QString& titulo) override;
    void waitOff() override;
    bool waitAbierto() const override;
    bool msgEdit(const QString& prompt, const QString& titulo, QVariant& valor, const QVariantMap& opciones) override;
    int msgOptions(const QString& texto, const QString& titulo, const QStringList& opciones, int porDefecto,
                   int segundos) override;
    QString elegirFichero(const QString& titulo, const QString& carpeta, const QString& filtro, bool guardar) override;
    int dialogo(const QString& nombre, QVariantMap& datos) override;
    void procesarEventos() override;
    void waitOnImagen(const QString& texto, const QString& titulo, int maximo, const QString& imagen) override;
    int msgOptionsImagen(const QString& texto, const QString& titulo, const QStringList& opciones, int porDefecto,
                         int segundos, const QString& imagen) override;
    void playSound(const QString& fichero) override;

private:
    QElapsedTimer oReloj; // pending events are let through about 30 times a second
    quint64 nAccion_ = nuevoNumeroAccion();
    int nDentro_ = 0; // inside one of the port's message boxes
};

// Wave files play through the system's sound player, started on its own so
// that nothing waits for it: "aplay" reaches ALSA, PulseAudio and PipeWire
// alike. A file that is not there (absolute, or a Windows-style name under
// the data folder) plays nothing, not even a default sound. True when the
// player started.
inline QString REPRODUCTORSONIDO = QStringLiteral("aplay");
bool PLAYSOUNDQT(const QString& cFichero);

// "Textos (*.txt)" as Qt writes filters, or the pipe form "Textos|*.txt|Todos|*.*".
QString FILTROQT(const QString& cFiltro);

// Sets the Qt port, the font substitutions, the application font and Qt's
// Spanish translations.
void INSTALARINTERFAZQT();
// Qt's Spanish translations of its own texts (the package qt6-translations-l10n);
// false when they are not installed.
bool INSTALARTRADUCCIONESQT();
