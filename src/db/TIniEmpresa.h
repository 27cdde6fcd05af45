#pragma once
// Runs the schema check for one schema on a connection: selects it, creates it
// when it is missing, and brings its tables, indexes, views and functions up
// to date (TMotorEsquema does the work; this class adds the messages).
#include "db/TCatalogo.h"
#include "db/TMotorEsquema.h"

#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;

class TIniEmpresa {
public:
    TIniEmpresa(TPGconnection* oCon, const QString& cDatabase, const TDefTablas& aTablas, bool lWithCheck = true);

    // The views, functions and triggers of the schema: their names (dropped
    // before a column they read changes type) and the installer run inside
    // the check, which puts in place what is missing or differs (everything
    // when lForzar). Empty for a schema without them (configuration, web shop).
    QStringList aVistas;
    std::function<bool(TEjecutorEsquema& ex, bool lForzar, QString* cError)> fVistasYFunciones;
    // Receives every statement the check sends (technician log).
    std::function<void(const QString&)> fTraza;

    // Selects the schema on the connection. A schema that does not exist yet
    // (or holds none of the set's tables) is created whole and announced;
    // an existing one is checked when lWithCheck.
    bool selectDatabase();
    // Creates the schema with every table, index, view and function.
    bool creaEmpresa();
    // Brings the schema up to date. Each table whose structure changed is
    // announced ("Cambia estructura"); each step that failed is shown with
    // the server's error. True when everything is in place.
    bool checkEmpresa();
    // Secondary sets (web shop): create the missing tables with their
    // indexes and add or change their columns; nothing else.
    bool iniTablas();
    // Only the missing tables of the set.
    bool crearTablasQueFaltan();
    // The maintenance run of the utilities menu: after the user confirms,
    // checks the schema remaking every view and function, and unless only
    // the structures were wanted, cleans the database (VACUUM FULL ANALYZE
    // of every table in its own schemas, never the server's shared catalogs).
    bool procesoMantenimiento();

    // The company code: the schema name without "empresa_".
    QString getEmpresa() const;
    const QString& cDatabase() const { return cDatabase_; }
    const TDefTablas& aTablas() const { return aTablas_; }
    bool lWithCheck() const { return lWithCheck_; }
    // What the last check did.
    const TResultadoEsquema& resultado() const { return oResultado_; }

    static QString textoCambiaEstructura(const QString& esquema, const QString& tabla);
    static QString textoEmpresaCreada(const QString& codigo);
    static QString textoNoSePuedeCrear(const QString& esquema);
    static const QString TEXTO_CONFIRMA_MANTENIMIENTO;
    inline static const QString TEXTO_SOLO_ESTRUCTURAS =
        QStringLiteral("¿Desea actualizar sólo las estructuras ? (Más rápido)");
    inline static const QString TITULO_DECIDA = QStringLiteral("Decida...");
    inline static const QString TEXTO_RECREANDO = QStringLiteral("Recreando toda la estructura de datos...");
    inline static const QString TEXTO_LIMPIANDO = QStringLiteral("Limpiando Bases de datos...");
    inline static const QString TEXTO_FIN_MANTENIMIENTO =
        QStringLiteral("Proceso finalizado correctamente.\r\nYa puede continuar trabajando normalmente");

private:
    enum class Modo { Completo, Tablas, SoloCrear };
    bool comprobar(Modo m, bool lMensajes, bool lForzar = false);
    TResultadoEsquema ejecutarCheck(Modo m, bool lForzar);
    void mostrarFallos() const;
    bool conexionViva();
    static QString sentenciaLimpieza(TEjecutorEsquema& ex);

    TPGconnection* oCon_;
    QString cDatabase_;
    TDefTablas aTablas_;
    bool lWithCheck_;
    TResultadoEsquema oResultado_;
};
