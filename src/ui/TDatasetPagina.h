#pragma once
// What a record page asks of the table dataset it works on. The table dataset
// answers through TDatasetPaginaSQL; the page knows nothing else of it.
#include "base/TValor.h"

#include <QList>
#include <QString>

class TDatasetPagina {
public:
    virtual ~TDatasetPagina() = default;
    virtual QString tabla() const = 0;       // table name
    virtual bool hayRegistros() = 0;         // the table (or view) has rows
    virtual void blank() = 0;                // blank record buffer (and controls)
    virtual void addNew() = 0;               // a new record in edit mode
    virtual bool edit() = 0;                 // edit mode under a record lock; false when refused
    virtual bool save() = 0;                 // writes with its transaction; false when it failed
    virtual void cancel() = 0;               // leaves edit mode, reloads the row
    virtual bool borrar() = 0;               // deletes the current record; false when it failed
    virtual void skip(int n) = 0;            // next (1) / previous (-1) record
    virtual bool sinSeleccion() = 0;         // moves by a list of ids and none is left
    // First row meeting the condition; its values from outside come bound ($1, $2 ...).
    virtual bool localizar(const QString& cWhere, const QList<TValor>& aParams) = 0;
    virtual bool irAId(qint64 nId) = 0;
    virtual bool releer() = 0;               // reads the current record again
};
