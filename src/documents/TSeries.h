#pragma once
// The document series: two-character codes kept in table "series" of the
// company, and the terminal's own series (columns cserie1 and cserie2 of its
// row in "confitpv" of the configuration schema). The terminal's default
// series is its first own series or, when it has none, the current year in
// two digits; a default series that does not exist yet is created. The
// global context holds one instance (oP->oSeries, made by oP->loadSeries).
#include "base/TValor.h"
#include "db/TMarrayDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>

class TPGconnection;

inline const QString TITULO_SERIES = QStringLiteral("Series de documentos");
inline const QString MSG_SIN_SERIES = QStringLiteral("Debe crear una serie por lo menos, para este terminal");
inline const QString DESC_NUEVA_SERIE = QStringLiteral("Nueva serie [ %1 ]");

class TSeries {
public:
    // The company connection and the configuration connection (the global
    // context's when not given) and the terminal's identity (this terminal's
    // when empty). An empty series table gets the default series at once.
    explicit TSeries(TPGconnection* oCon = nullptr, TPGconnection* oConfig = nullptr,
                     const QString& cTerminal = QString());

    // Every series ordered by code into oMem; true when there is one at least.
    bool load();
    void initEmpresa();
    // This terminal's cserie1 then cserie2, the ones not empty.
    QStringList getSeriesTerminal();
    bool isExistDEFAULTseries() { return !getSeriesTerminal().isEmpty(); }
    // The default series of this terminal (created when missing).
    QString getDefault();
    // The terminal's series when it has any, else every company series by code.
    QStringList getAseries();
    // {code, description} of the series of getAseries / of the company.
    QList<QStringList> getAseriesBrw();
    QList<QStringList> getAseriesEmpresa();
    bool isExist(const QString& cSerie);
    bool isExistPorDefectoInTerminal(const QString& cSerie);

    // The pick list "Series de documentos": the chosen code padded to two
    // characters, "" when cancelled or when there is none to choose.
    QString selectSerie();
    // The pick list for an edit: the chosen code into it (true), false when cancelled.
    bool selectSerieEdit(QString& cEdit);
    // Leaving a series edit: an empty or existing code is accepted; any
    // other code opens the pick list for the edit.
    bool onExitEdit(QString& cEdit);

    // Creates the series unless it exists (terminals that start at the same
    // time create it once); an empty description is "Nueva serie [ code ]".
    bool add(const QString& cSerie, const QString& cNombre = QString(), const QString& cDocument = QString());
    // Description and document of an existing series; false when there is none.
    bool modi(const QString& cSerie, const QString& cNombre, const QString& cDocument = QString());
    // Deletes the series and takes it from every terminal's configuration;
    // false when there is none.
    bool del(const QString& cSerie);

    TPGconnection* oCon() const { return oCon_; }
    TMarrayDataSet oMem;     // the series by code after load(): serie, nombre
    bool lAllSeries = false; // the pick list offers every company series
    QString cTerminal;

    // The pick list of the user-interface port.
    inline static const QString DIALOGO_LISTA = QStringLiteral("scanmini");

private:
    QList<QStringList> filasSeries(const QString& cWhere, const QList<TValor>& aParams);

    TPGconnection* oCon_;
    TPGconnection* oConfig_;
};

class TPublic;
// The global context's series (oP->loadSeries): the series object on its
// connections, the terminal's default series and the list of codes.
void CARGASERIES(TPublic& p);
