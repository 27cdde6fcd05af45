// The job binding: engine names and types of data set fields, labels per
// record, the progress box's cancel, and the print loop of a query's rows.
#include "ApoyoInformes.h"

#include "GuionPrueba.h"
#include "reports/TImprimirConsulta.h"
#include "reports/TLL.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(TLL, NombresYTiposDeLasVariables)
{
    // Each row gives a data set name, a field name and the engine name expected for them. The set
    // name comes out upper-cased and the field lower-cased, joined by a dot. For example,
    // "clientes.dbf" with "Nombre" gives "CLIENTES.nombre". Spaces and digits inside the field
    // name are kept as they are.
    struct {
        const char* set;
        const char* campo;
        const char* nombre;
    } const aNombres[] = {
        {"oMem_Publicas", "RSocial", "OMEM_PUBLICAS.rsocial"},
        {"oMemQuery", "CODART", "OMEMQUERY.codart"},
        {"clientes.dbf", "Nombre", "CLIENTES.nombre"}, // a file extension is dropped
        {"oMem_ADEF", "1_Desde fecha_", "OMEM_ADEF.1_desde fecha_"},
    };
    // The set and field names are handed over as UTF-8 text, so any accents in the names reach
    // nombreVariable unchanged.
    for (const auto& c : aNombres)
        EXPECT_EQ(TLL::nombreVariable(QString::fromUtf8(c.set), QString::fromUtf8(c.campo)), QString::fromUtf8(c.nombre));

    // The RTF text has trailing spaces on purpose. Its row expects them kept and the type to be
    // TIPO_RTF, while plain "C" text of the same letter is trimmed and typed TIPO_TEXTO.
    const QString cRtf = QStringLiteral("{\\rtf1\\ansi Hola }  ");
    // Each row gives a value, its type letter, the engine type and the text form expected. For
    // example, -12.50 gives "-12.5". The date 2024-01-05 gives "2460315" and the null date gives
    // "1e100". Logicals give TRUE or FALSE. "C" and "B" values lose trailing spaces, while a memo
    // keeps them.
    struct {
        TValor v;
        const char* tipo;
        int nTipo;
        QString cValor;
    } const aTipos[] = {
        {TValor(TDecimal::val(QStringLiteral("-12.50"))), "N", TLL::TIPO_NUMERICO, QStringLiteral("-12.5")},
        {TValor(QDate(2024, 1, 5)), "D", TLL::TIPO_FECHA, QStringLiteral("2460315")},
        {TValor(QDate()), "D", TLL::TIPO_FECHA, QStringLiteral("1e100")},
        {TValor(true), "L", TLL::TIPO_LOGICO, QStringLiteral("TRUE")},
        {TValor(false), "L", TLL::TIPO_LOGICO, QStringLiteral("FALSE")},
        {TValor(cRtf), "C", TLL::TIPO_RTF, cRtf},
        {TValor(QStringLiteral("Texto   ")), "C", TLL::TIPO_TEXTO, QStringLiteral("Texto")},
        {TValor::memo(QStringLiteral("Memo  ")), "M", TLL::TIPO_TEXTO, QStringLiteral("Memo  ")},
        {TValor(QByteArray("abc  ")), "B", TLL::TIPO_TEXTO, QStringLiteral("abc")},
    };
    for (const auto& c : aTipos) {
        // The type letter is passed apart from the value, so the same TValor can map differently
        // depending on the letter it is declared with.
        const TValorMotor m = TLL::valorMotor(c.v, QString::fromLatin1(c.tipo));
        // The failure message carries the letter and the expected text, so it shows which row of
        // the table went wrong.
        EXPECT_EQ(m.nTipo, c.nTipo) << c.tipo << " " << c.cValor.toStdString();
        EXPECT_EQ(m.cValor, c.cValor) << c.tipo;
    }
    // What the engine holds: a date is the same date, the empty date empty.
    EXPECT_EQ(TLL::valorDesdeMotor(TLL::valorMotor(TValor(QDate(2024, 1, 5)), QStringLiteral("D"))).toFecha(), QDate(2024, 1, 5));
    // The null date goes out as the placeholder text and must come back as a null QDate, not as a
    // real date.
    EXPECT_TRUE(TLL::valorDesdeMotor(TLL::valorMotor(TValor(QDate()), QStringLiteral("D"))).toFecha().isNull());
    // A decimal such as 0.1 must come back equal to the same TDecimal after the round trip, so the
    // text form cannot lose digits.
    EXPECT_EQ(TLL::valorDesdeMotor(TLL::valorMotor(TValor(TDecimal::val(QStringLiteral("0.1"))), QStringLiteral("N"))).toDecimal(),
              TDecimal::val(QStringLiteral("0.1")));
}

namespace {

// Label layout: a 70 by 37 label in 3 columns and 8 rows on an A4 sheet with no margins. Its only
// band prints OMEMQUERY.codart, so each label's text is the code of the record it came from.
const char* const kEtiqueta = "[Informe]\nFormato=vantora-informe 1\nTipo=etiqueta\nPapel=A4\nMargenes=0,0,0,0\n"
                              "[Etiqueta]\nAncho=70\nAlto=37\nColumnas=3\nFilas=8\n"
                              "[Banda Etiqueta]\nTexto=pos=2,2,60,5 valor=\"OMEMQUERY.codart\"\n";

// Builds an in-memory set named "oMemQuery" with one row per entry of aCopias. The code runs
// "ART1", "ART2" and so on, and netiq is the entry itself. For example, {2, 0, 1} gives ART1/2,
// ART2/0 and ART3/1.
TMarrayDataSet datosEtiquetas(const QList<int>& aCopias)
{
    QList<TFila> a;
    for (int i = 0; i < aCopias.size(); ++i)
        a << TFila{TValor(QStringLiteral("ART%1").arg(i + 1)), TValor(aCopias.at(i))};
    // The field names are lower case here, while the layout refers to OMEMQUERY.codart. The engine
    // naming seen in the first test is what links the two.
    return TMarrayDataSet(QStringLiteral("oMemQuery"), a, {QStringLiteral("codart"), QStringLiteral("netiq")});
}

} // namespace

TEST(TLL, EtiquetasPorRegistro)
{
    // Each case gives the label-count expression, netiq per record, and the label texts expected
    // in print order.
    struct {
        const char* expresion;
        QList<int> aCopias; // NETIQ field of each record
        QStringList esperado;
    } const aCasos[] = {
        {"3", {1}, {"ART1", "ART1", "ART1"}}, // a first record with three labels: three in all
        {"3", {1, 1}, {"ART1", "ART1", "ART1", "ART2", "ART2", "ART2"}},
        {"oMem:netiq", {2, 0, 1}, {"ART1", "ART1", "ART3"}},
        {"oMem:netiq", {0, 2}, {"ART2", "ART2"}}, // a first record with none prints none
        {"OMEMQUERY.netiq + aDef[1]", {1, 0}, {"ART1", "ART1", "ART2"}},
        {"", {1, 1}, {"ART1", "ART2"}},
    };
    // Every case builds a fresh environment and script, so the preview list and the scripted
    // answers never carry over from the case before.
    for (const auto& c : aCasos) {
        TEntornoPrueba e;
        GuionPrueba guion;
        // The layout is written to a temporary path, and the returned path is what Imprimir reads.
        const QString cLayout = ESCRIBIRDISENO(e.ruta(QStringLiteral("eti.lbl")), QString::fromUtf8(kEtiqueta));
        // First label position on the sheet: the first one.
        guion.responderDialogo(TLL::DIALOGO_PRIMERA_ETIQUETA, [](QVariantMap& d) {
            // The dialog asking for the first label position must report 8 rows, taken from Filas
            // in the layout. Answering position 1 starts printing at the first slot.
            EXPECT_EQ(d.value(QStringLiteral("filas")).toInt(), 8);
            d[QStringLiteral("posicion")] = 1;
            return 1;
        });
        TMarrayDataSet oDatos = datosEtiquetas(c.aCopias);
        TFilasMemoria oFilas(oDatos);
        TImprimirConsulta q;
        q.oFilas = &oFilas;
        // Expected cases: "3" prints three copies of every record, and "oMem:netiq" uses the
        // field, so 0 skips a record. With aDef = {1}, "OMEMQUERY.netiq + aDef[1]" gives 1+1=2
        // copies of ART1 and 0+1=1 of ART2. An empty expression prints one copy each.
        q.xEtiquetasImprimir = QString::fromUtf8(c.expresion);
        q.aDef = {TValor(1)};
        // Only the return code 0 is checked. The printed texts are read from the backend's
        // recorded preview.
        EXPECT_EQ(q.Imprimir(cLayout, QStringLiteral("Etiquetas"), TImprimirConsulta::PANTALLA, true), 0) << c.expresion;
        // Exactly one preview must have been recorded, whatever the number of labels.
        ASSERT_EQ(e.backend.aVistas.size(), 1) << c.expresion;
        QStringList aVistos;
        // Texts are collected page by page and element by element, so the order compared is the
        // print order across all sheets.
        for (const TPaginaInforme& p : e.backend.aVistas.first())
            for (const TElementoPagina& el : p.aElementos)
                aVistos << el.cTexto;
        EXPECT_EQ(aVistos, c.esperado) << c.expresion;
        // nEtiquetas must count the labels actually printed, which equals the number of texts
        // seen.
        EXPECT_EQ(q.nEtiquetas(), c.esperado.size());
    }
}

TEST(TLL, CancelarEnLaCajaDeProgresoDevuelveMenos99YTerminaElTrabajo)
{
    TEntornoPrueba e;
    GuionPrueba guion;
    // The stubbed backend is told to cancel at 5. The checks below expect exactly 5 lines to have
    // been printed before the loop stops.
    e.backend.nCancelarEn = 5;
    const QString cLayout = ESCRIBIRDISENO(
        e.ruta(QStringLiteral("l.lst")),
        QStringLiteral("[Informe]\nFormato=vantora-informe 1\nTipo=lista\n[Banda Linea]\nAlto=5\nTexto=pos=0,0,50,5 valor=\"OMEMQUERY.codart\"\n"));
    // A hundred rows, so the cancel arrives long before the data runs out.
    QList<TFila> a;
    for (int i = 0; i < 100; ++i)
        a << TFila{TValor(QString::number(i))};
    TMarrayDataSet oDatos(QStringLiteral("oMemQuery"), a, {QStringLiteral("codart")});
    TFilasMemoria oFilas(oDatos);
    TImprimirConsulta q;
    q.oFilas = &oFilas;
    const int r = q.Imprimir(cLayout, QStringLiteral("Lista"), TImprimirConsulta::PANTALLA);
    EXPECT_EQ(r, TLL::CANCELADO);
    EXPECT_EQ(q.nLineas(), 5);            // the loop stopped at the cancel
    EXPECT_TRUE(e.backend.aVistas.isEmpty()); // a cancelled preview is not shown
    // A cancel is reported to the user as incident code -99, the same value returned as
    // TLL::CANCELADO.
    EXPECT_TRUE(guion.vio(QStringLiteral("Código Incidencia: -99")));
    ASSERT_FALSE(e.backend.aTextosProgreso.isEmpty());
    // The first progress text holds the job title, a blank line, then the line and page numbers
    // padded to a fixed width, both 1 at the start.
    EXPECT_EQ(e.backend.aTextosProgreso.first(),
              QStringLiteral("Lista\r\n\r\nImprimiendo línea Nº      1  Página      1"));

    // Cancelled while exporting: the job ends and leaves no half-written file.
    e.backend.nActualizaciones = 0;
    // The backend's update counter was reset just above, so the second run cancels at the same
    // point as the first.
    const QString cPdf = e.ruta(QStringLiteral("cancelado.pdf"));
    // The scripted file answer gives the export target, and sinRespuestasPendientes below confirms
    // it was asked for and used.
    guion.responderFichero(cPdf);
    // A new row cursor over the same data, because the first run left oFilas part-way through.
    TFilasMemoria oFilas2(oDatos);
    q.oFilas = &oFilas2;
    EXPECT_EQ(q.Imprimir(cLayout, QStringLiteral("Lista"), TImprimirConsulta::IMPRIMIR, false, true), TLL::CANCELADO);
    EXPECT_EQ(q.nLineas(), 5);
    EXPECT_FALSE(QFile::exists(cPdf));
    // No scripted answer may be left over: the export dialog must have been reached once.
    EXPECT_TRUE(guion.sinRespuestasPendientes());
}

TEST(TLL, SinDatosNoImprime)
{
    TEntornoPrueba e;
    GuionPrueba guion;
    // The set has a structure (CODART, C, 5) but no rows. No layout is written at nada.lst, and
    // the expected result is CANCELADO together with the no-data message.
    TMarrayDataSet oVacio(QStringLiteral("oMemQuery"), TEstructura{TCampoSQL{QStringLiteral("CODART"), QStringLiteral("C"), 5, 0, 0}});
    TFilasMemoria oFilas(oVacio);
    TImprimirConsulta q;
    q.oFilas = &oFilas;
    EXPECT_EQ(q.Imprimir(e.ruta(QStringLiteral("nada.lst"))), TLL::CANCELADO);
    EXPECT_TRUE(guion.vio(TImprimirConsulta::MSG_SIN_DATOS));
}

TEST(TLL, RupturasLlamanALaAccionAlEmpezarYAlCambiarLaClave)
{
    TEntornoPrueba e;
    GuionPrueba guion;
    const QString cLayout = ESCRIBIRDISENO(
        e.ruta(QStringLiteral("r.lst")),
        QStringLiteral("[Informe]\nFormato=vantora-informe 1\nTipo=lista\n[Banda Linea]\nAlto=5\nTexto=pos=0,0,50,5 valor=\"OMEMQUERY.codart\"\n"));
    // Five rows, (a F1 S1), (b F1 S1), (c F1 S2), (d F2 S2), (e F2 S2), chosen so that the family
    // and the subfamily change at different records.
    const QList<TFila> a = {
        TFila{TValor(QStringLiteral("a")), TValor(QStringLiteral("F1")), TValor(QStringLiteral("S1"))},
        TFila{TValor(QStringLiteral("b")), TValor(QStringLiteral("F1")), TValor(QStringLiteral("S1"))},
        TFila{TValor(QStringLiteral("c")), TValor(QStringLiteral("F1")), TValor(QStringLiteral("S2"))},
        TFila{TValor(QStringLiteral("d")), TValor(QStringLiteral("F2")), TValor(QStringLiteral("S2"))},
        TFila{TValor(QStringLiteral("e")), TValor(QStringLiteral("F2")), TValor(QStringLiteral("S2"))},
    };
    // Each case gives a break key and the codart values current when the action fires. For
    // "familia+subfamilia" it fires at a (start), c (S1 to S2) and d (F1 to F2). For "DOCUMENTO"
    // it fires only at the start, and an empty key never fires.
    struct {
        const char* clave;
        QStringList llamadas; // codart of the record current at each call
    } const aCasos[] = {
        {"familia+subfamilia", {"a", "c", "d"}},
        {"DOCUMENTO", {"a"}},
        {"", {}},
    };
    for (const auto& c : aCasos) {
        // The set is rebuilt each case, so every run starts on row a.
        TMarrayDataSet oDatos(QStringLiteral("oMemQuery"), a,
                              {QStringLiteral("codart"), QStringLiteral("familia"), QStringLiteral("subfamilia")});
        TFilasMemoria oFilas(oDatos);
        QStringList aLlamadas;
        TImprimirConsulta q;
        q.oFilas = &oFilas;
        q.cClaveRuptura = QString::fromUtf8(c.clave);
        // The action reads the current row through the TImprimirConsulta it is given, which is how
        // each call is tied to a record.
        q.bRuptura = [&](TImprimirConsulta& x, TLL&) { aLlamadas << x.oFilas->campo(QStringLiteral("codart")).toTexto(); };
        EXPECT_EQ(q.Imprimir(cLayout, QStringLiteral("R")), 0);
        EXPECT_EQ(aLlamadas, c.llamadas) << c.clave;
    }
}

TEST(TLL, InformeEnImagenDeMediaPagina)
{
    TEntornoPrueba e;
    GuionPrueba guion;
    const QString cLayout = ESCRIBIRDISENO(
        e.ruta(QStringLiteral("g.lst")),
        QStringLiteral("[Informe]\nFormato=vantora-informe 1\nTipo=lista\nPapel=100x80\nMargenes=5,5,5,5\n"
                       "[Banda Linea]\nAlto=5\nTexto=pos=0,0,80,5 valor=\"OMEMQUERY.codart\"\n"));
    // Two rows, so two lines are expected in nLineasPrint.
    const TMarrayDataSet o(QStringLiteral("oMemQuery"), {TFila{TValor(QStringLiteral("A"))}, TFila{TValor(QStringLiteral("B"))}},
                           {QStringLiteral("codart")});
    TLL oLL;
    // informeJPG returns image bytes; QImage::fromData must be able to decode them.
    const QByteArray bytes = oLL.informeJPG(o, cLayout, QStringLiteral("Gráfico"), false);
    const QImage img = QImage::fromData(bytes);
    ASSERT_FALSE(img.isNull());
    // 200 dpi, the upper half of the page.
    EXPECT_NEAR(img.width(), 100 / 25.4 * 200, 2);
    EXPECT_NEAR(img.height(), 40 / 25.4 * 200, 2);
    EXPECT_EQ(oLL.nLineasPrint, 2);
    // The intermediate export file must be gone once the bytes have been returned.
    EXPECT_FALSE(QFile::exists(oLL.oExport.rutaFichero())); // the picture file is not left behind
}
