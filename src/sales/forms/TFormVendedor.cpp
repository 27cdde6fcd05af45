/*
 * Record page for salesmen. It binds a TmantVendedor engine to the page's dataset and lays out the
 * salesman's fields on a first tab. A second tab holds a detail grid of commission lines per
 * family or article, whose lines are also connected to the engine. Save hooks on the grid and on
 * the record hand validation to the engine. A new record goes back to the first tab. A search
 * resolves the picked code to its lowest record id and opens it for consultation. The install
 * function registers the page under its menu action.
 */
#include "sales/forms/TFormVendedor.h"

#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "documents/TZorvLineas.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QGroupBox>

// The base gets the table, the key field and the screen name, all in place before oMant is bound
// to the base's dataset.
TFormVendedor::TFormVendedor(TfrmPadreFicha2* oPagina)
    : TPanelMaestro(oPagina, QStringLiteral("vende"), QStringLiteral("vende"), QStringLiteral("pantVende"), QString()),
      oMant(oDs.get())
{
    oPagina->setTitleMant(TIT_PAGINA_VENDEDORES);
}

void TFormVendedor::CreateForm()
{
    QWidget* g = pagina(QStringLiteral("Datos principales del vendedor"));
    // The code field is disabled, so it is never typed on this page.
    campo(g, QStringLiteral("Código:"), QStringLiteral("vende"), 10, 12, 240, 60)->setEnabled(false);
    campo(g, QStringLiteral("Nombre:"), QStringLiteral("nomvende"), 10, 48, 240, 260);
    campo(g, QStringLiteral("Dirección:"), QStringLiteral("direcciv"), 10, 84, 240, 360);
    campo(g, QStringLiteral("Población:"), QStringLiteral("poblaciv"), 10, 120, 240, 260);
    campo(g, QStringLiteral("Teléfono:"), QStringLiteral("tfno1v"), 10, 156, 240, 180);
    TEdit* oCif = campo(g, QStringLiteral("C.I.F:"), QStringLiteral("cifv"), 10, 192, 240, 150);
    campo(g, QStringLiteral("Importe comisión por defecto:"), QStringLiteral("ptscomi"), 10, 228, 240, 100)
        ->setPicture(QStringLiteral("999.99"));
    campo(g, QStringLiteral("Porcentaje comisión por defecto:"), QStringLiteral("porcomi"), 10, 264, 240, 100)
        ->setPicture(QStringLiteral("999.99"));

    QWidget* pl = pagina(QStringLiteral("&1. Comisiones asignadas"));
    // The commission grid reads the salesman's lines through the shared family/article selector
    // and links them to the header by the salesman code, in line order.
    oLineas = detalle(pl, QRect(6, 8, 794, 560), QStringLiteral("lvende"), QStringLiteral("vende"),
                      TLineasFamArt::selectLineas(QStringLiteral("lvende")), QStringLiteral("a.vende, a.linea"),
                      {{QStringLiteral("Familia"), QStringLiteral("familia"), 90},
                       {QStringLiteral("Artículo"), QStringLiteral("codart"), 110},
                       {QStringLiteral("Descripción Artículo/Familia"), QStringLiteral("descripcion"), 320},
                       {QStringLiteral("% Comisión"), QStringLiteral("porcomi"), 100},
                       {QStringLiteral("Imp. Comisión"), QStringLiteral("ptscomi"), 110}},
                      TmantVendedor::propiedadesLineas(), {{QStringLiteral("descripcion"), QStringLiteral("C"), 100, 0}},
                      QStringLiteral("familia+codart"), QStringLiteral("lvende"));
    // The engine's lines object is connected to the grid's lines, so what it does on them matches
    // what the grid shows.
    oMant.oLineas.conectar(*oLineas->oLineas);
    // Each line is checked by the engine before it is saved. The hook's return value decides
    // whether the save goes ahead.
    oLineas->oDs->bPreSave = [this](TMySQLdataset& d) { return oMant.OnPresaveLvende(d); };

    // The fields are linked before the CIF check and the relations hook are attached.
    enlazar();
    // Leaving the CIF field runs the NIF check on its current text.
    alSalir(oCif, [oCif] { return CHECKNIF(oCif->text()); });
    oDs->bPreSaveRelations = [this](TMySQLdataset&) { return oMant.OnPresaveRelationsVendedor(); };
}

bool TFormVendedor::OnPostNew(TfrmPadreFicha2*, QTabWidget*)
{
    // The engine prepares the new record, and the page returns to the data tab if the tabs exist.
    oMant.OnPreNew();
    if (oPaginas)
        oPaginas->setCurrentIndex(0);
    return true;
}

bool TFormVendedor::OnBuscar(TfrmPadreFicha2* p, QTabWidget*)
{
    const QString c = oMant.elegirVendedor();
    // An empty pick means nothing was chosen, so the search reports failure.
    if (c.isEmpty())
        return false;
    // Several rows can share a code; the query takes the lowest id. The code is passed as a bound
    // parameter.
    const qint64 nId =
        conexion()->valor(QStringLiteral("SELECT id FROM vende WHERE vende = $1 ORDER BY id LIMIT 1"), {TValor(c)})
            .toDecimal()
            .toLongLong();
    // An id of zero or below is not opened.
    return nId > 0 && p->ConsultaId(nId);
}

void INSTALARVENDEDORESQT()
{
    TFmenus::registrar(QStringLiteral("FVendedores"),
                       [](TFmenus& m) { RUNOPCION(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<TFormVendedor>(p); }); });
}
