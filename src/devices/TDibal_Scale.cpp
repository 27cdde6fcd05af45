/*
 * Prepares the Dibal scale service on this PC. The constructor reads the root folder from a small
 * file in the data folder, creating it first when absent, and derives the service folders from it
 * with setPathRoot. Only when a service program is configured does it go on: checkXML writes the
 * screen configuration built by getXMLtext whenever the version marker file is missing or differs,
 * and checkRunning starts the program if needed. isOkInit tells the caller whether that sequence
 * ended with a usable service, and getDecimalPesoXML reads the separate protected file on demand.
 */
#include "devices/TDibal_Scale.h"

#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "devices/TConfigBasculas.h"
#include "devices/TProcesosBascula.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace {

// Only '/' counts as a trailing separator: "a" becomes "a/", "a/" stays, and "C:\" also gains a
// '/'.
QString conBarra(QString c)
{
    if (!c.endsWith(u'/'))
        c += u'/';
    return c;
}

// Display areas of the screen configuration: the comment that introduces
// each, its key prefix and its attributes in order ("" values included).
struct Area {
    // Written as an XML comment line before the area's keys.
    const char* comentario;
    // Prepended to each attribute name to form the key, e.g. "unitPrice" + "X" gives "unitPriceX".
    const char* prefijo;
    // Kept in order because getXMLtext writes the keys in exactly this order.
    QList<QPair<const char*, const char*>> valores;
};

// Built anew on each call; the list order is the order the areas appear in the written file.
QList<Area> areas()
{
    // Shared by the five areas that end with both separators, always with empty values.
    const QPair<const char*, const char*> sepDec{"DecSeparator", ""}, sepMil{"ThousandSeparator", ""};
    return {
        {"tare", "tare", {{"X", "0"}, {"Y", "0"}, {"W", "19"}, {"H", "8"}, {"BGColor", "979998"}, {"Bold", "False"},
                          {"Italics", "False"}, {"ValueColor", "FFFFFF"}, {"ValueSize", "10"}, {"ValueFont", "Arial Narrow"},
                          {"UnitColor", "FFFFFF"}, {"UnitSize", "10"}, {"UnitFont", "Arial Narrow"}, {"UnitText", "T"},
                          {"FrameVisible", "True"}, sepDec, sepMil}},
        {"div", "div", {{"X", "0"}, {"Y", "0"}, {"W", "100"}, {"H", "10"}, {"BGColor", "FFFFFF"}, {"Bold", "False"},
                        {"Italics", "False"}, {"ValueColor", "000000"}, {"ValueSize", "50"}, {"UnitColor", "000000"},
                        {"UnitSize", "15"}, {"UnitFont", "Arial Narrow"}, {"UnitText", "T"}, {"FrameVisible", "True"},
                        {"FrameColor", "000000"}, {"DecimalPositions", "3"}, sepDec, sepMil}},
        {"weight", "weight", {{"X", "14.5"}, {"Y", "8"}, {"W", "18"}, {"H", "9"}, {"BGColor", "FFFFFF"}, {"Bold", "False"},
                              {"Italics", "False"}, {"ValueColor", "C74C14"}, {"ValueSize", "10"},
                              {"ValueFont", "Arial Narrow"}, {"UnitColor", "C74C14"}, {"UnitSize", "10"},
                              {"UnitFont", "Arial Narrow"}, {"FrameVisible", "True"}, sepDec, sepMil}},
        {"unitprice", "unitPrice", {{"X", "32"}, {"Y", "8"}, {"W", "19"}, {"H", "9"}, {"BGColor", "FFFFFF"},
                                    {"Bold", "False"}, {"Italics", "False"}, {"ValueColor", "656565"}, {"ValueSize", "10"},
                                    {"ValueFont", "Arial Narrow"}, {"UnitColor", "656565"}, {"UnitSize", "10"},
                                    {"UnitFont", "Arial Narrow"}, {"FrameVisible", "True"}, {"DecimalPositions", "2"},
                                    sepDec, sepMil}},
        {"price", "price", {{"X", "19"}, {"Y", "0"}, {"W", "32"}, {"H", "8"}, {"BGColor", "656565"}, {"Bold", "True"},
                            {"Italics", "False"}, {"ValueColor", "FFFFFF"}, {"ValueSize", "36"}, {"ValueFont", "Arial"},
                            {"UnitColor", "FFFFFF"}, {"UnitSize", "20"}, {"UnitFont", "Arial Narrow"},
                            {"FrameVisible", "False"}, {"DecimalPositions", "2"}, sepDec, sepMil}},
        {"properties", "properties", {{"X", "0"}, {"Y", "8.1"}, {"W", "14.5"}, {"H", "8.8"}, {"BGColor", "FFFFFF"},
                                      {"ValueColor", "979998"}, {"ValueSize", "5"}, {"UnitSize", "5"},
                                      {"FrameVisible", "False"}}},
        {"Text", "text", {{"X", "50.9"}, {"Y", "0"}, {"W", "49.4"}, {"H", "6"}, {"BGColor", "FFFFFF"}, {"Bold", "True"},
                          {"Italics", "False"}, {"ValueColor", "C74C14"}, {"ValueSize", "24"}, {"ValueFont", "Arial Narrow"},
                          {"FrameVisible", "False"}, {"Visible", "True"}}},
    };
}

// Key and value go in verbatim; the two-argument arg() fills %1 and %2 in one pass, so a '%'
// inside the key is not substituted again. Example: ("tareX", "0") gives <add key="tareX"
// value="0" />.
QString add(const QString& cClave, const QString& cValor)
{
    return QStringLiteral("<add key=\"%1\" value=\"%2\" />").arg(cClave, cValor);
}

} // namespace

TDibal_Scale::TDibal_Scale(const TConfigBasculas& oConfig)
    : cPrograma(oConfig.cDibalPrograma), aArgumentos(oConfig.aDibalArgumentos)
{
    isOkInit = false;
    // Seeding the file with the default root makes later runs read the same value instead of
    // recreating it.
    const QString cFicheroRaiz = RUTADATOS(FICHERO_RAIZ);
    if (!QFileInfo::exists(cFicheroRaiz))
        saveFile(cFicheroRaiz, QByteArrayLiteral("C:\\"));
    QFile f(cFicheroRaiz);
    // An unreadable file yields an empty root, which setPathRoot turns into the default.
    const QString cRaiz = f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
    setPathRoot(cRaiz);
    if (!cPrograma.isEmpty()) {
        // Overrides the cPathFile that setPathRoot just derived, so this must stay after
        // setPathRoot; the program's own folder and file name feed the start-failure message.
        cPathFile = conBarra(QFileInfo(cPrograma).absolutePath());
        cExeFile = QFileInfo(cPrograma).fileName();
    }
    // With no program, isOkInit is true and neither the XML nor the process is touched.
    if (cPrograma.isEmpty()) {
        // The service is elsewhere: nothing of it lives on this machine.
        isOkInit = true;
        return;
    }
    // A missing configuration folder stops here with isOkInit still false, so no start is
    // attempted.
    if (checkXML())
        checkRunning();
}

void TDibal_Scale::setPathRoot(const QString& cRoot)
{
    // An empty or blank root falls back to "C:\".
    QString c = cRoot.trimmed();
    if (c.isEmpty())
        c = QStringLiteral("C:\\");
    // All three folders are looked up under this root, so it must be set before checkXML or
    // getDecimalPesoXML run.
    cPathRoot = conBarra(RUTADATOS(c));
    cPathFile = BUSCARFICHERO(cPathRoot, QStringLiteral("ScaleConnector/"));
    cPathProtectedXML = conBarra(BUSCARFICHERO(cPathRoot, QStringLiteral("DibalTestAjuste")));
    cPathXML = conBarra(BUSCARFICHERO(cPathRoot, QStringLiteral("DibalTestAjuste/CurrentConfig")));
}

bool TDibal_Scale::saveFile(const QString& cRuta, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous file intact; commit also reports an earlier write error.
    QSaveFile f(cRuta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    return f.commit();
}

bool TDibal_Scale::checkXML()
{
    // Without the folder nothing is written; the box names the folder and asks for the install.
    if (!QFileInfo(cPathXML).isDir()) {
        MSGSTOP(MSG_NO_EXISTE + cPathXML + u'\n' + MSG_INSTALE, TITULO_ATENCION);
        return false;
    }
    const QString cXML = BUSCARFICHERO(cPathXML, cFileXML);
    const QString cMarca = BUSCARFICHERO(cPathXML, cFileVerXML);
    // No marker means the file has never been rewritten by this code.
    if (!QFileInfo::exists(cMarca)) {
        // The configuration found before our first rewrite is kept once.
        if (QFileInfo::exists(cXML)) {
            const QString cCopia = BUSCARFICHERO(cPathXML, cFileCopiaXML);
            // QFile::copy does not overwrite an existing target, so the old copy is removed first.
            QFile::remove(cCopia);
            QFile::copy(cXML, cCopia);
        }
        // The results of both writes are not checked; the method reports true once the folder
        // exists.
        saveFile(cXML, getXMLtext());
        saveFile(cMarca, cVerXML.toLatin1());
        return true;
    }
    QFile f(cMarca);
    // Only the first seven bytes are compared, the length of cVerXML: a marker "Ver0100\r\n"
    // matches, while "Ver0099" or an unreadable marker (empty) triggers a rewrite.
    const QByteArray cVersion = f.open(QIODevice::ReadOnly) ? f.read(7) : QByteArray();
    if (cVersion != cVerXML.toLatin1()) {
        saveFile(cXML, getXMLtext());
        saveFile(cMarca, cVerXML.toLatin1());
    }
    return true;
}

bool TDibal_Scale::isRunning() const
{
    return PROCESOBASCULAENMARCHA(cPrograma);
}

bool TDibal_Scale::startExe()
{
    // The handle is only a flag, 1 after a successful start and 0 otherwise, which getHandle
    // reports.
    handle_ExeRunning = 0;
    if (ARRANCARPROGRAMABASCULA(cPrograma, aArgumentos))
        handle_ExeRunning = 1;
    return handle_ExeRunning != 0;
}

bool TDibal_Scale::checkRunning()
{
    // Set first so an already running program counts as ready; it is cleared only when the start
    // fails.
    isOkInit = true;
    if (isRunning())
        return true;
    if (!startExe()) {
        isOkInit = false;
        MSGSTOP(MSG_NO_ARRANCA + cExeFile + MSG_NO_ARRANCA2 + u'\n' + cPathFile, TITULO_TECNICO);
    }
    return isOkInit;
}

std::optional<int> TDibal_Scale::getDecimalPesoXML() const
{
    // The first "add" element with key "decimalshow", in any case, decides alone: value " 3 "
    // gives 3, while "x" gives none without looking further. A malformed document ends the loop
    // and gives none.
    QFile f(BUSCARFICHERO(cPathProtectedXML, QStringLiteral("protectedscale.xml")));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader x(&f);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"add")
            continue;
        if (x.attributes().value(QStringLiteral("key")).compare(u"decimalshow", Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int n = x.attributes().value(QStringLiteral("value")).trimmed().toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    return std::nullopt;
}

QByteArray TDibal_Scale::getXMLtext()
{
    // Lines in order: header, general keys, each area introduced by its comment, then
    // beepFrequency and the closing tags.
    QStringList l;
    l << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>")
      << QStringLiteral("<!-- No Document Type Definition (DTD) provided at this point -->")
      << QStringLiteral("<POSforDotNetEntries>") << QStringLiteral("<POSforDotNetEntry key=\"Scale\">")
      << QStringLiteral("<vendor name=\"Dibal\" url=\"\" />");
    const QList<QPair<const char*, const char*>> generales{
        {"rounding", "1"},
        {"divisions", "0"},
        {"logGeneration", "1"},
        {"customerDisplayPresent", "1"},
        {"tareEnabled", "1"},
        {"venderSinPrecio", "0"},
        {"backgroundImage", ""},
        {"backgroundImageLayout", "1"},
        {"blockedWindowBackgroundImage", ""},
        {"blockedWindowBackgroundImageLayout", "1"},
        {"BlockedWindowValueColor", "000000"},
        {"weightFile", ""},
        {"tareFile", ""},
        {"portCOM", "0"},
        {"connectionString", ""},
    };
    for (const auto& [k, v] : generales)
        l << add(QString::fromLatin1(k), QString::fromLatin1(v));
    for (const Area& a : areas()) {
        l << QStringLiteral("<!-- %1 -->").arg(QString::fromLatin1(a.comentario));
        for (const auto& [k, v] : a.valores)
            l << add(QString::fromLatin1(a.prefijo) + QString::fromLatin1(k), QString::fromLatin1(v));
    }
    l << add(QStringLiteral("beepFrequency"), QStringLiteral("3000")) << QStringLiteral("</POSforDotNetEntry>")
      << QStringLiteral("</POSforDotNetEntries>");
    // Lines are joined with CRLF, then CRLF is added after every '>', so "<a />" followed by a
    // line break ends up as "<a />\r\n\r\n".
    QString t = l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    t.replace(u'>', QStringLiteral(">\r\n"));
    t.remove(QChar(0x1A));
    return t.toUtf8();
}

bool TDibal_Scale::isBasculaPC(const TConfigBasculas& oConfig)
{
    const QFileInfo f(oConfig.cDibalPrograma);
    // The empty check comes first; the path must name an existing regular file with execute
    // permission.
    return !oConfig.cDibalPrograma.isEmpty() && f.isFile() && f.isExecutable();
}
