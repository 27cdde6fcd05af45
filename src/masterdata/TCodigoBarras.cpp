/*
 * Encodes and decodes the tag-length-value text of batch labels and decodes the fixed-position
 * text of scale labels. Problems do not throw: addMsg appends one line per problem to cMsg and
 * sets lAviso, and nothing here clears either, so messages pile up over several calls on one
 * object.
 */
#include "masterdata/TCodigoBarras.h"

#include "base/TFechas.h"

namespace {

// Empty text counts as not digits, so a missing length or date is treated as unreadable.
bool soloDigitos(QStringView c)
{
    if (c.isEmpty())
        return false;
    for (QChar ch : c)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

// One field: tag, two-digit length, value (at most 99 characters).
QString campo(int nTag, const QString& cValor)
{
    // Tag 2 with value "L7" gives "2" + "02" + "L7" = "202L7"; the tag is the full number, one
    // character only for tags 1 to 9.
    return QString::number(nTag) + QStringLiteral("%1").arg(cValor.size(), 2, 10, QChar(u'0')) + cValor;
}

} // namespace

void TCodigoBarras::addMsg(const QString& c)
{
    lAviso = true;
    if (!cMsg.isEmpty())
        cMsg += u'\n';
    cMsg += c;
}

QString TCodigoBarras::generaCbarras()
{
    QString c;
    if (tipoBarras != 0 && tipoBarras != 1) {
        cBarras = c;
        return c;
    }
    auto texto = [&](int nTag, const TValor& v) {
        // Only text values are written, so a null article or batch leaves its field out; a value
        // over 99 characters is reported and left out, since its length must fit two digits.
        if (v.tipo() != TValor::Tipo::Texto && v.tipo() != TValor::Tipo::Memo)
            return;
        const QString t = v.toTexto().trimmed();
        if (t.size() > 99) {
            addMsg(MSG_CBARRAS_LARGO.arg(t));
            return;
        }
        c += campo(nTag, t);
    };
    texto(1, codart);
    texto(2, lote);
    if (fcaduca.tipo() == TValor::Tipo::Fecha && fcaduca.toFecha().isValid())
        c += campo(3, fcaduca.toFecha().toString(QStringLiteral("ddMMyy")));
    if (peso.tipo() == TValor::Tipo::Decimal) {
        // Thousandths first, so that 2.9996 kg is 3.000 and never "0002" + "1000".
        const TDecimal p = peso.toDecimal().round(3);
        // Negative or 10000 kg and over cannot fit the four digits of kilos. Example: 12.3456
        // rounds to 12.346, nEntero 12, nMiles 346, field "4" + "07" + "0012346".
        if (p.sign() < 0 || p >= TDecimal(10000)) {
            addMsg(MSG_CBARRAS_PESO.arg(p.toString(3)));
        } else {
            const long long nEntero = p.trunc(0).toLongLong();
            const long long nMiles = ((p - TDecimal(nEntero)) * TDecimal(1000)).toLongLong();
            c += campo(4, QStringLiteral("%1%2").arg(nEntero, 4, 10, QChar(u'0')).arg(nMiles, 3, 10, QChar(u'0')));
        }
    }
    // Kind 0 differs from kind 1 only by leaving out the timestamp field.
    if (tipoBarras == 1) {
        timeStamp = TReloj::ahora().toString(QStringLiteral("yyyyMMddHHmmss"));
        c += campo(5, timeStamp);
    }
    cBarras = c;
    return c;
}

bool TCodigoBarras::leeCbarras(const QString& cTexto)
{
    cBarras = cTexto;
    // Unlike the other fields, the timestamp is cleared, so a text without tag 5 leaves it empty.
    timeStamp.clear();
    qsizetype i = 0;
    const qsizetype n = cTexto.size();
    while (i < n) {
        // Fewer than three characters left cannot hold a tag and a length; message positions are
        // counted from 1.
        if (n - i < 3) {
            addMsg(MSG_CBARRAS_TRUNCADO.arg(i + 1));
            break;
        }
        const QChar cTag = cTexto.at(i);
        const QStringView cLen = QStringView(cTexto).mid(i + 1, 2);
        if (!soloDigitos(cLen)) {
            addMsg(MSG_CBARRAS_LONGITUD.arg(i + 2));
            break;
        }
        const int nLen = cLen.toInt();
        // A value that would run past the end of the text stops the reading.
        if (i + 3 + nLen > n) {
            addMsg(MSG_CBARRAS_TRUNCADO.arg(i + 1));
            break;
        }
        const QString v = cTexto.mid(i + 3, nLen);
        switch (cTag.unicode()) {
        case '1':
            codart = TValor(v);
            break;
        case '2':
            lote = TValor(v);
            break;
        case '3': {
            // The date is read as ddMMyy with the two-digit year passed to SIGLOPIVOTE; a bad date
            // is reported but reading goes on to the next field.
            const QDate d = v.size() == 6 && soloDigitos(v)
                                ? QDate(SIGLOPIVOTE(v.mid(4, 2).toInt()), v.mid(2, 2).toInt(), v.left(2).toInt())
                                : QDate();
            if (d.isValid())
                fcaduca = TValor(d);
            else
                addMsg(MSG_CBARRAS_FECHA.arg(v));
            break;
        }
        case '4':
            // The decimal point is put back after the four digits of kilos: "0012346" becomes
            // 12.346.
            peso = TValor(TDecimal::val(v.left(4) + u'.' + v.mid(4, 3)));
            break;
        case '5':
            timeStamp = v;
            break;
        default:
            break; // a tag of a later label: skipped with its value
        }
        i += 3 + nLen;
    }
    // The result is true even after a stop; callers learn of problems through lAviso and getMsg.
    return true;
}

bool TCodigoBarrasTPV::isCbarrasVantora(const QString& cTexto)
{
    return cTexto.size() == lenCodigoBarras && cTexto.startsWith(prefijo);
}

bool TCodigoBarrasTPV::isCbarrasVantora(const TValor& uTexto)
{
    if (uTexto.tipo() != TValor::Tipo::Texto && uTexto.tipo() != TValor::Tipo::Memo)
        return false;
    return isCbarrasVantora(uTexto.toTexto());
}

bool TCodigoBarrasTPV::leeCbarras(const QString& cTexto)
{
    if (!isCbarrasVantora(cTexto))
        return false;
    // A weight or a price that is no number would be read as 0 and sold so.
    if (!soloDigitos(QStringView(cTexto).mid(8, 10))) {
        addMsg(MSG_CBARRAS_NO_NUMERICO.arg(cTexto));
        return false;
    }
    cBarras = cTexto;
    // Any character other than '0' at position 2 means weight. Example "990012340150000250": unit
    // U, article "01234", 1500 grams is 1.5, price 00250 is 2.50.
    umedida = cTexto.at(2) == u'0' ? QStringLiteral("U") : QStringLiteral("K");
    codart = TValor(cTexto.mid(3, 5));
    peso = TValor(TDecimal::val(cTexto.mid(8, 5)) / TDecimal(1000));
    precio = TDecimal::val(cTexto.mid(13, 5)) / TDecimal(100);
    return true;
}
