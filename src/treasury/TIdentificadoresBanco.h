#pragma once
// Identifiers of the SEPA bank files from Spanish account numbers and the
// company's tax id: IBAN check digits, the creditor identifier, the BIC of a
// Spanish bank code, the message identification and the date and time texts
// of the files. Dates are formatted here directly; no program-wide date
// setting is read or changed.
#include <QDate>
#include <QString>

// ISO 7064 mod 97 of a text of digits and capital letters (A = 10 ... Z = 35),
// carried digit by digit so that no number grows beyond two digits. Any other
// character is skipped, or, with bSaltarOtros false, makes the result -1.
int resto97(const QString& c, bool bSaltarOtros = true);
// The two IBAN check digits of "ES" + a 20-digit account number (CCC).
QString DCBANCOIBAN(const QString& cCcc);
// "ES" + check digits + the account.
QString IBANDECCC(const QString& cCcc);
// The SEPA creditor identifier: country + check digits + suffix + tax id,
// padded with blanks to 35 characters.
QString ID_NAME(const QString& cPais, const QString& cSufijo, const QString& cNif);
// The BIC (11 characters) of a 4-digit Spanish bank code; empty (no BIC)
// for a code the table does not hold.
QString GETBIC(const QString& cEntidad);
// "PRE" + yyyymmdd + hhmmss + 5 digits that tell apart identifications of
// the same second (milliseconds and a count) + the reference, padded to 35:
// no two calls of one program give the same identification.
QString ID_FILE(const QString& cReferencia);
// The date (today when null) as yyyymmdd and yyyy-mm-dd; the time as hhmmss.
QString FDATE(const QDate& d = QDate());
QString SDATE(const QDate& d = QDate());
QString CTIME();
