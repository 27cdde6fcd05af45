/*
 * Implements a process-wide clock that a test can fix to one moment, and conversions between dates
 * and "dd/mm/yyyy" text, SQL "yyyy-mm-dd" text and Spanish day and month names. The fixed moment
 * is shared state guarded by a mutex, so readers and the setter may run on different threads. CTOD
 * splits typed text on the first "/", "-" or "." it finds, reads each field through nCampo, maps
 * two-digit years through SIGLOPIVOTE (which reads the clock), and only then builds the QDate.
 */
#include "base/TFechas.h"

#include <QStringList>
#include <mutex>

namespace {

std::mutex mutexReloj;
// An invalid QDateTime is the default, so until fijar is called ahora falls through to the system
// time.
QDateTime dMomentoFijo; // invalid: the clock runs

// Indexed by dayOfWeek() - 1; Qt numbers Monday as 1, so "lunes" comes first.
const char* const aDias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
const char* const aMeses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                              "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};

// One field of a typed date: blanks around are allowed; anything but digits
// inside is not. Returns -1 when the field is not a number; 0 for an empty one.
int nCampo(const QString& cCampo, int nMaxCifras, int* nCifras)
{
    // The digit count is of the trimmed text, so " 6" has one digit; CTOD uses the year's count to
    // tell two-digit years from four-digit ones.
    const QString c = cCampo.trimmed();
    *nCifras = static_cast<int>(c.size());
    if (c.isEmpty())
        return 0;
    if (c.size() > nMaxCifras)
        return -1;
    int n = 0;
    for (QChar ch : c) {
        if (ch < u'0' || ch > u'9')
            return -1;
        n = n * 10 + (ch.unicode() - u'0');
    }
    return n;
}

} // namespace

QDateTime TReloj::ahora()
{
    std::lock_guard<std::mutex> bloqueo(mutexReloj);
    if (dMomentoFijo.isValid())
        return dMomentoFijo;
    return QDateTime::currentDateTime();
}

void TReloj::fijar(const QDateTime& momento)
{
    std::lock_guard<std::mutex> bloqueo(mutexReloj);
    dMomentoFijo = momento;
}

QString HORAACTUAL()
{
    return TReloj::ahora().time().toString(QStringLiteral("HH:mm"));
}

int SIGLOPIVOTE(int anioDosCifras)
{
    // A full year (or nonsense) is left as it is.
    if (anioDosCifras < 0 || anioDosCifras > 99)
        return anioDosCifras;
    const int nInicio = TReloj::hoy().year() - 20;
    // Worked example in 2026: nInicio is 2006 and the century base is 2000, so "06" gives 2006,
    // while "05" gives 2005, which is below 2006 and so becomes 2105.
    int nAnio = nInicio - (nInicio % 100) + anioDosCifras;
    if (nAnio < nInicio)
        nAnio += 100;
    return nAnio;
}

QDate CTOD(const QString& texto, bool* ok)
{
    auto resultado = [ok](bool lBien, const QDate& d) {
        if (ok)
            *ok = lBien;
        return d;
    };
    const QString c = texto.trimmed();
    if (c.isEmpty())
        return resultado(true, QDate());

    // The same separator twice: "/", "-" or ".".
    QChar cSep;
    // Only the first separator found is used for the split, so "12/03-2024" splits on "/" into two
    // parts and is rejected.
    for (QChar ch : c) {
        if (ch == u'/' || ch == u'-' || ch == u'.') {
            cSep = ch;
            break;
        }
    }
    if (cSep.isNull())
        return resultado(false, QDate());
    const QStringList aPartes = c.split(cSep);
    if (aPartes.size() != 3)
        return resultado(false, QDate());

    int nCifrasDia = 0, nCifrasMes = 0, nCifrasAnio = 0;
    const int nDia = nCampo(aPartes[0], 2, &nCifrasDia);
    const int nMes = nCampo(aPartes[1], 2, &nCifrasMes);
    int nAnio = nCampo(aPartes[2], 4, &nCifrasAnio);
    if (nDia < 0 || nMes < 0 || nAnio < 0)
        return resultado(false, QDate());

    // "  /  /    ", "00/00/0000", "0/0/00": the empty date.
    if (nDia == 0 && nMes == 0 && nAnio == 0)
        return resultado(true, QDate());

    // A year of one or three digits is refused; an all-zero date has already returned above as the
    // empty date.
    if (nCifrasAnio == 2)
        nAnio = SIGLOPIVOTE(nAnio);
    else if (nCifrasAnio != 4)
        return resultado(false, QDate());

    const QDate d(nAnio, nMes, nDia);
    // Day and month pairs that QDate refuses, such as 31/02, give ok=false.
    if (!d.isValid() || nAnio < 1)
        return resultado(false, QDate());
    return resultado(true, d);
}

QString DTOC(const QDate& fecha)
{
    if (!fecha.isValid())
        return QStringLiteral("  /  /    ");
    return QStringLiteral("%1/%2/%3")
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(fecha.month(), 2, 10, QLatin1Char('0'))
        .arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

QString DTOS_SQL(const QDate& fecha)
{
    if (!fecha.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(fecha.year(), 4, 10, QLatin1Char('0'))
        .arg(fecha.month(), 2, 10, QLatin1Char('0'))
        .arg(fecha.day(), 2, 10, QLatin1Char('0'));
}

QString DIASEMANA(const QDate& fecha)
{
    if (!fecha.isValid())
        return QString();
    return QString::fromUtf8(aDias[fecha.dayOfWeek() - 1]);
}

QString NOMBREMES(int mes)
{
    if (mes < 1 || mes > 12)
        return QString();
    return QString::fromUtf8(aMeses[mes - 1]);
}
