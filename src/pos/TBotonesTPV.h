#pragma once
// The family and article buttons of the touch sale screens. TGestionBtnFam
// walks the family tree a page of buttons at a time and owns TGestionBtnArt,
// which shows the articles of the chosen family (their photo when they have
// one, a coloured text tile otherwise) in the family's own order kept by
// TPosicionBtnArt in table posarttpv. The managers hold no widgets: they
// tell the screen what each slot shows through TVistaBotonesTPV, and the
// screen hands the presses back.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <QStringList>

class TPGconnection;

// What one article slot shows.
struct TSlotArt {
    bool lVisible = false;
    QString cCargo;       // the trimmed article code
    bool lFoto = false;   // the photo tile is the button; otherwise the text tile
    QByteArray foto;      // the picture's bytes
    QString cTexto;       // the description (text tile or caption under the photo)
    int nSizeTexto = 8;
    quint32 nColor = 0;   // the text tile's colour, 0xRRGGBB
    QString cCaption;     // the label under the tile ("" hidden)
    int nSizeCaption = 8;
};

class TVistaBotonesTPV {
public:
    virtual ~TVistaBotonesTPV() = default;
    // Family slot i (from 1): shown with its code and caption, or hidden.
    virtual void botonFamilia(int /*i*/, bool /*lVisible*/, const QString& /*cCargo*/, const QString& /*cTexto*/) {}
    // The slot's colours: pressed or normal.
    virtual void colorFamilia(int /*i*/, bool /*lPulsado*/) {}
    virtual void flechasFamilia(bool /*lAnterior*/, bool /*lSiguiente*/) {}
    virtual void rutaFamilia(const QString& /*cTexto*/) {}
    virtual void botonArticulo(int /*i*/, const TSlotArt& /*s*/) {}
    virtual void flechasArticulo(bool /*lAnterior*/, bool /*lSiguiente*/) {}
    virtual void focoPantalla() {}
};

struct TFilaFam {
    QString cCodigo, cNombre;
};
struct TFilaArt {
    QString codart, descart;
    qint64 numfoto = 0;
};

class TGestionBtnArt;

// The custom order of a family's article buttons.
class TPosicionBtnArt {
public:
    explicit TPosicionBtnArt(TGestionBtnArt* oGestArt);
    // Puts the articles in the family's stored order: each stored row moves
    // its article to its place, unless that place is beyond the list.
    void ordenaFamilia(QList<TFilaArt>& aArticulos, const QString& cFamilia) const;
    // The moved article takes the target's place in the family (stored at once).
    bool mueveArticulo(const QString& cMovido, const QString& cDestino, const QList<TFilaArt>& aArticulos,
                       const QString& cFamilia) const;
    // Forgets the family's custom order; false without a family.
    bool resetOrdenFamilia(const QString& cFamilia) const;

private:
    TGestionBtnArt* oGestArt_;
};

class TGestionBtnArt {
public:
    TGestionBtnArt(TPGconnection* oCon, TVistaBotonesTPV* oVista);

    QList<TFilaArt> aArticulos;
    int nPosIniArt = 0, nPosFinArt = 0;
    QString FamiliaSelect;
    int nBtnArtMostrar = 28;
    bool lSoloTexto = false;
    int nSizeLabelArt = 8; // text tiles on a PDA
    bool lisPDA = false;
    QString cTempPath; // the picture cache folder
    // Tile colours in order (slot i takes colour i, cycling).
    static const QList<quint32>& aColores();
    static quint32 colorSlot(int i);
    // One colour for every text tile instead of the palette (0xRRGGBB).
    std::optional<quint32> nColorUnico;

    void setNumeroBotones(int n);
    // The family's articles (no size/colour sub-articles) in button order.
    bool loadAArticulo(const QString& cFamilia);
    void refresh();
    void goRight();
    void goLeft();
    void HideBtnArt();
    bool isSiguiente() const { return nPosFinArt < aArticulos.size(); }
    bool isAnterior() const { return nPosIniArt > 0; }
    // The pictures of the current page by photo number: cached files whose
    // bytes still match the table, the rest fetched in one statement.
    QHash<qint64, QByteArray> getFotos();
    // A cached picture file (empty when none).
    QByteArray getFotoHdd(qint64 nFoto) const;
    int getElementosArt() const { return int(aArticulos.size()); }
    TPGconnection* oCon() const { return oCon_; }
    TPosicionBtnArt oPosicion{this};

private:
    TPGconnection* oCon_;
    TVistaBotonesTPV* oVista_;
};

class TGestionBtnFam {
public:
    TGestionBtnFam(TPGconnection* oCon, TVistaBotonesTPV* oVista);

    QList<TFilaFam> aFamilias;
    int nPosIniFam = 0, nPosFinFam = 0;
    int nTotalBtns = 10;
    int nBtnFamMostrar = 10;
    quint32 nColor = 0x0054E3, nCGrad = 0x9DB9EB;
    quint32 nColorSelec = 0x800000, nCSelecGrad = 0xEC9AA0;
    quint32 nCTextSelec = 0x000000, nCText = 0x000000;
    TGestionBtnArt oGestArt;

    // The top level of families.
    void create();
    void setNumeroBotones(int n);
    // Children of the prefix (length 0, 2, 4 or 6); otherwise the list stays.
    void loadAFamilia(const QString& cPrefijo);
    void refresh();
    void goRight();
    void goLeft();
    // A family button pressed: its articles, or its sub-families when it has none.
    void clickBtnFam(const QString& cCodigo, int nBoton);
    void colorBtnFam(int nBoton);
    void RefresGrupoFam(const QString& cCodigo);
    bool isExistArticulos(const QString& cCodigo) const;
    void EstadoBtnGo();
    bool isSiguiente() const { return nPosFinFam < aFamilias.size(); }
    bool isAnterior() const;
    bool isAnteriorFam() const;
    int getElementosFam() const { return int(aFamilias.size()); }
    // The family's level names joined by " / " ("" when not found).
    QString rutaFamilia(const QString& cCodigo) const;

private:
    TPGconnection* oCon_;
    TVistaBotonesTPV* oVista_;
    TVistaBotonesTPV oVistaNula_;
    TVistaBotonesTPV& vista() { return oVista_ ? *oVista_ : oVistaNula_; }
};
