#pragma once
// The pictures the screens name ("nuevo_24x24", "buscar_24x24" ...): taken
// from the program's resources when there, otherwise drawn here as simple
// glyphs so that every button keeps a picture.
#include <QIcon>
#include <QString>

QIcon ICONO(const QString& cNombre);
