/*
 * Builds one edit per key of a layout's definition in two stacks, and writes them all back as a
 * new definition when "&Grabar" is pressed. The constructor reads the file into a
 * TDefinicionInforme for the starting texts. grabar builds a fresh one from the widgets, so every
 * key of CLAVES needs a widget, and the constructor's loop over the same keys makes one for each.
 */
#include "reports/forms/TFormConfigInforme.h"

#include "base/TInterfaz.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The prompt lists that the group "Edits del informe" holds.
const QStringList kEditsInforme = {QStringLiteral("VALORDEF"), QStringLiteral("VALORTIPO"), QStringLiteral("VALORPICT"),
                                   QStringLiteral("VALORVALID"), QStringLiteral("VALORNCOL")};

} // namespace

TFormConfigInforme::TFormConfigInforme(const QString& cNombre, QWidget* oPadre)
    : TForm(oPadre, TITULO + QStringLiteral(": ") + QFileInfo(cNombre).fileName(), 760, 600), cName(cNombre)
{
    TDefinicionInforme d;
    // A missing file only shows the message; the form still opens with whatever values d holds.
    if (!d.leer(cName))
        MSGSTOP(QStringLiteral("No se encuentra ") + cName, QStringLiteral("Error"));

    auto* oGrupo = Colocar(new QGroupBox(QStringLiteral("Edits del informe")), 10, 262, 740, 180);
    int y = 10;
    int yGrupo = 24;
    for (const auto& [cClave, cTexto] : TDefinicionInforme::CLAVES()) {
        const bool lEnGrupo = kEditsInforme.contains(cClave);
        QWidget* oPadreEdit = lEnGrupo ? static_cast<QWidget*>(oGrupo) : nullptr;
        const int nX = lEnGrupo ? 10 : 20;
        // nY refers to one of the two counters, so advancing it moves down either the group's
        // stack (from 24) or the form's own (from 10).
        int& nY = lEnGrupo ? yGrupo : y;
        auto* l = Colocar(new QLabel(cTexto), nX, nY + 3, 120, 22, oPadreEdit);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (cClave == QLatin1String("QUERY")) {
            oConsulta_ = Colocar(new QPlainTextEdit(d.valor(cClave)), nX + 130, nY, 590, 90, oPadreEdit);
            l->setBuddy(oConsulta_);
            nY += 100;
        } else {
            auto* e = Colocar(new QLineEdit(d.valor(cClave)), nX + 130, nY, lEnGrupo ? 580 : 590, 24, oPadreEdit);
            e->setCursorPosition(0);
            l->setBuddy(e);
            aEdits_.insert(cClave, e);
            nY += 30;
        }
        // The group box spans y 262 to 442, so the keys after TAMFIJO start 10 below it.
        if (cClave == QLatin1String("TAMFIJO"))
            y = 452; // the prompt lists sit in their group; the rest below it
    }

    auto* bGrabar = Colocar(new QPushButton(QStringLiteral("&Grabar")), 560, 560, 90, 28);
    bGrabar->setDefault(true);
    connect(bGrabar, &QPushButton::clicked, this, [this] {
        if (grabar())
            done(IDOK);
    });
    BotonCancelar(660, 560);
    if (auto* e = edit(QStringLiteral("TITULO")))
        e->setFocus();
}

bool TFormConfigInforme::grabar()
{
    TDefinicionInforme d;
    // QUERY has no entry in aEdits_, so its text comes from the text box; every other key has the
    // edit the constructor made for it.
    for (const auto& [cClave, cTexto] : TDefinicionInforme::CLAVES())
        d.setValor(cClave, cClave == QLatin1String("QUERY") ? oConsulta_->toPlainText() : aEdits_.value(cClave)->text());
    QString cError;
    if (!d.grabar(cName, &cError)) {
        MSGSTOP(cError, QStringLiteral("Error"));
        return false;
    }
    return true;
}
