/*
 * Runs cPrograma with aArgumentos and leaves the outcome in the public result fields. ejecutar
 * first clears every result field. Detached, it only starts the child and records nPid. Waiting,
 * it writes cEntrada, closes standard input, and waits up to nTimeoutMs, killing the child on
 * expiry. It then collects standard output and standard error.
 */
#include "base/TProcesoHijo.h"

#include <QProcess>

bool TProcesoHijo::ejecutar()
{
    // Reset first, so no result of an earlier run survives a failure.
    nCodigo = -1;
    cSalida.clear();
    cErrores.clear();
    lTimeout = false;
    nPid = 0;
    cError.clear();

    if (cPrograma.isEmpty()) {
        cError = QStringLiteral("No se ha indicado el programa a ejecutar");
        return false;
    }

    if (!lEspera) {
        QProcess p;
        p.setProgram(cPrograma);
        p.setArguments(aArgumentos);
        if (!cCarpeta.isEmpty())
            p.setWorkingDirectory(cCarpeta);
        // A detached child gets no input from us: its standard input is closed.
        p.setStandardInputFile(QProcess::nullDevice());
        if (!p.startDetached(&nPid)) {
            cError = QStringLiteral("No se pudo ejecutar el programa ") + cPrograma;
            return false;
        }
        return true;
    }

    QProcess p;
    if (!cCarpeta.isEmpty())
        p.setWorkingDirectory(cCarpeta);
    p.start(cPrograma, aArgumentos);
    if (!p.waitForStarted(-1)) { // on Unix a failed exec is known at once
        cError = QStringLiteral("No se pudo ejecutar el programa ") + cPrograma;
        return false;
    }
    nPid = p.processId();
    if (!cEntrada.isEmpty())
        p.write(cEntrada);
    // Closing the input gives the child end-of-file, so a program that reads standard input until
    // the end does not wait for ever.
    p.closeWriteChannel();

    if (!p.waitForFinished(nTimeoutMs)) {
        // A false wait while the child still runs is the timeout. If it has already stopped, the
        // crash check below handles it.
        if (p.state() != QProcess::NotRunning) {
            lTimeout = true;
            p.kill();
            // Waits up to five seconds for the killed child to be reaped.
            p.waitForFinished(5000);
            cError = QStringLiteral("El programa ") + cPrograma + QStringLiteral(" no terminó a tiempo");
        }
    }
    // Output is read even after a timeout, so partial output stays available.
    cSalida = p.readAllStandardOutput();
    cErrores = p.readAllStandardError();
    if (lTimeout)
        return false;
    if (p.exitStatus() != QProcess::NormalExit || p.error() == QProcess::Crashed) {
        cError = QStringLiteral("El programa ") + cPrograma + QStringLiteral(" terminó de forma anormal");
        return false;
    }
    // The exit code is only set on a normal exit; otherwise nCodigo stays -1.
    nCodigo = p.exitCode();
    return true;
}
