#pragma once
// The lines grid on screen: binds a browse (its columns as the form made
// them) to the grid model, draws the selected cell and the columns' colours,
// opens the cell editor on a typed character (a text box, a list for edit
// type 5, the button method on "¡" for edit type 2), sends Enter, arrows,
// Insert and Delete to the model, shows the line counter and offers the
// column settings on a right click (administrators only: the settings are
// shared by every terminal).
#include "documents/TGestionBasesDoc.h"
#include "documents/TZorvLineas.h"
#include "ui/TBrowse.h"

#include <QObject>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QValidator;

class TZorvLineasQt : public QObject, public TEditorLineasBrowse, public TVistaLineas {
    Q_OBJECT
public:
    // Takes the browse's columns as the grid's shown fields and calls the
    // model's Create (after the form set its names, properties and hooks).
    // The form keeps it as a member declared after the model.
    TZorvLineasQt(TBrowse* oBrw, TZorvLineas* oLineas);
    ~TZorvLineasQt() override;

    TBrowse* oBrw() const { return oBrw_; }
    TZorvLineas* oLineas() const { return oLineas_; }
    // The open cell editor (a text box or a list), nullptr when none.
    QWidget* oEditor() const;
    QLabel* oLabelNumLinea() const { return oLabelNumLinea_; }

    // Ends the open edit with the editor's text / without a value.
    bool confirmarEdicion();
    void cancelarEdicion();
    // What the cell editor of a column takes: its picture, and never more
    // digits than a number column keeps (nullptr: anything).
    static QValidator* validadorDe(const TColLineas& c, QObject* oPadre);
    // A choice of the right-click menu on a browse column (from 1).
    bool configurar(TZorvLineas::TAccionConfig nAccion, int nColBrw);

    // TEditorLineasBrowse
    bool lEnabled() const override { return oLineas_->isEnabled(); }
    void goRight() override { oLineas_->GoRight(); }
    void goLeft() override { oLineas_->GoLeft(); }
    void Insert() override { oLineas_->insert(); }
    void Del() override { oLineas_->del(); }
    bool celdaAbierta() const override { return oLineas_->celdaAbierta(); }
    void editarConCaracter(QChar c) override;

    // TVistaLineas
    void filasCambiadas() override;
    void filaCambiada(int nFila) override;
    void cursorMovido(int nFila, int nCol) override;
    void estadoCambiado() override;
    void tomarFoco() override;
    void numLinea(const QString& cTexto) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void rightClickConfig(const QPoint& pPos);
    void abrirTexto(const TColLineas& col, const QString& cTexto, bool lCursorAlPrincipio);
    void abrirLista();
    void cerrarEditor();
    void colocarBoton();
    TValor valorDeTexto(const TColLineas& c, const QString& cTexto, bool* lOk) const;

    QPointer<TBrowse> oBrw_;
    TZorvLineas* oLineas_;
    QPointer<QLineEdit> oTexto_;
    QPointer<QComboBox> oLista_;
    QPointer<QToolButton> oBoton_;
    QLabel* oLabelNumLinea_ = nullptr;
    bool lSincronizando_ = false;
    bool lCerrando_ = false;
};

// The VAT-bases browse of a document screen: {base, VAT %, VAT, RE %, RE}.
class TVistaBasesBrowse : public TVistaBases {
public:
    explicit TVistaBasesBrowse(TBrowse* oBrw) : oBrw_(oBrw) {}
    void mostrar(const QList<TFila>& aFilas) override;

private:
    TBrowse* oBrw_;
};
