/*
 * Keeps, in memory, the comanda buffer of the open table, with the columns of COMANDAS. The sale
 * screen feeds it through addProducto and addNota. These pass through appendLinea and appendFila,
 * and then agruparComanda merges rows by article and notes, drops zero rows and locks or unlocks
 * the view's keys. cerrarComanda calls imprimirComandas, which takes the terminal's option, builds
 * one job per matching printer with planImpresion and prints each job through imprimir, followed
 * by its buzzer codes. The grid lines are then marked sent, except those of failed places, whose
 * rows stay in the buffer; abierta rebuilds the buffer from unsent lines.
 */
#include "hospitality/TComanda.h"

#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "base/TRutas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "devices/THardwareImpresoras.h"
#include "devices/TRasterEscPos.h"
#include "documents/TZorvLineas.h"
#include "pos/TMantRestauracion.h"
#include "reports/TBackendInformes.h"
#include "reports/TInformeSQL.h"
#include "shell/TPublic.h"

#include <QDir>
#include <QHash>
#include <QFile>

namespace {

// Column names shared by the buffer and the ticket's line grid; kCerrada exists only in the grid,
// never in the buffer.
const QString kCodart = QStringLiteral("codart");
const QString kConcepto = QStringLiteral("concepto");
const QString kCantidad = QStringLiteral("cantidad");
const QString kNotas = QStringLiteral("notas");
const QString kLugar = QStringLiteral("lugarpreparacion");
const QString kCerrada = QStringLiteral("comandacerrada");

// Key for comparing articles and places: surrounding spaces dropped and upper case, so " cocina"
// and "COCINA" compare equal.
QString clave(const QString& c)
{
    return c.trimmed().toUpper();
}

} // namespace

TComanda::TComanda(TMantRestauracion& oMant_) : oMant(oMant_), oSQLcomandas(QStringLiteral("COMANDAS"), estructura())
{
}

TEstructura TComanda::estructura()
{
    // Each entry is name, type letter, width and decimals; of the upper-case header columns, only
    // NOMBRER, TFNOR and TEXTOFECHAP are filled, per print, by planImpresion.
    return {{QStringLiteral("numfac"), QStringLiteral("N"), 6, 0},
            {QStringLiteral("ncomanda"), QStringLiteral("N"), 4, 0},
            {kCodart, QStringLiteral("C"), 13, 0},
            {kConcepto, QStringLiteral("C"), 50, 0},
            {kCantidad, QStringLiteral("N"), 19, 6},
            {kNotas, QStringLiteral("C"), 500, 0},
            {kLugar, QStringLiteral("C"), 10, 0},
            {QStringLiteral("NOMBRER"), QStringLiteral("C"), 50, 0},
            {QStringLiteral("DIRECR"), QStringLiteral("C"), 50, 0},
            {QStringLiteral("POBLAR"), QStringLiteral("C"), 50, 0},
            {QStringLiteral("CIFR"), QStringLiteral("C"), 12, 0},
            {QStringLiteral("TFNOR"), QStringLiteral("C"), 15, 0},
            {QStringLiteral("TEXTOFECHAP"), QStringLiteral("C"), 100, 0}};
}

bool TComanda::isLugarBarra(const QString& c)
{
    // Two bar names and two kitchen names are recognised; a row whose place is any other name
    // matches no printer in planImpresion and never prints.
    const QString l = clave(c);
    return l == u"BARRA" || l == u"BARRA2";
}

bool TComanda::isLugarCocina(const QString& c)
{
    const QString l = clave(c);
    return l == u"COCINA" || l == u"COCINA2";
}

bool TComanda::lMesas() const
{
    return oMant.lMesas;
}

bool TComanda::lIsPDA() const
{
    return oMant.lisPDA;
}

qint64 TComanda::numeroMesa() const
{
    // The table number is the ticket header's numfac field.
    return oMant.cab(QStringLiteral("numfac")).toDecimal().toLongLong();
}

QString TComanda::getNotasSinCRLF(const QString& c)
{
    // Windows line breaks become " * " so a note prints on one line: "sin sal\r\npoco hecho" gives
    // "sin sal * poco hecho"; a lone \n is left as it is.
    return QString(c).replace(QStringLiteral("\r\n"), QStringLiteral(" * "));
}

QString TComanda::lugarArticulo(const QString& cCodart) const
{
    // With no public object or no connection the place is empty, and a row with an empty place is
    // printed by no job.
    TPGconnection* c = oP ? oP->oMySQL.get() : nullptr;
    if (!c)
        return QString();
    TQuery q(c);
    // An unknown article or a failed query also gives an empty place.
    if (!q.Query(QStringLiteral("SELECT lugarpreparacion FROM articu WHERE codart=$1"), {TValor(cCodart.trimmed())}) ||
        q.nRows() == 0)
        return QString();
    return q.valor(0, 0).toTexto().trimmed();
}

void TComanda::quitarFilaVacia()
{
    // A buffer holding only one blank record (numfac zero, no article) is emptied, so that record
    // never merges with real rows or gets printed.
    if (oSQLcomandas.RecCount() == 1 && oSQLcomandas.fieldGetFromRecno(oSQLcomandas.fieldPos(QStringLiteral("numfac")), 1)
                                            .toDecimal()
                                            .isZero() &&
        oSQLcomandas.fieldGetFromRecno(oSQLcomandas.fieldPos(kCodart), 1).toTexto().trimmed().isEmpty())
        oSQLcomandas.zap();
}

// ------------------------------------------------------------------ buffer

void TComanda::addProducto(TZorvLineas& g, int nFila, const TDecimal& nCantidad)
{
    // Grid rows are 1-based; a row out of range is ignored.
    if (nFila < 1 || nFila > g.getNumFilas())
        return;
    // The grid line's own quantity goes as nCantidadLinea, so appendLinea can tell when a removal
    // empties the whole line.
    addProducto(g.getValueColByFila(kCodart, nFila).toTexto().trimmed(),
                g.getValueColByFila(kConcepto, nFila).toTexto().trimmed(), nCantidad,
                g.getValueColByFila(kCerrada, nFila).toLogico(), g.getValueColByFila(kCantidad, nFila).toDecimal());
}

void TComanda::addProducto(const QString& cCodart, const QString& cConcepto, const TDecimal& nCantidad, bool lCerrada,
                           const TDecimal& nCantidadLinea)
{
    // Nothing is buffered in quick sale, for a line already sent, for a blank article or for a
    // zero change.
    if (!lMesas() || lCerrada || cCodart.trimmed().isEmpty() || nCantidad.isZero())
        return;
    quitarFilaVacia();
    appendLinea(cCodart, cConcepto, nCantidad, QString(), nCantidadLinea);
    agruparComanda();
}

void TComanda::addNota(const QString& cCodart, const QString& cConcepto, const TDecimal& nCantidad,
                       const QString& cNotas, const QString& cNotasAntes)
{
    if (!lMesas() || nCantidad.isZero())
        return;
    // Example: the buffer holds A with 2 and no notes; a note on 1 unit appends A −1 plain and A
    // +1 "sin sal", and merging leaves 1 plain and 1 with the note.
    const QString cLugar = lugarArticulo(cCodart);
    appendFila(cCodart, cConcepto, -nCantidad, cNotasAntes, cLugar);
    appendFila(cCodart, cConcepto, nCantidad, cNotas, cLugar);
    agruparComanda();
}

void TComanda::appendFila(const QString& cCodart, const QString& cConcepto, const TDecimal& nCantidad,
                          const QString& cNotas, const QString& cLugar)
{
    oSQLcomandas.append();
    oSQLcomandas.set(QStringLiteral("numfac"), TValor(numeroMesa()));
    oSQLcomandas.set(QStringLiteral("ncomanda"), TValor(qint64(1)));
    oSQLcomandas.set(kCodart, cCodart.trimmed());
    oSQLcomandas.set(kConcepto, cConcepto.trimmed().left(50));
    oSQLcomandas.set(kCantidad, nCantidad);
    oSQLcomandas.set(kNotas, getNotasSinCRLF(cNotas).left(500));
    oSQLcomandas.set(kLugar, cLugar.trimmed().left(10));
}

void TComanda::appendLinea(const QString& cCodart, const QString& cConcepto, const TDecimal& nCantidad,
                           const QString& cNotas, const TDecimal& nCantidadLinea)
{
    const QString cLugar = lugarArticulo(cCodart);
    // Only a removal of an article that already has noted rows needs the special path; anything
    // else becomes one plain row.
    if (nCantidad < TDecimal(0) && isTieneNotas(cCodart)) {
        // The rows of the article now in the buffer.
        QList<TFila> aFilas;
        TDecimal nSuma(0);
        const int nCod = oSQLcomandas.fieldPos(kCodart), nCant = oSQLcomandas.fieldPos(kCantidad);
        // Collects every buffered row of the article, with or without notes, and the sum of their
        // quantities.
        for (int i = 1; i <= oSQLcomandas.RecCount(); ++i)
            if (clave(oSQLcomandas.fieldGetFromRecno(nCod, i).toTexto()) == clave(cCodart)) {
                aFilas << oSQLcomandas.aData().at(i - 1);
                nSuma += oSQLcomandas.fieldGetFromRecno(nCant, i).toDecimal();
            }
        // Example: the line held 3, its buffered rows sum to 3, and 3 are removed: 3 + −3 is zero
        // and the sum equals 3, so each row is appended negated and merging cancels it exactly,
        // notes included.
        if ((nCantidadLinea + nCantidad).isZero() && nSuma == -nCantidad) {
            // The whole line goes: every noted row is cancelled as it was.
            const int nNot = oSQLcomandas.fieldPos(kNotas), nCon = oSQLcomandas.fieldPos(kConcepto);
            for (const TFila& f : aFilas)
                appendFila(cCodart, f.value(nCon - 1).toTexto(), -f.value(nCant - 1).toDecimal(),
                           f.value(nNot - 1).toTexto(), cLugar);
            return;
        }
        // The dialog places whole units on the rows there are: a fraction,
        // or more units than the rows hold, could never be placed and would
        // keep it open. Those go without notes.
        if (-nCantidad > nSuma || (-nCantidad).trunc() != -nCantidad) {
            // Example: removing 1.5, or removing 3 when the rows hold 2, lands here as one plain
            // negative row.
            appendFila(cCodart, cConcepto, nCantidad, QString(), cLugar);
            return;
        }
        // The waiter says which noted units go.
        QVariantMap d{{QStringLiteral("comanda"), QVariant::fromValue(static_cast<void*>(this))},
                      {kCodart, cCodart.trimmed()},
                      {kConcepto, cConcepto.trimmed()},
                      {kCantidad, QVariant::fromValue(nCantidad)},
                      {QStringLiteral("mesa"), numeroMesa()},
                      {QStringLiteral("lugar"), cLugar}};
        // The dialog gets this object's address under "comanda"; after an answer of 1, the
        // unplaced units are read from "quedan" in the same map.
        const int r = UI().dialogo(lIsPDA() ? DLG_COMANDA_BORRA_PDA : DLG_COMANDA_BORRA, d);
        // Units the dialog did not place are cancelled without notes, so the
        // kitchen always hears of them.
        const TDecimal nQuedan = r == 1 ? d.value(QStringLiteral("quedan")).value<TDecimal>() : -nCantidad;
        // A zero or negative remainder adds no row.
        if (nQuedan > TDecimal(0))
            appendFila(cCodart, cConcepto, -nQuedan, QString(), cLugar);
        return;
    }
    appendFila(cCodart, cConcepto, nCantidad, cNotas, cLugar);
}

void TComanda::agruparComanda()
{
    // Rebuilds the buffer from a copy: each row is added onto the first kept row with the same
    // article key and trimmed notes, or kept as a new row; (A,"",2), (A,"",−1), (A,"x",1) become
    // (A,"",1), (A,"x",1).
    const TMarrayDataSet oCopia = oSQLcomandas.Clone();
    oSQLcomandas.zap();
    const int nCod = oCopia.fieldPos(kCodart), nNot = oCopia.fieldPos(kNotas), nCant = oCopia.fieldPos(kCantidad);
    for (int i = 1; i <= oCopia.RecCount(); ++i) {
        const QString cCod = clave(oCopia.fieldGetFromRecno(nCod, i).toTexto());
        const QString cNot = oCopia.fieldGetFromRecno(nNot, i).toTexto().trimmed();
        bool lSumada = false;
        for (int j = 1; j <= oSQLcomandas.RecCount(); ++j) {
            if (clave(oSQLcomandas.fieldGetFromRecno(nCod, j).toTexto()) == cCod &&
                oSQLcomandas.fieldGetFromRecno(nNot, j).toTexto().trimmed() == cNot) {
                oSQLcomandas.goTo(j);
                oSQLcomandas.set(kCantidad, oSQLcomandas.get(kCantidad).toDecimal() +
                                                oCopia.fieldGetFromRecno(nCant, i).toDecimal());
                lSumada = true;
                break;
            }
        }
        if (!lSumada)
            oSQLcomandas.appendRow(oCopia.aData().at(i - 1));
    }
    // After sorting by concepto and notes, rows that merged to zero are deleted, scanning
    // backwards so a deletion does not shift rows still to be checked.
    oSQLcomandas.Sort(QStringLiteral("concepto,notas"));
    for (int j = oSQLcomandas.RecCount(); j >= 1; --j)
        if (oSQLcomandas.fieldGetFromRecno(nCant, j).toDecimal().isZero())
            oSQLcomandas.Delete(j);
    oSQLcomandas.gotop();
    // The keys follow the buffer: any row enables the comanda key and locks the others; an empty
    // buffer does the opposite.
    if (oSQLcomandas.RecCount() > 0)
        activaBtnComandas();
    else
        desactivaBtnComandas();
}

bool TComanda::isTieneNotas(const QString& cCodart) const
{
    const int nCod = oSQLcomandas.fieldPos(kCodart), nNot = oSQLcomandas.fieldPos(kNotas);
    // True when any buffered row of the article, compared by key, has non-blank notes.
    for (int i = 1; i <= oSQLcomandas.RecCount(); ++i)
        if (clave(oSQLcomandas.fieldGetFromRecno(nCod, i).toTexto()) == clave(cCodart) &&
            !oSQLcomandas.fieldGetFromRecno(nNot, i).toTexto().trimmed().isEmpty())
            return true;
    return false;
}

bool TComanda::pendiente() const
{
    // Pending only while the keys are active and rows remain; reset and an emptied merge both
    // clear the flag.
    return lActiva_ && oSQLcomandas.RecCount() > 0;
}

void TComanda::activaBtnComandas()
{
    lActiva_ = true;
    // Without a view only the flag changes.
    if (TVistaRestauracion* v = oMant.oVista) {
        v->activarTecla(TECLA_COMANDA, true);
        for (const QString& t : {TECLA_MESAS, TECLA_BARRA, TECLA_IMPRIMIR, TECLA_OTROS})
            v->activarTecla(t, false);
    }
}

void TComanda::desactivaBtnComandas()
{
    lActiva_ = false;
    if (TVistaRestauracion* v = oMant.oVista) {
        v->activarTecla(TECLA_COMANDA, false);
        for (const QString& t : {TECLA_MESAS, TECLA_BARRA, TECLA_IMPRIMIR, TECLA_COBRO, TECLA_OTROS})
            v->activarTecla(t, true);
    }
}

void TComanda::reset()
{
    // Clears the buffer and the flag but leaves the view's keys as they are.
    oSQLcomandas.zap();
    lActiva_ = false;
}

void TComanda::abierta(TZorvLineas& g)
{
    // The buffer always starts empty for the opened table, even in quick sale.
    reset();
    if (!lMesas())
        return;
    // Lines whose comanda could not be printed are still to be sent.
    for (int i = 1; i <= g.getNumFilas(); ++i) {
        const QString cCod = g.getValueColByFila(kCodart, i).toTexto().trimmed();
        const TDecimal n = g.getValueColByFila(kCantidad, i).toDecimal();
        // Skips blank lines, zero quantities and lines already sent; each other line's whole
        // quantity is queued without notes, so earlier notes are not restored.
        if (cCod.isEmpty() || n.isZero() || g.getValueColByFila(kCerrada, i).toLogico())
            continue;
        appendFila(cCod, g.getValueColByFila(kConcepto, i).toTexto(), n, QString(), lugarArticulo(cCod));
    }
    if (oSQLcomandas.RecCount() > 0)
        agruparComanda();
}

// ---------------------------------------------------------------- printing

QString TComanda::opcion() const
{
    // Without hardware settings the option is empty, and planImpresion then plans no print.
    if (!oP || !oP->oHardware)
        return QString();
    // A PDA reads its own option, a PC the PC option.
    const QString c = (lIsPDA() ? oP->oHardware->getOpcionPDA() : oP->oHardware->getOpcionPC()).trimmed();
    // Never chosen: the comanda printers set up print; "5" says not to.
    return c.isEmpty() ? OPCION_COMANDA_DEFECTO : c;
}

QList<TTrabajoComanda> TComanda::planImpresion(const QString& cOpcion) const
{
    QList<TTrabajoComanda> a;
    // "1" means both, "2" bar, "3" kitchen; any other option plans nothing.
    const bool lBarra = cOpcion == u"1" || cOpcion == u"2";
    const bool lCocina = cOpcion == u"1" || cOpcion == u"3";
    if (!oP || !oP->oHardware || (!lBarra && !lCocina))
        return a;
    // The header name falls back to rsocialc when nombrer is blank.
    QString cNombre = oMant.cab(QStringLiteral("nombrer")).toTexto().trimmed();
    if (cNombre.isEmpty())
        cNombre = oMant.cab(QStringLiteral("rsocialc")).toTexto().trimmed();
    const QString cTfno = oMant.cab(QStringLiteral("tfnor")).toTexto().trimmed();
    const QString cTexto = oMant.cab(QStringLiteral("textofechap")).toTexto().trimmed();
    // Up to four printers, each used only when its preparation place is a bar or kitchen name that
    // the option includes.
    for (int n = 1; n <= 4; ++n) {
        const QString cLugar = clave(oP->oHardware->getLugarPrepImp(n));
        if (cLugar.isEmpty() || !((isLugarBarra(cLugar) && lBarra) || (isLugarCocina(cLugar) && lCocina)))
            continue;
        TTrabajoComanda t;
        t.nImpresora = n;
        t.cImpresora = oP->oHardware->getImpComanda(n).trimmed();
        t.cLugar = cLugar;
        t.cBuzzer = oP->oHardware->getCodEscBuzzer(n).trimmed();
        // Each job gets its own copy of the buffer, cut down to its place's rows; two printers
        // with the same place both print those rows.
        t.oFilas = oSQLcomandas.Clone();
        t.oFilas.setName(QStringLiteral("COMANDAS"));
        const int nLug = t.oFilas.fieldPos(kLugar);
        for (int j = t.oFilas.RecCount(); j >= 1; --j)
            if (clave(t.oFilas.fieldGetFromRecno(nLug, j).toTexto()) != cLugar)
                t.oFilas.Delete(j);
        if (t.oFilas.RecCount() == 0)
            continue;
        // The header values go into every row, cut to the buffer's column widths.
        for (int j = 1; j <= t.oFilas.RecCount(); ++j) {
            t.oFilas.goTo(j);
            t.oFilas.set(QStringLiteral("NOMBRER"), cNombre.left(50));
            t.oFilas.set(QStringLiteral("TFNOR"), cTfno.left(15));
            t.oFilas.set(QStringLiteral("TEXTOFECHAP"), cTexto.left(100));
        }
        t.oFilas.gotop();
        a << t;
    }
    return a;
}

bool TComanda::imprimir(const TTrabajoComanda& t, std::unique_ptr<TInformeSQL>& oInf, QString* cError) const
{
    // A printer left unset fails, and the message gives its number.
    if (t.cImpresora.isEmpty()) {
        *cError = THardwareImpresoras::ERROR_NO_EXISTE + QString::number(t.nImpresora);
        return false;
    }
    // Three kinds of destination: an address that esDireccion accepts gets raw bytes, the engine's
    // PDF printer writes a file, and anything else must resolve to a system queue.
    const bool lDireccion = THardwareImpresoras::esDireccion(t.cImpresora);
    const bool lPdf = !lDireccion && ESIMPRESORAPDF(t.cImpresora.trimmed());
    // A queue the system does not have would print on the current printer.
    const QString cCola = lDireccion || lPdf ? QString() : THardwareImpresoras::resolver(t.cImpresora);
    if (!lDireccion && !lPdf && cCola.isEmpty()) {
        *cError = THardwareImpresoras::ERROR_NO_EXISTE + t.cImpresora;
        return false;
    }
    if (!oInf)
        oInf = std::make_unique<TInformeSQL>(INFORME_COMANDA);
    if (oInf->aInformes.isEmpty())
        return false; // said when the runner was made
    oInf->oLL.lExportPicture = false;
    if (lDireccion) {
        // A printer of raw jobs gets the page as an ESC/POS picture.
        const QString cNombre = QStringLiteral("comanda%1.bmp").arg(t.nImpresora);
        // Where the job writes its picture (the export's folder in the data folder).
        const QString cFichero = QDir(RUTADATOS(QStringLiteral(".\\temp\\"))).filePath(cNombre);
        // A picture left by an earlier print is removed first, so an old file is never sent.
        QFile::remove(cFichero);
        oInf->oLL.lExportPicture = true;
        oInf->oLL.exportFilePath = QStringLiteral(".\\temp\\");
        oInf->oLL.exportFileName = cNombre;
        oInf->oLL.exportTypePicture = QStringLiteral("PICTURE_BMP");
        // Runs the layout over the job's rows and exports the page as a BMP in the temp folder
        // instead of printing.
        oInf->run(1, QStringLiteral("COMANDA"), &t.oFilas);
        // Export is switched off at once, so the shared runner's next job prints normally.
        oInf->oLL.lExportPicture = false;
        if (!oInf->isImpreso()) {
            QFile::remove(cFichero);
            return false; // the runner said why
        }
        QFile f(cFichero);
        const QByteArray bmp = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.close();
        // The picture is removed whether or not it was read.
        QFile::remove(cFichero);
        // The BMP is turned into ESC/POS bytes; an empty result counts as failure and nothing is
        // sent.
        const QByteArray bytes = TRasterEscPos::desdeBmp(bmp, 288, true, cError);
        return !bytes.isEmpty() && THardwareImpresoras::enviar(t.cImpresora, bytes, cError);
    }
    // The report engine's built-in PDF printer, which the terminal's lists
    // offer for comandas too, is no queue of the system: the comanda is out
    // once its file is written (a file dialog left without one is not).
    oInf->run(1, lPdf ? t.cImpresora.trimmed() : cCola, &t.oFilas);
    return oInf->isImpreso();
}

bool TComanda::imprimirComandas(QSet<QString>* aFallidos)
{
    // Drops the blank record so it neither prints nor keeps the buffer from counting as empty.
    quitarFilaVacia();
    if (oSQLcomandas.RecCount() == 0)
        return true;
    QString cOpcion = opcion();
    // Option "4" asks the waiter; an answer of 1 with an "opcion" replaces it, so an answer that
    // plans nothing still returns true and the lines count as sent.
    if (cOpcion == u"4") {
        QVariantMap d;
        const int r = UI().dialogo(lIsPDA() ? DLG_PREGUNTA_IMP_PDA : DLG_PREGUNTA_IMP, d);
        cOpcion = r == 1 ? d.value(QStringLiteral("opcion")).toString().trimmed() : QString();
        if (cOpcion.isEmpty()) {
            // Closed without an answer: nothing was decided, nothing is sent.
            if (aFallidos) {
                // Every buffered place counts as failed, so cerrarComanda keeps all lines pending.
                const int nLug = oSQLcomandas.fieldPos(kLugar);
                for (int j = 1; j <= oSQLcomandas.RecCount(); ++j)
                    aFallidos->insert(clave(oSQLcomandas.fieldGetFromRecno(nLug, j).toTexto()));
            }
            MSGALERT(MSG_COMANDA_SIN_ENVIAR + QStringLiteral("\r\n") + MSG_COMANDA_PENDIENTE, TIT_COMANDA);
            return false;
        }
    }
    bool lOk = true;
    QStringList aFallos, aAvisos;
    // One runner for all jobs of this call, made by the first imprimir.
    std::unique_ptr<TInformeSQL> oInf;
    for (const TTrabajoComanda& t : planImpresion(cOpcion)) {
        QString cError;
        // A failed job marks its place, adds one message and skips the buzzer.
        if (!imprimir(t, oInf, &cError)) {
            lOk = false;
            if (aFallidos)
                aFallidos->insert(t.cLugar);
            // An empty cError means the runner already explained, so only the printer number is
            // given.
            aFallos << (cError.isEmpty() ? MSG_IMPRESORA_COMANDA_SIN.arg(t.nImpresora)
                                         : MSG_IMPRESORA_COMANDA.arg(t.nImpresora).arg(cError));
            continue;
        }
        // The buzzer: only the printer's own codes, never the drawer. The
        // comanda is on paper: a silent buzzer is said, once for all.
        QString cErrorBuzzer;
        // Buzzer codes go to the same printer only after a good print; a buzzer failure is logged
        // and warned about but leaves lOk unchanged.
        if (!t.cBuzzer.isEmpty() && oP && oP->oHardware &&
            !oP->oHardware->enviaCodigos(t.cImpresora, t.cBuzzer, &cErrorBuzzer)) {
            LOGTXT(QStringLiteral("Comanda: aviso de la impresora %1 no enviado: %2").arg(t.cImpresora, cErrorBuzzer));
            aAvisos << MSG_AVISO_COMANDA.arg(t.nImpresora).arg(cErrorBuzzer);
        }
    }
    // One message for the whole comanda: what did not go, and why.
    if (!aFallos.isEmpty())
        MSGSTOP((aFallos + aAvisos).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + MSG_COMANDA_PENDIENTE,
                TIT_COMANDA);
    else if (!aAvisos.isEmpty())
        MSGALERT(aAvisos.join(QStringLiteral("\r\n")), TIT_COMANDA);
    // True only when every planned job printed; an empty plan also returns true.
    return lOk;
}

bool TComanda::cerrarComanda()
{
    // Quick sale has nothing to close.
    if (!lMesas())
        return true;
    QSet<QString> aFallidos;
    const bool lOk = imprimirComandas(&aFallidos);
    // Lines of a place whose printer failed stay to be sent; the rest are done.
    QHash<QString, QString> aLugares;
    // Each article's place is looked up once per close and cached by article key; with no failed
    // place no lookup is made.
    auto fallido = [&](const QString& cCodart) {
        if (aFallidos.isEmpty())
            return false;
        const QString k = clave(cCodart);
        if (!aLugares.contains(k))
            aLugares.insert(k, clave(lugarArticulo(cCodart)));
        // Uses the article's current place in articu, not the place stored in its buffered rows.
        return aFallidos.contains(aLugares.value(k));
    };
    // Without a form or grid no line is marked, but the buffer rows of finished places are still
    // removed.
    if (TZorvLineas* g = oMant.oForm ? oMant.oForm->oLineas : nullptr) {
        const int nCampo = g->nCampo(kCerrada);
        // Every non-blank grid line outside a failed place is marked sent, including lines never
        // buffered; without a comandacerrada column nothing is marked.
        for (int i = 1; nCampo >= 0 && i <= g->getNumFilas(); ++i) {
            const QString cCod = g->getValueColByFila(kCodart, i).toTexto().trimmed();
            if (!cCod.isEmpty() && !fallido(cCod))
                g->ponerCelda(i, nCampo, TValor(true));
        }
        g->setModified(true);
    }
    // Only the rows of failed places stay, deleted backwards; when none remain the keys are
    // unlocked, otherwise they stay as they were.
    const int nLug = oSQLcomandas.fieldPos(kLugar);
    for (int j = oSQLcomandas.RecCount(); j >= 1; --j)
        if (!aFallidos.contains(clave(oSQLcomandas.fieldGetFromRecno(nLug, j).toTexto())))
            oSQLcomandas.Delete(j);
    oSQLcomandas.gotop();
    if (oSQLcomandas.RecCount() == 0)
        desactivaBtnComandas();
    return lOk;
}
