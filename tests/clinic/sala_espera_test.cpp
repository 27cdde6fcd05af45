// The waiting room and its kiosk against the real server: today's list of a
// professional, the attendance state machine with every step and undo, the
// professional an entry takes and its undo gives back, the sessions count,
// and the kiosk's code + PIN with its growing wait after wrong attempts.
#include "ClinicaPrueba.h"

#include "clinic/TCalendarCitas.h"
#include "clinic/TEntradaTabletClinic.h"
#include "clinic/TMantSalaEspera.h"
#include "clinic/TTextosClinica.h"
#include "shell/TClaveHash.h"

using namespace clinica;

namespace {

// Centre 001 on Monday 6 May 2024: Alba (PIN 12345678) and Bruno (PIN 4321).
struct SalaPrueba : ClinicaPrueba {
    // Ids of the seeded appointments, for choosing rows and reading their stored times; they stay
    // 0 when there is no database.
    long long nAna0900 = 0, nLuis0915 = 0, nBruno0930 = 0, nAnulada = 0, nOtroCentro = 0, nManana = 0,
              nTrafico = 0;
    SalaPrueba()
    {
        if (!bd.ok())
            return;
        // The clock is fixed at 09:12, which is the time each step's dialog proposes.
        TReloj::fijar(QDateTime(QDate(2024, 5, 6), QTime(9, 12)));
        paciente(QStringLiteral("00001"), QStringLiteral("Ana O'Neill"));
        paciente(QStringLiteral("00002"), QStringLiteral("Luis"));
        sql(QStringLiteral("INSERT INTO tratamiento (codigotrat, desctrat, preciotrat, protocolotrat, protocolouttrat) "
                           "VALUES ('00001', 'Rehabilitación', 50, 'Calor y masaje', 'Valoración de secuelas')"));
        // Only CLAVEHASH output is stored in the PIN column, never the digits.
        sql(QStringLiteral("INSERT INTO profesional (codigoprof, nombreprof, claveprof) VALUES "
                           "('00001', 'Alba Pérez', '%1'), ('00002', 'Bruno Ruiz', '%2')")
                .arg(CLAVEHASH(QStringLiteral("12345678")), CLAVEHASH(QStringLiteral("4321"))));
        diagnostico(QStringLiteral("00001"), QStringLiteral("Lumbalgia"), QStringLiteral("00001"), QStringLiteral("00001"));
        // Without a treatment.
        diagnostico(QStringLiteral("00002"), QStringLiteral("Cervicalgia"), QStringLiteral("00002"), QString());
        diagnostico(QStringLiteral("00003"), QStringLiteral("Latigazo"), QStringLiteral("00002"), QStringLiteral("00001"),
                    QStringLiteral("40"), true);
        const QDate d(2024, 5, 6);
        // A session of Lumbalgia already done last week.
        cita(QStringLiteral("00001"), QDate(2024, 4, 29), QStringLiteral("09:00"), QStringLiteral("00001"),
             QStringLiteral("001"), QStringLiteral("08:55"), QStringLiteral("09:00"), QStringLiteral("09:40"));
        // Bruno's 09:30, the centre 002 one and tomorrow's one exist so the list can show they are
        // left out.
        nAna0900 = cita(QStringLiteral("00001"), d, QStringLiteral("09:00"), QStringLiteral("00001"));
        nLuis0915 = cita(QStringLiteral("00002"), d, QStringLiteral("09:15"));
        nBruno0930 = cita(QStringLiteral("00001"), d, QStringLiteral("09:30"), QStringLiteral("00002"));
        nAnulada = cita(QStringLiteral("00002"), d, QStringLiteral("10:00"), QString(), QStringLiteral("001"), {}, {}, {},
                        true);
        nTrafico = cita(QStringLiteral("00003"), d, QStringLiteral("10:30"), QStringLiteral("00001"));
        sql(QStringLiteral("UPDATE cita SET isunidadtrafico = true WHERE id = %1").arg(nTrafico));
        nOtroCentro = cita(QStringLiteral("00001"), d, QStringLiteral("11:00"), QStringLiteral("00001"),
                           QStringLiteral("002"));
        nManana = cita(QStringLiteral("00001"), d.addDays(1), QStringLiteral("09:00"), QStringLiteral("00001"));
    }
    // Builds a waiting room for centre 001 and one professional, and Create loads its list of the
    // day.
    std::unique_ptr<TMantSalaEspera> sala(const QString& cProf = QStringLiteral("00001"),
                                          const QString& cNombre = QStringLiteral("Alba Pérez"),
                                          const QString& cPermiso = QString())
    {
        auto s = std::make_unique<TMantSalaEspera>(con(), QStringLiteral("001"), cProf, cNombre, cPermiso);
        s->Create();
        return s;
    }
    // Reads the ids in the order the in-memory rows hold them.
    static QList<long long> idsSala(const TMantSalaEspera& s)
    {
        QList<long long> a;
        for (int i = 0; i < s.oMemCitas.nFilas(); ++i)
            a << s.oMemCitas.valor(i, QStringLiteral("id")).toDecimal().toLongLong();
        return a;
    }
    // Selects the row holding that id.
    static void elegir(TMantSalaEspera& s, long long nId) { s.setFilaSel(int(idsSala(s).indexOf(nId))); }
    // The three times as stored, "NULL" for a null one.
    QString horas(long long nId) const
    {
        // Each null becomes the word NULL, so a null time is told apart from an empty one. For
        // example, "09:40|NULL|NULL" means an arrival at 09:40 with null entry and exit.
        return valor(QStringLiteral("SELECT coalesce(horallegada, 'NULL') || '|' || coalesce(horaentrada, 'NULL') || "
                                    "'|' || coalesce(horasalida, 'NULL') FROM cita WHERE id = %1")
                         .arg(nId));
    }
    QString profesionalDe(long long nId) const
    {
        // Returns just "|" when both the code and the name are empty.
        return valor(QStringLiteral("SELECT codigoprof || '|' || nombreprof FROM cita WHERE id = %1").arg(nId));
    }
};

} // namespace

TEST(SalaEspera, ListaDeHoyConSusCuentas)
{
    SalaPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    auto s = a.sala();
    EXPECT_EQ(s->cTitle, QStringLiteral("Sala de espera - [ Recepción de pacientes ]"));
    EXPECT_EQ(s->nColorTitulo, RGBCLINICA(105, 179, 38));
    EXPECT_EQ(s->nTipoCalendario, 4);
    EXPECT_EQ(s->cItemProfesional, QStringLiteral("00001 Alba Pérez"));
    EXPECT_TRUE(s->cItemCentro.startsWith(QStringLiteral("001")));
    EXPECT_EQ(s->cabeceraDia(), QStringLiteral("lunes  6 de mayo del 2.024"));
    // Own and unassigned ones of today at centre 001; the one without a
    // treatment and the cancelled one too.
    EXPECT_EQ(SalaPrueba::idsSala(*s), (QList<long long>{a.nAna0900, a.nLuis0915, a.nAnulada, a.nTrafico}));
    // The cancelled appointment counts as not arrived, so all four rows fall under that state.
    EXPECT_EQ(s->getTiposCitas(), 4);
    EXPECT_EQ(s->textoContador(TMantSalaEspera::NO_LLEGADO), QStringLiteral("No ha llegado (4)"));
    EXPECT_EQ(s->textoContador(TMantSalaEspera::ESPERANDO), QStringLiteral("Esperando (0)"));
    EXPECT_EQ(s->textoContador(TMantSalaEspera::HA_SALIDO),
              QStringLiteral("Ha salido (0)    [Total citas en el día: 4]"));
    // The first one selected: its sessions, patient and protocol.
    EXPECT_EQ(s->cLineaPaciente, QStringLiteral("(1 sesión) Ana O'Neill Diagnóstico: Lumbalgia"));
    EXPECT_EQ(s->cProtocolo, QStringLiteral("PROTOCOLO\r\n--------------------\r\nCalor y masaje"));
    SalaPrueba::elegir(*s, a.nLuis0915);
    EXPECT_EQ(s->cLineaPaciente, QStringLiteral("(0 sesiones) Luis Diagnóstico: Cervicalgia"));
    // A diagnosis without a treatment still shows the protocol header with nothing under it.
    EXPECT_EQ(s->cProtocolo, QStringLiteral("PROTOCOLO\r\n--------------------\r\n"));
    SalaPrueba::elegir(*s, a.nTrafico);
    // A traffic-unit appointment adds a first line and shows protocolouttrat instead of
    // protocolotrat.
    EXPECT_EQ(s->cProtocolo,
              QStringLiteral("Unidad de tráfico\r\nPROTOCOLO\r\n--------------------\r\nValoración de secuelas"));
    // Without a professional: only the unassigned ones.
    auto s2 = a.sala(QString(), QString());
    // With no professional, only the unassigned rows are listed.
    EXPECT_EQ(SalaPrueba::idsSala(*s2), (QList<long long>{a.nLuis0915, a.nAnulada}));
    // Bruno sees his own instead of Alba's.
    auto s3 = a.sala(QStringLiteral("00002"), QStringLiteral("Bruno Ruiz"));
    EXPECT_EQ(SalaPrueba::idsSala(*s3), (QList<long long>{a.nLuis0915, a.nBruno0930, a.nAnulada}));
    // The state colours.
    EXPECT_EQ(TMantSalaEspera::colorEstado(TMantSalaEspera::NO_LLEGADO), RGBCLINICA(255, 0, 0));
    EXPECT_EQ(TMantSalaEspera::colorEstado(TMantSalaEspera::ESPERANDO), RGBCLINICA(105, 179, 38));
    EXPECT_EQ(TMantSalaEspera::colorEstado(TMantSalaEspera::EN_CONSULTA), RGBCLINICA(255, 128, 0));
    EXPECT_EQ(TMantSalaEspera::colorEstado(TMantSalaEspera::HA_SALIDO), RGBCLINICA(172, 173, 173));
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(u'|').toStdString();
}

TEST(SalaEspera, CadaPasoYSuAnulacionEnCadaEstado)
{
    SalaPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    // The first three are steps that ask for a time, and the last three are their undos. lPaso,
    // aCabeceras and nPaso all depend on this order.
    enum { LLEGA, ENTRA, SALE, ANULA_LLEGA, ANULA_ENTRA, ANULA_SALE };
    struct Estado {
        const char* cNombre;
        QString l, e, s; // "NULL" for a null time
        int nEstado;
    };
    const Estado N{"no ha llegado", "", "", "", TMantSalaEspera::NO_LLEGADO};
    // A blank arrival time counts as not arrived, just like an empty one.
    const Estado N2{"no ha llegado (espacios y nulos)", "     ", "NULL", "NULL", TMantSalaEspera::NO_LLEGADO};
    const Estado W{"esperando", "09:05", "", "", TMantSalaEspera::ESPERANDO};
    const Estado W2{"esperando (nulos)", "09:05", "NULL", "     ", TMantSalaEspera::ESPERANDO};
    const Estado C{"en consulta", "09:05", "09:10", "", TMantSalaEspera::EN_CONSULTA};
    const Estado S{"ha salido", "09:05", "09:10", "09:40", TMantSalaEspera::HA_SALIDO};
    struct Caso {
        Estado oDesde;
        int nAccion;
        QString cMensaje;  // the refusal ("" none)
        bool lPregunta;    // the undo's question is asked
        QString cHoras;    // the stored times afterwards
        int nEstado;       // the state afterwards
    };
    // For example, in {W, ENTRA} the dialog proposes 09:12 and the handler sets the minute to 40.
    // The entry is stored as 09:40, giving "09:05|09:40|". An undo with nothing to remove asks
    // nothing and changes nothing.
    const QList<Caso> aCasos{
        {N, LLEGA, "", false, "09:40||", TMantSalaEspera::ESPERANDO},
        {N, ENTRA, MSG_ENTRADA_SIN_LLEGADA, false, "||", TMantSalaEspera::NO_LLEGADO},
        {N, SALE, MSG_SALIDA_SIN_ENTRADA, false, "||", TMantSalaEspera::NO_LLEGADO},
        {N, ANULA_LLEGA, "", false, "||", TMantSalaEspera::NO_LLEGADO},
        {N, ANULA_ENTRA, "", false, "||", TMantSalaEspera::NO_LLEGADO},
        {N, ANULA_SALE, "", false, "||", TMantSalaEspera::NO_LLEGADO},
        {N2, LLEGA, "", false, "09:40|NULL|NULL", TMantSalaEspera::ESPERANDO},
        {N2, ENTRA, MSG_ENTRADA_SIN_LLEGADA, false, "     |NULL|NULL", TMantSalaEspera::NO_LLEGADO},
        {W, LLEGA, MSG_SUSTITUIR_LLEGADA, false, "09:05||", TMantSalaEspera::ESPERANDO},
        {W, ENTRA, "", false, "09:05|09:40|", TMantSalaEspera::EN_CONSULTA},
        {W, SALE, MSG_SALIDA_SIN_ENTRADA, false, "09:05||", TMantSalaEspera::ESPERANDO},
        {W, ANULA_LLEGA, "", true, "||", TMantSalaEspera::NO_LLEGADO},
        {W, ANULA_ENTRA, "", false, "09:05||", TMantSalaEspera::ESPERANDO},
        {W, ANULA_SALE, "", false, "09:05||", TMantSalaEspera::ESPERANDO},
        {W2, ENTRA, "", false, "09:05|09:40|     ", TMantSalaEspera::EN_CONSULTA},
        {W2, ANULA_LLEGA, "", true, "|NULL|     ", TMantSalaEspera::NO_LLEGADO},
        {C, LLEGA, MSG_SUSTITUIR_LLEGADA, false, "09:05|09:10|", TMantSalaEspera::EN_CONSULTA},
        {C, ENTRA, MSG_SUSTITUIR_ENTRADA, false, "09:05|09:10|", TMantSalaEspera::EN_CONSULTA},
        {C, SALE, "", false, "09:05|09:10|09:40", TMantSalaEspera::HA_SALIDO},
        {C, ANULA_LLEGA, MSG_ANULAR_LLEGADA_ENTRADA, false, "09:05|09:10|", TMantSalaEspera::EN_CONSULTA},
        {C, ANULA_ENTRA, "", true, "09:05||", TMantSalaEspera::ESPERANDO},
        {C, ANULA_SALE, "", false, "09:05|09:10|", TMantSalaEspera::EN_CONSULTA},
        {S, LLEGA, MSG_SUSTITUIR_LLEGADA, false, "09:05|09:10|09:40", TMantSalaEspera::HA_SALIDO},
        {S, ENTRA, MSG_SUSTITUIR_ENTRADA, false, "09:05|09:10|09:40", TMantSalaEspera::HA_SALIDO},
        {S, SALE, MSG_SUSTITUIR_SALIDA, false, "09:05|09:10|09:40", TMantSalaEspera::HA_SALIDO},
        {S, ANULA_LLEGA, MSG_ANULAR_LLEGADA_ENTRADA, false, "09:05|09:10|09:40", TMantSalaEspera::HA_SALIDO},
        {S, ANULA_ENTRA, MSG_ANULAR_ENTRADA_SALIDA, false, "09:05|09:10|09:40", TMantSalaEspera::HA_SALIDO},
        {S, ANULA_SALE, "", true, "09:05|09:10|", TMantSalaEspera::EN_CONSULTA},
    };
    const QStringList aCabeceras{TXT_HORA_LLEGADA, TXT_HORA_ENTRADA, TXT_HORA_SALIDA};
    const QStringList aPreguntas{MSG_ELIMINAR_LLEGADA, MSG_ELIMINAR_ENTRADA, MSG_ELIMINAR_SALIDA};
    // NULL stays an SQL keyword, while any other value is quoted as a literal.
    auto lit = [](const QString& c) { return c == u"NULL" ? c : u'\'' + c + u'\''; };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(QStringLiteral("%1, acción %2").arg(QString::fromUtf8(k.oDesde.cNombre)).arg(k.nAccion).toStdString());
        // Puts Luis's row back in the starting state before each case. The three time arguments
        // come from one arg call and the id from a second one.
        a.sql(QStringLiteral("UPDATE cita SET horallegada = %1, horaentrada = %2, horasalida = %3 WHERE id = %4")
                  .arg(lit(k.oDesde.l), lit(k.oDesde.e), lit(k.oDesde.s))
                  .arg(a.nLuis0915));
        // A fresh waiting room each case, so its list is read from the reset row.
        auto s = a.sala();
        SalaPrueba::elegir(*s, a.nLuis0915);
        ASSERT_EQ(s->getIdCitaSelecBrw(), a.nLuis0915);
        EXPECT_EQ(s->estadoFila(s->nFilaSel), k.oDesde.nEstado);
        ui.olvidar();
        QString cCabecera;
        const bool lPaso = k.nAccion <= SALE;
        // The dialog is scripted only for steps that are not refused. A refused step opens no
        // dialog, so an unused answer would fail sinRespuestasPendientes.
        if (lPaso && k.cMensaje.isEmpty())
            ui.responderDialogo(QStringLiteral("TFormPideHora"), [&](QVariantMap& d) {
                cCabecera = d.value(QStringLiteral("cabecera")).toString();
                EXPECT_EQ(d.value(QStringLiteral("hora")).toInt(), 9); // now, 09:12
                EXPECT_EQ(d.value(QStringLiteral("minuto")).toInt(), 12);
                d[QStringLiteral("minuto")] = 40;
                return 1;
            });
        if (k.lPregunta)
            ui.responder(true);
        bool lHecho = false;
        switch (k.nAccion) {
        case LLEGA: lHecho = s->llegada(); break;
        case ENTRA: lHecho = s->entraConsulta(); break;
        case SALE: lHecho = s->saleConsulta(); break;
        case ANULA_LLEGA: lHecho = s->delLlegada(); break;
        case ANULA_ENTRA: lHecho = s->delEntraConsulta(); break;
        case ANULA_SALE: lHecho = s->delSaleConsulta(); break;
        }
        // A write is expected when there is no refusal and either a step was taken or an undo
        // asked its question. So {N, ANULA_LLEGA} expects false and "||".
        const bool lEscribe = k.cMensaje.isEmpty() && (lPaso || k.lPregunta);
        EXPECT_EQ(lHecho, lEscribe);
        if (!k.cMensaje.isEmpty()) {
            ASSERT_EQ(ui.vistos().size(), 1u);
            EXPECT_EQ(ui.vistos().front().texto, k.cMensaje);
            EXPECT_EQ(ui.vistos().front().titulo, TIT_ERROR);
        } else if (k.lPregunta) {
            ASSERT_EQ(ui.vistos().size(), 1u);
            // The question quotes the time being removed; for example, W with ANULA_LLEGA asks
            // MSG_ELIMINAR_LLEGADA with 09:05.
            const int nPaso = k.nAccion - ANULA_LLEGA;
            const QString cAntes = QList<QString>{k.oDesde.l, k.oDesde.e, k.oDesde.s}.at(nPaso);
            EXPECT_EQ(ui.vistos().front().texto, aPreguntas.at(nPaso).arg(cAntes));
            EXPECT_EQ(ui.vistos().front().titulo, TIT_DECIDA);
        } else {
            QStringList aTextos = ui.textos();
            // The time dialog is recorded under its form name, so it is dropped before checking
            // that nothing else was shown.
            aTextos.removeAll(QStringLiteral("TFormPideHora")); // the time dialog
            EXPECT_TRUE(aTextos.isEmpty()) << aTextos.join(u'|').toStdString();
        }
        if (lPaso && k.cMensaje.isEmpty()) {
            EXPECT_EQ(cCabecera, aCabeceras.at(k.nAccion));
        }
        EXPECT_EQ(a.horas(a.nLuis0915), k.cHoras);
        // The list shows the new state without reading the day again.
        EXPECT_EQ(s->estadoFila(s->nFilaSel), k.nEstado);
        EXPECT_TRUE(ui.sinRespuestasPendientes());
    }
}

TEST(SalaEspera, DialogoCanceladoRespuestaNoYOtraTableta)
{
    SalaPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    auto s = a.sala();
    SalaPrueba::elegir(*s, a.nLuis0915);
    // The time dialog cancelled: nothing.
    ui.responderDialogo(QStringLiteral("TFormPideHora"), [](QVariantMap&) { return 2; });
    EXPECT_FALSE(s->llegada());
    EXPECT_EQ(a.horas(a.nLuis0915), QStringLiteral("||"));
    // A time given by the caller needs no dialog.
    EXPECT_TRUE(s->llegada(QStringLiteral("09:01")));
    // "No" to the undo keeps the time.
    ui.responder(false);
    EXPECT_FALSE(s->delLlegada());
    EXPECT_EQ(a.horas(a.nLuis0915), QStringLiteral("09:01||"));
    // Another tablet takes the patient in meanwhile: the arrival is not undone
    // and the row shows what the table holds.
    a.sql(QStringLiteral("UPDATE cita SET horaentrada = '09:03' WHERE id = %1").arg(a.nLuis0915));
    ui.olvidar();
    ui.responder(true);
    EXPECT_FALSE(s->delLlegada());
    ASSERT_EQ(ui.vistos().size(), 2u);
    EXPECT_EQ(ui.vistos().back().texto, MSG_ANULAR_LLEGADA_ENTRADA);
    EXPECT_EQ(a.horas(a.nLuis0915), QStringLiteral("09:01|09:03|"));
    // After the refusal, the row takes the stored times and shows the patient in consultation.
    EXPECT_EQ(s->estadoFila(s->nFilaSel), TMantSalaEspera::EN_CONSULTA);
    // Another tablet gave the arrival of Ana: this one's arrival is refused.
    SalaPrueba::elegir(*s, a.nAna0900);
    a.sql(QStringLiteral("UPDATE cita SET horallegada = '08:59' WHERE id = %1").arg(a.nAna0900));
    ui.olvidar();
    // The stored row already has an arrival, so this window's arrival is refused instead of
    // overwriting it.
    EXPECT_FALSE(s->llegada(QStringLiteral("09:02")));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto, MSG_SUSTITUIR_LLEGADA);
    EXPECT_EQ(a.horas(a.nAna0900), QStringLiteral("08:59||"));
    // Forced, it replaces the time.
    EXPECT_TRUE(s->llegada(QStringLiteral("09:02"), true));
    EXPECT_EQ(a.horas(a.nAna0900), QStringLiteral("09:02||"));
    // Consult only ("C") and no changes ("N"): nothing moves.
    for (const char* c : {"C", "N"}) {
        // Permissions C and N both give a window where permite is false and no step writes
        // anything.
        auto s2 = a.sala(QStringLiteral("00001"), QStringLiteral("Alba Pérez"), QString::fromLatin1(c));
        SalaPrueba::elegir(*s2, a.nAna0900);
        EXPECT_FALSE(s2->permite());
        EXPECT_FALSE(s2->entraConsulta(QStringLiteral("09:10")));
        EXPECT_EQ(a.horas(a.nAna0900), QStringLiteral("09:02||"));
    }
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST(SalaEspera, LaEntradaTomaLaCitaYAnularlaDevuelveSuProfesional)
{
    SalaPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    auto s = a.sala();
    // Both patients arrive at 09:00, so each can enter.
    for (long long nId : {a.nLuis0915, a.nAna0900}) {
        SalaPrueba::elegir(*s, nId);
        ASSERT_TRUE(s->llegada(QStringLiteral("09:00")));
    }
    // Luis was nobody's: entering makes him Alba's.
    SalaPrueba::elegir(*s, a.nLuis0915);
    ASSERT_TRUE(s->entraConsulta(QStringLiteral("09:05")));
    EXPECT_EQ(a.profesionalDe(a.nLuis0915), QStringLiteral("00001|Alba Pérez"));
    // The in-memory row gets the professional too, not only the table.
    EXPECT_EQ(s->oMemCitas.valor(s->nFilaSel, QStringLiteral("nombreprof")).toTexto(), QStringLiteral("Alba Pérez"));
    // Ana was already Alba's: the latest professional remembered is Alba.
    SalaPrueba::elegir(*s, a.nAna0900);
    ASSERT_TRUE(s->entraConsulta(QStringLiteral("09:06")));
    // Undoing Luis's entry gives him back to nobody, not to Ana's professional.
    SalaPrueba::elegir(*s, a.nLuis0915);
    ui.responder(true);
    // The undo restores the professional the appointment had before this window's entry, which was
    // none.
    ASSERT_TRUE(s->delEntraConsulta());
    EXPECT_EQ(a.profesionalDe(a.nLuis0915), QStringLiteral("|"));
    EXPECT_EQ(a.horas(a.nLuis0915), QStringLiteral("09:00||"));
    EXPECT_TRUE(s->oMemCitas.valor(s->nFilaSel, QStringLiteral("codigoprof")).toTexto().isEmpty());
    // Ana goes back to Alba.
    SalaPrueba::elegir(*s, a.nAna0900);
    ui.responder(true);
    ASSERT_TRUE(s->delEntraConsulta());
    EXPECT_EQ(a.profesionalDe(a.nAna0900), QStringLiteral("00001|Alba Pérez"));
    // A window that gave no entry has nothing to give back: the appointment is left unassigned.
    ASSERT_TRUE(s->entraConsulta(QStringLiteral("09:07")));
    auto s2 = a.sala();
    SalaPrueba::elegir(*s2, a.nAna0900);
    ui.responder(true);
    ASSERT_TRUE(s2->delEntraConsulta());
    EXPECT_EQ(a.profesionalDe(a.nAna0900), QStringLiteral("|"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST(SalaEspera, SesionesHechasSiguenLasSalidas)
{
    SalaPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    auto s = a.sala();
    SalaPrueba::elegir(*s, a.nAna0900);
    // One session, from last week's completed appointment.
    EXPECT_TRUE(s->cLineaPaciente.startsWith(QStringLiteral("(1 sesión)")));
    ASSERT_TRUE(s->llegada(QStringLiteral("08:58")));
    ASSERT_TRUE(s->entraConsulta(QStringLiteral("09:00")));
    ASSERT_TRUE(s->saleConsulta(QStringLiteral("09:30")));
    // An exit counts as a session done, so the line goes from 1 to 2.
    EXPECT_TRUE(s->cLineaPaciente.startsWith(QStringLiteral("(2 sesiones)")));
    EXPECT_EQ(s->textoContador(TMantSalaEspera::HA_SALIDO),
              QStringLiteral("Ha salido (1)    [Total citas en el día: 4]"));
    ui.responder(true);
    // Undoing the exit takes that session back off.
    ASSERT_TRUE(s->delSaleConsulta());
    EXPECT_EQ(s->estadoFila(s->nFilaSel), TMantSalaEspera::EN_CONSULTA);
    EXPECT_TRUE(s->cLineaPaciente.startsWith(QStringLiteral("(1 sesión)")));
    EXPECT_EQ(s->textoContador(TMantSalaEspera::EN_CONSULTA), QStringLiteral("En consulta (1)"));
    // An exit time of blanks is no session.
    a.sql(QStringLiteral("UPDATE cita SET horasalida = '     ' WHERE id = %1").arg(a.nAna0900));
    s->showTratamiento();
    EXPECT_TRUE(s->cLineaPaciente.startsWith(QStringLiteral("(1 sesión)")));
}

TEST(KioscoClinica, CodigoYPinConEsperaCreciente)
{
    SalaPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    // The wait after n wrong attempts in a row.
    const QList<QPair<int, int>> aRetardos{{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {9, 256}, {10, 300}, {40, 300}};
    for (const auto& [n, nSeg] : aRetardos)
        EXPECT_EQ(TEntradaTabletClinic::retardoTrasFallos(n), nSeg) << n;

    // The failure count and the wait end are static, so they are reset here and any kiosk opened
    // later shares them.
    TEntradaTabletClinic::nFallos = 0;
    TEntradaTabletClinic::dEsperaHasta = QDateTime();
    TEntradaTabletClinic k(a.con());
    EXPECT_EQ(k.centro, QStringLiteral("001"));
    QString cCodigo, cNombre;
    // Empty fields: asked for, and no attempt counted.
    EXPECT_FALSE(k.identificar(QString(), QStringLiteral("1234"), &cCodigo, &cNombre));
    EXPECT_EQ(ui.vistos().back().texto, MSG_CODIGO_VACIO);
    EXPECT_FALSE(k.identificar(QStringLiteral("00001"), QStringLiteral("  "), &cCodigo, &cNombre));
    EXPECT_EQ(ui.vistos().back().texto, MSG_PIN_VACIO);
    EXPECT_EQ(ui.vistos().back().titulo, TIT_ATENCION);
    EXPECT_EQ(k.nFallos, 0);

    QDateTime t = TReloj::ahora();
    // Wrong PIN, unknown code or another professional's PIN all give the same message. The waits
    // 1, 2, 4 and 8 follow retardoTrasFallos for 1 to 4 failures.
    const struct {
        const char* cCodigo;
        const char* cPin;
        int nEsperaTras;
    } aMalos[] = {
        {"00001", "1234567", 1},  // a wrong PIN
        {"00001", "4321", 2},     // Bruno's PIN with Alba's code
        {"00009", "12345678", 4}, // a code nobody has
        {"00002", "12345678", 8}, // Alba's PIN with Bruno's code
    };
    for (const auto& m : aMalos) {
        SCOPED_TRACE(m.cCodigo);
        ui.olvidar();
        EXPECT_FALSE(k.identificar(QString::fromLatin1(m.cCodigo), QString::fromLatin1(m.cPin), &cCodigo, &cNombre));
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos().front().texto, MSG_PIN_ERRONEO);
        EXPECT_EQ(ui.vistos().front().titulo, TIT_ATENCION);
        EXPECT_EQ(k.segundosEspera(), m.nEsperaTras);
        // Even the right PIN is not taken while the kiosk waits, nor by a
        // kiosk opened again.
        ui.olvidar();
        // The right code and PIN are refused while the wait runs, with the seconds still left.
        EXPECT_FALSE(k.identificar(QStringLiteral("00001"), QStringLiteral("12345678"), &cCodigo, &cNombre));
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos().front().texto, MSG_ESPERE_REINTENTO.arg(m.nEsperaTras));
        // A kiosk opened again sees the same wait, because the state is static.
        TEntradaTabletClinic kOtra(a.con());
        EXPECT_EQ(kOtra.segundosEspera(), m.nEsperaTras);
        EXPECT_FALSE(kOtra.identificar(QStringLiteral("00001"), QStringLiteral("12345678"), &cCodigo, &cNombre));
        // Moving the clock by exactly the wait ends it.
        t = t.addSecs(m.nEsperaTras);
        TReloj::fijar(t);
        EXPECT_EQ(k.segundosEspera(), 0);
    }
    // Only the four wrong attempts count; the attempts refused during a wait add nothing.
    EXPECT_EQ(k.nFallos, 4);
    // The right code and its eight-digit PIN; the code may be typed as a number.
    ui.olvidar();
    // The code 1 matches 00001, and success returns the code and name and clears both the count
    // and the wait.
    ASSERT_TRUE(k.identificar(QStringLiteral("1"), QStringLiteral("12345678"), &cCodigo, &cNombre));
    EXPECT_EQ(cCodigo, QStringLiteral("00001"));
    EXPECT_EQ(cNombre, QStringLiteral("Alba Pérez"));
    EXPECT_EQ(k.nFallos, 0);
    EXPECT_EQ(k.segundosEspera(), 0);
    EXPECT_TRUE(ui.vistos().empty());
    // After a success the next wrong attempt waits one second again.
    EXPECT_FALSE(k.identificar(QStringLiteral("00002"), QStringLiteral("0000"), &cCodigo, &cNombre));
    EXPECT_EQ(k.segundosEspera(), 1);
    t = t.addSecs(1);
    TReloj::fijar(t);
    ASSERT_TRUE(k.identificar(QStringLiteral("00002"), QStringLiteral("4321"), &cCodigo, &cNombre));
    EXPECT_EQ(cNombre, QStringLiteral("Bruno Ruiz"));
    // A PIN longer than eight digits is never taken.
    a.sql(QStringLiteral("UPDATE profesional SET claveprof = '%1' WHERE codigoprof = '00002'")
              .arg(CLAVEHASH(QStringLiteral("123456789"))));
    EXPECT_FALSE(k.identificar(QStringLiteral("00002"), QStringLiteral("123456789"), &cCodigo, &cNombre));
}
