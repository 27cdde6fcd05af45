// The import of sales (modules 4 and 5) from a company of the previous
// DBF-based version: 50,000 invoices and 200,000 invoice lines, half of the
// lines from 50,000 delivery notes whose totals are recalculated from them. The figure is rows per second; the baseline is the same
// import at a quarter of the size, so the ratio tells whether the rate stays
// flat as the tables grow (batches of bound rows, look-ups in memory).
//
// Needs a server as the tests do (VANTORA_TEST_PG*); a database of its own
// is made and dropped.
#include "banco.h"

#include "support/BaseDatosPrueba.h"

#include "db/TPGconnection.h"
#include "exchange/TDbf.h"
#include "exchange/TImportVantoraOld.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString kEsquema = QStringLiteral("empresa_empresa");

TDbf::Campo campo(const char* n, char t, int l, int d = 0)
{
    TDbf::Campo c;
    c.cNombre = QString::fromLatin1(n);
    c.cTipo = t;
    c.nLongitud = l;
    c.nDecimales = d;
    return c;
}

// An old company folder with nFras invoices of four lines each.
void empresa(const QString& cDir, int nFras)
{
    QDir().mkpath(cDir);
    TDbf::crear(cDir + QStringLiteral("/faccli.dbf"), 0x03,
        { campo("C_SERIE", 'C', 2), campo("C_NUMFACCL", 'N', 6), campo("C_FFACCL", 'D', 8), campo("C_CODIGOC", 'C', 9),
            campo("C_TFACCL", 'N', 12, 2), campo("C_CAJACIER", 'C', 8), campo("C_EFECTIVO", 'N', 12, 2),
            campo("C_CAMBIO", 'N', 12, 2), campo("C_TARJETA", 'N', 12, 2), campo("C_COBRADO", 'N', 12, 2),
            campo("C_PENDIENT", 'N', 12, 2) });
    TDbf::crear(cDir + QStringLiteral("/lfaccli.dbf"), 0x03,
        { campo("C_SERIE", 'C', 2), campo("C_NUMFACCL", 'N', 6), campo("C_LINEA", 'N', 4), campo("C_CODART", 'C', 13),
            campo("C_CONCEPTO", 'C', 40), campo("C_CANTIDAD", 'N', 12, 3), campo("C_PRECIO", 'N', 12, 4),
            campo("C_IVA", 'N', 5, 2), campo("C_TLINEA", 'N', 12, 2), campo("C_NALBARAN", 'C', 8) });
    for (const char* t : { "vtocob", "histcob" })
        TDbf::crear(cDir + u'/' + QString::fromLatin1(t) + QStringLiteral(".dbf"), 0x03,
            { campo("C_SERIE", 'C', 2), campo("C_NUMFACCL", 'N', 6), campo("C_NVTO", 'N', 3),
                campo("C_PTSVTO", 'N', 12, 2), campo("C_CCCLI", 'C', 9) });
    // The delivery notes the invoice lines came from: one per invoice, already
    // invoiced, so their totals come from those lines when they are recalculated.
    TDbf::crear(cDir + QStringLiteral("/albcli.dbf"), 0x03,
        { campo("C_SERIE", 'C', 2), campo("C_NALBCLI", 'N', 6), campo("C_FALBCLI", 'D', 8), campo("C_CODIGOC", 'C', 9),
            campo("C_TALBCLI", 'N', 12, 2), campo("C_MARCAFAC", 'C', 1), campo("C_DTOGRAL", 'N', 4, 1) });
    TDbf::crear(cDir + QStringLiteral("/lalbcli.dbf"), 0x03,
        { campo("C_SERIE", 'C', 2), campo("C_NALBCLI", 'N', 6), campo("C_LINEA", 'N', 4), campo("C_CODART", 'C', 13),
            campo("C_CANTIDAD", 'N', 12, 3), campo("C_PRECIO", 'N', 12, 4), campo("C_TLINEA", 'N', 12, 2) });
    TDbf f, l, a;
    f.abrir(cDir + QStringLiteral("/faccli.dbf"), TDbf::Modo::Escritura);
    l.abrir(cDir + QStringLiteral("/lfaccli.dbf"), TDbf::Modo::Escritura);
    a.abrir(cDir + QStringLiteral("/albcli.dbf"), TDbf::Modo::Escritura);
    // Held whole while they are written: no lock per appended record.
    f.bloqueaFichero();
    l.bloqueaFichero();
    a.bloqueaFichero();
    const QDate d(2024, 1, 1);
    for (int i = 1; i <= nFras; ++i) {
        const bool lTicket = i % 2 == 0;
        f.blanco();
        f.poner(0, TValor(lTicket ? QStringLiteral("T") : QStringLiteral("A")));
        f.poner(1, TValor(i));
        f.poner(2, TValor(d.addDays(i % 365)));
        f.poner(3, TValor(QStringLiteral("C%1").arg(i % 500)));
        f.poner(4, TValor(TDecimal(48)));
        if (lTicket) {
            f.poner(5, TValor(QStringLiteral("CA%1").arg(i % 900, 6, 10, QLatin1Char('0'))));
            f.poner(6, TValor(TDecimal(50)));
            f.poner(7, TValor(TDecimal(2)));
            f.poner(9, TValor(TDecimal(48)));
        }
        f.anadir();
        a.blanco();
        a.poner(0, TValor(QStringLiteral("B")));
        a.poner(1, TValor(i));
        a.poner(2, TValor(d.addDays(i % 365)));
        a.poner(3, TValor(QStringLiteral("C%1").arg(i % 500)));
        a.poner(4, TValor(TDecimal(0)));
        a.poner(5, TValor(QStringLiteral("F")));
        a.poner(6, TValor(TDecimal(i % 3)));
        a.anadir();
        for (int k = 1; k <= 4; ++k) {
            l.blanco();
            l.poner(0, TValor(lTicket ? QStringLiteral("T") : QStringLiteral("A")));
            l.poner(1, TValor(i));
            l.poner(2, TValor(k));
            l.poner(3, TValor(QStringLiteral("ART%1").arg((i * 4 + k) % 3000)));
            l.poner(4, TValor(QStringLiteral("Artículo de prueba")));
            l.poner(5, TValor(TDecimal(k)));
            l.poner(6, TValor(TDecimal(12) / TDecimal(k)));
            l.poner(7, TValor(TDecimal(10)));
            l.poner(8, TValor(TDecimal(12)));
            if (k % 2 == 0)
                l.poner(9, TValor(QStringLiteral("B %1").arg(i % 99999, 6, 10, QLatin1Char('0'))));
            l.anadir();
        }
    }
}

struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TPGconnection> con;
    QTemporaryDir dir;
};

Entorno& entorno()
{
    // Made once and kept for the program's life.
    static Entorno* e = [] {
        auto* p = new Entorno;
        Entorno& r = *p;
        r.bd = std::make_unique<BaseDatosPrueba>();
        if (!r.bd->ok())
            throw banco::Fallo(r.bd->error().toStdString());
        r.con = std::make_unique<TPGconnection>(r.bd->conninfo(), kEsquema);
        if (!r.con->Connect())
            throw banco::Fallo("sin conexión");
        r.con->lShowMsgErroresInternos = false;
        empresa(r.dir.filePath(QStringLiteral("grande")), 50000);
        empresa(r.dir.filePath(QStringLiteral("pequena")), 12500);
        return p;
    }();
    return *e;
}

// Rows per second of modules 4 and 5 over one company folder: the invoices
// with their lines, then the notes and the recalculation of their totals.
double ritmo(const char* cCarpeta, int nFilas)
{
    Entorno& e = entorno();
    TImportVantoraOld o(e.con.get(), nullptr);
    o.setPathDatos(e.dir.filePath(QString::fromLatin1(cCarpeta)) + u'/');
    const double nMs = banco::ms([&] {
        if (!o.importFaccli() || !o.importAlbcli())
            throw banco::Fallo("la importación falló");
    });
    return nFilas / (nMs / 1000.0);
}

const bool registradas = [] {
    banco::registrar({
        .cNombre = "importar_vantora2000_200000_lineas_50000_albaranes",
        .cUnidad = "filas/s",
        // Invoices, their lines and the notes: 50,000 + 200,000 + 50,000.
        .nuestro = [] { return ritmo("grande", 300000); },
        .base = [] { return ritmo("pequena", 75000); },
        .nRondas = 5,
        .lRitmo = true,
    });
    return true;
}();

} // namespace

BENCHMARK_MAIN();
