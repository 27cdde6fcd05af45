// What a report run leads to beyond printing, against the real PostgreSQL:
// the print dialog's export, design, definition editor and layout export,
// the silent picture export of the scale terminals, the menus' report
// entries, and the group-break actions with their data.
#include "app/TAplicacion.h"
#include "MundoInformes.h"

#include "GuionPrueba.h"
#include "base/TCodec1252.h"
#include "base/TFechas.h"
#include "base/TIni.h"
#include "base/TRutas.h"
#include "reports/TDefinicionInforme.h"
#include "reports/TImprimirConsulta.h"
#include "reports/TInformeSQL.h"
#include "reports/TInformesFUNC.h"
#include "reports/TLL.h"
#include "reports/forms/TFormConfigInforme.h"
#include "shell/TFmenus.h"

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// The ORDER BY fixes the row order the printed checks rely on.
const QString kQueryPersonas = QStringLiteral("SELECT nombre FROM personas ORDER BY nombre");

// The print dialog closes with one action on the printer PRUEBA.
void elegirEnDialogo(GuionPrueba& guion, const QString& cAccion)
{
    // Returning 1 closes the dialog with the chosen action; the last block of the first test
    // returns 2 to leave it without printing.
    guion.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [cAccion](QVariantMap& d) {
        d[QStringLiteral("accion")] = cAccion;
        d[QStringLiteral("impresora")] = QStringLiteral("PRUEBA");
        return 1;
    });
}

// Reads column informe for id, which shows what the runner wrote back after a design or an edit.
QByteArray informeGuardado(TMundo& m, long long id)
{
    m.oConfig->exec(QStringLiteral("SELECT informe FROM informes WHERE id=$1"), {TValor(id)});
    return m.oConfig->query().valor(0, 0).toBytes();
}

// The texts of the pages, trimmed.
QStringList recortados(const QStringList& a)
{
    QStringList r;
    for (const QString& c : a)
        r << c.trimmed();
    return r;
}

QString tituloGuardado(TMundo& m, long long id)
{
    // Goes through the test database, so the table is schema-qualified; trim drops the char(70)
    // padding so titles compare exactly.
    return m.bd.valor(QStringLiteral("SELECT trim(titulo) FROM vantora_config.informes WHERE id=%1").arg(id));
}

} // namespace

TEST(TInformeSQL, AccionesDelDialogoDeImpresion)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    e.backend.aImpresoras = {QStringLiteral("HP"), QStringLiteral("PRUEBA")};
    // The technician flag is set so that the "exportarinforme" action of the fourth block is
    // available.
    ENTORNOINFORMES().lTecnico = true;
    const long long id = m.guardar(QStringLiteral("lista"), QStringLiteral("Lista"),
                                   conDefinicion(QStringLiteral("Lista"), kQueryPersonas));

    {   // Exportar: the user picks the file; a PDF with the rows.
        GuionPrueba guion;
        TInformeSQL o(QStringLiteral("lista"));
        elegirEnDialogo(guion, QStringLiteral("exportar"));
        const QString cPdf = e.ruta(QStringLiteral("exportado.pdf"));
        // Answers the file chooser that the export opens after the dialog closes.
        guion.responderFichero(cPdf);
        o.run();
        // All scripted answers were consumed, so both the print dialog and the file chooser were
        // asked.
        EXPECT_TRUE(guion.sinRespuestasPendientes());
        const QString cTexto = PDFTEXTO(cPdf);
        EXPECT_TRUE(cTexto.contains(QStringLiteral("O'Brien"))) << cTexto.toStdString();
        EXPECT_TRUE(e.backend.aVistas.isEmpty());
    }
    {   // Diseñar: the designer sees the data's names; what it saves is stored back.
        GuionPrueba guion;
        TInformeSQL o(QStringLiteral("lista"));
        elegirEnDialogo(guion, QStringLiteral("disenar"));
        QStringList aNombres;
        // The designer receives a copy of the layout as a file: it records the names the job
        // offers, rewrites TITULO, and its grabar result tells the runner whether the layout was
        // saved.
        e.backend.bDisenar = [&](const QString& cFichero, const TMotorInforme& muestra) {
            aNombres = muestra.nombres();
            TDefinicionInforme d;
            EXPECT_TRUE(d.leer(cFichero));
            d.setValor(QStringLiteral("TITULO"), QStringLiteral("Diseñado"));
            return d.grabar(cFichero);
        };
        o.run();
        EXPECT_TRUE(aNombres.contains(QStringLiteral("OMEMQUERY.nombre")));
        EXPECT_TRUE(aNombres.contains(QStringLiteral("OMEM_PUBLICAS.rsocial")));
        EXPECT_TRUE(aNombres.contains(QStringLiteral("OMEM_CABECERA.numcopiasimpresora")));
        // The stored title follows the TITULO of the file the designer saved.
        EXPECT_EQ(tituloGuardado(m, id), QStringLiteral("Diseñado"));
        EXPECT_TRUE(e.backend.aImpresos.isEmpty());
        // Cleared because the lambda holds a reference to aNombres, which dies at the end of this
        // block.
        e.backend.bDisenar = {};
    }
    {   // Editar: the definition editor; after "Grabar" the file is stored back.
        GuionPrueba guion;
        TInformeSQL o(QStringLiteral("lista"));
        elegirEnDialogo(guion, QStringLiteral("editar"));
        guion.responderDialogo(TInformeSQL::DIALOGO_EDITAR, [&](QVariantMap& d) {
            EXPECT_EQ(d.value(QStringLiteral("fichero")).toString(), o.getFullName());
            TFormConfigInforme f(d.value(QStringLiteral("fichero")).toString());
            // The blocks share the stored report, so this expects the title the previous block
            // saved.
            EXPECT_EQ(f.edit(QStringLiteral("TITULO"))->text(), QStringLiteral("Diseñado"));
            EXPECT_EQ(f.consulta()->toPlainText(), kQueryPersonas);
            f.edit(QStringLiteral("TITULO"))->setText(QStringLiteral("Editado ñ €"));
            // Mixed \n and \r\n line ends; as checked below, the stored QUERY is joined into one
            // line with single spaces.
            f.consulta()->setPlainText(QStringLiteral("SELECT nombre\nFROM personas\r\nORDER BY nombre DESC"));
            // Any result other than 1 means the save failed.
            return f.grabar() ? 1 : 2;
        });
        o.run();
        EXPECT_EQ(tituloGuardado(m, id), QStringLiteral("Editado ñ €"));
        TIni ini;
        ini.fromBytes(informeGuardado(m, id));
        EXPECT_EQ(ini.leerTexto(TLlabel::SECCION, QStringLiteral("QUERY")),
                  QStringLiteral("SELECT nombre FROM personas ORDER BY nombre DESC"));
        // The layout itself is untouched and still prints.
        EXPECT_TRUE(TDisenoInforme::leer(informeGuardado(m, id)).has_value());
    }
    {   // Exportar (technician): the stored layout, byte for byte, under its export name.
        GuionPrueba guion;
        TInformeSQL o(QStringLiteral("lista"));
        elegirEnDialogo(guion, QStringLiteral("exportarinforme"));
        // The expected file name is built from the report name and the title now stored, the one
        // the previous block saved.
        const QString cFichero = e.ruta(TInformeSQL::getNameFileExport(QStringLiteral("lista"), QStringLiteral("Editado ñ €"), false));
        guion.responderFichero(cFichero);
        o.run();
        QFile f(cFichero);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Byte-for-byte equal to the informe column, byte-order mark included.
        EXPECT_EQ(f.readAll(), informeGuardado(m, id));
        EXPECT_TRUE(guion.vio(TInformeSQL::MSG_EXPORTADO));
        EXPECT_TRUE(guion.vio(QStringLiteral("Con el nombre: ") + cFichero));
    }
    {   // A printer chosen in the list is the current one, even when leaving with "Salir".
        GuionPrueba guion;
        // PRUEBA starts as the current printer; the dialog switches to HP and leaves with 2, and
        // HP must still become current.
        SETIMPRESORAACTUAL(QStringLiteral("PRUEBA"));
        TInformeSQL o(QStringLiteral("lista"));
        guion.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
            d[QStringLiteral("impresora")] = QStringLiteral("HP");
            return 2;
        });
        o.run();
        EXPECT_EQ(IMPRESORAACTUAL(), QStringLiteral("HP"));
        EXPECT_TRUE(e.backend.aImpresos.isEmpty());
    }
}

TEST(TFormConfigInforme, GrabaLaDefinicionYNadaMas)
{
    TEntornoPrueba e;
    GuionPrueba guion;
    // A Windows-1252 layout stays Windows-1252; a UTF-8 one keeps its mark.
    const QString cDiseno = kListaSimple + QStringLiteral("[UserSection]\nTITULO=Añejo\nQUERY=SELECT 1\nVALORDEF=1,2\nOTRA=se queda\n");
    // The same definition is written once in Windows-1252 and once as UTF-8 with a byte-order
    // mark, and each file must come back in its own encoding.
    for (const bool lUtf8 : {false, true}) {
        const QString cFichero = e.ruta(lUtf8 ? QStringLiteral("u.lst") : QStringLiteral("w.lst"));
        {
            QFile f(cFichero);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(lUtf8 ? QByteArray("\xEF\xBB\xBF") + cDiseno.toUtf8() : A1252(cDiseno));
        }
        TFormConfigInforme f(cFichero);
        EXPECT_EQ(f.edit(QStringLiteral("TITULO"))->text(), QStringLiteral("Añejo"));
        EXPECT_EQ(f.edit(QStringLiteral("VALORDEF"))->text(), QStringLiteral("1,2"));
        // A key absent from the file shows as an empty field.
        EXPECT_TRUE(f.edit(QStringLiteral("ACCIONRUPTURA"))->text().isEmpty());
        if (!lUtf8) {
            // The editor as it looks on a 1024 x 768 screen, with nothing cut off.
            ASSERT_LE(f.width(), 1024);
            ASSERT_LE(f.height(), 768);
            f.show();
            GUARDARPANTALLAZO(f, QStringLiteral("config_informe"));
        }
        f.edit(QStringLiteral("NETIQUETA"))->setText(QStringLiteral("oMem:n"));
        f.consulta()->setPlainText(QStringLiteral("SELECT 2\nFROM t"));
        // Only the keys the editor shows change; the layout sections and unknown keys such as OTRA
        // must survive.
        ASSERT_TRUE(f.grabar());
        QFile r(cFichero);
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        const QByteArray bytes = r.readAll();
        // The mark is present exactly when the input had one.
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), lUtf8);
        const QString cTexto = TDisenoInforme::texto(bytes);
        // The two-line query is saved as one line, "SELECT 2 FROM t", ending in \r\n.
        EXPECT_TRUE(cTexto.contains(QStringLiteral("QUERY=SELECT 2 FROM t\r\n")));
        EXPECT_TRUE(cTexto.contains(QStringLiteral("NETIQUETA=oMem:n")));
        EXPECT_TRUE(cTexto.contains(QStringLiteral("OTRA=se queda")));
        EXPECT_TRUE(cTexto.contains(QStringLiteral("TITULO=Añejo")));
        EXPECT_TRUE(TDisenoInforme::leer(bytes).has_value());
    }
    {   // "Cancelar" writes nothing.
        // Reuses u.lst as left by the UTF-8 pass.
        const QString cFichero = e.ruta(QStringLiteral("u.lst"));
        QFile r(cFichero);
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        const QByteArray antes = r.readAll();
        r.close();
        TFormConfigInforme f(cFichero);
        f.edit(QStringLiteral("TITULO"))->setText(QStringLiteral("Otro"));
        f.reject();
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        EXPECT_EQ(r.readAll(), antes);
    }
}

TEST(TInformeSQL, ExportacionSilenciosaEnImagenSinImpresora)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    GuionPrueba guion;
    e.backend.aImpresoras = {QStringLiteral("TICKETS")};
    m.guardar(QStringLiteral("zcaja"), QStringLiteral("Z"), conDefinicion(QStringLiteral("Z"), kQueryPersonas));
    TInformeSQL o(QStringLiteral("zcaja"));
    o.oLL.lExportPicture = true; // "c:\impreso.bmp": the data folder
    // With the picture export on, asking for printer TICKETS yields 1 but no PDF, no preview and
    // no progress box.
    ASSERT_EQ(o.run(1, QStringLiteral("TICKETS")), std::optional<int>(1));
    EXPECT_TRUE(e.backend.aImpresos.isEmpty());
    EXPECT_TRUE(e.backend.aVistas.isEmpty());
    EXPECT_TRUE(e.backend.aTextosProgreso.isEmpty()); // silent
    const QString cFichero = RUTADATOS(QStringLiteral("impreso.bmp"));
    const QImage img(cFichero);
    ASSERT_FALSE(img.isNull()) << cFichero.toStdString();
    // A5 is 148 mm wide; at 96 dpi that is 148 / 25.4 * 96, about 559.4 pixels, with 2 pixels of
    // tolerance.
    EXPECT_NEAR(img.width(), 148 / 25.4 * 96, 2); // A5 at 96 dpi
    // The bottom-left corner holds no text, so it must be the white page background.
    EXPECT_EQ(img.pixel(0, img.height() - 1), qRgb(255, 255, 255));
}

TEST(TFmenus, LasEntradasDeInformesImprimenConElMotor)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    INSTALARINFORMESQT();
    INSTALARMODULOSQT(); // the menus' report entries
    TEntornoPrueba e; // after the installation: its printers win
    GuionPrueba guion;
    e.backend.aImpresoras = {QStringLiteral("PRUEBA")};
    // Reads the layout shipped with the sources, stored unchanged under the name lfamart.
    QFile f(DISENOSINICIALES(QStringLiteral("lfamart_Articulos por familia.lst")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    m.guardar(QStringLiteral("lfamart"), QStringLiteral("Artículos por familia"), f.readAll());
    // Three articles in two families: FRUTA with stock 10 and 5.5, EMBUTIDO with 3.
    ASSERT_TRUE(m.oEmpresa->exec(QStringLiteral(
        "INSERT INTO articu (codart,descart,familia,pvp1,stock) VALUES "
        "('A1','Tomate','FRUTA',1.5,10),('A2','Pera','FRUTA',2,5.5),('C1','Chorizo','EMBUTIDO',9,3)")))
        << m.oEmpresa->query().cError().toStdString();

    // "pantalla" sends the report to the preview, which the back-end records in aVistas.
    elegirEnDialogo(guion, QStringLiteral("pantalla"));
    TFmenus menu;
    // The menu entry is inf_ followed by the report name stored above.
    EXPECT_TRUE(menu.run(QStringLiteral("inf_lfamart")));
    ASSERT_EQ(e.backend.aVistas.size(), 1);
    const QStringList t = recortados(textosVista(e.backend.aVistas.first()));
    // Every family with its total, then the report's (the prompts' defaults take all families).
    EXPECT_TRUE(t.contains(QStringLiteral("Familia: EMBUTIDO")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total familia FRUTA")));
    // Stock sums with a decimal comma: FRUTA 10 + 5.5 = 15,50, and all articles 10 + 5.5 + 3 =
    // 18,50.
    EXPECT_TRUE(t.contains(QStringLiteral("15,50")));
    EXPECT_TRUE(t.contains(QStringLiteral("18,50")));
    EXPECT_TRUE(t.contains(QStringLiteral("Artículos:        3")));

    // A kind without layouts says so and prints nothing.
    EXPECT_TRUE(menu.run(QStringLiteral("inf_tarifas")));
    EXPECT_TRUE(guion.vio(TInformeSQL::MSG_NO_ENCONTRADO + QStringLiteral("tarifas")));
    EXPECT_TRUE(guion.vio(TInformeSQL::MSG_NO_EXISTE));
    // Still only the lfamart preview.
    EXPECT_EQ(e.backend.aVistas.size(), 1);
}

TEST(TInformesFUNC, DatosDeLasAccionesDeRuptura)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    // Ten due dates: nine slots are filled; another invoice's are not taken.
    QStringList aVtos;
    // Row n is due number n, on day 5 of month n, for n * 10, with payment type 'A' + n, so due 1
    // has type B and 10; invoice 8's row must not be picked up.
    for (int n = 1; n <= 10; ++n)
        aVtos << QStringLiteral("('SV','A',7,%1,'2024-%2-05',%3,'%4')").arg(n).arg(n, 2, 10, QChar(u'0')).arg(n * 10).arg(QChar(u'A' + n));
    ASSERT_TRUE(m.oEmpresa->exec(QStringLiteral("INSERT INTO vencimientos (tipodoc,seriefac,numfac,nvto,fvto,ptsvto,tipocobr) VALUES ") +
                                 aVtos.join(u',') + QStringLiteral(",('SV','A',8,1,'2025-01-01',99,'Z')")))
        << m.oEmpresa->query().cError().toStdString();
    ASSERT_TRUE(m.oEmpresa->exec(QStringLiteral(
        "INSERT INTO lineasdoc (tipodoc,seriealb,numalb,linea,codart,concepto,cantidad,unidades) VALUES "
        "('SV','B',3,1,'ART1','Tomate',1000,2),('SV','B',3,2,'ART1','Tomate',234.5,1),('SV','B',4,1,'ART9','Otro',1,1)")))
        << m.oEmpresa->query().cError().toStdString();

    // seriefac carries a trailing space, yet the due dates of series A are found, as the checks
    // below show.
    TMarrayDataSet oDatos(QStringLiteral("oMemQuery"),
                          {TFila{TValor(QStringLiteral("A ")), TValor(7), TValor(QStringLiteral("B")), TValor(3)}},
                          {QStringLiteral("seriefac"), QStringLiteral("numfac"), QStringLiteral("seriealb"), QStringLiteral("numalb")});
    TFilasMemoria oFilas(oDatos);
    TImprimirConsulta q;
    q.oFilas = &oFilas;
    auto valor = [](TLL& oLL, const QString& c) {
        TValor v;
        EXPECT_TRUE(oLL.motor()->valor(c, v)) << c.toStdString();
        return v;
    };

    TLL oVtos;
    // accion returns a callable, empty for unknown names as the last check shows, which reads the
    // current row of q and fills the values of the TLL given to it.
    TInformesFUNC::accion(QStringLiteral("GETVTOSFRAVENTA"), m.oEmpresa.get())(q, oVtos);
    EXPECT_EQ(valor(oVtos, QStringLiteral("OMEM_RUPTURA.fvto1")).toFecha(), QDate(2024, 1, 5));
    EXPECT_EQ(valor(oVtos, QStringLiteral("OMEM_RUPTURA.ptsvto1")).toDecimal(), TDecimal(10));
    EXPECT_EQ(valor(oVtos, QStringLiteral("OMEM_RUPTURA.tipocobr1")).toTexto(), QStringLiteral("B"));
    EXPECT_EQ(valor(oVtos, QStringLiteral("OMEM_RUPTURA.fvto9")).toFecha(), QDate(2024, 9, 5));
    EXPECT_EQ(valor(oVtos, QStringLiteral("OMEM_RUPTURA.ptsvto9")).toDecimal(), TDecimal(90));
    TValor v;
    // Only nine slots exist, so the tenth due date has no value.
    EXPECT_FALSE(oVtos.motor()->valor(QStringLiteral("OMEM_RUPTURA.fvto10"), v));

    TLL oResumen;
    // Delivery note B 3 has two ART1 lines: quantities 1000 + 234.5 give 1,234.500 and units 2 + 1
    // give 3.0; note B 4 is not included.
    TInformesFUNC::accion(QStringLiteral("resumenArticulosAlbcli"), m.oEmpresa.get())(q, oResumen);
    const QString cCod = QStringLiteral("ART1").leftJustified(25);
    const QString cCon = QStringLiteral("Tomate").leftJustified(100);
    // Code and concept are left-aligned to 25 and 100 characters, quantities right-aligned to 20,
    // joined by tabs and ended by \r\n.
    const QString cCan = QStringLiteral("      1,234.500").rightJustified(20);
    const QString cUds = QStringLiteral("      3.0").rightJustified(20);
    EXPECT_EQ(valor(oResumen, QStringLiteral("OMEM_RUPTURA.textoresumenarticulos")).toTexto(),
              cCod + u'\t' + cCon + u'\t' + cCan + u'\t' + cUds + QStringLiteral("\r\n"));
    EXPECT_EQ(valor(oResumen, QStringLiteral("OMEM_RUPTURA.txtcodart")).toTexto(), cCod + QStringLiteral("\r\n"));
    EXPECT_EQ(valor(oResumen, QStringLiteral("OMEM_RUPTURA.txtconcepto")).toTexto(), cCon + QStringLiteral("\r\n"));
    EXPECT_EQ(valor(oResumen, QStringLiteral("OMEM_RUPTURA.txtcant")).toTexto(), cCan + QStringLiteral("\r\n"));

    TLL oHora;
    // The clock is fixed for the action and then released with an empty QDateTime, so later code
    // reads the real time.
    TReloj::fijar(QDateTime(QDate(2024, 5, 6), QTime(9, 7, 3)));
    TInformesFUNC::accion(QStringLiteral("sendhora"), m.oEmpresa.get())(q, oHora);
    TReloj::fijar(QDateTime());
    EXPECT_EQ(valor(oHora, QStringLiteral("OMEM_OTROS_DATOS.hora")).toTexto(), QStringLiteral("09:07:03"));
    EXPECT_EQ(oHora.nLineasPrint, 0); // defined, not printed

    EXPECT_FALSE(TInformesFUNC::accion(QStringLiteral("noexiste"), m.oEmpresa.get()));
}
