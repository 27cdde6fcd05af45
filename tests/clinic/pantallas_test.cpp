// The clinic's screens: each record page opened from the clinic edition's
// menu with the option's letter, the card worked through its controls, the
// calendar in its three modes and its dialogs; pictures of each at 1024x768
// saved next to the test program, with no control cut off.
#include "PantallasClinica.h"
#include "menus/MenusPrueba.h"

#include "app/TAplicacion.h"
#include "clinic/TTextosClinica.h"
#include "clinic/forms/TFormCalendarCitas.h"
#include "clinic/forms/TFormCancelCita.h"
#include "clinic/forms/TFormCompania.h"
#include "clinic/forms/TFormDarCita.h"
#include "clinic/forms/TFormDiagnostico.h"
#include "clinic/forms/TFormPaciente.h"
#include "clinic/forms/TFormPideHora.h"
#include "clinic/forms/TFormProfesional.h"
#include "clinic/forms/TFormScanClinica.h"
#include "clinic/forms/TFormTratamiento.h"
#include "db/TMySQLdataset.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace clinica;


// Opens each of the five record pages for ADMIN and for the restricted user PEPE, and checks each
// page's title, header, table and which options are enabled; only ADMIN's pages are then consulted
// and pictured. Finally, it checks the fields that the patient and diagnosis pages fill outside
// their bound columns.
TEST(PantallasClinica, FichasDesdeElMenuConSuLetra)
{
    VentanaClinica v;
    REQUIERE_BD(v.c.bd);
    // One linked row per table, so every page has a record with code 00001 to consult, and the
    // diagnosis has one appointment for its list. The doubled quote in O''Neill is the SQL escape
    // for the apostrophe.
    v.empresa(QStringLiteral(
        "INSERT INTO compania (codigocomp, nombrecomp, preciocomp, ibancomp) VALUES "
        "('00001', 'Aseguradora del Mediterráneo', 32.5, 'ES9121000418450200051332');"
        "INSERT INTO paciente (codigopac, nombrepac, direccipac, poblacipac, cpostalpac, fechanacimientopac, "
        "codigocomp, nombrecomp, observapac) VALUES ('00001', 'Ana O''Neill García', 'C/ Mayor, 12', 'Valencia', "
        "'46001', '1980-02-29', '00001', 'Aseguradora del Mediterráneo', 'Alergia al látex');"
        "INSERT INTO profesional (codigoprof, nombreprof, claveprof) VALUES ('00001', 'Alba Pérez', '$argon2id$x');"
        "INSERT INTO tratamiento (codigotrat, desctrat, preciotrat, protocolotrat) VALUES "
        "('00001', 'Rehabilitación lumbar', 50, 'Calor, masaje y ejercicios');"
        "INSERT INTO diagnostico (codigodiag, descdiag, codigopac, nombrepac, codigotrat, desctrat, codigocomp, "
        "nombrecomp, preciodiag, isterminado) VALUES ('00001', 'Lumbalgia', '00001', 'Ana O''Neill García', "
        "'00001', 'Rehabilitación lumbar', '00001', 'Aseguradora del Mediterráneo', 32.5, true);"
        "INSERT INTO cita (centro, codigodiag, codigopac, fecha, hora, nombreprof, horallegada) VALUES "
        "('001', '00001', '00001', '2024-05-06', '09:00', 'Alba Pérez', '08:55')"));
    v.c.usuario(QStringLiteral("PEPE"), QStringLiteral("CAJA"));
    // PEPE gets two restrictions. The expectations below tie them to their effects: patients lose
    // both new and modify, and diagnoses lose only new.
    v.c.restringir(QStringLiteral("PEPE"), false, QStringLiteral("B"), QStringLiteral("(1)"), QStringLiteral("C"));
    v.c.restringir(QStringLiteral("PEPE"), false, QStringLiteral("B"), QStringLiteral("(5)"), QStringLiteral("M"));

    // Each case pairs the menu action with the page title, the header label text (leading spaces
    // included) and the table name that the page's dataset must report.
    const struct {
        const char* cAccion;
        const char* cTitulo;
        const char* cCabecera;
        const char* cTabla;
    } aCasos[] = {
        {"FPacientes", "Pacientes", "   Ficha de PACIENTES", "paciente"},
        {"FCompanias", "Compañias", "   Ficha de COMPAÑIAS", "compania"},
        {"FProfesionales", "Profesionales", "   Ficha de PROFESIONALES", "profesional"},
        {"FTratamientos", "Tratamientos", "   Ficha de TRATAMIENTOS", "tratamiento"},
        {"FDiagnosticos", "Diagnosticos", "  Diagnósticos y citas / sesiones", "diagnostico"},
    };
    for (const QString& cUsuario : {QStringLiteral("ADMIN"), QStringLiteral("PEPE")}) {
        v.abrir(cUsuario);
        for (const auto& k : aCasos) {
            // Labels any failure with the user and the action, since the same assertions run ten
            // times.
            SCOPED_TRACE((cUsuario + u' ' + QString::fromLatin1(k.cAccion)).toStdString());
            ASSERT_TRUE(v.w->ejecutar(QString::fromLatin1(k.cAccion)));
            TfrmPadreFicha2* p = v.pagina();
            ASSERT_NE(p, nullptr);
            auto* oPanel = dynamic_cast<TFormFichaClinica*>(p->oPanel);
            ASSERT_NE(oPanel, nullptr);
            EXPECT_EQ(p->cTitleMant(), QString::fromUtf8(k.cTitulo));
            EXPECT_EQ(oPanel->oCabecera->text(), QString::fromUtf8(k.cCabecera));
            EXPECT_EQ(oPanel->oSQL()->cName(), QString::fromLatin1(k.cTabla));
            // PEPE: patients consult only, diagnoses without new records.
            const bool lPepe = cUsuario == u"PEPE";
            const QString cAccion = QString::fromLatin1(k.cAccion);
            // New is off for PEPE on patients and diagnoses. For ADMIN, and for every other page,
            // it must be on.
            EXPECT_EQ(p->opcion(OPC_NUEVA)->isEnabled(),
                      !(lPepe && (cAccion == u"FPacientes" || cAccion == u"FDiagnosticos")));
            EXPECT_EQ(p->opcion(OPC_MODIFICAR)->isEnabled(), !(lPepe && cAccion == u"FPacientes"));
            // PEPE's pass stops at the permission checks. Only ADMIN's pages are consulted and
            // saved as pictures, so each picture is written once.
            if (cUsuario != u"ADMIN")
                continue;
            // The record in consultation, as the user sees it.
            ASSERT_TRUE(oPanel->oSQL()->GoTop());
            ASSERT_TRUE(p->ConsultaId(oPanel->oSQL()->Recno()));
            // Lets pending events run before the code field is read and the page is checked for
            // cut-off controls and pictured.
            QApplication::processEvents();
            EXPECT_EQ(oPanel->oCodigo->text().trimmed(), QStringLiteral("00001"));
            sinRecortes(p);
            guardarPantalla(v.w.get(), QStringLiteral("clinica_") + QString::fromLatin1(k.cTabla));
        }
    }
    // What the consulted records show beyond their bound fields.
    v.abrir();
    ASSERT_TRUE(v.w->ejecutar(QStringLiteral("FPacientes")));
    auto* oPac = dynamic_cast<TFormPaciente*>(v.pagina()->oPanel);
    ASSERT_TRUE(oPac->oSQL()->GoTop());
    v.pagina()->ConsultaId(oPac->oSQL()->Recno());
    // The expected age comes from the same calculaEdad call rather than a literal number. The
    // assertion then follows whatever date the age is measured from, including the 29 February
    // birth date.
    const int nEdad = TMantFichaClinica::calculaEdad(QDate(1980, 2, 29));
    EXPECT_EQ(oPac->oEdad->text(), QString::number(nEdad));
    // The company combo shows the insurer's name stored on the patient row.
    EXPECT_EQ(oPac->oCompania->currentText(), QStringLiteral("Aseguradora del Mediterráneo"));
    EXPECT_EQ(oPac->findChild<QPlainTextEdit*>(QStringLiteral("memo_observapac"))->toPlainText(),
              QStringLiteral("Alergia al látex"));
    ASSERT_TRUE(v.w->ejecutar(QStringLiteral("FDiagnosticos")));
    auto* oDiag = dynamic_cast<TFormDiagnostico*>(v.pagina()->oPanel);
    ASSERT_TRUE(oDiag->oSQL()->GoTop());
    v.pagina()->ConsultaId(oDiag->oSQL()->Recno());
    EXPECT_EQ(oDiag->oBrwCitas->nLen(), 1);
    // The finalised control is visible because the inserted diagnosis has isterminado set to true.
    EXPECT_TRUE(oDiag->oFinalizado->isVisible());
    // A blank record empties the appointments.
    v.pagina()->OpcionVolver();
    EXPECT_EQ(oDiag->oBrwCitas->nLen(), 0);
    // No message of any kind may have been shown during the whole run.
    EXPECT_TRUE(v.ui.textos().isEmpty()) << v.ui.textos().join(u'|').toStdString();
}

// Adds a patient through the page's own keys and controls: an invalid account, an insurer chosen
// by name, a birth date and a two-line memo. The save must skip the code that another terminal
// took in the meantime.
TEST(PantallasClinica, AltaDeUnPacienteDesdeSuFicha)
{
    VentanaClinica v;
    REQUIERE_BD(v.c.bd);
    // Two patients already exist, so the first new code offered is 00003.
    v.empresa(QStringLiteral("INSERT INTO compania (codigocomp, nombrecomp, preciocomp) VALUES "
                             "('00001', 'ASISA', 30), ('00002', 'DKV', 28); "
                             "INSERT INTO paciente (codigopac, nombrepac) VALUES ('00001', 'Luis'), ('00002', 'Marta')"));
    v.abrir();
    ASSERT_TRUE(v.w->ejecutar(QStringLiteral("FPacientes")));
    TfrmPadreFicha2* p = v.pagina();
    auto* f = dynamic_cast<TFormPaciente*>(p->oPanel);
    ASSERT_NE(f, nullptr);
    // N starts a new record, which must switch the page into editing with the next free code in a
    // disabled field.
    TECLA(p, Qt::Key_N);
    ASSERT_TRUE(p->lEditando());
    EXPECT_EQ(f->oCodigo->text().trimmed(), QStringLiteral("00003"));
    EXPECT_FALSE(f->oCodigo->isEnabled());
    f->findChild<TEdit*>(QStringLiteral("PACIENTE_nombrepac"))->setText(QStringLiteral("Ana O'Neill"));
    // A wrong account: its message once, and the focus stays.
    f->oIban->setText(QStringLiteral("21000418460200051332"));
    // The signal is emitted by hand because setText alone does not emit editingFinished, which is
    // where the account is checked.
    emit f->oIban->editingFinished();
    // Exactly one message must be seen. Its text joins the account-error and check-digit messages
    // with CRLF, then adds the digits given in the expectation.
    ASSERT_EQ(v.ui.vistos().size(), 1u);
    EXPECT_EQ(v.ui.vistos().back().texto, MSG_CUENTA_ERRONEA + CRLF + MSG_DIGITO_CONTROL + QStringLiteral("45"));
    // Saving with it is refused without a second message.
    v.ui.responder(true);
    TECLA(p, Qt::Key_F10);
    EXPECT_TRUE(p->lEditando());
    // Two messages in all: the account error from before and the save question. The invalid
    // account blocks the save without repeating its message, and editing continues.
    EXPECT_EQ(v.ui.vistos().size(), 2u); // the question to save only
    f->oIban->setText(QStringLiteral("ES9121000418450200051332"));
    emit f->oIban->editingFinished();
    // A valid account after editingFinished adds no message, so the count stays at two.
    EXPECT_EQ(v.ui.vistos().size(), 2u);
    // The insurer by its name; the age from the birth date.
    ASSERT_TRUE(f->oCompania->Change(f->oCompania->findText(QStringLiteral("DKV")) + 1));
    // Choosing DKV fills the company code with its code, 00002.
    EXPECT_EQ(f->oCodigoComp->text().trimmed(), QStringLiteral("00002"));
    f->oNacimiento->setFecha(QDate(2000, 2, 29));
    emit f->oNacimiento->editingFinished();
    EXPECT_EQ(f->oEdad->text(), QString::number(TMantFichaClinica::calculaEdad(QDate(2000, 2, 29))));
    f->findChild<QPlainTextEdit*>(QStringLiteral("memo_observapac"))->setPlainText(QStringLiteral("Línea 1\nLínea 2"));
    // Another terminal takes 00003 meanwhile.
    v.empresa(QStringLiteral("INSERT INTO paciente (codigopac, nombrepac) VALUES ('00003', 'De otro terminal')"));
    v.ui.responder(true);
    TECLA(p, Qt::Key_F10);
    // Reads the saved row back as one bar-joined string. The expectation then covers code,
    // company, account, birth date and memo in a single comparison.
    const QStringList aFila = v.c.bd
                                  .valor(QStringLiteral(
                                      "SELECT codigopac || '|' || codigocomp || '|' || nombrecomp || '|' || ibanpac || "
                                      "'|' || fechanacimientopac || '|' || observapac FROM empresa_empresa.paciente "
                                      "WHERE nombrepac = 'Ana O''Neill'"))
                                  .split(u'|');
    // The saved code is 00004, the first free one after the other terminal's 00003.
    EXPECT_EQ(aFila, (QStringList{"00004", "00002", "DKV", "ES9121000418450200051332", "2000-02-29",
                                  QStringLiteral("Línea 1\nLínea 2")}));
    // The next record starts at once with the next code, its memo empty.
    EXPECT_TRUE(p->lEditando());
    // After the save a new record opens at once with 00005. Its memo and age are cleared and not
    // carried over from the record just saved.
    EXPECT_EQ(f->oCodigo->text().trimmed(), QStringLiteral("00005"));
    EXPECT_TRUE(f->findChild<QPlainTextEdit*>(QStringLiteral("memo_observapac"))->toPlainText().isEmpty());
    EXPECT_TRUE(f->oEdad->text().isEmpty());
    // Every queued answer must have been used, one for each F10.
    EXPECT_TRUE(v.ui.sinRespuestasPendientes());
}

// The professional's PIN is masked, enabled only while editing, and must be non-empty and numeric.
// It is stored as a hash that never appears in any field. Modifying with the PIN left empty keeps
// the stored hash.
TEST(PantallasClinica, ElPinDelProfesionalNuncaSeMuestra)
{
    VentanaClinica v;
    REQUIERE_BD(v.c.bd);
    v.abrir();
    ASSERT_TRUE(v.w->ejecutar(QStringLiteral("FProfesionales")));
    TfrmPadreFicha2* p = v.pagina();
    auto* f = dynamic_cast<TFormProfesional*>(p->oPanel);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->oPin->echoMode(), QLineEdit::Password);
    // Outside editing the PIN field is disabled, and N enables it.
    EXPECT_FALSE(f->oPin->isEnabled());
    TECLA(p, Qt::Key_N);
    EXPECT_TRUE(f->oPin->isEnabled());
    f->findChild<TEdit*>(QStringLiteral("PROFESIONAL_nombreprof"))->setText(QStringLiteral("Alba Pérez"));
    // Leaving the PIN empty: asked for, focus kept.
    EXPECT_FALSE(f->salirPin());
    EXPECT_EQ(v.ui.vistos().back().texto, MSG_PIN_VACIO);
    // Only digits, at most 8.
    f->oPin->setFocus();
    // The letters are dropped and the digits are cut at eight: 12ab345678901 becomes 12345678.
    TECLEAR(f->oPin, QStringLiteral("12ab345678901"));
    EXPECT_EQ(f->oPin->text(), QStringLiteral("12345678"));
    EXPECT_TRUE(f->salirPin());
    v.ui.responder(true);
    TECLA(p, Qt::Key_F10);
    // The stored value is read back and must start with the argon2id prefix, not the digits typed.
    const QString cHash = v.c.bd.valor(QStringLiteral("SELECT claveprof FROM empresa_empresa.profesional"));
    EXPECT_TRUE(cHash.startsWith(QStringLiteral("$argon2id$")));
    // A new record follows: the PIN field is empty again.
    EXPECT_TRUE(f->oPin->text().isEmpty());
    // A new record follows the save. Esc on it, untouched, leaves without a question, so no answer
    // is queued for it.
    TECLA(p, Qt::Key_Escape); // untouched: left without a question
    // Consulting and modifying: nothing of the PIN shows; an empty field keeps it.
    ASSERT_TRUE(f->oSQL()->GoTop());
    p->ConsultaId(f->oSQL()->Recno());
    EXPECT_TRUE(f->oPin->text().isEmpty());
    // No line edit on the consulted page may show any part of the stored hash.
    for (QLineEdit* e : f->findChildren<QLineEdit*>())
        EXPECT_FALSE(e->text().contains(QStringLiteral("argon"))) << e->objectName().toStdString();
    TECLA(p, Qt::Key_M);
    // While modifying, the empty PIN shows the placeholder, and salirPin accepts it as is.
    EXPECT_EQ(f->oPin->placeholderText(), QStringLiteral("(sin cambiar)"));
    EXPECT_TRUE(f->salirPin());
    v.ui.responder(true);
    TECLA(p, Qt::Key_F10);
    // Saving with the empty PIN must leave the stored hash exactly as it was after the first save.
    EXPECT_EQ(v.c.bd.valor(QStringLiteral("SELECT claveprof FROM empresa_empresa.profesional")), cHash);
    EXPECT_TRUE(v.ui.sinRespuestasPendientes());
}

namespace {

// Shared agenda for the calendar tests. It holds two professionals, two patients and two
// diagnoses. There are three appointments on 6 May 2024: one with arrival and entry times, one
// with no professional, and one cancelled. A fourth appointment falls on 20 May.
struct AgendaPantalla : VentanaClinica {
    AgendaPantalla()
    {
        // With no database the constructor does nothing more, so REQUIERE_BD in each test decides
        // whether to run.
        if (!c.bd.ok())
            return;
        // Fixes the clock at 09:12 on 6 May 2024, so "today" is the day with three appointments
        // and the calendar opens on May 2024.
        TReloj::fijar(QDateTime(QDate(2024, 5, 6), QTime(9, 12)));
        empresa(QStringLiteral(
            "INSERT INTO profesional (codigoprof, nombreprof) VALUES ('00001', 'Alba Pérez'), ('00002', 'Bruno Ruiz');"
            "INSERT INTO paciente (codigopac, nombrepac) VALUES ('00001', 'Ana O''Neill'), ('00002', 'Luis');"
            "INSERT INTO diagnostico (codigodiag, descdiag, codigopac, nombrepac, preciodiag) VALUES "
            "('00001', 'Lumbalgia', '00001', 'Ana O''Neill', 40), ('00002', 'Cervicalgia', '00002', 'Luis', 35);"
            "INSERT INTO cita (centro, codigodiag, descdiag, codigopac, nombrepac, fecha, hora, codigoprof, nombreprof, "
            "isanulada, horallegada, horaentrada, horasalida) VALUES "
            "('001', '00001', 'Lumbalgia', '00001', 'Ana O''Neill', '2024-05-06', '09:00', '00001', 'Alba Pérez', false, '08:58', '09:02', ''),"
            "('001', '00002', 'Cervicalgia', '00002', 'Luis', '2024-05-06', '09:15', '', '', false, '', '', ''),"
            "('001', '00002', 'Cervicalgia', '00002', 'Luis', '2024-05-06', '09:30', '00002', 'Bruno Ruiz', true, '', '', ''),"
            "('001', '00001', 'Lumbalgia', '00001', 'Ana O''Neill', '2024-05-20', '10:10', '00001', 'Alba Pérez', false, '', '', '')"));
    }
};

} // namespace

// Builds the calendar in each of its three modes and checks its title, mode buttons, common
// buttons, month grid and the day's list, then pictures it. The plain calendar is also driven
// through a day click, the professional filter, a month change and full screen.
TEST(PantallasClinica, CalendarioEnSusTresModos)
{
    AgendaPantalla v;
    REQUIERE_BD(v.c.bd);
    // For each mode: the type, the diagnosis code passed in (empty outside the appointment mode),
    // the expected title, the mode's buttons in order and the picture name.
    const struct {
        int nTipo;
        const char* cDiag;
        const char* cTitulo;
        QStringList aBotones;
        const char* cFoto;
    } aCasos[] = {
        {TCalendarCitas::CALENDARIO, "", "  Calendario de Citas", {"Cancelar Cita"}, "clinica_calendario"},
        {TCalendarCitas::ALTACITA, "00001", "  Calendario de Citas - [ 00001 - Lumbalgia ]",
         {"Dar Cita", "Eliminar Cita"}, "clinica_calendario_alta"},
        {TCalendarCitas::RECEPCION, "", "  Calendario de Citas - [ Recepción de pacientes ]",
         {"Llegada", "Anula Llegada"}, "clinica_calendario_recepcion"},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cFoto);
        TFormCalendarCitas f(v.c.p.oMySQL.get(), k.nTipo, QString::fromLatin1(k.cDiag));
        f.show();
        f.resize(f.nOrgWidth, f.nOrgHeight); // its design size, as on a 1024x768 screen
        QApplication::processEvents();
        EXPECT_EQ(f.oTitulo->text(), QString::fromUtf8(k.cTitulo));
        QStringList aBotones;
        for (QPushButton* b : f.aBotonesModo)
            aBotones << b->text();
        EXPECT_EQ(aBotones, k.aBotones);
        for (const char* c : {"Salir", "Hoy", "Pant Completa", "Imprimir"})
            EXPECT_NE(f.boton(QString::fromLatin1(c)), nullptr) << c;
        // Column 6 is headed Domingo, so the grid's weeks run from Monday to Sunday.
        EXPECT_EQ(f.oBrw->horizontalHeader()->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Domingo"));
        EXPECT_EQ(f.oBrw->nLen(), 6);
        EXPECT_EQ(f.oMes->currentText(), QStringLiteral("Mayo"));
        EXPECT_EQ(f.oAnio->currentText(), QStringLiteral("2024"));
        EXPECT_EQ(f.oDia->text(), QStringLiteral("lunes  6 de mayo del 2.024"));
        // All three of 6 May's appointments are listed, the cancelled one included.
        EXPECT_EQ(f.oBrwCitasDia->nLen(), 3);
        sinRecortes(&f);
        guardarPantalla(&f, QString::fromLatin1(k.cFoto));
        if (k.nTipo != TCalendarCitas::CALENDARIO)
            continue;
        // A click on the 20th shows its appointment; the professional filter and "Hoy".
        const QModelIndex i = f.oBrw->model()->index(3, 0);
        CLIC(f.oBrw->viewport(), f.oBrw->visualRect(i).center());
        EXPECT_EQ(f.oCal.diaSeleccionado(), QDate(2024, 5, 20));
        // The 20th has one appointment. Hoy then returns to the fixed day and its three
        // appointments.
        EXPECT_EQ(f.oBrwCitasDia->nLen(), 1);
        f.oBtnHoy->click();
        EXPECT_EQ(f.oBrwCitasDia->nLen(), 3);
        ASSERT_TRUE(f.oProfesional->Change(f.oProfesional->findText(QStringLiteral("00001 Alba Pérez")) + 1));
        // Filtering by Alba Pérez leaves only the 09:00 appointment.
        EXPECT_EQ(f.oBrwCitasDia->nLen(), 1);
        ASSERT_TRUE(f.oProfesional->Change(1));
        f.oSoloProf->setChecked(true);
        // With the first professional entry selected and the solo-professional box checked, two of
        // the day's three appointments remain.
        EXPECT_EQ(f.oBrwCitasDia->nLen(), 2);
        f.oSoloProf->setChecked(false);
        // A month change rebuilds the grid with nothing selected.
        ASSERT_TRUE(f.oMes->Change(6));
        EXPECT_EQ(f.oCal.mes, 6);
        EXPECT_EQ(f.oBrwCitasDia->nLen(), 0);
        EXPECT_TRUE(f.oDia->text().isEmpty());
        f.oBtnHoy->click();
        // Full screen: the day list takes the whole width.
        const int nAncho = f.oBrwCitasDia->width();
        f.oBtnPantalla->click();
        EXPECT_FALSE(f.oBrw->isVisible());
        // In full screen the grid hides and the list grows past one and a half times its width.
        // The second click restores it to within one pixel.
        EXPECT_GT(f.oBrwCitasDia->width(), nAncho * 3 / 2);
        sinRecortes(&f);
        guardarPantalla(&f, QStringLiteral("clinica_calendario_completa"));
        f.oBtnPantalla->click();
        EXPECT_TRUE(f.oBrw->isVisible());
        EXPECT_NEAR(f.oBrwCitasDia->width(), nAncho, 1);
    }
    // No message may have been shown in any mode.
    EXPECT_TRUE(v.ui.textos().isEmpty()) << v.ui.textos().join(u'|').toStdString();
}

// Runs the appointment, cancellation and time dialogs on a given map and checks what each writes
// back. Each dialog is handled by a callback that runs while it is open.
TEST(PantallasClinica, DialogosDelCalendario)
{
    AgendaPantalla v;
    REQUIERE_BD(v.c.bd);
    // The appointment: its texts, and the time as the spin boxes leave it.
    QVariantMap d{{"titulo", TITULO_DAR_CITA},
                  {"paciente", "00001 - Ana O'Neill"},
                  {"diagnostico", "Diagnóstico: 00001 - Lumbalgia"},
                  {"tratamiento", "Tratamiento: 00001 - Rehabilitación lumbar y cervical"},
                  {"compania", "Compañía: Aseguradora del Mediterráneo"},
                  {"trafico", TXT_UNIDAD_TRAFICO},
                  {"precio", "Precio de la consulta: 40.00"},
                  {"hora", 9},
                  {"minuto", 0}};
    // The callback runs when the modal dialog opens. The returned flag is read after ejecutar
    // returns to prove that the callback ran at all.
    auto lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* f = qobject_cast<TFormDarCita*>(w);
        ASSERT_NE(f, nullptr);
        // The spin boxes start at the map's hora 9 and minuto 0.
        EXPECT_EQ(f->oHora->value(), 9);
        EXPECT_EQ(f->oMinuto->value(), 0);
        f->oMinuto->stepDown(); // wraps round to 59
        f->oHora->stepUp();
        QStringList aTextos;
        for (QLabel* l : f->findChildren<QLabel*>())
            aTextos << l->text();
        EXPECT_TRUE(aTextos.contains(TXT_UNIDAD_TRAFICO));
        EXPECT_TRUE(aTextos.contains(TXT_HORA_CITA));
        sinRecortes(f);
        guardarPantalla(f, QStringLiteral("clinica_dar_cita"));
        f->accept();
    });
    EXPECT_EQ(TFormDarCita::ejecutar(d), IDOK);
    EXPECT_TRUE(*lHecho);
    // ejecutar writes the spin boxes back into the map. Minute 0 stepped down gives 59 without
    // lowering the hour, and hour 9 stepped up gives 10.
    EXPECT_EQ(d.value("hora").toInt(), 10);
    EXPECT_EQ(d.value("minuto").toInt(), 59);

    // The cancellation's reason, at most 40 characters.
    QVariantMap dc{{"titulo", TITULO_CANCELAR_CITA.arg("001", "06/05/2024").arg(123)},
                   {"paciente", "00001 - Ana O'Neill"},
                   {"diagnostico", "Diagnóstico: 00001 - Lumbalgia"},
                   {"hora", "09:00"}};
    lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* f = qobject_cast<TFormCancelCita*>(w);
        ASSERT_NE(f, nullptr);
        f->oMotivo->setFocus();
        TECLEAR(f->oMotivo, QStringLiteral("No puede venir, llamará mañana para darle otra cita"));
        sinRecortes(f);
        guardarPantalla(f, QStringLiteral("clinica_cancelar_cita"));
        f->accept();
    });
    EXPECT_EQ(TFormCancelCita::ejecutar(dc), IDOK);
    EXPECT_TRUE(*lHecho);
    // The typed reason is cut to its first 40 characters, so it ends at "darl".
    EXPECT_EQ(dc.value("motivo").toString(), QStringLiteral("No puede venir, llamará mañana para darl"));

    // The time: hours wrap round too; Esc changes nothing.
    QVariantMap dh{{"titulo", TITULO_PIDE_HORA}, {"cabecera", TXT_HORA_LLEGADA}, {"hora", 23}, {"minuto", 75}};
    lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* f = qobject_cast<TFormPideHora*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), TITULO_PIDE_HORA);
        EXPECT_EQ(f->oCabecera->text(), TXT_HORA_LLEGADA);
        EXPECT_EQ(f->oMinuto->value(), 0); // out of range
        f->oHora->stepUp();
        sinRecortes(f);
        guardarPantalla(f, QStringLiteral("clinica_pide_hora"));
        f->accept();
    });
    EXPECT_EQ(TFormPideHora::ejecutar(dh), IDOK);
    EXPECT_TRUE(*lHecho);
    // Hour 23 stepped up wraps to 0.
    EXPECT_EQ(dh.value("hora").toInt(), 0);
    // Esc cancels the dialog. The map's hora, set to 7 just before, must then come back unchanged.
    lHecho = ALABRIRMODAL([](QWidget* w) { TECLA(w, Qt::Key_Escape); });
    dh["hora"] = 7;
    EXPECT_EQ(TFormPideHora::ejecutar(dh), IDCANCEL);
    EXPECT_EQ(dh.value("hora").toInt(), 7);
}

// Searches patients by the start of the name and chooses the second match. It then checks what the
// search dialog returns: the chosen code, the matching ids, the chosen position and its id, and
// the rows.
TEST(PantallasClinica, BusquedaDePacientes)
{
    AgendaPantalla v;
    REQUIERE_BD(v.c.bd);
    // Adds two patients. Together with the agenda's two, two of the four names begin with "Ana".
    v.empresa(QStringLiteral("INSERT INTO paciente (codigopac, nombrepac, tfno1pac) VALUES "
                             "('00003', 'Ana Belén Ruiz', '600111222'), ('00004', 'Carmen', '600333444')"));
    QVariantMap d;
    auto lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* f = qobject_cast<TFormScanClinica*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Buscar PACIENTE"));
        QStringList aCabeceras;
        for (const TColumnaBrowse& c : f->oBrowse->aCols())
            if (c.lVisible)
                aCabeceras << c.cHeader;
        EXPECT_EQ(aCabeceras, (QStringList{"Código", "Nombre del Paciente", "Dirección", "Teléfono", "Compañia"}));
        // "Nombre:" begins with what was typed, in name order.
        ASSERT_EQ(f->aEditsFiltro.size(), 2);
        // Lower-case "ana" still finds both Ana names. In name order "Ana Belén Ruiz" comes before
        // "Ana O'Neill".
        f->aEditsFiltro.at(1)->setText(QStringLiteral("ana"));
        f->oBtnBusca->click();
        ASSERT_EQ(f->oBrowse->nLen(), 2);
        EXPECT_EQ(f->oBrowse->valorCelda(0, 2).toString().trimmed(), QStringLiteral("Ana Belén Ruiz"));
        // GoTo(2) picks the second row, Ana O'Neill with code 00001. That is why codigo is 00001,
        // indice is 2, and id equals the second of the two ids.
        f->oBrowse->GoTo(2);
        f->resize(ANCHOESTANDAR, ALTOESTANDAR); // as on a 1024x768 screen
        sinRecortes(f);
        guardarPantalla(f, QStringLiteral("clinica_buscar_paciente"));
        f->accept();
    });
    // The scan definition for patients must exist before the form is built from it.
    const TDefScan* oDef = DEFSCANCLINICA(QStringLiteral("TFormScanPaciente"));
    ASSERT_NE(oDef, nullptr);
    TFormScanPaciente f(v.c.p.oMySQL.get());
    EXPECT_EQ(f.ejecutar(d), IDOK);
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(d.value("codigo").toString(), QStringLiteral("00001"));
    EXPECT_EQ(d.value("ids").toList().size(), 2);
    EXPECT_EQ(d.value("indice").toInt(), 2);
    EXPECT_EQ(d.value("id").toLongLong(), d.value("ids").toList().at(1).toLongLong());
    EXPECT_EQ(d.value("filas").toList().size(), 2);
}

// Opens the calendar and reception actions from the menu for ADMIN and for PEPE. For each it reads
// the title and whether one named button is enabled, then leaves with Salir so the menu action can
// return.
TEST(PantallasClinica, CalendarioYRecepcionDesdeElMenuConSuLetra)
{
    AgendaPantalla v;
    REQUIERE_BD(v.c.bd);
    v.c.usuario(QStringLiteral("PEPE"), QStringLiteral("CAJA"));
    // PEPE's restriction must disable Cancelar Cita in the calendar while leaving Llegada enabled
    // in reception, per the cases below.
    v.c.restringir(QStringLiteral("PEPE"), false, QStringLiteral("B"), QStringLiteral("(6)"), QStringLiteral("C"));
    const struct {
        const char* cUsuario;
        const char* cAccion;
        const char* cTitulo;
        const char* cBoton;
        bool lActivo;
    } aCasos[] = {
        {"ADMIN", "FCalendarCitas", "  Calendario de Citas", "Cancelar Cita", true},
        {"PEPE", "FCalendarCitas", "  Calendario de Citas", "Cancelar Cita", false},
        {"PEPE", "FLlegadaPac", "  Calendario de Citas - [ Recepción de pacientes ]", "Llegada", true},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE((QString::fromLatin1(k.cUsuario) + u' ' + QString::fromLatin1(k.cAccion)).toStdString());
        v.abrir(QString::fromLatin1(k.cUsuario));
        QString cTitulo;
        // Starts as the opposite of the expected state. If the named button is missing, the
        // assertion below then fails.
        bool lActivo = !k.lActivo;
        auto lHecho = ALABRIRMODAL([&](QWidget* w) {
            auto* f = qobject_cast<TFormCalendarCitas*>(w);
            ASSERT_NE(f, nullptr);
            cTitulo = f->oTitulo->text();
            if (QPushButton* b = f->boton(QString::fromLatin1(k.cBoton)))
                lActivo = b->isEnabled();
            // Salir closes the modal calendar, which lets ejecutar return and the values read
            // inside be checked.
            f->oBtnSalir->click();
        });
        EXPECT_TRUE(v.w->ejecutar(QString::fromLatin1(k.cAccion)));
        EXPECT_TRUE(*lHecho);
        EXPECT_EQ(cTitulo, QString::fromUtf8(k.cTitulo));
        EXPECT_EQ(lActivo, k.lActivo);
    }
    // No message may have been shown for any user or action.
    EXPECT_TRUE(v.ui.textos().isEmpty()) << v.ui.textos().join(u'|').toStdString();
}
