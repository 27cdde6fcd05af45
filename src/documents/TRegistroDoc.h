#pragma once
// One record read and written by field name: the header of a document, the
// customer, the article the engine prices. The engine sees records through
// this, so that it runs on a table dataset in the program and on a memory
// row in tests.
#include "base/TValor.h"

#include <QString>

class TMarrayDataSet;
class TMySQLdataset;

class TRegistroDoc {
public:
    virtual ~TRegistroDoc() = default;
    // A field the record lacks reads as Nulo and is not written.
    virtual TValor get(const QString& cCampo) const = 0;
    virtual void set(const QString& cCampo, const TValor& v) = 0;
    virtual bool existe(const QString& cCampo) const = 0;

    TDecimal getN(const QString& cCampo) const { return get(cCampo).toDecimal(); }
    QString getC(const QString& cCampo) const { return get(cCampo).toTexto(); }
};

// The current row of a memory dataset.
class TRegistroMem final : public TRegistroDoc {
public:
    explicit TRegistroMem(TMarrayDataSet* oDs) : oDs_(oDs) {}
    TValor get(const QString& cCampo) const override;
    void set(const QString& cCampo, const TValor& v) override;
    bool existe(const QString& cCampo) const override;
    TMarrayDataSet* oDataSet() const { return oDs_; }

private:
    TMarrayDataSet* oDs_;
};

// The record buffer of a table dataset (while editing, its bound controls'
// values as the dataset gives them).
class TRegistroDataset final : public TRegistroDoc {
public:
    explicit TRegistroDataset(TMySQLdataset* oDs) : oDs_(oDs) {}
    TValor get(const QString& cCampo) const override;
    void set(const QString& cCampo, const TValor& v) override;
    bool existe(const QString& cCampo) const override;
    TMySQLdataset* oDataSet() const { return oDs_; }

private:
    TMySQLdataset* oDs_;
};
