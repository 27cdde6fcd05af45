#pragma once
// A faulty network between the program and the real PostgreSQL of the tests:
// a loopback TCP relay that passes the protocol's bytes as they are and, when
// told, fails the way a server or a network fails. The program connects to
// its port instead of the server's.
//   - caer(): every session is cut and new connections are refused (the
//     server is down); levantar() lets them in again.
//   - mudo(): connections are accepted and never answered (a host that
//     swallows packets).
//   - rechazar(): connections are accepted and cut at once (counted: the
//     attempts of a terminal that wants its server back); cortarSesiones()
//     cuts the sessions that are open.
//   - cortarEnCommit(...): the next COMMIT of any session is either cut
//     before it reaches the server (nothing stored) or passed on and its
//     answer lost (stored, but the program cannot know), optionally with
//     the server going down at that moment.
#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class ProxyPG {
public:
    enum class TCorte { Ninguno, AntesDelCommit, TrasElCommit };

    ProxyPG(const QString& cHostDestino, int nPuertoDestino);
    ~ProxyPG();
    ProxyPG(const ProxyPG&) = delete;
    ProxyPG& operator=(const ProxyPG&) = delete;

    int puerto() const { return nPuerto_; }
    bool ok() const { return nPuerto_ > 0; }

    void caer();     // cut every session and refuse new ones
    void levantar(); // accept and relay again
    void mudo(bool l);
    void rechazar(bool l);
    void cortarSesiones();
    // The next COMMIT (of any session) is cut as asked; lCaer: the server
    // stays unreachable from that moment.
    void cortarEnCommit(TCorte eCorte, bool lCaer = false);
    // The same for the next message of a client that holds cTexto (a
    // statement's words): AntesDelCommit cuts it before the server gets it,
    // TrasElCommit loses its answer.
    void cortarEnTexto(const QByteArray& cTexto, TCorte eCorte, bool lCaer = false);
    // COMMITs that were cut so far.
    int commitsCortados() const { return nCortados_; }
    // Sessions accepted so far.
    int conexiones() const { return nConexiones_; }

private:
    struct TPar {
        int cliente = -1;
        int servidor = -1;
        bool lCommitPendiente = false; // a COMMIT went through; its answer is to be dropped
    };
    void bucle();
    bool escucharDeNuevo();
    void cerrarPar(TPar& p);
    void cortarTodo();
    // The COMMIT of p cut: its session, or everything when the server is to
    // go down with it (then true: the sessions are gone).
    bool cortarCommit(TPar& p);

    QString cHostDestino_;
    int nPuertoDestino_;
    int nPuerto_ = 0;
    std::atomic<int> fdEscucha_{-1};
    int aDespertar_[2] = {-1, -1};
    std::atomic<bool> lFin_{false};
    std::atomic<bool> lCaido_{false};
    std::atomic<bool> lMudo_{false};
    std::atomic<bool> lRechazar_{false};
    std::atomic<bool> lCortarTodo_{false};
    std::atomic<int> eCorte_{0};
    QList<QByteArray> aTextosCorte_; // set before eCorte_, read after it
    std::atomic<bool> lCaerEnCorte_{false};
    std::atomic<int> nCortados_{0};
    std::atomic<int> nConexiones_{0};
    std::vector<TPar> aPares_;
    std::vector<int> aMudos_;
    std::thread hilo_;
};
