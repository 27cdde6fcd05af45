#pragma once
// The family page of the process folder: the tree, the branch, comment and
// number of articles of the selected family, and the keys N (new family),
// S (new sub-family), M (modify), E (delete), T or Esc (close), with the
// option's letter honoured ("C" look only, "M" no new families, "N" no
// changes or deletions). The family report prints the table.
#include "masterdata/TFamilias.h"
#include "ui/TFormFolder.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFormFamilias : public TFormFolder {
    Q_OBJECT
public:
    TFormFamilias(QTabWidget* oFolder, TPGconnection* oCon, const QString& cPermiso = QString());

    TMantFamilias oMant;
    QString cPermiso;
    QTreeWidget* oArbol = nullptr;
    QLabel* oRama = nullptr;
    QLabel* oComenta = nullptr;
    QLabel* oArticulos = nullptr;
    QPushButton* oBtnNueva = nullptr;
    QPushButton* oBtnSub = nullptr;
    QPushButton* oBtnModificar = nullptr;
    QPushButton* oBtnEliminar = nullptr;
    QPushButton* oBtnImprimir = nullptr;
    QPushButton* oBtnSalir = nullptr;

    inline static const QString TITULO = QStringLiteral("Familias");
    inline static const QString MSG_NO_ENCUENTRA = QStringLiteral("No encuentra : ");
    inline static const QString INFORME_FAMILIAS = QStringLiteral("familias");

    QString familiaSeleccionada() const;
    void refrescar(const QString& cSeleccionar = QString());
    void mostrarSeleccion();
    void Nueva(bool lSubfamilia);
    void Modificar();
    void Eliminar();
    void Imprimir();
    void Salir();

protected:
    void CreateForm() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool tecla(int nTecla);
    TPGconnection* oCon_;
};
