// The Kubrix PC scale: its program's files ("step.ini", "nterminal.cfg")
// and the connector's replies ("KBXCMD" head, payload, status, code) to
// every reading the driver makes, the configuration string among them.
// The input carries the two files and then the replies, one a line.
#include "Fuzz.h"
#include "RespuestasBascula.h"

#include "devices/TConfigBasculas.h"
#include "devices/TKubrix.h"
#include "devices/TSocketHB.h"

#include <QDir>

namespace {

TConfigBasculas configuracion()
{
    TConfigBasculas c;
    c.cKubrixCarpeta = FUZZCARPETA();
    return c;
}

class TKubrixFuzz : public TKubrix {
public:
    explicit TKubrixFuzz(const QList<QByteArray>& a) : TKubrix(QStringLiteral("127.0.0.1"), 1, configuracion())
    {
        // No connector is configured: the driver stops before connecting.
        oSocket = std::make_unique<TRespuestasFuzz>(a);
        lConnect = true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TBascula::bPausa = [](int, bool) {};
    QByteArray cStep, cResto, cSerie, cRespuestas;
    FUZZPARTE(FUZZBYTES(data, size), cStep, cResto);
    FUZZPARTE(cResto, cSerie, cRespuestas);
    FUZZFICHERO(QStringLiteral("step.ini"), cStep);
    FUZZFICHERO(QStringLiteral("nterminal.cfg"), cSerie);
    const QString cNumSerie = TKubrix::leerNumSerie(FUZZCARPETA());
    FUZZCOMPRUEBA(cNumSerie.size() >= 8, "un número de serie de menos de 8 cifras");
    {
        TKubrixFuzz b(cRespuestas.split('\n'));
        b.getConfigVisor();
        b.getPeso(true);
        b.getTara();
        b.getDescVisor();
        b.getTipoTara();
        b.f_getTaraFijada();
        b.getCodigo();
        b.getTransaccion();
        b.f_enviarTara(1234);
        b.sendVisorUnidad(TDecimal(2), TDecimal(3), QStringLiteral("Pan"));
        FUZZCOMPRUEBA(b.getDecimalesPeso() >= 0 && b.getDecimalesPeso() <= TBascula::MAX_DECIMALES,
                      "decimales de peso fuera de su rango");
        FUZZCOMPRUEBA(b.getDecimalesMoneda() >= 0 && b.getDecimalesMoneda() <= TBascula::MAX_DECIMALES,
                      "decimales de moneda fuera de su rango");
    }
    FUZZLIMPIA();
    return 0;
}
