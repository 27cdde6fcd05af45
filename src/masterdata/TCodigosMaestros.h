#pragma once
// The codes of master records ("highest + 1": articles, customers,
// suppliers, works, families) through the one number allocator: the code a
// new record shows, and at save time, inside the save's transaction, the
// series' lock and the code checked again (a code another terminal took
// meanwhile gives way to the next free one). The lock lasts until the
// transaction ends, so that no two terminals write the same code.
#include "db/TNumerador.h"

// A series of text codes of nAncho digits of a table's column, within the
// key columns given (works: of one customer).
TSerieNumeros SERIECODIGOS(const QString& cTabla, const QString& cCampo, int nAncho = 5,
                           const QList<QPair<QString, TValor>>& aClave = {});
// The next free code; "" when none is left or the table cannot be read.
QString SIGCODIGO(TPGconnection* oCon, const TSerieNumeros& oSerie);
// Needs the caller's open transaction. Asignado with cCodigo free for the
// caller's insert (replaced by the next free code when it was taken;
// lCambiado says so); Ocupado when another terminal holds the series;
// Agotado when no code is left.
TNumerador::TResultado RESERVACODIGO(TPGconnection* oCon, const TSerieNumeros& oSerie, QString& cCodigo,
                                     bool* lCambiado = nullptr);
