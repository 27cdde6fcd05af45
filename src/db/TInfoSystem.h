#pragma once
// The state of the database server for the company connection: server facts,
// the sizes of the tables with rows and the sessions that hold a transaction
// open (the lock monitor). A session that blocks others can be ended, but
// only a session of this program on this database, and only by a technician.
#include "db/TMySQLserver.h"

#include <QString>
#include <QVector>

class TPGconnection;
class TRejillaConsulta;

struct TDatosServidor {
    QString cVersion;    // "Versión del Servidor:"
    QString cHost;       // "HostName:"
    QString cClientIP;   // "Client IP:"
    QString cBytea;      // "Setting Bytea:"
    QString cConexiones; // "Nº Conexiones:"
    QString cEncoding;   // "Server-Client Encoding:"
};

class TInfoSystem {
public:
    explicit TInfoSystem(TPGconnection* oCon);

    TPGconnection* oCon = nullptr;

    // cIPPublica: the terminal's public address.
    TDatosServidor datosServidor(const QString& cIPPublica);
    // The lock query: sessions idle in a transaction for more than 0.01 s
    // (every session when not lSoloBloqueos, the statement shown as state +
    // " -" + query), the oldest first. Columns pid, ip, query, tseg.
    static QString sqlBloqueos(bool lSoloBloqueos);
    // Runs it into the grid (by the columns' cargo); true when a session of
    // this database is among them (the grid shows the whole server).
    bool getBlocks(TRejillaConsulta* oGrid, bool lSoloBloqueos);
    // Tables with rows and their sizes; the sum of the sizes in MB.
    QVector<TInfoTabla> tablas();
    static double totalMB(const QVector<TInfoTabla>& a);
    // Sets the database's bytea output to "escape"; the setting now in force.
    QString setEscape();
    // Ends the session nPid after the user confirms; false (after a message)
    // for a session of another database or program, for this session, or
    // when declined. The operator's tool: a terminal left idle in a
    // transaction must not wait for the technician.
    bool desbloquear(int nPid, const QString& cIP);

    inline static const QString TITULO = QStringLiteral("Información del Sistema");
    inline static const QString MSG_LEYENDO = QStringLiteral("Leyendo datos de la configuración del sistema");
    inline static const QString MSG_NADA = QStringLiteral("No hay nada para desbloquear");
    inline static const QString MSG_CONFIRMA =
        QStringLiteral("Esto desbloqueará forzosamente la operación realizada por el PC con IP ");
    inline static const QString TITULO_DECIDA = QStringLiteral("Decida...");
    inline static const QString MSG_ESPERE = QStringLiteral("Espere un momento mientras se intenta el desbloqueo");
    inline static const QString MSG_AJENA =
        QStringLiteral("Sólo se pueden desbloquear las sesiones de este programa en esta base de datos");
    inline static const QString MSG_NO_DESBLOQUEADA = QStringLiteral("No se ha podido desbloquear la sesión ");
    inline static const QString NOMBRE_PROGRAMA = QStringLiteral("vantora"); // application_name of our sessions
    inline static int nMsEsperaDesbloqueo = 2000;
};
