#pragma once
// "Datos de la tienda en la Web": the shop's settings in four pages
// (Empresa, Portes, Entrada, TPV de pago), its carriers and, through
// "Patrocinadores", its sponsor banners. The merchant's signing key is shown
// masked and empty: typing one replaces it, leaving it empty keeps it.
#include "exchange/TDatosTiendaWeb.h"
#include "ui/TDialogosPequenos.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QWidget;
class TProceso;
class TPublic;

// "Altas de tipos de transportes".
class TFormMantTransportes : public QDialog {
    Q_OBJECT
public:
    explicit TFormMantTransportes(QWidget* oParent = nullptr);
    ~TFormMantTransportes() override;
    QLineEdit* oNombre = nullptr;
    QLineEdit* oPrecio = nullptr;
    QPushButton* oAceptar = nullptr;
};

// "Patrocinadores": the banners, 540 × 35; "+" and "-" for the technician.
class TFormpatrocinadores : public QDialog {
    Q_OBJECT
public:
    TFormpatrocinadores(TDatosTiendaWeb& oDatos, bool lTecnico, QWidget* oParent = nullptr);
    ~TFormpatrocinadores() override;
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
    ~TFormDatosEmpresa() override;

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
    QPushButton* oBtnEmpresa = nullptr;  // companies of the installation
    QPushButton* oBtnFamilia = nullptr;  // family picker of the entry page
    QLabel* oNombreFamilia = nullptr;    // the chosen family's path
    bool lCargado = false;

    // Controls → row, saved; the bound company, series and warehouse go to
    // the global context.
    bool guardar();
    void cargarTransportes();
    void refrescaMuestra();
    void refrescaEntrada();
    void muestraLogo();
    void muestraFamilia();
    // "Fichero de empresas": the chosen company's code becomes the bound company.
    void buscarEmpresa();
    // The family picker: the code into the field, its path beside it.
    void buscarFamilia();

    inline static const QString TITULO = QStringLiteral("Datos de la tienda en la Web");
    inline static const QString TITULO_EMPRESAS = QStringLiteral("Fichero de empresas");
    inline static const QString& DIALOGO_EMPRESAS = DLG_SCANMINI;

    // The table groups on the directory and shop connections, ended with the window.
    std::shared_ptr<TProceso> oProcesoDirectorio, oProcesoTienda;

private:
    QWidget* pagina(const QString& cTitulo);
    void leerControles();
    TPublic* p_;
};
