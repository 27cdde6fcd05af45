#pragma once
// The weighing dialogs: one family of modal touch dialogs driving the open
// scale through TBascula. The sale screen's (TFormPesadaTPV), the scale
// test of the terminal configuration (TFormDibalCS1100), the packed-product
// label's (TFormPesadaEtiqueta) and the one of order serving and packing
// (TFormPesadaFabrica); the manual tare (TFormTaraManual) and the panel
// shown while a weighing is in progress (TFormPesada).
//
// Their rules live in TPesadaBascula; the dialogs add the keys, the
// once-a-second display refresh (only on scales that report their display)
// and the busy mark.
#include "base/TDecimal.h"
#include "devices/TPesadaBascula.h"
#include "ui/TForm.h"

#include <QList>
#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class TBascula;
class TEdit;
class TtecladoCobros;
class Ttitulo;

class TFormPesadaBase : public TForm {
    Q_OBJECT
public:
    TFormPesadaBase(TBascula* oDibal, TPesadaBascula::Tipo eTipo, const TDecimal& nPrecio,
                    const QString& cDescripcion, QWidget* oPadre = nullptr);
    ~TFormPesadaBase() override;

    TBascula* oDibal = nullptr;
    TPesadaBascula oPesada;
    bool& lPrueba = oPesada.lPrueba;
    int nSeg = 1;
    QTimer* oTimer = nullptr;

    // Results once the dialog ended.
    TDecimal nPeso() const { return oPesada.nPeso; }
    TDecimal nTara() const { return oPesada.nTara; }
    bool lPesadaOk() const { return oPesada.lPesadaOk; }

    // The keys (tests press them as a touch would).
    QPushButton* oBtnCero = nullptr;
    QPushButton* oBtnTarar = nullptr;
    QPushButton* oBtnQuitarTara = nullptr;
    QPushButton* oBtnFijarTara = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;
    Ttitulo* oTitulo = nullptr;
    QLabel* oFoto = nullptr;
    QLabel* oLblDescripcion = nullptr;
    QLabel* oLblPrecio = nullptr;

    // The title a dialog of this kind shows over this scale.
    static QString titulo(TPesadaBascula::Tipo eTipo, bool lKubrix);
    // The picture of the terminal's scale model (a file), or "" for the
    // program's own picture of a scale. The point-of-sale module sets it.
    static inline std::function<QString()> bFotoModelo;

    void aceptarPeso();
    void cancelarPeso();
    // One tick of the display refresh (the timer calls it).
    void refrescarVisor();

    inline static const QString TITULO_DIBAL = QStringLiteral("Pesada con Báscula Dibal CS1100");
    inline static const QString TITULO_ZADIVID_DIBAL = QStringLiteral("Pesada con Zadivid Dibal CS1100");
    inline static const QString TITULO_KUBRIX = QStringLiteral("Pesada con Zadivid Kubrix Grammeta");
    inline static const QString TITULO_PRUEBA_KUBRIX = QStringLiteral("Pesada con Báscula Kubrix Grammeta");
    inline static const QString CAPTION_ETIQUETA = QStringLiteral("Pesada para etiquetado y envasado");
    inline static const QString IMAGEN_BASCULA = QStringLiteral("zadivid128x128");

protected:
    // The key row below the product; kinds add theirs at the end.
    QPushButton* teclaTara(const QString& cTexto, int nPosicion);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override { cancelarPeso(); }
    void mostrarPrecio();
    // Work the kinds add at the end of the opening / at the dialog's end.
    virtual void alAbrir() {}
    virtual void alTerminar() {}

private:
    void abrir();
    bool lAbierto = false;
    bool lTerminado = false;
    void terminar(int nResultado);
};

// The sale screen's weighing. "PVP" changes the price of this weighing; the
// sale controller gets (accepted, weight, tare, price) through bFinPesada.
class TFormPesadaTPV : public TFormPesadaBase {
    Q_OBJECT
public:
    TFormPesadaTPV(TBascula* oDibal, const TDecimal& nPrecio, const QString& cDescripcion, QWidget* oPadre = nullptr);
    QPushButton* oBtnPVP = nullptr;
    std::function<void(bool lAceptada, const TDecimal& nPeso, const TDecimal& nTara, const TDecimal& nPrecio)> bFinPesada;
    // The sale screen's price dialog in weighing mode (set by the sale
    // screens); without it the price is asked in a plain number box.
    static inline std::function<bool(TDecimal& nPrecio, QWidget* oPadre)> bDialogoPrecio;
    void cambiarPVP();
    TDecimal precio() const { return oPesada.precioVisor; }
    inline static const QString TITULO_PRECIO = QStringLiteral("Precio de esta pesada");

protected:
    void alTerminar() override;
};

// The terminal configuration's scale test. Over the sale screen it hides
// the lines grid and disables the action buttons until it ends.
class TFormDibalCS1100 : public TFormPesadaBase {
    Q_OBJECT
public:
    TFormDibalCS1100(TBascula* oDibal, QWidget* oPadre = nullptr, QWidget* oGrid = nullptr,
                     const QList<QWidget*>& aBotones = {});
    ~TFormDibalCS1100() override;
    inline static const QString MSG_PESO = QStringLiteral("Peso en la báscula: ");
    // "Peso en la báscula: " and the weight in the form "99.999".
    static QString textoPeso(const TDecimal& nPeso);

private:
    QPointer<QWidget> oGrid;
    QList<QPointer<QWidget>> aBotones;
    QList<bool> aEstadoBtn;
    bool lGridVisible = false;
};

class TFormPesadaEtiqueta : public TFormPesadaBase {
    Q_OBJECT
public:
    TFormPesadaEtiqueta(TBascula* oDibal, const TDecimal& nPrecio, const QString& cDescripcion,
                        QWidget* oPadre = nullptr);
    QPushButton* oBtnTaraManual = nullptr;
};

// Order serving and packing: accumulation, the manual tare, the scale
// link's display text.
class TFormPesadaFabrica : public TFormPesadaBase {
    Q_OBJECT
public:
    TFormPesadaFabrica(TBascula* oZadivid, const TDecimal& nPrecio, const QString& cDescripcion,
                       bool lEnvasando = false, const QString& cFormatoEtiq = QString(), QWidget* oPadre = nullptr);
    TBascula*& oZadivid = oDibal;
    bool lEnvasando = false;
    QString cFormatoEtiq;
    // The company's quantity mask without "@Z" (the point-of-sale module sets it).
    QString pictureCant;
    static inline std::function<QString()> bMascaraCantidad;
    // The scale link's display text (the link sets it when it opens the dialog).
    std::function<void(const QString&)> bTextoEnlace;
    QPushButton* oBtnTaraManual = nullptr;
    QPushButton* oBtnAcumular = nullptr;
    QLabel* oLblAcumulado = nullptr;
    QLabel* oLblFormato = nullptr;
    void acumularPesada();

    inline static const QString TITULO_ENVASANDO = QStringLiteral("E N V A S A N D O");
    inline static const QString SIN_PRODUCTO = QStringLiteral("** Sin producto seleccionado **");
    inline static const QString PESO_ACUMULADO = QStringLiteral("Peso Acumulado");

protected:
    void alAbrir() override;
    void alTerminar() override;
};

// The tare typed by hand, in kilos; sent in grams.
class TFormTaraManual : public TForm {
    Q_OBJECT
public:
    explicit TFormTaraManual(TBascula* oDibal, QWidget* oPadre = nullptr);
    TEdit* oEdit = nullptr;
    TtecladoCobros* oTeclado = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnSalir = nullptr;
    void aceptarTara();

    inline static const QString CAPTION = QStringLiteral("Seleccione Cantidad deseada");
    inline static const QString TITULO = QStringLiteral("INTRODUZCA TARA MANUAL");

private:
    TBascula* oDibal = nullptr;
};

// Shown while a weighing is in progress.
class TFormPesada : public QWidget {
    Q_OBJECT
public:
    explicit TFormPesada(QWidget* oPadre = nullptr, std::function<void(TFormPesada&)> OnInitialize = {});
    QLabel* oLabel = nullptr;
    QLabel* oImagen = nullptr;
    inline static const QString TEXTO = QStringLiteral("Pesando Vantora-Kubrix");
    inline static const QString IMAGEN = QStringLiteral("Pesando_peque");
};
