#pragma once
// Journal entries typed by hand: the header (type, number, date, document
// and the origin key of automatic entries) in "asiento" and its lines
// (account, concept, debit, credit) in "apunte", on the document
// controller: a save is one transaction, and a new entry takes its number
// from the one number allocator under the same series lock as the automatic
// postings (fiscal year and entry type), so a typed entry and a posting
// never share a number.
//
// The header totals are always the sums of the grid's amounts; a fiscal
// year with a closing entry (type "3") keeps its entries as they are: only
// the closing entry itself can still be changed or deleted, which reopens
// the year.
#include "accounting/TConta.h"
#include "documents/TMantDoc.h"

#include <functional>
#include <memory>

class TColLineas;

// The balances of one account in the company's fiscal year.
struct TSaldoCuentaAsiento {
    QString cCuenta;
    QString cNombre;
    TDecimal nDebe;
    TDecimal nHaber;
    TDecimal nSaldo;
};

class TMantDiarioAsientos : public TMantDoc {
public:
    explicit TMantDiarioAsientos(TFormDoc* oForm);
    ~TMantDiarioAsientos() override;

    QString getTitleMant() override { return TITULO; }
    QString getNameImgPest() override { return QString(); }
    TDefDoc defDoc() const override;
    qint64 SigNumDoc() override { return calcSigNumAsiento(); }
    void create() override;
    bool OnSkip() override;
    bool onPreSave() override;

    TConta& conta() const { return *oConta_; }
    // The fields of the grid's rows: those of apunte and the account's name.
    static QStringList cargosLineas();
    // The lines of an entry with their account names, in line order.
    QList<TFila> lineasAsiento(const QString& cEjercicio, const QString& cTipo, qint64 nAsiento);

    // The next number of the header's type in the year of its date.
    qint64 calcSigNumAsiento();
    // The type changed: the next number of the new type.
    void cambioTipo();
    // The date left: out of the company's fiscal year it asks before going
    // on; then the year code follows the date and, when it changed, the
    // entry takes the next number of that year. False keeps the focus.
    bool onExitFechaAsiento();
    // The number left: taken by another entry, the next one; out of
    // 1..999998, 1 and refused.
    bool validNumAsi();
    // The account of a line: "43.7" expanded to the ledger level, taken when
    // it is in the chart, else chosen in the chart picker.
    bool validCC(TColLineas* oCol, TValor& uCuenta);
    // An empty concept takes the previous line's.
    bool validConcepto(TColLineas* oCol, TValor& uConcepto);
    // The header totals from the grid (non-empty lines); the view refreshed.
    void recalcTotales();
    TDecimal totalDebe() const;
    TDecimal totalHaber() const;
    bool isCuadrado() const;
    // "Asiento cuadrado", or "Descuadre " and the difference.
    static QString textoCuadre(const TDecimal& nDebe, const TDecimal& nHaber, int nDecimales = 2);
    // The balances of an account in the company's fiscal year.
    TSaldoCuentaAsiento saldoCuenta(const QString& cCuenta);

    // The view follows totals, lines and the current line.
    std::function<void()> bRefrescar;

    inline static const QString TITULO = QStringLiteral("Diario de Asientos contables");
    inline static const QString FICHERO = QStringLiteral("ASIENTOS");
    inline static const QString MSG_FUERA_EJERCICIO =
        QStringLiteral("La fecha del asiento está fuera del ejercicio actual\r\n¿Desea continuar de todas formas?");
    inline static const QString TIT_DECIDA = QStringLiteral("Decida qué hacer...");
    inline static const QString MSG_NUMERO_EXISTE = QStringLiteral("Número de Asiento ya existe");
    inline static const QString MSG_SIN_CUENTA = QStringLiteral("No ha introducido cuenta contable en el apunte Nº ");
    inline static const QString MSG_SIN_CONCEPTO = QStringLiteral("No ha introducido concepto en el apunte Nº ");
    inline static const QString MSG_SIN_IMPORTE =
        QStringLiteral("No ha introducido ni Debe ni Haber en el apunte Nº ");
    inline static const QString TIT_ERROR = QStringLiteral("Error");
    inline static const QString MSG_DESCUADRADO =
        QStringLiteral("ASIENTO DESCUADRADO\r\n¿Quiere grabar de todas maneras?");
    inline static const QString TIT_DECIDA_GRABAR = QStringLiteral("Decida qué hacer");
    inline static const QString TEXTO_CUADRADO = QStringLiteral("Asiento cuadrado");
    inline static const QString TEXTO_DESCUADRE = QStringLiteral("Descuadre ");
    inline static const QStringList TIPOS{QStringLiteral("0. Apertura"), QStringLiteral("1. General"),
                                          QStringLiteral("2. Regularización"), QStringLiteral("3. Cierre")};

protected:
    bool onPostNew() override;
    bool onPreEdit() override;
    bool onPreDelete() override;
    bool onPresaveRelations() override;
    bool onPresaveCabecera() override;
    bool onPresaveLinea(TMySQLdataset& oLinea, int nLinea) override;
    bool onBorrando(TPGconnection& oCon) override;
    TSerieNumeros serieNumeros() const override;
    bool isLineaVacia(const TZorvLineas& oLineas, int nFila) const override;

private:
    std::unique_ptr<TConta> oConta_;
    QString ejercicioDe(const QDate& d) const { return TConta::getEjercicio(d); }
    // The year of the entry is closed for hand edits (its closing entry aside).
    bool cerrado(const QString& cEjercicio, const QString& cTipo);
    bool existeNumero(const QString& cEjercicio, const QString& cTipo, qint64 nAsiento);
    void refrescar();
};
