#pragma once
// The "Gestor de tareas": the list of tasks with its filters (user, label,
// only mine, only the others', the four state pictures), the counts, the
// mark of the selected task (notification and priority), its follow-up
// comments, and the buttons that create, edit and delete tasks. What it
// shows and does is Ttareas's; the card and the label window are dialogs.
#include "clinic/Ttareas.h"
#include "ui/TForm.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QSplitter;
class QToolButton;
class TBrowse;
class TComboBox;
class TRichEdit;

class TFormTareas : public TForm {
    Q_OBJECT
public:
    TFormTareas(TPGconnection* oCon, TPGconnection* oConConfig, const QString& cUsuario, bool isAdmin,
                const QString& cPermiso = QString(), QWidget* oPadre = nullptr);

    Ttareas oTareas;
    QLabel* oTitulo = nullptr;
    QLabel* oFecha = nullptr;
    TComboBox* oUsuarios = nullptr;
    QCheckBox* oVerTodos = nullptr;
    TComboBox* oEtiquetas = nullptr;
    QCheckBox* oSoloMias = nullptr;
    QCheckBox* oSoloDemas = nullptr;
    QList<QToolButton*> aBtnEstados;
    QList<QLabel*> aCuentas;
    QLabel* oTotal = nullptr;
    QSplitter* oSplitter = nullptr;
    TBrowse* oBrw = nullptr;
    QLabel* oTituloComentarios = nullptr;
    TRichEdit* oComentarios = nullptr;
    QButtonGroup* oNotifica = nullptr;
    QButtonGroup* oPrioridad = nullptr;
    QPushButton *oBtnNueva = nullptr, *oBtnEditar = nullptr, *oBtnEliminar = nullptr, *oBtnRefrescar = nullptr,
                *oBtnPantalla = nullptr, *oBtnSalir = nullptr;
    bool lComentariosVisibles = true;

    QLabel* oLogo = nullptr;
    // The company's logo, when its file exists.
    void setLogo(const QString& cFichero);
    void refrescar();
    void refrescarSeleccion();
    void pantallaCompleta();

    // The "TAREA" column: on a client narrower than 1600, 400 beside the
    // comments and 600 without them; else 640.
    static int anchoColumnaTarea(int nAnchoCliente, bool lComentarios);
    // The available width of the window's screen.
    int anchoCliente() const;

    inline static const QString TXT_COMENTARIOS = QStringLiteral("Comentarios de seguimiento de la tarea");

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void refrescarEtiquetas();
    bool lCargando = false;
    QList<int> aTamanosSplitter;
};
