// What the drawing side produces, read back by outside tools: the text of a
// PDF (pdftotext), its pages (pdfinfo), the pixels of a picture export
// (QImage) and the barcodes on a label (zbarimg).
#include "ApoyoInformes.h"

#include "GuionPrueba.h"
#include "reports/TImprimirConsulta.h"
#include "reports/TLL.h"
#include "reports/forms/TFormDisenoInforme.h"
#include "ui/TRtf.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Prints oDatos with the layout into one destination through a job, the way
// the runner does; the job's result.
int imprimir(const QString& cLayout, const TMarrayDataSet& oDatos, const TDestinoInforme& d, bool lEtiquetas = false)
{
    // The destination's type picks the output: PDF takes a file and a title, and a picture export
    // also takes the format and the resolution.
    QString cError;
    auto salida = d.tipo == TDestinoInforme::Tipo::Pdf ? SALIDAPDF(d.cFichero, d.cTitulo, &cError)
                                                        : SALIDAIMAGEN(d.cFichero, d.cFormato, d.nResolucion, 100, &cError);
    // EXPECT rather than ASSERT, because gtest allows ASSERT only in functions returning void; a
    // failure is recorded and -1 is returned just below.
    EXPECT_TRUE(salida) << cError.toStdString();
    auto diseno = TDisenoInforme::leerFichero(cLayout, &cError);
    EXPECT_TRUE(diseno.has_value()) << cError.toStdString();
    if (!salida || !diseno)
        return -1;
    // The engine gets its own shared, const copy of the design that was read.
    TMotorInforme m(std::make_shared<const TDisenoInforme>(*diseno));
    TMedidorQt medidor;
    // empezar ties the engine to the output and to a Qt measurer, and it comes before any definir
    // or imprimir call.
    m.empezar(salida.get(), &medidor);
    TLL oLL; // for its naming and typing of fields
    // A copy, since oDatos is const and has to be moved through; gotop rewinds it to the first
    // record.
    TMarrayDataSet o = oDatos;
    o.gotop();
    // A list starts by printing the page head through imprimir(). For labels r starts at 0 and
    // each record prints its own label below.
    int r = lEtiquetas ? 0 : m.imprimir();
    while (r == 0 && !o.Eof()) {
        // Every field of the current record becomes an engine variable, named by TLL from the
        // dataset name and the field name, with its value converted by the field's type.
        for (const TMdataSetField& f : o.aFields())
            m.definir(TLL::nombreVariable(o.cName(), f.cName), TLL::valorDesdeMotor(TLL::valorMotor(o.fieldGet(f.nIndex), f.cType)));
        r = lEtiquetas ? m.imprimir(o.cName()) : m.imprimirCampos(o.cName());
        // When the row does not fit, imprimir() opens a new page and the same record's fields are
        // printed again; this repeats while the page stays full, and the record is skipped only
        // once it is printed.
        while (r == TMotorInforme::PAGINA_LLENA) {
            r = m.imprimir();
            if (r == 0)
                r = m.imprimirCampos(o.cName());
        }
        o.skip();
    }
    // The table is closed only for lists and only when nothing has failed.
    if (r == 0 && !lEtiquetas)
        r = m.finCampos();
    // terminar runs even after an error so the output gets closed; the printing error, if any, is
    // returned ahead of terminar's.
    const int f = m.terminar();
    return r != 0 ? r : f;
}

// n rows with a code padded to five digits (row 7 gives "MARCA00007X"), a description and a price
// of i/4 (row 500 gives 125).
TMarrayDataSet lineas(int n)
{
    QList<TFila> a;
    for (int i = 1; i <= n; ++i)
        a << TFila{TValor(QStringLiteral("MARCA%1X").arg(i, 5, 10, QChar(u'0'))), TValor(QStringLiteral("Descripción de la línea %1").arg(i)),
                   TValor(TDecimal(i) / TDecimal(4))};
    return TMarrayDataSet(QStringLiteral("oMemQuery"), a, {QStringLiteral("codart"), QStringLiteral("descart"), QStringLiteral("pvp1")});
}

} // namespace

TEST(TSalidasInforme, ListaDe500LineasEnPdfCadaLineaUnaVez)
{
    TEntornoPrueba e;
    // A list with a page head holding a fixed title, a line band with code, description and
    // formatted price, and a page foot with the page number.
    const QString cLayout = ESCRIBIRDISENO(
        e.ruta(QStringLiteral("l.lst")),
        QStringLiteral("[Informe]\nFormato=vantora-informe 1\nTipo=lista\nPapel=A4\n"
                       "[Banda CabeceraPagina]\nAlto=10\nTexto=pos=0,0,100,6 fuente=\"Arial,12,negrita\" valor=\"'Listado de prueba'\"\n"
                       "[Banda Linea]\nAlto=5\nTexto=pos=0,0,40,5 valor=\"OMEMQUERY.codart\"\n"
                       "Texto=pos=42,0,100,5 valor=\"OMEMQUERY.descart\"\n"
                       "Texto=pos=150,0,30,5 alin=der valor=\"TRANSFORM(OMEMQUERY.pvp1, '@E 999,999.99')\"\n"
                       "[Banda PiePagina]\nAlto=6\nTexto=pos=0,0,190,5 alin=cen valor=\"'Página ' + STR(PAGINA(), 3)\"\n"));
    const QString cPdf = e.ruta(QStringLiteral("lista.pdf"));
    TDestinoInforme d;
    d.tipo = TDestinoInforme::Tipo::Pdf;
    d.cFichero = cPdf;
    ASSERT_EQ(imprimir(cLayout, lineas(500), d), 0);

    const QString cTexto = PDFTEXTO(cPdf);
    ASSERT_FALSE(cTexto.isEmpty()) << "pdftotext";
    // Codes are collected in the order they appear in the text.
    static const QRegularExpression re(QStringLiteral("MARCA(\\d{5})X"));
    QList<int> aVistos;
    auto it = re.globalMatch(cTexto);
    while (it.hasNext())
        aVistos << it.next().captured(1).toInt();
    // Exactly 500 codes in order 1 to 500 means no row is lost or repeated at a page break.
    ASSERT_EQ(aVistos.size(), 500);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(aVistos.at(i), i + 1);
    // The last price, 500/4 = 125, printed with the '@E' picture.
    EXPECT_TRUE(cTexto.contains(QStringLiteral("125,00")));
    const QString cInfo = PDFINFO(cPdf);
    static const QRegularExpression rePaginas(QStringLiteral("Pages:\\s+(\\d+)"));
    // The page count is read from pdfinfo's "Pages:" line.
    const int nPaginas = rePaginas.match(cInfo).captured(1).toInt();
    EXPECT_GE(nPaginas, 9);
    // The page-head title appears once on each page.
    EXPECT_EQ(cTexto.count(QStringLiteral("Listado de prueba")), nPaginas);
    // The foot of the last page shows the page count.
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Página %1").arg(nPaginas))) << cTexto.right(300).toStdString();
}

TEST(TSalidasInforme, TicketEnRolloDe80mm)
{
    TEntornoPrueba e;
    QList<TFila> a;
    // 40 rows that share the header fields and differ only in the line number and its concept.
    for (int i = 1; i <= 40; ++i)
        a << TFila{TValor(QStringLiteral("T")), TValor(7), TValor(QDate(2024, 1, 5)), TValor(QStringLiteral("10:30")),
                   TValor(TDecimal(40)), TValor(TDecimal(40)), TValor(TDecimal(50)), TValor(TDecimal(10)), TValor(i),
                   TValor(TDecimal(1)),
                   TValor(QStringLiteral("ARTÍCULO %1 con un nombre largo que ocupa dos renglones en el ticket").arg(i)),
                   TValor(TDecimal(1))};
    const TMarrayDataSet o(QStringLiteral("oMemQuery"), a,
                           {QStringLiteral("seriefac"), QStringLiteral("numfac"), QStringLiteral("ffaccl"), QStringLiteral("hora"),
                            QStringLiteral("netofcli"), QStringLiteral("tfaccl"), QStringLiteral("cobrado"), QStringLiteral("cambio"), QStringLiteral("linea"),
                            QStringLiteral("cantidad"), QStringLiteral("concepto"), QStringLiteral("tlineaii")});
    QString cAnterior;
    // Run with 5 rows and then with 40 rows to compare the ticket's length.
    for (int n : {5, 40}) {
        TMarrayDataSet oParte = o;
        // Deleting the last record over and over leaves the first n rows.
        while (oParte.RecCount() > n)
            oParte.Delete(oParte.RecCount());
        const QString cPdf = e.ruta(QStringLiteral("ticket%1.pdf").arg(n));
        TDestinoInforme d;
        d.tipo = TDestinoInforme::Tipo::Pdf;
        d.cFichero = cPdf;
        ASSERT_EQ(imprimir(DISENOSINICIALES(QStringLiteral("ticket_Ticket.lst")), oParte, d), 0);
        const QString cInfo = PDFINFO(cPdf);
        // The whole ticket, however long, is one page.
        EXPECT_TRUE(cInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << cInfo.toStdString();
        static const QRegularExpression reTam(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        const auto m = reTam.match(cInfo);
        ASSERT_TRUE(m.hasMatch()) << cInfo.toStdString();
        // 80 mm is 80 / 25.4 × 72 ≈ 226.8 points.
        EXPECT_NEAR(m.captured(1).toDouble(), 80 / 25.4 * 72, 1.0); // 80 mm wide
        // The height is turned from points back to millimetres.
        const double nAlto = m.captured(2).toDouble() * 25.4 / 72;
        // The head (company, ticket, column titles: 35 mm) and the foot (VAT
        // heading, total, footers: 40 mm); each wrapping line takes a few
        // rows of about 3.3 mm.
        EXPECT_GT(nAlto, 35 + 40 + n * 6.0) << n;
        EXPECT_LT(nAlto, 35 + 40 + n * 16.0 + 20) << n;
        EXPECT_GT(nAlto, cAnterior.toDouble()) << n; // longer with more lines
        cAnterior = QString::number(nAlto);
        const QString cTexto = PDFTEXTO(cPdf);
        // The trailing space keeps the number from matching as the start of a longer one.
        EXPECT_TRUE(cTexto.contains(QStringLiteral("ARTÍCULO %1 ").arg(n))) << n;
        EXPECT_TRUE(cTexto.contains(QStringLiteral("TOTAL")));
        EXPECT_TRUE(cTexto.contains(QStringLiteral("40,00")));
    }
}

TEST(TSalidasInforme, ImagenSilenciosaConFilasBlancasPuras)
{
    TEntornoPrueba e;
    // A 60 mm roll with a 20 mm bottom margin; each line is a bold code with a thin black rule
    // under it.
    const QString cLayout = ESCRIBIRDISENO(
        e.ruta(QStringLiteral("z.lst")),
        QStringLiteral("[Informe]\nFormato=vantora-informe 1\nTipo=lista\nPapel=rollo 60\nMargenes=3,3,3,20\n"
                       "[Banda Linea]\nAlto=6\nTexto=pos=0,0,54,5 fuente=\"DejaVu Sans,10,negrita\" valor=\"OMEMQUERY.codart\"\n"
                       "Caja=pos=0,5.5,54,0.3 grosor=0 relleno=#000000\n"));
    // The same layout is exported in three picture formats.
    for (const char* cFormato : {"BMP", "PNG", "JPEG"}) {
        const QString cExt = QString::fromLatin1(cFormato).toLower();
        const QString cFichero = e.ruta(QStringLiteral("impreso.") + cExt);
        TDestinoInforme d;
        d.tipo = TDestinoInforme::Tipo::Imagen;
        d.cFichero = cFichero;
        d.cFormato = QString::fromLatin1(cFormato);
        d.nResolucion = 203;
        ASSERT_EQ(imprimir(cLayout, lineas(4), d), 0) << cFormato;
        QImage img(cFichero);
        ASSERT_FALSE(img.isNull()) << cFormato;
        // 60 / 25.4 × 203 ≈ 479.5 pixels wide.
        EXPECT_NEAR(img.width(), 60 / 25.4 * 203, 1.5) << cFormato;
        // Dots per metre times 0.0254 gives dots per inch.
        EXPECT_NEAR(img.dotsPerMeterX() * 0.0254, 203, 1) << cFormato;
        // Rows with ink, and below them the bottom margin: rows of pure white.
        auto filaBlanca = [&img](int y) {
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
            return true;
        };
        // The lowest row that holds any pixel other than pure white.
        int nUltimaTinta = -1;
        for (int y = 0; y < img.height(); ++y)
            if (!filaBlanca(y))
                nUltimaTinta = y;
        ASSERT_GT(nUltimaTinta, 0) << cFormato;
        // JPEG is left out because lossy compression leaves pixels near white instead of exact
        // white.
        if (QString::fromLatin1(cFormato) != QLatin1String("JPEG")) { // lossless formats: exact white
            // At least int(15 / 25.4 × 203) = 119 white rows below the last ink, inside the 20 mm
            // margin.
            EXPECT_GE(img.height() - 1 - nUltimaTinta, int(15 / 25.4 * 203)) << cFormato;
            EXPECT_TRUE(filaBlanca(0)) << cFormato;
        }
        if (QString::fromLatin1(cFormato) == QLatin1String("BMP")) {
            QFile f(cFichero);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // In a BMP file, bytes 28 and 29 hold the bits per pixel in little-endian order; 24
            // means RGB with no alpha.
            const QByteArray h = f.read(30);
            EXPECT_EQ(uchar(h.at(28)) | (uchar(h.at(29)) << 8), 24); // bits per pixel in the header
        }
    }
}

TEST(TSalidasInforme, CodigosDeBarrasLeidosConZbarimg)
{
    TEntornoPrueba e;
    // A label per symbology, each its own page at 300 dpi.
    const QString cLayout = ESCRIBIRDISENO(
        e.ruta(QStringLiteral("b.lbl")),
        QStringLiteral("[Informe]\nFormato=vantora-informe 1\nTipo=etiqueta\nPapel=100x70\nMargenes=0,0,0,0\n"
                       "[Etiqueta]\nAncho=100\nAlto=70\n"
                       "[Banda Etiqueta]\n"
                       "Barras=pos=10,10,80,40 si=\"OMEMQUERY.tipo = 'ean13'\" tipo=ean13 valor=\"OMEMQUERY.dato\"\n"
                       "Barras=pos=10,10,80,40 si=\"OMEMQUERY.tipo = 'code128'\" tipo=code128 valor=\"OMEMQUERY.dato\"\n"
                       "Barras=pos=10,10,80,40 si=\"OMEMQUERY.tipo = 'gs1-128'\" tipo=gs1-128 valor=\"OMEMQUERY.dato\"\n"
                       "Barras=pos=25,5,50,50 si=\"OMEMQUERY.tipo = 'qr'\" tipo=qr valor=\"OMEMQUERY.dato\"\n"));
    // Each case gives the type field that picks a barcode object, the data printed, the symbol
    // name zbarimg reports and the text it should decode.
    struct {
        const char* tipo;
        const char* dato;
        const char* simbolo; // zbarimg's name
        const char* leido;
    } const aCasos[] = {
        {"ean13", "842000012345", "EAN-13", "8420000123455"}, // the check digit is added
        {"ean13", "8410000000016", "EAN-13", "8410000000016"},
        {"code128", "LOTE-2024/05 ABC", "CODE-128", "LOTE-2024/05 ABC"},
        {"gs1-128", "(01)08412345678905(10)L123", "CODE-128", "0108412345678905" "10L123"},
        {"qr", "Vantora: etiqueta Ñ 1,50 €", "QR-Code", "Vantora: etiqueta Ñ 1,50 €"},
    };
    // One record per case, so the label layout gives one label, and so one page, per case.
    QList<TFila> a;
    for (const auto& c : aCasos)
        a << TFila{TValor(QString::fromLatin1(c.tipo)), TValor(QString::fromUtf8(c.dato))};
    const TMarrayDataSet o(QStringLiteral("oMemQuery"), a, {QStringLiteral("tipo"), QStringLiteral("dato")});
    const QString cFichero = e.ruta(QStringLiteral("barras.png"));
    TDestinoInforme d;
    d.tipo = TDestinoInforme::Tipo::Imagen;
    d.cFichero = cFichero;
    d.cFormato = QStringLiteral("PNG");
    d.nResolucion = 300;
    ASSERT_EQ(imprimir(cLayout, o, d, true), 0);
    for (int i = 0; i < int(std::size(aCasos)); ++i) {
        // Page i + 1 of the export holds case i.
        const QString cPagina = FICHEROPAGINA(cFichero, i + 1);
        ASSERT_TRUE(QFile::exists(cPagina)) << cPagina.toStdString();
        // zbarimg with -q prints only the decoded result, as "SYMBOL:data".
        const QString cLeido = EJECUTAR(QStringLiteral("zbarimg"), {QStringLiteral("-q"), cPagina}).trimmed();
        // For example "EAN-13:8420000123455".
        QString cEsperado = QString::fromLatin1(aCasos[i].simbolo) + u':' + QString::fromUtf8(aCasos[i].leido);
        // zbar marks the GS1 application identifiers' start in its own ways.
        QString cLimpio = cLeido;
        // The ASCII group separator (0x1D) and the "]C1" prefix are removed before comparing.
        cLimpio.remove(QChar(0x1D)).remove(QStringLiteral("]C1"));
        EXPECT_EQ(cLimpio, cEsperado) << aCasos[i].tipo << " " << aCasos[i].dato;
    }
}

TEST(TSalidasInforme, TextoRtfConSuFormatoOComoTextoPlano)
{
    TEntornoPrueba e;
    // An RTF block keeps its paragraphs; a plain text object shows its words only.
    const QString cRtf = QString::fromLatin1(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\pard\\b Negrita\\b0  y \\cf1 roja\\cf0\\par Segundo p\\'e1rrafo\\par}");
    // Bold and colour are dropped, \par becomes a line break and \'e1 is read as "á".
    EXPECT_EQ(TEXTOPLANORTF(cRtf), QStringLiteral("Negrita y roja\nSegundo párrafo"));
    // The line band draws the field as rich text; the plain text object with si=".F." is never
    // printed, and the table foot prints the same field as plain text.
    const QString cLayout = ESCRIBIRDISENO(
        e.ruta(QStringLiteral("rtf.lst")),
        QStringLiteral("[Informe]\nFormato=vantora-informe 1\nTipo=lista\nPapel=A5\n"
                       "[Banda Linea]\nAlto=5\nRTF=pos=0,0,100,5 ajuste=si valor=\"OMEMQUERY.nota\"\n"
                       "Texto=pos=0,0,100,5 si=\".F.\" valor=\"''\"\n"
                       "[Banda PieTabla]\nAlto=12\nTexto=pos=0,0,100,12 valor=\"OMEMQUERY.nota\"\n"));
    const TMarrayDataSet o(QStringLiteral("oMemQuery"), {TFila{TValor(cRtf)}}, {QStringLiteral("nota")});
    const QString cPdf = e.ruta(QStringLiteral("rtf.pdf"));
    TDestinoInforme d;
    d.tipo = TDestinoInforme::Tipo::Pdf;
    d.cFichero = cPdf;
    ASSERT_EQ(imprimir(cLayout, o, d), 0);
    const QString cTexto = PDFTEXTO(cPdf);
    // Twice: once from the rich-text box and once from the foot's plain text.
    EXPECT_EQ(cTexto.count(QStringLiteral("Negrita y roja")), 2) << cTexto.toStdString();
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Segundo párrafo"))) << cTexto.toStdString();
    // No raw RTF control word leaks into the page.
    EXPECT_FALSE(cTexto.contains(QStringLiteral("rtf1"))) << cTexto.toStdString();
    // The codec of the rich-text boxes reads the same text.
    EXPECT_EQ(RTFATEXTO(cRtf.toLatin1()).trimmed(), QStringLiteral("Negrita y roja\nSegundo párrafo"));
}

TEST(TSalidasInforme, PreviewDelDisenadorConDatosDeMuestra)
{
    QHash<QString, TValor> aValores;
    aValores.insert(QStringLiteral("OMEMQUERY.codart"), TValor(QStringLiteral("A1")));
    QString cError;
    QStringList aAvisos;
    const QImage img = TFormDisenoInforme::vistaPrevia(
        QStringLiteral("[Informe]\nFormato=vantora-informe 1\nTipo=lista\nPapel=A6\n"
                       "[Banda Linea]\nAlto=5\nTexto=pos=0,0,40,5 valor=\"OMEMQUERY.codart\"\nTexto=pos=0,0,40,5 valor=\"OMEMQUERY.nada\"\n"),
        aValores, 50, &cError, &aAvisos);
    ASSERT_FALSE(img.isNull()) << cError.toStdString();
    // A6 is 105 mm wide; at 50 dpi that is about 206.7 pixels.
    EXPECT_NEAR(img.width(), 105 / 25.4 * 50, 1);
    // A field with no sample value gives a warning, not an error, and the image is still drawn.
    EXPECT_TRUE(aAvisos.join(u' ').contains(QStringLiteral("OMEMQUERY.nada")));
    // A design with no Formato line yields a null image and the format error.
    EXPECT_TRUE(TFormDisenoInforme::vistaPrevia(QStringLiteral("[Informe]\nTipo=lista\n"), aValores, 50, &cError).isNull());
    EXPECT_TRUE(cError.contains(TDisenoInforme::ERROR_FORMATO));
}
