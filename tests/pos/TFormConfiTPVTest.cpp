// The dialog "Configuración TPV" offscreen: every page at 1024x768 without
// clipped controls (saved as pictures), its controls written into the row,
// the two scale boxes that exclude each other, and a terminal without a row
// at start-up getting its row and the dialog.
#include "ContextoTPV.h"

#include "app/TAplicacion.h"
#include "base/TClaveAcceso.h"
#include "devices/THardwareImpresoras.h"
#include "pos/forms/TFormConfiTPV.h"
#include "reports/ApoyoInformes.h"
#include "shell/TPasosArranque.h"
#include "shell/TVentanaPrincipal.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "ui/TBrowse.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// The dialog in the middle of a 1024x768 screen, saved as a picture.
void guardarPantalla(QWidget& f, const QString& cNombre)
{
    QApplication::processEvents();
    QImage oPantalla(1024, 768, QImage::Format_RGB32);
    oPantalla.fill(QColor(58, 110, 165));
    {
        QPainter p(&oPantalla);
        p.drawPixmap((1024 - f.width()) / 2, (768 - f.height()) / 2, f.grab());
    }
    const QString cFichero = QCoreApplication::applicationDirPath() + u'/' + cNombre + QStringLiteral(".png");
    EXPECT_TRUE(oPantalla.save(cFichero)) << cFichero.toStdString();
}

template <class W>
W* de(TFormConfiTPV& f, const char* cCampo)
{
    auto* w = qobject_cast<W*>(f.control(QString::fromLatin1(cCampo)));
    EXPECT_NE(w, nullptr) << cCampo;
    return w;
}

} // namespace

TEST(TFormConfiTPV, PaginasSinRecortesAl1024x768)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(c.formatos());
    GuionPrueba ui;
    TFormConfiTPV f;
    ACTIVAR(&f);
    EXPECT_EQ(f.windowTitle(), "Configuración TPV");
    EXPECT_LE(f.frameGeometry().width(), 1024);
    EXPECT_LE(f.frameGeometry().height(), 768);
    EXPECT_EQ(f.oLblId->text(), "Id interno: " + TERMINAL_TPV);
    const QStringList aNombres{"cajon", "visor", "ticket", "impresion", "modo", "seguridad"};
    for (int i = 0; i < f.oFolder->count(); ++i) {
        SCOPED_TRACE(f.oFolder->tabText(i).toStdString());
        f.oFolder->setCurrentIndex(i);
        if (i == 4)
            f.oChkKubrix->setChecked(true); // its group shown too
        QApplication::processEvents();
        QStringList aErrores;
        COMPROBARSINRECORTES(&f, aErrores);
        EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join('\n').toStdString();
        guardarPantalla(f, "configtpv_" + aNombres[i] + "_1024x768");
    }
    f.reject();
}

// The new row's defaults on screen; what is changed on the pages is what the
// row keeps; the scale boxes exclude each other and show their fields.
TEST(TFormConfiTPV, ControlesALaFilaYBasculas)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(c.formatos());
    GuionPrueba ui;
    ASSERT_TRUE(c.bd.ejecutar("INSERT INTO empresa_empresa.almacenes (alm, nombre) VALUES ('01', 'Central'), ('02', 'Tienda')"));
    TFormConfiTPV f;
    EXPECT_EQ(de<QLineEdit>(f, "cCodEscCajon")->text(), "7");
    EXPECT_EQ(de<QComboBox>(f, "nModoTrabajo")->currentText(), "Estándar");
    EXPECT_TRUE(de<QCheckBox>(f, "lBotonCajon")->isChecked());
    EXPECT_FALSE(de<QCheckBox>(f, "lBotonCobros")->isChecked());
    EXPECT_EQ(f.oBanner->text(), MSG_SEGURIDAD_OFF);

    // The scale boxes.
    EXPECT_FALSE(de<QLineEdit>(f, "cBasculaIP")->isEnabled());
    f.oChkKubrix->setChecked(true);
    EXPECT_TRUE(de<QLineEdit>(f, "cBasculaIP")->isEnabled());
    EXPECT_FALSE(f.oGrpKubrix->isHidden());
    f.oChkDibal->setChecked(true);
    EXPECT_FALSE(f.oChkKubrix->isChecked());
    EXPECT_TRUE(f.oGrpKubrix->isHidden());
    EXPECT_TRUE(de<QCheckBox>(f, "lBasculaCajon")->isEnabled());

    // Values typed on the pages.
    de<QLineEdit>(f, "cCodEscCajon")->setText("27,112,0,100,250");
    de<QComboBox>(f, "cImpCajon")->setEditText("socket://127.0.0.1:9100");
    de<QComboBox>(f, "nModoTrabajo")->setCurrentIndex(0);
    de<QComboBox>(f, "cOpcionPC")->setCurrentIndex(2);
    de<QComboBox>(f, "cAlm")->setCurrentIndex(2);
    de<QComboBox>(f, "cLugarPrepImp2")->setCurrentText("COCINA");
    de<QLineEdit>(f, "nCaracter")->setText("40");
    de<QCheckBox>(f, "lBotonCobros")->setChecked(true);
    f.findChildren<QRadioButton*>().at(2)->setChecked(true);
    // Security needs the code first.
    f.oBanner->click();
    EXPECT_EQ(f.oBanner->text(), MSG_SEGURIDAD_OFF);
    EXPECT_TRUE(ui.vio(MSG_SEGURIDAD_SIN_CODIGO));
    f.oGetCodigoAdmin->setText("2468");
    f.oBanner->click();
    EXPECT_EQ(f.oBanner->text(), MSG_SEGURIDAD_ON);
    f.oBtnGrabar->click();
    EXPECT_EQ(f.result(), IDOK);
    EXPECT_EQ(c.valorConfig("SELECT concat_ws('|', ccodesccajon, cimpcajon, nmodotrabajo, copcionpc, calm, "
                            "clugarprepimp2, ncaracter, lbotoncobros, nopcaper, lbasculadibalcs1100, lbasculakubrix, "
                            "lseguridadtpvon) FROM confitpv"),
              "27,112,0,100,250|socket://127.0.0.1:9100|1|2|02|COCINA|40|t|3|t|f|t");
    EXPECT_TRUE(CLAVEACEPTADA("2468", c.valorConfig("SELECT codigoadmin FROM confitpv")));
    // The global context has it now.
    EXPECT_EQ(c.p->oConfiTPV.value("calm").toString().trimmed(), "02");

    // Opened again: the row's values, and the code field empty.
    TFormConfiTPV g;
    EXPECT_EQ(de<QComboBox>(g, "cAlm")->currentText(), "02 - Tienda");
    EXPECT_EQ(de<QComboBox>(g, "cOpcionPC")->currentText(), OPCIONES_COMANDA[1]);
    EXPECT_EQ(de<QComboBox>(g, "nModoTrabajo")->currentText(), "Bares");
    EXPECT_TRUE(g.oGetCodigoAdmin->text().isEmpty());
    EXPECT_EQ(g.oBanner->text(), MSG_SEGURIDAD_ON);
    g.reject();
}

// With the option's letter "C" nothing can be saved or copied.
TEST(TFormConfiTPV, LetraConsultaNoGraba)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(c.formatos());
    GuionPrueba ui;
    TFormConfiTPV f("C");
    EXPECT_FALSE(f.oBtnGrabar->isEnabled());
    EXPECT_FALSE(f.oBtnCopiar->isEnabled());
    f.Grabar();
    EXPECT_EQ(c.valorConfig("SELECT count(*) FROM confitpv"), "0");
}

namespace {

class VentanaFalsa : public QWidget, public TVentanaPrincipal {
public:
    bool tieneEtiquetaUsuario() const override { return true; }
    bool tieneEtiquetaEmpresa() const override { return true; }
    void setTextoEmpresaActual(const QString&) override {}
    void setPieEmpresa(const QString&) override {}
    void setPieUsuario(const QString&) override {}
    void setEstado(const QString&) override {}
    void setTitulo(const QString&) override {}
    void alPulsarPies(std::function<void()>, std::function<void()>) override {}
    void ajustar(const TEleccionVentana&) override {}
    void mostrarMaximizada() override {}
    bool hayFichasAbiertas() const override { return false; }
    void cerrar() override {}
};

} // namespace

// A terminal without its row at start-up: the row is made with the defaults
// and the dialog opens over the main window on it.
TEST(TFormConfiTPV, ArranqueDeUnTerminalSinFila)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(c.formatos());
    GuionPrueba ui;
    INSTALARMODULOSQT();
    ASSERT_TRUE(PASOSARRANQUE().bConfigTerminal);
    VentanaFalsa v;
    QString cTitulo, cDescripcion;
    auto lHecho = ALABRIRMODAL([&](QWidget* d) {
        cTitulo = d->windowTitle();
        if (auto* f = qobject_cast<TFormConfiTPV*>(d))
            cDescripcion = f->oMant.get("descripc").toTexto().trimmed();
        static_cast<TForm*>(d)->done(IDCANCEL);
    });
    PASOSARRANQUE().bConfigTerminal(v);
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(cTitulo, "Configuración TPV");
    EXPECT_EQ(cDescripcion, "Terminal Nº 1");
    EXPECT_EQ(c.valorConfig("SELECT count(*) FROM confitpv WHERE nidpc = '" + TERMINAL_TPV + "'"), "1");
    EXPECT_TRUE(c.p->lLoadedConfiTPV);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
}

// A new terminal's lists as a new user meets them: the printers of what
// prints through the report engine offer the system's printers and the
// built-in "PDF" one, the drawer's only the system's (it takes raw codes);
// series and warehouse say what their empty choice means, and the central
// warehouse chosen is stored as the central one (blank), not as "-".
TEST(TFormConfiTPV, ImpresorasSeriesYAlmacenDeUnTerminalNuevo)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(c.formatos());
    TEntornoPrueba e;
    e.backend.aImpresoras = {QStringLiteral("Laser")};
    THardwareImpresoras::bListaImpresoras = [] { return QStringList{QStringLiteral("Laser")}; };
    GuionPrueba ui;
    ASSERT_TRUE(c.bd.ejecutar("INSERT INTO empresa_empresa.almacenes (alm, nombre) VALUES ('  ', 'Almacén CENTRAL'), "
                              "('01', 'Tienda')"));
    {
        TFormConfiTPV f;
        auto items = [&f](const char* cCampo) {
            QStringList a;
            if (auto* b = de<QComboBox>(f, cCampo))
                for (int i = 0; i < b->count(); ++i)
                    a << b->itemText(i);
            return a;
        };
        for (const char* cCampo : {"cPrinT", "cPrinF", "cPrinEti", "cImpComanda1"}) {
            SCOPED_TRACE(cCampo);
            EXPECT_TRUE(items(cCampo).contains(QStringLiteral("PDF")));
            EXPECT_TRUE(items(cCampo).contains(QStringLiteral("Laser")));
        }
        EXPECT_EQ(items("cImpCajon"), (QStringList{QStringLiteral("Ninguna"), QStringLiteral("Laser")}));
        EXPECT_EQ(de<QComboBox>(f, "cSerie1")->currentText(), TFormConfiTPV::TEXTO_SERIE_DEL_ANIO);
        EXPECT_EQ(de<QComboBox>(f, "cSerie2")->currentText(), TFormConfiTPV::TEXTO_SIN_SERIE);
        EXPECT_EQ(items("cAlm"), (QStringList{QStringLiteral("Almacén CENTRAL"), QStringLiteral("01 - Tienda")}));
        EXPECT_EQ(de<QComboBox>(f, "cAlm")->currentText(), "Almacén CENTRAL");
        de<QComboBox>(f, "cPrinT")->setCurrentText(QStringLiteral("PDF"));
        de<QComboBox>(f, "cAlm")->setCurrentIndex(1);
        de<QComboBox>(f, "cAlm")->setCurrentIndex(0); // the central one, chosen
        f.oBtnGrabar->click();
        EXPECT_EQ(f.result(), IDOK);
    }
    EXPECT_EQ(c.valorConfig("SELECT '[' || trim(calm) || ']' || trim(cprint) FROM confitpv"), "[]PDF");
    TFormConfiTPV g;
    EXPECT_EQ(de<QComboBox>(g, "cAlm")->currentText(), "Almacén CENTRAL");
    EXPECT_EQ(de<QComboBox>(g, "cPrinT")->currentText(), "PDF");
    g.reject();
    THardwareImpresoras::bListaImpresoras = nullptr;
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
}

// "Copiar desde otro Terminal": the list of terminals and the copy asked.
TEST(TFormConfiTPV, CopiarDesdeLaLista)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(c.formatos());
    GuionPrueba ui;
    ASSERT_TRUE(c.config("INSERT INTO confitpv (nidpc, codigo, descripc, cpie1) VALUES ('B', 7, 'Barra', 'PIE B')"));
    TFormConfiTPV f;
    QStringList aFilas;
    auto lHecho = ALABRIRMODAL([&](QWidget* d) {
        auto* l = qobject_cast<TFormCopyConfigTerminal*>(d);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(d->windowTitle(), TIT_COPIA_TERMINALES);
        for (int r = 0; r < l->oBrw->nLen(); ++r)
            aFilas << l->oBrw->valorCelda(r, 0).toString() + "/" + l->oBrw->valorCelda(r, 1).toString();
        // The list as it shows, whole at 1024x768.
        EXPECT_LE(d->frameGeometry().width(), 1024);
        EXPECT_LE(d->frameGeometry().height(), 768);
        QStringList aErrores;
        COMPROBARSINRECORTES(d, aErrores);
        EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join('\n').toStdString();
        guardarPantalla(*d, "configtpv_copiar_1024x768");
        l->oBrw->GoTo(1);
        l->oBtnCopiar->click();
    });
    ui.responder(true);
    f.oBtnCopiar->click();
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(aFilas, QStringList({"B/Barra"}));
    EXPECT_EQ(ui.vistos().front().texto, MSG_COPIAR_TERMINAL + "\r\n\r\n[B - Barra]");
    EXPECT_EQ(de<QLineEdit>(f, "cPie1")->text(), "PIE B");
    EXPECT_EQ(c.valorConfig("SELECT descripc FROM confitpv WHERE nidpc = '" + TERMINAL_TPV + "'"), "Terminal Nº 8");
    f.reject();
}
