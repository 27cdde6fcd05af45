#pragma once
// Sales documents (type "SV" in faccli): the header and line copies of the
// document type, the guard of invoices declared to the tax agency, due-date
// generation from the customer's payment terms, invoice and ticket printing,
// and the postings of invoices.
#include "documents/TMantDoc.h"

class TDecimal;
class TInformeSQL;
class TMarrayDataSet;

inline const QString MSG_SIN_FICHERO_BASCULA = QStringLiteral("No se ha creado el fichero:");

// The terminal's Dibal CS1100 prints the tickets (and it is open).
bool BASCULAIMPRIMEDIBAL();
// A report printed on that scale's printer: exported with layout nFormato as
// the picture "impreso.bmp" of the data folder, with the scale's currency
// symbol in place of the company's, then cut and sent to the scale. False,
// with its message, when the picture was not made or the scale refused it.
// A report of the program's own data gets its data sets.
bool IMPRIMIRENBASCULA(TInformeSQL& oInf, int nFormato, const TMarrayDataSet* oData = nullptr,
                       const TMarrayDataSet* oCabecera = nullptr);

inline const QString MSG_MODIFICAR_SII =
    QStringLiteral("No puede modificar una factura simplificada que está declarada en Hacienda por el SII");
inline const QString MSG_ELIMINAR_SII =
    QStringLiteral("No puede eliminar una factura simplificada que está declarada en Hacienda por el SII");
inline const QString MSG_FACTURA_DE_ALBARAN = QStringLiteral("No puede modificar una factura que proviene de un albarán");

class TDocVenta : public TMantDoc {
public:
    using TMantDoc::TMantDoc;

    void create() override;

    TMySQLdataset* oSQLcabVenta = nullptr;
    bool lFacturado = false;

    QString getTipoDoc() const override { return QStringLiteral("SV"); }
    // Tickets of the counter say "TPV"; invoices say nothing.
    virtual QString getModulo() const { return QString(); }
    // A ticket's totals are those of its lines with VAT.
    bool totalesConIva() const override { return getModulo() == u"TPV"; }
    bool onPresaveLfaccli(TMySQLdataset& oLinea);
    virtual bool onPresaveFaccli();

    // Due dates and payment rows of the header's total, from its payment
    // form and conditions and the customer's payment days, into the due-date
    // grid (or dataset) and the payment dataset.
    void generaVtos() override;
    void imprimirFra();
    void imprimirTicket(const QString& cSerie, qint64 nNumero);
    void imprimirTicket();
    // Whether the invoice has lines that came from delivery notes.
    bool isFacturado(const QString& cSerie, qint64 nNumero);
    // The statement isFacturado reads with.
    static TLecturaSQL lecturaFacturado(const QString& cSerie, qint64 nNumero);
    // Total minus collected of the invoice; 0 when there is none. The
    // invoice on screen, just read with its payment rows, needs no query.
    TDecimal getPendienteFra(const QString& cSerie, qint64 nNumero);
    // The header holds the tax agency's code: declared.
    bool isDeclarada() const;

    // The report kinds.
    inline static const QString INFORME_FACTURA = QStringLiteral("faccli");
    inline static const QString INFORME_TICKET = QStringLiteral("ticket");

protected:
    // getPendienteFra from the rows read with the document (empty when
    // they are not that invoice's or were not read).
    std::optional<TDecimal> pendienteLeido(const QString& cSerie, qint64 nNumero) const;
    std::unique_ptr<TCalculo> crearCalculo() override;
    bool onPresaveCabecera() override { return onPresaveFaccli(); }
    bool onPresaveLinea(TMySQLdataset& oLinea, int /*nLinea*/) override { return onPresaveLfaccli(oLinea); }
    // Declared while it was on screen: refused at the save and at the delete
    // too, unless in technician mode.
    bool onCabeceraGuardada(const QList<TValor>& aFila, const QStringList& aCampos, bool lBorrar) override;
    bool onPostSave() override;
    bool onPostDelete() override;
    QList<QPair<int, TValor>> parametrosInforme(const QString& cSerie, qint64 nNumero) const;
};
