#pragma once
// Settings of this installation kept in the data folder ("vantora.zrv"):
// the edition code, which decides the main window and the menu of this
// terminal (terminals that share one server may run different editions), and
// the technician code, kept as a salted hash.
#include <QString>

class TAjustesLocales {
public:
    inline static const QString FICHERO = QStringLiteral("vantora.zrv");
    inline static const QString MODULO_DEFECTO = QStringLiteral("REDARURIZU");
    // The access code the technician tools have always opened with; it is
    // only the default of the setting and is never stored in the clear.
    inline static const QString CLAVE_TECNICO_DEFECTO = QStringLiteral("513094");

    // The settings file of the data folder (or of the folder given).
    explicit TAjustesLocales(const QString& cCarpeta = QString());
    QString ruta() const { return cRuta_; }

    // Edition code, trimmed and upper-cased; the default when not set.
    QString getModulo() const;
    bool setModulo(const QString& cModulo);

    // The technician code: true when the typed text (trimmed) is the code.
    // Without a stored hash the default code counts, and its hash is stored
    // at once so that the file never holds the code itself.
    bool checkClaveTecnico(const QString& cTecleada);
    bool setClaveTecnico(const QString& cNueva);
    // The stored hash ("" when none yet).
    QString hashClaveTecnico() const;
    // The stored hash, the default code's stored first when there is none
    // (what a code prompt compares with).
    QString hashClaveTecnicoAsegurado();

private:
    QString cRuta_;
};
