#pragma once
// The tax agency of the tests: tests/fakes/aeat_falsa.py on loopback, HTTPS
// with certificates made now with openssl (an authority, the server's for
// 127.0.0.1 and the company's client certificate with a key under a
// password), a scenario of its replies and the log of every request and
// reply, which the tests check against the agency's schemas (tests/tax/xsd).
#include "ValidaSII.h"
#include "tax/TTransporteSII.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include "RutasPrueba.h"

class AeatFalsa {
public:
    inline static const QString CLAVE = QStringLiteral("clave-del-certificado-7Q");
    inline static const QString PREFIJO = QStringLiteral("empresa");

    explicit AeatFalsa(const QJsonObject& oEscenario = {})
    {
        static const QTemporaryDir claves;
        static const bool lClaves = genera(claves.path());
        if (!lClaves)
            return;
        for (const char* f : {"ca.pem", "srv.pem", "srv.key", "cli.pem", "cli.key"})
            QFile::copy(claves.filePath(QString::fromLatin1(f)), dir_.filePath(QString::fromLatin1(f)));
        escenario(oEscenario);
        // Debian's own interpreter, which starts at once.
        p_.start(QStringLiteral("/usr/bin/python3"),
                 {(rutas::pruebas() + QStringLiteral("/fakes/aeat_falsa.py")), dir_.filePath("srv.pem"),
                  dir_.filePath("srv.key"), dir_.filePath("ca.pem"), dir_.filePath("escenario.json"),
                  dir_.filePath("log.jsonl")});
        if (p_.waitForReadyRead(30000))
            nPuerto = QString::fromLatin1(p_.readLine()).trimmed().toInt();
    }
    ~AeatFalsa()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(3000);
        }
    }
    void escenario(const QJsonObject& o)
    {
        QFile f(dir_.filePath("escenario.json"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QJsonDocument(o).toJson());
    }
    bool ok() const { return nPuerto > 0; }
    QString host() const { return QStringLiteral("https://127.0.0.1:%1").arg(nPuerto); }

    // Installs the company's certificate in a certificate folder and writes
    // its settings pointing at this agency.
    TConfigSII prepara(const QString& cCarpeta, bool lConClave = true) const
    {
        QDir().mkpath(cCarpeta);
        QFile::copy(dir_.filePath("cli.pem"), cCarpeta + "/cert_" + PREFIJO + ".pem");
        QFile::copy(dir_.filePath("cli.key"), cCarpeta + "/cert_key_" + PREFIJO + ".pem");
        TConfigSII c = TConfigSII::leer(cCarpeta);
        c.cCif = QStringLiteral("B12345678");
        c.cRsocial = QStringLiteral("Carnes Ñandú & Hijos, S.L.");
        c.cPrefijo = PREFIJO;
        c.cClave = lConClave ? CLAVE : QStringLiteral("otra");
        c.cHostPruebas = host();
        c.cHostReal = host();
        c.cHostNif = host();
        c.cCA = dir_.filePath("ca.pem");
        c.nSegConexion = 3;
        c.nSegTotal = 3;
        c.guardar();
        return TConfigSII::leer(cCarpeta);
    }

    QList<QJsonObject> peticiones() const
    {
        QList<QJsonObject> l;
        QFile f(dir_.filePath("log.jsonl"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& b : f.readAll().split('\n'))
                if (!b.trimmed().isEmpty())
                    l << QJsonDocument::fromJson(b).object();
        return l;
    }

    // The agency's schemas on every SII request this agency got and on its
    // replies: "petición n ruta: error" or "respuesta n ...", empty when all
    // validate. (The census service has no schema at hand.)
    QStringList fueraDeEsquema() const
    {
        QList<QByteArray> aXml;
        QStringList aQue;
        const QList<QJsonObject> l = peticiones();
        for (int i = 0; i < l.size(); ++i) {
            const QString cRuta = l[i].value("ruta").toString();
            if (!cRuta.startsWith(QLatin1String("/wlpl/SSII-FACT/")))
                continue;
            aXml << l[i].value("cuerpo").toString().toUtf8();
            aQue << QStringLiteral("petición %1 %2").arg(i + 1).arg(cRuta);
            if (!l[i].value("respuesta").toString().isEmpty()) {
                aXml << l[i].value("respuesta").toString().toUtf8();
                aQue << QStringLiteral("respuesta %1 %2").arg(i + 1).arg(cRuta);
            }
        }
        QStringList aFallos;
        if (aXml.isEmpty())
            return aFallos;
        const QStringList e = VALIDASII(aXml);
        for (int i = 0; i < e.size(); ++i)
            if (!e[i].isEmpty())
                aFallos << aQue.value(i) + QStringLiteral(": ") + e[i];
        return aFallos;
    }

    int nPuerto = 0;

private:
    static bool ejecuta(const QString& dir, const QStringList& args)
    {
        QProcess o;
        o.setWorkingDirectory(dir);
        o.start(QStringLiteral("openssl"), args);
        return o.waitForFinished(30000) && o.exitCode() == 0;
    }
    static bool genera(const QString& d)
    {
        QFile ext(d + "/ext.cnf");
        ext.open(QIODevice::WriteOnly);
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        ext.close();
        // The key's password goes through a file, never an argument.
        QFile pw(d + "/pw.txt");
        pw.open(QIODevice::WriteOnly);
        pw.write(CLAVE.toUtf8() + "\n");
        pw.close();
        const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1"};
        return ejecuta(d, QStringList{"req", "-x509"} + ec +
                              QStringList{"-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                          "/CN=Autoridad de pruebas"}) &&
               ejecuta(d, QStringList{"req"} + ec +
                              QStringList{"-nodes", "-keyout", "srv.key", "-out", "srv.csr", "-subj", "/CN=127.0.0.1"}) &&
               ejecuta(d, {"x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                           "-out", "srv.pem", "-days", "2", "-extfile", "ext.cnf"}) &&
               ejecuta(d, QStringList{"req"} + ec +
                              QStringList{"-keyout", "cli.key", "-passout", "file:pw.txt", "-out", "cli.csr", "-subj",
                                          "/CN=B12345678 EMPRESA"}) &&
               ejecuta(d, {"x509", "-req", "-in", "cli.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                           "-out", "cli.pem", "-days", "2"});
    }
    QTemporaryDir dir_;
    QProcess p_;
};
