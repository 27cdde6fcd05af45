#pragma once
// The two barcode texts of our own labels, as pure text codecs.
//
// TCodigoBarras writes and reads the batch label barcode: fields of a
// one-digit tag, a two-digit length and that many characters of value, in
// tag order 1 article, 2 batch, 3 expiry (ddmmyy), 4 weight (kilos in four
// digits and thousandths in three), 5 the moment of writing (yyyymmddhhmmss).
// A field is written when its value is there (a text, a date, a number);
// reading keeps what the object held for fields the text does not carry.
//
// TCodigoBarrasTPV reads the 18-character sale barcode of a scale:
// "99", "0" unit / "1" weight, the article in five digits, the grams in
// five, the price in three digits of units and two of cents.
//
// The text is scanned input: reading never goes past its end, and a field
// that cannot be read stops the reading with a message in cMsg.
#include "base/TDecimal.h"
#include "base/TValor.h"

#include <QString>

inline const QString MSG_CBARRAS_TRUNCADO = QStringLiteral("Código de barras incompleto en la posición %1");
inline const QString MSG_CBARRAS_LONGITUD = QStringLiteral("Longitud no numérica en la posición %1");
inline const QString MSG_CBARRAS_FECHA = QStringLiteral("Fecha de caducidad errónea: %1");
inline const QString MSG_CBARRAS_PESO = QStringLiteral("Peso fuera de rango: %1");
inline const QString MSG_CBARRAS_LARGO = QStringLiteral("Valor demasiado largo en la etiqueta: %1");
inline const QString MSG_CBARRAS_NO_NUMERICO = QStringLiteral("Etiqueta de balanza con peso o precio no numérico: %1");

class TCodigoBarras {
public:
    TCodigoBarras() = default;
    virtual ~TCodigoBarras() = default;
    TCodigoBarras& create() { return *this; }

    QString cBarras;
    int tipoBarras = 1;
    TValor codart;  // a text
    TValor lote;    // a text
    TValor fcaduca; // a date
    TValor peso;    // a number, kilos
    QString timeStamp;
    bool lAviso = false;

    // The text of the current values (kept in cBarras); empty for a kind
    // other than 0 and 1.
    QString generaCbarras();
    // Reads a batch label barcode (cBarras when no text is given); always true.
    virtual bool leeCbarras(const QString& cTexto);
    bool leeCbarras() { return leeCbarras(cBarras); }

    void addMsg(const QString& c);
    QString getMsg() const { return cMsg; }

protected:
    QString cMsg;
};

class TCodigoBarrasTPV : public TCodigoBarras {
public:
    static constexpr int lenCodigoBarras = 18;
    inline static const QString prefijo = QStringLiteral("99");
    TDecimal precio;
    QString umedida = QStringLiteral("U");

    // Whether the text is a scale sale barcode: 18 characters starting "99".
    static bool isCbarrasVantora(const QString& cTexto);
    static bool isCbarrasVantora(const TValor& uTexto);
    // False when the text is not one (nothing is changed then); otherwise
    // fills cBarras, umedida, codart, peso and precio.
    bool leeCbarras(const QString& cTexto) override;
    using TCodigoBarras::leeCbarras;
};
