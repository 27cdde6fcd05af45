#pragma once
// "Seleccione Formato del Informe": the titles of a report kind's layouts;
// Enter or a double click accepts, Esc cancels.
#include "ui/TForm.h"

#include <QStringList>

class QListWidget;

class TFormEligeInforme : public TForm {
    Q_OBJECT
public:
    explicit TFormEligeInforme(const QStringList& aData, QWidget* oPadre = nullptr);
    QString cTitulo() const;
    QListWidget* lista() const { return oLista_; }

    inline static const QString TITULO = QStringLiteral("Seleccione Formato del Informe");

private:
    QListWidget* oLista_ = nullptr;
};
