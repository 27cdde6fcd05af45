// The supplier's article file ("*.eur"): fixed columns in Windows-1252, the
// articles known by their supplier code take the new cost, the others are
// created in the chosen family; a malformed line or a database error leaves
// every article as it was.
#include "MaestrosPrueba.h"
#include "PantallasPrueba.h"

#include "base/TCodec1252.h"
#include "masterdata/TImportArticuTxt.h"
#include "masterdata/forms/TFormImportArticuTxt.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// One line of the file as the supplier writes it: columns 1-31 unused,
// description 32-66, code 67-81, two amounts 82-99, cost 100-108, VAT 109-110.
QString lineaEur(const QString& cDesc, const QString& cCodigo, const QString& cCoste, const QString& cIva = "3")
{
    return QString(31, u'x') + cDesc.leftJustified(35, u' ', true) + cCodigo.rightJustified(15, u'0', true) +
           QString("1,00").rightJustified(9) + QString("2,00").rightJustified(9) + cCoste.rightJustified(9) +
           cIva.leftJustified(2);
}

QString fichero(const QTemporaryDir& d, const QString& cNombre, const QStringList& aLineas)
{
    const QString c = d.filePath(cNombre);
    QFile f(c);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(A1252(aLineas.join("\r\n") + "\r\n"));
    return c;
}

class ImportEur : public MaestrosPG {
protected:
    QTemporaryDir dir;
};

} // namespace

TEST(ImportEurLinea, ColumnasCodigoCosteEIva)
{
    struct Caso {
        QString cLinea;
        bool lOk;
        QString cCodigo;
        TDecimal nCoste;
        TDecimal nIva;
        QString cError;
    };
    const QList<Caso> aCasos{
        {lineaEur("Jamón ibérico", "12345", "12,34567"), true, "12345", DEC("12.3457"), DEC("21"), ""},
        {lineaEur("Queso", "000000000012345", "1.234,5", "1"), true, "12345", DEC("1234.5"), DEC("4"), ""},
        {lineaEur("Vino", "7", "3", "21"), true, "7", DEC("3"), DEC("10"), ""},
        {lineaEur("Agua", "8", "0,5", " 3"), true, "8", DEC("0.5"), DEC("21"), ""},
        {lineaEur("Sal", "9", "0,5", "9"), true, "9", DEC("0.5"), DEC("0"), ""},
        {lineaEur("Pan", "10", "0,5").left(108), true, "10", DEC("0.5"), DEC("0"), ""},
        {lineaEur("Pan", "10", "0,5").left(90), false, "", DEC("0"), DEC("0"), "Línea 4: la línea es demasiado corta"},
        {lineaEur("Pan", "10", "doce"), false, "", DEC("0"), DEC("0"), "Línea 4: el precio de coste no es un número"},
        // A decimal point is not the file's decimal comma: reported, not read as 1250.
        {lineaEur("Pan", "10", "12.50"), false, "", DEC("0"), DEC("0"), "Línea 4: el precio de coste no es un número"},
        // Only a plain amount with the decimal comma: no sign, exponent,
        // misplaced thousands marks or digits of other scripts.
        {lineaEur("Pan", "10", "-5,00"), false, "", DEC("0"), DEC("0"), "Línea 4: el precio de coste no es un número"},
        {lineaEur("Pan", "10", "+5,00"), false, "", DEC("0"), DEC("0"), "Línea 4: el precio de coste no es un número"},
        {lineaEur("Pan", "10", "1.2.3,4"), false, "", DEC("0"), DEC("0"), "Línea 4: el precio de coste no es un número"},
        {lineaEur("Pan", "10", "12.34,5"), false, "", DEC("0"), DEC("0"), "Línea 4: el precio de coste no es un número"},
        {lineaEur("Pan", "10", "1e3"), false, "", DEC("0"), DEC("0"), "Línea 4: el precio de coste no es un número"},
        {lineaEur("Pan", "10", "1,5e3"), false, "", DEC("0"), DEC("0"), "Línea 4: el precio de coste no es un número"},
        {lineaEur("Pan", "10", "1 000,5"), false, "", DEC("0"), DEC("0"), "Línea 4: el precio de coste no es un número"},
        {lineaEur("Pan", "10", "٣,٥"), false, "", DEC("0"), DEC("0"), "Línea 4: el precio de coste no es un número"},
        {lineaEur("Pan", "10", "1.234,567"), true, "10", DEC("1234.567"), DEC("21"), ""},
        {lineaEur("Pan", "10", "12,"), true, "10", DEC("12"), DEC("21"), ""},
        {QString(lineaEur("Pan", "10", "1")).replace(70, 3, "A-B"), false, "", DEC("0"), DEC("0"),
         "Línea 4: el código del proveedor no es numérico"},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cLinea.toStdString());
        TRegArticuTxt r;
        QString cError;
        EXPECT_EQ(LEELINEATXTREC(c.cLinea, 4, r, &cError), c.lOk);
        EXPECT_EQ(cError, c.cError);
        if (!c.lOk)
            continue;
        EXPECT_EQ(r.cCodigo, c.cCodigo);
        EXPECT_EQ(r.nCoste, c.nCoste);
        EXPECT_EQ(r.nIva, c.nIva);
        EXPECT_EQ(r.nLinea, 4);
    }
    TRegArticuTxt r;
    ASSERT_TRUE(LEELINEATXTREC(lineaEur("Jamón ibérico", "1", "1"), 1, r, nullptr));
    EXPECT_EQ(r.cDescripcion, QString("Jamón ibérico").leftJustified(35));
}

// A supplier file saved in UTF-8 (with or without a byte-order mark, as
// editors write them today) keeps its columns: an accent or the mark read
// as Windows-1252 bytes would move every later column, and with amounts
// padded with zeros the wrong code, cost and VAT still look like numbers.
// Every record is read whatever ends its lines.
TEST(ImportEurLinea, CodificacionYFinesDeLineaConservanLosRegistros)
{
    const QString cLinea = QString(31, u'x') + QString("CAÑA DE LOMO Ibérico").leftJustified(35) +
                           "000000000012345" + "000001,00" + "000002,00" + "000005,25" + "3 ";
    const QString cLinea2 = QString(31, u'x') + QString("Sal").leftJustified(35) + "000000000000077" +
                            "000001,00" + "000002,00" + "000000,75" + "1 ";
    QTemporaryDir d;
    struct Caso {
        const char* cNombre;
        QByteArray b;
    };
    const QByteArray cTexto = (cLinea + "\r\n" + cLinea2 + "\r\n").toUtf8();
    // Line endings of every system: old Mac files end their lines with CR alone.
    for (const Caso& c : {Caso{"utf8.eur", cTexto}, Caso{"bom.eur", "\xEF\xBB\xBF" + cTexto},
                          Caso{"1252.eur", A1252(cLinea + "\r\n" + cLinea2 + "\r\n")},
                          Caso{"lf.eur", (cLinea + "\n" + cLinea2).toUtf8()},
                          Caso{"cr.eur", A1252(cLinea + "\r" + cLinea2 + "\r")}}) {
        SCOPED_TRACE(c.cNombre);
        const QString f = d.filePath(c.cNombre);
        QFile x(f);
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        x.write(c.b);
        x.close();
        QStringList aErrores;
        const QList<TRegArticuTxt> a = LOADFILETXTREC(f, &aErrores);
        EXPECT_EQ(aErrores, QStringList());
        ASSERT_EQ(a.size(), 2);
        EXPECT_EQ(a[0].cDescripcion, QString("CAÑA DE LOMO Ibérico").leftJustified(35));
        EXPECT_EQ(a[0].cCodigo, "12345");
        EXPECT_EQ(a[0].nCoste, DEC("5.25"));
        EXPECT_EQ(a[0].nIva, DEC("21"));
        EXPECT_EQ(a[1].cCodigo, "77");
        EXPECT_EQ(a[1].nCoste, DEC("0.75"));
        EXPECT_EQ(a[1].nIva, DEC("4"));
    }
}

TEST_F(ImportEur, ActualizaLosConocidosYCreaLosDemasUnaSolaVez)
{
    // The known one's supplier code kept with trailing blanks: still found and updated.
    ejecutar("INSERT INTO articu (codart, descart, codart2, ultpc, pmp) VALUES ('00001', 'Jamón', '12345  ', 1, 1), "
             "('00003', 'Otro', '', 0, 0)");
    const QString c = fichero(dir, "prov.EUR",
                              {lineaEur("Jamón ibérico", "000000000012345", "12,5"), "",
                               lineaEur("Queso añejo", "777", "3,25", "2")});
    QStringList aErrores;
    const auto aRegs = LOADFILETXTREC(c, &aErrores);
    EXPECT_TRUE(aErrores.isEmpty());
    ASSERT_EQ(aRegs.size(), 2);
    EXPECT_EQ(aRegs[1].nLinea, 3);
    for (int nVez = 1; nVez <= 2; ++nVez) {
        SCOPED_TRACE(nVez);
        TImportArticuTxt oImp(p.oMySQL.get());
        QList<int> aProgreso;
        oImp.bProgreso = [&](int n, int) { aProgreso << n; };
        ASSERT_TRUE(oImp.importar(aRegs, "0101"));
        EXPECT_EQ(oImp.nModificados, nVez == 1 ? 1 : 2);
        EXPECT_EQ(oImp.nNuevos, nVez == 1 ? 1 : 0);
        EXPECT_EQ(aProgreso, (QList<int>{1, 2}));
    }
    EXPECT_EQ(sql("SELECT ultpc || '/' || pmp FROM articu WHERE codart = '00001'"), "12.500000/12.500000");
    // The new one: the first free code after the greatest, with the file's data.
    EXPECT_EQ(sql("SELECT count(*) FROM articu"), "3");
    EXPECT_EQ(sql("SELECT codart || '|' || btrim(descart) || '|' || codart2 || '|' || iva || '|' || ultpc || '|' || "
                  "familia || '|' || controls || ivainc FROM articu WHERE codart2 = '777'"),
              "00004|Queso añejo|777|10.0|3.250000|0101|SS");
    EXPECT_FALSE(LOADFILETXTREC(dir.filePath("no-existe.eur")).size());
}

// A supplier code that comes back in the file: a known article keeps the
// cost of its last line; a new one is created once, by its first line, and
// its later lines change its cost and count as changes.
TEST_F(ImportEur, LineasRepetidasDeUnMismoCodigo)
{
    ejecutar("INSERT INTO articu (codart, descart, codart2, ultpc, pmp) VALUES ('00001', 'Jamón', '12345', 1, 1), "
             "('00002', 'Jamón bis', ' 12345', 1, 1), ('00007', 'Otro', '', 0, 0)");
    const QString c = fichero(dir, "rep.eur",
                              {lineaEur("Jamón A", "12345", "2"), lineaEur("Queso", "777", "3", "1"),
                               lineaEur("Queso otra vez", "777", "4", "2"), lineaEur("Jamón B", "12345", "5"),
                               lineaEur("Pan \"de \\ pueblo\"", "888", "1")});
    TImportArticuTxt oImp(p.oMySQL.get());
    QList<int> aProgreso;
    oImp.bProgreso = [&](int n, int nTotal) {
        EXPECT_EQ(nTotal, 5);
        aProgreso << n;
    };
    ASSERT_TRUE(oImp.importar(LOADFILETXTREC(c), "01"));
    EXPECT_EQ(aProgreso, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(oImp.nNuevos, 2);
    EXPECT_EQ(oImp.nModificados, 3);
    EXPECT_EQ(sql("SELECT string_agg(codart || ':' || ultpc || '/' || pmp, ' ' ORDER BY codart) FROM articu "
                  "WHERE btrim(codart2) = '12345'"),
              "00001:5.000000/5.000000 00002:5.000000/5.000000");
    // The new ones take the free codes after the greatest, in the order of the file.
    EXPECT_EQ(sql("SELECT string_agg(codart || '|' || btrim(descart) || '|' || iva || '|' || ultpc || '|' || pmp, ' ' "
                  "ORDER BY id) FROM articu WHERE codart2 IN ('777', '888')"),
              "00008|Queso|4.0|4.000000|4.000000 00009|Pan \"de \\ pueblo\"|21.0|1.000000|1.000000");
}

TEST_F(ImportEur, UnErrorDejaLosArticulosComoEstaban)
{
    ejecutar("INSERT INTO articu (codart, descart, codart2, ultpc, pmp) VALUES ('00001', 'Jamón', '12345', 1, 1)");
    const QString c =
        fichero(dir, "prov.eur", {lineaEur("Jamón ibérico", "12345", "12,5"), lineaEur("Nuevo", "55", "3")});
    // A family longer than its column makes the insert of the second line fail.
    TImportArticuTxt oImp(p.oMySQL.get());
    EXPECT_FALSE(oImp.importar(LOADFILETXTREC(c), "FAMILIA-DEMASIADO-LARGA"));
    EXPECT_EQ(oImp.nModificados, 1);
    EXPECT_EQ(sql("SELECT ultpc FROM articu WHERE codart = '00001'"), "1.000000");
    EXPECT_EQ(sql("SELECT count(*) FROM articu"), "1");
}

TEST_F(ImportEur, LaPantallaRechazaUnFicheroConLineasMalas)
{
    ejecutar("INSERT INTO articu (codart, descart, codart2, ultpc) VALUES ('00001', 'Jamón', '12345', 1)");
    const QString cMalo = fichero(dir, "malo.eur",
                                  {lineaEur("Jamón", "12345", "2"), lineaEur("Corta", "1", "1").left(50),
                                   lineaEur("Mala", "2", "x,y")});
    TFormImportArticuTxt f(p.oMySQL.get());
    EXPECT_FALSE(f.Button1Click());
    EXPECT_TRUE(ui.vio(MSG_CARGUE_FICHERO));
    f.oFichero->setText(cMalo);
    EXPECT_FALSE(f.Button1Click());
    EXPECT_TRUE(ui.vio(MSG_ELIJA_FAMILIA));
    f.oFamilia->setText("01");
    ui.olvidar();
    EXPECT_FALSE(f.Button1Click());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_TRUE(ui.vistos()[0].texto.contains("Línea 2: la línea es demasiado corta"));
    EXPECT_TRUE(ui.vistos()[0].texto.contains("Línea 3: el precio de coste no es un número"));
    EXPECT_EQ(sql("SELECT ultpc FROM articu WHERE codart = '00001'"), "1.000000");
    EXPECT_TRUE(f.oBtnImportar->isEnabled());
    CAPTURAR(f, "TFormImportArticuTxt");
}

TEST_F(ImportEur, VeinteMilLineas)
{
    QStringList a;
    for (int i = 1; i <= 20000; ++i)
        a << lineaEur(QString("Artículo %1").arg(i), QString::number(100000 + i), QString("%1,25").arg(i % 97));
    const QString c = fichero(dir, "grande.eur", a);
    TFormImportArticuTxt f(p.oMySQL.get());
    f.oFichero->setText(c);
    f.oFamilia->setText("01");
    EXPECT_TRUE(f.Button1Click());
    EXPECT_TRUE(ui.vio(MSG_IMPORTADO.arg(20000).arg(0)));
    EXPECT_EQ(sql("SELECT count(*) FROM articu"), "20000");
    EXPECT_EQ(sql("SELECT count(DISTINCT codart) FROM articu"), "20000");
    EXPECT_EQ(sql("SELECT max(codart) FROM articu"), "20000");
    EXPECT_EQ(sql("SELECT ultpc FROM articu WHERE codart2 = '119999'"), QString("%1.250000").arg(19999 % 97));
}
