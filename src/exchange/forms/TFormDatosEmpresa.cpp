/*
 * Builds the web-shop settings dialog from the kCamposTienda table, which also fixes each row's
 * page and kind. The constructor makes one widget per row and keys it by column in aControles,
 * then loads oDatos and copies each value into its widget according to the widget type. guardar
 * does the reverse through leerControles, saves, and copies company, series and warehouse into the
 * global context. Carriers, banners and the logo skip this path. Carriers and banners are written
 * through oDatos as soon as they are added or removed. The logo goes into oDatos when it is
 * chosen.
 */
#include "exchange/forms/TFormDatosEmpresa.h"

#include "base/TInterfaz.h"
#include "db/TGestionEmpresas.h"
#include "db/TPGconnection.h"
#include "db/TProceso.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TFamilias.h"
#include "shell/TPublic.h"
#include "ui/TDateEdit.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TFinForm.h"
#include "ui/TMascara.h"

#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A button never narrower than its caption.
void anchoTextoTienda(QPushButton* b) { b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 32); }

// The kind of a row chooses its widget in the constructor, and that widget's type chooses the
// conversion used on load and in leerControles.
enum class ClaseCampoTienda { Texto, Logico, Entero, Importe, Fecha, Zoom, TipoInicio, Color, Logo };

// One settings row. nLen is the maximum length of a Texto field and is 0 for other kinds. nMin and
// nMax are the bounds an Entero field is clamped to when editing ends.
struct TCampoTienda {
    const char* cColumna;
    const char* cTitulo;
    ClaseCampoTienda eClase;
    int nPagina; // 0 Empresa, 1 Portes, 2 Entrada, 3 TPV de pago
    int nLen = 0;
    int nMin = 0, nMax = 0;
};

// Rows are added to their page's form in this order. This matters because the secret key is later
// inserted at row 2 of page 3, between "Nombre del comercio" and "Número de terminal". Columns
// looked up by name elsewhere must keep the kind their static_cast expects: lportesgratis a check
// box, colorback and colortext buttons, iniciotipo a combo, iniciofamilia and pathvantora text.
const TCampoTienda kCamposTienda[] = {
    {"crsocial", "Nombre de la Empresa", ClaseCampoTienda::Texto, 0, 50},
    {"tfno1empresa", "Teléfono", ClaseCampoTienda::Texto, 0, 15},
    {"faxempresa", "FAX", ClaseCampoTienda::Texto, 0, 15},
    {"mailempresa", "e-mail", ClaseCampoTienda::Texto, 0, 60},
    {"dirempresa", "Dirección:", ClaseCampoTienda::Texto, 0, 50},
    {"pobempresa", "Población:", ClaseCampoTienda::Texto, 0, 50},
    {"cpempresa", "CP:", ClaseCampoTienda::Texto, 0, 10},
    {"provempresa", "Provincia:", ClaseCampoTienda::Texto, 0, 30},
    {"cifempresa", "C.I.F.:", ClaseCampoTienda::Texto, 0, 15},
    {"seriepedido", "Serie para los pedidos:", ClaseCampoTienda::Texto, 0, 2},
    {"almpedido", "Almacén:", ClaseCampoTienda::Texto, 0, 1},
    {"pathvantora", "Empresa sincronizada:", ClaseCampoTienda::Texto, 0, 50},
    {"zoom", "Zoom por defecto", ClaseCampoTienda::Zoom, 0},
    {"colorback", "Color de fondo", ClaseCampoTienda::Color, 0},
    {"colortext", "Color del texto", ClaseCampoTienda::Color, 0},
    {"logoempresa", "Imágen PNG (Transparente)", ClaseCampoTienda::Logo, 0},
    {"lportesgratis", "Activar Portes gratis", ClaseCampoTienda::Logico, 1},
    {"importeportesgratis", "Portes gratis con compras IVA Incluído Mayor de:", ClaseCampoTienda::Importe, 1},
    {"lportesbanner", "Mostrar Texto de los portes en la Tienda Web", ClaseCampoTienda::Logico, 1},
    {"lclienteanonimo", "Permitir visitante anónimo", ClaseCampoTienda::Logico, 2},
    {"ccodigoanonimo", "Código de cliente anónimo", ClaseCampoTienda::Texto, 2, 9},
    {"lpermitealtasclientes", "Permitir altas de clientes", ClaseCampoTienda::Logico, 2},
    {"nprimercliente", "Primer código de cliente", ClaseCampoTienda::Entero, 2, 0, 1, 90000},
    {"iniciotitulo", "Título de la entrada", ClaseCampoTienda::Texto, 2, 40},
    {"inicionumarticulos", "Número de artículos", ClaseCampoTienda::Entero, 2, 0, 1, 100},
    {"iniciotipo", "Artículos de la entrada", ClaseCampoTienda::TipoInicio, 2},
    {"iniciofamilia", "Familia", ClaseCampoTienda::Texto, 2, 10},
    {"iniciofultcompra", "Desde fecha de última compra", ClaseCampoTienda::Fecha, 2},
    {"iniciofultmodi", "Desde fecha de última modificación", ClaseCampoTienda::Fecha, 2},
    {"tpvnumcomercio", "Código de comercio", ClaseCampoTienda::Texto, 3, 9},
    {"tpvnombrecomercio", "Nombre del comercio", ClaseCampoTienda::Texto, 3, 25},
    {"tpvnumterminal", "Número de terminal", ClaseCampoTienda::Entero, 3, 0, 1, 999},
    {"tpvisdemo", "Entorno de pruebas", ClaseCampoTienda::Logico, 3},
    {"tpvclientedemo", "Cliente de pruebas", ClaseCampoTienda::Texto, 3, 9},
};

} // namespace

// ---------------------------------------------------------------- carriers

TFormMantTransportes::~TFormMantTransportes()
{
    FINFORM(this);
}

TFormMantTransportes::TFormMantTransportes(QWidget* oParent) : QDialog(oParent)
{
    setWindowTitle(QStringLiteral("Altas de tipos de transportes"));
    auto* l = new QFormLayout(this);
    oNombre = new QLineEdit(this);
    oNombre->setMaxLength(50);
    oPrecio = new QLineEdit(this);
    // The mask always gives three integer digits and two decimals, e.g. "012.50". The caller
    // parses that text only after the dialog is accepted.
    oPrecio->setInputMask(QStringLiteral("999.99"));
    oPrecio->setText(QStringLiteral("000.00"));
    l->addRow(QStringLiteral("Nombre Transporte"), oNombre);
    l->addRow(QStringLiteral("Precio"), oPrecio);
    oAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    auto* oCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(oAceptar);
    b->addWidget(oCancelar);
    l->addRow(b);
    connect(oAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(oCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// ---------------------------------------------------------------- banners

TFormpatrocinadores::~TFormpatrocinadores()
{
    FINFORM(this);
}

// oDatos_ is a reference, so this dialog must not outlive the TDatosTiendaWeb it edits. Only a
// technician sees "+" and "-".
TFormpatrocinadores::TFormpatrocinadores(TDatosTiendaWeb& oDatos, bool lTecnico, QWidget* oParent)
    : QDialog(oParent), oDatos_(oDatos)
{
    setWindowTitle(QStringLiteral("Patrocinadores"));
    auto* l = new QVBoxLayout(this);
    oBrw = new QTableWidget(0, 1, this);
    oBrw->setHorizontalHeaderLabels({QStringLiteral("Banner Patrocinador 540 ancho x 35 alto")});
    oBrw->horizontalHeader()->setStretchLastSection(true);
    oBrw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrw->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrw->setIconSize(QSize(TDatosTiendaWeb::ANCHO_BANNER, TDatosTiendaWeb::ALTO_BANNER));
    l->addWidget(oBrw);
    auto* b = new QHBoxLayout;
    oMas = new QPushButton(QStringLiteral("+"), this);
    oMenos = new QPushButton(QStringLiteral("-"), this);
    oMas->setVisible(lTecnico);
    oMenos->setVisible(lTecnico);
    auto* oSalir = new QPushButton(QStringLiteral("Salir"), this);
    b->addWidget(oMas);
    b->addWidget(oMenos);
    b->addStretch();
    b->addWidget(oSalir);
    l->addLayout(b);
    connect(oMas, &QPushButton::clicked, this, [this] {
        const QString f = UI().elegirFichero(QStringLiteral("Patrocinadores"), QString(),
                                             QStringLiteral("Imágen JPEG (*.jpg)"), false);
        // The table is rebuilt only when a file was picked and it was both converted and stored.
        if (!f.isEmpty() && anadir(f))
            cargar();
    });
    connect(oMenos, &QPushButton::clicked, this, [this] { borrar(); });
    connect(oSalir, &QPushButton::clicked, this, &QDialog::accept);
    resize(600, 400);
    cargar();
}

void TFormpatrocinadores::cargar()
{
    // Each entry pairs an id with image bytes. The id goes in UserRole for borrar, and bytes that
    // fail to decode give an empty cell.
    const auto a = oDatos_.publicidad();
    oBrw->setRowCount(int(a.size()));
    for (int i = 0; i < a.size(); ++i) {
        QImage img;
        img.loadFromData(a[i].second);
        auto* it = new QTableWidgetItem;
        it->setData(Qt::DecorationRole, QPixmap::fromImage(img));
        it->setData(Qt::UserRole, a[i].first);
        oBrw->setItem(i, 0, it);
        oBrw->setRowHeight(i, TDatosTiendaWeb::ALTO_BANNER + 4);
    }
}

bool TFormpatrocinadores::anadir(const QString& cFichero)
{
    QImage i;
    if (!i.load(cFichero))
        return false;
    // Any format the image library reads is accepted and stretched to exactly the banner size,
    // ignoring aspect ratio, then encoded as JPEG in memory. The result is false if the file can't
    // be read, encoding fails, or storing fails.
    const QImage r = i.scaled(TDatosTiendaWeb::ANCHO_BANNER, TDatosTiendaWeb::ALTO_BANNER, Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    return r.save(&buf, "JPEG") && oDatos_.addPublicidad(b);
}

void TFormpatrocinadores::borrar()
{
    const int r = oBrw->currentRow();
    // currentRow is -1 with no selection, and then nothing happens.
    if (r < 0 || !oBrw->item(r, 0))
        return;
    const qint64 nId = oBrw->item(r, 0)->data(Qt::UserRole).toLongLong();
    // The list is reloaded only if the user confirms and the deletion succeeds.
    if (MSGNOYES(QStringLiteral("¿Seguro que quiere borrar la publicidad Id Nº:") + QString::number(nId)
                     + QStringLiteral("?"),
                 QStringLiteral("Elija"))
        && oDatos_.delPublicidad(nId))
        cargar();
}

// ---------------------------------------------------------------- settings

TFormDatosEmpresa::TFormDatosEmpresa(TPublic* p, QWidget* oParent)
    : QDialog(oParent)
    , oDatos(p ? p->oMySQLconfigtienda.get() : nullptr, p ? p->oMySQLtienda.get() : nullptr, p ? p->nIdEmpresa : 0)
    , p_(p)
{
    // With a null context, oDatos was built with null connections and company id 0, and the table
    // groups below are not begun.
    setWindowTitle(TITULO);
    // A group of tables on each web-shop connection while the window is open.
    if (p_ && p_->oMySQLconfigtienda) {
        oProcesoDirectorio = TProceso::BeginProceso(*p_->oMySQLconfigtienda);
        oProcesoDirectorio->AddTable(QStringLiteral("empresas"));
    }
    if (p_ && p_->oMySQLtienda) {
        oProcesoTienda = TProceso::BeginProceso(*p_->oMySQLtienda);
        oProcesoTienda->AddTable(QStringLiteral("transportes"));
        oProcesoTienda->AddTable(QStringLiteral("publicidad"));
    }
    auto* l = new QVBoxLayout(this);
    oPaginas = new QTabWidget(this);
    l->addWidget(oPaginas, 1);
    // One form per page, indexed like TCampoTienda::nPagina. Each form is added to the vertical
    // layout that pagina gives the page.
    QFormLayout* aFormas[4];
    const char* aTitulos[4] = {"Empresa", "Portes", "Entrada", "TPV de pago"};
    for (int i = 0; i < 4; ++i) {
        QWidget* w = pagina(QString::fromUtf8(aTitulos[i]));
        aFormas[i] = new QFormLayout;
        static_cast<QVBoxLayout*>(w->layout())->addLayout(aFormas[i]);
    }
    // Inserting at index 0 puts the caption above page 3's form.
    static_cast<QVBoxLayout*>(oPaginas->widget(3)->layout())
        ->insertWidget(0, new QLabel(QStringLiteral("Datos del TPV Redsys (Sermepa)")));

    for (const TCampoTienda& c : kCamposTienda) {
        const QString cCol = QString::fromLatin1(c.cColumna);
        const QString cTit = QString::fromUtf8(c.cTitulo);
        QWidget* w = nullptr;
        switch (c.eClase) {
        case ClaseCampoTienda::Texto: {
            auto* e = new QLineEdit;
            e->setMaxLength(c.nLen);
            w = e;
            break;
        }
        case ClaseCampoTienda::Logico: w = new QCheckBox; break;
        case ClaseCampoTienda::Entero: {
            auto* s = new QSpinBox;
            // Any number may be typed; it is kept in range when the field is left.
            s->setRange(0, 999999);
            s->setProperty("minimo", c.nMin);
            s->setProperty("maximo", c.nMax);
            // For example, nprimercliente typed as 0 becomes 1, and 95000 becomes 90000. The
            // bounds are read back from the properties set just above.
            connect(s, &QSpinBox::editingFinished, s, [s] {
                s->setValue(qBound(s->property("minimo").toInt(), s->value(), s->property("maximo").toInt()));
            });
            w = s;
            break;
        }
        case ClaseCampoTienda::Importe: {
            auto* e = new QLineEdit;
            // Euros with up to two decimals (numeric(8,2)).
            static const QRegularExpression re(QStringLiteral("^\\d{0,6}([.,]\\d{0,2})?$"));
            e->setValidator(new QRegularExpressionValidator(re, e));
            w = e;
            break;
        }
        case ClaseCampoTienda::Fecha: w = new TDateEdit; break;
        case ClaseCampoTienda::Zoom: {
            // Items sit at indexes 0 to 7 with captions numbered 1 to 8, and the stored value is
            // the index plus one. So "3.- Zoom 2" is stored as 3.
            auto* cb = new QComboBox;
            cb->addItem(QStringLiteral("1.- Sin Foto"));
            for (int z = 1; z <= 6; ++z)
                cb->addItem(QStringLiteral("%1.- Zoom %2").arg(z + 1).arg(z));
            cb->addItem(QStringLiteral("8.- Cuadros"));
            w = cb;
            break;
        }
        case ClaseCampoTienda::TipoInicio: {
            auto* cb = new QComboBox;
            // The stored value is again the index plus one. Changing it re-enables the fields of
            // the chosen mode through refrescaEntrada.
            cb->addItems({QStringLiteral("1. Al azar"), QStringLiteral("2. Por Familia"),
                          QStringLiteral("3. F.Ult. Compra"), QStringLiteral("4. F.Ult. Modificación")});
            connect(cb, &QComboBox::currentIndexChanged, this, [this] { refrescaEntrada(); });
            w = cb;
            break;
        }
        case ClaseCampoTienda::Color: {
            auto* b = new QPushButton;
            connect(b, &QPushButton::clicked, this, [this, b] {
                // The button's text holds the colour as uppercase #RRGGBB and seeds the picker.
                // Cancelling returns an invalid colour and leaves it unchanged.
                const QColor c = QColorDialog::getColor(QColor(b->text()), this);
                if (c.isValid()) {
                    b->setText(c.name(QColor::HexRgb).toUpper());
                    refrescaMuestra();
                }
            });
            w = b;
            break;
        }
        case ClaseCampoTienda::Logo: {
            auto* b = new QPushButton(QStringLiteral("Buscar Logo"));
            connect(b, &QPushButton::clicked, this, [this, b] {
                const QString f =
                    UI().elegirFichero(QStringLiteral("Buscar Logo"), QString(), QStringLiteral("Imágen PNG (*.png)"), false);
                QFile fi(f);
                if (f.isEmpty() || !fi.open(QIODevice::ReadOnly))
                    return;
                // At most the first 8 MiB are read, and the bytes are stored only if they decode
                // as an image. They go straight into oDatos because leerControles skips buttons
                // whose column doesn't start with "color".
                const QByteArray png = fi.read(8 * 1024 * 1024);
                QImage img;
                if (!img.loadFromData(png))
                    return;
                oDatos.set(QStringLiteral("logoempresa"), TValor(png));
                muestraLogo();
            });
            w = b;
            break;
        }
        }
        // Registered before layout; loading, leerControles and every lookup by column go through
        // this map.
        aControles.insert(cCol, w);
        if (cCol == u"pathvantora" || cCol == u"iniciofamilia") {
            // The field and its search button ("..."); the family's path beside them.
            auto* h = new QHBoxLayout;
            h->addWidget(w, 1);
            auto* oBuscar = new QPushButton(QStringLiteral("..."));
            oBuscar->setFixedWidth(32);
            h->addWidget(oBuscar);
            if (cCol == u"pathvantora") {
                oBtnEmpresa = oBuscar;
                connect(oBuscar, &QPushButton::clicked, this, [this] { buscarEmpresa(); });
            } else {
                oBtnFamilia = oBuscar;
                oNombreFamilia = new QLabel;
                h->addWidget(oNombreFamilia, 2);
                // The cast holds because iniciofamilia is a Texto row. Leaving the field looks up
                // the family name again.
                connect(static_cast<QLineEdit*>(w), &QLineEdit::editingFinished, this, [this] { muestraFamilia(); });
                connect(oBuscar, &QPushButton::clicked, this, [this] { buscarFamilia(); });
            }
            aFormas[c.nPagina]->addRow(cTit, h);
        } else {
            aFormas[c.nPagina]->addRow(cTit, w);
        }
    }
    // The key is not in the table and is never loaded from oDatos. Its text goes to oDatos only as
    // the new key in leerControles.
    oClaveTpv = new QLineEdit;
    oClaveTpv->setMaxLength(50);
    oClaveTpv->setEchoMode(QLineEdit::Password);
    aFormas[3]->insertRow(2, QStringLiteral("Clave secreta"), oClaveTpv);

    // A sample price painted with the chosen colours by refrescaMuestra.
    oMuestra = new QLabel(QStringLiteral("25'32 €"));
    oIvaIncluido = new QLabel(QStringLiteral("IVA incluído"));
    aFormas[0]->addRow(oMuestra, oIvaIncluido);

    oBrwTransportes = new QTableWidget(0, 2);
    oBrwTransportes->setHorizontalHeaderLabels({QStringLiteral("Agencia"), QStringLiteral("Precio")});
    oBrwTransportes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    oBrwTransportes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrwTransportes->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* lTr = new QHBoxLayout;
    auto* oMas = new QPushButton(QStringLiteral("+"));
    auto* oMenos = new QPushButton(QStringLiteral("-"));
    lTr->addWidget(oBrwTransportes, 1);
    auto* lTrB = new QVBoxLayout;
    lTrB->addWidget(oMas);
    lTrB->addWidget(oMenos);
    lTrB->addStretch();
    lTr->addLayout(lTrB);
    // The carrier list goes above the Portes form with stretch 1, so it takes the spare height of
    // that page.
    static_cast<QVBoxLayout*>(oPaginas->widget(1)->layout())->insertLayout(0, lTr, 1);
    connect(oMas, &QPushButton::clicked, this, [this] {
        TFormMantTransportes d(this);
        // The carrier is stored at once, not on Guardar. Its price is parsed from the masked text,
        // e.g. "012.50".
        if (d.exec() == QDialog::Accepted
            && oDatos.addTransporte(d.oNombre->text(), TDecimal::val(d.oPrecio->text())))
            cargarTransportes();
    });
    connect(oMenos, &QPushButton::clicked, this, [this] {
        const int r = oBrwTransportes->currentRow();
        if (r < 0)
            return;
        // Deletion is by agency name. The item exists because cargarTransportes fills every row it
        // creates.
        const QString n = oBrwTransportes->item(r, 0)->text();
        if (MSGNOYES(QStringLiteral("¿ Seguro que desea eliminar el transporte \r\n") + n, QStringLiteral("¡Atención!"))
            && oDatos.delTransporte(n))
            cargarTransportes();
    });
    auto* oGratis = static_cast<QCheckBox*>(aControles.value(QStringLiteral("lportesgratis")));
    // The free-shipping amount and banner are usable only while free shipping is on. It is also
    // called once after loading, since setChecked(false) on an unchecked box emits no toggled.
    const auto refrescaPortes = [this](bool l) {
        aControles.value(QStringLiteral("importeportesgratis"))->setEnabled(l);
        aControles.value(QStringLiteral("lportesbanner"))->setEnabled(l);
    };
    connect(oGratis, &QCheckBox::toggled, this, refrescaPortes);

    auto* lBot = new QHBoxLayout;
    oBtnPatrocinadores = new QPushButton(QStringLiteral("Patrocinadores"), this);
    oBtnGuardar = new QPushButton(QStringLiteral("Guardar"), this);
    oBtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    for (QPushButton* b : {oBtnPatrocinadores, oBtnGuardar, oBtnCancelar})
        anchoTextoTienda(b);
    lBot->addWidget(oBtnPatrocinadores);
    lBot->addStretch();
    lBot->addWidget(oBtnGuardar);
    lBot->addWidget(oBtnCancelar);
    l->addLayout(lBot);
    connect(oBtnGuardar, &QPushButton::clicked, this, [this] {
        // The window closes only when saving succeeds. Otherwise it stays open with the user's
        // input intact.
        if (guardar())
            accept();
    });
    connect(oBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(oBtnPatrocinadores, &QPushButton::clicked, this, [this] {
        TFormpatrocinadores d(oDatos, p_ && p_->lTecnico, this);
        d.exec();
    });

    // The result is kept in lCargado, and the controls are filled from oDatos.get whatever it was.
    lCargado = oDatos.load();
    for (auto it = aControles.cbegin(); it != aControles.cend(); ++it) {
        const TValor v = oDatos.get(it.key());
        QWidget* w = it.value();
        // The date test comes first, so a TDateEdit takes the date branch whatever its base class.
        // A null value gives an empty field, a spin box's minimum, or the first combo item. The
        // amount is rounded to two decimals. Of the buttons, only the colour ones get text; the
        // logo is shown by muestraLogo.
        if (auto* d = qobject_cast<TDateEdit*>(w))
            d->setFecha(v.esNulo() ? QDate() : v.toFecha());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(v.esNulo() ? QString()
                                  : (it.key() == u"importeportesgratis" ? v.toDecimal().round(2).toString(2)
                                                                        : v.toTexto().trimmed()));
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            c->setChecked(v.toLogico());
        else if (auto* s = qobject_cast<QSpinBox*>(w))
            s->setValue(v.esNulo() ? s->property("minimo").toInt() : v.toDecimal().toInt());
        else if (auto* cb = qobject_cast<QComboBox*>(w))
            cb->setCurrentIndex(qMax(0, v.toDecimal().toInt() - 1));
        else if (auto* b = qobject_cast<QPushButton*>(w); b && it.key().startsWith(u"color"))
            b->setText(v.toTexto().trimmed());
    }
    // The stored key is never shown; the placeholder only tells whether one exists.
    oClaveTpv->setPlaceholderText(oDatos.hayClaveTpv() ? QStringLiteral("(guardada: escriba otra para cambiarla)")
                                                      : QString());
    // These calls bring dependent controls and previews in line with the loaded values, which set
    // no state through signals for every field.
    refrescaPortes(oGratis->isChecked());
    muestraLogo();
    muestraFamilia();
    refrescaMuestra();
    refrescaEntrada();
    cargarTransportes();
    resize(760, 600);
}

TFormDatosEmpresa::~TFormDatosEmpresa()
{
    FINFORM(this);
    // The groups exist only when p_ and its connection were present at construction, so p_ is
    // valid here.
    if (oProcesoDirectorio)
        TProceso::EndProceso(*p_->oMySQLconfigtienda, oProcesoDirectorio);
    if (oProcesoTienda)
        TProceso::EndProceso(*p_->oMySQLtienda, oProcesoTienda);
}

// Callers cast the page's layout to QVBoxLayout, which holds because it is always created here.
QWidget* TFormDatosEmpresa::pagina(const QString& cTitulo)
{
    auto* w = new QWidget;
    new QVBoxLayout(w);
    oPaginas->addTab(w, cTitulo);
    return w;
}

void TFormDatosEmpresa::refrescaMuestra()
{
    const QString cFondo = static_cast<QPushButton*>(aControles.value(QStringLiteral("colorback")))->text();
    const QString cTexto = static_cast<QPushButton*>(aControles.value(QStringLiteral("colortext")))->text();
    // The sample shows the text colour on the background colour. The "IVA incluído" label is
    // painted in the background colour.
    oMuestra->setStyleSheet(QStringLiteral("color: %1; background: %2; padding: 4px;").arg(cTexto, cFondo));
    oIvaIncluido->setStyleSheet(QStringLiteral("color: %1;").arg(cFondo));
}

void TFormDatosEmpresa::muestraLogo()
{
    auto* b = static_cast<QPushButton*>(aControles.value(QStringLiteral("logoempresa")));
    QImage img;
    if (img.loadFromData(oDatos.get(QStringLiteral("logoempresa")).toBytes())) {
        // The logo is scaled to fit 160 × 48 with its proportions kept, e.g. 800 × 200 becomes 160
        // × 40. Missing or undecodable bytes clear the icon.
        const QPixmap px = QPixmap::fromImage(img.scaled(160, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        b->setIcon(QIcon(px));
        b->setIconSize(px.size());
    } else {
        b->setIcon(QIcon());
    }
}

void TFormDatosEmpresa::muestraFamilia()
{
    const QString c = static_cast<QLineEdit*>(aControles.value(QStringLiteral("iniciofamilia")))->text().trimmed();
    TPGconnection* oCon = p_ ? p_->oMySQL.get() : nullptr;
    // The name is looked up only for a non-empty code with a connection; otherwise the label is
    // cleared.
    oNombreFamilia->setText(c.isEmpty() || !oCon ? QString() : NOMBREFAMILIA(TMantFamilias(oCon).fila(c)));
}

void TFormDatosEmpresa::buscarFamilia()
{
    auto* e = static_cast<QLineEdit*>(aControles.value(QStringLiteral("iniciofamilia")));
    QVariantMap d{{QStringLiteral("familia"), e->text().trimmed()}};
    // The field changes only when the picker returns 1 with a non-empty family.
    if (UI().dialogo(DIALOGO_SELECFAM, d) != 1 || d.value(QStringLiteral("familia")).toString().trimmed().isEmpty())
        return;
    e->setText(d.value(QStringLiteral("familia")).toString().trimmed());
    muestraFamilia();
}

void TFormDatosEmpresa::buscarEmpresa()
{
    if (!p_)
        return;
    const TListaEmpresas aEmpresas = TGestionEmpresas(p_->oZorvConexion.get(), p_->oMySQL.get()).getEmpresas();
    QVariantList aFilas;
    for (const auto& e : aEmpresas)
        aFilas << QVariant(QVariantList{e.first, e.second});
    QVariantMap d{{QStringLiteral("titulo"), TITULO_EMPRESAS},
                  {QStringLiteral("cabeceras"),
                   QStringList{QStringLiteral("Empresa"), QStringLiteral("Descripción de la empresa")}},
                  {QStringLiteral("filas"), aFilas}};
    if (UI().dialogo(DLG_SCANMINI, d) != 1)
        return;
    // fila is 1-based: 1 picks aEmpresas.at(0). Zero or out-of-range values leave the field
    // unchanged.
    const int n = d.value(QStringLiteral("fila")).toInt();
    if (n < 1 || n > aEmpresas.size())
        return;
    static_cast<QLineEdit*>(aControles.value(QStringLiteral("pathvantora")))
        ->setText(aEmpresas.at(n - 1).first.trimmed().toUpper());
}

void TFormDatosEmpresa::refrescaEntrada()
{
    // Mode 2 enables the family and its button, 3 the last-purchase date, and 4 the
    // last-modification date. Mode 1 (random) disables all of them.
    const int n = static_cast<QComboBox*>(aControles.value(QStringLiteral("iniciotipo")))->currentIndex() + 1;
    aControles.value(QStringLiteral("iniciofamilia"))->setEnabled(n == 2);
    oBtnFamilia->setEnabled(n == 2);
    aControles.value(QStringLiteral("iniciofultcompra"))->setEnabled(n == 3);
    aControles.value(QStringLiteral("iniciofultmodi"))->setEnabled(n == 4);
}

void TFormDatosEmpresa::cargarTransportes()
{
    // The table is rebuilt from oDatos on each call, with prices shown to two decimals.
    const auto a = oDatos.transportes();
    oBrwTransportes->setRowCount(int(a.size()));
    for (int i = 0; i < a.size(); ++i) {
        oBrwTransportes->setItem(i, 0, new QTableWidgetItem(a[i].cAgencia));
        oBrwTransportes->setItem(i, 1, new QTableWidgetItem(a[i].nPrecio.round(2).toString(2)));
    }
}

void TFormDatosEmpresa::leerControles()
{
    for (auto it = aControles.cbegin(); it != aControles.cend(); ++it) {
        QWidget* w = it.value();
        // This mirrors the load: an invalid date is stored as null, the amount is parsed from its
        // edited text, combos store the index plus one, and only colour buttons are read.
        if (auto* d = qobject_cast<TDateEdit*>(w))
            oDatos.set(it.key(), d->fecha().isValid() ? TValor(d->fecha()) : TValor());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            oDatos.set(it.key(), it.key() == u"importeportesgratis" ? TValor(VALOREDICIONNUM(e->text()))
                                                                     : TValor(e->text().trimmed()));
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            oDatos.set(it.key(), TValor(c->isChecked()));
        else if (auto* s = qobject_cast<QSpinBox*>(w))
            oDatos.set(it.key(), TValor(s->value()));
        else if (auto* cb = qobject_cast<QComboBox*>(w))
            oDatos.set(it.key(), TValor(cb->currentIndex() + 1));
        else if (auto* b = qobject_cast<QPushButton*>(w); b && it.key().startsWith(u"color"))
            oDatos.set(it.key(), TValor(b->text()));
    }
    // The bound company is forced to uppercase, matching what buscarEmpresa writes.
    oDatos.set(QStringLiteral("pathvantora"), TValor(oDatos.get(QStringLiteral("pathvantora")).toTexto().toUpper()));
    // Read on every save; see guardar for why the field is cleared afterwards.
    oDatos.cClaveTpvNueva = oClaveTpv->text();
}

bool TFormDatosEmpresa::guardar()
{
    // The key field is cleared only after a successful save, so a second Guardar doesn't send it
    // again. The global context changes only when the save succeeded.
    leerControles();
    if (!oDatos.save())
        return false;
    oClaveTpv->clear();
    if (p_) {
        p_->cPathEmpDom = oDatos.get(QStringLiteral("pathvantora")).toTexto().trimmed();
        p_->cSerieDom = oDatos.get(QStringLiteral("seriepedido")).toTexto().trimmed();
        p_->cAlmDom = oDatos.get(QStringLiteral("almpedido")).toTexto().trimmed();
    }
    return true;
}
