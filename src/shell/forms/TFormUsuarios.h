#pragma once
// The users-and-access editor: at the left the groups with their users, at
// the right the permission tree of the selected group or user (the edition's
// menu with a picture per option) and the five permission buttons. The work
// on the tables is TMantUsuarios'. The maintenance letter of the option
// applies: "C" changes nothing, "M" adds no group or user, "N" modifies and
// deletes nothing.
#include "shell/TMantUsuarios.h"
#include "ui/TForm.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFormUsuarios : public TForm {
    Q_OBJECT
public:
    TFormUsuarios(TMantUsuarios* oMant, const QString& cPermiso = QString(), QWidget* oPadre = nullptr);

    void cargarGrupos();
    void seleccionarSujeto(QTreeWidgetItem* oNodo);
    void cargarPermisos();
    void pulsarPermiso(TMantUsuarios::TPermiso e);
    void nuevoGrupo();
    void nuevoUsuario();
    void modificar();
    void borrar();

    QTreeWidget* oArbolGrupos = nullptr;
    QTreeWidget* oArbolPermisos = nullptr;
    QLabel* oLabelEmpresa = nullptr;
    QLabel* oTituloPermisos = nullptr;
    QPushButton *oBtnGrupo = nullptr, *oBtnUsuario = nullptr, *oBtnModificar = nullptr, *oBtnBorrar = nullptr;
    QPushButton *oBtnTotal = nullptr, *oBtnNinguno = nullptr, *oBtnConsultar = nullptr, *oBtnModiPerm = nullptr,
                *oBtnAltas = nullptr;

    QString cSujeto;      // the selected group or user
    bool lGrupo = true;   // the selection is a group
    QList<TNodoPermiso> aNodos;
    QString cPermiso;

    inline static const QString TITULO = QStringLiteral("Configuración de usuarios y accesos");
    static QString imagenPermiso(int n) { return QStringLiteral("permiso%1_16x16").arg(n); }

private:
    void activarBotones();
    // The dialogs; true when the user accepted and the row was saved.
    bool editarGrupo(const QString& cGrupo, bool lNuevo);
    bool editarUsuario(const QString& cUsuario, bool lNuevo);
    TMantUsuarios* oMant_;
};
