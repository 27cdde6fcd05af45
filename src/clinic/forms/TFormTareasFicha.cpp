/*
 * Shows one task record in a dialog and writes the edited fields back to it. The constructor opens
 * the record held by oFicha and builds the controls. It fills the combos from the user table of
 * oConConfig, from the label list and from Ttareas::aEstados, then selects the stored values; a
 * stored value missing from a list is appended to that list, so saving without changes writes it
 * back. grabar copies every control into oFicha and closes with IDOK only when oFicha.grabar()
 * returns true. ejecutar returns IDCANCEL when the record did not open, and otherwise runs the
 * dialog with Activate.
 */
#include "clinic/forms/TFormTareasFicha.h"

#include "clinic/forms/TFormTareasMantEtiq.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TFuentes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Builds one "code name" item for each row of the user table, in code order, with each part
// trimmed and the two joined by one blank: "ADM" and "Administrador" give "ADM Administrador".
QStringList usuariosTarea(TPGconnection* oConConfig)
{
    QStringList a;
    const TFilasClinica f =
        CONSULTACLINICA(oConConfig, QStringLiteral("SELECT usuario, nombreusu FROM usuario ORDER BY usuario"));
    for (const QList<TValor>& r : f.aFilas)
        a << r.value(0).toTexto().trimmed() + u' ' + r.value(1).toTexto().trimmed();
    return a;
}

// The item of a list whose code (before the first blank) is the value; 0 none.
int itemDeCodigo(const QStringList& a, const QString& cCodigo)
{
    // Positions count from 1 so that 0 can mean not found. An empty code never matches, and the
    // comparison ignores case.
    for (int i = 0; i < a.size(); ++i)
        if (!cCodigo.isEmpty() && Ttareas::getUsuario(a.at(i)).compare(cCodigo, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// Selects the item of the stored code; a code not in the list (a user gone,
// a value typed elsewhere) is added as an item, so that an unchanged field
// saves what was stored. nPrimero: the item of the first user.
void elegirCodigo(TComboBox* o, QStringList& aItems, const QString& cCodigo, int nPrimero)
{
    // With no stored code, the reviewer combo (nPrimero 2) selects its blank first item and the
    // user combo is given 0.
    if (cCodigo.isEmpty()) {
        o->Select(nPrimero > 1 ? 1 : 0);
        return;
    }
    // The search skips the items before the first user, so n counts from that user. With reviewer
    // items {"", "ADM …", "LUIS …"}, the code "LUIS" gives n = 2 and Select(3).
    int n = itemDeCodigo(aItems.mid(nPrimero - 1), cCodigo);
    // With the same three items, "PEPE" is not found and is appended as a fourth item. n then
    // becomes 4 - 2 + 1 = 3, and item 4 is selected. Only the local copy grows; aUsuarios is never
    // extended.
    if (n == 0) {
        aItems << cCodigo;
        o->SetItems(aItems);
        n = int(aItems.size()) - nPrimero + 1;
    }
    o->Select(n + nPrimero - 1);
}

} // namespace

TFormTareasFicha::TFormTareasFicha(TPGconnection* oCon, TPGconnection* oConConfig, const QVariantMap& d,
                                   QWidget* oPadre)
    : TForm(oPadre, QString(), 620, 330),
      oFicha(oCon, d.value(QStringLiteral("usuario")).toString(), d.value(QStringLiteral("admin")).toBool(),
             d.value(QStringLiteral("alta")).toBool(), d.value(QStringLiteral("id")).toLongLong())
{
    lAbierta = oFicha.abrir();
    setWindowTitle(oFicha.cTitulo.trimmed());
    auto* oTitulo = Colocar(new QLabel(oFicha.cTitulo), 0, 0, 620, 32);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12));
    aUsuarios = usuariosTarea(oConConfig);
    const QStringList aEtiquetas{QStringLiteral("Usuario:"), QStringLiteral("TAREA:"), QStringLiteral("Etiqueta:"),
                                 QStringLiteral("Estado:"), QStringLiteral("Usuario revisión:"),
                                 QStringLiteral("Fecha Alta:"), QStringLiteral("Fecha Fin:")};
    // Each label sits on the row of its control, 34 pixels apart from y 42. Label 3, "Estado:",
    // lands at 42 + 3 * 34 = 144, which is the y of oEstado.
    for (int i = 0; i < aEtiquetas.size(); ++i)
        Colocar(new QLabel(aEtiquetas.at(i)), 10, 42 + i * 34, 130, 26)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oUsuario = Colocar(new TComboBox, 150, 42, 300, 26);
    oTarea = Colocar(new QLineEdit, 150, 76, 460, 26);
    oTarea->setMaxLength(80);
    oEtiqueta = Colocar(new TComboBox, 150, 110, 240, 26);
    oBtnEtiquetas = Colocar(new QPushButton(QStringLiteral("+")), 396, 110, 34, 26);
    oEstado = Colocar(new TComboBox, 150, 144, 240, 26);
    oRevisor = Colocar(new TComboBox, 150, 178, 300, 26);
    oAlta = Colocar(new TDateEdit, 150, 212, 130, 26);
    oFin = Colocar(new TDateEdit, 150, 246, 130, 26);
    oBtnGrabar = Colocar(new QPushButton(QStringLiteral("Grabar")), 380, 286, 110, 34);
    oBtnCancelar = Colocar(new QPushButton(QStringLiteral("Cancelar")), 500, 286, 110, 34);

    // These are local copies because elegirCodigo and the state branch may append a stored value
    // before handing the list to the combo again. The reviewer list starts blank so that no
    // reviewer can be chosen.
    QStringList aItemsUsuario = aUsuarios;
    QStringList aItemsRevisor = QStringList{QString()} + aUsuarios;
    QStringList aItemsEstado = Ttareas::aEstados;
    oUsuario->SetItems(aItemsUsuario);
    oEstado->SetItems(aItemsEstado);
    oRevisor->SetItems(aItemsRevisor);
    fillEtiquetas();
    if (lAbierta) {
        elegirCodigo(oUsuario, aItemsUsuario, oFicha.get(QStringLiteral("usuario")).toTexto().trimmed(), 1);
        oTarea->setText(oFicha.get(QStringLiteral("desctarea")).toTexto().trimmed());
        fillEtiquetas(oFicha.get(QStringLiteral("clietiqueta")).toTexto().trimmed());
        // A state outside 1-4 (blank too) stays as it was unless changed.
        const QString cEstado = oFicha.get(QStringLiteral("estado")).toTexto().trimmed();
        // Only a one-character value is read as a number. "3" selects item 3, while "12", "x" or a
        // blank give 0 and go to the else branch, which selects the appended text as the last
        // item.
        const int nEstado = cEstado.size() == 1 ? cEstado.toInt() : 0;
        if (nEstado >= 1 && nEstado <= 4) {
            oEstado->Select(nEstado);
        } else {
            aItemsEstado << cEstado;
            oEstado->SetItems(aItemsEstado);
            oEstado->Select(int(aItemsEstado.size()));
        }
        elegirCodigo(oRevisor, aItemsRevisor, oFicha.get(QStringLiteral("usuariorevisar")).toTexto().trimmed(), 2);
        oAlta->setFecha(oFicha.get(QStringLiteral("falta")).toFecha());
        oFin->setFecha(oFicha.get(QStringLiteral("ffin")).toFecha());
    }
    oUsuario->setEnabled(oFicha.lUsuarioEditable());
    oEstado->setEnabled(oFicha.lEstadoEditable());
    oRevisor->setEnabled(oFicha.lEstadoEditable());

    connect(oBtnGrabar, &QPushButton::clicked, this, &TFormTareasFicha::grabar);
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] {
        oFicha.cancelar();
        End(IDCANCEL);
    });
    // The label window runs to its end before the combo is refilled. The refill keeps the label
    // chosen at that moment, even if it was deleted in the window.
    connect(oBtnEtiquetas, &QPushButton::clicked, this, [this, oCon] {
        TFormTareasMantEtiq f(oCon, this);
        f.Activate();
        fillEtiquetas();
    });
}

void TFormTareasFicha::fillEtiquetas()
{
    fillEtiquetas(oEtiqueta->currentText());
}

void TFormTareasFicha::fillEtiquetas(const QString& cActual)
{
    QStringList a = QStringList{QString()} + Ttareas::ETIQUETAS(oFicha.oCon);
    // A label no longer in the list stays while it is the task's.
    if (!cActual.isEmpty() && !a.contains(cActual))
        a << cActual;
    oEtiqueta->SetItems(a);
    // Select counts from 1, hence indexOf + 1: the blank gives 1. cActual is always in the list at
    // this point, because the step above appends it when it is missing.
    oEtiqueta->Select(int(a.indexOf(cActual)) + 1);
}

void TFormTareasFicha::grabar()
{
    oFicha.set(QStringLiteral("usuario"), TValor(Ttareas::getUsuario(oUsuario->currentText())));
    oFicha.set(QStringLiteral("desctarea"), TValor(oTarea->text().trimmed()));
    oFicha.set(QStringLiteral("clietiqueta"), TValor(oEtiqueta->currentText().trimmed()));
    // "1. Sin Empezar" saves "1"; a stored value kept as an item saves whole.
    const QString cEstado = oEstado->currentText();
    oFicha.set(QStringLiteral("estado"),
               TValor(Ttareas::aEstados.contains(cEstado) ? cEstado.left(1) : cEstado.trimmed()));
    oFicha.set(QStringLiteral("usuariorevisar"), TValor(Ttareas::getUsuario(oRevisor->currentText())));
    oFicha.set(QStringLiteral("falta"), TValor(oAlta->fecha()));
    oFicha.set(QStringLiteral("ffin"), TValor(oFin->fecha()));
    // When saving fails, the dialog stays open with the edits, ready for another try or for
    // Cancelar.
    if (oFicha.grabar())
        End(IDOK);
}

int TFormTareasFicha::ejecutar(TPGconnection* oCon, TPGconnection* oConConfig, QVariantMap& datos)
{
    TFormTareasFicha f(oCon, oConConfig, datos);
    if (!f.lAbierta)
        return IDCANCEL;
    const int n = f.Activate();
    // Only after a save is the record's id written into datos under "id".
    if (n == IDOK)
        datos.insert(QStringLiteral("id"), f.oFicha.nId);
    return n;
}
