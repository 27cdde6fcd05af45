// The Qt side of the user-interface port: the wait window (nesting leaves the
// form enabled), the message boxes, MSGEDIT, MSGOPTIONS, the dialog registry.
#include "AyudaUI.h"
#include "support/GuionPrueba.h"

#include "ui/TDialogosMensaje.h"
#include "ui/TEdit.h"
#include "ui/TEspera.h"
#include "ui/TControl.h"
#include "ui/TInterfazQt.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The Qt port for one test, the previous one restored afterwards.
struct PuertoQt {
    // Installing the Qt port in the constructor makes UI() and the WAIT and MSG functions use real
    // widgets for the lifetime of this object.
    TInterfazQt oQt;
    PuertoQt() { setUI(&oQt); }
    ~PuertoQt()
    {
        // Closes any wait window still open before the port is removed, so a test that fails
        // halfway does not leave the next one with a disabled form.
        ESPERAOFF();
        setUI(nullptr);
    }
};

struct FormActivo {
    QWidget w;
    FormActivo()
    {
        w.resize(400, 300);
        // Makes this the active window, which is the window that the wait and dialog code disables
        // and re-enables (checked with QApplication::activeWindow).
        ACTIVAR(&w);
    }
};

// Searches all descendants and returns the first button whose text matches exactly, including any
// & mnemonic, or nullptr if there is none.
QPushButton* botonDe(QWidget* w, const QString& cTexto)
{
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b->text() == cTexto)
            return b;
    }
    return nullptr;
}

} // namespace

// WAITON disables the active form. The nested WAITONMETER replaces the wait window but does not
// disable the form a second time, so a single WAITOFF must be enough to enable it again.
TEST(Espera, LlamadasAnidadasDejanElFormularioHabilitadoAlFinal)
{
    PuertoQt puerto;
    FormActivo f;
    ASSERT_EQ(QApplication::activeWindow(), &f.w);
    WAITON(QStringLiteral("Primero"));
    EXPECT_FALSE(f.w.isEnabled());
    EXPECT_TRUE(UI().waitAbierto());
    TVentanaEspera* oPrimera = VENTANAESPERA();
    WAITONMETER(QStringLiteral("Segundo"), QStringLiteral("Procesando"), 10);
    // One wait window, the form still disabled (once).
    EXPECT_NE(VENTANAESPERA(), oPrimera);
    EXPECT_FALSE(f.w.isEnabled());
    // Processing events first lets shows and hides take effect before the visible wait windows are
    // counted.
    QApplication::processEvents();
    int nVisibles = 0;
    for (auto* v : f.w.findChildren<TVentanaEspera*>())
        nVisibles += v->isVisible();
    EXPECT_EQ(nVisibles, 1);
    UI().waitProgreso(4);
    UI().waitTitulo(QStringLiteral("Paso 2"));
    ASSERT_NE(WAITMETER(), nullptr);
    EXPECT_EQ(WAITMETER()->value(), 4);
    EXPECT_EQ(WAITTITLE()->text(), QStringLiteral("Paso 2"));
    WAITOFF();
    EXPECT_TRUE(f.w.isEnabled());
    EXPECT_FALSE(UI().waitAbierto());
    // Closing the wait also removes the application's override cursor.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Without a wait window WAITOFF changes nothing.
    WAITOFF();
    EXPECT_TRUE(f.w.isEnabled());
}

// A form that was already disabled before the wait must stay disabled afterwards, so the wait code
// must only undo what it did itself.
TEST(Espera, NoHabilitaUnFormularioQueNoDeshabilito)
{
    PuertoQt puerto;
    FormActivo f;
    auto* oHijo = new QWidget(&f.w);
    f.w.setEnabled(false);
    WAITON(QStringLiteral("Texto"));
    WAITOFF();
    EXPECT_FALSE(f.w.isEnabled());
    // The child reports disabled because its parent is disabled.
    EXPECT_FALSE(oHijo->isEnabled());
}

TEST(Espera, TamanoDeLaVentana)
{
    // Title 100 x 14, two lines of 80 and 150: W = max(200, 300) = 300.
    TTamEspera t = TAMANOESPERA(100, 14, {80, 150}, false, false, 1024, 1000);
    EXPECT_EQ(t.nAltoLinea, 28);
    EXPECT_EQ(t.nAnchoTexto, 300);
    // The width is the text width of 300 plus 20, and the height is three rows of 28 plus 35.
    EXPECT_EQ(t.nAncho, 320);
    EXPECT_EQ(t.nAlto, 28 * 3 + 35);
    // Metered: factor 1.2 and 20 pixels taller.
    t = TAMANOESPERA(100, 14, {80}, false, true, 1024, 1000);
    // 100 * 1.2 + 20 = 140, and the row height becomes 17.
    EXPECT_EQ(t.nAncho, 120 + 20);
    EXPECT_EQ(t.nAlto, 17 * 2 + 35 + 20);
    // A picture adds 55 and a minimum height of 85.
    t = TAMANOESPERA(10, 10, {10}, true, false, 1024, 1000);
    // 10 + 20 = 30 for the text plus 55 for the picture gives 95, and the height is raised to the
    // minimum of 85.
    EXPECT_EQ(t.nAncho, 20 + 55 + 20);
    EXPECT_EQ(t.nAlto, 85);
    // Wider than the screen: the main window's client width minus 60.
    t = TAMANOESPERA(100, 14, {900}, false, false, 1024, 1000);
    // The width is 1000 - 60, taken from the last argument.
    EXPECT_EQ(t.nAncho, 940);
}

TEST(Espera, LaBarraDeProgresoCabeDentroDeLaVentana)
{
    PuertoQt puerto;
    FormActivo f;
    // A two-line text together with a meter is the tallest layout; every child must lie inside the
    // window's rectangle, and a failing child is named by its objectName.
    WAITONMETER(QStringLiteral("Copiando tablas\nde la empresa"), QStringLiteral("Copia"), 50);
    TVentanaEspera* v = VENTANAESPERA();
    ASSERT_NE(v, nullptr);
    for (QWidget* w : v->findChildren<QWidget*>())
        EXPECT_TRUE(v->rect().contains(w->geometry())) << w->objectName().toStdString();
    WAITOFF();
}

TEST(Espera, ImagenYSonidoLleganAlPuerto)
{
    GuionPrueba guion;
    // Through the scripted port, the picture name arrives with its spaces trimmed, and a WAITON
    // without a picture adds no entry, so three texts come with only two pictures.
    WAITON(QStringLiteral("Copiando"), QStringLiteral("Copia"), QStringLiteral(" reloj_48x48 "),
           QStringLiteral("aviso.wav"));
    WAITONMETER(QStringLiteral("Paso"), QStringLiteral("Copia"), 10, QStringLiteral("reloj_48x48"));
    WAITON(QStringLiteral("Sin nada"));
    EXPECT_TRUE(UI().waitAbierto());
    EXPECT_EQ(guion.waitImagenes(), (QStringList{QStringLiteral("reloj_48x48"), QStringLiteral("reloj_48x48")}));
    EXPECT_EQ(guion.waitTextos(), (QStringList{QStringLiteral("Copiando"), QStringLiteral("Paso"),
                                               QStringLiteral("Sin nada")}));
    // A sound name that is only blanks plays nothing, so only the two real file names are
    // recorded.
    PLAYSOUND(QStringLiteral("  "));
    PLAYSOUND(QStringLiteral("fin.wav"));
    EXPECT_EQ(guion.sonidos(), (QStringList{QStringLiteral("aviso.wav"), QStringLiteral("fin.wav")}));
    // A port without pictures shows the row of buttons all the same.
    guion.responderOpcion(2);
    EXPECT_EQ(MSGOPTIONS(QString(), QString(), {QStringLiteral("Sí"), QStringLiteral("No")}, 1, 0,
                         QStringLiteral("pregunta_48x48")),
              2);
    EXPECT_TRUE(guion.vio(QStringLiteral("Seleccione una opción......")));
    WAITOFF();
}

TEST(Espera, ConImagenALaIzquierda)
{
    PuertoQt puerto;
    FormActivo f;
    // A picture file of the data folder (here an absolute one): red, 10 x 10.
    QTemporaryDir oDir;
    QImage oRojo(10, 10, QImage::Format_RGB32);
    oRojo.fill(Qt::red);
    const QString cFichero = oDir.filePath(QStringLiteral("rojo.png"));
    ASSERT_TRUE(oRojo.save(cFichero));
    // Each pass opens another wait without closing the last one, so it also checks that a nested
    // wait with a picture keeps the form disabled.
    for (bool lMetro : {false, true}) {
        if (lMetro)
            WAITONMETER(QStringLiteral("Un momento"), QStringLiteral("Copia"), 5, cFichero);
        else
            WAITON(QStringLiteral("Un momento"), QStringLiteral("Copia"), cFichero);
        TVentanaEspera* v = VENTANAESPERA();
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->oImagen, nullptr);
        // The picture sits at (10, 30) at 40 x 40, and the text starts at 55, to its right.
        EXPECT_EQ(v->oImagen->geometry(), QRect(10, 30, 40, 40));
        const QImage i = v->oImagen->pixmap().toImage();
        EXPECT_EQ(i.pixelColor(i.width() / 2, i.height() / 2), QColor(Qt::red));
        EXPECT_EQ(v->oTexto->x(), 55);
        // The window is at least as tall as the picture's minimum height of 85, plus 20 when there
        // is a meter.
        EXPECT_GE(v->height(), 85 + (lMetro ? 20 : 0));
        for (QWidget* w : v->findChildren<QWidget*>())
            EXPECT_TRUE(v->rect().contains(w->geometry())) << w->objectName().toStdString();
        EXPECT_FALSE(f.w.isEnabled());
    }
    // A picture name of the program; without one the text starts at 10.
    WAITON(QStringLiteral("Un momento"), QStringLiteral("Copia"), QStringLiteral("buscar_24x24"));
    EXPECT_FALSE(VENTANAESPERA()->oImagen->pixmap().isNull());
    WAITON(QStringLiteral("Un momento"));
    EXPECT_EQ(VENTANAESPERA()->oImagen, nullptr);
    EXPECT_EQ(VENTANAESPERA()->oTexto->x(), 10);
    WAITOFF();
    EXPECT_TRUE(f.w.isEnabled());
}

TEST(Sonido, ElReproductorRecibeElFicheroYUnoQueFaltaNoSuena)
{
    QTemporaryDir oDir;
    // A stand-in player that writes down the arguments it was given.
    const QString cPlayer = oDir.filePath(QStringLiteral("player.sh"));
    const QString cArgs = oDir.filePath(QStringLiteral("args.txt"));
    {
        QFile f(cPlayer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The player writes each argument on its own line to a .tmp file and then renames it, so
        // args.txt only appears once it is complete and the polling loops never read half a file.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(cArgs).toUtf8());
    }
    QFile::setPermissions(cPlayer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The player path is global, so it is saved here and put back at the end.
    const QString cAntes = REPRODUCTORSONIDO;
    REPRODUCTORSONIDO = cPlayer;
    // The file name contains spaces, quotes and a semicolon, so the expected output shows whether
    // the name reaches the player as one intact argument.
    const QString cWav = oDir.filePath(QStringLiteral("it's a \"sound\"; rm -rf x.wav"));
    {
        QFile f(cWav);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    // Missing: nothing starts, not even a default sound.
    EXPECT_FALSE(PLAYSOUNDQT(oDir.filePath(QStringLiteral("no_esta.wav"))));
    EXPECT_FALSE(PLAYSOUNDQT(QString()));
    QElapsedTimer t;
    t.start();
    // Waiting up to 500 ms while processing events gives a wrongly started player time to write
    // its file before the absence is checked.
    while (!QFile::exists(cArgs) && t.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(QFile::exists(cArgs));
    // Present: the player gets the file as one argument, and nobody waits for it.
    {
        // The port is destroyed straight after PLAYSOUND, before the player has written anything,
        // so the sound cannot depend on anyone waiting for it.
        PuertoQt puerto;
        PLAYSOUND(cWav);
    }
    t.restart();
    while (!QFile::exists(cArgs) && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QFile f(cArgs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Three lines reach the player: -q, -- and the file name.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("-q\n--\n") + cWav + u'\n');
    REPRODUCTORSONIDO = cAntes;
}

TEST(Mensajes, CajasQtConSusTextosYBotones)
{
    PuertoQt puerto;
    struct Caso {
        TipoMensaje nTipo;
        QMessageBox::Icon nIcono;
    } aCasos[] = {{TipoMensaje::Info, QMessageBox::Information},
                  {TipoMensaje::Stop, QMessageBox::Critical},
                  {TipoMensaje::Alerta, QMessageBox::Warning}};
    for (const Caso& k : aCasos) {
        // The callback runs on the modal box once it opens; the flag returned by ALABRIRMODAL is
        // read after the call, to prove the box really appeared and was handled.
        auto lHecho = ALABRIRMODAL([&](QWidget* w) {
            auto* m = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->windowTitle(), QStringLiteral("Título"));
            EXPECT_EQ(m->text(), QStringLiteral("Texto del aviso"));
            EXPECT_EQ(m->icon(), k.nIcono);
            QPushButton* b = botonDe(m, QStringLiteral("&Aceptar"));
            ASSERT_NE(b, nullptr);
            b->click();
        });
        UI().mensaje(k.nTipo, QStringLiteral("Texto del aviso"), QStringLiteral("Título"));
        EXPECT_TRUE(*lHecho);
    }
    // WQOUT: each element on its own line after a leading line break.
    auto lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->text(), QStringLiteral("\nuno\n2"));
        EXPECT_EQ(m->windowTitle(), TITULO_DEFECTO);
        m->defaultButton()->click();
    });
    // A mixed list is written out with a leading line break and one element per line, under the
    // default title.
    WQOUT({QStringLiteral("uno"), 2});
    EXPECT_TRUE(*lHecho);
}

TEST(Mensajes, PreguntasConSuBotonPorDefecto)
{
    PuertoQt puerto;
    for (bool lPorDefectoSi : {true, false}) {
        // Enter takes the default button; Esc is always No.
        auto lHecho = ALABRIRMODAL([&](QWidget* w) {
            auto* m = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(m, nullptr);
            // MSGYESNO makes Sí the default and returns true when it is pressed, while MSGNOYES
            // makes No the default and returns false.
            EXPECT_EQ(m->defaultButton()->text(), lPorDefectoSi ? QStringLiteral("&Sí") : QStringLiteral("&No"));
            m->defaultButton()->click();
        });
        EXPECT_EQ(lPorDefectoSi ? MSGYESNO(QStringLiteral("¿Seguro?")) : MSGNOYES(QStringLiteral("¿Seguro?")),
                  lPorDefectoSi);
        EXPECT_TRUE(*lHecho);
    }
    // Escape must count as No even though Sí is the default button.
    auto lHecho = ALABRIRMODAL([](QWidget* w) { TECLA(w, Qt::Key_Escape); });
    EXPECT_FALSE(MSGYESNO(QStringLiteral("¿Seguro?")));
    EXPECT_TRUE(*lHecho);
}

TEST(MsgEdit, LimitesTextosYTipos)
{
    // Each case is checked against the limits 1 and 10; an empty result means the value is
    // accepted.
    const QVariant n1 = QVariant::fromValue(TDecimal(1)), n10 = QVariant::fromValue(TDecimal(10));
    struct Caso {
        QVariant uValor;
        QString cEsperado;
    } aCasos[] = {
        {QVariant::fromValue(TDecimal(0)), QStringLiteral("El límite inferior es 1")},
        {QVariant::fromValue(TDecimal(11)), QStringLiteral("El límite superior es 10")},
        {QVariant::fromValue(TDecimal(5)), QString()},
        {QVariant::fromValue(*TDecimal::fromString(std::string_view("10.000001"))),
         QStringLiteral("El límite superior es 10")},
        {10, QString()},
    };
    for (const Caso& k : aCasos)
        EXPECT_EQ(LIMITESMSGEDIT(k.uValor, n1, n10), k.cEsperado);
    // With only a lower limit, a date below it is refused, and the message shows the limit in
    // day/month/year form.
    EXPECT_EQ(LIMITESMSGEDIT(QDate(2024, 1, 1), QDate(2024, 2, 1), QVariant()),
              QStringLiteral("El límite inferior es 01/02/2024"));
    // TIPOVALOR gives A for a list, U for an empty QVariant and C for a string.
    EXPECT_EQ(TIPOVALOR(QVariantList{}), QStringLiteral("A"));
    EXPECT_EQ(TIPOVALOR(QVariant()), QStringLiteral("U"));
    EXPECT_EQ(TIPOVALOR(QStringLiteral("x")), QStringLiteral("C"));
}

TEST(MsgEdit, DialogoRealRechazaFueraDeLimitesYAceptaDentro)
{
    // The refusal messages go through the scripted port; the dialog is real.
    GuionPrueba guion;
    QVariant uValor = QVariant::fromValue(TDecimal(3));
    const QVariantMap opciones{{QStringLiteral("minimo"), QVariant::fromValue(TDecimal(1))},
                               {QStringLiteral("maximo"), QVariant::fromValue(TDecimal(10))}};
    auto lHecho = ALABRIRMODAL([&](QWidget* w) {
        auto* d = qobject_cast<TDlgMsgEdit*>(w);
        ASSERT_NE(d, nullptr);
        auto* e = qobject_cast<TEdit*>(d->control());
        ASSERT_NE(e, nullptr);
        // Each pass selects the whole field so that the typed text replaces the last one, then
        // presses Aceptar. 11 and 0 are refused and keep the dialog open, and 5,5 is accepted and
        // closes it.
        for (const char* c : {"11", "0", "5,5"}) {
            e->setFocus();
            e->selectAll();
            TECLEAR(e, QString::fromLatin1(c));
            d->oBtnAceptar->click();
        }
    });
    EXPECT_TRUE(MSGEDITQT(QStringLiteral("Cantidad"), QStringLiteral("Unidades"), uValor, opciones));
    EXPECT_TRUE(*lHecho);
    // The scripted port receives only the two refusals, in the order they happened.
    EXPECT_EQ(guion.textos(), (QStringList{QStringLiteral("El límite superior es 10"),
                                           QStringLiteral("El límite inferior es 1")}));
    EXPECT_EQ(guion.vistos()[0].titulo, TIT_VALOR_INCORRECTO);
    // The comma in 5,5 is read as the decimal separator.
    EXPECT_EQ(uValor.value<TDecimal>(), *TDecimal::fromString(std::string_view("5.5")));

    // A logical value is a check box; a list cannot be edited.
    QVariant lValor = false;
    lHecho = ALABRIRMODAL([](QWidget* w) {
        w->findChild<QCheckBox*>()->setChecked(true);
        qobject_cast<TDlgMsgEdit*>(w)->oBtnAceptar->click();
    });
    EXPECT_TRUE(MSGEDITQT(QStringLiteral("Activo"), TITULO_DEFECTO, lValor, {}));
    EXPECT_EQ(lValor, QVariant(true));
    QVariant aLista = QVariantList{1};
    // A list value opens no dialog: the call returns false and shows a message naming type A.
    EXPECT_FALSE(MSGEDITQT(QStringLiteral("x"), TITULO_DEFECTO, aLista, {}));
    EXPECT_TRUE(guion.vio(QStringLiteral("No se puede editar un valor de tipo A")));

    // Cancel leaves the value; a text value is limited to its length.
    QVariant cValor = QStringLiteral("abc");
    lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* e = qobject_cast<TEdit*>(qobject_cast<TDlgMsgEdit*>(w)->control());
        // The text field's maximum length comes from the length of the starting value, 3 for abc.
        EXPECT_EQ(e->maxLength(), 3);
        e->setText(QStringLiteral("xyz"));
        qobject_cast<TDlgMsgEdit*>(w)->oBtnCancelar->click();
    });
    EXPECT_FALSE(MSGEDITQT(QStringLiteral("Código"), TITULO_DEFECTO, cValor, {}));
    // Cancel returns false and leaves the original value in place, even though the field was
    // changed to xyz.
    EXPECT_EQ(cValor, QVariant(QStringLiteral("abc")));
}

TEST(MsgOptions, PulsarCerrarYTiempoAgotado)
{
    const QStringList aOpciones{QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Tres")};
    // The pressed button's position.
    auto lHecho = ALABRIRMODAL([](QWidget* w) { botonDe(w, QStringLiteral("Tres"))->click(); });
    // The result is the pressed button's position counting from 1, so Tres gives 3.
    EXPECT_EQ(MSGOPTIONSQT(QStringLiteral("Elija"), TITULO_DEFECTO, aOpciones, 1, 0), 3);
    // Closed without choosing.
    lHecho = ALABRIRMODAL([](QWidget* w) { TECLA(w, Qt::Key_Escape); });
    // Closing with Escape gives 0, which means no option was chosen.
    EXPECT_EQ(MSGOPTIONSQT(QStringLiteral("Elija"), TITULO_DEFECTO, aOpciones, 1, 0), 0);
    // The default has the focus and is chosen when the time runs out.
    lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* d = qobject_cast<TDlgMsgOptions*>(w);
        EXPECT_TRUE(d->aBotones[1]->isDefault());
        // Every label fits its button.
        for (QPushButton* b : d->aBotones)
            EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width());
    });
    EXPECT_EQ(MSGOPTIONSQT(QStringLiteral("Elija una\nopción"), TITULO_DEFECTO, aOpciones, 2, 1), 2);
    EXPECT_TRUE(*lHecho);
}

TEST(MsgOptions, ConImagenALaIzquierda)
{
    const QStringList aOpciones{QStringLiteral("Uno"), QStringLiteral("Dos")};
    auto lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* d = qobject_cast<TDlgMsgOptions*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->oImagen, nullptr);
        // The picture's rectangle is (10, 10, 40, 40), and the text's nOrgLeft is 55.
        EXPECT_EQ(TControl::de(d->oImagen)->rect(), QRect(10, 10, 40, 40));
        EXPECT_FALSE(d->oImagen->pixmap().isNull());
        const TControl oTexto = *TControl::de(d->oTexto);
        EXPECT_EQ(oTexto.nOrgLeft, 55);
        // Room for the text right of the picture.
        EXPECT_GE(d->nOrgWidth, oTexto.nOrgLeft + oTexto.nOrgWidth + 10);
        d->aBotones[0]->click();
    });
    EXPECT_EQ(MSGOPTIONSQT(QStringLiteral("Elija una opción"), TITULO_DEFECTO, aOpciones, 2, 0,
                           QStringLiteral("buscar_24x24")),
              1);
    EXPECT_TRUE(*lHecho);
}

TEST(MsgEdit, ImagenYBotonDelTecladoJuntoAAceptar)
{
    QWidget* oPedido = nullptr;
    // bTeclado and lMostrarTeclado are static, which is why they are reset at the end, so later
    // tests start without a keyboard hook.
    TDlgMsgEdit::bTeclado = [&](QWidget* w) { oPedido = w; };
    for (bool lSoloAceptar : {false, true}) {
        for (bool lTactil : {false, true}) {
            TDlgMsgEdit::lMostrarTeclado = lTactil;
            TDlgMsgEdit d(QStringLiteral("Cantidad"), TITULO_DEFECTO, QStringLiteral("abc"),
                          {{QStringLiteral("imagen"), QStringLiteral("buscar_24x24")},
                           {QStringLiteral("teclado"), true},
                           {QStringLiteral("soloAceptar"), lSoloAceptar}},
                          nullptr);
            ASSERT_NE(d.oImagen, nullptr);
            EXPECT_EQ(TControl::de(d.oImagen)->nOrgLeft, 10);
            EXPECT_GT(TControl::de(d.control())->nOrgLeft, 50); // the value right of the picture
            ASSERT_NE(d.oBtnTeclado, nullptr);
            const QRect rAceptar = TControl::de(d.oBtnAceptar)->rect();
            const QRect rTeclado = TControl::de(d.oBtnTeclado)->rect();
            // The keyboard button sits just left of Aceptar, with a 10-pixel gap, the same top and
            // the same size.
            EXPECT_EQ(rTeclado.right() + 1 + 10, rAceptar.left());
            EXPECT_EQ(rTeclado.top(), rAceptar.top());
            EXPECT_EQ(rTeclado.size(), rAceptar.size());
            // The button exists in both modes, but lMostrarTeclado decides whether it is visible.
            EXPECT_EQ(d.oBtnTeclado->isVisibleTo(&d), lTactil);
            // NoFocus lets a click on it leave the focus on the value control.
            EXPECT_EQ(d.oBtnTeclado->focusPolicy(), Qt::NoFocus);
            oPedido = nullptr;
            // The click passes the dialog itself to the bTeclado hook.
            d.oBtnTeclado->click();
            EXPECT_EQ(oPedido, &d);
        }
    }
    // Without the context there is no keyboard button, nor picture.
    TDlgMsgEdit d(QStringLiteral("Cantidad"), TITULO_DEFECTO, QStringLiteral("abc"), {}, nullptr);
    EXPECT_EQ(d.oBtnTeclado, nullptr);
    EXPECT_EQ(d.oImagen, nullptr);
    EXPECT_EQ(TControl::de(d.control())->nOrgLeft, 10);
    TDlgMsgEdit::bTeclado = nullptr;
    TDlgMsgEdit::lMostrarTeclado = false;
}

TEST(Dialogos, RegistroPorNombre)
{
    PuertoQt puerto;
    // The handler edits the map in place and returns IDOK, which UI().dialogo passes back to the
    // caller.
    REGISTRARDIALOGO(QStringLiteral("Teclado Numerico"), [](QVariantMap& d) {
        d[QStringLiteral("valor")] = d.value(QStringLiteral("valor")).toInt() * 2;
        return IDOK;
    });
    QVariantMap datos{{QStringLiteral("valor"), 21}};
    // Names are matched regardless of case: the dialog is registered with mixed case and then
    // found in lower and upper case.
    EXPECT_TRUE(DIALOGOREGISTRADO(QStringLiteral("teclado numerico")));
    EXPECT_EQ(UI().dialogo(QStringLiteral("TECLADO NUMERICO"), datos), IDOK);
    EXPECT_EQ(datos.value(QStringLiteral("valor")).toInt(), 42);
    auto lHecho = ALABRIRMODAL([](QWidget* w) {
        EXPECT_TRUE(qobject_cast<QMessageBox*>(w)->text().startsWith(MSG_DIALOGO_DESCONOCIDO));
        qobject_cast<QMessageBox*>(w)->defaultButton()->click();
    });
    // An unknown name shows a message starting with MSG_DIALOGO_DESCONOCIDO and returns IDCANCEL.
    EXPECT_EQ(UI().dialogo(QStringLiteral("inexistente"), datos), IDCANCEL);
    EXPECT_TRUE(*lHecho);
    // Name|pattern pairs become the name (pattern);; form of QFileDialog, while a filter that is
    // already in that form is left unchanged.
    EXPECT_EQ(FILTROQT(QStringLiteral("Textos|*.txt|Todos|*.*")), QStringLiteral("Textos (*.txt);;Todos (*.*)"));
    EXPECT_EQ(FILTROQT(QStringLiteral("Imágenes (*.png *.jpg)")), QStringLiteral("Imágenes (*.png *.jpg)"));
}

// The file dialog of the port opens in the user's documents folder when the
// caller gives no folder (not in the program's working folder), and where
// the caller says when that folder exists.
TEST(EligeFichero, AbreEnDocumentosYNoEnLaCarpetaDeTrabajo)
{
    PuertoQt puerto;
    FormActivo f;
    QTemporaryDir dir;
    // HOME and XDG_CONFIG_HOME point at the temporary folder, and its config folder has no
    // user-dirs file, so Qt's standard documents location resolves to HOME/Documents.
    const QByteArray cHome = qgetenv("HOME"), cConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    const QString docs = dir.filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(docs));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("fotos"))));
    const struct {
        QString cCarpeta, cEsperada;
    } aCasos[] = {{QString(), docs}, {dir.filePath(QStringLiteral("fotos")), dir.filePath(QStringLiteral("fotos"))}};
    for (const auto& c : aCasos) {
        QString cAbierta;
        // The folder is read from the QFileDialog before closing it, and closing it without
        // choosing makes elegirFichero return an empty string.
        auto lHecho = ALABRIRMODAL([&cAbierta](QWidget* d) {
            if (auto* q = qobject_cast<QFileDialog*>(d))
                cAbierta = q->directory().absolutePath();
            d->close();
        });
        EXPECT_TRUE(UI().elegirFichero(QStringLiteral("Buscar logotipo"), c.cCarpeta, QString(), false).isEmpty());
        EXPECT_TRUE(*lHecho);
        EXPECT_EQ(cAbierta, c.cEsperada);
    }
    // The original environment is put back; XDG_CONFIG_HOME is removed if it was empty, rather
    // than set to an empty value.
    qputenv("HOME", cHome);
    if (cConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", cConfig);
}

// A dialog during which the focused control goes away (a grid's cell editor
// ends) gives the focus back to the nearest container that takes it, so the
// form's keys work at once; a control still there gets it back itself, and a
// dialog that placed the focus on a control keeps it there.
TEST(Dialogos, ElFocoVuelveAlFormularioTrasElDialogo)
{
    PuertoQt puerto;
    FormActivo f;
    auto* oRejilla = new QWidget(&f.w);
    oRejilla->setFocusPolicy(Qt::StrongFocus);
    auto* oEditor = new QLineEdit(oRejilla);
    auto* oOtro = new QLineEdit(&f.w);
    oOtro->move(0, 100);
    // These children are created after the form is already shown, so each one has to be shown
    // explicitly.
    for (QWidget* w : {static_cast<QWidget*>(oRejilla), static_cast<QWidget*>(oEditor), static_cast<QWidget*>(oOtro)})
        w->show();
    ACTIVAR(&f.w);
    oEditor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), oEditor);

    // The handler acts out each case on the focus: deleting the editor, moving the focus to the
    // other field, or leaving it alone. In every case it then clears the focus, as a closing modal
    // dialog may. The other field is focused both before and after the clearing, so that it ends
    // up with the focus.
    REGISTRARDIALOGO(QStringLiteral("prueba foco"), [&](QVariantMap& d) {
        const QString c = d.value(QStringLiteral("caso")).toString();
        if (c == u"borra editor")
            delete oEditor;
        if (c == u"al otro")
            oOtro->setFocus();
        // What a closing modal dialog may leave: no control focused.
        if (QApplication::focusWidget())
            QApplication::focusWidget()->clearFocus();
        if (c == u"al otro")
            oOtro->setFocus();
        return IDOK;
    });
    QVariantMap d{{QStringLiteral("caso"), QStringLiteral("queda")}};
    oEditor->setFocus();
    EXPECT_EQ(UI().dialogo(QStringLiteral("prueba foco"), d), IDOK);
    // The editor is still there, so it gets the focus back.
    EXPECT_EQ(QApplication::focusWidget(), oEditor);

    d[QStringLiteral("caso")] = QStringLiteral("al otro");
    EXPECT_EQ(UI().dialogo(QStringLiteral("prueba foco"), d), IDOK);
    EXPECT_EQ(QApplication::focusWidget(), oOtro);

    // The editor takes the focus again before it is deleted, so the check shows where the focus
    // goes when the focused control disappears: the grid container, which accepts StrongFocus.
    oEditor->setFocus();
    d[QStringLiteral("caso")] = QStringLiteral("borra editor");
    EXPECT_EQ(UI().dialogo(QStringLiteral("prueba foco"), d), IDOK);
    EXPECT_EQ(QApplication::focusWidget(), oRejilla);
}
