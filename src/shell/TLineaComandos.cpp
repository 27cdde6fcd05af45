/*
 * Parses the program's arguments: the flags ? and /T, the options -h, -p and -i, each taking the
 * next argument, and a tablet-clinic marker in the second argument. Unknown arguments are ignored.
 */
#include "shell/TLineaComandos.h"

namespace {

// "host", "host:port", "[v6]:port" or a bare IPv6 address (more than one ":").
void leerHost(const QString& c, QString& cHost, int& nPort)
{
    // "[::1]:5433" gives host "::1" and port 5433, while "[::1]" alone leaves the port unchanged;
    // with no "]", the text falls to the cases below.
    if (c.startsWith(u'[')) {
        const qsizetype nCierre = c.indexOf(u']');
        if (nCierre > 0) {
            cHost = c.mid(1, nCierre - 1);
            if (c.mid(nCierre + 1).startsWith(u':'))
                nPort = c.mid(nCierre + 2).toInt();
            return;
        }
    }
    // Exactly one colon splits host and port, so "db:5432" gives "db" and 5432; a bare IPv6
    // address has several colons and is taken whole.
    if (c.count(u':') == 1) {
        const qsizetype n = c.indexOf(u':');
        cHost = c.left(n);
        nPort = c.mid(n + 1).toInt();
        return;
    }
    cHost = c;
}

} // namespace

TLineaComandos TLineaComandos::leer(const QStringList& aArgs)
{
    TLineaComandos r;
    for (qsizetype i = 0; i < aArgs.size(); ++i) {
        const QString& a = aArgs[i];
        if (a == u"?") {
            r.lAyuda = true;
        } else if (a == u"/T") {
            r.lTecnico = true;
        } else if (a == u"-h" || a == u"-p" || a == u"-i") {
            // An option at the end with no value marks the line erroneous and stops parsing.
            if (i + 1 >= aArgs.size()) {
                r.lErroneo = true;
                break;
            }
            const QString v = aArgs[++i];
            if (a == u"-h")
                leerHost(v, r.parHost, r.parPort);
            else if (a == u"-p")
                r.parPort = v.trimmed().toInt();
            else
                r.parINI = v;
        }
    }
    if (aArgs.size() >= 2 && aArgs[1].startsWith(TABLET_CLINICA))
        r.isTabletClinica = true;
    return r;
}

QString TLineaComandos::textoAyuda()
{
    return QStringLiteral("    -h   HOST ó HOST:PORT\r\n"
                          "    -p   PORT\r\n"
                          "    -i   INI\r\n"
                          "     ?   AYUDA\r\n");
}
