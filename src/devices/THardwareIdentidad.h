#pragma once
// The terminal's identity and its network adapters.
//
// The identity keys every per-terminal row and lock (terminal configuration,
// series, warehouse, order claims, exchange packages), so it must be the same
// on every run on one machine and differ between machines. It is derived from
// /etc/machine-id through an HMAC with this program's own key, the way
// systemd makes application-specific ids: the raw machine id is confidential
// and is never shown. A file "terminal.id" in the data folder overrides it
// (cloned disks and VM templates share one machine id).
#include <QByteArray>
#include <QString>
#include <QStringList>

class THardwareIdentidad {
public:
    // This program's application id for the HMAC (a fixed random UUID).
    inline static const QByteArray ID_APLICACION = QByteArrayLiteral("9ed46018e63e46a6a261ea1f4a3806f7");
    inline static const QString FICHERO_OVERRIDE = QStringLiteral("terminal.id");
    static constexpr int MAX_DIGITOS = 30;

    // The application-specific id of a machine id (32 hexadecimal digits),
    // as 32 hexadecimal digits: what `systemd-id128 machine-id --app-specific`
    // prints. Empty when the machine id is not 32 hexadecimal digits.
    static QString idEspecifico(const QString& cMachineId);
    // The identity as decimal text (at most 30 digits) of a machine id.
    static QString identidadDe(const QString& cMachineId);
    // A valid identity text: 1 to 30 decimal digits.
    static bool identidadValida(const QString& c);

    // The identity of this machine. Order: the override file of the data
    // folder (when it holds a valid identity), the machine id of
    // /etc/machine-id, then /var/lib/dbus/machine-id; when none can be read
    // (containers often have none) a random identity is made once and kept in
    // the override file, so that it stays stable from then on.
    // cOrigen receives where it came from ("terminal.id", "machine-id", "nuevo").
    static QString calcular(QString* cOrigen = nullptr);
    // The same with the files given (tests).
    static QString calcular(const QString& cFicheroOverride, const QStringList& aMachineIds, QString* cOrigen);

    // Adapter addresses as "AA-BB-CC-DD-EE-FF", from /sys/class/net in name
    // order, without loopback and all-zero addresses.
    static QStringList tarjetas(const QString& cCarpetaNet = QStringLiteral("/sys/class/net"));
    // "aa:bb:cc:dd:ee:ff" as "AA-BB-CC-DD-EE-FF"; empty when it is not a MAC.
    static QString formatoMac(const QString& cMac);
};
