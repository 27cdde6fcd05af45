/*
 * Loads and saves the [UserSection] keys of a layout file through TIni, for the fixed key list in
 * CLAVES. leer fills aValores from the file. grabar reopens the file, replaces only those keys in
 * its parsed text and writes it back in the encoding it was found in, so the file must already
 * exist.
 */
#include "reports/TDefinicionInforme.h"

#include "base/TCodec1252.h"
#include "base/TIni.h"
#include "reports/TLlabel.h"

#include <QFile>
#include <QSaveFile>

namespace {

QString unaLinea(QString c)
{
    // "\r\n" is replaced first so that a Windows line break becomes one blank, not two: "a\r\nb"
    // gives "a b".
    c.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    return c;
}

} // namespace

const QList<QPair<QString, QString>>& TDefinicionInforme::CLAVES()
{
    // The list is built once, on the first call. Its keys are upper case, matching how valor and
    // setValor store them.
    static const QList<QPair<QString, QString>> a = {
        {QStringLiteral("TITULO"), QStringLiteral("TITULO:")},
        {QStringLiteral("QUERY"), QStringLiteral("Consulta SQL:")},
        {QStringLiteral("TEXTOSAY"), QStringLiteral("Textos:")},
        {QStringLiteral("FILASAY"), QStringLiteral("Filas Textos:")},
        {QStringLiteral("COLUMSAY"), QStringLiteral("Columnas Textos:")},
        {QStringLiteral("TAMFIJO"), QStringLiteral("Tamaño fijo:")},
        {QStringLiteral("VALORDEF"), QStringLiteral("Por defecto:")},
        {QStringLiteral("VALORTIPO"), QStringLiteral("Tipo:")},
        {QStringLiteral("VALORPICT"), QStringLiteral("Picture:")},
        {QStringLiteral("VALORVALID"), QStringLiteral("Valid:")},
        {QStringLiteral("VALORNCOL"), QStringLiteral("Nº de columna:")},
        {QStringLiteral("NETIQUETA"), QStringLiteral("Nº de Etiquetas:")},
        {QStringLiteral("RUPTURA"), QStringLiteral("Campos ruptura:")},
        {QStringLiteral("ACCIONRUPTURA"), QStringLiteral("Acción ruptura:")},
    };
    return a;
}

bool TDefinicionInforme::leer(const QString& cFichero)
{
    // The values are cleared before the open, so a file that cannot be read leaves no values from
    // an earlier read.
    aValores.clear();
    QFile f(cFichero);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    TIni ini;
    ini.fromBytes(f.readAll());
    for (const auto& [cClave, cTexto] : CLAVES())
        aValores.insert(cClave, ini.leerTexto(TLlabel::SECCION, cClave));
    return true;
}

bool TDefinicionInforme::grabar(const QString& cFichero, QString* cError) const
{
    auto fallo = [&]() {
        if (cError)
            *cError = QStringLiteral("No se puede grabar ") + cFichero;
        return false;
    };
    QFile f(cFichero);
    // The existing file is read first because the keys are merged into its content; a missing file
    // fails just like one that cannot be written.
    if (!f.open(QIODevice::ReadOnly))
        return fallo();
    const QByteArray bytes = f.readAll();
    f.close();
    TIni ini;
    ini.fromBytes(bytes);
    for (const auto& [cClave, cTexto] : CLAVES())
        ini.escribirTexto(TLlabel::SECCION, cClave, unaLinea(valor(cClave)));
    // Written as it was read: a UTF-8 layout keeps every character.
    TCodificacion cod = TCodificacion::Windows1252;
    // DETEXTOFICHERO reports the detected encoding through cod, which starts as Windows-1252.
    DETEXTOFICHERO(bytes, &cod);
    const QByteArray nuevo = ATEXTOFICHERO(ini.toText(), cod);
    // QSaveFile writes to a temporary file and replaces the layout only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile s(cFichero);
    if (!s.open(QIODevice::WriteOnly) || s.write(nuevo) != nuevo.size() || !s.commit())
        return fallo();
    return true;
}
