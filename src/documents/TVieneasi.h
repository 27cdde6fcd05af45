#pragma once
// Origin keys of automatic entries (asiento.vieneasi), built and read in one
// place. An invoice's key is "FC" (sales) or "FP" (purchases), its series in
// two characters (padded with a blank, as the series is stored trimmed) and
// its number in six digits with leading zeros: 10 characters. The entries
// of its dues add a kind letter ("V" due document, "R" remittance discount,
// "L" liquidation, "H" collection or payment) and the due number in as many
// digits as it has: due 3 of FCA 000123 is "FCA 000123V3" (12 characters,
// as always) and due 12 is "FCA 000123V12".
#include <QChar>
#include <QString>
#include <QStringList>

class TVieneasi {
public:
    static constexpr int LARGO_FRA = 10;
    static constexpr int VTO_MAXIMO = 999; // vencimientos.nvto has three digits
    static constexpr qint64 NUMERO_MAXIMO = 999999;
    inline static const QString VENTA = QStringLiteral("FC");
    inline static const QString COMPRA = QStringLiteral("FP");

    // The invoice's key; "" when the number does not fit in six digits.
    static QString fra(const QString& cPrefijo, const QString& cSerie, qint64 nNumero);
    static QString fraVenta(const QString& cSerie, qint64 nNumero) { return fra(VENTA, cSerie, nNumero); }
    static QString fraCompra(const QString& cSerie, qint64 nNumero) { return fra(COMPRA, cSerie, nNumero); }
    // The key of a due's entry of that kind; "" for a due outside 1 to 999
    // or an invoice key that is not one.
    static QString vto(const QString& cClaveFra, QChar cTipo, int nVto);
    // The keys of that kind of every due an invoice may have (1 to 999).
    static QStringList vtos(const QString& cClaveFra, QChar cTipo);

    // A LIKE pattern for every entry of an invoice: its own key and the
    // keys of its dues, whatever their length.
    static QString patron(const QString& cClaveFra);
    static QString patronVenta(const QString& cSerie, qint64 nNumero) { return patron(fraVenta(cSerie, nNumero)); }
    static QString patronCompra(const QString& cSerie, qint64 nNumero) { return patron(fraCompra(cSerie, nNumero)); }

    struct TPartes {
        bool lValida = false;
        QString cPrefijo;  // "FC" or "FP"
        QString cSerie;    // trimmed
        qint64 nNumero = 0;
        QChar cTipo;       // null for the invoice's own key
        int nVto = 0;
    };
    // The parts of an invoice or due key; lValida false for any other text.
    static TPartes leer(const QString& cClave);
};
