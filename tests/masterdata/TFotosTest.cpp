// Photos and rich texts of records: the thumbnail of a picture file, the
// numbers of their rows (never shared by two records), and the article page
// that loads, shows and stores them with the article.
#include "MaestrosPrueba.h"
#include "PantallasPrueba.h"

#include "db/TMySQLdataset.h"
#include "masterdata/TFotosTextos.h"
#include "masterdata/forms/TFormArticuTienda.h"
#include "masterdata/forms/TGestionFoto.h"
#include "masterdata/forms/TPanelTablaTallas.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TEdit.h"
#include "ui/TRtf.h"
#include "ui/TfrmPadreFicha2.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

QString dibujo(const QTemporaryDir& d, const QString& cNombre, int w, int h)
{
    QImage o(w, h, QImage::Format_RGB32);
    o.fill(QColor(30, 120, 200));
    QPainter p(&o);
    p.fillRect(0, 0, w / 2, h / 2, Qt::yellow);
    p.end();
    const QString c = d.filePath(cNombre);
    EXPECT_TRUE(o.save(c));
    return c;
}

QSize tamano(const QByteArray& b)
{
    QBuffer buf;
    buf.setData(b);
    QImageReader r(&buf);
    EXPECT_EQ(r.format(), QByteArray("jpeg"));
    return r.size();
}

} // namespace

TEST_F(MaestrosPG, MiniaturaDeUnaImagen)
{
    QTemporaryDir d;
    struct Caso {
        const char* cNombre;
        int w, h;
        QSize oEsperado;
    };
    for (const Caso& c : {Caso{"ancha.png", 2000, 1000, QSize(500, 250)}, Caso{"alta.bmp", 1000, 2000, QSize(250, 500)},
                          Caso{"pequena.jpg", 120, 80, QSize(120, 80)}}) {
        SCOPED_TRACE(c.cNombre);
        const QString cFichero = dibujo(d, c.cNombre, c.w, c.h);
        EXPECT_EQ(tamano(RESIZEIMGFROMDISK(cFichero, 500, 500)), c.oEsperado);
    }
    // Nothing is written beside the picture (the user's own "ancha.jpg" stays as it was).
    QFile f(d.filePath("ancha.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mia");
    f.close();
    EXPECT_FALSE(RESIZEIMGFROMDISK(d.filePath("ancha.png"), 500, 500).isEmpty());
    QFile g(d.filePath("ancha.jpg"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray("mia"));
    // Unknown type; unreadable picture.
    EXPECT_TRUE(RESIZEIMGFROMDISK(d.filePath("x.gif")).isEmpty());
    EXPECT_TRUE(ui.vio(MSG_TIPO_DESCONOCIDO + "\r\n" + d.filePath("x.gif")));
    EXPECT_TRUE(RESIZEIMGFROMDISK(d.filePath("ancha.jpg")).isEmpty());
    EXPECT_TRUE(ui.vio(MSG_FORMATO_NO_VALIDO + d.filePath("ancha.jpg")));
    // The retouch dialog: the negative of a white picture is black; "Deshacer" brings it back.
    QImage oBlanca(40, 20, QImage::Format_RGB32);
    oBlanca.fill(Qt::white);
    TFormRetocaFoto r(oBlanca);
    r.negativo();
    EXPECT_EQ(r.imagen().pixelColor(5, 5), QColor(Qt::black));
    r.deshacer();
    EXPECT_EQ(r.imagen().pixelColor(5, 5), QColor(Qt::white));
    CAPTURAR(r, QStringLiteral("TFormRetocaFoto"));
}

TEST_F(MaestrosPG, NumerosDeFotosYTextosNoSeComparten)
{
    TPGconnection* c = p.oMySQL.get();
    const qsizetype nErrores = c->aErrores().size();
    ASSERT_TRUE(c->BeginTrans());
    EXPECT_EQ(GUARDAFOTOSQL(c, 0, "a", "a.jpg"), 1);
    EXPECT_EQ(GUARDAFOTOSQL(c, 0, "b", "b.jpg"), 2);
    // A record that has its number writes its own row again.
    EXPECT_EQ(GUARDAFOTOSQL(c, 1, "a2", "a2.jpg"), 1);
    // A number whose row went takes it again when free.
    EXPECT_EQ(GUARDAFOTOSQL(c, 7, "c", "c.jpg"), 7);
    EXPECT_EQ(GUARDATEXTOSQL(c, 0, "{\\rtf1 hola}", "<p>hola</p>"), 1);
    ASSERT_TRUE(c->TerminarTrans(true, nErrores));
    EXPECT_EQ(sql("SELECT string_agg(numfoto || ':' || encode(foto, 'escape') || ':' || file, ' ' ORDER BY numfoto) FROM fotos"),
              "1:a2:a2.jpg 2:b:b.jpg 7:c:c.jpg");
    EXPECT_EQ(SIGNUMFOTO(c), 8);
    EXPECT_EQ(SIGNUMTEXTO(c), 2);
    EXPECT_EQ(LEETEXTOSQL(c, 1), QByteArray("{\\rtf1 hola}"));
    // The unique index refuses a second row of one number.
    QString cError;
    EXPECT_FALSE(bd.ejecutar("SET search_path TO empresa_empresa; INSERT INTO fotos (numfoto) VALUES (2)", &cError));
    EXPECT_TRUE(BORRAFOTOSQL(c, 2));
    EXPECT_EQ(LEEFOTOSQL(c, 2), QByteArray());
    EXPECT_EQ(LEEFOTOSQL(c, 7), QByteArray("c"));
}

TEST_F(MaestrosPG, LaFichaDeArticuloGuardaSuFotoYSuTexto)
{
    QTemporaryDir d;
    const QString cFoto = dibujo(d, "foto.png", 2000, 1000);
    ejecutar("INSERT INTO tallas (nombre, valores) VALUES ('Tallas', E'S\\nM\\nL'), ('Colores', E'Blanco\\nVerde')");
    ejecutar("INSERT INTO articu (codart, descart, propiedad1, propiedad2) VALUES ('00007', 'Camiseta', 'Tallas', 'Colores')");
    VentanaGestion v(p, QStringLiteral("ZEDUDIDIZA"));
    auto* f = v.abrir<TFormArticuTienda>(QStringLiteral("FArticuMini"));
    ASSERT_NE(f, nullptr);
    TfrmPadreFicha2* pg = f->oPadre;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    f->edit("descart")->setText(QStringLiteral("Pan"));
    f->oGestionFoto->lRetocar = false;
    ui.responderFichero(cFoto);
    f->oBtnFoto->click();
    EXPECT_TRUE(f->oGestionFoto->lFotoLoaded);
    ui.responderDialogo(DLG_RTF, [](QVariantMap& m) {
        m.insert("rtf", TEXTOARTF("Harina y agua"));
        return 1;
    });
    f->oBtnTexto->click();
    ui.responder(true);
    TECLA(pg, Qt::Key_F10);
    EXPECT_EQ(sql("SELECT numfoto || '/' || numtexto FROM articu WHERE codart = '00008'"), "1/1");
    EXPECT_EQ(tamano(LEEFOTOSQL(p.oMySQL.get(), 1)), QSize(500, 250));
    EXPECT_EQ(sql("SELECT file FROM fotos WHERE numfoto = 1"), "foto.png");
    EXPECT_TRUE(sql("SELECT encode(textohtml, 'escape') FROM textos WHERE numtexto = 1").contains("Harina y agua"));
    EXPECT_FALSE(f->oGestionFoto->lFotoLoaded);
    f->oPaginas->setCurrentIndex(4);
    CAPTURAR(v.w, QStringLiteral("ficha_articulo_foto"));
    // The new record the page starts after a save is left.
    ui.responder(true);
    TECLA(pg, Qt::Key_Escape);
    auto buscar = [&](const char* cCodart) {
        const long long nId = sql(QString("SELECT id FROM articu WHERE codart = '%1'").arg(cCodart)).toLongLong();
        ui.responderDialogo(QStringLiteral("TFormScanArt"), [nId, cCodart](QVariantMap& m) {
            m.insert("id", nId);
            m.insert("codart", QString(cCodart));
            return 1;
        });
        TECLA(pg, Qt::Key_B);
        ASSERT_TRUE(pg->lConsulta());
    };
    // Edited and saved again without a new picture: nothing more is written.
    buscar("00008");
    TECLA(pg, Qt::Key_M);
    ASSERT_TRUE(pg->lEditando());
    ui.responder(true);
    TECLA(pg, Qt::Key_F10);
    EXPECT_FALSE(pg->lEditando());
    EXPECT_EQ(sql("SELECT count(*) || '/' || max(numfoto) FROM fotos"), "1/1");
    EXPECT_EQ(sql("SELECT numfoto FROM articu WHERE codart = '00008'"), "1");
    // A double click on the stored photo outside editing retouches it in place.
    const QByteArray cAntes = LEEFOTOSQL(p.oMySQL.get(), 1);
    auto lRetocada = ALABRIRMODAL([](QWidget* w) {
        auto* r = qobject_cast<TFormRetocaFoto*>(w);
        ASSERT_NE(r, nullptr);
        r->negativo();
        r->accept();
    });
    EXPECT_TRUE(f->RetocaFotoGuardada());
    EXPECT_TRUE(*lRetocada);
    EXPECT_NE(LEEFOTOSQL(p.oMySQL.get(), 1), cAntes);
    EXPECT_EQ(tamano(LEEFOTOSQL(p.oMySQL.get(), 1)), QSize(500, 250));
    EXPECT_EQ(sql("SELECT count(*) || '/' || max(file) FROM fotos"), "1/foto.png");
    // The variants of an article with sizes and colours.
    buscar("00007");
    EXPECT_EQ(f->oTallas->oBrw->columnCount(), 3);
    EXPECT_EQ(f->oTallas->oBrw->rowCount(), 2);
    f->oPaginas->setCurrentIndex(3);
    CAPTURAR(v.w, QStringLiteral("ficha_articulo_tallas"));
}
