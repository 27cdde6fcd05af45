#pragma once
// What a document form offers its controller (TMantDoc and its subclasses):
// its datasets and grids under the names the screens use, and the few
// things the controller shows on it. The Qt form of each document derives
// from this; tests use a plain object with real datasets and no widgets.
//
// The controller loads a document's lines, due dates and payments itself
// when the header dataset moves, and writes them in its own save: the form
// sets no master/detail relations on these datasets.
#include <QByteArray>
#include <QString>

class TMySQLdataset;
class TZorvLineas;

// The article panel of the lines grid (stock, batches, expiry).
struct TInfoArticu {
    QString cStock, cNumLoteI, cNumLoteP, cFcaduca;
};

class TFormDoc {
public:
    virtual ~TFormDoc() = default;

    TMySQLdataset* oSQLfaccli = nullptr;       // the header (faccli for sales)
    TMySQLdataset* oSQLlineasdoc = nullptr;    // lines
    TMySQLdataset* oSQLvencimientos = nullptr; // due dates (documents that have them)
    TMySQLdataset* oSQLhistcobpag = nullptr;   // payment rows
    TMySQLdataset* oSQLcliente = nullptr;
    TMySQLdataset* oSQLarticu = nullptr;
    TMySQLdataset* oSQLldtofam = nullptr;
    TMySQLdataset* oSQLVende = nullptr;
    TZorvLineas* oLineas = nullptr;    // the lines grid
    TZorvLineas* oLineasVto = nullptr; // the due-date grid; without it the due dates are the dataset's rows

    // Purchase documents: the supplier of the header.
    virtual QString cProveedor() const { return QString(); }

    // The view. Each does nothing unless the form has that element.
    virtual void mostrarFoto(int /*nNumFoto*/) {}          // 0: a blank picture
    virtual bool lFoto() const { return false; }           // the form shows the current line's photo
    // The photo with its picture read with the line's article (table fotos).
    virtual void mostrarFotoLeida(int nNumFoto, const QByteArray& /*foto*/) { mostrarFoto(nNumFoto); }
    virtual void mostrarPendiente(const QString& /*c*/) {} // the pending button's caption; "" hides it
    virtual bool lInfoArticu() const { return false; } // the form has the article panel
    virtual void mostrarInfoArticu(const TInfoArticu& /*o*/) {}
    virtual void ocultarInfoArticu() {}
    virtual void tituloPagina(const QString& /*cTitulo*/, const QString& /*cImagen*/) {}
    virtual void primeraPagina() {}
    virtual void redibujoLineas(bool /*lActivo*/) {} // the grid's redraw, off during a recalculation
    virtual void consultar() {}                      // the page shows the header's current document
    // A line about the document's state under its header ("En factura: A / 3",
    // "FACTURADO" with its balloon); "" hides it.
    virtual void mostrarEstadoDoc(const QString& /*cTexto*/, const QString& /*cGlobo*/) {}
};
