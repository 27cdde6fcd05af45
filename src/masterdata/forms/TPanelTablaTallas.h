#pragma once
// The grid of an article's sizes (columns) and colours (rows) with the
// stock of every cell, and the two dialogs over it: the touch choice of one
// variant ("TFormTallasTactil": in "codart"; out "codart", "lineas"
// [[code, 1]]) and the purchase entry by cells ("TFormTallasCompra": in
// "codart"; out "lineas" [[code, quantity]]).
#include "masterdata/TTallas.h"
#include "ui/TForm.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

class TPanelTablaTallas : public QWidget {
    Q_OBJECT
public:
    TPanelTablaTallas(TPGconnection* oCon, QWidget* oPadre = nullptr);

    TTablaTallas oTabla;
    bool lCompras = false;
    bool lTipoVentaTactil = false;
    QString codigoElegidoTactil;
    int ColcodigoElegido = -1;
    int FilcodigoElegido = -1;
    QTableWidget* oBrw = nullptr;
    QLabel* oLabel = nullptr;
    QLabel* oLabelStock = nullptr;

    // The grid of the article (empty when it has no sizes and colours).
    bool loadBrowse(const QString& cCodart);
    bool loadBrowse(const QString& cCodart, const QString& cDescart, const QString& cProp1, const QString& cProp2);
    void ClickCelda(int nFil, int nCol);
    void finEdicionCelda(int nFil, int nCol);
    TDecimal getCantidadCompra(int nCol, int nFil) const;

signals:
    void dobleClick();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void pintar();
    void refrescarLabel();
    bool lPintando_ = false;
};

class TFormTallasTactil : public TForm {
    Q_OBJECT
public:
    TFormTallasTactil(TPGconnection* oCon, const QString& cCodart, QWidget* oPadre = nullptr);
    TPanelTablaTallas* oPanel = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    // The chosen cell's article, created when missing; empty when none.
    QString aceptar();
    int ejecutar(QVariantMap& datos);
};

class TFormTallasCompra : public TForm {
    Q_OBJECT
public:
    TFormTallasCompra(TPGconnection* oCon, const QString& cCodart, QWidget* oPadre = nullptr);
    TPanelTablaTallas* oPanel = nullptr;
    QList<QPair<QString, TDecimal>> aDev;
    void comprar();
    int ejecutar(QVariantMap& datos);
};
