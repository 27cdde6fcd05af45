#pragma once
// Sizes and colours: the named value lists of table "tallas" and the grid
// of an article's variants. The column property of an article is
// "propiedad1" (sizes), the row property "propiedad2" (colours); each cell
// is a sub-article whose code is the base code followed by the two-digit
// positions of its size and colour.
#include "base/TDecimal.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TPGconnection;

inline const QString TIT_ELIJA_PROPIEDADES = QStringLiteral("Elija las propiedades");
inline const QString TIT_ENTRADA_PROPIEDADES = QStringLiteral("Entrada por propiedades");
inline const QString TIT_MANT_TALLAS = QStringLiteral("Mantenimiento Tallas/Colores");
inline const QString TIT_EDIT_TALLAS = QStringLiteral("Actualización de Tallas/Colores");
inline const QString MSG_NECESITA_PROPIEDAD = QStringLiteral("Necesita dar de alta alguna propiedad");
inline const QString MSG_ELIMINAR_PROPIEDAD = QStringLiteral("¿Está usted seguro de eliminar la propiedad [ %1 ] ?");
inline const QString TIT_ELIJA_OPCION = QStringLiteral("Elija opción");
inline const QString MSG_NOMBRE_PROPIEDAD_BLANCO = QStringLiteral("No puede dejar el nombre de la propiedad en blanco");
inline const QString MSG_PROPIEDAD_EXISTE = QStringLiteral("Ya existe una propiedad con ese nombre. Rectifique por favor.");
inline const QString TIT_ATENCION_EXCL = QStringLiteral("¡Atención!");
inline const QString MSG_PROPIEDAD_ELIMINADA = QStringLiteral("Otro usuario ha eliminado la propiedad");
inline const QString TIT_ERROR = QStringLiteral("Error");
// A base code that leaves no room for the four digits of its variants
// would be cut to the code's width and two cells would share one article.
inline const QString MSG_CODIGO_BASE_LARGO =
    QStringLiteral("El código [ %1 ] es demasiado largo para tener tallas y colores: como máximo %2 caracteres");

using TValoresPropiedad = QList<QPair<QString, QString>>; // {"01", value}

struct TCeldaTalla {
    QString cCodigo;
    bool lMovimientos = false;
    TDecimal nStock;
    TDecimal nCompra; // quantity to buy (purchase entry)
};

class TTablaTallas {
public:
    explicit TTablaTallas(TPGconnection* oCon) : oCon_(oCon) {}

    // The width of an article code and the longest base code that has variants.
    static constexpr int nLenCodart = 13;
    static constexpr int nMaxBase = nLenCodart - 4;

    QString codigoBase, descBase, propiedad1, propiedad2;
    TValoresPropiedad aTallas, aColores;
    QList<TCeldaTalla> aCodigos; // column by column: index = col * numColores + fil (from 0)
    TDecimal nStockTotal;
    int numTallas() const { return int(aTallas.size()); }
    int numColores() const { return int(aColores.size()); }

    // The lines of a property's values, trimmed and numbered "01", "02" ...
    static TValoresPropiedad getArrayFromPropiedad(TPGconnection* oCon, const QString& cNombre);
    static TValoresPropiedad valoresDeTexto(const QString& cValores);
    static QString getCodigoNuevo(const QString& cBase, const QString& cPosTalla, const QString& cPosColor);

    // The grid of an article (its code, description and properties): false
    // and nothing shown when the code or either list is empty; refused with
    // its message when the base code is too long.
    bool loadBrowse(const QString& cCodart);
    bool loadBrowse(const QString& cCodart, const QString& cDescart, const QString& cProp1, const QString& cProp2);
    TCeldaTalla& celda(int nCol, int nFil) { return aCodigos[nCol * numColores() + nFil]; }
    const TCeldaTalla& celda(int nCol, int nFil) const { return aCodigos[nCol * numColores() + nFil]; }
    QString getDescripcionNueva(int nCol, int nFil) const;
    // The label under the grid for a cell (lCompras: with the quantity to buy).
    QString textoCelda(int nCol, int nFil, bool lCompras) const;
    // Creates the cell's article when it does not exist yet; false on error.
    bool creaSubArticulo(int nCol, int nFil);
    // Purchase entry: {code, quantity} of every cell with a quantity above 0,
    // column by column, each missing article created.
    QList<QPair<QString, TDecimal>> compras();

private:
    TPGconnection* oCon_;
};

// The property list.
class TMantTallas {
public:
    explicit TMantTallas(TPGconnection* oCon) : oCon_(oCon) {}
    QStringList nombres() const;
    QString valores(const QString& cNombre, bool* lExiste = nullptr) const;
    // A new property (cAnterior empty) or a change; blank lines are removed
    // from the values; a rename updates the articles. False with its message.
    bool guardar(const QString& cAnterior, const QString& cNombre, const QString& cValores);
    // Asks and deletes.
    bool eliminar(const QString& cNombre);

private:
    TPGconnection* oCon_;
};
