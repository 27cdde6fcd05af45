#pragma once
// The part of a database connection that does not depend on the engine:
// transaction brackets with nesting, the errors and messages collected during
// one user operation, savepoints, per-session view names and the progress
// window of long writes. TPGconnection is the engine that runs.
#include "base/TValor.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct TErrorSQL {
    int nNumero = 0;
    QString cTexto;
    bool operator==(const TErrorSQL&) const = default;
};

class TSQLconnection {
public:
    inline static const QString MYSQL = QStringLiteral("MYSQL");
    inline static const QString POSTGRES = QStringLiteral("POSTGRES");

    TSQLconnection();
    virtual ~TSQLconnection();
    TSQLconnection(const TSQLconnection&) = delete;
    TSQLconnection& operator=(const TSQLconnection&) = delete;

    // Engine name: only "MYSQL" or "POSTGRES" are accepted.
    bool setMotorSQL(const QString& c);
    QString getMotorSQL() const { return motorSQL_; }
    virtual bool isMYSQL() const { return false; }
    virtual bool isPOSTGRES() const { return false; }

    // Session.
    virtual bool Connect(bool lCheckDateStyle = true) = 0;
    virtual void Disconnect() = 0;
    bool reConnect(bool lCheckDateStyle = false);
    void End(); // hooks registered with alTerminar, then Disconnect
    virtual bool SelectDatabase(const QString& cEsquema) = 0;
    bool lConnect() const { return lConnect_; }
    QString cDatabase() const { return cDatabase_; } // current schema

    virtual int getClientID() = 0;
    virtual QString getIP() = 0;
    virtual QString getPIDs() = 0;
    virtual bool ping() = 0;
    virtual int getServerVersion() = 0;
    virtual QString getServerVersionExtend() = 0;
    virtual int getServerVersionPrincipal() = 0;
    virtual bool filLock(const QString& cTabla) = 0;
    virtual void filUnLock(const QString& cTabla) = 0;
    virtual long long insert_id(const QString& cTabla) = 0;
    virtual QString CharToSQL(const QString& c) = 0;
    int getTerminal() const { return nTerminal_; }

    // Statements: the text form, and the form with bound parameters ($1, $2 ...)
    // that every value from outside the program takes.
    virtual bool exec(const QString& cSql) = 0;
    virtual bool exec(const QString& cSql, const QList<TValor>& aParams) = 0;

    // Transactions. BeginTrans inside an open transaction joins it; only the
    // outermost EndTrans sends COMMIT, or ROLLBACK when an error was added, a
    // statement of the transaction failed or RollBack was called. EndTrans is
    // true when the work was committed. RollBack closes one bracket like
    // EndTrans and makes the whole transaction roll back.
    bool BeginTrans();
    bool EndTrans();
    void RollBack();
    // Ends the bracket of a piece of work that began with nErroresAntes
    // errors collected: committed when it went well and added no error;
    // otherwise rolled back (a veto, without errors of its own, too). True
    // when committed.
    bool TerminarTrans(bool lOk, qsizetype nErroresAntes);
    int nivelTrans() const { return nTrans_; }
    // What the last outermost EndTrans left on the server: committed, not
    // committed, or not known (the COMMIT went out and its answer was lost
    // with the session: the work may be stored).
    enum class TCommit { Hecho, NoHecho, Incierto };
    TCommit ultimoCommit() const { return eUltimoCommit_; }
    bool enTransaccion() const { return nTrans_ > 0; }
    // A number of the open outermost transaction, different for each one the
    // session opens; 0 outside a transaction. Whoever took a transaction-scoped
    // lock can tell by it whether the lock is still held.
    quint64 nTransaccion() const { return nTrans_ > 0 ? nTransaccion_ : 0; }

    // Savepoints inside the open transaction. A statement that may fail and be
    // retried (duplicate key, refused lock) runs under one, so that its failure
    // leaves the earlier work of the transaction standing. Outside a
    // transaction Savepoint gives an empty name and the others do nothing.
    QString Savepoint();
    bool ReleaseSavepoint(const QString& cNombre);
    bool RollbackToSavepoint(const QString& cNombre);
    // The statement under a savepoint: on failure the transaction goes back to
    // the savepoint and the query keeps the statement's error (nError 1062 for
    // a duplicate key).
    bool execSavepoint(const QString& cSql, const QList<TValor>& aParams = {});
    // Back to the savepoint, forgetting also the errors and messages collected
    // since it was set: the work after it counts as never tried (an insert
    // that is tried again with another number).
    bool DeshacerHastaSavepoint(const QString& cNombre);

    // Errors and messages collected since the outermost BeginTrans.
    void AddError(int nNumero, const QString& cTexto);
    void AddMsg(const QString& cTexto);
    const QList<TErrorSQL>& aErrores() const { return aErrores_; }
    const QStringList& aMsgs() const { return aMsgs_; }
    QString textoErrores() const; // the text ShowErrores shows
    QString textoMsgs() const;
    void ShowErrores() const;     // information box "Errores"; nothing when empty
    void ShowMsgs() const;        // information box "Mensajes"

    // Per-session views: "view" + cNameView + table, so that sessions never collide.
    QString AddView(const QString& cTabla);
    void DelViews();
    void SetPersonalNameView(const QString& c) { cNameView_ += c; }
    QString cNameView() const { return cNameView_; }
    QStringList aViews() const { return aViews_; }

    // Progress window of long writes.
    void createMeter();
    void setTotalMeter(int n);
    void setValue(int n);
    int incMeter();
    void endMeter();

    // Later layers (session locks, structure caches) hook in here: the first
    // runs after every SelectDatabase, the second at End before Disconnect.
    using TGancho = std::function<void(TSQLconnection&)>;
    static void alSeleccionarEsquema(const TGancho& f);
    static void alTerminar(const TGancho& f);

    // Where the server is and who connects (the settings file fills them).
    QString cBaseDeDatos = QStringLiteral("postgres");
    QString cHost;
    QString cUser;
    QString cPassword; // never shown, never logged
    int nPort = 0;
    QString cFilterAllQuerys;
    bool lTransactions = true;
    bool lShowMsgErroresInternos = true; // a failing statement shows its alerts

    inline static const QString TITULO_ERRORES = QStringLiteral("Errores");
    inline static const QString TITULO_MENSAJES = QStringLiteral("Mensajes");
    inline static const QString TEXTO_METER = QStringLiteral("Grabando datos al disco...");
    inline static const QString ERROR_CONEXION_PERDIDA =
        QStringLiteral("Se ha perdido la conexión con el servidor: la operación no se ha guardado");
    inline static const QString ERROR_TRANSACCION_ANULADA =
        QStringLiteral("El servidor ha anulado la transacción: la operación no se ha guardado");
    static constexpr int NERROR_CONEXION = -1;

protected:
    // Control statements (brackets, savepoints) that leave the query's results alone.
    virtual bool ejecutarControl(const QString& cSql) = 0;
    // COMMIT; true only when the server committed. lIncierto: it was sent
    // and no answer came (the session ended meanwhile).
    virtual bool enviarCommit(TErrorSQL* error, bool* lIncierto) = 0;
    void ejecutarGanchosSeleccion();
    // A statement failed: inside a transaction the server has aborted it.
    void anotarFallo(int nNumero, const QString& cTexto);
    // The session was lost inside a transaction: nothing more goes in it.
    void anotarPerdida();
    bool transaccionRota() const { return nTrans_ > 0 && lRota_; }

    QString motorSQL_;
    bool lConnect_ = false;
    QString cDatabase_;
    int nTerminal_ = 0;

private:
    void reiniciarTransaccion();

    int nTrans_ = 0;
    quint64 nTransaccion_ = 0;
    TCommit eUltimoCommit_ = TCommit::NoHecho;
    bool lAnular_ = false;
    bool lRota_ = false;
    std::optional<TErrorSQL> fallo_;
    QMap<QString, std::optional<TErrorSQL>> aFallosSavepoint_;
    // Errors and messages collected when each savepoint was set.
    QMap<QString, QPair<qsizetype, qsizetype>> aAnotadosSavepoint_;
    int nSavepoint_ = 0;
    QList<TErrorSQL> aErrores_;
    QStringList aMsgs_;
    QStringList aViews_;
    QString cNameView_;
    int nMeterTotal_ = 0;
    int nMeterValor_ = 0;
};

// While it lives, the connection shows no alerts of failing statements:
// the work that runs under it reports its errors when it has ended.
class TSinAlertas {
public:
    explicit TSinAlertas(TSQLconnection& oCon) : oCon_(oCon), lAntes_(oCon.lShowMsgErroresInternos)
    {
        oCon_.lShowMsgErroresInternos = false;
    }
    ~TSinAlertas() { oCon_.lShowMsgErroresInternos = lAntes_; }
    TSinAlertas(const TSinAlertas&) = delete;
    TSinAlertas& operator=(const TSinAlertas&) = delete;

private:
    TSQLconnection& oCon_;
    bool lAntes_;
};

// "ILIKE" for a PostgreSQL connection, else "LIKE".
QString LIKESQL(const TSQLconnection* oCon);
