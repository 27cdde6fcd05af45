#pragma once
// The text form of memory datasets, also the storage of publicity projects.
// Each byte is written as the decimal digits of its code, each digit as the
// two upper-case hexadecimal digits of its ASCII code, and the bytes of one
// value are joined with "x" ("Ab" is 3635x3938). Values of a row are joined
// with "," and rows with "z", so only hexadecimal digits and separators ever
// appear in the form.
#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// One value; an empty value gives an empty text.
QByteArray CODIFICAVALORTEXTO(QByteArrayView bytes);
// Back to the bytes; nullopt when the text is not a value of the form
// (a piece that is not pairs of hexadecimal digits of decimal digits, or a
// code above 255).
std::optional<QByteArray> DECODIFICAVALORTEXTO(QByteArrayView valor);
