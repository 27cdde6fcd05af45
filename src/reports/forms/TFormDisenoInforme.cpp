/*
 * Renders a layout's first page as a picture and hosts an editor that redraws it shortly after
 * each change. vistaPrevia parses the text, runs a TMotorInforme over the sample values into an
 * output that keeps only the first page, and paints that page with TPintorInforme. The form feeds
 * it the editor text 400 ms after typing stops and shows the picture or the error. grabar parses
 * the text again before writing, so text that does not parse is not written.
 */
#include "reports/forms/TFormDisenoInforme.h"

#include "base/TInterfaz.h"
#include "reports/TMotorInforme.h"
#include "reports/forms/TPintorInforme.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Keeps the first page and drops the rest.
class TPrimeraPagina : public TSalidaPaginas {
public:
    // Returning true for every page lets the engine go on to the end; only the first page is kept.
    bool pagina(const TPaginaInforme& p) override
    {
        if (!lHay) {
            primera = p;
            lHay = true;
        }
        return true;
    }
    bool terminar(bool) override { return true; }
    TPaginaInforme primera;
    bool lHay = false;
};

} // namespace

QImage TFormDisenoInforme::vistaPrevia(const QString& cTexto, const QHash<QString, TValor>& aValores, double nDpi,
                                       QString* cError, QStringList* aAvisos)
{
    // The text goes back to bytes with the same leading mark grabar writes, so leer gets the
    // file's own form.
    static const QByteArray kBom("\xEF\xBB\xBF", 3);
    auto d = TDisenoInforme::leer(kBom + cTexto.toUtf8(), cError);
    if (!d)
        return QImage();
    // The engine shares the layout, so it is moved out of d into a shared pointer to const.
    auto diseno = std::make_shared<const TDisenoInforme>(std::move(*d));
    TMotorInforme motor(diseno);
    for (auto it = aValores.constBegin(); it != aValores.constEnd(); ++it)
        motor.definir(it.key(), it.value());
    TPrimeraPagina salida;
    TMedidorQt medidor;
    motor.empezar(&salida, &medidor);
    // One record of the report data: a label, or the first page with one line.
    motor.imprimir();
    if (!diseno->lEtiqueta) {
        motor.imprimirCampos();
        motor.finCampos();
    }
    motor.terminar();
    if (aAvisos)
        *aAvisos = motor.aErrores();
    // With no page there is nothing to draw, so this is reported as an error even though the text
    // parsed.
    if (!salida.lHay) {
        if (cError)
            *cError = QStringLiteral("El diseño no imprime nada con estos datos");
        return QImage();
    }
    const TPaginaInforme& p = salida.primera;
    // Each side is at least 1 pixel, so even a zero-sized page gives a non-null image; a null
    // image is what callers read as failure.
    QImage img(qMax(1, qRound(MMADOTS(p.tamano.width(), nDpi))), qMax(1, qRound(MMADOTS(p.tamano.height(), nDpi))),
               QImage::Format_RGB888);
    img.fill(Qt::white);
    // Dots per metre for the image metadata: at 96 dpi, 96 / 0.0254 ≈ 3779.5, rounded to 3780.
    const int nDpm = qRound(nDpi / 0.0254);
    img.setDotsPerMeterX(nDpm);
    img.setDotsPerMeterY(nDpm);
    QPainter pintor(&img);
    TPintorInforme().pintar(pintor, p, nDpi);
    return img;
}

TFormDisenoInforme::TFormDisenoInforme(const QString& cFichero, const QString& cTitulo, const TMotorInforme& muestra,
                                       QWidget* oPadre)
    : TForm(oPadre, QStringLiteral("Diseñar: ") + cTitulo), cFichero_(cFichero)
{
    // The sample values are read once into aValores_, and every preview uses this copy.
    for (const QString& n : muestra.nombres()) {
        TValor v;
        muestra.valor(n, v);
        aValores_.insert(n, v);
    }
    resize(1100, 750);
    auto* oLayout = new QVBoxLayout(this);
    auto* oPartido = new QSplitter(this);
    oEditor_ = new QPlainTextEdit();
    oEditor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    oEditor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* oScroll = new QScrollArea();
    oVista_ = new QLabel();
    oVista_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    oScroll->setWidget(oVista_);
    oScroll->setWidgetResizable(true);
    oPartido->addWidget(oEditor_);
    oPartido->addWidget(oScroll);
    oLayout->addWidget(oPartido, 1);
    oEstado_ = new QLabel();
    oEstado_->setWordWrap(true);
    oLayout->addWidget(oEstado_);
    auto* oBotones = new QHBoxLayout();
    oBotones->addStretch();
    auto* bGrabar = new QPushButton(QStringLiteral("&Grabar"));
    auto* bSalir = new QPushButton(QStringLiteral("&Salir"));
    oBotones->addWidget(bGrabar);
    oBotones->addWidget(bSalir);
    oLayout->addLayout(oBotones);

    QFile f(cFichero);
    if (f.open(QIODevice::ReadOnly))
        oEditor_->setPlainText(TDisenoInforme::texto(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    oTemporizador_ = new QTimer(this);
    oTemporizador_->setSingleShot(true);
    oTemporizador_->setInterval(400);
    connect(oTemporizador_, &QTimer::timeout, this, &TFormDisenoInforme::refrescar);
    // Each change restarts the single-shot timer, so the preview is redrawn once, 400 ms after the
    // last keystroke.
    connect(oEditor_, &QPlainTextEdit::textChanged, oTemporizador_, qOverload<>(&QTimer::start));
    connect(bGrabar, &QPushButton::clicked, this, [this] {
        if (grabar())
            done(1);
    });
    connect(bSalir, &QPushButton::clicked, this, &TForm::reject);
    // The file text was set before the timer was connected, so the first preview is drawn here.
    refrescar();
}

QString TFormDisenoInforme::texto() const
{
    return oEditor_->toPlainText();
}

void TFormDisenoInforme::setTexto(const QString& c)
{
    oEditor_->setPlainText(c);
    refrescar();
}

void TFormDisenoInforme::refrescar()
{
    QString cError;
    QStringList aAvisos;
    const QImage img = vistaPrevia(texto(), aValores_, 96, &cError, &aAvisos);
    // On failure the previous picture stays in view and only the status line, in red, changes.
    if (img.isNull()) {
        oEstado_->setText(cError);
        oEstado_->setStyleSheet(QStringLiteral("color: #b00000"));
        return;
    }
    oVista_->setPixmap(QPixmap::fromImage(img));
    oEstado_->setText(aAvisos.isEmpty() ? QStringLiteral("Diseño correcto") : aAvisos.join(u'\n'));
    // Warnings keep the new picture but show in amber; a clean run resets the colour.
    oEstado_->setStyleSheet(aAvisos.isEmpty() ? QString() : QStringLiteral("color: #a06000"));
}

bool TFormDisenoInforme::grabar()
{
    static const QByteArray kBom("\xEF\xBB\xBF", 3);
    QString cError;
    const QString c = texto();
    // The same parse as the preview; text that does not parse stops here.
    if (!TDisenoInforme::leer(kBom + c.toUtf8(), &cError)) {
        MSGSTOP(cError, QStringLiteral("Diseño no válido"));
        return false;
    }
    // QSaveFile replaces the file only on commit, so a failed write leaves the old layout file in
    // place.
    QSaveFile f(cFichero_);
    QString t = c;
    // Line ends are normalised first so none are doubled: "a\r\nb\n" becomes "a\nb\n", then
    // "a\r\nb\r\n".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    if (!f.open(QIODevice::WriteOnly) || f.write(kBom + t.toUtf8()) < 0 || !f.commit()) {
        MSGSTOP(QStringLiteral("No se puede grabar ") + cFichero_, QStringLiteral("Error"));
        return false;
    }
    return true;
}
