#pragma once
// The scale programs of this machine (the Dibal connector service, the
// Kubrix scale program): whether one runs, and starting one from the
// administrator's absolute path with an argument list, never a shell.
#include <QString>
#include <QStringList>

// True when a process of this machine runs that program: its first or
// second argument (a script's interpreter, an emulator) names a file of the
// same name, compared without case and whatever the folder ("/" or "\").
bool PROCESOBASCULAENMARCHA(const QString& cPrograma);
// Starts the program detached, in its own folder. False, with the reason in
// *cError, when the path is not absolute or the program cannot be run.
bool ARRANCARPROGRAMABASCULA(const QString& cPrograma, const QStringList& aArgumentos, QString* cError = nullptr);
