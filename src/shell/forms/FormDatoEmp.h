#pragma once
// "Datos de Empresa": the settings row of the current company on three pages
// (company and remittance presenter with the logo, accounting links, digits
// of the number kinds). Leaving with "&Aceptar" saves the row and reloads the
// company settings; a failed save keeps the form open.
#include "shell/TMantDatosemp.h"
#include "ui/TForm.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDatosemp;
class TEdit;
class TEnlaceControlesQt;
class TPGconnection;

// An up-down beside an edit: its arrows move the edit's whole number between
// the limits.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(TEdit* oBuddy, int nMin, int nMax, QWidget* oPadre = nullptr);
    TEdit* oBuddy;
    int nMin = 0;
    int nMax = 0;
    void setRango(int nMinimo, int nMaximo);
    void paso(int n); // +1 up, -1 down
    int valor() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

class FormDatoEmp : public TForm {
    Q_OBJECT
public:
    // oDatosEmp: the company settings object reloaded at the start and after
    // the save (may be null). cPermiso: the option's letter; "C" and "N" show
    // the row without changing it.
    FormDatoEmp(TPGconnection* oCon, TDatosemp* oDatosEmp, const QString& cPermiso = QString(),
                QWidget* oParent = nullptr);
    ~FormDatoEmp() override;
    // "&Aceptar" is the only way out: Esc and the window's close save as it does.
    void reject() override { BtnAceptaClick(); }

    // A pair of digit edits with their up-downs and the most digits of the kind.
    struct TDigitos {
        TEdit* oEnteros = nullptr;
        TEdit* oDecimales = nullptr;
        TUpDown* oUpEnteros = nullptr;
        TUpDown* oUpDecimales = nullptr;
        int nMax = 0;
        int nMin = 1;
    };

    TMantDatosemp oMant;
    TDatosemp* oDatosEmp = nullptr;
    std::unique_ptr<TEnlaceControlesQt> oEnlace;
    QTabWidget* oFolder = nullptr;
    QLabel* oLogo = nullptr;
    QPushButton* oBtnLogo = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QToolButton* oBtnTeclado = nullptr;
    QList<TDigitos> aDigitos; // Ventas x3, Compras x3, Total Documento, Suma de Totales
    QByteArray oImagenLogo;   // a logo picked while the form is open
    bool lSoloConsulta = false;

    // The bound control of a column of datosemp.
    QWidget* control(const QString& cColumna) const;
    void CalcRango(const TDigitos& d);
    void BuscarLogotipo();
    // Saves and closes with 1; the form stays open when the save fails.
    bool BtnAceptaClick();

    inline static const QString CARGO = QStringLiteral("DATOSEMP_");

private:
    QWidget* paginaEmpresa();
    QWidget* paginaContable();
    QWidget* paginaMoneda();
    TEdit* edit(QWidget* oPadre, const QString& cEtiqueta, const QString& cColumna, int x, int y, int nAnchoEtiqueta,
                int nAncho);
    void mostrarLogo(const QByteArray& b);
};
