// Customer works on the real server: numbering per customer (codes that
// are no number do not stop it), the customer typed or chosen, a works
// code taken meanwhile refused with the next one in place, and the page
// opened from its menu entry, saved and found again.
#include "MaestrosPrueba.h"
#include "PantallasPrueba.h"

#include "db/TMySQLdataset.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TmantObra.h"
#include "masterdata/forms/TAccionesMaestrosQt.h"
#include "masterdata/forms/TFormObra.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QPushButton>

// 00001 has no works, giving 00001. 00002 has 00001 and 00002, giving 00003. 00003 has 00001 and
// ABC, and the non-numeric ABC is passed over, giving 00002.
TEST_F(MaestrosPG, NumeracionDeObrasPorCliente)
{
    ejecutar(QStringLiteral("INSERT INTO cliente (codigoc, rsocialc) VALUES ('00001', 'Bar Uno'), ('00002', 'Casa Dos');"
                            "INSERT INTO hobra (codigoc, codobra) VALUES ('00002', '00001'), ('00002', '00002'),"
                            " ('00003', '00001'), ('00003', 'ABC')"));
    TMySQLdataset ds(p.oMySQL.get(), QStringLiteral("hobra"));
    ASSERT_TRUE(ds.Open());
    TmantObra m(&ds);
    EXPECT_EQ(m.sigNumObra(QStringLiteral("00001")), QStringLiteral("00001"));
    EXPECT_EQ(m.sigNumObra(QStringLiteral("00002")), QStringLiteral("00003"));
    EXPECT_EQ(m.sigNumObra(QStringLiteral("00003")), QStringLiteral("00002"));

    // validCliente works on the new record: it fills the customer's name and the next works code
    // for that customer.
    ds.AddNew();
    EXPECT_TRUE(m.validCliente(QStringLiteral("00002")));
    EXPECT_EQ(ds.get("rsocialc").toTexto().trimmed(), QStringLiteral("Casa Dos"));
    EXPECT_EQ(ds.get("codobra").toTexto().trimmed(), QStringLiteral("00003"));
    // An unknown code, even one holding a quote, is refused, and the message names it.
    EXPECT_FALSE(m.validCliente(QStringLiteral("X'9")));
    EXPECT_TRUE(ui.vio(MSG_CLIENTE_NO_EXISTE.arg(QStringLiteral("X'9"))));
    // An empty customer is accepted and clears the name.
    EXPECT_TRUE(m.validCliente(QString()));
    EXPECT_EQ(ds.get("rsocialc").toTexto().trimmed(), QString());

    // Another terminal saves 00003 meanwhile: refused, the next code in place, then saved.
    ds.bPreSaveRelations = [&m](TMySQLdataset&) { return m.OnPreSave(); };
    // Choosing 00002 again puts 00003 in place before the other terminal's row exists, so the save
    // meets a code already taken.
    EXPECT_TRUE(m.validCliente(QStringLiteral("00002")));
    ds.set("descobra", TValor("Reforma"));
    ejecutar(QStringLiteral("INSERT INTO hobra (codigoc, codobra) VALUES ('00002', '00003')"));
    ui.olvidar();
    // OnPreSave, hooked in through bPreSaveRelations, refuses the save and moves the code on to
    // 00004. The second Save keeps that code.
    EXPECT_FALSE(ds.Save());
    EXPECT_TRUE(ui.vio(MSG_OBRA_EXISTE));
    EXPECT_EQ(ds.get("codobra").toTexto().trimmed(), QStringLiteral("00004"));
    EXPECT_TRUE(ds.Save());
    EXPECT_EQ(sql("SELECT string_agg(codobra || ':' || descobra, ' ') FROM hobra WHERE codigoc = '00002' AND descobra <> ''"),
              QStringLiteral("00004:Reforma"));
}

TEST_F(MaestrosPG, FichaDeObraDesdeElMenuGrabadaYEncontrada)
{
    ejecutar(QStringLiteral("INSERT INTO cliente (codigoc, rsocialc) VALUES ('00007', 'Construcciones Pérez')"));
    VentanaGestion v(p);
    auto* f = v.abrir<TFormObra>(QStringLiteral("FObras"));
    ASSERT_NE(f, nullptr);
    TfrmPadreFicha2* pg = f->oPadre;
    TECLA(pg, Qt::Key_N);
    // The customer dialog is answered with 00007. The button's click then fills the name and that
    // customer's first works code.
    ui.responderDialogo(DIALOGO_SCANCLI, [](QVariantMap& d) {
        d.insert("codigoc", QStringLiteral("00007"));
        return 1;
    });
    f->oBtnCliente->click();
    EXPECT_EQ(f->texto("rsocialc").trimmed(), QStringLiteral("Construcciones Pérez"));
    EXPECT_EQ(f->texto("codobra").trimmed(), QStringLiteral("00001"));
    f->edit("descobra")->setText(QStringLiteral("Nave de Getafe"));
    CAPTURAR(v.w, QStringLiteral("ficha_obra"));
    // The question that F10 asks is answered yes, so the record is saved.
    ui.responder(true);
    TECLA(pg, Qt::Key_F10);
    EXPECT_EQ(sql("SELECT codigoc || ':' || codobra || ':' || descobra FROM hobra"), QStringLiteral("00007:00001:Nave de Getafe"));
    TECLA(pg, Qt::Key_Escape); // the next new record, untouched: no question
    // The saved row's id is given to the works search dialog, so key B loads that record for
    // viewing.
    const long long nId = sql("SELECT id FROM hobra").toLongLong();
    ui.responderDialogo(DIALOGO_SCANOBRA, [nId](QVariantMap& d) {
        d.insert("id", nId);
        return 1;
    });
    TECLA(pg, Qt::Key_B);
    ASSERT_TRUE(pg->lConsulta());
    EXPECT_EQ(f->texto("descobra"), QStringLiteral("Nave de Getafe"));
    // Every answer prepared for a dialog was used.
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}
