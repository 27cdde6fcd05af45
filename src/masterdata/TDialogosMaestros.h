#pragma once
// The master-data dialogs that controllers open through the user-interface
// port (UI().dialogo(name, datos)); the screens register them at start-up.
//
// The five search dialogs take in "ids" (or "skip": the ids of the rows the
// caller is browsing, shown again) and "indice" (the row selected among
// them, from 1); they give out, on acceptance, "id" (the chosen row),
// "ids" (the ids of every row of the result, for next and previous) and
// "indice", and the subject's own values:
//   "TFormScanArt"        in "codart" (put in the code filter); out "codart"
//   "TFormScanCli"        out "codigoc", "rsocialc"
//   "TFormScanPro"        out "codigop", "rsocialp"
//   "TFormScanObra"       out "codigoc", "codobra", "rsocialc"
//   "TFormScanMovAlmacen" out "numparte"
// "TFormSelecFam" (the family picker): in "familia" (the family to select);
//   out "familia" (empty when cancelled) and "nombre" (the level names
//   joined by "/").
// "TFormStockAlmacenes": in "codart"; shows the article's stock per warehouse.
#include <QString>

inline const QString DIALOGO_SCANART = QStringLiteral("TFormScanArt");
inline const QString DIALOGO_SCANCLI = QStringLiteral("TFormScanCli");
inline const QString DIALOGO_SCANPRO = QStringLiteral("TFormScanPro");
inline const QString DIALOGO_SCANOBRA = QStringLiteral("TFormScanObra");
inline const QString DIALOGO_SCANMOVALMACEN = QStringLiteral("TFormScanMovAlmacen");
inline const QString DIALOGO_SELECFAM = QStringLiteral("TFormSelecFam");
inline const QString DIALOGO_STOCKALMACENES = QStringLiteral("TFormStockAlmacenes");
