#pragma once
// The web-shop login dialog: the shop's user and password (masked), with
// this terminal's identity shown at the top.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TFormWebShopUsuPass : public QDialog {
    Q_OBJECT
public:
    explicit TFormWebShopUsuPass(const QString& cTerminal, QWidget* oParent = nullptr);
    ~TFormWebShopUsuPass() override;

    QLineEdit* oUsuario = nullptr;
    QLineEdit* oClave = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    inline static const QString TITULO = QStringLiteral(" Datos administrador WebShop");
};
