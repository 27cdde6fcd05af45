#pragma once
// Salesmen (table vende) and their commission lines per family or article
// (lvende): the next code through the code allocator, a new salesman whose
// code another terminal took meanwhile saved under the next free one, and
// lines that are either for a family or for an article. The values are kept
// for the reports; nothing here computes commissions.
#include "documents/TColLineas.h"
#include "documents/TMantTPV.h"
#include "masterdata/TLineasFamArt.h"

#include <QList>
#include <QPair>
#include <QString>

class TMySQLdataset;
class TPGconnection;

inline const QString TIT_PAGINA_VENDEDORES = QStringLiteral("Vendedores");

class TmantVendedor {
public:
    explicit TmantVendedor(TMySQLdataset* oDs);

    TMySQLdataset* oDs;
    TLineasFamArt oLineas; // family or article of each line

    TPGconnection* conexion() const;
    // "001" when there are none; else the highest code read as a number + 1,
    // three digits, and the next while that one exists.
    QString sigNumVendedor() const;
    bool OnPreNew();
    // Inside the save's transaction: a new salesman whose code now exists
    // takes the next free code (false, with the reason among the
    // connection's errors, when the series is held).
    bool OnPresaveRelationsVendedor();
    // Each line: the salesman's code and its position in the grid.
    bool OnPresaveLvende(TMySQLdataset& oLinea);
    // The pick list "Fichero de vendedores": the code chosen, "" when none.
    QString elegirVendedor() const;

    // The lines grid's columns.
    static QList<TPropColumna> propiedadesLineas();
};
