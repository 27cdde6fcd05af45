// The starter layouts of the master data (families, tariffs, customers'
// and suppliers' postal data, composite articles, article labels) print
// their rows: the PDF's text read back by pdftotext, the label's barcode by
// zbarimg.
#include "MaestrosPrueba.h"

#include "reports/ApoyoInformes.h"
#include "reports/TDisenoInforme.h"
#include "reports/TEntornoInformes.h"
#include "reports/TInformeSQL.h"
#include "shell/TDatosemp.h"
#include "reports/TLL.h"
#include "reports/TMotorInforme.h"
#include "reports/forms/TBackendInformesQt.h"
#include "reports/forms/TPintorInforme.h"

#include <QProcess>
#include <QTemporaryDir>
#include "RutasPrueba.h"

namespace {

// Runs the program and returns its standard output decoded as UTF-8; standard error is discarded,
// and a program that fails to start or takes more than 60 seconds gives an empty string, which
// makes every later `contains` check fail.
QString salidaDe(const QString& cPrograma, const QStringList& aArgs)
{
    QProcess p;
    p.start(cPrograma, aArgs);
    return p.waitForFinished(60000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// Prints the rows with the layout into a PDF (lists) or PNG pages (labels); the file.
QString imprimir(const QString& cLayout, const TMarrayDataSet& oDatos, const QString& cDestino, bool lEtiquetas)
{
    QString cError;
    auto diseno = TDisenoInforme::leerFichero(cLayout, &cError);
    // Labels go to PNG pages through SALIDAIMAGEN and lists to one PDF. Either constructor may
    // fail and leave its reason in cError.
    auto salida = lEtiquetas ? SALIDAIMAGEN(cDestino, QStringLiteral("PNG"), 300, 100, &cError)
                             : SALIDAPDF(cDestino, QStringLiteral("prueba"), &cError);
    // A missing layout or output is reported together with the error text, and the empty path
    // returned makes the caller's checks fail instead of crashing.
    EXPECT_TRUE(diseno && salida) << cError.toStdString();
    if (!diseno || !salida)
        return QString();
    // The engine takes its own shared copy of the design read from the file.
    TMotorInforme m(std::make_shared<const TDisenoInforme>(*diseno));
    TMedidorQt medidor;
    m.empezar(salida.get(), &medidor);
    // The data set is copied because the parameter is const and `gotop`/`skip` move its cursor.
    TMarrayDataSet o = oDatos;
    o.gotop();
    // A list prints once through `imprimir()` before any row. A label has nothing to print ahead,
    // so it starts from 0.
    int r = lEtiquetas ? 0 : m.imprimir();
    // Any nonzero result other than a full page ends the loop, and the rows left are not printed.
    while (r == 0 && !o.Eof()) {
        // Each column becomes an engine variable named from the data set and the column. Its value
        // is converted by the column's type as the report runner does, so dates and decimals
        // format as in real use.
        for (const TMdataSetField& f : o.aFields())
            m.definir(TLL::nombreVariable(o.cName(), f.cName),
                      TLL::valorDesdeMotor(TLL::valorMotor(o.fieldGet(f.nIndex), f.cType)));
        // Each label row prints a whole label with `imprimir(name)`. Each list row prints only its
        // fields, with `imprimirCampos`.
        r = lEtiquetas ? m.imprimir(o.cName()) : m.imprimirCampos(o.cName());
        // On a full page, `imprimir()` opens the next page and the same row's fields are printed
        // again. This repeats until they fit or a real error comes back.
        while (r == TMotorInforme::PAGINA_LLENA) {
            r = m.imprimir();
            if (r == 0)
                r = m.imprimirCampos(o.cName());
        }
        o.skip();
    }
    // `finCampos` closes the rows only for lists that reached the end without error.
    if (r == 0 && !lEtiquetas)
        r = m.finCampos();
    // `terminar` is called even after an error, so the output file is closed before the path is
    // returned.
    EXPECT_EQ(m.terminar(), 0);
    EXPECT_EQ(r, 0);
    // For labels the path of the first page image is returned, named by FICHEROPAGINA from the
    // destination.
    return lEtiquetas ? FICHEROPAGINA(cDestino, 1) : cDestino;
}

QString layout(const char* c)
{
    // Layouts are read from the source tree, so the test checks the files that ship, not a copy.
    return (rutas::fuentes() + QStringLiteral("/resources/layouts/")) + QString::fromUtf8(c);
}

} // namespace

TEST(InformesMaestros, LosFormatosInicialesImprimenSusFilas)
{
    QTemporaryDir dir;
    struct Caso {
        const char* cLayout;
        TMarrayDataSet oDatos;
        QStringList aTextos;
    };
    // Each case gives a layout, its rows with column names, and texts that must appear in the PDF.
    // Amounts are expected with the decimal comma, e.g. DEC("12.5") as "12,50".
    const QList<Caso> aCasos{
        {"familias_Familias.lst",
         TMarrayDataSet(QStringLiteral("oMemQuery"),
                        {TFila{TValor("01"), TValor("Carnes"), TValor(""), TValor(""), TValor(""), TValor("Frescas")},
                         TFila{TValor("0102"), TValor("Carnes"), TValor("Cerdo ibérico"), TValor(""), TValor(""), TValor("")}},
                        {"familia", "familia1", "familia2", "familia3", "familia4", "comenta"}),
         {QStringLiteral("Cerdo ibérico"), QStringLiteral("Frescas"), QStringLiteral("Familias:")}},
        {"tarifas_Tarifas de precios.lst",
         TMarrayDataSet(QStringLiteral("oMemQuery"),
                        {TFila{TValor("01"), TValor("00001"), TValor("Jamón"), TValor(DEC("10")), TValor("S"), TValor(DEC("12.5")),
                               TValor(DEC("12")), TValor(DEC("11.75"))}},
                        {"familia", "codart", "descart", "iva", "ivainc", "pvp1", "pvp2", "pvp3"}),
         {QStringLiteral("Jamón"), QStringLiteral("12,50"), QStringLiteral("11,75")}},
        {"clipost_Datos postales de clientes.lst",
         TMarrayDataSet(QStringLiteral("oMemQuery"),
                        {TFila{TValor("00001"), TValor("Bar O'Neill"), TValor("Calle Mayor 1"), TValor("28001"), TValor("Madrid"),
                               TValor("Madrid"), TValor("B12345674"), TValor("600000001")}},
                        {"codigoc", "rsocialc", "direccic", "cpostalc", "poblacic", "provincc", "cifc", "tfno1c"}),
         {QStringLiteral("Bar O'Neill"), QStringLiteral("B12345674"), QStringLiteral("Madrid (Madrid)")}},
        {"propost_Datos postales de proveedores.lst",
         TMarrayDataSet(QStringLiteral("oMemQuery"),
                        {TFila{TValor("00001"), TValor("Harinas del Sur"), TValor("Polígono 4"), TValor("41001"), TValor("Sevilla"),
                               TValor("Sevilla"), TValor("A12345674"), TValor("955000000")}},
                        {"codigop", "rsocialp", "direccip", "cpostalp", "poblacip", "provincp", "cifp", "tfno1p"}),
         {QStringLiteral("Harinas del Sur"), QStringLiteral("Sevilla (Sevilla)")}},
        {"invalm_Documento de movimiento entre almacenes.lst",
         TMarrayDataSet(QStringLiteral("oMemQuery"),
                        {TFila{TValor(DEC("12")), TValor(QDate(2026, 3, 10)), TValor("01"), TValor("Tienda"), TValor(DEC("2")),
                               TValor("00001"), TValor("Lomo embuchado"), TValor(DEC("3.5")), TValor(DEC("0")), TValor("L-77"),
                               TValor(QDate(2026, 5, 1)), TValor("02"), TValor("Obrador")}},
                        {"numparte", "fecha", "alm", "nombre", "lineaparte", "codart", "concepto", "cantidad", "unidades",
                         "numlotei", "fcaduca", "almdestino", "nombredestino"}),
         {QStringLiteral("Movimiento Nº 12"), QStringLiteral("Lomo embuchado"), QStringLiteral("3,500"),
          QStringLiteral("L-77"), QStringLiteral("02 Obrador")}},
        // Two composite articles: each with its recipe lines and its totals.
        {"escanda_Detalle articulos compuestos.lst",
         TMarrayDataSet(QStringLiteral("oMemQuery"),
                        {TFila{TValor("HAMB"), TValor("Hamburguesa"), TValor(DEC("10")), TValor(DEC("1")), TValor("CARNE"),
                               TValor("Carne picada"), TValor(DEC("6")), TValor(DEC("60")), TValor(DEC("4.5")),
                               TValor(DEC("27"))},
                         TFila{TValor("HAMB"), TValor("Hamburguesa"), TValor(DEC("10")), TValor(DEC("2")), TValor("PAN"),
                               TValor("Pan rallado"), TValor(DEC("4")), TValor(DEC("40")), TValor(DEC("1.25")),
                               TValor(DEC("5"))},
                         TFila{TValor("SALCH"), TValor("Salchicha"), TValor(DEC("5")), TValor(DEC("1")), TValor("CARNE"),
                               TValor("Carne picada"), TValor(DEC("5")), TValor(DEC("100")), TValor(DEC("4.5")),
                               TValor(DEC("22.5"))}},
                        {"escanda", "descescanda", "tkilos", "linea", "codart", "descart", "cantidad", "compone",
                         "precio", "tlinea"}),
         {QStringLiteral("Detalle artículos compuestos"), QStringLiteral("Compuesto: HAMB - Hamburguesa"),
          QStringLiteral("Pan rallado"), QStringLiteral("Total HAMB"), QStringLiteral("10,000"),
          QStringLiteral("32,00"), QStringLiteral("Compuesto: SALCH - Salchicha"), QStringLiteral("22,50")}},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cLayout);
        // Every case writes the same `s.pdf`, overwriting the previous one before it is read.
        const QString cPdf = imprimir(layout(c.cLayout), c.oDatos, dir.filePath(QStringLiteral("s.pdf")), false);
        // `-layout` keeps each printed line together, so joined fields such as "Madrid (Madrid)"
        // can be matched. The "-" sends the text to standard output.
        const QString cTexto = salidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
        // On a miss, the whole extracted text is printed so the layout's output can be seen.
        for (const QString& t : c.aTextos)
            EXPECT_TRUE(cTexto.contains(t)) << t.toStdString() << "\n" << cTexto.toStdString();
    }
    // The article label: its main barcode, or its code when it has none.
    const TMarrayDataSet oEtiq(QStringLiteral("oMemQuery"),
                               {TFila{TValor("00001"), TValor("Pan"), TValor(DEC("1.2")), TValor("8410000000016")}},
                               {"codart", "descart", "pvp1", "codart2"});
    const QString cPng = imprimir(layout("etiart_Etiquetas de articulos.lbl"), oEtiq, dir.filePath(QStringLiteral("e.png")), true);
    // `-q --raw` makes zbarimg print only the decoded data, and the trailing newline is trimmed.
    // The expected value is the row's `codart2`, not its `codart`.
    EXPECT_EQ(salidaDe(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), cPng}).trimmed(),
              QStringLiteral("8410000000016"));
}

// The article labels of the menu ("Etiquetas de artículos": "etiart", and
// "etiartbal" "Etiqueta de articulo" for scale shops) through the report
// runner, printed to the PDF printer as a user does: each label's barcode,
// read back by zbarimg from the page at 300 dpi, is the article's barcode
// when it has one and its code otherwise.
TEST_F(MaestrosPG, EtiquetasDeArticuloConSuCodigoDeBarras)
{
    TEntornoPrueba e;
    // The report environment is global: it is replaced here and reset again at the end, so it does
    // not leak into later tests.
    TEntornoInformes& r = ENTORNOINFORMES();
    r = TEntornoInformes();
    r.oConfig = p.oZorvConexion.get();
    r.oEmpresa = p.oMySQL.get();
    p.oDatosEmp = std::make_unique<TDatosemp>();
    // The company data are loaded from the test database before any report runs, and the test
    // stops if they cannot be.
    ASSERT_TRUE(p.oDatosEmp->Load(p.oMySQL.get()));
    // One article has a barcode and the other an empty `codart2`, so both branches of the label
    // appear on one page.
    ejecutar(QStringLiteral("INSERT INTO articu (codart, descart, pvp1, codart2) VALUES "
                            "('00001', 'Pan', 1.2, '8410000000016'), ('00002', 'Sal', 0.8, '')"));
    // Both starter label layouts are stored in `informes` as labels with their titles, as the menu
    // finds them.
    for (const auto& [cNombre, cTitulo] :
         {std::pair{"etiart", "Etiquetas de articulos"}, std::pair{"etiartbal", "Etiqueta de articulo"}}) {
        QFile f(DISENOSINICIALES(QString::fromLatin1(cNombre) + u'_' + QString::fromLatin1(cTitulo) + QStringLiteral(".lbl")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        ASSERT_TRUE(p.oZorvConexion->exec(
            QStringLiteral("INSERT INTO informes (nombre, letiqueta, titulo, informe) VALUES ($1, true, $2, $3)"),
            {TValor(QString::fromLatin1(cNombre)), TValor(QString::fromLatin1(cTitulo)), TValor(f.readAll())}));
    }
    for (const char* cNombre : {"etiart", "etiartbal"}) {
        SCOPED_TRACE(cNombre);
        const QString cPdf = e.ruta(QString::fromLatin1(cNombre) + QStringLiteral(".pdf"));
        // The print dialog is answered as a user would: print to the PDF printer. The file answer
        // then gives the PDF's path.
        ui.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
            d[QStringLiteral("accion")] = QStringLiteral("imprimir");
            d[QStringLiteral("impresora")] = IMPRESORA_PDF;
            return 1;
        });
        ui.responderFichero(cPdf);
        // The first-label dialog is accepted as shown.
        ui.responderDialogo(TLL::DIALOGO_PRIMERA_ETIQUETA, [](QVariantMap&) { return 1; });
        // Messages seen so far are cleared, so the check below only covers this run.
        ui.olvidar();
        // The report gets three numbered parameters: the two article codes and the decimal 1.
        TInformeSQL o(QString::fromLatin1(cNombre), nullptr,
                      {{1, TValor(QStringLiteral("00001"))}, {2, TValor(QStringLiteral("00002"))}, {3, TValor(TDecimal(1))}});
        o.run();
        // A message mentioning "Código de barras" would mean a label's barcode could not be drawn.
        // All texts seen are printed on failure.
        EXPECT_FALSE(ui.vio(QStringLiteral("Código de barras"))) << ui.textos().join(u'|').toStdString();
        const QString cPng = e.ruta(QString::fromLatin1(cNombre));
        // With `-singlefile`, pdftoppm renders only the first page, at 300 dpi, to the given root
        // plus ".png".
        salidaDe(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), cPdf, cPng});
        // zbarimg prints one line per barcode found. The lines are sorted because their order on
        // the page is not checked.
        QStringList aLeidos = salidaDe(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                                  cPng + QStringLiteral(".png")})
                                  .split(u'\n', Qt::SkipEmptyParts);
        aLeidos.sort();
        // Article 00001 gives its barcode and 00002, having none, gives its code.
        EXPECT_EQ(aLeidos, (QStringList{QStringLiteral("00002"), QStringLiteral("8410000000016")}));
    }
    // The global environment is reset so later tests start from a default one.
    r = TEntornoInformes();
}
