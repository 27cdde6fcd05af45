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
