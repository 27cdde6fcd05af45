#pragma once
// The report page of a report kind, a page of the main window's process
// folder: the printer list with its paper, the prompts of the chosen layout
// and the list of the kind's layouts; print, preview and export for
// everyone, and the layout's own tools (design, convert, edit, add, remove,
// export the file) for the technician.
#include "reports/TInformeSQL.h"
#include "ui/TFormFolder.h"

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TPromptsInforme;

class TFormInformes : public TFormFolder {
    Q_OBJECT
public:
    TFormInformes(QTabWidget* oFolder, const QString& cNameInforme, bool lTecnico);
    ~TFormInformes() override;

    // Fills the layout list with the runner's rows.
    void loadBrowse();
    // Builds the prompts of the chosen layout; false when the page has nothing to show.
    bool refreshInforme();

    void imprimir();
    void pantalla();
    void exportar();
    void salir();
    void disenar();
    void convertir();
    void editar();
    void anadir();
    void quitar();
    void exportarInforme();
    void elegirImpresora(int nFila);

    QString cTituloPest = QStringLiteral("Informes");
    QString cNameInforme;
    std::unique_ptr<TInformeSQL> oInforme;
    QString cPath;
    bool lRrefreshAuto = true;
    bool lTecnico = false;

    QLabel* oTitulo = nullptr;
    QLabel* oImpresora = nullptr;
    QLabel* oPapel = nullptr;
    QListWidget* oImpresoras = nullptr;
    QGroupBox* oGrupo = nullptr;
    QListWidget* oLista = nullptr;
    QList<QPushButton*> aBotones;        // Imprimir, Pantalla, Exportar, Salir
    QList<QPushButton*> aBotonesTecnico; // Diseñar, Convertir, Editar, +, -, Exportar
    QPushButton* oBtnTeclado = nullptr;

    // The on-screen keyboard of the page (the shell sets it).
    static inline std::function<void(QWidget*)> bTeclado;
    // Whether this terminal has a touch screen.
    static bool pantallaTactil();

    inline static const QString DIALOGO_GRABAR = QStringLiteral("GrabarInformeSQL");
    inline static const QString SIN_IMPRESORAS = QStringLiteral("No hay impresoras instaladas");

protected:
    void CreateForm() override;
    void OnInitialize() override;

private:
    int posicion() const;
    void recargar(int nPos);
    bool ejecutar(int nModo);
    TPromptsInforme* oPrompts = nullptr;
};
