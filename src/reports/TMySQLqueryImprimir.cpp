// Printing of TMySQLquery through the report engine.
#include "db/TMySQLquery.h"

#include "db/TResultset.h"
#include "reports/TFilasInforme.h"
#include "reports/TImprimirConsulta.h"

namespace {

// The rows of oMem, moving its own cursor so that a break action that reads
// the query's dataset sees the record being printed.
class TFilasMemQuery : public TFilasInforme {
public:
    explicit TFilasMemQuery(TMarrayDataSet& oMem) : oMem_(oMem), aStruct_(oMem.getAstruct())
    {
        oMem_.gotop();
        leer();
    }
    QString cNombre() const override { return oMem_.cName(); }
    const QList<TCampoSQL>& aStruct() const override { return aStruct_; }
    const QList<TValor>& aFila() const override { return aFila_; }
    bool eof() const override { return lEof_; }
    bool siguiente() override
    {
        if (lEof_)
            return false;
        if (oMem_.skip(1) == 0)
            lEof_ = true;
        leer();
        return !lEof_;
    }

private:
    void leer()
    {
        lEof_ = lEof_ || oMem_.RecCount() == 0;
        aFila_ = lEof_ ? QList<TValor>() : oMem_.getRow();
    }
    TMarrayDataSet& oMem_;
    QList<TCampoSQL> aStruct_;
    QList<TValor> aFila_;
    bool lEof_ = false;
};

// The row reader from its current row on (RunQueryRS read the first one);
// oMem follows as the one-row dataset of the current row.
class TFilasLector : public TFilasInforme {
public:
    TFilasLector(TResultset& oRS, TMarrayDataSet& oMem) : oRS_(oRS), oMem_(oMem)
    {
        lEof_ = oRS_.lEnd() || oRS_.aRes().isEmpty();
        aFila_ = lEof_ ? QList<TValor>() : oRS_.aRes();
    }
    QString cNombre() const override { return oMem_.cName(); }
    const QList<TCampoSQL>& aStruct() const override { return oRS_.aStruct(); }
    const QList<TValor>& aFila() const override { return aFila_; }
    bool eof() const override { return lEof_; }
    bool siguiente() override
    {
        if (lEof_ || !oRS_.next()) {
            lEof_ = true;
            aFila_.clear();
            return false;
        }
        aFila_ = oRS_.aRes();
        oMem_.zap();
        oMem_.appendRow(aFila_);
        oMem_.gotop();
        return true;
    }

private:
    TResultset& oRS_;
    TMarrayDataSet& oMem_;
    QList<TValor> aFila_;
    bool lEof_ = true;
};

} // namespace

int TMySQLquery::Imprimir(const QString& cLayout, const QString& cTitulo, int nDestino, bool lEtiquetas,
                          bool lProgreso, const QString& cExportPath, const QString& cExportFile,
                          const QString& cExportType)
{
    Q_UNUSED(lProgreso); // the engine shows its own progress box when it prints
    TImprimirConsulta oImp;
    std::unique_ptr<TFilasInforme> oFilas;
    if (oMem) {
        if (lRS)
            oFilas = std::make_unique<TFilasLector>(*oRS, *oMem);
        else
            oFilas = std::make_unique<TFilasMemQuery>(*oMem);
    }
    oImp.oFilas = oFilas.get(); // none: the engine says there is nothing to print
    oImp.xEtiquetasImprimir = xEtiquetasImprimir;
    oImp.aDef = aDef;
    oImp.cClaveRuptura = cClaveRuptura;
    if (bRuptura)
        oImp.bRuptura = [this](TImprimirConsulta&, TLL& oLL) { bRuptura(*this, oLL); };
    for (const TMarrayDataSet* m : oMemPublics)
        if (m)
            oImp.aMemPublics << m;
    oImp.bPreImprimir = bPreImprimir;
    const int nModo = nDestino == 1   ? TImprimirConsulta::DISENAR
                      : nDestino == 2 ? TImprimirConsulta::PANTALLA
                                      : TImprimirConsulta::IMPRIMIR;
    const int nResultado =
        oImp.Imprimir(cLayout, cTitulo, nModo, lEtiquetas, false, cExportPath, cExportFile, cExportType);
    if (lRS)
        oRS->close();
    return nResultado;
}
