#pragma once
// The picker of one ledger account, as screens below the accounting module
// reach it through the user-interface port (the accounting screens register
// it; the expense accounts of purchases open it): data "busca" (the typed
// text); it gives back "cuenta" on 1.
#include <QString>

inline const QString DLG_ELEGIR_CUENTA = QStringLiteral("TFormContaPGC");
