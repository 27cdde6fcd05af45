// The global context's operations on browses: they need the screens' grid,
// so they are built with the screens.
#include "base/TInterfaz.h"
#include "db/TMarrayDataSet.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TFuentes.h"

#include <QHeaderView>

namespace {

// A row number of 1 or more is used as given; 0 or less means the browse's current row from nAt.
// Rows here are 1-based.
int filaDe(const TBrowse* oBrw, int nFila)
{
    return nFila > 0 ? nFila : oBrw->nAt();
}

QFont fuenteQt(const TFuenteLineas& f)
{
    // Bold is passed when the weight is 700 or more, and then the exact weight is set, so a weight
    // of 600 stays 600.
    QFont q = FUENTE(f.cFamilia, f.nSize, f.nPeso >= 700);
    q.setWeight(static_cast<QFont::Weight>(f.nPeso));
    return q;
}

} // namespace

// Columns are matched by cCargo, trimmed and regardless of case, and the first match wins. The
// result is 1-based so that 0 can mean not found, or no browse.
int TPublic::getNumColumna(const TBrowse* oBrw, const QString& cCampo) const
{
    if (!oBrw)
        return 0;
    const QString c = cCampo.trimmed();
    const QList<TColumnaBrowse>& a = oBrw->aCols();
    for (int i = 0; i < a.size(); ++i)
        if (a[i].cCargo.trimmed().compare(c, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QVariant TPublic::getValueColBrowse(const TBrowse* oBrw, const QString& cCampo, int nFila) const
{
    const int nCol = getNumColumna(oBrw, cCampo);
    if (nCol == 0) {
        MSGINFO(MSG_SIN_COLUMNA.arg(cCampo));
        return QString();
    }
    const int n = filaDe(oBrw, nFila);
    // valorCelda takes a 0-based row and column, hence the -1s; a row still 0 after filaDe yields
    // an empty string.
    return n > 0 ? oBrw->valorCelda(n - 1, nCol - 1) : QVariant(QString());
}

bool TPublic::setValueColBrowse(TBrowse* oBrw, const QString& cCampo, const QVariant& uValor, int nFila) const
{
    const int nCol = getNumColumna(oBrw, cCampo);
    if (nCol == 0) {
        MSGINFO(MSG_SIN_COLUMNA.arg(cCampo));
        return false;
    }
    // Only an array-backed browse is written. Any other source, a row out of range, or a column
    // without a matching array field returns true with nothing changed; only a missing browse
    // column gives false.
    auto* oArray = dynamic_cast<TFuenteArray*>(oBrw->fuente());
    const int n = filaDe(oBrw, nFila);
    if (!oArray || n <= 0 || n > oArray->nFilas())
        return true;
    const QString cCargo = oBrw->aCols()[nCol - 1].cCargo.trimmed();
    int nCampo = -1;
    for (int i = 0; i < oArray->campos().size() && nCampo < 0; ++i)
        if (oArray->campos()[i].trimmed().compare(cCargo, Qt::CaseInsensitive) == 0)
            nCampo = i;
    if (nCampo < 0)
        return true;
    QVariantList& fila = oArray->filas()[n - 1];
    // A row shorter than the field list is padded with null values up to the target field before
    // the write.
    while (fila.size() <= nCampo)
        fila << QVariant();
    fila[nCampo] = uValor;
    // The value goes straight into the array's rows, so the viewport is repainted to show it.
    oBrw->viewport()->update();
    return true;
}

std::unique_ptr<TMarrayDataSet> TPublic::getOmemFromBrowse(const TBrowse* oBrw) const
{
    if (!oBrw)
        return nullptr;
    // Field names and values come from the browse's columns as shown, so the dataset has one field
    // per column in that order, each cell converted through TValor.
    QStringList aNombres;
    for (const TColumnaBrowse& c : oBrw->aCols())
        aNombres << c.cCargo.trimmed();
    QList<TFila> aFilas;
    for (int f = 0; f < oBrw->nLen(); ++f) {
        TFila fila;
        for (int c = 0; c < aNombres.size(); ++c)
            fila << TValor::fromVariant(oBrw->valorCelda(f, c));
        aFilas << fila;
    }
    return std::make_unique<TMarrayDataSet>(QStringLiteral("oMemBrowse"), aFilas, aNombres);
}

void TPublic::setFontBrw(TBrowse* oBrw, bool lCabeceraSemiBold, const TFuenteLineas& oFuente) const
{
    if (!oBrw)
        return;
    const QFont f = fuenteQt(oFuente);
    oBrw->setFont(f);
    // Per-column fonts are dropped so every column takes the browse font; aplicarColumnas then
    // reapplies the column settings.
    for (TColumnaBrowse& c : oBrw->aCols())
        c.oFuente.reset();
    oBrw->horizontalHeader()->setFont(lCabeceraSemiBold ? fuenteQt(oFontLineasSemiBold) : f);
    oBrw->aplicarColumnas();
}

void TPublic::setFontNormal(TBrowse* oBrw, bool lCabeceraSemiBold) const
{
    setFontBrw(oBrw, lCabeceraSemiBold, oFontLineas);
}

void TPublic::setFontSemiBold(TBrowse* oBrw, bool lCabeceraSemiBold) const
{
    setFontBrw(oBrw, lCabeceraSemiBold, oFontLineasSemiBold);
}
