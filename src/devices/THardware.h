#pragma once
// The terminal's devices and identity (oP->oHardware): created once by the
// global context before the terminal configuration is read. Once the
// terminal's configuration row is loaded it holds the printers by role, the
// four comanda printers with their preparation places and buzzer codes, the
// comanda print options, the scale's formats and flags, and the cash drawer.
//
// Sending raw codes to a printer (a comanda printer's buzzer) and opening the
// drawer are two separate operations: a comanda printer without a buzzer code
// sends nothing and never opens the till's drawer.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "devices/TCajon.h"

class TBascula;

class THardware {
public:
    // Reads the adapter addresses and computes the identity.
    THardware();
    // The same with a given identity and adapters (tests, tools).
    THardware(const QString& cIdentidad, const QStringList& aTarjetas);
    ~THardware();

    QString idUniqueTerminal;                // decimal text, at most 30 digits
    std::unique_ptr<TCajon> oCajon;           // the drawer, or none
    TBascula* oDibal = nullptr;               // the open scale driver (not owned here)
    QString cFileForWallPaper = QStringLiteral("fondo_touchvantorascale.jpg");
    QString cPathForWallPaper;                // the data folder's "images/"

    QString getMac() const { return cMac; }
    bool isExistAnyTarjeta() const { return !cMac.isEmpty(); }
    QStringList getTarjetas() const { return aTarjetas; }

    // Copies the terminal's configuration row (column names in any case) and
    // chooses the drawer: the smart cash machine when the row asks for it and
    // its own settings switch it on for this terminal; else the scale's drawer
    // when a scale is configured and the drawer hangs on it; else the printer
    // codes when both a drawer printer and codes are present; else none.
    void setTPV(const QVariantMap& aFila);
    TCajon::Tipo tipoCajon() const { return eTipoCajon; }

    // The smart cash machine's client (its own module makes it); without one
    // the machine's drawer cannot be made and the terminal has none.
    static std::function<std::unique_ptr<TCajonInteligente>(THardware&)> bCrearCajonInteligente;
    // Whether the smart cash machine's own settings switch it on for this terminal.
    static std::function<bool(const QString& cIdTerminal)> bCajonInteligenteActivo;
    // Whether this PC is itself a scale (the scale drivers answer it).
    static std::function<bool()> bIsBasculaPC;

    // Opens the terminal's drawer; false when there is none.
    bool abreCajon();
    // The drawer of the connected scale; false when no scale driver is open.
    bool abreCajonBascula();
    // Sends the codes once to the printer (the buzzer of a comanda printer).
    // Nothing is sent, and false is returned, when either is blank or the
    // codes are malformed; the drawer is never involved.
    bool enviaCodigos(const QString& cImpresora, const QString& cCodigos, QString* cError = nullptr);

    void setEscCajon(const QString& c) { cCodEscCajon = c; }
    QString getEscCajon() const { return cCodEscCajon; }
    void setImpCajon(const QString& c) { cImpCajon = c; }
    QString getImpCajon() const { return cImpCajon; }
    void setImpTicket(const QString& c) { cImpTicket = c; }
    QString getImpTicket() const { return cImpTicket; }
    void setImpEtiqueta(const QString& c) { cImpEtiqueta = c; }
    QString getImpEtiqueta() const { return cImpEtiqueta; }
    void setImpFras(const QString& c) { cImpFras = c; }
    QString getImpFras() const { return cImpFras; }
    void setFormatoTicket(const QString& c) { cFormatoTicket = c; }
    QString getFormatoTicket() const { return cFormatoTicket; }
    void setFormatoEtiq(const QString& c) { cFormatoEtiq = c; }
    QString getFormatoEtiq() const { return cFormatoEtiq; }
    void setOpcionPC(const QString& c) { cOpcionPC = c; }
    QString getOpcionPC() const { return cOpcionPC; }
    void setOpcionPDA(const QString& c) { cOpcionPDA = c; }
    QString getOpcionPDA() const { return cOpcionPDA; }
    // Comanda printers 1 to 4 (n outside 1..4: nothing / empty).
    void setImpComanda(int n, const QString& c);
    QString getImpComanda(int n) const;
    void setCodEscBuzzer(int n, const QString& c);
    QString getCodEscBuzzer(int n) const;
    void setLugarPrepImp(int n, const QString& c);
    QString getLugarPrepImp(int n) const;
    void setImpComanda1(const QString& c) { setImpComanda(1, c); }
    void setImpComanda2(const QString& c) { setImpComanda(2, c); }
    void setImpComanda3(const QString& c) { setImpComanda(3, c); }
    void setImpComanda4(const QString& c) { setImpComanda(4, c); }
    QString getImpComanda1() const { return getImpComanda(1); }
    QString getImpComanda2() const { return getImpComanda(2); }
    QString getImpComanda3() const { return getImpComanda(3); }
    QString getImpComanda4() const { return getImpComanda(4); }

    // Position of a printer among the installed ones; 0 when absent or blank.
    int getNumImpresora(const QString& cNombre) const;
    int getNumImpTicket() const { return getNumImpresora(cImpTicket); }
    int getNumImpEtiqueta() const { return getNumImpresora(cImpEtiqueta); }
    int getNumImpFras() const { return getNumImpresora(cImpFras); }
    int getNumImpComanda(int n) const { return getNumImpresora(getImpComanda(n)); }

    QString getModeloZadividKubrix() const { return cModeloKubrix; }
    // Picture of the scale model shown by the weighing dialogs.
    QString getPathFotoModeloZadividKubrix() const;

    bool isBasculaPC() const;
    bool isDibal() const { return lDibal; }
    bool isDibalCajon() const { return lDibalCajon; }
    bool isCajonInteligente() const { return lCajonInteligente; }

    // The desktop of the scale terminals is the touch window's own
    // background on this platform: nothing to set.
    QString getDeskWallpaper() const { return QString(); }
    bool setDeskWallpaper(const QString&) { return false; }
    void setDeskWallpaperKubrix() {}
    // Whether the program runs in a remote session (SSH, xrdp, VNC).
    bool isConnectRDP() const;
    // The full-screen touch window covers the panel itself: nothing to hide.
    void hideTaskBar() {}
    void showTaskBar() {}

    // The public address as the check page reports it ("" when unreachable).
    QString getIPpublica() const;
    QString cUrlIPpublica = QStringLiteral("http://checkip.dyndns.org/");
    // The address in a check page's answer: the text 26 characters after the
    // last "<body>" up to the next "<", trimmed; only address characters kept.
    static QString extraeIPpublica(const QByteArray& cRespuesta);

private:
    QStringList aTarjetas;
    QString cMac;
    QString cModeloKubrix;
    QString cCodEscCajon;
    QString cImpCajon;
    QString cImpFras, cImpTicket, cImpEtiqueta;
    QString aImpComanda[4];
    QString aLugarPrepImp[4];
    QString aCodEscBuzzer[4];
    QString cOpcionPC, cOpcionPDA;
    QString cFormatoTicket, cFormatoEtiq;
    bool lDibal = false;
    bool lDibalCajon = false;
    bool lCajonInteligente = false;
    TCajon::Tipo eTipoCajon = TCajon::Tipo::Ninguno;
};
