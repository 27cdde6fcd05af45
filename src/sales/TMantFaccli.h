#pragma once
// Customer invoices typed in the office ("SV" in faccli, no module): the
// guards of tickets, of invoices declared to the tax agency and of invoices
// made from delivery notes, the final check of the due dates against the
// total, the delete of an invoice made from notes (the notes pending again,
// all in the delete's one transaction, postings included), what is still
// pending and printing.
#include "documents/TAsientosDoc.h"
#include "documents/TMantTPV.h"
#include "documents/TTextosDocumentos.h"

inline const QString TIT_FACCLI = QStringLiteral("Facturas de clientes");
inline const QStringList TIPOS_FACCLI{QStringLiteral("S. sujeta"), QStringLiteral("E. exenta"),
                                      QStringLiteral("A. autoconsumo")};
inline const QString MSG_NUMERO_FACTURA_EXISTE = QStringLiteral("Número de factura ya existe");
inline const QString MSG_MODI_FRA_TPV = QStringLiteral("No puede modificar una factura simplificada que se hizo en el TPV");
inline const QString MSG_MODI_FRA_SII = QStringLiteral("No puede modificar una factura que está declarada en Hacienda por el SII");
inline const QString MSG_BORRAR_FRA_SII = QStringLiteral("No puede eliminar una factura que está declarada en Hacienda por el SII");
inline const QString TIT_DECIDA_PUNTOS_FRA = QStringLiteral("Decida qué hacer...");
inline const QString TIT_ATENCION_FRA = QStringLiteral("¡Atención!");
inline const QString MSG_FACTURADO = QStringLiteral("FACTURADO");
inline const QString MSG_GLOBO_FACTURADO = QStringLiteral(
    "Esta fra. está compuesta de varios albaranes que han sido\r\nprocesados en la generación de facturas.");
inline const QString MSG_COBRADO = QStringLiteral(" C O B R A D O ");
inline const QString MSG_PENDIENTE_FRA = QStringLiteral("Pendiente: ");

class TMantFaccli : public TMantTPV {
public:
    explicit TMantFaccli(TFormDoc* oForm, TVistaBases* oBrwBases = nullptr);

    bool lImprimirAlGrabar = true;

    QString getModulo() const override { return QString(); }
    QString getTitleMant() override { return TIT_FACCLI; }
    QString getNameImgPest() override { return QStringLiteral("Bola_facturas"); }
    qint64 SigNumDoc() override { return sigNumero(); }

    bool validNumFra(qint64 nNumero) { return validNumDoc(nNumero, MSG_NUMERO_FACTURA_EXISTE); }
    bool onPreEditFaccli();
    bool onPreDeleteFaccli();
    bool onPostDeleteFaccli();
    // The page's pre-save: VAT rates, then the due dates against the total.
    bool checkeoFinal();
    bool onPreSave() override { return checkeoFinal(); }
    static QString msg_aviso1();
    // The journal entries of the invoice (its origin key "FC" + series +
    // number), entry by entry.
    QList<TFilaAsiento> getAsientos(const QString& cSerie, qint64 nNumero);
    std::function<void(const QList<TFilaAsiento>&)> bMostrarAsientos;
    // The form shows the payment rows just loaded.
    std::function<void()> bMostrarPagos;
    void limpiaTextoSkip();
    bool OnSkip() override;

protected:
    bool onPreEdit() override { return onPreEditFaccli(); }
    bool onPreDelete() override { return onPreDeleteFaccli(); }
    bool onBorrando(TPGconnection& oCon) override;
    bool onPostDelete() override { return onPostDeleteFaccli(); }
    bool onPostSave() override;
    // The page is read back once, after the posting (onPostSave), so that
    // it shows the invoice's entries.
    bool releeTrasGrabar() const override { return false; }
    QList<TLecturaSQL> lecturasPagina(qint64 nId) const override;
    // A ticket edited here (by the technician) stays a ticket.
    bool onPresaveFaccli() override;

private:
    // The header columns whose change rebuilds due dates and payments.
    bool cambiaronCobros() const;
    bool lDeAlbaranes_ = false;
};
