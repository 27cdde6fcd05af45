#pragma once
// One request to one of the tax agency's SII services: the holder, the
// records (issued invoices, received invoices, cash collections) or a query
// filter, the running VAT totals by rate for the confirmation text, and the
// SOAP request itself, written as UTF-8 XML.
#include "base/TDecimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QXmlStreamWriter;
class TPaqueteSII;
class TRespuestaSII;

namespace sii {
// Namespaces of the agency's schemas and of the SOAP 1.1 envelope.
inline const QString NS_SOAP = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString NS_CARPETA = QStringLiteral(
    "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/ssii/fact/ws/");
inline const QString NS_SUMINISTRO_LR = NS_CARPETA + QStringLiteral("SuministroLR.xsd");
inline const QString NS_CONSULTA_LR = NS_CARPETA + QStringLiteral("ConsultaLR.xsd");
inline const QString NS_INFORMACION = NS_CARPETA + QStringLiteral("SuministroInformacion.xsd");
inline const QString NS_RESPUESTA = NS_CARPETA + QStringLiteral("RespuestaSuministro.xsd");
inline const QString NS_RESPUESTA_CONSULTA = NS_CARPETA + QStringLiteral("RespuestaConsultaLR.xsd");

inline const QString VERSION = QStringLiteral("1.1");
inline const QString TITULO_ERROR_GRAVE = QStringLiteral("Error grave");
inline const QString NO_TIENE_IVA = QStringLiteral("No tiene ningún IVA");
inline const QString DESCRIPCION_VENTA = QStringLiteral("Venta de mercaderias");
inline const QString DESCRIPCION_ALQUILER = QStringLiteral("Alquiler sin retencion");
inline const QString DESCRIPCION_COMPRA = QStringLiteral("Compras a proveedores");

// "dd-mm-yyyy", the agency's date form.
QString fechaSII(const QDate& d);
// The month in two digits, as periods are written.
QString mesSII(int nMes);
// Two decimals, a point, no thousands separator, of any size.
QString importeSII(const TDecimal& n);
// The regime key a received invoice carries in its reference: "SII-kk"
// (any case) gives "kk", anything else "01".
QString claveDeReferencia(const QString& cRefer);
// True for dates of the first half of 2017, sent with their own keys.
bool primerSemestre2017(const QDate& d);
// Opens a SOAP request: the document, the envelope's namespace and the
// others given (uri, prefix), the envelope, an empty header and the body.
void abreSobreSOAP(QXmlStreamWriter& w, std::initializer_list<std::pair<QString, QString>> aNs);
} // namespace sii

struct TLineaIVA {
    TDecimal nTipo, nBase, nCuota, nTipoRE, nCuotaRE;
};

// A record of a package. Issued invoice; the received invoice and the cash
// collection derive from it.
class TFraEmitidaSII {
public:
    explicit TFraEmitidaSII(TPaqueteSII* oPaquete) : oPaqueteSII(oPaquete) {}
    virtual ~TFraEmitidaSII() = default;

    void addIvaRec(const TDecimal& nTipo, const TDecimal& nBase, const TDecimal& nCuota,
                   const TDecimal& nTipoRE = TDecimal(), const TDecimal& nCuotaRE = TDecimal());
    virtual void create();
    // The VAT lines that are written (base above 0.01 in absolute value).
    QList<TLineaIVA> lineasDeclarables() const;
    // False (and nothing written) when the record has no line to declare.
    virtual bool puedeEscribirse() const;
    virtual void toXML(QXmlStreamWriter& w) const;
    // The message that says why the record cannot be written.
    virtual QString errorNoEscribible() const;
    TDecimal getTotalFra() const;

    TPaqueteSII* oPaqueteSII = nullptr;
    QString cliente_nif, cliente_rsocial;
    QString fra_numero;
    QDate fra_fecha;
    QString cNifContrap, cNombreContrap;
    QString cTipoFactura = QStringLiteral("F1");
    QString cNumSerieFacturaEmisor;
    int nEjercicio = 0;
    QString cPeriodo;
    QString dFechaExpedicionFacturaEmisor;
    QString ClaveRegimenEspecialOTrascendencia = QStringLiteral("01");
    QList<TLineaIVA> aIVA;
    // Free use of the caller: the grid row the record came from.
    int nFilaOrigen = -1;

protected:
    // The counterpart, kind, number and dates of an invoice; dPeriodo gives
    // the year and month it is declared in.
    void rellenaFactura(const QString& cNif, const QString& cNombre, const QDate& dPeriodo);
};

class TFraRecibidaSII : public TFraEmitidaSII {
public:
    using TFraEmitidaSII::TFraEmitidaSII;
    void create() override;
    bool puedeEscribirse() const override;
    void toXML(QXmlStreamWriter& w) const override;
    QString errorNoEscribible() const override;
    TDecimal getTotalIVAFra() const;
    // The key written: "14" for registrations of the first half of 2017.
    QString claveEscrita() const;

    QString provee_nif, provee_rsocial;
    QDate fra_fregistro;
    QString FechaRegContable;
    TDecimal PorcentCompensacionREAGYP, ImporteCompensacionREAGYP, baseImponibleREAGYP;
};

class TCobroMetalicoSII : public TFraEmitidaSII {
public:
    using TFraEmitidaSII::TFraEmitidaSII;
    void create() override;
    bool puedeEscribirse() const override { return true; }
    void toXML(QXmlStreamWriter& w) const override;
    int nEjercicioCobro = 0;
    TDecimal nTotalCobro;
};

// The totals of one VAT rate for the confirmation text.
struct TCubetaIVA {
    TDecimal nTipo, nTipoRE, nBase, nCuota, nCuotaRE;
};

enum class TipoPaqueteSII { AltaFrasEmitidas, ConsFrasEmitidas, AltaFrasRecibidas, ConsFrasRecibidas, AltaCobrosMetalico };

class TPaqueteSII {
public:
    TPaqueteSII(TipoPaqueteSII tipo, const QString& cNif, const QString& cNombre, const QString& cNifRep = QString());
    virtual ~TPaqueteSII();

    TipoPaqueteSII tipo() const { return tipo_; }
    bool esConsulta() const
    {
        return tipo_ == TipoPaqueteSII::ConsFrasEmitidas || tipo_ == TipoPaqueteSII::ConsFrasRecibidas;
    }
    // Adds the record's VAT lines to the bucket of their rate and keeps it.
    void add(std::unique_ptr<TFraEmitidaSII> oFra);
    int getNroFrasEnviar() const { return int(aFras.size()); }
    // Records left out of the request because they cannot be declared.
    QStringList aRechazadas() const;
    // Records that go into the request.
    QList<const TFraEmitidaSII*> aEnviables() const;

    // The request; records that cannot be declared are left out.
    QByteArray toXML() const;
    QString ivaToString() const;
    // The element that opens the request body of this kind.
    QString elementoCuerpo() const;
    // Service path on the agency's hosts.
    QString rutaServicio() const;
    // The closing message, empty where the kind has none.
    QString mensajeFin() const;

    std::vector<std::unique_ptr<TFraEmitidaSII>> aFras;
    QList<TCubetaIVA> aCubetas;
    bool lPruebas = true;
    bool lMsgFin = true;
    QString cNifTitular, cNombreTitular, cNifRepTitular;
    // Query kinds: year, two-digit month and one filter.
    int nEjercicio = 0;
    QString cPeriodo;
    QString consultaFra;
    QDate consultaDia;

private:
    void escribeCabecera(QXmlStreamWriter& w) const;
    TipoPaqueteSII tipo_;
};

// Named kinds, so callers read as they speak.
class TPaqueteSII_AltaFrasEmitidas : public TPaqueteSII {
public:
    TPaqueteSII_AltaFrasEmitidas(const QString& n, const QString& r, const QString& rep = QString())
        : TPaqueteSII(TipoPaqueteSII::AltaFrasEmitidas, n, r, rep) {}
};
class TPaqueteSII_AltaFrasRecibidas : public TPaqueteSII {
public:
    TPaqueteSII_AltaFrasRecibidas(const QString& n, const QString& r, const QString& rep = QString())
        : TPaqueteSII(TipoPaqueteSII::AltaFrasRecibidas, n, r, rep) {}
};
class TPaqueteSII_AltaCobrosMetalico : public TPaqueteSII {
public:
    TPaqueteSII_AltaCobrosMetalico(const QString& n, const QString& r, const QString& rep = QString())
        : TPaqueteSII(TipoPaqueteSII::AltaCobrosMetalico, n, r, rep) {}
};
class TPaqueteSII_ConsFrasEmitidas : public TPaqueteSII {
public:
    TPaqueteSII_ConsFrasEmitidas(const QString& n, const QString& r, const QString& rep, int nAnio, int nMes)
        : TPaqueteSII(TipoPaqueteSII::ConsFrasEmitidas, n, r, rep)
    {
        nEjercicio = nAnio;
        cPeriodo = sii::mesSII(nMes);
    }
};
class TPaqueteSII_ConsFrasRecibidas : public TPaqueteSII {
public:
    TPaqueteSII_ConsFrasRecibidas(const QString& n, const QString& r, const QString& rep, int nAnio, int nMes)
        : TPaqueteSII(TipoPaqueteSII::ConsFrasRecibidas, n, r, rep)
    {
        nEjercicio = nAnio;
        cPeriodo = sii::mesSII(nMes);
        lMsgFin = false;
    }
};
