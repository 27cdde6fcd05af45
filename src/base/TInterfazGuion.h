#pragma once
// Scripted user interface for tests: records every text shown and answers
// questions, edits, option rows and dialogs from queues. A question that has
// no scripted answer calls the failure handler (tests make it a test failure)
// and answers with the default.
#include "base/TInterfaz.h"

#include <deque>
#include <functional>
#include <vector>

struct TMensajeVisto {
    QString tipo; // "info", "stop", "alerta", "pregunta", "edit", "opciones", "dialogo", "fichero", "wqout"
    QString texto;
    QString titulo;
};

class TInterfazGuion : public TInterfazUsuario {
public:
    TInterfazGuion();
    ~TInterfazGuion() override;

    // Queued answers, taken in order.
    void responder(bool si) { respuestas_.push_back(si); }
    void responderEdit(const QVariant& valor, bool acepta = true) { edits_.push_back({valor, acepta}); }
    void responderOpcion(int n) { opciones_.push_back(n); }
    void responderFichero(const QString& ruta) { ficheros_.push_back(ruta); }
    // A dialog by name: the function fills datos and returns the modal result.
    void responderDialogo(const QString& nombre, std::function<int(QVariantMap&)> f)
    {
        dialogos_.push_back({nombre, std::move(f)});
    }

    std::function<void(const QString&)> onFallo; // unscripted question

    const std::vector<TMensajeVisto>& vistos() const { return vistos_; }
    QStringList textos() const;
    bool vio(const QString& fragmento) const;
    void olvidar() { vistos_.clear(); }
    // The user starts another action (a key, a click).
    void nuevaAccion() { nAccion_ = nuevoNumeroAccion(); }
    quint64 nAccionUsuario() const override { return nAccion_; }
    int waitAbiertos() const { return nWait_; }
    QStringList waitTextos() const { return waitTextos_; }
    bool sinRespuestasPendientes() const
    {
        return respuestas_.empty() && edits_.empty() && opciones_.empty() && ficheros_.empty() && dialogos_.empty();
    }

    void mensaje(TipoMensaje tipo, const QString& texto, const QString& titulo) override;
    bool pregunta(const QString& texto, const QString& titulo, bool porDefectoSi) override;
    void waitOn(const QString& texto, const QString& titulo, int maximo) override;
    void waitProgreso(int valor) override { ultimoProgreso_ = valor; }
    void waitTitulo(const QString& titulo) override { waitTextos_ << titulo; }
    void waitOff() override { nWait_ = 0; }
    bool waitAbierto() const override { return nWait_ > 0; }
    bool msgEdit(const QString& prompt, const QString& titulo, QVariant& valor, const QVariantMap& opciones) override;
    int msgOptions(const QString& texto, const QString& titulo, const QStringList& opciones, int porDefecto,
                   int segundos) override;
    QString elegirFichero(const QString& titulo, const QString& carpeta, const QString& filtro, bool guardar) override;
    int dialogo(const QString& nombre, QVariantMap& datos) override;

    int ultimoProgreso() const { return ultimoProgreso_; }
    // Sounds played and pictures of wait windows, in order.
    void playSound(const QString& fichero) override { sonidos_ << fichero; }
    QStringList sonidos() const { return sonidos_; }
    void waitOnImagen(const QString& texto, const QString& titulo, int maximo, const QString& imagen) override
    {
        imagenes_ << imagen;
        waitOn(texto, titulo, maximo);
    }
    QStringList waitImagenes() const { return imagenes_; }

private:
    void fallo(const QString& que);

    std::vector<TMensajeVisto> vistos_;
    std::deque<bool> respuestas_;
    std::deque<std::pair<QVariant, bool>> edits_;
    std::deque<int> opciones_;
    std::deque<QString> ficheros_;
    std::deque<std::pair<QString, std::function<int(QVariantMap&)>>> dialogos_;
    int nWait_ = 0;
    quint64 nAccion_ = nuevoNumeroAccion();
    int ultimoProgreso_ = 0;
    QStringList waitTextos_;
    QStringList sonidos_;
    QStringList imagenes_;
};
