// Vantora: entry point. The program is put together in app/TAplicacion
// (every module, the splash, the start-up and the main window).
#include "app/TAplicacion.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return INICIO_APLICACION_ZORVZADIVIDS(app);
}
