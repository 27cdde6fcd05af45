/*
 * Runs the hand-entry form for journal entries by overriding the hooks of the TMantDoc document
 * controller. create attaches the grid's account and concept validators and its edit, delete and
 * row-change callbacks. OnSkip reloads the grid from apunte whenever the header moves to another
 * record, while the header callbacks keep the year, type and number consistent with each other.
 * Numbers come from TNumerador over serieNumeros, keyed by year and type, and existeNumero checks
 * a typed number against the other stored entries. Every grid change passes through recalcTotales,
 * which then calls refrescar for the view hook. cerrado blocks editing, deleting and saving in a
 * year that holds a closing entry.
 */
#include "accounting/TMantDiarioAsientos.h"

#include "accounting/TContaPGC.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMarrayDataSet.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

namespace {

// Column names shared by the asiento header and the apunte lines. kNombre is the account name that
// lineasAsiento brings in from cuentas through its join, not a column of apunte.
const QString kEjercicio = QStringLiteral("ejercicio");
const QString kTipo = QStringLiteral("tipoasi");
const QString kNasi = QStringLiteral("nasi");
const QString kFecha = QStringLiteral("fasi");
const QString kDebe = QStringLiteral("impd");
const QString kHaber = QStringLiteral("imph");
const QString kCuenta = QStringLiteral("cconta");
const QString kConcepto = QStringLiteral("concepto");
const QString kNombre = QStringLiteral("desconta");

// A copy of the shell's company data, or a default-built one when oP or its oDatosEmp is null, so
// create never dereferences a null pointer.
TDatosemp datosEmpresa()
{
    return oP && oP->oDatosEmp ? *oP->oDatosEmp : TDatosemp();
}

} // namespace

TMantDiarioAsientos::TMantDiarioAsientos(TFormDoc* oForm_) : TMantDoc(oForm_)
{
    lGeneraVtos = false;
}

TMantDiarioAsientos::~TMantDiarioAsientos() = default;

TDefDoc TMantDiarioAsientos::defDoc() const
{
    // An entry is numbered per fiscal year and type: the year stands in the series' place.
    TDefDoc d = TDefDoc::de(QStringLiteral("asiento"), kEjercicio, kNasi, QStringLiteral("napu, id"), FICHERO);
    // Header and line rows both store the entry type in tipoasi, so the same field serves as the
    // type field on each side.
    d.cCampoTipo = d.cTipoDetalle = kTipo;
    return d;
}

TSerieNumeros TMantDiarioAsientos::serieNumeros() const
{
    // The same series (and so the same lock) as the automatic postings.
    TSerieNumeros s;
    s.cTabla = QStringLiteral("asiento");
    s.cCampo = kNasi;
    // The key is the trimmed year and type of the current header, so each year and type pair has
    // its own sequence: type 1 and type 3 of the same year count separately.
    s.aClave = {{kEjercicio, TValor(cab(kEjercicio).toTexto().trimmed())},
                {kTipo, TValor(cab(kTipo).toTexto().trimmed())}};
    // Highest number handed out; validNumAsi also refuses anything above this value.
    s.nMaximo = 999998;
    return s;
}

QStringList TMantDiarioAsientos::cargosLineas()
{
    // The account name comes first, then the apunte fields that a line edits.
    return {kNombre, kCuenta, kConcepto, kDebe, kHaber};
}

void TMantDiarioAsientos::create()
{
    TMantDoc::create();
    // Without a connection oConta_ stays null, and validCC and saldoCuenta then return early.
    if (TPGconnection* c = conexion())
        oConta_ = std::make_unique<TConta>(c, datosEmpresa());
    TZorvLineas* g = oForm->oLineas;
    // A form without a line grid gets no line hooks; the header still works.
    if (!g)
        return;
    // The grid calls these by name with the column and the typed value, and each validator may
    // rewrite that value in place before it is stored.
    g->setMetodo(QStringLiteral("validCC"), [this](TColLineas& c, TValor& v) { return validCC(&c, v); });
    g->setMetodo(QStringLiteral("validConcepto"), [this](TColLineas& c, TValor& v) { return validConcepto(&c, v); });
    // Typing a debit clears the credit of the line, and the reverse, even
    // when what is typed is 0: a line is on one side only. A cancelled or
    // refused edit leaves the line as it was.
    g->bPostModiLinea = [this](TZorvLineas& l, const QString& cCampo, const TValor&) {
        // Column names are compared in lower case, so a hook that reports the name in upper case
        // still clears the other side.
        const QString c = cCampo.toLower();
        if (l.lEdicionAceptada && c == kDebe)
            l.set(kHaber, TValor(TDecimal(0)));
        else if (l.lEdicionAceptada && c == kHaber)
            l.set(kDebe, TValor(TDecimal(0)));
        // Totals are recomputed after every edit, whether it was accepted or not.
        recalcTotales();
        return true;
    };
    // A deleted line drops out of the header sums at once.
    g->bPostDelLinea = [this](TZorvLineas&) {
        recalcTotales();
        return true;
    };
    // Moving to another row refreshes the view so it follows the current line.
    g->bSaltaFila = [this](TZorvLineas&, bool, const QString&) {
        refrescar();
        return true;
    };
}

// ------------------------------------------------------------------ loading

QList<TFila> TMantDiarioAsientos::lineasAsiento(const QString& cEjercicio, const QString& cTipo, qint64 nAsiento)
{
    QList<TFila> a;
    TPGconnection* oCon = conexion();
    TZorvLineas* g = oForm->oLineas;
    // An empty list when there is no connection or grid, or for a number below 1, such as a new
    // header not yet numbered.
    if (!oCon || !g || nAsiento <= 0)
        return a;
    TQuery q(oCon);
    // Year, type and number are bound as $1 to $3. The LEFT JOIN keeps lines whose account is
    // missing from cuentas, giving them a null name, and ordering by napu then id keeps line order
    // stable.
    if (!q.Query(QStringLiteral("SELECT a.*, b.desconta FROM apunte AS a LEFT JOIN cuentas AS b ON a.cconta = b.cconta "
                                "WHERE a.ejercicio = $1 AND a.tipoasi = $2 AND a.nasi = $3 ORDER BY a.napu, a.id"),
                 {cEjercicio, cTipo, TValor(nAsiento)}))
        return a;
    // Each row starts as the grid's blank row, so grid columns that the query does not return keep
    // their defaults.
    const TFila oBlanco = g->blank();
    for (int i = 0; i < q.nRows(); ++i) {
        TFila f = oBlanco;
        for (int c = 0; c < q.aStruct().size(); ++c) {
            // Query columns are matched to grid columns by name. A column the grid lacks (nCampo
            // below 0), or one past the row's size, is dropped.
            const int n = g->nCampo(q.aStruct()[c].cNombre);
            if (n >= 0 && n < f.size())
                f[n] = q.valor(i, c);
        }
        a << f;
    }
    return a;
}

bool TMantDiarioAsientos::OnSkip()
{
    // The header has moved to another record: the grid takes that entry's lines and is marked
    // unmodified, so the load is not taken for an edit.
    if (TZorvLineas* g = oForm->oLineas) {
        g->setFilas(lineasAsiento(cab(kEjercicio).toTexto().trimmed(), cab(kTipo).toTexto().trimmed(),
                                  cab(kNasi).toDecimal().toLongLong()));
        g->refrescado();
        g->setModified(false);
        if (!g->isEnabled())
            g->saltaFila();
    }
    refrescar();
    return true;
}

void TMantDiarioAsientos::refrescar()
{
    // The view hook is optional; without it, refreshing does nothing.
    if (bRefrescar)
        bRefrescar();
}

// ------------------------------------------------------------------ header

qint64 TMantDiarioAsientos::calcSigNumAsiento()
{
    TNumerador n(conexion(), serieNumeros());
    const qint64 k = n.siguiente();
    // Any result below 1 becomes 1, so a header is never numbered 0 or negative.
    return k > 0 ? k : 1;
}

bool TMantDiarioAsientos::onPostNew()
{
    // A new entry gets type 1, today's date and the year derived from it, empty document and
    // origin fields, and zero totals.
    const QDate d = TReloj::hoy();
    setCab(kTipo, TValor(QStringLiteral("1")));
    setCab(kFecha, TValor(d));
    setCab(kEjercicio, TValor(ejercicioDe(d)));
    setCab(QStringLiteral("docasi"), TValor(QString()));
    setCab(QStringLiteral("vieneasi"), TValor(QString()));
    setCab(QStringLiteral("tdebeasi"), TValor(TDecimal(0)));
    setCab(QStringLiteral("thabeasi"), TValor(TDecimal(0)));
    // Numbered last, because serieNumeros reads the year and type set just above; numbering
    // earlier would use the previous header's series.
    setCab(kNasi, TValor(calcSigNumAsiento()));
    refrescar();
    return true;
}

void TMantDiarioAsientos::cambioTipo()
{
    TMySQLdataset* c = oSQLcab();
    // Only while the header is being edited or added; browsing never renumbers.
    if (!c || !(c->lEdit || c->lAppend))
        return;
    // Any change of type renumbers, even a change back to the stored entry's original type.
    setCab(kNasi, TValor(calcSigNumAsiento()));
}

bool TMantDiarioAsientos::existeNumero(const QString& cEjercicio, const QString& cTipo, qint64 nAsiento)
{
    TMySQLdataset* c = oSQLcab();
    TQuery q(conexion());
    // The entry being changed does not count against itself.
    const qint64 nId = c && !c->lAppend ? c->Recno() : 0;
    // True only when the query runs and finds a row; a failed query reads as a free number.
    return q.Query(QStringLiteral("SELECT 1 FROM asiento WHERE ejercicio = $1 AND tipoasi = $2 AND nasi = $3 AND "
                                  "id <> $4 LIMIT 1"),
                   {cEjercicio, cTipo, TValor(nAsiento), TValor(nId)}) &&
           q.nRows() > 0;
}

bool TMantDiarioAsientos::onExitFechaAsiento()
{
    TMySQLdataset* c = oSQLcab();
    if (!c || !(c->lEdit || c->lAppend))
        return true;
    const QDate d = cab(kFecha).toFecha();
    // An invalid date refuses the exit and keeps the focus in the field.
    if (!d.isValid())
        return false;
    const QString cNuevo = ejercicioDe(d);
    const QString cAhora = cab(kEjercicio).toTexto().trimmed();
    // A new entry is asked about a date out of the company's year; a stored
    // one only when its date moves it to another year.
    const bool lPreguntar = c->lAppend ? cNuevo != conta().ejercicioEmpresa
                                       : cNuevo != cAhora && cNuevo != conta().ejercicioEmpresa;
    if (lPreguntar && !MSGYESNO(MSG_FUERA_EJERCICIO, TIT_DECIDA))
        return false;
    // The year is rewritten when it changes, and always for a new entry. A new entry is always
    // renumbered; a stored one only when its number is already taken in the new year.
    if (cNuevo != cAhora || c->lAppend) {
        setCab(kEjercicio, TValor(cNuevo));
        // A header and its lines always carry the year of their date.
        if (c->lAppend || existeNumero(cNuevo, cab(kTipo).toTexto().trimmed(), cab(kNasi).toDecimal().toLongLong()))
            setCab(kNasi, TValor(calcSigNumAsiento()));
    }
    return true;
}

bool TMantDiarioAsientos::validNumAsi()
{
    TMySQLdataset* c = oSQLcab();
    if (!c || !(c->lEdit || c->lAppend))
        return true;
    const qint64 n = cab(kNasi).toDecimal().toLongLong();
    // Out of range: the number is reset to 1 and the field refuses to be left.
    if (n < 1 || n > 999998) {
        setCab(kNasi, TValor(1));
        return false;
    }
    const QDate d = cab(kFecha).toFecha();
    // The year is re-derived from the date first, so the duplicate check uses the year the entry
    // will be saved with.
    if (d.isValid())
        setCab(kEjercicio, TValor(ejercicioDe(d)));
    // A taken number shows a warning and is replaced by the next free one, but leaving the field
    // is still allowed.
    if (existeNumero(cab(kEjercicio).toTexto().trimmed(), cab(kTipo).toTexto().trimmed(), n)) {
        MSGSTOP(MSG_NUMERO_EXISTE, TITULO_ATENCION);
        setCab(kNasi, TValor(calcSigNumAsiento()));
    }
    return true;
}

// ------------------------------------------------------------------ lines

bool TMantDiarioAsientos::validCC(TColLineas* /*oCol*/, TValor& uCuenta)
{
    TZorvLineas* g = oForm->oLineas;
    // Without a grid or a TConta, the account is refused.
    if (!g || !oConta_)
        return false;
    const int nNivel = conta().p_nivelc;
    // The typed code is expanded to the ledger level nNivel before any lookup.
    const QString c = TContaPGC::checkPunto(uCuenta.toTexto().trimmed(), nNivel);
    bool lNumero = false;
    const qint64 n = c.toLongLong(&lNumero);
    std::optional<QString> cNombre;
    // A direct lookup happens only when the expanded code is all digits, non-zero, exactly nNivel
    // long and starts with 1 to 7. With nNivel 8, "43000001" is looked up, while a code starting
    // with 8 or a six-digit code goes to the picker.
    if (lNumero && n != 0 && c.size() == nNivel && c.at(0) >= u'1' && c.at(0) <= u'7')
        cNombre = conta().pgc().nombreGrabado(c);
    QString cElegida = c;
    if (!cNombre) {
        // The picker is seeded with the text as typed, not the expanded code. Any dialog result
        // other than 1 counts as a cancel.
        QVariantMap d{{QStringLiteral("busca"), uCuenta.toTexto().trimmed()}};
        if (UI().dialogo(DLG_ELEGIR_CUENTA, d) != 1)
            return false;
        cElegida = d.value(QStringLiteral("cuenta")).toString().trimmed();
        cNombre = conta().pgc().nombreGrabado(cElegida);
        // An empty choice, or one with no stored name, is refused and the cell is left as typed.
        if (cElegida.isEmpty() || !cNombre)
            return false;
    }
    // The cell takes the accepted code, and the line's name column takes its stored name.
    uCuenta = TValor(cElegida);
    g->set(kNombre, TValor(*cNombre));
    refrescar();
    return true;
}

bool TMantDiarioAsientos::validConcepto(TColLineas* /*oCol*/, TValor& uConcepto)
{
    TZorvLineas* g = oForm->oLineas;
    // Applies only from row 2 on, since rows are 1-based and row 1 has nothing to copy. A blank
    // concept on row 3 takes row 2's text.
    if (g && uConcepto.toTexto().trimmed().isEmpty() && g->recno() > 1)
        uConcepto = TValor(g->getValueColByFila(kConcepto, g->recno() - 1).toTexto());
    return true;
}

bool TMantDiarioAsientos::isLineaVacia(const TZorvLineas& g, int nFila) const
{
    // A row is empty only when both account and concept are blank and both amounts are zero. The
    // save checks and the rounded totals skip such rows.
    auto celda = [&](const QString& c) { return g.celda(nFila, g.nCampo(c)); };
    return celda(kCuenta).toTexto().trimmed().isEmpty() && celda(kConcepto).toTexto().trimmed().isEmpty() &&
           celda(kDebe).toDecimal().isZero() && celda(kHaber).toDecimal().isZero();
}

TDecimal TMantDiarioAsientos::totalDebe() const
{
    return cab(QStringLiteral("tdebeasi")).toDecimal();
}

TDecimal TMantDiarioAsientos::totalHaber() const
{
    return cab(QStringLiteral("thabeasi")).toDecimal();
}

bool TMantDiarioAsientos::isCuadrado() const
{
    // Both totals are rounded to the company's decimals before comparing, so with 2 decimals,
    // 100.004 against 100.001 counts as balanced.
    const int nDec = EMPRESADOC().nRound;
    return totalDebe().round(nDec) == totalHaber().round(nDec);
}

void TMantDiarioAsientos::recalcTotales()
{
    TZorvLineas* g = oForm->oLineas;
    TMySQLdataset* c = oSQLcab();
    if (!g || !c)
        return;
    // Outside editing, the stored totals are kept and only the view refreshes.
    if (c->lEdit || c->lAppend) {
        setCab(QStringLiteral("tdebeasi"), TValor(g->sumField(kDebe)));
        setCab(QStringLiteral("thabeasi"), TValor(g->sumField(kHaber)));
    }
    refrescar();
}

QString TMantDiarioAsientos::textoCuadre(const TDecimal& nDebe, const TDecimal& nHaber, int nDecimales)
{
    // With 150 debit and 100 credit at 2 decimals, the result is "Descuadre " followed by 50
    // formatted by the picture and trimmed. The difference is negative when credit is larger.
    if (nDebe.round(nDecimales) == nHaber.round(nDecimales))
        return TEXTO_CUADRADO;
    return TEXTO_DESCUADRE + TRANSFORMNUM(nDebe - nHaber, QStringLiteral("999,999,999.99")).trimmed();
}

TSaldoCuentaAsiento TMantDiarioAsientos::saldoCuenta(const QString& cCuenta)
{
    TSaldoCuentaAsiento s;
    s.cCuenta = cCuenta.trimmed();
    // A blank account, or no TConta, returns only the trimmed code with an empty name and default
    // amounts.
    if (s.cCuenta.isEmpty() || !oConta_)
        return s;
    s.cNombre = conta().getDesconta(s.cCuenta);
    std::unique_ptr<TMarrayDataSet> m = conta().pgc().getSaldoCuenta(s.cCuenta, conta().ejercicioEmpresa);
    // Only the first row of the result is read; with no rows, the amounts keep their defaults.
    if (m && m->RecCount() > 0) {
        m->goTo(1);
        s.nDebe = m->fieldGetByName(QStringLiteral("tdebe")).toDecimal();
        s.nHaber = m->fieldGetByName(QStringLiteral("thaber")).toDecimal();
        s.nSaldo = m->fieldGetByName(QStringLiteral("tsaldo")).toDecimal();
    }
    return s;
}

// ------------------------------------------------------------------ save and delete

bool TMantDiarioAsientos::cerrado(const QString& cEjercicio, const QString& cTipo)
{
    // The closing entry itself is never blocked, so it can still be edited or deleted.
    if (cTipo == TConta::TIPO_CIERRE)
        return false;
    TQuery q(conexion());
    // Any TIPO_CIERRE entry in the year closes that year for every other type.
    return q.Query(QStringLiteral("SELECT 1 FROM asiento WHERE ejercicio = $1 AND tipoasi = $2 LIMIT 1"),
                   {cEjercicio, TConta::TIPO_CIERRE}) &&
           q.nRows() > 0;
}

bool TMantDiarioAsientos::onPreEdit()
{
    const QString e = cab(kEjercicio).toTexto().trimmed();
    // Refuses editing up front with a message, before the form enters edit mode.
    if (cerrado(e, cab(kTipo).toTexto().trimmed())) {
        MSGSTOP(TConta::MSG_EJERCICIO_CERRADO.arg(e), TITULO_ATENCION);
        return false;
    }
    return true;
}

bool TMantDiarioAsientos::onPreDelete()
{
    // Deleting follows the same closed-year rule as editing.
    return onPreEdit();
}

bool TMantDiarioAsientos::onPreSave()
{
    TZorvLineas* g = oForm->oLineas;
    if (!g)
        return false;
    // Rows are 1-based and empty rows are skipped. Account, then concept, then amount are checked
    // in that order, and the first incomplete row stops the save, appends its number to the
    // message and moves the grid to it.
    for (int f = 1; f <= g->getNumFilas(); ++f) {
        if (isLineaVacia(*g, f))
            continue;
        auto celda = [&](const QString& c) { return g->celda(f, g->nCampo(c)); };
        QString cFalta;
        if (celda(kCuenta).toTexto().trimmed().isEmpty())
            cFalta = MSG_SIN_CUENTA;
        else if (celda(kConcepto).toTexto().trimmed().isEmpty())
            cFalta = MSG_SIN_CONCEPTO;
        else if (celda(kDebe).toDecimal().isZero() && celda(kHaber).toDecimal().isZero())
            cFalta = MSG_SIN_IMPORTE;
        if (!cFalta.isEmpty()) {
            MSGSTOP(cFalta + QString::number(f), TIT_ERROR);
            g->goTo(f);
            return false;
        }
    }
    // Totals are refreshed from the grid before the balance test; an unbalanced entry is saved
    // only on a yes.
    recalcTotales();
    if (!isCuadrado() && !MSGNOYES(MSG_DESCUADRADO, TIT_DECIDA_GRABAR))
        return false;
    return true;
}

bool TMantDiarioAsientos::onPresaveRelations()
{
    // Checked again inside the save: a year closed meanwhile keeps its entries.
    TMySQLdataset* c = oSQLcab();
    const QString cTipo = cab(kTipo).toTexto().trimmed();
    QStringList aAnios{cab(kEjercicio).toTexto().trimmed()};
    // A stored entry also checks the year it had when loaded, so it can be neither moved out of
    // nor moved into a closed year.
    if (c && !c->lAppend)
        aAnios << c->oMemDataOrig.fieldGetByName(kEjercicio).toTexto().trimmed();
    for (const QString& e : aAnios)
        if (cerrado(e, cTipo)) {
            // Inside the save, the reason is recorded through setRechazo rather than shown in a
            // dialog.
            setRechazo(TConta::MSG_EJERCICIO_CERRADO.arg(e));
            return false;
        }
    return true;
}

bool TMantDiarioAsientos::onPresaveCabecera()
{
    // The totals are what the lines add up to, rounded as they are stored.
    TZorvLineas* g = oForm->oLineas;
    if (!g)
        return true;
    TDecimal d, h;
    const int nDec = EMPRESADOC().nRound;
    // Each amount is rounded before it is added, matching the rounding in onPresaveLinea, so the
    // totals equal the sums of the stored lines. Two lines of 10.004 give 20.00, not the 20.01
    // that rounding the raw 20.008 would give.
    for (int f = 1; f <= g->getNumFilas(); ++f)
        if (!isLineaVacia(*g, f)) {
            d += g->celda(f, g->nCampo(kDebe)).toDecimal().round(nDec);
            h += g->celda(f, g->nCampo(kHaber)).toDecimal().round(nDec);
        }
    setCab(QStringLiteral("tdebeasi"), TValor(d));
    setCab(QStringLiteral("thabeasi"), TValor(h));
    return true;
}

bool TMantDiarioAsientos::onPresaveLinea(TMySQLdataset& l, int nLinea)
{
    const int nDec = EMPRESADOC().nRound;
    // Every line takes its year, type, number and date from the header, so a header change reaches
    // all of its lines; napu is the position nLinea passed in by the save.
    l.oMemDataReg.fieldPutByName(kEjercicio, TValor(cab(kEjercicio).toTexto().trimmed()));
    l.oMemDataReg.fieldPutByName(kTipo, TValor(cab(kTipo).toTexto().trimmed()));
    l.oMemDataReg.fieldPutByName(kNasi, cab(kNasi));
    l.oMemDataReg.fieldPutByName(kFecha, cab(kFecha));
    l.oMemDataReg.fieldPutByName(QStringLiteral("napu"), TValor(nLinea));
    // The account is trimmed and the amounts are rounded to the company's decimals, as they are
    // stored.
    l.oMemDataReg.fieldPutByName(kCuenta, TValor(l.oMemDataReg.fieldGetByName(kCuenta).toTexto().trimmed()));
    l.oMemDataReg.fieldPutByName(kDebe, TValor(l.oMemDataReg.fieldGetByName(kDebe).toDecimal().round(nDec)));
    l.oMemDataReg.fieldPutByName(kHaber, TValor(l.oMemDataReg.fieldGetByName(kHaber).toDecimal().round(nDec)));
    return true;
}

bool TMantDiarioAsientos::onBorrando(TPGconnection& /*oCon*/)
{
    // The closed-year rule is checked again while deleting and reported through setRechazo.
    const QString e = cab(kEjercicio).toTexto().trimmed();
    if (cerrado(e, cab(kTipo).toTexto().trimmed())) {
        setRechazo(TConta::MSG_EJERCICIO_CERRADO.arg(e));
        return false;
    }
    return true;
}
