#pragma once
// The notes dialog of the order screens: the caller gives the note, its
// longest length (0: no limit) and whether it is only for consultation, and
// takes cNota back on 1.
#include "ui/TForm.h"

class QPlainTextEdit;

class TFormNotas : public TForm {
    Q_OBJECT
public:
    explicit TFormNotas(QWidget* oPadre = nullptr);

    QString cNota;
    bool lConsulta = false;
    int nLen = 0;
    QPlainTextEdit* oTexto = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    // The box takes nLen, cNota and lConsulta; call before showing.
    void inicializar();
    int Activate();
    void accept() override; // cNota := the text, trimmed

    inline static const QString CAPTION = QStringLiteral("Notas");
    inline static const QString TITULO = QStringLiteral("Notas / Observaciones al Pedido");

private:
    void limitar();
};
