#pragma once
// The record layouts of the A3 accounting package: fixed records of 510
// Windows-1252 characters plus CR LF, each starting with "5" and the
// company's code in the package and ending with "EN".
#include "exchange/TModuloExportaConta.h"

class TModuloExportaA3asesor : public TModuloExportaConta {
public:
    TModuloExportaA3asesor(TPGconnection* oCon, const TDatosemp* oEmpresa, const QString& cCodEmpresa);

    // "+" and the absolute value rounded to nDec, its integer part in nEnteros
    // digits with leading zeros ("+0000000121.00").
    static QString getImporte(const TDecimal& nValor, int nEnteros, int nDec);
    // A percentage as "21.00", "05.20".
    static QString getPorcentaje(const TDecimal& nValor);
    // Series padded to 2, "/", the number; padded to 10 ("A /123    ").
    static QString getReferencia(const QString& cSerie, const TValor& uNumero);

    bool getRegIVAcliTOexport(int nFila, QString& cIncidencia) override;
    bool getRegVentaDtoPP(int nFila, QString& cIncidencia) override;
    bool getRegVentaRetencion(int nFila, QString& cIncidencia) override;
    bool getRegIVAproTOexport(int nFila, QString& cIncidencia) override;
    bool getRegCompraDtoPP(int nFila, QString& cIncidencia) override;
    bool getRegCompraRetencion(int nFila, QString& cIncidencia) override;
    bool getRegCobroTOexport(int nFila, QString& cIncidencia) override;
    bool getRegPagoTOexport(int nFila, QString& cIncidencia) override;

    QString codEmpresa;
    QString cHeader;

    inline static const QString INFO_AJUSTADA = QStringLiteral(" Información:  Ajustada diferencia");
    inline static const QString INFO_ERROR = QStringLiteral("   ERROR !!!");

private:
    // A record of 510 blanks with the prefix and "EN".
    QByteArray nuevoRegistro() const;
    // Puts a text at 1-based position nPos, encoded, then padded or cut to nLen bytes.
    static void pon(QByteArray& r, int nPos, int nLen, const QString& cTexto);
    void anade(const QByteArray& r);
    // A record of the current invoice with its date, reference and an amount:
    // the invoice's own record and each of a discount or withholding pair.
    QByteArray registroApunte(const QString& cTipo, const QString& cCuenta, const QString& cNombre,
        const QString& cMarca, const QString& cLinea, const QString& cDescripcion, const TDecimal& nImporte) const;
    // The VAT records of the current invoice, one per line (the last marked "U"),
    // after squaring its total; the surcharge fields only when lRec. With
    // lCuotas the lines carry their VAT and surcharge already, else each is
    // its base times its rate at the cent.
    void anadeIva(QList<TLineaIva> aLineas, const TDecimal& nTotal, bool lRec, const QString& cTexto,
        const QString& cTipo, QString& cIncidencia, bool lCuotas = false);
    // One pair of discount or withholding records.
    void parDtoReten(const QString& cCuentaEmpresa, const QString& cTextoFijo, const QString& cDescripcion,
        const TDecimal& nImporte, bool lDebeSiNegativo);
    bool cobroPago(int nFila, bool lCobro, QString& cIncidencia);
    // An amount in its 14 positions; one wider than that is noted and
    // desbordes() turns the notes into the document's incidence line.
    QString importeA3(const TDecimal& n) const;
    void desbordes(const QString& cRef, QString& cIncidencia);
    mutable QStringList aDesbordes_;
    // The difference between the invoice's total and its computed total:
    // up to 0.02 it is adjusted on the first line, beyond it an incidence
    // line stops the file.
    bool cuadra(const QString& cRef, const TDecimal& nTotal, const TDecimal& nCalculado, TDecimal& nAjuste,
        QString& cIncidencia) const;

    QString cFechaFra_, cRef_, cDescripcion_, cCuentaCliPro_, cNombreCliPro_;
};
