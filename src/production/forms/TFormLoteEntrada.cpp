/*
 * Builds three dialogs and registers them by id. The batch dialog edits a TLoteEntrada and copies
 * its fields back through leer before asking the model to edit the label or accept. The label
 * dialog lays out one row per column from the store's editing row. The layout is calf for type "T"
 * and pork otherwise, and the widgets are written back on accept. The defaults dialog maintains
 * the list of default values of one kind. Each registered dialog works on a QVariantMap. The batch
 * model is copied back into it only on IDOK.
 */
#include "production/forms/TFormLoteEntrada.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "production/TTesmoraEtiqTabla.h"
#include "purchasing/TMantAlbpro.h"
#include "shell/TPublic.h"
#include "ui/TDateEdit.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TFuentes.h"
#include "ui/TInterfazQt.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Captions are right-aligned so they line up against their fields.
QLabel* etiquetaLote(const QString& c)
{
    auto* l = new QLabel(c);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The program's date field: a date typed whole is the date kept (F4 opens
// the calendar).
TDateEdit* fechaLote()
{
    return new TDateEdit;
}

// The global connection, or nullptr when there is no global context.
TPGconnection* conexionLote()
{
    return oP ? oP->oMySQL.get() : nullptr;
}

} // namespace

// ------------------------------------------------------------ batch dialog

TFormLoteEntrada::TFormLoteEntrada(TLoteEntrada* oMant_, QWidget* oPadre)
    : TForm(oPadre, oMant_->cTitulo.isEmpty() ? TLoteEntrada::CABECERA : oMant_->cTitulo, 520, 330), oMant(oMant_)
{
    oCabecera = Colocar(new QLabel(TLoteEntrada::CABECERA), 10, 8, 500, 30);
    oCabecera->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 14, true));
    oCabecera->setAlignment(Qt::AlignCenter);
    Colocar(etiquetaLote(QStringLiteral("Nº De Lote INTERNO")), 10, 50, 190, 26);
    oNumlotei = Colocar(new QLineEdit(oMant->cNumlotei), 210, 50, 220, 26);
    oNumlotei->setMaxLength(20);
    Colocar(etiquetaLote(QStringLiteral("Nº De Lote PROVEEDOR")), 10, 84, 190, 26);
    oNumlotep = Colocar(new QLineEdit(oMant->cNumlotep), 210, 84, 220, 26);
    oNumlotep->setMaxLength(20);
    Colocar(etiquetaLote(QStringLiteral("Fecha caducidad")), 10, 118, 190, 26);
    oCaduca = Colocar(fechaLote(), 210, 118, 140, 26);
    oCaduca->setFecha(oMant->dCaduca);
    Colocar(etiquetaLote(QStringLiteral("Cantidad")), 10, 152, 190, 26);
    // The quantity is only shown, formatted; leer never reads it back.
    oCantidad = Colocar(new QLineEdit(TRANSFORMNUM(oMant->nCantidad, QStringLiteral("999,999,999.999"))), 210, 152,
                        160, 26);
    oCantidad->setReadOnly(true);
    oCantidad->setAlignment(Qt::AlignRight);
    Colocar(etiquetaLote(QStringLiteral("Tipo Etiqueta")), 10, 186, 190, 26);
    oTipo = Colocar(new QComboBox, 210, 186, 160, 26);
    oTipo->addItems(TLoteEntrada::TIPOS);
    // T selects index 1, C selects index 2, and any other type selects index 0.
    oTipo->setCurrentIndex(oMant->cTipoEtiq == u"T" ? 1 : oMant->cTipoEtiq == u"C" ? 2 : 0);
    oBtnEtiqueta = Colocar(new QPushButton(QStringLiteral("Editar Etiqueta")), 380, 184, 130, 30);
    // The label button is enabled only for a chosen type past index 0 and a model with a label
    // store. It is re-checked on every type change.
    auto habilitar = [this] { oBtnEtiqueta->setEnabled(oTipo->currentIndex() > 0 && oMant->oEtiquetas); };
    connect(oTipo, &QComboBox::currentIndexChanged, this, habilitar);
    habilitar();
    connect(oBtnEtiqueta, &QPushButton::clicked, this, &TFormLoteEntrada::editarEtiqueta);
    oBtnAceptar = Colocar(new QPushButton(QStringLiteral("&Aceptar")), 300, 280, 100, 34);
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormLoteEntrada::aceptar);
    BotonCancelar(410, 280, 100, 34);
}

void TFormLoteEntrada::leer()
{
    oMant->cNumlotei = oNumlotei->text();
    oMant->cNumlotep = oNumlotep->text();
    oMant->dCaduca = oCaduca->fecha();
    // tipoDe turns the shown type text back into its code for the model.
    oMant->cTipoEtiq = TLoteEntrada::tipoDe(oTipo->currentText());
}

void TFormLoteEntrada::editarEtiqueta()
{
    // The fields are copied first so the model edits the label with the type now shown.
    leer();
    oMant->editarEtiqueta();
}

void TFormLoteEntrada::aceptar()
{
    leer();
    // The dialog closes only when the model accepts; otherwise it stays open for correction.
    if (oMant->aceptar())
        End(IDOK);
}

// ------------------------------------------------------------ label dialog

TFormLoteEditEtiqueta::TFormLoteEditEtiqueta(TTesmoraEtiqTabla* oEtiq_, const QString& cTipoEtiq_, qint64 nNumEtiq,
                                             TPGconnection* oCon_, QWidget* oPadre)
    : TForm(oPadre, CAPTIONETIQUETA(nNumEtiq), 620, 430), oEtiq(oEtiq_), cTipoEtiq(cTipoEtiq_), oCon(oCon_)
{
    // No close box: the label is accepted or cancelled.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    // Defaults for the type go into the editing row before any widget reads from it, using today's
    // date.
    ETIQUETAPORDEFECTO(oEtiq->oMemFieldsEtiqueta, cTipoEtiq, TReloj::hoy());
    // Any type other than "T" gets the pork layout.
    const bool lTernera = cTipoEtiq == u"T";
    oCabecera = Colocar(new QLabel(lTernera ? QStringLiteral("Etiqueta de TERNERA") : QStringLiteral("Etiqueta de Cerdo")),
                        10, 8, 600, 30);
    oCabecera->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 14, true));
    oCabecera->setAlignment(Qt::AlignCenter);
    struct Campo {
        const char* cCampo;
        const char* cEtiqueta;
        const char* cTipo; // pork kinds with search and "+"
    };
    const QList<Campo> aTernera{{"tcrotal", "CROTAL", ""},
                                {"tpaisnace", "PAIS Nacimiento", ""},
                                {"tfnace", "FECHA Nacimiento", ""},
                                {"tpaisceba", "PAIS Cebado", ""},
                                {"tpaissacri", "PAIS Sacrificio", ""},
                                {"tcfsacri", "FECHA Sacrificio", ""},
                                {"tregsanitasacri", "Nº Reg. Sanitario Sacrificio", ""},
                                {"tpaisdespiece", "PAIS Despiece", ""},
                                {"tregsanitadespiece", "Nº Reg. Sanitario Despiece", ""}};
    const QList<Campo> aCerdo{{"calimentacion", "Alimentación", "ALIM"},
                              {"craza", "RAZA", "RAZA"},
                              {"clotesacri", "LOTE Sacrificio", ""},
                              {"tcfsacri", "FECHA Sacrificio", ""},
                              {"cnpiezas", "Nº de Piezas", ""},
                              {"centinspectora", "Entidad Inspectora", "ENTID"},
                              {"cnumcertifica", "Nº de Certificado", "NCERT"}};
    // Rows are 34 pixels apart from y = 50. The nine calf rows end at 322, above the buttons at
    // 384.
    int y = 50;
    for (const Campo& c : lTernera ? aTernera : aCerdo) {
        const QString cCampo = QString::fromLatin1(c.cCampo);
        const QString cTipo = QString::fromLatin1(c.cTipo);
        Colocar(etiquetaLote(QString::fromUtf8(c.cEtiqueta)), 10, y, 230, 26);
        const QVariant v = oEtiq->oMemFieldsEtiqueta.value(cCampo);
        QWidget* w = nullptr;
        if (TTesmoraEtiqTabla::esFecha(cCampo)) {
            auto* d = Colocar(fechaLote(), 250, y, 140, 26);
            // An invalid stored date shows today, so accepting without touching it stores today.
            d->setFecha(v.toDate().isValid() ? v.toDate() : TReloj::hoy());
            w = d;
        } else if (cCampo == u"cnpiezas") {
            auto* s = Colocar(new QSpinBox, 250, y, 90, 26);
            s->setRange(0, 9999);
            s->setValue(int(v.toLongLong()));
            w = s;
        } else {
            auto* e = Colocar(new QLineEdit(v.toString()), 250, y, 260, 26);
            e->setMaxLength(25);
            w = e;
            if (!cTipo.isEmpty()) {
                // Maps each searchable kind to its column, for F2 and the two buttons.
                hTipoCampo_.insert(cTipo, cCampo);
                auto* b = Colocar(new QPushButton(QStringLiteral("...")), 516, y, 40, 26);
                b->setToolTip(TMantEtiqDefecto::tituloBusca(cTipo) + QStringLiteral(" (F2)"));
                connect(b, &QPushButton::clicked, this, [this, cTipo] { buscar(cTipo); });
                auto* m = Colocar(new QPushButton(QStringLiteral("+")), 562, y, 40, 26);
                connect(m, &QPushButton::clicked, this, [this, cTipo] { mantener(cTipo); });
            }
        }
        // Maps each column to its widget. aceptar reads the values back from this map.
        hCampos.insert(cCampo, w);
        y += 34;
    }
    oBtnAceptar = Colocar(new QPushButton(QStringLiteral("&Aceptar")), 400, 384, 100, 34);
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormLoteEditEtiqueta::aceptar);
    BotonCancelar(510, 384, 100, 34);
}

// Reverse lookup: the kind whose column's widget is w, or empty when w is not a searchable field.
QString TFormLoteEditEtiqueta::tipoDeCampo(QWidget* w) const
{
    for (auto it = hTipoCampo_.constBegin(); it != hTipoCampo_.constEnd(); ++it)
        if (hCampos.value(it.value()) == w)
            return it.key();
    return QString();
}

void TFormLoteEditEtiqueta::keyPressEvent(QKeyEvent* e)
{
    // F2 opens the search only on a searchable field. Otherwise the key goes to the normal
    // handling.
    if (e->key() == Qt::Key_F2) {
        const QString cTipo = tipoDeCampo(focusWidget());
        if (!cTipo.isEmpty()) {
            buscar(cTipo);
            return;
        }
    }
    TForm::keyPressEvent(e);
}

void TFormLoteEditEtiqueta::buscar(const QString& cTipo)
{
    auto* e = qobject_cast<QLineEdit*>(hCampos.value(hTipoCampo_.value(cTipo)));
    if (!e)
        return;
    // Each default value becomes a one-column row of the search dialog.
    TMantEtiqDefecto m(oCon, cTipo);
    QVariantList aFilas;
    for (const QString& c : m.lista())
        aFilas << QVariant(QVariantList{c});
    QVariantMap d{{QStringLiteral("titulo"), TMantEtiqDefecto::tituloBusca(cTipo)},
                  {QStringLiteral("cabeceras"), QStringList{QStringLiteral("Valor")}},
                  {QStringLiteral("filas"), aFilas}};
    // The field changes only when the dialog returns 1 with a non-empty value.
    if (UI().dialogo(DLG_SCANMINI, d) == 1 && !d.value(QStringLiteral("valor")).toString().isEmpty())
        e->setText(d.value(QStringLiteral("valor")).toString());
}

void TFormLoteEditEtiqueta::mantener(const QString& cTipo)
{
    QVariantMap d{{QStringLiteral("tipofield"), cTipo}};
    // The result is ignored, and the field on screen keeps its text.
    UI().dialogo(DLG_ETIQMANTCERDODEFECTO, d);
}

void TFormLoteEditEtiqueta::aceptar()
{
    // Only date, spin and line-edit widgets are read. Columns not on this layout keep their values
    // in the editing row.
    for (auto it = hCampos.constBegin(); it != hCampos.constEnd(); ++it) {
        if (auto* d = qobject_cast<TDateEdit*>(it.value()))
            oEtiq->oMemFieldsEtiqueta.insert(it.key(), d->fecha());
        else if (auto* s = qobject_cast<QSpinBox*>(it.value()))
            oEtiq->oMemFieldsEtiqueta.insert(it.key(), s->value());
        else if (auto* e = qobject_cast<QLineEdit*>(it.value()))
            oEtiq->oMemFieldsEtiqueta.insert(it.key(), e->text()); // text fields keep their spaces
    }
    End(IDOK);
}

// -------------------------------------------------------- defaults dialog

TFormEtiqMantCerdoDefecto::TFormEtiqMantCerdoDefecto(TMantEtiqDefecto* oMant_, QWidget* oPadre)
    : TForm(oPadre, QString(TMantEtiqDefecto::TITULO).replace(QStringLiteral("\r\n"), QStringLiteral(" ")), 460, 460),
      oMant(oMant_)
{
    auto* t = Colocar(new QLabel(TMantEtiqDefecto::TITULO), 10, 6, 440, 44);
    t->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 11, true));
    t->setAlignment(Qt::AlignCenter);
    oCaption = Colocar(new QLabel(TMantEtiqDefecto::caption(oMant->cTipo)), 10, 56, 440, 24);
    oNuevo = Colocar(new QLineEdit, 10, 84, 320, 28);
    oNuevo->setMaxLength(20);
    // Typing is upper-cased as it happens, and the cursor is put back where it was.
    connect(oNuevo, &QLineEdit::textEdited, this, [this](const QString& c) {
        const int n = oNuevo->cursorPosition();
        oNuevo->setText(c.toUpper());
        oNuevo->setCursorPosition(n);
    });
    // Finishing the edit, with Enter or focus loss, adds the value.
    connect(oNuevo, &QLineEdit::editingFinished, this, &TFormEtiqMantCerdoDefecto::anadir);
    Colocar(new QLabel(TMantEtiqDefecto::LISTA), 10, 120, 320, 24);
    oLista = Colocar(new QListWidget, 10, 146, 320, 260);
    oBtnBorrar = Colocar(new QPushButton(QStringLiteral("-")), 340, 146, 50, 34);
    connect(oBtnBorrar, &QPushButton::clicked, this, &TFormEtiqMantCerdoDefecto::borrar);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 340, 414, 110, 34);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    refrescar();
}

void TFormEtiqMantCerdoDefecto::refrescar()
{
    oLista->clear();
    oLista->addItems(oMant->lista());
}

void TFormEtiqMantCerdoDefecto::anadir()
{
    const QString c = TMantEtiqDefecto::normalizar(oNuevo->text());
    // An empty value is not added.
    if (c.isEmpty())
        return;
    oMant->anadir(c);
    oNuevo->clear();
    refrescar();
}

void TFormEtiqMantCerdoDefecto::done(int nResultado)
{
    // Pending text is added on any close, so typing a value and pressing Salir still keeps it.
    anadir();
    TForm::done(nResultado);
}

void TFormEtiqMantCerdoDefecto::borrar()
{
    QListWidgetItem* i = oLista->currentItem();
    // Without a selected item nothing is deleted.
    if (!i)
        return;
    oMant->borrar(i->text());
    refrescar();
}

// ------------------------------------------------------------ registration

void REGISTRARDIALOGOSLOTEENTRADA()
{
    REGISTRARDIALOGO(DLG_LOTEENTRADA, [](QVariantMap& datos) {
        // The model is built from the map and today's date. The map gets the edited values only on
        // IDOK.
        TLoteEntrada m(datos, TReloj::hoy());
        TFormLoteEntrada f(&m, QApplication::activeWindow());
        const int r = f.Activate();
        if (r == IDOK)
            m.hacia(datos);
        return r;
    });
    REGISTRARDIALOGO(DLG_LOTEEDITETIQUETA, [](QVariantMap& datos) {
        // The store arrives as a TTesmoraEtiq* under "etiquetas". Anything that is not a
        // TTesmoraEtiqTabla cancels without showing the dialog.
        auto* o = dynamic_cast<TTesmoraEtiqTabla*>(datos.value(QStringLiteral("etiquetas")).value<TTesmoraEtiq*>());
        if (!o)
            return IDCANCEL;
        TFormLoteEditEtiqueta f(o, datos.value(QStringLiteral("tipoetiq")).toString(),
                                datos.value(QStringLiteral("numetiq")).toLongLong(), conexionLote(),
                                QApplication::activeWindow());
        return f.Activate();
    });
    REGISTRARDIALOGO(DLG_ETIQMANTCERDODEFECTO, [](QVariantMap& datos) {
        TMantEtiqDefecto m(conexionLote(), datos.value(QStringLiteral("tipofield")).toString());
        TFormEtiqMantCerdoDefecto f(&m, QApplication::activeWindow());
        return f.Activate();
    });
}
