#pragma once
// The two pick lists: two columns (TFormScanMini, companies, series,
// warehouses ...) and five columns (TFormScanPedidos, pending orders). The
// caller fills the grid, shows the dialog and on 1 reads the first column of
// the chosen row.
#include "ui/TForm.h"

#include <QVariant>

class TBrowse;
class Ttitulo;

class TFormScanMini : public TForm {
    Q_OBJECT
public:
    explicit TFormScanMini(QWidget* oPadre = nullptr);

    QList<QVariantList> aData; // kept for the callers; the grid holds its own rows
    QStringList aHeaders;
    Ttitulo* oLabel1 = nullptr;
    TBrowse* oArrayBrowse1 = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    // The grid's rows and column headings (the column widths stay).
    void SetArray(const QList<QVariantList>& aFilas, const QStringList& aCabeceras = {});
    // The text of a column (from 1) of the current row, trimmed.
    QString valor(int nCol = 1) const;

    inline static const QString TITULO_DEFECTO = QStringLiteral("Series de documentos");

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // Columns as widths and alignments; the five-column list has its own.
    void crearColumnas(const QList<QPair<int, Qt::Alignment>>& aColumnas);
};

class TFormScanPedidos : public TFormScanMini {
    Q_OBJECT
public:
    explicit TFormScanPedidos(QWidget* oPadre = nullptr);
    inline static const QString TITULO_DEFECTO = QStringLiteral("Pedidos Pendientes de servir");
};

// A white band along the bottom of a dialog with the standard "&Aceptar" and
// "&Cancelar" buttons at its right; the buttons are returned in that order.
QPair<QPushButton*, QPushButton*> BANDABOTONES(TForm* oForm, int nAltoBanda = 54);
