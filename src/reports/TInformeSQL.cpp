/*
 * Runs the stored layouts of one report kind. The constructor prepares owner-only cache and temp
 * folders under the data folder and reads the kind's layouts from table informes in title order. A
 * run resolves a position; loadInforme then writes that layout into the cache, reusing a cached
 * file only while its SHA-256 equals the stored one, and has the TLlabel create it. The layout
 * runs directly on a printer or through the print dialog, which repeats it once per copy with the
 * copy number in the header data set. Technicians can also design, edit or export a layout, and
 * saveDiskToSQL writes the cached file back to its row.
 */
#include "reports/TInformeSQL.h"

#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TMarrayDataSet.h"
#include "db/TPGconnection.h"
#include "reports/TBackendInformes.h"
#include "reports/TEntornoInformes.h"
#include "reports/TMotorInforme.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Creates the folder and any parents, then limits it to its owner; the path is returned unchanged.
QString carpetaPrivada(const QString& cRuta)
{
    QDir().mkpath(cRuta);
    QFile::setPermissions(cRuta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return cRuta;
}

TPGconnection* config()
{
    return ENTORNOINFORMES().oConfig;
}

bool tecnico()
{
    return ENTORNOINFORMES().lTecnico;
}

} // namespace

TInformeSQL::TInformeSQL(const QString& cKind, TPadrePrompts* oParent, const QList<QPair<int, TValor>>& aParams)
    : cNameLst(cKind), oLL(oParent)
{
    cPath = RUTADATOS() + u'/';
    cPathDiskCache = carpetaPrivada(RUTADATOS(QStringLiteral("cache\\")));
    cPathDiskInformeTemporal = carpetaPrivada(RUTADATOS(QStringLiteral("temp\\")));
    // getAinformes already shows a message when the kind has no layouts, so an empty kind is
    // reported at construction.
    getAinformes();
    oLL.setParams(aParams);
}

bool TInformeSQL::getAinformes()
{
    aInformes.clear();
    TPGconnection* c = config();
    if (c && c->exec(QStringLiteral("SELECT id,titulo,letiqueta FROM informes WHERE nombre=$1 ORDER BY titulo"),
                     {TValor(cNameLst)})) {
        const TQuery& q = c->query();
        // Rows come ordered by title, so position n is the n-th layout in that order, the
        // numbering getNumFormato and loadInforme use.
        for (int i = 0; i < q.nRows(); ++i)
            aInformes.append({q.valor(i, 0).toDecimal().toLongLong(), q.valor(i, 1).toTexto(), q.valor(i, 2).toLogico()});
    }
    // A failed query and a kind without rows both give the message and false.
    if (aInformes.isEmpty()) {
        MSGINFO(MSG_NO_ENCONTRADO + cNameLst);
        return false;
    }
    return true;
}

bool TInformeSQL::hayInformes(const QString& cKind)
{
    TPGconnection* c = config();
    if (!c)
        return false;
    // Internal error messages are switched off for this one query and restored to their previous
    // setting, so the check stays silent; a failed query gives a null value and false.
    const bool lMsg = c->lShowMsgErroresInternos;
    c->lShowMsgErroresInternos = false;
    const TValor v = c->valor(QStringLiteral("SELECT count(*) FROM informes WHERE nombre=$1"), {TValor(cKind)});
    c->lShowMsgErroresInternos = lMsg;
    return !v.esNulo() && v.toDecimal() > TDecimal(0);
}

QStringList TInformeSQL::getATitulosinformes()
{
    QStringList a;
    TPGconnection* c = config();
    if (c && c->exec(QStringLiteral("SELECT titulo FROM informes WHERE nombre=$1 ORDER BY titulo"), {TValor(cNameLst)}))
        for (int i = 0; i < c->query().nRows(); ++i)
            a << c->query().valor(i, 0).toTexto().trimmed();
    return a;
}

int TInformeSQL::getNumFormato(const QString& cTitulo) const
{
    const QString c = cTitulo.trimmed().toUpper();
    // Example: " factura " matches a stored "FACTURA  ", returning that row's position counted
    // from 1.
    for (int i = 0; i < aInformes.size(); ++i)
        if (aInformes.at(i).titulo.trimmed().toUpper() == c)
            return i + 1;
    return 0;
}

bool TInformeSQL::cacheValida(const QString& cFichero)
{
    // Whoever can write the cache must not change what a report runs: the
    // cached copy is used only while it is the stored layout byte for byte.
    QFile f(cFichero);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The whole file is hashed and compared, as lower-case hex, with the hash the server computes
    // over the stored bytes.
    const QString cLocal = QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
    TPGconnection* c = config();
    // Without a connection, or with no row for idActual, the cache counts as invalid and
    // loadInforme removes it.
    if (!c)
        return false;
    const TValor v = c->valor(QStringLiteral("SELECT encode(sha256(informe),'hex') FROM informes WHERE id=$1"),
                              {TValor(idActual.toLongLong())});
    return !v.esNulo() && v.toTexto().trimmed() == cLocal;
}

bool TInformeSQL::loadInforme(int n)
{
    if (n < 1 || n > aInformes.size()) {
        MSGINFO(MSG_NO_EXISTE, TITULO_ATENCION);
        return false;
    }
    const TFilaInforme& r = aInformes.at(n - 1);
    // The cache file is named by kind plus id, e.g. kind faccli with id 12 gives faccli12 in the
    // cache folder.
    idActual = QString::number(r.id);
    oLL.setLetiqueta(r.lEtiqueta);
    oLL.setPath(cPathDiskCache);
    oLL.setName(cNameLst + idActual);
    const QString cFichero = oLL.getFullName();
    // The built name must still lie inside the cache folder; otherwise nothing is read or written.
    if (!DENTRODE(cPathDiskCache, cFichero)) {
        MSGSTOP(MSG_ERROR_CACHE, QStringLiteral("Error"));
        return false;
    }
    // A technician always works on the stored copy.
    if (tecnico() || (QFileInfo::exists(cFichero) && !cacheValida(cFichero)))
        QFile::remove(cFichero);
    if (!QFileInfo::exists(cFichero) && !loadSQLtoDisk(cFichero)) {
        MSGSTOP(MSG_ERROR_CACHE, QStringLiteral("Error"));
        return false;
    }
    oLL.Create();
    return true;
}

bool TInformeSQL::loadSQLtoDisk(const QString& cFichero)
{
    TPGconnection* c = config();
    if (!c || !c->exec(QStringLiteral("SELECT informe FROM informes WHERE id=$1"), {TValor(idActual.toLongLong())}) ||
        c->query().nRows() == 0) {
        MSGINFO(QStringLiteral("Error buscando ") + idActual);
        return false;
    }
    const QByteArray bytes = c->query().valor(0, 0).toBytes();
    // QSaveFile writes to a temporary file and replaces cFichero only on commit, so a short write
    // leaves no half file under that name.
    QSaveFile f(cFichero);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.write(bytes) == bytes.size() && f.commit();
}

bool TInformeSQL::saveDiskToSQL()
{
    QFile f(oLL.getFullName());
    TPGconnection* c = config();
    if (!c || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    TIni ini;
    ini.fromBytes(bytes);
    // The title comes from the file's own TITULO entry and is cut to 70 characters; the layout
    // bytes are stored as read.
    const QString cTitulo = ini.leerTexto(TLlabel::SECCION, QStringLiteral("TITULO"));
    return c->exec(QStringLiteral("UPDATE informes SET titulo=$1, informe=$2 WHERE id=$3"),
                   {TValor(cTitulo.left(70)), TValor(bytes), TValor(idActual.toLongLong())});
}

bool TInformeSQL::del(long long id)
{
    TPGconnection* c = config();
    if (!c || !c->exec(QStringLiteral("DELETE FROM informes WHERE id=$1"), {TValor(id)}))
        return false;
    // Only that layout's own cache file (id 1 is not id 12).
    if (QFileInfo(oLL.getFullName()).completeBaseName() == cNameLst + QString::number(id))
        QFile::remove(oLL.getFullName());
    return true;
}

QString TInformeSQL::getNameFileExport(const QString& cKind, const QString& cTitulo, bool lEtiqueta)
{
    QString t = cTitulo.trimmed();
    // Only these lower-case accents and the slash and angle characters change: "Factura ó/A" for
    // kind faccli as a list gives "faccli_Factura o-A.lst".
    const std::pair<char16_t, char16_t> aCambios[] = {{u'á', u'a'}, {u'é', u'e'}, {u'í', u'i'}, {u'ó', u'o'},
                                                      {u'ú', u'u'}, {u'/', u'-'}, {u'\\', u'-'}, {u'>', u'{'},
                                                      {u'<', u'}'}};
    for (const auto& [de, a] : aCambios)
        t.replace(QChar(de), QChar(a));
    return cKind.trimmed() + u'_' + t + (lEtiqueta ? QStringLiteral(".lbl") : QStringLiteral(".lst"));
}

TMarrayDataSet TInformeSQL::cabeceraConCopia(const TMarrayDataSet* oCabecera, int nCopia)
{
    static const QString kCampo = QStringLiteral("NumCopiasImpresora");
    if (!oCabecera)
        return TMarrayDataSet(QStringLiteral("oMem_CABECERA"), {TFila{TValor(nCopia)}}, {kCampo});
    TMarrayDataSet r = oCabecera->Clone();
    // When the column is missing, it is added at the end of the structure and to every row, and
    // the set is rebuilt under the header's own name.
    if (!r.FieldExist(kCampo)) {
        TEstructura s = r.getAstruct();
        s.append(TCampoSQL{kCampo.toUpper(), QStringLiteral("N"), 2, 0, 0});
        QList<TFila> aFilas = r.aData();
        for (TFila& f : aFilas)
            f.append(TValor(nCopia));
        r = TMarrayDataSet(oCabecera->cName(), s);
        r.setDatas(aFilas);
    }
    // The value is then set on every row, so a header that already had the column gets the new
    // number; gotop leaves the first row current for the report.
    for (int i = 1; i <= r.RecCount(); ++i) {
        r.goTo(i);
        r.fieldPutByName(kCampo, TValor(nCopia));
    }
    r.gotop();
    return r;
}

std::optional<int> TInformeSQL::run(const TFormatoInforme& format, int nPrinter, const TMarrayDataSet* oData,
                                    const TMarrayDataSet* oCabecera)
{
    // Printer n is looked up by position; 0 or less means no printer and the print dialog.
    return ejecutar(format, nPrinter > 0 ? IMPRESORAPOSICION(nPrinter) : QString(), nPrinter > 0, oData, oCabecera);
}

std::optional<int> TInformeSQL::run(const TFormatoInforme& format, const QString& cImpresora, const TMarrayDataSet* oData,
                                    const TMarrayDataSet* oCabecera)
{
    return ejecutar(format, cImpresora, !cImpresora.isEmpty(), oData, oCabecera);
}

bool TInformeSQL::trabajoImpreso(const std::optional<int>& r) const
{
    // A run counts only when its result is OK and at least one record was printed.
    return r && *r == TMotorInforme::OK && oLL.nLineasImpresas > 0;
}

std::optional<int> TInformeSQL::ejecutar(const TFormatoInforme& format, const QString& cImpresora, bool lDirecta,
                                         const TMarrayDataSet* oData, const TMarrayDataSet* oCabecera)
{
    // Cleared first, so every path that returns early leaves isImpreso false.
    lImpreso_ = false;
    int nPos = 0;
    // An int is used as given, so 0 or a position past the end fails in loadInforme with its
    // message; a title that is not found gives 0 and fails the same way.
    if (const int* n = std::get_if<int>(&format))
        nPos = *n;
    else if (const QString* c = std::get_if<QString>(&format))
        nPos = getNumFormato(*c);
    const bool lSinFormato = std::holds_alternative<std::monostate>(format);
    // Only with no format and several layouts is the user asked; a cancelled choice gives nullopt.
    // The chosen position wins, otherwise the returned title is looked up.
    if (lSinFormato && aInformes.size() > 1) {
        QStringList aTitulos;
        for (const TFilaInforme& r : aInformes)
            aTitulos << r.titulo.trimmed();
        QVariantMap datos{{QStringLiteral("titulos"), aTitulos}};
        if (UI().dialogo(DIALOGO_ELIGE, datos) != 1)
            return std::nullopt;
        const int nElegido = datos.value(QStringLiteral("posicion")).toInt();
        nPos = nElegido > 0 ? nElegido : getNumFormato(datos.value(QStringLiteral("titulo")).toString());
    }
    // With no format and at most one layout the first is taken; with none, loadInforme fails.
    if (nPos == 0 && lSinFormato)
        nPos = 1;
    if (!loadInforme(nPos))
        return std::nullopt;
    if (oLL.oParentFormLst)
        return nPos; // the report page starts preview, print or export itself

    if (lDirecta) {
        if (!cImpresora.isEmpty())
            oLL.SelectPrinter(cImpresora);
        // A technician printing directly chooses between preview and the designer, whose result is
        // saved back; neither path sets lImpreso_.
        if (tecnico()) {
            if (MSGYESNO(MSG_IMPRIMIR)) {
                oLL.run(TLlabel::MODO_PANTALLA, oData, oCabecera);
            } else {
                oLL.run(TLlabel::MODO_DISENO, oData, oCabecera);
                saveDiskToSQL();
            }
        } else {
            lImpreso_ = trabajoImpreso(oLL.run(TLlabel::MODO_IMPRIMIR, oData, oCabecera));
        }
    } else {
        dialogoImprimir(oData, oCabecera);
    }
    return nPos;
}

void TInformeSQL::dialogoImprimir(const TMarrayDataSet* oData, const TMarrayDataSet* oCabecera)
{
    // The system's printers and the built-in PDF one, which is always there.
    const QStringList aImpresoras = IMPRESORASDIALOGO();
    // The current printer by its exact name; without one, the first.
    const int nActual = qMax(0, int(aImpresoras.indexOf(IMPRESORAACTUAL())));
    QVariantMap datos{{QStringLiteral("titulo"), oLL.getTitulo().isEmpty() ? TITULO_IMPRIMIR : oLL.getTitulo()},
                      {QStringLiteral("impresoras"), aImpresoras},
                      {QStringLiteral("actual"), nActual},
                      {QStringLiteral("tecnico"), tecnico()}};
    const int nResultado = UI().dialogo(DIALOGO_IMPRIMIR, datos);
    // The printer chosen in the list is the current one, even when leaving.
    const QString cImpresora = datos.value(QStringLiteral("impresora")).toString();
    // Only a name from the offered list becomes current, and this happens before the dialog's
    // result is checked.
    if (aImpresoras.contains(cImpresora))
        SETIMPRESORAACTUAL(cImpresora);
    if (nResultado != 1)
        return;
    const QString cAccion = datos.value(QStringLiteral("accion")).toString();
    int nCopias = datos.value(QStringLiteral("copias"), 1).toInt();
    // Example: 0 or 150 copies become 1.
    if (nCopias < 1 || nCopias > 99)
        nCopias = 1;

    int nModo = 0;
    if (cAccion == QLatin1String("imprimir"))
        nModo = TLlabel::MODO_IMPRIMIR;
    else if (cAccion == QLatin1String("pantalla"))
        nModo = TLlabel::MODO_PANTALLA;
    else if (cAccion == QLatin1String("exportar"))
        nModo = TLlabel::MODO_EXPORTAR;
    else if (!tecnico())
        return; // the layout's own buttons are for technicians only
    else if (cAccion == QLatin1String("disenar")) {
        oLL.run(TLlabel::MODO_DISENO, oData, oCabecera);
        saveDiskToSQL();
        return;
    } else if (cAccion == QLatin1String("editar")) {
        QVariantMap d{{QStringLiteral("fichero"), oLL.getFullName()}, {QStringLiteral("titulo"), oLL.getTitulo()}};
        if (UI().dialogo(DIALOGO_EDITAR, d) == 1)
            saveDiskToSQL();
        return;
    } else if (cAccion == QLatin1String("exportarinforme")) {
        exportarInforme();
        return;
    }
    if (nModo == 0)
        return;
    // Each copy is a run of its own that knows its number. A copy that did
    // not get out ends the copies: the next ones would fail (or ask) alike.
    bool lTodas = true;
    for (int i = 1; i <= nCopias; ++i) {
        const TMarrayDataSet oCab = cabeceraConCopia(oCabecera, i);
        const std::optional<int> r = oLL.run(nModo, oData, &oCab);
        if (!trabajoImpreso(r)) {
            lTodas = false;
            break;
        }
    }
    // Every copy had to get out, and a preview never counts as printed even when all its runs
    // succeeded.
    lImpreso_ = lTodas && nModo != TLlabel::MODO_PANTALLA;
}

void TInformeSQL::exportarInforme()
{
    TPGconnection* c = config();
    // The file written is the stored layout read from the database, not the cached copy.
    if (!c || !c->exec(QStringLiteral("SELECT informe,titulo,letiqueta FROM informes WHERE id=$1"),
                       {TValor(idActual.toLongLong())}) ||
        c->query().nRows() == 0) {
        MSGINFO(QStringLiteral("No se encontró el informe ") + idActual + QStringLiteral("\r\npara exportar"));
        return;
    }
    const TQuery& q = c->query();
    const QByteArray bytes = q.valor(0, 0).toBytes();
    const QString cTitulo = q.valor(0, 1).toTexto().trimmed();
    const QString cNombre = getNameFileExport(cNameLst, cTitulo, q.valor(0, 2).toLogico());
    const QString cFichero = UI().elegirFichero(QStringLiteral("Exportar informe"), QDir::home().filePath(cNombre),
                                                QStringLiteral("Informes (*.lst *.lbl)"), true);
    // An empty name from the file dialog means it was cancelled, and nothing is written.
    if (cFichero.isEmpty())
        return;
    QSaveFile f(cFichero);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        MSGSTOP(QStringLiteral("No se puede grabar ") + cFichero, QStringLiteral("Error"));
        return;
    }
    MSGINFO(MSG_EXPORTADO + QStringLiteral("\r\n\r\n") + cTitulo + QStringLiteral("\r\n\r\nCon el nombre: ") + cFichero);
}

void IMPRIMIRINFORMEMENU(const QString& cNameLst)
{
    // A kind without layouts says so when the runner is made and again at the run.
    TInformeSQL oInforme(cNameLst);
    // With the defaults there is no format, so the layout is asked for when there are several, and
    // printer 0, so the print dialog opens.
    oInforme.run();
}
