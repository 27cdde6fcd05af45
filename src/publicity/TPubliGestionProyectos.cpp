/*
 * Builds the four publicity folder paths under a base folder and creates the ones that are
 * missing. It also keeps the current project's name together with the names of its project file
 * and its capture.
 */
#include "publicity/TPubliGestionProyectos.h"

#include "base/TInterfaz.h"
#include "base/TRutas.h"

#include <QDir>

TPubliGestionProyectos::TPubliGestionProyectos(const QString& cBase) : cBase_(cBase)
{
    // Fills the two derived names from the default name, so the getters return complete names
    // before any other call.
    setFilesName(cNameFile);
}

bool TPubliGestionProyectos::checkPaths()
{
    // An empty base falls back to the data folder, and a slash is added when missing, so
    // "C:/datos" and "C:/datos/" give the same paths.
    QString cBase = cBase_.isEmpty() ? RUTADATOS() : cBase_;
    if (!cBase.endsWith(u'/'))
        cBase += u'/';
    cPathPubliRaiz = cBase + cCarpetaRaiz + u'/';
    cPathImagenes = cPathPubliRaiz + cCarpetaImagenes + u'/';
    cPathProyectos = cPathPubliRaiz + cCarpetaProyectos + u'/';
    cPathVisor = cPathPubliRaiz + cCarpetaVisor + u'/';
    // QDir::mkdir makes one level only, so the root must be created before its three subfolders;
    // the list is in that order for this reason.
    for (const QString& c : {cPathPubliRaiz, cPathImagenes, cPathProyectos, cPathVisor})
        if (!QDir(c).exists() && !QDir().mkdir(c))
            return false;
    return true;
}

bool TPubliGestionProyectos::create()
{
    const bool lOk = checkPaths();
    if (!lOk)
        MSGSTOP(MSG_ERROR_CARPETAS, TITULO_ERROR_CARPETAS);
    return lOk;
}

void TPubliGestionProyectos::setFilesName(const QString& cName, const QString& cExtension)
{
    cNameFile = cName;
    cNameFilePubli = cName + cExtension;
    cNameFilePng = cName + QStringLiteral(".png");
}
