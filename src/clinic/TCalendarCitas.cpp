/*
 * Builds the appointment calendar of a clinic centre and drives its three modes. Create loads the
 * centre and professional lists and the mode's title, then goes to today. Each month change runs
 * creaMes, which counts the month's appointments per day and fills 42 cells; it then selects a day
 * and runs refreshCitasDia, which loads that day's appointments and their time bands. The actions
 * work on the selected row through nFilaCitaSel and oCitasDia. After writing, they either rebuild
 * the month or patch that row in place. creaMes clears the day selection, so a caller must select
 * again before refreshCitasDia.
 */
#include "clinic/TCalendarCitas.h"

#include "base/TDecimal.h"
#include "base/TFechas.h"
#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "clinic/TMantSalaEspera.h"
#include "clinic/TTextosClinica.h"
#include "db/TPGconnection.h"
#include "db/TProceso.h"
#include "db/TQuery.h"
#include "reports/TBackendInformes.h"
#include "reports/TFuncionesDef.h"
#include "reports/TInformeSQL.h"

using namespace clinica;

namespace {

// Six rows of seven are enough for any month. The latest possible last day sits at grid index 6 +
// 30 = 36, which is row 5, column 1.
constexpr int FILAS = 6;
constexpr int COLUMNAS = 7;
// Written to horallegada, horaentrada and horasalida of a new appointment, and to horallegada when
// an arrival is undone.
const QString BLANCO; // a time not yet given

// Treats a value whose text is blank after trimming as not given. delCita uses it to check whether
// an arrival time is recorded.
bool vacia(const TValor& v)
{
    return v.toTexto().trimmed().isEmpty();
}

} // namespace

// ------------------------------------------------------------------ TCita

bool TCita::isFinde(const QString& cCabecera)
{
    // The heading matches when its upper-cased text is found anywhere inside the fixed text. For
    // example, "Sábado" becomes "SÁBADO", which is found. A blank heading is never a weekend.
    const QString c = cCabecera.trimmed().toUpper();
    return !c.isEmpty() && QStringLiteral("SÁBADO-SABADO-DOMINGO").contains(c);
}

// An empty cell has no text. A day with no appointments shows only its number. Otherwise two line
// breaks separate the day number from the count.
QString TCita::texto() const
{
    if (isEmpty())
        return QString();
    if (nCitas <= 0)
        return QString::number(diaMes);
    return QString::number(diaMes) + CRLF + CRLF + TXT_CITAS + QString::number(nCitas);
}

// The order sets the priority: selection wins over everything, then a cell outside the month, then
// the weekend column, then the normal pane.
unsigned TCita::colorFondo(bool lSeleccionada, const QString& cCabecera) const
{
    if (lSeleccionada)
        return nClrPaneSelect;
    if (isEmpty())
        return nClrPaneOtroMes;
    if (isFinde(cCabecera))
        return nClrPaneFinde;
    return nClrPaneNormal;
}

unsigned TCita::colorTexto(bool lSeleccionada) const
{
    return lSeleccionada ? nClrTextSelect : nClrTextNormal;
}

// --------------------------------------------------------- TCalendarCitas

QList<QPair<QString, QString>> CENTROSCLINICA()
{
    // Pairs of (code, name) read from the data folder's "clinica.zrv".
    QList<QPair<QString, QString>> a;
    const TIni ini(RUTADATOS(QStringLiteral("clinica.zrv")));
    for (const QString& c : ini.claves(QStringLiteral("CENTROS"))) {
        // The code is the first three characters of the trimmed key. Keys that trim to nothing are
        // skipped.
        const QString cCodigo = c.trimmed().left(3);
        if (!cCodigo.isEmpty())
            a << qMakePair(cCodigo, ini.leerTexto(QStringLiteral("CENTROS"), c).trimmed());
    }
    // With no usable keys, the single default centre stands in, so the centre list is never empty.
    if (a.isEmpty())
        a << qMakePair(QStringLiteral("001"), QStringLiteral("Centro principal"));
    return a;
}

TCalendarCitas::TCalendarCitas(TPGconnection* c, int nTipo, const QString& cDiag, const QString& cLetra)
    : oCon(c), nTipoCalendario(nTipo), cCodigoDiag(cDiag.trimmed()), cPermiso(cLetra.trimmed().toUpper())
{
    // A mode outside 1..3 falls back to the plain calendar.
    if (nTipoCalendario < CALENDARIO || nTipoCalendario > RECEPCION)
        nTipoCalendario = CALENDARIO;
    // The process is only opened with a connection, and the destructor ends it only when both
    // exist.
    if (oCon)
        oProceso = TProceso::BeginProceso(*oCon);
}

TCalendarCitas::~TCalendarCitas()
{
    if (oProceso && oCon)
        TProceso::EndProceso(*oCon, oProceso);
}

const QStringList& TCalendarCitas::diasSemana()
{
    static const QStringList a{QStringLiteral("Lunes"),  QStringLiteral("Martes"), QStringLiteral("Miércoles"),
                               QStringLiteral("Jueves"), QStringLiteral("Viernes"), QStringLiteral("Sábado"),
                               QStringLiteral("Domingo")};
    return a;
}

// Refills the centre and professional lists. A chosen item that is still listed stays chosen.
void TCalendarCitas::cargarListas()
{
    aCentros.clear();
    for (const auto& [cCodigo, cNombre] : CENTROSCLINICA())
        aCentros << cCodigo + QStringLiteral(" - ") + cNombre;
    // The leading empty item means all professionals; getProfesional then returns an empty code.
    aProfesionales = QStringList{QString()};
    const TFilasClinica f = CONSULTACLINICA(
        oCon, QStringLiteral("SELECT codigoprof, nombreprof FROM profesional ORDER BY nombreprof, codigoprof"));
    for (const QList<TValor>& r : f.aFilas)
        aProfesionales << r.value(0).toTexto().trimmed() + u' ' + r.value(1).toTexto().trimmed();
    // A centre that is no longer listed falls back to the first one, which CENTROSCLINICA
    // guarantees exists. A vanished professional falls back to all.
    if (!aCentros.contains(cItemCentro))
        cItemCentro = aCentros.value(0);
    if (!aProfesionales.contains(cItemProfesional))
        cItemProfesional.clear();
}

void TCalendarCitas::Create()
{
    // The lists must be loaded before setHoy, because creaMes filters by getCentro and
    // getProfesional.
    cargarListas();
    switch (nTipoCalendario) {
    case ALTACITA: {
        // In diagnosis mode the title carries the diagnosis code and the description read from the
        // table.
        const TFilasClinica f = CONSULTACLINICA(
            oCon, QStringLiteral("SELECT descdiag FROM diagnostico WHERE codigodiag = $1"), {TValor(cCodigoDiag)});
        cTitle = TITULO_CALENDARIO + QStringLiteral(" - [ ") + cCodigoDiag + QStringLiteral(" - ") +
                 f.valor(0, QStringLiteral("descdiag")).toTexto().trimmed() + QStringLiteral(" ]");
        setBtnsAltaCita();
        break;
    }
    case RECEPCION:
        cTitle = TITULO_CALENDARIO + TITULO_RECEPCION;
        setBtnsRecepcion();
        break;
    default:
        cTitle = TITULO_CALENDARIO;
        setBtnsDefault();
        break;
    }
    // Builds the current month, selects today and loads its appointments.
    setHoy();
}

void TCalendarCitas::setBtnsAltaCita()
{
    nColorTitulo = RGBCLINICA(79, 121, 151);
}

void TCalendarCitas::setBtnsRecepcion()
{
    nColorTitulo = RGBCLINICA(105, 179, 38);
}

void TCalendarCitas::setBtnsDefault()
{
    nColorTitulo = 0;
}

// The mode's extra buttons. Each one is also the key that permite checks before the matching
// action runs.
QStringList TCalendarCitas::botones() const
{
    switch (nTipoCalendario) {
    case ALTACITA:
        return {BTN_DAR, BTN_ELIMINAR};
    case RECEPCION:
        return {BTN_LLEGADA, BTN_ANULA_LLEGADA};
    default:
        return {BTN_CANCELAR};
    }
}

bool TCalendarCitas::permite(const QString& cBoton) const
{
    // "C" refuses every action. "M" refuses only Dar Cita. "N" refuses everything but Dar Cita.
    // Any other letter, or none, allows everything.
    if (cPermiso == u'C')
        return false;
    if (cBoton == BTN_DAR)
        return cPermiso != u'M';
    return cPermiso != u'N';
}

QList<QList<int>> TCalendarCitas::diasMes(int nMes, int nAnio)
{
    // Cells start at 0, so those before day 1 and after the last day stay marked as outside the
    // month. An invalid month returns all zeros.
    QList<QList<int>> a(FILAS, QList<int>(COLUMNAS, 0));
    const QDate d1(nAnio, nMes, 1);
    if (!d1.isValid())
        return a;
    // The grid index of day 1. If the 1st falls on a Wednesday (dayOfWeek 3) the index is 2, so
    // day 1 lands at row 0, column 2. In a 31-day month, day 31 then lands at index 32, which is
    // row 4, column 4.
    int nPos = d1.dayOfWeek() - 1; // Monday 1 ... Sunday 7
    for (int nDia = 1; nDia <= d1.daysInMonth(); ++nDia, ++nPos)
        a[nPos / COLUMNAS][nPos % COLUMNAS] = nDia;
    return a;
}

void TCalendarCitas::creaMes(int nMes, int nAnio)
{
    mes = nMes;
    anio = nAnio;
    // The previous cell index would point at a different day in the new grid, so the selection is
    // dropped. Callers select again.
    nCitaSel = -1;
    aNumCitasDia.clear();
    const QDate d1(nAnio, nMes, 1);
    if (d1.isValid()) {
        WAITON(MSG_BUSCANDO_CITAS, TIT_ESPERE);
        // Cancelled appointments count too: they stay as missed sessions.
        QString cSql = QStringLiteral("SELECT fecha, count(*) AS numcitasdia FROM cita "
                                      "WHERE fecha BETWEEN $1 AND $2 AND centro = $3");
        // The range runs from the first to the last day of the month. A professional is added as
        // $4 only when one is chosen; otherwise every professional's appointments are counted.
        QList<TValor> aParams{TValor(d1), TValor(d1.addDays(d1.daysInMonth() - 1)), TValor(getCentro())};
        if (!getProfesional().isEmpty()) {
            aParams << TValor(getProfesional());
            cSql += QStringLiteral(" AND codigoprof = $4");
        }
        cSql += QStringLiteral(" GROUP BY fecha ORDER BY fecha ASC");
        const TFilasClinica f = CONSULTACLINICA(oCon, cSql, aParams);
        WAITOFF();
        // One (date, count) pair per day that has appointments. Days with none are absent and
        // count as 0 in getNcitasDia.
        for (const QList<TValor>& r : f.aFilas)
            aNumCitasDia << qMakePair(r.value(0).toFecha(), r.value(1).toDecimal().toInt());
    }
    const QList<QList<int>> aDias = diasMes(nMes, nAnio);
    aMonth.clear();
    aOcitas.clear();
    for (int f = 0; f < FILAS; ++f) {
        QStringList aFila;
        for (int c = 0; c < COLUMNAS; ++c) {
            TCita o;
            o.nFila = f + 1;
            o.nCol = c + 1;
            o.diaMes = aDias[f][c];
            // Only cells inside the month get a date and a count. Outside cells keep a null date
            // and the count 0.
            if (o.diaMes > 0) {
                o.fecha = QDate(nAnio, nMes, o.diaMes);
                o.nCitas = getNcitasDia(o.fecha);
            }
            aFila << (o.diaMes > 0 ? QString::number(o.diaMes) : QString());
            aOcitas << o;
        }
        aMonth << aFila;
    }
}

int TCalendarCitas::getNcitasDia(const QDate& d) const
{
    // A linear search over the month's pairs, which hold at most 31.
    for (const auto& [dFecha, n] : aNumCitasDia)
        if (dFecha == d)
            return n;
    return 0;
}

int TCalendarCitas::getOcitaByDia(int nDia) const
{
    // A day of 0 or less never matches, so it gives -1 even though outside cells hold diaMes 0.
    for (int i = 0; i < aOcitas.size(); ++i)
        if (nDia > 0 && aOcitas.at(i).diaMes == nDia)
            return i;
    return -1;
}

void TCalendarCitas::setPosCalendar(int nDia)
{
    nCitaSel = getOcitaByDia(nDia);
}

QDate TCalendarCitas::diaSeleccionado() const
{
    // Cells outside the month count as no day, so clicking one leaves the day list empty.
    if (nCitaSel < 0 || nCitaSel >= aOcitas.size() || aOcitas.at(nCitaSel).isEmpty())
        return {};
    return aOcitas.at(nCitaSel).fecha;
}

QString TCalendarCitas::cabeceraDia() const
{
    return FLETRAS(diaSeleccionado());
}

void TCalendarCitas::onChangeMes(int nMes)
{
    // The year is kept and the day selection is lost, so refreshCitasDia clears the day list.
    creaMes(nMes, anio);
    refreshCitasDia();
}

void TCalendarCitas::onChangeAnio(int nAnio)
{
    creaMes(mes, nAnio);
    refreshCitasDia();
}

void TCalendarCitas::setHoy()
{
    const QDate d = TReloj::hoy();
    creaMes(d.month(), d.year());
    setPosCalendar(d.day());
    refreshCitasDia();
}

void TCalendarCitas::refreshAllandPosDay(int nDia)
{
    // The day is read before creaMes, which clears the selection. nDia wins when it is positive;
    // otherwise the previous day is re-selected, and 0 means none.
    const QDate d = diaSeleccionado();
    const int nPos = nDia > 0 ? nDia : (d.isValid() ? d.day() : 0);
    creaMes(mes, anio);
    setPosCalendar(nPos);
    refreshCitasDia();
}

void TCalendarCitas::onClickBrw(int nFila, int nCol)
{
    // Row and column count from 1. For example, row 2, column 3 gives index 7 + 2 = 9. A position
    // outside 6×7 clears the selection.
    const int n = (nFila - 1) * COLUMNAS + (nCol - 1);
    nCitaSel = nFila >= 1 && nFila <= FILAS && nCol >= 1 && nCol <= COLUMNAS ? n : -1;
    refreshCitasDia();
}

QString TCalendarCitas::getCentro() const
{
    // The item "001 - name" yields the code "001".
    return cItemCentro.left(3).trimmed();
}

QString TCalendarCitas::getProfesional() const
{
    // For an item "007 First Last", this yields "007", and getNombreProfesional yields "First
    // Last". The empty item yields an empty code.
    return cItemProfesional.trimmed().section(u' ', 0, 0);
}

QString TCalendarCitas::getNombreProfesional() const
{
    const QString c = cItemProfesional.trimmed();
    const qsizetype n = c.indexOf(u' ');
    return n < 0 ? QString() : c.mid(n + 1).trimmed();
}

void TCalendarCitas::setCentro(const QString& cItem)
{
    cItemCentro = cItem;
    // Changing the centre or professional changes the counts, so the whole month is rebuilt on the
    // same day.
    refreshAllandPosDay();
}

void TCalendarCitas::setProfesional(const QString& cItem)
{
    cItemProfesional = cItem;
    refreshAllandPosDay();
}

void TCalendarCitas::filtraSoloProfesionales(bool l)
{
    // This only touches the day list. The month counts still follow the chosen professional.
    lSoloProfesionales = l;
    refreshCitasDia();
}

void TCalendarCitas::refreshCitasDia()
{
    // The list, its bands and the row selection are cleared first, so with no day selected
    // everything stays empty.
    oCitasDia = {};
    aNumYcolorFILAcitas.clear();
    nFilaCitaSel = -1;
    const QDate d = diaSeleccionado();
    if (!d.isValid())
        return;
    WAITON(MSG_BUSCANDO_CITAS, TIT_ESPERE);
    // Appointments of a deleted diagnosis are listed too, as the month counts them.
    QString cSql = QStringLiteral(
        "SELECT a.id, a.centro, a.fecha, a.hora, a.codigodiag, a.descdiag, a.codigopac, "
        "coalesce(b.nombrepac, a.nombrepac) AS nombrepac, a.codigoprof, a.nombreprof, a.horallegada, a.horaentrada, "
        "a.horasalida, coalesce(a.isanulada, false) AS isanulada "
        "FROM cita AS a LEFT JOIN diagnostico AS b ON a.codigodiag = b.codigodiag "
        "WHERE a.fecha = $1 AND a.centro = $2");
    QList<TValor> aParams{TValor(d), TValor(getCentro())};
    // The filter for rows with any professional takes precedence over a chosen professional. When
    // it is on, $3 is not used.
    if (lSoloProfesionales) {
        cSql += QStringLiteral(" AND coalesce(btrim(a.codigoprof), '') <> ''");
    } else if (!getProfesional().isEmpty()) {
        aParams << TValor(getProfesional());
        cSql += QStringLiteral(" AND a.codigoprof = $3");
    }
    cSql += QStringLiteral(" ORDER BY a.fecha, a.hora ASC, a.id");
    oCitasDia = CONSULTACLINICA(oCon, cSql, aParams);
    WAITOFF();
    QStringList aHoras;
    for (int i = 0; i < oCitasDia.nFilas(); ++i)
        aHoras << oCitasDia.valor(i, QStringLiteral("hora")).toTexto();
    // The bands use the rows' times in the same order as the query, sorted by time and then id.
    aNumYcolorFILAcitas = setNumYcolorFILAcita(aHoras, nMinutosTramoColor, cColorTramo1, cColorTramo2);
    // The first row is selected, so the row actions have a target without a click.
    if (oCitasDia.nFilas() > 0)
        nFilaCitaSel = 0;
}

QList<TFilaHorario> TCalendarCitas::setNumYcolorFILAcita(const QStringList& aHoras, int nMinutosTramo,
                                                         unsigned nColor1, unsigned nColor2)
{
    QList<TFilaHorario> a;
    QString cTramoAnt;
    bool lPrimerColor = false;
    int nPos = 0;
    for (int i = 0; i < aHoras.size(); ++i) {
        const QString c = aHoras.at(i).trimmed();
        bool lOk = false;
        // Minutes are the two characters after "HH:". With the default threshold of 29, "09:15"
        // falls in band "0900" and "09:45" in "0930". Text that does not parse is its own band.
        const int nMin = c.mid(3, 2).toInt(&lOk);
        const QString cTramo =
            lOk && c.size() >= 5 ? c.left(2) + (nMin <= nMinutosTramo ? QStringLiteral("00") : QStringLiteral("30")) : c;
        // Times "09:00", "09:15", "09:40", "10:05" give positions 1, 2, 1, 1 and colours 1, 1, 2,
        // 1. The first row always flips to colour 1.
        if (i == 0 || cTramo != cTramoAnt) {
            lPrimerColor = !lPrimerColor;
            nPos = 1;
        } else {
            ++nPos;
        }
        cTramoAnt = cTramo;
        a << TFilaHorario{nPos, lPrimerColor ? nColor1 : nColor2, i + 1};
    }
    return a;
}

long long TCalendarCitas::getIdCitaSelecBrw() const
{
    // The id of the selected row of the day list, read as a number.
    return valorFila(QStringLiteral("id")).toDecimal().toLongLong();
}

TValor TCalendarCitas::valorFila(const QString& cCampo) const
{
    return oCitasDia.valor(nFilaCitaSel, cCampo);
}

void TCalendarCitas::setValorFila(const QString& cCampo, const TValor& v)
{
    oCitasDia.setValor(nFilaCitaSel, cCampo, v);
}

bool TCalendarCitas::filaSeleccionada(int* nFila)
{
    // Fails with an alert when the day list has no selected row. Otherwise it optionally reports
    // that row's index.
    if (nFilaCitaSel < 0 || nFilaCitaSel >= oCitasDia.nFilas()) {
        MSGALERT(MSG_SELECCIONE_CITA, TIT_ATENCION);
        return false;
    }
    if (nFila)
        *nFila = nFilaCitaSel;
    return true;
}

QString TCalendarCitas::textoHora(int nHora, int nMinuto)
{
    // An out-of-range part becomes 0. For example, (9, 5) gives "09:05" and (25, 70) gives
    // "00:00".
    if (nHora < 0 || nHora > 23)
        nHora = 0;
    if (nMinuto < 0 || nMinuto > 59)
        nMinuto = 0;
    return QStringLiteral("%1:%2").arg(nHora, 2, 10, QChar(u'0')).arg(nMinuto, 2, 10, QChar(u'0'));
}

QString TCalendarCitas::getHoraPaciente(const QString& cCabecera)
{
    // The dialog starts at the current hour and minute. A result other than 1 means it was
    // cancelled, and this returns "".
    const QTime t = TReloj::ahora().time();
    QVariantMap d{{QStringLiteral("titulo"), TITULO_PIDE_HORA},
                  {QStringLiteral("cabecera"), cCabecera},
                  {QStringLiteral("hora"), t.hour()},
                  {QStringLiteral("minuto"), t.minute()}};
    if (UI().dialogo(QStringLiteral("TFormPideHora"), d) != 1)
        return QString();
    return textoHora(d.value(QStringLiteral("hora")).toInt(), d.value(QStringLiteral("minuto")).toInt());
}

bool TCalendarCitas::darCita()
{
    // Giving appointments needs diagnosis mode and a letter other than "C" or "M".
    if (nTipoCalendario != ALTACITA || !permite(BTN_DAR))
        return false;
    const QDate dFecha = diaSeleccionado();
    if (!dFecha.isValid()) {
        MSGALERT(MSG_SELECCIONE_FECHA, TIT_ATENCION);
        return false;
    }
    const TFilasClinica g = CONSULTACLINICA(
        oCon,
        QStringLiteral("SELECT codigodiag, descdiag, codigopac, nombrepac, codigotrat, desctrat, codigocomp, "
                       "nombrecomp, coalesce(isunidadtrafico, false), coalesce(preciodiag, 0) FROM diagnostico "
                       "WHERE codigodiag = $1"),
        {TValor(cCodigoDiag)});
    if (g.nFilas() == 0) {
        MSGALERT(MSG_SELECCIONE_DIAGNOSTICO, TIT_ATENCION_INVERTIDA);
        return false;
    }
    // Trimmed text of column n of the diagnosis row, in SELECT order: 0 code, 1 description, 2
    // patient code, 3 patient name, 4 treatment code, 5 treatment description, 6 company code, 7
    // company name.
    auto t = [&](int n) { return g.aFilas.at(0).value(n).toTexto().trimmed(); };
    const bool lTrafico = g.aFilas.at(0).value(8).toLogico();
    const TDecimal nPrecio = g.aFilas.at(0).value(9).toDecimal();
    // The dialog shows the diagnosis data and starts at 09:00. An empty company code shows as
    // private.
    QVariantMap d{
        {QStringLiteral("titulo"), TITULO_DAR_CITA},
        {QStringLiteral("paciente"), t(2) + QStringLiteral(" - ") + t(3)},
        {QStringLiteral("diagnostico"), TXT_DIAGNOSTICO + t(0) + QStringLiteral(" - ") + t(1)},
        {QStringLiteral("tratamiento"), TXT_TRATAMIENTO + t(4) + QStringLiteral(" - ") + t(5)},
        {QStringLiteral("compania"), t(6).isEmpty() ? TXT_PRIVADO : TXT_COMPANIA + t(7)},
        {QStringLiteral("trafico"), lTrafico ? TXT_UNIDAD_TRAFICO : QString()},
        {QStringLiteral("precio"), TXT_PRECIO_CONSULTA + TRANSFORMNUM(nPrecio, QStringLiteral("99999.99")).trimmed()},
        {QStringLiteral("hora"), 9},
        {QStringLiteral("minuto"), 0},
    };
    if (UI().dialogo(QStringLiteral("TFormDarCita"), d) != 1)
        return false;
    // The new row copies the diagnosis fields. Its three times are all $17, and the professional's
    // name is left empty when no professional is chosen.
    const QString cHora = textoHora(d.value(QStringLiteral("hora")).toInt(), d.value(QStringLiteral("minuto")).toInt());
    const QString cProf = getProfesional();
    const bool lOk = oCon->exec(
        QStringLiteral("INSERT INTO cita (centro, codigodiag, descdiag, codigopac, nombrepac, codigotrat, desctrat, "
                       "isunidadtrafico, codigocomp, nombrecomp, preciosesion, fechaalta, fecha, hora, codigoprof, "
                       "nombreprof, isanulada, descanulacion, horallegada, horaentrada, horasalida) "
                       "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, false, '', $17, "
                       "$17, $17)"),
        {TValor(getCentro()), TValor(t(0)), TValor(t(1)), TValor(t(2)), TValor(t(3)), TValor(t(4)), TValor(t(5)),
         TValor(lTrafico), TValor(t(6)), TValor(t(7)), TValor(nPrecio), TValor(TReloj::hoy()), TValor(dFecha),
         TValor(cHora), TValor(cProf), TValor(cProf.isEmpty() ? QString() : getNombreProfesional()), TValor(BLANCO)});
    // The month is rebuilt on the same day, whether or not the insert succeeded, so the new count
    // and row appear.
    refreshAllandPosDay(dFecha.day());
    return lOk;
}

bool TCalendarCitas::delCita()
{
    // Deleting needs diagnosis mode and a letter other than "C" or "N".
    if (nTipoCalendario != ALTACITA || !permite(BTN_ELIMINAR))
        return false;
    int nFila = 0;
    if (!filaSeleccionada(&nFila))
        return false;
    const long long nId = getIdCitaSelecBrw();
    const QString cDiagFila = valorFila(QStringLiteral("codigodiag")).toTexto().trimmed();
    const QString cDiagnostico = cDiagFila + QStringLiteral(" - ") + valorFila(QStringLiteral("descdiag")).toTexto().trimmed();
    // Only appointments of this calendar's own diagnosis may be deleted. The day list shows every
    // diagnosis.
    if (cDiagFila != cCodigoDiag) {
        MSGALERT(MSG_CITA_OTRO_DIAGNOSTICO + cDiagnostico, TIT_ATENCION);
        return false;
    }
    // An appointment whose patient has already arrived is refused before the confirmation.
    if (!vacia(valorFila(QStringLiteral("horallegada")))) {
        MSGALERT(MSG_CITA_RECIBIDA + CRLF + TXT_DIAGNOSTICO + cDiagnostico, TIT_ATENCION);
        return false;
    }
    if (!MSGNOYES(MSG_ELIMINAR_CITA.arg(nId) + CRLF + TXT_DIAGNOSTICO + cDiagnostico, TIT_DECIDA))
        return false;
    // The arrival is checked again by the statement: another terminal may have checked the patient in.
    const bool lOk = oCon->exec(QStringLiteral("DELETE FROM cita WHERE id = $1 AND codigodiag = $2 AND "
                                               "coalesce(btrim(horallegada), '') = ''"),
                                {TValor(nId), TValor(cCodigoDiag)});
    // The result is whether the statement ran. The list is reloaded either way, so a row the WHERE
    // kept stays visible.
    refreshAllandPosDay();
    return lOk;
}

bool TCalendarCitas::cancelCita()
{
    // Cancelling needs the plain calendar mode and a letter other than "C" or "N".
    if (nTipoCalendario != CALENDARIO || !permite(BTN_CANCELAR))
        return false;
    if (!filaSeleccionada(nullptr))
        return false;
    const long long nId = getIdCitaSelecBrw();
    QVariantMap d{
        {QStringLiteral("titulo"), TITULO_CANCELAR_CITA.arg(valorFila(QStringLiteral("centro")).toTexto().trimmed(),
                                                            DTOC(valorFila(QStringLiteral("fecha")).toFecha()))
                                       .arg(nId)},
        {QStringLiteral("paciente"), valorFila(QStringLiteral("codigopac")).toTexto().trimmed() + QStringLiteral(" - ") +
                                         valorFila(QStringLiteral("nombrepac")).toTexto().trimmed()},
        {QStringLiteral("diagnostico"), TXT_DIAGNOSTICO + valorFila(QStringLiteral("codigodiag")).toTexto().trimmed() +
                                            QStringLiteral(" - ") + valorFila(QStringLiteral("descdiag")).toTexto().trimmed()},
        {QStringLiteral("hora"), valorFila(QStringLiteral("hora")).toTexto().trimmed()},
        {QStringLiteral("motivo"), QString()},
    };
    if (UI().dialogo(QStringLiteral("TFormCancelCita"), d) != 1)
        return false;
    // The reason is trimmed and cut to 40 characters.
    const QString cMotivo = d.value(QStringLiteral("motivo")).toString().trimmed().left(40);
    TQuery q(oCon);
    const bool lOk = q.Query(QStringLiteral("UPDATE cita SET isanulada = true, fechaanulacion = $1, descanulacion = $2 "
                                            "WHERE id = $3"),
                             {TValor(TReloj::hoy()), TValor(cMotivo), TValor(nId)});
    // On success only the local row is marked cancelled, without reloading the list. True requires
    // a row to have actually changed.
    if (lOk && q.nRowsAffected() > 0)
        setValorFila(QStringLiteral("isanulada"), TValor(true));
    return lOk && q.nRowsAffected() > 0;
}

bool TCalendarCitas::llegada(const QString& cHoraDada, bool lForzar)
{
    // Recording an arrival needs reception mode and a letter other than "C" or "N".
    if (nTipoCalendario != RECEPCION || !permite(BTN_LLEGADA))
        return false;
    if (!filaSeleccionada(nullptr))
        return false;
    // The waiting room's rules of the attendance steps.
    if (const QString c = TMantSalaEspera::motivoPaso(TMantSalaEspera::LLEGADA, valorFila(QStringLiteral("horallegada")),
                                                      valorFila(QStringLiteral("horaentrada")),
                                                      valorFila(QStringLiteral("horasalida")), lForzar);
        !c.isEmpty()) {
        MSGSTOP(c, TIT_ERROR);
        return false;
    }
    // A given time is used as is. Otherwise the time dialog asks for one, and cancelling it stops
    // here.
    const QString cHora = cHoraDada.trimmed().isEmpty() ? getHoraPaciente(TXT_HORA_LLEGADA) : cHoraDada.trimmed();
    if (cHora.isEmpty())
        return false;
    TQuery q(oCon);
    // Another terminal may have checked the patient in meanwhile.
    const bool lOk = q.Query(QStringLiteral("UPDATE cita SET horallegada = $1 WHERE id = $2 AND ($3 OR "
                                            "coalesce(btrim(horallegada), '') = '')"),
                             {TValor(cHora), TValor(getIdCitaSelecBrw()), TValor(lForzar)});
    if (!lOk || q.nRowsAffected() == 0) {
        if (lOk)
            MSGSTOP(MSG_SUSTITUIR_LLEGADA, TIT_ERROR);
        return false;
    }
    // The local row is patched, so the list updates without a query.
    setValorFila(QStringLiteral("horallegada"), TValor(cHora));
    return true;
}

bool TCalendarCitas::delLlegada()
{
    if (nTipoCalendario != RECEPCION || !permite(BTN_ANULA_LLEGADA))
        return false;
    if (!filaSeleccionada(nullptr))
        return false;
    // TMantSalaEspera decides from the three times whether the arrival may be undone.
    if (const QString c = TMantSalaEspera::motivoAnular(TMantSalaEspera::LLEGADA,
                                                        valorFila(QStringLiteral("horallegada")),
                                                        valorFila(QStringLiteral("horaentrada")),
                                                        valorFila(QStringLiteral("horasalida")));
        !c.isEmpty()) {
        MSGSTOP(c, TIT_ERROR);
        return false;
    }
    const QString cHora = valorFila(QStringLiteral("horallegada")).toTexto().trimmed();
    // There is nothing to undo when no arrival is recorded.
    if (cHora.isEmpty())
        return false;
    if (!MSGNOYES(MSG_ELIMINAR_LLEGADA.arg(cHora), TIT_DECIDA))
        return false;
    TQuery q(oCon);
    // The statement also requires blank entry and exit times. If either was recorded meanwhile, no
    // row changes and the user is told.
    const bool lOk = q.Query(QStringLiteral("UPDATE cita SET horallegada = $1 WHERE id = $2 AND "
                                            "coalesce(btrim(horaentrada), '') = '' AND "
                                            "coalesce(btrim(horasalida), '') = ''"),
                             {TValor(BLANCO), TValor(getIdCitaSelecBrw())});
    if (!lOk || q.nRowsAffected() == 0) {
        if (lOk)
            MSGSTOP(MSG_ANULAR_LLEGADA_ENTRADA, TIT_ERROR);
        return false;
    }
    setValorFila(QStringLiteral("horallegada"), TValor(BLANCO));
    return true;
}

bool TCalendarCitas::informeCitasCalendario()
{
    const QDate d = diaSeleccionado();
    if (!d.isValid()) {
        MSGALERT(MSG_SELECCIONE_FECHA, TIT_ATENCION);
        return false;
    }
    const QString cProf = getProfesional();
    // Parameters 1-2 and 5-6 are the selected day and the centre, each given twice. Parameters 3-4
    // are the professional's code twice. With no professional they span from empty text to
    // "zzzzzzzzz".
    TInformeSQL oInf(INFORME_CITASPROF, nullptr,
                     {{1, TValor(d)},
                      {2, TValor(d)},
                      {3, TValor(cProf)},
                      {4, TValor(cProf.isEmpty() ? QStringLiteral("zzzzzzzzz") : cProf)},
                      {5, TValor(getCentro())},
                      {6, TValor(getCentro())}});
    // The report goes to the current printer, and the return value says whether it was printed.
    oInf.run({}, IMPRESORAACTUAL());
    return oInf.isImpreso();
}
