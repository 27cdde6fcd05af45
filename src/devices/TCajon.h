#pragma once
// The cash drawer of a terminal. The device context (THardware) makes one
// when the terminal's configuration is applied and every key that opens the
// drawer calls it, whatever the drawer hangs on:
//   TCajonImp          a printer, opened by sending it the drawer codes
//   TCajonZadivid      the connected scale, through its drawer command
//   TCajonInteligente  a smart cash machine (its client derives from it): the
//                      money is handled by the machine, nothing opens
//
// abreCajon answers whether the money goes through a smart cash machine,
// not whether something opened: a drawer that cannot be reached is written in
// the log and shows nothing at the till.
#include "base/TDecimal.h"

#include <QByteArray>
#include <QString>

class THardware;

inline const QString TIT_CAJON_ZADIVID = QStringLiteral("Llame al Servicio Técnico");
inline const QString MSG_CAJON_ZADIVID = QStringLiteral("¡ Error Inicializando cajón Zadivid !");

class TCajon {
public:
    enum class Tipo { Ninguno, Inteligente, Bascula, CodigosImpresora };

    // The terminal's identity: the given one, or this machine's.
    explicit TCajon(const QString& cId = QString());
    virtual ~TCajon() = default;
    TCajon(const TCajon&) = delete;
    TCajon& operator=(const TCajon&) = delete;

    QString cImpCajon;
    QString cCodEscCajon;
    THardware* oHardware = nullptr;
    bool lCajonInteligente = false;
    QString idUniqueTerminal;

    void setEscCajon(const QString& c) { cCodEscCajon = c; }
    void setImpCajon(const QString& c) { cImpCajon = c; }

    virtual Tipo tipo() const { return Tipo::Ninguno; }
    virtual QString ClassName() const { return QStringLiteral("TCAJON"); }
    // The base knows no way to open anything: it says so.
    virtual bool abreCajon();
    // Four lines: class, smart machine, printer and codes, terminal.
    QString toString() const;
};

class TCajonImp : public TCajon {
public:
    TCajonImp(const QString& cImpresora, const QString& cCodigos, const QString& cId = QString());

    Tipo tipo() const override { return Tipo::CodigosImpresora; }
    QString ClassName() const override { return QStringLiteral("TCAJONIMP"); }
    bool abreCajon() override { return abreCajon(cImpCajon, cCodEscCajon); }
    // One raw job with exactly the codes' bytes to the printer, when it exists
    // (names compared trimmed and in upper case) and the codes give bytes.
    bool abreCajon(const QString& cImpresora, const QString& cCodigos);
    // Position of the printer among the system's (from 1); 0 when absent.
    static int getNumImpresora(const QString& cImpresora);
};

class TCajonZadivid : public TCajon {
public:
    // Without a device context it says so and can open nothing.
    explicit TCajonZadivid(THardware* oHardware_);

    Tipo tipo() const override { return Tipo::Bascula; }
    QString ClassName() const override { return QStringLiteral("TCAJONZADIVID"); }
    // The scale's drawer command, when a scale driver is connected.
    bool abreCajon() override;
};

// The base of the smart cash machines: their client (subsystem of the cash
// machine) implements the operations; the base says each one is missing.
class TCajonInteligente : public TCajon {
public:
    explicit TCajonInteligente(const QString& cId = QString());

    int nLastError = 0;
    QString cobrarTotal, cobrarIn, cobrarOut; // amounts of the last operation, as text
    // What the machine really took in the last operation (0 when it failed).
    TDecimal totalCobrado;

    Tipo tipo() const override { return Tipo::Inteligente; }
    QString ClassName() const override { return QStringLiteral("TCAJONINTELIGENTE"); }
    // Nothing opens: the machine takes and gives the money.
    bool abreCajon() override { return true; }
    virtual bool create();
    virtual bool cobrarVenta(const TDecimal& nImporte);
    virtual bool entradaCaja(const TDecimal& nImporte);
    virtual bool salidaCaja(const TDecimal& nImporte);
    virtual bool cambio(const TDecimal& nImporte);
    virtual QString getDescError(int nError);
};
