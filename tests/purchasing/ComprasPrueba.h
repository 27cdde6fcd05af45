/*
 * Stands in for a purchase-document screen with no widgets, so tests can drive the controller M on
 * a real database. The constructor opens a context, then the datasets, binds them to the inherited
 * document pointers and builds the grids, and only then creates M. It swaps M's printing hook and
 * the context's posting hook for recorders that append to aImpresos and aConta. Tests call the
 * controller through mant, add lines with linea and read stored rows with valor and texto.
 * DATOSCOMPRAS and ESCRIBEALBPRO seed rows straight with SQL, and PREPARACOMPRAS declares bd, a
 * RelojFijo and a GuionPrueba named ui in the test's scope.
 */
#pragma once
// Purchase documents on a database of the tests: the global context, the
// datasets of one kind of purchase document and its lines grid (and the
// due-date grid of invoices) with its controller, without widgets; the
// suppliers, articles and received notes the tests start from.
#include "documents/DatosDocPrueba.h"
#include "documents/FormDocPrueba.h"

#include "purchasing/TMantAlbpro.h"
#include "purchasing/TMantFacpro.h"
#include "purchasing/TMantPedpro.h"
#include "support/GuionPrueba.h"

#include <gtest/gtest.h>

template <class M>
class FormCompra : public TFormDoc {
public:
    // lOk collects every failure. If the context fails, the constructor returns early with all
    // other members null; otherwise every dataset is still opened. Callers must check lOk before
    // using anything. lVtos is set only for invoices and adds the due-date grid and pointers.
    FormCompra(const QString& cConninfo, const char* cTabla, const char* cOrden, bool lVtos = false)
    {
        p = CONTEXTOPRUEBA(cConninfo, &lOk);
        if (!lOk)
            return;
        p->loadConfiTPV();
        CARGASERIES(*p);
        // Records each posting as sign plus series/number and always reports success. For example,
        // posting invoice A/4 adds "+A/4" and undoing it adds "-A/4".
        p->bContaFraCompra = [this](const QString& s, int n, bool lBorrar) {
            aConta << (lBorrar ? QStringLiteral("-") : QStringLiteral("+")) + s + u'/' + QString::number(n);
            return true;
        };
        mant = std::make_unique<M>(this);
        // Open is evaluated before the existing lOk, so a failed earlier dataset does not stop
        // later ones from opening.
        auto abrir = [&](const char* c) {
            auto d = std::make_unique<TMySQLdataset>(p->oMySQL.get(), QString::fromLatin1(c));
            lOk = d->Open() && lOk;
            return d;
        };
        cab = abrir(cTabla);
        lin = abrir("lineasdoc");
        vto = abrir("vencimientos");
        his = abrir("histcobpag");
        prov = abrir("provee");
        art = abrir("articu");
        pdto = abrir("pdtofam");
        cab->OrdSetFocus(QString::fromLatin1(cOrden));
        oSQLfaccli = cab.get();
        oSQLlineasdoc = lin.get();
        // vto and his are always opened, but the document only sees them when lVtos is set.
        if (lVtos) {
            oSQLvencimientos = vto.get();
            oSQLhistcobpag = his.get();
        }
        oSQLcliente = prov.get();
        oSQLarticu = art.get();
        oSQLldtofam = pdto.get();
        gLin = std::make_unique<TZorvLineas>(lin.get(), EMPRESADOC());
        gLin->aPropColumns = {{"codart", QString(13, u'X'), "validCodart"},
                              {"concepto"},
                              {"cantidad"},
                              {"precio"},
                              {"dto"},
                              {"iva"},
                              {"tlinea", QVariant(), QString(), true, false}};
        gLin->setCargosBrowse({"codart", "concepto", "cantidad", "precio", "dto", "iva", "tlinea"});
        gLin->Create();
        oLineas = gLin.get();
        if (lVtos) {
            gVto = std::make_unique<TZorvLineas>(vto.get(), EMPRESADOC());
            gVto->aPropColumns = {{"nvto"}, {"fvto"}, {"ptsvto", QVariant(), "validPtsvto"}, {"ptscobra"},
                                  {"ptspend"}, {"ccaja"}, {"tipocobr"}, {"descobro"}};
            gVto->setCargosBrowse({"nvto", "fvto", "ptsvto", "ptscobra", "ptspend", "ccaja", "tipocobr", "descobro"});
            gVto->Create();
            oLineasVto = gVto.get();
        }
        // Runs only after every dataset pointer and both grids are bound on this form.
        mant->create();
        mant->nMsEsperaSerie = 200;
        // Records each print as report, series and number, e.g. "albpro A/1", which is the form
        // the tests compare against.
        mant->bImprimir = [this](const QString& cInforme, const QString& cSerie, qint64 nNumero) {
            aImpresos << cInforme + u' ' + cSerie + u'/' + QString::number(nNumero);
        };
    }
    // The controller is released explicitly first, while the datasets and context it was built on
    // still exist. oP is cleared when it still points at this context, so it does not dangle once
    // p is destroyed.
    ~FormCompra() override
    {
        mant.reset();
        if (oP == p.get())
            oP = nullptr;
    }

    // A line at the end of the grid, its cells as given.
    void linea(const char* cCodart, const char* cCantidad, const char* cPrecio, const char* cIva)
    {
        // Rows are numbered from 1. The last row is reused when both its codart and concepto are
        // blank; otherwise a row is added after it, including when the grid is empty. The document
        // is recalculated after every call, so totals are current.
        int n = gLin->getNumFilas();
        if (n == 0 || !gLin->getValueColByFila(QStringLiteral("codart"), n).toTexto().trimmed().isEmpty() ||
            !gLin->getValueColByFila(QStringLiteral("concepto"), n).toTexto().trimmed().isEmpty()) {
            gLin->goTo(n);
            gLin->add();
            n = gLin->getNumFilas();
        }
        gLin->goTo(n);
        gLin->set(QStringLiteral("codart"), QString::fromLatin1(cCodart));
        gLin->set(QStringLiteral("concepto"), QStringLiteral("Artículo ") + QString::fromLatin1(cCodart));
        gLin->set(QStringLiteral("cantidad"), D(cCantidad));
        gLin->set(QStringLiteral("precio"), D(cPrecio));
        gLin->set(QStringLiteral("iva"), D(cIva));
        mant->calcDocumento();
    }

    // Runs on the fixture's own connection. Returns the first column of the first row, or an empty
    // TValor when the query fails or returns no rows.
    TValor valor(const QString& cSql, const QList<TValor>& aParams = {}) const
    {
        TQuery q(p->oMySQL.get());
        return q.Query(cSql, aParams) && q.nRows() > 0 ? q.valor(0, 0) : TValor();
    }
    QString texto(const QString& cSql, const QList<TValor>& aParams = {}) const
    {
        return valor(cSql, aParams).toTexto().trimmed();
    }

    // Trimmed supplier code of the header, or empty before the controller exists.
    QString cProveedor() const override { return mant ? mant->cab(QStringLiteral("codigop")).toTexto().trimmed() : QString(); }

    bool lOk = false;
    std::unique_ptr<TPublic> p;
    std::unique_ptr<TMySQLdataset> cab, lin, vto, his, prov, art, pdto;
    std::unique_ptr<TZorvLineas> gLin, gVto;
    std::unique_ptr<M> mant;
    QStringList aImpresos, aConta;
};

// Suppliers P1 (30 days, one due date, purchases account 600) and P2;
// articles X1 of family "010203", X2 of "0102", X3 with no family, and
// L1 (last supplier P1, minimum 5, maximum 20, stock 2).
inline bool DATOSCOMPRAS(const BaseDatosPrueba& bd, QString* cError = nullptr)
{
    // L2 (stock 9, minimum 5, maximum 20, last supplier P1) sits above its minimum. The purchases
    // account of the company is set for the posting splits.
    return bd.ejecutar(
        "SET search_path TO empresa_empresa;"
        "INSERT INTO provee (codigop, rsocialp, cifp, fpago, nvenci, dias1, dias2, tipocobr, dtogral, dtopp, "
        "retencio, respecia) VALUES ('P1', 'Proveedor Uno', 'B12345674', '3', 1, 30, 0, 'T', 0, 0, 0, ''),"
        "('P2', 'Proveedor Dos', '12345678Z', '1', 1, 0, 0, 'E', 0, 0, 0, '');"
        "INSERT INTO articu (codart, descart, iva, ivainc, familia, umedida, stockini, min, max, ultprov, controls) "
        "VALUES ('X1', 'Lomo', 10, 'N', '010203', 'KG', 0, 0, 0, '', 'S'),"
        "('X2', 'Panceta', 10, 'N', '0102', 'KG', 0, 0, 0, '', 'S'),"
        "('X3', 'Sal', 21, 'N', '', 'U', 0, 0, 0, '', 'S'),"
        "('L1', 'Lejía', 21, 'N', '', 'U', 2, 5, 20, 'P1', 'S'),"
        "('L2', 'Jabón', 21, 'N', '', 'U', 9, 5, 20, 'P1', 'S');"
        "UPDATE datosemp SET compras = '600000000';",
        cError);
}

// A pending received note of the supplier with lines (article, quantity,
// price, VAT), its bases per rate and totals, as the note screen stores it.
struct LineaCompra {
    // Each field is a numeric literal, written into the SQL as given and also parsed with D for
    // the totals.
    const char* codart;
    const char* cantidad;
    const char* precio;
    const char* iva;
};

inline bool ESCRIBEALBPRO(const BaseDatosPrueba& bd, const QString& cSerie, qint64 nNumero, const QString& cProv,
                          const QString& cDtogral, const std::vector<LineaCompra>& aLineas,
                          const QDate& dFecha = QDate(2026, 3, 2))
{
    // Line totals are grouped per VAT rate in first-seen order, and each group becomes base1/iva1,
    // base2/iva2 and so on. For example, X1 2×10 and X2 1×8, both at 10, give one base of 28 at
    // rate 10.
    QList<std::pair<TDecimal, TDecimal>> aBases;
    TDecimal nNeto, nIva, nCant;
    QStringList aFilas;
    int n = 0;
    for (const LineaCompra& l : aLineas) {
        const TDecimal t = D(l.cantidad) * D(l.precio);
        bool lHay = false;
        for (auto& b : aBases)
            if (b.first == D(l.iva)) {
                b.second += t;
                lHay = true;
            }
        if (!lHay)
            aBases.append({D(l.iva), t});
        nNeto += t;
        // VAT is rounded to the cent per line, then summed. In the example above, 2.00 plus 0.80
        // gives 2.80, so tfacpro is 30.80.
        nIva += (t * D(l.iva) / TDecimal(100)).round(2);
        nCant += D(l.cantidad);
        // Lines are numbered from 1 and carry no invoice, no order and nothing served, so the note
        // stays pending.
        aFilas << QString("('EC', '%1', %2, %3, '%4', %5, %6, %7, %8, '%9', '%10', '', 0, 0, '', 0, 0, 0)")
                      .arg(cSerie)
                      .arg(nNumero)
                      .arg(++n)
                      .arg(l.codart)
                      .arg(l.cantidad)
                      .arg(l.precio)
                      .arg(l.iva)
                      .arg(t.toSQL())
                      .arg(dFecha.toString(Qt::ISODate))
                      .arg(cProv);
    }
    QString cBases, cValores;
    for (int i = 0; i < aBases.size(); ++i) {
        cBases += QString(", base%1, iva%1").arg(i + 1);
        cValores += QString(", %1, %2").arg(aBases[i].second.toSQL(), aBases[i].first.toSQL());
    }
    // Both dates take dFecha, nfacpr is "N" plus the number, and marcafac is 'P'. Because each arg
    // fills the lowest placeholder still present, the pair (cBases, cSerie) fills %1 and %2.
    return bd.ejecutar(
        QString("SET search_path TO empresa_empresa;"
                "INSERT INTO albpro (tipodoc, seriealb, numalb, ffacpr, freg, codigop, rsocialp, nfacpr, dtogral, dtopp, "
                "fpago, marcafac, rec, tcantpro, netofpro, tptsiva, tptsre, tfacpro%1) VALUES ('EC', '%2', %3, '%4', "
                "'%4', '%5', 'Proveedor', 'N%3', %6, 0, '3', 'P', 'N', %7, %8, %9, 0, %10%11);"
                "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, codart, cantidad, precio, iva, tlinea, "
                "fechamov, codigoclipro, seriefac, numfac, lineafra, seriepre, numpre, lineapre, servido) VALUES %12")
            .arg(cBases, cSerie)
            .arg(nNumero)
            .arg(dFecha.toString(Qt::ISODate), cProv, cDtogral, nCant.toSQL(), nNeto.toSQL(), nIva.toSQL(),
                 (nNeto + nIva).toSQL(), cValores, aFilas.join(", ")));
}

// Uses ASSERT_TRUE, so it only fits a test body or another function returning void. cErrorDatos
// lives in its own block, and the last declaration is left open for the caller's semicolon.
#define PREPARACOMPRAS(bd)                                                                                            \
    BaseDatosPrueba bd;                                                                                               \
    REQUIERE_BD(bd);                                                                                                  \
    {                                                                                                                 \
        QString cErrorDatos;                                                                                          \
        ASSERT_TRUE(DATOSCOMPRAS(bd, &cErrorDatos)) << cErrorDatos.toStdString();                                     \
    }                                                                                                                 \
    RelojFijo oReloj;                                                                                                 \
    GuionPrueba ui
