/*
 * Builds the global sales context on a test database and writes sales documents straight into its
 * tables. ContextoVentas gets its TPublic from CONTEXTOPRUEBA and offers short query helpers over
 * that context's connection. ESCRIBENOTA turns a Nota and its LineaNota rows into one SQL string
 * holding a pending delivery-note header and its lines, with bases, VAT and totals worked out from
 * the lines. ESCRIBEFACTURAS inserts bare invoice headers. PREPARA_VENTAS runs PREPARA on the
 * database first and only then builds the context, stopping the test if the context could not be
 * made.
 */
#pragma once
// The global context on a test database (company and configuration
// schemas, company settings) for the sales logic, and delivery notes,
// orders and invoices written straight into it.
#include "documents/DatosDocPrueba.h"
#include "documents/FormDocPrueba.h"

#include "base/TCadenas.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "devices/THardware.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"
#include "support/GuionPrueba.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>


class ContextoVentas {
public:
    explicit ContextoVentas(const QString& cConninfo)
    {
        // lOk tells whether CONTEXTOPRUEBA succeeded; on failure the constructor stops here and
        // the hook below is not set.
        p = CONTEXTOPRUEBA(cConninfo, &lOk);
        if (!lOk)
            return;
        // No posting in these tests unless one asks for it.
        p->bContaFraVenta = [](const QString&, int, bool) { return true; };
    }
    // When oP holds this context's object, it is reset to null before p releases that object.
    ~ContextoVentas()
    {
        if (oP == p.get())
            oP = nullptr;
    }
    TPGconnection* con() const { return p->oMySQL.get(); }
    TValor valor(const QString& c) const { return p->oMySQL->valor(c); }
    // The value's text, with surrounding spaces trimmed.
    QString texto(const QString& c) const { return valor(c).toTexto().trimmed(); }
    // The value is read as a decimal, then as a 64-bit integer.
    qint64 numero(const QString& c) const { return valor(c).toDecimal().toLongLong(); }
    bool ejecutar(const QString& c) const { return p->oMySQL->exec(c); }

    std::unique_ptr<TPublic> p;
    bool lOk = false;
};

// One line of a note: quantity, price and VAT rate (the line total is their
// product).
struct LineaNota {
    // The strings go into the SQL as they stand: codart inside quotes, and the others as bare
    // numbers that are also parsed with D.
    const char* codart;
    const char* cantidad;
    const char* precio;
    const char* iva;
};

struct Nota {
    QString serie;
    qint64 numero = 0;
    QString cliente;
    QDate fecha;
    QString vende;
    QString dtogral;
    QString fpago;
    std::vector<LineaNota> lineas;
    QString refer;
    // The default note has one line of A1: 2 × 10 = 20 at 21%, so VAT 4.20 and a total of 24.20.
    Nota(const QString& s, qint64 n, const QString& c = QStringLiteral("C1"), const QDate& f = QDate(2026, 3, 2),
        const QString& v = QString(), const QString& d = QStringLiteral("0"), const QString& fp = QStringLiteral("3"),
        std::vector<LineaNota> l = {{"A1", "2", "10", "21"}}, const QString& r = QString())
        : serie(s)
        , numero(n)
        , cliente(c)
        , fecha(f)
        , vende(v)
        , dtogral(d)
        , fpago(fp)
        , lineas(std::move(l))
        , refer(r)
    {
    }
};

// A pending delivery note with its lines, its bases per rate and totals.
inline bool ESCRIBENOTA(const ContextoVentas& c, const Nota& n)
{
    // One base per VAT rate, kept in the order each rate first appears.
    QList<std::pair<TDecimal, TDecimal>> aBases; // rate, base
    TDecimal nNeto, nIva, nCant;
    QStringList aLineas;
    int nLinea = 0;
    for (const auto& l : n.lineas) {
        const TDecimal t = D(l.cantidad) * D(l.precio);
        const TDecimal iva = D(l.iva);
        bool lHay = false;
        for (auto& b : aBases)
            if (b.first == iva) {
                b.second += t;
                lHay = true;
            }
        if (!lHay)
            aBases.append({iva, t});
        nNeto += t;
        // VAT is rounded to 2 decimals on each line before it is summed, so it can differ from VAT
        // worked on the summed base.
        nIva += (t * iva / TDecimal(100)).round(2);
        nCant += D(l.cantidad);
        // The series and the customer are quoted with COMILLAS; the quantity, price and rate go in
        // as written.
        aLineas << QString("('SV', %1, %2, %3, '%4', %5, %6, %7, %8, '%9', %10)")
                       .arg(COMILLAS(n.serie))
                       .arg(n.numero)
                       .arg(++nLinea)
                       .arg(l.codart)
                       .arg(l.cantidad)
                       .arg(l.precio)
                       .arg(l.iva)
                       .arg(t.toSQL())
                       .arg(n.fecha.toString(Qt::ISODate))
                       .arg(COMILLAS(n.cliente));
    }
    QString cBases, cValores;
    // The rates become numbered column pairs; lines at 21% and then 10% give ", base1, iva1,
    // base2, iva2".
    for (int i = 0; i < aBases.size(); ++i) {
        cBases += QString(", base%1, iva%1").arg(i + 1);
        cValores += QString(", %1, %2").arg(aBases[i].second.toSQL(), aBases[i].first.toSQL());
    }
    // One string holds two statements: a pending header (marcafac 'P') and a multi-row line
    // insert. %11 fills both netofcli and impbruto, tfaccl is net plus VAT, and the four-value arg
    // fills %10 to %13.
    const QString cSql = QString("INSERT INTO albcli (tipodoc, seriealb, numalb, ffaccl, codigoc, "
                                 "rsocialc, vende, dtogral, dtopp, "
                                 "fpago, rec, marcafac, refer, tcantcl, netofcli, tptsiva, "
                                 "tfaccl, impbruto%1) VALUES ('SV', %2, %3, "
                                 "'%4', %5, 'Cliente ' || %5, %6, %7, 0, %8, 'N', 'P', %9, %10, "
                                 "%11, %12, %13, %11%14);"
                                 "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, "
                                 "codart, cantidad, precio, iva, tlinea, "
                                 "fechamov, codigoclipro) VALUES %15")
                             .arg(cBases)
                             .arg(COMILLAS(n.serie))
                             .arg(n.numero)
                             .arg(n.fecha.toString(Qt::ISODate))
                             .arg(COMILLAS(n.cliente))
                             .arg(COMILLAS(n.vende))
                             .arg(n.dtogral)
                             .arg(COMILLAS(n.fpago))
                             .arg(COMILLAS(n.refer))
                             .arg(nCant.toSQL(), nNeto.toSQL(), nIva.toSQL(), (nNeto + nIva).toSQL())
                             .arg(cValores)
                             .arg(aLineas.join(','));
    return c.ejecutar(cSql);
}

// Invoice headers of a series with these numbers (tickets of a till).
inline bool ESCRIBEFACTURAS(const ContextoVentas& c, const QString& cSerie, const QList<int>& aNumeros)
{
    // Each header has the fixed customer C1 and a total of 10, and all of them go in one multi-row
    // insert.
    QStringList a;
    for (int n : aNumeros)
        a << QString("('SV', %1, %2, '2026-01-10', 'C1', 10)").arg(COMILLAS(cSerie)).arg(n);
    return c.ejecutar("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, "
                      "codigoc, tfaccl) VALUES "
        + a.join(','));
}

// The top of a sales test: its database with the master rows, the clock,
// the scripted user interface "ui" and the global context "ctx".
#define PREPARA_VENTAS(bd)                                                                                             \
    PREPARA(bd);                                                                                                       \
    ContextoVentas ctx(bd.conninfo());                                                                                 \
    ASSERT_TRUE(ctx.lOk)
