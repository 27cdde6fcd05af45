/*
 * Keeps the confitpv row of one terminal, found by nidpc, and tests the devices it names. The
 * constructor opens the table; Create then opens the terminal's row for edit or starts a new one
 * filled by LoadDEFAULT, and get, set and Grabar work on that row, Grabar saving it in a
 * transaction that numbers a new code and reloading the live configuration when the row is this
 * machine's. Duplicar replaces the row with another terminal's, borrarTerminal deletes another's,
 * and turning security on needs an administrator code. The tests send raw codes to printers, read
 * a scale terminal's serial number, look up a weighed line and weigh on a network scale.
 */
#include "pos/TMantConfiTPV.h"

#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/TConfigBasculas.h"
#include "devices/TDibal_CS1100.h"
#include "devices/THardware.h"
#include "devices/TPesadaBascula.h"
#include "devices/THardwareImpresoras.h"
#include "reports/TBackendInformes.h"
#include "reports/TInformeSQL.h"
#include "shell/TAjustesLocales.h"
#include "shell/TClaveHash.h"
#include "shell/TPublic.h"

#include <QFile>
#include <QRegularExpression>

// Shared and empty until set; Grabar calls it only after the live configuration reloads.
std::function<void()> TMantConfiTPV::bRefrescarVentana;

// Model codes of the Kubrix PC scales, each with its picture
// "images\" + code + "_256px.bmp".
const QStringList TMantConfiTPV::aModelosKubrix{"GR15",  "GR30",  "GR15T", "GR30T", "GR6D",  "GR15D", "GR30D",
                                                "GR15TD", "GR30TD", "GRP15", "GRP30", "GRC15", "GRC30"};

namespace {

// The defaults of a new row, as LoadDEFAULT gives them.
struct TDefecto {
    const char* cCampo;
    TValor v;
};

// Applied in this order through set, which skips columns the table lacks; after the listed fields
// come sixteen ticket-print flags and ten button flags, all on, then lBotonCobros off.
QList<TDefecto> defectos()
{
    const TValor lSi(true), lNo(false);
    QList<TDefecto> a{
        {"nOpcTipo", TValor(1)},
        {"cSeConPuer", TValor(QStringLiteral("COM1:300,n,8,1"))},
        {"cSeComAper", TValor(QStringLiteral("0000000000"))},
        {"cPaCodEsc", TValor(QStringLiteral("27,112,0,100,250"))},
        {"cPaConPuer", TValor(QStringLiteral("LPT1"))},
        {"cImpCajon", TValor(IMPRESORA_NINGUNA)},
        {"cCodEscCajon", TValor(QStringLiteral("7"))},
        {"lModNorm", lNo},
        {"cPuerto", TValor(QStringLiteral("COM0:9600,n,8,1"))},
        {"cCod1", TValor(QStringLiteral("VANTORA SOFTWARE"))},
        {"cCod2", TValor(QStringLiteral("TERMINAL DE VENTAS"))},
        {"cReset", TValor(QStringLiteral("27,64"))},
        {"cLimpia", TValor(QStringLiteral("12"))},
        {"cLimpiaC", TValor(QStringLiteral("24"))},
        {"cInif1", TValor(QStringLiteral("27,108,1,1"))},
        {"cInif2", TValor(QStringLiteral("27,108,1,2"))},
        {"cPinta1", TValor(QStringLiteral("27,81,65"))},
        {"cPinta2", TValor(QStringLiteral("27,81,66"))},
        {"cfinlin", TValor(QStringLiteral("13"))},
        {"cCursorOn", TValor(QStringLiteral("27,95"))},
        {"cCursorOFF", TValor(QStringLiteral("27,95"))},
        {"nLineas", TValor(2)},
        {"nCaracter", TValor(20)},
        {"cPie1", TValor(QStringLiteral("I.V.A. INCLUIDO"))},
        {"cPie2", TValor(QStringLiteral("Gracias por su compra"))},
        {"nOpcAper", TValor(1)},
        {"cPrinT", TValor(IMPRESORA_NINGUNA)},
        {"cPrinF", TValor(IMPRESORA_NINGUNA)},
        {"lPrinT", lSi},
        {"lPrinF", lSi},
        {"lSeguridadTPVOn", lNo},
        {"nModoTrabajo", TValor(3)},
        {"lBasculaKubrix", lNo},
        {"lBasculaDibalCS1100", lNo},
        {"cBasculaIP", TValor(QStringLiteral("127.0.0.1"))},
        {"nBasculaPORT", TValor(1000)},
        {"lBasculaCajon", lNo},
        {"lBasculaImp", lNo},
        {"cPrinEti", TValor(IMPRESORA_NINGUNA)},
        {"lCajonInteligente", lNo},
        {"lSerie2ConCIF", lNo},
    };
    for (const char* c : {"lConlogo", "lNomemp", "lCifemp", "lDiremp", "lPobemp", "lTfno", "lCliente", "lCaja",
                          "lTicket", "lFecha", "lVende", "lHora", "lUniven", "lEntrega", "lPie1", "lPie2"})
        a.append({c, lSi});
    for (const char* c : {"lBorrarLineas", "lBotonOtros", "lBotonOtrosMovCaja", "lBotonOtrosX", "lBotonOtrosZ",
                          "lBotonOtrosSalir", "lBotonOtrosInformes", "lBotonCantidad", "lBotonPrecio", "lBotonCajon"})
        a.append({c, lSi});
    a.append({"lBotonCobros", lNo});
    return a;
}

// Terminal codes are numbered over confitpv.codigo, up to 9999.
TSerieNumeros serieTerminales()
{
    TSerieNumeros s;
    s.cTabla = QStringLiteral("confitpv");
    s.cCampo = QStringLiteral("codigo");
    s.nMaximo = 9999;
    return s;
}

// The bar edition: its terminals serve tables.
bool edicionBar()
{
    // With no oP the module comes from the local settings; the comparison is trimmed and ignores
    // letter case.
    const QString c = oP ? oP->getModulo() : TAjustesLocales().getModulo();
    return c.trimmed().toUpper() == u"ZIVUZE";
}

bool esNinguna(const QString& c)
{
    // An empty name counts as no printer, as does the none entry in any letter case.
    return c.trimmed().isEmpty() || c.trimmed().compare(IMPRESORA_NINGUNA, Qt::CaseInsensitive) == 0;
}

} // namespace

// The connection falls back to oP's and the id to this machine's unique terminal id.
TMantConfiTPV::TMantConfiTPV(TPGconnection* oConfig, const QString& cId)
    : cIdTerminal(cId), oCon_(oConfig ? oConfig : (oP ? oP->oZorvConexion.get() : nullptr))
{
    if (cIdTerminal.isEmpty() && oP && oP->oHardware)
        cIdTerminal = oP->oHardware->idUniqueTerminal;
    if (oCon_) {
        oSQLconfig = std::make_unique<TMySQLdataset>(oCon_, QStringLiteral("confitpv"));
        // A table that fails to open is dropped, so every later method finds no dataset and
        // returns false or an empty value.
        if (!oSQLconfig->Open())
            oSQLconfig.reset();
    }
}

TMantConfiTPV::~TMantConfiTPV()
{
    // Only an existing row being edited is unlocked; an appended one is left alone.
    if (oSQLconfig && oSQLconfig->lEdit && !oSQLconfig->lAppend)
        oSQLconfig->unLock();
}

TValor TMantConfiTPV::get(const QString& cCampo) const
{
    // Unknown columns read as an empty TValor and set skips them, so defaults and copies may name
    // fields the table lacks.
    return oSQLconfig && oSQLconfig->FieldExist(cCampo) ? oSQLconfig->get(cCampo) : TValor();
}

void TMantConfiTPV::set(const QString& cCampo, const TValor& v)
{
    if (oSQLconfig && oSQLconfig->FieldExist(cCampo))
        oSQLconfig->set(cCampo, v);
}

// ---------------------------------------------------------------- the row

bool TMantConfiTPV::Create()
{
    if (!oSQLconfig)
        return false;
    // An existing row takes its security flag from the table and is opened with Edit, whose result
    // is returned.
    if (oSQLconfig->Locate(QStringLiteral("*"), QStringLiteral("nidpc = $1"), false, false, {TValor(cIdTerminal)})) {
        lSeguridadON = get(QStringLiteral("lSeguridadTPVOn")).toLogico();
        return oSQLconfig->Edit();
    }
    lSeguridadON = false;
    // No row: a new one gets the defaults but is not saved until Grabar.
    oSQLconfig->AddNew();
    LoadDEFAULT();
    return true;
}

void TMantConfiTPV::LoadDEFAULT(int n)
{
    // Defaults go first so the bar edition's values below replace them: nModoTrabajo 3 becomes 1.
    for (const TDefecto& d : defectos())
        set(QString::fromLatin1(d.cCampo), d.v);
    // A new terminal of the bar edition starts in bar mode (tables, moving
    // them) and sends its comandas to bar and kitchen.
    if (edicionBar()) {
        set(QStringLiteral("nModoTrabajo"), TValor(1));
        set(QStringLiteral("cOpcionPC"), QStringLiteral("1"));
        set(QStringLiteral("cOpcionPDA"), QStringLiteral("1"));
    }
    // Without a connection the code is 0; the description uses n when positive, otherwise the code
    // with a floor of 1, so code 0 gives Terminal Nº 1 and code 7 gives Terminal Nº 7.
    const qint64 nCodigo = oCon_ ? TNumerador(oCon_, serieTerminales()).siguiente() : 0;
    set(QStringLiteral("nIdPC"), cIdTerminal);
    set(QStringLiteral("codigo"), TValor(nCodigo));
    set(QStringLiteral("descripc"), QStringLiteral("Terminal Nº ") + QString::number(n > 0 ? n : qMax<qint64>(nCodigo, 1)));
    lSeguridadON = false;
}

bool TMantConfiTPV::crearSiFalta(TPGconnection* oConfig, const QString& cId)
{
    // A temporary maintainer on the given connection; its destructor releases any edit it opened.
    TMantConfiTPV m(oConfig, cId);
    if (!m.oSQLconfig)
        return false;
    // An existing row is enough and nothing is changed.
    if (m.oSQLconfig->Locate(QStringLiteral("*"), QStringLiteral("nidpc = $1"), true, false, {TValor(m.cIdTerminal)}))
        return true;
    if (!m.Create())
        return false;
    // When the row is not new nothing is saved; a new one is saved at once with its defaults.
    return !m.isNuevo() || m.Grabar();
}

QStringList TMantConfiTPV::LoadImpresoras(bool lInformes)
{
    // Tickets, invoices, labels and comandas print through the report engine,
    // which also has the built-in "PDF" printer; the drawer takes raw codes,
    // which only a printer of the system can receive.
    return QStringList{IMPRESORA_NINGUNA} + (lInformes ? IMPRESORASDIALOGO() : THardwareImpresoras::nombres());
}

QStringList TMantConfiTPV::getATitulosinformes(const QString& cTipo)
{
    TInformeSQL oInf(cTipo);
    return oInf.getATitulosinformes();
}

// ------------------------------------------------------------------ saving

bool TMantConfiTPV::validarCodigos()
{
    // Each of the five code fields must turn into bytes; the first that does not stops saving,
    // with its caption and value in the message.
    const struct {
        const char* cCampo;
        const char* cCaption;
    } aCodigos[] = {{"cCodEscCajon", "Código de escape separado por coma:"},
                    {"cCodEscBuzzer1", "ESC Buzzer1:"},
                    {"cCodEscBuzzer2", "ESC Buzzer2:"},
                    {"cCodEscBuzzer3", "ESC Buzzer3:"},
                    {"cCodEscBuzzer4", "ESC Buzzer4:"}};
    for (const auto& c : aCodigos) {
        const QString v = get(QString::fromLatin1(c.cCampo)).toTexto().trimmed();
        QByteArray b;
        if (!THardwareImpresoras::codigosABytes(v, b)) {
            MSGSTOP(MSG_CODIGOS_NO_VALIDOS.arg(QString::fromUtf8(c.cCaption), v), TITULO_ATENCION);
            return false;
        }
    }
    return true;
}

bool TMantConfiTPV::Grabar()
{
    // Saving needs a row in edit or append and valid codes; with security on it also needs an
    // administrator code, typed now or already stored.
    if (!oSQLconfig || !(oSQLconfig->lEdit || oSQLconfig->lAppend) || !validarCodigos())
        return false;
    if (lSeguridadON && !hayCodigoAdmin()) {
        MSGSTOP(MSG_SEGURIDAD_SIN_CODIGO, TITULO_ATENCION);
        return false;
    }
    // A typed code is stored hashed; with none typed the stored hash stays.
    if (!cCodigoAdminNuevo.trimmed().isEmpty())
        set(QStringLiteral("codigoAdmin"), CLAVEHASH(cCodigoAdminNuevo.trimmed()));
    set(QStringLiteral("lSeguridadTPVOn"), lSeguridadON);
    set(QStringLiteral("nIdPC"), cIdTerminal);

    bool lOk = false;
    {
        TSinAlertas oSinAlertas(*oCon_);
        oCon_->BeginTrans();
        // The error count taken before the writes goes to TerminarTrans with the outcome, and its
        // result is final.
        const qsizetype nErrores = oCon_->aErrores().size();
        if (oSQLconfig->lAppend) {
            TNumerador oNum(oCon_, serieTerminales());
            // A new row gets its code through the numerator: the callback writes the offered code
            // and saves, only an Asignado result counts, and the code LoadDEFAULT put is passed as
            // the last argument.
            lOk = oNum.asignar(
                      [&](qint64 n) {
                          set(QStringLiteral("codigo"), TValor(n));
                          return oSQLconfig->Save(false, false) ? TNumerador::TEscritura::Escrita
                                                                : TNumerador::TEscritura::Fallida;
                      },
                      get(QStringLiteral("codigo")).toDecimal().toLongLong()) == TNumerador::TResultado::Asignado;
        } else {
            lOk = oSQLconfig->Save(false, false);
        }
        lOk = oCon_->TerminarTrans(lOk, nErrores);
    }
    // On failure the errors are shown and the typed code is kept for another try.
    if (!lOk) {
        oCon_->ShowErrores();
        return false;
    }
    cCodigoAdminNuevo.clear();
    // Only this machine's own row reloads the live configuration; a failed reload warns but saving
    // still returns true, and the window refresh runs only after a good reload.
    if (oP && oP->oHardware && oP->oHardware->idUniqueTerminal == cIdTerminal) {
        if (!oP->loadConfiTPV())
            MSGSTOP(MSG_PROBLEMA_CARGA, TITULO_ATENCION);
        else if (bRefrescarVentana)
            bRefrescarVentana();
    }
    return true;
}

void TMantConfiTPV::Cancelar()
{
    // The typed administrator code is discarded whether or not a row was being edited.
    if (oSQLconfig && (oSQLconfig->lEdit || oSQLconfig->lAppend))
        oSQLconfig->Cancel();
    cCodigoAdminNuevo.clear();
}

// ---------------------------------------------------------- other terminals

QList<QStringList> TMantConfiTPV::terminales() const
{
    QList<QStringList> a;
    TQuery q(oCon_);
    // Pairs of id and description ordered by description then id; a failed query gives an empty
    // list.
    if (q.Query(QStringLiteral("SELECT RTRIM(nidpc), descripc FROM confitpv ORDER BY descripc, nidpc")))
        for (int r = 0; r < q.nRows(); ++r)
            a << QStringList{q.valor(r, 0).toTexto().trimmed(), q.valor(r, 1).toTexto().trimmed()};
    return a;
}

bool TMantConfiTPV::Duplicar(const QString& cIdOtro)
{
    if (!oSQLconfig || !oCon_)
        return false;
    TQuery q(oCon_);
    // The source is the other terminal's row with the lowest id; none found stops before anything
    // changes.
    if (!q.Query(QStringLiteral("SELECT * FROM confitpv WHERE nidpc = $1 ORDER BY id LIMIT 1"), {TValor(cIdOtro.trimmed())}) ||
        q.nRows() == 0) {
        MSGSTOP(MSG_TERMINAL_NO_EXISTE, TITULO_ATENCION);
        return false;
    }
    // Code and description are read before Cancel, so this terminal keeps the values on screen,
    // unsaved edits included.
    const TValor uCodigo = get(QStringLiteral("codigo"));
    const TValor uDescripc = get(QStringLiteral("descripc"));
    bool lOk = false;
    {
        TSinAlertas oSinAlertas(*oCon_);
        oCon_->BeginTrans();
        const qsizetype nErrores = oCon_->aErrores().size();
        Cancelar();
        TQuery d(oCon_);
        // Every row of this terminal is deleted, so the copy is left as its only row.
        lOk = d.Query(QStringLiteral("DELETE FROM confitpv WHERE nidpc = $1"), {TValor(cIdTerminal)});
        if (!lOk)
            oCon_->AddError(d.nError(), d.cError());
        if (lOk) {
            oSQLconfig->AddNew();
            for (int c = 0; c < q.nFields(); ++c) {
                // Every column but id is copied, names lowered; then code, description and id are
                // set back to this terminal's.
                const QString cCampo = q.aStruct()[c].cNombre.toLower();
                if (cCampo != u"id")
                    set(cCampo, q.valor(0, c));
            }
            set(QStringLiteral("codigo"), uCodigo);
            set(QStringLiteral("descripc"), uDescripc);
            set(QStringLiteral("nIdPC"), cIdTerminal);
            lOk = oSQLconfig->Save(false, false);
        }
        lOk = oCon_->TerminarTrans(lOk, nErrores);
    }
    if (!lOk)
        oCon_->ShowErrores();
    // Create runs on success and failure alike, reopening the saved row for edit or starting a new
    // one with defaults.
    Create();
    return lOk;
}

bool TMantConfiTPV::borrarTerminal(const QString& cIdOtro, const QString& cDescripcion)
{
    const QString cId = cIdOtro.trimmed();
    // An empty id or no connection returns false with no message.
    if (cId.isEmpty() || !oCon_)
        return false;
    // The running terminal's own row cannot be deleted here.
    if (cId == cIdTerminal.trimmed()) {
        MSGSTOP(MSG_BORRAR_TERMINAL_PROPIO, TITULO_ATENCION);
        return false;
    }
    if (!MSGNOYES(MSG_BORRAR_TERMINAL + QStringLiteral("\r\n\r\n[") + cId + QStringLiteral(" - ") + cDescripcion.trimmed() +
                      u']',
                  TIT_DECIDA_QUE_HACER))
        return false;
    // A terminal's configuration belongs to its owner: another's goes only with the code.
    if (!(oP && (oP->lTecnico || oP->checkClave())))
        return false;
    // Every row with that id is deleted; a failing statement shows its error.
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("DELETE FROM confitpv WHERE nidpc = $1"), {TValor(cId)})) {
        MSGSTOP(q.cError(), TITULO_ATENCION);
        return false;
    }
    return true;
}

// ----------------------------------------------------------------- security

void TMantConfiTPV::seguridad(bool l)
{
    // The flag is written to the row but kept only when Grabar saves, which writes it again.
    lSeguridadON = l;
    set(QStringLiteral("lSeguridadTPVOn"), l);
}

bool TMantConfiTPV::hayCodigoAdmin() const
{
    // A code counts when typed now or already stored.
    return !cCodigoAdminNuevo.trimmed().isEmpty() || !get(QStringLiteral("codigoAdmin")).toTexto().trimmed().isEmpty();
}

bool TMantConfiTPV::conmutaSeguridad()
{
    // Turning security on needs a code; turning it off never does.
    if (!lSeguridadON && !hayCodigoAdmin()) {
        MSGSTOP(MSG_SEGURIDAD_SIN_CODIGO, TITULO_ATENCION);
        return false;
    }
    seguridad(!lSeguridadON);
    return true;
}

bool TMantConfiTPV::puedeAbrir()
{
    // Reads the loaded live configuration, not this object's row, so an unsaved change has no
    // effect; the password is asked only with security on.
    if (!oP || !oP->oConfiTPV.value(QStringLiteral("lseguridadtpvon")).toBool())
        return true;
    return oP->checkClave();
}

// -------------------------------------------------------------------- tests

bool TMantConfiTPV::pruebaCajon(const QString& cImpresora, const QString& cCodigos)
{
    return probarCodigos(QStringLiteral("Código de escape separado por coma:"), cImpresora, cCodigos);
}

bool TMantConfiTPV::pruebaBuzzer(int n, const QString& cImpresora, const QString& cCodigos)
{
    // n goes into the caption used in the error message, so 2 gives ESC Buzzer2:.
    return probarCodigos(QStringLiteral("ESC Buzzer%1:").arg(n), cImpresora, cCodigos);
}

bool TMantConfiTPV::probarCodigos(const QString& cCampo, const QString& cImpresora, const QString& cCodigos)
{
    // No printer, or codes that give no bytes, return false silently; only bad codes and failed
    // sends show a message.
    if (esNinguna(cImpresora))
        return false;
    QByteArray b;
    if (!THardwareImpresoras::codigosABytes(cCodigos, b)) {
        MSGSTOP(MSG_CODIGOS_NO_VALIDOS.arg(cCampo, cCodigos.trimmed()), TITULO_ATENCION);
        return false;
    }
    // No codes, nothing to send.
    if (b.isEmpty())
        return false;
    QString cError;
    // An empty destination counts as a failure; with no error text the message names the printer.
    const QString cDestino = THardwareImpresoras::resolver(cImpresora);
    if (cDestino.isEmpty() || !THardwareImpresoras::enviar(cDestino, b, &cError)) {
        MSGSTOP(cError.isEmpty() ? THardwareImpresoras::ERROR_NO_EXISTE + cImpresora.trimmed() : cError, TITULO_ATENCION);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------- Kubrix

QString TMantConfiTPV::getNumSerieKubrixFromFile(const QString& cFichero)
{
    // With neither a file nor a configured scale folder, or with an unreadable file, the number is
    // eight zeros.
    const QString cCarpeta = TConfigBasculas::actual().cKubrixCarpeta;
    if (cFichero.isEmpty() && cCarpeta.isEmpty())
        return QStringLiteral("00000000");
    QFile f(cFichero.isEmpty() ? cCarpeta + QStringLiteral("/nterminal.cfg") : cFichero);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("00000000");
    static const QRegularExpression reNumero(QStringLiteral("\\d+"));
    // Only the first 256 bytes are read, as Latin-1, and the first run of digits is kept.
    const QRegularExpressionMatch m = reNumero.match(QString::fromLatin1(f.read(256)));
    // The last eight digits, zero-padded to eight: 1234 gives 00001234 and 123456789012 gives
    // 56789012.
    const qint64 n = m.hasMatch() ? m.captured(0).right(8).toLongLong() : 0;
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

void TMantConfiTPV::buscaTransKubrix(const QString& cTransaccion)
{
    const QString t = cTransaccion.trimmed();
    // Ids under eight characters after trimming are refused.
    if (t.size() < 8) {
        MSGSTOP(MSG_TRANSACCION_CORTA, TITULO_ATENCION);
        return;
    }
    TPGconnection* c = oP ? oP->oMySQL.get() : nullptr;
    TQuery q(c);
    QString cTexto = QStringLiteral("Transacción buscada: ") + t + QStringLiteral("\r\n\r\n");
    // Only the first matching line by id is shown; no connection, a failed query or no row all
    // show not found.
    if (c && q.Query(QStringLiteral("SELECT concepto, cantidad, precioii, tlineaii, tipotara, pesotara FROM lineasdoc "
                                    "WHERE transaccion = $1 ORDER BY id LIMIT 1"),
                     {TValor(t)}) &&
        q.nRows() > 0) {
        // Weight and tare with three decimals, price and total with two.
        auto n = [&](const char* cCampo, int nDec) { return q.valor(0, QString::fromLatin1(cCampo)).toDecimal().toString(nDec); };
        cTexto += QStringLiteral("Producto: ") + q.valor(0, QStringLiteral("concepto")).toTexto().trimmed() +
                  QStringLiteral("\r\nPeso: ") + n("cantidad", 3) + QStringLiteral("\r\nPrecio: ") + n("precioii", 2) +
                  QStringLiteral("\r\nTotal: ") + n("tlineaii", 2) + QStringLiteral("\r\nTipo Tara: ") +
                  q.valor(0, QStringLiteral("tipotara")).toTexto().trimmed() + QStringLiteral("\r\nPeso Tara: ") +
                  n("pesotara", 3);
    } else {
        cTexto += QStringLiteral("¡ No encontrada !");
    }
    MSGINFO(cTexto, TIT_RESULTADO_BUSQUEDA);
}

bool TMantConfiTPV::pruebaBasculaDibalCS1100(const QString& cIP, int nPuerto)
{
    TDibal_CS1100 oDibal(cIP.trimmed(), nPuerto);
    // A failed connection is ended and returns false without a message.
    if (!oDibal.isConnect()) {
        oDibal.end();
        return false;
    }
    oDibal.f_abrir();
    QVariantMap d{{QStringLiteral("oBascula"), QVariant::fromValue(static_cast<TBascula*>(&oDibal))}};
    // Success needs the dialog to return 1 and report a good weighing; the weight is then shown
    // with three decimals.
    const bool lOk = UI().dialogo(TPesadaBascula::DIALOGO_PRUEBA, d) == 1 && d.value(QStringLiteral("lPesadaOk")).toBool();
    if (lOk)
        MSGINFO(QStringLiteral("Peso en la báscula: ") +
                TRANSFORMNUM(d.value(QStringLiteral("nPeso")).value<TDecimal>(), QStringLiteral("99.999")).trimmed());
    // Closed and ended whether or not the test passed.
    oDibal.f_cerrar();
    oDibal.end();
    return lOk;
}

void TMantConfiTPV::buscaTransKubrixPorTicket()
{
    QVariantMap d;
    // The dialog's result and the map are not used.
    UI().dialogo(QStringLiteral("TFormKubrixTickets"), d);
}
