#pragma once
// The customer record's rules: code and web-shop key of a new customer,
// the key drawn again when the code changes at save time, the salesman
// checked against its table, the bank account refused when its check
// digits are wrong, and the special conditions whose discount per cent,
// discount amount and fixed price exclude one another.
#include "masterdata/TMantTercero.h"

#include <QList>
#include <QPair>
#include <functional>

inline const QString TITULO_VENDEDORES = QStringLiteral("Fichero de vendedores");

class TmantCliente : public TMantTercero {
public:
    explicit TmantCliente(TMySQLdataset* oDs);
    ~TmantCliente() override;

    QString sigNumCliente() const { return sigNum(); }
    // A new web-shop key: ten characters drawn from the system's source of
    // random numbers (bRandom, when set, draws instead: tests).
    static QString getClaveWeb();
    void setClaveWeb();
    static inline std::function<quint32()> bRandom;

    bool OnPreNew() override;
    // Leaving the salesman: an empty or known code passes; any other opens
    // the pick list, whose choice sets code and name (nombre), cancelling
    // empties both. True when a code (or none) is in place.
    bool CheckVende(QString& cVende, QString& cNombre);

    bool ValidDto(TColLineas& oCol, TValor& uValor) override;
    bool ValidPts(TColLineas& oCol, TValor& uValor) override;
    bool ValidPvp(TColLineas& oCol, TValor& uValor) override;

    // The pick list of salesmen through the user-interface port.
    inline static const QString DIALOGO_LISTA = QStringLiteral("scanmini");
    // A key drawn for the customer is shown once, when it is saved: the card
    // keeps it hidden afterwards and the shop has to hand it over.
    inline static const QString TITULO_CLAVE_WEB = QStringLiteral("Clave web");
    inline static const QString MSG_CLAVE_WEB =
        QStringLiteral("Clave web del cliente %1: %2\r\n\r\nEntréguesela al cliente ahora: no se volverá a mostrar.");

protected:
    void codigoCambiado() override { setClaveWeb(); }

private:
    bool lClaveNueva_ = false; // a key drawn and not yet saved
    int nOyente_ = -1;
};
