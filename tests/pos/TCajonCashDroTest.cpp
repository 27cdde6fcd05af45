// The smart cash machine's client against a fake machine on loopback
// (HTTPS, its own certificate): the requests of a sale, busy retries,
// recovery of an operation left open, the machine going away or falling
// silent mid-payment, a cancel from the payment window, the certificate pin,
// and a sale through the payment dialog's controller.
#include "CashDroFalso.h"
#include "ContextoTPV.h"

#include "documents/DatosDocPrueba.h"
#include "documents/FormDocPrueba.h"
#include "pos/TMantCobrosTPV.h"
#include "support/GuionPrueba.h"

#include <QElapsedTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

QJsonObject escenario(std::initializer_list<std::pair<QString, QJsonValue>> l)
{
    QJsonObject o{{"name", "u"}, {"password", "p"}, {"total", 1230}};
    for (const auto& [k, v] : l)
        o.insert(k, v);
    return o;
}

// A payment window that presses one of its buttons at the given refresh.
class VentanaPrueba : public TVentanaCajonAuto {
public:
    VentanaPrueba(TCajonCashDro& c, int nPulsa, bool lCancela) : c_(c), nPulsa_(nPulsa), lCancela_(lCancela) {}
    void mostrar(const QString& t, const QString&, const QString& cTerminal) override { aVisto << t << cTerminal; }
    void refrescar(const TDecimal& nTotal, const TDecimal& nEntregado, const TDecimal& nResto) override
    {
        aVisto << QStringLiteral("%1/%2/%3").arg(nTotal.toString(2), nEntregado.toString(2), nResto.toString(2));
        if (++nRefrescos_ == nPulsa_)
            lCancela_ ? c_.cancelaTransaccion() : c_.finalizaTransaccion();
    }
    void cerrar() override { aVisto << QStringLiteral("cerrada"); }
    static inline QStringList aVisto;

private:
    TCajonCashDro& c_;
    int nPulsa_;
    bool lCancela_;
    int nRefrescos_ = 0;
};

struct ConVentana {
    ConVentana(int nPulsa, bool lCancela)
    {
        VentanaPrueba::aVisto.clear();
        TCajonCashDro::bCrearVentana = [=](TCajonCashDro& c) {
            return std::make_unique<VentanaPrueba>(c, nPulsa, lCancela);
        };
    }
    ~ConVentana() { TCajonCashDro::bCrearVentana = nullptr; }
};

} // namespace

TEST(TCajonCashDro, CentimosYPeticiones)
{
    for (const auto& [c, e] : {std::pair{"12.345", "1234"}, {"0.1", "10"}, {"1.15", "115"}, {"0.29", "29"},
                               {"20", "2000"}, {"0", "0"}})
        EXPECT_EQ(TCajonCashDro::centimos(D(c)), QString::fromLatin1(e)) << c;
    CarpetaDatosTPV datos;
    TCajonCashDro c(QStringLiteral("7"));
    c.p_ip = QStringLiteral("10.0.0.5");
    c.p_name = QStringLiteral("caja&1");
    c.p_password = QStringLiteral("x&type=3");
    // A password cannot change the request: every value is encoded.
    const QString u = c.buildSentenciasWithParams(TCajonCashDro::TRANS_VENTA, {c.p_name, c.p_password, "", "", "115"});
    EXPECT_EQ(u, QStringLiteral("https://10.0.0.5/Cashdro3WS/index.php?operation=startOperation&name=caja%261&"
                                "password=x%26type%3D3&type=4&posid=&posuser=&parameters=%7B%22amount%22:%22115%22%7D"));
    const QUrl url(u);
    EXPECT_TRUE(url.isValid());
}

// The settings file: created with the machine on and no address, private,
// and every request then fails as a machine that cannot be found.
TEST(TCajonCashDro, FicheroDeConfiguracion)
{
    GuionPrueba ui;
    CarpetaDatosTPV datos;
    EXPECT_TRUE(CASHDROACTIVADO(QStringLiteral("7")));
    const QString r = datos.ruta(FICHERO_CAJON_CONFIG);
    ASSERT_TRUE(QFile::exists(r));
    EXPECT_EQ(QFile::permissions(r) & 0x0077, QFileDevice::Permissions()) << "only its owner reads it";
    TCajonCashDro c(QStringLiteral("7"));
    EXPECT_TRUE(c.lActivado);
    EXPECT_TRUE(c.p_ip.isEmpty());
    c.cPin = QStringLiteral("sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    c.nConexionMs = 300;
    c.nRespuestaMs = 300;
    c.checkConectado();
    EXPECT_EQ(c.nLastError, ERR_CASHDRO_TRANSPORTE);
    EXPECT_FALSE(c.isConectado());
    EXPECT_FALSE(c.create());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, QStringLiteral("No se encuentra cajón inteligente o apagado"));
    EXPECT_EQ(ui.vistos()[0].titulo, TIT_SIN_CONEXION);
}

// The certificate: what "Probar" reads is the one the machine shows (the
// fingerprint openssl gives); a machine with another key is refused.
TEST(TCajonCashDro, CertificadoFijado)
{
    GuionPrueba ui;
    CarpetaDatosTPV datos;
    CashDroFalso m(escenario({}));
    ASSERT_TRUE(m.ok());
    TCajonCashDro c(QStringLiteral("7"));
    c.p_ip = m.ip();
    c.p_name = QStringLiteral("u");
    c.p_password = QStringLiteral("p");
    QString cPin, cHuella;
    ASSERT_TRUE(c.leerCertificado(&cPin, &cHuella));
    QProcess o;
    o.start("openssl", {"x509", "-noout", "-fingerprint", "-sha256", "-in", m.certificado()});
    ASSERT_TRUE(o.waitForFinished(10000));
    EXPECT_EQ(QString::fromLatin1(o.readAll()).trimmed().section(u'=', 1), cHuella);
    EXPECT_TRUE(cPin.startsWith("sha256//"));

    // Nothing is asked before the certificate is confirmed.
    c.checkConectado();
    EXPECT_EQ(c.nLastError, ERR_CASHDRO_SIN_CERTIFICADO);
    EXPECT_TRUE(m.operaciones().isEmpty());
    c.cPin = cPin;
    c.checkConectado();
    EXPECT_EQ(c.nLastError, 0);
    EXPECT_TRUE(c.isConectado());
    EXPECT_TRUE(c.getOperPending());
    c.p_password = "mala";
    EXPECT_FALSE(c.getOperPending());
    EXPECT_EQ(c.getDescError(), QStringLiteral("Usuario/Password Erróneos"));

    // Another machine answering at that address.
    CashDroFalso otra(escenario({}), true);
    ASSERT_TRUE(otra.ok());
    c.p_ip = otra.ip();
    c.checkConectado();
    EXPECT_EQ(c.nLastError, ERR_CASHDRO_TRANSPORTE);
    EXPECT_TRUE(otra.operaciones().isEmpty()) << "the request never reached it";
}

// A sale with change: the requests in order, the operation file while it
// runs, what the window shows, and 12.30 taken.
TEST(TCajonCashDro, VentaConCambio)
{
    GuionPrueba ui;
    CarpetaDatosTPV datos;
    CashDroFalso m(escenario({{"estados", QJsonArray{"", "E:500:0", "F:2000:-770"}}}));
    ASSERT_TRUE(m.ok());
    ConVentana v(0, false);
    TCajonCashDro c(QStringLiteral("7"));
    m.prepara(c);
    ASSERT_TRUE(c.create());
    m.olvidar();
    c.cobrarVenta(D("12.30"), QStringLiteral("Mesa 4"));
    EXPECT_EQ(c.totalCobrado, D("12.30"));
    EXPECT_EQ(m.operaciones(), QStringList({"startOperation:4", "acknowledgeOperationId", "visor", "askOperation",
                                            "askOperation", "askOperation", "setOperationImported"}));
    const QJsonObject inicio = m.peticiones()[0].value("params").toObject();
    EXPECT_EQ(inicio.value("parameters").toString(), QStringLiteral("{\"amount\":\"1230\"}"));
    EXPECT_EQ(inicio.value("posid").toString(), QString());
    EXPECT_EQ(m.peticiones()[1].value("params").toObject().value("operationId").toString(), QStringLiteral("1001"));
    EXPECT_FALSE(QFile::exists(c.rutaOperacion()));
    EXPECT_EQ(VentanaPrueba::aVisto, QStringList({TIT_COBRO_CASHDRO, "Terminal 7", "12.30/5.00/7.30",
                                                  "12.30/12.30/0.00", "12.30/12.30/0.00", "cerrada"}));
    EXPECT_TRUE(ui.vistos().empty());
    EXPECT_FALSE(c.enCurso());
}

// A reply nested without end (a host that is no cash machine, or a forged
// one) is no reply: the machine counts as not connected, and the program
// goes on (it once ran out of stack converting it).
TEST(TCajonCashDro, RespuestaAnidadaSinFondo)
{
    GuionPrueba ui;
    CarpetaDatosTPV datos;
    CashDroFalso m(escenario({{"diagnostico_anidado", 1000000}}));
    ASSERT_TRUE(m.ok());
    TCajonCashDro c(QStringLiteral("7"));
    m.prepara(c);
    c.nRespuestaMs = 20000;
    c.checkConectado();
    EXPECT_EQ(c.nLastError, ERR_CASHDRO_TRANSPORTE);
    EXPECT_FALSE(c.isConectado());
    QVariantMap r;
    EXPECT_TRUE(TCajonCashDro::leerRespuesta(R"({"code": 1, "data": [[["a"]]]})", r));
    EXPECT_EQ(TCajonCashDro::codigoRespuesta(r), 1);
    EXPECT_FALSE(TCajonCashDro::leerRespuesta("[1]", r));
    EXPECT_TRUE(r.isEmpty());
}

// Busy three times, then started; busy for ever: five tries and its message.
TEST(TCajonCashDro, MaquinaOcupada)
{
    GuionPrueba ui;
    CarpetaDatosTPV datos;
    {
        CashDroFalso m(escenario({{"ocupado", 3}, {"estados", QJsonArray{"F:1230:0"}}}));
        ASSERT_TRUE(m.ok());
        TCajonCashDro c(QStringLiteral("7"));
        m.prepara(c);
        c.nPausaOcupadoMs = 300;
        ASSERT_TRUE(c.create());
        QElapsedTimer t;
        t.start();
        c.cobrarVenta(D("12.30"));
        EXPECT_GE(t.elapsed(), 900);
        EXPECT_EQ(c.totalCobrado, D("12.30"));
        EXPECT_EQ(m.operaciones().count("startOperation:4"), 4);
    }
    CashDroFalso m(escenario({{"ocupado", 100}}));
    ASSERT_TRUE(m.ok());
    TCajonCashDro c(QStringLiteral("7"));
    m.prepara(c);
    ASSERT_TRUE(c.create());
    c.cobrarVenta(D("12.30"));
    EXPECT_EQ(m.operaciones().count("startOperation:4"), 5);
    EXPECT_TRUE(c.totalCobrado.isZero());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, QStringLiteral("CashDro Ocupado en otra transacción"));
    EXPECT_FALSE(QFile::exists(c.rutaOperacion()));
}

// An operation left open is settled with the machine before anything else:
// one it did not finish is cancelled (what went in is given back), one it
// finished is booked; either way it is marked imported.
TEST(TCajonCashDro, RecuperaTransaccionAbierta)
{
    GuionPrueba ui;
    CarpetaDatosTPV datos;
    QList<QPair<TDecimal, QString>> aApuntes;
    struct Apunte {
        explicit Apunte(QList<QPair<TDecimal, QString>>& a)
        {
            TCajonCashDro::bApuntarRecuperada = [&a](const TDecimal& n, const QString& c) {
                a << qMakePair(n, c);
                return true;
            };
        }
        ~Apunte() { TCajonCashDro::bApuntarRecuperada = nullptr; }
    } oApunte(aApuntes);
    const struct {
        const char* cNombre;
        const char* cEstado;
        QStringList aOperaciones;
        const char* cApunte; // "" nothing booked
        QString cAviso;
    } aCasos[] = {
        {"sin terminar: se devuelve", "E:500:0",
         {"getDiagnosis", "askOperation", "finishOperation:2", "setOperationImported"}, "",
         MSG_TRANSACCION_ANTERIOR + QStringLiteral("\nTransacción: 777")},
        {"interrumpida: se devuelve", "I", {"getDiagnosis", "askOperation", "finishOperation:2", "setOperationImported"},
         "", MSG_TRANSACCION_ANTERIOR + QStringLiteral("\nTransacción: 777")},
        {"terminada en el cajón: se apunta", "F:2000:-770", {"getDiagnosis", "askOperation", "setOperationImported"},
         "12.3", MSG_TRANSACCION_TERMINADA + QStringLiteral("\nTransacción: 777\nImporte: 12.30 €")},
        {"salida terminada: se apunta en negativo", "F:0:-3000", {"getDiagnosis", "askOperation", "setOperationImported"},
         "-30", MSG_TRANSACCION_TERMINADA + QStringLiteral("\nTransacción: 777\nImporte: -30.00 €")},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cNombre);
        ui.olvidar();
        aApuntes.clear();
        CashDroFalso m(escenario({{"estados", QJsonArray{k.cEstado}}}));
        ASSERT_TRUE(m.ok());
        TCajonCashDro c(QStringLiteral("7"));
        m.prepara(c);
        {
            QFile f(c.rutaOperacion());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("  777\r\n");
        }
        ASSERT_TRUE(c.create());
        EXPECT_EQ(m.operaciones(), k.aOperaciones);
        EXPECT_EQ(m.peticiones()[1].value("params").toObject().value("operationId").toString(), QStringLiteral("777"));
        EXPECT_FALSE(QFile::exists(c.rutaOperacion()));
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos()[0].texto, k.cAviso);
        if (*k.cApunte) {
            ASSERT_EQ(aApuntes.size(), 1);
            EXPECT_EQ(aApuntes[0].first, D(k.cApunte));
            EXPECT_EQ(aApuntes[0].second, QStringLiteral("777"));
        } else {
            EXPECT_TRUE(aApuntes.isEmpty());
        }
        EXPECT_TRUE(datos.log().contains("777"));
    }
}

// The machine goes away or falls silent mid-payment: the poll ends with
// the message, nothing counts as taken, the file stays and the next start
// asks the machine about it;
// and a machine that was off makes the next sale take nothing (not the
// amount of the sale before).
TEST(TCajonCashDro, MaquinaSeVaDuranteElCobro)
{
    GuionPrueba ui;
    CarpetaDatosTPV datos;
    for (const char* cModo : {"cae_tras", "calla_tras"}) {
        SCOPED_TRACE(cModo);
        ui.olvidar();
        CashDroFalso m(escenario({{cModo, 2}, {"estados", QJsonArray{"", "E:500:0"}}}));
        ASSERT_TRUE(m.ok());
        TCajonCashDro c(QStringLiteral("7"));
        m.prepara(c);
        c.nFallosSondeo = 2;
        ASSERT_TRUE(c.create());
        QElapsedTimer t;
        t.start();
        c.cobrarVenta(D("12.30"));
        EXPECT_LT(t.elapsed(), 15000);
        EXPECT_TRUE(c.totalCobrado.isZero()) << "nothing the machine did not confirm";
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos()[0].texto, QStringLiteral("No se encuentra cajón inteligente o apagado"));
        EXPECT_TRUE(QFile::exists(c.rutaOperacion()));
        m.para();
        // At the next start the machine is asked: still running, it gives
        // back what went in (nothing was booked).
        ui.olvidar();
        CashDroFalso m2(escenario({{"estados", QJsonArray{"E:500:0"}}}));
        ASSERT_TRUE(m2.ok());
        TCajonCashDro c2(QStringLiteral("7"));
        m2.prepara(c2);
        ASSERT_TRUE(c2.create());
        EXPECT_EQ(m2.operaciones(),
                  QStringList({"getDiagnosis", "askOperation", "finishOperation:2", "setOperationImported"}));
        EXPECT_EQ(m2.peticiones()[1].value("params").toObject().value("operationId").toString(),
                  QStringLiteral("1001"));
        EXPECT_FALSE(QFile::exists(c2.rutaOperacion()));
    }
    // A good sale, then the machine is switched off.
    ui.olvidar();
    auto m = std::make_unique<CashDroFalso>(escenario({{"estados", QJsonArray{"F:1230:0"}}}));
    ASSERT_TRUE(m->ok());
    TCajonCashDro c(QStringLiteral("7"));
    m->prepara(c);
    ASSERT_TRUE(c.create());
    c.cobrarVenta(D("12.30"));
    EXPECT_EQ(c.totalCobrado, D("12.30"));
    m->para();
    c.cobrarVenta(D("3"));
    EXPECT_TRUE(c.totalCobrado.isZero());
    c.cobrarVenta(D("3"));
    EXPECT_TRUE(c.totalCobrado.isZero());
    EXPECT_EQ(ui.vistos().size(), 2u) << "one message a sale";
}

// "Cancelar" on the payment window: the machine gives back what went in.
// "Finalizar": what went in counts.
TEST(TCajonCashDro, BotonesDeLaVentana)
{
    GuionPrueba ui;
    CarpetaDatosTPV datos;
    for (const bool lCancela : {true, false}) {
        SCOPED_TRACE(lCancela ? "cancelar" : "finalizar");
        CashDroFalso m(escenario({{"cancelar_con_finish", true}, {"estados", QJsonArray{"", "E:500:0"}}}));
        ASSERT_TRUE(m.ok());
        ConVentana v(1, lCancela);
        TCajonCashDro c(QStringLiteral("7"));
        m.prepara(c);
        ASSERT_TRUE(c.create());
        c.cobrarVenta(D("12.30"));
        EXPECT_TRUE(m.operaciones().contains(lCancela ? "finishOperation:2" : "finishOperation:1"));
        EXPECT_EQ(c.totalCobrado, lCancela ? TDecimal(0) : D("5"));
        EXPECT_FALSE(QFile::exists(c.rutaOperacion()));
        EXPECT_EQ(ui.waitAbiertos(), 0) << "the wait window is closed";
    }
}

// Entries and exits: their operation types and the amount that moved.
TEST(TCajonCashDro, EntradaYSalida)
{
    GuionPrueba ui;
    CarpetaDatosTPV datos;
    const struct {
        const char* cNombre;
        const char* importe;
        bool lEntrada;
        const char* cEstado;
        const char* cTipo;
        const char* cEsperado;
    } aCasos[] = {
        {"entrada libre", "0", true, "F:4000:0", "startOperation:16", "40"},
        {"entrada de importe", "25", true, "F:2500:0", "startOperation:17", "25"},
        {"salida, pagado en negativo", "30", false, "F:0:-3000", "startOperation:3", "30"},
        {"salida, pagado en positivo", "30", false, "F:0:3000", "startOperation:3", "30"},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cNombre);
        CashDroFalso m(escenario({{"estados", QJsonArray{k.cEstado}}}));
        ASSERT_TRUE(m.ok());
        TCajonCashDro c(QStringLiteral("7"));
        m.prepara(c);
        ASSERT_TRUE(c.create());
        k.lEntrada ? c.entradaCaja(D(k.importe)) : c.salidaCaja(D(k.importe));
        EXPECT_EQ(m.operaciones().value(1), QString::fromLatin1(k.cTipo));
        EXPECT_EQ(c.totalCobrado, D(k.cEsperado));
    }
    EXPECT_TRUE(ui.vistos().empty());
}

// The cash of a sale through the payment dialog's controller: the machine's
// client made by the device context for a terminal set to use it.
TEST(TCajonCashDro, CobroDelTPV)
{
    PREPARA(bd);
    CarpetaDatosTPV datos;
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    CashDroFalso m(escenario({{"estados", QJsonArray{"", "F:2000:-770"}}}));
    ASSERT_TRUE(m.ok());
    {
        TCajonCashDro c(f.p->oHardware->idUniqueTerminal);
        m.prepara(c);
    }
    struct Ganchos {
        Ganchos() { INSTALARCASHDRO(); }
        ~Ganchos()
        {
            THardware::bCajonInteligenteActivo = nullptr;
            THardware::bCrearCajonInteligente = nullptr;
        }
    } oGanchos;
    f.p->oHardware->setTPV({{"lcajoninteligente", true}});
    auto* oMaquina = dynamic_cast<TCajonCashDro*>(f.p->oHardware->oCajon.get());
    ASSERT_NE(oMaquina, nullptr);
    EXPECT_TRUE(oMaquina->isConectado());
    oMaquina->nPausaSondeoMs = 5;
    ASSERT_TRUE(f.mant->nuevo() && f.linea("A3", TDecimal(1)));
    f.mant->modiPrecioLinea(D("12.30"));
    {
        TMantCobrosTPV p(*f.mant);
        ASSERT_TRUE(p.aceptarCobro()) << ui.textos().join(u'|').toStdString() << m.operaciones().join(u' ').toStdString();
        EXPECT_EQ(p.efectivo, D("12.30"));
        EXPECT_EQ(p.getPendiente(), TDecimal(0));
    }
    EXPECT_TRUE(m.operaciones().contains("startOperation:4"));
    // The machine switched off: the next ticket takes nothing and stays open.
    m.para();
    oMaquina->checkConectado();
    ui.olvidar();
    TMantCobrosTPV p(*f.mant);
    EXPECT_FALSE(p.aceptarCobro());
    EXPECT_TRUE(p.efectivo.round(2).isZero());
    EXPECT_EQ(ui.vistos().size(), 1u);
    f.mant->cancelar();
}
