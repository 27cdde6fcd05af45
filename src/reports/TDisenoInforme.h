#pragma once
// A report layout as read from its file (".lst" list, ".lbl" labels): page,
// label sheet, sums and bands of objects. The file is text in sections like
// an INI file (README.md of this folder describes it); its [UserSection] is
// the definition the runner reads with TIni and is not looked at here.
#include "reports/TEvaluador.h"

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

using TExpresionPtr = std::shared_ptr<const TExpresion>;

struct TFuenteInforme {
    QString cFamilia = QStringLiteral("DejaVu Sans");
    double nPuntos = 9;
    bool lNegrita = false;
    bool lCursiva = false;
    bool lSubrayado = false;
    bool operator==(const TFuenteInforme&) const = default;
};

enum class TAlineacion { Izquierda, Centro, Derecha, Justificada };

struct TObjetoInforme {
    enum class Tipo { Texto, Linea, Caja, Imagen, Barras, Rtf };
    Tipo tipo = Tipo::Texto;
    QRectF r;               // mm, from the band's (or label's) top left corner
    TExpresionPtr valor;    // text, picture (bytes or a local file), barcode data, RTF
    TExpresionPtr condicion; // printed only when true
    TFuenteInforme fuente;
    TAlineacion alineacion = TAlineacion::Izquierda;
    bool lAjuste = false;  // text wraps and the band grows to hold it
    bool lMarco = false;   // frame round a text
    QString cColor = QStringLiteral("#000000");
    QString cFondo;        // fill of a text or a box; empty = none
    double nGrosor = 0.2;  // mm, lines and frames
    double nRadio = 0;     // mm, rounded boxes
    QString cBarras;       // symbology: ean13 ean8 upca code128 gs1-128 code39 itf qr datamatrix
    bool lTextoBarras = true; // human-readable text under linear codes
    QByteArray imagen;     // a picture kept inside the layout
    bool lProporcional = true;
    int nLinea = 0;        // line of the file, for messages
};

struct TBandaInforme {
    enum class Tipo { CabeceraPagina, PiePagina, CabeceraTabla, Linea, CabeceraGrupo, PieGrupo, PieTabla, Etiqueta };
    Tipo tipo = Tipo::Linea;
    double nAlto = 0;      // mm; grows with wrapping texts
    QString cDatos;        // data set whose records it prints (canonical upper case); empty = the report data
    TExpresionPtr condicion;
    TExpresionPtr clave;   // groups: a change of its value starts a group
    QString cClave;        // the key's text: a header and a footer with the same text form one group
    bool lSaltoPagina = false; // group header: each group after the first starts a page
    QList<TObjetoInforme> aObjetos;
};

struct TSumaInforme {
    enum class Reinicio { Informe, Pagina, Grupo };
    QString cNombre;       // read in expressions as SUMA.nombre
    TExpresionPtr valor;
    Reinicio reinicio = Reinicio::Informe;
    // Groups: the Clave= text of the group level whose start resets the sum
    // (an outer level resets it too); empty = the innermost level.
    QString cGrupo;
};

class TDisenoInforme {
public:
    // The layout in the file's bytes (UTF-8 with or without a byte-order
    // mark, else Windows-1252);
    // nullopt and a Spanish message naming the line on any fault.
    static std::optional<TDisenoInforme> leer(const QByteArray& bytes, QString* cError = nullptr);
    static std::optional<TDisenoInforme> leerFichero(const QString& cFichero, QString* cError = nullptr);
    // The text of a layout file's bytes.
    static QString texto(const QByteArray& bytes);

    bool lEtiqueta = false;
    QSizeF papel{210, 297};   // mm; height 0 = roll paper (the page is as long as its content)
    QMarginsF margenes{10, 10, 10, 10};
    TFuenteInforme fuente;    // default of the text objects
    // Label sheet.
    double nAnchoEtiqueta = 0;
    double nAltoEtiqueta = 0;
    int nColumnas = 1;
    int nFilas = 1;
    double nSeparacionH = 0;
    double nSeparacionV = 0;

    QList<TBandaInforme> aBandas;
    QList<TSumaInforme> aSumas;

    bool lRollo() const { return papel.height() <= 0; }
    int etiquetasPorHoja() const { return nColumnas * nFilas; }
    // Label position n (from 0, row by row) on the sheet, mm.
    QRectF rectEtiqueta(int n) const;
    // Printable width, mm.
    double anchoUtil() const { return papel.width() - margenes.left() - margenes.right(); }

    inline static const QString MARCA = QStringLiteral("vantora-informe 1");
    inline static const QString ERROR_FORMATO = QStringLiteral("Formato de informe no reconocido");
};

// Named paper sizes in mm (portrait): A3 A4 A5 A6 CARTA OFICIO; invalid for others.
QSizeF PAPELNOMBRADO(const QString& cNombre);
