#pragma once
// Supplier invoices (facpro, kind "EC"). Every save goes through the final
// check: recalculation, the expense-account split, the VAT-rate limit, the
// due dates (made when there are none; made again, after a question, when
// the total, the supplier or the payment terms changed) and the supplier's
// own invoice number, which no other invoice of the same supplier may
// carry. After the save the invoice is posted. An invoice made from
// delivery notes is deleted in one transaction with the notes going back to
// pending: their lines stay theirs, lines typed on the invoice go with it.
#include "documents/TAsientosDoc.h"
#include "purchasing/TMantCompra.h"
#include "sales/TEnlacesAlbaran.h"
#include "documents/TTextosDocumentos.h"

class TCuentasCompras;

inline const QString MSG_NUM_FACTURA_EXISTE = QStringLiteral("Número de factura ya existe");
inline const QString MSG_NO_MODIFICAR_LINEA_ALB =
    QStringLiteral("No se puede modificar una línea que proviene de un albarán facturado");
inline const QString MSG_NO_ELIMINAR_LINEA_ALB =
    QStringLiteral("No se puede eliminar una línea que proviene de un albarán facturado");
inline const QString MSG_NFACPR_EXISTE =
    QStringLiteral("Este número de Factura del proveedor ya existe\r\nRectifiqueló o cancele el alta de la factura");
inline const QString MSG_MODIFICAR_FRA_SII =
    QStringLiteral("No puede modificar una factura que está declarada en Hacienda por el SII");
inline const QString MSG_ELIMINAR_FRA_SII =
    QStringLiteral("No puede eliminar una factura que está declarada en Hacienda por el SII");
inline const QString MSG_AVISO1 = QStringLiteral(
    "Se van a borrar VENCIMIENTOS e HISTORICO de pagos y\r\nse volverán a generar porque usted ha modificado alguno\r\n"
    "de los siguientes valores:\r\nel TOTAL FACTURA, los datos del pago ó el proveedor, por\r\nlo que si ha pagado "
    "algo, tendrá que ir a introducción\r\nde pagos y hacerlo de nuevo.\r\n\r\n¿Desea volver a la factura y "
    "rectificar?\r\n\r\n");
inline const QString TRAZA_RECLOCK_FACPRO = QStringLiteral("Resultado reclockFacpro");
inline const QString TEXTO_PAGADO = QStringLiteral(" P A G A D O ");
inline const QString TEXTO_PENDIENTE = QStringLiteral("Pendiente: ");
inline const QString TEXTO_FACTURADO = QStringLiteral("FACTURADO");
inline const QStringList TIPOS_FPR{QStringLiteral("S. sujeta"),          QStringLiteral("E. exenta"),
                                   QStringLiteral("A. autoconsumo"),     QStringLiteral("I. intracomunitaria"),
                                   QStringLiteral("G. gasto"),           QStringLiteral("V. inversión")};

class TMantFacpro : public TMantCompra {
public:
    explicit TMantFacpro(TFormDoc* oForm);
    ~TMantFacpro() override;

    QString getTitleMant() override { return QStringLiteral("Fra Compras"); }
    QString getNameImgPest() override { return QStringLiteral("Bola_facpro"); }
    TDefDoc defDoc() const override;
    qint64 SigNumDoc() override;
    void create() override;

    // Off: no question and no print after the save (the re-save of an
    // invoice made from delivery notes).
    bool lShowAsk = true;

    bool validNumFra();
    // Another invoice of the supplier carries that number of theirs.
    bool isExistNumFraProvee(const QString& cNumero, const QString& cProveedor);
    bool checkeoFinal();
    QString msg_aviso1() const { return MSG_AVISO1; }
    // The expense split of the invoice being saved: through its dialog, or
    // straight from the proposal when questions are off (the dialog still
    // opens when the proposal does not pass).
    bool cuentasGastos();
    // What the pending label says for the invoice shown.
    QString textoPendiente();
    // The journal entries of the invoice shown (origin key "FP"...), as the
    // sales invoice shows its own.
    QList<TFilaAsiento> asientos();
    void imprimirFactura() { imprimirFra(); }
    // An invoice just made from delivery notes: the one being entered is
    // dropped, the new one shown (bPosicionar, else the header dataset
    // moves to it) and saved again without questions, so that its expense
    // split, due dates and posting are made; a warning when its due dates
    // need a look.
    bool completarFacturaGenerada(const QString& cSerie, qint64 nNumero,
                                  const std::function<bool(qint64 nId)>& bPosicionar = {});

protected:
    std::unique_ptr<TCalculo> crearCalculo() override;
    bool onPreSave() override;
    bool onPostNew() override;
    bool onPreEdit() override;
    bool onPreDelete() override;
    bool onBorrando(TPGconnection& oCon) override;
    bool onPostDelete() override;
    bool onPostSave() override;
    bool onPresaveCabecera() override;
    bool onPresaveLinea(TMySQLdataset& oLinea, int nLinea) override;
    bool onPresaveVto(TMySQLdataset& oVto) override;
    bool onPresavePagos(TMySQLdataset& oPagos) override;
    bool onCabeceraGuardada(const QList<TValor>& aFila, const QStringList& aCampos, bool lBorrar) override;
    void trazasGrabacion(TNumerador::TResultado r, qint64 nNumero) override;

private:
    TDecimal totalVtos() const;
    bool isModificadoPago() const;
    bool lBorrarDeAlbaranes_ = false;
};
