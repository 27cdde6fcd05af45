/*
 * Gives each clinic test a test database, a TPublic with two connections, and a third connection.
 * The two connections, one on the default company's schema and one on the config schema, are
 * opened and installed as the global oP. The third connection, on the company schema, plays
 * another terminal. The helper methods write clinic rows as SQL. diagnostico and cita copy names
 * from rows already written, so the patient, treatment, insurer and professional must be inserted
 * first. When the database is not available, the constructor connects nothing, so con() returns
 * null. PYTHON runs a script under python3 and returns its standard output.
 */
#pragma once
// What the clinic tests share: a database of their own with the global
// context on its company, rows of the clinic tables written directly, and
// a second connection that plays another terminal.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"

#include "base/TFechas.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

struct ClinicaPrueba {
    BaseDatosPrueba bd;
    TPublic p;
    std::unique_ptr<TPGconnection> oOtra; // another terminal

    ClinicaPrueba()
    {
        // With no database, oP is left as it was and every connection pointer stays null.
        if (!bd.ok())
            return;
        const QString cEsquema = TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO);
        p.oMySQL = std::make_unique<TPGconnection>(bd.conninfo(), cEsquema);
        p.oMySQL->Connect();
        p.oZorvConexion = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::ESQUEMA_CONFIG);
        p.oZorvConexion->Connect();
        oOtra = std::make_unique<TPGconnection>(bd.conninfo(), cEsquema);
        oOtra->Connect();
        // oP points at this fixture's context. The destructor clears it only if it still points
        // here.
        oP = &p;
    }
    ~ClinicaPrueba()
    {
        if (oP == &p)
            oP = nullptr;
        // A null QDateTime is passed to TReloj::fijar at every teardown, whether or not the test
        // set the clock.
        TReloj::fijar(QDateTime());
    }
    TPGconnection* con() const { return p.oMySQL.get(); }

    // Runs SQL on the company schema (another session); fails the test on error.
    void sql(const QString& c) const
    {
        QString cError;
        // The statement is prefixed with a search_path of empresa_empresa and runs through bd,
        // outside the connections above. A failure fails the test and prints the error with the
        // statement.
        EXPECT_TRUE(bd.ejecutar(QStringLiteral("SET search_path TO empresa_empresa; ") + c, &cError))
            << cError.toStdString() << "\n" << c.toStdString();
    }
    QString valor(const QString& c) const
    {
        // Uses the same schema prefix and returns bd.valor's text. Errors are not checked here.
        return bd.valor(QStringLiteral("SET search_path TO empresa_empresa; ") + c);
    }
    QList<QList<TValor>> filas(const QString& c, const QList<TValor>& aParams = {}) const
    {
        // Runs on the other terminal's connection with bound parameters. A failed query fails the
        // test, but aRes is still returned.
        TQuery q(oOtra.get());
        EXPECT_TRUE(q.Query(c, aParams)) << q.cError().toStdString();
        return q.aRes();
    }

    // A text inside a quoted literal of the fixtures' statements.
    static QString q(QString c) { return c.replace(u'\'', QStringLiteral("''")); }

    void paciente(const QString& cCodigo, const QString& cNombre, const QString& cCompania = QString())
    {
        // The insurer's name is looked up from compania; coalesce gives an empty name when there
        // is no such insurer or the code is empty.
        sql(QStringLiteral("INSERT INTO paciente (codigopac, nombrepac, codigocomp, nombrecomp) "
                           "SELECT '%1', '%2', '%3', coalesce((SELECT nombrecomp FROM compania WHERE codigocomp = '%3'), '')")
                .arg(cCodigo, q(cNombre), cCompania));
    }
    void compania(const QString& cCodigo, const QString& cNombre, const QString& cPrecio)
    {
        // cPrecio is inserted without quotes, so it must be an SQL number such as 40 or 12.50.
        sql(QStringLiteral("INSERT INTO compania (codigocomp, nombrecomp, preciocomp) VALUES ('%1', '%2', %3)")
                .arg(cCodigo, q(cNombre), cPrecio));
    }
    void tratamiento(const QString& cCodigo, const QString& cDesc, const QString& cPrecio)
    {
        sql(QStringLiteral("INSERT INTO tratamiento (codigotrat, desctrat, preciotrat) VALUES ('%1', '%2', %3)")
                .arg(cCodigo, q(cDesc), cPrecio));
    }
    void profesional(const QString& cCodigo, const QString& cNombre)
    {
        sql(QStringLiteral("INSERT INTO profesional (codigoprof, nombreprof, claveprof) VALUES ('%1', '%2', '')")
                .arg(cCodigo, q(cNombre)));
    }
    // A diagnosis of the patient with the treatment and the patient's insurer.
    void diagnostico(const QString& cCodigo, const QString& cDesc, const QString& cPac, const QString& cTrat,
                     const QString& cPrecio = QStringLiteral("40"), bool lTrafico = false)
    {
        // The row is built from paciente. If the patient does not exist, nothing is inserted and
        // no error is raised. The LEFT JOIN gives an empty treatment description when the
        // treatment is missing. isterminado is always written as false.
        sql(QStringLiteral("INSERT INTO diagnostico (codigodiag, descdiag, codigopac, nombrepac, codigotrat, desctrat, "
                           "codigocomp, nombrecomp, preciodiag, isunidadtrafico, isterminado) "
                           "SELECT '%1', '%2', p.codigopac, p.nombrepac, '%4', coalesce(t.desctrat, ''), p.codigocomp, "
                           "p.nombrecomp, %5, %6, false FROM paciente p LEFT JOIN tratamiento t ON t.codigotrat = '%4' "
                           "WHERE p.codigopac = '%3'")
                .arg(cCodigo, q(cDesc), cPac, cTrat, cPrecio, lTrafico ? QStringLiteral("true") : QStringLiteral("false")));
    }
    // An appointment; the times "" when not yet; returns its id.
    long long cita(const QString& cDiag, const QDate& d, const QString& cHora, const QString& cProf = QString(),
                   const QString& cCentro = QStringLiteral("001"), const QString& cLlegada = QString(),
                   const QString& cEntrada = QString(), const QString& cSalida = QString(), bool lAnulada = false)
    {
        // The one-row FROM (SELECT 1) with a LEFT JOIN inserts an appointment even when the
        // diagnosis is missing. In that case it writes 'borrado' and patient '99999' in its place.
        // $1 to $9 follow the order of the list below. The professional's name is looked up from
        // profesional, or left empty.
        const QList<QList<TValor>> r = filas(
            QStringLiteral("INSERT INTO cita (centro, codigodiag, descdiag, codigopac, nombrepac, codigotrat, desctrat, "
                           "codigocomp, nombrecomp, fecha, hora, codigoprof, nombreprof, isanulada, horallegada, "
                           "horaentrada, horasalida) "
                           "SELECT $1::text, $2::text, coalesce(d.descdiag, 'borrado'), coalesce(d.codigopac, '99999'), "
                           "coalesce(d.nombrepac, 'Paciente de un diagnóstico borrado'), coalesce(d.codigotrat, ''), "
                           "coalesce(d.desctrat, ''), coalesce(d.codigocomp, ''), coalesce(d.nombrecomp, ''), $3::date, $4::text, "
                           "$5::text, coalesce((SELECT nombreprof FROM profesional WHERE codigoprof = $5::text), ''), $6, $7::text, $8::text, $9::text "
                           "FROM (SELECT 1) AS uno LEFT JOIN diagnostico d ON d.codigodiag = $2::text RETURNING id"),
            {TValor(cCentro), TValor(cDiag), TValor(d), TValor(cHora), TValor(cProf), TValor(lAnulada), TValor(cLlegada),
             TValor(cEntrada), TValor(cSalida)});
        // The id returned by RETURNING is read as a decimal. A result with no rows gives 0.
        return r.isEmpty() ? 0 : r.first().value(0).toDecimal().toLongLong();
    }
};

// The output of python3 (the system's, which has python3-stdnum) on a script.
inline QString PYTHON(const QString& cScript)
{
    // /usr/bin/python3 is tried first, then python3 from the PATH. A run that fails to finish
    // within 60 seconds or exits with a non-zero code moves on to the next candidate. If both
    // fail, an empty string is returned.
    for (const QString& cPython : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(cPython, {QStringLiteral("-c"), cScript});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            continue;
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    return QString();
}
