#pragma once
// A child program (curl, mpv, fc-cache ...) started with an argument list
// through QProcess, never through a shell: no argument is ever parsed, split
// or expanded, so an outside text passed as an argument stays one argument.
//
// Secrets (passwords, private-key phrases) never go among the arguments:
// every local user can read a process's command line. Pass them through
// cEntrada (standard input) or a file of mode 0600 instead.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TProcesoHijo {
public:
    TProcesoHijo() = default;
    TProcesoHijo(const QString& programa, const QStringList& argumentos)
        : cPrograma(programa), aArgumentos(argumentos) {}

    // What to run. A program name without "/" is looked up in PATH.
    QString cPrograma;
    QStringList aArgumentos;
    QString cCarpeta;      // working folder; empty: the current one
    QByteArray cEntrada;   // written to its standard input, which is then closed
    int nTimeoutMs = -1;   // -1: wait as long as it takes; else killed after that
    bool lEspera = true;   // false: started detached, nothing waited for or read

    // Runs it. Waiting: true when the program ran and ended by itself (look
    // at nCodigo for its exit code). Detached: true when it started.
    bool ejecutar();

    // Results of the last ejecutar().
    int nCodigo = -1;      // exit code; -1 when it did not end normally
    QByteArray cSalida;    // standard output
    QByteArray cErrores;   // standard error
    bool lTimeout = false; // killed at nTimeoutMs
    qint64 nPid = 0;       // process id (also of a detached child)
    QString cError;        // Spanish text of what went wrong; empty when nothing did
};
