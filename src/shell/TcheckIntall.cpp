/*
 * Installs what start-up finds in two folders under the data folder: run does the fonts first,
 * then the layouts. Fonts are copied into cCarpetaFuentesDestino and fc-cache is run over that
 * folder. Only when fc-cache succeeds are the sources deleted, bFuenteInstalada told of each copy
 * and the folder removed. Each layout file is checked by the report engine and then written into
 * informes inside a transaction that holds a named lock; the file is deleted only after its
 * commit. A folder is removed only when it is already empty, so anything that failed stays, and
 * both steps alert when a folder stays.
 */
#include "shell/TcheckIntall.h"

#include "reports/TDisenoInforme.h"
#include "reports/TInformeSQL.h"

#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "base/TProcesoHijo.h"
#include "base/TRutas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// Empty unless set elsewhere; instalarFuentes tests it before each call.
std::function<void(const QString&)> TcheckIntall::bFuenteInstalada;

namespace {

// Lengths the title and the row name are cut to before they are written, so the UPDATE looks for
// the same title an INSERT would store.
constexpr int kTitulo = 70; // informes.titulo
constexpr int kNombre = 20; // informes.nombre

QString carpetaReal(const QString& base, const QString& nombre)
{
    return BUSCARFICHERO(base, nombre);
}

} // namespace

// An empty cCarpeta falls back to RUTADATOS(); the font destination can be changed before run.
TcheckIntall::TcheckIntall(TPGconnection* oConConfig, const QString& cCarpeta)
    : oCon_(oConConfig), cCarpeta_(cCarpeta.isEmpty() ? RUTADATOS() : cCarpeta)
{
    cCarpetaFuentesDestino =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
}

void TcheckIntall::run()
{
    instalarFuentes();
    instalarFormatos();
}

QStringList TcheckIntall::ficheros(const QString& cCarpeta) const
{
    QStringList a;
    // QDir::Files lists no subfolders, so a file inside a subfolder is never installed and keeps
    // its folder from being removed.
    const QFileInfoList l = QDir(cCarpeta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& f : l)
        if (!f.isSymLink() && f.isFile())
            a << f.absoluteFilePath();
    return a;
}

bool TcheckIntall::borrarCarpeta(const QString& cCarpeta) const
{
    // Only an empty folder goes: whatever is still inside was not installed.
    return QDir().rmdir(cCarpeta);
}

bool TcheckIntall::instalarFuentes()
{
    const QString cCarpeta = carpetaReal(cCarpeta_, CARPETA_FUENTES);
    const QFileInfo fi(cCarpeta);
    // A missing folder, or one that is a symbolic link, means there is nothing to install: true.
    if (!fi.isDir() || fi.isSymLink())
        return true;
    // A value holding "/" is taken as a path as it stands; otherwise the tool is looked up on the
    // PATH.
    const QString cTool = cFcCache.contains(u'/') ? cFcCache : QStandardPaths::findExecutable(cFcCache);
    // Without the tool nothing is copied, so the folder stays whole for the next start.
    if (cTool.isEmpty() || !QFileInfo(cTool).isExecutable()) {
        MSGALERT(MSG_SIN_FONTREG, TITULO_ATENCION);
        return false;
    }
    WAITON(WAIT_FUENTES);
    QDir().mkpath(cCarpetaFuentesDestino);
    QStringList aCopiados;
    QStringList aOrigen;
    for (const QString& f : ficheros(cCarpeta)) {
        const QString cDestino = QDir(cCarpetaFuentesDestino).filePath(QFileInfo(f).fileName());
        // QFile::copy will not overwrite, so an older copy of the same font is removed first.
        QFile::remove(cDestino);
        if (QFile::copy(f, cDestino)) {
            QFile::setPermissions(cDestino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            aCopiados << cDestino;
            aOrigen << f;
        } else {
            LOGTXT(QStringLiteral("No se ha podido copiar la tipografía ") + f);
        }
    }
    // -f rebuilds the cache for the destination folder, with a two-minute limit.
    TProcesoHijo p(cTool, {QStringLiteral("-f"), cCarpetaFuentesDestino});
    p.nTimeoutMs = 120000;
    const bool lCache = p.ejecutar() && p.nCodigo == 0;
    WAITOFF();
    // The copies stay in the destination and the sources stay too, so the next start copies them
    // again.
    if (!lCache) {
        LOGTXT(QStringLiteral("fc-cache ha fallado: ") + p.cError + QString::fromLocal8Bit(p.cErrores));
        return false; // the fonts stay for the next start
    }
    // aCopiados and aOrigen are filled together: entry i of one is the copy of entry i of the
    // other, so each source is deleted only once its copy is cached.
    for (int i = 0; i < aCopiados.size(); ++i) {
        if (bFuenteInstalada)
            bFuenteInstalada(aCopiados[i]);
        aInstalados << aCopiados[i];
        QFile::remove(aOrigen[i]);
    }
    // Fails when a font that could not be copied is still inside.
    if (!borrarCarpeta(cCarpeta)) {
        MSGALERT(MSG_BORRAR_FUENTES, TITULO_ATENCION);
        return false;
    }
    return true;
}

QString TcheckIntall::nombreFormato(const QString& cFichero)
{
    const QString n = QFileInfo(cFichero).fileName().toLower();
    const qsizetype i = n.indexOf(u'_');
    // "factura_ventas.rpt" gives "factura"; "ticket.rpt", having no "_", gives "ticket.rpt",
    // extension included.
    return i < 0 ? n : n.left(i);
}

QString TcheckIntall::nombreFormato(const QString& cFichero, const QString& cTitulo)
{
    const QString n = QFileInfo(cFichero).fileName().toLower();
    const QString cCola = TInformeSQL::getNameFileExport(QString(), cTitulo, esEtiqueta(cFichero)).toLower();
    // Only a non-blank title whose export tail ends the name, with something before it, cuts the
    // tail off; a name equal to the tail falls back.
    if (!cTitulo.trimmed().isEmpty() && n.size() > cCola.size() && n.endsWith(cCola))
        return n.left(n.size() - cCola.size());
    return nombreFormato(cFichero);
}

bool TcheckIntall::esEtiqueta(const QString& cFichero)
{
    // The suffix follows the last dot: "a.b.LBL" counts as a label.
    return QFileInfo(cFichero).suffix().toLower() == u"lbl";
}

QString TcheckIntall::tituloFormato(const QByteArray& bytes)
{
    TIni ini;
    ini.fromBytes(bytes);
    return ini.leerTexto(QStringLiteral("UserSection"), QStringLiteral("TITULO")).trimmed();
}

bool TcheckIntall::instalarFormato(const QString& cFichero, QString* cError)
{
    // Stores the message only when a pointer was given, and always yields false.
    auto fallo = [cError](const QString& t) {
        if (cError)
            *cError = t;
        return false;
    };
    if (!oCon_ || !oCon_->lConnect())
        return fallo(QStringLiteral("No hay conexión con el servidor"));
    QFile f(cFichero);
    // The size is checked before anything is read, so an oversized file is never loaded into
    // memory.
    if (f.size() > MAX_FORMATO)
        return fallo(QStringLiteral("El formato es demasiado grande: ") + QFileInfo(cFichero).fileName());
    if (!f.open(QIODevice::ReadOnly))
        return fallo(QStringLiteral("No se puede leer ") + cFichero);
    const QByteArray bytes = f.readAll();
    f.close();
    // A layout the report engine cannot read would only fail when printed:
    // it stays in the folder with the reason in the log.
    QString cMalo;
    // Checked before the transaction, so a bad file never touches the table.
    if (!TDisenoInforme::leer(bytes, &cMalo))
        return fallo(QStringLiteral("Formato no válido: ") + cMalo);
    const QString cTitulo = tituloFormato(bytes).left(kTitulo);

    // Two terminals installing the same layout must not add it twice.
    oCon_->BeginTrans();
    // Waits up to 30 s for the lock; without it the transaction is rolled back.
    if (!oCon_->bloquearClave(QStringLiteral("informes:instalar"), 30000)) {
        oCon_->RollBack();
        return fallo(QStringLiteral("La tabla de formatos está ocupada"));
    }
    bool lOk = false;
    long long nFilas = 0;
    QString cFallo;
    // With a title the row holding it is updated first; zero rows affected means no such row, and
    // only then is one added.
    if (!cTitulo.isEmpty()) {
        TQuery q(oCon_);
        lOk = q.Query(QStringLiteral("UPDATE informes SET informe = $1 WHERE titulo = $2"),
                      {TValor(bytes), TValor(cTitulo)});
        nFilas = q.nRowsAffected();
        cFallo = q.cError();
    }
    // A failed UPDATE leaves lOk false, so no INSERT is tried and the error reported is the
    // UPDATE's.
    if (cTitulo.isEmpty() || (lOk && nFilas == 0)) {
        lOk = oCon_->exec(
            QStringLiteral("INSERT INTO informes (nombre, letiqueta, titulo, informe) VALUES ($1, $2, $3, $4)"),
            {TValor(nombreFormato(cFichero, cTitulo).left(kNombre)), TValor(esEtiqueta(cFichero)), TValor(cTitulo),
             TValor(bytes)});
        cFallo = oCon_->query().cError();
    }
    if (!lOk) {
        oCon_->RollBack();
        return fallo(cFallo);
    }
    // A failed commit returns false; the file is not deleted.
    if (!oCon_->EndTrans())
        return fallo(QStringLiteral("No se ha podido guardar el formato ") + QFileInfo(cFichero).fileName());
    return true;
}

bool TcheckIntall::instalarFormatos()
{
    const QString cCarpeta = carpetaReal(cCarpeta_, CARPETA_FORMATOS);
    const QFileInfo fi(cCarpeta);
    if (!fi.isDir() || fi.isSymLink())
        return true;
    WAITON(WAIT_FORMATOS);
    bool lTodo = true;
    // One failed file does not stop the rest; it is logged and stays.
    for (const QString& f : ficheros(cCarpeta)) {
        QString cError;
        if (instalarFormato(f, &cError)) {
            LOGTXT(QStringLiteral("Formato instalado: ") + QFileInfo(f).fileName());
            aInstalados << f;
            QFile::remove(f);
        } else {
            lTodo = false;
            LOGTXT(QStringLiteral("Formato no instalado: ") + QFileInfo(f).fileName() + QStringLiteral(": ") + cError);
        }
    }
    WAITOFF();
    // After any failure the folder is not even tried, and the alert is shown in both cases.
    if (!lTodo || !borrarCarpeta(cCarpeta)) {
        MSGALERT(MSG_BORRAR_FORMATOS, TITULO_ATENCION);
        return false;
    }
    return true;
}
