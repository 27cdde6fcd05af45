/*
 * Runs the free SELECT held in cSelect and keeps its rows for grids and prints. RunQuery and
 * RunQueryInc both go through ejecutar, and differ only in whether a failure also shows the
 * statement. ejecutar times the statement, copies every row into oMem or drops oMem when there are
 * none, reports time and count through bLabel, then chooses how the grid shows the rows.
 * RunQueryRS reads through the TResultset instead and keeps only the first row.
 */
#include "db/TMySQLquery.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "db/TResultset.h"

TMySQLquery::TMySQLquery(TPGconnection* oCon)
    : oMySQLdatasource(oCon), oQuery(std::make_unique<TQuery>(oCon)), oRS(std::make_unique<TResultset>(oCon))
{
}

TMySQLquery::~TMySQLquery() = default;

TMySQLquery& TMySQLquery::RunQuery(TRejillaConsulta* oGrid, const std::function<void(const QString&)>& bLabel,
                                   bool lByCargo, bool lReset)
{
    return ejecutar(oGrid, bLabel, lByCargo, lReset, true);
}

TMySQLquery& TMySQLquery::RunQueryInc(TRejillaConsulta* oGrid, const std::function<void(const QString&)>& bLabel,
                                      bool lByCargo, bool lReset)
{
    return ejecutar(oGrid, bLabel, lByCargo, lReset, false);
}

TMySQLquery& TMySQLquery::ejecutar(TRejillaConsulta* oGrid, const std::function<void(const QString&)>& bLabel,
                                   bool lByCargo, bool lReset, bool lMostrarSentencia)
{
    QElapsedTimer oReloj;
    oReloj.start();
    bool ok = false;
    if (oMySQLdatasource) {
        // The failure is told here, once, with the statement when asked.
        const bool lAvisos = oMySQLdatasource->lShowMsgErroresInternos;
        // The earlier setting is put back afterwards, even when it was already off.
        oMySQLdatasource->lShowMsgErroresInternos = false;
        ok = aParams.isEmpty() ? oQuery->Query(cSelect) : oQuery->Query(cSelect, aParams);
        oMySQLdatasource->lShowMsgErroresInternos = lAvisos;
    }
    // Without a connection no statement runs, and the time is close to zero.
    nSeg = double(oReloj.nsecsElapsed()) / 1e9;

    if (!ok) {
        MSGINFO(oMySQLdatasource ? oQuery->cError() : TQuery::TEXTO_SIN_CONEXION);
        if (lMostrarSentencia)
            MSGINFO(cSelect);
    }
    lDatos = ok && oQuery->nRows() > 0;
    if (lDatos) {
        // Names already in aFields are kept even when this result's columns differ.
        if (aFields.isEmpty())
            for (const TCampoSQL& c : oQuery->aStruct())
                aFields << c.cNombre;
        oMem.emplace(NOMBRE_MEM, oQuery->aStruct());
        oMem->setDatas(oQuery->aRes());
    } else {
        // Rows of an earlier query must not stay behind to be printed as
        // if they were this one's.
        oMem.reset();
    }
    if (bLabel)
        bLabel(textoTiempo());

    // The order decides the grid: no rows empty it even with lByCargo, and lByCargo wins over
    // lReset.
    if (oGrid) {
        if (!lDatos) {
            oBrw = oGrid;
            oGrid->vaciar();
        } else if (lByCargo) {
            oBrw = oGrid;
            oGrid->mostrarPorCargo(*oMem);
        } else if (lReset) {
            oBrw = oGrid;
            oGrid->reiniciar(*oMem);
        } else {
            SetBrowse(oGrid);
        }
    }
    return *this;
}

bool TMySQLquery::RunQueryRS()
{
    lDatos = false;
    if (!oMySQLdatasource || !oRS->query(cSelect)) {
        oMem.reset();
        return false;
    }
    if (aFields.isEmpty())
        aFields = oRS->aFields();
    oMem.emplace(NOMBRE_MEM, oRS->aStruct());
    // Only the first row is kept. A result with zero rows resets oMem.
    if (oRS->next()) {
        oMem->appendRow(oRS->aRes());
        oMem->gotop();
        lDatos = true;
    } else {
        oMem.reset();
    }
    return lDatos;
}

void TMySQLquery::SetBrowse(TRejillaConsulta* oGrid)
{
    oBrw = oGrid;
    if (oGrid && oMem && oMem->RecCount() > 0)
        oGrid->mostrar(*oMem);
}

QString TMySQLquery::textoTiempo() const
{
    // Example: nSeg 0.0426 with 12 rows gives "Tiempo: 0.043seg. Registros: 12".
    return QStringLiteral("Tiempo: ") + QString::number(nSeg, 'f', 3) + QStringLiteral("seg. Registros: ")
           + QString::number(nRegistros());
}
