/*
 * Qt side of report output: it turns the engine's finished pages into PDF files, printer jobs,
 * image files or a preview window, and supplies a cancellable progress box. salida() picks one
 * TSalidaPaginas per destination. The engine calls pagina() once per page and terminar() once at
 * the end; terminar() decides whether the work is kept or thrown away. The PDF and printer outputs
 * share a template that begins its painter on the first page and calls newPage for each later
 * page, drawing through TPintorInforme. INSTALARINFORMESQT installs the backend and registers the
 * dialogs the reports open by name.
 */
#include "reports/forms/TBackendInformesQt.h"

#include "base/TInterfaz.h"
#include "reports/TInformeSQL.h"
#include "reports/TMotorInforme.h"
#include "ui/TInterfazQt.h"
#include "reports/forms/TFormConfigInforme.h"
#include "reports/forms/TFormDisenoInforme.h"
#include "reports/forms/TFormEligeInforme.h"
#include "reports/forms/TFormMiniImprimir.h"
#include "reports/forms/TFormPrimeraEtiqueta.h"
#include "reports/forms/TFormVistaPrevia.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

#include <malloc.h>
#include <mutex>

namespace {

// Qt's PDF engine (PDF files and CUPS printing) takes a buffer of several
// megabytes for every page it compresses and frees it again; with the
// allocator's defaults each page maps, clears and unmaps that memory, which
// costs more than drawing the page. Keeping freed memory for reuse makes
// long lists several times faster; memory still does not grow with pages.
void ajustarMemoria()
{
    // Whichever output is created first sets the allocator options, and it does so once per
    // process.
    static std::once_flag f;
    std::call_once(f, [] {
        // Blocks up to 32 MB come from the heap instead of separate mappings, and up to 128 MB of
        // freed heap is kept before it is given back.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    });
}

QPageSize tamanoPagina(const QSizeF& mm)
{
    // ExactMatch keeps the layout's own paper size instead of snapping it to the nearest standard
    // size.
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// PDF and printer share this: a painter begun on the first page.
template <class D>
class TSalidaPintada : public TSalidaPaginas {
public:
    bool pagina(const TPaginaInforme& p) override
    {
        // After the first failure every later page is refused, so the engine stops the print.
        if (!cError_.isEmpty())
            return false;
        const QPageSize t = tamanoPagina(p.tamano);
        // The size and zero margins must be set before begin(), which opens the first page; later
        // pages need newPage().
        if (!pintor_.isActive()) {
            dispositivo()->setPageSize(t);
            dispositivo()->setPageMargins(QMarginsF(0, 0, 0, 0));
            if (!pintor_.begin(dispositivo())) {
                cError_ = QStringLiteral("No se puede abrir la salida de impresión");
                return false;
            }
        } else {
            if (!(t == dispositivo()->pageLayout().pageSize()))
                dispositivo()->setPageSize(t);
            if (!dispositivo()->newPage()) {
                cError_ = QStringLiteral("Error al pasar de página en la salida de impresión");
                return false;
            }
        }
        // Each page starts from an identity transform, so nothing from the previous page carries
        // over.
        pintor_.resetTransform();
        dibujante_.pintar(pintor_, p, dispositivo()->resolution());
        ++nPaginas_;
        return true;
    }
    QString cError() const override { return cError_; }

protected:
    virtual D* dispositivo() = 0;
    QPainter pintor_;
    TPintorInforme dibujante_;
    QString cError_;
    int nPaginas_ = 0;
};

class TSalidaPdf : public TSalidaPintada<QPdfWriter> {
public:
    TSalidaPdf(const QString& cFichero, const QString& cTitulo) : writer_(cFichero), cFichero_(cFichero)
    {
        ajustarMemoria();
        writer_.setTitle(cTitulo);
        writer_.setCreator(QStringLiteral("Vantora"));
        // Device units for the PDF: the painter draws at 600 dots per inch.
        writer_.setResolution(600);
    }
    bool terminar(bool lCancelado) override
    {
        // No page ever arrived, so a blank A4 page is begun and ended to leave a readable file.
        if (!pintor_.isActive() && !lCancelado) {
            // Even an empty report leaves a valid file.
            writer_.setPageSize(QPageSize(QPageSize::A4));
            pintor_.begin(&writer_);
        }
        if (pintor_.isActive())
            pintor_.end();
        if (lCancelado)
            QFile::remove(cFichero_);
        return cError_.isEmpty();
    }

protected:
    QPdfWriter* dispositivo() override { return &writer_; }

private:
    QPdfWriter writer_;
    QString cFichero_;
};

class TSalidaImpresora : public TSalidaPintada<QPrinter> {
public:
    TSalidaImpresora(const QString& cImpresora, int nCopias, const QString& cTitulo, const QString& cPdf)
        : printer_(QPrinter::HighResolution)
    {
        ajustarMemoria();
        if (cPdf.isEmpty()) {
            // An empty cPdf sends the job to the named printer; otherwise the printer engine
            // writes a PDF file.
            printer_.setPrinterName(cImpresora);
        } else {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(cPdf);
        }
        // Full page means coordinates start at the paper corner, not at the printable area, which
        // matches the layout's millimetres.
        printer_.setFullPage(true);
        // Copies are kept between 1 and 99; for example, 0 becomes 1.
        printer_.setCopyCount(qBound(1, nCopias, 99));
        printer_.setDocName(cTitulo);
    }
    bool terminar(bool lCancelado) override
    {
        if (pintor_.isActive()) {
            // Aborting before end() drops a cancelled job instead of sending what was already
            // drawn.
            if (lCancelado)
                printer_.abort();
            pintor_.end();
        }
        // The system refused the job at its end (a queue gone, a full spool).
        if (!lCancelado && cError_.isEmpty() && printer_.printerState() == QPrinter::Error)
            cError_ = QStringLiteral("La impresora no ha aceptado el trabajo");
        return cError_.isEmpty();
    }

protected:
    QPrinter* dispositivo() override { return &printer_; }

private:
    QPrinter printer_;
};

class TSalidaImagen : public TSalidaPaginas {
public:
    TSalidaImagen(const QString& cFichero, const QString& cFormato, int nDpi, int nCalidad)
        : cFichero_(cFichero), cFormato_(cFormato.toUpper()), nDpi_(nDpi), nCalidad_(nCalidad)
    {
    }
    bool pagina(const TPaginaInforme& p) override
    {
        const int w = qMax(1, qRound(MMADOTS(p.tamano.width(), nDpi_)));
        const int h = qMax(1, qRound(MMADOTS(p.tamano.height(), nDpi_)));
        // 24 bits on pure white: the scale terminals find the foot of a
        // ticket by its rows of white.
        QImage img(w, h, QImage::Format_RGB888);
        // A null image means the pixel buffer could not be allocated.
        if (img.isNull()) {
            cError_ = QStringLiteral("Página demasiado grande para exportar como imagen");
            return false;
        }
        img.fill(Qt::white);
        // Dots per metre from dots per inch: 300 dpi gives 300 / 0.0254 ≈ 11811.
        const int nDpm = qRound(nDpi_ / 0.0254);
        img.setDotsPerMeterX(nDpm);
        img.setDotsPerMeterY(nDpm);
        {
            QPainter pintor(&img);
            dibujante_.pintar(pintor, p, nDpi_);
        }
        // The first page uses the file name as given; later pages get numbered names.
        const QString cFichero = FICHEROPAGINA(cFichero_, ++nPaginas_);
        QDir().mkpath(QFileInfo(cFichero).absolutePath());
        // Quality applies only to JPEG; -1 leaves the PNG and BMP writers at their defaults.
        if (!img.save(cFichero, cFormato_.toLatin1().constData(), cFormato_ == QLatin1String("JPEG") ? nCalidad_ : -1)) {
            cError_ = QStringLiteral("No se puede grabar ") + cFichero;
            return false;
        }
        aFicheros_ << cFichero;
        return true;
    }
    bool terminar(bool lCancelado) override
    {
        // A cancelled export removes every page file it has written.
        if (lCancelado)
            for (const QString& f : aFicheros_)
                QFile::remove(f);
        return cError_.isEmpty();
    }
    QString cError() const override { return cError_; }

private:
    QString cFichero_;
    QString cFormato_;
    int nDpi_;
    int nCalidad_;
    int nPaginas_ = 0;
    QStringList aFicheros_;
    TPintorInforme dibujante_;
    QString cError_;
};

class TSalidaVista : public TSalidaPaginas {
public:
    TSalidaVista(TBackendInformesQt* b, const QString& cTitulo) : b_(b), cTitulo_(cTitulo) {}
    bool pagina(const TPaginaInforme& p) override
    {
        // The preview keeps every page until terminar() decides whether to show them.
        aPaginas_.append(p);
        return true;
    }
    bool terminar(bool lCancelado) override
    {
        // A cancelled job, or one without pages, opens no window.
        if (!lCancelado && !aPaginas_.isEmpty())
            b_->mostrarVista(std::move(aPaginas_), cTitulo_);
        // Clearing in both cases leaves the list empty, even after a move.
        aPaginas_.clear();
        return true;
    }

private:
    TBackendInformesQt* b_;
    QString cTitulo_;
    QList<TPaginaInforme> aPaginas_;
};

class TCajaProgresoQt : public TCajaProgreso {
public:
    // A range of 0 to 0 shows a busy bar without a percentage.
    explicit TCajaProgresoQt(const QString& cTitulo) : caja_(QString(), QStringLiteral("&Cancelar"), 0, 0)
    {
        caja_.setWindowTitle(cTitulo);
        caja_.setWindowModality(Qt::ApplicationModal);
        // The box appears only when the job lasts more than 500 ms.
        caja_.setMinimumDuration(500);
        reloj_.start();
    }
    bool actualizar(const QString& cTexto) override
    {
        // A few refreshes a second: the print itself must not wait for the screen.
        if (reloj_.elapsed() >= 100) {
            reloj_.restart();
            caja_.setLabelText(cTexto);
            caja_.setValue(0);
            // Handling events lets the Cancel button be pressed while pages are being laid out.
            QCoreApplication::processEvents();
        }
        // True means the user cancelled; the check runs on every call, not only on refreshes.
        return caja_.wasCanceled();
    }

private:
    QProgressDialog caja_;
    QElapsedTimer reloj_;
};

} // namespace

QString FICHEROPAGINA(const QString& cFichero, int n)
{
    // Page 1 keeps the name. "out/a.tar.gz" with n = 3 gives "out/a.tar_3.gz", and "ticket" with n
    // = 3 gives "ticket_3".
    if (n <= 1)
        return cFichero;
    const QFileInfo fi(cFichero);
    return fi.dir().filePath(fi.completeBaseName() + u'_' + QString::number(n) +
                             (fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix()));
}

std::unique_ptr<TSalidaPaginas> SALIDAPDF(const QString& cFichero, const QString& cTitulo, QString* cError)
{
    // Opening the file once checks that it can be created, so the error is reported before any
    // page is drawn.
    QFile f(cFichero);
    if (!f.open(QIODevice::WriteOnly)) {
        if (cError)
            *cError = QStringLiteral("No se puede crear ") + cFichero;
        return nullptr;
    }
    f.close();
    return std::make_unique<TSalidaPdf>(cFichero, cTitulo);
}

std::unique_ptr<TSalidaPaginas> SALIDAIMAGEN(const QString& cFichero, const QString& cFormato, int nDpi, int nCalidad,
                                             QString* cError)
{
    const QString f = cFormato.toUpper();
    // Only three formats are accepted, in any letter case; the resolution is kept between 24 and
    // 1200 dpi.
    if (f != QLatin1String("PNG") && f != QLatin1String("BMP") && f != QLatin1String("JPEG")) {
        if (cError)
            *cError = QStringLiteral("Formato de imagen desconocido: ") + cFormato;
        return nullptr;
    }
    return std::make_unique<TSalidaImagen>(cFichero, f, qBound(24, nDpi, 1200), nCalidad);
}

std::unique_ptr<TSalidaPaginas> SALIDAIMPRESORA(const QString& cImpresora, int nCopias, const QString& cTitulo,
                                                QString* cError, const QString& cFicheroPdf)
{
    // A printer job needs a printer name unless it writes to a PDF file.
    if (cFicheroPdf.isEmpty() && cImpresora.isEmpty()) {
        if (cError)
            *cError = TInformeSQL::MSG_SIN_IMPRESORAS;
        return nullptr;
    }
    return std::make_unique<TSalidaImpresora>(cImpresora, nCopias, cTitulo, cFicheroPdf);
}

QStringList TBackendInformesQt::impresoras()
{
    return QPrinterInfo::availablePrinterNames();
}

QString TBackendInformesQt::impresoraDefecto()
{
    return QPrinterInfo::defaultPrinterName();
}

QSizeF TBackendInformesQt::papelImpresora(const QString& cImpresora)
{
    // Names that ESIMPRESORAPDF accepts get A4; an unknown printer gives an empty size.
    if (ESIMPRESORAPDF(cImpresora))
        return QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const QPrinterInfo i = QPrinterInfo::printerInfo(cImpresora);
    if (i.isNull())
        return QSizeF();
    return i.defaultPageSize().size(QPageSize::Millimeter);
}

std::unique_ptr<TSalidaPaginas> TBackendInformesQt::salida(const TDestinoInforme& d, QString* cError)
{
    switch (d.tipo) {
    case TDestinoInforme::Tipo::Vista: return std::make_unique<TSalidaVista>(this, d.cTitulo);
    case TDestinoInforme::Tipo::Pdf: return SALIDAPDF(d.cFichero, d.cTitulo, cError);
    case TDestinoInforme::Tipo::Imagen: return SALIDAIMAGEN(d.cFichero, d.cFormato, d.nResolucion, d.nCalidad, cError);
    case TDestinoInforme::Tipo::Impresora: return SALIDAIMPRESORA(d.cImpresora, d.nCopias, d.cTitulo, cError);
    }
    // Reached only for a destination type outside the four cases.
    return nullptr;
}

std::unique_ptr<TCajaProgreso> TBackendInformesQt::progreso(const QString& cTitulo)
{
    return std::make_unique<TCajaProgresoQt>(cTitulo);
}

void TBackendInformesQt::mostrarVista(QList<TPaginaInforme> aPaginas, const QString& cTitulo)
{
    TFormVistaPrevia f(std::move(aPaginas), cTitulo, QApplication::activeWindow());
    f.Activate();
}

bool TBackendInformesQt::disenar(const QString& cFichero, const QString& cTitulo, const TMotorInforme& muestra)
{
    TFormDisenoInforme f(cFichero, cTitulo, muestra, QApplication::activeWindow());
    // True only when the designer's Activate() returns 1.
    return f.Activate() == 1;
}

bool TBackendInformesQt::recortarMitadSuperior(const QString& cFichero)
{
    if (!QFileInfo::exists(cFichero)) {
        MSGINFO(QStringLiteral("No existe ") + cFichero + QStringLiteral(" para recortar"));
        return false;
    }
    // The top half of the picture replaces the file, saved as 24-bit colour at quality 100.
    WAITON(QStringLiteral("Ajustando gráfico"));
    QImage img(cFichero);
    bool ok = !img.isNull();
    if (ok) {
        const QImage mitad = img.copy(0, 0, img.width(), img.height() / 2).convertToFormat(QImage::Format_RGB888);
        QFile::remove(cFichero);
        ok = mitad.save(cFichero, nullptr, 100);
    }
    WAITOFF();
    return ok;
}

void INSTALARINFORMESQT()
{
    // The backend is static, so the pointer given to setBackendInformes stays valid for the whole
    // program.
    static TBackendInformesQt oBackend;
    setBackendInformes(&oBackend);
    // Each dialog reads its inputs from datos, writes its results back into datos and returns
    // Activate()'s result.
    REGISTRARDIALOGO(QStringLiteral("EligeInforme"), [](QVariantMap& datos) {
        TFormEligeInforme f(datos.value(QStringLiteral("titulos")).toStringList(), QApplication::activeWindow());
        const int n = f.Activate();
        datos.insert(QStringLiteral("titulo"), f.cTitulo());
        return n;
    });
    REGISTRARDIALOGO(QStringLiteral("MiniImprimir"), [](QVariantMap& datos) {
        TFormMiniImprimir f(datos.value(QStringLiteral("titulo")).toString(),
                            datos.value(QStringLiteral("impresoras")).toStringList(),
                            datos.value(QStringLiteral("actual")).toInt(), datos.value(QStringLiteral("tecnico")).toBool(),
                            QApplication::activeWindow());
        const int n = f.Activate();
        // The action is filled in only when Activate() returns 1; the printer and copies are
        // written back in every case.
        datos.insert(QStringLiteral("accion"), n == 1 ? f.cAccion() : QString());
        datos.insert(QStringLiteral("impresora"), f.cImpresora());
        datos.insert(QStringLiteral("copias"), f.nCopias());
        return n;
    });
    REGISTRARDIALOGO(TInformeSQL::DIALOGO_EDITAR, [](QVariantMap& datos) {
        TFormConfigInforme f(datos.value(QStringLiteral("fichero")).toString(), QApplication::activeWindow());
        return f.Activate();
    });
    REGISTRARDIALOGO(QStringLiteral("PrimeraEtiqueta"), [](QVariantMap& datos) {
        TFormPrimeraEtiqueta f(datos.value(QStringLiteral("filas")).toInt(), datos.value(QStringLiteral("columnas")).toInt(),
                               QApplication::activeWindow());
        const int n = f.Activate();
        datos.insert(QStringLiteral("posicion"), f.nPosicion());
        return n;
    });
}
