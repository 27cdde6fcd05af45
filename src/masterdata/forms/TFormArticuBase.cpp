/*
 * Builds and wires the general article page shared by both article forms. paginaArticulo() lays
 * out the fields, the four driver buttons and the 3×4 grid of tariff fields. After enlazar(),
 * conectarArticulo() hooks those controls to the maintenance object held in oMantBase_.
 * aplicarDriver() keeps the buttons' icons and the fields' editability in step with
 * oMantBase_->oBolaVerdeAct. A dataset listener calls it on every change and refreshes the shown
 * figures through mostrarRegistro() on moves, saves, cancels, blanks and appends.
 */
#include "masterdata/forms/TFormArticuBase.h"

#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TFamilias.h"
#include "masterdata/TMaestros.h"
#include "shell/TDatosemp.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TMySQLcontrols.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

QIcon BOLATARIFA(bool lActiva)
{
    QPixmap pm(16, 16);
    // A new QPixmap's contents are undefined, so the corners outside the circle must be cleared to
    // transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(lActiva ? QColor(20, 110, 40) : QColor(120, 120, 120), 1));
    p.setBrush(lActiva ? QColor(40, 190, 70) : QColor(190, 190, 190));
    // Offset 1.5 with diameter 13 keeps the 1-pixel antialiased outline inside the 16×16 image.
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return QIcon(pm);
}

// The maintenance object is only stored here, not called.
TFormArticuBase::TFormArticuBase(TfrmPadreFicha2* oPagina, TMantArticuBase* oMantBase, const QString& cPantalla)
    : TPanelMaestro(oPagina, QStringLiteral("articu"), QStringLiteral("codart"), cPantalla, DIALOGO_SCANART),
      oMantBase_(oMantBase)
{
    oPagina->setTitleMant(QStringLiteral("Artículos"));
}

QWidget* TFormArticuBase::paginaArticulo()
{
    QWidget* g = pagina(QStringLiteral("&1. Artículo"));
    campo(g, QStringLiteral("Código:"), QStringLiteral("codart"), 10, 10, 100, 150);
    campo(g, QStringLiteral("Cód. barras:"), QStringLiteral("codart2"), 300, 10, 100, 220);
    campo(g, QStringLiteral("Descripción:"), QStringLiteral("descart"), 10, 44, 100, 520);
    campo(g, QStringLiteral("Familia:"), QStringLiteral("familia"), 10, 78, 100, 100);
    oBtnFamilia = Colocar(new QToolButton, 218, 78, 30, 28, g);
    oBtnFamilia->setText(QStringLiteral("..."));
    oNombresFamilia = Colocar(new QLabel, 256, 81, 530, 22, g);
    campo(g, QStringLiteral("Unidad:"), QStringLiteral("umedida"), 10, 112, 100, 90);
    QStringList aIva;
    // The rates as the field's number writes them ("21", "7.5"), so that the stored rate finds its item.
    for (const QString& c : oP ? oP->aIVA : QStringList{QStringLiteral("21.0")})
        aIva << TDecimal::val(c).toSQL();
    oIva = lista(g, QStringLiteral("I.V.A. %:"), QStringLiteral("iva"), aIva, 220, 112, 70, 80, 0);
    casilla(g, QStringLiteral("Precios con I.V.A. incluido"), QStringLiteral("ivainc"), 390, 114, 260);

    etiqueta(g, QStringLiteral("P.M.P.:"), 10, 146, 100);
    // P.M.P. and last purchase price are plain edits with no field, filled from oMantBase_ by
    // mostrarRegistro() and OnPostNew().
    oPmp = Colocar(new TEdit, 116, 146, 110, 28, g);
    etiqueta(g, QStringLiteral("Últ. precio compra:"), 226, 146, 150);
    oUltpc = Colocar(new TEdit, 382, 146, 110, 28, g);
    for (TEdit* e : {oPmp, oUltpc}) {
        e->setPicture(MASCARAMAESTROS(5));
        e->setEnabled(false);
    }
    campo(g, QStringLiteral("P.M.P. Inicial:"), QStringLiteral("pmpini"), 500, 146, 110, 110);
    oCalcPMP = Colocar(new QCheckBox(TXT_CALC_PMP), 116, 180, 560, 26, g);
    // The box starts from the maintenance object's setting; its toggled hook in conectarArticulo()
    // writes the choice back.
    oCalcPMP->setChecked(oMantBase_->lCalcPMP);

    // The tariffs: one column per driver, one row per tariff.
    const char* aCabeceras[4] = {"% s/Coste", "% s/P.V.P.", "Beneficio", "P.V.P."};
    // Button d sits at x = 116 + d*150 (116, 266, 416, 566), above its column of tariff fields;
    // aBolas[0..3] stand for drivers 1..4.
    for (int d = 0; d < 4; ++d) {
        aBolas[d] = Colocar(new QToolButton, 116 + d * 150, 212, 140, 28, g);
        aBolas[d]->setText(QString::fromUtf8(aCabeceras[d]));
        aBolas[d]->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        aBolas[d]->setAutoRaise(true);
        aBolas[d]->setFocusPolicy(Qt::NoFocus);
    }
    for (int i = 1; i <= 3; ++i) {
        // Rows 1 to 3 fall at y = 246, 280 and 314.
        const int y = 212 + i * 34;
        etiqueta(g, QStringLiteral("Tarifa %1:").arg(i), 10, y, 100);
        for (int d = 1; d <= 4; ++d) {
            // The field name is the driver's field plus the tariff number, so driver 2 of tariff 3
            // is campoDriver(2) + "3". A label width of 0 leaves the cell unlabelled under its
            // column button.
            TEdit* e = campo(g, QString(), TMantArticuBase::campoDriver(d) + QString::number(i), 116 + (d - 1) * 150, y, 0, 140);
            // Drivers 1 and 2 are percentages with their own mask; profit and price use the
            // masters' money mask.
            e->setPicture(d <= 2 ? QStringLiteral("@Z 9999.99") : MASCARAMAESTROS(2));
        }
    }
    campo(g, QStringLiteral("% Dto. 1:"), QStringLiteral("dtol1"), 10, 358, 100, 60);
    campo(g, QStringLiteral("% Dto. 2:"), QStringLiteral("dtol2"), 180, 358, 70, 60);
    campo(g, QStringLiteral("% Dto. 3:"), QStringLiteral("dtol3"), 320, 358, 70, 60);
    campo(g, QStringLiteral("Stock mínimo:"), QStringLiteral("min"), 10, 392, 100, 90);
    campo(g, QStringLiteral("máximo:"), QStringLiteral("max"), 210, 392, 70, 90);
    // The last-change, last-sale and last-purchase dates are shown only and never take typing.
    TEdit* e1 = campo(g, QStringLiteral("Últ. cambio precio:"), QStringLiteral("fultmod"), 380, 392, 140, 110);
    e1->setEnabled(false);
    campo(g, QStringLiteral("Últ. venta:"), QStringLiteral("ufventa"), 10, 426, 100, 110)->setEnabled(false);
    campo(g, QStringLiteral("Últ. compra:"), QStringLiteral("ufcompra"), 240, 426, 100, 110)->setEnabled(false);
    casilla(g, QStringLiteral("Fabricar automáticamente al Vender"), QStringLiteral("fabri"), 116, 462, 300);
    casilla(g, QStringLiteral("Capturar"), QStringLiteral("captura"), 430, 462, 120);
    casilla(g, QStringLiteral("No considerar como Materia Prima"), QStringLiteral("lNoMprima"), 116, 492, 300);
    campo(g, QStringLiteral("Características:"), QStringLiteral("caract1"), 10, 524, 100, 520);
    // The preparation place and note set of comandas: bars only.
    if (oP && oP->getModulo() == u"ZIVUZE") {
        // The empty first item of LUGARES lets an article have no preparation place.
        lista(g, QStringLiteral("Preparación:"), QStringLiteral("lugarpreparacion"), LUGARES, 10, 558, 100, 130, 0);
        campo(g, QStringLiteral("Notas:"), QStringLiteral("nombrenota"), 260, 558, 60, 200);
    }
    return g;
}

void TFormArticuBase::conectarArticulo()
{
    // The lambda captures d, so button d drives quantity d + 1; the editable fields are then
    // reapplied.
    for (int d = 0; d < 4; ++d)
        connect(aBolas[d], &QToolButton::clicked, this, [this, d] {
            oMantBase_->ClickBola(d + 1);
            aplicarDriver();
        });
    // Leaving any field of tariff i recomputes that tariff's row from its driver. The hook always
    // returns true, so focus may leave. A name with no edit gets no hook.
    for (int i = 1; i <= 3; ++i)
        for (int d = 1; d <= 4; ++d)
            if (TEdit* e = edit(TMantArticuBase::campoDriver(d) + QString::number(i)))
                alSalir(e, [this, i] {
                    oMantBase_->calcTarifa(i);
                    return true;
                });
    connect(oCalcPMP, &QCheckBox::toggled, this, [this](bool l) {
        oMantBase_->lCalcPMP = l;
        oMantBase_->CalcAllPrecios();
    });
    // The IVA-included box is found by object name; if no such child exists, it has no hook.
    if (auto* c = findChild<QCheckBox*>(QStringLiteral("ARTICU_ivainc")))
        connect(c, &QCheckBox::toggled, this, [this] { oMantBase_->CalcAllPrecios(); });
    connect(oIva, &TComboBox::cambiado, this, [this] { oMantBase_->CalcAllPrecios(); });
    if (TEdit* e = edit(QStringLiteral("codart")))
        alSalir(e, [this, e] {
            // validCodigo() may rewrite c. If it did, the rewritten code goes into the dataset,
            // and focus leaves only when the check passed.
            QString c = e->text();
            const bool lOk = oMantBase_->validCodigo(c);
            if (c != e->text())
                oDs->set(QStringLiteral("codart"), TValor(c));
            return lOk;
        });
    if (TEdit* e = edit(QStringLiteral("pmpini")))
        alSalir(e, [this, e] {
            // With the average cost kept by hand, the manual one is the cost.
            if (oP && oP->oDatosEmp && oP->oDatosEmp->manualPMP) {
                oMantBase_->nPmp = e->valor();
                oPmp->setValor(oMantBase_->nPmp);
                oMantBase_->CalcAllPrecios();
            }
            return true;
        });
    if (TEdit* e = edit(QStringLiteral("familia")))
        alSalir(e, [this] {
            mostrarRegistro();
            return true;
        });
    connect(oBtnFamilia, &QToolButton::clicked, this, [this] {
        // Outside editing the button does nothing. The dialog gets the trimmed current family;
        // only an accepted dialog (1) with a non-empty family writes it and its returned name.
        if (!oDs->lEdit)
            return;
        QVariantMap d{{QStringLiteral("familia"), texto(QStringLiteral("familia")).trimmed()}};
        if (UI().dialogo(DIALOGO_SELECFAM, d) == 1 && !d.value(QStringLiteral("familia")).toString().isEmpty()) {
            oDs->set(QStringLiteral("familia"), TValor(d.value(QStringLiteral("familia")).toString()));
            oNombresFamilia->setText(d.value(QStringLiteral("nombre")).toString());
        }
    });
    // TFormArticuTienda wraps bPreSaveRelations after this call, so this assignment must come
    // first or the wrapper would lose the article's own pre-save.
    oDs->bPreSaveRelations = [this](TMySQLdataset&) { return oMantBase_->OnPresave(); };
    oDs->bPostDelete = [this](TMySQLdataset&) { return oMantBase_->OnBorrado(); };
    oDs->addOyente([this](TMySQLdataset&, TMySQLdataset::TCambio c) {
        // A blank or new card shows nothing of the article before it.
        if (c == TMySQLdataset::TCambio::Movido || c == TMySQLdataset::TCambio::Grabado ||
            c == TMySQLdataset::TCambio::Cancelado || c == TMySQLdataset::TCambio::Blanqueado ||
            c == TMySQLdataset::TCambio::Anadiendo)
            mostrarRegistro();
        // The driver is reapplied on every change, editing starts included, so enabled fields
        // follow lEdit.
        aplicarDriver();
    });
    aplicarDriver();
}

void TFormArticuBase::aplicarDriver()
{
    // Example: with oBolaVerdeAct = 4, only button 4 is green, and only the three P.V.P. fields
    // are editable, and only while the dataset is in edit. The other nine are marked no-edit in
    // the linked controls as well.
    for (int d = 1; d <= 4; ++d) {
        aBolas[d - 1]->setIcon(BOLATARIFA(d == oMantBase_->oBolaVerdeAct));
        for (int i = 1; i <= 3; ++i) {
            const QString cCampo = TMantArticuBase::campoDriver(d) + QString::number(i);
            if (oEnlace && oEnlace->oControls)
                oEnlace->oControls->setNoEdit(cCampo, d != oMantBase_->oBolaVerdeAct);
            if (TEdit* e = edit(cCampo))
                e->setEnabled(oDs->lEdit && d == oMantBase_->oBolaVerdeAct);
        }
    }
}

void TFormArticuBase::mostrarRegistro()
{
    // The cost figures come from the maintenance object, not from the dataset.
    oMantBase_->loadCostes();
    oPmp->setValor(oMantBase_->nPmp);
    oUltpc->setValor(oMantBase_->nUltpc);
    TFilaFamilia f = TMantFamilias(conexion()).fila(oDs->get(QStringLiteral("familia")).toTexto());
    oNombresFamilia->setText(NOMBREFAMILIA(f));
    // Margins are recomputed only when browsing a record with a non-blank code. LoadValues() then
    // pushes the recomputed values into the controls.
    if (lRecalcularAlMostrar && !oDs->lEdit && !oDs->get(QStringLiteral("codart")).toTexto().trimmed().isEmpty()) {
        oMantBase_->recalcBeneficios();
        if (oEnlace && oEnlace->oControls)
            oEnlace->oControls->LoadValues();
    }
    // While appending, the last-sale and last-purchase dates are left as they are.
    if (!oDs->lAppend) {
        if (TEdit* e = edit(QStringLiteral("ufventa")))
            e->setValue(oMantBase_->dUfventa);
        if (TEdit* e = edit(QStringLiteral("ufcompra")))
            e->setValue(oMantBase_->dUfcompra);
    }
}

bool TFormArticuBase::OnPostNew(TfrmPadreFicha2*, QTabWidget*)
{
    oMantBase_->OnPostNew();
    // A new article starts with zero costs, no family name, the first page shown and the driver
    // reapplied; returning true lets the new card proceed.
    oPmp->setValor(TDecimal(0));
    oUltpc->setValor(TDecimal(0));
    oNombresFamilia->clear();
    if (oPaginas)
        oPaginas->setCurrentIndex(0);
    aplicarDriver();
    return true;
}
