/*
 * Imports a supplier's article file into a chosen family. The user picks the file and then a
 * family from the selection dialog. Button1Click checks both, reads and parses the whole file with
 * LOADFILETXTREC, and only when no line failed hands the records to TImportArticuTxt::importar. A
 * progress callback moves the bar and the new and modified counters during the import. The file
 * and import buttons stay disabled until it ends.
 */
#include "masterdata/forms/TFormImportArticuTxt.h"

#include "base/TInterfaz.h"
#include "masterdata/TDialogosMaestros.h"
#include "ui/TFuentes.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

TFormImportArticuTxt::TFormImportArticuTxt(TPGconnection* oCon_, QWidget* oPadre)
    : TForm(oPadre, TIT_IMPORT_ARTICU, 640, 330), oCon(oCon_)
{
    auto* t = Colocar(new QLabel(TIT_IMPORT_ARTICU), 10, 8, 620, 28);
    t->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12, true));
    t->setAlignment(Qt::AlignCenter);
    Colocar(new QLabel(QStringLiteral("Fichero:")), 10, 56, 90, 26);
    oFichero = Colocar(new QLineEdit, 100, 54, 460, 28);
    oBtnFichero = Colocar(new QPushButton(QStringLiteral("...")), 566, 54, 60, 28);
    connect(oBtnFichero, &QPushButton::clicked, this, &TFormImportArticuTxt::MaskEdit2aBtnClick);
    Colocar(new QLabel(QStringLiteral("Familia:")), 10, 96, 90, 26);
    oFamilia = Colocar(new QLineEdit, 100, 94, 130, 28);
    // Read-only, so the family can only come from the selection dialog, which keeps the code and
    // the name shown together.
    oFamilia->setReadOnly(true);
    oBtnFamilia = Colocar(new QPushButton(QStringLiteral("...")), 236, 94, 60, 28);
    connect(oBtnFamilia, &QPushButton::clicked, this, &TFormImportArticuTxt::EditModFamiliaBtnClick);
    oNombreFamilia = Colocar(new QLabel, 304, 96, 322, 26);
    oProgreso = Colocar(new QProgressBar, 10, 146, 616, 26);
    oProgreso->setValue(0);
    Colocar(new QLabel(QStringLiteral("Nuevos:")), 10, 190, 110, 26);
    oNuevos = Colocar(new QLabel(QStringLiteral("0")), 120, 190, 120, 26);
    Colocar(new QLabel(QStringLiteral("Modificados:")), 260, 190, 110, 26);
    oModificados = Colocar(new QLabel(QStringLiteral("0")), 370, 190, 120, 26);
    oBtnImportar = Colocar(new QPushButton(QStringLiteral("Importar Datos")), 10, 280, 160, 36);
    connect(oBtnImportar, &QPushButton::clicked, this, [this] { Button1Click(); });
    auto* bSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 526, 280, 100, 36);
    // Leaving closes the dialog with IDCANCEL.
    connect(bSalir, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
}

void TFormImportArticuTxt::MaskEdit2aBtnClick()
{
    const QString c = UI().elegirFichero(TIT_IMPORT_ARTICU, QString(),
                                         QStringLiteral("Ficheros de artículos (*.EUR *.eur)"), false);
    if (!c.isEmpty())
        oFichero->setText(c);
}

void TFormImportArticuTxt::EditModFamiliaBtnClick()
{
    // The current family goes in as the starting value. The dialog writes back "familia" and
    // "nombre". A result other than 1, or an empty family, leaves the fields as they were.
    QVariantMap d{{QStringLiteral("familia"), oFamilia->text()}};
    if (UI().dialogo(DIALOGO_SELECFAM, d) != 1 || d.value(QStringLiteral("familia")).toString().isEmpty())
        return;
    oFamilia->setText(d.value(QStringLiteral("familia")).toString());
    oNombreFamilia->setText(d.value(QStringLiteral("nombre")).toString());
}

bool TFormImportArticuTxt::Button1Click()
{
    const QString cFichero = oFichero->text().trimmed();
    if (cFichero.isEmpty()) {
        MSGSTOP(MSG_CARGUE_FICHERO, TITULO_ATENCION);
        return false;
    }
    if (oFamilia->text().trimmed().isEmpty()) {
        MSGSTOP(MSG_ELIJA_FAMILIA, TITULO_ATENCION);
        return false;
    }
    // Off while working: the callback below processes events, so a second click could otherwise
    // start another run.
    oBtnImportar->setEnabled(false);
    oBtnFichero->setEnabled(false);
    QStringList aErrores;
    // The whole file is parsed first. A single bad line stops the import before any article is
    // written.
    const QList<TRegArticuTxt> aRegs = LOADFILETXTREC(cFichero, &aErrores);
    bool lOk = false;
    if (!aErrores.isEmpty()) {
        // Only the first lines: a wrong file would give a box as long as the file.
        const QStringList aVer = aErrores.mid(0, 20);
        MSGSTOP(MSG_LINEAS_MAL + QStringLiteral("\r\n") + aVer.join(QStringLiteral("\r\n")) +
                    (aErrores.size() > aVer.size() ? QStringLiteral("\r\n...") : QString()),
                MSG_ERROR_IMPORTACION);
    } else {
        TImportArticuTxt oImp(oCon);
        // With an empty file the range becomes 0 to 1 rather than 0 to 0, which Qt would draw as a
        // busy bar.
        oProgreso->setRange(0, qMax(1, int(aRegs.size())));
        // The callback holds oImp by reference and is only used during importar. On every 50th
        // record it refreshes the counters and lets the window repaint. For example, 120 records
        // refresh the counters at 50 and 100, and the final values are set after importar returns.
        oImp.bProgreso = [this, &oImp](int n, int) {
            oProgreso->setValue(n);
            if (n % 50 == 0) {
                oNuevos->setText(QString::number(oImp.nNuevos));
                oModificados->setText(QString::number(oImp.nModificados));
                UI().procesarEventos();
            }
        };
        lOk = oImp.importar(aRegs, oFamilia->text());
        oNuevos->setText(QString::number(oImp.nNuevos));
        oModificados->setText(QString::number(oImp.nModificados));
        // The message takes the new count first and the modified count second.
        if (lOk)
            MSGINFO(MSG_IMPORTADO.arg(oImp.nNuevos).arg(oImp.nModificados), TIT_IMPORT_ARTICU);
        else
            MSGSTOP(MSG_ERROR_IMPORTACION + QStringLiteral("\r\n") + cFichero, TITULO_ATENCION);
    }
    // Reached on both the error path and the import path, so the buttons always come back.
    oBtnImportar->setEnabled(true);
    oBtnFichero->setEnabled(true);
    return lOk;
}
