#pragma once
// The cost back-fill of the sales lines that the sales-and-profit report
// ("ventabe") needs: on each line the article's average cost at the line's
// date (preciocosto) and the net unit sale price (precioventa = line total
// / quantity), for the lines that lack a cost or for all of them.
//
// The lines are updated set-based, a batch per statement, the average cost
// computed once per article and date of the batch; each batch is written at
// once (no transaction around the run), so a cancelled run keeps what it
// did and the next pending run goes on from there.
#include "base/TValor.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <functional>

class TPGconnection;

inline const QString TIT_VENTASBENEFICIO = QStringLiteral("Estadísticas de Ventas y Resultados");
inline const QString MSG_VB_PENDIENTES = QStringLiteral("Pendientes de actualizar %1 movimientos de venta");
inline const QString MSG_VB_SIN_REGISTROS = QStringLiteral("No hay registros para actualizar");

class TVentasBeneficio {
public:
    explicit TVentasBeneficio(TPGconnection* oCon);

    // The lines without a cost, and every sales line.
    // Lines written without a cost (null) count as cost 0.
    const QString cWhere1 = QStringLiteral("tipodoc='SV' and coalesce(preciocosto,0)=0 and cantidad<>0  and "
                                           "(coalesce(numfac,0)<>0 or coalesce(numalb,0)<>0) and not codart=''");
    const QString cWhere2 = QStringLiteral("tipodoc='SV' and cantidad<>0 and not codart=''");

    qint64 getRegistroshistPendSinc() const;
    qint64 getRegistroshistALL() const;
    // The lines of the condition (their ids, in article and date order); false when none.
    bool getOmemActualizar(bool lAll);
    QList<qint64> oMemActualizar;

    // Updates the lines read: true when it ran to its end (lContinuar).
    bool Actualizar(bool lAll);
    // One batch of lines, bound.
    bool updateReg(const QList<qint64>& aIds);

    bool lCancel = false;
    bool lContinuar = false;
    int nLote = 1000;
    // Progress: lines done, of the total, and the text to show.
    std::function<void(qint64 nHechos, qint64 nTotal, const QString& cTexto)> bProgreso;

    // "Actualizando registo n de N           Tiempo estimado ..." with the
    // estimate: seconds elapsed / lines done x lines left, rounded.
    static QString textoProgreso(qint64 nHechos, qint64 nTotal, double nSegundos);
    static QString textoEstimado(qint64 nSegundos);

private:
    qint64 contar(const QString& cWhere) const;
    TPGconnection* oCon_;
};
