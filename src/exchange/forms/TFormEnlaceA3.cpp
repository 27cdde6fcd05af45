/*
 * Builds the accounting-export form: a company code, an account level and a destination folder,
 * read from an ini file when the form opens and written back by done on every close. There are
 * four groups: sales, purchases, receipts and payments. Each has ranges for date, series and
 * invoice number, plus a customer or supplier range in the last two, a link to its export file and
 * an export button. A group's index is also its TModuloExportaConta::TExporta value, and exportar
 * copies that group's fields into an exporter module and runs it. The static bAbrirTexto hook
 * opens both logs and exported files.
 */
#include "exchange/forms/TFormEnlaceA3.h"

#include "base/TFechas.h"
#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "exchange/TModuloExportaA3asesor.h"
#include "shell/TDatosemp.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "ui/TDateEdit.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TEdit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QUrl>

namespace {

// The ini section holding CodEmpresa, NivelCuentas and PathExporta.
const QString SECCION_A3 = QStringLiteral("EXPORT");

// One export group. cFichero is the exported file's name, cLog the log written under the data
// folder, and a null cDesdeCliPro means no customer or supplier range row.
struct TDefGrupo {
    const char* cTitulo;
    const char* cDesdeFecha;
    const char* cFichero;
    const char* cBoton;
    const char* cDesdeCliPro; // null: no customer/supplier range
    const char* cLog;
};
// The order must match TExporta, since the index is cast to it both when building and when
// exporting. Index 2 uses customers and 3 uses suppliers.
const TDefGrupo aDefGrupos[] = {
    { "Facturas de Venta", "Desde Fecha factura:", "Ventas.DAT", "Exportar Ventas", nullptr, "VentasA3.log" },
    { "Facturas de Compra/Gasto", "Desde Fecha Registro:", "Compras.DAT", "Exportar Compras", nullptr,
        "ComprasA3.log" },
    { "Histórico de Cobros", "Desde Fecha Cobro:", "Cobros.DAT", "Exportar Cobros", "Desde Cliente:",
        "CobrosA3.log" },
    { "Histórico de Pagos", "Desde Fecha Pago:", "Pagos.DAT", "Exportar\r\nPagos", "Desde Proveedor:",
        "PagosA3.log" },
};

// A label that answers a click.
class TEtiquetaFichero : public QLabel {
public:
    // A label that runs its callback on a left click only. An empty callback does nothing.
    TEtiquetaFichero(const QString& c, std::function<void()> b) : QLabel(c), bClick(std::move(b))
    {
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && bClick)
            bClick();
    }

private:
    std::function<void()> bClick;
};

QString rutaAjustes()
{
    return RUTADATOS(TFormEnlaceA3::FICHERO_AJUSTES);
}

} // namespace

// A replaceable static hook. The default hands the path to the desktop's default application.
std::function<void(const QString&)> TFormEnlaceA3::bAbrirTexto = [](const QString& cRuta) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(cRuta));
};

TFormEnlaceA3::TFormEnlaceA3(TPGconnection* oCon, const QString& cPermiso, QWidget* oParent)
    : TForm(oParent, TITULO, 900, 620), oCon_(oCon)
{
    setObjectName(QStringLiteral("TFormEnlaceA3"));
    const TIni oIni(rutaAjustes());
    // A right-aligned, 24-pixel-high label placed on the form, or inside p when a group box is
    // given.
    auto etiqueta = [&](const QString& c, int x, int y, int w, QWidget* p = nullptr) {
        auto* l = Colocar(new QLabel(c), x, y, w, 24, p);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    etiqueta(QStringLiteral("Código empresa A3"), 10, 12, 150);
    oCodEmpresa = Colocar(new TEdit(), 165, 12, 70, 24);
    oCodEmpresa->setMaxLength(5);
    oCodEmpresa->setInputMask(QStringLiteral("99999"));
    // The default is "00001". exportar trims and zero-pads to five digits, so "12" becomes
    // "00012".
    oCodEmpresa->setText(oIni.leerTexto(SECCION_A3, QStringLiteral("CodEmpresa"), QStringLiteral("00001")));
    etiqueta(QStringLiteral("Nivel de Cuentas"), 250, 12, 130);
    oNivel = Colocar(new QSpinBox(), 385, 12, 60, 24);
    oNivel->setRange(7, 12);
    int nNivel = oIni.leerEntero(SECCION_A3, QStringLiteral("NivelCuentas"), 9);
    // A stored level outside 1 to 99 becomes 1, then the spin box clamps to its range of 7 to 12.
    // So 150 shows 7 and 10 stays 10.
    if (nNivel < 1 || nNivel > 99)
        nNivel = 1;
    oNivel->setValue(nNivel);
    etiqueta(QStringLiteral("Carpeta donde copiar fichero exportación A3"), 10, 44, 345);
    oCarpeta = Colocar(new TEdit(), 360, 44, 435, 24);
    // Typed or chosen with "..."; with none the files go to the data folder,
    // which the field then shows.
    QString cCarpeta = oIni.leerTexto(SECCION_A3, QStringLiteral("PathExporta")).trimmed();
    if (cCarpeta.isEmpty())
        cCarpeta = TModuloExportaConta::carpetaExportacion(QString()) + u'/';
    oCarpeta->setText(cCarpeta);
    oBtnCarpeta = Colocar(new QPushButton(QStringLiteral("...")), 800, 44, 40, 24);
    // Cancelling the picker keeps the current text. A chosen folder always gets a trailing '/'.
    auto elegirCarpeta = [this] {
        QString c = QFileDialog::getExistingDirectory(this, QStringLiteral("Carpeta"), CARPETADIALOGO(oCarpeta->text()));
        if (c.isEmpty())
            return;
        if (!c.endsWith(u'/'))
            c += u'/';
        oCarpeta->setText(c);
    };
    connect(oBtnCarpeta, &QPushButton::clicked, this, elegirCarpeta);
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this, elegirCarpeta);

    const QDate dHoy = TReloj::hoy();
    // A "C" permission, after trimming and in any case, leaves every export button disabled.
    const bool lConsulta = cPermiso.trimmed().toUpper() == u"C";
    for (int g = 0; g < 4; ++g) {
        const TDefGrupo& d = aDefGrupos[g];
        TGrupo& o = aGrupos[size_t(g)];
        // The groups form a 2 × 2 grid: g 0 at (10, 80), 1 at (455, 80), 2 at (10, 330), 3 at
        // (455, 330).
        const int x = (g % 2) * 445 + 10;
        const int y = (g / 2) * 250 + 80;
        auto* oCaja = Colocar(new QGroupBox(QString::fromUtf8(d.cTitulo)), x, y, 435, 240);
        etiqueta(QString::fromUtf8(d.cDesdeFecha), 5, 24, 150, oCaja);
        o.oFecha1 = Colocar(new TDateEdit(), 160, 24, 110, 24, oCaja);
        etiqueta(QStringLiteral("Hasta:"), 272, 24, 48, oCaja);
        o.oFecha2 = Colocar(new TDateEdit(), 322, 24, 108, 24, oCaja);
        // The defaults cover the current year up to today, every series from empty to "zz",
        // invoices 1 to 999999 and, further down, codes up to 999999999.
        o.oFecha1->setFecha(QDate(dHoy.year(), 1, 1));
        o.oFecha2->setFecha(dHoy);
        etiqueta(QStringLiteral("Desde Serie:"), 5, 56, 150, oCaja);
        o.oSerie1 = Colocar(new TEdit(), 160, 56, 50, 24, oCaja);
        etiqueta(QStringLiteral("Hasta:"), 272, 56, 48, oCaja);
        o.oSerie2 = Colocar(new TEdit(), 322, 56, 50, 24, oCaja);
        o.oSerie1->setMaxLength(2);
        o.oSerie2->setMaxLength(2);
        o.oSerie2->setText(QStringLiteral("zz"));
        etiqueta(QStringLiteral("Desde Nº Fra:"), 5, 88, 150, oCaja);
        o.oNum1 = Colocar(new TEdit(), 160, 88, 80, 24, oCaja);
        etiqueta(QStringLiteral("Hasta:"), 272, 88, 48, oCaja);
        o.oNum2 = Colocar(new TEdit(), 322, 88, 80, 24, oCaja);
        for (TEdit* e : { o.oNum1, o.oNum2 }) {
            e->setMaxLength(6);
            e->setInputMask(QStringLiteral("999999"));
        }
        o.oNum1->setText(QStringLiteral("1"));
        o.oNum2->setText(QStringLiteral("999999"));
        if (d.cDesdeCliPro) {
            const bool lCli = g == 2;
            etiqueta(QString::fromUtf8(d.cDesdeCliPro), 5, 120, 150, oCaja);
            o.oCliPro1 = Colocar(new TEdit(), 160, 120, 80, 24, oCaja);
            auto* b1 = Colocar(new QPushButton(QStringLiteral("...")), 242, 120, 26, 24, oCaja);
            etiqueta(QStringLiteral("Hasta:"), 272, 120, 48, oCaja);
            o.oCliPro2 = Colocar(new TEdit(), 322, 120, 80, 24, oCaja);
            auto* b2 = Colocar(new QPushButton(QStringLiteral("...")), 404, 120, 26, 24, oCaja);
            o.oCliPro1->setMaxLength(9);
            o.oCliPro2->setMaxLength(9);
            o.oCliPro2->setText(QStringLiteral("999999999"));
            // Each search button writes only into its own edit. The first value of the chosen row
            // is the code column listed first.
            for (auto [b, e] : { std::pair{ b1, o.oCliPro1 }, std::pair{ b2, o.oCliPro2 } })
                connect(b, &QPushButton::clicked, this, [e, lCli] {
                    QVariantMap m{ { QStringLiteral("titulo"), lCli ? QStringLiteral("Buscar cliente")
                                                                   : QStringLiteral("Buscar proveedor") },
                        { QStringLiteral("tabla"), lCli ? QStringLiteral("cliente") : QStringLiteral("provee") },
                        { QStringLiteral("orden"), lCli ? QStringLiteral("codigoc") : QStringLiteral("codigop") },
                        { QStringLiteral("columnas"),
                            QVariantList{ QVariantMap{ { QStringLiteral("titulo"), QStringLiteral("Código") },
                                              { QStringLiteral("campo"),
                                                  lCli ? QStringLiteral("codigoc") : QStringLiteral("codigop") },
                                              { QStringLiteral("ancho"), 100 } },
                                QVariantMap{ { QStringLiteral("titulo"), QStringLiteral("Nombre") },
                                    { QStringLiteral("campo"),
                                        lCli ? QStringLiteral("rsocialc") : QStringLiteral("rsocialp") },
                                    { QStringLiteral("ancho"), 260 } } } } };
                    if (UI().dialogo(DLG_BUSCA, m) == IDOK) {
                        const QVariantList f = m.value(QStringLiteral("fila")).toList();
                        if (!f.isEmpty())
                            e->setText(f.first().toString().trimmed());
                    }
                });
        }
        const QString cFichero = QString::fromLatin1(d.cFichero);
        // The link opens this group's exported file, resolved against the folder typed at that
        // moment.
        o.oFichero = Colocar(new TEtiquetaFichero(cFichero, [this, cFichero] { abrirFichero(cFichero); }), 10, 180,
            150, 24, oCaja);
        o.oBoton = Colocar(new QPushButton(QString::fromUtf8(d.cBoton)), 280, 166, 145, 56, oCaja);
        o.oBoton->setEnabled(!lConsulta);
        const auto tipo = static_cast<TModuloExportaConta::TExporta>(g);
        connect(o.oBoton, &QPushButton::clicked, this, [this, tipo] { exportar(tipo); });
    }
    BotonCancelar(790, 584, 100, 30)->setText(QStringLiteral("&Salir"));
}

TFormEnlaceA3::~TFormEnlaceA3() = default;

// Settings are saved on every close, whether accepted or cancelled.
void TFormEnlaceA3::done(int r)
{
    guardarAjustes();
    TForm::done(r);
}

void TFormEnlaceA3::guardarAjustes() const
{
    TIni oIni(rutaAjustes());
    oIni.escribirTexto(SECCION_A3, QStringLiteral("CodEmpresa"), oCodEmpresa->text().trimmed());
    oIni.escribirEntero(SECCION_A3, QStringLiteral("NivelCuentas"), oNivel->value());
    oIni.escribirTexto(SECCION_A3, QStringLiteral("PathExporta"), oCarpeta->text());
    oIni.guardar(rutaAjustes());
}

bool TFormEnlaceA3::exportar(TModuloExportaConta::TExporta tipo)
{
    const int g = static_cast<int>(tipo);
    const TGrupo& o = aGrupos[size_t(g)];
    const TDatosemp* e = oP ? oP->oDatosEmp.get() : nullptr;
    // The exporter receives the current field values, not the saved ones.
    TModuloExportaA3asesor x(oCon_, e, oCodEmpresa->text().trimmed().rightJustified(5, u'0'));
    x.nivelContable = oNivel->value();
    x.cPath = oCarpeta->text();
    x.cFile = QString::fromLatin1(aDefGrupos[g].cFichero);
    x.lTecnico = oP && oP->lTecnico;
    x.fecha1 = o.oFecha1->fecha();
    x.fecha2 = o.oFecha2->fecha();
    x.seriefac1 = o.oSerie1->text().trimmed();
    x.seriefac2 = o.oSerie2->text().trimmed();
    // A non-numeric or below-1 start becomes 1, and an empty end becomes 999999.
    const int nDesde = o.oNum1->text().trimmed().toInt();
    x.numfac1 = QString::number(nDesde < 1 ? 1 : nDesde);
    x.numfac2 = o.oNum2->text().trimmed().isEmpty() ? QStringLiteral("999999") : o.oNum2->text().trimmed();
    // Only groups 2 and 3 have the range; 2 fills the customer bounds and 3 the supplier bounds.
    if (o.oCliPro1) {
        (g == 2 ? x.cliente1 : x.provee1) = o.oCliPro1->text().trimmed();
        (g == 2 ? x.cliente2 : x.provee2) = o.oCliPro2->text().trimmed();
    }
    // The log goes to the data folder, and the hook is passed on so the exporter can open text
    // files.
    return x.ejecutar(tipo, RUTADATOS(QString::fromLatin1(aDefGrupos[g].cLog)), bAbrirTexto);
}

void TFormEnlaceA3::abrirFichero(const QString& cFichero)
{
    // A missing file produces a message naming the full path instead of opening anything.
    const QString cRuta = QDir(TModuloExportaConta::carpetaExportacion(oCarpeta->text())).filePath(cFichero);
    if (!QFileInfo::exists(cRuta)) {
        MSGINFO(NO_EXISTE + QStringLiteral("\r\n") + cRuta, TITULO_ATENCION);
        return;
    }
    if (bAbrirTexto)
        bAbrirTexto(cRuta);
}

void INSTALARENLACEA3QT()
{
    TFmenus::registrar(QStringLiteral("util_enlacea3"), [](TFmenus& m) {
        // The action needs the global context and its connection; otherwise it does nothing.
        if (!oP || !oP->oMySQL.get())
            return;
        QWidget* w = VENTANAMENU(m);
        // The form is parented to the menu's window or, failing that, to the active window.
        TFormEnlaceA3 f(oP->oMySQL.get(), m.cPermiso(), w ? w : QApplication::activeWindow());
        f.Activate();
    });
}
