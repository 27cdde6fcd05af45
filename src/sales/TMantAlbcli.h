#pragma once
// Customer delivery notes ("SV" in albcli): numbering under the series'
// lock, the keys of the lines and their automatic stock parts, the stock of
// the batches a note takes, the orders it serves (their state follows every
// save and delete), serving an order into a new note, the works reference,
// the guards of invoiced notes and of notes made from orders, and printing.
#include "documents/TMantSeries.h"
#include "documents/TMantTPV.h"
#include "masterdata/TMantMovAlmacen.h"
#include "masterdata/TTallas.h"
#include "sales/TEnlacesAlbaran.h"
#include "documents/TTextosDocumentos.h"

inline const QString TIT_ALBCLI = QStringLiteral("Albaranes de clientes");
inline const QString FICHERO_ALBCLI = QStringLiteral("ALBARANES VENTA");
inline const QStringList ESTADOS_ALBCLI{QStringLiteral("Pendiente"), QStringLiteral("Facturado")};
inline const QString MSG_NUMERO_ALBARAN_EXISTE = QStringLiteral("Número de Albarán ya existe");
inline const QString MSG_BORRAR_PARTES =
    QStringLiteral("Tenga en cuenta que se van a borrar los partes de fabricación.\r\n\r\n¿ Está usted seguro ?");
inline const QString MSG_FALTA_STOCK_LOTE = QStringLiteral("Error, a este lote del artículo:\r\n");
inline const QString MSG_LE_FALTA_STOCK = QStringLiteral("Le falta stock ");
inline const QString TIT_CORRIJA_LINEA = QStringLiteral("Corrija la línea");
inline const QString MSG_TRASPASAR_ACUENTA = QStringLiteral("¿Quiere traspasar el importe de %1 a cuenta del "
                                                            "presupuesto a este Albarán ?");
inline const QString MSG_SUSTITUIR_DTOGRAL =
    QStringLiteral("¿Quiere sustituir el Dto.Gral. actual %1%  por %2% del presupuesto capturado?");
inline const QString MSG_SUSTITUIR_DTOPP =
    QStringLiteral("¿Quiere sustituir el Dto.PP. actual %1%  por %2% del presupuesto capturado?");
inline const QString MSG_INTRODUZCA_CLIENTE = QStringLiteral("Por favor introduzca un cliente");
inline const QString MSG_SIN_OBRAS = QStringLiteral("Este cliente no tiene obras abiertas");
inline const QString TIT_OBRAS_CLIENTE = QStringLiteral("Obras del cliente");

class TMantAlbcli : public TMantTPV {
public:
    explicit TMantAlbcli(TFormDoc* oForm, TVistaBases* oBrwBases = nullptr);

    bool lImprimirAlGrabar = true;
    // The orders a deleted note served, remembered before the delete.
    QList<TClavePedido> aPedidosDelete;

    TDefDoc defDoc() const override;
    QString getModulo() const override { return QString(); }
    QString getTitleMant() override { return TIT_ALBCLI; }
    QString getNameImgPest() override { return QStringLiteral("Bola_albaranes"); }
    qint64 SigNumDoc() override { return sigNumero(); }

    bool validNumAlb(qint64 nNumero) { return validNumDoc(nNumero, MSG_NUMERO_ALBARAN_EXISTE); }
    bool recLockAlbcli(const QString& cSerie, const QString& cNombre = FICHERO_ALBCLI);
    bool onPreEditAlbaran();
    bool onPreDeleteFaccli();
    // The page's pre-save: the VAT rates, the totals and the batches' stock.
    bool checkeoFinal();
    bool onPreSave() override { return checkeoFinal(); }
    bool OnPresaveLfaccli(TMySQLdataset& oLinea, int nLinea);

    // Batch stock: every row of the grid with a batch must leave the batch
    // at zero or more, counting what this note already took from it.
    bool checkLoteLinea();
    TDecimal getStockLoteHDlineaActual(const QString& cCodart, const QString& cLote, const QDate& dCaduca);
    TDecimal getSumCantidadLineasRepetidas(int nFila) const;

    QList<TClavePedido> getApedidos(const QString& cSerie, qint64 nNumero);
    bool isAlbaranFromPedido(const QString& cSerie, qint64 nNumero);
    bool isAlbaranFromFabrica(const QString& cSerie, qint64 nNumero);
    // The first invoice holding a line of the note (series, number; 0 none).
    QPair<QString, qint64> isExistFra(const QString& cSerie, qint64 nNumero);
    bool checkEstadoPedido(const QString& cSerie, qint64 nNumero, const QList<TClavePedido>& aPedidos = {});
    bool checkPedidoServido(const QString& cSerie, qint64 nNumero);
    bool setMarcaPreAlbaranado(const QString& cTipo, const QString& cSerie, qint64 nNumero, const QString& cEstado);

    // F9 on a new note with a customer: one of the customer's pending orders
    // into the grid.
    bool servirPedido();
    bool loadLineasPedido(const QString& cSerie, const QString& cNumero);
    // F2: the batch of the current line.
    bool eligeLote();
    // "Asignar Obra": the reference of one of the customer's open works.
    bool asignaObra();
    QList<QPair<QString, QString>> getAobras(const QString& cCodigo);

    void imprimirAlb();
    // The invoice the note is in, when it is invoiced.
    void imprimirFra();
    void limpiaTextoSkip();
    bool OnSkip() override;

protected:
    std::unique_ptr<TCalculo> crearCalculo() override;
    bool onPreNew() override;
    bool onPostNew() override;
    bool onPreEdit() override { return onPreEditAlbaran(); }
    bool onPreDelete() override { return onPreDeleteFaccli(); }
    bool onPresaveLinea(TMySQLdataset& oLinea, int nLinea) override { return OnPresaveLfaccli(oLinea, nLinea); }
    bool onPresaveRelations() override;
    bool onBorrando(TPGconnection& oCon) override;
    bool onPostSave() override;
    bool onPostDelete() override;

private:
    QString serie() const;
    qint64 numero() const;
};
