#pragma once
// The program's edit pictures as the edits use them: "@E 999,999.99",
// "@Z 9999", "@K", "@!", "!!!!", "9999", "XX" ... A picture is optional
// function letters after "@" up to a blank, then a template.
// Numbers are shown with TRANSFORMNUM (base/TDecimal.h); while the user types
// they are edited as plain digits with the picture's decimal separator.
#include "base/TDecimal.h"

#include <QString>
#include <QValidator>

struct TMascara {
    QString cFunciones; // function letters, upper case ("E", "Z", "K", "!" ...)
    QString cPlantilla; // the template
    bool lNumerica = false; // the template is a number picture
    int nEnteros = 0;       // digit positions before the decimal point
    int nDecimales = 0;     // digit positions after it

    static TMascara analizar(const QString& cPicture);
    bool tiene(QChar cFuncion) const { return cFunciones.contains(cFuncion.toUpper()); }
    // "@R": the template's literals are shown while editing but are not part
    // of the value ("@R 9999-9999" shows 1234-5678 and keeps 12345678).
    bool lSinLiterales() const { return tiene(u'R') && !cPlantilla.isEmpty() && !lNumerica; }
    // The value of a text shown with the literals, and the text shown for a value.
    QString quitarLiterales(const QString& cTexto) const;
    QString ponerLiterales(const QString& cValor) const;
    // "," with "@E" and for the touch-screen forms with "&", "." otherwise.
    QChar separadorDecimal() const;
};

// The text a number is edited as: rounded to the picture's decimals, no
// thousands separators, the picture's decimal separator ("1234,50"); empty for
// zero with "@Z".
QString TEXTOEDICIONNUM(const TDecimal& nValor, const TMascara& m);
// The number typed (either "," or "." as decimal point); 0 when empty or bad.
TDecimal VALOREDICIONNUM(const QString& cTexto);

// Accepts what fits the number picture: an optional "-", at most nEnteros
// digits, and with decimals one separator and at most nDecimales digits.
// Both "." and "," typed are taken as the decimal separator.
class TValidadorNumero : public QValidator {
public:
    TValidadorNumero(const TMascara& m, QObject* oPadre) : QValidator(oPadre), oMascara(m) {}
    State validate(QString& cTexto, int& nPos) const override;

private:
    TMascara oMascara;
};

// Template of a text picture: "9" digit, "#" digit, blank or sign, "A" letter,
// "N" letter or digit, "!" any character made upper case, "X" any character;
// other template characters are literals put in place as the user types.
// "@!" makes the whole text upper case.
class TValidadorTexto : public QValidator {
public:
    TValidadorTexto(const TMascara& m, QObject* oPadre) : QValidator(oPadre), oMascara(m) {}
    State validate(QString& cTexto, int& nPos) const override;

private:
    TMascara oMascara;
};
