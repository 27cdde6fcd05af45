// Qt's own texts (the standard dialogs the program opens, such as the export
// file dialog) come in Spanish.
#include "ui/TInterfazQt.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(TraduccionesQt, LosDialogosEstandarHablanEspanol)
{
    ASSERT_TRUE(INSTALARTRADUCCIONESQT()) << "falta el paquete qt6-translations-l10n";
    const struct {
        const char* contexto;
        const char* texto;
    } aTextos[] = {
        {"QFileDialog", "Back"},
        {"QFileDialog", "Detail View"},
        {"QFileDialog", "Create New Folder"},
        {"QFileDialog", "All Files (*)"},
        {"QPlatformTheme", "Cancel"},
    };
    for (const auto& k : aTextos) {
        const QString c = QCoreApplication::translate(k.contexto, k.texto);
        EXPECT_NE(c, QString::fromLatin1(k.texto)) << k.contexto << " " << k.texto;
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
}
