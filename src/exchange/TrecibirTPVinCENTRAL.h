#pragma once
// The receiver: finds the packages addressed to this location (exchange
// folder or server), lets the user review them, and applies each one in
// order of its stamp. A package is applied whole in one transaction of the
// company connection (masters emptied and refilled, tickets and closes
// replaced) and only then erased from the folder or the server; a package
// that fails changes nothing and is kept aside in the folder "rechazados"
// of the exchange folder, with a text file of its error beside it (when it
// cannot be kept aside it stays in the folder or on the server).
//
// The stamp of the last package applied from each origin is kept in the
// company (table envrecsellos, written in the apply's transaction): a
// package from that origin whose stamp is not newer is refused, so an old
// package delivered again never rolls the masters back.
//
// A ticket already declared to the tax agency here is kept as it is: its
// rows in the package are skipped, the rest of the package applied, and
// the kept tickets told once.
//
// A package that could not be applied because another session held a table
// too long, or because the connection was lost, is not refused: it stays
// where it was (with the ones after it) for the next receive.
#include "exchange/TPadreEnviaRecibe.h"

#include <QList>
#include <QPair>
#include <QSet>

#include <functional>

class TrecibirTPVinCENTRAL : public TPadreEnviaRecibe {
public:
    using TPadreEnviaRecibe::TPadreEnviaRecibe;

    bool lcancelaRecibir = false;
    bool lRecibeArticulos = true;
    bool lRecibeClientes = true;
    bool lRecibeTickets = true;
    // The groups of tables of a package, applied in this order.
    enum class TGrupo { Articulos, Clientes, Tickets };
    // Told as each chosen group starts (the screen points oMeter at that
    // group's label and bar).
    std::function<void(TGrupo)> bGrupo;
    // How long the receive waits for a table another session holds.
    int nMsEsperaBloqueo = 30000;

    // The packages for this location in the folder (default: the exchange
    // folder), oldest stamp first, after the review: names.
    QStringList getFilesDisk(const QString& cCarpeta = QString());
    // The packages for this location on the server, after the review,
    // downloaded into the temporary folder (still on the server): names.
    // Empty with a message when the server cannot be reached.
    QStringList downloadZipFromFtp();
    // The names of aNombres addressed to this location, oldest stamp first.
    QStringList getAfilesTIENDA(const QStringList& aNombres) const;

    // Extracts the package into the folder (default the temporary one) and
    // checks its signature with the key of its origin. False with cError.
    bool descomprimeZip(const QString& cPaquete, const QString& cCarpeta = QString());
    // One table's dump of the temporary folder into the local table (emptied
    // first with lVaciar), joining the open transaction. False when the dump
    // is missing (nothing changes) or failed (cError).
    bool recibir(const QString& cTabla, bool lVaciar = true);
    bool recibeArticulos();
    bool recibeClientes();
    bool recibeTickets();
    // The series and numbers of the tickets and the boxes and numbers of the
    // closes of the dumps in the temporary folder.
    QList<QPair<QString, qint64>> getOmemNrosTickets();
    QList<QPair<QString, qint64>> getOmemNrosCierres();
    bool delTicketDestino(const QString& cSerie, qint64 nNumero);

    // After aplicarPaquete: the tickets of the package kept as they were
    // here because they were declared (series, number).
    QList<QPair<QString, qint64>> aTicketsConservados;
    // After a failed aplicarPaquete: the failure passes (a table held too
    // long, the connection lost), so the package is to be tried again later.
    bool lReintentar = false;

    // Applies one package (a path) with the chosen groups in one
    // transaction. True when committed.
    bool aplicarPaquete(const QString& cPaquete);
    // Receives the packages of a list made by getFilesDisk (lFtp false) or
    // downloadZipFromFtp: applies each, then erases it from where it came;
    // a failed one is kept aside and its error shown. The number applied.
    int recibirTodos(const QStringList& aNombres, bool lFtp);
    // Erases the dump files of the temporary folder.
    void clearFinInsertFile();
    // Where failed packages are kept.
    QString carpetaRechazados() const { return cPath + QStringLiteral("rechazados/"); }

    // Review dialog of the packages ("TFormFilesFTP"): in datos "ficheros"
    // (names), out "borrados" (names deleted) and "salir" (closed by "Salir").
    inline static const QString DLG_FILES_FTP = QStringLiteral("TFormFilesFTP");
    inline static const QString MSG_CANCELADO = QStringLiteral("La recepción de datos se ha cancelado por el usuario");
    inline static const QString MSG_NADA_SERVIDOR =
        QStringLiteral("No hay datos pendientes de recibir desde el servidor VantoraCLOUD");
    inline static const QString MSG_NADA_DISCO = QStringLiteral("No hay datos pendientes de recibir en el disco");
    inline static const QString MSG_RECIBIR_TODO = QStringLiteral("¿ Desea recibirlo todo ahora ?");
    inline static const QString MSG_FIN_RECEPCION = QStringLiteral("Fin de la recepción de datos");
    inline static const QString MSG_NO_APLICADO = QStringLiteral(
        "No se ha podido recibir el envío %1.\r\nNo se ha cambiado nada; el envío se guarda en %2\r\n\r\n%3");
    inline static const QString MSG_NO_APARTADO =
        QStringLiteral("No se ha podido recibir el envío %1.\r\nNo se ha cambiado nada; no se ha podido guardar en "
                       "%2 y el envío sigue en %3\r\n\r\n%4");
    inline static const QString MSG_TABLAS_BLOQUEADAS =
        QStringLiteral("Otro usuario tiene ocupadas las tablas que se reciben y no las ha liberado a tiempo.\r\n"
                       "Vuelva a recibir el envío más tarde.");
    inline static const QString MSG_NO_POSTERIOR = QStringLiteral(
        "El envío %1 no es posterior al último recibido de %2 (%3): no se aplica para no volver a datos antiguos");
    inline static const QString MSG_CONEXION_PERDIDA =
        QStringLiteral("Se ha perdido la conexión con el servidor de datos.");
    inline static const QString MSG_SE_REINTENTARA = QStringLiteral(
        "No se ha cambiado nada. El envío %1 y los que le siguen se quedan donde estaban y se recibirán "
        "en la próxima recepción.");
    inline static const QString MSG_TICKETS_CONSERVADOS = QStringLiteral(
        "Envío %1: estos tickets ya estaban declarados a la AEAT y se han conservado sin cambios (no se han "
        "recibido sus datos):\r\n%2");
    inline static const QString TITULO_DECIDA = QStringLiteral("Decida qué hacer");

private:
    QStringList revisar(QStringList aNombres, const std::function<void(const QString&)>& bBorrar);
    // Moves a failed package into the folder of rejected ones with its error
    // beside it; false when it could not be moved (it stays where it was).
    bool apartar(const QString& cPaquete, const QString& cError);
    bool leerClaves(const QString& cTabla, const QString& cCampo1, const QString& cCampo2,
                    QList<QPair<QString, qint64>>& a);
    // recibir of each table; false at the first that fails (one without a dump is passed over).
    bool recibirTablas(const QStringList& aTablas, bool lVaciar);
    // Checks that the package is newer than the last one applied from its
    // origin and records its stamp (in the open transaction).
    bool anotarSello(const QString& cPaquete);
    // "series|number" of the declared tickets whose rows recibir skips.
    QSet<QString> aSaltar_;
};
