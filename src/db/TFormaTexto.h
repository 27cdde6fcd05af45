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

// The same decoding fed piece by piece, as a file is read: the text of one
// value may be cut anywhere between two calls.
class TLectorValorTexto {
public:
    // Adds the next piece of the value's text; false once it is not a value
    // of the form (later pieces are then ignored).
    bool anadir(QByteArrayView trozo);
    // The value ends: its bytes, or nullopt when it was not a value of the
    // form. The reader is then ready for the next value.
    std::optional<QByteArray> terminar();

private:
    QByteArray r_;
    int nCodigo_ = 0;
    int nDigitos_ = 0;
    int nAlto_ = -1;     // the first hexadecimal digit of a pair, while its second is awaited
    bool lVacio_ = true; // nothing of this value read yet
    bool lMalo_ = false;
};
