#pragma once
// INI files with Windows semantics: [sections], key=value lines in file order,
// values kept verbatim (commas, ";" and blanks inside are part of the value),
// comment and unknown lines preserved on rewrite, keys and sections matched
// case-insensitively, Windows-1252 on disk, CR LF line ends when written.
// Used by the ".zrv" settings files and by the layouts' [UserSection].
#include <QByteArray>
#include <QString>
#include <QStringList>

class TIni {
public:
    TIni() = default;
    explicit TIni(const QString& ruta); // reads it when it exists

    bool leer(const QString& ruta);   // false when the file cannot be read
    bool guardar(const QString& ruta, bool privado = false) const; // privado: mode 0600
    bool guardar(bool privado = false) const { return guardar(ruta_, privado); }
    void fromBytes(const QByteArray& windows1252);
    QByteArray toBytes() const;          // Windows-1252, CR LF
    void fromText(const QString& texto); // already decoded text
    QString toText() const;

    QString ruta() const { return ruta_; }
    bool existe(const QString& seccion, const QString& clave) const;
    bool existeSeccion(const QString& seccion) const;
    QStringList secciones() const;
    QStringList claves(const QString& seccion) const;

    QString leerTexto(const QString& seccion, const QString& clave, const QString& defecto = QString()) const;
    int leerEntero(const QString& seccion, const QString& clave, int defecto = 0) const;
    bool leerLogico(const QString& seccion, const QString& clave, bool defecto = false) const;

    void escribirTexto(const QString& seccion, const QString& clave, const QString& valor);
    void escribirEntero(const QString& seccion, const QString& clave, int valor);
    // Written ".T." / ".F."; read back also from 1/0, S/N, true/false, yes/no.
    void escribirLogico(const QString& seccion, const QString& clave, bool valor);
    void borrarClave(const QString& seccion, const QString& clave);
    void borrarSeccion(const QString& seccion);

private:
    struct Linea {
        QString texto; // the raw line for comments and unknown lines
        QString clave; // empty for raw lines
        QString valor;
    };
    struct Seccion {
        QString nombre; // empty: lines before the first section
        QList<Linea> lineas;
    };
    Seccion* buscar(const QString& seccion);
    const Seccion* buscar(const QString& seccion) const;

    QString ruta_;
    QList<Seccion> secciones_;
};
