#pragma once
// What the tests of the packed-product label share: a terminal of a company
// on a test database with its articles and the starter label layouts, and
// its Dibal scale on the scale service's fake.
#include "devices/BasculaPrueba.h"
#include "fakes/BasculasFalsas.h"
#include "reports/ApoyoInformes.h"
#include "support/BaseDatosPrueba.h"
#include "base/TFechas.h"
#include "base/TInterfazGuion.h"
#include "db/TPGconnection.h"
#include "devices/TConfigBasculas.h"
#include "devices/TDibal_CS1100.h"
#include "devices/THardware.h"
#include "reports/TEntornoInformes.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"
#include "shell/TRunInicioVantora.h"

#include <QFile>

inline TDecimal D(const char* c)
{
    return TDecimal::val(QString::fromLatin1(c));
}

// The messages shown (the dialogs the test answers left out).
inline QStringList MENSAJES(const TInterfazGuion& ui)
{
    QStringList a;
    for (const TMensajeVisto& v : ui.vistos())
        if (v.tipo == u"info" || v.tipo == u"stop" || v.tipo == u"alerta")
            a << v.texto;
    return a;
}

// A terminal of a company: the global context on a test database, its
// company settings, the report environment, two articles with a text of
// ingredients, the starter layouts of labels stored, and the clock on
// 5 March 2024.
struct TerminalEtiqueta {
    TEntornoPrueba e;
    BaseDatosPrueba bd;
    TPublic p;
    bool lOk = false;
    TerminalEtiqueta()
    {
        if (!bd.ok())
            return;
        p.oMySQL = std::make_unique<TPGconnection>(bd.conninfo(), QStringLiteral("empresa_empresa"));
        p.oZorvConexion = std::make_unique<TPGconnection>(bd.conninfo(), QStringLiteral("vantora_config"));
        lOk = p.oMySQL->Connect() && p.oZorvConexion->Connect();
        oP = &p;
        p.oDatosEmp = std::make_unique<TDatosemp>();
        lOk = lOk && p.oDatosEmp->Load(p.oMySQL.get());
        TRunInicioVantora::ponerEntornoInformes();
        TReloj::fijar(QDateTime(QDate(2024, 3, 5), QTime(10, 20)));
        lOk = lOk &&
              p.oMySQL->exec(QStringLiteral(
                  "INSERT INTO articu (codart, descart, pvp1, umedida, numtexto) VALUES "
                  "('00456', 'Lomo adobado', 12, 'KG', 7), ('00457', 'Pan de pueblo', 1.5, 'UNIDAD', 0),"
                  "('00458', 'Chorizo picante', 12.345, 'Kilos', 0)")) &&
              p.oMySQL->exec(QStringLiteral("INSERT INTO textos (numtexto, textohtml) VALUES (7, $1)"),
                             {TValor(QByteArray("<p>Ingredientes: lomo de cerdo, pimentón, sal</p>"))});
        for (const char* c : {"etiartbal_Etiqueta envasado.lbl", "etiartbal_Etiqueta de articulo.lbl"}) {
            QFile f(DISENOSINICIALES(QString::fromUtf8(c)));
            lOk = lOk && f.open(QIODevice::ReadOnly) &&
                  p.oZorvConexion->exec(
                      QStringLiteral("INSERT INTO informes (nombre, letiqueta, titulo, informe) VALUES ('etiartbal', true, $1, $2)"),
                      {TValor(QString::fromUtf8(c).mid(10).chopped(4)), TValor(f.readAll())});
        }
        e.backend.aImpresoras = {QStringLiteral("ETIQUETAS")};
        p.oHardware->setImpEtiqueta(QStringLiteral("ETIQUETAS"));
        p.oHardware->setFormatoEtiq(QStringLiteral("Etiqueta envasado"));
    }
    ~TerminalEtiqueta()
    {
        TReloj::fijar(QDateTime());
        ENTORNOINFORMES() = TEntornoInformes();
        oP = nullptr;
    }
};

#define REQUIERE_TERMINAL(t) \
    REQUIERE_BD((t).bd);     \
    ASSERT_TRUE((t).lOk) << (t).p.oMySQL->query().cError().toStdString()

// The Dibal scale of the terminal, on the scale service's fake.
struct Dibal {
    ScaleConnectorFalso s;
    TDibal_CS1100 b{QStringLiteral("127.0.0.1"), s.puerto(), false, TConfigBasculas()};
};
