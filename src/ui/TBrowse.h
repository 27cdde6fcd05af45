#pragma once
// The program's grid: a QTableView over rows of a source (an array of rows, a
// memory dataset, a table dataset), with columns that carry a header, a cargo
// (the field they show), a width, a picture and a font. When a document-lines
// editor is bound (oZorvLineas) the grid routes keys and typed characters to it.
#include "base/TDecimal.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>

class TBrowse;

// Rows shown by a browse. Rows are numbered from 0 here.
class TFuenteBrowse {
public:
    virtual ~TFuenteBrowse() = default;
    virtual int nFilas() const = 0;
    virtual QVariant valor(int nFila, const QString& cCampo) const = 0;
    virtual QStringList campos() const = 0;
    // The source's own cursor follows the grid's current row (datasets).
    virtual void irA(int nFila) { Q_UNUSED(nFila); }
    virtual int filaActual() const { return -1; }
    // Reads its rows again (datasets); the grid is reset afterwards.
    virtual void releer() {}
};

// An array of rows with named fields (search results, grid copies).
class TFuenteArray : public TFuenteBrowse {
public:
    TFuenteArray(QStringList aCampos = {}, QList<QVariantList> aFilas = {})
        : aCampos_(std::move(aCampos)), aFilas_(std::move(aFilas))
    {
    }
    int nFilas() const override { return int(aFilas_.size()); }
    QVariant valor(int nFila, const QString& cCampo) const override;
    QStringList campos() const override { return aCampos_; }
    QList<QVariantList>& filas() { return aFilas_; }

private:
    QStringList aCampos_;
    QList<QVariantList> aFilas_;
};

// The role a column's bRol answers with the text colour of the cell when its
// row is the selected one (the selection's own text colour otherwise).
inline constexpr int ROL_TEXTO_SELECCION = Qt::UserRole + 40;

struct TColumnaBrowse {
    QString cHeader;
    QString cCargo;   // field shown (the column's name for sizing and binding)
    int nWidth = 100;
    QString cPicture; // numbers by TRANSFORMNUM
    Qt::Alignment nAlign = {}; // empty: numbers right, the rest left
    bool lVisible = true;
    std::optional<QFont> oFuente;
    std::function<QVariant(int nFila)> bData; // a computed column
    // A cell's own look: the value for a role (text, picture, colours) of
    // row nFila (from 0), or an empty value to leave the role as it is.
    std::function<QVariant(int nFila, int nRol)> bRol;
};

// What the grid needs from a bound document-lines editor.
class TEditorLineasBrowse {
public:
    virtual ~TEditorLineasBrowse() = default;
    virtual bool lEnabled() const = 0;
    virtual void goRight() = 0;
    virtual void goLeft() = 0;
    virtual void Insert() = 0;
    virtual void Del() = 0;
    virtual bool celdaAbierta() const = 0;
    // A typed character starts editing the current cell when the column is
    // editable (the editor decides how: a space keeps a text cell's content).
    virtual void editarConCaracter(QChar c) = 0;
};

// The decision for a key pressed on a grid with a lines editor.
enum class TRutaTecla {
    Estandar,        // the view's own handling
    EstandarTratada, // the view's handling, then reported as handled (F2-F9)
    Derecha,         // editor goRight
    Izquierda,       // editor goLeft
    Insertar,        // editor Insert
    Borrar,          // editor Del
    Tragar,          // consumed (Enter is dealt with as a character)
    APagina,         // passed on to the record page (letters S A M E N B, Esc, Up, Down)
    Ignorar          // not processed
};
TRutaTecla RUTATECLABROWSE(bool lEditorActivo, bool lFoco, int nTecla, Qt::KeyboardModifiers nMods);

class TModeloBrowse : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModeloBrowse(TBrowse* oBrw) : QAbstractTableModel(), oBrw_(oBrw) {}
    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int nRol) const override;
    QVariant headerData(int nSeccion, Qt::Orientation o, int nRol) const override;
    void reiniciar()
    {
        beginResetModel();
        endResetModel();
    }
    void empezarCambio() { beginResetModel(); }
    void terminarCambio() { endResetModel(); }

private:
    TBrowse* oBrw_;
};

// Text of a value in a grid cell: numbers by the picture, dates dd/mm/yyyy.
QString TEXTOCELDA(const QVariant& u, const QString& cPicture);

class TBrowse : public QTableView {
    Q_OBJECT
public:
    explicit TBrowse(QWidget* oPadre = nullptr);
    ~TBrowse() override;

    TEditorLineasBrowse* oZorvLineas = nullptr;
    std::function<void(TBrowse*)> bOnRefreshDatas;
    QColor nClrSelPane{192, 192, 192};
    // Letters typed on the grid go on to the record page (no keyboard search).
    bool lLetrasAPagina = true;
    // The grid spreads its free width over the columns when it is laid out again.
    bool lAjustarAlRecolocar = true;

    TColumnaBrowse& AddColumn(const QString& cHeader, const QString& cCargo, int nWidth = 100,
                              const QString& cPicture = QString(), Qt::Alignment nAlign = {});
    void ClearColumns();
    QList<TColumnaBrowse>& aCols() { return aCols_; }
    const QList<TColumnaBrowse>& aCols() const { return aCols_; }
    int nColumnaPorCargo(const QString& cCargo) const; // 0-based, -1 when none

    // Rows: any source, or an array.
    void setFuente(std::shared_ptr<TFuenteBrowse> oFuente);
    TFuenteBrowse* fuente() const { return oFuente_.get(); }
    void setArray(const QStringList& aCampos, const QList<QVariantList>& aFilas);
    // Columns for every field of the source, headers = field names.
    void columnasDeFuente(int nWidth = 100);

    void Refresh(); // re-reads the source and runs bOnRefreshDatas
    int nLen() const { return oFuente_ ? oFuente_->nFilas() : 0; }
    int nAt() const; // current row, from 1; 0 with no rows
    void GoTo(int nFila);
    QVariant valorCelda(int nFila, int nCol) const; // 0-based

    void setRecordSelector(bool l);
    bool lRecordSelector() const;
    // Applies aCols' widths, visibility and fonts to the view.
    void aplicarColumnas();
    // Reads the view's widths back into aCols.
    void leerAnchos();
    int anchoSelector() const;
    int anchoScroll() const; // the vertical scroll bar's width when there is one
    void ajustarColumnas();

signals:
    void filaCambiada(int nFila);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyboardSearch(const QString& cTexto) override;
    void currentChanged(const QModelIndex& actual, const QModelIndex& previo) override;

private:
    friend class TModeloBrowse;
    QList<TColumnaBrowse> aCols_;
    std::shared_ptr<TFuenteBrowse> oFuente_;
    TModeloBrowse* oModelo;
};
