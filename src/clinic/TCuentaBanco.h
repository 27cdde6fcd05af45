#pragma once
// The bank account of a patient or an insurer: a 20-digit Spanish account
// code (bank 4, branch 4, control 2, account 10) or an IBAN. An IBAN is
// checked by its own check digits (ISO 13616, remainder 97) and, when it is
// Spanish, by the control digits of the account code it holds.
#include <QString>

struct TCuentaBanco {
    bool lOk = true;
    // The control digits the account should carry (the account code's two,
    // or the IBAN's two); empty when the value cannot carry any.
    QString cDigitos;
};

// Spaces are ignored and letters taken in upper case; an empty value passes.
TCuentaBanco VALIDACUENTABANCO(const QString& cValor);
// The two IBAN check digits of an account (country code first, any check
// digits in places 3-4 ignored); empty when it is not letters and digits.
QString DIGITOSIBAN(const QString& cIban);
