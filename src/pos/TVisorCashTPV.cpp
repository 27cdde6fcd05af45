/*
 * Keeps the texts of the line display and hands them to a drawing callback. Each setter formats
 * its value with TRANSFORMNUM under the current pictures and repaints through pintar, which calls
 * bPintar only when one is set. Texts already formatted are not redone when a picture changes, so
 * the pictures must be set before the values. create applies the quantity picture, which also
 * derives the whole-number picture, and then clears the texts. show and hide only switch lVisible
 * and repaint.
 */
#include "pos/TVisorCashTPV.h"

#include "documents/TZorvLineas.h"

namespace {

QString sinZ(QString c)
{
    // Every "@Z" in the picture is removed, not only a leading one.
    return c.remove(QStringLiteral("@Z")).trimmed();
}

} // namespace

void TVisorCashTPV::create()
{
    setPictCant(cPictCant);
    reset();
}

void TVisorCashTPV::pintar()
{
    if (bPintar)
        bPintar(*this);
}

void TVisorCashTPV::setDesc(const QString& c)
{
    cDesc = c.trimmed();
    pintar();
}

void TVisorCashTPV::setCant(const TDecimal& n)
{
    // A whole number (to six decimals) without decimals.
    const bool lEntero = (n - n.trunc()).round(6).isZero();
    cCant = TRANSFORMNUM(n, lEntero ? cPictCantSinDecimales : cPictCant).trimmed();
    pintar();
}

void TVisorCashTPV::setPrecio(const TDecimal& n)
{
    cPrecio = TRANSFORMNUM(n, cPictPrecio).trimmed();
    pintar();
}

void TVisorCashTPV::setTlinea(const TDecimal& n)
{
    cTlinea = TRANSFORMNUM(n, cPictTlinea).trimmed();
    pintar();
}

void TVisorCashTPV::setPictCant(const QString& c)
{
    // Example: "@Z 9,999.99" is stored as "9,999.99", and its whole-number picture becomes
    // "9,999".
    cPictCant = sinZ(c);
    const qsizetype p = cPictCant.indexOf(u'.');
    cPictCantSinDecimales = p >= 0 ? cPictCant.left(p) : cPictCant;
}

void TVisorCashTPV::setPictPrecio(const QString& c)
{
    cPictPrecio = sinZ(c);
}

void TVisorCashTPV::setcPictTlinea(const QString& c)
{
    cPictTlinea = sinZ(c);
}

void TVisorCashTPV::show()
{
    lVisible = true;
    pintar();
}

void TVisorCashTPV::hide()
{
    lVisible = false;
    pintar();
}

void TVisorCashTPV::reset()
{
    cDesc.clear();
    // A zero quantity is shown with the whole-number picture.
    cCant = TRANSFORMNUM(TDecimal(0), cPictCantSinDecimales).trimmed();
    cPrecio = TRANSFORMNUM(TDecimal(0), cPictPrecio).trimmed();
    cTlinea = TRANSFORMNUM(TDecimal(0), cPictTlinea).trimmed();
    pintar();
}

void TVisorCashTPV::showLinea(const TZorvLineas& oLineas, int nFila)
{
    // nFila counts from 1. Out-of-range rows leave the display as it was.
    if (oLineas.getNumFilas() == 0 || nFila < 1 || nFila > oLineas.getNumFilas())
        return;
    const TDecimal nCant = oLineas.getValueColByFila(QStringLiteral("cantidad"), nFila).toDecimal();
    const TDecimal nTotal = oLineas.getValueColByFila(QStringLiteral("tlineaii"), nFila).toDecimal();
    // The price shown carries the discounts; 0 when there is no quantity.
    const TDecimal nPrecio = nCant.isZero() ? TDecimal(0) : nTotal / nCant;
    cDesc = oLineas.getValueColByFila(QStringLiteral("concepto"), nFila).toTexto().trimmed();
    const bool lEntero = (nCant - nCant.trunc()).round(6).isZero();
    cCant = TRANSFORMNUM(nCant, lEntero ? cPictCantSinDecimales : cPictCant).trimmed();
    cPrecio = TRANSFORMNUM(nPrecio, cPictPrecio).trimmed();
    cTlinea = TRANSFORMNUM(nTotal, cPictTlinea).trimmed();
    // All four texts change before a single repaint, whereas the setters repaint once each.
    pintar();
}
