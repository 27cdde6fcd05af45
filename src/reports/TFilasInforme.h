#pragma once
// The records a report prints, one after another: a memory data set, or the
// rows of the report's query read as they are printed (TLectorInforme).
#include "base/TValor.h"
#include "db/TQuery.h"

#include <QList>
#include <QString>

class TMarrayDataSet;

class TFilasInforme {
public:
    virtual ~TFilasInforme() = default;
    // The data set's name, as the engine names its fields ("oMemQuery").
    virtual QString cNombre() const = 0;
    virtual const QList<TCampoSQL>& aStruct() const = 0;
    // The current record; empty at the end.
    virtual const QList<TValor>& aFila() const = 0;
    virtual bool eof() const = 0;
    // Moves to the next record; false at the end.
    virtual bool siguiente() = 0;
    // A field of the current record by name (any case); Nulo when absent.
    TValor campo(const QString& cCampo) const;
};

// Over the rows of a memory data set, from its first row.
class TFilasMemoria : public TFilasInforme {
public:
    explicit TFilasMemoria(const TMarrayDataSet& oMem);
    QString cNombre() const override { return cNombre_; }
    const QList<TCampoSQL>& aStruct() const override { return aStruct_; }
    const QList<TValor>& aFila() const override;
    bool eof() const override { return nFila_ >= aFilas_.size(); }
    bool siguiente() override;

private:
    QString cNombre_;
    QList<TCampoSQL> aStruct_;
    QList<QList<TValor>> aFilas_;
    qsizetype nFila_ = 0;
    QList<TValor> vacia_;
};
