#pragma once
// The record-card page opened by almost every maintenance option. A side bar
// with three states ("Menú Inicio", "Consultando", "Editando") drives one table
// dataset through new, search, next/previous, modify, delete, save and cancel;
// the subject's rules live in the record panel (TFormPanel) the page hosts,
// reached through the hooks below.
#include "base/TValor.h"
#include "ui/TFormFolder.h"

#include <functional>

class QToolButton;
class TBarraLateral;
class TFormPanel;

inline const QString MSG_BD_VACIA = QStringLiteral("Sólo puede crear una ficha, \nla base de datos está vacía");
inline const QString TIT_OPCION_NO_PERMITIDA = QStringLiteral("Opción no permitida");
inline const QString MSG_BORRAR_FICHA = QStringLiteral("¿Está usted seguro de borrar la ficha?");
inline const QString TIT_BORRAR_FICHA = QStringLiteral("Aseguresé del borrado");
inline const QString MSG_ERROR_EDICION = QStringLiteral("No se puede grabar, existe un error en la edición");
inline const QString TIT_CONTROL_DATOS = QStringLiteral("¡Control de datos!");
inline const QString MSG_DESEA_GRABAR = QStringLiteral("¿Desea Grabar?");
inline const QString TIT_PULSE_OPCION = QStringLiteral("Pulse una opción");
inline const QString MSG_CANCELAR_EDICION = QStringLiteral("¿Está seguro de cancelar y perder los datos introducidos?");
inline const QString TIT_ATENCION_PUNTOS = QStringLiteral("Atención...");

inline const QString OPC_NUEVA = QStringLiteral("&Nueva Ficha");
inline const QString OPC_BUSCAR = QStringLiteral("&Buscar");
inline const QString OPC_SALIR = QStringLiteral("Salir (Esc)");
inline const QString OPC_SIGUIENTE = QStringLiteral("&Siguiente");
inline const QString OPC_ANTERIOR = QStringLiteral("&Anterior");
inline const QString OPC_MODIFICAR = QStringLiteral("&Modificar");
inline const QString OPC_ELIMINAR = QStringLiteral("&Eliminar");
inline const QString OPC_VOLVER = QStringLiteral("Volver (Esc)");
inline const QString OPC_GRABAR = QStringLiteral("Grabar  (F10)");
inline const QString OPC_CANCELAR = QStringLiteral("Cancelar (Esc)");

class TfrmPadreFicha2 : public TFormFolder {
    Q_OBJECT
public:
    using THook = std::function<bool(TfrmPadreFicha2*, QTabWidget*)>;

    // cPermiso: the maintenance letter of the option being opened ("C" look
    // only, "M" no new records, "N" no modifying or deleting; "" all).
    explicit TfrmPadreFicha2(QTabWidget* oFolder, const QString& cPermiso = QString());
    ~TfrmPadreFicha2() override;

    // State: exactly one of the three is true.
    bool lMenuInicio() const { return nEstado == Estado::MenuInicio; }
    bool lConsulta() const { return nEstado == Estado::Consulta; }
    bool lEditando() const { return nEstado == Estado::Edicion; }
    // The edit flag: the requested value goes through bOnEdit, which decides.
    bool lEdit() const { return lEdit_; }
    void setLEdit(bool l);
    bool lAppend = false;
    bool lActivo = false;
    bool lNoSaveByValids = false;
    bool CheckValids(bool lOk)
    {
        lNoSaveByValids = !lOk;
        return lOk;
    }

    THook bPreNew, bPostNew, bPreSave, bPostSave;
    THook bOnMenuInicio, bOnMenuInicio2, bOnMenuConsulta;
    THook bBuscar, bSkip;
    std::function<bool(TfrmPadreFicha2*, bool)> bOnEdit;
    TfrmPadreFicha2* oPanelPadre = nullptr;
    int posicionMenuLateral = 1;
    TFormPanel* oPanel = nullptr;
    QString cPermiso;

    void ConMutaMenuInicio();
    void ConMutaConsulta();
    void ConMutaEdit();
    void SelectMenu();
    bool EditaGrabar();
    bool ConsultaId(qint64 nId);
    bool refreshConsulta();
    // Opens on the record that the global context asks for, when it asks for
    // this page's table: bFichaConsulta gives (table, condition, the values
    // bound to the condition's $1, $2 ...) and true then. It runs when the
    // page shows and once its panel (and so its dataset) exists.
    void runConsultaFicha();
    static inline std::function<bool(QString& cTabla, QString& cWhere, QList<TValor>& aParams)> bFichaConsulta;
    void Create() override;

    // Options (and their keys).
    void OpcionNueva();
    void OpcionBuscar();
    void OpcionSalir();
    void OpcionSiguiente();
    void OpcionAnterior();
    void OpcionModificar();
    void OpcionEliminar();
    void OpcionVolver();
    void OpcionGrabar();
    void OpcionCancelar();

    TBarraLateral* barra() const { return oBarra; }
    QToolButton* opcion(const QString& cTexto) const; // the item of that text in any group
    QToolButton* oBtnTeclado = nullptr;
    // The keyboard button shows on touch screens and in technician mode.
    static inline bool lMostrarTeclado = false;
    std::function<void(TfrmPadreFicha2*)> bTeclado;

    // The area right of the side bar where the record panel goes (design units).
    static constexpr int ANCHOBARRA = 190;
    QRect areaPanel() const;

    // What the page's edits hold (texts, choices, ticks, grid cells): taken
    // when editing begins, so that cancelling an untouched card asks nothing.
    QStringList estadoEdicion() const;

protected:
    void CreateForm() override;
    void OnInitialize() override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    enum class Estado { MenuInicio, Consulta, Edicion };
    bool opcionActiva(const QString& cTexto) const;
    void aplicarPermiso();
    void ajustarBarra();
    Estado nEstado = Estado::MenuInicio;
    bool lEdit_ = false;
    QStringList aEstadoAlEditar_;
    TBarraLateral* oBarra = nullptr;
    int nGrupoInicio = 0, nGrupoConsulta = 0, nGrupoEdicion = 0;
};
