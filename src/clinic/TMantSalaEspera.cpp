/*
 * Drives the waiting-room window. It lists today's appointments for one centre and professional,
 * counts them by state, and records or undoes three steps in order: arrival, entering and leaving,
 * each a time text column of cita. refreshCitasDia loads the rows into oMemCitas and keeps the
 * selection by id. darPaso and anularPaso check a step against the cached row, then run an UPDATE
 * whose WHERE repeats the check. When no row changes, they reload the row and say why. Entering
 * also assigns the window's professional and keeps the previous one in aProfAnt, so undoing the
 * entry can restore it.
 */
#include "clinic/TMantSalaEspera.h"

#include "base/TDecimal.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "clinic/TCalendarCitas.h"
#include "clinic/TTextosClinica.h"
#include "db/TPGconnection.h"
#include "db/TProceso.h"
#include "db/TQuery.h"
#include "reports/TFuncionesDef.h"

using namespace clinica;

namespace {

// The text written when a step is undone.
const QString SIN_HORA; // a step undone

// The steps in their order: each needs the one before it, and its undo is
// refused once a later one has happened.
struct TDefPasoSala {
    // Indexed by step number 0 to 2, the same index the llegada, entrada, salida arrays use in
    // motivoPaso and motivoAnular.
    const char* cColumna;
    const QString* cMsgSinPrevia; // the step before has not happened ("" none)
    const QString* cMsgExiste;
    const QString* cCabecera;
    const QString* cMsgAnular; // a later step has happened ("" none)
    const QString* cPregunta;
};

const TDefPasoSala& defPaso(int n)
{
    static const QString cVacio;
    static const TDefPasoSala a[] = {
        {"horallegada", &cVacio, &MSG_SUSTITUIR_LLEGADA, &TXT_HORA_LLEGADA, &MSG_ANULAR_LLEGADA_ENTRADA,
         &MSG_ELIMINAR_LLEGADA},
        {"horaentrada", &MSG_ENTRADA_SIN_LLEGADA, &MSG_SUSTITUIR_ENTRADA, &TXT_HORA_ENTRADA,
         &MSG_ANULAR_ENTRADA_SALIDA, &MSG_ELIMINAR_ENTRADA},
        {"horasalida", &MSG_SALIDA_SIN_ENTRADA, &MSG_SUSTITUIR_SALIDA, &TXT_HORA_SALIDA, &cVacio,
         &MSG_ELIMINAR_SALIDA},
    };
    // An out-of-range step is clamped: -1 is taken as arrival and 5 as leaving.
    return a[qBound(0, n, 2)];
}

// The condition "this time is blank" on the table, whatever the row holds.
QString horaSinDar(const char* cColumna)
{
    // NULL, empty and blank-only all count as not given, matching horaVacia's trimmed test.
    return QStringLiteral("coalesce(btrim(%1), '') = ''").arg(QString::fromLatin1(cColumna));
}

} // namespace

TMantSalaEspera::TMantSalaEspera(TPGconnection* c, const QString& cCentro, const QString& cCodigoProf,
                                 const QString& cNombreProf, const QString& cLetra)
    : oCon(c), centro(cCentro.trimmed()), codigoprof(cCodigoProf.trimmed()), nombreprof(cNombreProf.trimmed()),
      cPermiso(cLetra.trimmed().toUpper())
{
    // Begun here and ended in the destructor, so it lasts as long as the window object.
    if (oCon)
        oProceso = TProceso::BeginProceso(*oCon);
}

TMantSalaEspera::~TMantSalaEspera()
{
    if (oProceso && oCon)
        TProceso::EndProceso(*oCon, oProceso);
}

void TMantSalaEspera::Create()
{
    aCentros.clear();
    // Items read "code - name", and the one whose code equals centro becomes the selected item.
    for (const auto& [cCodigo, cNombre] : CENTROSCLINICA()) {
        aCentros << cCodigo + QStringLiteral(" - ") + cNombre;
        if (cCodigo == centro)
            cItemCentro = aCentros.last();
    }
    // A centre missing from the list is still offered, as "code - " with no name.
    if (cItemCentro.isEmpty()) {
        cItemCentro = centro + QStringLiteral(" - ");
        aCentros << cItemCentro;
    }
    aProfesionales.clear();
    const TFilasClinica f = CONSULTACLINICA(
        oCon, QStringLiteral("SELECT codigoprof, nombreprof FROM profesional ORDER BY nombreprof, codigoprof"));
    for (const QList<TValor>& r : f.aFilas) {
        aProfesionales << r.value(0).toTexto().trimmed() + u' ' + r.value(1).toTexto().trimmed();
        // When no professional matches, cItemProfesional keeps whatever it held before.
        if (r.value(0).toTexto().trimmed() == codigoprof)
            cItemProfesional = aProfesionales.last();
    }
    cTitle = TITULO_SALA_ESPERA + TITULO_RECEPCION;
    nColorTitulo = RGBCLINICA(105, 179, 38);
    refreshCitasDia();
}

QString TMantSalaEspera::cabeceraDia() const
{
    return FLETRAS(TReloj::hoy());
}

bool TMantSalaEspera::permite() const
{
    // Only the letters C and N forbid changes; any other letter, or none, allows them.
    return cPermiso != u'C' && cPermiso != u'N';
}

QStringList TMantSalaEspera::botones() const
{
    return {BTN_LLEGADA,     BTN_ANULA_LLEGADA, BTN_ENTRAR,
            BTN_SALIR_CONSULTA, BTN_ANULA_ENTRADA, BTN_ANULA_SALIDA};
}

void TMantSalaEspera::refreshCitasDia()
{
    // Read before the rows are cleared, so the same appointment is selected again after the reload
    // when it is still listed; otherwise the first row is.
    const long long nIdAntes = getIdCitaSelecBrw();
    oMemCitas = {};
    nFilaSel = -1;
    WAITON(MSG_BUSCANDO_CITAS, TIT_ESPERE);
    // Appointments without a treatment, or of a deleted diagnosis, are listed too.
    QString cSql = QStringLiteral(
        "SELECT a.id, a.centro, a.fecha, a.hora, a.codigopac, coalesce(b.nombrepac, a.nombrepac) AS nombrepac, "
        "a.codigodiag, a.descdiag, a.codigoprof, a.nombreprof, a.horallegada, a.horaentrada, a.horasalida, "
        "coalesce(a.isanulada, false) AS isanulada, coalesce(a.isunidadtrafico, false) AS isunidadtrafico, "
        "CASE WHEN coalesce(a.isunidadtrafico, false) THEN c.protocolouttrat ELSE c.protocolotrat END AS protocolo "
        "FROM cita AS a LEFT JOIN diagnostico AS b ON a.codigodiag = b.codigodiag "
        "LEFT JOIN tratamiento AS c ON a.codigotrat = c.codigotrat "
        "WHERE a.fecha = $1 AND a.centro = $2 AND ");
    QList<TValor> aParams{TValor(TReloj::hoy()), TValor(centro)};
    // Without a professional the window lists only unassigned appointments; with one, that
    // professional's own plus the unassigned.
    if (codigoprof.isEmpty()) {
        cSql += QStringLiteral("coalesce(btrim(a.codigoprof), '') = ''");
    } else {
        aParams << TValor(codigoprof);
        cSql += QStringLiteral("(a.codigoprof = $3 OR coalesce(btrim(a.codigoprof), '') = '')");
    }
    cSql += QStringLiteral(" ORDER BY a.fecha, a.hora ASC, a.id");
    oMemCitas = CONSULTACLINICA(oCon, cSql, aParams);
    WAITOFF();
    const int nSel = oMemCitas.filaDeId(nIdAntes);
    getTiposCitas();
    setFilaSel(nSel >= 0 ? nSel : (oMemCitas.nFilas() > 0 ? 0 : -1));
}

bool TMantSalaEspera::horaVacia(const TValor& v)
{
    return v.toTexto().trimmed().isEmpty();
}

int TMantSalaEspera::estadoCita(const TValor& llegada, const TValor& entrada, const TValor& salida)
{
    // The first blank time decides the state, so a blank arrival means not arrived whatever the
    // later columns hold.
    if (horaVacia(llegada))
        return NO_LLEGADO;
    if (horaVacia(entrada))
        return ESPERANDO;
    if (horaVacia(salida))
        return EN_CONSULTA;
    return HA_SALIDO;
}

unsigned TMantSalaEspera::colorEstado(int nEstado)
{
    switch (nEstado) {
    case ESPERANDO:
        return RGBCLINICA(105, 179, 38);
    case EN_CONSULTA:
        return RGBCLINICA(255, 128, 0);
    case HA_SALIDO:
        return RGBCLINICA(172, 173, 173);
    default:
        return RGBCLINICA(255, 0, 0);
    }
}

int TMantSalaEspera::estadoFila(int nFila) const
{
    return estadoCita(oMemCitas.valor(nFila, QStringLiteral("horallegada")),
                      oMemCitas.valor(nFila, QStringLiteral("horaentrada")),
                      oMemCitas.valor(nFila, QStringLiteral("horasalida")));
}

int TMantSalaEspera::getTiposCitas()
{
    // One counter per state, rebuilt from scratch after every change to oMemCitas.
    aNumEstados.fill(0);
    for (int i = 0; i < oMemCitas.nFilas(); ++i)
        ++aNumEstados[estadoFila(i)];
    return oMemCitas.nFilas();
}

QString TMantSalaEspera::textoContador(int nEstado) const
{
    // The state is clamped for the lookup; an unknown state shows the not-arrived text.
    const int n = aNumEstados.at(qBound(0, nEstado, 3));
    switch (nEstado) {
    case ESPERANDO:
        return TXT_ESPERANDO.arg(n);
    case EN_CONSULTA:
        return TXT_EN_CONSULTA.arg(n);
    case HA_SALIDO:
        // The leaving counter also carries the day's total.
        return TXT_HA_SALIDO.arg(n) + TXT_TOTAL_CITAS.arg(oMemCitas.nFilas());
    default:
        return TXT_NO_LLEGADO.arg(n);
    }
}

void TMantSalaEspera::setFilaSel(int nFila)
{
    // An out-of-range row clears the selection and empties the patient panel.
    nFilaSel = nFila >= 0 && nFila < oMemCitas.nFilas() ? nFila : -1;
    showTratamiento();
}

void TMantSalaEspera::showTratamiento()
{
    cLineaPaciente.clear();
    cProtocolo.clear();
    if (nFilaSel < 0)
        return;
    const QString cDiag = valorFila(QStringLiteral("codigodiag")).toTexto().trimmed();
    const TFilasClinica f = CONSULTACLINICA(
        oCon,
        QStringLiteral("SELECT count(*) FROM cita WHERE coalesce(btrim(horasalida), '') <> '' AND codigodiag = $1"),
        {TValor(cDiag)});
    // An empty result counts as 0 sessions.
    const int n = f.aFilas.isEmpty() ? 0 : f.aFilas.first().value(0).toDecimal().toInt();
    cLineaPaciente = QStringLiteral("(%1 %2) ").arg(n).arg(n == 1 ? TXT_SESION : TXT_SESIONES) +
                     valorFila(QStringLiteral("nombrepac")).toTexto().trimmed() + QStringLiteral(" ") + TXT_DIAGNOSTICO +
                     valorFila(QStringLiteral("descdiag")).toTexto().trimmed();
    if (valorFila(QStringLiteral("isunidadtrafico")).toLogico())
        cProtocolo = TXT_UNIDAD_TRAFICO_PROTOCOLO + CRLF;
    // The protocol was chosen by the query: traffic-unit appointments carry protocolouttrat.
    cProtocolo += TXT_PROTOCOLO + CRLF + QString(20, u'-') + CRLF + valorFila(QStringLiteral("protocolo")).toTexto();
}

long long TMantSalaEspera::getIdCitaSelecBrw() const
{
    return valorFila(QStringLiteral("id")).toDecimal().toLongLong();
}

TValor TMantSalaEspera::valorFila(const QString& cCampo) const
{
    return oMemCitas.valor(nFilaSel, cCampo);
}

void TMantSalaEspera::setValorFila(const QString& cCampo, const TValor& v)
{
    oMemCitas.setValor(nFilaSel, cCampo, v);
}

void TMantSalaEspera::releerFila()
{
    // Rereads only the times and the professional, the columns a step changes, and then recounts
    // the states.
    const TFilasClinica f = CONSULTACLINICA(
        oCon,
        QStringLiteral("SELECT horallegada, horaentrada, horasalida, codigoprof, nombreprof FROM cita WHERE id = $1"),
        {TValor(getIdCitaSelecBrw())});
    if (f.nFilas() == 0)
        return;
    for (const QString& c : f.aCampos)
        setValorFila(c, f.valor(0, c));
    getTiposCitas();
}

bool TMantSalaEspera::filaSeleccionada()
{
    if (nFilaSel < 0 || nFilaSel >= oMemCitas.nFilas()) {
        MSGALERT(MSG_SELECCIONE_CITA, TIT_ATENCION);
        return false;
    }
    return true;
}

QString TMantSalaEspera::getHoraPaciente(const QString& cCabecera)
{
    return TCalendarCitas::getHoraPaciente(cCabecera);
}

QString TMantSalaEspera::motivoPaso(int nPaso, const TValor& llegada, const TValor& entrada, const TValor& salida,
                                    bool lForzar)
{
    const TValor aHoras[] = {llegada, entrada, salida};
    const TDefPasoSala& d = defPaso(nPaso);
    // Every step after arrival needs the one before it: entering with a blank arrival gives
    // MSG_ENTRADA_SIN_LLEGADA.
    if (nPaso > LLEGADA && horaVacia(aHoras[nPaso - 1]))
        return *d.cMsgSinPrevia;
    // lForzar allows an existing time to be replaced.
    if (!lForzar && !horaVacia(aHoras[nPaso]))
        return *d.cMsgExiste;
    return QString();
}

QString TMantSalaEspera::motivoAnular(int nPaso, const TValor& llegada, const TValor& entrada, const TValor& salida)
{
    const TValor aHoras[] = {llegada, entrada, salida};
    // Any later step already recorded blocks the undo; leaving has no later step, so its undo is
    // never blocked here.
    for (int n = nPaso + 1; n <= SALIDA; ++n)
        if (!horaVacia(aHoras[n]))
            return *defPaso(nPaso).cMsgAnular;
    return QString();
}

QString TMantSalaEspera::motivoPasoFila(int nPaso, bool lForzar) const
{
    return motivoPaso(nPaso, valorFila(QStringLiteral("horallegada")), valorFila(QStringLiteral("horaentrada")),
                      valorFila(QStringLiteral("horasalida")), lForzar);
}

bool TMantSalaEspera::darPaso(int nPaso, const QString& cHoraDada, bool lForzar)
{
    if (!permite() || !filaSeleccionada())
        return false;
    const TDefPasoSala& d = defPaso(nPaso);
    if (const QString cMotivo = motivoPasoFila(nPaso, lForzar); !cMotivo.isEmpty()) {
        MSGSTOP(cMotivo, TIT_ERROR);
        return false;
    }
    // With no time given, the step's header is used to ask for one, and an empty answer abandons
    // the step.
    const QString cHora = cHoraDada.trimmed().isEmpty() ? getHoraPaciente(*d.cCabecera) : cHoraDada.trimmed();
    if (cHora.isEmpty())
        return false;
    const long long nId = getIdCitaSelecBrw();
    const QString cCol = QString::fromLatin1(d.cColumna);
    // $3 carries lForzar, so when forcing, the statement itself drops the blank-time condition.
    QList<TValor> aParams{TValor(cHora), TValor(nId), TValor(lForzar)};
    QString cSql = QStringLiteral("UPDATE cita SET ") + cCol + QStringLiteral(" = $1");
    if (nPaso == ENTRADA) {
        cSql += QStringLiteral(", codigoprof = $4, nombreprof = $5");
        aParams << TValor(codigoprof) << TValor(nombreprof);
    }
    // The state is checked again by the statement: another tablet may have moved it.
    cSql += QStringLiteral(" WHERE id = $2 AND ($3 OR ") + horaSinDar(d.cColumna) + u')';
    if (nPaso > LLEGADA)
        cSql += QStringLiteral(" AND NOT ") + horaSinDar(defPaso(nPaso - 1).cColumna);
    // The professional held before this update, kept so that undoing the entry can restore it.
    const QPair<QString, QString> oAntes(valorFila(QStringLiteral("codigoprof")).toTexto().trimmed(),
                                         valorFila(QStringLiteral("nombreprof")).toTexto().trimmed());
    TQuery q(oCon);
    const bool lOk = q.Query(cSql, aParams);
    // A statement that ran but changed no row means the row moved on elsewhere. The row is
    // reloaded, the reason is worked out again, and the "already given" message is shown when none
    // remains.
    if (!lOk || q.nRowsAffected() == 0) {
        if (lOk) {
            releerFila();
            const QString c = motivoPasoFila(nPaso, lForzar);
            MSGSTOP(c.isEmpty() ? *d.cMsgExiste : c, TIT_ERROR);
        }
        return false;
    }
    setValorFila(cCol, TValor(cHora));
    if (nPaso == ENTRADA) {
        // insert replaces any earlier entry for the same id, so a forced second entry remembers
        // the professional set by the first.
        aProfAnt.insert(nId, oAntes);
        setValorFila(QStringLiteral("codigoprof"), TValor(codigoprof));
        setValorFila(QStringLiteral("nombreprof"), TValor(nombreprof));
    }
    getTiposCitas();
    showTratamiento();
    return true;
}

bool TMantSalaEspera::anularPaso(int nPaso)
{
    if (!permite() || !filaSeleccionada())
        return false;
    const TDefPasoSala& d = defPaso(nPaso);
    const QString cMotivo = motivoAnular(nPaso, valorFila(QStringLiteral("horallegada")),
                                         valorFila(QStringLiteral("horaentrada")), valorFila(QStringLiteral("horasalida")));
    if (!cMotivo.isEmpty()) {
        MSGSTOP(cMotivo, TIT_ERROR);
        return false;
    }
    const QString cCol = QString::fromLatin1(d.cColumna);
    const QString cHora = valorFila(cCol).toTexto().trimmed();
    // A step with no time has nothing to undo.
    if (cHora.isEmpty())
        return false;
    // The confirmation shows the time about to be removed.
    if (!MSGNOYES(d.cPregunta->arg(cHora), TIT_DECIDA))
        return false;
    const long long nId = getIdCitaSelecBrw();
    QList<TValor> aParams{TValor(SIN_HORA), TValor(nId)};
    QString cSql = QStringLiteral("UPDATE cita SET ") + cCol + QStringLiteral(" = $1");
    // Only the professional this window took the appointment from comes back:
    // another appointment's never does.
    const QPair<QString, QString> oProf = aProfAnt.value(nId);
    // An id not in aProfAnt yields an empty pair, so the entry is undone with a blank
    // professional.
    if (nPaso == ENTRADA) {
        cSql += QStringLiteral(", codigoprof = $3, nombreprof = $4");
        aParams << TValor(oProf.first) << TValor(oProf.second);
    }
    cSql += QStringLiteral(" WHERE id = $2");
    // Later steps must still be blank in the table, not just in the cached row.
    for (int n = nPaso + 1; n <= SALIDA; ++n)
        cSql += QStringLiteral(" AND ") + horaSinDar(defPaso(n).cColumna);
    TQuery q(oCon);
    const bool lOk = q.Query(cSql, aParams);
    // No row changed means a later step was recorded elsewhere: reload and say so.
    if (!lOk || q.nRowsAffected() == 0) {
        if (lOk) {
            releerFila();
            MSGSTOP(*d.cMsgAnular, TIT_ERROR);
        }
        return false;
    }
    setValorFila(cCol, TValor(SIN_HORA));
    if (nPaso == ENTRADA) {
        // The saved professional has been restored, so it is dropped.
        aProfAnt.remove(nId);
        setValorFila(QStringLiteral("codigoprof"), TValor(oProf.first));
        setValorFila(QStringLiteral("nombreprof"), TValor(oProf.second));
    }
    getTiposCitas();
    showTratamiento();
    return true;
}

bool TMantSalaEspera::llegada(const QString& cHora, bool lForzar)
{
    // The window's commands map one to one onto the three steps and their undos.
    return darPaso(LLEGADA, cHora, lForzar);
}

bool TMantSalaEspera::entraConsulta(const QString& cHora, bool lForzar)
{
    return darPaso(ENTRADA, cHora, lForzar);
}

bool TMantSalaEspera::saleConsulta(const QString& cHora, bool lForzar)
{
    return darPaso(SALIDA, cHora, lForzar);
}

bool TMantSalaEspera::delLlegada()
{
    return anularPaso(LLEGADA);
}

bool TMantSalaEspera::delEntraConsulta()
{
    return anularPaso(ENTRADA);
}

bool TMantSalaEspera::delSaleConsulta()
{
    return anularPaso(SALIDA);
}
