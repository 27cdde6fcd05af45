// The publicity screens with the offscreen platform showing two monitors (a
// 1024 x 768 one for the shop and a 1280 x 960 customer display): the touch
// editing of a project, the text dialog, the list that publishes, previews
// and edits, and the viewer's turn under a test clock.
#include "PubliPrueba.h"
#include "publicity/forms/TAccionesPublicidadQt.h"
#include "publicity/forms/TFormListaPubli.h"
#include "publicity/forms/TFormPubli.h"
#include "publicity/forms/TFormVisorFilesPubli.h"
#include "shell/forms/TFormMenuTACTILbalanza.h"
#include "shell/forms/TTecladoPantalla.h"
#include "support/FicherosPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QPointer>
#include <QToolButton>
#include <malloc.h>

namespace {

struct CarpetaPubli {
    QTemporaryDir d;
    TPubliGestionProyectos g{d.path()};
    QString cFicheroPng = GUARDARBYTES(d.filePath("foto.png"), PNGPUBLI(200, 100));

    CarpetaPubli() { g.checkPaths(); }

    // A project saved by the editing window of a 1024 monitor (canvas top 66):
    // a price, a second text ending in a blank, a rectangle and a picture.
    bool proyecto(const QString& cNombre, const QString& cPrecio = QString::fromUtf8("Jamón 9,99 €/kg"),
                  const QString& cCarpeta = QString())
    {
        return ESCRIBIRPUBLI((cCarpeta.isEmpty() ? g.getDirProyectos() : cCarpeta) + cNombre + ".publi",
                             {
                                 {0, "F", "", cNombre, "", 0x0000FF, 0xFF0000, 2, 0, 0, false, "0,66,1024,692.4", "",
                                  ""},
                                 {1, "T", "100,300,10,10", cPrecio, "Arial;28;700;0", 0, 0, 0, 0, 0xFFFFFF, true, "",
                                  "", ""},
                                 {2, "T", "100,450,10,10", "Oferta ", "Arial;20;400;1", 0, 0, 0, 0xFFFFFF, 0, false,
                                  "", "", ""},
                                 {3, "G", "500,300,100,100", "", "", 1, 4, 0, 0, 0x00FF00, false, "", "", "10"},
                                 {4, "I", "700,150,200,100", "", "", 0, 0, 0, 0, 0, false, "foto.png", cFicheroPng,
                                  ""},
                             });
    }
};

bool esperarA(const std::function<bool()>& b, int nMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!b() && t.elapsed() < nMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return b();
}

// The editing window and the preview take the monitor's whole width as
// their client area (their frame lies beyond it, as on the shop's screen):
// the client area must fit 1024 x 768 and nothing in it may be cut off.
bool capturaMonitor(QWidget* w, const QString& cNombre)
{
    QStringList aErrores = CAPTURA1024X768(w, cNombre);
    aErrores.removeAll(QStringLiteral("no cabe en 1024x768"));
    if (w->width() > 1024 || w->height() > 768)
        aErrores << QStringLiteral("el área de cliente no cabe en 1024x768");
    for (const QString& c : aErrores)
        ADD_FAILURE() << cNombre.toStdString() << ": " << c.toStdString();
    return aErrores.isEmpty();
}

// Answers the text dialog once it shows (the on-screen keyboard beside it may
// hold the window system's activation, so the dialog is found by its class).
std::shared_ptr<bool> alAbrirTextos(std::function<void(TFormModiTextPubli*)> f)
{
    auto lHecho = std::make_shared<bool>(false);
    auto* oReloj = new QTimer;
    auto oInicio = std::make_shared<QElapsedTimer>();
    oInicio->start();
    QObject::connect(oReloj, &QTimer::timeout, [oReloj, f, lHecho, oInicio] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<TFormModiTextPubli*>(w); t && t->isVisible() && t->isModal()) {
                oReloj->stop();
                oReloj->deleteLater();
                *lHecho = true;
                f(t);
                return;
            }
        if (oInicio->elapsed() > 5000) {
            oReloj->stop();
            oReloj->deleteLater();
        }
    });
    oReloj->start(10);
    return lHecho;
}

void raton(QWidget* w, QEvent::Type e, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs)
{
    QMouseEvent m(e, QPointF(p), w->mapToGlobal(QPointF(p)), b, bs, Qt::NoModifier);
    QApplication::sendEvent(w, &m);
}

} // namespace

TEST(PubliPantallas, EdicionTactilDeUnProyecto)
{
    GuionPrueba ui;
    CarpetaPubli c;
    ASSERT_TRUE(c.proyecto("oferta"));
    TFormPubli f("oferta.publi", nullptr, c.d.path());
    ACTIVAR(&f);
    EXPECT_EQ(f.windowTitle(), "oferta"); // the project row names the window last
    EXPECT_EQ(f.oLblSelect->text(), TFormPubli::SELECCION_INICIAL);
    EXPECT_EQ(f.oLblResolucion->text(), "1024x768");
    EXPECT_EQ(f.oCmbTarget->currentText(), "1280x960");
    EXPECT_EQ(f.oCmbGradiente->currentText(), "Vertical");
    EXPECT_FALSE(f.oGrupoObjetos->isEnabled());
    EXPECT_FALSE(f.oGrupoFondo->isEnabled());
    // A 1024 monitor for a 1280 target: r = 0.8 below the bar.
    TMantPubli& m = *f.oMant;
    EXPECT_DOUBLE_EQ(m.relacionAspectoVisor(), 0.8);
    EXPECT_EQ(m.nTop, 66);
    EXPECT_EQ(f.size(), QSize(1024, 693));
    ASSERT_EQ(m.Reccount(), 4);
    TPubliTexto* oPrecio = m.aTextos[0];
    TPubliTexto* oOferta = m.aTextos[1];
    EXPECT_EQ(oPrecio->pos(), QPoint(80, 253));
    EXPECT_EQ(m.aFiguras[0]->geometry(), QRect(400, 253, 80, 80));
    EXPECT_TRUE(capturaMonitor(&f, "publicidad_edicion_1024x768"));

    // "Modificar" with nothing, a figure or a picture selected does nothing.
    QPointer<QTimer> oReloj;
    auto lModal = ALABRIRMODAL([](QWidget* d) { static_cast<TForm*>(d)->done(IDCANCEL); }, 5000, &oReloj);
    f.oBtnModiUsuario->click();
    CLIC(m.aFiguras[0]);
    EXPECT_EQ(f.oLblSelect->text(), "CUADRADO  Z-Order: 3");
    f.oBtnModiUsuario->click();
    CLIC(m.aImages[0]);
    EXPECT_EQ(f.oLblSelect->text(), "Imagen  Z-Order: 4");
    f.oBtnModiUsuario->click();
    delete oReloj;
    EXPECT_FALSE(*lModal);
    CLIC(f.oLienzo, QPoint(5, 680));
    EXPECT_EQ(f.oLblSelect->text(), TMantPubli::SIN_SELECCION);
    EXPECT_EQ(m.oCtrlSelected, nullptr);

    // A new price through the text dialog and its keyboard.
    CLIC(oPrecio);
    EXPECT_EQ(f.oLblSelect->text(), "Texto  Z-Order: 1");
    QString cTitulo;
    bool lTeclado = false;
    lModal = alAbrirTextos([&](TFormModiTextPubli* t) {
        cTitulo = t->windowTitle();
        lTeclado = VENTANATECLADO() && VENTANATECLADO()->isVisible();
        ASSERT_EQ(t->aEdits.size(), 1);
        EXPECT_EQ(t->aEdits[0]->text(), QString::fromUtf8("Jamón 9,99 €/kg"));
        EXPECT_EQ(t->aEdits[0]->maxLength(), 50);
        EXPECT_EQ(t->focusWidget(), t->aEdits[0]);
        EXPECT_LE(t->frameGeometry().bottom(), VENTANATECLADO()->frameGeometry().top() - 10 + 1);
        QStringList aErr = CAPTURA1024X768(t, "publicidad_textos_1024x768");
        // The keyboard window's own picture keys carry no text.
        aErr.removeAll(QStringLiteral("QToolButton  texto cortado: "));
        EXPECT_TRUE(aErr.isEmpty()) << aErr.join(u'\n').toStdString();
        t->aEdits[0]->setText(QString::fromUtf8("  Jamón 7,49 €/kg "));
        t->oBtnAceptar->click();
    });
    f.oBtnModiUsuario->click();
    ASSERT_TRUE(*lModal);
    EXPECT_EQ(cTitulo, TFormModiTextPubli::TITULO);
    EXPECT_TRUE(lTeclado);
    EXPECT_EQ(VENTANATECLADO(), nullptr); // closed with the dialog
    EXPECT_EQ(oPrecio->cCaption, QString::fromUtf8("Jamón 7,49 €/kg"));
    EXPECT_EQ(oPrecio->width(), QFontMetrics(oPrecio->fuente()).horizontalAdvance(oPrecio->cCaption) + 2);
    // Only blanks changed: the old wording stays; "Cancelar" changes nothing.
    CLIC(oOferta);
    const struct {
        const char* cTexto;
        bool lAceptar;
    } aRespuestas[] = {{"  Oferta", true}, {"Otra cosa", false}};
    for (const auto& k : aRespuestas) {
        SCOPED_TRACE(k.cTexto);
        lModal = alAbrirTextos([k](TFormModiTextPubli* t) {
            t->aEdits[0]->setText(k.cTexto);
            (k.lAceptar ? t->oBtnAceptar : t->oBtnCancelar)->click();
        });
        f.oBtnModiUsuario->click();
        ASSERT_TRUE(*lModal);
        EXPECT_EQ(oOferta->cCaption, "Oferta ");
    }

    // A drag past the left edge leaves 20 pixels inside.
    TPubliFiguras* oFig = m.aFiguras[0];
    raton(oFig, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    raton(oFig, QEvent::MouseMove, QPoint(10 - 1000, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(oFig->x(), 400 - 1000);
    raton(oFig, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(oFig->x(), -(80 - 20));
    raton(oFig, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m.oCtrlSelected, oFig);
    EXPECT_EQ(m.desplazaDragDrop, QPoint(0, 0));

    // "Guardar": the project and its display copy, then the window closes.
    f.oBtnSaveUsuario->click();
    EXPECT_TRUE(ui.waitTextos().contains(TMantPubli::MSG_EXPORTANDO));
    EXPECT_EQ(f.result(), IDOK);
    EXPECT_FALSE(f.isVisible());
    const QByteArray cGuardado = LEERFICHERO(c.g.getDirProyectos() + "oferta.publi");
    EXPECT_EQ(LEERFICHERO(c.g.getDirVisor() + "oferta.publi"), cGuardado);
    TMarrayDataSet oMem = MEMPUBLI();
    ASSERT_TRUE(oMem.restoreFromString(cGuardado));
    ASSERT_TRUE(oMem.locate("NORDEN", 1));
    oMem.goTo(oMem.getRecnoLastLocate());
    EXPECT_EQ(oMem.get("CCAPTION").toString(), QString::fromUtf8("Jamón 7,49 €/kg"));
    ASSERT_TRUE(oMem.locate("NORDEN", 3));
    oMem.goTo(oMem.getRecnoLastLocate());
    EXPECT_EQ(oMem.get("CPOSICION").toString(), "-75,300,100,100"); // -60 / 0.8
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}

TEST(PubliPantallas, EdicionDeUnFicheroQueNoEsDePublicidad)
{
    GuionPrueba ui;
    CarpetaPubli c;
    TFormPubli f("oferta.txt", nullptr, c.d.path());
    EXPECT_EQ(f.oMant->Reccount(), 0);
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto, TMantPubli::MSG_NO_VALIDO);
    EXPECT_EQ(ui.vistos().front().titulo, TMantPubli::TITULO_NO_VALIDO);
    // No pairs: the dialog says so and does not open.
    QList<QStringList> aPares;
    EXPECT_FALSE(TFormModiTextPubli::editar(aPares, &f));
    EXPECT_TRUE(ui.vio(TFormModiTextPubli::MSG_SIN_TEXTOS));
}

// "Guardar" on a project that could not be read keeps its file: saving the
// empty canvas would put a blank project in its place.
TEST(PubliPantallas, GuardarUnProyectoQueNoSeLeyoNoLoPisa)
{
    const struct {
        const char* cCaso;
        QByteArray cBytes;
    } aCasos[] = {{"no es un proyecto", "esto no es un proyecto de publicidad"}, {"vacío", ""}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cCaso);
        GuionPrueba ui;
        CarpetaPubli c;
        GUARDARBYTES(c.g.getDirProyectos() + "roto.publi", k.cBytes);
        TFormPubli f("roto.publi", nullptr, c.d.path());
        EXPECT_EQ(f.oMant->Reccount(), 0);
        f.oBtnSaveUsuario->click();
        ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
        EXPECT_TRUE(ui.vio(TMantPubli::MSG_NO_LEIDO));
        EXPECT_EQ(LEERFICHERO(c.g.getDirProyectos() + "roto.publi"), k.cBytes);
        EXPECT_FALSE(QFile::exists(c.g.getDirVisor() + "roto.publi"));
        EXPECT_NE(f.result(), IDOK);
    }
}

// A project whose file ends in ".PUBLI" is edited, previewed, published and
// saved under its own name: no second, blank project in lower case.
TEST(PubliPantallas, ProyectoConLaExtensionEnMayusculas)
{
    GuionPrueba ui;
    CarpetaPubli c;
    ASSERT_TRUE(c.proyecto("OFERTA"));
    ASSERT_TRUE(QFile::rename(c.g.getDirProyectos() + "OFERTA.publi", c.g.getDirProyectos() + "OFERTA.PUBLI"));
    const QByteArray cAntes = LEERFICHERO(c.g.getDirProyectos() + "OFERTA.PUBLI");
    TFormListaPubli l(nullptr, c.d.path());
    ASSERT_EQ(l.oCardBox1->count(), 1);
    EXPECT_EQ(l.oCardBox1->item(0)->text(), "OFERTA");

    l.oBtnVer->click();
    ASSERT_TRUE(l.oVer);
    EXPECT_EQ(l.oVer->windowTitle(), QString::fromUtf8("Visualización publicidad: OFERTA"));
    EXPECT_EQ(l.oVer->oMant->Reccount(), 4);
    l.oVer->close();

    l.oSwitch->click();
    EXPECT_EQ(LEERFICHERO(c.g.getDirVisor() + "OFERTA.PUBLI"), cAntes);
    int nElementos = -1;
    auto lModal = ALABRIRMODAL([&nElementos](QWidget* d) {
        auto* e = qobject_cast<TFormPubli*>(d);
        ASSERT_NE(e, nullptr);
        nElementos = e->oMant->Reccount();
        e->oBtnSaveUsuario->click();
    });
    l.oBtnModificar->click();
    ASSERT_TRUE(*lModal);
    EXPECT_EQ(nElementos, 4);
    EXPECT_EQ(QDir(c.g.getDirProyectos()).entryList(QDir::Files), QStringList{"OFERTA.PUBLI"});
    EXPECT_EQ(QDir(c.g.getDirVisor()).entryList(QDir::Files), QStringList{"OFERTA.PUBLI"});
    EXPECT_EQ(LEERFICHERO(c.g.getDirVisor() + "OFERTA.PUBLI"), LEERFICHERO(c.g.getDirProyectos() + "OFERTA.PUBLI"));
    TMarrayDataSet oMem = MEMPUBLI();
    ASSERT_TRUE(oMem.restoreFromString(LEERFICHERO(c.g.getDirProyectos() + "OFERTA.PUBLI")));
    EXPECT_EQ(oMem.RecCount(), 5);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}

// When the display copy cannot be made the tick and the switch say so: they
// follow what the display folder holds, after one message.
TEST(PubliPantallas, ListaSigueLaCarpetaDelVisorSiFallaLaCopia)
{
    GuionPrueba ui;
    CarpetaPubli c;
    ASSERT_TRUE(c.proyecto("p01"));
    // A folder in the way of the copy: it can be neither removed nor replaced.
    ASSERT_TRUE(QDir().mkpath(c.g.getDirVisor() + "p01.publi/dentro"));
    TFormListaPubli l(nullptr, c.d.path());
    ASSERT_EQ(l.oCardBox1->count(), 1);
    l.oSwitch->click();
    ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(ui.vistos().front().texto, TFormListaPubli::MSG_NO_PUBLICADO);
    EXPECT_EQ(l.oLista.aCards[0].nEstado, 0);
    EXPECT_FALSE(l.oLista.aPubliVisor.contains("p01.publi"));
    EXPECT_FALSE(l.oSwitch->isChecked());
    EXPECT_EQ(l.oSwitch->text(), TFormListaPubli::TEXTO_OFF);
    // Once the way is clear the same switch publishes it.
    ASSERT_TRUE(QDir(c.g.getDirVisor() + "p01.publi").removeRecursively());
    l.oSwitch->click();
    EXPECT_EQ(l.oLista.aCards[0].nEstado, 1);
    EXPECT_TRUE(l.oSwitch->isChecked());
    EXPECT_EQ(ui.vistos().size(), 1u);
}

// The preview of a project without a screen row of its own does not keep
// the background of the one seen before.
TEST(PubliPantallas, VistaPreviaEmpiezaEnBlanco)
{
    GuionPrueba ui;
    CarpetaPubli c;
    ASSERT_TRUE(c.proyecto("a")); // red to blue, vertical
    ASSERT_TRUE(ESCRIBIRPUBLI(c.g.getDirProyectos() + "b.publi",
                              {{1, "T", "100,300,10,10", "Solo texto", "Arial;28;700;0", 0, 0, 0, 0, 0xFFFFFF, true,
                                "", "", ""}}));
    TFormListaPubli l(nullptr, c.d.path());
    ASSERT_EQ(l.oCardBox1->count(), 2);
    l.oBtnVer->click();
    ASSERT_TRUE(l.oVer);
    EXPECT_EQ(l.oVer->oMant->nDegradado, 2);
    l.oCardBox1->setCurrentRow(1);
    l.oBtnVer->click();
    TMantPubli& m = *l.oVer->oMant;
    EXPECT_EQ(m.Reccount(), 1);
    EXPECT_EQ(m.nColor1, 16777215);
    EXPECT_EQ(m.nColor2, 16777215);
    EXPECT_EQ(m.nDegradado, 0);
    EXPECT_EQ(l.oVer->grab().toImage().pixelColor(5, 5), QColor(Qt::white));
    l.oVer->close();
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}

TEST(PubliPantallas, ListaPublicaPaginaVeYModifica)
{
    GuionPrueba ui;
    CarpetaPubli c;
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(c.proyecto(QStringLiteral("p%1").arg(i, 2, 10, QChar(u'0'))));
    TFormListaPubli l(nullptr, c.d.path());
    ACTIVAR(&l);
    ASSERT_EQ(l.oCardBox1->count(), 12);
    EXPECT_EQ(l.oCardBox1->item(1)->text(), "p02");
    EXPECT_EQ(l.oSwitch->text(), TFormListaPubli::TEXTO_OFF);
    const QStringList aErrores = CAPTURA1024X768(&l, "publicidad_lista_1024x768");
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();

    // Paging from card 5 goes to the last one, and back stops at the first.
    l.oCardBox1->setCurrentRow(4);
    l.oBtnAbajo->click();
    EXPECT_EQ(l.oCardBox1->currentRow(), 11);
    l.oBtnArriba->click();
    l.oBtnArriba->click();
    EXPECT_EQ(l.oCardBox1->currentRow(), 0);

    // The switch publishes and withdraws the selected card.
    l.oCardBox1->setCurrentRow(1);
    l.oSwitch->click();
    EXPECT_EQ(l.oSwitch->text(), TFormListaPubli::TEXTO_ON);
    EXPECT_EQ(LEERFICHERO(c.g.getDirVisor() + "p02.publi"), LEERFICHERO(c.g.getDirProyectos() + "p02.publi"));
    EXPECT_EQ(l.oLista.aCards[1].nEstado, 1);
    l.oCardBox1->setCurrentRow(0);
    EXPECT_FALSE(l.oSwitch->isChecked());
    l.oCardBox1->setCurrentRow(1);
    EXPECT_TRUE(l.oSwitch->isChecked());
    GUARDARBYTES(c.g.getDirVisor() + "p02.png", "captura");
    l.oSwitch->click();
    EXPECT_FALSE(QFile::exists(c.g.getDirVisor() + "p02.publi"));
    EXPECT_FALSE(QFile::exists(c.g.getDirVisor() + "p02.png"));
    EXPECT_EQ(l.oSwitch->text(), TFormListaPubli::TEXTO_OFF);

    // "Ver": the project as the 1280 x 768 screen shows it, on the first monitor.
    l.oBtnVer->click();
    ASSERT_TRUE(l.oVer);
    EXPECT_EQ(l.oVer->windowTitle(), QString::fromUtf8("Visualización publicidad: p02"));
    EXPECT_EQ(l.oVer->oMant->Reccount(), 4);
    EXPECT_EQ(l.oVer->size(), QSize(1024, 473));
    EXPECT_TRUE(capturaMonitor(l.oVer, "publicidad_vista_1024x768"));
    l.oVer->close();

    // "Modificar" then "Guardar": the display keeps the copy only when switched on.
    auto guardar = [] {
        return ALABRIRMODAL([](QWidget* d) {
            auto* e = qobject_cast<TFormPubli*>(d);
            ASSERT_NE(e, nullptr);
            e->oBtnSaveUsuario->click();
        });
    };
    auto lModal = guardar();
    l.oBtnModificar->click();
    ASSERT_TRUE(*lModal);
    EXPECT_FALSE(QFile::exists(c.g.getDirVisor() + "p02.publi"));
    l.oSwitch->click();
    GUARDARBYTES(c.g.getDirVisor() + "p02.png", "captura");
    lModal = guardar();
    l.oBtnModificar->click();
    ASSERT_TRUE(*lModal);
    EXPECT_EQ(LEERFICHERO(c.g.getDirVisor() + "p02.publi"), LEERFICHERO(c.g.getDirProyectos() + "p02.publi"));
    EXPECT_FALSE(QFile::exists(c.g.getDirVisor() + "p02.png"));

    // "Reiniciar" drops the captures only.
    GUARDARBYTES(c.g.getDirVisor() + "p02.png", "captura");
    l.oBtnReiniciar->click();
    EXPECT_TRUE(ui.waitTextos().contains(TFormListaPubli::MSG_ESPERE));
    EXPECT_EQ(QDir(c.g.getDirVisor()).entryList(QDir::Files), QStringList{"p02.publi"});
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}

TEST(PubliPantallas, VisorRotaLosProyectosPublicadosEnElSegundoMonitor)
{
    GuionPrueba ui;
    CarpetaPubli c;
    for (const char* n : {"a", "b", "c"})
        ASSERT_TRUE(c.proyecto(QString::fromLatin1(n), QString::fromLatin1(n), c.g.getDirVisor()));
    TFormVisorFilesPubli v(nullptr, c.d.path());
    // The test's clock: no settling time and a short turn, run by the viewer's own timer.
    v.nEsperaCapturaMs = 0;
    v.nIntervaloMs = 30;
    EXPECT_EQ(v.pos(), QPoint(1024, 177));
    EXPECT_EQ(v.size(), QSize(1280, 783));
    EXPECT_TRUE(v.windowFlags() & Qt::FramelessWindowHint);
    QList<int> aVistos;
    QStringList aComo;
    // Seen after each turn; the fourth one stops the timer.
    const auto oVisto = QObject::connect(v.oTimer, &QTimer::timeout, [&] {
        aVistos << v.nImagen;
        aComo << v.cMostrando;
        if (aVistos.size() == 4)
            v.oTimer->stop();
    });
    v.iniciar();
    // Shown at once; the first project comes from the event loop.
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.nImagen, 0);
    EXPECT_TRUE(v.oTimer->isActive());
    ASSERT_TRUE(esperarA([&] { return aVistos.size() >= 1 && !v.lCapturando(); }));
    EXPECT_EQ(v.oTimer->interval(), 30);
    ASSERT_TRUE(esperarA([&] { return aVistos.size() == 4 && !v.lCapturando(); }));
    EXPECT_EQ(aVistos, (QList<int>{1, 2, 3, 1}));
    EXPECT_EQ(aComo, (QStringList{"publi", "publi", "publi", "png"}));
    QObject::disconnect(oVisto);
    EXPECT_TRUE(v.oImagen->isVisible());
    EXPECT_EQ(v.oImagen->geometry(), v.rect());
    // The captures are the drawn projects: red above, blue below.
    const QList<QList<int>> p = PIXELESPNG(c.g.getDirVisor() + "b.png", {{640, 1}, {640, 781}});
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(COLORCERCA(p[0], 255, 0, 0, 3));
    EXPECT_TRUE(COLORCERCA(p[1], 0, 0, 255, 3));
    QImage oCaptura(c.g.getDirVisor() + "b.png");
    EXPECT_EQ(oCaptura.size(), QSize(1280, 783));
    v.grab().scaledToWidth(1024).save(QCoreApplication::applicationDirPath() + "/publicidad_visor.png");
    QStringList aErrores;
    COMPROBARSINRECORTES(&v, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();

    // After a restart each project is drawn once more, at the next turn.
    TPubliLista(c.g.getDirProyectos(), c.g.getDirVisor()).reiniciar();
    int nTurno = 0, nImagen = 0;
    QString cComo;
    bool lCaptura = true;
    QObject::connect(v.oTimer, &QTimer::timeout, [&] {
        if (++nTurno == 1) {
            nImagen = v.nImagen;
            cComo = v.cMostrando;
            lCaptura = v.oImagen->isVisible();
        }
    });
    v.oTimer->start();
    ASSERT_TRUE(esperarA([&] { return nTurno >= 1 && QFile::exists(c.g.getDirVisor() + "b.png"); }));
    v.oTimer->stop();
    EXPECT_EQ(nImagen, 2);
    EXPECT_EQ(cComo, "publi");
    EXPECT_FALSE(lCaptura);
    EXPECT_TRUE(ui.vistos().empty());
}

TEST(PubliPantallas, VisorSinPublicidadLoDiceEnLaPantallaSinBloquear)
{
    GuionPrueba ui;
    CarpetaPubli c;
    TFormVisorFilesPubli v(nullptr, c.d.path());
    v.iniciar();
    // The list is read once: a project published now is not seen.
    ASSERT_TRUE(c.proyecto("tarde", "x", c.g.getDirVisor()));
    ASSERT_TRUE(esperarA([&] { return v.oSinPubli->isVisible(); }));
    EXPECT_EQ(v.oTimer->interval(), 5000); // nSeg: 5 seconds a project
    for (int i = 0; i < 2; ++i) {
        if (i > 0)
            v.tick();
        EXPECT_TRUE(v.oSinPubli->isVisible());
        EXPECT_EQ(v.oSinPubli->text(), TFormVisorFilesPubli::SIN_PUBLICIDAD);
        EXPECT_EQ(v.nImagen, 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(v.oTimer->isActive());
    }
    EXPECT_TRUE(ui.vistos().empty());
    QStringList aErrores;
    COMPROBARSINRECORTES(&v, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();
}

// The touch menu's switch may end the viewer while a turn lets a drawn
// project settle (an event pass of its own): nothing of it is used after.
TEST(PubliPantallas, ApagarElVisorMientrasDibujaUnProyecto)
{
    GuionPrueba ui;
    CarpetaPubli c;
    ASSERT_TRUE(c.proyecto("a", "a", c.g.getDirVisor()));
    INSTALARPUBLICIDADQT();
    auto* v = new TFormVisorFilesPubli(nullptr, c.d.path());
    v->nEsperaCapturaMs = 0;
    QPointer<TFormVisorFilesPubli> p(v);
    // Freed memory is overwritten while it runs, so that a use after the end fails here.
    mallopt(M_PERTURB, 0xA5);
    bool lApagado = false, lSigueTrasApagar = false;
    QTimer::singleShot(0, [v, &p, &lApagado, &lSigueTrasApagar] {
        TFormMenuTACTILbalanza::bTerminarVisorPubli(v);
        lApagado = true;
        // Still there: the viewer's own pass goes on with it.
        lSigueTrasApagar = !p.isNull();
    });
    v->show();
    v->tick(); // a turn, as the timer runs it
    EXPECT_TRUE(lApagado); // within the viewer's pass
    EXPECT_TRUE(lSigueTrasApagar);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    esperarA([&] { return p.isNull(); }, 1000);
    mallopt(M_PERTURB, 0);
    EXPECT_TRUE(p.isNull());
    // Switched off before its capture: none is written.
    QApplication::processEvents();
    EXPECT_FALSE(QFile::exists(c.g.getDirVisor() + "a.png"));
    EXPECT_TRUE(ui.vistos().empty());
}

// The switch tapped while the viewer is being created: the tap is handled
// once the menu holds the viewer. Off: the viewer goes before its first turn
// and writes no capture. Off and on again: one viewer runs, never two.
TEST(PubliPantallas, InterruptorPulsadoMientrasSeCreaElVisor)
{
    GuionPrueba ui;
    CarpetaPubli c;
    ASSERT_TRUE(c.proyecto("a", "a", c.g.getDirVisor()));
    const QString cCaptura = c.g.getDirVisor() + "a.png";
    const QByteArray cHomeAntes = qgetenv("VANTORA_HOME");
    qputenv("VANTORA_HOME", c.d.path().toUtf8()); // the viewer's data folder
    INSTALARPUBLICIDADQT();
    auto visor = [](TFormMenuTACTILbalanza& w) { return qobject_cast<TFormVisorFilesPubli*>(w.oVisorPubli); };
    auto visoresEnPantalla = [] {
        QList<TFormVisorFilesPubli*> a;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<TFormVisorFilesPubli*>(w); v && v->isVisible())
                a << v;
        return a;
    };
    {
        TFormMenuTACTILbalanza w;
        // Off, queued while the viewer is created.
        QTimer::singleShot(0, [&w] { w.oSwitch2->setChecked(false); });
        w.oSwitch2->setChecked(true);
        QPointer<TFormVisorFilesPubli> v1 = visor(w);
        ASSERT_TRUE(v1);
        EXPECT_EQ(v1->nImagen, 0); // nothing drawn yet
        v1->nEsperaCapturaMs = 0;
        int nTurnos1 = 0;
        QObject::connect(v1->oTimer, &QTimer::timeout, [&nTurnos1] { ++nTurnos1; });
        EXPECT_TRUE(esperarA([&] { return v1.isNull(); }));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(nTurnos1, 0);
        EXPECT_FALSE(w.oSwitch2->isChecked());
        EXPECT_EQ(w.oSwitch2->text(), TFormMenuTACTILbalanza::TEXTO_PUBLI_OFF);
        EXPECT_EQ(w.oVisorPubli, nullptr);
        EXPECT_TRUE(visoresEnPantalla().isEmpty());
        EXPECT_FALSE(QFile::exists(cCaptura));

        // Off and on again, queued while the viewer is created.
        QPointer<TFormVisorFilesPubli> v2, v3;
        int nTurnos2 = 0;
        QTimer::singleShot(0, [&] {
            w.oSwitch2->setChecked(false);
            w.oSwitch2->setChecked(true);
            v3 = visor(w);
            if (v3)
                v3->nEsperaCapturaMs = 0;
        });
        w.oSwitch2->setChecked(true);
        v2 = visor(w);
        ASSERT_TRUE(v2);
        v2->nEsperaCapturaMs = 0;
        QObject::connect(v2->oTimer, &QTimer::timeout, [&nTurnos2] { ++nTurnos2; });
        EXPECT_TRUE(esperarA([&] { return v2.isNull() && v3 && v3->nImagen == 1 && QFile::exists(cCaptura); }));
        EXPECT_EQ(nTurnos2, 0);
        ASSERT_TRUE(v3);
        EXPECT_NE(v3.data(), v2.data());
        EXPECT_EQ(w.oVisorPubli, v3.data());
        EXPECT_TRUE(w.oSwitch2->isChecked());
        EXPECT_EQ(visoresEnPantalla(), QList<TFormVisorFilesPubli*>{v3.data()});
        EXPECT_TRUE(esperarA([&] { return !v3->lCapturando(); }));
        // Closing the menu ends the running viewer.
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(visoresEnPantalla().isEmpty());
    qputenv("VANTORA_HOME", cHomeAntes);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}

// A capture that cannot be written leaves one line in the log, not one at
// every turn, and nothing on the shop's screens.
TEST(PubliPantallas, CapturaQueNoSeGrabaSeAnotaUnaVez)
{
    GuionPrueba ui;
    CarpetaPubli c;
    ASSERT_TRUE(c.proyecto("a", "a", c.g.getDirVisor()));
    // A folder where the capture should go.
    ASSERT_TRUE(QDir().mkpath(c.g.getDirVisor() + "a.png/dentro"));
    const QByteArray cHomeAntes = qgetenv("VANTORA_HOME");
    qputenv("VANTORA_HOME", c.d.path().toUtf8());
    {
        TFormVisorFilesPubli v(nullptr, c.d.path());
        v.nEsperaCapturaMs = 0;
        v.nIntervaloMs = 20;
        int nTurnos = 0;
        QObject::connect(v.oTimer, &QTimer::timeout, [&] { ++nTurnos; });
        v.iniciar();
        EXPECT_TRUE(esperarA([&] { return nTurnos >= 4 && !v.lCapturando(); }));
        v.oTimer->stop();
        EXPECT_EQ(v.cMostrando, "publi"); // drawn again at every turn
    }
    qputenv("VANTORA_HOME", cHomeAntes);
    const QString cLog = QString::fromUtf8(LEERFICHERO(c.d.filePath("Log.txt")));
    EXPECT_EQ(cLog.count(TFormVisorFilesPubli::MSG_CAPTURA_NO_GRABADA), 1) << cLog.toStdString();
    EXPECT_TRUE(cLog.contains("a.png")) << cLog.toStdString();
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}

// A gradient value other than none or horizontal is vertical: the viewer
// paints it from top to bottom and the editing window names it so.
TEST(PubliPantallas, DegradadoDesconocidoEsVertical)
{
    GuionPrueba ui;
    CarpetaPubli c;
    ASSERT_TRUE(ESCRIBIRPUBLI(c.g.getDirProyectos() + "raro.publi",
                              {{0, "F", "", "raro", "", 0x0000FF, 0xFF0000, 7, 0, 0, false, "0,66,1024,692.4", "",
                                ""}}));
    TFormListaPubli l(nullptr, c.d.path());
    ASSERT_EQ(l.oCardBox1->count(), 1);
    l.oBtnVer->click();
    ASSERT_TRUE(l.oVer);
    EXPECT_EQ(l.oVer->oMant->nDegradado, 2);
    const QImage img = l.oVer->grab().toImage();
    const int y1 = img.height() * 2 / 5, y2 = img.height() * 9 / 10;
    EXPECT_NE(img.pixelColor(5, y1), img.pixelColor(5, y2));
    EXPECT_EQ(img.pixelColor(5, y2), img.pixelColor(img.width() - 5, y2));
    l.oVer->close();
    TFormPubli f("raro.publi", nullptr, c.d.path());
    ACTIVAR(&f);
    EXPECT_EQ(f.oCmbGradiente->currentText(), "Vertical");
    EXPECT_EQ(f.oMant->nDegradado, 2);
}
