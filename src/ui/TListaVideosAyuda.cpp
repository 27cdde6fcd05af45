/*
 * Lists the .avi files of a folder, by default CARPETA under the data folder. The files are sorted
 * by name, case-insensitively, and kept in two parallel lists: the file, and its name without the
 * extension. The class also builds a player's full-screen arguments for one video and does the
 * paging arithmetic for a list of cards.
 */
#include "ui/TListaVideosAyuda.h"

#include "base/TRutas.h"

#include <QDir>

TListaVideosAyuda::TListaVideosAyuda(const QString& cCarpeta)
    : cpathVideos(cCarpeta.isEmpty() ? RUTADATOS(CARPETA) : cCarpeta)
{
}

void TListaVideosAyuda::loadListaVideos()
{
    // Both lists are emptied first, so a missing folder leaves them empty.
    aVideos.clear();
    aNameVideos.clear();
    const QDir d(cpathVideos);
    if (!d.exists())
        return;
    // The extension in any case, as the folder of a Windows installation had it.
    for (const QFileInfo& f : d.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (f.suffix().compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0 && f.fileName().size() > 4) {
            aVideos << f;
            aNameVideos << f.fileName().chopped(4);
        }
}

QString TListaVideosAyuda::rutaVideo(int n) const
{
    // An index out of range gives an empty path, which argumentos turns into no arguments.
    return n >= 0 && n < aVideos.size() ? aVideos.at(n).absoluteFilePath() : QString();
}

QStringList TListaVideosAyuda::argumentos(int n) const
{
    const QString c = rutaVideo(n);
    // "--" first: a file name that begins with "-" is never an option.
    return c.isEmpty() ? QStringList() : QStringList{QStringLiteral("--fs"), QStringLiteral("--"), c};
}

int TListaVideosAyuda::cardsPorPagina(int nAltoLista, int nAltoCard, int nHueco)
{
    const int n = nAltoCard + 2 * nHueco;
    // A 600 px list with 100 px cards and 10 px gaps holds 600/(100+20) = 5 cards. The result is
    // at least 1, and a non-positive card height also gives 1.
    return n > 0 ? qMax(1, nAltoLista / n) : 1;
}

int TListaVideosAyuda::paginaArriba(int nActual, int nPorPagina)
{
    return qMax(0, nActual - nPorPagina);
}

int TListaVideosAyuda::paginaAbajo(int nActual, int nPorPagina, int nTotal)
{
    // The index is clamped between 0 and the last card. A total of 0 gives 0.
    return qMax(0, qMin(nTotal - 1, nActual + nPorPagina));
}
