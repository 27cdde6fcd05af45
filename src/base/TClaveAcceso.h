#pragma once
// The check of an access code typed at a prompt (administrator, technician,
// PIN). Stored codes are salted hashes (crypto_pwhash_str, Argon2id); a
// code still kept in the clear by older data is compared in constant time.
#include <QString>

// True when the typed code, trimmed, is not empty and matches the expected
// one: its hash ("$argon2...") or, for a code kept in the clear, the same
// text trimmed. An empty expected code never matches.
bool CLAVEACEPTADA(const QString& cTecleada, const QString& cEsperada);
// Whether a stored value is a password hash rather than a code in the clear.
bool ESHASHCLAVE(const QString& cValor);
