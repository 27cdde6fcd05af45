#pragma once
// The TCP client of the Dibal scale service. A command is one text with no
// terminator; the reply is read until it forms a whole frame ("#" status "#"
// payload "#") or one overall deadline passes, so a silent service or a
// reply split over several packets never freezes the terminal nor yields a
// truncated weight. A reply is at most 300 bytes. After a reply that did
// not come in time, or a connection the service closed, the next command
// goes on a new connection, so that a late reply is never taken for the
// answer to another command.
#include "devices/TBascula.h"

#include <QDeadlineTimer>
#include <QString>

class TSocketHB : public TTransporteBascula {
public:
    explicit TSocketHB(const QString& cIP = QStringLiteral("127.0.0.1"), int nPort = 0,
                       int nPlazoMs = 3000);
    ~TSocketHB() override;

    // True when connected within the deadline; else cMsgError says why.
    bool connect();
    // False when not connected or the bytes could not be sent; else true,
    // whether a reply came or not (lRecibidoOK).
    bool send(const QByteArray& cComando) override;
    // Reads one reply (the send does it).
    void recv();
    void disconnect();
    void end() override { disconnect(); }
    // The stop box "Error en la conexión con " address ":" port, once for
    // each failure: the same error is not shown again until an exchange works.
    void showError() override;

    bool isConnected() const { return nSocket >= 0; }
    // Whether the bytes received so far form a whole reply.
    static bool tramaCompleta(const QByteArray& b);

    static constexpr int MAX_RESPUESTA = 300;
    inline static const QString MSG_ERROR_CONEXION = QStringLiteral("Error en la conexión con ");
    inline static const QString MSG_SIN_RESPUESTA = QStringLiteral("La báscula no ha respondido a tiempo");

    QString cIP;
    int nPort = 0;
    int nPlazoMs = 3000;
    int nLenResp = 150;

private:
    void descartarPendiente();
    void recvHasta(const QDeadlineTimer& plazo);
    int nSocket = -1;
    bool lErrorMostrado = false;
    bool lReconectar = false; // the connection was dropped after a failed reply
};
