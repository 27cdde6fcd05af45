#pragma once
// Master/detail relations of a table dataset: the detail datasets follow
// every move of the master (reloaded by the master's key), enter edit mode,
// save and delete together with it, inside the master's transaction. A detail
// is shown either through its own bound controls (one row) or through a grid
// of rows, which is rewritten whole on every save.
#include "db/TMySQLdataset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The grid of a detail as the relations see it (the screens' layer implements it).
class TRejillaRelacion {
public:
    virtual ~TRejillaRelacion() = default;
    virtual QStringList cargos() const = 0;     // field shown by each column
    virtual QList<TFila> filas() const = 0;     // rows, one value per column
    virtual void setFilas(const QList<TFila>& aFilas) = 0;
    virtual void refrescado() {}                // the grid's refresh slot
};

struct TRelacion {
    TMySQLdataset* oDetalle = nullptr;
    QStringList aClavesMaestro;
    QStringList aClavesDetalle;
    TRejillaRelacion* oGrid = nullptr;
    QString cSelect; // ad-hoc query for the grid, the key condition appended
    QString cOrden;
    QString cAlias;
    QList<int> aColsVacias; // grid columns (from 0) that must not all be empty
};

// A key condition with its values bound ($1, $2 ...).
struct TCondicionClave {
    QString cWhere;
    QList<TValor> aParams;
    bool isEmpty() const { return cWhere.isEmpty(); }
};

inline const QString MSG_TIPO_CLAVE = QStringLiteral("Error Interno, Type en Seek Erróneos");

class TMySQLrelations : public TRelacionesDataset {
public:
    explicit TMySQLrelations(TMySQLdataset* oMaestro);
    ~TMySQLrelations() override;

    TMySQLdataset* oDataSetPadre;
    QList<TRelacion> aRelations;
    int nRelations() const { return int(aRelations.size()); }
    bool lModified_ = false;

    // Keys "a+b" (same names both sides) or "a+b#c+d" (master a, b to detail
    // c, d); cVacias names grid columns by cargo ("col1+col2").
    void Add(TMySQLdataset* oDetalle, const QString& cClaves, TRejillaRelacion* oGrid = nullptr,
             const QString& cSelect = QString(), const QString& cOrden = QString(), const QString& cAlias = QString(),
             const QString& cVacias = QString());
    void Refresh(TMySQLdataset* oDetalle = nullptr);
    void Edit();
    void AddNew();
    void Cancel();
    bool Save(bool lAppend);
    void Append();
    bool Delete();
    void Blank();
    bool SaveRelationsBrw(bool lAppend, const TRelacion& r);
    // True when it failed (the failure is added to the connection's errors).
    bool DeleteLineas(TMySQLdataset* oDetalle, const QStringList& aClavesMaestro, const QStringList& aClavesDetalle);
    // lAvisar: a key value of the wrong type is told (else only left out).
    TCondicionClave BuildWhere(const QStringList& aClavesMaestro, const QString& cAlias,
                               const QStringList& aClavesDetalle, bool lAvisar = true) const;
    int getNumElementos() const;
    void incMeter();
    static bool isEmptyValorCol(const TValor& u);
    void ClearRelations() { aRelations.clear(); }

    // TRelacionesDataset
    void refrescar() override { Refresh(); }
    void editar() override { Edit(); }
    void anadir() override { AddNew(); }
    void cancelar() override { Cancel(); }
    void blanquear() override { Blank(); }
    bool grabar(bool lAppend) override { return Save(lAppend); }
    bool borrar() override { return Delete(); }
    int nElementos() const override { return getNumElementos(); }
    bool lModified() const override { return lModified_; }
    QList<TMySQLdataset*> datasets() const override;
    QList<TLecturaSQL> lecturas() const override;

private:
    void refrescarUna(const TRelacion& r);
    // The statement refrescarUna reads the detail with; none when it reads nothing.
    std::optional<TLecturaSQL> lecturaDe(const TRelacion& r, const TCondicionClave& k) const;
    TPGconnection* conexion(const TMySQLdataset* ds) const { return ds->oMySQLdatasource(); }
};

// A key value as an SQL literal (for texts that show a condition): texts
// trimmed and quoted with their quotes doubled, numbers plain, dates
// 'yyyy-mm-dd'. The relations themselves bind their values.
QString UVALCLAVEWHERE(const TValor& u);
