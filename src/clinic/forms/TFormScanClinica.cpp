/*
 * Builds a search dialog from a TDefScan: one labelled edit per filter, a hidden id column
 * followed by the definition's columns, and a TBusca over the definition's table and order.
 * ejecutar receives the port's map, shows the rows and position it carries in "filas" and
 * "indice", hands the filter edits to TBusca and runs the dialog modally. Only on IDOK does
 * respuesta write back "id", "codigo", "ids", "filas" and "indice". The five subclasses differ
 * only in the name used to look up their definition.
 */
#include "clinic/forms/TFormScanClinica.h"

#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TEdit.h"

#include <QLabel>

namespace {

constexpr int ALTOFILTROS = 96;

TDefScan definicion(const char* cNombre)
{
    // An unknown name yields a default TDefScan, so the dialog is built with no filters or columns
    // instead of dereferencing null.
    const TDefScan* d = DEFSCANCLINICA(QString::fromLatin1(cNombre));
    return d ? *d : TDefScan{};
}

} // namespace

TFormScanClinica::TFormScanClinica(const TDefScan& d, TPGconnection* oCon, QWidget* oPadre)
    : TFormBusca(oPadre, d.cTitulo, ALTOFILTROS), oDef(d)
{
    int y = 8;
    for (const TFiltroScan& f : oDef.aFiltros) {
        Colocar(new QLabel(f.cEtiqueta), 8, y, 110, 26);
        // The code filter gets a narrow 120-wide edit; every other filter gets 420.
        auto* e = Colocar(new TEdit, 122, y, f.cCampo == oDef.cCampoCodigo ? 120 : 420, 26);
        e->setObjectName(f.cCampo);
        aEditsFiltro << e;
        y += 30;
    }
    // With two filters y has reached 68 here, so this label covers 70 to 94.
    Colocar(new QLabel(TXT_IGNORAR), 8, y + 2, 420, 24);
    // The id goes first (hidden): acceptance and navigation work by it.
    oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 40).lVisible = false;
    for (const TColumnaScan& c : oDef.aColumnas)
        oBrowse->AddColumn(c.cTitulo, c.cCampo, c.nAncho, c.cPicture);
    oBuscaClinica = new TBusca(this, oCon);
    oBuscaClinica->cTabla = oDef.cTabla;
    oBuscaClinica->cOrder = oDef.cOrden;
}

int TFormScanClinica::ejecutar(QVariantMap& datos)
{
    QList<QVariantList> aFilas;
    // A missing "filas" key gives an empty list, and a missing "indice" gives 0.
    for (const QVariant& v : datos.value(QStringLiteral("filas")).toList())
        aFilas << v.toList();
    setArrayBrw(aFilas, datos.value(QStringLiteral("indice")).toInt());
    oBuscaClinica->Create();
    QList<QWidget*> aControles;
    for (TEdit* e : aEditsFiltro)
        aControles << e;
    oBuscaClinica->addControls(aControles);
    // Any result other than IDOK leaves datos as it came in.
    const int n = Activate();
    if (n == IDOK)
        respuesta(datos);
    return n;
}

void TFormScanClinica::respuesta(QVariantMap& datos) const
{
    // nAt and idFila use 1-based rows, while valorCelda takes a 0-based row, hence nFila - 1. An
    // empty grid (0) or a missing code column (-1) gives an empty code.
    const int nFila = oBrowse->nAt();
    datos.insert(QStringLiteral("id"), oBuscaClinica->idFila(nFila));
    const int nColCodigo = oBrowse->nColumnaPorCargo(oDef.cCampoCodigo);
    datos.insert(QStringLiteral("codigo"),
                 nFila > 0 && nColCodigo >= 0 ? oBrowse->valorCelda(nFila - 1, nColCodigo).toString().trimmed()
                                              : QString());
    QVariantList aIds, aFilas;
    // Ids are collected for every grid row in display order. Together with "filas" and "indice",
    // they let a later ejecutar reopen the dialog at the same rows and position.
    for (int i = 1; i <= oBrowse->nLen(); ++i)
        aIds << oBuscaClinica->idFila(i);
    for (const QVariantList& f : oBuscaClinica->filasResultado())
        aFilas << QVariant(f);
    datos.insert(QStringLiteral("ids"), aIds);
    datos.insert(QStringLiteral("filas"), aFilas);
    datos.insert(QStringLiteral("indice"), nFila);
}

// Each subclass passes its own class name as the key for its definition.
TFormScanPaciente::TFormScanPaciente(TPGconnection* c, QWidget* p)
    : TFormScanClinica(definicion("TFormScanPaciente"), c, p)
{
}
TFormScanCompania::TFormScanCompania(TPGconnection* c, QWidget* p)
    : TFormScanClinica(definicion("TFormScanCompania"), c, p)
{
}
TFormScanProfesional::TFormScanProfesional(TPGconnection* c, QWidget* p)
    : TFormScanClinica(definicion("TFormScanProfesional"), c, p)
{
}
TFormScanTratamiento::TFormScanTratamiento(TPGconnection* c, QWidget* p)
    : TFormScanClinica(definicion("TFormScanTratamiento"), c, p)
{
}
TFormScanDiagnostico::TFormScanDiagnostico(TPGconnection* c, QWidget* p)
    : TFormScanClinica(definicion("TFormScanDiagnostico"), c, p)
{
}
