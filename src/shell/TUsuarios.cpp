#include "shell/TUsuarios.h"

#include "base/TInterfaz.h"
#include "db/TGestionEmpresas.h"
#include "db/TIniEmpresa.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TClaveHash.h"
#include "shell/TDatosemp.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "shell/TRunInicioVantora.h"

#include <QHash>

TUsuarios::TUsuarios(TPGconnection* oConConfig) : oCon_(oConConfig)
{
    loadDatosUsuarios();
}

QString TUsuarios::empresaEntrada(const QString& cEmpresaUsuario, bool lGrupoExiste, const QString& cEmpresaGrupo)
{
    // A blank company is no company, like "Ninguna".
    const QString cUsu = cEmpresaUsuario.trimmed().toUpper();
    if (!cUsu.isEmpty() && cUsu != NINGUNA)
        return cUsu;
    const QString cGru = cEmpresaGrupo.trimmed().toUpper();
    if (lGrupoExiste && !cGru.isEmpty() && cGru != NINGUNA)
        return cGru;
    return EMPRESA_DEFECTO;
}

QString TUsuarios::hashClave(const QString& cClave)
{
    // No password is kept as an empty field: there is nothing to hide, and the
    // start-up's automatic entry then needs no Argon2 check (about half a
    // second and 64 MB on a shop's machine).
    const QString c = cClave.trimmed();
    return c.isEmpty() ? QStringLiteral("") : CLAVEHASH(c);
}

void TUsuarios::loadDatosUsuarios()
{
    aUsuarios.clear();
    if (!oCon_ || !oCon_->lConnect())
        return;
    QHash<QString, QString> aGrupos;
    TQuery g(oCon_);
    if (g.Query(QStringLiteral("SELECT grupo, empresa FROM grupos ORDER BY id")))
        for (int i = 0; i < g.nRows(); ++i) {
            const QString k = g.valor(i, 0).toTexto().trimmed().toUpper();
            if (!aGrupos.contains(k))
                aGrupos.insert(k, g.valor(i, 1).toTexto());
        }
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT usuario, clave, empresa, grupo FROM usuario ORDER BY usuario, id")))
        return;
    for (int i = 0; i < q.nRows(); ++i) {
        const QString k = q.valor(i, 0).toTexto().trimmed().toUpper();
        if (k.isEmpty() || aUsuarios.contains(k))
            continue;
        TDatosUsuario d;
        d.cClave = q.valor(i, 1).toTexto().trimmed();
        d.cGrupo = q.valor(i, 3).toTexto().trimmed();
        const QString kg = d.cGrupo.toUpper();
        d.cEmpresa = empresaEntrada(q.valor(i, 2).toTexto(), aGrupos.contains(kg), aGrupos.value(kg));
        aUsuarios.insert(k, d);
    }
}

bool TUsuarios::isExistUsuario(const QString& cUsuario) const
{
    return aUsuarios.contains(cUsuario.trimmed().toUpper());
}

QString TUsuarios::getClave(const QString& cUsuario) const
{
    return aUsuarios.value(cUsuario.trimmed().toUpper()).cClave;
}

QString TUsuarios::getEmpresa(const QString& cUsuario) const
{
    return aUsuarios.value(cUsuario.trimmed().toUpper()).cEmpresa;
}

QString TUsuarios::getGrupo(const QString& cUsuario) const
{
    return aUsuarios.value(cUsuario.trimmed().toUpper()).cGrupo;
}

bool TUsuarios::isEmptyPass(const QString& cUsuario) const
{
    const QString c = getClave(cUsuario);
    return c.isEmpty() || CLAVEVERIFICA(QString(), c);
}

bool TUsuarios::checkClave(const QString& cUsuario, const QString& cTecleada) const
{
    if (!isExistUsuario(cUsuario))
        return false;
    const QString cHash = getClave(cUsuario);
    const QString t = cTecleada.trimmed();
    if (cHash.isEmpty())
        return t.isEmpty();
    // Anything that is not a hash (a value written by other means) never
    // matches: the administrator sets the password again in the editor.
    return CLAVEVERIFICA(t, cHash);
}

bool TUsuarios::isOnlyExistAdmin() const
{
    return aUsuarios.size() == 1 && aUsuarios.contains(QStringLiteral("ADMIN"));
}

QString TUsuarios::login(const QString& cUsuario)
{
    const QString u = cUsuario.trimmed();
    TModulos* m = oP ? oP->oModulos.get() : nullptr;
    if (m)
        m->reloadMenu(u);
    if (!m || !m->hayMenuBar()) {
        loadDatosUsuarios();
        return getEmpresa(u);
    }
    QString cEmpresa = getEmpresa(u);
    TRunInicioVantora* oRun = oP->oRunInicioVantora;
    if (oRun)
        oRun->setUsuario(u.toUpper());
    TGestionEmpresas g(oP->oZorvConexion.get(), oP->oMySQL.get());
    // A company that is gone is not made again empty: the user enters the
    // default company, as at start.
    if (!TGestionEmpresas::codigoValido(cEmpresa) || !g.isExistEmpresa(cEmpresa))
        cEmpresa = EMPRESA_DEFECTO;
    bool lCambio = false;
    QString cError;
    if (oRun) {
        // The company settings follow the connection, or neither moves.
        lCambio = oRun->entrarEnEmpresa(g, cEmpresa, &cError);
        if (lCambio)
            oRun->setTextoEmpresaActual();
        oRun->setTextoPieFormEmpresaActual(lCambio ? cEmpresa : QString());
        oRun->setTextoPieFormUsuarioActual(u);
    } else {
        std::unique_ptr<TIniEmpresa> oIni;
        lCambio = g.cambiaDeEmpresa(cEmpresa, &oIni);
        if (oIni)
            oP->oIniEmpresa = std::move(oIni);
    }
    if (lCambio)
        MSGINFO(MSG_CAMBIO + cEmpresa + QStringLiteral("\r\n") + MSG_CON_USUARIO + u, TITULO_ATENCION);
    else if (!cError.isEmpty())
        MSGSTOP(cError, TITULO_ATENCION);
    return lCambio ? cEmpresa : g.getEmpresaActual();
}
