#pragma once
// The help videos shipped with the installation: the "*.avi" files of the
// folder "videoAyuda" (in the data folder), listed by their names without the
// extension, and the player started on one of them, full screen, as a child
// program with an argument list.
#include <QFileInfoList>
#include <QString>
#include <QStringList>

class TListaVideosAyuda {
public:
    explicit TListaVideosAyuda(const QString& cCarpeta = QString());

    QString cpathVideos;     // the folder of the videos
    QFileInfoList aVideos;   // the "*.avi" files (any case), by name
    QStringList aNameVideos; // their names without the extension

    void loadListaVideos();
    bool isExistCuentas() const { return !aNameVideos.isEmpty(); }
    // The path of video n (from 0); empty when there is none.
    QString rutaVideo(int n) const;
    // The player's arguments for video n: full screen, then the file.
    QStringList argumentos(int n) const;

    // Cards that fit a list of that height.
    static int cardsPorPagina(int nAltoLista, int nAltoCard, int nHueco);
    // The card selected after paging from nActual by nPorPagina, within 0..nTotal-1.
    static int paginaArriba(int nActual, int nPorPagina);
    static int paginaAbajo(int nActual, int nPorPagina, int nTotal);

    // The media player (the installation decides which one is on the PATH).
    inline static QString cPrograma = QStringLiteral("mpv");
    inline static const QString CARPETA = QStringLiteral("videoAyuda\\");
};
