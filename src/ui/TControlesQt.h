#pragma once
// The screens' side of the control binding: the program's widgets seen as
// bindable controls (by their object name, "TABLE_field"), a grid as the rows
// of a detail, and a table dataset as what a record page works on.
#include "db/TMySQLcontrols.h"
#include "db/TMySQLrelations.h"
#include "ui/TBrowse.h"
#include "ui/TDatasetPagina.h"

#include <QLabel>
#include <QPointer>
#include <memory>
#include <vector>

// A label that shows an address as a link (web or "mailto:").
class THyperLink : public QLabel {
    Q_OBJECT
public:
    explicit THyperLink(QWidget* oPadre = nullptr);
    void setDireccion(const QString& c);
    const QString& cDireccion() const { return cDireccion_; }

private:
    QString cDireccion_;
};

// One widget as a bindable control.
class TControlQt : public TControlEnlazable {
public:
    explicit TControlQt(QWidget* w);
    static TTipoControl tipoDe(const QWidget* w);

    TTipoControl tipo() const override { return nTipo; }
    QString cargo() const override;
    bool lEnabled() const override;
    void setEnabled(bool l) override;
    bool lReadOnly() const override;
    void setReadOnly(bool l) override;
    void setFoco() override;
    QVariant valor() const override;
    void ponerValor(const QVariant& u) override;
    QString textoCombo() const override;
    QStringList itemsCombo() const override;
    void setLongitud(int n) override;
    void setPicture(const QString& c) override;
    void setNumerico(bool l) override;
    void setPermiteCambio(std::function<bool()> b) override;
    QWidget* widget() const { return w_; }

private:
    QPointer<QWidget> w_;
    TTipoControl nTipo;
    std::function<bool()> bPermite;
};

// Binds every widget under oContenedor whose object name names a field of
// the dataset; owns the adapters and the binding (oControls).
class TEnlaceControlesQt {
public:
    TEnlaceControlesQt(TMySQLdataset* oDataset, QWidget* oContenedor, const QHash<QString, QString>& aPictures = {});
    std::unique_ptr<TMySQLcontrols> oControls;
    TControlQt* adaptador(const QWidget* w) const;

private:
    std::vector<std::unique_ptr<TControlQt>> aAdaptadores;
};

// A grid as the rows of a detail: columns by their cargo, values kept in the
// grid's own array of rows.
class TRejillaBrowse : public TRejillaRelacion {
public:
    explicit TRejillaBrowse(TBrowse* oBrw) : oBrw_(oBrw) {}
    QStringList cargos() const override;
    QList<TFila> filas() const override;
    void setFilas(const QList<TFila>& aFilas) override;
    void refrescado() override;
    TBrowse* browse() const { return oBrw_; }

private:
    TBrowse* oBrw_;
};

// Rows of a memory dataset in a grid; the dataset's cursor follows the grid.
class TFuenteMemoria : public TFuenteBrowse {
public:
    explicit TFuenteMemoria(TMarrayDataSet* oMem) : oMem_(oMem) {}
    int nFilas() const override { return oMem_->RecCount(); }
    QVariant valor(int nFila, const QString& cCampo) const override;
    QStringList campos() const override { return oMem_->FieldNames(); }
    void irA(int nFila) override { oMem_->goTo(nFila + 1); }
    int filaActual() const override { return oMem_->RecNo() - 1; }

private:
    TMarrayDataSet* oMem_;
};

// Rows of a table dataset (those meeting a condition, in an order) in a grid;
// choosing a row loads it into the dataset.
class TFuenteTabla : public TFuenteBrowse {
public:
    TFuenteTabla(TMySQLdataset* oDs, const QString& cWhere = QStringLiteral("id>0"), const QString& cOrden = QString(),
                 const QList<TValor>& aParams = {});
    int nFilas() const override;
    QVariant valor(int nFila, const QString& cCampo) const override;
    QStringList campos() const override { return oDs_->aFields(); }
    void irA(int nFila) override;
    int filaActual() const override;
    void releer() override;

private:
    TMySQLdataset* oDs_;
    QString cWhere_, cOrden_;
    QList<TValor> aParams_;
    TMarrayDataSet oFilas;
    bool lVacio = true;
};

// A table dataset as a record page's dataset.
class TDatasetPaginaSQL : public TDatasetPagina {
public:
    explicit TDatasetPaginaSQL(TMySQLdataset* oDs) : oDs_(oDs) {}
    QString tabla() const override { return oDs_->cName(); }
    bool hayRegistros() override { return oDs_->Reccount() > 0; }
    void blank() override { oDs_->Blank(); }
    void addNew() override { oDs_->AddNew(); }
    bool edit() override { return oDs_->Edit(); }
    bool save() override { return oDs_->Save(); }
    void cancel() override { oDs_->Cancel(); }
    bool borrar() override { return oDs_->Delete(); }
    void skip(int n) override { oDs_->Skip(n); }
    bool sinSeleccion() override { return oDs_->getlSkipID() && oDs_->getAskip().isEmpty(); }
    bool localizar(const QString& cWhere, const QList<TValor>& aParams) override
    {
        return oDs_->Locate(QStringLiteral("*"), cWhere, false, false, aParams);
    }
    bool irAId(qint64 nId) override { return oDs_->LoadReg(nId); }
    bool releer() override { return oDs_->LoadReg(); }
    TMySQLdataset* dataset() const { return oDs_; }

private:
    TMySQLdataset* oDs_;
};
