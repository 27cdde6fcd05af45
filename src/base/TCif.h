#pragma once
// Check of a Spanish tax identifier: company code (CIF: organisation letter,
// seven digits, control character), personal number (NIF: eight digits and a
// control letter) or foreigner's number (NIE: X, Y or Z, seven digits and a
// control letter). The text is cleaned, its kind decided and its control
// character verified; every finding is added to the messages, each ended by
// CR LF, for the caller to show.
#include <QString>

class TCif {
public:
    enum Tipo { NoIdentificado = 0, Cif = 1, Nif = 2, Nie = 3 };

    QString cif;         // the text under test, cleaned in place
    QString cMsg;        // messages, each followed by CR LF
    bool lAviso = false; // cleaning changed the text

    explicit TCif(const QString& cTexto = QString());

    // True when the id is valid.
    bool checkCifNifNie();
    const QString& getMsg() const { return cMsg; }

    // Steps usable alone.
    // Upper-cases, drops characters outside [0-9A-ZÑ] (with a warning) and
    // checks the shape: 9 characters, a letter first or last, no letter in 2..8.
    bool clearCif();
    // 0 not identified, 1 CIF, 2 NIF, 3 NIE.
    int getTipoCif() const;
    bool checkCif();
    bool checkNif();
    bool checkNie();

    // Control letter of a NIF or NIE number.
    static QChar letraControl(qint64 nNumero);

private:
    void addMsg(const QString& cTexto);
    QChar caracter(int nPosicion) const; // from 1; null beyond the end
};
