// The kiosk and the waiting room on screen: opened from the clinic edition's
// menu entry with the option's letter and from the tablet start, the PIN pad,
// a professional entering and working a step; pictures at 1024x768.
#include "PantallasClinica.h"

#include "clinic/TTextosClinica.h"
#include "clinic/forms/TFormEntradaTabletClinic.h"
#include "clinic/forms/TFormSalaEspera.h"
#include "base/TRutas.h"
#include "shell/TClaveHash.h"
#include "shell/TPasosArranque.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TTeclados.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace clinica;

namespace {

// Fixture on the shared window: one professional whose PIN column holds CLAVEHASH of 12345678, one
// treatment and one diagnosis, and four appointments at centre 001 on 6 May 2024. The 09:00 one
// has left, the 09:15 one is waiting with no professional, the 09:30 one is in consultation with
// Alba, and the 10:00 one is cancelled and unassigned.
struct SalaPantalla : VentanaClinica {
    SalaPantalla()
    {
        // With no database the fixture stays empty, and each test then stops at its REQUIERE_BD.
        if (!c.bd.ok())
            return;
        // The clock is fixed at 09:12 on Monday 6 May 2024, so the kiosk's date line is known and
        // the time dialog proposes 09:12, which is the entry time checked later.
        TReloj::fijar(QDateTime(QDate(2024, 5, 6), QTime(9, 12)));
        // The doubled quote in O''Neill is how SQL writes the apostrophe inside a literal.
        empresa(QStringLiteral(
                    "INSERT INTO profesional (codigoprof, nombreprof, claveprof) VALUES ('00001', 'Alba Pérez', '%1');"
                    "INSERT INTO tratamiento (codigotrat, desctrat, protocolotrat) VALUES "
                    "('00001', 'Rehabilitación', 'Calor, masaje y ejercicios de estabilización lumbar');"
                    "INSERT INTO diagnostico (codigodiag, descdiag, codigopac, nombrepac, codigotrat) VALUES "
                    "('00001', 'Lumbalgia', '00001', 'Ana O''Neill García', '00001');"
                    "INSERT INTO cita (centro, codigodiag, descdiag, codigopac, nombrepac, codigotrat, fecha, hora, "
                    "codigoprof, nombreprof, isanulada, horallegada, horaentrada, horasalida) VALUES "
                    "('001', '00001', 'Lumbalgia', '00001', 'Ana O''Neill García', '00001', '2024-05-06', '09:00', "
                    "'00001', 'Alba Pérez', false, '08:55', '09:01', '09:40'),"
                    "('001', '00001', 'Lumbalgia', '00001', 'Ana O''Neill García', '00001', '2024-05-06', '09:15', "
                    "'', '', false, '09:10', '', ''),"
                    "('001', '00001', 'Lumbalgia', '00001', 'Ana O''Neill García', '00001', '2024-05-06', '09:30', "
                    "'00001', 'Alba Pérez', false, '09:20', '09:31', ''),"
                    "('001', '00001', 'Lumbalgia', '00001', 'Ana O''Neill García', '00001', '2024-05-06', '10:00', "
                    "'', '', true, '', '', '')")
                    .arg(CLAVEHASH(QStringLiteral("12345678"))));
    }
};

// Types on the kiosk's pad into one of its fields.
void teclearPad(TFormEntradaTabletClinic* f, QLineEdit* e, const QString& cDigitos)
{
    // The field is clicked first so that the pad's keys go into it.
    CLIC(e);
    // Each digit goes in as a separate key release, so the pad's eight-digit limit acts on the
    // ninth one.
    for (QChar c : cDigitos)
        f->oTeclado->teclaSoltada(QString(c));
}

} // namespace

TEST(PantallasSalaEspera, QuioscoDesdeElMenuConSuLetra)
{
    // A data folder of its own: other tests running at the same time keep
    // the shared folder's logo cache in line with their own companies.
    QTemporaryDir oDatos;
    // VANTORA_HOME is saved, pointed at the temporary folder, and restored by the scope guard even
    // when an assertion leaves the test early.
    const QByteArray cDatosAntes = qgetenv("VANTORA_HOME");
    qputenv("VANTORA_HOME", oDatos.path().toUtf8());
    const auto oRestaura = qScopeGuard([&] { qputenv("VANTORA_HOME", cDatosAntes); });
    SalaPantalla v;
    REQUIERE_BD(v.c.bd);
    // PEPE gets restrictions that leave the waiting room read-only for him, as the button checks
    // below show.
    v.c.usuario(QStringLiteral("PEPE"), QStringLiteral("CAJA"));
    v.c.restringir(QStringLiteral("PEPE"), false, QStringLiteral("B"), QStringLiteral("(8)"), QStringLiteral("C"));
    // The clinic's logo in the layout cache.
    QDir().mkpath(RUTADATOS(QStringLiteral("cache")));
    // A 120x60 solid green JPEG is written to cache/logo.jpg so the kiosk's logo label has a
    // pixmap to show.
    QImage oLogo(120, 60, QImage::Format_RGB32);
    oLogo.fill(QColor(105, 179, 38));
    ASSERT_TRUE(oLogo.save(RUTADATOS(QStringLiteral("cache/logo.jpg")), "JPG"));
    // ADMIN runs first and takes the 09:15 patient into consultation. The database keeps that
    // change, so PEPE's pass sees different counts and colours.
    for (const QString& cUsuario : {QStringLiteral("ADMIN"), QStringLiteral("PEPE")}) {
        SCOPED_TRACE(cUsuario.toStdString());
        const bool lAdmin = cUsuario == u"ADMIN";
        // Opens the main window as this user, then forgets the messages shown while opening.
        v.abrir(cUsuario);
        v.ui.olvidar();
        bool lSalaVista = false;
        // ALABRIRMODAL sets a handler for the next modal window and returns a flag that is read
        // once the menu option ends.
        auto lHecho = ALABRIRMODAL([&](QWidget* w) {
            auto* f = qobject_cast<TFormEntradaTabletClinic*>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->oTitulo->text(), TITULO_KIOSCO);
            // The day is padded to two characters, so two spaces come before the 6.
            EXPECT_EQ(f->oFecha->text(), QStringLiteral("lunes  6 de mayo del 2.024"));
            EXPECT_EQ(f->oPin->echoMode(), QLineEdit::Password);
            EXPECT_FALSE(f->oLogo->pixmap().isNull());
            if (lAdmin) {
                f->resize(1024, 768);
                sinRecortes(f);
                guardarPantalla(f, QStringLiteral("clinica_quiosco"));
            }
            // A wrong PIN: its message, and the field emptied.
            teclearPad(f, f->oCodigo, QStringLiteral("1"));
            teclearPad(f, f->oPin, QStringLiteral("1111"));
            f->oBtnAceptar->click();
            EXPECT_EQ(v.ui.vistos().back().texto, MSG_PIN_ERRONEO);
            EXPECT_TRUE(f->oPin->text().isEmpty());
            // The pad takes eight digits and no more.
            teclearPad(f, f->oPin, QStringLiteral("123456789"));
            EXPECT_EQ(f->oPin->text(), QStringLiteral("12345678"));
            EXPECT_EQ(v.ui.vistos().back().texto, TFormTecladoNumerosEdit::MSG_MAXIMO);
            // Tried before the wait is over: not taken.
            f->oBtnAceptar->click();
            EXPECT_EQ(v.ui.vistos().back().texto, MSG_ESPERE_REINTENTO.arg(1));
            // Moving the clock exactly one second ends the wait before the right PIN is typed.
            TReloj::fijar(TReloj::ahora().addSecs(1));
            teclearPad(f, f->oPin, QStringLiteral("12345678"));
            // This second handler catches the waiting room, which accepting the right PIN opens
            // over the kiosk.
            auto lSala = ALABRIRMODAL([&](QWidget* w2) {
                auto* s = qobject_cast<TFormSalaEspera*>(w2);
                ASSERT_NE(s, nullptr);
                lSalaVista = true;
                // Maximised over the kiosk, also with no window manager.
                ASSERT_NE(s->screen(), nullptr);
                // The frame must match the screen's available area, not just the window's wish to
                // be maximised.
                EXPECT_EQ(s->frameGeometry(), s->screen()->availableGeometry());
                EXPECT_EQ(s->oTitulo->text(), QStringLiteral("Sala de espera - [ Recepción de pacientes ]"));
                // The professional is fixed to the one the PIN identified, and both combos are
                // locked.
                EXPECT_EQ(s->oProfesional->currentText(), QStringLiteral("00001 Alba Pérez"));
                EXPECT_FALSE(s->oProfesional->isEnabled());
                EXPECT_FALSE(s->oCentro->isEnabled());
                // Four rows: Alba's two appointments and the two unassigned ones.
                EXPECT_EQ(s->oBrwCitasDia->nLen(), 4);
                // In the ADMIN pass, the cancelled 10:00 appointment is the one not arrived, 09:15
                // is waiting, 09:30 is in consultation and 09:00 has left. In the PEPE pass, 09:15
                // has already moved into consultation, giving 0 and 2.
                QStringList aCuentas;
                for (QLabel* l : s->aContadores)
                    aCuentas << l->text();
                // The administrator's turn took the waiting patient in.
                EXPECT_EQ(aCuentas, (QStringList{"No ha llegado (1)", lAdmin ? "Esperando (1)" : "Esperando (0)",
                                                 lAdmin ? "En consulta (1)" : "En consulta (2)",
                                                 "Ha salido (1)    [Total citas en el día: 4]"}));
                EXPECT_EQ(s->oPaciente->text(), QStringLiteral("(1 sesión) Ana O'Neill García Diagnóstico: Lumbalgia"));
                EXPECT_TRUE(s->oProtocolo->toPlainText().startsWith(QStringLiteral("PROTOCOLO\n")));
                // All six step and undo buttons exist, and they are enabled only for ADMIN.
                for (const QString& c : {TMantSalaEspera::BTN_LLEGADA, TMantSalaEspera::BTN_ANULA_LLEGADA,
                                         TMantSalaEspera::BTN_ENTRAR, TMantSalaEspera::BTN_SALIR_CONSULTA,
                                         TMantSalaEspera::BTN_ANULA_ENTRADA, TMantSalaEspera::BTN_ANULA_SALIDA}) {
                    QPushButton* b = s->boton(c);
                    ASSERT_NE(b, nullptr) << c.toStdString();
                    EXPECT_EQ(b->isEnabled(), lAdmin) << c.toStdString();
                }
                // The rows are coloured by their state.
                const int nCol = s->oBrwCitasDia->nColumnaPorCargo(QStringLiteral("nombrepac"));
                const QModelIndex i = s->oBrwCitasDia->model()->index(1, nCol);
                EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(),
                          lAdmin ? QColor(105, 179, 38) : QColor(255, 128, 0));
                if (lAdmin) {
                    // Restores the form's designed size before taking the picture.
                    s->resize(s->nOrgWidth, s->nOrgHeight);
                    sinRecortes(s);
                    guardarPantalla(s, QStringLiteral("clinica_sala_espera"));
                    // The waiting patient goes into consultation and becomes Alba's.
                    s->oBrwCitasDia->GoTo(2);
                    // The time dialog is accepted without changes, so the entry time is the fixed
                    // clock, 09:12.
                    v.ui.responderDialogo(QStringLiteral("TFormPideHora"), [](QVariantMap&) { return 1; });
                    s->boton(TMantSalaEspera::BTN_ENTRAR)->click();
                    EXPECT_EQ(s->aContadores.at(2)->text(), QStringLiteral("En consulta (2)"));
                    EXPECT_EQ(s->oBrwCitasDia->model()->index(1, nCol).data(Qt::ForegroundRole).value<QColor>(),
                              QColor(255, 128, 0));
                    // "00001" joined with "09:12" gives 0000109:12: the unassigned appointment
                    // took Alba's code on entry.
                    EXPECT_EQ(v.c.bd.valor(QStringLiteral("SELECT codigoprof || horaentrada FROM empresa_empresa.cita "
                                                          "WHERE hora = '09:15'")),
                              QStringLiteral("0000109:12"));
                }
                // Closing the waiting room hands control back to the kiosk handler.
                s->oBtnSalir->click();
            });
            f->oBtnAceptar->click();
            EXPECT_TRUE(*lSala);
            // Back at the kiosk, with both fields empty.
            EXPECT_TRUE(f->oPin->text().isEmpty());
            EXPECT_TRUE(f->oCodigo->text().isEmpty());
            f->oBtnSalir->click();
        });
        // Running the FSalaEspera option opens the kiosk modal that the handler above works
        // through.
        EXPECT_TRUE(v.w->ejecutar(QStringLiteral("FSalaEspera")));
        EXPECT_TRUE(*lHecho);
        EXPECT_TRUE(lSalaVista);
    }
    // Every scripted answer must have been used.
    EXPECT_TRUE(v.ui.sinRespuestasPendientes());
}

TEST(PantallasSalaEspera, LaTabletArrancaEnElQuiosco)
{
    SalaPantalla v;
    REQUIERE_BD(v.c.bd);
    v.abrir();
    // The tablet start has a kiosk step.
    ASSERT_TRUE(PASOSARRANQUE().bKioskoClinica);
    auto lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* f = qobject_cast<TFormEntradaTabletClinic*>(w);
        ASSERT_NE(f, nullptr);
        // Full screen means the whole screen's geometry, not the available area used by the
        // waiting room.
        EXPECT_TRUE(f->windowState() & Qt::WindowFullScreen);
        // The whole screen, also with no window manager to give it.
        ASSERT_NE(f->screen(), nullptr);
        EXPECT_EQ(f->geometry(), f->screen()->geometry());
        f->oBtnSalir->click();
    });
    // Runs that startup step on the main window, which opens the kiosk.
    PASOSARRANQUE().bKioskoClinica(*v.w);
    EXPECT_TRUE(*lHecho);
}
