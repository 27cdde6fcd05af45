/*
 * Copies the point-of-sale tickets ('SV' documents) of a date range from the PostgreSQL database
 * into the seven DBF tables found in the folder named in empresavantora.zrv. saveTickets drives
 * the send: it locks five tables whole, then for each ticket locks the article and warehouse
 * records it moves, runs every writer once with lEscribir_ false so that values that do not fit
 * are collected in aErroresTicket_, and only when none were found writes the header, lines, due
 * dates and collections for real. Writing lines also moves stock, sales totals and the last sale
 * date in articu and almacen. The maps of article and warehouse records in TTablas are filled by
 * leeArticulos and read by the lock and stock code.
 */
#include "exchange/TenviarToVantora.h"

#include "base/TCodec1252.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "exchange/TDbf.h"
#include "shell/TDatosemp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// Key of a ticket: the series padded or cut to 2 characters and the number right-aligned to 6
// (longer numbers stay whole); e.g. "A" and 123 give "A    123", which simplified() turns into "A
// 123".
QString claveTicket(const QString& cSerie, long long nNumero)
{
    return cSerie.leftJustified(2, u' ', true) + QString::number(nNumero).rightJustified(6, u' ');
}

// Compares the trimmed series and the number on the current record; deleted records never match.
bool esTicket(const TDbf& t, const QString& cSerie, long long nNumero)
{
    return !t.borrado() && t.valor(QStringLiteral("C_SERIE")).toTexto().trimmed() == cSerie.trimmed()
        && t.valor(QStringLiteral("C_NUMFACCL")).toDecimal().toLongLong() == nNumero;
}

} // namespace

// The open tables of one send; destroying it closes them, and end() relies on that to drop every
// lock.
struct TenviarToVantora::TTablas {
    TDbf faccli, lfaccli, vtocob, histcob, zorvtts, articu, almacen;
    std::unique_ptr<TQuery> oTickets;
    QHash<QString, int> aArticulos; // trimmed code -> record of articu
    QHash<QString, int> aAlmacen; // warehouse + "|" + code -> record of almacen
    int nArticulosVistos = 0, nAlmacenVistos = 0; // records already in the maps
    // Records locked for the ticket being written.
    QList<QPair<TDbf*, int>> aBloqueados;
};

// Sets a field when the old table has it (older templates lack some). A value
// that does not fit is noted against the ticket, which is then not written.
void TenviarToVantora::ponSiHay(TDbf& t, const QString& cCampo, const TValor& v)
{
    // campo() gives a negative index for a missing field, so absent fields are skipped silently.
    const int i = t.campo(cCampo);
    if (i >= 0 && !t.poner(i, v))
        aErroresTicket_ << QFileInfo(t.ruta()).completeBaseName().toLower() + QStringLiteral(": ") + t.error();
}

// Scans only records past those already seen, so calling it again picks up just what was appended
// since; a later record with the same key replaces the earlier one in the map.
void TenviarToVantora::leeArticulos()
{
    // ir() fails past the last record, which ends the scan; deleted records still advance the
    // counter so they are not read again.
    for (int r = t_->nArticulosVistos + 1; t_->articu.ir(r); ++r) {
        t_->nArticulosVistos = r;
        if (!t_->articu.borrado())
            t_->aArticulos.insert(t_->articu.valor(QStringLiteral("C_CODART")).toTexto().trimmed(), r);
    }
    for (int r = t_->nAlmacenVistos + 1; t_->almacen.ir(r); ++r) {
        t_->nAlmacenVistos = r;
        if (!t_->almacen.borrado())
            t_->aAlmacen.insert(t_->almacen.valor(QStringLiteral("C_ALM")).toTexto().trimmed() + u'|'
                    + t_->almacen.valor(QStringLiteral("C_CODART")).toTexto().trimmed(),
                r);
    }
}

// Locks the articu and almacen records of every code, with a wait of 5 passed to each lock call;
// codes absent from articu are neither locked nor refused. The caller passes an empty cEnUso, and
// the name of the first code whose record could not be locked is left in it. On any failure every
// lock taken so far is released and false is returned.
bool TenviarToVantora::bloqueaArticulos(const QStringList& aCodigos, QString& cEnUso)
{
    // Articles or warehouse rows other terminals added since the last look.
    leeArticulos();
    auto bloquea = [&](TDbf& t, int r, const QString& cCodigo) {
        if (t.bloqueaRegistro(r, 5)) {
            t_->aBloqueados << qMakePair(&t, r);
            return true;
        }
        cEnUso = cCodigo;
        return false;
    };
    // Set when some code has no warehouse row yet: act_almF will append one, so the append lock on
    // almacen is needed.
    bool lAnadirAlmacen = false;
    for (const QString& c : aCodigos) {
        const QString cCodigo = c.trimmed();
        const int nArt = t_->aArticulos.value(cCodigo, 0);
        if (nArt && !bloquea(t_->articu, nArt, cCodigo))
            break;
        const int nAlm = t_->aAlmacen.value(almacen.trimmed() + u'|' + cCodigo, 0);
        if (nAlm && !bloquea(t_->almacen, nAlm, cCodigo))
            break;
        lAnadirAlmacen = lAnadirAlmacen || !nAlm;
    }
    // The append lock is only tried when every record lock succeeded.
    if (cEnUso.isEmpty() && lAnadirAlmacen && !t_->almacen.bloqueaAnadir(5))
        cEnUso = QStringLiteral("(almacén)");
    if (cEnUso.isEmpty())
        return true;
    // Releases the partial set, so the ticket leaves nothing locked when it is refused.
    liberaArticulos();
    return false;
}

// Drops the record locks and the append lock after each ticket, whether written or refused; the
// append lock is released even when it was not taken.
void TenviarToVantora::liberaArticulos()
{
    for (const auto& [t, r] : t_->aBloqueados)
        t->desbloqueaRegistro(r);
    t_->aBloqueados.clear();
    t_->almacen.desbloqueaAnadir();
}

// The company folder comes from the saved file (empty when missing) and both dates start at today.
TenviarToVantora::TenviarToVantora(TPGconnection* oCon, const TDatosemp* oEmpresa)
    : oCon_(oCon), oEmpresa_(oEmpresa)
{
    cEmpresa = leerEmpresa();
    dFecha1 = dFecha2 = TReloj::hoy();
}

// Closes the tables without the end-of-send message.
TenviarToVantora::~TenviarToVantora()
{
    end(false);
}

QString TenviarToVantora::ficheroEmpresa()
{
    return RUTADATOS(QStringLiteral("empresavantora.zrv"));
}

// The folder is stored as Windows-1252 text; an unreadable file gives an empty folder.
QString TenviarToVantora::leerEmpresa()
{
    QFile f(ficheroEmpresa());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return DE1252(f.readAll()).trimmed();
}

// Truncates and rewrites the file; true when it opened and the write did not fail.
bool TenviarToVantora::guardarEmpresa(const QString& cCarpeta)
{
    QFile f(ficheroEmpresa());
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(A1252(cCarpeta)) >= 0;
}

// Opens the seven tables for writing, each located by BUSCARFICHERO in the absolute company
// folder; the first one that fails ends the call.
bool TenviarToVantora::create()
{
    t_ = std::make_unique<TTablas>();
    const QString cDir = QDir(cEmpresa).absolutePath();
    const std::pair<TDbf*, const char*> aTablas[] = { { &t_->faccli, "faccli" }, { &t_->lfaccli, "lfaccli" },
        { &t_->vtocob, "vtocob" }, { &t_->histcob, "histcob" }, { &t_->zorvtts, "zorvtts" },
        { &t_->articu, "articu" }, { &t_->almacen, "almacen" } };
    for (const auto& [t, n] : aTablas) {
        const QString r = BUSCARFICHERO(cDir, QString::fromLatin1(n) + QStringLiteral(".dbf"));
        if (!t->abrir(r, TDbf::Modo::Escritura)) {
            // Uses the table's own error when it has one, else reports the path as missing;
            // resetting t_ closes the tables already opened.
            cError = t->error().isEmpty() ? QStringLiteral("No existe ") + r : t->error();
            t_.reset();
            return false;
        }
    }
    // Fills the maps from record 1, since the counters of a new TTablas start at 0.
    leeArticulos();
    return true;
}

// Does nothing when the tables are not open.
void TenviarToVantora::end(bool lAviso)
{
    if (!t_)
        return;
    // Closing the tables drops their locks.
    t_.reset();
    if (lAviso)
        MSGINFO(QStringLiteral("Fin envíos"), TITULO_ATENCION);
}

// Takes the file locks of the five ticket tables in order; articu and almacen are only locked
// record by record in bloqueaArticulos.
bool TenviarToVantora::bloquea()
{
    TDbf* aTablas[] = { &t_->faccli, &t_->lfaccli, &t_->vtocob, &t_->histcob, &t_->zorvtts };
    for (;;) {
        int n = 0;
        while (n < 5 && aTablas[n]->bloqueaFichero(5))
            ++n;
        if (n == 5)
            return true;
        // Releases the locks taken so this terminal holds nothing while the user decides; the loop
        // retries all five until they succeed or the user declines.
        for (int i = 0; i < n; ++i)
            aTablas[i]->desbloqueaFichero();
        if (!MSGYESNO(MSG_EN_USO, TIT_EN_USO)) {
            MSGSTOP(MSG_CANCELADO, TIT_CANCELADO);
            return false;
        }
    }
}

// Falls back to CUENTA_CLIENTE_DEFECTO when the query fails, finds no client or the account is
// blank.
QString TenviarToVantora::getCCcliente(const QString& cCodigo)
{
    TQuery q(oCon_);
    if (q.Query(QStringLiteral("SELECT cuentac FROM cliente WHERE codigoc = $1"), { TValor(cCodigo) }) && q.nRows() > 0) {
        const QString c = q.valor(0, 0).toTexto().trimmed();
        if (!c.isEmpty())
            return c;
    }
    return CUENTA_CLIENTE_DEFECTO;
}

// Appends one record to zorvtts naming the faccli record just added, with the current date and
// time; fields missing from an older template are left blank.
void TenviarToVantora::saveTTS(const QString& cClave, int nRecno)
{
    TDbf& z = t_->zorvtts;
    z.blanco();
    const QDateTime dAhora = TReloj::ahora();
    ponSiHay(z, QStringLiteral("DFECHA"), TValor(dAhora.date()));
    ponSiHay(z, QStringLiteral("CHORA"), TValor(dAhora.time().toString(QStringLiteral("HH:mm:ss"))));
    ponSiHay(z, QStringLiteral("CALIAS"), TValor(QStringLiteral("FACCLI")));
    ponSiHay(z, QStringLiteral("CCLAVE"), TValor(cClave));
    ponSiHay(z, QStringLiteral("NRECNO"), TValor(nRecno));
    ponSiHay(z, QStringLiteral("COPER"), TValor(QStringLiteral("N")));
    ponSiHay(z, QStringLiteral("CUSUARIO"), TValor(QStringLiteral("TPV")));
    ponSiHay(z, QStringLiteral("CTERMINAL"), TValor(QStringLiteral("0")));
    z.anadir();
}

void TenviarToVantora::act_artsF(const QString& cCodart, const TDecimal& nCantidad, const TDecimal& nImporte,
    const QDate& dFecha)
{
    // The record is locked by bloqueaArticulos() and read again here.
    const int r = t_->aArticulos.value(cCodart.trimmed(), 0);
    TDbf& a = t_->articu;
    if (r == 0 || !a.ir(r))
        return;
    ponSiHay(a, QStringLiteral("C_STOCK"), TValor(a.valor(QStringLiteral("C_STOCK")).toDecimal() - nCantidad));
    ponSiHay(a, QStringLiteral("C_UNIV"), TValor(a.valor(QStringLiteral("C_UNIV")).toDecimal() + nCantidad));
    ponSiHay(a, QStringLiteral("C_PTSV"), TValor(a.valor(QStringLiteral("C_PTSV")).toDecimal() + nImporte));
    // The last sale date only moves forward; the invalid date used when undoing leaves it as it
    // is.
    const QDate dUlt = a.valor(QStringLiteral("C_UFVENTA")).toFecha();
    if (dFecha.isValid() && (!dUlt.isValid() || dFecha >= dUlt))
        ponSiHay(a, QStringLiteral("C_UFVENTA"), TValor(dFecha));
    if (lEscribir_)
        a.grabar();
}

// Subtracts the quantity from the stock of the article in the warehouse held in almacen; a missing
// row is created with the negated quantity as its stock.
void TenviarToVantora::act_almF(const QString& cCodart, const TDecimal& nCantidad)
{
    TDbf& m = t_->almacen;
    const QString k = almacen.trimmed() + u'|' + cCodart.trimmed();
    const int r = t_->aAlmacen.value(k, 0);
    if (r == 0) {
        // Added under the append lock bloqueaArticulos() took.
        m.blanco();
        ponSiHay(m, QStringLiteral("C_ALM"), TValor(almacen));
        ponSiHay(m, QStringLiteral("C_CODART"), TValor(cCodart.trimmed()));
        ponSiHay(m, QStringLiteral("C_STOCKALM"), TValor(-nCantidad));
        if (lEscribir_ && m.anadir()) {
            t_->aAlmacen.insert(k, m.recno());
            // Records the new row in the map and moves the counter past it, so the next
            // leeArticulos does not read it again.
            t_->nAlmacenVistos = std::max(t_->nAlmacenVistos, m.recno());
        }
        return;
    }
    if (!m.ir(r))
        return;
    ponSiHay(m, QStringLiteral("C_STOCKALM"), TValor(m.valor(QStringLiteral("C_STOCKALM")).toDecimal() - nCantidad));
    if (lEscribir_)
        m.grabar();
}

// Scans faccli for the ticket; with lSoloBuscar it only reports whether one was found. Otherwise
// it deletes the header, undoes and deletes each line, then deletes its due dates and collections,
// returning true.
bool TenviarToVantora::delFra(const QString& cSerie, long long nNumero, bool lSoloBuscar)
{
    bool lHay = false;
    for (int r = 1; t_->faccli.ir(r); ++r)
        if (esTicket(t_->faccli, cSerie, nNumero)) {
            lHay = true;
            if (!lSoloBuscar)
                t_->faccli.borrar();
        }
    // With no header found the other tables are left untouched.
    if (!lHay || lSoloBuscar)
        return lHay;
    TDbf& l = t_->lfaccli;
    for (int r = 1; l.ir(r); ++r) {
        if (!esTicket(l, cSerie, nNumero))
            continue;
        // The line's effect on the stock goes back first.
        const QString cArt = l.valor(QStringLiteral("C_CODART")).toTexto();
        const TDecimal nCant = l.valor(QStringLiteral("C_CANTIDAD")).toDecimal();
        const TDecimal nPrecio = l.valor(QStringLiteral("C_PRECIO")).toDecimal();
        // Undoes the line with the same quantity times price that creaLineasFra added.
        act_artsF(cArt, -nCant, -(nPrecio * nCant), QDate());
        act_almF(cArt, -nCant);
        // borrar() acts on the current record, so the line is positioned on again before it is
        // deleted.
        l.ir(r);
        l.borrar();
    }
    // Due dates and collections are deleted only after all lines are undone.
    for (TDbf* t : { &t_->vtocob, &t_->histcob })
        for (int r = 1; t->ir(r); ++r)
            if (esTicket(*t, cSerie, nNumero))
                t->borrar();
    return true;
}

// Fills a blank faccli record from the query row i; in the checking pass nothing is appended and
// no zorvtts record is written.
void TenviarToVantora::creaCabFra(int i)
{
    const TQuery& q = *t_->oTickets;
    TDbf& f = t_->faccli;
    f.blanco();
    const QString cSerie = q.valor(i, QStringLiteral("seriefac")).toTexto().trimmed();
    auto copia = [&](const char* cDbf, const char* cCol) {
        ponSiHay(f, QString::fromLatin1(cDbf), q.valor(i, QString::fromLatin1(cCol)));
    };
    ponSiHay(f, QStringLiteral("C_SERIE"), TValor(cSerie));
    copia("C_NUMFACCL", "numfac");
    copia("C_FFACCL", "ffaccl");
    // Each field name is "C_" plus the upper-cased column name cut to 8 characters, e.g. rsocialc
    // gives C_RSOCIALC.
    for (const char* c : { "codigoc", "rsocialc", "direccic", "poblacic", "cpostalc", "provincc", "cifc", "tcantcl",
             "tfaccl", "dtogral", "dtopp", "fpago", "acuenta", "impbruto", "tdtogral", "tdtopp", "ttdtos", "portes",
             "ivaporte", "tptsiva", "tptsre", "netofcli" })
        ponSiHay(f, QStringLiteral("C_") + QString::fromLatin1(c).toUpper().left(8), q.valor(i, QString::fromLatin1(c)));
    // Blank surcharge and tariff values are written as "N" and "1"; the document type is always
    // "S" and the series doubles as the document.
    const QString cRec = q.valor(i, QStringLiteral("rec")).toTexto().trimmed();
    ponSiHay(f, QStringLiteral("C_REC"), TValor(cRec.isEmpty() ? QStringLiteral("N") : cRec));
    ponSiHay(f, QStringLiteral("C_TIPOFCL"), TValor(QStringLiteral("S")));
    const QString cTarifa = q.valor(i, QStringLiteral("tarifa")).toTexto().trimmed();
    ponSiHay(f, QStringLiteral("C_TARIFA"), TValor(cTarifa.isEmpty() ? QStringLiteral("1") : cTarifa));
    ponSiHay(f, QStringLiteral("C_DOCUMENT"), TValor(cSerie));
    // Copies the six tax groups, e.g. base3, iva3 and re3 go to C_BASE3, C_IVA3 and C_RE3.
    for (int k = 1; k <= 6; ++k) {
        for (const char* c : { "base", "iva", "re" })
            ponSiHay(f, QStringLiteral("C_%1%2").arg(QString::fromLatin1(c).toUpper()).arg(k),
                q.valor(i, QStringLiteral("%1%2").arg(QString::fromLatin1(c)).arg(k)));
    }
    if (!lEscribir_)
        return;
    f.anadir();
    if (lSaveTTS)
        saveTTS(claveTicket(cSerie, q.valor(i, QStringLiteral("numfac")).toDecimal().toLongLong()), f.recno());
}

// One lfaccli record per line of the ticket in the order of linea then id, renumbered from 1; a
// failed query adds no lines. Stock is updated in both passes, but only the writing pass saves it.
void TenviarToVantora::creaLineasFra(int i)
{
    const TQuery& q = *t_->oTickets;
    const QString cSerie = q.valor(i, QStringLiteral("seriefac")).toTexto().trimmed();
    const TValor uNum = q.valor(i, QStringLiteral("numfac"));
    const QDate dFecha = q.valor(i, QStringLiteral("ffaccl")).toFecha();
    TQuery l(oCon_);
    if (!l.Query(QStringLiteral("SELECT codart, concepto, cantidad, precio, iva, dto, dtogral, dtopp, tlinea, precioii, "
                                "tlineaii FROM lineasdoc WHERE tipodoc='SV' AND seriefac=$1 AND numfac=$2 ORDER BY "
                                "linea, id"),
            { TValor(cSerie), uNum }))
        return;
    TDbf& t = t_->lfaccli;
    for (int n = 0; n < l.nRows(); ++n) {
        t.blanco();
        ponSiHay(t, QStringLiteral("C_SERIE"), TValor(cSerie));
        ponSiHay(t, QStringLiteral("C_NUMFACCL"), uNum);
        ponSiHay(t, QStringLiteral("C_LINEA"), TValor(n + 1));
        ponSiHay(t, QStringLiteral("C_ALM"), TValor(almacen));
        for (const char* c : { "codart", "concepto", "cantidad", "precio", "iva", "dto", "dtogral", "dtopp", "tlinea",
                 "precioii", "tlineaii" })
            ponSiHay(t, QStringLiteral("C_") + QString::fromLatin1(c).toUpper().left(8), l.valor(n, QString::fromLatin1(c)));
        if (lEscribir_)
            t.anadir();
        const QString cArt = l.valor(n, QStringLiteral("codart")).toTexto().trimmed();
        const TDecimal nCant = l.valor(n, QStringLiteral("cantidad")).toDecimal();
        // The amount added to sales is price times quantity, ignoring discounts and tax.
        act_artsF(cArt, nCant, l.valor(n, QStringLiteral("precio")).toDecimal() * nCant, dFecha);
        act_almF(cArt, nCant);
    }
}

// One vtocob record per due date, each carrying the client's account from getCCcliente.
void TenviarToVantora::creaVtos(int i)
{
    const TQuery& q = *t_->oTickets;
    const QString cSerie = q.valor(i, QStringLiteral("seriefac")).toTexto().trimmed();
    const TValor uNum = q.valor(i, QStringLiteral("numfac"));
    const QString cCC = getCCcliente(q.valor(i, QStringLiteral("codigoc")).toTexto().trimmed());
    const QString cCajaEmp = oEmpresa_ ? oEmpresa_->p_caja.trimmed() : QString();
    TQuery v(oCon_);
    if (!v.Query(QStringLiteral("SELECT nvto, fvto, ptsvto, fpago, ptscobra, ptsultco, ptspend, ccaja, tipocobr, "
                                "descobro, observa, numdoc FROM vencimientos WHERE tipodoc='SV' AND seriefac=$1 AND "
                                "numfac=$2 ORDER BY nvto"),
            { TValor(cSerie), uNum }))
        return;
    TDbf& t = t_->vtocob;
    for (int n = 0; n < v.nRows(); ++n) {
        t.blanco();
        ponSiHay(t, QStringLiteral("C_SERIE"), TValor(cSerie));
        ponSiHay(t, QStringLiteral("C_NUMFACCL"), uNum);
        for (const char* c : { "nvto", "fvto", "ptsvto", "ptscobra", "ptsultco", "ptspend", "tipocobr", "descobro",
                 "observa", "numdoc" })
            ponSiHay(t, QStringLiteral("C_") + QString::fromLatin1(c).toUpper().left(8), v.valor(n, QString::fromLatin1(c)));
        const QString cFpago = v.valor(n, QStringLiteral("fpago")).toTexto().trimmed();
        // Blank payment forms become "3"; a due date with nothing pending is marked "L", otherwise
        // "P".
        ponSiHay(t, QStringLiteral("C_FPAGO"), TValor(cFpago.isEmpty() ? QStringLiteral("3") : cFpago));
        ponSiHay(t, QStringLiteral("C_SITVTO"),
            TValor(v.valor(n, QStringLiteral("ptspend")).toDecimal().isZero() ? QStringLiteral("L") : QStringLiteral("P")));
        const QString cCaja = v.valor(n, QStringLiteral("ccaja")).toTexto().trimmed();
        // A due date without a cash desk takes the company's p_caja, or stays empty without a
        // company.
        ponSiHay(t, QStringLiteral("C_CCAJA"), TValor(cCaja.isEmpty() ? cCajaEmp : cCaja));
        ponSiHay(t, QStringLiteral("C_CCCLI"), TValor(cCC));
        if (lEscribir_)
            t.anadir();
    }
}

// One histcob record per collection of the ticket, with the same cash desk and account rules as
// creaVtos and C_CONTABIL set to "N".
void TenviarToVantora::creaHistCob(int i)
{
    const TQuery& q = *t_->oTickets;
    const QString cSerie = q.valor(i, QStringLiteral("seriefac")).toTexto().trimmed();
    const TValor uNum = q.valor(i, QStringLiteral("numfac"));
    const QString cCC = getCCcliente(q.valor(i, QStringLiteral("codigoc")).toTexto().trimmed());
    const QString cCajaEmp = oEmpresa_ ? oEmpresa_->p_caja.trimmed() : QString();
    TQuery h(oCon_);
    // Only rows with a due number: the others are not collections of the ticket.
    if (!h.Query(QStringLiteral("SELECT nvto, fechacob, ptsvto, ptscobra, ccaja, observa, document FROM histcobpag "
                                "WHERE tipodoc='SV' AND seriefac=$1 AND numfac=$2 AND nvto <> 0 ORDER BY nvto, id"),
            { TValor(cSerie), uNum }))
        return;
    TDbf& t = t_->histcob;
    for (int n = 0; n < h.nRows(); ++n) {
        t.blanco();
        ponSiHay(t, QStringLiteral("C_SERIE"), TValor(cSerie));
        ponSiHay(t, QStringLiteral("C_NUMFACCL"), uNum);
        for (const char* c : { "nvto", "fechacob", "ptsvto", "ptscobra", "observa", "document" })
            ponSiHay(t, QStringLiteral("C_") + QString::fromLatin1(c).toUpper().left(8), h.valor(n, QString::fromLatin1(c)));
        const QString cCaja = h.valor(n, QStringLiteral("ccaja")).toTexto().trimmed();
        ponSiHay(t, QStringLiteral("C_CCAJA"), TValor(cCaja.isEmpty() ? cCajaEmp : cCaja));
        ponSiHay(t, QStringLiteral("C_CCCLI"), TValor(cCC));
        ponSiHay(t, QStringLiteral("C_CONTABIL"), TValor(QStringLiteral("N")));
        if (lEscribir_)
            t.anadir();
    }
}

// Article codes the ticket will move: those of its lines in the database and, with lViejas, those
// of the lines already in lfaccli that delFra will undo.
QStringList TenviarToVantora::articulosTicket(int i, bool lViejas)
{
    QStringList a;
    const QString cSerie = t_->oTickets->valor(i, QStringLiteral("seriefac")).toTexto().trimmed();
    const TValor uNum = t_->oTickets->valor(i, QStringLiteral("numfac"));
    TQuery l(oCon_);
    if (l.Query(QStringLiteral("SELECT DISTINCT trim(codart) FROM lineasdoc WHERE tipodoc='SV' AND seriefac=$1 AND "
                               "numfac=$2 ORDER BY 1"),
            { TValor(cSerie), uNum }))
        for (int n = 0; n < l.nRows(); ++n)
            a << l.valor(n, 0).toTexto();
    if (lViejas) {
        TDbf& t = t_->lfaccli;
        for (int r = 1; t.ir(r); ++r)
            if (esTicket(t, cSerie, uNum.toDecimal().toLongLong()))
                a << t.valor(QStringLiteral("C_CODART")).toTexto().trimmed();
    }
    a.removeDuplicates();
    // Removing duplicates and sorting makes the same ticket always lock its records in the same
    // order.
    a.sort();
    return a;
}

// Sends every ticket between dFecha1 and dFecha2 and returns false only when there are none, the
// tables cannot be opened or the user declines the wait for locks; tickets that are skipped or
// refused are counted in nSaltados and listed in aRechazados.
bool TenviarToVantora::saveTickets(bool lInternet)
{
    nEnviados = nSaltados = 0;
    aRechazados.clear();
    auto q = std::make_unique<TQuery>(oCon_);
    if (!q->Query(QStringLiteral("SELECT * FROM faccli WHERE tipodoc='SV' AND ffaccl BETWEEN $1 AND $2 ORDER BY "
                                 "tipodoc, seriefac, numfac"),
            { TValor(dFecha1), TValor(dFecha2) })
        || q->nRows() == 0) {
        MSGINFO(MSG_SIN_TICKETS, TITULO_ATENCION);
        return false;
    }
    // Tables left open by an earlier call are reused.
    if (!t_ && !create()) {
        MSGSTOP(cError, TITULO_ATENCION);
        return false;
    }
    t_->oTickets = std::move(q);
    if (!bloquea())
        return false;
    // With lInternet the five ticket tables are emptied first, so no ticket is found as existing;
    // articu and almacen are kept.
    if (lInternet)
        for (TDbf* t : { &t_->faccli, &t_->lfaccli, &t_->vtocob, &t_->histcob, &t_->zorvtts })
            t->vaciar();
    const int nTotal = t_->oTickets->nRows();
    for (int i = 0; i < nTotal; ++i) {
        if (bProgreso)
            bProgreso(QStringLiteral("Enviando ticket ") + QString::number(i + 1) + QStringLiteral(" De ")
                    + QString::number(nTotal),
                i + 1, nTotal);
        const QString cSerie = t_->oTickets->valor(i, QStringLiteral("seriefac")).toTexto().trimmed();
        const long long nNum = t_->oTickets->valor(i, QStringLiteral("numfac")).toDecimal().toLongLong();
        // An existing ticket is replaced only when lBorrar is set.
        const bool lExiste = delFra(cSerie, nNum, true);
        if (lExiste && !lBorrar) {
            MSGINFO(QStringLiteral("Ya existe el ticket Nº ") + claveTicket(cSerie, nNum)
                    + QStringLiteral("\r\nNo se sustituirá"),
                TIT_NO_SOBREESCRIBIR);
            ++nSaltados;
            continue;
        }
        // A ticket goes whole or not at all: the articles it moves are locked
        // first, and every value is tried in its field before anything is written.
        const QString cClave = claveTicket(cSerie, nNum).simplified();
        QString cEnUso;
        if (!bloqueaArticulos(articulosTicket(i, lExiste), cEnUso)) {
            aRechazados << QStringLiteral("Ticket ") + cClave + QStringLiteral(": artículo ") + cEnUso
                    + QStringLiteral(" en uso por otro terminal");
            ++nSaltados;
            continue;
        }
        // Checking pass: with lEscribir_ false each writer only tries its values, so nothing
        // reaches the tables and rejected values collect in aErroresTicket_.
        aErroresTicket_.clear();
        lEscribir_ = false;
        creaCabFra(i);
        creaLineasFra(i);
        creaVtos(i);
        creaHistCob(i);
        lEscribir_ = true;
        if (!aErroresTicket_.isEmpty()) {
            aErroresTicket_.removeDuplicates();
            aRechazados << QStringLiteral("Ticket ") + cClave + QStringLiteral(": ") + aErroresTicket_.join(QStringLiteral("; "));
            liberaArticulos();
            ++nSaltados;
            continue;
        }
        // The old copy is deleted, and its stock effect undone, only after the new one has passed
        // the check.
        if (lExiste)
            delFra(cSerie, nNum, false);
        creaCabFra(i);
        creaLineasFra(i);
        creaVtos(i);
        creaHistCob(i);
        liberaArticulos();
        ++nEnviados;
    }
    // One message for every ticket left out, after the send.
    if (!aRechazados.isEmpty())
        MSGSTOP(MSG_NO_ENVIADOS + QStringLiteral("\r\n") + aRechazados.join(QStringLiteral("\r\n")), TITULO_ATENCION);
    // True even when every ticket was skipped; the counters tell how many went.
    return true;
}
