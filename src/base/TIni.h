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
    // Written to a temporary file in the same folder and renamed over the old
    // one, so a reader never sees half a file. privado: mode 0600 from the
    // moment the file is created (settings holding passwords); otherwise an
    // existing file keeps its mode and a new one gets 0666 less the umask.
    bool guardar(const QString& ruta, bool privado = false) const;
    bool guardar(bool privado = false) const { return guardar(ruta_, privado); }
    // Windows-1252, or UTF-8 when the bytes say so (a byte-order mark, or
    // valid UTF-8 with non-ASCII characters: a file saved by a modern editor).
    void fromBytes(const QByteArray& bytes);
    // Windows-1252, CR LF. A character that the code page lacks is written
    // "?" and *perdida says so.
    QByteArray toBytes(bool* perdida = nullptr) const;
    void fromText(const QString& texto); // already decoded text
    QString toText() const;              // CR LF after every line

    QString ruta() const { return ruta_; }
    bool existe(const QString& seccion, const QString& clave) const;
    bool existeSeccion(const QString& seccion) const;
    QStringList secciones() const;
    QStringList claves(const QString& seccion) const;

    // The first value longer than nMax characters, as "[SECCION] CLAVE";
    // empty when none is. Settings readers refuse such a file: a value that
    // long is damage, and shown in a message it would fill the screen.
    QString claveDemasiadoLarga(int nMax = LARGO_MAXIMO) const;
    // "El fichero ... tiene un valor demasiado largo en la clave ..." for the
    // file read last, or empty when every value fits.
    QString errorLargo(int nMax = LARGO_MAXIMO) const;
    // Takes those values out, so that a reader falls back on its defaults.
    void borrarLargos(int nMax = LARGO_MAXIMO);
    static constexpr int LARGO_MAXIMO = 1024;
    inline static const QString MSG_VALOR_LARGO =
        QStringLiteral("El fichero %1 tiene un valor demasiado largo en la clave %2 (más de %3 caracteres)");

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
        QString texto; // the line as read (rewritten when its value changes)
        QString clave; // empty for comments, blank and unknown lines
        QString valor;
    };
    struct Seccion {
        QString nombre;
        QString cabecera; // the "[...]" line as read; empty for a new section
        QList<Linea> lineas;
        bool preambulo = false; // the lines before the first section; never looked up
    };
    Seccion* buscar(const QString& seccion);
    const Seccion* buscar(const QString& seccion) const;

    QString ruta_;
    QList<Seccion> secciones_;
};
