// The backup dialog: both modes at 1024x768 without clipping, the backup of
// the company and of the configuration from its buttons, the older format
// offered to the technician only, and a restore refused under any letter.
#include "CopiasPrueba.h"
#include "db/TCopias.h"
#include "db/forms/TFormBackup.h"
#include "ui/AyudaUI.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void captura(TFormBackup& f, const QString& cNombre)
{
    ACTIVAR(&f);
    QApplication::processEvents();
    const QStringList aErrores = CAPTURA1024X768(&f, cNombre);
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();
}

} // namespace

TEST_F(CopiasPG, DialogoDeCopiasDeSeguridad)
{
    auto config = conexion(QStringLiteral("vantora_config"));
    ASSERT_TRUE(sql("INSERT INTO empresa_empresa.series (serie, nombre) VALUES ('A', 'Ventas')"));
    {
        TFormBackup f(con.get(), config.get(), false, true);
        EXPECT_EQ(f.windowTitle(), "Copias de seguridad");
        EXPECT_EQ(f.oSayCabecera->text(), "Backup completo de la empresa [EMPRESA]");
        EXPECT_TRUE(f.oBtnConfig->isVisibleTo(&f));
        EXPECT_EQ(f.oBtnConfig->text(), "Copiar Configuración");
        captura(f, "backup_1024x768");
        f.oGetCarpeta->setText(dir.path());
        // The technician is offered the older format: declined, the JSON archive.
        ui.responder(false);
        f.oBtnComenzar->click();
        EXPECT_TRUE(QFile::exists(ruta("empresa_empresa.pkz2")));
        EXPECT_TRUE(ui.vio(TFormBackup::MSG_COPIA_OK));
        EXPECT_EQ(f.result(), IDOK);
    }
    {
        // The configuration, in the older format.
        TFormBackup f(con.get(), config.get(), false, true);
        f.oGetCarpeta->setText(dir.path());
        ui.olvidar();
        ui.responder(true);
        f.oBtnConfig->click();
        EXPECT_TRUE(QFile::exists(ruta("vantora_config.pkz")));
        EXPECT_TRUE(ui.vio(TFormBackup::MSG_CONFIG_OK));
    }
    {
        // Outside technician mode nothing is asked and there is no configuration button.
        TFormBackup f(con.get(), config.get(), true, false);
        EXPECT_EQ(f.windowTitle(), "Restauración de una copia de seguridad");
        EXPECT_EQ(f.oSayCabecera->text(), "Restauración de Datos a la empresa [EMPRESA]");
        EXPECT_FALSE(f.oBtnConfig->isVisibleTo(&f));
        captura(f, "restore_1024x768");
        for (const char* c : {"C", "M", "N"}) {
            f.setPermiso(c);
            EXPECT_FALSE(f.oBtnComenzar->isEnabled()) << c;
        }
        f.setPermiso(QString());
        ASSERT_TRUE(sql("DELETE FROM empresa_empresa.series"));
        f.oGetCarpeta->setText(dir.path());
        ui.olvidar();
        f.oBtnComenzar->click();
        EXPECT_EQ(valor("SELECT nombre FROM empresa_empresa.series"), "Ventas");
        EXPECT_TRUE(ui.vio(TCopias::MSG_RESTORE_OK));
        EXPECT_EQ(f.result(), IDOK);
        EXPECT_TRUE(ui.sinRespuestasPendientes());
    }
    {
        // A folder without the archive: the dialog stays open.
        TFormBackup f(con.get(), config.get(), true, false);
        f.oGetCarpeta->setText(ruta("no_existe"));
        ui.olvidar();
        EXPECT_FALSE(f.Comenzar());
        EXPECT_TRUE(ui.textos().join(' ').startsWith(TCopias::MSG_NO_ENCUENTRA));
        EXPECT_TRUE(f.oBtnComenzar->isEnabled());
    }
}
