/*
 * The cash close record page and its search dialog. TFormCierreCaja is a master panel on table
 * cierrac keyed by caja,ncierre. CreateForm lays out the close data, period, totals and count,
 * binds them, then hooks field exits that number the close, compute it, compute the difference and
 * check the seller and hours. TMantCierreCaja does the calculations, numbering and printing, and
 * the page's menu callbacks pass new and save events to it. TFormScanCierreCaja lists closes and
 * returns the chosen caja and ncierre.
 */
#include "pos/forms/TFormCierreCaja.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "documents/TMantDoc.h"
#include "db/TQuery.h"
#include "documents/TEmpresaDoc.h"
#include "shell/TPublic.h"
#include "pos/TQueryCierre.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormCierreCaja::TFormCierreCaja(TfrmPadreFicha2* oPagina)
    : TPanelMaestro(oPagina, QStringLiteral("cierrac"), QStringLiteral("caja,ncierre"), QStringLiteral("pantCierreCaja"),
                    DIALOGO_SCANCIERRECAJA),
      oFicha_(oPagina)
{
    // The maintenance object works on the page's own dataset, so its calculations fill the fields
    // shown.
    oMant = std::make_unique<TMantCierreCaja>(conexion(), oDs.get());
    oPagina->setTitleMant(TIT_CIERRE_CAJA);
}

TFormCierreCaja::~TFormCierreCaja() = default;

void TFormCierreCaja::CreateForm()
{
    QWidget* g = pagina(QStringLiteral("&1. Datos del cierre"));
    auto* gc = Colocar(new QGroupBox(QStringLiteral("Selección de caja")), 4, 2, 760, 84, g);
    TEdit* oCaja = campo(gc, QStringLiteral("Serie caja:"), QStringLiteral("caja"), 6, 20, 90, 40);
    // The close number is never typed; it is assigned when the user leaves the series field.
    campo(gc, QStringLiteral("Número de cierre:"), QStringLiteral("ncierre"), 150, 20, 130, 80)->setEnabled(false);
    TEdit* oVende = campo(gc, QStringLiteral("Vendedor:"), QStringLiteral("vende"), 370, 20, 80, 50);
    campo(gc, QStringLiteral("Fecha-Hora:"), QStringLiteral("fechac"), 6, 52, 90, 110);
    campo(gc, QString(), QStringLiteral("horac"), 210, 52, 0, 60);

    auto* gp = Colocar(new QGroupBox(QStringLiteral("Elija período del cierre")), 4, 88, 760, 52, g);
    campo(gp, QStringLiteral("Cerrar desde Fecha-Hora:"), QStringLiteral("f1c"), 6, 18, 170, 110);
    TEdit* oDhora = campo(gp, QString(), QStringLiteral("dhora"), 292, 18, 0, 60);
    campo(gp, QStringLiteral("Hasta:"), QStringLiteral("f2c"), 356, 18, 50, 110);
    TEdit* oHhora = campo(gp, QString(), QStringLiteral("hhora"), 522, 18, 0, 60);
    TEdit* oMascara = campo(gp, QStringLiteral("Máscara de cajas:"), QStringLiteral("cajacier"), 584, 18, 130, 40);
    // The box mask accepts at most two characters.
    oMascara->setMaxLength(2);

    // Every amount field uses the company's mask 7.
    const QString cMasc = EMPRESADOC().DevMasc(7);
    auto* gr = Colocar(new QGroupBox(QStringLiteral("Resultado")), 4, 142, 500, 300, g);
    Colocar(new QLabel(QStringLiteral("ENTRADAS EN CAJA")), 10, 16, 230, 20, gr);
    Colocar(new QLabel(QStringLiteral("SALIDAS DE CAJA")), 260, 16, 230, 20, gr);
    auto importe = [&](const QString& cLabel, const QString& cCampo, int x, int y) {
        TEdit* e = campo(gr, cLabel, cCampo, x, y, 120, 110);
        e->setPicture(cMasc);
        e->setEnabled(false);
        return e;
    };
    importe(QStringLiteral("Entradas varias:"), QStringLiteral("ev"), 6, 38);
    importe(QStringLiteral("Efectivo:"), QStringLiteral("efectivo"), 6, 68);
    importe(QStringLiteral("Tarjetas:"), QStringLiteral("tarjeta"), 6, 98);
    importe(QStringLiteral("Vales:"), QStringLiteral("vale"), 6, 128);
    importe(QStringLiteral("Total Cobros:"), QStringLiteral("totalcobro"), 6, 158);
    importe(QStringLiteral("Entradas Bancos:"), QStringLiteral("eb"), 6, 188);
    importe(QStringLiteral("Total Entradas:"), QStringLiteral("te"), 6, 218);
    importe(QStringLiteral("Salidas varias:"), QStringLiteral("sv"), 250, 38);
    importe(QStringLiteral("Pagos proveedor:"), QStringLiteral("sp"), 250, 68);
    importe(QStringLiteral("Salidas Bancos:"), QStringLiteral("sb"), 250, 98);
    importe(QStringLiteral("Total Salidas:"), QStringLiteral("ts"), 250, 128);
    importe(QStringLiteral("SALDO ANTERIOR:"), QStringLiteral("saldoant"), 250, 188);
    importe(QStringLiteral("Teórico en caja"), QStringLiteral("ptst"), 250, 218);

    auto* gd = Colocar(new QGroupBox(QStringLiteral("Datos del recuento")), 508, 142, 256, 300, g);
    auto recuento = [&](const QString& cLabel, const QString& cCampo, int y, bool lEditable) {
        TEdit* e = campo(gd, cLabel, cCampo, 4, y, 116, 120);
        e->setPicture(cMasc);
        e->setEnabled(lEditable);
        return e;
    };
    recuento(QStringLiteral("Total Ventas:"), QStringLiteral("totalv"), 20, false);
    TEdit* oReal = recuento(QStringLiteral("Real en caja:"), QStringLiteral("ptsr"), 54, true);
    recuento(QStringLiteral("Descuadre:"), QStringLiteral("descuadr"), 88, false);
    recuento(QStringLiteral("Pend. de Cobro:"), QStringLiteral("totalpc"), 122, false);
    Colocar(new QLabel(QStringLiteral("Observaciones al cierre:")), 8, 156, 240, 22, gd);
    campo(gd, QString(), QStringLiteral("comentac"), 8, 180, 0, 240);
    oBtnImprimir = Colocar(new QPushButton(QStringLiteral("Imprimir Z")), 8, 240, 240, 40, gd);

    enlazar();
    oPaginaCierre_ = std::make_unique<TPaginaCierre>(oDs.get(), *this);
    setDataset(oPaginaCierre_.get());

    // The check applies only to a new record. An unknown series opens the list of series.
    // Cancelling the list returns false, which refuses the exit. A valid or chosen series then
    // gets its next close number.
    alSalir(oCaja, [this, oCaja] {
        if (!oDs->lAppend)
            return true;
        const QString c = oCaja->text().trimmed();
        TQuery q(conexion());
        // A failed query counts as an unknown series.
        if (!q.Query(QStringLiteral("SELECT 1 FROM series WHERE serie = $1"), {TValor(c)}) || q.nRows() == 0) {
            // Not a series: the list of the company's series to choose from.
            QVariantList aFilas;
            TQuery s(conexion());
            if (s.Query(QStringLiteral("SELECT serie, nombre FROM series ORDER BY serie")))
                for (int i = 0; i < s.nRows(); ++i)
                    aFilas << QVariant(QVariantList{s.valor(i, 0).toTexto().trimmed(), s.valor(i, 1).toTexto().trimmed()});
            QVariantMap d{{QStringLiteral("titulo"), QStringLiteral("Series")},
                          {QStringLiteral("cabeceras"), QStringList{QStringLiteral("Serie"), QStringLiteral("Nombre")}},
                          {QStringLiteral("filas"), aFilas}};
            // Only a return of 1 counts as a choice; the chosen value comes back under "valor".
            if (UI().dialogo(DLG_LISTA, d) != 1)
                return false;
            oDs->set(QStringLiteral("caja"), d.value(QStringLiteral("valor")).toString().trimmed());
        }
        // The number follows the series now held in the record, which may be the one just chosen.
        oDs->set(QStringLiteral("ncierre"), TValor(oMant->sigNumDoc(oMant->caja())));
        return true;
    });
    alSalir(oMascara, [this] {
        // Totals are computed only while creating, so leaving the mask on an existing close keeps
        // its stored totals.
        if (oDs->lAppend)
            oMant->calculaCierre();
        return true;
    });
    alSalir(oReal, [this] {
        // The difference is recomputed on every exit from the count, in any mode.
        oMant->calcDescuadre();
        return true;
    });
    // The difference follows the count as it is typed.
    // (Shown only: the field being typed keeps its text; the stored
    // difference is worked out again when the close is saved.)
    connect(oReal, &QLineEdit::textEdited, this, [this, oReal] {
        TEdit* e = edit(QStringLiteral("descuadr"));
        // The preview is shown only while editing and only if the difference field exists.
        if (oDs->lEdit && e)
            e->setValor(TQueryCierre::descuadre(oDs->get(QStringLiteral("ptst")).toDecimal(), oReal->valor()));
    });
    alSalir(oVende, [this] { return oMant->CheckVende(); });
    for (TEdit* e : {oDhora, oHhora}) {
        // A heap string per hour field holds its previous text; it is freed when the field is
        // destroyed.
        auto* oAntes = new QString(e->text());
        connect(e, &QObject::destroyed, e, [oAntes] { delete oAntes; });
        connect(e, &QLineEdit::textEdited, e, [e, oAntes](const QString& c) {
            int nCursor = -1;
            // checkHora compares the new text with the previous one and may return a corrected
            // text and a cursor position.
            const QString n = TMantCierreCaja::checkHora(c, *oAntes, &nCursor);
            if (n != c) {
                const int nPos = e->cursorPosition();
                e->setText(n);
                // When checkHora gives no position, the cursor stays where the user had it.
                e->setCursorPosition(nCursor >= 0 ? nCursor : nPos);
            }
            *oAntes = n;
        });
        connect(e, &QLineEdit::textChanged, e, [e, oAntes] {
            // Text set by code, including a record load or the correction above, leaves isModified
            // false, so the stored previous text follows it.
            if (!e->isModified())
                *oAntes = e->text();
        });
    }
    connect(oBtnImprimir, &QPushButton::clicked, this, [this] {
        // Printing needs consult mode and a close that has a number.
        if (oFicha_->lConsulta() && oMant->ncierre() > 0)
            oMant->imprimirCierreCaja(oMant->caja(), oMant->ncierre());
    });
}

bool TFormCierreCaja::OnPostNew(TfrmPadreFicha2*, QTabWidget*)
{
    // OnPreNew runs before onPostNew, so both maintenance steps happen after the page's own
    // new-record work.
    oMant->OnPreNew();
    oMant->onPostNew();
    return true;
}

bool TFormCierreCaja::OnPostSave(TfrmPadreFicha2*, QTabWidget*)
{
    oMant->onPostsave();
    return true;
}

bool TFormCierreCaja::OnMenuConsulta(TfrmPadreFicha2*, QTabWidget*)
{
    if (oBtnImprimir)
        oBtnImprimir->setEnabled(oMant->ncierre() > 0);
    return true;
}

bool TFormCierreCaja::OnMenuInicio(TfrmPadreFicha2*, QTabWidget*)
{
    if (oBtnImprimir)
        oBtnImprimir->setEnabled(false);
    return true;
}

TFormScanCierreCaja::TFormScanCierreCaja(TPGconnection* oCon, QWidget* oPadre)
    : TFormScanMaestro(oCon, QStringLiteral("cierrac"), QStringLiteral("Búsqueda Cierres de Caja"),
                       QStringLiteral("Búsqueda Cierres de Caja"), oPadre)
{
    TEdit* oCaja = filtro(QStringLiteral("Caja:"), QStringLiteral("caja"), 8, 40, 50, 50);
    filtro(QStringLiteral("Nº Cierre:"), QStringLiteral("ncierre"), 120, 40, 80, 80);
    filtro(QStringLiteral("Fecha Cierre:"), QStringLiteral("fechac"), 290, 40, 100, 110);
    filtro(QStringLiteral("Vendedor:"), QStringLiteral("vende"), 510, 40, 80, 60);
    oBrowse->AddColumn(QStringLiteral("Caja"), QStringLiteral("caja"), 50);
    oBrowse->AddColumn(QStringLiteral("Nº Cierre"), QStringLiteral("ncierre"), 80);
    oBrowse->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fechac"), 100);
    oBrowse->AddColumn(QStringLiteral("Hora"), QStringLiteral("horac"), 60);
    oBrowse->AddColumn(QStringLiteral("Desde"), QStringLiteral("f1c"), 100);
    oBrowse->AddColumn(QStringLiteral("Hasta"), QStringLiteral("f2c"), 100);
    oBrowse->AddColumn(QStringLiteral("Máscara"), QStringLiteral("cajacier"), 70);
    oBrowse->AddColumn(QStringLiteral("Teórico"), QStringLiteral("ptst"), 110);
    oBrowse->AddColumn(QStringLiteral("Real"), QStringLiteral("ptsr"), 110);
    // The search is keyed on caja,ncierre, and those two columns are what the selection returns.
    crearBusca(QStringLiteral("caja,ncierre"), {}, {QStringLiteral("caja"), QStringLiteral("ncierre")});
    oCaja->setFocus();
}

void TFormScanCierreCaja::salida(QVariantMap& datos) const
{
    datos.insert(QStringLiteral("caja"), dataset()->get(QStringLiteral("caja")).toTexto().trimmed());
    // The close number is returned as an integer, converted from its decimal value; the box comes
    // back trimmed.
    datos.insert(QStringLiteral("ncierre"), dataset()->get(QStringLiteral("ncierre")).toDecimal().toLongLong());
}
