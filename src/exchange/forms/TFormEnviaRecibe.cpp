/*
 * Builds the Envía/Recibe window and drives the two transfer workers from it. The constructor lays
 * out the controls and takes the switches' and transport's starting state from oConfig, while
 * pintar repaints labels, visibility, button positions and window height from the switches, the
 * lock and oConfig.lEnviaInternet. enviar copies oConfig into a TenviarTPVtoCENTRAL and runs New,
 * create, the builder of each checked group, the zip and then the disk or server copy, finishing
 * with end. recibir does the same with a TrecibirTPVinCENTRAL for the unchecked groups. done
 * writes the switches and transport back to the settings file once.
 */
#include "exchange/forms/TFormEnviaRecibe.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "exchange/TPaqueteEnvRec.h"
#include "exchange/TenviarTPVtoCENTRAL.h"
#include "exchange/TrecibirTPVinCENTRAL.h"
#include "exchange/forms/TFormFilesFTP.h"
#include "exchange/forms/TFormMantDestinos.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "devices/THardware.h"
#include "ui/TDateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Height the window grows by when the server transfer group is shown; the group itself is drawn 6
// pixels shorter to leave a margin.
const int kAltoFtp = 80;

// Shared by every progress bar: n is the amount done and m the total. For example, m =
// 3,000,000,000 bytes gives nDiv 1024 and a range of 0..2,929,687, and any n is first clamped to
// m. Processing events lets the bar repaint during long blocking copies.
void barraEnvRec(QProgressBar* b, qint64 n, qint64 m)
{
    // Bars hold ints: large byte counts are scaled to kilobytes.
    const int nDiv = m > 2000000000 ? 1024 : 1;
    // qMax keeps the range at least 1, so a zero total shows an empty bar instead of a busy
    // indicator.
    b->setRange(0, static_cast<int>(qMax<qint64>(1, m / nDiv)));
    b->setValue(static_cast<int>(qMin(n, m) / nDiv));
    UI().procesarEventos();
}

} // namespace

TFormEnviaRecibe::TFormEnviaRecibe(TPGconnection* oCon_, TPGconnection* oConConfig_, const QString& cId,
                                   bool lBascula, bool lTecnico_, const QString& cAjustes, QWidget* oParent)
    : TForm(oParent, QStringLiteral("Módulo Envía/Recibe"), 640, 530)
    , oCon(oCon_)
    , oConConfig(oConConfig_)
    , cIdTerminal(cId)
    , lTecnico(lTecnico_)
    , cAjustes_(cAjustes)
{
    setObjectName(QStringLiteral("TFormEnviaRecibe"));
    // Read before the switches are built, because their starting checks come from it.
    oConfig = TConfigEnviaRecibe::leer(cAjustes);

    oTitulo = Colocar(new QLabel(lBascula ? QStringLiteral("Sincronización de Zadivids con oficina")
                                          : QStringLiteral("Sincronización de TPV con oficina")),
                      10, 8, 620, 30);
    QFont f = oTitulo->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    oTitulo->setFont(f);
    oTitulo->setAlignment(Qt::AlignCenter);

    oBloqueo = Colocar(new QCheckBox(QStringLiteral("Modificación BLOQUEADA")), 10, 46, 260, 28);
    oBanner = Colocar(new QPushButton(), 380, 44, 250, 32);
    oPista = Colocar(new QLabel(QStringLiteral("Click para cambiar tipo de envío ->")), 140, 80, 236, 22);
    oPista->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Each group box gets a switch, an info label and a bar placed 32 pixels above its bottom. The
    // widgets are returned through the reference parameters, and the box itself is returned so the
    // tickets group can take more widgets.
    auto grupoCaja = [&](const QString& cTitulo, int y, int h, QCheckBox*& sw, QLabel*& l, QProgressBar*& b) {
        auto* g = Colocar(new QGroupBox(cTitulo), 10, y, 620, h);
        sw = Colocar(new QCheckBox(), 10, 26, 300, 26, g);
        l = Colocar(new QLabel(QStringLiteral("Información")), 10, 54, 600, 22, g);
        b = Colocar(new QProgressBar(), 10, h - 32, 600, 22, g);
        b->setRange(0, 1);
        b->setValue(0);
        return g;
    };
    grupoCaja(QStringLiteral("Artículos"), 106, 110, oSwArticulos, oLabArticulos, oMeterArticulos);
    grupoCaja(QStringLiteral("Clientes"), 222, 110, oSwClientes, oLabClientes, oMeterClientes);
    auto* gt = grupoCaja(QStringLiteral("Tickets / Cierres"), 338, 130, oSwTickets, oLabTickets, oMeterTickets);
    oBannerTickets = Colocar(new QLabel(), 10, 78, 380, 22, gt);
    oDesde = Colocar(new TDateEdit(), 320, 26, 130, 26, gt);
    oHasta = Colocar(new TDateEdit(), 470, 26, 130, 26, gt);
    // Both dates start at today, the same range that is sent while locked.
    oDesde->setFecha(TReloj::hoy());
    oHasta->setFecha(TReloj::hoy());
    oSwArticulos->setChecked(oConfig.lEnviaArticu);
    oSwClientes->setChecked(oConfig.lEnviaClientes);
    oSwTickets->setChecked(oConfig.lEnviaTickets);

    oGrupoFtp = Colocar(new QGroupBox(QStringLiteral("Progreso del envío/recepción de datos de internet")), 10, 474,
                        620, kAltoFtp - 6);
    oLabFtp = Colocar(new QLabel(QStringLiteral("Progreso")), 10, 24, 600, 20, oGrupoFtp);
    oMeterFtp = Colocar(new QProgressBar(), 10, 46, 600, 20, oGrupoFtp);
    oMeterFtp->setRange(0, 1);
    oMeterFtp->setValue(0);

    // Created without a position because pintar places them: their height in the window depends on
    // the transport.
    oBtnConfigurar = new QPushButton(QStringLiteral("Configurar Destino/s"), this);
    oBtnEnviar = new QPushButton(QStringLiteral("Enviar"), this);
    oBtnRecibir = new QPushButton(QStringLiteral("Recibir"), this);
    oBtnSalir = new QPushButton(QStringLiteral("Salir"), this);

    // Bound to clicked, not toggled, so the setChecked(false) that cambiarBloqueo uses to refuse
    // does not call it again.
    connect(oBloqueo, &QCheckBox::clicked, this, [this](bool l) { cambiarBloqueo(l); });
    connect(oBanner, &QPushButton::clicked, this, [this] { cambiarTransporte(); });
    for (QCheckBox* c : {oSwArticulos, oSwClientes, oSwTickets})
        connect(c, &QCheckBox::toggled, this, [this] { pintar(); });
    connect(oBtnConfigurar, &QPushButton::clicked, this, [this] {
        TFormMantDestinos d(oConConfig, cIdTerminal, oConfig.cRuta, this, oCon);
        d.Activate();
        // Only the password and keys are taken from the file the dialog may have changed. The
        // window's unsaved switches and transport stay as they are.
        const TConfigEnviaRecibe c = TConfigEnviaRecibe::leer(oConfig.cRuta);
        oConfig.cPassFtp = c.cPassFtp;
        oConfig.aClaves = c.aClaves;
        leerUbicacion();
    });
    connect(oBtnEnviar, &QPushButton::clicked, this, [this] { enviar(); });
    connect(oBtnRecibir, &QPushButton::clicked, this, [this] { recibir(); });
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    leerUbicacion();
    pintar();
}

TFormEnviaRecibe::~TFormEnviaRecibe() = default;

bool TFormEnviaRecibe::lBloqueado() const
{
    // The check means unlocked: an unchecked switch is the locked state.
    return !oBloqueo->isChecked();
}

void TFormEnviaRecibe::setPermiso(const QString& cLetra)
{
    // Normalised so " c " and "C" match the comparisons in activar.
    cPermiso = cLetra.trimmed().toUpper();
    activar(true);
}

void TFormEnviaRecibe::leerUbicacion()
{
    TUbicacionEnvRec u;
    TUbicacionEnvRec::cargar(oConConfig, cIdTerminal, u, &oConfig);
}

void TFormEnviaRecibe::pintar()
{
    // A checked switch means send that group and an unchecked one means receive it; switches and
    // dates can be edited only when unlocked.
    const bool lAbierto = !lBloqueado();
    oBloqueo->setText(lAbierto ? QStringLiteral("Modificación DESBLOQUEADA") : QStringLiteral("Modificación BLOQUEADA"));
    for (QCheckBox* c : {oSwArticulos, oSwClientes, oSwTickets})
        c->setEnabled(lAbierto);
    oSwArticulos->setText(oSwArticulos->isChecked() ? QStringLiteral("Enviar Artículos") : QStringLiteral("Recibir Artículos"));
    oSwClientes->setText(oSwClientes->isChecked() ? QStringLiteral("Enviar Clientes") : QStringLiteral("Recibir Clientes"));
    oSwTickets->setText(oSwTickets->isChecked() ? QStringLiteral("Enviar Tickets / Cierres")
                                                : QStringLiteral("Recibir Tickets / Cierres"));
    oBannerTickets->setText(oSwTickets->isChecked() ? QStringLiteral("Enviar tickets/Fras. Simplificadas de Venta / Cierres")
                                                    : QStringLiteral("Recibir tickets/Fras. Simplificadas de Venta / Cierres"));
    // The date range matters only when tickets are sent, so it is hidden otherwise.
    oDesde->setVisible(oSwTickets->isChecked());
    oHasta->setVisible(oSwTickets->isChecked());
    oDesde->setEnabled(lAbierto);
    oHasta->setEnabled(lAbierto);
    const bool lInternet = oConfig.lEnviaInternet;
    oBanner->setText(lInternet ? QStringLiteral("Envíos por Internet") : QStringLiteral("Envíos por Disco"));
    oBanner->setStyleSheet(
        lInternet ? QStringLiteral("QPushButton { color: white; font-weight: bold; background: qlineargradient(x1:0, "
                                   "y1:0, x2:0, y2:1, stop:0 #3cb44b, stop:1 #1e7a2a); }")
                  : QStringLiteral("QPushButton { color: silver; font-weight: bold; background: qlineargradient(x1:0, "
                                   "y1:0, x2:0, y2:1, stop:0 #8a8a8a, stop:1 #4a4a4a); }"));
    oGrupoFtp->setVisible(lInternet);
    // The transfer group enlarges the window by its height.
    const int nExtra = lInternet ? kAltoFtp : 0;
    const int aX[] = {10, 310, 420, 530};
    const int aAncho[] = {180, 100, 100, 100};
    int i = 0;
    for (QPushButton* b : {oBtnConfigurar, oBtnEnviar, oBtnRecibir, oBtnSalir}) {
        // With internet transport the buttons sit at y 556, otherwise at 476.
        Colocar(b, aX[i], 476 + nExtra, aAncho[i], 34);
        ++i;
    }
    // Resizes only when the base height actually changes (530 or 610), so repeated repaints keep
    // any size the user set. nOrgHeight holds the unscaled value and the window gets it times
    // factorX.
    if (nOrgHeight != 530 + nExtra) {
        const double f = factorX();
        nOrgHeight = 530 + nExtra;
        resize(width(), int(nOrgHeight * f));
    }
}

void TFormEnviaRecibe::cambiarBloqueo(bool lAbrir)
{
    // Technician mode opens with no code. An empty administrator code is checked first because no
    // entry could ever match it. With no oP the second test fails too, so the switch is turned
    // back off.
    if (lAbrir && !lTecnico) {
        // The administrator code of this terminal, never the identity it shows.
        if (oP && oP->getClaveAdmin().isEmpty()) {
            // Nothing could be typed that opens it: say where it is set.
            MSGSTOP(MSG_SIN_CLAVE_ADMIN, TITULO_ATENCION);
            oBloqueo->setChecked(false);
        } else if (!(oP && oP->checkClave(QString(), TITULO_CLAVE))) {
            MSGSTOP(MSG_CLAVE_NO_VALE, TITULO_ATENCION);
            oBloqueo->setChecked(false);
        }
    }
    // Repaints whether the unlock was accepted or refused.
    pintar();
}

void TFormEnviaRecibe::cambiarTransporte()
{
    if (lBloqueado()) {
        MSGALERT(MSG_BLOQUEADA, TITULO_ATENCION);
        return;
    }
    // Only flipped in memory; done writes it to the settings file.
    oConfig.lEnviaInternet = !oConfig.lEnviaInternet;
    pintar();
}

void TFormEnviaRecibe::activar(bool lSi)
{
    // Everything is disabled during a transfer so none of these controls can start another action.
    for (QWidget* w : std::initializer_list<QWidget*>{oSwArticulos, oSwClientes, oSwTickets, oBloqueo, oBanner,
                                                      oDesde, oHasta, oBtnConfigurar, oBtnEnviar, oBtnRecibir,
                                                      oBtnSalir})
        w->setEnabled(lSi);
    if (lSi) {
        // Receiving is allowed only with no option letter; set-up stays open for M but not for C
        // or N. pintar then disables the switches and dates again when locked.
        oBtnRecibir->setEnabled(cPermiso.isEmpty());
        oBtnConfigurar->setEnabled(cPermiso != u"C" && cPermiso != u"N");
        pintar();
    }
}

void TFormEnviaRecibe::grupo(TPadreEnviaRecibe& o, QLabel* l, QProgressBar* b)
{
    // The worker's per-table meter is rebound before each group, so one oMeter feeds the articles,
    // customers and tickets bars in turn.
    o.oMeter.bMeter = [b](qint64 n, qint64 m) { barraEnvRec(b, n, m); };
    o.oMeter.bTexto = [l](const QString& c) { l->setText(c); };
}

void TFormEnviaRecibe::progresos(TPadreEnviaRecibe& o)
{
    // Every label and bar, including the server one, is reset at the start of each run; the server
    // meter is bound once for the whole run.
    for (QLabel* l : {oLabArticulos, oLabClientes, oLabTickets})
        l->setText(QStringLiteral("Información"));
    for (QProgressBar* b : {oMeterArticulos, oMeterClientes, oMeterTickets, oMeterFtp}) {
        b->setRange(0, 1);
        b->setValue(0);
    }
    oLabFtp->setText(QStringLiteral("Progreso"));
    o.oMeterFtp.bMeter = [this](qint64 n, qint64 m) { barraEnvRec(oMeterFtp, n, m); };
    o.oMeterFtp.bTexto = [this](const QString& c) { oLabFtp->setText(c); };
}

bool TFormEnviaRecibe::enviar()
{
    // Sending needs at least one checked (send) group.
    if (!oSwArticulos->isChecked() && !oSwClientes->isChecked() && !oSwTickets->isChecked()) {
        MSGALERT(MSG_NADA_SELECCIONADO, TITULO_ATENCION);
        return false;
    }
    TenviarTPVtoCENTRAL s(oCon, oConConfig, cIdTerminal);
    s.oConfig = oConfig;
    progresos(s);
    activar(false);
    // Each later step runs only while lOk holds, so the first failure skips every remaining group,
    // the zip and the copy.
    bool lOk = s.New() && s.create();
    // A group done shows its bar full, whatever its tables reported.
    auto hecho = [](QProgressBar* b) { barraEnvRec(b, 1, 1); };
    if (lOk && oSwArticulos->isChecked()) {
        grupo(s, oLabArticulos, oMeterArticulos);
        lOk = s.creaFilesEnviaArticulos();
        if (lOk)
            hecho(oMeterArticulos);
    }
    if (lOk && oSwClientes->isChecked()) {
        grupo(s, oLabClientes, oMeterClientes);
        lOk = s.creaFilesEnviaClientes();
        if (lOk)
            hecho(oMeterClientes);
    }
    if (lOk && oSwTickets->isChecked()) {
        grupo(s, oLabTickets, oMeterTickets);
        // Locked, the tickets sent are today's.
        const QDate d1 = lBloqueado() ? TReloj::hoy() : oDesde->fecha();
        const QDate d2 = lBloqueado() ? TReloj::hoy() : oHasta->fecha();
        lOk = s.creaFilesEnviaTickets(d1, d2); // an empty end date is the start date
        if (lOk)
            hecho(oMeterTickets);
    }
    if (lOk) {
        WAITON(QStringLiteral("Preparando fichero para enviar..."));
        lOk = s.creaZipEnvia();
        WAITOFF();
    }
    if (!lOk) {
        // The worker's own error is preferred, with a generic text when it left none.
        MSGSTOP(s.cError.isEmpty() ? QStringLiteral("No se ha podido preparar el envío") : s.cError, TITULO_ATENCION);
    } else if (oConfig.lEnviaInternet) {
        lOk = s.copyZipToFtpMultiUbica();
    } else {
        WAITON(QStringLiteral("Creando fichero de envío en el disco seleccionado..."));
        const QStringList a = s.copyZipToDiskMultiUbica();
        WAITOFF();
        // Succeeds only if every destination got a copy: with three destinations and two copies,
        // lOk is false and no message is shown.
        lOk = a.size() == s.ubicaDestino.size();
        // As the internet delivery ends: told, with where the packages are.
        if (lOk) {
            hecho(oMeterFtp);
            MSGINFO(TenviarTPVtoCENTRAL::MSG_FIN_ENVIO + QStringLiteral("\r\n\r\n") + MSG_PAQUETES_EN +
                        QDir::toNativeSeparators(s.cPath),
                    QStringLiteral("¡Atención!"));
        }
    }
    // Reached on every path after activar(false), so the worker is closed and the controls come
    // back.
    s.end();
    activar(true);
    return lOk;
}

bool TFormEnviaRecibe::recibir()
{
    // Receiving takes the unchecked groups, so all three checked leaves nothing to receive.
    if (oSwArticulos->isChecked() && oSwClientes->isChecked() && oSwTickets->isChecked()) {
        MSGALERT(MSG_NADA_SELECCIONADO, TITULO_ATENCION);
        return false;
    }
    TrecibirTPVinCENTRAL r(oCon, oConConfig, cIdTerminal);
    r.oConfig = oConfig;
    r.lRecibeArticulos = !oSwArticulos->isChecked();
    r.lRecibeClientes = !oSwClientes->isChecked();
    r.lRecibeTickets = !oSwTickets->isChecked();
    progresos(r);
    activar(false);
    if (!r.New() || !r.create()) {
        MSGSTOP(r.cError, TITULO_ATENCION);
        // Controls are re-enabled before the early return, since activar(false) has already run.
        activar(true);
        return false;
    }
    const bool lFtp = oConfig.lEnviaInternet;
    const QStringList a = lFtp ? r.downloadZipFromFtp() : r.getFilesDisk();
    if (a.isEmpty()) {
        // An empty list is either a user cancel or no package found on the chosen transport, and
        // each gets its own message.
        if (r.lcancelaRecibir)
            MSGSTOP(TrecibirTPVinCENTRAL::MSG_CANCELADO, TITULO_ATENCION);
        else
            MSGALERT(lFtp ? TrecibirTPVinCENTRAL::MSG_NADA_SERVIDOR : TrecibirTPVinCENTRAL::MSG_NADA_DISCO,
                     TITULO_ATENCION);
        r.end();
        activar(true);
        return false;
    }
    // Each group shows its own progress while the package is applied.
    r.bGrupo = [this, &r](TrecibirTPVinCENTRAL::TGrupo g) {
        switch (g) {
        case TrecibirTPVinCENTRAL::TGrupo::Articulos:
            grupo(r, oLabArticulos, oMeterArticulos);
            break;
        case TrecibirTPVinCENTRAL::TGrupo::Clientes:
            grupo(r, oLabClientes, oMeterClientes);
            break;
        case TrecibirTPVinCENTRAL::TGrupo::Tickets:
            grupo(r, oLabTickets, oMeterTickets);
            break;
        }
    };
    const int n = r.recibirTodos(a, lFtp);
    MSGINFO(TrecibirTPVinCENTRAL::MSG_FIN_RECEPCION, TITULO_ATENCION);
    r.end();
    activar(true);
    // The completion message is shown regardless, but the result is true only when every package
    // listed was applied.
    return n == a.size();
}

void TFormEnviaRecibe::done(int r)
{
    // lGuardado_ limits saving to one pass if done runs more than once. The file is reread and
    // only the four flags are overwritten, keeping whatever the set-up dialog saved.
    if (!lGuardado_) {
        lGuardado_ = true;
        oConfig.lEnviaArticu = oSwArticulos->isChecked();
        oConfig.lEnviaClientes = oSwClientes->isChecked();
        oConfig.lEnviaTickets = oSwTickets->isChecked();
        TConfigEnviaRecibe c = TConfigEnviaRecibe::leer(oConfig.cRuta);
        c.lEnviaArticu = oConfig.lEnviaArticu;
        c.lEnviaClientes = oConfig.lEnviaClientes;
        c.lEnviaTickets = oConfig.lEnviaTickets;
        c.lEnviaInternet = oConfig.lEnviaInternet;
        c.guardar();
    }
    TForm::done(r);
}

void INSTALARENVIARECIBEQT()
{
    // Registers the pending-files dialog so the receive worker can open it.
    REGISTRARFILESFTPQT();
    TFmenus::registrar(QStringLiteral("util_envrec"), [](TFmenus& m) {
        // Without both connections the menu action does nothing.
        if (!oP || !oP->oMySQL || !oP->oZorvConexion)
            return;
        // A module name containing ZADIVID changes only the window's title.
        const bool lBascula = oP->getModulo().contains(QStringLiteral("ZADIVID"));
        TFormEnviaRecibe f(oP->oMySQL.get(), oP->oZorvConexion.get(),
                           oP->oHardware ? oP->oHardware->idUniqueTerminal : QString(), lBascula, oP->lTecnico,
                           QString(), QApplication::activeWindow());
        // The letter is applied before Activate, so the buttons are already restricted when the
        // window appears.
        f.setPermiso(m.cPermiso());
        f.Activate();
    });
}
