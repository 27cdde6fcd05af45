#pragma once
// "Configuración TPV": the terminal's configuration row on six pages
// (drawer, customer display, ticket, drawer opening and printers, work mode
// and scale, seller security), and the list of every terminal's row to copy
// one onto this terminal or delete one (TFormCopyConfigTerminal).
#include "pos/TMantConfiTPV.h"
#include "ui/TForm.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TBrowse;
class TFormTecladoNumerosEdit;

class TFormConfiTPV : public TForm {
    Q_OBJECT
public:
    // cPermiso: the option's letter ("C" look only: nothing can be saved).
    explicit TFormConfiTPV(const QString& cPermiso = QString(), QWidget* oParent = nullptr,
                           TPGconnection* oConfig = nullptr, const QString& cIdTerminal = QString());

    TMantConfiTPV oMant;
    QTabWidget* oFolder = nullptr;
    QLabel* oLblId = nullptr;
    QPushButton* oBtnGrabar = nullptr;
    QPushButton* oBtnCancelar = nullptr;
    QPushButton* oBtnCopiar = nullptr;
    // Drawer.
    QPushButton* oBtnProbarCajon = nullptr;
    QPushButton* oBtnCajonInteligente = nullptr;
    // Comanda printers 1 to 4: their "Probar".
    QList<QPushButton*> aBtnProbarBuzzer;
    // Scale.
    QCheckBox* oChkKubrix = nullptr;
    QCheckBox* oChkDibal = nullptr;
    QGroupBox* oGrpKubrix = nullptr;
    QLabel* oLblSerieKubrix = nullptr;
    QLabel* oFotoModelo = nullptr;
    QPushButton* oBtnProbarBascula = nullptr;
    QLineEdit* oGetTransaccion = nullptr;
    // Security.
    QPushButton* oBanner = nullptr;
    QLineEdit* oGetCodigoAdmin = nullptr;
    TFormTecladoNumerosEdit* oTeclado = nullptr;

    // The control of a field of the row (by its name in any case).
    QWidget* control(const QString& cCampo) const { return aControles.value(cCampo.toLower()); }
    // The controls' values into the row, and the row into the controls.
    void controlesAFila();
    void filaAControles();

    void Grabar();
    void Cancelar();
    void Copiar();
    void conmutaSeguridad();
    void refrescaBascula();
    void refrescaBanner();

    inline static const QString TEXTO_ID = QStringLiteral("Id interno: ");
    inline static const QString TEXTO_SERIE_KUBRIX = QStringLiteral("Nº de Serie báscula Kubrix: ");
    // The empty choices of series and warehouse, as they work.
    inline static const QString TEXTO_SERIE_DEL_ANIO = QStringLiteral("Serie del año");
    inline static const QString TEXTO_SIN_SERIE = QStringLiteral("Ninguna");

private:
    void paginaCajon(QWidget* p);
    void paginaVisor(QWidget* p);
    void paginaTicket(QWidget* p);
    void paginaImpresion(QWidget* p);
    void paginaModo(QWidget* p);
    void paginaSeguridad(QWidget* p);
    QLineEdit* edit(const QString& cCampo, QWidget* p, int x, int y, int w, int h = 24);
    QCheckBox* check(const QString& cCampo, const QString& cCaption, QWidget* p, int x, int y, int w, int h = 22);
    QComboBox* combo(const QString& cCampo, const QStringList& aItems, bool lEditable, QWidget* p, int x, int y, int w,
                     int h = 24);
    QLabel* etiqueta(const QString& c, QWidget* p, int x, int y, int w, int h = 22);
    void mostrarModelo();

    QHash<QString, QWidget*> aControles;
    // Combos whose stored value is the leading text of an item (up to the first ".").
    QHash<QString, bool> aComboCodigo;
    QList<QRadioButton*> aApertura;
    QString cPermiso_;
};

// The terminals' rows: "Copiar" returns the chosen terminal's identity.
class TFormCopyConfigTerminal : public TForm {
    Q_OBJECT
public:
    TFormCopyConfigTerminal(TMantConfiTPV& oMant, QWidget* oParent = nullptr);
    TBrowse* oBrw = nullptr;
    QPushButton* oBtnCopiar = nullptr;
    QPushButton* oBtnBorrar = nullptr;
    QPushButton* oBtnSalir = nullptr;
    QString cIdElegido;

    void cargar();
    void Copiar();
    void Borrar();

private:
    TMantConfiTPV& oMant_;
};

// The dialog from a menu or at start-up: asks the access code first while
// the terminal's security is on.
void ABRIRCONFITPV(const QString& cPermiso, QWidget* oPadre);
