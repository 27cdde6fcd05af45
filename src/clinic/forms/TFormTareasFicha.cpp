#include "clinic/forms/TFormTareasFicha.h"

#include "clinic/forms/TFormTareasMantEtiq.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TFuentes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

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
    for (int i = 0; i < a.size(); ++i)
        if (!cCodigo.isEmpty() && Ttareas::getUsuario(a.at(i)).compare(cCodigo, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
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

    oUsuario->SetItems(aUsuarios);
    oEstado->SetItems(Ttareas::aEstados);
    oRevisor->SetItems(QStringList{QString()} + aUsuarios);
    fillEtiquetas();
    if (lAbierta) {
        oUsuario->Select(itemDeCodigo(aUsuarios, oFicha.get(QStringLiteral("usuario")).toTexto().trimmed()));
        oTarea->setText(oFicha.get(QStringLiteral("desctarea")).toTexto().trimmed());
        oEtiqueta->Select(1);
        const QString cEtiq = oFicha.get(QStringLiteral("clietiqueta")).toTexto().trimmed();
        for (int i = 0; i < oEtiqueta->count(); ++i)
            if (oEtiqueta->itemText(i) == cEtiq)
                oEtiqueta->Select(i + 1);
        oEstado->Select(qBound(1, oFicha.get(QStringLiteral("estado")).toTexto().trimmed().toInt(), 4));
        const int nRev = itemDeCodigo(aUsuarios, oFicha.get(QStringLiteral("usuariorevisar")).toTexto().trimmed());
        oRevisor->Select(nRev > 0 ? nRev + 1 : 1);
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
    connect(oBtnEtiquetas, &QPushButton::clicked, this, [this, oCon] {
        TFormTareasMantEtiq f(oCon, this);
        f.Activate();
        fillEtiquetas();
    });
}

void TFormTareasFicha::fillEtiquetas()
{
    const QString cActual = oEtiqueta->currentText();
    const QStringList a = QStringList{QString()} + Ttareas::ETIQUETAS(oFicha.oCon);
    oEtiqueta->SetItems(a);
    oEtiqueta->Select(int(a.indexOf(cActual)) + 1);
}

void TFormTareasFicha::grabar()
{
    oFicha.set(QStringLiteral("usuario"), TValor(Ttareas::getUsuario(oUsuario->currentText())));
    oFicha.set(QStringLiteral("desctarea"), TValor(oTarea->text().trimmed()));
    oFicha.set(QStringLiteral("clietiqueta"), TValor(oEtiqueta->currentText().trimmed()));
    oFicha.set(QStringLiteral("estado"), TValor(oEstado->currentText().left(1)));
    oFicha.set(QStringLiteral("usuariorevisar"), TValor(Ttareas::getUsuario(oRevisor->currentText())));
    oFicha.set(QStringLiteral("falta"), TValor(oAlta->fecha()));
    oFicha.set(QStringLiteral("ffin"), TValor(oFin->fecha()));
    if (oFicha.grabar())
        End(IDOK);
}

int TFormTareasFicha::ejecutar(TPGconnection* oCon, TPGconnection* oConConfig, QVariantMap& datos)
{
    TFormTareasFicha f(oCon, oConConfig, datos);
    if (!f.lAbierta)
        return IDCANCEL;
    const int n = f.Activate();
    if (n == IDOK)
        datos.insert(QStringLiteral("id"), f.oFicha.nId);
    return n;
}
