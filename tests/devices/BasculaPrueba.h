#pragma once
// What the scale tests share: a data folder of their own, the drivers'
// pauses and decimals recorded instead of done, a Kubrix installation in a
// temporary folder with the test connector, and a driver that scripts its
// answers for the weighing rules.
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "base/TLog.h"
#include "devices/TBascula.h"
#include "devices/TConfigBasculas.h"
#include "devices/TDllKubrix.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include "RutasPrueba.h"

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l)
        *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

// The data folder of the test (Log.txt, scalepath.zrv, logKubrix.log ...).
struct CarpetaDatos {
    QTemporaryDir dir;
    QByteArray anterior = qgetenv("VANTORA_HOME");
    CarpetaDatos() { qputenv("VANTORA_HOME", dir.path().toUtf8()); }
    ~CarpetaDatos() { qputenv("VANTORA_HOME", anterior); }
    QString ruta(const QString& c) const { return dir.filePath(c); }
};

// Pauses recorded (and not waited), decimals recorded instead of written.
struct GanchosBascula {
    std::vector<std::pair<int, bool>> aPausas;
    std::vector<std::tuple<int, int, bool>> aDecimales;
    GanchosBascula()
    {
        TBascula::bPausa = [this](int n, bool e) { aPausas.emplace_back(n, e); };
        TBascula::bAdoptarDecimales = [this](int p, int m, bool a) {
            aDecimales.emplace_back(p, m, a);
            return true;
        };
    }
    ~GanchosBascula()
    {
        TBascula::bPausa = nullptr;
        TBascula::bAdoptarDecimales = nullptr;
    }
};

inline bool ESCRIBIR(const QString& cRuta, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(cRuta).absolutePath());
    QFile f(cRuta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A program file that runs (a shell script), for the starts of scale programs.
inline QString PROGRAMA(const QString& cRuta, const QByteArray& cCuerpo = "exit 0\n")
{
    ESCRIBIR(cRuta, "#!/bin/sh\n" + cCuerpo);
    QFile::setPermissions(cRuta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return cRuta;
}

// A scale that answers from a script and notes what it was asked.
struct BasculaGuion : TBascula {
    Modelo eModelo = Modelo::DibalCS1100;
    Modelo modelo() const override { return eModelo; }
    quint32 nCap = CapCero | CapTara | CapPeso | CapVisor;
    std::deque<TDecimal> aPesos;
    TDecimal nTaraLeida;
    bool lPreset = false;
    bool lVisorOk = true;
    QString cVisor = QStringLiteral("TERNERA");
    QStringList aLlamadas;
    explicit BasculaGuion(int nMinimo = 100) { nMinPesoEnvasado = nMinimo; }
    quint32 capacidades() const override { return nCap; }
    TDecimal getPeso() override
    {
        aLlamadas << "getPeso";
        TDecimal n;
        if (!aPesos.empty()) {
            n = aPesos.front();
            aPesos.pop_front();
        }
        return n;
    }
    TDecimal getTara() override { return aLlamadas << "getTara", nTaraLeida; }
    bool isTaraTP() override { return aLlamadas << "isTaraTP", lPreset; }
    bool f_FijarTara() override { return aLlamadas << "f_FijarTara", true; }
    bool f_Destarar() override { return aLlamadas << "f_Destarar", true; }
    bool f_enviarTipoPesado() override { return aLlamadas << "f_enviarTipoPesado", lVisorOk; }
    bool sendVisorPeso(const TDecimal& p, const QString& t) override
    {
        return aLlamadas << "sendVisorPeso " + p.toSQL() + " " + t, lVisorOk;
    }
    QString getDescVisor() override { return aLlamadas << "getDescVisor", cVisor; }
    bool f_enviarTara(int g) override { return aLlamadas << "f_enviarTara " + QString::number(g), true; }
    bool clearVisor() override { return aLlamadas << "clearVisor", true; }
    void setDescripcionVisorVantora(const QString& t) override { aLlamadas << "tira " + t; }
};

// A Kubrix installation: the scale program's folder with step.ini and
// nterminal.cfg, and the test connector with its digest.
struct InstalacionKubrix {
    QTemporaryDir dir;
    TConfigBasculas cfg;
    explicit InstalacionKubrix(int nStep = 5, const QByteArray& cSerie = "1234")
    {
        cfg.cKubrixCarpeta = dir.path();
        ESCRIBIR(dir.filePath("step.ini"), "[Steps]\r\nValue=" + QByteArray::number(nStep) + "\r\n");
        if (!cSerie.isEmpty())
            ESCRIBIR(dir.filePath("nterminal.cfg"), cSerie);
        cfg.cKubrixConector = rutas::kbxFake();
        cfg.cKubrixSha256 = TDllKubrix::sha256(cfg.cKubrixConector);
        cfg.nPlazoMs = 500;
    }
};

// One operation of a driver and the commands its peer must receive.
struct CasoComando {
    const char* nombre;
    std::function<bool()> f;
    QStringList esperado;
};

// Runs each operation and checks what the peer got (its commands as text);
// every one succeeds and nothing is shown.
template <class Peer>
void COMPROBARCOMANDOS(Peer& s, const GuionPrueba& ui, std::initializer_list<CasoComando> casos)
{
    for (const CasoComando& c : casos) {
        SCOPED_TRACE(c.nombre);
        s.olvidar();
        EXPECT_TRUE(c.f());
        EXPECT_EQ(s.textos(), c.esperado);
    }
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(u'|').toStdString();
}

// The lines of the data folder's Log.txt, without the date and time each starts with.
inline QStringList LINEASLOG(const CarpetaDatos& d)
{
    QFile f(d.ruta("Log.txt"));
    QStringList a = f.open(QIODevice::ReadOnly)
                        ? QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                        : QStringList();
    static const QRegularExpression kFecha(QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2} "));
    for (QString& c : a)
        c.remove(kFecha);
    return a;
}
