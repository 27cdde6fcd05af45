/*
 * Dispatches a menu action name to a callback kept in a process-wide registry keyed by the
 * trimmed, uppercased name, or failing that to a report code from the fixed action table. run sets
 * the action's maintenance letter and stops in the building pass or when access is refused. It
 * clears cached pictures or layouts for two actions, then calls the registered callback.
 * Unregistered names found in the table go to runInforme, which needs bRunInforme set. The
 * registry starts with the dispatcher's own actions on first use, and subsystems add or replace
 * entries through registrar.
 */
#include "shell/TFmenus.h"

#include "base/TInterfaz.h"
#include "db/TIniEmpresa.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "shell/TRunInicioVantora.h"

#include <QHash>

namespace {

// A registry entry: what the action does when run, plus the optional tab captions returned by
// pestanas.
struct TDefAccion {
    TFmenus::TAccion bEjecutar;
    std::function<QStringList()> bPestanas;
};

// Report actions and their codes in table informes.
const QList<QPair<const char*, const char*>> kInformes{
    {"inf_citasprof", "clini_citasprof"},
    {"inf_lfamart", "lfamart"},
    {"inf_tarifas", "tarifas"},
    {"inf_inventa", "inventa"},
    {"inf_listmin", "listmin"},
    {"inf_sinmov", "sinmov"},
    {"inf_entxpro", "entxpro"},
    {"inf_proxart", "proxart"},
    {"inf_extract", "extract"},
    {"inf_clipost", "clipost"},
    {"inf_clixven", "clixven"},
    {"inf_cliposr", "cliposr"},
    {"inf_clixzon", "clixzon"},
    {"inf_venxzon", "venxzon"},
    {"inf_clisinc", "clisinc"},
    {"inf_clisins", "clisins"},
    {"inf_cliconc", "cliconc"},
    {"inf_resalbc", "resalbc"},
    {"inf_detalbc", "detalbc"},
    {"inf_resfacc", "resfacc"},
    {"inf_detfacc", "detfacc"},
    {"inf_ivacli", "ivacli"},
    {"inf_vent500", "vent500"},
    {"inf_vtaxmes", "vtaxmes"},
    {"inf_propost", "propost"},
    {"inf_resalbp", "resalbp"},
    {"inf_detalbp", "detalbp"},
    {"inf_resfacp", "resfacp"},
    {"inf_detfacp", "detfacp"},
    {"inf_comp500", "comp500"},
    {"inf_ivapro", "ivapro"},
    {"inf_prevcob", "prevcob"},
    {"inf_fptecob", "fptecob"},
    {"inf_histcob", "histcob"},
    {"inf_fptepag", "fptepag"},
    {"inf_prevpag", "prevpag"},
    {"inf_histpag", "histpag"},
    {"inf_prepenc", "prepenc"},
    {"inf_respre", "respre"},
    {"inf_pedpenp", "pedpenp"},
    {"inf_invalm", "invalm"},
    {"inf_ordenfabextracto", "ordenfabextracto"},
    {"inf_trazalote", "trazalote"},
    {"inf_escanda", "escanda"},
    {"inf_diarion", "diarion"},
    {"inf_asientosdesc", "descuad"},
    {"formato_precli", "precli"},
    {"formato_albarancli", "albcli"},
    {"formato_factura", "faccli"},
    {"formato_ticket", "ticket"},
    {"infpiensos_extractoarticu", "extractoart"},
    {"infpiensos_articulos", "tarifas"},
    {"infpiensos_escandallo", "listfab"},
    {"infpiensos_calcalmacenaje", "calcalmacen"},
    {"infresumenalbc", "resalbc"},
    {"infclientespostales", "clipost"},
    {"infresfrasventa", "resfacc"},
    {"inftpv_movimientosDeCaja", "movcaja"},
    {"inftpv_justificantesDeCaja", "justifi"},
    {"inftpv_cierresDeCaja", "ciecaja"},
    {"inftpv_diarioDetickets", "diariot"},
    {"inftpvgraf_ventasporhoras", "tpvhogr"},
    {"inftpvgraf_ventasporsemana", "tpvsegr"},
    {"inftpvgraf_ventaspormeses", "tpvmegr"},
};

QHash<QString, TDefAccion> propias();

QHash<QString, TDefAccion>& registro()
{
    // Built on first use, so the built-in actions are present before the first registrar call adds
    // to them.
    static QHash<QString, TDefAccion> r = propias();
    return r;
}

QString clave(const QString& cAccion)
{
    // Keys ignore surrounding spaces and case: " fclientes " and "FClientes" share a key.
    return cAccion.trimmed().toUpper();
}

// The actions whose work is the dispatcher's own.
QHash<QString, TDefAccion> propias()
{
    QHash<QString, TDefAccion> r;
    r.insert(clave(QStringLiteral("Salir")), {[](TFmenus& m) {
                 try {
                     if (m.oform)
                         m.oform->cerrar();
                 } catch (...) {
                     // Leaving must not fail on a window that is already going.
                 }
             },
                                              {}});
    r.insert(clave(QStringLiteral("util_limpiar_databases")), {[](TFmenus&) {
                 if (oP && oP->oIniEmpresa)
                     oP->oIniEmpresa->procesoMantenimiento();
             },
                                                               {}});
    r.insert(clave(QStringLiteral("util_import_vantora")), {[](TFmenus& m) {
                 if (oP && oP->lTecnico && TFmenus::bImportVantora)
                     TFmenus::bImportVantora(m);
                 else
                     MSGINFO(TFmenus::MSG_NO_DISPONIBLE, TITULO_ATENCION);
             },
                                                            {}});
    r.insert(clave(QStringLiteral("inf_etiart")), {[](TFmenus& m) {
                 // The yes/no box is shown only to a technician; everyone else gets the plain
                 // label report.
                 const bool lBalanza = oP && oP->lTecnico && MSGYESNO(TFmenus::MSG_ETIQUETAS_BALANZA);
                 m.runInforme(lBalanza ? QStringLiteral("etiartbal") : QStringLiteral("etiart"));
             },
                                                   {}});
    return r;
}

} // namespace

TFmenus::TFmenus(TVentanaPrincipal* oform_) : oform(oform_)
{
    // With no window given, the start-up's main window is used when one exists; it may still be
    // null.
    if (!oform && oP && oP->oRunInicioVantora)
        oform = oP->oRunInicioVantora->oFormPrincipal.get();
    // The building-pass flag is copied from the modules object, so a dispatcher created while the
    // menu is being built opens nothing.
    if (TModulos* m = modulos())
        lEjecuta = m->lEjecuta;
}

TModulos* TFmenus::modulos()
{
    return oP ? oP->oModulos.get() : nullptr;
}

void TFmenus::checkPermisoMantenimiento(const QString& cAccion)
{
    TModulos* m = modulos();
    cPermiso_ = m ? m->letraAccion(cAccion) : QString();
    if (m)
        m->cPermisoMantenimiento = cPermiso_;
}

bool TFmenus::run(const QString& cAccion)
{
    const QString a = cAccion.trimmed();
    // The letter is set even in the building pass, before the access check.
    checkPermisoMantenimiento(a);
    // The building pass only asks for tabs: nothing opens and nothing is shown.
    if (!lEjecuta)
        return false;
    if (TModulos* m = modulos(); m && !m->isAccionPermitida(a)) {
        // Nothing opens, and no letter is left for a screen opened another way.
        cPermiso_.clear();
        m->cPermisoMantenimiento.clear();
        MSGSTOP(MSG_SIN_ACCESO, TITULO_SIN_ACCESO);
        return false;
    }
    cAccion_ = a;
    const auto it = registro().constFind(clave(a));
    // An entry registered without a callback falls through to the report table.
    if (it != registro().constEnd() && it->bEjecutar) {
        // Pictures kept for the article card are read again; the layouts
        // are refreshed when their maintenance opens.
        if (clave(a) == u"FARTICUMINI")
            delCache(false, true);
        else if (clave(a) == u"UTIL_MANTINFORMES")
            delCache(true, true);
        // A copy: the action may register or remove actions itself.
        const TAccion b = it->bEjecutar;
        b(*this);
        return true;
    }
    // A name that is neither registered nor a report action ends in the not-available box.
    const QString cCodigo = codigoInforme(a);
    if (!cCodigo.isEmpty())
        return runInforme(cCodigo);
    MSGINFO(MSG_NO_DISPONIBLE, TITULO_ATENCION);
    return false;
}

bool TFmenus::runInforme(const QString& cCodigo)
{
    if (!lEjecuta)
        return false;
    if (!bRunInforme) {
        MSGINFO(MSG_NO_DISPONIBLE, TITULO_ATENCION);
        return false;
    }
    bRunInforme(*this, cCodigo);
    return true;
}

void TFmenus::delCache(bool lInformes, bool lImagenes)
{
    if (oP)
        oP->delCache(lInformes, lImagenes);
}

void TFmenus::registrar(const QString& cAccion, TAccion bAccion, std::function<QStringList()> bPestanas)
{
    // insert replaces an entry with the same key, so registering again overrides the earlier
    // action, including a built-in one.
    registro().insert(clave(cAccion), {std::move(bAccion), std::move(bPestanas)});
}

void TFmenus::quitar(const QString& cAccion)
{
    registro().remove(clave(cAccion));
}

bool TFmenus::registrada(const QString& cAccion)
{
    return registro().contains(clave(cAccion));
}

bool TFmenus::conocida(const QString& cAccion)
{
    return registrada(cAccion) || !codigoInforme(cAccion).isEmpty();
}

QStringList TFmenus::pestanas(const QString& cAccion)
{
    const auto it = registro().constFind(clave(cAccion));
    if (it == registro().constEnd() || !it->bPestanas)
        return {};
    return it->bPestanas();
}

QString TFmenus::codigoInforme(const QString& cAccion)
{
    const QString c = cAccion.trimmed();
    // The first case-insensitive match wins; several actions share a code, for example
    // "inf_tarifas" and "infpiensos_articulos" both give "tarifas".
    for (const auto& p : kInformes)
        if (c.compare(QLatin1String(p.first), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(p.second);
    return QString();
}

QStringList TFmenus::accionesInforme()
{
    QStringList a;
    for (const auto& p : kInformes)
        a << QString::fromLatin1(p.first);
    return a;
}
