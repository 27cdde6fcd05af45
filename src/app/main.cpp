// Vantora: entry point. The program's start (splash, start-up sequence, main
// window) is the shell's.
#include "shell/forms/TArranqueQt.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return INICIO_APLICACION_ZORVZADIVIDS(app);
}
