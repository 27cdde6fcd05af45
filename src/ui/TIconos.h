#pragma once
// The pictures the screens name ("nuevo_24x24", "buscar_24x24" ...): taken
// from the program's resources when there, otherwise drawn here as simple
// glyphs so that every button keeps a picture.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

QIcon ICONO(const QString& cNombre);
// A picture at a size: a file (absolute, or a Windows-style name under the
// data folder) when one exists, otherwise the picture of that name.
QPixmap IMAGEN(const QString& cNombre, const QSize& tam);
