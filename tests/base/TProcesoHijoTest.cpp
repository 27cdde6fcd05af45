// Child programs: arguments reach the child exactly as given (no shell),
// standard input, output, error, exit code, working folder, time limit,
// detached start.
#include "base/TProcesoHijo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Prefers the system interpreter and falls back to a search of PATH.
QString python()
{
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

} // namespace

TEST(TProcesoHijoTest, ArgumentosLlegananTalCualSinShell)
{
    // Python prints each argument it got, one per line, as hex of its UTF-8.
    const QStringList aArgs = {
        QStringLiteral("a b"),          QStringLiteral("$(touch /tmp/vantora-no)"), QStringLiteral("; rm -rf x"),
        QStringLiteral("*"),            QStringLiteral("'\"\\"),                    QStringLiteral("|&>"),
        QStringLiteral("ñandú €"),      QString(),                                  QStringLiteral("$HOME"),
    };
    // Arguments after the -c script arrive as sys.argv[1:]. Hex keeps each one on a single
    // printable line, so blanks, quotes, shell characters, non-ASCII text and the empty argument
    // compare exactly.
    TProcesoHijo p(python(), QStringList{QStringLiteral("-c"),
                                         QStringLiteral("import sys\nfor a in sys.argv[1:]: print(a.encode().hex())")}
                                 + aArgs);
    ASSERT_TRUE(p.ejecutar()) << p.cError.toStdString();
    EXPECT_EQ(p.nCodigo, 0);
    QStringList obtenidos;
    // The split leaves an empty piece after the final newline. Empty pieces are kept only until
    // nine are collected, so the empty eighth argument counts and the trailing piece does not.
    for (const QByteArray& l : p.cSalida.split('\n'))
        if (!l.isEmpty() || obtenidos.size() < aArgs.size())
            obtenidos.append(QString::fromUtf8(QByteArray::fromHex(l.trimmed())));
    // Drops any extra empty lines left past the expected count.
    while (obtenidos.size() > aArgs.size() && obtenidos.last().isEmpty())
        obtenidos.removeLast();
    EXPECT_EQ(obtenidos, aArgs);
    EXPECT_TRUE(p.cError.isEmpty());
}

TEST(TProcesoHijoTest, EntradaSalidaErroresYCodigo)
{
    // One MiB plus a marker at the end. A parent that waited for the exit before reading would
    // block once the output pipe filled, so this checks that output is drained while the child
    // runs.
    QByteArray grande(1 << 20, 'x'); // more than a pipe holds
    grande.append("fin");
    TProcesoHijo p(python(), {QStringLiteral("-c"),
                              QStringLiteral("import sys\n"
                                             "d = sys.stdin.buffer.read()\n"
                                             "sys.stdout.buffer.write(d)\n"
                                             "sys.stderr.write('aviso')\n"
                                             "sys.exit(3)")});
    p.cEntrada = grande;
    ASSERT_TRUE(p.ejecutar()) << p.cError.toStdString();
    // The exit code, standard output and standard error come back separately.
    EXPECT_EQ(p.nCodigo, 3);
    EXPECT_EQ(p.cSalida, grande);
    EXPECT_EQ(p.cErrores, QByteArray("aviso"));
    EXPECT_GT(p.nPid, 0);

    // Without input the child reads an empty, closed standard input.
    TProcesoHijo vacio(python(), {QStringLiteral("-c"), QStringLiteral("import sys; print(len(sys.stdin.read()))")});
    ASSERT_TRUE(vacio.ejecutar());
    // The child sees end of input at once and prints 0.
    EXPECT_EQ(vacio.cSalida.trimmed(), QByteArray("0"));
}

TEST(TProcesoHijoTest, CarpetaDeTrabajo)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TProcesoHijo p(python(), {QStringLiteral("-c"), QStringLiteral("import os; print(os.getcwd())")});
    p.cCarpeta = tmp.path();
    ASSERT_TRUE(p.ejecutar());
    // Compared with the canonical path because the temporary folder's path may pass through a
    // symbolic link that getcwd resolves.
    EXPECT_EQ(QString::fromUtf8(p.cSalida.trimmed()), QFileInfo(tmp.path()).canonicalFilePath());
}

TEST(TProcesoHijoTest, FallosYTiempoAgotado)
{
    // A program that cannot start gives false, a message and code -1.
    TProcesoHijo falta(QStringLiteral("/no/existe/programa"), {});
    EXPECT_FALSE(falta.ejecutar());
    EXPECT_FALSE(falta.cError.isEmpty());
    EXPECT_EQ(falta.nCodigo, -1);

    TProcesoHijo nada;
    EXPECT_FALSE(nada.ejecutar());
    EXPECT_FALSE(nada.cError.isEmpty());

    // flush=True pushes "ya" out of Python's buffer before the sleep, so it reaches the pipe
    // before the kill.
    TProcesoHijo lento(python(), {QStringLiteral("-c"), QStringLiteral("import time; print('ya', flush=True); time.sleep(60)")});
    lento.nTimeoutMs = 8000; // room for the interpreter to start on a busy machine
    EXPECT_FALSE(lento.ejecutar());
    EXPECT_TRUE(lento.lTimeout);
    EXPECT_FALSE(lento.cError.isEmpty());
    EXPECT_EQ(lento.cSalida.trimmed(), QByteArray("ya")); // what it wrote before is kept
    ASSERT_GT(lento.nPid, 0);
    // Signal 0 only tests whether the process exists. Failure means the pid is gone, so the child
    // was killed and also reaped rather than left as a zombie.
    EXPECT_NE(::kill(static_cast<pid_t>(lento.nPid), 0), 0); // killed and reaped

    // The child kills itself. A death by signal is a failure with no exit code, and it is not a
    // timeout.
    TProcesoHijo muerto(python(), {QStringLiteral("-c"), QStringLiteral("import os, signal; os.kill(os.getpid(), signal.SIGKILL)")});
    EXPECT_FALSE(muerto.ejecutar());
    EXPECT_FALSE(muerto.lTimeout);
    EXPECT_EQ(muerto.nCodigo, -1);
    EXPECT_FALSE(muerto.cError.isEmpty());
}

TEST(TProcesoHijoTest, SinEsperarArrancaSeparado)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString marca = tmp.filePath(QStringLiteral("marca.txt"));
    TProcesoHijo p(python(), {QStringLiteral("-c"),
                              QStringLiteral("import sys, os, time\n"
                                             "time.sleep(0.2)\n"
                                             "open(sys.argv[1], 'w').write(os.getcwd())"),
                              marca});
    p.cCarpeta = tmp.path();
    // With lEspera false, ejecutar returns once the child has started, with its pid, without
    // waiting for it.
    p.lEspera = false;
    ASSERT_TRUE(p.ejecutar()) << p.cError.toStdString();
    EXPECT_GT(p.nPid, 0);
    // It runs on its own: wait for what it leaves behind.
    QElapsedTimer t;
    t.start();
    QByteArray contenido;
    // Polls every 50 ms for up to 20 s. An empty read means the file was opened but not yet
    // written.
    while (t.elapsed() < 20000) {
        QFile f(marca);
        if (f.open(QIODevice::ReadOnly)) {
            contenido = f.readAll();
            if (!contenido.isEmpty())
                break;
        }
        QThread::msleep(50);
    }
    // The detached child also starts in cCarpeta.
    EXPECT_EQ(QString::fromUtf8(contenido), QFileInfo(tmp.path()).canonicalFilePath());
}
