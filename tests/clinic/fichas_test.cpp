// The rules of the clinic's record files against the real server: next
// codes (also when another terminal takes one meanwhile), deletion guards,
// age, bank accounts (checked against python3-stdnum), the diagnosis's
// price rules and its appointments.
#include "ClinicaPrueba.h"

#include "clinic/TCuentaBanco.h"
#include "clinic/TTextosClinica.h"
#include "clinic/TmantCompania.h"
#include "clinic/TmantDiagnostico.h"
#include "clinic/TmantPaciente.h"
#include "clinic/TmantProfesional.h"
#include "clinic/TmantTratamiento.h"
#include "db/TMySQLdataset.h"
#include "db/TNumerador.h"

using namespace clinica;

namespace {

// Builds the maintenance controller for a table name. Any name other than the first four gives the
// diagnosis controller.
std::unique_ptr<TMantFichaClinica> controlador(const QString& cTabla, TPGconnection* c)
{
    if (cTabla == u"paciente")
        return std::make_unique<TmantPaciente>(c);
    if (cTabla == u"compania")
        return std::make_unique<TmantCompania>(c);
    if (cTabla == u"profesional")
        return std::make_unique<TmantProfesional>(c);
    if (cTabla == u"tratamiento")
        return std::make_unique<TmantTratamiento>(c);
    return std::make_unique<TmantDiagnostico>(c);
}

// The five record tables every code test runs over.
const QStringList TABLAS{QStringLiteral("paciente"), QStringLiteral("compania"), QStringLiteral("profesional"),
                         QStringLiteral("tratamiento"), QStringLiteral("diagnostico")};

} // namespace

TEST(FichasClinica, SiguienteCodigoEsElUltimoMasUno)
{
    struct Caso {
        QStringList aCodigos;
        QString cSiguiente;
    };
    // The next code is the greatest numeric code plus one, padded to five digits, so the order of
    // insertion does not matter. Non-numeric codes are skipped, "42" counts as 42 above 41, and
    // after 99999 the code grows to six digits.
    const QList<Caso> aCasos{
        {{}, QStringLiteral("00001")},
        {{"00001", "00002", "00004"}, QStringLiteral("00005")},
        {{"00004", "00001"}, QStringLiteral("00005")},
        {{"00009", "ABC", "X1"}, QStringLiteral("00010")}, // codes that are not numbers do not count
        {{"00041", "42"}, QStringLiteral("00043")},       // a code written without its zeros counts
        {{"99999"}, QStringLiteral("100000")},
    };
    // One database for all: each case starts from an empty table.
    ClinicaPrueba c;
    REQUIERE_BD(c.bd);
    // The table is emptied before each case, so only that case's codes are seen.
    for (const QString& cTabla : TABLAS) {
        for (const Caso& k : aCasos) {
            SCOPED_TRACE((cTabla + u' ' + k.aCodigos.join(u',')).toStdString());
            c.sql(QStringLiteral("DELETE FROM %1").arg(cTabla));
            GuionPrueba ui;
            // New runs before the codes are inserted, and sigNum still sees them, so it reads the
            // table when called.
            auto m = controlador(cTabla, c.con());
            ASSERT_TRUE(m->New());
            // The code column's name differs per table and comes from the controller's definition.
            const QString cCampo = m->oDef.cCampoCodigo;
            for (const QString& cCodigo : k.aCodigos)
                c.sql(QStringLiteral("INSERT INTO %1 (%2) VALUES ('%3')").arg(cTabla, cCampo, cCodigo));
            EXPECT_EQ(m->sigNum(), k.cSiguiente);
            // A new record proposes it.
            ASSERT_TRUE(m->OnPreNew());
            m->oSQL->AddNew();
            EXPECT_EQ(m->oSQL->get(cCampo).toTexto().trimmed(), k.cSiguiente);
        }
    }
}

TEST(FichasClinica, UnCodigoTomadoMientrasTantoPasaAlSiguiente)
{
    ClinicaPrueba c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    // Codes 00001, 00002 and 00004 leave 00003 free, yet the proposal is 00005 because it follows
    // the greatest.
    for (const char* k : {"00001", "00002", "00004"})
        c.paciente(QString::fromLatin1(k), QStringLiteral("Paciente %1").arg(QString::fromLatin1(k)));
    TmantPaciente m(c.con());
    ASSERT_TRUE(m.New());
    ASSERT_TRUE(m.OnPreNew());
    m.oSQL->AddNew();
    ASSERT_EQ(m.oSQL->get(QStringLiteral("codigopac")).toTexto().trimmed(), QStringLiteral("00005"));
    // Only the name is set, and the code stays the proposed 00005.
    m.oSQL->set(QStringLiteral("nombrepac"), TValor(QStringLiteral("Nuevo")));
    // Another terminal takes 00005 meanwhile; leaving the code field says so.
    c.paciente(QStringLiteral("00005"), QStringLiteral("De otro terminal"));
    // codigoLibre returns the given code when free, else the next free one. 00005 is now taken, so
    // it gives 00006, while 00007 is free and comes back as given.
    EXPECT_EQ(m.codigoLibre(QStringLiteral("00005")), QStringLiteral("00006"));
    EXPECT_EQ(m.codigoLibre(QStringLiteral("00007")), QStringLiteral("00007"));
    // The save takes the next free code too.
    ASSERT_TRUE(m.oSQL->Save());
    // Save does not fail on the taken 00005. It stores the record under 00006 without any message.
    EXPECT_EQ(c.valor(QStringLiteral("SELECT codigopac FROM paciente WHERE nombrepac = 'Nuevo'")),
              QStringLiteral("00006"));
    // Four patients were inserted directly plus the one saved.
    EXPECT_EQ(c.valor(QStringLiteral("SELECT count(*) FROM paciente")), QStringLiteral("5"));
    EXPECT_TRUE(ui.vistos().empty());
}

TEST(FichasClinica, ConLaNumeracionOcupadaNoSeGrabaYSeDice)
{
    ClinicaPrueba c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    TmantTratamiento m(c.con());
    ASSERT_TRUE(m.New());
    ASSERT_TRUE(m.OnPreNew());
    m.oSQL->AddNew();
    m.oSQL->set(QStringLiteral("desctrat"), TValor(QStringLiteral("Rehabilitación")));
    // Another terminal is saving a new treatment: it holds the numbering.
    TSerieNumeros s;
    s.cTabla = QStringLiteral("tratamiento");
    s.cCampo = QStringLiteral("codigotrat");
    s.nMaximo = 999999999;
    s.nAncho = 5;
    // The second connection opens a transaction and locks the numbering inside it, holding it
    // until rollback.
    ASSERT_TRUE(c.oOtra->BeginTrans());
    TNumerador oOtro(c.oOtra.get(), s);
    ASSERT_EQ(oOtro.bloquear(), TNumerador::TResultado::Asignado);
    // While that lock is held, Save fails, writes nothing and shows one message naming the
    // treatments file lock.
    EXPECT_FALSE(m.oSQL->Save());
    // Rolling back releases the lock, so it must come before the retry.
    c.oOtra->RollBack();
    EXPECT_EQ(c.valor(QStringLiteral("SELECT count(*) FROM tratamiento")), QStringLiteral("0"));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_TRUE(ui.vistos().front().texto.contains(TPublic::textoLockFile(FICHERO_TRATAMIENTOS)));
    // Once it is free the same record saves.
    ASSERT_TRUE(m.oSQL->Save());
    // The same pending record saves on retry and takes the first code, 00001.
    EXPECT_EQ(c.valor(QStringLiteral("SELECT codigotrat FROM tratamiento")), QStringLiteral("00001"));
}

TEST(FichasClinica, GuardasDeBorrado)
{
    ClinicaPrueba c;
    REQUIERE_BD(c.bd);
    // Each record is set up so at most one guard applies. Ana (00001) carries insurer 00001 and
    // has a diagnosis and an appointment, and Dra. Pérez has that appointment. The 00003 rows and
    // Dr. Ruiz are unused.
    c.compania(QStringLiteral("00001"), QStringLiteral("ASISA"), QStringLiteral("30"));
    c.compania(QStringLiteral("00002"), QStringLiteral("ADESLAS"), QStringLiteral("25"));
    c.compania(QStringLiteral("00003"), QStringLiteral("LIBRE"), QStringLiteral("20"));
    c.paciente(QStringLiteral("00001"), QStringLiteral("Ana"), QStringLiteral("00001"));
    c.paciente(QStringLiteral("00002"), QStringLiteral("Luis"));
    c.paciente(QStringLiteral("00003"), QStringLiteral("Marta"));
    c.tratamiento(QStringLiteral("00001"), QStringLiteral("Rehabilitación"), QStringLiteral("50"));
    c.tratamiento(QStringLiteral("00002"), QStringLiteral("Masaje"), QStringLiteral("35"));
    c.tratamiento(QStringLiteral("00003"), QStringLiteral("Sin usar"), QStringLiteral("10"));
    c.profesional(QStringLiteral("00001"), QStringLiteral("Dra. Pérez"));
    c.profesional(QStringLiteral("00002"), QStringLiteral("Dr. Ruiz"));
    c.diagnostico(QStringLiteral("00001"), QStringLiteral("Lumbalgia"), QStringLiteral("00001"), QStringLiteral("00001"));
    // The row inserted by hand below refers to a diagnosis 00077 that does not exist, and to
    // patient, treatment and insurer 00002. Those three are therefore held only by an appointment.
    c.cita(QStringLiteral("00001"), QDate(2024, 5, 6), QStringLiteral("09:00"), QStringLiteral("00001"));
    // An appointment whose diagnosis was deleted still holds its patient,
    // treatment and insurer.
    c.sql(QStringLiteral("INSERT INTO cita (centro, codigodiag, codigopac, codigotrat, codigocomp, fecha, hora) "
                         "VALUES ('001', '00077', '00002', '00002', '00002', '2024-05-07', '10:00')"));

    struct Caso {
        QString cTabla, cCodigo, cMensaje, cTitulo; // an empty message: deleted
    };
    // The cases share one database and run in order. The diagnosis comes last because the guards
    // of patient, insurer and treatment 00001 still look for it. Where a record is in both a
    // diagnosis and an appointment, as patient 00001 is, the diagnosis message is shown.
    const QList<Caso> aCasos{
        {"paciente", "00001", MSG_PACIENTE_EN_DIAGNOSTICO, TIT_BORRAR_PACIENTE},
        {"paciente", "00002", MSG_PACIENTE_EN_CITA, TIT_BORRAR_PACIENTE},
        {"paciente", "00003", {}, {}},
        {"compania", "00001", MSG_COMPANIA_EN_DIAGNOSTICO, TIT_BORRAR_COMPANIA},
        {"compania", "00002", MSG_COMPANIA_EN_CITA, TIT_BORRAR_COMPANIA},
        {"compania", "00003", {}, {}},
        {"profesional", "00001", MSG_PROFESIONAL_EN_CITA, TIT_BORRAR_PROFESIONAL},
        {"profesional", "00002", {}, {}},
        {"tratamiento", "00001", MSG_TRATAMIENTO_EN_DIAGNOSTICO, TIT_BORRAR_TRATAMIENTO},
        {"tratamiento", "00002", MSG_TRATAMIENTO_EN_CITA, TIT_BORRAR_TRATAMIENTO},
        {"tratamiento", "00003", {}, {}},
        {"diagnostico", "00001", {}, {}}, // no guard: its appointments stay
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE((k.cTabla + u' ' + k.cCodigo).toStdString());
        GuionPrueba ui;
        auto m = controlador(k.cTabla, c.con());
        ASSERT_TRUE(m->New());
        const QString cCampo = m->oDef.cCampoCodigo;
        // Positions the controller on the record by its code, bound as a parameter.
        ASSERT_TRUE(m->oSQL->Locate(QStringLiteral("*"), cCampo + QStringLiteral(" = $1"), false, false,
                                    {TValor(k.cCodigo)}));
        // Delete returns false when a guard stops it.
        const bool lBorrado = m->oSQL->Delete();
        const QString cQueda =
            c.valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = '%3'").arg(k.cTabla, cCampo, k.cCodigo));
        // An empty expected message means the delete must go through silently. Otherwise the row
        // stays, and exactly one stop message with the expected title is shown.
        if (k.cMensaje.isEmpty()) {
            EXPECT_TRUE(lBorrado);
            EXPECT_EQ(cQueda, QStringLiteral("0"));
            EXPECT_TRUE(ui.vistos().empty());
        } else {
            EXPECT_FALSE(lBorrado);
            EXPECT_EQ(cQueda, QStringLiteral("1"));
            ASSERT_EQ(ui.vistos().size(), 1u);
            EXPECT_EQ(ui.vistos().front().tipo, QStringLiteral("stop"));
            EXPECT_EQ(ui.vistos().front().texto, k.cMensaje);
            EXPECT_EQ(ui.vistos().front().titulo, k.cTitulo);
        }
    }
    // Deleting the diagnosis left both appointments in place.
    EXPECT_EQ(c.valor(QStringLiteral("SELECT count(*) FROM cita")), QStringLiteral("2"));
}

TEST(FichasClinica, EdadConNacidosEl29DeFebrero)
{
    struct Caso {
        QDate dNacimiento, dHoy;
        int nEdad;
    };
    // Age counts whole years. A 29 February birth gains its year on 1 March in a common year and
    // on the 29th in a leap year. A birth later than today is taken a century back: 10 March 2095
    // against 8 January 2026 is read as 1995, aged 30, and 31 from 10 March. An invalid birth date
    // gives 0.
    const QList<Caso> aCasos{
        {QDate(2000, 2, 29), QDate(2023, 2, 28), 22},
        {QDate(2000, 2, 29), QDate(2023, 3, 1), 23}, // a year older on 1 March
        {QDate(2000, 2, 29), QDate(2024, 2, 28), 23},
        {QDate(2000, 2, 29), QDate(2024, 2, 29), 24},
        {QDate(1990, 6, 15), QDate(2024, 6, 14), 33},
        {QDate(1990, 6, 15), QDate(2024, 6, 15), 34},
        {QDate(1990, 6, 15), QDate(2024, 12, 31), 34},
        {QDate(2024, 3, 1), QDate(2024, 3, 1), 0},
        // "10/03/95" read as 2095: a birth of the past century.
        {QDate(2095, 3, 10), QDate(2026, 1, 8), 30},
        {QDate(2095, 3, 10), QDate(2026, 3, 10), 31},
        {QDate(), QDate(2026, 3, 10), 0},
    };
    for (const Caso& k : aCasos)
        EXPECT_EQ(TMantFichaClinica::calculaEdad(k.dNacimiento, k.dHoy), k.nEdad)
            << k.dNacimiento.toString(Qt::ISODate).toStdString() << " " << k.dHoy.toString(Qt::ISODate).toStdString();
}

TEST(FichasClinica, CuentasYIbanComoLasValidaStdnum)
{
    // Sixteen inputs cover Spanish 20-digit account codes, IBANs written with spaces or in lower
    // case, and foreign IBANs, each with right and wrong control digits.
    const QStringList aCuentas{
        QStringLiteral("21000418450200051332"),     // account code, right
        QStringLiteral("21000418460200051332"),     // account code, wrong control digits
        QStringLiteral("00491500051234567892"),
        QStringLiteral("00491500061234567892"),
        QStringLiteral("20852066623456789011"),
        QStringLiteral("2100041845020005133X"),     // not digits
        QStringLiteral("210004184502000513"),       // too short
        QStringLiteral("ES9121000418450200051332"), // IBAN, right
        QStringLiteral("es91 2100 0418 45 0200051332"),
        QStringLiteral("ES9221000418450200051332"), // IBAN, wrong check digits
        QStringLiteral("ES1721000418460200051332"), // IBAN right over a wrong account code
        QStringLiteral("ES7620770024003102575766"),
        QStringLiteral("GB82WEST12345698765432"),   // foreign IBANs
        QStringLiteral("GB81WEST12345698765432"),
        QStringLiteral("DE89370400440532013000"),
        QStringLiteral("DE88370400440532013000"),
    };
    // The oracle: validity, and the control digits the value should carry.
    QString cScript = QStringLiteral(
        "from stdnum import iban\n"
        "from stdnum.es import ccc\n"
        "for v in [%1]:\n"
        "    c = v.replace(' ', '').upper()\n"
        "    if c[:1].isalpha():\n"
        "        ok = iban.is_valid(c)\n"
        "        d = ''\n"
        "        if not ok and c[:2] == 'ES' and len(c) == 24 and c[4:].isdigit() and not ccc.is_valid(c[4:]):\n"
        "            d = ccc.calc_check_digits(c[4:])\n"
        "        elif not ok:\n"
        "            d = iban.calc_check_digits(c)\n"
        "    else:\n"
        "        ok = ccc.is_valid(c)\n"
        "        d = '' if ok or len(c) != 20 or not c.isdigit() else ccc.calc_check_digits(c)\n"
        "    print('%s|%s' % (ok, d))\n");
    // Each value becomes a single-quoted Python string literal. The values hold no quotes, so
    // nothing is escaped.
    QStringList aLiterales;
    for (const QString& v : aCuentas)
        aLiterales << u'\'' + v + u'\'';
    // The script prints one "True|" or "False|digits" line per value, in order. A value starting
    // with a letter is judged by iban.is_valid. A Spanish 24-character IBAN whose account part
    // fails ccc expects the account's control digits, and any other wrong IBAN expects the IBAN
    // check digits. A bare code expects digits only when it has 20 digits.
    const QStringList aOraculo = PYTHON(cScript.arg(aLiterales.join(u','))).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(aOraculo.size(), aCuentas.size()) << "python3-stdnum no responde";
    for (int i = 0; i < aCuentas.size(); ++i) {
        SCOPED_TRACE(aCuentas.at(i).toStdString());
        const TCuentaBanco r = VALIDACUENTABANCO(aCuentas.at(i));
        const QStringList o = aOraculo.at(i).split(u'|');
        // VALIDACUENTABANCO must match both the validity and the control digits it proposes, empty
        // when none are expected.
        EXPECT_EQ(r.lOk, o.at(0) == u"True");
        EXPECT_EQ(r.cDigitos, o.value(1));
    }
    // The message of a wrong account names its digits; an empty one passes.
    GuionPrueba ui;
    // An empty account is accepted without a message.
    EXPECT_TRUE(TMantFichaClinica::checkCuentaBanco(QString()));
    EXPECT_FALSE(TMantFichaClinica::checkCuentaBanco(QStringLiteral("21000418460200051332")));
    ASSERT_EQ(ui.vistos().size(), 1u);
    // The wrong code differs from the valid 2100 0418 45 0200051332 only in its control digits, so
    // the message proposes 45.
    EXPECT_EQ(ui.vistos().front().texto, MSG_CUENTA_ERRONEA + CRLF + MSG_DIGITO_CONTROL + QStringLiteral("45"));
    EXPECT_EQ(ui.vistos().front().titulo, TIT_ATENCION_EXCLAMA);
}

TEST(FichasClinica, PrecioDelDiagnostico)
{
    ClinicaPrueba c;
    REQUIERE_BD(c.bd);
    c.compania(QStringLiteral("00001"), QStringLiteral("ASISA"), QStringLiteral("30"));
    c.paciente(QStringLiteral("00001"), QStringLiteral("Ana"), QStringLiteral("00001"));
    c.paciente(QStringLiteral("00002"), QStringLiteral("Luis"));
    c.tratamiento(QStringLiteral("00001"), QStringLiteral("Rehabilitación"), QStringLiteral("50"));
    c.tratamiento(QStringLiteral("00002"), QStringLiteral("Masaje"), QStringLiteral("35.5"));

    // Steps: "p:code" patient, "t:code" treatment, "c:name" insurer by name.
    struct Caso {
        QStringList aPasos;
        QString cCodigoComp, cNombreComp, cPrecio, cNombrePac, cDescTrat;
    };
    // An insured patient brings the insurer and its price, which a treatment does not replace,
    // while a private patient pays the treatment's price. Naming an insurer sets its price, a
    // blank name falls back to the treatment, and an unknown name clears the insurer. A blank
    // treatment leaves a private patient at 0 and an insured one at the insurer's price. A blank
    // patient keeps the insurer, and changing to a private patient clears it.
    const QList<Caso> aCasos{
        {{"p:00001"}, "00001", "ASISA", "30", "Ana", ""},
        {{"p:00001", "t:00002"}, "00001", "ASISA", "30", "Ana", "Masaje"}, // the insurer's price stays
        {{"t:00002", "p:00001"}, "00001", "ASISA", "30", "Ana", "Masaje"},
        {{"p:00002", "t:00001"}, "", "", "50", "Luis", "Rehabilitación"},
        {{"p:00002", "t:00001", "t:00002"}, "", "", "35.5", "Luis", "Masaje"},
        {{"p:00002", "t:00001", "c:ASISA"}, "00001", "ASISA", "30", "Luis", "Rehabilitación"},
        {{"p:00001", "t:00001", "c:"}, "", "", "50", "Ana", "Rehabilitación"},
        {{"p:00001", "c:NO EXISTE"}, "", "", "0", "Ana", ""},
        {{"p:00002", "t:00001", "t:"}, "", "", "0", "Luis", ""},
        {{"p:00001", "t:00001", "t:"}, "00001", "ASISA", "30", "Ana", ""},
        // A private patient after an insured one: no insurer's price is left behind.
        {{"t:00001", "p:00001", "p:00002"}, "", "", "50", "Luis", "Rehabilitación"},
        {{"p:00001", "p:"}, "00001", "ASISA", "30", "", ""},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.aPasos.join(u' ').toStdString());
        GuionPrueba ui;
        TmantDiagnostico m(c.con());
        ASSERT_TRUE(m.New());
        // AddNew comes first, so each case edits a fresh blank record.
        m.oSQL->AddNew();
        for (const QString& cPaso : k.aPasos) {
            const QString v = cPaso.mid(2);
            // Patient and treatment go through their validators, which must accept every code in
            // the steps, the empty one included. The insurer is set by name.
            if (cPaso.startsWith(u'p'))
                EXPECT_TRUE(m.validPaciente(v));
            else if (cPaso.startsWith(u't'))
                EXPECT_TRUE(m.validTratamiento(v));
            else
                m.setCompania(v);
        }
        auto t = [&](const char* f) { return m.oSQL->get(QString::fromLatin1(f)).toTexto().trimmed(); };
        EXPECT_EQ(t("codigocomp"), k.cCodigoComp);
        EXPECT_EQ(t("nombrecomp"), k.cNombreComp);
        // precio is compared as a decimal, so "30" matches however it is stored.
        EXPECT_EQ(m.precio(), TDecimal::val(k.cPrecio));
        EXPECT_EQ(t("nombrepac"), k.cNombrePac);
        EXPECT_EQ(t("desctrat"), k.cDescTrat);
    }
    // Unknown codes are refused and change nothing.
    GuionPrueba ui;
    TmantDiagnostico m(c.con());
    ASSERT_TRUE(m.New());
    m.oSQL->AddNew();
    // An unknown patient or treatment code returns false and leaves Ana on the record.
    ASSERT_TRUE(m.validPaciente(QStringLiteral("00001")));
    EXPECT_FALSE(m.validPaciente(QStringLiteral("00099")));
    EXPECT_FALSE(m.validTratamiento(QStringLiteral("00099")));
    EXPECT_EQ(m.oSQL->get(QStringLiteral("codigopac")).toTexto().trimmed(), QStringLiteral("00001"));
    EXPECT_EQ(m.oSQL->get(QStringLiteral("nombrepac")).toTexto().trimmed(), QStringLiteral("Ana"));
    // The searches copy what was chosen.
    ui.responderDialogo(QStringLiteral("TFormScanTratamiento"), [](QVariantMap& d) {
        d[QStringLiteral("codigo")] = QStringLiteral("00002");
        return 1;
    });
    // Both answers are queued before the calls: the treatment search returns 00002 accepted, and
    // the patient search is cancelled.
    ui.responderDialogo(QStringLiteral("TFormScanPaciente"), [](QVariantMap&) { return 2; });
    EXPECT_TRUE(m.BuscaTrat());
    EXPECT_FALSE(m.BuscaPac());
    EXPECT_EQ(m.oSQL->get(QStringLiteral("desctrat")).toTexto().trimmed(), QStringLiteral("Masaje"));
    // The price stays the insurer's 30 with Masaje, as Ana is insured.
    EXPECT_EQ(m.precio(), TDecimal(30));
}

TEST(FichasClinica, CitasDelDiagnostico)
{
    ClinicaPrueba c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.paciente(QStringLiteral("00001"), QStringLiteral("Ana"));
    c.tratamiento(QStringLiteral("00001"), QStringLiteral("Rehabilitación"), QStringLiteral("50"));
    c.diagnostico(QStringLiteral("00001"), QStringLiteral("Lumbalgia"), QStringLiteral("00001"), QStringLiteral("00001"));
    c.diagnostico(QStringLiteral("00002"), QStringLiteral("Cervicalgia"), QStringLiteral("00001"), QStringLiteral("00001"));
    // Three appointments use diagnosis 00001 on 6 May and 3 May. The 10:00 belongs to diagnosis
    // 00002 and must not be listed.
    const long long nTarde = c.cita(QStringLiteral("00001"), QDate(2024, 5, 6), QStringLiteral("17:00"));
    // The 09:25 is its arrival time, which makes it a received appointment.
    const long long nRecibida =
        c.cita(QStringLiteral("00001"), QDate(2024, 5, 6), QStringLiteral("09:30"), {}, QStringLiteral("001"),
               QStringLiteral("09:25"));
    c.cita(QStringLiteral("00001"), QDate(2024, 5, 3), QStringLiteral("12:00"));
    c.cita(QStringLiteral("00002"), QDate(2024, 5, 6), QStringLiteral("10:00"));

    TmantDiagnostico m(c.con());
    ASSERT_TRUE(m.New());
    // Without a diagnosis nothing opens.
    EXPECT_FALSE(m.nuevaCita());
    // With no diagnosis located, nuevaCita refuses with one message and opens nothing.
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().back().texto, MSG_SELECCIONE_DIAGNOSTICO);
    EXPECT_EQ(ui.vistos().back().titulo, TIT_ATENCION_INVERTIDA);

    // Locate only positions the record, so refreshCitas must be called to load its appointments.
    ASSERT_TRUE(m.oSQL->Locate(QStringLiteral("*"), QStringLiteral("codigodiag = '00001'")));
    m.refreshCitas();
    // The list is in date and time order: 3 May 12:00, 6 May 09:30, 6 May 17:00.
    ASSERT_EQ(m.aCitas.nFilas(), 3);
    EXPECT_EQ(m.aCitas.valor(0, QStringLiteral("hora")).toTexto(), QStringLiteral("12:00"));
    EXPECT_EQ(m.aCitas.valor(1, QStringLiteral("hora")).toTexto(), QStringLiteral("09:30"));
    EXPECT_EQ(m.aCitas.valor(2, QStringLiteral("id")).toDecimal().toLongLong(), nTarde);
    EXPECT_EQ(m.aCitas.aCampos, (QStringList{"id", "centro", "fecha", "hora", "nombreprof", "horallegada",
                                             "horaentrada", "horasalida"}));

    // A patient already received: refused, naming the diagnosis.
    ui.olvidar();
    // An appointment with an arrival is refused before any question, and the message names the
    // diagnosis.
    EXPECT_FALSE(m.delCita(nRecibida));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto, MSG_CITA_RECIBIDA + CRLF + QStringLiteral("Diagnóstico: 00001 - Lumbalgia"));
    // The question says No, then Yes.
    ui.responder(false);
    // No leaves the appointment. Yes deletes it and reloads the list, now two rows.
    EXPECT_FALSE(m.delCita(nTarde));
    ui.responder(true);
    EXPECT_TRUE(m.delCita(nTarde));
    EXPECT_TRUE(ui.vio(MSG_ELIMINAR_CITA.arg(nTarde) + CRLF + QStringLiteral("Diagnóstico: 00001 - Lumbalgia")));
    EXPECT_EQ(m.aCitas.nFilas(), 2);

    // "Nueva Cita": the calendar giving appointments for this diagnosis; the
    // list shows what it gave when it closes.
    QVariantMap dCalendario;
    // The handler acts as the calendar. It records the values it was opened with, inserts an
    // appointment as one given there would be, and closes accepted.
    ui.responderDialogo(QStringLiteral("TFormCalendarCitas"), [&](QVariantMap& d) {
        dCalendario = d;
        c.cita(QStringLiteral("00001"), QDate(2024, 6, 1), QStringLiteral("08:00"));
        return 1;
    });
    // cPermiso is handed to the calendar as its permission letter.
    m.cPermiso = QStringLiteral("N");
    EXPECT_TRUE(m.nuevaCita());
    EXPECT_EQ(dCalendario.value(QStringLiteral("modo")).toInt(), 2);
    EXPECT_EQ(dCalendario.value(QStringLiteral("codigodiag")).toString(), QStringLiteral("00001"));
    EXPECT_EQ(dCalendario.value(QStringLiteral("permiso")).toString(), QStringLiteral("N"));
    // After the calendar closes the list is reloaded, and the 1 June appointment brings it back to
    // three.
    EXPECT_EQ(m.aCitas.nFilas(), 3);
    // A blank record empties the list.
    m.oSQL->Blank();
    // A blank record has no diagnosis, so refreshing leaves the list empty.
    m.refreshCitas();
    EXPECT_EQ(m.aCitas.nFilas(), 0);
}

TEST(FichasClinica, LaBusquedaDeLaFichaPosicionaYOfreceElResultadoOtraVez)
{
    ClinicaPrueba c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    // Patients with codes 00001 to 00004 are inserted.
    for (int i = 1; i <= 4; ++i)
        c.paciente(QStringLiteral("0000%1").arg(i), QStringLiteral("Paciente %1").arg(i));
    TmantPaciente m(c.con());
    ASSERT_TRUE(m.New());
    const QList<QList<TValor>> aIds =
        c.filas(QStringLiteral("SELECT id FROM paciente WHERE codigopac IN ('00002', '00004') ORDER BY codigopac"));
    ASSERT_EQ(aIds.size(), 2);
    const long long n2 = aIds.at(0).value(0).toDecimal().toLongLong();
    const long long n4 = aIds.at(1).value(0).toDecimal().toLongLong();
    // The first search gets no earlier result. The handler answers with the chosen id n4, the ids
    // and rows of a two-row result, and index 2 for the chosen row.
    ui.responderDialogo(QStringLiteral("TFormScanPaciente"), [&](QVariantMap& d) {
        EXPECT_TRUE(d.value(QStringLiteral("filas")).toList().isEmpty());
        d[QStringLiteral("id")] = n4;
        d[QStringLiteral("ids")] = QVariantList{n2, n4};
        d[QStringLiteral("filas")] = QVariantList{QVariant(QVariantList{n2}), QVariant(QVariantList{n4})};
        d[QStringLiteral("indice")] = 2;
        return 1;
    });
    // OnBuscar positions on the chosen record.
    ASSERT_TRUE(m.OnBuscar());
    EXPECT_EQ(m.codigoActual(), QStringLiteral("00004"));
    // Previous moves through the result only.
    m.oSQL->Skip(-1);
    // Skip moves within the search result, so going back from 00004 lands on 00002, not 00003.
    EXPECT_EQ(m.codigoActual(), QStringLiteral("00002"));
    // The next search offers the last result; cancelling it changes nothing.
    ui.responderDialogo(QStringLiteral("TFormScanPaciente"), [&](QVariantMap& d) {
        // The next search is handed the previous two rows and index 2, and returning 2 cancels it.
        EXPECT_EQ(d.value(QStringLiteral("filas")).toList().size(), 2);
        EXPECT_EQ(d.value(QStringLiteral("indice")).toInt(), 2);
        return 2;
    });
    // A cancelled search returns false and leaves the record where it was.
    EXPECT_FALSE(m.OnBuscar());
    EXPECT_EQ(m.codigoActual(), QStringLiteral("00002"));
}
