#pragma once
// The totals engine of a document: the line formula (price with or without
// VAT, three cascaded discounts), the header totals kept up to date line by
// line through the lines grid's modify hooks, the VAT and surcharge bases,
// freight and retention. Prices and line amounts are exact; each line puts
// its amount and discounts at the cent into the totals (TImportesDoc), and
// remembers them, so taking a line out and putting it back, in any order,
// gives the same cents as adding every line again (calcDocumento).
//
// The header fields it writes: impbruto, tdtogral, tdtopp, ttdtos, tptsiva,
// tptsre, ptsreten, and through the bindings of a subclass the quantity
// total, the document total and the net amount.
#include "base/TValor.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TGestionBasesDoc.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

class TZorvLineas;
class TRegistroDoc;
class TMySQLdataset;

inline const QString TITULO_ERROR_TECNICO_CALCULO = QStringLiteral("Error técnico");
inline const QString MSG_DEBE_DEFINIRSE = QStringLiteral("Debe definirse ");

class TCalculo {
public:
    // Sets the grid's hooks: before a line is deleted or modified it leaves
    // the totals; after a modification it comes back with the new value.
    TCalculo(TZorvLineas* oLineas, TRegistroDoc* oSQLcabdoc, TVistaBases* oBrwBases = nullptr,
             TEmpresaDoc oEmpresa = EMPRESADOC());
    virtual ~TCalculo();
    TCalculo(const TCalculo&) = delete;
    TCalculo& operator=(const TCalculo&) = delete;

    // Takes the current line out of (lDel) or into the totals. A column name
    // ("PRECIO", "PRECIOII", "IVA", "DTO", "CANTIDAD", any case) puts uValor
    // in place of that cell; lRefresh redraws the bases.
    bool calcLinea(bool lDel = false, const QString& cCol = QString(), const TValor& uValor = TValor(),
                   bool lRefresh = true);
    void newLinea(const QString& cCol = QString(), const TValor& uValor = TValor());
    void delLinea();
    // Every line again from zero (the freight stays).
    void calcDocumento();
    void resetTotales();
    // Replaces the freight in the totals; an omitted value keeps its own.
    void setPortes(std::optional<TDecimal> nImporte = std::nullopt, std::optional<TDecimal> nIva = std::nullopt);
    // The freight members alone (the header's stored freight, already in its totals).
    void setImpPortes(const TDecimal& n) { impPortes = n; }
    void setIvaPortes(const TDecimal& n) { ivaPortes = n; }
    void calcRetencion();

    void setIvaInc(bool l) { lIvaInc = l; }
    bool isIvaInc() const { return lIvaInc; }
    // A ticket: with prices typed with VAT, each rate's total is the sum of
    // its lines' amounts with VAT at the cent, and its base is derived from it.
    void setTotalConIva(bool l) { lTotalConIva = l; }
    bool isTotalConIva() const { return lIvaInc && lTotalConIva; }
    void setConRE(bool l);
    bool isConRE() const { return lconRE; }
    std::array<TSlotBase, 6> getAbases() const { return oBases.getAbases(); }
    void setAbases(const QList<QPair<TDecimal, TDecimal>>& aPares) { oBases.setAbases(aPares); }
    void resetBases() { oBases.reset(); }
    int getCountTiposIVA() const { return oBases.getCountTiposIVA(); }
    bool checkTiposIVA() const { return oBases.checkTiposIVA(); }
    // The header's six VAT slots (base1..6, iva1..6, re1..6): written from
    // the bases (highest rate first, empty slots zero) before a save, with
    // the net, VAT, surcharge and total that they add up to; the bases
    // rebuilt from them when a document is shown (a ticket's, whose bases
    // come from its totals with VAT, from its lines).
    void grabaBasesCabecera();
    void cargaBasesCabecera();
    // Deleting a grid line takes it out of the totals (On) or does nothing (Off).
    void setPreDelOn();
    void setPreDelOff();

    // Pricing (sales: TCalculoVentas; purchases: their own engine).
    virtual TValor calcPrecio();
    virtual TDecimal calcDtoLin();

    // Header bindings of the quantity total, document total and net amount.
    virtual void setTcant(const TDecimal& n);
    virtual TDecimal getTcant() const;
    virtual void setTotalDoc(const TDecimal& n);
    virtual TDecimal getTotalDoc() const;
    virtual void setNetoDoc(const TDecimal& n);
    virtual TDecimal getNetoDoc() const;
    // An exempt document charges no VAT nor surcharge: every line and the
    // freight go to the base at 0 %.
    virtual bool isExento() const { return false; }

    TZorvLineas* oLineas;
    TRegistroDoc* oSQLcabdoc;
    TRegistroDoc* oSQLclipro = nullptr;
    TRegistroDoc* oSQLarticu = nullptr;
    TMySQLdataset* oSQLldtofam = nullptr;
    bool lIvaInc = true;
    bool lTotalConIva = false;
    bool lconRE = false;
    TGestionBasesDoc oBases;
    TDecimal impPortes;
    TDecimal ivaPortes;

protected:
    // "Debe definirse " + the operation (title "Error técnico").
    void abstracto(const QString& cOperacion) const;

private:
    // What one line put into the totals (its amounts at the cent).
    struct TAporte {
        bool lContada = false;
        bool lConIva = false; // importe went into the base with its VAT
        TDecimal cantidad, importe, dtos, dtogral, dtopp, iva;
    };
    struct TPosiciones {
        int precio = -1, precioii = -1, iva = -1, dto = -1, cantidad = -1, tlinea = -1, tlineaii = -1;
    };
    // The header's two discounts as fractions (dtogral/100, dtopp/100).
    struct TDtosCabecera {
        TDecimal g, pp;
    };
    TPosiciones posiciones() const;
    TDtosCabecera dtosCabecera() const;
    // 1 + VAT/100 and its inverse, kept per rate.
    const std::pair<TDecimal, TDecimal>& factores(const TDecimal& nIva);
    // The line of row nFila with the override; lEscribir puts its prices
    // and amounts on the row.
    TAporte calcularFila(int nFila, const TPosiciones& p, const QString& cCol, const TValor& uValor,
                         const TDtosCabecera& d, bool lEscribir);
    // The contribution the row has in the totals now.
    TAporte aporteActual(int nFila, const TPosiciones& p, const QString& cCol, const TValor& uValor);
    void sumarAporte(const TAporte& a, int nSigno);
    // The freight into (nSigno 1) or out of (-1) its base.
    void sumarPortes(int nSigno);
    // Net, VAT, surcharge, gross, total and retention from the bases: one
    // formula for lines and freight alike.
    void actualizaTotales(bool lRefresh);

    QHash<quint64, TAporte> aAportes_;
    // Rows the grid made that a full recalculation counted as their cells say.
    QSet<quint64> aPorCeldas_;
    // Rows up to this number that have no entry above are out of the totals
    // (they were there when the totals were reset).
    quint64 nIdReset_ = 0;
    std::vector<std::pair<TDecimal, std::pair<TDecimal, TDecimal>>> aFactores_;
    std::shared_ptr<int> oVivo_ = std::make_shared<int>(0);
};
