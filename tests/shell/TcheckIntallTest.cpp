// Installation folders: layouts into informes, fonts to the user's font
// folder; nothing is deleted before it is installed.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "db/TPGconnection.h"
#include "shell/TcheckIntall.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    // A failed ASSERT inside a void helper ends only the helper, and the test goes on without the
    // file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A layout the report engine reads; its comment line carries Windows-1252
// bytes that must be stored exactly as they are.
QByteArray formato(const QByteArray& titulo, const QByteArray& cuerpo = "cuerpo")
{
    QByteArray b = "; " + cuerpo + " \xf1\xe1\r\n[Informe]\r\nFormato=vantora-informe 1\r\nTipo=lista\r\n"
                   "[Banda Linea]\r\nAlto=4\r\nTexto=pos=0,0,40,4 valor=\"OMEMQUERY.c\"\r\n[UserSection]\r\n";
    // A null title leaves out the TITULO line altogether, giving a layout with no title.
    if (!titulo.isNull())
        b += "TITULO=" + titulo + "\r\n";
    // Every layout ends with the same QUERY line, so two layouts differ only by title and body.
    return b + "QUERY=SELECT 1 AS c\r\n";
}

struct Fila {
    QString nombre, letiqueta, titulo, informe;
};

QList<Fila> informes(const BaseDatosPrueba& bd)
{
    QList<Fila> a;
    PGconn* c = bd.conectar();
    // The layout bytes come back hex-encoded and letiqueta as the text true or false, so rows
    // compare as plain strings.
    PGresult* r = PQexec(c, "SELECT nombre, letiqueta::text, titulo, encode(informe, 'hex') FROM vantora_config.informes "
                            "ORDER BY id");
    for (int i = 0; i < PQntuples(r); ++i)
        a << Fila{QString::fromUtf8(PQgetvalue(r, i, 0)), QString::fromUtf8(PQgetvalue(r, i, 1)),
                  QString::fromUtf8(PQgetvalue(r, i, 2)), QString::fromUtf8(PQgetvalue(r, i, 3))};
    PQclear(r);
    PQfinish(c);
    return a;
}

} // namespace

TEST(TcheckIntall, NombreDeFilaYEtiquetaDeCadaFichero)
{
    const struct {
        const char* fichero;
        const char* nombre;
        bool etiqueta;
    } casos[] = {
        {"factura_cliente.lst", "factura", false},
        {"etiqueta.LBL", "etiqueta.lbl", true},
        {"Albaran_A_B.Lst", "albaran", false},
        {"_oculto.lbl", "", true},
        {"sinextension", "sinextension", false},
    };
    // Without a title, the name is the part before the first "_", lower-cased and with no
    // extension. A .lbl file keeps its whole lower-cased name, and a leading "_" leaves nothing.
    // esEtiqueta goes by the .lbl extension in any case.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        EXPECT_EQ(TcheckIntall::nombreFormato(c.fichero), c.nombre);
        EXPECT_EQ(TcheckIntall::esEtiqueta(c.fichero), c.etiqueta);
    }
    // With the layout's title, a file named as an exported layout keeps a
    // kind that holds "_"; other names go by their first "_".
    const struct {
        const char* fichero;
        const char* titulo;
        const char* nombre;
    } conTitulo[] = {
        {"clini_citasprof_Citas dia profesional.lst", "Citas día profesional", "clini_citasprof"},
        {"formato_albarancli_Albaran A-B.lst", "Albarán A/B", "formato_albarancli"},
        {"faccli_Factura.lst", "Factura", "faccli"},
        {"faccli_Factura.lst", "Otra", "faccli"},
        {"faccli_Factura.lst", "", "faccli"},
        {"_Factura.lst", "Factura", ""},
    };
    // The file's tail matches the title once accents are dropped and "/" is read as "-", so
    // formato_albarancli keeps its "_". faccli_Factura gives faccli whether or not the title
    // matches.
    for (const auto& c : conTitulo) {
        SCOPED_TRACE(c.fichero);
        EXPECT_EQ(TcheckIntall::nombreFormato(QString::fromUtf8(c.fichero), QString::fromUtf8(c.titulo)),
                  QString::fromUtf8(c.nombre));
    }
}

TEST(TcheckIntall, FormatosEntranEnInformesYLaCarpetaSeBorra)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    QTemporaryDir dir;
    const QString cCarpeta = dir.filePath("LstInstall"); // the name is matched in any case
    QDir().mkpath(cCarpeta);
    escribir(cCarpeta + "/factura_cliente.lst", formato("Factura de cliente"));
    escribir(cCarpeta + "/etiqueta.LBL", formato("Etiqueta de precio"));
    // Two untitled layouts with different bodies both become rows named sintitulo with an empty
    // title; nothing merges them.
    escribir(cCarpeta + "/sintitulo_a.lst", formato(QByteArray()));
    escribir(cCarpeta + "/sintitulo_b.lst", formato(QByteArray(), "otro"));
    // An existing row with the label's title and a one-byte placeholder layout; the label file
    // must land in this row.
    ASSERT_TRUE(bd.ejecutar("INSERT INTO vantora_config.informes (nombre, letiqueta, titulo, informe) "
                            "VALUES ('viejo', false, 'Etiqueta de precio', '\\x00')"));

    TPGconnection con(bd.conninfo(), "vantora_config");
    ASSERT_TRUE(con.Connect());
    TcheckIntall t(&con, dir.path());
    t.run();

    const QList<Fila> a = informes(bd);
    // The old row plus three new ones.
    ASSERT_EQ(a.size(), 4);
    // Same title: the layout is replaced, the row kept.
    EXPECT_EQ(a[0].nombre, "viejo");
    // The row keeps the name viejo but now holds the label file's bytes.
    EXPECT_EQ(a[0].informe, QString::fromLatin1(formato("Etiqueta de precio").toHex()));
    QStringList aNuevos;
    for (int i = 1; i < a.size(); ++i)
        aNuevos << a[i].nombre + "|" + a[i].letiqueta + "|" + a[i].titulo;
    aNuevos.sort();
    EXPECT_EQ(aNuevos, QStringList({"factura|false|Factura de cliente", "sintitulo|false|", "sintitulo|false|"}));
    // The bytes are stored exactly.
    for (const Fila& f : a) {
        if (f.titulo == "Factura de cliente") {
            EXPECT_EQ(f.informe, QString::fromLatin1(formato("Factura de cliente").toHex()));
        }
    }
    // With everything installed, the folder itself is removed and no message is shown.
    EXPECT_FALSE(QFileInfo::exists(cCarpeta));
    EXPECT_TRUE(ui.vistos().empty());
}

TEST(TcheckIntall, LoQueNoSeInstalaSeQuedaParaElSiguienteArranque)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    QTemporaryDir dir;
    QTemporaryDir fuera;
    const QString cCarpeta = dir.filePath("lstinstall");
    QDir().mkpath(cCarpeta);
    escribir(cCarpeta + "/bueno.lst", formato("Bueno"));
    // The target lives outside the install folder and is reached only through the link.
    escribir(fuera.filePath("secreto.lst"), formato("Secreto"));
    // A link is never followed: it could point anywhere.
    ASSERT_TRUE(QFile::link(fuera.filePath("secreto.lst"), cCarpeta + "/enlace.lst"));

    TPGconnection con(bd.conninfo(), "vantora_config");
    ASSERT_TRUE(con.Connect());
    TcheckIntall t(&con, dir.path());
    // Returns false because the link is left behind, and shows MSG_BORRAR_FORMATOS. bueno is
    // installed and its file removed, while the link and its target stay untouched.
    EXPECT_FALSE(t.instalarFormatos());
    EXPECT_TRUE(ui.vio(TcheckIntall::MSG_BORRAR_FORMATOS));
    EXPECT_EQ(bd.valor("SELECT string_agg(titulo, ',') FROM vantora_config.informes"), "Bueno");
    EXPECT_FALSE(QFileInfo::exists(cCarpeta + "/bueno.lst"));
    EXPECT_TRUE(QFileInfo(cCarpeta + "/enlace.lst").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(fuera.filePath("secreto.lst")));

    // A file the report engine cannot read is not installed and stays.
    GuionPrueba ui3;
    // Its Formato line is not the engine's, so the file is left in place and no row is written;
    // the test then removes it so the next step starts without it.
    escribir(cCarpeta + "/roto.lst", "[Informe]\r\nFormato=otra cosa\r\n[UserSection]\r\nTITULO=Roto\r\n");
    EXPECT_FALSE(t.instalarFormatos());
    EXPECT_TRUE(QFileInfo::exists(cCarpeta + "/roto.lst"));
    EXPECT_EQ(bd.valor("SELECT count(*) FROM vantora_config.informes WHERE titulo = 'Roto'"), "0");
    QFile::remove(cCarpeta + "/roto.lst");

    // The server gone: the file stays where it is.
    GuionPrueba ui2;
    escribir(cCarpeta + "/otro.lst", formato("Otro"));
    // With the connection closed no row can be written, and the file waits for the next start.
    con.Disconnect();
    EXPECT_FALSE(t.instalarFormatos());
    EXPECT_TRUE(QFileInfo::exists(cCarpeta + "/otro.lst"));
}

TEST(TcheckIntall, TipografiasSeCopianYSeAnuncianAFontconfig)
{
    struct Caso {
        const char* nombre;
        QString herramienta;
        bool instala;
        QString mensaje;
    };
    const QList<Caso> casos{
        {"sin herramienta", "no-existe-fc-cache", false, TcheckIntall::MSG_SIN_FONTREG},
        {"la herramienta falla", "/bin/false", false, ""},
        {"instaladas", "/bin/true", true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        GuionPrueba ui;
        QTemporaryDir dir;
        QTemporaryDir destino;
        const QString cCarpeta = dir.filePath("tipografias");
        QDir().mkpath(cCarpeta);
        escribir(cCarpeta + "/Swis721BT.ttf", "fuente uno");
        escribir(cCarpeta + "/Otra.otf", "fuente dos");
        // Fonts need no database, so no connection is given.
        TcheckIntall t(nullptr, dir.path());
        // The destination and the cache tool are set for each case, so the test touches no real
        // font folder.
        t.cCarpetaFuentesDestino = destino.filePath("fonts");
        t.cFcCache = c.herramienta;
        QStringList aAvisadas;
        // The hook is called with each installed font file; the names are collected to check that
        // both fonts were announced.
        TcheckIntall::bFuenteInstalada = [&aAvisadas](const QString& f) { aAvisadas << QFileInfo(f).fileName(); };
        // A missing tool gives false with MSG_SIN_FONTREG, and a tool that exits with failure
        // gives false; only /bin/true gives true.
        EXPECT_EQ(t.instalarFuentes(), c.instala);
        TcheckIntall::bFuenteInstalada = nullptr;
        // The source folder and its files are removed only when the installation succeeds.
        EXPECT_EQ(QFileInfo::exists(cCarpeta), !c.instala);
        EXPECT_EQ(QFileInfo::exists(cCarpeta + "/Otra.otf"), !c.instala);
        if (c.instala) {
            aAvisadas.sort();
            EXPECT_EQ(aAvisadas, QStringList({"Otra.otf", "Swis721BT.ttf"}));
            QFile f(destino.filePath("fonts/Swis721BT.ttf"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "fuente uno");
        }
        if (!c.mensaje.isEmpty()) {
            EXPECT_TRUE(ui.vio(c.mensaje));
        }
    }
}
