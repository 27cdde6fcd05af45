#pragma once
// The family picker: the tree with the comment of the selected family
// beside it; "&Aceptar" gives the family's code and its level names joined
// by "/", "&Cancelar" and Esc give an empty code.
#include "ui/TForm.h"

#include <QVariantMap>

class QLabel;
class QTreeWidget;
class TPGconnection;

class TFormSelecFam : public TForm {
    Q_OBJECT
public:
    explicit TFormSelecFam(TPGconnection* oCon, QWidget* oPadre = nullptr);

    QTreeWidget* oArbol = nullptr;
    QLabel* oComenta = nullptr;
    QString cFamilia;
    QString nombreFamilia;

    inline static const QString CAPTION = QStringLiteral("Seleccione una familia");

    // The port's dialog (see masterdata/TDialogosMaestros.h).
    int ejecutar(QVariantMap& datos);
    void accept() override;
    void reject() override;
};
