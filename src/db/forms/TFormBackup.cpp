/*
 * Builds the dialog that backs up the current company's database to a folder, or restores such a
 * copy over it, and hands the work to a TCopias object. The constructor lays out the widgets and
 * wires the buttons. Comenzar picks the company or the configuration connection, fills a TCopias
 * through preparar with the folder, the technician flag and two callbacks that drive the label and
 * the progress bar, then runs Backup or Restore with the buttons disabled. setPermiso gates the
 * start buttons, and Comenzar checks oBtnComenzar's state, so a restriction also stops the
 * configuration button.
 */
#include "db/forms/TFormBackup.h"

#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TCatalogo.h"
#include "db/TCopias.h"
#include "db/TPGconnection.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

TFormBackup::TFormBackup(TPGconnection* oEmp, TPGconnection* oCfg, bool lRest, bool lTec, QWidget* oParent)
    : TForm(oParent, lRest ? TITULO_RESTORE : TITULO, 600, 400), oConEmpresa(oEmp), oConConfig(oCfg),
      lRestore(lRest), lTecnico(lTec)
{
    // The header shows the company code: the connection's database name with the company prefix
    // removed when it starts with it, upper-cased; with no connection the code is empty and the
    // header ends in "[]".
    QString cCodigo = oConEmpresa ? oConEmpresa->cDatabase() : QString();
    if (cCodigo.startsWith(TCatalogo::PREFIJO_EMPRESA))
        cCodigo = cCodigo.mid(TCatalogo::PREFIJO_EMPRESA.size());
    cCodigo = cCodigo.toUpper();

    oSayCabecera = Colocar(new QLabel(lRestore ? QStringLiteral("Restauración de Datos a la empresa [") + cCodigo + u']'
                                               : QStringLiteral("Backup completo de la empresa [") + cCodigo + u']'),
                           10, 10, 580, 28);
    // The header is bold and 1.3 times the label's own font size.
    QFont f = oSayCabecera->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    oSayCabecera->setFont(f);

    // Broken by hand: the lines must fit the dialog at any scale.
    oSayTexto = Colocar(new QLabel(lRestore ? QStringLiteral("! ATENCIÓN ¡\n\nSe borrarán los datos de la empresa actual "
                                                             "y se sustituirán\npor la copia de seguridad que elija.")
                                            : QStringLiteral("Este proceso realizará una copia de  todos sus datos, "
                                                             "desde el servidor\na la unidad de almacenamiento que "
                                                             "usted elija.\n\nEl proceso puede tardar varios minutos, "
                                                             "según la cantidad de datos.")),
                        10, 48, 580, 110);
    oSayTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Only a restore gets the red bold warning, since it replaces the company's data.
    if (lRestore)
        oSayTexto->setStyleSheet(QStringLiteral("color: rgb(200,0,0); font-weight: bold;"));

    Colocar(new QLabel(lRestore ? QStringLiteral("Unidad orígen donde está la copia a restaurar")
                                : QStringLiteral("Unidad destino donde guardará la copia")),
            10, 166, 580, 20);
    // The folder starts at the user's home directory and can be typed or chosen with "Buscar...".
    oGetCarpeta = Colocar(new QLineEdit(QDir::homePath()), 10, 188, 480, 26);
    oBtnCarpeta = Colocar(new QPushButton(QStringLiteral("Buscar...")), 500, 187, 90, 28);

    oBtnComenzar = Colocar(new QPushButton(lRestore ? QStringLiteral("Comenzar Restauración de datos")
                                                    : QStringLiteral("Comenzar\nCopia de Seguridad")),
                           10, 226, 240, 52);
    oBtnConfig = Colocar(new QPushButton(lRestore ? QStringLiteral("Restaurar Configuración")
                                                  : QStringLiteral("Copiar Configuración")),
                         260, 226, 200, 52);
    // The configuration button exists in both modes but is shown only to a technician.
    oBtnConfig->setVisible(lTecnico);

    oMeter = Colocar(new QProgressBar, 10, 292, 580, 22);
    oMeter->setValue(0);
    oSayMeter = Colocar(new QLabel, 10, 318, 580, 22);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 500, 360, 90, 30);

    connect(oBtnCarpeta, &QPushButton::clicked, this, &TFormBackup::elegirCarpeta);
    // Both start buttons go through Comenzar: false runs on the company connection, true on the
    // configuration connection.
    connect(oBtnComenzar, &QPushButton::clicked, this, [this] { Comenzar(false); });
    connect(oBtnConfig, &QPushButton::clicked, this, [this] { Comenzar(true); });
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
}

// For a backup lPuede is always true, whatever the letter. For a restore the letter is trimmed and
// upper-cased, so " c " counts as "C"; "C", "M" or "N" disable both start buttons, and any other
// letter, the empty one included, enables them.
void TFormBackup::setPermiso(const QString& cLetra)
{
    const QString c = cLetra.trimmed().toUpper();
    const bool lPuede = !lRestore || (c != u"C" && c != u"M" && c != u"N");
    oBtnComenzar->setEnabled(lPuede);
    oBtnConfig->setEnabled(lPuede);
}

void TFormBackup::elegirCarpeta()
{
    // The dialog starts from the typed folder; a cancelled dialog returns an empty string and the
    // field keeps its text.
    const QString c = QFileDialog::getExistingDirectory(this, windowTitle(), CARPETADIALOGO(oGetCarpeta->text()));
    if (!c.isEmpty())
        oGetCarpeta->setText(c);
}

void TFormBackup::preparar(TCopias& c)
{
    c.setPath(oGetCarpeta->text().trimmed());
    c.lTecnico = lTecnico;
    // The callbacks capture this; they are only called while Comenzar runs, on the local TCopias.
    c.bLabel = [this](const QString& t) { oSayMeter->setText(t); };
    c.bMeter = [this](qint64 n, qint64 nMax) {
        // A bar of int: large counts are shown in proportion.
        const int nTope = 1000000;
        oMeter->setMaximum(nMax > 0 ? static_cast<int>(qMin<qint64>(nMax, nTope)) : 1);
        // Example: nMax 5,000,000 and n 2,500,000 give a maximum of 1,000,000 and a value of
        // 2,500,000 × 1,000,000 / 5,000,000 = 500,000, half the bar. When nMax is 0 or less, the
        // maximum is 1.
        oMeter->setValue(nMax > nTope ? static_cast<int>(n * nTope / nMax) : static_cast<int>(n));
    };
}

bool TFormBackup::Comenzar(bool lConfig)
{
    TPGconnection* oCon = lConfig ? oConConfig : oConEmpresa;
    // A disabled start button, as setPermiso leaves it for a restricted restore, refuses the
    // configuration run too.
    if (!oCon || !oBtnComenzar->isEnabled())
        return false;
    TCopias c(oCon);
    c.version = 2;
    // Version 2 is the default; only a technician is asked, and only a "yes" selects version 1.
    // The question is asked for backups as well.
    if (lTecnico && MSGNOYES(MSG_VERSION1, TITULO_DEFECTO))
        c.version = 1;
    preparar(c);
    // All three buttons stay disabled while the copy runs, so nothing can start a second run or
    // close the dialog, and they come back whether it succeeded or not.
    oBtnComenzar->setEnabled(false);
    oBtnConfig->setEnabled(false);
    oBtnSalir->setEnabled(false);
    const bool lOk = lRestore ? c.Restore() : c.Backup();
    oBtnComenzar->setEnabled(true);
    oBtnConfig->setEnabled(true);
    oBtnSalir->setEnabled(true);
    // On failure the dialog stays open and this method shows no message.
    if (!lOk)
        return false;
    // Only a backup reports success; a restore closes with IDOK without a message.
    if (!lRestore)
        MSGINFO(lConfig ? MSG_CONFIG_OK : MSG_COPIA_OK, TCopias::TITULO_RESULTADO);
    End(IDOK);
    return true;
}
