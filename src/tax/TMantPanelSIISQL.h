#pragma once
// The logic of the SII panel: selects issued invoices, received invoices or
// the year's cash collections over 6,000 per customer, sends them to the tax
// agency, stores the CSV the agency returns in each invoice, asks the agency
// what it holds and copies its CSV into the company, and checks a tax id.
//
// An invoice counts as sent once its csv holds something; NULL and blanks
// count as not sent. Open tables and accounts are never declared: only
// issued invoices of kind "SV" are selected. Rows that cannot be declared
// (no VAT line, a tax id, number or regime key the agency does not take)
// are flagged, named in the confirmation and left out; the rest still go.
#include "base/TDecimal.h"
#include "documents/TImportesDoc.h"
#include "tax/TPaqueteSII.h"
#include "tax/TTransporteSII.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TPGconnection;
class TRespuestaSII;

struct TFilaEmitidaSII {
    QString seriefac;
    qint64 numfac = 0;
    QDate ffaccl;
    QString cifc, rsocialc;
    TDecimal tfaccl;
    bool estado = false;
    QString csv;
    TDecimal aeattotal;
    QString aeatcsv;
    QString error;
    bool lConsultada = false; // the agency was asked about it and answered
    TDecimal base[6], iva[6], re[6], tptsiva, tptsre;
    bool lExenta = false; // tipofcl "E"
    bool lTicket = false; // made at the till
    // The number as sent: the series in two positions and six digits.
    QString numeroSII() const;
    // Each slot's VAT and surcharge as the invoice prints them.
    std::array<TCuotaIva, 6> cuotas() const;
};

struct TFilaRecibidaSII {
    QString tipodoc, seriefac;
    qint64 numfac = 0;
    QString nfacpr;
    QDate ffacpr, freg;
    QString cifp, rsocialp;
    TDecimal tfacpro;
    bool estado = false;
    QString csv, refer; // refer: already the regime key
    TDecimal aeattotal;
    QString aeatcsv;
    QString error;
    bool lConsultada = false;
    TDecimal base[6], iva[6];
};

struct TFilaCobroSII {
    QString cifc, rsocialc;
    TDecimal efectivo;
};

class TMantPanelSIISQL {
public:
    // cCarpetaCert empty: ".\Certificados\" of the data folder.
    explicit TMantPanelSIISQL(TPGconnection* oCon, const QString& cCarpetaCert = QString());
    ~TMantPanelSIISQL();

    // Reads the certificate settings and says what is wrong with them.
    void leeConfig();
    // Test (true) or real environment; the real one is announced.
    void setPruebas(bool l);

    bool seleccionaEmitidas();
    bool seleccionaRecibidas();
    bool seleccionaCobros();
    void enviaEmitidas();
    void enviaRecibidas();
    void enviaCobros();
    void consultaEmitidas();
    void consultaRecibidas();
    void copiaCSVEmitidas();
    void copiaCSVRecibidas();
    // The census's answer for the tax id and name, as the label shows it.
    QString checkNIF(const QString& cNif, const QString& cNombre);

    // Sums of the grids' footers.
    TDecimal totalEmitidas() const;
    TDecimal totalRecibidas() const;
    TDecimal totalAeatEmitidas() const;
    TDecimal totalAeatRecibidas() const;
    TDecimal totalCobros() const;
    // Copying is allowed only after a query the agency answered.
    bool puedeCopiarEmitidas() const { return lConsultaEmitidas_; }
    bool puedeCopiarRecibidas() const { return lConsultaRecibidas_; }

    TConfigSII oConfig;
    bool lPruebas = true;
    QDate dDesde, dHasta;
    QString cSerie;         // blank: every series
    int nEjercicioCobros = 0;
    QList<TFilaEmitidaSII> aEmitidas;
    QList<TFilaRecibidaSII> aRecibidas;
    QList<TFilaCobroSII> aCobros;
    // How the agency is reached; tests may put another.
    std::function<std::unique_ptr<TTransporteSII>(const TConfigSII&)> fTransporte;

    inline static const int MAX_PRUEBAS = 100;
    inline static const QString TITULO = QStringLiteral("AEAT SII");
    inline static const QString TITULO_PANEL = QStringLiteral("Suministro Inmediato de Información (SII)");
    // The test environment still sends: to the agency's test service (and
    // the tax-id check, which has none, to the real one).
    inline static const QString ETIQUETA_PRUEBAS =
        QStringLiteral(" * *  Entorno de PRUEBAS (envía a la AEAT de pruebas)  * * ");
    inline static const QString AYUDA_PRUEBAS = QStringLiteral(
        "Los envíos van al servicio de pruebas de la AEAT, que no los registra. La comprobación de NIF consulta "
        "siempre el servicio real de la AEAT.");
    inline static const QString ETIQUETA_REAL =
        QStringLiteral(" * *  Entorno REAL (Se envían las fras. a Hacienda)  * * ");
    inline static const QString AVISO_REAL = QStringLiteral(
        "En modo Real, todo lo que envíe, se grabará en los servidores de Hacienda.\r\n\r\n"
        "Esto significa, que ya no se podrá modificar facilmente, ni automáticamente.");
    inline static const QString TITULO_AVISO_REAL = QStringLiteral("Atención Hacienda le vigila");
    inline static const QString NO_EXISTE_CONFIG =
        QStringLiteral("No existe el fichero de configuración de certificados\r\nLlame al Departamento técnico");
    // Where the settings are and what they hold, for the two messages above.
    inline static const QString FORMA_CONFIG = QStringLiteral(
        "Rellene en la sección [CertificadoEmpresa]: CIF y RSOCIAL (el titular), PREFIJO (los certificados son "
        "cert_PREFIJO.pem y cert_key_PREFIJO.pem, en esa misma carpeta) y CLAVE (la contraseña de la clave).");
    inline static const QString CONFIG_VACIA =
        QStringLiteral("Datos del fichero de configuración de certificados vacío\r\nLlame al Departamento técnico");
    inline static const QString ERROR_PERIODO = QStringLiteral("El año y mes de las fechas desde-hasta deben ser el mismo");
    inline static const QString ERROR_UN_DIA =
        QStringLiteral("Sólo se permite consultar un día cada vez\r\n\r\nFecha desde y hasta, DEBEN SER IGUALES");
    inline static const QString TITULO_CONFIRMA = QStringLiteral("Atención, repase la información");
    inline static const QString ANULADO = QStringLiteral("Se ha anulado el envío a Hacienda");
    inline static const QString ERROR_TOTAL = QStringLiteral("Error en el envío total, no se ha enviado ninguna factura");
    inline static const QString SIN_DATOS = QStringLiteral("No se han recibido datos de la AEAT en este período");
    inline static const QString TITULO_SIN_DATOS = QStringLiteral("Error consulta vacía");
    inline static const QString NADA_QUE_ENVIAR = sii::SIN_REGISTROS;
    inline static const QString FIN_CONSULTA_RECIBIDAS =
        QStringLiteral("Fin transmisión Consulta de Facturas Recibidas");
    inline static const QString ERRORES_FICHERO = QStringLiteral("Errores.txt");
    inline static const QString TITULO_ERRORES = QStringLiteral("Errores del envío");
    inline static const QString SIN_IVA_FILA = QStringLiteral("Sin IVA: no se envía");
    inline static const QString NO_SE_ENVIAN = QStringLiteral("No se envían:");

private:
    bool periodoCorrecto() const;
    // Invoices of the first half of 2017 go with a key of their own: said before selecting.
    void avisa2017(const QString& cQue, const QString& cCodigo) const;
    std::unique_ptr<TRespuestaSII> envia(const TPaqueteSII& p);
    void muestraErrores(const TRespuestaSII& r);
    // Confirmation of a send (the summary and the records left out), then
    // the send: the agency's valid reply, or none.
    std::unique_ptr<TRespuestaSII> confirmaYEnvia(const QString& cTexto, const TPaqueteSII& p);
    // A query asks for one day of one month.
    bool consultaPermitida() const;

    TPGconnection* oCon_;
    bool lConsultaEmitidas_ = false;
    bool lConsultaRecibidas_ = false;
};
