// Vantora: entry point.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantora"));
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Vantora"));
    auto* etiqueta = new QLabel(QStringLiteral("Vantora"), &ventana);
    etiqueta->setAlignment(Qt::AlignCenter);
    ventana.setCentralWidget(etiqueta);
    ventana.resize(1024, 768);
    ventana.show();
    return app.exec();
}
