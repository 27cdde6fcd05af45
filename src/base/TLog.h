#pragma once
// The program's log files in the data folder. "Log.txt" receives appended
// lines ended by CR LF (duplicate ticket numbers, technician traces); it is
// UTF-8, since no other program reads it.
#include <QString>

// Appends the date and time ("dd/mm/yyyy hh:mm:ss "), the line and CR LF to
// "Log.txt"; false when it could not be written.
bool LOGTXT(const QString& linea);
// The same for another log file of the data folder (technician traces such as
// "MiLog.txt"); the name is resolved like every Windows-style name.
bool LOGTXTEN(const QString& fichero, const QString& linea);

// True for a column or key name that holds a secret: it contains "pass"
// (password, passftp), "clave" or "codigoadmin", or "pin" at its start or end
// or after "_" (pin, klUserPIN), all case-insensitively. It errs on the side
// of masking.
bool ESSECRETO(const QString& campo);
// The value as a log may show it: "****" for a secret column, else the value.
QString ENMASCARA(const QString& campo, const QString& valor);
