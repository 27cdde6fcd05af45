#pragma once
// Codes and passwords are kept only as salted slow hashes (Argon2id through
// libsodium's crypto_pwhash_str): the stored text cannot be turned back into
// the code, and two equal codes do not look equal.
#include <QString>

// The hash of a code, as crypto_pwhash_str writes it ("$argon2id$...");
// empty when it could not be made.
QString CLAVEHASH(const QString& cClave);
// True when the code (an empty one too) matches the stored hash. A blank or
// malformed hash never matches.
bool CLAVEVERIFICA(const QString& cClave, const QString& cHash);
// Whether a stored value is such a hash (and not a code kept in the clear).
bool ESCLAVEHASH(const QString& cValor);
// Access codes typed at a prompt are checked with CLAVEACEPTADA (base/TClaveAcceso.h).
