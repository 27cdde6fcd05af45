#pragma once
// "Mantenimiento de Familias": the branch a family hangs from, its name (20
// characters) and its comment.
#include "ui/TForm.h"

#include <QVariantMap>

class QLabel;
class QPlainTextEdit;
class TEdit;

class TFormMantFam : public TForm {
    Q_OBJECT
public:
    explicit TFormMantFam(QWidget* oPadre = nullptr);

    QLabel* oRama = nullptr;
    TEdit* oNombre = nullptr;
    QPlainTextEdit* oComenta = nullptr;

    inline static const QString CAPTION = QStringLiteral("Mantenimiento de Familias");

    // The port's dialog: in "titulo", "rama", "nombre", "comenta"; out "nombre", "comenta".
    int ejecutar(QVariantMap& datos);
    void accept() override;
};
