/*
 * Holds the fabrication-serving rules that sit apart from the touch screens. TLecturaLotes checks
 * each scanned batch label in turn against the ordered article, the batch stock in vstocklote, the
 * label's weight and the labels already read. Only an accepted label adds to nServido and
 * aServido. TNuevoLoteFabrica derives both batch codes from one moment. ESTADOLINEAFAB classifies
 * a review line, COLORESTADOFAB gives the colours for that state, and ESTADOSFILAS turns a list of
 * lines into keep flags. The last helpers format quantities and units.
 */
#include "production/TDialogosFabrica.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TEmpresaDoc.h"
#include "masterdata/TCodigoBarras.h"

// ------------------------------------------------------------ batch labels

TLecturaLotes::TLecturaLotes(TPGconnection* oCon, const QString& codart_, const QString& descripcion_,
    const TDecimal& nCantidad_, const TDecimal& unidades_)
    : codart(codart_.trimmed())
    , descripcion(descripcion_)
    , nCantidad(nCantidad_)
    , unidades(unidades_)
    , oCon_(oCon)
{
}

// The checks run in a fixed order and the first failure returns. Only Resultado::Leida changes any
// state.
TLecturaLotes::Resultado TLecturaLotes::seekCodBar(const QString& cTexto)
{
    const QString c = cTexto.trimmed();
    TCodigoBarras o;
    o.leeCbarras(c);
    const QString cArt = o.codart.toTexto().trimmed();
    const QString cLote = o.lote.toTexto().trimmed();
    // An expiry that is not a date type is treated as an invalid date, which makes the label
    // Erronea.
    const QDate dCad = o.fcaduca.tipo() == TValor::Tipo::Fecha ? o.fcaduca.toFecha() : QDate();
    // A label that cannot be read whole counts nothing, whatever it carried.
    if (cArt.isEmpty() || cLote.isEmpty() || !dCad.isValid() || !o.getMsg().isEmpty()) {
        MSGSTOP(MSG_CBARRAS_ERRONEO + u'\n' + c, TIT_ERROR_FAB);
        return Resultado::Erronea;
    }
    // The label's article is compared with the codart that was trimmed in the constructor.
    if (cArt != codart) {
        MSGSTOP(MSG_CBARRAS_NO_PEDIDO + u'\n' + QStringLiteral("[Buscado: ") + codart + QStringLiteral("] - [Encontrado: ")
                + cArt + u']',
            TIT_ERROR_FAB);
        return Resultado::OtroArticulo;
    }
    // The label's texts are outside input: bound, never pasted into the statement.
    if (!oCon_
        || !oCon_->exec(QStringLiteral("SELECT stock FROM vstocklote WHERE codart = $1 AND numlotei = $2 "
                                       "AND fcaduca = $3"),
            {TValor(cArt), TValor(cLote), TValor(dCad)})
        || oCon_->query().nRows() == 0) {
        MSGSTOP(MSG_CBARRAS_NO_EXISTE + u'\n' + c, TIT_ERROR_FAB);
        return Resultado::NoExiste;
    }
    // Stock is read from row 0, column 0. A batch with zero or negative stock returns SinStock
    // without a message.
    if (oCon_->query().valor(0, 0).toDecimal() <= TDecimal(0))
        return Resultado::SinStock;
    // A label without a weight says nothing of how much it serves.
    if (o.peso.tipo() != TValor::Tipo::Decimal || o.peso.toDecimal() <= TDecimal(0)) {
        MSGSTOP(MSG_CBARRAS_SIN_PESO + u'\n' + c, TIT_ERROR_FAB);
        return Resultado::SinPeso;
    }
    // Two labels are the same only when batch, expiry, weight and timeStamp are all equal. The
    // same batch with another weight or print moment counts as a new label.
    const TEtiquetaServida e{cLote, dCad, o.peso.toDecimal(), o.timeStamp};
    if (aServido.contains(e)) {
        MSGSTOP(MSG_CBARRAS_YA_SERVIDO + u'\n' + c, TIT_ERROR_FAB);
        return Resultado::Repetida;
    }
    // With nCantidad 30, labels of 12.5 and 10 leave nServido at 22.5, and resto() is then 7.5.
    nServido += e.peso;
    aServido << e;
    return Resultado::Leida;
}

void TLecturaLotes::deshacer()
{
    aServido.clear();
    nServido = TDecimal(0);
}

QString TLecturaLotes::etiquetaPrueba(const QString& cLote, const QDate& dCaduca, const TDecimal& nPeso) const
{
    // Fills the same fields that seekCodBar checks, but sets no timeStamp.
    TCodigoBarras o;
    o.codart = TValor(codart);
    o.lote = TValor(cLote);
    o.fcaduca = TValor(dCaduca);
    o.peso = TValor(nPeso);
    return o.generaCbarras();
}

// ------------------------------------------------------------- new batch

TNuevoLoteFabrica::TNuevoLoteFabrica()
    : TNuevoLoteFabrica(TReloj::ahora())
{
}

TNuevoLoteFabrica::TNuevoLoteFabrica(const QDateTime& momento)
    : dFabricado(momento.date())
{
    // cLoteDia is the day as yyMMdd.
    cLoteDia = dFabricado.toString(QStringLiteral("yyMMdd"));
    const int nSegundos = momento.time().msecsSinceStartOfDay() / 1000;
    // At 09:30:15 the time is 34215 seconds since midnight, so cLoteProv is cLoteDia followed by
    // "34215". At 00:00:07 it ends in "00007". The largest value, 86399, still fits in five
    // digits.
    cLoteProv = cLoteDia + QStringLiteral("%1").arg(nSegundos, 5, 10, QChar(u'0'));
}

// ------------------------------------------------------------ finish review

EstadoLineaFab ESTADOLINEAFAB(const QString& codart, const TDecimal& cantidad, const TDecimal& servido, bool lPartida)
{
    if (codart.trimmed().isEmpty())
        return EstadoLineaFab::Nota;
    // For a sub-line with no quantity, anything served makes it Servida, otherwise NoServida; it
    // is never NoPedida.
    if (cantidad.isZero() && lPartida)
        return servido.isZero() ? EstadoLineaFab::NoServida : EstadoLineaFab::Servida;
    if (cantidad.isZero())
        return EstadoLineaFab::NoPedida;
    if (cantidad > TDecimal(0) && servido.isZero())
        return EstadoLineaFab::NoServida;
    // Cantidad 10 with 4 served is Parcial. With 10 or 12 served the line is Servida, so serving
    // beyond the order still counts as Servida.
    if (servido < cantidad)
        return EstadoLineaFab::Parcial;
    return EstadoLineaFab::Servida;
}

TColorEstadoFab COLORESTADOFAB(EstadoLineaFab e)
{
    constexpr int BLANCO = 0xFFFFFF, NEGRO = 0;
    switch (e) {
    case EstadoLineaFab::NoPedida:
    case EstadoLineaFab::NoServida:
        return {185, BLANCO};
    case EstadoLineaFab::Parcial:
        return {508415, NEGRO};
    case EstadoLineaFab::Servida:
        return {32768, BLANCO};
    case EstadoLineaFab::Nota:
        // A note gets the default {-1, -1}, so the grid keeps its own colours.
        break;
    }
    return {};
}

EstadoLineaFab ESTADOFILAFAB(const QVariantMap& m)
{
    // A numfac above 1 marks the row as a sub-line (lPartida).
    return ESTADOLINEAFAB(m.value(QStringLiteral("codart")).toString(),
        m.value(QStringLiteral("cantidad")).value<TDecimal>(), m.value(QStringLiteral("servido")).value<TDecimal>(),
        m.value(QStringLiteral("numfac")).toInt() > 1);
}

QVariantList ESTADOSFILAS(const QVariantList& aLineas, bool* lExistenLineas)
{
    // One flag per input row, in the same order. lExistenLineas is optional and is only written
    // when it is given.
    QVariantList a;
    bool lAlguna = false;
    for (const QVariant& v : aLineas) {
        const bool l = SECONSERVA(ESTADOFILAFAB(v.toMap()));
        lAlguna = lAlguna || l;
        a << l;
    }
    if (lExistenLineas)
        *lExistenLineas = lAlguna;
    return a;
}

QString UNIDADMEDIDAFAB(const QString& sacogranel)
{
    // Case and spaces are ignored, so " k " gives "Kg".
    const QString c = sacogranel.trimmed().toUpper();
    if (c == u"K")
        return QStringLiteral("Kg");
    if (c == u"U")
        return QStringLiteral("Un");
    return QStringLiteral("--");
}

QString MASCARACANTIDADFAB()
{
    QString c = EMPRESADOC().DevMasc(1);
    // Removing "@Z" or "@z" makes zero quantities show. When the mask ends up empty, a fixed
    // three-decimal mask is used instead.
    c.remove(QStringLiteral("@Z")).remove(QStringLiteral("@z"));
    c = c.trimmed();
    return c.isEmpty() ? QStringLiteral("999,999.999") : c;
}

QString KILOSFAB(const TDecimal& n)
{
    return TRANSFORMNUM(n, MASCARACANTIDADFAB()).trimmed() + QStringLiteral(" Kg");
}
