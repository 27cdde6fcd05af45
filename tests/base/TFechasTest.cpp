// Dates: typed text to date with the century pivot, date to text, names.
#include "base/TFechas.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Fixes the clock for one test and lets it run again afterwards.
class RelojFijo : public ::testing::Test {
protected:
    // Fixes the clock at 10:30 on the given day. Month and day default to 15 June, so the pivot
    // tests only change the year.
    void fijarAnio(int nAnio, int nMes = 6, int nDia = 15)
    {
        TReloj::fijar(QDateTime(QDate(nAnio, nMes, nDia), QTime(10, 30)));
    }
    // A null QDateTime hands the clock back to real time, as RelojFijoYLibre checks, so a fixed
    // year never leaks into the next test.
    void TearDown() override { TReloj::fijar(QDateTime()); }
};

// One row of the parser table: the typed text, whether CTOD must accept it, and the date it must
// give.
struct CasoCtod {
    const char* cTexto;
    bool lOk;
    QDate dEsperada; // null: the empty date (or nothing when not ok)
};

} // namespace

// With the year at 2026, "06" stays 2006 but "05" falls below the window's start and becomes 2105;
// "00" becomes 2100.
TEST_F(RelojFijo, CtodLeeTextosTecleadosConElRelojEn2026)
{
    fijarAnio(2026, 3, 1); // window of two-digit years: 2006 .. 2105
    // Blanks and all-zero fields stand for the empty date and are accepted. A field that is only
    // partly empty, has the wrong width, is out of range or has a stray or mixed separator is
    // rejected.
    const CasoCtod aCasos[] = {
        {"05/01/2024", true, QDate(2024, 1, 5)},
        {"5/1/2024", true, QDate(2024, 1, 5)},
        {"05-01-2024", true, QDate(2024, 1, 5)},
        {"05.01.2024", true, QDate(2024, 1, 5)},
        {" 05/01/2024 ", true, QDate(2024, 1, 5)},
        {"29/02/2024", true, QDate(2024, 2, 29)},
        {"31/12/1899", true, QDate(1899, 12, 31)},
        // pivot edges
        {"01/01/06", true, QDate(2006, 1, 1)},
        {"31/12/05", true, QDate(2105, 12, 31)},
        {"15/06/99", true, QDate(2099, 6, 15)},
        {"15/06/00", true, QDate(2100, 6, 15)},
        {"15/06/26", true, QDate(2026, 6, 15)},
        {"29/02/24", true, QDate(2024, 2, 29)},
        // the empty date
        {"", true, QDate()},
        {"   ", true, QDate()},
        {"  /  /    ", true, QDate()},
        {"  /  /  ", true, QDate()},
        {"00/00/0000", true, QDate()},
        {"00/00/00", true, QDate()},
        {"00-00-0000", true, QDate()},
        // invalid
        {"29/02/2023", false, QDate()},
        {"31/04/2024", false, QDate()},
        {"32/01/2024", false, QDate()},
        {"00/01/2024", false, QDate()},
        {"01/00/2024", false, QDate()},
        {"01/13/2024", false, QDate()},
        {"01/01/0000", false, QDate()},
        {"05/  /2024", false, QDate()},
        {"05/01/    ", false, QDate()},
        {"05/01/202", false, QDate()},
        {"05/01/2", false, QDate()},
        {"05/01/20245", false, QDate()},
        {"005/01/2024", false, QDate()},
        {"ab/01/2024", false, QDate()},
        {"05/01/2024/", false, QDate()},
        {"05/01", false, QDate()},
        {"05012024", false, QDate()},
        {"05/01-2024", false, QDate()},
        {"+5/01/2024", false, QDate()},
        {"hoy", false, QDate()},
    };
    for (const auto& c : aCasos) {
        // Starts the flag at the opposite of the expected answer, so a CTOD that never writes it
        // fails the check.
        bool ok = !c.lOk;
        const QDate d = CTOD(QString::fromUtf8(c.cTexto), &ok);
        EXPECT_EQ(ok, c.lOk) << c.cTexto;
        EXPECT_EQ(d, c.dEsperada) << c.cTexto << " -> " << d.toString(Qt::ISODate).toStdString();
        // CTOD gives either the null date or a valid one, never an invalid non-null QDate.
        EXPECT_TRUE(d.isNull() || d.isValid()) << c.cTexto;
    }
}

// The window runs from twenty years before the clock's year to seventy-nine after. With 1990, 70
// gives 1970 and 69 gives 2069; with 2120, 0 gives 2100 and 99 gives 2199.
TEST_F(RelojFijo, PivoteSigueAlRelojDelPrograma)
{
    struct Caso {
        int nAnioActual;
        int nDosCifras;
        int nEsperado;
    };
    const Caso aCasos[] = {
        {2026, 6, 2006},  {2026, 5, 2105},  {2026, 0, 2100},  {2026, 99, 2099},
        {1990, 70, 1970}, {1990, 69, 2069}, {1990, 75, 1975}, {1990, 0, 2000},
        {2000, 80, 1980}, {2000, 79, 2079}, {2120, 0, 2100},  {2120, 99, 2199},
        {2119, 99, 2099}, {2119, 98, 2198},
    };
    for (const auto& c : aCasos) {
        fijarAnio(c.nAnioActual);
        EXPECT_EQ(SIGLOPIVOTE(c.nDosCifras), c.nEsperado) << c.nAnioActual << " " << c.nDosCifras;
        // The date parser uses the same window.
        const QString cTexto = QStringLiteral("01/01/%1").arg(c.nDosCifras, 2, 10, QLatin1Char('0'));
        bool ok = false;
        EXPECT_EQ(CTOD(cTexto, &ok), QDate(c.nEsperado, 1, 1)) << cTexto.toStdString();
        EXPECT_TRUE(ok);
    }
    // The window moves on 1 January, not on the real date.
    fijarAnio(2025, 12, 31);
    // On 31 December 2025 the window is 2005..2104, so 05 stays 2005. A day later it starts at
    // 2006, and 05 becomes 2105.
    EXPECT_EQ(SIGLOPIVOTE(5), 2005);
    fijarAnio(2026, 1, 1);
    EXPECT_EQ(SIGLOPIVOTE(5), 2105);
    // Full years pass through.
    EXPECT_EQ(SIGLOPIVOTE(1998), 1998);
}

TEST_F(RelojFijo, RelojFijoYLibre)
{
    fijarAnio(2001, 2, 3);
    EXPECT_EQ(TReloj::hoy(), QDate(2001, 2, 3));
    EXPECT_EQ(TReloj::ahora(), QDateTime(QDate(2001, 2, 3), QTime(10, 30)));
    TReloj::fijar(QDateTime());
    const QDateTime dAntes = QDateTime::currentDateTime();
    const QDateTime dReloj = TReloj::ahora();
    // Once released, ahora() must follow the real clock: no earlier than the moment read just
    // before it, and at most five seconds after.
    EXPECT_LE(dAntes.secsTo(dReloj), 5);
    EXPECT_GE(dAntes.secsTo(dReloj), 0);
}

TEST(Fechas, TextoDeFechaYVueltaEnCadaDiaDeTresAnios)
{
    // Qt's own formatter is the reference for the text; reading the text
    // back must give the same day.
    for (QDate d(1999, 1, 1); d <= QDate(2001, 12, 31); d = d.addDays(1)) {
        // ASSERT stops at the first wrong day, so a broken formatter reports one date rather than
        // about a thousand. The three years cross into 2000, a leap year.
        ASSERT_EQ(DTOC(d).toStdString(), d.toString(QStringLiteral("dd/MM/yyyy")).toStdString());
        ASSERT_EQ(DTOS_SQL(d).toStdString(), d.toString(Qt::ISODate).toStdString());
        bool ok = false;
        ASSERT_EQ(CTOD(DTOC(d), &ok), d) << DTOC(d).toStdString();
        ASSERT_TRUE(ok);
    }
    // The empty date prints as the blank mask with its slashes, ten characters wide like a real
    // date. It reads back as the empty date with ok set.
    EXPECT_EQ(DTOC(QDate()).toStdString(), "  /  /    ");
    EXPECT_EQ(DTOS_SQL(QDate()).toStdString(), "");
    bool ok = false;
    EXPECT_TRUE(CTOD(DTOC(QDate()), &ok).isNull());
    EXPECT_TRUE(ok);
}

TEST(Fechas, NombresDeDiasYMesesEnMinusculas)
{
    // Reference: the Spanish names of Qt's locale data, in lower case.
    const QLocale oEs(QLocale::Spanish, QLocale::Spain);
    // Month numbers 1..12 are compared with Spain's stand-alone long names, lower-cased.
    for (int nMes = 1; nMes <= 12; ++nMes)
        EXPECT_EQ(NOMBREMES(nMes).toStdString(), oEs.standaloneMonthName(nMes, QLocale::LongFormat).toLower().toStdString()) << nMes;
    // 1 January 2024 was a Monday.
    for (int i = 0; i < 7; ++i) {
        const QDate d = QDate(2024, 1, 1).addDays(i);
        EXPECT_EQ(DIASEMANA(d).toStdString(), oEs.standaloneDayName(d.dayOfWeek(), QLocale::LongFormat).toLower().toStdString())
            << d.toString(Qt::ISODate).toStdString();
    }
    // Literal names, accent included, so the check does not rest only on Qt's locale data.
    EXPECT_EQ(DIASEMANA(QDate(2024, 1, 5)).toStdString(), "viernes");
    EXPECT_EQ(DIASEMANA(QDate(2024, 2, 28)).toStdString(), "miércoles");
    EXPECT_EQ(NOMBREMES(9).toStdString(), "septiembre");
    // Months out of 1..12 and the null date give an empty name.
    EXPECT_EQ(NOMBREMES(0).toStdString(), "");
    EXPECT_EQ(NOMBREMES(13).toStdString(), "");
    EXPECT_EQ(DIASEMANA(QDate()).toStdString(), "");
}
