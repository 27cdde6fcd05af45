#pragma once
// The master-data search dialogs on the generic search dialog: a heading,
// filter controls bound to columns, the result grid and acceptance. Each
// dialog opens its own dataset of its table on the connection it is given;
// the caller learns the chosen row's id, the result's ids (for next and
// previous on its own dataset) and the subject's values (see
// masterdata/TDialogosMaestros.h).
#include "ui/TFormBusca.h"

#include <QVariantMap>
#include <memory>

class QLabel;
class TBusca;
class TEdit;
class TMySQLdataset;
class TPGconnection;

class TFormScanMaestro : public TFormBusca {
    Q_OBJECT
public:
    TFormScanMaestro(TPGconnection* oCon, const QString& cTabla, const QString& cCaption, const QString& cCabecera,
                     QWidget* oPadre = nullptr);
    ~TFormScanMaestro() override;

    // Modal run with the caller's inputs; on acceptance the outputs go into datos.
    int ejecutar(QVariantMap& datos);

    TBusca* busca() const { return oBusca; }
    TMySQLdataset* dataset() const { return oDs_.get(); }
    QLabel* oCabecera = nullptr;

protected:
    // A filter edit bound to a column, with its label on its left.
    TEdit* filtro(const QString& cLabel, const QString& cColumna, int nLeft, int nTop, int nAnchoLabel, int nAncho);
    // After the columns and filters exist: the search controller over the dataset.
    void crearBusca(const QString& cOrden, const QList<int>& aTam = {}, const QStringList& aBold = {});
    // The subject's values of the chosen row into datos.
    virtual void salida(QVariantMap& datos) const = 0;
    // Inputs of the caller beyond the rows to show again.
    virtual void entrada(const QVariantMap& /*datos*/) {}

    TPGconnection* oCon_;
    std::unique_ptr<TMySQLdataset> oDs_;
    QList<QWidget*> aControlesFiltro;

private:
    void filasAnteriores(const QVariantMap& datos);
};
