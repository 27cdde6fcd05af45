/*
 * Checks a professional's code and PIN at the kiosk against the stored hash in profesional, and
 * slows down repeated failures. identificar pads a numeric code, refuses empty fields and any
 * attempt made while the wait is still running, then verifies the PIN. A failure raises the shared
 * count and sets dEsperaHasta from retardoTrasFallos, and segundosEspera reads that deadline back.
 * A success clears both.
 */
#include "clinic/TEntradaTabletClinic.h"

#include "base/TClaveAcceso.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "clinic/TFichaClinica.h"
#include "clinic/TTextosClinica.h"
#include "shell/TClaveHash.h"

#include <QRegularExpression>

using namespace clinica;

TEntradaTabletClinic::TEntradaTabletClinic(TPGconnection* c) : oCon(c) {}

int TEntradaTabletClinic::retardoTrasFallos(int n)
{
    if (n <= 0)
        return 0;
    // Doubles from 1 second: n=1 gives 1, n=4 gives 8, n=9 gives 256. From n=10 the shift would
    // pass 300, so the cap is returned directly, which also keeps large n from overflowing the
    // shift.
    return n > 9 ? MAXESPERA : qMin(MAXESPERA, 1 << (n - 1));
}

int TEntradaTabletClinic::segundosEspera() const
{
    if (!dEsperaHasta.isValid())
        return 0;
    const qint64 nMs = TReloj::ahora().msecsTo(dEsperaHasta);
    // Rounds up, so 1500 ms shows as 2 seconds and any wait under a second still shows as 1.
    return nMs <= 0 ? 0 : int((nMs + 999) / 1000);
}

QString TEntradaTabletClinic::normalizaCodigo(const QString& cCodigo)
{
    const QString c = cCodigo.trimmed();
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,4}$"));
    // Only 1 to 4 digits are padded. "12345" and codes with letters are returned trimmed but
    // otherwise as typed.
    return re.match(c).hasMatch() ? c.rightJustified(5, u'0') : c;
}

bool TEntradaTabletClinic::identificar(const QString& cCodigo, const QString& cPin, QString* cCodigoProf,
                                       QString* cNombreProf)
{
    const QString cPinLimpio = cPin.trimmed();
    const QString cCod = normalizaCodigo(cCodigo);
    if (cCod.isEmpty()) {
        MSGALERT(MSG_CODIGO_VACIO, TIT_ATENCION);
        return false;
    }
    if (cPinLimpio.isEmpty()) {
        MSGALERT(MSG_PIN_VACIO, TIT_ATENCION);
        return false;
    }
    if (const int n = segundosEspera(); n > 0) {
        MSGALERT(MSG_ESPERE_REINTENTO.arg(n), TIT_ATENCION);
        return false;
    }
    const TFilasClinica f =
        CONSULTACLINICA(oCon, QStringLiteral("SELECT codigoprof, nombreprof, claveprof FROM profesional "
                                             "WHERE codigoprof = $1 ORDER BY id LIMIT 1"),
                        {TValor(cCod)});
    const QString cClave = f.valor(0, QStringLiteral("claveprof")).toTexto().trimmed();
    bool lOk = false;
    // A PIN longer than MAXPIN, or a code with no stored hash, skips the real check and lOk stays
    // false.
    if (cPinLimpio.size() <= MAXPIN && !cClave.isEmpty()) {
        lOk = CLAVEACEPTADA(cPinLimpio, cClave);
    } else {
        // An unknown code takes as long as a wrong PIN.
        static const QString cHashFalso = CLAVEHASH(QStringLiteral("00000000"));
        // The verification result is discarded; this call only spends the time.
        CLAVEVERIFICA(cPinLimpio + u'x', cHashFalso);
    }
    if (!lOk) {
        ++nFallos;
        // The wait is counted from this failure, not from the first one.
        dEsperaHasta = TReloj::ahora().addSecs(retardoTrasFallos(nFallos));
        MSGALERT(MSG_PIN_ERRONEO, TIT_ATENCION);
        return false;
    }
    nFallos = 0;
    dEsperaHasta = QDateTime();
    if (cCodigoProf)
        *cCodigoProf = f.valor(0, QStringLiteral("codigoprof")).toTexto().trimmed();
    if (cNombreProf)
        *cNombreProf = f.valor(0, QStringLiteral("nombreprof")).toTexto().trimmed();
    return true;
}
