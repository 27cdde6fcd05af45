#pragma once
// Dates as the program shows and reads them ("dd/mm/yyyy"), the century pivot
// for two-digit years, and the one clock that tests can set.
#include <QDate>
#include <QDateTime>
#include <QString>

class TReloj {
public:
    static QDateTime ahora();
    static QDate hoy() { return ahora().date(); }
    // Fixes the clock (tests); an invalid value lets it run again.
    static void fijar(const QDateTime& momento);
};

// Two-digit years fall in the hundred years that start at the current year
// minus 20: in 2026 "06".."99" are 2006..2099 and "00".."05" are 2100..2105.
int SIGLOPIVOTE(int anioDosCifras);
// The clock's time as documents and payment rows keep it: "HH:MM".
QString HORAACTUAL();
// "dd/mm/yyyy" or "dd/mm/yy" (also with "-" or "."); empty or all blanks/zeros
// gives the empty date (a null QDate). Invalid text gives a null date and ok=false.
QDate CTOD(const QString& texto, bool* ok = nullptr);
// "dd/mm/yyyy"; the empty date gives "  /  /    ".
QString DTOC(const QDate& fecha);
// "yyyy-mm-dd" for SQL; the empty date gives an empty text.
QString DTOS_SQL(const QDate& fecha);
QString DIASEMANA(const QDate& fecha); // "lunes" ...
QString NOMBREMES(int mes);           // "enero" ...
