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

// A tax id as the agency takes it. A Spanish one is cleaned (the country
// prefix "ES", separators and blanks go, letters upper-cased) and must then
// have the schema's form of 9 characters; a VAT number of another EU country
// goes as IDOtro with its country and the kind "02" (NIF-IVA). Anything else
// cannot be declared.
struct TIdFiscalSII {
    enum Clase { Vacio, Nif, Otro, NoValido };
    Clase clase = Vacio;
    QString cNif;                // Nif
    QString cPais, cIdType, cId; // Otro
    QString cTexto;              // as stored, trimmed (for messages)
    // The id the agency writes back in its replies.
    QString enviado() const { return clase == Nif ? cNif : clase == Otro ? cId : QString(); }
};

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
// Why a record is left out of a request.
inline const QString FALTA_NIF_PROVEEDOR = QStringLiteral("Falta el NIF del proveedor");
inline const QString NIF_NO_VALIDO = QStringLiteral("NIF no válido para la AEAT: [%1]");
inline const QString CLAVE_NO_VALIDA = QStringLiteral("Clave de régimen no válida: [%1]");
inline const QString NUMERO_NO_VALIDO = QStringLiteral("Número de factura no válido");
inline const QString FECHA_NO_VALIDA = QStringLiteral("Fecha de factura no válida");
inline const QString NIF_TITULAR_NO_VALIDO =
    QStringLiteral("El NIF del titular del certificado no es válido para la AEAT: [%1]");
inline const QString PETICION_MAL = QStringLiteral("No se pudo escribir la petición a la AEAT");
inline const QString SIN_REGISTROS = QStringLiteral("No hay nada pendiente de enviar");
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
// True for a regime key the agency's schemas allow ("01" to "17").
bool claveValida(const QString& cClave);
// An invoice number the agency takes: 1 to 60 characters, one line.
bool numeroValido(const QString& cNumero);
// A name as it is written: one line, at most 120 characters.
QString nombreSII(const QString& cNombre);

// The tax id as the agency takes it (see TIdFiscalSII).
TIdFiscalSII idFiscal(const QString& cTexto);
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
    // The VAT lines that are written: those whose base is not zero at the
    // cent. The totals are the sums of these same lines.
    QList<TLineaIVA> lineasDeclarables() const;
    // Why the agency could not take the record (no VAT line, a tax id or a
    // key it does not take...); empty when it can be declared.
    virtual QString motivoNoDeclarable() const;
    // False (and nothing written) when the record cannot be declared.
    bool puedeEscribirse() const { return motivoNoDeclarable().isEmpty(); }
    virtual void toXML(QXmlStreamWriter& w) const;
    // The message that names the record and says why it is left out.
    virtual QString errorNoEscribible() const;
    TDecimal getTotalFra() const;

    TPaqueteSII* oPaqueteSII = nullptr;
    QString cliente_nif, cliente_rsocial;
    QString fra_numero;
    QDate fra_fecha;
    QString cNifContrap, cNombreContrap;
    TIdFiscalSII oIdContrap; // the counterpart's tax id as the agency takes it
    QString cTipoFactura = QStringLiteral("F1");
    QString cNumSerieFacturaEmisor;
    int nEjercicio = 0;
    QString cPeriodo;
    QString dFechaExpedicionFacturaEmisor;
    QString ClaveRegimenEspecialOTrascendencia = QStringLiteral("01");
    QList<TLineaIVA> aIVA;
    // An exempt invoice declares its bases as exempt, with the cause (art. 20
    // of the VAT law unless told otherwise), and charges no quota.
    bool lExenta = false;
    QString cCausaExencion = QStringLiteral("E1");
    // A till ticket is a simplified invoice ("F2") whoever the customer is.
    bool lTicket = false;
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
    QString motivoNoDeclarable() const override;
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
    QString motivoNoDeclarable() const override;
    void toXML(QXmlStreamWriter& w) const override;
    QString errorNoEscribible() const override;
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
    // Keeps the record; what it declares goes to the bucket of its rate.
    void add(std::unique_ptr<TFraEmitidaSII> oFra);
    int getNroFrasEnviar() const { return int(aFras.size()); }
    // Records left out of the request because they cannot be declared.
    QStringList aRechazadas() const;
    // Records that go into the request.
    QList<const TFraEmitidaSII*> aEnviables() const;

    // The request; records that cannot be declared are left out. Empty, with
    // the reason in *cError, when no request can be written (the holder's tax
    // id is not one the agency takes, no record can go, or the XML writer
    // failed).
    QByteArray toXML(QString* cError = nullptr) const;
    // The holder's tax id as the agency takes it (empty when it takes none).
    QString nifTitular() const;
    QString ivaToString() const;
    // The element that opens the request body of this kind.
    QString elementoCuerpo() const;
    // Service path on the agency's hosts.
    QString rutaServicio() const;
    // The closing message, empty where the kind has none.
    QString mensajeFin() const;

    std::vector<std::unique_ptr<TFraEmitidaSII>> aFras;
    // Totals by rate of the records that go (lines of a rate no bucket
    // has are written but not summed).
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
