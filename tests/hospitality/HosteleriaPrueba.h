/*
 * Builds a bar terminal on the test database whose comanda tests share: HosteleriaPrueba loads the
 * terminal config, the "comanda" layout and the articles and notes, then creates the form, the
 * restaurant controller and its comanda, recording what the controller shows in VistaHosteleria.
 * The constructor must finish with ok() true before a test uses m or c, and the destructor puts
 * back VANTORA_HOME, the comanda hook and the report environment. ABRIRMESA, TOTALMESA and
 * NUMEROSMESAS work straight on the faccli and lineasdoc rows of type 'TA', standing in for
 * another terminal.
 */
#pragma once
// What the hospitality tests share: a bar terminal on the real PostgreSQL
// (the touch sale controller over a form of the tests, with the comanda of
// the hospitality module), a few articles with their preparation places and
// note lists, the starter "comanda" layout, and open tables written as
// another terminal would have left them.
#include "documents/DatosDocPrueba.h"
#include "documents/FormDocPrueba.h"
#include "hospitality/TComanda.h"
#include "pos/TMantRestauracion.h"
#include "reports/ApoyoInformes.h"
#include "reports/TEntornoInformes.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What the controller showed: the keys it enabled and the open table.
class VistaHosteleria : public TVistaRestauracion {
public:
    // Holds the last state the controller gave each key; tests read it with a default of the
    // opposite value, so a key never touched fails the check.
    QHash<QString, bool> aTeclas;
    // Stays -1 until the controller reports an open table.
    qint64 nMesa = -1;
    void activarTecla(const QString& t, bool l) override { aTeclas[t] = l; }
    void mesa(qint64 n) override { nMesa = n; }
};

// Base64 lets the binary layout go inside an SQL string literal, where decode(..., 'base64') turns
// it back into bytes; an unreadable file gives an empty string.
inline QString base64Diseno(const QString& cFichero)
{
    QFile f(DISENOSINICIALES(cFichero));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toBase64()) : QString();
}

// Articles: CAFE (bar, notes CAFES), BOCATA (kitchen), TARTA (terrace: printed nowhere), CARNE (kitchen, notes CARNES).
inline const char* const SQL_HOSTELERIA =
    "SET search_path TO empresa_empresa;"
    "INSERT INTO articu (codart, descart, iva, ivainc, pvp1, pvp2, pvp3, umedida, lugarpreparacion, nombrenota) VALUES "
    "('CAFE', 'Café', 10, 'S', 1.2, 1.2, 1.2, 'U', 'BARRA', 'CAFES'),"
    "('BOCATA', 'Bocadillo', 10, 'S', 3.5, 3.5, 3.5, 'U', 'cocina ', ''),"
    "('TARTA', 'Tarta', 10, 'S', 4, 4, 4, 'U', 'TERRAZA', ''),"
    "('CARNE', 'Entrecot', 10, 'S', 18.75, 18.75, 18.75, 'U', 'COCINA', 'CARNES');"
    "INSERT INTO notas (nombre, notas) VALUES ('CAFES', E'CON LECHE FRIA\\r\\nSACARINA'),"
    " ('CARNES', E'POCO HECHO\\r\\nAL PUNTO\\r\\nMUY HECHO');";

struct HosteleriaPrueba {
    VistaHosteleria vista;
    std::unique_ptr<FormDocPrueba> f;
    TMantRestauracion* m = nullptr;
    TComanda* c = nullptr;
    QTemporaryDir dir;
    // Read when the member is initialised, before the constructor body changes VANTORA_HOME, so
    // the destructor can restore it.
    QByteArray cHomeAntes = qgetenv("VANTORA_HOME");

    explicit HosteleriaPrueba(const BaseDatosPrueba& bd)
    {
        qputenv("VANTORA_HOME", dir.path().toUtf8());
        const QString cSql =
            QStringLiteral("INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc, nmodotrabajo, cprint, "
                           "lseguridadtpvon, calm) VALUES ('%1', 1, 'Terminal 1', 1, 'TICKET', false, '01');")
                .arg(TERMINAL_PRUEBA) +
            QStringLiteral("INSERT INTO vantora_config.informes (nombre, titulo, letiqueta, informe) VALUES "
                           "('comanda', 'Comanda', false, decode('%1', 'base64'));")
                .arg(base64Diseno(QStringLiteral("comanda_Comanda.lst"))) +
            QString::fromUtf8(SQL_HOSTELERIA);
        // On a failed setup the constructor returns with f still null, which makes ok() false.
        if (!DATOSDOCUMENTOS(bd) || !bd.ejecutar(cSql))
            return;
        // Installed before the form is built and cleared in the destructor, so this static hook
        // does not carry over to other tests.
        TMantRestauracion::bCrearComanda = [](TMantRestauracion& o) -> std::unique_ptr<TComandaTPV> {
            return std::make_unique<TComanda>(o);
        };
        // The form owns the controller; the factory only keeps a raw pointer to it in m.
        f = std::make_unique<FormDocPrueba>(bd.conninfo(), false, [this](FormDocPrueba* p) {
            auto o = std::make_unique<TMantRestauracion>(p, &vista);
            m = o.get();
            return o;
        });
        // Null when no controller was made or its comanda is not a TComanda, and then ok() is
        // false.
        c = m ? dynamic_cast<TComanda*>(m->oComanda.get()) : nullptr;
        TEntornoInformes& e = ENTORNOINFORMES();
        e.oConfig = f->p->oZorvConexion.get();
        e.oEmpresa = f->p->oMySQL.get();
        e.cEmpresa = QStringLiteral("EMPRESA");
    }
    ~HosteleriaPrueba()
    {
        // The form, which owns the controller, goes first, while the hook and report environment
        // it was built with are still in place.
        f.reset();
        TMantRestauracion::bCrearComanda = nullptr;
        ENTORNOINFORMES() = TEntornoInformes();
        qputenv("VANTORA_HOME", cHomeAntes);
    }
    bool ok() const { return f && f->lOk && m && c; }
    THardware& hw() const { return *f->p->oHardware; }
    TPGconnection* con() const { return f->p->oMySQL.get(); }
    TValor valor(const QString& cSql, const QList<TValor>& a = {}) const { return f->valor(cSql, a); }
    bool mesa(qint64 n)
    {
        // Types the table number into the display, then presses the tables key, as a waiter would.
        m->setVisor(QString::number(n));
        return m->ClickBtnMesas();
    }
    // Buffer rows as "cantidad|codart|notas|lugar", in order.
    QStringList filas() const
    {
        QStringList a;
        const TMarrayDataSet& b = c->oSQLcomandas;
        // Records are numbered from 1 up to RecCount().
        for (int i = 1; i <= b.RecCount(); ++i)
            a << b.fieldGetFromRecno(b.fieldPos("cantidad"), i).toDecimal().toSQL() + u'|' +
                     b.fieldGetFromRecno(b.fieldPos("codart"), i).toTexto().trimmed() + u'|' +
                     b.fieldGetFromRecno(b.fieldPos("notas"), i).toTexto().trimmed() + u'|' +
                     b.fieldGetFromRecno(b.fieldPos("lugarpreparacion"), i).toTexto().trimmed();
        return a;
    }
};

// An open table as another terminal leaves it: its header and lines
// {article, quantity, price with VAT, discount %}; line totals as the
// totals engine makes them (VAT included, 10 %).
struct LineaMesa {
    const char* codart;
    const char* cantidad;
    const char* precioii;
    // Quantities, prices and discount are text parsed with TDecimal::val, so exact values like
    // "18.75" keep no float error.
    const char* dto = "0";
};

// Writes the header with a total of 0, then each line numbered from 1, then sets the total;
// returns false at the first failed step, leaving what was already written. Example:
// {"CAFE","2","1.2"} gives tlineaii 2.4, precio 1.2/1.1 = 1.090909 and tlinea 2.4/1.1 = 2.181818.
inline bool ABRIRMESA(TPGconnection* c, qint64 n, const QList<LineaMesa>& aLineas, const QString& cCliente = QString())
{
    TQuery q(c);
    if (!q.Query(QStringLiteral("INSERT INTO faccli (tipodoc, seriefac, numfac, rsocialc, tfaccl) VALUES ('TA', '', $1, $2, 0)"),
                 {TValor(n), TValor(cCliente)}))
        return false;
    int nLinea = 0;
    for (const LineaMesa& l : aLineas) {
        const TDecimal nCant = TDecimal::val(QString::fromLatin1(l.cantidad));
        const TDecimal nPii = TDecimal::val(QString::fromLatin1(l.precioii));
        const TDecimal nDto = TDecimal::val(QString::fromLatin1(l.dto));
        const TDecimal nTii = (nCant * nPii * (TDecimal(100) - nDto) / TDecimal(100)).round(6);
        const TDecimal nPrecio = (nPii / TDecimal::val(QStringLiteral("1.1"))).round(6);
        const TDecimal nT = (nTii / TDecimal::val(QStringLiteral("1.1"))).round(6);
        // Concept and article code come from articu, so an unknown article inserts no row and
        // nRowsAffected() != 1 makes the call fail.
        if (!q.Query(QStringLiteral("INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, codart, concepto, cantidad, "
                                    "precio, precioii, dto, iva, tlinea, tlineaii) SELECT 'TA', '', $1, $2, codart, descart, "
                                    "$3, $4, $5, $6, 10, $7, $8 FROM articu WHERE codart=$9"),
                     {TValor(n), TValor(qint64(++nLinea)), TValor(nCant), TValor(nPrecio), TValor(nPii), TValor(nDto),
                      TValor(nT), TValor(nTii), TValor(QString::fromLatin1(l.codart))}) ||
            q.nRowsAffected() != 1)
            return false;
    }
    // The header total is the sum of the stored tlineaii, the same sum TOTALMESA reads back.
    return q.Query(QStringLiteral("UPDATE faccli SET tfaccl=(SELECT COALESCE(SUM(tlineaii),0) FROM lineasdoc WHERE "
                                  "tipodoc='TA' AND seriefac='' AND numfac=$1) WHERE tipodoc='TA' AND seriefac='' AND numfac=$1"),
                   {TValor(n)});
}

// The sum of a table's line totals (VAT included), exact.
inline TDecimal TOTALMESA(TPGconnection* c, qint64 n)
{
    TQuery q(c);
    // Gives -1 when the query fails, which no sum of lines yields here.
    return q.Query(QStringLiteral("SELECT COALESCE(SUM(tlineaii), 0) FROM lineasdoc WHERE tipodoc='TA' AND seriefac='' AND numfac=$1"),
                   {TValor(n)}) && q.nRows() > 0
               ? q.valor(0, 0).toDecimal()
               : TDecimal(-1);
}

// Table numbers of open 'TA' tickets, ascending and joined by commas, e.g. "5,6"; empty when there
// are none or the query fails.
inline QString NUMEROSMESAS(TPGconnection* c)
{
    TQuery q(c);
    QStringList a;
    if (q.Query(QStringLiteral("SELECT numfac FROM faccli WHERE tipodoc='TA' AND seriefac='' ORDER BY numfac")))
        for (int i = 0; i < q.nRows(); ++i)
            a << q.valor(i, 0).toDecimal().toSQL();
    return a.join(u',');
}
