#pragma once
// A group of radio buttons, one chosen; options numbered from 1. A change by
// the user happens only when bPermiteChange agrees.
#include <QWidget>
#include <functional>

class QButtonGroup;
class QRadioButton;

class TRadioMenu : public QWidget {
    Q_OBJECT
public:
    explicit TRadioMenu(const QStringList& aItems = {}, QWidget* oPadre = nullptr, bool lHorizontal = false);
    explicit TRadioMenu(QWidget* oPadre) : TRadioMenu(QStringList(), oPadre) {}

    std::function<bool(int)> bPermiteChange;

    void SetItems(const QStringList& aItems);
    int nOption() const { return nActual; }
    void SetOption(int n); // without asking
    bool Change(int n);    // asks bPermiteChange
    QRadioButton* boton(int n) const; // 1-based
    int nItems() const;

signals:
    void cambiado(int n);

private:
    void reponer();
    QButtonGroup* oGrupo;
    bool lHorizontal_;
    int nActual = 0;
};
