#pragma once
// Where the scale programs and the Kubrix connector live on this machine.
// Only the administrator sets it: the file is read from the system's
// settings folder, never from the data folder that every user of the
// terminal can write, because it names programs the terminal starts and a
// library it loads into itself.
//
//   /etc/vantora/basculas.ini
//   [Dibal]
//   Programa=/opt/scaleconnector/ScaleConnector     ; started here when it does not run
//   Argumentos=--config /opt/scaleconnector/cfg     ; optional, split at blanks, no shell
//   [Kubrix]
//   Carpeta=/opt/kubrixpc                            ; step.ini, nterminal.cfg
//   Programa=/opt/kubrixpc/bal                       ; the scale program
//   Argumentos=
//   Conector=/usr/lib/vantora/libkbxconector.so      ; the connector (C interface of kbx_conector.h)
//   SHA256=<64 hex digits of the connector file>
//   [General]
//   PlazoRespuestaMs=3000                            ; one reply's deadline
//
// A program or connector given by a relative path is ignored (empty). A
// scale service without a local program (Dibal Programa empty) runs on
// another machine or is started by the system; nothing is started then.
#include <QString>
#include <QStringList>

struct TConfigBasculas {
    QString cDibalPrograma;
    QStringList aDibalArgumentos;
    QString cKubrixCarpeta;
    QString cKubrixPrograma;
    QStringList aKubrixArgumentos;
    QString cKubrixConector;
    QString cKubrixSha256; // lower-case hex
    int nPlazoMs = 3000;

    static constexpr int PLAZO_MINIMO_MS = 100;
    static constexpr int PLAZO_MAXIMO_MS = 10000;
    inline static const QString RUTA = QStringLiteral("/etc/vantora/basculas.ini");

    // Reads the file (a missing file gives the empty settings: no scale
    // program on this machine).
    static TConfigBasculas leer(const QString& cFichero = RUTA);
    // The settings in force: read once from RUTA, or what a test set.
    static const TConfigBasculas& actual();
    static void setActual(const TConfigBasculas& c);
    // Back to reading RUTA on the next actual().
    static void olvidar();
};
