// Keeping the stored layouts: import with its right and its format check,
// overwrite by title, a whole folder without touching the user's files,
// export names, the store dialog, the converter, and the two screens.
#include "MundoInformes.h"

#include "GuionPrueba.h"
#include "base/TCodec1252.h"
#include "reports/TDefinicionInforme.h"
#include "reports/TDisenoInforme.h"
#include "reports/TInformeSQL.h"
#include "reports/TMantInformes.h"
#include "reports/forms/TFormInformes.h"
#include "reports/forms/TFormMantInformes.h"
#include "ui/AyudaUI.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Returns the whole file, or an empty array if it cannot be opened. An empty file also gives an
// empty array.
QByteArray leer(const QString& c)
{
    QFile f(c);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the path whether or not the write succeeded, so a call can be passed straight to the
// import methods.
QString escribir(const QString& cFichero, const QByteArray& b)
{
    QFile f(cFichero);
    if (f.open(QIODevice::WriteOnly))
        f.write(b);
    return cFichero;
}

QByteArray diseno(const QString& cTitulo)
{
    // Prefixes a UTF-8 byte-order mark (EF BB BF). Code further down drops the first 3 bytes for
    // this reason.
    return QByteArray("\xEF\xBB\xBF") + conDefinicion(cTitulo, QStringLiteral("SELECT nombre FROM personas")).toUtf8();
}

int filas(TMundo& m, const QString& cWhere = QStringLiteral("true"))
{
    // The WHERE text is appended to the query as given. The default "true" counts every row of
    // informes.
    return m.oConfig->valor(QStringLiteral("SELECT count(*) FROM informes WHERE ") + cWhere).toDecimal().toInt();
}

QStringList visibles(const QList<QPushButton*>& a)
{
    // isHidden reflects explicit hiding only, so this works on forms that have not been shown yet.
    // Order follows the list given.
    QStringList r;
    for (QPushButton* b : a)
        if (!b->isHidden())
            r << b->text();
    return r;
}

} // namespace

TEST(TMantInformes, NombresDeFicherosDeInformes)
{
    // Each row gives an import file name, the type expected from it and whether it is a label. The
    // type is the lower-cased text before the first underscore, with the folder and extension
    // dropped: "Ticket.lst" gives "ticket" and "eti_x_y.lbl" gives "eti". A .lbl or .LBL extension
    // marks a label.
    struct {
        const char* cFichero;
        const char* cTipo;
        bool lEtiqueta;
    } const aImportar[] = {
        {"/tmp/x/faccli_Factura A.lst", "faccli", false},
        {"etiartbal_Etiqueta 1.LBL", "etiartbal", true},
        {"Ticket.lst", "ticket", false},
        {"eti_x_y.lbl", "eti", true},
    };
    for (const auto& c : aImportar) {
        EXPECT_EQ(TMantInformes::tipoDeFichero(QString::fromUtf8(c.cFichero)), QString::fromUtf8(c.cTipo)) << c.cFichero;
        EXPECT_EQ(TMantInformes::esEtiqueta(QString::fromUtf8(c.cFichero)), c.lEtiqueta) << c.cFichero;
    }
    // Each row gives a type, a title, the label flag and the export name expected. Type and title
    // are trimmed, and "/" or "\" become "-". "<" becomes "}" and ">" becomes "{". Accents are
    // dropped, so "Albarán" becomes "Albaran". The extension is .lbl or .lst.
    struct {
        const char* cTipo;
        const char* cTitulo;
        bool lEtiqueta;
        const char* cNombre;
    } const aExportar[] = {
        {"faccli", "Factura A/B", false, "faccli_Factura A-B.lst"},
        {"albcli ", " Albarán <copia> ", false, "albcli_Albaran }copia{.lst"},
        {"etiart", "..\\..\\fuera", true, "etiart_..-..-fuera.lbl"},
    };
    for (const auto& c : aExportar)
        EXPECT_EQ(TInformeSQL::getNameFileExport(QString::fromUtf8(c.cTipo), QString::fromUtf8(c.cTitulo), c.lEtiqueta),
                  QString::fromUtf8(c.cNombre));
}

TEST(TMantInformes, ImportarPideElDerechoYUnInformeBienFormado)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    QTemporaryDir dir;
    // The maintainer works on the configuration connection of the test world. filas reads the same
    // informes table.
    TMantInformes mant(m.oConfig.get());
    const QString cBueno = escribir(dir.filePath(QStringLiteral("faccli_Factura A.lst")), diseno(QStringLiteral("Factura A")));

    // Without technician mode or the administrator group: refused, nothing stored.
    ENTORNOINFORMES().bAdministrador = [] { return false; };
    // The refusal shows exactly one message and stores nothing. importaTodos then reports 0 for
    // the whole folder.
    EXPECT_FALSE(mant.importaInforme(cBueno));
    EXPECT_EQ(ui.textos(), QStringList{TMantInformes::MSG_SIN_PERMISO_IMPORTAR});
    EXPECT_EQ(mant.importaTodos(dir.path()), 0);
    EXPECT_EQ(filas(m), 0);

    // An administrator may.
    ENTORNOINFORMES().bAdministrador = [] { return true; };
    // Clears the messages seen so far, so the next check compares only what this import shows.
    ui.olvidar();
    EXPECT_TRUE(mant.importaInforme(cBueno));
    // The success message is the quoted title, CRLF, then MSG_ALTA.
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("'Factura A'\r\n") + TMantInformes::MSG_ALTA});
    EXPECT_EQ(filas(m, QStringLiteral("nombre='faccli' AND NOT letiqueta AND titulo='Factura A'")), 1);
    // The stored bytes equal the file's bytes, byte-order mark included.
    EXPECT_EQ(m.oConfig->valor(QStringLiteral("SELECT informe FROM informes")).toBytes(), leer(cBueno));

    // Files that are no layout of ours: one message each, nothing stored.
    const QByteArray aMalos[] = {
        QByteArray("[UserSection]\nTITULO=Sin formato\nQUERY=DELETE FROM personas\n"),
        QByteArray("\x00\x01\x02 binario", 11),
        QByteArray("[Informe]\nFormato=vantora-informe 1\nTipo=lista\n[Banda Rara]\nAlto=x\n[UserSection]\nTITULO=Mal\n"),
    };
    // The bad files are: an old layout with only a UserSection and a DELETE query, binary bytes,
    // and a layout with an unknown band and a non-numeric height. Each one must give a single
    // message starting with ERROR_FORMATO and leave the row count at 1.
    for (const QByteArray& b : aMalos) {
        ui.olvidar();
        EXPECT_FALSE(mant.importaInforme(escribir(dir.filePath(QStringLiteral("faccli_Malo.lst")), b)));
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_TRUE(ui.textos().at(0).startsWith(TDisenoInforme::ERROR_FORMATO)) << ui.textos().at(0).toStdString();
        EXPECT_EQ(filas(m), 1);
    }
}

TEST(TMantInformes, ElTituloEsLaIdentidadDelInforme)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    QTemporaryDir dir;
    ENTORNOINFORMES().lTecnico = true;
    TMantInformes mant(m.oConfig.get());
    // Two rows share the title "Documento" under different types, and a third has a different
    // title. The file imported below is of a third type, "precli".
    m.guardar(QStringLiteral("faccli"), QStringLiteral("Documento"), QByteArray("viejo1"));
    m.guardar(QStringLiteral("albcli"), QStringLiteral("Documento"), QByteArray("viejo2"));
    m.guardar(QStringLiteral("albcli"), QStringLiteral("Otro"), QByteArray("otro"));
    const QString c = escribir(dir.filePath(QStringLiteral("precli_Documento.lst")), diseno(QStringLiteral("Documento")));
    // No: nothing changes.
    ui.responder(false);
    // Answering no to the overwrite question leaves both old contents in place.
    EXPECT_FALSE(mant.importaInforme(c));
    EXPECT_EQ(filas(m, QStringLiteral("informe='viejo1'::bytea OR informe='viejo2'::bytea")), 2);
    // Yes: every row bearing the title takes the file, whatever its kind.
    ui.responder(true);
    // After yes, both "Documento" rows take the file, although neither is of type precli. No row
    // is added.
    EXPECT_TRUE(mant.importaInforme(c));
    EXPECT_TRUE(ui.vio(TMantInformes::MSG_ACTUALIZADO));
    // Dollar quoting compares the stored bytes with the file text without its 3-byte mark. Zero
    // matches, while the next check finds both rows now larger than 100 bytes.
    EXPECT_EQ(filas(m, QStringLiteral("titulo='Documento' AND informe=$$") + QString::fromUtf8(leer(c).mid(3)) + QStringLiteral("$$::bytea")), 0);
    EXPECT_EQ(filas(m, QStringLiteral("titulo='Documento' AND length(informe) > 100")), 2);
    // The row with another title keeps its content, and the total stays 3.
    EXPECT_EQ(filas(m, QStringLiteral("informe='otro'::bytea")), 1);
    EXPECT_EQ(filas(m), 3);
    // A file without TITULO is matched against rows with an empty title.
    m.guardar(QStringLiteral("ticket"), QString(), QByteArray("vacio"));
    ui.responder(true);
    // diseno(QString()) writes a layout with an empty title. It replaces the "vacio" row, and the
    // count rises only by the row added just above.
    EXPECT_TRUE(mant.importaInforme(escribir(dir.filePath(QStringLiteral("ticket_x.lst")), diseno(QString()))));
    EXPECT_EQ(filas(m, QStringLiteral("informe='vacio'::bytea")), 0);
    EXPECT_EQ(filas(m), 4);
}

TEST(TMantInformes, ImportarTodosNoTocaLosFicherosDelUsuario)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    QTemporaryDir dir;
    ENTORNOINFORMES().lTecnico = true;
    // Only faccli_A.lst and eti_x_y.lbl end up stored, per the counts below. ticket.lst and
    // faccli.lst have no underscore and are not. albcli_Roto.lst is not a layout, and notas_x.txt
    // is neither .lst nor .lbl.
    const QStringList aNombres{QStringLiteral("faccli_A.lst"), QStringLiteral("ticket.lst"), QStringLiteral("eti_x_y.lbl"),
                               QStringLiteral("faccli.lst"), QStringLiteral("albcli_Roto.lst"), QStringLiteral("notas_x.txt")};
    QHash<QString, QByteArray> aAntes;
    for (const QString& c : aNombres) {
        // Each good file's title is its base name; for example, faccli_A.lst carries the title
        // "faccli_A".
        const QByteArray b = c == u"albcli_Roto.lst" ? QByteArray("no es un informe") : diseno(c.section(u'.', 0, 0));
        escribir(dir.filePath(c), b);
        aAntes.insert(c, b);
    }
    TMantInformes mant(m.oConfig.get());
    // Two imports, one summary message. The message starts with the count and names the broken
    // file.
    EXPECT_EQ(mant.importaTodos(dir.path()), 2);
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_TRUE(ui.textos().at(0).startsWith(QStringLiteral("Importados correctamente 2 informes")));
    EXPECT_TRUE(ui.textos().at(0).contains(QStringLiteral("albcli_Roto.lst")));
    EXPECT_EQ(filas(m, QStringLiteral("nombre='faccli' AND titulo='faccli_A'")), 1);
    EXPECT_EQ(filas(m, QStringLiteral("nombre='eti' AND letiqueta")), 1);
    EXPECT_EQ(filas(m), 2);
    // Every file where it was, as it was.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), aNombres.size());
    for (const QString& c : aNombres)
        EXPECT_EQ(leer(dir.filePath(c)), aAntes.value(c)) << c.toStdString();
}

TEST(TMantInformes, ExportarUnoYTodos)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    QTemporaryDir dir;
    TMantInformes mant(m.oConfig.get());
    ui.olvidar();
    // With no stored layouts, the export returns 0 and shows MSG_SIN_INFORMES.
    EXPECT_EQ(mant.exportaTodos(dir.path()), 0);
    EXPECT_EQ(ui.textos(), QStringList{TMantInformes::MSG_SIN_INFORMES});
    // A title with "<", ">" and "/" checks the name cleaning, and "../../fuera" under a label type
    // checks that the target stays inside the folder.
    const long long id = m.guardar(QStringLiteral("faccli"), QStringLiteral("Factura <copia> A/B"), QByteArray("uno"));
    m.guardar(QStringLiteral("etiart"), QStringLiteral("../../fuera"), QByteArray("dos"), true);
    ui.olvidar();
    ASSERT_TRUE(mant.exportaInforme(id, dir.path()));
    const QString cEsperado = dir.filePath(QStringLiteral("faccli_Factura }copia{ A-B.lst"));
    EXPECT_EQ(leer(cEsperado), QByteArray("uno"));
    // The message is MSG_EXPORTADO followed by the full path written.
    EXPECT_EQ(ui.textos(), QStringList{TMantInformes::MSG_EXPORTADO + cEsperado});
    ui.olvidar();
    // An unknown id returns false with "Error buscando" and the id.
    EXPECT_FALSE(mant.exportaInforme(9999, dir.path()));
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Error buscando 9999")});
    ui.olvidar();
    // exportaTodos returns the number of files written, one per stored row.
    EXPECT_EQ(mant.exportaTodos(dir.path()), 2);
    EXPECT_EQ(ui.textos(), QStringList{TMantInformes::MSG_EXPORTADOS});
    // The title cannot take the file out of the folder.
    EXPECT_EQ(leer(dir.filePath(QStringLiteral("etiart_..-..-fuera.lbl"))), QByteArray("dos"));
}

TEST(TMantInformes, GrabarDeDiscoConElTituloEscrito)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    QTemporaryDir dir;
    TMantInformes mant(m.oConfig.get());
    const QString c = escribir(dir.filePath(QStringLiteral("faccli_Factura.lst")), diseno(QStringLiteral("Viejo")));
    QString cError;
    // Storing a file from disk is an import: without technician mode or the
    // administrator group nothing is stored and the file is left as it was.
    const QByteArray antes = leer(c);
    // Technician mode is off and the administrator check answers false, so storing is refused. The
    // message goes to cError, the file keeps its bytes and no row is added.
    ENTORNOINFORMES().bAdministrador = [] { return false; };
    EXPECT_FALSE(mant.guardarNuevo(c, QStringLiteral("faccli"), QStringLiteral("Nuevo título"), false, QString(), &cError));
    EXPECT_EQ(cError, TMantInformes::MSG_SIN_PERMISO_IMPORTAR);
    EXPECT_EQ(leer(c), antes);
    EXPECT_EQ(filas(m), 0);
    ENTORNOINFORMES().lTecnico = true;
    // Technician mode alone is enough here, although the administrator check still answers false.
    // The type "FACCLI" is stored as "faccli".
    ASSERT_TRUE(mant.guardarNuevo(c, QStringLiteral("FACCLI"), QStringLiteral("Nuevo título"), false, QStringLiteral("CLI1"), &cError))
        << cError.toStdString();
    // The written title is put into the file itself. tituloDe then reads it back, and the stored
    // bytes equal the rewritten file.
    EXPECT_EQ(TMantInformes::tituloDe(leer(c)), QStringLiteral("Nuevo título"));
    EXPECT_EQ(filas(m, QStringLiteral("nombre='faccli' AND titulo='Nuevo título' AND cliente='CLI1' AND NOT letiqueta")), 1);
    EXPECT_EQ(m.oConfig->valor(QStringLiteral("SELECT informe FROM informes")).toBytes(), leer(c));
    // Garbage is rejected with an ERROR_FORMATO message and no new row.
    EXPECT_FALSE(mant.guardarNuevo(escribir(dir.filePath(QStringLiteral("x.lst")), "basura"), QStringLiteral("x"),
                                   QStringLiteral("X"), false, QString(), &cError));
    EXPECT_TRUE(cError.startsWith(TDisenoInforme::ERROR_FORMATO));
    EXPECT_EQ(filas(m), 1);

    // The dialog: defaults from the file, "Grabar" closes with 1.
    TFormSaveInformeToSQL f(m.oConfig.get(), c);
    EXPECT_EQ(f.windowTitle(), TFormSaveInformeToSQL::TITULO);
    EXPECT_EQ(f.oNombre->text(), QStringLiteral("faccli_Factura"));
    EXPECT_EQ(f.oTitulo->text(), QStringLiteral("Nuevo título"));
    // The dialog must fit a 1024 by 768 screen.
    ASSERT_LE(f.width(), 1024);
    ASSERT_LE(f.height(), 768);
    f.show();
    GUARDARPANTALLAZO(f, QStringLiteral("grabar_informe_sql"));
    f.oNombre->setText(QStringLiteral("faccli"));
    f.oTitulo->setText(QStringLiteral("Otra"));
    // Saving under a changed name and title closes the dialog with IDOK and stores a row with
    // those values.
    f.grabar();
    EXPECT_EQ(f.result(), IDOK);
    EXPECT_EQ(filas(m, QStringLiteral("nombre='faccli' AND titulo='Otra'")), 1);
}

TEST(TMantInformes, ConvertirNombresViejos)
{
    // The table names passed in. Per the cases below, "lfaccli" and "temp1" still map to OMEMQUERY
    // although neither is in the list.
    const QStringList aTablas{QStringLiteral("faccli"), QStringLiteral("lineasdoc"), QStringLiteral("lineasdocfabricatemp"),
                              QStringLiteral("albcli"), QStringLiteral("lalbcli")};
    // Each case gives old text and its converted form. Examples: "faccli.....c_numfaccl+1" gives
    // "OMEMQUERY.numfac+1", and "PUBLICAS.....R.Social" gives "OMEM_PUBLICAS.rsocial" while "Cif"
    // keeps its case. "aDef.12....Hasta" gives "OMEM_ADEF.12_Hasta". The logo path expression
    // collapses to "Drawing (OMEM_PUBLICAS.fullnamelogo)". Unrelated text is left as it is.
    struct {
        const char* cDe;
        const char* cA;
    } const aCasos[] = {
        {"faccli.....c_serie", "OMEMQUERY.seriefac"},
        {"faccli.....c_numfaccl+1", "OMEMQUERY.numfac+1"},
        {"PUBLICAS.....R.Social", "OMEM_PUBLICAS.rsocial"},
        {"PUBLICAS.....Cif", "OMEM_PUBLICAS.Cif"},
        {"BLOQUE.....oPublic_cPrecio", "OMEM_PICTURES.cPrecio"},
        {"aDef.3....Desde", "OMEM_ADEF.3_Desde"},
        {"aDef.12....Hasta", "OMEM_ADEF.12_Hasta"},
        {"lfaccli.....c_codart", "OMEMQUERY.codart"},
        {"lalbcli.....c_codart albcli.....c_numalb", "OMEMQUERY.codart OMEMQUERY.numalb"},
        {"temp1.....c_total", "OMEMQUERY.total"},
        {"Drawing(Left$(ProjectPath$(),1)+\":\\vantora\\configur\\\"+PUBLICAS.....Nomlogo)", "Drawing (OMEM_PUBLICAS.fullnamelogo)"},
        {"sin cambios", "sin cambios"},
    };
    for (const auto& c : aCasos)
        EXPECT_EQ(TMantInformes::CONVERTIRTEXTO(QString::fromUtf8(c.cDe), aTablas), QString::fromUtf8(c.cA)) << c.cDe;

    GuionPrueba ui;
    QTemporaryDir dir;
    // An old layout encoded in Windows-1252, with "Año" in its title to show the encoding
    // survives.
    const QByteArray viejo = A1252(QStringLiteral("[UserSection]\nTITULO=Año\nX=PUBLICAS.....R.Social\n"));
    const QString f = escribir(dir.filePath(QStringLiteral("v.lst")), viejo);
    ui.responder(false);
    // Answering no returns false and leaves the file byte for byte.
    EXPECT_FALSE(TMantInformes::convertir(f));
    EXPECT_EQ(leer(f), viejo);
    ui.responder(true);
    EXPECT_TRUE(TMantInformes::convertir(f));
    // After yes, only the variable reference changes, and the file stays Windows-1252.
    EXPECT_EQ(leer(f), A1252(QStringLiteral("[UserSection]\nTITULO=Año\nX=OMEM_PUBLICAS.rsocial\n")));
}

TEST(TFormMantInformes, ListaYBotonesSegunQuienEntra)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    GuionPrueba ui;
    QTemporaryDir dir;
    m.guardar(QStringLiteral("faccli"), QStringLiteral("Factura"), diseno(QStringLiteral("Factura")));
    m.guardar(QStringLiteral("etiart"), QStringLiteral("Etiqueta"), QByteArray("x"), true);
    // Without the second flag only import and leave are visible. With it, the full set of six
    // buttons is shown.
    TFormMantInformes u(m.oConfig.get(), false);
    EXPECT_EQ(visibles(u.aBotones), (QStringList{"Importar", "Importar Todos", "Salir"}));
    TFormMantInformes f(m.oConfig.get(), true);
    EXPECT_EQ(f.windowTitle(), TMantInformes::TITULO);
    EXPECT_EQ(visibles(f.aBotones), (QStringList{"Exportar", "Importar", "Borrar", "Exportar Todos", "Importar Todos", "Salir"}));
    ASSERT_EQ(f.oLista->rowCount(), 2);
    // Column 4 exists but is hidden. Column 2 shows the title.
    EXPECT_TRUE(f.oLista->isColumnHidden(4));
    EXPECT_EQ(f.oLista->item(1, 2)->text(), QStringLiteral("Etiqueta"));
    f.oLista->selectRow(1);
    // Selecting the label row makes the form report that row's type.
    EXPECT_EQ(f.getNombrenforme(), QStringLiteral("etiart"));
    // Export through the folder choice.
    ui.responderDialogo(TFormMantInformes::DIALOGO_CARPETA, [&](QVariantMap& d) {
        d.insert(QStringLiteral("carpeta"), dir.path());
        return IDOK;
    });
    f.aBotones.at(0)->click();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("etiart_Etiqueta.lbl"))));
    // Delete, after "Sí".
    ui.responder(true);
    // Clicking the third button, after a yes answer, removes the row from the table and from the
    // database.
    f.aBotones.at(2)->click();
    EXPECT_EQ(f.oLista->rowCount(), 1);
    EXPECT_EQ(filas(m), 1);
    f.resize(1024, 768);
    f.show();
    GUARDARPANTALLAZO(f, QStringLiteral("mant_informes"));
}

TEST(TFormInformes, SinImpresorasLaPaginaSigueConLaImpresoraPDF)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    GuionPrueba ui;
    // With no system printers, the list holds only the built-in PDF entry, and that entry is the
    // current printer.
    e.backend.aImpresoras.clear();
    m.guardar(QStringLiteral("faccli"), QStringLiteral("A Factura"), conDefinicion(QStringLiteral("A Factura"), QStringLiteral("SELECT 1")));
    QTabWidget oFolder;
    // The page is created on the folder and counted as its tab. Esc must remove it.
    auto* p = new TFormInformes(&oFolder, QStringLiteral("faccli"), false);
    // Automatic refresh is off, so the test calls refreshInforme itself.
    p->lRrefreshAuto = false;
    p->New();
    ASSERT_TRUE(p->refreshInforme());
    ASSERT_EQ(p->oImpresoras->count(), 1);
    EXPECT_EQ(p->oImpresoras->item(0)->text(), IMPRESORA_PDF);
    EXPECT_EQ(IMPRESORAACTUAL(), IMPRESORA_PDF);
    p->pantalla();
    EXPECT_EQ(e.backend.aVistas.size(), 1);
    // The preview runs on the PDF printer without the no-printers message.
    EXPECT_FALSE(ui.vio(TInformeSQL::MSG_SIN_IMPRESORAS));
    EXPECT_EQ(oFolder.count(), 1); // the page stays
    // Esc, wherever the focus is on the page, leaves it as "Salir" does.
    ACTIVAR(&oFolder);
    p->oLista->setFocus();
    // Esc is sent to the list, not to the page, so the page must close from any focus.
    TECLA(p->oLista, Qt::Key_Escape);
    EXPECT_EQ(oFolder.count(), 0);
}

TEST(TFormInformes, PaginaDeInformesDeUnTipo)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    GuionPrueba ui;
    e.backend.aImpresoras = {QStringLiteral("HP"), QStringLiteral("TICKETS")};
    // B is stored before A, but the list below shows A first, sorted by title. B carries one
    // prompt, "Desde:", with a default of A, so selecting it gives one QLineEdit.
    m.guardar(QStringLiteral("faccli"), QStringLiteral("B Factura"),
              conDefinicion(QStringLiteral("B Factura"), QStringLiteral("SELECT nombre FROM personas WHERE nombre > '#1#'"),
                            QStringLiteral("TEXTOSAY=Desde:\nFILASAY=1\nVALORNCOL=12\nVALORDEF=A\nVALORTIPO=C\n")));
    m.guardar(QStringLiteral("faccli"), QStringLiteral("A Factura"), conDefinicion(QStringLiteral("A Factura"), QStringLiteral("SELECT 1")));

    QWidget w;
    w.resize(1024, 700);
    auto* oFolder = new QTabWidget(&w);
    oFolder->setGeometry(0, 0, 1024, 700);
    // A user: print, screen, export and leave.
    auto* p = new TFormInformes(oFolder, QStringLiteral("faccli"), false);
    p->lRrefreshAuto = false;
    p->New();
    ASSERT_TRUE(p->refreshInforme());
    EXPECT_EQ(p->oLista->count(), 2);
    EXPECT_EQ(p->oLista->item(0)->text(), QStringLiteral("A Factura"));
    EXPECT_EQ(p->oTitulo->text(), QStringLiteral("A Factura"));
    // Two system printers plus PDF give 3 entries. Row 1 is "TICKETS", which the current-printer
    // check below relies on.
    EXPECT_EQ(p->oImpresoras->count(), 3); // and the built-in "PDF"
    EXPECT_TRUE(visibles(p->aBotonesTecnico).isEmpty());
    EXPECT_EQ(visibles(p->aBotones), (QStringList{"Imprimir", "Pantalla", "Exportar", "Salir"}));
    // Moving in the list brings the other layout's prompts.
    p->oLista->setCurrentRow(1);
    EXPECT_EQ(p->oTitulo->text(), QStringLiteral("B Factura"));
    // The prompt group is rebuilt from the selected layout's definition on each change of row.
    EXPECT_EQ(p->oGrupo->findChildren<QLineEdit*>().size(), 1);
    p->pantalla();
    ASSERT_EQ(e.backend.aVistas.size(), 1);
    p->oImpresoras->setCurrentRow(1);
    EXPECT_EQ(IMPRESORAACTUAL(), QStringLiteral("TICKETS"));
    w.show();
    QApplication::processEvents();
    // The screenshot goes next to the test executable. COMPROBARSINRECORTES then lists any clipped
    // widgets on the page.
    EXPECT_TRUE(w.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/pagina_informes.png")));
    QStringList aErrores;
    COMPROBARSINRECORTES(p, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();

    // A technician: the layout's own tools; "-" removes after the question.
    ENTORNOINFORMES().lTecnico = true;
    // A second page in the same folder, opened with the technician flag, shows the layout tools.
    auto* t = new TFormInformes(oFolder, QStringLiteral("faccli"), true);
    t->New();
    EXPECT_EQ(visibles(t->aBotonesTecnico), (QStringList{"Diseñar", "Convertir", "Editar", "+", "-", "Exportar"}));
    // "+": a file from disk through the store dialog.
    QTemporaryDir dir;
    ui.responderFichero(escribir(dir.filePath(QStringLiteral("faccli_C.lst")), diseno(QStringLiteral("C Nueva"))));
    // The store dialog is scripted to call guardarNuevo on the file chosen above, so "+" adds a
    // third row.
    ui.responderDialogo(TFormInformes::DIALOGO_GRABAR, [&](QVariantMap& d) {
        return TMantInformes(m.oConfig.get()).guardarNuevo(d.value(QStringLiteral("fichero")).toString(), QStringLiteral("faccli"),
                                                           QStringLiteral("C Nueva"), false, QString())
                   ? IDOK
                   : IDCANCEL;
    });
    t->anadir();
    EXPECT_EQ(t->oLista->count(), 3);
    // "Editar": the definition rewritten in the cached file is stored back, in its place.
    t->oLista->setCurrentRow(1);
    ui.responderDialogo(TInformeSQL::DIALOGO_EDITAR, [](QVariantMap& d) {
        TDefinicionInforme def;
        def.leer(d.value(QStringLiteral("fichero")).toString());
        def.setValor(QStringLiteral("TITULO"), QStringLiteral("B Cambiada"));
        return def.grabar(d.value(QStringLiteral("fichero")).toString()) ? IDOK : IDCANCEL;
    });
    t->editar();
    EXPECT_EQ(filas(m, QStringLiteral("titulo='B Cambiada'")), 1);
    EXPECT_EQ(t->oLista->currentItem()->text(), QStringLiteral("B Cambiada"));
    EXPECT_EQ(t->oTitulo->text(), QStringLiteral("B Cambiada"));
    ui.responder(true);
    // After yes, "-" removes the current row from the list and the table, leaving 2.
    t->quitar();
    EXPECT_EQ(t->oLista->count(), 2);
    EXPECT_EQ(filas(m), 2);
    t->salir();
    p->salir();
    // Pending events are processed before the tabs are counted. Both pages must be gone and the
    // folder hidden.
    QApplication::processEvents();
    EXPECT_EQ(oFolder->count(), 0);
    EXPECT_TRUE(oFolder->isHidden());
}

TEST(DisenosIniciales, VentasPorHorasSemanasYMeses)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    GuionPrueba ui;
    e.backend.aImpresoras = {QStringLiteral("PRUEBA")};
    const QDate d = QDate::currentDate();
    const QString f1 = QDate(d.year(), 1, 1).toString(Qt::ISODate);
    // Five invoices dated 1 January of the current year. Three SV rows in series T, module TPV,
    // total 10.50+4+20=34.50. A TA row of 99 and an SV row in series A with a blank module are not
    // counted in the expected totals.
    ASSERT_TRUE(m.oEmpresa->exec(QStringLiteral(
        "INSERT INTO faccli (tipodoc, seriefac, numfac, modulo, ffaccl, hora, tfaccl) VALUES "
        "('SV','T',1,'TPV','%1','10:15',10.50), ('SV','T',2,'TPV','%1','10:45',4), ('SV','T',3,'TPV','%1','12:05',20), "
        "('TA','T',4,'TPV','%1','10:30',99), ('SV','A',1,'   ','%1','10:30',77)").arg(f1)))
        << m.oEmpresa->query().cError().toStdString();
    // Each case gives a shipped layout file, its type, and texts that must appear in its preview.
    // For example, by hour: 10:00 with 14,50 (10.50+4), 12:00 with 20,00, and the total 34,50,
    // written with a decimal comma.
    const struct {
        const char* cFichero;
        const char* cTipo;
        QStringList aTextos;
    } aCasos[] = {
        {"tpvhogr_Ventas por horas.lst", "tpvhogr", {"10:00", "14,50", "12:00", "20,00", "34,50"}},
        {"tpvsegr_Ventas por semanas.lst", "tpvsegr", {"34,50"}},
        {"tpvmegr_Ventas por meses.lst", "tpvmegr", {"enero " + QString::number(d.year()), "34,50"}},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cFichero);
        // Each shipped layout must parse before it is stored under its type, using the title read
        // from its own bytes.
        const QByteArray b = leer(DISENOSINICIALES(QString::fromUtf8(c.cFichero)));
        ASSERT_TRUE(TDisenoInforme::leer(b));
        m.guardar(QString::fromUtf8(c.cTipo), TMantInformes::tituloDe(b), b);
        TInformeSQL o(QString::fromUtf8(c.cTipo));
        ASSERT_TRUE(o.loadInforme(1));
        ASSERT_TRUE(o.oLL.run(TLlabel::MODO_PANTALLA).has_value());
        ASSERT_FALSE(e.backend.aVistas.isEmpty());
        QStringList t;
        // Texts are trimmed before comparing, so padding in the layout does not matter.
        for (const QString& x : textosVista(e.backend.aVistas.last()))
            t << x.trimmed();
        for (const QString& x : c.aTextos)
            EXPECT_TRUE(t.contains(x)) << x.toStdString() << " en " << t.join(u'|').toStdString();
    }
    // No message may have been shown during the three runs.
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(u'|').toStdString();
}

// A layout saved in UTF-8 without a byte-order mark, as today's editors save
// it, reads as UTF-8 (never "CÃ³digo"): its layout texts, its definition and
// its title; the definition editor and the converter write it back in the
// same form, and a Windows-1252 layout stays Windows-1252.
TEST(TMantInformes, DisenoEnUtf8SinMarca)
{
    QTemporaryDir dir;
    const QString cTexto = QStringLiteral("[Informe]\nFormato=vantora-informe 1\nTipo=lista\n"
                                          "[Banda Linea]\nAlto=5\nTexto=pos=0,0,40,5 valor=\"'Código'\"\n"
                                          "[UserSection]\nTITULO=Artículos por código\nQUERY=SELECT 1\n");
    // The same text is written in each of three encodings, and every one must decode, parse and
    // give the title unchanged.
    for (const TCodificacion cod : {TCodificacion::Utf8, TCodificacion::Windows1252, TCodificacion::Utf8Bom}) {
        SCOPED_TRACE(int(cod));
        const QByteArray bytes = ATEXTOFICHERO(cTexto, cod);
        EXPECT_EQ(TDisenoInforme::texto(bytes), cTexto);
        QString cError;
        EXPECT_TRUE(TDisenoInforme::leer(bytes, &cError).has_value()) << cError.toStdString();
        EXPECT_EQ(TMantInformes::tituloDe(bytes), QStringLiteral("Artículos por código"));

        const QString f = escribir(dir.filePath(QStringLiteral("d.lst")), bytes);
        TDefinicionInforme def;
        ASSERT_TRUE(def.leer(f));
        EXPECT_EQ(def.valor(QStringLiteral("TITULO")), QStringLiteral("Artículos por código"));
        def.setValor(QStringLiteral("TITULO"), QStringLiteral("Señales"));
        // The definition editor rewrites the file. The encoding found on reading it back must
        // equal the one written, and the new line ends in CRLF.
        ASSERT_TRUE(def.grabar(f));
        TCodificacion codLeida = TCodificacion::Utf8Bom;
        const QString cReleido = DETEXTOFICHERO(leer(f), &codLeida);
        EXPECT_EQ(codLeida, cod);
        EXPECT_TRUE(cReleido.contains(QStringLiteral("TITULO=Señales\r\n")));
        EXPECT_TRUE(cReleido.contains(QStringLiteral("valor=\"'Código'\"")));
    }
    GuionPrueba ui;
    // UTF-8 without a mark. After yes, the converter must write UTF-8 back with only the reference
    // changed.
    const QString f = escribir(dir.filePath(QStringLiteral("v.lst")),
                               QStringLiteral("[UserSection]\nTITULO=Año\nX=PUBLICAS.....R.Social\n").toUtf8());
    ui.responder(true);
    EXPECT_TRUE(TMantInformes::convertir(f));
    EXPECT_EQ(leer(f), QStringLiteral("[UserSection]\nTITULO=Año\nX=OMEM_PUBLICAS.rsocial\n").toUtf8());
}
