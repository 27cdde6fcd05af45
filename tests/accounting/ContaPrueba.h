#pragma once
// The accounting tests' company: the document tests' customers and articles,
// posting accounts and six VAT rates in the settings, a supplier, the global
// context on the test database and the program's postings installed. Rows of
// invoices, dues and collections are written as the document controllers
// write them.
#include "accounting/TConta.h"
#include "accounting/TContabilidad.h"
#include "documents/TVieneasi.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/DatosDocPrueba.h"
#include "documents/FormDocPrueba.h" // S() and the printing of amounts
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"
#include "support/BaseDatosPrueba.h"

#include <gtest/gtest.h>
#include <memory>

inline const char* const SQL_EMPRESA_CONTA =
    "UPDATE empresa_empresa.datosemp SET nivelc = '9', anioej = '26', ventas = '700000000', compras = '600000000', "
    "dtoppv = '706000000', dtoppc = '606000000', retenv = '473000000', retenc = '475100000', letracli = '431', "
    "pagarecl = '432', letrapro = '401', pagarepr = '402', efdescon = '4311', deudasef = '520800000', "
    "iva1emp = 21, rec1emp = 5.2, cviva1 = '477000021', cciva1 = '472000021', "
    "iva2emp = 10, rec2emp = 1.4, cviva2 = '477000010', cciva2 = '472000010', "
    "iva3emp = 4, rec3emp = 0.5, cviva3 = '477000004', cciva3 = '472000004', "
    "iva4emp = 5, rec4emp = 0.62, cviva4 = '477000005', cciva4 = '472000005', "
    "iva5emp = 0, rec5emp = 0, cviva5 = '477000000', cciva5 = '472000000', "
    "iva6emp = 2, rec6emp = 0.26, cviva6 = '477000002', cciva6 = '472000002';"
    "UPDATE empresa_empresa.cliente SET cuentac = '430000001' WHERE codigoc = 'C1';"
    "UPDATE empresa_empresa.cliente SET cuentac = '430000002' WHERE codigoc = 'C2';"
    "INSERT INTO empresa_empresa.provee (codigop, rsocialp, cuentap) VALUES "
    "('P1', 'Proveedor Uno', '400000001'), ('P2', 'Acreedor Dos', '410000002');";

inline QString T(const char* c)
{
    return QString::fromUtf8(c);
}

// The document tests' masters and the accounting settings on a database
// whose controllers make their own global context: the settings row is
// written first (its first read makes it), then given the posting accounts.
inline bool EMPRESACONTA(const BaseDatosPrueba& bd)
{
    if (!DATOSDOCUMENTOS(bd))
        return false;
    TPublic p0;
    oP = &p0;
    auto oCon = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
    const bool lCon = oCon->Connect();
    if (lCon) {
        TDatosemp e;
        e.Load(oCon.get());
    }
    oP = nullptr;
    return lCon && bd.ejecutar(T(SQL_EMPRESA_CONTA));
}

class ContextoConta {
public:
    ContextoConta()
    {
        if (!bd.ok() || !DATOSDOCUMENTOS(bd, &cError))
            return;
        oP = &p;
        p.oMySQL = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        p.oZorvConexion = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::ESQUEMA_CONFIG);
        if (!p.oMySQL->Connect() || !p.oZorvConexion->Connect()) {
            cError = QStringLiteral("sin conexión");
            return;
        }
        p.oDatosEmp = std::make_unique<TDatosemp>();
        // The first read writes the default settings row when there is none.
        p.oDatosEmp->Load(p.oMySQL.get());
        if (!bd.ejecutar(T(SQL_EMPRESA_CONTA), &cError))
            return;
        p.oDatosEmp = std::make_unique<TDatosemp>();
        p.oDatosEmp->Load(p.oMySQL.get());
        INSTALARCONTABILIDAD();
        lOk = true;
    }
    ~ContextoConta()
    {
        TPublic::oContabilizadorPrograma.reset();
        if (oP == &p)
            oP = nullptr;
    }

    TPGconnection* con() const { return p.oMySQL.get(); }
    const TDatosemp& emp() const { return *p.oDatosEmp; }
    TContabilizador& conta() const { return *TPublic::contabilizador(); }

    bool sql(const QString& c)
    {
        QString e;
        const bool l = bd.ejecutar(QStringLiteral("SET search_path TO empresa_empresa;") + c, &e);
        EXPECT_TRUE(l) << e.toStdString() << "\n" << c.toStdString();
        return l;
    }
    QString valor(const QString& c) const
    {
        return bd.valor(QStringLiteral("SET search_path TO empresa_empresa;") + c);
    }
    TValor valorQ(const QString& c, const QList<TValor>& a = {}) const
    {
        TQuery q(con());
        return q.Query(c, a) && q.nRows() > 0 ? q.valor(0, 0) : TValor();
    }

    // The lines of the entry of a key, "D 430000001 121.00", in line order.
    QStringList lineas(const QString& cVieneasi) const
    {
        QStringList a;
        TQuery q(con());
        if (!q.Query(QStringLiteral("SELECT a.impd, a.imph, a.cconta FROM apunte a JOIN asiento s ON s.ejercicio = "
                                    "a.ejercicio AND s.tipoasi = a.tipoasi AND s.nasi = a.nasi WHERE s.vieneasi = $1 "
                                    "ORDER BY a.napu"),
                     {cVieneasi}))
            return {QStringLiteral("error")};
        for (int i = 0; i < q.nRows(); ++i) {
            const TDecimal d = q.valor(i, 0).toDecimal();
            const TDecimal h = q.valor(i, 1).toDecimal();
            a << (d.isZero() ? QStringLiteral("H ") : QStringLiteral("D ")) + q.valor(i, 2).toTexto().trimmed() + u' ' +
                     (d.isZero() ? h : d).toString(2);
        }
        return a;
    }
    // Net (debit minus credit) of the accounts matching a LIKE pattern over
    // the entries whose key begins with a prefix.
    TDecimal neto(const QString& cPrefijo, const QString& cCuentas) const
    {
        return valorQ(QStringLiteral("SELECT coalesce(sum(a.impd - a.imph), 0) FROM apunte a JOIN asiento s ON "
                                     "s.ejercicio = a.ejercicio AND s.tipoasi = a.tipoasi AND s.nasi = a.nasi WHERE "
                                     "left(s.vieneasi, $1) = $2 AND a.cconta LIKE $3"),
                      {int(cPrefijo.size()), cPrefijo, cCuentas})
            .toDecimal();
    }
    // Entries whose header totals differ from each other or from their lines,
    // and lines without a header.
    int descuadres() const
    {
        return valorQ(QStringLiteral(
                          "SELECT (SELECT count(*) FROM asiento s LEFT JOIN (SELECT ejercicio, tipoasi, nasi, "
                          "sum(impd) d, sum(imph) h FROM apunte GROUP BY 1, 2, 3) l USING (ejercicio, tipoasi, nasi) "
                          "WHERE s.tdebeasi <> s.thabeasi OR s.tdebeasi <> coalesce(l.d, 0) OR s.thabeasi <> "
                          "coalesce(l.h, 0)) + (SELECT count(*) FROM apunte a WHERE NOT EXISTS (SELECT 1 FROM asiento "
                          "s WHERE s.ejercicio = a.ejercicio AND s.tipoasi = a.tipoasi AND s.nasi = a.nasi))"))
            .toDecimal()
            .toInt();
    }

    BaseDatosPrueba bd;
    TPublic p;
    QString cError;
    bool lOk = false;
};

#define PREPARA_CONTA(c)                                                                                             \
    ContextoConta c;                                                                                                 \
    REQUIERE_BD(c.bd);                                                                                               \
    ASSERT_TRUE(c.lOk) << c.cError.toStdString()
