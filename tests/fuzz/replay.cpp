// Replays seed corpora through a fuzz target once: every file of every
// folder (or file) named on the command line, in name order. Any crash,
// sanitizer report or failed check of the target fails the run.
#include "Fuzz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    int nFicheros = 0;
    for (int i = 1; i < argc; ++i) {
        const QString cRuta = QFile::decodeName(argv[i]);
        QStringList aFicheros;
        if (QFileInfo(cRuta).isDir()) {
            const QDir d(cRuta);
            for (const QString& c : d.entryList(QDir::Files | QDir::Hidden, QDir::Name))
                aFicheros << d.filePath(c);
        } else {
            aFicheros << cRuta;
        }
        for (const QString& c : aFicheros) {
            QFile f(c);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "No se puede leer %s\n", qPrintable(c));
                return 1;
            }
            const QByteArray b = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.constData()), static_cast<size_t>(b.size()));
            ++nFicheros;
        }
    }
    if (nFicheros == 0) {
        std::fprintf(stderr, "Ningún fichero que reproducir\n");
        return 1;
    }
    std::printf("%d entradas reproducidas\n", nFicheros);
    return 0;
}
