/*
 * The banks record page and its pick list. TFormBancos builds a TPanelMaestro over table "banco",
 * keyed on "cbanco", with TMantBancos's scan dialog as its search; oMant is built on the page's
 * connection and dataset. CreateForm lays out the fields, binds them, and adds exit checks and a
 * pre-save hook that all defer to TMantBancos. TFormScanBancos lists (id, code, name) tuples and
 * gives back the id of the row picked; INSTALARBANCOSQT registers the page action and the scan
 * dialog.
 */
#include "treasury/forms/TFormBancos.h"

#include "db/TMySQLdataset.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "ui/TAnchoColumnas.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TInterfazQt.h"
#include "ui/TfrmPadreFicha2.h"

#include <QApplication>
#include <QLabel>

TFormBancos::TFormBancos(TfrmPadreFicha2* oPagina)
    : TPanelMaestro(oPagina, QStringLiteral("banco"), QStringLiteral("cbanco"), QStringLiteral("pantBanco"),
                    TMantBancos::DLG_SCAN),
      oMant(conexion(), oDs.get())
{
    oPagina->setTitleMant(TITULO);
}

void TFormBancos::CreateForm()
{
    QWidget* g = pagina(QStringLiteral("&Banco"));
    TEdit* oCodigo = campo(g, QStringLiteral("CC Banco:"), QStringLiteral("cbanco"), 10, 12, 230, 110);
    // The bank code takes at most 9 characters.
    oCodigo->setMaxLength(9);
    campo(g, QStringLiteral("Nombre:"), QStringLiteral("nbanco"), 10, 48, 230, 420)->setMaxLength(50);
    TEdit* oCuenta =
        campo(g, QStringLiteral("20 Dígitos del número de cuenta:"), QStringLiteral("ctabanco"), 10, 84, 230, 220);
    // Entity, office, control digits and account shown apart; the field keeps the 20 digits.
    oCuenta->setPicture(MASCARA_CCC);
    auto* oImportes = Colocar(new QTabWidget, 10, 130, 660, 170, g);
    auto* p1 = new QWidget;
    oImportes->addTab(p1, QStringLiteral("1.- Importes y Movimientos"));
    TEdit* oInicial = campo(p1, QStringLiteral("SALDO Inicial"), QStringLiteral("sibanco"), 10, 12, 200, 140);
    campo(p1, QStringLiteral("Importes de movimientos"), QStringLiteral("ptsmovb"), 10, 48, 200, 140)->setReadOnly(true);
    campo(p1, QStringLiteral("SALDO ACTUAL"), QStringLiteral("sabanco"), 10, 84, 200, 140)->setReadOnly(true);
    enlazar();
    // Leaving the code field has oMant check the code, passing 0 as the id for a record being
    // appended and the current record number otherwise.
    alSalir(oCodigo, [this, oCodigo] {
        const qint64 nId = oDs->lAppend ? 0 : oDs->Recno();
        return oMant.validCodigo(oCodigo->text(), nId);
    });
    // Leaving the account field checks the value under the mask (the 20 digits), not the text
    // shown with its separators.
    alSalir(oCuenta, [oCuenta] { return TMantBancos::validCuenta(oCuenta->value().toString()); });
    // Leaving the initial balance recomputes the current balance from it and the movements'
    // amount; this check always lets the focus go.
    alSalir(oInicial, [this] {
        oDs->set(QStringLiteral("sabanco"),
                 TValor(TMantBancos::saldoActual(oDs->get(QStringLiteral("sibanco")).toDecimal(),
                                                 oDs->get(QStringLiteral("ptsmovb")).toDecimal())));
        return true;
    });
    // Before the dataset saves, oMant's OnPreSave runs and its result is handed back to the
    // dataset.
    oDs->bPreSaveRelations = [this](TMySQLdataset&) { return oMant.OnPreSave(); };
}

TFormScanBancos::TFormScanBancos(const QList<std::tuple<qint64, QString, QString>>& aBancos, QWidget* oPadre)
    : TForm(oPadre, TMantBancos::TITULO_SCAN, 480, 400), aBancos_(aBancos)
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 10));
    oBrw = Colocar(new TBrowse, 8, 8, 464, 330);
    oBrw->AddColumn(QStringLiteral("Cuenta"), QStringLiteral("cbanco"), 100);
    oBrw->AddColumn(QStringLiteral("Nombre"), QStringLiteral("nbanco"), 300);
    QList<QVariantList> a;
    // Only code and name are shown; the id stays in aBancos_, in the same order, so a grid row
    // maps back to its tuple.
    for (const auto& [nId, cCodigo, cNombre] : aBancos_)
        a << QVariantList{cCodigo, cNombre};
    oBrw->setArray({"cbanco", "nbanco"}, a);
    ADJUSTANCHOCOLS2(oBrw);
    BotonAceptar(276, 352, 96, 32);
    BotonCancelar(376, 352, 96, 32);
    connect(oBrw, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
}

qint64 TFormScanBancos::nId() const
{
    // nAt is 1-based; no row (0) or a row past the list gives id 0.
    const int n = oBrw->nAt();
    return n > 0 && n <= aBancos_.size() ? std::get<0>(aBancos_.at(n - 1)) : 0;
}

void INSTALARBANCOSQT()
{
    TFmenus::registrar(QStringLiteral("FBancosTPV"),
                       [](TFmenus& m) { RUNOPCION(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<TFormBancos>(p); }); });
    REGISTRARDIALOGO(TMantBancos::DLG_SCAN, [](QVariantMap& d) {
        // The bank list is read afresh each time the dialog opens; without a program object a null
        // connection is passed.
        TFormScanBancos f(TMantBancos(oP ? oP->oMySQL.get() : nullptr).lista(), QApplication::activeWindow());
        const int n = f.Activate();
        // The id goes into the map only when the dialog is accepted with a row under the cursor.
        if (n == IDOK && f.nId() > 0)
            d[QStringLiteral("id")] = f.nId();
        // With no row under the cursor the result is IDCANCEL even after OK; otherwise it is the
        // form's own result.
        return f.nId() > 0 ? n : IDCANCEL;
    });
}
