#pragma once
// Functions that a layout definition may name: the prompt validators (true
// accepts the prompt's value), dates in words and amounts in words.
// Letter validators test whether the upper-cased value occurs in their list
// of letters, so the empty text passes.
#include "base/TDecimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

bool NADA(const QVariant& x = QVariant()); // accepts anything
bool SIONO(const QString& x);    // S N
bool PENDFAC(const QString& x);  // P F T
bool NUMES(const TDecimal& n);   // 1 .. 12
bool DESGLOSEL(const TDecimal& n); // 1 .. 3
bool PTSEURO(const QString& x);  // P E, case-sensitive
bool TPRECLI(const QString& x);  // P T A L ?
bool FPAG(const QString& x);     // 1 2 3
bool FTARIFA(const QString& x);  // 1 2 3
bool EXTART(const QString& x);   // T E S
bool LIQVEN(const QString& x);   // I C T
bool TIPFACC(const QString& x);  // S E A ?
bool TIPFACP(const QString& x);  // S E A I G V ?
bool TINVFAB(const QString& x);  // S N T
bool TIPODOC(const QString& x);  // E H T R L P ?
bool TIPOMOD(const QString& x);  // DC EB EC EP EV SB SP SV ??
bool INGREIN(const QString& x);  // I R T
bool FNPOSIT(const TDecimal& n); // n > 0
bool FUNOODOS(const QString& x); // 1 2

// 1 January of the year of d; the empty date gives the empty date.
QDate DPRIMERDIA(const QDate& d);
// Month name of d ("enero"); of today without argument; "" for the empty date.
QString FMLETRAS();
QString FMLETRAS(const QDate& d);
// "viernes  5 de enero del 2.024": weekday, day padded to 2 with blanks,
// month and the year with a dot as thousands separator. Today without
// argument; "" for the empty date.
QString FLETRAS();
QString FLETRAS(const QDate& d);

// Whole amount in Spanish words ("ciento diez y seis", "dos mil Veintiuno",
// "un millon uno"). The fraction is rounded away; a negative amount is read
// by its absolute value; above 999.999.999 gives "Número irreconocible".
QString OLNUMLET(const TDecimal& n);
// Words of a group of three digits (0 .. 999); "un" for 1, as before "mil".
// Trailing blanks are part of some results ("doscientos ").
QString CONVIERTE(int nGrupo);
