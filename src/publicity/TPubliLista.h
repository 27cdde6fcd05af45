#pragma once
// The projects of the publicity list and what publishing means: a project is
// published when a file of its name stands in the display folder. Switching
// it on copies the project there (dropping an old capture), switching it off
// deletes the copy and its capture, restarting deletes every capture so that
// the viewer renders each project again.
#include <QList>
#include <QString>
#include <QStringList>

struct TCardPubli {
    int nEstado = 0; // 1 published
    QString cNombre; // file name without ".publi"
};

class TPubliLista {
public:
    // The projects folder and the display folder (each ending in "/").
    TPubliLista(const QString& cPathProyectos, const QString& cPathVisor);

    QString cpathPubli;
    QString cpathPubliVisor;
    QStringList aPubli;      // "*.publi" of the projects folder
    QStringList aPubliVisor; // "*.publi" of the display folder
    QList<TCardPubli> aCards;

    void loadCards();
    int nCards() const { return int(aCards.size()); }
    // Publishes or withdraws card n (from 0); false when there is no such card
    // or a file could not be written or deleted. Either way the card's state
    // is then what the display folder holds.
    bool publicar(int n);
    bool retirar(int n);
    // Deletes the display copy and the capture of card n.
    bool borrarVisor(int n);
    // Deletes every capture of the display folder.
    int reiniciar();

    QString rutaProyecto(int n) const;
    QString rutaVisor(int n) const;

private:
    // Card n's state from the display folder.
    void leerEstado(int n);
};
