#pragma once
// Stock transfers between warehouses: a header (number, date, exit
// warehouse) in "movalmacenes" and a grid of lines (article, destination
// warehouse, quantity, units, batch); each line becomes an exit row from
// the header's warehouse and an entry row into its destination in
// "linmovstock", which the stock views add up. The grid shows the entry
// rows. Built on the document controller: a new transfer takes its number
// under the series lock inside the save's transaction.
#include "documents/TMantDoc.h"

#include <functional>

inline const QString TIT_MOV_ALMACENES = QStringLiteral("Movimientos de stock entre almacenes");
inline const QString FICHERO_MOV_ALMACEN = QStringLiteral("MOV. ALMACEN");
inline const QString MSG_NUMERO_MOV_EXISTE = QStringLiteral("Número de Movimiento ya existe");
inline const QString MSG_LOTE_SIN_ARTICULO =
    QStringLiteral("Función no disponible sin un artículo seleccionado o cantidad a cero");
inline const QString MSG_SIN_ARTICULO_LINEA = QStringLiteral("Función no disponible sin un artículo en la línea");
inline const QString MSG_ALMACEN_NO_EXISTE = QStringLiteral("No existe el almacén [ %1 ]");
inline const QString INFORME_MOVALM = QStringLiteral("invalm");
inline const QString TIT_INFORME_MOVALM = QStringLiteral("Documento de movimiento entre almacenes");

class TMantMovAlmacen : public TMantDoc {
public:
    explicit TMantMovAlmacen(TFormDoc* oForm);

    QString getTitleMant() override { return QStringLiteral("Mov Almacenes"); }
    QString getNameImgPest() override { return QString(); }
    QString getModulo() const { return QString(); }
    QString getTipoDoc() const override { return QStringLiteral("MOV"); }
    TDefDoc defDoc() const override;
    qint64 SigNumDoc() override;
    void create() override;
    bool OnSkip() override;
    QList<TLecturaSQL> lecturasPagina(qint64 nId) const override;

    // The fields of the grid's rows (those of linmovstock plus the warehouse name).
    static QStringList cargosLineas();
    // The entry rows of a transfer, as the grid shows them.
    QList<TFila> lineasMovimiento(qint64 nNumero);

    // The number of a new transfer left: an existing number takes the next.
    bool validNumAlb();
    // The exit warehouse: the picker, and its name when leaving the field.
    bool BuscaAlmacenCabecera();
    bool validAlmacen();
    // The article of the line: code and description, or a blank line.
    bool validCodartMov(TColLineas* oCol, TValor& uCodigo);
    // The batch picker for the current line (F2, and the batch cell's button).
    bool BuscaLote(bool lSalida = false);
    // Writes the movements of the grid: an exit and an entry per line with
    // an article and a quantity; in the caller's transaction.
    bool saveLinmovstock(TPGconnection& oCon, qint64 nNumero, const QDate& dFecha, const QString& cAlm);
    bool borrarMovimientos(TPGconnection& oCon, qint64 nNumero);
    // Prints the transfer (report kind "invalm").
    void imprimirDocMovalm();
    // How the transfer is printed (the report runner by default).
    std::function<void(qint64 nNumero)> bImprimir;

protected:
    bool onPostNew() override;
    bool onPostsaveRelations() override;
    bool onBorrando(TPGconnection& oCon) override;
    bool onPostSave() override;
    TSerieNumeros serieNumeros() const override;
    bool isLineaVacia(const TZorvLineas& oLineas, int nFila) const override;
};
