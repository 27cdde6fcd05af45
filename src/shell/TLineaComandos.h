#pragma once
// The program's command line:
//   -h HOST | HOST:PORT | [IPv6]:PORT   server of this session
//   -p PORT                             port of this session
//   -i INI                              accepted, kept, used nowhere
//   ?                                   the list of options ("Parámetros permitidos")
//   /T                                  technician mode (asked for its code)
// and a second argument beginning "TABLETCLINIC" for the clinic tablet kiosk.
// Options are compared exactly (case-sensitive); anything else is ignored.
#include <QString>
#include <QStringList>

struct TLineaComandos {
    QString parHost;
    int parPort = 0;
    QString parINI;
    bool lTecnico = false;        // "/T" was given (the code is asked afterwards)
    bool lAyuda = false;          // "?" was given
    bool lErroneo = false;        // a switch lacked its value
    bool isTabletClinica = false;

    // The arguments after the program's name.
    static TLineaComandos leer(const QStringList& aArgs);
    // The four lines of the help text, each ended by a line end.
    static QString textoAyuda();

    inline static const QString TITULO_AYUDA = QStringLiteral("Parámetros permitidos");
    inline static const QString TITULO_ERRONEOS = QStringLiteral("Parámetros erróneos");
    inline static const QString TABLET_CLINICA = QStringLiteral("TABLETCLINIC");
};
