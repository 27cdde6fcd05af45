/*
 * Runs the link with the older DBF-based edition in two modes, by disk or by Internet, and the
 * banner switches between them. The constructor needs the template folder. It creates the ENVIOS
 * and RECIBE folders, refreshes the template tables in ENVIOS, then builds the widgets and
 * restores their state from the settings file. By disk, importar hands the checkbox choices to
 * TImportVantora, and enviarDisco hands the ticket range to TenviarToVantora, both working on the
 * chosen company folder. By Internet, tickets are written into ENVIOS, packed by the external
 * compressor and handed to the transfer program; receiving runs the transfer program and then
 * unpacks and imports each incoming package through RECIBE. done saves every setting, whichever
 * button closed the window.
 */
#include "exchange/forms/TFormImportVantora.h"

#include "base/TCodec1252.h"
#include "base/TFechas.h"
#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "exchange/TImportVantora.h"
#include "exchange/TenviarToVantora.h"
#include "shell/TDatosemp.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>

namespace {

// The one settings section that every key read or written in this file uses.
const QString SECCION_IE = QStringLiteral("ImportExport");

QString carpetaDatos(const QString& c)
{
    return RUTADATOS(c);
}

// The older edition's programs: configurable, else in the data folder.
QString programa(const QString& cClave, const QString& cDefecto)
{
    // The settings file is read again on each call, so a changed key applies without reopening the
    // window. A relative name is resolved in the data folder: the default "zorvftp.exe" becomes
    // RUTADATOS("zorvftp.exe").
    const TIni oIni(RUTADATOS(TFormImportVantora::FICHERO_AJUSTES));
    const QString c = oIni.leerTexto(SECCION_IE, cClave, cDefecto).trimmed();
    return QFileInfo(c).isAbsolute() ? c : RUTADATOS(c);
}

bool ejecutar(const QString& cPrograma, const QStringList& aArgs)
{
    // Checked first so that a missing program gets its own message, instead of the negative code
    // from QProcess::execute.
    if (!QFileInfo::exists(cPrograma)) {
        MSGSTOP(QStringLiteral("No se encuentra el programa ") + cPrograma, TITULO_ATENCION);
        return false;
    }
    // An argument list: nothing of it reaches a shell.
    const int nSalida = QProcess::execute(cPrograma, aArgs);
    if (nSalida == 0)
        return true;
    // QProcess::execute returns -2 when the program cannot start and -1 when it crashes; any other
    // non-zero value is the program's own exit code, shown in the message.
    MSGSTOP(nSalida < 0 ? QStringLiteral("No se ha podido ejecutar el programa ") + cPrograma
                        : QStringLiteral("El programa ") + cPrograma + QStringLiteral(" terminó con error (código ")
                + QString::number(nSalida) + QStringLiteral(")"),
        TITULO_ATENCION);
    return false;
}

void vaciarCarpeta(const QString& c)
{
    // Removes only plain files and leaves any subfolders in place.
    QDir d(c);
    for (const QString& f : d.entryList(QDir::Files))
        d.remove(f);
}

// A label that runs bClick on a left click; the banner uses it as the switch between disk and
// Internet mode.
class TBanner : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> bClick;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Other mouse buttons are ignored, and so is a click when no callback is set.
        if (e->button() == Qt::LeftButton && bClick)
            bClick();
    }
};

} // namespace

TFormImportVantora::TFormImportVantora(TPGconnection* oCon, QWidget* oParent, const QString& cPermiso)
    : TForm(oParent, TITULO, 760, 560), oCon_(oCon), lSoloConsulta_(cPermiso.trimmed().toUpper() == u"C")
{
    setObjectName(QStringLiteral("TFormImportVantora"));
    // Without the template folder, lAbierta is set to false and INSTALARIMPORTVANTORAQT never
    // shows the window, although the widgets are still built.
    const QString cPlantillas = carpetaDatos(QStringLiteral("filesER\\"));
    if (!QFileInfo(cPlantillas).isDir()) {
        MSGINFO(MSG_NO_PLANTILLAS, TITULO_ATENCION);
        lAbierta = false;
    } else {
        // A folder that cannot be created is only reported; the constructor carries on.
        for (const QString& c : { QStringLiteral("ENVIOS\\"), QStringLiteral("RECIBE\\") })
            if (!QDir().mkpath(carpetaDatos(c)))
                MSGINFO(QStringLiteral("Error creando: ") + carpetaDatos(c), TITULO_ATENCION);
        // Copies nine tables, each as a .dbf and a .cdx file, so 18 copies at most. The
        // destination is removed first because QFile::copy does not overwrite. A template that is
        // missing leaves any earlier copy in ENVIOS as it was.
        for (const char* t : { "articu", "almacen", "faccli", "lfaccli", "vtocob", "histcob", "zorvtts", "cliente",
                 "ldtofam" })
            for (const char* e : { ".dbf", ".cdx" }) {
                const QString cOrigen = BUSCARFICHERO(QDir(cPlantillas).absolutePath(), QString::fromLatin1(t) + QString::fromLatin1(e));
                const QString cDestino = QDir(carpetaDatos(QStringLiteral("ENVIOS\\"))).filePath(QString::fromLatin1(t) + QString::fromLatin1(e));
                if (QFileInfo::exists(cOrigen)) {
                    QFile::remove(cDestino);
                    QFile::copy(cOrigen, cDestino);
                }
            }
    }
    const TIni oIni(RUTADATOS(FICHERO_AJUSTES));
    // The default company path is used only when the EMPRESA key is missing.
    cEmpresa_ = oIni.leerTexto(SECCION_IE, QStringLiteral("EMPRESA"), QStringLiteral("c:\\vantora\\empresas\\empresa\\"));

    oBanner = Colocar(new TBanner(), 10, 8, 740, 30);
    oBanner->setAlignment(Qt::AlignCenter);
    // Each click flips the mode; the new mode is written back to INTERNET when the window closes.
    static_cast<TBanner*>(oBanner)->bClick = [this] { setInternet(!lInternet_); };
    Colocar(new QLabel(QStringLiteral("Ruta donde está la empresa Vantora:")), 10, 46, 290, 24);
    oRuta = Colocar(new QLabel(cEmpresa_), 300, 46, 350, 24);
    oBtnRuta = Colocar(new QPushButton(QStringLiteral("Ruta")), 660, 44, 90, 28);

    auto check = [&](const QString& c, int x, int y, int w) { return Colocar(new QCheckBox(c), x, y, w, 24); };
    oArt = check(QStringLiteral("Artículos"), 10, 84, 200);
    Colocar(new QLabel(QStringLiteral("Fecha última modificación del artículo:")), 30, 112, 320, 24);
    oFechaMod = Colocar(new TDateEdit(), 355, 112, 110, 24);
    oDelArt = check(QStringLiteral("Borrar artículos que no existan en Vantora"), 30, 140, 420);
    oNoFam = check(QStringLiteral("No recibir los artículos de la familia"), 30, 168, 320);
    oFamilia = Colocar(new TEdit(), 355, 168, 110, 24);
    oFamilia->setMaxLength(10);
    oCli = check(QStringLiteral("Clientes"), 10, 200, 200);
    oCliPrecios = check(QStringLiteral("Precios especiales"), 30, 228, 200);

    Colocar(new QLabel(QStringLiteral("Enviar tickets desde:")), 10, 270, 150, 24);
    oFecha1 = Colocar(new TDateEdit(), 165, 270, 110, 24);
    Colocar(new QLabel(QStringLiteral("Hasta:")), 285, 270, 50, 24);
    oFecha2 = Colocar(new TDateEdit(), 340, 270, 110, 24);
    Colocar(new QLabel(QStringLiteral("Almacén:")), 470, 270, 70, 24);
    oAlmacen = Colocar(new TEdit(), 545, 270, 40, 24);
    oAlmacen->setMaxLength(1);
    oTTS = check(QStringLiteral("Crear registro de transacciones"), 10, 302, 300);
    oSobreescribir = check(QStringLiteral("Sobreescribir tickets existentes"), 10, 330, 300);

    // Importar Datos and Recibir Datos por INTERNET share one rectangle, as do the two send
    // buttons. setInternet shows only one button of each pair at a time.
    oBtnImportar = Colocar(new QPushButton(QStringLiteral("Importar Datos")), 10, 380, 240, 40);
    oBtnEnviarDisco = Colocar(new QPushButton(QStringLiteral("Enviar Tickets a Disco")), 260, 380, 240, 40);
    oBtnRecibirNet = Colocar(new QPushButton(QStringLiteral("Recibir Datos por INTERNET")), 10, 380, 240, 40);
    oBtnEnviarNet = Colocar(new QPushButton(QStringLiteral("Enviar Tickets por INTERNET")), 260, 380, 240, 40);
    oBtnServidor = Colocar(new QPushButton(QStringLiteral("Configurar &Servidor")), 10, 430, 240, 34);
    oBtnDestino = Colocar(new QPushButton(QStringLiteral("Configurar &Destino")), 260, 430, 240, 34);
    oTexto = Colocar(new QLabel(), 10, 476, 620, 24);
    BotonCancelar(650, 516, 100, 30)->setText(QStringLiteral("&Salir"));

    // A disk import reads straight from the company folder, with lDisco true.
    connect(oBtnImportar, &QPushButton::clicked, this, [this] { importar(cEmpresa_, true); });
    connect(oBtnEnviarDisco, &QPushButton::clicked, this, [this] { enviarDisco(); });
    connect(oBtnEnviarNet, &QPushButton::clicked, this, [this] { enviarInternet(); });
    connect(oBtnRecibirNet, &QPushButton::clicked, this, [this] { recibirInternet(); });
    // The two configuration buttons only run the transfer program, with the argument 3 or 4.
    connect(oBtnServidor, &QPushButton::clicked, this, [this] { transferencia(3); });
    connect(oBtnDestino, &QPushButton::clicked, this, [this] { transferencia(4); });
    connect(oBtnRuta, &QPushButton::clicked, this, [this] {
        const QString c = QFileDialog::getExistingDirectory(this, QStringLiteral("Empresa actual de VANTORA"), CARPETADIALOGO(cEmpresa_));
        if (c.isEmpty())
            return;
        // A folder is accepted only if articu.dbf is found in it. On refusal, cEmpresa_ and the
        // label keep their old value.
        if (BUSCARFICHERO(c, QStringLiteral("articu.dbf")).isEmpty()
            || !QFileInfo::exists(BUSCARFICHERO(c, QStringLiteral("articu.dbf")))) {
            MSGSTOP(MSG_NO_EMPRESA, QStringLiteral("Error"));
            return;
        }
        // The trailing '/' is added before the path is stored both here and through
        // TenviarToVantora::guardarEmpresa.
        cEmpresa_ = c + u'/';
        TenviarToVantora::guardarEmpresa(cEmpresa_);
        oRuta->setText(cEmpresa_);
    });

    oArt->setChecked(oIni.leerLogico(SECCION_IE, QStringLiteral("IMPORT_ART")));
    oDelArt->setChecked(oIni.leerLogico(SECCION_IE, QStringLiteral("IMPORT_DELART")));
    oNoFam->setChecked(oIni.leerLogico(SECCION_IE, QStringLiteral("IMPORT_NOFAM")));
    oFamilia->setText(oIni.leerTexto(SECCION_IE, QStringLiteral("IMPORT_NOMBREFAM")));
    oCli->setChecked(oIni.leerLogico(SECCION_IE, QStringLiteral("IMPORT_CLI")));
    oCliPrecios->setChecked(oIni.leerLogico(SECCION_IE, QStringLiteral("IMPORT_CLIPRECIOS")));
    oTTS->setChecked(oIni.leerLogico(SECCION_IE, QStringLiteral("CREARTTS")));
    oSobreescribir->setChecked(oIni.leerLogico(SECCION_IE, QStringLiteral("SOBREESCRIBIRTICKETS")));
    oAlmacen->setText(oIni.leerTexto(SECCION_IE, QStringLiteral("ALMACEN")));
    // The three dates are not stored in the settings, so each opening starts them at today.
    const QDate dHoy = TReloj::hoy();
    for (TDateEdit* d : { oFechaMod, oFecha1, oFecha2 })
        d->setFecha(dHoy);
    // Called only after every button exists, because setInternet shows or hides them.
    setInternet(oIni.leerLogico(SECCION_IE, QStringLiteral("INTERNET")));
    // Letter C: the settings can be seen, nothing is imported, sent or received.
    if (lSoloConsulta_)
        for (QPushButton* b : { oBtnImportar, oBtnEnviarDisco, oBtnRuta, oBtnEnviarNet, oBtnRecibirNet, oBtnServidor,
                 oBtnDestino })
            b->setEnabled(false);
}

void TFormImportVantora::setInternet(bool lInternet)
{
    lInternet_ = lInternet;
    // The banner text names the mode that is active now, not the mode a click switches to.
    oBanner->setText((lInternet ? QStringLiteral("Envíos por Internet") : QStringLiteral("Envíos por Disco"))
        + QStringLiteral("    Click para cambiar tipo de envío ->"));
    // Only visibility changes here. The buttons that lSoloConsulta_ disabled stay disabled in both
    // modes.
    for (QWidget* w : { static_cast<QWidget*>(oBtnImportar), static_cast<QWidget*>(oBtnEnviarDisco),
             static_cast<QWidget*>(oBtnRuta), static_cast<QWidget*>(oRuta) })
        w->setVisible(!lInternet);
    for (QPushButton* b : { oBtnEnviarNet, oBtnRecibirNet, oBtnServidor, oBtnDestino })
        b->setVisible(lInternet);
}

bool TFormImportVantora::importar(const QString& cCarpeta, bool lDisco)
{
    // cCarpeta is the company folder for a disk import, or RECIBE for an unpacked package.
    TImportVantora o(oCon_);
    o.cEmpresa = cCarpeta;
    o.lArticulos = oArt->isChecked();
    o.lBorrarArticulos = oDelArt->isChecked();
    o.lNoFamilia = oNoFam->isChecked();
    o.cFamilia = oFamilia->text();
    o.lClientes = oCli->isChecked();
    o.lPrecios = oCliPrecios->isChecked();
    o.dFechaMod = oFechaMod->fecha();
    // Shows lines such as "<table> 10 de 200" and processes pending events so the label repaints
    // during the import.
    o.bProgreso = [this](const QString& c, int n, int t) {
        oTexto->setText(c + QStringLiteral(" ") + QString::number(n) + QStringLiteral(" de ") + QString::number(t));
        UI().procesarEventos();
    };
    WAITON(QStringLiteral("Importando..."));
    const bool l = o.importar(lDisco);
    WAITOFF();
    // The new and modified counts are shown even when the import failed.
    oTexto->setText(QStringLiteral("Nuevos: ") + QString::number(o.nNuevos) + QStringLiteral("  Modificados: ")
        + QString::number(o.nModificados));
    return l;
}

bool TFormImportVantora::enviarDisco()
{
    // Without oP, TenviarToVantora gets no company data.
    TenviarToVantora e(oCon_, oP ? oP->oDatosEmp.get() : nullptr);
    e.cEmpresa = cEmpresa_;
    e.dFecha1 = oFecha1->fecha();
    e.dFecha2 = oFecha2->fecha();
    e.lSaveTTS = oTTS->isChecked();
    e.lBorrar = oSobreescribir->isChecked();
    // An empty store field is sent as a single space.
    e.almacen = oAlmacen->text().isEmpty() ? QStringLiteral(" ") : oAlmacen->text();
    e.bProgreso = [this](const QString& c, int, int) {
        oTexto->setText(c);
        UI().procesarEventos();
    };
    // end receives the result of saveTickets.
    const bool l = e.saveTickets(false);
    e.end(l);
    return l;
}

bool TFormImportVantora::transferencia(int nArgumento)
{
    return ejecutar(programa(QStringLiteral("PROGRAMAFTP"), QStringLiteral("zorvftp.exe")),
        { QString::number(nArgumento) });
}

bool TFormImportVantora::enviarInternet()
{
    // An Internet send writes the tickets into ENVIOS instead of the company folder.
    const QString cEnvios = carpetaDatos(QStringLiteral("ENVIOS\\"));
    TenviarToVantora e(oCon_, oP ? oP->oDatosEmp.get() : nullptr);
    e.cEmpresa = cEnvios;
    e.dFecha1 = oFecha1->fecha();
    e.dFecha2 = oFecha2->fecha();
    e.lSaveTTS = oTTS->isChecked();
    e.lBorrar = oSobreescribir->isChecked();
    e.almacen = oAlmacen->text().isEmpty() ? QStringLiteral(" ") : oAlmacen->text();
    // When saving the tickets fails, the method returns before end is called.
    if (!e.saveTicketsInternet())
        return false;
    e.end(false);
    // The location's name is read from the UBICACION section, NOMBRE key, of internet.inf.
    const TIni oInet(RUTADATOS(QStringLiteral("internet.inf")));
    const QString cUbicacion = oInet.leerTexto(QStringLiteral("UBICACION"), QStringLiteral("NOMBRE"));
    const QString cFmt = QStringLiteral("dd/MM/yyyy");
    // Truncated on every send and written in Windows-1252 as one comma-led line: today's date, the
    // current time, the location name and the two range dates. If open fails, no line is written
    // and packing still goes on.
    QFile m(QDir(cEnvios).filePath(QStringLiteral("xxxxxxxx.dbf")));
    if (m.open(QIODevice::WriteOnly | QIODevice::Truncate))
        m.write(A1252(u',' + TReloj::hoy().toString(cFmt) + u',' + TReloj::ahora().time().toString(QStringLiteral("HH:mm:ss"))
            + u',' + cUbicacion + u',' + oFecha1->fecha().toString(cFmt) + u',' + oFecha2->fecha().toString(cFmt)));
    m.close();
    // Any old package in ENVIOS is removed before packing, so a stale one cannot be sent.
    QFile::remove(QDir(cEnvios).filePath(QStringLiteral("enviar.pk1")));
    // The compressor receives the ENVIOS folder both with and without its trailing '/'.
    QString cSinBarra = cEnvios;
    while (cSinBarra.endsWith(u'/'))
        cSinBarra.chop(1);
    if (!ejecutar(programa(QStringLiteral("COMPRESOR"), QStringLiteral("zorvcop.exe")),
            { QStringLiteral("T"), cEnvios, QStringLiteral("ENVIAR"), cSinBarra, QStringLiteral("Comprimiendo_envío..."),
                QStringLiteral("T") }))
        return false;
    // The new package replaces any earlier copy at this fixed path and is then removed from
    // ENVIOS. After that, the transfer program runs with argument 1.
    const QString cPaquete = RUTADATOS(QStringLiteral("c:\\enviar.pk1"));
    QFile::remove(cPaquete);
    QFile::copy(QDir(cEnvios).filePath(QStringLiteral("enviar.pk1")), cPaquete);
    QFile::remove(QDir(cEnvios).filePath(QStringLiteral("enviar.pk1")));
    return transferencia(1);
}

bool TFormImportVantora::recibirInternet()
{
    // Receiving starts with transfer argument 2; if that fails, nothing is unpacked.
    if (!transferencia(2))
        return false;
    const QString cEntrada = RUTADATOS(QStringLiteral("c:\\inout\\sucursal\\"));
    const QString cRecibe = carpetaDatos(QStringLiteral("RECIBE\\"));
    QString cSinBarra = cRecibe;
    while (cSinBarra.endsWith(u'/'))
        cSinBarra.chop(1);
    bool lOk = true;
    // Each incoming file gets its own cycle: RECIBE is emptied, the file is copied in as
    // enviar.pk1, unpacked, imported with lDisco false, and RECIBE is emptied again. An empty
    // incoming folder returns true.
    for (const QString& f : QDir(cEntrada).entryList(QDir::Files)) {
        vaciarCarpeta(cRecibe);
        QFile::copy(QDir(cEntrada).filePath(f), QDir(cRecibe).filePath(QStringLiteral("enviar.pk1")));
        // A failure to unpack stops the loop and leaves this file and any later ones in the
        // incoming folder.
        if (!ejecutar(programa(QStringLiteral("COMPRESOR"), QStringLiteral("zorvcop.exe")),
                { QStringLiteral("F"), cRecibe, QStringLiteral("RECIBIR"), cSinBarra,
                    QStringLiteral("Descomprimiendo_datos..."), QStringLiteral("T") })) {
            lOk = false;
            break;
        }
        const bool lAplicado = importar(cRecibe, false);
        vaciarCarpeta(cRecibe);
        // An applied package leaves the incoming folder, so the next receive
        // does not apply it again; one that failed stays for another try.
        if (lAplicado)
            QFile::remove(QDir(cEntrada).filePath(f));
        // A failed import makes the result false, but the loop goes on to the next package.
        lOk = lAplicado && lOk;
    }
    return lOk;
}

void TFormImportVantora::guardarAjustes() const
{
    TIni oIni(RUTADATOS(FICHERO_AJUSTES));
    oIni.escribirTexto(SECCION_IE, QStringLiteral("EMPRESA"), cEmpresa_);
    oIni.escribirTexto(SECCION_IE, QStringLiteral("ALMACEN"), oAlmacen->text());
    oIni.escribirLogico(SECCION_IE, QStringLiteral("INTERNET"), lInternet_);
    oIni.escribirLogico(SECCION_IE, QStringLiteral("CREARTTS"), oTTS->isChecked());
    oIni.escribirLogico(SECCION_IE, QStringLiteral("SOBREESCRIBIRTICKETS"), oSobreescribir->isChecked());
    oIni.escribirLogico(SECCION_IE, QStringLiteral("IMPORT_ART"), oArt->isChecked());
    oIni.escribirLogico(SECCION_IE, QStringLiteral("IMPORT_DELART"), oDelArt->isChecked());
    oIni.escribirLogico(SECCION_IE, QStringLiteral("IMPORT_NOFAM"), oNoFam->isChecked());
    oIni.escribirTexto(SECCION_IE, QStringLiteral("IMPORT_NOMBREFAM"), oFamilia->text());
    oIni.escribirLogico(SECCION_IE, QStringLiteral("IMPORT_CLI"), oCli->isChecked());
    oIni.escribirLogico(SECCION_IE, QStringLiteral("IMPORT_CLIPRECIOS"), oCliPrecios->isChecked());
    // All the keys written above reach the disk only through this one save.
    oIni.guardar(RUTADATOS(FICHERO_AJUSTES));
}

void TFormImportVantora::done(int r)
{
    // Settings are saved for every result, including a close through Salir.
    guardarAjustes();
    TForm::done(r);
}

void INSTALARIMPORTVANTORAQT()
{
    // The hook does nothing until oP and its MySQL connection exist.
    TFmenus::bImportVantora = [](TFmenus& m) {
        if (!oP || !oP->oMySQL.get())
            return;
        QWidget* w = VENTANAMENU(m);
        TFormImportVantora f(oP->oMySQL.get(), w ? w : QApplication::activeWindow(), m.cPermiso());
        if (f.lAbierta)
            f.Activate();
    };
}
