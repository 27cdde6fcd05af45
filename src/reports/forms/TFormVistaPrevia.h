#pragma once
// Preview of a report's finished pages: page by page, with zoom.
#include "reports/TPaginaInforme.h"
#include "ui/TForm.h"

#include <QList>

#include <memory>

class QPrintPreviewWidget;
class QPrinter;

class TFormVistaPrevia : public TForm {
    Q_OBJECT
public:
    TFormVistaPrevia(QList<TPaginaInforme> aPaginas, const QString& cTitulo, QWidget* oPadre = nullptr);
    ~TFormVistaPrevia() override;
    int nPaginas() const { return int(aPaginas_.size()); }
    // Pages the preview shows.
    int nPaginasVista() const;

private:
    void pintar(QPrinter* oPrinter);

    QList<TPaginaInforme> aPaginas_;
    // The preview draws on the printer without owning it: the printer is ours
    // and outlives the preview.
    std::unique_ptr<QPrinter> oPrinter_;
    QPrintPreviewWidget* oVista_ = nullptr;
};
