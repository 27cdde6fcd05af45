#pragma once
// The rows of a report's query, read in batches from a server-side cursor
// so that a long list never sits whole in memory. The query runs read-only
// and with a statement timeout: in a transaction of its own that is rolled
// back at the end, or, when the connection is already inside a transaction,
// under a savepoint that is rolled back, so a layout's query never changes
// data. Values are always bound, never pasted into the text.
#include "reports/TFilasInforme.h"

class TPGconnection;

class TLectorInforme : public TFilasInforme {
public:
    explicit TLectorInforme(TPGconnection* oCon, int nSegundos = 300);
    ~TLectorInforme() override;
    TLectorInforme(const TLectorInforme&) = delete;
    TLectorInforme& operator=(const TLectorInforme&) = delete;

    // Runs the query and reads its first row; false and cError on failure.
    bool abrir(const QString& cSql, const QList<TValor>& aParams = {});
    void cerrar();
    QString cError() const { return cError_; }
    int nLeidas() const { return nLeidas_; }

    QString cNombre() const override { return cNombre_; }
    const QList<TCampoSQL>& aStruct() const override { return aStruct_; }
    const QList<TValor>& aFila() const override;
    bool eof() const override { return lEof_; }
    bool siguiente() override;

    QString cNombre_ = QStringLiteral("oMemQuery");
    static constexpr int TAMANO_LOTE = 500;

private:
    bool leerLote();

    TPGconnection* oCon_;
    int nSegundos_;
    bool lAbierto_ = false;
    bool lTransaccionPropia_ = false;
    QString cSavepoint_;
    QList<TCampoSQL> aStruct_;
    QList<QList<TValor>> aLote_;
    qsizetype nPos_ = 0;
    bool lFinServidor_ = false;
    bool lEof_ = true;
    int nLeidas_ = 0;
    QString cError_;
    QList<TValor> vacia_;
};
