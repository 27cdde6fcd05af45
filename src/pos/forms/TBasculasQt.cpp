#include "pos/forms/TBasculasQt.h"

#include "base/TRutas.h"
#include "devices/TBascula.h"
#include "devices/TDibal_CS1100.h"
#include "devices/THardware.h"
#include "devices/TPesadaBascula.h"
#include "devices/forms/TFormCapFoto.h"
#include "devices/forms/TImagenTicket.h"
#include "pos/TBasculaDecimales.h"
#include "pos/TZadividPesar.h"
#include "pos/forms/TFormAcercaDeKubrix.h"
#include "pos/forms/TFormEtiquetaTACTIL.h"
#include "pos/forms/TFormKubrixTickets.h"
#include "pos/forms/TFormPesadas.h"
#include "pos/forms/TFormVisorZadividPesar.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"
#include "ui/TInterfazQt.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

TBascula* bascula(const QVariantMap& datos)
{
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
    datos.insert(QStringLiteral("lPesadaOk"), f.lPesadaOk());
    datos.insert(QStringLiteral("nPeso"), QVariant::fromValue(f.nPeso()));
    datos.insert(QStringLiteral("nTara"), QVariant::fromValue(f.nTara()));
    datos.insert(QStringLiteral("precio"), QVariant::fromValue(f.oPesada.precioVisor));
}

TDecimal precio(const QVariantMap& datos)
{
    const QVariant v = datos.value(QStringLiteral("precio"));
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
    if (!THardware::bIsBasculaPC)
        THardware::bIsBasculaPC = [] { return TBascula::isBasculaPC(); };
    TDibal_CS1100::bRecortarPie = RECORTARPIETICKET;
    TDibal_CS1100::bAjustarAncho = AJUSTARANCHOTICKET;
    TFormPesadaBase::bFotoModelo = []() -> QString {
        const QString c = oP && oP->oHardware ? oP->oHardware->getPathFotoModeloZadividKubrix() : QString();
        if (c.isEmpty())
            return QString();
        // A Windows name relative to the program: the data folder first, then the install folder.
        const QString cDatos = RUTADATOS(c);
        if (QFileInfo(cDatos).isFile())
            return cDatos;
        return BUSCARFICHERO(RUTAPROGRAMA(), QString(c).replace(u'\\', u'/').remove(QRegularExpression("^\\./")));
    };
    TFormPesadaFabrica::bMascaraCantidad = []() -> QString {
        return oP && oP->oDatosEmp ? oP->oDatosEmp->cVcantidad : QString();
    };

    REGISTRARDIALOGO(TPesadaBascula::DIALOGO_TPV, [](QVariantMap& datos) {
        TFormPesadaTPV f(bascula(datos), precio(datos), descripcion(datos), padre());
        const int n = f.Activate();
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
        return f.Activate();
    });

    // The packed-product label of the sale screen's label mode: "Cargo" is the article's code.
    REGISTRARDIALOGO(TMantEtiquetaTACTIL::DIALOGO, [](QVariantMap& datos) {
        TFormEtiquetaTACTIL f(datos.value(QStringLiteral("Cargo")).toString(), padre(),
                              datos.value(QStringLiteral("oBascula")).value<TBascula*>());
        return f.Activate();
    });
    REGISTRARDIALOGO(TZadividPesar::DIALOGO_ACERCA_DE, [](QVariantMap& datos) {
        TFormAcercaDeKubrix f(datos.value(QStringLiteral("oBascula")).value<TBascula*>(), padre());
        return f.Activate();
    });
    REGISTRARDIALOGO(TMantKubrixTickets::DIALOGO, [](QVariantMap&) {
        TFormKubrixTickets f(padre());
        return f.Activate();
    });
    // The webcam photo: on "Aceptar Foto" "cFichero" is the photo taken ("" when none was).
    REGISTRARDIALOGO(TFormCapFoto::DIALOGO, [](QVariantMap& datos) {
        TFormCapFoto f(padre());
        const int n = f.Activate();
        datos.insert(QStringLiteral("cFichero"), n == IDOK ? f.getFoto() : QString());
        return n;
    });
    TZadividPesar::bCrearVisor = CREARVISORZADIVID;
}
