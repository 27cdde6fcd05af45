/*
 * Copies the shop's web orders into the company as customer orders. traspasar lists the pending
 * orders, loadPedido reads each order's lines with its article and customer, saveToVantora writes
 * the order header and lines in one company transaction under the series' lock, and setEnviadoTrue
 * then marks the order sent in the shop. calcularLinea turns each VAT-inclusive web price back
 * into the gross price before discounts, and a TGestionBasesDoc gathers the tax bases behind the
 * header totals. lSerieLlena_ and lOcupada_ are set by saveToVantora and end the loop in
 * traspasar.
 */
#include "exchange/TtraspasaVantora.h"

#include "base/TInterfaz.h"
#include "db/TCatalogo.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TGestionBasesDoc.h"

#include <QSet>

namespace {

// The divisor that turns percentages into fractions; every discount and tax rate here is a
// percentage.
const TDecimal kCienWeb(100);

// A value as a numeric(19,6) column keeps it.
TValor num6Web(const TDecimal& n) { return TValor(n.round(6)); }

// Divides the price by (100 − pct) / 100; a 100 % discount leaves it as it is.
TDecimal quitaDtoWeb(const TDecimal& p, const TDecimal& pct)
{
    // Example: p 90 and pct 10 give f 0.9 and a result of 100, the price before that discount.
    const TDecimal f = (kCienWeb - pct) / kCienWeb;
    return f.isZero() ? p : p / f;
}

// The shop row's column as text without surrounding blanks. The order header copies the customer's
// fields through this.
QString campoClienteWeb(const QMap<QString, TValor>& a, const QString& c) { return a.value(c).toTexto().trimmed(); }

} // namespace

// Series and warehouse are kept trimmed. An empty series makes traspasar do nothing.
TtraspasaVantora::TtraspasaVantora(TPGconnection* oConEmpresa, TPGconnection* oConTienda, const QString& cSerie,
                                   const QString& cAlmacen, TEmpresaDoc oEmpresa)
    : oConEmpresa_(oConEmpresa)
    , oConTienda_(oConTienda)
    , cSerie_(cSerie.trimmed())
    , cAlmacen_(cAlmacen.trimmed())
    , oEmpresa_(std::move(oEmpresa))
{
}

TDecimal TtraspasaVantora::tipoIvaPortes(const TPedidoWeb& o)
{
    // Carriage is a service taxed at the general rate; the shop's own VAT
    // amount is rounded and may be missing, so no rate can be read from it.
    return o.nPortes.isZero() ? TDecimal(0) : TDecimal(21);
}

TLineaWebCalculo TtraspasaVantora::calcularLinea(const TLineaWeb& l, const TDecimal& re)
{
    // The web price is the final one after all three discounts with taxes on. The discounts are
    // undone in the reverse of their application: prompt payment, then general, then the line's
    // own. Example: precio 121, iva 21, re 0, dtopp 10, quantity 2 gives nNeto 100, p 111.11 and
    // tdtopp 22.22, with tlinea 200.
    TLineaWebCalculo r;
    const TDecimal fImpuestos = TDecimal(1) + (l.iva + re) / kCienWeb;
    const TDecimal nNeto = l.precio / fImpuestos;
    TDecimal p = quitaDtoWeb(nNeto, l.dtopp);
    // Each discount amount is taken on the price just before that discount applied, times the
    // quantity.
    r.tdtopp = p * l.dtopp / kCienWeb * l.cantidad;
    p = quitaDtoWeb(p, l.dtogral);
    r.tdtogral = p * l.dtogral / kCienWeb * l.cantidad;
    p = quitaDtoWeb(p, l.dto);
    r.precio = p;
    r.precioii = p * fImpuestos;
    // tlinea is the net after every discount, so it is built from nNeto and not from the
    // reconstructed gross price.
    r.tlinea = nNeto * l.cantidad;
    r.tlineaii = r.precioii * l.cantidad;
    r.bruto = p * l.cantidad;
    return r;
}

int TtraspasaVantora::traspasar()
{
    nPedidos_ = 0;
    aIncompletos_.clear();
    lSerieLlena_ = lOcupada_ = false;
    if (cSerie_.isEmpty() || !oConEmpresa_ || !oConTienda_)
        return 0;
    // A NULL flag counts as not sent. Only the first line by linea and id decides, and
    // setEnviadoTrue marks every line of the order.
    TQuery q(oConTienda_);
    // Orders whose first line is not yet sent, in ascending text order.
    if (!q.Query(QStringLiteral("SELECT numped FROM pedido GROUP BY numped "
                                "HAVING NOT COALESCE((array_agg(enviado ORDER BY linea, id))[1], false) "
                                "ORDER BY numped"))) {
        return 0;
    }
    QStringList aNumeros;
    for (const auto& fila : q.aRes())
        aNumeros << fila.value(0).toTexto().trimmed();

    for (const QString& cNumped : aNumeros) {
        TPedidoWeb oPedido;
        // An unreadable order is reported and passed over, and the rest are still tried.
        if (!loadPedido(cNumped, oPedido)) {
            MSGSTOP(MSG_ERROR_PEDIDO + cNumped, TITULO_ERROR);
            continue;
        }
        // The flag read again with the full order, since the list may be stale.
        if (oPedido.lEnviado)
            continue;
        // Orders lacking lines, the customer or an article are only collected and told once at the
        // end.
        if (!oPedido.completo()) {
            aIncompletos_ << cNumped;
            continue;
        }
        // A YaGrabado result falls through, so it is marked sent and counted like a new one. This
        // is how an order written before a lost marking is completed.
        const TGrabado g = saveToVantora(oPedido);
        if (lSerieLlena_ || lOcupada_)
            break; // the next orders would meet the same series
        if (g == TGrabado::NoGrabado)
            continue;
        // Technician mode writes one order, leaves it unmarked and stops.
        if (lTecnico) {
            WQOUT({MSG_TECNICO});
            break;
        }
        if (bAntesDeMarcar && !bAntesDeMarcar(cNumped))
            break;
        // A failed marking leaves the order pending and uncounted. On the next run saveToVantora
        // finds it by observa.
        if (setEnviadoTrue(cNumped))
            ++nPedidos_;
    }
    if (!aIncompletos_.isEmpty())
        MSGALERT(MSG_INCOMPLETOS + QStringLiteral("\r\n") + aIncompletos_.join(QStringLiteral(", ")), TITULO_ATENCION);
    return nPedidos_;
}

bool TtraspasaVantora::loadPedido(const QString& cNumped, TPedidoWeb& o)
{
    // Starting from an empty order means a failed read never leaves data from an earlier call.
    o = TPedidoWeb();
    o.cNumped = cNumped.trimmed();
    TSinAlertas s(*oConTienda_);
    TQuery q(oConTienda_);
    // Left joins: a line whose article the shop lacks must be seen, not lost.
    if (!q.Query(QStringLiteral("SELECT p.*, a.descart, a.codart IS NOT NULL AS hayarticulo "
                                "FROM pedido AS p LEFT JOIN articu AS a ON a.codart = p.codart "
                                "WHERE btrim(p.numped) = $1 ORDER BY p.linea, p.id"),
                 {TValor(o.cNumped)}))
        return false;
    // No rows means the order does not exist in the shop. The caller reports that as an error.
    if (q.nRows() == 0)
        return false;
    // Header fields repeat on every line row, so they are read from the first row.
    o.dFecha = q.valor(0, QStringLiteral("fpedido")).toFecha();
    o.cCodigoc = q.valor(0, QStringLiteral("codigoc")).toTexto().trimmed();
    o.lEnviado = q.valor(0, QStringLiteral("enviado")).toLogico();
    o.nPortes = q.valor(0, QStringLiteral("importeportes")).toDecimal();
    o.nIvaPortes = q.valor(0, QStringLiteral("importeivaportes")).toDecimal();
    for (int i = 0; i < q.nRows(); ++i) {
        TLineaWeb l;
        l.codart = q.valor(i, QStringLiteral("codart")).toTexto().trimmed();
        l.descart = q.valor(i, QStringLiteral("descart")).toTexto().trimmed();
        l.cantidad = q.valor(i, QStringLiteral("cantidad")).toDecimal();
        l.dto = q.valor(i, QStringLiteral("dto")).toDecimal();
        l.dtogral = q.valor(i, QStringLiteral("dtogral")).toDecimal();
        l.dtopp = q.valor(i, QStringLiteral("dtopp")).toDecimal();
        l.precio = q.valor(i, QStringLiteral("precio")).toDecimal();
        l.iva = q.valor(i, QStringLiteral("iva")).toDecimal();
        // A missing article is recorded but the line is still kept, so completo() refuses the
        // order.
        if (!q.valor(i, QStringLiteral("hayarticulo")).toLogico())
            o.aArticulosFalta << l.codart;
        o.aLineas << l;
    }
    TQuery c(oConTienda_);
    if (!c.Query(QStringLiteral("SELECT * FROM cliente WHERE codigoc = $1 LIMIT 1"), {TValor(o.cCodigoc)}))
        return false;
    if (c.nRows() > 0) {
        // Keys are lower-cased column names, matching the names checkClienteNuevo looks up from
        // the catalogue.
        for (int j = 0; j < c.nFields(); ++j)
            o.aCliente.insert(c.aStruct().at(j).cNombre.toLower(), c.valor(0, j));
    }
    return true;
}

bool TtraspasaVantora::checkClienteNuevo(const TPedidoWeb& o)
{
    const TValor v =
        oConEmpresa_->valor(QStringLiteral("SELECT count(*) FROM cliente WHERE codigoc = $1"), {TValor(o.cCodigoc)});
    // A NULL count means the query failed, so no customer is assumed present or inserted.
    if (v.esNulo())
        return false;
    // An existing customer needs nothing. A shop without the row also returns true, because
    // completo() has already excluded such orders.
    if (v.toDecimal().toLongLong() > 0 || o.aCliente.isEmpty())
        return true;
    // The columns both tables have, but the key of each.
    const TDefTabla* t = TCatalogo::tabla(QStringLiteral("cliente"));
    if (!t)
        return false;
    QStringList aCols, aMarcas;
    QList<TValor> aParams;
    for (const QString& cCol : t->columnas()) {
        // Only the columns the shop row has with a non-NULL value are inserted, and the rest take
        // the table's defaults.
        if (!o.aCliente.contains(cCol) || o.aCliente.value(cCol).esNulo())
            continue;
        aCols << cCol;
        TValor v = o.aCliente.value(cCol);
        // Texts come padded to their column's width: stored without the blanks.
        if (v.tipo() == TValor::Tipo::Texto) {
            QString c = v.toTexto();
            while (c.endsWith(u' '))
                c.chop(1);
            v = TValor(c);
        }
        aParams << v;
        // Placeholders are numbered with the parameters as they are added, so $n always matches
        // aParams[n-1].
        aMarcas << QStringLiteral("$%1").arg(aParams.size());
    }
    return oConEmpresa_->exec(QStringLiteral("INSERT INTO cliente (%1) VALUES (%2)")
                                  .arg(aCols.join(u','), aMarcas.join(u',')),
                              aParams);
}

TtraspasaVantora::TGrabado TtraspasaVantora::saveToVantora(const TPedidoWeb& o)
{
    TSinAlertas s(*oConEmpresa_);
    // The error count before this order is handed to TerminarTrans together with lOk.
    const qsizetype nErrores = oConEmpresa_->aErrores().size();
    oConEmpresa_->BeginTrans();

    TSerieNumeros sn;
    sn.cTabla = QStringLiteral("precli");
    sn.cCampo = QStringLiteral("numpre");
    sn.aClave = {{QStringLiteral("tipodoc"), TValor(TIPODOC)}, {QStringLiteral("seriepre"), TValor(cSerie_)}};
    sn.nMaximo = NUMERO_MAXIMO;
    TNumerador oNum(oConEmpresa_, sn);
    oNum.nMsEspera = nMsEsperaSerie;
    oNum.lSigueSiOcupado = false;
    // lSigueSiOcupado false makes a busy series a failure rather than a longer wait. The loop in
    // traspasar then stops because every later order needs the same series.
    if (oNum.bloquear() != TNumerador::TResultado::Asignado) {
        oConEmpresa_->RollBack();
        lOcupada_ = true;
        MSGSTOP(MSG_SERIE_OCUPADA, TITULO_ATENCION);
        return TGrabado::NoGrabado;
    }
    // Under the series' lock: an order already imported is not written again.
    const QString cObserva = observaPedido(o.cNumped);
    const TValor vYa = oConEmpresa_->valor(
        QStringLiteral("SELECT count(*) FROM precli WHERE tipodoc = $1 AND seriepre = $2 AND observa = $3"),
        {TValor(TIPODOC), TValor(cSerie_), TValor(cObserva)});
    // The order is already in the company, so the transaction is closed without writing. The
    // caller marks it sent.
    if (!vYa.esNulo() && vYa.toDecimal().toLongLong() > 0) {
        oConEmpresa_->EndTrans();
        return TGrabado::YaGrabado;
    }
    // When the count failed, the number is forced to 0 so the failure is reported as a query error
    // and not as a full series.
    const qint64 nNumero = vYa.esNulo() ? 0 : oNum.siguiente();
    if (nNumero <= 0) {
        // Read before RollBack, which ends the transaction whose state this depends on.
        const bool lLlena = !vYa.esNulo();
        oConEmpresa_->RollBack();
        if (lLlena) {
            lSerieLlena_ = true;
            MSGSTOP(MSG_SERIE_LLENA, TITULO_SERIE_LLENA);
        } else {
            MSGSTOP(MSG_ERROR_PEDIDO + o.cNumped + QStringLiteral("\r\n") + oConEmpresa_->query().cError(),
                    TITULO_ERROR);
        }
        return TGrabado::NoGrabado;
    }

    // A failed customer copy makes the loop below write no lines and leaves lOk false, so the
    // whole order rolls back.
    bool lOk = checkClienteNuevo(o);
    const bool lRec = campoClienteWeb(o.aCliente, QStringLiteral("rec")).toUpper() == QStringLiteral("S");
    TGestionBasesDoc oBases(nullptr, nullptr, oEmpresa_);
    oBases.setConRE(lRec);
    TDecimal nBruto, nDtopp, nDtogral, nCant;
    int nLinea = 0;
    for (const TLineaWeb& l : o.aLineas) {
        if (!lOk)
            break;
        // The surcharge rate comes from the tax bases only when the customer's rec field is "S".
        // Otherwise it is 0, and precioii then carries VAT only.
        const TDecimal re = lRec ? oBases.getTipoRE(l.iva) : TDecimal(0);
        const TLineaWebCalculo c = calcularLinea(l, re);
        nBruto += c.bruto;
        nDtopp += c.tdtopp;
        nDtogral += c.tdtogral;
        nCant += l.cantidad;
        // Bases are built from each line's net rounded to cents, so header totals are sums of cent
        // amounts.
        oBases.add(CENTIMOSLINEA(c.tlinea), l.iva);
        lOk = oConEmpresa_->exec(
            QStringLiteral("INSERT INTO lineasdoc (tipodoc, fechamov, seriepre, numpre, linea, codigoclipro, alm, "
                           "codart, concepto, cantidad, dto, dtogral, dtopp, precio, precioii, iva, tlinea, tlineaii) "
                           "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13,$14,$15,$16,$17,$18)"),
            {TValor(TIPODOC), TValor(o.dFecha), TValor(cSerie_), TValor(nNumero), TValor(++nLinea),
             TValor(o.cCodigoc), TValor(cAlmacen_), TValor(l.codart), TValor(l.descart.left(50)), num6Web(l.cantidad),
             TValor(l.dto), TValor(l.dtogral), TValor(l.dtopp), num6Web(c.precio), num6Web(c.precioii), TValor(l.iva),
             num6Web(c.tlinea), num6Web(c.tlineaii)});
    }
    if (lOk) {
        const TDecimal nIvaPortes = tipoIvaPortes(o);
        if (!o.nPortes.isZero())
            oBases.add(CENTIMOS(o.nPortes), nIvaPortes);
        // Net, VAT and surcharge at the cent, as every document keeps them.
        const TDecimal nNeto = oBases.getTotalBases();
        const TDecimal nIva = oBases.getTotalImpIVA();
        const TDecimal nRe = oBases.getTotalImpRE();
        // completo() has ensured at least one line. The header's dtogral and dtopp are taken from
        // that line.
        const TLineaWeb& l0 = o.aLineas.first();
        QStringList aCols{"tipodoc", "seriepre", "numpre", "ffaccl", "fvalidez", "facepta", "fentrega", "fechap",
                          "tcantcl", "tfaccl", "codigoc", "rsocialc", "direccic", "poblacic", "cpostalc", "provincc",
                          "cifc", "fpago", "tarifa", "vende", "rec", "dtogral", "dtopp", "impbruto", "tdtogral",
                          "tdtopp", "ttdtos", "netofcli", "marcapre", "observa", "tptsre", "tptsiva"};
        // Values must follow aCols in order: 11 here, 10 customer fields, then 11 more from
        // dtogral to tptsiva.
        QList<TValor> p{TValor(TIPODOC), TValor(cSerie_), TValor(nNumero), TValor(o.dFecha), TValor(o.dFecha),
                        TValor(o.dFecha), TValor(o.dFecha), TValor(o.dFecha), num6Web(nCant),
                        num6Web(nNeto + nIva + nRe), TValor(o.cCodigoc)};
        for (const char* c : {"rsocialc", "direccic", "poblacic", "cpostalc", "provincc", "cifc", "fpago", "tarifa",
                              "vende", "rec"})
            p << TValor(campoClienteWeb(o.aCliente, QString::fromLatin1(c)));
        // ttdtos is the gross total minus the net bases. Carriage is added back because the net
        // includes its base. Example: gross 200, carriage 10 and net 190 give 20.
        p << TValor(l0.dtogral) << TValor(l0.dtopp) << num6Web(CENTIMOS(nBruto)) << num6Web(CENTIMOS(nDtogral))
          << num6Web(CENTIMOS(nDtopp)) << num6Web(CENTIMOS(nBruto) - nNeto + CENTIMOS(o.nPortes)) << num6Web(nNeto)
          << TValor(QStringLiteral("T")) << TValor(cObserva) << num6Web(nRe) << num6Web(nIva);
        // Carriage columns are appended only with carriage, keeping columns and values aligned.
        if (!o.nPortes.isZero()) {
            aCols << QStringLiteral("portes") << QStringLiteral("ivaporte");
            p << num6Web(o.nPortes) << TValor(nIvaPortes);
        }
        const auto aSlots = oBases.getAbases();
        // Six base slots are written, each as base, VAT rate and surcharge rate.
        for (int i = 0; i < 6; ++i) {
            aCols << QStringLiteral("base%1").arg(i + 1) << QStringLiteral("iva%1").arg(i + 1)
                  << QStringLiteral("re%1").arg(i + 1);
            p << num6Web(aSlots[size_t(i)].base) << TValor(aSlots[size_t(i)].iva) << TValor(aSlots[size_t(i)].re);
        }
        QStringList aMarcas;
        for (int i = 1; i <= p.size(); ++i)
            aMarcas << QStringLiteral("$%1").arg(i);
        lOk = oConEmpresa_->exec(
            QStringLiteral("INSERT INTO precli (%1) VALUES (%2)").arg(aCols.join(u','), aMarcas.join(u',')), p);
    }
    // The error of the last statement, taken before the transaction is ended.
    const QString cError = oConEmpresa_->query().cError();
    if (!oConEmpresa_->TerminarTrans(lOk, nErrores)) {
        MSGSTOP(MSG_ERROR_PEDIDO + o.cNumped + (cError.isEmpty() ? QString() : QStringLiteral("\r\n") + cError),
                TITULO_ERROR);
        return TGrabado::NoGrabado;
    }
    return TGrabado::Grabado;
}

bool TtraspasaVantora::setEnviadoTrue(const QString& cNumped)
{
    // btrim matches the number the way loadPedido does, so every line of the order is marked.
    return oConTienda_->exec(QStringLiteral("UPDATE pedido SET enviado = TRUE WHERE btrim(numped) = $1"),
                             {TValor(cNumped.trimmed())});
}
