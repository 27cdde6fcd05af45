#pragma once
// Installation folders processed at every start, fonts first:
//   "tipografias\"  fonts, copied to the user's font folder and announced to
//                   fontconfig (fc-cache);
//   "lstinstall\"   report and label layouts, loaded into table informes of
//                   the configuration schema.
// Both live in the data folder (the install folder is read-only). A file is
// deleted only once it is installed (for layouts: after the COMMIT), and a
// folder only once everything in it was installed; anything that failed stays
// for the next start. Only regular files are taken, never symbolic links.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;

class TcheckIntall {
public:
    // oConConfig: the configuration schema's connection; cCarpeta: where the
    // two folders are looked for (the data folder unless given).
    explicit TcheckIntall(TPGconnection* oConConfig, const QString& cCarpeta = QString());

    void run(); // fonts, then layouts

    // The steps alone; true when nothing was left behind.
    bool instalarFuentes();
    bool instalarFormatos();

    // One layout file into informes: its TITULO ([UserSection]) replaces the
    // layout of the row with that title, otherwise a row is added. A file
    // without TITULO is always added (it never replaces another one).
    bool instalarFormato(const QString& cFichero, QString* cError = nullptr);

    // Row name of a layout file: the file name in lower case up to its first
    // "_" (the whole lower-cased name when it has none).
    static QString nombreFormato(const QString& cFichero);
    // With the layout's TITULO: a file named as an exported layout (kind +
    // "_" + title) gives its whole kind, also a kind holding "_"
    // ("clini_citasprof"); any other name as above.
    static QString nombreFormato(const QString& cFichero, const QString& cTitulo);
    static bool esEtiqueta(const QString& cFichero);  // extension "lbl", any case
    static QString tituloFormato(const QByteArray& bytes);

    QString cCarpetaFuentesDestino;                     // default: the user's font folder
    QString cFcCache = QStringLiteral("fc-cache");      // the font cache tool
    // Called with each font installed (the screens make it usable at once).
    static std::function<void(const QString& cFichero)> bFuenteInstalada;
    QStringList aInstalados;                            // what this run installed

    inline static const QString CARPETA_FUENTES = QStringLiteral("tipografias");
    inline static const QString CARPETA_FORMATOS = QStringLiteral("lstinstall");
    inline static const QString MSG_SIN_FONTREG = QStringLiteral("No se encuentra fc-cache");
    inline static const QString WAIT_FUENTES = QStringLiteral("Actualizando tipografías...");
    inline static const QString WAIT_FORMATOS = QStringLiteral("Instalando/Actualizando formatos...");
    inline static const QString MSG_BORRAR_FUENTES = QStringLiteral("No se ha podido borrar el directorio de tipografías");
    inline static const QString MSG_BORRAR_FORMATOS = QStringLiteral("No se ha podido borrar el directorio de formatos");
    static constexpr qint64 MAX_FORMATO = 32 * 1024 * 1024; // a layout is a few hundred KB

private:
    QStringList ficheros(const QString& cCarpeta) const;
    bool borrarCarpeta(const QString& cCarpeta) const;

    TPGconnection* oCon_;
    QString cCarpeta_;
};
