#pragma once
// The article page of the shop, bar and scale editions (action
// "FArticuMini"): the article and its tariffs, its composition, the stock
// extract, and its codes at suppliers and further barcodes.
#include "masterdata/TMantArticuTienda.h"
#include "masterdata/forms/TFormArticuBase.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TPanelTablaTallas;
class TRichEdit;
class TgestionFoto;
class TgestionRTF;

class TFormArticuTienda : public TFormArticuBase {
    Q_OBJECT
public:
    explicit TFormArticuTienda(TfrmPadreFicha2* oPagina);

    TMantArticuTienda oMant;
    TDetalle* oComposicion = nullptr;
    TDetalle* oCodigop = nullptr;
    TDetalle* oCbarras = nullptr;
    QLabel* oTotalImporte = nullptr;
    QLabel* oTotalCantidad = nullptr;
    QLabel* oValorKg = nullptr;
    QPushButton* oBtnSustitutos = nullptr;
    QPushButton* oBtnDuplicar = nullptr; // technicians only
    QPushButton* oBtnUltPrecios = nullptr;
    TBrowse* oBrwStock = nullptr;
    QLabel* oTotalesStock = nullptr;
    QPushButton* oBtnStockAlmacenes = nullptr;
    QPushButton* oBtnCalcularStock = nullptr;
    TMarrayDataSet oExtracto;
    // Sizes and colours, photo and rich text.
    QGroupBox* oGrupoTallas = nullptr;
    TPanelTablaTallas* oTallas = nullptr;
    QLabel* oFoto = nullptr;
    QCheckBox* oVerFoto = nullptr;
    QCheckBox* oVerTexto = nullptr;
    QPushButton* oBtnFoto = nullptr;
    QPushButton* oBtnCamara = nullptr;
    QPushButton* oBtnBorraFoto = nullptr;
    QPushButton* oBtnTexto = nullptr;
    TRichEdit* oTexto = nullptr;
    std::unique_ptr<TgestionFoto> oGestionFoto;
    std::unique_ptr<TgestionRTF> oGestionRTF;
    ~TFormArticuTienda() override;

    inline static const QString MSG_BORRAR_FOTO =
        QStringLiteral("¿ Está seguro de borrar la foto del artículo definitivamente ?");
    inline static const QString TIT_ELIJA_QUE_HACER = QStringLiteral("Elija qué hacer");
    inline static const QString TIT_BUSCAR_IMAGEN = QStringLiteral("Buscar una imágen en disco");
    inline static const QString FILTRO_IMAGENES = QStringLiteral("Imágenes (*.jpg *.jpeg *.bmp *.png)");
    // "Foto": a picture from disk; "Cámara": the webcam's.
    void BuscaFoto(const QString& cFichero);
    void BuscaFotoDisco();
    void FotoCamara();
    void BorraFoto();
    // A double click on the stored photo outside editing: retouched and stored again.
    bool RetocaFotoGuardada();
    void newCuadranteTallas();

    void mostrarRegistro() override;
    bool OnPostSave(TfrmPadreFicha2* p, QTabWidget* f) override;
    void mostrarTotalesComposicion();
    void refreshStock();

protected:
    void CreateForm() override;
};
