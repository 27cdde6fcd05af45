#pragma once
// Preview of a report's finished pages: page by page, with zoom.
#include "reports/TPaginaInforme.h"
#include "ui/TForm.h"

#include <QList>

class QPrintPreviewWidget;
class QPrinter;

class TFormVistaPrevia : public TForm {
    Q_OBJECT
public:
    TFormVistaPrevia(QList<TPaginaInforme> aPaginas, const QString& cTitulo, QWidget* oPadre = nullptr);
    int nPaginas() const { return int(aPaginas_.size()); }
    // Pages the preview shows.
    int nPaginasVista() const;

private:
    void pintar(QPrinter* oPrinter);

    QList<TPaginaInforme> aPaginas_;
    QPrintPreviewWidget* oVista_ = nullptr;
};
