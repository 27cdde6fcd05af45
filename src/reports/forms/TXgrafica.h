#pragma once
// The program's chart control: one series drawn as bars, lines, points or
// unjoined points, flat or with depth, with a title, a value axis with grid
// lines, category labels, the values inside the bars and an optional mean
// bar. The same drawing (PINTARGRAFICA) serves the screen, a picture, a PDF
// and an SVG file. TbuttonGraf is its toolbar.
//
// Use:
//     auto* g = new TXgrafica(oPanel);              // fills its parent
//     g->setDatos({"Enero", "Febrero"}, {TDecimal(10), TDecimal(20)});
//     g->setTitulo(QStringLiteral("Ventas"));
//     g->setMedia(true);                            // adds the "Media" bar
//     g->setPanelBotones(oPanelBotones);            // the toolbar in that panel
//     g->exportar(QStringLiteral("/tmp/ventas.pdf")); // .png, .pdf or .svg
#include "reports/TModeloGrafica.h"

#include <QFont>
#include <QImage>
#include <QWidget>

class QComboBox;
class QPainter;
class QPaintDevice;
class QToolButton;
class TbuttonGraf;

// Measures with the fonts of a paint device (the screen when none).
class TMedidorGraficaQt : public TMedidorGrafica {
public:
    explicit TMedidorGraficaQt(QPaintDevice* d = nullptr) : d_(d) {}
    int ancho(const TFuenteGrafica& f, const QString& c) const override;
    int alto(const TFuenteGrafica& f) const override;
    static QFont fuente(const TFuenteGrafica& f);

private:
    QPaintDevice* d_;
};

// Draws the chart on a painter at a client size; the geometry used is
// returned (the bars' rectangles are aCoorBarra).
TGeometriaGrafica PINTARGRAFICA(QPainter& p, QSize oTamano, const TModeloGrafica& m, const TMedidorGrafica& med);

class TXgrafica : public QWidget {
    Q_OBJECT
public:
    explicit TXgrafica(QWidget* oParent = nullptr);
    ~TXgrafica() override;

    // The data and options; after changing it directly call Refresh().
    TModeloGrafica& modelo() { return oModelo; }
    const TModeloGrafica& modelo() const { return oModelo; }

    void setDatos(const QStringList& aCtxtx, const QList<TDecimal>& aNvaly);
    void setTitulo(const QString& c);
    void setTypeGraf(int n);
    void setVista3D(bool l);
    void setAlinea(int n);
    void setTypePos(int n);
    void setValorY(bool l);
    void setShowLinHorz(bool l);
    void setMedia(bool l);
    void SetAngBar3D(int n);
    // Recomputes the largest value and the mean, repaints.
    void Refresh();

    // Toolbar steps (each repaints).
    void MasBotY();
    void MenosBotY();
    void MasSpace();
    void MenosSpace();
    void AvanzaTypePos();

    // The chart drawn at the control's size.
    QImage GetBitMap() const;
    // Writes the chart to a file: PNG, PDF or SVG by its extension, at the
    // control's size. False with *cError on failure.
    bool exportar(const QString& cFichero, QString* cError = nullptr) const;
    // Bars as last painted: {top, left, bottom, right}.
    const QList<TBarraGrafica>& aCoorBarra() const { return oGeometria.aBarras; }

    // Assigning a panel creates the toolbar in it (with every button).
    void setPanelBotones(QWidget* oPanel);
    TbuttonGraf* oBarraBtns = nullptr;
    bool lBarraBtns = false;

    inline static const QString FILTRO_EXPORTAR =
        QStringLiteral("Imagen PNG (*.png);;Documento PDF (*.pdf);;Dibujo SVG (*.svg)");

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TModeloGrafica oModelo;
    mutable TGeometriaGrafica oGeometria;
};

// The chart's toolbar: a row of 32-pixel buttons from 5 pixels, 5 apart.
class TbuttonGraf : public QWidget {
    Q_OBJECT
public:
    TbuttonGraf(QWidget* oPanel, TXgrafica* oGrafica);

    // Which buttons are built (all by default); Create() builds them.
    bool lBtn3D = true, lBtnPos = true, lBtnValores = true, lBtnLineas = true, lBtnCopiar = true,
         lBtnMasBot = true, lBtnMenosBot = true, lBtnMenosSpace = true, lBtnMasSpace = true, lBtnGuardar = true,
         lBtnTipo = true;
    void Create();

    // The file the chart is saved to (asked when empty).
    QString cficheroGuardar;
    void guardar();
    void copiar();

    TXgrafica* oGrafica = nullptr;
    QToolButton* oBtn3D = nullptr;
    QComboBox* oTipo = nullptr;
    QList<QToolButton*> aBotones;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QToolButton* boton(const QString& cTexto, const QString& cAyuda, int& x);
    void actualizar3D();
};
