/*
 * Backs the shop article page's three grids (composition, supplier codes and further barcodes).
 * conectar wires their validations and buttons to this object; until it runs, the grid pointers
 * are null and the callbacks do nothing. Composition lines feed oTotales (quantity, amount and
 * value per unit) through calcComposicion, which also writes each line's share.
 * refrescarComposicion reprices the lines and, for a captured article, derives tariff 1 from the
 * totals. The save hooks write the composition header and stamp child rows with the article code
 * and line numbers. Further methods show the stock statement, substitutes and last prices, and
 * copy a range of articles under new codes in one transaction.
 */
#include "masterdata/TMantArticuTienda.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TDialogosMaestros.h"
#include "shell/TPublic.h"

TMantArticuTienda::TMantArticuTienda(TMySQLdataset* oDs) : TMantArticuBase(oDs) {}

// The lambdas capture this, so this object must outlive the grids' use of them. A null grid just
// gets no callbacks.
void TMantArticuTienda::conectar(TZorvLineas* oComp, TZorvLineas* oCodProv, TZorvLineas* oBarras)
{
    oComposicion = oComp;
    oCodigop = oCodProv;
    oCbarras = oBarras;
    if (oComp) {
        oComp->setMetodo(QStringLiteral("validCodart"), [this](TColLineas& c, TValor& v) { return validCodart(c, v); });
        oComp->setMetodo(QStringLiteral("calcCantidad"), [this](TColLineas& c, TValor& v) { return calcCantidad(c, v); });
        oComp->setMetodo(QStringLiteral("calcPrecio"), [this](TColLineas& c, TValor& v) { return calcPrecio(c, v); });
        oComp->setMetodoBoton(QStringLiteral("BuscaArt"), [this](TColLineas& c) { BuscaArt(c); });
        // A deleted line leaves the totals.
        oComp->bPostDelLinea = [this](TZorvLineas&) {
            calcComposicion();
            return true;
        };
    }
    if (oCodProv) {
        oCodProv->setMetodo(QStringLiteral("validProvee"), [this](TColLineas& c, TValor& v) { return validProvee(c, v); });
        oCodProv->setMetodo(QStringLiteral("validSucod"), [this](TColLineas& c, TValor& v) { return validSucod(c, v); });
        oCodProv->setMetodoBoton(QStringLiteral("BuscaProv"), [this](TColLineas& c) { BuscaProv(c); });
    }
    if (oBarras)
        oBarras->setMetodo(QStringLiteral("validCbarras"), [this](TColLineas& c, TValor& v) { return validCbarras(c, v); });
}

// ------------------------------------------------------------ composition

TDecimal TMantArticuTienda::precioComponente(const QString& cComponente) const
{
    // An empty code costs 0. A captured article ("captura" set) prices a component at the first
    // row's pvp1, or 0 if there is none. Otherwise the component is priced at its average cost
    // from oP, or 0 without oP.
    const QString c = cComponente.trimmed();
    if (c.isEmpty())
        return TDecimal(0);
    if (oDs && oDs->get(QStringLiteral("captura")).toLogico()) {
        TQuery q(conexion());
        if (q.Query(QStringLiteral("SELECT pvp1 FROM articu WHERE codart = $1 ORDER BY id LIMIT 1"), {TValor(c)}) &&
            q.nRows() > 0)
            return q.valor(0, 0).toDecimal();
        return TDecimal(0);
    }
    return oP ? oP->getArticuPMP(c) : TDecimal(0);
}

// An article cannot be a component of itself. An unknown code clears the line's description, price
// and total and recomputes the totals before refusing, so the old line's value does not stay in
// them. On success the line gets the description, the lnomprima flag, the price and the total
// (quantity × price). For example, 2.5 × 4 gives a tlinea of 10.
bool TMantArticuTienda::validCodart(TColLineas&, TValor& uValor)
{
    TZorvLineas* g = oComposicion;
    const QString c = uValor.toTexto().trimmed();
    if (!g || c.isEmpty())
        return true;
    if (c == codart()) {
        MSGALERT(MSG_MISMO_PRODUCTO, TIT_MISMO_PRODUCTO);
        return false;
    }
    TQuery q(conexion());
    if (!q.Query(QStringLiteral("SELECT descart, COALESCE(lnomprima, false) FROM articu WHERE codart = $1 ORDER BY id LIMIT 1"),
                 {TValor(c)}) ||
        q.nRows() == 0) {
        g->set(QStringLiteral("descart"), TValor(QString()));
        g->set(QStringLiteral("precio"), TValor(TDecimal(0)));
        g->set(QStringLiteral("tlinea"), TValor(TDecimal(0)));
        calcComposicion();
        MSGALERT(QStringLiteral("No se encuentra el código de artículo [ %1 ]").arg(c), TITULO_ATENCION);
        return false;
    }
    const TDecimal nPrecio = precioComponente(c);
    g->set(QStringLiteral("descart"), TValor(q.valor(0, 0).toTexto().trimmed()));
    g->set(QStringLiteral("lnomprima"), TValor(q.valor(0, 1).toLogico()));
    g->set(QStringLiteral("precio"), TValor(nPrecio));
    g->set(QStringLiteral("tlinea"), TValor(g->get(QStringLiteral("cantidad")).toDecimal() * nPrecio));
    // The trimmed code is written back, so the cell holds exactly the code that was looked up.
    g->set(QStringLiteral("codart"), TValor(c));
    calcComposicion();
    return true;
}

// The dialog starts from the cell's code. The chosen article goes through the same validation as a
// typed one, so an unknown code or the article's own code is refused the same way.
void TMantArticuTienda::BuscaArt(TColLineas& oCol)
{
    QVariantMap d{{QStringLiteral("codart"), oCol.Value().toTexto().trimmed()}};
    if (UI().dialogo(DIALOGO_SCANART, d) != 1)
        return;
    TValor v(d.value(QStringLiteral("codart")).toString());
    validCodart(oCol, v);
}

// The typed quantity is passed with the current row, so the totals use it instead of the cell's
// value.
bool TMantArticuTienda::calcCantidad(TColLineas&, TValor& uValor)
{
    if (!oComposicion)
        return true;
    const TDecimal q = uValor.toDecimal();
    oComposicion->set(QStringLiteral("tlinea"), TValor(q * oComposicion->get(QStringLiteral("precio")).toDecimal()));
    calcComposicion(oComposicion->recno(), &q);
    return true;
}

// The quantity is unchanged here, so the totals can be read from the cells once tlinea has been
// set.
bool TMantArticuTienda::calcPrecio(TColLineas&, TValor& uValor)
{
    if (!oComposicion)
        return true;
    oComposicion->set(QStringLiteral("tlinea"),
                      TValor(oComposicion->get(QStringLiteral("cantidad")).toDecimal() * uValor.toDecimal()));
    calcComposicion();
    return true;
}

// A line counts towards the totals only when it has a code and lnomprima is not set. Needs
// oComposicion.
bool TMantArticuTienda::lineaCuenta(int nFila) const
{
    return !oComposicion->getValueColByFila(QStringLiteral("codart"), nFila).toTexto().trimmed().isEmpty() &&
           !oComposicion->getValueColByFila(QStringLiteral("lnomprima"), nFila).toLogico();
}

// A first pass sums quantity and amount over the counting lines. A second pass needs that total,
// so it cannot be merged with the first: it writes each counting line's share as 100 × quantity ÷
// total quantity (through TTarifas::porcentaje) and 0 elsewhere. The value per unit divides by 1
// when the quantity is zero. For example, quantities 3 and 1 with amounts 6 and 2 give shares 75
// and 25, amount 8 and value 2.
void TMantArticuTienda::calcComposicion(int nFilaEditada, const TDecimal* nCantidadEditada)
{
    oTotales = TTotalesComposicion();
    TZorvLineas* g = oComposicion;
    if (!g)
        return;
    const int nCant = g->nCampo(QStringLiteral("cantidad"));
    const int nTot = g->nCampo(QStringLiteral("tlinea"));
    const int nComp = g->nCampo(QStringLiteral("compone"));
    auto cantidad = [&](int f) {
        return f == nFilaEditada && nCantidadEditada ? *nCantidadEditada : g->celda(f, nCant).toDecimal();
    };
    for (int f = 1; f <= g->getNumFilas(); ++f)
        if (lineaCuenta(f)) {
            oTotales.nCantidad += cantidad(f);
            oTotales.nImporte += g->celda(f, nTot).toDecimal();
        }
    for (int f = 1; f <= g->getNumFilas(); ++f)
        g->ponerCelda(f, nComp,
                      TValor(lineaCuenta(f) ? TTarifas::porcentaje(TDecimal(100) * cantidad(f) / oTotales.nCantidad)
                                            : TDecimal(0)));
    // The cells were written with ponerCelda, so the grid is redrawn once after both passes.
    g->redibujar();
    oTotales.nValor = oTotales.nImporte / (oTotales.nCantidad.isZero() ? TDecimal(1) : oTotales.nCantidad);
}

// Every line with a code, counting or not, gets a fresh price and total. Then, only while editing
// a captured article, tariff 1's price becomes the total amount if the trimmed unit of measure
// starts with U in any case, or the value per unit otherwise, and the rest of tariff 1 follows
// from that price. For example, with amount 8 and quantity 4, "ud" gives pvp1 8 and "KG" gives 2.
void TMantArticuTienda::refrescarComposicion()
{
    TZorvLineas* g = oComposicion;
    if (!g)
        return;
    const int nCod = g->nCampo(QStringLiteral("codart"));
    const int nCant = g->nCampo(QStringLiteral("cantidad"));
    const int nPre = g->nCampo(QStringLiteral("precio"));
    const int nTot = g->nCampo(QStringLiteral("tlinea"));
    for (int f = 1; f <= g->getNumFilas(); ++f) {
        const QString c = g->celda(f, nCod).toTexto().trimmed();
        if (c.isEmpty())
            continue;
        const TDecimal p = precioComponente(c);
        g->ponerCelda(f, nPre, TValor(p));
        g->ponerCelda(f, nTot, TValor(g->celda(f, nCant).toDecimal() * p));
    }
    calcComposicion();
    if (oDs && oDs->lEdit && oDs->get(QStringLiteral("captura")).toLogico()) {
        const bool lUnidad = oDs->get(QStringLiteral("umedida")).toTexto().trimmed().toUpper().startsWith(u'U');
        TTarifa t = tarifa(1);
        t.pvp = lUnidad ? oTotales.nImporte : oTotales.nValor;
        tarifas().calcular(TTarifas::PVP, t);
        setTarifa(1, t);
    }
}

// Needs a connection and a code. The totals are recomputed from the grid, and the old header
// (ficha 1) is deleted first so the save replaces it rather than adding a second one. If the
// quantity rounds to zero at two decimals, no header is written and true is returned. The header's
// amounts are rounded to three decimals, and the value per unit goes into both pckilo and valorkg.
bool TMantArticuTienda::OnPresaveEscanda()
{
    TPGconnection* oCon = conexion();
    const QString c = codart();
    if (!oCon || c.isEmpty())
        return false;
    calcComposicion();
    if (!oCon->exec(QStringLiteral("DELETE FROM escanda WHERE escanda = $1 AND ficha = 1"), {TValor(c)}))
        return false;
    // A composition of no quantity keeps its lines but no header.
    if (oTotales.nCantidad.round(2).isZero())
        return true;
    return oCon->exec(QStringLiteral("INSERT INTO escanda (escanda, ficha, descart, fesc, tesc, tkilos, pckilo, valorkg) "
                                     "VALUES ($1, 1, $2, $3, $4, $5, $6, $6)"),
                      {TValor(c), TValor(oDs->get(QStringLiteral("descart")).toTexto().trimmed()), TValor(TReloj::hoy()),
                       TValor(oTotales.nImporte.round(3)), TValor(oTotales.nCantidad.round(3)),
                       TValor(oTotales.nValor.round(3))});
}

// Each line gets the article code, ficha 1 and its grid position as linea, matching the header's
// key.
bool TMantArticuTienda::OnPresaveLineasEscanda(TMySQLdataset& oLinea)
{
    oLinea.oMemDataReg.fieldPutByName(QStringLiteral("escanda"), TValor(codart()));
    oLinea.oMemDataReg.fieldPutByName(QStringLiteral("ficha"), TValor(1));
    oLinea.oMemDataReg.fieldPutByName(QStringLiteral("linea"), TValor(oLinea.nLineaProcesaBrowse));
    return true;
}

// --------------------------------------------------------- supplier codes

void TMantArticuTienda::blankLineaCodigop()
{
    // Clears the current row's supplier, its own code and its name.
    if (!oCodigop)
        return;
    for (const char* c : {"codigop", "sucod", "rsocialp"})
        oCodigop->set(QString::fromLatin1(c), TValor(QString()));
}

namespace {

// Another row (not the current one) with both values.
bool parRepetido(const TZorvLineas& g, const QString& c1, const QString& v1, const QString& c2, const QString& v2)
{
    // Cells are compared as trimmed text.
    const int n1 = g.nCampo(c1), n2 = g.nCampo(c2);
    for (int f = 1; f <= g.getNumFilas(); ++f)
        if (f != g.recno() && g.celda(f, n1).toTexto().trimmed() == v1 && g.celda(f, n2).toTexto().trimmed() == v2)
            return true;
    return false;
}

} // namespace

// An unknown supplier blanks the row and is refused. If the row already has its own code, the
// supplier and code pair is checked against the other rows; a repeat is refused and blanked. With
// an empty own code there is no duplicate check yet, so validSucod checks the pair later.
bool TMantArticuTienda::validProvee(TColLineas&, TValor& uValor)
{
    TZorvLineas* g = oCodigop;
    const QString c = uValor.toTexto().trimmed();
    if (!g || c.isEmpty())
        return true;
    TQuery q(conexion());
    if (!q.Query(QStringLiteral("SELECT rsocialp FROM provee WHERE codigop = $1 ORDER BY id LIMIT 1"), {TValor(c)}) ||
        q.nRows() == 0) {
        blankLineaCodigop();
        MSGALERT(MSG_PROVEEDOR_NO_EXISTE.arg(c), TITULO_ATENCION);
        return false;
    }
    const QString cSucod = g->get(QStringLiteral("sucod")).toTexto().trimmed();
    if (!cSucod.isEmpty() && parRepetido(*g, QStringLiteral("codigop"), c, QStringLiteral("sucod"), cSucod)) {
        MSGALERT(MSG_PROVEEDOR_CODIGO_REPETIDO, TITULO_ATENCION);
        blankLineaCodigop();
        return false;
    }
    g->set(QStringLiteral("rsocialp"), TValor(q.valor(0, 0).toTexto().trimmed()));
    return true;
}

// The pair is checked with the row's current supplier, even when that is empty. Two rows with no
// supplier and the same own code therefore clash.
bool TMantArticuTienda::validSucod(TColLineas&, TValor& uValor)
{
    TZorvLineas* g = oCodigop;
    const QString c = uValor.toTexto().trimmed();
    if (!g || c.isEmpty())
        return true;
    if (parRepetido(*g, QStringLiteral("codigop"), g->get(QStringLiteral("codigop")).toTexto().trimmed(),
                    QStringLiteral("sucod"), c)) {
        MSGALERT(MSG_PROVEEDOR_CODIGO_REPETIDO, TITULO_ATENCION);
        blankLineaCodigop();
        return false;
    }
    return true;
}

// Cancelling, or having no grid, does nothing. The chosen supplier is validated as if it were
// typed, which also fills the name, and the code goes into the cell only when it passes.
void TMantArticuTienda::BuscaProv(TColLineas& oCol)
{
    QVariantMap d;
    if (UI().dialogo(DIALOGO_SCANPRO, d) != 1 || !oCodigop)
        return;
    TValor v(d.value(QStringLiteral("codigop")).toString());
    if (validProvee(oCol, v))
        oCodigop->set(QStringLiteral("codigop"), v);
}

// Supplier rows get only the article code.
bool TMantArticuTienda::OnPresaveCodigop(TMySQLdataset& oLinea)
{
    oLinea.oMemDataReg.fieldPutByName(QStringLiteral("codart"), TValor(codart()));
    return true;
}

// ------------------------------------------------------ further barcodes

bool TMantArticuTienda::validCbarras(TColLineas&, TValor& uValor)
{
    // Repeats within the grid are checked first, then other articles in cbarras. A barcode already
    // stored for this same article passes. The second message ends with the other article's code.
    TZorvLineas* g = oCbarras;
    const QString c = uValor.toTexto().trimmed();
    if (!g || c.isEmpty())
        return true;
    const int n = g->nCampo(QStringLiteral("codart2"));
    for (int f = 1; f <= g->getNumFilas(); ++f)
        if (f != g->recno() && g->celda(f, n).toTexto().trimmed() == c) {
            MSGALERT(MSG_BARRAS_REPETIDO, TITULO_ATENCION);
            return false;
        }
    TQuery q(conexion());
    if (q.Query(QStringLiteral("SELECT codart FROM cbarras WHERE codart2 = $1 AND codart <> $2 ORDER BY id LIMIT 1"),
                {TValor(c), TValor(codart())}) &&
        q.nRows() > 0) {
        MSGALERT(MSG_BARRAS_EN_OTRO + q.valor(0, 0).toTexto().trimmed(), TIT_ERROR_INTRODUCCION);
        return false;
    }
    return true;
}

// Barcode rows get the article code and their grid position as linea.
bool TMantArticuTienda::OnPresaveCbarras(TMySQLdataset& oLinea)
{
    oLinea.oMemDataReg.fieldPutByName(QStringLiteral("codart"), TValor(codart()));
    oLinea.oMemDataReg.fieldPutByName(QStringLiteral("linea"), TValor(oLinea.nLineaProcesaBrowse));
    return true;
}

// ------------------------------------------------------------- the rest

bool TMantArticuTienda::OnPostNew()
{
    // The totals are cleared before the base defaults, so a new record does not show the previous
    // article's totals.
    oTotales = TTotalesComposicion();
    return TMantArticuBase::OnPostNew();
}

bool TMantArticuTienda::OnPresave()
{
    // The composition header is written only when the base checks pass.
    return TMantArticuBase::OnPresave() && OnPresaveEscanda();
}

// Builds a six-column in-memory set of the article's movements, excluding tipodoc 'AL', ordered by
// date and then id. A running balance is added as entries minus exits; starting from zero, +10, −3
// and +5 give 10, 7 and 12. An empty code or a failed query gives the set with no rows.
TMarrayDataSet TMantArticuTienda::extractoStock(const QString& cCodart)
{
    TMarrayDataSet m(QStringLiteral("oMemExtracto"),
                     TEstructura{{QStringLiteral("fecha"), QStringLiteral("D"), 8, 0},
                                 {QStringLiteral("concepto"), QStringLiteral("C"), 100, 0},
                                 {QStringLiteral("precio"), QStringLiteral("N"), 19, 6},
                                 {QStringLiteral("entradas"), QStringLiteral("N"), 19, 6},
                                 {QStringLiteral("salidas"), QStringLiteral("N"), 19, 6},
                                 {QStringLiteral("saldo"), QStringLiteral("N"), 19, 6}});
    TQuery q(conexion());
    QList<TFila> aFilas;
    if (!cCodart.trimmed().isEmpty() &&
        q.Query(QStringLiteral("SELECT fecha, concepto, precio, entradas, salidas FROM vextractoarticu "
                               "WHERE tipodoc <> 'AL' AND codart = $1 ORDER BY fecha, id"),
                {TValor(cCodart.trimmed())})) {
        TDecimal nSaldo;
        for (const QList<TValor>& f : q.aRes()) {
            nSaldo += f.value(3).toDecimal() - f.value(4).toDecimal();
            aFilas << TFila{f.value(0), TValor(f.value(1).toTexto().trimmed()), TValor(f.value(2).toDecimal()),
                            TValor(f.value(3).toDecimal()), TValor(f.value(4).toDecimal()), TValor(nSaldo)};
        }
    }
    m.setDatas(aFilas);
    return m;
}

// Substitutes are available only for a saved article with a code. Returns true when the dialog is
// accepted.
bool TMantArticuTienda::ClickBtnSustituto()
{
    if (!oDs || oDs->lAppend || codart().isEmpty()) {
        MSGINFO(MSG_SUSTITUTOS_AL_FINAL, TITULO_ATENCION);
        return false;
    }
    QVariantMap d{{QStringLiteral("codart"), codart()}};
    return UI().dialogo(DLG_SUSTITUTOS, d) == 1;
}

// The substitutes dialog opens only after saving a new article whose composition has at least one
// line with a code. The loop stops at the first such line. True means the dialog was opened.
bool TMantArticuTienda::OnPostSaveLineasEscanda(bool lNuevo)
{
    if (!lNuevo || !oComposicion || codart().isEmpty())
        return false;
    bool lLineas = false;
    for (int i = 1; i <= oComposicion->getNumFilas() && !lLineas; ++i)
        lLineas = !oComposicion->getValueColByFila(QStringLiteral("codart"), i).toTexto().trimmed().isEmpty();
    if (!lLineas)
        return false;
    QVariantMap d{{QStringLiteral("codart"), codart()}};
    UI().dialogo(DLG_SUSTITUTOS, d);
    return true;
}

// Does nothing without a code; true when the dialog is accepted.
bool TMantArticuTienda::verUltimosPrecios()
{
    if (codart().isEmpty())
        return false;
    QVariantMap d{{QStringLiteral("codart"), codart()}};
    return UI().dialogo(DLG_ULTPRECIOS, d) == 1;
}

// Copies each article with a five-character code in the range to a target code, replacing whatever
// is stored there. Everything runs in one transaction, and the first failure skips the remaining
// articles. Returns the number of source articles, or -1 when the connection, the first query or
// the transaction fails.
int TMantArticuTienda::duplicarCongelados()
{
    TPGconnection* oCon = conexion();
    if (!oCon)
        return -1;
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("SELECT codart, numtexto, numfoto FROM articu WHERE codart BETWEEN '10002' AND '10051' "
                                "AND length(codart) = 5 ORDER BY codart")))
        return -1;
    const QList<QList<TValor>> aOrigen = q.aRes();
    // The error count before the run is passed to TerminarTrans together with the outcome.
    const qsizetype nErrores = oCon->aErrores().size();
    oCon->BeginTrans();
    bool lOk = true;
    for (const QList<TValor>& f : aOrigen) {
        if (!lOk)
            break;
        const QString cOrigen = f.value(0).toTexto().trimmed();
        // The target keeps the source's characters from the third on, after "11": for example,
        // "10023" gives "11023".
        const TValor uDestino(QStringLiteral("11") + cOrigen.mid(2));
        const TValor uOrigen(cOrigen);
        // The article at the target code goes with its composition, text and
        // photo (a photo another article still shows stays).
        lOk = oCon->exec(QStringLiteral("DELETE FROM textos WHERE numtexto IN (SELECT numtexto FROM articu WHERE codart = $1 "
                                        "AND numtexto <> 0)"),
                         {uDestino}) &&
              oCon->exec(QStringLiteral("DELETE FROM fotos WHERE numfoto IN (SELECT a.numfoto FROM articu a WHERE a.codart = $1 "
                                        "AND a.numfoto <> 0 AND NOT EXISTS (SELECT 1 FROM articu o WHERE o.numfoto = a.numfoto "
                                        "AND o.codart <> $1))"),
                         {uDestino}) &&
              oCon->exec(QStringLiteral("DELETE FROM linesc WHERE escanda = $1"), {uDestino}) &&
              oCon->exec(QStringLiteral("DELETE FROM escanda WHERE escanda = $1"), {uDestino}) &&
              oCon->exec(QStringLiteral("DELETE FROM articu WHERE codart = $1"), {uDestino});
        // Every column but id, code, description and family as they are.
        QStringList aCols;
        // The column list is read again for each article, in table order, leaving out the six
        // columns the insert sets itself. An empty list fails the run.
        if (lOk && q.Query(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                          "current_schema() AND table_name = 'articu' AND column_name NOT IN "
                                          "('id', 'codart', 'descart', 'familia', 'numtexto', 'numfoto') ORDER BY ordinal_position")))
            for (const QList<TValor>& c : q.aRes())
                aCols << c.value(0).toTexto();
        lOk = lOk && !aCols.isEmpty();
        // The text under the next text number, in the same transaction.
        TValor uTexto(TDecimal(0));
        if (lOk && !f.value(1).toDecimal().isZero()) {
            // The new text number is the current maximum plus one, computed inside the insert;
            // RETURNING hands it back through oCon->query(). If no text row exists, the number
            // stays 0.
            lOk = oCon->exec(QStringLiteral("INSERT INTO textos (numtexto, texto, textohtml) SELECT "
                                            "(SELECT COALESCE(max(numtexto), 0) + 1 FROM textos), texto, textohtml FROM textos "
                                            "WHERE numtexto = $1 ORDER BY id LIMIT 1 RETURNING numtexto"),
                             {f.value(1)});
            if (lOk && oCon->query().nRows() > 0)
                uTexto = oCon->query().valor(0, 0);
        }
        // The photo too, under a number of its own: deleting either article
        // must not take the other's picture.
        TValor uFoto(TDecimal(0));
        if (lOk && !f.value(2).toDecimal().isZero()) {
            lOk = oCon->exec(QStringLiteral("INSERT INTO fotos (numfoto, foto, file) SELECT "
                                            "(SELECT COALESCE(max(numfoto), 0) + 1 FROM fotos), foto, file FROM fotos "
                                            "WHERE numfoto = $1 ORDER BY id LIMIT 1 RETURNING numfoto"),
                             {f.value(2)});
            if (lOk && oCon->query().nRows() > 0)
                uFoto = oCon->query().valor(0, 0);
        }
        // The same list is used for both the insert's columns and the select's, so they line up.
        const QString cLista = aCols.join(u',');
        // The copy gets the target code, the source description with " CONGELADO" cut to 50
        // characters, a fixed family and its own text and photo numbers. Then the composition
        // header and lines are copied under the target code, keeping ficha and linea.
        lOk = lOk &&
              oCon->exec(QStringLiteral("INSERT INTO articu (codart, descart, familia, numtexto, numfoto, %1) SELECT $2, "
                                        "left(rtrim(descart) || ' CONGELADO', 50), '1402', $3, $4, %1 FROM articu WHERE codart = $1")
                             .arg(cLista),
                         {uOrigen, uDestino, uTexto, uFoto}) &&
              oCon->exec(QStringLiteral("INSERT INTO escanda (escanda, ficha, descart, fesc, tesc, tkilos, pckilo, porvolat, "
                                        "calcvola, pcvolati, saco, consaco, comision, transpor, anadido1, anadido2, poranadi, "
                                        "valorkg) SELECT $2, ficha, descart, fesc, tesc, tkilos, pckilo, porvolat, calcvola, "
                                        "pcvolati, saco, consaco, comision, transpor, anadido1, anadido2, poranadi, valorkg "
                                        "FROM escanda WHERE escanda = $1"),
                         {uOrigen, uDestino}) &&
              oCon->exec(QStringLiteral("INSERT INTO linesc (escanda, ficha, linea, codart, descart, cantidad, precio, compone, "
                                        "tlinea, lnomprima) SELECT $2, ficha, linea, codart, descart, cantidad, precio, compone, "
                                        "tlinea, lnomprima FROM linesc WHERE escanda = $1 ORDER BY id"),
                         {uOrigen, uDestino});
    }
    // The result of TerminarTrans replaces lOk. On failure the connection's errors are shown and
    // -1 is returned.
    lOk = oCon->TerminarTrans(lOk, nErrores);
    if (!lOk) {
        oCon->ShowErrores();
        return -1;
    }
    // The count is the number of sources found, zero included.
    MSGINFO(MSG_DUPLICADOS.arg(aOrigen.size()), TITULO_ATENCION);
    return int(aOrigen.size());
}
