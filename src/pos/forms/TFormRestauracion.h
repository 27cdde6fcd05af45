#pragma once
// The touch sale screens of bars, fast-food counters and shops: the open
// table or account with its lines and total, the keypad with the sale keys,
// the family and article buttons. TFormRestauracion3 is the one the menu
// action "Ftpvtactilrest" opens (a full-screen kiosk window); the older
// TFormRestauracion differs in captions, pictures and the bin key. Every
// touch menu (the main windows' buttons, the blind menu, the "T.P.V." menu)
// runs "Ftpvtactilrest", so no entry opens the older one: it is built as
// ABRIRTPVTACTIL (permission, false) for whoever wants it. All the
// selling is the controller's (TMantRestauracion): the screen shows what
// it is told through TVistaRestauracion and hands every key to it.
#include "documents/TFormDoc.h"
#include "pos/TBotonesTPV.h"
#include "pos/TVistaRestauracion.h"
#include "ui/TForm.h"

#include <QHash>
#include <QPointer>
#include <memory>

class QFont;
class QLabel;
class QPushButton;
class QToolButton;
class TBrowse;
class TMantRestauracion;
class TMySQLdataset;
class TZorvLineas;
class TZorvLineasQt;
class TZoomForm;

inline const QString TIT_RESTAURACION = QStringLiteral("TPV Táctil");
inline const QString MSG_SIN_PRODUCTOS_COMANDA = QStringLiteral("No existen productos en la comanda");

class TFormRestauracion : public TForm, public TFormDoc, public TVistaRestauracion, public TVistaBotonesTPV {
    Q_OBJECT
public:
    // l3: the screen of the menu action (TFormRestauracion3).
    explicit TFormRestauracion(bool l3 = true, QWidget* oPadre = nullptr);
    ~TFormRestauracion() override;

    const bool l3;
    bool lOk = false;
    bool lSalir = false; // "Salir" of "Otras Opciones": close once the panel is gone
    QString cPermiso;    // the option's letter: "C" looks only

    std::unique_ptr<TMantRestauracion> oMant;
    std::unique_ptr<TGestionBtnFam> oGestFam;

    // The keys by caption as the controller names them (TECLA_*), and the rest.
    QHash<QString, QPushButton*> aTeclas;
    QPushButton *oBtnArticulo = nullptr, *oBtnCantidad = nullptr, *oBtnPVP = nullptr, *oBtnCobro = nullptr,
                *oBtnComanda = nullptr, *oBtnMesas = nullptr, *oBtnBarra = nullptr, *oBtnCajon = nullptr,
                *oBtnImprimir = nullptr, *oBtnOtros = nullptr, *oBtnNota = nullptr, *oBtnCliente = nullptr,
                *oBtnSeguridad = nullptr;
    QHash<QString, QPushButton*> aTeclado; // "0".."9", "DECIMAL", "DEL", "SIGNO"
    QLabel *oLblNumero = nullptr, *oLblTituloNumero = nullptr, *oLblRapida = nullptr, *oLblCliente = nullptr,
           *oLblTotal = nullptr, *oLblVisor = nullptr, *oLblZoom = nullptr, *oLblZoomCant = nullptr,
           *oLblFecha = nullptr, *oLblVersion = nullptr, *oLabelFam = nullptr;
    QWidget* oPanelTicket = nullptr;
    QWidget* oPanelPieFoto = nullptr;
    TBrowse* oBrwLineas = nullptr;
    QToolButton *oBtnLinAnt = nullptr, *oBtnLinSig = nullptr, *oBtnPapelera = nullptr;
    QToolButton* oBtnLogo = nullptr; // the product's logo in the foot (TFormRestauracion3)
    QList<QPushButton*> aBtnFam;
    QPushButton *oBtnFamAnt = nullptr, *oBtnFamSig = nullptr, *oBtnArtAnt = nullptr, *oBtnArtSig = nullptr;
    QList<QPushButton*> aLabelArt;  // text tiles
    QList<QToolButton*> aImageArt;  // photo tiles
    QList<QLabel*> aLabelTxt;       // captions under the tiles
    int nBtnArt() const { return l3 ? 24 : 28; }

    // The view of the controller.
    void visor(const QString& cTexto) override;
    void zoom(const QString& cDescripcion, const QString& cCantidad) override;
    void fecha(const QString& cTexto) override;
    void activarTecla(const QString& cTecla, bool lActiva) override;
    void textoTecla(const QString& cTecla, const QString& cTexto) override;
    // The sale keys' captions fitted to their keys (on two lines beside a picture).
    void ajustarTeclas();
    void ajustarTexto(QPushButton* b, const QString& cTexto);
    void ventaRapida(bool lActiva, const QString& cEtiqueta) override;
    void mesa(qint64 nNumero) override;
    void seguridad(bool lVisible, bool lAdministrador, const QString& cTexto) override;
    void lineas() override;
    void focoLineas() override;

    // The view of the buttons.
    void botonFamilia(int i, bool lVisible, const QString& cCargo, const QString& cTexto) override;
    void colorFamilia(int i, bool lPulsado) override;
    void flechasFamilia(bool lAnterior, bool lSiguiente) override;
    void rutaFamilia(const QString& cTexto) override;
    void botonArticulo(int i, const TSlotArt& s) override;
    void flechasArticulo(bool lAnterior, bool lSiguiente) override;
    void focoPantalla() override;

    // The keys.
    void clickNota();
    void clickPapelera();
    void clickOtros();
    // An option of "Otras Opciones" (its caption).
    void opcionOtros(const QString& cOpcion);
    // The open number, customer and total as the header holds them.
    void actualizarTicket();
    // The article with that code marked (button-order mode) or not.
    void marcarArticulo(const QString& cCodart, bool lMarcado);

    // The screen in force (the maintenance panel and the button order reach it).
    static inline QPointer<TFormRestauracion> oActiva;
    // While the maintenance panel is open "Otros" rests: its options would
    // start another mode over the one in force. The controller's wish for
    // the key is kept and comes back when the panel closes.
    void panelMantenimiento(bool lAbierto);
    bool lPanelMantenimiento = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void crearPantalla();
    void crearDatos();
    void modoTrabajo();
    void ajustarBascula();
    void tragarTeclas(QWidget* w);
    QPushButton* tecla(const QString& cTexto, const QString& cImagen, int x, int y, int w, int h, QWidget* oPadre);
    void conectar(QPushButton* b, std::function<void()> f);
    void despues(); // after each key: the ticket panel follows the controller

    std::unique_ptr<TMySQLdataset> oSQLfaccli_, oSQLlineasdoc_, oSQLvencimientos_, oSQLhistcobpag_, oSQLcliente_,
        oSQLarticu_, oSQLldtofam_, oSQLVende_, oSQLfamilias_, oSQLfotos_, oSQLnotas_;
    std::unique_ptr<TZorvLineas> oLineas_;
    std::unique_ptr<TZorvLineasQt> oLineasQt_;
    std::unique_ptr<TZoomForm> oZoom_;
    QString cMarcado_;
    bool lCerrando_ = false;
    bool lOtrosActiva_ = true;
};

// A caption broken into lines that fit the width (each of its own lines too).
QString PARTIRTEXTO(const QString& cTexto, const QFont& f, int nAncho);
// A key's caption on lines of its own: a label laid inside the key (which
// does not wrap by itself), the clicks going through it to the key.
void ROTULAR(QPushButton* b, const QString& cTexto, const QFont& f, const QString& cColor);

// Opens the sale screen as the menu does and returns when it closes; cPermiso
// is the option's letter ("C": looking only, nothing is rung up).
void ABRIRTPVTACTIL(const QString& cPermiso, bool l3 = true, QWidget* oPadre = nullptr);
// The companions' dialogs by name and the menu action; called once at start-up.
void REGISTRARTPVTACTIL();
