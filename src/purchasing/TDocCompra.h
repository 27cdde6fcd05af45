#pragma once
// Purchase documents (kind "EC" in albpro and facpro, "PP" in pedpro): the
// header and line kind, the supplier's due dates of an invoice, what an
// invoice has paid and whether it came from delivery notes, and printing.
// TMantCompra adds the supplier of the header and the recalculation; the
// order, note and invoice controllers derive from it.
#include "documents/TMantDoc.h"

#include <functional>
#include "documents/TTextosDocumentos.h"

class TDecimal;

inline const QString INFORME_FACPRO = QStringLiteral("facpro");
inline const QString INFORME_ALBPRO = QStringLiteral("albpro");
inline const QString INFORME_PEDPRO = QStringLiteral("pedpro");
inline const QString FICHERO_PEDPRO = QStringLiteral("PEDIDO PROVEEDOR");
inline const QString FICHERO_ALBPRO = QStringLiteral("ALBARANES COMPRA");
inline const QString FICHERO_FACPRO = QStringLiteral("FACTURAS COMPRA");
inline const QString TIT_DECIDA_COMPRAS = QStringLiteral("Decida qué hacer");
inline const QString TIT_ATENCION_COMPRAS = QStringLiteral("¡Atención!");
inline const QString TIT_DECIDA_PUNTOS_COMPRAS = QStringLiteral("Decida qué hacer...");
inline const QString MSG_SIN_ARTICULO_LINEA_COMPRA = QStringLiteral("Función no disponible sin un artículo en la línea");
inline const QString MSG_NO_DUPLICAR_EDITANDO = QStringLiteral("No se permite duplicar sin estar en el menú consulta");
inline const QString MSG_SEGURO_DUPLICAR = QStringLiteral("¿Está seguro que quiere duplicar el documento?");

// Copies the rows of the table that meet the condition (values bound as
// $1, $2 ...), every column but id as it is except those given with the
// expression that replaces them; in the caller's transaction (its error on
// the connection).
bool COPIAFILAS(TPGconnection& oCon, const QString& cTabla, const QString& cWhere,
                const QList<QPair<QString, QString>>& aReemplazos, const QList<TValor>& aParams);

class TDocCompra : public TMantDoc {
public:
    explicit TDocCompra(TFormDoc* oForm);

    void create() override;

    TMySQLdataset* oSQLcabCompra = nullptr;
    bool lFacturado = false;

    QString getTipoDoc() const override { return QStringLiteral("EC"); }
    bool OnPresaveLfacpro(TMySQLdataset& oLinea);
    bool onPresaveFacpro();

    // Due dates of the invoice's total with the supplier's payment terms.
    void generaVtos() override;
    // Total minus paid of the invoice (0 when there is none).
    TDecimal getPendienteFra(const QString& cSerie, qint64 nNumero);
    // Some line of the invoice came from a delivery note.
    bool isFacturado(const QString& cSerie, qint64 nNumero);
    void imprimirFra();

    // How a report of a document is printed (the report runner by default;
    // tests record it): kind and series from/to, number from/to.
    std::function<void(const QString& cInforme, const QString& cSerie, qint64 nNumero)> bImprimir;
    void imprimir(const QString& cInforme, const QString& cSerie, qint64 nNumero);

protected:
    bool isTecnico() const;
};
