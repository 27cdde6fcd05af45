#pragma once
// What the menu tests share: a global context on a test database, the
// edition's menu for a user, restriction rows, and stand-in actions that
// count their runs and keep the letter they were given.
#include "support/BaseDatosPrueba.h"
#include "db/TPGconnection.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "shell/forms/TImagenesMenu.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <memory>
#include "RutasPrueba.h"

struct ContextoMenus {
    BaseDatosPrueba bd;
    TPublic p;
    ContextoMenus()
    {
        p.oMySQL = std::make_unique<TPGconnection>(bd.conninfo(), QStringLiteral("empresa_empresa"));
        p.oMySQL->Connect();
        p.oZorvConexion = std::make_unique<TPGconnection>(bd.conninfo(), QStringLiteral("vantora_config"));
        p.oZorvConexion->Connect();
        oP = &p;
        ADDCARPETAIMAGENES((rutas::fuentes() + QStringLiteral("/resources/imagenes")));
    }
    ~ContextoMenus()
    {
        if (oP == &p)
            oP = nullptr;
    }
    // The edition's menu built for the user, as the global context's.
    std::shared_ptr<TModulos> modulos(const QString& cEdicion, const QString& cUsuario = QStringLiteral("ADMIN"))
    {
        auto m = std::make_shared<TModulos>(p.oZorvConexion.get(), cEdicion);
        m->cUsuarioLogin = cUsuario;
        EXPECT_TRUE(m->Create());
        p.oModulos = m;
        return m;
    }
    void sql(const QString& c) const
    {
        QString cError;
        EXPECT_TRUE(bd.ejecutar(QStringLiteral("SET search_path TO vantora_config; ") + c, &cError))
            << cError.toStdString();
    }
    // A user in a group (both created when missing).
    void usuario(const QString& cUsuario, const QString& cGrupo, const QString& cEmpresa = QStringLiteral("EMPRESA"))
    {
        sql(QStringLiteral("INSERT INTO grupos (grupo, empresa) SELECT '%2', 'EMPRESA' WHERE NOT EXISTS "
                           "(SELECT 1 FROM grupos WHERE grupo = '%2');"
                           "INSERT INTO usuario (usuario, grupo, empresa, clave) VALUES ('%1', '%2', '%3', '')")
                .arg(cUsuario, cGrupo, cEmpresa));
    }
    // A restriction row: of a group when lGrupo, else of a user.
    void restringir(const QString& cSujeto, bool lGrupo, const QString& cTipo, const QString& cOpcion,
                    const QString& cLetra = QString())
    {
        sql(QStringLiteral("INSERT INTO accesos (grupo, usuario, tipoacceso, opcion, tipoboton) "
                           "VALUES ('%1', '%2', '%3', '%4', '%5')")
                .arg(lGrupo ? cSujeto : QString(), lGrupo ? QString() : cSujeto, cTipo, cOpcion, cLetra));
    }
};

// A registered action that counts its runs; removed at the end of the test.
struct AccionFalsa {
    QString cAccion;
    int nVeces = 0;
    QString cPermiso;
    std::function<void(TFmenus&)> bAdemas;
    explicit AccionFalsa(const QString& c) : cAccion(c)
    {
        TFmenus::registrar(cAccion, [this](TFmenus& m) {
            ++nVeces;
            cPermiso = m.cPermiso();
            if (bAdemas)
                bAdemas(m);
        });
    }
    ~AccionFalsa() { TFmenus::quitar(cAccion); }
};

// The menu-bar action that runs the action (searched through every popup).
inline QAction* accionDeBarra(QMenuBar* b, const QString& cAccion)
{
    std::function<QAction*(const QList<QAction*>&)> buscar = [&](const QList<QAction*>& a) -> QAction* {
        for (QAction* x : a) {
            if (x->data().toString() == cAccion)
                return x;
            if (x->menu())
                if (QAction* h = buscar(x->menu()->actions()))
                    return h;
        }
        return nullptr;
    };
    return b ? buscar(b->actions()) : nullptr;
}
