/*
 * Builds one test's world against the real PostgreSQL: a test database from BaseDatosPrueba, one
 * connection to the configuration schema and one to the default company's schema, a seeded
 * personas table, and the report runner's global environment pointed at both connections. The
 * constructor does everything and records success in lOk; the destructor clears the global
 * environment before the connections die. Tests check the world through REQUIERE_MUNDO before
 * touching it, because when the database is unavailable the constructor returns early and both
 * connections stay null. kListaSimple and conDefinicion give a minimal list layout plus its
 * definition section for guardar to store.
 */
#pragma once
// The report runner's world for one test against the real PostgreSQL: a
// database, its configuration and company connections, the runner's
// environment, and layouts stored in table informes.
#include "ApoyoInformes.h"

#include "BaseDatosPrueba.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "reports/TEntornoInformes.h"
#include "ui/AyudaUI.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

// A screen as it is drawn, saved next to the test program as cNombre.png,
// with nothing cut off.
inline void GUARDARPANTALLAZO(QWidget& w, const QString& cNombre)
{
    // Queued layout and paint events are handled first, so the grabbed picture and the clipping
    // check see the widget as finally laid out.
    QApplication::processEvents();
    const QString cFichero = QCoreApplication::applicationDirPath() + u'/' + cNombre + QStringLiteral(".png");
    EXPECT_TRUE(w.grab().save(cFichero)) << cFichero.toStdString();
    QStringList aErrores;
    // The check appends one message per problem to aErrores; any entry fails the test, prefixed
    // with the screenshot's name.
    COMPROBARSINRECORTES(&w, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << cNombre.toStdString() << ": " << aErrores.join(u'\n').toStdString();
}

// An A5 list whose page header prints 'Copia ' followed by the printer's copy number, and whose
// line band prints OMEMQUERY.nombre once per row.
inline const QString kListaSimple = QStringLiteral(
    "[Informe]\nFormato=vantora-informe 1\nTipo=lista\nPapel=A5\n"
    "[Banda CabeceraPagina]\nAlto=6\nTexto=pos=0,0,100,5 valor=\"'Copia ' + STR(OMEM_CABECERA.numcopiasimpresora, 2)\"\n"
    "[Banda Linea]\nAlto=5\nTexto=pos=0,0,100,5 valor=\"OMEMQUERY.nombre\"\n");

// A definition over kListaSimple.
inline QString conDefinicion(const QString& cTitulo, const QString& cQuery, const QString& cResto = QString())
{
    // cResto is appended after the QUERY line without a line end of its own, so callers passing
    // extra keys must end each one themselves.
    return kListaSimple + QStringLiteral("[UserSection]\nTITULO=") + cTitulo + QStringLiteral("\nQUERY=") + cQuery + u'\n' + cResto;
}

// The runner's world for one test: a database, its two connections and the environment.
class TMundo {
public:
    TMundo()
    {
        // With no database, lOk stays false and oConfig and oEmpresa stay null, so nothing below
        // may run.
        if (!bd.ok())
            return;
        oConfig = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::ESQUEMA_CONFIG);
        oEmpresa = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        oConfig->lShowMsgErroresInternos = false;
        oEmpresa->lShowMsgErroresInternos = false;
        // The && short-circuits: when the configuration connection fails, the company connection
        // is never attempted.
        lOk = oConfig->Connect() && oEmpresa->Connect();
        // The catalogue's table, made here when the template does not hold it yet.
        oConfig->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS informes (id serial PRIMARY KEY, nombre char(20), "
                                     "letiqueta boolean, titulo char(70), informe bytea, cliente char(20))"));
        oEmpresa->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS personas (id serial PRIMARY KEY, nombre varchar(40), "
                                      "alta date, activo boolean, saldo numeric(19,6))"));
        // 'O''Brien' is SQL quote doubling, so the stored names are O'Brien and OBrien, two rows
        // that differ only by the apostrophe, plus Ana.
        oEmpresa->exec(QStringLiteral("INSERT INTO personas (nombre, alta, activo, saldo) VALUES "
                                      "('O''Brien', '2024-01-05', true, 10), ('OBrien', '2024-02-01', false, 20), "
                                      "('Ana', '2023-12-31', true, 30)"));
        TEntornoInformes& e = ENTORNOINFORMES();
        // Starting from a default environment keeps callbacks and pointers left by an earlier test
        // from leaking into this one.
        e = TEntornoInformes();
        e.oConfig = oConfig.get();
        e.oEmpresa = oEmpresa.get();
        e.cEmpresa = QStringLiteral("EMPRESA");
        // Only these two keys have values; every other key yields an empty TValor.
        e.bValorEmpresa = [](const QString& c) {
            if (c == QLatin1String("RSocial"))
                return TValor(QStringLiteral("Comercial Prueba S.L."));
            if (c == QLatin1String("iva16"))
                return TValor(TDecimal(21));
            return TValor();
        };
        e.bConfiTPV = [] {
            return QVariantMap{{QStringLiteral("id"), 4},
                               {QStringLiteral("nidpc"), QStringLiteral("TERM-1")},
                               {QStringLiteral("codigoAdmin"), QStringLiteral("$argon2id$secreto")},
                               {QStringLiteral("passftp"), QStringLiteral("clave")},
                               {QStringLiteral("cLstTicket1"), QStringLiteral("TICKETS")}};
        };
    }
    // The destructor body runs before the members are destroyed, so the environment drops its raw
    // pointers while both connections still exist.
    ~TMundo() { ENTORNOINFORMES() = TEntornoInformes(); }

    // Returns the new row's id, or 0 when the insert fails; column cliente is left null.
    long long guardar(const QString& cNombre, const QString& cTitulo, const QByteArray& bytes, bool lEtiqueta = false)
    {
        if (!oConfig->exec(QStringLiteral("INSERT INTO informes (nombre, letiqueta, titulo, informe) VALUES ($1,$2,$3,$4) RETURNING id"),
                           {TValor(cNombre), TValor(lEtiqueta), TValor(cTitulo), TValor(bytes)}))
            return 0;
        // The id comes from the RETURNING clause, the first column of the first result row.
        return oConfig->query().valor(0, 0).toDecimal().toLongLong();
    }
    long long guardar(const QString& cNombre, const QString& cTitulo, const QString& cTexto, bool lEtiqueta = false)
    {
        // Text layouts are stored as UTF-8 with a leading byte-order mark.
        return guardar(cNombre, cTitulo, QByteArray("\xEF\xBB\xBF") + cTexto.toUtf8(), lEtiqueta);
    }

    BaseDatosPrueba bd;
    std::unique_ptr<TPGconnection> oConfig;
    std::unique_ptr<TPGconnection> oEmpresa;
    bool lOk = false;
};

// Expands to two statements and no block, so it must stand as whole statements in a test body; the
// ASSERT leaves the test when lOk is false.
#define REQUIERE_MUNDO(m)   \
    REQUIERE_BD((m).bd);    \
    ASSERT_TRUE((m).lOk) << (m).oConfig->cErrorConexion().toStdString()

// Unlike TSalidaMemoria::textos, every element's cTexto is taken, whatever the object's type, so
// the result can include empty strings.
inline QStringList textosVista(const QList<TPaginaInforme>& a)
{
    QStringList t;
    for (const TPaginaInforme& p : a)
        for (const TElementoPagina& e : p.aElementos)
            t << e.cTexto;
    return t;
}
