#pragma once
// The import of a supplier's article file ("*.eur"): fixed columns in
// Windows-1252 (or UTF-8, which is recognised), one article per line. The articles already known (the
// supplier's code kept as the article's "codart2") take the new cost; the
// others are created in the family chosen. The whole file goes in one
// transaction: a malformed line (reported with its number) or a database
// error leaves the articles as they were.
#include "base/TDecimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;

inline const QString TIT_IMPORT_ARTICU = QStringLiteral("IMPORTACIÓN DE ARTÍCULOS DESDE FICHERO");
inline const QString MSG_CARGUE_FICHERO = QStringLiteral("Debe cargar un fichero primero");
inline const QString MSG_ELIJA_FAMILIA = QStringLiteral("Debe elegir una familia primero");
inline const QString MSG_ERROR_IMPORTACION = QStringLiteral("Error en la importación del fichero");
inline const QString MSG_LINEAS_MAL = QStringLiteral("El fichero tiene líneas con errores y no se ha importado nada:");
inline const QString MSG_LINEA_CORTA = QStringLiteral("Línea %1: la línea es demasiado corta");
inline const QString MSG_LINEA_CODIGO = QStringLiteral("Línea %1: el código del proveedor no es numérico");
inline const QString MSG_LINEA_COSTE = QStringLiteral("Línea %1: el precio de coste no es un número");
inline const QString MSG_IMPORTADO = QStringLiteral("Importación terminada.\r\nNuevos: %1\r\nModificados: %2");

// One article of the file.
struct TRegArticuTxt {
    int nLinea = 0;           // line number in the file (from 1)
    QString cDescripcion;     // columns 32-66 as they stand
    QString cCodigo;          // columns 67-81: its numeric value, without leading zeros
    TDecimal nImporte1, nImporte2; // columns 82-90 and 91-99 (not used)
    TDecimal nCoste;          // columns 100-108, rounded to 4 decimals
    TDecimal nIva;            // columns 109-110: "1" 4 %, "2" 10 %, "3" 21 %, else 0
};

// The file's articles; malformed lines go to aErrores (one text each, with
// its line number). A missing file gives an empty list.
QList<TRegArticuTxt> LOADFILETXTREC(const QString& cFichero, QStringList* aErrores = nullptr);
// One line of the file (without its line break); false with cError when malformed.
bool LEELINEATXTREC(const QString& cLinea, int nLinea, TRegArticuTxt& r, QString* cError);

class TImportArticuTxt {
public:
    explicit TImportArticuTxt(TPGconnection* oCon) : oCon_(oCon) {}
    int nNuevos = 0;
    int nModificados = 0;
    // After each line (lines done, lines in all).
    std::function<void(int, int)> bProgreso;
    // The whole list in one transaction; false (rolled back) on any error,
    // whose text is on the connection.
    bool importar(const QList<TRegArticuTxt>& aRegs, const QString& cFamilia);

private:
    TPGconnection* oCon_;
};
