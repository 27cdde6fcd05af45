#pragma once
// The users who may log in (table usuario of the configuration schema,
// shared by every company), their entry company and the password check.
// Passwords are kept as salted Argon2id hashes (crypto_pwhash_str): the
// stored text cannot be turned back into the password. A blank stored value
// is an empty password, as older rows have it.
#include <QMap>
#include <QString>

class TPGconnection;

struct TDatosUsuario {
    QString cClave;   // stored hash, trimmed
    QString cEmpresa; // entry company, upper case
    QString cGrupo;   // trimmed
};

class TUsuarios {
public:
    explicit TUsuarios(TPGconnection* oConConfig);

    // Upper-cased user name -> (hash, entry company, group).
    QMap<QString, TDatosUsuario> aUsuarios;
    void loadDatosUsuarios();

    bool isExistUsuario(const QString& cUsuario) const;
    QString getClave(const QString& cUsuario) const;
    QString getEmpresa(const QString& cUsuario) const;
    QString getGrupo(const QString& cUsuario) const;
    // The stored password is empty.
    bool isEmptyPass(const QString& cUsuario) const;
    // The typed password, trimmed, is the user's.
    bool checkClave(const QString& cUsuario, const QString& cTecleada) const;
    // Exactly one user exists and it is "admin" (any case).
    bool isOnlyExistAdmin() const;
    // Logs the user in: its menu is rebuilt and, once the program runs, the
    // company connection moves to its entry company. Gives that company.
    QString login(const QString& cUsuario);

    // The entry company of a user from its own and its group's companies
    // (groupExists: the group row was found).
    static QString empresaEntrada(const QString& cEmpresaUsuario, bool lGrupoExiste, const QString& cEmpresaGrupo);
    // The stored form of a password: its hash, trimmed first.
    static QString hashClave(const QString& cClave);

    inline static const QString EMPRESA_DEFECTO = QStringLiteral("EMPRESA");
    inline static const QString NINGUNA = QStringLiteral("NINGUNA");
    inline static const QString MSG_CAMBIO = QStringLiteral("Se ha cambiado a la empresa: ");
    inline static const QString MSG_CON_USUARIO = QStringLiteral("Con el usuario: ");

private:
    TPGconnection* oCon_;
};
