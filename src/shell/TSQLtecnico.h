#pragma once
// The technician's SQL console on the company connection: its tables, the
// column structure of one, and free SQL once the technician code is typed.
// Only a technician (technician mode) reaches it; the code is checked
// against the stored hash, whole, never as a prefix.
#include "db/TQuery.h"

#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;

class TSQLtecnico {
public:
    // bClave: whether a typed text is the technician code.
    TSQLtecnico(TPGconnection* oCon, std::function<bool(const QString&)> bClave);

    TPGconnection* oCon = nullptr;
    bool lClaveAceptada = false;

    // True (and the console unlocked) when the typed text is the code.
    bool checkClave(const QString& cTecleada);
    QStringList tablas();
    QList<TCampoSQL> estructura(const QString& cTabla);
    // "SELECT * FROM " and the table as a quoted identifier.
    static QString sqlDatos(const QString& cTabla);

    inline static const QString TITULO = QStringLiteral("Servicio Técnico");
    inline static const QString MSG_EJECUTANDO = QStringLiteral("Ejecutando consulta. Espere, por favor...");
    inline static const QString MSG_SOLO_TECNICO =
        QStringLiteral("La consola SQL sólo está disponible para el servicio técnico (modo técnico)");

private:
    std::function<bool(const QString&)> bClave_;
};
