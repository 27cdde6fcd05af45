#pragma once
// What the cash machine's certificate is known by: the SHA-256 of its public
// key in the form libcurl pins ("sha256//<base64>"), and the fingerprint of
// the whole certificate as the machine's own screen and openssl show it.
// Apart from the client because OpenSSL's names clash with the program's.
#include <QByteArray>
#include <QString>

bool HUELLASCERTIFICADO(const QByteArray& cPem, QString* cPin, QString* cHuella);
