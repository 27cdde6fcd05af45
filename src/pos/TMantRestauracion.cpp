// Touch sale controller: keypad, tables and accounts, lines, charge.
#include "pos/TMantRestauracion.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMarrayDataSet.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "db/TSQLlock.h"
#include "db/TTestigoGrabacion.h"
#include "devices/TBascula.h"
#include "devices/THardware.h"
#include "documents/TCalculo.h"
#include "documents/TRecodificaDoc.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TCodigoBarras.h"
#include "pos/TDiarioMesa.h"
#include "pos/TZadividPesar.h"
#include "reports/TInformeSQL.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

#include <libpq-fe.h>

#include <QElapsedTimer>

#include <algorithm>

namespace {

const QString kCodart = QStringLiteral("codart");
const QString kCantidad = QStringLiteral("cantidad");
const QString kConcepto = QStringLiteral("concepto");
const QString kNumfac = QStringLiteral("numfac");
const QString kSeriefac = QStringLiteral("seriefac");
const QString kTipodoc = QStringLiteral("tipodoc");

QVariant confi(const char* c)
{
    return oP ? oP->oConfiTPV.value(QString::fromLatin1(c)) : QVariant();
}

// Numbers of the configuration row come as exact decimals.
qint64 confiNumero(const char* c)
{
    const QVariant v = confi(c);
    return v.metaType() == QMetaType::fromType<TDecimal>() ? v.value<TDecimal>().toLongLong() : v.toLongLong();
}

TDecimal redondeo2(const TDecimal& n)
{
    return n.round(2);
}

// The permission flag of the terminal for each guarded key.
QString flagBoton(const QString& cBoton)
{
    static const QHash<QString, QString> m{
        {"botoncajon", "lbotoncajon"},
        {"borrarlineas", "lborrarlineas"},
        {"botonotros", "lbotonotros"},
        {"botonotrosmovcaja", "lbotonotrosmovcaja"},
        {"botonotrosx", "lbotonotrosx"},
        {"botonotrosz", "lbotonotrosz"},
        {"botonotrossalir", "lbotonotrossalir"},
        {"botonotrosinformes", "lbotonotrosinformes"},
        {"botonotrosprecio", "lbotonprecio"},
        {"botoncantidad", "lbotoncantidad"},
        {"botonprecio", "lbotonprecio"},
        {"botoncobros", "lbotoncobros"},
    };
    return m.value(cBoton.trimmed().toLower());
}

} // namespace

TMantRestauracion::TMantRestauracion(TFormDoc* oForm_, TVistaRestauracion* oVista_, bool lisPDA_)
    : TMantTPV(oForm_), lisPDA(lisPDA_), oVista(oVista_)
{
    oComanda = bCrearComanda ? bCrearComanda(*this) : nullptr;
    if (!oComanda)
        oComanda = std::make_unique<TComandaTPV>();
}

TMantRestauracion::~TMantRestauracion()
{
    closeDibal();
}

void TMantRestauracion::openDibal()
{
    // The link without the strip: the sale screen shows the scale's lines
    // on the scale's own display. One that does not connect is switched off
    // for the session and the screen goes on without it.
    if (!oDibal)
        oDibal = std::make_unique<TZadividPesar>(false);
}

void TMantRestauracion::closeDibal()
{
    if (oDibal)
        oDibal->end();
    oDibal.reset();
}

void TMantRestauracion::create()
{
    TMantTPV::create();
    lMesas = true;
    lejecutarFinTicket = false;
    nMesaAnterior = 0;
    vista().fecha(TReloj::hoy().toString(QStringLiteral("dd/MM/yyyy")));
    if (!lisPDA) {
        lAdministrador = false;
        mostrarSeguridad();
        openDibal();
        if (isDibal())
            vista().textoTecla(TECLA_CANTIDAD, QStringLiteral("Cantidad / Peso"));
    }
    msgModoTrabajo = isModoBar() ? QStringLiteral("Mesa") : QStringLiteral("Cuenta");
    // Before the empty tables go: the one this terminal left unstored may be
    // among them.
    recuperarDiario();
    limpiarMesasVacias();
}

// ------------------------------------------------- unstored lines on disk

QString TMantRestauracion::ficheroDiario(qint64 nMesa) const
{
    TPGconnection* c = conexion();
    if (!c)
        return QString();
    if (cBaseDiario_.isEmpty() && c->hCon())
        cBaseDiario_ = QString::fromUtf8(PQdb(c->hCon()));
    const QString cTerminal = confi("nidpc").toString().trimmed();
    if (cBaseDiario_.isEmpty() || cTerminal.isEmpty())
        return QString();
    // Only while this process is the terminal's one keeper of its files.
    const QString cClave = TDiarioMesa::ficheroCerrojo(cBaseDiario_, c->cDatabase(), cTerminal);
    if (cClave != cClaveDiario_) {
        oCerrojoDiario_.reset();
        oCerrojoDiario_ = std::make_unique<TCerrojoDiario>(cClave);
        cClaveDiario_ = cClave;
    }
    if (!oCerrojoDiario_->tomado())
        return QString();
    return TDiarioMesa::ficheroMesa(cBaseDiario_, c->cDatabase(), cTerminal, nMesa);
}

void TMantRestauracion::anotarLeida()
{
    TMySQLdataset* c = oSQLcab();
    nIdLeido_ = c ? c->Recno() : 0;
    cTestigoLeido_ = cab(TTestigoGrabacion::CAMPO).toTexto().trimmed();
    aTestigosIntentados_.clear();
    aLeidas_.clear();
    if (TZorvLineas* g = lineas()) {
        const int nId = g->nCampo(QStringLiteral("id"));
        const int nCant = g->nCampo(kCantidad);
        for (int i = 1; nId >= 0 && nCant >= 0 && i <= g->getNumFilas(); ++i)
            aLeidas_.insert(g->celda(i, nId).toDecimal().toLongLong(), g->celda(i, nCant).toDecimal());
    }
}

QList<QList<TValor>> TMantRestauracion::lineasSinGuardar() const
{
    QList<QList<TValor>> r;
    TZorvLineas* g = lineas();
    if (!g)
        return r;
    const int nId = g->nCampo(QStringLiteral("id"));
    const int nCant = g->nCampo(kCantidad);
    for (int i = 1; i <= g->getNumFilas(); ++i) {
        if (isLineaVacia(*g, i))
            continue;
        QList<TValor> f = g->aFilas().at(i - 1);
        const qint64 id = nId >= 0 ? f.value(nId).toDecimal().toLongLong() : 0;
        if (g->lFilaNueva(i) || id <= 0 || !aLeidas_.contains(id) || nCant < 0) {
            r << f;
            continue;
        }
        // A row read from the table that grew here (the same article
        // pressed again): what it grew by is this terminal's, as a row.
        const TDecimal nAntes = aLeidas_.value(id);
        const TDecimal nAhora = f.value(nCant).toDecimal();
        if (nAhora.sign() <= 0 || nAhora <= nAntes)
            continue;
        if (!nAntes.isZero()) {
            const TDecimal nMas = nAhora - nAntes;
            for (const char* c : {"tlinea", "tlineaii"})
                if (const int k = g->nCampo(QString::fromLatin1(c)); k >= 0 && k < f.size())
                    f[k] = TValor(f.at(k).toDecimal() * nMas / nAhora);
            f[nCant] = TValor(nMas);
        }
        if (nId >= 0)
            f[nId] = TValor();
        r << f;
    }
    return r;
}

void TMantRestauracion::anotarDiario()
{
    TZorvLineas* g = lineas();
    if (!g)
        return;
    const QStringList aCampos = g->cargos();
    auto escribir = [&](qint64 nMesa, const QList<QList<TValor>>& aFilas, qint64 nId, const QString& cTestigo,
                        const QStringList& aTestigos) {
        const QString cFichero = ficheroDiario(nMesa);
        if (cFichero.isEmpty())
            return;
        const TDiarioMesa d(cFichero);
        if (aFilas.isEmpty()) {
            d.borrar();
            return;
        }
        TDiarioMesa::TContenido c;
        c.nMesa = nMesa;
        c.nId = nId;
        c.cTestigo = cTestigo;
        c.aTestigos = aTestigos;
        for (const QList<TValor>& f : aFilas) {
            QHash<QString, TValor> h;
            for (int k = 0; k < f.size() && k < aCampos.size(); ++k)
                if (aCampos.at(k).compare(u"id", Qt::CaseInsensitive) != 0)
                    h.insert(aCampos.at(k).toLower(), f.at(k));
            c.aLineas << h;
        }
        d.escribir(c);
    };
    const qint64 n = numeroAbierto();
    if (n >= 1 && n <= 999)
        escribir(n, lineasSinGuardar(), nIdLeido_, cTestigoLeido_, aTestigosIntentados_);
    // Lines put aside for a table another terminal holds were refused,
    // never stored: no token of theirs to look for.
    if (nMesaApartada_ >= 1 && nMesaApartada_ <= 999 && nMesaApartada_ != n)
        escribir(nMesaApartada_, aLineasApartadas_, 0, QString(), QStringList());
}

void TMantRestauracion::olvidarDiario(qint64 nMesa)
{
    aTestigosIntentados_.clear();
    if (const QString f = ficheroDiario(nMesa); !f.isEmpty())
        TDiarioMesa(f).borrar();
}

void TMantRestauracion::recuperarDiario()
{
    TPGconnection* c = conexion();
    TZorvLineas* g = lineas();
    const QString cTerminal = confi("nidpc").toString().trimmed();
    if (!c || !g || ficheroDiario(1).isEmpty())
        return;
    const QStringList aCampos = g->cargos();
    for (const QString& cFichero : TDiarioMesa::ficherosTerminal(cBaseDiario_, c->cDatabase(), cTerminal)) {
        const TDiarioMesa d(cFichero);
        const std::optional<TDiarioMesa::TContenido> oc = d.leer();
        if (!oc || oc->nMesa < 1 || oc->nMesa > 999 || oc->aLineas.isEmpty()) {
            d.borrar();
            continue;
        }
        // A save of these lines that was stored before the terminal stopped
        // is found by its token: they are in the table (or its ticket).
        bool lGuardado = false;
        for (const QString& t : oc->aTestigos) {
            const TTestigoGrabacion::TDesenlace e =
                TTestigoGrabacion::buscar(*c, QStringLiteral("faccli"), TTestigoGrabacion::CAMPO, t);
            if (e == TTestigoGrabacion::TDesenlace::Desconocido)
                return; // the server does not answer: the next start asks again
            lGuardado = lGuardado || e == TTestigoGrabacion::TDesenlace::Guardado;
        }
        if (lGuardado) {
            d.borrar();
            continue;
        }
        // A save tried and the table saved since by another terminal: that
        // save may have been stored first and its token overwritten.
        bool lDuda = false;
        if (!oc->aTestigos.isEmpty()) {
            TSinAlertas oSinAlertas(*c);
            TQuery q(c);
            lDuda = !(q.Query(QStringLiteral("SELECT testigo FROM faccli WHERE id=$1"), {TValor(oc->nId)}) &&
                      q.nRows() == 1 && q.valor(0, 0).toTexto().trimmed() == oc->cTestigo);
        }
        QList<QList<TValor>> aFilas;
        QStringList aTextos;
        for (const QHash<QString, TValor>& h : oc->aLineas) {
            QList<TValor> f = g->blank();
            for (int k = 0; k < aCampos.size() && k < f.size(); ++k)
                if (const auto it = h.constFind(aCampos.at(k).toLower()); it != h.cend())
                    f[k] = it.value();
            aFilas << f;
            aTextos << QStringLiteral("   ") + TRANSFORMNUM(h.value(kCantidad).toDecimal(), EMPRESADOC().DevMasc(1)).trimmed() +
                           QStringLiteral(" x ") + h.value(kConcepto).toTexto().trimmed();
        }
        const qint64 n = oc->nMesa;
        QString cMesa = nombreMesa(n);
        const QString cMayus = cMesa.left(1).toUpper() + cMesa.mid(1);
        const QString cCuantas =
            aFilas.size() == 1 ? QStringLiteral("1 línea") : QStringLiteral("%1 líneas").arg(aFilas.size());
        if (!MSGYESNO(MSG_DIARIO_MESA.arg(cMayus, cCuantas, aTextos.join(QStringLiteral("\r\n")), cMesa) +
                          (lDuda ? MSG_DIARIO_DUDA : QString()),
                      TIT_DIARIO_MESA)) {
            d.borrar();
            continue;
        }
        // They join the table as it is stored now (or a new one of that
        // number) and are stored with it, their comanda sent; a table
        // another terminal holds takes them when it is opened here.
        if (nMesaApartada_ != 0 && nMesaApartada_ != n)
            continue; // one table waits already: this one at the next start
        nMesaApartada_ = n;
        aLineasApartadas_ = aFilas;
        if (abrirDocumento(n) != TApertura::Abierta) {
            anotarDiario();
            continue;
        }
        anadirApartadas();
        oComanda->abierta(*g);
        anotarDiario();
        cerrarMesas();
    }
}

void TMantRestauracion::limpiarMesasVacias()
{
    TPGconnection* c = conexion();
    if (!c)
        return;
    TSinAlertas oSinAlertas(*c);
    TSQLlock::de(*c).createLockTable();
    c->BeginTrans();
    const qsizetype nErrores = c->aErrores().size();
    // Under the key every lock row is written with: a table another terminal
    // has just opened (and holds) stays.
    bool lOk = c->bloquearClave(QStringLiteral("syslock|") + c->cDatabase(), TSQLlock::nMsEspera);
    if (lOk) {
        TQuery q(c);
        lOk = q.Query(QStringLiteral(
            "DELETE FROM faccli f WHERE f.tipodoc='TA' AND f.seriefac='' AND NOT EXISTS (SELECT 1 FROM lineasdoc l "
            "WHERE l.tipodoc=f.tipodoc AND l.seriefac=f.seriefac AND l.numfac=f.numfac) AND NOT EXISTS (SELECT 1 FROM "
            "syslock s JOIN pg_catalog.pg_stat_activity a ON a.pid = s.terminal WHERE s.tabla='faccli' AND s.recno=f.id)"));
        if (!lOk)
            c->AddError(q.nError(), q.cError());
    }
    c->TerminarTrans(lOk, nErrores);
}

TVistaRestauracion& TMantRestauracion::vista() const
{
    return oVista ? *oVista : const_cast<TVistaRestauracion&>(oVistaNula_);
}

TZorvLineas* TMantRestauracion::lineas() const
{
    return oForm ? oForm->oLineas : nullptr;
}

int TMantRestauracion::modoTrabajo() const
{
    const int n = int(confiNumero("nmodotrabajo"));
    return n >= TPublic::MODO_BAR && n <= TPublic::MODO_TIENDA ? n : TPublic::MODO_BAR;
}

qint64 TMantRestauracion::SigNumDoc()
{
    TPGconnection* c = conexion();
    if (!c || !oP)
        return 1;
    TSerieNumeros s;
    s.cTabla = QStringLiteral("faccli");
    s.cCampo = kNumfac;
    s.aClave = {{kTipodoc, TValor(QStringLiteral("SV"))}, {kSeriefac, TValor(oP->serieDEFECTO.trimmed())}};
    return TNumerador(c, s).siguiente();
}

qint64 TMantRestauracion::nCuentaRapida() const
{
    const qint64 nTerminal = confiNumero("codigo");
    return 999999 - qBound(qint64(0), nTerminal, qint64(998000));
}

bool TMantRestauracion::numeroFijo() const
{
    const qint64 n = cab(kNumfac).toDecimal().toLongLong();
    return n >= 1 && n <= 999;
}

QString TMantRestauracion::nombreMesa(qint64 n) const
{
    return (isModoBar() ? QStringLiteral("la mesa ") : QStringLiteral("la cuenta ")) + QString::number(n);
}

QString TMantRestauracion::descripcionDocumento() const
{
    const qint64 n = cab(kNumfac).toDecimal().toLongLong();
    if (cab(kTipodoc).toTexto().trimmed() == u"TA" && n >= 1 && n <= 999)
        return (isModoBar() ? QStringLiteral("MESA ") : QStringLiteral("CUENTA ")) + QString::number(n);
    return TMantTPV::descripcionDocumento();
}

QString TMantRestauracion::textoConflicto(TConflicto e) const
{
    const qint64 n = cab(kNumfac).toDecimal().toLongLong();
    if (n < 1 || n > 999)
        return TMantTPV::textoConflicto(e);
    // Charged, moved or cleared away elsewhere is a change like any other:
    // the lines join the table as it is (or a new one of that number).
    return (e == TConflicto::OtroTerminal ? MSG_MESA_EN_OTRO : MSG_MESA_CAMBIADA_OTRO).arg(nombreMesa(n));
}

void TMantRestauracion::onGuardadoTrasCorte(qint64 nId)
{
    // A charge that a cut connection hid: the ticket it became is printed.
    TPGconnection* c = conexion();
    if (!c || !lejecutarFinTicket)
        return;
    TSinAlertas oSinAlertas(*c);
    TQuery q(c);
    if (q.Query(QStringLiteral("SELECT seriefac, numfac FROM faccli WHERE id=$1 AND tipodoc='SV'"), {TValor(nId)}) &&
        q.nRows() == 1) {
        lastSaveSeriefac = q.valor(0, 0).toTexto().trimmed();
        lastSaveNumfac = q.valor(0, 1).toDecimal().toLongLong();
    }
}

TSerieNumeros TMantRestauracion::serieNumeros() const
{
    TSerieNumeros s = TMantTPV::serieNumeros();
    // Open documents keep the number they were given (a table, an account,
    // the terminal's quick-sale account).
    s.nMaximo = 999999;
    return s;
}

qint64 TMantRestauracion::numeroAbierto() const
{
    TMySQLdataset* c = oSQLcab();
    if (!c || !(c->lEdit || c->lAppend))
        return 0;
    return cab(kNumfac).toDecimal().toLongLong();
}

// ------------------------------------------------------------------ keypad

void TMantRestauracion::setVisor(const QString& c)
{
    cVisor_ = c;
    vista().visor(c);
}

TDecimal TMantRestauracion::numeroVisor() const
{
    return TDecimal::val(cVisor_.trimmed());
}

bool TMantRestauracion::visorNumerico() const
{
    // Figures and one decimal point: "1e3" typed on the keyboard is letters
    // on the keypad, not a thousand.
    const QString c = cVisor_.trimmed();
    return std::none_of(c.cbegin(), c.cend(), [](QChar x) { return x.isLetter(); }) &&
           TDecimal::fromString(c).has_value();
}

bool TMantRestauracion::exigeNumero()
{
    // A scanner or the keyboard can leave letters on the keypad: read as 0
    // they would delete the line (or price it at 0).
    if (cVisor_.trimmed().isEmpty() || visorNumerico())
        return true;
    MSGSTOP(MSG_NO_ES_NUMERO.arg(cVisor_.trimmed()), TIT_NO_ES_NUMERO);
    setVisor(QString());
    return false;
}

void TMantRestauracion::pulsaTecla(const QString& cTecla)
{
    if (isKubrix() && bascula())
        PLAYSOUND(QStringLiteral("beep"));
    if (cTecla.size() == 1 && cTecla[0].isDigit()) {
        setVisor(cVisor_ + cTecla);
    } else if (cTecla == u"DECIMAL") {
        if (!cVisor_.contains(u'.'))
            setVisor(cVisor_ + u'.');
    } else if (cTecla == u"DEL") {
        setVisor(QString());
    } else if (cTecla == u"SIGNO") {
        TZorvLineas* g = lineas();
        if ((cVisor_.trimmed().isEmpty() || numeroVisor().isZero())) {
            if (!g || g->getNumFilas() == 0 || g->get(kCodart).toTexto().trimmed().isEmpty())
                return;
            const TDecimal n = g->get(kCantidad).toDecimal();
            const QString cPregunta = (n.sign() < 0 ? MSG_SIGNO_POSITIVO : MSG_SIGNO_NEGATIVO) +
                                      QStringLiteral("\r\n\r\n[ ") + g->get(kConcepto).toTexto().trimmed() +
                                      QStringLiteral(" ]");
            if (MSGYESNO(cPregunta, TIT_DECIDA_QUE)) {
                addCantidad(-n, true);
                mostrarZoom();
            }
        } else {
            setVisor(cVisor_.startsWith(u'-') ? cVisor_.mid(1) : QStringLiteral("-") + cVisor_);
        }
    }
}

void TMantRestauracion::leeTecla(QChar c, bool lEnter)
{
    if (lEnter) {
        ClickBtnCodigo();
        return;
    }
    if (c.isDigit() || c.isLetter())
        setVisor(cVisor_ + c);
}

// ------------------------------------------------------------------- lines

int TMantRestauracion::numLineasVenta() const
{
    return lineas() ? lineas()->getNumFilas() : 0;
}

bool TMantRestauracion::isEmptyLineas() const
{
    TZorvLineas* g = lineas();
    if (!g || g->getNumFilas() == 0)
        return true;
    return g->getNumFilas() == 1 && g->getValueColByFila(kCantidad, 1).toDecimal().isZero() &&
           g->getValueColByFila(kConcepto, 1).toTexto().trimmed().isEmpty();
}

bool TMantRestauracion::leeEtiqueta(const QString& cCodigo, TEtiquetaBalanza& oEtiqueta)
{
    TCodigoBarrasTPV oBarras;
    if (!oBarras.leeCbarras(cCodigo))
        return false;
    oEtiqueta.codart = oBarras.codart.toTexto();
    oEtiqueta.umedida = oBarras.umedida;
    oEtiqueta.peso = oBarras.peso.toDecimal();
    oEtiqueta.precio = oBarras.precio;
    return true;
}

bool TMantRestauracion::ClickBtnCodigo()
{
    QString cCodigo = cVisor_.trimmed();
    setVisor(QString());
    TEtiquetaBalanza oEtiqueta;
    const bool lEtiqueta =
        !cCodigo.isEmpty() && (bLeeEtiqueta ? bLeeEtiqueta(cCodigo, oEtiqueta) : leeEtiqueta(cCodigo, oEtiqueta));
    if (lEtiqueta)
        cCodigo = oEtiqueta.codart.trimmed();
    if (cCodigo.isEmpty())
        return false;
    TMySQLdataset* oArt = oForm->oSQLarticu;
    const bool lExiste = oArt && (oArt->Locate(QStringLiteral("*"), QStringLiteral("codart = $1"), false, false, {TValor(cCodigo)}) ||
                                  oArt->Locate(QStringLiteral("*"), QStringLiteral("codart2 = $1"), false, false, {TValor(cCodigo)}));
    if (!lExiste) {
        if (lEtiqueta)
            MSGSTOP(MSG_ETIQUETA_INEXISTENTE + cCodigo + QStringLiteral(" ]"), TIT_ERROR);
        return false;
    }
    const QString cCodart = oArt->get(kCodart).toTexto().trimmed();
    if (lEtiqueta) {
        oEtiqueta.codart = cCodart;
        return addLineaCbarrasVantora(oEtiqueta);
    }
    return ClickBtnImage(cCodart);
}

bool TMantRestauracion::addLineaCbarrasVantora(const TEtiquetaBalanza& e)
{
    if (numeroAbierto() == 0 || !addlinea(e.codart))
        return false;
    TZorvLineas* g = lineas();
    if (e.precio > TDecimal(0))
        modiPrecioLinea(e.precio);
    if (e.umedida.trimmed().toUpper() == u"K")
        modiCantLinea(e.peso);
    oComanda->addProducto(*g, g->recno(), g->get(kCantidad).toDecimal());
    mostrarZoom();
    anotarDiario();
    return true;
}

bool TMantRestauracion::addlinea(const QString& cCodigo, const TValor& uCantidad)
{
    TZorvLineas* g = lineas();
    TMySQLdataset* oArt = oForm->oSQLarticu;
    if (!g || !oArt || !oArt->Locate(QStringLiteral("*"), QStringLiteral("codart = $1"), false, false, {TValor(cCodigo)}))
        return false;
    if (g->getNumFilas() == 0 || !g->get(kCodart).toTexto().trimmed().isEmpty()) {
        g->goTo(g->getNumFilas());
        g->add();
        g->goTo(g->getNumFilas());
    }
    return loadArticu(*oArt, true, uCantidad.esNulo() ? TValor(TDecimal(1)) : uCantidad);
}

bool TMantRestauracion::ClickBtnImage(const QString& cCodart)
{
    const QString cArt = cCodart.trimmed();
    // Maintenance modes sell nothing.
    if (lPantCambioPVP) {
        QVariantMap d{{kCodart, cArt}};
        UI().dialogo(DLG_CAMBIA_PVP, d);
        return false;
    }
    if (lPantEtiqPesada) {
        // The packed-product label dialog takes the article's code as "Cargo".
        QVariantMap d{{QStringLiteral("Cargo"), cArt}};
        UI().dialogo(DLG_ETIQUETA_TACTIL, d);
        return false;
    }
    if (lPantOrdenBtns) {
        if (codigoSelecOrden.isEmpty()) {
            codigoSelecOrden = cArt;
        } else {
            if (bMueveArticulo)
                bMueveArticulo(codigoSelecOrden, cArt);
            codigoSelecOrden.clear();
            PLAYSOUND(QStringLiteral("beep"));
        }
        return false;
    }
    if (numeroAbierto() == 0) {
        if (lMesas)
            MSGALERT(isModoBar() ? MSG_MESA_ANTES : MSG_CUENTA_ANTES, TIT_ATENCION_TPV);
        return false;
    }
    TMySQLdataset* oArt = oForm->oSQLarticu;
    if (!oArt || !oArt->Locate(QStringLiteral("*"), QStringLiteral("codart = $1"), false, false, {TValor(cArt)}))
        return false;
    QString cCodigo = cArt;
    const bool lPorKilos = oArt->get(QStringLiteral("umedida")).toTexto().trimmed().toUpper().startsWith(u'K');
    const bool lPesado = isDibal() && lPorKilos;
    if (lPesado)
        setVisor(QStringLiteral("0"));
    TDecimal nCantidad(1);
    if (!exigeNumero())
        return false;
    if (!cVisor_.trimmed().isEmpty()) {
        nCantidad = numeroVisor();
        setVisor(QString());
    } else if (lPorKilos && isBasculaAusente()) {
        // The terminal's scale did not answer: the weight is asked for, as
        // typing it first gives it, never a kilo taken for granted.
        QVariantMap d{{kCantidad, QVariant::fromValue(TDecimal(0))}};
        if (UI().dialogo(DLG_CANTIDAD, d) != 1)
            return false;
        const QVariant v = d.value(kCantidad);
        nCantidad = v.metaType() == QMetaType::fromType<TDecimal>() ? v.value<TDecimal>() : TDecimal::val(v.toString());
        if (nCantidad.isZero())
            return false;
    }
    // An article sold in sizes and colours (both properties named): the
    // variant chosen is sold, so that its own stock moves.
    if (!oArt->get(QStringLiteral("propiedad1")).toTexto().trimmed().isEmpty() &&
        !oArt->get(QStringLiteral("propiedad2")).toTexto().trimmed().isEmpty()) {
        QVariantMap d{{kCodart, cArt}};
        if (UI().dialogo(DLG_TALLAS_TACTIL, d) != 1 || d.value(kCodart).toString().trimmed().isEmpty())
            return false;
        cCodigo = d.value(kCodart).toString().trimmed();
    }
    TZorvLineas* g = lineas();
    // The same article again adds to its line while its comanda is open.
    if (g && g->getNumFilas() > 0 && !(isDibal() && isPesable()) && !lPesado &&
        g->get(kCodart).toTexto().trimmed() == cCodigo && !g->get(QStringLiteral("comandacerrada")).toLogico()) {
        const TDecimal nNueva = g->get(kCantidad).toDecimal() + nCantidad;
        oComanda->addProducto(*g, g->recno(), nCantidad);
        if (nNueva.isZero()) {
            g->del();
            if (isDibal() && bascula())
                bascula()->f_enviarTipoPesado();
        } else {
            modiCantLinea(nNueva);
        }
        mostrarZoom();
        anotarDiario();
        return true;
    }
    if (lPesado) {
        if (!addlinea(cCodigo, TValor(TDecimal(0))))
            return false;
        g->set(QStringLiteral("sacogranel"), QStringLiteral("K"));
        const TDecimal nTara = TDecimal::val(oArt->get(QStringLiteral("umedida")).toTexto().mid(1, 5).trimmed());
        if (!nTara.isZero() && bascula())
            bascula()->f_enviarTara(int((nTara * TDecimal(1000)).round(0).toLongLong()));
        mostrarZoom();
        return getPesoDibal();
    }
    if (!addlinea(cCodigo, TValor(nCantidad)))
        return false;
    if (isDibal())
        g->set(QStringLiteral("sacogranel"), QStringLiteral("U"));
    oComanda->addProducto(*g, g->recno(), nCantidad);
    mostrarZoom();
    anotarDiario();
    return true;
}

bool TMantRestauracion::ClickBtnCantidad(const QString& cBoton, bool lFromBascula)
{
    if (!check(cBoton))
        return false;
    TZorvLineas* g = lineas();
    if (isDibal() && !lFromBascula && isPesable()) {
        setVisor(QString());
        limpiarVisorBascula();
        return false;
    }
    if (isDibal() && isUnitario() && g && g->getNumFilas() > 0 && g->get(kCantidad).toDecimal().isZero() &&
        !lFromBascula)
        return false;
    if (cVisor_.trimmed().isEmpty() || !g || g->getNumFilas() == 0 || g->get(kCodart).toTexto().trimmed().isEmpty())
        return false;
    if (!exigeNumero())
        return false;
    const bool lOk = addCantidad(numeroVisor(), lFromBascula);
    setVisor(QString());
    if (isEmptyLineas()) {
        limpiarVisorBascula();
        if (lMesas)
            oComanda->desactivaBtnComandas();
    }
    return lOk;
}

bool TMantRestauracion::addCantidad(const TDecimal& nCantidad, bool lFromBascula)
{
    TZorvLineas* g = lineas();
    if (!g || g->getNumFilas() == 0)
        return false;
    if (isDibal() && isPesable() && !nCantidad.isZero() && !lFromBascula) {
        MSGSTOP(MSG_PESE_SIN_CANTIDAD, TIT_METROLOGICO);
        setVisor(QString());
        return false;
    }
    const TDecimal nAntes = g->get(kCantidad).toDecimal();
    if (nCantidad.isZero()) {
        oComanda->addProducto(*g, g->recno(), -nAntes);
        g->del();
        vista().lineas();
        anotarDiario();
        return true;
    }
    if (redondeo2(nCantidad) != redondeo2(nAntes)) {
        oComanda->addProducto(*g, g->recno(), nCantidad - nAntes);
        modiCantLinea(nCantidad);
    }
    if (isDibal() && isUnitario())
        visorBascula(g->get(kConcepto).toTexto().trimmed(), nCantidad, g->get(QStringLiteral("precioii")).toDecimal());
    mostrarZoom();
    anotarDiario();
    return true;
}

bool TMantRestauracion::ClickBtnPrecio(const QString& cBoton)
{
    if (!check(cBoton))
        return false;
    TZorvLineas* g = lineas();
    if (isDibal() && isPesable() && !lPesando) {
        MSGSTOP(MSG_PRECIO_PESADO, TIT_METROLOGICO);
        setVisor(QString());
        return false;
    }
    if (cVisor_.trimmed().isEmpty() || !g || g->getNumFilas() == 0 || g->get(kCodart).toTexto().trimmed().isEmpty())
        return false;
    if (!exigeNumero())
        return false;
    modiPrecioLinea(numeroVisor());
    setVisor(QString());
    mostrarZoom();
    anotarDiario();
    return true;
}

bool TMantRestauracion::clickDelLinea(const QString& cBoton)
{
    if (!check(cBoton) || isEmptyLineas())
        return false;
    TZorvLineas* g = lineas();
    const int n = MSGOPTIONS(MSG_LINEA_ANULAR + QStringLiteral("\r\n") + g->get(kConcepto).toTexto().trimmed(),
                             TIT_DECIDA_LINEA, {OPC_ANULAR_LINEA, OPC_BORRAR_TICKET, OPC_SALIR_LINEA});
    if (n == 1)
        return isDibal() ? anulaLineaDibal() : delLinea(cBoton);
    if (n == 2)
        return delTicketAbierto();
    return false;
}

bool TMantRestauracion::delLinea(const QString& cBoton, bool lFromBascula)
{
    setVisor(QStringLiteral("0"));
    const bool lOk = ClickBtnCantidad(cBoton, lFromBascula);
    setVisor(QString());
    limpiarVisorBascula();
    return lOk;
}

bool TMantRestauracion::anulaLineaDibal()
{
    TZorvLineas* g = lineas();
    if (!g || g->getNumFilas() == 0)
        return false;
    const TDecimal n = g->get(kCantidad).toDecimal();
    if (n.isZero())
        return false;
    const QString cConcepto = TRANSFORMNUM(n, EMPRESADOC().DevMasc(1)).trimmed() + QStringLiteral(" x ") +
                              g->get(kConcepto).toTexto().trimmed();
    visorBascula(NULO_LINEA + cConcepto, TDecimal(0), TDecimal(0));
    g->set(kConcepto, cConcepto.left(50));
    oComanda->addProducto(*g, g->recno(), -n);
    modiCantLinea(TDecimal(0));
    calcDocumento();
    vista().lineas();
    anotarDiario();
    return true;
}

bool TMantRestauracion::delTicketAbierto()
{
    if (isEmptyLineas() || MSGNOYES(MSG_ELIMINAR_TICKET, TIT_ELIJA_QUE) == false)
        return false;
    WAITON(MSG_BORRANDO_TICKET);
    TZorvLineas* g = lineas();
    while (g->getNumFilas() > 0 && !isEmptyLineas()) {
        g->goTo(g->getNumFilas());
        oComanda->addProducto(*g, g->recno(), -g->get(kCantidad).toDecimal());
        g->del();
    }
    WAITOFF();
    vista().lineas();
    limpiarVisorBascula();
    anotarDiario();
    return true;
}

// ------------------------------------------------------ tables and accounts

bool TMantRestauracion::esMesa(qint64 n) const
{
    return cab(kTipodoc).toTexto().trimmed() == u"TA" && cab(kSeriefac).toTexto().trimmed().isEmpty() &&
           cab(kNumfac).toDecimal().toLongLong() == n;
}

TMantRestauracion::TApertura TMantRestauracion::abrirDocumento(qint64 n)
{
    TMySQLdataset* c = oSQLcab();
    TQuery q(conexion());
    // -1: the look-up itself failed (and said why); 0: no such table.
    auto buscar = [&]() -> qint64 {
        if (!q.Query(QStringLiteral("SELECT id FROM faccli WHERE tipodoc='TA' AND seriefac='' AND numfac=$1"), {TValor(n)}))
            return -1;
        if (q.nRows() == 0)
            return 0;
        return q.valor(0, 0).toDecimal().toLongLong();
    };
    // Other terminals work on the same tables: one may create this one at
    // the same moment, charge it or move it between the look-up and the
    // lock. Each time the table is looked for again, for a few seconds: a
    // busy table is opened in the end, not said impossible to create.
    QElapsedTimer oReloj;
    oReloj.start();
    for (int nIntento = 0; nIntento < 5 || (oReloj.elapsed() < nMsIntentoMesa && nIntento < 200); ++nIntento) {
        qint64 nId = buscar();
        // A failed look-up is not an absent table: creating it would be a
        // second failure (and a second message) on top of the first.
        if (nId < 0) {
            blanquear();
            return TApertura::NoCreada;
        }
        bool lCreada = false;
        if (nId == 0) {
            // Created and stored, then opened for edit like one that existed;
            // when another terminal stored it first, that one is opened.
            if (!nuevo())
                return TApertura::NoCreada;
            setCab(kSeriefac, QString());
            setCab(kNumfac, TValor(n));
            lCreandoMesa_ = true;
            const bool lGrabada = grabar();
            lCreandoMesa_ = false;
            if (!lGrabada) {
                const bool lYa = yaExistia();
                cancelar();
                if (lYa)
                    continue;
                return TApertura::NoCreadaDicha;
            }
            nId = c->Recno();
            lCreada = true;
        }
        // A table created just now is held from its creation by a lock row
        // written with it (a terminal starting meanwhile would otherwise
        // clear it away as an empty table left behind); that row gives way to
        // the edit's own lock in one transaction, so it is never unheld.
        TPGconnection* oCon = conexion();
        if (lCreada) {
            oCon->BeginTrans();
            TQuery d(oCon);
            if (!d.Query(QStringLiteral("DELETE FROM syslock WHERE terminal = pg_backend_pid() AND tabla = $1 AND recno = $2"),
                         {TValor(TSQLlock::tablaBloqueo(c->cName())), TValor(nId)}))
                oCon->AddError(d.nError(), d.cError());
        }
        const bool lLeida = c->LoadReg(nId) && esMesa(n);
        // A table that another terminal holds was said so by the edit.
        const bool lEditada = lLeida && editar();
        if (lCreada)
            oCon->EndTrans();
        if (!lLeida)
            continue;
        if (!lEditada) {
            blanquear();
            return TApertura::NoEditable;
        }
        // Read again under the lock: charged or moved meanwhile, it is not this table any more.
        if (!esMesa(n)) {
            cancelar();
            continue;
        }
        calcDocumento();
        if (TZorvLineas* g = lineas())
            oComanda->abierta(*g);
        else
            oComanda->reset();
        anotarLeida();
        vista().mesa(n);
        return TApertura::Abierta;
    }
    blanquear();
    return TApertura::Cambiando;
}

void TMantRestauracion::anadirApartadas()
{
    TZorvLineas* g = lineas();
    if (!g)
        return;
    // Any blank row at the end takes the first of them.
    if (g->getNumFilas() > 0 && isLineaVacia(*g, g->getNumFilas()))
        g->del();
    const int nId = g->nCampo(QStringLiteral("id"));
    for (const QList<TValor>& f : aLineasApartadas_) {
        const int nFila = g->addLinInValid();
        for (int i = 0; i < f.size(); ++i)
            if (i != nId)
                g->ponerCelda(nFila, i, f.at(i));
    }
    aLineasApartadas_.clear();
    nMesaApartada_ = 0;
    g->setModified(true);
    g->redibujar();
    checkCalculo();
    vista().lineas();
    anotarDiario();
}

TMantRestauracion::TFusion TMantRestauracion::fusionarApartadas()
{
    const qint64 n = numeroAbierto();
    if (n < 1 || n > 999 || n != nMesaApartada_)
        return TFusion::SinApartadas;
    // The screen still shows the table: what it has that is not stored is
    // what joins it, lines added since the refusal included.
    aLineasApartadas_ = lineasSinGuardar();
    if (aLineasApartadas_.isEmpty()) {
        // Nothing new of this terminal's waits: the stale copy is let go and
        // the table stays as the other terminal left it. Saved again, it
        // would be refused again, and the screen could never leave it.
        cancelar();
        oComanda->reset();
        blanquear();
        nMesaApartada_ = 0;
        olvidarDiario(n);
        return TFusion::Soltada;
    }
    // The copy on screen is stale: the table as stored now, held by this
    // terminal, takes the lines put aside.
    cancelar();
    oComanda->reset();
    blanquear();
    if (abrirDocumento(n) == TApertura::Abierta) {
        anadirApartadas();
        return TFusion::Fusionada;
    }
    anotarDiario();
    MSGSTOP(MSG_LINEAS_APARTADAS.arg(nombreMesa(n)), TIT_ATENCION_TPV);
    return TFusion::Apartada;
}

bool TMantRestauracion::grabarAbierto()
{
    const qint64 n = numeroAbierto();
    if (grabar()) {
        if (bTrasGuardarMesa)
            bTrasGuardarMesa();
        if (n >= 1 && n <= 999)
            olvidarDiario(n);
        return true;
    }
    // A save known not to be stored leaves no token to look for.
    if (!hayPendiente())
        aTestigosIntentados_.removeAll(cab(TTestigoGrabacion::CAMPO).toTexto().trimmed());
    if (conflicto() != TConflicto::Ninguno && n >= 1 && n <= 999 && lineas()) {
        // What this terminal added and never stored waits for the table (as
        // another terminal left it); it also stays on screen.
        nMesaApartada_ = n;
        aLineasApartadas_ = lineasSinGuardar();
    }
    anotarDiario();
    return false;
}

bool TMantRestauracion::ClickBtnMesas()
{
    const QString cTexto = cVisor_.trimmed();
    const TDecimal nDec = numeroVisor();
    const qint64 n = nDec == nDec.trunc() ? nDec.toLongLong() : -1;
    setVisor(QString());
    if (!cTexto.isEmpty() && n >= 1 && n <= 999) {
        WAITON((isModoBar() ? MSG_CAMBIANDO_MESA : MSG_CAMBIANDO_CUENTA) + QString::number(n) + QStringLiteral(" ]"));
        // A table that could not be saved stays open, with its message.
        if (!cerrarMesas()) {
            WAITOFF();
            return false;
        }
        const TApertura e = abrirDocumento(n);
        WAITOFF();
        // One message: a refused save or a lost connection has said why already.
        if (e == TApertura::NoCreada || e == TApertura::NoCreadaDicha || e == TApertura::Cambiando) {
            TPGconnection* c = conexion();
            if (e == TApertura::Cambiando)
                MSGSTOP(MSG_MESA_CAMBIANDO.arg(nombreMesa(n)), TIT_ERROR);
            else if (e == TApertura::NoCreada && !(c && c->perdidaAvisada()))
                MSGSTOP(isModoBar() ? MSG_NO_CREAR_MESA : MSG_NO_CREAR_CUENTA, TIT_ERROR);
            blanquear();
        }
        // Lines that could not join this table before join it now.
        if (e == TApertura::Abierta && n == nMesaApartada_ && !aLineasApartadas_.isEmpty()) {
            anadirApartadas();
            MSGINFO(MSG_LINEAS_ANADIDAS.arg(nombreMesa(n)), TIT_ATENCION_TPV);
        }
        return e == TApertura::Abierta;
    }
    if (cTexto == u"0")
        return cerrarMesas();
    if (!lisPDA) {
        QVariantMap d{{QStringLiteral("mant"), QVariant::fromValue(static_cast<TMantTPV*>(this))}};
        if (UI().dialogo(DLG_MESAS_DEDO, d) == 1 && d.value(QStringLiteral("mesa")).toLongLong() > 0) {
            setVisor(QString::number(d.value(QStringLiteral("mesa")).toLongLong()));
            return ClickBtnMesas();
        }
    }
    return false;
}

void TMantRestauracion::blanquear()
{
    if (TMySQLdataset* c = oSQLcab()) {
        c->SetDefaultValue(kNumfac, TValor(0));
        c->Blank();
    }
    // The lines of the document just charged or left are not the screen's any more.
    if (TZorvLineas* g = lineas()) {
        g->zap();
        g->disableEdit();
    }
    vista().mesa(0);
    vista().lineas();
}

bool TMantRestauracion::cerrarMesas()
{
    limpiarVisorBascula();
    TMySQLdataset* c = oSQLcab();
    if (!c || !(c->lEdit || c->lAppend)) {
        blanquear();
        return true;
    }
    const qint64 n = cab(kNumfac).toDecimal().toLongLong();
    bool lOk = true;
    bool lComandaSinImprimir = false;
    if (isEmptyLineas()) {
        const bool lGuardada = !c->lAppend;
        const qint64 nId = c->Recno();
        cancelar();
        if (n >= 1 && n <= 999)
            olvidarDiario(n);
        if (lGuardada && n >= 1 && n <= 999) {
            TQuery q(conexion());
            // Only while it is still empty: another terminal may have filled it.
            q.Query(QStringLiteral("DELETE FROM faccli f WHERE id=$1 AND tipodoc='TA' AND NOT EXISTS (SELECT 1 FROM "
                                   "lineasdoc l WHERE l.tipodoc='TA' AND l.seriefac=f.seriefac AND l.numfac=f.numfac)"),
                    {TValor(nId)});
        }
    } else {
        // A save refused before (another terminal changed the table): its
        // new lines join the table as it is stored now.
        switch (fusionarApartadas()) {
        case TFusion::Apartada:
            return true; // they wait for the table; nothing is open now
        case TFusion::Soltada:
            return true; // nothing of this terminal's to save
        case TFusion::Fusionada:
        case TFusion::SinApartadas:
            break;
        }
        // The "sent" mark of each line is shown once the save has stored it.
        TZorvLineas* g = lineas();
        const int nCerrada = g ? g->nCampo(QStringLiteral("comandacerrada")) : -1;
        QList<TValor> aMarcas;
        for (int i = 1; nCerrada >= 0 && i <= g->getNumFilas(); ++i)
            aMarcas << g->celda(i, nCerrada);
        oComanda->cerrarComanda();
        lComandaSinImprimir = oComanda->pendiente();
        if (!grabarAbierto()) {
            // The kitchen has the lines: they stay on the screen, still to
            // be saved, rather than being lost with the edit.
            for (int i = 1; i <= aMarcas.size() && i <= g->getNumFilas(); ++i)
                g->ponerCelda(i, nCerrada, aMarcas.at(i - 1));
            if (g)
                g->redibujar();
            vista().lineas();
            oComanda->reset();
            return false;
        }
    }
    oComanda->reset();
    // The keys held back for a comanda that could not be printed come back:
    // nothing is open now, and its lines wait, unsent, in the stored table.
    if (lComandaSinImprimir)
        oComanda->desactivaBtnComandas();
    blanquear();
    return lOk;
}

bool TMantRestauracion::nuevaCuentaRapida()
{
    if (!nuevo())
        return false;
    setCab(kSeriefac, QString());
    setCab(kNumfac, TValor(nCuentaRapida()));
    vista().mesa(nCuentaRapida());
    return true;
}

bool TMantRestauracion::ClickBtnBarra()
{
    const QString cEtiqueta = isModoBar() ? QStringLiteral("Barra") : QStringLiteral("Venta");
    const QStringList aTeclas{TECLA_MESAS, TECLA_IMPRIMIR, TECLA_COBRO, TECLA_OTROS, TECLA_NOTA};
    if (lMesas) {
        const qint64 n = numeroAbierto();
        // The open table is saved first; one that cannot be stays on the screen.
        if (!cerrarMesas())
            return false;
        nMesaAnterior = n >= 1 && n <= 999 ? n : 0;
        vista().ventaRapida(true, cEtiqueta);
        for (const QString& t : aTeclas)
            vista().activarTecla(t, false);
        vista().textoTecla(TECLA_BARRA, isModoBar() ? QStringLiteral("Fin Barra") : QStringLiteral("Fin Venta"));
        lMesas = false;
        nuevaCuentaRapida();
    } else {
        vista().activarTecla(TECLA_BARRA, false);
        if (!isEmptyLineas() && !ClickBtnCobros(QString())) {
            vista().activarTecla(TECLA_BARRA, true);
            return false;
        }
        // An empty quick-sale account was never saved: it just goes.
        if (TMySQLdataset* c = oSQLcab(); c && c->lAppend)
            cancelar();
        blanquear();
        lMesas = true;
        for (const QString& t : aTeclas)
            vista().activarTecla(t, true);
        vista().activarTecla(TECLA_BARRA, true);
        vista().textoTecla(TECLA_BARRA, isModoBar() ? QStringLiteral("Iniciar Barra") : QStringLiteral("Venta Rápida"));
        vista().ventaRapida(false, QString());
        setVisor(nMesaAnterior > 0 ? QString::number(nMesaAnterior) : QStringLiteral("0"));
        ClickBtnMesas();
    }
    limpiarVisorBascula();
    return true;
}

bool TMantRestauracion::ClickBtnCobros(const QString& cBoton)
{
    if (isEmptyLineas() || (!cBoton.isEmpty() && !check(cBoton)))
        return false;
    TZorvLineas* g = lineas();
    if (isDibal() && bascula())
        bascula()->f_enviarDescripcion(QString::number(g->getNumFilas()) + QStringLiteral("L TOT:") +
                                       TRANSFORMNUM(cab(QStringLiteral("tfaccl")).toDecimal(), QStringLiteral("9999.99")) +
                                       bascula()->f_getSimboloMoneda());
    qint64 n = numeroAbierto();
    // A charge whose outcome a cut connection hid is settled first: stored,
    // it is not charged twice.
    if (hayPendiente()) {
        lejecutarFinTicket = true;
        const TTestigoGrabacion::TDesenlace e = resolverPendiente();
        lejecutarFinTicket = false;
        if (e != TTestigoGrabacion::TDesenlace::NoGuardado) {
            if (e == TTestigoGrabacion::TDesenlace::Guardado)
                blanquear();
            return e == TTestigoGrabacion::TDesenlace::Guardado;
        }
    }
    // Lines put aside join the table (as another terminal left it) before
    // its total is charged.
    if (n >= 1 && n <= 999 && n == nMesaApartada_) {
        setVisor(QString::number(n));
        if (!ClickBtnMesas())
            return false;
    }
    if (oComanda->pendiente() && n >= 1 && n <= 999) {
        setVisor(QString::number(n));
        if (!ClickBtnMesas())
            return false;
    }
    avisoDatosTicket();
    QVariantMap d{{QStringLiteral("mant"), QVariant::fromValue(static_cast<TMantTPV*>(this))},
                  {QStringLiteral("serie"), oP ? oP->serieDEFECTO : QString()},
                  {QStringLiteral("vende"), cab(QStringLiteral("vende")).toTexto().trimmed()}};
    // The touch screens show the series and the seller and ask for the seller.
    lImprimeTicket = false;
    if (UI().dialogo(DLG_COBROS, d) != 1) {
        limpiarVisorBascula();
        return false;
    }
    const TDecimal nTotal = cab(QStringLiteral("tfaccl")).toDecimal();
    const TDecimal nCobrado = d.value(QStringLiteral("cobrado")).value<TDecimal>();
    const TDecimal nCambio = d.value(QStringLiteral("cambio")).value<TDecimal>();
    const QString cMasc = EMPRESADOC().DevMasc(7);
    QString cZoom = QStringLiteral("Ticket: ") + TRANSFORMNUM(nTotal, cMasc).trimmed() + QStringLiteral("€ Cob: ") +
                    TRANSFORMNUM(nCobrado, cMasc).trimmed() + QStringLiteral("€ ");
    if (!nCambio.isZero())
        cZoom += QStringLiteral("Dev: ") + TRANSFORMNUM(nCambio, cMasc).trimmed() + QStringLiteral("€");
    vista().zoom(cZoom, QString());
    if (isDibal())
        if (TBascula* b = bascula())
            b->f_enviarDescripcion(QString(cZoom).replace(u'€', b->f_getSimboloMoneda().trimmed()));
    setCab(QStringLiteral("ffaccl"), TReloj::hoy());
    setCab(QStringLiteral("hora"), getHora());
    setCab(QStringLiteral("fpago"), QStringLiteral("1"));
    setCab(QStringLiteral("numcuenta"), cab(kNumfac));
    lejecutarFinTicket = true;
    const bool lOk = grabarAbierto();
    lejecutarFinTicket = false;
    if (!lOk)
        return false;
    blanquear();
    // In quick sale the next sale goes on a new quick-sale account.
    if (!lMesas && !cBoton.isEmpty())
        nuevaCuentaRapida();
    return true;
}

bool TMantRestauracion::ClickBtnCobraUnaParte()
{
    const qint64 n = numeroAbierto();
    if (n < 1 || n > 999)
        return false;
    // The split reads the table as stored: what the screen added is stored first.
    if (TZorvLineas* g = lineas(); (g && g->getModified()) || n == nMesaApartada_) {
        setVisor(QString::number(n));
        if (!ClickBtnMesas())
            return false;
    }
    QVariantMap d{{QStringLiteral("mant"), QVariant::fromValue(static_cast<TMantTPV*>(this))},
                  {QStringLiteral("mesa"), n}};
    return UI().dialogo(DLG_COBRA_PARTE, d) == 1;
}

// ------------------------------------------------------------------ saving

bool TMantRestauracion::onPresaveRelations()
{
    // No series lock and no stock parts for an open document: its number
    // is the table's.
    checkCalculo();
    // The save's token goes to disk with the unstored lines before the
    // COMMIT: stored and the terminal stopped at once, its lines are not
    // offered again.
    const qint64 n = cab(kNumfac).toDecimal().toLongLong();
    const QString cTestigo = cab(TTestigoGrabacion::CAMPO).toTexto().trimmed();
    if (!lCreandoMesa_ && n >= 1 && n <= 999 && !cTestigo.isEmpty() && !aTestigosIntentados_.contains(cTestigo) &&
        !lineasSinGuardar().isEmpty()) {
        aTestigosIntentados_ << cTestigo;
        anotarDiario();
    }
    return true;
}

bool TMantRestauracion::onPresaveLinea(TMySQLdataset& oLinea, int nLinea)
{
    if (!TMantTPV::onPresaveLinea(oLinea, nLinea))
        return false;
    oLinea.set(kTipodoc, cab(kTipodoc));
    oLinea.set(QStringLiteral("hora"), cab(QStringLiteral("hora")));
    oLinea.set(QStringLiteral("fechamov"), cab(QStringLiteral("ffaccl")));
    oLinea.set(QStringLiteral("codigoclipro"), cab(QStringLiteral("codigoc")));
    if (oP)
        oLinea.set(QStringLiteral("alm"), oP->getDefaultAlmacenTerminal().trimmed());
    return true;
}

bool TMantRestauracion::onPostsaveRelations()
{
    if (lCreandoMesa_) {
        // The new table is this terminal's from the moment it exists.
        TPGconnection* c = conexion();
        TQuery q(c);
        if (!q.Query(QStringLiteral("INSERT INTO syslock (fecha, terminal, tabla, recno) SELECT $1, pg_backend_pid(), $2, "
                                    "id FROM faccli WHERE tipodoc='TA' AND seriefac='' AND numfac=$3"),
                     {TValor(TReloj::hoy()), TValor(TSQLlock::tablaBloqueo(oSQLcab()->cName())), cab(kNumfac)})) {
            c->AddError(q.nError(), q.cError());
            return false;
        }
    }
    if (!lejecutarFinTicket)
        return true;
    TPGconnection* c = conexion();
    TRecodificaDoc r(*c);
    r.nMsEspera = nMsEsperaSerie;
    r.bTrasCabecera = bTrasNumero;
    const QString cSerie = oP ? oP->serieDEFECTO.trimmed() : QString();
    qint64 nNumero = 0;
    const TNumerador::TResultado e =
        r.numerar({cab(kTipodoc).toTexto().trimmed(), cab(kSeriefac).toTexto().trimmed(), cab(kNumfac).toDecimal().toLongLong()},
                  QStringLiteral("SV"), cSerie, &nNumero);
    switch (e) {
    case TNumerador::TResultado::Asignado:
        lastSaveSeriefac = cSerie;
        lastSaveNumfac = nNumero;
        return true;
    case TNumerador::TResultado::Ocupado:
        setRechazo(TPublic::textoLockFile(defDoc().cFichero));
        return false;
    case TNumerador::TResultado::Agotado:
        setRechazo(MSG_SERIE_AGOTADA.arg(cSerie).arg(999998));
        return false;
    case TNumerador::TResultado::Fallo:
        break;
    }
    return false;
}

bool TMantRestauracion::onPostSave()
{
    if (!lejecutarFinTicket)
        return true;
    // The charged ticket is posted with its collections.
    if (oP && !lastSaveSeriefac.trimmed().isEmpty())
        oP->contaFraVenta(lastSaveSeriefac.trimmed(), int(lastSaveNumfac));
    // The terminal says whether the drawer opens before the ticket is
    // printed, after it, or not at all.
    const qint64 nAper = confiNumero("nopcaper");
    if (nAper == 1)
        TMantTPV::AbreCajon();
    if (lImprimeTicket) {
        lImprimeTicket = false;
        imprimeTicketCobrado(lastSaveSeriefac, lastSaveNumfac);
    }
    if (nAper == 2)
        TMantTPV::AbreCajon();
    return true;
}

// ---------------------------------------------------------------- printing

void TMantRestauracion::imprimeTicketCobrado(const QString& cSerie, qint64 nNumero)
{
    const QString s = nNumero < 0 ? cab(kSeriefac).toTexto().trimmed() : cSerie;
    const qint64 n = nNumero < 0 ? cab(kNumfac).toDecimal().toLongLong() : nNumero;
    TInformeSQL oInf(INFORME_TICKET, nullptr, parametrosInforme(s, n));
    const QString cImpresora = oP && oP->oHardware ? oP->oHardware->getImpTicket().trimmed() : QString();
    TBascula* b = bascula();
    if (isKubrix() && b) {
        // The Kubrix terminal's own format, with the scale's currency
        // symbol and serial number; this print is the original.
        TMarrayDataSet oKubrix(QStringLiteral("oMem_KUBRIX"),
                               TEstructura{{QStringLiteral("isCopia"), QStringLiteral("L"), 1, 0},
                                           {QStringLiteral("numseriebalanza"), QStringLiteral("C"), 20, 0}});
        oKubrix.append();
        oKubrix.set(QStringLiteral("isCopia"), false);
        oKubrix.set(QStringLiteral("numseriebalanza"), b->getNumSerie());
        oInf.oLL.aMemExtras = {oKubrix};
        QString cDivisa;
        if (oP && oP->oDatosEmp) {
            cDivisa = oP->oDatosEmp->cDivisa;
            oP->oDatosEmp->cDivisa = b->f_getSimboloMoneda().left(1);
        }
        const QString cFormato = oP && oP->oHardware ? oP->oHardware->getFormatoTicket().trimmed() : QString();
        oInf.run(cFormato.isEmpty() ? TFormatoInforme(1) : TFormatoInforme(cFormato), cImpresora);
        if (oP && oP->oDatosEmp)
            oP->oDatosEmp->cDivisa = cDivisa;
        return;
    }
    // A Dibal that prints the tickets gets the ticket as a picture.
    if (BASCULAIMPRIMEDIBAL()) {
        IMPRIMIRENBASCULA(oInf, 3);
        return;
    }
    oInf.run(1, cImpresora);
}

void TMantRestauracion::imprimeTicketSinCobrar()
{
    const qint64 n = numeroAbierto();
    if (n < 1 || n > 999 || isEmptyLineas())
        return;
    setVisor(QString::number(n));
    if (!ClickBtnMesas())
        return;
    TInformeSQL oInf(INFORME_TICKET, nullptr, parametrosInforme(QString(), n));
    // A Dibal that prints the tickets gets it as a picture.
    if (BASCULAIMPRIMEDIBAL()) {
        IMPRIMIRENBASCULA(oInf, 4);
        return;
    }
    oInf.run(2, oP && oP->oHardware ? oP->oHardware->getImpTicket().trimmed() : QString());
}

bool TMantRestauracion::AbreCajon(const QString& cBoton)
{
    if (!check(cBoton))
        return false;
    return TMantTPV::AbreCajon();
}

// ------------------------------------------------------------------ others

bool TMantRestauracion::comanda(const QString& cCodart)
{
    TZorvLineas* g = lineas();
    if (!g || g->getNumFilas() == 0 || g->get(QStringLiteral("comandacerrada")).toLogico())
        return false;
    QVariantMap d{{QStringLiteral("mant"), QVariant::fromValue(static_cast<TMantTPV*>(this))}, {kCodart, cCodart}};
    return UI().dialogo(lisPDA ? DLG_COMANDA_PDA : DLG_COMANDA_NOTAS, d) == 1;
}

bool TMantRestauracion::asignaClienteAcuenta()
{
    if (TBascula* b = bascula())
        b->f_hideWindow();
    QVariantMap d;
    const bool lElegido = UI().dialogo(DLG_SCANCLI_TACTIL, d) == 1;
    if (TBascula* b = bascula())
        b->f_showWindow();
    const QString c = d.value(QStringLiteral("codigoc")).toString().trimmed();
    if (!lElegido || c.isEmpty() || !oForm->oSQLcliente ||
        !oForm->oSQLcliente->Locate(QStringLiteral("*"), QStringLiteral("codigoc = $1"), false, false, {TValor(c)}))
        return false;
    return loadCliente();
}

void TMantRestauracion::mostrarSeguridad()
{
    const bool lOn = confi("lseguridadtpvon").toBool();
    vista().seguridad(lOn, lAdministrador, lAdministrador ? MODO_ADMINISTRADOR : MODO_VENDEDOR);
}

bool TMantRestauracion::conmutaSeguridad()
{
    if (!lAdministrador) {
        if (!oP || !oP->checkClave())
            return false;
        lAdministrador = true;
    } else {
        lAdministrador = false;
    }
    mostrarSeguridad();
    return true;
}

bool TMantRestauracion::check(const QString& cBoton)
{
    if (lisPDA || !confi("lseguridadtpvon").toBool() || lAdministrador)
        return true;
    const QString cFlag = flagBoton(cBoton);
    if (cFlag.isEmpty() || confi(cFlag.toLatin1().constData()).toBool())
        return true;
    return oP && oP->checkClave();
}

void TMantRestauracion::showPanelMantenimientoTPV(int nModo)
{
    static const QStringList aTitulos{QStringLiteral("Cambio de Precios de Productos"),
                                      QStringLiteral("Etiqueta de Pesada y envase"),
                                      QStringLiteral("Modificación del orden de los Productos")};
    static const QStringList aSalir{QStringLiteral("&Salir del modo Cambio de Precios"),
                                    QStringLiteral("&Salir del modo Etiquetado de Productos"),
                                    QStringLiteral("&Salir del modo Ordenación de Productos")};
    if (nModo < 1 || nModo > 3)
        return;
    lPantCambioPVP = nModo == 1;
    lPantEtiqPesada = nModo == 2;
    lPantOrdenBtns = nModo == 3;
    codigoSelecOrden.clear();
    QVariantMap d{{QStringLiteral("titulo"), MSG_MODO_MANTENIMIENTO + QStringLiteral("\r\n\r\n") + aTitulos[nModo - 1]},
                  {QStringLiteral("salir"), aSalir[nModo - 1]},
                  {QStringLiteral("modo"), nModo}};
    // The panel stays until its exit button: then the mode ends.
    UI().dialogo(DLG_PANEL_PVP, d);
    lPantCambioPVP = lPantEtiqPesada = lPantOrdenBtns = false;
}
