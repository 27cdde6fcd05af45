/*
 * Prints the rows of a TFilasInforme through a TLL job: one report record per row for lists, or a
 * computed number of copies per row for labels. Imprimir sets up the job, sends the one-row data
 * sets and the query's structure, then walks the rows, calling TRuptura::checkRuptura after each
 * advance so the break action runs when the key fields change. A TRuptura built on the first row
 * keeps that row's key values as the baseline. TContextoRegistro lets the label-count expression
 * read the current row's fields and the prompt values.
 */
#include "reports/TImprimirConsulta.h"

#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TMarrayDataSet.h"
#include "reports/TEvaluador.h"
#include "reports/TLL.h"

#include <algorithm>

namespace {

// The current record and the prompt values, for the labels-per-record expression.
class TContextoRegistro : public TContextoExpresion {
public:
    // Only references are kept, so the context must not outlive the rows or the prompt list;
    // etiquetasRegistro uses a temporary that lives just for the one evaluation.
    TContextoRegistro(const TFilasInforme& f, const QList<TValor>& aDef) : f_(f), aDef_(aDef) {}
    bool campoRegistro(const QString& cCampo, TValor& v) const override
    {
        // The name is matched against the structure in any case, and the value is then read with
        // the caller's spelling.
        for (const TCampoSQL& c : f_.aStruct())
            if (c.cNombre.compare(cCampo, Qt::CaseInsensitive) == 0) {
                v = f_.campo(cCampo);
                return true;
            }
        return false;
    }
    bool variable(const QString& cNombre, TValor& v) const override
    {
        // OMEMQUERY.field names the current record too.
        const qsizetype p = cNombre.indexOf(u'.');
        // The part before the first dot is compared exactly with the upper-cased data set name:
        // for a set named oMemQuery, "OMEMQUERY.Cliente" reads Cliente but "oMemQuery.Cliente" is
        // not resolved here. A leading dot (p == 0) never matches.
        if (p > 0 && cNombre.left(p) == f_.cNombre().toUpper())
            return campoRegistro(cNombre.mid(p + 1), v);
        return false;
    }
    bool valorDef(int n, TValor& v) const override
    {
        // Prompt numbers count from 1, so aDef[1] reads the first element; 0 or a number past the
        // end returns false and stays unresolved here.
        if (n < 1 || n > aDef_.size())
            return false;
        v = aDef_.at(n - 1);
        return true;
    }

private:
    const TFilasInforme& f_;
    const QList<TValor>& aDef_;
};

} // namespace

// ---------------------------------------------------------------------------
// TRuptura

TRuptura::TRuptura(TImprimirConsulta* q, TLL* oJob, const QString& clave)
    : oLL(oJob), claseQuery(q), claveRuptura(clave.trimmed())
{
    lActiva = !claveRuptura.isEmpty();
    fillAclaves();
}

void TRuptura::fillAclaves()
{
    aClaves.clear();
    aValoresAnt.clear();
    // DOCUMENTO and an inactive break keep no keys, so nLen 0 makes checkRuptura return at once
    // and only inicio runs the action.
    if (!lActiva || claveRuptura.compare(QLatin1String("DOCUMENTO"), Qt::CaseInsensitive) == 0) {
        nLen = 0;
        return;
    }
    // Example: "SERIE + NUMERO;LINEA" gives the keys SERIE and "NUMERO,LINEA"; empty parts, as in
    // "A++B", are dropped.
    for (QString c : claveRuptura.split(u'+')) {
        c = c.replace(u';', u',').trimmed();
        if (!c.isEmpty())
            aClaves << c;
    }
    nLen = int(aClaves.size());
    // The previous values come from the row that is current at this call, so a break built before
    // the print loop starts from the first row.
    if (claseQuery && claseQuery->oFilas)
        for (const QString& c : aClaves)
            aValoresAnt << claseQuery->oFilas->campo(c);
}

void TRuptura::runProceso()
{
    if (claseQuery && oLL && claseQuery->bRuptura)
        claseQuery->bRuptura(*claseQuery, *oLL);
}

void TRuptura::inicio()
{
    if (lActiva)
        runProceso();
}

void TRuptura::checkRuptura()
{
    if (!lActiva || nLen == 0 || !claseQuery || !claseQuery->oFilas || claseQuery->oFilas->eof())
        return;
    bool lCambio = false;
    // Every stored value is refreshed even after a change is found, so the next comparison is
    // against this row.
    for (int i = 0; i < nLen; ++i) {
        const TValor v = claseQuery->oFilas->campo(aClaves.at(i));
        if (!(v == aValoresAnt.value(i)))
            lCambio = true;
        aValoresAnt[i] = v;
    }
    if (lCambio)
        runProceso();
}

// ---------------------------------------------------------------------------
// TImprimirConsulta

int TImprimirConsulta::etiquetasRegistro(QString* cError) const
{
    const QString c = xEtiquetasImprimir.trimmed();
    if (c.isEmpty() || !oFilas)
        return 1;
    TValor v;
    if (!EVALUAREXPRESION(c, TContextoRegistro(*oFilas, aDef), v, cError))
        return 1;
    // A text result is read as a number, e.g. " 3 " gives 3.
    if (v.tipo() == TValor::Tipo::Texto)
        v = TValor(TDecimal::val(v.toTexto().trimmed()));
    // Rounded and kept in 0..100000: -2 gives 0 labels, 250000 gives 100000.
    return int(std::clamp(v.toDecimal().round(0).toLongLong(), 0LL, 100000LL));
}

int TImprimirConsulta::Imprimir(const QString& cLayout, const QString& cTitulo, int nDestino, bool lEtiquetas,
                                bool lDialogoDestino, const QString& cExportPath, const QString& cExportFile,
                                const QString& cExportType)
{
    nLineas_ = 0;
    nEtiquetas_ = 0;
    if (!oFilas || oFilas->eof()) {
        MSGINFO(MSG_SIN_DATOS);
        return TLL::CANCELADO;
    }
    TLL oLL;
    oLL.SetTypeList(!lEtiquetas);
    oLL.NewJob();
    const bool lExportar = !cExportType.trimmed().isEmpty();
    if (lExportar) {
        oLL.oExport.exportON();
        oLL.oExport.filePath = cExportPath;
        oLL.oExport.fileName = cExportFile;
        oLL.oExport.setTypePicture(cExportType);
        oLL.oExport.pictureResolution = QStringLiteral("96");
        oLL.oExport.pictureBitsPerPixel = QStringLiteral("24");
        oLL.oExport.exportSilenciosoON();
    }
    oLL.InitOptionDef();
    oLL.NoSeparaFooter();
    oLL.lPreview = nDestino == PANTALLA && !lExportar && !lDialogoDestino;
    oLL.cNameInforme = cLayout;
    oLL.cTitle = cTitulo;
    if (!oLL.Create()) {
        oLL.EndJob();
        return TMotorInforme::ERROR_SALIDA;
    }
    oLL.lAskIniEti = true;

    if (bPreImprimir)
        bPreImprimir(oLL);
    for (const TMarrayDataSet* m : aMemPublics)
        if (m)
            oLL.SendRegistro(*m);
    oLL.SendRegistro(oFilas->cNombre(), oFilas->aStruct(), oFilas->aFila());

    TRuptura oRuptura(this, &oLL, cClaveRuptura);

    if (nDestino == DISENAR) {
        oRuptura.inicio(); // the designer then knows the break's data sets
        oLL.Design();
        oLL.EndJob();
        return TLL::RESULTADO_OK;
    }
    if (!oLL.InitBoxProgress(lDialogoDestino)) {
        const int n = oLL.nResultPrint;
        oLL.EndJob();
        return n;
    }
    // The first page is open before the first break row can be printed on it.
    int nResultado = lEtiquetas ? TLL::RESULTADO_OK : oLL.Print();
    oRuptura.inicio();
    while (nResultado == TLL::RESULTADO_OK && !oFilas->eof()) {
        // A record with no labels prints none, the first one included.
        const int nCopias = lEtiquetas ? etiquetasRegistro() : 1;
        for (int i = 0; i < nCopias && nResultado == TLL::RESULTADO_OK; ++i) {
            nResultado = oLL.PrintRegistro(oFilas->cNombre(), oFilas->aStruct(), oFilas->aFila());
            if (nResultado == TLL::RESULTADO_OK)
                ++nEtiquetas_;
        }
        // nLineas_ counts rows that had at least one copy to print, while nEtiquetas_ counts only
        // the records that printed OK.
        if (nCopias > 0)
            ++nLineas_;
        // A cancel stops before advancing, so no break action runs for it.
        if (oLL.lCanceled)
            break;
        oFilas->siguiente();
        oRuptura.checkRuptura();
    }
    // The loop's result is handed to the job before PrintEnd, which gives the final code.
    oLL.nResultPrint = nResultado;
    nResultado = oLL.PrintEnd();
    // A printer or file that failed says why; other results keep their code.
    if (nResultado == TMotorInforme::ERROR_SALIDA && !oLL.cErrorSalida.isEmpty())
        MSGSTOP(oLL.cErrorSalida, QStringLiteral("Error"));
    else if (nResultado != TLL::RESULTADO_OK)
        MSGINFO(MSG_NO_EXISTEN + QStringLiteral(" (Código Incidencia: ") + QString::number(nResultado) + u')');
    else if (nLineas_ == 0)
        MSGINFO(MSG_NO_EXISTEN);
    oLL.EndJob();
    return nResultado;
}
