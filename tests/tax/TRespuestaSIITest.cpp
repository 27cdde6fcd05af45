// Reading the agency's replies, and talking to it over HTTPS with the
// company's certificate: every kind of answer, and every way of not getting one.
#include "AeatFalsa.h"
#include "XmlPrueba.h"
#include "support/FicherosPrueba.h"
#include "support/GuionPrueba.h"
#include "tax/TRespuestaSII.h"
#include "tax/TTransporteSII.h"
#include "tax/TnifSII.h"

#include <QFile>

#include <QDirIterator>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

// Builds a UTF-8 SOAP envelope whose body is one RespuestaLRF element. The reply namespace is
// declared under preR and the information namespace under pre, so the caller's body must use those
// same prefixes. cuerpo is pasted in verbatim, so any entity in it (such as &amp;) reaches the
// parser as written.
QByteArray sobre(const QString& cuerpo, const QString& preR = QStringLiteral("siiR"),
                 const QString& pre = QStringLiteral("sii"))
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope xmlns:env=\"") + sii::NS_SOAP +
            "\"><env:Body><" + preR + ":RespuestaLRF xmlns:" + preR + "=\"" + sii::NS_RESPUESTA + "\" xmlns:" + pre +
            "=\"" + sii::NS_INFORMACION + "\">" + cuerpo + "</" + preR + ":RespuestaLRF></env:Body></env:Envelope>")
        .toUtf8();
}

// Builds one RespuestaLinea for an invoice of emitter "B1". num and estado fill the record's id
// and state. extra goes after EstadoRegistro, which is where the error code, description or line
// CSV are placed. The multi-argument arg() substitutes in a single pass, so a "%2" inside num is
// not replaced again.
QString linea(const QString& num, const QString& estado, const QString& extra = QString())
{
    return QStringLiteral("<siiR:RespuestaLinea><siiR:IDFactura><sii:IDEmisorFactura><sii:NIF>B1</sii:NIF>"
                          "</sii:IDEmisorFactura><sii:NumSerieFacturaEmisor>%1</sii:NumSerieFacturaEmisor>"
                          "</siiR:IDFactura><siiR:EstadoRegistro>%2</siiR:EstadoRegistro>%3</siiR:RespuestaLinea>")
        .arg(num, estado, extra);
}

} // namespace

TEST(RespuestaSII, RegistrosYCabecera)
{
    // One line in each of the three states. The "&amp;" in the third description checks that
    // entities are decoded: the error text must end up as "Importe & fecha".
    const QByteArray x = sobre(
        "<siiR:CSV>CABCSV</siiR:CSV><siiR:EstadoEnvio>ParcialmenteCorrecto</siiR:EstadoEnvio>" +
        linea("A 000001", "Correcto") +
        linea("A 000002", "AceptadoConErrores",
              "<siiR:CodigoErrorRegistro>2011</siiR:CodigoErrorRegistro>"
              "<siiR:DescripcionErrorRegistro>NIF no identificado</siiR:DescripcionErrorRegistro>") +
        linea("A 000003", "Incorrecto",
              "<siiR:CodigoErrorRegistro>1104</siiR:CodigoErrorRegistro>"
              "<siiR:DescripcionErrorRegistro>Importe &amp; fecha</siiR:DescripcionErrorRegistro>"));
    // The two-argument form is used throughout for well-formed replies; the HTTP status is passed
    // only where it shows up in the error text.
    const TRespuestaSII r(TipoPaqueteSII::AltaFrasEmitidas, x);
    ASSERT_TRUE(r.esValida()) << r.cErrorRespuesta.toStdString();
    // The send state comes back upper-cased: "ParcialmenteCorrecto" becomes
    // "PARCIALMENTECORRECTO".
    EXPECT_EQ(r.oCabecera.EstadoEnvio, QStringLiteral("PARCIALMENTECORRECTO"));
    EXPECT_EQ(r.oCabecera.CSV, QStringLiteral("CABCSV"));
    ASSERT_EQ(r.aORegistro.size(), 3);
    EXPECT_TRUE(r.aORegistro[0].lOk);
    EXPECT_EQ(r.aORegistro[0].idCSV, QStringLiteral("CABCSV"));
    // Accepted with errors: registered, so it takes the header's CSV, and its error is told.
    EXPECT_TRUE(r.aORegistro[1].lOk);
    EXPECT_EQ(r.aORegistro[1].idCSV, QStringLiteral("CABCSV"));
    // The rejected line has no CSV of its own, and it does not inherit the header's.
    EXPECT_FALSE(r.aORegistro[2].lOk);
    EXPECT_EQ(r.aORegistro[2].idCSV, QString());
    // Two errors: one from the accepted-with-errors line and one from the rejected line. The
    // Correcto line adds none.
    EXPECT_EQ(r.aErrores.size(), 2);
    const QString t = r.getErroresTxt();
    // In the error text, each record gives the invoice number followed by spaces and a tab, then
    // the state upper-cased.
    EXPECT_TRUE(t.contains(QStringLiteral("Nº Fra: A 000003            \t Resultado Envio: INCORRECTO")))
        << t.toStdString();
    // Each error reads "code --> decoded description" and ends in CRLF.
    EXPECT_TRUE(t.contains(QStringLiteral("* Error: 1104 --> Importe & fecha\r\n"))) << t.toStdString();
}

// A rejected duplicate carries the CSV of the invoice already registered:
// that CSV is the line's own and never becomes the header's, so a later
// accepted line takes the header's CSV and not the duplicate's.
TEST(RespuestaSII, ElCsvDeUnaLineaNoEsElDeLaCabecera)
{
    // The duplicate's own CSV comes after its error elements, inside the line and not in the
    // header.
    const QByteArray x = sobre("<siiR:CSV>CABCSV</siiR:CSV><siiR:EstadoEnvio>ParcialmenteCorrecto</siiR:EstadoEnvio>" +
                               linea("A 000001", "Incorrecto",
                                     "<siiR:CodigoErrorRegistro>3000</siiR:CodigoErrorRegistro>"
                                     "<siiR:DescripcionErrorRegistro>Registro duplicado</siiR:DescripcionErrorRegistro>"
                                     "<siiR:CSV>DUPCSV</siiR:CSV>") +
                               linea("A 000002", "Correcto"));
    const TRespuestaSII r(TipoPaqueteSII::AltaFrasEmitidas, x);
    ASSERT_TRUE(r.esValida()) << r.cErrorRespuesta.toStdString();
    // The header keeps CABCSV even though a line carried DUPCSV.
    EXPECT_EQ(r.oCabecera.CSV, QStringLiteral("CABCSV"));
    ASSERT_EQ(r.aORegistro.size(), 2);
    EXPECT_FALSE(r.aORegistro[0].lOk);
    EXPECT_TRUE(r.aORegistro[1].lOk);
    EXPECT_EQ(r.aORegistro[1].idCSV, QStringLiteral("CABCSV"));
}

// Names are matched by namespace, not by the prefixes the reply happened to pick.
TEST(RespuestaSII, OtrosPrefijos)
{
    // The header elements come in the opposite order to the first test, and the prefixes differ
    // from the defaults.
    QString c = QStringLiteral("<r:EstadoEnvio>Correcto</r:EstadoEnvio><r:CSV>X1</r:CSV>") +
                linea("A 000009", "Correcto");
    // Rewrites the prefixes inside the line markup too, so the whole body uses r and i, matching
    // the declarations handed to sobre below.
    c.replace(QStringLiteral("siiR:"), QStringLiteral("r:")).replace(QStringLiteral("sii:"), QStringLiteral("i:"));
    const TRespuestaSII r(TipoPaqueteSII::AltaFrasEmitidas, sobre(c, QStringLiteral("r"), QStringLiteral("i")));
    EXPECT_EQ(r.oCabecera.EstadoEnvio, QStringLiteral("CORRECTO"));
    ASSERT_EQ(r.aORegistro.size(), 1);
    EXPECT_EQ(r.aORegistro[0].nFra, QStringLiteral("A 000009"));
}

// What is no answer is said to be none: a fault, a web page, broken or
// dangerous XML, an envelope without a send state.
TEST(RespuestaSII, LoQueNoEsRespuesta)
{
    // A SOAP Fault: its faultstring is expected verbatim after "La AEAT ha devuelto un
    // error:\r\n".
    const QByteArray fault =
        "<?xml version=\"1.0\"?><env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body>"
        "<env:Fault><faultcode>env:Client</faultcode><faultstring>Codigo[4102].El XML no cumple el esquema"
        "</faultstring></env:Fault></env:Body></env:Envelope>";
    // A DOCTYPE declares an external entity and uses it as the send state. The reply must be
    // refused as not SOAP, never read with the entity resolved.
    const QByteArray dtd = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                           "<a><siiR:EstadoEnvio xmlns:siiR=\"" +
                           sii::NS_RESPUESTA.toUtf8() + "\">&x;</siiR:EstadoEnvio></a>";
    // Each case gives the reply bytes, the HTTP status, and the exact error expected. Every case
    // except the fault puts the status in parentheses.
    const struct {
        const char* nombre;
        QByteArray xml;
        long nHttp;
        const char* error;
    } casos[] = {
        {"fault", fault, 500, "La AEAT ha devuelto un error:\r\nCodigo[4102].El XML no cumple el esquema"},
        {"html", "<html><body><h1>503</h1><p>Servicio no disponible<br></body></html>", 503,
         "La respuesta de la AEAT no es un mensaje SOAP (HTTP 503)"},
        {"html bien formado", "<html><body><h1>Servicio no disponible</h1></body></html>", 503,
         "La respuesta de la AEAT no es un mensaje SOAP (HTTP 503)"},
        {"vacía", "", 200, "La respuesta de la AEAT no es un mensaje SOAP (HTTP 200)"},
        {"entidad externa", dtd, 200, "La respuesta de la AEAT no es un mensaje SOAP (HTTP 200)"},
        {"sin estado", sobre(linea("A 000001", "Correcto")), 200,
         "La respuesta de la AEAT no trae el estado del envío (HTTP 200)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The status is passed here because the expected messages quote it.
        const TRespuestaSII r(TipoPaqueteSII::AltaFrasEmitidas, c.xml, c.nHttp);
        EXPECT_FALSE(r.esValida());
        EXPECT_EQ(r.cErrorRespuesta, QString::fromUtf8(c.error));
        // A refused reply leaves the header's send state empty, so no caller can mistake it for a
        // result.
        EXPECT_TRUE(r.oCabecera.EstadoEnvio.isEmpty());
    }
}

TEST(RespuestaSII, ConsultaSinDatos)
{
    // A query reply uses its own namespace and root element, and carries ResultadoConsulta instead
    // of EstadoEnvio.
    const QByteArray x = "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"" + sii::NS_SOAP.toUtf8() +
                         "\"><e:Body><siiLRRC:RespuestaConsultaLRFacturas xmlns:siiLRRC=\"" +
                         sii::NS_RESPUESTA_CONSULTA.toUtf8() +
                         "\"><siiLRRC:ResultadoConsulta>SinDatos</siiLRRC:ResultadoConsulta>"
                         "</siiLRRC:RespuestaConsultaLRFacturas></e:Body></e:Envelope>";
    const TRespuestaSII r(TipoPaqueteSII::ConsFrasEmitidas, x);
    EXPECT_TRUE(r.esValida());
    // "SinDatos" is a valid answer: no records, and the flag for data is off.
    EXPECT_FALSE(r.oCabecera.lConsultaconDatos);
    EXPECT_TRUE(r.aORegistro.isEmpty());
}

// ---------------------------------------------------------------- over HTTPS

class TransporteSII : public ::testing::Test {
protected:
    // Stops the test if the server did not start. prepara sets up certificates under the temporary
    // directory and returns the configuration every test uses.
    void SetUp() override
    {
        ASSERT_TRUE(aeat.ok()) << "la AEAT falsa no arrancó";
        oConfig = aeat.prepara(dir.path() + "/Certificados");
    }
    // Every request sent and every reply of the fake passed the schemas.
    void TearDown() override { EXPECT_EQ(aeat.fueraDeEsquema(), QStringList()); }
    // Builds an AltaFrasEmitidas package of n invoices numbered from 1. For i = 2 the NIF is
    // "B00000002" and the number "A 000002", the same number the scenario below marks as accepted
    // with errors.
    std::unique_ptr<TPaqueteSII> paquete(int n)
    {
        auto p = std::make_unique<TPaqueteSII_AltaFrasEmitidas>(oConfig.cCif, oConfig.cRsocial);
        for (int i = 1; i <= n; ++i) {
            auto r = std::make_unique<TFraEmitidaSII>(nullptr);
            r->cliente_nif = QStringLiteral("B%1").arg(i, 8, 10, QChar(u'0'));
            r->cliente_rsocial = QStringLiteral("Cliente %1").arg(i);
            r->fra_numero = QStringLiteral("A %1").arg(i, 6, 10, QChar(u'0'));
            r->fra_fecha = QDate(2026, 3, 2);
            r->addIvaRec(TDecimal(21), TDecimal(100), TDecimal(21));
            r->create();
            p->add(std::move(r));
        }
        return p;
    }
    // Members are built in declaration order, so dir exists before aeat and outlives it.
    QTemporaryDir dir;
    GuionPrueba ui;
    AeatFalsa aeat;
    TConfigSII oConfig;
};

TEST_F(TransporteSII, EscenariosDeRespuesta)
{
    // The expectations below assume each request takes the next reply in this queue. "A 000002" is
    // accepted with errors even in the "correcto" reply.
    aeat.escenario({{"cola", QJsonArray{"correcto", "parcial", "incorrecto", "fault", "html"}},
                    {"aceptados_con_errores", QJsonArray{"A 000002"}}});
    // One transport is reused for all five sends.
    TTransporteSII t(oConfig);
    struct Esperado {
        const char* estado;
        int nOk;
        int nErrores;
        const char* mensaje;
    } esperados[] = {
        // One record accepted with errors: the send is partly correct.
        {"PARCIALMENTECORRECTO", 3, 1, "Fin transmisión Alta de Facturas Emitidas"},
        {"PARCIALMENTECORRECTO", 2, 2, "Fin transmisión Alta de Facturas Emitidas"},
        {"INCORRECTO", 0, 3, "Fin transmisión Alta de Facturas Emitidas"},
        {"", 0, 0, "La AEAT ha devuelto un error:\r\nError en la estructura del mensaje"},
        {"", 0, 0, "La respuesta de la AEAT no es un mensaje SOAP (HTTP 503)"},
    };
    // The first three replies produce records. The fault and the HTML page produce no send state
    // and no records, only the message.
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.mensaje);
        // Clears the messages seen, so each send is checked for exactly one.
        ui.olvidar();
        // A fresh package of three invoices for each send.
        auto p = paquete(3);
        const auto r = ENVIAPAQUETESII(t, oConfig, *p);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->oCabecera.EstadoEnvio, QString::fromLatin1(e.estado));
        int nOk = 0;
        // lOk is a bool, so adding it counts the accepted records.
        for (const auto& x : r->aORegistro)
            nOk += x.lOk;
        EXPECT_EQ(nOk, e.nOk);
        EXPECT_EQ(r->aErrores.size(), e.nErrores);
        // Exactly one message per send, whether it is the end-of-transmission notice or the error.
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos()[0].texto, QString::fromUtf8(e.mensaje));
    }
    // The server recorded all five requests, including the two that got no usable reply.
    const auto pet = aeat.peticiones();
    ASSERT_EQ(pet.size(), 5);
    // The SOAP path for issued invoices, the client certificate's CN, and the content type, as the
    // server saw them.
    EXPECT_EQ(pet[0].value("ruta").toString(), QStringLiteral("/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP"));
    EXPECT_EQ(pet[0].value("cn").toString(), QStringLiteral("B12345678 EMPRESA"));
    EXPECT_EQ(pet[0].value("tipo").toString(), QStringLiteral("text/xml;charset=UTF-8"));
    // The request as sent is the package's, names in UTF-8.
    EXPECT_EQ(VALORESXML(pet[0].value("cuerpo").toString().toUtf8(), "sii:Titular/sii:NombreRazon"),
              QStringList{QStringLiteral("Carnes Ñandú & Hijos, S.L.")});
}

// Without a reply nothing is read and the user is told why, once.
TEST_F(TransporteSII, SinRespuesta)
{
    // The server accepts requests but never answers.
    aeat.escenario({{"defecto", "mudo"}});
    struct Caso {
        const char* nombre;
        TConfigSII c;
    };
    TConfigSII mudo = oConfig;
    TConfigSII cerrado = oConfig;
    // A local port where nothing listens.
    cerrado.cHostPruebas = QStringLiteral("https://127.0.0.1:%1").arg(PUERTOCERRADO());
    TConfigSII sinCA = oConfig; // the system's authorities do not vouch for the fake
    // Without its own CA, the configuration must rely on the system authorities, which the comment
    // above says do not vouch for the server.
    sinCA.cCA.clear();
    sinCA.cHostPruebas = oConfig.cHostPruebas;
    TConfigSII malaClave = oConfig;
    // A password that does not open the certificate key.
    malaClave.cClave = QStringLiteral("no-es-esta");
    TConfigSII sinCertificado = oConfig;
    // A prefix under which this case expects no certificate to be found.
    sinCertificado.cPrefijo = QStringLiteral("otro");
    const Caso casos[] = {{"servidor mudo", mudo},
                          {"puerto cerrado", cerrado},
                          {"certificado del servidor no reconocido", sinCA},
                          {"clave del certificado errónea", malaClave},
                          {"certificado ausente", sinCertificado}};
    // The reason is told in Spanish, never with the library's English text.
    QStringList aIngles;
    // Collects libcurl's text for every code from 1 up to CURL_LAST, excluding 0.
    for (int n = 1; n < CURL_LAST; ++n)
        aIngles << QString::fromUtf8(curl_easy_strerror(CURLcode(n)));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ui.olvidar();
        // A new transport is built from each case's own configuration.
        TTransporteSII t(c.c);
        QElapsedTimer reloj;
        reloj.start();
        const auto r = ENVIAPAQUETESII(t, c.c, *paquete(1));
        EXPECT_FALSE(r);
        // Every failure must give up in under fifteen seconds, including the silent server.
        EXPECT_LT(reloj.elapsed(), 15000);
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_TRUE(ui.vistos()[0].texto.startsWith(SII_NO_RECIBIDO));
        EXPECT_EQ(ui.vistos()[0].titulo, SII_IMPOSIBLE_SEGUIR);
        // The reason is whatever follows the SII_NO_RECIBIDO prefix, trimmed.
        const QString cMotivo = ui.vistos()[0].texto.mid(SII_NO_RECIBIDO.size()).trimmed();
        EXPECT_FALSE(cMotivo.isEmpty());
        for (const QString& cIngles : aIngles)
            EXPECT_FALSE(cMotivo.contains(cIngles)) << cMotivo.toStdString();
        // Only the closed port's wording is pinned; the other reasons must merely be non-empty and
        // not in English.
        if (QString::fromUtf8(c.nombre) == u"puerto cerrado")
            EXPECT_EQ(cMotivo, QStringLiteral("No se puede conectar con el servidor de la AEAT."));
    }
    // Only the silent server got a request: the others never got past the handshake.
    EXPECT_EQ(aeat.peticiones().size(), 1);
}

// While the agency is silent the window keeps getting its events, and the
// wait adds no thread to the program: the transfer runs on the caller's.
TEST_F(TransporteSII, LaEsperaNoParaLaInterfaz)
{
    aeat.escenario({{"defecto", "mudo"}});
    // A script that, like the real window, lets the events through.
    struct GuionConEventos : GuionPrueba {
        // Lets the timer below fire while the transfer is waiting.
        void procesarEventos() override { QCoreApplication::processEvents(); }
    } vivo;
    // Counts this process's threads as the entries under /proc/self/task.
    const auto hilos = [] { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    QCoreApplication::processEvents(); // whatever the toolkit starts lazily, before counting
    const qsizetype nAntes = hilos();
    qsizetype nMax = 0;
    int nTics = 0;
    QTimer reloj;
    reloj.setInterval(50);
    // Each tick counts itself and records the highest thread count seen during the wait.
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        ++nTics;
        nMax = qMax(nMax, hilos());
    });
    reloj.start();
    TTransporteSII t(oConfig);
    // Calls enviar directly, so the raw result can be checked without the message handling. Two
    // separate one-invoice packages supply the endpoint and the body.
    const TResultadoEnvioSII r = t.enviar(ENDPOINTSII(oConfig, *paquete(1)), paquete(1)->toXML());
    reloj.stop();
    EXPECT_FALSE(r.lRecibido);
    EXPECT_FALSE(r.cError.isEmpty());
    // Three seconds of total time-out at one tick every 50 ms.
    EXPECT_GE(nTics, 20);
    // No tick saw more threads than there were before the send.
    EXPECT_EQ(nMax, nAntes);
}

TEST_F(TransporteSII, ComprobacionDeNif)
{
    // Three replies, consumed in this order by the three checks below.
    aeat.escenario({{"cola", QJsonArray{"identificado", "noidentificado", "fault"}}});
    TTransporteSII t(oConfig);
    // The NIF and name carry surrounding spaces and an ampersand. The request must hold them
    // trimmed and with the ampersand escaped.
    TnifSII n(QStringLiteral("  12345678Z "), QStringLiteral(" Pérez & Cía "));
    // Each reply leaves its pairs in "Resultado.txt", as a package's does.
    const QString cResultado = oConfig.cCarpeta + QStringLiteral("Resultado.txt");
    // Reads the file afresh on each call, or returns an empty string if it cannot be opened.
    auto resultado = [&] {
        QFile f(cResultado);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // Removed first, so the first check proves the file is written.
    QFile::remove(cResultado);
    // "identificado" maps to CORRECTO, while "noidentificado" comes back as the raw text.
    EXPECT_EQ(n.getResultadoCheck(t, oConfig), TnifSII::CORRECTO);
    EXPECT_TRUE(resultado().startsWith(QStringLiteral("Nombre y Data: "))) << resultado().toStdString();
    EXPECT_TRUE(resultado().contains(QStringLiteral(" -- IDENTIFICADO\r\n"))) << resultado().toStdString();
    EXPECT_EQ(n.getResultadoCheck(t, oConfig), QStringLiteral("NO IDENTIFICADO"));
    EXPECT_TRUE(resultado().contains(QStringLiteral(" -- NO IDENTIFICADO\r\n"))) << resultado().toStdString();
    // A fault is returned as its faultstring, upper-cased.
    EXPECT_EQ(n.getResultadoCheck(t, oConfig),
              QStringLiteral("CODIGO[4101].EL NIF DEL TITULAR NO ESTÁ IDENTIFICADO"));
    EXPECT_TRUE(resultado().contains(QStringLiteral("FAULTSTRING -- "))) << resultado().toStdString();
    // The file holds only the latest reply: the first reply's line is gone after the fault.
    EXPECT_FALSE(resultado().contains(QStringLiteral(" -- IDENTIFICADO\r\n")));
    const auto pet = aeat.peticiones();
    ASSERT_EQ(pet.size(), 3);
    EXPECT_EQ(pet[0].value("ruta").toString(), TnifSII::RUTA);
    const QByteArray x = pet[0].value("cuerpo").toString().toUtf8();
    // XMLLINT returns an empty string when it has nothing to report.
    EXPECT_EQ(XMLLINT(x), QString());
    EXPECT_EQ(VALORESXML(x, "vnif:VNifV1Ent/vnif:Contribuyente/vnif:Nif"), QStringList{"12345678Z"});
    EXPECT_EQ(VALORESXML(x, "vnif:VNifV1Ent/vnif:Contribuyente/vnif:Nombre"), QStringList{"Pérez & Cía"});

    aeat.escenario({{"defecto", "mudo"}});
    ui.olvidar();
    // With no reply the result is NADA_RECIBIDO, and the user sees one message.
    EXPECT_EQ(n.getResultadoCheck(t, oConfig), TnifSII::NADA_RECIBIDO);
    EXPECT_EQ(ui.vistos().size(), 1u);
}

// The certificate's password lives only in the settings file, which only
// its owner reads; no request, reply, log or trace holds it.
TEST_F(TransporteSII, LaClaveNoSaleDeSuFichero)
{
    aeat.escenario({{"cola", QJsonArray{"correcto", "mudo"}}});
    // Points VANTORA_HOME at the temporary directory so every file this program writes lands where
    // the scan below looks. The old value is restored after the two sends.
    const QByteArray antes = qgetenv("VANTORA_HOME");
    qputenv("VANTORA_HOME", dir.path().toUtf8());
    TTransporteSII t(oConfig);
    // The queue answers this send; the next one meets silence, so the files of a failed exchange
    // are scanned as well.
    ENVIAPAQUETESII(t, oConfig, *paquete(2));
    ENVIAPAQUETESII(t, oConfig, *paquete(1));
    qputenv("VANTORA_HOME", antes);
    // 0600: only the owner can read or write the settings file.
    EXPECT_EQ(MODOFICHERO(oConfig.rutaIni()), 0600);
    EXPECT_TRUE(LEERFICHERO(oConfig.rutaIni()).contains(AeatFalsa::CLAVE.toUtf8()));
    int nFicheros = 0;
    // Walks every file under the temporary directory, subdirectories included. Only the settings
    // file may contain the password.
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        ++nFicheros;
        if (f != oConfig.rutaIni()) {
            EXPECT_FALSE(LEERFICHERO(f).contains(AeatFalsa::CLAVE.toUtf8())) << f.toStdString();
        }
    }
    EXPECT_GE(nFicheros, 4); // settings, certificate, key, request, reply, log
    // Nor the command line of any process of this program.
    EXPECT_FALSE(LEERFICHERO(QStringLiteral("/proc/self/cmdline")).contains(AeatFalsa::CLAVE.toUtf8()));
}
