/*
 * Connects the scale drivers to the Qt side of the program. It fills the driver hooks: decimals
 * adoption, the PC-scale check, the ticket picture crop and width, the model picture and the
 * quantity mask. It then registers each weighing dialog under its name. Each dialog reads its
 * input from a QVariantMap: the scale, price and description. Every dialog except the manual tare
 * writes back whether the weighing succeeded, the weight, the tare and the price shown.
 */
#include "pos/forms/TBasculasQt.h"

#include "base/TRutas.h"
#include "devices/TBascula.h"
#include "devices/TDibal_CS1100.h"
#include "devices/THardware.h"
#include "devices/TPesadaBascula.h"
#include "devices/forms/TImagenTicket.h"
#include "pos/TBasculaDecimales.h"
#include "pos/forms/TFormPesadas.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"
#include "ui/TInterfazQt.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

TBascula* bascula(const QVariantMap& datos)
{
    // A scale passed under "oBascula" wins. Otherwise the terminal's current scale is used, or
    // nullptr when there is no program state or hardware.
    if (TBascula* b = datos.value(QStringLiteral("oBascula")).value<TBascula*>())
        return b;
    return oP && oP->oHardware ? oP->oHardware->oDibal : nullptr;
}

QWidget* padre()
{
    return QApplication::activeWindow();
}

void resultado(const TFormPesadaBase& f, QVariantMap& datos)
{
    // The results go under fixed keys. "precio" is overwritten with the price the weighing showed,
    // so the caller's input price is lost.
    datos.insert(QStringLiteral("lPesadaOk"), f.lPesadaOk());
    datos.insert(QStringLiteral("nPeso"), QVariant::fromValue(f.nPeso()));
    datos.insert(QStringLiteral("nTara"), QVariant::fromValue(f.nTara()));
    datos.insert(QStringLiteral("precio"), QVariant::fromValue(f.oPesada.precioVisor));
}

TDecimal precio(const QVariantMap& datos)
{
    const QVariant v = datos.value(QStringLiteral("precio"));
    // Accepts the price either as a TDecimal stored in the variant or as anything else, which is
    // parsed from its string form by TDecimal::val.
    return v.metaType() == QMetaType::fromType<TDecimal>() ? v.value<TDecimal>() : TDecimal::val(v.toString());
}

QString descripcion(const QVariantMap& datos)
{
    return datos.value(QStringLiteral("descripcion")).toString();
}

} // namespace

void INSTALARBASCULASQT()
{
    TBascula::bAdoptarDecimales = [](int nPeso, int nMoneda, bool lAvisar) {
        return ADOPTARDECIMALESBASCULA(nPeso, nMoneda, lAvisar);
    };
    // A hook that was already set is kept, so an earlier installer takes precedence.
    if (!THardware::bIsBasculaPC)
        THardware::bIsBasculaPC = [] { return TBascula::isBasculaPC(); };
    TDibal_CS1100::bRecortarPie = RECORTARPIETICKET;
    TDibal_CS1100::bAjustarAncho = AJUSTARANCHOTICKET;
    TFormPesadaBase::bFotoModelo = []() -> QString {
        const QString c = oP && oP->oHardware ? oP->oHardware->getPathFotoModeloZadividKubrix() : QString();
        // No model picture is configured, so the dialogs get an empty path.
        if (c.isEmpty())
            return QString();
        // A Windows name relative to the program: the data folder first, then the install folder.
        const QString cDatos = RUTADATOS(c);
        if (QFileInfo(cDatos).isFile())
            return cDatos;
        // Backslashes become slashes and a leading "./" is dropped before the program folder is
        // searched. For example, ".\fotos\m.png" is looked up as "fotos/m.png".
        return BUSCARFICHERO(RUTAPROGRAMA(), QString(c).replace(u'\\', u'/').remove(QRegularExpression("^\\./")));
    };
    TFormPesadaFabrica::bMascaraCantidad = []() -> QString {
        // Empty when there is no company data.
        return oP && oP->oDatosEmp ? oP->oDatosEmp->cVcantidad : QString();
    };

    REGISTRARDIALOGO(TPesadaBascula::DIALOGO_TPV, [](QVariantMap& datos) {
        TFormPesadaTPV f(bascula(datos), precio(datos), descripcion(datos), padre());
        const int n = f.Activate();
        // resultado runs whatever Activate returned, so callers must look at "lPesadaOk" rather
        // than assume success.
        resultado(f, datos);
        return n;
    });
    REGISTRARDIALOGO(TPesadaBascula::DIALOGO_PRUEBA, [](QVariantMap& datos) {
        TFormDibalCS1100 f(bascula(datos), padre());
        const int n = f.Activate();
        resultado(f, datos);
        return n;
    });
    REGISTRARDIALOGO(TPesadaBascula::DIALOGO_ETIQUETA, [](QVariantMap& datos) {
        TFormPesadaEtiqueta f(bascula(datos), precio(datos), descripcion(datos), padre());
        const int n = f.Activate();
        resultado(f, datos);
        return n;
    });
    REGISTRARDIALOGO(TPesadaBascula::DIALOGO_FABRICA, [](QVariantMap& datos) {
        TFormPesadaFabrica f(bascula(datos), precio(datos), descripcion(datos),
                             datos.value(QStringLiteral("lEnvasando")).toBool(),
                             datos.value(QStringLiteral("cFormatoEtiq")).toString(), padre());
        const int n = f.Activate();
        resultado(f, datos);
        return n;
    });
    REGISTRARDIALOGO(TPesadaBascula::DIALOGO_TARA_MANUAL, [](QVariantMap& datos) {
        TFormTaraManual f(bascula(datos), padre());
        // Only the return code is reported; datos is left as the caller passed it.
        return f.Activate();
    });
}
