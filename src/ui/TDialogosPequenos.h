#pragma once
// The small dialogs that controllers open through the user-interface port
// (UI().dialogo(name, datos)), registered by name with the Qt port:
//
// "scanmini", "scanpedidos": in "titulo", "cabeceras" (texts), "filas" (a list
//     of rows, each a list of values); out "valor" (the first column of the
//     chosen row, trimmed) and "fila" (its number from 1).
// "fpago": in "tipos" (texts; the global context's kinds when missing); out
//     "valor" (the chosen text, empty after Esc).
// "notas": in "nota", "consulta" (bool), "longitud" (0: no limit); out "nota".
// "pideclave": in "titulo", "clave" (the expected code, its hash or the code;
//     the terminal's administrator code when missing); result 1 only when
//     the typed code matches.
// "rtf": in "rtf" (bytes), "titulo" (the banner); out "rtf".
// "busca": see DIALOGOBUSCA (ui/TBusca.h).
#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;

inline const QString DLG_SCANMINI = QStringLiteral("scanmini");
inline const QString DLG_SCANPEDIDOS = QStringLiteral("scanpedidos");
inline const QString DLG_FPAGO = QStringLiteral("fpago");
inline const QString DLG_NOTAS = QStringLiteral("notas");
inline const QString DLG_PIDECLAVE = QStringLiteral("pideclave");
inline const QString DLG_RTF = QStringLiteral("rtf");
inline const QString DLG_BUSCA = QStringLiteral("busca");

// bConexion gives the company connection of the generic search; bTiposCobPag
// the collection and payment kinds of the global context.
void REGISTRARDIALOGOSPEQUENOS(std::function<TPGconnection*()> bConexion = {},
                               std::function<QStringList()> bTiposCobPag = {});
