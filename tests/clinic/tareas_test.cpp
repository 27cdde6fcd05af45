// The task manager against the real server: the list's filters on a fixture
// (rows, not statements), the counts and the labels offered, the mark and its
// icon, the deletion rules, the labels, the comments through the RTF codec,
// and the card with its row lock.
#include "ClinicaPrueba.h"

#include "clinic/Ttareas.h"
#include "clinic/TTextosClinica.h"
#include "db/TSQLlock.h"
#include "ui/TRtf.h"

#include <QTextDocument>

using namespace clinica;

namespace {

// Users ANA, LUIS and PEPE; seven tasks of May 2024 and their labels.
struct TareasPrueba : ClinicaPrueba {
    // Maps the fixture names "t1" to "t7" to the ids that the server returned. listadas turns ids
    // back into names with key(), and elegir looks them up with value().
    QMap<QString, long long> aId; // "t1" ... "t7"
    TareasPrueba()
    {
        // With no database the fixture stays empty, and each test then stops at REQUIERE_BD before
        // it uses aId.
        if (!bd.ok())
            return;
        // Fixes the clock at 10 May 2024, 10:00. A new card therefore gets falta 2024-05-10, which
        // the card test expects.
        TReloj::fijar(QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
        QString cError;
        // The users go into vantora_config with a nombreusu. The title test expects "Ana Gil" from
        // there, and the administrator test expects the list entry "LUIS Luis Mora".
        EXPECT_TRUE(bd.ejecutar(QStringLiteral("SET search_path TO vantora_config; "
                                               "INSERT INTO usuario (usuario, nombreusu, grupo) VALUES "
                                               "('ANA', 'Ana Gil', 'CAJA'), ('LUIS', 'Luis Mora', 'CAJA'), "
                                               "('PEPE', 'Pepe Soto', 'CAJA')"),
                                &cError))
            << cError.toStdString();
        // O'NEILL is written with its quote doubled because this is a SQL literal. SOLO PEPE is
        // used only by PEPE's t5, and FINAL only by t7, which has state 4, so the filters can make
        // each of them vanish from the offered labels.
        sql(QStringLiteral("INSERT INTO tareasetiq (clietiqueta) VALUES ('CLIENTE A'), ('CLIENTE B'), ('O''NEILL'), "
                           "('SOLO PEPE'), ('FINAL')"));
        // Each field is kept as text. t6 has a blank state and no label, so it is listed but never
        // counted. The situacion column is the two-character mark, and it may hold blanks or be
        // empty.
        const struct {
            const char *t, *usuario, *etiqueta, *estado, *revisor, *falta, *situacion;
        } aTareas[] = {
            {"t1", "ANA", "CLIENTE A", "1", "", "2024-05-01", "02"},
            {"t2", "ANA", "O'NEILL", "2", "LUIS", "2024-05-02", "00"},
            {"t3", "LUIS", "CLIENTE B", "3", "ANA", "2024-05-03", "10"},
            {"t4", "LUIS", "CLIENTE A", "4", "", "2024-05-04", "  "},
            {"t5", "PEPE", "SOLO PEPE", "1", "", "2024-05-05", "21"},
            {"t6", "ANA", "", "", "", "2024-05-06", ""},
            {"t7", "ANA", "FINAL", "4", "", "2024-05-07", "22"},
        };
        // The tasks go in through parameters, so the apostrophe in O'NEILL needs no escaping here.
        // The description is "Tarea " followed by the name, and the delete confirmation and the
        // comment dialog title later show it.
        for (const auto& t : aTareas) {
            const QList<QList<TValor>> r = filas(
                QStringLiteral("INSERT INTO tareas (desctarea, usuario, clietiqueta, estado, usuariorevisar, falta, "
                               "situacion) VALUES ($1, $2, $3, $4, $5, $6::date, $7) RETURNING id"),
                {TValor(QStringLiteral("Tarea ") + QString::fromLatin1(t.t)), TValor(QString::fromLatin1(t.usuario)),
                 TValor(QString::fromLatin1(t.etiqueta)), TValor(QString::fromLatin1(t.estado)),
                 TValor(QString::fromLatin1(t.revisor)), TValor(QString::fromLatin1(t.falta)),
                 TValor(QString::fromLatin1(t.situacion))});
            // The id is taken from the first column of the first row returned by RETURNING id.
            aId.insert(QString::fromLatin1(t.t), r.value(0).value(0).toDecimal().toLongLong());
        }
    }
    // Builds a manager for a user, with or without administrator mode. New must succeed, and after
    // Create the rows, counts and title are ready, because the tests read them without calling
    // refresh.
    std::unique_ptr<Ttareas> tareas(const QString& cUsuario = QStringLiteral("ANA"), bool lAdmin = false)
    {
        auto t = std::make_unique<Ttareas>(con(), p.oZorvConexion.get(), cUsuario, lAdmin);
        EXPECT_TRUE(t->New());
        t->Create();
        return t;
    }
    // The listed tasks by name.
    QStringList listadas(const Ttareas& t) const
    {
        // The order of the rows in oFilas is kept. Every expectation compares whole lists, so a
        // change in the manager's order fails them.
        QStringList a;
        for (int i = 0; i < t.oFilas.nFilas(); ++i)
            a << aId.key(t.oFilas.valor(i, QStringLiteral("id")).toDecimal().toLongLong());
        return a;
    }
    // Selects the listed row whose id matches. If the task is not listed, no row is selected and
    // the previous selection stays.
    void elegir(Ttareas& t, const QString& cTarea) const
    {
        for (int i = 0; i < t.oFilas.nFilas(); ++i)
            if (t.oFilas.valor(i, QStringLiteral("id")).toDecimal().toLongLong() == aId.value(cTarea))
                t.setFilaSel(i);
    }
};

} // namespace

TEST(Tareas, FiltrosDeLaLista)
{
    TareasPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    // Each case sets the manager's filter fields directly, then compares the listed tasks and the
    // labels offered after the blank item.
    struct Caso {
        const char* cNombre;
        bool lTodos, lMias, lDemas;
        QString cEtiqueta;
        // States are numbered 1 to 4 and map to aEstadoPulsado[n - 1].
        QList<int> aOcultos; // state pictures not pressed
        QStringList aTareas;
        QStringList aEtiquetas; // labels offered after the blank item
    };
    // By default ANA sees her own t1, t2, t6 and t7, plus t3, which she reviews; t4 and t5 are
    // left out. In the "sin finalizadas" case, hiding state 4 removes t7 and with it the label
    // FINAL. The blank state of t6 is never hidden: in the "ningún estado" case only t6 is left,
    // and no label is offered.
    const QList<Caso> aCasos{
        {"las suyas y las que revisa", false, false, false, "", {}, {"t1", "t2", "t3", "t6", "t7"},
         {"CLIENTE A", "CLIENTE B", "FINAL", "O'NEILL"}},
        {"todos los usuarios", true, false, false, "", {}, {"t1", "t2", "t3", "t4", "t5", "t6", "t7"},
         {"CLIENTE A", "CLIENTE B", "FINAL", "O'NEILL", "SOLO PEPE"}},
        {"una etiqueta", false, false, false, "CLIENTE A", {}, {"t1"}, {"CLIENTE A"}},
        {"una etiqueta de todos", true, false, false, "CLIENTE A", {}, {"t1", "t4"}, {"CLIENTE A"}},
        {"una etiqueta con apóstrofo", false, false, false, "O'NEILL", {}, {"t2"}, {"O'NEILL"}},
        {"sólo mías", false, true, false, "", {}, {"t1", "t2", "t6", "t7"}, {"CLIENTE A", "FINAL", "O'NEILL"}},
        {"sólo de los demás", false, false, true, "", {}, {"t3"}, {"CLIENTE B"}},
        {"sólo de los demás, todos", true, false, true, "", {}, {"t3", "t4", "t5"},
         {"CLIENTE A", "CLIENTE B", "SOLO PEPE"}},
        {"sin finalizadas", false, false, false, "", {4}, {"t1", "t2", "t3", "t6"},
         {"CLIENTE A", "CLIENTE B", "O'NEILL"}},
        {"sin finalizadas ni en curso, mías", false, true, false, "", {2, 4}, {"t1", "t6"}, {"CLIENTE A"}},
        {"ningún estado", true, false, false, "", {1, 2, 3, 4}, {"t6"}, {}},
    };
    // A new manager for each case keeps filters from carrying over between cases.
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cNombre);
        auto t = a.tareas();
        t->lVerTodos = k.lTodos;
        t->lSoloMias = k.lMias;
        t->lSoloDemas = k.lDemas;
        t->cEtiqueta = k.cEtiqueta;
        for (int n : k.aOcultos)
            t->aEstadoPulsado[n - 1] = false;
        // The fields were set directly, so refresh is what applies them.
        t->refresh();
        EXPECT_EQ(a.listadas(*t), k.aTareas);
        // The offered labels always begin with an empty QString, whatever the filter.
        EXPECT_EQ(t->aEtiquetasVisibles, QStringList{QString()} + k.aEtiquetas);
    }
    // Counts by state; a blank state is listed but not counted.
    auto t = a.tareas();
    // ANA's default view holds one task in each state: t1=1, t2=2, t3=3, t7=4. t6 is listed but
    // not counted, so nTotal is 4, not 5.
    EXPECT_EQ(t->aCuentas, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(t->nTotal, 4);
    // The two "only" boxes exclude each other; a state picture toggles.
    t->verSoloMias(true);
    t->verSoloDemas(true);
    EXPECT_FALSE(t->lSoloMias);
    EXPECT_EQ(a.listadas(*t), QStringList{"t3"});
    t->verSoloDemas(false);
    // setEstado toggles state 1 off, which drops t1. A second call turns it back on.
    t->setEstado(1);
    EXPECT_FALSE(t->getEstado(1));
    EXPECT_EQ(a.listadas(*t), (QStringList{"t2", "t3", "t6", "t7"}));
    t->setEstado(1);
    EXPECT_TRUE(t->getEstado(1));
    // Choosing the blank label offers every label again.
    t->setEtiqueta(QStringLiteral("CLIENTE B"));
    EXPECT_EQ(t->aEtiquetasVisibles, (QStringList{QString(), "CLIENTE B"}));
    t->setEtiqueta(QString());
    EXPECT_EQ(t->aEtiquetasVisibles.size(), 5);
    // Title; an administrator works as another user.
    EXPECT_EQ(t->cTitle, QStringLiteral("  Gestor de Tareas  (Ana Gil)"));
    // ADMIN has no row in usuario, so its code stands in the title.
    auto adm = a.tareas(QStringLiteral("ADMIN"), true);
    // A user without a row of its own shows its code.
    EXPECT_EQ(adm->cTitle, QStringLiteral("  Gestor de Tareas  (ADMIN) ** ADMIN mode **"));
    // The user list holds "code name" entries, and changeUsuario takes one of these. As LUIS, the
    // manager lists t3 and t4, which are his own, and t2, which he reviews.
    EXPECT_TRUE(adm->aUsuarios.contains(QStringLiteral("LUIS Luis Mora")));
    adm->changeUsuario(QStringLiteral("LUIS Luis Mora"));
    EXPECT_EQ(a.listadas(*adm), (QStringList{"t2", "t3", "t4"}));
    // For a manager that is not in administrator mode, changeUsuario leaves cUsuario as it was.
    t->changeUsuario(QStringLiteral("LUIS Luis Mora")); // not an administrator
    EXPECT_EQ(t->cUsuario, QStringLiteral("ANA"));
    // No message may appear anywhere in this test.
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(u'|').toStdString();
}

TEST(Tareas, MarcasEIconos)
{
    // A mark is two characters: the first gives notification 0 to 2 and the second gives priority
    // 0 to 2. The icon is 3×first+second, so "21" gives 7. A blank or missing character counts as
    // 0, so "1 " gives 3, " 2" gives 2, and "" gives 0.
    const QList<QPair<QString, int>> aMarcas{{"00", 0}, {"01", 1}, {"02", 2}, {"10", 3}, {"11", 4}, {"12", 5},
                                             {"20", 6}, {"21", 7}, {"22", 8}, {"", 0},   {"  ", 0}, {"1 ", 3},
                                             {" 2", 2}};
    // The images are indexed by icon number. Icon 0 has no image.
    const QStringList aImagenes{"", "preferente_24x24", "urgente_24x24", "check_verde_24x24",
                                "preferente_verde_24x24", "urgente_verde_24x24", "check_gris_24x24",
                                "preferente_gris_24x24", "urgente_gris_24x24"};
    for (const auto& [c, n] : aMarcas) {
        EXPECT_EQ(Ttareas::getNiconoSituacion(c), n) << c.toStdString();
        EXPECT_EQ(Ttareas::imagenIcono(n), aImagenes.at(n));
    }
    // setNumIcono replaces the first and/or second digit, and -1 keeps that position. "02" with
    // first set to 1 gives "12". A blank digit that is kept becomes "0", so " 1" with second set
    // to 2 gives "02", and an empty mark gives "00".
    EXPECT_EQ(Ttareas::setNumIcono(QStringLiteral("02"), 1, -1), QStringLiteral("12"));
    EXPECT_EQ(Ttareas::setNumIcono(QStringLiteral(" 1"), -1, 2), QStringLiteral("02"));
    EXPECT_EQ(Ttareas::setNumIcono(QString(), -1, -1), QStringLiteral("00"));
    EXPECT_EQ(Ttareas::imagenUsuario(QStringLiteral("002")), QStringLiteral("usu002_24x24"));
    // A user code such as "ANA" gets no picture, while "002" does.
    EXPECT_TRUE(Ttareas::imagenUsuario(QStringLiteral("ANA")).isEmpty());

    TareasPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    auto t = a.tareas();
    // The radio items are the digit plus one, so t1's "02" gives notification item 1 and priority
    // item 3.
    a.elegir(*t, QStringLiteral("t1")); // "Urgente"
    EXPECT_EQ(t->nItemNotifica, 1);
    EXPECT_EQ(t->nItemPrioridad, 3);
    const QString cId = QString::number(a.aId.value(QStringLiteral("t1")));
    // "Notificar" on an urgent task, then "Dar como leída", then "Preferente".
    const struct {
        bool lNotifica;
        int nItem;
        const char* cMarca;
        const char* cImagen;
    } aPasos[] = {
        {true, 2, "12", "urgente_verde_24x24"},
        {true, 3, "22", "urgente_gris_24x24"},
        {false, 2, "21", "preferente_gris_24x24"},
        {true, 1, "01", "preferente_24x24"},
    };
    for (const auto& p : aPasos) {
        SCOPED_TRACE(p.cMarca);
        // Each step checks three things: the stored row, the manager's own copy of the row, and
        // the icon derived from that copy.
        ASSERT_TRUE(p.lNotifica ? t->setRadioNotifica(p.nItem) : t->setRadioPrioridad(p.nItem));
        EXPECT_EQ(a.valor(QStringLiteral("SELECT situacion FROM tareas WHERE id = ") + cId), QString::fromLatin1(p.cMarca));
        EXPECT_EQ(t->valorFila(QStringLiteral("situacion")).toTexto(), QString::fromLatin1(p.cMarca));
        EXPECT_EQ(Ttareas::imagenIcono(Ttareas::getNiconoSituacion(t->valorFila(QStringLiteral("situacion")).toTexto())),
                  QString::fromLatin1(p.cImagen));
    }
    // Consult only: the mark stays.
    t->cPermiso = QStringLiteral("C");
    EXPECT_FALSE(t->setRadioNotifica(2));
    EXPECT_EQ(a.valor(QStringLiteral("SELECT situacion FROM tareas WHERE id = ") + cId), QStringLiteral("01"));
}

// A delete confirmed after another user deleted the task or gave it to
// someone else says what happened, not that the task is under review.
TEST(Tareas, BorradoRechazadoDiceLoQuePaso)
{
    TareasPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    auto t = a.tareas();
    const struct {
        const char* cTarea;
        const char* cCambio; // made by another user after the task was chosen
        QString cMensaje;
    } aCasos[] = {
        {"t1", "DELETE FROM tareas WHERE id = %1", QStringLiteral("Otro usuario ha eliminado la tarea")},
        {"t6", "UPDATE tareas SET usuario = 'PEPE' WHERE id = %1", Ttareas::MSG_OTRO_USUARIO},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cTarea);
        // The list is reloaded before each choice, because the first case deletes t1 on the
        // server.
        t->refresh();
        a.elegir(*t, QString::fromLatin1(k.cTarea));
        ASSERT_EQ(t->getId(), a.aId.value(QString::fromLatin1(k.cTarea)));
        // The change is made behind the manager's back, so its row still shows the task as
        // deletable and it still asks for confirmation.
        a.sql(QString::fromLatin1(k.cCambio).arg(a.aId.value(QString::fromLatin1(k.cTarea))));
        // The answer "yes" is scripted, so two messages are seen: the confirmation, then the
        // error.
        ui.olvidar();
        ui.responder(true);
        EXPECT_FALSE(t->delTarea());
        ASSERT_EQ(ui.vistos().size(), 2u);
        EXPECT_EQ(ui.vistos().back().texto, k.cMensaje);
        EXPECT_EQ(ui.vistos().back().titulo, TIT_ERROR);
    }
}

TEST(Tareas, ReglasDeBorrado)
{
    TareasPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    // The tasks are refused before any question is asked, so exactly one message is seen for each.
    auto t = a.tareas();
    const struct {
        const char* cTarea;
        QString cMensaje;
    } aRechazos[] = {
        {"t3", Ttareas::MSG_OTRO_USUARIO},  // LUIS's, which ANA only reviews
        {"t2", Ttareas::MSG_EN_REVISION},   // ANA's, with LUIS as reviewer
    };
    for (const auto& r : aRechazos) {
        SCOPED_TRACE(r.cTarea);
        ui.olvidar();
        a.elegir(*t, QString::fromLatin1(r.cTarea));
        EXPECT_FALSE(t->delTarea());
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos().front().texto, r.cMensaje);
        EXPECT_EQ(ui.vistos().front().titulo, TIT_ERROR);
    }
    // Its own: asked first; No keeps it.
    a.elegir(*t, QStringLiteral("t1"));
    ui.olvidar();
    ui.responder(false);
    EXPECT_FALSE(t->delTarea());
    // The confirmation quotes the task description in brackets after a CR LF. Answering No keeps
    // the task and returns false.
    EXPECT_EQ(ui.vistos().front().texto, QStringLiteral("¿Está seguro de Borrar definitivamente la tarea \r\n[ Tarea t1 ]"));
    EXPECT_EQ(ui.vistos().front().titulo, QStringLiteral("Elija qué hacer"));
    // A reviewer set meanwhile by another user: refused by the statement.
    a.sql(QStringLiteral("UPDATE tareas SET usuariorevisar = 'PEPE' WHERE id = %1").arg(a.aId.value("t1")));
    ui.responder(true);
    EXPECT_FALSE(t->delTarea());
    EXPECT_EQ(ui.vistos().back().texto, Ttareas::MSG_EN_REVISION);
    a.sql(QStringLiteral("UPDATE tareas SET usuariorevisar = '' WHERE id = %1").arg(a.aId.value("t1")));
    // After the reviewer is cleared on the server, the list is reloaded and the task chosen again
    // before the delete can succeed.
    t->refresh();
    a.elegir(*t, QStringLiteral("t1"));
    ui.responder(true);
    EXPECT_TRUE(t->delTarea());
    EXPECT_EQ(a.valor(QStringLiteral("SELECT count(*) FROM tareas WHERE id = %1").arg(a.aId.value("t1"))),
              QStringLiteral("0"));
    // Once the deletion succeeds, t1 has left the list without an explicit refresh.
    EXPECT_FALSE(a.listadas(*t).contains(QStringLiteral("t1")));
    // Every scripted answer has been used.
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST(Tareas, Etiquetas)
{
    TareasPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    // A new one, upper-cased and trimmed; one with an apostrophe.
    EXPECT_TRUE(Ttareas::ALTAETIQUETA(a.con(), QStringLiteral("  clínica dental ")));
    EXPECT_TRUE(Ttareas::ALTAETIQUETA(a.con(), QStringLiteral("d'amico")));
    EXPECT_TRUE(ui.vistos().empty());
    // ETIQUETAS returns every label in sorted order, including the five from the fixture.
    EXPECT_EQ(Ttareas::ETIQUETAS(a.con()), (QStringList{"CLIENTE A", "CLIENTE B", "CLÍNICA DENTAL", "D'AMICO", "FINAL",
                                                        "O'NEILL", "SOLO PEPE"}));
    // The same name again, in any case.
    EXPECT_FALSE(Ttareas::ALTAETIQUETA(a.con(), QStringLiteral("Clínica Dental")));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().back().texto, Ttareas::MSG_ETIQUETA_EXISTE);
    EXPECT_EQ(ui.vistos().back().titulo, TIT_ATENCION_EXCLAMA);
    // In use by a task; gone meanwhile; free.
    const struct {
        const char* cEtiqueta;
        bool lBorra;
        QString cMensaje, cTitulo;
    } aBajas[] = {
        {"CLIENTE A", false, Ttareas::MSG_ETIQUETA_USADA, Ttareas::TIT_BORRAR_ETIQUETA},
        {"O'NEILL", false, Ttareas::MSG_ETIQUETA_USADA, Ttareas::TIT_BORRAR_ETIQUETA},
        {"NO ESTÁ", false, Ttareas::MSG_ETIQUETA_BORRADA, TIT_ERROR},
        {"D'AMICO", true, "", ""},
    };
    for (const auto& b : aBajas) {
        SCOPED_TRACE(b.cEtiqueta);
        ui.olvidar();
        // fromUtf8 is used because "NO ESTÁ" is not ASCII.
        EXPECT_EQ(Ttareas::BAJAETIQUETA(a.con(), QString::fromUtf8(b.cEtiqueta)), b.lBorra);
        if (b.lBorra) {
            EXPECT_TRUE(ui.vistos().empty());
            EXPECT_FALSE(Ttareas::ETIQUETAS(a.con()).contains(QString::fromUtf8(b.cEtiqueta)));
        } else {
            ASSERT_EQ(ui.vistos().size(), 1u);
            EXPECT_EQ(ui.vistos().front().texto, b.cMensaje);
            EXPECT_EQ(ui.vistos().front().titulo, b.cTitulo);
        }
    }
    // A task of a label with an apostrophe is found by it.
    auto t = a.tareas();
    // setEtiqueta reloads the list by itself. The quote in the label must not break the filter.
    t->setEtiqueta(QStringLiteral("O'NEILL"));
    EXPECT_EQ(a.listadas(*t), QStringList{"t2"});
}

TEST(Tareas, ComentariosEnRtf)
{
    TareasPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    QTextDocument oDoc;
    // The HTML carries bold text, an apostrophe, a euro sign and two paragraphs, so the round trip
    // below can test each of them.
    oDoc.setHtml(QStringLiteral("<p>Llamar a <b>O'Neill</b> por la revisión: 120 €</p><p>Segunda línea</p>"));
    const QByteArray cRtf = DOCUMENTOARTF(&oDoc);
    ASSERT_TRUE(cRtf.startsWith("{\\rtf"));
    auto t = a.tareas();
    a.elegir(*t, QStringLiteral("t2"));
    EXPECT_TRUE(t->cComentarios.isEmpty());
    QVariantMap dVisto;
    // This stands in for the "rtf" dialog: it records what the manager passed in, puts the new RTF
    // into the map, and returns 1 to accept.
    ui.responderDialogo(QStringLiteral("rtf"), [&](QVariantMap& d) {
        dVisto = d;
        d[QStringLiteral("rtf")] = cRtf;
        return 1;
    });
    ASSERT_TRUE(t->editComentarios());
    // The dialog's title is the task description.
    EXPECT_EQ(dVisto.value(QStringLiteral("titulo")).toString(), QStringLiteral("Tarea t2"));
    const QList<QList<TValor>> r = a.filas(QStringLiteral("SELECT comentarios FROM tareas WHERE id = $1"),
                                           {TValor(a.aId.value(QStringLiteral("t2")))});
    ASSERT_EQ(r.size(), 1);
    // The comments are stored as the exact RTF bytes, with no re-encoding.
    EXPECT_EQ(r.first().first().toBytes(), cRtf);
    // Read back: the same text and bold where it was.
    t->refresh();
    a.elegir(*t, QStringLiteral("t2"));
    EXPECT_EQ(t->cComentarios, cRtf);
    QTextDocument oLeido;
    // Reading the comments back keeps the plain text and the bold weight on "O'Neill".
    ASSERT_TRUE(RTFADOCUMENTO(t->cComentarios, &oLeido));
    EXPECT_EQ(oLeido.toPlainText(), oDoc.toPlainText());
    const QTextCursor c = oLeido.find(QStringLiteral("O'Neill"));
    ASSERT_FALSE(c.isNull());
    EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);
    // Cancelled: nothing changes; edited again from the stored text.
    ui.responderDialogo(QStringLiteral("rtf"), [&](QVariantMap& d) {
        EXPECT_EQ(d.value(QStringLiteral("rtf")).toByteArray(), cRtf);
        return 2;
    });
    EXPECT_FALSE(t->editComentarios());
    EXPECT_EQ(t->cComentarios, cRtf);
}

TEST(Tareas, FichaConBloqueoDeFila)
{
    TareasPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    // A new task: ANA's, today, state 1 and no reviewer whatever is set.
    {
        // This is a new card (the fourth argument is true, id 0). Whatever is set, saving stores
        // ANA as the user, state 1, no reviewer, today's falta and no ffin. Only the description
        // and the label are taken from the input.
        TMantFichaTarea f(a.con(), QStringLiteral("ANA"), false, true, 0);
        ASSERT_TRUE(f.abrir());
        EXPECT_EQ(f.cTitulo, QStringLiteral("   Creación de una Nueva Tarea"));
        f.set(QStringLiteral("desctarea"), TValor(QStringLiteral("Pedir presupuesto a O'Brien")));
        f.set(QStringLiteral("clietiqueta"), TValor(QStringLiteral("O'NEILL")));
        f.set(QStringLiteral("estado"), TValor(QStringLiteral("3")));
        f.set(QStringLiteral("usuariorevisar"), TValor(QStringLiteral("LUIS")));
        f.set(QStringLiteral("usuario"), TValor(QStringLiteral("PEPE")));
        ASSERT_TRUE(f.grabar());
        EXPECT_EQ(a.valor(QStringLiteral("SELECT usuario || '|' || clietiqueta || '|' || estado || '|' || "
                                         "coalesce(usuariorevisar, '') || '|' || falta || '|' || "
                                         "coalesce(ffin::text, '') FROM tareas WHERE id = %1")
                              .arg(f.nId)),
                  QStringLiteral("ANA|O'NEILL|1||2024-05-10|"));
    }
    // Editing takes the row: another terminal cannot edit it meanwhile.
    const long long nId = a.aId.value(QStringLiteral("t1"));
    // The edit card on t1 holds the row while it is open.
    auto f = std::make_unique<TMantFichaTarea>(a.con(), QStringLiteral("ANA"), false, false, nId);
    ASSERT_TRUE(f->abrir());
    EXPECT_EQ(f->cTitulo, QStringLiteral("   Edición de Tarea"));
    EXPECT_EQ(f->get(QStringLiteral("estado")).toTexto(), QStringLiteral("1"));
    {
        // The same task on the second connection is refused while the first card holds it, and the
        // refusal shows a message.
        TMantFichaTarea g(a.oOtra.get(), QStringLiteral("LUIS"), false, false, nId);
        EXPECT_FALSE(g.abrir());
        EXPECT_FALSE(ui.vistos().empty());
    }
    f->set(QStringLiteral("estado"), TValor(QStringLiteral("3")));
    f->set(QStringLiteral("usuariorevisar"), TValor(QStringLiteral("LUIS")));
    ASSERT_TRUE(f->grabar());
    // Saving and destroying the card releases the row, so the next card on the other connection
    // opens.
    f.reset();
    EXPECT_EQ(a.valor(QStringLiteral("SELECT estado || usuariorevisar FROM tareas WHERE id = %1").arg(nId)),
              QStringLiteral("3LUIS"));
    // Saved and closed: the other terminal may edit it now.
    {
        TMantFichaTarea g(a.oOtra.get(), QStringLiteral("LUIS"), false, false, nId);
        EXPECT_TRUE(g.abrir());
    }
    // A task deleted meanwhile, and no task at all.
    ui.olvidar();
    a.sql(QStringLiteral("DELETE FROM tareas WHERE id = %1").arg(a.aId.value("t6")));
    // Opening a deleted task fails with MSG_ELIMINADA. Id 0 on a card that is not new also fails,
    // but shows no further message.
    TMantFichaTarea h(a.con(), QStringLiteral("ANA"), false, false, a.aId.value("t6"));
    EXPECT_FALSE(h.abrir());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto, TMantFichaTarea::MSG_ELIMINADA);
    TMantFichaTarea z(a.con(), QStringLiteral("ANA"), false, false, 0);
    EXPECT_FALSE(z.abrir());
    EXPECT_EQ(ui.vistos().size(), 1u);
}

TEST(Tareas, LosComentariosSoloEscribenComentarios)
{
    TareasPrueba a;
    REQUIERE_BD(a.bd);
    GuionPrueba ui;
    const long long nId = a.aId.value(QStringLiteral("t2"));
    const QByteArray cRtf = TEXTOARTF(QStringLiteral("Llamado el lunes"));
    auto t = a.tareas();
    a.elegir(*t, QStringLiteral("t2"));
    // While the editor is open another terminal changes the state, the
    // reviewer and the mark: their changes stay, the comments are saved.
    ui.responderDialogo(QStringLiteral("rtf"), [&](QVariantMap& d) {
        a.sql(QStringLiteral("UPDATE tareas SET estado = '4', usuariorevisar = 'PEPE', situacion = '21' "
                             "WHERE id = %1")
                  .arg(nId));
        d[QStringLiteral("rtf")] = cRtf;
        return 1;
    });
    ASSERT_TRUE(t->editComentarios());
    EXPECT_EQ(a.valor(QStringLiteral("SELECT estado || usuariorevisar || situacion FROM tareas WHERE id = %1").arg(nId)),
              QStringLiteral("4PEPE21"));
    EXPECT_EQ(t->cComentarios, cRtf);
    // The row is left: the card opens on another terminal.
    {
        TMantFichaTarea g(a.oOtra.get(), QStringLiteral("LUIS"), false, false, nId);
        EXPECT_TRUE(g.abrir());
    }

    // A task whose card is open on another terminal: refused before the
    // editor opens, so nothing can be typed and lost.
    auto g = std::make_unique<TMantFichaTarea>(a.oOtra.get(), QStringLiteral("LUIS"), false, false, nId);
    ASSERT_TRUE(g->abrir());
    bool lEditorAbierto = false;
    ui.responderDialogo(QStringLiteral("rtf"), [&](QVariantMap& d) {
        lEditorAbierto = true;
        EXPECT_EQ(d.value(QStringLiteral("rtf")).toByteArray(), cRtf);
        return 2;
    });
    ui.olvidar();
    EXPECT_FALSE(t->editComentarios());
    EXPECT_FALSE(lEditorAbierto);
    EXPECT_EQ(ui.vistos().size(), 1u);
    // The card saves its own columns only: the comments and the mark set
    // meanwhile stay.
    a.sql(QStringLiteral("UPDATE tareas SET situacion = '12' WHERE id = %1").arg(nId));
    g->set(QStringLiteral("desctarea"), TValor(QStringLiteral("Tarea t2 revisada")));
    g->set(QStringLiteral("estado"), TValor(QStringLiteral("3")));
    ASSERT_TRUE(g->grabar());
    g.reset();
    const QList<QList<TValor>> r = a.filas(
        QStringLiteral("SELECT desctarea, estado, usuariorevisar, situacion, comentarios, clietiqueta, falta::text, "
                       "ffin FROM tareas WHERE id = $1"),
        {TValor(nId)});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][0].toTexto().trimmed(), QStringLiteral("Tarea t2 revisada"));
    EXPECT_EQ(r[0][1].toTexto().trimmed(), QStringLiteral("3"));
    EXPECT_EQ(r[0][2].toTexto().trimmed(), QStringLiteral("PEPE"));
    EXPECT_EQ(r[0][3].toTexto().trimmed(), QStringLiteral("12"));
    EXPECT_EQ(r[0][4].toBytes(), cRtf);
    EXPECT_EQ(r[0][5].toTexto().trimmed(), QStringLiteral("O'NEILL"));
    EXPECT_EQ(r[0][6].toTexto(), QStringLiteral("2024-05-02"));
    EXPECT_FALSE(r[0][7].toFecha().isValid());
    // Saved and closed: the editor opens again (cancelled here).
    EXPECT_FALSE(t->editComentarios());
    EXPECT_TRUE(lEditorAbierto);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}
