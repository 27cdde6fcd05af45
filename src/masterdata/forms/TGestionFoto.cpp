/*
 * Loads, shows and stores the photo and the rich text of a master record, and provides a retouch
 * dialog for pictures. TgestionFoto shows the "fotos" row keyed by the parent dataset's numfoto in
 * a label. loadFotoDisk shows a file and may open TFormRetocaFoto; SaveToSQL, run inside the
 * record's save, stores the picture as a JPEG fitted into 500x500, writes any new number back into
 * numfoto, and reset drops the pending state. TgestionRTF follows the same cycle with numtexto and
 * the rich-edit box. TFormRetocaFoto applies the button filters to a working copy and the slider
 * levels only on display and on accept.
 */
#include "masterdata/forms/TGestionFoto.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "masterdata/TFotosTextos.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TRtf.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTextDocument>

namespace {

const QString kNumfoto = QStringLiteral("numfoto");
const QString kNumtexto = QStringLiteral("numtexto");

// Never enlarges: a picture that already fits comes back as it is. Otherwise it shrinks to fit
// with its proportions kept, e.g. 2000x1000 into 500x500 gives 500x250.
QImage escalar(const QImage& o, int nAncho, int nAlto)
{
    if (o.width() <= nAncho && o.height() <= nAlto)
        return o;
    return o.scaled(nAncho, nAlto, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Encodes in memory at quality nCalidad. Returns an empty array when encoding fails, and callers
// treat that as nothing to store.
QByteArray jpeg(const QImage& o, int nCalidad)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    // JPEG has no alpha: a transparent picture goes on white.
    QImage x = o;
    if (x.hasAlphaChannel()) {
        QImage fondo(x.size(), QImage::Format_RGB32);
        fondo.fill(Qt::white);
        QPainter p(&fondo);
        p.drawImage(0, 0, x);
        p.end();
        x = fondo;
    }
    if (!x.save(&buf, "JPG", nCalidad))
        return {};
    return b;
}

// A null label is ignored and a null image clears it. Otherwise the image is scaled to the label's
// current size, so the label must already have its final size.
void mostrar(QLabel* l, const QImage& o)
{
    if (!l)
        return;
    if (o.isNull()) {
        l->clear();
        return;
    }
    l->setPixmap(QPixmap::fromImage(o.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Keeps a channel inside 0..255 after the filters' arithmetic, e.g. 300 becomes 255 and -12
// becomes 0.
int clamp255(int n)
{
    return n < 0 ? 0 : n > 255 ? 255 : n;
}

} // namespace

// A null image gives an empty array without any message. Otherwise the image is fitted and encoded
// at quality 90.
QByteArray RESIZEIMAGEN(const QImage& oImg, int nAncho, int nAlto)
{
    if (oImg.isNull())
        return {};
    return jpeg(escalar(oImg, nAncho, nAlto), 90);
}

QByteArray RESIZEIMGFROMDISK(const QString& cFichero, int nAncho, int nAlto)
{
    // The type check comes before any decoding, so a file of unknown type never reaches the
    // reader.
    if (TIPOIMAGEN(cFichero).isEmpty()) {
        MSGSTOP(MSG_TIPO_DESCONOCIDO + QStringLiteral("\r\n") + cFichero);
        return {};
    }
    QImageReader r(cFichero);
    // A huge picture is refused by the reader instead of filling the memory.
    r.setAllocationLimit(256);
    // Applies the orientation stored in the file, so photos taken sideways come out upright.
    r.setAutoTransform(true);
    // The size comes from the file header before decoding. When it exceeds the box, the reader
    // decodes directly at the reduced size, e.g. 4000x3000 into 500x500 decodes at 500x375. When
    // the size is unknown, the full picture is read and shrunk afterwards by RESIZEIMAGEN.
    const QSize s = r.size();
    if (s.isValid() && (s.width() > nAncho || s.height() > nAlto))
        r.setScaledSize(s.scaled(nAncho, nAlto, Qt::KeepAspectRatio));
    const QImage o = r.read();
    if (o.isNull()) {
        MSGSTOP(MSG_FORMATO_NO_VALIDO + cFichero);
        return {};
    }
    return RESIZEIMAGEN(o, nAncho, nAlto);
}

// ------------------------------------------------------------------ photo

TgestionFoto::TgestionFoto(QLabel* oImg_, TMySQLdataset* oSQLpadre_, TPGconnection* oCon_)
    : oImg(oImg_), oSQLpadre(oSQLpadre_), oCon(oCon_)
{
}

// Reads numfoto of the parent's current row; without a parent this is 0.
qint64 TgestionFoto::numero() const
{
    return oSQLpadre ? oSQLpadre->get(kNumfoto).toDecimal().toLongLong() : 0;
}

// A negative number means the record's own numfoto. Empty data or undecodable bytes leave the
// image null, so the label is cleared.
void TgestionFoto::locate(qint64 nNumero)
{
    if (nNumero < 0)
        nNumero = numero();
    const QByteArray b = LEEFOTOSQL(oCon, nNumero);
    QImage o;
    if (!b.isEmpty())
        o.loadFromData(b);
    mostrar(oImg, o);
}

void TgestionFoto::showBlank()
{
    mostrar(oImg, QImage());
}

qint64 TgestionFoto::nextNumeroFotoSQL()
{
    return SIGNUMFOTO(oCon);
}

// Returns false for a missing or undecodable file and leaves any earlier pending picture as it
// was. On success it remembers the path and name, drops an earlier retouch and marks the picture
// pending. The retouch dialog gets a copy fitted into 1600x1600; on cancel or a null result, the
// file itself is stored.
bool TgestionFoto::loadFotoDisk(const QString& cPathFile_, const QString& cFile_)
{
    if (!QFileInfo::exists(cPathFile_))
        return false;
    QImageReader r(cPathFile_);
    r.setAllocationLimit(256);
    r.setAutoTransform(true);
    const QImage o = r.read();
    if (o.isNull()) {
        MSGSTOP(MSG_FORMATO_NO_VALIDO + cPathFile_);
        return false;
    }
    cPathFile = cPathFile_;
    cFile = cFile_;
    oRetocada = QImage();
    lFotoLoaded = true;
    mostrar(oImg, o);
    if (lRetocar) {
        TFormRetocaFoto f(escalar(o, 1600, 1600), oImg ? oImg->window() : nullptr);
        if (f.Activate() == IDOK && !f.oResultado.isNull()) {
            oRetocada = f.oResultado;
            mostrar(oImg, oRetocada);
        }
    }
    return true;
}

// Returns true with nothing done when no picture is pending or there is no parent. A retouched
// picture takes precedence over the file.
bool TgestionFoto::SaveToSQL()
{
    if (!lFotoLoaded || !oSQLpadre)
        return true;
    const QByteArray b = oRetocada.isNull() ? RESIZEIMGFROMDISK(cPathFile, 500, 500) : RESIZEIMAGEN(oRetocada, 500, 500);
    // An encoding that failed drops the pending picture, and the record's save still goes on.
    if (b.isEmpty()) {
        reset();
        return true;
    }
    const qint64 n = GUARDAFOTOSQL(oCon, numero(), b, cFile);
    // On failure the pending state is kept, so a later save can try again.
    if (n <= 0)
        return false;
    // When the stored row's number differs from the field, e.g. the field held 0, the record takes
    // the new number.
    if (n != numero())
        oSQLpadre->set(kNumfoto, TValor(n));
    reset();
    return true;
}

bool TgestionFoto::delFoto(qint64 nNumero)
{
    return BORRAFOTOSQL(oCon, nNumero);
}

void TgestionFoto::reset()
{
    lFotoLoaded = false;
    oRetocada = QImage();
    cPathFile.clear();
    cFile.clear();
}

// -------------------------------------------------------------- rich text

TgestionRTF::TgestionRTF(TRichEdit* oRTF_, TMySQLdataset* oSQLpadre_, TPGconnection* oCon_)
    : oRTF(oRTF_), oSQLpadre(oSQLpadre_), oCon(oCon_)
{
}

qint64 TgestionRTF::numero() const
{
    // A number that is not one counts as 0.
    return oSQLpadre ? oSQLpadre->get(kNumtexto).toDecimal().toLongLong() : 0;
}

// A negative number means the record's own numtexto.
void TgestionRTF::locate(qint64 nNumero)
{
    if (nNumero < 0)
        nNumero = numero();
    if (oRTF)
        oRTF->setRtf(LEETEXTOSQL(oCon, nNumero));
}

void TgestionRTF::showBlank()
{
    if (oRTF)
        oRTF->setRtf(QByteArray());
}

qint64 TgestionRTF::nextNumeroTextoSQL()
{
    return SIGNUMTEXTO(oCon);
}

// Works only while the parent record is being edited. The dialog receives the box's RTF under
// "rtf" and returns the edited text under the same key; only OK loads it and marks the text
// pending.
bool TgestionRTF::openEditorRTF()
{
    if (!oSQLpadre || !oSQLpadre->lEdit || !oRTF)
        return false;
    QVariantMap d{{QStringLiteral("rtf"), oRTF->rtf()}};
    if (UI().dialogo(DLG_RTF, d) != IDOK)
        return false;
    loadTexFromEditor(d.value(QStringLiteral("rtf")).toByteArray());
    return true;
}

void TgestionRTF::loadTexFromEditor(const QByteArray& cRtf)
{
    if (oRTF)
        oRTF->setRtf(cRtf);
    lTextoLoaded = true;
}

QString TgestionRTF::rtfAHtml(const QByteArray& cRtf)
{
    QTextDocument d;
    RTFADOCUMENTO(cRtf, &d);
    return d.toHtml();
}

// Stores whatever the box holds at save time, with its HTML copy. The number write-back and the
// handling of failure follow the photo's SaveToSQL.
bool TgestionRTF::SaveToSQL()
{
    if (!lTextoLoaded || !oSQLpadre || !oRTF)
        return true;
    const QByteArray cRtf = oRTF->rtf();
    const qint64 n = GUARDATEXTOSQL(oCon, numero(), cRtf, rtfAHtml(cRtf));
    if (n <= 0)
        return false;
    if (n != numero())
        oSQLpadre->set(kNumtexto, TValor(n));
    reset();
    return true;
}

bool TgestionRTF::delTexto(qint64 nNumero)
{
    return BORRATEXTOSQL(oCon, nNumero);
}

// --------------------------------------------------------------- retouch

TFormRetocaFoto::TFormRetocaFoto(const QImage& oImg, QWidget* oPadre)
    : TForm(oPadre, TIT_RETOCA_FOTO, 760, 560), oOriginal(oImg.convertToFormat(QImage::Format_RGB32)),
      oFiltrada(oOriginal)
{
    // The original is converted to RGB32, so every pixel is one QRgb, and the filter loops can
    // read each scan line as a QRgb array.
    oVista = Colocar(new QLabel, 10, 10, 560, 540);
    oVista->setAlignment(Qt::AlignCenter);
    // Each bar runs from -100 to 100 and starts at 0. Any move redraws the preview.
    auto barra = [this](const QString& cTitulo, int y) {
        Colocar(new QLabel(cTitulo), 584, y, 160, 22);
        auto* s = Colocar(new QSlider(Qt::Horizontal), 584, y + 22, 160, 26);
        s->setRange(-100, 100);
        s->setValue(0);
        connect(s, &QSlider::valueChanged, this, [this] { refrescar(); });
        return s;
    };
    oBrillo = barra(QStringLiteral("Brillo"), 10);
    oContraste = barra(QStringLiteral("Contraste"), 64);
    int y = 130;
    // Each button calls its member function through a pointer. The init-capture f = f copies the
    // binding, since lambdas cannot capture structured bindings before C++20.
    for (auto [cTexto, f] : {std::pair{QStringLiteral("&Negativo"), &TFormRetocaFoto::negativo},
                             std::pair{QStringLiteral("&Sepia"), &TFormRetocaFoto::sepia},
                             std::pair{QStringLiteral("&B/N"), &TFormRetocaFoto::blancoNegro},
                             std::pair{QStringLiteral("&RGB to BGR"), &TFormRetocaFoto::rgbABgr},
                             std::pair{QStringLiteral("&Polaroid"), &TFormRetocaFoto::polaroid},
                             std::pair{QStringLiteral("Deshacer"), &TFormRetocaFoto::deshacer}}) {
        auto* b = Colocar(new QPushButton(cTexto), 584, y, 160, 32);
        connect(b, &QPushButton::clicked, this, [this, f = f] { (this->*f)(); });
        y += 40;
    }
    BotonAceptar(584, 474, 160, 32);
    BotonCancelar(584, 514, 160, 32);
    refrescar();
}

// A slider value maps to a factor from 0 to 2. Each channel is multiplied by the brightness
// factor, then stretched around 128 by the contrast factor. For example, channel 100 with
// brightness 50 and contrast 0 gives 150; with brightness 0 and contrast 50 it gives
// (100-128)*1.5+128 = 86. With both sliders at 0, the filtered copy comes back untouched.
QImage TFormRetocaFoto::imagen() const
{
    const double b = 1 + oBrillo->value() / 100.0;
    const double c = 1 + oContraste->value() / 100.0;
    QImage o = oFiltrada;
    if (oBrillo->value() == 0 && oContraste->value() == 0)
        return o;
    for (int y = 0; y < o.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(o.scanLine(y));
        for (int x = 0; x < o.width(); ++x) {
            auto f = [&](int v) { return clamp255(int(((v * b) - 128) * c + 128)); };
            p[x] = qRgb(f(qRed(p[x])), f(qGreen(p[x])), f(qBlue(p[x])));
        }
    }
    return o;
}

void TFormRetocaFoto::refrescar()
{
    mostrar(oVista, imagen());
}

// Filters change oFiltrada cumulatively, so pressing Negativo twice restores the colours.
void TFormRetocaFoto::negativo()
{
    oFiltrada.invertPixels();
    refrescar();
}

void TFormRetocaFoto::blancoNegro()
{
    // Converting back to RGB32 keeps the format that the pixel loops rely on.
    oFiltrada = oFiltrada.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
    refrescar();
}

void TFormRetocaFoto::sepia()
{
    // The red and green weights add up to more than 1, so bright pixels overflow before clamping,
    // e.g. white gives red 344, which is stored as 255.
    for (int y = 0; y < oFiltrada.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(oFiltrada.scanLine(y));
        for (int x = 0; x < oFiltrada.width(); ++x) {
            const int r = qRed(p[x]), g = qGreen(p[x]), b = qBlue(p[x]);
            p[x] = qRgb(clamp255(int(r * 0.393 + g * 0.769 + b * 0.189)), clamp255(int(r * 0.349 + g * 0.686 + b * 0.168)),
                        clamp255(int(r * 0.272 + g * 0.534 + b * 0.131)));
        }
    }
    refrescar();
}

void TFormRetocaFoto::rgbABgr()
{
    oFiltrada = oFiltrada.rgbSwapped();
    refrescar();
}

void TFormRetocaFoto::polaroid()
{
    // Warm, faded colours.
    for (int y = 0; y < oFiltrada.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(oFiltrada.scanLine(y));
        // Lifts the dark tones and cools blue, e.g. black becomes (30,20,10) and white becomes
        // (255,236,201).
        for (int x = 0; x < oFiltrada.width(); ++x)
            p[x] = qRgb(clamp255(int(qRed(p[x]) * 0.9 + 30)), clamp255(int(qGreen(p[x]) * 0.85 + 20)),
                        clamp255(int(qBlue(p[x]) * 0.75 + 10)));
    }
    refrescar();
}

void TFormRetocaFoto::deshacer()
{
    // Returns to the picture as opened. Moving a slider back to 0 redraws, and the last call
    // covers the case where both were already at 0.
    oFiltrada = oOriginal;
    oBrillo->setValue(0);
    oContraste->setValue(0);
    refrescar();
}

void TFormRetocaFoto::accept()
{
    // The result is exactly what the preview shows: the filters plus the slider levels.
    oResultado = imagen();
    TForm::accept();
}
