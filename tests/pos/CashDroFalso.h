#pragma once
// The CashDro machine of the tests: tests/fakes/cashdro_falso.py on
// loopback, HTTPS with a certificate made now with openssl, a scenario of
// its replies, and the log of every request it received.
#include "pos/TCajonCashDro.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include "RutasPrueba.h"

class CashDroFalso {
public:
    // lOtraClave: a machine with a certificate of its own; otherwise every
    // machine of the test program shares one key pair (making a 2048-bit key
    // takes seconds on a busy machine).
    explicit CashDroFalso(const QJsonObject& oEscenario, bool lOtraClave = false)
    {
        const QString k = dir_.filePath("k.pem"), c = dir_.filePath("c.pem");
        if (lOtraClave) {
            if (!genera(k, c))
                return;
        } else {
            static const QTemporaryDir claves;
            static const bool lClaves = genera(claves.filePath("k.pem"), claves.filePath("c.pem"));
            if (!lClaves || !QFile::copy(claves.filePath("k.pem"), k) || !QFile::copy(claves.filePath("c.pem"), c))
                return;
        }
        QFile f(dir_.filePath("escenario.json"));
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(oEscenario).toJson());
        f.close();
        p_.start(QStringLiteral("python3"), {(rutas::pruebas() + QStringLiteral("/fakes/cashdro_falso.py")), c, k,
                                             f.fileName(), dir_.filePath("log.jsonl")});
        if (p_.waitForReadyRead(30000))
            nPuerto = QString::fromLatin1(p_.readLine()).trimmed().toInt();
    }
    ~CashDroFalso() { para(); }
    // The machine goes away.
    void para()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(3000);
        }
    }
    bool ok() const { return nPuerto > 0; }
    QString ip() const { return QStringLiteral("127.0.0.1:%1").arg(nPuerto); }
    QString certificado() const { return dir_.filePath("c.pem"); }
    // "operation" or "operation:type" of every request, in order.
    QStringList operaciones() const
    {
        QStringList l;
        for (const QJsonObject& o : peticiones()) {
            QString c = o.value("op").toString();
            const QJsonObject p = o.value("params").toObject();
            if (p.contains("type"))
                c += ":" + p.value("type").toString();
            l << c;
        }
        return l;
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
    void olvidar() { QFile::remove(dir_.filePath("log.jsonl")); }

    // A client of this terminal pointed at the machine, with its certificate
    // confirmed and the time limits short.
    void prepara(TCajonCashDro& c, const QString& cClave = QStringLiteral("p")) const
    {
        c.p_ip = ip();
        c.p_name = QStringLiteral("u");
        c.p_password = cClave;
        QString cHuella;
        c.leerCertificado(&c.cPin, &cHuella);
        c.nConexionMs = 1000;
        c.nRespuestaMs = 1500;
        c.nPausaSondeoMs = 5;
        c.nPausaOcupadoMs = 20;
        c.nPausaCancelarMs = 0;
        c.saveConfigINI();
    }

    int nPuerto = 0;

private:
    static bool genera(const QString& k, const QString& c)
    {
        QProcess o;
        o.start(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", k, "-out", c,
                                           "-days", "1", "-subj", "/CN=cashdro"});
        return o.waitForFinished(30000) && o.exitCode() == 0;
    }
    QTemporaryDir dir_;
    QProcess p_;
};
