// Record and document pages opened from the management window's menu on
// screens of several sizes: on a screen taller than 768 the page area grows
// with the height and its contents (positions and fonts) are scaled once, by
// one factor, and nothing of the page runs past the window's client area; on
// 1024 x 768 the pages keep their design size. Each screen size runs in a
// child of this same test program on an offscreen screen of that size, with
// the window shown maximised as the program shows it; pictures of the pages
// are saved beside the test program.
#include "MenusPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"

#include "app/TAplicacion.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TControl.h"
#include "ui/TForm.h"
#include "ui/TFormFolder.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

namespace escala_paginas {

std::string txt(const QString& c)
{
    return c.toStdString();
}

const char* const ENV_PANTALLA = "VANTORA_PRUEBA_PANTALLA";

struct Pantalla {
    int nAncho, nAlto;
};

struct Pagina {
    const char* cAccion;
    const char* cNombre; // of its picture
};
// Customer card, customer order (its key column on the right) and
// production order.
const Pagina kPaginas[] = {
    {"FClientes", "clientes"}, {"FPedidoVenta", "pedido_venta"}, {"Fordenfab", "orden_fabricacion"}};

// What is measured of a control of a page: its place in the page and its font.
struct Medida {
    QString cNombre;
    QRect r;
    double nPuntos;
    bool lColocado; // placed at design bounds (the others are laid out by Qt or by their text)
};

bool dentroDeUnaVista(const QWidget* w, const QWidget* oRaiz)
{
    // The contents of a scrolled view may be bigger than the view: the view clips them.
    for (const QWidget* p = w->parentWidget(); p && p != oRaiz; p = p->parentWidget())
        if (auto* s = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); s && s->viewport() == p)
            return true;
    return false;
}

// The visible controls of the page, in creation order.
QList<QWidget*> controles(QWidget* oPagina)
{
    QList<QWidget*> a;
    for (QWidget* w : oPagina->findChildren<QWidget*>())
        if (w->isVisibleTo(oPagina) && !w->isWindow() && !dentroDeUnaVista(w, oPagina))
            a << w;
    return a;
}

QList<Medida> medir(QWidget* oPagina)
{
    QList<Medida> a;
    for (QWidget* w : controles(oPagina))
        a << Medida{QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName(),
                    QRect(w->mapTo(oPagina, QPoint(0, 0)), w->size()), w->font().pointSizeF(),
                    TControl::de(w).has_value()};
    return a;
}

// Runs the page's action and gives the page it opened.
TFormFolder* abrir(TFormMenuGestion& w, const QString& cAccion)
{
    const int n = w.oFolderProcesos->count();
    EXPECT_TRUE(w.ejecutar(cAccion));
    QApplication::processEvents();
    if (w.oFolderProcesos->count() != n + 1)
        return nullptr;
    return qobject_cast<TFormFolder*>(w.oFolderProcesos->currentWidget());
}

void cerrar(TFormFolder* p)
{
    QPointer<TFormFolder> o(p);
    p->Close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(o);
}

// The child: the window on this screen, each page opened as on a 1024 x 768
// screen (the folder's own rule) and then as on this screen, compared.
void comprobarPantalla(const Pantalla k)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(k.nAncho, k.nAlto));
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    TFormMenuGestion w;
    w.setMenu(c.modulos(QStringLiteral("DURUROVAVUZ")));
    MOSTRARMAXIMIZADA(&w);
    ACTIVAR(&w);
    QApplication::processEvents();
    ASSERT_LE(w.width(), k.nAncho);
    QWidget* oCliente = w.oPanel;
    const QRect rCliente = oCliente->rect();
    const QString cPantalla = QStringLiteral("%1x%2").arg(k.nAncho).arg(k.nAlto);

    for (const Pagina& g : kPaginas) {
        SCOPED_TRACE(g.cAccion);
        // As on a 1024 x 768 screen: the standard area, the design size.
        w.oFolderResize->nAltoPantalla = 768;
        TFormFolder* p = abrir(w, QString::fromLatin1(g.cAccion));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(w.oFolderProcesos->width(), ANCHOESTANDAR);
        EXPECT_EQ(w.oFolderProcesos->height(), ALTOESTANDAR);
        const double f0 = p->factor();
        const QList<Medida> aDiseno = medir(p);
        cerrar(p);

        // As on this screen.
        w.oFolderResize->nAltoPantalla = 0;
        p = abrir(w, QString::fromLatin1(g.cAccion));
        ASSERT_NE(p, nullptr);
        QApplication::processEvents();
        const QRect rFolder = w.oFolderProcesos->geometry();
        EXPECT_TRUE(rCliente.contains(rFolder)) << txt(cPantalla) << " carpeta " << rFolder.x() << ',' << rFolder.y()
                                                << ' ' << rFolder.width() << 'x' << rFolder.height();
        const double f = p->factor() / f0; // against the standard area
        if (k.nAlto > 768) {
            EXPECT_GT(rFolder.width(), ANCHOESTANDAR);
            EXPECT_GT(f, 1.2);
        } else {
            EXPECT_EQ(rFolder, QRect(1, 1, ANCHOESTANDAR, ALTOESTANDAR));
            EXPECT_DOUBLE_EQ(f, 1.0);
        }
        EXPECT_EQ(ESCALAAPLICACION(), 100); // the factor goes back once the page is made

        // Nothing visible of the page beyond the client area.
        QStringList aFuera;
        for (QWidget* x : controles(p)) {
            const QRect r(x->mapTo(oCliente, QPoint(0, 0)), x->size());
            if (!rCliente.contains(r))
                aFuera << QStringLiteral("%1 %2 en %3,%4 %5x%6")
                              .arg(QString::fromLatin1(x->metaObject()->className()), x->objectName())
                              .arg(r.x())
                              .arg(r.y())
                              .arg(r.width())
                              .arg(r.height());
        }
        EXPECT_TRUE(aFuera.isEmpty()) << txt(cPantalla) << " fuera del área cliente " << rCliente.width() << 'x'
                                      << rCliente.height() << ":\n"
                                      << txt(aFuera.join(u'\n'));

        // Scaled once: every control's left edge and width are those of the
        // standard area times the one factor, and no font grew beyond it.
        // On 1024 x 768 nothing moves.
        const QList<Medida> aAhora = medir(p);
        ASSERT_EQ(aAhora.size(), aDiseno.size());
        const int nTolerancia = k.nAlto > 768 ? 3 : 0; // rounding at each nesting level
        QStringList aMal;
        for (int i = 0; i < aAhora.size(); ++i) {
            const Medida& a = aAhora[i];
            const Medida& d = aDiseno[i];
            if (!a.lColocado)
                continue;
            if (std::abs(a.r.x() - d.r.x() * f) > nTolerancia || std::abs(a.r.width() - d.r.width() * f) > nTolerancia + 1 ||
                a.nPuntos > d.nPuntos * f + 0.05 || (k.nAlto <= 768 && a.r != d.r))
                aMal << QStringLiteral("%1: x %2 ancho %3 fuente %4 (diseño x %5 ancho %6 fuente %7)")
                            .arg(a.cNombre)
                            .arg(a.r.x())
                            .arg(a.r.width())
                            .arg(a.nPuntos)
                            .arg(d.r.x())
                            .arg(d.r.width())
                            .arg(d.nPuntos);
        }
        EXPECT_TRUE(aMal.isEmpty()) << txt(cPantalla) << " factor " << f << ":\n" << txt(aMal.join(u'\n'));

        const QString cFichero = QCoreApplication::applicationDirPath() +
                                 QStringLiteral("/pagina_%1_%2.png").arg(QString::fromLatin1(g.cNombre), cPantalla);
        EXPECT_TRUE(w.grab().save(cFichero)) << txt(cFichero);
        cerrar(p);
    }
}

} // namespace escala_paginas

using escala_paginas::Pantalla;

class EscalaPaginas : public ::testing::TestWithParam<Pantalla> {};

TEST_P(EscalaPaginas, CabenEnLaVentanaYSeEscalanUnaVez)
{
    const Pantalla k = GetParam();
    using namespace escala_paginas;
    if (qEnvironmentVariableIsSet(ENV_PANTALLA)) {
        if (qEnvironmentVariable(ENV_PANTALLA) == QStringLiteral("%1x%2").arg(k.nAncho).arg(k.nAlto))
            comprobarPantalla(k);
        return;
    }
    // The parent: a child on an offscreen screen of this size.
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString cConfig = d.filePath(QStringLiteral("pantalla.json"));
    QFile oConfig(cConfig);
    ASSERT_TRUE(oConfig.open(QIODevice::WriteOnly));
    oConfig.write(QStringLiteral("{\"windowFrameMargins\": false, \"screens\": [{\"name\": \"Pantalla\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                 "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                      .arg(k.nAncho)
                      .arg(k.nAlto)
                      .toUtf8());
    oConfig.close();
    QProcess oHijo;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QString::fromLatin1(ENV_PANTALLA), QStringLiteral("%1x%2").arg(k.nAncho).arg(k.nAlto));
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + cConfig);
    oHijo.setProcessEnvironment(e);
    oHijo.setProcessChannelMode(QProcess::MergedChannels);
    const std::string cNombre = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    oHijo.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=*EscalaPaginas.") + QString::fromStdString(cNombre)});
    ASSERT_TRUE(oHijo.waitForFinished(240000));
    const QString cSalida = QString::fromUtf8(oHijo.readAll());
    EXPECT_EQ(oHijo.exitCode(), 0) << txt(cSalida);
    EXPECT_TRUE(cSalida.contains(QStringLiteral("[  PASSED  ] 1 test")));
}

INSTANTIATE_TEST_SUITE_P(Pantallas, EscalaPaginas,
                         ::testing::Values(Pantalla{1024, 768}, Pantalla{1280, 1024}, Pantalla{1920, 1080}),
                         [](const ::testing::TestParamInfo<Pantalla>& i) {
                             return std::to_string(i.param.nAncho) + "x" + std::to_string(i.param.nAlto);
                         });
