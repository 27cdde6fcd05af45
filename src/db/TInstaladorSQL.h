#pragma once
// Installs the views, stored functions and triggers of a company schema (and
// the column defaults that go with them) from TSQLCompania.
//
// Every object is compared with what the schema holds before anything is
// sent: a view or trigger carries a mark (a digest of its statement) in its
// comment, a function its mark and its body. Only what is missing or differs
// is created or replaced, so checking an up-to-date schema sends no DDL and
// takes no lock that other terminals would notice. The order is: defaults,
// views that use no function, functions, triggers, the views that call the
// functions ("func_"), each view after those it reads.
//
// The work runs in one transaction (a savepoint inside the caller's when one
// is open) under an advisory lock on the schema, each object under a savepoint
// of its own: one that fails is reported and the others go on.
#include "db/TEjecutorEsquema.h"

#include <QString>
#include <QStringList>
#include <functional>

struct TVistaSQL;
struct TFuncionSQL;
struct TDisparadorSQL;
struct TDefectoSQL;

class TInstaladorSQL {
public:
    TInstaladorSQL(TEjecutorEsquema& ex, const QString& esquema);

    // Company schema: defaults, views, functions and triggers. True when
    // everything is in place; otherwise aErrores() says what failed.
    bool instalar();
    // Web-shop order table defaults (the shop's schema).
    bool instalarTienda();
    // Drops every view of the set (needed before a column they read changes
    // type); instalar() creates them again.
    bool borrarVistas();

    // Replace every object even when it is up to date (maintenance run, with
    // every terminal out of the program).
    bool lForzar = false;
    // Receives each statement that creates or replaces something (the
    // technician's "Creavistas.log").
    std::function<void(const QString&)> fTraza;

    // What was created or replaced ("vista varticu", "función act_pendvto",
    // "disparador act_histcobpag", "valor por defecto faccli.fpago").
    const QStringList& aCambios() const { return aCambios_; }
    // One Spanish line per object that could not be put in place.
    const QStringList& aErrores() const { return aErrores_; }

    // The mark kept in an object's comment.
    static QString marca(const QString& sentencia);

    // One call on a bare libpq connection (tools, tests, benchmarks).
    static bool instalar(PGconn* hCon, const QString& esquema, QStringList* errores = nullptr);

private:
    bool empezar();
    bool terminar(bool lConfirmar);
    // Statements under a savepoint of their own; on failure the error is
    // noted with the object's description.
    bool paso(const QString& objeto, const QStringList& sentencias);
    QString texto(const QString& plantilla) const;
    // A catalogue read; on failure the error is noted with the object.
    bool leer(const QString& objeto, const QString& sql, const QStringList& parametros, TFilasSQL& filas);
    static QString objetoVista(const QString& nombre);
    QString cualificado(const QString& nombre) const;

    bool ponerDefecto(const TDefectoSQL& d);
    bool ponerVista(const TVistaSQL& v);
    bool ponerFuncion(const TFuncionSQL& f);
    bool ponerDisparador(const TDisparadorSQL& d);
    bool quitarObsoleta(const QString& firma);
    bool asegurarPlpgsql();
    void quitarVistas();
    // The text of a view with its column lists filled in from the live tables.
    bool textoVista(const TVistaSQL& v, QString& sentencia);

    TEjecutorEsquema& ex_;
    QString cEsquema_;
    bool lPropia_ = false;
    QStringList aCambios_;
    QStringList aErrores_;
};
