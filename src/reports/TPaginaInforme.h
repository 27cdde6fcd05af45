#pragma once
// What the report engine hands to an output: finished pages as lists of
// placed objects in millimetres, the text measurer it lays wrapping texts out
// with, and the output itself (printer, preview, PDF, pictures) which the
// drawing side (reports/forms) provides.
#include "reports/TDisenoInforme.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <memory>

// One object placed on a page.
struct TElementoPagina {
    const TObjetoInforme* obj = nullptr; // font, colours, kind (the layout outlives the page)
    QRectF r;         // mm from the page's top left corner
    QRectF rRecorte;  // clip, mm; empty = none (a band cut at the page end)
    QString cTexto;   // text, barcode data, RTF, or a picture's file name
    QByteArray bytes; // a picture's bytes
};

struct TPaginaInforme {
    int nNumero = 0;
    QSizeF tamano; // mm
    std::shared_ptr<const TDisenoInforme> diseno;
    QVector<TElementoPagina> aElementos;
};

// Heights of texts as the output will draw them.
class TMedidorTexto {
public:
    virtual ~TMedidorTexto() = default;
    // Height in mm of the text wrapped at nAncho mm.
    virtual double altoTexto(const TFuenteInforme& f, double nAncho, const QString& cTexto) = 0;
    // The same for an RTF text.
    virtual double altoRtf(const TFuenteInforme& f, double nAncho, const QString& cRtf) = 0;
};

// A measurer without fonts: every character half as wide as the letter size
// and lines 1.2 times as tall. For tests of the layout logic.
class TMedidorAproximado : public TMedidorTexto {
public:
    double altoTexto(const TFuenteInforme& f, double nAncho, const QString& cTexto) override;
    double altoRtf(const TFuenteInforme& f, double nAncho, const QString& cRtf) override;
};

// Where finished pages go.
class TSalidaPaginas {
public:
    virtual ~TSalidaPaginas() = default;
    // A finished page; false when the output failed (the print stops).
    virtual bool pagina(const TPaginaInforme& p) = 0;
    // End of the job; lCancelado: the user stopped it (a printer job is
    // aborted, a file removed, a preview not shown). False on failure.
    virtual bool terminar(bool lCancelado) = 0;
    virtual QString cError() const { return QString(); }
};

// The text of an RTF block without its control words (when no RTF codec draws it).
QString TEXTOPLANORTF(const QString& cRtf);
// True for a text that is an RTF document.
bool ESRTF(const QString& c);
