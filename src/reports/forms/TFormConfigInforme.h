#pragma once
// The definition editor of a layout file: the keys of its [UserSection] in
// their own edits. "&Grabar" writes them into the file (the query on one
// line) and ends with 1; "&Cancelar" or Esc ends with 2 and writes nothing.
// The caller stores the file back.
#include "reports/TDefinicionInforme.h"
#include "ui/TForm.h"

#include <QHash>

class QLineEdit;
class QPlainTextEdit;

class TFormConfigInforme : public TForm {
    Q_OBJECT
public:
    explicit TFormConfigInforme(const QString& cName, QWidget* oPadre = nullptr);

    // The edit of a key (QUERY has a text box of its own).
    QLineEdit* edit(const QString& cClave) const { return aEdits_.value(cClave.toUpper()); }
    QPlainTextEdit* consulta() const { return oConsulta_; }
    // Writes the edits into the file; false (and a message) when it cannot.
    bool grabar();

    QString cName;

    inline static const QString TITULO = QStringLiteral("Definición del informe");

private:
    QHash<QString, QLineEdit*> aEdits_;
    QPlainTextEdit* oConsulta_ = nullptr;
};
