#pragma once
// Base of every form and dialog. A form is built in code with fixed design
// bounds: its design size (nOrgWidth x nOrgHeight) and each control placed
// with Colocar(). It opens at the application scale factor, shrunk when it does
// not fit the screen, and lays its controls out again in proportion whenever
// its size changes.
//
// Modal results: 1 for OK ("&Aceptar"), 2 for cancel ("&Cancelar" and Esc).
#include <QDialog>
#include <QRect>

class QPushButton;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* oParent = nullptr, const QString& cTitulo = QString(), int nAncho = 0, int nAlto = 0);
    ~TForm() override;

    int nOrgWidth = 0;
    int nOrgHeight = 0;
    // Width and height scale apart (zoomed forms) instead of keeping proportions.
    bool lEscalaIndependiente = false;

    // Places a control (made a child of oPadre, or of the form) at design bounds.
    template <class W>
    W* Colocar(W* oControl, int nLeft, int nTop, int nAncho, int nAlto, QWidget* oPadre = nullptr)
    {
        colocarControl(oControl, QRect(nLeft, nTop, nAncho, nAlto), oPadre);
        return oControl;
    }
    // Standard buttons: "&Aceptar" ends with 1, "&Cancelar" with 2.
    QPushButton* BotonAceptar(int nLeft, int nTop, int nAncho = 90, int nAlto = 28);
    QPushButton* BotonCancelar(int nLeft, int nTop, int nAncho = 90, int nAlto = 28);

    // Modal run; the modal result (1, 2, or what End() was given).
    int Activate();
    void End(int nResultado) { done(nResultado); }
    int nResult() const { return result(); }

    // The scale the controls are drawn at (current size against design size).
    double factorX() const;
    double factorY() const;

    void accept() override { done(IDOK); }
    void reject() override { done(IDCANCEL); }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void colocarControl(QWidget* oControl, const QRect& r, QWidget* oPadre);
    void ajustarAPantalla();
    // A form asked to show maximised or full screen takes that room itself:
    // where no window manager runs (as on many tills and tablets) nobody else
    // would give it, and the fit to the design bounds would undo the request.
    void ocuparPantalla();
    bool lAjustado = false;
};

// Shows a main window maximised, also where no window manager runs (as many
// tills do): there nobody honours the maximise request, so the window takes
// the screen's available area itself first.
void MOSTRARMAXIMIZADA(QWidget* w);
