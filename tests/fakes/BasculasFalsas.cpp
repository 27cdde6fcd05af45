/*
 * Two scale peers for the tests, each built on ServidorFalso. In each, trama cuts the incoming
 * bytes into whole commands, and responder turns each command into a reply, changing the public
 * scale fields as the command asks. The base class calls responder while holding its lock, so
 * comandos() and the state the commands change move together. Each constructor starts the serving
 * thread only after its own fields exist, and each destructor stops it before they are destroyed.
 */
#include "fakes/BasculasFalsas.h"

#include "base/TCodec1252.h"

#include <QSet>

namespace {

// Codes that carry one field; the others carry none.
const QSet<QString> kUnCampo{"TS", "IP", "WQ", "IN", "LP", "WS"};

// The success frame around a payload: ok("0") gives "#1#0#" and ok() gives "#1##".
QByteArray ok(const QByteArray& cCarga = {})
{
    return "#1#" + cCarga + "#";
}

// Whole kilograms padded to nEnteros digits, a comma, then three digits of grams: gramos(1250, 2)
// gives "01,250" and gramos(1250, 3) gives "001,250".
QString gramos(int g, int nEnteros)
{
    return QStringLiteral("%1,%2").arg(g / 1000, nEnteros, 10, QChar(u'0')).arg(g % 1000, 3, 10, QChar(u'0'));
}

} // namespace

// ------------------------------------------------------------------ Dibal

ScaleConnectorFalso::ScaleConnectorFalso()
{
    // The serving thread calls trama and responder, which this class overrides, so it starts here
    // rather than in the base constructor.
    arrancar();
}

ScaleConnectorFalso::~ScaleConnectorFalso()
{
    // Joins the thread before the fields responder reads are destroyed; the base destructor's
    // parar then finds nothing to join.
    parar();
}

// Returns the length of the first complete frame, or 0 to wait for more bytes. For example
// "#TS#500#" has n1 = 3, and "TS" takes a field, so n2 = 7 and the result is 8; "#WE#" gives 4.
qsizetype ScaleConnectorFalso::trama(const QByteArray& b) const
{
    if (b.isEmpty())
        return 0;
    if (b[0] != '#')
        return 1; // not a command: dropped byte by byte
    const qsizetype n1 = b.indexOf('#', 1);
    // No closing '#' for the code yet, so the frame is still incomplete.
    if (n1 < 0)
        return 0;
    const QString cCodigo = QString::fromLatin1(b.mid(1, n1 - 1));
    // A code without fields ends at its second '#'.
    if (!kUnCampo.contains(cCodigo))
        return n1 + 1;
    const qsizetype n2 = b.indexOf('#', n1 + 1);
    return n2 < 0 ? 0 : n2 + 1;
}

// The text between the first two '#' of each recorded command.
QStringList ScaleConnectorFalso::codigos() const
{
    QStringList l;
    for (const QByteArray& c : comandos())
        l << QString::fromLatin1(c.mid(1, c.indexOf('#', 1) - 1));
    return l;
}

// The whole command, with its '#' separators, decoded from Windows-1252.
QStringList ScaleConnectorFalso::textos() const
{
    QStringList l;
    for (const QByteArray& c : comandos())
        l << DE1252(c);
    return l;
}

// c is one frame as cut by trama. For "#TS#500#", n1 = 3 and the size is 8, so cCampo = mid(4, 3)
// = "500"; a frame with no field gives an empty cCampo.
RespuestaFalsa ScaleConnectorFalso::responder(const QByteArray& c)
{
    const qsizetype n1 = c.indexOf('#', 1);
    const QString cCodigo = QString::fromLatin1(c.mid(1, n1 - 1));
    const QByteArray cCampo = c.mid(n1 + 1, c.size() - n1 - 2);
    // A forced reply is returned before any state change, so a forced "TP", for example, leaves
    // nTara as it was.
    if (aForzado.contains(cCodigo))
        return aForzado.value(cCodigo);
    if (cCodigo == u"TP") {
        // The tare is taken from the weight now on the plate.
        nTara = nPeso;
        lTaraPreset = false;
    } else if (cCodigo == u"TR") {
        nTara = 0;
        lTaraPreset = false;
    } else if (cCodigo == u"TS") {
        // A field that is not a number gives a tare of 0.
        nTara = cCampo.toInt();
        lTaraPreset = true;
    } else if (cCodigo == u"TG") {
        // Zero-padded to five digits without truncating: a tare of 300 gives "#1#00300#".
        return RespuestaFalsa::de(ok(QByteArray::number(nTara).rightJustified(5, '0')));
    } else if (cCodigo == u"TY") {
        return RespuestaFalsa::de(ok(lTaraPreset ? "1" : "0"));
    } else if (cCodigo == u"WG" || cCodigo == u"WL") {
        return RespuestaFalsa::de(ok(QByteArray::number(nPeso).rightJustified(5, '0')));
    } else if (cCodigo == u"WE") {
        // Each "WE" takes the next queued answer; once the queue is empty the scale reports
        // stable. An unstable scale replies "#0##".
        bool lEstable = true;
        if (!aEstable.empty()) {
            lEstable = aEstable.front();
            aEstable.pop_front();
        }
        return RespuestaFalsa::de(lEstable ? ok() : QByteArray("#0##"));
    } else if (cCodigo == u"IA" || cCodigo == u"IG") {
        return RespuestaFalsa::de(ok("0"));
    } else if (cCodigo == u"SU") {
        return RespuestaFalsa::de(ok(cUnidad));
    } else if (cCodigo == u"SC") {
        return RespuestaFalsa::de(ok(cSimbolo));
    } else if (cCodigo == u"SD") {
        return RespuestaFalsa::de(ok(cDecimales));
    } else if (!QStringList{"I", "C", "WZ", "TF", "TT", "WS", "WW", "WU", "IP", "WQ", "IN", "MU", "MH", "CO", "CG",
                             "LP", "LF"}
                    .contains(cCodigo)) {
        // Codes in the list above are accepted with an empty OK; any other code gets this error
        // frame.
        return RespuestaFalsa::de("#0#?#");
    }
    return RespuestaFalsa::de(ok());
}

// ----------------------------------------------------------------- Kubrix

KubrixFalso::KubrixFalso()
{
    // The display starts blank, 16 spaces wide, the width that "001" and "010" use.
    cDescripcion = QString(16, u' ');
    arrancar();
}

KubrixFalso::~KubrixFalso()
{
    parar();
}

qsizetype KubrixFalso::trama(const QByteArray& b) const
{
    // Frames end at CR LF, and the length returned includes those two bytes.
    const qsizetype n = b.indexOf("\r\n");
    return n < 0 ? 0 : n + 2;
}

QStringList KubrixFalso::numeros() const
{
    QStringList l;
    for (const QByteArray& c : comandos())
        l << QString::fromLatin1(c.mid(6, 3));
    return l;
}

QStringList KubrixFalso::textos() const
{
    QStringList l;
    for (const QByteArray& c : comandos())
        l << DE1252(c.left(c.size() - 2));
    return l;
}

// respuesta("001", "X") gives "KBX001XOK000" followed by CR LF.
QByteArray KubrixFalso::respuesta(const QString& cNumero, const QString& cCarga, bool lOk, const QString& cCodigo)
{
    return A1252(QStringLiteral("KBX") + cNumero + cCarga + (lOk ? QStringLiteral("OK") : QStringLiteral("ER")) +
                 cCodigo + QStringLiteral("\r\n"));
}

RespuestaFalsa KubrixFalso::responder(const QByteArray& c)
{
    const QString t = DE1252(c.left(c.size() - 2));
    const QString cNumero = t.mid(6, 3);
    const QString cCampos = t.mid(9);
    // Lines that do not start with KBXCMD are answered with number 000 and error 099.
    if (!t.startsWith(QStringLiteral("KBXCMD")))
        return RespuestaFalsa::de(respuesta(QStringLiteral("000"), QString(), false, QStringLiteral("099")));
    // Forced replies go by command number and skip any state change.
    if (aForzado.contains(cNumero))
        return aForzado.value(cNumero);
    QString cCarga;
    if (cNumero == u"001") {
        // With a tare of 0 the payload starts "00,000", then the description cut or padded to 16,
        // '0', the preset and fixed flags, and "0000".
        cCarga = gramos(nTara, 2) + cDescripcion.leftJustified(16, u' ', true) + u'0' + (lTaraPreset ? u'1' : u'0') +
                 (lTaraFijada ? u'1' : u'0') + QStringLiteral("0000");
    } else if (cNumero == u"002") {
        nTara = nPeso;
        lTaraPreset = false;
    } else if (cNumero == u"003") {
        lTaraFijada = true;
    } else if (cNumero == u"004") {
        nTara = cCampos.toInt();
        lTaraPreset = true;
    } else if (cNumero == u"005") {
        nTara = 0;
        lTaraPreset = false;
        lTaraFijada = false;
    } else if (cNumero == u"010") {
        // Skips the first six characters of the fields and keeps the next 16.
        cDescripcion = cCampos.mid(6, 16);
    } else if (cNumero == u"018") {
        cDescripcion = QString(16, u' ');
    } else if (cNumero == u"013") {
        // Any code other than "000" makes "013" fail with that code and no payload.
        if (cCodigoPeso != u"000")
            return RespuestaFalsa::de(respuesta(cNumero, QString(), false, cCodigoPeso));
        // With nPeso 1250 and nTransaccion 77 this gives "001,250", 19 dashes, "00077" and "00".
        cCarga = gramos(nPeso, 3) + QString(19, u'-') + QStringLiteral("%1").arg(nTransaccion, 5, 10, QChar(u'0')) +
                 QStringLiteral("00");
    } else if (cNumero == u"064") {
        cCarga = cConfiguracion;
    } else if (!QStringList{"008", "009", "012", "017", "050", "051", "061", "076", "077"}.contains(cNumero)) {
        return RespuestaFalsa::de(respuesta(cNumero, QString(), false, QStringLiteral("099")));
    }
    // Commands that only change state reply OK with an empty payload.
    return RespuestaFalsa::de(respuesta(cNumero, cCarga));
}
