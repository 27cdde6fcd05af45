#pragma once
// The taxable amounts of a document per VAT rate: one base per distinct
// rate with its VAT and, when the document carries the equivalence surcharge
// (RE), its surcharge. The totals engine adds and subtracts line amounts and
// freight here; the document controller copies the bases into the header's
// six VAT slots (highest rate first) and rebuilds them from those slots.
// A base keeps the exact sums it is given; its base, VAT and surcharge at
// the cent follow the rules of TImportesDoc.
#include "base/TDecimal.h"
#include "db/TMarrayDataSet.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TImportesDoc.h"

#include <QList>
#include <QPair>
#include <array>
#include <vector>

class TGestionBasesDoc;
class TCalculo;

inline const QString MSG_MAS_TIPOS_IVA = QStringLiteral("Imposible continuar, Documento con más de ");
inline const QString MSG_TIPOS_IVA = QStringLiteral(" tipos de IVA");

class TBase {
public:
    TBase(TGestionBasesDoc* oParent, const TDecimal& nPorIVA);

    // Net amounts.
    void add(const TDecimal& n);
    void del(const TDecimal& n);
    // Amounts with VAT included (a ticket's lines).
    void addConIva(const TDecimal& n);
    void delConIva(const TDecimal& n);
    void recalc();
    bool equals(const TDecimal& nPorIVA) const { return porIVA == nPorIVA; }
    // The base and its VAT are 0.00: it is not shown, not copied to a header
    // slot, not counted as a rate and left out of the totals; its exact
    // amount is kept, so that a line added later at the same rate joins it.
    bool isNula() const { return baseCentimos.isZero() && impIVA.isZero(); }
    // Nothing at all in it.
    bool isVacia() const { return base.isZero() && baseConIva.isZero(); }
    // At the cent.
    TDecimal getBase() const { return baseCentimos; }
    TDecimal getImpIVA() const { return impIVA; }
    TDecimal getPorIVA() const { return porIVA; }
    // 0 while the document carries no surcharge.
    TDecimal getImpRE() const;
    TDecimal getPorRE() const;

    TGestionBasesDoc* oParent;
    TDecimal base;       // the net amounts given, exact
    TDecimal baseConIva; // the amounts with VAT given, exact
    TDecimal porIVA;
    TDecimal porRE;
    // At the cent (recalc).
    TDecimal baseCentimos;
    TDecimal impIVA;
    TDecimal impRE;
};

// Where the bases are shown: rows {base, VAT %, VAT, RE %, RE}, highest rate first.
class TVistaBases {
public:
    virtual ~TVistaBases() = default;
    virtual void mostrar(const QList<TFila>& aFilas) = 0;
};

class TGestionBasesDoc {
public:
    explicit TGestionBasesDoc(TCalculo* oParent = nullptr, TVistaBases* oBrw = nullptr,
                              TEmpresaDoc oEmpresa = TEmpresaDoc::porDefecto());
    TGestionBasesDoc(const TGestionBasesDoc&) = delete;
    TGestionBasesDoc& operator=(const TGestionBasesDoc&) = delete;

    // The base of that exact rate gains / loses the net amount (made when
    // missing; a base that comes to exactly zero leaves the list). The base,
    // or nullptr when it left.
    const TBase* add(const TDecimal& nImporte, const TDecimal& nPorIVA);
    const TBase* del(const TDecimal& nImporte, const TDecimal& nPorIVA);
    // The same with an amount that includes its VAT.
    const TBase* addConIva(const TDecimal& nImporte, const TDecimal& nPorIVA);
    const TBase* delConIva(const TDecimal& nImporte, const TDecimal& nPorIVA);

    // One base's values at the cent; 0 when there is no base of that rate.
    TDecimal getBase(const TDecimal& nPorIVA) const;
    TDecimal getImpIVA(const TDecimal& nPorIVA) const;
    TDecimal getImpRE(const TDecimal& nPorIVA) const;
    // Sums at the cent over the bases that are not 0.00 (those the slots
    // hold); the surcharge is 0 without it. The header's net, VAT and
    // surcharge, whose sum is its total (getTotalDoc).
    TDecimal getTotalBases() const;
    TDecimal getTotalImpIVA() const;
    TDecimal getTotalImpRE() const;
    TDecimal getTotalDoc() const { return getTotalBases() + getTotalImpIVA() + getTotalImpRE(); }

    // The header slots: bases by rate, highest first, as many as the company's
    // slots; the rest {0, 0, 0}.
    std::array<TSlotBase, 6> getAbases() const;
    // Rebuilds the list from {base, VAT %} pairs (zero bases are dropped).
    void setAbases(const QList<QPair<TDecimal, TDecimal>>& aPares);
    void refresh();
    void reset();

    // The company's surcharge rate of a VAT rate (the first slot with that
    // rate); 0 when no slot has it.
    TDecimal getTipoRE(const TDecimal& nPorIVA) const;
    void setConRE(bool l) { lconRE = l; }
    bool isConRE() const { return lconRE; }
    // Distinct VAT rates of the document (bases that round to 0.00 do not count).
    int getCountTiposIVA() const;

    // More rates than the header has slots: shows why the document cannot be
    // saved and gives false.
    bool checkTiposIVA() const;

    const std::vector<TBase>& aObase() const { return aObase_; }
    // The bases in slot order (highest rate first), null ones left out.
    std::vector<const TBase*> ordenadas() const;

    TCalculo* oParent;
    TVistaBases* oBrw;
    bool lconRE = false;
    TEmpresaDoc oEmpresa;

private:
    TBase* buscar(const TDecimal& nPorIVA);
    const TBase* buscar(const TDecimal& nPorIVA) const;
    const TBase* cambiar(const TDecimal& nImporte, const TDecimal& nPorIVA, bool lSumar, bool lConIva);

    std::vector<TBase> aObase_;
};
