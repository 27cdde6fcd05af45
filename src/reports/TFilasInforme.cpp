/*
 * Gives every row source a field look-up by name, and walks the rows of a memory data set; its
 * name, field list and rows are taken into members when the object is built.
 */
#include "reports/TFilasInforme.h"

#include "db/TMarrayDataSet.h"

TValor TFilasInforme::campo(const QString& cCampo) const
{
    const QList<TCampoSQL>& s = aStruct();
    for (int i = 0; i < s.size(); ++i)
        if (s.at(i).cNombre.compare(cCampo.trimmed(), Qt::CaseInsensitive) == 0)
            return aFila().value(i);
    return TValor();
}

TFilasMemoria::TFilasMemoria(const TMarrayDataSet& oMem) : cNombre_(oMem.cName()), aFilas_(oMem.aData())
{
    for (const TMdataSetField& f : oMem.aFields())
        aStruct_.append(TCampoSQL{f.cName, f.cType, f.nLen, f.nDec, 0});
}

const QList<TValor>& TFilasMemoria::aFila() const
{
    return eof() ? vacia_ : aFilas_.at(nFila_);
}

bool TFilasMemoria::siguiente()
{
    if (!eof())
        ++nFila_;
    return !eof();
}
