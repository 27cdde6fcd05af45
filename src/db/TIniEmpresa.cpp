#include "db/TIniEmpresa.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

TIniEmpresa::TIniEmpresa(TPGconnection* oCon, const QString& cDatabase, const TDefTablas& aTablas, bool lWithCheck)
    : oCon_(oCon), cDatabase_(cDatabase.trimmed().toLower()), aTablas_(aTablas), lWithCheck_(lWithCheck)
{
}

const QString TIniEmpresa::TEXTO_CONFIRMA_MANTENIMIENTO =
    QStringLiteral("Todos los terminales deben estar fuera de la aplicación\r\n"
                   "Este proceso puede ser largo, según la cantidad de datos\r\n\r\n"
                   "¿Está seguro que desea realizar el proceso en este momento?");

QString TIniEmpresa::textoCambiaEstructura(const QString& esquema, const QString& tabla)
{
    return QStringLiteral("Cambia estructura: \r\n") + esquema + QStringLiteral(" -> ") + tabla;
}

QString TIniEmpresa::textoEmpresaCreada(const QString& codigo)
{
    return QStringLiteral("Se ha creado la empresa [ ") + codigo + QStringLiteral(" ] por 1ª vez");
}

QString TIniEmpresa::textoNoSePuedeCrear(const QString& esquema)
{
    return QStringLiteral("No se puede trabajar con la empresa [") + esquema +
           QStringLiteral("]\r\nPorque no existe y no se ha podido crear");
}

QString TIniEmpresa::getEmpresa() const
{
    return cDatabase_.startsWith(TCatalogo::PREFIJO_EMPRESA) ? cDatabase_.mid(TCatalogo::PREFIJO_EMPRESA.size())
                                                             : cDatabase_;
}

bool TIniEmpresa::conexionViva()
{
    // A session known to be lost is opened again; never inside a
    // transaction of the caller, whose work died with it.
    if (oCon_ && (!oCon_->hCon() || PQstatus(oCon_->hCon()) != CONNECTION_OK) && !oCon_->enTransaccion())
        oCon_->reConnect();
    return oCon_ && oCon_->hCon() && PQstatus(oCon_->hCon()) == CONNECTION_OK;
}

bool TIniEmpresa::comprobar(Modo m, bool lMensajes, bool lForzar)
{
    oResultado_ = TResultadoEsquema();
    if (!conexionViva()) {
        oResultado_.cError = QStringLiteral("No hay conexión con el servidor");
        if (lMensajes)
            MSGALERT(oResultado_.cError, TITULO_ATENCION);
        return false;
    }
    oResultado_ = ejecutarCheck(m, lForzar);
    // A session the server ended while this terminal was idle shows only when
    // the first statement fails: nothing was done yet, so it is opened again
    // and the check runs once more.
    if (!oResultado_.lOk && oResultado_.aPasos.isEmpty() && PQstatus(oCon_->hCon()) != CONNECTION_OK &&
        !oCon_->enTransaccion() && oCon_->reConnect())
        oResultado_ = ejecutarCheck(m, lForzar);

    // Shown once the work is committed, so that no terminal waits on a
    // message box while this one holds the schema.
    if (lMensajes) {
        for (const QString& t : oResultado_.tablasCambiadas())
            MSGINFO(textoCambiaEstructura(cDatabase_, t));
        mostrarFallos();
    }
    return oResultado_.lOk;
}

TResultadoEsquema TIniEmpresa::ejecutarCheck(Modo m, bool lForzar)
{
    TEjecutorEsquema ex(oCon_->hCon());
    ex.fTraza = fTraza;
    TMotorEsquema motor(ex, cDatabase_, aTablas_);
    switch (m) {
    case Modo::Completo:
        motor.aVistas = aVistas;
        if (fVistasYFunciones)
            motor.fVistasYFunciones = [this, &ex, lForzar](bool, QString* cError) {
                return fVistasYFunciones(ex, lForzar, cError);
            };
        break;
    case Modo::Tablas:
        motor.lIndices = false;
        break;
    case Modo::SoloCrear:
        motor.lIndices = false;
        motor.lCambiarColumnas = false;
        break;
    }
    return motor.comprobar();
}

void TIniEmpresa::mostrarFallos() const
{
    for (const TPasoEsquema& p : oResultado_.fallidos()) {
        MSGALERT(QStringLiteral("Error al ejecutar la sentencia \r\n") + p.cSentencia, TQuery::TITULO_ERROR_FINAL);
        MSGALERT(QStringLiteral("Error ") + p.cError + QStringLiteral(" Nº ") +
                     QString::number(TQuery::numeroError(p.cEstado)),
                 TQuery::TITULO_ERROR_FINAL);
    }
    if (!oResultado_.cError.isEmpty())
        MSGALERT(oResultado_.cError, TQuery::TITULO_ERROR_FINAL);
}

bool TIniEmpresa::creaEmpresa()
{
    comprobar(Modo::Completo, true);
    // The schema stands once the check got past its creation; a step that
    // failed has been shown and leaves the rest usable.
    const bool lExiste = oResultado_.cError.isEmpty();
    if (!lExiste || !oCon_->SelectDatabase(cDatabase_))
        return false;
    if (oResultado_.lNuevo)
        MSGINFO(textoEmpresaCreada(getEmpresa()), TITULO_ATENCION);
    return true;
}

bool TIniEmpresa::selectDatabase()
{
    if (!conexionViva()) {
        MSGALERT(textoNoSePuedeCrear(cDatabase_), TITULO_ATENCION);
        return false;
    }
    // A schema without any table of its set is new, also when the connection
    // has just made it empty on connecting.
    QStringList nombres;
    for (const TDefTabla& t : aTablas_)
        nombres << t.nombreSQL();
    QString cuenta, cError;
    for (int i = 0; i < 2; ++i) {
        TEjecutorEsquema ex(oCon_->hCon());
        cuenta = ex.valor(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = $1"
                                         " AND tablename = ANY ($2::text[])"),
                          {cDatabase_, QStringLiteral("{") + nombres.join(QLatin1Char(',')) + QStringLiteral("}")});
        cError = ex.cError();
        // A session ended by the server while idle: opened again once.
        if (cError.isEmpty() || PQstatus(oCon_->hCon()) == CONNECTION_OK || oCon_->enTransaccion() ||
            !oCon_->reConnect())
            break;
    }
    if (cuenta.isEmpty() && !cError.isEmpty()) {
        MSGALERT(textoNoSePuedeCrear(cDatabase_), TITULO_ATENCION);
        return false;
    }
    if (cuenta.toInt() == 0 && !nombres.isEmpty()) {
        if (!creaEmpresa()) {
            MSGALERT(textoNoSePuedeCrear(cDatabase_), TITULO_ATENCION);
            return false;
        }
        return true;
    }
    if (!oCon_->SelectDatabase(cDatabase_))
        return false;
    if (lWithCheck_)
        checkEmpresa();
    return true;
}

bool TIniEmpresa::checkEmpresa() { return comprobar(Modo::Completo, true); }

bool TIniEmpresa::iniTablas() { return comprobar(Modo::Tablas, true); }

bool TIniEmpresa::crearTablasQueFaltan() { return comprobar(Modo::SoloCrear, true); }

// The cleaning rewrites every table of the database's own schemas. A bare
// "VACUUM FULL" would also rewrite the server's shared catalogs (roles,
// databases) under an exclusive lock: while it waits for or holds one, no
// terminal of any database on the server can log in, and a session left in
// a transaction anywhere keeps it waiting for good.
QString TIniEmpresa::sentenciaLimpieza(TEjecutorEsquema& ex)
{
    const QString cTablas = ex.valor(QStringLiteral(
        "SELECT string_agg(format('%I.%I', n.nspname, c.relname), ', ' ORDER BY n.nspname, c.relname)"
        " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
        " WHERE c.relkind IN ('r', 'm') AND c.relpersistence <> 't'"
        " AND n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\\_%'"));
    if (cTablas.isEmpty())
        return QStringLiteral("ANALYZE");
    return QStringLiteral("VACUUM FULL ANALYZE ") + cTablas;
}

bool TIniEmpresa::procesoMantenimiento()
{
    if (!MSGNOYES(TEXTO_CONFIRMA_MANTENIMIENTO, TITULO_ATENCION))
        return false;
    const bool lSoloEstructuras = MSGYESNO(TEXTO_SOLO_ESTRUCTURAS, TITULO_DECIDA);
    WAITON(TEXTO_RECREANDO);
    const bool lOk = comprobar(Modo::Completo, false, true);
    WAITOFF();
    for (const QString& t : oResultado_.tablasCambiadas())
        MSGINFO(textoCambiaEstructura(cDatabase_, t));
    // A step that failed has been shown: the run does not end as a success.
    mostrarFallos();
    if (!lOk)
        return false;
    if (!lSoloEstructuras) {
        // VACUUM cannot run inside a transaction: it goes on its own.
        WAITON(TEXTO_LIMPIANDO);
        TEjecutorEsquema ex(oCon_->hCon());
        ex.fTraza = fTraza;
        const bool lLimpio = ex.ejecutar(sentenciaLimpieza(ex));
        WAITOFF();
        if (!lLimpio) {
            MSGALERT(QStringLiteral("Error ") + ex.cError(), TQuery::TITULO_ERROR_FINAL);
            return false;
        }
    }
    MSGINFO(TEXTO_FIN_MANTENIMIENTO, TITULO_ATENCION);
    return true;
}
