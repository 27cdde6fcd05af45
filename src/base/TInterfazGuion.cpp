/*
 * Scripted port for tests. Every text shown is appended to vistos_ with a type tag. Each question
 * takes the front of its own answer queue. When a queue is empty, fallo reports through onFallo
 * (when set) and the method returns the default: porDefecto, false, empty or 2. Dialogs are
 * matched by name instead of by position.
 */
#include "base/TInterfazGuion.h"

TInterfazGuion::TInterfazGuion() = default;
TInterfazGuion::~TInterfazGuion() = default;

QStringList TInterfazGuion::textos() const
{
    QStringList l;
    for (const auto& v : vistos_)
        l << v.texto;
    return l;
}

bool TInterfazGuion::vio(const QString& fragmento) const
{
    // The fragment is a substring match on either the text or the title.
    for (const auto& v : vistos_)
        if (v.texto.contains(fragmento) || v.titulo.contains(fragmento))
            return true;
    return false;
}

void TInterfazGuion::fallo(const QString& que)
{
    if (onFallo)
        onFallo(QStringLiteral("Pregunta sin respuesta en el guion: ") + que);
}

void TInterfazGuion::mensaje(TipoMensaje tipo, const QString& texto, const QString& titulo)
{
    // Indexed by the enum's order (Info, Stop, Alerta), so a new enum value needs a name here.
    static const char* nombres[] = {"info", "stop", "alerta"};
    vistos_.push_back({QString::fromLatin1(nombres[static_cast<int>(tipo)]), texto, titulo});
}

bool TInterfazGuion::pregunta(const QString& texto, const QString& titulo, bool porDefectoSi)
{
    vistos_.push_back({QStringLiteral("pregunta"), texto, titulo});
    if (respuestas_.empty()) {
        fallo(texto);
        return porDefectoSi;
    }
    bool r = respuestas_.front();
    respuestas_.pop_front();
    return r;
}

void TInterfazGuion::waitOn(const QString& texto, const QString& titulo, int)
{
    // Titles are ignored. waitTextos_ keeps every text ever shown, even after waitOff.
    nWait_ = 1; // one wait window at a time: a second call replaces the first
    waitTextos_ << texto;
    Q_UNUSED(titulo);
}

bool TInterfazGuion::msgEdit(const QString& prompt, const QString& titulo, QVariant& valor, const QVariantMap&)
{
    vistos_.push_back({QStringLiteral("edit"), prompt, titulo});
    if (edits_.empty()) {
        fallo(prompt);
        return false;
    }
    // With acepta false, valor is left unchanged and the edit counts as cancelled.
    auto [v, acepta] = edits_.front();
    edits_.pop_front();
    if (acepta)
        valor = v;
    return acepta;
}

int TInterfazGuion::msgOptions(const QString& texto, const QString& titulo, const QStringList& opciones,
                               int porDefecto, int)
{
    // The options go into the text, so "Elija" with {A, B} is recorded as "Elija [A|B]".
    vistos_.push_back({QStringLiteral("opciones"), texto + QStringLiteral(" [") + opciones.join(QLatin1Char('|')) +
                                                       QStringLiteral("]"),
                       titulo});
    if (opciones_.empty()) {
        fallo(texto);
        return porDefecto;
    }
    int r = opciones_.front();
    opciones_.pop_front();
    return r;
}

QString TInterfazGuion::elegirFichero(const QString& titulo, const QString&, const QString&, bool)
{
    // The title goes into both fields, so vio finds it either way.
    vistos_.push_back({QStringLiteral("fichero"), titulo, titulo});
    if (ficheros_.empty()) {
        fallo(titulo);
        return {};
    }
    QString r = ficheros_.front();
    ficheros_.pop_front();
    return r;
}

int TInterfazGuion::dialogo(const QString& nombre, QVariantMap& datos)
{
    vistos_.push_back({QStringLiteral("dialogo"), nombre, nombre});
    // Only the first entry with that name is used. It is erased, so a second opening of the same
    // dialog needs another responderDialogo. The function is moved out before erase, which
    // destroys the element.
    for (auto it = dialogos_.begin(); it != dialogos_.end(); ++it) {
        if (it->first == nombre) {
            auto f = std::move(it->second);
            dialogos_.erase(it);
            return f(datos);
        }
    }
    fallo(QStringLiteral("diálogo ") + nombre);
    return 2;
}
