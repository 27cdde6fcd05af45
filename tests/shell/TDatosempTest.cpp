// The company settings record: default row, masks, tariff and currency
// choices, the recovery from a missing column and the logo files.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "base/TFechas.h"
#include "db/TGestionEmpresas.h"
#include "db/TIniEmpresa.h"
#include "db/TPGconnection.h"
#include "shell/TDatosemp.h"
#include "shell/forms/TArranqueQt.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The test database and a connection to its empresa_empresa schema, connected as soon as it is
// built. bd is declared before con, so it already exists when con's initializer asks it for
// conninfo().
struct Empresa {
    BaseDatosPrueba bd;
    TPGconnection con;
    Empresa() : con(bd.conninfo(), "empresa_empresa") { con.Connect(); }
};

// A data folder of its own for the logo cache.
struct CarpetaDatos {
    QTemporaryDir dir;
    // Read while the object is being built and before the constructor body runs, so it holds the
    // value from before the temporary folder replaced it; the destructor puts that value back.
    QByteArray anterior = qgetenv("VANTORA_HOME");
    CarpetaDatos() { qputenv("VANTORA_HOME", dir.path().toUtf8()); }
    ~CarpetaDatos() { qputenv("VANTORA_HOME", anterior); }
};

} // namespace

// Each row gives creamasc a kind, integer and decimal digit counts and three flags, and the mask
// it must build. For example, N with 5 and 2 and only the first two flags gives "@Z 99,999.99";
// turning the third flag on gives "--,--&.##"; with every flag off there is no grouping and no
// "@Z", so the result is "99999.99". Kind "C" gets no mask at all.
TEST(TDatosemp, Mascaras)
{
    const struct {
        const char* tipo;
        int ent, dec;
        bool miles, cero, izq;
        const char* mascara;
    } casos[] = {
        {"N", 5, 2, true, true, false, "@Z 99,999.99"},
        {"N", 5, 2, true, true, true, "--,--&.##"},
        {"N", 7, 0, true, true, false, "@Z 9,999,999"},
        {"N", 7, 3, true, false, true, "-,---,--&.###"},
        {"N", 3, 1, true, true, false, "@Z 999.9"},
        {"N", 5, 2, false, false, false, "99999.99"},
        {"C", 5, 2, true, true, false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mascara);
        EXPECT_EQ(TDatosemp::creamasc(c.tipo, c.ent, c.dec, c.miles, c.cero, c.izq), c.mascara);
    }
}

// Loading from an empty table inserts one row with the defaults, and the masks and rounding are
// then derived from that row.
TEST(TDatosemp, TablaVaciaRecibeLaFilaPorDefecto)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    CarpetaDatos datos;
    TDatosemp d;
    ASSERT_TRUE(d.Load(&e.con));
    EXPECT_EQ(e.bd.valor("SELECT count(*) FROM empresa_empresa.datosemp"), "1");
    EXPECT_EQ(d.p_empact, "EMPRESA");
    EXPECT_EQ(d.p_conlogo, "S");
    // The year is kept as two digits, padded on the left: 2025 gives "25" and 2005 gives "05".
    EXPECT_EQ(d.p_anioej, QString::number(TReloj::hoy().year() % 100).rightJustified(2, '0'));
    EXPECT_EQ(d.p_mesini, "1");
    EXPECT_EQ(d.p_caja, "570000000");
    EXPECT_EQ(d.p_efdescon, "4311");
    EXPECT_EQ(d.p_nivelc, 9);
    EXPECT_EQ(d.p_iva[4], TDecimal(5));
    EXPECT_EQ(d.p_rec[4], TDecimal::val("0.62"));
    EXPECT_EQ(d.p_cviva[1], "477000021");
    EXPECT_EQ(d.p_cciva[6], "472000000");
    EXPECT_EQ(d.p_fijo, 3); // "P"
    EXPECT_TRUE(d.configLcodartNUM);
    EXPECT_FALSE(d.manualPMP);
    EXPECT_EQ(d.cVcantidad, "@Z 99,999.999");
    EXPECT_EQ(d.cVprecio, "@Z 99,999.999");
    EXPECT_EQ(d.cCLprecio, "--,--&.###");
    EXPECT_EQ(d.cTdocVto, "@Z 9,999,999.99");
    // Index 8 returns the accumulation mask, and 9 is outside the known set, so it returns an
    // empty mask.
    EXPECT_EQ(d.DevMasc(8), d.cAcumula);
    EXPECT_EQ(d.DevMasc(9), "");
    EXPECT_EQ(d.nRound, 2);
    EXPECT_EQ(d.getDecCantVenta(), 3);
    // getPict maps a field name to a mask: price fields share the sales price mask, and an unknown
    // name returns an empty mask.
    EXPECT_EQ(d.oListaPicture.getPict("PVP2"), d.cVprecio);
    EXPECT_EQ(d.oListaPicture.getPict("stockini"), "@Z 9,999,999.999");
    EXPECT_EQ(d.oListaPicture.getPict("horac"), "99:99");
    EXPECT_EQ(d.oListaPicture.getPict("nada"), "");
    // A second load finds the row: still one.
    TDatosemp d2;
    // The row inserted by the first Load is found here, so no second row is added.
    ASSERT_TRUE(d2.Load(&e.con));
    EXPECT_EQ(e.bd.valor("SELECT count(*) FROM empresa_empresa.datosemp"), "1");
}

TEST(TDatosemp, TarifaMonedaYDigitosLeidosDeLaFila)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    CarpetaDatos datos;
    // Each case replaces the row with one tariff, currency and currency pair. From the table,
    // tariff "1" gives 1, "2" gives 2 and anything else gives 3. An empty currency reads as
    // "Peseta" and trailing spaces are trimmed. The lower-currency rate is 0.00601012104383782289
    // for Euro and 166.386 otherwise. nValorDiv is 1 only for the Euro/Peseta pair.
    const struct {
        const char* tarifa;
        const char* moneda;
        const char* divisa;
        int fijo;
        const char* monedaLeida;
        const char* divInf;
        const char* valorDiv;
    } casos[] = {
        {"2", "", "", 2, "Peseta", "166.386", "166.386"},
        {"1", "Euro   ", "Peseta", 1, "Euro", "0.00601012104383782289", "1"},
        {"P", "Dólar", "Libra", 3, "Dólar", "166.386", "166.386"},
        {"B", "Euro", "", 3, "Euro", "0.00601012104383782289", "166.386"},
        {"%", "", "", 3, "Peseta", "166.386", "166.386"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tarifa);
        // DELETE runs before the INSERT so that Load sees exactly one row; both quantity digit
        // counts are 0, the due-date document has 6 integer digits and 0 decimals.
        ASSERT_TRUE(e.bd.ejecutar(QString("DELETE FROM empresa_empresa.datosemp; INSERT INTO empresa_empresa.datosemp "
                                          "(tarifa, cmoneda, cdivisa, nvecant, nvdcant, netdocvto, ndtdocvto) "
                                          "VALUES ('%1', '%2', '%3', 0, 0, 6, 0)")
                                      .arg(c.tarifa, c.moneda, c.divisa)));
        TDatosemp d;
        ASSERT_TRUE(d.Load(&e.con));
        EXPECT_EQ(d.p_fijo, c.fijo);
        EXPECT_EQ(d.cMoneda, c.monedaLeida);
        EXPECT_EQ(d.ImpDivInf(), TDecimal::val(c.divInf));
        EXPECT_EQ(d.nValorDiv, TDecimal::val(c.valorDiv));
        // Digits 0 fall back to the kind's default; decimals 0 give no decimals.
        EXPECT_EQ(d.cVcantidad, "@Z 99,999");
        EXPECT_EQ(d.cTdocVto, "@Z 999,999");
        EXPECT_EQ(d.nRound, 0);
        // With no decimals, 2.4 compares equal to 2 but 2.5 does not.
        EXPECT_TRUE(d.CompValor(TValor(TDecimal::val("2.4")), TDecimal(2)));
        EXPECT_FALSE(d.CompValor(TValor(TDecimal::val("2.5")), TDecimal(2)));
        // A TValor with no value passes the one-argument call.
        EXPECT_TRUE(d.CompValor(TValor()));
    }
}

TEST(TDatosemp, ColumnaQueFaltaRehaceLaEstructuraUnaVez)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    CarpetaDatos datos;
    // The dropped column makes Load take the recovery path, which needs the iniEmpresa object
    // passed below.
    ASSERT_TRUE(e.bd.ejecutar("ALTER TABLE empresa_empresa.datosemp DROP COLUMN manualpmp"));
    auto oIni = TGestionEmpresas::iniEmpresa(&e.con, "empresa_empresa", false);
    TDatosemp d;
    // On failure, every text the UI showed is printed, joined, to explain why.
    ASSERT_TRUE(d.Load(&e.con, oIni.get())) << ui.textos().join(" | ").toStdString();
    EXPECT_TRUE(ui.vio(TDatosemp::MSG_FALTA_CAMPO));
    // The rebuild runs once, not once per missing column or per retry.
    EXPECT_EQ(ui.waitTextos().count(TDatosemp::MSG_RECREANDO), 1);
    EXPECT_EQ(e.bd.valor("SELECT count(*) FROM information_schema.columns WHERE table_schema = 'empresa_empresa' "
                         "AND table_name = 'datosemp' AND column_name = 'manualpmp'"),
              "1");
}

TEST(TDatosemp, LogoEnLaCacheNormalYGirado)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    CarpetaDatos datos;
    // With this hook set, Load also writes a rotated copy of the logo.
    TDatosemp::bGirarLogo = GIRARLOGOQT;
    QImage img(40, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray jpg;
    QBuffer b(&jpg);
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&b, "JPG"));
    ASSERT_TRUE(e.bd.ejecutar("INSERT INTO empresa_empresa.datosemp (nomemp, logo) VALUES ('Con logo', decode('" +
                              QString::fromLatin1(jpg.toHex()) + "', 'hex'))"));
    TDatosemp d;
    ASSERT_TRUE(d.Load(&e.con));
    const QDir cache(TDatosemp::carpetaCache());
    EXPECT_EQ(d.getNameLogo(), "logo_empresa.jpg");
    const QImage normal(cache.filePath("logo_empresa.jpg"));
    const QImage girado(cache.filePath("logoapaisado_empresa.jpg"));
    // The rotated copy swaps width and height: 40x10 becomes 10x40.
    EXPECT_EQ(normal.size(), QSize(40, 10));
    EXPECT_EQ(girado.size(), QSize(10, 40));

    // Without a logo the files go.
    ASSERT_TRUE(e.bd.ejecutar("UPDATE empresa_empresa.datosemp SET logo = NULL"));
    TDatosemp d2;
    ASSERT_TRUE(d2.Load(&e.con));
    EXPECT_FALSE(cache.exists("logo_empresa.jpg"));
    EXPECT_FALSE(cache.exists("logoapaisado_empresa.jpg"));
    // The hook is cleared so that later tests load without rotating.
    TDatosemp::bGirarLogo = nullptr;
}
