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
// Order and repetition are judged per sending terminal: every package
// applied is noted in the company (table envrecaplicados, in the apply's
// transaction) with the terminal and the number its header gives. A package
// already noted is not applied again: it is passed over with a line in the
// log and erased like an applied one. One older than another already applied
// from the same terminal is applied when it never was, except for what a
// newer package of that terminal brought already and would go back: the
// masters (articles, customers) it replaced and the tickets here. Each apply first takes a lock per
// sending terminal, so that two receives of one folder never apply the same
// package twice and each says what happened to it.
//
// A package without a header (an older sender) is judged as before, by the
// stamp of its name: it is refused when it is not newer than the last one
// applied from the same location name (table envrecsellos; only such
// packages count there).
//
// A ticket already declared to the tax agency here is kept as it is: its
// rows in the package are skipped, the rest of the package applied, and
// the kept tickets told once.
//
// A package that could not be applied because another session held a table
// too long, or because the connection was lost, is not refused: it stays
// where it was (with the ones after it) for the next receive.
//
// What a receive did beyond applying (packages kept aside and why, passed
// over, taken by another receive, tickets kept) is told in one message at
// its end, and written to the log.
#include "exchange/TPaqueteEnvRec.h"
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
    // How long it waits for another receive applying packages of the same
    // sending terminal (it then learns whether that one applied them).
    int nMsEsperaOtraRecepcion = 300000;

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
    // After aplicarPaquete: the header of the package (lPresente false when
    // it had none).
    TCabeceraEnvio oCabecera;
    // After aplicarPaquete: the package had already been applied here
    // (nothing done, no error), by the terminal cPrevioReceptor at
    // cPrevioMomento (server time, yyyymmddhhmmss and the microseconds).
    bool lYaAplicado = false;
    QString cPrevioReceptor;
    QString cPrevioMomento;
    // After aplicarPaquete: what of an older package was not applied because
    // a newer package of its terminal had brought it already.
    QStringList aGruposOmitidos;

    // Applies one package (a path) with the chosen groups in one
    // transaction. True when committed.
    bool aplicarPaquete(const QString& cPaquete);
    // Receives the packages of a list made by getFilesDisk (lFtp false) or
    // downloadZipFromFtp: applies each, then erases it from where it came
    // (one applied before, here or by another receive, too); a failed one
    // is kept aside. One message at the end says what was not simply
    // applied. The number applied.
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
    inline static const QString MSG_YA_APLICADO =
        QStringLiteral("El envío %1 ya se había recibido %2: no se vuelve a aplicar.");
    inline static const QString MSG_APLICADO_POR_OTRA =
        QStringLiteral("El envío %1 lo ha recibido a la vez otra recepción %2: no se aplica dos veces.");
    inline static const QString MSG_RECOGIDO_POR_OTRA =
        QStringLiteral("El envío %1 ya no está en la carpeta: lo ha recogido otra recepción.");
    inline static const QString MSG_APARTADO_POR_OTRA =
        QStringLiteral("El envío %1 no se ha podido recibir y otra recepción ya lo ha guardado en %2\r\n\r\n%3");
    inline static const QString MSG_GRUPOS_OMITIDOS = QStringLiteral(
        "El envío %1 es anterior a otro ya recibido del mismo terminal: se ha recibido, salvo %2, que ya "
        "llegaron más nuevos.");
    inline static const QString MSG_SECUENCIA_USADA = QStringLiteral(
        "El envío %1 lleva el número %2 del terminal %3, que ya se recibió con el envío %4: no se aplica. "
        "El terminal ha perdido su numeración de envíos o hay dos terminales con la misma identidad.");
    inline static const QString MSG_OTRA_RECEPCION =
        QStringLiteral("Otra recepción está aplicando envíos del mismo terminal y no ha terminado a tiempo.");
    inline static const QString MSG_Y_MAS = QStringLiteral("... y %1 más (ver el registro)");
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
    // In the open transaction: waits for any other receive of the same
    // sending terminal, then judges the package (lYaAplicado, the groups to
    // pass over, or refused with cError).
    bool juzgar(const TNombrePaquete& n, bool& lOmitirArticulos, bool& lOmitirClientes);
    // Notes the package as applied with the groups it replaced.
    bool anotarAplicado(const TNombrePaquete& n, const QString& cGrupos);
    // " (terminal X, dd/mm/yyyy hh:mm:ss)" of the earlier apply.
    QString textoPrevio() const;
    // Server time as yyyymmddhhmmss and the microseconds; empty when it
    // cannot be read.
    QString momentoServidor();
    // What a receive tells at its end (see recibirTodos).
    void informar(const QString& cLinea, bool lFallo);
    void mostrarInforme();
    QStringList aInforme_;
    bool lInformeFallo_ = false;
    // When the list being received was made: an apply noted after it was
    // made by another receive at the same time.
    QString cMomentoLista_;
    // Removes from aTickets those here already (after a newer package of
    // the same terminal brought tickets), whose rows recibir then skips.
    bool conservarPosteriores(QList<QPair<QString, qint64>>& aTickets);
    bool lConservarTickets_ = false;
    int nTicketsPosteriores_ = 0;
    // "series|number" of the tickets whose rows recibir skips (declared, or
    // kept as a newer package left them).
    QSet<QString> aSaltar_;
};
