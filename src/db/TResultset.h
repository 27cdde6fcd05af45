#pragma once
// Forward-only reader for large report queries: the rows stay as the server
// sent them and each one is converted only when it is read.
#include "db/TQuery.h"

#include <QStringList>

class TResultset {
public:
    explicit TResultset(TPGconnection* oCon);
    ~TResultset();
    TResultset(const TResultset&) = delete;
    TResultset& operator=(const TResultset&) = delete;

    // Runs the statement; false on failure (shown in alert boxes). With no
    // rows the reader is closed at once.
    bool query(const QString& cSql);
    // Reads the next row into aRes; false at the end.
    bool next();
    void close();
    bool eof() const { return nRecno_ >= nRows_; }
    int recno() const { return nRecno_; }
    int reccount() const { return nRows_; }

    bool lEof() const { return eof(); }
    bool lEnd() const { return lEnd_; }
    int nRows() const { return nRows_; }
    int nFields() const { return nFields_; }
    const QList<TCampoSQL>& aStruct() const { return aStruct_; }
    const QList<TValor>& aRes() const { return aRes_; } // the current row
    const QStringList& aFields() const { return aFields_; }
    bool lExistResult() const { return lExistResult_; }
    bool lError() const { return lError_; }
    int nError() const { return nError_; }
    QString cError() const { return cError_; }
    QString cName = QStringLiteral("oMemQuery");

private:
    TPGconnection* oCon_;
    PGresult* hResult_ = nullptr;
    bool lEnd_ = true;
    int nRecno_ = 0;
    int nRows_ = 0;
    int nFields_ = 0;
    QList<TCampoSQL> aStruct_;
    QList<TValor> aRes_;
    QStringList aFields_;
    bool lExistResult_ = false;
    bool lError_ = false;
    int nError_ = 0;
    QString cError_;
};
