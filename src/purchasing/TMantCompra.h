#pragma once
// The supplier of a purchase document's header (search, lookup and copy of
// its data), the header's VAT slots before a save, the recalculation, and
// the field exits that move the totals.
#include "purchasing/TDocCompra.h"


class TMantCompra : public TDocCompra {
public:
    explicit TMantCompra(TFormDoc* oForm);

    // The supplier search: the chosen supplier into the header.
    bool buscaPro();
    // The supplier code of the header looked up and its data copied.
    bool validProvee(const QString& cCodigo);
    bool loadProvee(const QList<TValor>& aFila, const QStringList& aCampos);
    // The six VAT slots of the totals engine into the header.
    bool onPresaveFacpro();
    // Recalculates every line under the wait window; tcantpro = the sum of
    // the line quantities.
    void checkCalculo();

    // Field exits of the header.
    void validDescuentos() { calcDocumento(); }
    void validPortes();
    void validRetencion() { calcRetencion(); }
    void validRecargo();

    inline static const QStringList CAMPOS_PROVEEDOR{"codigop", "rsocialp", "direccip", "cpostalp", "poblacip",
                                                     "provincp", "cifp",     "fpago",    "dtogral",  "dtopp",
                                                     "respecia", "retencio", "nvenci",   "dias1",    "dias2"};

protected:
    // The number field of a new document: free and within the series' range.
    bool validNumero(const QString& cMsgExiste);

    bool onPresaveCabecera() override;
    bool onPresaveLinea(TMySQLdataset& oLinea, int nLinea) override;
    // The default series of the terminal; today.
    void cabeceraNueva(const QString& cCampoSerie, const QString& cCampoNumero);
};
