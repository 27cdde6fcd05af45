/*
 * Drives one report job over a `TMotorInforme`. Each data set record becomes typed engine
 * variables named SET.field through `valorMotor`/`valorDesdeMotor`. `Create` reads the layout, and
 * `InitBoxProgress` picks and opens the output and starts the engine. `printCampos` prints records
 * and retries them on a new page when the page is full, and `PrintEnd` flushes and ends the
 * output. The call order is the one `informeJPG` shows: `NewJob`, `SendRegistro` of the fixed
 * sets, `Create`, then either `Design` or `InitBoxProgress`, `Print`, `PrintRegistro` per record,
 * `PrintEnd` and `EndJob`.
 */
#include "reports/TLL.h"

#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TMarrayDataSet.h"
#include "reports/TBackendInformes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Text sent in place of a Julian day for an invalid or empty date; `valorDesdeMotor` turns it back
// into an invalid `QDate`, so an empty date survives the round trip.
const QString kSinFecha = QStringLiteral("1e100");

QString carpetaPrivada(const QString& cRuta)
{
    QDir().mkpath(cRuta);
    // Creates the folder with its parents and limits it to owner read, write and execute; the path
    // is returned unchanged.
    QFile::setPermissions(cRuta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return cRuta;
}

} // namespace

// ---------------------------------------------------------------------------
// TLLexport

QString TLLexport::rutaFichero() const
{
    // An empty folder falls back to ".\", and a separator is appended so `RUTADATOS` receives a
    // folder name: "export" becomes "export/".
    QString cCarpeta = filePath.trimmed();
    if (cCarpeta.isEmpty())
        cCarpeta = QStringLiteral(".\\");
    if (!cCarpeta.endsWith(u'\\') && !cCarpeta.endsWith(u'/'))
        cCarpeta += u'/';
    const QString cRuta = RUTADATOS(cCarpeta);
    // Backslashes in `fileName` are turned into slashes so `fileName()` keeps only the last
    // component; "sub\Export.JPG" becomes "Export.JPG", which always lands in the resolved folder.
    return QDir(cRuta).filePath(QFileInfo(QString(fileName).replace(u'\\', u'/')).fileName());
}

QString TLLexport::formato() const
{
    // Case-insensitive substring test, BMP before PNG; "picture_png" gives PNG, while any other
    // text, empty included, gives JPEG.
    const QString c = cTypePicture.toUpper();
    if (c.contains(QLatin1String("BMP")))
        return QStringLiteral("BMP");
    if (c.contains(QLatin1String("PNG")))
        return QStringLiteral("PNG");
    return QStringLiteral("JPEG");
}

int TLLexport::resolucion() const
{
    // Non-numeric text reads as 0 and is clamped to 24; "2000" gives 1200.
    return qBound(24, pictureResolution.trimmed().toInt(), 1200);
}

int TLLexport::calidad() const
{
    return qBound(0, pictureQuality.trimmed().toInt(), 100);
}

QByteArray TLLexport::getPictureStream() const
{
    QFile f(rutaFichero());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---------------------------------------------------------------------------
// TLL

TLL::TLL() = default;
TLL::~TLL() = default;

void TLL::SetTypeList(bool lLista)
{
    lList = lLista;
    // Project type 2 for lists, 1 for labels.
    nTypeProject = lLista ? 2 : 1;
}

QString TLL::getPathTemp()
{
    cPathTemp = carpetaPrivada(RUTADATOS(QStringLiteral("temp\\")));
    return cPathTemp;
}

bool TLL::NewJob()
{
    // Resetting the export settings and dropping the engine, layout, output and box keeps nothing
    // from a previous job; callers set the export options after this call.
    getPathTemp();
    oExport = TLLexport();
    hJob.reset();
    diseno_.reset();
    salida_.reset();
    caja_.reset();
    lCanceled = false;
    lWithBoxProgress = false;
    lDisenando_ = false;
    nResultPrint = 0;
    nLineasPrint = 0;
    return true;
}

void TLL::EndJob()
{
    // Only an engine that was started is ended, since a job can close after `Create` or
    // `InitBoxProgress` failed.
    if (hJob && hJob->empezado())
        hJob->terminar();
    caja_.reset();
    salida_.reset();
    lWithBoxProgress = false;
    Destroy();
    // Export is switched off so the next job does not export unless it asks again.
    oExport.exportOFF();
}

void TLL::Destroy()
{
    // Our engine keeps no printer or preview files beside the layout.
}

bool TLL::Create()
{
    QString cError;
    auto d = TDisenoInforme::leerFichero(cNameInforme, &cError);
    // Set before the read is checked, so it holds the base name even on failure: "ventas.lst"
    // gives "ventas".
    cNameInformeSinExt = QFileInfo(cNameInforme).completeBaseName();
    if (!d) {
        MSGSTOP(cError, QStringLiteral("Error"));
        return false;
    }
    // Equal flags mean a mismatch: a label layout in list mode or a list layout in label mode.
    if (d->lEtiqueta == lList) {
        MSGSTOP(QStringLiteral("El diseño %1 no es de %2").arg(cNameInforme, lList ? QStringLiteral("listado") : QStringLiteral("etiquetas")),
                QStringLiteral("Error"));
        return false;
    }
    // Held as shared const so `reset()` can build fresh engines over the same layout.
    diseno_ = std::make_shared<const TDisenoInforme>(std::move(*d));
    auto motor = std::make_unique<TMotorInforme>(diseno_);
    // Names defined before the layout was read are kept.
    if (hJob)
        for (const QString& n : hJob->nombres()) {
            // Each name already defined, including those sent before `Create` into the empty job,
            // is copied into the new engine; otherwise the fixed data sets would be lost.
            TValor v;
            hJob->valor(n, v);
            motor->definir(n, v);
        }
    hJob = std::move(motor);
    definirDiaActual();
    return true;
}

void TLL::definirDiaActual()
{
    // Today's date goes through `valorMotor` as type D and back, so it is stored exactly like a
    // date field.
    if (hJob)
        hJob->definir(QStringLiteral("Dia_Actual"), valorDesdeMotor(valorMotor(TValor(TReloj::hoy()), QStringLiteral("D"))));
}

void TLL::InitOptionDef()
{
    // The defaults are only recorded in `aOpciones_`; `Dia_Actual` is then defined again.
    SetOption(3, 1);
    SetOption(32, 1);
    SetOption(20, 1);
    SetOption(47, 1);
    SetOption(25, 100);
    SetOption(34, 1);
    SetOption(67, 0);
    definirDiaActual();
}

void TLL::reset()
{
    // A new engine over the same layout drops every defined name, so `Dia_Actual` is defined
    // again; without a layout the current engine stays.
    if (diseno_)
        hJob = std::make_unique<TMotorInforme>(diseno_);
    definirDiaActual();
}

QString TLL::nombreSet(const QString& cSet)
{
    QString c = cSet;
    // Any dot removes the last four characters: "clientes.dbf" gives "CLIENTES".
    if (c.contains(u'.'))
        c.chop(4);
    return c.toUpper();
}

QString TLL::nombreVariable(const QString& cSet, const QString& cCampo)
{
    // ("oMem_Ruptura", "FVTO1") gives "OMEM_RUPTURA.fvto1".
    return nombreSet(cSet) + u'.' + cCampo.toLower();
}

TValorMotor TLL::valorMotor(const TValor& v, const QString& cTipo)
{
    // The type comes from the first letter of `cTipo`, uppercased, or from the value itself when
    // `cTipo` is empty.
    const QChar t = cTipo.isEmpty() ? v.letra() : cTipo.at(0).toUpper();
    switch (t.unicode()) {
    case u'N': return {TIPO_NUMERICO, v.toDecimal().toSQL()};
    case u'D': {
        const QDate d = v.toFecha();
        // Dates travel as Julian day numbers; 2000-01-01 is sent as "2451545".
        return {TIPO_FECHA, d.isValid() ? QString::number(d.toJulianDay()) : kSinFecha};
    }
    case u'L': return {TIPO_LOGICO, v.toLogico() ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
    // Memo text is kept as is, with no trimming; null gives empty.
    case u'M': return {TIPO_TEXTO, v.esNulo() ? QString() : v.toTexto()};
    default: break;
    }
    // Byte values are read as Latin-1; text detected as RTF keeps its form and type, and other
    // text loses its trailing blanks, so "ABC   " becomes "ABC".
    const QString c = v.tipo() == TValor::Tipo::Bytes ? QString::fromLatin1(v.toBytes()) : (v.esNulo() ? QString() : v.toTexto());
    if (ESRTF(c))
        return {TIPO_RTF, c};
    return {TIPO_TEXTO, sinBlancosFinales(c)};
}

TValor TLL::valorDesdeMotor(const TValorMotor& v)
{
    switch (v.nTipo) {
    case TIPO_NUMERICO: return TValor(TDecimal::val(v.cValor));
    case TIPO_FECHA: {
        if (v.cValor == kSinFecha)
            return TValor(QDate());
        bool ok = false;
        const qint64 n = v.cValor.toLongLong(&ok);
        // Text that is neither the sentinel nor a number gives an invalid date.
        return TValor(ok ? QDate::fromJulianDay(n) : QDate());
    }
    case TIPO_LOGICO: return TValor(v.cValor == QLatin1String("TRUE"));
    case TIPO_RTF: return TValor::memo(v.cValor);
    default: break;
    }
    return TValor(v.cValor);
}

void TLL::SendRegistro(const QString& cSet, const QList<TCampoSQL>& aStruct, const QList<TValor>& aFila)
{
    // Without an engine, a shared static empty layout holds the names until `Create` copies them
    // over.
    if (!hJob) {
        // Names sent before the layout is read wait in an empty job.
        static const auto vacio = std::make_shared<const TDisenoInforme>();
        hJob = std::make_unique<TMotorInforme>(vacio);
    }
    // Remembered for `Print` and `PrintEnd`, which print the last set sent.
    cUltimoSet_ = nombreSet(cSet);
    // `value(i)` yields a default `TValor` when the row is shorter than the structure.
    for (int i = 0; i < aStruct.size(); ++i)
        hJob->definir(nombreVariable(cSet, aStruct.at(i).cNombre),
                      valorDesdeMotor(valorMotor(aFila.value(i), aStruct.at(i).cTipo)));
}

void TLL::SendRegistro(const TMarrayDataSet& oMem)
{
    QList<TCampoSQL> aStruct;
    QList<TValor> aFila;
    for (const TMdataSetField& f : oMem.aFields()) {
        aStruct.append(TCampoSQL{f.cName, f.cType, f.nLen, f.nDec, 0});
        // An empty data set at end sends blank values of each field's type and length, so the
        // layout's variables still exist.
        aFila.append(oMem.Eof() && oMem.RecCount() == 0 ? TValor::blanco(f.cType, f.nLen) : oMem.fieldGet(f.nIndex));
    }
    SendRegistro(oMem.cName(), aStruct, aFila);
}

int TLL::printCampos(const QString& cSet)
{
    if (!hJob || !hJob->empezado())
        return TMotorInforme::ERROR_SALIDA;
    // Lists print the set's fields as a line; labels print one label.
    int n = lList ? hJob->imprimirCampos(cSet) : hJob->imprimir(cSet);
    // Counted on every call; `informeJPG` reads zero as nothing printed.
    ++nLineasPrint;
    if (lWithBoxProgress)
        lCanceled = UpdateBoxProgress() || lCanceled;
    // Page full: the next page, and the same line again there.
    while (lList && n == PAGINA_LLENA) {
        // A full page ends the current one; if the next page starts OK the same line is printed
        // again, until the line fits or another result comes.
        n = hJob->imprimir();
        if (n == RESULTADO_OK)
            n = hJob->imprimirCampos(cSet);
    }
    if (lCanceled)
        n = CANCELADO;
    nResultPrint = n;
    return n;
}

int TLL::PrintRegistro(const QString& cSet, const QList<TCampoSQL>& aStruct, const QList<TValor>& aFila)
{
    SendRegistro(cSet, aStruct, aFila);
    // While designing, a record only defines names.
    if (lDisenando_)
        return RESULTADO_OK;
    return printCampos(nombreSet(cSet));
}

int TLL::PrintRegistro(const TMarrayDataSet& oMem)
{
    SendRegistro(oMem);
    if (lDisenando_)
        return RESULTADO_OK;
    return printCampos(nombreSet(oMem.cName()));
}

int TLL::Print()
{
    if (!hJob || !hJob->empezado())
        return TMotorInforme::ERROR_SALIDA;
    nResultPrint = hJob->imprimir(cUltimoSet_);
    return nResultPrint;
}

int TLL::Design()
{
    if (!hJob)
        return RESULTADO_OK;
    // Remains true until `NewJob`, so later `PrintRegistro` calls only define names.
    lDisenando_ = true;
    BACKENDINFORMES().disenar(cNameInforme, cTitle, *hJob);
    return RESULTADO_OK;
}

bool TLL::InitBoxProgress(bool lDialogoDestino, const QString& cTexto, int)
{
    // Needs both engine and layout, that is, a successful `Create`.
    if (!hJob || !diseno_) {
        nResultPrint = TMotorInforme::ERROR_SALIDA;
        return false;
    }
    TDestinoInforme d;
    d.cTitulo = cTitle;
    bool lSilencioso = false;
    // Precedence: destination dialog, then export, then preview, then printer.
    if (lDialogoDestino) {
        QString cFichero = UI().elegirFichero(cTexto, getPathTemp(), FILTRO_EXPORTAR, true);
        if (cFichero.isEmpty()) {
            nResultPrint = CANCELADO;
            return false;
        }
        const QString cExt = QFileInfo(cFichero).suffix().toLower();
        if (cExt == QLatin1String("png") || cExt == QLatin1String("bmp") || cExt == QLatin1String("jpg") ||
            cExt == QLatin1String("jpeg")) {
            d.tipo = TDestinoInforme::Tipo::Imagen;
            d.cFormato = cExt == QLatin1String("png") ? QStringLiteral("PNG")
                                                        : (cExt == QLatin1String("bmp") ? QStringLiteral("BMP") : QStringLiteral("JPEG"));
            d.nResolucion = 150;
        } else {
            d.tipo = TDestinoInforme::Tipo::Pdf;
            if (cExt != QLatin1String("pdf"))
                cFichero += QStringLiteral(".pdf");
        }
        d.cFichero = cFichero;
    } else if (oExport.isExportON()) {
        d.tipo = TDestinoInforme::Tipo::Imagen;
        d.cFichero = oExport.rutaFichero();
        d.cFormato = oExport.formato();
        d.nResolucion = oExport.resolucion();
        d.nCalidad = oExport.calidad();
        // A silent export also skips the first-label dialog and the progress box.
        lSilencioso = oExport.lSilencioso;
    } else if (lPreview) {
        d.tipo = TDestinoInforme::Tipo::Vista;
    } else {
        d.tipo = TDestinoInforme::Tipo::Impresora;
        d.cImpresora = cImpresora.isEmpty() ? IMPRESORAACTUAL() : cImpresora;
        // Copies apply only to lists, with at least 1; labels always print once.
        d.nCopias = lList ? qMax(1, nCopias) : 1;
        if (ESIMPRESORAPDF(d.cImpresora)) {
            // The built-in printer: a PDF file where the user says.
            QString cFichero = UI().elegirFichero(TITULO_IMPRIMIR_PDF, getPathTemp(), FILTRO_PDF, true);
            if (cFichero.isEmpty()) {
                nResultPrint = CANCELADO;
                return false;
            }
            if (QFileInfo(cFichero).suffix().toLower() != QLatin1String("pdf"))
                cFichero += QStringLiteral(".pdf");
            d.tipo = TDestinoInforme::Tipo::Pdf;
            d.cFichero = cFichero;
        }
    }

    int nPrimera = 0;
    // Asked only for labels with more than one per sheet.
    if (!lList && lAskIniEti && !lSilencioso && diseno_->etiquetasPorHoja() > 1) {
        QVariantMap datos{{QStringLiteral("filas"), diseno_->nFilas},
                          {QStringLiteral("columnas"), diseno_->nColumnas},
                          {QStringLiteral("titulo"), cTitle},
                          {QStringLiteral("posicion"), 1}};
        // Any answer other than 1 cancels the job.
        if (UI().dialogo(DIALOGO_PRIMERA_ETIQUETA, datos) != 1) {
            nResultPrint = CANCELADO;
            return false;
        }
        // The position is clamped to 1..labels per sheet and made zero-based: 5 with 4 per sheet
        // gives index 3.
        nPrimera = qBound(1, datos.value(QStringLiteral("posicion")).toInt(), diseno_->etiquetasPorHoja()) - 1;
    }

    QString cError;
    salida_ = BACKENDINFORMES().salida(d, &cError);
    if (!salida_) {
        MSGSTOP(cError, QStringLiteral("Error"));
        nResultPrint = TMotorInforme::ERROR_SALIDA;
        return false;
    }
    if (!lSilencioso) {
        caja_ = BACKENDINFORMES().progreso(cTitle);
        // The flag follows whether the backend supplied a box.
        lWithBoxProgress = caja_ != nullptr;
    }
    hJob->empezar(salida_.get(), BACKENDINFORMES().medidor(), nPrimera);
    return true;
}

bool TLL::UpdateBoxProgress()
{
    if (!caja_ || !hJob)
        return false;
    const QString c = cTitle + QStringLiteral("\r\n\r\n") + TEXTO_LINEA + PADL(QString::number(nLineasPrint), 6) +
                      TEXTO_PAGINA + PADL(QString::number(hJob->paginaActual()), 6);
    // A true answer from the box means its cancel button was pressed; the engine is told to
    // cancel.
    if (caja_->actualizar(c)) {
        hJob->cancelar();
        lCanceled = true;
    }
    return lCanceled;
}

int TLL::PrintEnd()
{
    if (!hJob || !hJob->empezado())
        return nResultPrint;
    // Cancelled jobs and label jobs skip the list closing.
    if (!lCanceled && lList) {
        // A page-full result left by the last record is resolved first, with the same
        // page-and-retry loop as `printCampos`.
        while (nResultPrint == PAGINA_LLENA) {
            nResultPrint = hJob->imprimir();
            if (nResultPrint == RESULTADO_OK)
                nResultPrint = hJob->imprimirCampos(cUltimoSet_);
        }
        int n = hJob->finCampos();
        // The closing of the fields may also overflow pages; a cancel from the box breaks the
        // loop.
        while (n == PAGINA_LLENA) {
            if (lWithBoxProgress && UpdateBoxProgress())
                break;
            n = hJob->imprimir();
            if (n == RESULTADO_OK)
                n = hJob->finCampos();
        }
        // The closing result replaces the line result only when that was OK and the loop did not
        // stop on a full page.
        if (nResultPrint == RESULTADO_OK && n != PAGINA_LLENA)
            nResultPrint = n;
    }
    // The progress box goes before the output ends: a preview opens there,
    // and it must neither stay under the box nor wait for its button.
    caja_.reset();
    lWithBoxProgress = false;
    // The engine is always ended here; its answer becomes the result only when nothing before
    // failed, and the output's error text is kept.
    const int nFin = hJob->terminar();
    if (salida_)
        cErrorSalida = salida_->cError();
    if (lCanceled)
        nResultPrint = CANCELADO;
    else if (nResultPrint == RESULTADO_OK)
        nResultPrint = nFin;
    return nResultPrint;
}

QByteArray TLL::informeJPG(const TMarrayDataSet& oMem, const QString& cInforme, const QString& cTitulo, bool lDisenar,
                           const TMarrayDataSet* oMem2)
{
    // List mode, a fresh job, then a silent JPEG export of Export.JPG at quality 100 and 200 dpi
    // into the temp folder.
    SetTypeList(true);
    NewJob();
    oExport.exportON();
    oExport.pictureQuality = QStringLiteral("100");
    oExport.filePath = getPathTemp();
    oExport.fileName = QStringLiteral("Export.JPG");
    oExport.setTypePicture(QStringLiteral("PICTURE_JPEG"));
    oExport.pictureResolution = QStringLiteral("200");
    oExport.pictureBitsPerPixel = QStringLiteral("24");
    oExport.exportSilenciosoON();
    // Sent before `Create`, which copies these names into the engine it builds.
    SendRegistro(oMem);
    if (oMem2)
        SendRegistro(*oMem2);
    InitOptionDef();
    NoSeparaFooter();
    lPreview = false;
    cNameInforme = cInforme;
    cTitle = cTitulo;
    if (!Create()) {
        EndJob();
        return QByteArray();
    }
    if (lDisenar) {
        Design();
        EndJob();
        return QByteArray();
    }
    if (!InitBoxProgress()) {
        EndJob();
        return QByteArray();
    }
    // A copy, so the caller's data set keeps its position.
    TMarrayDataSet datos = oMem;
    datos.gotop();
    nResultPrint = Print();
    // Records print until a result other than OK, the end or a cancel.
    while (nResultPrint == RESULTADO_OK && !datos.Eof() && !lCanceled) {
        PrintRegistro(datos);
        datos.skip();
    }
    PrintEnd();
    // Read before `EndJob` resets the job.
    const QString cFichero = oExport.rutaFichero();
    EndJob();
    // No line counted means nothing was printed: a message and empty bytes.
    if (nLineasPrint == 0) {
        MSGINFO(QStringLiteral("No existen datos a Mostrar!!"));
        return QByteArray();
    }
    // The backend keeps the upper half of the picture; the file is read, then deleted, and a
    // missing file yields empty bytes.
    BACKENDINFORMES().recortarMitadSuperior(cFichero);
    QFile f(cFichero);
    QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    QFile::remove(cFichero);
    return bytes;
}
