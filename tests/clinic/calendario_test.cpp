// The appointment calendar: the month's layout against Python's calendar
// module, the time bands, and each mode's actions against the real server.
#include "ClinicaPrueba.h"

#include "clinic/TCalendarCitas.h"
#include "clinic/TTextosClinica.h"
#include "reports/TBackendInformes.h"
#include "reports/TEntornoInformes.h"
#include "shell/TcheckIntall.h"

#include <QFile>
#include <QTemporaryDir>
#include "RutasPrueba.h"

using namespace clinica;

TEST(CalendarioCitas, MesesComoLosDelModuloCalendarDePython)
{
    // Runs python3 over every month from 2018 to 2040 and prints one line per month: the year, the
    // month, then calendar.monthcalendar's weeks joined by ';' and their days by ','.
    // monthcalendar puts Monday first and writes 0 for cells outside the month, so each line is
    // the expected grid of one month.
    const QString cSalida = PYTHON(QStringLiteral(
        "import calendar\n"
        "for a in range(2018, 2041):\n"
        "    for m in range(1, 13):\n"
        "        print(a, m, ';'.join(','.join(str(d) for d in s) for s in calendar.monthcalendar(a, m)))\n"));
    const QStringList aLineas = cSalida.split(u'\n', Qt::SkipEmptyParts);
    // 23 years times 12 months gives 276 lines. Any other count means the interpreter failed or
    // printed something else, and the loop below would then check nothing.
    ASSERT_EQ(aLineas.size(), 23 * 12) << "python3 no responde";
    for (const QString& cLinea : aLineas) {
        const QStringList a = cLinea.split(u' ');
        const int nAnio = a.at(0).toInt(), nMes = a.at(1).toInt();
        SCOPED_TRACE(cLinea.toStdString());
        // diasMes takes the month before the year, the reverse order of the Python call.
        const QList<QList<int>> aDias = TCalendarCitas::diasMes(nMes, nAnio);
        // The grid always has six rows, whatever the shape of the month.
        ASSERT_EQ(aDias.size(), 6);
        const QStringList aSemanas = a.at(2).split(u';');
        for (int f = 0; f < 6; ++f) {
            // monthcalendar gives four to six weeks, and a week it lacks is read as seven zeros,
            // so a short month must end in blank rows here. For example, February 2021 begins on a
            // Monday and fills exactly four weeks, so rows 5 and 6 must be all zeros.
            const QStringList s = aSemanas.value(f, QStringLiteral("0,0,0,0,0,0,0")).split(u',');
            for (int d = 0; d < 7; ++d)
                EXPECT_EQ(aDias.at(f).at(d), s.at(d).toInt()) << f << "," << d;
        }
    }
    // The two shapes that are easy to get wrong.
    EXPECT_EQ(TCalendarCitas::diasMes(9, 2019).at(0).at(6), 1);  // starts on a Sunday
    // 1 March 2025 falls on a Saturday, column 5, and the 2nd takes column 6. Days 3 to 30 then
    // fill rows 2 to 5, and the 31st spills into column 0 of the sixth row.
    EXPECT_EQ(TCalendarCitas::diasMes(3, 2025).at(5).at(0), 31); // 31 days from a Saturday: row 6
}

TEST(CalendarioCitas, TramosHorarios)
{
    // These are the two band colours the expectations use. B is passed first and is the colour of
    // the first band.
    const unsigned B = RGBCLINICA(255, 255, 255), G = RGBCLINICA(192, 192, 192);
    struct Caso {
        QStringList aHoras;
        // Each expected pair gives, for one input time in order, the 1-based position inside its
        // band and that band's colour.
        QList<QPair<int, unsigned>> aEsperado; // position in the band, colour
    };
    // With 29 as the second argument, the cases show the rule: times of one hour up to minute 29
    // share a band, and minute 30 opens a new one. Each new band flips the colour once and
    // restarts the position at 1, however many bands lie between (08:45 then 11:05 gives B1, G1).
    // For example, 09:30, 09:59, 10:00 give B1, B2, then G1. Equal times stay in one band as 1, 2,
    // 3, and an empty list gives no rows.
    const QList<Caso> aCasos{
        {{"09:00", "09:15", "09:30", "10:10"}, {{1, B}, {2, B}, {1, G}, {1, B}}},
        {{"09:29", "09:30"}, {{1, B}, {1, G}}},
        {{"09:30", "09:59", "10:00", "10:29", "10:30"}, {{1, B}, {2, B}, {1, G}, {2, G}, {1, B}}},
        {{"12:00", "12:00", "12:00"}, {{1, B}, {2, B}, {3, B}}},
        {{"08:45", "11:05"}, {{1, B}, {1, G}}},
        {{}, {}},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.aHoras.join(u' ').toStdString());
        const QList<TFilaHorario> a = TCalendarCitas::setNumYcolorFILAcita(k.aHoras, 29, B, G);
        ASSERT_EQ(a.size(), k.aEsperado.size());
        for (int i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a.at(i).nPos, k.aEsperado.at(i).first) << i;
            EXPECT_EQ(a.at(i).nColor, k.aEsperado.at(i).second) << i;
            // nFila is the row's 1-based place in the whole result, while nPos restarts in each
            // band.
            EXPECT_EQ(a.at(i).nFila, i + 1);
        }
    }
}

namespace {

// A clinic with two professionals, two diagnoses and appointments in May 2024.
struct Agenda : ClinicaPrueba {
    // Ids of the appointments the tests select by, filled as they are inserted. They stay 0 when
    // no database is available.
    long long nAna0900 = 0, nAna0930 = 0, nLuis1000 = 0, nBorrado = 0, nOtroCentro = 0;
    Agenda()
    {
        // Without a database the fixture builds nothing. Each test checks REQUIERE_BD right after
        // constructing it and stops there.
        if (!bd.ok())
            return;
        // Fixing the clock at 09:12 on Monday 6 May 2024 makes several values predictable: the
        // calendar's opening day, the registration date of given appointments, the cancellation
        // date and the default arrival hour.
        TReloj::fijar(QDateTime(QDate(2024, 5, 6), QTime(9, 12)));
        compania(QStringLiteral("00001"), QStringLiteral("ASISA"), QStringLiteral("30"));
        paciente(QStringLiteral("00001"), QStringLiteral("Ana O'Neill"), QStringLiteral("00001"));
        paciente(QStringLiteral("00002"), QStringLiteral("Luis"));
        tratamiento(QStringLiteral("00001"), QStringLiteral("Rehabilitación"), QStringLiteral("50"));
        profesional(QStringLiteral("00001"), QStringLiteral("Alba Pérez"));
        profesional(QStringLiteral("00002"), QStringLiteral("Bruno Ruiz"));
        // Diagnosis 00001 belongs to the insured patient and carries the trailing true flag, which
        // a given appointment later shows as isunidadtrafico = 1. Diagnoses 00002 and 00003 belong
        // to Luis, who has no insurer.
        diagnostico(QStringLiteral("00001"), QStringLiteral("Lumbalgia"), QStringLiteral("00001"),
                    QStringLiteral("00001"), QStringLiteral("30"), true);
        diagnostico(QStringLiteral("00002"), QStringLiteral("Cervicalgia"), QStringLiteral("00002"),
                    QStringLiteral("00001"), QStringLiteral("50"));
        diagnostico(QStringLiteral("00003"), QStringLiteral("Esguince"), QStringLiteral("00002"),
                    QStringLiteral("00001"), QStringLiteral("50"));
        const QDate d(2024, 5, 6);
        nAna0900 = cita(QStringLiteral("00001"), d, QStringLiteral("09:00"), QStringLiteral("00001"));
        // Besides its time, this one has centre 001 and two more times, 09:25 and 09:35. The
        // reception test shows that its arrival then cannot be undone, and the diagnosis test
        // treats it as already received.
        nAna0930 = cita(QStringLiteral("00001"), d, QStringLiteral("09:30"), QStringLiteral("00001"), QStringLiteral("001"),
                        QStringLiteral("09:25"), QStringLiteral("09:35"));
        // It has no professional and centre 001, and the trailing true makes it cancelled, as row
        // 2 of the day's list shows.
        nLuis1000 = cita(QStringLiteral("00002"), d, QStringLiteral("10:00"), QString(), QStringLiteral("001"), {}, {}, {},
                         true);
        // Its diagnosis is deleted: the appointment stays in the counts and the list.
        nBorrado = cita(QStringLiteral("00003"), d, QStringLiteral("11:00"), QStringLiteral("00002"));
        // Raw SQL removes the diagnosis row but leaves its appointment, whose own columns still
        // name the patient.
        sql(QStringLiteral("DELETE FROM diagnostico WHERE codigodiag = '00003'"));
        // This one is on the same day but in centre 002, so it must never show or count in centre
        // 001's views.
        nOtroCentro = cita(QStringLiteral("00002"), d, QStringLiteral("12:00"), {}, QStringLiteral("002"));
        // These two sit on either side of the month's end. The 31 May one counts in May, and the 1
        // June one must not.
        cita(QStringLiteral("00002"), QDate(2024, 5, 31), QStringLiteral("16:00"));
        cita(QStringLiteral("00002"), QDate(2024, 6, 1), QStringLiteral("16:00"));
    }
    // The calendar of a mode, on 6 May 2024.
    std::unique_ptr<TCalendarCitas> calendario(int nTipo, const QString& cDiag = QString(),
                                               const QString& cPermiso = QString())
    {
        // Tests read the month, the selected day and that day's list right after Create, so every
        // calendar is built through here.
        auto k = std::make_unique<TCalendarCitas>(con(), nTipo, cDiag, cPermiso);
        k->Create();
        return k;
    }
    // Collects the id column of the selected day's list in row order, so the list can be compared
    // with the fixture's ids.
    static QList<long long> ids(const TCalendarCitas& k)
    {
        QList<long long> a;
        for (int i = 0; i < k.oCitasDia.nFilas(); ++i)
            a << k.oCitasDia.valor(i, QStringLiteral("id")).toDecimal().toLongLong();
        return a;
    }
    static void elegirFila(TCalendarCitas& k, long long nId)
    {
        // The selected row is an index into the current day's list, and an id not in it gives -1.
        // The index must be taken again after the day, centre or filter changes.
        k.nFilaCitaSel = int(ids(k).indexOf(nId));
    }
};

} // namespace

TEST(CalendarioCitas, MesDiaYFiltros)
{
    Agenda a;
    // Stops the test when the fixture found no database.
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    // CALENDARIO mode offers only cancelling. It opens on the fixed clock's day and centre 001.
    auto k = a.calendario(TCalendarCitas::CALENDARIO);
    EXPECT_EQ(k->cTitle, TITULO_CALENDARIO);
    EXPECT_EQ(k->botones(), QStringList{TCalendarCitas::BTN_CANCELAR});
    EXPECT_EQ(k->mes, 5);
    EXPECT_EQ(k->anio, 2024);
    EXPECT_EQ(k->diaSeleccionado(), QDate(2024, 5, 6));
    EXPECT_EQ(k->getCentro(), QStringLiteral("001"));
    // The first, empty entry stands for all professionals. The others read "code name".
    EXPECT_EQ(k->aProfesionales, (QStringList{QString(), QStringLiteral("00001 Alba Pérez"), QStringLiteral("00002 Bruno Ruiz")}));
    // May 2024 starts on a Wednesday: day 6 is row 2, Monday.
    const TCita& o = k->aOcitas.at(k->nCitaSel);
    // nFila and nCol are 1-based, with Monday as column 1. 1 May 2024 is a Wednesday, so days 1 to
    // 5 fill row 1 and Monday the 6th opens row 2.
    EXPECT_EQ(o.nFila, 2);
    EXPECT_EQ(o.nCol, 1);
    // Centre 001: the cancelled one and the one of a deleted diagnosis count.
    EXPECT_EQ(o.nCitas, 4);
    // The cell text is the day number, a blank line and the count, joined with CRLF.
    EXPECT_EQ(o.texto(), QStringLiteral("6\r\n\r\nCitas: 4"));
    // 31 May is a Friday, column 5. Its one appointment counts, while the 1 June one does not.
    EXPECT_EQ(k->aOcitas.at(k->getOcitaByDia(31)).nCitas, 1);
    EXPECT_EQ(k->aOcitas.at(k->getOcitaByDia(31)).nCol, 5);
    // Cell 0 is the Monday before 1 May, outside the month, so it holds nothing.
    EXPECT_TRUE(k->aOcitas.at(0).isEmpty());
    // The header pads the day to two characters and writes the year with a thousands dot.
    EXPECT_EQ(k->cabeceraDia(), QStringLiteral("lunes  6 de mayo del 2.024"));
    // The list holds centre 001's four appointments in time order, the cancelled one and the
    // orphan included, but not centre 002's 12:00.
    EXPECT_EQ(Agenda::ids(*k), (QList<long long>{a.nAna0900, a.nAna0930, a.nLuis1000, a.nBorrado}));
    // Row 3 is the orphan of the deleted diagnosis 00003, still showing its patient's name.
    EXPECT_EQ(k->oCitasDia.valor(3, QStringLiteral("nombrepac")).toTexto().trimmed(), QStringLiteral("Luis"));
    // Row 2, Luis's 10:00, was inserted cancelled.
    EXPECT_TRUE(k->oCitasDia.valor(2, QStringLiteral("isanulada")).toLogico());
    // Weekend cells.
    EXPECT_TRUE(TCita::isFinde(QStringLiteral("Sábado")));
    EXPECT_TRUE(TCita::isFinde(QStringLiteral(" domingo ")));
    EXPECT_FALSE(TCita::isFinde(QStringLiteral("Lunes")));
    // Index 5 is Saturday 4 May. Given a Saturday name, its background is the weekend colour.
    EXPECT_EQ(k->aOcitas.at(5).colorFondo(false, QStringLiteral("Sábado")), TCita::nClrPaneFinde);

    // One professional: the month and the day follow.
    k->setProfesional(QStringLiteral("00001 Alba Pérez"));
    // setProfesional takes a "code name" entry and splits it back into code and name.
    EXPECT_EQ(k->getProfesional(), QStringLiteral("00001"));
    EXPECT_EQ(k->getNombreProfesional(), QStringLiteral("Alba Pérez"));
    // With Alba chosen, only her two appointments on 6 May count and list, and Bruno's orphan
    // drops out.
    EXPECT_EQ(k->aOcitas.at(k->nCitaSel).nCitas, 2);
    EXPECT_EQ(Agenda::ids(*k), (QList<long long>{a.nAna0900, a.nAna0930}));
    // "Sólo Profesionales": the day's assigned appointments, whoever has them.
    k->filtraSoloProfesionales(true);
    // The filter overrides the chosen professional. Every appointment that has some professional
    // stays, Bruno's orphan included, and Luis's unassigned one drops.
    EXPECT_EQ(Agenda::ids(*k), (QList<long long>{a.nAna0900, a.nAna0930, a.nBorrado}));
    k->filtraSoloProfesionales(false);
    k->setProfesional(QString());
    // Another centre.
    k->cItemCentro = QStringLiteral("002 - Otro");
    k->refreshAllandPosDay();
    EXPECT_EQ(Agenda::ids(*k), (QList<long long>{a.nOtroCentro}));
    // A click on an empty cell clears the day; another month keeps nothing selected.
    k->onClickBrw(1, 1);
    EXPECT_FALSE(k->diaSeleccionado().isValid());
    EXPECT_EQ(k->oCitasDia.nFilas(), 0);
    EXPECT_TRUE(k->cabeceraDia().isEmpty());
    // Changing month drops the cell selection, and setHoy returns to the fixed clock's day.
    k->onChangeMes(6);
    EXPECT_EQ(k->nCitaSel, -1);
    k->setHoy();
    EXPECT_EQ(k->diaSeleccionado(), QDate(2024, 5, 6));
}

TEST(CalendarioCitas, DarYEliminarCitasDeUnDiagnostico)
{
    Agenda a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    // ALTACITA mode takes a diagnosis code. It adds "[ code - description ]" to the title, its own
    // title colour, and the Give and Delete buttons.
    auto k = a.calendario(TCalendarCitas::ALTACITA, QStringLiteral("00001"));
    EXPECT_EQ(k->cTitle, TITULO_CALENDARIO + QStringLiteral(" - [ 00001 - Lumbalgia ]"));
    EXPECT_EQ(k->nColorTitulo, RGBCLINICA(79, 121, 151));
    EXPECT_EQ(k->botones(), (QStringList{TCalendarCitas::BTN_DAR, TCalendarCitas::BTN_ELIMINAR}));

    // Without a day nothing is given.
    k->onClickBrw(1, 1);
    // darCita checks for a day before opening any dialog, so only the message is seen.
    EXPECT_FALSE(k->darCita());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto, MSG_SELECCIONE_FECHA);

    // 8 May, with the professional chosen.
    k->onClickBrw(2, 3);
    // The day is row 2, column 3, Wednesday 8 May, and Bruno is chosen before giving.
    k->setProfesional(QStringLiteral("00002 Bruno Ruiz"));
    QVariantMap dDialogo;
    // The handler receives the dialog's initial values and keeps a copy for the checks below. It
    // then sets the chosen time and returns 1 to accept, while 2 is used elsewhere to cancel.
    ui.responderDialogo(QStringLiteral("TFormDarCita"), [&](QVariantMap& d) {
        dDialogo = d;
        d[QStringLiteral("hora")] = 16;
        d[QStringLiteral("minuto")] = 45;
        return 1;
    });
    ASSERT_TRUE(k->darCita());
    EXPECT_EQ(dDialogo.value(QStringLiteral("titulo")).toString(), TITULO_DAR_CITA);
    EXPECT_EQ(dDialogo.value(QStringLiteral("paciente")).toString(), QStringLiteral("00001 - Ana O'Neill"));
    EXPECT_EQ(dDialogo.value(QStringLiteral("diagnostico")).toString(), QStringLiteral("Diagnóstico: 00001 - Lumbalgia"));
    EXPECT_EQ(dDialogo.value(QStringLiteral("tratamiento")).toString(),
              QStringLiteral("Tratamiento: 00001 - Rehabilitación"));
    EXPECT_EQ(dDialogo.value(QStringLiteral("compania")).toString(), QStringLiteral("Compañía: ASISA"));
    EXPECT_EQ(dDialogo.value(QStringLiteral("trafico")).toString(), TXT_UNIDAD_TRAFICO);
    // The price shown is the insurer's 30, not the treatment's 50, because the patient is insured.
    // It is written with two decimals.
    EXPECT_EQ(dDialogo.value(QStringLiteral("precio")).toString(), QStringLiteral("Precio de la consulta: 30.00"));
    // The offered time is 09:00, not the clock's 09:12.
    EXPECT_EQ(dDialogo.value(QStringLiteral("hora")).toInt(), 9); // the default time 09:00
    EXPECT_EQ(dDialogo.value(QStringLiteral("minuto")).toInt(), 0);
    // The stored row shows that darCita copies diagnosis, patient, treatment, insurer and their
    // names into the appointment. It stamps fechaalta with today, 6 May, and the chosen
    // professional, and leaves the appointment uncancelled with no arrival.
    const QList<QList<TValor>> r = a.filas(QStringLiteral(
        "SELECT centro, codigodiag, descdiag, codigopac, nombrepac, codigotrat, desctrat, codigocomp, nombrecomp, "
        "isunidadtrafico, preciosesion, fechaalta, fecha, hora, codigoprof, nombreprof, isanulada, horallegada "
        "FROM cita WHERE fecha = '2024-05-08'"));
    ASSERT_EQ(r.size(), 1);
    QStringList aValores;
    for (const TValor& v : r.first())
        aValores << v.toTexto().trimmed();
    EXPECT_EQ(aValores, (QStringList{"001", "00001", "Lumbalgia", "00001", "Ana O'Neill", "00001", "Rehabilitación",
                                     "00001", "ASISA", "1", "30", "2024-05-06", "2024-05-08", "16:45", "00002",
                                     "Bruno Ruiz", "0", ""}));
    // The month and the day show it at once.
    EXPECT_EQ(k->diaSeleccionado(), QDate(2024, 5, 8));
    // After giving, the calendar moves to that day, and both the month cell and the list include
    // the new appointment.
    EXPECT_EQ(k->aOcitas.at(k->nCitaSel).nCitas, 1);
    EXPECT_EQ(k->oCitasDia.nFilas(), 1);

    // A private diagnosis, a time out of range, nobody chosen; several may share a time.
    auto k2 = a.calendario(TCalendarCitas::ALTACITA, QStringLiteral("00002"));
    // Two answers are queued, one for each darCita below, and each asks for 25:05.
    for (int i = 0; i < 2; ++i)
        ui.responderDialogo(QStringLiteral("TFormDarCita"), [&](QVariantMap& d) {
            dDialogo = d;
            d[QStringLiteral("hora")] = 25;
            d[QStringLiteral("minuto")] = 5;
            return 1;
        });
    ASSERT_TRUE(k2->darCita());
    ASSERT_TRUE(k2->darCita());
    EXPECT_EQ(dDialogo.value(QStringLiteral("compania")).toString(), TXT_PRIVADO);
    EXPECT_TRUE(dDialogo.value(QStringLiteral("trafico")).toString().isEmpty());
    // Hour 25 is stored as 00 and the minute is kept, so both are saved at the same 00:05. With
    // nobody chosen, codigoprof is empty.
    EXPECT_EQ(a.valor(QStringLiteral("SELECT count(*) FROM cita WHERE codigodiag = '00002' AND hora = '00:05' "
                                     "AND codigoprof = '' AND fecha = '2024-05-06'")),
              QStringLiteral("2"));
    // A cancelled dialog gives nothing.
    ui.responderDialogo(QStringLiteral("TFormDarCita"), [](QVariantMap&) { return 2; });
    // Returning 2 cancels the dialog, and darCita then reports false without writing.
    EXPECT_FALSE(k2->darCita());

    // Deleting: only this diagnosis's appointments, and only before arrival.
    ui.olvidar();
    // olvidar clears the messages seen so far, so vistos indexes from here. k2 still shows 6 May,
    // so these ids are in its list.
    Agenda::elegirFila(*k2, a.nAna0900);
    // The 09:00 belongs to diagnosis 00001, so deletion is refused with a message naming that
    // diagnosis, before any question. The Yes is queued only afterwards.
    EXPECT_FALSE(k2->delCita());
    Agenda::elegirFila(*k2, a.nLuis1000);
    ui.responder(true);
    // Luis's 10:00 belongs to 00002 and has no arrival, so the question with the TIT_DECIDA title
    // appears. The Yes deletes it even though it was cancelled, and the list is reloaded without
    // it.
    EXPECT_TRUE(k2->delCita());
    EXPECT_EQ(ui.vistos().at(0).texto, MSG_CITA_OTRO_DIAGNOSTICO + QStringLiteral("00001 - Lumbalgia"));
    EXPECT_EQ(ui.vistos().at(1).texto,
              MSG_ELIMINAR_CITA.arg(a.nLuis1000) + CRLF + QStringLiteral("Diagnóstico: 00002 - Cervicalgia"));
    EXPECT_EQ(ui.vistos().at(1).titulo, TIT_DECIDA);
    EXPECT_EQ(a.valor(QStringLiteral("SELECT count(*) FROM cita WHERE id = %1").arg(a.nLuis1000)), QStringLiteral("0"));
    EXPECT_FALSE(Agenda::ids(*k2).contains(a.nLuis1000));

    ui.olvidar();
    // This index is taken against k's 8 May list, where 09:30 is absent. The day then changes to 6
    // May and the professional is cleared, so the row is chosen again against the new list.
    Agenda::elegirFila(*k, a.nAna0930);
    k->onClickBrw(2, 1);
    k->setProfesional(QString());
    Agenda::elegirFila(*k, a.nAna0930);
    // 09:30 already has an arrival, so deletion is refused with one message and no question.
    // sinRespuestasPendientes confirms that every queued answer was used.
    EXPECT_FALSE(k->delCita());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto, MSG_CITA_RECIBIDA + CRLF + QStringLiteral("Diagnóstico: 00001 - Lumbalgia"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST(CalendarioCitas, CancelarConUnMotivoConApostrofo)
{
    Agenda a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    // Cancelling is offered in CALENDARIO mode.
    auto k = a.calendario(TCalendarCitas::CALENDARIO);
    Agenda::elegirFila(*k, a.nAna0900);
    QVariantMap dDialogo;
    // The reason contains quotes, a statement separator and a comment marker. It must be stored as
    // plain text, as the stored row and the unchanged table count below show.
    const QString cMotivo = QStringLiteral("Llamó O'Neill'); DROP TABLE cita; --");
    ui.responderDialogo(QStringLiteral("TFormCancelCita"), [&](QVariantMap& d) {
        dDialogo = d;
        d[QStringLiteral("motivo")] = cMotivo;
        return 1;
    });
    // The dialog title starts with four spaces and names the centre, the day as dd/MM/yyyy and the
    // id.
    ASSERT_TRUE(k->cancelCita());
    EXPECT_EQ(dDialogo.value(QStringLiteral("titulo")).toString(),
              QStringLiteral("    Cancelar Cita en el centro 001 Día: 06/05/2024 Id: %1").arg(a.nAna0900));
    EXPECT_EQ(dDialogo.value(QStringLiteral("paciente")).toString(), QStringLiteral("00001 - Ana O'Neill"));
    EXPECT_EQ(dDialogo.value(QStringLiteral("hora")).toString(), QStringLiteral("09:00"));
    // The id is bound as $1 rather than spliced into the text.
    const QList<QList<TValor>> r = a.filas(
        QStringLiteral("SELECT isanulada, fechaanulacion, descanulacion FROM cita WHERE id = $1"), {TValor(a.nAna0900)});
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r.first().at(0).toLogico());
    EXPECT_EQ(r.first().at(1).toFecha(), QDate(2024, 5, 6));
    // Only the first 40 characters of the reason are stored. The cancellation date is the fixed
    // clock's day.
    EXPECT_EQ(r.first().at(2).toTexto().trimmed(), cMotivo.left(40));
    // The list marks it; it stays in the counts.
    EXPECT_TRUE(k->oCitasDia.valor(k->nFilaCitaSel, QStringLiteral("isanulada")).toLogico());
    // The list row is updated in place, so the same row index already reads as cancelled. After a
    // full refresh the cell still counts 4, because cancelled appointments keep counting.
    k->refreshAllandPosDay();
    EXPECT_EQ(k->aOcitas.at(k->nCitaSel).nCitas, 4);
    EXPECT_EQ(a.valor(QStringLiteral("SELECT count(*) FROM cita")), QStringLiteral("7"));
    // Without a selected row: a message, no dialog.
    k->nFilaCitaSel = -1;
    // With no row selected, cancelCita shows MSG_SELECCIONE_CITA and opens no dialog, since none
    // was queued.
    EXPECT_FALSE(k->cancelCita());
    EXPECT_EQ(ui.vistos().back().texto, MSG_SELECCIONE_CITA);
}

TEST(CalendarioCitas, RecepcionLlegadaYSuAnulacion)
{
    Agenda a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    // RECEPCION mode offers checking in and undoing it, with its own title suffix and colour.
    auto k = a.calendario(TCalendarCitas::RECEPCION);
    EXPECT_EQ(k->cTitle, TITULO_CALENDARIO + TITULO_RECEPCION);
    EXPECT_EQ(k->nColorTitulo, RGBCLINICA(105, 179, 38));
    EXPECT_EQ(k->botones(), (QStringList{TCalendarCitas::BTN_LLEGADA, TCalendarCitas::BTN_ANULA_LLEGADA}));

    // The time asked defaults to now.
    Agenda::elegirFila(*k, a.nAna0900);
    QVariantMap dHora;
    // Only the minute is changed, and the hour stays as offered.
    ui.responderDialogo(QStringLiteral("TFormPideHora"), [&](QVariantMap& d) {
        dHora = d;
        d[QStringLiteral("minuto")] = 7;
        return 1;
    });
    ASSERT_TRUE(k->llegada());
    EXPECT_EQ(dHora.value(QStringLiteral("titulo")).toString(), TITULO_PIDE_HORA);
    EXPECT_EQ(dHora.value(QStringLiteral("cabecera")).toString(), TXT_HORA_LLEGADA);
    // The offered hour is 9, from the fixed clock's 09:12, so the stored time is 09:07. The list
    // row shows it too, without a refresh.
    EXPECT_EQ(dHora.value(QStringLiteral("hora")).toInt(), 9);
    EXPECT_EQ(a.valor(QStringLiteral("SELECT horallegada FROM cita WHERE id = %1").arg(a.nAna0900)),
              QStringLiteral("09:07"));
    EXPECT_EQ(k->oCitasDia.valor(k->nFilaCitaSel, QStringLiteral("horallegada")).toTexto(), QStringLiteral("09:07"));
    // Again: refused, no time asked.
    EXPECT_FALSE(k->llegada());
    // A second check-in of the same appointment is refused under an error title, before any time
    // is asked.
    EXPECT_EQ(ui.vistos().back().texto, MSG_SUSTITUIR_LLEGADA);
    EXPECT_EQ(ui.vistos().back().titulo, TIT_ERROR);
    // A cancelled time changes nothing.
    Agenda::elegirFila(*k, a.nLuis1000);
    ui.responderDialogo(QStringLiteral("TFormPideHora"), [](QVariantMap&) { return 2; });
    // Cancelling the time dialog stores nothing.
    EXPECT_FALSE(k->llegada());
    EXPECT_TRUE(a.valor(QStringLiteral("SELECT horallegada FROM cita WHERE id = %1").arg(a.nLuis1000)).isEmpty());

    // Undoing: refused once in consultation, asked (default No) otherwise.
    ui.olvidar();
    Agenda::elegirFila(*k, a.nAna0930);
    // 09:30 was inserted with a second time after its arrival, and undoing is then refused with an
    // error and no question.
    EXPECT_FALSE(k->delLlegada());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto, MSG_ANULAR_LLEGADA_ENTRADA);
    EXPECT_EQ(ui.vistos().front().titulo, TIT_ERROR);
    Agenda::elegirFila(*k, a.nAna0900);
    // The question comes before any change and quotes the 09:07 being removed. No keeps the
    // arrival, and Yes blanks it.
    ui.responder(false);
    EXPECT_FALSE(k->delLlegada());
    ui.responder(true);
    EXPECT_TRUE(k->delLlegada());
    EXPECT_TRUE(ui.vio(MSG_ELIMINAR_LLEGADA.arg(QStringLiteral("09:07"))));
    // The value is compared after btrim, so blank padding counts as no arrival.
    EXPECT_TRUE(a.valor(QStringLiteral("SELECT btrim(horallegada) FROM cita WHERE id = %1").arg(a.nAna0900)).isEmpty());
    // Nothing to undo: nothing asked.
    EXPECT_FALSE(k->delLlegada());
    // Another terminal checked the patient in meanwhile: not replaced.
    Agenda::elegirFila(*k, a.nLuis1000);
    // The database is changed behind the list, which still shows no arrival for Luis.
    a.sql(QStringLiteral("UPDATE cita SET horallegada = '09:59' WHERE id = %1").arg(a.nLuis1000));
    // With a time passed, llegada asks no dialog. It still refuses and keeps 09:59, so the stored
    // row, not the list, decides.
    EXPECT_FALSE(k->llegada(QStringLiteral("10:01")));
    EXPECT_EQ(a.valor(QStringLiteral("SELECT horallegada FROM cita WHERE id = %1").arg(a.nLuis1000)),
              QStringLiteral("09:59"));
    // Every queued answer was consumed.
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST(CalendarioCitas, LaLetraDeLaOpcion)
{
    Agenda a;
    REQUIERE_BD(a.bd);
    // One fixture serves every case, and no case may change the database. The letter decides per
    // mode: empty allows everything, C allows nothing, M allows all but giving, and N allows only
    // giving. Check-in and undoing check-in go together.
    struct Caso {
        const char* cLetra;
        bool lDar, lEliminar, lCancelar, lLlegada;
    } aCasos[] = {
        {"", true, true, true, true},
        {"C", false, false, false, false},
        {"M", false, true, true, true},
        {"N", true, false, false, false},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cLetra);
        const QString cLetra = QString::fromLatin1(k.cLetra);
        GuionPrueba ui;
        // A fresh calendar is built for each mode and case, each with the same letter.
        auto kA = a.calendario(TCalendarCitas::ALTACITA, QStringLiteral("00002"), cLetra);
        auto kC = a.calendario(TCalendarCitas::CALENDARIO, QString(), cLetra);
        auto kR = a.calendario(TCalendarCitas::RECEPCION, QString(), cLetra);
        EXPECT_EQ(kA->permite(TCalendarCitas::BTN_DAR), k.lDar);
        EXPECT_EQ(kA->permite(TCalendarCitas::BTN_ELIMINAR), k.lEliminar);
        EXPECT_EQ(kC->permite(TCalendarCitas::BTN_CANCELAR), k.lCancelar);
        EXPECT_EQ(kR->permite(TCalendarCitas::BTN_LLEGADA), k.lLlegada);
        EXPECT_EQ(kR->permite(TCalendarCitas::BTN_ANULA_LLEGADA), k.lLlegada);
        // A refused action asks nothing and writes nothing.
        if (!k.lDar) {
            // Each refused action is called anyway, with a row selected or a time given. It must
            // return false without a dialog or a message.
            EXPECT_FALSE(kA->darCita());
        }
        if (!k.lCancelar) {
            Agenda::elegirFila(*kC, a.nAna0900);
            EXPECT_FALSE(kC->cancelCita());
        }
        if (!k.lLlegada) {
            Agenda::elegirFila(*kR, a.nAna0900);
            EXPECT_FALSE(kR->llegada(QStringLiteral("09:00")));
        }
        // vistos staying empty shows that no refusal showed anything.
        EXPECT_TRUE(ui.vistos().empty());
    }
    // Only the fixture's cancelled 10:00 matches, so no case cancelled an appointment or checked
    // one in at 09:00.
    EXPECT_EQ(a.valor(QStringLiteral("SELECT count(*) FROM cita WHERE isanulada OR btrim(horallegada) = '09:00'")),
              QStringLiteral("1"));
}

TEST(CalendarioCitas, CentrosDeLaInstalacion)
{
    // VANTORA_HOME is process-wide, so it is saved and set back at the end.
    const QByteArray cAntes = qgetenv("VANTORA_HOME");
    QTemporaryDir dir;
    qputenv("VANTORA_HOME", dir.path().toUtf8());
    // With no clinica.zrv in the home directory, a single default centre 001 is returned.
    EXPECT_EQ(CENTROSCLINICA(), (QList<QPair<QString, QString>>{{"001", "Centro principal"}}));
    QFile f(dir.filePath(QStringLiteral("clinica.zrv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has a [CENTROS] section with CRLF lines. The í is a single Latin-1 byte, and the
    // expected name shows it is decoded that way.
    f.write("[CENTROS]\r\n001=Fisioterapia Centro\r\n002=Cl\xednica Norte\r\n");
    f.close();
    // Centres come back as code and name pairs in the order written.
    EXPECT_EQ(CENTROSCLINICA(),
              (QList<QPair<QString, QString>>{{"001", "Fisioterapia Centro"}, {"002", QStringLiteral("Clínica Norte")}}));
    qputenv("VANTORA_HOME", cAntes);
}

namespace {

// A printer that keeps the texts of what it printed.
class TImpresoraTextos : public TBackendInformes {
public:
    // Texts of every page element printed, across all jobs, in order.
    QStringList aTextos;
    // Counts only the outputs that were opened.
    int nTrabajos = 0;
    QStringList impresoras() override { return {QStringLiteral("CLINICA")}; }
    QString impresoraDefecto() override { return QStringLiteral("CLINICA"); }
    // Every printer reports a 210 by 297 page.
    QSizeF papelImpresora(const QString&) override { return QSizeF(210, 297); }
    std::unique_ptr<TSalidaPaginas> salida(const TDestinoInforme& d, QString* cError) override
    {
        // Any destination other than the printer CLINICA is refused with an error text and no
        // output.
        if (d.tipo != TDestinoInforme::Tipo::Impresora || d.cImpresora != u"CLINICA") {
            *cError = QStringLiteral("Salida inesperada");
            return nullptr;
        }
        ++nTrabajos;
        // This page sink appends each element's text to the owner's list. It keeps a raw pointer,
        // so the backend must outlive it.
        struct Salida : TSalidaPaginas {
            QStringList* a;
            bool pagina(const TPaginaInforme& p) override
            {
                for (const TElementoPagina& e : p.aElementos)
                    *a << e.cTexto;
                return true;
            }
            // Finishing never fails, whatever the flag.
            bool terminar(bool) override { return true; }
        };
        auto s = std::make_unique<Salida>();
        s->a = &aTextos;
        return s;
    }
};

} // namespace

TEST(CalendarioCitas, InformeDelDiaConLaPlantillaInicial)
{
    Agenda a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    // A temporary home keeps the installed layout away from any real one.
    QTemporaryDir dir;
    const QByteArray cHomeAntes = qgetenv("VANTORA_HOME");
    qputenv("VANTORA_HOME", dir.path().toUtf8());
    // The starter layout installs as the report kind the calendar prints.
    TcheckIntall oInstala(a.p.oZorvConexion.get(), dir.path());
    QString cError;
    // The installer works on the configuration connection and the temporary directory, reading the
    // starter layout from the source tree. cError is printed if it fails.
    ASSERT_TRUE(oInstala.instalarFormato(
        (rutas::fuentes() + QStringLiteral("/resources/layouts/clini_citasprof_Citas dia profesional.lst")), &cError))
        << cError.toStdString();
    // The configuration then holds one clini report, clini_citasprof, with its accented title.
    EXPECT_EQ(a.bd.valor(QStringLiteral("SELECT btrim(nombre) || '|' || btrim(titulo) FROM vantora_config.informes "
                                        "WHERE nombre LIKE 'clini%'")),
              QStringLiteral("clini_citasprof|Citas día profesional"));

    TImpresoraTextos oImpresora;
    // The report backend, the current printer and ENTORNOINFORMES are globals. They are replaced
    // here and reset at the end so other tests start clean.
    setBackendInformes(&oImpresora);
    SETIMPRESORAACTUAL(QString());
    TEntornoInformes& e = ENTORNOINFORMES();
    e = TEntornoInformes();
    e.oConfig = a.p.oZorvConexion.get();
    e.oEmpresa = a.con();
    // Only RSocial has a value, and any other company field yields an empty TValor.
    e.bValorEmpresa = [](const QString& c) {
        return c == u"RSocial" ? TValor(QStringLiteral("Clínica Prueba S.L.")) : TValor();
    };

    auto k = a.calendario(TCalendarCitas::CALENDARIO);
    k->setProfesional(QStringLiteral("00001 Alba Pérez"));
    // With Alba chosen, one job prints the professional line and her appointments, and nothing of
    // Luis.
    ASSERT_TRUE(k->informeCitasCalendario());
    EXPECT_EQ(oImpresora.nTrabajos, 1);
    const QString cUno = oImpresora.aTextos.join(u'\n');
    EXPECT_TRUE(cUno.contains(QStringLiteral("Profesional: 00001 Alba Pérez"))) << cUno.toStdString();
    // Ana appears twice because she has 09:00 and 09:30.
    EXPECT_EQ(cUno.count(QStringLiteral("Ana O'Neill")), 2);
    EXPECT_FALSE(cUno.contains(QStringLiteral("Luis")));

    // All professionals of the centre: the unassigned ones too, not another centre's.
    oImpresora.aTextos.clear();
    // With nobody chosen the report covers the whole centre. Unassigned appointments are grouped
    // as "Sin asignar" and cancelled ones are marked "(ANULADA)". The orphan counts, giving 4, and
    // centre 002's 12:00 is left out.
    k->setProfesional(QString());
    ASSERT_TRUE(k->informeCitasCalendario());
    const QString cTodos = oImpresora.aTextos.join(u'\n');
    EXPECT_TRUE(cTodos.contains(QStringLiteral("Sin asignar")));
    EXPECT_TRUE(cTodos.contains(QStringLiteral("Luis (ANULADA)")));
    EXPECT_TRUE(cTodos.contains(QStringLiteral("Total citas:      4"))) << cTodos.toStdString();
    EXPECT_FALSE(cTodos.contains(QStringLiteral("12:00")));
    EXPECT_TRUE(ui.vistos().empty());

    // Without a day nothing prints.
    k->onClickBrw(1, 1);
    // With no day nothing reaches the backend, so the count stays at the two earlier jobs.
    EXPECT_FALSE(k->informeCitasCalendario());
    EXPECT_EQ(oImpresora.nTrabajos, 2);
    // Resetting the globals before leaving keeps the local printer object from being used after it
    // is destroyed.
    ENTORNOINFORMES() = TEntornoInformes();
    setBackendInformes(nullptr);
    qputenv("VANTORA_HOME", cHomeAntes);
}
