// A customer-display publicity project with large pictures: loading the
// project file and drawing it, as the display viewer does, against the plain
// means of Qt: QImage reading the same picture files and QPainter drawing
// them smoothly into the same boxes of an image of the same size. Four
// photographs of 4000 x 3000 (JPEG) on a 1280 x 783 canvas; beside the time,
// the peak growth of the process's resident memory during a round (sampled
// every 2 ms). VANTORA_BENCH_FOTOS changes the number of pictures.
#include "banco.h"
#include "pico.h"
#include "publicity/TPubliGestionProyectos.h"
#include "publicity/TPubliProyecto.h"
#include "publicity/forms/TMantPubli.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace {

const QSize kLienzo(1280, 783);

struct Proyecto {
    QTemporaryDir d;
    std::unique_ptr<TPubliGestionProyectos> g;
    QString cFichero;
    QStringList aFotos;  // the picture files
    QList<QRect> aCajas; // their boxes on the canvas
    std::vector<double> aMbNuestro, aMbBase;

    static Proyecto& uno()
    {
        static Proyecto p;
        return p;
    }

    // A photograph-like picture: smooth colour and fine detail, so that the
    // JPEG is of a realistic size.
    static QImage foto(int n)
    {
        QImage i(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < i.height(); ++y) {
            auto* p = reinterpret_cast<QRgb*>(i.scanLine(y));
            for (int x = 0; x < i.width(); ++x)
                p[x] = qRgb((x / 16 + n * 40) & 255, (y / 12) & 255, ((x ^ y) * (n + 3)) & 255);
        }
        return i;
    }

    void preparar()
    {
        if (g)
            return;
        g = std::make_unique<TPubliGestionProyectos>(d.path());
        if (!g->checkPaths())
            throw banco::Fallo("no se pudieron crear las carpetas");
        const int n =
            qEnvironmentVariableIsSet("VANTORA_BENCH_FOTOS") ? std::max(1, qEnvironmentVariableIntValue("VANTORA_BENCH_FOTOS")) : 4;
        TMarrayDataSet m = MEMPUBLI();
        m.append();
        m.set(QStringLiteral("NORDEN"), 0);
        m.set(QStringLiteral("CTIPO"), PUBLI_FONDO);
        m.set(QStringLiteral("CCAPTION"), QStringLiteral("Fotos grandes"));
        m.set(QStringLiteral("NCOLOR1"), 16777215LL);
        m.set(QStringLiteral("NCOLOR2"), 16777215LL);
        m.set(QStringLiteral("CNOMBREIMAGEN"), TEXTORECTPUBLI(QRectF(QPointF(0, 0), QSizeF(kLienzo))));
        for (int i = 0; i < n; ++i) {
            const QString cFoto = d.filePath(QStringLiteral("foto%1.jpg").arg(i));
            if (!foto(i).save(cFoto, "JPG", 90))
                throw banco::Fallo("no se pudo escribir la foto");
            QFile f(cFoto);
            if (!f.open(QIODevice::ReadOnly))
                throw banco::Fallo("no se pudo leer la foto");
            // Boxes of 4:3 in a 2 x 2 grid: the picture fits them exactly.
            const QRect r(20 + (i % 2) * 620, 20 + ((i / 2) % 2) * 380, 480, 360);
            aFotos << cFoto;
            aCajas << r;
            m.append();
            m.set(QStringLiteral("NORDEN"), i + 1);
            m.set(QStringLiteral("CTIPO"), PUBLI_IMAGEN);
            m.set(QStringLiteral("CPOSICION"), TEXTORECTPUBLI(r));
            m.set(QStringLiteral("CNOMBREIMAGEN"), QFileInfo(cFoto).fileName());
            m.set(QStringLiteral("CIMAGEN"), f.readAll());
        }
        cFichero = g->getDirProyectos() + QStringLiteral("fotos.publi");
        QFile f(cFichero);
        if (!f.open(QIODevice::WriteOnly) || f.write(m.saveToString()) < 0)
            throw banco::Fallo("no se pudo escribir el proyecto");
    }

    // Ours: the engine in render mode loads the file and the window is drawn.
    double nuestro()
    {
        banco::Pico p;
        const double n = banco::ms([&] {
            TLienzoPubli w;
            TMantPubli m(&w, d.path());
            m.lModoShow = true;
            m.setResolucionShow(QSize(1280, 960), 0);
            if (!m.loadPubliToForm(cFichero) || m.aImages.size() != aFotos.size())
                throw banco::Fallo("el proyecto no se cargó");
            QImage i(w.size(), QImage::Format_RGB32);
            w.render(&i);
        });
        aMbNuestro.push_back(p.mb());
        return n;
    }

    // The plain means: read each picture and draw it into its box.
    double base()
    {
        banco::Pico p;
        const double n = banco::ms([&] {
            QImage i(kLienzo, QImage::Format_RGB32);
            i.fill(Qt::white);
            QPainter g(&i);
            g.setRenderHint(QPainter::SmoothPixmapTransform);
            for (qsizetype k = 0; k < aFotos.size(); ++k) {
                const QImage f(aFotos.at(k));
                if (f.isNull())
                    throw banco::Fallo("la foto no se leyó");
                g.drawImage(aCajas.at(k), f);
            }
        });
        aMbBase.push_back(p.mb());
        return n;
    }
};

const bool registradas = [] {
    banco::registrar({
        .cNombre = "publicidad_fotos_grandes",
        .cUnidad = "ms",
        .nuestro = [] { return Proyecto::uno().nuestro(); },
        .base = [] { return Proyecto::uno().base(); },
        .preparar = [] { Proyecto::uno().preparar(); },
        .datos =
            [] {
                const Proyecto& p = Proyecto::uno();
                return std::vector<banco::Dato>{{"pico de memoria", banco::mediana(p.aMbNuestro),
                                                 banco::mediana(p.aMbBase), "MB"},
                                                {"fotos", double(p.aFotos.size()), double(p.aFotos.size()), ""}};
            },
    });
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    // One 1280 x 1024 monitor: the project is drawn at its own size (r = 1).
    QTemporaryDir dPantalla;
    const QString cPantalla = dPantalla.filePath(QStringLiteral("pantalla.json"));
    {
        QFile f(cPantalla);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens":[{"name":"1","x":0,"y":0,"width":1280,"height":1024,)"
                    R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + cPantalla).toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
