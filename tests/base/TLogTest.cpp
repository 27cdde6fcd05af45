// Log.txt: appended UTF-8 lines with their date and time, ended by CR LF in
// the data folder; masking of secret columns.
#include "base/TLog.h"

#include "base/TFechas.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns empty bytes when the file is missing, so an unwritten log shows up as a mismatch in the
// byte comparison.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(TLogTest, AnadeLineasConCrLfEnLaCarpetaDeDatos)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Saves the variable and whether it was set, so the later restore can tell unset from set to
    // empty. The data folder then points at the temporary folder.
    const QByteArray antes = qgetenv("VANTORA_HOME");
    const bool estaba = qEnvironmentVariableIsSet("VANTORA_HOME");
    qputenv("VANTORA_HOME", QFile::encodeName(tmp.path()));

    // A fixed clock makes each line's date and time prefix known in advance.
    TReloj::fijar(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)));
    EXPECT_TRUE(LOGTXT(QStringLiteral("Duplicada fra. 26/15 Nuevo nro. fra. 26/16")));
    TReloj::fijar(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    EXPECT_TRUE(LOGTXT(QStringLiteral("Peña €")));
    TReloj::fijar(QDateTime());
    // The clock is real again here. MiLog.txt gets no prefix, and the ".\\" path lands in the data
    // folder, as the read below shows.
    EXPECT_TRUE(LOGTXTEN(QStringLiteral(".\\MiLog.txt"), QStringLiteral("traza")));
    const QByteArray log = leer(tmp.filePath(QStringLiteral("Log.txt")));
    const QByteArray milog = leer(tmp.filePath(QStringLiteral("MiLog.txt")));

    if (estaba)
        qputenv("VANTORA_HOME", antes);
    else
        qunsetenv("VANTORA_HOME");

    // Each line of Log.txt after its date and time; other logs as they are written.
    EXPECT_EQ(log, QByteArray("07/03/2026 09:05:02 Duplicada fra. 26/15 Nuevo nro. fra. 26/16\r\n"
                              "31/12/2026 23:59:59 Pe\xC3\xB1" "a \xE2\x82\xAC\r\n"));
    EXPECT_EQ(milog, QByteArray("traza\r\n"));
}

TEST(TLogTest, EnmascaraColumnasSecretas)
{
    struct Caso {
        const char* campo;
        bool secreto;
    };
    // "pin" counts only as a whole part of the name, not inside a word: klUserPIN and c_pin are
    // secret, opinion and pmpini are not. Case and outer blanks are ignored.
    const Caso aCasos[] = {
        {"password", true},  {"PASSWORD", true}, {"p_password", true}, {"passftp", true},
        {"cPassCert", true}, {"clave", true},    {"tpvclave", true},   {"claveweb", true},
        {"claveprof", true}, {"codigoAdmin", true}, {"pin", true},     {"klUserPIN", true},
        {"pin_prof", true},  {"c_pin", true},    {" Clave ", true},
        {"nombre", false},   {"pmpini", false},  {"opinion", false},   {"codigo", false},
        {"importe", false},  {"", false},
    };
    for (const Caso& c : aCasos) {
        const QString campo = QString::fromLatin1(c.campo);
        EXPECT_EQ(ESSECRETO(campo), c.secreto) << c.campo;
        // A secret always becomes four asterisks, whatever the value's length.
        EXPECT_EQ(ENMASCARA(campo, QStringLiteral("v4lor")), c.secreto ? QStringLiteral("****") : QStringLiteral("v4lor"))
            << c.campo;
    }
    // An empty secret says nothing either.
    EXPECT_EQ(ENMASCARA(QStringLiteral("clave"), QString()), QStringLiteral("****"));
}
