#pragma once
// Windows-1252, the code page of the program's settings files, bank files,
// exchange packages, DBF tables and device texts. Our own table: Qt 6.4 has no
// Windows-1252 converter and the one in Qt5Compat treats the five undefined
// bytes differently.
//
// The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for the C1 control characters of the same number (U+0081 ...)
// and go back to the same byte, so every byte string survives a round trip
// DE1252 -> A1252 unchanged (old files may hold such bytes in picture names
// and byte-like texts).
#include <QByteArray>
#include <QString>

// Bytes in Windows-1252 to text.
QString DE1252(const QByteArray& bytes);
// Text to Windows-1252. A character with no byte in the code page becomes "?"
// (one per character, also outside the BMP); *perdida tells whether any
// character was replaced.
QByteArray A1252(const QString& texto, bool* perdida = nullptr);
// The character of one byte.
char16_t CARACTER1252(unsigned char byte);
// The byte of one character; false when the code page has none.
bool BYTE1252(char32_t caracter, unsigned char* byte);

// Text files that may be written in Windows-1252 or in UTF-8, as editors
// write them today (report layouts, settings files edited by hand). A UTF-8
// byte-order mark means UTF-8; bytes that are valid UTF-8 and hold some
// non-ASCII character are UTF-8 too (Windows-1252 text with accents is
// practically never valid UTF-8); anything else is Windows-1252.
enum class TCodificacion { Windows1252, Utf8, Utf8Bom };
// Whether the bytes are well-formed UTF-8 (RFC 3629).
bool ESUTF8(const QByteArray& bytes);
// The text of a file; *cod says how it was written.
QString DETEXTOFICHERO(const QByteArray& bytes, TCodificacion* cod = nullptr);
// The text written back the way it was read (*perdida as for A1252).
QByteArray ATEXTOFICHERO(const QString& texto, TCodificacion cod, bool* perdida = nullptr);
