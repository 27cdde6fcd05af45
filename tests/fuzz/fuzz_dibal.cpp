// Replies of the Dibal scale service ("#" status "#" payload "#") to every
// reading the driver makes, and the scale's decimals file
// ("protectedscale.xml"). The input carries the file and then the replies,
// one a line, taken in turn (an empty line: no reply in time).
#include "Fuzz.h"
#include "RespuestasBascula.h"

#include "devices/TConfigBasculas.h"
#include "devices/TDibal_CS1100.h"
#include "devices/TDibal_Scale.h"
#include "devices/TSocketHB.h"

#include <QDir>

namespace {

class TDibalFuzz : public TDibal_CS1100 {
public:
    TDibalFuzz(const QList<QByteArray>& a, const QByteArray& cXml)
        : TDibal_CS1100(QStringLiteral("127.0.0.1"), 1, false, TConfigBasculas())
    {
        oSocket = std::make_unique<TRespuestasFuzz>(a, TSocketHB::MAX_RESPUESTA);
        lConnect = true;
        if (oEscale) {
            QDir().mkpath(oEscale->getPathProtectedXML());
            QFile f(QDir(oEscale->getPathProtectedXML()).filePath(QStringLiteral("protectedscale.xml")));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(cXml);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TBascula::bPausa = [](int, bool) {};
    QByteArray cXml, cRespuestas;
    FUZZPARTE(FUZZBYTES(data, size), cXml, cRespuestas);
    for (const QByteArray& r : cRespuestas.split('\n'))
        TSocketHB::tramaCompleta(r);
    TDibalFuzz b(cRespuestas.split('\n'), cXml);
    b.f_abrir(); // the decimals of the scale and of its file
    b.getPeso();
    b.getTara();
    b.getPesoLive();
    b.getTipoTara();
    b.isTaraTP();
    b.f_getTaraFijada();
    b.f_getUnidadPeso();
    b.f_getSimboloMoneda();
    b.f_getDecimalesMoneda();
    b.f_estadoCajon();
    b.getMsg();
    b.isRespOK();
    b.sendVisorPeso(TDecimal(12), QStringLiteral("Chuletas"));
    FUZZCOMPRUEBA(b.getDecimalesPeso() >= 0 && b.getDecimalesPeso() <= TBascula::MAX_DECIMALES,
                  "decimales de peso fuera de su rango");
    FUZZCOMPRUEBA(b.getDecimalesMoneda() >= 0 && b.getDecimalesMoneda() <= TBascula::MAX_DECIMALES,
                  "decimales de moneda fuera de su rango");
    return 0;
}
