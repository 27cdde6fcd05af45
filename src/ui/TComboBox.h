#pragma once
// Combo box whose changes can be refused: a pick (mouse or keys) happens only
// when bPermiteChange agrees, otherwise the previous item shows again.
// Items are numbered from 1 as the program stores them (0: none selected).
#include <QComboBox>
#include <functional>

class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* oPadre = nullptr);

    std::function<bool(int)> bPermiteChange; // new item number; empty = always
    void setReadOnly(bool l) { lReadOnly = l; }
    bool lReadOnly = false;

    // Tries to go to item n; false (and the previous item kept) when refused.
    bool Change(int n);
    int nAt() const { return currentIndex() + 1; }
    // Selects item n without asking (program changes).
    void Select(int n);
    void SetItems(const QStringList& aItems);

signals:
    void cambiado(int n); // an accepted change

protected:
    void showPopup() override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    int nPrevio = 0; // 1-based
};
