#pragma once
// Locations of the exchange tests on one test database: each a terminal
// with its row of mantdestinos, its own settings file and keys, and a
// shared exchange folder; packages built by an independent Python script;
// and the FTP server of the tests.
#include "documents/FormDocPrueba.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"

#include "exchange/TConfigEnviaRecibe.h"
#include "exchange/TPadreEnviaRecibe.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include "RutasPrueba.h"

inline const QString CLAVE_PRUEBA = QStringLiteral("clave compartida de pruebas");

// The message boxes shown (not the dialogs or wait windows).
inline QStringList AVISOS(const GuionPrueba& ui)
{
    QStringList a;
    for (const TMensajeVisto& v : ui.vistos())
        if (v.tipo == u"info" || v.tipo == u"stop" || v.tipo == u"alerta")
            a << v.texto;
    return a;
}

class EntornoEnvRec {
public:
    EntornoEnvRec()
    {
        if (!bd.ok())
            return;
        p = CONTEXTOPRUEBA(bd.conninfo(), &lOk);
        QDir().mkpath(carpeta());
    }
    ~EntornoEnvRec()
    {
        if (oP == p.get())
            oP = nullptr;
    }
    QString carpeta() const { return dir.path() + QStringLiteral("/intercambio/"); }
    QString ajustes(const QString& cId) const { return dir.path() + u'/' + cId + QStringLiteral(".zrv"); }
    TPGconnection* con() const { return p->oMySQL.get(); }
    qint64 numero(const QString& c) const { return p->oMySQL->valor(c).toDecimal().toLongLong(); }
    QString texto(const QString& c) const { return p->oMySQL->valor(c).toTexto().trimmed(); }
    bool sql(const QString& c) const { return p->oMySQL->exec(c); }

    // A terminal cId at location cNombre sending to aDestinos, sharing the
    // test key with every location in aClaves.
    void ubicacion(const QString& cId, const QString& cNombre, const QStringList& aDestinos,
                   const QStringList& aClaves, const QString& cCarpeta = QString())
    {
        TUbicacionEnvRec u;
        ASSERT_TRUE(TUbicacionEnvRec::cargar(p->oZorvConexion.get(), cId, u));
        u.cNombre = cNombre;
        u.aDestinos = aDestinos;
        u.cPath = cCarpeta.isEmpty() ? carpeta() : cCarpeta;
        u.cUserFtp = QStringLiteral("tienda");
        ASSERT_TRUE(u.guardar(p->oZorvConexion.get(), cId));
        TConfigEnviaRecibe c = TConfigEnviaRecibe::leer(ajustes(cId));
        for (const QString& k : aClaves)
            c.aClaves.insert(k, CLAVE_PRUEBA);
        ASSERT_TRUE(c.guardar());
    }
    template <class T> std::unique_ptr<T> hacer(const QString& cId)
    {
        auto o = std::make_unique<T>(p->oMySQL.get(), p->oZorvConexion.get(), cId);
        o->oConfig = TConfigEnviaRecibe::leer(ajustes(cId));
        EXPECT_TRUE(o->New()) << o->cError.toStdString();
        EXPECT_TRUE(o->create()) << o->cError.toStdString();
        return o;
    }

    BaseDatosPrueba bd;
    std::unique_ptr<TPublic> p;
    bool lOk = false;
    QTemporaryDir dir;
};

// A package made by tests/exchange/paquete_python.py from a recipe of tables and entries.
inline bool PAQUETEPYTHON(const QJsonObject& oReceta, const QString& cSalida)
{
    QTemporaryDir d;
    QFile f(d.filePath(QStringLiteral("receta.json")));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(oReceta).toJson());
    f.close();
    QProcess pr;
    pr.start(QStringLiteral("/usr/bin/python3"),
             {(rutas::pruebas() + QStringLiteral("/exchange/paquete_python.py")), f.fileName(), cSalida});
    if (!pr.waitForFinished(30000) || pr.exitCode() != 0) {
        ADD_FAILURE() << pr.readAllStandardError().toStdString();
        return false;
    }
    return QFile::exists(cSalida);
}

// The FTP server of the tests (tests/fakes/ftp_falso.py) with a temporary
// home; lTls: explicit TLS with a certificate for 127.0.0.1 made now.
class FtpFalso {
public:
    inline static const QString USUARIO = QStringLiteral("tienda");
    inline static const QString CLAVE = QStringLiteral("secreto-ftp-9");

    explicit FtpFalso(bool lTls = false)
    {
        QStringList a = {(rutas::pruebas() + QStringLiteral("/fakes/ftp_falso.py")), home.path(), USUARIO, CLAVE};
        if (lTls) {
            QProcess o;
            o.start(QStringLiteral("openssl"),
                    {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                     "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", certs.filePath("srv.key"), "-out",
                     certs.filePath("srv.pem")});
            if (!o.waitForFinished(60000) || o.exitCode() != 0)
                return;
            a << certs.filePath("srv.pem") << certs.filePath("srv.key");
            cCA = certs.filePath("srv.pem");
        }
        p_.start(QStringLiteral("/usr/bin/python3"), a);
        if (p_.waitForReadyRead(30000))
            nPuerto = QString::fromLatin1(p_.readLine()).trimmed().toInt();
    }
    ~FtpFalso()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(3000);
        }
    }
    bool ok() const { return nPuerto > 0; }
    QStringList ficheros() const { return QDir(home.path()).entryList(QDir::Files, QDir::Name); }
    // Points a location's settings at this server.
    void configura(const QString& cAjustes, bool lClaveBuena = true) const
    {
        TConfigEnviaRecibe c = TConfigEnviaRecibe::leer(cAjustes);
        c.cHost = QStringLiteral("127.0.0.1");
        c.nPuerto = nPuerto;
        c.cPassFtp = lClaveBuena ? CLAVE : QStringLiteral("otra");
        c.lFtps = !cCA.isEmpty();
        c.cCA = cCA;
        c.guardar();
    }

    QTemporaryDir home;
    QTemporaryDir certs;
    QString cCA;
    int nPuerto = 0;

private:
    QProcess p_;
};
