/*
 * Lists the projects folder and the display folder and builds one card per project, marked
 * published when a file of the same name is in the display folder. Publishing and withdrawing copy
 * or delete files by index. Each then re-reads that card's state from the disk, so aCards and
 * aPubliVisor follow the folder rather than the request.
 */
#include "publicity/TPubliLista.h"

#include "publicity/TPubliProyecto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TPubliLista::TPubliLista(const QString& cPathProyectos, const QString& cPathVisor)
    : cpathPubli(cPathProyectos), cpathPubliVisor(cPathVisor)
{
}

void TPubliLista::loadCards()
{
    aPubli = FICHEROSPUBLI(cpathPubli);
    aPubliVisor = FICHEROSPUBLI(cpathPubliVisor);
    aCards.clear();
    for (const QString& c : std::as_const(aPubli)) {
        TCardPubli k;
        // An exact, case-sensitive name match, so "a.publi" in the projects folder and "a.PUBLI"
        // in the display folder count as different files.
        k.nEstado = aPubliVisor.contains(c) ? 1 : 0;
        // Drops the six characters of ".publi"; FICHEROSPUBLI keeps only longer names, so the card
        // name is never empty.
        k.cNombre = c.chopped(6);
        aCards << k;
    }
}

QString TPubliLista::rutaProyecto(int n) const
{
    return n >= 0 && n < aPubli.size() ? QDir(cpathPubli).filePath(aPubli.at(n)) : QString();
}

QString TPubliLista::rutaVisor(int n) const
{
    return n >= 0 && n < aPubli.size() ? QDir(cpathPubliVisor).filePath(aPubli.at(n)) : QString();
}

bool TPubliLista::borrarVisor(int n)
{
    const QString c = rutaVisor(n);
    if (c.isEmpty())
        return false;
    bool lOk = true;
    // The copy and its capture are deleted independently; a file that is already absent does not
    // count as a failure.
    for (const QString& f : {c, CAPTURAPUBLI(c)})
        if (QFile::exists(f) && !QFile::remove(f))
            lOk = false;
    return lOk;
}

bool TPubliLista::publicar(int n)
{
    if (n < 0 || n >= aCards.size())
        return false;
    // QFile::copy does not overwrite an existing file, so the old copy must be deleted first or
    // the copy would fail.
    const bool lBorrado = borrarVisor(n);
    const bool lCopiado = QFile::copy(rutaProyecto(n), rutaVisor(n));
    leerEstado(n);
    return lBorrado && lCopiado;
}

bool TPubliLista::retirar(int n)
{
    if (n < 0 || n >= aCards.size())
        return false;
    const bool lOk = borrarVisor(n);
    leerEstado(n);
    return lOk;
}

void TPubliLista::leerEstado(int n)
{
    // n must be a valid index; publicar and retirar check it against aCards, which loadCards fills
    // one card per entry of aPubli.
    const QString& c = aPubli.at(n);
    const bool lPublicado = QFileInfo(rutaVisor(n)).isFile();
    aCards[n].nEstado = lPublicado ? 1 : 0;
    aPubliVisor.removeAll(c);
    if (lPublicado)
        aPubliVisor << c;
}

int TPubliLista::reiniciar()
{
    int nBorrados = 0;
    QDir d(cpathPubliVisor);
    // Only captures are deleted; the published ".publi" copies stay, so each card keeps its
    // published state.
    for (const QString& c : d.entryList(QDir::Files))
        if (c.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) && d.remove(c))
            ++nBorrados;
    return nBorrados;
}
