#pragma once
// A TCP peer on loopback, in a thread of its own (the program under test
// blocks its own thread while it waits for a reply). It cuts what it
// receives into commands, answers each one as the subclass says (in pieces,
// late, never, or by closing the connection) and keeps every command.
#include <QByteArray>
#include <QList>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

struct RespuestaFalsa {
    QList<QByteArray> aTrozos; // sent one after another
    int nPausaMs = 0;          // before each piece
    bool lSilencio = false;    // no reply at all
    bool lCerrar = false;      // the connection is closed instead
    static RespuestaFalsa de(const QByteArray& b) { return RespuestaFalsa{{b}}; }
    // The reply in two pieces, the second one nPausaMs later.
    static RespuestaFalsa partida(const QByteArray& b, int nCorte, int nPausaMs = 80)
    {
        RespuestaFalsa r{{b.left(nCorte), b.mid(nCorte)}};
        r.nPausaMs = nPausaMs;
        return r;
    }
    static RespuestaFalsa silencio()
    {
        RespuestaFalsa r;
        r.lSilencio = true;
        return r;
    }
};

class ServidorFalso {
public:
    ServidorFalso();
    virtual ~ServidorFalso();
    ServidorFalso(const ServidorFalso&) = delete;
    ServidorFalso& operator=(const ServidorFalso&) = delete;

    int puerto() const { return nPuerto; }
    // Every command received, in order.
    QList<QByteArray> comandos() const;
    void olvidar();
    int conexiones() const { return nConexiones; }

protected:
    // Starts serving (the subclass calls it at the end of its constructor)
    // and stops (its destructor calls it: the thread uses the subclass).
    void arrancar();
    void parar();
    // The length of the first whole command in the bytes, 0 while incomplete.
    virtual qsizetype trama(const QByteArray& b) const = 0;
    // The reply to one command (called with the state locked).
    virtual RespuestaFalsa responder(const QByteArray& cComando) = 0;
    mutable std::mutex m;

private:
    void servir();
    void atender(int c);
    int fd = -1;
    int nPuerto = 0;
    std::atomic<bool> lFin{false};
    std::atomic<int> nConexiones{0};
    QList<QByteArray> aComandos;
    std::thread hilo;
};
