#pragma once
// The one way a text reaches a device (scale displays, scale tickets): the
// text may come from master data typed by anyone, and the devices' command
// frames are delimited by "#" and by CR LF, so a description must never be
// able to end a command and start another.
#include <QByteArray>
#include <QString>

// The text without "#", CR, LF or any other control character (line and
// paragraph separators too), cut to its first nMax characters (nMax <= 0: no
// cap).
QString LIMPIATEXTODISPOSITIVO(const QString& cTexto, int nMax);
// The same in Windows-1252, the code page of the devices; a character the
// code page lacks becomes "?".
QByteArray TEXTODISPOSITIVO(const QString& cTexto, int nMax);
// A whole number as a device field of at most nAncho digits: without
// blanks, or with leading zeros to nAncho when lCeros. Empty when it is
// negative or does not fit (the caller sends nothing then).
QString CAMPONUMERICO(long long n, int nAncho, bool lCeros);
