#pragma once
// On-screen keyboards for touch terminals without a physical keyboard. The
// keys never take the focus and do not edit values themselves: they send key
// presses to the edit that is to receive them, so that the edit's own input
// rules (pictures, numbers) apply.
//
// TScreenKeyboard: a keyboard drawn from a key table on a design surface,
// scaled to its size (layouts 1 letters, 2 letters and digits, 3 calculator).
// TtecladoCobros: the numeric keypad (101) and the PIN keypad (102).
// XZorvButton / TFormTecladoNumerosEdit: the eight-digit PIN pad.
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QWidget>
#include <functional>

// One key on its design surface: bounds, two style values (the second is 3
// for a key two rows high), the text it sends, or the key code it sends
// (nCodigo != 0; Enter is 13).
struct TTeclaDef {
    int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    int nEstilo1 = 0, nEstilo2 = 0;
    QString cTexto;
    int nCodigo = 0;
    QString cEtiqueta; // what the key shows when it is not its text
    QString etiqueta() const { return cEtiqueta.isEmpty() ? cTexto : cEtiqueta; }
};

struct TDisposicionTeclado {
    QSize tamDiseno;
    QList<TTeclaDef> aTeclas;
};

constexpr int klALPHA = 1;
constexpr int klALPHAINT = 2;
constexpr int klCALCULATOR = 3;
constexpr int klUserNUMERIC = 101;
constexpr int klUserPIN = 102;

// The key table of a layout (an empty one for an unknown layout).
TDisposicionTeclado DISPOSICIONTECLADO(int nLayout);
// A key's bounds scaled from the design surface to the client size.
QRect ESCALATECLA(const TTeclaDef& t, const QSize& tamDiseno, const QSize& tamCliente);
// Sends a key press and release to a widget, as the window system does.
void ENVIARTECLA(QWidget* oDestino, int nTecla, const QString& cTexto = QString());

// A keyboard drawn from a key table.
class TScreenKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit TScreenKeyboard(QWidget* oPadre = nullptr);

    QColor nClrKey{60, 60, 60};
    QFont oFuenteTecla;
    QFont oFuenteAtajo;

    virtual void SetLayout(int nLayout);
    int nLayout() const { return nLayout_; }
    const TDisposicionTeclado& disposicion() const { return oDisposicion_; }
    // The key button that shows a text (tests and callers that colour keys).
    QPushButton* tecla(const QString& cEtiqueta) const;
    const QList<QPushButton*>& teclas() const { return aBotones_; }
    // The key-click handler; empty: the platform's own handling (keys to
    // the control that has the focus).
    std::function<void(const TTeclaDef&)> bKeyClick;
    // Presses a key as a click on it would.
    void pulsar(const TTeclaDef& t);
    bool lMayusculas() const { return lMayus_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void instalar(const TDisposicionTeclado& d);
    void colocarTeclas();
    // Letters, digits and signs to the focused control, with the shift and
    // accent keys of the letter layouts.
    void teclaPlataforma(const TTeclaDef& t);

private:
    int nLayout_ = 0;
    TDisposicionTeclado oDisposicion_;
    QList<QPushButton*> aBotones_;
    bool lMayus_ = false;
    QChar cAcento_; // a pending accent ("´" or "¨")
};

class TtecladoCobros : public TScreenKeyboard {
    Q_OBJECT
public:
    // 290 x 346, layout 101, no forced edit.
    explicit TtecladoCobros(QWidget* oPadre = nullptr, int nLayout = klUserNUMERIC);

    QPointer<QLineEdit> oEditForce;   // always receives the keys when set
    QPointer<QLineEdit> oEditDefault; // kept for the callers
    // A decimal point has been typed in the number being entered. It is read
    // from the edit that receives the key (EDITCONPUNTO), so that moving to
    // another edit never makes "3.2" become "32".
    bool lPunto = false;

    void SetLayout(int nLayout) override;
    void miKeyClick(const TTeclaDef& t);
    // The edit the next key goes to: the forced edit, or the focused edit;
    // nullptr when the focus is not on an edit.
    QLineEdit* destino() const;
};

// Whether the number being typed in an edit already has its decimal
// separator: one before the caret that typing will not replace.
bool EDITCONPUNTO(const QLineEdit* e);

// A painted key button: a vertical gradient from the colour number
// colorBase - 1 to colorBase (colour numbers as 0x00BBGGRR), the text
// centred in "Arial" 26 heavy; blue while pressed.
class XZorvButton : public QWidget {
    Q_OBJECT
public:
    explicit XZorvButton(QWidget* oPadre = nullptr);
    int nBorderStyle = 7;
    QColor nClrPane;
    QColor nClrText{Qt::white};
    int colorOriginal = 0x0000FF00; // RGB(0, 255, 0)
    int colorBase = 0;
    QString cTexto = QStringLiteral("1");
    void setText(const QString& c)
    {
        cTexto = c;
        update();
    }
    const QString& text() const { return cTexto; }
    bool lPulsado() const { return lPulsado_; }

    // The colour of a colour number (0x00BBGGRR, any wider bits ignored).
    static QColor colorDeNumero(int n);
    static int numeroDeColor(const QColor& c);

signals:
    void soltado(); // the left button released over the key

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool lPulsado_ = false;
};

// The eight-digit PIN pad: "7 8 9 / 4 5 6 / 1 2 3 / 0 C" in 50 x 50 keys.
class TFormTecladoNumerosEdit : public QWidget {
    Q_OBJECT
public:
    explicit TFormTecladoNumerosEdit(QWidget* oPadre = nullptr, QLineEdit* oEdit = nullptr);
    QPointer<QLineEdit> oEdit;
    QList<XZorvButton*> aButton;
    XZorvButton* boton(const QString& cTexto) const;
    // What releasing a key does: "C" empties the edit, a digit is appended
    // unless the edit already holds eight characters.
    void teclaSoltada(const QString& cTecla);

    inline static const QString MSG_MAXIMO = QStringLiteral("No puede ser una clave mayor de 8 números");

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
