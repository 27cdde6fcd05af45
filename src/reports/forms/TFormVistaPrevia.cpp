/*
 * Shows a list of finished report pages in Qt's print preview, with a toolbar for paging, zoom and
 * a page counter. The preview is tied to a high-resolution PDF printer owned by the form; each
 * refresh emits paintRequested, and pintar draws every page onto that printer with TPintorInforme,
 * giving each page its own size in millimetres. The destructor removes the preview before the
 * printer member is released.
 */
#include "reports/forms/TFormVistaPrevia.h"

#include "reports/forms/TPintorInforme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

TFormVistaPrevia::TFormVistaPrevia(QList<TPaginaInforme> aPaginas, const QString& cTitulo, QWidget* oPadre)
    : TForm(oPadre, cTitulo.isEmpty() ? QStringLiteral("Vista previa") : cTitulo), aPaginas_(std::move(aPaginas))
{
    resize(900, 700);
    auto* oLayout = new QVBoxLayout(this);
    auto* oBarra = new QHBoxLayout();
    auto* bAnterior = new QPushButton(QStringLiteral("&Anterior"));
    auto* bSiguiente = new QPushButton(QStringLiteral("&Siguiente"));
    auto* bAmpliar = new QPushButton(QStringLiteral("A&mpliar"));
    auto* bReducir = new QPushButton(QStringLiteral("&Reducir"));
    auto* bAncho = new QPushButton(QStringLiteral("A&justar"));
    auto* oPagina = new QLabel();
    auto* bSalir = new QPushButton(QStringLiteral("&Salir"));
    for (QWidget* w : {static_cast<QWidget*>(bAnterior), static_cast<QWidget*>(bSiguiente),
                       static_cast<QWidget*>(bAmpliar), static_cast<QWidget*>(bReducir), static_cast<QWidget*>(bAncho),
                       static_cast<QWidget*>(oPagina)})
        oBarra->addWidget(w);
    oBarra->addStretch();
    oBarra->addWidget(bSalir);
    oLayout->addLayout(oBarra);

    // High resolution, whose dots per inch pintar hands to the painter for the mm conversion.
    oPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter* oPrinter = oPrinter_.get();
    // Full page puts the painter's origin at the paper corner, where TPintorInforme expects the
    // page's top left.
    oPrinter->setFullPage(true);
    oPrinter->setOutputFormat(QPrinter::PdfFormat); // never sent to a real printer
    // The first page's size is set up front so the preview opens on the right paper; with no pages
    // the printer's default stays.
    if (!aPaginas_.isEmpty())
        oPrinter->setPageSize(QPageSize(aPaginas_.first().tamano, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    oVista_ = new QPrintPreviewWidget(oPrinter, this);
    oLayout->addWidget(oVista_, 1);
    connect(oVista_, &QPrintPreviewWidget::paintRequested, this, &TFormVistaPrevia::pintar);
    // Reads both numbers from the preview itself; used on previewChanged and after each paging
    // click.
    auto actualizar = [this, oPagina] {
        oPagina->setText(QStringLiteral("Página %1 de %2").arg(oVista_->currentPage()).arg(oVista_->pageCount()));
    };
    connect(oVista_, &QPrintPreviewWidget::previewChanged, this, actualizar);
    connect(bAnterior, &QPushButton::clicked, this, [this, actualizar] {
        oVista_->setCurrentPage(oVista_->currentPage() - 1);
        actualizar();
    });
    connect(bSiguiente, &QPushButton::clicked, this, [this, actualizar] {
        oVista_->setCurrentPage(oVista_->currentPage() + 1);
        actualizar();
    });
    connect(bAmpliar, &QPushButton::clicked, oVista_, [this] { oVista_->zoomIn(); });
    connect(bReducir, &QPushButton::clicked, oVista_, [this] { oVista_->zoomOut(); });
    connect(bAncho, &QPushButton::clicked, oVista_, &QPrintPreviewWidget::fitToWidth);
    connect(bSalir, &QPushButton::clicked, this, &TForm::reject);
    // Starts fitted to width; updatePreview then causes the first paintRequested, which calls
    // pintar.
    oVista_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    oVista_->updatePreview();
}

TFormVistaPrevia::~TFormVistaPrevia()
{
    // Disconnected first so deleting the preview cannot reach pintar or the counter on a form
    // being destroyed; deleting it here, before the printer member goes, keeps the printer alive
    // for the preview's whole life.
    disconnect(oVista_, nullptr, this, nullptr);
    delete oVista_;
}

int TFormVistaPrevia::nPaginasVista() const
{
    // Counts what pintar produced, which is none if the painter failed to start, unlike nPaginas.
    return oVista_->pageCount();
}

void TFormVistaPrevia::pintar(QPrinter* oPrinter)
{
    TPintorInforme oPintor;
    QPainter p;
    for (int i = 0; i < aPaginas_.size(); ++i) {
        // Each page keeps its own size: a 210×297 page followed by a 100×50 one changes the paper
        // between them.
        const QPageSize t(aPaginas_.at(i).tamano, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        // The first size must be set before begin and later ones before newPage, since a new page
        // takes the printer's current size.
        if (i == 0) {
            oPrinter->setPageSize(t);
            // If the painter cannot start, nothing is drawn and the preview shows no pages.
            if (!p.begin(oPrinter))
                return;
        } else {
            oPrinter->setPageSize(t);
            oPrinter->newPage();
        }
        // Clears any transform left by the previous page, so each page starts at its corner.
        p.resetTransform();
        // The printer's resolution is the dpi the page's millimetres are turned into: at 1200 dpi,
        // 10 mm is about 472 dots.
        oPintor.pintar(p, aPaginas_.at(i), oPrinter->resolution());
    }
    p.end();
}
