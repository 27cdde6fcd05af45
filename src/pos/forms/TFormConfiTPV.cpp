/*
 * Edits one terminal's configuration row on six tab pages and offers to copy another terminal's
 * row over it. The constructor builds the pages. Each field control is registered in aControles
 * under its lower-case field name. It then calls oMant.Create and fills the controls through
 * filaAControles. Saving reverses that path: controlesAFila writes every control back into oMant,
 * and oMant.Grabar decides whether the dialog closes. Combos named in aComboCodigo store a code
 * rather than their text; the code comes from the item's data or from its leading text.
 * TFormCopyConfigTerminal hands back a chosen terminal id, which Copiar has oMant duplicate before
 * reloading the controls.
 */
#include "pos/forms/TFormConfiTPV.h"

#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TSeries.h"
#include "masterdata/TAlmacenes.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TTeclados.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

// Form size in pixels; the tab widget takes kAncho - 16 = 784 of it, leaving 8 pixels on each
// side.
constexpr int kAncho = 800;
constexpr int kAlto = 580;

// The stored code of a combo item: its leading text up to a blank or a ".".
QString codigoDeItem(const QString& cItem)
{
    // The match starts at the first character and stops at the first blank or dot, so "A1 - Norte"
    // gives "A1" and "7.Cocina" gives "7". A zero-length match always succeeds, so an empty or
    // dot-first item gives "".
    static const QRegularExpression re(QStringLiteral("^[^ .]*"));
    return re.match(cItem.trimmed()).captured(0);
}

// Items of a combo that stores a code: the empty code first, shown as what
// it means, then each {code, name} as "code - name". The code goes with the
// item, so that a code that is blank (the central warehouse) is kept as such.
void conCodigos(QComboBox* c, const QString& cVacio, const QList<QStringList>& aFilas)
{
    // A row with a blank code and a name replaces cVacio as the empty item's text, and the last
    // such row wins. For example, a warehouse row {"", "Central"} makes the first item read
    // "Central".
    QString cTextoVacio = cVacio;
    for (const QStringList& f : aFilas)
        if (f.value(0).trimmed().isEmpty() && !f.value(1).trimmed().isEmpty())
            cTextoVacio = f.value(1).trimmed();
    // The empty item carries an empty string as data, so codigoDeCombo returns "" for it instead
    // of reading "Central" as a code.
    c->addItem(cTextoVacio, QString());
    for (const QStringList& f : aFilas)
        if (!f.value(0).trimmed().isEmpty())
            c->addItem(f.value(0).trimmed() + QStringLiteral(" - ") + f.value(1).trimmed(), f.value(0).trimmed());
}

// The code a combo holds: the one its item carries, else the item's leading text.
QString codigoDeCombo(const QComboBox* c)
{
    // Items added with addItems carry no data, so for them the code falls back to the text up to
    // the first blank or dot.
    const QVariant v = c->currentData();
    return v.isValid() ? v.toString() : codigoDeItem(c->currentText());
}

// Rows {alm, nombre} in code order. The list is empty when there is no public object, no MySQL
// connection, or a failed query.
QList<QStringList> almacenes()
{
    QList<QStringList> a;
    if (!oP || !oP->oMySQL)
        return a;
    TQuery q(oP->oMySQL.get());
    if (q.Query(QStringLiteral("SELECT alm, nombre FROM almacenes ORDER BY alm")))
        for (int r = 0; r < q.nRows(); ++r)
            a << QStringList{q.valor(r, 0).toTexto().trimmed(), q.valor(r, 1).toTexto().trimmed()};
    return a;
}

} // namespace

// The permission is trimmed and upper-cased, so " c " also means look only.
TFormConfiTPV::TFormConfiTPV(const QString& cPermiso, QWidget* oParent, TPGconnection* oConfig, const QString& cId)
    : TForm(oParent, TIT_CONFITPV, kAncho, kAlto), oMant(oConfig, cId), cPermiso_(cPermiso.trimmed().toUpper())
{
    oFolder = Colocar(new QTabWidget, 8, 8, kAncho - 16, 500);
    const QStringList aPaginas{QStringLiteral("Cajón"), QStringLiteral("Visor"), QStringLiteral("Ticket"),
                               QStringLiteral("Apertura e Impresión"), QStringLiteral("Modo de Trabajo"),
                               QStringLiteral("Seguridad")};
    // The pages are built in the same order as aPaginas, so aP[0] to aP[5] line up with the tab
    // captions.
    QList<QWidget*> aP;
    for (const QString& c : aPaginas) {
        auto* p = new QWidget;
        oFolder->addTab(p, c);
        aP << p;
    }
    paginaCajon(aP[0]);
    paginaVisor(aP[1]);
    paginaTicket(aP[2]);
    paginaImpresion(aP[3]);
    paginaModo(aP[4]);
    paginaSeguridad(aP[5]);

    oLblId = Colocar(new QLabel, 10, 542, 300, 24);
    oBtnCopiar = Colocar(new QPushButton(QStringLiteral("Copiar desde otro Terminal")), 330, 540, 190, 30);
    oBtnGrabar = Colocar(new QPushButton(QStringLiteral("&Salir y Grabar")), 530, 540, 130, 30);
    oBtnCancelar = Colocar(new QPushButton(QStringLiteral("&Cancelar")), 670, 540, 120, 30);
    connect(oBtnGrabar, &QPushButton::clicked, this, &TFormConfiTPV::Grabar);
    connect(oBtnCancelar, &QPushButton::clicked, this, &TFormConfiTPV::Cancelar);
    connect(oBtnCopiar, &QPushButton::clicked, this, &TFormConfiTPV::Copiar);
    // Look only: nothing can change the row.
    if (cPermiso_ == u"C") {
        oBtnGrabar->setEnabled(false);
        oBtnCopiar->setEnabled(false);
    }

    // Create runs before the id label and filaAControles read anything from oMant.
    oMant.Create();
    oLblId->setText(TEXTO_ID + oMant.cIdTerminal);
    filaAControles();
    oFolder->setCurrentIndex(0);
}

// ------------------------------------------------------------ control makers

QLabel* TFormConfiTPV::etiqueta(const QString& c, QWidget* p, int x, int y, int w, int h)
{
    return Colocar(new QLabel(c), x, y, w, h, p);
}

// Fields are keyed in lower case, and control(), filaAControles and controlesAFila all use that
// key to reach the row. A second control with the same name would replace the first in aControles.
// The object name keeps the original case.
QLineEdit* TFormConfiTPV::edit(const QString& cCampo, QWidget* p, int x, int y, int w, int h)
{
    auto* e = Colocar(new QLineEdit, x, y, w, h, p);
    e->setObjectName(cCampo);
    aControles.insert(cCampo.toLower(), e);
    return e;
}

QCheckBox* TFormConfiTPV::check(const QString& cCampo, const QString& cCaption, QWidget* p, int x, int y, int w, int h)
{
    auto* c = Colocar(new QCheckBox(cCaption), x, y, w, h, p);
    c->setObjectName(cCampo);
    aControles.insert(cCampo.toLower(), c);
    return c;
}

QComboBox* TFormConfiTPV::combo(const QString& cCampo, const QStringList& aItems, bool lEditable, QWidget* p, int x,
                                int y, int w, int h)
{
    auto* c = Colocar(new QComboBox, x, y, w, h, p);
    c->setObjectName(cCampo);
    c->addItems(aItems);
    c->setEditable(lEditable);
    aControles.insert(cCampo.toLower(), c);
    return c;
}

// ------------------------------------------------------------------- pages

void TFormConfiTPV::paginaCajon(QWidget* p)
{
    check(QStringLiteral("lCajonInteligente"), QStringLiteral("Usar cajón inteligente"), p, 20, 20, 300);
    oBtnCajonInteligente = Colocar(new QPushButton(QStringLiteral("Configurar Cajón Inteligente")), 340, 16, 240, 30, p);
    etiqueta(QStringLiteral("Código de escape separado por coma:"), p, 20, 70, 280);
    edit(QStringLiteral("cCodEscCajon"), p, 300, 68, 240);
    etiqueta(QStringLiteral("(Dejar en blanco sin cajón)"), p, 550, 70, 200);
    etiqueta(QStringLiteral("Impresora conectada al cajón:"), p, 20, 110, 280);
    combo(QStringLiteral("cImpCajon"), TMantConfiTPV::LoadImpresoras(false), true, p, 300, 108, 300);
    oBtnProbarCajon = Colocar(new QPushButton(QStringLiteral("Probar Cajón")), 620, 104, 130, 30, p);
    // Passes the printer and escape code as currently shown, so the drawer can be tried before
    // anything is saved.
    connect(oBtnProbarCajon, &QPushButton::clicked, this, [this] {
        oMant.pruebaCajon(qobject_cast<QComboBox*>(control("cImpCajon"))->currentText(),
                          qobject_cast<QLineEdit*>(control("cCodEscCajon"))->text());
    });
    // Opens the registered dialog with an empty map and ignores its result.
    connect(oBtnCajonInteligente, &QPushButton::clicked, this, [] {
        QVariantMap d;
        UI().dialogo(QStringLiteral("TFormCajonConfig"), d);
    });
}

void TFormConfiTPV::paginaVisor(QWidget* p)
{
    etiqueta(QStringLiteral("Configuración del puerto:"), p, 20, 20, 200);
    edit(QStringLiteral("cPuerto"), p, 230, 18, 200);
    etiqueta(QStringLiteral("Texto 1:"), p, 20, 56, 200);
    edit(QStringLiteral("cCod1"), p, 230, 54, 240);
    etiqueta(QStringLiteral("Texto 2:"), p, 20, 90, 200);
    edit(QStringLiteral("cCod2"), p, 230, 88, 240);
    auto* g = Colocar(new QGroupBox(QStringLiteral("Códigos de control del visor")), 10, 130, 760, 250, p);
    const struct {
        const char* cCampo;
        const char* cCaption;
    } aCodigos[] = {{"cReset", "Reset:"},
                    {"cLimpia", "Limpia visor:"},
                    {"cLimpiaC", "Limpia  líneas del cursor:"},
                    {"cInif1", "Inicio línea 1:"},
                    {"cInif2", "Inicio línea 2:"},
                    {"cPinta1", "Pintar línea 1:"},
                    {"cPinta2", "Pintar línea 2:"},
                    {"cfinlin", "Fin de línea :"},
                    {"cCursorOn", "Cursor activo:"},
                    {"cCursorOFF", "Cursor inactivo:"}};
    int n = 0;
    for (const auto& c : aCodigos) {
        // The first five codes go in the left column and the rest in the right. Each row is 40
        // pixels down, so n = 7 gives x 390 and y 110.
        const int x = n < 5 ? 14 : 390;
        const int y = 30 + (n % 5) * 40;
        etiqueta(QString::fromUtf8(c.cCaption), g, x, y, 190);
        edit(QString::fromLatin1(c.cCampo), g, x + 195, y - 2, 150);
        ++n;
    }
    etiqueta(QStringLiteral("Nº de líneas del visor:"), p, 20, 400, 200);
    // The validators belong to the page. They limit the line count to 0–9 and the characters per
    // line to 0–99.
    edit(QStringLiteral("nLineas"), p, 230, 398, 60)->setValidator(new QIntValidator(0, 9, p));
    etiqueta(QStringLiteral("Nº de caracteres en línea:"), p, 330, 400, 200);
    edit(QStringLiteral("nCaracter"), p, 540, 398, 60)->setValidator(new QIntValidator(0, 99, p));
}

void TFormConfiTPV::paginaTicket(QWidget* p)
{
    etiqueta(QStringLiteral("Pie 1:"), p, 20, 20, 80);
    edit(QStringLiteral("cPie1"), p, 100, 18, 560);
    etiqueta(QStringLiteral("Pie 2:"), p, 20, 56, 80);
    edit(QStringLiteral("cPie2"), p, 100, 54, 560);
    auto* g = Colocar(new QGroupBox(QStringLiteral("Seleccione las opciones a mostrar")), 10, 100, 760, 250, p);
    const struct {
        const char* cCampo;
        const char* cCaption;
    } aOpciones[] = {{"lConlogo", "Logotipo"},   {"lNomemp", "R.Social"},  {"lCifemp", "NIF"},
                     {"lDiremp", "Dirección"},   {"lPobemp", "Población"}, {"lTfno", "Tfno/Fax"},
                     {"lCliente", "Cliente, R.Social"}, {"lCaja", "Caja"}, {"lTicket", "Ticket"},
                     {"lFecha", "Fecha"},         {"lVende", "Vendedor"},   {"lHora", "Hora"},
                     {"lUniven", "Unidades vendidas"}, {"lEntrega", "Entrega, Cambio"}, {"lPie1", "Pie 1"},
                     {"lPie2", "Pie 2"}};
    int n = 0;
    for (const auto& o : aOpciones) {
        // Sixteen checks are laid out six per column in three columns (6, 6, 4). n = 15 lands at x
        // 520, y 200.
        check(QString::fromLatin1(o.cCampo), QString::fromUtf8(o.cCaption), g, 20 + (n / 6) * 250, 30 + (n % 6) * 34,
              220);
        ++n;
    }
}

void TFormConfiTPV::paginaImpresion(QWidget* p)
{
    auto* gAper = Colocar(new QGroupBox(QStringLiteral("Apertura del cajón")), 10, 10, 260, 130, p);
    // The button ids 1 to 3 match the values of nOpcAper. The list aApertura keeps the same order,
    // so index i stands for value i + 1.
    auto* oGrupo = new QButtonGroup(this);
    const QStringList aAper{QStringLiteral("Antes de imprimir el ticket"), QStringLiteral("Despues de imprimir el ticket"),
                            QStringLiteral("No abrir")};
    for (int i = 0; i < aAper.size(); ++i) {
        auto* r = Colocar(new QRadioButton(aAper[i]), 14, 28 + i * 32, 236, 24, gAper);
        oGrupo->addButton(r, i + 1);
        aApertura << r;
    }
    auto* gImp = Colocar(new QGroupBox(QStringLiteral("Selección de impresoras")), 280, 10, 490, 130, p);
    const QStringList aImpresoras = TMantConfiTPV::LoadImpresoras();
    check(QStringLiteral("lPrinT"), QStringLiteral("Impresora para ticket"), gImp, 14, 30, 200);
    combo(QStringLiteral("cPrinT"), aImpresoras, true, gImp, 220, 28, 256);
    check(QStringLiteral("lPrinF"), QStringLiteral("Impresora para factura"), gImp, 14, 76, 200);
    combo(QStringLiteral("cPrinF"), aImpresoras, true, gImp, 220, 74, 256);

    auto* gCom = Colocar(new QGroupBox(QStringLiteral("Impresoras para comandas")), 10, 150, 760, 310, p);
    etiqueta(QStringLiteral("Impresora"), gCom, 60, 24, 200);
    etiqueta(QStringLiteral("Lugar"), gCom, 340, 24, 100);
    // Four comanda rows, 40 pixels apart, at y = 50, 90, 130 and 170. Each printer and place combo
    // starts with an empty item, so a row can be left unused.
    for (int n = 1; n <= 4; ++n) {
        const int y = 50 + (n - 1) * 40;
        etiqueta(QString::number(n) + u':', gCom, 14, y + 2, 40);
        combo(QStringLiteral("cImpComanda%1").arg(n), QStringList{QString()} + aImpresoras, true, gCom, 60, y, 270);
        combo(QStringLiteral("cLugarPrepImp%1").arg(n), QStringList{QString()} + LUGARES_PREPARACION, false, gCom, 340, y,
              110);
        etiqueta(QStringLiteral("ESC Buzzer%1:").arg(n), gCom, 460, y + 2, 100);
        edit(QStringLiteral("cCodEscBuzzer%1").arg(n), gCom, 565, y, 100);
        auto* b = Colocar(new QPushButton(QStringLiteral("Probar")), 675, y - 2, 74, 28, gCom);
        aBtnProbarBuzzer << b;
        // n is captured by value, so each "Probar" tests its own row's printer and buzzer code.
        connect(b, &QPushButton::clicked, this, [this, n] {
            oMant.pruebaBuzzer(n, qobject_cast<QComboBox*>(control(QStringLiteral("cImpComanda%1").arg(n)))->currentText(),
                               qobject_cast<QLineEdit*>(control(QStringLiteral("cCodEscBuzzer%1").arg(n)))->text());
        });
    }
    const QStringList aOpciones = QStringList{QString()} + OPCIONES_COMANDA;
    etiqueta(QStringLiteral("Comportamiento PC:"), gCom, 14, 222, 160);
    combo(QStringLiteral("cOpcionPC"), aOpciones, false, gCom, 180, 220, 260);
    etiqueta(QStringLiteral("Comportamiento PDA:"), gCom, 14, 262, 160);
    combo(QStringLiteral("cOpcionPDA"), aOpciones, false, gCom, 180, 260, 260);
    // These two combos come from addItems with no item data, so they store the leading text of the
    // chosen option.
    aComboCodigo.insert(QStringLiteral("copcionpc"), true);
    aComboCodigo.insert(QStringLiteral("copcionpda"), true);
}

void TFormConfiTPV::paginaModo(QWidget* p)
{
    etiqueta(QStringLiteral("Tipo de terminal TPV"), p, 20, 16, 170);
    combo(QStringLiteral("nModoTrabajo"), MODOS_TRABAJO, false, p, 200, 14, 180);
    QList<QStringList> aSeries;
    if (oP && oP->oSeries)
        aSeries = oP->oSeries->getAseriesEmpresa();
    // A terminal without series of its own numbers in the year's series, and
    // without a warehouse of its own works on the central one: the empty
    // choices say so.
    etiqueta(QStringLiteral("Series:"), p, 20, 52, 170);
    // Both series combos list the same series but name their empty choice differently.
    conCodigos(combo(QStringLiteral("cSerie1"), {}, false, p, 200, 50, 180), TEXTO_SERIE_DEL_ANIO, aSeries);
    conCodigos(combo(QStringLiteral("cSerie2"), {}, false, p, 390, 50, 180), TEXTO_SIN_SERIE, aSeries);
    etiqueta(QStringLiteral("Almacén"), p, 20, 88, 170);
    conCodigos(combo(QStringLiteral("cAlm"), {}, false, p, 200, 86, 180), NOMBRE_CENTRAL, almacenes());
    check(QStringLiteral("lSerie2ConCIF"), QStringLiteral("Usar serie 2 si fra. con CIF"), p, 390, 88, 260);
    // The series and warehouse combos keep codes in their item data, so a warehouse with a blank
    // code is stored as "".
    for (const char* c : {"cserie1", "cserie2", "calm"})
        aComboCodigo.insert(QString::fromLatin1(c).toLower(), true);

    auto* g = Colocar(new QGroupBox(QStringLiteral("Zadivid")), 10, 124, 760, 340, p);
    oChkKubrix = check(QStringLiteral("lBasculaKubrix"), QStringLiteral("Zadivid KUBRIX Grammeta"), g, 14, 26, 230);
    oChkDibal = check(QStringLiteral("lBasculaDibalCS1100"), QStringLiteral("Zadivid Dibal CS1100 series"), g, 250, 26, 250);
    etiqueta(QStringLiteral("Dirección IP:"), g, 14, 62, 110);
    edit(QStringLiteral("cBasculaIP"), g, 124, 60, 150);
    etiqueta(QStringLiteral("Puerto:"), g, 290, 62, 60);
    edit(QStringLiteral("nBasculaPORT"), g, 350, 60, 80)->setValidator(new QIntValidator(0, 65535, g));
    etiqueta(QStringLiteral("(Kubrix 1000, Dibal 9090)"), g, 440, 62, 200);
    oBtnProbarBascula = Colocar(new QPushButton(QStringLiteral("Probar Zadivid")), 640, 56, 110, 30, g);
    // The button stays hidden; refrescaBascula only changes whether it is enabled.
    oBtnProbarBascula->hide();
    connect(oBtnProbarBascula, &QPushButton::clicked, this, [this] {
        // A port that is not a number is passed as 0.
        oMant.pruebaBasculaDibalCS1100(qobject_cast<QLineEdit*>(control("cBasculaIP"))->text(),
                                       qobject_cast<QLineEdit*>(control("nBasculaPORT"))->text().toInt());
    });
    check(QStringLiteral("lBasculaCajon"), QStringLiteral("Usar cajón de la Zadivid"), g, 14, 96, 300);
    check(QStringLiteral("lBasculaImp"), QStringLiteral("Usar impresora de tickets de la Zadivid"), g, 14, 126, 330);
    etiqueta(QStringLiteral("Nº Autorización etiqueta:"), g, 14, 164, 190);
    edit(QStringLiteral("cNautorizaEtiq"), g, 210, 162, 160);
    etiqueta(QStringLiteral("Impresora ETIQUETAS Zadivid"), g, 14, 198, 190);
    combo(QStringLiteral("cPrinEti"), TMantConfiTPV::LoadImpresoras(), true, g, 210, 196, 240);
    etiqueta(QStringLiteral("Formato ticket Zadivid"), g, 14, 232, 190);
    combo(QStringLiteral("cFormatoTicket"), QStringList{QString()} + oMant.getArrayFormatosTicket(), false, g, 210, 230, 240);
    etiqueta(QStringLiteral("Formato etiqueta Zadivid"), g, 14, 266, 190);
    combo(QStringLiteral("cFormatoEti"), QStringList{QString()} + oMant.getArrayFormatosEtiqueta(), false, g, 210, 264, 240);

    oGrpKubrix = Colocar(new QGroupBox(QStringLiteral("Datos específicos para Kubrix")), 470, 92, 280, 240, g);
    oLblSerieKubrix = etiqueta(QString(), oGrpKubrix, 10, 24, 260);
    etiqueta(QStringLiteral("Modelo"), oGrpKubrix, 10, 56, 60);
    auto* oModelo = combo(QStringLiteral("cModeloKubrix"), QStringList{QString()} + TMantConfiTPV::aModelosKubrix, false,
                          oGrpKubrix, 76, 54, 120);
    oFotoModelo = Colocar(new QLabel, 206, 50, 64, 64, oGrpKubrix);
    oFotoModelo->setScaledContents(true);
    auto* oBtnTicket = Colocar(new QPushButton(QStringLiteral("Buscar X Nº de Ticket")), 10, 124, 200, 30, oGrpKubrix);
    oGetTransaccion = Colocar(new QLineEdit, 10, 166, 150, 26, oGrpKubrix);
    oGetTransaccion->setPlaceholderText(QStringLiteral("Transacción"));
    auto* oBtnTrans = Colocar(new QPushButton(QStringLiteral("Buscar")), 170, 164, 90, 30, oGrpKubrix);
    // The picture follows the model combo. While filaAControles fills the combo its signals are
    // blocked, so it calls mostrarModelo itself.
    connect(oModelo, &QComboBox::currentTextChanged, this, [this] { mostrarModelo(); });
    connect(oBtnTicket, &QPushButton::clicked, this, [this] { oMant.buscaTransKubrixPorTicket(); });
    connect(oBtnTrans, &QPushButton::clicked, this, [this] { oMant.buscaTransKubrix(oGetTransaccion->text()); });

    // Ticking one scale unticks the other.
    connect(oChkKubrix, &QCheckBox::toggled, this, [this](bool l) {
        // Unticking the other box fires that box's handler with false, which only refreshes. Both
        // boxes may end up unticked.
        if (l)
            oChkDibal->setChecked(false);
        refrescaBascula();
    });
    connect(oChkDibal, &QCheckBox::toggled, this, [this](bool l) {
        if (l)
            oChkKubrix->setChecked(false);
        refrescaBascula();
    });
}

void TFormConfiTPV::paginaSeguridad(QWidget* p)
{
    oBanner = Colocar(new QPushButton, 20, 14, 740, 44, p);
    oBanner->setObjectName(QStringLiteral("bannerSeguridad"));
    QFont f = oBanner->font();
    // The banner font is 1.6 times the default size and bold.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    oBanner->setFont(f);
    connect(oBanner, &QPushButton::clicked, this, &TFormConfiTPV::conmutaSeguridad);
    auto* g = Colocar(new QGroupBox(QStringLiteral("Seleccione las opciones que permitirá a los vendedores en el TPV")), 10,
                      70, 470, 390, p);
    const struct {
        const char* cCampo;
        const char* cCaption;
    } aPermisos[] = {{"lBorrarLineas", "Borrar líneas del ticket"},
                     {"lBotonOtros", "Opciones adicionales (Botón OTROS)"},
                     {"lBotonOtrosMovCaja", "OTROS -> Movimientos de Caja"},
                     {"lBotonOtrosX", "OTROS -> X Cierre parcial"},
                     {"lBotonOtrosZ", "OTROS -> Z Cierre total"},
                     {"lBotonOtrosSalir", "OTROS -> Salir"},
                     {"lBotonOtrosInformes", "OTROS -> Informes y Estadísticas"},
                     {"lBotonCantidad", "Botón CANTIDAD"},
                     {"lBotonPrecio", "Botón PRECIO"},
                     {"lBotonCajon", "Abrir Cajón"},
                     {"lBotonCobros", "Botón Cobro"}};
    int n = 0;
    for (const auto& c : aPermisos)
        check(QString::fromLatin1(c.cCampo), QString::fromUtf8(c.cCaption), g, 16, 28 + 32 * n++, 440);
    etiqueta(QStringLiteral("Introduzca Código del administrador"), p, 500, 80, 270);
    oGetCodigoAdmin = Colocar(new QLineEdit, 500, 108, 200, 28, p);
    oGetCodigoAdmin->setObjectName(QStringLiteral("codigoAdmin"));
    oGetCodigoAdmin->setEchoMode(QLineEdit::Password);
    // The code can be at most 8 characters. Each edit is mirrored into oMant.cCodigoAdminNuevo.
    oGetCodigoAdmin->setMaxLength(8);
    connect(oGetCodigoAdmin, &QLineEdit::textChanged, this, [this](const QString& c) { oMant.cCodigoAdminNuevo = c; });
    // The numeric keypad types into the administrator code field.
    oTeclado = Colocar(new TFormTecladoNumerosEdit(nullptr, oGetCodigoAdmin), 500, 146, 200, 240, p);
}

// ------------------------------------------------------------------- values

void TFormConfiTPV::filaAControles()
{
    // Hash order is unspecified. This is harmless because each control reads only its own field.
    for (auto it = aControles.begin(); it != aControles.end(); ++it) {
        const TValor v = oMant.get(it.key());
        QWidget* w = it.value();
        // Blocking signals stops the scale and model handlers from running while fields load. The
        // dependent refreshes run once at the end instead.
        QSignalBlocker b(w);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Decimal fields are shown through toSQL; every other type is shown as trimmed text.
            e->setText(v.tipo() == TValor::Tipo::Decimal ? v.toDecimal().toSQL() : v.toTexto().trimmed());
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setChecked(v.toLogico());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (it.key() == u"nmodotrabajo") {
                // The stored mode is clamped to 1–3 and mapped to index 0–2. For example, 0 gives
                // index 0 and 7 gives index 2. The continue skips the generic text matching.
                c->setCurrentIndex(qBound(1, v.toDecimal().toInt(), 3) - 1);
                continue;
            }
            const QString t = v.toTexto().trimmed();
            int n = -1;
            // A code combo matches an item's data, or its leading text when it has no data, and
            // the first match wins. A stored "" selects the empty first item.
            if (aComboCodigo.contains(it.key())) {
                for (int i = 0; i < c->count() && n < 0; ++i) {
                    const QVariant d = c->itemData(i);
                    if ((d.isValid() ? d.toString() : codigoDeItem(c->itemText(i))) == t)
                        n = i;
                }
            } else {
                // MatchFixedString makes this an exact match that ignores case.
                n = c->findText(t, Qt::MatchFixedString);
            }
            // An unmatched value stays visible in an editable combo. A fixed combo falls back to
            // its first item.
            if (n >= 0)
                c->setCurrentIndex(n);
            else if (c->isEditable())
                c->setEditText(t);
            else
                c->setCurrentIndex(0);
        }
    }
    const int nAper = oMant.get(QStringLiteral("nOpcAper")).toDecimal().toInt();
    for (int i = 0; i < aApertura.size(); ++i)
        aApertura[i]->setChecked(i + 1 == (nAper >= 1 && nAper <= 3 ? nAper : 1));
    // The administrator code is cleared on every load, including after Duplicar, so a new code
    // must be typed again.
    oGetCodigoAdmin->clear();
    oMant.cCodigoAdminNuevo.clear();
    oLblSerieKubrix->setText(TEXTO_SERIE_KUBRIX + TMantConfiTPV::getNumSerieKubrixFromFile());
    // These run explicitly because the signals that would trigger them were blocked above.
    refrescaBascula();
    refrescaBanner();
    mostrarModelo();
}

void TFormConfiTPV::controlesAFila()
{
    for (auto it = aControles.constBegin(); it != aControles.constEnd(); ++it) {
        const QString& cCampo = it.key();
        const QWidget* w = it.value();
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            // The field's current type in the row decides the parsing. Decimal fields go through
            // TDecimal::val; others are stored as trimmed text.
            const TValor actual = oMant.get(cCampo);
            oMant.set(cCampo, actual.tipo() == TValor::Tipo::Decimal ? TValor(TDecimal::val(e->text()))
                                                                     : TValor(e->text().trimmed()));
        } else if (auto* c = qobject_cast<const QCheckBox*>(w)) {
            oMant.set(cCampo, c->isChecked());
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            // Index 0 is stored as mode 1, the inverse of the mapping in filaAControles.
            if (cCampo == u"nmodotrabajo")
                oMant.set(cCampo, TValor(c->currentIndex() + 1));
            else if (aComboCodigo.contains(cCampo))
                oMant.set(cCampo, codigoDeCombo(c));
            else
                oMant.set(cCampo, c->currentText().trimmed());
        }
    }
    // nOpcAper is written only when a button is checked, and filaAControles always checks one.
    for (int i = 0; i < aApertura.size(); ++i)
        if (aApertura[i]->isChecked())
            oMant.set(QStringLiteral("nOpcAper"), TValor(i + 1));
}

void TFormConfiTPV::refrescaBascula()
{
    const bool lKubrix = oChkKubrix->isChecked();
    const bool lAlguna = lKubrix || oChkDibal->isChecked();
    // The IP, port, drawer and printer controls are enabled only while one of the two scales is
    // ticked. A name with no control is skipped.
    for (const char* c : {"cBasculaIP", "nBasculaPORT", "lBasculaCajon", "lBasculaImp"})
        if (QWidget* w = control(QString::fromLatin1(c)))
            w->setEnabled(lAlguna);
    oBtnProbarBascula->setEnabled(lAlguna);
    // The Kubrix group is shown only while Kubrix is ticked.
    oGrpKubrix->setVisible(lKubrix);
}

void TFormConfiTPV::refrescaBanner()
{
    // The text and colour follow oMant's current state, green when security is on and grey when
    // off.
    const bool l = oMant.isSeguridadON();
    oBanner->setText(l ? MSG_SEGURIDAD_ON : MSG_SEGURIDAD_OFF);
    oBanner->setStyleSheet(l ? QStringLiteral("background-color: rgb(0,160,0); color: white;")
                             : QStringLiteral("background-color: rgb(160,160,160); color: white;"));
}

void TFormConfiTPV::mostrarModelo()
{
    const QString cModelo = qobject_cast<QComboBox*>(control(QStringLiteral("cModeloKubrix")))->currentText().trimmed();
    // The picture is "<MODEL>_256px.bmp" under the data images folder, so model "abc" looks for
    // "ABC_256px.bmp". It is hidden when the model is empty, the file is missing, or the pixmap
    // fails to load.
    const QString cFichero =
        cModelo.isEmpty() ? QString()
                          : BUSCARFICHERO(RUTADATOS(QStringLiteral("images")), cModelo.toUpper() + QStringLiteral("_256px.bmp"));
    const QPixmap pix = !cFichero.isEmpty() && QFileInfo(cFichero).isFile() ? QPixmap(cFichero) : QPixmap();
    oFotoModelo->setPixmap(pix);
    oFotoModelo->setVisible(!pix.isNull());
}

// ------------------------------------------------------------------ buttons

void TFormConfiTPV::conmutaSeguridad()
{
    // The typed code is handed over before toggling, so oMant can check it. The banner then shows
    // the resulting state.
    oMant.cCodigoAdminNuevo = oGetCodigoAdmin->text();
    oMant.conmutaSeguridad();
    refrescaBanner();
}

void TFormConfiTPV::Grabar()
{
    // Repeats the look-only rule in case Grabar is reached without the button.
    if (cPermiso_ == u"C")
        return;
    // The controls are written first and the code after, because the textChanged mirror may be
    // stale. When oMant.Grabar fails the dialog stays open with its edits.
    controlesAFila();
    oMant.cCodigoAdminNuevo = oGetCodigoAdmin->text();
    if (oMant.Grabar())
        End(IDOK);
}

void TFormConfiTPV::Cancelar()
{
    oMant.Cancelar();
    End(IDCANCEL);
}

void TFormConfiTPV::Copiar()
{
    // Modal. cIdElegido stays empty when the user leaves without copying.
    TFormCopyConfigTerminal f(oMant, this);
    f.Activate();
    // The controls are reloaded only when duplicating succeeds, so they show the copied row.
    if (!f.cIdElegido.isEmpty() && oMant.Duplicar(f.cIdElegido))
        filaAControles();
}

// ---------------------------------------------------------- the terminals

TFormCopyConfigTerminal::TFormCopyConfigTerminal(TMantConfiTPV& oMant, QWidget* oParent)
    : TForm(oParent, TIT_COPIA_TERMINALES, 620, 420), oMant_(oMant)
{
    oBrw = Colocar(new TBrowse, 10, 10, 480, 400);
    oBrw->AddColumn(QStringLiteral("ID terminal"), QStringLiteral("id"), 230);
    oBrw->AddColumn(QStringLiteral("Descripción del terminal"), QStringLiteral("descripc"), 230);
    oBtnCopiar = Colocar(new QPushButton(QStringLiteral("Copiar")), 500, 10, 110, 30);
    oBtnBorrar = Colocar(new QPushButton(QStringLiteral("&Borrar")), 500, 48, 110, 30);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 500, 380, 110, 30);
    connect(oBtnCopiar, &QPushButton::clicked, this, &TFormCopyConfigTerminal::Copiar);
    connect(oBtnBorrar, &QPushButton::clicked, this, &TFormCopyConfigTerminal::Borrar);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
    cargar();
}

// Each terminal row gives its id and description; a missing value becomes an empty string.
void TFormCopyConfigTerminal::cargar()
{
    QList<QVariantList> aFilas;
    for (const QStringList& f : oMant_.terminales())
        aFilas << QVariantList{f.value(0), f.value(1)};
    oBrw->setArray({QStringLiteral("id"), QStringLiteral("descripc")}, aFilas);
}

void TFormCopyConfigTerminal::Copiar()
{
    // nAt is treated as 1-based. Zero or less means no current row, and row n is read at index n -
    // 1.
    const int n = oBrw->nAt();
    if (n <= 0)
        return;
    const QString cId = oBrw->valorCelda(n - 1, 0).toString().trimmed();
    const QString cDesc = oBrw->valorCelda(n - 1, 1).toString().trimmed();
    // Declining the confirmation leaves the list open with cIdElegido unchanged.
    if (!MSGNOYES(MSG_COPIAR_TERMINAL + QStringLiteral("\r\n\r\n[") + cId + QStringLiteral(" - ") + cDesc + u']',
                  TIT_DECIDA_QUE_HACER))
        return;
    cIdElegido = cId;
    End(IDOK);
}

void TFormCopyConfigTerminal::Borrar()
{
    const int n = oBrw->nAt();
    // The list reloads only when borrarTerminal reports success. The id and description are passed
    // untrimmed.
    if (n > 0 && oMant_.borrarTerminal(oBrw->valorCelda(n - 1, 0).toString(), oBrw->valorCelda(n - 1, 1).toString()))
        cargar();
}

void ABRIRCONFITPV(const QString& cPermiso, QWidget* oPadre)
{
    // When puedeAbrir refuses, nothing is built.
    if (!TMantConfiTPV::puedeAbrir())
        return;
    // Without a parent the active window is used, with no connection and no terminal id.
    TFormConfiTPV f(cPermiso, oPadre ? oPadre : QApplication::activeWindow());
    f.Activate();
}
