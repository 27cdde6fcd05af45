/*
 * Holds the port in force: a global pointer that setUI replaces, and a silent object that UI()
 * returns while that pointer is null. Every global MSG and WAIT function reaches the port only
 * through UI(), so callers never check for one. Before setUI is called, questions get their
 * default answers and nothing is shown. The helpers first trim or default their texts, so ports
 * never see blank titles or padded options.
 */
#include "base/TInterfaz.h"

#include <atomic>

namespace {

// Used before the program sets its port (and in tools without screens):
// shows nothing and takes every default.
class TInterfazMuda : public TInterfazUsuario {
public:
    void mensaje(TipoMensaje, const QString&, const QString&) override {}
    // MSGYESNO gets true and MSGNOYES gets false here, because each passes its own default.
    bool pregunta(const QString&, const QString&, bool porDefectoSi) override { return porDefectoSi; }
    // The window is only tracked, so that waitAbierto stays consistent for code that checks it
    // between waitOn and waitOff.
    void waitOn(const QString&, const QString&, int) override { abierto_ = true; }
    void waitProgreso(int) override {}
    void waitTitulo(const QString&) override {}
    void waitOff() override { abierto_ = false; }
    bool waitAbierto() const override { return abierto_; }
    // Not accepted, so the caller's valor stays as it was.
    bool msgEdit(const QString&, const QString&, QVariant&, const QVariantMap&) override { return false; }
    int msgOptions(const QString&, const QString&, const QStringList&, int porDefecto, int) override
    {
        return porDefecto;
    }
    QString elegirFichero(const QString&, const QString&, const QString&, bool) override { return {}; }
    // 2 is the cancel result of a modal dialog.
    int dialogo(const QString&, QVariantMap&) override { return 2; }

private:
    bool abierto_ = false;
};

TInterfazMuda g_muda;
TInterfazUsuario* g_ui = nullptr;

} // namespace

quint64 TInterfazUsuario::nuevoNumeroAccion()
{
    // The counter is atomic so that threads never get the same number. Pre-increment makes the
    // first number 1, so 0 (the base nAccionUsuario default) is never handed out.
    static std::atomic<quint64> nUltima{0};
    return ++nUltima;
}

TInterfazUsuario& UI()
{
    // A null pointer falls back to the silent port, so setUI(nullptr) restores it.
    return g_ui ? *g_ui : g_muda;
}

void setUI(TInterfazUsuario* ui)
{
    g_ui = ui;
}

void MSGINFO(const QString& texto, const QString& titulo)
{
    UI().mensaje(TipoMensaje::Info, texto, titulo);
}

void MSGSTOP(const QString& texto, const QString& titulo)
{
    UI().mensaje(TipoMensaje::Stop, texto, titulo);
}

void MSGALERT(const QString& texto, const QString& titulo)
{
    UI().mensaje(TipoMensaje::Alerta, texto, titulo);
}

bool MSGYESNO(const QString& texto, const QString& titulo)
{
    return UI().pregunta(texto, titulo, true);
}

bool MSGNOYES(const QString& texto, const QString& titulo)
{
    return UI().pregunta(texto, titulo, false);
}

namespace {

void abrirEspera(const QString& texto, const QString& titulo, int maximo, const QString& imagen,
                 const QString& sonido)
{
    // The sound starts before the window opens. A name that is blank after trimming plays nothing.
    if (!sonido.trimmed().isEmpty())
        UI().playSound(sonido.trimmed());
    if (imagen.trimmed().isEmpty())
        UI().waitOn(texto.trimmed(), titulo.trimmed(), maximo);
    else
        UI().waitOnImagen(texto.trimmed(), titulo.trimmed(), maximo, imagen.trimmed());
}

} // namespace

void WAITON(const QString& texto, const QString& titulo, const QString& imagen, const QString& sonido)
{
    abrirEspera(texto, titulo, 0, imagen, sonido);
}

void WAITONMETER(const QString& texto, const QString& titulo, int maximo, const QString& imagen,
                 const QString& sonido)
{
    // A maximo of zero or less becomes 100, so a meter always shows a bar; WAITON passes 0 for no
    // bar.
    abrirEspera(texto, titulo, maximo > 0 ? maximo : 100, imagen, sonido);
}

void WAITOFF()
{
    UI().waitOff();
}

bool MSGEDIT(const QString& prompt, const QString& titulo, QVariant& valor, const QVariantMap& opciones)
{
    // Only truly empty texts get the defaults: a prompt of blanks is passed as it is.
    return UI().msgEdit(prompt.isEmpty() ? QStringLiteral("Introduzca un valor") : prompt,
                        titulo.isEmpty() ? TITULO_DEFECTO : titulo, valor, opciones);
}

int MSGOPTIONS(const QString& texto, const QString& titulo, const QStringList& opciones, int porDefecto,
               int segundos, const QString& imagen)
{
    QStringList limpias;
    // Each option is trimmed, so " Sí " arrives as "Sí".
    for (const QString& o : opciones)
        limpias << o.trimmed();
    const QString cTexto = texto.isEmpty() ? QStringLiteral("Seleccione una opción......") : texto;
    const QString cTitulo = titulo.isEmpty() ? TITULO_DEFECTO : titulo;
    if (imagen.trimmed().isEmpty())
        return UI().msgOptions(cTexto, cTitulo, limpias, porDefecto, segundos);
    return UI().msgOptionsImagen(cTexto, cTitulo, limpias, porDefecto, segundos, imagen.trimmed());
}

void PLAYSOUND(const QString& fichero)
{
    if (!fichero.trimmed().isEmpty())
        UI().playSound(fichero.trimmed());
}

void WQOUT(const QVariantList& lista)
{
    QString texto;
    // Each element gets a leading line break: {1, "a"} becomes "\n1\na", and an empty list shows
    // an empty box.
    for (const QVariant& v : lista)
        texto += QStringLiteral("\n") + v.toString();
    UI().mensaje(TipoMensaje::Info, texto, TITULO_DEFECTO);
}
