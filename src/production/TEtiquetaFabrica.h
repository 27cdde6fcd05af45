#pragma once
// The packing label of a line served at the scale: its one data row
// "oMem_KUBRIX" with the batch, the price of the package and the meat
// traceability data of the purchase the batch came from.
#include "base/TDecimal.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

class TBascula;
class TPGconnection;
struct TFilaFab;

// The fields of the row, in their order (",lUnitario" begins with a comma).
extern const QStringList CAMPOS_ETIQUETA_FAB;

// The row for a package of nPeso of line l; aMP: the line's raw materials.
QVariantMap ETIQUETAFABRICA(TPGconnection* oCon, const TFilaFab& l, const TDecimal& nPeso, const QString& cNumSerie,
    const QList<TFilaFab>& aMP);
// The meat label ("etiq_…" fields and "numloteorigen") of the purchase that
// brought a batch; empty values when none is found.
QVariantMap ETIQUETACARNE(TPGconnection* oCon, const TFilaFab& l, const QList<TFilaFab>& aMP);
// Prints the row with report kind "etiartbal" on the terminal's label
// printer; true when the label got out.
bool IMPRIMEETIQUETAFABRICA(const QVariantMap& aCampos, TBascula* oBascula);
