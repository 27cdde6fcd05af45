#pragma once
// The window of the link with the older DBF-based edition: import of its
// articles, customers and special prices, and the send of this terminal's
// tickets into its tables, by disk or through its FTP transfer program.
#include "ui/TForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TDateEdit;
class TEdit;
class TPGconnection;

class TFormImportVantora : public TForm {
    Q_OBJECT
public:
    // cPermiso: the option's letter; "C" leaves every button that imports,
    // sends, receives or changes the settings off.
    explicit TFormImportVantora(TPGconnection* oCon, QWidget* oParent = nullptr, const QString& cPermiso = QString());

    // False when the window could not open (no template folder).
    bool lAbierta = true;
    QLabel *oBanner = nullptr, *oRuta = nullptr, *oTexto = nullptr;
    QCheckBox *oArt = nullptr, *oDelArt = nullptr, *oNoFam = nullptr, *oCli = nullptr, *oCliPrecios = nullptr;
    QCheckBox *oTTS = nullptr, *oSobreescribir = nullptr;
    TEdit *oFamilia = nullptr, *oAlmacen = nullptr;
    TDateEdit *oFechaMod = nullptr, *oFecha1 = nullptr, *oFecha2 = nullptr;
    QPushButton *oBtnImportar = nullptr, *oBtnEnviarDisco = nullptr, *oBtnRuta = nullptr;
    QPushButton *oBtnEnviarNet = nullptr, *oBtnRecibirNet = nullptr, *oBtnServidor = nullptr, *oBtnDestino = nullptr;

    void setInternet(bool lInternet);
    bool importar(const QString& cCarpeta, bool lDisco);
    bool enviarDisco();
    bool enviarInternet();
    bool recibirInternet();
    // Runs the older edition's transfer program with one argument and waits.
    bool transferencia(int nArgumento);
    void guardarAjustes() const;

    inline static const QString TITULO = QStringLiteral("Importación de datos desde Vantora");
    inline static const QString FICHERO_AJUSTES = QStringLiteral("ImpExpTPV.zrv");
    inline static const QString MSG_NO_PLANTILLAS =
        QStringLiteral("No existe la carpeta de importación\r\nLLame al departamento técnico");
    inline static const QString MSG_NO_EMPRESA = QStringLiteral("No es una empresa válida de Vantora");

protected:
    void done(int r) override;

private:
    TPGconnection* oCon_ = nullptr;
    QString cEmpresa_;
    bool lInternet_ = false;
    bool lSoloConsulta_ = false;
};

// Fills the dispatcher's hook of util_import_vantora (technician mode only).
void INSTALARIMPORTVANTORAQT();
