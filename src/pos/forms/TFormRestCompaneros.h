#pragma once
// The companions of the touch sale screens: "Otras Opciones", the
// maintenance-mode panel, the touch price dialog and the touch customer
// search. The last three are reached by name through the user-interface
// port (the controller opens them).
#include "base/TDecimal.h"
#include "ui/TForm.h"

#include <QVariantMap>
#include <functional>

class QLabel;
class QLineEdit;
class QTabBar;
class TBrowse;

// Captions of "Otras Opciones".
inline const QString OTR_VOLVER = QStringLiteral("Volver");
inline const QString OTR_SALIR = QStringLiteral("Salir");
inline const QString OTR_BOTONES = QStringLiteral("Configurar Botones");
inline const QString OTR_VENTAS = QStringLiteral("Ventas por productos");
inline const QString OTR_GRAFICAS = QStringLiteral("Estadísticas Gráficas");
inline const QString OTR_ETIQUETA = QStringLiteral("Etiqueta de Envasado");
inline const QString OTR_PRECIOS = QStringLiteral("Cambiar Precios");
inline const QString OTR_MOVCAJA = QStringLiteral("Movimientos de caja");
inline const QString OTR_VERX = QStringLiteral("VER\nCierre");
inline const QString OTR_Z = QStringLiteral("CIERRE TOTAL");
inline const QString OTR_TICKETS = QStringLiteral("Tickets");
inline const QString OTR_ENVIAR = QStringLiteral("Enviar Recibir");
inline const QString OTR_PEDIDOS = QStringLiteral("Pedidos");

// Screens of other modules the options open by name (their modules register them):
// in "mant" (the sale controller as TMantTPV*), and "tipo" ("X"/"Z") for the close.
inline const QString MSG_SOLO_CONSULTA_TPV = QStringLiteral("Con esta opción sólo puede consultar.");
inline const QString DLG_CHART_TPV = QStringLiteral("TFormChartTPV");
inline const QString DLG_TICKETS_CIERRE = QStringLiteral("TFormTicketsAntesCierre");
inline const QString ACCION_ENVIA_RECIBE = QStringLiteral("util_envrec");

inline const QString MSG_RESTAURAR_ORDEN = QStringLiteral(
    "¿Está seguro de poner la ordenación de la familia/categoría en orden alfabético y desechar las modificaciones del "
    "orden ?");
inline const QString MSG_BOTON_RESTAURAR_ORDEN =
    QStringLiteral("Restaurar orden original de la familia/categoría alfabéticamente");
inline const QString MSG_NO_RESETEAR = QStringLiteral("No se ha podido resetear la familia");

// "Otras Opciones": the caption chosen ("" for "Volver" or closed). An option
// with a cargo passes bCheck first; a refusal leaves the panel open.
class TFormRestOtros : public TForm {
    Q_OBJECT
public:
    TFormRestOtros(bool lBascula, bool lTecnico, std::function<bool(const QString& cCargo)> bCheck,
                   QWidget* oPadre = nullptr);
    QString cElegida;
    QList<QPushButton*> aBotones;
    QPushButton* boton(const QString& cCaption) const;
    // The cargo each option is checked with ("" none).
    static QString cargo(const QString& cCaption);

private:
    std::function<bool(const QString&)> bCheck_;
};
QString ELEGIROTROS(bool lBascula, bool lTecnico, QWidget* oPadre, std::function<bool(const QString& cCargo)> bCheck);

// The maintenance-mode panel: title, exit and (button order) the restore key.
class TFormPanelIzqPVP : public TForm {
    Q_OBJECT
public:
    TFormPanelIzqPVP(const QString& cTitulo, const QString& cSalir, int nModo, QWidget* oPadre = nullptr);
    QLabel* oLblTitulo = nullptr;
    QPushButton* oBtnSalir = nullptr;
    QPushButton* oBtnRestaurar = nullptr;
    // Restores the alphabetical order of the family shown.
    void restaurar();

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
};

// The price dialog for this weighing only and for this label only, by name:
// in and out "precio", in "descripcion".
inline const QString DLG_PVP_PESADA = QStringLiteral("TFormCambiaPvpTACTIL.pesada");
inline const QString DLG_PVP_ETIQUETA = QStringLiteral("TFormCambiaPvpTACTIL.etiqueta");

// "CAMBIO DE PRECIOS": the new price typed on the touch keypad.
class TFormCambiaPvpTACTIL : public TForm {
    Q_OBJECT
public:
    enum class Uso { Articulo, Pesada, Etiqueta };
    TFormCambiaPvpTACTIL(Uso nUso, const QString& cDescripcion, const TDecimal& nActual, QWidget* oPadre = nullptr);
    const Uso nUso;
    QLabel* oLblActual = nullptr;
    QLineEdit* oGetPrecio = nullptr;
    TDecimal nuevoPrecio() const;
};

// "Buscar cliente": the customer list with letter tabs; out "nId" and "codigoc".
class TFormScanCliTACTIL : public TForm {
    Q_OBJECT
public:
    explicit TFormScanCliTACTIL(QWidget* oPadre = nullptr);
    TBrowse* oBrw = nullptr;
    QLabel* oLblCuenta = nullptr;
    QTabBar* oTabs = nullptr;
    QPushButton *oBtnNuevo = nullptr, *oBtnModificar = nullptr, *oBtnBorrar = nullptr, *oBtnAceptar = nullptr,
                *oBtnCancelar = nullptr;
    QList<QVariantList> aFilas; // id, codigoc, rsocialc, direccic
    qint64 nId = 0;
    QString cCodigoc;
    void cargar();
    void irALetra(const QString& cLetra);
    void mantener(bool lNuevo, bool lBorrar);
    void aceptar();
};

// Registers the companions' dialogs, the price hooks of the weighing and
// label dialogs, and the menu action of the sale screen.
void REGISTRARCOMPANEROSTPV();
// "Enviar Recibir" over a veil that covers the sale screen.
void ENVIARRECIBIRTPV(QWidget* oPantalla);
