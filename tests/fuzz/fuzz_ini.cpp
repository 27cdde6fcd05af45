// Settings files (".zrv", "certempresa.ini"): the INI reader, which reads
// them all, and the readers of the connection, exchange and tax agency
// settings. A file read and written back keeps every value the code page
// can hold.
#include "Fuzz.h"

#include "base/TCodec1252.h"
#include "base/TIni.h"
#include "db/TConexionBD.h"
#include "exchange/TConfigEnviaRecibe.h"
#include "tax/TTransporteSII.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FUZZBYTES(data, size);
    TIni ini;
    ini.fromBytes(bytes);
    bool lPerdida = false;
    const QByteArray escrito = ini.toBytes(&lPerdida);
    // Read back as the code page it was written in (the reader's guess
    // between UTF-8 and Windows-1252 is another matter).
    TIni releido;
    releido.fromText(DE1252(escrito));
    for (const QString& s : ini.secciones()) {
        for (const QString& k : ini.claves(s)) {
            const QString v = ini.leerTexto(s, k);
            ini.leerEntero(s, k);
            ini.leerLogico(s, k);
            if (!lPerdida)
                FUZZCOMPRUEBA(releido.leerTexto(s, k) == v, "un valor cambia al escribir y leer el fichero");
        }
    }
    // Changing a value rewrites only that line.
    if (!ini.secciones().isEmpty()) {
        const QString s = ini.secciones().first();
        ini.escribirTexto(s, QStringLiteral("CLAVEFUZZ"), QStringLiteral("valor"));
        TIni otra;
        otra.fromText(ini.toText());
        FUZZCOMPRUEBA(otra.leerTexto(s, QStringLiteral("clavefuzz")) == QStringLiteral("valor"),
                      "un valor escrito no se lee");
    }

    const QString cCarpeta = FUZZCARPETA();
    FUZZFICHERO(QStringLiteral("zorvconexion.zrv"), bytes);
    TConexionBD oCon(TConexionBD::NOMBRE_CONEXION);
    oCon.setCarpeta(cCarpeta);
    oCon.loadIni(false);
    oCon.ToString();
    TConfigEnviaRecibe::leer(FUZZFICHERO(TConfigEnviaRecibe::FICHERO, bytes));
    const QString cCert = QDir(cCarpeta).filePath(QStringLiteral("cert"));
    QDir().mkpath(cCert);
    FUZZFICHERO(QStringLiteral("cert/") + TConfigSII::FICHERO, bytes);
    TConfigSII::leer(cCert);
    FUZZLIMPIA();
    return 0;
}
