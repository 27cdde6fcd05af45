/*
 * Adapts a memory dataset and a table dataset to by-name record access: every method first checks
 * the dataset and the field, so a missing dataset or field reads as an empty TValor and ignores
 * writes.
 */
#include "documents/TRegistroDoc.h"

#include "db/TMarrayDataSet.h"
#include "db/TMySQLdataset.h"

TValor TRegistroMem::get(const QString& cCampo) const
{
    // A position of 0 or less means the field is not there.
    const int n = oDs_ ? oDs_->fieldPos(cCampo) : 0;
    return n > 0 ? oDs_->fieldGet(n) : TValor();
}

void TRegistroMem::set(const QString& cCampo, const TValor& v)
{
    if (const int n = oDs_ ? oDs_->fieldPos(cCampo) : 0; n > 0)
        oDs_->fieldPut(n, v);
}

bool TRegistroMem::existe(const QString& cCampo) const
{
    return oDs_ && oDs_->fieldPos(cCampo) > 0;
}

TValor TRegistroDataset::get(const QString& cCampo) const
{
    return existe(cCampo) ? oDs_->get(cCampo) : TValor();
}

void TRegistroDataset::set(const QString& cCampo, const TValor& v)
{
    if (existe(cCampo))
        oDs_->set(cCampo, v);
}

bool TRegistroDataset::existe(const QString& cCampo) const
{
    return oDs_ && oDs_->nFieldByName(cCampo) > 0;
}
