#pragma once
// Printers as the terminal knows them: by name. A name reaches the printer
// in one of three ways when raw bytes (drawer and buzzer codes) are sent:
//   "/dev/usb/lp0", "/ruta/fichero"        a device or file, written directly
//   "socket://host:9100", "tcp://host"     a printer that takes raw jobs on TCP
//                                          (port 9100 unless given)
//   anything else                          a CUPS queue of that name, as a raw job
// A queue name matches the system's whatever its case and surrounding blanks.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class THardwareImpresoras {
public:
    // Drawer and buzzer codes: comma-separated decimal byte values
    // ("27,112,0,25,250"). Blanks around values and empty items are ignored.
    // False (and no bytes) when a value is not a whole number from 0 to 255;
    // a blank text gives no bytes and true.
    static bool codigosABytes(const QString& cCodigos, QByteArray& bytes);

    // Sends the bytes to the printer once; false with the reason in cError.
    static bool enviar(const QString& cImpresora, const QByteArray& bytes, QString* cError = nullptr);

    // The printer the name reaches: a device, file or TCP address as written
    // (trimmed); a queue as the system spells it; "" when the system has no
    // such queue or the name is blank.
    static QString resolver(const QString& cImpresora);
    static bool esDireccion(const QString& cImpresora);

    // Names of the installed printers (CUPS queues); tests set their own list.
    static QStringList nombres();
    static std::function<QStringList()> bListaImpresoras;

    // Position (from 1) of a printer among the installed ones, comparing
    // trimmed, upper-case names; 0 when absent or when the name is blank.
    static int posicion(const QString& cImpresora, const QStringList& aInstaladas);

    inline static const QString ERROR_CODIGOS = QStringLiteral("Códigos de impresora no válidos: ");
    inline static const QString ERROR_ENVIO = QStringLiteral("No se ha podido enviar a la impresora ");
    inline static const QString ERROR_NO_EXISTE = QStringLiteral("No existe la impresora ");
};
