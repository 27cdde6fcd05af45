#pragma once
// The users-and-access editor's work on tables grupos, usuario and accesos
// of the configuration schema: the tree of groups and users, the entry
// company of a node, the permission tree of a group or user built from the
// edition's menu, the five permission buttons, and saving and deleting
// groups and users. The screen (shell/forms/TFormUsuarios) only shows what
// this gives and asks what it needs.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TPGconnection;
class TModulos;

struct TNodoGrupo {
    QString cGrupo;
    QString cEmpresa;
    QList<QPair<QString, QString>> aUsuarios; // (user, full name)
};

// One node of the permission tree.
struct TNodoPermiso {
    int nNumero = 0;     // running number of the captioned entries, from 1
    QString cId;         // the real option id
    QString cCaption;    // without "&"
    int nPadre = -1;     // index of the parent node (-1: top level)
    int nImagen = 1;     // 1 total, 2 none, 3 consult, 4 consult and modify, 5 consult and add
    bool lPestana = false;
};

struct TFichaUsuario {
    QString cUsuario;
    QString cClave; // as typed; only ever written, never read back
    QString cNombre;
    QString cCargo;
    QString cTelefono;
    QString cGrupo;
    QString cEmpresa;
};

class TMantUsuarios {
public:
    enum class TPermiso { Total = 1, Ninguno = 2, Consultar = 3, Modificar = 4, Altas = 5 };

    // oConEmpresa (optional) lists the companies by their schemas.
    TMantUsuarios(TPGconnection* oConConfig, TModulos* oModulos, TPGconnection* oConEmpresa = nullptr);

    QList<TNodoGrupo> arbolGrupos() const;
    // The text after "Empresa de entrada: " for a group or user node.
    QString empresaNodo(const QString& cNombre, bool lGrupo) const;
    // The permission tree of a group or user; false (and the alert's text)
    // when the menu model is malformed.
    bool arbolPermisos(const QString& cSujeto, bool lGrupo, QList<TNodoPermiso>* aNodos, QString* cError = nullptr);
    // The three letter buttons apply to the node: not a tab, and not a popup.
    static bool letrasActivas(const QList<TNodoPermiso>& aNodos, int nNodo);
    // Whether restrictions may be stored for the subject (not the
    // administrator group or user).
    static bool sujetoRestringible(const QString& cSujeto, bool lGrupo);
    // A permission button on a node; the node's new picture (0 when nothing
    // could be written, or the subject is the administrator).
    int setPermiso(const QString& cSujeto, bool lGrupo, const QString& cId, bool lPestana, TPermiso ePermiso);

    QStringList grupos() const;
    // "Ninguna" followed by every company code.
    QStringList empresas() const;
    // The stored values of a user (the password is never given back).
    bool leerUsuario(const QString& cUsuario, TFichaUsuario* f) const;
    QString empresaGrupo(const QString& cGrupo) const; // "" when the group is missing

    // The administrator group cannot be changed (after the message).
    bool MantG(const QString& cGrupo) const;
    bool GrabaGrup(const QString& cGrupo, const QString& cEmpresa, bool lNuevo);
    // A blank password leaves the stored one as it is on a modification;
    // a new user without password gets the hash of the empty password.
    bool GrabaUsu(const TFichaUsuario& f, bool lNuevo);
    // Asks, then deletes the group or user with its restriction rows.
    bool BorraGoU(const QString& cNombre, bool lGrupo);

    static QString textoGrupoAdmin(const QString& cGrupo, const QString& cFinal);
    static QString textoUsuarioAdmin(const QString& cUsuario);
    static QString textoNoExiste(bool lGrupo, const QString& cNombre, const QString& cFinal);
    static QString textoBorrar(bool lGrupo, const QString& cNombre);
    static QString textoGrupoConUsuarios(const QString& cGrupo);

    inline static const QString NO_PUEDO_MODIFICAR = QStringLiteral("No se puede modificar");
    inline static const QString NO_PUEDO_MODIFICARLO = QStringLiteral("No puedo modificarlo");
    inline static const QString NO_PUEDO_BORRARLO = QStringLiteral("No puedo borrarlo");
    inline static const QString NO_PUEDO_BORRARLO_SISTEMA = QStringLiteral("No puedo borrarlo del sistema");
    inline static const QString MSG_GRUPO_EXISTE = QStringLiteral("¡Grupo ya existe!\r\nNo puedo grabarlo");
    inline static const QString MSG_USUARIO_EXISTE = QStringLiteral("¡Usuario ya existe!\r\nNo puedo grabarlo");
    inline static const QString MSG_SIN_NOMBRE_GRUPO = QStringLiteral("Escriba el nombre del grupo o departamento");
    inline static const QString MSG_SIN_NOMBRE_USUARIO = QStringLiteral("Escriba el nombre de entrada del usuario");
    inline static const QString TITULO_BORRAR = QStringLiteral("¡Atención");
    inline static const QString NINGUNA = QStringLiteral("Ninguna");
    inline static const QString NO_ENCONTRADA = QStringLiteral("No encontrada");
    inline static const QString SIN_GRUPO = QStringLiteral("Error Sin Grupo");
    inline static const QString SIN_USUARIO = QStringLiteral("Error Sin Usuario");

private:
    bool existeGrupo(const QString& cGrupo) const;
    bool existeUsuario(const QString& cUsuario) const;

    TPGconnection* oCon_;
    TModulos* oModulos_;
    TPGconnection* oConEmpresa_;
};
