#pragma once
// The task manager: a shared to-do list of the program's users. Each task
// has a text, an owner, a label, a state (1 to 4), an optional reviewer,
// creation and end dates, a two-digit mark (notification digit, priority
// digit) and follow-up comments kept as RTF. Ttareas holds the list of the
// window with its filters, counts and the selected task; TMantFichaTarea is
// the card that creates or edits one task under its row lock; the label
// functions keep the list of labels. The screens are in forms/.
//
// Task users are the program's users (table usuario of the configuration
// schema); an administrator (the administrator user or group) may work as
// any of them and see everybody's tasks.
#include "clinic/TFichaClinica.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TMySQLdataset;
class TPGconnection;
class TProceso;

class Ttareas {
public:
    // oConConfig: where the users are; cUsuario the current task user's code.
    Ttareas(TPGconnection* oCon, TPGconnection* oConConfig, const QString& cUsuario, bool isAdmin);
    ~Ttareas();
    Ttareas(const Ttareas&) = delete;
    Ttareas& operator=(const Ttareas&) = delete;

    TPGconnection* oCon;
    TPGconnection* oConConfig;
    std::shared_ptr<TProceso> oProceso;
    std::unique_ptr<TMySQLdataset> oSQLtareas;

    inline static const QStringList aEstados{QStringLiteral("1. Sin Empezar"), QStringLiteral("2. En Curso"),
                                             QStringLiteral("3. Revisar por..."), QStringLiteral("4. Finalizada")};
    QStringList aUsuarios; // "code name"
    QString cUsuario;
    bool isAdmin = false;
    QString cIconoSitActual = QStringLiteral("00");
    int bordeEstadoPulsado = 4;
    QString cTitle;

    // Filters.
    bool lVerTodos = false;
    bool lSoloMias = false;
    bool lSoloDemas = false;
    QString cEtiqueta; // "" all
    std::array<bool, 4> aEstadoPulsado{true, true, true, true};

    TFilasClinica oFilas; // the list
    int nFilaSel = -1;
    std::array<int, 4> aCuentas{};
    int nTotal = 0;
    QStringList aEtiquetasVisibles; // a blank item, then the labels of the listed tasks
    // The selected task: its comments (RTF) and option items (1 to 3).
    QByteArray cComentarios;
    int nItemNotifica = 1;
    int nItemPrioridad = 1;

    bool New();
    void Create();
    void refresh();
    void refreshTitle();
    // The conditions of the filters (" WHERE ..." or ""), values bound in aParams.
    QString condiciones(QList<TValor>* aParams) const;
    void getTareasSQL();
    void showCountEstados();
    void fillEtiquetasVisibles();
    void fillUsuarios();
    QStringList fillEtiquetas() const { return ETIQUETAS(oCon); }

    void verTodos(bool l);
    void verSoloMias(bool l);
    void verSoloDemas(bool l);
    void setEtiqueta(const QString& c);
    void setEstado(int n); // toggles the state picture n (1-4)
    bool getEstado(int n) const { return n >= 1 && n <= 4 && aEstadoPulsado.at(n - 1); }
    // An administrator works as another user ("code name" item).
    void changeUsuario(const QString& cItem);
    QString getNombreUsu(const QString& cCodigo = QString()) const;
    static QString getUsuario(const QString& cItem) { return cItem.trimmed().section(u' ', 0, 0); }

    void setFilaSel(int nFila);
    long long getId() const;
    TValor valorFila(const QString& cCampo) const;
    void showComentarios();
    bool editComentarios();
    bool setRadioNotifica(int nItem);
    bool setRadioPrioridad(int nItem);
    bool delTarea();
    // The card through the port ("TFormTareasFicha": in "alta", "id",
    // "usuario", "admin"; 1 when it saved); the list follows a save.
    bool newTarea();
    bool editTarea();

    // The option's letter: "C" looks only, "M" adds no tasks, "N" changes none.
    QString cPermiso;
    bool permiteNueva() const { return cPermiso != u'C' && cPermiso != u'M'; }
    bool permiteCambios() const { return cPermiso != u'C' && cPermiso != u'N'; }

    // A mark with one half replaced (-1 keeps it); blank digits count as "0".
    static QString setNumIcono(const QString& cSituacion, int nNotifica, int nPrioridad);
    static int getNiconoSituacion(const QString& cSituacion);
    // The picture of an icon number ("" for 0).
    static QString imagenIcono(int nIcono);
    // The picture of a task user in the list ("" when there is none).
    static QString imagenUsuario(const QString& cCodigo);

    // Labels (table tareasetiq).
    static QStringList ETIQUETAS(TPGconnection* oCon);
    // Adds a label (upper-cased and trimmed); false after its message when it exists.
    static bool ALTAETIQUETA(TPGconnection* oCon, const QString& cTexto);
    static bool BAJAETIQUETA(TPGconnection* oCon, const QString& cEtiqueta);

    inline static const QString TIT_TAREAS = QStringLiteral("  Gestor de Tareas  (");
    inline static const QString TXT_ADMIN = QStringLiteral(" ** ADMIN mode **");
    inline static const QString MSG_BUSCANDO = QStringLiteral(" Buscando tareas... ");
    inline static const QString MSG_OTRO_USUARIO = QStringLiteral("No se puede eliminar una tarea de otro usuario");
    inline static const QString MSG_EN_REVISION =
        QStringLiteral("No se puede eliminar una tarea en revisión por un usuario");
    inline static const QString MSG_TAREA_BORRADA = QStringLiteral("Otro usuario ha eliminado la tarea");
    inline static const QString MSG_BORRAR = QStringLiteral("¿Está seguro de Borrar definitivamente la tarea \r\n[ ");
    inline static const QString TIT_ELIJA = QStringLiteral("Elija qué hacer");
    inline static const QString MSG_ETIQUETA_EXISTE =
        QStringLiteral("Ya existe una etiqueta con ese nombre. Rectifique por favor.");
    inline static const QString MSG_ETIQUETA_USADA =
        QStringLiteral("No se puede borrar una Etiqueta que está siendo usada en una tarea");
    inline static const QString TIT_BORRAR_ETIQUETA = QStringLiteral("Imposible Borrar Etiqueta");
    inline static const QString MSG_ETIQUETA_BORRADA = QStringLiteral("Otro usuario ha eliminado la etiqueta");

private:
    // Saves one half of the selected task's mark (item 1 to 3).
    bool grabarMarca(int nItem, bool lNotifica);
    // The card of a new task or of task nId; the list follows a save.
    bool abrirFicha(bool lAlta, long long nId);
};

// The card of one task: a new one (its owner the current user, created
// today, state 1, no reviewer) or an existing one, held under its row lock
// while the card is open.
class TMantFichaTarea {
public:
    TMantFichaTarea(TPGconnection* oCon, const QString& cUsuario, bool isAdmin, bool lAlta, long long nId);
    ~TMantFichaTarea();
    TMantFichaTarea(const TMantFichaTarea&) = delete;
    TMantFichaTarea& operator=(const TMantFichaTarea&) = delete;

    TPGconnection* oCon;
    QString cUsuario;
    bool isAdmin;
    bool lAlta;
    long long nId;
    std::shared_ptr<TProceso> oProceso;
    std::unique_ptr<TMySQLdataset> oSQLtareas;
    QString cTitulo;

    // False when the card is not to open (an id below 1, a task deleted
    // meanwhile after its message, or a row another user holds).
    bool abrir();
    TValor get(const QString& cCampo) const;
    void set(const QString& cCampo, const TValor& v);
    bool grabar();
    void cancelar();
    bool lUsuarioEditable() const { return isAdmin; }
    bool lEstadoEditable() const { return !lAlta; }

    inline static const QString TIT_ALTA = QStringLiteral("   Creación de una Nueva Tarea");
    inline static const QString TIT_EDICION = QStringLiteral("   Edición de Tarea");
    inline static const QString MSG_ELIMINADA =
        QStringLiteral("No se puede editar esa tarea porque ha sido eliminada");
};
