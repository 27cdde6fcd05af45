/*
 * Shows, through TInfoSystem, a database server's data, the tables with their record counts and
 * sizes, and the sessions with an open transaction. The constructor lays out a group with the
 * server values and two browses, reads the server data under the wait window, loads the sessions
 * and, only when getBlocks returns false, the tables. setPermiso, called with an empty letter at
 * the end of construction, gates "Set Escape" and "Desbloquear". Refrescar and the checkbox reload
 * only the sessions, and a double click on a session shows its query.
 */
#include "db/forms/TFormInfoSystem.h"

#include "base/TInterfaz.h"
#include "ui/TBrowse.h"
#include "ui/TBrowseConsulta.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

// A bold value label whose text can be selected with the mouse and copied.
QLabel* valor(QWidget* oPadre)
{
    auto* l = new QLabel(oPadre);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TFormInfoSystem::TFormInfoSystem(TPGconnection* oCon, bool lTec, std::function<QString()> bIPPublica,
                                 QWidget* oParent)
    : TForm(oParent, TInfoSystem::TITULO, 780, 600), oInfo(oCon), lTecnico(lTec)
{
    auto* oGrupo = Colocar(new QGroupBox(QStringLiteral("Servidor de Bases de Datos")), 10, 8, 760, 130);
    // Places a caption 160 wide at x and its value label right after it at x + 160, both inside
    // the group, and returns the value label.
    auto fila = [&](const QString& cEtiqueta, int x, int y, int nAncho) {
        Colocar(new QLabel(cEtiqueta), x, y, 160, 20, oGrupo);
        return Colocar(valor(oGrupo), x + 160, y, nAncho, 20, oGrupo);
    };
    oSayVersion = fila(QStringLiteral("Versión del Servidor:"), 10, 24, 580);
    oSayHost = fila(QStringLiteral("HostName:"), 10, 48, 250);
    oSayClientIP = fila(QStringLiteral("Client IP:"), 10, 72, 250);
    oSayEncoding = fila(QStringLiteral("Server-Client Encoding:"), 10, 96, 250);
    oSayBytea = fila(QStringLiteral("Setting Bytea:"), 440, 48, 140);
    oSayConexiones = fila(QStringLiteral("Nº Conexiones:"), 440, 72, 140);
    oBtnEscape = Colocar(new QPushButton(QStringLiteral("Set Escape")), 600, 92, 110, 28, oGrupo);

    Colocar(new QLabel(QStringLiteral("Tablas con registros")), 10, 146, 300, 20);
    oBrwTablas = Colocar(new TBrowse, 10, 166, 370, 340);
    oBrwTablas->AddColumn(QStringLiteral("Tabla"), QStringLiteral("tabla"), 150);
    // Counts and sizes are shown with thousands separators.
    oBrwTablas->AddColumn(QStringLiteral("Nº de Registros"), QStringLiteral("nreg"), 100, QStringLiteral("999,999,999"));
    oBrwTablas->AddColumn(QStringLiteral("Tamaño kB"), QStringLiteral("kb"), 90, QStringLiteral("999,999,999"));
    oSayTotal = Colocar(new QLabel, 180, 510, 200, 20);
    oSayTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Colocar(new QLabel(QStringLiteral("Sesiones con una transacción abierta")), 390, 146, 300, 20);
    oBrwBloqueos = Colocar(new TBrowse, 390, 166, 380, 340);
    oBrwBloqueos->AddColumn(QStringLiteral("PID"), QStringLiteral("pid"), 60);
    oBrwBloqueos->AddColumn(QStringLiteral("IP"), QStringLiteral("ip"), 100);
    oBrwBloqueos->AddColumn(QStringLiteral("Tabla"), QStringLiteral("query"), 140);
    oBrwBloqueos->AddColumn(QStringLiteral("Tiempo"), QStringLiteral("tseg"), 70, QStringLiteral("99,999.9"));
    // The sessions browse is filled through this helper, which getBlocks receives.
    oConsulta_ = std::make_unique<TBrowseConsulta>(oBrwBloqueos);
    oChkSoloBloqueos = Colocar(new QCheckBox(QStringLiteral("Sólo Bloqueos")), 390, 512, 130, 22);
    oChkSoloBloqueos->setChecked(true);
    // Without the technician flag the checkbox is hidden and getBlocks always asks for blocks
    // only.
    oChkSoloBloqueos->setVisible(lTecnico);
    oBtnRefrescar = Colocar(new QPushButton(QStringLiteral("Refrescar datos")), 530, 510, 120, 28);
    oBtnRefrescar->setToolTip(QStringLiteral("Click para refrescar posibles bloqueos activos por algún PC del sistema."));
    oBtnDesbloquear = Colocar(new QPushButton(QStringLiteral("Desbloquear")), 660, 510, 110, 28);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 660, 560, 110, 30);

    connect(oBtnEscape, &QPushButton::clicked, this, &TFormInfoSystem::SetEscape);
    connect(oBtnRefrescar, &QPushButton::clicked, this, [this] { getBlocks(); });
    connect(oChkSoloBloqueos, &QCheckBox::toggled, this, [this] { getBlocks(); });
    connect(oBtnDesbloquear, &QPushButton::clicked, this, &TFormInfoSystem::Desbloquear);
    // The view's row is 0-based and verSentencia takes a 1-based row, hence + 1.
    connect(oBrwBloqueos, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { verSentencia(i.row() + 1); });
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });

    WAITON(TInfoSystem::MSG_LEYENDO);
    // The public IP callback is optional; without it an empty string is passed.
    const TDatosServidor d = oInfo.datosServidor(bIPPublica ? bIPPublica() : QString());
    // The long version text is cut to its place; the whole of it is in the tip.
    oSayVersion->setText(oSayVersion->fontMetrics().elidedText(d.cVersion, Qt::ElideRight, oSayVersion->width() - 4));
    oSayVersion->setToolTip(d.cVersion);
    oSayHost->setText(d.cHost);
    oSayClientIP->setText(d.cClientIP);
    oSayBytea->setText(d.cBytea);
    oSayConexiones->setText(d.cConexiones);
    oSayEncoding->setText(d.cEncoding);
    // The sizes cost a count of every table: read only when nobody is blocking.
    if (!getBlocks())
        cargarTablas();
    WAITOFF();
    // An empty letter enables both buttons until a caller passes its own.
    setPermiso(QString());
}

TFormInfoSystem::~TFormInfoSystem() = default;

void TFormInfoSystem::setPermiso(const QString& cLetra)
{
    const QString c = cLetra.trimmed().toUpper();
    // "C" and "N" disable the changes; "M" and any other letter allow them.
    lCambios_ = c != u"C" && c != u"N";
    oBtnEscape->setEnabled(lCambios_);
    oBtnDesbloquear->setEnabled(lCambios_);
}

void TFormInfoSystem::cargarTablas()
{
    const QVector<TInfoTabla> a = oInfo.tablas();
    QList<QVariantList> aFilas;
    for (const TInfoTabla& t : a)
        aFilas << QVariantList{t.cTabla, QVariant::fromValue(TDecimal(t.nRegistros)), QVariant::fromValue(TDecimal(t.nKb))};
    oBrwTablas->setArray({QStringLiteral("tabla"), QStringLiteral("nreg"), QStringLiteral("kb")}, aFilas);
    // The total is printed with two decimals in the English locale, so it uses a decimal point
    // whatever the system locale.
    oSayTotal->setText(QLocale(QLocale::English).toString(TInfoSystem::totalMB(a), 'f', 2) + QStringLiteral(" MB"));
}

bool TFormInfoSystem::getBlocks()
{
    // Non-technicians always see blocks only; a technician follows the checkbox.
    return oInfo.getBlocks(oConsulta_.get(), !lTecnico || oChkSoloBloqueos->isChecked());
}

void TFormInfoSystem::Desbloquear()
{
    const int n = oBrwBloqueos->nAt();
    // PID comes from column 0 and IP from column 1; with no row they are 0 and empty, and
    // desbloquear still receives them when changes are allowed.
    const int nPid = n > 0 ? oBrwBloqueos->valorCelda(n - 1, 0).toString().toInt() : 0;
    const QString cIP = n > 0 ? oBrwBloqueos->valorCelda(n - 1, 1).toString() : QString();
    if (lCambios_ && oInfo.desbloquear(nPid, cIP))
        getBlocks();
}

void TFormInfoSystem::SetEscape()
{
    // The label shows the bytea setting that setEscape returns.
    if (lCambios_)
        oSayBytea->setText(oInfo.setEscape());
}

// nFila is 1-based and must be within the browse's length; column 2 holds the session's query.
void TFormInfoSystem::verSentencia(int nFila)
{
    if (nFila > 0 && nFila <= oBrwBloqueos->nLen())
        WQOUT({oBrwBloqueos->valorCelda(nFila - 1, 2)});
}
