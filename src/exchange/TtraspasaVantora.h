#pragma once
// Web orders of the shop's database into customer orders ("PC") of the
// company. Each order is written in one transaction of the company under the
// lock of its series, numbered by the allocator, and carries the web order
// number in observa: an order found there is not written again, so a failure
// between writing it and marking it sent in the shop never duplicates it.
// Orders whose lines name an article or a customer the shop lacks are left
// pending and reported.
#include "base/TDecimal.h"
#include "base/TValor.h"
#include "documents/TEmpresaDoc.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;

// One web line priced the way the company's order lines keep it: the web
// price includes VAT (and surcharge); the local price is the gross price
// before the three discounts.
struct TLineaWebCalculo {
    TDecimal precio;   // gross unit price without VAT
    TDecimal precioii; // the same with VAT and surcharge
    TDecimal tlinea;   // net unit price × quantity
    TDecimal tlineaii; // precioii × quantity
    TDecimal tdtopp;   // prompt-payment discount of the line
    TDecimal tdtogral; // general discount of the line
    TDecimal bruto;    // gross price × quantity
};

struct TLineaWeb {
    QString codart, descart;
    TDecimal cantidad, dto, dtogral, dtopp, precio, iva;
};

struct TPedidoWeb {
    QString cNumped;
    QDate dFecha;
    QString cCodigoc;
    bool lEnviado = false;
    TDecimal nPortes;
    TDecimal nIvaPortes; // the carriage's VAT amount, as the shop charged it
    QList<TLineaWeb> aLineas;
    // The shop's customer row (column → value); empty when the shop lacks it.
    QMap<QString, TValor> aCliente;
    // Article codes of lines whose article the shop lacks.
    QStringList aArticulosFalta;
    bool completo() const { return !aCliente.isEmpty() && aArticulosFalta.isEmpty() && !aLineas.isEmpty(); }
};

class TtraspasaVantora {
public:
    // oConEmpresa: the company schema; oConTienda: the shop's schema.
    TtraspasaVantora(TPGconnection* oConEmpresa, TPGconnection* oConTienda, const QString& cSerie,
                     const QString& cAlmacen, TEmpresaDoc oEmpresa = EMPRESADOC());

    // The VAT rate of the carriage: the general 21 % (0 without carriage).
    static TDecimal tipoIvaPortes(const TPedidoWeb& o);
    // The web-price arithmetic of one line; re is the surcharge rate (0 without).
    static TLineaWebCalculo calcularLinea(const TLineaWeb& l, const TDecimal& re);

    // Transfers every pending order; the number of orders written (or found
    // already written) and marked sent. In technician mode only the first
    // pending order is written and it stays pending.
    int traspasar();
    int getNpedidos() const { return nPedidos_; }
    const QString& cSerie() const { return cSerie_; }
    const QString& cAlmacen() const { return cAlmacen_; }
    QStringList aPedidosIncompletos() const { return aIncompletos_; }

    // The order's lines with their article and customer; false when it
    // cannot be read.
    bool loadPedido(const QString& cNumped, TPedidoWeb& oPedido);
    // Copies the shop's customer into the company when the company lacks it.
    bool checkClienteNuevo(const TPedidoWeb& oPedido);
    enum class TGrabado { Grabado, YaGrabado, NoGrabado };
    TGrabado saveToVantora(const TPedidoWeb& oPedido);
    bool setEnviadoTrue(const QString& cNumped);

    // The text observa gets: how an imported order is known again.
    static QString observaPedido(const QString& cNumped) { return TEXTO_OBSERVA + cNumped.trimmed(); }

    bool lTecnico = false;
    // Wait for the series' lock.
    int nMsEsperaSerie = 5000;
    // Test hook: runs after an order is committed and before it is marked
    // sent in the shop; false stops the transfer there (a lost session).
    std::function<bool(const QString& cNumped)> bAntesDeMarcar;

    inline static const QString TIPODOC = QStringLiteral("PC");
    inline static const QString TEXTO_OBSERVA = QStringLiteral("Pedido desde internet Nº ");
    inline static const QString MSG_SERIE_LLENA = QStringLiteral("Serie no admite más números de documentos");
    inline static const QString TITULO_SERIE_LLENA = QStringLiteral("¡Atención!");
    inline static const QString MSG_ERROR_PEDIDO = QStringLiteral("Error al traspasar el pedido nº ");
    inline static const QString TITULO_ERROR = QStringLiteral("¡Error!");
    inline static const QString MSG_TECNICO = QStringLiteral("Sólo un pedido y sin cambiar estado, en modo técnico");
    inline static const QString MSG_INCOMPLETOS = QStringLiteral(
        "Estos pedidos tienen artículos o cliente que no existen en la tienda y no se han traspasado:");
    inline static const QString MSG_SERIE_OCUPADA =
        QStringLiteral("La serie de pedidos está ocupada por otro usuario: inténtelo de nuevo más tarde");
    static constexpr qint64 NUMERO_MAXIMO = 999999;

private:
    TPGconnection* oConEmpresa_;
    TPGconnection* oConTienda_;
    QString cSerie_;
    QString cAlmacen_;
    TEmpresaDoc oEmpresa_;
    int nPedidos_ = 0;
    QStringList aIncompletos_;
    bool lSerieLlena_ = false;
    bool lOcupada_ = false;
};
