#pragma once
// Who may work the waiting room at the tablet kiosk: a professional gives
// his or her code and PIN (up to eight digits), checked against the PIN's
// salted hash. Each wrong attempt makes the kiosk wait longer before it
// takes the next one (1, 2, 4 ... seconds, at most five minutes), so that
// PINs cannot be tried one after another at a shared tablet.
#include <QDateTime>
#include <QString>

class TPGconnection;

class TEntradaTabletClinic {
public:
    explicit TEntradaTabletClinic(TPGconnection* oCon);

    static constexpr int MAXPIN = 8;
    static constexpr int MAXESPERA = 300; // seconds

    TPGconnection* oCon;
    QString centro = QStringLiteral("001");
    // Kept by the program, not by the window: closing and opening the kiosk
    // again does not start the count afresh.
    inline static int nFallos = 0;          // wrong attempts in a row
    inline static QDateTime dEsperaHasta;   // no attempt is taken before this moment

    // The professional of the code and PIN (code and name); false, after its
    // message, when a field is empty, the kiosk is still waiting after a
    // wrong attempt, or the two do not belong together.
    bool identificar(const QString& cCodigo, const QString& cPin, QString* cCodigoProf, QString* cNombreProf);
    // Seconds left before the next attempt is taken (0: now).
    int segundosEspera() const;
    // The wait after n wrong attempts in a row.
    static int retardoTrasFallos(int nFallos);
    // A code typed as a number is the 5-digit code of the records ("7" -> "00007").
    static QString normalizaCodigo(const QString& cCodigo);
};
