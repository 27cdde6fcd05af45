#pragma once
// "Datos de la tienda en la Web": the shop's settings in four pages
// (Empresa, Portes, Entrada, TPV de pago), its carriers and, through
// "Patrocinadores", its sponsor banners. The merchant's signing key is shown
// masked and empty: typing one replaces it, leaving it empty keeps it.
#include "exchange/TDatosTiendaWeb.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QWidget;
class TPublic;

// "Altas de tipos de transportes".
class TFormMantTransportes : public QDialog {
    Q_OBJECT
public:
    explicit TFormMantTransportes(QWidget* oParent = nullptr);
    QLineEdit* oNombre = nullptr;
    QLineEdit* oPrecio = nullptr;
    QPushButton* oAceptar = nullptr;
};

// "Patrocinadores": the banners, 540 × 35; "+" and "-" for the technician.
class TFormpatrocinadores : public QDialog {
    Q_OBJECT
public:
    TFormpatrocinadores(TDatosTiendaWeb& oDatos, bool lTecnico, QWidget* oParent = nullptr);
    QTableWidget* oBrw = nullptr;
    QPushButton* oMas = nullptr;
    QPushButton* oMenos = nullptr;
    void cargar();
    // A picture file made a 540 × 35 JPEG banner.
    bool anadir(const QString& cFichero);
    void borrar();

private:
    TDatosTiendaWeb& oDatos_;
};

class TFormDatosEmpresa : public QDialog {
    Q_OBJECT
public:
    TFormDatosEmpresa(TPublic* p, QWidget* oParent = nullptr);

    TDatosTiendaWeb oDatos;
    QTabWidget* oPaginas = nullptr;
    QHash<QString, QWidget*> aControles; // by column
    QLineEdit* oClaveTpv = nullptr;
    QLabel* oMuestra = nullptr;
    QLabel* oIvaIncluido = nullptr;
    QTableWidget* oBrwTransportes = nullptr;
    QPushButton* oBtnGuardar = nullptr;
    QPushButton* oBtnCancelar = nullptr;
    QPushButton* oBtnPatrocinadores = nullptr;
    bool lCargado = false;

    // Controls → row, saved; the bound company, series and warehouse go to
    // the global context.
    bool guardar();
    void cargarTransportes();
    void refrescaMuestra();
    void refrescaEntrada();

    inline static const QString TITULO = QStringLiteral("Datos de la tienda en la Web");

private:
    QWidget* pagina(const QString& cTitulo);
    void leerControles();
    TPublic* p_;
};
