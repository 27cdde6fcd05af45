#pragma once
// A technician's aid: the map of Spain, maximised, with the province label
// of Seville (postal prefix "41").
#include <QWidget>

class QLabel;

class TFormMapaSpain : public QWidget {
    Q_OBJECT
public:
    explicit TFormMapaSpain(QWidget* oPadre = nullptr);
    QLabel* oMapa = nullptr;
    QLabel* oProvincia = nullptr;
    // Shows a map window of its own (deleted when closed).
    static TFormMapaSpain* mostrar(QWidget* oPropietario);

protected:
    void resizeEvent(QResizeEvent* e) override;
};
