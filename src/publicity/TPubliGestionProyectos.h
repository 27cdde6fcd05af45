#pragma once
// The folders of the customer-display publicity and the names of the project
// being worked on. Everything lives under "publi-zorv" in the data folder:
// "publi-images" (pictures to place), "publi-proyectos" (every project) and
// "publi-visor" (the projects published to the display and their captures).
#include <QString>

class TPubliGestionProyectos {
public:
    // cBase: the folder that holds "publi-zorv" (the data folder when empty).
    explicit TPubliGestionProyectos(const QString& cBase = QString());

    QString cCarpetaRaiz = QStringLiteral("publi-zorv");
    QString cCarpetaImagenes = QStringLiteral("publi-images");
    QString cCarpetaProyectos = QStringLiteral("publi-proyectos");
    QString cCarpetaVisor = QStringLiteral("publi-visor");

    QString cPathPubliRaiz;
    QString cPathImagenes;
    QString cPathProyectos;
    QString cPathVisor;

    QString cNameFile = QStringLiteral("Proyecto Sin Titulo");
    QString cNameFilePubli;
    QString cNameFilePng;

    // Sets the paths (each ending in "/") and creates the missing folders in
    // order: root, pictures, projects, display; false at the first one that
    // cannot be created.
    bool checkPaths();
    // checkPaths, telling the user once when it fails; the work goes on.
    bool create();

    // cExtension: that of the project's file as it stands (".PUBLI" ...).
    void setFilesName(const QString& cName, const QString& cExtension = EXTENSION);

    QString getDirProyectos() const { return cPathProyectos; }
    QString getDirImagenes() const { return cPathImagenes; }
    QString getDirVisor() const { return cPathVisor; }
    QString getNameFile() const { return cNameFile; }
    QString getNameFilePubli() const { return cNameFilePubli; }
    QString getNameFilePng() const { return cNameFilePng; }

    inline static const QString EXTENSION = QStringLiteral(".publi");
    inline static const QString MSG_ERROR_CARPETAS =
        QStringLiteral("Error general al comprobar carpetas de la aplicación");
    inline static const QString TITULO_ERROR_CARPETAS = QStringLiteral("Llame al Dpto. Técnico");

private:
    QString cBase_;
};
