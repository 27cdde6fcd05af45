/*
 * Draws and edits publicity projects on a canvas widget. TLienzoPubli paints the project's
 * background and passes touches on the background to its TMantPubli, which builds the element
 * widgets on it. Loading reads a project file into a data set, builds one widget per row in NORDEN
 * order, shifts the widgets to the canvas top and scales them with oGeo for the monitor. Saving
 * undoes that scaling, writes every row through a QSaveFile and, in user mode, copies the file to
 * the display folder. Engine, canvas and elements point at one another, and the engine's
 * destructor clears those links.
 */
#include "publicity/forms/TMantPubli.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "publicity/forms/TPubliFiguras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <algorithm>
#include <cmath>

// ------------------------------------------------------------------- canvas

TLienzoPubli::TLienzoPubli(QWidget* oPadre) : QWidget(oPadre) {}

// With no engine, only white is painted.
void TLienzoPubli::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!oMant)
        return;
    // The background covers the window below the canvas top: a project made
    // on a narrower monitor keeps its stored canvas size, and the display
    // must not show a white margin beside it.
    const QRectF r(0, oMant->nTop, width(), std::max(0.0, height() - oMant->nTop));
    const QColor c1 = COLORPUBLI(oMant->nColor1);
    const QColor c2 = COLORPUBLI(oMant->nColor2);
    // Any other nDegradado (construir stores only 0, 1 or 2) fills the area with the first colour
    // alone.
    if (oMant->nDegradado == 1 || oMant->nDegradado == 2) {
        // Horizontal: the colour changes from left to right; vertical: from top to bottom.
        QLinearGradient g(r.topLeft(), oMant->nDegradado == 1 ? r.topRight() : r.bottomLeft());
        g.setColorAt(0, c1);
        g.setColorAt(1, c2);
        p.fillRect(r, g);
    } else {
        p.fillRect(r, c1);
    }
}

void TLienzoPubli::mousePressEvent(QMouseEvent* e)
{
    // In the edit modes a press on the background clears the selection; the show modes ignore it.
    if (oMant && !oMant->lModoShow && e->button() == Qt::LeftButton)
        oMant->oParentClick();
    QWidget::mousePressEvent(e);
}

void TLienzoPubli::mouseReleaseEvent(QMouseEvent* e)
{
    // A drag that ends over the background ends the drag of the selected element.
    if (oMant && oMant->lArrastrando() && oMant->oCtrlSelected)
        oMant->finArrastre(oMant->oCtrlSelected);
    QWidget::mouseReleaseEvent(e);
}

// ------------------------------------------------------------------- engine

TMantPubli::TMantPubli(TLienzoPubli* w, const QString& cBase) : oWnd(w), oProyecto(cBase), oMemDataControls(MEMPUBLI())
{
    // This back-link is how paintEvent and the mouse handlers reach this engine.
    if (oWnd)
        oWnd->oMant = this;
    const QDateTime t = TReloj::ahora();
    // The default name is the date as yyyyMMdd followed by the time as HHmmss; a background row's
    // CCAPTION replaces it.
    cName = QStringLiteral("Nuevo Proyecto publicidad ") + t.toString(QStringLiteral("yyyyMMdd")) +
            t.toString(QStringLiteral("HHmmss"));
}

TMantPubli::~TMantPubli()
{
    // The elements are not deleted here; their oMant is cleared so none keeps a pointer to this
    // engine.
    for (TPubliElemento* o : std::as_const(aControles))
        if (o)
            o->oMant = nullptr;
    // The canvas link is cleared only if it still points at this engine.
    if (oWnd && oWnd->oMant == this)
        oWnd->oMant = nullptr;
}

void TMantPubli::create()
{
    // User mode sizes the window for the edit target and loads cFileUsuario. Show mode moves the
    // window down by oGeo.nHeightVisor, so setResolucionShow must run before create(), as the
    // viewer does.
    oProyecto.create();
    if (lModoUsuario) {
        setResolucion();
        loadProyectoMemToPant();
    } else if (lModoShow && oWnd) {
        oWnd->window()->move(0, int(std::lround(oGeo.nHeightVisor)));
    }
}

namespace {

QScreen* pantallaPubli(int n)
{
    // Returns null with no screens, monitor n when it exists, and otherwise the second monitor if
    // there are two or more; e.g. n = 5 with two screens gives screens[1].
    const QList<QScreen*> a = QGuiApplication::screens();
    if (a.isEmpty())
        return nullptr;
    if (n >= 0 && n < a.size())
        return a.at(n);
    return a.size() >= 2 ? a.at(1) : a.at(0);
}

void tamanoVentanaPubli(TLienzoPubli* w, int nAncho, int nAlto)
{
    if (!w)
        return;
    // A child canvas is first made at least as large as the window's new size, the window is
    // resized, and then the canvas gets the exact size; a canvas that is itself the window is only
    // resized.
    if (w->window() != w)
        w->setGeometry(0, 0, std::max(nAncho, w->width()), std::max(nAlto, w->height()));
    w->window()->resize(nAncho, nAlto);
    if (w->window() != w)
        w->setGeometry(0, 0, nAncho, nAlto);
}

} // namespace

void TMantPubli::setResolucionShow(const QSize& oTarget, int nMonitor)
{
    QScreen* s = pantallaPubli(nMonitor);
    // With no screen, the target's own width stands for the monitor width.
    oGeo = GEOMETRIAPUBLI(oTarget, s ? s->geometry().width() : oTarget.width());
    nLeft = 0;
    nTop = 0;
    nWidth = oGeo.nWidthLienzo;
    nHeight = oGeo.nHeightLienzo;
    if (oWnd) {
        // Show mode has no header: the window goes to 0,0 and the canvas starts at the top.
        oWnd->window()->move(0, 0);
        tamanoVentanaPubli(oWnd, int(std::ceil(nWidth)), int(std::ceil(nHeight)));
    }
}

void TMantPubli::setResolucion()
{
    const QList<QScreen*> a = QGuiApplication::screens();
    // The edit target comes from the number of screens and the second monitor's height; the
    // monitor is the first screen, or 1024x768 when there is none.
    cResolucionTarget = TARGETEDICIONPUBLI(int(a.size()), a.size() >= 2 ? a.at(1)->geometry().height() : 0);
    const QSize oMonitor = a.isEmpty() ? QSize(1024, 768) : a.at(0)->geometry().size();
    cResolucionMonitor = QStringLiteral("%1x%2").arg(oMonitor.width()).arg(oMonitor.height());
    oGeo = GEOMETRIAPUBLI(TAMANOPUBLI(cResolucionTarget), oMonitor.width());
    nLeft = 0;
    nTop = nAltoCabecera;
    nWidth = oGeo.nWidthLienzo;
    // The canvas height includes the header, so the canvas is nTop (66 in the editor) taller than
    // the scaled design.
    nHeight = oGeo.nHeightLienzo + nTop;
    if (oWnd)
        tamanoVentanaPubli(oWnd, int(std::ceil(nWidth)), int(std::ceil(nHeight)));
}

// ------------------------------------------------------------- load and save

void TMantPubli::borrarControles()
{
    // The selection and drag pointers are cleared before the elements are deleted, so none of them
    // points at a deleted element.
    oCtrlSelected = nullptr;
    oCtrlPrevSelected = nullptr;
    oArrastrado_ = nullptr;
    for (TPubliElemento* o : std::as_const(aControles))
        delete o;
    aControles.clear();
    aTextos.clear();
    aImages.clear();
    aFiguras.clear();
}

void TMantPubli::resetForm()
{
    borrarControles();
    // Both colours and the plain fill go back to their defaults, and the canvas is repainted.
    nColor1 = 16777215;
    nColor2 = 16777215;
    nDegradado = 0;
    if (oWnd)
        oWnd->update();
}

bool TMantPubli::cargar(const QString& cFichero, bool lVaciar)
{
    // The file is read into a fresh data set; an empty name or a failed read returns false before
    // the form is touched, so the elements shown stay.
    TMarrayDataSet oMem = MEMPUBLI();
    if (cFichero.isEmpty() || !LEERPROYECTOPUBLI(cFichero, oMem))
        return false;
    // The editor clears here; loadPubliToForm does not, and its callers (the preview and the
    // viewer) call resetForm first.
    if (lVaciar)
        resetForm();
    // The shift stays 0 until the background row sets it. In files written by
    // saveProyectoPantToMem the background has NORDEN 0 and sorts first, so its shift applies to
    // every element.
    loadDesplazaNtop = 0;
    oMemDataControls = oMem;
    addControlFromMem(oMemDataControls);
    recalcDimensionesControles();
    return true;
}

bool TMantPubli::loadPubliToForm(const QString& cFichero)
{
    if (!cargar(cFichero, false))
        return false;
    if (oWnd)
        oWnd->update();
    return true;
}

QString TMantPubli::loadUsuario(const QString& cFichero)
{
    // An invalid name gives a message and an empty path, which cargar then rejects.
    if (!ESFICHEROPUBLI(cFichero)) {
        MSGSTOP(MSG_NO_VALIDO, TITULO_NO_VALIDO);
        return QString();
    }
    // The file's own name, whatever the case of its extension.
    const QString cNombre = QFileInfo(cFichero).fileName();
    // The last six characters are passed as the extension and the rest as the name, keeping the
    // case they have on disk.
    oProyecto.setFilesName(cNombre.chopped(6), cNombre.right(6));
    if (oWnd)
        oWnd->window()->setWindowTitle(oProyecto.getNameFilePubli());
    // lDirVisor reads the project from the display folder instead of the projects folder.
    const QString cCarpeta = lDirVisor ? oProyecto.getDirVisor() : oProyecto.getDirProyectos();
    return QDir(cCarpeta).filePath(oProyecto.getNameFilePubli());
}

void TMantPubli::loadProyectoMemToPant()
{
    lCargado_ = cargar(loadUsuario(cFileUsuario), true);
    if (!lCargado_)
        return;
    // The combo index is the position of nDegradado in aGradiente, or 0 when it is not there.
    if (bGradiente)
        bGradiente(std::max(0, int(aGradiente.indexOf(nDegradado))));
    if (oWnd)
        oWnd->update();
}

void TMantPubli::addControlFromMem(TMarrayDataSet& oMem)
{
    oMem.Sort(QStringLiteral("NORDEN"));
    oMem.gotop();
    for (int n = 1; n <= oMem.RecCount(); ++n) {
        oMem.goTo(n);
        construir(oMem);
    }
}

namespace {

QString textoFilaPubli(const TMarrayDataSet& m, const char* c)
{
    return m.get(QString::fromLatin1(c)).toString();
}

qint64 numeroFilaPubli(const TMarrayDataSet& m, const char* c)
{
    return m.get(QString::fromLatin1(c)).toDecimal().toLongLong();
}

// The stored rectangle moved down by the load's shift; nothing when the
// text is not four numbers.
std::optional<QRect> rectFila(const TMarrayDataSet& m, double d)
{
    // Nothing is set when CPOSICION does not parse, and the widget keeps its default geometry.
    const std::optional<QRectF> r = RECTPUBLI(textoFilaPubli(m, "CPOSICION"));
    if (!r)
        return std::nullopt;
    // Each side is rounded after the shift: e.g. top 10.4 with shift 55.6 gives 66.
    return QRect(qRound(r->left()), qRound(r->top() + d), qRound(r->width()), qRound(r->height()));
}

} // namespace

void TMantPubli::construir(TMarrayDataSet& m)
{
    const QString cTipo = textoFilaPubli(m, "CTIPO").trimmed().toUpper();
    const double d = loadDesplazaNtop;
    if (cTipo == PUBLI_FONDO) {
        cName = textoFilaPubli(m, "CCAPTION");
        if (oWnd)
            oWnd->window()->setWindowTitle(oProyecto.getNameFile());
        nColor1 = numeroFilaPubli(m, "NCOLOR1");
        nColor2 = numeroFilaPubli(m, "NCOLOR2");
        // Any value but none or horizontal is the vertical gradient.
        const int nGradiente = int(numeroFilaPubli(m, "NDEGRADADO"));
        // e.g. a stored 5 becomes 2.
        nDegradado = nGradiente == 0 || nGradiente == 1 ? nGradiente : 2;
        if (const std::optional<QRectF> r = RECTPUBLI(textoFilaPubli(m, "CNOMBREIMAGEN"))) {
            // The stored canvas rectangle sets the shift to nTop minus its top: stored top 0 with
            // nTop 66 gives 66, so an element saved at y 100 loads at 166.
            loadDesplazaNtop = nTop - r->top();
            nLeft = r->left();
            nWidth = r->width();
            nHeight = r->height();
        }
        return;
    }
    // Without a canvas, only the background values are read.
    if (!oWnd)
        return;
    if (cTipo == PUBLI_TEXTO) {
        auto* o = new TPubliTexto(oWnd);
        if (const auto r = rectFila(m, d))
            o->setGeometry(*r);
        const QString cFuente = textoFilaPubli(m, "CFONT");
        if (!cFuente.trimmed().isEmpty())
            o->oFuente = TPubliFuente::deTexto(cFuente);
        // nPuntos starts at the stored font size; recalcDimensionesControles scales it.
        o->nPuntos = o->oFuente.nPuntos;
        o->nColorTexto = numeroFilaPubli(m, "NCOLORTEXTO");
        o->nColorFondo = numeroFilaPubli(m, "NCOLORFONDO");
        o->lTransparent = m.get(QStringLiteral("LTRANSPARENT")).toLogico();
        o->setCaption(textoFilaPubli(m, "CCAPTION"));
        aTextos << o;
        addCtrl(o);
    } else if (cTipo == PUBLI_IMAGEN) {
        auto* o = new TPubliImagen(oWnd);
        o->setBytes(m.get(QStringLiteral("CIMAGEN")).toBytes());
        o->cNombreImagen = textoFilaPubli(m, "CNOMBREIMAGEN");
        if (const auto r = rectFila(m, d))
            o->setGeometry(*r);
        o->adJustImagen();
        aImages << o;
        addCtrl(o);
    } else if (cTipo == PUBLI_FIGURA) {
        auto* o = new TPubliFiguras(oWnd);
        if (const auto r = rectFila(m, d))
            o->setGeometry(*r);
        bool ok = false;
        // CLIBRE1's first comma-separated field, bounded to 0..100000, or 0 when it is not a
        // number.
        const int nRound = textoFilaPubli(m, "CLIBRE1").split(u',').value(0).trimmed().toInt(&ok);
        o->nRound = ok ? qBound(0, nRound, 100000) : 0;
        o->cCaption = textoFilaPubli(m, "CCAPTION");
        o->nColorBorde = numeroFilaPubli(m, "NCOLORTEXTO");
        o->nColorFondo = numeroFilaPubli(m, "NCOLORFONDO");
        // The figure type and border width are kept in the colour columns NCOLOR1 and NCOLOR2;
        // saveProyectoPantToMem writes them back there.
        o->nTipoFigura = int(std::clamp<qint64>(numeroFilaPubli(m, "NCOLOR1"), 0, 100));
        o->nBorde = int(std::clamp<qint64>(numeroFilaPubli(m, "NCOLOR2"), 0, 1000));
        aFiguras << o;
        addCtrl(o);
    }
}

void TMantPubli::addCtrl(TPubliElemento* o)
{
    // nOrden comes from numSigOrder, not from the row's NORDEN.
    o->nOrden = numSigOrder();
    aControles << o;
    // Each new element goes behind those already there: 1 is the front-most.
    o->lower();
    // Elements in the show modes get no link to the engine.
    if (!lModoShow)
        o->oMant = this;
    o->show();
}

void TMantPubli::recalcDimensionesControles()
{
    const double r = oGeo.r;
    // At ratio 1 the stored geometry is used as it is.
    if (r == 1)
        return;
    for (TPubliImagen* o : std::as_const(aImages))
        o->setGeometry(oGeo.escala(o->geometry(), nTop));
    for (TPubliFiguras* o : std::as_const(aFiguras))
        o->setGeometry(oGeo.escala(o->geometry(), nTop));
    for (TPubliTexto* o : std::as_const(aTextos)) {
        // Texts are scaled through their font size and then refitted, and only the position is
        // taken from the scaled rectangle: e.g. r 0.8 turns 20 points into 16.
        o->nPuntos = o->oFuente.nPuntos * r;
        o->ajustarTamano();
        const QRect g = oGeo.escala(o->geometry(), nTop);
        o->move(g.topLeft());
    }
}

bool TMantPubli::saveProyectoPantToMem()
{
    // Always written to the projects folder, even when the project was read from the display
    // folder.
    const QString cFichero = QDir(oProyecto.getDirProyectos()).filePath(oProyecto.getNameFilePubli());
    // In user mode nothing is written after a failed load.
    if (lModoUsuario && !lCargado_) {
        MSGSTOP(MSG_NO_LEIDO + cFichero, TITULO_ATENCION);
        return false;
    }
    TMarrayDataSet m = MEMPUBLI();
    auto fila = [&m](int nOrden, const QString& cTipo) {
        m.append();
        m.set(QStringLiteral("NORDEN"), nOrden);
        m.set(QStringLiteral("CTIPO"), cTipo);
    };
    // The background row, NORDEN 0, holds the name, the colours, the gradient and the canvas
    // rectangle in CNOMBREIMAGEN; the elements keep their nOrden.
    fila(0, PUBLI_FONDO);
    m.set(QStringLiteral("CCAPTION"), cName);
    m.set(QStringLiteral("NCOLOR1"), static_cast<long long>(nColor1));
    m.set(QStringLiteral("NCOLOR2"), static_cast<long long>(nColor2));
    m.set(QStringLiteral("NDEGRADADO"), nDegradado);
    m.set(QStringLiteral("CNOMBREIMAGEN"), TEXTORECTPUBLI(rectLienzo()));
    for (TPubliImagen* o : std::as_const(aImages)) {
        fila(o->nOrden, PUBLI_IMAGEN);
        // desescala undoes the load scaling, so the file keeps design coordinates.
        m.set(QStringLiteral("CPOSICION"), TEXTORECTPUBLI(oGeo.desescala(o->geometry(), nTop)));
        m.set(QStringLiteral("CNOMBREIMAGEN"), o->cNombreImagen);
        m.set(QStringLiteral("CIMAGEN"), o->cImagen);
    }
    for (TPubliTexto* o : std::as_const(aTextos)) {
        fila(o->nOrden, PUBLI_TEXTO);
        m.set(QStringLiteral("CCAPTION"), o->cCaption);
        m.set(QStringLiteral("CPOSICION"), TEXTORECTPUBLI(oGeo.desescala(o->geometry(), nTop)));
        m.set(QStringLiteral("CFONT"), o->oFuente.toTexto());
        m.set(QStringLiteral("NCOLORTEXTO"), static_cast<long long>(o->nColorTexto));
        m.set(QStringLiteral("NCOLORFONDO"), static_cast<long long>(o->nColorFondo));
        m.set(QStringLiteral("LTRANSPARENT"), o->lTransparent);
    }
    for (TPubliFiguras* o : std::as_const(aFiguras)) {
        fila(o->nOrden, PUBLI_FIGURA);
        m.set(QStringLiteral("CPOSICION"), TEXTORECTPUBLI(oGeo.desescala(o->geometry(), nTop)));
        m.set(QStringLiteral("NCOLORTEXTO"), static_cast<long long>(o->nColorBorde));
        m.set(QStringLiteral("NCOLORFONDO"), static_cast<long long>(o->nColorFondo));
        m.set(QStringLiteral("NCOLOR1"), o->nTipoFigura);
        m.set(QStringLiteral("NCOLOR2"), o->nBorde);
        m.set(QStringLiteral("CLIBRE1"), QString::number(o->nRound));
    }
    // The in-memory copy is replaced before the write, whether or not the write succeeds.
    oMemDataControls = m;

    WAITON(MSG_EXPORTANDO);
    QSaveFile f(cFichero);
    // QSaveFile writes a temporary file that commit() puts in place, so a failed save leaves the
    // old file.
    bool lOk = f.open(QIODevice::WriteOnly) && m.saveToDevice(f) && f.commit();
    WAITOFF();
    if (!lOk) {
        MSGSTOP(MSG_NO_GRABADO + cFichero, TITULO_ATENCION);
        return false;
    }
    if (lModoUsuario) {
        // The edited project goes to the display as it is.
        const QString cVisor = QDir(oProyecto.getDirVisor()).filePath(oProyecto.getNameFilePubli());
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(cVisor);
        if (!QFile::copy(cFichero, cVisor)) {
            MSGSTOP(MSG_NO_GRABADO + cVisor, TITULO_ATENCION);
            return false;
        }
        // The owner's callback is preferred; without one, the canvas window is closed.
        if (bCerrar)
            bCerrar();
        else if (oWnd)
            oWnd->window()->close();
    }
    return true;
}

// ------------------------------------------------------------------ editing

void TMantPubli::oCtrlClick(TPubliElemento* o)
{
    if (!o)
        return;
    // The element selected before is repainted so that its selected look goes.
    TPubliElemento* oAntes = oCtrlPrevSelected;
    oCtrlSelected = o;
    oCtrlPrevSelected = o;
    if (oAntes && oAntes != o)
        oAntes->update();
    if (bSeleccion)
        bSeleccion(o->nombreTipo() + QStringLiteral("  Z-Order: ") + QString::number(o->nOrden));
    o->update();
}

void TMantPubli::oParentClick()
{
    TPubliElemento* oAntes = oCtrlPrevSelected;
    oCtrlSelected = nullptr;
    oCtrlPrevSelected = nullptr;
    if (oAntes)
        oAntes->update();
    if (bSeleccion)
        bSeleccion(SIN_SELECCION);
}

void TMantPubli::inicioArrastre(TPubliElemento* o, const QPoint& oCursor)
{
    oArrastrado_ = o;
    desplazaDragDrop = oCursor;
}

void TMantPubli::arrastrar(TPubliElemento* o, const QPoint& oCursor)
{
    // Only the element whose drag was started moves.
    if (!o || o != oArrastrado_)
        return;
    // ARRASTREPUBLI bounds the move by the canvas width and by nTop and nHeight. The origin
    // follows the cursor only when lMueve is set; otherwise the next step is still measured from
    // the old origin.
    const TPasoArrastre p = ARRASTREPUBLI(o->geometry(), oCursor - desplazaDragDrop, oGeo.nWidthLienzo, nTop, nHeight);
    o->move(p.oPos);
    if (p.lMueve)
        desplazaDragDrop = oCursor;
}

void TMantPubli::finArrastre(TPubliElemento* o)
{
    // The drag state is cleared even when o is null.
    desplazaDragDrop = QPoint(0, 0);
    oArrastrado_ = nullptr;
    if (!o)
        return;
    o->update();
    oCtrlClick(o);
}

void TMantPubli::modiTextoTactil(const std::function<bool(QList<QStringList>&)>& bDialogo)
{
    auto* o = qobject_cast<TPubliTexto*>(oCtrlSelected.data());
    if (!o || !bDialogo)
        return;
    // One pair {old, new}, both starting as the current caption.
    QList<QStringList> aPares{{o->cCaption, o->cCaption}};
    if (bDialogo(aPares) && !aPares.isEmpty() && aPares.first().size() == 2) {
        const QString cNuevo = aPares.first().at(1).trimmed();
        // The caption changes only when the new text, trimmed, differs from the old one, trimmed;
        // the trimmed text is what is stored.
        if (aPares.first().at(0).trimmed() != cNuevo)
            o->setCaption(cNuevo);
    }
    o->update();
}
