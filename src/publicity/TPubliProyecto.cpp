/*
 * Defines the file layout of a publicity project and the pure helpers that editing and display
 * rely on. These helpers read and write its rectangle, number and font texts, scale coordinates
 * between the target screen and a narrower monitor, fit pictures into boxes, clamp drags and pick
 * the next project to show. They also map project files to their capture names and list the
 * project files of a folder.
 */
#include "publicity/TPubliProyecto.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cmath>

TEstructura ESTRUCTURAPUBLI()
{
    return {
        {QStringLiteral("NORDEN"), QStringLiteral("N"), 10, 0},
        {QStringLiteral("CTIPO"), QStringLiteral("C"), 1, 0},
        {QStringLiteral("CPOSICION"), QStringLiteral("C"), 60, 0},
        {QStringLiteral("CCAPTION"), QStringLiteral("M"), 10, 0},
        {QStringLiteral("CFONT"), QStringLiteral("C"), 120, 0},
        {QStringLiteral("NCOLOR1"), QStringLiteral("N"), 10, 0},
        {QStringLiteral("NCOLOR2"), QStringLiteral("N"), 10, 0},
        {QStringLiteral("NDEGRADADO"), QStringLiteral("N"), 1, 0},
        {QStringLiteral("NCOLORTEXTO"), QStringLiteral("N"), 10, 0},
        {QStringLiteral("NCOLORFONDO"), QStringLiteral("N"), 10, 0},
        {QStringLiteral("LTRANSPARENT"), QStringLiteral("L"), 1, 0},
        {QStringLiteral("CNOMBREIMAGEN"), QStringLiteral("C"), 254, 0},
        {QStringLiteral("CIMAGEN"), QStringLiteral("B"), 10, 0},
        {QStringLiteral("CLIBRE1"), QStringLiteral("C"), 254, 0},
    };
}

TMarrayDataSet MEMPUBLI()
{
    return TMarrayDataSet(QStringLiteral("oMemControls"), ESTRUCTURAPUBLI());
}

bool LEERPROYECTOPUBLI(const QString& cFichero, TMarrayDataSet& oMem)
{
    QFile f(cFichero);
    // Open failures, empty files and files over the limit are rejected before any parsing, so oMem
    // is untouched in those cases.
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0 || f.size() > kMaxBytesProyectoPubli)
        return false;
    return oMem.restoreFromDevice(f);
}

std::optional<QRectF> RECTPUBLI(const QString& c)
{
    // Blanks around each number are allowed. For example, " 10, 20 ,30,40" gives (10,20,30,40),
    // while "1,2,3" or "1,2,x,4" give nothing, as does any value beyond ±1e6 or any infinite or
    // NaN value.
    const QStringList a = c.split(u',');
    if (a.size() != 4)
        return std::nullopt;
    double n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = a.at(i).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(n[i]) || std::fabs(n[i]) > 1e6)
            return std::nullopt;
    }
    return QRectF(n[0], n[1], n[2], n[3]);
}

QString TEXTORECTPUBLI(const QRect& r)
{
    // Uses width and height, not right and bottom, which QRect defines as left+width-1 and
    // top+height-1.
    return QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

QString NUMEROPUBLI(double n)
{
    // Fixed notation with 6 decimals never uses an exponent. For example, 2.5 gives "2.500000",
    // which is trimmed to "2.5", and 3.0 becomes "3". Values closer to zero than 0.0000005 are
    // lost.
    QString c = QString::number(n, 'f', 6);
    if (c.contains(u'.')) {
        while (c.endsWith(u'0'))
            c.chop(1);
        if (c.endsWith(u'.'))
            c.chop(1);
    }
    // A tiny negative value, such as -0.0000001, prints as "-0.000000" and is trimmed to "-0"; it
    // is written as "0".
    return c == u"-0" ? QStringLiteral("0") : c;
}

QString TEXTORECTPUBLI(const QRectF& r)
{
    return NUMEROPUBLI(r.left()) + u',' + NUMEROPUBLI(r.top()) + u',' + NUMEROPUBLI(r.width()) + u',' +
           NUMEROPUBLI(r.height());
}

QString TPubliFuente::toTexto() const
{
    // Style bits combine as flags: italic with strike-out gives 1|4 = 5, and all three give 7.
    const int nEstilo = (lCursiva ? 1 : 0) | (lSubrayado ? 2 : 0) | (lTachado ? 4 : 0);
    return cNombre + u';' + NUMEROPUBLI(nPuntos) + u';' + QString::number(nPeso) + u';' + QString::number(nEstilo);
}

TPubliFuente TPubliFuente::deTexto(const QString& c)
{
    TPubliFuente f;
    const QStringList a = c.split(u';');
    // Absent fields come back from value() as empty strings, which fail to parse, so a text of
    // just "Tahoma" keeps size 10, weight 700 and no style.
    if (!a.value(0).trimmed().isEmpty())
        f.cNombre = a.value(0).trimmed();
    bool ok = false;
    const double n = a.value(1).toDouble(&ok);
    // A size outside (0, 2000) or a weight outside 1..1000 is ignored, and the default is kept.
    if (ok && n > 0 && n < 2000)
        f.nPuntos = n;
    const int p = a.value(2).toInt(&ok);
    if (ok && p >= 1 && p <= 1000)
        f.nPeso = p;
    const int e = a.value(3).toInt(&ok);
    // Any integer is taken as the style; bits above 4 are ignored.
    if (ok) {
        f.lCursiva = e & 1;
        f.lSubrayado = e & 2;
        f.lTachado = e & 4;
    }
    return f;
}

QRect TPubliGeometria::escala(const QRect& rc, double nTopLienzo) const
{
    // Shortcut for r = 1, which returns the rectangle with no rounding. Otherwise, with r = 0.5,
    // top 400 and nTopLienzo 100, the new top is (400-100)*0.5+100 = 250.
    if (r == 1)
        return rc;
    return QRect(qRound(rc.left() * r), qRound((rc.top() - nTopLienzo) * r + nTopLienzo), qRound(rc.width() * r),
                 qRound(rc.height() * r));
}

QRect TPubliGeometria::desescala(const QRect& rc, double nTopLienzo) const
{
    // r = 0 is also returned unchanged, which avoids a division by zero.
    if (r == 1 || r == 0)
        return rc;
    return QRect(qRound(rc.left() / r), qRound((rc.top() - nTopLienzo) / r + nTopLienzo), qRound(rc.width() / r),
                 qRound(rc.height() / r));
}

TPubliGeometria GEOMETRIAPUBLI(const QSize& oTarget, int nWidthMonitor)
{
    TPubliGeometria g;
    g.nWidthPant = oTarget.width();
    g.nHeightPant = oTarget.height();
    // Scaling applies only when the monitor is narrower than the target. For example, a 1280x960
    // target on a 1024-wide monitor gives r = 0.8, height 768, band 141.6 and canvas 1024 x 626.4.
    // A width of 0 or a wider monitor keeps r = 1.
    if (nWidthMonitor > 0 && nWidthMonitor < oTarget.width()) {
        g.r = double(nWidthMonitor) / oTarget.width();
        g.nWidthPant = nWidthMonitor;
        g.nHeightPant = oTarget.height() * g.r;
        g.nHeightVisor = kAltoVisorPubli * g.r;
    }
    g.nWidthLienzo = g.nWidthPant;
    g.nHeightLienzo = g.nHeightPant - g.nHeightVisor;
    return g;
}

QString TARGETEDICIONPUBLI(int nMonitores, int nAltoSegundo)
{
    // Only a second monitor exactly 768 high chooses the lower target.
    return nMonitores >= 2 && nAltoSegundo == 768 ? QStringLiteral("1280x768") : QStringLiteral("1280x960");
}

QSize TAMANOPUBLI(const QString& c)
{
    const QStringList a = c.split(u'x');
    if (a.size() != 2)
        return QSize();
    // Non-numeric parts parse as 0 rather than failing.
    return QSize(a.at(0).toInt(), a.at(1).toInt());
}

QRect ADJUSTIMAGENPUBLI(const QSize& oImagen, const QRect& oCaja)
{
    // An image with no size leaves the box as it is.
    if (oImagen.width() <= 0 || oImagen.height() <= 0)
        return oCaja;
    QSize n = oImagen;
    // Only shrinks. For example, an 800x600 image in a 400x400 box gives f = min(0.5, 0.667) =
    // 0.5, so 400x300, centred 50 pixels down.
    if (n.width() > oCaja.width() || n.height() > oCaja.height()) {
        const double f = std::min(double(oCaja.width()) / n.width(), double(oCaja.height()) / n.height());
        n = QSize(std::max(0, int(std::lround(n.width() * f))), std::max(0, int(std::lround(n.height() * f))));
    }
    return QRect(oCaja.left() + (oCaja.width() - n.width()) / 2, oCaja.top() + (oCaja.height() - n.height()) / 2,
                 n.width(), n.height());
}

TPasoArrastre ARRASTREPUBLI(const QRect& oCtrl, const QPoint& oDesplaza, double nWidthLienzo, double nTopLienzo,
                            double nHeightRect)
{
    TPasoArrastre p;
    p.oPos = oCtrl.topLeft();
    // The limits keep at least 20 pixels of the element on the canvas. For example, a 100-wide
    // element may go no further left than -80.
    const int nMinLeft = -(oCtrl.width() - 20);
    const int nMinTop = int(-(nHeightRect - 20));
    const int nMaxLeft = int(nWidthLienzo - 20);
    const int nMaxTop = int(nTopLienzo + nHeightRect - 20);
    // Only the first edge crossed is corrected, and that step adds no movement; dragging back in
    // resumes normal steps.
    if (oCtrl.left() < nMinLeft)
        p.oPos.setX(nMinLeft);
    else if (oCtrl.top() < nMinTop)
        p.oPos.setY(nMinTop);
    else if (oCtrl.left() > nMaxLeft)
        p.oPos.setX(nMaxLeft);
    else if (oCtrl.top() > nMaxTop)
        p.oPos.setY(nMaxTop);
    else {
        p.oPos += oDesplaza;
        p.lMueve = true;
    }
    return p;
}

int SIGUIENTEPUBLI(int nImagen, int nTotal)
{
    // An index of 0, below 0 or past the end restarts at 1. For example, (3,3) gives 1 and (2,5)
    // gives 3.
    if (nTotal <= 0)
        return 0;
    return nImagen >= nTotal || nImagen < 0 ? 1 : nImagen + 1;
}

QString CAPTURAPUBLI(const QString& cFicheroPubli)
{
    // A name without a ".publi" ending simply gets ".png" appended.
    if (!ESFICHEROPUBLI(cFicheroPubli))
        return cFicheroPubli + QStringLiteral(".png");
    // The extension keeps its case letter by letter ("x.PUBLI": "x.PNG"), so
    // that "x.publi" and "x.PUBLI", two files here, keep a capture each.
    const QStringView cExt = QStringView(cFicheroPubli).right(5);
    QString cPng = QStringLiteral("png");
    for (int i = 0; i < cPng.size(); ++i)
        if (cExt[i].isUpper())
            cPng[i] = cPng[i].toUpper();
    // chopped(5) keeps the dot, so "x.publi" becomes "x." + "png".
    return cFicheroPubli.chopped(5) + cPng;
}

bool ESFICHEROPUBLI(const QString& cNombre)
{
    return cNombre.endsWith(QStringLiteral(".publi"), Qt::CaseInsensitive);
}

QStringList FICHEROSPUBLI(const QString& cCarpeta)
{
    QStringList a;
    const QDir d(cCarpeta);
    if (!d.exists())
        return a;
    for (const QString& c : d.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (ESFICHEROPUBLI(c) && c.size() > 6)
            a << c;
    return a;
}
