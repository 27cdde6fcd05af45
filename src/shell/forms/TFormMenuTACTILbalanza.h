#pragma once
// The main window of the touch scale edition: four big buttons (help videos,
// touch sale, serving orders, publicity), the edition's wide banner and the
// footer band with the publicity switch for the customer display.
#include "shell/forms/TFormMenuBase.h"

class QCheckBox;
class QFrame;
class QLabel;
class QToolButton;

class TFormMenuTACTILbalanza : public TFormMenuBase {
    Q_OBJECT
public:
    explicit TFormMenuTACTILbalanza(QWidget* oPadre = nullptr);
    ~TFormMenuTACTILbalanza() override;

    void ajustar(const TEleccionVentana& e) override;
    // The picture of this terminal's scale model on the touch-sale button
    // (the standard picture stays when the file is missing or unreadable).
    void changeFotoBotonTPV() override;
    // The touch-sale button's picture from a file: a thumbnail that fits
    // 160 x 160; the standard picture when the file cannot be read.
    void setFotoBotonTPV(const QString& cFichero);

    void FlatBtn1Click(); // "TPV ZADIVID"
    void FlatBtn4Click(); // "FABRICAR"
    void setPublicidad(bool lOn);

    QToolButton* oFlatBtn3 = nullptr; // help
    QToolButton* oFlatBtn1 = nullptr; // touch sale
    QToolButton* oFlatBtn4 = nullptr; // serving orders
    QToolButton* oFlatBtn2 = nullptr; // publicity
    QLabel* oBanner = nullptr;
    QWidget* oBevel5 = nullptr;
    QCheckBox* oSwitch2 = nullptr;
    QLabel* oLabel4 = nullptr;
    QFrame* oRegla1 = nullptr;
    QFrame* oRegla2 = nullptr;
    QObject* oVisorPubli = nullptr; // the customer-display viewer while it runs

    // Set by the modules that own those screens.
    static inline std::function<void(QWidget* oPropietario)> bAyudaVideos;     // help-video list
    static inline std::function<void(QWidget* oPropietario)> bListaPublicidad; // publicity list
    static inline std::function<QObject*(QWidget* oPropietario)> bCrearVisorPubli; // the viewer (shown)
    static inline std::function<void(QObject* oVisor)> bTerminarVisorPubli;

    inline static const QString TEXTO_PUBLI_ON = QStringLiteral("Publicidad ON");
    inline static const QString TEXTO_PUBLI_OFF = QStringLiteral("Publicidad OFF");
    inline static const QString IMAGEN_TPV = QStringLiteral("zadivid128x128");
    inline static const QString IMAGEN_BANNER = QStringLiteral("BANNER_ZADIVID");

protected:
    void colocar() override;

private:
    void terminarVisor();
};
