/*
 * Edits the company settings row in a dialog with three tab pages: company data with the logo,
 * ledger links, and the digit counts of amounts with up/down arrows. The constructor loads the
 * settings object, builds the pages and opens the row through oMant, in edit mode unless the
 * permission only lets the user look. It then binds each control to its column through its object
 * name, CARGO plus the column. Each pair of integer and decimal digit edits recomputes its arrows'
 * ranges whenever either edit changes. Aceptar saves through oMant together with any new logo,
 * reloads the settings object and closes only when the save worked; the destructor cancels an
 * unsaved edit and unhooks the controls from the dataset.
 */
#include "shell/forms/FormDatoEmp.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"
#include "shell/forms/TTecladoPantalla.h"
#include "ui/TComboBox.h"
#include "ui/TControlesQt.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TIconos.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The bank account is edited with its dashes and stored without them.
class TEditCuenta : public TEdit {
public:
    // The mask is set here, and again by the constructor of the form once the binding has changed
    // the length.
    explicit TEditCuenta(QWidget* p = nullptr) : TEdit(p) { mascara(); }
    // Again after the binding has set the column's length (20 digits, 23 with the dashes).
    void mascara()
    {
        // 4+4+2+10 = 20 digits plus the 3 dashes of the mask.
        setMaxLength(23);
        setInputMask(QStringLiteral("0000-0000-00-0000000000;_"));
    }
    QVariant value() const override
    {
        // The dashes, mask blanks and spaces are removed: "1234-5678-90-1234567890" is stored as
        // "12345678901234567890".
        QString c = text();
        c.remove(u'-').remove(u'_').remove(u' ');
        return c;
    }
    // The stored digits are trimmed; the input mask lays them out between its dashes.
    void setValue(const QVariant& u) override { setText(u.toString().trimmed()); }
};

// The picture shared by every account column below.
const QString kCuenta = QStringLiteral("999999999");

// The pictures of the fields, by column.
QHash<QString, QString> pictures()
{
    // Keyed by column name and given to the binding. The loop over i adds the six VAT rows,
    // iva1emp to iva6emp, rec1emp to rec6emp, cviva1 to cviva6 and cciva1 to cciva6.
    QHash<QString, QString> a{
        {"nivelc", "9"},       {"anioej", "99"},     {"mesini", "99"},     {"letrapro", "999"},
        {"pagarepr", "999"},   {"letracli", "999"},  {"pagarecl", "999"},  {"efdescon", "9999"},
    };
    for (const char* c : {"ventas", "caja", "dtoppv", "portesv", "compras", "bancoc", "dtoppc", "retenc", "retenv",
                          "deudasef", "gastocom", "otrosgas"})
        a.insert(QString::fromLatin1(c), kCuenta);
    for (const char* c : {"nvecant", "nveprec", "nvetlin", "ncecant", "nceprec", "ncetlin", "netdocvto", "neacumula"})
        a.insert(QString::fromLatin1(c), QStringLiteral("99"));
    for (const char* c : {"nvdcant", "nvdprec", "nvdtlin", "ncdcant", "ncdprec", "ncdtlin", "ndtdocvto", "ndacumula"})
        a.insert(QString::fromLatin1(c), QStringLiteral("9"));
    for (int i = 1; i <= 6; ++i) {
        a.insert(QStringLiteral("iva%1emp").arg(i), QStringLiteral("99.9"));
        a.insert(QStringLiteral("rec%1emp").arg(i), QStringLiteral("99.99"));
        a.insert(QStringLiteral("cviva%1").arg(i), kCuenta);
        a.insert(QStringLiteral("cciva%1").arg(i), kCuenta);
    }
    return a;
}

// Every control with its design bounds: the form lays them out again when its size changes.
QLabel* etiqueta(TForm& f, QWidget* oPadre, const QString& c, int x, int y, int nAncho)
{
    // Labels are always 22 high.
    return f.Colocar(new QLabel(c), x, y, nAncho, 22, oPadre);
}

QGroupBox* seccion(TForm& f, QWidget* oPadre, const QString& c, int x, int y, int w, int h)
{
    return f.Colocar(new QGroupBox(c), x, y, w, h, oPadre);
}

} // namespace

// ------------------------------------------------------------------ TUpDown

TUpDown::TUpDown(TEdit* b, int nMinimo, int nMaximo, QWidget* p) : QWidget(p), oBuddy(b), nMin(nMinimo), nMax(nMaximo)
{
    setCursor(Qt::PointingHandCursor);
}

void TUpDown::setRango(int nMinimo, int nMaximo)
{
    nMin = nMinimo;
    // The top never falls below the bottom: setRango(3, 1) gives 3..3.
    nMax = qMax(nMinimo, nMaximo);
}

int TUpDown::valor() const
{
    // Text that is not a whole number counts as 0.
    return oBuddy ? oBuddy->text().trimmed().toInt() : 0;
}

void TUpDown::paso(int n)
{
    // Arrows do nothing while the edit cannot be changed.
    if (!oBuddy || !oBuddy->isEnabled() || oBuddy->isReadOnly())
        return;
    // The result is clamped to the range: at 10 with a top of 10, +1 leaves 10.
    oBuddy->setValue(QVariant::fromValue(TDecimal(qBound(nMin, valor() + n, nMax))));
}

void TUpDown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOption o;
    o.initFrom(this);
    // Each arrow takes half the height; with an odd height the last pixel row stays unpainted.
    const int h = height() / 2;
    for (int i = 0; i < 2; ++i) {
        o.rect = QRect(0, i * h, width(), h);
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &o, &p, this);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &o, &p, this);
    }
}

void TUpDown::mousePressEvent(QMouseEvent* e)
{
    // The upper half adds one and the lower half takes one away: with a height of 22, a click at y
    // 10 adds one.
    paso(e->position().y() < height() / 2 ? 1 : -1);
    e->accept();
}

// -------------------------------------------------------------- FormDatoEmp

FormDatoEmp::FormDatoEmp(TPGconnection* oCon, TDatosemp* oDatos, const QString& cPermiso, QWidget* oParent)
    : TForm(oParent, TMantDatosemp::TITULO, 1013, 578), oMant(oCon), oDatosEmp(oDatos)
{
    setFont(FUENTE(QStringLiteral("Trebuchet MS"), 8));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    const QString c = cPermiso.trimmed().toUpper();
    // Permission "C" or "N" opens the form for looking only.
    lSoloConsulta = c == u"C" || c == u"N";

    // The settings object first, as stored now (an empty table gets its default row).
    WAITON(TMantDatosemp::MSG_CARGANDO);
    // The settings object is loaded before any page is built.
    if (oDatosEmp)
        oDatosEmp->Load(oCon);
    UI().procesarEventos();
    WAITOFF();

    oFolder = Colocar(new QTabWidget, 6, 6, 1001, 520);
    oFolder->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    oFolder->addTab(paginaEmpresa(), QStringLiteral("Datos de Empresa"));
    oFolder->addTab(paginaContable(), QStringLiteral("Enlace Contable"));
    oFolder->addTab(paginaMoneda(), QStringLiteral("Configuración de Moneda"));
    oFolder->setCurrentIndex(0);

    oBtnAceptar = Colocar(new QPushButton(QStringLiteral("&Aceptar")), 893, 536, 110, 34);
    oBtnAceptar->setFont(FUENTE(QStringLiteral("Trebuchet MS"), 10, true));
    connect(oBtnAceptar, &QPushButton::clicked, this, &FormDatoEmp::BtnAceptaClick);
    oBtnTeclado = Colocar(new QToolButton, 837, 537, 46, 32);
    oBtnTeclado->setIcon(ICONO(QStringLiteral("teclado_blanco_36x20")));
    oBtnTeclado->setIconSize(QSize(36, 20));
    oBtnTeclado->setFocusPolicy(Qt::NoFocus);
    // The on-screen keyboard button is shown only when MOSTRARBOTONTECLADO allows it.
    oBtnTeclado->setVisible(MOSTRARBOTONTECLADO());
    connect(oBtnTeclado, &QToolButton::clicked, this, [this] { SWITCHTECLADOONOFF(this); });

    // The row, its controls, and edit mode for the whole life of the form.
    const bool lAbierta = oMant.abrir(!lSoloConsulta);
    if (oMant.oSQLDatosemp && oMant.oSQLDatosemp->lOpen()) {
        // The binding finds each control under oFolder by its object name and applies the pictures
        // by column.
        oEnlace = std::make_unique<TEnlaceControlesQt>(oMant.oSQLDatosemp.get(), oFolder, pictures());
        // Cleared again in the destructor, since the controls die with the form.
        oMant.oSQLDatosemp->oControls = oEnlace->oControls.get();
        // The binding has just set the column's length on the account edit, so its mask is put
        // back and the values are loaded again so the account shows under it.
        if (auto* e = dynamic_cast<TEditCuenta*>(control(QStringLiteral("prencuen")))) {
            e->mascara();
            oEnlace->oControls->LoadValues();
        }
        // Editing only when the row opened for it and the dataset really is in edit mode;
        // otherwise the form turns read-only.
        if (lAbierta && oMant.oSQLDatosemp->lEdit)
            oEnlace->oControls->editar(oMant.lNuevo);
        else
            lSoloConsulta = true;
    } else {
        lSoloConsulta = true;
    }
    // The arrows' ranges follow the values just loaded; aDigitos was filled by paginaMoneda.
    for (const TDigitos& d : std::as_const(aDigitos))
        CalcRango(d);
    oBtnLogo->setEnabled(!lSoloConsulta);
    // The logo stored now, whatever the later choice of a new picture.
    mostrarLogo(oMant.logoGuardado());
}

FormDatoEmp::~FormDatoEmp()
{
    // An edit still pending is cancelled, so closing the form drops what was not saved.
    if (oMant.oSQLDatosemp) {
        if (oMant.oSQLDatosemp->lEdit)
            oMant.oSQLDatosemp->Cancel();
        oMant.oSQLDatosemp->oControls = nullptr;
    }
}

TEdit* FormDatoEmp::edit(QWidget* oPadre, const QString& cEtiqueta, const QString& cColumna, int x, int y,
                         int nAnchoEtiqueta, int nAncho)
{
    // With an empty label and a label width of 0 the edit sits exactly at x; otherwise it starts
    // right after its label.
    if (!cEtiqueta.isEmpty())
        etiqueta(*this, oPadre, cEtiqueta, x, y, nAnchoEtiqueta);
    // Only the bank account gets the masked edit.
    TEdit* e = cColumna == u"prencuen" ? new TEditCuenta : new TEdit;
    // This name is how both the binding and control() find the edit.
    e->setObjectName(CARGO + cColumna);
    return Colocar(e, x + nAnchoEtiqueta, y, nAncho, 22, oPadre);
}

QWidget* FormDatoEmp::paginaEmpresa()
{
    auto* p = new QWidget;
    auto* g = seccion(*this, p, QStringLiteral("Datos de Empresa"), 8, 6, 600, 262);
    edit(g, QStringLiteral("Razón Social:"), QStringLiteral("nomemp"), 10, 22, 90, 490);
    edit(g, QStringLiteral("Dirección:"), QStringLiteral("diremp"), 10, 48, 90, 490);
    edit(g, QStringLiteral("Población:"), QStringLiteral("pobemp"), 10, 74, 90, 300);
    edit(g, QStringLiteral("CP:"), QStringLiteral("cpemp"), 410, 74, 60, 120);
    edit(g, QStringLiteral("Provincia:"), QStringLiteral("provemp"), 10, 100, 90, 300);
    edit(g, QStringLiteral("C.I.F.:"), QStringLiteral("cifemp"), 410, 100, 60, 120);
    edit(g, QStringLiteral("Tfnos:"), QStringLiteral("tfno"), 10, 126, 90, 300);
    edit(g, QStringLiteral("FAX:"), QStringLiteral("fax"), 410, 126, 60, 120);
    edit(g, QStringLiteral("E-mail:"), QStringLiteral("email"), 10, 152, 90, 490);
    edit(g, QStringLiteral("Pág Web:"), QStringLiteral("pagweb"), 10, 178, 90, 490);
    etiqueta(*this, g, QStringLiteral("Mantener fijo en el artículo:"), 10, 206, 180);
    auto* oTarifa = Colocar(new TComboBox, 190, 204, 120, 24, g);
    oTarifa->SetItems({QStringLiteral("% "), QStringLiteral("Beneficio"), QStringLiteral("PVP")});
    // "% " is stored as '%', "Beneficio" as 'B' and "PVP" as 'P'.
    oTarifa->setObjectName(CARGO + QStringLiteral("tarifa_1")); // the item's first character is stored
    auto* oCodNum = Colocar(new QCheckBox(QStringLiteral("Código artículo numérico")), 10, 232, 220, 22, g);
    oCodNum->setObjectName(CARGO + QStringLiteral("configlcodartnum"));
    auto* oPmp = Colocar(new QCheckBox(QStringLiteral("PMP manual")), 250, 232, 150, 22, g);
    oPmp->setObjectName(CARGO + QStringLiteral("manualpmp"));

    auto* n = seccion(*this, p, QStringLiteral("Datos del presentador / ordenante Norma 19 y 58"), 8, 274, 600, 206);
    edit(n, QStringLiteral("N.I.F:"), QStringLiteral("prenif"), 10, 22, 140, 120);
    edit(n, QStringLiteral("Nombre:"), QStringLiteral("prenom"), 10, 48, 140, 430);
    edit(n, QStringLiteral("Domicilio:"), QStringLiteral("predom"), 10, 74, 140, 430);
    edit(n, QStringLiteral("Plaza del Domicilio:"), QStringLiteral("preplaza"), 10, 100, 140, 430);
    edit(n, QStringLiteral("C.Postal:"), QStringLiteral("preposta"), 10, 126, 140, 80);
    edit(n, QStringLiteral("Nº de Cuenta:"), QStringLiteral("prencuen"), 10, 152, 140, 230);
    edit(n, QStringLiteral("Sufijo:"), QStringLiteral("presufij"), 390, 152, 60, 60);
    edit(n, QStringLiteral("Código del I.N.E:"), QStringLiteral("preine"), 10, 178, 140, 120);

    auto* l = seccion(*this, p, QString(), 618, 6, 370, 474);
    auto* oConLogo = Colocar(new QCheckBox(QStringLiteral("¿Informes con Logotipo?:")), 20, 16, 220, 24, l);
    oConLogo->setObjectName(CARGO + QStringLiteral("conlogo"));
    // Right-to-left puts the box after its text.
    oConLogo->setLayoutDirection(Qt::RightToLeft);
    oLogo = Colocar(new QLabel, 78, 56, 214, 150, l);
    oLogo->setFrameShape(QFrame::Box);
    oLogo->setAlignment(Qt::AlignCenter);
    oBtnLogo = Colocar(new QPushButton(QStringLiteral("Buscar logotipo")), 115, 218, 140, 30, l);
    connect(oBtnLogo, &QPushButton::clicked, this, &FormDatoEmp::BuscarLogotipo);
    etiqueta(*this, l, QStringLiteral("Propiedades  recomendadas:"), 40, 270, 290);
    etiqueta(*this, l, QStringLiteral("Dimensión : 112 x 112 mm."), 60, 294, 270);
    etiqueta(*this, l, QStringLiteral("Tamaño: 30 Kb"), 60, 318, 270);
    return p;
}

QWidget* FormDatoEmp::paginaContable()
{
    auto* p = new QWidget;
    edit(p, QStringLiteral("Nivel de cuentas contables:"), QStringLiteral("nivelc"), 14, 10, 180, 40);
    edit(p, QStringLiteral("Año del ejercicio:"), QStringLiteral("anioej"), 264, 10, 120, 40);
    edit(p, QStringLiteral("Mes inicio:"), QStringLiteral("mesini"), 454, 10, 80, 40);

    auto* f = seccion(*this, p, QStringLiteral("Enlace Facturas Ventas y Compras"), 8, 40, 480, 176);
    edit(f, QStringLiteral("Venta:"), QStringLiteral("ventas"), 10, 24, 70, 120);
    edit(f, QStringLiteral("Caja:"), QStringLiteral("caja"), 10, 52, 70, 120);
    edit(f, QStringLiteral("Dtos.:"), QStringLiteral("dtosv"), 10, 80, 70, 120);
    edit(f, QStringLiteral("Dtos. PP:"), QStringLiteral("dtoppv"), 10, 108, 70, 120);
    edit(f, QStringLiteral("Portes:"), QStringLiteral("portesv"), 10, 136, 70, 120);
    edit(f, QStringLiteral("Compras:"), QStringLiteral("compras"), 240, 24, 80, 120);
    edit(f, QStringLiteral("Bancos:"), QStringLiteral("bancoc"), 240, 52, 80, 120);
    edit(f, QStringLiteral("Dtos.:"), QStringLiteral("dtosc"), 240, 80, 80, 120);
    edit(f, QStringLiteral("Dto. PP:"), QStringLiteral("dtoppc"), 240, 108, 80, 120);

    auto* v = seccion(*this, p, QStringLiteral("Cuentas de IVA"), 498, 40, 490, 222);
    // The x of each of the four columns: VAT %, surcharge %, sales account, purchase account.
    const int aX[] = {40, 120, 210, 340};
    const QStringList aTitulos{QStringLiteral("%I.V.A."), QStringLiteral("%R.Eq."), QStringLiteral("Cta. Ventas"),
                               QStringLiteral("Cta. Compras")};
    for (int k = 0; k < 4; ++k)
        etiqueta(*this, v, aTitulos.at(k), aX[k], 20, 110);
    for (int i = 1; i <= 6; ++i) {
        // Row 1 sits at y 46 and row 6 at y 186.
        const int y = 18 + i * 28;
        etiqueta(*this, v, QString::number(i), 14, y, 20);
        edit(v, QString(), QStringLiteral("iva%1emp").arg(i), aX[0], y, 0, 60);
        edit(v, QString(), QStringLiteral("rec%1emp").arg(i), aX[1], y, 0, 70);
        edit(v, QString(), QStringLiteral("cviva%1").arg(i), aX[2], y, 0, 120);
        edit(v, QString(), QStringLiteral("cciva%1").arg(i), aX[3], y, 0, 120);
    }

    auto* ep = seccion(*this, p, QStringLiteral("Efectos Proveedores"), 8, 222, 480, 92);
    edit(ep, QStringLiteral("Efecto proveedor (Letra):"), QStringLiteral("letrapro"), 10, 26, 190, 60);
    edit(ep, QStringLiteral("Efecto proveedor (Pagaré):"), QStringLiteral("pagarepr"), 10, 56, 190, 60);

    auto* r = seccion(*this, p, QStringLiteral("Retenciones Venta y Compra"), 8, 320, 480, 92);
    edit(r, QStringLiteral("Retención de compra:"), QStringLiteral("retenc"), 10, 26, 190, 120);
    edit(r, QStringLiteral("Retención de venta:"), QStringLiteral("retenv"), 10, 56, 190, 120);

    auto* ec = seccion(*this, p, QStringLiteral("Efectos Clientes"), 498, 268, 490, 206);
    edit(ec, QStringLiteral("Efecto cliente(Letra):"), QStringLiteral("letracli"), 10, 26, 200, 60);
    edit(ec, QStringLiteral("Efecto cliente(Pagaré):"), QStringLiteral("pagarecl"), 10, 56, 200, 60);
    edit(ec, QStringLiteral("Efecto descontado:"), QStringLiteral("efdescon"), 10, 86, 200, 70);
    edit(ec, QStringLiteral("Deudas efecto descontado:"), QStringLiteral("deudasef"), 10, 116, 200, 120);
    edit(ec, QStringLiteral("Gastos Intereses:"), QStringLiteral("gastocom"), 10, 146, 200, 120);
    edit(ec, QStringLiteral("Otros gastos:"), QStringLiteral("otrosgas"), 10, 176, 200, 120);
    return p;
}

QWidget* FormDatoEmp::paginaMoneda()
{
    auto* p = new QWidget;
    auto* t1 = etiqueta(*this, p, QStringLiteral("Moneda Actual"), 20, 10, 200);
    auto* t2 = etiqueta(*this, p, QStringLiteral("Euro"), 230, 10, 200);
    for (QLabel* t : {t1, t2})
        t->setFont(FUENTE(QStringLiteral("Trebuchet MS"), 10, true));
    struct Fila {
        const char* cSeccion;
        const char* cFila;
        const char* cEnteros;
        const char* cDecimales;
        int nMax;
    };
    // Each row gives its section, its label, its integer-digits column, its decimal-digits column
    // and its top value; a new section starts a new group box.
    const Fila aFilas[] = {
        {"Ventas", "Cantidad:", "nvecant", "nvdcant", TMantDatosemp::nCMax},
        {"Ventas", "Precio:", "nveprec", "nvdprec", TMantDatosemp::nPMax},
        {"Ventas", "Total línea:", "nvetlin", "nvdtlin", TMantDatosemp::nTLMax},
        {"Compras", "Cantidad:", "ncecant", "ncdcant", TMantDatosemp::nCMax},
        {"Compras", "Precio:", "nceprec", "ncdprec", TMantDatosemp::nPMax},
        {"Compras", "Total línea:", "ncetlin", "ncdtlin", TMantDatosemp::nTLMax},
        {"Total Documento", "", "netdocvto", "ndtdocvto", TMantDatosemp::nTDMax},
        {"Suma de Totales", "", "neacumula", "ndacumula", TMantDatosemp::nACMax},
    };
    QGroupBox* g = nullptr;
    QString cSeccion;
    int y = 0, nY = 34;
    for (const Fila& f : aFilas) {
        if (cSeccion != QString::fromUtf8(f.cSeccion)) {
            cSeccion = QString::fromUtf8(f.cSeccion);
            // A group with three rows is 48+90 = 138 high and the next one starts 142 lower; so
            // Ventas starts at y 34, Compras at 176, Total Documento at 318 and Suma de Totales at
            // 400.
            const int nFilas = cSeccion == u"Ventas" || cSeccion == u"Compras" ? 3 : 1;
            g = seccion(*this, p, cSeccion, 8, nY, 560, 48 + nFilas * 30);
            nY += 52 + nFilas * 30;
            y = 0;
            etiqueta(*this, g, QStringLiteral("Nº Enteros"), 150, 20, 120);
            etiqueta(*this, g, QStringLiteral("Nº Decimales"), 330, 20, 120);
        }
        // The rows of a group sit at y 46, 76 and 106.
        const int yy = 46 + y * 30;
        etiqueta(*this, g, QString::fromUtf8(f.cFila), 14, yy, 120);
        TDigitos d;
        d.nMax = f.nMax;
        d.oEnteros = edit(g, QString(), QString::fromLatin1(f.cEnteros), 150, yy, 0, 50);
        d.oDecimales = edit(g, QString(), QString::fromLatin1(f.cDecimales), 330, yy, 0, 50);
        // Integers start at 1..10 and decimals at 0..nDecimal, until CalcRango narrows them.
        d.oUpEnteros = Colocar(new TUpDown(d.oEnteros, 1, 10), 202, yy, 18, 22, g);
        d.oUpDecimales = Colocar(new TUpDown(d.oDecimales, 0, TMantDatosemp::nDecimal), 382, yy, 18, 22, g);
        aDigitos << d;
        for (TEdit* e : {d.oEnteros, d.oDecimales})
            connect(e, &QLineEdit::textChanged, this, [this, n = aDigitos.size() - 1] { CalcRango(aDigitos.at(n)); });
        ++y;
    }
    return p;
}

QWidget* FormDatoEmp::control(const QString& cColumna) const
{
    // The column is lower-cased, so "PRENCUEN" finds the prencuen edit.
    return oFolder->findChild<QWidget*>(CARGO + cColumna.toLower());
}

void FormDatoEmp::CalcRango(const TDigitos& d)
{
    const auto r = TMantDatosemp::CalcRango(d.oEnteros->text(), d.oDecimales->text(), d.nMax);
    // Without a result the arrows keep their current ranges.
    if (!r)
        return;
    // The integer arrow never goes above 10, whatever the calculation allows.
    d.oUpEnteros->setRango(d.nMin, qMin(10, r->nMaxEnteros));
    d.oUpDecimales->setRango(0, r->nMaxDecimales);
}

void FormDatoEmp::mostrarLogo(const QByteArray& b)
{
    QImage i;
    // An empty or unreadable picture leaves the label blank.
    if (b.isEmpty() || !i.loadFromData(b)) {
        oLogo->clear();
        return;
    }
    // Scaled to the label less 4 pixels for its frame, keeping the picture's proportions.
    oLogo->setPixmap(QPixmap::fromImage(i.scaled(oLogo->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation)));
}

void FormDatoEmp::BuscarLogotipo()
{
    if (lSoloConsulta)
        return;
    const QString cFichero = UI().elegirFichero(QStringLiteral("Buscar logotipo"), QDir::homePath(),
                                                QStringLiteral("Imágenes (*.jpg *.jpeg *.png *.bmp *.gif)"), false);
    if (cFichero.isEmpty() || !QFileInfo::exists(cFichero))
        return;
    QImageReader r(cFichero);
    // Applies the orientation stored in the picture before it is scaled.
    r.setAutoTransform(true);
    QImage i = r.read();
    if (i.isNull()) {
        MSGALERT(TMantDatosemp::MSG_LOGO_MALO + cFichero, TITULO_ATENCION);
        return;
    }
    // Far beyond what a printed logo needs: made smaller before it is stored.
    if (i.width() > 1000 || i.height() > 1000)
        i = i.scaled(1000, 1000, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray b;
    QBuffer oBuffer(&b);
    oBuffer.open(QIODevice::WriteOnly);
    // Always re-encoded as JPEG at quality 100, whatever the source format, so any transparency is
    // lost.
    i.save(&oBuffer, "JPG", 100);
    // The limit applies to the encoded bytes; a picture too big leaves the logo as it was.
    if (b.size() > TMantDatosemp::NMAXLOGO) {
        MSGALERT(TMantDatosemp::MSG_LOGO_GRANDE, TITULO_ATENCION);
        return;
    }
    // Kept only in memory until Aceptar hands it to grabar.
    oImagenLogo = b;
    mostrarLogo(b);
}

bool FormDatoEmp::BtnAceptaClick()
{
    // Read-only forms close with IDOK without saving anything.
    if (lSoloConsulta) {
        End(IDOK);
        return true;
    }
    WAITON(TMantDatosemp::MSG_RECONFIGURANDO);
    const bool lOk = oMant.grabar(oImagenLogo);
    // The settings object as stored now, whatever the save did; the ledger
    // level that builds account codes follows it.
    if (oDatosEmp)
        oDatosEmp->Load(oMant.oCon);
    if (oP && oDatosEmp && oP->oDatosEmp.get() == oDatosEmp)
        oP->tomarNivelContable();
    WAITOFF();
    if (!lOk) {
        // Still editing, with what the user typed: it may be corrected and saved again.
        if (oMant.oSQLDatosemp && oMant.oSQLDatosemp->lEdit && oEnlace)
            oEnlace->oControls->editar(oMant.lNuevo);
        // The form stays open after a failed save.
        return false;
    }
    End(IDOK);
    return true;
}
