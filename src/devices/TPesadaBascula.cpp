/*
 * Runs one weighing dialog's session against a TBascula. abrir resets the result and shows price
 * and description, refrescar sends them again when the display is empty, aceptar reads weight and
 * tare, and cancelar removes a preset tare. precioVisor and descripcionVisor hold what refreshes
 * and price changes send again. lAcumulado, set by acumular, makes aceptar keep the summed weight
 * instead of reading the scale. Every method returns or does nothing when there is no scale.
 */
#include "devices/TPesadaBascula.h"

#include "base/TInterfaz.h"
#include "devices/TBascula.h"

TPesadaBascula::TPesadaBascula(TBascula* oDibal_, Tipo eTipo_) : oDibal(oDibal_), eTipo(eTipo_) {}

bool TPesadaBascula::abrir()
{
    nPeso = TDecimal();
    nTara = TDecimal();
    lPesadaOk = false;
    lAcumulado = false;
    if (lPrueba) {
        descripcion = DESCRIPCION_PRUEBA;
        precio = TDecimal::val(PRECIO_PRUEBA);
    }
    precioVisor = precio;
    descripcionVisor = descripcion;
    if (!oDibal)
        return false;
    bool ok = oDibal->f_enviarTipoPesado();
    // The price is sent even when the weighing type was refused; the result is true only if both
    // calls succeeded.
    ok = oDibal->sendVisorPeso(precioVisor, descripcionVisor) && ok;
    oDibal->setDescripcionVisorVantora(descripcionVisor);
    return ok;
}

bool TPesadaBascula::tieneRefresco() const
{
    return eTipo != Tipo::Prueba && oDibal && oDibal->tiene(TBascula::CapDescVisor);
}

bool TPesadaBascula::refrescar()
{
    // tieneRefresco is checked first, so the scale is known to exist before its display text is
    // read; text already shown means nothing is sent.
    if (!tieneRefresco() || !oDibal->getDescVisor().trimmed().isEmpty())
        return false;
    oDibal->sendVisorPeso(precioVisor, descripcionVisor);
    return true;
}

bool TPesadaBascula::aceptar()
{
    if (!oDibal)
        return false;
    // An accumulated sum is accepted as it stands, without a new reading.
    if (!lAcumulado) {
        nPeso = oDibal->getPeso();
        nTara = TDecimal();
        const int nMinimo = oDibal->getMinPesoEnvasado();
        // A failed reading (0) was already explained by the scale; only a
        // real weight is judged against the minimum.
        if (exigeMinimo() && nPeso.sign() > 0 && nPeso * TDecimal(1000) < TDecimal(nMinimo)) {
            nPeso = TDecimal();
            MSGSTOP(MSG_MINIMO + QString::number(nMinimo) + QStringLiteral("grs]"), TITULO_METROLOGICO);
        } else if (nPeso.sign() > 0) {
            nTara = oDibal->getTara();
        }
    }
    // Zero, negative and rejected weights all end here, doing the cancel's work and returning
    // false.
    if (nPeso.sign() <= 0) {
        nPeso = TDecimal();
        nTara = TDecimal();
        cancelar();
        return false;
    }
    lPesadaOk = true;
    return true;
}

TDecimal TPesadaBascula::acumular()
{
    if (oDibal) {
        nPeso += oDibal->getPeso();
        // A sum of zero clears the flag, so the next aceptar reads the scale again.
        lAcumulado = nPeso.sign() != 0;
    }
    return nPeso;
}

void TPesadaBascula::cancelar()
{
    lPesadaOk = false;
    // Only scales reporting CapQuitaTaraPreset and a preset tare in use get the fix-then-remove
    // sequence.
    if (oDibal && oDibal->tiene(TBascula::CapQuitaTaraPreset) && oDibal->isTaraTP()) {
        oDibal->f_FijarTara();
        oDibal->f_Destarar();
    }
}

void TPesadaBascula::cambiarPrecio(const TDecimal& nPrecio)
{
    precioVisor = nPrecio;
    if (oDibal)
        oDibal->sendVisorPeso(precioVisor, descripcionVisor);
}

int TPesadaBascula::gramosTara(const TDecimal& nKilos)
{
    // Kilos to whole grams, e.g. 1.2 gives 1200.
    return (nKilos * TDecimal(1000)).round(0).toInt();
}

bool TPesadaBascula::enviarTaraManual(const TDecimal& nKilos)
{
    return oDibal && oDibal->sendTaraManual(gramosTara(nKilos));
}

void TPesadaBascula::cerrar()
{
    if (oDibal)
        oDibal->clearVisor();
}
