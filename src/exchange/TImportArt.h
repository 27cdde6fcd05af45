#pragma once
// The technician's article import from a fixed dBase file: "artiTienda.Dbf"
// (shop layout) or "artiFruta.Dbf" (fruit-shop layout) in the data folder's
// "importart" folder. Each record becomes an article sold with VAT included,
// with stock control, a 20 % customer discount and its whole net price as
// profit; the families come from the layout (one shop family, or nine by
// the first letter of the description). Everything goes in one transaction
// of the company connection: an import that fails leaves the tables as they
// were.
#include "base/TDecimal.h"
#include "base/TValor.h"

#include <QString>

class TPGconnection;

class TImportArt {
public:
    // nDecPvp: the company's decimals of sale prices.
    TImportArt(TPGconnection* oCon, int nDecPvp);

    // Asks the layout and whether to empty the tables first, imports under
    // the wait window and shows the counts (or why it failed).
    bool ejecutar();
    // The import itself; false with cError when nothing was changed.
    bool importar(bool lTienda, bool lBorrar);

    QString cCarpeta; // where the files are looked for (any case of their names)
    int nRegistros = 0; // live records of the file
    int nGrabados = 0;  // articles written (a code already there is left as it is)
    QString cError;

    // "01" to "09" by the first letter of a description (ABC, DEF ... XYZ);
    // empty for any other first character.
    static QString familiaPorLetra(const QString& cDescripcion);
    // A number from a DBF value: numbers as they are, texts with "," or "."
    // as the decimal mark; 0 when it cannot be read.
    static TDecimal numero(const TValor& v);

    inline static const QString MSG_TIPO_TIENDA = QStringLiteral("Es tipo 2 de TIENDA ??");
    inline static const QString MSG_BORRAR = QStringLiteral("BORRAR Antes ??");
    inline static const QString FICHERO_TIENDA = QStringLiteral("artiTienda.Dbf");
    inline static const QString FICHERO_FRUTA = QStringLiteral("artiFruta.Dbf");
    inline static const QString MSG_IMPORTADOS = QStringLiteral("Importados desde DBF con nRegistros");
    inline static const QString MSG_GRABADOS = QStringLiteral("Grabados");
    inline static const QString MSG_NO_ABRE = QStringLiteral("No se puede abrir el fichero ");
    inline static const QString MSG_CAMPOS = QStringLiteral("El fichero %1 no tiene los campos de los artículos");
    inline static const QString MSG_NO_GRABADO = QStringLiteral("No se han podido grabar los artículos: ");

private:
    TPGconnection* oCon_;
    int nDecPvp_;
};
