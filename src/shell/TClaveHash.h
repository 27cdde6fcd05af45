#pragma once
// Codes and passwords are kept only as salted slow hashes (Argon2id through
// libsodium's crypto_pwhash_str): the stored text cannot be turned back into
// the code, and two equal codes do not look equal.
#include <QString>

// The hash of a code, as crypto_pwhash_str writes it ("$argon2id$...");
// empty when it could not be made.
QString CLAVEHASH(const QString& cClave);
// True when the code matches the stored hash. A blank or malformed hash
// never matches.
bool CLAVEVERIFICA(const QString& cClave, const QString& cHash);
// Whether a stored value is such a hash (and not a code kept in the clear).
bool ESCLAVEHASH(const QString& cValor);
// Equal texts, compared in constant time (codes kept in the clear by older data).
bool CLAVESIGUALES(const QString& a, const QString& b);
