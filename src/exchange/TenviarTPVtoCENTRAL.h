#pragma once
// The sender: dumps the chosen groups of tables into the temporary folder,
// builds one signed package per destination and leaves it in the exchange
// folder or uploads it to the exchange server.
//
// Each package carries this terminal's identity and the next number of its
// packages to that destination (kept in the configuration schema, table
// envrecsecuencias), so that the receiver judges order and repetition per
// terminal and never by the clock of the till.
#include "exchange/TPadreEnviaRecibe.h"

#include <QDate>

class TenviarTPVtoCENTRAL : public TPadreEnviaRecibe {
public:
    using TPadreEnviaRecibe::TPadreEnviaRecibe;

    QString envioTimeStamp;     // yyyymmddhhmmss of this send
    QString envioCnameTemp;     // the first package built (empty: nothing to send)
    QStringList aPaquetes;      // the packages built, one per destination, in list order
    bool lHayDatos = false;     // the last creaZipEnvia found dumps

    // Dumps one table (optionally filtered) into the temporary folder; a
    // table or selection without rows leaves no file. False on a failure.
    bool enviar(const QString& cTabla, const QString& cCondicion = QString());
    bool creaFilesEnviaArticulos();
    bool creaFilesEnviaClientes();
    // Tickets of the point of sale between the two dates (the second
    // defaults to the first), with their lines, due dates and payments, and
    // the cash closes of those days.
    bool creaFilesEnviaTickets(const QDate& dDesde, const QDate& dHasta = QDate());
    // Sets the stamp and builds each destination's package in the temporary
    // folder, with its number and signed with the key shared with that
    // destination; then erases the dumps. A destination without a key is
    // told and skipped. The stamp is the clock's, moved on while a package of
    // that name is already in the exchange folder (another till of the same
    // name sending in the same second).
    bool creaZipEnvia();
    // The next number of this terminal's packages to cDestino; 0 when it
    // cannot be taken (cError).
    qint64 siguienteSecuencia(const QString& cDestino);
    // Moves the packages into the exchange folder; the names left there.
    // Nothing to send is told as by FTP.
    QStringList copyZipToDiskMultiUbica(const QString& cCarpeta = QString());
    // Uploads the packages; false when there is nothing to send or the
    // connection fails. Ends with "Fin del envio de datos".
    bool copyZipToFtpMultiUbica();

    static QString condicionFaccli(const QDate& dDesde, const QDate& dHasta);
    static QString condicionLineas(const QDate& dDesde, const QDate& dHasta);
    static QString condicionCierres(const QDate& dDesde, const QDate& dHasta);

    inline static const QString MSG_NO_HAY_DATOS = QStringLiteral("¡ No hay datos para enviar !");
    inline static const QString MSG_FIN_ENVIO = QStringLiteral("Fin del envio de datos");
    inline static const QString MSG_SIN_NUMERO = QStringLiteral("No se ha podido numerar el envío a ");
    inline static const QString MSG_YA_EXISTE = QStringLiteral(
        "Ya hay un envío con el mismo nombre (otro terminal con el nombre de esta ubicación ha enviado en el "
        "mismo segundo); no se ha sustituido. Vuelva a enviar.");

private:
    // Dumps each table whole, stopping at the first failure.
    bool enviarTablas(const QStringList& aTablas);
};
