#pragma once
// The window of the A3 accounting export: the company's code in the
// package, the account length, the output folder and four groups (sales,
// purchases, collections, payments), each with its selection and its button.
#include "exchange/TModuloExportaConta.h"
#include "ui/TForm.h"

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;
class TDateEdit;
class TEdit;
class TPGconnection;

class TFormEnlaceA3 : public TForm {
    Q_OBJECT
public:
    // cPermiso: the option's letter ("C": nothing is exported).
    explicit TFormEnlaceA3(TPGconnection* oCon, const QString& cPermiso = QString(), QWidget* oParent = nullptr);
    ~TFormEnlaceA3() override;

    struct TGrupo {
        TDateEdit *oFecha1 = nullptr, *oFecha2 = nullptr;
        TEdit *oSerie1 = nullptr, *oSerie2 = nullptr, *oNum1 = nullptr, *oNum2 = nullptr;
        TEdit *oCliPro1 = nullptr, *oCliPro2 = nullptr;
        QLabel* oFichero = nullptr;
        QPushButton* oBoton = nullptr;
    };
    TEdit* oCodEmpresa = nullptr;
    QSpinBox* oNivel = nullptr;
    TEdit* oCarpeta = nullptr;
    QPushButton* oBtnCarpeta = nullptr;
    std::array<TGrupo, 4> aGrupos;

    // One export with the window's values; true when the file was written.
    bool exportar(TModuloExportaConta::TExporta tipo);
    // Opens a file of the output folder (the label of its name).
    void abrirFichero(const QString& cFichero);
    void guardarAjustes() const;

    // Opens a text file for reading (the program's text viewer); tests replace it.
    static std::function<void(const QString&)> bAbrirTexto;

    inline static const QString TITULO = QStringLiteral("Módulo Enlace contable con software A3|Asesor");
    inline static const QString FICHERO_AJUSTES = QStringLiteral("configExportA3.zrv");
    inline static const QString NO_EXISTE = QStringLiteral("No existe el fichero");

protected:
    void done(int r) override;

private:
    TPGconnection* oCon_ = nullptr;
};

// Registers the menu action util_enlacea3.
void INSTALARENLACEA3QT();
