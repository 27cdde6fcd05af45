#pragma once
// The picker of collection and payment kinds ("E. Efectivo" ...): the
// caller keeps the first character of Value as the kind code.
#include "ui/TForm.h"

class TBrowse;
class Ttitulo;

class TFormFpago : public TForm {
    Q_OBJECT
public:
    // aTipos: one text per kind (the global context's list).
    explicit TFormFpago(const QStringList& aTipos, QWidget* oPadre = nullptr);

    QString Value; // the chosen text; empty after Esc
    Ttitulo* oTitulo = nullptr;
    TBrowse* oBrowse = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    void accept() override;
    void reject() override;

    inline static const QString TITULO = QStringLiteral("Formas de Pago");

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
