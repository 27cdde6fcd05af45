/*
 * Maintains warehouse transfers of kind "MOV". The header is a movalmacenes row numbered per kind,
 * and each non-empty grid line is stored in linmovstock as two rows: an exit "S" from the header's
 * warehouse and an entry "E" into the line's warehouse. Reading shows only the entry rows, so each
 * transfer line appears once with its destination. Saving an edited transfer deletes its old rows
 * and manufacturing first, writes every row again, then generates manufacturing for made articles.
 * The transfer is printed after each save.
 */
#include "masterdata/TMantMovAlmacen.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TColLineas.h"
#include "documents/TMantPartesAuto.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TAlmacenes.h"
#include "masterdata/TMantLoteSelec.h"
#include "reports/TInformeSQL.h"
#include "shell/TPublic.h"

namespace {

const QString kMov = QStringLiteral("MOV");
const QString kNumparte = QStringLiteral("numparte");

// The warehouse list is loaded on first use; without oP there is no list, and callers fail their
// check.
TAlmacenes* almacenes()
{
    if (oP && !oP->oAlmacenes)
        oP->loadAlmacenes();
    return oP ? oP->oAlmacenes.get() : nullptr;
}

} // namespace

TMantMovAlmacen::TMantMovAlmacen(TFormDoc* oForm_) : TMantDoc(oForm_)
{
    // The report gets the transfer's number as both of its parameters.
    bImprimir = [](qint64 nNumero) {
        TInformeSQL oInf(INFORME_MOVALM, nullptr, {{1, TValor(nNumero)}, {2, TValor(nNumero)}});
        oInf.run(TIT_INFORME_MOVALM);
    };
}

TDefDoc TMantMovAlmacen::defDoc() const
{
    // A transfer has no series: its kind stands in the series' place.
    TDefDoc d = TDefDoc::de(QStringLiteral("movalmacenes"), QStringLiteral("tipomov"), kNumparte,
                            QStringLiteral("lineaparte, id"), FICHERO_MOV_ALMACEN);
    d.cCampoTipo = QStringLiteral("tipomov");
    return d;
}

TSerieNumeros TMantMovAlmacen::serieNumeros() const
{
    TSerieNumeros s;
    s.cTabla = QStringLiteral("movalmacenes");
    s.cCampo = kNumparte;
    s.aClave = {{QStringLiteral("tipomov"), TValor(kMov)}};
    return s;
}

qint64 TMantMovAlmacen::SigNumDoc()
{
    TNumerador n(conexion(), serieNumeros());
    const qint64 k = n.siguiente();
    // The numerator's answer is used only when positive; otherwise the first transfer is 1.
    return k > 0 ? k : 1;
}

QStringList TMantMovAlmacen::cargosLineas()
{
    return {QStringLiteral("codart"),   QStringLiteral("alm"),      QStringLiteral("concepto"),
            QStringLiteral("cantidad"), QStringLiteral("unidades"), QStringLiteral("numlotei"),
            QStringLiteral("fcaduca"),  kNumparte,                  QStringLiteral("lineaparte"),
            QStringLiteral("numlotep")};
}

void TMantMovAlmacen::create()
{
    TMantDoc::create();
    if (TZorvLineas* g = oForm->oLineas) {
        g->setMetodo(QStringLiteral("validCodart"), [this](TColLineas& c, TValor& v) { return validCodartMov(&c, v); });
        g->setMetodoBoton(QStringLiteral("BuscaLote"), [this](TColLineas&) { BuscaLote(); });
        // A new line goes to the destination of the line it follows.
        g->bPostAddLinea = [](TZorvLineas& l) {
            // Only a line with one above it copies that row's destination warehouse; the first
            // line keeps its default.
            if (l.getNumFilas() > 1)
                l.set(QStringLiteral("alm"), l.getValueColByFila(QStringLiteral("alm"), l.recno() - 1));
            l.set(QStringLiteral("fcaduca"), TValor(QDate()));
            return true;
        };
    }
}

namespace {

TLecturaSQL lecturaLineas(qint64 nNumero)
{
    // Only the entry rows are read, so each transfer line shows its destination warehouse and,
    // through the trimmed join, that warehouse's name.
    return {QStringLiteral("SELECT l.*, a.nombre FROM linmovstock l LEFT JOIN almacenes a ON (trim(a.alm) = trim(l.alm)) "
                           "WHERE l.tipomov = 'MOV' AND l.tipodoc = 'AL' AND l.e_s = 'E' AND l.numparte = $1 "
                           "ORDER BY l.tipomov, l.numparte, l.lineaparte"),
            {TValor(nNumero)}};
}

} // namespace

QList<TLecturaSQL> TMantMovAlmacen::lecturasPagina(qint64 nId) const
{
    QList<TLecturaSQL> a = TMantDoc::lecturasPagina(nId);
    const qint64 nNumero = cab(kNumparte).toDecimal().toLongLong();
    // A header without a positive number, such as one not yet numbered, reads no lines.
    if (oForm->oLineas && nNumero > 0)
        a << lecturaLineas(nNumero);
    return a;
}

QList<TFila> TMantMovAlmacen::lineasMovimiento(qint64 nNumero)
{
    QList<TFila> a;
    TPGconnection* oCon = conexion();
    TZorvLineas* g = oForm->oLineas;
    if (!oCon || !g || nNumero <= 0)
        return a;
    TQuery q(oCon);
    const TLecturaSQL l = lecturaLineas(nNumero);
    if (!q.Query(l.cSql, l.aParams))
        return a;
    // Each row starts from the grid's blank row, so fields the query does not return keep their
    // blank values.
    const TFila oBlanco = g->blank();
    for (int i = 0; i < q.nRows(); ++i) {
        TFila f = oBlanco;
        for (int c = 0; c < q.aStruct().size(); ++c) {
            // Columns are matched to grid fields by name; a column with no grid field is dropped.
            const int n = g->nCampo(q.aStruct()[c].cNombre);
            if (n >= 0 && n < f.size())
                f[n] = q.valor(i, c);
        }
        a << f;
    }
    return a;
}

bool TMantMovAlmacen::OnSkip()
{
    TMantDoc::OnSkip();
    if (TZorvLineas* g = oForm->oLineas) {
        // The grid is refilled from the stored rows and marked unmodified, so moving between
        // transfers does not count as an edit.
        g->setFilas(lineasMovimiento(cab(kNumparte).toDecimal().toLongLong()));
        g->refrescado();
        g->setModified(false);
    }
    return true;
}

bool TMantMovAlmacen::onPostNew()
{
    setCab(QStringLiteral("tipomov"), TValor(kMov));
    setCab(QStringLiteral("fecha"), TValor(TReloj::hoy()));
    if (TAlmacenes* a = almacenes()) {
        // A new transfer leaves from the terminal's warehouse, with that warehouse's name shown in
        // the header.
        const QString cAlm = a->geTAlmacenesTerminal();
        setCab(QStringLiteral("alm"), TValor(cAlm));
        setCab(QStringLiteral("nombre"), TValor(a->getNombreAlmacen(cAlm)));
    }
    setCab(kNumparte, TValor(SigNumDoc()));
    return true;
}

bool TMantMovAlmacen::validNumAlb()
{
    TMySQLdataset* c = oSQLcab();
    // The number is checked only while the header is being added; an existing transfer keeps its
    // number.
    if (!c || !c->lAppend)
        return true;
    const qint64 n = cab(kNumparte).toDecimal().toLongLong();
    // A number outside 1 to 999998 is reset to 1 and the value is refused.
    if (n < 1 || n > 999998) {
        setCab(kNumparte, TValor(1));
        return false;
    }
    TNumerador oNum(conexion(), serieNumeros());
    // A number already used is replaced by the next free one after the message, and the value is
    // still accepted.
    if (oNum.existe(n)) {
        MSGSTOP(MSG_NUMERO_MOV_EXISTE, TITULO_ATENCION);
        setCab(kNumparte, TValor(SigNumDoc()));
    }
    return true;
}

bool TMantMovAlmacen::BuscaAlmacenCabecera()
{
    TAlmacenes* a = almacenes();
    if (!a)
        return false;
    QString c = cab(QStringLiteral("alm")).toTexto();
    if (!a->selectAlmacenEdit(c))
        return false;
    setCab(QStringLiteral("alm"), TValor(c));
    setCab(QStringLiteral("nombre"), TValor(a->getNombreAlmacen(c)));
    return true;
}

bool TMantMovAlmacen::validAlmacen()
{
    TAlmacenes* a = almacenes();
    if (!a)
        return false;
    const QString c = cab(QStringLiteral("alm")).toTexto();
    if (!a->isExist(c)) {
        MSGSTOP(MSG_ALMACEN_NO_EXISTE.arg(c.trimmed()), TITULO_ATENCION);
        return false;
    }
    setCab(QStringLiteral("nombre"), TValor(a->getNombreAlmacen(c)));
    return true;
}

bool TMantMovAlmacen::validCodartMov(TColLineas* /*oCol*/, TValor& uCodigo)
{
    TZorvLineas* g = oForm->oLineas;
    TPGconnection* oCon = conexion();
    if (!g || !oCon)
        return false;
    const QString c = uCodigo.toTexto().trimmed();
    TQuery q(oCon);
    // The code is trimmed before the lookup, and the grid then gets it as stored in articu with
    // its description as the concept.
    if (!c.isEmpty() && q.Query(QStringLiteral("SELECT codart, descart FROM articu WHERE codart = $1 LIMIT 1"), {TValor(c)}) &&
        q.nRows() > 0) {
        uCodigo = q.valor(0, 0);
        g->set(QStringLiteral("codart"), q.valor(0, 0));
        g->set(QStringLiteral("concepto"), q.valor(0, 1));
        showInfoArticu();
        return true;
    }
    // An empty or unknown code blanks the whole line but is still accepted, so the cell ends up
    // empty rather than blocked.
    g->setLineaBlank();
    uCodigo = TValor(QString());
    hideInfoArticu();
    return true;
}

bool TMantMovAlmacen::BuscaLote(bool lSalida)
{
    TZorvLineas* g = oForm->oLineas;
    if (!g)
        return false;
    const QString cCodart = g->get(QStringLiteral("codart")).toTexto().trimmed();
    const TDecimal nCantidad = g->get(QStringLiteral("cantidad")).toDecimal();
    // Choosing a batch for a line needs an article and a non-zero quantity; an exit only needs the
    // article.
    if (cCodart.isEmpty() || (!lSalida && nCantidad.isZero())) {
        MSGSTOP(lSalida ? MSG_SIN_ARTICULO_LINEA : MSG_LOTE_SIN_ARTICULO, TITULO_ATENCION);
        return false;
    }
    TParamLoteSelec p;
    p.cTitulo = (lSalida ? QStringLiteral("Salida lote [ ") : QStringLiteral("Selección de lote [ ")) +
                g->get(QStringLiteral("concepto")).toTexto().trimmed() + QStringLiteral(" ] Cant: ") +
                TRANSFORMNUM(nCantidad, QStringLiteral("999,999.999"));
    p.oLineas = g;
    p.codart = cCodart;
    p.nCantidad = nCantidad;
    // Choosing a batch treats the transfer as new; an exit is new only while the header is being
    // added.
    p.lAlta = lSalida ? (oSQLcab() && oSQLcab()->lAppend) : true;
    // The batch cell picks one manufacturing batch for the line; F2 may
    // spread the line over several.
    p.lLoteFabricacion = !lSalida;
    // Marking the call as a stock transfer makes the batch choice skip the delivery-note
    // correction, while the other lines on screen still count.
    p.lmovAlmacen = true;
    const bool lOk = ELEGIRLOTE(conexion(), p) == 1;
    if (lOk)
        showInfoArticu();
    return lOk;
}

bool TMantMovAlmacen::isLineaVacia(const TZorvLineas& g, int nFila) const
{
    // A line with no article or a zero quantity is not stored and is not numbered.
    return g.celda(nFila, g.nCampo(QStringLiteral("codart"))).toTexto().trimmed().isEmpty() ||
           g.celda(nFila, g.nCampo(QStringLiteral("cantidad"))).toDecimal().isZero();
}

bool TMantMovAlmacen::borrarMovimientos(TPGconnection& oCon, qint64 nNumero)
{
    // Both the exit and entry rows of the number are deleted, then the manufacturing tied to it; a
    // failure in either returns false.
    return oCon.exec(QStringLiteral("DELETE FROM linmovstock WHERE tipomov = 'MOV' AND tipodoc = 'AL' AND numparte = $1"),
                     {TValor(nNumero)}) &&
           TMantPartesAuto(&oCon).borraFabricacionMov(nNumero);
}

bool TMantMovAlmacen::saveLinmovstock(TPGconnection& oCon, qint64 nNumero, const QDate& dFecha, const QString& cAlm)
{
    TZorvLineas* g = oForm->oLineas;
    if (!g)
        return true;
    // The rows go through the table dataset, which stores every text as its
    // column does (cut to its length and trimmed): the grid holds codes
    // padded with blanks, and the stock views add them up with the
    // documents' lines by code and warehouse as stored.
    TMySQLdataset oDs(&oCon, QStringLiteral("linmovstock"));
    if (!oDs.Open())
        return false;
    const TMarrayDataSet& m = oDs.oMemDataReg;
    const TFila oBlanco = m.getRowBlank();
    QList<TFila> aFilas;
    int n = 1;
    auto campo = [&](int f, const char* c) { return g->celda(f, g->nCampo(QString::fromLatin1(c))); };
    for (int f = 1; f <= g->getNumFilas(); ++f) {
        if (isLineaVacia(*g, f))
            continue;
        // Each line gives an exit from the header's warehouse and an entry into its own warehouse,
        // both with the same article, quantity and batch fields.
        for (const auto& [cES, uAlm] : {std::pair{QStringLiteral("S"), TValor(cAlm)},
                                        std::pair{QStringLiteral("E"), campo(f, "alm")}}) {
            TFila r = oBlanco;
            auto poner = [&](const char* c, const TValor& v) {
                // fieldPos counts from 1 and gives 0 for a missing column, so a missing field is
                // left at its blank value.
                const int k = m.fieldPos(QString::fromLatin1(c));
                if (k > 0)
                    r[k - 1] = v;
            };
            poner("tipomov", TValor(kMov));
            poner("tipodoc", TValor(QStringLiteral("AL")));
            poner("numparte", TValor(nNumero));
            poner("fecha", TValor(dFecha));
            poner("e_s", TValor(cES));
            // lineaparte runs over all rows, not over lines: the first line gets 1 for its exit
            // and 2 for its entry, the second gets 3 and 4.
            poner("lineaparte", TValor(n++));
            poner("alm", uAlm);
            for (const char* c : {"codart", "concepto", "unidades", "cantidad", "numlotei", "numlotep", "fcaduca"})
                poner(c, campo(f, c));
            aFilas << r;
        }
    }
    // Every row in one statement.
    if (!escribirDetalle(oCon, &oDs, aFilas, nullptr, true))
        return false;
    // A made article is made where it leaves from: its parts go to the exit
    // warehouse, so the transfer carries it on and the raw materials leave.
    TMantPartesAuto oPartes(&oCon);
    // nLinea numbers only the non-empty lines from 1, in grid order, for the manufacturing parts.
    int nLinea = 0;
    for (int f = 1; f <= g->getNumFilas(); ++f) {
        if (isLineaVacia(*g, f))
            continue;
        ++nLinea;
        TLineaParte l;
        l.codart = campo(f, "codart").toTexto().trimmed();
        // Only articles that are made generate manufacturing.
        if (!oPartes.isFabricado(l.codart))
            continue;
        l.tipodoc = QStringLiteral("AL");
        l.numalb = nNumero;
        l.linea = nLinea;
        l.alm = cAlm.trimmed();
        l.concepto = campo(f, "concepto").toTexto().trimmed();
        l.cantidad = campo(f, "cantidad").toDecimal();
        l.fechamov = dFecha;
        TQuery q(&oCon);
        if (!q.Query(QStringLiteral("SELECT upper(left(trim(umedida), 1)) FROM articu WHERE codart = $1"),
                     {TValor(l.codart)}))
            return false;
        // sacogranel is the first letter of the article's unit of measure in capitals, or empty
        // when the article is not found.
        l.sacogranel = q.nRows() > 0 ? q.valor(0, 0).toTexto() : QString();
        if (!oPartes.generaFabricacionLinea(l))
            return false;
    }
    return true;
}

bool TMantMovAlmacen::onPostsaveRelations()
{
    TPGconnection* oCon = conexion();
    if (!oCon)
        return false;
    const qint64 nNumero = cab(kNumparte).toDecimal().toLongLong();
    // An edited transfer is written again whole: its old movements go first.
    if (!lNuevoGrabando_) {
        // The old movements are deleted under the number as it was read, which may differ from the
        // current one, and the new rows are written under the current number.
        const qint64 nLeido = claveCab(true).value(2).toDecimal().toLongLong();
        if (!borrarMovimientos(*oCon, nLeido))
            return false;
    }
    return saveLinmovstock(*oCon, nNumero, cab(QStringLiteral("fecha")).toFecha(), cab(QStringLiteral("alm")).toTexto());
}

bool TMantMovAlmacen::onBorrando(TPGconnection& oCon)
{
    // Deleting a transfer deletes its movements and manufacturing under the number as read.
    return borrarMovimientos(oCon, claveCab(true).value(2).toDecimal().toLongLong());
}

bool TMantMovAlmacen::onPostSave()
{
    // Printing follows every save, new or edited, and is skipped when no printing function is set
    // or the number is not positive.
    imprimirDocMovalm();
    return true;
}

void TMantMovAlmacen::imprimirDocMovalm()
{
    const qint64 n = cab(kNumparte).toDecimal().toLongLong();
    if (n > 0 && bImprimir)
        bImprimir(n);
}
