#pragma once
// The strip across the top of the screen of the scale link: the product
// being weighed, the product logo (on a Kubrix terminal it opens the scale
// information box) and the version of the scale link.
#include "pos/TZadividPesar.h"

#include <QWidget>

class QLabel;
class QPushButton;

class TFormVisorZadividPesar : public QWidget {
    Q_OBJECT
public:
    explicit TFormVisorZadividPesar(TZadividPesar* oZadivid, QWidget* oPadre = nullptr);

    TZadividPesar* oZadivid = nullptr;
    int nHeightVisor = TZadividPesar::ALTO_VISOR;
    QLabel* oLblDescripcion = nullptr;
    QPushButton* oLogo = nullptr;
    QLabel* oLblVersion = nullptr;

    void setDescripcion(const QString& c);
    void setVersionKubrix();
    void clickLogo();

    inline static const QString LOGO = QStringLiteral("TACTIL_Logo_Zorv_grisoscuro_Pie");
};

// The strip as the scale link sees it; made by INSTALARBASCULASQT.
std::unique_ptr<TVisorZadivid> CREARVISORZADIVID(TZadividPesar& oZadivid);
