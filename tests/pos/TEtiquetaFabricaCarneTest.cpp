// The meat label of packing at the factory scale, printed through the report
// engine with its starter layout: the meat traceability data of the batch,
// its batches, and the label barcode in Code 128, read back by pdftotext and
// zbarimg.
#include "EtiquetaPrueba.h"
#include "masterdata/TCodigoBarras.h"
#include "production/TEtiquetaFabrica.h"

#include <QProcess>

namespace {

// Runs the program and returns its standard output, trimmed; if it has not finished within 60
// seconds the result is an empty string, so a stuck tool fails the comparison that uses it.
QString salidaDe(const QString& cPrograma, const QStringList& aArgs)
{
    QProcess p;
    p.start(cPrograma, aArgs);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString barrasEtiquetaCarne(const QString& cPdf)
{
    // For "/tmp/e.pdf" this gives "/tmp/e-carne"; with -singlefile pdftoppm writes the first page
    // alone to "/tmp/e-carne.png", the file zbarimg then reads.
    const QString cPng = cPdf.chopped(4) + QStringLiteral("-carne");
    salidaDe(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), cPdf, cPng});
    return salidaDe(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), cPng + ".png"});
}

} // namespace

TEST(EtiquetaFabricaCarne, SeImprimeConSuPlantillaInicial)
{
    TerminalEtiqueta t;
    REQUIERE_TERMINAL(t);
    GuionPrueba ui;
    // The starter layout is stored as the 'etiartbal' label under its title, and the terminal's
    // label format is set to that same title so the print uses this layout.
    QFile f(DISENOSINICIALES(QStringLiteral("etiartbal_Etiqueta envasado carne.lbl")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(t.p.oZorvConexion->exec(
        QStringLiteral("INSERT INTO informes (nombre, letiqueta, titulo, informe) VALUES ('etiartbal', true, $1, $2)"),
        {TValor(QStringLiteral("Etiqueta envasado carne")), TValor(f.readAll())}));
    t.p.oHardware->setFormatoEtiq(QStringLiteral("Etiqueta envasado carne"));
    // The barcode is built from article, batch, expiry and weight; the same string goes into the
    // data as "cbarrascarne" and must be what zbarimg reads back from the PDF.
    TCodigoBarras cb;
    cb.codart = TValor(QStringLiteral("00456"));
    cb.lote = TValor(QStringLiteral("L240305"));
    cb.fcaduca = TValor(QDate(2024, 3, 12));
    cb.peso = TValor(D("0.750"));
    const QString cBarras = cb.generaCbarras();
    ASSERT_FALSE(cBarras.isEmpty());
    // The keys are the fields the layout reads; weight 0.75 must print as "0,750 kg", and the
    // label price 9 is 12 a kilo times 0.75.
    const QVariantMap a{{"codart", "00456"}, {"descart", "Lomo adobado"}, {"pvp", QVariant::fromValue(D("12"))},
        {"fechaEnvasado", QDate(2024, 3, 5)}, {"cLote", "L240305"}, {"cLoteprov", "24030512345"},
        {"fcaduca", QDate(2024, 3, 12)}, {"diascad", 7}, {"pvpEtiq", QVariant::fromValue(D("9"))},
        {"peso", QVariant::fromValue(D("0.75"))}, {",lUnitario", false}, {"numseriebalanza", "000000"},
        {"cbarrascarne", cBarras}, {"etiq_tcrotal", "ES0123456789"}, {"etiq_tfnace", QDate(2022, 5, 1)},
        {"etiq_tpaisnace", "Francia"}, {"etiq_tpaisceba", "Portugal"}, {"etiq_tpaissacri", "España"},
        {"etiq_tcfsacri", QDate(2024, 2, 20)}, {"etiq_calimentacion", "Pasto"}, {"etiq_craza", "Avileña"},
        {"etiq_clotesacri", "S-77"}, {"etiq_cnpiezas", QVariant::fromValue(D("4"))}, {"etiq_centinspectora", "Junta"},
        {"etiq_cnumcertifica", "CERT-9"}, {"etiq_tregsanitasacri", "10.01234/AV"}, {"etiq_tpaisdespiece", "Italia"},
        {"etiq_tregsanitadespiece", "10.05678/M"}, {"numloteorigen", "ORIG-9"}};
    // Counting the PDFs first lets the test require exactly one new print and check only the last
    // one.
    const qsizetype n = t.e.backend.aImpresos.size();
    ASSERT_TRUE(IMPRIMEETIQUETAFABRICA(a, nullptr)) << ui.textos().join(u'|').toStdString();
    ASSERT_EQ(t.e.backend.aImpresos.size(), n + 1);
    const QString cPdf = t.e.backend.aImpresos.last();
    // pdftotext gives the "fi" of the font as its ligature.
    const QString cTexto = PDFTEXTO(cPdf).replace(QChar(0xFB01), QStringLiteral("fi"));
    for (const char* c : {"Lomo adobado", "Lote: L240305", "Lote fabricación: 24030512345", "Lote origen: ORIG-9",
             "Envasado: 05/03/2024", "Consumir antes de: 12/03/2024", "Crotal: ES0123456789", "Raza: Avileña",
             "Nacido en: Francia", "Fecha de nacimiento: 01/05/2022", "Cebado en: Portugal", "Alimentación: Pasto",
             "Sacrificado en: España 10.01234/AV", "Fecha de sacrificio: 20/02/2024", "Despiece en: Italia 10.05678/M",
             "Lote de sacrificio: S-77", "Nº de piezas: 4", "Certificado: CERT-9 Junta", "Peso neto: 0,750 kg",
             "Precio/kg: 12,00", "9,00 €"})
        EXPECT_TRUE(cTexto.contains(QString::fromUtf8(c))) << c << "\n" << cTexto.toStdString();
    // A failed render or read gives an empty string, which never equals the non-empty barcode
    // checked above.
    EXPECT_EQ(barrasEtiquetaCarne(cPdf), cBarras);
    EXPECT_TRUE(MENSAJES(ui).isEmpty()) << MENSAJES(ui).join(u'|').toStdString();
}
