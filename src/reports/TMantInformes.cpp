/*
 * Moves report layouts between the informes table and files on disk. It can list the table's rows,
 * export one or all rows to a chosen folder, import a single file or a folder, store a new file
 * under a given title, delete by id, and rewrite old layout text in place. Database work goes
 * through the connection given at construction: with none, the lookups answer empty and the rest
 * answer false or -1. Imports and guardarNuevo first require puedeImportar and a layout that
 * TDisenoInforme::leer accepts. On import, the title (at most 70 characters) identifies the
 * layout: a row with that title is updated, otherwise a row is inserted with a name taken from the
 * file name.
 */
#include "reports/TMantInformes.h"

#include "base/TCodec1252.h"
#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "reports/TDefinicionInforme.h"
#include "reports/TDisenoInforme.h"
#include "reports/TEntornoInformes.h"
#include "reports/TInformeSQL.h"
#include "reports/TLlabel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

// Used only in messages. SQL values are always passed as bound parameters.
QString entreComillas(const QString& c)
{
    return u'\'' + c + u'\'';
}

} // namespace

TMantInformes::TMantInformes(TPGconnection* oConfig) : oCon(oConfig) {}

bool TMantInformes::puedeImportar()
{
    const TEntornoInformes& e = ENTORNOINFORMES();
    // With no administrator callback, only technician mode allows imports.
    return e.lTecnico || (e.bAdministrador && e.bAdministrador());
}

// The last four characters are dropped as the extension, then the text before the first "_" is
// kept. "Fac_cli.lst" gives "fac", "ticket.lbl" gives "ticket", and a name shorter than four
// characters gives "".
QString TMantInformes::tipoDeFichero(const QString& cFichero)
{
    const QString cNombre = QFileInfo(cFichero).fileName();
    QString c = cNombre.left(qMax(0, int(cNombre.size()) - 4)).toLower();
    const int n = int(c.indexOf(u'_'));
    return n >= 0 ? c.left(n) : c;
}

// The extension is compared without regard to case.
bool TMantInformes::esEtiqueta(const QString& cFichero)
{
    return QFileInfo(cFichero).suffix().toLower() == u"lbl";
}

// The bytes are parsed in memory as an ini file, with no file on disk.
QString TMantInformes::tituloDe(const QByteArray& bytes)
{
    TIni ini;
    ini.fromBytes(bytes);
    return ini.leerTexto(TLlabel::SECCION, QStringLiteral("TITULO")).trimmed();
}

QStringList TMantInformes::ficherosImportables(const QString& cCarpeta)
{
    QStringList a;
    // The wide pattern is narrowed below to .lst or .lbl in any case. A file is also needed to
    // contain "_", and the list comes out sorted by name.
    const QStringList aTodos = QDir(cCarpeta).entryList({QStringLiteral("*.l??")}, QDir::Files, QDir::Name);
    for (const QString& c : aTodos) {
        const QString cExt = c.right(4).toUpper();
        if ((cExt == u".LST" || cExt == u".LBL") && c.contains(u'_'))
            a << QDir(cCarpeta).filePath(c);
    }
    return a;
}

QList<TFilaMantInforme> TMantInformes::loadInformes() const
{
    QList<TFilaMantInforme> a;
    // A missing connection or a failed query gives an empty list.
    if (!oCon || !oCon->exec(QStringLiteral("select id, nombre, letiqueta, titulo, cliente\nFROM informes ORDER BY id")))
        return a;
    const TQuery& q = oCon->query();
    // Columns are read by position, in the order of the select.
    for (int i = 0; i < q.nRows(); ++i)
        a.append({q.valor(i, 0).toDecimal().toLongLong(), q.valor(i, 1).toTexto().trimmed(), q.valor(i, 2).toLogico(),
                  q.valor(i, 3).toTexto().trimmed(), q.valor(i, 4).toTexto().trimmed()});
    return a;
}

bool TMantInformes::escribir(const QString& cCarpeta, const QString& cNombre, const QByteArray& bytes, QString* cFull) const
{
    // The name comes from the stored row: it must stay a file of the chosen folder.
    const QString cFichero = QDir(cCarpeta).filePath(cNombre);
    *cFull = cFichero;
    // cFull is set before the checks, so the caller can name the file even when it is refused. It
    // must not be null. A name with a separator, or one that resolves outside the folder, is
    // refused.
    if (cNombre.contains(u'/') || cNombre.contains(u'\\') || !DENTRODE(cCarpeta, cFichero)) {
        MSGSTOP(QStringLiteral("Nombre de fichero no válido: ") + cNombre, QStringLiteral("Error"));
        return false;
    }
    // QSaveFile writes aside and replaces the file only on commit, so a failed write leaves any
    // earlier file as it was.
    QSaveFile f(cFichero);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        MSGSTOP(QStringLiteral("No se puede grabar ") + cFichero, QStringLiteral("Error"));
        return false;
    }
    return true;
}

bool TMantInformes::exportaInforme(long long id, const QString& cCarpeta) const
{
    // A missing id is reported with the same message as a failed query.
    if (!oCon || !oCon->exec(QStringLiteral("Select nombre,letiqueta,informe,titulo FROM informes WHERE id=$1"), {TValor(id)}) ||
        oCon->query().nRows() == 0) {
        MSGINFO(QStringLiteral("Error buscando ") + QString::number(id));
        return false;
    }
    const TQuery& q = oCon->query();
    // The file name is built from the row's name, title and label flag.
    const QString cNombre =
        TInformeSQL::getNameFileExport(q.valor(0, 0).toTexto(), q.valor(0, 3).toTexto(), q.valor(0, 1).toLogico());
    QString cFull;
    if (!escribir(cCarpeta, cNombre, q.valor(0, 2).toBytes(), &cFull))
        return false;
    MSGINFO(MSG_EXPORTADO + cFull);
    return true;
}

int TMantInformes::exportaTodos(const QString& cCarpeta) const
{
    // -1 signals a failed query or a failed write. 0 means the table is empty.
    if (!oCon || !oCon->exec(QStringLiteral("Select id,nombre,letiqueta,informe, titulo FROM informes ORDER BY id")))
        return -1;
    const TQuery& q = oCon->query();
    if (q.nRows() == 0) {
        MSGINFO(MSG_SIN_INFORMES);
        return 0;
    }
    // The loop stops at the first file that cannot be written, returning -1. Files already written
    // stay on disk.
    for (int i = 0; i < q.nRows(); ++i) {
        const QString cNombre =
            TInformeSQL::getNameFileExport(q.valor(i, 1).toTexto(), q.valor(i, 4).toTexto(), q.valor(i, 2).toLogico());
        QString cFull;
        if (!escribir(cCarpeta, cNombre, q.valor(i, 3).toBytes(), &cFull))
            return -1;
    }
    MSGINFO(MSG_EXPORTADOS);
    // On success, the count of files written.
    return q.nRows();
}

bool TMantInformes::importaInforme(const QString& cFichero, bool lSilencioso, QString* cError) const
{
    // cError is always filled, but the message is shown only when not silent.
    auto rechazo = [&](const QString& c) {
        if (cError)
            *cError = c;
        if (!lSilencioso)
            MSGSTOP(c, TITULO_ATENCION);
        return false;
    };
    if (!puedeImportar())
        return rechazo(MSG_SIN_PERMISO_IMPORTAR);
    QFile f(cFichero);
    if (!f.open(QIODevice::ReadOnly))
        return rechazo(QStringLiteral("No se puede leer ") + cFichero);
    // The size is checked before readAll, so an oversized file is never loaded.
    if (f.size() > TAMANO_MAXIMO)
        return rechazo(QStringLiteral("Fichero demasiado grande para ser un informe: ") + cFichero);
    const QByteArray bytes = f.readAll();
    // Only a layout the engine can read is stored.
    QString cFallo;
    // The failure text from the parser is added below the file name.
    if (!TDisenoInforme::leer(bytes, &cFallo))
        return rechazo(TDisenoInforme::ERROR_FORMATO + QStringLiteral(": ") + QFileInfo(cFichero).fileName() +
                       QStringLiteral("\r\n") + cFallo);
    if (!oCon)
        return false;

    // The same 70-character cut as the insert, so the lookup finds rows stored this way.
    const QString cTitulo = tituloDe(bytes).left(70);
    const QString T = entreComillas(cTitulo);
    if (!oCon->exec(QStringLiteral("SELECT titulo from informes where titulo=$1"), {TValor(cTitulo)}))
        return false;
    if (oCon->query().nRows() > 0) {
        // In silent mode, an existing layout is overwritten without asking.
        if (!lSilencioso &&
            !MSGNOYES(QStringLiteral("Informe: ") + T + QStringLiteral(" Ya existe\r\n¿Desea sobreescribirlo?"), TITULO_DECIDA))
            return false;
        // The title is the layout's identity: every row bearing it takes the file.
        if (!oCon->exec(QStringLiteral("UPDATE informes SET informe=$1 WHERE titulo=$2"), {TValor(bytes), TValor(cTitulo)}))
            return false;
        if (!lSilencioso)
            MSGINFO(T + QStringLiteral("\r\n") + MSG_ACTUALIZADO, TITULO_ATENCION);
        return true;
    }
    // The name is the file's kind cut to 20 characters. The label flag comes from the extension.
    if (!oCon->exec(QStringLiteral("INSERT INTO informes (nombre,letiqueta,titulo,informe) VALUES ($1,$2,$3,$4)"),
                    {TValor(tipoDeFichero(cFichero).trimmed().left(20)), TValor(esEtiqueta(cFichero)), TValor(cTitulo),
                     TValor(bytes)}))
        return false;
    if (!lSilencioso)
        MSGINFO(T + QStringLiteral("\r\n") + MSG_ALTA, TITULO_ATENCION);
    return true;
}

int TMantInformes::importaTodos(const QString& cCarpeta) const
{
    // Without permission, nothing is read and 0 is returned.
    if (!puedeImportar()) {
        MSGSTOP(MSG_SIN_PERMISO_IMPORTAR, TITULO_ATENCION);
        return 0;
    }
    // The files are read where they are, under their own names: the kind is
    // the part of the name before the first "_".
    int n = 0;
    QStringList aRechazos;
    for (const QString& c : ficherosImportables(cCarpeta)) {
        QString cError;
        // Each file is imported silently. Refused files are listed by name in the final message,
        // each with only the first line of its error.
        if (importaInforme(c, true, &cError))
            ++n;
        else
            aRechazos << QFileInfo(c).fileName() + (cError.isEmpty() ? QString() : QStringLiteral(": ") + cError.section(u'\r', 0, 0));
    }
    QString cMsg = QStringLiteral("Importados correctamente ") + QString::number(n) + QStringLiteral(" informes");
    if (!aRechazos.isEmpty())
        cMsg += QStringLiteral("\r\n\r\nNo importados:\r\n") + aRechazos.join(QStringLiteral("\r\n"));
    MSGINFO(cMsg, TITULO_ATENCION);
    return n;
}

bool TMantInformes::borrar(long long id) const
{
    // True only when the delete ran. Deleting an id that does not exist still counts as done.
    return oCon && oCon->exec(QStringLiteral("DELETE FROM informes WHERE id=$1"), {TValor(id)});
}

bool TMantInformes::guardarNuevo(const QString& cFichero, const QString& cNombre, const QString& cTitulo, bool lEtiqueta,
                                 const QString& cCliente, QString* cError) const
{
    // Fills cError only. This method shows no messages itself.
    auto fallo = [&](const QString& c) {
        if (cError)
            *cError = c;
        return false;
    };
    // Storing a file from disk brings a layout in just as an import does.
    if (!puedeImportar())
        return fallo(MSG_SIN_PERMISO_IMPORTAR);
    QFile f(cFichero);
    // A file over the size limit is reported the same way as one that cannot be opened.
    if (!f.open(QIODevice::ReadOnly) || f.size() > TAMANO_MAXIMO)
        return fallo(QStringLiteral("No se puede leer ") + cFichero);
    QString cFallo;
    // The layout is validated before the file is touched, since the title is written into it
    // below.
    if (!TDisenoInforme::leer(f.readAll(), &cFallo))
        return fallo(TDisenoInforme::ERROR_FORMATO + QStringLiteral("\r\n") + cFallo);
    // Closed before TDefinicionInforme reads and rewrites the same file.
    f.close();
    TDefinicionInforme d;
    if (!d.leer(cFichero))
        return fallo(QStringLiteral("No se puede leer ") + cFichero);
    // The given title replaces the file's TITULO, so the stored layout and its row agree.
    d.setValor(QStringLiteral("TITULO"), cTitulo.trimmed());
    if (!d.grabar(cFichero, &cFallo))
        return fallo(cFallo);
    // Read again after the rewrite, so the stored bytes include the new title.
    QFile g(cFichero);
    if (!g.open(QIODevice::ReadOnly))
        return fallo(QStringLiteral("No se puede leer ") + cFichero);
    const QByteArray bytes = g.readAll();
    // The name is lowercased and cut to 20 characters, the title to 70 and the client to 20.
    if (!oCon || !oCon->exec(QStringLiteral("INSERT INTO informes (nombre,letiqueta,titulo,informe,cliente) VALUES ($1,$2,$3,$4,$5)"),
                             {TValor(cNombre.trimmed().toLower().left(20)), TValor(lEtiqueta), TValor(cTitulo.trimmed().left(70)),
                              TValor(bytes), TValor(cCliente.trimmed().left(20))}))
        return fallo(QStringLiteral("No se pudo grabar el informe"));
    return true;
}

QString TMantInformes::CONVERTIRTEXTO(const QString& cTexto, const QStringList& aTablas)
{
    QString t = cTexto;
    // Specific field renames go before the general prefixes, which would otherwise rewrite their
    // start first.
    t.replace(QStringLiteral("faccli.....c_serie"), QStringLiteral("faccli.....c_seriefac"));
    t.replace(QStringLiteral("faccli.....c_numfaccl"), QStringLiteral("faccli.....c_numfac"));
    // Must come before the next line, which rewrites every "PUBLICAS....." prefix.
    t.replace(QStringLiteral("PUBLICAS.....R.Social"), QStringLiteral("PUBLICAS.....rsocial"));
    t.replace(QStringLiteral("PUBLICAS....."), QStringLiteral("OMEM_PUBLICAS."));
    t.replace(QStringLiteral("BLOQUE.....oPublic_"), QStringLiteral("OMEM_PICTURES."));
    // "aDef.3...." becomes "OMEM_ADEF.3_", the start of getTextoAdef's field name. "aDef.1...."
    // does not match inside "aDef.10....", since a "0" follows the "1" there.
    for (int n = 1; n <= 30; ++n)
        t.replace(QStringLiteral("aDef.") + QString::number(n) + QStringLiteral("...."),
                  QStringLiteral("OMEM_ADEF.") + QString::number(n) + u'_');
    QStringList aNombres;
    // Names are trimmed and lowercased, and duplicates and empty names are dropped. Any name
    // starting with "lineasdoc" maps to "lfaccli".
    for (const QString& c : aTablas) {
        QString n = c.trimmed().toLower();
        if (n.startsWith(QStringLiteral("lineasdoc")))
            n = QStringLiteral("lfaccli");
        if (!n.isEmpty() && !aNombres.contains(n))
            aNombres << n;
    }
    // Longest first, so "albcli" is not taken inside "lalbcli".
    std::stable_sort(aNombres.begin(), aNombres.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& n : aNombres)
        t.replace(n + QStringLiteral(".....c_"), QStringLiteral("OMEMQUERY."));
    // Collapses an "l" left in front of OMEMQUERY, as when "lxxx" is missing from the list but
    // "xxx" is present.
    t.replace(QStringLiteral("lOMEMQUERY."), QStringLiteral("OMEMQUERY."));
    t.replace(QStringLiteral("temp1.....c_"), QStringLiteral("OMEMQUERY."));
    t.replace(QStringLiteral("Drawing(Left$(ProjectPath$(),1)+\":\\vantora\\configur\\\"+OMEM_PUBLICAS.Nomlogo)"),
              QStringLiteral("Drawing (OMEM_PUBLICAS.fullnamelogo)"));
    return t;
}

bool TMantInformes::convertir(const QString& cFichero)
{
    QFile f(cFichero);
    if (!f.open(QIODevice::ReadOnly)) {
        MSGSTOP(QStringLiteral("No se puede leer ") + cFichero, QStringLiteral("Error"));
        return false;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    WAITON(QStringLiteral("Convirtiendo el informe"));
    QStringList aTablas;
    // Every catalog table name is a candidate prefix to rewrite.
    for (const TDefTabla& t : TCatalogo::todas())
        aTablas << t.cNombre;
    // The default for DETEXTOFICHERO, which reports through the pointer the encoding it read with,
    // so the file is written back the same way.
    TCodificacion cod = TCodificacion::Windows1252;
    const QString cNuevo = CONVERTIRTEXTO(DETEXTOFICHERO(bytes, &cod), aTablas);
    WAITOFF();
    // Nothing is written unless the user confirms.
    if (!MSGYESNO(MSG_CONVERTIDO + QStringLiteral("\r\n") + cFichero))
        return false;
    // Written in the encoding it was read in.
    const QByteArray nuevo = ATEXTOFICHERO(cNuevo, cod);
    // Committed only after a full write, so a failure keeps the original file.
    QSaveFile s(cFichero);
    if (!s.open(QIODevice::WriteOnly) || s.write(nuevo) != nuevo.size() || !s.commit()) {
        MSGSTOP(QStringLiteral("No se puede grabar ") + cFichero, QStringLiteral("Error"));
        return false;
    }
    return true;
}
