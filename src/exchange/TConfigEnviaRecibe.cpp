/*
 * Reads this terminal's exchange settings from an ini file into a TConfigEnviaRecibe and writes
 * them back. guardar writes to cRuta, so it needs the path that leer filled in, or one set by
 * hand. Missing values take the default given with each read.
 */
#include "exchange/TConfigEnviaRecibe.h"

#include "base/TIni.h"
#include "base/TRutas.h"

namespace {
const QString kSeccionEnvRec = QStringLiteral("ENVIARECIBE");
const QString kServidorEnvRec = QStringLiteral("SERVIDOR");
const QString kClavesEnvRec = QStringLiteral("CLAVES");
} // namespace

TConfigEnviaRecibe TConfigEnviaRecibe::leer(const QString& cRuta)
{
    TConfigEnviaRecibe c;
    c.cRuta = cRuta.isEmpty() ? RUTADATOS(FICHERO) : cRuta;
    TIni ini(c.cRuta);
    // An over-long value is refused (its default stands) and said by the caller.
    c.cErrorIni = ini.errorLargo();
    ini.borrarLargos();
    c.lEnviaArticu = ini.leerLogico(kSeccionEnvRec, QStringLiteral("enviaArticu"));
    c.lEnviaClientes = ini.leerLogico(kSeccionEnvRec, QStringLiteral("enviaClientes"));
    c.lEnviaTickets = ini.leerLogico(kSeccionEnvRec, QStringLiteral("enviaTickets"));
    c.lEnviaInternet = ini.leerLogico(kSeccionEnvRec, QStringLiteral("enviaInternet"));
    c.cHost = ini.leerTexto(kServidorEnvRec, QStringLiteral("HOST"), HOST_DEFECTO).trimmed();
    c.nPuerto = ini.leerEntero(kServidorEnvRec, QStringLiteral("PUERTO"), 21);
    c.cCarpetaFtp = ini.leerTexto(kServidorEnvRec, QStringLiteral("CARPETA"), QStringLiteral("/")).trimmed();
    c.lFtps = ini.leerLogico(kServidorEnvRec, QStringLiteral("FTPS"));
    c.cCA = ini.leerTexto(kServidorEnvRec, QStringLiteral("CA")).trimmed();
    // The password is kept untrimmed, unlike the host, the folder and the CA.
    c.cPassFtp = ini.leerTexto(kServidorEnvRec, QStringLiteral("PASSFTP"));
    for (const QString& k : ini.claves(kClavesEnvRec))
        c.aClaves.insert(k.trimmed().toUpper(), ini.leerTexto(kClavesEnvRec, k));
    return c;
}

bool TConfigEnviaRecibe::guardar() const
{
    TIni ini(cRuta);
    ini.escribirLogico(kSeccionEnvRec, QStringLiteral("enviaArticu"), lEnviaArticu);
    ini.escribirLogico(kSeccionEnvRec, QStringLiteral("enviaClientes"), lEnviaClientes);
    ini.escribirLogico(kSeccionEnvRec, QStringLiteral("enviaTickets"), lEnviaTickets);
    ini.escribirLogico(kSeccionEnvRec, QStringLiteral("enviaInternet"), lEnviaInternet);
    ini.escribirTexto(kServidorEnvRec, QStringLiteral("HOST"), cHost);
    ini.escribirEntero(kServidorEnvRec, QStringLiteral("PUERTO"), nPuerto);
    ini.escribirTexto(kServidorEnvRec, QStringLiteral("CARPETA"), cCarpetaFtp);
    ini.escribirLogico(kServidorEnvRec, QStringLiteral("FTPS"), lFtps);
    ini.escribirTexto(kServidorEnvRec, QStringLiteral("CA"), cCA);
    ini.escribirTexto(kServidorEnvRec, QStringLiteral("PASSFTP"), cPassFtp);
    // The section is emptied first, so a location removed from aClaves is removed from the file
    // too.
    ini.borrarSeccion(kClavesEnvRec);
    for (auto it = aClaves.cbegin(); it != aClaves.cend(); ++it)
        ini.escribirTexto(kClavesEnvRec, it.key(), it.value());
    return ini.guardar(cRuta, true);
}

QString TConfigEnviaRecibe::carpetaFtp() const
{
    QString c = cCarpetaFtp.trimmed();
    // Example: "envios" becomes "/envios/", and an empty folder becomes just "/", since after the
    // prepend it already ends in "/".
    if (!c.startsWith(u'/'))
        c.prepend(u'/');
    if (!c.endsWith(u'/'))
        c.append(u'/');
    return c;
}
