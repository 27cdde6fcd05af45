// The help video list: only ".avi" files (any case) listed under their names
// without the extension, paging that stops at both ends, the player run as a
// child program with an argument list (a fake player on this machine records
// what it was given) while the window hides, and a missing player.
#include "AyudaUI.h"
#include "support/GuionPrueba.h"
#include "ui/TFormListaVideosAyuda.h"
#include "ui/TListaVideosAyuda.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

void tocar(const QString& c)
{
    QFile f(c);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

bool esperar(const std::function<bool()>& b, int nMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!b() && t.elapsed() < nMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return b();
}

} // namespace

TEST(VideosAyuda, ListaSoloLosAviSinExtension)
{
    QTemporaryDir d;
    for (const char* c : {"Pesar.avi", "alta de artículos.AVI", "notas.txt", "clip.mp4", "sin", "x.avi.bak"})
        tocar(d.filePath(QString::fromUtf8(c)));
    TListaVideosAyuda l(d.path());
    l.loadListaVideos();
    EXPECT_EQ(l.aNameVideos, (QStringList{"alta de artículos", "Pesar"}));
    EXPECT_TRUE(l.isExistCuentas());
    EXPECT_EQ(l.argumentos(1), (QStringList{"--fs", "--", d.filePath("Pesar.avi")}));
    EXPECT_TRUE(l.argumentos(5).isEmpty());
    // A missing folder is an empty list.
    TListaVideosAyuda v(d.filePath("no_existe"));
    v.loadListaVideos();
    EXPECT_FALSE(v.isExistCuentas());
}

TEST(VideosAyuda, PaginasQueParanEnLosExtremos)
{
    // Cards that fit: list height / (card + 2 gaps).
    EXPECT_EQ(TListaVideosAyuda::cardsPorPagina(540, 50, 2), 10);
    EXPECT_EQ(TListaVideosAyuda::cardsPorPagina(30, 50, 2), 1);
    const struct {
        int nActual, nPorPagina, nTotal, nArriba, nAbajo;
    } aCasos[] = {
        {0, 10, 25, 0, 10},
        {12, 10, 25, 2, 22},
        {20, 10, 25, 10, 24}, // page down near the end stops at the last
        {24, 10, 25, 14, 24},
        {3, 10, 1, 0, 0},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nActual);
        EXPECT_EQ(TListaVideosAyuda::paginaArriba(k.nActual, k.nPorPagina), k.nArriba);
        EXPECT_EQ(TListaVideosAyuda::paginaAbajo(k.nActual, k.nPorPagina, k.nTotal), k.nAbajo);
    }
}

TEST(VideosAyuda, ElReproductorRecibeElFicheroComoUnSoloArgumento)
{
    GuionPrueba ui;
    QTemporaryDir d;
    const QString cVideo = d.filePath("con \"comillas\" y $(rm -rf).avi");
    tocar(cVideo);
    for (int i = 0; i < 30; ++i)
        tocar(d.filePath(QStringLiteral("video %1.avi").arg(i, 2, 10, QChar(u'0'))));
    // A player that writes its arguments, one per line, and lasts a moment.
    const QString cReproductor = d.filePath("reproductor.sh");
    const QString cArgs = d.filePath("args.txt");
    {
        QFile f(cReproductor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nsleep 0.5\n")
                    .arg(cArgs)
                    .toUtf8());
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QString cAntes = TListaVideosAyuda::cPrograma;
    TListaVideosAyuda::cPrograma = cReproductor;

    TFormListaVideosAyuda f(nullptr, d.path());
    ACTIVAR(&f);
    ASSERT_EQ(f.oCardBox1->count(), 31);
    EXPECT_TRUE(f.isExistCuentas());
    // Paging by the cards that fit, stopping at the last.
    f.PaginaAbajo();
    const int nPagina = f.oCardBox1->currentRow();
    EXPECT_GT(nPagina, 1);
    for (int i = 0; i < 10; ++i)
        f.oBtnAbajo->click();
    EXPECT_EQ(f.oCardBox1->currentRow(), 30);
    f.PaginaArriba();
    EXPECT_EQ(f.oCardBox1->currentRow(), 30 - nPagina);

    const QStringList aErrores = CAPTURA1024X768(&f, "videos_ayuda_1024x768");
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();

    f.oCardBox1->setCurrentRow(0); // "con "comillas"..." sorts first
    ASSERT_TRUE(f.oCardBox1->currentItem()->text().startsWith("con "));
    f.oBtnVer->click();
    EXPECT_FALSE(f.isVisible()); // hidden while the player runs
    ASSERT_TRUE(esperar([&] { return f.isVisible(); }));
    QFile a(cArgs);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(a.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"--fs", "--", cVideo}));

    // Without a player the list stays and says so.
    TListaVideosAyuda::cPrograma = d.filePath("no_hay_reproductor");
    ui.olvidar();
    EXPECT_FALSE(f.FlatBtnPlayClick());
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_TRUE(ui.vistos().front().texto.startsWith(TFormListaVideosAyuda::MSG_NO_REPRODUCE));
    TListaVideosAyuda::cPrograma = cAntes;
}
