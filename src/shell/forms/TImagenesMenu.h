#pragma once
// The pictures the main windows, the menu and the user screens name
// ("LOGO_ZEREZUCINA", "Fichas_16x16" ...). They are PNG files of resources/
// compiled into the program (":/imagenes/<name>.png"); a folder added with
// ADDCARPETAIMAGENES (tests, or an installation that keeps its own pictures)
// is looked at next. A missing picture gives a plain grey tile, never an
// empty button.
#include <QIcon>
#include <QPixmap>
#include <QString>

QPixmap IMAGENMENU(const QString& cNombre);
// The picture fitted into the size, keeping its proportions.
QPixmap IMAGENMENU(const QString& cNombre, const QSize& tamano);
QIcon ICONOMENU(const QString& cNombre);
bool EXISTEIMAGENMENU(const QString& cNombre);
void ADDCARPETAIMAGENES(const QString& cCarpeta);
