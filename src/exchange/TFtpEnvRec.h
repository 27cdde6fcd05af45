#pragma once
// The FTP connection of the exchange, through libcurl: one account on the
// exchange server, one remote folder for sends and receives, explicit TLS
// (FTPS) when the settings ask for it. Names on the server are only ever the
// exchange's own (checked by the callers against the package pattern), so
// they go into URLs and commands as they are.
//
// An upload goes to a temporary name and is renamed when complete, so a
// receiver never lists a half-written package.
#include <QString>
#include <QStringList>
#include <functional>

struct TConfigEnviaRecibe;

// A progress bar and its label, as the transfers see them.
struct TProgresoEnvRec {
    std::function<void(qint64 nValor, qint64 nMaximo)> bMeter;
    std::function<void(const QString&)> bTexto;
    void meter(qint64 n, qint64 m) const
    {
        if (bMeter)
            bMeter(n, m);
    }
    void texto(const QString& c) const
    {
        if (bTexto)
            bTexto(c);
    }
};

class TFtpEnvRec {
public:
    TFtpEnvRec(const TConfigEnviaRecibe& oConfig, const QString& cUsuario);
    TFtpEnvRec(const QString& cHost, int nPuerto, const QString& cUsuario, const QString& cClave,
               const QString& cCarpeta = QStringLiteral("/"), bool lFtps = false, const QString& cCA = QString());

    // Logs in and lists the remote folder; false with cError.
    bool conectar();
    bool lConectado() const { return lConectado_; }
    void cerrar() { lConectado_ = false; }
    // Names of the remote folder (files only, as NLST gives them).
    bool listar(QStringList& aNombres);
    // Local file to the remote name (through a temporary name); bytes sent, -1 on failure.
    qint64 subir(const QString& cLocal, const QString& cRemoto, const TProgresoEnvRec& oProgreso = {});
    // Remote name to the local file; bytes received, -1 on failure (no file left).
    qint64 bajar(const QString& cRemoto, const QString& cLocal, const TProgresoEnvRec& oProgreso = {});
    bool borrar(const QString& cRemoto);
    // The size of a remote file as the server gives it; -1 when unknown.
    qint64 tamano(const QString& cRemoto);

    QString cCarpeta() const { return cCarpeta_; }
    QString cError;
    int nSegConexion = 20;
    // A package is never larger than this.
    static constexpr qint64 NMAX_BYTES = qint64(4) << 30;

    inline static const QString PREFIJO_TEMPORAL = QStringLiteral("subiendo_");

private:
    QString url(const QString& cNombre = QString()) const;
    // Sets up the libcurl handle h for cNombre in the remote folder (the
    // folder itself when empty): login, timeouts and TLS. False without a handle.
    bool preparar(void* h, const QString& cNombre = QString()) const;
    // Sends one command (a path from the login directory); false when the
    // connection or the command fails, with libcurl's reason in cMotivo.
    bool orden(const QByteArray& cOrden, QString* cMotivo = nullptr) const;
    QString cHost_, cUsuario_, cClave_, cCarpeta_, cCA_;
    int nPuerto_ = 21;
    bool lFtps_ = false;
    bool lConectado_ = false;
};

// Copies a local file to the server with the progress texts of the window;
// the bytes of the file (0 when it does not exist: "Fichero origen no existe").
qint64 COPYDISKTOFTP(TFtpEnvRec& oFtp, const QString& cLocal, const QString& cRemoto,
                     const TProgresoEnvRec& oProgreso = {});
// The mirror image, with the size the server gives in the first text: the
// bytes received, -1 on failure.
qint64 COPYFTPTODISK(TFtpEnvRec& oFtp, const QString& cRemoto, const QString& cLocal,
                     const TProgresoEnvRec& oProgreso = {});
// Moves a file, copying and removing it when the two folders lie on
// different file systems. An existing target is never replaced (false), as
// packages of the same name from two tills must not overwrite each other.
bool MOVEFILE(const QString& cDesde, const QString& cHasta);
// 1234567 as "1,234,567".
QString MILESENVREC(qint64 n);

inline const QString MSG_ORIGEN_NO_EXISTE = QStringLiteral("Fichero origen no existe");
inline const QString MSG_ERROR_CONECTANDO = QStringLiteral(
    "¡ Error conectando ¡\r\n\r\nCompruebe que tiene Internet y que el usuario y la clave son correctos");
inline const QString MSG_CONEXION_OK =
    QStringLiteral("¡ Enhorabuena !\r\n\r\nConexión al servidor de Vantora funcionando correctamente");
inline const QString TITULO_RESULTADO = QStringLiteral("Resultado");
