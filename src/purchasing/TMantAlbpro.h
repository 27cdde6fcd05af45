#pragma once
// Received delivery notes (albpro, kind "EC"): "P" until invoiced, "F"
// once invoiced. A note line made from a supplier order refers to the
// order line (seriepre, numpre, lineapre); the database keeps the order
// line's received quantity, and after a note is saved or deleted the
// order's state follows ("A" when every line is received, else "P"). F9
// serves a pending order into a new note. A line may carry a meat label
// (numetiq, tipoetiq) kept by the label store.
#include "purchasing/TEtiquetasCompra.h"
#include "purchasing/TMantCompra.h"
#include "documents/TTextosDocumentos.h"

inline const QString MSG_NUM_ALBARAN_EXISTE = QStringLiteral("Número de Albarán ya existe");
inline const QString MSG_MODIFICAR_ALB_FACTURADO =
    QStringLiteral("No puede modificar un albarán Facturado,\r\n\r\nDebe borrar primero la factura.");
inline const QStringList ESTADOS_ALBPRO{QStringLiteral("Pendiente"), QStringLiteral("Facturado")};
inline const QString DLG_LOTEENTRADA = QStringLiteral("TFormLoteEntrada");

class TMantAlbpro : public TMantCompra {
public:
    explicit TMantAlbpro(TFormDoc* oForm);
    ~TMantAlbpro() override;

    QString getTitleMant() override { return QStringLiteral("Alb Compras"); }
    QString getNameImgPest() override { return QStringLiteral("Bola_albpro"); }
    TDefDoc defDoc() const override;
    qint64 SigNumDoc() override;
    void create() override;

    // The orders the note's lines refer to, remembered before a delete.
    QList<QPair<QString, qint64>> aPedidosDelete;
    std::unique_ptr<TTesmoraEtiq> oEtiqueta;
    void createObjectEtiqueta();

    bool validNumAlb();
    // The orders referred to by the lines of a note (the one shown by default).
    QList<QPair<QString, qint64>> getApedidos(const QString& cSerie, qint64 nNumero);
    QList<QPair<QString, qint64>> getApedidos();
    bool isAlbaranFromPedido();
    // "A" when every line of the order is received, else "P".
    bool checkEstadoPedido(const QString& cSerie, qint64 nNumero);
    bool checkPedidoServido(const QString& cSerie, qint64 nNumero);
    void setMarcaPreAlbaranado(const QList<QPair<QString, qint64>>& aPedidos);
    // The invoice of an invoiced note exists (series and number of it in *cFra).
    bool isExistFra(QString* cFra = nullptr);
    // The order's lines, less what was received, replace the grid's.
    bool loadLineasPedido(const QString& cSerie, const QString& cNumero);
    // F9: a pending order of the supplier into the new note.
    bool servirPedido();
    // F2: the batch and meat label of the current line.
    bool entradaLote();
    void imprimirAlb();
    // The text under the state: the invoice of an invoiced note.
    QString textoEstado();

protected:
    std::unique_ptr<TCalculo> crearCalculo() override;
    bool onPostNew() override;
    bool onPreNew() override;
    bool onPreEdit() override;
    bool onPreDelete() override;
    bool onPostDelete() override;
    bool onBorrando(TPGconnection& oCon) override;
    bool onPresaveRelations() override;
    bool onPresaveCabecera() override;
    bool onPresaveLinea(TMySQLdataset& oLinea, int nLinea) override;
    bool onPostSave() override;
};
