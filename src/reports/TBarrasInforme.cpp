/*
 * Encodes a barcode with the zint library into vector form. It checks the data, picks the
 * symbology from the type name and encodes. It returns the bar rectangles and the text items in
 * the symbol's own units, or an error text with ok false. QR and Data Matrix are marked as
 * two-dimensional.
 */
#include "reports/TBarrasInforme.h"

#include <zint.h>

#include <memory>

namespace {

// Lets the unique_ptr free the symbol on every return path.
struct TBorrarSimbolo {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

bool cifras(const QString& c)
{
    if (c.isEmpty())
        return false;
    for (QChar ch : c)
        if (!ch.isDigit())
            return false;
    return true;
}

} // namespace

TSimboloBarras CODIFICARBARRAS(const QString& cTipo, const QString& cDatos, bool lTexto)
{
    TSimboloBarras r;
    const QString t = cTipo.toLower();
    const QString c = cDatos.trimmed();
    if (c.isEmpty()) {
        r.cError = QStringLiteral("Código de barras sin datos");
        return r;
    }
    std::unique_ptr<zint_symbol, TBorrarSimbolo> s(ZBarcode_Create());
    if (!s) {
        r.cError = QStringLiteral("Sin memoria para el código de barras");
        return r;
    }
    s->input_mode = UNICODE_MODE;
    s->output_options |= BARCODE_QUIET_ZONES;
    s->show_hrt = lTexto ? 1 : 0;
    if (t == QLatin1String("ean13") || t == QLatin1String("ean8") || t == QLatin1String("upca")) {
        // nSin is the digit count without the check digit: 12 for EAN-13, 7 for EAN-8 and 11 for
        // UPC-A. Given one more digit, the check-digit symbology is used, so zint checks the digit
        // supplied; 12 digits for EAN-13 select BARCODE_EANX and 13 select BARCODE_EANX_CHK.
        const int nSin = t == QLatin1String("ean13") ? 12 : (t == QLatin1String("ean8") ? 7 : 11);
        if (!cifras(c) || (c.size() != nSin && c.size() != nSin + 1)) {
            r.cError = QStringLiteral("%1 necesita %2 o %3 cifras: %4").arg(t.toUpper()).arg(nSin).arg(nSin + 1).arg(c);
            return r;
        }
        // UPC-A first takes the check-digit form; the test below switches it back when no check
        // digit was given.
        if (t == QLatin1String("upca"))
            s->symbology = BARCODE_UPCA_CHK;
        else
            s->symbology = c.size() == nSin ? BARCODE_EANX : BARCODE_EANX_CHK;
        if (t == QLatin1String("upca") && c.size() == nSin)
            s->symbology = BARCODE_UPCA;
    } else if (t == QLatin1String("code128")) {
        s->symbology = BARCODE_CODE128;
    } else if (t == QLatin1String("gs1-128")) {
        s->symbology = BARCODE_GS1_128;
        // GS1 data written with application identifiers in parentheses also gets the parentheses
        // mode.
        s->input_mode = GS1_MODE | (c.startsWith(u'(') ? GS1PARENS_MODE : 0);
    } else if (t == QLatin1String("code39")) {
        s->symbology = BARCODE_CODE39;
    } else if (t == QLatin1String("itf")) {
        s->symbology = BARCODE_C25INTER;
    } else if (t == QLatin1String("qr")) {
        s->symbology = BARCODE_QRCODE;
        r.l2D = true;
    } else if (t == QLatin1String("datamatrix")) {
        s->symbology = BARCODE_DATAMATRIX;
        r.l2D = true;
    } else {
        r.cError = QStringLiteral("Código de barras desconocido: ") + cTipo;
        return r;
    }
    const QByteArray datos = c.toUtf8();
    const int nError = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char*>(datos.constData()),
                                                         int(datos.size()), 0);
    // Results below ZINT_ERROR are warnings and are accepted as long as a vector was made.
    if (nError >= ZINT_ERROR || !s->vector) {
        r.cError = QStringLiteral("Código de barras no válido (%1): %2").arg(c, QString::fromUtf8(s->errtxt));
        return r;
    }
    r.nAncho = s->vector->width;
    r.nAlto = s->vector->height;
    for (const zint_vector_rect* v = s->vector->rectangles; v; v = v->next)
        if (v->colour == -1 || v->colour == 7)
            r.aBarras.append(QRectF(v->x, v->y, v->width, v->height));
    for (const zint_vector_string* v = s->vector->strings; v; v = v->next) {
        TSimboloBarras::TTexto x;
        x.p = QPointF(v->x, v->y);
        x.nTam = v->fsize;
        x.nAncho = v->width;
        x.nAlin = v->halign;
        // The length is passed explicitly rather than relying on a terminating zero.
        x.c = QString::fromUtf8(reinterpret_cast<const char*>(v->text), v->length);
        r.aTextos.append(x);
    }
    r.ok = true;
    return r;
}
