#pragma once
// Where the program's files live. The install folder is read-only; whatever
// the program keeps "in its folder" (".zrv" settings, "cache\", "temp\",
// "Log.txt", ".\Certificados\", publicity folders ...) lives in the data
// folder: $VANTORA_HOME, by default ~/.local/share/vantora.
// Windows-style names ("cache\logo.jpg") are resolved there with "\" turned
// into "/" and each existing component found whatever its case.
#include <QString>

// The install folder: the program's own folder, or its parent when the
// program sits in a "bin" folder (an installed tree: <prefix>/bin/vantora).
QString RUTAPROGRAMA();
// The data folder, absolute, without a trailing "/"; created on first use
// with mode 0700 (only its last component: a given $VANTORA_HOME that exists
// keeps its mode).
QString RUTADATOS();
// A Windows-style name resolved under the data folder: ".\" and a drive
// ("c:") at the start are dropped, "\" becomes "/", existing components are
// matched case-insensitively, and a trailing separator is kept ("cache\"
// gives ".../cache/"). An absolute Unix path is returned cleaned, as given.
QString RUTADATOS(const QString& relativa);
// Where a file or folder dialog opens for `inicial` (a folder, a file, or a
// file name alone): as given when its folder exists; otherwise in the
// user's documents folder, or the data folder when there is none; a name
// alone goes there too. Never the program's working folder.
QString CARPETADIALOGO(const QString& inicial = QString());
// The real path of `nombreWindows` under `carpeta`, component by component:
// a component that exists in another case is taken with its real spelling;
// from the first one that does not exist on, the name goes on as given.
QString BUSCARFICHERO(const QString& carpeta, const QString& nombreWindows);
// True only when `ruta` (relative to `carpeta`, or absolute) stays inside
// `carpeta` once "." and "..", "\" separators and symbolic links are resolved
// as the system would. A dangling symbolic link on the way is refused. Every
// name that comes from outside (zip entries, packages, replies) passes here
// before a file is written or read.
bool DENTRODE(const QString& carpeta, const QString& ruta);
