/*
 * Names, signs, packs and opens exchange packages. A package name carries origin, destination and
 * a 14-digit stamp; leerNombre parses it and paquetesPara picks and orders the packages for one
 * location. crear computes an HMAC-SHA256 over the package name and each dump's name, size and
 * bytes, writes it as a signature file and zips it with the dumps. abrir extracts only admitted
 * entry names, recomputes the signature over the extracted dumps and deletes them when it does not
 * match. The header is written and read as a one-row table dump.
 */
#include "exchange/TPaqueteEnvRec.h"

#include "base/TCodec1252.h"
#include "base/TZip.h"
#include "db/TCopyTabla.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

const QRegularExpression& patronPaquete()
{
    // Origin and destination are 1 to 20 uppercase letters or digits, so neither can hold a
    // hyphen. The stamp is 14 digits: yyyyMMdd, then hhmmss.
    static const QRegularExpression r(QStringLiteral("^([A-Z0-9]{1,20})-([A-Z0-9]{1,20})-(\\d{14})\\.pkzer$"));
    return r;
}

const QRegularExpression& patronEntrada()
{
    // An entry name is envRec_, then at most 64 lowercase letters, digits or underscores, then one
    // of the two dump extensions. No slash or extra dot fits, so an entry name holds no folder
    // part.
    static const QRegularExpression r(QStringLiteral("^envRec_[a-z0-9_]{1,64}\\.(zorvDAT|zorvSTR)$"));
    return r;
}

void ponerErrorEnvRec(QString* c, const QString& t)
{
    if (c)
        *c = t;
}

// A terminal's identity as a header carries it: printable ASCII.
bool terminalValidoEnvRec(const QString& c)
{
    if (c.isEmpty() || c.size() > TPaqueteEnvRec::NMAX_TERMINAL)
        return false;
    return std::all_of(c.begin(), c.end(), [](QChar x) { return x.unicode() >= 0x20 && x.unicode() < 0x7F; });
}

// The header is tiny: anything larger is not one.
constexpr qint64 NMAX_BYTES_CABECERA = 4096;

bool leerPequenoEnvRec(const QString& cFichero, QByteArray& b)
{
    QFile f(cFichero);
    // The size is checked before reading, so a file over 4096 bytes is refused without being
    // loaded.
    if (!f.open(QIODevice::ReadOnly) || f.size() > NMAX_BYTES_CABECERA)
        return false;
    b = f.readAll();
    return true;
}

} // namespace

bool TPaqueteEnvRec::nombreUbicacionValido(const QString& cNombre)
{
    if (cNombre.isEmpty() || cNombre.size() > NMAX_UBICACION)
        return false;
    return std::all_of(cNombre.begin(), cNombre.end(), [](QChar c) { return LETRAS_UBICACION.contains(c); });
}

QString TPaqueteEnvRec::checkNombreUbicacion(const QString& cNombre, QString* cError)
{
    // Trimmed and uppercased before the check, so "  tienda1" is validated as "TIENDA1".
    const QString c = cNombre.trimmed().toUpper();
    if (c.isEmpty()) {
        ponerErrorEnvRec(cError, MSG_NOMBRE_VACIO);
        return {};
    }
    if (!nombreUbicacionValido(c)) {
        ponerErrorEnvRec(cError, MSG_NOMBRE_MAL);
        return {};
    }
    return c;
}

// cSello is not checked here; a stamp that is not 14 digits gives a name that leerNombre rejects.
QString TPaqueteEnvRec::nombrePaquete(const QString& cOrigen, const QString& cDestino, const QString& cSello)
{
    return cOrigen.trimmed() + u'-' + cDestino.trimmed() + u'-' + cSello + u'.' + EXT_ZIP;
}

TNombrePaquete TPaqueteEnvRec::leerNombre(const QString& cNombre)
{
    TNombrePaquete n;
    const QRegularExpressionMatch m = patronPaquete().match(cNombre);
    if (!m.hasMatch())
        return n;
    n.cOrigen = m.captured(1);
    n.cDestino = m.captured(2);
    n.cSello = m.captured(3);
    // Only the date part decides lValido; the six time digits are not checked.
    n.lValido = QDate::fromString(n.cSello.left(8), QStringLiteral("yyyyMMdd")).isValid();
    return n;
}

QString TPaqueteEnvRec::getNombreOrigenDelEnvio(const QString& cNombre)
{
    const TNombrePaquete n = leerNombre(cNombre);
    return n.lValido ? n.cOrigen : QString();
}

QDate TPaqueteEnvRec::getFechaDelEnvio(const QString& cNombre)
{
    const TNombrePaquete n = leerNombre(cNombre);
    return n.lValido ? QDate::fromString(n.cSello.left(8), QStringLiteral("yyyyMMdd")) : QDate();
}

// "153045" after the date becomes "15:30:45"; an unreadable name gives "00:00:00".
QString TPaqueteEnvRec::getHoraDelEnvio(const QString& cNombre)
{
    const TNombrePaquete n = leerNombre(cNombre);
    if (!n.lValido)
        return QStringLiteral("00:00:00");
    const QString h = n.cSello.mid(8, 6);
    return h.left(2) + u':' + h.mid(2, 2) + u':' + h.mid(4, 2);
}

// The destination must equal the uppercased location exactly. The pairs sort by stamp, then by
// name.
QStringList TPaqueteEnvRec::paquetesPara(const QStringList& aNombres, const QString& cUbicacion)
{
    const QString cYo = cUbicacion.trimmed().toUpper();
    QList<std::pair<QString, QString>> a; // stamp, name
    for (const QString& c : aNombres) {
        const TNombrePaquete n = leerNombre(c);
        if (n.lValido && n.cDestino == cYo)
            a.append({n.cSello, c});
    }
    // The stamp of the name orders them: the listed file times of a server
    // have a minute's resolution, and a copy gets a new time.
    std::stable_sort(a.begin(), a.end());
    QStringList r;
    for (const auto& p : a)
        r << p.second;
    return r;
}

bool TPaqueteEnvRec::entradaAdmitida(const QString& cNombre)
{
    return cNombre == FICHERO_FIRMA || patronEntrada().match(cNombre).hasMatch();
}

// The signature file is left out, and the names are sorted by their UTF-8 bytes, so locale and
// listing order cannot change the result. The first line binds the signature to the package's file
// name, so a renamed package no longer matches. Each file adds its name, size and contents. Any
// file that cannot be opened or read gives an empty result, which both callers treat as a failure.
QByteArray TPaqueteEnvRec::firma(const QString& cPaquete, const QString& cCarpeta, const QStringList& aNombres,
                                 const QByteArray& cClave)
{
    QStringList a = aNombres;
    a.removeAll(FICHERO_FIRMA);
    std::sort(a.begin(), a.end(), [](const QString& x, const QString& y) { return x.toUtf8() < y.toUtf8(); });
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, cClave);
    mac.addData(cPaquete.toUtf8() + '\n');
    for (const QString& c : std::as_const(a)) {
        QFile f(QDir(cCarpeta).filePath(c));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        mac.addData(c.toUtf8() + '\n' + QByteArray::number(f.size()) + '\n');
        if (!mac.addData(&f))
            return {};
    }
    return mac.result().toHex();
}

bool TPaqueteEnvRec::crear(const QString& cZip, const QString& cCarpeta, const QStringList& aNombres,
                           const QByteArray& cClave, QString* cError)
{
    // An empty key is refused before anything is written.
    if (cClave.isEmpty()) {
        ponerErrorEnvRec(cError, MSG_SIN_CLAVE);
        return false;
    }
    const QByteArray f = firma(QFileInfo(cZip).fileName(), cCarpeta, aNombres, cClave);
    const QString cFirma = QDir(cCarpeta).filePath(FICHERO_FIRMA);
    QFile ff(cFirma);
    if (f.isEmpty() || !ff.open(QIODevice::WriteOnly | QIODevice::Truncate) || ff.write(f) != f.size()) {
        ponerErrorEnvRec(cError, QStringLiteral("No se puede firmar el envío ") + cZip);
        return false;
    }
    ff.close();
    QStringList aRutas;
    for (const QString& c : aNombres)
        if (c != FICHERO_FIRMA)
            aRutas << QDir(cCarpeta).filePath(c);
    // The signature goes into the zip with the dumps and is deleted from the folder whether or not
    // the zip was made.
    aRutas << cFirma;
    const bool lOk = TZip::comprimir(cZip, aRutas, cError);
    QFile::remove(cFirma);
    return lOk;
}

void TPaqueteEnvRec::borrarDumps(const QString& cCarpeta)
{
    QDir d(cCarpeta);
    const QStringList a = d.entryList({QStringLiteral("*.") + EXT_DATA, QStringLiteral("*.") + EXT_STR,
                                       QStringLiteral("*.zorvSIG")},
                                      QDir::Files | QDir::Hidden);
    for (const QString& c : a)
        d.remove(c);
}

// Old dumps are cleared first, so nothing left over from an earlier package can be checked or
// applied with this one.
bool TPaqueteEnvRec::abrir(const QString& cZip, const QString& cCarpeta, const QByteArray& cClave, QString* cError)
{
    const QString cNombre = QFileInfo(cZip).fileName();
    borrarDumps(cCarpeta);
    if (!QFile::exists(cZip)) {
        ponerErrorEnvRec(cError, QStringLiteral("No existe el fichero ") + cNombre);
        return false;
    }
    if (cClave.isEmpty()) {
        ponerErrorEnvRec(cError, MSG_SIN_CLAVE + getNombreOrigenDelEnvio(cNombre));
        return false;
    }
    // A refused package leaves no dump behind.
    const auto rehusar = [&](const QString& cMotivo) {
        borrarDumps(cCarpeta);
        ponerErrorEnvRec(cError, cMotivo);
        return false;
    };
    QString cErr;
    // The callback refuses any entry whose name entradaAdmitida rejects, and the whole extraction
    // then fails with that reason.
    const bool lExtraido = TZip::extraer(cZip, cCarpeta, &cErr, [](const QString& c, QString* cMotivo) {
        if (entradaAdmitida(c))
            return true;
        if (cMotivo)
            *cMotivo = MSG_ENTRADA + c;
        return false;
    });
    if (!lExtraido)
        return rehusar(cErr);
    QDir d(cCarpeta);
    QFile ff(d.filePath(FICHERO_FIRMA));
    if (!ff.open(QIODevice::ReadOnly))
        return rehusar(MSG_SIN_FIRMA + cNombre);
    // At most 200 bytes are read, trimmed and lowercased to match the lowercase hex that firma
    // returns.
    const QByteArray cLeida = ff.read(200).trimmed().toLower();
    ff.close();
    const QStringList aDumps =
        d.entryList({QStringLiteral("*.") + EXT_DATA, QStringLiteral("*.") + EXT_STR}, QDir::Files);
    // The check covers the dumps actually extracted, so an added or missing dump changes the
    // result.
    const QByteArray cCalculada = firma(cNombre, cCarpeta, aDumps, cClave);
    // Constant-time comparison of the two hex texts.
    bool lIgual = !cCalculada.isEmpty() && cLeida.size() == cCalculada.size();
    unsigned char nDif = 0;
    for (qsizetype i = 0; lIgual && i < cLeida.size(); ++i)
        nDif |= static_cast<unsigned char>(cLeida.at(i) ^ cCalculada.at(i));
    if (!lIgual || nDif != 0)
        return rehusar(MSG_FIRMA_MAL + cNombre);
    return true;
}

bool TPaqueteEnvRec::escribirCabecera(const QString& cCarpeta, const TCabeceraEnvio& c, QString* cError)
{
    const QString cId = c.cIdTerminal.trimmed();
    // The identity and the sequence range are checked before any file is written.
    if (!terminalValidoEnvRec(cId) || c.nSecuencia < 1 || c.nSecuencia > NMAX_SECUENCIA) {
        ponerErrorEnvRec(cError, MSG_CABECERA_MAL + cId + u' ' + QString::number(c.nSecuencia));
        return false;
    }
    // The data file holds one row (terminal, sequence), and the structure file holds the matching
    // two field descriptors, both encoded by A1252.
    const nlohmann::json aFilas = nlohmann::json::array({nlohmann::json::array({cId.toStdString(), c.nSecuencia})});
    const nlohmann::json aEstructura = nlohmann::json::array(
        {nlohmann::json::array({"idterminal", "C", NMAX_TERMINAL, 0}), nlohmann::json::array({"secuencia", "N", 15, 0})});
    const QDir d(cCarpeta);
    for (const auto& [cNombre, j] : {std::pair{ficheroDatos(TABLA_CABECERA), aFilas},
                                     std::pair{ficheroEstructura(TABLA_CABECERA), aEstructura}}) {
        QFile f(d.filePath(cNombre));
        const QByteArray b = A1252(QString::fromStdString(j.dump()));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(b) != b.size()) {
            ponerErrorEnvRec(cError, QStringLiteral("No se puede escribir ") + f.fileName());
            return false;
        }
    }
    return true;
}

bool TPaqueteEnvRec::leerCabecera(const QString& cCarpeta, TCabeceraEnvio& c, QString* cError)
{
    c = TCabeceraEnvio();
    const QDir d(cCarpeta);
    const QString cDatos = d.filePath(ficheroDatos(TABLA_CABECERA));
    const QString cEstructura = d.filePath(ficheroEstructura(TABLA_CABECERA));
    const bool lDatos = QFile::exists(cDatos);
    // A package with neither header file is accepted with lPresente false; one with only one of
    // the two is refused.
    if (!lDatos && !QFile::exists(cEstructura))
        return true;
    const auto mal = [&](const QString& cMotivo) {
        ponerErrorEnvRec(cError, MSG_CABECERA_MAL + cMotivo);
        return false;
    };
    QList<TCampoSQL> aCampos;
    QByteArray b;
    if (!lDatos || !TCopyTabla::leerEstructura(cEstructura, aCampos) || !leerPequenoEnvRec(cDatos, b))
        return mal(QStringLiteral("falta su estructura o sus datos"));
    // Fields are located by name through the structure, so their order in the row is not fixed.
    // The row must be the only one and have exactly one value per field.
    const int nId = TCopyTabla::posicion(aCampos, QStringLiteral("idterminal"));
    const int nSec = TCopyTabla::posicion(aCampos, QStringLiteral("secuencia"));
    const nlohmann::json j = nlohmann::json::parse(DE1252(b).toStdString(), nullptr, false);
    if (nId < 0 || nSec < 0 || !j.is_array() || j.size() != 1 || !j[0].is_array() ||
        j[0].size() != static_cast<size_t>(aCampos.size()))
        return mal(QStringLiteral("no tiene una fila con el terminal y el número"));
    const nlohmann::json& jId = j[0][static_cast<size_t>(nId)];
    const nlohmann::json& jSec = j[0][static_cast<size_t>(nSec)];
    if (!jId.is_string() || !jSec.is_number_integer())
        return mal(QStringLiteral("el terminal o el número no son de su tipo"));
    c.cIdTerminal = QString::fromStdString(jId.get<std::string>()).trimmed();
    c.nSecuencia = jSec.get<qint64>();
    if (!terminalValidoEnvRec(c.cIdTerminal) || c.nSecuencia < 1 || c.nSecuencia > NMAX_SECUENCIA) {
        const QString cLeido = c.cIdTerminal.left(NMAX_TERMINAL) + u' ' + QString::number(c.nSecuencia);
        // c is reset before the error, so a caller never sees a half-read header with lPresente
        // set.
        c = TCabeceraEnvio();
        return mal(cLeido);
    }
    c.lPresente = true;
    return true;
}
