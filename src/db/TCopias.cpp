/*
 * Copies a schema's tables into a zip archive and loads such an archive back. The constructor
 * takes the tables of the schema's catalogue set that the server has, except the lock table.
 * Backup exports each of them into a fresh temporary folder inside one read-only snapshot, zips
 * the folder and moves the archive to cPath. Restore unzips the archive named after the schema in
 * cPath and keeps the data files of tables in the set. It then drops indexes and the histcobpag
 * trigger, imports the tables in one transaction and runs the schema check. version picks the
 * extensions and the exporter class, and create, which both Backup and Restore call first, applies
 * it.
 */
#include "db/TCopias.h"

#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "base/TRutas.h"
#include "base/TZip.h"
#include "db/TCacheSQLstruct.h"
#include "db/TCopyIn.h"
#include "db/TGestionEmpresas.h"
#include "db/TIniEmpresa.h"
#include "db/TMySQLExport.h"
#include "db/TMySQLserver.h"
#include "db/TPGconnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The lock table is left out of both the backup and the restore.
const QString kSyslock = QStringLiteral("syslock");

// Extensions that admite accepts in an archive: four per table for version 1, two for any other
// version.
QStringList extensiones(int version)
{
    return version == 1 ? QStringList{QStringLiteral(".bck"), QStringLiteral(".len"), QStringLiteral(".str"),
                                      QStringLiteral(".ind")}
                        : QStringList{QStringLiteral(".bck2"), QStringLiteral(".str2")};
}

} // namespace

TCopias::TCopias(TPGconnection* oCon) : oMySQL(oCon), cPath(QDir::homePath())
{
    if (oMySQL) {
        // aTables follows the catalogue's order and skips tables the server lacks, so a schema
        // missing a table still backs up the rest.
        const QStringList aServidor = TMySQLserver(oMySQL).GetTables();
        for (const TDefTabla& t : conjunto())
            if (t.nombreSQL() != kSyslock && aServidor.contains(t.nombreSQL()))
                aTables << t.nombreSQL();
    }
    create();
}

TCopias::~TCopias() = default;

const TDefTablas& TCopias::conjunto() const
{
    // The name is compared without case. A connection to the configuration schema gets the
    // configuration set; any other schema, or no connection, gets the company set.
    return oMySQL && oMySQL->cDatabase().compare(TCatalogo::ESQUEMA_CONFIG, Qt::CaseInsensitive) == 0
               ? TCatalogo::tablasConfiguracion()
               : TCatalogo::tablasEmpresa();
}

void TCopias::create()
{
    // Any version other than 1 takes the version 2 extensions.
    cExtZIP = version == 1 ? QStringLiteral(".pkz") : QStringLiteral(".pkz2");
    cExtBackup = version == 1 ? QStringLiteral(".bck") : QStringLiteral(".bck2");
}

QString TCopias::cArchivo() const
{
    // Without a connection this is only the extension.
    return (oMySQL ? oMySQL->cDatabase() : QString()) + cExtZIP;
}

void TCopias::setTemp(const QString& c)
{
    cTempPedido_ = c;
}

QString TCopias::cPathTemp() const
{
    // Empty before prepararTemp has run and after end.
    return oTemp_ ? oTemp_->path() : QString();
}

void TCopias::end()
{
    // Destroying the QTemporaryDir removes the folder with its files.
    oTemp_.reset();
}

void TCopias::label(const QString& c) const
{
    if (bLabel)
        bLabel(c);
}

bool TCopias::prepararTemp()
{
    // A fresh work folder each time, removed with everything in it afterwards.
    const QString cPadre = cTempPedido_.isEmpty() ? RUTADATOS() : cTempPedido_;
    // The parent folder is made first because the work folder is created inside it, and
    // QTemporaryDir replaces the XXXXXX part with unique characters.
    QDir().mkpath(cPadre);
    // Replacing oTemp_ removes any folder left by an earlier call.
    oTemp_ = std::make_unique<QTemporaryDir>(QDir(cPadre).filePath(QStringLiteral("tmpcopiabkz-XXXXXX")));
    return oTemp_->isValid();
}

bool TCopias::exportar(const QString& cTabla)
{
    // Version 1 uses TMySQLExport, any other version TMySQLExportJson; both write into the work
    // folder.
    std::unique_ptr<TMySQLExport> e = version == 1 ? std::make_unique<TMySQLExport>(oMySQL, cTabla)
                                                   : std::make_unique<TMySQLExportJson>(oMySQL, cTabla);
    e->cPath = cPathTemp();
    e->bLabel = bLabel;
    e->bMeter = bMeter;
    if (e->Export())
        return true;
    // The exporter's error is added to the connection's errors so it reaches textoErrores and the
    // message Backup shows.
    oMySQL->AddError(0, e->cError());
    return false;
}

bool TCopias::Backup()
{
    create();
    if (!oMySQL || !prepararTemp()) {
        MSGALERT(MSG_NO_CREADO + cArchivo(), TITULO_DEFECTO);
        return false;
    }
    // One snapshot for every table: what other terminals commit meanwhile
    // is either wholly in the copy or wholly out of it.
    const bool lPropia = !oMySQL->enTransaccion();
    oMySQL->BeginTrans();
    const qsizetype nErrores = oMySQL->aErrores().size();
    // SET TRANSACTION must come before any other statement of a transaction, so it is sent only
    // when this call opened the transaction. Inside a caller's transaction, that transaction's
    // isolation is used.
    bool lOk = !lPropia || oMySQL->exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    // The first table that fails stops the loop; later tables are not exported.
    for (const QString& t : std::as_const(aTables)) {
        if (!lOk)
            break;
        lOk = exportar(t);
    }
    // Taken before TerminarTrans so the failure message lists the errors of this backup.
    const QString cErrores = oMySQL->textoErrores();
    oMySQL->TerminarTrans(lOk, nErrores);

    const QString cZip = QDir(cPathTemp()).filePath(cArchivo());
    QString cError;
    if (lOk) {
        QStringList aFicheros;
        // Every file of the work folder goes into the zip, sorted by name.
        for (const QFileInfo& f : QDir(cPathTemp()).entryInfoList(QDir::Files, QDir::Name))
            aFicheros << f.absoluteFilePath();
        lOk = TZip::comprimir(cZip, aFicheros, &cError);
    }
    if (lOk) {
        // Copied beside its place first: an old copy is replaced only by a whole new one.
        WAITON(MSG_COPIANDO + cArchivo());
        const QString cDestino = QDir(cPath).filePath(cArchivo());
        const QString cParcial = cDestino + QStringLiteral(".parcial");
        // QFile::copy does not overwrite, so a .parcial left by an earlier run is removed first.
        // For the same reason, the old archive is removed just before the rename, which does not
        // overwrite either.
        QFile::remove(cParcial);
        lOk = QFile::copy(cZip, cParcial);
        if (lOk) {
            QFile::remove(cDestino);
            lOk = QFile::rename(cParcial, cDestino);
        }
        if (!lOk)
            QFile::remove(cParcial);
        WAITOFF();
    }
    // The work folder and the local zip in it are removed whatever the outcome.
    end();
    if (!lOk) {
        QString c = MSG_NO_CREADO + QDir(cPath).filePath(cArchivo());
        if (!cErrores.isEmpty())
            c += QStringLiteral("\r\n\r\n") + cErrores;
        MSGALERT(c, TITULO_DEFECTO);
        return false;
    }
    label(MSG_BACKUP_OK);
    return true;
}

bool TCopias::delConjunto(const QString& cTabla) const
{
    // The lock table counts as belonging to every set.
    if (cTabla == kSyslock)
        return true;
    // A name the catalogue does not know, or one that belongs to the other set, is refused.
    const TDefTabla* t = TCatalogo::tabla(cTabla);
    if (!t)
        return false;
    for (const TDefTabla& d : conjunto())
        if (d.nombreSQL() == t->nombreSQL())
            return true;
    return false;
}

bool TCopias::admite(const QString& cNombre, QString* cMotivo) const
{
    const QFileInfo f(cNombre);
    // For example, "Clientes.BCK2" with version 2 gives extension ".bck2" and table "clientes",
    // which is accepted. "a.b.bck2" gives "a.b", which the pattern refuses, and "notas.txt" fails
    // on its extension.
    const QString cExt = u'.' + f.suffix().toLower();
    const QString cTabla = f.completeBaseName().toLower();
    // The files of a backup are named after tables, with the format's
    // extensions. A table this version no longer has (an older backup) is
    // accepted here and left out of the restore.
    static const QRegularExpression rNombre(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!extensiones(version).contains(cExt) || !rNombre.match(cTabla).hasMatch()) {
        *cMotivo = MSG_FICHERO_AJENO + cNombre;
        return false;
    }
    return true;
}

bool TCopias::importar(const QString& cTabla, bool lExiste)
{
    if (!lExiste) {
        // A table of the catalogue missing here: the older format brings it
        // back (made from the catalogue, never from the archive's files).
        if (version != 1)
            return true;
        const TDefTabla* d = TCatalogo::tabla(cTabla);
        TMySQLserver s(oMySQL);
        // A table unknown to the catalogue, or one that cannot be created, fails the whole
        // restore.
        if (!d || !s.CreateTable(*d, cTabla))
            return false;
    }
    std::unique_ptr<TMySQLExport> e = version == 1 ? std::make_unique<TMySQLExport>(oMySQL, cTabla)
                                                   : std::make_unique<TMySQLExportJson>(oMySQL, cTabla);
    e->cPath = cPathTemp();
    e->bLabel = bLabel;
    e->bMeter = bMeter;
    return e->Import(true);
}

bool TCopias::Restore()
{
    create();
    // Cleared first so that an early failure does not leave the previous restore's list.
    aTablesTXT.clear();
    if (!oMySQL || !prepararTemp())
        return false;
    // The archive must be in cPath under the schema's name: schema "emp1" with version 2 looks for
    // emp1.pkz2.
    const QString cZip = QDir(cPath).filePath(cArchivo());
    if (!QFileInfo(cZip).isFile()) {
        MSGSTOP(MSG_NO_ENCUENTRA + cZip, TITULO_NO_DESCOMPRIME);
        end();
        return false;
    }
    QString cError;
    if (!TZip::extraer(cZip, cPathTemp(), &cError,
                       [this](const QString& n, QString* m) { return admite(n, m); })) {
        MSGSTOP(cError, TITULO_NO_DESCOMPRIME);
        end();
        return false;
    }
    // The data files, each one a table; a table was empty at backup time when
    // its data file holds no rows, and it is emptied too.
    for (const QFileInfo& f : QDir(cPathTemp()).entryInfoList(QDir::Files, QDir::Name)) {
        const QString t = f.completeBaseName().toLower();
        // Only the data file marks a table, so the .len, .str and .ind files of version 1 are not
        // listed as tables.
        if (u'.' + f.suffix().toLower() != cExtBackup || t == kSyslock)
            continue;
        // A table the set no longer has is logged and skipped instead of failing the restore.
        if (delConjunto(t))
            aTablesTXT << t;
        else
            LOGTXT(QStringLiteral("Restauración de ") + cArchivo() + QStringLiteral(": la tabla ") + t +
                   QStringLiteral(" ya no existe en esta versión y no se restaura"));
    }
    aTablesTXT.sort();
    // Only a technician who answers yes is asked table by table. Refusing every table restores
    // nothing but still drops the indexes.
    if (lTecnico && MSGNOYES(MSG_SELECCIONAR, TITULO_DEFECTO)) {
        QStringList a;
        for (const QString& t : std::as_const(aTablesTXT))
            if (MSGNOYES(MSG_RESTAURAR_TABLA + t, TITULO_DEFECTO))
                a << t;
        aTablesTXT = a;
    }

    const QString cEsquema = oMySQL->cDatabase();
    // The server's tables are read once, before anything is dropped, to tell importar whether each
    // table exists.
    const QStringList aServidor = TMySQLserver(oMySQL).GetTables();
    WAITON(MSG_BORRANDO);
    oMySQL->BeginTrans();
    const qsizetype nErrores = oMySQL->aErrores().size();
    // Indexes and the trigger go inside the transaction: a restore that
    // fails gives them back with the data.
    bool lOk = true;
    // Every index of every table in the set is dropped, with IF EXISTS covering absent ones; after
    // the first failure no further drop is sent.
    for (const TDefTabla& t : conjunto())
        for (const TDefIndice& i : t.aIndices)
            lOk = lOk && oMySQL->exec(QStringLiteral("DROP INDEX IF EXISTS ") + TABLASQL(cEsquema, i.nombreSQL()));
    if (lOk && aServidor.contains(QStringLiteral("histcobpag")))
        lOk = oMySQL->exec(QStringLiteral("DROP TRIGGER IF EXISTS act_histcobpag ON ") +
                           TABLASQL(cEsquema, QStringLiteral("histcobpag")));
    WAITOFF();
    for (const QString& t : std::as_const(aTablesTXT)) {
        if (!lOk)
            break;
        lOk = importar(t, aServidor.contains(t));
    }
    const QString cErrores = oMySQL->textoErrores();
    // Unlike in Backup, the result of TerminarTrans decides success, so a failed commit is
    // reported.
    lOk = oMySQL->TerminarTrans(lOk, nErrores);
    end();
    if (!lOk) {
        MSGSTOP(MSG_RESTORE_MAL + QStringLiteral("\r\n\r\n") + cErrores, TITULO_ATENCION);
        return false;
    }
    // The cached structure is emptied after the commit, since tables may have been created and
    // indexes dropped.
    TCacheSQLstruct::vaciar();
    WAITON(MSG_CREANDO);
    bool lCheck = true;
    // A caller's check replaces the default. Otherwise the address of the set that conjunto
    // returns tells configuration from company.
    if (bCheckEsquema) {
        lCheck = bCheckEsquema();
    } else if (&conjunto() == &TCatalogo::tablasConfiguracion()) {
        TIniEmpresa ini(oMySQL, cEsquema, TCatalogo::tablasConfiguracion(), true);
        lCheck = ini.checkEmpresa();
    } else {
        lCheck = TGestionEmpresas::iniEmpresa(oMySQL, cEsquema, true)->checkEmpresa();
    }
    WAITOFF();
    // A check that failed has shown what failed; the data is restored all the same.
    if (lCheck)
        MSGINFO(MSG_RESTORE_OK, TITULO_RESULTADO);
    // True once the data has committed, whatever the check gave.
    return true;
}
