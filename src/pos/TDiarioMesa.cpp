// Unstored lines of an open table, kept in the data folder.
#include "pos/TDiarioMesa.h"

#include "base/TRutas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A value with its kind, so that it is read back as it was.
QJsonValue aJson(const TValor& v)
{
    // Each non-null value becomes a pair of a kind letter and its text, which deJson turns back
    // into the same TValor type. Decimals travel as their toSQL text, bytes as base64 and dates as
    // ISO text, with an invalid date stored as an empty string.
    switch (v.tipo()) {
    case TValor::Tipo::Nulo:
        return QJsonValue();
    case TValor::Tipo::Texto:
        return QJsonArray{QStringLiteral("C"), v.toTexto()};
    case TValor::Tipo::Memo:
        return QJsonArray{QStringLiteral("M"), v.toTexto()};
    case TValor::Tipo::Decimal:
        return QJsonArray{QStringLiteral("N"), v.toDecimal().toSQL()};
    case TValor::Tipo::Fecha:
        return QJsonArray{QStringLiteral("D"), v.toFecha().isValid() ? v.toFecha().toString(Qt::ISODate) : QString()};
    case TValor::Tipo::Logico:
        return QJsonArray{QStringLiteral("L"), v.toLogico()};
    case TValor::Tipo::Bytes:
        return QJsonArray{QStringLiteral("B"), QString::fromLatin1(v.toBytes().toBase64())};
    }
    return QJsonValue();
}

// A value that is not an array, or whose letter is unknown, reads back as a null TValor. An empty
// date string gives an invalid QDate.
TValor deJson(const QJsonValue& j)
{
    if (!j.isArray())
        return TValor();
    const QJsonArray a = j.toArray();
    const QString t = a.at(0).toString();
    if (t == u"C")
        return TValor(a.at(1).toString());
    if (t == u"M")
        return TValor::memo(a.at(1).toString());
    if (t == u"N")
        return TValor(TDecimal::val(a.at(1).toString()));
    if (t == u"D")
        return TValor(QDate::fromString(a.at(1).toString(), Qt::ISODate));
    if (t == u"L")
        return TValor(a.at(1).toBool());
    if (t == u"B")
        return TValor(QByteArray::fromBase64(a.at(1).toString().toLatin1()));
    return TValor();
}

// Loops because write may take fewer bytes than asked. It retries on EINTR, and any other error or
// a write of zero bytes returns false.
bool escribirTodo(int fd, const QByteArray& d)
{
    qsizetype n = 0;
    while (n < d.size()) {
        const ssize_t r = ::write(fd, d.constData() + n, size_t(d.size() - n));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        n += r;
    }
    return true;
}

// Trims the text, then keeps ASCII letters, digits and '-' and turns every other character into
// '_', so "Caja 1" becomes "Caja_1". An empty result becomes "_" so that no part of the file name
// is left empty.
QString seguro(const QString& c)
{
    QString r;
    for (QChar ch : c.trimmed())
        r += (ch.isLetterOrNumber() && ch.unicode() < 128) || ch == u'-' ? ch : u'_';
    return r.isEmpty() ? QStringLiteral("_") : r;
}

QString carpeta()
{
    return RUTADATOS() + QStringLiteral("/mesas_sin_guardar");
}

// The prefix is shared by the table files and the lock, as "base.schema.terminal.mesa".
// ficheroMesa appends the table number and ".json", so table 7 gives "...mesa7.json".
QString prefijo(const QString& cBase, const QString& cEsquema, const QString& cTerminal)
{
    return seguro(cBase) + u'.' + seguro(cEsquema) + u'.' + seguro(cTerminal) + QStringLiteral(".mesa");
}

} // namespace

QString TDiarioMesa::ficheroMesa(const QString& cBase, const QString& cEsquema, const QString& cTerminal, qint64 nMesa)
{
    return carpeta() + u'/' + prefijo(cBase, cEsquema, cTerminal) + QString::number(nMesa) + QStringLiteral(".json");
}

QString TDiarioMesa::ficheroCerrojo(const QString& cBase, const QString& cEsquema, const QString& cTerminal)
{
    return carpeta() + u'/' + prefijo(cBase, cEsquema, cTerminal) + QStringLiteral(".lock");
}

// Takes an exclusive, non-blocking flock that lasts as long as the descriptor stays open. When
// another holder already has it, the descriptor is closed and fd_ is set to -1.
TCerrojoDiario::TCerrojoDiario(const QString& cFichero)
{
    if (!QDir().mkpath(QFileInfo(cFichero).absolutePath()))
        return;
    fd_ = ::open(QFile::encodeName(cFichero).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// Closing the descriptor releases the flock.
TCerrojoDiario::~TCerrojoDiario()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Returns full paths of every table file of this base, schema and terminal, sorted by name as
// text, so "mesa10" comes before "mesa2".
QStringList TDiarioMesa::ficherosTerminal(const QString& cBase, const QString& cEsquema, const QString& cTerminal)
{
    const QDir d(carpeta());
    QStringList a;
    for (const QString& f :
         d.entryList({prefijo(cBase, cEsquema, cTerminal) + QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        a << d.filePath(f);
    return a;
}

bool TDiarioMesa::existe() const
{
    return QFileInfo::exists(cFichero_);
}

// Serialises the contents to compact JSON and writes them to a hidden file with a random base-36
// suffix in the same folder. It then fsyncs that file and renames it over the target, so a reader
// finds either the old or the new contents whole.
bool TDiarioMesa::escribir(const TContenido& c) const
{
    QJsonArray aLineas;
    for (const QHash<QString, TValor>& l : c.aLineas) {
        QJsonObject o;
        for (auto it = l.cbegin(); it != l.cend(); ++it)
            o.insert(it.key(), aJson(it.value()));
        aLineas.append(o);
    }
    const QJsonObject o{{QStringLiteral("mesa"), c.nMesa},
                        {QStringLiteral("id"), c.nId},
                        {QStringLiteral("testigo"), c.cTestigo},
                        {QStringLiteral("testigos"), QJsonArray::fromStringList(c.aTestigos)},
                        {QStringLiteral("lineas"), aLineas}};
    const QByteArray datos = QJsonDocument(o).toJson(QJsonDocument::Compact);

    const QFileInfo fi(cFichero_);
    if (!QDir().mkpath(fi.absolutePath()))
        return false;
    // The lines may name customers' orders: the file is the terminal user's alone.
    const QByteArray temporal = QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + u'.' +
                                                  QString::number(QRandomGenerator::global()->generate(), 36));
    const int fd = ::open(temporal.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = escribirTodo(fd, datos) && ::fsync(fd) == 0;
    // The close result counts even after a failed write, and the descriptor is closed on every
    // path.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporal.constData(), QFile::encodeName(fi.absoluteFilePath()).constData()) == 0;
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok) {
        ::unlink(temporal.constData());
        return false;
    }
    // The rename itself survives a power cut.
    const int dir = ::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or sync the folder does not make the write fail.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Gives nullopt when the file cannot be opened or is not a JSON object. Missing keys read as 0,
// empty text or no lines.
std::optional<TDiarioMesa::TContenido> TDiarioMesa::leer() const
{
    QFile f(cFichero_);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll());
    if (!d.isObject())
        return std::nullopt;
    const QJsonObject o = d.object();
    TContenido c;
    c.nMesa = o.value(QStringLiteral("mesa")).toInteger();
    c.nId = o.value(QStringLiteral("id")).toInteger();
    c.cTestigo = o.value(QStringLiteral("testigo")).toString();
    for (const QJsonValue& t : o.value(QStringLiteral("testigos")).toArray())
        c.aTestigos << t.toString();
    for (const QJsonValue& l : o.value(QStringLiteral("lineas")).toArray()) {
        QHash<QString, TValor> h;
        const QJsonObject ol = l.toObject();
        for (auto it = ol.constBegin(); it != ol.constEnd(); ++it)
            h.insert(it.key(), deJson(it.value()));
        c.aLineas << h;
    }
    return c;
}

// The result of the removal is ignored, so a file that does not exist is not an error.
void TDiarioMesa::borrar() const
{
    QFile::remove(cFichero_);
}
