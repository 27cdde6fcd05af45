// Zip archives from outside: entry names are read whole, whatever their
// length, and names that could not be a file of the target folder refuse
// the archive before anything is written.
#include "base/TZip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <minizip/zip.h>

namespace {

// An archive with these entries (name bytes as they stand, contents), made
// with minizip itself so that any name can be written.
bool archivo(const QString& cRuta, const QList<QPair<QByteArray, QByteArray>>& aEntradas)
{
    zipFile z = zipOpen64(QFile::encodeName(cRuta).constData(), APPEND_STATUS_CREATE);
    if (!z)
        return false;
    bool lOk = true;
    for (const auto& [cNombre, cDatos] : aEntradas) {
        zip_fileinfo zi{};
        lOk = lOk && zipOpenNewFileInZip64(z, cNombre.constData(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                           Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        lOk = lOk && zipWriteInFileInZip(z, cDatos.constData(), static_cast<unsigned>(cDatos.size())) == ZIP_OK;
        lOk = lOk && zipCloseFileInZip(z) == ZIP_OK;
    }
    return zipClose(z, nullptr) == ZIP_OK && lOk;
}

} // namespace

// Names of 1,024 bytes and more once overran the name buffer: each must come
// back whole from the listing, and extracting refuses them as names, leaving
// the folder empty.
TEST(Zip, NombresLargosSeLeenEnteros)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    for (const int n : {255, 256, 1023, 1024, 1025, 4000, 65535}) {
        SCOPED_TRACE(n);
        const QByteArray cNombre(n, 'a');
        const QString cZip = d.filePath(QStringLiteral("largo.zip"));
        ASSERT_TRUE(archivo(cZip, {{"bueno.txt", "uno"}, {cNombre, "dos"}}));
        QList<TEntradaZip> a;
        ASSERT_TRUE(TZip::entradas(cZip, a));
        ASSERT_EQ(a.size(), 2);
        EXPECT_EQ(a[1].cNombre, QString::fromLatin1(cNombre));
        EXPECT_EQ(a[1].nBytes, 3);

        const QString cDestino = d.filePath(QStringLiteral("destino"));
        QDir(cDestino).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(cDestino));
        QString cError;
        const bool lExtraido = TZip::extraer(cZip, cDestino, &cError);
        EXPECT_EQ(lExtraido, n <= 255);
        if (n > 255) {
            EXPECT_TRUE(cError.startsWith(TZip::ERROR_NOMBRE)) << cError.toStdString();
            EXPECT_LT(cError.size(), TZip::ERROR_NOMBRE.size() + 100) << "the message holds a short name";
            EXPECT_TRUE(QDir(cDestino).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        }
    }
}

// A file name of the file system is at most 255 bytes; control characters
// and folder parts are never names.
TEST(Zip, NombrePlano)
{
    struct Caso {
        QString cNombre;
        bool lPlano;
    };
    const QList<Caso> aCasos{
        {QStringLiteral("envRec_articu.zorvDAT"), true},
        {QString(255, u'x'), true},
        {QString(256, u'x'), false},
        // 128 two-byte characters are 256 bytes on disk.
        {QString(128, u'ñ'), false},
        {QString(127, u'ñ'), true},
        {QStringLiteral("a\nb"), false},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("x/y"), false},
        {QString(), false},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre.left(20).toStdString());
        EXPECT_EQ(TZip::nombrePlano(c.cNombre), c.lPlano);
    }
}
