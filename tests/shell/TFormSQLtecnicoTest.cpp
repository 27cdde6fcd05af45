// The technician's SQL console: locked until the technician code (checked
// against the stored hash, whole) is typed; a wrong code empties the field
// and keeps the focus; "Datos" quotes the table as an identifier; statements
// run as typed with their errors shown; the structure of a table; its look.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "db/TPGconnection.h"
#include "shell/TAjustesLocales.h"
#include "shell/forms/TFormSQLtecnico.h"
#include "ui/TBrowse.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Consola {
    BaseDatosPrueba bd;
    TPGconnection con;
    QTemporaryDir dir;
    Consola() : con(bd.conninfo(), "empresa_empresa") { con.Connect(); }
    // The settings of a data folder of its own: the default code, stored hashed.
    std::function<bool(const QString&)> clave()
    {
        const QString c = dir.path();
        return [c](const QString& t) { return TAjustesLocales(c).checkClaveTecnico(t); };
    }
};

QStringList celdas(TBrowse* b, int nCol)
{
    QStringList a;
    for (int i = 0; i < b->nLen(); ++i)
        a << b->valorCelda(i, nCol).toString().trimmed();
    return a;
}

} // namespace

TEST(SQLtecnico, ElCodigoDesbloqueaLaConsola)
{
    Consola k;
    REQUIERE_BD(k.bd);
    GuionPrueba ui;
    TFormSQLtecnico f(&k.con, k.clave());
    ACTIVAR(&f);
    EXPECT_EQ(f.windowTitle(), "Servicio Técnico");
    EXPECT_GT(f.oCombobox1->count(), 50); // the company's tables
    const struct {
        const char* cTecleado;
        bool lAcepta;
    } aCasos[] = {
        {"", false},
        {"123456", false},
        {"5130941", false}, // the code with more after it is not the code
        {"51309", false},
        {" 513094 ", true},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cTecleado);
        f.oEdit1->setFocus();
        f.oEdit1->setText(QString::fromLatin1(c.cTecleado));
        // Leaving the field, as a click elsewhere does.
        f.oCombobox1->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(f.oMemo1->isEnabled(), c.lAcepta);
        EXPECT_EQ(f.oButton2->isEnabled(), c.lAcepta);
        EXPECT_EQ(f.oBtnBmp1->isEnabled(), c.lAcepta);
        if (!c.lAcepta) {
            EXPECT_TRUE(f.oEdit1->text().isEmpty());
            EXPECT_TRUE(f.oEdit1->hasFocus());
        }
    }
    // The code is kept as a hash, never in the clear.
    EXPECT_FALSE(TAjustesLocales(k.dir.path()).hashClaveTecnico().contains("513094"));
    EXPECT_TRUE(ui.vistos().empty());
}

TEST(SQLtecnico, DatosConsultasYEstructura)
{
    Consola k;
    REQUIERE_BD(k.bd);
    GuionPrueba ui;
    ASSERT_TRUE(k.con.exec("CREATE TABLE \"raro\"\"; x\" (id serial, nombre varchar(10));"
                           "INSERT INTO \"raro\"\"; x\" (nombre) VALUES ('uno'), ('dos');"
                           "INSERT INTO series (serie, nombre) VALUES ('A', 'Ventas'), ('B', 'Compras')"));
    TFormSQLtecnico f(&k.con, [](const QString& c) { return c.trimmed() == "clave"; });
    // Locked: neither "Datos" nor F5 run anything.
    f.oCombobox1->setCurrentText("series");
    f.Button2Click();
    EXPECT_EQ(f.oArrayBrowse1->nLen(), 0);
    f.oEdit1->setText("clave");
    ASSERT_TRUE(f.Edit1Exit());

    // "Datos" of a table whose name is no plain identifier.
    f.oCombobox1->setCurrentText("raro\"; x");
    ASSERT_EQ(f.oCombobox1->currentText(), "raro\"; x");
    f.oButton2->click();
    EXPECT_EQ(f.oMemo1->toPlainText(), "SELECT * FROM \"raro\"\"; x\"");
    EXPECT_EQ(celdas(f.oArrayBrowse1, 1), (QStringList{"uno", "dos"}));
    EXPECT_TRUE(f.oLabel1->text().contains("Registros: 2")) << f.oLabel1->text().toStdString();

    // Whatever is typed runs, F5 included; the grid takes the result's columns.
    f.oMemo1->setPlainText("  SELECT serie, nombre AS descripcion FROM series ORDER BY serie  ");
    TECLA(&f, Qt::Key_F5);
    ASSERT_EQ(f.oArrayBrowse1->aCols().size(), 2);
    EXPECT_EQ(f.oArrayBrowse1->aCols().at(1).cHeader, "descripcion");
    EXPECT_EQ(celdas(f.oArrayBrowse1, 0), (QStringList{"A", "B"}));
    f.oMemo1->setPlainText("UPDATE series SET nombre = 'X'");
    f.oButton1->click();
    EXPECT_EQ(k.bd.valor("SELECT string_agg(nombre, ',') FROM empresa_empresa.series"), "X,X");
    EXPECT_EQ(f.oArrayBrowse1->nLen(), 0);
    // A failing statement shows the error, then the statement.
    ui.olvidar();
    f.oMemo1->setPlainText("SELECT * FROM no_existe");
    f.oButton1->click();
    ASSERT_GE(ui.vistos().size(), 2u);
    EXPECT_TRUE(ui.vistos().at(0).texto.contains("no_existe"));
    EXPECT_TRUE(ui.vistos().at(1).texto.contains("SELECT * FROM no_existe"));

    // The structure of a table.
    f.oCombobox1->setCurrentText("series");
    f.oBtnBmp1->click();
    ASSERT_EQ(f.oArrayBrowse1->aCols().size(), 4);
    EXPECT_EQ(f.oArrayBrowse1->aCols().at(0).cHeader, "Campo");
    EXPECT_TRUE(celdas(f.oArrayBrowse1, 0).contains("nombre"));

    ACTIVAR(&f);
    QApplication::processEvents();
    const QStringList aErrores = CAPTURA1024X768(&f, "consola_sql_1024x768");
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();
}
