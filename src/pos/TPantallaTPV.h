#pragma once
// What the touch sale screens compute without widgets: the room kept for a
// scale's display strip, an article's new selling price with its margins,
// and the customer list's letter tabs.
#include "base/TDecimal.h"

#include <QString>
#include <QStringList>

class TPGconnection;

inline const QString FICHERO_VISOR_BASCULA = QStringLiteral("dibalScreen.zrv");
inline const QString MSG_CODIGO_NO_ENCONTRADO = QStringLiteral("No se ha encontrado el código de producto:");

// The height in pixels kept above the ticket panel on a scale terminal: the
// file's first five characters, divided by 100, are a percentage of 768. A
// missing file is written with "0170000700" (131 pixels).
int ALTOVISORBASCULA();

// An article's description and first price (false when it does not exist).
bool LEERPVPARTICULO(TPGconnection* oCon, const QString& cCodart, QString& cDescripcion, TDecimal& nPvp);
// The article's first price set to nNuevo (above 0) with its margins over
// the average cost; false when nothing was written.
bool CAMBIAPVPARTICULO(TPGconnection* oCon, const QString& cCodart, const TDecimal& nNuevo);

// The customer row a letter tab goes to (from 0): the first name that, in
// upper case, begins with a character not below the letter; the last row
// when there is none; -1 on an empty list.
int FILALETRACLIENTE(const QStringList& aNombres, const QString& cLetra);
