#pragma once
// What the point-of-sale tests share: a global context on a test database
// (company and configuration schemas, this terminal's identity), a data
// folder of its own (Log.txt), and a few readers of the database.
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "reports/TEntornoInformes.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"
#include "support/BaseDatosPrueba.h"
#include "support/FicherosPrueba.h"

#include <QTemporaryDir>
#include <memory>

inline const QString TERMINAL_TPV = QStringLiteral("TERMINAL-PRUEBA");

// The data folder of one test.
class CarpetaDatosTPV {
public:
    CarpetaDatosTPV() : cAntes_(qgetenv("VANTORA_HOME")) { qputenv("VANTORA_HOME", dir_.path().toUtf8()); }
    ~CarpetaDatosTPV() { qputenv("VANTORA_HOME", cAntes_); }
    QString log() const { return QString::fromUtf8(LEERFICHERO(dir_.filePath("Log.txt"))); }
    QString ruta(const QString& c) const { return dir_.filePath(c); }

private:
    QTemporaryDir dir_;
    QByteArray cAntes_;
};

struct ContextoTPV {
    BaseDatosPrueba bd;
    CarpetaDatosTPV datos;
    std::unique_ptr<TPublic> p;
    bool ok = false;

    explicit ContextoTPV(const QString& cTerminal = TERMINAL_TPV)
    {
        if (!bd.ok())
            return;
        p = std::make_unique<TPublic>();
        oP = p.get();
        p->oHardware = std::make_unique<THardware>(cTerminal, QStringList());
        p->oMySQL = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        p->oZorvConexion = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::ESQUEMA_CONFIG);
        ok = p->oMySQL->Connect() && p->oZorvConexion->Connect();
        if (ok) {
            p->oDatosEmp = std::make_unique<TDatosemp>();
            p->oDatosEmp->Load(p->oMySQL.get());
            // The tests' company has no name or tax id: the warning of its
            // first charge counts as said (the tests of the warning clear it).
            p->oDatosEmp->lAvisoDatosTicket = true;
        }
        // The report runner on the same connections, as start-up sets it.
        TEntornoInformes& e = ENTORNOINFORMES();
        e.oConfig = p->oZorvConexion.get();
        e.oEmpresa = p->oMySQL.get();
        e.cEmpresa = QStringLiteral("EMPRESA");
        e.bConfiTPV = [] { return oP ? oP->oConfiTPV : QVariantMap(); };
    }
    ~ContextoTPV()
    {
        ENTORNOINFORMES() = TEntornoInformes();
        if (oP == p.get())
            oP = nullptr;
    }
    // A layout of each kind the terminal's dialog lists (the program installs its starters).
    bool formatos() const
    {
        return config("INSERT INTO informes (nombre, titulo, letiqueta, informe) VALUES "
                      "('ticket', 'Ticket', false, ''), ('etiartbal', 'Etiqueta de articulo', true, '')");
    }
    // SQL on the configuration schema.
    bool config(const QString& cSql) const { return bd.ejecutar("SET search_path TO vantora_config; " + cSql); }
    QString valorConfig(const QString& cSql) const { return bd.valor("SET search_path TO vantora_config; " + cSql); }
};
