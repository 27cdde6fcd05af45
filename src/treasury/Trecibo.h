#pragma once
// The direct-debit files of a customer remittance, written by three writers
// with one calling sequence: New (asks for the file), the header members,
// Cab1, Cab2, then IndObl and IndOpc per receipt, then End (the totals and
// the file itself).
//  Trecibo        the Cuaderno 19 flat file, records of 162 bytes;
//  TreciboSEPA19  the Cuaderno 19-14 SEPA flat file, records of 600 bytes;
//  TSepaXML       the pain.008.001.02 XML message, CORE or B2B.
// The flat files are Windows-1252, one record a line, lines separated by
// CR LF with none after the last; every field is cut or blank-padded to its
// width in bytes. The XML is UTF-8 written by an XML writer, so every text is
// escaped. The records are gathered in memory and the file is written whole
// by End: a failure leaves no half-written file behind.
#include "base/TDecimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class QXmlStreamWriter;

class Trecibo {
public:
    explicit Trecibo(int nNorma = 1);
    virtual ~Trecibo();

    // Asks for the file through the user-interface port; false (after the
    // message) when the user cancels, and then the writer writes nothing.
    bool New(int nNorma = 1);
    // The file chosen (set directly by callers that know it).
    QString cFilecli;
    QString cFile;

    int nNorma = 1;
    qint64 nRemesa = 0;
    TDecimal TimpOrd;
    int nRecibos = 0;
    int nRegistros = 0;
    QString cIdent, cSufijo, cRSocial, cEntidadr, cOficina, cCCord, cCodINE, cPlazaPre, cPostPre;
    QDate dFecha, dFcargo;
    QString cClavIden = QStringLiteral("80");
    QString cClavOpc = QStringLiteral("86");
    // What the XML header needs before the receipts: their total and count.
    TDecimal nTotalPrevisto;
    int nRecibosPrevisto = 0;

    virtual void Cab1();
    virtual void Cab2();
    // Mandate reference and signature date: the SEPA writers use them.
    virtual void IndObl(const QString& cCodigo, const QString& cNombre, const QString& cCuenta,
                        const TDecimal& nImporte, const QString& cObserva, const QDate& fVto,
                        const QString& cMandato = QString(), const QDate& fMandato = QDate());
    virtual void IndOpc(const QString& cCodigo, const QString& cNombre, const QString& cDireccion,
                        const QString& cPoblacion, const QString& cPostal);
    virtual void TOrd();
    virtual void TGeneral();
    // The totals and the file; false (the reason in cError) when it could
    // not be written or an amount does not fit its field.
    bool End();

    QString cError;
    // The file's bytes as End writes them.
    virtual QByteArray contenido() const;

    // The amount rounded to 2 decimals, in cents, with leading zeros to
    // nAncho digits; empty when it does not fit (or is negative).
    static QByteArray centimos(const TDecimal& n, int nAncho);
    // A text reduced to what the flat files allow, in Windows-1252, cut or
    // blank-padded to nAncho bytes.
    static QByteArray campo(const QString& c, int nAncho);
    // A text reduced to the characters the bank files allow: the SEPA basic
    // Latin set (a-z A-Z 0-9 / - ? : ( ) . , ' + and the blank) with the
    // Spanish banks' additions Ñ ñ Ç ç in the flat files; the XML reduces
    // those too and keeps & " < > (its writer escapes them). Other letters
    // lose their accents, "ª" and "º" go, control characters (tabs and line
    // breaks too) become blanks, what has no plain form is left out; runs of
    // blanks become one and the ends are trimmed.
    static QString textoPermitido(const QString& c, bool lXml);
    // A bank account is right when it is a 20-digit account number with its
    // control digits or an IBAN (blanks ignored) with its check digits.
    static bool cuentaValida(const QString& cCuenta);
    // The IBAN of an account: an IBAN as it is (without blanks), else
    // "ES" + check digits + the 20-digit number.
    static QString ibanDe(const QString& cCuenta);
    // The 4-digit bank code of an account (of a Spanish IBAN too).
    static QString entidadDe(const QString& cCuenta);

    inline static const QString TITULO_GUARDAR = QStringLiteral("Guardar Recibos 19/58 en disco");
    inline static const QString FILTRO = QStringLiteral("Fichero de Recibos (*.q19) | *.q19");
    inline static const QString MSG_CANCELADO = QStringLiteral("Cancelado por el usuario la grabación de la Remesa");
    inline static const QString MSG_NO_CABE = QStringLiteral("El importe %1 no cabe en el fichero de la remesa");
    inline static const QString MSG_NO_GRABA = QStringLiteral("No se pudo grabar el fichero %1");
    inline static const QString MSG_XML_CABECERA =
        QStringLiteral("No se pudo escribir la cabecera del fichero XML de la remesa");
    inline static const QString MSG_XML_SIN_NOMBRE =
        QStringLiteral("Falta el nombre %1 (no tiene ningún carácter que admita el banco)");
    inline static const QString MSG_XML_RECIBO =
        QStringLiteral("No se pudo escribir el recibo de %1 en el fichero XML de la remesa");

protected:
    virtual QString tituloGuardar() const { return TITULO_GUARDAR; }
    virtual QString filtro() const { return FILTRO; }
    virtual QString extension() const { return QStringLiteral(".q19"); }
    // One more receipt of nImporte (rounded) in the count and the totals.
    void contarRecibo(const TDecimal& nImporte);
    // One record of the flat files.
    void registro(const QByteArray& r, int nLargo);
    // Cents of an amount for a field; records the error when it does not fit.
    QByteArray importe(const TDecimal& n, int nAncho);
    QByteArray cabComun(const QString& cClave) const;
    // dd mm yy of the Cuaderno 19.
    static QByteArray fecha6(const QDate& d);
    // The bank refuses a file without the presenter's or a debtor's name: a
    // name of no character the files allow fails the file (cDe says whose).
    void exigeNombre(const QString& cNombre, const QString& cDe);

    QList<QByteArray> aLineas_;
    TDecimal nTotalRecibos_; // sum of the rounded amounts written
};

class TreciboSEPA19 : public Trecibo {
public:
    explicit TreciboSEPA19(int nNorma = 1);

    QString VersionNorma = QStringLiteral("19143");
    QString pres_Pais = QStringLiteral("ES");
    QString pres_Referencia;

    void Cab1() override;
    void Cab2() override;
    void IndObl(const QString& cCodigo, const QString& cNombre, const QString& cCuenta, const TDecimal& nImporte,
                const QString& cObserva, const QDate& fVto, const QString& cMandato = QString(),
                const QDate& fMandato = QDate()) override;
    void IndOpc(const QString&, const QString&, const QString&, const QString&, const QString&) override {}
    void TOrd() override;
    void TGeneral() override;

    // The creditor identifier (35) and the presenter reference.
    QString idAcreedor() const;
    QString referencia() const;
    // "RECIBO" + remittance in 7 + receipt number in 4.
    QString referenciaRecibo() const;

    inline static const QString TITULO_GUARDAR_SEPA = QStringLiteral("Guardar Recibos SEPA 19/58 en disco");
    inline static const QString FILTRO_SEPA = QStringLiteral("Fichero SEPA (*.q19) | *.q19");

protected:
    QString tituloGuardar() const override { return TITULO_GUARDAR_SEPA; }
    QString filtro() const override { return FILTRO_SEPA; }
    // The mandate's signature date: its own, or without one the earliest of
    // the due date, the file's date and the collection date.
    QDate fechaFirma(const QDate& fVto, const QDate& fMandato) const;
    QString cIdFichero_;
};

class TSepaXML : public TreciboSEPA19 {
public:
    explicit TSepaXML(int nNorma = 1);
    ~TSepaXML() override;

    QString tipoCore = QStringLiteral("CORE");
    void setB2B(bool l = true) { tipoCore = l ? QStringLiteral("B2B") : QStringLiteral("CORE"); }

    void Cab1() override;
    void Cab2() override {}
    void IndObl(const QString& cCodigo, const QString& cNombre, const QString& cCuenta, const TDecimal& nImporte,
                const QString& cObserva, const QDate& fVto, const QString& cMandato = QString(),
                const QDate& fMandato = QDate()) override;
    void TOrd() override {}
    void TGeneral() override;
    QByteArray contenido() const override;

    // The text reduced for the XML (textoPermitido) and cut to nMaximo
    // characters. The XML writer escapes what is left.
    static QString GETTEXTOPERMITIDO(const QString& c, int nMaximo);

    inline static const QString TITULO_GUARDAR_XML = QStringLiteral("Guardar Recibos SEPA XML en disco");
    inline static const QString FILTRO_XML = QStringLiteral("Fichero SEPA XML (*.xml) | *.xml");
    inline static const QString NAMESPACE = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.008.001.02");
    inline static const QString SIN_BIC = QStringLiteral("NOTPROVIDED");

protected:
    QString tituloGuardar() const override { return TITULO_GUARDAR_XML; }
    QString filtro() const override { return FILTRO_XML; }
    QString extension() const override { return QStringLiteral(".xml"); }

private:
    void texto(const QString& cElemento, const QString& cValor);
    // <cElemento><Id><IBAN>the account's IBAN</IBAN></Id></cElemento>
    void cuentaIban(const QString& cElemento, const QString& cCuenta);
    // <cElemento><FinInstnId> with the BIC of the bank code, or "not
    // provided" when the table does not know it (never a blank BIC).
    void agente(const QString& cElemento, const QString& cEntidad);
    // A writer error (a text it could not write) fails the file with cMsg.
    void compruebaEscritor(const QString& cMsg);
    QByteArray xml_;
    std::unique_ptr<QXmlStreamWriter> w_;
};
