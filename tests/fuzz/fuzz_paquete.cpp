// Exchange packages dropped in the shared folder or on the FTP account: the
// name, the zip and its entries, the signature, and then the dumps as a
// receive reads them (read here whether or not the signature holds, since
// the fuzzer cannot sign). A refused package leaves no dump behind.
#include "Fuzz.h"

#include "base/TZip.h"
#include "db/TCopyTabla.h"
#include "db/TJsonFilas.h"
#include "db/TReadFileJson.h"
#include "exchange/TPaqueteEnvRec.h"

#include <QDir>

namespace {

const QByteArray kClave = QByteArrayLiteral("clave-de-las-pruebas");

// The dump as the receive reads it: its structure, then row by row.
void leerDump(const QString& cDatos, const QString& cEstructura)
{
    QList<TCampoSQL> aCampos;
    if (!TCopyTabla::leerEstructura(cEstructura, aCampos))
        return;
    TReadFileJson oLector(cDatos, TReadFileJson::NBUFFER_FLUJO, true);
    std::vector<TTokenJson> aFila;
    QByteArray out, tmp;
    for (QByteArray cTrozo = oLector.leeTrozo(); !cTrozo.isEmpty(); cTrozo = oLector.leeTrozo()) {
        TLectorFilasJson oFilas(cTrozo);
        while (oFilas.siguiente(aFila)) {
            if (static_cast<qsizetype>(aFila.size()) != aCampos.size())
                return;
            for (size_t i = 0; i < aFila.size(); ++i)
                TCopyTabla::valorCopy(out, aFila[i], cTrozo.constData(), aCampos[static_cast<qsizetype>(i)], tmp);
            out.clear();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FUZZBYTES(data, size);
    const QString cNombre = QStringLiteral("T1-CENTRAL-20260301000000.") + TPaqueteEnvRec::EXT_ZIP;
    const QString cPaquete = FUZZFICHERO(cNombre, bytes);
    const QString cRecibe = QDir(FUZZCARPETA()).filePath(QStringLiteral("recibe"));
    QDir().mkpath(cRecibe);
    QString cError;
    const bool lOk = TPaqueteEnvRec::abrir(cPaquete, cRecibe, kClave, &cError);
    FUZZCOMPRUEBA(lOk || !cError.isEmpty(), "un envío rechazado sin mensaje");
    if (!lOk)
        FUZZCOMPRUEBA(QDir(cRecibe).entryList(QDir::Files | QDir::Hidden).isEmpty(), "un envío rechazado dejó ficheros");

    // What follows the signature, on whatever the package holds.
    const QString cDentro = QDir(FUZZCARPETA()).filePath(QStringLiteral("dentro"));
    QDir().mkpath(cDentro);
    if (TZip::extraer(cPaquete, cDentro, nullptr, [](const QString& c, QString*) {
            return TPaqueteEnvRec::entradaAdmitida(c);
        })) {
        const QDir d(cDentro);
        for (const QString& c : d.entryList({QStringLiteral("*.") + TPaqueteEnvRec::EXT_DATA}, QDir::Files)) {
            const QString cTabla = c.mid(TPaqueteEnvRec::PREFIJO_DUMP.size()).section(u'.', 0, 0);
            leerDump(d.filePath(c), d.filePath(TPaqueteEnvRec::ficheroEstructura(cTabla)));
        }
    }
    FUZZLIMPIA();
    return 0;
}
