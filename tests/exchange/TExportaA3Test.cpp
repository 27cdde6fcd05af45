// The A3 export on a small company: byte-exact records of 510 characters plus
// CR LF in Windows-1252, the rounding adjustment and the stop on a larger
// difference, collections and payments, and the account length rule.
#include "exchange/TModuloExportaA3asesor.h"

#include "FicherosPrueba.h"
#include "accounting/ContaPrueba.h"
#include "base/TCodec1252.h"
#include "support/GuionPrueba.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A record written from the layout's table: (1-based position, text) pairs
// over 510 blanks, with the prefix, "EN" and CR LF.
QByteArray reg(std::initializer_list<std::pair<int, const char*>> campos)
{
    QByteArray r(510, ' ');
    r.replace(0, 6, "500001");
    r.replace(508, 2, "EN");
    for (const auto& [pos, texto] : campos) {
        const QByteArray b = A1252(QString::fromUtf8(texto));
        r.replace(pos - 1, b.size(), b);
    }
    return r + "\r\n";
}

// Splits a file into its lines for a readable failure.
std::vector<std::string> lineas(const QByteArray& b)
{
    std::vector<std::string> a;
    for (qsizetype i = 0; i < b.size(); i += 512)
        a.push_back(DE1252(b.mid(i, 512)).toStdString());
    return a;
}

const char* const SQL_A3 =
    "INSERT INTO cliente (codigoc, rsocialc, cuentac) VALUES ('CA', 'Peña € Ñandú, S.L. con nombre largo', '43000012');"
    "INSERT INTO provee (codigop, rsocialp, cuentap) VALUES ('PA', 'Suministros Año € S.A.', '40000123');"
    // A/123: 21 % and 10 %, the total 0.01 above the computed one.
    "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, rsocialc, tipofcl, rec, base1, iva1, base2, iva2, "
    "tfaccl, tdtopp, ptsreten) VALUES ('SV', 'A', 123, '2026-01-15', 'CA', 'Peña € Ñandú, S.L. con nombre largo', "
    "'N', 'N', 100, 21, 50, 10, 176.01, 0, 0);"
    // R/7: a rectifying invoice of a customer without a record.
    "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, rsocialc, tipofcl, rec, base1, iva1, tfaccl, "
    "tdtopp, ptsreten) VALUES ('SV', 'R', 7, '2026-01-20', 'ZZ', 'Sin ficha', 'E', 'N', -100, 21, -121, 0, 0);"
    // B/5: surcharge and a prompt-payment discount.
    "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, rsocialc, tipofcl, rec, base1, iva1, re1, tfaccl, "
    "tdtopp, ptsreten) VALUES ('SV', 'B', 5, '2026-02-01', 'CA', 'Peña', 'N', 'S', 100, 21, 5.2, 126.20, 2, 0);"
    // Outside the selection: an order (tipodoc) and a zero total.
    "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, tfaccl) VALUES ('PC', 'A', 1, '2026-01-15', "
    "'CA', 10), ('SV', 'A', 2, '2026-01-15', 'CA', 0);";

class ExportaA3Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctx.lOk) << ctx.cError.toStdString();
        ASSERT_TRUE(ctx.sql(QString::fromUtf8(SQL_A3)));
        ASSERT_TRUE(dir.isValid());
    }
    std::unique_ptr<TModuloExportaA3asesor> exportador()
    {
        auto e = std::make_unique<TModuloExportaA3asesor>(ctx.con(), &ctx.emp(), QStringLiteral("00001"));
        e->nivelContable = 9;
        e->fecha1 = QDate(2026, 1, 1);
        e->fecha2 = QDate(2026, 12, 31);
        e->cPath = dir.path();
        return e;
    }
    ContextoConta ctx;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ExportaA3Test, VentasLineasExactas)
{
    GuionPrueba ui;
    auto e = exportador();
    e->cFile = QStringLiteral("Ventas.DAT");
    ASSERT_TRUE(e->ejecutar(TModuloExportaConta::TExporta::Ventas, dir.filePath(QStringLiteral("VentasA3.log"))));
    EXPECT_TRUE(ui.vio(QStringLiteral("Fin de exportación de Ventas")));
    EXPECT_EQ(e->nErrores, 0);

    const char* descA = "Ntra. Fra. de Venta A /123    ";
    const char* descB = "Ntra. Fra. de Venta B /5      ";
    const char* descR = "Ntra. Fra. de Venta R /7      ";
    const QByteArray esperado =
        // A/123: invoice, 21 % corrected by 0.01 ("M"), 10 % ("U").
        reg({ { 7, "20260115" }, { 15, "1" }, { 16, "430000012" }, { 28, "Peña € Ñandú, S.L. con nombre " },
            { 58, "1" }, { 59, "A /123" }, { 69, "I" }, { 70, descA }, { 100, "+0000000176.01" } })
        + reg({ { 7, "20260115" }, { 15, "9" }, { 16, "700000000" }, { 28, "HP. IVA Repercutido al 21.00" },
            { 58, "C" }, { 59, "A /123" }, { 69, "M" }, { 70, descA }, { 100, "01" }, { 102, "+0000000100.00" },
            { 116, "21.00" }, { 121, "+0000000021.01" }, { 173, "01S" } })
        + reg({ { 7, "20260115" }, { 15, "9" }, { 16, "700000000" }, { 28, "HP. IVA Repercutido al 10.00" },
            { 58, "C" }, { 59, "A /123" }, { 69, "U" }, { 70, descA }, { 100, "01" }, { 102, "+0000000050.00" },
            { 116, "10.00" }, { 121, "+0000000005.00" }, { 173, "01S" } })
        // B/5: surcharge, then the discount pair.
        + reg({ { 7, "20260201" }, { 15, "1" }, { 16, "430000012" }, { 28, "Peña" }, { 58, "1" }, { 59, "B /5" },
            { 69, "I" }, { 70, descB }, { 100, "+0000000126.20" } })
        + reg({ { 7, "20260201" }, { 15, "9" }, { 16, "700000000" }, { 28, "HP. IVA Repercutido al 21.00" },
            { 58, "C" }, { 59, "B /5" }, { 69, "U" }, { 70, descB }, { 100, "01" }, { 102, "+0000000100.00" },
            { 116, "21.00" }, { 121, "+0000000021.00" }, { 135, "05.20" }, { 140, "+0000000005.20" },
            { 173, "01S" } })
        + reg({ { 7, "20260201" }, { 15, "0" }, { 16, "706000000" }, { 28, "Dto.S/vtas p.p.pago otras empr" },
            { 58, "D" }, { 59, "B /5" }, { 69, "I" }, { 70, "Dto.PP.B /5       430000012" },
            { 100, "+0000000002.00" } })
        + reg({ { 7, "20260201" }, { 15, "0" }, { 16, "430000012" }, { 28, "Peña" }, { 58, "H" }, { 59, "B /5" },
            { 69, "U" }, { 70, "Dto.PP.B /5       430000012" }, { 100, "+0000000002.00" } })
        // R/7: negative total ("2", a plus sign all the same), no customer record.
        + reg({ { 7, "20260120" }, { 15, "2" }, { 16, "430000000" }, { 28, "Sin ficha" }, { 58, "1" },
            { 59, "R /7" }, { 69, "I" }, { 70, descR }, { 100, "+0000000121.00" } })
        + reg({ { 7, "20260120" }, { 15, "9" }, { 16, "700000000" }, { 28, "HP. IVA Repercutido al 21.00" },
            { 58, "C" }, { 59, "R /7" }, { 69, "U" }, { 70, descR }, { 100, "03" }, { 102, "+0000000100.00" },
            { 116, "21.00" }, { 121, "+0000000021.00" }, { 173, "01S" } });
    const QByteArray escrito = LEERFICHERO(dir.filePath(QStringLiteral("Ventas.DAT")));
    EXPECT_EQ(escrito.size() % 512, 0);
    EXPECT_EQ(lineas(escrito), lineas(esperado));
    EXPECT_EQ(escrito, esperado);
}

// A difference larger than the rounding of its two VAT rates can make (two
// cents a rate) is not adjusted: the log gets the line and the count, the
// file is not written and the user is told once.
TEST_F(ExportaA3Test, DescuadreMayorQueElRedondeoPara)
{
    ASSERT_TRUE(ctx.sql(QStringLiteral("UPDATE faccli SET tfaccl = 176.05 WHERE seriefac = 'A' AND numfac = 123;")));
    GuionPrueba ui;
    auto e = exportador();
    e->cFile = QStringLiteral("Ventas.DAT");
    QString cAbierto;
    const QString cLog = dir.filePath(QStringLiteral("VentasA3.log"));
    EXPECT_FALSE(e->ejecutar(TModuloExportaConta::TExporta::Ventas, cLog, [&](const QString& c) { cAbierto = c; }));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Ventas.DAT"))));
    EXPECT_EQ(cAbierto, cLog);
    EXPECT_TRUE(ui.vio(TModuloExportaConta::MSG_ERRORES));
    EXPECT_FALSE(ui.vio(QStringLiteral("Fin de exportación")));
    EXPECT_EQ(DE1252(LEERFICHERO(cLog)),
        QStringLiteral("A /123     Descuadre:0.05   Total Fra:176.05   Total IVA:176.00   ERROR !!!\r\n"
                       "\r\nNº de Fras. de VENTA con errores:1"));
}

TEST_F(ExportaA3Test, SinFilasNoEscribe)
{
    GuionPrueba ui;
    auto e = exportador();
    e->fecha1 = QDate(2025, 1, 1);
    e->fecha2 = QDate(2025, 12, 31);
    e->cFile = QStringLiteral("Ventas.DAT");
    EXPECT_FALSE(e->ejecutar(TModuloExportaConta::TExporta::Ventas, dir.filePath(QStringLiteral("VentasA3.log"))));
    EXPECT_TRUE(ui.vio(QStringLiteral("No se encuentran facturas de venta en el período elegido")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Ventas.DAT"))));
}

// A selection the server refuses is told once with the server's text, not
// taken for an empty period, and no file is written.
TEST_F(ExportaA3Test, ConsultaFallidaNoEsPeriodoVacio)
{
    GuionPrueba ui;
    auto e = exportador();
    e->cFile = QStringLiteral("Ventas.DAT");
    e->setQueryIVAcli(QStringLiteral("SELECT * FROM faccli_que_no_existe WHERE seriefac BETWEEN $1 AND $2 AND ffaccl "
                                     "BETWEEN $3 AND $4 AND numfac BETWEEN $5 AND $6"));
    EXPECT_FALSE(e->ejecutar(TModuloExportaConta::TExporta::Ventas, dir.filePath(QStringLiteral("VentasA3.log"))));
    ASSERT_EQ(ui.textos().size(), 1) << ui.textos().join(u'\n').toStdString();
    EXPECT_TRUE(ui.textos().first().startsWith(TModuloExportaConta::MSG_ERROR_CONSULTA));
    EXPECT_TRUE(ui.textos().first().contains(QStringLiteral("faccli_que_no_existe")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Ventas.DAT"))));
}

// An amount with more than the format's 10 integer digits would lose its
// decimals when cut to its 14 positions: the invoice is refused in the log.
TEST_F(ExportaA3Test, ImporteDemasiadoGrandeSeRechaza)
{
    ASSERT_TRUE(ctx.sql(QStringLiteral("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, rsocialc, "
                                       "tipofcl, rec, base1, iva1, tfaccl, tdtopp, ptsreten) VALUES ('SV', 'G', 99, "
                                       "'2026-03-01', 'CA', 'x', 'N', 'N', 12345678901.25, 0, 12345678901.25, 0, 0);")));
    GuionPrueba ui;
    auto e = exportador();
    e->cFile = QStringLiteral("Ventas.DAT");
    const QString cLog = dir.filePath(QStringLiteral("VentasA3.log"));
    EXPECT_FALSE(e->ejecutar(TModuloExportaConta::TExporta::Ventas, cLog));
    EXPECT_TRUE(ui.vio(TModuloExportaConta::MSG_ERRORES));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Ventas.DAT"))));
    EXPECT_EQ(DE1252(LEERFICHERO(cLog)),
        QStringLiteral("G /99      Importe demasiado grande para el formato A3 (10 enteros): 12345678901.25, "
                       "12345678901.25   ERROR !!!\r\n\r\nNº de Fras. de VENTA con errores:1"));
    // Ten integer digits still fit.
    EXPECT_EQ(TModuloExportaA3asesor::getImporte(TDecimal::val(QStringLiteral("-9999999999.99")), 10, 2),
        QStringLiteral("+9999999999.99"));
}

// Whatever the number of VAT rates, a total that misses the records by up
// to 0.02 is squared on the first VAT amount and one that misses by 0.03 or
// more stops the file: the rates' own rounding is in the VAT the invoice
// carries, not in a wider margin here.
TEST_F(ExportaA3Test, DescuadreDeTresCentimosParaConDosOTresTipos)
{
    struct Caso {
        const char* cSql;     // A/123 changed
        bool lExporta;
        const char* cIvaPrimero; // the first VAT amount written
    };
    const Caso aCasos[] = {
        {"tfaccl = 176.02, tptsiva = 26", true, "+0000000021.02"},
        {"tfaccl = 176.03, tptsiva = 26", false, ""},
        {"tfaccl = 175.97, tptsiva = 26", false, ""},
        {"base3 = 20, iva3 = 4, tfaccl = 196.85, tptsiva = 26.80", false, ""},
        {"base3 = 20, iva3 = 4, tfaccl = 196.82, tptsiva = 26.80", true, "+0000000021.02"},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cSql);
        ASSERT_TRUE(ctx.sql(QStringLiteral("UPDATE faccli SET base3 = 0, iva3 = 0, tptsiva = 0, tfaccl = 176.01 "
                                           "WHERE seriefac = 'A' AND numfac = 123; UPDATE faccli SET %1 WHERE "
                                           "seriefac = 'A' AND numfac = 123;")
                                .arg(QString::fromLatin1(k.cSql))));
        GuionPrueba ui;
        auto e = exportador();
        e->fecha2 = QDate(2026, 1, 15);
        e->cFile = QStringLiteral("Ventas.DAT");
        QFile::remove(dir.filePath(e->cFile));
        const bool lOk = e->ejecutar(TModuloExportaConta::TExporta::Ventas, dir.filePath(QStringLiteral("VentasA3.log")),
                                     [](const QString&) {});
        EXPECT_EQ(lOk, k.lExporta);
        EXPECT_EQ(QFile::exists(dir.filePath(e->cFile)), k.lExporta);
        if (k.lExporta) {
            const QList<QByteArray> r = LEERFICHERO(dir.filePath(e->cFile)).split('\n');
            ASSERT_GE(r.size(), 2);
            EXPECT_EQ(r[1].mid(120, 14), k.cIvaPrimero);
        } else {
            EXPECT_TRUE(ui.vio(TModuloExportaConta::MSG_ERRORES));
        }
    }
}

// A ticket of three VAT rates (1.12 at 21 %, 1.15 at 10 %, 1.17 at 4 %, VAT
// included) has a VAT of 0.33 where the products of its bases make 0.36: a
// difference its own rules make, carried on the first VAT line as on its
// print and its entry, not an error that stops the export.
TEST_F(ExportaA3Test, TicketDeTresTiposSeExportaConSuIva)
{
    ASSERT_TRUE(ctx.sql(QStringLiteral(
        "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, rsocialc, tipofcl, rec, base1, iva1, base2, "
        "iva2, base3, iva3, netofcli, tptsiva, tfaccl, tdtopp, ptsreten) VALUES ('SV', 'T', 1, '2026-05-04', 'CA', "
        "'Mostrador', 'N', 'N', 0.93, 21, 1.05, 10, 1.13, 4, 3.11, 0.33, 3.44, 0, 0);")));
    GuionPrueba ui;
    auto e = exportador();
    e->fecha1 = e->fecha2 = QDate(2026, 5, 4);
    e->cFile = QStringLiteral("Ventas.DAT");
    ASSERT_TRUE(e->ejecutar(TModuloExportaConta::TExporta::Ventas, dir.filePath(QStringLiteral("VentasA3.log"))));
    EXPECT_EQ(e->nErrores, 0);
    const QList<QByteArray> r = LEERFICHERO(dir.filePath(QStringLiteral("Ventas.DAT"))).split('\n');
    ASSERT_GE(r.size(), 4);
    EXPECT_EQ(r[0].mid(99, 14), "+0000000003.44");
    EXPECT_EQ(r[1].mid(120, 14), "+0000000000.17");
    EXPECT_EQ(r[2].mid(120, 14), "+0000000000.11");
    EXPECT_EQ(r[3].mid(120, 14), "+0000000000.05");
}

// A line break or tab typed in a name or a document number stays inside its
// field: every record is still one line of 510 bytes, with blanks where the
// control characters were.
TEST_F(ExportaA3Test, SaltosDeLineaEnLosTextosNoPartenElRegistro)
{
    ASSERT_TRUE(ctx.sql(QStringLiteral(
        "UPDATE faccli SET rsocialc = E'Bar\\r\\nPepe\\tS.L.' WHERE seriefac = 'B';"
        "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, ccclipro, ccaja) VALUES "
        "('SV', 'A', 123, 1, 176.01, 176.01, '2026-02-16', 'CA', '57000001');"
        "DELETE FROM vencimientos;"
        "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, ccclipro, ccaja, "
        "tipocobr, numdoc) VALUES ('SV', 'A', 123, 1, '2026-02-15', 176.01, 176.01, 0, 'CA', '57000001', 'H', "
        "E'CH\\n77');"
        "UPDATE vencimientos SET ptspend = 0;"
        "UPDATE cliente SET rsocialc = E'Peña\\rHijos' WHERE codigoc = 'CA';")));
    GuionPrueba ui;
    auto e = exportador();
    e->cliente2 = QStringLiteral("ZZZZZZZZZ");
    for (const auto& [tipo, cFichero, nCampo] :
         {std::tuple{TModuloExportaConta::TExporta::Ventas, "Ventas.DAT", 28},
          std::tuple{TModuloExportaConta::TExporta::Cobros, "Cobros.DAT", 71}}) {
        SCOPED_TRACE(cFichero);
        e->cFile = QString::fromLatin1(cFichero);
        ASSERT_TRUE(e->ejecutar(tipo, dir.filePath(QStringLiteral("A3.log"))));
        const QByteArray escrito = LEERFICHERO(dir.filePath(e->cFile));
        ASSERT_TRUE(escrito.endsWith("\r\n"));
        const QList<QByteArray> aRegistros = escrito.chopped(2).split('\n');
        bool lVisto = false;
        for (QByteArray r : aRegistros) {
            if (r.endsWith('\r'))
                r.chop(1);
            EXPECT_EQ(r.size(), 510) << DE1252(r).toStdString();
            for (const char c : r)
                EXPECT_GE(static_cast<unsigned char>(c), 0x20) << DE1252(r).toStdString();
            const QString cCampo = DE1252(r.mid(nCampo - 1, 10));
            lVisto = lVisto || cCampo.startsWith(QStringLiteral("Bar  Pepe")) ||
                     cCampo.startsWith(QStringLiteral("CH 77")) || cCampo.startsWith(QStringLiteral("Peña Hijos"));
        }
        EXPECT_TRUE(lVisto);
    }
}

// Selection values are bound: a series with a quote is a value, not SQL.
TEST_F(ExportaA3Test, SeleccionConComillas)
{
    ASSERT_TRUE(ctx.sql(QStringLiteral("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, rsocialc, "
                                       "rec, base1, iva1, tfaccl) VALUES ('SV', 'O''', 9, '2026-03-01', 'CA', 'x', "
                                       "'N', 10, 0, 10);")));
    GuionPrueba ui;
    auto e = exportador();
    e->seriefac1 = QStringLiteral("O'");
    e->seriefac2 = QStringLiteral("O'");
    ASSERT_TRUE(e->exportIVAcli());
    EXPECT_EQ(e->oMem->nRows(), 1);
    EXPECT_TRUE(DE1252(e->cRegistros).contains(QStringLiteral("O'/9")));
}

// Accounts of 8 digits brought to 9, the 0.01 adjustment on the
// first line, the type "03" of an import invoice and the withholding pair.
TEST_F(ExportaA3Test, ComprasConCuentasDeGasto)
{
    ASSERT_TRUE(ctx.sql(QStringLiteral(
        "INSERT INTO facpro (tipodoc, seriefac, numfac, freg, ffacpr, codigop, rsocialp, tipofpr, rec, base1, iva1, "
        "tfacpro, cgasto1, impg1, ivacgasto1, cgasto2, impg2, ivacgasto2, tdtopp, ptsreten) VALUES ('EC', 'C', 44, "
        "'2026-03-10', '2026-03-08', 'PA', 'Suministros Año € S.A.', 'I', 'N', 300, 21, 352.01, '62100001', 200, "
        "21, '629000012', 100, 10, 0, 12.02);")));
    GuionPrueba ui;
    auto e = exportador();
    e->cFile = QStringLiteral("Compras.DAT");
    ASSERT_TRUE(e->ejecutar(TModuloExportaConta::TExporta::Compras, dir.filePath(QStringLiteral("ComprasA3.log"))));
    EXPECT_TRUE(ui.vio(QStringLiteral("Fin de exportación de Compras/Gastos")));
    const char* desc = "Su Fra. C /44     ";
    const char* reten = "Retenc.:C /44             4000";
    const QByteArray esperado =
        reg({ { 7, "20260310" }, { 15, "1" }, { 16, "400000123" }, { 28, "Suministros Año € S.A." }, { 58, "2" },
            { 59, "C /44" }, { 69, "I" }, { 70, desc }, { 100, "+0000000352.01" }, { 237, "20260310" },
            { 245, "20260308" } })
        + reg({ { 7, "20260310" }, { 15, "9" }, { 16, "621000001" }, { 28, "HP. IVA Soportado al 21.00" },
            { 58, "C" }, { 59, "C /44" }, { 69, "M" }, { 70, desc }, { 100, "03" }, { 102, "+0000000200.00" },
            { 116, "21.00" }, { 121, "+0000000042.01" }, { 173, "01S" } })
        + reg({ { 7, "20260310" }, { 15, "9" }, { 16, "629000012" }, { 28, "HP. IVA Soportado al 10.00" },
            { 58, "C" }, { 59, "C /44" }, { 69, "U" }, { 70, desc }, { 100, "03" }, { 102, "+0000000100.00" },
            { 116, "10.00" }, { 121, "+0000000010.00" }, { 173, "01S" } })
        + reg({ { 7, "20260310" }, { 15, "0" }, { 16, "475100000" }, { 28, "HP acreedor retenciones practi" },
            { 58, "H" }, { 59, "C /44" }, { 69, "I" }, { 70, reten }, { 100, "+0000000012.02" } })
        + reg({ { 7, "20260310" }, { 15, "0" }, { 16, "400000123" }, { 28, "Suministros Año € S.A." }, { 58, "D" },
            { 59, "C /44" }, { 69, "U" }, { 70, reten }, { 100, "+0000000012.02" } });
    const QByteArray escrito = LEERFICHERO(dir.filePath(QStringLiteral("Compras.DAT")));
    EXPECT_EQ(lineas(escrito), lineas(esperado));
    EXPECT_EQ(escrito, esperado);
}

// A fully paid due gives its pair; one still pending is left out.
TEST_F(ExportaA3Test, CobrosPagados)
{
    ASSERT_TRUE(ctx.sql(QStringLiteral(
        "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, ccclipro, ccaja) VALUES "
        "('SV', 'A', 123, 1, 176.01, 176.01, '2026-02-16', 'CA', '57000001'),"
        "('SV', 'B', 5, 1, 126.20, 100, '2026-02-16', 'CA', '57000001');"
        "DELETE FROM vencimientos;"
        "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, ccclipro, ccaja, "
        "tipocobr, numdoc) VALUES ('SV', 'A', 123, 1, '2026-02-15', 176.01, 176.01, 0, 'CA', '57000001', 'H', "
        "'CH-77'), ('SV', 'B', 5, 1, '2026-02-15', 126.20, 100, 26.20, 'CA', '57000001', 'E', '');"
        "UPDATE vencimientos SET ptspend = 0 WHERE seriefac = 'A';"
        "UPDATE vencimientos SET ptspend = 26.20 WHERE seriefac = 'B';")));
    GuionPrueba ui;
    auto e = exportador();
    // The window's default last code is "999999999": letters sort after it.
    e->cliente2 = QStringLiteral("ZZZZZZZZZ");
    e->cFile = QStringLiteral("Cobros.DAT");
    ASSERT_TRUE(e->ejecutar(TModuloExportaConta::TExporta::Cobros, dir.filePath(QStringLiteral("CobrosA3.log"))));
    const QByteArray esperado =
        reg({ { 7, "20260215" }, { 15, "V" }, { 16, "430000012" }, { 28, "Peña € Ñandú, S.L. con nombre " },
            { 58, "C" }, { 59, "A /123" }, { 100, "+0000000176.01" }, { 114, "20260115" }, { 122, "570000001" },
            { 136, "01" } })
        + reg({ { 7, "20260215" }, { 15, "V" }, { 59, "CH" }, { 61, "20260216" }, { 69, "A" }, { 70, "C" },
            { 71, "CH-77" } });
    const QByteArray escrito = LEERFICHERO(dir.filePath(QStringLiteral("Cobros.DAT")));
    EXPECT_EQ(lineas(escrito), lineas(esperado));

    // No supplier payments at all.
    e->cFile = QStringLiteral("Pagos.DAT");
    EXPECT_FALSE(e->ejecutar(TModuloExportaConta::TExporta::Pagos, dir.filePath(QStringLiteral("PagosA3.log"))));
    EXPECT_TRUE(ui.vio(QStringLiteral("No se encuentran pagos en el período elegido")));
}

// The account length: zeros after the group, characters lost after it, and
// lengths the code cannot reach by that rule still end (no endless loop).
TEST(CuentaA3, LongitudDeCuenta)
{
    const TModuloExportaConta e(nullptr);
    struct Caso {
        const char* cuenta;
        int nivel;
        const char* esperado;
    };
    for (const Caso& c : { Caso{ "43000012", 9, "430000012   " }, Caso{ "4300000123", 9, "430000123   " },
             Caso{ "430000012", 9, "430000012   " }, Caso{ " 5700 ", 7, "5700000     " },
             Caso{ "43", 9, "430000000   " }, Caso{ "430000012", 3, "430         " },
             Caso{ "430000012", 40, "430000000012" }, Caso{ "", 9, "000000000   " } }) {
        SCOPED_TRACE(c.cuenta);
        EXPECT_EQ(e.getCuenta(QString::fromLatin1(c.cuenta), c.nivel), QString::fromLatin1(c.esperado));
    }
    EXPECT_EQ(TModuloExportaA3asesor::getImporte(TDecimal::val(QStringLiteral("-121")), 10, 2),
        QStringLiteral("+0000000121.00"));
    EXPECT_EQ(TModuloExportaA3asesor::getImporte(TDecimal::val(QStringLiteral("0.005")), 10, 2),
        QStringLiteral("+0000000000.01"));
    EXPECT_EQ(TModuloExportaA3asesor::getPorcentaje(TDecimal::val(QStringLiteral("5.2"))), QStringLiteral("05.20"));
    EXPECT_EQ(TModuloExportaA3asesor::getReferencia(QStringLiteral("A"), TValor(123)), QStringLiteral("A /123    "));
}

// Tickets as the till saves them: one due each, a payment row per form of
// payment. A ticket paid 10.00 cash + 13.73 card gives a pair for what each
// account took (never the due's whole amount twice); an anonymous cash ticket
// gets its pair on the default customer account its sale was charged to.
TEST_F(ExportaA3Test, CobrosDeTicketsPorCuentaQueCobra)
{
    ASSERT_TRUE(ctx.sql(QStringLiteral(
        "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, rsocialc, tipofcl, rec, base1, iva1, tfaccl, "
        "modulo) VALUES ('SV', 'T', 41, '2026-03-02', 'CA', 'Peña', 'N', 'N', 19.61, 21, 23.73, 'TPV'), "
        "('SV', 'T', 42, '2026-03-02', '', 'Contado', 'N', 'N', 7.26, 21, 8.79, 'TPV');"
        "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, ccclipro, ccaja, "
        "tipocobr, numdoc) VALUES ('SV', 'T', 41, 1, '2026-03-02', 23.73, 0, 23.73, 'CA', '570000000', 'E', ''), "
        "('SV', 'T', 42, 1, '2026-03-02', 8.79, 0, 8.79, '', '570000000', 'E', '');"
        "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, ccclipro, ccaja, "
        "fpagotpv, modulo) VALUES "
        "('SV', 'T', 41, 1, 10, 10, '2026-03-02', 'CA', '570000000', 'Efectivo', 'TPV'),"
        "('SV', 'T', 41, 1, 13.73, 13.73, '2026-03-02', 'CA', '572000000', 'Tarjeta', 'TPV'),"
        "('SV', 'T', 42, 1, 8.79, 8.79, '2026-03-02', '', '570000000', 'Efectivo', 'TPV');")));
    ASSERT_EQ(ctx.valorQ(QStringLiteral("SELECT sum(ptspend) FROM vencimientos WHERE seriefac = 'T'")).toDecimal(),
        TDecimal(0));
    GuionPrueba ui;
    auto e = exportador();
    e->cliente2 = QStringLiteral("ZZZZZZZZZ");
    e->cFile = QStringLiteral("Cobros.DAT");
    ASSERT_TRUE(e->ejecutar(TModuloExportaConta::TExporta::Cobros, dir.filePath(QStringLiteral("CobrosA3.log"))))
        << ui.textos().join('|').toStdString();
    auto par = [](const char* cCuenta, const char* cNombre, const char* cRef, const char* cImporte,
                   const char* cCaja) {
        return reg({ { 7, "20260302" }, { 15, "V" }, { 16, cCuenta }, { 28, cNombre }, { 58, "C" }, { 59, cRef },
                   { 100, cImporte }, { 114, "20260302" }, { 122, cCaja }, { 136, "01" } })
            + reg({ { 7, "20260302" }, { 15, "V" }, { 59, "ME" }, { 61, "20260302" }, { 69, "A" }, { 70, "C" } });
    };
    const QByteArray esperado = par("430000012", "Peña € Ñandú, S.L. con nombre ", "T /41", "+0000000010.00",
                                    "570000000")
        + par("430000012", "Peña € Ñandú, S.L. con nombre ", "T /41", "+0000000013.73", "572000000")
        + par("430000000", "Contado", "T /42", "+0000000008.79", "570000000");
    const QByteArray escrito = LEERFICHERO(dir.filePath(QStringLiteral("Cobros.DAT")));
    EXPECT_EQ(lineas(escrito), lineas(esperado));
    // What the file collects is what the tickets were worth.
    EXPECT_EQ(escrito.count("\r\n"), 6);
}

// With no folder chosen the file goes to the data folder, never to the
// folder the program was started from.
TEST_F(ExportaA3Test, SinCarpetaEscribeEnLaCarpetaDeDatos)
{
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    struct Casa {
        QByteArray cAntes = qgetenv("VANTORA_HOME");
        explicit Casa(const QString& c) { qputenv("VANTORA_HOME", c.toUtf8()); }
        ~Casa() { qputenv("VANTORA_HOME", cAntes); }
    } oCasa(casa.path());
    const QString cAntes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    GuionPrueba ui;
    auto e = exportador();
    e->cPath.clear();
    e->cFile = QStringLiteral("Ventas.DAT");
    const bool lOk = e->ejecutar(TModuloExportaConta::TExporta::Ventas, dir.filePath(QStringLiteral("VentasA3.log")));
    QDir::setCurrent(cAntes);
    ASSERT_TRUE(lOk) << ui.textos().join('|').toStdString();
    EXPECT_EQ(e->rutaFichero(), QDir(casa.path()).filePath(QStringLiteral("Ventas.DAT")));
    EXPECT_TRUE(QFile::exists(casa.filePath(QStringLiteral("Ventas.DAT"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Ventas.DAT"))));
}
