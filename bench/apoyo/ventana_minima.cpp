// The plain program the start-up is compared with: a Qt Widgets program that
// connects once with libpq, reads one row and shows a main window with a
// menu bar and a status bar; once it is shown it prints the monotonic clock
// (ns) and ends, as the program does under VANTORA_MEDIR_ARRANQUE.
//   vantora_ventana_minima CONNINFO
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: vantora_ventana_minima CONNINFO\n");
        return 2;
    }
    PGconn* h = PQconnectdb(argv[1]);
    PGresult* r = PQexec(h, "SELECT current_user");
    const bool lOk = PQstatus(h) == CONNECTION_OK && PQresultStatus(r) == PGRES_TUPLES_OK;
    const QString cUsuario = lOk ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    if (!lOk) {
        std::fprintf(stderr, "%s", PQerrorMessage(h));
        PQfinish(h);
        return 1;
    }
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Vantora"));
    for (const char* c : {"Archivo", "Ventas", "Compras", "Almacén", "Tesorería", "Ayuda"})
        w.menuBar()->addMenu(QString::fromUtf8(c))->addAction(QStringLiteral("Salir"));
    w.setCentralWidget(new QLabel(QStringLiteral("Usuario: ") + cUsuario));
    w.statusBar()->showMessage(QStringLiteral("Empresa"));
    w.showMaximized();
    QTimer::singleShot(0, &app, [&app] {
        const auto t = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("%lld\n", static_cast<long long>(std::chrono::nanoseconds(t).count()));
        std::fflush(stdout);
        app.exit(0);
    });
    const int n = app.exec();
    PQfinish(h);
    return n;
}
