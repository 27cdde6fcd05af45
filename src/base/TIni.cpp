/*
 * Reads, edits and writes INI files in the manner of the Windows profile functions, keeping the
 * file's own lines so a rewrite changes only what was set. fromText turns text into a list of
 * sections; the first is a preamble holding the lines before any header. Each section keeps its
 * lines with the original text plus a parsed key and value. Lookups take the first section whose
 * name matches case-insensitively and the first matching key in it. escribirTexto edits a line in
 * place or adds a key or section. toText rebuilds the text with CRLF line ends, toBytes encodes it
 * through A1252, and guardar replaces the file through a temporary file and a rename.
 */
#include "base/TIni.h"

#include "base/TCodec1252.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only space and tab count as blanks, both for recortar and for the value rewrite in
// escribirTexto.
bool esBlanco(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Windows trims only blanks and tabs around names and values; other white
// space (a no-break space) is part of the value.
QString recortar(const QString& s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && esBlanco(s[a]))
        ++a;
    while (b > a && esBlanco(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

bool igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a value would end the line and let the rest be read
// as other keys or sections; it is written as a blank instead.
QString sinSaltos(QString valor)
{
    valor.replace(u'\r', u' ');
    valor.replace(u'\n', u' ');
    return valor;
}

// write may accept fewer bytes than asked, so the loop advances until all are written; a call
// interrupted by a signal (EINTR) is retried, and any other error gives false.
bool escribirTodo(int fd, const QByteArray& datos)
{
    const char* p = datos.constData();
    qsizetype quedan = datos.size();
    while (quedan > 0) {
        ssize_t n = ::write(fd, p, static_cast<size_t>(quedan));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        quedan -= n;
    }
    return true;
}

} // namespace

// A missing file gives an object with only the empty preamble, with the path still kept for
// errorLargo's message.
TIni::TIni(const QString& ruta)
{
    ruta_ = ruta;
    if (QFileInfo::exists(ruta))
        leer(ruta);
    else
        fromText(QString());
}

bool TIni::leer(const QString& ruta)
{
    ruta_ = ruta;
    QFile f(ruta);
    // An unreadable file also leaves only the empty preamble, but returns false.
    if (!f.open(QIODevice::ReadOnly)) {
        fromText(QString());
        return false;
    }
    fromBytes(f.readAll());
    return true;
}

void TIni::fromBytes(const QByteArray& bytes)
{
    fromText(DETEXTOFICHERO(bytes));
}

void TIni::fromText(const QString& texto)
{
    secciones_.clear();
    // The preamble always comes first, so secciones_.last() below always exists.
    Seccion preambulo;
    preambulo.preambulo = true;
    secciones_.append(preambulo);

    QStringList lineas = texto.split(u'\n');
    // Without this, a text that ends with a line break would gain one empty line on every read and
    // write.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast(); // the text ended with a line break
    for (QString linea : lineas) {
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        const QString t = recortar(linea);
        // A header needs "]" somewhere after the "[", and anything after the "]" stays in
        // cabecera: "[ Caja ] ;x" gives the name "Caja". A "[" with no "]" is kept as an ordinary
        // line.
        if (t.startsWith(u'[')) {
            const qsizetype fin = t.indexOf(u']');
            if (fin > 0) {
                Seccion s;
                s.nombre = recortar(t.mid(1, fin - 1));
                s.cabecera = linea;
                secciones_.append(s);
                continue;
            }
        }
        Linea l;
        l.texto = linea;
        Seccion& actual = secciones_.last();
        // Preamble lines and comment lines get no key. A line whose "=" is at position 0, or has
        // only blanks before it, gets no key either, and so it is written back as it stands.
        if (!actual.preambulo && !t.startsWith(u';') && !t.startsWith(u'#')) {
            const qsizetype igualA = linea.indexOf(u'=');
            if (igualA > 0) {
                l.clave = recortar(linea.left(igualA));
                if (!l.clave.isEmpty())
                    l.valor = recortar(linea.mid(igualA + 1));
            }
        }
        actual.lineas.append(l);
    }
}

QString TIni::toText() const
{
    QString out;
    for (const Seccion& s : secciones_) {
        if (!s.preambulo)
            out += (s.cabecera.isEmpty() ? QStringLiteral("[") + s.nombre + QStringLiteral("]") : s.cabecera) + QStringLiteral("\r\n");
        for (const Linea& l : s.lineas)
            out += (l.texto.isEmpty() && !l.clave.isEmpty() ? l.clave + QStringLiteral("=") + l.valor : l.texto) + QStringLiteral("\r\n");
    }
    return out;
}

QByteArray TIni::toBytes(bool* perdida) const
{
    return A1252(toText(), perdida);
}

bool TIni::guardar(const QString& ruta, bool privado) const
{
    if (ruta.isEmpty())
        return false;
    const QByteArray datos = toBytes();
    const QFileInfo fi(ruta);
    const QByteArray destino = QFile::encodeName(fi.absoluteFilePath());

    // The temporary file is created with its final mode: a private file is
    // never readable by others, not even for a moment.
    int fd = -1;
    QByteArray temporal;
    // With O_EXCL, a name that is already taken fails with EEXIST, and a new random name is drawn,
    // up to 100 tries; any other error stops at once. The leading dot makes the temporary a hidden
    // file.
    for (int intento = 0; intento < 100 && fd < 0; ++intento) {
        temporal = QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + u'.'
                                     + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp"));
        fd = ::open(temporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privado ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = true;
    struct stat st {};
    // For a file that is not private, the current target's permission bits are copied to the
    // temporary so the replacement keeps them; a new target keeps 0666 as the umask leaves it.
    if (!privado && ::stat(destino.constData(), &st) == 0)
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    // The data is synced before the rename, so the name never points to a file whose contents are
    // not yet on disk.
    ok = ok && escribirTodo(fd, datos) && ::fsync(fd) == 0;
    // The close always runs, even after an earlier step failed, so the descriptor is never left
    // open; its result still counts.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporal.constData(), destino.constData()) == 0;
    // The rename is the only step that touches the target, so on any failure the old file stays as
    // it was and only the temporary is removed.
    if (!ok) {
        ::unlink(temporal.constData());
        return false;
    }
    const int dir = ::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir); // the rename itself survives a power cut
        ::close(dir);
    }
    return true;
}

TIni::Seccion* TIni::buscar(const QString& seccion)
{
    // The preamble is skipped so that a search for an empty section name never matches it.
    for (Seccion& s : secciones_)
        if (!s.preambulo && igual(s.nombre, seccion))
            return &s;
    return nullptr;
}

const TIni::Seccion* TIni::buscar(const QString& seccion) const
{
    for (const Seccion& s : secciones_)
        if (!s.preambulo && igual(s.nombre, seccion))
            return &s;
    return nullptr;
}

bool TIni::existe(const QString& seccion, const QString& clave) const
{
    const Seccion* s = buscar(seccion);
    if (!s)
        return false;
    for (const Linea& l : s->lineas)
        if (!l.clave.isEmpty() && igual(l.clave, clave))
            return true;
    return false;
}

bool TIni::existeSeccion(const QString& seccion) const
{
    return buscar(seccion) != nullptr;
}

QStringList TIni::secciones() const
{
    QStringList out;
    // A name repeated in the file is listed once, with the spelling of its first appearance.
    for (const Seccion& s : secciones_)
        if (!s.preambulo && !out.contains(s.nombre, Qt::CaseInsensitive))
            out.append(s.nombre);
    return out;
}

QString TIni::claveDemasiadoLarga(int nMax) const
{
    // A damaged file may carry huge names too: shown cut, the message stays short.
    const auto corto = [](const QString& c) { return c.size() > 40 ? c.left(40) + u'…' : c; };
    for (const Seccion& s : secciones_) {
        if (s.preambulo)
            continue;
        // Only the first over-long key, in file order, is reported.
        for (const Linea& l : s.lineas)
            if (!l.clave.isEmpty() && l.valor.size() > nMax)
                return u'[' + corto(s.nombre) + QStringLiteral("] ") + corto(l.clave);
    }
    return QString();
}

QString TIni::errorLargo(int nMax) const
{
    const QString c = claveDemasiadoLarga(nMax);
    if (c.isEmpty())
        return QString();
    return MSG_VALOR_LARGO.arg(QFileInfo(ruta_).fileName(), c).arg(nMax);
}

void TIni::borrarLargos(int nMax)
{
    // Unlike claveDemasiadoLarga, this removes every over-long key in every section.
    for (Seccion& s : secciones_)
        s.lineas.removeIf([nMax](const Linea& l) { return !l.clave.isEmpty() && l.valor.size() > nMax; });
}

QStringList TIni::claves(const QString& seccion) const
{
    QStringList out;
    if (const Seccion* s = buscar(seccion))
        for (const Linea& l : s->lineas)
            if (!l.clave.isEmpty() && !out.contains(l.clave, Qt::CaseInsensitive))
                out.append(l.clave);
    return out;
}

QString TIni::leerTexto(const QString& seccion, const QString& clave, const QString& defecto) const
{
    // Like Windows, only the first section of a repeated name is looked at.
    if (const Seccion* s = buscar(seccion))
        for (const Linea& l : s->lineas)
            if (!l.clave.isEmpty() && igual(l.clave, clave))
                return l.valor;
    return defecto;
}

int TIni::leerEntero(const QString& seccion, const QString& clave, int defecto) const
{
    // As Windows reads a number: the default when the key is missing or empty,
    // else the leading digits (with an optional sign), 0 when there are none.
    const QString v = leerTexto(seccion, clave);
    if (v.isEmpty())
        return defecto;
    qsizetype i = 0;
    bool negativo = false;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) {
        negativo = v[i] == u'-';
        ++i;
    }
    long long n = 0;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
        n = n * 10 + (v[i].unicode() - u'0');
        // Worked examples: "12abc" gives 12, "-" gives 0, "99999999999" saturates at 2147483648
        // and is then held to 2147483647, and "-99999999999" gives -2147483648.
        if (n > 2147483648LL)
            n = 2147483648LL; // saturate instead of wrapping
    }
    if (negativo)
        n = -n;
    if (n > 2147483647LL)
        n = 2147483647LL;
    return static_cast<int>(n);
}

bool TIni::leerLogico(const QString& seccion, const QString& clave, bool defecto) const
{
    // The value is uppercased first, so "si", "sí" and "Yes" match; an empty, missing or unknown
    // value gives the default.
    const QString v = leerTexto(seccion, clave).toUpper();
    static const QStringList kSi = {QStringLiteral(".T."), QStringLiteral("T"),    QStringLiteral("1"),
                                    QStringLiteral("S"),   QStringLiteral("SI"),   QStringLiteral("SÍ"),
                                    QStringLiteral("TRUE"), QStringLiteral("Y"),   QStringLiteral("YES")};
    static const QStringList kNo = {QStringLiteral(".F."), QStringLiteral("F"),  QStringLiteral("0"),
                                    QStringLiteral("N"),   QStringLiteral("NO"), QStringLiteral("FALSE")};
    if (kSi.contains(v))
        return true;
    if (kNo.contains(v))
        return false;
    return defecto;
}

void TIni::escribirTexto(const QString& seccion, const QString& clave, const QString& valor)
{
    // Line breaks become blanks and the value is trimmed, just as reading trims it, so what is
    // written reads back the same.
    const QString v = recortar(sinSaltos(valor));
    // This makes sure the preamble exists, so secciones_.last() below is valid.
    if (secciones_.isEmpty()) {
        Seccion preambulo;
        preambulo.preambulo = true;
        secciones_.append(preambulo);
    }
    Seccion* s = buscar(seccion);
    if (!s) {
        // A blank line between the file's last line and the new section, as an
        // editor would leave it; an empty file gets none.
        Seccion& ultima = secciones_.last();
        // An empty preamble counts as blank, so a new section in an empty file gets no leading
        // blank line.
        bool enBlanco = ultima.preambulo;
        if (!ultima.lineas.isEmpty()) {
            const Linea& l = ultima.lineas.last();
            enBlanco = l.clave.isEmpty() && recortar(l.texto).isEmpty();
        }
        if (!enBlanco)
            ultima.lineas.append(Linea{});
        Seccion nueva;
        nueva.nombre = recortar(seccion);
        secciones_.append(nueva);
        s = &secciones_.last();
    }
    // Only the first matching key of the first matching section is changed; later duplicates stay,
    // and leerTexto never reads them.
    for (Linea& l : s->lineas) {
        if (!l.clave.isEmpty() && igual(l.clave, clave)) {
            l.valor = v;
            // Keep the line's own spelling up to the value ("Clave = ").
            const qsizetype igualA = l.texto.indexOf(u'=');
            if (igualA >= 0) {
                qsizetype j = igualA + 1;
                while (j < l.texto.size() && esBlanco(l.texto[j]))
                    ++j;
                // Example: "Clave =  viejo" set to "nuevo" becomes "Clave =  nuevo". Anything
                // after the old value on that line is lost.
                l.texto = l.texto.left(j) + v;
            } else {
                // A line with no "=" in its text was added by this object; its text stays empty so
                // toText builds "clave=valor".
                l.texto.clear();
            }
            return;
        }
    }
    // A new key goes after the section's last non-blank line.
    qsizetype pos = s->lineas.size();
    while (pos > 0 && s->lineas[pos - 1].clave.isEmpty() && recortar(s->lineas[pos - 1].texto).isEmpty())
        --pos;
    Linea l;
    l.clave = recortar(clave);
    l.valor = v;
    s->lineas.insert(pos, l);
}

void TIni::escribirEntero(const QString& seccion, const QString& clave, int valor)
{
    escribirTexto(seccion, clave, QString::number(valor));
}

void TIni::escribirLogico(const QString& seccion, const QString& clave, bool valor)
{
    // ".T." and ".F." are both in the lists that leerLogico reads back.
    escribirTexto(seccion, clave, valor ? QStringLiteral(".T.") : QStringLiteral(".F."));
}

void TIni::borrarClave(const QString& seccion, const QString& clave)
{
    if (Seccion* s = buscar(seccion))
        s->lineas.removeIf([&](const Linea& l) { return !l.clave.isEmpty() && igual(l.clave, clave); });
}

void TIni::borrarSeccion(const QString& seccion)
{
    // Every section of that name is removed together with its lines, including repeats later in
    // the file.
    secciones_.removeIf([&](const Seccion& s) { return !s.preambulo && igual(s.nombre, seccion); });
}
