#pragma once
// What both article pages share: the three tariffs driven by one of four
// quantities from the article's cost and VAT, the cost figures shown, the
// next article code and its check when the code is left and at save time,
// the date of the last price change, and what goes with a deleted article.
#include "base/TDecimal.h"
#include "masterdata/TTarifas.h"

#include <QDate>
#include <QString>

class TMySQLdataset;
class TPGconnection;

inline const QString MSG_CODART_EXISTE = QStringLiteral("Código de artículo ya existe");
inline const QString IMG_BOLA_ACTIVA = QStringLiteral("bolaverde16");
inline const QString IMG_BOLA_INACTIVA = QStringLiteral("bolagris16");

class TMantArticuBase {
public:
    explicit TMantArticuBase(TMySQLdataset* oDs);
    virtual ~TMantArticuBase() = default;

    TMySQLdataset* oDs;
    int oBolaVerdeAct;   // the active driver (1 to 4)
    bool lCalcPMP;       // the cost is the average cost, else the last purchase price
    bool lCodartNUMERIC; // numeric article codes of 5 digits
    static constexpr int nLenCodart = 5;
    TDecimal nPmp;   // the article's average cost (or the manual one)
    TDecimal nUltpc; // its last purchase price
    QDate dUfventa, dUfcompra; // its last sale and purchase, from the documents

    TPGconnection* conexion() const;
    QString codart() const;
    TDecimal coste() const { return lCalcPMP ? nPmp : nUltpc; }
    TTarifas tarifas() const;
    TTarifa tarifa(int i) const;
    void setTarifa(int i, const TTarifa& t);

    // The driver's image of a ball (1 to 4).
    QString GetoBolaByNumber(int n) const { return n == oBolaVerdeAct ? IMG_BOLA_ACTIVA : IMG_BOLA_INACTIVA; }
    void ClickBola(int n);
    // The fields a driver lets the user type ("pvp", "porgana" ...).
    static QString campoDriver(int nDriver);

    // Leaving field i of the active driver (while editing).
    void calcTarifa(int i);
    void CalcFromPorcPC(int i);
    void CalcFromPorcPVP(int i);
    void CalcFromImpB(int i);
    void CalcFromPVP(int i);
    // Cost or VAT changed: the profit amounts stay, the prices follow.
    void CalcAllPrecios();
    // The margins from the stored prices (as driver 4), for the record shown.
    void recalcBeneficios();

    // Reads the cost figures of the article shown (0 for a new one).
    void loadCostes();
    // The next free article code (5 digits).
    QString sigNumArticu() const;
    // Leaving the code: numeric codes give way to the next free one; other
    // codes of a new record are refused when they exist.
    bool validCodigo(QString& cCodigo);
    // A new record's defaults.
    virtual bool OnPostNew();
    // Inside the save's transaction: the code checked under the lock, the
    // date of the last price change.
    virtual bool OnPresave();
    // Inside the delete's transaction, after the row: its photo, text,
    // composition header and substitutes.
    bool OnBorrado();

protected:
    bool existe(const QString& cCodigo) const;
};
