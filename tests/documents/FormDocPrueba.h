#pragma once
// A document form without widgets on a database of the tests: the global
// context on the company and configuration schemas, the datasets of a
// sales document, the lines grid (and the due-date grid when asked), and
// the ticket controller over them. The tests and the child program of the
// concurrency tests use it; it needs no test framework.
#include "base/TFechas.h"
#include "db/TCatalogo.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "documents/TCalculo.h"
#include "documents/TMantTPV.h"
#include "documents/TSeries.h"
#include "documents/TZorvLineas.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

#include <memory>
#include <ostream>
#include <string>

// Numbers and texts read well in test messages.
inline void PrintTo(const TDecimal& n, std::ostream* os)
{
    *os << n.toSQL().toStdString();
}

// Texts compared as std::string read well in test messages.
inline std::string S(const QString& c)
{
    return c.toStdString();
}

inline const QString TERMINAL_PRUEBA = QStringLiteral("TERMINAL-PRUEBA");

// The global context on the test database's company and configuration
// schemas with the company settings loaded; it becomes oP. *lOk: both
// connections are open.
inline std::unique_ptr<TPublic> CONTEXTOPRUEBA(const QString& cConninfo, bool* lOk)
{
    auto p = std::make_unique<TPublic>();
    oP = p.get();
    p->oHardware = std::make_unique<THardware>(TERMINAL_PRUEBA, QStringList());
    p->oMySQL = std::make_unique<TPGconnection>(cConninfo, TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
    p->oZorvConexion = std::make_unique<TPGconnection>(cConninfo, TCatalogo::ESQUEMA_CONFIG);
    *lOk = p->oMySQL->Connect() && p->oZorvConexion->Connect();
    if (*lOk) {
        p->oDatosEmp = std::make_unique<TDatosemp>();
        p->oDatosEmp->Load(p->oMySQL.get());
        // The tests' company has no name or tax id: the warning of its
        // first charge counts as said (the tests of the warning clear it).
        p->oDatosEmp->lAvisoDatosTicket = true;
    }
    return p;
}

// What the form was asked to show.
struct TVistaDocPrueba {
    QList<int> aFotos;
    QList<QByteArray> aImagenes; // the pictures read with a photo
    QStringList aPendientes;
    QStringList aTitulos;
    int nConsultas = 0;
};

class FormDocPrueba : public TFormDoc {
public:
    // lRejillaVtos: the due dates in a grid (invoice screens); without it
    // they are the rows of the due-date dataset (the desk screen).
    // bControlador makes the controller (a TMantTPV by default).
    // cTabla: the header table (customer quotes and notes have their own).
    explicit FormDocPrueba(const QString& cConninfo, bool lRejillaVtos = false,
                           const std::function<std::unique_ptr<TMantTPV>(FormDocPrueba*)>& bControlador = {},
                           const QString& cTabla = QStringLiteral("faccli"))
    {
        p = CONTEXTOPRUEBA(cConninfo, &lOk);
        if (!lOk)
            return;
        p->loadConfiTPV();
        CARGASERIES(*p);

        // The controller first: the datasets opened after it join its table group.
        mant = bControlador ? bControlador(this) : std::make_unique<TMantTPV>(this);
        auto abrir = [&](const char* c) {
            auto d = std::make_unique<TMySQLdataset>(p->oMySQL.get(), QString::fromLatin1(c));
            lOk = d->Open() && lOk;
            return d;
        };
        cab = abrir(cTabla.toLatin1().constData());
        lin = abrir("lineasdoc");
        vto = abrir("vencimientos");
        his = abrir("histcobpag");
        cli = abrir("cliente");
        art = abrir("articu");
        ldto = abrir("ldtofam");
        ven = abrir("vende");
        cab->OrdSetFocus(cTabla == u"precli"   ? QStringLiteral("tipodoc,seriepre,numpre")
                         : cTabla == u"albcli" ? QStringLiteral("tipodoc,seriealb,numalb")
                                               : QStringLiteral("tipodoc,seriefac,numfac"));
        oSQLfaccli = cab.get();
        oSQLlineasdoc = lin.get();
        oSQLvencimientos = vto.get();
        oSQLhistcobpag = his.get();
        oSQLcliente = cli.get();
        oSQLarticu = art.get();
        oSQLldtofam = ldto.get();
        oSQLVende = ven.get();

        gLin = std::make_unique<TZorvLineas>(lin.get(), EMPRESADOC());
        gLin->aPropColumns = {{"codart", QString(13, u'X'), "validCodart"},
                              {"concepto"},
                              {"cantidad"},
                              {"precioii"},
                              {"dto"},
                              {"iva"},
                              {"tlineaii", QVariant(), QString(), true, false}};
        gLin->setCargosBrowse({"codart", "concepto", "cantidad", "precioii", "dto", "iva", "tlineaii"});
        gLin->Create();
        oLineas = gLin.get();
        if (lRejillaVtos) {
            gVto = std::make_unique<TZorvLineas>(vto.get(), EMPRESADOC());
            gVto->aPropColumns = {{"nvto"},     {"fvto"},     {"ptsvto", QVariant(), "validPtsvto"}, {"ptscobra"},
                                  {"ptspend"},  {"ccaja"},    {"tipocobr", QVariant(), "BuscaFpago"}, {"descobro"}};
            gVto->setCargosBrowse({"nvto", "fvto", "ptsvto", "ptscobra", "ptspend", "ccaja", "tipocobr", "descobro"});
            gVto->Create();
            oLineasVto = gVto.get();
        }
        mant->create();
    }

    ~FormDocPrueba() override
    {
        mant.reset();
        if (oP == p.get())
            oP = nullptr;
    }

    // A line typed at the end of the grid: the code cell (validated as the
    // screen validates it), then the quantity.
    bool linea(const QString& cCodigo, const TDecimal& nCantidad)
    {
        int n = gLin->getNumFilas();
        if (n == 0 || !gLin->getValueColByFila(QStringLiteral("codart"), n).toTexto().trimmed().isEmpty()) {
            gLin->goTo(n);
            gLin->add();
            n = gLin->getNumFilas();
        }
        if (!edita(n, QStringLiteral("codart"), cCodigo))
            return false;
        return edita(n, QStringLiteral("cantidad"), nCantidad);
    }

    bool edita(int nFila, const QString& cCampo, const TValor& v, TZorvLineas* g = nullptr)
    {
        if (!g)
            g = gLin.get();
        g->goCelda(nFila, g->nColByNameField(cCampo));
        if (!g->iniciaEdicion())
            return false;
        return g->terminaEdicion(v);
    }

    // A payment row in the payment dataset's buffer (what the payment dialog leaves).
    void pago(int nVto, const TDecimal& nImporte, const QString& cObserva = QStringLiteral("Efectivo"))
    {
        TMarrayDataSet& m = his->oMemDataReg;
        if (m.RecCount() == 1 && m.fieldGetByName(QStringLiteral("ptscobra")).toDecimal().isZero() &&
            m.fieldGetByName(QStringLiteral("id")).toDecimal().isZero())
            m.setDatas({});
        m.append();
        m.fieldPutByName(QStringLiteral("nvto"), nVto);
        m.fieldPutByName(QStringLiteral("ptsvto"), nImporte);
        m.fieldPutByName(QStringLiteral("ptscobra"), nImporte);
        m.fieldPutByName(QStringLiteral("fechacob"), TReloj::hoy());
        m.fieldPutByName(QStringLiteral("ccaja"), QStringLiteral("570000000"));
        m.fieldPutByName(QStringLiteral("observa"), cObserva);
    }

    // A due date in the due-date dataset's buffer (collected as the payment dialog leaves it).
    void vencimiento(int nVto, const TDecimal& nImporte, const QDate& dFecha, const TDecimal& nCobrado = TDecimal(0))
    {
        TMarrayDataSet& m = vto->oMemDataReg;
        if (m.RecCount() == 1 && m.fieldGetByName(QStringLiteral("ptsvto")).toDecimal().isZero() &&
            m.fieldGetByName(QStringLiteral("id")).toDecimal().isZero())
            m.setDatas({});
        m.append();
        m.fieldPutByName(QStringLiteral("nvto"), nVto);
        m.fieldPutByName(QStringLiteral("fvto"), dFecha);
        m.fieldPutByName(QStringLiteral("ptsvto"), nImporte);
        m.fieldPutByName(QStringLiteral("ptscobra"), nCobrado);
        m.fieldPutByName(QStringLiteral("ptspend"), nImporte - nCobrado);
        m.fieldPutByName(QStringLiteral("tipocobr"), QStringLiteral("E"));
        m.fieldPutByName(QStringLiteral("ccaja"), QStringLiteral("570000000"));
    }

    // The first value of a statement on the company schema.
    TValor valor(const QString& cSql, const QList<TValor>& aParams = {}) const
    {
        TQuery q(p->oMySQL.get());
        return q.Query(cSql, aParams) && q.nRows() > 0 ? q.valor(0, 0) : TValor();
    }

    QString cProveedor() const override { return cProv; }
    void mostrarFoto(int n) override { vista.aFotos << n; }
    bool lFoto() const override { return lConFoto; }
    void mostrarFotoLeida(int n, const QByteArray& foto) override
    {
        vista.aFotos << n;
        vista.aImagenes << foto;
    }
    void mostrarPendiente(const QString& c) override { vista.aPendientes << c; }
    void tituloPagina(const QString& c, const QString&) override { vista.aTitulos << c; }
    void consultar() override { ++vista.nConsultas; }

    bool lOk = false;
    bool lConFoto = true; // as the desk screen, which shows the line's photo
    QString cProv; // the supplier of a purchase header
    TVistaDocPrueba vista;
    std::unique_ptr<TPublic> p;
    std::unique_ptr<TMySQLdataset> cab, lin, vto, his, cli, art, ldto, ven;
    std::unique_ptr<TZorvLineas> gLin, gVto;
    std::unique_ptr<TMantTPV> mant;
};
