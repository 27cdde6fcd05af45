#pragma once
// The main window of the bar edition: the touch-sale button, the tab at the
// left edge that opens the blind menu of daily tasks, the edition logo and
// the footer band.
#include "shell/forms/TFormMenuBase.h"

class QFrame;
class QLabel;
class QToolButton;

class TFormMenuTACTILhosteleria2 : public TFormMenuBase {
    Q_OBJECT
public:
    explicit TFormMenuTACTILhosteleria2(QWidget* oPadre = nullptr);

    // The tab picture: hidden while the blind menu is open.
    void Image1Click();
    void BtnBmp20Click();

    QLabel* oImage1 = nullptr;
    QToolButton* oBtnBmp20 = nullptr;
    QLabel* oLogo = nullptr;
    QFrame* oRegla = nullptr;
    QWidget* oBevel5 = nullptr;

protected:
    void colocar() override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
