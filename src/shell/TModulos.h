#pragma once
// The edition of this terminal and its menu: the edition table, the menu
// model built from the edition's groups, the menu tree the main window shows,
// and the logged-in user's restrictions read from table accesos of the
// configuration schema (option ids the user may not open, and the
// maintenance letters "C", "M" or "N" passed to the screens they open).
//
// Restrictions are kept by option id, but the dispatcher checks them by
// action: an action is barred when any entry that runs it, or any popup
// above such an entry, is barred, so a second entry of the same action, a
// button or the blind menu cannot get round the restriction.
#include "shell/TCatalogoMenu.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;

// One node of the menu tree: a separator, a popup (with children) or an
// item that runs an action. Disabled nodes run nothing.
struct TNodoMenu {
    QString cId;
    QString cCaption;
    QString cAccion;
    QString cImagen; // picture name ("" none)
    bool lSeparador = false;
    bool lPopup = false;
    bool lActivo = true;
    QList<TNodoMenu> aHijos;
};

class TModulos {
public:
    // New: guarantees the administrator group and user on the configuration
    // connection, takes the edition code (trimmed) and loads the
    // restrictions of "ADMIN".
    explicit TModulos(TPGconnection* oConConfig, const QString& cModulo);

    inline static const QString cVersionVantora = QStringLiteral("Versión 7.1.0 Release 01250318");
    QString cNombreModulo;
    QString cTituloModulo;
    QStringList aMod;    // titles, in the order of the edition table
    QStringList aModInt; // codes
    QString cUsuarioLogin = QStringLiteral("ADMIN");
    bool lTecnico = false;

    QStringList aOpcionOFF; // option ids the user may not open (as stored)
    QStringList aBtnsOFF;   // option id followed by a letter
    QStringList aPestOFF;   // tab restrictions "(1-2)3" (user editor only)
    QList<QPair<QString, QString>> aPermisosMantenimientos; // (action, letter), menu order
    QString cPermisoMantenimiento;                          // letter of the option being opened
    bool lEjecuta = true;
    QList<TEntradaMenu> aMenu;  // the flat menu model
    TNodoMenu oMenu;            // the menu tree (root children = the bar)
    QList<QPair<QString, QString>> aBmpMenu;

    // Builds the menu; false for an edition outside the table (after the
    // alert) or a malformed model (after its alert). The caller ends the
    // program then.
    bool Create();
    void Cargaopcs(bool lExecute);
    // Builds oMenu from aMenu with the restrictions; false and the text of
    // the alert when the model is malformed.
    bool CreaOmenu(QString* cError = nullptr);
    // Another user: the menu is built again for it when a window shows one.
    void reloadMenu(const QString& cUsuario);
    // The window that shows the bar sets this; reloadMenu calls it after the
    // tree was built again, so the window replaces its bar.
    std::function<void(TModulos&)> bMenuBar;
    bool hayMenuBar() const { return static_cast<bool>(bMenuBar); }

    void LoadProteccion(const QString& cNombre, bool lGrupo = false);
    // The restriction texts of one kind ("N", "B", "P") for a user (with its
    // group's rows first) or for a group.
    QStringList LoadOFF(const QString& cNombre = QStringLiteral("ADMIN"), bool lGrupo = false,
                        const QString& cTipo = QStringLiteral("N"));
    void CREAMENU(const TGrupoMenu& aEntradas);
    bool checkUsuariosInicializado();

    QString getNombreModulo() const { return cNombreModulo; }
    void setNombreModulo(const QString& c) { cNombreModulo = c.trimmed(); }
    QString getTituloModulo() const { return cTituloModulo + u' ' + cVersionVantora; }
    void setTituloModulo(const QString& c) { cTituloModulo = c; }
    static QString getUsuDEFECTO() { return QStringLiteral("ADMIN"); }
    static QString getGrupoDEFECTO() { return QStringLiteral("Vantora"); }
    static bool isGrupoPermitido(const QString& cGrupo);
    static bool isUsuPermitido(const QString& cUsuario);
    static int NumNivel(const QString& cId) { return NIVELOPCION(cId); }
    // (found, picture name) by caption (without "&") or action, any case.
    QPair<bool, QString> BuscaBmp(const QString& cNombre) const;
    static bool esEdicion(const QString& cCodigo);

    // The letter an option id carries in aBtnsOFF ("C" over "M" over "N").
    QString letraOpcion(const QString& cId) const;
    bool isOpcionOFF(const QString& cId) const;
    // The dispatcher's checks, by action (any case).
    bool isAccionPermitida(const QString& cAccion) const;
    QString letraAccion(const QString& cAccion) const;

    TPGconnection* oCon() const { return oCon_; }

    inline static const QString MSG_MODULO_ERRONEO =
        QStringLiteral("Módulo instalado erróneo.\r\nLlame al Servicio Técnico.");
    inline static const QString TITULO_MODULO_ERRONEO = QStringLiteral("¡Atención!");
    inline static const QString MSG_ERROR_MENU = QStringLiteral("Error en la construcción del menú\r\n");
    // Tab pseudo-entries of the building pass.
    inline static const QString PREFIJO_PESTANA = QStringLiteral("[Pestaña]");

private:
    void CargaBmps();

    TPGconnection* oCon_;
    QSet<QString> aAccionesOFF_;         // upper-cased
    QHash<QString, QString> aLetras_;    // upper-cased action -> letter
};
