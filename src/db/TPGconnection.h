#pragma once
// A PostgreSQL session over libpq, bound to the database "postgres" (or the
// one given) and to one schema inside it. Every session runs with UTF-8
// client encoding, DateStyle "ISO, DMY", bytea output "escape" and
// standard_conforming_strings on, set in its own start-up options: nothing of
// the server or of the shared database is changed.
#include "db/TSQLconnection.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>

#include <functional>

#include <memory>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
class TQuery;

class TPGconnection : public TSQLconnection {
public:
    // Defaults: 127.0.0.1:5432, database "postgres", user "postgres", the
    // default password of the settings, schema "public".
    TPGconnection();
    TPGconnection(const QString& cHost, int nPort, const QString& cUser, const QString& cPassword,
                  const QString& cBaseDeDatos = QStringLiteral("postgres"),
                  const QString& cEsquema = QStringLiteral("public"));
    // From a libpq connection string ("host=... port=... dbname=..."); the
    // session settings above are added to it.
    explicit TPGconnection(const QString& cConninfo, const QString& cEsquema = QStringLiteral("public"));
    ~TPGconnection() override;

    inline static const QString PASSWORD_DEFECTO = QStringLiteral("kelpo71");

    bool isPOSTGRES() const override { return true; }

    // Opens the session when not open; selects (creating it when missing) the
    // schema set at construction or by the last SelectDatabase. False when the
    // server refuses; nothing is shown, the caller reports.
    bool Connect(bool lCheckDateStyle = true) override;
    QString cErrorConexion() const { return cErrorConexion_; } // why the last Connect failed
    // A session with oModelo's settings is opened ahead, on a thread of its
    // own, while the caller goes on (the start-up opens the company's while
    // the configuration is checked): the next Connect() of any connection
    // with the same settings takes it instead of waiting for a new one. One
    // at a time; a later call replaces it.
    static void adelantarSesion(const TPGconnection& oModelo);
    // Closes the session opened ahead if nobody took it.
    static void soltarSesionAdelantada();
    void Disconnect() override;
    // SET search_path to the lower-cased, trimmed schema name.
    bool SelectDatabase(const QString& cEsquema) override;
    // The schema exists, or is created now; false when it cannot be.
    bool asegurarEsquema(const QString& cEsquema);

    bool exec(const QString& cSql) override;
    bool exec(const QString& cSql, const QList<TValor>& aParams) override;
    // First value of the first row of the statement; Nulo when there is none
    // or the statement failed.
    TValor valor(const QString& cSql, const QList<TValor>& aParams = {});
    // The connection's own query: results and error of the last exec.
    TQuery& query() { return *oQuery_; }
    PGconn* hCon() const { return hCon_; }

    int getClientID() override;                  // backend process id (nTerminal)
    QString getIP() override;                    // client address as the server sees it
    QString getPIDs() override;                  // ids of all server sessions, joined by ","
    int getNumPIDs() const { return nPIDs_; }
    bool ping() override;
    int getServerVersion() override;             // libpq's number: 150018
    QString getServerVersionExtend() override;   // "select version()"
    int getServerVersionPrincipal() override;    // 15
    void getVersion();                           // fills version and nVersion
    QString version() const { return version_; } // "15.18 (Debian ...)"
    long long nVersion() const { return nVersion_; }
    QString getSettingBytea();
    QString getServerEncoding();
    QString getClientEncoding();
    // "ISO, DMY" in this session; false when it had to be set now.
    bool checkDateStyle();

    // Version text as ten digits: the digits of the leading number, padded on
    // the right with zeros ("9.2.4" 9240000000, "10.5" 1050000000).
    static long long versionNumero(const QString& cVersion);
    // Column of the process id in pg_stat_activity: "procpid" before 9.2.
    static QString columnaPID(const QString& cVersion);

    bool defaultColumn(const QString& cTabla, const QString& cColumna, const QString& cValor);
    bool delDefaultColumn(const QString& cTabla, const QString& cColumna);
    bool lockTable(const QString& cTabla); // ROW EXCLUSIVE
    // Exclusive lock of the table, tried once a second for
    // nSegEsperaIntentaLock seconds under a wait window; each refusal is rolled
    // back to a savepoint, so the earlier work of the transaction stays.
    bool filLock(const QString& cTabla) override;
    void filUnLock(const QString& cTabla) override;
    // Transaction-scoped advisory lock on a key text, waiting at most nMsEspera
    // ms; false (and the transaction intact) when another session holds it.
    // Needs an open transaction; the lock lasts until its end. A caller that
    // ends its transaction when the lock is refused passes lSavepoint false:
    // then a refusal leaves the transaction aborted.
    bool bloquearClave(const QString& cClave, int nMsEspera = 2000, bool lSavepoint = true);
    // The advisory lock's number for a key text.
    static long long claveAsesor(const QString& cClave);

    // Reconnection after the session was lost between operations: attempts
    // are spaced by a delay that doubles from nMsPausaMinima up to
    // nMsPausaMaxima, with a random part, so that terminals waiting for a
    // restarting server do not hold it up. Statements sent meanwhile fail at
    // once. True when the session is open (again).
    bool reconectar();
    // The same, trying for at most nMsEspera ms (letting the screen breathe).
    bool reconectarEsperando(int nMsEspera);
    inline static int nMsPausaMinima = 250;
    inline static int nMsPausaMaxima = 4000;

    // The lost session said once per user action (UI().nAccionUsuario()):
    // the first failing statement of an action tells it, the others of the
    // same action do not, on this connection or any other of the process. Nothing while lShowMsgErroresInternos is off (the
    // work reports its own failure). cTexto: what the work says instead of
    // the general text (a save: "not saved").
    void avisarPerdida(bool lDefinitiva, const QString& cTexto = QString());
    // The user was told about the cut in this action by the work itself (a
    // save settled by its token): no other message about it follows.
    void marcarPerdidaAvisada();
    // The lost session was already told in the current user action (by
    // any connection of the process).
    bool perdidaAvisada() const;
    // The last attempt to open the session was refused by the server for
    // good (its password, its database, its rules for this address), not
    // for want of an answer: waiting will not bring it back.
    bool accesoDenegado() const;

    // Saves whose COMMIT got no answer and whose outcome could not be
    // settled yet: at the next reconnection each is looked up by its save
    // token and the user told whether it was stored.
    struct TGrabacionPendiente {
        QString cTabla, cCampo, cTestigo;
        QString cDescripcion; // what the user knows it by ("TICKETS-FACTURAS A/42")
    };
    void anotarPendiente(const TGrabacionPendiente& g);
    bool quitarPendiente(const QString& cTestigo);
    const QList<TGrabacionPendiente>& aPendientes() const { return aPendientes_; }
    inline static const QString MSG_PENDIENTE_GRABADO =
        QStringLiteral("Recuperada la conexión con el servidor: el documento %1 SÍ se guardó.");
    inline static const QString MSG_PENDIENTE_NO_GRABADO =
        QStringLiteral("Recuperada la conexión con el servidor: el documento %1 NO se guardó.\r\n"
                       "Hágalo de nuevo.");

    long long insert_id(const QString& cTabla) override; // last id of the table's serial in this session
    QString CharToSQL(const QString& c) override;         // libpq's escaping, without quotes

    int nSegEsperaIntentaLock = 180;
    // How long one attempt to open the session may take, every address of
    // the host included.
    int nMsEsperaConexion = nMsEsperaConexionDefecto;
    inline static int nMsEsperaConexionDefecto = 5000;
    inline static const QString TEXTO_SIN_RESPUESTA =
        QStringLiteral("El servidor no contesta: tiempo de espera agotado (%1 s)");
    bool lEstadoShowMsgFilLock = true;
    QString cConninfo; // when not empty it replaces host, port, user, password and database
    // This session's own settings, run each time the session is opened (the
    // reconnections too), before its schema is selected.
    std::function<void(TPGconnection&)> bAlConectar;

    inline static const QString TITULO_ESPERE_LOCK = QStringLiteral("Espere...");
    static QString textoFicheroOcupado(const QString& cTabla); // "El fichero [t] está ocupado por otro usuario"
    inline static const QString ERROR_ESQUEMA = QStringLiteral("No existe ni se ha podido crear [%1]");

protected:
    bool ejecutarControl(const QString& cSql) override;
    bool enviarCommit(TErrorSQL* error, bool* lIncierto) override;

private:
    friend class TQuery;
    friend class TResultset;
    enum class TEnvio {
        Listo,      // the statement can go
        Perdida,    // the session was lost inside a transaction: found now
        Rota,       // the transaction already cannot go on (reported before)
        Definitiva, // lost between operations and it could not be opened again
    };
    // Before a statement: a session lost between operations is opened again;
    // one lost inside a transaction fails the statement.
    TEnvio prepararEnvio();
    bool sesionViva();
    // After a statement: notes the server's transaction state and a lost session.
    void trasEnvio(bool lFallo, int nError, const QString& cError);
    // The libpq keywords and values of this connection's session.
    void parametrosSesion(QList<QByteArray>& aClaves, QList<QByteArray>& aValores) const;
    // A libpq session opened under one deadline; null (with the reason) when not.
    static PGconn* abrirSesion(const QList<QByteArray>& aClaves, const QList<QByteArray>& aValores, int nMsEspera,
                               QString* cError);
    // The session opened ahead when it has these settings (waiting for it
    // when it is still being opened); null when there is none of use, with
    // the reason in *cError when it failed while it was waited for.
    static PGconn* tomarSesionAdelantada(const QList<QByteArray>& aClaves, const QList<QByteArray>& aValores,
                                         QString* cError);
    static void recibirAviso(void* arg, const PGresult* r);
    QString identificador(const QString& c) const;

    PGconn* hCon_ = nullptr;
    // The statements prepared in the server session, by name: the backend
    // process that holds each (a session opened again has none of them).
    QHash<QString, int> aPreparadas_;
    std::unique_ptr<TQuery> oQuery_;
    QString cEsquemaInicial_;
    QString version_;
    long long nVersion_ = 0;
    int nPIDs_ = 0;
    QString nIP_;
    QString cPIDs_;
    void resolverPendientes();
    bool lTransServidor_ = false; // the server had a transaction open after the last statement
    int nMsPausa_ = 0;            // before the next reconnection attempt
    QElapsedTimer oUltimoIntento_;
    bool lResolviendo_ = false;
    QList<TGrabacionPendiente> aPendientes_;
    bool lConectando_ = false;
    bool lAvisoFatal_ = false;    // the server announced the end of the session
    QString cErrorConexion_;
};
