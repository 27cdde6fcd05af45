#pragma once
// The two edit dialogs of the users-and-access editor: a user (login name,
// password, full name, position, telephone, group, entry company) and a
// group (name, entry company). The password field always opens empty: a
// stored password is never shown, and an empty field leaves it unchanged.
#include "shell/TMantUsuarios.h"
#include "ui/TForm.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TFormMantUsuario : public TForm {
    Q_OBJECT
public:
    // f: the stored values (the password is ignored); lNuevo: a new user.
    TFormMantUsuario(const TFichaUsuario& f, bool lNuevo, const QStringList& aGrupos, const QStringList& aEmpresas,
                     QWidget* oPadre = nullptr);
    // The fields trimmed (the password as typed).
    TFichaUsuario ficha() const;

    QLabel* oBanner = nullptr;
    QLineEdit* oUsuario = nullptr;
    QLineEdit* oClave = nullptr;
    QLineEdit* oNombre = nullptr;
    QLineEdit* oCargo = nullptr;
    QLineEdit* oTelefono = nullptr;
    QComboBox* oGrupo = nullptr;
    QComboBox* oEmpresa = nullptr;

    inline static const QString TITULO = QStringLiteral("Mantenimiento de Usuarios");
    inline static const QString BANNER_NUEVO = QStringLiteral("Nuevo Usuario");
};

class TFormMantGrupo : public TForm {
    Q_OBJECT
public:
    TFormMantGrupo(const QString& cGrupo, const QString& cEmpresa, bool lNuevo, const QStringList& aEmpresas,
                   QWidget* oPadre = nullptr);
    QString cGrupo() const;
    QString cEmpresa() const;

    QLabel* oBanner = nullptr;
    QLineEdit* oGrupo = nullptr;
    QComboBox* oEmpresa = nullptr;

    inline static const QString TITULO = QStringLiteral("Mantenimiento de Grupos o Departamentos");
    inline static const QString BANNER_NUEVO = QStringLiteral("Nuevo Grupo");
};

// The list position of a text (any case), the first when absent.
int POSICIONLISTA(const QStringList& a, const QString& c);
