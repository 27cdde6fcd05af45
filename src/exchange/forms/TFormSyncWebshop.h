#pragma once
// "Sincronización con internet (Pedidos ZorvWebshop)": the copy of the
// catalogue and customers to the shop (upload) or, with permission, from it
// (download), with the first-level families left out.
#include "exchange/TSyncWebshop.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TPublic;

// The first-level families: a double click selects or unselects a row.
class TFormScanMiniFamiliasExluir : public QDialog {
    Q_OBJECT
public:
    TFormScanMiniFamiliasExluir(const QList<QPair<QString, QString>>& aFamilias, QWidget* oParent = nullptr);
    ~TFormScanMiniFamiliasExluir() override;
    QTableWidget* oBrw = nullptr;
    QPushButton* oAceptar = nullptr;
    void alternar(int nFila);
    QList<QPair<QString, QString>> seleccionadas() const;

    inline static const QString CABECERA = QStringLiteral("Elija las Familias que no se copiarán");
    inline static const QString AYUDA = QStringLiteral("Doble click Seleccionar/No Seleccionar");
};

class TFormSyncWebshop : public QDialog {
    Q_OBJECT
public:
    TFormSyncWebshop(TPGconnection* oLocal, TPGconnection* oTienda, TPublic* p, QWidget* oParent = nullptr);
    ~TFormSyncWebshop() override;

    TSyncWebshop oSync;
    QRadioButton* oSubir = nullptr;
    QRadioButton* oBajar = nullptr;
    QLabel* oLblDestino = nullptr;
    QLabel* oLblOrigen = nullptr;
    QCheckBox* oArticuloCompleto = nullptr;
    QCheckBox* oArticulos = nullptr;
    QCheckBox* oFotos = nullptr;
    QCheckBox* oTextos = nullptr;
    QCheckBox* oFamilias = nullptr;
    QCheckBox* oClienteCompleto = nullptr;
    QListWidget* oListaFam = nullptr;
    QPushButton* oBtnSeleccionar = nullptr;
    QPushButton* oBtnSincronizar = nullptr;
    QPushButton* oBtnSalir = nullptr;
    QPushButton* oBtnSAT = nullptr;
    QProgressBar* oBarra = nullptr;
    QLabel* oLblTabla = nullptr;

    void checkDireccionSincronizacion();
    void seleccionarFamilias();
    void sincronizar();
    // The pick list (tests answer it).
    std::function<bool(TFormScanMiniFamiliasExluir&)> bElegir;

    inline static const QString TITULO = QStringLiteral("Sincronización con internet (Pedidos ZorvWebshop)");

private:
    void cargarLista();
    void cambiaArticuloCompleto();
    TPublic* p_;
};
