/*
 * Maintains supplier orders on the shared purchase-document base. Hooks called by the base give a
 * new order its key fields, stamp each line with the order's series, number, date and supplier
 * before it is written, and print after the save. The state field marcapre is forced to "P" when a
 * new order is saved, and an "A" order cannot be deleted. Duplication copies the header and then
 * the lines in one transaction, under a number that TNumerador assigns. The capture below minimum
 * refills the grid of an order being edited from a stock query, pricing each line with the
 * supplier's conditions.
 */
#include "purchasing/TMantPedpro.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TCalculo.h"
#include "documents/TRegistroDoc.h"
#include "documents/TZorvLineas.h"
#include "purchasing/TCalculoCompras.h"
#include "shell/TPublic.h"

namespace {
// The columns that key an order in both pedpro and lineasdoc; defDoc, the line hook, printing and
// duplication all use them.
const QString kSerie = QStringLiteral("seriepre");
const QString kNumero = QStringLiteral("numpre");
} // namespace

TMantPedpro::TMantPedpro(TFormDoc* oForm_) : TMantCompra(oForm_) {}

TDefDoc TMantPedpro::defDoc() const
{
    // Lines load ordered by linea, which onPresaveLinea sets to each line's position on every
    // save; id breaks ties.
    return TDefDoc::de(QStringLiteral("pedpro"), kSerie, kNumero, QStringLiteral("linea, id"), FICHERO_PEDPRO);
}

qint64 TMantPedpro::SigNumDoc()
{
    TSerieNumeros s = serieNumeros();
    // The first key of the series takes getTipoDoc ("PP"), so the count runs within supplier
    // orders only.
    s.aClave[0].second = TValor(getTipoDoc());
    TNumerador n(conexion(), s);
    const qint64 k = n.siguiente();
    // A result of 0 or below is proposed as 1.
    return k > 0 ? k : 1;
}

bool TMantPedpro::onPostNew()
{
    cabeceraNueva(kSerie, kNumero);
    setCab(QStringLiteral("marcapre"), QStringLiteral("P"));
    return true;
}

bool TMantPedpro::validNumPre()
{
    return validNumero(MSG_NUM_PEDIDO_EXISTE);
}

bool TMantPedpro::validMarcapre(const QString& cEstado)
{
    // Trimmed and upper-cased, so " a" or "Albaranado" are refused too; every other value, empty
    // included, passes.
    if (cEstado.trimmed().toUpper().startsWith(u'A')) {
        MSGSTOP(MSG_MARCAR_ALBARANADO, TITULO_ATENCION);
        return false;
    }
    return true;
}

bool TMantPedpro::onPreDelete()
{
    // Only an exact "A" after trimming and upper-casing blocks the delete.
    if (cab(QStringLiteral("marcapre")).toTexto().trimmed().toUpper() == u"A") {
        MSGSTOP(MSG_BORRAR_PEDIDO_ALBARANADO, TITULO_ATENCION);
        return false;
    }
    return true;
}

bool TMantPedpro::onPresaveRelations()
{
    // Both steps run only while a new order is being saved; on edits neither the calculation check
    // nor the state reset happens.
    if (lNuevoGrabando_)
        checkCalculo();
    // The state is the notes' business: a hand-chosen "A" never reaches the table.
    if (lNuevoGrabando_)
        setCab(QStringLiteral("marcapre"), QStringLiteral("P"));
    return true;
}

bool TMantPedpro::onPresaveLinea(TMySQLdataset& oLinea, int nLinea)
{
    // The shared line preparation runs first; the header values written after it win, so each line
    // carries the trimmed series, the header number, its grid position, the order date and the
    // supplier.
    OnPresaveLfacpro(oLinea);
    oLinea.set(kSerie, cab(kSerie).toTexto().trimmed());
    oLinea.set(kNumero, cab(kNumero));
    oLinea.set(QStringLiteral("linea"), TValor(nLinea));
    oLinea.set(QStringLiteral("fechamov"), cab(QStringLiteral("ffacpr")));
    oLinea.set(QStringLiteral("codigoclipro"), cab(QStringLiteral("codigop")).toTexto().trimmed());
    return true;
}

bool TMantPedpro::onPostSave()
{
    imprimirPed();
    return true;
}

void TMantPedpro::trazasGrabacion(TNumerador::TResultado r, qint64 /*nNumero*/)
{
    // Traced only for technician users on new saves: false when the number came back Ocupado, true
    // otherwise.
    if (isTecnico() && lNuevoGrabando_)
        WQOUT({TRAZA_RECLOCK_PEDPRO, r != TNumerador::TResultado::Ocupado});
}

void TMantPedpro::imprimirPed()
{
    imprimir(INFORME_PEDPRO, cab(kSerie).toTexto(), cab(kNumero).toDecimal().toLongLong());
}

// ---------------------------------------------------------------- duplicate

bool TMantPedpro::duplicarPedpro()
{
    // Duplicates the order on screen, by the series and number stored in its header.
    return duplicarPedpro(cab(kSerie).toTexto().trimmed(), cab(kNumero).toDecimal().toLongLong());
}

bool TMantPedpro::duplicarPedpro(const QString& cSerie, qint64 nNumero)
{
    TMySQLdataset* c = oSQLcab();
    TPGconnection* oCon = conexion();
    if (!c || !oCon || nNumero <= 0)
        return false;
    // The copy reads the stored rows, not the screen, so it is refused while the header is being
    // edited or appended.
    if (c->lEdit || c->lAppend) {
        MSGINFO(MSG_NO_DUPLICAR_EDITANDO, TITULO_ATENCION);
        return false;
    }
    if (!MSGYESNO(MSG_SEGURO_DUPLICAR, TIT_DECIDA_PUNTOS_COMPRAS))
        return false;
    TSerieNumeros s;
    s.cTabla = QStringLiteral("pedpro");
    s.cCampo = kNumero;
    // Numbering is counted per document kind and series.
    s.aClave = {{QStringLiteral("tipodoc"), TValor(getTipoDoc())}, {kSerie, TValor(cSerie)}};
    TNumerador oNum(oCon, s);
    oNum.nMsEspera = nMsEsperaSerie;
    oNum.lSigueSiOcupado = false;
    bool lOk = false;
    TNumerador::TResultado r = TNumerador::TResultado::Fallo;
    {
        TSinAlertas oSinAlertas(*oCon);
        oCon->BeginTrans();
        // The error count at the start is kept for TerminarTrans, which closes the transaction
        // together with lOk.
        const qsizetype nErrores = oCon->aErrores().size();
        // The header as it is, under its new number, dated today and pending,
        // with nothing paid on account of it.
        r = oNum.asignar([&](qint64 n) {
            // For candidate n: $1 series, $2 old number, $3 n, $4 today; e.g. order A/15 copied as
            // A/16 with both dates today, state "P", acuenta 0. A duplicate-key error is reported
            // as Duplicada, any other failure as Fallida.
            const bool lEscrita = COPIAFILAS(*oCon, QStringLiteral("pedpro"),
                                             QStringLiteral("tipodoc = 'PP' AND seriepre = $1 AND numpre = $2"),
                                             {{kNumero, QStringLiteral("$3::numeric")},
                                              {QStringLiteral("ffacpr"), QStringLiteral("$4::date")},
                                              {QStringLiteral("freg"), QStringLiteral("$4::date")},
                                              {QStringLiteral("marcapre"), QStringLiteral("'P'")},
                                              {QStringLiteral("acuenta"), QStringLiteral("0")},
                                              {QStringLiteral("testigo"), QStringLiteral("NULL")}},
                                             {TValor(cSerie), TValor(nNumero), TValor(n), TValor(TReloj::hoy())});
            if (lEscrita)
                return TNumerador::TEscritura::Escrita;
            return oCon->query().nError() == TQuery::NERROR_DUPLICADO ? TNumerador::TEscritura::Duplicada
                                                                       : TNumerador::TEscritura::Fallida;
        });
        // Lines are copied only when the header got its number, and they take that same number
        // from oNum.
        lOk = r == TNumerador::TResultado::Asignado;
        // Its lines, nothing received, dated today, with no note or invoice.
        lOk = lOk && COPIAFILAS(*oCon, QStringLiteral("lineasdoc"),
                                QStringLiteral("tipodoc = 'PP' AND seriepre = $1 AND numpre = $2"),
                                {{kNumero, QStringLiteral("$3::numeric")},
                                 {QStringLiteral("servido"), QStringLiteral("0")},
                                 {QStringLiteral("fechamov"), QStringLiteral("$4::date")},
                                 {QStringLiteral("seriealb"), QStringLiteral("''")},
                                 {QStringLiteral("numalb"), QStringLiteral("0")},
                                 {QStringLiteral("seriefac"), QStringLiteral("''")},
                                 {QStringLiteral("numfac"), QStringLiteral("0")},
                                 {QStringLiteral("lineafra"), QStringLiteral("0")}},
                                {TValor(cSerie), TValor(nNumero), TValor(oNum.nNumero()), TValor(TReloj::hoy())});
        // Header and lines are committed or rolled back together.
        lOk = oCon->TerminarTrans(lOk, nErrores);
    }
    if (!lOk) {
        // A busy series is reported as a locked order file; every other failure shows the
        // connection's errors.
        if (r == TNumerador::TResultado::Ocupado && oP)
            oP->msgLockFile(FICHERO_PEDPRO);
        else
            oCon->ShowErrores();
        return false;
    }
    // The new number is shown with its series, e.g. "A/16".
    MSGINFO(MSG_DUPLICADO + cSerie + u'/' + QString::number(oNum.nNumero()), TITULO_ATENCION);
    return true;
}

// -------------------------------------------------- capture below minimum

bool TMantPedpro::CapturaBajoMinimos()
{
    TMySQLdataset* c = oSQLcab();
    TZorvLineas* g = oForm->oLineas;
    TPGconnection* oCon = conexion();
    // Works only on an order being edited or appended.
    if (!c || !g || !oCon || !(c->lEdit || c->lAppend))
        return false;
    const QString cProveedor = cab(QStringLiteral("codigop")).toTexto().trimmed();
    if (cProveedor.isEmpty()) {
        MSGSTOP(MSG_NECESITA_PROVEEDOR, TITULO_ATENCION);
        return false;
    }
    WAITON(MSG_BUSCANDO_BAJO_MINIMOS + cab(QStringLiteral("rsocialp")).toTexto().trimmed(), TIT_ESPERE_BAJO_MINIMOS);
    TQuery q(oCon);
    // Articles with a minimum or maximum set, whose last supplier is this one, stock at or below
    // the minimum and controls not 'N'; no stock row counts as 0. apedir is max minus stock: min
    // 5, max 20, stock 3 gives 17.
    const bool lLeido = q.Query(
        QStringLiteral("SELECT a.codart,a.descart,a.pmp,a.iva,a.min,a.max,COALESCE(s.stock,0) AS stock, "
                       "max-COALESCE(s.stock,0) AS apedir FROM varticu a LEFT JOIN vstockarticu s ON(a.codart=s.codart) "
                       "WHERE (min<>0 OR max<>0) AND min>=COALESCE(s.stock,0) AND a.ultprov=$1 AND "
                       "controls<>'N' ORDER BY a.descart"),
        {TValor(cProveedor)});
    WAITOFF();
    if (!lLeido) {
        MSGSTOP(q.cError(), TITULO_ATENCION);
        return false;
    }
    if (q.nRows() == 0) {
        MSGALERT(MSG_SIN_BAJO_MINIMOS, TIT_ATENCION_COMPRAS);
        return false;
    }
    bool lHayLineas = false;
    for (int f = 1; f <= g->getNumFilas(); ++f)
        lHayLineas = lHayLineas || !isLineaVacia(*g, f);
    // Any non-empty line asks first; a "no" leaves the order untouched.
    if (lHayLineas && !MSGYESNO(MSG_BORRAR_LINEAS_PEDIDO, TIT_DECIDA_COMPRAS))
        return false;
    g->zap();
    // Totals are reset with the grid so the calculation starts from no lines.
    if (oCalculo)
        oCalculo->resetTotales();
    for (int i = 0; i < q.nRows(); ++i) {
        const QString cArticulo = q.valor(i, QStringLiteral("codart")).toTexto().trimmed();
        // A row is added only when the grid has none or the current row already holds an article,
        // so an empty row is filled in place.
        if (g->getNumFilas() == 0 || !g->get(QStringLiteral("codart")).toTexto().trimmed().isEmpty()) {
            g->goTo(g->getNumFilas());
            g->add();
        }
        g->set(QStringLiteral("codart"), cArticulo);
        g->set(QStringLiteral("concepto"), q.valor(i, QStringLiteral("descart")).toTexto().trimmed());
        g->set(QStringLiteral("iva"), q.valor(i, QStringLiteral("iva")).toDecimal());
        // The last price paid to this supplier, then its conditions.
        modiPrecioLinea(oP ? oP->getUltPrecioFechaCompra(cArticulo, cProveedor).first : TDecimal(0));
        TDecimal nPrecio = g->get(QStringLiteral("precio")).toDecimal();
        TDecimal nDto = g->get(QStringLiteral("dto")).toDecimal();
        // The supplier's condition for the article adjusts price and discount in place.
        TCalculoCompras::aplicar(TCalculoCompras::condicion(oCon, cProveedor, cArticulo), nPrecio, nDto);
        if (oCalculo) {
            // The calculation's entry for the line is dropped and made again from the conditioned
            // price and discount.
            oCalculo->delLinea();
            g->set(QStringLiteral("dto"), nDto);
            g->set(QStringLiteral("precio"), nPrecio);
            oCalculo->newLinea(QStringLiteral("PRECIO"), nPrecio);
        }
        // Quantity is set last, from apedir.
        modiCantLinea(q.valor(i, QStringLiteral("apedir")).toDecimal());
    }
    // An empty line at the end, for the user to go on.
    g->goTo(g->getNumFilas());
    g->add();
    g->refrescado();
    g->setFocus();
    return true;
}

std::unique_ptr<TCalculo> TMantPedpro::crearCalculo()
{
    return std::make_unique<TCalcPedpro>(oForm->oLineas, oCabReg_.get(), oBrw);
}
